// Product register (general, grain-dealer and clothing editions) and the
// product searches of the till and the attendance programs.

#include "schema/procedures/Procedures.h"
#include "schema/procedures/CampaignPrice.h"
#include "schema/procedures/Support.h"
#include "core/Counters.h"
#include "core/DbRows.h"
#include "core/RowSet.h"

#include "core/StatementCache.h"
#include "schema/Catalogue.h"

#include <iterator>
#include <optional>

using namespace Qt::StringLiterals;

namespace schema::procedures {

using namespace detail;

namespace {

enum class Edition { Simples, Cerealista };

// Column <- parameter of the product values of the general register.
const QList<QPair<QString, const char*>>& productValues()
{
    static const QList<QPair<QString, const char*>> v = {
        {u"CodbarraCaixa"_s, "CodBarraCaixa"}, {u"Fracao"_s, "Fracao"}, {u"QtdCaixa"_s, "QtdCaixa"},
        {u"TipoICms"_s, "TipoIcms"}, {u"tipoPis"_s, "tipoPis"}, {u"Icms"_s, "Icms"}, {u"II"_s, "II"}, {u"Ipi"_s, "Ipi"},
        {u"Pis"_s, "Pis"}, {u"Iss"_s, "Iss"}, {u"STrib"_s, "STrib"}, {u"Comissao"_s, "Comissao"},
        {u"DescMaximo"_s, "DesMax"}, {u"DescPadrao"_s, "DesPad"}, {u"Precocompra2"_s, "Precocompra2"},
        {u"Margem2"_s, "Margem2"}, {u"Precovenda2"_s, "Precovenda2"}, {u"Comissao2"_s, "Comissao2"},
        {u"DescMaximo2"_s, "DesMax2"}, {u"DescPadrao2"_s, "DesPad2"}, {u"Formula"_s, "Formula"},
        {u"Liberado"_s, "Liberado"}, {u"Usocon"_s, "Usocon"}, {u"Controlado"_s, "Controlado"}, {u"Dtaatu"_s, "Dtaatu"},
        {u"Incentivo"_s, "Incentivo"}, {u"DescComercial"_s, "DescComercial"}, {u"CredIcms"_s, "CredIcms"},
        {u"AntIcms"_s, "AntIcms"}, {u"SubsIcms"_s, "SubstIcms"}, {u"PrecoInventario"_s, "PrecoInventario"},
        {u"Frete"_s, "Frete"}, {u"FreteREG"_s, "FreteREG"}, {u"CFinanceiro"_s, "CustoFinanceiro"},
        {u"PrecoAquisicao"_s, "PrecoAquisicao"}, {u"Cofins"_s, "Cofins"}, {u"Irpj"_s, "Irpj"}, {u"Cssl"_s, "Cssl"},
        {u"TotalImpostos"_s, "TotalImpostos"}, {u"CAdministrativo"_s, "CustoAdm"}, {u"CustoCartao"_s, "CustoCartao"},
        {u"Lucro"_s, "Lucro"}, {u"PrecoTabela"_s, "Tabela"}, {u"PrecoSemLucro"_s, "PrecoSemLucro"},
        {u"PrecoComLucro"_s, "PrecoComLucro"}, {u"CredPIS"_s, "CredPis"}, {u"CredCofins"_s, "CredCofins"},
        {u"TaxaSuframa"_s, "Suframa"}, {u"simples"_s, "Simples"}, {u"PrecoInicial"_s, "PrecoInicial"},
        {u"Fracionado"_s, "Fracionado"}, {u"Balanca"_s, "Balanca"}, {u"Promocao"_s, "Promocao"},
        {u"Servico"_s, "Servico"}, {u"informarCRM"_s, "informarCRM"}, {u"cstorigem"_s, "CSTOrigem"},
        {u"CSTICMS"_s, "CSTIcms"}, {u"CSTIPI"_s, "CSTIPI"}, {u"cstpis"_s, "CSTPis"}, {u"cstcofins"_s, "CSTCofins"},
        {u"csosn"_s, "CSOSN"}, {u"CEST"_s, "CEST"}, {u"NCM"_s, "NCM"}, {u"Grade"_s, "Grade"}, {u"RedBase"_s, "RedBase"},
        {u"DecomporNaVenda"_s, "DecomporNaVenda"},
    };
    return v;
}

// Column <- parameter of a store's prices (levels 1 to 4).
const QList<QPair<QString, const char*>>& stockPrices()
{
    static const QList<QPair<QString, const char*>> v = {
        {u"Margem"_s, "Margem"}, {u"PrecoVenda"_s, "Precovenda"}, {u"Desconto"_s, "DesMax"}, {u"Comissao"_s, "Comissao"},
        {u"Margem2"_s, "Margem2"}, {u"PrecoVenda2"_s, "Precovenda2"}, {u"Desconto2"_s, "DesMax2"},
        {u"Comissao2"_s, "Comissao2"}, {u"Margem3"_s, "Margem3"}, {u"PrecoVenda3"_s, "Precovenda3"},
        {u"Desconto3"_s, "Desconto3"}, {u"Comissao3"_s, "Comissao3"}, {u"Margem4"_s, "Margem4"},
        {u"PrecoVenda4"_s, "Precovenda4"}, {u"Desconto4"_s, "Desconto4"}, {u"Comissao4"_s, "Comissao4"},
        {u"QtdDiasVenc"_s, "QtdDiasVenc"},
    };
    return v;
}

Values mapped(const Args& a, const QList<QPair<QString, const char*>>& list)
{
    Values v;
    for (const auto& [col, param] : list)
        v.append({col, a.value(param)});
    return v;
}

// UPDATE table SET <values> WHERE <where>
void updateRows(QSqlDatabase db, const QString& table, const Values& values, const QString& where, const QVariantList& params)
{
    QStringList sets;
    QVariantList binds;
    for (const auto& [c, v] : values) {
        sets << ddl::ident(c) + u" = ?"_s;
        binds << forColumn(table, c, v);
    }
    db::exec(db, u"UPDATE "_s + table + u" SET "_s + sets.join(u", "_s) + u" WHERE "_s + where, binds + params);
}

// Stores named by the finished-goods stock of the workstation's parameter rows.
QStringList finishedStockStores(QSqlDatabase db, const Args& a)
{
    QStringList out;
    for (const QSqlRecord& r : db::fetchAll(db,
                                            u"SELECT DISTINCT idEstoqueAcabado FROM tbParametroSistema WHERE terminal = ? "
                                            "AND computador = ? AND idEstoqueAcabado IS NOT NULL"_s,
                                            {a.str("Terminal").left(2), a.str("Computador").left(50)})) {
        const QString s = r.value(0).toString().trimmed();
        out << (s.size() == 4 && s.startsWith(u"00"_s) ? s.mid(2) : s);
    }
    return out;
}

LogContext productLog(const Args& a)
{
    return LogContext{a.str("nmAplicativo"), a.str("nmResponsavel"), a.str("Terminal"), a.str("Computador"), a.str("IP")};
}

// One stock movement per stock row of the line in the given stores whose
// balance differs from target; then the rows take the target balance.
int registerMovements(QSqlDatabase db, const Args& a, const QStringList& stores, const Money& target, const QString& tipdoc,
                      bool fromZero)
{
    const db::Dialect d = db::Dialect::of(db);
    // the movement ids from their blocks, the blocks' source held from the
    // start (the stock rows are locked before their count is known)
    counters::holdMovementIds(db);
    const QDateTime now = serverNow(db);
    RowWriter w(db, u"tbMovEstoq"_s,
                {u"ID_Mov"_s, u"Numdoc"_s, u"Codemp"_s, u"Dtadoc"_s, u"Tipdoc"_s, u"Codprd"_s, u"SaldoAnterior"_s,
                 u"Quanti"_s, u"SaldoAtual"_s, u"ObsDoc"_s, u"NomResp"_s, u"Dtamov"_s, u"Cod_Produto"_s, u"idOrigem"_s});
    int written = 0;
    for (const QString& store : stores) {
        const QList<QSqlRecord> rows = db::fetchAll(
            db, u"SELECT Codprd, Cod_Produto, Atual FROM Estoq WHERE Codlin = ? AND Codloj = ?"_s + d.forUpdate(),
            {a.str("Codlin"), store});
        for (const QSqlRecord& r : rows) {
            const Money before = fromZero ? Money() : Money::fromDb(r.value(2));
            if (!fromZero && before == target)
                continue;
            const qint64 id = counters::takeMovementIds(db);
            w.write({id, QString::number(id), company(store), now.date().startOfDay(), tipdoc, r.value(0), QVariant::fromValue(before),
                     QVariant::fromValue(target - before), QVariant::fromValue(target), u"CONFIRMACAO"_s,
                     a.str("nmResponsavel"), now, r.value(1), store});
            db::exec(db, u"UPDATE Estoq SET Atual = ? WHERE Codloj = ? AND Codprd = ?"_s,
                     {QVariant::fromValue(target), store, r.value(0)});
            ++written;
        }
    }
    return written;
}

void insertSimples(QSqlDatabase db, const Args& a, Edition edition)
{
    const QString codlin = a.str("Codlin");
    db::Transaction tx(db);
    // movements come after stock rows are written: the movement ids'
    // source held first, before any stock row
    counters::holdMovementIds(db);
    insertRow(db, u"Linhas"_s,
              {{u"Codlin"_s, codlin}, {u"Codprd"_s, a.value("Codprd")}, {u"Nomlin"_s, a.value("Nomlin")},
               {u"Und"_s, a.value("Und")}, {u"NCM"_s, a.value("NCM")}, {u"obsLinha"_s, a.value("ObsLinha")},
               {u"Codmar"_s, a.value("Codmar")}, {u"Codseg"_s, a.value("Codseg")}, {u"Codgrp"_s, a.value("Codgrp")},
               {u"tpBase"_s, 0}, {u"Premio"_s, a.value("Premio")}, {u"NApuracao"_s, a.value("Napuracao")},
               {u"Reffab"_s, a.value("Apresen")}, {u"Reffabsimilar"_s, a.value("Reffabsimilar")}});
    insertRow(db, u"Modelo"_s,
              {{u"Codmod"_s, codlin}, {u"Codlin"_s, codlin}, {u"Reffab"_s, a.value("Apresen")}, {u"Descor"_s, u""_s},
               {u"DesMaterial"_s, u""_s}});
    Values p{{u"Codprd"_s, a.value("Codprd")}, {u"Codlin"_s, codlin}, {u"CodMod"_s, codlin}, {u"Codtam"_s, u""_s},
             {u"Cod_Produto"_s, codlin}, {u"Codcor"_s, u""_s}};
    p += mapped(a, productValues());
    if (edition == Edition::Cerealista)
        p += Values{{u"PesoBruto"_s, a.value("PesoBruto")}, {u"PesoLiquido"_s, a.value("PesoLiquido")}};
    insertRow(db, u"Prodto"_s, p);

    const Money opening = a.str("Tipo") == u"I"_s ? Money() : a.money("Estoque");
    // every store starts at 0; the opening stock goes to the workstation's
    // store through its movement below, so no stock appears without one
    const QList<QSqlRecord> stores = db::fetchAll(db, u"SELECT DISTINCT substr(Codemp, 3, 2) FROM Empresas ORDER BY 1"_s);
    for (const QSqlRecord& s : stores) {
        Values e{{u"Codprd"_s, a.value("Codprd")}, {u"Cod_Produto"_s, codlin}, {u"Codloj"_s, s.value(0)},
                 {u"Atual"_s, QVariant::fromValue(Money())}, {u"Codlin"_s, codlin}, {u"Codtam"_s, u""_s},
                 {u"Codcor"_s, u""_s}, {u"Endereco"_s, a.value("Endereco")}, {u"Minimo"_s, a.value("Minimo")},
                 {u"Maximo"_s, a.value("Maximo")}, {u"Face"_s, a.value("Face")}, {u"PrecoCompra"_s, a.value("Precocompra")}};
        e += mapped(a, stockPrices());
        insertRow(db, u"Estoq"_s, e);
    }
    if (a.str("Tipo") == u"C"_s && !opening.isZero()) {
        const LogContext log = productLog(a);
        const QString what = u" - Codigo de Barras:"_s + a.str("Codprd") + u" Loja"_s + a.str("Codloj");
        registerMovements(db, a, finishedStockStores(db, a), opening, QString::fromUtf8("INSERÇÃO"), true);
        writeLog(db, log, u"Adicionado Movimentação de Estoque na Inserção de Produto"_s + what);
        writeLog(db, log, u"Ajuste de Estoque na Inserção de Produto"_s + what);
    }
    tx.commit();
}

void updateSimples(QSqlDatabase db, const Args& a, Edition edition)
{
    const QString codlin = a.str("Codlin");
    db::Transaction tx(db);
    counters::holdMovementIds(db);
    updateRows(db, u"Linhas"_s,
               {{u"Codprd"_s, a.value("Codprd")}, {u"Nomlin"_s, a.value("Nomlin")}, {u"Und"_s, a.value("Und")},
                {u"Codmar"_s, a.value("Codmar")}, {u"Codseg"_s, a.value("Codseg")}, {u"Codgrp"_s, a.value("Codgrp")},
                {u"tpBase"_s, a.value("Servico")}, {u"Premio"_s, a.value("Premio")}, {u"NApuracao"_s, a.value("Napuracao")},
                {u"Reffab"_s, a.value("Apresen")}, {u"NCM"_s, a.value("NCM")}, {u"obsLinha"_s, a.value("ObsLinha")},
                {u"Reffabsimilar"_s, a.value("Reffabsimilar")}},
               u"Codlin = ?"_s, {codlin});
    updateRows(db, u"Modelo"_s, {{u"Reffab"_s, a.value("Apresen")}}, u"Codlin = ?"_s, {codlin});
    Values p{{u"Codprd"_s, a.value("Codprd")}};
    p += mapped(a, productValues());
    if (edition == Edition::Cerealista)
        p += Values{{u"PesoBruto"_s, a.value("PesoBruto")}, {u"PesoLiquido"_s, a.value("PesoLiquido")}};
    updateRows(db, u"Prodto"_s, p, u"Codlin = ?"_s, {codlin});

    updateRows(db, u"Estoq"_s, {{u"Codprd"_s, a.value("Codprd")}, {u"Cod_Produto"_s, codlin}}, u"Codlin = ?"_s, {codlin});
    Values e{{u"Codprd"_s, a.value("Codprd")}, {u"Minimo"_s, a.value("Minimo")}, {u"Maximo"_s, a.value("Maximo")},
             {u"Face"_s, a.value("Face")}, {u"PrecoCompra"_s, a.value("Precocompra")}, {u"Endereco"_s, a.value("Endereco")},
             {u"Codmar"_s, a.value("Codmar")}, {u"Codseg"_s, a.value("Codseg")}, {u"Codgrp"_s, a.value("Codgrp")}};
    e += mapped(a, stockPrices());
    updateRows(db, u"Estoq"_s, e, u"Cod_Produto = ? AND Codloj LIKE ? ESCAPE '\\'"_s, {codlin, a.str("Codloj")});

    if (a.str("Tipo") == u"A"_s) {
        // the typed stock is the workstation's store's, reached through a
        // movement (never written over every store without one)
        const LogContext log = productLog(a);
        const QString what = u" - Codigo de Barras:"_s + a.str("Codprd") + u" Loja"_s + a.str("Codloj");
        registerMovements(db, a, finishedStockStores(db, a), a.money("Estoque"), QString::fromUtf8("ATUALIZAÇÃO"), false);
        writeLog(db, log, QString::fromUtf8("Adicionado Movimentação de Estoque na Atualização de Cadastro de Produto") + what);
        writeLog(db, log, QString::fromUtf8("Ajuste de Estoque na Atualização de Cadastro de Produto") + what);
    }
    tx.commit();
}

// Clothing edition: product values shared by insertion and update.
Values vestraneProductValues(const Args& a)
{
    return {{u"Icms"_s, a.value("Icms")}, {u"Dtaatu"_s, a.value("Dtaatu")}, {u"Margem"_s, a.value("Margem")},
            {u"Fracao"_s, a.value("Fracao")}, {u"DescPadrao"_s, 0}, {u"Incentivo"_s, a.value("Incentivo")},
            {u"DescComercial"_s, a.value("DescComercial")}, {u"CredIcms"_s, a.value("CredIcms")},
            {u"AntIcms"_s, a.value("AntIcms")}, {u"SubsIcms"_s, a.value("SubstIcms")},
            {u"PrecoInventario"_s, a.value("PrecoInventario")}, {u"Frete"_s, a.value("Frete")},
            {u"CFinanceiro"_s, a.value("CustoFinanceiro")}, {u"PrecoAquisicao"_s, a.value("PrecoAquisicao")},
            {u"II"_s, a.value("II")}, {u"Ipi"_s, a.value("IPI")}, {u"Iss"_s, a.value("ISS")}, {u"Pis"_s, a.value("PIS")},
            {u"Cofins"_s, a.value("Cofins")}, {u"Irpj"_s, a.value("Irpj")}, {u"Cssl"_s, a.value("Cssl")},
            {u"Comissao"_s, a.value("Comissao")}, {u"CAdministrativo"_s, a.value("CustoAdm")},
            {u"CustoCartao"_s, a.value("CustoCartao")}, {u"Lucro"_s, a.value("Lucro")},
            {u"DescMaximo"_s, a.value("DescMaximo")}, {u"PrecoSemLucro"_s, a.value("PrecoSemLucro")},
            {u"PrecoComLucro"_s, a.value("PrecoComLucro")}, {u"STrib"_s, a.value("STrib")},
            {u"cstorigem"_s, a.value("CSTOrigem")}, {u"CSTICMS"_s, a.value("CSTIcms")}, {u"CSTIPI"_s, a.value("CSTIPI")},
            {u"cstpis"_s, a.value("CSTPis")}, {u"cstcofins"_s, a.value("CSTCofins")}, {u"csosn"_s, a.value("CSOSN")}};
}

bool exists(QSqlDatabase db, const QString& sql, const QVariantList& params)
{
    return db::scalar(db, u"SELECT COUNT(*) FROM "_s + sql, params).toInt() > 0;
}

void vestraneMissing(QSqlDatabase db, const Args& a, bool insertLine, bool stockOnlyWhenNone)
{
    if (insertLine && !exists(db, u"Linhas WHERE Codlin = ?"_s, {a.str("Codlin")}))
        insertRow(db, u"Linhas"_s,
                  {{u"Codlin"_s, a.value("Codlin")}, {u"Codprd"_s, a.value("Codprd")}, {u"Nomlin"_s, a.value("Nomlin")},
                   {u"Und"_s, a.value("Und")}, {u"NCM"_s, a.value("NCM")}, {u"Codmar"_s, a.value("Codmar")},
                   {u"Codseg"_s, a.value("Codseg")}, {u"Codgrp"_s, a.value("Codgrp")}, {u"tpBase"_s, a.value("tpBase")},
                   {u"Premio"_s, a.value("Premio")}, {u"NApuracao"_s, a.value("Napuracao")}});
    if (!exists(db, u"Modelo WHERE Codmod = ?"_s, {a.str("Codmod")}))
        insertRow(db, u"Modelo"_s,
                  {{u"Codmod"_s, a.value("Codmod")}, {u"Codlin"_s, a.value("Codlin")}, {u"Reffab"_s, a.value("Reffab")},
                   {u"Descor"_s, a.value("Descor")}, {u"DesMaterial"_s, a.value("DesMaterial")}});
    if (!exists(db, u"Prodto WHERE Cod_Produto = ?"_s, {a.str("Cod_Produto")})) {
        Values p{{u"Codprd"_s, a.value("Codprd")}, {u"Codlin"_s, a.value("Codlin")}, {u"CodMod"_s, a.value("Codmod")},
                 {u"Codtam"_s, a.value("Codtam")}, {u"Cod_Produto"_s, a.value("Cod_Produto")}, {u"Codcor"_s, u"0000"_s}};
        insertRow(db, u"Prodto"_s, p + vestraneProductValues(a));
    }
    const bool missing = stockOnlyWhenNone
                             ? !exists(db, u"Estoq WHERE Cod_Produto = ?"_s, {a.str("Cod_Produto")})
                             : !exists(db, u"Estoq WHERE Cod_Produto = ? AND Codloj = ?"_s, {a.str("Cod_Produto"), a.str("Codloj")});
    if (missing)
        insertRow(db, u"Estoq"_s,
                  {{u"Codprd"_s, a.value("Codprd")}, {u"Cod_Produto"_s, a.value("Cod_Produto")}, {u"Codloj"_s, a.value("Codloj")},
                   {u"Atual"_s, QVariant::fromValue(a.money("Estoque"))}, {u"Codlin"_s, a.value("Codlin")},
                   {u"Codtam"_s, a.value("Codtam")}, {u"Codcor"_s, u""_s}, {u"Minimo"_s, a.value("Minimo")},
                   {u"Maximo"_s, a.value("Maximo")}, {u"Face"_s, a.value("Face")},
                   {u"PrecoCompra"_s, a.value("Precocompra")}, {u"Margem"_s, a.value("Margem")},
                   {u"PrecoVenda"_s, a.value("Precovenda")}, {u"Margem2"_s, a.value("Margem2")},
                   {u"PrecoVenda2"_s, a.value("Precovenda2")}});
}

} // namespace

void Sp_Insert_Produtos_Simples(QSqlDatabase db, const QVariantMap& params)
{
    insertSimples(db, Args(u"Sp_Insert_Produtos_Simples"_s, params), Edition::Simples);
}
void Sp_Update_Produtos_Simples(QSqlDatabase db, const QVariantMap& params)
{
    updateSimples(db, Args(u"Sp_Update_Produtos_Simples"_s, params), Edition::Simples);
}
void Sp_Insert_Produtos_Cerealista(QSqlDatabase db, const QVariantMap& params)
{
    insertSimples(db, Args(u"Sp_Insert_Produtos_Cerealista"_s, params), Edition::Cerealista);
}
void Sp_Update_Produtos_Cerealista(QSqlDatabase db, const QVariantMap& params)
{
    updateSimples(db, Args(u"Sp_Update_Produtos_Cerealista"_s, params), Edition::Cerealista);
}

void Sp_Insert_Produtos_Vestrane(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"Sp_Insert_Produtos_Vestrane"_s, params);
    db::Transaction tx(db);
    vestraneMissing(db, a, true, false);
    tx.commit();
}

void Sp_Update_Produtos_Vestrane(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"Sp_Update_Produtos_Vestrane"_s, params);
    db::Transaction tx(db);
    updateRows(db, u"Linhas"_s,
               {{u"Nomlin"_s, a.value("Nomlin")}, {u"Und"_s, a.value("Und")}, {u"Codmar"_s, a.value("Codmar")},
                {u"Codseg"_s, a.value("Codseg")}, {u"Codgrp"_s, a.value("Codgrp")}, {u"tpBase"_s, a.value("tpBase")},
                {u"Premio"_s, a.value("Premio")}, {u"NCM"_s, a.value("NCM")}, {u"NApuracao"_s, a.value("Napuracao")}},
               u"Codlin = ?"_s, {a.str("Codlin")});
    vestraneMissing(db, a, false, true);
    updateRows(db, u"Modelo"_s,
               {{u"Reffab"_s, a.value("Reffab")}, {u"Descor"_s, a.value("Descor")}, {u"DesMaterial"_s, a.value("DesMaterial")}},
               u"Codmod = ?"_s, {a.str("Codmod")});
    Values p{{u"Codprd"_s, a.value("Codprd")}, {u"Codtam"_s, a.value("Codtam")}};
    p += vestraneProductValues(a);
    p.removeIf([](const QPair<QString, QVariant>& v) { return v.first == u"Margem"_s; });
    updateRows(db, u"Prodto"_s, p, u"Cod_Produto = ?"_s, {a.str("Cod_Produto")});
    if (!exists(db, u"Estoq WHERE Cod_Produto = ? AND Codloj = ?"_s, {a.str("Cod_Produto"), a.str("Codloj")}))
        insertRow(db, u"Estoq"_s,
                  {{u"Codprd"_s, a.value("Codprd")}, {u"Cod_Produto"_s, a.value("Cod_Produto")},
                   {u"Codloj"_s, a.value("Codloj")}, {u"Atual"_s, QVariant::fromValue(Money())},
                   {u"Codlin"_s, a.value("Codlin")}, {u"Codtam"_s, a.value("Codtam")}, {u"Codcor"_s, u""_s}});
    Values e{{u"Codprd"_s, a.value("Codprd")}, {u"Minimo"_s, a.value("Minimo")}, {u"Maximo"_s, a.value("Maximo")},
             {u"Face"_s, a.value("Face")}, {u"PrecoCompra"_s, a.value("Precocompra")}, {u"Margem"_s, a.value("Margem")},
             {u"Margem2"_s, a.value("Margem2")}, {u"PrecoVenda"_s, a.value("Precovenda")},
             {u"PrecoVenda2"_s, a.value("Precovenda2")}, {u"Codtam"_s, a.value("Codtam")}};
    if (a.str("Tipo") == u"A"_s)
        e.append({u"Atual"_s, QVariant::fromValue(a.money("Estoque"))});
    updateRows(db, u"Estoq"_s, e, u"Cod_Produto = ? AND Codloj = ?"_s, {a.str("Cod_Produto"), a.str("Codloj")});
    tx.commit();
}

// ---------------------------------------------------------------- searches

namespace {

// The names of the search's columns, in the order of SearchRowColumn.
constexpr const char* kPesqColumns[] = {
    "Codprd", "Codlin", "Nomlin", "Und", "tpBase", "Premio", "LocalFotoLinha", "Formula", "Usocon", "Liberado", "Controlado",
    "Servico", "Reffab", "Nomcor", "Cod_produto", "Codtam", "Prccom", "Prcven", "PrecoVenda", "PrecoVenda2", "PrecoVenda3",
    "PrecoCampanha", "Icms", "DescMaximo", "DescPadrao", "TipoIcms", "CodCor", "Destam", "Marca", "Nomseg", "VlrComissao",
    "PermiteDescAuto", "CodBarraCaixa", "QtdCaixa", "Atual", "Reserva", "Disponivel", "Codloj", "Fracionado", "Balanca",
    "Promocao", "informarCRM", "DecomporNaVenda", "IdCampanha"};
static_assert(std::size(kPesqColumns) == SearchRowColumns);

const QStringList& pesqColumns()
{
    static const QStringList c = [] {
        QStringList names;
        for (const char* n : kPesqColumns)
            names << QString::fromLatin1(n);
        return names;
    }();
    return c;
}

// Reserved quantity of a product in a store: exit items of open sales.
Money reserved(QSqlDatabase db, const QString& codprd, const QString& store, const QString& exceptDoc)
{
    return ReservedByOpenPresales(db, codprd, store, exceptDoc);
}

} // namespace

namespace {

// An item priced below zero (stored before such prices were refused) is no
// offer: the tills would sell the product for less than nothing.
const QString kCampaignBase =
    u"SELECT ci.IdCampanha, ci.PrecoCampanha, ci.CodigoBarra, ci.QtdPromocao, ci.QtdVendida FROM tbCampanhaItens ci "
    "JOIN tbCampanha c ON c.IdCampanha = ci.IdCampanha JOIN tbCampanhaFiliais f ON f.IdCampanha = ci.IdCampanha "
    "WHERE ci.IdProduto = ? AND substr(f.CodLoja, 3, 2) = ? AND COALESCE(ci.CancelamentoItem, 0) = 0 "
    "AND COALESCE(ci.CancelamentoCampanha, 0) = 0 AND COALESCE(c.CancelamentoCampanha, 0) = 0 "
    "AND COALESCE(f.CancelamentoCampanha, 0) = 0 AND COALESCE(ci.PrecoCampanha, 0) >= 0"_s;

// The last qualifying item of the rows; by quantity, one whose promotion
// is not used up: promoted, less sold, less what the store's other open
// pre-sales hold (whole quantities: int columns).
std::optional<CampaignOffer> lastOffer(QSqlDatabase db, const QList<QSqlRecord>& rows, bool byQuantity, const QString& store,
                                       const QString& exceptDoc)
{
    std::optional<CampaignOffer> found;
    for (const QSqlRecord& r : rows) {
        if (byQuantity) {
            const Money promo = Money::fromUnits(r.value(3).toLongLong());
            const Money sold = Money::fromUnits(r.value(4).toLongLong());
            if (!(promo > sold + reserved(db, r.value(2).toString(), store, exceptDoc.isEmpty() ? QString() : exceptDoc)))
                continue;
        }
        found = CampaignOffer{r.value(0).toString(), Money::fromDb(r.value(1))};
    }
    return found;
}

} // namespace

CampaignOffers CampaignOffersOf(QSqlDatabase db, const QString& codProduto, const QString& store, const QString& exceptDoc)
{
    // one statement for the three kinds (by period, by quantity, by both):
    // each row says its kind and whether its period is running at the
    // server's time; the rows of each kind keep their order
    const QString now = db::Dialect::of(db).currentDateTime();
    const QList<QSqlRecord> rows = db::fetchAllKept(
        db,
        u"SELECT ci.IdCampanha, ci.PrecoCampanha, ci.CodigoBarra, ci.QtdPromocao, ci.QtdVendida, COALESCE(c.PorPeriodo, 0), "
        "COALESCE(c.PorQtdItem, 0), CASE WHEN c.dtInicial <= "_s + now + u" AND c.dtFinal > "_s + now +
            u" THEN 1 ELSE 0 END"_s + kCampaignBase.mid(kCampaignBase.indexOf(u" FROM "_s)) +
            u" AND (c.PorPeriodo = 1 OR c.PorQtdItem = 1)"_s,
        {codProduto, store});
    QList<QSqlRecord> byPeriod, byQuantity, byBoth;
    for (const QSqlRecord& r : rows) {
        const int period = r.value(5).toInt(), quantity = r.value(6).toInt();
        const bool running = r.value(7).toInt() == 1;
        if (period == 1 && quantity == 0 && running)
            byPeriod << r;
        else if (quantity == 1 && period == 0)
            byQuantity << r;
        else if (quantity == 1 && period == 1 && running)
            byBoth << r;
    }
    CampaignOffers o;
    o.byPeriod = lastOffer(db, byPeriod, false, store, exceptDoc);
    o.byQuantity = lastOffer(db, byQuantity, true, store, exceptDoc);
    o.byBoth = lastOffer(db, byBoth, true, store, exceptDoc);
    return o;
}

namespace {
const char* const kLineCampaignColumns[] = {"PrecoCampanhaQTD", "PrecoCampanhaPeriodo", "PrecoCampanhaQTDPeriodo"};
}

void AddLineCampaignPrices(QSqlDatabase db, QList<QSqlRecord>& lines, const QString& exceptDoc)
{
    const auto price = [](const std::optional<CampaignOffer>& o) { return o ? QVariant(o->price.toDb()) : QVariant(); };
    for (QSqlRecord& line : lines) {
        const CampaignOffers o = CampaignOffersOf(db, line.value(u"codigopadrao"_s).toString(), line.value(u"Codloj"_s).toString(), exceptDoc);
        const QVariant prices[] = {price(o.byPeriod), price(o.byQuantity), price(o.byBoth)};
        for (int i = 0; i < 3; ++i)
            setRecordValue(line, QString::fromLatin1(kLineCampaignColumns[i]), prices[i]);
    }
}

bool LineOnCampaign(const QSqlRecord& line)
{
    for (const char* f : kLineCampaignColumns)
        if (Money::fromDb(line.value(QString::fromLatin1(f))).isPositive())
            return true;
    return false;
}

std::optional<CampaignOffer> CampaignPriceOf(QSqlDatabase db, const QString& codProduto, const QString& store,
                                             const QString& exceptDoc, bool anyRunning)
{
    if (anyRunning)
        return lastOffer(db, db::fetchAllKept(db, kCampaignBase + u" AND c.dtFinal > ?"_s, {codProduto, store, serverNow(db)}),
                         false, store, exceptDoc);
    const CampaignOffers o = CampaignOffersOf(db, codProduto, store, exceptDoc);
    return o.byBoth ? o.byBoth : o.byQuantity ? o.byQuantity : o.byPeriod;
}

namespace {

// Product rows of the sale search, before reservation and campaigns.
QString pesqSelect(bool perLine)
{
    const QString common =
        u"SELECT p.Codprd, l.Codlin, l.Nomlin, l.Und, l.tpBase, l.Premio, l.LocalFotoLinha, p.Formula, p.Usocon, p.Liberado, "
        "p.Controlado, p.Servico, %1 AS Reffab, %2 AS Nomcor, p.Cod_Produto, %3 AS Codtam, e.PrecoCompra AS Prccom, "
        "e.PrecoVenda AS Prcven, e.PrecoVenda, e.PrecoVenda2, e.PrecoVenda3, p.Icms, p.DescMaximo, p.DescPadrao, "
        "p.TipoICms, p.Codcor, ma.Descri AS Marca, s.Nomseg, s.VlrComissao, s.PermiteDescAuto, p.CodbarraCaixa, "
        "COALESCE(p.QtdCaixa, 10000) AS QtdCaixa, e.Atual, e.Codloj, p.Fracionado, p.Balanca, p.Promocao, p.informarCRM, "
        "p.DecomporNaVenda "_s;
    if (perLine)
        return common.arg(u"l.Reffab"_s, u"''"_s, u"''"_s) +
               u"FROM Linhas l JOIN Prodto p ON p.Codprd = l.Codprd "_s;
    return common.arg(u"m.Reffab"_s, u"m.Descor"_s, u"p.Codtam"_s) +
           u"FROM Prodto p JOIN Modelo m ON m.Codmod = p.CodMod JOIN Linhas l ON l.Codlin = p.Codlin "_s;
}

// The columns of pesqSelect in their order.
enum PesqColumn {
    cCodprd, cCodlin, cNomlin, cUnd, cTpBase, cPremio, cLocalFotoLinha, cFormula, cUsocon, cLiberado, cControlado, cServico,
    cReffab, cNomcor, cCodProduto, cCodtam, cPrccom, cPrcven, cPrecoVenda, cPrecoVenda2, cPrecoVenda3, cIcms, cDescMaximo,
    cDescPadrao, cTipoICms, cCodcor, cMarca, cNomseg, cVlrComissao, cPermiteDescAuto, cCodbarraCaixa, cQtdCaixa, cAtual,
    cCodloj, cFracionado, cBalanca, cPromocao, cInformarCRM, cDecomporNaVenda, cSelected
};

// A value of a row by its place: of a record, or of a row read as its
// values alone (no field copied).
QVariant valueAt(const QSqlRecord& r, int i) { return r.value(i); }
const QVariant& valueAt(const QVariantList& r, int i) { return r.at(i); }
// A row's value handed on: a row of values alone gives it up (each of its
// values is handed on once, after every read of it), a record copies it.
QVariant handedOn(const QSqlRecord& r, int i) { return r.value(i); }
QVariant&& handedOn(QVariantList& r, int i) { return std::move(r[i]); }

// The names of the search's rows with a caller's columns after its own,
// made once for the rows of one caller's columns.
const QStringList& pesqNames(const QStringList& extraNames)
{
    if (extraNames.isEmpty())
        return pesqColumns();
    thread_local QStringList callerNames, names;
    if (callerNames != extraNames) {
        callerNames = extraNames;
        names = pesqColumns() + extraNames;
    }
    return names;
}

// The values of the search's row of a product read by pesqSelect (by
// position), in the order of pesqNames, the caller's after its own.
// reserva is the product's reservation when the statement read it;
// campaigns false when the statement found that no campaign names the
// product.
template <typename Row>
QVariantList pesqValues(QSqlDatabase db, Row& r, const QString& store, const QString& exceptDoc, bool anyRunning,
                        std::optional<Money> reserva = std::nullopt, bool campaigns = true, const QVariantList& extraValues = {})
{
    auto mv = [&](int i) { return QVariant::fromValue(Money::fromDb(valueAt(r, i))); };
    const Money atual = Money::fromDb(valueAt(r, cAtual));
    if (!reserva)
        reserva = reserved(db, valueAt(r, cCodprd).toString(), store, exceptDoc);
    QVariant precoCampanha, idCampanha;
    int promocao = db::intOf(valueAt(r, cPromocao));
    if (campaigns)
        if (const auto c = CampaignPriceOf(db, valueAt(r, cCodProduto).toString(), store, exceptDoc, anyRunning)) {
            precoCampanha = QVariant::fromValue(c->price);
            idCampanha = c->id;
            promocao = 1;
        }
    // (the values moved into their list, which the caller's follow; the
    // row's own handed on, every one of them read above already)
    const auto h = [&](int i) -> decltype(auto) { return handedOn(r, i); };
    QVariantList v;
    v.reserve(SearchRowColumns + extraValues.size());
    v << h(cCodprd) << h(cCodlin) << h(cNomlin) << h(cUnd) << h(cTpBase) << h(cPremio) << h(cLocalFotoLinha) << h(cFormula)
      << h(cUsocon) << h(cLiberado) << h(cControlado) << h(cServico) << h(cReffab) << h(cNomcor) << h(cCodProduto) << h(cCodtam)
      << mv(cPrccom) << mv(cPrcven) << mv(cPrecoVenda) << mv(cPrecoVenda2) << mv(cPrecoVenda3) << std::move(precoCampanha) << mv(cIcms)
      << mv(cDescMaximo) << mv(cDescPadrao) << h(cTipoICms) << h(cCodcor) << QVariant(u""_s) << h(cMarca) << h(cNomseg)
      << mv(cVlrComissao) << h(cPermiteDescAuto) << h(cCodbarraCaixa) << mv(cQtdCaixa) << QVariant::fromValue(atual)
      << QVariant::fromValue(*reserva) << QVariant::fromValue(atual - *reserva) << h(cCodloj) << h(cFracionado) << h(cBalanca)
      << QVariant(promocao) << h(cInformarCRM) << h(cDecomporNaVenda) << std::move(idCampanha);
    v += extraValues;
    return v;
}

} // namespace

QString ReservedByOpenPresalesSql(const db::Dialect& d, const QString& product, bool withExcept)
{
    // the product's rows of the open pre-sales' items, through their index
    // by store and product (InstallPresaleReservation keeps them)
    Q_UNUSED(d);
    return u"SELECT COALESCE(SUM(r.Quanti), 0) FROM tbReservaPreVenda r WHERE r.Codloj = ?"_s +
           (withExcept ? u" AND r.Numnfi <> ?"_s : QString()) + u" AND r.Codprd = "_s + product;
}

Money ReservedByOpenPresales(QSqlDatabase db, const QString& codprd, const QString& store, const QString& exceptDoc)
{
    QVariantList p{store};
    if (!exceptDoc.isNull())
        p << exceptDoc;
    p << codprd;
    return Money::fromDb(db::scalarKept(db, ReservedByOpenPresalesSql(db::Dialect::of(db), u"?"_s, !exceptDoc.isNull()), p));
}

namespace {

// Whether Sp_PesqProd's statement has a branch for each kind of code (the
// values of its row bound once for each, then the code's).
bool splitKinds(const db::Dialect& d, bool perLine) { return perLine && !d.isPostgres(); }

// The codes of the lines a search by line finds (SQLite): a line by its bar
// code, its own code or its box's bar code, each of the three through its
// index (an OR across the two tables would read the whole catalogue); a
// line has one product of its bar code. (The box's through its index by
// name: most products have no box bar code, and once the statistics say so
// the planner would read the whole catalogue for it.) A line may come more
// than once.
QString linesOfCodeSql()
{
    return u"SELECT Codlin FROM Linhas WHERE Codprd = ? UNION ALL SELECT Codlin FROM Linhas WHERE Codlin = ? UNION ALL SELECT "
           "l2.Codlin FROM Prodto p2 INDEXED BY IX_Prodto_CodbarraCaixa JOIN Linhas l2 ON l2.Codprd = p2.Codprd WHERE "
           "p2.CodbarraCaixa = ?"_s;
}

// The search by line on PostgreSQL, after its columns: the products of the
// code as a list read before them (the code itself as a bar code, the
// product of the line of that code and the products of that box bar code,
// each through its index), the rows then read by the products' key, which
// takes each product once and gives them in their order (the lines of one
// product then put in theirs, as the search by the lines' list did); of a
// product's lines, every line when the code is its bar code or its box's,
// else the line of that code alone. code names the list's first value
// ($n), compared again there. The brand and the segment are read by their
// keys in the columns (pesqSelect): a join of each carries the row's
// columns through one more level of the plan, which costs the server more
// to set up at every run than the reads.
QString pgProductsOfCodeSql(const QString& code)
{
    return u"FROM Prodto p JOIN Linhas l ON l.Codprd = p.Codprd LEFT JOIN Estoq e ON e.Codprd = p.Codprd AND e.Codloj = ? "
           "WHERE p.Codprd = ANY (ARRAY(SELECT CAST(? AS VARCHAR) UNION ALL SELECT Codprd FROM Linhas WHERE Codlin = ? "
           "UNION ALL SELECT Codprd FROM Prodto WHERE CodbarraCaixa = ?)) AND (p.Codprd = "_s + code + u" OR p.CodbarraCaixa = "_s +
           code + u" OR l.Codlin = "_s + code + u") ORDER BY p.Codprd, l.Codlin"_s;
}

// Whether the code may name a line besides the row's own, after the
// caller's columns of the search by bar code: a line of that code (none
// other when the row's line has it: its key), or a product that has it as
// its box's bar code (whose lines the search of every kind then reads: a
// box's bar code that is also a unit's is rare, and the product alone is
// one read of its index where its lines would be a join more for the server
// to set up at every run). Three marks, each the code.
QString otherLinesOfCodeSql(const db::Dialect& d)
{
    // (SQLite reads the box's bar code through its index by name: most
    // products have none, and once the statistics say so its planner would
    // read the whole catalogue)
    return u", CASE WHEN l.Codlin <> ? AND EXISTS (SELECT 1 FROM Linhas l3 WHERE l3.Codlin = ?) THEN 1 WHEN EXISTS (SELECT 1 "
           "FROM Prodto p3 "_s +
           (d.isPostgres() ? QString() : u"INDEXED BY IX_Prodto_CodbarraCaixa "_s) +
           u"WHERE p3.CodbarraCaixa = ?) THEN 1 ELSE 0 END"_s;
}

// The kinds of Sp_PesqProd's statement: every line of the code, the one
// line of a code found before, or the lines of the code as a bar code with
// whether it names others (otherLinesOfCodeSql).
enum class PesqRows { OfCode, OneLine, ByBarCode };

// Sp_PesqProd's statement for the dialect, the kind of code, whether a
// document is left out of the reservation and the caller's columns.
QString pesqProdSql(const db::Dialect& d, bool perLine, bool withExcept, const QList<SearchColumn>& extra, bool brandAndSegment,
                    PesqRows kind = PesqRows::OfCode)
{
    const QString joins = u"LEFT JOIN Estoq e ON e.Codprd = p.Codprd AND e.Codloj = ? "_s +
                          (brandAndSegment ? u"LEFT JOIN Marcas ma ON ma.Codmar = l.Codmar LEFT JOIN Segmento s ON s.Codseg = l.Codseg "_s
                                           : QString());
    const QString byCode = u" ORDER BY "_s + d.ciOrder(u"p.Codprd"_s);
    const QString where = u"WHERE p.Codprd = ? OR p.Cod_Produto = ? OR p.CodbarraCaixa = ?"_s + byCode;
    // one statement: the product, what the open pre-sales reserve of it,
    // whether any campaign names it (its offers are read only then) and the
    // caller's columns
    QString select = pesqSelect(perLine);
    if (!brandAndSegment)
        select.replace(u"ma.Descri AS Marca, s.Nomseg, s.VlrComissao, s.PermiteDescAuto"_s,
                       u"CAST(NULL AS VARCHAR(40)) AS Marca, CAST(NULL AS VARCHAR(40)) AS Nomseg, CAST(NULL AS BIGINT) AS VlrComissao, "
                       "CAST(NULL AS SMALLINT) AS PermiteDescAuto"_s);
    QString added = u", ("_s + ReservedByOpenPresalesSql(d, u"p.Codprd"_s, withExcept) +
                    u"), CASE WHEN EXISTS (SELECT 1 FROM tbCampanhaItens ci WHERE ci.IdProduto = p.Cod_Produto) THEN 1 ELSE 0 END"_s;
    for (const SearchColumn& c : extra)
        added += u", "_s + c.sql;
    if (kind == PesqRows::ByBarCode)
        added += otherLinesOfCodeSql(d);
    select.insert(select.indexOf(u" FROM "_s), added);
    // the one line of a code, found before by its code (linesOfCodeSql)
    if (kind == PesqRows::OneLine)
        return select + joins + u"WHERE l.Codlin = ?"_s;
    if (perLine && d.isPostgres())
        select.replace(u"ma.Descri AS Marca, s.Nomseg, s.VlrComissao, s.PermiteDescAuto"_s,
                       u"(SELECT ma.Descri FROM Marcas ma WHERE ma.Codmar = l.Codmar) AS Marca, (SELECT s.Nomseg FROM Segmento s "
                       "WHERE s.Codseg = l.Codseg) AS Nomseg, (SELECT s.VlrComissao FROM Segmento s WHERE s.Codseg = l.Codseg) AS "
                       "VlrComissao, (SELECT s.PermiteDescAuto FROM Segmento s WHERE s.Codseg = l.Codseg) AS PermiteDescAuto"_s);
    if (kind == PesqRows::ByBarCode)
        return select + (d.isPostgres() ? u"LEFT JOIN Estoq e ON e.Codprd = p.Codprd AND e.Codloj = ? "_s : joins) +
               u"WHERE l.Codprd = ?"_s;
    if (perLine && d.isPostgres()) {
        // the code's first value comes after the columns' values and the
        // store of the stock row (the driver numbers the marks in order)
        const qsizetype from = select.lastIndexOf(u" FROM Linhas l "_s);
        select.truncate(from + 1);
        return select + pgProductsOfCodeSql(u'$' + QString::number(select.count(u'?') + 2));
    }
    if (splitKinds(d, perLine)) {
        // on SQLite each kind of code its own branch, through its own index
        // (a list of the three kinds' lines built for every search costs
        // more than the line read): the line of the bar code, the line of
        // that code that is not it, and the lines whose product has it as
        // its box's bar code that are neither (each line once)
        QString box = select;
        box.replace(u" JOIN Prodto p ON "_s, u" JOIN Prodto p INDEXED BY IX_Prodto_CodbarraCaixa ON "_s);
        return select + joins + u"WHERE l.Codprd = ? UNION ALL "_s + select + joins +
               u"WHERE l.Codlin = ? AND l.Codprd <> ? UNION ALL "_s + box + joins +
               u"WHERE p.CodbarraCaixa = ? AND l.Codprd <> ? AND l.Codlin <> ? ORDER BY "_s + d.ciOrder(u"p.Codprd"_s);
    }
    return select + joins + where;
}

} // namespace

db::Rows Sp_PesqProdRows(QSqlDatabase db, const QString& vpesq, const QString& loja, const QString& tipo, const QString& idDoc,
                         const QList<SearchColumn>& extra, bool brandAndSegment)
{
    const bool perLine = tipo == u"0"_s;
    const QString exceptDoc = idDoc.isEmpty() ? QString() : idDoc;
    const db::Dialect d = db::Dialect::of(db);
    // the till keys item after item with the same columns: the statement's
    // text of the last call is kept by the thread
    struct Made {
        bool pg = false, perLine = false, withExcept = false, brandAndSegment = true;
        QStringList extra;
        QString sql, oneLine, lines, byBarCode;
        // the caller's list the texts were last made for (a caller that
        // passes the list it keeps is known by it, its texts not compared)
        QList<SearchColumn> columns;
    };
    thread_local Made made;
    const bool same = made.pg == d.isPostgres() && made.perLine == perLine && made.withExcept == !exceptDoc.isNull() &&
                      made.brandAndSegment == brandAndSegment;
    if (made.sql.isEmpty() || !same || !made.columns.isSharedWith(extra)) {
        QStringList extraSql;
        extraSql.reserve(extra.size());
        for (const SearchColumn& c : extra)
            extraSql << c.sql;
        if (made.sql.isEmpty() || !same || made.extra != extraSql)
            made = {d.isPostgres(),
                    perLine,
                    !exceptDoc.isNull(),
                    brandAndSegment,
                    extraSql,
                    pesqProdSql(d, perLine, !exceptDoc.isNull(), extra, brandAndSegment),
                    pesqProdSql(d, perLine, !exceptDoc.isNull(), extra, brandAndSegment, PesqRows::OneLine),
                    linesOfCodeSql(),
                    pesqProdSql(d, perLine, !exceptDoc.isNull(), extra, brandAndSegment, PesqRows::ByBarCode),
                    {}};
        made.columns = extra;
    }
    const bool split = splitKinds(d, perLine);
    // the values of a branch's row: the store of the reservation, the
    // document left out, the caller's columns', the store of the stock row
    QStringList names;
    names.reserve(extra.size());
    qsizetype rowValues = exceptDoc.isNull() ? 2 : 3;
    for (const SearchColumn& c : extra) {
        rowValues += c.params.size();
        names << c.name;
    }
    QVariantList params;
    params.reserve(split ? 3 * rowValues + 6 : rowValues + 3);
    // (the row's values before the stock's store, then that store)
    const auto appendRowColumns = [&] {
        params << loja;
        if (!exceptDoc.isNull())
            params << exceptDoc;
        for (const SearchColumn& c : extra)
            params += c.params;
    };
    const auto appendRow = [&] {
        appendRowColumns();
        params << loja;
    };
    db::Rows out;
    out.columns = pesqNames(names);
    // (a row read gives its values up to the search's row)
    const auto take = [&](QVariantList& r) {
        QVariantList values;
        values.reserve(names.size());
        for (int i = 0; i < names.size(); ++i)
            values << std::move(r[cSelected + 2 + i]);
        const Money reserva = Money::fromDb(valueAt(r, cSelected));
        const bool campaigns = db::intOf(valueAt(r, cSelected + 1)) != 0;
        out.rows << pesqValues(db, r, loja, exceptDoc, false, reserva, campaigns, values);
    };
    QString line;
    if (perLine) {
        // a code is almost always the bar code of one line: its row read by
        // the bar code's index, with whether the code may name any other line
        // (as a line's code or a box's bar code), answers it in one
        // statement and reads the catalogue's pages the row needs alone (on
        // PostgreSQL without the list of the three kinds' products and the
        // sort of their lines, which the server sets up at every run). Any
        // other code takes the reads below, which answer every kind
        appendRowColumns();
        params << vpesq << vpesq << vpesq << loja << vpesq;
        db::Rows byBarCode = db::fetchRows(db, made.byBarCode, params);
        params.clear();
        if (byBarCode.rows.size() == 1 && db::intOf(byBarCode.rows.first().value(cSelected + 2 + names.size())) == 0) {
            take(byBarCode.rows.first());
            return out;
        }
    }
    if (split) {
        // the lines of the code, by three reads of an index: a code that
        // names no line is answered there, and the one line a code almost
        // always names is read by its code alone (the statement of the
        // three kinds opens and closes the cursors of every kind at each
        // run); a code of several lines takes the statement of the three
        // kinds, which puts them in their order
        const db::Rows lines = db::fetchRows(db, made.lines, {vpesq, vpesq, vpesq});
        if (lines.isEmpty())
            return {};
        line = lines.first().first().toString();
        for (const QVariantList& r : lines)
            if (r.first().isNull() || r.first().toString() != line)
                line.clear();
    }
    appendRow();
    if (!line.isEmpty()) {
        params << line;
    } else if (split) {
        params << vpesq;
        appendRow();
        params << vpesq << vpesq;
        appendRow();
        params << vpesq << vpesq << vpesq;
    } else {
        params << vpesq << vpesq << vpesq;
    }
    // the rows as their values alone
    db::Rows found = db::fetchRows(db, line.isEmpty() ? made.sql : made.oneLine, params);
    for (QVariantList& r : found.rows)
        take(r);
    return out;
}

QList<QSqlRecord> Sp_PesqProd(QSqlDatabase db, const QString& vpesq, const QString& loja, const QString& tipo,
                              const QString& idDoc, const QList<SearchColumn>& extra)
{
    const db::Rows rows = Sp_PesqProdRows(db, vpesq, loja, tipo, idDoc, extra);
    QList<QSqlRecord> out;
    out.reserve(rows.size());
    for (const QVariantList& r : rows)
        out << record(rows.columns, r);
    return out;
}

QList<QSqlRecord> Sp_PesqProdComposto(QSqlDatabase db, const QString& vpesq, const QString& loja, const QString& tipo)
{
    const bool perLine = tipo == u"0"_s;
    db::Transaction tx(db);
    const QString kitWhere = perLine ? u"(l.Codlin = ? OR l.Codprd = ? OR p.CodbarraCaixa = ?)"_s
                                     : u"(p.Codprd = ? OR p.Cod_Produto = ? OR p.CodbarraCaixa = ?)"_s;
    const auto kit = db::fetchOne(db,
                                  u"SELECT p.Codprd, p.Cod_Produto, p.DecomporNaVenda FROM Prodto p JOIN Linhas l ON l.Codlin = "
                                  "p.Codlin WHERE "_s + kitWhere + u" LIMIT 1"_s,
                                  {vpesq, vpesq, vpesq});
    QList<QSqlRecord> out;
    if (kit) {
        const QString joins = u"JOIN LinhasKit k ON (k.idInsumo = p.Cod_Produto OR k.idInsumo = p.Codprd) "
                              "LEFT JOIN Estoq e ON e.Codprd = p.Codprd AND e.Codloj = ? JOIN Marcas ma ON ma.Codmar = "
                              "l.Codmar LEFT JOIN Segmento s ON s.Codseg = l.Codseg "_s;
        QString select = pesqSelect(false);
        if (perLine)
            select = pesqSelect(false).replace(u"FROM Prodto p JOIN Modelo m ON m.Codmod = p.CodMod"_s,
                                               u"FROM Prodto p LEFT JOIN Modelo m ON m.Codmod = p.CodMod"_s);
        select.replace(u"p.DecomporNaVenda "_s, u"p.DecomporNaVenda, k.quantidade AS qtditemKit "_s);
        const QList<QSqlRecord> rows = db::fetchAll(
            db, select + joins + u"WHERE (k.idProduto = ? OR k.idProduto = ?) ORDER BY "_s + db::Dialect::of(db).ciOrder(u"p.Codprd"_s),
            {loja, kit->value(1), kit->value(0)});
        for (const QSqlRecord& r0 : rows) {
            QSqlRecord r = r0;
            const Money qty = Money::fromDb(r.value(u"qtditemKit"_s));
            if (!perLine) {
                r.setValue(u"Prccom"_s, Money::fromDb(r.value(u"Prccom"_s)).mul(qty).toDb());
                r.setValue(u"Prcven"_s, Money::fromDb(r.value(u"Prcven"_s)).mul(qty).toDb());
            }
            r.setValue(u"DecomporNaVenda"_s, kit->value(2));
            out << record(pesqNames({u"qtditemKit"_s}),
                          pesqValues(db, r, loja, QString(), true, std::nullopt, true, {QVariant::fromValue(qty)}));
        }
    }
    tx.commit();
    return out;
}

namespace {

QList<QSqlRecord> pesquisa(QSqlDatabase db, const Args& a, bool vestrane)
{
    const db::Dialect d = db::Dialect::of(db);
    const QString loja = a.str("Loja");
    QString sql;
    QVariantList p{loja};
    if (!vestrane) {
        sql = u"SELECT l.Codlin AS codprd, l.Codlin, l.Nomlin, ma.Descri, COALESCE(e.Atual, 0) AS Atual, e.Endereco, "
              "p.CodMod AS Codmod, p.Cod_Produto, e.PrecoCompra AS prccom, e.PrecoVenda AS prcven, e.PrecoVenda, "
              "p.QtdCaixa, e.PrecoVenda2, e.Codloj, g.Subtrib, l.Reffab, s.Nomseg, g.Desgrp, p.Icms, s.VlrComissao "
              "FROM Linhas l JOIN Prodto p ON p.Codprd = l.Codprd LEFT JOIN Estoq e ON e.Codprd = p.Codprd AND e.Codloj = ? "
              "LEFT JOIN Marcas ma ON ma.Codmar = l.Codmar LEFT JOIN Grupos g ON g.Codgrp = l.Codgrp "
              "LEFT JOIN Segmento s ON s.Codseg = l.Codseg WHERE COALESCE(l.Nomlin, '') NOT LIKE '*%'"_s;
    } else {
        sql = u"SELECT p.Codprd AS codprd, l.Codlin, l.Nomlin, ma.Descri, COALESCE(e.Atual, 0) AS Atual, e.Endereco, "
              "p.CodMod AS Codmod, p.Cod_Produto, e.PrecoCompra AS prccom, e.PrecoVenda AS prcven, e.PrecoVenda, "
              "COALESCE(e.Reserva, 0) AS Reserva, e.PrecoVenda2, e.Codloj, g.Subtrib, m.Reffab, s.Nomseg, g.Desgrp, p.Icms, "
              "s.VlrComissao, p.Comissao, m.Descor, p.Codtam "
              "FROM Prodto p JOIN Modelo m ON m.Codmod = p.CodMod JOIN Linhas l ON l.Codlin = p.Codlin "
              "JOIN Estoq e ON e.Codprd = p.Codprd AND e.Codloj = ? "
              "LEFT JOIN Marcas ma ON ma.Codmar = l.Codmar LEFT JOIN Grupos g ON g.Codgrp = l.Codgrp "
              "LEFT JOIN Segmento s ON s.Codseg = l.Codseg "
              "WHERE NOT (COALESCE(l.Nomlin, '') LIKE '*%' AND COALESCE(m.Reffab, '') LIKE '*%')"_s;
    }
    const QString pv = a.str("Pv");
    if (!pv.isEmpty()) {
        sql += vestrane ? u" AND (p.Cod_Produto LIKE ? ESCAPE '\\' OR p.Codprd LIKE ? ESCAPE '\\')"_s : u" AND (l.Codlin LIKE ? ESCAPE '\\' OR l.Codprd LIKE ? ESCAPE '\\')"_s;
        p << pv << pv;
    } else {
        auto pat = [&](const char* n) { return a.isNull(n) ? u"%"_s : a.str(n); };
        sql += u" AND "_s + d.ciLike(u"COALESCE(l.Nomlin, '') || ' ' || COALESCE("_s + (vestrane ? u"m"_s : u"l"_s) +
                                         u".Reffab, '')"_s,
                                     u"?"_s) +
               u" AND COALESCE("_s + (vestrane ? u"m"_s : u"l"_s) + u".Reffab, '') LIKE ? ESCAPE '\\' AND COALESCE(ma.Descri, '') LIKE ? ESCAPE '\\' "
               "AND COALESCE(g.Desgrp, '') LIKE ? ESCAPE '\\' AND COALESCE(s.Nomseg, '') LIKE ? ESCAPE '\\'"_s;
        p << pat("L") << pat("C") << pat("M") << pat("T") << pat("CP");
        if (vestrane) {
            sql += u" AND COALESCE(m.Descor, '') LIKE ? ESCAPE '\\' AND COALESCE(p.Codtam, '') LIKE ? ESCAPE '\\'"_s;
            p << pat("Cor") << pat("Tam");
        }
        if (a.money("PrecoVenda").isPositive()) {
            sql += u" AND e.PrecoVenda = ?"_s;
            p << QVariant::fromValue(a.money("PrecoVenda"));
        }
    }
    db::Transaction tx(db);
    const QList<QSqlRecord> rows = db::fetchAll(db, sql, p);
    tx.commit();
    QList<std::pair<QString, QSqlRecord>> out;
    auto mv = [](const QSqlRecord& r, const char* n) { return QVariant::fromValue(Money::fromDb(r.value(QString::fromLatin1(n)))); };
    for (const QSqlRecord& r : rows) {
        const Money atual = Money::fromDb(r.value(u"Atual"_s));
        const QString marca = r.value(u"Descri"_s).toString();
        if (!vestrane) {
            const QString produto = r.value(u"Nomlin"_s).toString() + u' ' + r.value(u"Reffab"_s).toString() + u" ("_s + marca + u')';
            const Money atacado = Money::fromDb(r.value(u"QtdCaixa"_s)).mul(Money::fromDb(r.value(u"PrecoVenda2"_s)));
            out.append({produto,
                        record({u"codprd"_s, u"Codlin"_s, u"nomlin"_s, u"Descri"_s, u"Atual"_s, u"Endereco"_s, u"Reserva"_s,
                                u"Disponivel"_s, u"Codmod"_s, u"Cod_Produto"_s, u"prccom"_s, u"prcven"_s, u"nomcor"_s, u"tam"_s,
                                u"PrecoVenda"_s, u"PrecoAtacado"_s, u"Codloj"_s, u"Subtrib"_s, u"Produto"_s, u"Nomseg"_s,
                                u"Desgrp"_s, u"Icms"_s, u"Comissao"_s},
                               {r.value(u"codprd"_s), r.value(u"Codlin"_s), r.value(u"Nomlin"_s), marca,
                                QVariant::fromValue(atual), r.value(u"Endereco"_s), QVariant::fromValue(Money()),
                                QVariant::fromValue(atual), r.value(u"Codmod"_s), r.value(u"Cod_Produto"_s), mv(r, "prccom"),
                                mv(r, "prcven"), u""_s, u""_s, mv(r, "PrecoVenda"), QVariant::fromValue(atacado),
                                r.value(u"Codloj"_s), r.value(u"Subtrib"_s), produto, r.value(u"Nomseg"_s),
                                r.value(u"Desgrp"_s), mv(r, "Icms"), mv(r, "VlrComissao")})});
        } else {
            const Money reserva = Money::fromDb(r.value(u"Reserva"_s));
            const QString produto = r.value(u"Nomlin"_s).toString().left(60) + u' ' + r.value(u"Reffab"_s).toString().left(30) +
                                    u' ' + r.value(u"Descor"_s).toString().left(30) + u' ' +
                                    r.value(u"Codtam"_s).toString().left(30) + u" ( "_s + marca + u" )"_s;
            out.append({produto,
                        record({u"codprd"_s, u"Codlin"_s, u"nomlin"_s, u"Descri"_s, u"Atual"_s, u"Endereco"_s, u"Reserva"_s,
                                u"Disponivel"_s, u"Codmod"_s, u"Cod_Produto"_s, u"prccom"_s, u"prcven"_s, u"nomcor"_s, u"tam"_s,
                                u"PrecoVenda"_s, u"PrecoVenda2"_s, u"Codloj"_s, u"Subtrib"_s, u"Produto"_s, u"Nomseg"_s,
                                u"Desgrp"_s, u"Icms"_s, u"Comissao"_s},
                               {r.value(u"codprd"_s), r.value(u"Codlin"_s), r.value(u"Nomlin"_s), marca,
                                QVariant::fromValue(atual), r.value(u"Endereco"_s), QVariant::fromValue(reserva),
                                QVariant::fromValue(atual - reserva), r.value(u"Codmod"_s), r.value(u"Cod_Produto"_s),
                                mv(r, "prccom"), mv(r, "prcven"), r.value(u"Descor"_s), r.value(u"Codtam"_s),
                                mv(r, "PrecoVenda"), mv(r, "PrecoVenda2"), r.value(u"Codloj"_s), r.value(u"Subtrib"_s), produto,
                                r.value(u"Nomseg"_s), r.value(u"Desgrp"_s), mv(r, "Icms"),
                                a.integer("Segmento") == 1 ? mv(r, "VlrComissao") : mv(r, "Comissao")})});
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const auto& x, const auto& y) {
        return QString::localeAwareCompare(x.first, y.first) < 0;
    });
    QList<QSqlRecord> result;
    for (const auto& [k, r] : out)
        result << r;
    return result;
}

} // namespace

QList<QSqlRecord> Sp_Pesquisa_Produtos(QSqlDatabase db, const QVariantMap& params)
{
    return pesquisa(db, Args(u"Sp_Pesquisa_Produtos"_s, params), false);
}

QList<QSqlRecord> Sp_Pesquisa_Produtos_Vestrane(QSqlDatabase db, const QVariantMap& params)
{
    return pesquisa(db, Args(u"Sp_Pesquisa_Produtos_Vestrane"_s, params), true);
}

} // namespace schema::procedures
