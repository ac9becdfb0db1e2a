/*
 * Answers questions the till asks about itself: whether the open shift has pending notes, whether
 * the computer is running out of memory, which trade names belong to a store and how much cash the
 * drawer should hold. The memory check is a chain: a reader yields a MemoryStatus,
 * CheckCriticalMemory compares its load with the limit, and CriticalMemoryText words the warning
 * shown before termination is requested. The reader is shared state, one function for the whole
 * process that installMemoryReader can replace. ListStoresForReport and CashInDrawer query the
 * database on each call.
 */
#include "pos/TillGeneral.h"

#include "core/Db.h"
#include "core/Money.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "pos/TillCore.h"

#include <QFile>
#include <QHash>
#include <QStringList>

namespace tillgeneral {

// False has two meanings here: no pending notes, or no open shift, in which case the cashier has
// already seen the message box.
bool HasUnconfirmedShiftNotes(TNucleo& nucleo)
{
    Tparametro& p = nucleo.parametro();
    const QString store = p.GetIdEstoqueAcabado();
    const QString till = p.GetCaixa();
    // The shift lookup takes the store with a "00" prefix (store "01" goes as "0001"), while the
    // note count below takes the bare code. An empty or malformed date text gives an invalid
    // QDate, which is read as no open shift.
    const QDate opened = QDate::fromString(tillcore::GetOpenShiftField(nucleo, 2, QStringLiteral("00") + store, till), QStringLiteral("dd/MM/yyyy"));
    if (!opened.isValid()) {
        tillcore::CancelBox(Prompt::Icon::Warning, tillcore::kClosedMovementText);
        return false;
    }
    // The opening date is passed as both ends of the period, so only that one day is counted, even
    // if the shift has run past midnight.
    return tillcore::CountPendingNotesInPeriod(nucleo, store, till, opened, opened) > 0;
}

std::optional<MemoryStatus> ReadMemoryStatus()
{
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QHash<QString, double> kb;
    for (const QByteArray& line : f.readAll().split('\n')) {
        // A line such as "MemTotal:   16384 kB" becomes three parts after simplified(); dropping
        // the colon stores 16384 under "MemTotal".
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() >= 2)
            kb.insert(QString::fromLatin1(parts.at(0)).chopped(1), parts.at(1).toDouble());
    }
    // Without a positive total there is no usable status, and the percentage below would divide by
    // zero.
    if (kb.value(QStringLiteral("MemTotal")) <= 0)
        return std::nullopt;
    MemoryStatus m;
    m.totalPhysical = kb.value(QStringLiteral("MemTotal")) * 1024;
    // Kernels that do not report MemAvailable fall back to MemFree, which leaves out reclaimable
    // cache and so shows a higher load.
    m.availablePhysical = kb.value(QStringLiteral("MemAvailable"), kb.value(QStringLiteral("MemFree"))) * 1024;
    m.totalPageFile = kb.value(QStringLiteral("SwapTotal")) * 1024;
    m.availablePageFile = kb.value(QStringLiteral("SwapFree")) * 1024;
    m.totalVirtual = kb.value(QStringLiteral("CommitLimit")) * 1024;
    // Linux may commit more than CommitLimit when overcommit is allowed, so the difference is held
    // at 0 instead of going negative.
    m.availableVirtual = qMax(0.0, m.totalVirtual - kb.value(QStringLiteral("Committed_AS")) * 1024);
    // The cast drops the fraction: 8000 total with 100 available is 98.75 percent and is kept as
    // 98.
    m.loadPercent = int((m.totalPhysical - m.availablePhysical) * 100 / m.totalPhysical);
    return m;
}

QString CriticalMemoryText(const MemoryStatus& m)
{
    // QString::number writes a point whatever the locale, so the point is swapped for the
    // program's decimal separator; 1610612736 bytes give 1536 with two decimals.
    auto mb = [](double bytes) {
        return QString::number(bytes / 1048576.0, 'f', 2).replace(QLatin1Char('.'), numberSeparators().decimal) + QStringLiteral(" MB");
    };
    const QStringList lines = {
        QStringLiteral("Memória em uso: %1%").arg(m.loadPercent),
        QStringLiteral("Total de memória física: ") + mb(m.totalPhysical),
        QStringLiteral("Memória física disponível: ") + mb(m.availablePhysical),
        QStringLiteral("Tamanho máximo do arquivo de paginação: ") + mb(m.totalPageFile),
        QStringLiteral("Disponível no arquivo de paginação: ") + mb(m.availablePageFile),
        QStringLiteral("Total de memória virtual: ") + mb(m.totalVirtual),
        QStringLiteral("Memória virtual disponível: ") + mb(m.availableVirtual),
        QString(),
        QStringLiteral("Por Motivo de Segurança este Aplicativo será encerrado"),
        QStringLiteral("imediatamente. Em seguida Carregue novamente o mesmo."),
        QString(),
        QStringLiteral("Se o problema persistir contate o SUPORTE TÉCNICO."),
    };
    return QStringLiteral("SISTEMA ATINGIU NÍVEL CRÍTICO DE MEMÓRIA\n\r") + lines.join(QStringLiteral("\r\n"));
}

namespace {

// The static inside the function is built on first use, so it is ready whichever caller comes
// first. It is returned by reference so that installMemoryReader can assign to it; there is no
// lock around it.
std::function<std::optional<MemoryStatus>()>& memoryReader()
{
    static std::function<std::optional<MemoryStatus>()> read = ReadMemoryStatus;
    return read;
}

} // namespace

void installMemoryReader(std::function<std::optional<MemoryStatus>()> read)
{
    memoryReader() = read ? std::move(read) : std::function<std::optional<MemoryStatus>()>(ReadMemoryStatus);
}

bool CheckCriticalMemory(TNucleo& nucleo) { return CheckCriticalMemory(nucleo, memoryReader()); }

// An unreadable status counts as no alarm. The limit is tested on the truncated percentage, so the
// warning starts at 99. Termination is only requested, and control returns to the caller, which
// learns from true that it should stop.
bool CheckCriticalMemory(TNucleo& nucleo, const std::function<std::optional<MemoryStatus>()>& read)
{
    const std::optional<MemoryStatus> m = read();
    if (!m || m->loadPercent <= 98)
        return false;
    prompts::warning(CriticalMemoryText(*m), QStringLiteral("ALERTA CRÍTICO"));
    nucleo.RequestTermination();
    return true;
}

// Characters 3 and 4 of Codemp hold the store, so store "01" matches "0001" as well as any other
// prefix ending in the same two digits. No match gives an empty text.
QString ListStoresForReport(TNucleo& nucleo, const QString& store)
{
    QStringList names;
    for (const QSqlRecord& r : db::fetchAll(nucleo.conexao().GetAdoConnection(),
                                            QStringLiteral("SELECT Nomfan FROM Empresas WHERE substr(Codemp, 3, 2) = ? ORDER BY Codemp"), {store}))
        names << r.value(0).toString();
    return names.join(QLatin1Char(' '));
}

Money CashInDrawer(TNucleo& nucleo, const QString& store, const QString& till, const QString& operatorCode, const QDate& date)
{
    QSqlDatabase d = nucleo.conexao().GetAdoConnection();
    // The day is a half-open range, from the date up to but excluding the next one, so rows that
    // carry a time of day are still included.
    const QVariantList day{date, date.addDays(1)};
    const Money sales = Money::fromDb(db::scalar(
        d,
        QStringLiteral("SELECT SUM(p.Vlrpag - coalesce(p.Troco, 0)) FROM Notven n JOIN Notven3 p ON (n.Numnfi = p.Numnfi AND n.Dtanfi = p.Dtanfi "
                       "AND n.Codloj = p.Codloj) WHERE p.Codope = '001' AND n.Codloj = ? AND n.CodCaixa = ? AND n.Codcai = ? "
                       "AND n.Dtanfi >= ? AND n.Dtanfi < ? AND n.Cupom = 1 AND n.Cancelado = 0 AND n.Vlrnfi > 0 AND n.Status = 1 "
                       "AND coalesce(n.Transferencia, 0) = 0"),
        QVariantList{store, till, operatorCode} + day));
    // Sums one movement type of the cash book, "E" for entries and "S" for exits. This table keys
    // the store with the "00" prefix, unlike Notven, and the bound values must follow the order of
    // the placeholders.
    const auto cashBook = [&](const char* type) {
        return Money::fromDb(db::scalar(d,
                                        QStringLiteral("SELECT SUM(Valor) FROM tbMovCaixaLoja WHERE Codemp = ? AND CodCaixa = ? AND IDOperador = ? "
                                                       "AND Dtamov >= ? AND Dtamov < ? AND Tipmov = ? AND Codope = '001'"),
                                        QVariantList{QStringLiteral("00") + store, till, operatorCode} + day
                                            + QVariantList{QString::fromLatin1(type)}));
    };
    const Money total = sales + cashBook("E") - cashBook("S");
    return total.isPositive() ? total : Money();
}

} // namespace tillgeneral
