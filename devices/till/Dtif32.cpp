#include "devices/till/Dtif32.h"
#include "devices/till/MakerTexts.h"

using E = SimulatedPrinter::Error;

namespace {
// A text of digits scaled by 10^places (0 decimals kept).
std::optional<Money> scaled(const QString& digits, int places)
{
    bool ok = false;
    const qlonglong v = digits.toLongLong(&ok);
    if (!ok || v < 0)
        return std::nullopt;
    qlonglong div = 1;
    for (int i = 0; i < places; ++i)
        div *= 10;
    return Money::fromRatio(v, div);
}
QString arg(char c) { return QString(QLatin1Char(c)); }
} // namespace

int Dtif32::code(E e) const
{
    switch (e) {
    case E::None: return 0;
    case E::Offline: return -1;
    case E::InvalidValue: return -4;
    case E::CouponOpen: return -6;
    case E::PendingZ: return -7;
    case E::Injected: return m_printer.injectedCode();
    default: return -2;
    }
}

int Dtif32::IF_Abre_Porta(const QString& port)
{
    m_log.add(QStringLiteral("IF_Abre_Porta"), {port});
    return port.startsWith(QStringLiteral("COM")) && m_printer.load().online ? 0 : -3;
}

int Dtif32::IF_Fecha_Porta()
{
    m_log.add(QStringLiteral("IF_Fecha_Porta"));
    return 0;
}

int Dtif32::IF_Le_ContFisc(QString& buffer, int size)
{
    m_log.add(QStringLiteral("IF_Le_ContFisc"), {QString::number(size)});
    const auto s = m_printer.load();
    if (!s.online)
        return -1;
    const int number = s.couponOpen ? s.couponNumber : s.couponCounter + 1;
    buffer = QString(size, u'0');
    buffer.replace(7, 6, makertexts::counterText(number, 6));
    if (size >= 56) {
        buffer.replace(14, 4, makertexts::counterText(s.reductionCounter, 4));
        buffer.replace(19, 4, makertexts::counterText(s.restartCounter, 4));
        buffer.replace(24, 6, makertexts::counterText(s.couponCounter, 6));
        buffer.replace(31, 18, makertexts::grandTotalText(s.grandTotal));
        buffer.replace(50, 6, makertexts::ddmmyy(s.lastRecordDate));
    }
    // a larger block carries the serial number at 57 and the last
    // reduction's totalisers and time after it
    if (size >= 76 + 402 + 12) {
        buffer.replace(56, 20, s.serial.leftJustified(20).left(20));
        buffer.replace(76, 402 + 12, makertexts::lastReductionTotals(s));
    }
    return 0;
}

int Dtif32::IF_Vende_Item(const QString& code, const QString& rate, const QString& quantity, const QString& price,
                          const QString& decimals, const QString& discount, const QString& unit, const QString& a1,
                          const QString& a2, const QString& description, const QString& blank)
{
    m_log.add(QStringLiteral("IF_Vende_Item"),
              {code, rate, quantity, price, decimals, discount, unit, a1, a2, description, blank});
    const auto q = scaled(quantity, 3), p = scaled(price, 3), pct = scaled(discount, 2);
    if (code.size() > 13 || rate.size() != 2 || quantity.size() != 6 || price.size() != 9 || discount.size() != 4
        || !q || !p || !pct || description.size() > 23)
        return -4;
    SimulatedPrinter::Item item;
    item.code = code;
    item.description = description;
    item.rate = rate;
    item.unit = unit;
    item.quantity = *q;
    item.price = *p;
    item.total = q->mul(*p).round2();
    item.discount = item.total.mul(*pct).divInt(100).round2();
    return this->code(m_printer.sellItemOpening(item));
}

int Dtif32::IF_Imp_Finalizadora_Ad(const QString& form, const QString& value16, const QString& value14,
                                   const QString& kind)
{
    m_log.add(QStringLiteral("IF_Imp_Finalizadora_Ad"), {form, value16, value14, kind});
    const auto v = scaled(value14, 2);
    // "D" a discount, "A" an increase
    if (!v || (kind != u"D" && kind != u"A") || scaled(value16, 2) != v)
        return -4;
    return code(m_printer.startClosing(kind == u"A" ? -*v : *v));
}

int Dtif32::IF_Imp_Finalizadora(const QString& form, const QString& value)
{
    m_log.add(QStringLiteral("IF_Imp_Finalizadora"), {form, value});
    const auto v = scaled(value, 2);
    if (!v || form.size() != 2)
        return -4;
    return code(m_printer.payClosing(form, *v));
}

int Dtif32::IF_LeituraX()
{
    m_log.add(QStringLiteral("IF_LeituraX"));
    return code(m_printer.readX());
}

int Dtif32::IF_Leitura_Z()
{
    m_log.add(QStringLiteral("IF_Leitura_Z"));
    return code(m_printer.reduceZ());
}

int Dtif32::IF_Le_Status(QString& buffer, int size)
{
    m_log.add(QStringLiteral("IF_Le_Status"), {QString::number(size)});
    const auto s = m_printer.load();
    if (!s.online)
        return -1;
    const QDate today = m_printer.printerNow().date();
    QChar letter = u'L';
    if (s.couponOpen)
        letter = u'V';
    else if (s.movementDate.isValid() && s.movementDate < today)
        letter = u'O';
    else if (s.dayOpeningDue)
        letter = u'A';
    buffer = QString(letter) + QString(size - 1, u' ');
    return 0;
}

int Dtif32::IF_Le_Param05(QString& buffer, int size)
{
    m_log.add(QStringLiteral("IF_Le_Param05"), {QString::number(size)});
    const auto s = m_printer.load();
    if (!s.online)
        return -1;
    const QDateTime now = m_printer.printerNow();
    buffer = QString(size, u' ');
    buffer.replace(0, 8, now.toString(QStringLiteral("dd/MM/yy")));
    buffer.replace(9, 5, now.toString(QStringLiteral("HH:mm")));
    buffer.replace(181, 8, s.lastZ.isValid() ? s.lastZ.toString(QStringLiteral("dd/MM/yy")) : QStringLiteral("00/00/00"));
    return 0;
}

int Dtif32::IF_Le_MemoriaFiscal(char type, const QString& first, const QString& last, QString& buffer, int size)
{
    m_log.add(QStringLiteral("IF_Le_MemoriaFiscal"), {arg(type), first, last, QString::number(size)});
    buffer.clear();
    return code(m_printer.readMemory(QStringLiteral("DATA"), first, last));
}

int Dtif32::IF_Le_MemFisZ_Simp(const QString& type, const QString& first, const QString& last, QString& buffer,
                               int size)
{
    m_log.add(QStringLiteral("IF_Le_MemFisZ_Simp"), {type, first, last, QString::number(size)});
    buffer.clear();
    return code(m_printer.readMemory(QStringLiteral("REDUCAO"), first, last));
}

int Dtif32::IF_Le_MemoriaFiscal_Arq(char type, const QString& first, const QString& last, int size)
{
    m_log.add(QStringLiteral("IF_Le_MemoriaFiscal_Arq"), {arg(type), first, last, QString::number(size)});
    return code(m_printer.readMemory(type == 'D' ? QStringLiteral("ARQUIVO DATA") : QStringLiteral("ARQUIVO REDUCAO"),
                                     first, last));
}

int Dtif32::IF_Cancela_Cupom()
{
    m_log.add(QStringLiteral("IF_Cancela_Cupom"));
    return code(m_printer.cancelCoupon());
}

int Dtif32::IF_Cancela_Item(const QString& item, const QString& code, const QString& description,
                            const QString& rate, const QString& quantity, const QString& price,
                            const QString& discount, const QString& unit)
{
    m_log.add(QStringLiteral("IF_Cancela_Item"), {item, code, description, rate, quantity, price, discount, unit});
    bool ok = false;
    const int n = item.toInt(&ok);
    if (!ok)
        return -4;
    return this->code(m_printer.cancelItem(n));
}

int Dtif32::IF_Abre_Gaveta()
{
    m_log.add(QStringLiteral("IF_Abre_Gaveta"));
    return code(m_printer.openDrawer());
}

int Dtif32::IF_Le_Aliquotas(QString& buffer)
{
    m_log.add(QStringLiteral("IF_Le_Aliquotas"));
    return makertexts::reading(m_printer, 0, -1, [&](const SimulatedPrinter::State& s) { buffer = makertexts::ratesListing(s); });
}
