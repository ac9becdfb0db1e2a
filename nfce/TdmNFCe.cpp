/*
 * Keeps NFC-e notes in tbNFCe and tbNFCeItem, and reads the sales, customers and issuers that a
 * note is made from. A note starts in TakeIssueNumber, which finds the number of an earlier
 * attempt or reserves a new one and writes an unissued row for it. The sale's lines come from
 * OpenSaleItems, the note's items collect in a temporary table, and StoreNote swaps the unissued
 * row for the full header and copies the items over. TakeSaleForSending and RecordSefazAnswer then
 * maintain NOTA_VIVA, the mark that ties one sale to one note. Numbering rests on one counter per
 * issuer, series and environment, so methods that write a number also move that counter.
 */
#include "nfce/TdmNFCe.h"

#include "core/Counters.h"
#include "core/Db.h"
#include "core/StatementCache.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "nfce/RowRecords.h"

#include <QFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace nfce {

using rows::raw;
using rows::record;

namespace {

// The largest value that fits the nine characters numberValue demands. The numbering methods
// compare against it before they format or commit a number.
constexpr qint64 kHighestNumber = 999999999;
// The Nome of the counter's row in tbContador; the text from counterKey is its Chave.
const QString kCounter = u"tbNFCe"_s;

// Builds the Chave of one numbering sequence, such as "<cnpj>|1|HOMOLOGAÇÃO". Methods that lock,
// raise, read or reserve must build it the same way, or one series would run on two counters.
QString counterKey(const QString& cnpj, const QString& series, const QString& environmentText)
{
    return cnpj + u'|' + series + u'|' + environmentText;
}

// The environment's LIKE pattern of the statements that filter by it.
QString environmentPattern(int environment)
{
    // The pattern stops before the accented letters, so a match does not depend on how the engine
    // folds the case of "ÇÃO".
    if (environment == 0)
        return u"%PRODU%"_s;
    if (environment == 1)
        return u"%HOMOL%"_s;
    // For another value the null string makes environmentCondition add no condition at all, so the
    // statement then covers both environments.
    return QString();
}

// Refuses a text that is too long instead of leaving it to the engine: SQLite does not enforce a
// VARCHAR length, PostgreSQL does. A text of exactly the given length passes.
void checkLength(const QString& text, int length, const QString& caption)
{
    if (text.size() > length)
        throw NFCeDataError(u"O campo "_s + caption + u" aceita no máximo "_s + QString::number(length)
                            + u" caracteres: "_s + text);
}

// Takes a number in its stored form: "000000123" gives 123, while "123" (not nine characters) and
// "000000000" (not positive) throw. The fixed width matters because queries here sort and take MAX
// over NUMNFCe as text.
qint64 numberValue(const QString& number)
{
    bool ok = false;
    const qint64 n = number.toLongLong(&ok);
    if (!ok || number.size() != 9 || n <= 0)
        throw NFCeDataError(u"Número de NFC-e inválido: "_s + number);
    return n;
}

// The upper bound of a day's range, used with "<": a value of 23:59 on day d still falls inside,
// which "<= d" would miss when the column holds a time.
QDate dayAfter(const QDate& d) { return d.addDays(1); }

// Reads a day typed with a four-digit or a two-digit year. Text that fits neither format comes
// back as an invalid date, so callers must test it.
QDate parseFilterDate(const QString& text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, u"dd/MM/yyyy"_s);
    // Qt reads a two-digit year as 19xx: "25/12/24" first becomes 1924, and the added century
    // makes it 2024.
    if (!d.isValid()) {
        d = QDate::fromString(t, u"dd/MM/yy"_s);
        if (d.isValid() && d.year() < 2000)
            d = d.addYears(100);
    }
    return d;
}


QVariant money(Money m) { return QVariant::fromValue(m); }

// The columns of the console's list.
const QString kListColumns =
    u"SITUACAO AS Situacao, DOC_EMIT, AMBIENTE, SERIE, NUMNFCe, NUMNFI, DATA, IDCAIXA, IDOPERADOR, CFOP, "
    "VLR_BRUTO, DESCONTO, VLR_LIQUIDO, VLR_PAGO, TROCO, STATUS, DOC_DEST, CHAVE_ACESSO, PROT_ACEITACAO, PROT_CANCEL, "
    "DATA_PROT_CANCEL, JUSTIF_CANCEL, CONTINGENCIA, HORA, BC_ICMS, VALOR_ICMS, VALOR_PIS, VALOR_COFINS, QRCODE, "
    "RETORNO, PATH, TIPO, FINALIDADE, VALOR_ISS, DATA_ENVIO, CODLOJ, DTANFI, CNF, NOTA_VIVA"_s;

// The situation on one line, as the list shows it.
void situationOnOneLine(QSqlRecord& r)
{
    QString s = r.value(u"Situacao"_s).toString();
    // A carriage return and a line feed become one space apiece, so "A\r\nB" shows as "A  B". The
    // change is made to the record in memory; the stored text keeps its lines.
    s.replace(u'\r', u' ').replace(u'\n', u' ');
    r.setValue(u"Situacao"_s, s);
}


} // namespace

// The text stored in AMBIENTE and used in the counter's key, 0 for production and 1 for
// homologation. Another value gives a null string, which the numbering and insert methods take as
// the sign to throw.
QString EnvironmentText(int environment)
{
    if (environment == 0)
        return u"PRODUÇÃO"_s;
    if (environment == 1)
        return u"HOMOLOGAÇÃO"_s;
    return QString();
}

// Pads with zeros on the left, 123 becoming "000000123", so text order equals numeric order. A
// value of ten digits would not be cut, which is why callers check kHighestNumber first.
QString NumberText(qint64 number)
{
    return QString::number(number).rightJustified(9, u'0');
}

// A prefix test, since RecordUnissued may add ": " and a reason after the mark. It respects case,
// unlike the ciLike conditions in the statements.
bool IsUnissued(const QString& situation)
{
    return situation.startsWith(kUnissued);
}

// Keeps the connection's name, not a handle; connection() looks the handle up when a method needs
// it.
TdmNFCe::TdmNFCe(TNucleo& nucleo) : m_nucleo(nucleo), m_connection(Tconexao::mainConnectionName()) {}

TdmNFCe::TdmNFCe(TNucleo& nucleo, QSqlDatabase connection) : m_nucleo(nucleo), m_connection(connection.connectionName()) {}

QSqlDatabase TdmNFCe::connection() const
{
    // With false, Qt hands back the connection as it stands and does not try to open a closed one.
    return QSqlDatabase::database(m_connection, false);
}

// Gives a piece of SQL that starts with " AND ", to be added after at least one other condition.
// The pattern is one of two fixed texts and goes in as a literal, so it adds no placeholder and
// the order of bound values stays as the caller wrote it.
QString TdmNFCe::environmentCondition(int environment) const
{
    const QString pattern = environmentPattern(environment);
    if (pattern.isEmpty())
        return QString();
    return u" AND "_s + db::Dialect::of(connection()).ciLike(u"AMBIENTE"_s, u"'"_s + pattern + u"'"_s);
}

// ---- numbering

// Read by TakeNextNumber under the lock of the series' counter; NextNumber
// only shows what the next would be.
qint64 TdmNFCe::highestNumber(const QString& issuerCnpj, const QString& series, const QString& environmentText)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    // The maximum is taken over the number's integer value and AMBIENTE is compared exactly. A
    // series without rows gives NULL, returned as 0, so its numbering starts at 1.
    const QVariant v = db::scalar(c,
                                  u"SELECT MAX("_s + d.digitsAsInteger(u"NUMNFCe"_s)
                                      + u") FROM tbNFCe WHERE DOC_EMIT = ? AND SERIE = ? AND AMBIENTE = ?"_s,
                                  {issuerCnpj, series, environmentText});
    return v.isNull() ? 0 : v.toLongLong();
}

// Takes the maximum as text, which is right while the numbers have equal width. It looks at the
// notes alone, not at the counter, and gives an empty text for a series without notes.
QString TdmNFCe::GetLastNumber(const QString& issuerCnpj, const QString& series, int environment)
{
    const QVariant v = db::scalar(connection(), u"SELECT MAX(NUMNFCe) FROM tbNFCe WHERE SERIE = ? AND DOC_EMIT = ? AND AMBIENTE = ?"_s,
                                  {series, issuerCnpj, EnvironmentText(environment)});
    return v.isNull() ? QString() : v.toString();
}

// A preview: it takes no lock and writes nothing, so two callers can be shown the same number.
// Code that will use the number must get it from TakeNextNumber or TakeIssueNumber.
QString TdmNFCe::NextNumber(const QString& issuerCnpj, const QString& series, int environment)
{
    const QString env = EnvironmentText(environment);
    if (env.isEmpty())
        throw NFCeDataError(u"Ambiente inválido para a numeração da NFC-e."_s);
    QSqlDatabase c = connection();
    const QVariant last = db::scalar(c, u"SELECT Valor FROM tbContador WHERE Nome = ? AND Chave = ?"_s,
                                     {kCounter, counterKey(issuerCnpj, series, env)});
    // The larger of the counter and the table wins. With the counter at 41 and a highest row of
    // 57, the next is 58; with no counter row and no notes, it is 1.
    const qint64 next = std::max(last.isNull() ? 0 : last.toLongLong(), highestNumber(issuerCnpj, series, env)) + 1;
    if (next > kHighestNumber)
        throw NFCeDataError(u"A série "_s + series + u" chegou ao último número de NFC-e (999999999)."_s);
    return NumberText(next);
}

// Reserves a number without writing a row for it, unlike TakeIssueNumber. The lambda lets the
// counter code ask for the highest stored number inside this transaction.
QString TdmNFCe::TakeNextNumber(const QString& issuerCnpj, const QString& series, int environment)
{
    const QString env = EnvironmentText(environment);
    if (env.isEmpty())
        throw NFCeDataError(u"Ambiente inválido para a numeração da NFC-e."_s);
    QSqlDatabase c = connection();
    db::Transaction t(c);
    const qint64 next = counters::reserveNext(c, kCounter, counterKey(issuerCnpj, series, env),
                                              [&] { return highestNumber(issuerCnpj, series, env); });
    // The throw comes before commit, so a number past the end of the series is neither returned
    // nor confirmed as taken.
    if (next > kHighestNumber)
        throw NFCeDataError(u"A série "_s + series + u" chegou ao último número de NFC-e (999999999)."_s);
    t.commit();
    return NumberText(next);
}

// Ends in one of three ways. heldBy filled and number empty means another note keeps the sale;
// again set means the number, cnf and path of an earlier unissued attempt are returned; otherwise
// a new number was reserved and its row written. Callers must look at heldBy before they use
// number.
TdmNFCe::Attempt TdmNFCe::TakeIssueNumber(const HeaderRow& h)
{
    const QString env = EnvironmentText(h.environment);
    if (env.isEmpty())
        throw NFCeDataError(u"Ambiente inválido para a numeração da NFC-e."_s);
    QSqlDatabase c = connection();
    const QString key = counterKey(h.issuer, h.series, env);
    db::Transaction t(c);
    // under the series' lock: no other workstation takes a number, or the
    // number of this sale's earlier attempt, meanwhile
    counters::lock(c, kCounter, key);
    // The Attempt is filled only after the lock is held, so the search for an earlier note and the
    // reservation see the same state of the series.
    Attempt a;
    // Without a sale number and a valid date there is nothing to match, so both searches are
    // skipped and a new number is taken.
    if (!h.saleNumber.isEmpty() && h.saleDate.isValid()) {
        // one sale, one note: a note SEFAZ holds or may hold, of any
        // series, keeps the sale from another number
        const auto held =
            db::fetchOne(c,
                         u"SELECT SERIE, NUMNFCe, SITUACAO FROM tbNFCe WHERE DOC_EMIT = ? AND AMBIENTE = ? AND NUMNFI = ? "
                         "AND COALESCE(CODLOJ, '') = ? AND DTANFI >= ? AND DTANFI < ? AND NOTA_VIVA = 1 ORDER BY NUMNFCe LIMIT 1"_s,
                         {h.issuer, env, h.saleNumber, h.store, h.saleDate, dayAfter(h.saleDate)});
        if (held) {
            a.heldSeries = held->value(0).toString().trimmed();
            a.heldBy = held->value(1).toString().trimmed();
            a.heldSituation = held->value(2).toString().simplified();
            // Ends the transaction, and with it the hold on the series, without reserving a
            // number.
            t.commit();
            return a;
        }
        // Unlike the search above, this one keeps to the requested series, because a number can be
        // used again only in its own series. The order makes the lowest unissued number win: with
        // 000000010 cancelled and 000000012 and 000000015 unissued, 000000012 is taken up.
        const QList<QSqlRecord> earlier =
            db::fetchAll(c,
                         u"SELECT NUMNFCe, CNF, SITUACAO, PATH FROM tbNFCe WHERE DOC_EMIT = ? AND AMBIENTE = ? AND SERIE = ? AND NUMNFI = ? "
                         "AND COALESCE(CODLOJ, '') = ? AND DTANFI >= ? AND DTANFI < ? ORDER BY NUMNFCe"_s,
                         {h.issuer, env, h.series, h.saleNumber, h.store, h.saleDate, dayAfter(h.saleDate)});
        for (const QSqlRecord& r : earlier)
            if (IsUnissued(r.value(u"SITUACAO"_s).toString())) {
                // cnf and path go back with the number, so the caller has what RecordUnissued
                // stored for the earlier attempt.
                a.number = r.value(u"NUMNFCe"_s).toString();
                a.cnf = r.value(u"CNF"_s).toString().trimmed();
                a.path = r.value(u"PATH"_s).toString().trimmed();
                a.again = true;
                break;
            }
    }
    if (!a.again) {
        // a jump over the sequence: the numbers below it are left to void
        if (const qint64 jump = h.number.trimmed().toLongLong(); jump > 1 && jump <= kHighestNumber)
            counters::raiseTo(c, kCounter, key, jump - 1);
        // With the counter at 40 and h.number "000000100", the counter is first raised to 99 and
        // this call gives 100. An empty or non-numeric h.number reads as 0 and asks for no jump.
        const qint64 next = counters::reserveNext(c, kCounter, key, [&] { return highestNumber(h.issuer, h.series, env); });
        if (next > kHighestNumber)
            throw NFCeDataError(u"A série "_s + h.series + u" chegou ao último número de NFC-e (999999999)."_s);
        // The row goes in under the same transaction as the reservation, so a number taken here
        // leaves a trace even if the issue stops right after. Its situation is the unissued mark,
        // which lets a later attempt find it and StoreNote replace it.
        HeaderRow row = h;
        row.number = NumberText(next);
        row.situation = kUnissued;
        row.path.clear();
        // InsertHeaderRow opens a db::Transaction of its own inside this one, so this code relies
        // on those transactions nesting.
        InsertHeaderRow(row);
        a.number = row.number;
    }
    t.commit();
    return a;
}

// Expects an Attempt whose heldBy is filled. The situation is put in brackets only when there is
// one, and TakeIssueNumber has already brought it to a single line.
QString TdmNFCe::SaleHasItsNoteText(const QString& saleNumber, const Attempt& refused)
{
    return u"A VENDA "_s + saleNumber + u" JÁ TEM A NFC-e "_s + refused.heldBy
           + (refused.heldSituation.isEmpty() ? QString() : u" ("_s + refused.heldSituation + u")"_s)
           + u", QUE A SEFAZ TEM OU PODE TER RECEBIDO.\r\nNENHUMA OUTRA NFC-e É EMITIDA PARA ELA: CONSULTE ESSA NOTA NA LISTA DE NFC-e."_s;
}

// Leaves the row in a state that TakeIssueNumber can take up again: the mark stays at the front of
// SITUACAO, and the key, cnf and path of this attempt are stored beside it. The three values
// overwrite what was there, even when they are empty.
void TdmNFCe::RecordUnissued(const QString& series, const QString& number, const QString& issuerCnpj, int environment,
                             const QString& reason, const QString& key, const QString& cnf, const QString& path)
{
    checkLength(key, 50, u"Chave"_s);
    checkLength(cnf, 8, u"Código numérico"_s);
    checkLength(path, 200, u"Path"_s);
    // The mark comes first so that the cut to 200 characters shortens the reason and not the mark.
    // simplified() also removes line breaks from the reason.
    const QString situation = reason.trimmed().isEmpty() ? kUnissued : kUnissued + u": "_s + reason.simplified();
    db::exec(connection(),
             u"UPDATE tbNFCe SET SITUACAO = ?, CHAVE_ACESSO = ?, CNF = ?, PATH = ? WHERE SERIE = ? AND NUMNFCe = ? AND DOC_EMIT = ?"_s
                 + environmentCondition(environment),
             {situation.left(200), key, cnf, path, series, number, issuerCnpj});
}

// Lists, in ascending order, the numbers of a series whose rows still carry the unissued mark,
// whatever reason follows it.
QStringList TdmNFCe::UnissuedNumbers(const QString& issuerCnpj, const QString& series, int environment)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    QStringList out;
    // The statement narrows the rows without regard to case and IsUnissued then decides exactly.
    // The pattern is bound last because its placeholder follows those of issuer and series.
    for (const QSqlRecord& r : db::fetchAll(c,
                                            u"SELECT NUMNFCe, SITUACAO FROM tbNFCe WHERE DOC_EMIT = ? AND SERIE = ? AND "_s
                                                + d.ciLike(u"COALESCE(SITUACAO, '')"_s, u"?"_s) + environmentCondition(environment)
                                                + u" ORDER BY NUMNFCe"_s,
                                            {issuerCnpj, series, kUnissued + u"%"_s}))
        if (IsUnissued(r.value(u"SITUACAO"_s).toString()))
            out << r.value(u"NUMNFCe"_s).toString();
    return out;
}

// Brings the counter up to a number that did not come from it, such as one voided by hand, so that
// a later reservation goes past it. numberValue throws on a malformed number before the counter is
// touched.
void TdmNFCe::raiseCounter(const QString& issuerCnpj, const QString& series, const QString& environmentText, const QString& number)
{
    counters::raiseTo(connection(), kCounter, counterKey(issuerCnpj, series, environmentText), numberValue(number));
}

// ---- the two tables

void TdmNFCe::InsertHeaderRow(const HeaderRow& r)
{
    // An insert needs the exact text of the environment, so an unknown value is refused here,
    // where the updates would merely drop their environment condition.
    const QString env = EnvironmentText(r.environment);
    if (env.isEmpty())
        throw NFCeDataError(u"Ambiente inválido para a NFC-e."_s);
    // Called for its check; the value is not needed here.
    numberValue(r.number);
    checkLength(r.series, 3, u"Série"_s);
    checkLength(r.issuer, 20, u"Emitente"_s);
    checkLength(r.saleNumber, 6, u"Pedido"_s);
    checkLength(r.cfop, 4, u"CFOP"_s);
    checkLength(r.recipient, 20, u"Destinatário"_s);
    checkLength(r.path, 200, u"Path"_s);
    checkLength(r.type, 20, u"Tipo"_s);
    checkLength(r.purpose, 20, u"Finalidade"_s);
    checkLength(r.registerCode, 10, u"Caixa"_s);
    checkLength(r.operatorCode, 10, u"Operador"_s);
    QSqlDatabase c = connection();
    db::Transaction t(c);
    // The counter and the row change in one transaction. Were the row written alone, the counter
    // could lag behind a number already in use.
    raiseCounter(r.issuer, r.series, env, r.number);
    checkLength(r.key, 50, u"Chave"_s);
    // a note of a sale keeps it from its row's first statement (a number
    // whose issue never left does not); the unique key refuses a second
    const bool keepsSale = !r.saleNumber.trimmed().isEmpty() && nfcestates::RowKeepsSale(r.situation, 0);
    // An empty key and an invalid sale date are stored as NULL. NOTA_VIVA is 1 or NULL, not 0: by
    // default SQLite and PostgreSQL treat NULLs in a unique key as distinct, so a sale may have
    // several dead notes beside the one that keeps it. The values follow the order of the column
    // list, and the two must change together.
    db::exec(c,
             u"INSERT INTO tbNFCe (DOC_EMIT, AMBIENTE, SERIE, NUMNFCe, CFOP, NUMNFI, DOC_DEST, SITUACAO, PATH, TIPO, FINALIDADE, "
             "IDCAIXA, IDOPERADOR, DATA, VLR_BRUTO, DESCONTO, VLR_LIQUIDO, TROCO, BC_ICMS, VALOR_ICMS, VALOR_PIS, VALOR_COFINS, "
             "VALOR_ISS, VLR_PAGO, ACRESCIMO, CODLOJ, DTANFI, CNF, CHAVE_ACESSO, NOTA_VIVA) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
             {r.issuer, env, r.series, r.number, r.cfop, r.saleNumber, r.recipient, r.situation.left(200), r.path, r.type, r.purpose,
              r.registerCode, r.operatorCode, r.date, money(r.gross), money(r.discount), money(r.net), money(r.change),
              money(r.icmsBase), money(r.icms), money(r.pis), money(r.cofins), money(r.iss), money(r.paid), money(r.surcharge),
              r.store, r.saleDate.isValid() ? QVariant(r.saleDate) : QVariant(), r.cnf,
              r.key.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(r.key),
              keepsSale ? QVariant(1) : QVariant(QMetaType(QMetaType::Int))});
    t.commit();
}

// Writes a single row and opens no transaction, so a caller that needs header and item to stand or
// fall together must open one, as RecordVoidedNumber does.
void TdmNFCe::InsertItemRow(const ItemRow& r)
{
    const QString env = EnvironmentText(r.environment);
    if (env.isEmpty())
        throw NFCeDataError(u"Ambiente inválido para a NFC-e."_s);
    checkLength(r.description, 250, u"Descrição"_s);
    checkLength(r.unit, 6, u"Unidade"_s);
    checkLength(r.cst, 4, u"CST"_s);
    db::exec(connection(),
             u"INSERT INTO tbNFCeItem (DOC_EMIT, AMBIENTE, SERIE, NUMNFCe, CODLIN, CODPRD, UNIDADE, DESCRICAO, CST, TPDESC, ITEM, "
             "QUANTIDADE, VALOR, DESCONTO, PERC_ICMS, VALOR_ICMS, VALOR_PIS, VALOR_COFINS, VALOR_ISS) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
             {r.issuer, env, r.series, r.number, r.lineCode, r.productCode, r.unit, r.description, r.cst, r.discountKind, r.item,
              money(r.quantity), money(r.value), money(r.discount), money(r.icmsRate), money(r.icms), money(r.pis),
              money(r.cofins), money(r.iss)});
}

// Removes the items and the header in one transaction, so no header is left without its items. The
// counter is not lowered, and a deleted number is therefore not handed out again by it. An
// environment other than 0 or 1 adds no condition, so callers must pass one of the two.
void TdmNFCe::DeleteNFCe(const QString& series, const QString& number, const QString& issuerCnpj, int environment)
{
    QSqlDatabase c = connection();
    const QString env = environmentCondition(environment);
    db::Transaction t(c);
    db::exec(c, u"DELETE FROM tbNFCeItem WHERE NUMNFCe = ? AND SERIE = ? AND DOC_EMIT = ?"_s + env, {number, series, issuerCnpj});
    db::exec(c, u"DELETE FROM tbNFCe WHERE NUMNFCe = ? AND SERIE = ? AND DOC_EMIT = ?"_s + env, {number, series, issuerCnpj});
    t.commit();
}

void TdmNFCe::SetSituationKeyAndDate(const QString& series, const QString& number, const QString& key, const QString& situation,
                                     const QString& issuerCnpj, int environment, const QDate& sendDate)
{
    checkLength(key, 50, u"Chave"_s);
    // The statement and its values grow side by side. Placeholders are positional, so each
    // optional column must push its value at the same step that adds its text.
    QString sql = u"UPDATE tbNFCe SET SITUACAO = ?, CHAVE_ACESSO = ?"_s;
    QVariantList params{situation.left(200), key};
    // An invalid date, or one up to 30/12/1899, counts as no date and leaves DATA_ENVIO as it was.
    if (sendDate.isValid() && sendDate > QDate(1899, 12, 30)) {
        sql += u", DATA_ENVIO = ?"_s;
        params << sendDate;
    }
    // a cancelled note or a voided number gives its sale free
    if (situation == kCancelled || situation == kVoided)
        sql += u", NOTA_VIVA = NULL"_s;
    sql += u" WHERE SERIE = ? AND NUMNFCe = ? AND DOC_EMIT = ?"_s + environmentCondition(environment);
    // The values of the WHERE come last, after the optional date, to match their place in the
    // text.
    params << series << number << issuerCnpj;
    db::exec(connection(), sql, params);
}

// Looks for a different note that already keeps the same sale and returns its number, or an empty
// text. Both TakeSaleForSending and RecordSefazAnswer ask it before they set NOTA_VIVA to 1.
QString TdmNFCe::otherNoteKeepingSale(const QString& series, const QString& number, const QString& issuerCnpj, int environment)
{
    QSqlDatabase c = connection();
    // The sale's identity is read from the note's own row, so callers need to know just the note.
    const auto self = db::fetchOne(c,
                                   u"SELECT AMBIENTE, CODLOJ, NUMNFI, DTANFI FROM tbNFCe WHERE SERIE = ? AND NUMNFCe = ? AND DOC_EMIT = ?"_s
                                       + environmentCondition(environment),
                                   {series, number, issuerCnpj});
    // A note with no row, no sale number, no sale date or no store cannot be matched to a sale, so
    // no other note can stand in its way.
    if (!self || self->value(2).toString().trimmed().isEmpty() || self->isNull(3) || self->isNull(1))
        return QString();
    // Searches across series, and so leaves the note itself out by series and number together:
    // 000000005 of series 2 is a different note from 000000005 of series 1. With no match MIN
    // gives NULL, which becomes an empty text.
    return db::scalar(c,
                      u"SELECT MIN(NUMNFCe) FROM tbNFCe WHERE DOC_EMIT = ? AND AMBIENTE = ? AND CODLOJ = ? AND NUMNFI = ? AND DTANFI = ? "
                      "AND NOTA_VIVA = 1 AND NOT (SERIE = ? AND NUMNFCe = ?)"_s,
                      {issuerCnpj, self->value(0), self->value(1), self->value(2), self->value(3), series, number})
        .toString()
        .trimmed();
}

// Records an answer, or an error when cStat is 0 or less. The return value is empty, or the number
// of another note that already keeps the sale; in that case the answer is still stored, but this
// note does not get the NOTA_VIVA mark.
QString TdmNFCe::RecordSefazAnswer(const QString& series, const QString& number, const QString& issuerCnpj, int environment,
                                   const QString& situation, const QString& key, int cStat, const QString& protocol,
                                   const QDate& sendDate, const QString& path, const QString& type)
{
    checkLength(key, 50, u"Chave"_s);
    // An empty status is bound as a typed NULL further down, and COALESCE then falls back to the
    // column's present value.
    const QString status = cStat > 0 ? QString::number(cStat) : QString();
    checkLength(status, 3, u"Status"_s);
    checkLength(protocol, 20, u"Protocolo de autorização"_s);
    checkLength(type, 20, u"Tipo"_s);
    QSqlDatabase c = connection();
    db::Transaction t(c);
    // an answer without a status or protocol (an error) leaves the ones SEFAZ gave before
    QString sql = u"UPDATE tbNFCe SET SITUACAO = ?, CHAVE_ACESSO = ?, STATUS = COALESCE(?, STATUS), "
                  "PROT_ACEITACAO = COALESCE(?, PROT_ACEITACAO)"_s;
    QVariantList params{situation.left(200), key, status.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(status),
                        protocol.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(protocol)};
    if (sendDate.isValid() && sendDate > QDate(1899, 12, 30)) {
        sql += u", DATA_ENVIO = ?"_s;
        params << sendDate;
    }
    // SEFAZ's answer says whether the note keeps its sale; an error says nothing
    QString other;
    if (cStat > 0) {
        const bool keeps = nfcestates::AnswerKeepsSale(cStat, situation);
        if (keeps)
            other = otherNoteKeepingSale(series, number, issuerCnpj, environment);
        // The CASE keeps NOTA_VIVA at NULL for a note without a sale number. The CAST gives the
        // parameter a type, since it may be a bare NULL. If the answer does not keep the sale, or
        // another note has it, the value is NULL and the sale is not held by this note.
        sql += u", NOTA_VIVA = CASE WHEN COALESCE(NUMNFI, '') <> '' THEN CAST(? AS SMALLINT) END"_s;
        params << (keeps && other.isEmpty() ? QVariant(1) : QVariant(QMetaType(QMetaType::Int)));
    }
    if (!type.isEmpty()) {
        sql += u", TIPO = ?"_s;
        params << type;
    }
    QString xml;
    // An empty path leaves both PATH and XML untouched. A file that cannot be opened throws before
    // the UPDATE runs, so the situation and protocol are not stored without the XML.
    if (!path.isEmpty()) {
        checkLength(path, 200, u"Path"_s);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw NFCeDataError(u"Não foi possível ler o arquivo XML da NFC-e: "_s + path);
        xml = QString::fromUtf8(f.readAll());
        sql += u", PATH = ?, XML = ?"_s;
        params << path << xml;
    }
    sql += u" WHERE SERIE = ? AND NUMNFCe = ? AND DOC_EMIT = ?"_s + environmentCondition(environment);
    params << series << number << issuerCnpj;
    // One statement writes the situation, protocol, NOTA_VIVA and XML, so a reader does not see
    // some of them without the others.
    db::exec(c, sql, params);
    t.commit();
    return other;
}

// Marks the note as the one that keeps its sale. An empty result means no other note was found;
// otherwise it is that note's number and nothing has been changed.
QString TdmNFCe::TakeSaleForSending(const QString& series, const QString& number, const QString& issuerCnpj, int environment)
{
    QSqlDatabase c = connection();
    db::Transaction t(c);
    const QString other = otherNoteKeepingSale(series, number, issuerCnpj, environment);
    // Leaves without a commit, which is harmless because nothing has been written yet.
    if (!other.isEmpty())
        return other;
    // A note without a sale number matches no row here and goes unmarked, yet the method still
    // returns an empty text, since no sale has to be kept.
    db::exec(c,
             u"UPDATE tbNFCe SET NOTA_VIVA = 1 WHERE COALESCE(NUMNFI, '') <> '' AND SERIE = ? AND NUMNFCe = ? AND DOC_EMIT = ?"_s
                 + environmentCondition(environment),
             {series, number, issuerCnpj});
    t.commit();
    return QString();
}

// Does the work of SetSituationKeyAndDate without the send date. CHAVE_ACESSO takes whatever key
// is passed, so a caller that wants to keep the stored key must pass it again.
void TdmNFCe::SetSituationAndKey(const QString& series, const QString& number, const QString& key, const QString& situation,
                                 const QString& issuerCnpj, int environment)
{
    checkLength(key, 50, u"Chave"_s);
    // the column keeps 200 characters on every engine
    const bool gone = situation == kCancelled || situation == kVoided;
    db::exec(connection(),
             u"UPDATE tbNFCe SET SITUACAO = ?, CHAVE_ACESSO = ?"_s + (gone ? u", NOTA_VIVA = NULL"_s : QString())
                 + u" WHERE SERIE = ? AND NUMNFCe = ? AND DOC_EMIT = ?"_s + environmentCondition(environment),
             {situation.left(200), key, series, number, issuerCnpj});
}

// Changes the type and the ICMS base together. A return to "NORMAL" also empties SITUACAO, while
// other types leave it alone.
void TdmNFCe::SetEmissionType(const QString& series, const QString& number, const QString& type, const QString& issuerCnpj,
                              int environment, Money icmsBase)
{
    checkLength(type, 20, u"Tipo"_s);
    const bool normal = type == u"NORMAL"_s;
    db::exec(connection(),
             u"UPDATE tbNFCe SET TIPO = ?, BC_ICMS = ?"_s + (normal ? u", SITUACAO = ''"_s : QString())
                 + u" WHERE NUMNFCe = ? AND SERIE = ? AND DOC_EMIT = ?"_s + environmentCondition(environment),
             {type, money(icmsBase), number, series, issuerCnpj});
}

void TdmNFCe::SetPathAndLoadXml(const QString& series, const QString& number, const QString& path, const QString& issuerCnpj,
                                int environment)
{
    // The path is checked and the file read in full before the transaction opens, so a missing
    // file changes nothing and the database is not held during the read.
    checkLength(path, 200, u"Path"_s);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw NFCeDataError(u"Não foi possível ler o arquivo XML da NFC-e: "_s + path);
    const QString xml = QString::fromUtf8(f.readAll());
    QSqlDatabase c = connection();
    const QString where = u" WHERE SERIE = ? AND NUMNFCe = ? AND DOC_EMIT = ?"_s + environmentCondition(environment);
    // Both updates share one transaction, so PATH and XML describe the same file. StoreNote calls
    // this inside its own transaction.
    db::Transaction t(c);
    db::exec(c, u"UPDATE tbNFCe SET PATH = ?"_s + where, {path, series, number, issuerCnpj});
    db::exec(c, u"UPDATE tbNFCe SET XML = ?"_s + where, {xml, series, number, issuerCnpj});
    t.commit();
}

// The emission form is an index from 0 to 4: 0 gives "NORMAL", 1 gives "CONTINGENCIA" and 4 gives
// "FSDA". Values outside that range throw, so the order of the list must not change.
QString TdmNFCe::VoidedEmissionType(int emissionForm)
{
    static const QStringList types{u"NORMAL"_s, u"CONTINGENCIA"_s, u"SCAN"_s, u"DPEC"_s, u"FSDA"_s};
    if (emissionForm < 0 || emissionForm >= types.size())
        throw NFCeDataError(u"Forma de emissão inválida para a inutilização."_s);
    return types.at(emissionForm);
}

// Writes a voided number as a header and one item that carries the voided mark as its description.
// No sale is filled in, so the row keeps no sale. If the counter stands at 100 and 000000120 is
// voided, InsertHeaderRow raises the counter to 120.
void TdmNFCe::RecordVoidedNumber(const QString& issuerCnpj, const QString& series, const QString& number,
                                 const QString& emissionDateText, const QString& registerCode, const QString& operatorCode,
                                 int emissionForm, int environment)
{
    const QDate date = parseFilterDate(emissionDateText);
    if (!date.isValid())
        throw NFCeDataError(u"Data de emissão inválida: "_s + emissionDateText);
    HeaderRow h;
    h.issuer = issuerCnpj;
    h.environment = environment;
    h.series = series;
    h.number = number;
    h.situation = kVoided;
    h.type = VoidedEmissionType(emissionForm);
    h.purpose = u"NORMAL"_s;
    h.registerCode = registerCode;
    h.operatorCode = operatorCode;
    h.date = QDateTime(date, QTime(0, 0));
    ItemRow i;
    i.issuer = issuerCnpj;
    i.environment = environment;
    i.series = series;
    i.number = number;
    i.item = 1;
    i.description = kVoided;
    QSqlDatabase c = connection();
    // Encloses both inserts, so a failed item also prevents the header from being committed.
    db::Transaction t(c);
    InsertHeaderRow(h);
    InsertItemRow(i);
    t.commit();
}

// Has no environment condition: a number used in homologation counts as existing for production
// too.
bool TdmNFCe::NFCeExists(const QString& issuerCnpj, const QString& series, const QString& number)
{
    return db::scalar(connection(), u"SELECT COUNT(DOC_EMIT) FROM tbNFCe WHERE SERIE = ? AND NUMNFCe = ? AND DOC_EMIT = ?"_s,
                      {series, number, issuerCnpj})
               .toInt()
           > 0;
}

// Answers whether the sale has a row that got past the unissued state. Cancelled and voided notes
// count as well, and the store is not compared.
bool TdmNFCe::SaleHasNFCe(const QString& issuerCnpj, const QString& saleNumber, const QDate& saleDate, int environment)
{
    // a number whose issue never left is no note of the sale
    const db::Dialect d = db::Dialect::of(connection());
    // COALESCE is needed under NOT: for a NULL situation the LIKE would be NULL, its negation too,
    // and the row would drop out of the count.
    return db::scalar(connection(),
                      u"SELECT COUNT(NUMNFI) FROM tbNFCe WHERE DOC_EMIT = ? AND NUMNFI = ? AND DTANFI >= ? AND DTANFI < ? AND NOT "_s
                          + d.ciLike(u"COALESCE(SITUACAO, '')"_s, u"?"_s) + environmentCondition(environment),
                      {issuerCnpj, saleNumber, saleDate, dayAfter(saleDate), kUnissued + u"%"_s})
               .toInt()
           > 0;
}

// Picks the one note that stands for a sale. A note that keeps the sale comes first, then the
// latest DATA, then the highest number: with 000000010 keeping the sale and 000000012 cancelled
// later, the result is 000000010. Unissued rows are left out, and nullopt means no note remains.
std::optional<TdmNFCe::SaleNote> TdmNFCe::LatestNoteOfSale(const QString& issuerCnpj, int environment, const QString& saleNumber,
                                                          const QString& store, const QDate& saleDate)
{
    const db::Dialect d = db::Dialect::of(connection());
    const auto r = db::fetchOne(connection(),
                                u"SELECT SERIE, NUMNFCe, SITUACAO, TIPO, CHAVE_ACESSO, STATUS, DATA_IMPRESSAO, NOTA_VIVA FROM tbNFCe "
                                "WHERE DOC_EMIT = ? AND NUMNFI = ? AND COALESCE(CODLOJ, '') = ? AND DTANFI >= ? AND DTANFI < ? AND NOT "_s
                                    + d.ciLike(u"COALESCE(SITUACAO, '')"_s, u"?"_s) + environmentCondition(environment)
                                    + u" ORDER BY COALESCE(NOTA_VIVA, 0) DESC, DATA DESC, NUMNFCe DESC LIMIT 1"_s,
                                {issuerCnpj, saleNumber, store, saleDate, dayAfter(saleDate), kUnissued + u"%"_s});
    if (!r)
        return std::nullopt;
    SaleNote n;
    n.series = r->value(0).toString().trimmed();
    n.number = r->value(1).toString().trimmed();
    n.situation = r->value(2).toString().trimmed();
    n.type = r->value(3).toString().trimmed();
    n.key = r->value(4).toString().trimmed();
    // A NULL or empty STATUS reads as 0, the same value that means "no status" to
    // RecordSefazAnswer.
    n.cStat = r->value(5).toString().trimmed().toInt();
    // The printing date serves as a flag here; RecordDanfcePrinted fills it.
    n.printed = !r->isNull(6);
    n.keepsSale = r->value(7).toInt() == 1;
    return n;
}

// Sets the date that LatestNoteOfSale reports as printed. A second printing replaces the first
// one's time.
void TdmNFCe::RecordDanfcePrinted(const QString& series, const QString& number, const QString& issuerCnpj, int environment,
                                  const QDateTime& when)
{
    db::exec(connection(),
             u"UPDATE tbNFCe SET DATA_IMPRESSAO = ? WHERE SERIE = ? AND NUMNFCe = ? AND DOC_EMIT = ?"_s + environmentCondition(environment),
             {when, series, number, issuerCnpj});
}

// Counts exact matches with the validated text, which is narrower than the list's "validated" box.
int TdmNFCe::CountValidated(const QString& issuerCnpj, int environment)
{
    return db::scalar(connection(), u"SELECT COUNT(*) FROM tbNFCe WHERE DOC_EMIT = ? AND SITUACAO = ?"_s + environmentCondition(environment),
                      {issuerCnpj, kValidated})
        .toInt();
}

// ---- the console's list

QString TdmNFCe::listConditions(const ListFilter& f, QVariantList& params) const
{
    // Builds the WHERE shared by the list and its total, and pushes the values as it goes, so text
    // and values must be added in the same order. It expects a completed filter: valid dates, and
    // patterns in place of blank codes, as FilterNFCeList prepares them.
    const db::Dialect d = db::Dialect::of(connection());
    const QDate from = parseFilterDate(f.initialDate);
    const QDate to = parseFilterDate(f.finalDate);
    // COALESCE lets the pattern "%%" also match rows whose register or operator is NULL. In the
    // SQL the escape character is a single backslash; the doubling belongs to C++.
    QString sql = u" WHERE DOC_EMIT LIKE ? ESCAPE '\\' AND DATA >= ? AND DATA < ? AND COALESCE(IDCAIXA, '') LIKE ? ESCAPE '\\' "
                  "AND COALESCE(IDOPERADOR, '') LIKE ? ESCAPE '\\'"_s
                  + environmentCondition(f.environment);
    params << f.issuerCnpj << from << dayAfter(to) << f.registerCode << f.operatorCode;
    const QString situation = u"COALESCE(SITUACAO, '')"_s;
    // Pushes the pattern and returns its condition in one step, so calls must happen in the order
    // in which their texts end up in the statement.
    auto like = [&](const QString& pattern) {
        params << pattern;
        return d.ciLike(situation, u"?"_s);
    };
    // the situation boxes ticked list the rows of any of them: joined by
    // AND, two boxes would list only a situation holding both words (an
    // authorised one that is also cancelled, which no text is), an empty
    // list that reads as no such notes when each box has its rows
    QStringList any;
    // This box is defined by what a row lacks, so rows with an empty situation and unissued
    // numbers appear under it too.
    if (f.validated) {
        // none of the other three (each like() binds its pattern in turn)
        QString none = u"(NOT "_s + like(u"%AUTORIZADO%"_s);
        none += u" AND NOT "_s + like(u"%CANCELAMENTO%"_s);
        none += u" AND NOT "_s + like(u"%Inutilizacao%"_s);
        any << none + u")"_s;
    }
    if (f.cancelled)
        any << like(u"%CANCELAMENTO%"_s);
    if (f.authorised)
        any << like(u"%AUTORIZADO%"_s);
    if (f.voided)
        any << like(u"%Inutilizacao%"_s);
    // otherText arrives already wrapped in percent signs. If nothing was typed it is "%%", and
    // ticking this box then lists every situation.
    if (f.other)
        any << like(f.otherText);
    // The outer brackets keep the OR from reaching past the issuer and date conditions. With no
    // box ticked, no condition on the situation is added.
    if (!any.isEmpty())
        sql += u" AND ("_s + any.join(u" OR "_s) + u")"_s;
    return sql;
}

std::optional<QSqlRecord> TdmNFCe::ReadListRow(const QString& issuerCnpj, const QString& environmentText, const QString& series,
                                               const QString& number)
{
    // Reads one note with the same columns as the list, so the result can take the place of a list
    // row. It takes the environment as stored text and compares it exactly.
    std::optional<QSqlRecord> r = db::fetchOne(connection(),
                                               u"SELECT "_s + kListColumns
                                                   + u" FROM tbNFCe WHERE DOC_EMIT = ? AND AMBIENTE = ? AND SERIE = ? AND NUMNFCe = ?"_s,
                                               {issuerCnpj, environmentText, series, number});
    if (r)
        situationOnOneLine(*r);
    return r;
}

int TdmNFCe::FilterNFCeList(const ListFilter& filter, const QString& consoleIssuerCnpj, ListFilter* used, const QDate& today)
{
    // Works on a copy, so the caller's filter keeps what the user typed.
    ListFilter f = filter;
    // 1. blank issuer and dates
    if (f.issuerCnpj.trimmed().isEmpty())
        f.issuerCnpj = consoleIssuerCnpj;
    const bool bothEmpty = f.initialDate.trimmed().isEmpty() && f.finalDate.trimmed().isEmpty();
    // One unusable date resets both to today: a valid start with a blank end lists today's notes,
    // not everything since the start.
    if (bothEmpty || !parseFilterDate(f.initialDate).isValid() || !parseFilterDate(f.finalDate).isValid()) {
        f.initialDate = today.toString(u"dd/MM/yyyy"_s);
        f.finalDate = f.initialDate;
    }
    // 2. the filter panel shows the values used
    if (used)
        *used = f;
    // 3. the patterns
    const QString other = f.otherText.trimmed();
    // "rejei" becomes "%rejei%"; a blank text or a typed "%%" becomes "%%", which matches
    // everything.
    f.otherText = other.isEmpty() || other == u"%%"_s ? u"%%"_s : u"%"_s + f.otherText + u"%"_s;
    if (f.registerCode.trimmed().isEmpty())
        f.registerCode = u"%%"_s;
    if (f.operatorCode.trimmed().isEmpty())
        f.operatorCode = u"%%"_s;

    QVariantList params;
    QString sql = u"SELECT "_s + kListColumns + u" FROM tbNFCe"_s + listConditions(f, params) + u" ORDER BY NUMNFCe"_s;
    // A limit of 0 or less means no limit. As the rows are ordered by number, a limit keeps the
    // lowest numbers.
    if (f.limit > 0) {
        sql += u" LIMIT ?"_s;
        params << f.limit;
    }
    QList<QSqlRecord> rows = db::fetchAll(connection(), sql, params);
    for (QSqlRecord& r : rows)
        situationOnOneLine(r);
    m_list.rows = rows;
    m_list.last();
    // The list stands on its last row unless the wanted number is found. The loop does not stop at
    // a match, so when several series hold the number the last of those rows is chosen.
    if (!f.locateNumber.isEmpty())
        for (int i = 0; i < m_list.count(); ++i)
            if (m_list.rows.at(i).value(u"NUMNFCe"_s).toString() == f.locateNumber)
                m_list.current = i;
    // Uses the completed filter, so the total is worked out over the same conditions and limit as
    // the rows above.
    m_authorisedTotal = SumAuthorisedTotal(f);
    return m_list.count();
}

// Adds up the net value of the authorised notes in the list. The filter and limit stay in the
// inner query and the situation is tested outside, so with a limit of 100 it sums the authorised
// ones among those 100, not the first 100 authorised ones.
Money TdmNFCe::SumAuthorisedTotal(const ListFilter& f)
{
    QVariantList params;
    QString inner = u"SELECT VLR_LIQUIDO, SITUACAO FROM tbNFCe"_s + listConditions(f, params) + u" ORDER BY NUMNFCe"_s;
    if (f.limit > 0) {
        inner += u" LIMIT ?"_s;
        params << f.limit;
    }
    // Bound last, since its placeholder stands after the whole inner query.
    params << kAuthorised;
    return Money::fromDb(db::scalar(connection(), u"SELECT SUM(VLR_LIQUIDO) FROM ("_s + inner + u") q WHERE SITUACAO = ?"_s, params));
}

QString TdmNFCe::CountPanelText() const
{
    return u"NFCe(s): "_s + Money::fromUnits(m_list.count()).format(u"###,###,##0");
}

QString TdmNFCe::TotalPanelText() const
{
    // Shows the total stored by the last FilterNFCeList and does not work it out again.
    return u"R$ "_s + m_authorisedTotal.format(u"###,###,##0.00");
}

// ---- the work table

namespace {
const QString kTempTable = u"tmpNFCeItem"_s;

// Naming the temporary schema makes sure a permanent table of the same name is not read or emptied
// by mistake.
QString tempScope(const db::Dialect& d)
{
    return d.isSqlite() ? u"temp."_s : u"pg_temp."_s;
}

// SQLite lists temporary tables in sqlite_temp_master. In PostgreSQL to_regclass gives NULL for an
// unknown name instead of an error; the name is in lower case because unquoted identifiers are
// stored so.
bool tempTableExists(QSqlDatabase c)
{
    const db::Dialect d = db::Dialect::of(c);
    if (d.isSqlite())
        return db::scalar(c, u"SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'table' AND name = ?"_s, {kTempTable}).toInt() > 0;
    return !db::scalar(c, u"SELECT to_regclass(?)"_s, {u"pg_temp."_s + kTempTable.toLower()}).isNull();
}
} // namespace

// Can be called repeatedly: an existing table is kept together with its rows, so
// ClearTempItemTable has to empty it between notes. A temporary table belongs to its connection
// and disappears with it.
void TdmNFCe::CreateTempItemTable()
{
    QSqlDatabase c = connection();
    if (tempTableExists(c))
        return;
    const db::Dialect d = db::Dialect::of(c);
    auto text = [&](int n) { return d.columnType(db::ColumnType::VarChar, n); };
    const QString m = d.columnType(db::ColumnType::Money);
    const QString i = d.columnType(db::ColumnType::Integer);
    // IdxNfe, CSTII, II and ValorII are not filled by AddTempItem and stay NULL, which is why
    // StoreNote reads II and ValorII through COALESCE.
    const QList<std::pair<const char*, QString>> columns{
        {"IdxNfe", i},         {"Doc_Emit", text(20)},   {"Ser_NFe", text(3)},     {"Num_NFe", text(10)},
        {"Item", i + u" NOT NULL"_s}, {"Codigo", text(20)}, {"Barras", text(20)}, {"Descricao", text(250)},
        {"Und", text(10)},     {"NCM", text(9)},         {"Qtd", m},               {"Valor", m},
        {"DescItem", m},       {"Total", m},             {"CSTOrigem", text(1)},   {"CSTII", text(2)},
        {"II", m},             {"ValorII", m},           {"CSTIpi", text(2)},      {"Ipi", m},
        {"ValorIpi", m},       {"CSTIcms", text(2)},     {"Icms", m},              {"ValorIcms", m},
        {"RedBase", m},        {"CSTPis", text(2)},      {"Pis", m},               {"ValorPis", m},
        {"CSTCofins", text(2)}, {"Cofins", m},           {"ValorCofins", m},       {"Iss", m},
        {"ValorIss", m},       {"AliqAproxTributos", m}, {"ValorAproxTributos", m}, {"CFOP", text(4)},
        {"Csosn", text(4)},    {"PercDesc", m},          {"ValorDesc", m},         {"DescontoTotal", m},
        {"PercAcresc", m},     {"ValorAcresc", m},       {"AcrescimoTotal", m},    {"TpDesc", text(1)}};
    QStringList parts;
    for (const auto& [name, type] : columns)
        parts << QString::fromLatin1(name) + u' ' + type;
    db::exec(c, u"CREATE TEMP TABLE "_s + kTempTable + u" ("_s + parts.join(u", "_s) + u')');
}

void TdmNFCe::ClearTempItemTable()
{
    // Empties the table but does not drop it, and does nothing to the database if the table was
    // not created yet.
    QSqlDatabase c = connection();
    if (tempTableExists(c))
        db::exec(c, u"DELETE FROM "_s + tempScope(db::Dialect::of(c)) + kTempTable);
    // the rows read of the table go with it: a screen showing the work
    // table after a note was issued shows it empty, not the note's items
    m_tempItems.rows.clear();
    m_tempItems.first();
}

void TdmNFCe::AddTempItem(const TempItem& it)
{
    // The setting is read for each item and decides on truncation for the whole row, not just the
    // amounts: with it on, a quantity of 0.4567 is stored as 0.45.
    const bool truncate = m_nucleo.parametro().GetGeralBalancaTruncarValor();
    // cut to two decimals, or kept with the four decimals of money (the
    // approximate tax rate and value with two)
    auto v = [&](Money m) { return money(truncate ? m.truncated(2) : m); };
    // With truncation off, an approximate value of 1.2360 is rounded to 1.24, where v would keep
    // all four decimals; with it on, both give 1.23.
    auto approx = [&](Money m) { return money(truncate ? m.truncated(2) : m.round2()); };
    QSqlDatabase c = connection();
    // The columns are grouped by kind and not in the table's order. The column list, the
    // placeholders and the values below must be changed together.
    db::runKept(c,
             u"INSERT INTO "_s + tempScope(db::Dialect::of(c)) + kTempTable
                 + u" (Doc_Emit, Ser_NFe, Num_NFe, Codigo, Barras, Descricao, Und, NCM, CSTOrigem, CSTIcms, CSTIpi, CSTPis, "
                   "CSTCofins, Csosn, TpDesc, Item, CFOP, RedBase, Qtd, Valor, DescItem, Total, Icms, Ipi, Pis, Cofins, Iss, "
                   "AliqAproxTributos, ValorIcms, ValorIpi, ValorPis, ValorCofins, ValorIss, ValorAproxTributos, PercDesc, "
                   "ValorDesc, DescontoTotal, PercAcresc, ValorAcresc, AcrescimoTotal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                   "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
             {it.issuer, it.series, it.number, it.productCode, it.barCode, it.description, it.unit, it.ncm, it.cstOrigem, it.cstIcms,
              it.cstIpi, it.cstPis, it.cstCofins, it.csosn, it.discountKind, it.item, it.cfop, v(it.redBase), v(it.quantity),
              v(it.value), v(it.itemDiscount), v(it.total), v(it.icms), v(it.ipi), v(it.pis), v(it.cofins), v(it.iss),
              approx(it.approxTaxRate), v(it.icmsValue), v(it.ipiValue), v(it.pisValue), v(it.cofinsValue), v(it.issValue),
              approx(it.approxTaxValue), v(it.discountShare), v(it.discountValue), v(it.discountTotal), v(it.surchargeShare),
              v(it.surchargeValue), v(it.surchargeTotal)});
}

// Turns the work table into a stored note, inside one transaction: the unissued row goes, then
// come the header, the items and the XML. The work table is neither filtered by number nor emptied
// here, so it must hold the items of this note alone.
void TdmNFCe::StoreNote(const HeaderRow& h, const QString& xmlPath)
{
    checkLength(h.store, 2, u"Loja"_s);
    checkLength(h.cnf, 8, u"Código numérico"_s);
    QSqlDatabase c = connection();
    const QString env = EnvironmentText(h.environment);
    db::Transaction t(c);
    // the row that held the number while the note was made gives it its place
    const QList<QSqlRecord> held =
        db::fetchAll(c, u"SELECT SITUACAO FROM tbNFCe WHERE DOC_EMIT = ? AND AMBIENTE = ? AND SERIE = ? AND NUMNFCe = ?"_s,
                     {h.issuer, env, h.series, h.number});
    // Just the unissued placeholder is removed. A row in another situation is a note in its own
    // right and is not deleted to make room.
    if (!held.isEmpty() && IsUnissued(held.first().value(0).toString()))
        db::exec(c, u"DELETE FROM tbNFCe WHERE DOC_EMIT = ? AND AMBIENTE = ? AND SERIE = ? AND NUMNFCe = ?"_s,
                 {h.issuer, env, h.series, h.number});
    InsertHeaderRow(h);
    const db::Dialect d = db::Dialect::of(c);
    // The four key values stand in a SELECT list and not against a column, so the CAST states
    // their type.
    const QString key = d.columnType(db::ColumnType::VarChar, 20);
    // The work table's Codigo goes to CODLIN and its Barras to CODPRD. CST joins origin and ICMS
    // code, "0" and "60" giving "060"; COALESCE keeps a NULL half from making the whole result
    // NULL.
    db::exec(c,
             u"INSERT INTO tbNFCeItem (DOC_EMIT, AMBIENTE, SERIE, NUMNFCe, ITEM, CODLIN, CODPRD, DESCRICAO, QUANTIDADE, UNIDADE, "
             "VALOR, DESCONTO, ACRESCIMO, TPDESC, NCM, ORIGEM, CST_II, PERC_II, VALOR_II, CST_IPI, PERC_IPI, VALOR_IPI, CST_ICMS, "
             "PERC_ICMS, VALOR_ICMS, CST_PIS, PERC_PIS, VALOR_PIS, CST_COFINS, PERC_COFINS, VALOR_COFINS, CSOSN, CFOP, CST) "
             "SELECT CAST(? AS "_s + key + u"), CAST(? AS "_s + key + u"), CAST(? AS "_s + key + u"), CAST(? AS "_s + key
                 + u"), Item, Codigo, Barras, Descricao, Qtd, Und, Valor, DescItem, ValorAcresc, TpDesc, NCM, CSTOrigem, "
                   "CSTII, COALESCE(II, 0), COALESCE(ValorII, 0), CSTIpi, Ipi, ValorIpi, CSTIcms, Icms, ValorIcms, CSTPis, Pis, "
                   "ValorPis, CSTCofins, Cofins, ValorCofins, Csosn, CFOP, COALESCE(CSTOrigem, '') || COALESCE(CSTIcms, '') FROM "_s
                 + tempScope(d) + kTempTable,
             {h.issuer, env, h.series, h.number});
    // If the XML cannot be read this throws before commit, so the header and items are not
    // committed without it.
    SetPathAndLoadXml(h.series, h.number, xmlPath, h.issuer, h.environment);
    t.commit();
}

// Overwrites the tax values of the rows with this item number. The amounts are stored as passed,
// without the truncation of AddTempItem, and m_tempItems shows them after the next OpenTempItems.
void TdmNFCe::SetTempItemTaxes(int item, Money icms, Money ipi, Money pis, Money cofins, Money iss)
{
    QSqlDatabase c = connection();
    db::exec(c,
             u"UPDATE "_s + tempScope(db::Dialect::of(c)) + kTempTable
                 + u" SET ValorIcms = ?, ValorIpi = ?, ValorPis = ?, ValorCofins = ?, ValorIss = ? WHERE Item = ?"_s,
             {money(icms), money(ipi), money(pis), money(cofins), money(iss), item});
}

// Reads the work table into memory in item order. The table must exist, so CreateTempItemTable
// comes first.
int TdmNFCe::OpenTempItems()
{
    QSqlDatabase c = connection();
    m_tempItems.rows = db::fetchAll(c, u"SELECT * FROM "_s + tempScope(db::Dialect::of(c)) + kTempTable + u" ORDER BY Item"_s);
    m_tempItems.first();
    return m_tempItems.count();
}

// ---- the sale

void TdmNFCe::SetSaleNoteNumber(const QString& store, const QString& saleNumber, const QDate& saleDate, const QString& nfceNumber)
{
    // Writes the note's number into the sale. If no sale of that day and store has Status 1, no
    // row changes and no error is raised.
    db::exec(connection(),
             u"UPDATE Notven SET NumeroNF = ? WHERE Numnfi = ? AND Status = 1 AND Dtanfi >= ? AND Dtanfi < ? AND Codloj = ?"_s,
             {nfceNumber, saleNumber, saleDate, dayAfter(saleDate), store});
}

// When several sales carry the number, the latest date wins. The store is not compared.
QDate TdmNFCe::GetSaleDate(const QString& saleNumber)
{
    return db::toDate(
        db::scalar(connection(), u"SELECT Dtanfi FROM Notven WHERE Status = 1 AND Numnfi = ? ORDER BY Dtanfi DESC LIMIT 1"_s, {saleNumber}));
}

// A sale that is not found gives false, the same as one that was not cancelled.
bool TdmNFCe::SaleIsCancelled(const QString& store, const QString& saleNumber, const QDate& saleDate)
{
    return db::scalar(connection(),
                      u"SELECT COUNT(Numnfi) FROM Notven WHERE Cancelado = 1 AND Status = 1 AND Codloj = ? AND Numnfi = ? "
                      "AND Dtanfi >= ? AND Dtanfi < ?"_s,
                      {store, saleNumber, saleDate, dayAfter(saleDate)})
               .toInt()
           > 0;
}

// Prepares the sale's outgoing lines for the note, in two passes: the first adds up the totals,
// the second builds one row per line with the shares worked out from them. excludeServices leaves
// out service items and also changes how the discount is found and how the lines are sorted.
int TdmNFCe::OpenSaleItems(const QString& store, const QString& saleNumber, bool excludeServices, const QDate& saleDate)
{
    QSqlDatabase c = connection();
    // Serves both queries below, because saleKey holds the four placeholders in this order and
    // itemKey adds none.
    const QVariantList key{saleNumber, saleDate, dayAfter(saleDate), store};
    const QString sale = u"FROM Iteven I JOIN Notven N ON (N.Numnfi = I.Numnfi AND N.Dtanfi = I.DTASAI AND N.Status = I.Status "
                         "AND N.Codloj = I.Codloj) "_s;
    // only issued sales that were not cancelled take part
    const QString saleKey = u"N.Numnfi = ? AND N.Dtanfi >= ? AND N.Dtanfi < ? AND N.Codloj = ? AND N.Status = 1 AND N.Cancelado = 0 "
                            "AND N.Cupom = 1"_s;
    const QString itemKey = saleKey + (excludeServices ? u" AND COALESCE(I.Servico, 0) = 0"_s : QString());
    // The header supplies the sale's own discount and surcharge, which the item rows do not carry.
    const auto header = db::fetchOne(c, u"SELECT N.Descon, N.Acrescimo FROM Notven N WHERE "_s + saleKey, key);
    // the items: every sum is worked out here, in money
    const QList<QSqlRecord> items = db::fetchAll(
        c,
        u"SELECT N.CODOPE, I.Numnfi, I.CODLIN, I.Codprd, I.DESPRD, I.Quanti, I.und, I.prcven, I.Multiplo, I.Codven, I.Codcli, "
        "F.Nomabv AS Nomven, CASE WHEN C.Tipcli = 0 THEN C.Cpf ELSE C.Cgc END AS Doc_Dest, P.Icms, P.Ipi, P.Pis, P.Cofins, P.Iss, "
        "P.CSTORIGEM, P.CSTICMS, P.CSTIPI, P.CSTPIS, P.CSTCOFINS, P.CSOSN, COALESCE(NULLIF(P.NCM, ''), L.NCM) AS NCM, P.RedBase, "
        "I.DescItem, I.vlrAcrescimoItem, I.entsai, I.ITENS, F.Codcpf AS CPFVendedor, R.Cgc AS CNPJRevendedor "_s
            + sale
            + u"LEFT JOIN Prodto P ON (P.Codprd = I.Codprd) LEFT JOIN Linhas L ON (L.Codlin = P.Codlin) "
              "LEFT JOIN tbFuncionarios F ON (F.Codfun = I.Codven) LEFT JOIN Clientes C ON (C.Codcli = N.Codcli) "
              "LEFT JOIN Clientes R ON (R.Codcli = N.idRevendedor) WHERE "_s
            + itemKey,
        key);
    // Lines marked "E" are goods coming in and "S" goods going out. Discounts are summed over both
    // kinds, but just the outgoing lines are kept for the note.
    Money entryTotal, exitTotal, itemDiscounts;
    QList<QSqlRecord> exits;
    for (const QSqlRecord& r : items) {
        const Money q = Money::fromDb(r.value(u"Quanti"_s));
        const Money price = Money::fromDb(r.value(u"prcven"_s));
        const Money discount = Money::fromDb(r.value(u"DescItem"_s));
        const QString direction = r.value(u"entsai"_s).toString().trimmed().toUpper();
        itemDiscounts += discount;
        if (direction == u"E"_s)
            entryTotal += q.mul(price - discount);
        else if (direction == u"S"_s) {
            // Rounded line by line, so the total equals the sum of the rounded lines and not the
            // rounding of a sum.
            exitTotal += q.mul(price).round2();
            exits << r;
        }
    }
    // Goods coming in with a value above zero make the sale an exchange, and their value can then
    // count as a discount.
    const bool exchange = entryTotal > Money();
    // With excludeServices the discount is the items' own discounts plus the value of the goods
    // taken in; without it, the header's figure is used. For outgoing lines of 100.00, item
    // discounts of 5.00 and an incoming line of 20.00 without discount, the first way gives 25.00.
    const Money discountTotal = excludeServices ? itemDiscounts + (exchange ? entryTotal : Money())
                                                : (header ? Money::fromDb(header->value(0)) : Money());
    Money discountShare;
    // The share is a fraction, not a percentage: 25.00 over 100.00 gives 0.25. An outgoing total
    // of zero would mean dividing by zero, so the share is set to 1; with no discount it stays 0.
    if (exitTotal.isZero())
        discountShare = Money::fromUnits(1);
    else if (discountTotal > Money() && exitTotal > Money())
        discountShare = discountTotal.div(exitTotal);
    const Money surchargeTotal = header ? Money::fromDb(header->value(1)) : Money();
    // The same fraction for the surcharge: 10.00 over 100.00 gives 0.10. It is 0 if either figure
    // is not above zero.
    const Money surchargeShare = surchargeTotal > Money() && exitTotal > Money() ? surchargeTotal.div(exitTotal) : Money();

    // Holds a finished row beside its two sort keys, so sorting need not read values back out of
    // the record.
    struct Line {
        QSqlRecord row;
        Money priceTotal;
        qint64 order;
    };
    QList<Line> lines;
    // A second pass is needed because the shares and totals written into each row depend on the
    // whole sale.
    for (const QSqlRecord& r : exits) {
        // prcven is the price for Multiplo units, and a missing or zero Multiplo counts as 1 to
        // avoid dividing by zero. For 3 units at 10.00 with a Multiplo of 2, the line total is
        // 15.00 and the unit price 5.00.
        Money multiple = Money::fromDb(r.value(u"Multiplo"_s));
        if (multiple.isZero())
            multiple = Money::fromUnits(1);
        const Money q = Money::fromDb(r.value(u"Quanti"_s));
        const Money price = Money::fromDb(r.value(u"prcven"_s));
        const Money priceTotal = q.mul(price).div(multiple).round2();
        // A product without a value here gets 100, so zero does not reach the row.
        Money redBase = Money::fromDb(r.value(u"RedBase"_s));
        if (redBase.isZero())
            redBase = Money::fromUnits(100);
        // Totals, shares and the exchange flag concern the whole sale and are repeated in each
        // row, so a reader must not add them up over the lines.
        QSqlRecord out = record({
            {u"CodOpe"_s, r.value(u"CODOPE"_s)},
            {u"Numnfi"_s, r.value(u"Numnfi"_s)},
            {u"Codlin"_s, r.value(u"CODLIN"_s)},
            {u"Codprd"_s, r.value(u"Codprd"_s)},
            {u"Desprd"_s, r.value(u"DESPRD"_s)},
            {u"Troca"_s, exchange ? 1 : 0},
            {u"Quanti"_s, raw(q)},
            {u"Und"_s, r.value(u"und"_s)},
            {u"Prcven"_s, raw(price.div(multiple))},
            {u"Codven"_s, r.value(u"Codven"_s)},
            {u"Codcli"_s, r.value(u"Codcli"_s)},
            {u"Nomven"_s, r.value(u"Nomven"_s)},
            {u"Doc_Dest"_s, r.value(u"Doc_Dest"_s)},
            {u"Icms"_s, raw(Money::fromDb(r.value(u"Icms"_s)))},
            {u"Ipi"_s, raw(Money::fromDb(r.value(u"Ipi"_s)))},
            {u"Pis"_s, raw(Money::fromDb(r.value(u"Pis"_s)))},
            {u"Cofins"_s, raw(Money::fromDb(r.value(u"Cofins"_s)))},
            {u"Iss"_s, raw(Money::fromDb(r.value(u"Iss"_s)))},
            {u"CSTOrigem"_s, r.value(u"CSTORIGEM"_s)},
            {u"CSTIcms"_s, r.value(u"CSTICMS"_s)},
            {u"CSTIpi"_s, r.value(u"CSTIPI"_s)},
            {u"CSTPis"_s, r.value(u"CSTPIS"_s)},
            {u"CSTCofins"_s, r.value(u"CSTCOFINS"_s)},
            {u"Csosn"_s, r.value(u"CSOSN"_s)},
            {u"NCM"_s, r.value(u"NCM"_s)},
            {u"TpDesc"_s, u"P"_s},
            {u"PercDesc"_s, raw(discountShare)},
            {u"DescontoTotal"_s, raw(discountTotal)},
            {u"PercAcrescimo"_s, raw(surchargeShare)},
            {u"AcrescimoTotal"_s, raw(surchargeTotal)},
            {u"PrecoTotal"_s, raw(priceTotal)},
            {u"RedBase"_s, raw(redBase)},
            {u"DescItem"_s, raw(Money::fromDb(r.value(u"DescItem"_s)))},
            {u"vlrAcrescimoItem"_s, raw(Money::fromDb(r.value(u"vlrAcrescimoItem"_s)))},
            {u"TotalEntrada"_s, raw(entryTotal)},
            {u"TotalSaida"_s, raw(exitTotal)},
            {u"CPFVendedor"_s, r.value(u"CPFVendedor"_s)},
            {u"CNPJRevendedor"_s, r.value(u"CNPJRevendedor"_s)},
        });
        lines << Line{out, priceTotal, r.value(u"ITENS"_s).toLongLong()};
    }
    // With excludeServices the lines go from the smallest total to the largest, which puts the
    // largest last; otherwise they follow ITENS. The sort is stable, so lines with equal keys stay
    // in the order they were read.
    std::stable_sort(lines.begin(), lines.end(), [&](const Line& a, const Line& b) {
        return excludeServices ? a.priceTotal < b.priceTotal : a.order < b.order;
    });
    m_saleItems.rows.clear();
    for (const Line& l : lines)
        m_saleItems.rows << l.row;
    m_saleItems.first();
    return m_saleItems.count();
}

int TdmNFCe::OpenPayments(const QString& store, const QString& saleNumber, const QDate& saleDate)
{
    // Payments of the same kind are merged: 30.00 and 20.00 under one type give a single row of
    // 50.00. The joins are inner, so a payment whose operation or type has no row does not appear.
    m_payments.rows = db::fetchAll(
        connection(),
        u"SELECT T.NOMTIP AS FormaPag, T.TipDin, T.TipCheq, T.TipCart, T.TipCred, T.TipTicket, T.TipDeb, T.TipConv, T.Tef AS TEF, "
        "SUM(P.Vlrpag) AS VlrPag, SUM(P.Troco) AS Troco FROM notven3 P JOIN operac O ON (O.Codope = P.Codope) "
        "JOIN tipcrd T ON (T.CODTIP = O.Codtip) WHERE P.Numnfi = ? AND P.Dtanfi >= ? AND P.Dtanfi < ? AND P.Codloj = ? "
        "GROUP BY T.NOMTIP, T.TipDin, T.TipCheq, T.TipCart, T.TipCred, T.TipTicket, T.TipDeb, T.TipConv, T.Tef ORDER BY T.TipDin"_s,
        {saleNumber, saleDate, dayAfter(saleDate), store});
    m_payments.first();
    return m_payments.count();
}

// A failed read gives an empty text, so the caller cannot tell it from a sale without additional
// information.
QString TdmNFCe::GetSaleAdditionalInfo(const QString& store, const QString& saleNumber, int status, const QDate& saleDate)
{
    try {
        return db::scalar(connection(),
                          u"SELECT InfAdicional5 FROM Notven WHERE Codloj = ? AND Numnfi = ? AND Dtanfi >= ? AND Dtanfi < ? AND Status = ?"_s,
                          {store, saleNumber, saleDate, dayAfter(saleDate), status})
            .toString();
    } catch (const std::exception&) {
        return QString();
    }
}

// ---- look-ups

QString TdmNFCe::GetCest(const QString& ncm)
{
    // LIMIT has no ORDER BY beside it, so if an NCM has several rows, which CEST is returned is
    // not fixed. No row gives an empty text.
    return db::scalar(connection(), u"SELECT CEST FROM tbFiscalCEST WHERE NCM = ? LIMIT 1"_s, {ncm}).toString();
}

QString TdmNFCe::GetCustomerName(const QString& customerCode)
{
    return db::scalar(connection(), u"SELECT Nomcli FROM Clientes WHERE Codcli = ?"_s, {customerCode}).toString();
}

Money TdmNFCe::IssuerIssRate(const QString& companyCode)
{
    return Money::fromDb(db::scalar(connection(), u"SELECT AliquotaISS FROM Empresas WHERE Codemp = ?"_s, {companyCode}));
}

QString TdmNFCe::GetCfopForCst(const QString& issuerId, const QString& cst)
{
    // Passes this object's connection to the overload below, which holds the query.
    return GetCfopForCst(connection(), issuerId, cst);
}

// Takes the connection as a parameter, so a caller can have the lookup run on one of its own. An
// empty text means the CST has no CFOP for this issuer.
QString TdmNFCe::GetCfopForCst(QSqlDatabase connection, const QString& issuerId, const QString& cst)
{
    return db::scalarKept(connection, u"SELECT CFOP FROM tbFiscalCSTCFOP WHERE idEmitente = ? AND CST = ?"_s, {issuerId, cst}).toString();
}

// Works like the other Open methods here: the member's rows are replaced, the position goes to the
// first one, and the count is returned, 0 when nothing matched.
int TdmNFCe::OpenCustomer(const QString& customerCode)
{
    m_customer.rows = db::fetchAll(connection(), u"SELECT * FROM Clientes WHERE Codcli = ?"_s, {customerCode});
    m_customer.first();
    return m_customer.count();
}

// Takes a LIKE pattern, not a code: "%" lists all companies, and a literal % or _ needs a
// backslash before it.
int TdmNFCe::OpenIssuers(const QString& codePattern)
{
    m_issuers.rows = db::fetchAll(connection(), u"SELECT * FROM Empresas WHERE Codemp LIKE ? ESCAPE '\\' ORDER BY Codemp"_s, {codePattern});
    m_issuers.first();
    return m_issuers.count();
}

int TdmNFCe::OpenStates()
{
    // tbMunicipio has a row per city, so DISTINCT reduces it to one row per state.
    const db::Dialect d = db::Dialect::of(connection());
    m_states.rows = db::fetchAll(connection(),
                                 u"SELECT DISTINCT SiglaUF, NomeUf, UF FROM tbMunicipio ORDER BY "_s + d.ciOrder(u"NomeUf"_s));
    m_states.first();
    return m_states.count();
}

namespace {
QList<QSqlRecord> cities(QSqlDatabase c, const QString& state)
{
    // CodMunic joins the state's code and the city's: "35" and "50308" give "3550308".
    // CityNameAndState takes the same key apart again.
    return db::fetchAll(c,
                        u"SELECT UF, munic AS Munic, SiglaUF, UF || munic AS CodMunic, NomeMunic FROM tbMunicipio WHERE UF = ? "
                        "ORDER BY UF, munic"_s,
                        {state});
}
} // namespace

// Splits a city key into its first two characters, the state, and the rest, the city: "3550308" is
// looked up as "35" and "50308". A key too short to have both parts, or one that is not found,
// gives two empty texts.
std::pair<QString, QString> TdmNFCe::CityNameAndState(const QString& cityKey)
{
    const QString key = cityKey.trimmed();
    if (key.size() < 3)
        return {};
    const auto r = db::fetchOne(connection(), u"SELECT NomeMunic, SiglaUF FROM tbMunicipio WHERE UF = ? AND munic = ?"_s,
                                {key.left(2), key.mid(2)});
    if (!r)
        return {};
    return {r->value(0).toString(), r->value(1).toString()};
}

// The issuer's cities are kept apart from the recipient's, so loading the cities of one state does
// not replace the list of the other.
int TdmNFCe::OpenIssuerCities(const QString& stateCode)
{
    m_issuerCities.rows = cities(connection(), stateCode);
    m_issuerCities.first();
    return m_issuerCities.count();
}

int TdmNFCe::OpenRecipientCities(const QString& stateCode)
{
    m_recipientCities.rows = cities(connection(), stateCode);
    m_recipientCities.first();
    return m_recipientCities.count();
}

int TdmNFCe::OpenCountries()
{
    m_countries.rows = db::fetchAll(connection(), u"SELECT idPais, Pais FROM tbPais ORDER BY idPais"_s);
    m_countries.first();
    return m_countries.count();
}

int TdmNFCe::OpenCertificate(const QString& companyCode, int environment)
{
    // The environment is compared as a number in this table, unlike the text in tbNFCe, so
    // EnvironmentText is not used.
    m_certificate.rows = db::fetchAll(connection(),
                                      u"SELECT * FROM tbEmpresaCertifDigital WHERE idempresa = ? AND ambientecertifdigital = ?"_s,
                                      {companyCode, environment});
    m_certificate.first();
    return m_certificate.count();
}

int TdmNFCe::OpenXmlDownloaders(const QString& companyCode)
{
    const db::Dialect d = db::Dialect::of(connection());
    m_downloaders.rows = db::fetchAll(connection(),
                                      u"SELECT * FROM tbEmpresaAutXML WHERE idempresa = ? ORDER BY "_s + d.ciOrder(u"nomeautxml"_s),
                                      {companyCode});
    m_downloaders.first();
    return m_downloaders.count();
}

} // namespace nfce
