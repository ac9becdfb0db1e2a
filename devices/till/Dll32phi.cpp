#include "devices/till/Dll32phi.h"
#include "devices/till/MakerTexts.h"

#include <QDir>
#include <QFile>

using E = SimulatedPrinter::Error;

using makertexts::cents;
using makertexts::ddmmyy;
using makertexts::hhmmss;

int Dll32phi::code(E e) const
{
    switch (e) {
    case E::None: return 0;
    case E::Offline: return 4;
    case E::InvalidValue: return 70;
    case E::NoPaper: return 81;
    case E::WrongStage: return 87;
    case E::NoCoupon: return 88;
    case E::CouponOpen: return 90;
    case E::NoItem: return 70;
    case E::PendingZ: return 108;
    case E::DayClosed: return 114;
    case E::Injected: return m_printer.injectedCode();
    }
    return 79;
}

int Dll32phi::ecfSelecionaPorta(int port)
{
    m_log.add(QStringLiteral("ecfSelecionaPorta"), {QString::number(port)});
    return port > 0 ? 0 : 4;
}

int Dll32phi::ecfImpCab(int kind)
{
    m_log.add(QStringLiteral("ecfImpCab"), {QString::number(kind)});
    return code(m_printer.openCoupon());
}

QString Dll32phi::ecfStatusCupom(int& kind)
{
    m_log.add(QStringLiteral("ecfStatusCupom"), {QString::number(kind)});
    const auto s = m_printer.load();
    if (!s.online)
        return QStringLiteral("Erro: 004");
    const QDateTime now = m_printer.printerNow();
    // characters 6-11 coupon, 12-17 time, 18-25 date
    return QStringLiteral("00000") + QString::number(s.couponNumber).rightJustified(6, u'0')
           + now.toString(QStringLiteral("HHmmss")) + now.toString(QStringLiteral("dd/MM/yy"));
}

QString Dll32phi::ecfStatusImp()
{
    m_log.add(QStringLiteral("ecfStatusImp"));
    const auto s = m_printer.load();
    if (!s.online)
        return QStringLiteral("Erro: 004");
    int status = 0;
    if (s.couponOpen)
        status = s.stage == SimulatedPrinter::Stage::Items ? 65 : 123;
    // characters 3-5 status, 6 low paper, 8 drawer ("0" open)
    return QStringLiteral("00") + QString::number(status).rightJustified(3, u'0') + (s.paperOut ? u'1' : u'0')
           + u'0' + (s.drawerOpen ? u'0' : u'1');
}

int Dll32phi::ecfVenda_Item(const QString& code, const QString& description, const QString& quantity,
                            const QString& fraction, const QString& price, int rate)
{
    m_log.add(QStringLiteral("ecfVenda_Item"),
              {code, description, quantity, fraction, price, QString::number(rate)});
    bool okQ = false, okF = false;
    const int whole = quantity.toInt(&okQ), thousandths = fraction.toInt(&okF);
    const auto p = cents(price);
    if (!okQ || !okF || quantity.size() != 3 || fraction.size() != 3 || !p || rate < 0 || code.size() > 13
        || description.size() > 24)
        return 70;
    SimulatedPrinter::Item item;
    item.code = code;
    item.description = description;
    item.rate = QString::number(rate);
    item.quantity = Money::fromUnits(whole) + Money::fromRatio(thousandths, 1000);
    item.price = *p;
    item.total = item.quantity.mul(*p).round2();
    return this->code(m_printer.sellItem(item));
}

int Dll32phi::ecfDescItem(int kind, const QString& text, const QString& value)
{
    m_log.add(QStringLiteral("ecfDescItem"), {QString::number(kind), text, value});
    const auto v = cents(value);
    if (!v)
        return 70;
    const auto s = m_printer.load();
    return code(m_printer.discountItem(int(s.items.size()), *v));
}

int Dll32phi::ecfCancAcresDescSubTotal(int kind, int mode, const QString& text, const QString& value)
{
    m_log.add(QStringLiteral("ecfCancAcresDescSubTotal"),
              {QString::number(kind), QString::number(mode), text, value});
    // kind 0 a discount, 1 an increase, in cents
    const auto v = cents(value);
    if (!v || (kind != 0 && kind != 1))
        return 70;
    return code(m_printer.startClosing(kind == 1 ? -*v : *v));
}

int Dll32phi::ecfPagamento(int kind, const QString& form, const QString& value, int extra)
{
    m_log.add(QStringLiteral("ecfPagamento"), {QString::number(kind), form, value, QString::number(extra)});
    const auto v = cents(value);
    if (!v || form.size() != 2)
        return 70;
    if (m_printer.load().stage == SimulatedPrinter::Stage::Items)
        if (const E e = m_printer.startClosing(Money()); e != E::None)
            return code(e);
    return code(m_printer.pay(form, *v));
}

int Dll32phi::ecfFimTransVinc(const QString& message, const QString& form)
{
    m_log.add(QStringLiteral("ecfFimTransVinc"), {message, form});
    const auto s = m_printer.load();
    if (s.couponOpen && s.stage != SimulatedPrinter::Stage::Paid)
        return 86;
    return code(m_printer.endClosing(message));
}

int Dll32phi::ecfLeituraX(const QString& operatorName)
{
    m_log.add(QStringLiteral("ecfLeituraX"), {operatorName});
    return code(m_printer.readX());
}

int Dll32phi::ecfReducaoZ(const QString& operatorName)
{
    m_log.add(QStringLiteral("ecfReducaoZ"), {operatorName});
    return code(m_printer.reduceZ());
}

int Dll32phi::ecfLeitMemFisc(int kind, const QString& firstDate, const QString& lastDate, int firstZ, int lastZ,
                             const QString& file)
{
    m_log.add(QStringLiteral("ecfLeitMemFisc"), {QString::number(kind), firstDate, lastDate, QString::number(firstZ),
                                                 QString::number(lastZ), file});
    const bool byDate = kind == 1 || kind == 3;
    const QString from = byDate ? firstDate : QString::number(firstZ);
    const QString to = byDate ? lastDate : QString::number(lastZ);
    if (const E e = m_printer.readMemory(byDate ? QStringLiteral("DATA") : QStringLiteral("REDUCAO"), from, to);
        e != E::None)
        return code(e);
    if (kind >= 3) {
        // the file the library writes: every reduction in the range
        QString name = file;
        name.remove(u'\\');
        QFile f(QDir(m_folder).filePath(name));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            return 84;
        for (const auto& r : m_printer.load().reductions)
            f.write(QStringLiteral("%1 %2 %3\n")
                        .arg(r.counter, 4, 10, QLatin1Char('0'))
                        .arg(r.movementDate.toString(QStringLiteral("dd/MM/yyyy")), r.gross.format(u"0.00"))
                        .toUtf8());
    }
    return 0;
}

int Dll32phi::ecfCancVenda(const QString& operatorName)
{
    m_log.add(QStringLiteral("ecfCancVenda"), {operatorName});
    return code(m_printer.cancelCoupon());
}

int Dll32phi::ecfAbreGaveta()
{
    m_log.add(QStringLiteral("ecfAbreGaveta"));
    return code(m_printer.openDrawer());
}

int Dll32phi::ecfCancItemDef(const QString& item, const QString& text)
{
    m_log.add(QStringLiteral("ecfCancItemDef"), {item, text});
    bool ok = false;
    const int n = item.toInt(&ok);
    if (!ok)
        return 70;
    return code(m_printer.cancelItem(n));
}

QString Dll32phi::ecfDadosUltimaReducao()
{
    m_log.add(QStringLiteral("ecfDadosUltimaReducao"));
    const auto s = m_printer.load();
    if (!s.online)
        return QStringLiteral("Erro: 004");
    return makertexts::counterText(s.reductionCounter, 4) + makertexts::counterText(s.restartCounter, 4)
           + makertexts::counterText(s.couponCounter, 6) + makertexts::grandTotalText(s.grandTotal) + ddmmyy(s.lastRecordDate)
           + s.serial.leftJustified(20) + makertexts::lastReductionTotals(s);
}

QString Dll32phi::ecfLeAliquotas()
{
    m_log.add(QStringLiteral("ecfLeAliquotas"));
    const auto s = m_printer.load();
    if (!s.online)
        return QStringLiteral("Erro: 004");
    return makertexts::ratesListing(s);
}
