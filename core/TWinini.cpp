/*
 * Turns the connection keys of an ini file into fields, and those fields into a db::Settings.
 * ResolveIniPath picks the path, LoadConnectionKeys fills the fields from it, and
 * connectionSettings builds its result from whatever the fields hold, so LoadConnectionKeys has to
 * succeed first. ReadStoreCode goes its own way: it opens a separate IniFile and changes only
 * m_storeCode.
 */
#include "core/TWinini.h"

#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/Prompt.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

TWinini::TWinini()
{
    m_ini.load(ResolveIniPath(QStringLiteral("config.ini")));
    m_server.clear();
    m_database.clear();
}

QString TWinini::ResolveIniPath(const QString& fileName)
{
    const QString name = fileName.trimmed().isEmpty() ? QStringLiteral("config.ini") : fileName.trimmed();
    // The name config.ini, in whatever case, goes to apppaths::configFile(), while another name is
    // looked up in the program folder.
    if (name.compare(u"config.ini", Qt::CaseInsensitive) == 0)
        return apppaths::configFile();
    return apppaths::findCaseInsensitive(apppaths::programFolder(), name);
}

bool TWinini::LoadConnectionKeys(const QString& fileName, bool quiet)
{
    const QString path = ResolveIniPath(fileName);
    if (!QFileInfo::exists(path)) {
        if (!quiet)
            prompts::info(QStringLiteral("O arquivo ") + fileName + QStringLiteral(" não foi encontrado"),
                          QStringLiteral("WJX - Quorvel"));
        return false;
    }
    // --config naming a folder, or a file this user may not read, would
    // read as a file without keys
    const QFileInfo info(path);
    // This check and the one for existence come before m_ini.load, so a refusal here leaves m_ini
    // and the fields as they were.
    if (info.isDir() || !info.isReadable()) {
        if (!quiet)
            prompts::error(info.isDir() ? QStringLiteral("%1 é uma pasta: --config deve nomear o arquivo config.ini (por exemplo %2).")
                                              .arg(path, QDir(path).filePath(QStringLiteral("config.ini")))
                                        : QStringLiteral("O arquivo %1 não pode ser lido (permissões).").arg(path),
                           QStringLiteral("WJX - Quorvel"));
        return false;
    }
    m_ini.load(path);
    const QString c = QStringLiteral("Conexao");
    m_server = m_ini.readString(c, QStringLiteral("Server"));
    m_database = m_ini.readString(c, QStringLiteral("Database"));
    m_serverCentral = m_ini.readString(c, QStringLiteral("ServerCentral"));
    m_databaseCentral = m_ini.readString(c, QStringLiteral("DatabaseCentral"));
    m_loginName = m_ini.readString(c, QStringLiteral("USUARIO"), QStringLiteral("marlune"));
    m_passwordFlag = m_ini.readInt(c, QStringLiteral("Password"), 1);
    m_systemDateFlag = m_ini.readInt(c, QStringLiteral("DATASISTEMA"), 1);
    m_checkDateFormatFlag = m_ini.readInt(c, QStringLiteral("CHECAFORMATODATA"), 1);
    m_odbcName = m_ini.readString(c, QStringLiteral("ODBC"), QStringLiteral("MARLUNE"));
    m_ti = m_ini.readInt(c, QStringLiteral("TI"), 1);
    m_computerNumber = m_ini.readInt(c, QStringLiteral("COMPUTADOR"), 0);
    m_selectComputer = m_ini.readInt(QStringLiteral("REDE"), QStringLiteral("SELECIONACOMPUTADOR"), 0);
    m_networkPath = m_ini.readString(QStringLiteral("REDE"), QStringLiteral("caminhorede"));
    m_port = m_ini.readInt(c, QStringLiteral("Port"), 0);
    const QString driverText = m_ini.readString(c, QStringLiteral("Driver")).trimmed();
    // The driver is judged last: when its text is unknown the result is false, yet the fields
    // above already hold the values of the new file.
    const std::optional<db::Engine> engine = EngineOfDriver(driverText);
    if (!engine) {
        // another engine's name is never taken as SQLite
        if (!quiet)
            prompts::error(QStringLiteral("O valor ") + driverText + QStringLiteral(" de Conexao/Driver em ") + path
                               + QStringLiteral(" não é conhecido. Valores aceitos: ") + AcceptedDrivers() + QLatin1Char('.'),
                           QStringLiteral("WJX - Quorvel"));
        // Set on refusal too, so that the engine of an earlier load does not stay behind.
        m_engine = db::Engine::SQLite;
        return false;
    }
    m_engine = *engine;
    return true;
}

std::optional<db::Engine> TWinini::EngineOfDriver(const QString& driver)
{
    const QString d = driver.trimmed().toUpper();
    if (d.isEmpty() || d == u"SQLITE")
        return db::Engine::SQLite;
    if (d == u"PSQL" || d == u"POSTGRES" || d == u"POSTGRESQL")
        return db::Engine::PostgreSQL;
    return std::nullopt;
}

QString TWinini::AcceptedDrivers()
{
    return QStringLiteral("SQLITE (o padrão), PSQL, POSTGRES, POSTGRESQL");
}

QString TWinini::ReadStoreCode(const QString& fileName)
{
    const QString path = ResolveIniPath(fileName);
    // When the file is missing, the code read earlier is returned, or an empty text if none was
    // read.
    if (QFileInfo::exists(path)) {
        IniFile f(path);
        m_storeCode = f.readString(QStringLiteral("ABERTURA"), QStringLiteral("LOJA"), QStringLiteral("01"));
    }
    return m_storeCode;
}

db::Settings TWinini::connectionSettings() const
{
    db::Settings s;
    s.engine = m_engine;
    s.user = m_loginName;
    if (m_engine == db::Engine::SQLite) {
        QString file = m_database;
        // With the ini at /srv/app/config.ini, a Database of data/shop.db becomes
        // /srv/app/data/shop.db. An empty Database stays empty, because joining it would yield the
        // folder itself.
        if (!file.isEmpty() && QFileInfo(file).isRelative()) {
            const QString base = m_ini.path().isEmpty() ? apppaths::programFolder() : QFileInfo(m_ini.path()).absolutePath();
            file = QDir(base).filePath(file);
        }
        s.database = file;
        return s;
    }
    // "host:port" or "host,port" (the SQL Server form) in Server
    QString host = m_server;
    int port = m_port;
    // The last separator counts: dbhost:5433 has it at index 6, giving port 5433 and host dbhost.
    // If the text after it is no number, Server is kept whole, with the port of the Port key.
    const qsizetype sep = host.lastIndexOf(QRegularExpression(QStringLiteral("[:,]")));
    // Index 0 would leave an empty host, so a leading separator is not split off.
    if (sep > 0) {
        bool ok = false;
        const int p = host.mid(sep + 1).toInt(&ok);
        if (ok) {
            port = p;
            host = host.left(sep);
        }
    }
    s.host = host;
    s.port = port;
    s.database = m_database;
    return s;
}
