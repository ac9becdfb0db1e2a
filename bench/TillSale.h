#pragma once
// A sale finalised at the till through sp_Finalizacao_Documento, with the
// few products and the stock it sells and the till's work rows of each sale,
// for the benchmarks of the routines; and the same work done by plain
// prepared statements, which the till cart's benchmark registers beside
// the till's own.

#include "bench/NativeSql.h"
#include "core/Db.h"
#include "core/Money.h"
#include "schema/procedures/Procedures.h"
#include "schema/procedures/Support.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace tillsale {

constexpr int kLines = 30;
inline const QDate kDay(2025, 3, 10);

inline QString product(int i) { return QStringLiteral("B") + QString::number(i).rightJustified(3, QLatin1Char('0')); }

// The company and the products of the sales, with stock to sell.
inline void seed(QSqlDatabase db)
{
    using schema::procedures::detail::insertRow;
    insertRow(db, QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("0001")}});
    // cash is the fixed operation 001 of every database
    db::Transaction tx(db);
    for (int i = 0; i < kLines; ++i) {
        const QString p = product(i);
        insertRow(db, QStringLiteral("Prodto"),
                  {{QStringLiteral("Codprd"), p}, {QStringLiteral("Codlin"), p}, {QStringLiteral("CodMod"), p}, {QStringLiteral("Cod_Produto"), p}});
        insertRow(db, QStringLiteral("Estoq"),
                  {{QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Codprd"), p}, {QStringLiteral("Cod_Produto"), p},
                   {QStringLiteral("Codlin"), p}, {QStringLiteral("Atual"), QVariant::fromValue(Money::fromUnits(1000000))}});
    }
    tx.commit();
}

// The till's work rows of one sale.
inline void workRows(QSqlDatabase db, const QString& session)
{
    db::Transaction tx(db);
    db::Prepared orc(db, QStringLiteral("INSERT INTO Orc2 (terminal, sessao, item, troca, codprd, codlin, codigopadrao, desprd, und, "
                                        "qtdped, Multiplo, PrecoPed, Preco1, vlrtot, PrecoCusto, deletado) "
                                        "VALUES ('01', ?, ?, 'S', ?, ?, ?, ?, 'UN', ?, ?, ?, ?, ?, ?, 0)"));
    for (int i = 0; i < kLines; ++i) {
        const QString p = product(i);
        orc.exec({session, i + 1, p, p, p, QStringLiteral("PRODUTO ") + p, Money::fromUnits(2).toDb(), Money::fromUnits(1).toDb(),
                  Money::fromUnits(10).toDb(), Money::fromUnits(10).toDb(), Money::fromUnits(20).toDb(), Money::fromUnits(8).toDb()});
    }
    db::exec(db, QStringLiteral("INSERT INTO tbPagamento (idTerminal, idSessao, Codope, Vlrpag, Qtdprc) VALUES ('01', ?, '001', ?, 1)"),
             {session, Money::fromUnits(20 * kLines).toDb()});
    tx.commit();
}

// The sale of the work rows, finalised; throws when the routine failed.
inline void finalise(QSqlDatabase db, const QString& session)
{
    const schema::procedures::Finalizacao f = schema::procedures::sp_Finalizacao_Documento(
        db, {{QStringLiteral("idLoja"), QStringLiteral("01")}, {QStringLiteral("dtDoc"), kDay}, {QStringLiteral("tpDoc"), 1},
             {QStringLiteral("idCliente"), QStringLiteral("0100000001")}, {QStringLiteral("idSessao"), session},
             {QStringLiteral("idTerminal"), QStringLiteral("01")}, {QStringLiteral("nmAplicativo"), QStringLiteral("CAIXA")},
             {QStringLiteral("nmResponsavel"), QStringLiteral("CAIXA 1")}, {QStringLiteral("nmDoc"), QStringLiteral("Venda")},
             {QStringLiteral("tpOperacao"), QStringLiteral("C")}, {QStringLiteral("Checkout"), true}, {QStringLiteral("Ano"), QStringLiteral("2025")}});
    if (f.numnfi.isEmpty())
        throw std::runtime_error(f.error.toStdString());
}

// ---------------------------------------------------------------- the same work by plain statements

// The routine's header and item columns: the columns it writes from the
// sale's values, then the document's own; its item columns.
inline const QStringList kHeaderColumns =
    schema::procedures::detail::documentHeaderColumns()
    + QStringList{QStringLiteral("Numnfi"), QStringLiteral("Dtanfi"), QStringLiteral("Codloj"), QStringLiteral("Codcli"),
                  QStringLiteral("Status"), QStringLiteral("Terminal"), QStringLiteral("DataMov"), QStringLiteral("Cancelado"),
                  QStringLiteral("VlrRevenda"), QStringLiteral("VlrBaseFidelidade"), QStringLiteral("VlrCreditoFidelidade"),
                  QStringLiteral("AliqFidelidade"), QStringLiteral("idRevendedor")};
// the header columns the sale's values fill (the rest are the document's)
inline const int kHeaderValues = int(schema::procedures::detail::documentHeaderColumns().size());
inline const QStringList& kItemColumns = schema::procedures::detail::documentItemColumns();

inline QString insertSql(const QString& table, const QStringList& columns)
{
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
        + QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
}

// the texts of the writes of the plain way
inline const QString kHeaderSql = insertSql(QStringLiteral("Notven"), kHeaderColumns);
inline const QString kItemSql = insertSql(QStringLiteral("Iteven"), kItemColumns);
inline const QString kLogSql = QStringLiteral("INSERT INTO tbLogSystem (Sistema, Usuario, Operacao, Data, Terminal, Computador, IP) VALUES ('CAIXA', "
    "?, ?, ?, '01', NULL, NULL)");
inline const QString kPaymentSql = QStringLiteral("INSERT INTO Notven3 (Numnfi, Dtanfi, Codloj, Codope, Vlrpag, Troco, QtdPrc, NumDia, CodBan, Agencia, "
        "Conta, Numdoc, Codcli, DTAVCT, Item) VALUES (?, ?, '01', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
inline const QString kCustomerSql = QStringLiteral("UPDATE Notven SET Codcli = ? WHERE Numnfi = ? AND Codloj = '01' AND Status = 1 AND Dtanfi = ? AND "
         "(Codcli IS NULL OR Codcli = '')");
inline const QString kConfirmedSql = QStringLiteral("UPDATE Notven SET DataMov = ?, Cupom = 1, StatusEntrega = ?, RespCancel = ? WHERE Numnfi = ? AND "
          "Status = 1 AND Dtanfi = ? AND Codloj = '01'");

// The statements of the plain way, prepared once for the connection, for
// the sales of store 01 at terminal 01 by the application CAIXA.
struct PlainStatements {
    explicit PlainStatements(QSqlDatabase db)
        : lines(db, QStringLiteral("SELECT o.item, o.codprd, o.codlin, o.codtam, o.desprd, o.troca, o.und, o.undped, o.PrecoPed, "
                                   "o.PrecoCusto, o.qtdped, o.Multiplo, o.vlrtot, o.nDesc, o.nAcres, o.referencia, o.tpBase, o.Servico, "
                                   "o.codigopadrao, o.icms, o.Comissao, o.tipoVenda, o.Preco1, o.idExecutor, o.CRM, o.idRevendedor, "
                                   "o.VlrRevenda, o.VlrBaseFidelidade, o.AliqFidelidade, o.VlrCreditoFidelidade, o.IdCampanha, "
                                   "p.CodMod AS prodto_codmod FROM Orc2 o LEFT JOIN Prodto p ON p.Codprd = o.codprd "
                                   "WHERE o.sessao = ? AND o.terminal = '01' AND o.deletado = 0 ORDER BY o.item")),
          header(db, kHeaderSql), item(db, kItemSql),
          log(db, kLogSql),
          payments(db, QStringLiteral("SELECT Codope, Vlrpag, Troco, Qtdprc, Numdia, Codbanco, Agencia, Conta, Numdoc, Dtavct FROM tbPagamento "
                                      "WHERE idSessao = ? AND idTerminal = '01' ORDER BY Codope DESC")),
          payment(db, kPaymentSql),
          customer(db, kCustomerSql),
          titles(db, QStringLiteral("SELECT t.*, COALESCE(k.FatAutRec, 0) AS fat FROM tbTitulo t LEFT JOIN Operac o ON o.Codope = t.Codope "
                                    "LEFT JOIN Tipcrd k ON k.CODTIP = o.Codtip WHERE t.idSessao = ? AND t.idTerminal = '01'")),
          balance(db, QStringLiteral("SELECT Atual FROM Estoq WHERE Codloj = '01' AND Codprd = ?") + db::Dialect::of(db).forUpdate()),
          stock(db, QStringLiteral("UPDATE Estoq SET Atual = ?, Dt_sai = ? WHERE Codloj = '01' AND Codprd = ?")),
          lastMovement(db, QStringLiteral("SELECT COALESCE(MAX(ID_Mov), 0) FROM tbMovEstoq")),
          movement(db, QStringLiteral("INSERT INTO tbMovEstoq (ID_Mov, Codemp, Numdoc, Dtadoc, Tipdoc, Codprd, SaldoAnterior, Quanti, "
                                      "SaldoAtual, ObsDoc, NomResp, Dtamov, Hormov, Cod_Produto, idOrigem, idDestino) VALUES (?, '0001', ?, "
                                      "?, 'Venda', ?, ?, ?, ?, 'CONFIRMACAO', ?, ?, ?, ?, NULL, NULL)")),
          confirmed(db, kConfirmedSql)
    {
    }
    db::Prepared lines, header, item, log, payments, payment, customer, titles, balance, stock, lastMovement, movement, confirmed;
};

// On PostgreSQL the writes of the plain way go in libpq's pipeline mode on
// the same connection (in its transaction), in one round trip: the same
// statements, but for the stock, lowered by the statement itself, and the
// movement, which reads the balance it left.
struct PipelinedWrites {
    explicit PipelinedWrites(QSqlDatabase db) : c(db)
    {
        header = c.prepare(kHeaderSql.toStdString());
        item = c.prepare(kItemSql.toStdString());
        log = c.prepare(kLogSql.toStdString());
        payment = c.prepare(kPaymentSql.toStdString());
        customer = c.prepare(kCustomerSql.toStdString());
        confirmed = c.prepare(kConfirmedSql.toStdString());
        stock = c.prepare("UPDATE Estoq SET Atual = Atual - ?, Dt_sai = ? WHERE Codloj = '01' AND Codprd = ?");
        movement = c.prepare("INSERT INTO tbMovEstoq (ID_Mov, Codemp, Numdoc, Dtadoc, Tipdoc, Codprd, SaldoAnterior, Quanti, SaldoAtual, "
                             "ObsDoc, NomResp, Dtamov, Hormov, Cod_Produto, idOrigem, idDestino) SELECT ?, '0001', ?, ?, 'Venda', Codprd, "
                             "Atual + ?, ?, Atual, 'CONFIRMACAO', ?, ?, ?, ?, NULL, NULL FROM Estoq WHERE Codloj = '01' AND Codprd = ?");
    }
    // a value of the database layer's as libpq takes it
    static nativesql::Value of(const QVariant& v)
    {
        // a null text is bound as a null, as the database layer binds it
        if (!v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isNull()))
            return nativesql::null();
        if (v.typeId() == qMetaTypeId<Money>())
            return nativesql::integer(v.value<Money>().raw());
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return nativesql::integer(v.toLongLong());
        case QMetaType::QDateTime:
            return nativesql::text(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString());
        case QMetaType::QDate:
            return nativesql::text(v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString());
        default:
            return nativesql::text(v.toString().toStdString());
        }
    }
    void queue(int statement, const QVariantList& values)
    {
        std::vector<nativesql::Value> v;
        v.reserve(size_t(values.size()));
        for (const QVariant& x : values)
            v.push_back(of(x));
        c.queue(statement, v);
    }
    nativesql::Postgres c;
    int header = 0, item = 0, log = 0, payment = 0, customer = 0, confirmed = 0, stock = 0, movement = 0;
};

inline QVariant scalarOf(db::Prepared& p, const QVariantList& values)
{
    QSqlQuery& q = p.exec(values);
    const QVariant v = q.next() ? q.value(0) : QVariant();
    q.finish();
    return v;
}

// A sale whose number is taken, as the plain way writes it.
struct PlainSale {
    QString number, session, customer;
    QString user;           // the responsible named in the logs and movements
    QDateTime date;         // the document's day
    QVariantList header;    // the first kHeaderValues header columns (none: all null)
};

// The routine's work for the sale, inside the caller's transaction and
// under its numbering lock: read the session's work lines with their
// products' models, its payment rows and its titles (none), the movements'
// counter (locked) and their highest number; write the header (one reseller and loyalty rate for
// every line), the items and the payments from the session's payment rows,
// put the customer on the header, read the session's titles (none); for
// every item read the stock row, lower it and write its movement (numbered
// under the movement lock); mark the header confirmed; and write the six
// log rows.
// With pipelined writes (PostgreSQL), the reads go first, each its own
// round trip, and the writes after them, all in one.
inline void plainFinalise(QSqlDatabase db, PlainStatements& st, const PlainSale& s, PipelinedWrites* pipelined = nullptr)
{
    const QDateTime now = QDateTime::currentDateTime();
    // the write through the database layer, or queued in the pipeline
    const auto write = [&](db::Prepared& p, int statement, const QVariantList& values) {
        if (pipelined)
            pipelined->queue(statement, values);
        else
            p.exec(values);
    };
    const auto log = [&](const QString& what) { write(st.log, pipelined ? pipelined->log : 0, {s.user, what, now}); };
    const QString parts = QStringLiteral(" - Loja:01; Documento:") + s.number;
    const QList<QSqlRecord> lines = st.lines.records({s.session});
    if (lines.isEmpty())
        throw std::runtime_error("the session has no lines");
    const QList<QSqlRecord> payments = st.payments.records({s.session});
    if (!st.titles.records({s.session}).isEmpty())
        throw std::runtime_error("the sale has titles");
    // the stock of every item, its movements numbered under their counter's
    // lock, above every id written and every id it handed out
    const qint64 reserved = schema::procedures::detail::lockCounter(db, QStringLiteral("tbMovEstoq"), QString());
    qint64 id = std::max(reserved, scalarOf(st.lastMovement, {}).toLongLong());
    const int none = 0;
    const auto queued = [&](int PipelinedWrites::*m) { return pipelined ? pipelined->*m : none; };
    Money revenda, base, credito;
    for (const QSqlRecord& l : lines) {
        revenda += Money::fromDb(l.value(QStringLiteral("VlrRevenda")));
        base += Money::fromDb(l.value(QStringLiteral("VlrBaseFidelidade")));
        credito += Money::fromDb(l.value(QStringLiteral("VlrCreditoFidelidade")));
    }
    QVariantList h = s.header;
    h.resize(kHeaderValues);
    h << s.number << s.date << QStringLiteral("01") << s.customer << 1 << QStringLiteral("01") << now << 0 << revenda.toDb()
      << base.toDb() << credito.toDb() << Money::fromDb(lines.first().value(QStringLiteral("AliqFidelidade"))).toDb()
      << lines.first().value(QStringLiteral("idRevendedor"));
    write(st.header, queued(&PipelinedWrites::header), h);
    log(QStringLiteral("Inserindo Documento") + parts);
    const auto v = [](const QSqlRecord& l, const char* name) { return l.value(QString::fromLatin1(name)); };
    for (const QSqlRecord& l : lines) {
        const Money preco = Money::fromDb(v(l, "PrecoPed"));
        const Money custo = Money::fromDb(v(l, "PrecoCusto"));
        const Money qtdped = Money::fromDb(v(l, "qtdped"));
        const Money multiplo = v(l, "Multiplo").isNull() ? Money::fromUnits(1) : Money::fromDb(v(l, "Multiplo"));
        const Money margem = custo.isZero() ? Money() : (preco - custo).div(custo).mul(Money::fromUnits(100));
        write(st.item, queued(&PipelinedWrites::item), {s.number, s.date, v(l, "item"), v(l, "codprd"), v(l, "codlin"), v(l, "codtam"), v(l, "prodto_codmod"),
                      v(l, "desprd"), preco.toDb(), QStringLiteral("01"), s.customer, multiplo.mul(qtdped).toDb(), qtdped.toDb(),
                      QVariant(), v(l, "troca"), v(l, "und"), v(l, "undped"), v(l, "vlrtot"), v(l, "nDesc"), v(l, "nAcres"),
                      v(l, "referencia"), v(l, "tpBase"), v(l, "Servico"), v(l, "codigopadrao"), QString(), v(l, "icms"), QString(),
                      Money().toDb(), 1, custo.toDb(), margem.toDb(), preco.toDb(), multiplo.toDb(), v(l, "tipoVenda"), v(l, "Preco1"),
                      Money().toDb(), 0, 0, v(l, "idExecutor"), v(l, "CRM"), QVariant(), QVariant(), QVariant(), v(l, "VlrRevenda"),
                      v(l, "VlrBaseFidelidade"), v(l, "AliqFidelidade"), v(l, "VlrCreditoFidelidade"), v(l, "IdCampanha"), 0, 0});
    }
    log(QStringLiteral("Inserindo Itens do Documento") + parts);
    int item = 0;
    for (const QSqlRecord& p : payments)
        write(st.payment, queued(&PipelinedWrites::payment),
              {s.number, s.date, p.value(0), p.value(1), p.value(2), p.value(3), p.value(4), p.value(5), p.value(6), p.value(7), p.value(8),
               s.customer, p.value(9), ++item});
    log(QStringLiteral("Inserindo Pagamento de documento") + parts);
    write(st.customer, queued(&PipelinedWrites::customer), {s.customer, s.number, s.date});
    const QString hour = now.time().toString(QStringLiteral("HH:mm:ss"));
    for (const QSqlRecord& l : lines) {
        const QVariant p = v(l, "codprd");
        const Money q = Money::fromDb(v(l, "qtdped"));
        if (pipelined) {
            pipelined->queue(pipelined->stock, {q.toDb(), now, p});
            pipelined->queue(pipelined->movement, {++id, s.number, s.date, q.toDb(), q.toDb(), s.user, now, hour, v(l, "codigopadrao"), p});
            continue;
        }
        const Money before = Money::fromDb(scalarOf(st.balance, {p}));
        st.stock.exec({(before - q).toDb(), now, p});
        st.movement.exec({++id, s.number, s.date, p, before.toDb(), q.toDb(), (before - q).toDb(), s.user, now, hour, v(l, "codigopadrao")});
    }
    log(QStringLiteral("CONFIRMACAO - Movimentação de Estoque") + parts);
    log(QStringLiteral("CONFIRMACAO - Venda") + parts);
    write(st.confirmed, queued(&PipelinedWrites::confirmed), {now, s.header.value(37), s.user, s.number, s.date});
    log(QStringLiteral("CONFIRMACAO - Documento") + parts);
    if (pipelined)
        pipelined->c.send();
}

} // namespace tillsale
