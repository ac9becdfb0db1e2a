#include "devices/till/RotinasECF.h"

#include "core/Prompt.h"
#include "core/Tparametro.h"
#include "devices/till/TillClock.h"

namespace {
const QString OK = QStringLiteral("OK");
bool bematech(int m) { return m == 1 || m == 7; }
} // namespace

RotinasECF::RotinasECF(FiscalContext& ctx, std::function<int()> readModel,
                       std::function<FiscalDriver*(int)> driverFor)
    : m_ctx(ctx), m_readModel(std::move(readModel)), m_driverFor(std::move(driverFor))
{
}

std::function<int()> RotinasECF::modelFromParameters(Tparametro& parametro)
{
    return [&parametro] { return parametro.GetECF(); };
}

int RotinasECF::model() const { return m_readModel() & 0x7F; }

bool RotinasECF::printerSwitchedOff() const
{
    return m_ctx.settings.controlaECF && m_ctx.form.caption.startsWith(QStringLiteral("##"));
}

FiscalDriver* RotinasECF::driver(int m)
{
    if (m < 1 || m > 7)
        return nullptr;
    FiscalDriver* d = m_driverFor ? m_driverFor(m) : nullptr;
    if (!d) {
        m_ctx.result = QStringLiteral("ERRO");
        prompts::warning(QStringLiteral("NÃO HÁ DRIVER PARA O MODELO DE ECF CONFIGURADO: %1").arg(m));
    }
    return d;
}

void RotinasECF::AbrePortaECF(const QString& port)
{
    if (FiscalDriver* d = driver(model()))
        d->OpenPort(port);
}

void RotinasECF::FechaPortaECF()
{
    if (FiscalDriver* d = driver(model()))
        d->ClosePort();
}

void RotinasECF::ReducaoZECF(QString& result)
{
    result = OK;
    const int m = model();
    if (noPrinter(m))
        return;
    if (FiscalDriver* d = driver(m)) {
        QString ignored;
        d->ReduceZ(ignored);
        if (m_ctx.result == OK) {
            m_ctx.form.lblAviso = QStringLiteral("CAIXA ENCERRADO");
            m_ctx.dayClosedOn = TillClock::now().date();
        }
    }
}

FiscalDriver* RotinasECF::printerDriver()
{
    const int m = model();
    return noPrinter(m) ? nullptr : driver(m);
}

std::optional<PrinterCounters> RotinasECF::ReadCounters()
{
    FiscalDriver* d = printerDriver();
    if (!d)
        return std::nullopt;
    PrinterCounters counters;
    QString result;
    d->ReadCounters(counters, result);
    if (result != OK)
        return std::nullopt;
    return counters;
}

std::optional<std::vector<PrinterRate>> RotinasECF::ReadRates()
{
    FiscalDriver* d = printerDriver();
    if (!d)
        return std::nullopt;
    std::vector<PrinterRate> rates;
    QString result;
    d->ReadRates(rates, result);
    if (result != OK)
        return std::nullopt;
    return rates;
}

std::optional<bool> RotinasECF::PrinterCouponOpen()
{
    FiscalDriver* d = printerSwitchedOff() ? nullptr : printerDriver();
    if (!d)
        return std::nullopt;
    bool open = false;
    QString result;
    d->ReadCouponOpen(open, result);
    if (result != OK)
        return std::nullopt;
    m_ctx.couponOpen = open;
    return open;
}

void RotinasECF::LeituraMemoriaFiscalECF()
{
    m_request = zdialogs::askFiscalMemoryReading();
    if (!m_request.confirmed)
        return;
    // the readings of models 1 to 5 and of 7 (the Bematech's second code);
    // the Elgin (6) and the models without a printer read none
    const int m = model();
    if (m < 1 || m > 7 || m == 6)
        return;
    const bool complete = m_request.readingKind == 1;
    if (complete && m == 2)
        return;
    FiscalDriver* d = driver(m);
    if (!d)
        return;
    QString r;
    const bool byDate = m_request.rangeKind == 0;
    const QString first = byDate ? m_request.firstDate : m_request.firstReduction;
    const QString last = byDate ? m_request.lastDate : m_request.lastReduction;
    if (complete)
        byDate ? d->ReadFullFiscalMemoryByDate(first, last, r) : d->ReadFullFiscalMemoryByReduction(first, last, r);
    else
        byDate ? d->ReadFiscalMemoryByDate(first, last, r) : d->ReadFiscalMemoryByReduction(first, last, r);
}

void RotinasECF::PrintPafIdentification(const QString& identification, QString& result)
{
    const int m = model();
    if (noPrinter(m) || m == 4 || m == 5) {
        result = OK;
        return;
    }
    if (FiscalDriver* d = driver(m)) {
        m_ctx.couponOpen = false;
        d->PrintPafIdentification(identification, result);
        if (m == 6)
            result = OK;
    }
}

void RotinasECF::CancelCoupon(QString& result)
{
    const int m = model();
    if (noPrinter(m)) {
        // without a printer the coupon is the sale being keyed: it ends here
        m_ctx.couponOpen = false;
        result = OK;
        return;
    }
    if (FiscalDriver* d = driver(m)) {
        d->CancelCoupon(result);
        m_ctx.couponOpen = false;
    }
}

void RotinasECF::CheckPrinterAndDay(int checkFlag, QString& result)
{
    const int m = model();
    if (noPrinter(m)) {
        result = OK;
        return;
    }
    if (FiscalDriver* d = driver(m))
        d->CheckPrinterAndDay(m == 2 ? checkFlag != 0 : true, result);
}

void RotinasECF::PrintXReading(int reportFlag, QString& result)
{
    const int m = model();
    if (noPrinter(m)) {
        result = OK;
        return;
    }
    if (FiscalDriver* d = driver(m)) {
        m_ctx.couponOpen = false;
        d->PrintXReading(bematech(m) && reportFlag != 0, result);
    }
}

void RotinasECF::OpenCoupon(const QString& customerDocument, QString& result)
{
    m_ctx.couponNumber.clear();
    const int m = model();
    if (printerSwitchedOff() || noPrinter(m)) {
        m_ctx.result = OK;
    } else if (m_ctx.dayClosedOn.isValid() && m_ctx.dayClosedOn == TillClock::now().date()) {
        // the printer takes no coupon until its date changes: the day's
        // state said, instead of the bare refusal of the opening command
        const QString day = m_ctx.dayClosedOn.toString(QStringLiteral("dd/MM/yy"));
        prompts::info(fiscal::closedDayMessage(day, day, day, m_ctx.openShiftDate ? m_ctx.openShiftDate() : QString()));
        m_ctx.result = DayClosedText();
        m_ctx.couponOpen = false;
    } else if (FiscalDriver* d = driver(m)) {
        QString r;
        d->OpenCoupon(m == 2 ? customerDocument : QString(), r);
        // a refused opening leaves no coupon of this sale on the printer
        m_ctx.couponOpen = m_ctx.result == OK;
    } else if (m < 1 || m > 7) {
        return;
    }
    result = m_ctx.result;
}

void RotinasECF::OpenDrawer(QString& result)
{
    const int m = model();
    if (printerSwitchedOff()) {
        m_ctx.result = OK;
    } else if (noPrinter(m)) {
        fiscal::drawerThroughPrinterPort(m_ctx);
    } else if (FiscalDriver* d = driver(m)) {
        QString r;
        d->OpenDrawer(r);
    } else if (m < 1 || m > 7) {
        return;
    }
    result = m_ctx.result;
}

void RotinasECF::CheckDrawer(QString& result)
{
    const int m = model();
    if (printerSwitchedOff()) {
        m_ctx.result = OK;
    } else if (m == 2) {
        FiscalDriver* d = driver(m);
        if (!d)
            return;
        QString r;
        d->ReadDrawerState(r);
    } else if (noPrinter(m) || (m >= 1 && m <= 7)) {
        fiscal::drawerThroughPrinterPort(m_ctx);
    } else {
        return;
    }
    result = m_ctx.result;
}

void RotinasECF::SellItem(const QString& code, const QString& description, const QString& rate, QString& result,
                          const QString& unit, Money itemTotal, Money unitPrice, Money quantity)
{
    const int m = model();
    if (printerSwitchedOff() || noPrinter(m)) {
        result = OK;
        return;
    }
    if (FiscalDriver* d = driver(m))
        d->SellItem(code, description, rate, unit, itemTotal, unitPrice, quantity, result);
}

void RotinasECF::DiscountLastItem(QString& result)
{
    const int m = model();
    if (printerSwitchedOff() || noPrinter(m)) {
        result = OK;
        return;
    }
    if (FiscalDriver* d = driver(m))
        d->DiscountLastItem(result);
}

void RotinasECF::StartCouponClosing(QString& result, Money discount, Money itemsGross)
{
    const int m = model();
    if (printerSwitchedOff() || noPrinter(m)) {
        result = OK;
        return;
    }
    if (FiscalDriver* d = driver(m))
        d->StartCouponClosing(discount, m == 4 ? itemsGross : Money(), result);
}

void RotinasECF::CancelItem(const QString& itemNumber, QString& result)
{
    const int m = model();
    if (printerSwitchedOff() || noPrinter(m)) {
        result = OK;
        return;
    }
    if (FiscalDriver* d = driver(m))
        d->CancelItem(itemNumber, result);
}

void RotinasECF::FinishPaymentsStep(QString& payments)
{
    const int m = model();
    if (printerSwitchedOff() || noPrinter(m)) {
        m_ctx.result = OK;
    } else if (FiscalDriver* d = driver(m)) {
        QString r;
        d->FinishPaymentsStep(r);
    } else if (m < 1 || m > 7) {
        return;
    }
    payments = m_ctx.result;
}

void RotinasECF::RegisterPayment(const QString& paymentTypeCode, QString& result, Money value)
{
    const int m = model();
    if (printerSwitchedOff() || noPrinter(m)) {
        result = OK;
        return;
    }
    if (FiscalDriver* d = driver(m))
        d->RegisterPayment(paymentTypeCode, value, result);
}

void RotinasECF::EndCouponClosing(const QString& footer, QString& result)
{
    const int m = model();
    if (printerSwitchedOff() || noPrinter(m)) {
        // without a printer the sale's coupon closes with the sale: the
        // readings, the cash in and out and the next sale find none open
        if (noPrinter(m))
            m_ctx.couponOpen = false;
        result = OK;
        return;
    }
    if (FiscalDriver* d = driver(m)) {
        d->EndCouponClosing(footer, result);
        if (result == OK)
            m_ctx.couponOpen = false;
    }
}

void RotinasECF::ProgramTruncation(QString& result)
{
    const int m = model();
    if (m != 2) {
        if (noPrinter(m) || (m >= 1 && m <= 7))
            result = OK;
        return;
    }
    if (FiscalDriver* d = driver(m))
        d->ProgramTruncation(result);
}

void RotinasECF::ProgramRounding(QString& result)
{
    const int m = model();
    if (m != 2) {
        if (noPrinter(m) || (m >= 1 && m <= 7))
            result = OK;
        return;
    }
    if (FiscalDriver* d = driver(m))
        d->ProgramRounding(result);
}

void RotinasECF::OpenCouponFromSaleScreen(const QString& customerDocument, int modoCaixa,
                                          const QString& operatorName)
{
    const QString head = QStringLiteral("ATENÇÃO !!!\r\n \n\rESTA OPERAÇÃO FUNCIONA SOMENTE EM MODO CHECKOUT.\n\r"
                                        "POR FAVOR VERIFIQUE O MODO DE FUNCIONAMENTO.\n\r");
    if (modoCaixa != 0 && modoCaixa != 1) {
        prompts::info(head + QStringLiteral("EM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO."));
        return;
    }
    if (operatorName.isEmpty()) {
        prompts::info(head + QStringLiteral("EM CASO DE DÚVIDA CONTATE O SUPERVISOR."));
        return;
    }
    prompts::responder().showWait(QString());
    if (m_ctx.result == OK) {
        QString r;
        OpenCoupon(customerDocument, r);
        if (r == OK) {
            m_ctx.couponOpen = true;
            if (onCouponOpened)
                onCouponOpened();
            m_ctx.form.lblAviso = QStringLiteral("CUPOM FISCAL ABERTO");
        }
    }
    prompts::responder().closeWait();
}
