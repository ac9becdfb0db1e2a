/*
 * Serves the stock screens with listings of requisitions, composition orders and cargo manifests,
 * and makes the changes to a manifest's header (tbMancar01) and lines (tbMancar02). Each call
 * takes the connection from TNucleo and no state is kept between calls. A manifest gets its number
 * from NextNumber, its header from Save and its lines from AddNotes; Save, AddNotes and
 * DeleteNotes end in SaveTotals, so the header's sums follow the lines. A record that Notes
 * returns is what ReverseReceipt takes back to reopen the instalment behind that line.
 */
#include "backoffice/stock/StockDocuments.h"

#include "backoffice/general/DocumentNumbering.h"

#include "core/Db.h"
#include "core/RowSet.h"
#include "core/Dialect.h"
#include "core/Counters.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace requisitions {

// Any index other than 0 and 1, a negative one too, sorts by company. The aliases P1 and E are
// those of the query in List, so the two must change together.
QString OrderFor(int column)
{
    if (column == 0)
        return DefaultOrder;
    if (column == 1)
        return u"ORDER BY P1.Dtanfi, P1.Numnfi, E.Razsoc"_s;
    return u"ORDER BY E.Razsoc, P1.Dtanfi, P1.Numnfi"_s;
}

// The four values are bound in the order of their question marks: from, to, name, company.
// orderClause goes into the statement as it stands, so it must be a whole ORDER BY clause like
// those of OrderFor; an empty one falls back to DefaultOrder.
QList<QSqlRecord> List(TNucleo& nucleo, const QDate& from, const QDate& to, const QString& name, const QString& company,
                       const QString& orderClause)
{
    QSqlDatabase c = nucleo.conexao().GetAdoConnection();
    const db::Dialect d = db::Dialect::of(c);
    // A store code needs '00' in front to meet the company code: store 01 belongs to company 0001.
    // The period ends before the start of the day after `to`, so 1 to 31 March runs up to 1 April
    // 00:00 and keeps a requisition made on the 31st at 18:30.
    return db::fetchAll(c,
                        u"SELECT E.Razsoc AS Empresa, F.Razsoc AS Fornecedor, P1.* FROM Notven P1 "
                        "INNER JOIN Empresas E ON E.Codemp = '00' || P1.Codloj "
                        "LEFT JOIN tbDistribuidor F ON F.Codforn = P1.Codcli "
                        "WHERE P1.Dtanfi >= ? AND P1.Dtanfi < ? AND ("_s
                            + d.ciLike(u"F.Razsoc"_s, u"?"_s) + u" OR F.Razsoc IS NULL) AND "_s
                            + d.ciLike(u"COALESCE(E.Razsoc, '')"_s, u"?"_s) + u" AND P1.Status = 7 "_s
                            + (orderClause.isEmpty() ? DefaultOrder : orderClause),
                        {from.startOfDay(), to.addDays(1).startOfDay(), u'%' + name + u'%', u'%' + company + u'%'});
}

// The date is compared with its time of day, so the caller has to hand back Dtanfi as it was read.
// Status = 7 keeps sale notes, which share the table, from being marked; 0 means that no
// requisition had that key.
int Confirm(TNucleo& nucleo, const QString& number, const QDateTime& date, const QString& store)
{
    return db::execAffected(nucleo.conexao().GetAdoConnection(),
                            u"UPDATE Notven SET Cupom = 1 WHERE Numnfi = ? AND Dtanfi = ? AND Codloj = ? AND Status = 7"_s,
                            {number, date, store});
}

// An empty text becomes a pattern that matches any value, and 12 finds 0000123. The values are
// bound as date, company, number, which is not the order of the parameters.
QList<QSqlRecord> Search(TNucleo& nucleo, const QString& number, const QDate& from, const QString& company)
{
    QSqlDatabase c = nucleo.conexao().GetAdoConnection();
    const db::Dialect d = db::Dialect::of(c);
    return db::fetchAll(c,
                        u"SELECT E.Razsoc AS Empresa, F.Razsoc AS Fornecedor, P1.Numnfi, P1.Dtanfi, P1.Vlrnfi, P1.Codloj FROM Notven P1 "
                        "INNER JOIN Empresas E ON E.Codemp = '00' || P1.Codloj LEFT JOIN tbDistribuidor F ON F.Codforn = P1.Codcli "
                        "WHERE P1.Dtanfi >= ? AND "_s
                            + d.ciLike(u"COALESCE(E.Razsoc, '')"_s, u"?"_s) + u" AND P1.Status = 7 AND P1.Numnfi LIKE ? "
                                                                                "ORDER BY P1.Dtanfi, P1.Numnfi, E.Razsoc, F.Razsoc"_s,
                        {(from.isValid() ? from : QDate(1900, 1, 1)).startOfDay(), u'%' + company + u'%', u'%' + number + u'%'});
}

} // namespace requisitions

namespace production {

// An invalid date becomes 1 January 1900, so that the date leaves out no order in practice. The
// values are bound as date, product, number.
QList<QSqlRecord> Search(TNucleo& nucleo, const QString& number, const QDate& from, const QString& product)
{
    QSqlDatabase c = nucleo.conexao().GetAdoConnection();
    const db::Dialect d = db::Dialect::of(c);
    return db::fetchAll(c,
                        u"SELECT P1.* FROM tbPCP01 P1 WHERE P1.dtapcp >= ? AND "_s + d.ciLike(u"P1.desprd"_s, u"?"_s)
                            + u" AND P1.numpcp LIKE ? ORDER BY P1.dtapcp, P1.numpcp"_s,
                        {(from.isValid() ? from : QDate(1900, 1, 1)).startOfDay(), u'%' + product + u'%', u'%' + number + u'%'});
}

} // namespace production

namespace manifests {

// MAX compares the numbers as text, which agrees with their numeric order because they are padded
// to seven digits: 0000010 comes after 0000009. Over no rows it gives NULL, hence the test.
QString Highest(TNucleo& nucleo, const QString& company)
{
    QSqlDatabase d = nucleo.conexao().GetAdoConnection();
    const QVariant v = db::scalar(d,
                                  QStringLiteral("SELECT MAX(") + db::Dialect::of(d).ciOrder(QStringLiteral("Codman"))
                                      + QStringLiteral(") FROM tbMancar01 WHERE Codemp = ?"),
                                  {company});
    return v.isNull() ? QString() : v.toString();
}

// Highest is handed over as a function, so the numbering routine reads the highest number itself
// when it needs it. The lambda holds references to nucleo and company and must not be kept beyond
// this call.
QString NextNumber(TNucleo& nucleo, const QString& company)
{
    return documentnumbers::NextSevenDigitNumber(nucleo.conexao().GetAdoConnection(), QStringLiteral("tbMancar01"), company,
                                                 [&] { return Highest(nucleo, company); });
}

// A SUM without GROUP BY gives exactly one row, even for a manifest without lines, which is why r
// is read without a test. The sums are NULL then, and the volumes come out as 0.
Totals ReadTotals(TNucleo& nucleo, const QString& manifest, const QDateTime& date, const QString& company)
{
    const auto r = db::fetchOne(nucleo.conexao().GetAdoConnection(),
                                u"SELECT SUM(Qtdpes), SUM(QtdVol), SUM(Vlrped) FROM tbMancar02 WHERE Codman = ? AND Dtaman = ? AND Codemp = ?"_s,
                                {manifest, date, company});
    Totals t;
    t.weight = Money::fromDb(r->value(0));
    t.volumes = r->value(1).toInt();
    t.value = Money::fromDb(r->value(2));
    return t;
}

// Callers in this namespace run this inside their own transaction, so db::Transaction has to bear
// nesting. It must come after their last change to the lines: ReadTotals sums what the table holds
// at that moment. Lines of 10.00 and 5.50 leave Vlrtot at 15.50.
Totals SaveTotals(TNucleo& nucleo, const QString& manifest, const QDateTime& date, const QString& company)
{
    QSqlDatabase c = nucleo.conexao().GetAdoConnection();
    db::Transaction tx(c);
    const Totals t = ReadTotals(nucleo, manifest, date, company);
    db::exec(c, u"UPDATE tbMancar01 SET Vlrtot = ?, Qtdpes = ?, Qtdvol = ? WHERE Codman = ? AND Dtaman = ? AND Codemp = ?"_s,
             {t.value.toDb(), t.weight.toDb(), t.volumes, manifest, date, company});
    tx.commit();
    return t;
}

// Column 1 gives the same order as DefaultOrder; any index but 0 and 1 sorts by company.
QString OrderFor(int column)
{
    if (column == 0)
        return u"ORDER BY M1.Codman, M1.Dtaman, E.Razsoc"_s;
    if (column == 1)
        return u"ORDER BY M1.Dtaman, M1.Codman, E.Razsoc"_s;
    return u"ORDER BY E.Razsoc, M1.Dtaman, M1.Codman"_s;
}

// The period is half open as in the requisition list, so a manifest issued at any hour of the last
// day is in it. A manifest holds the whole company code and joins Empresas without the '00'
// prefix.
QList<QSqlRecord> List(TNucleo& nucleo, const QDate& from, const QDate& to, const QString& company, const QString& orderClause)
{
    QSqlDatabase c = nucleo.conexao().GetAdoConnection();
    const db::Dialect d = db::Dialect::of(c);
    return db::fetchAll(c,
                        u"SELECT E.Razsoc AS Empresa, M1.* FROM tbMancar01 M1 INNER JOIN Empresas E ON E.Codemp = M1.Codemp "
                        "WHERE M1.Dtaman >= ? AND M1.Dtaman < ? AND "_s
                            + d.ciLike(u"COALESCE(E.Razsoc, '')"_s, u"?"_s) + u' ' + (orderClause.isEmpty() ? DefaultOrder : orderClause),
                        {from.startOfDay(), to.addDays(1).startOfDay(), u'%' + company + u'%'});
}

void Confirm(TNucleo& nucleo, const QString& manifest, const QDateTime& date, const QString& company)
{
    QSqlDatabase c = nucleo.conexao().GetAdoConnection();
    db::Transaction tx(c);
    // A NULL mark counts as not confirmed. The test and the update share one transaction, and the
    // throw leaves before anything has been written.
    if (db::scalar(c, u"SELECT COALESCE(Lancado, 0) FROM tbMancar01 WHERE Codman = ? AND Dtaman = ? AND Codemp = ?"_s,
                   {manifest, date, company})
            .toInt()
        == 1)
        throw std::runtime_error("Manifesto já confirmado Na Expedição");
    db::exec(c, u"UPDATE tbMancar01 SET Lancado = 1 WHERE Codman = ? AND Dtaman = ? AND Codemp = ?"_s, {manifest, date, company});
    tx.commit();
}

QList<QSqlRecord> Search(TNucleo& nucleo, const QString& number, const QDate& from, const QString& company)
{
    QSqlDatabase c = nucleo.conexao().GetAdoConnection();
    const db::Dialect d = db::Dialect::of(c);
    return db::fetchAll(c,
                        u"SELECT M1.*, E.Razsoc FROM tbMancar01 M1 INNER JOIN Empresas E ON E.Codemp = M1.Codemp "
                        "WHERE M1.Dtaman >= ? AND "_s
                            + d.ciLike(u"COALESCE(E.Razsoc, '')"_s, u"?"_s)
                            + u" AND M1.Codman LIKE ? ORDER BY M1.Dtaman, M1.Codman, E.Razsoc"_s,
                        {(from.isValid() ? from : QDate(1900, 1, 1)).startOfDay(), u'%' + company + u'%', u'%' + number + u'%'});
}

// An empty previousNumber alone decides for an insert; the other two previous values are not used
// then. For a rewrite the three are the key as stored, while h may carry a new one, and header,
// lines and sums change in one transaction.
QString Save(TNucleo& nucleo, const Header& h, const QString& previousNumber, const QDateTime& previousDate, const QString& previousCompany)
{
    QSqlDatabase c = nucleo.conexao().GetAdoConnection();
    db::Transaction tx(c);
    const bool isNew = previousNumber.isEmpty();
    // These nine values stand in the order of the first nine columns of both statements below. The
    // hours are kept a second time as text, such as 08:05, and left cuts the codes and the
    // driver's name to a fixed length.
    const QVariantList values{h.number, h.company, h.emission, h.emission.time().toString(u"HH:mm"_s), h.responsible.left(6),
                              h.carrier.left(4), h.driver.left(20), h.departure, h.departure.time().toString(u"HH:mm"_s)};
    if (isNew) {
        // A new manifest starts neither confirmed nor cancelled. The rewrite below does not name
        // those two marks, so editing a confirmed manifest leaves it confirmed.
        db::exec(c, u"INSERT INTO tbMancar01 (Codman, Codemp, Dtaman, Horman, Codfun, Transp, Nommot, Dtasai, Horsai, Codvei, Cidori, "
                    "Ciddes, Vlrtot, Qtdpes, Qtdvol, Lancado, Cancelado) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '', '', '', 0, 0, 0, 0, 0)"_s,
                 values);
    } else {
        QVariantList v = values;
        v << previousNumber << previousDate << previousCompany;
        db::exec(c, u"UPDATE tbMancar01 SET Codman = ?, Codemp = ?, Dtaman = ?, Horman = ?, Codfun = ?, Transp = ?, Nommot = ?, "
                    "Dtasai = ?, Horsai = ? WHERE Codman = ? AND Dtaman = ? AND Codemp = ?"_s,
                 v);
        // the notes follow their header's key
        db::exec(c, u"UPDATE tbMancar02 SET Codman = ?, Dtaman = ?, Codemp = ? WHERE Codman = ? AND Dtaman = ? AND Codemp = ?"_s,
                 {h.number, h.emission, h.company, previousNumber, previousDate, previousCompany});
    }
    // Takes the new key, since the lines have been moved to it by now; under a changed key the old
    // one would find nothing to sum.
    SaveTotals(nucleo, h.number, h.emission, h.company);
    tx.commit();
    return h.number;
}

namespace {

// The first instalment (number 1) of a sale note's receivable: lot the
// note's number, the note's customer, a company of the note's store.
std::optional<QSqlRecord> firstInstalment(QSqlDatabase c, const QString& note, const QString& customer, const QString& store)
{
    // Characters three and four of the company code are the store, so 0001 answers to store 01.
    // NumParc is text and is compared as a number here: "1" and " 01" both match, while a text
    // that is no whole number gives 0 and is passed over. Among several matches the earliest due
    // date wins.
    for (const QSqlRecord& r : db::fetchAll(c,
                                            u"SELECT cf.Venc, cf.Codban, cf.NumParc, cf.Codpag, cp.Codope FROM tbContas01 cf "
                                            "JOIN tbContas00 cp ON cp.idxcr0 = cf.idxcr0 WHERE cf.NumLote = ? AND cf.Codcli = ? "
                                            "AND substr(cf.Codemp, 3, 2) = ? ORDER BY cf.Venc, cf.idxcr1"_s,
                                            {note, customer, store}))
        if (r.value(2).toString().trimmed().toInt() == 1)
            return r;
    return std::nullopt;
}

} // namespace

// One query reads the lines, then the receivable is looked up line by line. The left joins keep a
// line whose sale note or customer is not found. ReverseReceipt and the manifest printout read
// these records by column name.
QList<QSqlRecord> Notes(TNucleo& nucleo, const QString& manifest, const QDateTime& date, const QString& company)
{
    QSqlDatabase c = nucleo.conexao().GetAdoConnection();
    // Without a fiscal number the note's own number stands in: 0000123 is shown as 0000123 - PC.
    QList<QSqlRecord> lines = db::fetchAll(
        c,
        u"SELECT M2.Numite, CASE WHEN COALESCE(N.NumeroNF, '') = '' THEN M2.Numped || ' - PC' ELSE N.NumeroNF END AS Numdoc, "
        "M2.Dtaped, N.Codcli, C.Nomcli, M2.Vlrped, M2.Qtdpes, M2.QtdVol, M2.Recebido, M2.Numped, M2.Codest FROM tbMancar02 M2 "
        "LEFT JOIN Notven N ON N.Numnfi = M2.Numped AND N.Dtanfi = M2.Dtaped AND N.Codloj = M2.Codest AND N.Status = 1 "
        "LEFT JOIN Clientes C ON C.Codcli = N.Codcli WHERE M2.Codman = ? AND M2.Dtaman = ? AND M2.Codemp = ? ORDER BY M2.Numite"_s,
        {manifest, date, company});
    for (QSqlRecord& l : lines) {
        // Declared inside the loop, so that a line without a receivable gets nulls and not the
        // values of the line before.
        QVariant operation, term, bank, creditType;
        if (const auto i = firstInstalment(c, l.value(u"Numped"_s).toString(), l.value(u"Codcli"_s).toString(),
                                           l.value(u"Codest"_s).toString())) {
            // the instalment's own payment code, else the title's operation
            const QString code = i->value(3).toString().trimmed().isEmpty() ? i->value(4).toString() : i->value(3).toString();
            if (const auto o = db::fetchOne(c, u"SELECT o.Descri, t.NOMTIP FROM Operac o LEFT JOIN Tipcrd t ON t.CODTIP = o.Codtip "
                                               "WHERE o.Codope = ?"_s,
                                            {code.trimmed()})) {
                operation = o->value(0);
                creditType = o->value(1);
            }
            // A note of 1 March due on 31 March gives 30. Without a valid due date the term stays
            // null, since 0 would read as due on the same day.
            const QDate due = db::toDate(i->value(0));
            if (due.isValid())
                term = int(db::toDate(l.value(u"Dtaped"_s)).daysTo(due));
            bank = i->value(1);
        }
        setRecordValue(l, u"Operacao"_s, operation);
        setRecordValue(l, u"Prazo"_s, term);
        setRecordValue(l, u"Codban"_s, bank);
        setRecordValue(l, u"Nomtip"_s, creditType);
    }
    return lines;
}

// Unlike firstInstalment, this asks for the whole company code and the issue date, and returns
// instalments of any number. ReverseReceipt acts on the first row, so the ORDER BY decides which
// one is reopened.
QList<QSqlRecord> Receivable(TNucleo& nucleo, const QString& note, const QDateTime& noteDate, const QString& customer,
                             const QString& company)
{
    // The hour is dropped: a note of 5 March 14:30 finds titles issued from 5 March 00:00 to
    // before 6 March 00:00.
    const QDate day = noteDate.date();
    return db::fetchAll(nucleo.conexao().GetAdoConnection(),
                        u"SELECT cf.*, cp.dtEmissao, cp.Codope, o.Descri AS Operacao, C.Nomcli FROM tbContas01 cf "
                        "JOIN tbContas00 cp ON cp.idxcr0 = cf.idxcr0 LEFT JOIN Operac o ON o.Codope = cp.Codope "
                        "LEFT JOIN Clientes C ON C.Codcli = cf.Codcli WHERE cf.NumLote = ? AND cp.dtEmissao >= ? AND cp.dtEmissao < ? "
                        "AND cf.Codcli = ? AND cf.Codemp = ? ORDER BY cf.Venc, cp.Numtit, cf.NumParc"_s,
                        {note, day.startOfDay(), day.addDays(1).startOfDay(), customer, company});
}

// Numped, Dtaped, Codcli and Numite are read from line. The result is false when there is no
// receivable or its first instalment does not have Status 1, yet the line's mark is cleared in the
// same transaction.
bool ReverseReceipt(TNucleo& nucleo, const QString& manifest, const QDateTime& date, const QString& company, const QSqlRecord& line)
{
    QSqlDatabase c = nucleo.conexao().GetAdoConnection();
    db::Transaction tx(c);
    const QList<QSqlRecord> rows = Receivable(nucleo, line.value(u"Numped"_s).toString(), db::toDateTime(line.value(u"Dtaped"_s)),
                                              line.value(u"Codcli"_s).toString(), company);
    bool reopened = false;
    if (!rows.isEmpty() && rows.first().value(u"Status"_s).toInt() == 1) {
        const QSqlRecord& i = rows.first();
        // The instalment is written anew below under the same idxcr1, so the delete has to come
        // first; its values live on in the record i. Columns that the insert does not name go back
        // to their defaults, NumParcNovo among them.
        db::exec(c, u"DELETE FROM tbContas01 WHERE idxcr1 = ?"_s, {i.value(u"idxcr1"_s)});
        // the instalment a partial payment produced goes with it
        const QString followUp = i.value(u"NumParcNovo"_s).toString().trimmed();
        if (!followUp.isEmpty())
            db::exec(c, u"DELETE FROM tbContas01 WHERE idxcr0 = ? AND NumParc = ?"_s, {i.value(u"idxcr0"_s), followUp});
        // open again for the amount paid, or its value when nothing was paid
        const Money paid = Money::fromDb(i.value(u"Vlrpag"_s));
        const Money value = paid.isPositive() ? paid : Money::fromDb(i.value(u"Valor"_s));
        db::exec(c,
                 u"INSERT INTO tbContas01 (idxcr1, idxcr0, Numtit, Codcli, Codemp, NumParc, Codcre, Venc, NumLote, Historico, Valor, "
                 "Vlrtot, Saldo, Status, Vlrpag, Vlrpag2, TotJuros, Protesto, Desconto) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0)"_s,
                 {i.value(u"idxcr1"_s), i.value(u"idxcr0"_s), i.value(u"Numtit"_s), i.value(u"Codcli"_s), i.value(u"Codemp"_s),
                  i.value(u"NumParc"_s), i.value(u"Codcre"_s), i.value(u"Venc"_s), i.value(u"NumLote"_s), i.value(u"Historico"_s),
                  value.toDb(), value.toDb(), value.toDb()});
        reopened = true;
    }
    // Stands outside the condition, because a line without a paid instalment has to lose its mark
    // too.
    db::exec(c, u"UPDATE tbMancar02 SET Recebido = 0 WHERE Codman = ? AND Dtaman = ? AND Codemp = ? AND Numite = ?"_s,
             {manifest, date, company, line.value(u"Numite"_s)});
    tx.commit();
    return reopened;
}

// The unit is part of the grouping because quantities in different units cannot be added: a
// product sold by the box and by the piece gives two rows. IN instead of a join keeps a number
// listed twice from doubling the sums.
QList<QSqlRecord> ProductSummary(TNucleo& nucleo, const QString& manifest)
{
    return db::fetchAll(nucleo.conexao().GetAdoConnection(),
                        u"SELECT Codprd, Desprd, SUM(Qtdped) AS Qtdped, Undped, SUM(PrecoTotal) AS Total FROM Iteven WHERE Status = 1 "
                        "AND Numnfi IN (SELECT Numped FROM tbMancar02 WHERE Codman = ?) GROUP BY Codprd, Desprd, Undped "
                        "ORDER BY Codprd, Undped"_s,
                        {manifest});
}

// The NOT EXISTS looks at the header of each line, so a note whose manifest was cancelled is
// offered again. COALESCE lets notes without a fiscal number or a customer's name through when
// that filter is empty.
QList<QSqlRecord> AvailableNotes(TNucleo& nucleo, const QDate& from, const QDate& to, const QString& number,
                                 const QString& fiscalNumber, const QString& customer, const QString& store)
{
    QSqlDatabase c = nucleo.conexao().GetAdoConnection();
    const db::Dialect d = db::Dialect::of(c);
    return db::fetchAll(c,
                        u"SELECT N.Dtanfi, N.Numnfi, N.NumeroNF, N.Codloj, C.Nomcli FROM Notven N LEFT JOIN Clientes C ON C.Codcli = N.Codcli "
                        "WHERE N.Numnfi LIKE ? AND COALESCE(N.NumeroNF, '') LIKE ? AND "_s
                            + d.ciLike(u"COALESCE(C.Nomcli, '')"_s, u"?"_s)
                            + u" AND N.Dtanfi >= ? AND N.Dtanfi < ? AND N.Status = 1 AND COALESCE(N.Cancelado, 0) = 0 AND N.Cupom = 1 "
                              "AND N.Codloj LIKE ? AND NOT EXISTS (SELECT 1 FROM tbMancar02 M2 INNER JOIN tbMancar01 M1 ON "
                              "M1.Codman = M2.Codman AND M1.Dtaman = M2.Dtaman AND M1.Codemp = M2.Codemp "
                              "WHERE M2.Numped = N.Numnfi AND COALESCE(M1.Cancelado, 0) = 0) ORDER BY N.Dtanfi, N.Numnfi"_s,
                        {u'%' + number + u'%', u'%' + fiscalNumber + u'%', u'%' + customer + u'%', from.startOfDay(),
                         to.addDays(1).startOfDay(), u'%' + store + u'%'});
}

// Value, volumes and weight are read again from Notven, so the rows passed in need just the key. A
// row whose sale note is not found with Status 1 is skipped without an error.
void AddNotes(TNucleo& nucleo, const QString& manifest, const QDateTime& date, const QString& company, const QList<QSqlRecord>& notes)
{
    QSqlDatabase c = nucleo.conexao().GetAdoConnection();
    db::Transaction tx(c);
    // Two users adding to one manifest could read the same highest Numite, so the lock, on a key
    // such as 0001|0000012, has to be taken before the first MAX.
    counters::lock(c, u"tbMancar02"_s, company + u'|' + manifest);
    for (const QSqlRecord& n : notes) {
        const auto note = db::fetchOne(c, u"SELECT Vlrnfi, QtdVolume, P_Bruto FROM Notven WHERE Numnfi = ? AND Dtanfi = ? AND Codloj = ? "
                                          "AND Status = 1"_s,
                                       {n.value(u"Numnfi"_s), n.value(u"Dtanfi"_s), n.value(u"Codloj"_s)});
        if (!note)
            continue;
        // under the lock of the counter ("tbMancar02", company|manifest) taken above
        const int item = db::scalar(c, u"SELECT COALESCE(MAX(Numite), 0) FROM tbMancar02 WHERE Codman = ? AND Dtaman = ? AND Codemp = ?"_s,
                                    {manifest, date, company})
                             .toInt()
            + 1;
        bool ok = false;
        // Weight and volumes are parsed from text. What does not parse counts as 0, so the note
        // still gets its line.
        const auto weight = Money::parse(note->value(1 + 1).toString().trimmed());
        const int volumes = note->value(1).toString().trimmed().toInt(&ok);
        db::exec(c, u"INSERT INTO tbMancar02 (Codman, Dtaman, Codemp, Numite, Numped, Dtaped, Codest, Vlrped, Qtdpes, QtdVol, Recebido) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"_s,
                 {manifest, date, company, item, n.value(u"Numnfi"_s), n.value(u"Dtanfi"_s), n.value(u"Codloj"_s),
                  Money::fromDb(note->value(0)).toDb(), weight.value_or(Money()).toDb(), ok ? volumes : 0});
    }
    SaveTotals(nucleo, manifest, date, company);
    tx.commit();
}

// lines holds Numite values, so the deletes have to be finished before the renumbering gives those
// numbers a new meaning.
void DeleteNotes(TNucleo& nucleo, const QString& manifest, const QDateTime& date, const QString& company, const QList<int>& lines)
{
    QSqlDatabase c = nucleo.conexao().GetAdoConnection();
    db::Transaction tx(c);
    for (int l : lines)
        db::exec(c, u"DELETE FROM tbMancar02 WHERE Codman = ? AND Dtaman = ? AND Codemp = ? AND Numite = ?"_s, {manifest, date, company, l});
    // Going upwards, a line's new number is already free: after 2 is deleted from 1 to 4, 3
    // becomes 2 and then 4 becomes 3. In another order two lines could share a number for a while,
    // and the next update would change both.
    int n = 0;
    for (const QSqlRecord& r : db::fetchAll(c, u"SELECT Numite FROM tbMancar02 WHERE Codman = ? AND Dtaman = ? AND Codemp = ? ORDER BY Numite"_s,
                                            {manifest, date, company}))
        db::exec(c, u"UPDATE tbMancar02 SET Numite = ? WHERE Codman = ? AND Dtaman = ? AND Codemp = ? AND Numite = ?"_s,
                 {++n, manifest, date, company, r.value(0)});
    SaveTotals(nucleo, manifest, date, company);
    tx.commit();
}

} // namespace manifests
