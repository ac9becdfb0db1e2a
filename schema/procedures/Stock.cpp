// Stock effect of documents and inventories, document cancellation, and the
// settlement of a receivable instalment.

#include "schema/procedures/Procedures.h"
#include "schema/procedures/Support.h"
#include "core/Counters.h"
#include "core/DbRows.h"
#include "core/StatementCache.h"
#include "core/StepTransaction.h"

#include <QHash>
#include <QMutex>
#include <QSqlQuery>
#include <QSet>

#include <algorithm>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace schema::procedures {

using namespace detail;

namespace {

// Movement ids come from their blocks (counters::takeMovementIds), taken
// before the stock rows they go with are locked. A routine that learns how
// many it needs only after locking stock rows holds the blocks' source from
// its start (lockMovements), as it does to keep its checks one at a time.
void lockMovements(QSqlDatabase db) { counters::holdMovementIds(db); }

struct Change {
    QString store;       // stock row changed
    QString codprd;
    QString codProduto;
    QString codlin;
    Money delta;         // change applied to Atual
    Money quantity;      // quantity written in the movement row
    bool exitStamp;      // stamps Dt_sai, otherwise Dt_ent
};

struct Balance {
    Money before, after;
};

// The stock-row statements of a routine that changes many rows, prepared
// once for its loop.
class StockStatements {
public:
    // kept prepared per connection: every document moves its rows through them
    explicit StockStatements(QSqlDatabase db)
        : m_db(db), m_read(u"SELECT Atual FROM Estoq WHERE Codloj = ? AND Codprd = ?"_s + db::Dialect::of(db).forUpdate())
    {
    }
    std::optional<Money> read(const QString& store, const QString& codprd)
    {
        const std::optional<QSqlRecord> r = db::fetchOneKept(m_db, m_read, {store, codprd});
        if (!r)
            return std::nullopt;
        return Money::fromDb(r->value(0));
    }
    void write(bool exitStamp, const Money& atual, const QDateTime& now, const QString& store, const QString& codprd)
    {
        db::runKept(m_db,
                    exitStamp ? u"UPDATE Estoq SET Atual = ?, Dt_sai = ? WHERE Codloj = ? AND Codprd = ?"_s
                              : u"UPDATE Estoq SET Atual = ?, Dt_ent = ? WHERE Codloj = ? AND Codprd = ?"_s,
                    {QVariant::fromValue(atual), now, store, codprd});
    }

private:
    QSqlDatabase m_db;
    QString m_read;
};

// Applies one change to the stock row whose balance (none: the product has
// no row in that store) was read under its lock, creating the row at zero
// when there is none, and returns the balances.
// The stock row of a product the store has none of, made at zero; the
// product's codes come from its register when it has one.
void createStockRow(QSqlDatabase db, const Change& c)
{
    const auto p = db::fetchOne(db, u"SELECT Cod_Produto, Codlin FROM Prodto WHERE Codprd = ?"_s, {c.codprd});
    const QString codProduto = p && !p->value(0).toString().isEmpty() ? p->value(0).toString() : c.codProduto;
    insertRow(db, u"Estoq"_s,
              {{u"Codloj"_s, c.store}, {u"Codprd"_s, c.codprd}, {u"Cod_Produto"_s, codProduto.isNull() ? u""_s : codProduto},
               {u"Codlin"_s, p ? p->value(1).toString() : c.codlin}, {u"Atual"_s, QVariant::fromValue(Money())}});
}

Balance applyChangeTo(QSqlDatabase db, const Change& c, const QDateTime& now, StockStatements& st, const std::optional<Money>& atual)
{
    if (!atual)
        createStockRow(db, c);
    Balance b;
    b.before = atual.value_or(Money());
    b.after = b.before + c.delta;
    st.write(c.exitStamp, b.after, now, c.store, c.codprd);
    return b;
}

// Applies one change to the stock row, read here under its lock.
Balance applyChange(QSqlDatabase db, const Change& c, const QDateTime& now, StockStatements* st = nullptr)
{
    std::optional<StockStatements> own;
    if (!st)
        st = &own.emplace(db);
    return applyChangeTo(db, c, now, *st, st->read(c.store, c.codprd));
}

enum class StockStamp { Exit, Entry };   // the date stamped: Dt_sai, Dt_ent
struct StockBalance {
    QString codprd;
    Money atual;
};

// Writes the stock rows' balances in the store, each row stamped with now
// (in the order given, each row once), in statements of many rows, each
// padded to a power of two by its last row (the kept statements stay few):
// on SQLite 64 rows a statement picked out by a CASE of their codes; on
// PostgreSQL, where each statement is a round trip to the server, 1,024 a
// statement joined to the list of their balances.
// The statement of writeBalances for n rows, made once per process for
// each engine, stamp and count (every document writes its rows through one).
QString balancesSql(bool pg, StockStamp stamp, size_t n)
{
    static QMutex lock;
    static QHash<QString, QString> known;
    const QString key = QString::number(int(pg)) + u'|' + QString::number(int(stamp)) + u'|' + QString::number(n);
    QMutexLocker l(&lock);
    if (const auto it = known.constFind(key); it != known.cend())
        return *it;
    const QString column = stamp == StockStamp::Exit ? u"Dt_sai"_s : u"Dt_ent"_s;
    QString sql;
    if (pg) {
        for (size_t i = 0; i < n; ++i)
            sql += i ? u", (?, CAST(? AS BIGINT))"_s : u"(?, CAST(? AS BIGINT))"_s;
        sql = u"UPDATE Estoq SET Atual = v.column2, "_s + column + u" = ? FROM (VALUES "_s + sql
            + u") AS v WHERE Estoq.Codloj = ? AND Estoq.Codprd = v.column1"_s;
    } else {
        QString marks;
        for (size_t i = 0; i < n; ++i) {
            sql += u" WHEN ? THEN CAST(? AS BIGINT)"_s;
            marks += i ? u", ?"_s : u"?"_s;
        }
        sql = u"UPDATE Estoq SET Atual = CASE Codprd"_s + sql + u" ELSE Atual END, "_s + column
            + u" = ? WHERE Codloj = ? AND Codprd IN ("_s + marks + u')';
    }
    known.insert(key, sql);
    return sql;
}

void writeBalances(QSqlDatabase db, const QString& store, StockStamp stamp, const std::vector<StockBalance>& rows, const QDateTime& now)
{
    const bool pg = db::Dialect::of(db).isPostgres();
    const size_t most = pg ? 1024 : 64;
    for (size_t at = 0; at < rows.size();) {
        const size_t count = std::min(most, rows.size() - at);
        size_t n = 1;
        while (n < count)
            n *= 2;
        const auto row = [&](size_t i) -> const StockBalance& { return rows[at + std::min(i, count - 1)]; };
        QVariantList values;
        values.reserve(qsizetype(3 * n + 2));
        if (pg) {
            values << now;
            for (size_t i = 0; i < n; ++i)
                values << row(i).codprd << row(i).atual.toDb();
            values << store;
        } else {
            for (size_t i = 0; i < n; ++i)
                values << row(i).codprd << row(i).atual.toDb();
            values << now << store;
            for (size_t i = 0; i < n; ++i)
                values << row(i).codprd;
        }
        db::sendKept(db, balancesSql(pg, stamp, n), values);
        at += count;
    }
}

// Applies a document's changes, in their order, to the stock rows of one
// store: the rows read and locked in one statement in the order of the
// codes (the order every routine locks them in), each row written once with
// its last balance; the balances of each change, in the same order. A row
// whose code the item spells otherwise (case, accents) is read on its own,
// and a product without a row gets one at zero, as applyChange does.
std::vector<Balance> applyChanges(QSqlDatabase db, const QString& store, const std::vector<Change>& changes, const QDateTime& now,
                                  StockStatements& st)
{
    const db::Dialect d = db::Dialect::of(db);
    std::vector<Balance> out;
    out.reserve(changes.size());
    if (changes.empty())
        return out;
    // the codes asked for, padded to a power of two by the last one (the
    // kept statements stay few)
    QStringList codes;
    QSet<QString> asked;
    for (const Change& c : changes)
        if (!asked.contains(c.codprd)) {
            asked.insert(c.codprd);
            codes << c.codprd;
        }
    qsizetype width = 1;
    while (width < codes.size())
        width *= 2;
    QVariantList params{store};
    QStringList marks;
    for (qsizetype i = 0; i < width; ++i) {
        params << codes.at(std::min(i, codes.size() - 1));
        marks << u"?"_s;
    }
    // stored code -> balance; the item's code -> the stored code
    QHash<QString, Money> balance;
    QHash<QString, QString> rowOf;
    for (const QVariantList& r : db::fetchRows(db,
                                                u"SELECT Codprd, Atual FROM Estoq WHERE Codloj = ? AND Codprd IN ("_s + marks.join(u", "_s)
                                                    // locked in order where rows are locked (SQLite's
                                                    // one writer holds them all)
                                                    + u")"_s + (d.isPostgres() ? u" ORDER BY Codprd FOR UPDATE"_s : QString()),
                                                params)) {
        const QString stored = r.value(0).toString();
        balance.insert(stored, Money::fromDb(r.value(1)));
        rowOf.insert(stored, stored);
    }
    QStringList exits, entries;   // the rows stamped Dt_sai, Dt_ent
    QSet<QString> exitsHeld, entriesHeld;
    for (const Change& c : changes) {
        auto it = rowOf.constFind(c.codprd);
        if (it == rowOf.cend()) {
            const auto r = db::fetchOneKept(db, u"SELECT Codprd, Atual FROM Estoq WHERE Codloj = ? AND Codprd = ?"_s + d.forUpdate(),
                                            {store, c.codprd});
            if (r) {
                const QString stored = r->value(0).toString();
                if (!balance.contains(stored))
                    balance.insert(stored, Money::fromDb(r->value(1)));
                it = rowOf.insert(c.codprd, stored);
            } else {
                // made at zero, then written with the others
                applyChangeTo(db, Change{c.store, c.codprd, c.codProduto, c.codlin, Money(), Money(), c.exitStamp}, now, st,
                              std::nullopt);
                balance.insert(c.codprd, Money());
                it = rowOf.insert(c.codprd, c.codprd);
            }
        }
        Money& b = balance[*it];
        out.push_back(Balance{b, b + c.delta});
        b += c.delta;
        QStringList& stamped = c.exitStamp ? exits : entries;
        QSet<QString>& held = c.exitStamp ? exitsHeld : entriesHeld;
        if (!held.contains(*it)) {
            held.insert(*it);
            stamped << *it;
        }
    }
    // the rows of each stamp together (a row of both is in both, with the
    // same balance)
    for (const auto& [rows, column] : {std::pair{&exits, StockStamp::Exit}, std::pair{&entries, StockStamp::Entry}}) {
        std::vector<StockBalance> written;
        written.reserve(size_t(rows->size()));
        for (const QString& row : *rows)
            written.push_back({row, balance.value(row)});
        writeBalances(db, store, column, written, now);
    }
    return out;
}

struct MovementRow {
    QString codemp, numdoc, tipdoc, obs, resp, codprd, codProduto;
    QDateTime dtadoc;
    Money before, quantity, after;
    QVariant origem, destino;
};

class MovementWriter {
public:
    explicit MovementWriter(QSqlDatabase db)
        : m_db(db), m_w(db, u"tbMovEstoq"_s,
                        {u"ID_Mov"_s, u"Codemp"_s, u"Numdoc"_s, u"Dtadoc"_s, u"Tipdoc"_s, u"Codprd"_s, u"SaldoAnterior"_s,
                         u"Quanti"_s, u"SaldoAtual"_s, u"ObsDoc"_s, u"NomResp"_s, u"Dtamov"_s, u"Hormov"_s,
                         u"Cod_Produto"_s, u"idOrigem"_s, u"idDestino"_s})
    {
    }
    void write(qint64 id, const MovementRow& r, const QDateTime& now) { m_w.write(values(id, r, now)); }
    // rows numbered from first on, in a few statements
    void writeAll(qint64 first, const std::vector<MovementRow>& rows, const QDateTime& now)
    {
        if (rows.empty())
            return;
        QList<QVariantList> all;
        all.reserve(qsizetype(rows.size()));
        // a document's movements, as a rule, share its own values: on SQLite
        // those columns bound once a statement
        const MovementRow& a = rows.front();
        const auto sameDocument = [&a](const MovementRow& r) {
            return r.codemp == a.codemp && r.numdoc == a.numdoc && r.dtadoc == a.dtadoc && r.tipdoc == a.tipdoc && r.obs == a.obs
                   && r.resp == a.resp && r.origem == a.origem && r.destino == a.destino;
        };
        const bool shared = db::engineOf(m_db) == db::Engine::SQLite && std::all_of(rows.cbegin(), rows.cend(), sameDocument);
        if (!shared) {
            for (const MovementRow& r : rows)
                all << values(first++, r, now);
            m_w.writeRows(std::move(all));
            return;
        }
        hourOf(now);
        // the document's own columns, in the order of own below
        static const QList<qsizetype> kDocumentOwn =
            m_w.placesOf({u"Codemp"_s, u"Numdoc"_s, u"Dtadoc"_s, u"Tipdoc"_s, u"ObsDoc"_s, u"NomResp"_s, u"Dtamov"_s, u"Hormov"_s,
                          u"idOrigem"_s, u"idDestino"_s});
        const QVariantList own{a.codemp, a.numdoc, a.dtadoc, a.tipdoc, a.obs, a.resp, now, m_hour, a.origem, a.destino};
        for (const MovementRow& r : rows)
            all << QVariantList{first++, r.codprd, QVariant::fromValue(r.before), QVariant::fromValue(r.quantity),
                                QVariant::fromValue(r.after), r.codProduto};
        m_w.writeRowsSharing(kDocumentOwn, own, std::move(all));
    }

private:
    // a document's movements share their time: its text made once
    void hourOf(const QDateTime& now)
    {
        if (now != m_time) {
            m_time = now;
            m_hour = now.time().toString(u"HH:mm:ss"_s);
        }
    }
    QVariantList values(qint64 id, const MovementRow& r, const QDateTime& now)
    {
        hourOf(now);
        return {id, r.codemp, r.numdoc, r.dtadoc, r.tipdoc, r.codprd, QVariant::fromValue(r.before), QVariant::fromValue(r.quantity),
                QVariant::fromValue(r.after), r.obs, r.resp, now, m_hour, r.codProduto, r.origem, r.destino};
    }

    QSqlDatabase m_db;
    RowWriter m_w;
    QDateTime m_time;
    QString m_hour;
};

} // namespace

// ---------------------------------------------------------------- spMovimentaEstoque

void spMovimentaEstoque(QSqlDatabase db, const QVariantMap& params)
{
    // a savepoint inside a caller's transaction, unless the caller rolls
    // it back whole on a failure
    db::StepTransaction tx(db);
    detail::moveDocumentStock(db, Args(u"spMovimentaEstoque"_s, params));
    tx.commit();
}

const QStringList& detail::documentStockColumns()
{
    static const QStringList columns = {u"Codprd"_s, u"codigopadrao"_s, u"CODLIN"_s, u"Quanti"_s, u"entsai"_s,
                                        u"IdCampanha"_s, u"prccus"_s, u"MARGEM"_s, u"PRCVEN"_s, u"Codloj"_s};
    return columns;
}

void detail::moveDocumentStock(QSqlDatabase db, const Args& a, const QDateTime& serverTime, bool headerHeld,
                               bool headerConfirmed, const QList<QVariantList>* written)
{
    const db::Dialect d = db::Dialect::of(db);
    const bool confirm = a.str("tpOperacao") == u"C"_s;
    const QString obs = confirm ? u"CONFIRMACAO"_s : u"ESTORNO"_s;
    const int sign = confirm ? 1 : -1;
    const int tpDoc = a.integer("tpDoc");
    const QString store = a.str("idLoja");
    // a purchase's stock store is the note's own unless another is given
    const QString origem = tpDoc == 3 && a.str("idOrigem").trimmed().isEmpty() ? store : a.str("idOrigem");
    const QString destino = a.str("idDestino");
    const QString number = a.str("idDoc");
    const QDateTime date = a.dateTime("dtDoc");
    const QString nmDoc = a.str("nmDoc");
    const QString resp = a.str("nmResponsavel");
    const LogContext log{a.str("nmAplicativo"), resp, a.str("Terminal"), a.str("Computador"), a.str("IP")};

    // the document's header before the movements, in the order every
    // routine takes its locks
    if (tpDoc == 0) {
        db::fetchAll(db,
                     u"SELECT Status FROM tbInventario01 WHERE Codemp = ? AND C_Inv = ? AND "_s + u"DtaInv = ?"_s +
                         d.forUpdate(),
                     {company(store), number, date});
    } else if (tpDoc == 3) {
        // a purchase moves the stock once: a second workstation confirming
        // or reversing the same note finds it already done
        const auto head = db::fetchOne(db,
                                       u"SELECT Cupom, Cancelado FROM Notven WHERE Numnfi = ? AND Status = 3 AND Codloj = ? AND "_s +
                                           u"Dtanfi = ?"_s + d.forUpdate(),
                                       {number, store, date});
        if (!head)
            throw ProcedureError(u"NOTA NÃO LOCALIZADA: "_s + number);
        const bool confirmed = head->value(0).toInt() == 1;
        if (confirm && (confirmed || head->value(1).toInt() == 1))
            throw ProcedureError(u"NOTA JÁ CONFIRMADA/CANCELADA. VOCÊ NÃO PODE ALTERAR A MESMA"_s);
        if (!confirm && (!confirmed || head->value(1).toInt() == 1))
            throw ProcedureError(u"NOTA NÃO CONFIRMADA: NÃO HÁ ESTOQUE A ESTORNAR. "_s + number);
    } else {
        // a transfer's destination finds its header by its own code
        const bool atDestination = tpDoc == 2 && store != origem;
        if (!headerHeld || atDestination)
            db::fetchAll(db,
                         u"SELECT Cupom FROM Notven WHERE Numnfi = ? AND Status = ? AND "_s + u"Dtanfi = ?"_s +
                             (atDestination ? u" AND Codcli = ?"_s : u" AND Codloj = ?"_s) + d.forUpdate(),
                         {number, tpDoc, date, store});
    }
    const QDateTime now = serverTime.isValid() ? serverTime : serverNow(db);

    QString tail;
    if (tpDoc == 0)
        tail = u" - Loja:"_s + store + u"; Inventário:"_s + number + u"; DtInventário:"_s + dmy(date);
    else
        tail = u" - Loja:"_s + store + u"; Doc:"_s + number + u"; DtDoc:"_s + dmy(date);
    if (tpDoc == 2)
        tail += u"; Origem: "_s + origem + u"; Destino: "_s + destino;
    auto logStep = [&](const QString& step) { writeLog(db, log, obs + u" - "_s + step + tail); };

    StockStatements stockRows(db);
    if (tpDoc == 0) {
        // the three log rows written together, at the end
        LogRows logs(db);
        lockMovements(db);
        const QString emp = company(store);
        // the lines with their stock rows, read and locked in one statement
        // in the order of the codes (the order every routine locks them in)
        const QString lines = u" FROM tbInventario02 WHERE CODEMP = ? AND C_INV = ? AND DTAINV = ?"_s;
        const db::Rows items = db::fetchRows(
            db,
            u"SELECT i.Codprd, i.Cod_Produto, i.CODLIN, i.qtd, i.qtd_sis, e.Atual, e.Codprd FROM tbInventario02 i "
            "LEFT JOIN (SELECT Codprd, Atual FROM Estoq WHERE Codloj = ? AND Codprd IN (SELECT Codprd"_s + lines + u") ORDER BY "_s
                + d.ciOrder(u"Codprd"_s) + d.forUpdate() + u") e ON e.Codprd = i.Codprd WHERE i.CODEMP = ? AND i.C_INV = ? AND i.DTAINV = ?"_s
                + u" ORDER BY "_s + d.ciOrder(u"i.Codprd"_s),
            {store, emp, number, date, emp, number, date});
        const qint64 firstId = items.isEmpty() ? 0 : counters::takeMovementIds(db, items.size());
        // each line's balance from its stock row as read (a line without
        // one gets its row made at zero); the rows then written together,
        // those stamped as exits and those stamped as entries, and the
        // movements after them in a few statements of many rows, numbered in
        // the lines' order (as a document's)
        std::vector<MovementRow> movements;
        movements.reserve(size_t(items.size()));
        std::vector<StockBalance> exits, entries;
        for (const QVariantList& i : items) {
            const Money diff = Money::fromDb(i.at(3)) - Money::fromDb(i.at(4));
            const Change c{store, i.at(0).toString(), i.at(1).toString(), i.at(2).toString(), diff * sign, diff,
                           diff * sign < Money()};
            const bool noRow = i.at(6).isNull();
            if (noRow)
                createStockRow(db, c);
            const Money before = noRow ? Money() : Money::fromDb(i.at(5));
            const Money after = before + c.delta;
            (c.exitStamp ? exits : entries).push_back({c.codprd, after});
            movements.push_back({emp, number, nmDoc, obs, resp, c.codprd, c.codProduto, date, before, diff, after, emp, QVariant()});
        }
        writeBalances(db, store, StockStamp::Exit, exits, now);
        writeBalances(db, store, StockStamp::Entry, entries, now);
        if (!movements.empty())
            MovementWriter(db).writeAll(firstId, movements, now);
        logStep(u"Movimentação de Estoque para Inventário"_s);
        logStep(u"Ajuste de Estoque para Inventário"_s);
        const QString key = u" WHERE Codemp = ? AND C_Inv = ? AND DtaInv = ?"_s;
        const QString key2 = u" WHERE CODEMP = ? AND C_INV = ? AND DTAINV = ?"_s;
        if (confirm) {
            db::exec(db, u"UPDATE tbInventario01 SET Status = 1, dtaConfirmacao = ?, RespConfirmacao = ?"_s + key,
                     {now, forColumn(u"tbInventario01"_s, u"RespConfirmacao"_s, resp), emp, number, date});
            db::exec(db, u"UPDATE tbInventario02 SET STATUS = 1, nomeResp = ?"_s + key2, {resp, emp, number, date});
        } else {
            db::exec(db, u"UPDATE tbInventario01 SET Status = 0, dtaEstorno = ?, RespEstorno = ?"_s + key,
                     {now, forColumn(u"tbInventario01"_s, u"RespEstorno"_s, resp), emp, number, date});
            db::exec(db, u"UPDATE tbInventario02 SET STATUS = 0, nomeResp = ?"_s + key2, {resp, emp, number, date});
        }
        logStep(u"Inventário"_s);
        logs.flush();
        return;
    }

    const bool transfer = tpDoc == 2;
    const bool destination = transfer && store != origem;
    const bool purchase = tpDoc == 3;
    const QString kindText = transfer ? u"Transferencia"_s : purchase ? u"Compra"_s : nmDoc;
    // items of the document: a transfer's destination finds them by its code
    // in the items' customer column
    QString itemWhere = u" WHERE i.Numnfi = ? AND i.Status = ? AND i.DTASAI = ?"_s;
    QVariantList itemParams{number, tpDoc, date};
    if (destination) {
        itemWhere += u" AND i.Codcli = ?"_s;
        itemParams << store;
        if (!origem.isEmpty()) {
            itemWhere += u" AND i.Codloj = ?"_s;
            itemParams << origem;
        }
    } else {
        itemWhere += u" AND i.Codloj = ?"_s;
        itemParams << store;
    }
    // the document's items, in the order the stock moves them
    const auto readItems = [&] {
        if (purchase)
            return db::fetchRows(db,
                                 u"SELECT i.Codprd, MAX("_s + d.ciOrder(u"i.codigopadrao"_s) + u"), MAX("_s +
                                     d.ciOrder(u"i.CODLIN"_s) + u"), SUM(i.Quanti), MAX("_s + d.ciOrder(u"i.entsai"_s) +
                                     u"), NULL, MAX(i.prccus), MAX(i.MARGEM), MAX(i.PRCVEN), MAX("_s + d.ciOrder(u"i.Codloj"_s) +
                                     u") FROM Iteven i"_s + itemWhere + u" GROUP BY i.Codprd ORDER BY "_s + d.ciOrder(u"i.Codprd"_s),
                                 itemParams);
        static const QString read = u"SELECT i."_s + documentStockColumns().join(u", i."_s) + u" FROM Iteven i"_s;
        return db::fetchRows(db, read + itemWhere + u" ORDER BY i.ITENS"_s, itemParams);
    };
    db::Rows items;
    // the items the caller wrote in this transaction, when the document
    // holds them alone (no other item stands under its key): the rows the
    // read gives, in its order. Sent ahead, the count is read with the
    // movements' ids below, and checked there
    std::optional<db::ReadAhead> countAhead;
    if (written && !purchase && !transfer) {
        const QString count = u"SELECT COUNT(*) FROM Iteven i"_s + itemWhere;
        if (db::sendsAhead(db))
            countAhead.emplace(db, count, itemParams);
        if (countAhead || db::scalarKept(db, count, itemParams).toLongLong() == written->size())
            items.rows = *written;
    }
    if (items.isEmpty())
        items = readItems();

    const QString stockStore = purchase ? origem : store;
    const QString emp = company(stockStore);
    const auto changesOf = [&](const db::Rows& of) {
        std::vector<Change> changes;
        changes.reserve(size_t(of.size()));
        for (const QVariantList& i : of) {
            const Money q = Money::fromDb(i.value(3));
            bool exit;
            if (transfer)
                exit = destination ? !confirm : confirm;
            else if (purchase)
                exit = !confirm;
            else
                exit = i.value(4).toString().compare(u"S"_s, Qt::CaseInsensitive) == 0;
            Money delta = exit ? -q : q;
            if (!transfer && !purchase && !confirm)
                delta = -delta;   // a reversal undoes the quantity and keeps the stamping rule
            changes.push_back(Change{stockStore, i.value(0).toString(), i.value(1).toString(), i.value(2).toString(), delta, q, exit});
        }
        return changes;
    };
    std::vector<Change> changes = changesOf(items);

    // the document's own rows (its header, held since the start) and the
    // steps' log rows first: every writer of movements holds the movement
    // lock from taking it to its commit, so what needs no number is written
    // before it
    // the header
    QString headWhere = u" WHERE Numnfi = ? AND Status = ? AND Dtanfi = ?"_s;
    QVariantList headParams{number, tpDoc, date};
    if (destination) {
        headWhere += u" AND Codcli = ?"_s;
        headParams << store;
    } else {
        headWhere += u" AND Codloj = ?"_s;
        headParams << store;
    }
    const QVariant statusEntrega = a.value("StatusEntrega");
    if (destination) {
        if (confirm)
            db::exec(db, u"UPDATE Notven SET dtConfirmacaoDestino = ?, Cupom = 1, StatusEntrega = ?, RespCancel = ?"_s + headWhere,
                     QVariantList{now, statusEntrega, resp} + headParams);
        else
            db::exec(db,
                     u"UPDATE Notven SET dtConfirmacaoDestino = NULL, DataCancel = NULL, Cupom = 0, Cancelado = 0, "
                     "StatusEntrega = 0, RespCancel = ?"_s + headWhere,
                     QVariantList{resp} + headParams);
    } else if (confirm) {
        if (!headerConfirmed || tpDoc != 1)
            db::runKept(db, u"UPDATE Notven SET DataMov = ?, Cupom = 1, StatusEntrega = ?, RespCancel = ?"_s + headWhere,
                        QVariantList{now, statusEntrega, resp} + headParams);
    } else {
        db::exec(db,
                 u"UPDATE Notven SET DataMov = NULL, DataCancel = NULL, Cupom = 0, Cancelado = 0, StatusEntrega = 0, "
                 "RespCancel = ?"_s + headWhere,
                 QVariantList{resp} + headParams);
    }
    if (transfer) {
        const auto head = db::fetchOne(db, u"SELECT Codcli, Codloj FROM Notven"_s + headWhere, headParams);
        if (head)
            db::exec(db,
                     u"UPDATE Iteven SET Codcli = ? WHERE Numnfi = ? AND Status = 2 AND Codloj = ? AND DTASAI = ?"_s,
                     {head->value(0), number, head->value(1), date});
    }
    logStep(u"Movimentação de Estoque para Documento de "_s + kindText);
    logStep(u"Ajuste de Estoque para Documento de "_s + kindText);
    logStep(u"Documento de "_s + kindText);

    // the movements' ids, then the stock rows, and the movements written in
    // a few statements
    qint64 firstId = changes.empty() ? 0 : counters::takeMovementIds(db, qint64(changes.size()));
    if (countAhead && countAhead->rows().rows.value(0).value(0).toLongLong() != written->size()) {
        // another item stands under the document's key: every item it
        // holds read, and their ids taken (those taken above stay unused)
        items = readItems();
        changes = changesOf(items);
        firstId = changes.empty() ? 0 : counters::takeMovementIds(db, qint64(changes.size()));
    }
    const std::vector<Balance> balances = applyChanges(db, stockStore, changes, now, stockRows);
    std::vector<MovementRow> rows;
    rows.reserve(changes.size());
    for (size_t k = 0; k < changes.size(); ++k) {
        const Change& c = changes[k];
        rows.push_back({emp, number, nmDoc, obs, resp, c.codprd, c.codProduto, date, balances[k].before, c.quantity, balances[k].after,
                        transfer ? QVariant(origem) : QVariant(), transfer ? QVariant(destino) : QVariant()});
    }
    if (!rows.empty())
        MovementWriter(db).writeAll(firstId, rows, now);

    // prices of the products moved, when asked
    if ((transfer && !destination) || (purchase && confirm)) {
        if (a.flag("AjustarPreco")) {
            for (const QVariantList& i : items) {
                const QString where = a.flag("AlterarPrecoTodasLojas") ? u" WHERE Codprd = ?"_s : u" WHERE Codprd = ? AND Codloj = ?"_s;
                QVariantList p{QVariant::fromValue(Money::fromDb(i.value(6))), QVariant::fromValue(Money::fromDb(i.value(7))),
                               QVariant::fromValue(Money::fromDb(i.value(8))), i.value(0)};
                if (!a.flag("AlterarPrecoTodasLojas"))
                    p << i.value(9).toString();   // the store of the document's items
                db::exec(db, u"UPDATE Estoq SET PrecoCompra = ?, Margem = ?, PrecoVenda = ?"_s + where, p);
            }
            logStep(u"Ajuste de Preço de Compra e Venda conforme Documento de "_s + kindText);
        }
    }

    // campaign items sold
    if (tpDoc == 1 || tpDoc == 4 || tpDoc == 6) {
        bool any = false;
        for (const QVariantList& i : items) {
            if (i.value(4).toString().compare(u"S"_s, Qt::CaseInsensitive) != 0 || i.value(5).toString().isEmpty())
                continue;
            const qint64 q = Money::fromDb(i.value(3)).rounded(0, Money::Rounding::HalfAwayFromZero).units() * sign;
            any |= db::execAffected(db,
                                    u"UPDATE tbCampanhaItens SET QtdVendida = COALESCE(QtdVendida, 0) + ? "
                                    "WHERE IdProduto = ? AND IdCampanha = ?"_s,
                                    {q, i.value(1), i.value(5)}) > 0;
        }
        if (any)
            logStep(u"Ajuste de QtdVendida dos itens em Campanha do Documento de "_s + nmDoc);
    }
}

// ---------------------------------------------------------------- Sp_Cancela_Nota_IMP

QList<QSqlRecord> Sp_Cancela_Nota_IMP(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"Sp_Cancela_Nota_IMP"_s, params);
    const db::Dialect d = db::Dialect::of(db);
    const QString number = a.str("NumNfi");
    const QDateTime date = a.dateTime("Dtanfi");
    const QString store = a.str("Codloj");
    const int status = a.integer("Status");
    const QString resp = a.str("RespCancel");

    db::Transaction tx(db);
    // the header first, then the movements: the order finalisation takes too
    const QString key = u" WHERE Numnfi = ? AND Codloj = ? AND Status = ? AND Dtanfi = ?"_s;
    const QVariantList keyParams{number, store, status, date};
    const auto head = db::fetchOne(
        db, u"SELECT Cancelado, Cupom, Codcli, idEstoque, TROCA, dtConfirmacaoDestino FROM Notven"_s + key + d.forUpdate(),
        keyParams);
    const QList<QSqlRecord> items = db::fetchAll(
        db,
        u"SELECT Codloj, Codcli, ITENS AS Itens, Codprd, entsai AS Entsai, Quanti, Troca, codigopadrao, CODLIN FROM Iteven "
        "WHERE Numnfi = ? AND Codloj = ? AND Status = ? AND DTASAI = ?"_s + u" ORDER BY ITENS"_s,
        keyParams);
    QList<QSqlRecord> out;
    const QStringList names = {u"Codloj"_s, u"Codcli"_s, u"Itens"_s, u"Codprd"_s, u"Entsai"_s, u"Quanti"_s, u"Troca"_s};
    for (const QSqlRecord& i : items)
        out << record(names, {i.value(0), i.value(1), QVariant::fromValue(Money::fromDb(i.value(2))), i.value(3), i.value(4),
                              QVariant::fromValue(Money::fromDb(i.value(5))), i.value(6)});
    // a document already cancelled is not reversed a second time
    if (!head || head->value(0).toInt() == 1) {
        tx.commit();
        return out;
    }
    db::exec(db, u"UPDATE Notven SET Cancelado = 1, DataCancel = ?, HoraCancel = ?, RespCancel = ?, MOTIVCANCEL = ?"_s + key,
             QVariantList{a.value("DataCancel"), a.value("HoraCancel"), a.value("RespCancel"),
                          forColumn(u"Notven"_s, u"MOTIVCANCEL"_s, a.value("MOTIVCANCEL"))} +
                 keyParams);
    db::exec(db, u"DELETE FROM tbContasReceber WHERE Numnfi = ? AND Codloj = ? AND Dtanfi = ?"_s,
             {number, store, date});
    if (status == 1) {
        const QString titles = u"SELECT idxcr0 FROM tbContas00 WHERE Codemp = ? AND NumLote = ? AND dtEmissao = ?"_s;
        db::exec(db, u"DELETE FROM tbContas01 WHERE idxcr0 IN ("_s + titles + u')', {company(store), number, date});
        db::exec(db, u"DELETE FROM tbContas00 WHERE idxcr0 IN ("_s + titles + u')', {company(store), number, date});
    }
    // stock is returned only when the document had posted it
    const bool posted = head->value(1).toInt() == 1;
    if (posted && status != 5) {
        const QDateTime now = serverNow(db);
        MovementWriter movements(db);
        const bool troca = head->value(4).toInt() == 1;
        QString stockStore = store;
        QString text;
        switch (status) {
        case 1: text = u"ESTORNO VENDA"_s; break;
        case 2: text = u"ESTORNO TRANSF"_s; break;
        case 3:
            text = u"ESTORNO COMPRA"_s;
            if (const QString fromStock = head->value(3).toString().mid(2, 2); !fromStock.isEmpty())
                stockStore = fromStock;
            break;
        case 4: text = u"ESTORNO SAIDA"_s; break;
        default: text = u"ESTORNO DEVOLUCAO"_s; break;
        }
        const QString destination = head->value(2).toString();
        const bool destinationPosted = status == 2 && !head->value(5).isNull();
        // the ids before the stock rows
        qint64 nextId = items.isEmpty() ? 0 : counters::takeMovementIds(db, items.size() * (destinationPosted ? 2 : 1));
        auto move = [&](const QString& st, const QSqlRecord& i, const Money& delta, const QString& movText) {
            const Money q = Money::fromDb(i.value(5));
            const Change c{st, i.value(3).toString(), i.value(7).toString(), i.value(8).toString(), delta, q,
                           delta < Money()};
            const Balance b = applyChange(db, c, now);
            movements.write(nextId++,
                            {company(st), number, movText, QString(), resp, c.codprd, c.codProduto, date, b.before, q,
                             b.after, QVariant(), QVariant()},
                            now);
        };
        for (const QSqlRecord& i : items) {
            const Money q = Money::fromDb(i.value(5));
            const bool exit = i.value(4).toString().compare(u"S"_s, Qt::CaseInsensitive) == 0 || status == 2;
            QString movText = text;
            if (status == 1 && (troca || i.value(6).toString() == u"S"_s))
                movText = u"ESTORNO TROCA"_s;
            move(stockStore, i, exit ? q : -q, movText);
            if (destinationPosted)
                move(destination, i, exit ? -q : q, movText);
        }
    }
    tx.commit();
    return out;
}

// ---------------------------------------------------------------- Sp_Update_Titulo_Recebido

void Sp_Update_Titulo_Recebido(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"Sp_Update_Titulo_Recebido"_s, params);
    const db::Dialect d = db::Dialect::of(db);
    const int idx = a.integer("idxCR");
    const LogContext log{a.str("nmAplicativo"), a.str("Responsavel"), a.str("Terminal"), a.str("Computador"), a.str("IP")};

    db::Transaction tx(db);
    const auto row = db::fetchOne(db,
                                  u"SELECT Vlrpag, Vlrpag2, Historico, Desconto, TotJuros, Protesto, Vlrdoc1, Vlrdoc2, Valor, "
                                  "Venc FROM tbContas01 WHERE idxcr1 = ?"_s + d.forUpdate(),
                                  {idx});
    if (!row)
        throw ProcedureError(u"parcela não encontrada: "_s + QString::number(idx));
    auto m = [&](int i) { return Money::fromDb(row->value(i)); };
    const bool received = !(m(0) + m(1)).isZero();
    const QDateTime now = serverNow(db);

    QString hist = row->value(2).toString();
    if (hist.size() < 250)
        hist = hist + u' ' + a.str("ObsTitulo").left(250 - hist.size() - 1);
    Money desconto = a.money("Desconto"), juros = a.money("TotJuros"), protesto = a.money("Protesto"),
          vlrpag = a.money("Vlrpag"), vlrpag2 = a.money("Vlrpag2"), doc1 = a.money("Vlrdoc1"), doc2 = a.money("Vlrdoc2");
    if (received) {
        desconto += m(3);
        juros += m(4);
        protesto += m(5);
        vlrpag += m(0);
        vlrpag2 += m(1);
        doc1 += m(6);
        doc2 += m(7);
    }
    const QDateTime dtapag(a.dateTime("Dtapag").date(), now.time());
    const Money valor = m(8);
    const Money vlrtot = valor + juros + protesto - desconto;
    const Money saldo = (valor - desconto + juros + protesto - vlrpag).round2();
    const int status = saldo.isZero() ? 1 : 0;

    // days late
    const QDate venc = db::toDate(row->value(9));
    const QDate today = now.date();
    int dias = a.integer("DiasAtrazo");
    if (venc.isValid()) {
        if (status == 0 && qAbs(venc.daysTo(today)) <= 3650) {
            if (vlrpag.isPositive())
                dias = int(venc.daysTo(today));
            if (vlrpag.isPositive() && dtapag.date() > venc)
                dias = std::max<qint64>(0, dtapag.date().daysTo(today));
            if (!vlrpag.isPositive())
                dias = int(venc.daysTo(today));
        } else if (status == 1) {
            dias = int(venc.daysTo(dtapag.date()));
        }
    }
    db::exec(db,
             u"UPDATE tbContas01 SET Historico = ?, Desconto = ?, TotJuros = ?, Protesto = ?, Vlrpag = ?, Vlrpag2 = ?, "
             "Vlrdoc1 = ?, Vlrdoc2 = ?, Dtapag = ?, DiasAtrazo = ?, Juros = ?, JurosDia = ?, Codpag = ?, Codpag2 = ?, "
             "Numdoc1 = ?, Numdoc2 = ?, NumLanCaixa1 = ?, NumLanCaixa2 = ?, Vlrtot = ?, Saldo = ?, Status = ? "
             "WHERE idxcr1 = ?"_s,
             {forColumn(u"tbContas01"_s, u"Historico"_s, hist), QVariant::fromValue(desconto), QVariant::fromValue(juros),
              QVariant::fromValue(protesto), QVariant::fromValue(vlrpag), QVariant::fromValue(vlrpag2),
              QVariant::fromValue(doc1), QVariant::fromValue(doc2), dtapag, dias, QVariant::fromValue(a.money("Juros")),
              QVariant::fromValue(a.money("JurosDia")), forColumn(u"tbContas01"_s, u"Codpag"_s, a.value("Codpag")),
              forColumn(u"tbContas01"_s, u"Codpag2"_s, a.value("Codpag2")), a.value("Numdoc1"), a.value("Numdoc2"),
              forColumn(u"tbContas01"_s, u"NumLanCaixa1"_s, a.value("NumLanCaixa1")),
              forColumn(u"tbContas01"_s, u"NumLanCaixa2"_s, a.value("NumLanCaixa2")), QVariant::fromValue(vlrtot),
              QVariant::fromValue(saldo), status, idx});
    const QString who = u"Cliente: "_s + a.str("NomCli") + u" Desc.: "_s + u"PED: "_s + a.str("NumLote") + u"/"_s +
                        a.str("NumParc") + u" - Venc: "_s + a.str("Venc");
    writeLog(db, log, u"Baixando Título a receber - "_s + who);

    if (!a.flag("Tipo")) {
        insertRow(db, u"tbMovCaixaLoja"_s,
                  {{u"Numdoc"_s, a.value("Numdoc")}, {u"Codemp"_s, a.value("Codemp")}, {u"Dtamov"_s, a.value("Dtamov")},
                   {u"Hormov"_s, a.value("Hormov")}, {u"Operador"_s, a.value("Operador")}, {u"Tipmov"_s, a.value("Tipmov")},
                   {u"Codope"_s, a.value("Codope")}, {u"Valor"_s, a.value("Valor")}, {u"Responsavel"_s, a.value("Responsavel")},
                   {u"Codcaixa"_s, a.value("Codcaixa")}, {u"Observacao"_s, a.value("ObsMovCaixa")}, {u"Conta"_s, a.value("Conta")},
                   {u"IDOperador"_s, a.value("IDOperador")}, {u"Estornado"_s, a.flag("Estornado")}, {u"idxcr"_s, idx},
                   {u"RemessaParaCentral"_s, a.flag("RemessaParaCentral")}, {u"Suprimento"_s, a.flag("Suprimento")},
                   {u"RegistradoFinanceiro"_s, a.flag("RegistradoFinanceiro")}});
        writeLog(db, log, u"Ins. Movimentação no Caixa Loja - "_s + who);
    } else {
        insertRow(db, u"tbMovCaixaEmpresa"_s,
                  {{u"Numlan"_s, a.value("Numdoc")}, {u"Dtalan"_s, now}, {u"Codemp"_s, a.value("Codemp")},
                   {u"Codcaixa"_s, a.value("Codcaixa")}, {u"Codope"_s, a.value("Codope")}, {u"Numdoc"_s, a.value("Numdoc")},
                   {u"dtadoc"_s, a.value("Dtamov")}, {u"Descri"_s, a.value("Descri")}, {u"Planoconta"_s, a.value("Conta")},
                   {u"VlrDebito"_s, a.value("VlrDebito")}, {u"VlrCredito"_s, a.value("VlrCredito")},
                   {u"VlrSaldoAtual"_s, a.value("VlrSaldoAtual")}, {u"VlrSaldoAnt"_s, a.value("VlrSaldoAnt")},
                   {u"nmUsuarioInsercao"_s, a.value("Responsavel")}, {u"dtInsercao"_s, now}, {u"idxcr"_s, idx},
                   {u"Estornado"_s, a.flag("Estornado")}});
        writeLog(db, log, u"Ins. Movimentação no Caixa Empresa - Emp.: "_s + a.str("Codemp") + u" "_s + who + u" NumLan:"_s +
                              a.str("Numdoc") + u" Desc:"_s + a.str("Descri") + u" Caixa:"_s + a.str("Codcaixa"));
    }
    tx.commit();
}


// ---------------------------------------------------------------- one product's stock, record by record

namespace {

// The day of a date-time as a half-open range, for the keys a record gives
// by its day alone.
QVariantList dayOf(const QDateTime& d) { return {d.date().startOfDay(), d.date().addDays(1).startOfDay()}; }

struct ItemMovement {
    QString store, number, codprd, name, responsible;
    QDateTime date;
    Money item, before, quantity, after;
};

// Logs one movement of an item unless the same company, document, day,
// product and movement name is logged already; with the movement ids' source
// held (lockMovements), which keeps two such checks one at a time.
// The item's balances follow (an inventory has no item and changes none).
bool logItemMovement(QSqlDatabase db, const ItemMovement& m)
{
    const QString emp = company(m.store);
    const QVariantList day = dayOf(m.date);
    if (db::fetchOne(db,
                     u"SELECT 1 FROM tbMovEstoq WHERE Codemp = ? AND Numdoc = ? AND Dtadoc >= ? AND Dtadoc < ? AND Codprd = ? "
                     "AND Tipdoc = ?"_s,
                     {emp, m.number, day.at(0), day.at(1), m.codprd, m.name}))
        return false;
    db::exec(db,
             u"UPDATE Iteven SET SaldoAnterior = ?, SaldoAtual = ? WHERE Numnfi = ? AND DTASAI >= ? AND DTASAI < ? AND Codloj = ? "
             "AND ITENS = ? AND Codprd = ?"_s,
             {QVariant::fromValue(m.before), QVariant::fromValue(m.after), m.number, day.at(0), day.at(1), m.store,
              QVariant::fromValue(m.item), m.codprd});
    const QDateTime now = serverNow(db);
    MovementWriter(db).write(counters::takeMovementIds(db),
                             {emp, m.number, m.name, u"ITEM RETIRADO DO ESTOQUE"_s, m.responsible, m.codprd, QString(),
                              m.date.date().startOfDay(), m.before, m.quantity, m.after, QVariant(), QVariant()},
                             now);
    return true;
}

ItemMovement itemMovementOf(const Args& a)
{
    return {a.str("idLoja"), a.str("idDoc"), a.str("Codprd"), a.str("nmMovimento"), a.str("nmResponsavel"),
            a.dateTime("dtDoc"), a.money("Item"), a.money("SaldoAnterior"), a.money("Quantidade"), a.money("SaldoAtual")};
}

// The later of two dates, a missing one giving way to the other.
QDateTime later(const QDateTime& a, const QVariant& stored)
{
    const QDateTime b = stored.isNull() ? QDateTime() : db::toDateTime(stored);
    return b.isValid() && b > a ? b : a;
}

// One product's stock row of a store moved by a quantity: "A" sets it to
// the quantity (a count), "E" adds it, "S" takes it out; then the movement
// is logged once. A product without a row gets one with the movement's
// quantity, its codes from its register and the prices given; a cost that
// was not given stays empty, and no other row is touched.
int adjustProductStock(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"Sp_Ajusta_Estoque_Produto"_s, params);
    const QString direction = a.str("Direcao").trimmed().toUpper();
    if (direction != u"A"_s && direction != u"E"_s && direction != u"S"_s)
        throw ProcedureError(u"DIREÇÃO DE MOVIMENTO INVÁLIDA: \""_s + a.str("Direcao") + u"\" (use A, E ou S)"_s);
    const db::Dialect d = db::Dialect::of(db);
    const QString store = a.str("idLoja");
    const QString codprd = a.str("Codprd");
    const Money quantity = a.money("Quantidade");
    const QDateTime date = a.dateTime("dtDoc").date().startOfDay();

    db::Transaction tx(db);
    lockMovements(db);
    const auto row = db::fetchOne(db, u"SELECT Atual, Dt_ent, Dt_sai FROM Estoq WHERE Codloj = ? AND Codprd = ?"_s + d.forUpdate(),
                                  {store, codprd});
    ItemMovement m = itemMovementOf(a);
    m.quantity = quantity;
    if (!row) {
        m.before = Money();
        m.after = direction == u"S"_s ? -quantity : quantity;
        const auto p = db::fetchOne(db, u"SELECT Cod_Produto, Codlin, Codtam FROM Prodto WHERE Codprd = ?"_s, {codprd});
        const auto own = [&](int i, const char* given) {
            return p && !p->value(i).toString().isEmpty() ? p->value(i).toString() : a.str(given);
        };
        Values v{{u"Codprd"_s, codprd},
                 {u"Codloj"_s, store},
                 {u"Cod_Produto"_s, own(0, "CodProduto")},
                 {u"Codlin"_s, own(1, "Codlin")},
                 {u"Codtam"_s, own(2, "Codtam")},
                 {u"Atual"_s, QVariant::fromValue(m.after)},
                 {direction == u"S"_s ? u"Dt_sai"_s : u"Dt_ent"_s, date}};
        const bool priced = !a.isNull("PrecoVenda");
        if (priced)
            v.append({u"PrecoVenda"_s, QVariant::fromValue(a.money("PrecoVenda"))});
        if (!a.isNull("PrecoCusto")) {
            const Money cost = a.money("PrecoCusto");
            v.append({u"PrecoCompra"_s, QVariant::fromValue(cost)});
            if (priced && cost.isPositive())
                v.append({u"Margem"_s, QVariant::fromValue(((a.money("PrecoVenda") - cost) * 100).div(cost))});
        }
        insertRow(db, u"Estoq"_s, v);
    } else if (direction == u"A"_s) {
        m.before = a.money("QtdSistema");
        m.after = quantity;
        db::exec(db, u"UPDATE Estoq SET Atual = ? WHERE Codloj = ? AND Codprd = ?"_s, {QVariant::fromValue(quantity), store, codprd});
    } else {
        const bool entry = direction == u"E"_s;
        m.before = Money::fromDb(row->value(0));
        m.after = entry ? m.before + quantity : m.before - quantity;
        db::exec(db,
                 u"UPDATE Estoq SET Atual = ?, "_s + (entry ? u"Dt_ent"_s : u"Dt_sai"_s) + u" = ? WHERE Codloj = ? AND Codprd = ?"_s,
                 {QVariant::fromValue(m.after), later(date, row->value(entry ? 1 : 2)), store, codprd});
    }
    const bool logged = logItemMovement(db, m);
    tx.commit();
    return logged ? 1 : 0;
}

// A movement record as it came (its number taken here, under the movement
// lock); the store's stock row of the product, when it has one, moves by the
// record's balance change.
int insertStockMovement(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"Sp_Insere_Movimento_Estoque"_s, params);
    const QString emp = a.str("Codemp");
    db::Transaction tx(db);
    const qint64 id = counters::takeMovementIds(db);
    const QDateTime now = serverNow(db);
    insertRow(db, u"tbMovEstoq"_s,
              {{u"ID_Mov"_s, id}, {u"Codemp"_s, emp}, {u"Numdoc"_s, a.value("Numdoc")}, {u"Dtadoc"_s, a.value("Dtadoc")},
               {u"Tipdoc"_s, a.value("Tipdoc")}, {u"Codprd"_s, a.value("Codprd")},
               {u"SaldoAnterior"_s, QVariant::fromValue(a.money("SaldoAnterior"))},
               {u"Quanti"_s, QVariant::fromValue(a.money("Quanti"))}, {u"SaldoAtual"_s, QVariant::fromValue(a.money("SaldoAtual"))},
               {u"ObsDoc"_s, a.value("ObsDoc")}, {u"NomResp"_s, a.value("NomResp")},
               {u"Dtamov"_s, a.isNull("Dtamov") ? now : a.dateTime("Dtamov")}, {u"Hormov"_s, now.time().toString(u"HH:mm:ss"_s)}});
    db::exec(db, u"UPDATE Estoq SET Atual = COALESCE(Atual, 0) + ? WHERE Codloj = ? AND Codprd = ?"_s,
             {QVariant::fromValue(a.money("SaldoAtual") - a.money("SaldoAnterior")), emp.mid(2, 2), a.value("Codprd")});
    tx.commit();
    return int(id);
}

// A production order moved into stock ("C") or back ("E") in one
// transaction: each item's component leaves (returns to) the process store
// and the finished product enters (leaves) the finished-goods store, one
// "PRODUCAO" ("ESTORNO PRODUCAO") movement row each, and the order's Status
// becomes 1 (0). A product without a stock row in the store concerned
// starts the movement row from 0 and no stock row is created. An order
// already in the asked state is refused, so no order moves twice.
void moveProductionOrder(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"Sp_Movimenta_Producao"_s, params);
    const bool confirm = a.str("tpOperacao") != u"E"_s;
    const QString origin = a.str("idOrigem"), destination = a.str("idDestino"), resp = a.str("NomeResp");
    db::Transaction tx(db);
    lockCounter(db, u"tbPCP01"_s, QString::number(a.integer("idxpcp01")));
    lockMovements(db);
    const auto order = db::fetchOne(db, u"SELECT numpcp, dtapcp, idProduto, qtdproduzido, status FROM tbPCP01 WHERE idxpcp01 = ?"_s,
                                    {a.integer("idxpcp01")});
    if (!order)
        throw ProcedureError(u"ORDEM DE PRODUÇÃO NÃO LOCALIZADA."_s);
    if (order->value(4).toInt() == (confirm ? 1 : 0))
        throw ProcedureError(confirm ? u"Nota já confirmada No Estoque!"_s : u"Nota não confirmada no Estoque!"_s);
    const QString number = order->value(0).toString();
    const QDateTime date = db::toDateTime(order->value(1));
    const QDateTime now = serverNow(db);
    MovementWriter writer(db);
    auto move = [&](const QString& store, const QString& codProduto, Money quantity, bool entry, const QString& type,
                    const QString& obs, const QString& destinationStore) {
        const auto product = db::fetchOne(db, u"SELECT Codprd FROM Prodto WHERE Cod_Produto = ?"_s, {codProduto});
        const QString codprd = product ? product->value(0).toString() : QString();
        const auto row = db::fetchOne(db, u"SELECT Atual FROM Estoq WHERE Codloj = ? AND Codprd = ?"_s
                                              + db::Dialect::of(db).forUpdate(), {store, codprd});
        MovementRow m;
        m.codemp = company(origin);
        m.numdoc = number;
        m.dtadoc = date;
        m.tipdoc = type;
        m.obs = obs;
        m.resp = resp;
        m.codprd = codprd;
        m.codProduto = codProduto;
        m.before = row ? Money::fromDb(row->value(0)) : Money();
        m.quantity = quantity;
        m.after = entry ? m.before + quantity : m.before - quantity;
        m.origem = origin;
        m.destino = destinationStore;
        if (row)
            db::exec(db, u"UPDATE Estoq SET Atual = ? WHERE Codloj = ? AND Codprd = ?"_s, {QVariant::fromValue(m.after), store, codprd});
        writer.write(counters::takeMovementIds(db), m, now);
    };
    for (const QSqlRecord& item : db::fetchAll(db, u"SELECT codite, QtdProduzido FROM tbPCP02 WHERE numpcp = ? ORDER BY numite"_s, {number}))
        move(origin, item.value(0).toString(), Money::fromDb(item.value(1)), !confirm,
             confirm ? u"PRODUCAO"_s : u"ESTORNO PRODUCAO"_s,
             confirm ? u"ITEM UTILIZADO NA PRODUCAO"_s : u"ESTORNO ITEM UTILIZADO NA PRODUCAO"_s, origin);
    move(destination, order->value(2).toString(), Money::fromDb(order->value(3)), confirm,
         confirm ? u"PRODUCAO"_s : u"ESTORNO PRODUCAO"_s,
         confirm ? u"PRODUTO FINALIZADO EM PRODUCAO"_s : u"ESTORNO PRODUTO FINALIZADO EM PRODUCAO"_s, destination);
    db::exec(db, u"UPDATE tbPCP01 SET status = ? WHERE idxpcp01 = ?"_s, {confirm ? 1 : 0, a.integer("idxpcp01")});
    tx.commit();
}

// The stock of an inventory's products rebuilt from its date: each product
// stands at the counted quantity of the inventory day and every later
// movement of the store (purchases, transfers out and in, sales and
// exchanges, later inventories) is applied again in time order, the
// products' movement rows of the period written anew. Products outside the
// inventory keep their stock and their history.
void rebuildFromInventory(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"Sp_Reprocessa_Inventario"_s, params);
    const QString emp = a.str("Codemp");
    const QString store = emp.mid(2, 2);
    const QString number = a.str("C_Inv");
    const QDateTime from = a.dateTime("DtaInv").date().startOfDay();
    const QString resp = a.str("nmResponsavel");

    db::Transaction tx(db);
    lockMovements(db);
    const QDateTime now = serverNow(db);
    const QVariantList period{from, now};
    const QList<QSqlRecord> lines = db::fetchAll(
        db, u"SELECT Codprd, Cod_Produto, CODLIN, Qtd_Sis FROM tbInventario02 WHERE CODEMP = ? AND C_INV = ? AND DTAINV >= ? AND DTAINV < ?"_s,
        {emp, number, from, from.date().addDays(1).startOfDay()});
    if (lines.isEmpty()) {
        tx.commit();
        return;
    }
    struct Move {
        QDateTime at;
        int order;      // ties keep the kinds' order
        QString kind, codprd, doc, resp;
        QDateTime docDate;
        Money quantity;
        QString origin, destination;
    };
    QSet<QString> products;
    QHash<QString, QSqlRecord> lineOf;
    for (const QSqlRecord& l : lines) {
        products.insert(l.value(0).toString());
        lineOf.insert(l.value(0).toString(), l);
    }
    QList<Move> moves;
    auto timed = [](const QVariant& day, const QVariant& time) {
        const QDate d = db::toDate(day);
        QTime t = QTime::fromString(time.toString().trimmed(), u"hh:mm:ss"_s);
        if (!t.isValid())
            t = QTime::fromString(time.toString().trimmed(), u"hh:mm"_s);
        if (!t.isValid()) {
            // a document kept with its time in the date column
            const QDateTime full = db::toDateTime(day);
            t = full.isValid() ? full.time() : QTime(0, 0);
        }
        return QDateTime(d, t);
    };
    // inventories confirmed from the inventory day on
    for (const QSqlRecord& r : db::fetchAll(db,
                                            u"SELECT Codprd, C_Inv, DTAINV, Qtd, NomeResp FROM tbInventario02 WHERE CODEMP = ? "
                                            "AND DTAINV >= ? AND Status = 1"_s,
                                            {emp, from}))
        if (products.contains(r.value(0).toString()))
            moves.append({db::toDate(r.value(2)).startOfDay(), 0, u"A"_s, r.value(0).toString(), r.value(1).toString(),
                          r.value(4).toString(), db::toDateTime(r.value(2)), Money::fromDb(r.value(3)), emp, QString()});
    const QString items = u"SELECT i.Codprd, n.Numnfi, i.DTASAI, i.Quanti, n.DataMov, n.Horven, n.RespCancel, i.entsai, "
                          "n.TROCA, n.Codloj, n.Codcli, n.dtConfirmacaoDestino, f.Nomabv FROM Notven n JOIN Iteven i ON "
                          "i.Numnfi = n.Numnfi AND i.Status = n.Status AND i.DTASAI = n.Dtanfi AND i.Codloj = n.Codloj "
                          "LEFT JOIN tbfuncionarios f ON f.Codfun = n.Codven WHERE n.Cupom = 1 AND COALESCE(n.Cancelado, 0) = 0 AND "_s;
    auto collect = [&](const QString& where, const QVariantList& p, const std::function<void(const QSqlRecord&)>& add) {
        for (const QSqlRecord& r : db::fetchAll(db, items + where, p))
            if (products.contains(r.value(0).toString()))
                add(r);
    };
    auto add = [&](const QSqlRecord& r, int order, const QString& kind, const QDateTime& at, const QString& who) {
        moves.append({at, order, kind, r.value(0).toString(), r.value(1).toString(), who, db::toDateTime(r.value(2)),
                      Money::fromDb(r.value(3)), company(r.value(9).toString()), company(r.value(10).toString())});
    };
    collect(u"n.Status = 3 AND COALESCE(NULLIF(n.idEstoque, ''), '00' || n.Codloj) = ? AND n.DataMov >= ? AND n.DataMov <= ?"_s,
            QVariantList{emp} + period,
            [&](const QSqlRecord& r) { add(r, 1, u"C"_s, timed(r.value(4), r.value(5)), r.value(6).toString()); });
    collect(u"n.Status = 2 AND n.Codloj = ? AND n.DataMov >= ? AND n.DataMov <= ?"_s, QVariantList{store} + period,
            [&](const QSqlRecord& r) { add(r, 2, u"TS"_s, timed(r.value(4), r.value(5)), r.value(6).toString()); });
    collect(u"n.Status = 2 AND n.StatusEntrega = 3 AND n.Codcli = ? AND n.dtConfirmacaoDestino >= ? AND "
            "n.dtConfirmacaoDestino <= ?"_s,
            QVariantList{store} + period,
            [&](const QSqlRecord& r) { add(r, 3, u"TE"_s, timed(r.value(11), r.value(5)), r.value(6).toString()); });
    collect(u"n.Status = 1 AND n.Codloj = ? AND n.DataMov >= ? AND n.DataMov <= ?"_s, QVariantList{store} + period,
            [&](const QSqlRecord& r) {
                const bool troca = r.value(8).toInt() == 1;
                const QString dir = r.value(7).toString().trimmed().toUpper();
                add(r, 4, !troca ? u"V"_s : dir == u"E"_s ? u"E"_s : u"S"_s, timed(r.value(4), r.value(5)),
                    r.value(12).toString());
            });
    std::stable_sort(moves.begin(), moves.end(),
                     [](const Move& x, const Move& y) { return x.at != y.at ? x.at < y.at : x.order < y.order; });

    // the period's history of these products goes, their stock starts again
    // at the system quantity of the count
    for (const QString& codprd : products)
        db::exec(db, u"DELETE FROM tbMovEstoq WHERE Codemp = ? AND Dtamov >= ? AND Codprd = ?"_s, {emp, from, codprd});
    QHash<QString, Money> stock;
    for (const QSqlRecord& l : lines) {
        const QString codprd = l.value(0).toString();
        stock.insert(codprd, Money::fromDb(l.value(3)));
    }
    MovementWriter movements(db);
    qint64 nextId = moves.isEmpty() ? 0 : counters::takeMovementIds(db, moves.size());
    for (const Move& m : moves) {
        const Money before = stock.value(m.codprd);
        Money after = before;
        QString tipdoc;
        QVariant origem, destino;
        QString codemp = emp;
        if (m.kind == u"A"_s) {
            after = m.quantity;
            tipdoc = u"INV."_s;
        } else if (m.kind == u"C"_s) {
            after = before + m.quantity;
            tipdoc = u"COMPRA"_s;
        } else if (m.kind == u"V"_s) {
            after = before - m.quantity;
            tipdoc = u"VENDA"_s;
        } else if (m.kind == u"S"_s) {
            after = before - m.quantity;
            tipdoc = u"TROCA(S)"_s;
        } else if (m.kind == u"E"_s) {
            after = before + m.quantity;
            tipdoc = u"TROCA(E)"_s;
        } else {
            const bool out = m.kind == u"TS"_s;
            after = out ? before - m.quantity : before + m.quantity;
            tipdoc = out ? u"TRANSF(S)"_s : u"TRANSF(E)"_s;
            origem = m.origin;
            destino = m.destination;
        }
        stock.insert(m.codprd, after);
        movements.write(nextId++,
                        {codemp, m.doc, tipdoc, QString(), m.resp, m.codprd, lineOf.value(m.codprd).value(1).toString(),
                         m.docDate, before, m.quantity, after, origem, destino},
                        m.at);
    }
    for (auto it = stock.cbegin(); it != stock.cend(); ++it) {
        const QSqlRecord& l = lineOf.value(it.key());
        const Change c{store, it.key(), l.value(1).toString(), l.value(2).toString(), Money(), Money(), false};
        const Balance b = applyChange(db, c, now);   // the row exists afterwards
        db::exec(db, u"UPDATE Estoq SET Atual = ? WHERE Codloj = ? AND Codprd = ?"_s,
                 {QVariant::fromValue(it.value()), store, it.key()});
        Q_UNUSED(b);
    }
    tx.commit();
}

} // namespace

const QList<RoutineEntry>& detail::stockAdjustmentRoutines()
{
    static const QStringList log = {"nmResponsavel varchar(50)"};
    static const QList<RoutineEntry> list = {
        {u"Sp_Ajusta_Estoque_Produto"_s,
         QStringList{"nmMovimento varchar(50)", "PrecoVenda money", "PrecoCusto money", "Item money", "idDoc varchar(20)",
                     "dtDoc datetime", "Quantidade money", "QtdSistema money", "Direcao varchar(1)", "Codtam varchar(50)",
                     "Codlin varchar(50)", "CodProduto varchar(20)", "Codprd varchar(20)", "idLoja varchar(2)"} + log,
         [](QSqlDatabase db, const QVariantMap& p) {
             Result r;
             r.returnValue = adjustProductStock(db, p);
             return r;
         }},
        {u"Sp_Registra_Movimento_Item"_s,
         QStringList{"idDoc varchar(20)", "dtDoc datetime", "SaldoAtual money", "Quantidade money", "SaldoAnterior money",
                     "nmMovimento varchar(50)", "Codprd varchar(20)", "Item money", "idLoja varchar(2)"} + log,
         [](QSqlDatabase db, const QVariantMap& p) {
             const Args a(u"Sp_Registra_Movimento_Item"_s, p);
             db::Transaction tx(db);
             lockMovements(db);
             Result r;
             r.returnValue = logItemMovement(db, itemMovementOf(a)) ? 1 : 0;
             tx.commit();
             return r;
         }},
        {u"Sp_Reprocessa_Inventario"_s,
         QStringList{"Codemp varchar(4)", "C_Inv varchar(10)", "DtaInv datetime"} + log,
         [](QSqlDatabase db, const QVariantMap& p) {
             rebuildFromInventory(db, p);
             return Result();
         }},
        {u"Sp_Movimenta_Producao"_s,
         {"idxpcp01 int", "idOrigem varchar(2)", "idDestino varchar(2)", "NomeResp varchar(50)", "tpOperacao varchar(1)"},
         [](QSqlDatabase db, const QVariantMap& p) {
             moveProductionOrder(db, p);
             return Result();
         }},
        {u"Sp_Insere_Movimento_Estoque"_s,
         {"Codemp varchar(4)", "Numdoc varchar(20)", "Dtadoc datetime", "Tipdoc varchar(50)", "Codprd varchar(20)",
          "SaldoAnterior money", "Quanti money", "SaldoAtual money", "ObsDoc varchar(100)", "NomResp varchar(50)",
          "Dtamov datetime"},
         [](QSqlDatabase db, const QVariantMap& p) {
             Result r;
             r.returnValue = insertStockMovement(db, p);
             return r;
         }},
    };
    return list;
}

} // namespace schema::procedures
