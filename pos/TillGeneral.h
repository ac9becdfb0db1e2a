#pragma once
// The till's general routines: the unconfirmed notes of the open shift, the
// critical-memory guard, the store name of the report headers and the
// cash in the drawer.

#include "core/Money.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class TNucleo;

namespace tillgeneral {

// True when the open shift's day has sale notes of this till neither
// issued nor cancelled. With no open shift: "Movimento Encerrado..." and
// false.
bool HasUnconfirmedShiftNotes(TNucleo& nucleo);

// The computer's memory, in bytes.
struct MemoryStatus {
    int loadPercent = 0;
    double totalPhysical = 0, availablePhysical = 0;
    double totalPageFile = 0, availablePageFile = 0;
    double totalVirtual = 0, availableVirtual = 0;
};
// Read from /proc/meminfo: physical memory in use against MemAvailable, the
// swap as the page file, the commit limit as the virtual memory; nullopt
// when it cannot be read.
std::optional<MemoryStatus> ReadMemoryStatus();
// The "ALERTA CRÍTICO" text of a status (figures in MB, two decimals).
QString CriticalMemoryText(const MemoryStatus& m);
// Above 98 percent in use: the "ALERTA CRÍTICO" warning, then the program
// ends (its cart stays in Orc2 for the next start). True when it ends.
// The status comes from the installed reader unless one is given.
bool CheckCriticalMemory(TNucleo& nucleo);
bool CheckCriticalMemory(TNucleo& nucleo, const std::function<std::optional<MemoryStatus>()>& read);
// The reader of the computer's memory the checks use (ReadMemoryStatus
// unless one is installed; nullptr installs it again).
void installMemoryReader(std::function<std::optional<MemoryStatus>()> read);

// The trade names of the store's companies, joined by blanks.
QString ListStoresForReport(TNucleo& nucleo, const QString& store);

// Cash in the drawer of the store's till for the operator's day: cash
// sales of the issued sales (payment form 001, net of change), plus cash
// entries, less cash exits of the store cash book (reversed movements count
// like the others: a movement and its reversal cancel out); never below 0.
Money CashInDrawer(TNucleo& nucleo, const QString& store, const QString& till, const QString& operatorCode, const QDate& date);

} // namespace tillgeneral
