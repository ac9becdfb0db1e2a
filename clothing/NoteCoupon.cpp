/*
 * Issues the fiscal coupon of a stored sales note: it loads the note's items and payments, sends
 * them to the printer, then stores the document number and marks the note. The printer's answers
 * collect in m_result, and ok() is asked between steps, so a failed step keeps the later ones and
 * the database writes from running. The order is fixed: open, sell the items, start the closing,
 * register the payments, end with the footer. Every item row also carries the note's header, so
 * the current row of m_items serves as the header throughout.
 */
#include "clothing/NoteCoupon.h"

#include "backoffice/sales/FiscalCouponRequest.h"
#include "core/Counters.h"
#include "core/Db.h"
#include "core/StatementCache.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdmDataAccess.h"
#include "core/Tparametro.h"
#include "devices/till/RotinasECF.h"
#include "pos/TillCore.h"

#include <QSqlRecord>
#include <QTime>

using namespace Qt::StringLiterals;

namespace vestrane {

namespace {

// Used in pairs, the day and the day after, as a half-open range: a note stamped at any time of
// the day matches, one at the next midnight does not.
QVariant dayStart(const QDate& d) { return QDateTime(d, QTime(0, 0)); }
QString text(const QSqlRecord& r, const QString& field) { return r.value(field).toString().trimmed(); }
// A null column reads as 0, so an unset flag counts as false.
bool flag(const QSqlRecord& r, const QString& field) { return r.value(field).toInt() != 0; }

} // namespace

NoteCoupon::NoteCoupon(TNucleo& nucleo, RotinasECF& printer) : m_nucleo(nucleo), m_printer(printer) {}

QString NoteCoupon::RateNotRegisteredText(Money icms)
{
    return u"ATENÇÃO!\r\nITEM CONTENDO ALÍQUOTA DE ICMS\r\nNÃO CADASTRADA NO ECF\r\nALÍQUOTA: "_s + icms.format(u"0.###") + u"%"_s
        + u"\r\n"_s + u"\r\n"_s + u"CONTATE O RESPONSÁVEL IMEDIATAMENTE"_s;
}

// Only the first five characters count, in any case: "Transferência" is cut to "TRANS" and gives
// 2. An empty or unlisted nature gives 1.
int NoteCoupon::NatureCode(const QString& nature)
{
    const QString n = nature.trimmed().left(5).toUpper();
    static const QList<std::pair<QString, int>> codes{{u"TRANS"_s, 2}, {u"COMPR"_s, 3}, {u"SAIDA"_s, 4},
                                                      {u"ORCAM"_s, 5}, {u"DEVOL"_s, 6}, {u"REQUI"_s, 7}};
    for (const auto& [word, code] : codes)
        if (n == word)
            return code;
    return 1;
}

// Drops the digits past the cents instead of rounding them: 10.999 becomes 10.99.
Money NoteCoupon::CutToCents(Money value)
{
    return value.rounded(2, Money::Rounding::TowardZero);
}

// Quantity and price are rounded before they are multiplied, and the product is then cut. With
// three decimals, 1.235 x 9.99 = 12.33765 gives 12.33, where rounding would give 12.34. A
// quantityDecimals outside 0 to 4 is brought to the nearer limit.
Money NoteCoupon::LineTotal(Money quantity, Money unitPrice, int quantityDecimals)
{
    const Money q = quantity.rounded(std::clamp(quantityDecimals, 0, 4), Money::Rounding::HalfAwayFromZero);
    const Money p = unitPrice.rounded(2, Money::Rounding::HalfAwayFromZero);
    return CutToCents(q.mul(p, Money::Rounding::HalfAwayFromZero));
}

// True only when the note has both items and payments. Cancelled notes, notes of a status other
// than 1 and items marked "E" in entsai are left out; a null entsai counts as "S". A note with
// nothing else is therefore reported as not found.
bool NoteCoupon::load(const QString& note, const QString& store, const QDate& date)
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    // The values stand in the order of the placeholders, which both queries share: note, store,
    // first day, day after.
    const QVariantList key{note, store, dayStart(date), dayStart(date.addDays(1))};
    // the note's sold items in their order, each with the note's header
    m_items.rows = db::fetchAll(
        d,
        u"SELECT i.Codprd AS CODPRD, i.Desprd AS DESPRD, i.Undped AS Undped, i.Qtdped AS Qtdped, i.Prcped AS Prcped, "
        "i.PrecoTotal AS PRECOTOTAL, i.DescItem AS DescItem, i.Icms AS Aliq, i.Icms AS ICMS, n.Vlrtab AS VLRTAB, n.Descon AS DESCON, "
        "n.TROCA AS TROCA, n.Tipo_Nota AS TIPO_NOTA, n.Imprimiu AS IMPRIMIU, n.Aprazo AS APRAZO, n.TipNatureza AS TipNatureza, "
        "n.CodCaixa AS CodCaixa, n.Codcli AS codcli, n.Terminal AS TERMINAL, n.Cupom AS CUPOM "
        "FROM Notven n JOIN Iteven i ON (i.Numnfi = n.Numnfi AND i.Codloj = n.Codloj AND i.Dtasai = n.Dtanfi AND i.Status = n.Status) "
        "WHERE n.Numnfi = ? AND n.Codloj = ? AND n.Dtanfi >= ? AND n.Dtanfi < ? AND n.Status = 1 AND COALESCE(n.Cancelado, 0) = 0 "
        "AND COALESCE(i.entsai, 'S') <> 'E' ORDER BY i.ITENS"_s,
        key);
    // The header is read through the current row, so the set has to stand on its first one.
    m_items.first();
    m_payments.rows = db::fetchAll(d,
                                   u"SELECT Codope AS CODOPE, Vlrpag AS VLRPAG FROM Notven3 WHERE Numnfi = ? AND Codloj = ? "
                                   "AND Dtanfi >= ? AND Dtanfi < ? ORDER BY Item"_s,
                                   key);
    m_payments.first();
    return !m_items.isEmpty() && !m_payments.isEmpty();
}

void NoteCoupon::IssueNoteCoupon(const QString& note, const QString& store, const QDate& date)
{
    // The printer is checked before the note is read; if it does not answer well, nothing is
    // loaded or changed.
    m_printer.CheckPrinterAndDay(0, m_result);
    // Numbering restarts with each coupon, so the first item goes out as "001".
    m_itemCounter = 0;
    m_printer.context().itemNumber.clear();
    if (!ok()) {
        prompts::warning(FiscalCouponRequest::PrinterProblemText());
        return;
    }
    PromptResponder& screen = prompts::responder();
    screen.showWait(QString());
    if (!load(note, store, date)) {
        screen.closeWait();
        prompts::info(NotFoundText());
        return;
    }
    // No closeWait here: CheckNoteForInvoice has already closed the wait window when it returns
    // true.
    if (CheckNoteForInvoice())
        return;
    // The row exists, since load returned true only with at least one item.
    const QSqlRecord head = *m_items.row();
    // a note that passed through the till already has its coupon: a second
    // one would register the sale twice
    if (flag(head, u"CUPOM"_s)) {
        screen.closeWait();
        prompts::info(AlreadyIssuedText());
        return;
    }
    if (flag(head, u"TROCA"_s)) {
        screen.closeWait();
        prompts::info(ExchangeText());
        return;
    }
    m_couponIssued = false;
    // When GetECF() is 0 no coupon is sent and m_couponIssued stays false, but the result is set
    // to OK, so the note is still stored and marked below.
    if (m_nucleo.parametro().GetECF() != 0) {
        m_couponIssued = true;
        m_messageKind.clear();
        m_printer.OpenCoupon(QString(), m_result);
        m_printer.context().result = m_result;
        if (ok() && !sellItems()) {
            // stopped at an item the printer cannot take: nothing more is
            // sent and the note stays as it was
            screen.closeWait();
            return;
        }
        if (ok())
            closeAndPay();
    } else {
        m_result = u"OK"_s;
    }
    // The database is written only after the printer steps have succeeded, so a coupon that failed
    // leaves the note unmarked and it can be issued again.
    if (ok()) {
        StoreNoteDocumentNumbers(note, date, store, QString(), QString(), u"1"_s);
        MarkNoteAsCouponIssued(note, store, date, text(head, u"CodCaixa"_s), NatureCode(text(head, u"TipNatureza"_s)),
                               Money::fromDb(head.value(u"DESCON"_s)));
        m_result = u"OK"_s;
    }
    screen.closeWait();
}

// False means only that an item's ICMS rate has no printer code. A printer error returns true with
// the error in m_result, so the caller has to ask ok() as well before closing the coupon.
bool NoteCoupon::sellItems()
{
    FiscalContext& ctx = m_printer.context();
    for (const QSqlRecord& r : m_items.rows) {
        if (!ok())
            return true;
        const Money icms = Money::fromDb(r.value(u"Aliq"_s));
        const std::optional<QString> rate = FiscalCouponRequest::PrinterRateCode(icms);
        // The code is looked up before the item is sent. Items ahead of it have already gone to
        // the printer by then.
        if (!rate) {
            m_result = RateNotRegisteredText(Money::fromDb(r.value(u"ICMS"_s)));
            ctx.result = m_result;
            prompts::warning(m_result);
            return false;
        }
        const int decimals = std::clamp(quantityDecimals, 0, 4);
        const Money quantity = Money::fromDb(r.value(u"Qtdped"_s)).rounded(decimals, Money::Rounding::HalfAwayFromZero);
        const Money price = Money::fromDb(r.value(u"Prcped"_s)).rounded(2, Money::Rounding::HalfAwayFromZero);
        const Money total = LineTotal(quantity, price, decimals);
        // The discount contained in the stored total, from the unrounded price and quantity: 2 x
        // 10.00 against a PRECOTOTAL of 18.50 gives 1.50. It is placed in the context before
        // SellItem is called.
        ctx.itemDiscount = CutToCents(Money::fromDb(r.value(u"Prcped"_s)).mul(Money::fromDb(r.value(u"Qtdped"_s)))
                                      - Money::fromDb(r.value(u"PRECOTOTAL"_s)));
        ctx.itemNumber = QString::number(m_itemCounter + 1).rightJustified(3, u'0');
        m_printer.SellItem(text(r, u"CODPRD"_s), text(r, u"DESPRD"_s), *rate, m_result, text(r, u"Undped"_s), total, price, quantity);
        ctx.result = m_result;
        ++m_itemCounter;
        // DiscountLastItem acts on the item just sold, so it has to follow an accepted SellItem
        // and come before the next one. DescItem takes the place of the discount computed above.
        if (ok() && Money::fromDb(r.value(u"DescItem"_s)).isPositive()) {
            ctx.itemDiscount = Money::fromDb(r.value(u"DescItem"_s));
            m_printer.DiscountLastItem(m_result);
            ctx.result = m_result;
        }
    }
    return true;
}

// Starts the closing with the note's discount and total, then registers the payments in their
// stored order, and ends the coupon only if all of them were accepted.
void NoteCoupon::closeAndPay()
{
    FiscalContext& ctx = m_printer.context();
    const QSqlRecord& head = *m_items.row();
    m_printer.StartCouponClosing(m_result, Money::fromDb(head.value(u"DESCON"_s)), Money::fromDb(head.value(u"VLRTAB"_s)));
    ctx.result = m_result;
    if (!ok())
        return;
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    QString answers;
    for (const QSqlRecord& p : m_payments.rows) {
        const auto type = db::fetchOneKept(d,
                                           u"SELECT t.CodTip, t.TipBonus, t.TipConv, t.TipCred, t.MsgCupom FROM Operac o "
                                           "JOIN Tipcrd t ON (t.CodTip = o.CODTIP) WHERE o.CodOpe = ?"_s,
                                           {text(p, u"CODOPE"_s)});
        // A payment whose operator has no type is still registered, with an empty type code.
        const QString typeCode = type ? type->value(0).toString().trimmed() : QString();
        QString answer;
        m_printer.RegisterPayment(typeCode, answer, Money::fromDb(p.value(u"VLRPAG"_s)));
        answers += answer;
        // The last payment with a known type decides which footer is printed.
        if (type)
            m_messageKind = type->value(4).toString().trimmed();
        // The first refused payment ends the loop: the remaining ones are not sent and its answer
        // becomes the result.
        if (answer != u"OK"_s) {
            m_result = answer;
            ctx.result = answer;
            return;
        }
    }
    // The answers arrive joined, "OKOK" for two payments. The outcome is then read from the
    // context, where an empty result counts as OK.
    m_printer.FinishPaymentsStep(answers);
    m_result = ctx.result.isEmpty() ? u"OK"_s : ctx.result;
    if (ok())
        EndCouponWithCustomerFooter();
}

// Kind 1 prints the quote number and terminal, kinds 2 and 3 the customer's name and Codmat, and
// any other kind an empty footer. The closing is ended in all these cases. The text comes on the
// eighth line, after seven blank ones, and each line starts with "0".
QString NoteCoupon::EndCouponWithCustomerFooter()
{
    if (!ok())
        return {};
    const QSqlRecord* head = m_items.row();
    const QString customer = head ? text(*head, u"codcli"_s) : QString();
    const auto c = db::fetchOne(m_nucleo.conexao().GetAdoConnection(),
                                u"SELECT C.Nomcli, C.Codcli, C.Codmat FROM Clientes C WHERE C.Codcli = ?"_s, {customer});
    // the coupon-message lines of each set are left empty by this program
    const QString blankLines = QString(u"0\r\n"_s).repeated(7);
    QString footer;
    if (m_messageKind == u"1"_s)
        footer = blankLines + u"0 ORCAMENTO: "_s + quoteNumber + u"/"_s + (head ? text(*head, u"TERMINAL"_s) : QString());
    else if (m_messageKind == u"2"_s || m_messageKind == u"3"_s)
        footer = blankLines + u"0"_s + (c ? c->value(0).toString().trimmed() : QString()) + u" ("_s
            + (c ? c->value(2).toString().trimmed() : QString()) + u")"_s;
    m_printer.EndCouponClosing(footer, m_result);
    m_printer.context().result = m_result;
    return footer;
}

// True means the note is of type "N" and has been dealt with here, so no coupon may follow. An
// unprinted one goes to the two window hooks, each skipped when not set, the invoice dialog only
// for a note with APRAZO; a printed one just gets a message.
bool NoteCoupon::CheckNoteForInvoice()
{
    const QSqlRecord* head = m_items.row();
    if (!head || text(*head, u"TIPO_NOTA"_s) != u"N"_s)
        return false;
    prompts::responder().closeWait();
    if (text(*head, u"IMPRIMIU"_s) != u"1"_s) {
        if (showCouponBody)
            showCouponBody(m_items);
        if (flag(*head, u"APRAZO"_s) && openInvoiceDialog)
            openInvoiceDialog();
    } else {
        prompts::info(AlreadyPrintedText());
    }
    return true;
}

// Picks the number to store from the note's type: "E" takes the printer's coupon number, "T" moves
// the exchange counter on, and other types keep the invoice number if Aprazo is set and an empty
// one if not. The seal is a single space unless Aprazo is set. A note that is not found changes
// nothing.
void NoteCoupon::StoreNoteDocumentNumbers(const QString& note, const QDate& date, const QString& store, const QString& seal,
                                          const QString& invoiceNumber, const QString& status)
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    // Serves the SELECT and, appended after number and seal, the final UPDATE, so both WHERE
    // clauses must keep this order.
    const QVariantList key{note, dayStart(date), dayStart(date.addDays(1)), store, status.toInt()};
    const auto n = db::fetchOne(d,
                                u"SELECT Aprazo, Tipo_Nota FROM Notven WHERE Numnfi = ? AND Dtanfi >= ? AND Dtanfi < ? AND Codloj = ? "
                                "AND Status = ?"_s,
                                key);
    if (!n)
        return;
    QString number;
    QString noteSeal = u" "_s;
    bool updateNote = true;
    if (flag(*n, u"Aprazo"_s)) {
        db::exec(d, u"UPDATE ContaNotas SET CodNotaFiscal = ?, Selo = ?"_s, {invoiceNumber, seal});
        number = invoiceNumber;
        noteSeal = seal;
    }
    const QString kind = text(*n, u"Tipo_Nota"_s);
    if (kind == u"T"_s) {
        number.clear();
        // the exchange counter of ContaNotas is read and moved on under the
        // lock of the counter ("ContaNotas", "CodTroca")
        db::Transaction t(d);
        counters::lock(d, u"ContaNotas"_s, u"CodTroca"_s);
        const auto stored = db::fetchOne(d, u"SELECT CodTroca FROM ContaNotas"_s);
        const QString last = stored ? text(*stored, u"CodTroca"_s) : QString();
        // "000041" is followed by "000042"; an empty counter starts at "000001".
        const QString next = last.isEmpty() ? u"000001"_s : QString::number(last.toLongLong() + 1).rightJustified(6, u'0');
        updateNote = !last.isEmpty();
        db::exec(d, u"UPDATE ContaNotas SET CodTroca = ?"_s, {next});
        t.commit();
    } else if (kind == u"E"_s) {
        if (m_couponIssued) {
            m_lastCouponNumber = m_printer.context().couponNumber.trimmed();
            bool isNumber = false;
            const qlonglong c = m_lastCouponNumber.toLongLong(&isNumber);
            // Coupon number "1234" is stored as "001234". A negative or non-numeric one brings a
            // warning and is stored as empty, and the update goes on.
            if (isNumber && c >= 0) {
                number = QString::number(c).rightJustified(6, u'0');
            } else {
                Prompt w;
                w.icon = Prompt::Icon::Warning;
                w.text = u"NÚMERO DE CUPOM FISCAL INVÁLIDO: "_s + m_lastCouponNumber;
                prompts::ask(w);
                number.clear();
            }
            db::exec(d, u"UPDATE ContaNotas SET CodECF = ?"_s, {number});
        } else {
            m_lastCouponNumber.clear();
            number.clear();
        }
    }
    if (updateNote)
        db::exec(d,
                 u"UPDATE Notven SET NumeroNF = ?, Selo = ? WHERE Numnfi = ? AND Dtanfi >= ? AND Dtanfi < ? AND Codloj = ? AND Status = ?"_s,
                 QVariantList{number, noteSeal} + key);
}

// The status here is the code from NatureCode, not the note's own Status column. The note type
// comes from the loaded items, so load has to run first; without a row it is empty.
void NoteCoupon::MarkNoteAsCouponIssued(const QString& note, const QString& store, const QDate& date, const QString& tillCode, int status,
                                        Money discount)
{
    Tparametro& par = m_nucleo.parametro();
    TdmDataAccess::CashMark m;
    m.CodCaixa = tillCode;
    m.Codcai = tillcore::GetOpenShiftField(m_nucleo, 1, u"00"_s + store, par.GetCaixa());
    m.Loja = store;
    // the note's own day is its key: a coupon printed for a note of an
    // earlier day still marks that note
    m.Dtanf = date;
    m.Hora = QTime::currentTime().toString(u"HH:mm:ss"_s);
    m.Id_Nota = note;
    m.Status = status;
    m.Descon = discount;
    m.Acrescimo = Money();
    const QSqlRecord* head = m_items.row();
    m.Tipo_Nota = head ? text(*head, u"TIPO_NOTA"_s) : QString();
    TdmDataAccess* access = TdmDataAccess::instance();
    // The mark goes through the shared TdmDataAccess instance, which must exist before a coupon is
    // issued.
    if (!access)
        throw std::logic_error("o módulo de acesso a dados não foi criado");
    access->sp_Marca_Caixa(m);
}

} // namespace vestrane
