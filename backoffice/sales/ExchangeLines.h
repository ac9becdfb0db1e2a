#pragma once
// The sale screen's flag HasExchangeLines: the sale being printed holds
// exchange lines. The sale-document module sets it when it totals a
// session's work lines (TdtmVenda::GetCartSaleTotal); the note lists set it
// from a document's TROCA before they print; the document printing
// dispatcher reads it at each call.

bool& HasExchangeLines();
