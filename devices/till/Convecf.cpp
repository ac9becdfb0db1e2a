#include "devices/till/Convecf.h"
#include "devices/till/MakerTexts.h"

using E = SimulatedPrinter::Error;

using makertexts::cents;
using makertexts::ddmmyy;
using makertexts::hhmmss;

int Convecf::code(E e)
{
    switch (e) {
    case E::None: return 1;
    case E::Offline: return 0;
    case E::InvalidValue: return -2;
    case E::Injected: return m_printer.injectedCode();
    case E::CouponOpen: m_st3 = 7; break;
    case E::NoCoupon: m_st3 = 8; break;
    case E::WrongStage: m_st3 = 18; break;
    case E::DayClosed: m_st3 = 63; break;
    case E::PendingZ: m_st3 = 66; break;
    case E::NoItem: m_st3 = 115; break;
    case E::NoPaper: m_st3 = 11; break;
    }
    return -27;
}

#define LOG(name, ...) m_log.add(QStringLiteral(#name), __VA_ARGS__)

int Convecf::ECF_AbrePortaSerial()
{
    LOG(ECF_AbrePortaSerial, {});
    return m_printer.load().online ? 1 : 0;
}

int Convecf::ECF_FechaPortaSerial()
{
    LOG(ECF_FechaPortaSerial, {});
    return 1;
}

int Convecf::ECF_AbreCupom(const QString& document)
{
    LOG(ECF_AbreCupom, {document});
    return code(m_printer.openCoupon(document));
}

int Convecf::ECF_NumeroCupom(QString& number)
{
    LOG(ECF_NumeroCupom, {});
    const auto s = m_printer.load();
    if (!s.online)
        return 0;
    number = QString::number(s.couponNumber);
    return 1;
}

int Convecf::ECF_VendeItem(const QString& code, const QString& description, const QString& rate,
                           const QString& quantityType, const QString& quantity, int decimals, const QString& price,
                           const QString& discountType, const QString& discount)
{
    LOG(ECF_VendeItem, {code, description, rate, quantityType, quantity, QString::number(decimals), price,
                        discountType, discount});
    const auto q = Money::parse(quantity), p = Money::parse(price), d = Money::parse(discount);
    if (code.size() > 13 || description.size() > 29 || (quantityType != u"I" && quantityType != u"F") || !q || !p
        || !d || discountType != u"$" || decimals != 2)
        return -2;
    if (rate.trimmed().isEmpty())
        return -3;
    SimulatedPrinter::Item item;
    item.code = code;
    item.description = description;
    item.rate = rate.trimmed();
    item.quantity = *q;
    item.price = *p;
    item.total = q->mul(*p).round2();
    item.discount = *d;
    return this->code(m_printer.sellItem(item));
}

int Convecf::ECF_DescontoSobreItemVendido(const QString& item, const QString& type, const QString& value)
{
    LOG(ECF_DescontoSobreItemVendido, {item, type, value});
    bool ok = false;
    const int n = item.toInt(&ok);
    const auto v = cents(value);
    if (!ok || type != u"$" || !v)
        return -2;
    return code(m_printer.discountItem(n, *v));
}

int Convecf::ECF_IniciaFechamentoCupom(const QString& kind, const QString& type, const QString& value)
{
    LOG(ECF_IniciaFechamentoCupom, {kind, type, value});
    // "D" a discount, "A" an increase, in cents
    const auto v = cents(value);
    if ((kind != u"D" && kind != u"A") || type != u"$" || !v)
        return -2;
    return code(m_printer.startClosing(kind == u"A" ? -*v : *v));
}

int Convecf::ECF_EfetuaFormaPagamento(const QString& form, const QString& value)
{
    LOG(ECF_EfetuaFormaPagamento, {form, value});
    const auto v = cents(value);
    if (!v || form.trimmed().isEmpty())
        return -2;
    return code(m_printer.pay(form, *v));
}

int Convecf::ECF_TerminaFechamentoCupom(const QString& message)
{
    LOG(ECF_TerminaFechamentoCupom, {message});
    return code(m_printer.endClosing(message));
}

int Convecf::ECF_LeituraX()
{
    LOG(ECF_LeituraX, {});
    return code(m_printer.readX());
}

int Convecf::ECF_FechamentoDoDia()
{
    LOG(ECF_FechamentoDoDia, {});
    return code(m_printer.reduceZ());
}

int Convecf::ECF_LeituraMemoriaFiscalData(const QString& first, const QString& last)
{
    LOG(ECF_LeituraMemoriaFiscalData, {first, last});
    return code(m_printer.readMemory(QStringLiteral("DATA"), first, last));
}

int Convecf::ECF_LeituraMemoriaFiscalReducao(const QString& first, const QString& last)
{
    LOG(ECF_LeituraMemoriaFiscalReducao, {first, last});
    return code(m_printer.readMemory(QStringLiteral("REDUCAO"), first, last));
}

int Convecf::ECF_CancelaCupom()
{
    LOG(ECF_CancelaCupom, {});
    return code(m_printer.cancelCoupon());
}

int Convecf::ECF_CancelaItemGenerico(const QString& item)
{
    LOG(ECF_CancelaItemGenerico, {item});
    bool ok = false;
    const int n = item.toInt(&ok);
    if (!ok)
        return -2;
    return code(m_printer.cancelItem(n));
}

int Convecf::ECF_AcionaGaveta()
{
    LOG(ECF_AcionaGaveta, {});
    return code(m_printer.openDrawer());
}

int Convecf::ECF_VerificaEstadoGaveta(int& state)
{
    LOG(ECF_VerificaEstadoGaveta, {});
    const auto s = m_printer.load();
    if (!s.online)
        return 0;
    state = s.drawerOpen ? 1 : 0;
    return 1;
}

int Convecf::ECF_ProgramaTruncamento()
{
    LOG(ECF_ProgramaTruncamento, {});
    return code(m_printer.readMemory(QStringLiteral("PROGRAMACAO"), QStringLiteral("TRUNCAMENTO"), QString()));
}

int Convecf::ECF_ProgramaArredondamento()
{
    LOG(ECF_ProgramaArredondamento, {});
    return code(m_printer.readMemory(QStringLiteral("PROGRAMACAO"), QStringLiteral("ARREDONDAMENTO"), QString()));
}

int Convecf::ECF_NumeroSerieMFD(QString& serial)
{
    LOG(ECF_NumeroSerieMFD, {});
    const auto s = m_printer.load();
    if (!s.online)
        return 0;
    serial = s.serial.leftJustified(20);
    return 1;
}

int Convecf::ECF_VerificaModeloEcf()
{
    LOG(ECF_VerificaModeloEcf, {});
    return 6;   // ST2500
}

int Convecf::ECF_AbreRelatorioGerencial()
{
    LOG(ECF_AbreRelatorioGerencial, {});
    return m_printer.load().couponOpen ? code(E::CouponOpen) : 1;
}

int Convecf::ECF_EnviarTextoCNF(const QString& text)
{
    LOG(ECF_EnviarTextoCNF, {text});
    return code(m_printer.reportLine(text));
}

int Convecf::ECF_FechaRelatorioGerencial()
{
    LOG(ECF_FechaRelatorioGerencial, {});
    return code(m_printer.closeReport());
}

int Convecf::ECF_DataMovimento(QString& date)
{
    LOG(ECF_DataMovimento, {});
    const auto s = m_printer.load();
    if (!s.online)
        return 0;
    date = ddmmyy(s.movementDate);
    return 1;
}

int Convecf::ECF_DataHoraImpressora(QString& date, QString& time)
{
    LOG(ECF_DataHoraImpressora, {});
    if (!m_printer.load().online)
        return 0;
    const QDateTime now = m_printer.printerNow();
    date = now.toString(QStringLiteral("ddMMyy"));
    time = now.toString(QStringLiteral("HHmmss"));
    return 1;
}

int Convecf::ECF_StatusCupomFiscal(QString& state)
{
    LOG(ECF_StatusCupomFiscal, {});
    const auto s = m_printer.load();
    if (!s.online)
        return 0;
    state = s.couponOpen ? QStringLiteral("1") : QStringLiteral("0");
    return 1;
}

int Convecf::ECF_StatusRelatorioGerencial(QString& state)
{
    LOG(ECF_StatusRelatorioGerencial, {});
    const auto s = m_printer.load();
    if (!s.online)
        return 0;
    state = s.reportOpen ? QStringLiteral("1") : QStringLiteral("0");
    return 1;
}

int Convecf::ECF_StatusComprovanteNaoFiscalVinculado(QString& state)
{
    LOG(ECF_StatusComprovanteNaoFiscalVinculado, {});
    state = QStringLiteral("0");
    return m_printer.load().online ? 1 : 0;
}

int Convecf::ECF_StatusComprovanteNaoFiscalNaoVinculado(QString& state)
{
    LOG(ECF_StatusComprovanteNaoFiscalNaoVinculado, {});
    state = QStringLiteral("0");
    return m_printer.load().online ? 1 : 0;
}

int Convecf::ECF_VerificaZPendente(QString& state)
{
    LOG(ECF_VerificaZPendente, {});
    const auto s = m_printer.load();
    if (!s.online)
        return 0;
    const QDate today = m_printer.printerNow().date();
    state = s.movementDate.isValid() && s.movementDate < today ? QStringLiteral("1") : QStringLiteral("0");
    return 1;
}

int Convecf::ECF_RetornoImpressoraMFD(int& ack, int& st1, int& st2, int& st3)
{
    LOG(ECF_RetornoImpressoraMFD, {});
    const auto s = m_printer.load();
    if (!s.online) {
        ack = st1 = st2 = st3 = 0;
        return 0;
    }
    ack = s.ack;
    st1 = s.st1 | (s.paperOut ? 0x80 : 0);
    st2 = s.st2;
    st3 = m_st3;
    m_st3 = 0;
    return 1;
}

static constexpr int kOffline = 0, kDone = 1;

int Convecf::ECF_NumeroReducoes(QString& number)
{
    LOG(ECF_NumeroReducoes, {});
    return makertexts::reading(m_printer, kDone, kOffline, [&](const SimulatedPrinter::State& s) { number = makertexts::counterText(s.reductionCounter, 4); });
}

int Convecf::ECF_NumeroIntervencoes(QString& number)
{
    LOG(ECF_NumeroIntervencoes, {});
    return makertexts::reading(m_printer, kDone, kOffline, [&](const SimulatedPrinter::State& s) { number = makertexts::counterText(s.restartCounter, 4); });
}

int Convecf::ECF_ContadorCupomFiscalMFD(QString& number)
{
    LOG(ECF_ContadorCupomFiscalMFD, {});
    return makertexts::reading(m_printer, kDone, kOffline, [&](const SimulatedPrinter::State& s) { number = makertexts::counterText(s.couponCounter, 6); });
}

int Convecf::ECF_GrandeTotal(QString& total)
{
    LOG(ECF_GrandeTotal, {});
    return makertexts::reading(m_printer, kDone, kOffline, [&](const SimulatedPrinter::State& s) { total = makertexts::grandTotalText(s.grandTotal); });
}

int Convecf::ECF_DadosUltimaReducaoMFD(QString& data)
{
    LOG(ECF_DadosUltimaReducaoMFD, {});
    return makertexts::reading(m_printer, kDone, kOffline, [&](const SimulatedPrinter::State& s) { data = makertexts::lastReductionRecord(s); });
}

int Convecf::ECF_RetornoAliquotas(QString& rates)
{
    LOG(ECF_RetornoAliquotas, {});
    return makertexts::reading(m_printer, 1, 0, [&](const SimulatedPrinter::State& s) { rates = makertexts::ratesListing(s); });
}
