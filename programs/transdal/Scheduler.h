#pragma once
// The schedules of the table agendamento: the next-run rules, the pending
// schedule and the timer's tick that starts a due export or import.

#include "programs/transdal/Package.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

#include <array>
#include <optional>

namespace transdal {

class TdtmDB;

struct TAgendamento {
    int id = -1;
    QString title;
    QDateTime dataagd = QDateTime::currentDateTime().addYears(1);
    QDateTime datainicio;
    QDateTime datafim;
    QString folder = QStringLiteral("c:\\");
    QString origin = QStringLiteral("0000");
    QString destination = QStringLiteral("0000");
    int operation = -1;        // 0 import, 1 export
    int connection = 0;        // 0 local folder, 1 FTP
    bool recurrent = false;
    int kind = -1;             // 0 every N minutes, 1 weekly, 2 monthly, 3 once
    double diasinc = 60;       // minutes kind: interval in days
    int semanasinc = 0;
    int mesesinc = 0;
    int diadomesinc = 0;
    std::array<bool, 7> weekdays{};   // Monday to Sunday
    GroupFlags groups{};
    QDateTime proximaatividade;
    bool edit = false;
};

// The run after record's dataagd; invalid for a once schedule.
QDateTime ProximaExecucao(const TAgendamento& record);

// The editor's number fields: digits only, clamped to the box's range; an
// empty field takes the box's default (minutes 60, weeks 1, months 1).
int minutesField(const QString& text);
int weeksField(const QString& text);
int monthsField(const QString& text);

// The schedule of the editor's values by frequency (0 "Diário", 1
// "Semanal", 2 "Mensal", 3 "Única vez"): dataagd, datainicio, datafim,
// the interval and proximaatividade as saving plans them; today is the
// date of the once kind's datainicio.
void planSchedule(TAgendamento& a, int frequency, const QDateTime& when, int interval, const QDate& today);

// Writes the row (insert, or update of every column when edit is set).
// Refuses a date in the past and a weekly schedule without weekday with
// the editor's texts (std::invalid_argument).
int SalvarAgendamento(QSqlDatabase db, const TAgendamento& record, const QDateTime& now);
// A row of agendamento as a record (edit flag set).
TAgendamento scheduleFromRecord(const QSqlRecord& row);
// The first pending schedule; none when the table has no pending row.
std::optional<TAgendamento> CarregarProximoAgendamento(QSqlDatabase db);

// One timer tick at now: when the pending schedule is due, moves it on and
// starts its run. Returns true when a run was started. An export covers
// the period from the row's datainicio up to now; a failed export throws
// (the row has moved on already).
bool tickSchedule(TdtmDB& dm, const QDateTime& now, int diasExportacao, const QString& programFolder);

} // namespace transdal
