#pragma once
// What a till did over a period, on paper (UConstrutor_Rel_Win's cash
// reports): the cash summary of the day's close on the roll (with the
// cash movements and the items sold), the period cash movement and its
// conference sheet, the analytic cash report, the confirmed and the
// cancelled notes, the cheque, store-credit and agreement instalments of
// the period, and the voucher of a withdrawal, a supply or a receipt.
//
// The callers open the summary data sets of the data-access module before
// they call (TdmDataAccess::OpenCashSummaryQueries and the routine data
// sets spConsVendas, spResumoCaixaTDM, spAnaliticoCaixa); the routines open
// the cash movements and the cancelled notes themselves. Rolls print at
// once on the roll printer, sheets go to the preview after the printer
// choice (DocumentOutput.h).

#include "backoffice/sales/TdtmVenda.h"
#include "core/RowSet.h"
#include "report/Bands.h"

#include <QString>

class TNucleo;

namespace cashreports {

// The closing lines of a cash report: the verdict and the lists of the
// pending, cancelled and miscellaneous-exit notes.
struct Closing {
    QString verdict, pending, cancelled, exits;
};
// "CAIXA ENCERRADO NORMALMENTE !!!" without pending notes, else "CAIXA
// ENCERRADO COM PENDÊNCIAS !!!"; each list its prefix ("PENDÊNCIAS: ",
// "NOTAS CANCELADAS: ", "SAÍDAS DIVERSAS: ") and a blank and the number of
// each note; English texts when english.
Closing ClosingTexts(const RowSet& pending, const RowSet& cancelled, const RowSet& exits, bool english = false);

// The kinds of instalment lists of the cash summary screen.
enum class InstalmentList { Cheques, StoreCredit, Agreements };

class CashReports {
public:
    explicit CashReports(TNucleo& nucleo);

    // columns is passed and not used (the summary is a roll); with
    // withMovements the store cash movements of the period follow on one
    // job when resumoDeCaixaComSangria is on. PrintCopies copies (none for
    // 0); the items sold before each when ECFEmitirResumodeItensVendidos.
    void PrintCashSummary40(const QString& store, const QString& till, const QString& operatorCode, const QString& operatorName,
                            const QString& startDate, const QString& endDate, int columns, bool withMovements);
    void PrintCashSummaryTdm40(const QString& store, const QString& till, const QString& operatorCode, const QString& operatorName,
                               const QString& startDate, const QString& endDate, int columns, bool withMovements);
    // English texts when GeralPadraoConfigWin is 1.
    void PreviewPeriodCashMovement(const QString& store, const QString& operatorName, const QString& startDate, const QString& endDate);
    void PreviewPeriodCashMovementCheck(const QString& store, const QString& operatorName, const QString& startDate,
                                        const QString& endDate);
    // columns 40 (roll) or 80 (A4); any other prints nothing.
    void PreviewCashSalesAnalysis(const QString& store, const QString& till, const QString& operatorCode, const QString& operatorName,
                                  const QString& startDate, const QString& endDate, int columns);
    // The confirmed notes the notes list opened, with the pending notes of
    // the store and till.
    // english: the touch attendance's titles ("CONFIRMED NOTES", "ALL
    // NOTES", "NOTES CANCELED", "Period: ", the closing verdicts).
    void PreviewConfirmedNotesByPeriod(const QString& store, const QString& till, const QString& startDate, const QString& endDate,
                                       const QString& operationCode, const QString& operatorName, const RowSet& confirmed,
                                       bool english = false);
    void PrintCancelledNotes40(const QString& startDate, const QString& endDate, const QString& operatorName, const QString& store,
                               const QString& till, const QString& startHour, const QString& endHour);
    void PreviewCancelledNotes(const QString& startDate, const QString& endDate, const QString& operatorName, const QString& store,
                               const QString& till, const QString& startHour, const QString& endHour, bool english = false);
    // The instalments of the period (TdtmVenda::qrCheques, qrCred, qrConv).
    void PreviewInstalments(InstalmentList kind, const RowSet& instalments, const QString& store, const QString& operatorName,
                            const QString& startDate, const QString& endDate);
    // The card instalments of the period (TdtmVenda::qrCartoes): columns 40
    // the roll TfrmRelNotasCartao40, else the Letter sheet; both previewed.
    void PreviewCards(const RowSet& instalments, int columns, const QString& store, const QString& till, const QString& operatorName,
                      const QString& startDate, const QString& endDate);
    // The receipts summary (TdmFinanceiro::qrResumoRecebimentos) of the
    // store (every company of the group without one), previewed.
    void PreviewReceiptsSummary(const RowSet& rows, const QString& store, const QString& operatorCode, const QString& startDate,
                                const QString& endDate);
    // The exchanged items (TdtmProduto::qrProdutoTroca), previewed.
    void PreviewExchangedProducts(const RowSet& items, const QString& startDate, const QString& endDate);
    // layout 0: the roll, printed copies times; 1: A4, two vouchers a sheet,
    // previewed with its copies; any other prints nothing.
    void PrintCashWithdrawalSupplySlip(int layout, const QString& title, const QString& operation, const QString& value,
                                       const QString& date, const QString& time, const QString& reason, const QString& tillCaption,
                                       const QString& managerCaption, int copies);

private:
    void printSummary(bool tdm, const QString& store, const QString& till, const QString& operatorCode, const QString& operatorName,
                      const QString& startDate, const QString& endDate, bool withMovements);
    QString storeLine(const QString& store, bool english);
    void cancelled(bool sheet, const QString& startDate, const QString& endDate, const QString& operatorName, const QString& store,
                   const QString& till, const QString& startHour, const QString& endHour, bool english = false);
    TNucleo& m_nucleo;
    TdtmVenda m_venda;
};

}  // namespace cashreports
