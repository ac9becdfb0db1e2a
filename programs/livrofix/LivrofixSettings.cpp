/*
 * Turns Config.ini into a plain settings struct and, separately, into an open named database
 * connection. The two paths share no state: ConnectDatabase loads the connection keys through its
 * own reader, so a path passed to Read does not reach it.
 */
#include "programs/livrofix/LivrofixSettings.h"

#include "core/IniFile.h"
#include "core/Db.h"
#include "core/SecretStore.h"
#include "core/TWinini.h"

namespace spedapp {

namespace {

// Ids are stored without punctuation because SpedFeeding compares them with cleaned ids:
// "11.222.333/0001-81, -" gives the single entry "11222333000181", the lone dash cleaning to
// nothing. Duplicates stay.
QStringList taxIds(const QString& text)
{
    QStringList out;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString id = CleanTaxId(part.trimmed());
        if (!id.isEmpty())
            out << id;
    }
    return out;
}

} // namespace

QString LivrofixSettings::FilePath() { return TWinini::ResolveIniPath(QStringLiteral("Config.ini")); }

LivrofixSettings LivrofixSettings::Read(const QString& path)
{
    const IniFile ini(path);
    LivrofixSettings s;
    s.database = ini.readString(QStringLiteral("Conexao"), QStringLiteral("DATABASE"), QString());
    s.server = ini.readString(QStringLiteral("Conexao"), QStringLiteral("SERVER"), QString());
    s.store = ini.readString(QStringLiteral("Emitente"), QStringLiteral("Loja"), QString()).trimmed();
    s.cards.establishmentTaxIds =
        taxIds(ini.readString(QStringLiteral("Cartoes"), QStringLiteral("EstabelecimentosCNPJ"), QString()));
    s.cards.operatorTaxIds = taxIds(ini.readString(QStringLiteral("Cartoes"), QStringLiteral("OperadorasCNPJ"), QString()));
    return s;
}

bool ConnectDatabase(const QString& connectionName)
{
    try {
        // Closed before the keys are read, so the early return below cannot leave an earlier
        // connection open under this name.
        db::close(connectionName);
        TWinini reader;
        if (!reader.LoadConnectionKeys(QStringLiteral("Config.ini"), true))
            return false;
        db::Settings settings = reader.connectionSettings();
        // the shared database login is the setting every program uses
        // (Conexao/USUARIO, "marlune" when it is not given)
        settings.applicationName = QStringLiteral("Livrofix");
        if (reader.UsesPassword()) {
            const SecretStore secrets = SecretStore::fromIni(reader.ini());
            // The specific password wins, then the default one, then an empty string; both are
            // looked up each time, since value_or evaluates its argument first.
            settings.password = secrets.get(SecretStore::databasePasswordName())
                                    .value_or(secrets.get(SecretStore::databaseDefaultPasswordName()).value_or(QString()));
        }
        db::open(settings, connectionName);
        return true;
    } catch (const std::exception&) {
        db::close(connectionName);
        return false;
    }
}

} // namespace spedapp
