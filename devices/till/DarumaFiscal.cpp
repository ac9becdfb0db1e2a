#include "devices/till/DarumaFiscal.h"

#include "devices/FscECF.h"

#include "core/Prompt.h"

#include <QFile>
#include <QTextStream>

namespace {

const QString OK = QStringLiteral("OK");
const QString Help = QStringLiteral("\n\rEm Caso de Dúvida Contate o Suporte Técnico.");
const QString Checks = QStringLiteral("\n\rPor Favor os confira seguintes itens:\n\r 1 - Verifique se Há um ECF Ligado ao seu "
                                      "Computador.\n\r 2 - Verifique se o ECF está devidamente Ligado.\n\r 3 - Verifique se o "
                                      "Cabo Serial está Ligado Corretamente.\n\r 4 - Verifique se o Cabo Serial está Ligado a "
                                      "Porta Correta.");
const QString PortCheck = QStringLiteral("\n\r 5 - Verifique se o Sistema está configurado para Porta Correta.");

// The notice before the maker's memory-reading utility; model 7 runs the
// Bematech utility with the port and the range, model 3 LEITURA, any
// other none.
QString utilityNotice()
{
    return QStringLiteral(
        "Atenção !!!\n\rA Operação que está prestes a ser Executada\r\nserá Realizada por um Utilitário Externo de "
        "Propiedade\n\rdo Fabricante do ECF.\n\rDevido as divergências de Configurações entre Nosso Aplicativo\n\re "
        "este Utilitário do ECF poderão Surgir Mensagens de Erro ao \n\rEncerrar este Utilitário usado no Processo de "
        "Geração de Leitura\r\nda Memória Fiscal para Disco, ou Pode ser que o ECF deixe de responder.\r\nRecomendamos "
        "que após o encerramento deste Utilitário o Sistema\n\rSeja reiniciado para que a Porta Serial possa Ser "
        "Liberada para\n\ruso de ECF por parte de nosso Aplicativo.\n\rEm caso de Dúvida Contate o Suporte Técnico.");
}

FiDriver::Utility utilityOf(int model)
{
    if (model == 7)
        return {utilityNotice(), QStringLiteral("Y8000MF"), true};
    if (model == 3)
        return {utilityNotice(), QStringLiteral("LEITURA"), false};
    return {utilityNotice(), QString(), false};
}

} // namespace

DarumaFiscal::DarumaFiscal(FiscalContext& ctx, Daruma32& lib, int model, TFscECF* component)
    : FiDriver(ctx, lib,
               {.statusByte1Messages = true, .resultAfterNak = false, .subtotalGuardsClock = false, .pendingZ = false},
               utilityOf(model)),
      m_lib(lib), m_component(component)
{
}

QString DarumaFiscal::quantityType(Money quantity)
{
    return quantity == Money::fromUnits(quantity.units()) ? QStringLiteral("I") : QStringLiteral("F");
}

QString DarumaFiscal::quantityText(Money quantity) { return quantity.format(u"0.####"); }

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
    // the code as the library writes it, never "-08" or " -8"
    bool ok = false;
    const int c = code.toInt(&ok);
    if (ok && QString::number(c) == code)
        showPlainReturnCode(c, true);
}

void DarumaFiscal::SellItem(const QString& code, const QString& description, const QString& rate, const QString&,
                            Money, Money unitPrice, Money quantity, QString& result)
{
    sendItem(code, description, rate, unitPrice, quantity, &quantityType, &quantityText, true, true, result);
}

void DarumaFiscal::DiscountLastItem(QString& result)
{
    if (!m_ctx.itemDiscount.isPositive())
        return;
    m_ctx.result = OK;
    leave(result);
}

void DarumaFiscal::RegisterPayment(const QString& paymentTypeCode, Money value, QString& result)
{
    m_ctx.form.edCodigo = m_ctx.paymentTypeName ? m_ctx.paymentTypeName(paymentTypeCode) : paymentTypeCode;
    m_ctx.form.edDescri = QString();
    m_ctx.form.edPreco = QString::number(value.cents());
    answer(m_lib.EfetuaFormaPagamento(m_ctx.form.edCodigo, m_ctx.form.edPreco), result);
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
    const int code = m_lib.NumeroSerie(serial);
    serial = serial.trimmed();
    if (componente) {
        try {
            serial = m_component->NumSerie();
        } catch (const EFscECFErro&) {
        }
    }
    take(code);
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
