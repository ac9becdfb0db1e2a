/*
 * Drives a fiscal printer through the maker's library: sale steps turn their arguments into the
 * digit strings the library takes, send them and leave the outcome in the shared context, from
 * which leave() copies it to the caller. Items and payments are staged in the sale form's fields,
 * and the library is given those same fields. A subtotal discount goes another way, through a
 * component switched on for that one call. Fiscal-memory readings answer "OK" without calling the
 * printer.
 */
#include "devices/till/ElginFiscal.h"

#include "core/Prompt.h"
#include "devices/FscECF.h"
#include "devices/FscECFErro.h"

namespace {
const QString OK = QStringLiteral("OK");
} // namespace

// The component is borrowed, not owned, and may be null: only a closing with a nonzero discount
// needs it.
ElginFiscal::ElginFiscal(FiscalContext& ctx, ElginDll& lib, TFscECF* component)
    : MakerDriver(ctx, lib, 0, false), m_lib(lib), m_component(component)
{
}

// Thousandths without a separator: 1.5 is scaled to 1500 before the seven-digit format.
QString ElginFiscal::quantityText(Money quantity) { return (quantity * 1000).format(u"0000000"); }
QString ElginFiscal::priceText(Money price) { return QString::number(price.cents()); }

// On failure value is 0 and the message quotes the text as given; on success the result is left
// untouched.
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

bool ElginFiscal::CheckPrinterStatus()
{
    int ack = 0, st1 = 0, st2 = 0;
    if (m_lib.VerificaEstadoImpressora(ack, st1, st2) != 1)
        return false;
    return statusBytesFit(ack, st1, st2, [] {});
}

QString ElginFiscal::ReadPrinterDateTime()
{
    // The widths matter: dateAndClockRules cuts the joined text into 8 characters of date and 6 of
    // time.
    QString date(8, u' '), time(6, u' ');
    m_lib.DataHoraImpressora(date, time);
    return date + time;
}

void ElginFiscal::CheckPrinterAndDay(bool, QString& result)
{
    // Set before the checks, because the date and clock rules report through form.closeRequested
    // and not through the result.
    m_ctx.result = OK;
    CheckPrinterStatus();
    dateAndClockRules(ReadPrinterDateTime());
    leave(result);
}

void ElginFiscal::SellItem(const QString& code, const QString& description, const QString& rate, const QString&,
                           Money, Money unitPrice, Money quantity, QString& result)
{
    int rateNumber = 0;
    // Only a check: the printer gets the rate's original text, so "01" keeps its zero.
    if (!integerArgument(rate, rateNumber)) {
        leave(result);
        return;
    }
    // Three decimals make the later factor of 1000 come out whole: 1.2345 becomes 1.235, sent as
    // 1235.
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
    // the subtotal's discount, or with a negative discount its increase
    if (!discount.isZero()) {
        if (!m_component) {
            m_ctx.result = QStringLiteral("ERRO");
            prompts::error(QStringLiteral("Componente do ECF não disponível para o desconto no subtotal."));
            leave(result);
            return;
        }
        try {
            m_component->SetModelo(TFscECFModelo::ecfFiscNET);
            m_component->Ativar();
            // The sign flips here: a discount of 5.00 goes out as -5.00, and a discount of -2.00
            // as an increase of 2.00.
            m_component->SubtotalizaCupom(-discount.round2(), QString());
            m_ctx.result = OK;
        } catch (const EFscECFErro& e) {
            m_ctx.result = QStringLiteral("ERRO");
            prompts::error(e.Message());
        }
        // Runs after success and failure alike. It has its own try so that an error while
        // switching off neither escapes the driver nor replaces the subtotal's result.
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
    // Code 3 is sent as "03", and a value of 10.50 as "1050".
    m_ctx.form.edCodigo = QString::number(code).rightJustified(2, u'0');
    m_ctx.form.edPreco = QString::number(value.cents());
    answer(m_lib.EfetuaFormaPagamento(m_ctx.form.edCodigo, m_ctx.form.edPreco), result);
}

void ElginFiscal::CancelItem(const QString& itemNumber, QString& result)
{
    answer(m_lib.CancelaItemGenerico(itemNumber), result);
}

// The dispatcher runs no fiscal-memory reading on this model.
void ElginFiscal::ReadFiscalMemoryByDate(const QString&, const QString&, QString& result) { FinishPaymentsStep(result); }
void ElginFiscal::ReadFiscalMemoryByReduction(const QString&, const QString&, QString& result) { FinishPaymentsStep(result); }
void ElginFiscal::ReadFullFiscalMemoryByDate(const QString&, const QString&, QString& result) { FinishPaymentsStep(result); }
void ElginFiscal::ReadFullFiscalMemoryByReduction(const QString&, const QString&, QString& result) { FinishPaymentsStep(result); }

// The serial-number buffer is 20 characters.
int ElginFiscal::serialCall(QString& serial)
{
    // The string is sized before the call so that the library has room to write; ReadSerialNumber
    // trims the blanks left over.
    serial = QString(20, u' ');
    return m_lib.NumeroSerie(serial);
}

QString ElginFiscal::ReadSerialNumber()
{
    QString serial;
    serialCall(serial);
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
        // The managerial report has to be open before its lines are printed.
        m_lib.AbreRelatorioGerencial();
        printManagerialLines(*lines);
    }
    m_ctx.result = OK;
    leave(result);
}

void ElginFiscal::ReadCouponOpen(bool& open, QString& result)
{
    QString state;
    take(m_lib.StatusCupomFiscal(state));
    open = m_ctx.result == OK && state == u"1";
    if (open) {
        m_ctx.couponNumber = ReadCouponNumber();
        // The coupon is already known to be open, so whatever reading its number left in the
        // result does not change the answer.
        m_ctx.result = OK;
    }
    leave(result);
}
