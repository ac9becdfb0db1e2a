// Finalises a 30-line sale at the till through sp_Finalizacao_Documento
// (numbering, header, items, payments, receivables, stock and movements in
// one transaction) beside the same rows written by plain prepared inserts and
// updates in one transaction, and prints the ratio. SQLite always; the
// PostgreSQL server of TEST_PG_DSN as well when it is set.

#include "bench/BenchEngines.h"
#include "bench/TillSale.h"
#include "core/Db.h"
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

int g_plainNumber = 500000;

// The same rows, written directly: header, items, payment, stock and movements.
void plainInserts(QSqlDatabase db, const QString& session)
{
    const QString number = QString::number(++g_plainNumber);
    const QDateTime date = kDay.startOfDay();
    const QDateTime now = QDateTime::currentDateTime();
    db::Transaction tx(db);
    const QList<QSqlRecord> lines = db::fetchAll(db, u"SELECT * FROM Orc2 WHERE sessao = ? AND terminal = '01' ORDER BY item"_s, {session});
    db::exec(db, u"INSERT INTO Notven (Numnfi, Dtanfi, Codloj, Status, Codcli, Terminal, DataMov, Cancelado, Cupom) "
                 "VALUES (?, ?, '01', 1, '0100000001', '01', ?, 0, 1)"_s,
             {number, date, now});
    db::Prepared item(db, u"INSERT INTO Iteven (Numnfi, DTASAI, ITENS, Codprd, CODLIN, DESPRD, PRCVEN, Codloj, Codcli, Quanti, "
                          "Qtdped, entsai, UND, PrecoTotal, prccus, MARGEM, Prcped, Multiplo, Status, codigopadrao) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, '01', '0100000001', ?, ?, 'S', 'UN', ?, ?, ?, ?, ?, 1, ?)"_s);
    db::Prepared stock(db, u"UPDATE Estoq SET Atual = Atual - ?, Dt_sai = ? WHERE Codloj = '01' AND Codprd = ?"_s);
    db::Prepared mov(db, u"INSERT INTO tbMovEstoq (ID_Mov, Codemp, Numdoc, Dtadoc, Tipdoc, Codprd, SaldoAnterior, Quanti, "
                         "SaldoAtual, ObsDoc, NomResp, Dtamov, Cod_Produto) VALUES (?, '0001', ?, ?, 'Venda', ?, ?, ?, ?, "
                         "'CONFIRMACAO', 'CAIXA 1', ?, ?)"_s);
    // movement ids under the movement counter's lock, as every writer takes them
    sp::detail::lockCounter(db, u"tbMovEstoq"_s, QString());
    qint64 id = db::scalar(db, u"SELECT COALESCE(MAX(ID_Mov), 0) FROM tbMovEstoq"_s).toLongLong();
    for (const QSqlRecord& l : lines) {
        const QString p = l.value(u"codprd"_s).toString();
        const Money q = Money::fromDb(l.value(u"qtdped"_s));
        item.exec({number, date, l.value(u"item"_s), p, p, l.value(u"desprd"_s), l.value(u"PrecoPed"_s), q.toDb(), q.toDb(),
                   l.value(u"vlrtot"_s), l.value(u"PrecoCusto"_s), Money::fromUnits(25).toDb(), l.value(u"PrecoPed"_s),
                   Money::fromUnits(1).toDb(), p});
        const Money before = Money::fromDb(db::scalar(db, u"SELECT Atual FROM Estoq WHERE Codloj = '01' AND Codprd = ?"_s, {p}));
        stock.exec({q.toDb(), now, p});
        mov.exec({++id, number, date, p, before.toDb(), q.toDb(), (before - q).toDb(), now, p});
    }
    db::exec(db, u"INSERT INTO Notven3 (Numnfi, Dtanfi, Codloj, Codope, Vlrpag, QtdPrc, Codcli, Item) "
                 "SELECT ?, ?, '01', Codope, Vlrpag, Qtdprc, '0100000001', 1 FROM tbPagamento WHERE idSessao = ?"_s,
             {number, date, session});
    tx.commit();
}

void run(benchmark::State& state, const db::Settings& settings, const QString& engine, bool routine)
{
    const QString conn = u"bench-"_s + engine + (routine ? u"-routine"_s : u"-plain"_s);
    QSqlDatabase db = db::open(settings, conn);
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
            plainInserts(db, session);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        (routine ? t.routine : t.plain) += s;
        ++(routine ? t.routineRuns : t.plainRuns);
    }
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
            std::printf("%s: 30-line sale through the routines / plain inserts: %.2fx (goal <= 1.50x)\n", qPrintable(name),
                        (t.routine / t.routineRuns) / (t.plain / t.plainRuns));
    return 0;
}
