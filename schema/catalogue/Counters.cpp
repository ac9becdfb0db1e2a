// Counter rows of the database routines. A routine that takes a number as
// "highest + 1" (document numbers, stock-movement ids, receivable keys) first
// locks its counter row here, so two workstations never take the same value:
// the second waits on the row until the first commits.

#include "schema/Catalogue.h"
#include "schema/catalogue/Fragments.h"

using namespace Qt::StringLiterals;

namespace schema::fragments {

void counters(CatalogueBuilder& b)
{
    b.table(u"tbContador"_s).progress(u"Criando: tbContador."_s)
        .cols({"Nome varchar(30) NOT NULL", "Chave varchar(60) NOT NULL", "Valor bigint NOT NULL default 0",
               "dtAlterado datetime NULL"})
        .pk(u"PK_tbContador"_s, {u"Nome"_s, u"Chave"_s});
}

} // namespace schema::fragments
