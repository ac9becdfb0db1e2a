#pragma once
// What the drivers over the makers' library layers (Bematech, Daruma and
// Elgin) do alike: the calls every library has, made the same way, with
// each maker's success code, decoding of other codes and the few calls
// whose names differ. FiDriver adds what the two "_FI_" libraries
// (Bematech and Daruma) share: the item sale, the closing, the readings of
// the fiscal memory and the pre-sale check with the day rules, each maker
// keeping its own steps of it.

#include "devices/till/FiscalDriver.h"
#include "devices/till/MakerLibrary.h"

class MakerDriver : public FiscalDriver {
public:
    // The maker's decoding of a code other than success: its messages and
    // the status label; the driver result stays. Shows nothing unless the
    // maker's driver decodes its codes.
    virtual void ReportReturnCode(const QString& code);
    // The current coupon's number (6 digits, trimmed).
    QString ReadCouponNumber();

    void OpenCoupon(const QString& customerDocument, QString& result) override;
    void EndCouponClosing(const QString& footer, QString& result) override;
    void CancelCoupon(QString& result) override;
    // The X reading alone.
    void PrintXReading(bool withCashSummary, QString& result) override;
    void ReduceZ(QString& result) override;
    void OpenDrawer(QString& result) override;
    void ReadCounters(PrinterCounters& counters, QString& result) override;
    void ReadRates(std::vector<PrinterRate>& rates, QString& result) override;
    void OpenPort(const QString& port) override;
    void ClosePort() override;

protected:
    // success: the library's code of a call that worked; twoDigitRateCodes:
    // the item sale takes the rates as "01", "02"... (otherwise "1", "2"...)
    MakerDriver(FiscalContext& ctx, MakerLibrary& lib, int success, bool twoDigitRateCodes);

    // Stores the code, "OK" for success, otherwise reports it.
    void take(int code);
    // The same, the result then copied to the output.
    void answer(int code, QString& result)
    {
        take(code);
        leave(result);
    }
    // The managerial report's lines, then its closing.
    void printManagerialLines(const QStringList& lines);
    // The status bytes of a printer that answered: true when it is fit to
    // go on; otherwise the NAK or the text of every set bit (ST1 then ST2,
    // bit 7 first) in an error box titled "Atenção", beforeBox run first.
    static bool statusBytesFit(int ack, int st1, int st2, const std::function<void()>& beforeBox);

    // The readings whose call differs per maker: the coupon counter (COO),
    // the record of the last reduction and the serial number.
    virtual int couponCounterCall(QString& coo) = 0;
    virtual int lastReductionCall(QString& data) = 0;
    virtual int serialCall(QString& serial) = 0;

private:
    MakerLibrary& m_maker;
    const int m_success;
    const bool m_twoDigitRateCodes;
};

class FiDriver : public MakerDriver {
public:
    // The steps of the pre-sale check that are the maker's own.
    struct DayCheck {
        bool statusByte1Messages;   // ST1 is decoded too (otherwise it is zeroed after the call)
        bool resultAfterNak;        // the result argument is given even when NAK ends the program
        bool subtotalGuardsClock;   // a subtotal that does not convert ends the check before the date
                                    // and clock rules (otherwise only before the day rules)
        bool pendingZ;              // a movement waiting for its Z is reduced at once
    };
    // The complete readings run a utility of the maker: the notice shown
    // first, then the program in the program's folder (empty: none is
    // started), given the port and the range when takesRange.
    struct Utility {
        QString notice;
        QString program;
        bool takesRange = false;
    };

    void CheckPrinterAndDay(bool withDayChecks, QString& result) override;
    void StartCouponClosing(Money discount, Money itemsGross, QString& result) override;
    void CancelItem(const QString& itemNumber, QString& result) override;
    void ReadFiscalMemoryByDate(const QString& first, const QString& last, QString& result) override;
    void ReadFiscalMemoryByReduction(const QString& first, const QString& last, QString& result) override;
    void ReadFullFiscalMemoryByDate(const QString& first, const QString& last, QString& result) override;
    void ReadFullFiscalMemoryByReduction(const QString& first, const QString& last, QString& result) override;
    void ReadCouponOpen(bool& open, QString& result) override;
    // The counters with the printer's date and time of the reduction.
    void ReadCounters(PrinterCounters& counters, QString& result) override;

    // A one-character rate code is doubled ("F" becomes "FF").
    static QString rateText(const QString& rate);

protected:
    FiDriver(FiscalContext& ctx, FiLibrary& lib, DayCheck dayCheck, Utility utility);

    // The item, its quantity rounded to 3 decimals and written by the
    // maker's type ("I" or "F") and text: the form's boxes filled, then the
    // call. discountInItem: the item discount travels in the call (otherwise
    // zero is sent); pause: the wait after the item.
    using QuantityText = QString (*)(Money quantity);
    void sendItem(const QString& code, const QString& description, const QString& rate, Money unitPrice,
                  Money quantity, QuantityText type, QuantityText text, bool discountInItem, bool pause,
                  QString& result);
    // The return codes -7 to -27, whose texts both makers share, each in
    // a box titled "Atenção" with the information icon; -8 in an error box
    // titled "Erro" when errorBoxFor8. False for any other code.
    static bool showPlainReturnCode(int code, bool errorBoxFor8);

private:
    void fullReading(const QString& first, const QString& last, QString& result);
    FiLibrary& m_fi;
    const DayCheck m_dayCheck;
    const Utility m_utility;
};
