#include "devices/till/Daruma32.h"
#include "devices/till/MakerTexts.h"

using E = SimulatedPrinter::Error;

using makertexts::cents;
using makertexts::ddmmyy;
using makertexts::hhmmss;

int Daruma32::code(E e) const
{
    switch (e) {
    case E::None: return 1;
    case E::Offline: return 0;
    case E::InvalidValue: return -2;
    case E::Injected: return m_printer.injectedCode();
    default: return -1;
    }
}

int Daruma32::Daruma_FI_AbrePortaSerial()
{
    m_log.add(QStringLiteral("Daruma_FI_AbrePortaSerial"));
    return m_printer.load().online ? 1 : -5;
}

int Daruma32::Daruma_FI_FechaPortaSerial()
{
    m_log.add(QStringLiteral("Daruma_FI_FechaPortaSerial"));
    return 1;
}

int Daruma32::Daruma_FI_AbreCupom(const QString& document)
{
    m_log.add(QStringLiteral("Daruma_FI_AbreCupom"), {document});
    return code(m_printer.openCoupon(document));
}

int Daruma32::Daruma_FI_NumeroCupom(QString& number)
{
    m_log.add(QStringLiteral("Daruma_FI_NumeroCupom"));
    const auto s = m_printer.load();
    if (!s.online)
        return 0;
    number = QString::number(s.couponNumber).rightJustified(6, u'0');
    return 1;
}

int Daruma32::Daruma_FI_VendeItem(const QString& code, const QString& description, const QString& rate,
                                  const QString& quantityType, const QString& quantity, int decimals,
                                  const QString& price, const QString& discountType, const QString& discount)
{
    m_log.add(QStringLiteral("Daruma_FI_VendeItem"), {code, description, rate, quantityType, quantity,
                                                      QString::number(decimals), price, discountType, discount});
    const auto q = Money::parse(quantity), p = Money::parse(price), d = Money::parse(discount);
    if (code.size() > 13 || description.size() > 29 || (quantityType != u"I" && quantityType != u"F") || !q || !p
        || !d || discountType != u"$" || decimals != 2)
        return -2;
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

int Daruma32::Daruma_FI_IniciaFechamentoCupom(const QString& kind, const QString& type, const QString& value)
{
    m_log.add(QStringLiteral("Daruma_FI_IniciaFechamentoCupom"), {kind, type, value});
    const auto v = cents(value);
    if (kind != u"D" || type != u"$" || !v)
        return -2;
    return code(m_printer.startClosing(*v));
}

int Daruma32::Daruma_FI_EfetuaFormaPagamento(const QString& form, const QString& value)
{
    m_log.add(QStringLiteral("Daruma_FI_EfetuaFormaPagamento"), {form, value});
    const auto v = cents(value);
    if (!v)
        return -2;
    return code(m_printer.pay(form, *v));
}

int Daruma32::Daruma_FI_TerminaFechamentoCupom(const QString& message)
{
    m_log.add(QStringLiteral("Daruma_FI_TerminaFechamentoCupom"), {message});
    return code(m_printer.endClosing(message));
}

int Daruma32::Daruma_FI_VerificaEstadoImpressora(int& ack, int& st1, int& st2)
{
    m_log.add(QStringLiteral("Daruma_FI_VerificaEstadoImpressora"));
    const auto s = m_printer.load();
    if (!s.online) {
        ack = st1 = st2 = 0;
        return 0;
    }
    ack = s.ack;
    st1 = s.st1 | (s.paperOut ? 0x80 : 0) | (s.couponOpen ? 0x02 : 0);
    st2 = s.st2;
    return 1;
}

int Daruma32::Daruma_FI_DataHoraImpressora(QString& date, QString& time)
{
    m_log.add(QStringLiteral("Daruma_FI_DataHoraImpressora"));
    if (!m_printer.load().online)
        return 0;
    const QDateTime now = m_printer.printerNow();
    date = ddmmyy(now.date());
    time = hhmmss(now.time());
    return 1;
}

int Daruma32::Daruma_FI_DataMovimento(QString& date)
{
    m_log.add(QStringLiteral("Daruma_FI_DataMovimento"));
    const auto s = m_printer.load();
    if (!s.online)
        return 0;
    date = ddmmyy(s.movementDate);
    return 1;
}

int Daruma32::Daruma_FI_SubTotal(QString& subtotal)
{
    m_log.add(QStringLiteral("Daruma_FI_SubTotal"));
    const auto s = m_printer.load();
    if (!s.online)
        return 0;
    subtotal = QString::number((s.couponOpen ? SimulatedPrinter::toPay(s) : Money()).cents()).rightJustified(14, u'0');
    return 1;
}

int Daruma32::Daruma_FI_DataHoraReducao(QString& date, QString& time)
{
    m_log.add(QStringLiteral("Daruma_FI_DataHoraReducao"));
    const auto s = m_printer.load();
    if (!s.online)
        return 0;
    date = ddmmyy(s.lastZ.date());
    time = hhmmss(s.lastZ.time());
    return 1;
}

int Daruma32::Daruma_FI_DadosUltimaReducao(QString& data)
{
    m_log.add(QStringLiteral("Daruma_FI_DadosUltimaReducao"));
    const auto s = m_printer.load();
    if (!s.online)
        return 0;
    data = makertexts::lastReductionRecord(s.lastRecordDate);
    return 1;
}

int Daruma32::Daruma_FI_AberturaDoDia(const QString& value, const QString& form)
{
    m_log.add(QStringLiteral("Daruma_FI_AberturaDoDia"), {value, form});
    const auto v = Money::parse(value);
    if (!v)
        return -2;
    return code(m_printer.openDay(*v, form));
}

int Daruma32::Daruma_FI_ReducaoZ(const QString& date, const QString& time)
{
    m_log.add(QStringLiteral("Daruma_FI_ReducaoZ"), {date, time});
    return code(m_printer.reduceZ());
}

int Daruma32::Daruma_FI_LeituraX()
{
    m_log.add(QStringLiteral("Daruma_FI_LeituraX"));
    return code(m_printer.readX());
}

int Daruma32::Daruma_FI_LeituraMemoriaFiscalData(const QString& first, const QString& last)
{
    m_log.add(QStringLiteral("Daruma_FI_LeituraMemoriaFiscalData"), {first, last});
    return code(m_printer.readMemory(QStringLiteral("DATA"), first, last));
}

int Daruma32::Daruma_FI_LeituraMemoriaFiscalReducao(const QString& first, const QString& last)
{
    m_log.add(QStringLiteral("Daruma_FI_LeituraMemoriaFiscalReducao"), {first, last});
    return code(m_printer.readMemory(QStringLiteral("REDUCAO"), first, last));
}

int Daruma32::Daruma_FI_CancelaCupom()
{
    m_log.add(QStringLiteral("Daruma_FI_CancelaCupom"));
    return code(m_printer.cancelCoupon());
}

int Daruma32::Daruma_FI_CancelaItemGenerico(const QString& item)
{
    m_log.add(QStringLiteral("Daruma_FI_CancelaItemGenerico"), {item});
    bool ok = false;
    const int n = item.toInt(&ok);
    if (!ok)
        return -2;
    return code(m_printer.cancelItem(n));
}

int Daruma32::Daruma_FI_AcionaGaveta()
{
    m_log.add(QStringLiteral("Daruma_FI_AcionaGaveta"));
    return code(m_printer.openDrawer());
}

int Daruma32::Daruma_FI_RelatorioGerencial(const QString& line)
{
    m_log.add(QStringLiteral("Daruma_FI_RelatorioGerencial"), {line});
    return code(m_printer.reportLine(line));
}

int Daruma32::Daruma_FI_FechaRelatorioGerencial()
{
    m_log.add(QStringLiteral("Daruma_FI_FechaRelatorioGerencial"));
    return code(m_printer.closeReport());
}

int Daruma32::Daruma_FI_NumeroSerie(QString& serial)
{
    m_log.add(QStringLiteral("Daruma_FI_NumeroSerie"));
    const auto s = m_printer.load();
    if (!s.online)
        return 0;
    serial = s.serial.leftJustified(20);
    return 1;
}

int Daruma32::Daruma_FI_NumeroReducoes(QString& number)
{
    m_log.add(QStringLiteral("Daruma_FI_NumeroReducoes"));
    const auto s = m_printer.load();
    if (!s.online)
        return 0;
    number = QString::number(s.reductionCounter).rightJustified(4, u'0');
    return 1;
}

int Daruma32::Daruma_FI_NumeroIntervencoes(QString& number)
{
    m_log.add(QStringLiteral("Daruma_FI_NumeroIntervencoes"));
    const auto s = m_printer.load();
    if (!s.online)
        return 0;
    number = QString::number(s.restartCounter).rightJustified(4, u'0');
    return 1;
}

int Daruma32::Daruma_FI_GrandeTotal(QString& total)
{
    m_log.add(QStringLiteral("Daruma_FI_GrandeTotal"));
    const auto s = m_printer.load();
    if (!s.online)
        return 0;
    total = makertexts::grandTotalText(s.grandTotal);
    return 1;
}

int Daruma32::Daruma_FI_RetornoAliquotas(QString& rates)
{
    m_log.add(QStringLiteral("Daruma_FI_RetornoAliquotas"));
    return makertexts::reading(m_printer, 1, 0, [&](const SimulatedPrinter::State& s) { rates = makertexts::ratesListing(s); });
}
