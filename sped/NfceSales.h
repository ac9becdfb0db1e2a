#pragma once
// A sale (Notven aliased "n") documented by an NFC-e of tbNFCe, which the
// fiscal files leave out of the printer's coupons: its fiscal number is the
// note's, or in offline contingency "CT-" and the note's number, the whole
// nine digits as the till writes it or their last six as the NFC-e console
// writes it. The same SQL on both engines.

namespace sped {

inline constexpr char kNfceDocumentedSale[] =
    "EXISTS (SELECT 1 FROM tbNFCe e WHERE e.Numnfi = n.Numnfi AND (e.NUMNFCE = n.NumeroNF"
    " OR 'CT-' || e.NUMNFCE = n.NumeroNF OR 'CT-' || SUBSTR(e.NUMNFCE, 4, 6) = n.NumeroNF))";

} // namespace sped
