#include "devices/till/MakerLibrary.h"

using E = SimulatedPrinter::Error;
using State = SimulatedPrinter::State;

using makertexts::cents;
using makertexts::counterText;
using makertexts::ddmmyy;
using makertexts::hhmmss;

MakerLibrary::MakerLibrary(SimulatedPrinter& printer, QString prefix, Codes codes, QString brand,
                           bool statusCouponBit)
    : m_printer(printer), m_codes(codes), m_prefix(std::move(prefix)), m_brand(std::move(brand)),
      m_statusCouponBit(statusCouponBit)
{
}

int MakerLibrary::code(E e) const
{
    switch (e) {
    case E::None: return m_codes.done;
    case E::Offline: return m_codes.offline;
    case E::InvalidValue: return m_codes.invalid;
    case E::Injected: return m_printer.injectedCode();
    default: return m_codes.failure;
    }
}

void MakerLibrary::record(const QString& name, const QStringList& args) { m_log.add(m_prefix + name, args); }

int MakerLibrary::AbrePortaSerial()
{
    record(QStringLiteral("AbrePortaSerial"));
    return m_printer.load().online ? m_codes.done : m_codes.portClosed;
}

int MakerLibrary::FechaPortaSerial()
{
    record(QStringLiteral("FechaPortaSerial"));
    return m_codes.done;
}

int MakerLibrary::AbreCupom(const QString& document)
{
    record(QStringLiteral("AbreCupom"), {document});
    return code(m_printer.openCoupon(document));
}

int MakerLibrary::NumeroCupom(QString& number)
{
    return read(QStringLiteral("NumeroCupom"), [&](const State& s) { number = counterText(s.couponNumber, 6); });
}

int MakerLibrary::TerminaFechamentoCupom(const QString& message)
{
    record(QStringLiteral("TerminaFechamentoCupom"), {message});
    return code(m_printer.endClosing(message));
}

int MakerLibrary::VerificaEstadoImpressora(int& ack, int& st1, int& st2)
{
    record(QStringLiteral("VerificaEstadoImpressora"));
    const auto s = m_printer.load();
    if (!s.online) {
        ack = st1 = st2 = 0;
        return 0;
    }
    ack = s.ack;
    st1 = s.st1 | (s.paperOut ? 0x80 : 0) | (m_statusCouponBit && s.couponOpen ? 0x02 : 0);
    st2 = s.st2;
    return 1;
}

int MakerLibrary::RetornoAliquotas(QString& rates)
{
    return read(QStringLiteral("RetornoAliquotas"), [&](const State& s) { rates = makertexts::ratesListing(s); });
}

int MakerLibrary::LeituraX()
{
    record(QStringLiteral("LeituraX"));
    return code(m_printer.readX());
}

int MakerLibrary::ReducaoZ(const QString& date, const QString& time)
{
    record(QStringLiteral("ReducaoZ"), {date, time});
    return code(m_printer.reduceZ());
}

int MakerLibrary::CancelaCupom()
{
    record(QStringLiteral("CancelaCupom"));
    return code(m_printer.cancelCoupon());
}

int MakerLibrary::AcionaGaveta()
{
    record(QStringLiteral("AcionaGaveta"));
    return code(m_printer.openDrawer());
}

int MakerLibrary::RelatorioGerencial(const QString& line)
{
    record(QStringLiteral("RelatorioGerencial"), {line});
    return code(m_printer.reportLine(line));
}

int MakerLibrary::FechaRelatorioGerencial()
{
    record(QStringLiteral("FechaRelatorioGerencial"));
    return code(m_printer.closeReport());
}

int MakerLibrary::NumeroReducoes(QString& number)
{
    return read(QStringLiteral("NumeroReducoes"), [&](const State& s) { number = counterText(s.reductionCounter, 4); });
}

int MakerLibrary::NumeroIntervencoes(QString& number)
{
    return read(QStringLiteral("NumeroIntervencoes"),
                [&](const State& s) { number = counterText(s.restartCounter, 4); });
}

int MakerLibrary::GrandeTotal(QString& total)
{
    return read(QStringLiteral("GrandeTotal"), [&](const State& s) { total = makertexts::grandTotalText(s.grandTotal); });
}

int MakerLibrary::MarcaModeloTipoImpressoraMFD(QString& brand, QString& model, QString& type)
{
    return read(QStringLiteral("MarcaModeloTipoImpressoraMFD"), [&](const State& s) {
        brand = m_brand.leftJustified(20);
        model = s.model.leftJustified(20);
        type = QStringLiteral("ECF-IF").leftJustified(20);
    });
}

int MakerLibrary::ContadorCupomFiscalMFD(QString& number)
{
    return read(QStringLiteral("ContadorCupomFiscalMFD"),
                [&](const State& s) { number = counterText(s.couponCounter, 6); });
}

int MakerLibrary::serialNumber(const QString& name, QString& serial)
{
    return read(name, [&](const State& s) { serial = s.serial.leftJustified(20); });
}

int MakerLibrary::lastReduction(const QString& name, QString& data)
{
    return read(name, [&](const State& s) { data = makertexts::lastReductionRecord(s); });
}

// The "_FI_" libraries answer 1 done, 0 offline, -2 for an invalid
// parameter, -1 for any other error and -5 when the port does not open.
FiLibrary::FiLibrary(SimulatedPrinter& printer, QString prefix, QString brand)
    : MakerLibrary(printer, std::move(prefix), Codes{1, 0, -2, -1, -5}, std::move(brand), true)
{
}

int FiLibrary::VendeItem(const QString& code, const QString& description, const QString& rate,
                         const QString& quantityType, const QString& quantity, int decimals, const QString& price,
                         const QString& discountType, const QString& discount)
{
    record(QStringLiteral("VendeItem"), {code, description, rate, quantityType, quantity, QString::number(decimals),
                                         price, discountType, discount});
    const auto q = Money::parse(quantity), p = Money::parse(price), d = Money::parse(discount);
    if (code.size() > 13 || description.size() > 29 || (quantityType != u"I" && quantityType != u"F") || !q || !p
        || !d || discountType != u"$" || decimals != 2)
        return m_codes.invalid;
    if (rate.trimmed().isEmpty())
        return -3;
    SimulatedPrinter::Item item;
    item.code = code;
    item.description = description;
    item.rate = rate;
    item.quantity = *q;
    item.price = *p;
    item.total = q->mul(*p).round2();
    item.discount = *d;
    return this->code(m_printer.sellItem(item));
}

int FiLibrary::IniciaFechamentoCupom(const QString& kind, const QString& type, const QString& value)
{
    record(QStringLiteral("IniciaFechamentoCupom"), {kind, type, value});
    // "D" a discount, "A" an increase, in cents
    const auto v = cents(value);
    if ((kind != u"D" && kind != u"A") || type != u"$" || !v)
        return m_codes.invalid;
    return code(m_printer.startClosing(kind == u"A" ? -*v : *v));
}

int FiLibrary::payInCents(const QString& name, const QStringList& args, const QString& form, const QString& value)
{
    record(name, args);
    const auto v = cents(value);
    if (!v)
        return m_codes.invalid;
    return code(m_printer.pay(form, *v));
}

int FiLibrary::CancelaItemGenerico(const QString& item)
{
    record(QStringLiteral("CancelaItemGenerico"), {item});
    bool ok = false;
    const int n = item.toInt(&ok);
    if (!ok)
        return m_codes.invalid;
    return code(m_printer.cancelItem(n));
}

int FiLibrary::DataHoraImpressora(QString& date, QString& time)
{
    record(QStringLiteral("DataHoraImpressora"));
    if (!m_printer.load().online)
        return m_codes.offline;
    const QDateTime now = m_printer.printerNow();
    date = ddmmyy(now.date());
    time = hhmmss(now.time());
    return m_codes.done;
}

int FiLibrary::DataMovimento(QString& date)
{
    // after a Z and before the next day's first document the printer still
    // names the movement the Z closed
    return read(QStringLiteral("DataMovimento"),
                [&](const State& s) { date = ddmmyy(s.movementDate.isValid() ? s.movementDate : s.lastRecordDate); });
}

int FiLibrary::SubTotal(QString& subtotal)
{
    return read(QStringLiteral("SubTotal"), [&](const State& s) {
        const Money t = s.couponOpen ? SimulatedPrinter::toPay(s) : Money();
        subtotal = counterText(t.cents(), 14);
    });
}

int FiLibrary::DataHoraReducao(QString& date, QString& time)
{
    return read(QStringLiteral("DataHoraReducao"), [&](const State& s) {
        date = ddmmyy(s.lastZ.date());
        time = hhmmss(s.lastZ.time());
    });
}

int FiLibrary::AberturaDoDia(const QString& value, const QString& form)
{
    record(QStringLiteral("AberturaDoDia"), {value, form});
    const auto v = Money::parse(value);
    if (!v)
        return m_codes.invalid;
    return code(m_printer.openDay(*v, form));
}

int FiLibrary::LeituraMemoriaFiscalData(const QString& first, const QString& last)
{
    record(QStringLiteral("LeituraMemoriaFiscalData"), {first, last});
    return code(m_printer.readMemory(QStringLiteral("DATA"), first, last));
}

int FiLibrary::LeituraMemoriaFiscalReducao(const QString& first, const QString& last)
{
    record(QStringLiteral("LeituraMemoriaFiscalReducao"), {first, last});
    return code(m_printer.readMemory(QStringLiteral("REDUCAO"), first, last));
}
