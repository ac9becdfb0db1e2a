#pragma once
// "PEDIDO DE VENDA DE PRODUTOS": the back-office sale note. The header,
// totals and item lines are SaleNote's; the window shows them, forwards the
// keys, opens the item picker, the payment form and the small registers.

#include "backoffice/general/ui/NoteEditorParts.h"
#include "backoffice/sales/SaleNote.h"
#include "backoffice/sales/PaymentRules.h"
#include "backoffice/sales/TdtmVenda.h"

#include <QDialog>
#include <QSqlRecord>

#include <functional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QTabWidget;
class QWidget;
class TNucleo;

class TfrmNotasdeVenda : public QDialog {
    Q_OBJECT
public:
    // formMode 0: a new note; 1: the sale-notes list's current row.
    TfrmNotasdeVenda(TNucleo& nucleo, int formMode, const QSqlRecord& listRow, QWidget* parent = nullptr);

    SaleNote& rules() { return m_rules; }
    TdtmVenda& venda() { return m_venda; }

    // Opens a screen of the main menu by number (the company register 1001,
    // the employee register 58); the "..." of company and seller are
    // disabled without it.
    std::function<void(int)> openScreen;
    // The size-grid item entry's grade "...": shows the size-grade register.
    std::function<void(QWidget* parent)> showSizeGrades;

    // Reloads the lines of the current note and the totals (after the
    // item picker added some).
    void Ativa_Consulta_ItensNotas();

    // Header.
    QComboBox *cboEmpresa = nullptr, *cboDestinatario = nullptr, *cboVendedor = nullptr, *cboNatureza = nullptr;
    QPushButton *btnEmpresa = nullptr, *btnDestinatario = nullptr, *btnVendedor = nullptr, *btnNatureza = nullptr;
    QLineEdit *txtData = nullptr, *txtObservacao = nullptr;
    QLabel *lblResponsavel = nullptr, *lblNumero = nullptr, *lblObservacao = nullptr;
    QButtonGroup* rgFrete = nullptr;
    // Totals.
    QLineEdit *txtItens = nullptr, *txtQuant = nullptr, *txtProdutos = nullptr, *txtValorNota = nullptr, *txtBaseIcms = nullptr,
              *txtValorIcms = nullptr, *txtBaseSubst = nullptr, *txtValorSubst = nullptr, *txtDesconto = nullptr,
              *txtPercDesconto = nullptr, *txtSeguro = nullptr, *txtOutras = nullptr, *txtIpi = nullptr, *txtFrete = nullptr,
              *txtPercFrete = nullptr, *txtPesoBruto = nullptr, *txtPesoLiquido = nullptr;
    QLabel *lblPesoBruto = nullptr, *lblPesoLiquido = nullptr;
    // Items.
    QTabWidget* pages = nullptr;
    QTableWidget* grdItens = nullptr;
    ItemSearchPanel* pnlPesquisa = nullptr;
    QLineEdit *txtPesqItem = nullptr, *txtPesqCodigo = nullptr, *txtPesqDescricao = nullptr;
    QPushButton *btnImprimir = nullptr, *btnSalvar = nullptr, *btnSair = nullptr, *btnPagamento = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // The buttons.
    bool Salvar();
    void Pagamento();
    // "&Imprimir": the print set-up, then the saved note through the
    // document printing dispatcher.
    void Imprimir();

    // Grid columns.
    enum Column { ColItem, ColCodigo, ColDescricao, ColRef, ColQtd, ColUnd, ColVenda, ColTotal, ColIcms, ColIpi };

    // What the header and the typed amounts hold; a note whose screen
    // differs from what was opened or saved last has changes to lose.
    QString screenState() const;
    bool hasUnsavedChanges() const { return screenState() != m_savedState; }
    static const QString& discardQuestion();
    // Esc and "Sair": a note with changes asks before they are lost.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void loadLists();
    void showHeader();
    void takeHeader();
    void showTotals();
    void showItems();
    SaleNote::TypedAmounts typed() const;
    void amountEntered();
    void percentageEntered();
    bool gridKey(const class QKeyEvent* k);
    void postEditedLine();
    void insertItems();
    // F4 with size-grid products: the model's sizes by grade.
    void insertByGrade();
    void deleteItems();
    void openPaymentForm();
    void chooseCustomer();
    void chooseNature();
    void openRegister(int screen, QComboBox* box);
    void natureLeft();
    void select(QComboBox* box, const QString& key);

    TNucleo& m_nucleo;
    int m_formMode;
    QSqlRecord m_listRow;
    TdtmVenda m_venda;
    SaleNote m_rules;
    payment::SaleContext m_sale;
    bool m_opened = false;
    QString m_savedState;
    bool m_filling = false;
    bool m_saving = false;
    noteparts::LineEditing m_lines;
};

// Opens the sale note modally: formMode 0 a new note, 1 the note of the
// sale-notes list's current row (CODLOJ, DTANFI, NUMNFI, STATUS, CODCLI,
// RespCancel, CODOPE, CODVEN, QTDITE, VLRTAB, VLRNFI, DESCON, BCICMS, VICMS,
// BCICMSSUB, VICMSSUB, VFRETE, VTIPI, OUT_DESP, VSEGURO, InfAdicional1,
// InfAdicional4). The screens of the main menu open through
// saleNoteScreenOpener() when it is set.
void showSaleNote(QWidget* parent, TNucleo& nucleo, int formMode, const QSqlRecord& listRow);
std::function<void(int)>& saleNoteScreenOpener();
// The size-grade register shown by the size-grid item entry's "...", when set.
std::function<void(QWidget* parent)>& saleNoteSizeGrades();
