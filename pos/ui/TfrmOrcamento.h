#pragma once
// The till's main window, the sale screen: the status line and the open
// shift's labels, the on-screen coupon, the last item's labels and the
// coupon total, the code box every key goes through, the function-key
// captions and the status bar. Its show steps check the program's version,
// the date format, the fiscal printer and the MF-e Integrador, the cash day
// and the operator shift, and take back a coupon a run left open, before
// the cashier can sell. The sale itself (item entry, the coupon view, the
// reset) is the rules' (SaleScreenRules); the screen draws what they write.

#include "backoffice/stock/products/ProductSearch.h"
#include "pos/SaleView.h"
#include "pos/ScaleReading.h"
#include "pos/TillSale.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QSystemTrayIcon;
class QTextEdit;
class QTimer;
class FiscalMenuRules;
class MfeWaitWindow;
class TdtmMFE;
class SaleScreenRules;
class TNucleo;
class Tdm2;
class TdmFinanceiro;
class TdtmProduto;
class TdtmSistema;
class TdtmVenda;
class TdmProdutos;
class TillFiscal;
class SaleFinalisation;
class TillNfce;

namespace errors {
class ErrorHandler;
}

// The sale screen is the till's sale screen of the product searches: they
// hand the chosen product to its item entry.
class TfrmOrcamento : public QMainWindow, public productsearch::SaleScreen, public SaleView {
    Q_OBJECT
public:
    TfrmOrcamento(TNucleo& nucleo, TdtmSistema& log, TdtmVenda& venda, TdmFinanceiro& finance, TdtmProduto& produto,
                  Tdm2& carts, TillFiscal& fiscal, QWidget* parent = nullptr);
    ~TfrmOrcamento() override;

    // The fiscal printers: every fiscal-printer operation of the screen
    // goes through their dispatcher. The screen's caption is the one the
    // dispatcher reads ("##" switches the printer off for the sale).
    TillFiscal& fiscal() { return m_fiscal; }
    // The sale in progress and its rules.
    TillSale& sale() { return m_sale; }
    SaleScreenRules& rules() { return *m_rules; }
    // The confirmation and finalisation of the sale, the pre-sale's
    // recovery and the automatic mode.
    SaleFinalisation& finalisation() { return *m_finalisation; }
    TdtmMFE& mfe() { return *m_mfe; }
    // "Efetivar": the sale confirmed and finalised.
    QPushButton* cmdconfirmar = nullptr;
    void cmdconfirmarClick();

    // productsearch::SaleScreen: the code box, and a product chosen in a
    // search screen, which goes through item entry at once.
    void setCodeField(const QString& code) override;
    QString codeField() const override;
    void ChecaCodigo(const QString& code, const QString& operation, Money quantity) override;
    // F10 of the product search: the price table of the cart's current line.
    bool ChoosePriceTableForLine(const QString& lineCode) override;
    // Functions 5 and 30: the product search of tipoPesquisaProduto, and the
    // quick search of its own.
    void OpenProductSearch(bool quick);

    // The show steps; false when the program ends.
    bool FormShow();
    // Runs function n (1..42) after its audit row.
    void RunFunction(int n);
    // Closes the window without asking (the program ends).
    void closeWithoutAsking();

    // SaleView: what the rules write.
    void setLabel(Label label, const QString& text) override;
    // The status a sale in progress shows on a till with no fiscal document
    // at all (printer model 0) in place of "CUPOM FISCAL ABERTO".
    static QString SaleInProgressText();
    QString label(Label label) const override;
    void setQuantityVisible(bool visible) override;
    void clearCoupon() override;
    void appendCouponLine(const QString& text, TillSale::LineColour colour) override;
    void clearCode() override;
    void focusCode() override;
    void setCode(const QString& text) override;
    void openProductSearch(int kind, const QString& text) override;

    QLabel* lblAviso = nullptr;
    QLabel* lblUsuario = nullptr;
    QLabel* lblAbertura = nullptr;
    QLabel* lblCaixa = nullptr;
    QLabel* lblDescricao = nullptr;
    QLabel* prcUnitario = nullptr;
    QLabel* Qde = nullptr;
    QLabel* TotalCupom = nullptr;
    QLabel* Itens = nullptr;
    QLabel* lblCliente = nullptr;
    QLabel* lblVendedor = nullptr;
    QLabel* lblRevendedor = nullptr;
    QLabel* lblCPF = nullptr;
    QLabel* lblComanda = nullptr;
    QLabel* lblIDPrevenda = nullptr;
    QLabel* lblConvCliente = nullptr;
    QLabel* lblBonusCliente = nullptr;
    QLabel* lblCredCliente = nullptr;
    QLabel* lblF[12] = {};
    // The NFC-e service's pictures (reachable, contingency): one is shown.
    QLabel* imgOnline = nullptr;
    QLabel* imgOffline = nullptr;
    void showNfceService(bool online);
    QLabel* statusPanel[4] = {};
    QLineEdit* txtcod = nullptr;
    QTextEdit* reLinha = nullptr;
    QPushButton* Fecha = nullptr;
    QTimer* tmrDescansoTela = nullptr;
    QTimer* tmrModoAutomatico = nullptr;
    QTimer* tmrLiberaVenda = nullptr;
    QTimer* Timer1 = nullptr;

    QString operatorCode() const { return m_sale.operatorCode; }
    QString operatorName() const { return m_sale.operatorName; }

    // The NFC-e console the till hosts; function 33 shows it.
    TillNfce* nfceList = nullptr;

    // The permission dialog (RequestAccessPermission by default): mode,
    // level, right key; true when granted.
    std::function<bool(int, int, const QString&)> requestAccess;
    // The automatic mode's processing, run by its timer while the till is
    // in automatic mode and no dialog is open.
    std::function<void()> automaticProcessing;
    // The sale's finalisation, asked by Enter on an empty code box with a
    // sale open (the confirm command).
    std::function<void()> finalise;
    // The customer identification of the mode (0 to 4), the customer left
    // in the sale (functions 6, 14, 15); the program installs it.
    std::function<void(int mode)> identifyCustomer;
    // The sale's customer selection for a customer code (the customer of the
    // sale whose goods come back through the notes list's items view); the
    // program installs it.
    std::function<void(const QString& customerCode)> chooseSaleCustomer;
    // Screens of the till's other parts, opened by their functions once the
    // program installs them: the cash movement list (8), the fiscal menu
    // (9), the daily summary (18), the salesperson ranking (19), the issue
    // of a stored sale's coupon (32), the NFC-e service's picture (34, 42),
    // the price check (35) and the data load (40).
    std::function<void()> openCashMovementList, openFiscalMenu, openDailySummary, openSalespersonRanking,
        openStoredCouponIssue, refreshNfceStatus, openPriceCheck, openDataLoad;
    // The NFC-e of a cancelled last note (Serie, NumNFCe, DOC_EMIT, PATH);
    // by default the hosted NFC-e console cancels it.
    std::function<void(const QSqlRecord& nfce)> cancelNfce;
    // The customer return note of a registered return (number, store,
    // opening date), previewed for printing.
    std::function<void(const QString& number, const QString& store, const QDate& opened)> printReturnNote;

    // The MF-e Integrador's monitor status ("ERRO" when it does not answer);
    // asked until it gives an answer.
    std::function<QString()> integratorStatus;
    // The text of the box shown while the Integrador's monitor is awaited.
    static QString IntegratorWaitText();

    static const QString& availableText();
    // "QUORVEL CAIXA - " and the company's trade name.
    static QString captionText(const QString& tradeName);
    // The status line: the workstation, the server and the database.
    QString identityText() const;
    // The sale screen fills the screen it is on.
    void showOnScreen();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Activation reloads the MF-e keys of config.ini and checks the
    // Integrador.
    bool event(QEvent* e) override;

private:
    bool CheckCashDayAndShift();
    // The show steps' checks; false ends the program.
    bool CheckAppVersion();
    bool PrepareScreenMode(QString& modeText);
    bool CheckIntegratorAlive();
    // The window active and the code box focused.
    void giveCodeBoxBack();
    void ResetSaleScreenState();
    void ShowScreenIdentity(const QString& modeText);
    bool openShiftDialog(int kind);
    void changeFund(const QString& operation);
    void showPendingPresales();
    // The functions of the dispatcher; true when a refused right stopped one.
    bool runFunction(int n);
    void showShiftOperator();
    void showHelp();
    void askConsumerDocument();
    void couponDiscount();
    void payment();
    // The sale's customer in its label ("code-name", empty without one).
    void showSaleCustomer();
    QString searchReturnedItem();
    void showNotesList();
    void issueListedMfe(const QSqlRecord& row);
    void onFiscalModeKey();
    // The code box's keys: Enter, '*' (the next item's quantity), Esc (the
    // sale abandoned), End (the program closed).
    // The two checks before a new sale (the cash cap, the NFC-e left
    // unsent): true when the till may go on; each shows its own notice.
    bool saleStartChecksPass();
    void onEnter();
    // The hosted NFC-e console's automatic sending, stopped while the till
    // is busy and started again when it is free.
    void stopNfceSending();
    void startNfceSending();
    void onQuantity();
    void onEscape();
    void onEnd();
    void fillFunctionKeyCaptions();
    void applyScreenColours(int red, int green, int blue);
    void installTray();
    void end();
    QString company() const;

    TNucleo& m_nucleo;
    TdtmSistema& m_log;
    TdtmVenda& m_venda;
    TdmFinanceiro& m_finance;
    TdtmProduto& m_produto;
    Tdm2& m_carts;
    TillFiscal& m_fiscal;
    std::unique_ptr<TdmProdutos> m_produtos;
    TillSale m_sale;
    std::unique_ptr<SaleScreenRules> m_rules;
    std::unique_ptr<SaleFinalisation> m_finalisation;
    // the MF-e of model 10 and the fiscal functions menu's rules
    std::unique_ptr<TdtmMFE> m_mfe;
    std::unique_ptr<FiscalMenuRules> m_fiscalMenu;
    MfeWaitWindow* m_mfeWait = nullptr;
    void installFiscalMenu();
    std::unique_ptr<errors::ErrorHandler> m_errorHandler;
    QSystemTrayIcon* m_tray = nullptr;
    // FscBAL1, the till's scale, installed as the reading device unless
    // the program installed another
    std::unique_ptr<scale::SerialScale> m_scale;
    bool m_closeAsked = true;
    // the Integrador's check under way; the activation its wait box gives
    // back checks nothing again
    bool m_checkingIntegrator = false, m_skipIntegratorCheck = false;
    // the TEF transactions of the last payment form, whose receipts the
    // finalisation prints
    int m_tefTransactions = 0;
};
