#include "devices/till/ElginFiscal.h"

#include "core/Prompt.h"
#include "devices/FscECF.h"
#include "devices/FscECFErro.h"
#include "devices/till/TillClock.h"
#include "devices/till/ZDateDialogs.h"

namespace {
const QString OK = QStringLiteral("OK");
void errorBox(const QString& text)
{
    prompts::ask({Prompt::Icon::Error, Prompt::Buttons::Ok, true, QStringLiteral("Atenção"), text, {}});
}
} // namespace

ElginFiscal::ElginFiscal(FiscalContext& ctx, ElginDll& lib, TFscECF* component)
    : FiscalDriver(ctx), m_lib(lib), m_component(component)
{
}

QString ElginFiscal::quantityText(Money quantity) { return (quantity * 1000).format(u"0000000"); }
QString ElginFiscal::priceText(Money price) { return QString::number(price.cents()); }

void ElginFiscal::take(int code) { m_ctx.result = code == 0 ? OK : QString::number(code); }

bool ElginFiscal::integerArgument(const QString& text, int& value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    if (!ok) {
        m_ctx.result = QStringLiteral("ERRO");
        prompts::error(QStringLiteral("'%1' não é um valor inteiro válido").arg(text));
    }
    return ok;
}

void ElginFiscal::OpenPort(const QString&) { m_lib.AbrePortaSerial(); }
void ElginFiscal::ClosePort() { m_lib.FechaPortaSerial(); }

bool ElginFiscal::CheckPrinterStatus()
{
    int ack = 0, st1 = 0, st2 = 0;
    if (m_lib.VerificaEstadoImpressora(ack, st1, st2) != 1)
        return false;
    if (ack == 21) {
        errorBox(QStringLiteral("A Impressora retornou NAK !\rErro de Protocolo de Comunicação !"));
        return false;
    }
    if (st1 == 0 && st2 == 0)
        return true;
    static const char* const st1Texts[8] = {"Fim de Papel", "Pouco Papel", "Erro no Relógio", "Impressora em Erro",
                                            "Primeiro Dado do Comando não foi ESC", "Comando Inexistente",
                                            "Cupom Fiscal Aberto", "Número de Parâmetros Inválidos"};
    static const char* const st2Texts[8] = {"Tipo de Parâmetro de Comando Inválido", "Memória Fiscal Lotada",
                                            "Erro na CMOS", "Alíquota não Programada",
                                            "Capacidade de Alíquota Programáveis Lotada",
                                            "Cancelamento não permitido", "CGC/IE do Proprietário não Programados",
                                            "Comando não executado"};
    QString text;
    for (int i = 0; i < 8; ++i)
        if (st1 & (0x80 >> i))
            text += QString::fromUtf8(st1Texts[i]) + u'\r';
    for (int i = 0; i < 8; ++i)
        if (st2 & (0x80 >> i))
            text += QString::fromUtf8(st2Texts[i]) + u'\r';
    errorBox(text);
    return false;
}

QString ElginFiscal::ReadPrinterDateTime()
{
    QString date(8, u' '), time(6, u' ');
    m_lib.DataHoraImpressora(date, time);
    return date + time;
}

void ElginFiscal::CheckPrinterAndDay(bool, QString& result)
{
    m_ctx.result = OK;
    CheckPrinterStatus();
    const QString dt = ReadPrinterDateTime();
    const QDate date = QDate::fromString(dt.left(8), QStringLiteral("dd/MM/yy")).addYears(100);
    const auto time = fiscal::timeFromHhmmss(dt.mid(8, 6));
    if (date.isValid() && time) {
        const QDateTime now = TillClock::now();
        const QString shift = m_ctx.openShiftDate ? m_ctx.openShiftDate() : QString();
        if (date != now.date()) {
            prompts::info(fiscal::dateMessage(dt.left(8), shift));
            m_ctx.form.closeRequested = true;
        }
        if (fiscal::clockOff(now.time(), *time)) {
            prompts::info(fiscal::clockMessage(fiscal::colonTime(dt.mid(8, 6)),
                                               now.time().toString(QStringLiteral("HH:mm:ss"))));
            m_ctx.form.closeRequested = true;
        }
    }
    leave(result);
}

QString ElginFiscal::ReadCouponNumber()
{
    QString number(6, u' ');
    m_lib.NumeroCupom(number);
    return number.trimmed();
}

void ElginFiscal::OpenCoupon(const QString&, QString& result)
{
    take(m_lib.AbreCupom(QString()));
    if (m_ctx.result == OK) {
        m_ctx.couponNumber = ReadCouponNumber();
        fiscal::checkCouponNumber(m_ctx.couponNumber);
    }
    leave(result);
}

void ElginFiscal::SellItem(const QString& code, const QString& description, const QString& rate, const QString&,
                           Money, Money unitPrice, Money quantity, QString& result)
{
    int rateNumber = 0;
    if (!integerArgument(rate, rateNumber)) {
        leave(result);
        return;
    }
    const Money qty = quantity.rounded(3, Money::Rounding::HalfAwayFromZero);
    auto& f = m_ctx.form;
    f.edCodigo = fiscal::padCode(code);
    f.edDescri = fiscal::cutDescription(description);
    f.edAliq = rate;
    f.edQtd = quantityText(qty);
    f.edPreco = priceText(unitPrice.round2());
    f.edDesc = QStringLiteral("0000");
    take(m_lib.VendeItem(f.edCodigo, f.edDescri, f.edAliq, QStringLiteral("F"), f.edQtd, 2, f.edPreco,
                               QStringLiteral("%"), f.edDesc));
    fiscal::pauseAfterItem(m_ctx);
    leave(result);
}

void ElginFiscal::DiscountLastItem(QString& result)
{
    m_ctx.result = OK;
    leave(result);
}

void ElginFiscal::StartCouponClosing(Money discount, Money, QString& result)
{
    m_ctx.result = OK;
    if (discount.isPositive()) {
        if (!m_component) {
            m_ctx.result = QStringLiteral("ERRO");
            prompts::error(QStringLiteral("Componente do ECF não disponível para o desconto no subtotal."));
            leave(result);
            return;
        }
        try {
            m_component->SetModelo(TFscECFModelo::ecfFiscNET);
            m_component->Ativar();
            m_component->SubtotalizaCupom(-discount.round2(), QString());
            m_ctx.result = OK;
        } catch (const EFscECFErro& e) {
            m_ctx.result = QStringLiteral("ERRO");
            prompts::error(e.Message());
        }
        try {
            if (m_component->Ativo())
                m_component->Desativar();
        } catch (const EFscECFErro&) {
        }
    }
    leave(result);
}

void ElginFiscal::RegisterPayment(const QString& paymentTypeCode, Money value, QString& result)
{
    int code = 0;
    if (!integerArgument(paymentTypeCode, code)) {
        leave(result);
        return;
    }
    m_ctx.form.edCodigo = QString::number(code).rightJustified(2, u'0');
    m_ctx.form.edPreco = QString::number(value.cents());
    take(m_lib.EfetuaFormaPagamento(m_ctx.form.edCodigo, m_ctx.form.edPreco));
    leave(result);
}

void ElginFiscal::EndCouponClosing(const QString& footer, QString& result)
{
    take(m_lib.TerminaFechamentoCupom(footer));
    leave(result);
}

void ElginFiscal::CancelCoupon(QString& result)
{
    take(m_lib.CancelaCupom());
    leave(result);
}

void ElginFiscal::CancelItem(const QString& itemNumber, QString& result)
{
    take(m_lib.CancelaItemGenerico(itemNumber));
    leave(result);
}

void ElginFiscal::PrintXReading(bool, QString& result)
{
    take(m_lib.LeituraX());
    leave(result);
}

void ElginFiscal::ReduceZ(QString& result)
{
    zdialogs::askZDate();
    take(m_lib.ReducaoZ(QString(), QString()));
    leave(result);
}

// The dispatcher runs no fiscal-memory reading on this model.
void ElginFiscal::ReadFiscalMemoryByDate(const QString&, const QString&, QString& result) { FinishPaymentsStep(result); }
void ElginFiscal::ReadFiscalMemoryByReduction(const QString&, const QString&, QString& result) { FinishPaymentsStep(result); }
void ElginFiscal::ReadFullFiscalMemoryByDate(const QString&, const QString&, QString& result) { FinishPaymentsStep(result); }
void ElginFiscal::ReadFullFiscalMemoryByReduction(const QString&, const QString&, QString& result) { FinishPaymentsStep(result); }

void ElginFiscal::OpenDrawer(QString& result)
{
    take(m_lib.AcionaGaveta());
    leave(result);
}

QString ElginFiscal::ReadSerialNumber()
{
    QString serial(20, u' ');
    m_lib.NumeroSerie(serial);
    return serial.trimmed();
}

QString ElginFiscal::ReadModel()
{
    QString brand(20, u' '), model(20, u' '), type(20, u' ');
    m_lib.MarcaModeloTipoImpressoraMFD(brand, model, type);
    return model.trimmed();
}

void ElginFiscal::PrintPafIdentification(const QString& identificationFile, QString& result)
{
    const auto lines = fiscal::pafLines(identificationFile, QStringLiteral("Elgin"), ReadModel(), ReadSerialNumber(), true);
    if (!lines) {
        prompts::error(QStringLiteral("Não foi possível abrir o arquivo ") + identificationFile);
    } else {
        m_lib.AbreRelatorioGerencial();
        for (const QString& l : *lines)
            m_lib.RelatorioGerencial(l);
        m_lib.FechaRelatorioGerencial();
    }
    m_ctx.result = OK;
    leave(result);
}

// Unlike the commands, a reading that fails is a failure: the counters
// would be wrong.
void ElginFiscal::ReadCounters(PrinterCounters& counters, QString& result)
{
    CounterTexts t;
    t.serial = QString(20, u' ');
    readCounters([this](int code) { take(code); },
                 {[&] { return m_lib.NumeroReducoes(t.crz); }, [&] { return m_lib.NumeroIntervencoes(t.cro); },
                  [&] { return m_lib.ContadorCupomFiscalMFD(t.coo); }, [&] { return m_lib.GrandeTotal(t.totalCents); },
                  [&] { return m_lib.DadosUltimaReducaoMFD(t.lastReduction); },
                  [&] { return m_lib.NumeroSerie(t.serial); }},
                 t, counters, result);
}

void ElginFiscal::ReadRates(std::vector<PrinterRate>& rates, QString& result)
{
    QString listing;
    take(m_lib.RetornoAliquotas(listing));
    keepRates(listing, false, rates, result);
}

void ElginFiscal::ReadCouponOpen(bool& open, QString& result)
{
    QString state;
    take(m_lib.StatusCupomFiscal(state));
    open = m_ctx.result == OK && state == u"1";
    if (open) {
        m_ctx.couponNumber = ReadCouponNumber();
        m_ctx.result = OK;
    }
    leave(result);
}
