#include "schema/Catalogue.h"
#include "schema/catalogue/Fragments.h"

namespace schema::fragments {

// The till's local work database: the operations of its change fund (the
// fund's value and date kept on its own row), the printer's unit codes and
// the printer's ICMS rate codes. The till creates them when its work
// database is new; the operations the change-fund dialog looks up are there
// from the start (a shop may add others).
void localWorkTables(CatalogueBuilder& b)
{
    b.table(QStringLiteral("Legendas"))
        .progress(QStringLiteral("Criando Tabela de Legendas"))
        .cols({"OPERACAO varchar(50) NOT NULL", "TITULO varchar(50) NULL", "CODIGO varchar(10) NULL", "DATA datetime NULL",
               "VALOR money default 0", "DISPONIVEL int NULL"})
        .pk(QStringLiteral("PK_Legendas"), {QStringLiteral("OPERACAO")});
    b.table(QStringLiteral("tbUnd"))
        .progress(QStringLiteral("Criando Tabela de Unidades do ECF"))
        .cols({"UND varchar(6) NOT NULL", "Codund varchar(2) NULL"})
        .pk(QStringLiteral("PK_tbUnd"), {QStringLiteral("UND")});
    b.table(QStringLiteral("Aliquota"))
        .progress(QStringLiteral("Criando Tabela de Alíquotas do ECF"))
        .cols({"Aliq varchar(4) NOT NULL", "Icms money NOT NULL"})
        .pk(QStringLiteral("PK_Aliquota"), {QStringLiteral("Aliq")});

    // the change fund, its withdrawal in cash and the sale screen's supply
    b.seed(QStringLiteral("Legendas"), {QStringLiteral("OPERACAO"), QStringLiteral("TITULO"), QStringLiteral("CODIGO")},
           {QStringLiteral("OPERACAO")},
           {{QStringLiteral("FUNDO DE TROCO"), QStringLiteral("FUNDO DE TROCO"), QStringLiteral("001")},
            {QStringLiteral("SANGRIA DINHEIRO"), QStringLiteral("SANGRIA"), QStringLiteral("001")},
            {QStringLiteral("SUPRIMENTO"), QStringLiteral("SUPRIMENTO"), QStringLiteral("001")}});
}

} // namespace schema::fragments
