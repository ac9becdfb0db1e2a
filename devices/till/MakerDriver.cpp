#include "devices/till/MakerDriver.h"

#include "core/Prompt.h"
#include "devices/till/TillClock.h"
#include "devices/till/ZDateDialogs.h"

#include <QDir>
#include <QProcess>

namespace {

const QString OK = QStringLiteral("OK");
const QString Help = QStringLiteral("\n\rEm Caso de Dúvida Contate o Suporte Técnico.");

void errorBox(const QString& text)
{
    prompts::ask({Prompt::Icon::Error, Prompt::Buttons::Ok, true, QStringLiteral("Atenção"), text, {}});
}

} // namespace

// ---------------------------------------------------------------- MakerDriver

MakerDriver::MakerDriver(FiscalContext& ctx, MakerLibrary& lib, int success, bool twoDigitRateCodes)
    : FiscalDriver(ctx), m_maker(lib), m_success(success), m_twoDigitRateCodes(twoDigitRateCodes)
{
}

void MakerDriver::ReportReturnCode(const QString&) {}

void MakerDriver::take(int code)
{
    m_ctx.result = QString::number(code);
    if (code == m_success)
        m_ctx.result = OK;
    else
        ReportReturnCode(m_ctx.result);
}

void MakerDriver::OpenPort(const QString&)
{
    const int c = m_maker.AbrePortaSerial();
    if (c != m_success)
        ReportReturnCode(QString::number(c));
}

void MakerDriver::ClosePort() { m_maker.FechaPortaSerial(); }

QString MakerDriver::ReadCouponNumber()
{
    QString number(6, u' ');
    m_maker.NumeroCupom(number);
    return number.trimmed();
}

void MakerDriver::OpenCoupon(const QString&, QString& result)
{
    take(m_maker.AbreCupom(QString()));
    if (m_ctx.result == OK) {
        m_ctx.couponNumber = ReadCouponNumber();
        fiscal::checkCouponNumber(m_ctx.couponNumber);
    }
    leave(result);
}

void MakerDriver::EndCouponClosing(const QString& footer, QString& result)
{
    answer(m_maker.TerminaFechamentoCupom(footer), result);
}

void MakerDriver::CancelCoupon(QString& result) { answer(m_maker.CancelaCupom(), result); }

void MakerDriver::PrintXReading(bool, QString& result) { answer(m_maker.LeituraX(), result); }

void MakerDriver::ReduceZ(QString& result)
{
    zdialogs::askZDate();
    take(m_maker.ReducaoZ(QString(), QString()));
    leave(result);
}

void MakerDriver::OpenDrawer(QString& result) { answer(m_maker.AcionaGaveta(), result); }

void MakerDriver::ReadCounters(PrinterCounters& counters, QString& result)
{
    CounterTexts t;
    readCounters([this](int code) { take(code); },
                 {[&] { return m_maker.NumeroReducoes(t.crz); }, [&] { return m_maker.NumeroIntervencoes(t.cro); },
                  [&] { return couponCounterCall(t.coo); }, [&] { return m_maker.GrandeTotal(t.totalCents); },
                  [&] { return lastReductionCall(t.lastReduction); }, [&] { return serialCall(t.serial); }},
                 t, counters, result);
}

void MakerDriver::ReadRates(std::vector<PrinterRate>& rates, QString& result)
{
    QString listing;
    take(m_maker.RetornoAliquotas(listing));
    keepRates(listing, m_twoDigitRateCodes, rates, result);
}

void MakerDriver::printManagerialLines(const QStringList& lines)
{
    for (const QString& l : lines)
        m_maker.RelatorioGerencial(l);
    m_maker.FechaRelatorioGerencial();
}

bool MakerDriver::statusBytesFit(int ack, int st1, int st2, const std::function<void()>& beforeBox)
{
    if (ack == 21) {
        beforeBox();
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
    beforeBox();
    errorBox(text);
    return false;
}

// ---------------------------------------------------------------- FiDriver

FiDriver::FiDriver(FiscalContext& ctx, FiLibrary& lib, DayCheck dayCheck, Utility utility)
    : MakerDriver(ctx, lib, 1, true), m_fi(lib), m_dayCheck(dayCheck), m_utility(std::move(utility))
{
}

QString FiDriver::rateText(const QString& rate) { return rate.size() == 1 ? rate + rate : rate; }

bool FiDriver::showPlainReturnCode(int code, bool errorBoxFor8)
{
    struct Plain { int code; const char* text; };
    static const Plain plain[] = {
        {-7, "Banco Não Cadastrado no Arquivo BemaFI32.ini"},
        {-8, "Erro ao Criar ou Gravar no Arquivo Retorno.txt ou Status.txt"},
        {-18, "Não foi possível abrir arquivo INTPOS.001 !"}, {-19, "Parâmetro diferentes !"},
        {-20, "Transação cancelada pelo Operador !"}, {-21, "A Transação não foi aprovada !"},
        {-22, "Não foi possível terminal a Impressão !"}, {-23, "Não foi possível terminal a Operação !"},
        {-24, "Forma de pagamento não programada."}, {-25, "Totalizador não fiscal não programado."},
        {-26, "Transação já Efetuada !"}, {-27, "Não há Informações para serem Impressas !"},
    };
    for (const Plain& p : plain)
        if (p.code == code) {
            const bool error = code == -8 && errorBoxFor8;
            prompts::ask({error ? Prompt::Icon::Error : Prompt::Icon::Information, Prompt::Buttons::Ok, true,
                          error ? QStringLiteral("Erro") : QStringLiteral("Atenção"), QString::fromUtf8(p.text), {}});
            return true;
        }
    return false;
}

void FiDriver::CheckPrinterAndDay(bool, QString& result)
{
    int ack = 0, st1 = 0, st2 = 0;
    m_ctx.result = QString::number(m_fi.VerificaEstadoImpressora(ack, st1, st2));
    if (!m_dayCheck.statusByte1Messages)
        st1 = 0;
    if (ack == 6 && st1 == 0 && st2 == 0) {
        m_ctx.result = OK;
    } else {
        static const char* const byte1[8] = {
            "Parâmetros Inválidos.\n\rNúmero de Parâmetros Inválido passado\n\rna Função do ECF.",
            "Cupom Fiscal Aberto.\n\rO ECF está indicando a existência\n\rde Cupom Fiscal em Aberto.\n\rPor Favor Cancele o mesmo.",
            "Comando Inexistente.\n\rO Comando enviado é desconhecido pelo ECF.",
            "Commando Errado\n\rO primeiro dado da Instrução deve \n\ro comando Comando ESC.",
            "ECF com Erro.\n\rO ECF está indicando algum tipo\n\rde erro interno.",
            "ECF está Indicando Erro no Seu Relógio.\n\rVerifique o horário do mesmo.",
            "ECF está Indicando que há Pouco Papel.\n\rVerifique a Bobina do mesmo,\n\rse necessário você deve substituí-la.\n\rpor outra Bobina de Papel.",
            "ECF está Indicando Ausência de Papel.\n\rVerifique a Bobina do mesmo,\n\rse necessário você deve substituí-la.\n\rpor outra Bobina de Papel.",
        };
        static const char* const byte2[8] = {
            "Comando Não Executado.\n\rO Último Comando Fiscal enviado ao ECF\n\rNão foi executado pelo Mesmo.",
            "CNPJ / IE Não Cadastrado.",
            "Cancelamento Não Permitido",
            "Capacida de Alíquotas Esgotada.\n\rO ECF Não possui mais memória\n\rdisponível para o cadastro de alíquotas.",
            "Alíquota Não Programada.\n\rO ECF está indicando a tentativa\n\rde registro de uma alíquota não\n\rprogramada.",
            "Erro na CMOS.\n\rO ECF está indicando a existência\n\rde uma Falha na sua Memória RAM.\n\rCMOS não Volátil.",
            "Memória Fiscal Lotada.\n\rO ECF está indicando que sua Memória\n\rFiscal está Lotada.",
            "Tipo de Parâmetro Inválido.\n\rO Tipo de Parâmetro utilizado é\n\rInválido.",
        };
        for (int bit = 7; bit >= 0; --bit)
            if (st1 & (1 << bit))
                prompts::info(QString::fromUtf8(byte1[bit]) + Help);
        for (int bit = 7; bit >= 0; --bit)
            if (st2 & (1 << bit))
                prompts::info(QString::fromUtf8(byte2[bit]) + Help);
        if (ack == 21) {
            prompts::info(QStringLiteral("Atenção!!!\r\nA Impressora retornou NAK. O programa será abortado."));
            if (m_ctx.endProgram)
                m_ctx.endProgram();
            if (m_dayCheck.resultAfterNak)
                leave(result);
            return;
        }
        if (ack == 0)
            ReportReturnCode(QStringLiteral("0"));
        else
            m_ctx.result.clear();
    }

    // dates and times of the day; anything that does not convert ends the check
    QString pDate(8, u' '), pTime(8, u' '), movement(8, u' '), subtotal(14, u' '), zDate(8, u' '), zTime(8, u' ');
    QString lastReduction(631, u' ');
    m_fi.DataHoraImpressora(pDate, pTime);
    m_fi.DataMovimento(movement);
    m_fi.SubTotal(subtotal);
    m_fi.DataHoraReducao(zDate, zTime);
    lastReductionCall(lastReduction);
    const QString recordText = lastReduction.mid(595, 6);
    const auto printerDate = fiscal::dateFromDdmmyy(pDate);
    const auto printerTime = fiscal::timeFromHhmmss(pTime);
    bool subtotalOk = false;
    const qlonglong sub = subtotal.trimmed().toLongLong(&subtotalOk);
    if (!printerDate || !printerTime || (m_dayCheck.subtotalGuardsClock && !subtotalOk)) {
        leave(result);
        return;
    }
    const QDateTime now = TillClock::now();
    const QString shift = m_ctx.openShiftDate ? m_ctx.openShiftDate() : QString();
    dateAndClockRules(now, shift, *printerDate, fiscal::slashDate(pDate), *printerTime, pTime);
    const auto movementDate = fiscal::dateFromDdmmyy(movement);
    const auto recordDate = fiscal::dateFromDdmmyy(recordText);
    if (!movementDate || !recordDate || !subtotalOk) {
        leave(result);
        return;
    }
    // The three rules exclude each other: the movement is before, after or
    // on the printer's date.
    const QDate today = now.date();
    const auto zDay = fiscal::dateFromDdmmyy(zDate);
    if (m_dayCheck.pendingZ && *movementDate < *printerDate && *recordDate < *movementDate) {
        prompts::info(fiscal::pendingZMessage());
        take(m_fi.ReducaoZ(QString(), QString()));
    } else if (*movementDate > *printerDate && *movementDate > *recordDate && sub == 0) {
        m_ctx.form.edDescri = QStringLiteral("DINHEIRO");
        m_ctx.form.edPreco = Money().format(u"#####0.00");
        take(m_fi.AberturaDoDia(m_ctx.form.edPreco, m_ctx.form.edDescri));
    } else if (zDay && *zDay == today && *movementDate == today && *printerDate == today && *recordDate == today
               && sub == 0) {
        prompts::info(fiscal::closedDayMessage(fiscal::slashDate(pDate), fiscal::slashDate(recordText),
                                               fiscal::slashDate(movement), shift));
        m_ctx.form.closeRequested = true;
        m_ctx.dayClosedOn = today;
    }
    leave(result);
}

void FiDriver::ReadCounters(PrinterCounters& counters, QString& result)
{
    MakerDriver::ReadCounters(counters, result);
    if (m_ctx.result != OK)
        return;
    QString date(8, u' '), time(8, u' ');
    if (m_fi.DataHoraReducao(date, time) != 1)
        return;
    const auto day = fiscal::dateFromDdmmyy(date.trimmed());
    const auto at = fiscal::timeFromHhmmss(time.trimmed());
    if (day && at)
        counters.reducedAt = QDateTime(*day, *at);
}

void FiDriver::sendItem(const QString& code, const QString& description, const QString& rate, Money unitPrice,
                        Money quantity, QuantityText type, QuantityText text, bool discountInItem, bool pause,
                        QString& result)
{
    const Money qty = quantity.rounded(3, Money::Rounding::HalfAwayFromZero);
    stageItem(code, description, rateText(rate), unitPrice, text(qty));
    const auto& f = m_ctx.form;
    take(m_fi.VendeItem(f.edCodigo, f.edDescri, f.edAliq, type(qty), f.edQtd, 2, f.edPreco, QStringLiteral("$"),
                        discountInItem ? f.edDesc : Money().format(u"0.00")));
    if (pause)
        fiscal::pauseAfterItem(m_ctx);
    leave(result);
}

void FiDriver::StartCouponClosing(Money discount, Money, QString& result)
{
    // a negative discount is the coupon's increase
    m_ctx.form.edDescri = QStringLiteral("DINHEIRO");
    m_ctx.form.edDesc = QString::number((discount.isNegative() ? -discount : discount).cents());
    m_ctx.form.edPreco = QStringLiteral("0");
    answer(m_fi.IniciaFechamentoCupom(discount.isNegative() ? QStringLiteral("A") : QStringLiteral("D"), QStringLiteral("$"),
                                      m_ctx.form.edDesc),
           result);
}

void FiDriver::CancelItem(const QString& itemNumber, QString& result)
{
    answer(m_fi.CancelaItemGenerico(itemNumber), result);
}

void FiDriver::ReadFiscalMemoryByDate(const QString& first, const QString& last, QString& result)
{
    answer(m_fi.LeituraMemoriaFiscalData(first, last), result);
}

void FiDriver::ReadFiscalMemoryByReduction(const QString& first, const QString& last, QString& result)
{
    answer(m_fi.LeituraMemoriaFiscalReducao(first, last), result);
}

void FiDriver::fullReading(const QString& first, const QString& last, QString& result)
{
    prompts::info(m_utility.notice);
    const Utility& u = m_utility;
    if (!u.program.isEmpty()) {
        const QString program = QDir(m_ctx.settings.programFolder).filePath(u.program);
        const QStringList args = u.takesRange ? QStringList{m_ctx.settings.portaEcf, first, last} : QStringList();
        const bool started = m_ctx.startProgram ? m_ctx.startProgram(program, args)
                                                : QProcess::startDetached(program, args);
        if (!started)
            prompts::warning(QStringLiteral("Não foi possível iniciar ") + program);
    }
    prompts::info(QStringLiteral("Pressione Qualquer Tecla para Continuar..."));
    m_ctx.result = QStringLiteral(" ");
    leave(result);
}

void FiDriver::ReadFullFiscalMemoryByDate(const QString& first, const QString& last, QString& result)
{
    fullReading(first, last, result);
}

void FiDriver::ReadFullFiscalMemoryByReduction(const QString& first, const QString& last, QString& result)
{
    fullReading(first, last, result);
}

void FiDriver::ReadCouponOpen(bool& open, QString& result)
{
    int ack = 0, st1 = 0, st2 = 0;
    take(m_fi.VerificaEstadoImpressora(ack, st1, st2));
    open = m_ctx.result == OK && (st1 & 0x02) != 0;
    if (open)
        m_ctx.couponNumber = ReadCouponNumber();
    leave(result);
}
