/*
 * Reads and writes sales documents, payment lines, receivables, cargo manifests and purchase
 * orders. Most Open methods run one query, keep the rows in a member row set, place its cursor on
 * the first row and return the count. Payment lines and their instalments form a master and detail
 * pair, so moving the line reloads the instalments. The maximum queries serve as the base of next
 * numbers and rely on a counter lock taken around them. The purchase order summary lives in a
 * temporary table and has to be opened, filled and read in that order on the same connection.
 */
#include "backoffice/sales/Tdmpedidos.h"

#include "backoffice/general/DocumentNumbering.h"
#include "core/Counters.h"
#include "core/DateRange.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/ItemNumber.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"

#include <algorithm>
#include <stdexcept>

Tdmpedidos::Tdmpedidos(TNucleo& nucleo) : m_nucleo(nucleo) {}

// QSqlDatabase is a handle, so the copies the methods hold refer to the same connection and take
// part in a transaction already open on it.
QSqlDatabase Tdmpedidos::connection() const { return m_nucleo.conexao().GetAdoConnection(); }

void Tdmpedidos::NextDocumentNumber(int status, const QString& store, QString& number)
{
    number = salesnumbers::NextDocumentNumber(connection(), status, store);
}

void Tdmpedidos::NextTerminalDocumentNumber(const QString& store, const QString& terminal, const QString& year, int status,
                                            QString& number)
{
    number = salesnumbers::NextTerminalDocumentNumber(connection(), store, terminal, year, status);
}

void Tdmpedidos::AllocateDocumentNumber(const QString& store, const QString& terminal, const QString& year, int status,
                                        QString& number)
{
    // Cash mode 0 numbers each kind of document by terminal and year. In the other modes status 1
    // takes its number from a stored procedure, and the remaining kinds use the store's sequence,
    // where terminal and year play no part.
    if (m_nucleo.parametro().GetModoCaixa() == 0) {
        NextTerminalDocumentNumber(store, terminal, year, status, number);
        return;
    }
    if (status == 1) {
        const ProcedureResult r = m_nucleo.conexao().CallProcedure(
            QStringLiteral("sp_IDNota"),
            {{QStringLiteral("Status"), 1}, {QStringLiteral("Ano"), year}, {QStringLiteral("Codloj"), store}, {QStringLiteral("Terminal"), terminal}});
        // The number comes back as an output parameter of the procedure, not as a result row.
        number = r.outputs.value(QStringLiteral("Numnfi")).toString();
        return;
    }
    NextDocumentNumber(status, store, number);
}

int Tdmpedidos::OpenDocumentPaymentLines(const QString& number, const QDateTime& date, const QString& store)
{
    QSqlDatabase d = connection();
    // The date is compared for equality, so it must carry the same time of day as the stored
    // value. The left join keeps a line whose payment form is not in Operac, with an empty
    // description. The parameters here run number, date, store, unlike the queries built with
    // docKey.
    m_paymentLines.rows = db::fetchAll(d,
                                       QStringLiteral("SELECT n.*, o.Descri FROM Notven3 n LEFT JOIN Operac o ON (o.Codope = n.Codope) "
                                                      "WHERE n.Numnfi = ? AND ")
                                           + QStringLiteral("n.Dtanfi = ?")
                                           + QStringLiteral(" AND n.Codloj = ? ORDER BY n.Item"),
                                       {number, date, store});
    // The cursor has to be placed before the instalments are loaded, because they are read for the
    // current line.
    m_paymentLines.first();
    reopenInstalments();
    return m_paymentLines.count();
}

bool Tdmpedidos::MovePaymentLine(int row)
{
    // Rows count from 0, so three lines accept 0 to 2. A row outside the range leaves both the
    // current line and its instalments as they are.
    if (row < 0 || row >= m_paymentLines.count())
        return false;
    m_paymentLines.current = row;
    reopenInstalments();
    return true;
}

void Tdmpedidos::reopenInstalments()
{
    // Emptied first, so that a document without payment lines does not go on showing the
    // instalments of the one before.
    m_instalments = RowSet();
    const QSqlRecord* line = m_paymentLines.row();
    if (!line)
        return;
    QSqlDatabase d = connection();
    // The key is taken from the line itself, and the link is the payment form, not the line's
    // item: two lines paid with the same form show the same instalments.
    m_instalments.rows = db::fetchAll(d,
                                      QStringLiteral("SELECT r.*, c.Nomcli FROM tbContasReceber r LEFT JOIN Clientes c ON (c.Codcli = r.Codcli) "
                                                     "WHERE r.Numnfi = ? AND ")
                                          + QStringLiteral("r.Dtanfi = ?")
                                          + QStringLiteral(" AND r.Codloj = ? AND r.Codope = ? ORDER BY r.dtavct, r.numparc"),
                                      {line->value(QStringLiteral("Numnfi")), line->value(QStringLiteral("Dtanfi")),
                                       line->value(QStringLiteral("Codloj")), line->value(QStringLiteral("Codope"))});
    m_instalments.first();
}

namespace {

// Gives the document condition for one table alias: "i" with "DTASAI" becomes "i.Numnfi = ? AND
// i.Codloj = ? AND i.DTASAI = ?". Callers must pass number, store and date in exactly this order,
// followed by the parameters of whatever they append. The date column is an argument because
// Iteven names it differently from the payment and receivable tables.
QString docKey(const QString& alias, const QString& dateColumn)
{
    return alias + QStringLiteral(".Numnfi = ? AND ") + alias + QStringLiteral(".Codloj = ? AND ") + alias + QLatin1Char('.') + dateColumn
        + QStringLiteral(" = ?");
}

} // namespace

int Tdmpedidos::OpenNoteItems(const QString& number, const QString& store, const QDateTime& date, int status)
{
    QSqlDatabase d = connection();
    // NCM is found through the CODLIN kept on the item itself. An item whose line is unknown still
    // appears, with a null NCM.
    m_items.rows = db::fetchAll(d,
                                QStringLiteral("SELECT l.NCM AS NCM, i.* FROM Iteven i LEFT JOIN Linhas l ON (l.Codlin = i.CODLIN) WHERE ")
                                    + docKey(QStringLiteral("i"), QStringLiteral("DTASAI"))
                                    + QStringLiteral(" AND i.Status = ? ORDER BY i.ITENS"),
                                {number, store, date, status});
    m_items.first();
    return m_items.count();
}

int Tdmpedidos::OpenNoteItemsWithBrand(const QString& number, const QString& store, const QDateTime& date, int status)
{
    QSqlDatabase d = connection();
    // The brand is reached through the product's present line, not the CODLIN on the item, so the
    // two item queries can follow different lines once a product has been moved. Missing products,
    // lines or brands leave Marca null and keep the item.
    m_itemsWithBrand.rows = db::fetchAll(d,
                                         QStringLiteral("SELECT i.*, m.Descri AS Marca FROM Iteven i LEFT JOIN Prodto p ON (p.Codprd = i.Codprd) "
                                                        "LEFT JOIN Linhas l ON (l.Codlin = p.Codlin) LEFT JOIN Marcas m ON (m.Codmar = l.Codmar) WHERE ")
                                             + docKey(QStringLiteral("i"), QStringLiteral("DTASAI"))
                                             + QStringLiteral(" AND i.Status = ? ORDER BY i.ITENS"),
                                         {number, store, date, status});
    m_itemsWithBrand.first();
    return m_itemsWithBrand.count();
}

void Tdmpedidos::OpenPaymentSums(const QString& number, const QString& store, const QDateTime& date)
{
    QSqlDatabase d = connection();
    // A SUM without grouping yields one row even for a document with no payments, and coalesce
    // turns its nulls into 0, so the reader finds both totals in any case.
    m_paymentSums.rows = db::fetchAll(d,
                                      QStringLiteral("SELECT coalesce(SUM(p.Vlrpag), 0) AS Totpag, coalesce(SUM(p.Troco), 0) AS Tottroco FROM Notven3 p WHERE ")
                                          + docKey(QStringLiteral("p"), QStringLiteral("Dtanfi")),
                                      {number, store, date});
    m_paymentSums.first();
}

int Tdmpedidos::OpenPaymentLinesWithForms(const QString& number, const QString& store, const QDateTime& date)
{
    QSqlDatabase d = connection();
    // The inner join leaves out lines whose form is missing from Operac, so this count can be
    // lower than that of OpenDocumentPaymentLines for the same document.
    m_paymentForms.rows = db::fetchAll(d,
                                       QStringLiteral("SELECT p.*, o.Descri, o.Codtip FROM Notven3 p JOIN Operac o ON (o.Codope = p.Codope) WHERE ")
                                           + docKey(QStringLiteral("p"), QStringLiteral("Dtanfi")) + QStringLiteral(" ORDER BY p.Item"),
                                       {number, store, date});
    m_paymentForms.first();
    return m_paymentForms.count();
}

int Tdmpedidos::OpenNotePayments(const QString& number, const QString& store, const QDateTime& date)
{
    QSqlDatabase d = connection();
    // Clientes is joined twice: c is the customer on the payment line, a is the company that
    // customer is attached to through Codass. With left joins throughout, a line without customer,
    // form or card type still comes back, with nulls in those columns.
    m_notePayments.rows = db::fetchAll(
        d,
        QStringLiteral("SELECT p.*, o.Descri, t.TipBonus AS Tipbonus, t.TipConv AS tipconv, t.TipCred, c.Nomcli, c.Tipcli, c.Cpf AS CPF, "
                       "c.Cgc AS CGC, c.Codmat, a.Nomcli AS NomAss FROM Notven3 p LEFT JOIN Operac o ON (o.Codope = p.Codope) "
                       "LEFT JOIN Tipcrd t ON (t.CODTIP = o.Codtip) LEFT JOIN Clientes c ON (c.Codcli = p.Codcli) "
                       "LEFT JOIN Clientes a ON (a.Codcli = c.Codass) WHERE ")
            + docKey(QStringLiteral("p"), QStringLiteral("Dtanfi")) + QStringLiteral(" ORDER BY p.Item"),
        {number, store, date});
    m_notePayments.first();
    return m_notePayments.count();
}

int Tdmpedidos::OpenNoteInvoice(const QString& number, const QDateTime& date, const QString& store, const QString& kind, int status)
{
    // The rows are whatever the procedure returns for this document; kind and status are passed on
    // without a check.
    m_noteInvoice.rows = m_nucleo.conexao()
                             .CallProcedure(QStringLiteral("Sp_Nota_Fatura"), {{QStringLiteral("NumNfi"), number},
                                                                               {QStringLiteral("Data"), date},
                                                                               {QStringLiteral("Loja"), store},
                                                                               {QStringLiteral("TIPO"), kind},
                                                                               {QStringLiteral("Status"), status}})
                             .rows;
    m_noteInvoice.first();
    return m_noteInvoice.count();
}

int Tdmpedidos::OpenSaleInstalments(const QString& number, const QString& store, const QDateTime& date)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    const QString concat = x.isPostgres() ? QStringLiteral("r.Numnfi || '/' || trim(r.numparc)") : QStringLiteral("r.Numnfi || '/' || trim(r.numparc)");
    // TotParc is the highest instalment number of the same document and form, not a count of rows.
    // The number is converted to integer for both the maximum and the ordering, since as text "9"
    // would rank above "10". The Numnfi column returned is a label of document and instalment,
    // such as "001234/2", and no longer fits as a key for further queries.
    m_saleInstalments.rows = db::fetchAll(
        d,
        QStringLiteral("SELECT r.dtavct AS Venc, o.Descri, r.valparc AS Valor, r.numparc AS NumParc, "
                       "(SELECT MAX(") + x.toInteger(QStringLiteral("r2.numparc")) + QStringLiteral(") FROM tbContasReceber r2 WHERE r2.Numnfi = r.Numnfi "
                       "AND r2.Codloj = r.Codloj AND r2.codope = r.codope AND ")
            + QStringLiteral("r2.Dtanfi = r.Dtanfi) AS TotParc, ") + concat
            + QStringLiteral(" AS Numnfi FROM tbContasReceber r LEFT JOIN Operac o ON (o.Codope = r.codope) WHERE ")
            + docKey(QStringLiteral("r"), QStringLiteral("Dtanfi")) + QStringLiteral(" ORDER BY r.dtavct, ") + x.toInteger(QStringLiteral("r.numparc")),
        {number, store, date});
    m_saleInstalments.first();
    return m_saleInstalments.count();
}

int Tdmpedidos::OpenCustomers()
{
    QSqlDatabase d = connection();
    // Joining text to NULL gives NULL, so coalesce keeps the entry usable when a part is missing:
    // a customer "X" without an address reads "X-".
    m_customers.rows = db::fetchAll(d,
                                    QStringLiteral("SELECT c.*, coalesce(c.Nomcli, '') || '-' || coalesce(c.End1, '') AS Combo FROM Clientes c ORDER BY ")
                                        + db::Dialect::of(d).ciOrder(QStringLiteral("c.Nomcli")));
    m_customers.first();
    return m_customers.count();
}

int Tdmpedidos::OpenPurchaseOrders()
{
    // Left joins keep an order in the list when its company or supplier record does not exist.
    m_orders.rows = db::fetchAll(connection(),
                                 QStringLiteral("SELECT p.*, e.Razsoc AS Empresa, f.RAZSOC AS Fornecedor FROM tbPedidos01 p "
                                                "LEFT JOIN Empresas e ON (e.Codemp = p.CODEMP) LEFT JOIN tbDistribuidor f ON (f.Codforn = p.CodForn) "
                                                "ORDER BY p.CODEMP, p.Numped"));
    m_orders.first();
    return m_orders.count();
}

// The highest numbers below are read by their callers under the lock of the
// counter that numbers them: ("tbPedidos02", order), ("Notven", kind|store),
// ("Iteven", document), "tbMancar01" and ("tbMancar02", company|manifest).
int Tdmpedidos::MaxOrderItem(const QString& company, const QString& order)
{
    // Counts within one company's order, whereas NextOrderItem looks at the order number alone.
    return db::scalar(connection(), QStringLiteral("SELECT coalesce(MAX(Item), 0) FROM tbPedidos02 WHERE Codemp = ? AND Numped = ?"), {company, order})
        .toInt();
}

// Static and given the connection, so that SaleSupport can use it without building a Tdmpedidos.
// The first item of an order is 1.
int Tdmpedidos::NextOrderItem(QSqlDatabase c, const QString& order)
{
    // read under the lock of the counter ("tbPedidos02", order), which the
    // caller's transaction holds until it has written the line
    db::Transaction t(c);
    counters::lock(c, QStringLiteral("tbPedidos02"), order);
    // The order number is the only filter: if rows under the same number reach item 3 for one
    // company and 5 for another, the next is 6.
    const int next = db::scalar(c, QStringLiteral("SELECT COALESCE(MAX(Item), 0) FROM tbPedidos02 WHERE Numped = ?"), {order}).toInt() + 1;
    t.commit();
    return next;
}

QString Tdmpedidos::MaxDocumentNumber(int status, const QString& store, int year)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    // MAX compares texts, which gives the highest number only while the stored numbers have equal
    // width: "000010" ranks above "000009", but "10" would rank below "9". The bounds from
    // wholeYear go last because the date range is the last test in the statement.
    const QVariant v = db::scalar(d,
                                  QStringLiteral("SELECT MAX(") + x.ciOrder(QStringLiteral("Numnfi")) + QStringLiteral(") FROM Notven WHERE Status = ? AND Codloj = ? AND ")
                                      + db::inRange(QStringLiteral("Dtanfi")),
                                  QVariantList{status, store} + db::wholeYear(year));
    // No document in that year gives an empty text, which NextFixedWidthNumber takes as the start
    // of the sequence.
    return v.isNull() ? QString() : v.toString();
}

int Tdmpedidos::LatestDocumentYear(int status, const QString& store)
{
    const QVariant v = db::scalar(connection(), QStringLiteral("SELECT MAX(Dtanfi) FROM Notven WHERE Status = ? AND Codloj = ?"), {status, store});
    // MAX over no rows is null, reported as year 0; NextDocumentNumberOfYear relies on that value
    // to start at the first number.
    return v.isNull() ? 0 : db::toDateTime(v).date().year();
}

int Tdmpedidos::MaxDocumentItem(const QString& number, const QString& store, const QDateTime& date, int status)
{
    QSqlDatabase d = connection();
    // Yields 0 for a document without items, so callers can add 1 directly. The status parameter
    // comes after the three of docKey because its test is appended behind them.
    return itemnumber::fromDb(db::scalar(d,
                                         QStringLiteral("SELECT coalesce(MAX(i.ITENS), 0) FROM Iteven i WHERE ")
                                             + docKey(QStringLiteral("i"), QStringLiteral("DTASAI")) + QStringLiteral(" AND i.Status = ?"),
                                         {number, store, date, status}));
}

void Tdmpedidos::SetDocumentFiscalNumber(const QString& number, const QString& store, const QDateTime& date, int status,
                                         const QString& fiscalNumber, const QString& seal)
{
    QSqlDatabase d = connection();
    // Number, store, date and status together identify the document. When no row matches, nothing
    // is changed and the caller is not told.
    db::exec(d,
             QStringLiteral("UPDATE Notven SET NumeroNF = ?, Selo = ? WHERE Numnfi = ? AND Codloj = ? AND Dtanfi = ? AND Status = ?"),
             {fiscalNumber, seal, number, store, date, status});
}

void Tdmpedidos::SetLastCouponNumber(const QString& coupon)
{
    // There is no WHERE clause, so the coupon number is written to each row of ContaNotas.
    db::exec(connection(), QStringLiteral("UPDATE ContaNotas SET CodECF = ?"), {coupon});
}

int Tdmpedidos::MaxManifestItem(const QString& manifest, const QDateTime& date, const QString& company)
{
    QSqlDatabase d = connection();
    // An empty manifest gives 0. The date is part of the key, so it must equal the stored one
    // exactly.
    return db::scalar(d,
                      QStringLiteral("SELECT coalesce(MAX(Numite), 0) FROM tbMancar02 WHERE Codman = ? AND Dtaman = ? AND Codemp = ?"),
                      {manifest, date, company})
        .toInt();
}

// Lock, read, insert and commit form one unit: reading before the lock would let two terminals
// take the same item number. The number is chosen here and returned, so the caller must use the
// result and not one it read earlier.
int Tdmpedidos::AppendManifestLine(const ManifestLine& l)
{
    QSqlDatabase d = connection();
    db::Transaction t(d);
    // The key joins company and manifest, for example "01|0000012", so lines of different
    // manifests do not wait for each other.
    counters::lock(d, QStringLiteral("tbMancar02"), l.company + QLatin1Char('|') + l.manifest);
    const int item = MaxManifestItem(l.manifest, l.date, l.company) + 1;
    // The literal 0 starts the line with Recebido at 0; the other columns are bound in the order
    // listed.
    db::exec(d,
             QStringLiteral("INSERT INTO tbMancar02 (Codman, Dtaman, Codemp, Numite, Numped, Dtaped, Codest, Vlrped, Qtdpes, QtdVol, Recebido) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
             {l.manifest, l.date, l.company, item, l.note, l.noteDate, l.noteStore, QVariant::fromValue(l.value),
              QVariant::fromValue(l.grossWeight), l.volumes});
    t.commit();
    return item;
}

// Starts a new summary and must run before AddPurchaseOrderSummary. Dropping the table first lets
// the same session open a summary repeatedly, as CREATE would fail on one left from before.
void Tdmpedidos::OpenPurchaseOrderSummary()
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    // the session's own table only, never a stored one of the same name
    db::exec(d, QStringLiteral("DROP TABLE IF EXISTS ") + (x.isSqlite() ? QStringLiteral("temp.") : QStringLiteral("pg_temp."))
                    + QStringLiteral("tbResumoPedidoCompra"));
    db::exec(d, QStringLiteral("CREATE TEMP TABLE tbResumoPedidoCompra (Seq ") + x.columnType(db::ColumnType::VarChar, 4)
                    + QStringLiteral(", Mes ") + x.columnType(db::ColumnType::VarChar, 5) + QStringLiteral(", Valor ")
                    + x.columnType(db::ColumnType::Money) + QStringLiteral(")"));
    // The rows read from the former summary are dropped too, so the member does not show old
    // values until ReadPurchaseOrderSummary runs again.
    m_orderSummary = RowSet();
}

void Tdmpedidos::AddPurchaseOrderSummary(const QString& seq, const QString& month, Money value)
{
    // Checked here because SQLite does not enforce the declared length of a text column, while
    // PostgreSQL would reject the row. "0001" and "01/25" just fit; anything longer throws before
    // the insert.
    if (seq.size() > 4 || month.size() > 5)
        throw std::invalid_argument("o resumo de pedidos guarda Seq de 4 e Mes de 5 caracteres");
    db::exec(connection(), QStringLiteral("INSERT INTO tbResumoPedidoCompra (Seq, Mes, Valor) VALUES (?, ?, ?)"),
             {seq, month, QVariant::fromValue(value)});
}

int Tdmpedidos::ReadPurchaseOrderSummary()
{
    // Seq is text and sorts as such: "10" comes before "2", so callers need to pad it to equal
    // width, as in "0002" and "0010", to get numeric order.
    m_orderSummary.rows = db::fetchAll(connection(), QStringLiteral("SELECT Seq, Mes, Valor FROM tbResumoPedidoCompra ORDER BY Seq"));
    m_orderSummary.first();
    return m_orderSummary.count();
}
