/*
 * Gives out customer codes, works out balances and debts, writes rows of Clientes and fills the
 * row sets used by the customer register, searches, reports and note forms. Opening methods build
 * a statement for the database in use, replace one member row set and place it on its first row;
 * many return the row count. The account view is chained: its instalment list decides which
 * payments are shown, and moving in that list reads them again. Code numbering relies on named
 * counters, so that workstations do not get the same number. Several money queries turn a database
 * error into zero, whereas the other methods let it reach the caller.
 */
#include "backoffice/registers/Tdmclientes.h"

#include "core/Counters.h"
#include "core/DateRange.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Money.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"

#include <QSqlField>

#include <algorithm>
#include <functional>
#include <stdexcept>

Tdmclientes::Tdmclientes(TNucleo& nucleo) : m_nucleo(nucleo) {}

Tdmclientes::Tdmclientes(TNucleo& nucleo, QSqlDatabase connection)
    : m_nucleo(nucleo), m_connection(connection), m_ownConnection(true)
{
}

// The flag, not the state of m_connection, makes the choice, so a connection given to the
// constructor is used even if it is closed. Otherwise the core's connection is fetched anew at
// each call.
QSqlDatabase Tdmclientes::connection() const { return m_ownConnection ? m_connection : m_nucleo.conexao().GetAdoConnection(); }

namespace {

// The digits as a number; -1 when the text is empty or holds anything else.
qint64 numberOf(const QVariant& v)
{
    const QString t = v.isNull() ? QString() : v.toString().trimmed();
    if (t.isEmpty())
        return -1;
    // Signs and decimal points are refused too, so "-5" also gives -1 and a negative result can
    // only mean that there was no number. Leading zeros are harmless: "00000041" gives 41.
    for (QChar c : t)
        if (!c.isDigit())
            return -1;
    return t.toLongLong();
}

} // namespace

// Read by InsertWithNextStoreCode under the lock of the counter
// ("Clientes", "loja|" + prefix); NextStoreCustomerCode alone only shows it.
qint64 Tdmclientes::highestStoreNumber(const QString& prefix)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    // The statement fixes the layout of a store code as two characters of prefix and eight of
    // number. The maximum is taken over text, which agrees with the numeric order because the
    // numbers are padded with zeros to the same length.
    return numberOf(db::scalar(d,
                               QStringLiteral("SELECT MAX(") + x.ciOrder(QStringLiteral("substr(Codcli, 3, 8)"))
                                   + QStringLiteral(") FROM Clientes WHERE substr(Codcli, 1, 2) = ?"),
                               {prefix}));
}

QString Tdmclientes::NextStoreCustomerCode(const QString& prefix)
{
    // With 41 as the highest number of store "01" the result is "0100000042". A store without
    // codes gives -1, which is raised to 0, so its first code ends in 00000001.
    return prefix + QString::number(std::max<qint64>(highestStoreNumber(prefix), 0) + 1).rightJustified(8, QLatin1Char('0'));
}

QString Tdmclientes::InsertWithNextStoreCode(const QString& prefix, const std::function<void(const QString& code)>& insert)
{
    // The transaction is opened before the counters are locked, and it spans the reading of the
    // highest number, the insert and the commit. Taking the number outside it would let two
    // workstations work out the same code.
    QSqlDatabase d = connection();
    db::Transaction t(d);
    counters::lock(d, QStringLiteral("Clientes"), QStringLiteral("loja|") + prefix);
    // read under the lock of the counter ("Clientes", "loja|" + prefix) just
    // taken; a number the student register shows before its row is written
    // (reserved on ("Clientes", "cadastro|" + prefix), NextCustomerCode) is
    // not given to a customer: the student's save would meet it taken
    const qint64 reserved = counters::lock(d, QStringLiteral("Clientes"),
                                           prefix.isEmpty() ? QStringLiteral("cadastro") : QStringLiteral("cadastro|") + prefix);
    // The larger of the stored and the reserved number wins: with 41 in the table and 43 reserved
    // by the register, the new code ends in 00000044.
    const QString code =
        prefix + QString::number(std::max({highestStoreNumber(prefix), reserved, qint64(0)}) + 1).rightJustified(8, QLatin1Char('0'));
    // The callback must write the row with exactly this code. If it throws, the commit is not
    // reached and no code is returned to the caller.
    insert(code);
    t.commit();
    return code;
}

QString Tdmclientes::NextCustomerCode(const QString& prefix)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    bool none = false;
    // With a prefix (the store's code, which the student register gives) the
    // number is the one after the prefix, within the codes that start with
    // it, as the customer register numbers: read as the first ten characters
    // of the greatest code, the store's own "0100000041" would give
    // "01100000042", a character more than the column holds, which the
    // register's box cuts and saves as another number.
    // Shown by the register before its row is written: reserved on the
    // counter ("Clientes", "cadastro", and "|" + the prefix when there is
    // one), so a second workstation gets the next.
    const QString key = prefix.isEmpty() ? QStringLiteral("cadastro") : QStringLiteral("cadastro|") + prefix;
    const qint64 next = counters::reserveNext(d, QStringLiteral("Clientes"), key, [&] {
        // This looks at the greatest code of the whole table, whatever its prefix. It is read even
        // when a prefix is given, because it also decides whether the table has any numeric code
        // yet.
        const qint64 top = numberOf(db::scalar(d, QStringLiteral("SELECT MAX(") + x.ciOrder(QStringLiteral("substr(Codcli, 1, 10)"))
                                                      + QStringLiteral(") FROM Clientes")));
        none = top < 0;
        return std::max<qint64>(prefix.isEmpty() ? top : highestStoreNumber(prefix), 0);
    });
    // Both conditions are needed. While the first customer is still unsaved the table stays empty,
    // but a second reservation gives a number above 1 and takes the padded form below.
    if (none && next == 1)
        return QStringLiteral("0000000001");
    return prefix + QString::number(next).rightJustified(8, QLatin1Char('0'));
}

Money Tdmclientes::GetBonusBalance(const QString& customer)
{
    try {
        // The ledger keeps a running balance, so the entry with the highest idLan already holds
        // the result and nothing is summed. No entry, a null balance and a failed query all give
        // zero, and the caller can't tell them apart.
        const auto r = db::fetchOne(connection(),
                                    QStringLiteral("SELECT vlrFinal FROM tbClienteBonus WHERE idCliente = ? ORDER BY idLan DESC LIMIT 1"),
                                    {customer});
        return r && !r->value(0).isNull() ? Money::fromDb(r->value(0)) : Money();
    } catch (const db::Error&) {
        return Money();
    }
}

Money Tdmclientes::GetCreditLimit(const QString& customer)
{
    try {
        // Zero stands for a missing customer, a null limit and a failed query alike.
        const QVariant v = db::scalar(connection(), QStringLiteral("SELECT LimiteCred FROM Clientes WHERE Codcli = ?"), {customer});
        return v.isNull() ? Money() : Money::fromDb(v);
    } catch (const db::Error&) {
        return Money();
    }
}

Money Tdmclientes::UnbilledCouponInstalments(const QString& kindFlag, const QString& customer)
{
    QSqlDatabase d = connection();
    const QString sameDay = QStringLiteral("n.Dtanfi = r.Dtanfi");
    // kindFlag becomes part of the statement as a column of Tipcrd, since a column name can't be
    // bound; pass a fixed name, as debt does. A note is matched by number, store and date
    // together, and cancelled notes are left out. Errors are not caught here, so debt's handler
    // sees them.
    const QVariant unbilled =
        db::scalar(d,
                   QStringLiteral("SELECT SUM(r.valparc) FROM tbContasReceber r JOIN Operac o ON (o.Codope = r.codope) "
                                  "JOIN Tipcrd t ON (t.CODTIP = o.Codtip) JOIN Notven n ON (n.Numnfi = r.Numnfi AND n.Codloj = r.Codloj AND ")
                       + sameDay
                       + QStringLiteral(" AND n.Status = 1) WHERE r.Codcli = ? AND coalesce(r.Faturado, 0) = 0 AND t.") + kindFlag
                       + QStringLiteral(" = 1 AND n.Cupom = 1 AND coalesce(n.Cancelado, 0) = 0"),
                   {customer});
    return unbilled.isNull() ? Money() : Money::fromDb(unbilled);
}

// The debt has two parts: open titles of the kind named by the flag, and coupon instalments not
// yet billed. An error in either part makes the whole result zero, even if the first part had
// already been added.
Money Tdmclientes::debt(const QString& flag, const QString& customer, bool checkByNumber)
{
    try {
        QSqlDatabase d = connection();
        // %1 stays open in this text so that the same subquery can return either Numtit or idxcr0;
        // each use fills it with the column it compares.
        const QString kindTitles = QStringLiteral("SELECT c0.%1 FROM tbContas00 c0 JOIN Operac o ON (o.Codope = c0.Codope) "
                                                  "JOIN Tipcrd t ON (t.CODTIP = o.Codtip) WHERE t.")
                                   + flag + QStringLiteral(" = 1");
        Money total;
        db::Transaction tx(d);
        bool titles = true;
        // With checkByNumber the customer must first have an open title whose Numtit belongs to
        // the kind, and only then are amounts summed, matched by idxcr0. A count of zero skips the
        // titles but not the coupon instalments. Without the flag there is no count, and the sum
        // itself is matched by Numtit.
        if (checkByNumber)
            titles = db::scalar(d,
                                QStringLiteral("SELECT COUNT(*) FROM tbContas01 WHERE Codcli = ? AND Status = 0 AND Numtit IN (")
                                    + kindTitles.arg(QStringLiteral("Numtit")) + QStringLiteral(")"),
                                {customer})
                         .toLongLong()
                     > 0;
        if (titles) {
            const QString key = checkByNumber ? QStringLiteral("idxcr0") : QStringLiteral("Numtit");
            // What is open is the total less the part already paid: a title of 100.00 with 30.00
            // paid adds 70.00. The inner coalesce keeps a title with a null payment in the sum;
            // the sum itself is null when no title matches.
            const QVariant open = db::scalar(d,
                                             QStringLiteral("SELECT SUM(coalesce(Vlrtot, 0) - coalesce(Vlrpag, 0)) FROM tbContas01 "
                                                            "WHERE Codcli = ? AND Status = 0 AND ")
                                                 + key + QStringLiteral(" IN (") + kindTitles.arg(key) + QStringLiteral(")"),
                                             {customer});
            if (!open.isNull())
                total += Money::fromDb(open);
        }
        total += UnbilledCouponInstalments(flag, customer);
        tx.commit();
        return total;
    } catch (const db::Error&) {
        return Money();
    }
}

Money Tdmclientes::GetOpenAgreementDebt(const QString& customer) { return debt(QStringLiteral("TipConv"), customer, false); }

Money Tdmclientes::GetOpenStoreCreditDebt(const QString& customer)
{
    // A sale without a customer gets zero at once, without going to the database.
    if (customer.trimmed().isEmpty())
        return Money();
    return debt(QStringLiteral("TipCred"), customer, true);
}

// Unlike debt, this takes open titles of every kind and adds no unbilled coupons. For 10 March the
// limit is the start of 11 March, so a title due on the 10th at 18:00 is included.
Money Tdmclientes::GetOverdueDebt(const QString& customer, const QDate& date)
{
    try {
        QSqlDatabase d = connection();
        // due on the day or before: before the start of the next day
        const QVariant v = db::scalar(d,
                                      QStringLiteral("SELECT SUM(coalesce(Vlrtot, 0) - coalesce(Vlrpag, 0)) FROM tbContas01 WHERE Codcli = ? "
                                                     "AND Status = 0 AND Venc < ?"),
                                      {customer, db::dayStart(date.addDays(1))});
        return v.isNull() ? Money() : Money::fromDb(v);
    } catch (const db::Error&) {
        return Money();
    }
}

bool Tdmclientes::exists(const QString& column, const QString& text)
{
    // The matching rows stay in m_qry for the caller to show, and the next check of any column
    // replaces them. The comparison is exact, so a phone stored with other punctuation is not
    // found. The column name is joined to the statement and must come from code, as in the three
    // callers below.
    m_qry.rows = db::fetchAll(connection(),
                              QStringLiteral("SELECT codcli, nomcli, end1, ref1, baidados, fon1, fon2, fax FROM Clientes WHERE ") + column
                                  + QStringLiteral(" = ?"),
                              {text});
    m_qry.first();
    return !m_qry.isEmpty();
}

bool Tdmclientes::ExistsCustomerWithCpf(const QString& cpf) { return exists(QStringLiteral("cpf"), cpf); }
bool Tdmclientes::ExistsCustomerWithCnpj(const QString& cnpj) { return exists(QStringLiteral("cgc"), cnpj); }
bool Tdmclientes::ExistsCustomerWithPhone(const QString& phone) { return exists(QStringLiteral("fon1"), phone); }

QString Tdmclientes::FindCustomerCodeByPhone(const QString& phone)
{
    // Customers may share a phone; the order makes the lowest code the answer, and an empty text
    // means that nobody has it.
    const auto r = db::fetchOne(connection(), QStringLiteral("SELECT codcli FROM Clientes WHERE fon1 = ? ORDER BY codcli LIMIT 1"), {phone});
    return r ? r->value(0).toString() : QString();
}

QString Tdmclientes::FindCustomerCodeByCpf(const QString& cpf)
{
    // As with the phone, the lowest code wins if several customers have the same CPF.
    const auto r = db::fetchOne(connection(), QStringLiteral("SELECT codcli FROM Clientes WHERE CPF = ? ORDER BY codcli LIMIT 1"), {cpf});
    return r ? r->value(0).toString() : QString();
}

void Tdmclientes::InsertQuickCustomer(const QString& code, const QString& name, const QString& phone, const QString& country,
                                      const QString& state, const QString& city, const QString& cpf, const QString& birthDate,
                                      const QString& surname, const QString& style, const QString& facebook,
                                      const QString& instagram, const QString& heardFrom, const QString& email)
{
    // The system setting says whether the typed date begins with the month, and it must agree with
    // the format used by the screen that supplied the text.
    const bool monthFirst = m_nucleo.parametro().GetGeralPadraoConfigWin();
    auto piece = [&](int from, int length) {
        bool ok = false;
        const int v = birthDate.mid(from, length).trimmed().toInt(&ok);
        if (!ok)
            throw std::invalid_argument("Data de nascimento inválida: " + birthDate.toStdString());
        return v;
    };
    // The pieces are cut by position, so two-digit days and months and a four-digit year are
    // required. "05/03/1990" gives 5, 3 and 1990: 5 March normally, 3 May when the month comes
    // first. An empty or non-numeric piece throws here, before anything is written.
    const int first = piece(0, 2), second = piece(3, 2), year = piece(6, 4);
    const int day = monthFirst ? second : first;
    const int month = monthFirst ? first : second;
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    // Tipcli and the two timestamps are written into the statement itself, between the thirteen
    // text values and the three date parts. The bound list skips them, so a new column must be
    // added at the same place in both lists. A country that is not a number is stored as 0.
    db::exec(d,
             QStringLiteral("INSERT INTO Clientes (codcli, nomcli, fon1, idPais, idEstado, idCidade, CPF, Sobrenome, Estilo, Facebook, "
                            "Instagram, ComoConheceu, Email, Tipcli, dtacad, dtaatu, Diaanv, Mesanv, Anoanv) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ")
                 + x.currentDateTime() + QStringLiteral(", ") + x.currentDateTime() + QStringLiteral(", ?, ?, ?)"),
             {code, name, phone, country.toInt(), state, city, cpf, surname, style, facebook, instagram, heardFrom, email, day, month,
              year});
}

QString Tdmclientes::GetFirstCustomerCode()
{
    QSqlDatabase d = connection();
    // An empty table gives a null minimum, which is returned as an empty text.
    const QVariant v = db::scalar(d, QStringLiteral("SELECT MIN(") + db::Dialect::of(d).ciOrder(QStringLiteral("Codcli")) + QStringLiteral(") FROM Clientes"));
    return v.isNull() ? QString() : v.toString();
}

// Fills the account view in one go: instalments, the payments of the first one, four summaries and
// two ledgers. Only the ledger queries are guarded; an error in an earlier query leaves the
// method, and the sets after it keep their previous rows.
void Tdmclientes::OpenCustomerAccount(const QString& customer)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    // A settled title shows the days counted from its due date to its payment, while any other
    // shows the stored DiasAtrazo. The result reuses that column's name, so the grid reads one
    // column in both cases.
    const QString late = x.daysBetween(QStringLiteral("Venc"), QStringLiteral("Dtapag"));
    m_receivables.rows = db::fetchAll(d,
                                      QStringLiteral("SELECT DISTINCT idxcr1 AS idxCR1, NumLote AS numlote, NumParc AS numparc, Venc AS venc, Dtapag AS dtapag, "
                                                     "Vlrpag, Saldo AS saldo, Valor AS valor, Status AS stcf, CASE WHEN Dtapag IS NOT NULL AND Status = 1 THEN ")
                                          + late + QStringLiteral(" ELSE DiasAtrazo END AS DiasAtrazo FROM tbContas01 WHERE Codcli = ? ORDER BY venc, numlote, numparc"),
                                      {customer});
    m_receivables.first();
    OpenTitlePayments(m_receivables.value(QStringLiteral("idxCR1")).toLongLong());
    // The amount due is the value less discount plus interest and protest costs: 100 - 10 + (5 +
    // 0) = 95. The outer parentheses must stay, because the totals query below writes SUM directly
    // in front of this text and uses them as the call's own.
    const QString open = QStringLiteral("(coalesce(Valor, 0) - coalesce(Desconto, 0) + (coalesce(TotJuros, 0) + coalesce(Protesto, 0)))");
    // NULLIF turns a count of zero into null, so a customer without titles gets an empty average
    // instead of a division by zero.
    m_total.rows = db::fetchAll(d,
                                QStringLiteral("SELECT COUNT(*) AS TParc, SUM") + open + QStringLiteral(" AS TTitulos, SUM(Vlrpag) AS Tpago, "
                                               "SUM(Valor) / NULLIF(COUNT(*), 0) AS MTitulos, SUM(DiasAtrazo) AS TAtrasos, MAX(DiasAtrazo) AS MaxAtraso "
                                               "FROM tbContas01 WHERE Codcli = ?"),
                                {customer});
    m_total.first();
    const QDateTime now = QDateTime::currentDateTime();
    // The border between late and due is 24 hours before this moment, and both queries share it.
    // At 15:00 on 10 March, a title due at midnight on the 9th is late, while one due at midnight
    // on the 10th still counts as due.
    const QDateTime yesterday = now.addDays(-1);
    const QString dueDays = x.daysBetween(QStringLiteral("Venc"), QStringLiteral("?"));
    // The day count holds a placeholder of its own in the select list, ahead of those in the WHERE
    // clause. That is why the current time comes first in the values, before the customer and the
    // border.
    m_late.rows = db::fetchAll(d,
                               QStringLiteral("SELECT COUNT(*) AS Tparc, SUM(") + open + QStringLiteral(" - coalesce(Vlrpag, 0)) AS TTitulos, SUM(") + dueDays
                                   + QStringLiteral(" - 1) / NULLIF(COUNT(*), 0) AS MAtraso FROM tbContas01 WHERE Codcli = ? AND Status = 0 AND Venc <= ?"),
                               {now, customer, yesterday});
    m_late.first();
    // Any title with a payment counts here, including one paid only in part, since Status is not
    // tested.
    m_paid.rows = db::fetchAll(d,
                               QStringLiteral("SELECT COUNT(*) AS Tparc, SUM(Vlrpag) AS TPago, SUM(DiasAtrazo) / NULLIF(COUNT(*), 0) AS MAtraso "
                                              "FROM tbContas01 WHERE Codcli = ? AND Vlrpag > 0"),
                               {customer});
    m_paid.first();
    m_due.rows = db::fetchAll(d,
                              QStringLiteral("SELECT COUNT(*) AS Tparc, SUM(") + open + QStringLiteral(" - coalesce(Vlrpag, 0)) AS TTitulos, SUM(") + dueDays
                                  + QStringLiteral(") / NULLIF(COUNT(*), 0) AS MAtraso FROM tbContas01 WHERE Codcli = ? AND Status = 0 AND Venc >= ?"),
                              {now, customer, yesterday});
    m_due.first();
    // the ledgers: a failure of either leaves it empty and the next one runs
    m_bonus = RowSet();
    m_loyalty = RowSet();
    try {
        m_bonus.rows = db::fetchAll(d, QStringLiteral("SELECT * FROM tbClienteBonus WHERE idCliente = ? ORDER BY idLan"), {customer});
        m_bonus.first();
    } catch (const db::Error&) {
    }
    try {
        m_loyalty.rows = db::fetchAll(d, QStringLiteral("SELECT * FROM tbClienteFidelidade WHERE idCliente = ? ORDER BY idLan"), {customer});
        m_loyalty.first();
    } catch (const db::Error&) {
    }
}

// Selecting an instalment also reads its payments, so the two lists stay in step. A row out of
// range changes neither of them and gives false.
bool Tdmclientes::MoveReceivable(int row)
{
    if (row < 0 || row >= m_receivables.count())
        return false;
    m_receivables.current = row;
    OpenTitlePayments(m_receivables.value(QStringLiteral("idxCR1")).toLongLong());
    return true;
}

void Tdmclientes::OpenTitlePayments(qint64 instalment)
{
    QSqlDatabase d = connection();
    // Payments come from two cash tables, the company's and the store's. The second query renames
    // its columns to the names used here, so that both kinds of row can be read alike in one set.
    // Reversed entries are left out, and a null Estornado counts as not reversed.
    m_payments.rows = db::fetchAll(d,
                                   QStringLiteral("SELECT dtalan, horlan, VlrCredito AS vlrCredito, nmUsuarioInsercao AS nmResponsavel FROM tbMovCaixaEmpresa "
                                                  "WHERE idxcr = ? AND coalesce(Estornado, 0) <> 1 ORDER BY dtalan, horlan"),
                                   {instalment});
    const auto store = db::fetchAll(d,
                                    QStringLiteral("SELECT Dtamov AS dtalan, Hormov AS horlan, Valor AS vlrCredito, Operador AS nmResponsavel FROM tbMovCaixaLoja "
                                                   "WHERE idxcr = ? AND coalesce(Estornado, 0) <> 1 ORDER BY Dtamov, Hormov"),
                                    {instalment});
    // The store's rows are placed after the company's, and each part keeps its own order by date
    // and time. The move to the first row has to follow, once the set is complete.
    m_payments.rows << store;
    m_payments.first();
}

// ---- the register's record

namespace {

// The set's rows replaced by the query's, on its first row; the row count.
// The nota-fiscal queries' carrier (its name, address, tax ids and place)
// and their nature of operation, over the header N.
const QString kNoteCarrierColumns = QStringLiteral("T.Razsoc AS NomeTrans, T.Endtrans AS EndTrans, T.Cgc AS CnpjTrans, T.Inscest AS IETrans, "
                                                   "MT.NomeMunic AS CidTrans, MT.SiglaUF AS UfTrans ");
// These joins expect the note header under the alias N and claim NA, T and MT for themselves, so a
// query using them needs other aliases. They are left joins, so a note without a carrier still
// appears. The trailing space is needed, as more SQL is attached directly.
const QString kNoteNatureAndCarrierJoins = QStringLiteral(
    "LEFT JOIN Natureza NA ON (NA.CFOP = N.CODOPE) LEFT JOIN Transportadora T ON (T.Codtrans = N.Codtrans) "
    "LEFT JOIN tbMunicipio MT ON (MT.UF = T.idEstado AND MT.Munic = T.idCidade) ");

int reopen(RowSet& set, QSqlDatabase d, const QString& sql, const QVariantList& params = {})
{
    // The rows are assigned only once the query has returned, so an error leaves the set with its
    // earlier rows.
    set.rows = db::fetchAll(d, sql, params);
    set.first();
    return set.count();
}

// The note's insurance and IPI total are kept as decimal text ("12.5000");
// the note's data sets carry them as amounts, as every other total, so the
// forms print them.
int withNoteAmounts(RowSet& set)
{
    for (QSqlRecord& r : set.rows)
        for (const QString& column : {QStringLiteral("VSeguro"), QStringLiteral("VtIPI")}) {
            const int i = r.indexOf(column);
            // A query that lacks one of the two columns is accepted, and that column is passed
            // over.
            if (i < 0)
                continue;
            // The amount is worked out before the field is replaced, because the new field starts
            // without a value. Replacing it also changes its type from text to integer under the
            // same name: "12.5000" becomes 125000, the form in which the other totals are held.
            const QVariant amount = Money::fromDbAmount(r.value(i)).toDb();
            r.replace(i, QSqlField(r.fieldName(i), QMetaType(QMetaType::LongLong)));
            r.setValue(i, amount);
        }
    return set.count();
}

// The ICMS value of rate (percent) x amount, both money, rounded to the
// money's last place: raw values are scaled by 10000, so the product is
// divided by 100 x 10000.
QString icmsValue(const QString& rate, const QString& amount)
{
    // A rate of 18 is 180000 and an amount of 50.00 is 500000; their product, 90000000000, divided
    // by 1000000 gives 90000, which is 9.00. Adding 500000, half the divisor, before the integer
    // division rounds a positive value to the nearest unit. Both arguments are SQL expressions,
    // and a null in either counts as 0.
    return QStringLiteral("((coalesce(%1, 0) * coalesce(%2, 0) + 500000) / 1000000)").arg(rate, amount);
}

} // namespace

int Tdmclientes::OpenCustomerRecords(const QString& codePattern)
{
    // The pattern is remembered along with the rows. It is a LIKE pattern in which "01%" finds the
    // codes beginning with 01; a percent sign or underscore meant literally needs a backslash
    // before it.
    m_recordPattern = codePattern;
    return reopen(m_records, connection(), QStringLiteral("SELECT * FROM Clientes WHERE Codcli LIKE ? ESCAPE '\\' ORDER BY Codcli"), {codePattern});
}

bool Tdmclientes::MoveCustomerRecord(int row)
{
    // A row out of range leaves the current record as it was, so the caller must look at the
    // result before reading the record.
    if (row < 0 || row >= m_records.count())
        return false;
    m_records.current = row;
    return true;
}

QString Tdmclientes::writableColumn(const QString& name)
{
    // The column names are read once per object through a query that returns no rows, and then
    // kept. A column added to the table later is unknown to an object that has already loaded
    // them.
    if (m_columns.isEmpty()) {
        const QSqlRecord r = db::exec(connection(), QStringLiteral("SELECT * FROM Clientes WHERE 1 = 0")).record();
        for (int i = 0; i < r.count(); ++i)
            m_columns << r.fieldName(i);
    }
    // Column names can't be bound, so only a name found in the table gets into a statement. Case
    // is ignored in the search and the database's own spelling is returned; an unknown name throws
    // before anything is written.
    for (const QString& c : m_columns)
        if (c.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    throw std::invalid_argument("Clientes não tem a coluna " + name.toStdString());
}

void Tdmclientes::InsertCustomer(const QVariantMap& values)
{
    QStringList cols, marks;
    QVariantList params;
    // Columns, marks and values are added in the same pass, which keeps each value under its own
    // column whatever order the map gives.
    for (auto it = values.begin(); it != values.end(); ++it) {
        cols << writableColumn(it.key());
        marks << QStringLiteral("?");
        params << it.value();
    }
    // An insert without values is an error, whereas UpdateCustomer treats an empty map as nothing
    // to do.
    if (cols.isEmpty())
        throw std::invalid_argument("um cliente sem colunas");
    db::exec(connection(),
             QStringLiteral("INSERT INTO Clientes (") + cols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                 + marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
             params);
}

void Tdmclientes::UpdateCustomer(const QString& code, const QVariantMap& values)
{
    QStringList sets;
    QVariantList params;
    for (auto it = values.begin(); it != values.end(); ++it) {
        sets << writableColumn(it.key()) + QStringLiteral(" = ?");
        params << it.value();
    }
    if (sets.isEmpty())
        return;
    // The code belongs to the WHERE clause and so must come after all the new values. It is the
    // code the row has now, even if the map holds a new Codcli.
    params << code;
    db::exec(connection(), QStringLiteral("UPDATE Clientes SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE Codcli = ?"), params);
}

// ---- searches

QString Tdmclientes::customerSearchSelect()
{
    // The text ends after its joins, so the caller can add its own WHERE and ORDER BY. E is
    // Clientes a second time: the company that the customer's Codass points to, with null columns
    // when there is none. Limite reads 0 if Tipass is 0, and VlrBonus reads 0 if Carteira is 0; a
    // null in either test lets the stored value through.
    return QStringLiteral(
        "SELECT C.Nomcli, C.Codcli, C.Diaanv, C.MesAnv, C.AnoAnv, C.Codmat, C.End1, C.fon1, C.fon2, C.Fax, C.Cep1, "
        "CASE WHEN C.Tipass = 0 THEN 0 ELSE C.Limite END AS Limite, C.Dtacad, "
        "CASE WHEN C.Carteira = 0 THEN 0 ELSE C.VlrBonus END AS VlrBonus, "
        "C.Codfunc, C.Baidados, C.Ref1, C.Fon1 AS Fones, C.VlrCompras, E.PedAutorizacao, "
        "C.Codass, E.Nomcli AS Empresa, E.DescAuto, E.Desconto, C.Inativo, E.Inativo AS InativoD, "
        "C.PrazoCred, C.ParcCred, C.LimiteCred, C.DescCred, E.Dtafec, E.Dtaven, "
        "C.ReceberCarta, C.ReceberFone, C.ReceberEmail, C.ReceberSMS, E.AposEnt, E.AposFec, "
        "C.NumeroCartao1, C.ValidadeCartao1, C.NumeroCartao2, C.ValidadeCartao2, "
        "C.NumeroCartao3, C.ValidadeCartao3, M.SiglaUF AS SiglaEstado, "
        "C.InfAdicional1, C.InfAdicional2, C.InfAdicional3, C.IdPais, C.IdCidade, C.IdEstado AS codestado, P.Pais, M.NomeMunic AS Cidade, "
        "C.CGC, C.IE1, C.CPF, C.RG, C.EMAIL, C.FecConvQuinz "
        "FROM Clientes C "
        "LEFT JOIN tbPais P ON (P.idPais = C.idPais) "
        "LEFT JOIN tbMunicipio M ON (M.UF = C.idEstado AND M.Munic = C.idCidade) "
        "LEFT JOIN Clientes E ON (E.Codcli = C.Codass)");
}

int Tdmclientes::OpenCustomerSearch(const QString& namePattern)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    QVariantList params;
    // textLike receives the parameter list along with the pattern, so the condition must be built
    // before the list is handed to the query.
    const QString byName = x.textLike(QStringLiteral("Clientes"), QStringLiteral("C"), QStringLiteral("Nomcli"), namePattern, params);
    return reopen(m_search, d,
                                 customerSearchSelect() + QStringLiteral(" WHERE ") + byName
                                     + QStringLiteral(" ORDER BY ") + x.ciOrder(QStringLiteral("C.Nomcli")),
                                 params);
}

int Tdmclientes::OpenCustomerNameSearch(const QString& namePattern)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    // the old city table is gone: the state is the municipality's, else the
    // customer's older state code
    QVariantList params;
    const QString byName = x.textLike(QStringLiteral("Clientes"), QStringLiteral("C"), QStringLiteral("Nomcli"), namePattern, params);
    // Joining text with a null gives null, so both phone numbers are first turned into text. A
    // customer with a phone but no fax shows the number followed by a slash, and one with neither
    // shows just the slash.
    return reopen(m_nameSearch, 
        d,
        QStringLiteral("SELECT C.Nomcli, C.Codcli, C.End1, C.BaiDados, C.Ref1, coalesce(C.Fon1, '') || '/' || coalesce(C.Fax, '') AS Fones, "
                       "coalesce(M.SiglaUF, C.Est_cli) AS Estado FROM Clientes C "
                       "LEFT JOIN tbMunicipio M ON (M.UF = C.idEstado AND M.Munic = C.idCidade) WHERE ")
            + byName + QStringLiteral(" ORDER BY ") + x.ciOrder(QStringLiteral("C.Nomcli")),
        params);
}

int Tdmclientes::OpenCustomerData(const QString& code)
{
    // The two place columns come in addition to the customer's full row. The left join still
    // returns a customer whose city is not in tbMunicipio.
    return reopen(m_data, connection(),
                               QStringLiteral("SELECT M.NomeMunic AS Nomcid, M.SiglaUF AS SiglaEstado, C.* FROM Clientes C "
                                              "LEFT JOIN tbMunicipio M ON (M.UF = C.idEstado AND M.Munic = C.idCidade) WHERE C.Codcli = ?"),
                               {code});
}

// ---- lists of the reports

int Tdmclientes::OpenCustomerList()
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    // The three order columns are constants, equal in each row: they give the list the fields of
    // an order without reading one. The left joins keep customers that have no city, category or
    // gender.
    return reopen(m_list, d,
                               QStringLiteral("SELECT M.NomeMunic AS nomcid, M.SiglaUF AS UF, K.NomeCategoria, G.Descricao AS Genero, "
                                              "'000000' AS nmrPedido, ")
                                   + x.currentDateTime()
                                   + QStringLiteral(" AS dtaPedido, 0 AS vlrPedido, C.* FROM Clientes C "
                                                    "LEFT JOIN tbMunicipio M ON (M.UF = C.idEstado AND M.Munic = C.idCidade) "
                                                    "LEFT JOIN tbClienteCategoria K ON (K.idCategoria = C.idCategoria) "
                                                    "LEFT JOIN tbGenero G ON (G.idGenero = C.idGenero) ORDER BY ")
                                   + x.ciOrder(QStringLiteral("C.Nomcli")));
}

int Tdmclientes::OpenCustomersBySalesperson()
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    // The inner join leaves out customers whose Codfunc is empty or names an employee with a
    // codcar other than '005'.
    return reopen(m_listBySeller, d,
                                       QStringLiteral("SELECT C.*, F.Nomfun, F.Nomabv FROM Clientes C "
                                                      "JOIN tbFuncionarios F ON (F.Codfun = C.Codfunc AND F.codcar = '005') ORDER BY ")
                                           + x.ciOrder(QStringLiteral("F.Nomfun")) + QStringLiteral(", ") + x.ciOrder(QStringLiteral("C.Nomcli")));
}

int Tdmclientes::OpenSalespersonRanking(const QDate& from, const QDate& to, const QString& fromHour, const QString& toHour,
                                        const QString& store)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    // The values must follow the order of the marks in the statement: the two date limits, then
    // the two hours, then the store if there is one.
    QVariantList p = db::wholeDays(from, to);
    p << fromHour << toHour;
    QString storeClause;
    // An empty store ranks the sales of all stores together. The extra condition is attached after
    // the hours, which is why its value is added last.
    if (!store.isEmpty()) {
        storeClause = QStringLiteral(" AND N.Codloj = ?");
        p << store;
    }
    // Each payment counts less the change given, so 100.00 with 20.00 of change adds 80.00, and a
    // note with several payments adds them all. Notes without a customer are included, but those
    // of a customer with a nonzero Grupo are not. The hours apply to each day separately: 08:00 to
    // 12:00 over a week takes seven mornings.
    return reopen(m_ranking, 
        d,
        QStringLiteral("SELECT F.Codfun, F.Nomabv, SUM(coalesce(P.Vlrpag, 0) - coalesce(P.Troco, 0)) AS Total FROM Notven N "
                       "JOIN Notven3 P ON (P.Numnfi = N.Numnfi AND P.Dtanfi = N.Dtanfi AND P.Codloj = N.Codloj) "
                       "JOIN tbFuncionarios F ON (F.Codfun = N.Codven) "
                       "LEFT JOIN Clientes C ON (C.Codcli = N.Codcli) "
                       "WHERE N.Status = 1 AND N.Cupom = 1 AND coalesce(N.Cancelado, 0) = 0 AND N.Vlrnfi > 0 "
                       "AND coalesce(N.Transferencia, 0) = 0 AND (coalesce(N.Codcli, '') = '' OR coalesce(C.Grupo, 0) = 0) "
                       "AND N.Dtanfi >= ? AND N.Dtanfi < ? AND N.Horven >= ? AND N.Horven <= ?")
            + storeClause + QStringLiteral(" GROUP BY F.Codfun, F.Nomabv ORDER BY Total DESC, ") + x.ciOrder(QStringLiteral("F.Nomabv")),
        p);
}

int Tdmclientes::OpenAgreementCompanies()
{
    QSqlDatabase d = connection();
    return reopen(m_agreementCompanies, d,
                                             QStringLiteral("SELECT Codcli, Nomcli, Tipcli FROM Clientes WHERE Associacao = 1 ORDER BY ")
                                                 + db::Dialect::of(d).ciOrder(QStringLiteral("Nomcli")));
}

int Tdmclientes::OpenAgreementCustomers()
{
    QSqlDatabase d = connection();
    return reopen(m_agreementCustomers, 
        d,
        QStringLiteral("SELECT Codcli, Tipcli, Nomcli, End1, Codfunc, Dtafec, Dtaent, Dtaven, Desconto, Aposfec, Aposent, DescAuto, "
                       "OrdLisConv, TipoExpConv FROM Clientes WHERE Tipass = 1 ORDER BY Tipcli DESC, ")
            + db::Dialect::of(d).ciOrder(QStringLiteral("Nomcli")));
}

int Tdmclientes::OpenAgreementPurchases(const QDate& due, const QString& agreementCompany, const QString& companyPattern)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    // one row per item of a note, however many agreement payments and
    // instalments of that day the note has
    return reopen(m_agreementPurchases, 
        d,
        QStringLiteral("SELECT substr(I.DESPRD, 1, 70) AS Desprd, I.Undped, I.Prcped, SUM(I.Qtdped) AS qtdped, SUM(I.PrecoTotal) AS Total, "
                       "I.Icms, SUM(")
            + icmsValue(QStringLiteral("I.Icms"), QStringLiteral("I.PrecoTotal"))
            + QStringLiteral(") AS VIcms FROM Iteven I "
                             "JOIN Notven N ON (N.Numnfi = I.Numnfi AND N.Dtanfi = I.DTASAI AND N.Codloj = I.Codloj AND N.Status = I.Status) "
                             "JOIN Empresas E ON (E.Codemp = '00' || N.Codloj) "
                             "WHERE N.Status = 1 AND coalesce(N.Cancelado, 0) = 0 AND N.Cupom = 1 AND ")
            + x.ciLike(QStringLiteral("E.Razsoc"), QStringLiteral("?"))
            + QStringLiteral(" AND EXISTS (SELECT 1 FROM Notven3 P JOIN Operac O ON (O.Codope = P.Codope) "
                             "JOIN Tipcrd T ON (T.CODTIP = O.Codtip) JOIN Clientes C ON (C.Codcli = P.Codcli) "
                             "JOIN tbContasReceber R ON (R.Numnfi = P.Numnfi AND R.Dtanfi = P.Dtanfi AND R.Codloj = P.Codloj AND R.Codope = P.Codope) "
                             "WHERE P.Numnfi = N.Numnfi AND P.Dtanfi = N.Dtanfi AND P.Codloj = N.Codloj AND T.TipConv = 1 "
                             "AND C.Codass = ? AND R.dtavct >= ? AND R.dtavct < ?) "
                             "GROUP BY substr(I.DESPRD, 1, 70), I.Undped, I.Prcped, I.Icms ORDER BY ")
            + x.ciOrder(QStringLiteral("substr(I.DESPRD, 1, 70)")),
        {companyPattern, agreementCompany, QDateTime(due, QTime(0, 0)), QDateTime(due.addDays(1), QTime(0, 0))});
}

int Tdmclientes::OpenNoteProducts(const QString& number, const QDate& date, const QString& store, int status)
{
    // A note number keeps up to 10 characters; cutting a longer one to its
    // first 6 would read the items of another note ("0000071" would find
    // "000007") and print them under this note's header, so such a number
    // is refused instead.
    if (number.size() > 6)
        throw std::invalid_argument("número de nota com mais de 6 caracteres: " + number.toStdString());
    QSqlDatabase d = connection();
    // the recipient: the customer of a sale, the supplier of a purchase
    const QString recipient =
        status == 3 ? QStringLiteral("D.RAZSOC AS Nomcli, D.Nomfan AS NomFan, 1 AS Tipcli, D.Cgc, '' AS Cpf, '' AS Rg, D.InscEst AS IE1, "
                                     "D.End1, D.Bairro AS Baidados, D.Cep AS Cep1, D.Fone AS Fon1, ")
                    : QStringLiteral("C.Nomcli, C.Nomfan AS NomFan, C.Tipcli, C.Cgc, C.Cpf, C.Rg, C.Ie1 AS IE1, C.End1, C.BaiDados AS Baidados, "
                                     "C.Cep1, C.Fon1, ");
    // This choice must follow the same test as the one above: the selected columns use the alias D
    // or C that is joined here. Both branches define MC, which the city columns read.
    const QString recipientJoin =
        status == 3 ? QStringLiteral("LEFT JOIN tbDistribuidor D ON (D.Codforn = N.Codcli) "
                                     "LEFT JOIN tbMunicipio MC ON (MC.UF = D.idEstado AND MC.Munic = D.idCidade) ")
                    : QStringLiteral("LEFT JOIN Clientes C ON (C.Codcli = N.Codcli) "
                                     "LEFT JOIN tbMunicipio MC ON (MC.UF = C.idEstado AND MC.Munic = C.idCidade) ");
    QString instalments, lots, extra;
    // One call of arg fills every %1 in the text, so the first pass gives N.TVenc1 AS Tvenc1 and
    // its two companions. Each piece ends in a comma and a space, because more columns follow.
    for (int i = 1; i <= 6; ++i)
        instalments += QStringLiteral("N.TVenc%1 AS Tvenc%1, N.DVenc%1 AS Dvenc%1, N.VVenc%1 AS Vvenc%1, ").arg(i);
    // The number is padded to two digits to match the column names, Lote01 to Lote10.
    for (int i = 1; i <= 10; ++i)
        lots += QStringLiteral("I.Lote%1 AS Lote%1, ").arg(i, 2, 10, QLatin1Char('0'));
    for (int i = 1; i <= 6; ++i)
        extra += QStringLiteral("substr(N.InfAdicional%1, 1, 50) AS Adic%1, ").arg(i);
    // Items are tied to their note by number, date, store and Status together, since a number
    // alone may occur in another store or on another day. The inner join means that a note without
    // items gives no rows. A product or line that is no longer registered does not remove its
    // item.
    reopen(m_noteProducts,
        d,
        QStringLiteral("SELECT ") + recipient
            + QStringLiteral("MC.NomeMunic AS NomCid, MC.SiglaUF AS SiglaEstado, NA.natureza, NA.CFOP AS cfop, "
                             "I.ITENS AS itens, I.Codlin AS codlin, L.NCM, I.DESPRD AS Desprd, PR.STrib AS Strib, I.Undped, I.Qtdped AS qtdped, "
                             "I.Prcped AS prcped, I.PrecoTotal AS Total, I.Icms AS icms, ")
            + icmsValue(QStringLiteral("I.Icms"), QStringLiteral("I.PrecoTotal")) + QStringLiteral(" AS VIcms, PR.Ipi AS IPI, ") + lots
            + QStringLiteral("N.BcIcms AS BCIcms, N.VFrete AS Vfrete, N.vseguro AS VSeguro, N.out_desp AS Out_Desp, N.vtipi AS VtIPI, "
                             "N.Vlrtab, N.Vlrnfi, N.VDIcms, N.VDPis, N.DescDIcms, N.DescDPis, N.C_Frete, N.Placa, N.uf_placa AS UF_Placa, "
                             "N.QtdVolume AS Qtdvolume, N.Especie, N.Marca, N.Numero, N.P_Bruto, N.P_Liquido, ")
            + extra + instalments
            + kNoteCarrierColumns
            + QStringLiteral("FROM Notven N "
                             "JOIN Iteven I ON (I.Numnfi = N.Numnfi AND I.DTASAI = N.Dtanfi AND I.Codloj = N.Codloj AND I.Status = N.Status) "
                             "LEFT JOIN Prodto PR ON (PR.Codprd = I.Codprd) LEFT JOIN Linhas L ON (L.Codlin = I.Codlin) ")
            + recipientJoin
            + kNoteNatureAndCarrierJoins
            + QStringLiteral("WHERE N.Status = ? AND coalesce(N.Cancelado, 0) = 0 AND N.Dtanfi >= ? AND N.Dtanfi < ? AND N.Codloj = ? "
                             "AND N.Numnfi = ? ORDER BY I.ITENS"),
        {status, QDateTime(date, QTime(0, 0)), QDateTime(date.addDays(1), QTime(0, 0)), store, number});
    // The conversion has to come after the query, as it changes the rows just read; it also
    // supplies the count that is returned.
    return withNoteAmounts(m_noteProducts);
}

int Tdmclientes::OpenAgreementNoteProducts(const QString& store, const QDate& from, const QDate& to, const QString& agreementCompany,
                                           const QString& nf)
{
    QSqlDatabase d = connection();
    QString instalments, extra;
    for (int i = 1; i <= 6; ++i)
        instalments += QStringLiteral("N.DVenc%1 AS Dvenc%1, N.VVenc%1 AS Vvenc%1, ").arg(i);
    for (int i = 1; i <= 6; ++i)
        extra += QStringLiteral("N.InfAdicional%1 AS Adic%1, ").arg(i);
    // the agreement payments of each note, once per note and customer, so
    // a note paid in two agreement instalments lists its items once
    const QString payments = QStringLiteral(
        "JOIN (SELECT DISTINCT P.Numnfi, P.Dtanfi, P.Codloj, P.Codcli FROM Notven3 P JOIN Operac O ON (O.Codope = P.Codope) "
        "JOIN Tipcrd TC ON (TC.CODTIP = O.Codtip) WHERE TC.TipConv = 1) M ON (M.Numnfi = N.Numnfi AND M.Dtanfi = N.Dtanfi "
        "AND M.Codloj = N.Codloj) ");
    // The parts of the condition and their values grow together, beginning with the store.
    // Whatever is added to the text needs its value at the same place in the list.
    QString where = QStringLiteral("WHERE N.Status = 1 AND coalesce(N.Cancelado, 0) = 0 AND N.Cupom = 1 AND N.Codloj = ? ");
    QVariantList params{store};
    // With a note number, the period and the agreement company play no part: the number and the
    // store alone choose the note. Without one, the last day is included in full, because the
    // limit is the start of the day after it.
    if (nf.isEmpty()) {
        where += QStringLiteral("AND N.Dtanfi >= ? AND N.Dtanfi < ? AND M.Codcli = ? ");
        params << QDateTime(from, QTime(0, 0)) << QDateTime(to.addDays(1), QTime(0, 0)) << agreementCompany;
    } else {
        where += QStringLiteral("AND N.NumeroNF = ? ");
        params << nf;
    }
    // The customer printed is the one on the agreement payment, which need not be the one on the
    // note header. Product and line are inner joins here, unlike in OpenNoteProducts, so an item
    // whose product is gone does not appear. The payments part has no marks, so it doesn't disturb
    // the order of the values.
    reopen(m_agreementNoteProducts, d,
                  QStringLiteral("SELECT N.Numnfi, N.Codloj, N.dataven, N.NumeroNF, N.BcIcms AS BCIcms, N.VIcms, ") + instalments
                      + QStringLiteral("N.VFrete AS Vfrete, N.vseguro AS VSeguro, N.out_desp AS Out_Desp, N.vtipi AS VtIPI, N.C_Frete, N.Placa, "
                                       "N.uf_placa AS UF_Placa, N.Vlrnfi, N.QtdVolume AS Qtdvolume, N.Especie, N.Marca, N.Numero, N.P_Bruto, "
                                       "N.P_Liquido, ")
                      + extra
                      + QStringLiteral("C.Nomcli, C.Nomfan, C.Tipcli, C.Cgc, C.Cpf, C.Ie1, C.End1, C.BaiDados, C.Cep1, C.Fon1, "
                                       "MC.NomeMunic AS nomcid, MC.SiglaUF AS siglaestado, I.ITENS AS itens, I.DESPRD AS Desprd, I.Undped, "
                                       "I.Prcped AS prcped, I.Qtdped AS qtdped, I.Icms AS icms, I.PrecoTotal AS Total, L.NCM, PR.Codlin AS codlin, "
                                       "PR.Ipi AS IPI, NA.natureza, NA.CFOP AS cfop, ")
                      + kNoteCarrierColumns
                      + QStringLiteral("FROM Notven N "
                                       "JOIN Iteven I ON (I.Numnfi = N.Numnfi AND I.DTASAI = N.Dtanfi AND I.Codloj = N.Codloj AND I.Status = N.Status) ")
                      + payments
                      + QStringLiteral("JOIN Prodto PR ON (PR.Codprd = I.Codprd) JOIN Linhas L ON (L.Codlin = PR.Codlin) "
                                       "LEFT JOIN Clientes C ON (C.Codcli = M.Codcli) "
                                       "LEFT JOIN tbMunicipio MC ON (MC.UF = C.idEstado AND MC.Munic = C.idCidade) ")
                      + kNoteNatureAndCarrierJoins + where + QStringLiteral("ORDER BY I.Codloj, I.Numnfi, I.ITENS"),
                  params);
    return withNoteAmounts(m_agreementNoteProducts);
}

int Tdmclientes::OpenCities()
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    return reopen(m_cities, d, QStringLiteral("SELECT * FROM tbMunicipio ORDER BY ") + x.ciOrder(QStringLiteral("SiglaUF")) + QStringLiteral(", ")
                                        + x.ciOrder(QStringLiteral("NomeMunic")));
}

int Tdmclientes::OpenCategories()
{
    QSqlDatabase d = connection();
    return reopen(m_categories, d, QStringLiteral("SELECT idCategoria, NomeCategoria FROM tbClienteCategoria ORDER BY ")
                                       + db::Dialect::of(d).ciOrder(QStringLiteral("NomeCategoria")));
}

void Tdmclientes::CreateLabelTables()
{
    // Temporary tables belong to the connection that made them, so the labels must be filled and
    // printed through this same connection.
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    auto text = [&](int n) { return x.columnType(db::ColumnType::VarChar, n); };
    const QString integer = x.columnType(db::ColumnType::Integer);
    // Both tables share these address columns, so rows can go from the selection to the labels
    // without conversion. Sel_Etiq has a sequence and a quantity in addition.
    const QString address = QStringLiteral("NOME ") + text(40) + QStringLiteral(", CONTATO ") + text(40) + QStringLiteral(", ENDERECO ") + text(70)
                            + QStringLiteral(", CEP ") + text(10) + QStringLiteral(", CIDADE ") + text(50) + QStringLiteral(", UF ") + text(2);
    // Tables left from an earlier run would make the CREATE statements fail, so they are dropped
    // first, along with their rows.
    DropLabelTables();
    db::exec(d, QStringLiteral("CREATE TEMP TABLE Sel_Etiq (SEQ ") + integer + QStringLiteral(", ") + address + QStringLiteral(", QTD ") + integer
                    + QStringLiteral(")"));
    db::exec(d, QStringLiteral("CREATE TEMP TABLE Etiquetas (") + address + QStringLiteral(")"));
}

void Tdmclientes::DropLabelTables()
{
    QSqlDatabase d = connection();
    // the session's own tables only, never a stored table of the same name
    const QString scope = db::Dialect::of(d).isSqlite() ? QStringLiteral("temp.") : QStringLiteral("pg_temp.");
    // IF EXISTS makes the call harmless when no label tables were created, which is the case the
    // first time CreateLabelTables runs.
    db::exec(d, QStringLiteral("DROP TABLE IF EXISTS ") + scope + QStringLiteral("Sel_Etiq"));
    db::exec(d, QStringLiteral("DROP TABLE IF EXISTS ") + scope + QStringLiteral("Etiquetas"));
}

std::optional<QSqlRecord> Tdmclientes::FindActiveEmployee(const QString& code)
{
    QSqlDatabase d = connection();
    // Inactivity is read from the job, not from the employee: a job description beginning with
    // INATIVO, in any case, hides the employee. Someone whose codcar has no row in cCargo counts
    // as active, as there is nothing to exclude them. The pattern carries its own SQL quotes,
    // while the code is bound.
    return db::fetchOne(d,
                        QStringLiteral("SELECT F.* FROM tbFuncionarios F WHERE F.Codfun = ? AND NOT EXISTS "
                                       "(SELECT 1 FROM cCargo K WHERE K.Codcar = F.codcar AND ")
                            + db::Dialect::of(d).ciLike(QStringLiteral("K.Descar"), QStringLiteral("'INATIVO%'")) + QStringLiteral(")"),
                        {code});
}
