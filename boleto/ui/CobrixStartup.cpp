/*
 * Runs the start-up in order: connect, fetch the server date, build the slip program, set its logo
 * folder, load its records, then open the window on it. A failed connection stops the run before
 * the program or window exists.
 */
#include "boleto/ui/CobrixStartup.h"

#include "boleto/SlipProgram.h"
#include "boleto/ui/TfrmGeraBoleto.h"

#include "core/AppPaths.h"
#include "core/Db.h"
#include "core/IniFile.h"
#include "core/TNucleo.h"
#include "core/TWinini.h"
#include "core/Tconexao.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace boletoui {

CobrixStartup::CobrixStartup(TNucleo& nucleo)
    : m_nucleo(nucleo)
{
}

// Defined here, where SlipProgram and TfrmGeraBoleto are complete types, as the unique_ptr members
// need to delete them. The window goes first, since it refers to the program.
CobrixStartup::~CobrixStartup() = default;

bool CobrixStartup::Run()
{
    m_nucleo.SetStartupMode(5);
    if (!m_nucleo.conexao().Connect(u"GeraBoleto"_s))
        return false;
    m_nucleo.GetServerDate();
    m_program = std::make_unique<boleto::SlipProgram>(m_nucleo, db::connection(Tconexao::mainConnectionName()));
    QString ini = m_nucleo.winini().iniPath();
    if (ini.isEmpty())
        ini = TWinini::ResolveIniPath(u"config.ini"_s);
    const QString logos = IniFile(ini).readString(u"Boleto"_s, u"DirLogo"_s);
    m_program->printout().SetDirLogo(logos.trimmed().isEmpty() ? QDir(apppaths::programFolder()).filePath(u"Logo"_s)
                                                               : logos);
    m_program->LoadRecords();
    m_window = std::make_unique<TfrmGeraBoleto>(*m_program);
    m_window->Start();
    return true;
}

} // namespace boletoui
