// The company cash accounts (tbCaixaEmpresa) and their cash book
// (tbMovCaixaEmpresa) of the finance data module.

#include "backoffice/finance/FinanceSql.h"
#include "backoffice/finance/TdmFinanceiro.h"

#include "core/Counters.h"

#include <QSqlRecord>

#include <algorithm>
#include <stdexcept>

using namespace finance::detail;

namespace {

// These names are also the counter keys: the posting draws its number, and the reversal and the
// recalculation take their lock, under the same kBook string, so they all meet on one counter per
// account.
const QString kAccounts = QStringLiteral("tbCaixaEmpresa");
const QString kBook = QStringLiteral("tbMovCaixaEmpresa");

// The latest entry first: document date, then the order of posting, which
// is the order of the numbers (an account's numbers are drawn one after the
// other under its lock, while the server's clock of a posting that waited
// for the lock is the time its transaction began).
const QString kLatestFirst = QStringLiteral(" ORDER BY dtadoc DESC, Numlan DESC LIMIT 1");

// No filter is passed, so the codes of all companies form one series. That is why the company
// argument goes unused where the next or the last code is asked for.
qint64 highestAccountCode(QSqlDatabase d)
{
    return highestCode(d, kAccounts, QStringLiteral("CodCaixa"), 4, QString(), {});
}

// Each account has its own series of numbers. A Numlan therefore identifies an entry only together
// with its Codcaixa, and the queries below that look for one entry give both.
qint64 highestEntryNumber(QSqlDatabase d, const QString& account)
{
    return highestCode(d, kBook, QStringLiteral("Numlan"), 10, QStringLiteral("Codcaixa = ?"), {account});
}


void fitsBook(const QString& what, const QString& value, int width) { requireFits(kBook, what, value, width); }

// The audit text's link to the title the entry paid or received.
QString linkPart(int receivable, int payable)
{
    // The receivable wins when both are given: 12 and 7 yield " idxCR:12", although the entry
    // itself stores both links.
    if (receivable > 0)
        return QStringLiteral(" idxCR:") + QString::number(receivable);
    if (payable > 0)
        return QStringLiteral(" idxCP:") + QString::number(payable);
    // Zero or a negative index on both sides means no title, and the audit text then carries no
    // link part at all.
    return QString();
}

} // namespace

// ------------------------------------------------------------------ accounts

QString TdmFinanceiro::InsertCashAccount(const QString& company, const QString& category, const QString& name,
                                         const QDate& openingDate, Money openingBalance, bool holdsCash)
{
    // The widths are checked before the transaction starts and before a code is drawn.
    requireFits(kAccounts, QStringLiteral("empresa"), company, 4);
    requireFits(kAccounts, QStringLiteral("categoria"), category, 4);
    requireFits(kAccounts, QStringLiteral("nome"), name, 60);
    QSqlDatabase d = connection();
    db::Transaction t(d);
    // The code is drawn inside the transaction that inserts the account, so one commit covers both
    // the draw and the row.
    const QString code = padded(drawNext(d, kAccounts, QString(), [&] { return highestAccountCode(d); }), 4,
                                QStringLiteral("tbCaixaEmpresa.CodCaixa"));
    // An invalid opening date is bound as a null of type QDateTime. Saldoini stays on the account
    // row: GetCashAccountBalance reads the entries and does not add it.
    db::exec(d,
             QStringLiteral("INSERT INTO tbCaixaEmpresa (Codemp, Codcat, CodCaixa, NomCaixa, Dtaini, Saldoini, CaixaDinheiro) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {company, category, code, name, openingDate.isValid() ? QVariant(dayStart(openingDate)) : QVariant(QMetaType::fromType<QDateTime>()),
              money2(openingBalance), holdsCash});
    t.commit();
    return code;
}

// The row is found by its code alone. The company is a value being written, not a condition, so
// this call can move an account to another company. The opening date and the opening balance are
// left as they are.
void TdmFinanceiro::UpdateCashAccount(const QString& company, const QString& category, bool holdsCash, const QString& name,
                                      const QString& account)
{
    requireFits(kAccounts, QStringLiteral("empresa"), company, 4);
    requireFits(kAccounts, QStringLiteral("categoria"), category, 4);
    requireFits(kAccounts, QStringLiteral("nome"), name, 60);
    db::exec(connection(), QStringLiteral("UPDATE tbCaixaEmpresa SET Codemp = ?, Codcat = ?, NomCaixa = ?, CaixaDinheiro = ? WHERE CodCaixa = ?"),
             {company, category, name, holdsCash, account});
}

// Company and code must both match, otherwise no row is deleted. Entries are not looked at here;
// CashAccountHasEntries answers whether the account still has some, and it has to be asked before
// the delete.
void TdmFinanceiro::DeleteCashAccount(const QString& company, const QString& account)
{
    db::exec(connection(), QStringLiteral("DELETE FROM tbCaixaEmpresa WHERE Codemp = ? AND CodCaixa = ?"), {company, account});
}

// One row is enough to answer, hence the LIMIT 1. Reversed entries count as well, since Estornado
// is not tested.
bool TdmFinanceiro::CashAccountHasEntries(const QString& company, const QString& account)
{
    return db::fetchOne(connection(), QStringLiteral("SELECT Numlan FROM tbMovCaixaEmpresa WHERE Codemp = ? AND Codcaixa = ? LIMIT 1"),
                        {company, account})
        .has_value();
}

// A preview only: nothing is locked or drawn, so two callers may be shown the same code. The code
// that counts is the one InsertCashAccount returns.
QString TdmFinanceiro::NextCashAccountCode(const QString& company)
{
    Q_UNUSED(company);
    QSqlDatabase d = connection();
    // The larger of the two is taken because either may be ahead: the counter after the last
    // account was deleted, the table when it holds codes the counter never gave. With counter 41
    // and table 38 the result is "0042".
    const qint64 last = std::max(counterValue(d, kAccounts, QString()), highestAccountCode(d));
    // past "9999" the code no longer fits: the posting refuses it
    return QString::number(last + 1).rightJustified(4, QLatin1Char('0'));
}

// Reads the table alone and ignores the counter, so after a delete it can lie below the last code
// drawn. MAX compares texts, which agrees with the numeric order as long as the codes have the
// same width. An empty table gives an empty string.
QString TdmFinanceiro::GetLastCashAccountCode(const QString& company)
{
    Q_UNUSED(company);
    QSqlDatabase d = connection();
    return db::scalar(d, QStringLiteral("SELECT MAX(") + db::Dialect::of(d).ciOrder(QStringLiteral("CodCaixa"))
                             + QStringLiteral(") FROM tbCaixaEmpresa"))
        .toString();
}

// ------------------------------------------------------------------ numbers and balances

QString TdmFinanceiro::NextCashBookEntryNumber(const QString& company, const QString& account)
{
    Q_UNUSED(company);
    QSqlDatabase d = connection();
    // Counter 41 and a highest entry of 43 lead to number 44. As with the account codes this
    // reserves nothing, and a posting made in between takes the number.
    const qint64 last = std::max(counterValue(d, kBook, account), highestEntryNumber(d, account));
    return padded(last + 1, 10, QStringLiteral("tbMovCaixaEmpresa.Numlan"));
}

// Call it inside an open transaction: drawing takes the account's lock, and PostCashBookEntry
// relies on holding that lock until it commits.
QString TdmFinanceiro::drawCashBookNumber(const QString& account)
{
    QSqlDatabase d = connection();
    return padded(drawNext(d, kBook, account, [&] { return highestEntryNumber(d, account); }), 10,
                  QStringLiteral("tbMovCaixaEmpresa.Numlan"));
}

// The highest number stored for this account, compared as text, which works because the numbers
// are padded to ten places. An account without entries gives an empty string.
QString TdmFinanceiro::GetLastCashBookEntryNumber(const QString& account)
{
    QSqlDatabase d = connection();
    return db::scalar(d, QStringLiteral("SELECT MAX(") + db::Dialect::of(d).ciOrder(QStringLiteral("Numlan"))
                             + QStringLiteral(") FROM tbMovCaixaEmpresa WHERE Codcaixa = ?"),
                      {account})
        .toString();
}

// This is the latest document date, not the latest posting, and reversed entries count too.
QDate TdmFinanceiro::GetLastCashBookDate(const QString& account)
{
    return db::toDate(db::scalar(connection(), QStringLiteral("SELECT MAX(dtadoc) FROM tbMovCaixaEmpresa WHERE Codcaixa = ?"), {account}));
}

// The balance at the end of the given day, read from the running balance stored with the last
// entry and not summed up. The limit is the start of the next day, so an entry at any hour of the
// day itself is included. Reversed entries are not skipped.
Money TdmFinanceiro::GetCashAccountBalance(const QString& account, const QDate& date)
{
    const QVariant v = db::scalar(connection(),
                                  QStringLiteral("SELECT VlrSaldoAtual FROM tbMovCaixaEmpresa WHERE Codcaixa = ? AND dtadoc < ?") + kLatestFirst,
                                  {account, dayStart(date.addDays(1))});
    return Money::fromDb(v).round2();
}

// ------------------------------------------------------------------ entries

QString TdmFinanceiro::PostCashBookEntry(const CashBookPosting& p)
{
    // An account made only of blanks is refused like an empty one.
    if (p.account.trimmed().isEmpty())
        throw std::invalid_argument("tbMovCaixaEmpresa: lançamento sem caixa");
    if (!p.documentDate.isValid())
        throw std::invalid_argument("tbMovCaixaEmpresa: lançamento sem data do documento");
    // Direction is told by the column, not by the sign: money going out is a positive debit, money
    // coming in a positive credit.
    if (p.debit.isNegative() || p.credit.isNegative())
        throw std::invalid_argument("tbMovCaixaEmpresa: valor negativo");
    fitsBook(QStringLiteral("caixa"), p.account, 4);
    fitsBook(QStringLiteral("empresa"), p.company, 4);
    fitsBook(QStringLiteral("descrição"), p.description, 250);
    fitsBook(QStringLiteral("plano de contas"), p.chartAccount, 50);
    fitsBook(QStringLiteral("operação"), p.paymentForm, 4);
    fitsBook(QStringLiteral("usuário"), p.user, 50);
    fitsBook(QStringLiteral("caixa de origem"), p.origin, 4);
    fitsBook(QStringLiteral("caixa de destino"), p.destination, 4);
    // Both amounts are rounded before anything uses them, so the balance, the stored row and the
    // audit text agree on the same cents.
    const Money debit = p.debit.round2();
    const Money credit = p.credit.round2();
    QSqlDatabase d = connection();
    // This is an SQL expression placed in the statement text, not a bound value. It fills both
    // Dtalan and dtInsercao.
    const QString now = db::Dialect::of(d).currentDateTime();
    db::Transaction t(d);
    // the account's lock is held from here to the commit: the balance read
    // below is the one this entry follows
    const QString number = drawCashBookNumber(p.account);
    // The balance is taken at the document date, so a backdated entry follows the last entry of
    // its own day. Entries with later dates keep their stored balances until
    // RecalculateCashBookBalance runs from that date.
    const Money before = GetCashAccountBalance(p.account, p.documentDate);
    // With 100.00 before, a credit of 30.00 and a debit of 12.50, the entry stores 117.50 as its
    // new balance.
    const Money after = (before + credit - debit).round2();
    // An empty origin or destination is stored as a null text, not as an empty one.
    auto text = [](const QString& s) { return s.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s); };
    // The values follow the column order, with two traps: the number is bound twice, as Numlan and
    // as Numdoc, and the new balance comes before the previous one. Dtalan and dtInsercao take no
    // placeholder.
    db::exec(d,
             QStringLiteral("INSERT INTO tbMovCaixaEmpresa (Numlan, Dtalan, Codemp, Codcaixa, Codope, Numdoc, dtadoc, Descri, Planoconta, "
                            "VlrDebito, VlrCredito, VlrSaldoAtual, VlrSaldoAnt, nmUsuarioInsercao, dtInsercao, idxCP, idxCR, Estornado, "
                            "idCaixaOrigem, idCaixaDestino) VALUES (?, ")
                 + now + QStringLiteral(", ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ") + now + QStringLiteral(", ?, ?, ?, ?, ?)"),
             {number, p.company, p.account, p.paymentForm, number, dayStart(p.documentDate), p.description, p.chartAccount,
              QVariant::fromValue(debit), QVariant::fromValue(credit), QVariant::fromValue(after), QVariant::fromValue(before), p.user,
              p.payable > 0 ? QVariant(p.payable) : QVariant(QMetaType::fromType<int>()),
              p.receivable > 0 ? QVariant(p.receivable) : QVariant(QMetaType::fromType<int>()), p.reversed, text(p.origin),
              text(p.destination)});
    // The audit is called before the commit, so an exception from it keeps the posting from being
    // committed.
    audit(p.system, p.user,
          QStringLiteral("Ins. Movimentação no Caixa Empresa - Emp.: ") + p.company + QStringLiteral(" Vlr Deb: ") + debit.toPlainText()
              + QStringLiteral(" Vlr Cred: ") + credit.toPlainText() + linkPart(p.receivable, p.payable) + QStringLiteral(" NumLan:")
              + number + QStringLiteral(" Desc:") + p.description + QStringLiteral(" Caixa:") + p.account);
    t.commit();
    return number;
}

// Only the texts change. Amounts, date and number stay, so no balance has to be recalculated.
void TdmFinanceiro::UpdateCashBookEntryDescription(const QString& account, const QString& paymentForm, const QString& number,
                                                   const QString& description, const QString& chartAccount)
{
    fitsBook(QStringLiteral("descrição"), description, 250);
    fitsBook(QStringLiteral("plano de contas"), chartAccount, 50);
    fitsBook(QStringLiteral("operação"), paymentForm, 4);
    db::exec(connection(), QStringLiteral("UPDATE tbMovCaixaEmpresa SET Codope = ?, Descri = ?, Planoconta = ? WHERE Codcaixa = ? AND Numlan = ?"),
             {paymentForm, description, chartAccount, account, number});
}

// Returns one column of one entry as display text. A missing entry, an unknown column and a null
// value all give the same empty string, so the caller can't tell them apart.
QString TdmFinanceiro::OpenCashBookEntry(const QString& account, const QString& number, const QString& column)
{
    const auto row = db::fetchOne(connection(), QStringLiteral("SELECT * FROM tbMovCaixaEmpresa WHERE Numlan = ? AND Codcaixa = ?"),
                                  {number, account});
    if (!row || row->indexOf(column) < 0)
        return QString();
    const QVariant v = row->value(column);
    if (v.isNull())
        return QString();
    // These names are in lower case because they are compared with the lowered column name. A
    // money column missing from this list would be shown as the raw database value.
    static const QStringList amounts{QStringLiteral("vlrdebito"), QStringLiteral("vlrcredito"), QStringLiteral("vlrsaldoant"),
                                     QStringLiteral("vlrsaldoatual")};
    static const QStringList dates{QStringLiteral("dtadoc"), QStringLiteral("dtalan"), QStringLiteral("dtinsercao")};
    const QString c = column.toLower();
    if (amounts.contains(c))
        return Money::fromDb(v).toPlainText();
    if (dates.contains(c)) {
        const QDateTime dt = db::toDateTime(v);
        // The document date is shown as a day only, the other two dates with their time.
        return c == u"dtadoc" ? dt.date().toString(QStringLiteral("dd/MM/yyyy")) : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    return v.toString();
}

bool TdmFinanceiro::IsCashBookEntryReversed(const QString& number, const QString& account, const QString& company)
{
    Q_UNUSED(company);
    // A null Estornado converts to 0 and so counts as not reversed.
    return db::scalar(connection(), QStringLiteral("SELECT Estornado FROM tbMovCaixaEmpresa WHERE Codcaixa = ? AND Numlan = ?"),
                      {account, number})
               .toInt()
        != 0;
}

// Sets the flag and nothing else: no counter entry is written and no balance changes.
// ReverseCashBookEntry is the call that does the whole reversal.
void TdmFinanceiro::MarkCashBookEntryReversed(const QString& number, const QString& account, const QString& company)
{
    Q_UNUSED(company);
    db::exec(connection(), QStringLiteral("UPDATE tbMovCaixaEmpresa SET Estornado = 1 WHERE Codcaixa = ? AND Numlan = ?"), {account, number});
}

// Cancels an entry by posting its mirror image and flagging the original. Returns the number of
// the counter entry, or an empty string when nothing was reversed.
QString TdmFinanceiro::ReverseCashBookEntry(const QString& number, const QString& account, const QString& system, const QString& user,
                                            int receivable, int payable, const QString& company, const QString& paymentForm)
{
    if (number.isEmpty() || company.isEmpty() || account.isEmpty())
        return QString();
    QSqlDatabase d = connection();
    // PostCashBookEntry opens its own transaction inside this one. The outer commit comes last,
    // after both the counter entry and the mark.
    db::Transaction t(d);
    // under the account's lock, so two workstations never reverse one entry twice
    counters::lock(d, kBook, account);
    const auto row = db::fetchOne(d,
                                  QStringLiteral("SELECT VlrCredito, VlrDebito, Planoconta, Descri, dtadoc, Estornado FROM tbMovCaixaEmpresa "
                                                 "WHERE Numlan = ? AND Codcaixa = ?"),
                                  {number, account});
    // The flag is read only once the lock is held. Nothing has been written yet, so leaving here
    // without a commit loses nothing.
    if (!row || row->value(5).toInt() != 0)
        return QString();
    const QDate documentDate = db::toDate(row->value(4));
    // PostCashBookEntry would refuse an invalid date as well, but here the message can name the
    // entry.
    if (!documentDate.isValid())
        throw std::invalid_argument(("tbMovCaixaEmpresa: lançamento " + number + " sem data do documento").toStdString());
    CashBookPosting p;
    p.company = company;
    p.account = account;
    p.system = system;
    p.user = user;
    // The counter entry is flagged as reversed too, so lists that ask for Estornado = 0 leave out
    // both halves of the pair.
    p.reversed = true;
    p.receivable = receivable;
    p.payable = payable;
    // The sides are swapped: an original credit of 50.00 comes back as a debit of 50.00.
    p.debit = Money::fromDb(row->value(0)).round2();
    p.credit = Money::fromDb(row->value(1)).round2();
    // The original's document date is reused, so the cancellation falls on the same day as the
    // entry.
    p.documentDate = documentDate;
    p.chartAccount = row->value(2).toString();
    // a counter entry is always possible: its description is cut to the column
    p.description = (QStringLiteral("Est.:") + row->value(3).toString()).left(250);
    p.paymentForm = paymentForm;
    const QString counter = PostCashBookEntry(p);
    MarkCashBookEntryReversed(number, account, company);
    t.commit();
    return counter;
}

// Rebuilds the stored running balances from a given day on. An empty account or an invalid date
// makes it do nothing, without an error.
void TdmFinanceiro::RecalculateCashBookBalance(const QString& account, const QDate& from, int includeReversed)
{
    if (account.isEmpty() || !from.isValid())
        return;
    // Only the value 1 includes reversed entries; any other number leaves them out, and they then
    // keep the balances they have.
    const QString live = includeReversed == 1 ? QString() : QStringLiteral(" AND Estornado = 0");
    QSqlDatabase d = connection();
    db::Transaction t(d);
    // The same lock as for posting, so no entry can be posted to the account between reading the
    // rows and updating them.
    counters::lock(d, kBook, account);
    // The chain starts from the last entry before the first day, chosen under the same Estornado
    // condition as the rows that follow.
    Money balance = Money::fromDb(db::scalar(
        d, QStringLiteral("SELECT VlrSaldoAtual FROM tbMovCaixaEmpresa WHERE Codcaixa = ? AND dtadoc < ?") + live + kLatestFirst,
        {account, dayStart(from)}));
    // This order must stay the exact reverse of kLatestFirst. Otherwise the entry picked as a
    // day's latest would not be the one that ends the chain.
    const QList<QSqlRecord> rows = db::fetchAll(
        d, QStringLiteral("SELECT Numlan, VlrCredito, VlrDebito FROM tbMovCaixaEmpresa WHERE Codcaixa = ? AND dtadoc >= ?") + live
               + QStringLiteral(" ORDER BY dtadoc, Numlan"),
        {account, dayStart(from)});
    db::Prepared upd(d, QStringLiteral("UPDATE tbMovCaixaEmpresa SET VlrSaldoAnt = ?, VlrSaldoAtual = ? WHERE Codcaixa = ? AND Numlan = ?"));
    for (const QSqlRecord& r : rows) {
        // From 100.00, a credit of 30.00 stores 100.00 and 130.00; a debit of 50.00 after it
        // stores 130.00 and 80.00.
        const Money after = balance + Money::fromDb(r.value(1)) - Money::fromDb(r.value(2));
        upd.exec({QVariant::fromValue(balance), QVariant::fromValue(after), account, r.value(0)});
        balance = after;
    }
    t.commit();
}
