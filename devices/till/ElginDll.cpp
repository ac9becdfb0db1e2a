#include "devices/till/ElginDll.h"

using E = SimulatedPrinter::Error;

namespace {
std::optional<qlonglong> number(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < 0)
        return std::nullopt;
    return v;
}
} // namespace

ElginDll::ElginDll(SimulatedPrinter& printer)
    : MakerLibrary(printer, QStringLiteral("Elgin_"), Codes{0, 3, 2, 1, 3}, QStringLiteral("ELGIN"), false)
{
}

int ElginDll::VendeItem(const QString& code, const QString& description, const QString& rate,
                        const QString& quantityType, const QString& quantity, int decimals, const QString& price,
                        const QString& discountType, const QString& discount)
{
    record(QStringLiteral("VendeItem"), {code, description, rate, quantityType, quantity, QString::number(decimals),
                                         price, discountType, discount});
    const auto q = number(quantity), p = number(price), d = number(discount);
    if (code.size() > 13 || description.size() > 29 || quantityType != u"F" || quantity.size() != 7 || !q || !p
        || !d || discountType != u"%" || decimals != 2)
        return m_codes.invalid;
    SimulatedPrinter::Item item;
    item.code = code;
    item.description = description;
    item.rate = rate;
    item.quantity = Money::fromRatio(*q, 1000);
    item.price = Money::fromCents(*p);
    item.total = item.quantity.mul(item.price).round2();
    item.discount = item.total.mul(Money::fromRatio(*d, 100)).divInt(100).round2();
    return this->code(m_printer.sellItem(item));
}

int ElginDll::EfetuaFormaPagamento(const QString& form, const QString& value)
{
    record(QStringLiteral("EfetuaFormaPagamento"), {form, value});
    const auto v = number(value);
    if (!v || form.size() != 2)
        return m_codes.invalid;
    if (m_printer.load().stage == SimulatedPrinter::Stage::Items)
        if (const E e = m_printer.startClosing(Money()); e != E::None)
            return code(e);
    return code(m_printer.pay(form, Money::fromCents(*v)));
}

int ElginDll::DataHoraImpressora(QString& date, QString& time)
{
    record(QStringLiteral("DataHoraImpressora"));
    if (!m_printer.load().online)
        return m_codes.offline;
    const QDateTime now = m_printer.printerNow();
    date = now.toString(QStringLiteral("dd/MM/yy"));
    time = now.toString(QStringLiteral("HHmmss"));
    return m_codes.done;
}

int ElginDll::CancelaItemGenerico(const QString& item)
{
    record(QStringLiteral("CancelaItemGenerico"), {item});
    const auto n = number(item);
    if (!n)
        return m_codes.invalid;
    return code(m_printer.cancelItem(int(*n)));
}

int ElginDll::AbreRelatorioGerencial()
{
    record(QStringLiteral("AbreRelatorioGerencial"));
    return m_printer.load().couponOpen ? 1 : 0;
}

int ElginDll::StatusCupomFiscal(QString& state)
{
    return read(QStringLiteral("StatusCupomFiscal"),
                [&](const SimulatedPrinter::State& s) { state = s.couponOpen ? QStringLiteral("1") : QStringLiteral("0"); });
}
