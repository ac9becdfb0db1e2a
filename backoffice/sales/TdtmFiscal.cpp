/*
 * Builds the fiscal lists and the taxation report over the NFC-e, NF-e and entry-note tables. A
 * list method parses or takes its dates, turns the store into an issuer condition, fetches the
 * rows, reshapes them into named records, sorts them in memory and leaves its RowSet on the first
 * row, returning the count. The NFC-e lists and the taxation report also write: they bring stored
 * columns up to date in a transaction before reading them. Each list has its own member RowSet, so
 * opening one leaves the others as they were.
 */
#include "backoffice/sales/TdtmFiscal.h"
#include "backoffice/registers/TdtmEmpresa.h"
#include "core/RowSet.h"

#include "core/Counters.h"
#include "core/DateRange.h"
#include "core/Db.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Dialect.h"

#include <QMap>
#include <QSqlField>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

// Accepts surrounding blanks but otherwise only day/month/year with a four-digit year. An
// impossible day such as "31/02/2024" gives an invalid QDate and throws std::invalid_argument. The
// list methods call this before touching the database, so a mistyped date changes no data.
QDate listDate(const QString& text)
{
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        throw std::invalid_argument("Data inválida: " + text.toStdString());
    return d;
}

// Blank, "%" and "%%" all mean no store filter; other text is taken as one store code.
// emitterClause and the payment query of openNfce both ask here, so the two parts of a list agree
// on what counts as every store.
bool allStores(const QString& store)
{
    const QString s = store.trimmed();
    return s.isEmpty() || s == QStringLiteral("%") || s == QStringLiteral("%%");
}

// Authorised, cancelled or denied, told by the first ten characters.
QString listedSituation(const QString& column)
{
    // The three literals are exactly ten characters long because the column is cut to ten before
    // comparing: "Cancelamento" arrives as "Cancelamen". A longer literal here could not match.
    // The column name is pasted into the SQL, so it must come from code and not from input.
    return QStringLiteral("substr(") + column + QStringLiteral(", 1, 10) IN ('Autorizado', 'Cancelamen', 'Uso Denega')");
}

// Cuts to the same ten characters as listedSituation, so cancelled and denied documents stay in
// the lists but show a zero ICMS base and value. Authorised ones keep their stored figures.
bool carriesNoIcms(const QString& situation)
{
    const QString s = situation.left(10);
    return s == QStringLiteral("Cancelamen") || s == QStringLiteral("Uso Denega");
}

// Sorts the rows by the given fields, as texts.
void sortRows(QList<QSqlRecord>& rows, const QStringList& fields)
{
    // The sort is stable, so rows equal in every field keep the order in which they were fetched
    // or built. The first field that differs decides; later ones only break ties.
    std::stable_sort(rows.begin(), rows.end(), [&](const QSqlRecord& a, const QSqlRecord& b) {
        for (const QString& f : fields) {
            // If either value is a date and time, both are compared as moments; otherwise their
            // texts are compared. Document numbers held as text therefore sort character by
            // character: "10" comes before "9" unless the numbers are zero-padded.
            const QVariant va = a.value(f), vb = b.value(f);
            const int c = (va.metaType().id() == QMetaType::QDateTime || vb.metaType().id() == QMetaType::QDateTime)
                              ? (db::toDateTime(va) < db::toDateTime(vb) ? -1 : db::toDateTime(vb) < db::toDateTime(va) ? 1 : 0)
                              : QString::compare(va.toString(), vb.toString());
            if (c != 0)
                return c < 0;
        }
        // Equal rows must answer false both ways round, since std::stable_sort requires a strict
        // ordering.
        return false;
    });
}

} // namespace

TdtmFiscal::TdtmFiscal(TNucleo& nucleo) : m_nucleo(nucleo) {}

QSqlDatabase TdtmFiscal::connection() const { return m_nucleo.conexao().GetAdoConnection(); }

// Counts the NFC-e of one company and till pattern whose situation is empty, null, contains
// VALIDADA or carries the rejection text searched for. The optional conditions are appended after
// the fixed ones, so their parameters must be appended in the same order. COUNT on the number
// column leaves out rows with a null number.
int TdtmFiscal::CountPendingValidatedNfce(const QString& company, const QString& tillPattern, int environment,
                                          std::optional<int> days)
{
    QString sql = QStringLiteral("SELECT COUNT(Numnfce) FROM tbNFCe WHERE Doc_Emit IN (SELECT codcgc FROM Empresas WHERE codemp = ?) "
                                 "AND idCaixa LIKE ? ESCAPE '\\' AND (Situacao LIKE '%VALIDADA%' OR coalesce(Situacao, '') = '' "
                                 "OR Situacao LIKE '%Rejeicao: NF-e nao consta%')");
    QVariantList params{company, tillPattern};
    if (days) {
        // more than n days ago: issued before the start of the day n days back
        sql += QStringLiteral(" AND DATA < ?");
        // With 5 days and a server date of 20 March, the bound is 15 March, and only documents
        // dated before it count. The server's date is used, so a wrong workstation clock does not
        // shift the bound. Without a value for days no age condition is added.
        params << m_nucleo.GetServerDate().addDays(-*days);
    }
    // A value other than 0 or 1 adds no condition, so both environments are counted.
    if (environment == 0)
        sql += QStringLiteral(" AND Ambiente LIKE '%PRODU%'");
    else if (environment == 1)
        sql += QStringLiteral(" AND Ambiente LIKE '%HOMOL%'");
    return db::scalar(connection(), sql, params).toInt();
}

// Company codes are the store code with "00" in front, so store "03" is looked up as "0003". A
// store without a company and a database error both give an empty string, so the caller cannot
// tell them apart.
void TdtmFiscal::GetStoreCnpj(const QString& store, QString& cnpj)
{
    try {
        const QVariant v = db::scalar(connection(), QStringLiteral("SELECT codcgc FROM Empresas WHERE Codemp = ?"), {QStringLiteral("00") + store});
        cnpj = v.isNull() ? QString() : v.toString();
    } catch (const db::Error&) {
        cnpj.clear();
    }
}

// Every store: no emitter filter; a store: its CNPJ, or no document at all
// when the store has no company.
QString TdtmFiscal::emitterClause(const QString& store, const QString& column, QVariantList& params)
{
    if (allStores(store))
        return QStringLiteral("1 = 1");
    QString cnpj;
    GetStoreCnpj(store.trimmed(), cnpj);
    // An empty CNPJ must select nothing: treating it as no filter would turn an unknown store, or
    // a failed lookup, into a list of every issuer. In openNfce it also keeps the updates from
    // touching any row.
    if (cnpj.isEmpty())
        return QStringLiteral("1 = 0");
    params << cnpj;
    return column + QStringLiteral(" = ?");
}

// The three NFC-e lists share openNfce and differ in target RowSet and sort order. The computer
// argument matters only to the payment list, where it chooses which customer name is shown.
int TdtmFiscal::OpenNfceList(const QString& from, const QString& to, const QString& store, const QString& computer)
{
    return openNfce(m_nfce, from, to, store, computer, NfceOrder::Plain);
}

int TdtmFiscal::OpenNfcePaymentList(const QString& from, const QString& to, const QString& store, const QString& computer)
{
    return openNfce(m_nfcePayment, from, to, store, computer, NfceOrder::Payment);
}

int TdtmFiscal::OpenNfceCfopList(const QString& from, const QString& to, const QString& store, const QString& computer)
{
    return openNfce(m_nfceCfop, from, to, store, computer, NfceOrder::Cfop);
}

// Works in four steps: update the stored NFC-e, gather the payment texts of the period, fetch the
// documents, then join both in memory and sort. The target rows are cleared only after the queries
// succeed, so a query that throws leaves the previous list in place, though the updates may
// already be committed.
int TdtmFiscal::openNfce(RowSet& set, const QString& from, const QString& to, const QString& store, const QString& computer,
                         NfceOrder order)
{
    const QDate a = listDate(from), b = listDate(to);
    QSqlDatabase d = connection();
    QVariantList emitterParam;
    const QString byEmitter = emitterClause(store, QStringLiteral("Doc_Emit"), emitterParam);

    {
        // Both updates are committed together before the read, so the list shows the filled CFOP.
        // They follow the issuer condition but not the period: opening one month's list also
        // updates the issuer's documents of other months, and with no store filter those of every
        // issuer. Only cancelled documents get a stored zero; denied ones are zeroed in the list
        // alone.
        db::Transaction t(d);
        db::exec(d, QStringLiteral("UPDATE tbNFCe SET CFOP = '5102' WHERE (CFOP IS NULL OR CFOP = '') AND ") + byEmitter, emitterParam);
        db::exec(d, QStringLiteral("UPDATE tbNFCe SET bc_icms = 0, valor_icms = 0 WHERE situacao LIKE 'Cancelamen%' AND ") + byEmitter,
                 emitterParam);
        t.commit();
    }

    bool tradeName = false;
    if (order == NfceOrder::Payment) {
        // MAX returns one row even when the computer has no parameter record; it is then null and
        // the list keeps Nomcli. Only the value 2 switches the name column to Nomfan.
        const QVariant kind = db::scalar(d, QStringLiteral("SELECT MAX(WJXClienteTipoCadastro) FROM tbParametroSistema WHERE computador = ?"), {computer});
        tradeName = !kind.isNull() && kind.toInt() == 2;
    }

    // payment texts of the period: the forms of items 1 to 5, by store, number and day
    QVariantList payParams = db::wholeDays(a, b);
    // The store value is appended after the two period values because its placeholder comes last
    // in the query. Here the store code itself is compared, not the CNPJ.
    QString byStore = QStringLiteral("1 = 1");
    if (!allStores(store)) {
        byStore = QStringLiteral("v.Codloj = ?");
        payParams << store.trimmed();
    }
    // Collecting the forms in one query avoids a lookup for every document. The ORDER BY on the
    // item fixes the order of the texts, so two payments read for example "Dinheiro / Cartão" in
    // item order. A payment line without a matching form still adds an entry with empty text.
    QMap<QString, QStringList> forms;
    for (const QSqlRecord& r : db::fetchAll(d,
                                            QStringLiteral("SELECT v.Codloj, v.Numnfi, v.Dtanfi, o.Descri FROM Notven3 v LEFT JOIN Operac o ON (o.Codope = v.Codope) WHERE ")
                                                + db::inRange(QStringLiteral("v.Dtanfi")) + QStringLiteral(" AND ") + byStore
                                                + QStringLiteral(" AND v.Item BETWEEN 1 AND 5 ORDER BY v.Codloj, v.Numnfi, v.Dtanfi, v.Item"),
                                            payParams)) {
        // This key must be built exactly like the one made for each document further down: store,
        // number and ISO day. The time of day is dropped, so a payment and its NFC-e match even
        // when their times differ.
        const QString key = r.value(0).toString() + QLatin1Char('|') + r.value(1).toString() + QLatin1Char('|')
                            + db::toDate(r.value(2)).toString(Qt::ISODate);
        forms[key] << r.value(3).toString();
    }

    // A fresh list, since payParams may already carry the store code. The order is period first,
    // issuer second, as in the WHERE clause below; emitterParam is empty when the clause has no
    // placeholder.
    QVariantList params = db::wholeDays(a, b);
    params << emitterParam;
    // The MIN subqueries pick a single company and a single customer. Joining on the tax number
    // directly would repeat a document, and its amounts, once for each customer registered with
    // the same CPF. The left join keeps documents whose customer is not registered.
    const auto found = db::fetchAll(
        d,
        QStringLiteral("SELECT (SELECT MIN(e.Codemp) FROM Empresas e WHERE e.codcgc = n.Doc_Emit) AS Codemp, n.NUMNFCE, c.Nomcli, c.Nomfan, "
                       "c.idEstado, n.Numnfi, n.Data, n.CFOP, n.situacao, n.VLR_BRUTO, n.Desconto, n.Vlr_Liquido, n.bc_icms, n.valor_icms "
                       "FROM tbNFCe n LEFT JOIN Clientes c ON (c.Codcli = (SELECT MIN(c2.Codcli) FROM Clientes c2 WHERE c2.Cpf = n.DOC_Dest)) "
                       "WHERE n.ambiente LIKE 'P%' AND ")
            + listedSituation(QStringLiteral("n.situacao")) + QStringLiteral(" AND ") + db::inRange(QStringLiteral("n.Data"))
            + QStringLiteral(" AND ") + QString(byEmitter).replace(QStringLiteral("Doc_Emit"), QStringLiteral("n.Doc_Emit")),
        params);

    static const QStringList names{QStringLiteral("idEmpresa"), QStringLiteral("Tipo"),     QStringLiteral("NumeroNf"), QStringLiteral("Nomcli"),
                                   QStringLiteral("SiglaUF"),   QStringLiteral("Numnfi"),   QStringLiteral("Dtanfi"),   QStringLiteral("codope"),
                                   QStringLiteral("situacao"),  QStringLiteral("vlrBruto"), QStringLiteral("vlrDesc"),  QStringLiteral("vlrnfi"),
                                   QStringLiteral("bcicms"),    QStringLiteral("vicms"),    QStringLiteral("Pagamento")};
    set.rows.clear();
    for (const QSqlRecord& r : found) {
        const QString company = r.value(QStringLiteral("Codemp")).toString();
        // Undoes the "00" prefix: company "0003" gives store "03", the form in which the payment
        // keys hold it. If no company has the issuer's CNPJ, the store stays empty.
        const QString shop = company.mid(2, 2);
        const QString situation = r.value(QStringLiteral("situacao")).toString();
        const bool noIcms = carriesNoIcms(situation);
        const QString key = shop + QLatin1Char('|') + r.value(QStringLiteral("Numnfi")).toString() + QLatin1Char('|')
                            + db::toDate(r.value(QStringLiteral("Data"))).toString(Qt::ISODate);
        const QString name = r.value(tradeName ? QStringLiteral("Nomfan") : QStringLiteral("Nomcli")).toString().left(100);
        // recordOf pairs values with names by position, so a new column must go into both lists at
        // the same place.
        set.rows << recordOf(names, {shop, QStringLiteral("NFCe"), r.value(QStringLiteral("NUMNFCE")).toString(), name,
                                       r.value(QStringLiteral("idEstado")).toString(), r.value(QStringLiteral("Numnfi")).toString(),
                                       db::toDateTime(r.value(QStringLiteral("Data"))), r.value(QStringLiteral("CFOP")).toString(), situation.left(10),
                                       Money::fromDb(r.value(QStringLiteral("VLR_BRUTO"))).toDb(), Money::fromDb(r.value(QStringLiteral("Desconto"))).toDb(),
                                       Money::fromDb(r.value(QStringLiteral("Vlr_Liquido"))).toDb(),
                                       (noIcms ? Money() : Money::fromDb(r.value(QStringLiteral("bc_icms")))).toDb(),
                                       (noIcms ? Money() : Money::fromDb(r.value(QStringLiteral("valor_icms")))).toDb(),
                                       forms.value(key).join(QStringLiteral(" / ")).left(100)});
    }
    switch (order) {
    case NfceOrder::Plain: sortRows(set.rows, {QStringLiteral("situacao"), QStringLiteral("NumeroNf")}); break;
    case NfceOrder::Payment: sortRows(set.rows, {QStringLiteral("situacao"), QStringLiteral("Pagamento"), QStringLiteral("NumeroNf")}); break;
    case NfceOrder::Cfop: sortRows(set.rows, {QStringLiteral("codope"), QStringLiteral("situacao"), QStringLiteral("NumeroNf")}); break;
    }
    set.first();
    return set.count();
}

// Both bounds are inclusive and the two placeholders belong to NfePeriodValues. The pair has to be
// used together, because the upper value is the start of the end day: for 1 to 31 March, a note
// stamped 31 March 00:00 is listed and one stamped 10:00 that day is not.
QString TdtmFiscal::NfePeriod(const QString& column)
{
    return QStringLiteral("(") + column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" <= ?)");
}

QVariantList TdtmFiscal::NfePeriodValues(const QDate& from, const QDate& to) { return {db::dayStart(from), db::dayStart(to)}; }

int TdtmFiscal::OpenNfeList(const QString& from, const QString& to, const QString& store) { return openNfe(m_nfe, from, to, store, false); }

// Same rows as OpenNfeList, but sorted by CFOP first and kept in a RowSet of their own, so both
// lists can be open at once.
int TdtmFiscal::OpenNfeCfopList(const QString& from, const QString& to, const QString& store)
{
    return openNfe(m_nfeCfop, from, to, store, true);
}

// Unlike openNfce, this only reads. The recipient may be a company or a person, so the customer is
// looked up by Cgc or Cpf, and the lowest code is taken so that a number registered twice does not
// list the note twice.
int TdtmFiscal::openNfe(RowSet& set, const QString& from, const QString& to, const QString& store, bool byCfop)
{
    const QDate a = listDate(from), b = listDate(to);
    QSqlDatabase d = connection();
    QVariantList emitterParam;
    const QString byEmitter = emitterClause(store, QStringLiteral("Doc_Emit"), emitterParam);

    // a cancelled note lists its ICMS as 0 (below); its stored values stay
    // as it was authorised
    QVariantList params = NfePeriodValues(a, b);
    params << emitterParam;
    const auto found = db::fetchAll(
        d,
        QStringLiteral("SELECT n.Num_NFe, c.Nomcli, c.idEstado, n.Emt_NFe, n.CFOP_NFe, n.sit_nfe, n.Total_Produtos, n.Desconto, n.Total_Nota, "
                       "n.bcicms, n.vlicms FROM tbNFe n LEFT JOIN Clientes c ON (c.Codcli = (SELECT MIN(c2.Codcli) FROM Clientes c2 "
                       "WHERE c2.Cgc = n.DOC_Dest OR c2.Cpf = n.DOC_Dest)) WHERE n.Amb_NFe LIKE 'P%' AND ")
            + listedSituation(QStringLiteral("n.sit_nfe")) + QStringLiteral(" AND ") + NfePeriod(QStringLiteral("n.Emt_NFe"))
            + QStringLiteral(" AND ") + QString(byEmitter).replace(QStringLiteral("Doc_Emit"), QStringLiteral("n.Doc_Emit")),
        params);

    static const QStringList names{QStringLiteral("Tipo"),     QStringLiteral("NumeroNf"), QStringLiteral("Nomcli"),  QStringLiteral("SiglaUF"),
                                   QStringLiteral("Dtanfi"),   QStringLiteral("codope"),   QStringLiteral("situacao"), QStringLiteral("vlrBruto"),
                                   QStringLiteral("vlrDesc"),  QStringLiteral("vlrnfi"),   QStringLiteral("bcicms"),   QStringLiteral("vicms")};
    set.rows.clear();
    for (const QSqlRecord& r : found) {
        const QString situation = r.value(QStringLiteral("sit_nfe")).toString();
        const bool noIcms = carriesNoIcms(situation);
        set.rows << recordOf(names, {QStringLiteral("NFe"), r.value(QStringLiteral("Num_NFe")).toString(),
                                       r.value(QStringLiteral("Nomcli")).toString().left(100), r.value(QStringLiteral("idEstado")).toString(),
                                       db::toDateTime(r.value(QStringLiteral("Emt_NFe"))), r.value(QStringLiteral("CFOP_NFe")).toString(), situation.left(10),
                                       Money::fromDb(r.value(QStringLiteral("Total_Produtos"))).toDb(),
                                       Money::fromDb(r.value(QStringLiteral("Desconto"))).toDb(),
                                       Money::fromDb(r.value(QStringLiteral("Total_Nota"))).toDb(),
                                       (noIcms ? Money() : Money::fromDb(r.value(QStringLiteral("bcicms")))).toDb(),
                                       (noIcms ? Money() : Money::fromDb(r.value(QStringLiteral("vlicms")))).toDb()});
    }
    // The situation leads, then type, date and number. For the CFOP list the code goes in front,
    // so the same order applies within one CFOP. Dtanfi holds a date and time and is compared as
    // such.
    QStringList keys{QStringLiteral("situacao"), QStringLiteral("Tipo"), QStringLiteral("Dtanfi"), QStringLiteral("NumeroNf")};
    if (byCfop)
        keys.prepend(QStringLiteral("codope"));
    sortRows(set.rows, keys);
    set.first();
    return set.count();
}

// Lists entry notes with one row for each ICMS rate found among their items, computing base and
// tax from the items instead of reading them from the note. The inner joins leave out a note
// without items or without a company; a missing supplier only leaves Emissor empty. A null
// Cancelado counts as not cancelled.
int TdtmFiscal::OpenEntryIcmsList(const QString& companyPattern, const QDate& from, const QDate& to)
{
    QSqlDatabase d = connection();
    const auto found = db::fetchAll(
        d,
        QStringLiteral("SELECT e.codcgc, e.Razsoc, n.CODOPE, n.NumeroNF, f.RAZSOC AS Emissor, n.Dtaent, n.Dtanfi, n.Vlrnfi, n.Codloj, n.Numnfi, "
                       "i.Icms, i.Quanti, i.prccus FROM Notven n JOIN Empresas e ON (e.Codemp = '00' || n.Codloj) "
                       "JOIN Iteven i ON (i.Codloj = n.Codloj AND i.Numnfi = n.Numnfi AND i.Status = n.Status AND i.DTASAI = n.Dtanfi) "
                       "LEFT JOIN tbDistribuidor f ON (f.Codforn = n.Codcli) "
                       "WHERE n.Status = 3 AND n.Cupom = 1 AND coalesce(n.Cancelado, 0) = 0 AND e.Codemp LIKE ? ESCAPE '\\' AND ")
            + db::inRange(QStringLiteral("n.Dtanfi")),
        QVariantList{companyPattern} + db::wholeDays(from, to));

    static const QStringList names{QStringLiteral("Destinatario"), QStringLiteral("CFOP"),          QStringLiteral("NFe"),
                                   QStringLiteral("Emissor"),      QStringLiteral("dtEmissao"),     QStringLiteral("dtEntrada"),
                                   QStringLiteral("valorContabil"), QStringLiteral("BASEICMS"),     QStringLiteral("ICMS"),
                                   QStringLiteral("VALORICMS")};
    // one row per entry and rate; the base sums quantity times cost
    QList<QString> order;
    // QMap iterates in key order, so the separate order list remembers which row came first; the
    // later stable sort keeps that order for ties.
    QMap<QString, QVariantList> rows;
    QMap<QString, Money> bases;
    for (const QSqlRecord& r : found) {
        const Money rate = Money::fromDb(r.value(QStringLiteral("Icms")));
        // The raw rate is part of the key. A note with items at 12 and 18 percent gives two rows,
        // and both show the note's whole Vlrnfi, so adding up valorContabil counts that note
        // twice.
        const QString key = r.value(QStringLiteral("Codloj")).toString() + QLatin1Char('|') + r.value(QStringLiteral("Numnfi")).toString()
                            + QLatin1Char('|') + db::toDateTime(r.value(QStringLiteral("Dtanfi"))).toString(Qt::ISODate) + QLatin1Char('|')
                            + QString::number(rate.raw());
        // Must run before the duplicate check below: every item adds to the base, while only the
        // first item of a key creates the row.
        bases[key] += Money::fromDb(r.value(QStringLiteral("Quanti"))).mul(Money::fromDb(r.value(QStringLiteral("prccus"))));
        if (rows.contains(key))
            continue;
        order << key;
        rows[key] = {r.value(QStringLiteral("codcgc")).toString() + QLatin1Char('-') + r.value(QStringLiteral("Razsoc")).toString(),
                     r.value(QStringLiteral("CODOPE")).toString(), r.value(QStringLiteral("NumeroNF")).toString(),
                     r.value(QStringLiteral("Emissor")).toString(), db::toDateTime(r.value(QStringLiteral("Dtaent"))),
                     db::toDateTime(r.value(QStringLiteral("Dtanfi"))), Money::fromDb(r.value(QStringLiteral("Vlrnfi"))).toDb(), QVariant(),
                     rate.toDb(), QVariant()};
    }
    m_qry.rows.clear();
    for (const QString& key : order) {
        // Positions 7 and 9 were left empty until the base was complete; position 8 holds the rate
        // shared by the group. Items of 10 x 5.00 and 2 x 25.00 at 18 percent give a base of
        // 100.00 and a tax of 18.00.
        QVariantList v = rows[key];
        const Money base = bases[key];
        const Money rate = Money::fromDb(v[8]);
        v[7] = base.toDb();
        v[9] = base.mul(rate).divInt(100).toDb();
        m_qry.rows << recordOf(names, v);
    }
    sortRows(m_qry.rows, {QStringLiteral("dtEntrada"), QStringLiteral("Destinatario")});
    m_qry.first();
    return m_qry.count();
}

namespace {

// One document item reduced to what the report groups by. The code and rate depend on the chosen
// grouping; for grouping 0 rate and tax keep their default. The CFOP is kept in every grouping
// because it decides the direction and class of the row.
struct TaxItem {
    QString kind, situation, cfop, code;
    Money gross, discount, net, rate, tax;
};

// Classes a CFOP by how its description begins, ignoring case and outer blanks. Goods returned
// inwards undo a sale and goods returned outwards undo a purchase, so "dev" needs the direction as
// well. A description that matches none, or a CFOP absent from Natureza, gives an empty class that
// still forms its own group.
QString cfopClass(const QString& nature, bool entry)
{
    const QString n = nature.trimmed().toLower();
    if (n.startsWith(QStringLiteral("venda")))
        return QStringLiteral("VENDA");
    if (n.startsWith(QStringLiteral("dev")))
        return entry ? QStringLiteral("DEVOLUÇÃO DE VENDA") : QStringLiteral("DEVOLUÇÃO DE COMPRA");
    if (n.startsWith(QStringLiteral("transf")))
        return QStringLiteral("TRANSFERÊNCIA");
    if (n.startsWith(QStringLiteral("compra")))
        return QStringLiteral("COMPRA");
    return QString();
}

} // namespace

// Groups items by CFOP (0), ICMS CST (1), PIS CST (2), COFINS CST (3) or CSOSN with the Simples
// share (4). For each of the two item tables it first refreshes the stored Simples columns, then
// reads the period's items into one common list; the grouping runs over that list afterwards. An
// invalid grouping is refused before anything is written.
int TdtmFiscal::OpenTaxationReport(const QString& cnpjPattern, int grouping, const QDate& from, const QDate& to)
{
    if (grouping < 0 || grouping > 4)
        throw std::invalid_argument("Agrupamento inválido: " + std::to_string(grouping));
    QSqlDatabase d = connection();

    // the two item tables, each with its own column names
    struct Source {
        // The entries below fill these fields by position, so a field inserted in the middle
        // shifts all that follow. Most columns carry the alias h for the header or i for the item.
        // perc, value and key have none, because they also serve the UPDATE, which has no alias;
        // the SELECTs put "i." before perc and value.
        QString kind, header, items, join, date, env, situation, net, gross, discount, icmsCst, icmsRate, icmsValue, pisCst, pisRate, pisValue,
            cofinsCst, cofinsRate, cofinsValue, cfop, csosn, perc, value, key;
    };
    const QList<Source> sources{
        {QStringLiteral("NFe"), QStringLiteral("tbNFe"), QStringLiteral("tbNFeItem"),
         QStringLiteral("i.Doc_Emit = h.Doc_Emit AND i.Amb_NFe = h.Amb_NFe AND i.Ser_NFe = h.Ser_NFe AND i.Num_Nfe = h.Num_NFe"),
         QStringLiteral("h.Emt_NFe"), QStringLiteral("h.Amb_NFe"), QStringLiteral("h.sit_nfe"), QString(), QStringLiteral("i.Total"),
         QStringLiteral("i.ValorDesc"), QStringLiteral("i.CSTIcms"), QStringLiteral("i.Icms"), QStringLiteral("i.ValorIcms"), QStringLiteral("i.CSTPis"),
         QStringLiteral("i.Pis"), QStringLiteral("i.ValorPis"), QStringLiteral("i.CSTCofins"), QStringLiteral("i.Cofins"), QStringLiteral("i.ValorCofins"),
         QStringLiteral("i.CFOP"), QStringLiteral("i.Csosn"), QStringLiteral("percSimples"), QStringLiteral("valorSimples"),
         QStringLiteral("Doc_Emit = ? AND Amb_NFe = ? AND Ser_NFe = ? AND Num_Nfe = ? AND Item = ?")},
        {QStringLiteral("NFCe"), QStringLiteral("tbNFCe"), QStringLiteral("tbNFCeItem"),
         QStringLiteral("i.doc_emit = h.Doc_Emit AND i.ambiente = h.ambiente AND i.serie = h.SERIE AND i.numnfce = h.NUMNFCE"),
         QStringLiteral("h.Data"), QStringLiteral("h.ambiente"), QStringLiteral("h.situacao"), QString(), QString(), QStringLiteral("i.DESCONTO"),
         QStringLiteral("i.CST_ICMS"), QStringLiteral("i.PERC_ICMS"), QStringLiteral("i.VALOR_ICMS"), QStringLiteral("i.CST_PIS"),
         QStringLiteral("i.PERC_PIS"), QStringLiteral("i.VALOR_PIS"), QStringLiteral("i.CST_COFINS"), QStringLiteral("i.PERC_COFINS"),
         QStringLiteral("i.VALOR_COFINS"), QStringLiteral("i.CFOP"), QStringLiteral("i.CSOSN"), QStringLiteral("perc_Simples"),
         QStringLiteral("valor_Simples"), QStringLiteral("doc_emit = ? AND ambiente = ? AND serie = ? AND numnfce = ? AND item = ?")},
    };

    QList<TaxItem> items;
    {
        // One transaction spans both tables, so the refreshed percentages are committed only after
        // the NF-e and the NFC-e have both been processed. The period's items are read inside it
        // and already see the new values.
        db::Transaction t(d);
        QMap<QString, std::optional<QPair<Money, Money>>> rates; // company|year|month -> (without ICMS, ICMS)
        TdtmEmpresa companies(m_nucleo);
        // Looks up a company's month once and remembers the result, including the absence of
        // rates, which is stored as nullopt. The pair holds the rate without ICMS and the
        // difference: with 6.00 in full and 3.96 without, it is (3.96, 2.04), and their sum gives
        // 6.00 again.
        const auto rateOf = [&](const QString& company, const QDate& when) -> const std::optional<QPair<Money, Money>>& {
            const QString rateKey = company + QLatin1Char('|') + QString::number(when.year()) + QLatin1Char('|') + QString::number(when.month());
            if (!rates.contains(rateKey)) {
                if (company.isEmpty() || !when.isValid() || companies.SimplesRatesMissing(company, when.year(), when.month()))
                    rates[rateKey] = std::nullopt;
                else {
                    const Money without = companies.GetSimplesRateWithoutIcms(company, when.year(), when.month());
                    rates[rateKey] = qMakePair(without, companies.GetSimplesRateWithIcms(company, when.year(), when.month()) - without);
                }
            }
            return rates[rateKey];
        };
        for (const Source& s : sources) {
            const bool nfce = s.kind == QStringLiteral("NFCe");
            const QString keyCols = nfce ? QStringLiteral("i.doc_emit, i.ambiente, i.serie, i.numnfce, i.item")
                                         : QStringLiteral("i.Doc_Emit, i.Amb_NFe, i.Ser_NFe, i.Num_Nfe, i.Item");
            const QString amounts = nfce ? QStringLiteral("i.QUANTIDADE AS qty, i.VALOR AS unitValue, ") : QStringLiteral("i.Total AS gross, ");
            // The NFC-e items have no total column in use here, so their gross is quantity times
            // unit value; the NF-e items bring it as Total. Both SELECTs include the amounts text,
            // so this works on either result.
            const auto grossOf = [nfce](const QSqlRecord& r) {
                return nfce ? Money::fromDb(r.value(QStringLiteral("qty"))).mul(Money::fromDb(r.value(QStringLiteral("unitValue"))))
                            : Money::fromDb(r.value(QStringLiteral("gross")));
            };

            // the Simples share of every stored item of the kind, in any
            // period, of any issuer and situation: the percentage of the
            // issuing company's month (with ICMS for situation 00) and the
            // value over the item's net
            const auto stored = db::fetchAll(
                d,
                QStringLiteral("SELECT ") + keyCols + QStringLiteral(", ") + amounts + s.discount + QStringLiteral(" AS discount, ") + s.icmsCst
                    + QStringLiteral(" AS icmsCst, i.") + s.perc + QStringLiteral(" AS perc, i.") + s.value + QStringLiteral(" AS simples, ")
                    + s.date + QStringLiteral(" AS docDate, (SELECT MIN(e.Codemp) FROM Empresas e WHERE e.codcgc = h.Doc_Emit) AS company FROM ")
                    + s.header + QStringLiteral(" h JOIN ") + s.items + QStringLiteral(" i ON (") + s.join + QStringLiteral(")"));
            for (const QSqlRecord& r : stored) {
                const Money net = grossOf(r) - Money::fromDb(r.value(QStringLiteral("discount")));
                // The stored percentage is the fallback: when the issuer has no company, the date
                // is invalid or the month has no rates, it stays and only the value is worked out
                // again from it.
                const Money was = Money::fromDb(r.value(QStringLiteral("perc")));
                Money perc = was;
                if (const auto& rr = rateOf(r.value(QStringLiteral("company")).toString(), db::toDate(r.value(QStringLiteral("docDate")))))
                    perc = (r.value(QStringLiteral("icmsCst")).toString().trimmed() == QStringLiteral("00") ? rr->first + rr->second : rr->first)
                               .round2();
                // An item of 210.00 with a discount of 10.00 at 6.00 percent gives 200.00 x 6.00 /
                // 100 = 12.00. The percentage is rounded to two places before this step, so the
                // stored pair agrees with itself.
                const Money simples = net.mul(perc).divInt(100).round2();
                // Skips items that are already right, which keeps repeated runs from rewriting the
                // whole table. The null checks make sure an empty column is written even if its
                // amount compares equal to the computed one.
                if (perc == was && simples == Money::fromDb(r.value(QStringLiteral("simples"))) && !r.value(QStringLiteral("perc")).isNull()
                    && !r.value(QStringLiteral("simples")).isNull())
                    continue;
                QVariantList params{perc.toDb(), simples.toDb()};
                // The first five selected columns are keyCols, in the same order as the
                // placeholders of the source's key. Changing one without the other would update
                // the wrong item or none.
                for (int c = 0; c < 5; ++c)
                    params << r.value(c);
                db::exec(d, QStringLiteral("UPDATE ") + s.items + QStringLiteral(" SET ") + s.perc + QStringLiteral(" = ?, ") + s.value
                                + QStringLiteral(" = ? WHERE ") + s.key,
                         params);
            }

            // the items of the period: the NFC-e of whole days, the NF-e up
            // to the start of the end day
            const QString period = nfce ? db::inRange(s.date) : NfePeriod(s.date);
            const QVariantList periodValues = nfce ? db::wholeDays(from, to) : NfePeriodValues(from, to);
            // Cancelled documents are left out here, although the lists show them; denied ones are
            // included. The CNPJ pattern comes before the period values because its placeholder
            // stands first.
            const auto found = db::fetchAll(
                d,
                QStringLiteral("SELECT ") + keyCols + QStringLiteral(", ") + amounts + s.discount + QStringLiteral(" AS discount, ") + s.icmsCst
                    + QStringLiteral(" AS icmsCst, ") + s.icmsRate + QStringLiteral(" AS icmsRate, ") + s.icmsValue + QStringLiteral(" AS icmsValue, ")
                    + s.pisCst + QStringLiteral(" AS pisCst, ") + s.pisRate + QStringLiteral(" AS pisRate, ") + s.pisValue + QStringLiteral(" AS pisValue, ")
                    + s.cofinsCst + QStringLiteral(" AS cofinsCst, ") + s.cofinsRate + QStringLiteral(" AS cofinsRate, ") + s.cofinsValue
                    + QStringLiteral(" AS cofinsValue, ") + s.cfop + QStringLiteral(" AS cfop, ") + s.csosn + QStringLiteral(" AS csosn, i.") + s.perc
                    + QStringLiteral(" AS perc, i.") + s.value + QStringLiteral(" AS simples, ") + s.situation + QStringLiteral(" AS situation FROM ")
                    + s.header + QStringLiteral(" h JOIN ") + s.items + QStringLiteral(" i ON (") + s.join + QStringLiteral(") WHERE ") + s.env
                    + QStringLiteral(" LIKE 'P%' AND substr(") + s.situation + QStringLiteral(", 1, 10) IN ('Autorizado', 'Uso Denega') AND h.Doc_Emit LIKE ? ESCAPE '\\' AND ")
                    + period,
                QVariantList{cnpjPattern} + periodValues);
            for (const QSqlRecord& r : found) {
                const Money gross = grossOf(r);
                const Money discount = Money::fromDb(r.value(QStringLiteral("discount")));
                const Money net = gross - discount;
                const QString icmsCst = r.value(QStringLiteral("icmsCst")).toString().trimmed();
                TaxItem it;
                it.kind = s.kind;
                it.situation = r.value(QStringLiteral("situation")).toString();
                it.cfop = r.value(QStringLiteral("cfop")).toString().trimmed();
                it.gross = gross;
                it.discount = discount;
                it.net = net;
                // Picks the code, rate and tax for the grouping. The range check at the top leaves
                // only 4 for the default branch, where the refreshed Simples percentage and value
                // take the place of a tax rate and amount.
                switch (grouping) {
                case 0: it.code = it.cfop; break;
                case 1:
                    it.code = icmsCst;
                    it.rate = Money::fromDb(r.value(QStringLiteral("icmsRate")));
                    it.tax = Money::fromDb(r.value(QStringLiteral("icmsValue")));
                    break;
                case 2:
                    it.code = r.value(QStringLiteral("pisCst")).toString().trimmed();
                    it.rate = Money::fromDb(r.value(QStringLiteral("pisRate")));
                    it.tax = Money::fromDb(r.value(QStringLiteral("pisValue")));
                    break;
                case 3:
                    it.code = r.value(QStringLiteral("cofinsCst")).toString().trimmed();
                    it.rate = Money::fromDb(r.value(QStringLiteral("cofinsRate")));
                    it.tax = Money::fromDb(r.value(QStringLiteral("cofinsValue")));
                    break;
                default:
                    it.code = r.value(QStringLiteral("csosn")).toString().trimmed();
                    it.rate = Money::fromDb(r.value(QStringLiteral("perc")));
                    it.tax = Money::fromDb(r.value(QStringLiteral("simples")));
                    break;
                }
                items << it;
            }
        }
        t.commit();
    }

    // Codes are trimmed here and on the items, so padded columns still match. If a CFOP appears
    // twice, the row read last wins.
    QMap<QString, QString> natures;
    for (const QSqlRecord& r : db::fetchAll(d, QStringLiteral("SELECT CFOP, natureza FROM Natureza")))
        natures[r.value(0).toString().trimmed()] = r.value(1).toString();

    static const QStringList names{QStringLiteral("Tipo"),     QStringLiteral("tipoCFOP"), QStringLiteral("operacao"),
                                   QStringLiteral("CFOPCST"),  QStringLiteral("TotBruto"), QStringLiteral("VlrDesc"),
                                   QStringLiteral("TotLiqu"),  QStringLiteral("PercTrib"), QStringLiteral("VlrTrib")};
    struct Group {
        QString kind, cls, operation, code;
        Money gross, discount, net, rate, tax;
    };
    QList<QString> keys;
    QMap<QString, Group> groups;
    for (const TaxItem& it : items) {
        // A CFOP starting with 1, 2 or 3 is an entry; everything else, an empty CFOP included,
        // counts as an outgoing operation.
        const bool entry = it.cfop.startsWith(QLatin1Char('1')) || it.cfop.startsWith(QLatin1Char('2')) || it.cfop.startsWith(QLatin1Char('3'));
        const QString operation = entry ? QStringLiteral("ENTRADA") : QStringLiteral("SAÍDA");
        const QString cls = cfopClass(natures.value(it.cfop), entry);
        // The rate joins the key except when grouping by CFOP, so the same CST at 12 and at 18
        // percent gives two rows and PercTrib is true for every item in its row. NF-e and NFC-e
        // stay apart through the kind.
        const QString key = it.kind + QLatin1Char('|') + cls + QLatin1Char('|') + operation + QLatin1Char('|') + it.code
                            + (grouping == 0 ? QString() : QLatin1Char('|') + QString::number(it.rate.raw()));
        if (!groups.contains(key)) {
            keys << key;
            groups[key] = Group{it.kind, cls, operation, it.code, {}, {}, {}, it.rate, {}};
        }
        Group& g = groups[key];
        g.gross += it.gross;
        g.discount += it.discount;
        // Only the net amount is negated for entries: a returned item of 100.00 with a discount of
        // 10.00 adds 100.00 to gross, 10.00 to discount and -90.00 to net. Adding up TotLiqu over
        // the report thus sets returns against sales.
        g.net += entry ? Money() - it.net : it.net;
        g.tax += it.tax;
    }
    m_taxation.rows.clear();
    for (const QString& key : keys) {
        const Group& g = groups[key];
        m_taxation.rows << recordOf(names, {g.kind, g.cls, g.operation, g.code, g.gross.toDb(), g.discount.toDb(), g.net.toDb(),
                                              (grouping == 0 ? Money() : g.rate).toDb(), (grouping == 0 ? Money() : g.tax).toDb()});
    }
    // Sorting as text puts ENTRADA before SAÍDA, then orders by class, code and document type.
    // Rows that differ only in rate keep the order in which their groups first appeared.
    sortRows(m_taxation.rows, {QStringLiteral("operacao"), QStringLiteral("tipoCFOP"), QStringLiteral("CFOPCST"), QStringLiteral("Tipo")});
    m_taxation.first();
    return m_taxation.count();
}
