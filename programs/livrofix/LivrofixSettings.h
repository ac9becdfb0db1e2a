#pragma once
// Livrofix's own settings file, Config.ini in the program's folder (or the
// file given with --config): the
// connection (section Conexao: DATABASE, SERVER and the keys of the suite's
// config.ini for the engine), the preselected store (Emitente/Loja) and the
// card-operator tax ids (section Cartoes: EstabelecimentosCNPJ and
// OperadorasCNPJ, comma-separated). Missing keys read as empty.

#include "programs/livrofix/SpedFeeding.h"

#include <QString>

namespace spedapp {

struct LivrofixSettings {
    QString database;
    QString server;
    QString store;
    CardOperators cards;

    static QString FilePath();
    static LivrofixSettings Read(const QString& path = FilePath());
};

// Opens the program's connection as the suite's shared login "MARLUNE",
// from the connection keys of Config.ini (the password from the suite's
// secret store, as every program takes it). false when the file, the keys or
// the server fail; the connection then stays closed.
bool ConnectDatabase(const QString& connectionName);

} // namespace spedapp
