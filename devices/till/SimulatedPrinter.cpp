/*
 * Simulates a fiscal printer whose whole memory is one JSON state file. An operation loads the
 * state, passes the common checks in enter(), applies its own rules and saves, so nothing but the
 * last injected failure code is carried in the object between calls. A coupon moves through the
 * stages Items, Totalled and Paid, and its items reach the tax totalisers only when endClosing()
 * runs. reduceZ() then files the day's totals as a reduction and starts the next day from zero.
 * Refusals come back as Error values, while an unreadable, damaged or unwritable state file
 * throws.
 */
#include "devices/till/SimulatedPrinter.h"

#include "devices/till/TillClock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <stdexcept>

namespace {

// Amounts are stored as decimal text because JSON numbers are doubles and could lose a fraction.
// On the way back, a missing or unparsable amount becomes zero, not an error.
QString moneyText(Money m) { return m.toDecimalString(4); }
Money moneyFrom(const QJsonValue& v) { return Money::parseSql(v.toString()).value_or(Money()); }
// An invalid date is written as empty text, which reads back as an invalid date. That matters
// because an invalid movementDate is how the state says that no day is open.
QString dateText(const QDate& d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(); }
QDate dateFrom(const QJsonValue& v) { return QDate::fromString(v.toString(), Qt::ISODate); }
// Qt's ISODate form has no milliseconds, so a stamp read back is cut to the whole second.
QString stampText(const QDateTime& d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(); }
QDateTime stampFrom(const QJsonValue& v) { return QDateTime::fromString(v.toString(), Qt::ISODate); }

} // namespace

QJsonObject SimulatedPrinter::DayTotals::toJson() const
{
    QJsonObject o;
    o[u"gross"] = moneyText(gross);
    o[u"cancellations"] = moneyText(cancellations);
    o[u"discounts"] = moneyText(discounts);
    o[u"increases"] = moneyText(increases);
    o[u"substitution"] = moneyText(substitution);
    o[u"exempt"] = moneyText(exempt);
    o[u"notTaxed"] = moneyText(notTaxed);
    QJsonObject rates;
    // JSON object keys must be text, so the rate position is written as a string and fromJson()
    // turns it back into a number.
    for (const auto& [position, total] : byRate)
        rates[QString::number(position)] = moneyText(total);
    o[u"byRate"] = rates;
    return o;
}

SimulatedPrinter::DayTotals SimulatedPrinter::DayTotals::fromJson(const QJsonObject& o)
{
    DayTotals t;
    t.gross = moneyFrom(o[u"gross"]);
    t.cancellations = moneyFrom(o[u"cancellations"]);
    t.discounts = moneyFrom(o[u"discounts"]);
    t.increases = moneyFrom(o[u"increases"]);
    t.substitution = moneyFrom(o[u"substitution"]);
    t.exempt = moneyFrom(o[u"exempt"]);
    t.notTaxed = moneyFrom(o[u"notTaxed"]);
    const QJsonObject rates = o[u"byRate"].toObject();
    for (auto it = rates.begin(); it != rates.end(); ++it)
        t.byRate[it.key().toInt()] = moneyFrom(it.value());
    return t;
}

std::vector<SimulatedPrinter::Rate> SimulatedPrinter::defaultRates()
{
    // Position, percentage and kind. A "T" code finds kind T rates only, so "T18" gives position 1
    // while "T5" finds nothing here; the fifth rate is reached by its position, as "5" or "05".
    return {{1, Money::fromUnits(18), u'T'}, {2, Money::fromUnits(12), u'T'}, {3, Money::fromUnits(7), u'T'},
            {4, Money::fromUnits(25), u'T'}, {5, Money::fromUnits(5), u'S'}};
}

// Every key written here has its counterpart in fromJson(). A field added to one side only would
// be lost at the next operation, since the state is reloaded from the file each time.
QJsonObject SimulatedPrinter::State::toJson() const
{
    QJsonObject o;
    o[u"offsetSeconds"] = offsetSeconds;
    o[u"online"] = online;
    o[u"paperOut"] = paperOut;
    o[u"ack"] = ack;
    o[u"st1"] = st1;
    o[u"st2"] = st2;
    o[u"failNext"] = failNext;
    o[u"serial"] = serial;
    o[u"model"] = model;
    o[u"movementDate"] = dateText(movementDate);
    o[u"lastRecordDate"] = dateText(lastRecordDate);
    o[u"lastZ"] = stampText(lastZ);
    o[u"couponCounter"] = couponCounter;
    o[u"reductionCounter"] = reductionCounter;
    o[u"restartCounter"] = restartCounter;
    o[u"grandTotal"] = moneyText(grandTotal);
    o[u"dayGross"] = moneyText(dayGross);
    o[u"day"] = day.toJson();
    o[u"couponOpen"] = couponOpen;
    o[u"couponNumber"] = couponNumber;
    // Saved as the enum's number, so reordering or inserting Stage values would change the meaning
    // of state files already on disk.
    o[u"stage"] = int(stage);
    QJsonArray its;
    for (const Item& i : items) {
        QJsonObject j;
        j[u"code"] = i.code;
        j[u"description"] = i.description;
        j[u"rate"] = i.rate;
        j[u"unit"] = i.unit;
        j[u"quantity"] = moneyText(i.quantity);
        j[u"price"] = moneyText(i.price);
        j[u"total"] = moneyText(i.total);
        j[u"discount"] = moneyText(i.discount);
        // Cancelled items are saved too: item numbers are positions in this list, and dropping one
        // would shift those after it.
        j[u"cancelled"] = i.cancelled;
        its.append(j);
    }
    o[u"items"] = its;
    o[u"couponDiscount"] = moneyText(couponDiscount);
    o[u"couponIncrease"] = moneyText(couponIncrease);
    o[u"paid"] = moneyText(paid);
    QJsonArray pays;
    for (const Payment& p : payments)
        pays.append(QJsonObject{{QStringLiteral("form"), p.form}, {QStringLiteral("value"), moneyText(p.value)}});
    o[u"payments"] = pays;
    o[u"footer"] = footer;
    o[u"couponDocument"] = couponDocument;
    o[u"lastCouponCancelled"] = lastCouponCancelled;
    QJsonArray zs;
    for (const Reduction& r : reductions)
        zs.append(QJsonObject{{QStringLiteral("counter"), r.counter},
                              {QStringLiteral("movementDate"), dateText(r.movementDate)},
                              {QStringLiteral("madeAt"), stampText(r.madeAt)},
                              {QStringLiteral("gross"), moneyText(r.gross)},
                              {QStringLiteral("restarts"), r.restarts},
                              {QStringLiteral("lastCoupon"), r.lastCoupon},
                              {QStringLiteral("grandTotal"), moneyText(r.grandTotal)},
                              {QStringLiteral("totals"), r.totals.toJson()}});
    o[u"reductions"] = zs;
    o[u"drawerOpenings"] = drawerOpenings;
    o[u"drawerOpen"] = drawerOpen;
    o[u"printed"] = QJsonArray::fromStringList(printed);
    o[u"reportOpen"] = reportOpen;
    o[u"dayOpeningDue"] = dayOpeningDue;
    QJsonArray rs;
    for (const Rate& r : rates)
        rs.append(QJsonObject{{QStringLiteral("index"), r.index}, {QStringLiteral("percent"), moneyText(r.percent)},
                              {QStringLiteral("kind"), QString(r.kind)}});
    o[u"rates"] = rs;
    return o;
}

// Accepts files with missing keys. Most fields then fall to zero, false or empty, but a printer is
// online unless told otherwise, ack falls to 6 and the restart counter to 1. Serial, model and
// rates are overwritten only when their key is present, so the defaults of a new State survive.
SimulatedPrinter::State SimulatedPrinter::State::fromJson(const QJsonObject& o)
{
    State s;
    s.offsetSeconds = o[u"offsetSeconds"].toInt();
    s.online = o[u"online"].toBool(true);
    s.paperOut = o[u"paperOut"].toBool();
    s.ack = o[u"ack"].toInt(6);
    s.st1 = o[u"st1"].toInt();
    s.st2 = o[u"st2"].toInt();
    s.failNext = o[u"failNext"].toInt();
    if (o.contains(u"serial"))
        s.serial = o[u"serial"].toString();
    if (o.contains(u"model"))
        s.model = o[u"model"].toString();
    s.movementDate = dateFrom(o[u"movementDate"]);
    s.lastRecordDate = dateFrom(o[u"lastRecordDate"]);
    s.lastZ = stampFrom(o[u"lastZ"]);
    s.couponCounter = o[u"couponCounter"].toInt();
    s.reductionCounter = o[u"reductionCounter"].toInt();
    s.restartCounter = o[u"restartCounter"].toInt(1);
    s.grandTotal = moneyFrom(o[u"grandTotal"]);
    s.dayGross = moneyFrom(o[u"dayGross"]);
    s.day = DayTotals::fromJson(o[u"day"].toObject());
    s.couponOpen = o[u"couponOpen"].toBool();
    s.couponNumber = o[u"couponNumber"].toInt();
    s.stage = Stage(o[u"stage"].toInt());
    for (const QJsonValue& v : o[u"items"].toArray()) {
        const QJsonObject j = v.toObject();
        Item i;
        i.code = j[u"code"].toString();
        i.description = j[u"description"].toString();
        i.rate = j[u"rate"].toString();
        i.unit = j[u"unit"].toString();
        i.quantity = moneyFrom(j[u"quantity"]);
        i.price = moneyFrom(j[u"price"]);
        i.total = moneyFrom(j[u"total"]);
        i.discount = moneyFrom(j[u"discount"]);
        i.cancelled = j[u"cancelled"].toBool();
        s.items.push_back(i);
    }
    s.couponDiscount = moneyFrom(o[u"couponDiscount"]);
    s.couponIncrease = moneyFrom(o[u"couponIncrease"]);
    s.paid = moneyFrom(o[u"paid"]);
    for (const QJsonValue& v : o[u"payments"].toArray())
        s.payments.push_back({v[u"form"].toString(), moneyFrom(v[u"value"])});
    s.footer = o[u"footer"].toString();
    s.couponDocument = o[u"couponDocument"].toString();
    s.lastCouponCancelled = o[u"lastCouponCancelled"].toBool();
    for (const QJsonValue& v : o[u"reductions"].toArray())
        s.reductions.push_back({v[u"counter"].toInt(), dateFrom(v[u"movementDate"]), stampFrom(v[u"madeAt"]),
                                moneyFrom(v[u"gross"]), v[u"restarts"].toInt(), v[u"lastCoupon"].toInt(),
                                moneyFrom(v[u"grandTotal"]), DayTotals::fromJson(v[u"totals"].toObject())});
    s.drawerOpenings = o[u"drawerOpenings"].toInt();
    s.drawerOpen = o[u"drawerOpen"].toBool();
    for (const QJsonValue& v : o[u"printed"].toArray())
        s.printed << v.toString();
    s.reportOpen = o[u"reportOpen"].toBool();
    if (o.contains(u"rates")) {
        // Cleared first so the saved rates replace those a new State brings instead of being added
        // to them. A saved empty list therefore means a printer with no rates.
        s.rates.clear();
        for (const QJsonValue& v : o[u"rates"].toArray()) {
            const QString kind = v[u"kind"].toString();
            s.rates.push_back({v[u"index"].toInt(), moneyFrom(v[u"percent"]), kind.isEmpty() ? u'T' : kind.at(0)});
        }
    }
    s.dayOpeningDue = o[u"dayOpeningDue"].toBool();
    return s;
}

SimulatedPrinter::SimulatedPrinter(QString stateFile) : m_file(std::move(stateFile)) {}

SimulatedPrinter::State SimulatedPrinter::load() const
{
    QFile f(m_file);
    // No file means a printer never used before, and it starts from a new State. A file that
    // exists but can't be parsed throws instead, so damage never passes for a new printer with its
    // counters back at the start.
    if (!f.exists())
        return State();
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("simulated printer: cannot read " + m_file.toStdString());
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        throw std::runtime_error("simulated printer: state file is damaged: " + m_file.toStdString());
    return State::fromJson(doc.object());
}

void SimulatedPrinter::save(const State& s) const
{
    // a workstation's first printer: its folder made with it
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    // QSaveFile writes to a temporary file and replaces the real one at commit(). If a step fails,
    // the previous state stays intact and the exception tells the caller that the operation was
    // not recorded.
    QSaveFile f(m_file);
    if (!f.open(QIODevice::WriteOnly)
        || f.write(QJsonDocument(s.toJson()).toJson()) < 0 || !f.commit())
        throw std::runtime_error("simulated printer: cannot write " + m_file.toStdString());
}

QDateTime SimulatedPrinter::printerNow() const
{
    // Reads the offset from the file on each call and does not go through enter(), so the clock
    // answers even when the printer is offline and an injected failure is not used up by it.
    return TillClock::now().addSecs(load().offsetSeconds);
}

// Net of item discounts but before the discount or increase on the whole coupon, which toPay()
// applies. An item of 10.00 with 1.00 off counts as 9.00, a cancelled one as nothing.
Money SimulatedPrinter::itemsTotal(const State& s)
{
    Money t;
    for (const Item& i : s.items)
        if (!i.cancelled)
            t += i.total - i.discount;
    return t;
}

Money SimulatedPrinter::toPay(const State& s) { return itemsTotal(s) - s.couponDiscount + s.couponIncrease; }

std::optional<SimulatedPrinter::Totaliser> SimulatedPrinter::totaliserOf(const State& s, const QString& rateCode)
{
    QString code = rateCode.trimmed().toUpper();
    // a letter's code padded to two places ("0F", as Dataregis sends it)
    if (code.size() > 1 && code.at(0) == u'0' && code.at(1).isLetter())
        code.remove(0, 1);
    if (code.isEmpty())
        return std::nullopt;
    const QChar first = code.at(0);
    if (first == u'F')
        return Totaliser{Situation::Substitution, 0};
    if (first == u'I')
        return Totaliser{Situation::Exempt, 0};
    if (first == u'N')
        return Totaliser{Situation::NotTaxed, 0};
    bool ok = false;
    if (first == u'T') {
        // "T18" or "T1800": the ICMS rate of that percentage
        const QString digits = code.mid(1);
        const int n = digits.toInt(&ok);
        if (!ok)
            return std::nullopt;
        // Up to two digits are whole percents, longer ones hundredths: "18" and "1800" both give
        // 18.00, and "725" gives 7.25.
        const Money percent = digits.size() > 2 ? Money::fromCents(n) : Money::fromUnits(n);
        for (const Rate& r : s.rates)
            if (r.kind == u'T' && r.percent == percent)
                return Totaliser{Situation::Rate, r.index};
        return std::nullopt;
    }
    const int position = code.toInt(&ok);
    if (!ok)
        return std::nullopt;
    for (const Rate& r : s.rates)
        if (r.index == position)
            return Totaliser{Situation::Rate, position};
    return std::nullopt;
}

// Returns one amount per item, in the same order as the items, with cancelled ones left at zero.
// Example: items of 10.00 and 20.00 with 1.00 off the coupon give a ratio of 0.03333; the first
// share is 0.33, the last takes the remaining 0.67, and the result is 9.67 and 19.33, exactly
// 29.00.
std::vector<Money> SimulatedPrinter::itemShares(const State& s)
{
    // the subtotal discount (or increase) spread as the till spreads it:
    // the ratio to five places of the items' gross, each share to the cent,
    // the last live item (or one whose share reaches what is left) taking
    // what is left
    std::vector<Money> out(s.items.size());
    std::vector<size_t> live;
    Money sold;
    for (size_t i = 0; i < s.items.size(); ++i)
        if (!s.items[i].cancelled) {
            live.push_back(i);
            sold += s.items[i].total.round2();
        }
    // A discount is positive and an increase negative here. The spreading works on the absolute
    // amount, and the sign comes back only when the share is applied.
    const Money amount = (s.couponDiscount - s.couponIncrease).round2();
    const bool increase = amount.isNegative();
    Money left = increase ? -amount : amount;
    // The ratio is held as an integer in hundred-thousandths, rounded half up by doubling and
    // adding the divisor. The 128-bit products keep large totals from overflowing, and the zero
    // test avoids a division by zero when nothing live was sold.
    const int64_t ratio5 = sold.isZero() ? 0 : int64_t((__int128(left.raw()) * 100000 * 2 + sold.raw()) / (__int128(sold.raw()) * 2));
    for (size_t k = 0; k < live.size(); ++k) {
        const Item& it = s.items[live[k]];
        Money share;
        if (left.isPositive()) {
            const __int128 scaled = __int128(it.total.raw()) * ratio5;
            const __int128 unit = __int128(100000) * 100;
            // Rounds to whole cents and multiplies by 100 to return to raw units, of which 100
            // make a cent.
            share = Money::fromRaw(int64_t((scaled * 2 + unit) / (unit * 2)) * 100);
            // Without this, rounding could leave a cent undistributed or hand out more than the
            // coupon's discount.
            if (live.size() == 1 || k == live.size() - 1 || share >= left)
                share = left;
            left = (left - share).round2();
        }
        out[live[k]] = it.total - it.discount + (increase ? share : -share);
    }
    return out;
}

namespace {

// Adds a value to the partial totaliser of the item's rate.
void addToTotaliser(SimulatedPrinter::State& s, const SimulatedPrinter::Item& item, Money value)
{
    const std::optional<SimulatedPrinter::Totaliser> t = SimulatedPrinter::totaliserOf(s, item.rate);
    // A rate that matches no totaliser adds nothing to the partial totals. The sale itself was
    // already counted in the day's gross by sellItem().
    if (!t)
        return;
    switch (t->situation) {
    case SimulatedPrinter::Situation::Rate: s.day.byRate[t->position] += value; break;
    case SimulatedPrinter::Situation::Substitution: s.day.substitution += value; break;
    case SimulatedPrinter::Situation::Exempt: s.day.exempt += value; break;
    case SimulatedPrinter::Situation::NotTaxed: s.day.notTaxed += value; break;
    }
}

} // namespace

// The checks run in a fixed order. Offline comes first, so an injected failure waits until the
// printer is back online; it also wins over missing paper.
SimulatedPrinter::Error SimulatedPrinter::enter(State& s) const
{
    if (!s.online)
        return Error::Offline;
    if (s.failNext != 0) {
        // An injected failure strikes once: its code moves to m_injected and the state's field is
        // cleared. The caller must save the state even though the operation failed, or the same
        // failure would strike again.
        m_injected = s.failNext;
        s.failNext = 0;
        return Error::Injected;
    }
    if (s.paperOut)
        return Error::NoPaper;
    return Error::None;
}

// A sale needs an open day: the first sale after a Z opens the movement;
// a day closed by a Z today takes nothing more, a movement of an earlier
// day waits for its Z.
SimulatedPrinter::Error SimulatedPrinter::beginSale(State& s) const
{
    const QDate today = TillClock::now().addSecs(s.offsetSeconds).date();
    if (s.movementDate.isValid()) {
        if (s.movementDate < today)
            return Error::PendingZ;
        return Error::None;
    }
    if (s.lastZ.isValid() && s.lastZ.date() >= today)
        return Error::DayClosed;
    s.movementDate = today;
    return Error::None;
}

// A macro because it declares the state in the calling method and returns from that method on
// failure. It saves before returning so that a used-up injected failure stays used up. Refusals
// after this point return without saving, which leaves the file as it was.
#define SIM_ENTER(s)                         \
    State s = load();                        \
    if (const Error e = enter(s); e != Error::None) { \
        save(s);                             \
        return e;                            \
    }

SimulatedPrinter::Error SimulatedPrinter::openCoupon(const QString& document)
{
    SIM_ENTER(s)
    if (s.couponOpen || s.reportOpen)
        return Error::CouponOpen;
    if (const Error e = beginSale(s); e != Error::None)
        return e;
    s.couponOpen = true;
    // The number is taken from the running counter at opening, so a coupon cancelled later still
    // uses up its number.
    s.couponNumber = ++s.couponCounter;
    s.stage = Stage::Items;
    // The previous coupon's items and discount stay in the state until this point, because
    // cancelCoupon() needs them to undo a coupon already closed.
    s.items.clear();
    s.payments.clear();
    s.couponDiscount = s.couponIncrease = s.paid = Money();
    s.footer.clear();
    s.couponDocument = document;
    s.lastCouponCancelled = false;
    save(s);
    return Error::None;
}

SimulatedPrinter::Error SimulatedPrinter::sellItem(const Item& item)
{
    SIM_ENTER(s)
    if (!s.couponOpen)
        return Error::NoCoupon;
    if (s.stage != Stage::Items)
        return Error::WrongStage;
    // The line total is taken as the caller gives it, not computed from quantity and price. A
    // discount that is neither negative nor above the total also rules out a negative total. A
    // price of zero is accepted.
    if (!item.quantity.isPositive() || item.price.isNegative() || item.discount.isNegative()
        || item.discount > item.total)
        return Error::InvalidValue;
    s.items.push_back(item);
    // the gross sale and the grand total count every item sold
    s.day.gross += item.total;
    s.dayGross = s.day.gross;
    s.grandTotal += item.total;
    if (item.discount.isPositive())
        s.day.discounts += item.discount;
    save(s);
    return Error::None;
}

SimulatedPrinter::Error SimulatedPrinter::discountItem(int itemNumber, Money discount)
{
    SIM_ENTER(s)
    if (!s.couponOpen)
        return Error::NoCoupon;
    if (s.stage != Stage::Items)
        return Error::WrongStage;
    // Item numbers start at 1 and include cancelled items, so number 3 is index 2 whatever was
    // cancelled before it.
    if (itemNumber < 1 || itemNumber > int(s.items.size()) || s.items[size_t(itemNumber - 1)].cancelled)
        return Error::NoItem;
    Item& it = s.items[size_t(itemNumber - 1)];
    // Discounts on an item add up, and the limit is on their sum: an item of 10.00 that already
    // has 2.00 off takes at most 8.00 more.
    if (discount.isNegative() || it.discount + discount > it.total)
        return Error::InvalidValue;
    it.discount += discount;
    s.day.discounts += discount;
    save(s);
    return Error::None;
}

SimulatedPrinter::Error SimulatedPrinter::cancelItem(int itemNumber)
{
    SIM_ENTER(s)
    if (!s.couponOpen)
        return Error::NoCoupon;
    if (s.stage != Stage::Items)
        return Error::WrongStage;
    if (itemNumber < 1 || itemNumber > int(s.items.size()) || s.items[size_t(itemNumber - 1)].cancelled)
        return Error::NoItem;
    Item& it = s.items[size_t(itemNumber - 1)];
    it.cancelled = true;
    // Only the net value is cancelled. For an item of 10.00 with 1.00 off, cancellations grow by
    // 9.00 and the 1.00 stays in discounts, which together still account for the 10.00 left in the
    // gross.
    s.day.cancellations += it.total - it.discount;
    save(s);
    return Error::None;
}

// One signed amount serves both cases: 2.50 is stored as a discount, -2.50 as an increase of 2.50.
// From here on items can no longer be sold, discounted or cancelled.
SimulatedPrinter::Error SimulatedPrinter::startClosing(Money discount)
{
    SIM_ENTER(s)
    if (!s.couponOpen)
        return Error::NoCoupon;
    if (s.stage != Stage::Items)
        return Error::WrongStage;
    if (discount > itemsTotal(s))
        return Error::InvalidValue;
    s.couponDiscount = discount.isNegative() ? Money() : discount;
    s.couponIncrease = discount.isNegative() ? -discount : Money();
    s.stage = Stage::Totalled;
    save(s);
    return Error::None;
}

SimulatedPrinter::Error SimulatedPrinter::pay(const QString& form, Money value)
{
    SIM_ENTER(s)
    if (!s.couponOpen)
        return Error::NoCoupon;
    if (s.stage != Stage::Totalled)
        return Error::WrongStage;
    if (!value.isPositive() || form.trimmed().isEmpty())
        return Error::InvalidValue;
    s.payments.push_back({form, value});
    s.paid += value;
    // Payments may come in parts and may exceed the amount due. With 29.00 to pay, 20.00 leaves
    // the coupon Totalled and a further 10.00 makes it Paid, after which another payment is
    // refused as the wrong stage.
    if (s.paid >= toPay(s))
        s.stage = Stage::Paid;
    save(s);
    return Error::None;
}

SimulatedPrinter::Error SimulatedPrinter::endClosing(const QString& footer)
{
    SIM_ENTER(s)
    if (!s.couponOpen)
        return Error::NoCoupon;
    if (s.stage != Stage::Paid)
        return Error::WrongStage;
    // the coupon's items land in their totalisers with their shares of the
    // subtotal discount or increase
    const std::vector<Money> shares = itemShares(s);
    for (size_t i = 0; i < s.items.size(); ++i)
        if (!s.items[i].cancelled)
            addToTotaliser(s, s.items[i], shares[i]);
    // Counted only now, not in startClosing(), so a coupon cancelled before its end leaves no
    // subtotal discount in the day's totals.
    s.day.discounts += s.couponDiscount;
    s.day.increases += s.couponIncrease;
    s.footer = footer;
    s.couponOpen = false;
    s.stage = Stage::None;
    save(s);
    return Error::None;
}

SimulatedPrinter::Error SimulatedPrinter::cancelCoupon()
{
    SIM_ENTER(s)
    if (s.couponOpen) {
        // what its items stood at: nothing reached a totaliser yet
        for (const Item& it : s.items)
            if (!it.cancelled)
                s.day.cancellations += it.total - it.discount;
        s.couponOpen = false;
        s.stage = Stage::None;
        s.lastCouponCancelled = true;
        save(s);
        return Error::None;
    }
    // the last coupon, once, while its day is still open: its items leave
    // their totalisers for the cancellations
    if (s.couponNumber == 0 || s.lastCouponCancelled || !s.movementDate.isValid())
        return Error::WrongStage;
    // The shares are recomputed from the items and discount still in the state, so they equal what
    // endClosing() added. With 9.67 and 19.33 booked, those amounts leave the totalisers and
    // cancellations grow by 29.00; the gross and the discounts stay.
    const std::vector<Money> shares = itemShares(s);
    for (size_t i = 0; i < s.items.size(); ++i)
        if (!s.items[i].cancelled) {
            addToTotaliser(s, s.items[i], -shares[i]);
            s.day.cancellations += shares[i];
        }
    s.lastCouponCancelled = true;
    save(s);
    return Error::None;
}

SimulatedPrinter::Error SimulatedPrinter::reduceZ()
{
    SIM_ENTER(s)
    if (s.couponOpen || s.reportOpen)
        return Error::CouponOpen;
    const QDateTime at = TillClock::now().addSecs(s.offsetSeconds);
    Reduction r;
    // The reduction is filled from the day's figures before they are reset below; swapping the two
    // would file a day of zeros. The coupon counter and the grand total are copied but not reset,
    // as they run on across days.
    r.counter = ++s.reductionCounter;
    // A Z without any movement is allowed and takes the printer's current date.
    r.movementDate = s.movementDate.isValid() ? s.movementDate : at.date();
    r.madeAt = at;
    r.gross = s.day.gross;
    r.restarts = s.restartCounter;
    r.lastCoupon = s.couponCounter;
    r.grandTotal = s.grandTotal;
    r.totals = s.day;
    s.reductions.push_back(r);
    // The movement's date and the time of the Z can differ: a movement of the 10th reduced on the
    // 11th records the 10th here and the 11th in lastZ, which is the one beginSale() compares with
    // today.
    s.lastRecordDate = r.movementDate;
    s.lastZ = at;
    s.movementDate = QDate();
    s.dayGross = Money();
    s.day = DayTotals();
    save(s);
    return Error::None;
}

// Opens the movement as a first sale would, so beginSale() can refuse it too. The cash amount is
// only printed and enters no total; zero is accepted.
SimulatedPrinter::Error SimulatedPrinter::openDay(Money cash, const QString& form)
{
    SIM_ENTER(s)
    if (s.couponOpen)
        return Error::CouponOpen;
    if (cash.isNegative())
        return Error::InvalidValue;
    if (const Error e = beginSale(s); e != Error::None)
        return e;
    s.printed << QStringLiteral("ABERTURA DO DIA %1 %2").arg(form, cash.format(u"0.00"));
    save(s);
    return Error::None;
}

// Prints without touching the totals or closing the day, unlike reduceZ().
SimulatedPrinter::Error SimulatedPrinter::readX()
{
    SIM_ENTER(s)
    if (s.couponOpen)
        return Error::CouponOpen;
    s.printed << QStringLiteral("LEITURA X");
    s.dayOpeningDue = false;
    save(s);
    return Error::None;
}

SimulatedPrinter::Error SimulatedPrinter::readMemory(const QString& kind, const QString& from, const QString& to)
{
    SIM_ENTER(s)
    if (s.couponOpen)
        return Error::CouponOpen;
    s.printed << QStringLiteral("LEITURA DA MEMORIA FISCAL %1 %2 %3").arg(kind, from, to);
    save(s);
    return Error::None;
}

SimulatedPrinter::Error SimulatedPrinter::reportLine(const QString& line)
{
    SIM_ENTER(s)
    if (s.couponOpen)
        return Error::CouponOpen;
    // The first line opens the report; there is no separate call for that. Until closeReport()
    // runs, openCoupon() and reduceZ() are refused.
    s.reportOpen = true;
    s.printed << line;
    save(s);
    return Error::None;
}

SimulatedPrinter::Error SimulatedPrinter::closeReport()
{
    SIM_ENTER(s)
    if (!s.reportOpen)
        return Error::WrongStage;
    s.reportOpen = false;
    s.printed << QStringLiteral("FIM DO RELATORIO GERENCIAL");
    save(s);
    return Error::None;
}

// Has no coupon or stage condition, so the drawer opens in the middle of a sale as well. The
// common checks still apply, including the one for paper.
SimulatedPrinter::Error SimulatedPrinter::openDrawer()
{
    SIM_ENTER(s)
    ++s.drawerOpenings;
    s.drawerOpen = true;
    save(s);
    return Error::None;
}

SimulatedPrinter::Error SimulatedPrinter::sellItemOpening(const Item& item)
{
    // The test reads the file directly, so it doesn't use up an injected failure. The opening is
    // saved before the sale is tried: if the item is refused, the coupon stays open and the next
    // attempt sells into it.
    if (!load().couponOpen)
        if (const Error e = openCoupon(); e != Error::None)
            return e;
    return sellItem(item);
}

SimulatedPrinter::Error SimulatedPrinter::payClosing(const QString& form, Money value)
{
    // Only a coupon still at its items is totalled here, with no discount. One already totalled by
    // startClosing() keeps the discount or increase it was given.
    if (load().stage == Stage::Items)
        if (const Error e = startClosing(Money()); e != Error::None)
            return e;
    if (const Error e = pay(form, value); e != Error::None)
        return e;
    // pay() changed its own copy of the state, so the stage must be read again. For 30.00 due, a
    // payment of 20.00 returns with the coupon still open, and the next 10.00 closes it with an
    // empty footer.
    if (load().stage == Stage::Paid)
        return endClosing(QString());
    return Error::None;
}
