#pragma once
// The windows of the company cash book: the list "MOVIMENTO DE CAIXA" (a
// child window of the back office), its entry form "LANÇAMENTO DE CAIXA",
// the filter "FILTRO CAIXA", the search "PESQUISA LANÇAMENTOS DE CAIXA", the
// year chooser of the yearly summary, and the register of cash accounts
// "LISTA DE CAIXAS" with its form "REGISTRO DE CAIXA"; over the rules of
// cashbook::.

#include "backoffice/finance/cashbook/CashBookList.h"

#include <QDialog>
#include <QSqlRecord>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class TNucleo;
class TdmFinanceiro;

class TFrmListaMovCaixaEmpresa : public QWidget {
    Q_OBJECT
public:
    TFrmListaMovCaixaEmpresa(TNucleo& nucleo, const cashbook::Session& session, QWidget* parent = nullptr);
    ~TFrmListaMovCaixaEmpresa() override;

    // Reopens the list and draws it, the cursor on the entry to return to.
    void Refresh();
    void command(int key);
    // The F3 menu's printouts, by their captions.
    void Print(const QString& item);
    cashbook::CashBookList& list() { return *m_list; }
    TdmFinanceiro& finance() { return *m_finance; }

    QLabel* lblTitulo = nullptr;
    QTableWidget* grid = nullptr;
    QLabel* lblFiltro = nullptr;
    QMenu* printMenu = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void draw();
    void sortBy(int column);
    TNucleo& m_nucleo;
    std::unique_ptr<TdmFinanceiro> m_finance;
    std::unique_ptr<cashbook::CashBookList> m_list;
    bool m_shown = false;
};

class TfrmMovCaixaEmpresa : public QDialog {
    Q_OBJECT
public:
    TfrmMovCaixaEmpresa(TNucleo& nucleo, TdmFinanceiro& finance, const cashbook::Session& session, cashbook::CashBookEntry::Mode mode,
                        cashbook::ListState& state, const QSqlRecord& current = QSqlRecord(), QWidget* parent = nullptr);

    cashbook::EntryFields fields() const;
    // Leaving the company box: its accounts offered (an insert on the first).
    void CompanyLeft();
    void PickChartAccount();
    // "&Salvar": the first refusal in a box with the focus on its field, or
    // the entry posted and the form closed.
    void Save();

    QComboBox* cbEmpresa = nullptr;
    QLineEdit* edData = nullptr;
    QLabel* lblCaixa = nullptr;
    QComboBox* cbCaixa = nullptr;
    QLineEdit* edDescricao = nullptr;
    QLineEdit* edDebito = nullptr;
    QLineEdit* edCredito = nullptr;
    QComboBox* cbConta = nullptr;
    QPushButton* btnConta = nullptr;
    QComboBox* cbPagamento = nullptr;
    QCheckBox* chkTransferencia = nullptr;
    QLabel* lblDestino = nullptr;
    QComboBox* cbDestino = nullptr;
    QPushButton *btnSalvar = nullptr, *btnSair = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void fillAccounts(QComboBox* box, const QString& keep);
    TNucleo& m_nucleo;
    TdmFinanceiro& m_finance;
    cashbook::CashBookEntry m_entry;
    cashbook::ListState& m_state;
};

class TfrmFiltroCaixaEmpresa : public QDialog {
    Q_OBJECT
public:
    TfrmFiltroCaixaEmpresa(TNucleo& nucleo, TdmFinanceiro& finance, cashbook::ListState& state, QWidget* parent = nullptr);
    // "&OK": the state from the boxes; false (nothing kept) on a bad date.
    bool Apply();

    QCheckBox *chkData = nullptr, *chkCaixa = nullptr, *chkEmpresa = nullptr, *chkLancamento = nullptr, *chkEstornos = nullptr,
              *chkConta = nullptr;
    QLineEdit *edDe = nullptr, *edAte = nullptr, *edLancamento = nullptr;
    QComboBox *cbCaixa = nullptr, *cbEmpresa = nullptr, *cbContaDe = nullptr, *cbContaAte = nullptr;
    QPushButton *btnOK = nullptr, *btnCancelar = nullptr;

private:
    TdmFinanceiro& m_finance;
    cashbook::ListState& m_state;
    QList<QSqlRecord> m_companies;
};

class TfrmPesquisaCaixaEmpresa : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPesquisaCaixaEmpresa(cashbook::CashBookList& list, QWidget* parent = nullptr);
    // The entries of the typed texts into the grid; their count.
    int Search();
    // Enter in the grid: the list returns to the chosen entry.
    void Choose();
    bool chosen() const { return m_chosen; }

    QLineEdit *edNumero = nullptr, *edData = nullptr, *edCaixa = nullptr, *edDescricao = nullptr;
    QTableWidget* grid = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool takeDate();
    cashbook::CashBookList& m_list;
    bool m_chosen = false;
};

// "Selecione o Ano da Movimentação": the years with entries.
class TfrmAnoMovimento : public QDialog {
    Q_OBJECT
public:
    TfrmAnoMovimento(const QList<int>& years, QWidget* parent = nullptr);
    int year() const;
    QComboBox* cbAno = nullptr;
};

class TfrmListaCaixaEmpresa : public QDialog {
    Q_OBJECT
public:
    TfrmListaCaixaEmpresa(TNucleo& nucleo, TdmFinanceiro& finance, const cashbook::Session& session, QWidget* parent = nullptr);
    void Refresh();
    void command(int key);
    QTableWidget* grid = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QString currentCode() const;
    TNucleo& m_nucleo;
    TdmFinanceiro& m_finance;
    cashbook::Session m_session;
    QList<QSqlRecord> m_rows;
    bool m_shown = false;
};

class TfrmCaixaEmpresa : public QDialog {
    Q_OBJECT
public:
    // current: the list's account in an edit; empty for an insert.
    TfrmCaixaEmpresa(TNucleo& nucleo, TdmFinanceiro& finance, const cashbook::Session& session, const QSqlRecord& current,
                     QWidget* parent = nullptr);
    void Save();
    QComboBox* cbEmpresa = nullptr;
    QLineEdit* edNome = nullptr;
    QLineEdit* edAbertura = nullptr;
    QCheckBox* chkDinheiro = nullptr;
    QPushButton *btnSalvar = nullptr, *btnSair = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TNucleo& m_nucleo;
    TdmFinanceiro& m_finance;
    cashbook::Session m_session;
    QString m_code;
};
