#pragma once
// A stored sales document read for the text documents: its date, the first
// row of Sp_Nota_Fatura as its header and the rows that carry an item.

#include "textprint/documents/TextDocumentParts.h"

#include <QString>

class Tdmpedidos;

namespace textdocs::detail {

Document OpenDocument(Tdmpedidos& pedidos, const QString& number, const QString& dateText, const QString& store, const QString& party,
                      int status);

}  // namespace textdocs::detail
