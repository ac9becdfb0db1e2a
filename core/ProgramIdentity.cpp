/*
 * Gives Qt the program's name and compiled-in version through static setters, which work before an
 * application object exists.
 */
#include "core/ProgramIdentity.h"

#include "core/BuildVersion.h"

#include <QCoreApplication>

namespace programidentity {

QString buildVersion()
{
    return QStringLiteral(SUITE_BUILD_VERSION);
}

void identify(const QString& applicationName)
{
    QCoreApplication::setApplicationName(applicationName);
    QCoreApplication::setApplicationVersion(buildVersion());
}

} // namespace programidentity
