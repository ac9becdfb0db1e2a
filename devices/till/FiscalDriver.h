#pragma once
// What every fiscal-printer driver of the till offers, and the state the
// drivers, the dispatcher and the sale flow share.
//
// A driver operation never raises: it leaves the driver result ("OK" on
// success, otherwise the maker's return code as text, "ERRO" or empty),
// shows the maker's message itself through prompts::, and the caller stops
// the coupon on anything but "OK".

#include "core/Money.h"
#include "core/ZReading.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <optional>
#include <vector>

// The staging fields and status label of the sale screen that the drivers
// write and read back, and the screen's caption ("##" switches the printer
// off for the sale).
struct SaleFormFields {
    QString edCodigo, edDescri, edAliq, edQtd, edPreco, edDesc;
    QString lblAviso = QStringLiteral("CAIXA DISPONÍVEL");
    QString caption;
    bool closeRequested = false;   // the day cannot be used: the sale screen closes
};

struct TillFiscalSettings {
    bool controlaECF = false;
    QString caixa;                // till number
    QString idEstoqueAcabado;     // store key
    QString portaImpressora;      // text-printer port (device path or file)
    QString portaEcf = QStringLiteral("1");   // PORTAECF of section Caixa
    QString ecfId = QStringLiteral("NULO");   // ECF of section Caixa
    QString programFolder;        // folder of the executable (the makers' utilities)
    QString workFolder;           // the till's own folder: the files the drivers write and read back
    int delaySeconds = 2;         // DELAY after each item (Elgin, Daruma, Schalter)
    // The program that shows a text file (Notepad's place).
    QString textViewer = QStringLiteral("xdg-open");
};

// The cash summary of the till's open shift: operator code and short name,
// and per payment operation its description and the sum taken.
struct CashSummary {
    QString operatorCode, operatorName;
    struct Row { QString description; Money sum; };
    std::vector<Row> rows;
};

// A line of the sale's work table, for a printer that cancels an item by
// its contents.
struct SaleLine {
    QString code, description, rate;
    Money quantity, price;
};

// The printer's counters after a Z reduction: the reduction's number (CRZ),
// the restart counter (CRO), the last coupon's number (COO), the grand
// total and the movement day the reduction closed, with the reduction's
// totalisers (nullopt when the printer's record did not give them).
struct PrinterCounters {
    qint64 crz = 0, cro = 0, coo = 0;
    Money grandTotal;
    QDate movementDate;
    QString serial;
    QDateTime reducedAt;   // the printer's date and time of the reduction (invalid: not given)
    std::optional<ZTotals> totals;
};

// A tax rate programmed in the printer: the code its item sale takes, the
// percentage and the kind ('T' ICMS, 'S' ISS).
struct PrinterRate {
    QString code;
    Money percent;
    QChar kind = u'T';
};

// Shared by the dispatcher, the sale flow and the drivers: one per program.
struct FiscalContext {
    QString result;               // the driver result
    QString couponNumber;         // six digits after OpenCoupon
    QString itemNumber;           // "001", "002", ... of the current item
    Money itemDiscount;           // of the item just sold
    bool couponOpen = false;      // the printer reports an open coupon
    // The day (the till's clock) a Z closed on the printer, by this run or
    // as the pre-sale check found it: no coupon opens again that day.
    QDate dayClosedOn;
    SaleFormFields form;
    TillFiscalSettings settings;

    // Name (NOMTIP) of a payment type by its code (CODTIP).
    std::function<QString(const QString& code)> paymentTypeName;
    // Opening date of the till's open operator shift ("dd/mm/yyyy"; empty
    // when no shift is open).
    std::function<QString()> openShiftDate;
    // Ends the program (a printer that answers NAK).
    std::function<void()> endProgram;
    // Starts an outside program; false when it did not start. The default
    // starts it detached with QProcess.
    std::function<bool(const QString& program, const QStringList& args)> startProgram;
    // Runs the cash summary query of the open shift (nullopt: no summary).
    std::function<std::optional<CashSummary>()> cashSummary;
    // The printer's numeric unit code of a sale unit (tbUnd.Codund; empty
    // when the unit has none).
    std::function<QString(const QString& unit)> unitCode;
    // The work line of an item number of the open sale (nullopt: none).
    std::function<std::optional<SaleLine>(const QString& item)> saleLine;
    // Pause after an item, in seconds (tests make it nothing; unset, an
    // event loop waits).
    std::function<void(int seconds)> pause;
};

class FiscalDriver {
public:
    virtual ~FiscalDriver() = default;
    explicit FiscalDriver(FiscalContext& ctx) : m_ctx(ctx) {}
    FiscalContext& context() { return m_ctx; }

    virtual void CheckPrinterAndDay(bool withDayChecks, QString& result) = 0;
    virtual void OpenCoupon(const QString& customerDocument, QString& result) = 0;
    virtual void SellItem(const QString& code, const QString& description, const QString& rate,
                          const QString& unit, Money grossTotal, Money unitPrice, Money quantity,
                          QString& result) = 0;
    virtual void DiscountLastItem(QString& result) = 0;
    // itemsGross: only the Dataregis driver uses it.
    virtual void StartCouponClosing(Money discount, Money itemsGross, QString& result) = 0;
    virtual void FinishPaymentsStep(QString& result);
    virtual void RegisterPayment(const QString& paymentTypeCode, Money value, QString& result) = 0;
    virtual void EndCouponClosing(const QString& footer, QString& result) = 0;
    virtual void CancelCoupon(QString& result) = 0;
    virtual void CancelItem(const QString& itemNumber, QString& result) = 0;
    virtual void PrintXReading(bool withCashSummary, QString& result) = 0;
    virtual void ReduceZ(QString& result) = 0;
    virtual void ReadFiscalMemoryByDate(const QString& first, const QString& last, QString& result) = 0;
    virtual void ReadFiscalMemoryByReduction(const QString& first, const QString& last, QString& result) = 0;
    virtual void ReadFullFiscalMemoryByDate(const QString& first, const QString& last, QString& result) = 0;
    virtual void ReadFullFiscalMemoryByReduction(const QString& first, const QString& last, QString& result) = 0;
    virtual void OpenDrawer(QString& result) = 0;
    virtual void PrintPafIdentification(const QString& identificationFile, QString& result) = 0;
    // Only the Sweda printer reads its drawer and programs its item-total
    // rule; the others answer "OK".
    virtual void ReadDrawerState(QString& result);
    virtual void ProgramTruncation(QString& result);
    virtual void ProgramRounding(QString& result);
    // Reads the counters of the last Z reduction. A printer whose library
    // has no reading of them answers "ERRO" and leaves counters as they were.
    virtual void ReadCounters(PrinterCounters& counters, QString& result);
    // The rates programmed in the printer, in their order, each with the
    // code this driver's item sale takes; "OK" or the failure.
    virtual void ReadRates(std::vector<PrinterRate>& rates, QString& result);
    // Whether the printer holds a coupon open (a sale it has not closed or
    // cancelled), with that coupon's number in the context; "OK" or the
    // failure.
    virtual void ReadCouponOpen(bool& open, QString& result);
    virtual void OpenPort(const QString& port) = 0;
    virtual void ClosePort() = 0;

protected:
    FiscalContext& m_ctx;
    // Keeps the result and copies it to the output.
    void leave(QString& out) { out = m_ctx.result; }
    // The counter readings of a maker's library in order, each answer given
    // to take (which sets the result); the first failure stops the rest.
    // Then the counters from the texts the readings left: the movement day
    // ("ddmmyy") as read, or from the record of the last reduction (at 596).
    struct CounterTexts {
        // totals: the reduction's totalisers block (makertexts), when the
        // maker gives it apart from the 631-character record
        QString crz, cro, coo, totalCents, lastReduction, serial, movementDay, totals;
    };
    // The rates of the makers' listing ("T1800,T1200,S0500": the kind and
    // the percentage in hundredths, in index order) with the codes
    // codeOf(index) gives; false when the listing does not read.
    static bool ratesFromListing(const QString& listing, const std::function<QString(int index)>& codeOf,
                                 std::vector<PrinterRate>& rates);
    // After the listing's reading was taken: its rates (codes of two digits,
    // or the bare index), "ERRO" when it does not read; the result copied.
    void keepRates(const QString& listing, bool twoDigitCodes, std::vector<PrinterRate>& rates, QString& result);
    void readCounters(const std::function<void(int code)>& take, const std::vector<std::function<int()>>& readings,
                      const CounterTexts& texts, PrinterCounters& counters, QString& result);
    // The sale form's boxes of an item about to be sent: the code padded to
    // 13, the quantity and the rate as the maker writes them, the unit price
    // and the item discount as "0.00", the description cut to 24.
    void stageItem(const QString& code, const QString& description, const QString& rate, Money unitPrice,
                   const QString& quantity);
    // The date and clock rules of the pre-sale check, with the time (now)
    // and the open shift's date the check read: a printer date other than
    // today shows the date message (the printer's date as shownDate) and
    // closes the sale screen; a printer clock more than 15 minutes off
    // either way shows the clock message ("hhmmss" as hh:mm) and closes it.
    void dateAndClockRules(const QDateTime& now, const QString& shift, const QDate& printerDate,
                           const QString& shownDate, const QTime& printerTime, const QString& hhmmss);
    // The same from the printer's date "dd/mm/yy" followed by its time
    // "hhmmss"; a text that does not convert skips both rules.
    void dateAndClockRules(const QString& dateAndTime);
};

namespace fiscal {

// Item code left-padded with "0" to 13; description cut to 24.
QString padCode(const QString& code);
QString cutDescription(const QString& description);

// Messages of the pre-sale check (lines joined by LF CR first, then CR LF).
QString joinLines(const QStringList& lines);
QString dateMessage(const QString& printerDate, const QString& shiftDate);
QString clockMessage(const QString& printerTime, const QString& computerTime);
QString closedDayMessage(const QString& printerDate, const QString& recordDate,
                         const QString& movementDate, const QString& shiftDate);
QString pendingZMessage();

// "ddmmyy" as a date (two-digit years in 2000..2099); nullopt when it does
// not convert ("000000" included).
std::optional<QDate> dateFromDdmmyy(const QString& text);
// "hhmmss" as a time; nullopt when it does not convert.
std::optional<QTime> timeFromHhmmss(const QString& text);
// "ddmmyy" made "dd/mm/yy", "hhmmss" made "hh:mm".
QString slashDate(const QString& ddmmyy);
QString colonTime(const QString& hhmmss);

// Clock rule: more than 15 minutes apart either way.
bool clockOff(const QTime& computer, const QTime& printer);

// The coupon number read after opening: warns when it is not a number.
void checkCouponNumber(const QString& number);

// Drawer through the text-printer port: writes ESC v 140 CR LF, then
// ESC p 0 10 100 CR LF to the port; a port that does not open or write is
// warned about. Always leaves "OK".
void drawerThroughPrinterPort(FiscalContext& ctx);

// The PAF identification lines: the fixed heading, the file's lines and the
// printer lines (each ended by CR LF when withCrLf).
std::optional<QStringList> pafLines(const QString& file, const QString& brand, const QString& model,
                                    const QString& serial, bool withCrLf);

// The wait after an item: the context's pause, or DELAY seconds of an
// event loop (the window keeps processing its messages).
void pauseAfterItem(FiscalContext& ctx);

// The counters from the texts a maker's library answers: the reduction,
// restart and coupon counters as digits, the grand total in cents and the
// movement day as "ddmmyy"; nullopt when any of them does not convert.
// The reduction's totalisers from the block the makers' libraries give
// (makertexts::reductionTotalsText); nullopt when it does not read.
std::optional<ZTotals> zTotalsFromText(const QString& block);
std::optional<PrinterCounters> countersFromTexts(const QString& crz, const QString& cro, const QString& coo,
                                                 const QString& totalCents, const QString& movementDdmmyy,
                                                 const QString& serial);

// The notice shown before the maker's memory-reading utility.
QString utilityNotice();

} // namespace fiscal
