/*
 * Passes the name dmAcessoGeral to DataModule and does nothing more.
 */
#include "core/TdmAcessoGeral.h"

TdmAcessoGeral::TdmAcessoGeral(QObject* parent)
    : DataModule(QStringLiteral("dmAcessoGeral"), parent)
{
}
