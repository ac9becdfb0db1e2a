#include "devices/till/BematechFiscal.h"

#include "core/Prompt.h"
#include "devices/till/TillClock.h"
#include "devices/till/ZDateDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

const QString OK = QStringLiteral("OK");

QString lfcr(const QStringList& lines) { return lines.join(QStringLiteral("\n\r")); }

const QStringList& checkLines()
{
    static const QStringList l{QStringLiteral(" 1- Verifique se Há um ECF Ligado ao seu Computador."),
                               QStringLiteral(" 2- Verifique se o ECF está devidamente Ligado."),
                               QStringLiteral(" 3- Verifique se o Cabo Serial está Ligado Corretamente."),
                               QStringLiteral(" 4- Verifique se o Cabo Serial está Ligado a Porta Correta.")};
    return l;
}

QStringList portLines()
{
    QStringList l{QStringLiteral("Por Favor os confira seguintes itens:")};
    l << checkLines() << QStringLiteral(" 5- Verifique se o Sistema está configurado para Porta Correta.")
      << QStringLiteral("Em Caso de Dúvida Contate o Suporte Técnico.");
    return l;
}

void warnBox(const QString& text) { prompts::ask({Prompt::Icon::Information, Prompt::Buttons::Ok, true, QStringLiteral("Atenção"), text, {}}); }

} // namespace

BematechFiscal::BematechFiscal(FiscalContext& ctx, Bemafi32& lib, int model)
    : FiscalDriver(ctx), m_lib(lib), m_model(model)
{
}

QString BematechFiscal::quantityType(Money quantity)
{
    return quantity.rounded(0, Money::Rounding::TowardZero) == quantity ? QStringLiteral("I") : QStringLiteral("F");
}

QString BematechFiscal::quantityText(Money quantity)
{
    return quantityType(quantity) == u"I" ? quantity.format(u"0000") : quantity.format(u"000.000");
}

QString BematechFiscal::rateText(const QString& rate) { return rate.size() == 1 ? rate + rate : rate; }

void BematechFiscal::take(int code)
{
    m_ctx.result = QString::number(code);
    if (code == 1)
        m_ctx.result = OK;
    else
        ReportReturnCode(m_ctx.result);
}

void BematechFiscal::ReportReturnCode(const QString& code)
{
    bool ok = false;
    const int c = code.toInt(&ok);
    if (!ok)
        return;
    const QString help = QStringLiteral("Em Caso de Dúvida Contate o Suporte Técnico.");
    switch (c) {
    case 0: {
        QStringList l{QStringLiteral("Ocorreu uma Falha de Comunicação com o ECF."),
                      QStringLiteral("Por Favor os confira seguintes itens:")};
        l << checkLines() << help;
        prompts::info(lfcr(l));
        m_ctx.form.lblAviso = QStringLiteral("FALHA DE COMUNICAÇÃO");
        break;
    }
    case -1:
        prompts::info(lfcr({QStringLiteral("Erro de Execução de Função com o ECF."),
                            QStringLiteral("Por Favor verifique o procedimento utilizado."), help}));
        break;
    case -3:
        prompts::info(lfcr({QStringLiteral("Alíquota não programada no ECF."),
                            QStringLiteral("Por Favor verifique se esta Aliquota esta Correta."), help}));
        break;
    case -4:
        prompts::info(lfcr({QStringLiteral("Arquivo BemaFI32.INI não Localizado."),
                            QStringLiteral("Por Favor verifique este Arquivo."), help}));
        break;
    case -5:
    case -6: {
        QStringList l = c == -5 ? QStringList{QStringLiteral("Ocorreu uma Falha de Comunicação ao Abrir"),
                                              QStringLiteral("porta do ECF.")}
                                : QStringList{QStringLiteral("Ocorreu uma Falha de Comunicação com"),
                                              QStringLiteral("ECF.")};
        l << portLines();
        prompts::info(lfcr(l));
        m_ctx.form.lblAviso = QStringLiteral("FALHA DE COMUNICAÇÃO");
        break;
    }
    case -7: warnBox(QStringLiteral("Banco Não Cadastrado no Arquivo BemaFI32.ini")); break;
    case -8: warnBox(QStringLiteral("Erro ao Criar ou Gravar no Arquivo Retorno.txt ou Status.txt")); break;
    case -18: warnBox(QStringLiteral("Não foi possível abrir arquivo INTPOS.001 !")); break;
    case -19: warnBox(QStringLiteral("Parâmetro diferentes !")); break;
    case -20: warnBox(QStringLiteral("Transação cancelada pelo Operador !")); break;
    case -21: warnBox(QStringLiteral("A Transação não foi aprovada !")); break;
    case -22: warnBox(QStringLiteral("Não foi possível terminal a Impressão !")); break;
    case -23: warnBox(QStringLiteral("Não foi possível terminal a Operação !")); break;
    case -24: warnBox(QStringLiteral("Forma de pagamento não programada.")); break;
    case -25: warnBox(QStringLiteral("Totalizador não fiscal não programado.")); break;
    case -26: warnBox(QStringLiteral("Transação já Efetuada !")); break;
    case -27: warnBox(QStringLiteral("Não há Informações para serem Impressas !")); break;
    default: break;
    }
}

void BematechFiscal::OpenPort(const QString&)
{
    const int c = m_lib.AbrePortaSerial();
    if (c != 1)
        ReportReturnCode(QString::number(c));
}

void BematechFiscal::ClosePort() { m_lib.FechaPortaSerial(); }

void BematechFiscal::CheckPrinterAndDay(bool, QString& result)
{
    m_ctx.result = OK;
    int ack = 0, st1 = 0, st2 = 0;
    m_ctx.result = QString::number(m_lib.VerificaEstadoImpressora(ack, st1, st2));
    st1 = 0;
    if (ack == 6 && st2 == 0) {
        m_ctx.result = OK;
    } else {
        static const QStringList bits[8] = {
            {QStringLiteral("Comando Não Executado."), QStringLiteral("O Último Comando Fiscal enviado ao ECF"),
             QStringLiteral("Não foi executado pelo Mesmo.")},
            {QStringLiteral("CNPJ / IE Não Cadastrado.")},
            {QStringLiteral("Cancelamento Não Permitido")},
            {QStringLiteral("Capacida de Alíquotas Esgotada."), QStringLiteral("O ECF Não possui mais memória"),
             QStringLiteral("disponível para o cadastro de alíquotas.")},
            {QStringLiteral("Alíquota Não Programada."), QStringLiteral("O ECF está indicando a tentativa"),
             QStringLiteral("de registro de uma alíquota não"), QStringLiteral("programada.")},
            {QStringLiteral("Erro na CMOS."), QStringLiteral("O ECF está indicando a existência"),
             QStringLiteral("de uma Falha na sua Memória RAM."), QStringLiteral("CMOS não Volátil.")},
            {QStringLiteral("Memória Fiscal Lotada."), QStringLiteral("O ECF está indicando que sua Memória"),
             QStringLiteral("Fiscal está Lotada.")},
            {QStringLiteral("Tipo de Parâmetro Inválido."), QStringLiteral("O Tipo de Parâmetro utilizado é"),
             QStringLiteral("Inválido.")}};
        for (int bit = 7; bit >= 0; --bit)
            if (st2 & (1 << bit))
                prompts::info(lfcr(bits[bit] + QStringList{QStringLiteral("Em Caso de Dúvida Contate o Suporte Técnico.")}));
        if (ack == 21) {
            prompts::info(QStringLiteral("Atenção!!!\r\nA Impressora retornou NAK. O programa será abortado."));
            if (m_ctx.endProgram)
                m_ctx.endProgram();
            leave(result);
            return;
        }
        if (ack == 0)
            ReportReturnCode(QStringLiteral("0"));
        else
            m_ctx.result.clear();
    }

    // dates and times of the day; anything that does not convert ends the check
    QString pDate(6, u' '), pTime(6, u' '), movement(6, u' '), subtotal(14, u' '), zDate(6, u' '), zTime(6, u' ');
    QString lastReduction(631, u' ');
    m_lib.DataHoraImpressora(pDate, pTime);
    m_lib.DataMovimento(movement);
    m_lib.SubTotal(subtotal);
    m_lib.DataHoraReducao(zDate, zTime);
    m_lib.DadosUltimaReducao(lastReduction);
    const QString recordText = lastReduction.mid(595, 6);
    const auto printerDate = fiscal::dateFromDdmmyy(pDate);
    const auto printerTime = fiscal::timeFromHhmmss(pTime);
    bool subtotalOk = false;
    const qlonglong sub = subtotal.trimmed().toLongLong(&subtotalOk);
    if (!printerDate || !printerTime || !subtotalOk) {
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
    const auto movementDate = fiscal::dateFromDdmmyy(movement);
    const auto recordDate = fiscal::dateFromDdmmyy(recordText);
    if (!movementDate || !recordDate) {
        leave(result);
        return;
    }
    if (*movementDate < *printerDate && *recordDate < *movementDate) {
        prompts::info(fiscal::pendingZMessage());
        take(m_lib.ReducaoZ(QString(), QString()));
    } else if (*movementDate > *printerDate && *movementDate > *recordDate && sub == 0) {
        m_ctx.form.edDescri = QStringLiteral("DINHEIRO");
        m_ctx.form.edPreco = Money().format(u"#####0.00");
        take(m_lib.AberturaDoDia(m_ctx.form.edPreco, m_ctx.form.edDescri));
    } else {
        const auto zDay = fiscal::dateFromDdmmyy(zDate);
        const QDate today = now.date();
        if (zDay && *zDay == today && *movementDate == today && *printerDate == today && *recordDate == today
            && sub == 0) {
            prompts::info(fiscal::closedDayMessage(fiscal::slashDate(pDate), fiscal::slashDate(recordText),
                                                   fiscal::slashDate(movement), shift));
            m_ctx.form.closeRequested = true;
        }
    }
    leave(result);
}

void BematechFiscal::OpenCoupon(const QString&, QString& result)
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

void BematechFiscal::SellItem(const QString& code, const QString& description, const QString& rate,
                              const QString&, Money, Money unitPrice, Money quantity, QString& result)
{
    const Money qty = quantity.rounded(3, Money::Rounding::HalfAwayFromZero);
    auto& f = m_ctx.form;
    f.edCodigo = fiscal::padCode(code);
    f.edQtd = quantityText(qty);
    f.edPreco = unitPrice.round2().format(u"0.00");
    f.edDescri = fiscal::cutDescription(description);
    f.edAliq = rateText(rate);
    f.edDesc = m_ctx.itemDiscount.format(u"0.00");
    // The item's discount is shown in the box and granted once, by
    // DiscountLastItem right after; sending it here too would take it twice.
    take(m_lib.VendeItem(f.edCodigo, f.edDescri, f.edAliq, quantityType(qty), f.edQtd, 2, f.edPreco,
                                     QStringLiteral("$"), Money().format(u"0.00")));
    leave(result);
}

void BematechFiscal::DiscountLastItem(QString& result)
{
    if (m_ctx.itemDiscount.isPositive()) {
        const int c = m_lib.AcrescimoDescontoItemMFD(
            m_ctx.itemNumber, QStringLiteral("D"), QStringLiteral("$"),
            QString::number(m_ctx.itemDiscount.cents()).rightJustified(4, u'0'));
        take(c == -2 ? 1 : c);
    }
    leave(result);
}

void BematechFiscal::StartCouponClosing(Money discount, Money, QString& result)
{
    const QString text = QString::number(discount.cents());
    m_ctx.form.edDescri = QStringLiteral("DINHEIRO");
    m_ctx.form.edDesc = text;
    m_ctx.form.edPreco = QStringLiteral("0");
    take(m_lib.IniciaFechamentoCupom(QStringLiteral("D"), QStringLiteral("$"), m_ctx.form.edDesc));
    leave(result);
}

void BematechFiscal::RegisterPayment(const QString& paymentTypeCode, Money value, QString& result)
{
    QString name = m_ctx.paymentTypeName ? m_ctx.paymentTypeName(paymentTypeCode) : paymentTypeCode;
    if (name == u"DINHEIRO")
        name = QStringLiteral("Dinheiro");
    m_ctx.form.edCodigo = name;
    m_ctx.form.edDescri = QString();
    m_ctx.form.edPreco = QString::number(value.cents());
    m_ctx.form.edDesc = QStringLiteral("0");
    take(m_lib.EfetuaFormaPagamentoDescricaoForma(m_ctx.form.edCodigo, m_ctx.form.edPreco,
                                                              m_ctx.form.edDescri));
    leave(result);
}

void BematechFiscal::EndCouponClosing(const QString& footer, QString& result)
{
    take(m_lib.TerminaFechamentoCupom(footer));
    leave(result);
}

void BematechFiscal::CancelCoupon(QString& result)
{
    take(m_lib.CancelaCupom());
    leave(result);
}

void BematechFiscal::CancelItem(const QString& itemNumber, QString& result)
{
    take(m_lib.CancelaItemGenerico(itemNumber));
    leave(result);
}

void BematechFiscal::PrintXReading(bool withCashSummary, QString& result)
{
    take(m_lib.LeituraX());
    if (m_ctx.result == OK && withCashSummary) {
        prompts::info(QStringLiteral("Iniciando Gerencial"));
        const std::optional<CashSummary> summary = m_ctx.cashSummary ? m_ctx.cashSummary() : std::nullopt;
        if (summary) {
            m_lib.RelatorioGerencial(QStringLiteral("RESUMO DO CAIXA: ") + summary->operatorCode
                                                 + QStringLiteral(" - ") + summary->operatorName);
            for (const auto& row : summary->rows)
                m_lib.RelatorioGerencial(row.description.leftJustified(30)
                                                     + row.sum.format(u"###,###,##0.00"));
        }
        prompts::info(QStringLiteral("Finalizando Gerencial"));
        m_lib.FechaRelatorioGerencial();
        m_ctx.result = OK;
    }
    leave(result);
}

void BematechFiscal::ReduceZ(QString& result)
{
    zdialogs::askZDate();
    take(m_lib.ReducaoZ(QString(), QString()));
    leave(result);
}

void BematechFiscal::ReadCounters(PrinterCounters& counters, QString& result)
{
    CounterTexts t;
    readCounters([this](int code) { take(code); },
                 {[&] { return m_lib.NumeroReducoes(t.crz); }, [&] { return m_lib.NumeroIntervencoes(t.cro); },
                  [&] { return m_lib.ContadorCupomFiscalMFD(t.coo); }, [&] { return m_lib.GrandeTotal(t.totalCents); },
                  [&] { return m_lib.DadosUltimaReducao(t.lastReduction); },
                  [&] { return m_lib.NumeroSerieMFD(t.serial); }},
                 t, counters, result);
}

void BematechFiscal::ReadFiscalMemoryByDate(const QString& first, const QString& last, QString& result)
{
    take(m_lib.LeituraMemoriaFiscalData(first, last));
    leave(result);
}

void BematechFiscal::ReadFiscalMemoryByReduction(const QString& first, const QString& last, QString& result)
{
    take(m_lib.LeituraMemoriaFiscalReducao(first, last));
    leave(result);
}

void BematechFiscal::fullReading(const QString& first, const QString& last, QString& result)
{
    prompts::info(fiscal::utilityNotice());
    const QDir folder(m_ctx.settings.programFolder);
    QString program;
    QStringList args;
    if (m_model == 7) {
        program = folder.filePath(QStringLiteral("Y8000MF"));
        args = {m_ctx.settings.portaEcf, first, last};
    } else {
        program = folder.filePath(QStringLiteral("LEITURA"));
    }
    const bool started = m_ctx.startProgram ? m_ctx.startProgram(program, args)
                                            : QProcess::startDetached(program, args);
    if (!started)
        prompts::warning(QStringLiteral("Não foi possível iniciar ") + program);
    prompts::info(QStringLiteral("Pressione Qualquer Tecla para Continuar..."));
    m_ctx.result = QStringLiteral(" ");
    leave(result);
}

void BematechFiscal::ReadFullFiscalMemoryByDate(const QString& first, const QString& last, QString& result)
{
    fullReading(first, last, result);
}

void BematechFiscal::ReadFullFiscalMemoryByReduction(const QString& first, const QString& last, QString& result)
{
    fullReading(first, last, result);
}

void BematechFiscal::OpenDrawer(QString& result)
{
    take(m_lib.AcionaGaveta());
    const QString file = QDir(m_ctx.settings.workFolder).filePath(QStringLiteral("abre_gaveta.txt"));
    QFile f(file);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(QByteArray("\x1b\x70\x00\x0a\x64\r\n", 7));
        f.close();
        // copied to the port, never over an existing file; a device takes
        // the bytes as they are
        const QFileInfo port(m_ctx.settings.portaImpressora);
        if (!m_ctx.settings.portaImpressora.isEmpty()) {
            if (!port.exists()) {
                QFile::copy(file, port.filePath());
            } else if (!port.isFile()) {
                QFile device(port.filePath());
                if (device.open(QIODevice::WriteOnly | QIODevice::Append))
                    device.write(QByteArray("\x1b\x70\x00\x0a\x64\r\n", 7));
            }
        }
    }
    leave(result);
}

void BematechFiscal::PrintPafIdentification(const QString& identificationFile, QString& result)
{
    QString brand(20, u' '), model(20, u' '), type(20, u' '), serial(20, u' ');
    m_lib.MarcaModeloTipoImpressoraMFD(brand, model, type);
    m_lib.NumeroSerieMFD(serial);
    const auto lines = fiscal::pafLines(identificationFile, QStringLiteral("BEMATECH"), model.trimmed(),
                                        serial.trimmed(), true);
    if (lines) {
        for (const QString& l : *lines)
            m_lib.RelatorioGerencial(l);
        m_lib.FechaRelatorioGerencial();
    } else {
        prompts::warning(QStringLiteral("Arquivo não encontrado: ") + identificationFile);
    }
    m_ctx.result = OK;
    leave(result);
}

bool BematechFiscal::CheckTefPrinterReturn(int returnCode)
{
    if (returnCode != 1)
        return true;
    int ack = 0, st1 = 0, st2 = 0;
    m_lib.RetornoImpressora(ack, st1, st2);
    const auto errorBox = [](const QString& text) {
        prompts::ask({Prompt::Icon::Error, Prompt::Buttons::Ok, true, QStringLiteral("Atenção"), text, {}});
    };
    if (ack == 21) {
        m_lib.FinalizaModoTEF();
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
    m_lib.FinalizaModoTEF();
    errorBox(text);
    return false;
}

void BematechFiscal::ReadRates(std::vector<PrinterRate>& rates, QString& result)
{
    QString listing;
    take(m_lib.RetornoAliquotas(listing));
    keepRates(listing, true, rates, result);
}

void BematechFiscal::ReadCouponOpen(bool& open, QString& result)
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
