#include "devices/till/BematechFiscal.h"

#include "core/Prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

} // namespace

BematechFiscal::BematechFiscal(FiscalContext& ctx, Bemafi32& lib, int model)
    // ST1 is read by the card-payment check only; the pre-sale check zeroes it
    : FiDriver(ctx, lib,
               {.statusByte1Messages = false, .resultAfterNak = true, .subtotalGuardsClock = true, .pendingZ = true},
               model == 7 ? Utility{fiscal::utilityNotice(), QStringLiteral("Y8000MF"), true}
                          : Utility{fiscal::utilityNotice(), QStringLiteral("LEITURA"), false}),
      m_lib(lib)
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
    default: showPlainReturnCode(c, false); break;
    }
}

void BematechFiscal::SellItem(const QString& code, const QString& description, const QString& rate,
                              const QString&, Money, Money unitPrice, Money quantity, QString& result)
{
    // The item's discount is shown in the box and granted once, by
    // DiscountLastItem right after; sending it here too would take it twice.
    sendItem(code, description, rate, unitPrice, quantity, &quantityType, &quantityText, false, false, result);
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

void BematechFiscal::RegisterPayment(const QString& paymentTypeCode, Money value, QString& result)
{
    QString name = m_ctx.paymentTypeName ? m_ctx.paymentTypeName(paymentTypeCode) : paymentTypeCode;
    if (name == u"DINHEIRO")
        name = QStringLiteral("Dinheiro");
    m_ctx.form.edCodigo = name;
    m_ctx.form.edDescri = QString();
    m_ctx.form.edPreco = QString::number(value.cents());
    m_ctx.form.edDesc = QStringLiteral("0");
    answer(m_lib.EfetuaFormaPagamentoDescricaoForma(m_ctx.form.edCodigo, m_ctx.form.edPreco, m_ctx.form.edDescri),
           result);
}

void BematechFiscal::PrintXReading(bool withCashSummary, QString& result)
{
    FiDriver::PrintXReading(withCashSummary, result);
    if (m_ctx.result != OK || !withCashSummary)
        return;
    prompts::info(QStringLiteral("Iniciando Gerencial"));
    const std::optional<CashSummary> summary = m_ctx.cashSummary ? m_ctx.cashSummary() : std::nullopt;
    if (summary) {
        m_lib.RelatorioGerencial(QStringLiteral("RESUMO DO CAIXA: ") + summary->operatorCode + QStringLiteral(" - ")
                                 + summary->operatorName);
        for (const auto& row : summary->rows)
            m_lib.RelatorioGerencial(row.description.leftJustified(30) + row.sum.format(u"###,###,##0.00"));
    }
    prompts::info(QStringLiteral("Finalizando Gerencial"));
    m_lib.FechaRelatorioGerencial();
    m_ctx.result = OK;
    leave(result);
}

void BematechFiscal::OpenDrawer(QString& result)
{
    FiDriver::OpenDrawer(result);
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
}

void BematechFiscal::PrintPafIdentification(const QString& identificationFile, QString& result)
{
    QString brand(20, u' '), model(20, u' '), type(20, u' '), serial(20, u' ');
    m_lib.MarcaModeloTipoImpressoraMFD(brand, model, type);
    m_lib.NumeroSerieMFD(serial);
    const auto lines = fiscal::pafLines(identificationFile, QStringLiteral("BEMATECH"), model.trimmed(),
                                        serial.trimmed(), true);
    if (lines)
        printManagerialLines(*lines);
    else
        prompts::warning(QStringLiteral("Arquivo não encontrado: ") + identificationFile);
    m_ctx.result = OK;
    leave(result);
}

std::optional<QString> BematechFiscal::TefDocumentNumber()
{
    QString number(6, u' ');
    const int code = m_lib.NumeroCupom(number);
    if (!CheckTefPrinterReturn(code))
        return std::nullopt;
    if (code != 1) {
        ReportReturnCode(QString::number(code));
        return std::nullopt;
    }
    return number.trimmed();
}

bool BematechFiscal::CheckTefPrinterReturn(int returnCode)
{
    if (returnCode != 1)
        return true;
    int ack = 0, st1 = 0, st2 = 0;
    m_lib.RetornoImpressora(ack, st1, st2);
    return statusBytesFit(ack, st1, st2, [this] { m_lib.FinalizaModoTEF(); });
}
