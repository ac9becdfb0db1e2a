// Finalises a 30-line sale at the till through sp_Finalizacao_Documento
// beside the same work done by plain prepared statements, and prints the
// ratio (goal: 1.5 at most). Both sides, in one transaction: take the
// sale's number under the store's numbering lock (the till's highest number
// of the year, plus one); read the session's work lines with their
// products' models; write the header (Notven, the routine's columns), the
// 30 items (Iteven, the routine's columns) and the payment (Notven3) from
// the session's payment rows, put the customer on the header, read the
// session's titles (none); for every item read the stock row, lower it and
// write its movement (numbered under the movement lock); mark the header
// confirmed; and write the routines' six log rows. SQLite always; the
// PostgreSQL server of TEST_PG_DSN as well when it is set.

#include "bench/BenchEngines.h"
#include "bench/TillSale.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Money.h"
#include "schema/CreateDatabase.h"
#include "schema/procedures/Procedures.h"
#include "schema/procedures/Support.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;
namespace sp = schema::procedures;

namespace {

using tillsale::kDay;
using tillsale::kLines;

struct Timing {
    double routine = 0, plain = 0;
    int routineRuns = 0, plainRuns = 0;
};
std::map<QString, Timing> g_times;

QString insertSql(const QString& table, const QStringList& columns)
{
    return u"INSERT INTO "_s + table + u" ("_s + columns.join(u", "_s) + u") VALUES ("_s
        + QStringList(columns.size(), u"?"_s).join(u", "_s) + u')';
}

// The routine's header and item columns.
const QStringList kHeaderColumns = {
    u"Tipo"_s, u"HorVen"_s, u"Qtdite"_s, u"Vlrnfi"_s, u"Vlrtab"_s, u"Codven"_s, u"Codcai"_s, u"Percen"_s, u"Numpar"_s,
    u"Descon"_s, u"Acrescimo"_s, u"Codcaixa"_s, u"TIPO_NOTA"_s, u"Aprazo"_s, u"CODOPE"_s, u"ValIcmFonte"_s, u"NumeroNF"_s,
    u"EMITIDO"_s, u"Selo"_s, u"BcIcms"_s, u"VICMS"_s, u"BCICMSSUB"_s, u"VICMSSUB"_s, u"ICMS"_s, u"TipNatureza"_s,
    u"TROCA"_s, u"CUPOM"_s, u"Transferencia"_s, u"ValBaseReduz"_s, u"Dtaent"_s, u"DataEntrega"_s, u"HoraEntrega"_s,
    u"IDEntregador"_s, u"TxEntrega"_s, u"EndEntrega"_s, u"BaiEntrega"_s, u"RefEntrega"_s, u"StatusEntrega"_s,
    u"InfAdicional1"_s, u"InfAdicional2"_s, u"InfAdicional3"_s, u"InfAdicional4"_s, u"InfAdicional5"_s, u"ObsRecupe"_s,
    u"TipoVenda"_s, u"Placa"_s, u"UF_Placa"_s, u"KmVeiculo"_s, u"RespCancel"_s, u"ITEPAG"_s, u"idpedidodevolvido"_s,
    u"dtpedidodevolvido"_s, u"ljpedidodevolvido"_s, u"Numnfi"_s, u"Dtanfi"_s, u"Codloj"_s, u"Codcli"_s, u"Status"_s,
    u"Terminal"_s, u"DataMov"_s, u"Cancelado"_s, u"VlrRevenda"_s, u"VlrBaseFidelidade"_s, u"VlrCreditoFidelidade"_s,
    u"AliqFidelidade"_s, u"idRevendedor"_s};
const QStringList kItemColumns = {
    u"Numnfi"_s, u"DTASAI"_s, u"ITENS"_s, u"Codprd"_s, u"CODLIN"_s, u"CODTAM"_s, u"Codmod"_s, u"DESPRD"_s, u"PRCVEN"_s,
    u"Codloj"_s, u"Codcli"_s, u"Quanti"_s, u"Qtdped"_s, u"ITEPAG"_s, u"entsai"_s, u"UND"_s, u"Undped"_s, u"PrecoTotal"_s,
    u"DescItem"_s, u"vlrAcrescimoItem"_s, u"REFERENCIA"_s, u"tpBase"_s, u"Servico"_s, u"codigopadrao"_s,
    u"SIMBOLOSUBTRIB"_s, u"Icms"_s, u"SITTRIB"_s, u"Comissao"_s, u"Status"_s, u"prccus"_s, u"MARGEM"_s, u"Prcped"_s,
    u"Multiplo"_s, u"tipoVenda"_s, u"PRCTAB"_s, u"PERCEN"_s, u"saldoAtual"_s, u"SaldoAnterior"_s, u"idExecutor"_s,
    u"CRM"_s, u"idpedidodevolvido"_s, u"dtpedidodevolvido"_s, u"ljpedidodevolvido"_s, u"VlrRevenda"_s,
    u"VlrBaseFidelidade"_s, u"AliqFidelidade"_s, u"VlrCreditoFidelidade"_s, u"IdCampanha"_s, u"Cancelado"_s, u"Cupom"_s};

// The statements of the plain way, prepared once for the connection.
struct PlainStatements {
    explicit PlainStatements(QSqlDatabase db)
        : highest(db, u"SELECT MAX(Numnfi) FROM Notven WHERE Status = 1 AND Codloj = '01' AND Terminal = '01' AND Dtanfi >= ? "
                      "AND Dtanfi < ?"_s),
          lines(db, u"SELECT o.*, p.CodMod AS prodto_codmod FROM Orc2 o LEFT JOIN Prodto p ON p.Codprd = o.codprd "
                    "WHERE o.sessao = ? AND o.terminal = '01' AND o.deletado = 0 ORDER BY o.item"_s),
          header(db, insertSql(u"Notven"_s, kHeaderColumns)), item(db, insertSql(u"Iteven"_s, kItemColumns)),
          log(db, u"INSERT INTO tbLogSystem (Sistema, Usuario, Operacao, Data, Terminal, Computador, IP) VALUES ('CAIXA', "
                  "'CAIXA 1', ?, ?, '01', NULL, NULL)"_s),
          payments(db, u"SELECT Codope, Vlrpag, Troco, Qtdprc, Numdia, Codbanco, Agencia, Conta, Numdoc, Dtavct FROM tbPagamento "
                       "WHERE idSessao = ? AND idTerminal = '01' ORDER BY Codope DESC"_s),
          payment(db, u"INSERT INTO Notven3 (Numnfi, Dtanfi, Codloj, Codope, Vlrpag, Troco, QtdPrc, NumDia, CodBan, Agencia, Conta, "
                      "Numdoc, Codcli, DTAVCT, Item) VALUES (?, ?, '01', ?, ?, ?, ?, ?, ?, ?, ?, ?, '0100000001', ?, ?)"_s),
          customer(db, u"UPDATE Notven SET Codcli = ? WHERE Numnfi = ? AND Codloj = '01' AND Status = 1 AND Dtanfi = ? AND "
                       "(Codcli IS NULL OR Codcli = '')"_s),
          titles(db, u"SELECT t.*, COALESCE(k.FatAutRec, 0) AS fat FROM tbTitulo t LEFT JOIN Operac o ON o.Codope = t.Codope "
                     "LEFT JOIN Tipcrd k ON k.CODTIP = o.Codtip WHERE t.idSessao = ? AND t.idTerminal = '01'"_s),
          balance(db, u"SELECT Atual FROM Estoq WHERE Codloj = '01' AND Codprd = ?"_s + db::Dialect::of(db).forUpdate()),
          stock(db, u"UPDATE Estoq SET Atual = ?, Dt_sai = ? WHERE Codloj = '01' AND Codprd = ?"_s),
          lastMovement(db, u"SELECT COALESCE(MAX(ID_Mov), 0) FROM tbMovEstoq"_s),
          movement(db, u"INSERT INTO tbMovEstoq (ID_Mov, Codemp, Numdoc, Dtadoc, Tipdoc, Codprd, SaldoAnterior, Quanti, SaldoAtual, "
                       "ObsDoc, NomResp, Dtamov, Hormov, Cod_Produto, idOrigem, idDestino) VALUES (?, '0001', ?, ?, 'Venda', ?, ?, ?, "
                       "?, 'CONFIRMACAO', 'CAIXA 1', ?, ?, ?, NULL, NULL)"_s),
          confirmed(db, u"UPDATE Notven SET DataMov = ?, Cupom = 1, StatusEntrega = NULL, RespCancel = 'CAIXA 1' WHERE Numnfi = ? AND Status = 1 AND Dtanfi = ? AND Codloj = '01'"_s)
    {
    }
    db::Prepared highest, lines, header, item, log, payments, payment, customer, titles, balance, stock, lastMovement, movement,
        confirmed;
};

QVariant scalarOf(db::Prepared& p, const QVariantList& values)
{
    QSqlQuery& q = p.exec(values);
    const QVariant v = q.next() ? q.value(0) : QVariant();
    q.finish();
    return v;
}

void plainInserts(QSqlDatabase db, PlainStatements& st, const QString& session)
{
    const QDateTime date = kDay.startOfDay();
    const QDateTime now = QDateTime::currentDateTime();
    auto log = [&](const QString& what) { st.log.exec({what, now}); };
    const QString parts = u" - Loja:01; Documento:"_s;
    db::Transaction tx(db);
    // the number under the store's numbering lock, as the routine takes it
    sp::detail::lockCounter(db, u"Notven"_s, u"1|01"_s);
    const QString top = scalarOf(st.highest, {QDate(kDay.year(), 1, 1).startOfDay(), QDate(kDay.year() + 1, 1, 1).startOfDay()}).toString();
    const QString number = u"01"_s + QString::number(top.isEmpty() ? 1 : top.mid(2).toInt() + 1).rightJustified(4, u'0');
    const QList<QSqlRecord> lines = st.lines.records({session});
    // the header: one reseller and loyalty rate for every line
    Money revenda, base, credito;
    for (const QSqlRecord& l : lines) {
        revenda += Money::fromDb(l.value(u"VlrRevenda"_s));
        base += Money::fromDb(l.value(u"VlrBaseFidelidade"_s));
        credito += Money::fromDb(l.value(u"VlrCreditoFidelidade"_s));
    }
    QVariantList h(kHeaderColumns.size() - 13);
    h << number << date << u"01"_s << u"0100000001"_s << 1 << u"01"_s << now << 0 << revenda.toDb() << base.toDb() << credito.toDb()
      << Money::fromDb(lines.first().value(u"AliqFidelidade"_s)).toDb() << lines.first().value(u"idRevendedor"_s);
    st.header.exec(h);
    log(u"Inserindo Documento"_s + parts + number);
    for (const QSqlRecord& l : lines) {
        const Money preco = Money::fromDb(l.value(u"PrecoPed"_s));
        const Money custo = Money::fromDb(l.value(u"PrecoCusto"_s));
        const Money qtdped = Money::fromDb(l.value(u"qtdped"_s));
        const Money multiplo = l.value(u"Multiplo"_s).isNull() ? Money::fromUnits(1) : Money::fromDb(l.value(u"Multiplo"_s));
        const Money margem = custo.isZero() ? Money() : (preco - custo).div(custo).mul(Money::fromUnits(100));
        st.item.exec({number, date, l.value(u"item"_s), l.value(u"codprd"_s), l.value(u"codlin"_s), l.value(u"codtam"_s),
                      l.value(u"prodto_codmod"_s), l.value(u"desprd"_s), preco.toDb(), u"01"_s, u"0100000001"_s,
                      multiplo.mul(qtdped).toDb(), qtdped.toDb(), QVariant(), l.value(u"troca"_s), l.value(u"und"_s),
                      l.value(u"undped"_s), l.value(u"vlrtot"_s), l.value(u"nDesc"_s), l.value(u"nAcres"_s), l.value(u"referencia"_s),
                      l.value(u"tpBase"_s), l.value(u"Servico"_s), l.value(u"codigopadrao"_s), u""_s, l.value(u"icms"_s), u""_s,
                      Money().toDb(), 1, custo.toDb(), margem.toDb(), preco.toDb(), multiplo.toDb(), l.value(u"tipoVenda"_s),
                      l.value(u"Preco1"_s), Money().toDb(), 0, 0, l.value(u"idExecutor"_s), l.value(u"CRM"_s), QVariant(), QVariant(),
                      QVariant(), l.value(u"VlrRevenda"_s), l.value(u"VlrBaseFidelidade"_s), l.value(u"AliqFidelidade"_s),
                      l.value(u"VlrCreditoFidelidade"_s), l.value(u"IdCampanha"_s), 0, 0});
    }
    log(u"Inserindo Itens do Documento"_s + parts + number);
    int item = 0;
    for (const QSqlRecord& p : st.payments.records({session}))
        st.payment.exec({number, date, p.value(0), p.value(1), p.value(2), p.value(3), p.value(4), p.value(5), p.value(6), p.value(7),
                         p.value(8), p.value(9), ++item});
    log(u"Inserindo Pagamento de documento"_s + parts + number);
    st.customer.exec({u"0100000001"_s, number, date});
    if (!st.titles.records({session}).isEmpty())
        throw std::runtime_error("the sale has titles");
    // the stock of every item, its movements numbered under their lock
    sp::detail::lockCounter(db, u"tbMovEstoq"_s, QString());
    qint64 id = scalarOf(st.lastMovement, {}).toLongLong();
    const QString hour = now.time().toString(u"HH:mm:ss"_s);
    for (const QSqlRecord& l : lines) {
        const QVariant p = l.value(u"codprd"_s);
        const Money q = Money::fromDb(l.value(u"qtdped"_s));
        const Money before = Money::fromDb(scalarOf(st.balance, {p}));
        st.stock.exec({(before - q).toDb(), now, p});
        st.movement.exec({++id, number, date, p, before.toDb(), q.toDb(), (before - q).toDb(), now, hour, l.value(u"codigopadrao"_s)});
    }
    log(u"CONFIRMACAO - Movimentação de Estoque"_s + parts + number);
    log(u"CONFIRMACAO - Venda"_s + parts + number);
    st.confirmed.exec({now, number, date});
    log(u"CONFIRMACAO - Documento"_s + parts + number);
    tx.commit();
}

void run(benchmark::State& state, const db::Settings& settings, const QString& engine, bool routine)
{
    const QString conn = u"bench-"_s + engine + (routine ? u"-routine"_s : u"-plain"_s);
    QSqlDatabase db = db::open(settings, conn);
    std::optional<PlainStatements> plain;
    if (!routine)
        plain.emplace(db);
    Timing& t = g_times[engine];
    for (auto _ : state) {
        state.PauseTiming();
        const QString session = QUuid::createUuid().toString(QUuid::Id128).left(20);
        tillsale::workRows(db, session);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        if (routine)
            tillsale::finalise(db, session);
        else
            plainInserts(db, *plain, session);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        (routine ? t.routine : t.plain) += s;
        ++(routine ? t.routineRuns : t.plainRuns);
    }
    plain.reset();
    db = QSqlDatabase();
    db::close(conn);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    const BenchEngines engines(u"bench_procedures"_s);
    for (const auto& [name, settings] : engines.list()) {
        QSqlDatabase db = db::open(settings, u"bench-setup"_s);
        schema::createCurrentDatabase(db);
        tillsale::seed(db);
        db = QSqlDatabase();
        db::close(u"bench-setup"_s);
        const std::string plainName = (u"PlainInserts/"_s + name).toStdString();
        const std::string routineName = (u"sp_Finalizacao_Documento/"_s + name).toStdString();
        benchmark::RegisterBenchmark(plainName.c_str(),
                                     [s = settings, n = name](benchmark::State& st) { run(st, s, n, false); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(routineName.c_str(),
                                     [s = settings, n = name](benchmark::State& st) { run(st, s, n, true); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [name, t] : g_times)
        if (t.plainRuns > 0 && t.routineRuns > 0)
            std::printf("%s: 30-line sale through the routines / the same work by plain statements: %.2fx (goal <= 1.50x)\n", qPrintable(name),
                        (t.routine / t.routineRuns) / (t.plain / t.plainRuns));
    return 0;
}
