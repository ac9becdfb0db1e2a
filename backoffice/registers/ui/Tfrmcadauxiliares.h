#pragma once
// "Cadastros Auxiliares": one page per small table (departments, sections,
// payment kinds, payment terms, price tables, CFOP natures, municipalities),
// each with its own buttons, navigator and edit state.

#include "backoffice/registers/TfrmcadauxiliaresRules.h"
#include "backoffice/registers/ui/RecordBoxes.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableWidget;

// The buttons and boxes of one page over one AuxPage.
class AuxPageWidget : public QWidget {
    Q_OBJECT
public:
    AuxPageWidget(AuxPage& page, QWidget* parent);

    RecordBoxes boxes;
    QLabel* lblCodigo = nullptr;
    QPushButton *btnNovo = nullptr, *btnEditar = nullptr, *btnCancelar = nullptr, *btnExcluir = nullptr, *btnConfirmar = nullptr,
                *btnPrimeiro = nullptr, *btnAnterior = nullptr, *btnProximo = nullptr, *btnUltimo = nullptr;
    QWidget* fields = nullptr;
    // what the page does beyond the pattern
    std::function<void()> onNovo, onMoved;
    std::function<bool()> onConfirm, onDelete, beforeConfirm;
    QLineEdit* keyBox = nullptr;   // a typed code (CFOP)

    void show();
    void setEditState(bool on);

private:
    AuxPage& m_page;
};

class Tfrmcadauxiliares : public QDialog {
    Q_OBJECT
public:
    Tfrmcadauxiliares(TNucleo& nucleo, QWidget* parent = nullptr);

    static void SetModuleAndUser(const QString& module, const QString& user) { TfrmcadauxiliaresRules::SetModuleAndUser(module, user); }
    TfrmcadauxiliaresRules& auxRules() { return m_rules; }

    // The pages; an opener shows only those it asks for, one of them active.
    enum class Page { Departments, Sections, PaymentKinds, PaymentTerms, PriceTables, Cfop, Cities };
    void ShowOnly(const QList<Page>& visible, Page active);
    QWidget* page(Page p) const;

    QTabWidget* pages = nullptr;
    AuxPageWidget *pgDepartamentos = nullptr, *pgSecoes = nullptr, *pgTipos = nullptr, *pgPagamentos = nullptr, *pgCfop = nullptr;
    QWidget *pgTabelaPreco = nullptr, *pgCidades = nullptr;
    QHash<QString, QCheckBox*> kindFlags;
    QComboBox *cmbTipoPagamento = nullptr, *cmbConta = nullptr, *cmbModelo = nullptr, *cmbTipoImpressao = nullptr, *cmbColunas = nullptr,
              *cmbPorta = nullptr;
    QLineEdit *edtTipo = nullptr, *edtCopias = nullptr, *edtLinhas = nullptr;
    QTableWidget* gridTabelaPreco = nullptr;
    QPushButton *btnInserirTabela = nullptr, *btnExcluirTabela = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    void showPriceTables();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showKindPrintout();
    void collectKindPrintout();

    TfrmcadauxiliaresRules m_rules;
    bool m_shown = false;
};

// The auxiliary registers as a screen's "..." opens them: only the pages it
// asks for, one active, modal (through pickers::shower()), then freed.
void ShowAuxiliaryPages(TNucleo& nucleo, const QList<Tfrmcadauxiliares::Page>& visible, Tfrmcadauxiliares::Page active,
                        QWidget* parent = nullptr);
