#include "devices/till/SchalterFiscal.h"

#include "core/Prompt.h"
#include "devices/till/SchalterMessages.h"
#include "devices/till/ZDateDialogs.h"

#include <QDir>
#include <QProcess>

namespace {
const QString OK = QStringLiteral("OK");
const QString Operator = QStringLiteral("OPERADOR");
} // namespace

SchalterFiscal::SchalterFiscal(FiscalContext& ctx, Dll32phi& lib) : FiscalDriver(ctx), m_lib(lib) {}

QString SchalterFiscal::paymentCode(const QString& code)
{
    bool ok = false;
    const int c = code.trimmed().toInt(&ok);
    return ok ? QString::number(c - 1).rightJustified(2, u'0') : code;
}

QString SchalterFiscal::priceText(Money price) { return QString::number(price.cents()); }

QString SchalterFiscal::wholeQuantity(Money quantity)
{
    return QString::number(quantity.units()).rightJustified(3, u'0');
}

QString SchalterFiscal::fractionQuantity(Money quantity)
{
    const Money fraction = quantity - Money::fromUnits(quantity.units());
    return (fraction * 1000).format(u"000");
}

void SchalterFiscal::take(int code)
{
    m_ctx.result = QString::number(code);
    if (code == 0)
        m_ctx.result = OK;
    else
        ReportReturnCode(m_ctx.result);
}

void SchalterFiscal::ReportReturnCode(const QString& code)
{
    bool ok = false;
    const int c = code.trimmed().toInt(&ok);
    if (!ok) {
        prompts::error(QStringLiteral("CÓDIGO DE RETORNO DO ECF INVÁLIDO: ") + code);
        return;
    }
    if (c == 0 || c == 100 || c == 124) {
        m_ctx.result = OK;
        return;
    }
    if (const SchalterMessage* m = schalterMessage(c)) {
        prompts::info(m->text);
        if (!m->label.isEmpty())
            m_ctx.form.lblAviso = m->label;
        return;
    }
    prompts::info(QStringLiteral("ERRO NO ECF.\r\nOcorreu o erro de número ") + QString::number(c)
                  + QStringLiteral("\r\nPor Favor os confira seguintes itens:\n\r 1 - Verifique se Há um ECF Ligado ao seu "
                                   "Computador.\n\r 2 - Verifique se o ECF está devidamente Ligado.\n\r 3 - Verifique "
                                   "se o Cabo Serial está Ligado Corretamente.\n\r 4 - Verifique se o Cabo Serial está "
                                   "Ligado a Porta Correta.\n\rEm Caso de Dúvida Contate o Suporte Técnico."));
    m_ctx.form.lblAviso = QStringLiteral("FALHA DE COMUNICAÇÃO");
}

void SchalterFiscal::OpenPort(const QString& port)
{
    const int c = m_lib.ecfSelecionaPorta(port.trimmed().toInt());
    if (c != 0)
        ReportReturnCode(QString::number(c));
}

void SchalterFiscal::ClosePort() {}

void SchalterFiscal::CheckPrinterAndDay(bool, QString& result)
{
    const QString status = m_lib.ecfStatusImp();
    if (!status.contains(QStringLiteral("Erro"))) {
        m_ctx.result = QString::number(status.mid(2, 3).toInt());
        if (status.mid(5, 1) == u"1")
            prompts::info(QStringLiteral("ECF está Indicando que há Pouco Papel.\n\rVerifique a Bobina do mesmo,\n\rse "
                                         "necessário você deve substituí-la.\n\rpor outra Bobina de Papel.\n\rEm Caso de "
                                         "Dúvida Contate o Suporte Técnico."));
        if (status.mid(7, 1) == u"0")
            prompts::info(QStringLiteral("ECF está Indicando que a Gaveta \n\rEncontra-se aberta. Favor Feche-a.\n\rEm "
                                         "Caso de Dúvida Contate o Suporte Técnico."));
        if (m_ctx.result == u"0")
            m_ctx.result = OK;
        else
            ReportReturnCode(m_ctx.result);
    }
    const QString kept = m_ctx.result;
    const QString dt = ReadPrinterDateTime();
    m_ctx.result = kept;
    dateAndClockRules(dt);
    leave(result);
}

QString SchalterFiscal::ReadCouponNumber()
{
    int kind = 1;
    const QString answer = m_lib.ecfStatusCupom(kind);
    if (answer.contains(QStringLiteral("Erro"))) {
        ReportReturnCode(answer.mid(6, 3));
        m_ctx.result = QStringLiteral("ERRO");
        return QString();
    }
    m_ctx.result = OK;
    return answer.mid(5, 6);
}

QString SchalterFiscal::ReadPrinterDateTime()
{
    int kind = 1;
    const QString answer = m_lib.ecfStatusCupom(kind);
    if (answer.contains(QStringLiteral("Erro"))) {
        ReportReturnCode(answer.mid(6, 3));
        m_ctx.result = QStringLiteral("ERRO");
        return QString();
    }
    m_ctx.result = OK;
    return answer.mid(17, 8) + answer.mid(11, 6);
}

void SchalterFiscal::OpenCoupon(const QString&, QString& result)
{
    take(m_lib.ecfImpCab(32));
    if (m_ctx.result == OK) {
        m_ctx.couponNumber = ReadCouponNumber();
        fiscal::checkCouponNumber(m_ctx.couponNumber);
        m_ctx.result = OK;
    }
    leave(result);
}

void SchalterFiscal::SellItem(const QString& code, const QString& description, const QString& rate,
                              const QString&, Money, Money unitPrice, Money quantity, QString& result)
{
    bool ok = false;
    const int rateIndex = rate.trimmed().toInt(&ok);
    if (!ok) {
        m_ctx.result = QStringLiteral("ERRO");
        prompts::error(QStringLiteral("'%1' não é um valor inteiro válido").arg(rate));
        leave(result);
        return;
    }
    const Money qty = quantity.rounded(3, Money::Rounding::HalfAwayFromZero);
    auto& f = m_ctx.form;
    f.edCodigo = fiscal::padCode(code);
    f.edDescri = fiscal::cutDescription(description);
    f.edPreco = priceText(unitPrice.round2());
    f.edQtd = wholeQuantity(qty) + fractionQuantity(qty);
    f.edAliq = QString::number(rateIndex);
    f.edDesc = m_ctx.itemDiscount.format(u"0.00");
    take(m_lib.ecfVenda_Item(f.edCodigo, f.edDescri, wholeQuantity(qty), fractionQuantity(qty), f.edPreco, rateIndex));
    fiscal::pauseAfterItem(m_ctx);
    leave(result);
}

void SchalterFiscal::DiscountLastItem(QString& result)
{
    if (!m_ctx.itemDiscount.isPositive())
        return;
    take(m_lib.ecfDescItem(0, QString(), (m_ctx.itemDiscount * 100).format(u"000000000")));
    leave(result);
}

void SchalterFiscal::StartCouponClosing(Money discount, Money, QString& result)
{
    m_ctx.result = OK;
    // a negative discount is the coupon's increase
    if (!discount.isZero())
        take(m_lib.ecfCancAcresDescSubTotal(discount.isNegative() ? 1 : 0, 0, QString(),
                                            QString::number((discount.isNegative() ? -discount : discount).cents())));
    leave(result);
}

void SchalterFiscal::RegisterPayment(const QString& paymentTypeCode, Money value, QString& result)
{
    m_ctx.form.edPreco = QString::number(value.cents());
    take(m_lib.ecfPagamento(0, paymentCode(paymentTypeCode), m_ctx.form.edPreco, 0));
    leave(result);
}

void SchalterFiscal::EndCouponClosing(const QString& footer, QString& result)
{
    take(m_lib.ecfFimTransVinc(footer, QStringLiteral("00")));
    leave(result);
}

void SchalterFiscal::CancelCoupon(QString& result)
{
    take(m_lib.ecfCancVenda(Operator));
    leave(result);
}

void SchalterFiscal::CancelItem(const QString& itemNumber, QString& result)
{
    take(m_lib.ecfCancItemDef(itemNumber, QString()));
    leave(result);
}

void SchalterFiscal::PrintXReading(bool, QString& result)
{
    take(m_lib.ecfLeituraX(Operator));
    leave(result);
}

void SchalterFiscal::ReduceZ(QString& result)
{
    zdialogs::askZDate();
    take(m_lib.ecfReducaoZ(Operator));
    leave(result);
}

void SchalterFiscal::reading(int kind, const QString& firstDate, const QString& lastDate, int firstZ, int lastZ,
                             const QString& file, QString& result)
{
    prompts::responder().showWait(QString());
    take(m_lib.ecfLeitMemFisc(kind, firstDate, lastDate, firstZ, lastZ, file));
    prompts::responder().closeWait();
    if (m_ctx.result == OK && !file.isEmpty()) {
        QString name = file;
        name.remove(u'\\');
        const QString path = QDir(m_ctx.settings.workFolder).filePath(name);
        const QStringList args{path};
        if (m_ctx.startProgram ? !m_ctx.startProgram(m_ctx.settings.textViewer, args)
                               : !QProcess::startDetached(m_ctx.settings.textViewer, args))
            prompts::warning(QStringLiteral("Não foi possível abrir ") + path);
    }
    leave(result);
}

void SchalterFiscal::ReadFiscalMemoryByDate(const QString& first, const QString& last, QString& result)
{
    reading(1, first, last, 0, 0, QString(), result);
}

void SchalterFiscal::ReadFiscalMemoryByReduction(const QString& first, const QString& last, QString& result)
{
    reading(2, QString(), QString(), first.toInt(), last.toInt(), QString(), result);
}

void SchalterFiscal::ReadFullFiscalMemoryByDate(const QString& first, const QString& last, QString& result)
{
    reading(3, first, last, 0, 0, QStringLiteral("\\MEMFISCALDATA.TXT"), result);
}

void SchalterFiscal::ReadFullFiscalMemoryByReduction(const QString& first, const QString& last, QString& result)
{
    reading(4, QString(), QString(), first.toInt(), last.toInt(), QStringLiteral("\\MEMFISCALRED.TXT"), result);
}

void SchalterFiscal::OpenDrawer(QString& result)
{
    take(m_lib.ecfAbreGaveta());
    leave(result);
}

void SchalterFiscal::PrintPafIdentification(const QString&, QString& result)
{
    m_ctx.result = OK;
    leave(result);
}

void SchalterFiscal::ReadCounters(PrinterCounters& counters, QString& result)
{
    CounterTexts t;
    readCounters([this](int code) { take(code); },
                 {[&] {
                     const QString answer = m_lib.ecfDadosUltimaReducao();
                     if (answer.contains(QStringLiteral("Erro"))) {
                         bool ok = false;
                         const int code = answer.mid(6, 3).toInt(&ok);
                         return ok && code != 0 ? code : 79;
                     }
                     t.crz = answer.mid(0, 4);
                     t.cro = answer.mid(4, 4);
                     t.coo = answer.mid(8, 6);
                     t.totalCents = answer.mid(14, 18);
                     t.movementDay = answer.mid(32, 6);
                     t.serial = answer.mid(38, 20);
                     t.totals = answer.mid(58, 402 + 12);
                     return 0;
                 }},
                 t, counters, result);
}

void SchalterFiscal::ReadRates(std::vector<PrinterRate>& rates, QString& result)
{
    const QString listing = m_lib.ecfLeAliquotas();
    if (listing.contains(QStringLiteral("Erro"))) {
        bool ok = false;
        const int code = listing.mid(6, 3).toInt(&ok);
        take(ok && code != 0 ? code : 79);
    } else {
        m_ctx.result = OK;
    }
    keepRates(listing, false, rates, result);
}

void SchalterFiscal::ReadCouponOpen(bool& open, QString& result)
{
    const QString status = m_lib.ecfStatusImp();
    open = false;
    if (status.contains(QStringLiteral("Erro"))) {
        bool ok = false;
        const int code = status.mid(6, 3).toInt(&ok);
        take(ok && code != 0 ? code : 79);
    } else {
        // 65: items being sold, 123: the coupon totalled or paid
        const int state = status.mid(2, 3).toInt();
        open = state == 65 || state == 123;
        if (open)
            m_ctx.couponNumber = ReadCouponNumber();
        m_ctx.result = OK;
    }
    leave(result);
}
