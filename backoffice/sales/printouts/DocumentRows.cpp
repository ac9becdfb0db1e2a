/*
 * Opens a stored sales document and gathers its date, header and items; the open has to come
 * first, because both reads take their rows from the procedure afterwards.
 */
#include "backoffice/sales/printouts/DocumentRows.h"

#include "backoffice/sales/Tdmpedidos.h"

namespace textdocs::detail {

Document OpenDocument(Tdmpedidos& pedidos, const QString& number, const QString& dateText, const QString& store, const QString& party,
                      int status)
{
    Document d;
    d.day = DateOf(dateText);
    d.rows = pedidos.OpenNoteInvoice(number, d.day.startOfDay(), store, party, status);
    d.header = Header(pedidos.sp_NotaFatura());
    d.items = Items(pedidos.sp_NotaFatura());
    return d;
}

}  // namespace textdocs::detail
