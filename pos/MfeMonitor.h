#pragma once
// The MF-e monitor of the till: one command at a time written as the only
// line of the monitor's input file, its answer read from the output file
// (the [MFE] keys of config.ini name both files).

#include <QString>

#include <functional>

struct TillSettings;

namespace mfemonitor {

// The monitor's and the Integrador's paths are Windows paths; here they
// name local files.
QString LocalPath(const QString& path);

// Writes the command (the answer file deleted first when asked), then
// waits waitMs.
void Send(const TillSettings& s, const QString& command, bool deleteAnswer, int waitMs);
// "ESCPOS.ativar()" and "SAT.Inicializar()".
void ActivatePrinter(const TillSettings& s);
void InitializeMonitor(const TillSettings& s);
// "SAT.ConsultarSAT()": "OK" or "ERRO" by the answer's lines (a later line
// wins), empty when no answer came; the answer file is deleted.
QString QueryMonitorStatus(const TillSettings& s);

// The wait between the command and its answer (an event loop by default).
std::function<void(int ms)>& pause();

} // namespace mfemonitor
