#pragma once
// Loading of the back office's general settings and the small routines of
// the splash and the about box.

#include <QString>

class IniFile;
class TNucleo;
class Tfabertura;
struct GeneralSettings;

namespace geral {

// Keeps Server, Database, ADO and ODBC of section Conexao of config.ini.
void LoadConfigIniConnection(GeneralSettings& s);

// Sets the system name by program type (1 "WJX", 2 "ATENDIMENTO", 3 "CAIXA",
// 4 "TACTIVO"), then loads config.ini and the store's values with the
// splash progress texts. Without a database (nucleo null) only the file is read.
void LoadGeneralSettings(int programType, GeneralSettings& s, TNucleo* nucleo);
// The company of the workstation's store (its names, numbers, address and
// phone) and the workstation's till.
void LoadCompanyParameters(TNucleo& nucleo, GeneralSettings& s);
// The keys of config.ini alone (the file's values, or the defaults).
void ReadIniSettings(const IniFile& ini, GeneralSettings& s);
// A SIM/NAO key: true only for exactly "SIM".
bool SimNao(const IniFile& ini, const QString& section, const QString& key, const QString& def);

// The splash form of the start-up (null when none is shown).
void ShowSplash(Tfabertura* form);
Tfabertura* Splash();
void CloseSplash();
void ShowSplashMessage(const QString& text);

// The file's last-write date and time as date-time text, or "Nome de
// Arquivo Inválido" when it does not exist.
QString FileDateTimeText(const QString& fileName);

} // namespace geral
