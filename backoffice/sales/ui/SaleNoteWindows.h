#pragma once
// The small windows of the sale-notes list: the search and the filter over
// the list's filter values, the items of a finished document with the
// executor dialog.

#include "backoffice/sales/NoteItems.h"
#include "backoffice/sales/NotePayments.h"
#include "backoffice/sales/SaleNoteSearch.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "PESQUISA DE NOTAS DE VENDA".
class TfrmPesquisaNotasdeVenda : public QDialog {
    Q_OBJECT
public:
    // reloadList: the list's reload, run after a note was chosen.
    TfrmPesquisaNotasdeVenda(TNucleo& nucleo, std::function<void()> reloadList, QWidget* parent = nullptr);
    salenotes::SaleNoteSearch& rules() { return m_rules; }

    QLineEdit* txtNota = nullptr;
    QLineEdit* txtData = nullptr;
    QLineEdit* txtEmpresa = nullptr;
    QLineEdit* txtObservacao = nullptr;
    QLabel* lblObservacao = nullptr;
    QTableWidget* grdPesquisa = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void runSearch();

    salenotes::SaleNoteSearch m_rules;
    std::function<void()> m_reload;
};

// "FILTRO DE VENDAS".
class TfrmFiltroNotasdeVenda : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFiltroNotasdeVenda(TNucleo& nucleo, QWidget* parent = nullptr);
    salenotes::SaleNoteFilter& rules() { return m_rules; }

    QCheckBox* chkData = nullptr;
    QCheckBox* chkDestinatario = nullptr;
    QCheckBox* chkEmitente = nullptr;
    QCheckBox* chkCFOP = nullptr;
    QLineEdit* txtDataInicial = nullptr;
    QLineEdit* txtDataFinal = nullptr;
    QLineEdit* txtCliente = nullptr;
    QLineEdit* txtEmpresa = nullptr;
    QLineEdit* txtCFOP = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancelar = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showValues();
    void okClicked();

    salenotes::SaleNoteFilter m_rules;
};

// "INFORME O EXECUTOR".
class TfrmTrocaExecutor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTrocaExecutor(TNucleo& nucleo, QWidget* parent = nullptr);
    noteitems::ExecutorCode& rules() { return m_rules; }
    // The code looked up, when the dialog closed with OK.
    QString chosenCode() const { return m_rules.code(); }

    QLineEdit* txtCodigo = nullptr;
    QLabel* lblNome = nullptr;
    QPushButton* btnOK = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool leaveCode();

    noteitems::ExecutorCode m_rules;
    QString m_checked;   // the text last looked up
};

// "ITENS DA NOTA".
class TFrmItensdaNota : public QDialog {
    Q_OBJECT
public:
    TFrmItensdaNota(TNucleo& nucleo, const QString& user, QWidget* parent = nullptr);
    noteitems::NoteItemsView& rules() { return m_rules; }
    int Open(const QString& number, const QString& store, const QDateTime& date, int status);
    // The touch attendance's build: English title and captions, the
    // seven columns of the item, a back button.
    void UseTouchCaptions();

    QTableWidget* grdItens = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showRows();
    QList<int> selectedRows() const;

    TNucleo& m_nucleo;
    noteitems::NoteItemsView m_rules;
};

// The items of a sale document in the items window, modally; the lines
// returned with F4 go to the receiver (the till's sale screen), when there
// is one.
void ShowNoteItems(QWidget* parent, TNucleo& nucleo, const QString& user, const QString& number, const QString& store,
                   const QDateTime& date, int status, const QString& customerName, const QString& customerCode,
                   noteitems::ReturnReceiver* receiver = nullptr);

// "PAGAMENTOS REGISTRADOS": the document's payment lines and the instalments
// of the current one (cheques or cards); F3 changes the payments, Esc closes.
class TfrmVerPagamentoNota : public QDialog {
    Q_OBJECT
public:
    TfrmVerPagamentoNota(TNucleo& nucleo, QWidget* parent = nullptr);
    notepayments::NotePaymentsView& rules() { return m_rules; }
    // The lines read and shown; their count.
    int Open(const QString& number, const QString& store, const QDateTime& date, Money tableValue, Money surcharge, Money discount);

    QTableWidget* grdPagamentos = nullptr;
    QTableWidget* grdCheques = nullptr;
    QTableWidget* grdCartoes = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showLines();
    void showInstalments(notepayments::Grid grid);

    notepayments::NotePaymentsView m_rules;
};

// The payments of a sale document in the payments view, modally; the
// caller sets the payment screen's origin first.
void ShowNotePayments(QWidget* parent, TNucleo& nucleo, const QString& number, const QString& store, const QDateTime& date,
                      Money tableValue, Money surcharge, Money discount);

// Gives the customer screens (which the sales screens stand on) the items
// and payments views of the documents they list, for the program's run.
void InstallNoteViews(TNucleo& nucleo);
