#include "devices/till/DataregisFiscal.h"

#include "core/Prompt.h"
#include "devices/till/TillClock.h"
#include "devices/till/ZDateDialogs.h"

namespace {

const QString OK = QStringLiteral("OK");

QString scaledText(Money value, int64_t factor, int width)
{
    return (value * factor).format(QString(width, u'0'));
}

void errorBox(const QString& text)
{
    prompts::ask({Prompt::Icon::Error, Prompt::Buttons::Cancel, true, QString(), text, {}});
}

QString checkList()
{
    return QStringLiteral("\n\r \n\rPor Favor os confira seguintes itens:\n\r 1- Verifique se Há um ECF Ligado ao seu "
                          "Computador.\n\r 2- Verifique se o ECF está devidamente Ligado.\n\r 3- Verifique se o Cabo "
                          "Serial está Ligado Corretamente.\n\r 4- Verifique se o Cabo Serial está Ligado a Porta "
                          "Correta.\n\r 5- Verifique se o Sistema está configurado para Porta Correta.\n\rEm Caso de "
                          "Dúvida Contate o Suporte Técnico.");
}

} // namespace

DataregisFiscal::DataregisFiscal(FiscalContext& ctx, Dtif32& lib) : FiscalDriver(ctx), m_lib(lib) {}

QString DataregisFiscal::quantityText(Money quantity) { return scaledText(quantity, 1000, 6); }
QString DataregisFiscal::priceText(Money price) { return scaledText(price, 1000, 9); }
QString DataregisFiscal::rateText(const QString& rate) { return rate.size() == 1 ? u'0' + rate : rate; }

QString DataregisFiscal::discountPercentText(Money discount, Money unitPrice)
{
    if (!unitPrice.isPositive() || !discount.isPositive())
        return QStringLiteral("0000");
    return discount.div(unitPrice).mul(Money::fromUnits(10000)).format(u"0000");
}

QString DataregisFiscal::paymentCode(const QString& codtip)
{
    bool ok = false;
    const int c = codtip.trimmed().toInt(&ok);
    return ok ? QString::number(c - 1).rightJustified(2, u'0') : codtip;
}

void DataregisFiscal::take(int code)
{
    m_ctx.result = QString::number(code);
    if (code == 0)
        m_ctx.result = OK;
    else
        ReportReturnCode(m_ctx.result);
}

void DataregisFiscal::ReportReturnCode(const QString& code)
{
    const QString head = QStringLiteral("ERRO !!!\n\r");
    const QString help = QStringLiteral("\n\rEm Caso de Dúvida Contate o Suporte Técnico.");
    if (code == u"-1") {
        errorBox(head + QStringLiteral("ECF Não Recebeu Resposta ao comando enviado ou\n\rRecebeu Resposta Errada ou Mal formada") + checkList());
        m_ctx.form.lblAviso = QStringLiteral("FALHA DE RESPOSTA");
    } else if (code == u"-2") {
        errorBox(head + QStringLiteral("ECF Indica que Ocorreu um Erro ao Tentar Enviar o Comando") + checkList());
        m_ctx.form.lblAviso = QStringLiteral("FALHA DE ENVIO");
    } else if (code == u"-3") {
        errorBox(head + QStringLiteral("ECF Recebeu Resposta Negativa (NAK) ao Comando Enviado\n\rou a Porta de Comunicação está Fechada.") + checkList());
        m_ctx.form.lblAviso = QStringLiteral("FALHA DE COMUNICAÇÃO");
    } else if (code == u"-4") {
        errorBox(head + QStringLiteral("Comando não Implementado Para a versão deste ECF\n\rou Faltam Parâmetros ao comando.") + checkList());
        m_ctx.form.lblAviso = QStringLiteral("FALHA DE COMANDO");
    } else if (code == u"-5") {
        errorBox(head + QStringLiteral("Ocorreu Erro no Recebimento de Dados ou Resposta ao Comando.") + checkList());
        m_ctx.form.lblAviso = QStringLiteral("FALHA DE RECEBIMENTO");
    } else if (code == u"-6") {
        errorBox(head + QStringLiteral("ECF Está indicando a Existência de Cupom Fiscal em Aberto.\n\rO Mesmo Será Cancelado Automaticamente para Liberar o ECF.") + help);
        m_lib.IF_Imp_Finalizadora(QStringLiteral("00"), QStringLiteral("00000000100000"));
        m_lib.IF_Cancela_Cupom();
    } else if (code == u"-7") {
        errorBox(head + QStringLiteral("ECF Está indicando a Necessidade da Realização da \n\rRedução Z para Liberar o ECF Novamente para Venda.") + help);
        m_ctx.form.lblAviso = QStringLiteral("ENCERRAMENTO DE DIA");
    } else if (code == u"-8") {
        const QString kept = m_ctx.result;
        QString ignored;
        PrintXReading(false, ignored);
        m_ctx.result = kept;
    }
}

void DataregisFiscal::OpenPort(const QString& port)
{
    const int c = m_lib.IF_Abre_Porta(QStringLiteral("COM") + port);
    if (c != 0)
        ReportReturnCode(QString::number(c));
}

void DataregisFiscal::ClosePort() { m_lib.IF_Fecha_Porta(); }

void DataregisFiscal::CheckPrinterAndDay(bool, QString& result)
{
    QString status(6, u' ');
    const int c = m_lib.IF_Le_Status(status, 6);
    m_ctx.result = QString::number(c);
    switch (status.isEmpty() ? char16_t(0) : status.at(0).unicode()) {
    case u'L': m_ctx.result = QStringLiteral("0"); break;
    case u'V': m_ctx.result = QStringLiteral("-6"); break;
    case u'O': m_ctx.result = QStringLiteral("-7"); break;
    case u'A': m_ctx.result = QStringLiteral("-8"); break;
    default: break;
    }
    if (m_ctx.result == u"0")
        m_ctx.result = OK;
    else
        ReportReturnCode(m_ctx.result);

    QString params(350, u' ');
    if (m_lib.IF_Le_Param05(params, 350) == 0) {
        const QString pDate = params.mid(0, 8), pTime = params.mid(9, 5);
        const QDate date = QDate::fromString(pDate, QStringLiteral("dd/MM/yy")).addYears(100);
        const QTime time = QTime::fromString(pTime, QStringLiteral("HH:mm"));
        if (date.isValid() && time.isValid()) {
            const QDateTime now = TillClock::now();
            const QString shift = m_ctx.openShiftDate ? m_ctx.openShiftDate() : QString();
            if (date != now.date()) {
                prompts::warning(fiscal::dateMessage(pDate, shift));
                m_ctx.form.closeRequested = true;
            }
            if (fiscal::clockOff(now.time(), time)) {
                prompts::warning(fiscal::clockMessage(pTime, now.time().toString(QStringLiteral("HH:mm:ss"))));
                m_ctx.form.closeRequested = true;
            }
        }
    }
    leave(result);
}

QString DataregisFiscal::ReadCouponNumber()
{
    QString buffer(90, u' ');
    const int c = m_lib.IF_Le_ContFisc(buffer, 90);
    if (c != 0) {
        take(c);
        return m_ctx.result;
    }
    m_ctx.result = buffer.mid(7, 6);
    return m_ctx.result;
}

void DataregisFiscal::OpenCoupon(const QString&, QString& result)
{
    m_ctx.result = OK;
    result = OK;
    m_ctx.couponNumber = ReadCouponNumber();
    fiscal::checkCouponNumber(m_ctx.couponNumber);
    m_ctx.result = OK;
    result = OK;
}

void DataregisFiscal::SellItem(const QString& code, const QString& description, const QString& rate,
                               const QString& unit, Money, Money unitPrice, Money quantity, QString& result)
{
    const Money qty = quantity.rounded(3, Money::Rounding::HalfAwayFromZero);
    const Money price = unitPrice.round2();
    QString unitCode = m_ctx.unitCode ? m_ctx.unitCode(unit) : QString();
    if (unitCode.isEmpty())
        unitCode = QStringLiteral("11");
    auto& f = m_ctx.form;
    f.edCodigo = fiscal::padCode(code);
    f.edDescri = description.left(23);
    f.edPreco = priceText(price);
    f.edDesc = discountPercentText(m_ctx.itemDiscount, price);
    take(m_lib.IF_Vende_Item(f.edCodigo, rateText(rate), quantityText(qty), f.edPreco, QStringLiteral("3"), f.edDesc,
                             unitCode, QStringLiteral("A"), QStringLiteral("A"), f.edDescri, QStringLiteral(" ")));
    leave(result);
}

void DataregisFiscal::DiscountLastItem(QString& result)
{
    m_ctx.result = OK;
    leave(result);
}

void DataregisFiscal::StartCouponClosing(Money discount, Money, QString& result)
{
    m_ctx.result = OK;
    // a negative discount is the coupon's increase
    if (!discount.isZero()) {
        const Money amount = discount.isNegative() ? -discount : discount;
        const QString v16 = scaledText(amount, 100, 16), v14 = scaledText(amount, 100, 14);
        m_ctx.form.edDesc = v14;
        take(m_lib.IF_Imp_Finalizadora_Ad(QStringLiteral("01"), v16, v14,
                                          discount.isNegative() ? QStringLiteral("A") : QStringLiteral("D")));
    }
    leave(result);
}

void DataregisFiscal::RegisterPayment(const QString& paymentTypeCode, Money value, QString& result)
{
    m_ctx.form.edDescri = QString();
    m_ctx.form.edPreco = QString::number(value.cents());
    take(m_lib.IF_Imp_Finalizadora(paymentCode(paymentTypeCode), m_ctx.form.edPreco));
    leave(result);
}

void DataregisFiscal::EndCouponClosing(const QString&, QString& result)
{
    m_ctx.result = OK;
    leave(result);
}

void DataregisFiscal::CancelCoupon(QString& result)
{
    QString status(6, u' ');
    m_lib.IF_Le_Status(status, 6);
    if (status.startsWith(u'V'))
        m_lib.IF_Imp_Finalizadora(QStringLiteral("00"), QStringLiteral("00000000100000"));
    take(m_lib.IF_Cancela_Cupom());
    leave(result);
}

void DataregisFiscal::CancelItem(const QString& itemNumber, QString& result)
{
    const std::optional<SaleLine> line = m_ctx.saleLine ? m_ctx.saleLine(itemNumber) : std::nullopt;
    if (!line) {
        m_ctx.result = QStringLiteral("ERRO");
        prompts::warning(QStringLiteral("ITEM NÃO ENCONTRADO: ") + itemNumber);
        leave(result);
        return;
    }
    take(m_lib.IF_Cancela_Item(itemNumber, line->code, line->description.left(23), line->rate,
                               scaledText(line->quantity, 1000, 6), scaledText(line->price, 100, 9),
                               QStringLiteral("0000"), QStringLiteral("01")));
    leave(result);
}

void DataregisFiscal::PrintXReading(bool, QString& result)
{
    take(m_lib.IF_LeituraX());
    leave(result);
}

void DataregisFiscal::ReduceZ(QString& result)
{
    zdialogs::askZDate();
    take(m_lib.IF_Leitura_Z());
    leave(result);
}

void DataregisFiscal::ReadFiscalMemoryByDate(const QString& first, const QString& last, QString& result)
{
    QString buffer(10000, u' ');
    take(m_lib.IF_Le_MemoriaFiscal('N', first, last, buffer, 9999));
    leave(result);
}

void DataregisFiscal::ReadFiscalMemoryByReduction(const QString& first, const QString& last, QString& result)
{
    QString buffer(10000, u' ');
    take(m_lib.IF_Le_MemFisZ_Simp(QStringLiteral("N"), first, last, buffer, 9999));
    leave(result);
}

void DataregisFiscal::ReadFullFiscalMemoryByDate(const QString& first, const QString& last, QString& result)
{
    take(m_lib.IF_Le_MemoriaFiscal_Arq('D', first, last, 9999));
    leave(result);
}

void DataregisFiscal::ReadFullFiscalMemoryByReduction(const QString& first, const QString& last, QString& result)
{
    take(m_lib.IF_Le_MemoriaFiscal_Arq('R', first, last, 9999));
    leave(result);
}

void DataregisFiscal::OpenDrawer(QString& result)
{
    take(m_lib.IF_Abre_Gaveta());
    leave(result);
}

void DataregisFiscal::PrintPafIdentification(const QString&, QString& result)
{
    m_ctx.result = OK;
    leave(result);
}

void DataregisFiscal::ReadCounters(PrinterCounters& counters, QString& result)
{
    CounterTexts t;
    readCounters([this](int code) { take(code); },
                 {[&] {
                     QString buffer(490, u' ');
                     const int code = m_lib.IF_Le_ContFisc(buffer, 490);
                     if (code == 0) {
                         t.crz = buffer.mid(14, 4);
                         t.cro = buffer.mid(19, 4);
                         t.coo = buffer.mid(24, 6);
                         t.totalCents = buffer.mid(31, 18);
                         t.movementDay = buffer.mid(50, 6);
                         t.serial = buffer.mid(56, 20);
                         t.totals = buffer.mid(76, 402 + 12);
                     }
                     return code;
                 }},
                 t, counters, result);
}

void DataregisFiscal::ReadRates(std::vector<PrinterRate>& rates, QString& result)
{
    QString listing;
    take(m_lib.IF_Le_Aliquotas(listing));
    keepRates(listing, true, rates, result);
}

void DataregisFiscal::ReadCouponOpen(bool& open, QString& result)
{
    QString buffer(20, u' ');
    take(m_lib.IF_Le_Status(buffer, 20));
    open = m_ctx.result == OK && buffer.startsWith(u'V');
    if (open) {
        m_ctx.couponNumber = ReadCouponNumber();
        m_ctx.result = OK;
    }
    leave(result);
}
