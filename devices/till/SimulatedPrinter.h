#pragma once
// One simulated fiscal printer that keeps its whole state in a JSON file:
// the open coupon (items, discounts, payments, closing stage), the day's
// movement and grand totals, the Z reductions, its own clock (an offset on
// the till's clock), paper, drawer, managerial reports and readings. Every
// operation reads the file, acts and writes it back, so any process (the
// makers' library layers, a test, a later run) sees the same printer.
//
// The makers' layers (Bemafi32 and the others) translate their functions'
// argument texts into these operations and the errors into their own
// return codes.

#include "core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

class SimulatedPrinter {
public:
    enum class Error {
        None,
        NoCoupon,       // a coupon command without an open coupon
        CouponOpen,     // opening, reading or reduction with a coupon open
        WrongStage,     // a command out of the coupon's order
        DayClosed,      // the day was closed by a Z: no sales until the date changes
        PendingZ,       // the previous day still waits for its Z
        NoItem,         // item number unknown or already cancelled
        InvalidValue,   // a value that does not parse or is out of range
        NoPaper,
        Offline,        // switched off: nothing answers
        Injected,       // a failure set up by a test
    };

    struct Item {
        QString code, description, rate, unit;
        Money quantity, price, total, discount;
        bool cancelled = false;
    };
    struct Payment {
        QString form;
        Money value;
    };
    // The day's totalisers, as a printer keeps them from its first sale
    // after a Z to the next Z. gross is every item sold (before any
    // discount, cancelled ones too); a cancellation takes what stood in
    // the totaliser (an item's total less its discount, a coupon's value
    // with its subtotal discount or increase), the discounts and increases
    // given stay in theirs. Every sale lands in the partial totaliser of
    // its rate (byRate, by the rate's position) or of its situation
    // (substitution F, exempt I, not taxed N), net of its discounts and
    // with its increase; so gross = the partial totalisers + cancellations
    // + discounts - increases.
    struct DayTotals {
        Money gross, cancellations, discounts, increases;
        Money substitution, exempt, notTaxed;
        std::map<int, Money> byRate;   // rate position (1 to 16) -> total
        QJsonObject toJson() const;
        static DayTotals fromJson(const QJsonObject& o);
    };
    struct Reduction {
        int counter = 0;
        QDate movementDate;   // the day it closed
        QDateTime madeAt;     // printer date and time of the reduction
        Money gross;          // the day's gross sale (totals.gross)
        int restarts = 0;     // CRO at the reduction
        int lastCoupon = 0;   // COO at the reduction
        Money grandTotal;     // GT at the reduction
        DayTotals totals;
    };
    enum class Stage { None, Items, Totalled, Paid };
    // A tax rate programmed in the printer: its position (1 to 16), the
    // percentage and the kind ('T' ICMS, 'S' ISS).
    struct Rate {
        int index = 0;
        Money percent;
        QChar kind = u'T';
    };
    // The rates a printer leaves its technical intervention with.
    static std::vector<Rate> defaultRates();

    struct State {
        int offsetSeconds = 0;       // printer clock minus the till's clock
        bool online = true;
        bool paperOut = false;
        int ack = 6, st1 = 0, st2 = 0;
        int failNext = 0;            // next command answers this code (0: no failure)
        QString serial = QStringLiteral("SIM0000000000000001");
        QString model = QStringLiteral("SIMULADO");
        QDate movementDate;          // null: no movement since the last Z
        QDate lastRecordDate;        // movement date kept in the last reduction's record
        QDateTime lastZ;             // printer date and time of the last Z
        int couponCounter = 0;
        int reductionCounter = 0;
        int restartCounter = 1;      // CRO: the printer's restarts since its first start
        // GT: every item's gross since the printer's first day; dayGross
        // the open day's gross sale (day.gross)
        Money grandTotal, dayGross;
        DayTotals day;
        // the coupon being made (or the last one once closed)
        bool couponOpen = false;
        int couponNumber = 0;
        Stage stage = Stage::None;
        std::vector<Item> items;
        Money couponDiscount, couponIncrease, paid;
        std::vector<Payment> payments;
        QString footer;
        QString couponDocument;
        bool lastCouponCancelled = false;
        std::vector<Reduction> reductions;
        int drawerOpenings = 0;
        bool drawerOpen = false;
        QStringList printed;         // readings and managerial lines, in order
        bool reportOpen = false;
        bool dayOpeningDue = false;  // the day must be opened by an X reading
        std::vector<Rate> rates = defaultRates();

        QJsonObject toJson() const;
        static State fromJson(const QJsonObject& o);
    };

    explicit SimulatedPrinter(QString stateFile);
    const QString& stateFile() const { return m_file; }

    // Reads or writes the whole state (a missing file is a new printer).
    State load() const;
    void save(const State& s) const;
    // Changes the state in the file (for tests and for set-up).
    template <class F> void edit(F f) const { State s = load(); f(s); save(s); }

    QDateTime printerNow() const;

    Error openCoupon(const QString& document = QString());
    Error sellItem(const Item& item);
    Error discountItem(int itemNumber, Money discount);
    Error cancelItem(int itemNumber);
    // The subtotal discount, or with a negative amount the subtotal
    // increase, that starts the coupon's closing.
    Error startClosing(Money discount);
    Error pay(const QString& form, Money value);
    Error endClosing(const QString& footer);
    Error cancelCoupon();
    Error reduceZ();
    Error openDay(Money cash, const QString& form);
    Error readX();
    Error readMemory(const QString& kind, const QString& from, const QString& to);
    Error reportLine(const QString& line);
    Error closeReport();
    Error openDrawer();
    // A printer that opens the coupon with its first item and closes it
    // with the payment that settles it.
    Error sellItemOpening(const Item& item);
    Error payClosing(const QString& form, Money value);
    // The code of the last failure set up by a test (failNext).
    int injectedCode() const { return m_injected; }

    // Net total of the coupon's items (after item discounts), and the total
    // to pay (less the coupon discount, plus its increase).
    static Money itemsTotal(const State& s);
    static Money toPay(const State& s);
    // The partial totaliser an item's rate code lands in: a position of the
    // programmed rates ("01", "1", "T18" by its percentage), or the
    // situations F, I and N ("F", "FF", "F1"...); nullopt for a code the
    // printer does not know. The makers' layers check their own forms of
    // the code; an item sold with a code of no totaliser counts in the gross
    // sale only, so the Z does not add up (the day's files say so).
    enum class Situation { Rate, Substitution, Exempt, NotTaxed };
    struct Totaliser {
        Situation situation = Situation::Rate;
        int position = 0;
    };
    static std::optional<Totaliser> totaliserOf(const State& s, const QString& rateCode);
    // What each live item of the coupon adds to its totaliser: its total
    // less its discount, less its share of the subtotal discount (plus its
    // share of the increase), the shares apportioned by the items' net
    // values in their order, to the cent, the last item taking what is left.
    static std::vector<Money> itemShares(const State& s);

private:
    // Common entry of every command: online, injected failure.
    Error enter(State& s) const;
    Error beginSale(State& s) const;
    QString m_file;
    mutable int m_injected = 0;
};
