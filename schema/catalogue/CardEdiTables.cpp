/*
 * Declares the tables that hold a card acquirer's statement file, and the lookup tables that give
 * names to the codes found in it. Control enters at cardEdiTables, which passes one
 * CatalogueBuilder first to statementTables and then to codeTables; that builder is the only state
 * they share. Statement tables are declared without rows, while codeTables declares its eight
 * tables first and then seeds each of them. Every seed passes an empty key list and asks for a
 * reload, so the literals here are the source of the lookup rows and a change made by hand in the
 * database is lost at the next update. No foreign key ties a statement column to its lookup table,
 * so the match rests on equal text and column width.
 */
#include "schema/Catalogue.h"
#include "schema/catalogue/Fragments.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace schema::fragments {

namespace {

// Turns a narrow literal into a QString that owns its characters, so rows built from it do not
// depend on the arrays that held the pointers. The codes and names of the lookup rows pass through
// here, with the exception of the adjustment codes and kinds, which are built as QStrings
// directly.
QString text(const char* s)
{
    // The names contain accented letters, which take two bytes each in UTF-8. Read as Latin-1,
    // "não" would become four characters instead of three. This relies on the compiler keeping
    // narrow literals in UTF-8.
    return QString::fromUtf8(s);
}

// The statement file of the card acquirer: one table per record type.
// Value columns default to 0.
void statementTables(CatalogueBuilder& b)
{
    // The key takes six columns, so two files of one establishment with the same dates and
    // sequence can both be stored if their tpExtrato differs. Key columns have to be NOT NULL, and
    // that is why these six are while the rest may stay empty. The dates are eight-character text
    // here, not datetime as in tbEDITipo1, so comparing the two needs a conversion.
    b.table(u"tbEDITipo0"_s).progress(u"Criando: tbEDITipo0."_s)
        .cols({"tipo varchar(1) NULL",
               "estabelecimento varchar(10) NOT NULL",
               "dtProcessamento varchar(8) NOT NULL",
               "dtInicial varchar(8) NOT NULL",
               "dtFinal varchar(8) NOT NULL",
               "sequencia varchar(7) NOT NULL",
               "adquirente varchar(5) NULL",
               "tpExtrato varchar(2) NOT NULL",
               "van varchar(1) NULL",
               "caixapostal varchar(20) NULL",
               "layout varchar(3) NULL",
               "usocielo varchar(177) NULL"})
        .pk(u"PK_tbEDITipo0"_s,
            {u"estabelecimento"_s, u"dtProcessamento"_s, u"dtInicial"_s, u"dtFinal"_s, u"sequencia"_s, u"tpExtrato"_s});

    // One nmUnicoRO may appear several times, as long as the instalment or the statement type
    // differs: parcela "01" and "02" of the same number are two rows. Because parcela is in the
    // key it cannot be NULL, and an insert that leaves it out gets '0'. For the money columns,
    // "NULL default 0" gives 0 only when the column is left out of the insert; an explicit NULL is
    // stored as NULL. An amount and its sinal column are separate, and nothing in the schema keeps
    // them in step.
    b.table(u"tbEDITipo1"_s).progress(u"Criando: tbEDITipo1."_s)
        .cols({"tipo varchar(1) NULL",
               "estabelecimento varchar(10) NULL",
               "nmRO varchar(7) NULL",
               "parcela varchar(2) NOT NULL default 0",
               "filter varchar(1) NULL",
               "plano varchar(2) NULL",
               "tpTransacao varchar(2) NULL",
               "dtApresentacao datetime NULL",
               "dtPrevisao datetime NULL",
               "dtEnvio datetime NULL",
               "sinalvlrbruto varchar(1) NULL",
               "vlrBruto money NULL default 0",
               "sinalvlrcomissao varchar(1) NULL",
               "vlrComissao money NULL default 0",
               "sinalvlrrejeitado varchar(1) NULL",
               "vlrRejeitado money NULL default 0",
               "sinalvlrliquido varchar(1) NULL",
               "vlrLiquido money NULL default 0",
               "banco varchar(4) NULL",
               "agencia varchar(5) NULL",
               "contacorrente varchar(14) NULL",
               "statuspagamento varchar(2) NULL",
               "qtdCVAceitos int NULL default 0",
               "idProduto varchar(2) NULL",
               "qtdCVRejeitados int NULL default 0",
               "idRevenda varchar(1) NULL",
               "dtCaptura datetime NULL",
               "idAjuste varchar(2) NULL",
               "vlrComplementar money NULL default 0",
               "idPrdFinanceiro varchar(1) NULL",
               "nmOpFinanceira varchar(9) NULL",
               "sinalvlrBrutoAntecipado varchar(1) NULL",
               "vlrBrutoAntecipado money NULL default 0",
               "idBandeira varchar(3) NULL",
               "nmUnicoRO varchar(22) NOT NULL",
               "txComissao money NULL default 0",
               "vlrTarifa money NULL default 0",
               "txGarantia money NULL default 0",
               "idMeio varchar(2) NULL",
               "nmLogicoTerminal varchar(8) NULL",
               "idProdutoRO varchar(3) NULL",
               "matriz varchar(10) NULL",
               "usoCielo varchar(5) NULL",
               "dtFiltro datetime NULL",
               "tpExtrato varchar(2) NOT NULL"})
        .pk(u"PK_tbEDITipo1"_s, {u"parcela"_s, u"nmUnicoRO"_s, u"tpExtrato"_s});

    // sales receipts; no key
    b.table(u"tbEDITipo2"_s).progress(u"Criando: tbEDITipo2."_s)
        .cols({"tipo varchar(1) NULL",
               "estabelecimento varchar(10) NULL",
               "nmROCV varchar(7) NULL",
               "nmCartao varchar(19) NULL",
               "dtVenda datetime NULL",
               "tpRegistroPai varchar(1) NOT NULL",
               "sinalcompra varchar(1) NULL",
               "vlrCompra money NULL default 0",
               "nmParcela varchar(2) NOT NULL",
               "totParcelas varchar(2) NULL",
               "idRejeicao varchar(3) NULL",
               "codAutorizacao varchar(6) NULL",
               "tid varchar(20) NULL",
               "nsudoc varchar(6) NULL",
               "vlrComplementar money NULL default 0",
               "digCartao varchar(2) NULL",
               "vlrVendaParcelado money NULL default 0",
               "vlrProximaparcela money NULL default 0",
               "NFe varchar(9) NULL",
               "idCartaoEmitido varchar(4) NULL",
               "nmLogicoTerminal varchar(8) NULL",
               "idTransacao varchar(2) NULL",
               "codPedido varchar(20) NULL",
               "hrTransacao varchar(6) NULL",
               "nmUncTransacao varchar(29) NOT NULL",
               "cieloPromo varchar(1) NULL",
               "usoCielo varchar(32) NULL",
               "tpExtrato varchar(2) NOT NULL",
               "dtFiltro datetime NULL",
               "Debito bit NULL",
               "CodigoProduto varchar(3) NULL"});

    // The operation number alone is the key, without the establishment or the statement type, so a
    // second row with the same nmOpFinanceira is refused even if it comes from another
    // establishment. The column has the same nine-character width as nmOpFinanceira in tbEDITipo1,
    // where it is nullable and not a key.
    b.table(u"tbEDITipo5"_s).progress(u"Criando: tbEDITipo5."_s)
        .cols({"tipo varchar(1) NULL",
               "estabelecimento varchar(10) NULL",
               "nmOpFinanceira varchar(9) NOT NULL",
               "dtCrdOperacao datetime NULL",
               "sinalVlrBrutoAntecipado varchar(1) NULL",
               "vlrBrutoAntecipado money NULL default 0",
               "sinalvlrBrutoAntecipadoParcelado varchar(1) NULL",
               "vlrBrutoAntecipadoParcelado money NULL default 0",
               "sinalvlrBrutoAntecipadoElectron varchar(1) NULL",
               "vlrBrutoAntecipadoElectron money NULL default 0",
               "sinalvlrAntecipadoTotal varchar(1) NULL",
               "vlrAntecipadoTotal money NULL default 0",
               "sinalvlrLiquidoAntecipado varchar(1) NULL",
               "vlrLiquidoAntecipado money NULL default 0",
               "sinalvlrLiquidoAntecipadoParcelado varchar(1) NULL",
               "vlrLiquidoAntecipadoParcelado money NULL default 0",
               "sinalvlrLiquidoAntecipadoPredatado varchar(1) NULL",
               "vlrLiquidoAntecipadoPredatado money NULL default 0",
               "sinalvlrLiquidoAntecipadoTotal varchar(1) NULL",
               "vlrLiquidoAntecipadoTotal money NULL default 0",
               "txDesconto money NULL default 0",
               "banco varchar(4) NULL",
               "agencia varchar(5) NULL",
               "contacorrente varchar(14) NULL",
               "sinalvlrLiquidoAntecipacao varchar(1) NULL",
               "vlrLiquidoAntecipacao money NULL default 0",
               "usoCielo varchar(68) NULL",
               "dtFiltro datetime NULL"})
        .pk(u"PK_tbEDITipo5"_s, {u"nmOpFinanceira"_s});

    // nmROs is both the whole key and the only NOT NULL column, so any change to how that text is
    // composed changes what counts as the same row. vlrLiquidoOriginal and vlrBrutoAntecipado
    // carry no default: an insert that omits them leaves NULL, and a sum such as a + b over them
    // is then NULL too.
    b.table(u"tbEDITipo6"_s).progress(u"Criando: tbEDITipo6."_s)
        .cols({"tipo varchar(1) NULL",
               "estabelecimento varchar(10) NULL",
               "nmOpAntecipada varchar(9) NULL",
               "dtVencimento datetime NULL",
               "nmROAntecipado varchar(7) NULL",
               "nmParcela varchar(2) NULL",
               "totParcelas varchar(2) NULL",
               "sinalvlrBrutoOriginal varchar(1) NULL",
               "vlrBrutoOriginal money NULL default 0",
               "sinalvlrLiquidoOriginal varchar(1) NULL",
               "vlrLiquidoOriginal money NULL",
               "sinalvlrBrutoAntecipado varchar(1) NULL",
               "vlrBrutoAntecipado money NULL",
               "sinalvlrLiquidoAntecipado varchar(1) NULL",
               "vlrLiquidoAntecipado money NULL default 0",
               "idbandeira varchar(3) NULL",
               "nmROs varchar(130) NOT NULL"})
        .pk(u"PK_tbEDITipo6"_s, {u"nmROs"_s});

    // The key is nmROVendaAjuste, 22 characters wide like nmUnicoRO in tbEDITipo1, while
    // nmROAntecipado and nmROAjusteDebito are 7 wide like nmRO there. Keep those widths equal when
    // changing either table, or longer numbers will no longer fit on one side. Both payment dates
    // are eight-character text, but dtFiltro is a datetime.
    b.table(u"tbEDITipo7"_s).progress(u"Criando: tbEDITipo7."_s)
        .cols({"tipo varchar(1) NULL",
               "estabelecimento varchar(10) NULL",
               "nmROOriginal varchar(22) NULL",
               "nmROAntecipado varchar(7) NULL",
               "dtPagamentoAntecipado varchar(8) NULL",
               "sinalvlrROAntecipado varchar(1) NULL",
               "vlrROAntecipado money NULL default 0",
               "nmROVendaAjuste varchar(22) NOT NULL",
               "nmROAjusteDebito varchar(7) NULL",
               "dtPagamentoAjuste varchar(8) NULL",
               "sinalvlrAjusteDebito varchar(1) NULL",
               "vlrAjusteDebito money NULL default 0",
               "sinalvlrCompensado varchar(1) NULL",
               "vlrCompensado money NULL default 0",
               "sinalvlrSaldoROAntecipado varchar(1) NULL",
               "vlrSaldoROAntecipado money NULL default 0",
               "usoCielo varchar(8) NULL",
               "dtFiltro datetime NULL"})
        .pk(u"PK_tbEDITipo7"_s, {u"nmROVendaAjuste"_s});

    // trailer; no key
    b.table(u"tbEDITipo9"_s).progress(u"Criando: tbEDITipo9."_s)
        .cols({"tipo varchar(1) NULL",
               "totRegistros int NULL default 0",
               "usoCielo varchar(238) NULL"});
}

// The code tables translate the file's codes (text, leading zeros kept)
// into names; they are emptied and loaded again on every update.
void codeTables(CatalogueBuilder& b)
{
    // This table has no primary key, and its seed names no key column either, so no constraint
    // declared here stops a code from being listed twice. A duplicate would double the rows of a
    // join on idBandeira. The three characters match idBandeira in tbEDITipo1 and idbandeira in
    // tbEDITipo6.
    b.table(u"tbEDICodigoBandeira"_s).progress(u"Criando: tbEDICodigoBandeira."_s)
        .cols({"idBandeira varchar(3) NOT NULL", "NomeBandeira varchar(50) NOT NULL"});
    // Product codes are three characters, as are idProdutoRO in tbEDITipo1 and CodigoProduto in
    // tbEDITipo2. The column named idProduto in tbEDITipo1 has only two, so it cannot hold a value
    // such as "040". This table has no primary key, so the codes must be kept unique in the seed
    // list.
    b.table(u"tbEDICodigoProduto"_s).progress(u"Criando: tbEDICodigoProduto."_s)
        .cols({"idProduto varchar(3) NOT NULL", "NomeProduto varchar(50) NOT NULL"});
    // Also without a primary key. The two-character code has the width of idMeio in tbEDITipo1.
    b.table(u"tbEDIMeioCaptura"_s).progress(u"Criando: tbEDIMeioCaptura."_s)
        .cols({"idMeio varchar(2) NOT NULL", "NomeMeio varchar(200) NOT NULL"});
    // With a primary key, a code repeated in the seed makes the load fail instead of storing two
    // names. The width is that of idRejeicao in tbEDITipo2.
    b.table(u"tbEDIMotivoRejeicao"_s).progress(u"Criando: tbEDIMotivoRejeicao."_s)
        .cols({"idMotivo varchar(3) NOT NULL", "NomeMotivo varchar(200) NOT NULL"})
        .pk(u"PK_tbEDIMotivoRejeicao"_s, {u"idMotivo"_s});
    // TipoAjuste is not taken from the list of texts but worked out from the code, and it must fit
    // 20 characters; the longest kind, "Cancelamento", takes 12.
    b.table(u"tbEDIOrigemAjuste"_s).progress(u"Criando: tbEDIOrigemAjuste."_s)
        .cols({"idAjuste varchar(2) NOT NULL", "NomeAjuste varchar(200) NOT NULL", "TipoAjuste varchar(20) NOT NULL"})
        .pk(u"PK_tbEDIOrigemAjuste"_s, {u"idAjuste"_s});
    // The status names are whole sentences, which is why the column is 200 wide and not 50.
    b.table(u"tbEDIStatusPagamento"_s).progress(u"Criando: tbEDIStatusPagamento."_s)
        .cols({"idStatus varchar(2) NOT NULL", "NomeStatus varchar(200) NOT NULL"})
        .pk(u"PK_tbEDIStatusPagamento"_s, {u"idStatus"_s});
    // The code has the width of tpExtrato, which is part of the keys of tbEDITipo0 and tbEDITipo1
    // and a NOT NULL column of tbEDITipo2.
    b.table(u"tbEDITipoExtrato"_s).progress(u"Criando: tbEDITipoExtrato."_s)
        .cols({"idTipoExtrato varchar(2) NOT NULL", "NomeExtrato varchar(50) NOT NULL"})
        .pk(u"PK_tbEDITipoExtrato"_s, {u"idTipoExtrato"_s});
    // Matches the width of tpTransacao in tbEDITipo1. That column is nullable, so a statement row
    // may have no transaction type to look up.
    b.table(u"tbEDITipoTransacao"_s).progress(u"Criando: tbEDITipoTransacao."_s)
        .cols({"idTipoTransacao varchar(2) NOT NULL", "NomeTransacao varchar(50) NOT NULL"})
        .pk(u"PK_tbEDITipoTransacao"_s, {u"idTipoTransacao"_s});

    // Holds bare pointers and copies nothing; that works because the values given are string
    // literals, which live as long as the program.
    struct Pair { const char* code; const char* name; };
    // Builds seed rows from a braced list. Naming the element type in the parameter is what lets
    // an entry such as {"06", "Manual"} become a Pair without spelling the type out. The list is
    // only a view of an array that ends with the calling expression, so the lambda has to copy
    // everything into rows before it returns and must not keep the list.
    const auto rowsOf = [](std::initializer_list<Pair> pairs) {
        QList<QVariantList> rows;
        // The first cell is the code and the second the name. Cells carry no column names, so each
        // seed that uses this must list its code column before its name column.
        for (const Pair& p : pairs)
            rows.append({text(p.code), text(p.name)});
        return rows;
    };

    // Rewritten in this order: brands, capture means, rejection reasons,
    // adjustment origins, payment statuses, products, statement types,
    // transaction types.
    b.seed(u"tbEDICodigoBandeira"_s, {u"idBandeira"_s, u"NomeBandeira"_s}, {},
           rowsOf({{"001", "VISA"},
                   {"002", "Mastercard"},
                   {"006", "Sorocred"},
                   {"007", "ELO"},
                   {"009", "Diners"},
                   {"011", "Agiplan"},
                   {"015", "Banescard"},
                   {"023", "Cabal"},
                   {"029", "Credsystem"},
                   {"035", "Esplanada"},
                   {"064", "Credz"}}),
           /*reload*/ true);

    // Codes are text with a leading zero: written as "6", the code would not equal a stored "06".
    b.seed(u"tbEDIMeioCaptura"_s, {u"idMeio"_s, u"NomeMeio"_s}, {},
           rowsOf({{"01", "POS - Point of Sale"},
                   {"02", "PDV - Ponto de Venda ou EDI (Transferência Eletrônica de Fundos)"},
                   {"03", "E-Commerce - Comércio Eletrônico"},
                   {"04", "EDI - Troca Eletrônica de Dados"},
                   {"05", "ADP/BSP - Empresa Capturadora"},
                   {"06", "Manual"},
                   {"07", "URA/CVA"},
                   {"08", "Mobile"},
                   {"09", "Moedeiro eletrônico em rede"}}),
           /*reload*/ true);

    // Rejection reasons: each text with the codes that carry it, loaded in
    // ascending code order.
    struct Reason { const char* name; std::initializer_list<const char*> codes; };
    // The lists of codes stay valid while reasons exists, because initialising the array directly
    // extends the life of the arrays behind them. A Reason copied out of here would not extend it.
    // Each code may stand under one text only, since idMotivo is the primary key.
    const Reason reasons[] = {
        {"Cartão inválido", {"002"}},
        {"Outros erros", {"023"}},
        {"Transação de saque com cartão Electron valor zerado", {"031"}},
        {"Banco emissor inválido", {"039", "099"}},
        {"Data da transação inválida", {"044"}},
        {"Código de autorização inválido", {"045"}},
        {"Número de parcelas inválido", {"055"}},
        {"Transação financiada para estabelecimento não autorizado", {"056"}},
        {"Cartão em boletim protetor", {"057"}},
        {"Número de cartão inválido", {"061", "075"}},
        {"Transação não autorizada", {"066", "067", "069", "070", "071", "072", "077", "078", "079", "080", "082",
                                      "083", "084", "086", "100"}},
        {"Transação inválida", {"073"}},
        {"Valor de transação inválido", {"074"}},
        {"Cartão vencido", {"081"}},
        {"Banco emissor sem comunicação", {"092"}},
        {"Desbalanceamento no plano parcelado", {"093"}},
        {"Venda parcelada para cartão emitido no exterior", {"094"}},
        {"Valor de parcela menor do que o permitido", {"097"}},
        {"Transação duplicada", {"101", "102"}},
        {"BIN não cadastrado", {"124"}},
        {"Transação de saque com cartão Electron inválida", {"126", "128", "129", "130", "133", "134"}},
        {"Estabelecimento inválido para distribuição", {"145"}},
    };
    QList<QVariantList> rejection;
    // Flattens the groups to one row per code. "Banco emissor inválido" with codes 039 and 099
    // gives two rows that carry the same text, and they stand side by side until the sort.
    for (const Reason& r : reasons)
        for (const char* code : r.codes)
            rejection.append({text(code), text(r.name)});
    // Comparing as text gives the numeric order only because every code has three digits: "099"
    // moves between "097" and "100", whereas "99" would land at the end. std::sort does not keep
    // the order of equal elements, which does not matter while the codes are unique.
    std::sort(rejection.begin(), rejection.end(),
              [](const QVariantList& a, const QVariantList& c) { return a.first().toString() < c.first().toString(); });
    // Must come after the sort, as the rows are passed in the order they have at this point.
    b.seed(u"tbEDIMotivoRejeicao"_s, {u"idMotivo"_s, u"NomeMotivo"_s}, {}, rejection, /*reload*/ true);

    // Adjustment origins "01" to "80"; the kind follows from the code.
    static const char* const adjustments[80] = {
        "Acerto de correção monetária",
        "Acerto de data de pagamento",
        "Acerto de taxa de comissão",
        "Acerto de valores não processados",
        "Acerto de valores não recebidos",
        "Acerto de valores não reconhecidos",
        "Acerto de valores negociados",
        "Acerto de valores processados indevidamente",
        "Acerto de lançamento não compensado em conta-corrente",
        "Acerto referente valores contestados",
        "Acerto temporário de valores contestados",
        "Acertos diversos",
        "Acordo de cobrança",
        "Acordo jurídico",
        "Aplicação de multa Programa Monitoria Chargeback",
        "Bloqueio de valor por ordem judicial",
        "Cancelamento da venda",
        "Cobrança de tarifa operacional",
        "Cobrança mensal Lynx Comércio",
        "Cobrança Plano Cielo",
        "Contrato de caução",
        "Crédito de devolução do cancelamento banco emissor",
        "Crédito EC referente contestação portador",
        "Crédito por cancelamento rejeitado Cielo",
        "Processamento do débito duplicado Visa Pedágio",
        "Débito por venda realizada sem a leitura do chip",
        "Débito por venda rejeitada no sistema Cielo",
        "Débito referente à contestação do portador",
        "Estorno de acordo jurídico",
        "Estorno de contrato de caução",
        "Estorno de acordo de cobrança",
        "Estorno de bloqueio de valor por ordem judicial",
        "Estorno de cancelamento de venda",
        "Estorno de cobrança de tarifa operacional",
        "Estorno de cobrança mensal Lynx Comércio",
        "Estorno de cobrança Plano Cielo",
        "Estorno de débito venda sem a leitura do Chip",
        "Estorno de incentivo comercial",
        "Estorno de Multa Programa Monitoria Chargeback",
        "Estorno de rejeição ARV",
        "Estorno de reversão de duplicidade do pagamento ARV",
        "Estorno de tarifa de cadastro",
        "Estorno de extrato no papel",
        "Estorno de processamento duplicado de débito Visa Pedágio",
        "Incentivo comercial",
        "Incentivo por venda de Recarga",
        "Regularização de rejeição ARV",
        "Reversão de duplicidade do pagamento ARV",
        "Tarifa de cadastro",
        "Tarifa de extrato no papel",
        "Aceleração de débito de antecipação",
        "Débito por descumprimento de cláusula contratual",
        "Débito por cancelamento de venda",
        "Débito por não reconhecimento de compra",
        "Débito por venda com cartão com validade vencida",
        "Débito por não reconhecimento de compra",
        "Débito por cancelamento e/ou devolução dos serviços",
        "Débito por transação irregular",
        "Débito por não entrega da mercadoria",
        "Débito por serviços não prestados",
        "Débito efetuado venda sem código de autorização",
        "Débito efetuado venda com número cartão inválido",
        "Débito por cópia de CV e/ou documento não atendido",
        "Débito venda efetuada com autorização negada",
        "Débito envio de CV e/ou documento ilegível",
        "Débito por venda efetuada sem leitura de chip",
        "Débito por venda em outra moeda",
        "Débito venda processada incorretamente",
        "Débito por cancelamento de venda",
        "Débito por crédito em duplicidade",
        "Débito por documentos solicitados e não recebidos",
        "Débito envio de CV e/ou documento incorreto",
        "Débito por envio de CV e/ou documento fora do prazo",
        "Débito por não reconhecimento de despesa",
        "Débito documentação solicitada incompleta",
        "Débito estabelecimento não possui CV e/ou Doc.",
        "Programa de monitoria de chargeback",
        "Serviços Score",
        "Reagendamento do débito de antecipação",
        "Cielo Promo",
    };
    // Derives the kind from the number alone and never looks at the text, so inserting a text in
    // the middle of the list would shift later entries to other kinds. The tests do not overlap,
    // and their order has no effect on the result.
    const auto adjustmentKind = [](int code) {
        // Only the blocking itself is meant; its reversal, code 32, falls through to "Acerto".
        if (code == 16)
            return u"Bloqueio"_s;
        // Only code 17. The reversal, 33, ends as "Acerto", while the cancellation debits 53 and
        // 69 are caught by the range from 52 upwards.
        if (code == 17)
            return u"Cancelamento"_s;
        // Charges and tariffs: 18 to 20, 49 and 50. Their reversals, 34 to 36, 42 and 43, are not
        // listed and become "Acerto".
        if (code == 18 || code == 19 || code == 20 || code == 49 || code == 50)
            return QString::fromUtf8("Cobrança");
        // Code 28 is the one chargeback below the closed block that starts at 52. The test has no
        // upper limit, so a code added after 80 would also become "Chargeback" unless it is
        // handled before this line.
        if (code == 28 || code >= 52)
            return u"Chargeback"_s;
        // What remains is 1 to 15, 21 to 27, 29 to 48, and 51.
        return u"Acerto"_s;
    };
    QList<QVariantList> origins;
    // The code counts from 1 and the array from 0, so code 1 reads element 0 and code 80 reads
    // element 79. Padding to two digits turns 7 into "07", the form the two-character key column
    // expects. The loop limit and the array size must change together: a higher limit alone would
    // read past the end, and a larger array without the texts would leave null pointers in it.
    // Codes beyond 99 would no longer fit the column.
    for (int code = 1; code <= 80; ++code)
        origins.append({QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0')), text(adjustments[code - 1]),
                        adjustmentKind(code)});
    // The rows have three cells, so they are built by the loop above and not by rowsOf, which
    // makes pairs.
    b.seed(u"tbEDIOrigemAjuste"_s, {u"idAjuste"_s, u"NomeAjuste"_s, u"TipoAjuste"_s}, {}, origins, /*reload*/ true);

    // Adjacent literals are joined by the compiler into one text, so the space at the end of each
    // piece is needed to keep words apart. The longest, "03", comes to 177 characters, which
    // leaves little room in the 200 of NomeStatus.
    b.seed(u"tbEDIStatusPagamento"_s, {u"idStatus"_s, u"NomeStatus"_s}, {},
           rowsOf({{"00", "Agendado: identifica a captura de um lançamento (resumo de venda ou ajuste) e informa a "
                          "previsão de pagamento do lançamento. A data prevista poderá ser alterada."},
                   {"01", "Pago: identifica que o pagamento foi realizado pelo banco domicílio na data informada."},
                   {"02", "Enviado para o banco: identifica que a ordem de pagamento foi enviada pela Cielo ao banco "
                          "domicílio e que ainda não houve a confirmação do pagamento pelo banco"},
                   {"03", "A confirmar: identifica que a ordem de pagamento já foi enviada pela Cielo ao banco "
                          "domicílio há alguns dias e que ainda não houve a confirmação do pagamento por parte do "
                          "banco."}}),
           /*reload*/ true);

    // The numbering has gaps, for example from "028" to "033" and from "098" to "342". Do not
    // close them, since a statement row finds its name by the exact code. A code that is not
    // listed has no row here, and an inner join on it would drop the statement row. New names must
    // fit the 50 characters of NomeProduto.
    b.seed(u"tbEDICodigoProduto"_s, {u"idProduto"_s, u"NomeProduto"_s}, {},
           rowsOf({{"001", "Agiplan credito a vista"},
                   {"002", "Agiplan parcelado loja"},
                   {"003", "Banescard credito a vista"},
                   {"004", "Banescard parcelado loja"},
                   {"005", "Esplanada credito e vista"},
                   {"006", "Credz crédito à vista"},
                   {"007", "Esplanada parcelado loja"},
                   {"008", "Credz parcelado loja"},
                   {"009", "Elo Crediário"},
                   {"010", "Mastercard crédito à vista"},
                   {"011", "Maestro"},
                   {"012", "Mastercard parcelado loja"},
                   {"013", "Elo Construcard"},
                   {"014", "Elo Agro Débito"},
                   {"015", "Elo Agro Custeio"},
                   {"016", "Elo Agro Investimento"},
                   {"017", "Elo Agro Custeio + Débito"},
                   {"018", "Elo Agro Investimento + Débito"},
                   {"019", "Discover crédito à vista"},
                   {"020", "Diners crédito à vista"},
                   {"021", "Diners parcelado loja"},
                   {"022", "Agro Custeio + Electron"},
                   {"023", "Agro Investimento + Electron"},
                   {"024", "FCO Investimento"},
                   {"025", "Agro Electron"},
                   {"026", "Agro Custeio"},
                   {"027", "Agro Investimento"},
                   {"028", "FCO Giro"},
                   {"033", "JCB"},
                   {"036", "Saque com cartão de Débito VISA"},
                   {"037", "Flex Car Visa Vale"},
                   {"038", "Credsystem crédito à vista"},
                   {"039", "Credsystem parcelado loja"},
                   {"040", "Visa Crédito à vista"},
                   {"041", "Visa Electron Débito à vista"},
                   {"042", "Visa Pedágio"},
                   {"043", "Visa Parcelado Loja"},
                   {"044", "Visa Electron Pré-Datado"},
                   {"045", "Alelo Refeição (Bandeira Visa/Elo)"},
                   {"046", "Alelo Alimentação (Bandeira Visa/Elo)"},
                   {"058", "Elo Cultura"},
                   {"059", "Alelo Auto"},
                   {"061", "Sorocred Crédito à vista"},
                   {"062", "Sorocred Parcelado Loja"},
                   {"064", "Visa Crediário"},
                   {"065", "Alelo Refeição (Bandeira Elo)"},
                   {"066", "Alelo Alimentação (Bandeira Elo)"},
                   {"067", "Visa Capital de Giro"},
                   {"068", "Visa Crédito Imobiliário"},
                   {"069", "Cultura Visa Vale"},
                   {"070", "Elo Crédito"},
                   {"071", "Elo Débito à vista"},
                   {"072", "Elo Parcelado loja"},
                   {"079", "Pagamento Carnê Visa Electron"},
                   {"080", "Visa Crédito Conversor de Moeda"},
                   {"081", "Mastercard Crédito Especializado (*)"},
                   {"089", "Elo Crédito Imobiliário"},
                   {"091", "Elo Crédito Especializado (*)"},
                   {"094", "Banescard Débito"},
                   {"096", "Cabal Crédito à vista"},
                   {"097", "Cabal Débito"},
                   {"098", "Cabal Parcelado Loja"},
                   {"342", "Master Pedágio"},
                   {"377", "Elo Carnê"},
                   {"378", "Master Carnê"},
                   {"380", "Mastercard Crédito Conversor de Moeda"}}),
           /*reload*/ true);

    // There is no "05" between "04" and "06"; the codes are those stored in tpExtrato and are not
    // a running count.
    b.seed(u"tbEDITipoExtrato"_s, {u"idTipoExtrato"_s, u"NomeExtrato"_s}, {},
           rowsOf({{"03", "VENDA COM PLANO PARCELADO"},
                   {"04", "PAGAMENTOS"},
                   {"06", "ANTECIPACAO DE RECEBIVEIS"},
                   {"07", "CESSAO DE RECEBIVEIS"},
                   {"08", "PARCELAS PENDENTES"},
                   {"09", "SALDO EM ABERTO"}}),
           /*reload*/ true);

    // The order of the cells matters here as in the other lists: code first, then a name of at
    // most 50 characters.
    b.seed(u"tbEDITipoTransacao"_s, {u"idTipoTransacao"_s, u"NomeTransacao"_s}, {},
           rowsOf({{"01", "VENDA"},
                   {"02", "AJUSTE A CREDITO"},
                   {"03", "AJUSTE A DEBITO"},
                   {"04", "PACOTE CIELO"},
                   {"05", "REAGENDAMENTO"}}),
           /*reload*/ true);
}

} // namespace

// The only function of this file visible outside it; the helpers sit in an unnamed namespace. It
// needs nothing but a builder to add to, and gives nothing back except what it adds there.
void cardEdiTables(CatalogueBuilder& b)
{
    // Neither call uses a result of the other, and no declared key links the two groups of tables.
    statementTables(b);
    codeTables(b);
}

} // namespace schema::fragments
