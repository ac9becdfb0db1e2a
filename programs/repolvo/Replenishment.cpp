/*
 * Plans and carries out the movement of goods between the warehouse and the stores. A Build method
 * combines the product list with stock, goods in transit and sales in memory, then saves the rows
 * to tbReposicaoTrabalho. The user's changes go straight to that table, and Transfer reads it
 * back, writes one note per store with requests and empties it. Each query on the table is limited
 * to this workstation's rows, so stations do not mix. The mode set by the last Build decides
 * whether FilterRequests drops rows and whether a transfer marks sales as replenished.
 */
#include "programs/repolvo/Replenishment.h"

#include "backoffice/general/DocumentNumbering.h"
#include "backoffice/general/SheetExport.h"
#include "core/Db.h"
#include "core/ItemNumber.h"
#include "core/IniFile.h"
#include "core/Prompt.h"

#include <QDateTime>
#include <QHash>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace repolvo {

namespace {

Money m(const QVariant& v) { return Money::fromDb(v); }
// Makes a column name from a prefix and the two-digit store code: "LJ" with index 0 gives LJ01.
QString col(const char* prefix, int store) { return QString::fromLatin1(prefix) + Replenishment::StoreCode(store); }
// The store index of a code "01".."10", -1 for any other.
int storeIndex(const QString& code)
{
    // Indexes start at 0 and codes at 1, so "03" gives 2. The warehouse code "99" is above kStores
    // and gives -1, as does text that is not a number.
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= kStores ? n - 1 : -1;
}
// The rows a sheet holds below its caption row.
constexpr int kSheetRows = 60836;

} // namespace

// Counts the warehouse too: 20 there with 3 and 4 in two stores gives 27. The totals of requests
// and transit below add up the stores alone.
Money WorkRow::ttlj() const
{
    Money t = lj99;
    for (const Money& v : lj)
        t += v;
    return t;
}
Money WorkRow::ttpd() const
{
    Money t;
    for (const Money& v : pd)
        t += v;
    return t;
}
Money WorkRow::tttr() const
{
    Money t;
    for (const Money& v : tr)
        t += v;
    return t;
}

// Keeps the connection's name and looks it up for each use. The store names start as the codes,
// which also gives the list the size LoadStoreNames needs to assign by index.
Replenishment::Replenishment(QSqlDatabase db, const QString& workstation)
    : m_connection(db.connectionName()), m_station(workstation.left(20))
{
    for (int i = 0; i < kStores; ++i)
        m_storeNames << StoreCode(i);
}

QSqlDatabase Replenishment::Database() const
{
    return db::connection(m_connection);
}

// Reads keys such as Loja01 from the Repolvo section; a missing or blank name falls back to the
// store code.
void Replenishment::LoadStoreNames(const QString& iniPath)
{
    const IniFile ini(iniPath);
    for (int i = 0; i < kStores; ++i) {
        const QString name = ini.readString(u"Repolvo"_s, u"Loja"_s + StoreCode(i)).trimmed();
        m_storeNames[i] = name.isEmpty() ? StoreCode(i) : name;
    }
}

QString Replenishment::StoreName(int index) const
{
    return index >= 0 && index < kStores ? m_storeNames[index] : QString();
}

// Returns the saved rows in Seq order. The stored totals are not read, because WorkRow works them
// out from the quantities of the stores.
QList<WorkRow> Replenishment::Rows()
{
    QList<WorkRow> out;
    for (const QSqlRecord& r : db::fetchAll(Database(), u"SELECT * FROM tbReposicaoTrabalho WHERE Estacao = ? ORDER BY Seq"_s, {m_station})) {
        WorkRow w;
        w.seq = r.value(u"Seq"_s).toInt();
        w.codigo = r.value(u"Codigo"_s).toString();
        w.codprd = r.value(u"Codprd"_s).toString();
        w.reffab = r.value(u"Reffab"_s).toString();
        w.produto = r.value(u"produto"_s).toString();
        w.codlin = r.value(u"Codlin"_s).toString();
        w.und = r.value(u"Und"_s).toString();
        for (int i = 0; i < kStores; ++i) {
            w.lj[i] = m(r.value(col("LJ", i)));
            w.pd[i] = m(r.value(col("PD", i)));
            w.tr[i] = m(r.value(col("TR", i)));
        }
        w.lj99 = m(r.value(u"LJ99"_s));
        w.custo = m(r.value(u"Custo"_s));
        w.venda = m(r.value(u"Venda"_s));
        out << w;
    }
    return out;
}

int Replenishment::RowCount()
{
    return db::scalar(Database(), u"SELECT COUNT(*) FROM tbReposicaoTrabalho WHERE Estacao = ?"_s, {m_station}).toInt();
}

void Replenishment::Clear() { db::exec(Database(), u"DELETE FROM tbReposicaoTrabalho WHERE Estacao = ?"_s, {m_station}); }

// Replaces all rows of this workstation and numbers them again from 1. A Seq read before this call
// may therefore point to another product afterwards, so callers have to reload their rows.
void Replenishment::save(const QList<WorkRow>& rows)
{
    QStringList columns = {u"Estacao"_s, u"Seq"_s, u"Codigo"_s, u"Codprd"_s, u"Reffab"_s, u"produto"_s, u"Codlin"_s,
                           u"Und"_s, u"TTLJ"_s, u"LJ99"_s, u"TTPD"_s, u"PD99"_s, u"TTTR"_s, u"TR99"_s, u"Custo"_s, u"Venda"_s};
    // The store columns are appended in the order LJ, PD, TR, and the values below must follow
    // exactly the same order, since they are bound by position.
    for (int i = 0; i < kStores; ++i)
        columns << col("LJ", i) << col("PD", i) << col("TR", i);
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << u"?"_s;
    const QString sql = u"INSERT INTO tbReposicaoTrabalho (%1) VALUES (%2)"_s.arg(columns.join(u", "_s), marks.join(u", "_s));
    db::Transaction t(Database());
    // Deleted inside the transaction, so the old rows and the new ones change places in a single
    // commit.
    Clear();
    int seq = 0;
    for (const WorkRow& w : rows) {
        QVariantList v = {m_station, ++seq, w.codigo.isNull() ? QVariant() : QVariant(w.codigo), w.codprd, w.reffab,
                          w.produto, w.codlin, w.und, w.ttlj().toDb(), w.lj99.toDb(), w.ttpd().toDb(), Money().toDb(),
                          w.tttr().toDb(), w.tttr().toDb(), w.custo.toDb(), w.venda.toDb()};
        for (int i = 0; i < kStores; ++i)
            v << w.lj[i].toDb() << w.pd[i].toDb() << w.tr[i].toDb();
        db::exec(Database(), sql, v);
    }
    t.commit();
}

QList<WorkRow> Replenishment::productList()
{
    // Lines, models and products not marked inactive ("*"), with the
    // store-01 stock row giving the key, the cost and the sale price.
    QList<WorkRow> rows;
    // The stock row is joined loosely, so a product without stock in store 01 still appears, but
    // with no code, cost or price. The fields are read by position below, so the order of the
    // SELECT list matters.
    for (const QSqlRecord& r : db::fetchAll(
             Database(),
             u"SELECT E.Cod_Produto, E.Codprd, M.Reffab, L.Nomlin, M.Descor, E.Codtam, L.Codlin, L.Und, E.PrecoCompra,"
             " E.PrecoVenda FROM Linhas L JOIN Modelo M ON M.Codlin = L.Codlin JOIN Prodto P ON P.CodMod = M.CodMod"
             " LEFT JOIN Estoq E ON E.Cod_Produto = P.Cod_Produto AND E.Codloj = '01'"
             " WHERE COALESCE(L.Nomlin, '') NOT LIKE '*%' AND COALESCE(L.Reffab, '') NOT LIKE '*%'"
             " AND COALESCE(P.Codtam, '') NOT LIKE '*%'"
             " ORDER BY L.Nomlin, M.Reffab, COALESCE(M.Descor, '') || COALESCE(E.Codtam, '')"_s)) {
        WorkRow w;
        // A missing code must stay a null string: the steps that follow use isNull to skip such
        // rows when matching and to drop them from a distribution or replenishment.
        w.codigo = r.value(0).isNull() ? QString() : r.value(0).toString().trimmed();
        w.codprd = r.value(1).toString().trimmed();
        w.reffab = r.value(2).toString().trimmed();
        // Joins line name, reference, colour and size, for example "CAMISA POLO R1 AZUL M", and
        // cuts the text at 250 characters.
        w.produto = QStringList{r.value(3).toString().trimmed(), w.reffab, r.value(4).toString().trimmed(),
                                r.value(5).toString().trimmed()}
                        .join(QLatin1Char(' '))
                        .left(250);
        w.codlin = r.value(6).toString().trimmed();
        w.und = r.value(7).toString().trimmed();
        w.custo = m(r.value(8));
        w.venda = m(r.value(9));
        rows << w;
    }
    return rows;
}

// Puts the stock per store into lj and the warehouse's into lj99. A negative onlyStore means all
// stores; with a store chosen the others stay at zero, but the warehouse is still filled.
void Replenishment::stockInto(QList<WorkRow>& rows, int onlyStore)
{
    // The map holds pointers into rows, so the list must not grow, shrink or be reordered while it
    // is in use.
    QHash<QString, WorkRow*> byCode;
    for (WorkRow& w : rows)
        if (!w.codigo.isNull())
            byCode.insert(w.codigo, &w);
    for (const QSqlRecord& r :
         db::fetchAll(Database(), u"SELECT Codloj, Cod_Produto, SUM(Atual) FROM Estoq GROUP BY Codloj, Cod_Produto"_s)) {
        WorkRow* w = byCode.value(r.value(1).toString().trimmed());
        if (!w)
            continue;
        const QString store = r.value(0).toString().trimmed();
        if (store == kWarehouse) {
            w->lj99 = m(r.value(2));
            continue;
        }
        const int i = storeIndex(store);
        if (i >= 0 && (onlyStore < 0 || i == onlyStore))
            w->lj[i] = m(r.value(2));
    }
}

// Fills tr with the quantities on open transfer notes, by destination store, and then moves them
// from the warehouse to the stores. It has to run after stockInto, which assigns lj and lj99 and
// would wipe out the adjustment.
void Replenishment::transitInto(QList<WorkRow>& rows, bool fromWarehouseOnly)
{
    QHash<QString, WorkRow*> byCode;
    for (WorkRow& w : rows)
        if (!w.codigo.isNull())
            byCode.insert(w.codigo, &w);
    QString sql = u"SELECT N.Codcli, I.codigopadrao, SUM(I.Quanti) FROM Iteven I JOIN Notven N ON N.Numnfi = I.Numnfi"
                  " AND N.Codloj = I.Codloj AND N.Status = I.Status AND N.Dtanfi = I.Dtasai"
                  " WHERE N.Status = 2 AND COALESCE(N.Cupom, 0) = 0 AND COALESCE(N.Cancelado, 0) = 0"_s;
    if (fromWarehouseOnly)
        sql += u" AND N.Codloj = '99'"_s;
    for (const QSqlRecord& r : db::fetchAll(Database(), sql + u" GROUP BY N.Codcli, I.codigopadrao"_s)) {
        WorkRow* w = byCode.value(r.value(1).toString().trimmed());
        const int i = storeIndex(r.value(0).toString());
        if (w && i >= 0)
            w->tr[i] = m(r.value(2));
    }
    // the goods on their way count in the stores and no longer in "99"
    for (WorkRow& w : rows) {
        // With 20 in the warehouse, 3 in a store and 5 on the way to it, the store becomes 8 and
        // the warehouse 15. The overall total stays 23.
        for (int i = 0; i < kStores; ++i)
            w.lj[i] += w.tr[i];
        w.lj99 -= w.tttr();
    }
}

// Writes the quantity sold in the period into pd, so that sales become the requests. Only issued
// notes that are neither cancelled nor exchanges count; pendingOnly also leaves out items already
// marked as replenished.
void Replenishment::salesInto(QList<WorkRow>& rows, const QDate& from, const QDate& to, bool pendingOnly, int onlyStore)
{
    QHash<QString, WorkRow*> byCode;
    for (WorkRow& w : rows)
        if (!w.codigo.isNull())
            byCode.insert(w.codigo, &w);
    const db::Engine e = db::engineOf(Database());
    QString sql = u"SELECT I.Codloj, I.codigopadrao, SUM(I.Quanti) FROM Iteven I JOIN Notven N ON N.Numnfi = I.Numnfi"
                  " AND N.Codloj = I.Codloj AND N.Status = I.Status AND N.Dtanfi = I.Dtasai"
                  " WHERE I.Status = 1 AND I.Entsai = 'S' AND I.Dtasai >= ? AND I.Dtasai < ?"
                  " AND N.Cupom = 1 AND COALESCE(N.Cancelado, 0) = 0 AND COALESCE(N.Troca, 0) = 0"_s;
    if (pendingOnly)
        sql += u" AND COALESCE(I.itemreposto, 0) = 0"_s;
    // The end is the start of the day after "to", excluded, so sales at any hour of the last day
    // count: up to 31 March means before 1 April 00:00.
    for (const QSqlRecord& r : db::fetchAll(Database(), sql + u" GROUP BY I.Codloj, I.codigopadrao"_s,
                                            {db::bindable(from.startOfDay(), e), db::bindable(to.addDays(1).startOfDay(), e)})) {
        WorkRow* w = byCode.value(r.value(1).toString().trimmed());
        const int i = storeIndex(r.value(0).toString());
        if (w && i >= 0 && (onlyStore < 0 || i == onlyStore))
            w->pd[i] = m(r.value(2));
    }
}

// Lists stock only; the requests stay at zero. Products without a stock code are kept, unlike in
// the distribution and replenishment lists.
void Replenishment::BuildEstoque()
{
    m_mode = Mode::ComprasEstoque;
    QList<WorkRow> rows = productList();
    stockInto(rows);
    QList<WorkRow> kept;
    for (const WorkRow& w : rows)
        if (!w.produto.startsWith(QLatin1Char('*')))
            kept << w;
    save(kept);
}

// Adds the sales of the period, replenished or not, to the stock list, so that purchases can be
// judged against what was sold.
void Replenishment::BuildCompras(const QDate& from, const QDate& to)
{
    m_mode = Mode::ComprasEstoque;
    QList<WorkRow> rows = productList();
    stockInto(rows);
    salesInto(rows, from, to, false);
    QList<WorkRow> kept;
    for (const WorkRow& w : rows)
        if (!w.produto.startsWith(QLatin1Char('*')))
            kept << w;
    save(kept);
}

void Replenishment::BuildDistribuicao()
{
    m_mode = Mode::Distribuicao;
    // Rows already saved are left alone, so requests typed earlier survive reopening the screen. A
    // fresh list needs Clear first. The mode is set before this return because later calls depend
    // on it either way.
    if (RowCount() > 0)
        return;
    QList<WorkRow> rows = productList();
    stockInto(rows);
    transitInto(rows, true);
    QList<WorkRow> kept;
    for (const WorkRow& w : rows)
        if (!w.codigo.isNull() && !w.produto.startsWith(QLatin1Char('*')))
            kept << w;
    save(kept);
}

// Turns the pending sales of the period into requests for one store, or for all stores when the
// code is not a store's. As with the distribution, saved rows are kept and nothing is rebuilt.
void Replenishment::BuildReposicao(const QString& store, const QDate& from, const QDate& to)
{
    m_mode = Mode::Reposicao;
    if (RowCount() > 0)
        return;
    const int chosen = storeIndex(store);
    QList<WorkRow> rows = productList();
    stockInto(rows, chosen);
    transitInto(rows, false);
    salesInto(rows, from, to, true, chosen);
    QList<WorkRow> kept;
    // Taken by value, since the requests are cut down below before the row is kept.
    for (WorkRow w : rows) {
        if (!w.lj99.isPositive())
            continue;   // nothing in the warehouse
        // a store never asks more than the warehouse holds
        for (Money& p : w.pd)
            if (p > w.lj99)
                p = w.lj99;
        if (!w.ttpd().isPositive() || w.codigo.isNull() || w.produto.startsWith(QLatin1Char('*')))
            continue;
        kept << w;
    }
    save(kept);
}

void Replenishment::FilterRequests()
{
    if (m_mode == Mode::ComprasEstoque)
        return;   // the totals are kept as built; nothing is dropped
    // Rows returns a complete list before save deletes anything, so the table can be rewritten
    // from its own content. The rows kept are numbered again.
    QList<WorkRow> kept;
    for (const WorkRow& w : Rows())
        if (w.lj99.isPositive() && w.ttpd().isPositive())
            kept << w;
    save(kept);
}

// Stores one request and brings the row's total up to date in the same transaction. A store index
// outside the range is ignored without a message.
void Replenishment::SetRequest(int seq, int store, Money quantity)
{
    if (store < 0 || store >= kStores)
        return;
    db::Transaction t(Database());
    db::exec(Database(), u"UPDATE tbReposicaoTrabalho SET %1 = ? WHERE Estacao = ? AND Seq = ?"_s.arg(col("PD", store)),
             {quantity.toDb(), m_station, seq});
    // The total is added up in SQL after the first update, so it already includes the new
    // quantity: requests of 3 and 2 give a TTPD of 5. COALESCE keeps one NULL column from turning
    // the whole sum into NULL.
    QStringList sum;
    for (int i = 0; i < kStores; ++i)
        sum << u"COALESCE("_s + col("PD", i) + u", 0)"_s;
    db::exec(Database(), u"UPDATE tbReposicaoTrabalho SET TTPD = "_s + sum.join(u" + "_s)
                       + u" + COALESCE(PD99, 0) WHERE Estacao = ? AND Seq = ?"_s,
             {m_station, seq});
    t.commit();
}

// The cost set here is what a later transfer uses to value its items.
void Replenishment::SetPrices(int seq, Money cost, Money price)
{
    db::exec(Database(), u"UPDATE tbReposicaoTrabalho SET Custo = ?, Venda = ? WHERE Estacao = ? AND Seq = ?"_s,
             {cost.toDb(), price.toDb(), m_station, seq});
}

// Compares the requests of all stores together with the warehouse stock: 7 and 5 against 10 is
// refused, though each would fit alone. It stops at the first such row, names it and changes
// nothing.
bool Replenishment::ValidateRequests()
{
    for (const WorkRow& w : Rows()) {
        if (w.ttpd().isPositive() && w.ttpd() > w.lj99) {
            prompts::cancelBox(Prompt::Icon::Warning, texts::ExceedsStock + u"\n Código: "_s + w.codigo + u"\nProduto: "_s + w.produto);
            return false;
        }
    }
    return true;
}

// Writes the transfer note for one store, from the warehouse, with an item for each row that store
// requested. It opens no transaction itself and relies on the one held by Transfer.
void Replenishment::writeNote(int store, const QList<WorkRow>& rows, const QDate& from, const QDate& to,
                              const std::function<void(int)>& itemProgress)
{
    const QString dest = StoreCode(store);
    const QDate today = QDate::currentDate();
    const db::Engine e = db::engineOf(Database());
    const QVariant day = db::bindable(today.startOfDay(), e);
    const QString number = salesnumbers::NextDocumentNumber(Database(), 2, kWarehouse);
    // The header goes in with zero values, since the total is known only once the items have been
    // written; the update after the loop fills it in.
    db::exec(Database(),
             u"INSERT INTO Notven (Numnfi, Dtanfi, Codloj, Status, Codcli, Dtaent, Tipo, Codope, Vlrtab, Descon, Vlrnfi,"
             " CodCaixa, TipNatureza, Tipo_Nota, ResponsavelMov, Cupom, Cancelado, TROCA)"
             " VALUES (?, ?, ?, 2, ?, ?, '1', '5152', 0, 0, 0, '01', 'TRANSF.', 'N', 'REPOLVO', 0, 0, 0)"_s,
             {number, day, kWarehouse, dest, day});
    int item = 0, done = 0;
    Money total;
    for (const WorkRow& w : rows) {
        // Progress counts every row looked at, including those without a request, so it always
        // ends at the number of rows. The item number grows only for items written.
        if (itemProgress)
            itemProgress(++done);
        const Money q = w.pd[store];
        if (!q.isPositive())
            continue;
        // Items are valued at cost, not at the sale price: 3 pieces costing 10.00 add 30.00 to the
        // note.
        const Money value = q.mul(w.custo);
        total += value;
        db::exec(Database(),
                 u"INSERT INTO Iteven (Numnfi, Dtasai, Codloj, Status, Codcli, Itens, CodigoPadrao, Codprd, Reffab, Desprd,"
                 " entsai, Quanti, Qtdped, Prccus, Prcped, PrccusMedio, Prcven, PrecoTotal, Codlin, Und, Undped, Cupom,"
                 " Cancelado) VALUES (?, ?, ?, 2, ?, ?, ?, ?, ?, ?, 'S', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"_s,
                 {number, day, kWarehouse, dest, itemnumber::toDb(++item), w.codigo, w.codprd.isNull() ? u""_s : w.codprd,
                  w.reffab, w.produto,
                  q.toDb(), q.toDb(), w.custo.toDb(), w.custo.toDb(), w.custo.toDb(), w.venda.toDb(), value.toDb(),
                  w.codlin, w.und, w.und});
    }
    db::exec(Database(), u"UPDATE Notven SET Vlrtab = ?, Descon = 0, Vlrnfi = ? WHERE Numnfi = ? AND Codloj = ? AND Status = 2"
                   " AND Dtanfi = ?"_s,
             {total.toDb(), total.toDb(), number, kWarehouse, day});
    // Only in replenishment do the requests come from sales, so only then are the sales marked,
    // which keeps them out of the next list.
    if (m_mode == Mode::Reposicao)
        MarkSalesReplenished(dest, from, to);
}

// Returns the number of notes written. The requests are taken as saved, without a check against
// the warehouse, so ValidateRequests has to be called beforehand.
int Replenishment::Transfer(const QDate& from, const QDate& to, const std::function<void(int, const QString&)>& progress,
                            const std::function<void(int)>& itemProgress)
{
    const QList<WorkRow> rows = Rows();
    int notes = 0;
    db::Transaction t(Database());
    for (int i = 0; i < kStores; ++i) {
        if (progress)
            progress(i, u"Gerando Transferência para: "_s + StoreName(i));
        // The store's requests are added up first, so a store that asked for nothing uses no
        // document number and gets no empty note.
        Money requested;
        for (const WorkRow& w : rows)
            requested += w.pd[i];
        if (!requested.isPositive())
            continue;
        writeNote(i, rows, from, to, itemProgress);
        ++notes;
    }
    // The work rows go in the same transaction as the notes, so once it is committed the same
    // requests cannot be transferred a second time.
    Clear();
    t.commit();
    if (progress)
        progress(kStores, texts::Finished);
    return notes;
}

void Replenishment::MarkSalesReplenished(const QString& store, const QDate& from, const QDate& to)
{
    const db::Engine e = db::engineOf(Database());
    // Uses the same day limits as salesInto, with the last day included in full, so the period
    // marked is the period that was read.
    db::exec(Database(), u"UPDATE Iteven SET itemreposto = 1 WHERE Status = 1 AND Codloj = ? AND Dtasai >= ? AND Dtasai < ?"_s,
             {store, db::bindable(from.startOfDay(), e), db::bindable(to.addDays(1).startOfDay(), e)});
}

// Gives the date from which a replenishment should start. MIN over no rows is NULL, which yields
// no valid date, and yesterday is returned instead.
QDate Replenishment::FirstPendingSale(const QString& store)
{
    const QVariant first = db::scalar(Database(), u"SELECT MIN(Dtasai) FROM Iteven WHERE Status = 1 AND Codloj = ?"
                                            " AND COALESCE(itemreposto, 0) = 0"_s,
                                      {store});
    const QDate d = db::toDate(first);
    return d.isValid() ? d : QDate::currentDate().addDays(-1);
}

// Writes this workstation's rows to a sheet. The row limit is checked before the file is touched,
// and false is returned only in that case.
bool Replenishment::ExportSheet(const QString& path)
{
    const QList<QSqlRecord> rows =
        db::fetchAll(Database(), u"SELECT * FROM tbReposicaoTrabalho WHERE Estacao = ? ORDER BY Seq"_s, {m_station});
    if (rows.size() > kSheetRows) {
        prompts::cancelBox(Prompt::Icon::Warning, texts::TooManyRows);
        return false;
    }
    // These fields are handed over separately so that the sheet treats them as amounts and
    // quantities; the columns of each store are added by the same naming rule the table uses.
    QStringList money = {u"TTLJ"_s, u"LJ99"_s, u"TTPD"_s, u"PD99"_s, u"TTTR"_s, u"TR99"_s, u"Custo"_s, u"Venda"_s};
    for (int i = 0; i < kStores; ++i)
        money << col("LJ", i) << col("PD", i) << col("TR", i);
    QList<sheets::Column> columns;
    // The workstation and the sequence number only serve to find the rows, so they are left out of
    // the sheet.
    for (const sheets::Column& c : sheets::AllFields(rows, money))
        if (c.field.compare(u"Estacao"_s, Qt::CaseInsensitive) != 0 && c.field.compare(u"Seq"_s, Qt::CaseInsensitive) != 0)
            columns << c;
    sheets::WriteSheet(path, {}, columns, rows);
    return true;
}

} // namespace repolvo
