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

QString moneyText(Money m) { return m.toDecimalString(4); }
Money moneyFrom(const QJsonValue& v) { return Money::parseSql(v.toString()).value_or(Money()); }
QString dateText(const QDate& d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(); }
QDate dateFrom(const QJsonValue& v) { return QDate::fromString(v.toString(), Qt::ISODate); }
QString stampText(const QDateTime& d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(); }
QDateTime stampFrom(const QJsonValue& v) { return QDateTime::fromString(v.toString(), Qt::ISODate); }

} // namespace

std::vector<SimulatedPrinter::Rate> SimulatedPrinter::defaultRates()
{
    return {{1, Money::fromUnits(18), u'T'}, {2, Money::fromUnits(12), u'T'}, {3, Money::fromUnits(7), u'T'},
            {4, Money::fromUnits(25), u'T'}, {5, Money::fromUnits(5), u'S'}};
}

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
    o[u"couponOpen"] = couponOpen;
    o[u"couponNumber"] = couponNumber;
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
        j[u"cancelled"] = i.cancelled;
        its.append(j);
    }
    o[u"items"] = its;
    o[u"couponDiscount"] = moneyText(couponDiscount);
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
                              {QStringLiteral("gross"), moneyText(r.gross)}});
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
    s.paid = moneyFrom(o[u"paid"]);
    for (const QJsonValue& v : o[u"payments"].toArray())
        s.payments.push_back({v[u"form"].toString(), moneyFrom(v[u"value"])});
    s.footer = o[u"footer"].toString();
    s.couponDocument = o[u"couponDocument"].toString();
    s.lastCouponCancelled = o[u"lastCouponCancelled"].toBool();
    for (const QJsonValue& v : o[u"reductions"].toArray())
        s.reductions.push_back({v[u"counter"].toInt(), dateFrom(v[u"movementDate"]),
                                stampFrom(v[u"madeAt"]), moneyFrom(v[u"gross"])});
    s.drawerOpenings = o[u"drawerOpenings"].toInt();
    s.drawerOpen = o[u"drawerOpen"].toBool();
    for (const QJsonValue& v : o[u"printed"].toArray())
        s.printed << v.toString();
    s.reportOpen = o[u"reportOpen"].toBool();
    if (o.contains(u"rates")) {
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
    QSaveFile f(m_file);
    if (!f.open(QIODevice::WriteOnly)
        || f.write(QJsonDocument(s.toJson()).toJson()) < 0 || !f.commit())
        throw std::runtime_error("simulated printer: cannot write " + m_file.toStdString());
}

QDateTime SimulatedPrinter::printerNow() const
{
    return TillClock::now().addSecs(load().offsetSeconds);
}

Money SimulatedPrinter::itemsTotal(const State& s)
{
    Money t;
    for (const Item& i : s.items)
        if (!i.cancelled)
            t += i.total - i.discount;
    return t;
}

Money SimulatedPrinter::toPay(const State& s) { return itemsTotal(s) - s.couponDiscount; }

SimulatedPrinter::Error SimulatedPrinter::enter(State& s) const
{
    if (!s.online)
        return Error::Offline;
    if (s.failNext != 0) {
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
    s.couponNumber = ++s.couponCounter;
    s.stage = Stage::Items;
    s.items.clear();
    s.payments.clear();
    s.couponDiscount = s.paid = Money();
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
    if (!item.quantity.isPositive() || item.price.isNegative() || item.discount.isNegative()
        || item.discount > item.total)
        return Error::InvalidValue;
    s.items.push_back(item);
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
    if (itemNumber < 1 || itemNumber > int(s.items.size()) || s.items[size_t(itemNumber - 1)].cancelled)
        return Error::NoItem;
    Item& it = s.items[size_t(itemNumber - 1)];
    if (discount.isNegative() || it.discount + discount > it.total)
        return Error::InvalidValue;
    it.discount += discount;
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
    s.items[size_t(itemNumber - 1)].cancelled = true;
    save(s);
    return Error::None;
}

SimulatedPrinter::Error SimulatedPrinter::startClosing(Money discount)
{
    SIM_ENTER(s)
    if (!s.couponOpen)
        return Error::NoCoupon;
    if (s.stage != Stage::Items)
        return Error::WrongStage;
    if (discount.isNegative() || discount > itemsTotal(s))
        return Error::InvalidValue;
    s.couponDiscount = discount;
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
    const Money total = toPay(s);
    s.grandTotal += total;
    s.dayGross += total;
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
        s.couponOpen = false;
        s.stage = Stage::None;
        s.lastCouponCancelled = true;
        save(s);
        return Error::None;
    }
    // the last coupon, once, while its day is still open
    if (s.couponNumber == 0 || s.lastCouponCancelled || !s.movementDate.isValid())
        return Error::WrongStage;
    const Money total = toPay(s);
    s.grandTotal -= total;
    s.dayGross -= total;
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
    r.counter = ++s.reductionCounter;
    r.movementDate = s.movementDate.isValid() ? s.movementDate : at.date();
    r.madeAt = at;
    r.gross = s.dayGross;
    s.reductions.push_back(r);
    s.lastRecordDate = r.movementDate;
    s.lastZ = at;
    s.movementDate = QDate();
    s.dayGross = Money();
    save(s);
    return Error::None;
}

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
    if (!load().couponOpen)
        if (const Error e = openCoupon(); e != Error::None)
            return e;
    return sellItem(item);
}

SimulatedPrinter::Error SimulatedPrinter::payClosing(const QString& form, Money value)
{
    if (load().stage == Stage::Items)
        if (const Error e = startClosing(Money()); e != Error::None)
            return e;
    if (const Error e = pay(form, value); e != Error::None)
        return e;
    if (load().stage == Stage::Paid)
        return endClosing(QString());
    return Error::None;
}
