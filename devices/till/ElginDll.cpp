#include "devices/till/ElginDll.h"
#include "devices/till/MakerTexts.h"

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

int ElginDll::code(E e) const
{
    switch (e) {
    case E::None: return 0;
    case E::Offline: return 3;
    case E::InvalidValue: return 2;
    case E::Injected: return m_printer.injectedCode();
    default: return 1;
    }
}

int ElginDll::Elgin_AbrePortaSerial()
{
    m_log.add(QStringLiteral("Elgin_AbrePortaSerial"));
    return m_printer.load().online ? 0 : 3;
}

int ElginDll::Elgin_FechaPortaSerial()
{
    m_log.add(QStringLiteral("Elgin_FechaPortaSerial"));
    return 0;
}

int ElginDll::Elgin_AbreCupom(const QString& document)
{
    m_log.add(QStringLiteral("Elgin_AbreCupom"), {document});
    return code(m_printer.openCoupon(document));
}

int ElginDll::Elgin_NumeroCupom(QString& number)
{
    m_log.add(QStringLiteral("Elgin_NumeroCupom"));
    const auto s = m_printer.load();
    if (!s.online)
        return 3;
    number = QString::number(s.couponNumber).rightJustified(6, u'0');
    return 0;
}

int ElginDll::Elgin_VendeItem(const QString& code, const QString& description, const QString& rate,
                              const QString& quantityType, const QString& quantity, int decimals,
                              const QString& price, const QString& discountType, const QString& discount)
{
    m_log.add(QStringLiteral("Elgin_VendeItem"), {code, description, rate, quantityType, quantity,
                                                  QString::number(decimals), price, discountType, discount});
    const auto q = number(quantity), p = number(price), d = number(discount);
    if (code.size() > 13 || description.size() > 29 || quantityType != u"F" || quantity.size() != 7 || !q || !p
        || !d || discountType != u"%" || decimals != 2)
        return 2;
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

int ElginDll::Elgin_EfetuaFormaPagamento(const QString& form, const QString& value)
{
    m_log.add(QStringLiteral("Elgin_EfetuaFormaPagamento"), {form, value});
    const auto v = number(value);
    if (!v || form.size() != 2)
        return 2;
    if (m_printer.load().stage == SimulatedPrinter::Stage::Items)
        if (const E e = m_printer.startClosing(Money()); e != E::None)
            return code(e);
    return code(m_printer.pay(form, Money::fromCents(*v)));
}

int ElginDll::Elgin_TerminaFechamentoCupom(const QString& message)
{
    m_log.add(QStringLiteral("Elgin_TerminaFechamentoCupom"), {message});
    return code(m_printer.endClosing(message));
}

int ElginDll::Elgin_VerificaEstadoImpressora(int& ack, int& st1, int& st2)
{
    m_log.add(QStringLiteral("Elgin_VerificaEstadoImpressora"));
    const auto s = m_printer.load();
    if (!s.online) {
        ack = st1 = st2 = 0;
        return 0;
    }
    ack = s.ack;
    st1 = s.st1 | (s.paperOut ? 0x80 : 0);
    st2 = s.st2;
    return 1;
}

int ElginDll::Elgin_DataHoraImpressora(QString& date, QString& time)
{
    m_log.add(QStringLiteral("Elgin_DataHoraImpressora"));
    if (!m_printer.load().online)
        return 3;
    const QDateTime now = m_printer.printerNow();
    date = now.toString(QStringLiteral("dd/MM/yy"));
    time = now.toString(QStringLiteral("HHmmss"));
    return 0;
}

int ElginDll::Elgin_LeituraX()
{
    m_log.add(QStringLiteral("Elgin_LeituraX"));
    return code(m_printer.readX());
}

int ElginDll::Elgin_ReducaoZ(const QString& date, const QString& time)
{
    m_log.add(QStringLiteral("Elgin_ReducaoZ"), {date, time});
    return code(m_printer.reduceZ());
}

int ElginDll::Elgin_CancelaCupom()
{
    m_log.add(QStringLiteral("Elgin_CancelaCupom"));
    return code(m_printer.cancelCoupon());
}

int ElginDll::Elgin_CancelaItemGenerico(const QString& item)
{
    m_log.add(QStringLiteral("Elgin_CancelaItemGenerico"), {item});
    const auto n = number(item);
    if (!n)
        return 2;
    return code(m_printer.cancelItem(int(*n)));
}

int ElginDll::Elgin_AcionaGaveta()
{
    m_log.add(QStringLiteral("Elgin_AcionaGaveta"));
    return code(m_printer.openDrawer());
}

int ElginDll::Elgin_AbreRelatorioGerencial()
{
    m_log.add(QStringLiteral("Elgin_AbreRelatorioGerencial"));
    return m_printer.load().couponOpen ? 1 : 0;
}

int ElginDll::Elgin_RelatorioGerencial(const QString& line)
{
    m_log.add(QStringLiteral("Elgin_RelatorioGerencial"), {line});
    return code(m_printer.reportLine(line));
}

int ElginDll::Elgin_FechaRelatorioGerencial()
{
    m_log.add(QStringLiteral("Elgin_FechaRelatorioGerencial"));
    return code(m_printer.closeReport());
}

int ElginDll::Elgin_NumeroSerie(QString& serial)
{
    m_log.add(QStringLiteral("Elgin_NumeroSerie"));
    const auto s = m_printer.load();
    if (!s.online)
        return 3;
    serial = s.serial.leftJustified(20);
    return 0;
}

int ElginDll::Elgin_MarcaModeloTipoImpressoraMFD(QString& brand, QString& model, QString& type)
{
    m_log.add(QStringLiteral("Elgin_MarcaModeloTipoImpressoraMFD"));
    const auto s = m_printer.load();
    if (!s.online)
        return 3;
    brand = QStringLiteral("ELGIN").leftJustified(20);
    model = s.model.leftJustified(20);
    type = QStringLiteral("ECF-IF").leftJustified(20);
    return 0;
}

static constexpr int kOffline = 3, kDone = 0;

int ElginDll::Elgin_NumeroReducoes(QString& number)
{
    m_log.add(QStringLiteral("Elgin_NumeroReducoes"));
    return makertexts::reading(m_printer, kDone, kOffline, [&](const SimulatedPrinter::State& s) { number = makertexts::counterText(s.reductionCounter, 4); });
}

int ElginDll::Elgin_NumeroIntervencoes(QString& number)
{
    m_log.add(QStringLiteral("Elgin_NumeroIntervencoes"));
    return makertexts::reading(m_printer, kDone, kOffline, [&](const SimulatedPrinter::State& s) { number = makertexts::counterText(s.restartCounter, 4); });
}

int ElginDll::Elgin_ContadorCupomFiscalMFD(QString& number)
{
    m_log.add(QStringLiteral("Elgin_ContadorCupomFiscalMFD"));
    return makertexts::reading(m_printer, kDone, kOffline, [&](const SimulatedPrinter::State& s) { number = makertexts::counterText(s.couponCounter, 6); });
}

int ElginDll::Elgin_GrandeTotal(QString& total)
{
    m_log.add(QStringLiteral("Elgin_GrandeTotal"));
    return makertexts::reading(m_printer, kDone, kOffline, [&](const SimulatedPrinter::State& s) { total = makertexts::grandTotalText(s.grandTotal); });
}

int ElginDll::Elgin_DadosUltimaReducaoMFD(QString& data)
{
    m_log.add(QStringLiteral("Elgin_DadosUltimaReducaoMFD"));
    return makertexts::reading(m_printer, kDone, kOffline, [&](const SimulatedPrinter::State& s) { data = makertexts::lastReductionRecord(s.lastRecordDate); });
}

int ElginDll::Elgin_RetornoAliquotas(QString& rates)
{
    m_log.add(QStringLiteral("Elgin_RetornoAliquotas"));
    return makertexts::reading(m_printer, 0, 3, [&](const SimulatedPrinter::State& s) { rates = makertexts::ratesListing(s); });
}

int ElginDll::Elgin_StatusCupomFiscal(QString& state)
{
    m_log.add(QStringLiteral("Elgin_StatusCupomFiscal"));
    return makertexts::reading(m_printer, 0, 3,
                               [&](const SimulatedPrinter::State& s) { state = s.couponOpen ? QStringLiteral("1") : QStringLiteral("0"); });
}
