#pragma once
// The attendance's main window: the customer, reseller, salesperson and
// operation areas, the yellow code box every code goes through, the last
// product's labels, the item grid over the session's work lines, the
// operator session's labels, the customer's balances, the counts and
// totals, the function-key captions and the status bar. Its show steps
// open the work tables (adopting what a gone run of the terminal left),
// reset the attendance and check the operator session; in menu mode the
// start screen comes between attendances and instead of closing. The
// rules are AttendanceScreenRules'; the window draws what they leave.

#include "attendance/AttendanceDocuments.h"
#include "attendance/AttendanceScreenRules.h"
#include "backoffice/stock/products/ProductSearch.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class FiscalMenuRules;
class TNucleo;
class Tdm2;
class TdmFinanceiro;
class TdmProdutos;
class TdtmEmpresa;
class TdtmFiscal;
class TdtmProduto;
class TdtmSistema;
class TdtmVenda;
class Tdmclientes;

namespace attendance {
class AttendanceFiscal;
}
namespace errors {
class ErrorHandler;
}
namespace scale {
class SerialScale;
}

class TfrmPagamento;

namespace attendanceui {

// The shared payment form as the attendance's payment entry: its caption
// over the title band "FORMA DE PAGAMENTO DO CUPOM", the attendance's rules
// (ConfigurePaymentRules), the totals "TOTAL DA COMPRA", "TOTAL PAGO" and
// "SALDO RESTANTE", the supervisor's permission given. The sale's entry and
// the change of a stored sale's payments (the document list's payments
// view) both open it so.
void SetUpPaymentEntry(TfrmPagamento& form, std::function<bool(const QString& right)> permission);

class TfrmOrcamento : public QMainWindow, public productsearch::SaleScreen {
    Q_OBJECT
public:
    TfrmOrcamento(TNucleo& nucleo, TdtmSistema& log, TdtmVenda& venda, TdtmProduto& produto, Tdm2& carts, TdtmEmpresa& empresa,
                  TdtmFiscal& fiscal, Tdmclientes& clientes, TdmFinanceiro& finance, const QString& session,
                  QWidget* parent = nullptr);
    ~TfrmOrcamento() override;

    attendance::AttendanceScreenRules& rules() { return *m_rules; }
    attendance::DocumentRecovery& recovery() { return *m_recovery; }
    attendance::AttendanceConfirmation& confirmation() { return *m_confirm; }
    // The workstation's fiscal printer (the start-up's check, functions
    // 32, 38 and 43).
    attendance::AttendanceFiscal& fiscal() { return *m_fiscal; }

    // "&Efetivar" (and Enter on the empty code box): the attendance made
    // effective; after the recording the next attendance begins.
    void cmdconfirmarClick();
    // The payment entry over the session (screen function 42); true when
    // it confirmed the payments.
    bool ShowPaymentEntry();
    // Screen function 39: the pre-sale retrieval, then its reopening.
    void RecoverPresale();
    // Function 10, "MOVIMENTAÇÃO DE NOTAS": the document list; F8 there
    // brings a document back into this screen.
    void ShowNotesList();
    // F10 in the grid: the lines added to a pending pre-sale.
    void AddItemsToPresale();
    // Screen function 41: the lines recorded as a return.
    void RegisterReturn();
    // Screen function 29: the lines saved as a quote.
    void SaveQuote();
    // Esc in the code box: the attendance abandoned (a reopened document
    // released).
    void AbandonAttendance();

    // The show steps; false when the program ends.
    bool FormShow();
    // ResetSale, then the screen redrawn.
    void ResetSale();
    // The attendance finished: reset, then the start screen in menu mode.
    void FinishAttendance();
    // The start screen, modal; false when its close button ended the
    // program.
    bool ShowStartScreen();
    // ExecuteFunction: the audit row "Solicitação da Função n - NAME",
    // then the function; a number outside 1..48 does nothing.
    void ExecuteFunction(int n);
    // F1..F12 in the code box: the cash-balance limit and the pending
    // NFC-e guard, the key's function, then both checks once more.
    void FunctionKey(int key);
    // The cash balance of the day below ECFValorMaximoSaldoCaixa; above
    // it the warning and the withdrawal (function 22) first.
    bool CheckCashBalanceLimit();
    // Function 2: the discount dialog over the net total.
    void SaleDiscount();
    static QString NoPriceTableText();
    // The lines, labels and totals redrawn from the rules' state.
    void refresh();

    // productsearch::SaleScreen
    void setCodeField(const QString& code) override;
    QString codeField() const override;
    void ChecaCodigo(const QString& code, const QString& operation, Money quantity) override;
    // The line being keyed: the session's last work line (empty when none).
    QSqlRecord currentWorkLine() const override;
    // F10 of the detailed search: the price-table dialog of the line code
    // over the line being keyed, its chosen price written to the line, then
    // the lines and totals shown again.
    bool ChoosePriceTableForLine(const QString& lineCode) override;

    // The trade names of the workstation's stores, for the report headers
    // (read as the screen opens).
    const QString& storeName() const { return m_storeName; }

    QLabel* ImFoto = nullptr;
    QLabel* lblCliente = nullptr;
    QLabel* lblRevendedor = nullptr;
    QLabel* lblVeiculo = nullptr;
    QLabel* lblKmAtual = nullptr;
    QLineEdit* txtcod = nullptr;
    QLabel* lblVendedor = nullptr;
    // the caption over the salesperson: "VENDEDOR", or "RESPONSÁVEL" while
    // the operation makes the user its responsible
    QLabel* lblVendedorTitulo = nullptr;
    QLabel* lblOperacao = nullptr;
    QLabel* lblProduto = nullptr;
    QLabel* lblMarca = nullptr;
    QLabel* lblDepartamento = nullptr;
    QLabel* lblIDPrevenda = nullptr;
    QLabel* lblAviso = nullptr;
    QLabel* lblData = nullptr;
    QLabel* lblHora = nullptr;
    QTableWidget* grOrcamento = nullptr;
    QLabel* labTerminal = nullptr;
    QLabel* labCaixa = nullptr;
    QLabel* lblOperador = nullptr;
    QLabel* lblDataAbt = nullptr;
    QLabel* lblUsuario = nullptr;
    QLabel* lblConvCliente = nullptr;
    QLabel* lblBonusCliente = nullptr;
    QLabel* lblCredCliente = nullptr;
    QLabel* itens = nullptr;
    QLabel* Qtde = nullptr;
    QLabel* lblTotalProdutos = nullptr;
    QLabel* lblDesconto = nullptr;
    QLabel* lblAcrescimo = nullptr;
    QLabel* TotalCupom = nullptr;
    QPushButton* cmdconfirmar = nullptr;
    QLabel* lblF[12] = {};
    QLabel* statusPanel[4] = {};
    QTimer* Timer1 = nullptr;
    // The session warning: the opening date blinks while the open session
    // is of another day.
    QTimer* tmcontrolCaixa = nullptr;

    // The supervisor's authorisation (RequestAccessPermission by default).
    std::function<bool(int, int, const QString&)> requestAccess;
    // The operator's opening dialog and the opening date's confirmation
    // (the till's dialogs by default).
    std::function<bool()> openOperator;
    std::function<void()> confirmOpeningDate;
    // The session check's start-up: set when FormShow ran to its end.
    bool shown() const { return m_shown; }
    // Closing without asking (the program ends).
    void closeWithoutAsking();

    // Function 20's import: each code of the collector's file one unit
    // (ItemEntry::ImportCollectorFile), then the grid and totals.
    void ImportCollectorFile(const QString& path);

    // prefix + company + " (Terminal nn)": "Quorvel CHECKOUT - " while the
    // screen opens, "Quorvel Marlune CheckOut - " after each reset,
    // "Quorvel ATENDIMENTO - " with the price table chosen.
    QString captionText(const QString& prefix) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // True when the focus goes back to the code box after it.
    bool runFunction(int n);
    void buildScreen();
    void codeEnter();
    void openProductSearch(const QString& text);
    void drawLine(int row, const attendance::QuoteLine& line);
    void showTotals(const attendance::TotalsTexts& t);
    void showSessionInfo();
    void installDialogs();
    // Grid keys: Insert (the line into the shortage list), F3 (its
    // description in the description dialog).
    void addCurrentLineToShortages();
    void changeCurrentDescription();
    // Up and Down: the line in edit posted (one without a product
    // cancelled); false swallows the key.
    bool gridLineMove();
    // F4 and F9: the base-price dialog over the current line; F9 for a
    // service only.
    void typedPriceOfCurrentLine(bool serviceOnly);
    // Function 32: the fiscal functions menu.
    void showFiscalMenu();
    void blinkOpeningDate();
    // Functions 20 (the collector file), 31 (the school material list) and
    // 46 (returned items); false for any other number.
    bool runItemFunction(int n);
    // The returned-item dialog's F5: the detailed search hands the chosen
    // code back instead of selling it.
    QString searchReturnedItem();

    TNucleo& m_nucleo;
    TdtmSistema& m_log;
    TdtmVenda& m_venda;
    TdtmProduto& m_produto;
    TdmFinanceiro& m_finance;
    Tdmclientes& m_clientes;
    std::unique_ptr<TdmProdutos> m_produtos;
    std::unique_ptr<attendance::AttendanceScreenRules> m_rules;
    std::unique_ptr<attendance::DocumentRecovery> m_recovery;
    std::unique_ptr<attendance::AttendanceConfirmation> m_confirm;
    std::unique_ptr<errors::ErrorHandler> m_errorHandler;
    std::unique_ptr<scale::SerialScale> m_scale;
    std::unique_ptr<attendance::AttendanceFiscal> m_fiscal;
    std::unique_ptr<FiscalMenuRules> m_fiscalMenu;
    bool m_blinkOn = false;
    QString m_keptDateFormat;   // the workstation's short-date format, restored on closing
    bool m_shown = false;
    QString m_quantityMask = QStringLiteral("###,###,##0.###"); // the lines' quantities by casaDecimal
    QString m_storeName;
    Tdm2& m_carts;
    bool m_closing = false;
    bool m_drawing = false;   // the grid is being filled: no cell rule runs
};

} // namespace attendanceui
