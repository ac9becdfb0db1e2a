#include "schema/Catalogue.h"
#include "schema/catalogue/Fragments.h"

namespace schema::fragments {

void fiscalCodeTables(CatalogueBuilder& b)
{
    Q_UNUSED(b);
}

} // namespace schema::fragments
