// Document operations of the product module: header flags, items, the
// note's printout and the apportionment of its values over the items.

#include "backoffice/stock/TdtmProduto.h"

#include "core/Counters.h"
#include "core/Db.h"
#include "core/ItemNumber.h"
#include "core/Dialect.h"
#include "core/RowLocks.h"
#include "core/RowSet.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"

#include <QMap>
#include <QSqlField>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The header's key, and the items' (with the transfer's destination when given).
QString headerKey(const QString& alias = QString())
{
    // An empty alias gives bare column names, otherwise each column gets the prefix. The four
    // placeholders stand in the order store, number, kind, date, which keyParams must follow.
    const QString a = alias.isEmpty() ? QString() : alias + u'.';
    return a + u"Codloj = ? AND "_s + a + u"Numnfi = ? AND "_s + a + u"Status = ? AND "_s + a + u"Dtanfi = ?"_s;
}
// Differs from headerKey in the date column: items carry the document's date in DTASAI, the header
// in Dtanfi. The values and their order are the same, so keyParams serves both.
QString itemKey(const QString& alias = QString())
{
    const QString a = alias.isEmpty() ? QString() : alias + u'.';
    return a + u"Codloj = ? AND "_s + a + u"Numnfi = ? AND "_s + a + u"Status = ? AND "_s + a + u"DTASAI = ?"_s;
}
// A statement that uses the key twice, for example once in a subquery and once in its WHERE, needs
// this list twice, placed where the placeholders occur.
QVariantList keyParams(const TdtmProduto::DocKey& k)
{
    return {k.store, k.number, k.kind, k.date};
}

Money moneyOf(const QVariant& v) { return TdtmProduto::HeaderAmount(v); }

// Splits total over the weights in cents: each part rounded, the remainder
// to the part of the largest weight (the first of them), so the parts sum to
// the total exactly.
QList<Money> apportion(Money total, const QList<Money>& weights, Money weightSum)
{
    QList<Money> parts;
    Money given;
    int largest = 0;
    for (int i = 0; i < weights.size(); ++i) {
        // The caller must ensure that weightSum is not zero. Splitting 100 over weights 1, 1, 1
        // gives 33.33 three times, or 99.99 in all.
        parts << total.mul(weights.at(i)).div(weightSum).round2();
        given += parts.last();
        // The strict comparison keeps the first of equal weights, so the choice depends on the
        // order of the items.
        if (weights.at(i) > weights.at(largest))
            largest = i;
    }
    // The difference can have either sign. For 100 over three equal weights 0.01 is added and the
    // first part becomes 33.34; for 2.00 the parts are 0.67 each, 2.01 in all, and the first drops
    // to 0.66. The test for an empty list protects the index.
    if (!parts.isEmpty())
        parts[largest] += total.round2() - given;
    return parts;
}

} // namespace

// ------------------------------------------------------------ header flags

Money TdtmProduto::HeaderAmount(const QVariant& v) { return Money::fromDbAmount(v); }

// Marks the header as cancelled with the database's time, the person and the reason; the items are
// not changed here. The SET values come before the key in the parameter list because their
// placeholders come first.
void TdtmProduto::CancelDocument(const DocKey& k, const QString& reason, const QString& responsible, const QString& application,
                                 const QString& logText)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    db::Transaction t(c);
    db::exec(c,
             u"UPDATE Notven SET Cancelado = 1, DataCancel = "_s + d.currentDateTime()
                 + u", RespCancel = ?, MOTIVCANCEL = ? WHERE "_s + headerKey(),
             QVariantList{responsible.left(50), reason.left(255)} + keyParams(k));
    // An empty text means no log entry. Otherwise it is written before the commit, so a failure in
    // logging leaves the commit unreached.
    if (!logText.isEmpty())
        audit(application, responsible, logText);
    t.commit();
}

void TdtmProduto::MarkDocumentChecked(const DocKey& k)
{
    db::exec(connection(), u"UPDATE Notven SET Conferido = 1 WHERE "_s + headerKey(), keyParams(k));
}

void TdtmProduto::SetDocumentDeliveryDate(const DocKey& k, const QDateTime& deliveryDate)
{
    db::exec(connection(), u"UPDATE Notven SET DataEntrega = ? WHERE "_s + headerKey(), QVariantList{deliveryDate} + keyParams(k));
}

// The column name is pasted into the SQL, so it must be a fixed name such as those the three
// readers below pass. A null result reads as 0, the same as a flag that is not set.
int TdtmProduto::readHeaderFlag(const DocKey& k, const QString& column)
{
    const QVariant v = db::scalar(connection(), u"SELECT "_s + column + u" FROM Notven WHERE "_s + headerKey(), keyParams(k));
    return v.isNull() ? 0 : v.toInt();
}

int TdtmProduto::ReadDocumentCheckedFlag(const DocKey& k) { return readHeaderFlag(k, u"Conferido"_s); }
int TdtmProduto::ReadDocumentCouponFlag(const DocKey& k) { return readHeaderFlag(k, u"Cupom"_s); }
int TdtmProduto::ReadDocumentCancelledFlag(const DocKey& k) { return readHeaderFlag(k, u"Cancelado"_s); }

// A document that is not found counts as closed, as does one with either flag set. No transaction
// is opened here: a caller that relies on the answer while it writes must already have its own
// open, since a row lock lasts no longer than its transaction.
bool TdtmProduto::DocumentClosedUnderLock(const DocKey& k)
{
    const auto row = db::fetchLocked(connection(), u"SELECT Cupom, Cancelado FROM Notven WHERE "_s + headerKey(), keyParams(k));
    return !row || row->value(0).toInt() != 0 || row->value(1).toInt() != 0;
}

// ------------------------------------------------------------ header and items

int TdtmProduto::OpenDocumentHeader(const DocKey& k, const QString& destination)
{
    QSqlDatabase c = connection();
    // The item count inside this text uses the document key too. Its four placeholders stand in
    // the select list, ahead of those in the WHERE clause, which is why the key is bound twice.
    const QString common =
        u"n.Conferido, f.Nomabv AS Nomven, (SELECT COUNT(*) FROM Iteven i WHERE "_s + itemKey(u"i"_s)
        + u") AS TotItens, n.Numnfi, n.Dtanfi, n.Codloj, n.Status, n.NumeroNF, n.QtdVolume, n.Vlrtab, n.Descon, n.Vlrnfi, "
          "n.Cancelado, n.Cupom, n.RespCancel, n.idEntregador FROM Notven n LEFT JOIN tbFuncionarios f ON f.Codfun = n.Codven "_s;
    QString sql;
    QVariantList params = keyParams(k);
    switch (k.kind) {
    case 1:
        sql = u"SELECT n.Codven, n.Codcli, cl.Nomcli AS Cliente, cl.Nomfan AS Fantasia, cl.End1 AS Endereco, cl.Numero, "
              "cl.Baidados AS Bairro, cl.Cep1 AS Cep, mu.NomeMunic AS Cidade, mu.SiglaUF AS UF, "_s
              + common
              + u"LEFT JOIN Clientes cl ON cl.Codcli = n.Codcli LEFT JOIN tbMunicipio mu ON mu.UF = cl.idEstado AND mu.Munic = cl.idCidade "
                "WHERE "_s + headerKey(u"n"_s);
        break;
    case 2:
        // Codemp holds the two-character store code from its third character on, so "0005" matches
        // store "05". The table is joined twice, once for the destination and once for the origin.
        sql = u"SELECT n.Codven, n.Codcli AS idDestino, de.Nomfan AS Destino, n.Codloj AS idOrigem, ori.Nomfan AS Origem, "
              "de.ENDCOM AS Endereco, de.Numero, de.BAIRRO, de.CODCEP AS Cep, mu.NomeMunic AS Cidade, mu.SiglaUF AS UF, "_s
              + common
              + u"LEFT JOIN Empresas de ON substr(de.Codemp, 3, 2) = n.Codcli LEFT JOIN Empresas ori ON substr(ori.Codemp, 3, 2) = n.Codloj "
                "LEFT JOIN tbMunicipio mu ON mu.UF = de.idEstado AND mu.Munic = de.idCidade WHERE "_s
              + headerKey(u"n"_s) + u" AND n.Codcli = ?"_s;
        break;
    case 3:
        sql = u"SELECT n.Codven, n.Codcli AS idDestino, ds.RAZSOC AS Cliente, ds.Nomfan AS Destino, ds.Nomfan AS Origem, "
              "n.Codloj AS idOrigem, ds.End1 AS Endereco, ds.Numero, ds.BAIRRO, ds.Cep, mu.NomeMunic AS Cidade, mu.SiglaUF AS UF, "_s
              + common
              + u"LEFT JOIN tbDistribuidor ds ON ds.Codforn = n.Codcli LEFT JOIN tbMunicipio mu ON mu.UF = ds.idEstado "
                "AND mu.Munic = ds.idCidade WHERE "_s
              + headerKey(u"n"_s) + u" AND n.Codcli = ?"_s;
        break;
    // Other kinds are refused before the query runs, so m_qryDocumento keeps its earlier contents.
    default:
        throw ProductError(u"Tipo de documento sem cabeçalho para conferência: "_s + QString::number(k.kind));
    }
    // The second copy of the key serves the WHERE clause. The destination goes last, and just for
    // the kinds whose SQL ends with the Codcli condition; an extra or missing value would no
    // longer fit the placeholders.
    params += keyParams(k);
    if (k.kind != 1)
        params << destination;
    m_qryDocumento = db::fetchAll(c, sql, params);
    return int(m_qryDocumento.size());
}

int TdtmProduto::OpenDocumentItems(const DocKey& k, const QString& destination)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    // The store is bound first because the stock join stands before the WHERE clause. An item with
    // no stock record in that store is still listed, with Atual null.
    QVariantList params{k.store};
    params += keyParams(k);
    QString where = itemKey(u"i"_s);
    // Transfers are narrowed to the lines of one destination; for other kinds the destination
    // argument is ignored.
    if (k.kind == 2) {
        where += u" AND i.Codcli = ?"_s;
        params << destination;
    }
    m_qryItemDoc = db::fetchAll(c,
                                u"SELECT i.ITENS AS Itens, i.Codprd, i.codigopadrao, i.Reffab, i.Desprd, i.Quanti, i.Und, i.Lote, e.Atual "
                                "FROM Iteven i LEFT JOIN Estoq e ON e.Codloj = ? AND e.Cod_Produto = i.codigopadrao WHERE "_s
                                    + where + u" ORDER BY "_s + d.ciOrder(u"i.Desprd"_s) + u", i.ITENS"_s,
                                params);
    return int(m_qryItemDoc.size());
}

// The answer comes with a side effect: m_qryItemDoc now holds the matching lines alone, or
// nothing. A caller that was showing the full list must run OpenDocumentItems again.
bool TdtmProduto::IsProductInDocument(const DocKey& k, const QString& destination, const QString& code)
{
    QSqlDatabase c = connection();
    QVariantList params = keyParams(k);
    // The parentheses matter: without them the OR would let a bar code match in lines outside this
    // document.
    QString where = itemKey() + u" AND (codigopadrao = ? OR Codprd = ?)"_s;
    params << code << code;
    if (k.kind == 2) {
        where += u" AND Codcli = ?"_s;
        params << destination;
    }
    m_qryItemDoc = db::fetchAll(c, u"SELECT ITENS AS Itens, Codprd, codigopadrao AS codigoPadrao, Reffab, Desprd, Quanti, Und FROM Iteven WHERE "_s
                                       + where + u" ORDER BY ITENS"_s,
                                params);
    return !m_qryItemDoc.isEmpty();
}

int TdtmProduto::NextItemNumber(const DocKey& k)
{
    // a failure is the caller's: an item number is never made up
    QSqlDatabase c = connection();
    // Opens its own transaction even when AddDocumentItem already has one. The number stays
    // reserved just as long as the caller's transaction holds the lock, so a caller has to insert
    // its line before committing; otherwise two writers could read the same maximum.
    db::Transaction t(c);
    // under the lock of the document's counter ("Iteven", ...), which the
    // caller's transaction holds until its line is written
    counters::lock(c, u"Iteven"_s, counters::documentLinesKey(k.kind, k.store, k.number, k.date.date()));
    const QVariant v = db::scalar(c, u"SELECT MAX(ITENS) FROM Iteven WHERE "_s + itemKey(), keyParams(k));
    t.commit();
    // A document without items starts at 1. With items 1, 2 and 5 the result is 6: gaps are not
    // filled.
    return v.isNull() ? 1 : int(Money::fromDb(v).units()) + 1;
}

// Adds the Quanti of the lines with this bar code, so duplicate lines are counted together. Lines
// that match by internal code alone are not included, unlike in IsProductInDocument.
Money TdtmProduto::GetDocumentProductQuantity(const DocKey& k, const QString& barcode)
{
    return Money::fromDb(db::scalar(connection(), u"SELECT SUM(Quanti) FROM Iteven WHERE "_s + itemKey() + u" AND Codprd = ?"_s,
                                    keyParams(k) + QVariantList{barcode}));
}

// Adds a quantity of a product to the document, either as a new line or on top of the line already
// there. Search, numbering and write share one transaction.
void TdtmProduto::AddDocumentItem(const DocKey& k, const DocumentItem& item)
{
    if (!item.quantity.isPositive())
        throw ProductError(u"A quantidade do item deve ser maior que zero."_s);
    QSqlDatabase c = connection();
    // The kind decides which price makes up PrecoTotal: the sale price for 1, 4 and 5, the cost
    // for 2 and 3. For other kinds the total stays null.
    const bool bySalePrice = k.kind == 1 || k.kind == 4 || k.kind == 5;
    const bool byCost = k.kind == 2 || k.kind == 3;
    // The parameter is consulted just for kind 3; elsewhere a repeated product is merged into its
    // existing line.
    const bool duplicates = k.kind == 3 && m_nucleo.parametro().GetWJXPermiteItemDuplicadonaCompra();
    db::Transaction t(c);
    // the product's line: the first of its bar code, else the first of its
    // internal code; the quantity goes into that one line only
    const std::optional<QSqlRecord> line = db::fetchOne(
        c,
        u"SELECT ITENS, Qtdped, Quanti, PRCVEN, Prccus FROM Iteven WHERE "_s + itemKey()
            + u" AND (codigopadrao = ? OR Codprd = ?) ORDER BY CASE WHEN Codprd = ? THEN 0 ELSE 1 END, ITENS"_s,
        keyParams(k) + QVariantList{item.productId, item.barcode, item.barcode});
    // When duplicates are permitted the line found is disregarded and a new one is written.
    if (!line || duplicates) {
        QVariant total;
        if (bySalePrice)
            total = item.quantity.mul(item.salePrice).toDb();
        else if (byCost)
            total = item.quantity.mul(item.costPrice).toDb();
        // NextItemNumber runs inside the transaction opened above, so its lock covers this insert.
        // Ordered and actual quantity start out equal, the discount starts at 0, and entsai is E
        // for kind 3 and S for the rest.
        db::exec(c,
                 u"INSERT INTO Iteven (ITENS, Codloj, Numnfi, Status, DTASAI, Codprd, codigopadrao, CODLIN, Desprd, Reffab, Und, Undped, "
                 "Quanti, Qtdped, Prccus, Prcped, MARGEM, PRCVEN, DescItem, Icms, CSTICMS, entsai, PrecoTotal) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"_s,
                 {itemnumber::toDb(NextItemNumber(k)), k.store, k.number, k.kind, k.date, item.barcode, item.productId,
                  item.line, item.description.left(250), item.reference.left(100), item.unit, item.unit, item.quantity.toDb(),
                  item.quantity.toDb(), item.costPrice.toDb(), item.orderPrice.toDb(), item.margin.toDb(), item.salePrice.toDb(),
                  item.icmsRate.toDb(), item.cstIcms, k.kind == 3 ? u"E"_s : u"S"_s, total});
    } else {
        const QSqlRecord& r = *line;
        // The total is worked out again from the whole ordered quantity at the price stored on the
        // line; the price passed in the item is not used. For kind 1, a line of 3 at 10.00 plus 2
        // more becomes 5 with a total of 50.00, even if the item now brings 12.00.
        const Money ordered = Money::fromDb(r.value(1)) + item.quantity;
        QVariant total;
        if (bySalePrice)
            total = Money::fromDb(r.value(3)).mul(ordered).toDb();
        else if (byCost)
            total = Money::fromDb(r.value(4)).mul(ordered).toDb();
        // Quanti grows by the same amount from its own earlier value, since it may differ from
        // Qtdped. ITENS is passed back as it was read, which confines the update to the line found
        // above.
        db::exec(c, u"UPDATE Iteven SET Qtdped = ?, Quanti = ?, PrecoTotal = ? WHERE "_s + itemKey() + u" AND ITENS = ?"_s,
                 QVariantList{ordered.toDb(), (Money::fromDb(r.value(2)) + item.quantity).toDb(), total} + keyParams(k)
                     + QVariantList{r.value(0)});
    }
    t.commit();
}

// Counts the lines whose bar code has no stock record in the line's own store and expects none. A
// document without items therefore gives true.
bool TdtmProduto::AllItemsHaveStockRecord(const DocKey& k)
{
    return db::scalar(connection(),
                      u"SELECT COUNT(*) FROM Iteven i WHERE "_s + itemKey(u"i"_s)
                          + u" AND NOT EXISTS (SELECT 1 FROM Estoq e WHERE e.Codloj = i.Codloj AND e.Codprd = i.Codprd)"_s,
                      keyParams(k))
               .toLongLong()
           == 0;
}

// The destination is bound twice: first to select the lines going there, then as the store whose
// stock is searched. No lines for that destination also gives true.
bool TdtmProduto::AllItemsHaveDestinationStock(const DocKey& k, const QString& destination)
{
    return db::scalar(connection(),
                      u"SELECT COUNT(*) FROM Iteven i WHERE "_s + itemKey(u"i"_s)
                          + u" AND i.Codcli = ? AND NOT EXISTS (SELECT 1 FROM Estoq e WHERE e.Codloj = ? AND e.Codprd = i.Codprd)"_s,
                      keyParams(k) + QVariantList{destination, destination})
               .toLongLong()
           == 0;
}

// ------------------------------------------------------------ printout

int TdtmProduto::OpenNoteForPrint(const QString& type, const DocKey& k)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    QStringList instalments;
    // Adds the columns of twelve instalments, from DVENC1, TVENC1 and VVENC1 up to the twelfth.
    // The single arg call fills all three places with the same number.
    for (int i = 1; i <= 12; ++i)
        instalments << u"n.DVENC%1, n.TVENC%1, n.VVENC%1"_s.arg(i);
    const std::optional<QSqlRecord> head = db::fetchOne(
        c,
        u"SELECT n.Vlrtab, n.VFrete, n.Dtanfi, n.NumeroNF, n.Descon, n.Vlrnfi, n.bcicms, n.vicms, n.vseguro, n.out_desp, n.vtipi, n.bcicmssub, "
        "n.vicmssub, n.infadicional1, n.infadicional4, "_s
            + instalments.join(u", "_s)
            + u", ds.Razsoc AS Fornecedor, ds.Cgc AS CNPJForn, ds.InscEst AS IEForn, ds.End1 AS EndForn, ds.Bairro AS BairroForn, "
              "ds.NUMERO AS NumForn, ds.Cep AS CEPForn, ds.Fone AS FoneForn, ds.Fax AS FaxForn, ds.Email AS EmailForn, "
              "mf.NomeMunic AS CidadeForn, mf.NomeUF AS EstadoForn, tr.Razsoc AS Transportadora, em.Razsoc AS Empresa, "
              "em.CODCGC AS CNPJEmp, em.INSEST AS IEEmp, em.ENDCOM AS EndEmp, em.BAIRRO AS BairroEmp, em.NUMERO AS NumEmp, "
              "em.CODCEP AS CEPEmp, em.FONE01 AS FoneEmp, em.FAX_01 AS FaxEmp, em.EMAIL AS EmailEmp, me.NomeMunic AS CidadeEmp, "
              "me.NomeUF AS EstadoEmp FROM Notven n LEFT JOIN tbDistribuidor ds ON ds.Codforn = n.Codcli "
              "LEFT JOIN tbMunicipio mf ON mf.UF = ds.idEstado AND mf.Munic = ds.idCidade "
              "LEFT JOIN Transportadora tr ON tr.Codtrans = n.Codtrans LEFT JOIN Empresas em ON em.Codemp = '00' || n.Codloj "
              "LEFT JOIN tbMunicipio me ON me.UF = em.idEstado AND me.Munic = em.idCidade WHERE "_s
            + headerKey(u"n"_s),
        keyParams(k));
    // Cleared before the header is tested, so a note that is not found does not leave the previous
    // one in the printout.
    m_qrNota.clear();
    if (!head)
        return 0;
    // The header is joined through its own key, not through item columns, so the key is bound once
    // for the join and once for the WHERE clause. Product, line and segment are outer joins: an
    // item missing from those tables is still printed.
    const QList<QSqlRecord> items = db::fetchAll(
        c,
        u"SELECT i.Codloj, i.Numnfi, i.Status, n.NumeroNF, i.Codprd, i.CODLIN, i.ITENS, i.Desprd, s.Nomseg AS Departamento, "
        "i.Qtdped, i.Undped, i.Reffab, i.Prcped, i.PRCVEN, i.MARGEM, i.Prccus, i.PrecoTotal, i.Quanti, l.Nomlin, l.Und, "
        "p.PesoLiquido, p.PesoBruto FROM Iteven i JOIN Notven n ON "_s
            + headerKey(u"n"_s)
            + u" LEFT JOIN Prodto p ON p.Codprd = i.Codprd LEFT JOIN Linhas l ON l.Codlin = i.CODLIN "
              "LEFT JOIN Segmento s ON s.Codseg = l.Codseg WHERE "_s
            + itemKey(u"i"_s) + u" ORDER BY "_s + d.ciOrder(u"i.CODLIN"_s) + u", i.ITENS"_s,
        keyParams(k) + keyParams(k));
    // a margin left at 0 beside a cost is shown as the prices' margin
    auto margin = [](const QSqlRecord& r) {
        const Money stored = Money::fromDb(r.value(u"MARGEM"_s));
        const Money cost = Money::fromDb(r.value(u"Prccus"_s));
        // The test for a zero cost comes first, so MarginOver is not called with a zero cost. An
        // item with neither margin nor cost shows 0.
        return stored.isZero() && !cost.isZero() ? MarginOver(cost, Money::fromDb(r.value(u"PRCVEN"_s))) : stored;
    };
    // The row is taken by value and returned completed. Header fields are set last, so their names
    // have to stay distinct from the row's wherever the values differ.
    auto withHeader = [&](QSqlRecord row) {
        for (int i = 0; i < head->count(); ++i)
            setRecordValue(row, head->fieldName(i), head->value(i));
        return row;
    };
    if (type == u"R"_s) {
        // The first item supplies the descriptive fields and the sums run over the whole group. n
        // counts the items and later serves as the divisor for the averages.
        struct Group {
            QSqlRecord first;
            Money qtd, prcped, prcven, margem, prccus, total;
            int n = 0;
        };
        // The map sorts by key, so this list is what preserves the order in which groups first
        // appear, and with it the sorting by CODLIN from the query.
        QList<QString> order;
        QMap<QString, Group> groups;
        for (const QSqlRecord& r : items) {
            // Quanti is part of the key, so items of the same line with different quantities print
            // as separate rows. The control character between the parts keeps "ab" and "c" from
            // giving the same key as "a" and "bc".
            const QString key = r.value(u"CODLIN"_s).toString() + u'\x1f' + r.value(u"Nomlin"_s).toString() + u'\x1f'
                                + r.value(u"Und"_s).toString() + u'\x1f' + r.value(u"Departamento"_s).toString() + u'\x1f'
                                + r.value(u"PesoLiquido"_s).toString() + u'\x1f' + r.value(u"PesoBruto"_s).toString() + u'\x1f'
                                + r.value(u"Quanti"_s).toString();
            if (!groups.contains(key)) {
                order << key;
                groups[key].first = r;
            }
            Group& g = groups[key];
            g.qtd += Money::fromDb(r.value(u"Qtdped"_s));
            g.prcped += Money::fromDb(r.value(u"Prcped"_s));
            g.prcven += Money::fromDb(r.value(u"PRCVEN"_s));
            g.margem += margin(r);
            g.prccus += Money::fromDb(r.value(u"Prccus"_s));
            g.total += Money::fromDb(r.value(u"PrecoTotal"_s));
            ++g.n;
        }
        int number = 0;
        for (const QString& key : order) {
            const Group& g = groups[key];
            // Cannot be zero, because a group is created together with its first item. The
            // averages are per item and not weighted by quantity: prices of 10.00 and 20.00 print
            // as 15.00 whatever the quantities are.
            const Money n = Money::fromUnits(g.n);
            QSqlRecord row;
            for (const char* f : {"Codloj", "Numnfi", "Status", "NumeroNF"})
                setRecordValue(row, QString::fromLatin1(f), g.first.value(QString::fromLatin1(f)));
            setRecordValue(row, u"Codprd"_s, g.first.value(u"CODLIN"_s));
            setRecordValue(row, u"CodigoPadrao"_s, g.first.value(u"CODLIN"_s));
            // Groups are numbered afresh from 1, since the numbers of their items have no meaning
            // for the combined row.
            setRecordValue(row, u"ITENS"_s, itemnumber::toDb(++number));
            setRecordValue(row, u"Desprd"_s, g.first.value(u"Nomlin"_s));
            setRecordValue(row, u"Departamento"_s, g.first.value(u"Departamento"_s));
            setRecordValue(row, u"Qtdped"_s, g.qtd.toDb());
            setRecordValue(row, u"Und"_s, g.first.value(u"Und"_s));
            setRecordValue(row, u"Prcped"_s, g.prcped.div(n).toDb());
            setRecordValue(row, u"Prcven"_s, g.prcven.div(n).toDb());
            setRecordValue(row, u"Margem"_s, g.margem.div(n).toDb());
            setRecordValue(row, u"Prccus"_s, g.prccus.div(n).toDb());
            setRecordValue(row, u"PrecoTotal"_s, g.total.toDb());
            // The unit weight is the same throughout the group, being part of its key, so it can
            // be multiplied by the summed ordered quantity: 0.5 with 12 pieces gives 6.
            setRecordValue(row, u"PesoLiquido"_s, Money::fromDb(g.first.value(u"PesoLiquido"_s)).mul(g.qtd).toDb());
            setRecordValue(row, u"PesoBruto"_s, Money::fromDb(g.first.value(u"PesoBruto"_s)).mul(g.qtd).toDb());
            m_qrNota << withHeader(row);
        }
    } else {
        for (const QSqlRecord& r : items) {
            QSqlRecord row;
            const Money qtd = Money::fromDb(r.value(u"Qtdped"_s));
            setRecordValue(row, u"Codprd"_s, r.value(u"Codprd"_s));
            // CodigoPadrao receives the line's code in both layouts, while Codprd is the bar code
            // here and the line's code in the grouped rows.
            setRecordValue(row, u"CodigoPadrao"_s, r.value(u"CODLIN"_s));
            setRecordValue(row, u"ITENS"_s, r.value(u"ITENS"_s));
            for (const char* f : {"Desprd", "Departamento", "Qtdped", "Undped", "Reffab", "Prcped"})
                setRecordValue(row, QString::fromLatin1(f), r.value(QString::fromLatin1(f)));
            setRecordValue(row, u"Prcven"_s, r.value(u"PRCVEN"_s));
            setRecordValue(row, u"Margem"_s, margin(r).toDb());
            setRecordValue(row, u"Prccus"_s, r.value(u"Prccus"_s));
            setRecordValue(row, u"PrecoTotal"_s, r.value(u"PrecoTotal"_s));
            // Weights are for the ordered quantity, Qtdped, as in the grouped layout, and not for
            // Quanti.
            setRecordValue(row, u"PesoLiquido"_s, Money::fromDb(r.value(u"PesoLiquido"_s)).mul(qtd).toDb());
            setRecordValue(row, u"PesoBruto"_s, Money::fromDb(r.value(u"PesoBruto"_s)).mul(qtd).toDb());
            m_qrNota << withHeader(row);
        }
    }
    return int(m_qrNota.size());
}

// ------------------------------------------------------------ apportionment

void TdtmProduto::ApportionNoteValues(const DocKey& k)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    db::Transaction t(c);
    // The header is read with the dialect's locking clause inside the transaction, so that where
    // row locks apply its amounts cannot change until the items are written.
    const std::optional<QSqlRecord> head = db::fetchOne(
        c, u"SELECT Descon, VFrete, vseguro, out_desp FROM Notven WHERE "_s + headerKey() + d.forUpdate(), keyParams(k));
    if (!head)
        throw ProductError(u"Documento não encontrado: "_s + k.number);
    // The order decides which item takes the rounding remainder when the largest values are equal:
    // the one with the lowest number.
    const QList<QSqlRecord> items =
        db::fetchAll(c, u"SELECT ITENS, Qtdped, Prcped FROM Iteven WHERE "_s + itemKey() + u" ORDER BY ITENS"_s, keyParams(k));
    QList<Money> values;
    Money sum;
    for (const QSqlRecord& r : items) {
        values << Money::fromDb(r.value(1)).mul(Money::fromDb(r.value(2)));
        sum += values.last();
    }
    // A sum of zero would make apportion divide by zero. Throwing here leaves the items as they
    // were.
    if (items.isEmpty() || !sum.isPositive())
        throw ProductError(u"A nota "_s + k.number + u" não tem valor de itens para ratear."_s);
    // Splitting 100 gives percentages. Items worth 50.00 and 100.00 get 33.33 and 66.67, and a
    // freight of 20.00 becomes 6.67 and 13.33. Each amount is split from the item values, not from
    // these rounded percentages, so its parts add up to the header's amount in cents.
    const QList<Money> shares = apportion(Money::fromUnits(100), values, sum);
    const QList<Money> discount = apportion(moneyOf(head->value(0)), values, sum);
    const QList<Money> freight = apportion(moneyOf(head->value(1)), values, sum);
    const QList<Money> insurance = apportion(moneyOf(head->value(2)), values, sum);
    const QList<Money> other = apportion(moneyOf(head->value(3)), values, sum);
    db::Prepared update(c, u"UPDATE Iteven SET Proporcao = ?, DescItem = ?, freteItem = ?, seguroItem = ?, outDespItem = ? WHERE "_s
                               + itemKey() + u" AND ITENS = ?"_s);
    // The lists share the order of the items, so index i refers to the same item in each of them.
    // Values are bound as five amounts, the document key, then the item number as read.
    for (int i = 0; i < items.size(); ++i)
        update.exec(QVariantList{shares.at(i).toDb(), discount.at(i).toDb(), freight.at(i).toDb(), insurance.at(i).toDb(),
                                 other.at(i).toDb()}
                    + keyParams(k) + QVariantList{items.at(i).value(0)});
    t.commit();
}
