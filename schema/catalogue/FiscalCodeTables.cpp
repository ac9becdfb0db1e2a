/*
 * Declares the fiscal code tables on the CatalogueBuilder and hands over the rows each one starts
 * with. Every table goes through the same two steps: its columns, and a key where it has one, are
 * declared first, then seed receives the column names, the identifying columns and the rows. Rows
 * come from literal lists turned into variants by rows(), from helpers that derive them
 * (cofinsRows, icmsRateRows, sefazStatusRows), or from codetables::seedRows under the table's
 * name. The helpers keep no state between calls, so the builder alone carries the result. The last
 * argument of seed decides whether a shop's edits outlive an update.
 */
#include "schema/Catalogue.h"
#include "schema/CodeTables.h"
#include "schema/catalogue/Fragments.h"

#include "core/Money.h"

#include <QSet>

#include <array>
#include <initializer_list>
#include <utility>

using namespace Qt::StringLiterals;

namespace schema::fragments {

namespace {

using TextPairs = std::initializer_list<std::pair<const char*, const char*>>;
using IntPairs = std::initializer_list<std::pair<int, const char*>>;

// Decodes one literal of this source into a QString. The texts carry accents and dashes that take
// several bytes in UTF-8, so a Latin-1 conversion would turn each of them into two or three wrong
// characters.
QString utf8(const char* s)
{
    return QString::fromUtf8(s);
}

// Turns each pair into a row of two text cells, in list order. Codes stay text here, so a leading
// zero survives: "01" is stored as "01" and not as 1. Callers name TextPairs or IntPairs in front
// of the braces, which is what picks between the two overloads.
QList<QVariantList> rows(TextPairs pairs)
{
    QList<QVariantList> out;
    // The strings are copied into the rows, so nothing in the result refers to the caller's
    // temporary list once the call has ended.
    for (const auto& p : pairs)
        out.append({utf8(p.first), utf8(p.second)});
    return out;
}

// Same as the text version, but the first cell holds an int, to match the tables whose code column
// is declared int (idCRT, IdOrigem, idCSOSN). It suits codes where a leading zero has no meaning.
QList<QVariantList> rows(IntPairs pairs)
{
    QList<QVariantList> out;
    for (const auto& p : pairs)
        out.append({p.first, utf8(p.second)});
    return out;
}

// The 33 PIS situation codes; COFINS shares them but for four texts.
QList<QVariantList> pisRows()
{
    // These rows feed two tables. A code added or reworded here also reaches the COFINS table,
    // except for the texts of 51, 55, 56 and 66, which cofinsRows replaces. The spelling matters
    // down to the dash and the comma, since some of those four differ from their COFINS
    // counterpart in nothing else.
    return rows(TextPairs{
        {"01", "Operação Tributável com Alíquota Básica"},
        {"02", "Operação Tributável com Alíquota Diferenciada"},
        {"03", "Operação Tributável com Alíquota por Unidade de Medida de Produto"},
        {"04", "Operação Tributável Monofásica - Revenda a Alíquota Zero"},
        {"05", "Operação Tributável por Substituição Tributária"},
        {"06", "Operação Tributável a Alíquota Zero"},
        {"07", "Operação Isenta da Contribuição"},
        {"08", "Operação sem Incidência da Contribuição"},
        {"09", "Operação com Suspensão da Contribuição"},
        {"49", "Outras Operações de Saída"},
        {"50", "Operação com Direito a Crédito - Vinculada Exclusivamente a Receita Tributada no Mercado Interno"},
        {"51", "Operação com Direito a Crédito – Vinculada Exclusivamente a Receita Não Tributada no Mercado Interno"},
        {"52", "Operação com Direito a Crédito - Vinculada Exclusivamente a Receita de Exportação"},
        {"53", "Operação com Direito a Crédito - Vinculada a Receitas Tributadas e Não-Tributadas no Mercado Interno"},
        {"54", "Operação com Direito a Crédito - Vinculada a Receitas Tributadas no Mercado Interno e de Exportação"},
        {"55", "Operação com Direito a Crédito - Vinculada a Receitas Não-Tributadas no Mercado Interno e de Exportação"},
        {"56", "Operação com Direito a Crédito - Vinculada a Receitas Tributadas e Não-Tributadas no Mercado Interno, e de Exportação"},
        {"60", "Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita Tributada no Mercado Interno"},
        {"61", "Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita Não-Tributada no Mercado Interno"},
        {"62", "Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita de Exportação"},
        {"63", "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas e Não-Tributadas no Mercado Interno"},
        {"64", "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas no Mercado Interno e de Exportação"},
        {"65", "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Não-Tributadas no Mercado Interno e de Exportação"},
        {"66", "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas e Não-Tributadas no Mercado Interno, e de Exportação"},
        {"67", "Crédito Presumido - Outras Operações"},
        {"70", "Operação de Aquisição sem Direito a Crédito"},
        {"71", "Operação de Aquisição com Isenção"},
        {"72", "Operação de Aquisição com Suspensão"},
        {"73", "Operação de Aquisição a Alíquota Zero"},
        {"74", "Operação de Aquisição sem Incidência da Contribuição"},
        {"75", "Operação de Aquisição por Substituição Tributária"},
        {"98", "Outras Operações de Entrada"},
        {"99", "Outras Operações"},
    });
}

// Starts from a copy of the PIS rows and overwrites the description wherever the code is in the
// short list, so both tables have the same codes in the same order. For example, 56 loses the
// comma before "e de Exportação", while 50 passes through unchanged.
QList<QVariantList> cofinsRows()
{
    QList<QVariantList> out = pisRows();
    const TextPairs differ{
        {"51", "Operação com Direito a Crédito - Vinculada Exclusivamente a Receita Não-Tributada no Mercado Interno"},
        {"55", "Operação com Direito a Crédito - Vinculada a Receitas Não Tributadas no Mercado Interno e de Exportação"},
        {"56", "Operação com Direito a Crédito - Vinculada a Receitas Tributadas e Não-Tributadas no Mercado Interno e de Exportação"},
        {"66", "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas e Não-Tributadas no Mercado Interno e de Exportação"},
    };
    // The rows are taken by reference so that the new text lands in the list being returned. A
    // code in the short list that has no PIS row matches nothing and is dropped silently: this
    // loop replaces texts and never adds rows. Comparing as Latin-1 is enough because the codes
    // are plain digits.
    for (QVariantList& r : out)
        for (const auto& d : differ)
            if (r.at(0).toString() == QLatin1String(d.first))
                r[1] = utf8(d.second);
    return out;
}

// Interstate ICMS rates: every ordered pair of the 27 states and "EX"
// (abroad), issuer first.
// Every state under its own code in capitals, Alagoas as "AL" in both
// columns. Older seeds wrote the issuer "Al", which the case-blind
// comparison of their server matched; here the rate is looked up by the
// state's code as the issuer and recipient carry it, compared as the
// engine stores it (exactly, on SQLite), so "Al" would leave an issuer in
// Alagoas without any rate and refuse every one of its invoices.
QList<QVariantList> icmsRateRows()
{
    // 28 entries, the 27 federative units plus EX, so the two loops below give 28 x 28 = 784 rows,
    // including each state paired with itself. A code missing from this list would have no rate
    // either as issuer or as recipient.
    const QStringList states{u"AC"_s, u"AL"_s, u"AM"_s, u"AP"_s, u"BA"_s, u"CE"_s, u"DF"_s, u"ES"_s, u"GO"_s, u"MA"_s,
                             u"MG"_s, u"MS"_s, u"MT"_s, u"PA"_s, u"PB"_s, u"PE"_s, u"PI"_s, u"PR"_s, u"RJ"_s, u"RN"_s,
                             u"RO"_s, u"RR"_s, u"RS"_s, u"SC"_s, u"SE"_s, u"SP"_s, u"TO"_s, u"EX"_s};
    // States whose rate inside their own borders is 17. The set is consulted only when issuer and
    // recipient are equal, so it has no influence on a sale between two states.
    const QSet<QString> internal17{u"AC"_s, u"ES"_s, u"GO"_s, u"MS"_s, u"MT"_s, u"PA"_s, u"RR"_s, u"SC"_s};
    // Espírito Santo (ES) is not in this set, and that shows in both directions: SP to ES gives 7,
    // while ES to SP gives 12. Adding it would change its rates as issuer and as recipient.
    const QSet<QString> southSoutheast{u"MG"_s, u"PR"_s, u"RJ"_s, u"RS"_s, u"SC"_s, u"SP"_s};
    // Picks the rate for one ordered pair; the tests run from the most special case to the most
    // general, and the first that applies wins. The result is decimal text, a pointer to a string
    // literal that stays valid after the return, and is converted by money() when the row is
    // built.
    auto rate = [&](const QString& from, const QString& to) -> const char* {
        // This test has to come before the one for equal codes: EX to EX must give 4, and would
        // otherwise fall through to the internal rate of 18.
        if (from == u"EX" || to == u"EX")
            return "4";
        // Sales inside one state: 17 for the set above, 17.5 for RO, 20 for RJ and 18 for the
        // remaining states, so SP to SP gives 18. A state with a different internal rate needs its
        // own test before the final return.
        if (from == to) {
            if (internal17.contains(from))
                return "17";
            if (from == u"RO")
                return "17.5";
            if (from == u"RJ")
                return "20";
            return "18";
        }
        // Between two different states the rate depends on the direction. SP to BA gives 7,
        // because only the issuer is in the set; BA to SP gives 12, and so does SP to MG, where
        // both are. Swapping the arguments would therefore give wrong rates without any error.
        if (southSoutheast.contains(from))
            return southSoutheast.contains(to) ? "12" : "7";
        return "12";
    };
    // The cells are issuer, recipient, rate, the same order as the column list in the seed call of
    // tbFiscalAliqICMS. Since both state columns are varchar(2), exchanging them would still load.
    QList<QVariantList> out;
    for (const QString& from : states)
        for (const QString& to : states)
            out.append({from, to, money(rate(from, to))});
    return out;
}

// The published status codes, with a tab for an explanation the list does
// not give, and the suite's own code 1000.
QList<QVariantList> sefazStatusRows()
{
    // The 4 is the number of columns seeded into this table. The loop below relies on it, because
    // it reads and writes cell 3, the Descricao column, of every row.
    QList<QVariantList> out = codetables::seedRows(u"tbFiscalRetornosSEFAZ"_s, 4);
    // Only rows without an explanation are changed; a text given by the list stays as it is. The
    // check covers a null string as well as an empty one.
    for (QVariantList& r : out)
        if (r[3].toString().isEmpty())
            r[3] = u"\t"_s;
    // Appended after the loop, so this row brings its own tab in the last cell. The code uses the
    // full width of Codigo, which is varchar(4).
    out.append({u"1000"_s, QString(u""_s),
                utf8("Ocorreu um erro interno no sistema, reenvie o NF-e ou entre em contato com o Suporte Técnico"),
                u"\t"_s});
    return out;
}

} // namespace

// The fiscal code tables and their fixed rows. The tables marked reload are
// emptied and loaded again on every update, so their contents always equal
// these rows; the others receive their rows once and keep what the shop
// changes afterwards.
void fiscalCodeTables(CatalogueBuilder& b)
{
    // --- reloaded on every update --------------------------------------

    b.table(u"tbFiscalCRT"_s).progress(u"Criando tabela: tbFiscalCRT."_s)
        .cols({"idCRT int NOT NULL", "desCRT varchar(250) NOT NULL"})
        .pk(u"PK_tbCRT"_s, {u"idCRT"_s});
    // The seed arguments are the table, the columns filled, the columns that identify a row, the
    // rows and the reload flag. The cells of a row are matched to the columns by position, so a
    // change in the column list must be made in the rows too. The closing true marks the table as
    // reloaded; the seeds that leave it out belong to the tables that keep a shop's changes.
    b.seed(u"tbFiscalCRT"_s, {u"idCRT"_s, u"desCRT"_s}, {u"idCRT"_s},
           rows(IntPairs{{1, "SIMPLES NACIONAL"}, {2, "SIMPLES NACIONAL - EXCESSO SUBLIMITE"}, {3, "REGIME NORMAL"}}),
           true);

    b.table(u"tbFiscalORIGEM"_s).progress(u"Criando tabela: tbFiscalOrigem."_s)
        .cols({"IdOrigem int NOT NULL", "desOrigem varchar(250) NOT NULL"})
        .pk(u"PK_tbOrigem"_s, {u"IdOrigem"_s});
    // 0 is a real origin code here, so code that reads this table cannot take zero to mean that no
    // origin was given. The description of 4 is written as two adjacent literals that the compiler
    // joins; the space at the end of the first part keeps the words separate.
    b.seed(u"tbFiscalORIGEM"_s, {u"IdOrigem"_s, u"desOrigem"_s}, {u"IdOrigem"_s},
           rows(IntPairs{
               {0, "NACIONAL - exceto as indicadas nos códigos 3 a 5"},
               {1, "ESTRANGEIRA - Imp. direta, exceto a indicada no código 6"},
               {2, "ESTRANGEIRA - Adq. no merc.int., exceto a indicada no código 7"},
               {3, "NACIONAL - Merc. ou bem com Conteúdo de Importação superior a 40%"},
               {4, "NACIONAL - cuja produção tenha sido feita em conformidade com os processos produtivos básicos de que "
                   "tratam o Decreto-Lei nº 288/67, e as Leis nºs 8.248/91, 8.387/91, 10.176/01 e 11.484/07"},
               {5, "NACIONAL - merc. ou bem com Conteúdo de Importação inferior ou igual a 40%"},
               {6, "ESTRANGEIRA - Imp. direta, sem similar nacional, constante em lista de Resolução CAMEX"},
               {7, "ESTRANGEIRA - Adq. no merc.int., sem similar nacional, constante em lista de Resolução CAMEX\""},
           }),
           true);

    b.table(u"tbFiscalTipoItem"_s).progress(u"Criando tabela: tbFiscalTipoItem."_s)
        .cols({"idITEM varchar(2) NOT NULL", "desITEM varchar(250) NOT NULL"})
        .pk(u"PK_tbFiscalTipoItem"_s, {u"idITEM"_s});
    // The codes are two-character text and run from 00 to 10, then jump to 99 for the rest. They
    // must be compared as text: the number 1 is not the stored "01".
    b.seed(u"tbFiscalTipoItem"_s, {u"idITEM"_s, u"desITEM"_s}, {u"idITEM"_s},
           rows(TextPairs{
               {"00", "Mercadoria para Revenda"}, {"01", "Matéria-Prima"}, {"02", "Embalagem"},
               {"03", "Produto em Processo"}, {"04", "Produto Acabado"}, {"05", "Subprodutoa"},
               {"06", "Produto Intermediário"}, {"07", "Material de Uso e Consumo"}, {"08", "Ativo Imobilizado"},
               {"09", "Serviços"}, {"10", "Outros insumos"}, {"99", "Outras"},
           }),
           true);

    b.table(u"tbFiscalCSDF"_s).progress(u"Criando tabela: tbFiscalCSDF."_s)
        .cols({"idCSDF varchar(2) NOT NULL", "desCSDF varchar(250) NOT NULL"})
        .pk(u"PK_tbFiscalCSDF"_s, {u"idCSDF"_s});
    // The codes 00 to 08 appear again in tbFiscalSituacaoDocumento with other wording. The two
    // lists are independent: this one is reloaded on every update and that one is not, so a
    // correction here does not carry over.
    b.seed(u"tbFiscalCSDF"_s, {u"idCSDF"_s, u"desCSDF"_s}, {u"idCSDF"_s},
           rows(TextPairs{
               {"00", "Documento regular"},
               {"01", "Escrituração extemporânea de documento regular"},
               {"02", "Documento cancelado"},
               {"03", "Escrituração extemporânea de documento cancelado"},
               {"04", "NF-e, NFC-e ou CT-e - denegado"},
               {"05", "NF-e, NFC-e ou CT-e - Numeração inutilizada"},
               {"06", "Documento Fiscal Complementar"},
               {"07", "Escrituração extemporânea de documento complementar"},
               {"08", "Documento Fiscal emitido com base em Regime Especial ou Norma Específica"},
           }),
           true);

    b.table(u"tbFiscalCSOSN"_s).progress(u"Criando tabela: tbFiscalCSOSN."_s)
        .cols({"idCSOSN int NOT NULL", "desCSOSN varchar(250) NOT NULL"})
        .pk(u"PK_tbCSOSN"_s, {u"idCSOSN"_s});
    // These codes all have three digits and no leading zero, so an int column holds them without
    // loss, unlike the two-character codes of tbFiscalCSTICMS below.
    b.seed(u"tbFiscalCSOSN"_s, {u"idCSOSN"_s, u"desCSOSN"_s}, {u"idCSOSN"_s},
           rows(IntPairs{
               {101, "TRIB. PELO SIMPLES NACIONAL COM PERMISSÃO DE CRÉDITO"},
               {102, "TRIB. PELO SIMPLES NACIONAL SEM PERMISSÃO DE CRÉDITO"},
               {103, "ISENÇÃO DO ICMS NO SIMPLES NACIONAL PARA FAIXA DE RECEITA BRUTA"},
               {201, "TRIB. PELO SIMPLES NACIONAL COM PERMISSÃO DE CRÉDITO E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA"},
               {202, "TRIB. PELO SIMPLES NACIONAL SEM PERMISSÃO DE CRÉDITO E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA"},
               {203, "ISENÇÃO DO ICMS NO SIMPLES NACIONAL PARA FAIXA DE RECEITA BRUTA E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA"},
               {300, "IMUNE"},
               {400, "NÃO TRIBUTADA PELO SIMPLES NACIONAL"},
               {500, "ICMS COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA OU POR ANTECIPAÇÃO"},
               {900, "OUTROS"},
           }),
           true);

    // The constraint name does not follow the table name: it is PK_tbFiscalSITICMS on
    // tbFiscalCSTICMS. The same goes for PK_tbCRT, PK_tbOrigem, PK_tbCSOSN and, on tbFiscalNCM,
    // PK_tbFiscalCSDF3. Anything that refers to a key by name has to use the name written here and
    // not build it from the table's.
    b.table(u"tbFiscalCSTICMS"_s).progress(u"Criando tabela: tbFiscalCSTICMS."_s)
        .cols({"IDCSTICMS varchar(2) NOT NULL", "DESCSTICMS varchar(250) NOT NULL"})
        .pk(u"PK_tbFiscalSITICMS"_s, {u"IDCSTICMS"_s});
    b.seed(u"tbFiscalCSTICMS"_s, {u"IDCSTICMS"_s, u"DESCSTICMS"_s}, {u"IDCSTICMS"_s},
           rows(TextPairs{
               {"00", "Tributada integralmente"},
               {"10", "Tributada e com cobrança do ICMS por substituição tributária"},
               {"20", "Com redução de base de cálculo"},
               {"30", "Isenta ou não tributada e com cobrança do ICMS por"},
               {"40", "Isenta"},
               {"41", "Não tributada"},
               {"50", "Suspensão"},
               {"51", "Diferimento"},
               {"60", "ICMS cobrado anteriormente por substituição tributária"},
               {"70", "Com redução de base de cálculo e cobrança do ICMS por"},
               {"90", "Outras"},
           }),
           true);

    b.table(u"tbFiscalCSTIPI"_s).progress(u"Criando tabela: tbFiscalCSTIPI."_s)
        .cols({"IDCSTIPI varchar(2) NOT NULL", "DESCSTIPI varchar(250) NOT NULL"})
        .pk(u"PK_tbFiscalCSTIPI"_s, {u"IDCSTIPI"_s});
    // The code tells the direction of the goods: 00 to 05 and 49 are entries, 50 to 55 and 99 are
    // exits. The two groups run in parallel, 50 apart, so the exempt entry 02 answers to the
    // exempt exit 52.
    b.seed(u"tbFiscalCSTIPI"_s, {u"IDCSTIPI"_s, u"DESCSTIPI"_s}, {u"IDCSTIPI"_s},
           rows(TextPairs{
               {"00", "Entrada com Recuperação de Crédito"},
               {"01", "Entrada Tributável com Alíquota Zero"},
               {"02", "Entrada Isenta"},
               {"03", "Entrada Não-Tributada"},
               {"04", "Entrada Imune"},
               {"05", "Entrada com Suspensão"},
               {"49", "Outras Entradas"},
               {"50", "Saída Tributada"},
               {"51", "Saída Tributável com Alíquota Zero"},
               {"52", "Saída Isenta"},
               {"53", "Saída Não-Tributada"},
               {"54", "Saída Imune"},
               {"55", "Saída com Suspensão"},
               {"99", "Outras Saídas"},
           }),
           true);

    b.table(u"tbFiscalCSTPIS"_s).progress(u"Criando tabela: tbFiscalCSTPIS."_s)
        .cols({"idCSTPIS varchar(2) NOT NULL", "desCSTPIS varchar(250) NOT NULL"})
        .pk(u"PK_tbFiscalCSTPIS"_s, {u"idCSTPIS"_s});
    // The primary key allows each code once, so pisRows must not list a code twice. The COFINS
    // table below takes its rows from the same source but has no such key.
    b.seed(u"tbFiscalCSTPIS"_s, {u"idCSTPIS"_s, u"desCSTPIS"_s}, {u"idCSTPIS"_s}, pisRows(), true);

    // no primary key: the table takes a repeated code
    b.table(u"tbFiscalCSTCOFINS"_s).progress(u"Criando tabela: tbFiscalCSTCOFINS."_s)
        .cols({"idCSTCOFINS varchar(2) NOT NULL", "desCSTCOFINS varchar(250) NOT NULL"});
    // The code is still named as the identifying column for the seed, although the table itself
    // does not enforce that it is unique.
    b.seed(u"tbFiscalCSTCOFINS"_s, {u"idCSTCOFINS"_s, u"desCSTCOFINS"_s}, {u"idCSTCOFINS"_s}, cofinsRows(), true);

    // BACEN country codes with every code of the NF-e schema's country
    // table; only the code and the name are filled
    b.table(u"tbPais"_s).progress(u"Criando tabela: tbPais."_s)
        .cols({"idPais int NOT NULL", "Pais varchar(50)", "Sigla varchar(10)", "Moeda int"});
    // Sigla and Moeda are not in the column list, so the seed supplies no value for them. As the
    // table is emptied on every update, anything entered in those two columns is lost at the next
    // one.
    b.seed(u"tbPais"_s, {u"idPais"_s, u"Pais"_s}, {u"idPais"_s}, codetables::seedRows(u"tbPais"_s, 2, {0}), true);

    // status codes answered by the SEFAZ web services, the whole published
    // list from its data file, and the suite's own 1000 for an internal
    // error; Descricao holds a tab where the code has no longer explanation
    b.table(u"tbFiscalRetornosSEFAZ"_s).progress(u"Criando tabela: tbFiscalRetornosSEFAZ."_s)
        .cols({"Codigo varchar(4) NOT NULL", "TipoDoc varchar(20)", "Motivo varchar(255)", "Descricao text"});
    // The column order is tied to sefazStatusRows, which puts the tab into the fourth cell; moving
    // Descricao would put the tab into another column. The table has no primary key, so its
    // definition does not prevent two rows with the same Codigo.
    b.seed(u"tbFiscalRetornosSEFAZ"_s, {u"Codigo"_s, u"TipoDoc"_s, u"Motivo"_s, u"Descricao"_s}, {u"Codigo"_s},
           sefazStatusRows(), true);

    // --- created with their rows when missing ---------------------------

    b.table(u"tbMunicipio"_s).progress(u"Criando tabela: tbMunicipio."_s)
        .cols({"UF varchar(2) NOT NULL", "munic varchar(5) NOT NULL", "NomeMunic varchar(70) NOT NULL",
               "NomeUf varchar(50) NOT NULL", "SiglaUF varchar(2) NOT NULL"})
        .pk(u"PK_tbMunicipio"_s, {u"UF"_s, u"munic"_s});
    // A municipality is identified by UF and munic together: the same munic value may occur under
    // several UF values, so a lookup by munic alone can return the wrong town. There is no reload
    // flag, so rows a shop has edited stay.
    b.seed(u"tbMunicipio"_s, {u"UF"_s, u"munic"_s, u"NomeMunic"_s, u"NomeUf"_s, u"SiglaUF"_s}, {u"UF"_s, u"munic"_s},
           codetables::seedRows(u"tbMunicipio"_s, 5));

    // one row per CEST and NCM pair; no primary key
    b.table(u"tbFiscalCEST"_s).progress(u"Criando tabela: tbFiscalCEST."_s)
        .cols({"CEST varchar(7) NOT NULL", "NCM varchar(8)", "DESCRICAO varchar(512)"});
    // CEST alone does not identify a row, because one CEST can be listed with several NCM codes. A
    // lookup by CEST must therefore expect more than one result, and a join on it alone multiplies
    // rows.
    b.seed(u"tbFiscalCEST"_s, {u"CEST"_s, u"NCM"_s, u"DESCRICAO"_s}, {u"CEST"_s, u"NCM"_s},
           codetables::seedRows(u"tbFiscalCEST"_s, 3));

    b.table(u"tbFiscalInventarioMotivo"_s).progress(u"Criando tabela: tbFiscalInventarioMotivo."_s)
        .cols({"MOT_INV varchar(2) NOT NULL", "DES_MOT varchar(200) NOT NULL"})
        .pk(u"PK_tbFiscalInventarioMotivo"_s, {u"MOT_INV"_s});
    // Seeded without the reload flag, like the tables around it, so a description reworded by the
    // shop remains after an update, and a text corrected here does not replace one already stored.
    b.seed(u"tbFiscalInventarioMotivo"_s, {u"MOT_INV"_s, u"DES_MOT"_s}, {u"MOT_INV"_s},
           rows(TextPairs{
               {"01", "FINAL DO PERÍODO"},
               {"02", "NA MUDANÇA DA FORMA DE TRIBUTAÇÃO DA MERCADORIA (ICMS)"},
               {"03", "NA SOLICITAÇÃO DA BAIXA CADASTRAL, PARALISAÇÃO TEMPORÁRIA E OUTRAS SITUAÇÕES"},
               {"04", "NA ALTERAÇÃO DE REGIME DE PAGAMENTO - CONDIÇÃO DO CONTRIBUINTE"},
               {"05", "POR DETERMINAÇÃO DO FISCO"},
           }));

    b.table(u"tbFiscalInventarioPropriedade"_s).progress(u"Criando tabela: tbFiscalInventarioPropriedade."_s)
        .cols({"IND_PROP varchar(1) NOT NULL", "DES_PROP varchar(60) NOT NULL"})
        .pk(u"PK_tbFiscalInventarioPropriedade"_s, {u"IND_PROP"_s});
    // The code is the one-character text "0", "1" or "2" and tells owner and holder apart: 1 is
    // the declarant's own item held by others, 2 is an item of others held by the declarant.
    b.seed(u"tbFiscalInventarioPropriedade"_s, {u"IND_PROP"_s, u"DES_PROP"_s}, {u"IND_PROP"_s},
           rows(TextPairs{
               {"0", "ITEM DE PROPRIEDADE DO INFORMANTE E EM SEU PODER"},
               {"1", "ITEM DE PROPRIEDADE DO INFORMANTE EM POSSE DE TERCEIROS"},
               {"2", "ITEM DE PROPRIEDADE DE TERCEIROS EM POSSE DO INFORMANTE"},
           }));

    // document models with the SPED registers that report them
    b.table(u"tbFiscalModeloDocumento"_s).progress(u"Criando tabela: tbFiscalModeloDocumento."_s)
        .cols({"Cod_Mod varchar(2) NOT NULL", "Nom_Mod varchar(250) NOT NULL", "Reg_Pai varchar(250) NOT NULL"})
        .pk(u"PK_tbFiscalModeloDocumento"_s, {u"Cod_Mod"_s});
    {
        // Three texts per row, which the pair lists of rows() cannot hold, hence a list of its
        // own. The last is one or more register names joined by commas without spaces, such as
        // "C300,C350,C400" for model 02, so a reader must split it before comparing. Some codes
        // contain a letter (1B, 2D, 8B), which rules out a numeric column.
        const std::initializer_list<std::array<const char*, 3>> models{
            {"01", "Nota Fiscal", "C100"},
            {"1B", "Nota Fiscal Avulsa", "C100"},
            {"02", "Nota Fiscal de Venda a Consumidor", "C300,C350,C400"},
            {"2D", "Cupom Fiscal", "C400"},
            {"2E", "Cupom Fiscal Bilhete de Passagem", "D350"},
            {"04", "Nota Fiscal de Produtor", "C100"},
            {"06", "Nota Fiscal/Conta de Energia Elétrica", "C500,C600,C700"},
            {"07", "Nota Fiscal de Serviço de Transporte", "D100"},
            {"08", "Conhecimento de Transporte Rodoviário de Cargas", "D100"},
            {"8B", "Conhecimento de Transporte de Cargas Avulso", "D100"},
            {"09", "Conhecimento de Transporte Aquaviário de Cargas", "D100"},
            {"10", "Conhecimento Aéreo", "D100"},
            {"11", "Conhecimento de Transporte Ferroviário de Cargas", "D100"},
            {"13", "Bilhete de Passagem Rodoviário", "D300"},
            {"14", "Bilhete de Passagem Aquaviário", "D300"},
            {"15", "Bilhete de Passagem e Nota de Bagagem", "D300"},
            {"16", "Bilhete de Passagem Ferroviário", "D300"},
            {"18", "Resumo de Movimento Diário", "D400"},
            {"21", "Nota Fiscal de Serviço de Comunicação", "D500,D600,D695"},
            {"22", "Nota Fiscal de Serviço de Telecomunicação", "D500,D600,D695"},
            {"26", "Conhecimento de Transporte Multimodal de Cargas", "D100"},
            {"27", "Nota Fiscal De Transporte Ferroviário De Carga", "D100"},
            {"28", "Nota Fiscal/Conta de Fornecimento de Gás Canalizado", "C500,C600"},
            {"29", "Nota Fiscal/Conta de Fornecimento de Água Canalizada", "C500,C600"},
            {"55", "Nota Fiscal Eletrônica (NF-e)", "C100"},
            {"57", "Conhecimento de Transporte Eletrônico (CT-e)", "D100"},
            {"59", "Cupom Fiscal Eletrônico (CF-e-SAT)", "C800,C850"},
            {"60", "Cupom Fiscal Eletrônico (CF-e-ECF)", "C400"},
            {"65", "Nota Fiscal Eletrônica ao Consumidor Final (NFC-e)", "C100"},
        };
        // Builds the rows by hand in the order Cod_Mod, Nom_Mod, Reg_Pai, matching the column list
        // of the seed below. All three are text columns, so a swapped pair would raise no type
        // error.
        QList<QVariantList> r;
        for (const auto& m : models)
            r.append({utf8(m[0]), utf8(m[1]), utf8(m[2])});
        b.seed(u"tbFiscalModeloDocumento"_s, {u"Cod_Mod"_s, u"Nom_Mod"_s, u"Reg_Pai"_s}, {u"Cod_Mod"_s}, r);
    }

    b.table(u"tbFiscalSituacaoDocumento"_s).progress(u"Criando tabela: tbFiscalSituacaoDocumento."_s)
        .cols({"Cod_Sit varchar(2) NOT NULL", "Nom_Sit varchar(250) NOT NULL"})
        .pk(u"PK_tbFiscalSituacaoDocumento"_s, {u"Cod_Sit"_s});
    // Holds the same codes as tbFiscalCSDF, worded differently, for example 01 as "Documento
    // regular extemporâneo". Since it is seeded once, its texts can differ from one shop to
    // another.
    b.seed(u"tbFiscalSituacaoDocumento"_s, {u"Cod_Sit"_s, u"Nom_Sit"_s}, {u"Cod_Sit"_s},
           rows(TextPairs{
               {"00", "Documento regular"},
               {"01", "Documento regular extemporâneo"},
               {"02", "Documento cancelado"},
               {"03", "Documento cancelado extemporâneo"},
               {"04", "NFe denegada"},
               {"05", "Nfe – Numeração inutilizada"},
               {"06", "Documento Fiscal Complementar"},
               {"07", "Documento Fiscal Complementar extemporâneo."},
               {"08", "Documento Fiscal emitido com base em Regime Especial ou Norma Específica"},
           }));

    // the indicator tables of the CT-e records
    b.table(u"tbFiscalCTeIndicadorOperacao"_s)
        .cols({"Ind_Oper varchar(1) NOT NULL", "Nom_Oper varchar(50) NOT NULL"})
        .pk(u"PK_tbFiscalCTeIndicadorOperacao"_s, {u"Ind_Oper"_s});
    // This table and the three CT-e tables after it set no progress text, unlike the other tables
    // declared in this function.
    b.seed(u"tbFiscalCTeIndicadorOperacao"_s, {u"Ind_Oper"_s, u"Nom_Oper"_s}, {u"Ind_Oper"_s},
           rows(TextPairs{{"0", "Aquisição"}, {"1", "Prestação"}}));

    b.table(u"tbFiscalCTeIndicadorEmitente"_s)
        .cols({"Ind_Emit varchar(1) NOT NULL", "Nom_Emit varchar(50) NOT NULL"})
        .pk(u"PK_tbFiscalCTeIndicadorEmitente"_s, {u"Ind_Emit"_s});
    b.seed(u"tbFiscalCTeIndicadorEmitente"_s, {u"Ind_Emit"_s, u"Nom_Emit"_s}, {u"Ind_Emit"_s},
           rows(TextPairs{{"0", "Emissão Própria"}, {"1", "Terceiros"}}));

    b.table(u"tbFiscalCTeIndicadorFrete"_s)
        .cols({"Ind_Frt varchar(1) NOT NULL", "Nom_Frt varchar(50) NOT NULL"})
        .pk(u"PK_tbFiscalCTeIndicadorFrete"_s, {u"Ind_Frt"_s});
    // The codes are not consecutive: 0, 1 and 2 are followed by 9 for no freight charge. A
    // position in a list of these rows therefore cannot serve as the code.
    b.seed(u"tbFiscalCTeIndicadorFrete"_s, {u"Ind_Frt"_s, u"Nom_Frt"_s}, {u"Ind_Frt"_s},
           rows(TextPairs{{"0", "Por Conta do Emitente"},
                          {"1", "Por conta do destinatário/remetente"},
                          {"2", "Por conta de terceiros"},
                          {"9", "Sem cobrança de frete"}}));

    b.table(u"tbFiscalCTeTipo"_s)
        .cols({"Tp_CTe varchar(1) NOT NULL", "Nom_Tip varchar(50) NOT NULL"})
        .pk(u"PK_tbFiscalCTeTipo"_s, {u"Tp_CTe"_s});
    b.seed(u"tbFiscalCTeTipo"_s, {u"Tp_CTe"_s, u"Nom_Tip"_s}, {u"Tp_CTe"_s},
           rows(TextPairs{{"0", "CT-e Normal"},
                          {"1", "CT-e de Complemento de Valores"},
                          {"2", "CT-e de Anulação de Valores"},
                          {"3", "CT-e Substituto"}}));

    // --- code tables of the later builds ----------------------------------

    // NCM, NBS and service-list codes that products and lines may carry;
    // the description was widened to 255 by build 1600
    b.table(u"tbFiscalNCM"_s).progress(u"Criando tabela: tbFiscalNCM."_s)
        .cols({"NCM varchar(9) NOT NULL", "descricao varchar(255) NOT NULL",
               // the approximate tax rates of the code (percent) in the
               // published table of the consumers' tax information: federal
               // for national and imported goods, state and municipal
               "AliqNacional money NULL default 0", "AliqImportado money NULL default 0",
               "AliqEstadual money NULL default 0", "AliqMunicipal money NULL default 0"})
        .pk(u"PK_tbFiscalCSDF3"_s, {u"NCM"_s});
    // the current editions of the three lists; codes a shop added stay, and
    // a code kept with an empty description takes the list's. The table is
    // not emptied and loaded again, as the build 500 update did: a code the
    // shop added (a newer NCM than the list's) would go, and the same
    // update then takes every line's NCM that is not in the table away, so
    // the lines of that code would lose the NCM they are invoiced with.
    b.seed(u"tbFiscalNCM"_s, {u"NCM"_s, u"descricao"_s}, {u"NCM"_s}, codetables::seedRows(u"tbFiscalNCM"_s, 2));
    // The call brings no rows of its own, so it belongs right after the seed that supplies the
    // list. Only descricao is named: a description that is already filled is not touched, and the
    // four rate columns are neither seeded nor filled here.
    b.fillBlank(u"tbFiscalNCM"_s, {u"descricao"_s});

    // the fiscal operation codes (CFOP) in force, reloaded on every update
    b.table(u"tbFiscalCFOP"_s).progress(u"Criando tabela: tbFiscalCFOP."_s)
        .cols({"CFOP varchar(4) NOT NULL", "descricao varchar(500) NOT NULL"})
        .pk(u"PK_tbFiscalCFOP"_s, {u"CFOP"_s});
    // Contrary to the NCM list, this table is reloaded, so an operation code or a description that
    // a shop adds or edits by hand is gone after the next update. A lasting change has to be made
    // in the list behind seedRows.
    b.seed(u"tbFiscalCFOP"_s, {u"CFOP"_s, u"descricao"_s}, {u"CFOP"_s}, codetables::seedRows(u"tbFiscalCFOP"_s, 2), true);

    // taxable units of the electronic invoice, reloaded on every update
    b.table(u"tbFiscalUndTributavel"_s).progress(u"Criando: tbFiscalUndTributavel"_s)
        .cols({"und varchar(6) NOT NULL", "nmUnd varchar(60) NOT NULL"})
        .pk(u"PK_tbFiscalUndTributavel"_s, {u"und"_s});
    {
        // code, and the name where it differs from the code
        const TextPairs units{
            {"AMPOLA", ""}, {"BALDE", ""}, {"BANDEJ", "BANDEJA"}, {"BARRA", ""}, {"BISNAG", "BISNAGA"},
            {"BLOCO", ""}, {"BOBINA", ""}, {"BOMB", "BOMBONA"}, {"CAPS", "CAPSULA"}, {"CART", "CARTELA"},
            {"CENTO", ""}, {"CJ", "CONJUNTO"}, {"CM", "CENTIMETRO"}, {"CM2", "CENTIMETRO QUADRADO"},
            {"CX", "CAIXA"}, {"CX2", "CAIXA COM 2 UNIDADES"}, {"CX3", "CAIXA COM 3 UNIDADES"},
            {"CX5", "CAIXA COM 5 UNIDADES"}, {"CX10", "CAIXA COM 10 UNIDADES"}, {"CX15", "CAIXA COM 15 UNIDADES"},
            {"CX20", "CAIXA COM 20 UNIDADES"}, {"CX25", "CAIXA COM 25 UNIDADES"}, {"CX50", "CAIXA COM 50 UNIDADES"},
            {"CX100", "CAIXA COM 100 UNIDADES"}, {"DISP", "DISPLAY"}, {"DUZIA", ""}, {"EMBAL", "EMBALAGEM"},
            {"FARDO", ""}, {"FOLHA", ""}, {"FRASCO", ""}, {"GALAO", "GALÃO"}, {"GF", "GARRAFA"}, {"GRAMAS", ""},
            {"JOGO", ""}, {"KG", "QUILOGRAMA"}, {"KIT", ""}, {"LATA", ""}, {"LITRO", ""}, {"M", "METRO"},
            {"M2", "METRO QUADRADO"}, {"M3", "METRO CÚBICO"}, {"MILHEI", "MILHEIRO"}, {"ML", "MILILITRO"},
            {"MWH", "MEGAWATT HORA"}, {"PACOTE", ""}, {"PALETE", ""}, {"PARES", ""}, {"PC", "PEÇA"}, {"POTE", ""},
            {"K", "QUILATE"}, {"RESMA", ""}, {"ROLO", ""}, {"SACO", ""}, {"SACOLA", ""}, {"TAMBOR", ""},
            {"TANQUE", ""}, {"TON", "TONELADA"}, {"TUBO", ""}, {"UNID", "UNIDADE"}, {"VASIL", "VASILHAME"},
            {"VIDRO", ""},
        };
        // The test looks at the first character of the name: if there is none, the code is stored
        // as the name too. AMPOLA becomes AMPOLA / AMPOLA, while BANDEJ becomes BANDEJ / BANDEJA.
        // An entry without a name needs an empty string and not a null pointer, because the
        // pointer is dereferenced. Codes are at most six characters, the width of und, which is
        // why longer words are cut.
        QList<QVariantList> r;
        for (const auto& u : units)
            r.append({utf8(u.first), utf8(*u.second ? u.second : u.first)});
        b.seed(u"tbFiscalUndTributavel"_s, {u"und"_s, u"nmUnd"_s}, {u"und"_s}, r, true);
    }

    // ICMS rate by issuer and recipient state; a shop's own rates survive
    b.table(u"tbFiscalAliqICMS"_s).progress(u"Criando tabela tbFiscalAliqICMS"_s)
        .cols({"UFemitente varchar(2) NOT NULL", "UFdestinatario varchar(2) NOT NULL", "AliqIcms money default 18"})
        .pk(u"PK_tbFiscalAliqIcms"_s, {u"UFemitente"_s, u"UFdestinatario"_s});
    // Issuer and recipient form the key together, since the rate for SP to BA is not the rate for
    // BA to SP. With no reload flag, a rate changed later in icmsRateRows does not overwrite the
    // one a shop already has for that pair.
    b.seed(u"tbFiscalAliqICMS"_s, {u"UFemitente"_s, u"UFdestinatario"_s, u"AliqIcms"_s},
           {u"UFemitente"_s, u"UFdestinatario"_s}, icmsRateRows());
}

} // namespace schema::fragments
