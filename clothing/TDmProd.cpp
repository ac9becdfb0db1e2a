/*
 * Defines the catalogue's named queries on the main connection and keeps track of the current
 * model. The build passed to the constructor decides whether inactive models and sizes are
 * filtered out and how the models are sorted. A move in the model list goes through
 * sp_PesqModeloAfterScroll, which stores the row and then hands the model's code to the hook.
 */
#include "clothing/TDmProd.h"

using namespace Qt::StringLiterals;

namespace {
// SQL condition for an entry in use: '*12' is left out. COALESCE turns null into '', without which
// the comparison would be null and the row would be dropped.
QString active(const QString& expr)
{
    return u"substr(COALESCE("_s + expr + u", ''), 1, 1) <> '*'"_s;
}

// The columns of a model's sizes in a store, named one by one: the stock
// row's, then the product row's. The size is the product's (the stock row
// keeps a copy of its own that may lag behind).
QString sizeColumns()
{
    // A name found in both tables, such as Codprd, is taken from one side only, so that a lookup
    // by name has a single match. A column added to one list must not be in the other.
    static const char* const stock[] = {"Codprd", "Codlin", "Reffab", "Codcor", "Codloj", "Atual", "Dt_ent", "Dt_sai",
                                        "Cod_Produto", "Minimo", "Face", "AtivoCompra", "AtivoBalanco", "AtivoVenda", "Maximo",
                                        "Pedido", "PAquisicao", "PVenda", "PCusto", "Entrada1", "PrecoVenda2", "PrecoVenda",
                                        "Margem", "PrecoCompra", "Margem2", "Inativo", "Endereco"};
    static const char* const product[] = {
        "Codtam", "CodMod", "Icms", "Ipi", "Dtaatu", "Fracao", "DescMaximo", "DescPadrao", "Comissao", "Dicionario_1",
        "Dicionario_10", "Usocon", "Liberado", "Controlado", "Formula", "Secao", "TipoPis", "TipoIcms", "CodbarraCaixa",
        "QtdCaixa", "Pis", "Iss", "Cofins", "Irpj", "RedBase", "Precocompra2", "Comissao2", "DescMaximo2", "DescPadrao2",
        "Limite", "Servico", "Incentivo", "DescComercial", "CredIcms", "AntIcms", "SubsIcms", "PrecoInventario", "Frete",
        "CFinanceiro", "PrecoAquisicao", "Cssl", "CAdministrativo", "CustoCartao", "Lucro", "PrecoTabela", "PrecoSemLucro",
        "PrecoComLucro", "PrecoAtacado", "CSTORIGEM", "CSTICMS", "CSTIPI", "CSTPIS", "CSTCOFINS", "CSOSN", "II", "Fracionado",
        "Promocao", "CEST", "NCM", "kit", "DecomporNaVenda"};
    QStringList columns;
    for (const char* c : stock)
        columns << u"E."_s + QLatin1String(c);
    for (const char* c : product)
        columns << u"P."_s + QLatin1String(c);
    return columns.join(u", "_s);
}

} // namespace

TDmProd::TDmProd(Build build, QObject* parent) : DataModule(u"dmProd"_s, parent), m_build(build)
{
    const QString main = mainConnection();
    const bool clothing = build == Build::Clothing;
    add(Dataset(u"tblinha"_s, main, u"SELECT * FROM Linhas ORDER BY Codlin"_s));
    add(Dataset(u"sp_PesqModelo"_s, main,
                u"SELECT CodMod, Codlin, Reffab, Descor, DesMaterial, PublicoAlvo FROM Modelo WHERE Codlin = :CodLin"_s
                    + (clothing ? u" AND "_s + active(u"Reffab"_s) + u" ORDER BY Reffab, Descor, DesMaterial, CodMod"_s
                                : u" ORDER BY CodMod, Reffab"_s)));
    // The inner join leaves out a size without a stock row in the store asked for. P.Codprd as
    // second sort key gives sizes with the same Codtam a fixed order.
    add(Dataset(u"sp_PesqProdto"_s, main,
                u"SELECT "_s + sizeColumns() + u" FROM Estoq E JOIN Prodto P ON P.Codprd = E.Codprd AND E.Codloj = :Codloj "
                "WHERE P.CodMod = :Codmod"_s
                    + (clothing ? u" AND "_s + active(u"P.Codtam"_s) : QString()) + u" ORDER BY P.Codtam, P.Codprd"_s));
    add(Dataset(u"qrMarcas"_s, main, u"SELECT codmar, descri, codforn FROM Marcas ORDER BY descri"_s));
    add(Dataset(u"sqlMarca"_s, main, u"SELECT codmar, descri, codforn FROM Marcas ORDER BY descri"_s));
    add(Dataset(u"sqlsegmento"_s, main, u"SELECT codseg, nomseg FROM Segmento ORDER BY nomseg"_s));
    add(Dataset(u"QGrupo"_s, main, u"SELECT * FROM Grupos ORDER BY desgrp"_s));
    // The parameter is called Codprd but is matched against Cod_Produto, a different column from
    // the Codprd joined above.
    add(Dataset(u"sp_PesqCodigoEstoq"_s, main, u"SELECT * FROM Estoq WHERE Cod_Produto = :Codprd AND Codloj = :Loja"_s));
    add(Dataset(u"qrEmpresas"_s, main, u"SELECT Codemp FROM Empresas ORDER BY Codemp"_s));
    add(Dataset(u"qrExisteEmpresa"_s, main, u"SELECT * FROM Empresas"_s));
}

void TDmProd::sp_PesqModeloAfterScroll(int row)
{
    Dataset& models = dataset(u"sp_PesqModelo"_s);
    // A row outside the loaded records becomes -1. The member is set before the hook runs, so
    // currentModel() already gives the new row there; without a model the hook still runs, with an
    // empty code.
    m_currentModel = row >= 0 && row < models.RecordCount() ? row : -1;
    if (modelScrolled)
        modelScrolled(m_currentModel >= 0 ? models.value(m_currentModel, u"CodMod"_s).toString() : QString());
}

bool TDmProd::HasAnyCompany()
{
    // Closed again right after counting, so each call reads the table afresh.
    Dataset& q = dataset(u"qrExisteEmpresa"_s);
    const int count = q.Open();
    q.Close();
    return count > 0;
}
