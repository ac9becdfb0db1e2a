#pragma once
// The touch attendance's pre-sale screen, for a touch monitor: the navy top
// panel with the code box and its picture buttons (add, abandon, returned
// item, previous and next line), the left panel of large function buttons,
// the item grid whose rows carry minus, plus and remove cells, the cash and
// totals boxes and the status bar; English texts. The show steps open the
// session's work tables, close a stale shift, force the operator's shift
// dialog before the first sale and confirm the opening date. The rules are
// tactivo::TouchSaleRules' (the attendance's, in their touch form).

#include "attendance/tactivo/TouchSaleRules.h"

#include <QMainWindow>
#include <QSqlRecord>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QToolButton;
class QTableWidget;
class QTimer;

namespace errors {
class ErrorHandler;
}
namespace scale {
class SerialScale;
}
namespace tactivo {
class TouchFiscal;
}

namespace attendance {
class AttendanceConfirmation;
class DocumentRecovery;
}
namespace tactivo {
class TouchDiscount;
class TouchPayment;
class TouchRecordedDocuments;
}

namespace tactivoui {

class TfrmPesquisa;

class TfrmOrcamento : public QMainWindow {
    Q_OBJECT
public:
    TfrmOrcamento(TNucleo& nucleo, TdtmSistema& log, TdtmVenda& venda, TdtmProduto& produto, Tdm2& carts, TdtmEmpresa& empresa,
                  TdtmFiscal& fiscal, Tdmclientes& clientes, TdmFinanceiro& finance, const QString& session,
                  QWidget* parent = nullptr);
    ~TfrmOrcamento() override;

    tactivo::TouchSaleRules& touch() { return *m_touch; }
    attendance::AttendanceScreenRules& rules() { return m_touch->rules(); }

    // FormShow's steps; false when the program ends.
    bool FormShow();
    // ExecuteFunction(number): the buttons', the function keys' and the
    // start screen's functions; the focus goes back to the code box.
    void ExecuteFunction(int n);
    // AddProductByCode: a code looked up and added or merged as a sold line.
    void AddProductByCode(const QString& code);
    // A touch on a cell of the item grid.
    void grOrcamentoCellClick(int row, int column);
    void btnUpClick();
    // grOrcamentoExit: leaving the grid posts the current line; accepted,
    // the last line becomes current, refused, the grid keeps the focus.
    void grOrcamentoExit();
    // The price typed into the grid's price column (permiteAlteraPreco).
    void grOrcamentoPriceEdited(int row, const QString& text);
    // Screen function 32: the till's fiscal functions menu over the
    // workstation's printer.
    void ShowFiscalMenu();
    void tbnDownClick();
    void btnLimparClick();
    // Esc in the code box.
    void AbandonSale();
    // Cancela: a new sale.
    void StartNewSale();
    // Confirm: with a salesperson shown the confirmation runs, without one
    // the salesperson list opens.
    void btnConfirmaVendaClick();
    // cmdconfirmarClick: the attendance's confirmation in its touch form;
    // a recorded document starts a new sale.
    void cmdconfirmarClick();
    // Screen function 2, the sale discount; 42, the payment entry (true
    // when it confirmed the payments).
    void ShowDiscount();
    bool ShowPaymentEntry();
    // Screen functions 10 (the sales list, all tabs) and 30 (pending
    // pre-sales only).
    void ShowSalesList(bool pendingOnly);
    // The items of a listed sale in the note items picker; F4 brings the
    // chosen ones back into the sale as returned lines.
    void ShowNoteItems(const QSqlRecord& note);
    // Screen functions 8 (seller ranking), 11 (cash summary) and 21
    // (replenishment list).
    void ShowReport(int function);
    // Screen functions 6 (the customer: the contact form by phone with
    // search kind 3, else the identification), 29 (the quote), 39 (a
    // stored pre-sale brought back) and 41 (the return).
    void IdentifySaleCustomer();
    void RecordQuote();
    void RecoverPresale();
    void RecordReturn();
    attendance::AttendanceConfirmation& confirmation() { return *m_confirm; }
    // The lines, labels and totals redrawn.
    void refresh();
    // The start screen, modal; false when its close button ended the program.
    bool ShowStartScreen();
    void closeWithoutAsking();

    // CheckVersion: false (after its box) when the database's build is not
    // this program's version.
    bool CheckVersion();
    static QString VersionMismatchText(const QString& database, const QString& application);

    // The supervisor's authorisation (RequestAccessPermission by default).
    std::function<bool(int, int, const QString&)> requestAccess;

    QLineEdit* txtcod = nullptr;
    QToolButton* btnAdicionar = nullptr;
    QToolButton* btnLimpar = nullptr;
    QToolButton* btnDevolverItem = nullptr;
    QToolButton* btnUp = nullptr;
    QToolButton* tbnDown = nullptr;
    QToolButton* btnVendedor = nullptr;
    QToolButton* btnCliente = nullptr;
    QToolButton* btnProducts = nullptr;
    QToolButton* btnDesconto = nullptr;
    QToolButton* btnConfirmaVenda = nullptr;
    QToolButton* btnVendas = nullptr;
    QToolButton* btnResumoVenda = nullptr;
    QToolButton* btnRankVendedores = nullptr;
    QTableWidget* grOrcamento = nullptr;
    QLabel* lblOperador = nullptr;
    QLabel* lblDataAbt = nullptr;
    QLabel* labTerminal = nullptr;
    QLabel* labCaixa = nullptr;
    QLabel* lblData = nullptr;
    QLabel* lblHora = nullptr;
    QLabel* lblUsuario = nullptr;
    QLabel* lblCliente = nullptr;
    QLabel* lblVendedor = nullptr;
    // The seller box's caption ("Salesman", "RESPONSIBLE" after returned items).
    QLabel* lblVendedorTitulo = nullptr;
    QLabel* itens = nullptr;
    QLabel* Qtde = nullptr;
    QLabel* lblTotalProdutos = nullptr;
    QLabel* lblDesconto = nullptr;
    QLabel* lblAcrescimo = nullptr;
    QLabel* TotalCupom = nullptr;
    QLabel* lblIDPrevenda = nullptr;
    QLabel* statusPanel[4] = {};
    QTimer* Timer1 = nullptr;
    QTimer* tmcontrolCaixa = nullptr;

    enum Column { ColSub, ColQtd, ColSom, ColProduto, ColPreco, ColTotal, ColExc, ColumnCount };

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildScreen();
    void installHooks();
    void codeEnter();
    void showStationInfo();
    void showTotals(const attendance::TotalsTexts& t);
    void openProductSearch();
    // The returned-item window's search: the touch product search's chosen code.
    QString searchReturnedItem();
    void operatorShift(int kind, const QString& right);
    void chooseSalesperson();
    void printStored(const QString& number, const QDateTime& date, int status);
    void identifyCustomer(int mode);
    // The workstation's fiscal printer, made on first use.
    tactivo::TouchFiscal& printer();

    TNucleo& m_nucleo;
    TdtmSistema& m_log;
    TdtmVenda& m_venda;
    TdtmProduto& m_produto;
    TdmFinanceiro& m_finance;
    Tdmclientes& m_clientes;
    std::unique_ptr<tactivo::TouchSaleRules> m_touch;
    std::unique_ptr<TfrmPesquisa> m_search;
    std::unique_ptr<attendance::AttendanceConfirmation> m_confirm;
    std::unique_ptr<tactivo::TouchDiscount> m_discount;
    std::unique_ptr<tactivo::TouchPayment> m_payment;
    std::unique_ptr<attendance::DocumentRecovery> m_recovery;
    std::unique_ptr<tactivo::TouchRecordedDocuments> m_documents;
    std::unique_ptr<errors::ErrorHandler> m_errorHandler;
    std::unique_ptr<scale::SerialScale> m_scale;
    std::unique_ptr<tactivo::TouchFiscal> m_printer;
    bool m_closing = false;
    bool m_drawing = false;
    bool m_leavingGrid = false;
    bool m_priceEditable = false;
    QString m_quantityMask = QStringLiteral("#,##0.###");
    bool m_blink = false;
    // the seller box's caption when it names the responsible ("RESPONSIBLE"
    // for returned goods, "RESPONSÁVEL" for a caution); empty: "Salesman"
    QString m_sellerCaption;
};

} // namespace tactivoui
