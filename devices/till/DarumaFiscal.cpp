#include "devices/till/DarumaFiscal.h"

#include "devices/FscECF.h"

#include "core/Prompt.h"
#include "devices/till/TillClock.h"
#include "devices/till/ZDateDialogs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTextStream>

namespace {

const QString OK = QStringLiteral("OK");
const QString Help = QStringLiteral("\n\rEm Caso de Dúvida Contate o Suporte Técnico.");
const QString Checks = QStringLiteral("\n\rPor Favor os confira seguintes itens:\n\r 1 - Verifique se Há um ECF Ligado ao seu "
                                      "Computador.\n\r 2 - Verifique se o ECF está devidamente Ligado.\n\r 3 - Verifique se o "
                                      "Cabo Serial está Ligado Corretamente.\n\r 4 - Verifique se o Cabo Serial está Ligado a "
                                      "Porta Correta.");
const QString PortCheck = QStringLiteral("\n\r 5 - Verifique se o Sistema está configurado para Porta Correta.");

void box(const QString& caption, Prompt::Icon icon, const QString& text)
{
    prompts::ask({icon, Prompt::Buttons::Ok, true, caption, text, {}});
}

} // namespace

DarumaFiscal::DarumaFiscal(FiscalContext& ctx, Daruma32& lib, int model, TFscECF* component)
    : FiscalDriver(ctx), m_lib(lib), m_model(model), m_component(component)
{
}

QString DarumaFiscal::quantityType(Money quantity)
{
    return quantity == Money::fromUnits(quantity.units()) ? QStringLiteral("I") : QStringLiteral("F");
}

QString DarumaFiscal::quantityText(Money quantity) { return quantity.format(u"0.####"); }

QString DarumaFiscal::rateText(const QString& rate) { return rate.size() == 1 ? rate + rate : rate; }

void DarumaFiscal::take(int code)
{
    m_ctx.result = QString::number(code);
    if (code == 1)
        m_ctx.result = OK;
    else
        ReportReturnCode(m_ctx.result);
}

void DarumaFiscal::ReportReturnCode(const QString& code)
{
    struct Entry { const char* code; QString text; const char* label; };
    const Entry labelled[] = {
        {"0", QStringLiteral("Ocorreu uma Falha de Comunicação com o ECF.") + Checks + Help, "FALHA DE COMUNICAÇÃO"},
        {"-1", QStringLiteral("Erro de Execução de Função com o ECF.\n\rPor Favor verifique o procedimento utilizado.") + Help, "FALHA DE FUNÇÃO"},
        {"-2", QStringLiteral("Erro de Passagem de Parâmetro.\n\rPor Favor verifique os parâmetros que,\n\restão sendo passados.\r\nEm Caso de Dúvida Contate o Suporte Técnico."), "FALHA DE PASSAGEM DE PARÂMETRO"},
        {"-3", QStringLiteral("Alíquota não programada no ECF.\n\rPor Favor verifique se esta Aliquota esta Correta.") + Help, "ALÍQUOTA NÃO CADASTRADA"},
        {"-4", QStringLiteral("Chave ou Valor no Registry não Localizado.\n\rPor Favor Esta Chave.") + Help, "FALHA DE FUNÇÃO"},
        {"-5", QStringLiteral("Ocorreu uma Falha de Comunicação ao Abrir\n\rporta do ECF.") + Checks + PortCheck + Help, "FALHA DE COMUNICAÇÃO"},
        {"-6", QStringLiteral("Ocorreu uma Falha de Comunicação com\n\rECF.") + Checks + PortCheck + Help, "FALHA DE COMUNICAÇÃO"},
    };
    for (const Entry& e : labelled)
        if (code == QLatin1String(e.code)) {
            prompts::info(e.text);
            m_ctx.form.lblAviso = QString::fromUtf8(e.label);
            return;
        }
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
        if (code == QString::number(p.code)) {
            if (p.code == -8)
                box(QStringLiteral("Erro"), Prompt::Icon::Error, QString::fromUtf8(p.text));
            else
                box(QStringLiteral("Atenção"), Prompt::Icon::Information, QString::fromUtf8(p.text));
            return;
        }
}

void DarumaFiscal::OpenPort(const QString&)
{
    const int c = m_lib.AbrePortaSerial();
    if (c != 1)
        ReportReturnCode(QString::number(c));
}

void DarumaFiscal::ClosePort() { m_lib.FechaPortaSerial(); }

void DarumaFiscal::CheckPrinterAndDay(bool, QString& result)
{
    int ack = 0, st1 = 0, st2 = 0;
    m_ctx.result = QString::number(m_lib.VerificaEstadoImpressora(ack, st1, st2));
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
            return;
        }
        if (ack == 0)
            ReportReturnCode(QStringLiteral("0"));
        else
            m_ctx.result.clear();
    }

    QString pDate(8, u' '), pTime(8, u' '), movement(8, u' '), subtotal(14, u' '), zDate(8, u' '), zTime(8, u' ');
    QString lastReduction(631, u' ');
    m_lib.DataHoraImpressora(pDate, pTime);
    m_lib.DataMovimento(movement);
    m_lib.SubTotal(subtotal);
    m_lib.DataHoraReducao(zDate, zTime);
    m_lib.DadosUltimaReducao(lastReduction);
    const QString recordText = lastReduction.mid(595, 6);
    const auto printerDate = fiscal::dateFromDdmmyy(pDate);
    const auto printerTime = fiscal::timeFromHhmmss(pTime);
    const auto movementDate = fiscal::dateFromDdmmyy(movement);
    const auto recordDate = fiscal::dateFromDdmmyy(recordText);
    bool subOk = false;
    const qlonglong sub = subtotal.trimmed().toLongLong(&subOk);
    if (!printerDate || !printerTime) {
        leave(result);
        return;
    }
    const QDateTime now = TillClock::now();
    const QString shift = m_ctx.openShiftDate ? m_ctx.openShiftDate() : QString();
    if (*printerDate != now.date()) {
        prompts::info(fiscal::dateMessage(fiscal::slashDate(pDate), shift));
        m_ctx.form.closeRequested = true;
    }
    if (fiscal::clockOff(now.time(), *printerTime)) {
        prompts::info(fiscal::clockMessage(fiscal::colonTime(pTime), now.time().toString(QStringLiteral("HH:mm:ss"))));
        m_ctx.form.closeRequested = true;
    }
    if (!movementDate || !recordDate || !subOk) {
        leave(result);
        return;
    }
    if (*movementDate > *printerDate && *movementDate > *recordDate && sub == 0) {
        m_ctx.form.edDescri = QStringLiteral("DINHEIRO");
        m_ctx.form.edPreco = Money().format(u"#####0.00");
        take(m_lib.AberturaDoDia(m_ctx.form.edPreco, m_ctx.form.edDescri));
    }
    const auto zDay = fiscal::dateFromDdmmyy(zDate);
    const QDate today = now.date();
    if (zDay && *zDay == today && *movementDate == today && *printerDate == today && *recordDate == today
        && sub == 0) {
        prompts::info(fiscal::closedDayMessage(fiscal::slashDate(pDate), fiscal::slashDate(recordText),
                                               fiscal::slashDate(movement), shift));
        m_ctx.form.closeRequested = true;
    }
    leave(result);
}

void DarumaFiscal::OpenCoupon(const QString&, QString& result)
{
    take(m_lib.AbreCupom(QString()));
    if (m_ctx.result == OK) {
        QString number(6, u' ');
        m_lib.NumeroCupom(number);
        m_ctx.couponNumber = number.trimmed();
        fiscal::checkCouponNumber(m_ctx.couponNumber);
    }
    leave(result);
}

void DarumaFiscal::SellItem(const QString& code, const QString& description, const QString& rate, const QString&,
                            Money, Money unitPrice, Money quantity, QString& result)
{
    const Money qty = quantity.rounded(3, Money::Rounding::HalfAwayFromZero);
    auto& f = m_ctx.form;
    f.edCodigo = fiscal::padCode(code);
    f.edQtd = quantityText(qty);
    f.edPreco = unitPrice.round2().format(u"0.00");
    f.edDescri = fiscal::cutDescription(description);
    f.edAliq = rateText(rate);
    f.edDesc = m_ctx.itemDiscount.format(u"0.00");
    take(m_lib.VendeItem(f.edCodigo, f.edDescri, f.edAliq, quantityType(qty), f.edQtd, 2, f.edPreco,
                                   QStringLiteral("$"), f.edDesc));
    fiscal::pauseAfterItem(m_ctx);
    leave(result);
}

void DarumaFiscal::DiscountLastItem(QString& result)
{
    if (!m_ctx.itemDiscount.isPositive())
        return;
    m_ctx.result = OK;
    leave(result);
}

void DarumaFiscal::StartCouponClosing(Money discount, Money, QString& result)
{
    m_ctx.form.edDescri = QStringLiteral("DINHEIRO");
    m_ctx.form.edDesc = QString::number(discount.cents());
    m_ctx.form.edPreco = QStringLiteral("0");
    take(m_lib.IniciaFechamentoCupom(QStringLiteral("D"), QStringLiteral("$"), m_ctx.form.edDesc));
    leave(result);
}

void DarumaFiscal::RegisterPayment(const QString& paymentTypeCode, Money value, QString& result)
{
    m_ctx.form.edCodigo = m_ctx.paymentTypeName ? m_ctx.paymentTypeName(paymentTypeCode) : paymentTypeCode;
    m_ctx.form.edDescri = QString();
    m_ctx.form.edPreco = QString::number(value.cents());
    take(m_lib.EfetuaFormaPagamento(m_ctx.form.edCodigo, m_ctx.form.edPreco));
    leave(result);
}

void DarumaFiscal::EndCouponClosing(const QString& footer, QString& result)
{
    take(m_lib.TerminaFechamentoCupom(footer));
    leave(result);
}

void DarumaFiscal::CancelCoupon(QString& result)
{
    take(m_lib.CancelaCupom());
    leave(result);
}

void DarumaFiscal::CancelItem(const QString& itemNumber, QString& result)
{
    take(m_lib.CancelaItemGenerico(itemNumber));
    leave(result);
}

void DarumaFiscal::PrintXReading(bool, QString& result)
{
    take(m_lib.LeituraX());
    leave(result);
}

void DarumaFiscal::ReadCounters(PrinterCounters& counters, QString& result)
{
    CounterTexts t;
    readCounters([this](int code) { take(code); },
                 {[&] { return m_lib.NumeroReducoes(t.crz); }, [&] { return m_lib.NumeroIntervencoes(t.cro); },
                  [&] { return m_lib.NumeroCupom(t.coo); }, [&] { return m_lib.GrandeTotal(t.totalCents); },
                  [&] { return m_lib.DadosUltimaReducao(t.lastReduction); },
                  [&] { return m_lib.NumeroSerie(t.serial); }},
                 t, counters, result);
}

void DarumaFiscal::ReduceZ(QString& result)
{
    zdialogs::askZDate();
    take(m_lib.ReducaoZ(QString(), QString()));
    leave(result);
}

void DarumaFiscal::ReadFiscalMemoryByDate(const QString& first, const QString& last, QString& result)
{
    take(m_lib.LeituraMemoriaFiscalData(first, last));
    leave(result);
}

void DarumaFiscal::ReadFiscalMemoryByReduction(const QString& first, const QString& last, QString& result)
{
    take(m_lib.LeituraMemoriaFiscalReducao(first, last));
    leave(result);
}

void DarumaFiscal::fullReading(const QString& first, const QString& last, QString& result)
{
    prompts::info(QStringLiteral(
        "Atenção !!!\n\rA Operação que está prestes a ser Executada\r\nserá Realizada por um Utilitário Externo de "
        "Propiedade\n\rdo Fabricante do ECF.\n\rDevido as divergências de Configurações entre Nosso Aplicativo\n\re "
        "este Utilitário do ECF poderão Surgir Mensagens de Erro ao \n\rEncerrar este Utilitário usado no Processo de "
        "Geração de Leitura\r\nda Memória Fiscal para Disco, ou Pode ser que o ECF deixe de responder.\r\nRecomendamos "
        "que após o encerramento deste Utilitário o Sistema\n\rSeja reiniciado para que a Porta Serial possa Ser "
        "Liberada para\n\ruso de ECF por parte de nosso Aplicativo.\n\rEm caso de Dúvida Contate o Suporte Técnico."));
    const QDir folder(m_ctx.settings.programFolder);
    QString program;
    QStringList args;
    if (m_model == 7) {
        program = folder.filePath(QStringLiteral("Y8000MF"));
        args = {m_ctx.settings.portaEcf, first, last};
    } else if (m_model == 3) {
        program = folder.filePath(QStringLiteral("LEITURA"));
    }
    if (!program.isEmpty()) {
        const bool started = m_ctx.startProgram ? m_ctx.startProgram(program, args) : QProcess::startDetached(program, args);
        if (!started)
            prompts::warning(QStringLiteral("Não foi possível iniciar ") + program);
    }
    prompts::info(QStringLiteral("Pressione Qualquer Tecla para Continuar..."));
    m_ctx.result = QStringLiteral(" ");
    leave(result);
}

void DarumaFiscal::ReadFullFiscalMemoryByDate(const QString& first, const QString& last, QString& result)
{
    fullReading(first, last, result);
}

void DarumaFiscal::ReadFullFiscalMemoryByReduction(const QString& first, const QString& last, QString& result)
{
    fullReading(first, last, result);
}

void DarumaFiscal::OpenDrawer(QString& result)
{
    take(m_lib.AcionaGaveta());
    leave(result);
}

QString DarumaFiscal::WriteManagerialLine(const QString& text)
{
    return QString::number(m_lib.RelatorioGerencial(text));
}

QString DarumaFiscal::CloseManagerialReport() { return QString::number(m_lib.FechaRelatorioGerencial()); }

QString DarumaFiscal::ReadSerialNumber()
{
    // The component speaks to the printer on its own port; when it cannot
    // (no printer answers there) the library's reading stands, and the
    // component's log keeps the failure.
    bool componente = false;
    if (m_component) {
        try {
            m_component->SetModelo(TFscECFModelo::ecfDaruma);
            m_component->Ativar();
            componente = true;
        } catch (const EFscECFErro&) {
        }
    }
    QString serial(20, u' ');
    m_ctx.result = QString::number(m_lib.NumeroSerie(serial));
    serial = serial.trimmed();
    if (componente) {
        try {
            serial = m_component->NumSerie();
        } catch (const EFscECFErro&) {
        }
    }
    if (m_ctx.result == u"1")
        m_ctx.result = OK;
    else
        ReportReturnCode(m_ctx.result);
    if (componente) {
        try {
            m_component->Desativar();
        } catch (const EFscECFErro&) {
        }
    }
    return serial;
}

void DarumaFiscal::PrintPafIdentification(const QString& identificationFile, QString& result)
{
    const QString serial = ReadSerialNumber();
    QFile f(identificationFile);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        prompts::error(QStringLiteral("Não foi possível abrir o arquivo ") + identificationFile);
        leave(result);
        return;
    }
    for (const char* l : {" ", " ", "------IDENTIFICACAO DO PAF-ECF-----------", " \r\n"})
        WriteManagerialLine(QString::fromLatin1(l));
    QTextStream in(&f);
    while (!in.atEnd())
        WriteManagerialLine(in.readLine() + QStringLiteral("\r\n"));
    WriteManagerialLine(QStringLiteral("-------RELACAO DOS ECF AUTORIZADOS-------"));
    WriteManagerialLine(QStringLiteral("Marca: Daruma\r\n"));
    WriteManagerialLine(QStringLiteral("N.Serie: ") + serial + QStringLiteral("\r\n"));
    CloseManagerialReport();
    leave(result);
}

void DarumaFiscal::ReadRates(std::vector<PrinterRate>& rates, QString& result)
{
    QString listing;
    take(m_lib.RetornoAliquotas(listing));
    keepRates(listing, true, rates, result);
}

void DarumaFiscal::ReadCouponOpen(bool& open, QString& result)
{
    int ack = 0, st1 = 0, st2 = 0;
    take(m_lib.VerificaEstadoImpressora(ack, st1, st2));
    open = m_ctx.result == OK && (st1 & 0x02) != 0;
    if (open) {
        QString number(6, u' ');
        m_lib.NumeroCupom(number);
        m_ctx.couponNumber = number.trimmed();
    }
    leave(result);
}
