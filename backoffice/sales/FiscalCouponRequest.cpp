/*
 * Prints a registered sale document on the fiscal printer and records the coupon number in the
 * document. Issuing first loads the lines and payments into two row sets, then runs the stages in
 * a fixed order: opening with items, closing with the subtotal discount, payments, footer. The
 * stages are linked by the result text in the printer's shared context, where anything but "OK"
 * keeps the later ones from sending their commands. The same stages can be driven one by one by
 * other code, which must then keep that order.
 */
#include "backoffice/sales/FiscalCouponRequest.h"

#include "backoffice/sales/TdtmVenda.h"
#include "core/AppPaths.h"
#include "core/Db.h"
#include "core/ItemNumber.h"
#include "core/Prompt.h"
#include "core/StatementCache.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "devices/till/RotinasECF.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

QString FiscalCouponRequest::PrinterProblemText()
{
    return u"ATENÇÃO!!!\n\r MODO AUTOMÁTICO SUSPENSO.\n\rPOR FAVOR VERIFIQUE O PROBLEMA DO ECF\n\rE DEPOIS RETORNE AO SISTEMA.\n\r"
           "EM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO."_s;
}

FiscalCouponRequest::FiscalCouponRequest(TNucleo& nucleo, RotinasECF& printer, SaleState& state)
    : m_nucleo(nucleo), m_printer(printer), m_state(state)
{
}

bool FiscalCouponRequest::LoadCouponDocument(const QString& document, const QString& store, const QDateTime& date)
{
    // the routine leaves the services out unless asked to print them, and
    // the parameter that names them is read the other way round
    const bool printServices = !m_nucleo.parametro().GetECFemitirServiconoCupomFiscal();
    // The flag passed is the negated parameter: with the parameter on, the routine gets false and
    // leaves the services out. The date goes in as midnight of the document's day.
    m_document.rows = m_nucleo.conexao()
                          .CallProcedure(u"Sp_Ver_Pedido"_s, {{u"NumBoleto"_s, document},
                                                              {u"LOJA"_s, store},
                                                              {u"DATA"_s, date.date().startOfDay()},
                                                              {u"ImprimirServico"_s, printServices}})
                          .rows;
    // the coupon lists the lines as they were keyed (the till's screen and
    // cart number them so)
    itemnumber::keyedOrder(m_document.rows);
    // Places the row set on its first line, since the header values (customer document, total,
    // operator) are later read through row().
    m_document.first();
    // the items' own Troca comes first in the routine's rows under the same
    // name, so the document's exchange mark is read from its header
    const QDateTime day = date.date().startOfDay();
    // The query runs only when lines were found. The half-open day range finds the header whatever
    // time of day it was stored with, and a null TROCA counts as no exchange.
    m_exchange = !m_document.isEmpty()
        && db::scalar(m_nucleo.conexao().GetAdoConnection(),
                      u"SELECT COALESCE(TROCA, 0) FROM Notven WHERE Numnfi = ? AND Codloj = ? AND Status = 1 AND Dtanfi >= ? AND Dtanfi < ?"_s,
                      {document, store, day, day.addDays(1)})
                   .toInt()
            != 0;
    return !m_document.isEmpty();
}

bool FiscalCouponRequest::LoadCouponPayments(const QString& document, const QString& store, const QDateTime& date)
{
    TdtmVenda sales(m_nucleo);
    const int n = sales.OpenDocumentPayments(store, document, date);
    // The rows are kept in the member because the sales module is local and ends with this method;
    // NotePayments reads them afterwards.
    m_payments = sales.qryDocPag();
    return n > 0;
}

// The checks run from the printer to the document, its payments, the exchange mark and the
// activation parameter, so a refusal at one of them comes before the coupon is opened. Each
// refusal after the wait window is shown closes it before its message.
void FiscalCouponRequest::IssueFiscalCoupon(const QString& document, const QString& store, const QDateTime& date)
{
    m_printer.CheckPrinterAndDay(0, m_status);
    // The context belongs to the printer and outlives this request, so the item number and
    // discount of an earlier coupon are cleared before a new one starts.
    m_printer.context().itemNumber.clear();
    m_printer.context().itemDiscount = Money();
    if (m_status != u"OK"_s) {
        prompts::warning(PrinterProblemText());
        return;
    }
    PromptResponder& screen = prompts::responder();
    screen.showWait(QString());
    const QString where = document + u" Data:"_s + date.toString(u"dd/MM/yyyy"_s) + u" Local:"_s + store
        + u" Não Foi Localizado!!!"_s;
    if (!LoadCouponDocument(document, store, date)) {
        screen.closeWait();
        prompts::warning(u"Pedido de Venda:"_s + where);
        return;
    }
    if (!LoadCouponPayments(document, store, date)) {
        screen.closeWait();
        prompts::warning(u"Pagamento de Venda:"_s + where);
        return;
    }
    // The flag lives in the shared sale state, so it is reset on each request and raised again
    // only for an exchange.
    m_state.noPaymentLines = false;
    if (m_exchange) {
        screen.closeWait();
        prompts::warning(ExchangeText());
        m_state.noPaymentLines = true;
        return;
    }
    if (!m_nucleo.parametro().FiscalPrinterActivated()) {
        screen.closeWait();
        prompts::warning(NotActivatedText());
        m_status = u"OK"_s;
        return;
    }
    screen.closeWait();
    // the registered sale as a whole coupon: its items, the subtotal with
    // the document's discount, its payment lines and the footer
    ImprimeCupomFiscal();
    // A rate missing on the printer, a refused opening or a refused item ends the request here,
    // before any closing command.
    if (m_status != u"OK"_s)
        return;
    const QSqlRecord* head = m_document.row();
    Money gross;
    // Each line is rounded to cents before it is added, so the gross is a sum of whole cents: 1,5
    // x 3,33 = 4,995 enters as 5,00.
    for (const QSqlRecord& r : m_document.rows)
        gross += Money::fromDb(r.value(u"QUANTI"_s)).mul(Money::fromDb(r.value(u"PRCVEN"_s))).rounded(2, Money::Rounding::HalfAwayFromZero);
    const Money total = head ? Money::fromDb(head->value(u"VLRNFI"_s)) : Money();
    // the subtotal's discount: what the items' gross exceeds the document's
    // total by, less the item discounts the printer took already; an
    // increase when the document's total is the higher
    Money sent;
    for (const auto& [item, discount] : m_itemDiscountsSent)
        sent += discount;
    // With a gross of 100,00, item discounts of 5,00 already taken and a total of 90,00, the
    // discount sent is 5,00. With no item discounts and a total of 102,00 it is -2,00, the
    // increase. Leaving out the item discounts would take them off twice.
    StartClosing(gross - sent - total, gross);
    RegisterCouponPayments(NotePayments());
    bool closed = false;
    const QString operatorCode = head ? head->value(u"CODCAI"_s).toString().trimmed() : QString();
    const QString operatorName = db::scalar(m_nucleo.conexao().GetAdoConnection(),
                                            u"SELECT Nomabv FROM tbFuncionarios WHERE Codfun = ?"_s, {operatorCode})
                                     .toString()
                                     .trimmed();
    // Called whatever the payments answered: it sends the footer only on an "OK" result, and
    // closed stays false otherwise.
    CouponFooterText(ApproximateTax(total), operatorCode, operatorName, closed);
    if (!closed)
        return;
    // The number is stored only for a coupon the printer ended, then cleared in the shared context
    // so that it cannot pass for the number of the next one.
    TdtmVenda(m_nucleo).StoreFiscalCouponNumber(document, date.date(), store, 1, m_printer.context().couponNumber);
    m_printer.context().couponNumber.clear();
}

// ---------------------------------------------------------------- the stages of a coupon

std::optional<QString> FiscalCouponRequest::PrinterRateCode(Money icms)
{
    // The rate table is in the till's local database. Where that connection is not registered the
    // answer is the same as for an unknown rate, so the coupon is refused before it opens.
    if (!QSqlDatabase::contains(Tconexao::localConnectionName()))
        return std::nullopt;
    // The rate must equal Icms exactly; there is no nearest match.
    const auto rate = db::fetchOneKept(db::connection(Tconexao::localConnectionName()),
                                       u"select Aliq from Aliquota where Icms = ?"_s, {icms.toDb()});
    if (!rate)
        return std::nullopt;
    return rate->value(0).toString().trimmed();
}

QString FiscalCouponRequest::RateNotRegisteredText(const QString& item, Money icms)
{
    return u"ATENÇÃO!\r\nALÍQUOTA NÃO CADASTRADA NO ECF\r\nITEM: "_s + item + u"\r\nALÍQUOTA: "_s + icms.format(u"#0.00")
        + u"%\r\n\r\nO CUPOM NÃO FOI IMPRESSO. CONTATE O RESPONSÁVEL"_s;
}

// Works in two passes over the document's lines: the first resolves the rates and sends nothing to
// the printer, the second opens the coupon and sells the items. The outcome is left in both
// m_status and the context result, which the closing stage reads.
void FiscalCouponRequest::ImprimeCupomFiscal()
{
    auto status = [this](const QString& t) {
        if (showStatus)
            showStatus(t);
    };
    FiscalContext& ctx = m_printer.context();
    // every rate must be one the printer knows before anything is sent: a
    // coupon is never left with part of its items
    QStringList rates;
    for (const QSqlRecord& r : m_document.rows) {
        const Money icms = Money::fromDb(r.value(u"Aliq"_s));
        const std::optional<QString> rate = PrinterRateCode(icms);
        if (!rate) {
            m_status = RateNotRegisteredText(r.value(u"CODPRD"_s).toString().trimmed() + u" "_s
                                                 + r.value(u"DESPRD"_s).toString().trimmed(),
                                             icms);
            ctx.result = m_status;
            prompts::warning(m_status);
            return;
        }
        // One entry per line in line order, since the selling loop picks the rate by the line's
        // index.
        rates << *rate;
    }
    status(u"ABRINDO CUPOM..."_s);
    // Cleared for each coupon, because the closing subtracts the sum of these discounts; entries
    // of an earlier coupon would distort it.
    m_itemDiscountsSent.clear();
    const QSqlRecord* head = m_document.row();
    m_printer.OpenCoupon(head ? head->value(u"Doccli"_s).toString().trimmed() : QString(), m_status);
    ctx.result = m_status;
    // The status is part of the condition, so a refused opening sells nothing and a refused item
    // discount stops before the next item.
    for (int i = 0; i < m_document.rows.size() && m_status == u"OK"_s; ++i) {
        const QSqlRecord& r = m_document.rows.at(i);
        // The printer gets the quantity with three decimals and the price with two, and the item
        // total is the product of these rounded values. A quantity of 1,2345 at 9,999 goes out as
        // 1,235 x 10,00 = 12,35.
        const Money quantity = Money::fromDb(r.value(u"QUANTI"_s)).rounded(3, Money::Rounding::HalfAwayFromZero);
        const Money price = Money::fromDb(r.value(u"PRCVEN"_s)).rounded(2, Money::Rounding::HalfAwayFromZero);
        const Money itemTotal = quantity.mul(price).rounded(4, Money::Rounding::HalfAwayFromZero);
        // Set before the sale command so that the printer's context already holds the line's
        // difference: 2 x 10,00 with a PRECOTOTAL of 18,00 gives 2,00. The unrounded quantity and
        // price are used here.
        ctx.itemDiscount = Money::fromDb(r.value(u"QUANTI"_s)).mul(Money::fromDb(r.value(u"PRCVEN"_s)))
            - Money::fromDb(r.value(u"PRECOTOTAL"_s));
        // The number is the line's position on the coupon, three digits wide ("001"), not the item
        // number stored in the document.
        ctx.itemNumber = QString::number(i + 1).rightJustified(3, u'0');
        status(u"REGISTRANDO ITEM..."_s);
        m_printer.SellItem(r.value(u"CODPRD"_s).toString().trimmed(), r.value(u"DESPRD"_s).toString().trimmed(), rates.at(i),
                           m_status, r.value(u"UND"_s).toString().trimmed(), itemTotal, price, quantity);
        ctx.result = m_status;
        if (m_status != u"OK"_s)
            break;
        if (Money::fromDb(r.value(u"DescItem"_s)).isPositive()) {
            status(u"CHECANDO DESCONTO DE ITEM..."_s);
            // Replaces the difference computed above, as the discount command takes its amount
            // from the context and not as an argument.
            ctx.itemDiscount = Money::fromDb(r.value(u"DescItem"_s));
            m_printer.DiscountLastItem(m_status);
            ctx.result = m_status;
            // Only a discount the printer accepted is recorded, under the item's position on the
            // coupon, so that the subtotal discount does not count a refused one.
            if (m_status == u"OK"_s)
                m_itemDiscountsSent[i + 1] += ctx.itemDiscount;
        }
        if (Money::fromDb(r.value(u"vlrAcrescimoItem"_s)).isPositive())
            status(u"CHECANDO ACRÉSCIMO DE ITEM..."_s);
    }
}

void FiscalCouponRequest::StartClosing(Money discount, Money itemsGross)
{
    // An empty result passes as well as "OK", so the closing can start when no earlier stage has
    // left an answer; the payment and footer stages insist on "OK".
    if (m_printer.context().result != u"OK"_s && !m_printer.context().result.isEmpty())
        return;
    m_printer.StartCouponClosing(m_status, discount, itemsGross);
    m_printer.context().result = m_status;
}

void FiscalCouponRequest::RegisterCouponPayments(const QList<CouponPayment>& payments)
{
    if (m_printer.context().result != u"OK"_s)
        return;
    // a refused payment stays in the driver result and stops the step
    for (const CouponPayment& p : payments)
        RegisterCouponPayment(p);
    // Reached with "OK" only if no payment was refused, because RegisterCouponPayment overwrites
    // the result on a refusal and never sets it back.
    if (m_printer.context().result == u"OK"_s)
        FinishCouponPayments();
    m_status = m_printer.context().result;
}

bool FiscalCouponRequest::RegisterCouponPayment(const CouponPayment& payment)
{
    FiscalContext& ctx = m_printer.context();
    // The printer knows credit types, not payment forms, so the form is translated through Operac
    // to its CODTIP. A form without a matching type is sent with an empty code.
    const auto kind = db::fetchOneKept(m_nucleo.conexao().GetAdoConnection(),
                                       u"SELECT t.CODTIP FROM Operac o JOIN Tipcrd t ON t.CODTIP = o.CODTIP WHERE o.Codope = ?"_s,
                                       {payment.form});
    QString answer;
    m_printer.RegisterPayment(kind ? kind->value(0).toString().trimmed() : QString(), answer, payment.value);
    // Only a refusal is written to the context: an accepted payment must not hide the refusal of
    // one before it.
    if (answer != u"OK"_s)
        ctx.result = answer;
    // The answers pile up in one string, "OKOK" after two accepted payments, and are handed over
    // when the payments step is finished.
    m_paymentTexts += answer;
    m_status = ctx.result;
    return answer == u"OK"_s;
}

bool FiscalCouponRequest::FinishCouponPayments()
{
    FiscalContext& ctx = m_printer.context();
    QString texts = m_paymentTexts;
    m_printer.FinishPaymentsStep(texts);
    // Cleared whether or not the step succeeded, so the answers of this coupon do not run into the
    // next one. The outcome is read from the context, where the driver leaves it.
    m_paymentTexts.clear();
    m_status = ctx.result;
    return ctx.result == u"OK"_s;
}

QList<FiscalCouponRequest::CouponPayment> FiscalCouponRequest::NotePayments() const
{
    QList<CouponPayment> out;
    for (const QSqlRecord& r : m_payments.rows)
        out.append({r.value(u"idPag"_s).toString().trimmed(), Money::fromDb(r.value(u"Vlrpag"_s))});
    return out;
}

QString FiscalCouponRequest::ProgramHash()
{
    // Computed on the first call and kept for the life of the process, so the executable is read
    // once and not for each coupon. If it cannot be opened, the digest is that of empty input,
    // still 32 characters long.
    static const QString hash = [] {
        QFile program(QCoreApplication::applicationFilePath());
        QCryptographicHash h(QCryptographicHash::Md5);
        if (program.open(QIODevice::ReadOnly))
            h.addData(&program);
        return QString::fromLatin1(h.result().toHex().toUpper());
    }();
    return hash;
}

QString FiscalCouponRequest::ProgramIdentification()
{
    return u"QUORVEL CAIXA V. 1.00.0001"_s;
}

QString FiscalCouponRequest::CouponFooterText(Money approximateTax, const QString& operatorCode, const QString& operatorName,
                                              bool& closed)
{
    closed = false;
    // The percentage printed here is plain text; it has to change together with the factor in
    // ApproximateTax.
    const QString footer = u"MD5: "_s + ProgramHash() + u"\r\n"_s + ProgramIdentification() + u"\r\n"_s + u"Vlr Aprox Tribut "_s
        + approximateTax.format(u"R$ ###,###,##0.00") + u" (30,75%)Fonte: IBPT"_s + u"\r\n"_s + u"OPERADOR: "_s + operatorCode
        + u"-"_s + operatorName + u"\r\n"_s + u"OBRIGADO E VOLTE SEMPRE! "_s + u"\r\n"_s;
    FiscalContext& ctx = m_printer.context();
    // The footer text is built before this test, so a caller gets it even when an earlier refusal
    // keeps it from being sent.
    if (ctx.result == u"OK"_s) {
        m_printer.EndCouponClosing(footer, m_status);
        ctx.result = m_status;
        closed = m_status == u"OK"_s;
    }
    return footer;
}

Money FiscalCouponRequest::ApproximateTax(Money saleTotal)
{
    // The raw value 3075 stands for 0,3075. A sale of 200,00 gives 61,50, and one of 10,00 gives
    // 3,075, rounded to 3,08.
    return saleTotal.mul(Money::fromRaw(3075), Money::Rounding::HalfAwayFromZero).rounded(2, Money::Rounding::HalfAwayFromZero);
}
