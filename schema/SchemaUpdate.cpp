#include "schema/SchemaUpdate.h"

#include "core/Db.h"
#include "schema/CreateDatabase.h"

namespace schema {

void updateDatabase(QSqlDatabase db, const Progress& progress)
{
    if (progress)
        progress(QStringLiteral("Conectando ao banco de dados ") + db.databaseName());
    createCurrentDatabase(db, progress);
}

} // namespace schema
