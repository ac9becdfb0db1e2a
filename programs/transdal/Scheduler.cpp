/*
 * Plans when transfer schedules run and starts the one that is due. planSchedule turns the
 * editor's values into stored dates, SalvarAgendamento writes them, and tickSchedule later takes
 * the earliest pending row, moves it to its next date and then starts its import or export.
 * ProximaExecucao holds the next-date rule for both planning and ticking, so a change there shifts
 * both. No state is kept here between calls: the row in Agendamento ties one tick to the next.
 * planSchedule reads the weekdays of the record it is given, so they must be filled in first.
 */
#include "programs/transdal/Scheduler.h"

#include "core/Counters.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "programs/transdal/TdtmDB.h"
#include "programs/transdal/TransferRuns.h"

#include <QSqlRecord>

#include <algorithm>

#include <cmath>
#include <stdexcept>

namespace transdal {

namespace {

// The position of a name is its index in TAgendamento::groups, for reading and for saving, so
// reordering this list would attach flags to the wrong columns.
const char* const kGroupColumns[17] = {"tbVendas", "tbCompras", "tbTransferencia", "tbInventarios", "tbProdutos",
                                       "tbTransportadora", "tbPedidos", "tbOperacoes", "tbContas", "tbFuncionarios",
                                       "tbUsuarios", "tbClientes", "tbEmpresas", "tbMovimentacao", "tbBackup",
                                       "tbTransferenciaParaFilial", "tbPlanoDeContas"};
const char* const kWeekdayColumns[7] = {"SegRec", "TerRec", "QuaRec", "QuiRec", "SexRec", "SabRec", "DomRec"};

// The first selected weekday after from (1 = Monday), cycling back to from.
int ProximoDiaSemana(const std::array<bool, 7>& days, int from)
{
    // Starts one day on, so from itself is tried last, at step 7. With from = 5 (Friday) and only
    // Monday selected, step 3 gives (5 - 1 + 3) % 7 + 1 = 1.
    for (int step = 1; step <= 7; ++step) {
        const int d = (from - 1 + step) % 7 + 1;
        if (days[size_t(d - 1)])
            return d;
    }
    // Reached only when no day is selected.
    return from;
}

} // namespace

// A NULL column reads as 0, empty text or an invalid date, not as the default the struct declares
// for that field.
TAgendamento scheduleFromRecord(const QSqlRecord& r)
{
    TAgendamento a;
    a.id = r.value(QStringLiteral("idagd")).toInt();
    a.title = r.value(QStringLiteral("aliasatividade")).toString();
    a.dataagd = r.value(QStringLiteral("dataagd")).toDateTime();
    a.datainicio = r.value(QStringLiteral("datainicio")).toDateTime();
    a.datafim = r.value(QStringLiteral("datafim")).toDateTime();
    a.folder = r.value(QStringLiteral("dirsaida")).toString();
    a.origin = r.value(QStringLiteral("idorigem")).toString();
    a.destination = r.value(QStringLiteral("iddestino")).toString();
    a.operation = r.value(QStringLiteral("tipoop")).toInt();
    a.connection = r.value(QStringLiteral("tipoconexao")).toInt();
    a.recurrent = r.value(QStringLiteral("atividaderec")).toInt() != 0;
    a.kind = r.value(QStringLiteral("tiporec")).toInt();
    a.diasinc = r.value(QStringLiteral("diasinc")).toDouble();
    a.semanasinc = r.value(QStringLiteral("semanasinc")).toInt();
    a.mesesinc = r.value(QStringLiteral("mesesinc")).toInt();
    a.diadomesinc = r.value(QStringLiteral("diadomesinc")).toInt();
    for (int d = 0; d < 7; ++d)
        a.weekdays[size_t(d)] = r.value(QString::fromLatin1(kWeekdayColumns[d])).toInt() != 0;
    // The Backup flag is forced off whatever the row holds, so a scheduled export never carries
    // it; SalvarAgendamento writes it as 0 in the same way.
    for (int g = 0; g < 17; ++g)
        a.groups[size_t(g)] = g != Backup && r.value(QString::fromLatin1(kGroupColumns[g])).toInt() != 0;
    a.proximaatividade = r.value(QStringLiteral("proximaatividade")).toDateTime();
    // Makes a later SalvarAgendamento update this row instead of inserting a second one.
    a.edit = true;
    return a;
}

QDateTime ProximaExecucao(const TAgendamento& r)
{
    switch (r.kind) {
    case 0:
        // diasinc is a fraction of a day: 90 minutes is stored as 0.0625, and 0.0625 * 86400000
        // gives 5400000 ms. Rounding removes the error of fractions that a double can't hold
        // exactly, such as 1/1440.
        return r.dataagd.addMSecs(qint64(std::llround(r.diasinc * 86400000.0)));
    case 1: {
        // Jumps the full number of weeks, then moves inside that Monday to Sunday week to the
        // chosen day. From Wednesday the 10th with one week and only Monday selected, target is
        // Wednesday the 17th and 17 + (1 - 3) gives Monday the 15th.
        const QDate target = r.dataagd.date().addDays(7 * qint64(r.semanasinc));
        const int weekday = ProximoDiaSemana(r.weekdays, r.dataagd.date().dayOfWeek());
        return QDateTime(target.addDays(weekday - target.dayOfWeek()), r.dataagd.time());
    }
    case 2: {
        const QDate m = r.dataagd.date().addMonths(r.mesesinc);
        // Uses the wanted day, not the day of the last run, so a short month doesn't shift the
        // later ones. With day 31 and a one-month step, 31 January leads to 28 February (29 in a
        // leap year) and from there to 31 March.
        const int day = std::min(r.diadomesinc, m.daysInMonth());
        return QDateTime(QDate(m.year(), m.month(), std::max(day, 1)), r.dataagd.time());
    }
    default:
        return QDateTime();
    }
}

namespace {

// Characters that aren't digits are dropped, not rejected: "-5" reads as 5 and "1.5" as 15.
int numberField(const QString& text, int low, int high, int empty)
{
    QString digits;
    for (QChar c : text)
        if (c.isDigit())
            digits.append(c);
    if (digits.isEmpty())
        return empty;
    bool ok = false;
    // Nine digits always fit an int, so a long entry ends at high instead of overflowing.
    const qlonglong v = digits.left(9).toLongLong(&ok);
    return int(std::clamp<qlonglong>(ok ? v : high, low, high));
}

} // namespace

// "0" gives 1 and "2000" gives 1440, one day. The lower bound matters: with an interval of 0
// ProximaExecucao would return its own starting date, and the catch-up loop of tickSchedule relies
// on each step moving forward.
int minutesField(const QString& text)
{
    return numberField(text, 1, 1440, 60);
}

int weeksField(const QString& text)
{
    return numberField(text, 1, 52, 1);
}

int monthsField(const QString& text)
{
    return numberField(text, 1, 99, 1);
}

void planSchedule(TAgendamento& a, int frequency, const QDateTime& when, int interval, const QDate& today)
{
    switch (frequency) {
    case 0:
        // dataagd has to be set before ProximaExecucao is called below, since it is the date that
        // the interval is added to.
        a.dataagd = a.datainicio = a.datafim = when;
        a.recurrent = true;
        a.kind = 0;
        a.diasinc = interval / 1440.0;
        a.proximaatividade = ProximaExecucao(a);
        break;
    case 1: {
        a.kind = 1;
        a.recurrent = true;
        a.semanasinc = interval;
        // The copy carries when as its base date, so that a.dataagd receives the first run counted
        // from it. For Wednesday the 10th, one week and only Monday, the first run is Monday the
        // 15th, datainicio is Monday the 8th at midnight and proximaatividade is Monday the 22nd.
        TAgendamento x = a;
        x.dataagd = when;
        a.dataagd = a.datafim = ProximaExecucao(x);
        a.datainicio = QDateTime(a.dataagd.date().addDays(-7), QTime(0, 0));
        a.proximaatividade = ProximaExecucao(a);
        break;
    }
    case 2: {
        a.kind = 2;
        a.recurrent = true;
        a.mesesinc = interval;
        // The day of when is kept as the wanted day of the month, and the first run comes interval
        // months after when, not on when itself.
        a.diadomesinc = when.date().day();
        a.datainicio = when;
        a.datafim = when.addMonths(1);
        TAgendamento x = a;
        x.dataagd = when;
        a.dataagd = ProximaExecucao(x);
        a.proximaatividade = ProximaExecucao(a);
        break;
    }
    default:
        // Every other frequency is planned as a single run whose period starts at midnight of
        // today.
        a.kind = 3;
        a.recurrent = false;
        a.dataagd = a.datafim = when;
        a.datainicio = QDateTime(today, QTime(0, 0));
        a.proximaatividade = QDateTime();
        break;
    }
}

int SalvarAgendamento(QSqlDatabase db, const TAgendamento& a, const QDateTime& now)
{
    // A date equal to now still passes.
    if (now > a.dataagd)
        throw std::invalid_argument("Data inválida: Agendamento anterior a data atual");
    // ProximoDiaSemana falls back to the starting weekday when none is selected, so planning alone
    // would not reveal the omission.
    if (a.kind == 1 && std::find(a.weekdays.begin(), a.weekdays.end(), true) == a.weekdays.end())
        throw std::invalid_argument("Selecionar dia(s) da semana para a atividade ser executada");
    // Names and values are matched by position only: a column added here needs its value at the
    // same place in the list below, and both loops append to the two lists together.
    QStringList cols{QStringLiteral("aliasatividade"), QStringLiteral("dataagd"), QStringLiteral("datainicio"), QStringLiteral("datafim"),
                     QStringLiteral("usuario_idusuario"), QStringLiteral("dirsaida"), QStringLiteral("idorigem"), QStringLiteral("iddestino"),
                     QStringLiteral("usuarioins"), QStringLiteral("tipoop"), QStringLiteral("tipoconexao"), QStringLiteral("atividaderec"),
                     QStringLiteral("tiporec"), QStringLiteral("concluido"), QStringLiteral("diasinc"), QStringLiteral("semanasinc"),
                     QStringLiteral("mesesinc"), QStringLiteral("diadomesinc"), QStringLiteral("proximaatividade")};
    // The title is stored in upper case and cut to 30 characters. The 0 after kind goes to
    // concluido, so saving an edited schedule makes it pending again.
    QVariantList values{a.title.toUpper().left(30), a.dataagd, a.datainicio, a.datafim, 1, a.folder, a.origin, a.destination,
                        a.edit ? QStringLiteral(" ") : QString(QLatin1String("")), a.operation, a.connection, int(a.recurrent), a.kind, 0,
                        a.diasinc, a.semanasinc, a.mesesinc, a.diadomesinc, a.proximaatividade};
    for (int d = 0; d < 7; ++d) {
        cols.append(QString::fromLatin1(kWeekdayColumns[d]));
        values.append(int(a.weekdays[size_t(d)]));
    }
    for (int g = 0; g < 17; ++g) {
        cols.append(QString::fromLatin1(kGroupColumns[g]));
        values.append(int(g != Backup && a.groups[size_t(g)]));
    }
    // This is SQL text for the engine's own clock, which is why it is joined into the statement
    // instead of being bound as a value.
    const QString stamp = db::Dialect::of(db).currentDateTime();
    if (!a.edit) {
        QStringList marks;
        for (qsizetype i = 0; i < cols.size(); ++i)
            marks.append(QStringLiteral("?"));
        // the id the engine gave, read under the lock of the counter
        // "Agendamento" that every new schedule takes: no other is written between
        db::Transaction t(db);
        counters::lock(db, QStringLiteral("Agendamento"));
        db::exec(db, QStringLiteral("INSERT INTO Agendamento(") + cols.join(QLatin1Char(',')) + QStringLiteral(", datains) VALUES(")
                         + marks.join(QLatin1Char(',')) + QStringLiteral(", ") + stamp + QLatin1Char(')'), values);
        const int id = db::scalar(db, QStringLiteral("SELECT MAX(idagd) FROM Agendamento")).toInt();
        t.commit();
        return id;
    }
    QStringList sets;
    for (const QString& c : cols)
        sets.append(c + QStringLiteral(" = ?"));
    // The id goes last because its placeholder, in the WHERE clause, follows those of all the
    // columns.
    values.append(a.id);
    db::exec(db, QStringLiteral("UPDATE Agendamento SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(", datains = ") + stamp
                     + QStringLiteral(" WHERE idagd = ?"), values);
    return a.id;
}

// A finished row has Concluido = 2, written by MarcarConcluido: a recurrent one stays eligible for
// its next date, a single one drops out. Only the earliest row is returned, so when several are
// due each tick handles one.
std::optional<TAgendamento> CarregarProximoAgendamento(QSqlDatabase db)
{
    const std::optional<QSqlRecord> r = db::fetchOne(db, QStringLiteral(
        "SELECT * FROM Agendamento WHERE Concluido = 0 OR (Concluido = 2 AND AtividadeRec = 1) ORDER BY dataagd ASC LIMIT 1"));
    if (!r)
        return std::nullopt;
    return scheduleFromRecord(*r);
}

bool tickSchedule(TdtmDB& dm, const QDateTime& now, int diasExportacao, const QString& programFolder)
{
    std::optional<TAgendamento> a = CarregarProximoAgendamento(dm.db());
    if (!a || now < a->dataagd)
        return false;
    // the export covers the period kept in the row (one minute after the
    // previous run, less the days of DiasExportacao); the row then keeps
    // the start of the period the next run covers
    const QDateTime start = a->datainicio;
    if (a->recurrent) {
        // Counted from the due date, not from now, so a late tick leaves no gap between periods.
        // Due on the 10th at 08:00 with diasExportacao 2, the next period starts on the 8th at
        // 08:01.
        const QDateTime nextStart = a->dataagd.addSecs(60).addDays(-diasExportacao);
        QDateTime next = ProximaExecucao(*a);
        // Dates missed while no tick came are skipped, not run one by one. A 60-minute schedule
        // due at 08:00 and ticked at 11:30 runs once and moves to 12:00. The isValid test ends the
        // loop for a kind that has no next date.
        while (next.isValid() && now > next) {
            TAgendamento step = *a;
            step.dataagd = next;
            next = ProximaExecucao(step);
        }
        // Written before the run starts, so a run that throws is not tried again at the next tick
        // but waits for its next date.
        db::exec(dm.db(), QStringLiteral("UPDATE Agendamento SET Concluido = 0, dataagd = ?, datainicio = ?, datafim = ? WHERE idagd = ?"),
                 {next, nextStart, next, a->id});
    } else {
        db::exec(dm.db(), QStringLiteral("UPDATE Agendamento SET Concluido = 0 WHERE idagd = ?"), {a->id});
    }
    if (a->operation == 0) {
        ImportRequest r;
        r.path = a->folder;
        r.firstCode = a->origin;
        r.secondCode = a->destination;
        r.user = QStringLiteral("AGENDAMENTO");
        r.connection = a->connection;
        r.folderMode = true;
        r.scheduleId = a->id;
        r.programFolder = programFolder;
        // No method is called on the object: constructing it is the run, and the tick waits for
        // it. The same holds for the export below.
        TImportaTabelas run(dm, r);
    } else if (a->operation == 1) {
        ExportRequest r;
        r.start = start;
        r.end = now;
        r.origin = a->origin;
        r.destination = a->destination;
        r.user = QStringLiteral("AGENDAMENTO");
        r.flags = a->groups;
        r.outputFolder = a->folder;
        // Any connection other than 1 is sent as mode 0.
        r.sendMode = a->connection == 1 ? 1 : 0;
        r.scheduleId = a->id;
        // a failed run reaches the caller, which hands it to the program's
        // error handler
        TExportaTabelas run(dm, r);
    }
    return true;
}

} // namespace transdal
