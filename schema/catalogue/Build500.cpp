#include "schema/Catalogue.h"
#include "schema/catalogue/Fragments.h"

using namespace Qt::StringLiterals;

namespace schema::fragments {

// The columns, keys and fixed rows that the build 500 and build 1600 rungs
// bring to tables declared elsewhere. Only what the other fragments lack, or
// hold narrower or without the rung's default or nullability, is declared
// here; a column that a step only adds when it is missing keeps the type of
// the table's creation. Columns these rungs drop are not declared.
void build500(CatalogueBuilder& b)
{
    // --- system tables ------------------------------------------------------

    // Menu captions: the updater adds the insertion date.
    b.table(u"tbMenus"_s).cols({"dtInserido datetime default getdate()"});

    // Parameters of the 2017 programs, on the template and on the
    // per-computer rows alike.
    for (const QString& t : {u"tbParametroSistemaDef"_s, u"tbParametroSistema"_s}) {
        b.table(t).cols({"GeralAbaterDevolucaoCaixa bit default 0",
                         "GeralAvaliacaoVendedor bit default 0",
                         "GeralPermitirDescontoAPartirDe money default 0",
                         "GeralCargaBalancaPathServer varchar(200) NULL",
                         "WJXECFCheckinCaixaPrevenda bit default 0",
                         "PedirSenhaDevolverItem bit default 0",
                         "ObrigarSaidaTroca bit default 0",
                         "PedirMotivoTroca bit default 0"});
    }

    // --- products and stock ---------------------------------------------------

    b.table(u"Prodto"_s).cols({"II money default 0"});

    // --- finance --------------------------------------------------------------

    b.table(u"tbMovCaixaEmpresa"_s).cols({"Transferencia bit NOT NULL default 0"});

    b.table(u"tbContas01"_s).cols({"Saldo money default 0"});

    // Checking columns of the store cash: added with a default, then made
    // NOT NULL.
    b.table(u"tbMovCaixaLoja"_s).cols({"Conferido bit NOT NULL default 0",
                                       "RemessaParaCentral bit NOT NULL default 0",
                                       "Suprimento bit NOT NULL default 0",
                                       "RegistradoFinanceiro bit NOT NULL default 0"});

    // --- registers ----------------------------------------------------------

    b.table(u"Empresas"_s).cols({"AliquotaISS money default 0", "AliquotaSimplesNacional money default 0"});

    b.table(u"tbFuncionarios"_s).cols({"AutorizaMovEstoque bit NOT NULL default 0"});

    b.table(u"Grupos"_s).cols({"Margem money default 0"});

    // Customer register (its code, and every code that refers to a
    // customer, is already the 10-character form).
    b.table(u"Clientes"_s).cols({"EscolarDescMensalidade money default 0",
                                 "EscolarVlrMensalidade money default 0"});

    // --- sales documents ------------------------------------------------------

    b.table(u"Notven"_s).cols({"VlrNotificacao money default 0",
                               "ConfNotificacao bit default 0",
                               "VVenc7 money default 0",
                               "VVenc8 money default 0",
                               "VVenc9 money default 0",
                               "VVenc10 money default 0",
                               "VVenc11 money default 0",
                               "VVenc12 money default 0"});

    b.table(u"Notven3"_s).cols({"Conferido bit default 0"});

    b.table(u"Iteven"_s).cols({"vlrAcrescimoItem money default 0"});

    // --- payment kinds and operations -----------------------------------------

    // The flags of the payment kinds are NOT NULL; only ExigirAutorizacao
    // keeps a default.
    b.table(u"Tipcrd"_s).cols({"ExigirAutorizacao bit NOT NULL default 0",
                               "TipDeb bit NOT NULL",
                               "PedirDadosCartao bit NOT NULL",
                               "EmitirDAVDiferente bit NOT NULL",
                               "PermiteSangriaSuprimento bit NOT NULL",
                               "InformarParcelas bit NOT NULL",
                               "TipTed bit NOT NULL",
                               "TipDin bit NOT NULL",
                               "Tef bit NOT NULL",
                               "PedNumTicket bit NOT NULL",
                               "TipTicket bit NOT NULL",
                               "FatAutRec bit NOT NULL",
                               "TipCart bit NOT NULL",
                               "TipCheq bit NOT NULL",
                               "RegReceber bit NOT NULL",
                               "TipCred bit NOT NULL",
                               "TipConv bit NOT NULL",
                               "TipBonus bit NOT NULL",
                               "Boleto bit NOT NULL",
                               "Cliente bit NOT NULL"});

    // The counts and rates of the payment operations are NOT NULL and
    // carry no default.
    b.table(u"Operac"_s).cols({"QTDPRC int NOT NULL",
                               "NUMDIA int NOT NULL",
                               "PERCEN money NOT NULL",
                               "DIALIM int NOT NULL",
                               "PERCOM money NOT NULL",
                               "PERDEC money NOT NULL",
                               "PERVST money NOT NULL",
                               "PERPRC money NOT NULL",
                               "COMVST money NOT NULL",
                               "COMPRC money NOT NULL"});

    // The four basic payment kinds, added when their code is missing. Each
    // is marked as the means its name says: cash is cash and takes no
    // instalments, store credit and agreements ask for the customer and
    // become receivables.
    {
        const QStringList columns{
            u"CODTIP"_s, u"NOMTIP"_s, u"Cliente"_s, u"TipCart"_s, u"PermiteSangriaSuprimento"_s,
            u"CrdVista"_s, u"TipBonus"_s, u"TipConv"_s, u"TipCred"_s, u"RegReceber"_s, u"TipCheq"_s,
            u"FatAutRec"_s, u"TipTicket"_s, u"PedNumTicket"_s, u"Tef"_s, u"TipDin"_s, u"TipTed"_s,
            u"EmitirDAVDiferente"_s, u"ModeloDAV"_s, u"TipoImpressoraDAV"_s, u"PortaImpressoraDAV"_s,
            u"CopiasDAV"_s, u"ColunasDAV"_s, u"LinhasDAV"_s, u"PedirDadosCartao"_s, u"TipDeb"_s,
            u"ExigirAutorizacao"_s, u"Boleto"_s, u"MsgCupom"_s, u"InformarParcelas"_s};
        struct Kind {
            const char* code;
            const char* name;
            int cliente, cartao, sangria, convenio, crediario, receber, dinheiro, parcelas;
        };
        const Kind kinds[] = {
            {"01", "DINHEIRO", 0, 0, 1, 0, 0, 0, 1, 0},
            {"02", "CARTAO", 0, 1, 0, 0, 0, 0, 0, 1},
            {"03", "CREDIARIO", 1, 0, 0, 0, 1, 1, 0, 1},
            {"04", "CONVENIO", 1, 0, 0, 1, 0, 1, 0, 1},
        };
        QList<QVariantList> rows;
        for (const Kind& k : kinds) {
            rows.append({QString::fromLatin1(k.code), QString::fromLatin1(k.name), k.cliente, k.cartao, k.sangria,
                         0, 0, k.convenio, k.crediario, k.receber, 0, 0, 0, 0, 0, k.dinheiro, 0, 0, 0, 0,
                         QVariant(QMetaType::fromType<QString>()), 1, 40, 31, 0, 0, 0, 0, u"A"_s, k.parcelas});
        }
        b.seed(u"Tipcrd"_s, columns, {u"CODTIP"_s}, rows);
    }

    // The cash operation.
    b.seed(u"Operac"_s,
           {u"CODOPE"_s, u"DESCRI"_s, u"CODTIP"_s, u"CODCRE"_s, u"QTDPRC"_s, u"NUMDIA"_s, u"PERCEN"_s,
            u"DIALIM"_s, u"PERCOM"_s, u"PERDEC"_s, u"PERVST"_s, u"PERPRC"_s, u"COMVST"_s, u"COMPRC"_s,
            u"IDCONTA"_s, u"TEF"_s, u"LOTE"_s, u"DescPadrao"_s, u"PercAcrescimo"_s},
           {u"CODOPE"_s},
           {{u"001"_s, u"DINHEIRO"_s, u"01"_s, QVariant(QMetaType::fromType<QString>()), 1, 0, money("0"), 0,
             money("0"), money("0"), money("0"), money("0"), money("0"), money("0"), u"0"_s, 0, u"0"_s, money("0"),
             money("0")}});

    // --- operations (CFOP) ------------------------------------------------------

    // The return operation of build 500 comes first, so the one of build
    // 1600 with the same code is not added; then the basic CFOPs.
    {
        struct Cfop { const char* code; const char* nature; const char* kind; int issues; int stock; };
        const Cfop cfops[] = {
            {"DEV", "DEVOLUCAO", "E", 0, 1},
            {"1102", "COMPRA PARA COMERCIALIZAcao", "E", 1, 0},
            {"1202", "DEVOLUCAO DE VENDA", "E", 1, 0},
            {"1403", "COMPRA P/ COMERC OP MERC ST", "E", 1, 0},
            {"1411", "DEVOLUCAO DE MERCADORIA C/ST", "E", 1, 0},
            {"2102", "COMPRA DE OUTRO ESTADO", "E", 1, 0},
            {"2202", "DEV. VENDA PARA OUTRO ESTADO", "E", 1, 0},
            {"2403", "COMPRA P/ COMERC OP MERC ST", "E", 1, 0},
            {"5102", "VENDA DE MERCADORIA", "S", 1, 0},
            {"5202", "DEVOLUCAO DE COMPRA", "S", 1, 0},
            {"5405", "VENDA DE MERC.ADQ.E OU REC.ST", "S", 1, 0},
            {"5411", "DEVOLUCAO DE COMPRA MERC.ST", "S", 1, 0},
            {"5949", "OUTRAS SAIDAS/OU PREST SERV", "S", 1, 0},
            {"6102", "VENDA PARA OUTRO ESTADO", "S", 1, 0},
            {"6202", "DEV. DE COMPRA DE OUTRO ESTADO", "S", 1, 0},
            {"6404", "VENDA DE MERC ST P/ OUTRO UF", "S", 1, 0},
        };
        QList<QVariantList> rows;
        for (const Cfop& c : cfops)
            rows.append({QString::fromLatin1(c.code), QString::fromLatin1(c.nature), QString::fromLatin1(c.kind), 0,
                         c.issues, c.stock});
        b.seed(u"Natureza"_s,
               {u"CFOP"_s, u"NATUREZA"_s, u"TIPO"_s, u"TRANSFERENCIA"_s, u"EMITIRNF"_s, u"BAIXAESTOQ"_s},
               {u"CFOP"_s}, rows);
    }
}

} // namespace schema::fragments
