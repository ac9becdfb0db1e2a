// The finance tables as the finance data module writes them: every amount
// is money (BIGINT x 10000), the reversal flag of the cash book is always
// set, and the lookups of the cash book, the reversals and the receipts
// have their indexes.

#include "schema/Catalogue.h"
#include "schema/catalogue/Fragments.h"

using namespace Qt::StringLiterals;

namespace schema::fragments {

void cashAndTitleTables(CatalogueBuilder& b)
{
    // a company's cash accounts: one code sequence for every company
    b.table(u"tbCaixaEmpresa"_s)
        .cols({"CodCaixa varchar(4)", "Codemp varchar(4)", "Codcat varchar(4)", "NomCaixa varchar(60)", "Dtaini datetime",
               "Saldoini money", "CaixaDinheiro bit default 0"});

    // the cash book: the balance at a date walks an account's entries by
    // document date; receipts and payments find their entries by title
    b.table(u"tbMovCaixaEmpresa"_s)
        .cols({"Estornado bit NOT NULL default 0"})
        .index(u"IX_tbMovCaixaEmpresa_Codcaixa_dtadoc_Numlan"_s, {u"Codcaixa"_s, u"dtadoc"_s, u"Numlan"_s})
        .index(u"IX_tbMovCaixaEmpresa_idxCR"_s, {u"idxCR"_s})
        .index(u"IX_tbMovCaixaEmpresa_idxCP"_s, {u"idxCP"_s});

    // the store cash: the reversal of a receipt finds its movements by
    // instalment
    b.table(u"tbMovCaixaLoja"_s).index(u"IX_tbMovCaixaLoja_idxcr"_s, {u"idxcr"_s});
}

} // namespace schema::fragments
