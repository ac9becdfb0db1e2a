/*
 * Takes a till sale from the cashier's confirmation to a finished document, and holds the checks
 * and the pre-sale loading that come before it. Confirm validates and calls FinalizaVenda, which
 * claims the terminal, registers the order, ends the printer's coupon, issues the electronic
 * document and resets the screen. Steps that must not run twice are ticked off in m_pending, so a
 * sale left pending continues from there at the next Confirm. ResumeRegisteredSale rebuilds that
 * record after an interruption, and ProcessaModoAutomatico loads a pre-sale with its payments and
 * calls Confirm without waiting for the cashier.
 */
#include "pos/SaleFinalisation.h"

#include "backoffice/sales/NoteItems.h"

#include "backoffice/sales/FiscalCouponRequest.h"
#include "backoffice/sales/documents/RollDocuments.h"
#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/general/CurrentSale.h"
#include "backoffice/registers/TfrmIDClienteRules.h"
#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/sales/SaleSupport.h"
#include "backoffice/sales/TdtmFiscal.h"
#include "backoffice/sales/TdtmVenda.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/access/AuditLog.h"
#include "devices/till/RotinasECF.h"
#include "pos/SaleScreenRules.h"
#include "pos/TillCart.h"
#include "pos/TillCore.h"
#include "pos/TillParameters.h"
#include "pos/TillSale.h"
#include "pos/TillSettings.h"

#include <QDateTime>
#include <QEventLoop>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTimer>

#include <limits>

namespace {

const QString kOk = QStringLiteral("OK");

QString dayText(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString field(const QSqlRecord& r, const char* name)
{
    // A column the row does not have gives an empty text, the same as a null one.
    return r.value(QString::fromLatin1(name)).toString().trimmed();
}

bool flag(const QSqlRecord& r, const char* name)
{
    const QVariant v = r.value(QString::fromLatin1(name));
    // The same mark may arrive as a bool or as a number, so both are handled; null counts as
    // false.
    return v.typeId() == QMetaType::Bool ? v.toBool() : v.toInt() != 0;
}

} // namespace

SaleFinalisation::SaleFinalisation(TNucleo& nucleo, TdtmVenda& venda, RotinasECF& fiscal, SaleScreenRules& screen,
                                   const QString& terminal, const QString& session)
    : m_nucleo(nucleo), m_venda(venda), m_fiscal(fiscal), m_screen(screen), m_sale(screen.sale()), m_terminal(terminal),
      m_session(session)
{
}

QString SaleFinalisation::SalespersonMissingText()
{
    return QStringLiteral("Você precisa definir Vendedor para esta Venda!!!");
}

QString SaleFinalisation::PaymentMissingText()
{
    return QStringLiteral("Pressione F7 para Definir a Forma de Pagamento!!!");
}

QString SaleFinalisation::OtherSessionText()
{
    return QStringLiteral("FINALIZANDO PEDIDO EM OUTRA SESSÃO...");
}

QString SaleFinalisation::PendingText(const QString& printerAnswer)
{
    return QStringLiteral("ATENÇÃO!!!\r\n\r\nA VENDA FOI REGISTRADA, MAS O ECF NÃO CONCLUIU O CUPOM FISCAL.\r\nRESPOSTA DO ECF: ")
        + printerAnswer
        + QStringLiteral("\r\n\r\nVERIFIQUE O ECF E PRESSIONE <EFETIVAR> NOVAMENTE PARA CONCLUIR O CUPOM,\r\n"
                         "OU CANCELE O CUPOM FISCAL.\r\n\r\nEM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO.");
}

QString SaleFinalisation::NfceRefusedText(const QString& number)
{
    return QStringLiteral("ATENÇÃO!!!\r\n\r\nA VENDA ") + number
        + QStringLiteral(" FOI REGISTRADA, MAS A SUA NFC-e NÃO FOI AUTORIZADA.\r\n\r\n"
                         "SIM: ENVIAR A NFC-e NOVAMENTE\r\nNÃO: EMITIR A NFC-e EM CONTINGÊNCIA (OFF-LINE)\r\n"
                         "CANCELAR: DEIXAR A VENDA PENDENTE NA TELA (<EFETIVAR> TENTA NOVAMENTE)");
}

QString SaleFinalisation::AutomaticSuspendedText()
{
    return FiscalCouponRequest::PrinterProblemText();
}

QDate SaleFinalisation::today() const
{
    // The workstation's clock, whereas the rating, the cash balance and the pending NFC-e window
    // use GetServerDate. Busca_Prevenda compares this day with the shift's movement date before it
    // loads anything.
    return QDate::currentDate();
}

void SaleFinalisation::status(const QString& text)
{
    m_screen.setStatus(text);
}

// ---------------------------------------------------------------- the confirmation

bool SaleFinalisation::ValidarVenda()
{
    // Only a sale with an open coupon is checked here. With another status the answer is true, and
    // it is left to paymentStepStarted and finalising in Confirm to stop the call.
    if (m_screen.status() != SaleScreenRules::OpenCouponText())
        return true;
    // The name is tested again after the chooser, because the dialog may report success and still
    // leave no salesperson. Without a chooser installed the sale cannot go on while the parameter
    // asks for one.
    if (m_sale.salespersonName.isEmpty() && TillParameters(m_nucleo).GetECFInformarVendedornaVenda()) {
        Tmsn::ShowNoticeDialog(SalespersonMissingText(), 12);
        if (!chooseSalesperson || !chooseSalesperson() || m_sale.salespersonName.isEmpty())
            return false;
    }
    // An exchange may have nothing to pay, so a zero amount stops only the other sales.
    if (m_sale.amountPaid.isZero() && !m_sale.exchangeSale) {
        Tmsn::ShowNoticeDialog(PaymentMissingText(), 12);
        return false;
    }
    return true;
}

SaleFinalisation::Result SaleFinalisation::Confirm()
{
    // a till whose every sale is delivered
    if (TillSettings::instance().deliveryPlaceRequired && !m_sale.deliveryPlaceSet) {
        // The mark is set together with the status, so confirming a pending sale again does not
        // overwrite a delivery status chosen in the meantime.
        m_sale.deliveryPlaceSet = true;
        m_sale.deliveryStatus = 1;
    }
    // finalising turns away a second Confirm that arrives while the first one is inside an event
    // loop, such as the wait for the terminal's claim. paymentStepStarted must have been set
    // before, by the payment step or by the code that loads a paid sale.
    if (!ValidarVenda() || !m_sale.paymentStepStarted || m_sale.finalising)
        return Result::NotStarted;
    m_sale.finalising = true;
    // A new sale starts from zero because FinalizaVenda writes the change only when more than the
    // total was paid. A pending sale keeps the change of its first attempt.
    if (!m_pending)
        m_sale.saleChange = Money();
    status(QStringLiteral("REGISTRANDO VENDA..."));
    const QString store = m_nucleo.parametro().GetIdEstoqueAcabado();
    QString document = m_nucleo.CustomerDocument();
    // Punctuation is removed before the number goes to the issuers: "000.000.000-00" is passed on
    // as "00000000000".
    document.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    // Kept in a local because FinalizaVenda resets the screen's sale before it returns, while
    // afterDocumented still needs the status the sale had.
    const int documentStatus = m_sale.documentStatus;
    // Read before FinalizaVenda, which empties m_pending when it succeeds. A sale registered on
    // the 9th and finished on the 10th keeps the 9th, the day its rows are looked up by.
    const QDate day = m_pending ? m_pending->day : today();
    // the coupon-open argument: a fiscal coupon was opened on the printer for
    // this sale. With the whole coupon printed at the end, a retrieved
    // pre-sale (pre-sale and automatic modes) opened none: the sale screen's
    // coupon is open, the printer's is not
    bool printerCoupon = m_sale.couponOpen;
    const int model = m_fiscal.model();
    // For a retrieved pre-sale the sale's flag is true and the printer's false, so the argument
    // becomes false: step 10 leaves the closing out and step 13 prints the whole coupon.
    if (m_screen.cart().SaleSettings().issueAtEnd && m_sale.fiscalPrinterInUse && model >= 1 && model <= 7)
        printerCoupon = printerCoupon && m_fiscal.context().couponOpen;
    const Result r = FinalizaVenda(m_sale.saleNumber, store, document, printerCoupon);
    // m_registeredNumber is used because the registration may return another number than the one
    // asked for, and m_sale.saleNumber has been cleared by now.
    if (r == Result::Done)
        afterDocumented(store, m_registeredNumber, documentStatus, day);
    m_sale.finalising = false;
    return r;
}

// Runs only after Done, from Confirm and from ResumeRegisteredSale. Store, number, status and day
// come as arguments because the sale they describe is no longer on the screen.
void SaleFinalisation::afterDocumented(const QString& store, const QString& number, int status, const QDate& day)
{
    // the document's open mark goes once the sale is documented; a pending
    // or failed sale keeps it
    m_venda.ReleaseDocument(store, number, day.startOfDay(), 1);
    audit::write(QStringLiteral("CAIXA"), m_nucleo.GetUserName(),
                 QStringLiteral("Sinalizando Doc. Fechado após finalização do mesmo:") + number + QStringLiteral(";Dt:") + dayText(day)
                     + QStringLiteral(";Lj:") + store + QStringLiteral(";Status:") + QString::number(status));
    if (TillParameters(m_nucleo).GetGeralAvaliacaoVendedor() && rateSalesperson)
        rateSalesperson(store, number, 1, m_nucleo.GetServerDate());
    if (printTefReceipts)
        printTefReceipts();
    // the customer signs for the sale's instalments
    if (m_nucleo.parametro().GetGeralIncluirEspacoAssinatura())
        RollDocuments(m_nucleo).PrintSaleSignature40(store, number, status, day.startOfDay());
}

// ---------------------------------------------------------------- a registered cart at the start

QString SaleFinalisation::ResumedSaleText(const QString& number)
{
    return QStringLiteral("ATENÇÃO!\r\nA VENDA ") + number
        + QStringLiteral(" JÁ ESTAVA REGISTRADA QUANDO O CAIXA FOI INTERROMPIDO.\r\n\r\n"
                         "O CAIXA CONCLUI AGORA ESTE DOCUMENTO (CUPOM, NFC-e, GAVETA E NÚMERO DO CUPOM) SEM REGISTRÁ-LO NOVAMENTE.");
}

QString SaleFinalisation::ResumedSaleMissingText(const QString& number)
{
    return QStringLiteral("ATENÇÃO!\r\nOS ITENS DESTE CAIXA PERTENCEM À VENDA ") + number
        + QStringLiteral(", QUE NÃO EXISTE MAIS.\r\n\r\nOS ITENS SÃO DESCARTADOS E NADA É REGISTRADO NOVAMENTE.");
}

// False means that the cart belongs to no registered document and the till can start as usual.
// True means the cart has been dealt with here, also when the document was gone or its coupon was
// left pending.
bool SaleFinalisation::ResumeRegisteredSale()
{
    const std::optional<TillCart::RegisteredDocument> doc = m_screen.cart().RegisteredCart();
    if (!doc)
        return false;
    const QString store = m_nucleo.parametro().GetIdEstoqueAcabado();
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    // The two dates span the document's day, start included and end excluded, so a header stored
    // with a time of day is still found.
    const QVariantList key{doc->number, store, doc->status, doc->date.startOfDay(), doc->date.addDays(1).startOfDay()};
    const QString where = QStringLiteral(" WHERE Numnfi = ? AND Codloj = ? AND Status = ? AND Dtanfi >= ? AND Dtanfi < ?");
    const auto head = db::fetchOne(c, QStringLiteral("SELECT COALESCE(TROCA, 0), Codcli, Descon, Acrescimo FROM Notven") + where, key);
    if (!head) {
        // removed since (in the back office): the lines are no sale any more
        prompts::warning(ResumedSaleMissingText(doc->number));
        m_screen.LimpaOrcamento();
        return true;
    }
    const auto paid = db::fetchOne(c,
                                   QStringLiteral("SELECT SUM(Vlrpag), SUM(Troco) FROM Notven3 WHERE Numnfi = ? AND Codloj = ? AND Dtanfi >= ? "
                                                  "AND Dtanfi < ?"),
                                   {doc->number, store, doc->date.startOfDay(), doc->date.addDays(1).startOfDay()});
    // the sale's values as the document holds them: the lines' sums, the
    // coupon's discount and surcharge the header's less the lines'
    m_sale.saleNumber = doc->number;
    m_sale.documentStatus = doc->status;
    m_sale.customerCode = head->value(1).toString();
    // The sums of the lines must be ready before the two subtractions below. If the header holds a
    // discount of 15.00 and the lines add up to 5.00, the coupon's own discount is 10.00.
    m_screen.cart().Calcula_TotalItens();
    m_sale.couponDiscount = Money::fromDb(head->value(2)) - m_sale.itemDiscountsTotal;
    m_sale.couponSurcharge = Money::fromDb(head->value(3)) - m_sale.itemSurchargesTotal;
    // Vlrpag still contains the change. A sale of 87.00 paid with 100.00 comes back as amountPaid
    // 100.00 and saleChange 13.00, from which FinalizaVenda works out the same change again.
    m_sale.amountPaid = paid ? Money::fromDb(paid->value(0)) : Money();
    m_sale.saleChange = paid ? Money::fromDb(paid->value(1)) : Money();
    m_sale.exchangeSale = head->value(0).toInt() != 0;
    m_sale.paymentStepStarted = true;
    // A filled Progress makes FinalizaVenda skip the registration, the reading of the exchange
    // mark and the drawer. What those steps would have supplied is therefore set here: number,
    // exchange, change and day.
    Progress progress;
    progress.number = doc->number;
    progress.exchange = m_sale.exchangeSale;
    progress.change = m_sale.saleChange;
    progress.day = doc->date;
    // a printer of items that holds no coupon any more closed it before the stop
    const int model = m_fiscal.model();
    // Models 8 and 10 issue an NFC-e or a CF-e in later steps, so their printer is not asked about
    // an open coupon.
    const bool itemPrinter = m_sale.fiscalPrinterInUse && model != 8 && model != 10;
    const bool issueAtEnd = m_screen.cart().SaleSettings().issueAtEnd;
    // An empty answer from PrinterCouponOpen counts as no open coupon.
    const bool printerCoupon = itemPrinter && m_fiscal.PrinterCouponOpen().value_or(false);
    if (itemPrinter && !printerCoupon && !issueAtEnd) {
        // With the stages ticked off, step 10 still loads the payments but sends nothing to the
        // printer again.
        progress.closingStarted = progress.paymentsFinished = progress.couponClosed = true;
        // The count is also the index where the payment loop starts; the largest int lies beyond
        // the end of the list, so no payment is registered a second time.
        progress.paymentsRegistered = std::numeric_limits<int>::max();
    }
    // the coupon as the sale's items left it: open item by item unless the
    // whole coupon is issued at the end
    const bool couponOpen = itemPrinter ? printerCoupon : m_sale.fiscalPrinterInUse && !issueAtEnd;
    // The printer's flag and the sale's flag can differ: for model 8 without issueAtEnd the first
    // is false while the second is true.
    m_fiscal.context().couponOpen = printerCoupon;
    m_sale.couponOpen = couponOpen;
    // Must be set before FinalizaVenda is called, or the order would be registered a second time.
    m_pending = progress;
    status(SaleScreenRules::OpenCouponText());
    prompts::info(ResumedSaleText(doc->number));
    // FinalizaVenda opens the drawer only along with a registration, which is skipped for this
    // sale, so it is opened here.
    if (TillParameters(m_nucleo).GetAbriGaveta()) {
        status(QStringLiteral("ACIONANDO GAVETA DE TROCO..."));
        QString drawer;
        m_fiscal.OpenDrawer(drawer);
    }
    // Confirm takes the document from the session; here it is looked up again by the customer code
    // of the stored header. A sale without a customer passes an empty one.
    QString document = m_sale.customerCode.isEmpty() ? QString() : tillcore::GetCustomerDocument(m_nucleo, m_sale.customerCode);
    document.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    m_sale.finalising = true;
    if (FinalizaVenda(doc->number, store, document, couponOpen) == Result::Done)
        afterDocumented(store, doc->number, doc->status, doc->date);
    m_sale.finalising = false;
    return true;
}

// ---------------------------------------------------------------- the claim

bool SaleFinalisation::claim()
{
    const QDateTime now = QDateTime::currentDateTime();
    // The last argument is the cut-off for an abandoned claim, staleClaimSeconds before now.
    return m_venda.ClaimTerminalFinalising(m_terminal, m_session, now, now.addSecs(-staleClaimSeconds));
}

// Takes back both marks, the cart's and the terminal's. Each return of FinalizaVenda after the
// claim comes through here first; a new early return must do the same, or other finalisations keep
// waiting for the terminal.
void SaleFinalisation::release()
{
    m_venda.SetCartFinalising(m_terminal, m_session, false);
    m_venda.ReleaseTerminalFinalising(m_terminal, m_session);
}

// Ends an attempt without losing it: m_pending stays filled with the stages already done, which is
// what lets the next Confirm continue. The open-coupon status is put back so that ValidarVenda
// checks the sale again. Callers return its result directly.
SaleFinalisation::Result SaleFinalisation::keepPending(const QString& answer)
{
    // the sale stays on the screen, registered, for the cashier to finish
    // the coupon or cancel it
    release();
    m_sale.finalising = false;
    status(SaleScreenRules::OpenCouponText());
    prompts::warning(PendingText(answer));
    return Result::Pending;
}

// ---------------------------------------------------------------- the finalisation

SaleFinalisation::Result SaleFinalisation::FinalizaVenda(const QString& number, const QString& store,
                                                         const QString& customerDocument, bool couponOpen)
{
    // Done empties m_pending and clears the sale. Pending leaves both in place for another
    // Confirm. Failed comes from a registration that threw, where nothing is kept as pending, or
    // from a CF-e that was not issued, where the pending record is dropped.
    TillParameters till(m_nucleo);
    FiscalContext& ctx = m_fiscal.context();
    // a pending (or resumed) sale's steps are its document's day's
    const QDate day = m_pending ? m_pending->day : today();
    const Money total = m_sale.documentTotal();
    const int model = m_fiscal.model();

    // 1. the change, on the last temporary payment
    Money change;
    if (m_sale.amountPaid > total) {
        // Paid 100.00 on a total of 87.50 gives a change of 12.50. It is put on the session's last
        // payment before RegisterSaleOrder runs, because the registration writes the session's
        // payments into the document. An exact payment leaves the lines alone.
        change = m_sale.amountPaid - total;
        m_sale.saleChange = change;
        m_venda.OpenSessionPayments(m_terminal, m_session);
        m_venda.SetLastPaymentChange(change);
        // a retry of a pending sale has shown it already
        if (!m_pending)
            noteitems::TfrmTroco::instance().ShowSaleChange(m_sale.amountPaid, change);
    }
    // 2.-4. one finalisation per terminal at a time
    status(QStringLiteral("VERIFICANDO FINALIZAÇÃO DE VENDAS..."));
    // There is no limit of tries: each failed claim shows the notice and waits a second. The
    // default wait runs an event loop, so the window keeps responding; an installed pause replaces
    // it.
    while (!claim()) {
        status(OtherSessionText());
        prompts::info(OtherSessionText());
        if (pause)
            pause(1000);
        else {
            QEventLoop wait;
            QTimer::singleShot(1000, &wait, &QEventLoop::quit);
            wait.exec();
        }
    }
    status(QStringLiteral("REGISTRANDO PEDIDO..."));
    m_venda.SetCartFinalising(m_terminal, m_session, true);

    // 5.-6. the order with its payments, once: a pending sale was
    // registered already
    if (!m_pending) {
        // 5. the payments tendered replace what the document held before
        if (m_sale.amountPaid.isPositive())
            status(QStringLiteral("EXCLUINDO PAGAMENTOS ANTERIORES..."));
        // Built as a local and moved to m_pending only after the registration succeeded. An
        // exception on the way leaves m_pending empty, so the next Confirm registers the order
        // from the start.
        Progress progress;
        progress.change = change;
        progress.day = day;
        // All three conditions are needed: mode 1, a till that may add items to a pre-sale, and a
        // coupon that was not opened by command.
        const bool replace = m_screen.cart().SaleSettings().mode == 1 && till.GetECFPermiteIncluirItemnaPrevenda()
            && !m_sale.couponOpenedByCommand;
        try {
            QString registered = number;
            // registered goes in as the number asked for and may come back changed. From here on
            // the steps that look up the stored order use progress.number.
            m_screen.cart().RegisterSaleOrder(registered, replace);
            progress.number = registered;
        } catch (const std::exception& e) {
            // The claim is given back before the error box opens, so that another session does not
            // wait while the cashier reads it.
            release();
            m_sale.finalising = false;
            status(SaleScreenRules::OpenCouponText());
            prompts::error(TillCart::RegistrationErrorText(db::failureText(e)));
            return Result::Failed;
        }
        // 7. the exchange mark of what was registered
        progress.exchange = db::scalar(m_nucleo.conexao().GetAdoConnection(),
                                       QStringLiteral("SELECT COALESCE(TROCA, 0) FROM Notven WHERE Numnfi = ? AND Codloj = ? AND "
                                                      "Status = ? AND Dtanfi >= ? AND Dtanfi < ?"),
                                       {progress.number, store, m_sale.documentStatus, day.startOfDay(), day.addDays(1).startOfDay()})
                                .toInt()
            != 0;
        // The stored header decides, not the flag the screen held before; a null TROCA counts as
        // no exchange.
        m_sale.exchangeSale = progress.exchange;
        // 8. the reseller's loyalty credit went with the registration
        // 9. the drawer
        if (till.GetAbriGaveta()) {
            status(QStringLiteral("ACIONANDO GAVETA DE TROCO..."));
            QString drawer;
            m_fiscal.OpenDrawer(drawer);
        }
        // From here on a repeat finds the order registered and skips both the registration and the
        // drawer.
        m_pending = progress;
    }
    // A reference into m_pending, so ticks made through it survive an early return. It is no
    // longer valid after m_pending.reset(), and nothing below the reset may use it.
    Progress& progress = *m_pending;
    m_registeredNumber = progress.number;

    // 10. the coupon's end: closing, payments, footer, each stage once
    status(QStringLiteral("FINALIZANDO CUPOM FISCAL..."));
    FiscalCouponRequest coupon(m_nucleo, m_fiscal);
    coupon.showStatus = [this](const QString& t) { status(t); };
    const bool issueAtEnd = m_screen.cart().SaleSettings().issueAtEnd;
    if (progress.exchange || !m_sale.fiscalPrinterInUse) {
        // There is no coupon to close, but step 18 tests this result before the non-fiscal coupon,
        // so an older answer must not remain in it.
        ctx.result = kOk;
    } else {
        m_sale.fiscalMode = true;
        // Left out in one case only: the coupon is to be issued at the end and none is open. Step
        // 13 takes that case.
        if (!issueAtEnd || couponOpen) {
            ctx.result = kOk;
            // With a coupon discount of 10.00, item discounts of 6.00 of which the printer already
            // took 4.00, and no surcharge, the closing sends 10 + 6 - 4 = 12.00. A surcharge of
            // 15.00 on top would make it -3.00, an increase.
            if (!progress.closingStarted) {
                // the subtotal's discount (an increase when negative): the
                // sale's discounts less those the printer took on its items
                coupon.StartClosing(m_sale.couponDiscount + m_sale.itemDiscountsTotal - m_sale.printerItemDiscountsTotal()
                                        - m_sale.couponSurcharge - m_sale.itemSurchargesTotal,
                                    m_sale.itemsGrossTotal);
                if (ctx.result != kOk)
                    return keepPending(ctx.result);
                // Ticked only after the printer's OK, so a refused closing is sent again at the
                // next attempt.
                progress.closingStarted = true;
            }
            // Loaded anew at each attempt, and paymentsRegistered is an index into this list, so
            // the order must stay the same between attempts. If the second of three payments is
            // refused, the count stays at 1 and the retry begins with that second payment.
            coupon.LoadCouponPayments(progress.number, store, day.startOfDay());
            const QList<FiscalCouponRequest::CouponPayment> all = coupon.NotePayments();
            // one at a time, so a retry sends only what the printer did not take
            for (; progress.paymentsRegistered < all.size(); ++progress.paymentsRegistered)
                if (!coupon.RegisterCouponPayment(all.at(progress.paymentsRegistered)))
                    return keepPending(ctx.result);
            if (!progress.paymentsFinished) {
                if (!coupon.FinishCouponPayments())
                    return keepPending(ctx.result);
                progress.paymentsFinished = true;
            }
            if (!progress.couponClosed) {
                bool closed = false;
                coupon.CouponFooterText(FiscalCouponRequest::ApproximateTax(total), m_sale.operatorCode, m_sale.operatorName, closed);
                if (!closed)
                    return keepPending(ctx.result);
                progress.couponClosed = true;
                m_sale.couponClosed = true;
            }
        }
    }
    // 11. the CF-e of the MF-e
    if (model == 10 && m_sale.fiscalPrinterInUse) {
        status(QStringLiteral("REGISTRANDO MFE..."));
        // An exchange with nothing left to pay needs no CF-e and counts as issued. If the customer
        // still owes 12.00, the total is positive and the CF-e is asked for.
        bool issued = progress.exchange && !total.isPositive();
        if (!issued && issueCfe) {
            const CfeOutcome outcome = issueCfe(progress.number, store, customerDocument);
            // Without an answer it is not known whether the CF-e exists, so its payments are kept
            // and the sale stays pending. A refusal is definite: the payments are dropped and the
            // sale leaves the screen.
            if (outcome == CfeOutcome::NoAnswer) {
                release();
                m_sale.finalising = false;
                status(QStringLiteral("ERRO AO ENVIAR MFE..."));
                prompts::warning(cfeNoAnswerText ? cfeNoAnswerText() : QStringLiteral("ERRO AO ENVIAR MFE..."));
                return Result::Pending;
            }
            issued = outcome == CfeOutcome::Issued;
            if (!issued && dropCfePayments)
                dropCfePayments(progress.number);
        } else if (!issued) {
            // Used when issueCfe is not installed. With neither callback issued stays false and
            // the step fails.
            issued = issueElectronicDocument && issueElectronicDocument(model, progress.number, store, customerDocument, progress.change);
        }
        if (!issued) {
            status(QStringLiteral("ERRO AO ENVIAR MFE..."));
            release();
            // Unlike keepPending, this gives up the retry: the progress is dropped and the screen
            // cleared. Nothing here removes the registered order.
            m_pending.reset();
            m_screen.LimpaOrcamento();
            return Result::Failed;
        }
    }
    // 12. the coupon's totals on the screen; the exchange reason
    m_screen.ImprimiTotal(m_sale.couponDiscount);
    m_screen.Exibe_Fecha_CupomFiscal();
    if (progress.exchange && till.GetPedirMotivoTroca()) {
        if (const auto ask = TillCartDialogs::installed().exchangeReason) {
            // A dialog left without a reason saves nothing, and the finalisation goes on.
            if (const std::optional<QString> reason = ask())
                m_venda.SaveExchangeReason(m_sale.saleNumber, store, m_sale.documentStatus, day, *reason);
        }
    }
    // 13. the whole coupon at the end
    if (issueAtEnd && !couponOpen && !progress.exchange && m_sale.fiscalPrinterInUse) {
        // The coupon test is the exact opposite of step 10's, so one call either ends the open
        // coupon or prints the whole one, not both. A failure leaves the sale pending, and the
        // next attempt comes back to this step.
        coupon.IssueFiscalCoupon(progress.number, store, day.startOfDay());
        if (coupon.status() != kOk)
            return keepPending(coupon.status());
    }
    // 14.-15. the NFC-e
    status(QStringLiteral("VERIFICANDO STATUS..."));
    if (!m_sale.fiscalPrinterInUse) {
        m_sale.finalising = false;
    } else if (model == 8 && (!progress.exchange || total.isPositive())) {
        // An exchange reaches this point only with something left to pay: a total of 0 issues no
        // NFC-e, a difference of 30.00 does.
        status(QStringLiteral("EMITINDO NFCe..."));
        // a refused NFC-e: sent again, or issued in offline contingency, or
        // the sale left pending on the screen for <EFETIVAR> to try again
        if (!issueElectronicDocument) {
            // Without an issuer the sale is not held back: the cashier is sent to the NFC-e list,
            // and the steps below finish the sale as Done.
            prompts::warning(QStringLiteral("A NFC-e DA VENDA ") + progress.number
                             + QStringLiteral(" NÃO FOI EMITIDA.\r\nEMITA-A PELA LISTA DE NFC-e (") + TillParameters(m_nucleo).NfceListWay()
                             + QStringLiteral(")."));
        } else {
            // Each round is a new attempt for the same registered order. Yes repeats it unchanged.
            // No sets nfceContingency and then goes round as well, so the issuer is called again
            // with the mark set.
            while (!issueElectronicDocument(model, progress.number, store, customerDocument, progress.change)) {
                Prompt q;
                q.icon = Prompt::Icon::Warning;
                q.buttons = Prompt::Buttons::YesNoCancel;
                q.text = NfceRefusedText(progress.number);
                q.defaultYes = true;
                const PromptAnswer::Button choice = prompts::ask(q).button;
                // An answer other than Yes or No leaves the sale registered and pending. m_pending
                // keeps its ticks, so the next Confirm passes over the finished stages and arrives
                // here again.
                if (choice != PromptAnswer::Button::Yes && choice != PromptAnswer::Button::No) {
                    release();
                    m_sale.finalising = false;
                    status(SaleScreenRules::OpenCouponText());
                    return Result::Pending;
                }
                if (choice == PromptAnswer::Button::No)
                    m_sale.nfceContingency = true;
            }
        }
    }
    // 16.-17. the screen's reset and the coupon's number in the document
    const QString couponNumber = ctx.couponNumber;
    m_screen.LimpaOrcamento();
    // Model 0 writes no coupon number to the document.
    if (model != 0) {
        status(QStringLiteral("GRAVANDO No.CUPOM..."));
        m_venda.StoreFiscalCouponNumber(progress.number, day, store, 1, couponNumber);
        // Emptied after it was stored, so that the next sale cannot write this number to its own
        // document.
        ctx.couponNumber.clear();
    }
    // 18. the non-fiscal coupon
    if (ctx.result == kOk && till.GetEmiteCupomNaoFiscal()) {
        // Without the question parameter the coupon is printed straight away. With it the cashier
        // must say Yes, since the box opens on No.
        bool print = true;
        if (till.GetPerguntaImpCNFnoCaixa()) {
            Prompt q;
            q.icon = Prompt::Icon::Question;
            q.buttons = Prompt::Buttons::YesNo;
            q.defaultYes = false;
            q.text = QStringLiteral("Deseja realmente imprimir Cupom Não Fiscal");
            print = prompts::ask(q).button == PromptAnswer::Button::Yes;
        }
        if (print && printNonFiscalCoupon) {
            status(QStringLiteral("EMITINDO CUPOM NÃO FISCAL..."));
            printNonFiscalCoupon(store, progress.number, day, progress.exchange);
        }
    }
    // 19. the claim given back, the screen ready for the next sale: the
    // finished sale's number does not pass to the next one (a coupon
    // cancelled there would take the finished sale's document with it)
    release();
    m_pending.reset();
    m_sale.couponClosed = false;
    m_sale.saleNumber.clear();
    // A second reset, this time with the sale number already empty; the one in step 16 ran while
    // the number was still set.
    m_screen.LimpaOrcamento();
    return Result::Done;
}

// ---------------------------------------------------------------- the sale-start checks

bool SaleFinalisation::CashBalanceAlert(TdmFinanceiro& finance)
{
    // Only a till that is free for a new sale is checked, so a sale under way is not interrupted
    // by the cash limit.
    if (m_screen.status() != SaleScreenRules::AvailableText())
        return true;
    return CashBalanceWithinLimit(m_nucleo, finance, cashWithdrawal);
}

// True lets the sale start. It needs no till screen, since everything it uses comes as an
// argument, and a withdrawal callback that is not set simply leaves the balance as it was.
bool SaleFinalisation::CashBalanceWithinLimit(TNucleo& nucleo, TdmFinanceiro& finance, const std::function<void()>& withdrawal)
{
    const Money cap = TillParameters(nucleo).GetECFValorMaximoSaldoCaixa();
    // A cap of zero or less switches the check off before a balance is read.
    if (!cap.isPositive())
        return true;
    const QString store = nucleo.parametro().GetIdEstoqueAcabado();
    const QString till = nucleo.parametro().GetCaixa();
    // A lambda because the balance is read twice, before and after the withdrawal. It is rounded
    // to cents for the comparison: with a cap of 500.00, a balance of 499.996 counts as 500.00 and
    // sets off the notice.
    auto balance = [&] { return finance.CashBalanceOfDay(store, till, nucleo.GetServerDate(), QString()).round2(); };
    const Money before = balance();
    if (before < cap)
        return true;
    // equal counts as above
    Tmsn::ShowNoticeDialog(QStringLiteral("      ATENÇÃO!\r\nVALOR DE SALDO DE CAIXA \r\nACIMA DO PERMITIDO\r\n TOTAL EM CAIXA: ")
                               + before.format(u"###,###,##0.00") + QStringLiteral("\r\n") + QStringLiteral(" VALOR PERMITIDO: ")
                               + cap.format(u"###,###,##0.00"),
                           20);
    if (withdrawal)
        withdrawal();
    // With a cap of 500.00 and 620.00 in the till, a withdrawal of 300.00 leaves 320.00 and the
    // sale may start. If nothing is withdrawn the answer is false.
    return balance() < cap;
}

// True lets the sale start. The question is put only to a till that is free, and only when the
// parameter makes sending compulsory; one pending note older than the allowed days is enough to
// refuse.
bool SaleFinalisation::CheckPendingNfce()
{
    if (m_screen.status() != SaleScreenRules::AvailableText())
        return true;
    TillParameters till(m_nucleo);
    if (!till.GetObrigarEnvioNotasValidadas())
        return true;
    const int days = till.GetDiasPendentes();
    const QString registerCode = m_nucleo.parametro().GetCaixa();
    const int environment = nfceEnvironment ? nfceEnvironment() : 0;
    // The store code goes in with "00" in front, as it does for GetOpenShiftField, while the order
    // queries take it bare: store "01" is "0001" here.
    const int pending = TdtmFiscal(m_nucleo).CountPendingValidatedNfce(QStringLiteral("00") + m_nucleo.parametro().GetIdEstoqueAcabado(),
                                                                       registerCode, environment, days);
    if (pending == 0)
        return true;
    Prompt w;
    w.icon = Prompt::Icon::Warning;
    w.buttons = Prompt::Buttons::Cancel;
    w.text = QStringLiteral("ATENÇÃO !!!\r\n\r\nEXISTE(M) ") + Money::fromUnits(pending).format(u"###,###,##0")
        + QStringLiteral(" NFCe(S) VALIDADA(S) E NÃO ENVIADA(S)") + QStringLiteral("\r\n") + QStringLiteral("A MAIS DE  ")
        + Money::fromUnits(days).format(u"###,###,##0") + QStringLiteral(" DIAS. POR FAVOR ENVIE-AS ASSIM QUE POSSÍVEL.")
        + QStringLiteral("\r\n\r\nEM CASO DE DÚVIDA CONTATE O RESPONSÁVEL");
    prompts::ask(w);
    audit::write(QStringLiteral("CAIXA"), m_nucleo.GetUserName(),
                 QStringLiteral("Aviso no Obrigar Envio Notas Validadas com ") + QString::number(pending)
                     + QStringLiteral(" NFCe(s) validadas e não enviadas a mais de ") + QString::number(days)
                     + QStringLiteral(" dia(s)."));
    // The list runs from a fixed early day up to the allowed number of days ago: with 3 days on
    // the 20th it ends on the 17th.
    if (showPendingNfce)
        showPendingNfce(QDate(2000, 1, 1), m_nucleo.GetServerDate().addDays(-days));
    // The answer stays false even if the notes were sent from the list just shown, because they
    // are not counted again here; the next check decides.
    return false;
}

// ---------------------------------------------------------------- the pre-sale

bool SaleFinalisation::Busca_Prevenda(const QString& typedNumber)
{
    // The result does not say that a sale was loaded. True also comes back for an unfinished items
    // check, an exchange receipt and a note already issued; only a loaded note sets
    // m_sale.couponOpen, which is why ProcessaModoAutomatico tests both.
    bool isNumber = false;
    const qlonglong n = typedNumber.trimmed().toLongLong(&isNumber);
    // "123" becomes "000123", and a longer number is not shortened. A negative number or other
    // text is searched as typed.
    const QString number = isNumber && n >= 0 ? QString::number(n).rightJustified(6, QLatin1Char('0')) : typedNumber.trimmed();
    Tparametro& p = m_nucleo.parametro();
    const QString store = p.GetIdEstoqueAcabado();
    const QString user = m_nucleo.GetUserName();
    const QString system = QStringLiteral("CAIXA");
    // The day of the open shift, which serves as the note's date in the searches below. A text
    // that is no date gives an invalid QDate, which differs from today and so ends at step 3.
    const QDate movement = QDate::fromString(tillcore::GetOpenShiftField(m_nucleo, 2, QStringLiteral("00") + store, p.GetCaixa()),
                                             QStringLiteral("dd/MM/yyyy"));
    const QString fields = number + QStringLiteral(";Dt:") + dayText(movement) + QStringLiteral(";Lj:") + store
        + QStringLiteral(";Status:") + QStringLiteral("1");
    try {
        // 2. held by another program
        if (m_venda.ReadDocumentOpenFlag(store, number, movement.startOfDay(), 1, user, system,
                                         QStringLiteral("Verificação se Documento aberto antes de Baixar a Pre-Venda no Caixa:") + fields)) {
            prompts::warning(TdtmVenda::DocumentOpenElsewhereText());
            return false;
        }
        // 3. the movement date is today's
        if (movement != today()) {
            prompts::info(QStringLiteral("ATENÇÃO\n\r \n\rDATA DE MOVIMENTO DO SISTEMA ESTÁ DIFERENTE DA DATA\r\nATUAL DO COMPUTADOR.\r\n \r\n"
                                         "POR FAVOR VERIFIQUE ESTA SITUAÇÃO E TENTE CORRIGÍ-LA\r\nPARA PODER OPERAR NORMALMENTE O REGISTRO DE VENDAS\r\n"
                                         "COM A DATA DE MOVIMENTO ATUALMENTE REGISTRADA NO SISTEMA.\r\nDATA DO MOV. NO COMPUTADOR: ")
                              + dayText(today()) + QStringLiteral("\r\nDATA DO MOV. NO SISTEMA   : ") + dayText(movement)
                              + QStringLiteral("\r\n \r\nEM CASO DE DUVIDA CONTATE O SUPORTE TÉCNICO."),
                          Tmsn::defaultCaption());
            return false;
        }
        // 4. the document, with the console's automatic sending at rest
        if (stopNfceSending)
            stopNfceSending();
        // A lambda because the note is read a second time after the items check, which may have
        // changed it.
        auto load = [&] {
            return m_nucleo.conexao()
                .CallProcedure(QStringLiteral("Sp_Ver_Pedido"), {{QStringLiteral("NumBoleto"), number},
                                                                 {QStringLiteral("LOJA"), store},
                                                                 {QStringLiteral("DATA"), movement.startOfDay()},
                                                                 {QStringLiteral("ImprimirServico"), true}})
                .rows;
        };
        QList<QSqlRecord> rows = load();
        QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
        const QVariantList key{number, store, movement.startOfDay(), movement.addDays(1).startOfDay()};
        const QString where = QStringLiteral(" WHERE Numnfi = ? AND Codloj = ? AND Status = 1 AND Dtanfi >= ? AND Dtanfi < ?");
        // 5. a checked document is checked again
        if (!rows.isEmpty() && flag(rows.first(), "Conferido"))
            db::exec(d, QStringLiteral("UPDATE Notven SET Conferido = 0") + where, key);
        // 6. not found
        if (rows.isEmpty()) {
            Tmsn::ShowNoticeDialog(QStringLiteral("NOTA NÃO LOCALIZADA!\r\nPOR FAVOR CHEQUE A DATA E NÚMERO DA MESMA"), 12);
            return false;
        }
        // 8. the items check
        if (TillParameters(m_nucleo).GetWJXECFCheckinCaixaPrevenda()) {
            // A missing callback counts as not checked. The callback's true is not enough either:
            // Conferido was set to 0 above, and the stored note must hold another value by now for
            // the loading to go on.
            const bool checked = checkItems && checkItems(number, field(rows.first(), "codcli"), store, movement);
            rows = load();
            if (!checked || rows.isEmpty()
                || db::scalar(d, QStringLiteral("SELECT COALESCE(Conferido, 0) FROM Notven") + where, key).toInt() == 0)
                return true;
        }
        // the header's own marks (the items' columns of these names come first in the rows)
        const auto head = db::fetchOne(d, QStringLiteral("SELECT COALESCE(TROCA, 0), COALESCE(CUPOM, 0), COALESCE(StatusEntrega, 0), "
                                                         "DataEntrega, HoraEntrega, IDEntregador, Endentrega, Baientrega, Refentrega, "
                                                         "InfAdicional1, InfAdicional2, InfAdicional3, CODVEN, idRevendedor, Codcli FROM Notven")
                                              + where,
                                       key);
        if (!head)
            return false;
        const bool exchange = head->value(0).toInt() != 0;
        const int model = m_fiscal.model();
        // 9. an exchange receipt makes no fiscal coupon
        if (exchange && m_sale.fiscalPrinterInUse && model != 8 && model != 10) {
            // This return and the next one come before OpenDocumentExclusive, so the note was not
            // taken by this till and needs no release.
            prompts::warning(QStringLiteral("ATEÇÃO\r\n\r\nCOMPROVANTE DE TROCA NÃO GERA CUPOM FISCAL"));
            return true;
        }
        // 10. issued already
        if (head->value(1).toInt() != 0) {
            Tmsn::ShowNoticeDialog(QStringLiteral("NOTA JÁ EMITIDA! "), 20);
            return true;
        }
        // 11. the document is the till's now: taken in one statement, so
        // two tills never bring it at once
        if (!m_venda.OpenDocumentExclusive(store, number, movement.startOfDay(), 1, user, system,
                                           QStringLiteral("Sinalizando Doc. aberto ao Baixar a Pre-Venda no Caixa:") + fields))
            return false;
        // 12.-16. the reseller, the lines, the delivery, the salesperson
        m_sale.saleNumber = number;
        m_sale.resellerCode = head->value(13).toString().trimmed();
        if (!m_sale.resellerCode.isEmpty()) {
            // a reseller is a customer of the reseller category
            const QString reseller =
                db::scalar(d, QStringLiteral("SELECT Nomcli FROM Clientes WHERE Codcli = ?"), {m_sale.resellerCode}).toString().trimmed();
            m_screen.view().setLabel(SaleView::Label::Revendedor, QStringLiteral("REVEND.: ") + reseller);
        }
        m_screen.Exibe_Corpo_CupomFiscal(rows);
        m_sale.exchangeSale = exchange;
        m_screen.view().setLabel(SaleView::Label::Comanda, number);
        // Whatever the stored delivery status is above 0, the till starts again from 1.
        if (head->value(2).toInt() > 0) {
            m_sale.delivery = true;
            m_sale.deliveryStatus = 1;
            m_sale.deliveryDate = db::toDateTime(head->value(3)).date();
            m_sale.deliveryTime = head->value(4).toString();
            m_sale.deliveryAddress = head->value(6).toString();
            m_sale.deliveryDistrict = head->value(7).toString();
            m_sale.deliveryReference = head->value(8).toString();
        }
        for (int i = 0; i < 3; ++i)
            m_sale.additionalInfo[size_t(i)] = head->value(9 + i).toString();
        m_sale.salespersonCode = head->value(12).toString().trimmed();
        m_sale.salespersonName =
            db::scalar(d, QStringLiteral("SELECT Nomabv FROM tbFuncionarios WHERE Codfun = ?"), {m_sale.salespersonCode}).toString().trimmed();
        if (!m_sale.salespersonName.isEmpty())
            m_screen.view().setLabel(SaleView::Label::Vendedor, QStringLiteral("VENDEDOR: ") + m_sale.salespersonName);
        m_sale.delivererCode = head->value(5).toString().trimmed();
        m_sale.delivererName =
            m_sale.delivererCode.isEmpty()
                ? QString()
                : db::scalar(d, QStringLiteral("SELECT Nomabv FROM tbFuncionarios WHERE Codfun = ?"), {m_sale.delivererCode}).toString().trimmed();
        // 17. the customer
        const QString customer = head->value(14).toString().trimmed();
        const auto c = db::fetchOne(d,
                                    QStringLiteral("SELECT C.Nomcli, C.Cpf, C.Cgc, C.End1, C.Baidados, C.Ref1, C.Dtacad, C.Fon1, C.Fon2, C.Fax, "
                                                   "M.SiglaUF, M.NomeMunic FROM Clientes C "
                                                   "LEFT JOIN tbMunicipio M ON (M.UF = C.idEstado AND M.munic = C.idCidade) "
                                                   "WHERE C.Codcli = ?"),
                                    {customer});
        if (c) {
            m_sale.customerCode = customer;
            m_sale.customerName = c->value(0).toString().trimmed();
            m_screen.view().setLabel(SaleView::Label::Cliente, m_sale.customerName);
            // The Cpf is used unless the customer also has a Cgc, which then takes its place. The
            // chosen number is kept through SetCustomerDocument, and Confirm reads it from the
            // session when it finalises the sale.
            QString taxId = c->value(1).toString().trimmed();
            if (!c->value(2).toString().trimmed().isEmpty())
                taxId = c->value(2).toString().trimmed();
            if (!taxId.isEmpty()) {
                m_screen.view().setLabel(SaleView::Label::CPF, taxId);
                m_nucleo.SetCustomerDocument(taxId);
            }
            // The same shared object that LoadCustomerCredit fills in below, so the customer's
            // data and limits end up together.
            CurrentSale& cs = currentSale();
            cs.SaleCustomerCode = customer;
            cs.SaleCustomerName = m_sale.customerName;
            cs.SaleCustomerAddress = c->value(3).toString();
            cs.SaleCustomerDistrict = c->value(4).toString();
            cs.SaleCustomerReference = c->value(5).toString();
            cs.SaleCustomerSince = c->value(6).toDateTime();
            cs.SaleCustomerPhones = c->value(7).toString() + QStringLiteral("/") + c->value(8).toString() + QStringLiteral("/")
                + c->value(9).toString();
            cs.SaleCustomerState = c->value(10).toString();
            cs.SaleCustomerCity = c->value(11).toString();
            LoadCustomerCredit(customer, movement);
            const Money credit = m_venda.GetLoyaltyBalance(customer);
            if (credit.isPositive())
                Tmsn::ShowNoticeDialog(QStringLiteral("CLIENTE POSSUI R$") + credit.format(u"####0.00") + QStringLiteral(" EM CRÉDITO NA LOJA"),
                                       15);
        } else if (TillSettings::instance().askCustomerName == 1) {
            // Without a customer row the first additional text, where the note keeps a typed name,
            // is shown instead. The code is emptied so that the sale is not tied to a customer.
            m_sale.customerName = m_sale.additionalInfo[0];
            m_screen.view().setLabel(SaleView::Label::Cliente, m_sale.customerName);
            m_sale.customerCode.clear();
        }
        // 18. the coupon printed at once
        m_sale.couponOpen = true;
        if (m_screen.cart().SaleSettings().mode == 1 && !m_screen.cart().SaleSettings().issueAtEnd && m_sale.fiscalPrinterInUse
            && model != 0 && model != 8 && model != 10) {
            FiscalCouponRequest coupon(m_nucleo, m_fiscal);
            coupon.showStatus = [this](const QString& t) { status(t); };
            coupon.LoadCouponDocument(number, store, movement.startOfDay());
            coupon.ImprimeCupomFiscal();
            // the closing's subtotal discount leaves out what the printer took on the items
            for (const auto& [item, discount] : coupon.ItemDiscountsSent())
                m_sale.printerItemDiscounts[item] += discount;
            if (coupon.status() != kOk) {
                // nothing of the sale stays at the till: the document is free again
                m_venda.ReleaseDocument(store, number, movement.startOfDay(), 1);
                m_screen.LimpaOrcamento();
                return false;
            }
        }
        // 19.
        status(SaleScreenRules::OpenCouponText());
        return true;
    } catch (const std::exception&) {
        m_sale.couponOpenedByCommand = false;
        return false;
    }
}

QString SaleFinalisation::CreditBlockedText(Money overdue)
{
    return QStringLiteral("VENDA BLOQUEADA !!!\r\n\r\nO CLIENTE INFORMADO AO SISTEMA POSSUI ") + overdue.format(u"R$ ###,###,##0.00")
        + QStringLiteral(" EM ATRASO\r\n\r\nPOR ESTE MOTIVO O SISTEMA AUTOMATICAMENTE BLOQUEOU O LIMITE DO MESMO.\r\n"
                         "EM CASO DE DÚVIDA CONTATE A ADMINISTRAÇÃO.");
}

void SaleFinalisation::LoadCustomerCredit(const QString& customer, const QDate& movement)
{
    // A Tipass of 0 makes the agreement limit 0, and a Carteira of 0 does the same to the bonus.
    // The closing terms come from a second Clientes row, found through Codass; without one they
    // are null, and the closing day reads as 0.
    const auto r = db::fetchOne(m_nucleo.conexao().GetAdoConnection(),
                                QStringLiteral("SELECT CASE WHEN C.Tipass = 0 THEN 0 ELSE C.Limite END, "
                                               "CASE WHEN C.Carteira = 0 THEN 0 ELSE C.VlrBonus END, C.LimiteCred, "
                                               "E.Dtafec, E.AposFec, E.AposEnt FROM Clientes C "
                                               "LEFT JOIN Clientes E ON (C.Codass = E.Codcli) WHERE C.Codcli = ?"),
                                {customer});
    if (!r)
        return;
    CurrentSale& s = currentSale();
    // Passed twice below, as closing day and as due day, whereas LoadSaleCustomer passes Dtafec
    // and Dtaven separately.
    const int closingDay = r->value(3).toInt();
    // the closing day of this month, or of the month the company's terms put it in
    const QString closing = TfrmIDClienteRules::FirstAgreementDueDate(today(), closingDay, closingDay, r->value(4).toInt() != 0,
                                                                      r->value(5).toInt() != 0);
    // An empty answer means no agreement date could be worked out, and the movement date is used.
    s.FirstDueDate = closing.isEmpty() ? dayText(movement) : closing;
    Tdmclientes customers(m_nucleo);
    s.CustomerBonusValue = Money::fromDb(r->value(1));
    // the bonus the customer may spend, as the customer identification leaves it
    s.CustomerBonusBalance = customers.GetBonusBalance(customer);
    const Money overdue = customers.GetOverdueDebt(customer, today());
    // Overdue debt above zero blocks the four credit values together. The bonus and the due date
    // set above stay as they are, since the return comes after them.
    if (overdue.isPositive()) {
        prompts::cancelBox(Prompt::Icon::Warning, CreditBlockedText(overdue));
        s.AgreementLimit = s.AgreementAvailable = s.StoreCreditLimit = s.StoreCreditAvailable = Money();
        return;
    }
    s.AgreementLimit = Money::fromDb(r->value(0));
    // A limit of 500.00 with 180.00 still open leaves 320.00. The result is not held at zero: with
    // 560.00 open it is -60.00.
    s.AgreementAvailable = s.AgreementLimit - customers.GetOpenAgreementDebt(customer);
    s.StoreCreditLimit = Money::fromDb(r->value(2));
    s.StoreCreditAvailable = s.StoreCreditLimit - customers.GetOpenStoreCreditDebt(customer);
}

bool SaleFinalisation::LoadSaleCustomer(const QString& customer)
{
    SaleSupport search(m_nucleo);
    // Both refusals come before anything is changed, so after false the previous customer is still
    // in place.
    if (customer.trimmed().isEmpty() || search.SearchCustomers(QStringLiteral("C"), customer.trimmed(), {}, {}, {}, {}) == 0)
        return false;
    const RowSet& c = search.qrPesqCliente();
    const auto text = [&](const char* column) { return c.value(QString::fromLatin1(column)).toString().trimmed(); };
    const auto number = [&](const char* column) { return c.value(QString::fromLatin1(column)).toInt(); };
    // Read as a number so that a mark works whether its column is a bit or numeric; null counts as
    // off.
    const auto on = [&](const char* column) { return c.value(QString::fromLatin1(column)).toDouble() != 0; };
    CurrentSale& s = currentSale();
    // The stored code is used from here on, not the argument as it was typed.
    const QString code = text("Codcli");
    s.SaleCustomerCode = code;
    s.SaleCustomerName = text("Nomcli");
    s.SaleCustomerState = text("SiglaEstado");
    s.SaleCustomerCity = text("Cidade");
    s.SaleCustomerSince = db::toDateTime(c.value(QStringLiteral("Dtacad")));
    s.SaleCustomerAddress = text("End1");
    s.SaleCustomerDistrict = text("Baidados");
    s.SaleCustomerReference = text("Ref1");
    s.SaleCustomerPhones = text("Fon1") + QStringLiteral("/") + text("Fon2") + QStringLiteral("/") + text("Fax");
    s.SaleCustomerCompany = text("Empresa");
    s.SaleCustomerRegistration = text("Codmat");
    for (int i = 0; i < 3; ++i) {
        s.SaleCustomerCardNumbers[size_t(i)] = c.value(QStringLiteral("NumeroCartao") + QString::number(i + 1)).toString();
        s.SaleCustomerCardValidities[size_t(i)] = c.value(QStringLiteral("ValidadeCartao") + QString::number(i + 1)).toString();
        m_sale.additionalInfo[size_t(i)] = c.value(QStringLiteral("InfAdicional") + QString::number(i + 1)).toString();
    }
    s.SaleCustomerBirthday = {number("Diaanv"), number("MesAnv"), number("AnoAnv")};
    s.AgreementAutoDiscount = on("DescAuto");
    s.AgreementFortnightlyClosing = on("FecConvQuinz");
    s.AgreementDiscount = Money::fromDb(c.value(QStringLiteral("Desconto")));
    s.StoreCreditTerm = number("PrazoCred");
    s.StoreCreditInstalments = number("ParcCred");
    s.AgreementNeedsAuthorisation = on("PedAutorizacao");
    m_sale.customerCode = code;
    m_sale.customerName = s.SaleCustomerName;
    m_sale.customerRegistration = s.SaleCustomerRegistration;
    m_sale.fortnightlyAgreement = s.AgreementFortnightlyClosing;
    m_screen.view().setLabel(SaleView::Label::Cliente, s.SaleCustomerName);
    // the month the previous load kept: nothing kept yet, no notice
    const QDate day = today();
    // Only the months are compared, so a birthday on 5 March is announced as "05/03" whatever the
    // day of the month.
    if (s.SaleCustomerBirthday[1] == s.TodayParts[1] && s.TodayParts[1] != 0 && birthdayNotice)
        birthdayNotice(s.SaleCustomerName, QStringLiteral("%1/%2").arg(s.SaleCustomerBirthday[0], 2, 10, QLatin1Char('0'))
                                               .arg(s.SaleCustomerBirthday[1], 2, 10, QLatin1Char('0')));
    // Must follow the notice: set earlier, it would already hold a month for the first customer
    // loaded, who is meant to get none.
    s.TodayParts = {day.day(), day.month(), day.year()};
    s.CustomerChosen = true;
    // the agreement's due day this month, or next month once its closing day has passed
    const QString due = TfrmIDClienteRules::FirstAgreementDueDate(day, number("Dtafec"), number("Dtaven"), false, false);
    if (!due.isEmpty()) {
        s.FirstDueDate = due;
    } else {
        Tparametro& p = m_nucleo.parametro();
        const QDate movement = QDate::fromString(
            tillcore::GetOpenShiftField(m_nucleo, 2, QStringLiteral("00") + p.GetIdEstoqueAcabado(), p.GetCaixa()), QStringLiteral("dd/MM/yyyy"));
        // Without an agreement date the open shift's movement date is used, and today when that
        // text is no valid date.
        s.FirstDueDate = dayText(movement.isValid() ? movement : day);
    }
    Tdmclientes customers(m_nucleo);
    s.CustomerBonusValue = Money::fromDb(c.value(QStringLiteral("VlrBonus")));
    s.CustomerBonusBalance = customers.GetBonusBalance(code);
    s.AgreementLimit = Money::fromDb(c.value(QStringLiteral("Limite")));
    s.AgreementAvailable = s.AgreementLimit - customers.GetOpenAgreementDebt(code);
    s.StoreCreditLimit = Money::fromDb(c.value(QStringLiteral("LimiteCred")));
    s.StoreCreditAvailable = s.StoreCreditLimit - customers.GetOpenStoreCreditDebt(code);
    const QString mask = QStringLiteral("###,###,##0.00");
    // The three labels show what can still be spent, not the limits themselves.
    m_screen.view().setLabel(SaleView::Label::BonusCliente, s.CustomerBonusBalance.format(mask));
    m_screen.view().setLabel(SaleView::Label::ConvCliente, s.AgreementAvailable.format(mask));
    m_screen.view().setLabel(SaleView::Label::CredCliente, s.StoreCreditAvailable.format(mask));
    return true;
}

// ---------------------------------------------------------------- the automatic mode

void SaleFinalisation::ProcessaModoAutomatico(const std::function<void()>& openFiscalMenu)
{
    // Paused before anything else, so that a tick arriving during one of the dialogs below does
    // not start a second run.
    m_sale.automaticModePaused = true;
    const QDate day = today();
    const QList<QSqlRecord> rows = m_nucleo.conexao()
                                       .CallProcedure(QStringLiteral("Sp_Notas_Prevendas"),
                                                      {{QStringLiteral("DataInicio"), day.startOfDay()},
                                                       {QStringLiteral("DataFim"), day.startOfDay()},
                                                       {QStringLiteral("Loja"), m_nucleo.parametro().GetIdEstoqueAcabado()},
                                                       {QStringLiteral("Caixa"), m_nucleo.parametro().GetCaixa()},
                                                       {QStringLiteral("HoraInicio"), QStringLiteral("00:00")},
                                                       {QStringLiteral("HoraFim"), QStringLiteral("23:59")}})
                                       .rows;
    if (rows.isEmpty()) {
        m_sale.automaticModePaused = false;
        return;
    }
    const QString printer = m_fiscal.context().result;
    // An empty result means the printer has given no answer yet and does not stop the mode.
    if (!printer.isEmpty() && printer != kOk) {
        prompts::warning(AutomaticSuspendedText());
        // the mode stays suspended until the fiscal menu is left
        if (openFiscalMenu) {
            openFiscalMenu();
            m_fiscal.context().result = kOk;
            m_sale.automaticModePaused = false;
        }
        return;
    }
    // One pre-sale for each run: the first row is taken and the others wait.
    const QString number = field(rows.first(), "NUMNFI");
    // the pre-sale's number in the code box, as if the cashier had typed it
    m_screen.view().setCode(number);
    m_screen.view().focusCode();
    if (!Busca_Prevenda(number) || !m_sale.couponOpen) {
        // a refused pre-sale suspends the mode: the next tick would take it again
        prompts::warning(AutomaticSuspendedText());
        return;
    }
    // the pre-sale comes paid by the attendance program: its payment lines
    // become the session's payments, which the registration writes again
    m_venda.ClearSessionPayments(m_terminal, m_session);
    m_sale.amountPaid = Money();
    const QList<QSqlRecord> paid = db::fetchAll(
        m_nucleo.conexao().GetAdoConnection(),
        QStringLiteral("SELECT Codope, Codcli, Vlrpag, Troco FROM Notven3 WHERE Numnfi = ? AND Codloj = ? AND Dtanfi >= ? AND Dtanfi < ? "
                       "ORDER BY Item"),
        {number, m_nucleo.parametro().GetIdEstoqueAcabado(), day.startOfDay(), day.addDays(1).startOfDay()});
    for (const QSqlRecord& r : paid) {
        // Vlrpag still includes the change: on a sale of 100.00, lines of 60.00 and 50.00 add up
        // to 110.00, and FinalizaVenda works out a change of 10.00 from that.
        const Money value = Money::fromDb(r.value(2));
        m_venda.AppendSessionPayment(m_terminal, m_session, field(r, "Codope"), field(r, "Codcli"), QString(), QString(), QString(),
                                     QString(), value, Money::fromDb(r.value(3)), Money(), 1, 0, 0, day.startOfDay());
        m_sale.amountPaid += value;
    }
    // No payment dialog was opened for this sale, and Confirm would return NotStarted without the
    // mark.
    m_sale.paymentStepStarted = true;
    const Result r = Confirm();
    // Pending counts as a failure too: the sale is still on the screen, and the mode must not
    // bring in another until it is settled.
    if (r != Result::Done) {
        m_sale.automaticModePaused = true;
        prompts::warning(AutomaticSuspendedText());
    }
}
