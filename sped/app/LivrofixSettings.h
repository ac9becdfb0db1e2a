#pragma once
// Livrofix's own settings file, Config.ini in the program's folder: the
// connection (section Conexao: DATABASE, SERVER and the keys of the suite's
// config.ini for the engine), the preselected store (Emitente/Loja) and the
// card-operator tax ids (section Cartoes: EstabelecimentosCNPJ and
// OperadorasCNPJ, comma-separated). Missing keys read as empty.

#include "sped/app/SpedFeeding.h"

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

} // namespace spedapp
