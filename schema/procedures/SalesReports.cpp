// The clothing edition's sales analysis: the ranking of product groups over
// a period (stock at the start, movements, cost, sales, profit, markup,
// stock cover and purchase suggestion).
//
// The analysis only reads. Values that older rows left empty are read as
// the filled value they stand for (the purchase's stock "00" + store, the
// item's cost from the stock row, the sale kind from the price used, the
// item's share of the document discount, the group key from the product's
// line), and nothing stored is rewritten. The sums are kept in the call's
// memory, so no work table is shared between calls.

#include "schema/procedures/Procedures.h"
#include "schema/procedures/Support.h"

#include <QHash>
#include <QSet>
#include <QRegularExpression>

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;

namespace schema::procedures {

using namespace detail;

namespace {

struct Group {
    QString key;
    QVariant codmod;
    QString nomlin;
    QString und;
    bool listed = false;
    // quantities
    Money qtdini, qtdinv, qtdent, qtdTE, qtdET, qtd, qtdTS, qtdST, qtdest;
    // values
    Money compra, devCompra, venda, devVenda, desconto, devDesconto, acrescimo, devAcrescimo;
};

// The group key of a row: its own key column when filled (table given),
// else the one of its product's line.
QString groupKey(int agrupar, const QString& table = QString())
{
    static const QHash<int, QPair<QString, QString>> keys = {
        {0, {u"Codlin"_s, u"p.Codlin"_s}}, {1, {u"Codfab"_s, u"ma.Codforn"_s}}, {2, {u"Codmar"_s, u"l.Codmar"_s}},
        {3, {u"Codseg"_s, u"l.Codseg"_s}}, {4, {u"Codgrp"_s, u"l.Codgrp"_s}},  {5, {u"Reffab"_s, u"mo.Reffab"_s}},
    };
    const auto [column, derived] = keys.value(agrupar);
    return table.isEmpty() ? derived : u"COALESCE(NULLIF("_s + table + u'.' + column + u", ''), "_s + derived + u')';
}

const QString kProductJoins = u" LEFT JOIN Linhas l ON l.Codlin = p.Codlin LEFT JOIN Modelo mo ON mo.Codmod = p.CodMod AND mo.Codlin = p.Codlin "
                              "LEFT JOIN Marcas ma ON ma.Codmar = l.Codmar"_s;

QList<QSqlRecord> analisaProdutos(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"sp_Analisa_Produtos_Vestrane"_s, params);
    const db::Dialect d = db::Dialect::of(db);
    const int agrupar = a.integer("Agrupar");
    if (agrupar < 0 || agrupar > 5)
        throw ProcedureError(u"agrupamento desconhecido: %1"_s.arg(agrupar));
    const Money periodo = a.money("PERIODO");
    const int minimo = a.integer("MIN");
    const int maximo = a.integer("MAX");
    if ((minimo > 0 || maximo > 0) && !periodo.isPositive())
        throw ProcedureError(u"o período deve ser maior que zero"_s);
    const QDate di = a.dateTime("DI").date();
    const QDate df = a.dateTime("DF").date().addDays(1);   // the last day is read whole
    const QString loja = a.str("Loja");
    const bool all = everyStore(loja);
    const QString stock = company(loja);
    auto storeOk = [&](const QString& s) { return all || s == loja; };

    // the groups, in their order of insertion, with the flag of the caller's filters
    QString groups;
    QVariantList gp;
    const QString linha = a.str("Linha");
    switch (agrupar) {
    case 0:
        groups = u"SELECT l.Codlin AS k, NULL AS codmod, COALESCE(l.Nomlin, '') || ' ' || COALESCE(l.Reffab, '') AS nome, l.Und AS und, "
                 "CASE WHEN "_s
                 + d.ciLike(u"l.Nomlin"_s, u"?"_s) + u" AND "_s + d.ciLike(u"ma.Descri"_s, u"?"_s) + u" AND "_s
                 + d.ciLike(u"f.Razsoc"_s, u"?"_s) + u" AND "_s + d.ciLike(u"s.Nomseg"_s, u"?"_s) + u" AND "_s
                 + d.ciLike(u"g.Desgrp"_s, u"?"_s)
                 + u" THEN 1 ELSE 0 END AS listed FROM Linhas l LEFT JOIN Marcas ma ON ma.Codmar = l.Codmar "
                   "LEFT JOIN Fornecedor f ON f.codforn = ma.Codforn LEFT JOIN Segmento s ON s.Codseg = l.Codseg "
                   "LEFT JOIN Grupos g ON g.Codgrp = l.Codgrp WHERE substr(COALESCE(l.Nomlin, ''), 1, 1) <> '*' ORDER BY "_s
                 + d.ciOrder(u"l.Nomlin"_s);
        gp << linha << a.str("Marca") << a.str("Fabric") << a.str("Segmento") << a.str("Setor");
        break;
    case 5:
        groups = u"SELECT q.k, q.codmod, q.nome, q.und, CASE WHEN "_s + d.ciLike(u"q.nome"_s, u"?"_s)
                 + u" THEN 1 ELSE 0 END AS listed FROM (SELECT DISTINCT mo.Codlin AS k, mo.Reffab AS codmod, "
                   "COALESCE(l.Nomlin, '') || ' ' || COALESCE(mo.Reffab, '') AS nome, l.Und AS und FROM Modelo mo "
                   "JOIN Linhas l ON l.Codlin = mo.Codlin) q ORDER BY "_s
                 + d.ciOrder(u"q.nome"_s);
        gp << linha;
        break;
    default: {
        static const QHash<int, QStringList> sources = {
            {1, {u"Fornecedor"_s, u"codforn"_s, u"Nomfan"_s}},
            {2, {u"Marcas"_s, u"Codmar"_s, u"Descri"_s}},
            {3, {u"Segmento"_s, u"Codseg"_s, u"Nomseg"_s}},
            {4, {u"Grupos"_s, u"Codgrp"_s, u"Desgrp"_s}},
        };
        const QStringList s = sources.value(agrupar);
        groups = u"SELECT t."_s + s[1] + u" AS k, NULL AS codmod, t."_s + s[2] + u" AS nome, 'Und' AS und, "_s
                 + (agrupar == 3 ? u"1"_s : u"CASE WHEN "_s + d.ciLike(u"t."_s + s[2], u"?"_s) + u" THEN 1 ELSE 0 END"_s)
                 + u" AS listed FROM "_s + s[0] + u" t ORDER BY "_s + d.ciOrder(u"t."_s + s[2]);
        if (agrupar != 3)
            gp << linha;
    }
    }
    QList<Group> rows;
    QHash<QString, QList<int>> byKey;   // group key -> rows (the model grouping may hold one reference under several lines)
    for (const QSqlRecord& r : db::fetchAll(db, groups, gp)) {
        Group g;
        g.key = r.value(u"k"_s).toString();
        g.codmod = r.value(u"codmod"_s);
        g.nomlin = r.value(u"nome"_s).toString();
        g.und = r.value(u"und"_s).toString();
        g.listed = r.value(u"listed"_s).toInt() == 1;
        byKey[agrupar == 5 ? g.codmod.toString() : g.key] << int(rows.size());
        rows << g;
    }
    auto each = [&](const QString& key, auto&& f) {
        for (int i : byKey.value(key))
            f(rows[i]);
    };

    const QString itemKey = groupKey(agrupar, u"i"_s);
    // opening stock: the snapshot of the first day
    {
        const QString key = groupKey(agrupar, u"x"_s);
        const QString sql = u"SELECT "_s + key + u" AS k, p.Codlin AS lin, SUM(COALESCE(x.qtd, 0)) AS q FROM tbInventarioEstoque x "
                              "LEFT JOIN Prodto p ON p.Codprd = x.Codprd"_s
                            + kProductJoins + u" WHERE x.data >= ? AND x.data < ?"_s + (all ? QString() : u" AND x.Codloj = ?"_s)
                            + u" GROUP BY "_s + key + u", p.Codlin"_s;
        QVariantList p{QDateTime(di, QTime(0, 0)), QDateTime(di.addDays(1), QTime(0, 0))};
        if (!all)
            p << loja;
        for (const QSqlRecord& r : db::fetchAll(db, sql, p)) {
            const QString lin = r.value(u"lin"_s).toString();
            each(r.value(u"k"_s).toString(), [&](Group& g) {
                if (agrupar != 5 || g.key == lin)
                    g.qtdini += Money::fromDb(r.value(u"q"_s));
            });
        }
    }
    // inventory adjustments: confirmed count lines of the period
    {
        const QString sql = u"SELECT "_s + groupKey(agrupar)
                            + u" AS k, SUM(COALESCE(x.qtd, 0) - COALESCE(x.qtd_sis, 0)) AS q FROM tbInventario02 x "
                              "JOIN Prodto p ON p.Codprd = x.Codprd"_s
                            + kProductJoins + u" WHERE x.STATUS = 1 AND x.DTAINV >= ? AND x.DTAINV <= ?"_s
                            + (all ? QString() : u" AND x.CODEMP = ?"_s) + u" GROUP BY "_s + groupKey(agrupar);
        QVariantList p{QDateTime(di, QTime(0, 0)), QDateTime(agrupar == 0 ? df.addDays(1) : df, QTime(0, 0))};
        if (!all)
            p << stock;
        for (const QSqlRecord& r : db::fetchAll(db, sql, p))
            each(r.value(u"k"_s).toString(), [&](Group& g) { g.qtdinv += Money::fromDb(r.value(u"q"_s)); });
    }
    // the movements of the period's counting documents
    const QString sql =
        u"SELECT "_s + itemKey
        + u" AS k, i.Status AS st, COALESCE(i.entsai, '') AS es, COALESCE(n.TROCA, 0) AS troca, COALESCE(i.Qtdped, 0) AS qtd, "
          "COALESCE(i.Quanti, 0) AS quanti, COALESCE(i.prcven, 0) AS prcven, COALESCE(i.prccus, 0) AS prccus, "
          "COALESCE(e.PrecoCompra, 0) AS custoEstoque, COALESCE(i.DescItem, 0) AS descitem, COALESCE(i.vlrAcrescimoItem, 0) AS acresc, "
          "COALESCE(n.Descon, 0) AS descon, COALESCE(n.Vlrtab, 0) AS vlrtab, n.Codloj AS loja, COALESCE(n.idEstoque, '') AS idestoque, "
          "COALESCE(i.Codcli, '') AS itemcli, COALESCE(n.Codcli, '') AS doccli, i.tipoVenda AS tv, e.Codprd AS temestoque, "
          "COALESCE(e.PrecoVenda2, 0) AS preco2, "
          "(SELECT SUM(COALESCE(x.PrecoTotal, 0)) FROM Iteven x WHERE x.Codloj = n.Codloj AND x.Dtasai = n.Dtanfi AND x.Numnfi = n.Numnfi "
          "AND x.Status = n.Status AND x.entsai = 'E') AS troco "
          "FROM Iteven i JOIN Notven n ON n.Codloj = i.Codloj AND n.Dtanfi = i.Dtasai AND n.Numnfi = i.Numnfi AND n.Status = i.Status "
          "LEFT JOIN Prodto p ON p.Codprd = i.Codprd"_s
        + kProductJoins
        + u" LEFT JOIN Estoq e ON e.Codloj = i.Codloj AND e.Codprd = i.Codprd "
          "WHERE n.Cupom = 1 AND n.Cancelado = 0 AND n.DataMov >= ? AND n.DataMov <= ?"_s;
    const QString tipoVenda = a.isNull("TipoVenda") ? u"%"_s : a.str("TipoVenda");
    const QList<QSqlRecord> items = db::fetchAll(db, sql, {QDateTime(di, QTime(0, 0)), QDateTime(df, QTime(0, 0))});
    // the caller's sale-kind pattern, matched like LIKE without regard to case
    QString tvRegex = u"^"_s;
    for (const QChar c : tipoVenda)
        tvRegex += c == u'%' ? u".*"_s : c == u'_' ? u"."_s : QRegularExpression::escape(QString(c));
    const QRegularExpression tvPattern(tvRegex + u'$', QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    for (const QSqlRecord& r : items) {
        const int st = r.value(u"st"_s).toInt();
        const QString es = r.value(u"es"_s).toString().toUpper();
        const bool troca = r.value(u"troca"_s).toInt() != 0;
        const Money q = Money::fromDb(r.value(u"qtd"_s));
        const QString store = r.value(u"loja"_s).toString();
        QString idEstoque = r.value(u"idestoque"_s).toString();
        if (st == 3 && idEstoque.isEmpty())
            idEstoque = company(store);
        else if (st == 3 && idEstoque.size() < 4)
            idEstoque = idEstoque.rightJustified(4, u'0');
        const QString itemCli = r.value(u"itemcli"_s).toString().isEmpty() ? r.value(u"doccli"_s).toString() : r.value(u"itemcli"_s).toString();
        QString tv;
        if (!r.value(u"tv"_s).isNull())
            tv = r.value(u"tv"_s).toString();
        else if (st == 1 && !r.value(u"temestoque"_s).isNull())
            tv = Money::fromDb(r.value(u"prcven"_s)) == Money::fromDb(r.value(u"preco2"_s)) ? u"ATACADO"_s : u"VAREJO"_s;
        const bool tvOk = tvPattern.match(tv).hasMatch();
        const bool here = storeOk(store);
        Money custo = Money::fromDb(r.value(u"prccus"_s));
        if (custo.isZero())
            custo = Money::fromDb(r.value(u"custoEstoque"_s));
        const Money prcven = Money::fromDb(r.value(u"prcven"_s));
        Money desc = Money::fromDb(r.value(u"descitem"_s));
        Money descon = Money::fromDb(r.value(u"descon"_s));
        const Money vlrtab = Money::fromDb(r.value(u"vlrtab"_s));
        if (st == 1 && es == u"S"_s && descon.isPositive() && vlrtab.isPositive()) {
            if (troca)
                descon -= Money::fromDb(r.value(u"troco"_s));
            desc = prcven.mul(descon.div(vlrtab)).mul(Money::fromDb(r.value(u"quanti"_s)));
        }
        const Money acresc = Money::fromDb(r.value(u"acresc"_s));
        each(r.value(u"k"_s).toString(), [&](Group& g) {
            if (agrupar == 0) {
                if (st == 3 && (all || idEstoque == stock))
                    g.qtdent += q;
                if (st == 2 && tvOk && storeOk(itemCli))
                    g.qtdTE += q;
                if (st == 2 && tvOk && here)
                    g.qtdTS += q;
            } else {
                if (st == 3 && es == u"E"_s && !troca && tvOk && (all || idEstoque == stock))
                    g.qtdent += q;
                if (st == 2 && es == u"E"_s && !troca && tvOk && here)
                    g.qtdTE += q;
                if (st == 2 && es == u"S"_s && !troca && tvOk && here)
                    g.qtdTS += q;
            }
            if (st != 1 || !here)
                return;
            if (es == u"E"_s && troca && tvOk)
                g.qtdET += q;
            if (es == u"S"_s && !troca && tvOk)
                g.qtd += q;
            if (es == u"S"_s && troca && (tvOk || agrupar == 3))
                g.qtdST += q;
            if (!tvOk)
                return;
            if (es == u"S"_s) {
                g.compra += custo.mul(q);
                g.venda += prcven.mul(q);
                g.desconto += desc.round2();
                g.acrescimo += acresc.round2();
            } else if (es == u"E"_s) {
                g.devCompra += custo.mul(q);
                g.devVenda += prcven.mul(q);
                g.devDesconto += desc.round2();
                g.devAcrescimo += acresc.round2();
            }
        });
    }

    // the measures of each row
    const bool decimal = a.flag("MarkupDecimal");
    const Money hundred = Money::fromUnits(100);
    struct Out {
        const Group* g;
        Money prcCompra, prcVenda, liquido, lucroEst, lucroAp, mkEst, mkAp, min, max, tempo, curva, sugestao;
        Money compra, venda, desconto, acrescimo;
    };
    QList<Out> outs;
    Money volume, valor, bruto;
    for (Group& g : rows) {
        g.qtdest = g.qtdini + g.qtdinv + g.qtdent + g.qtdTE + g.qtdET - (g.qtd + g.qtdTS + g.qtdST);
        Out o{&g, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
        o.compra = g.compra - g.devCompra;
        o.venda = g.venda - g.devVenda;
        o.desconto = g.desconto - g.devDesconto;
        o.acrescimo = g.acrescimo - g.devAcrescimo;
        if (g.qtd.isPositive()) {
            o.prcCompra = o.compra.div(g.qtd);
            o.prcVenda = o.venda.div(g.qtd);
        }
        o.liquido = o.venda - o.desconto + o.acrescimo;
        o.lucroAp = o.liquido - o.compra;
        o.lucroEst = o.venda - o.compra;
        auto markup = [&](Money v) {
            if (!v.isPositive() || !o.compra.isPositive())
                return Money();
            const Money ratio = v.div(o.compra);
            return decimal ? ratio : (ratio - Money::fromUnits(1)).mul(hundred);
        };
        o.mkAp = markup(o.liquido);
        o.mkEst = markup(o.venda);
        if (minimo > 0)
            o.min = (g.qtd * minimo).div(periodo);
        if (maximo > 0)
            o.max = (g.qtd * maximo).div(periodo);
        if (g.qtdest.isPositive())
            o.curva = g.qtd.div(g.qtdest + g.qtd).mul(hundred);
        if (g.qtd.isPositive()) {
            o.tempo = g.qtdest.mul(periodo).div(g.qtd);
            if (g.qtdest < o.min)
                o.sugestao = o.min - g.qtdest;
        }
        volume += g.qtd;
        valor += o.liquido;
        bruto += o.lucroAp;
        outs << o;
    }
    std::stable_sort(outs.begin(), outs.end(), [](const Out& x, const Out& y) { return x.g->qtd > y.g->qtd; });
    QList<QSqlRecord> result;
    for (const Out& o : outs) {
        const Group& g = *o.g;
        const Money qs[] = {g.qtdini, g.qtdinv, g.qtdent, g.qtdTE, g.qtdET, g.qtd, g.qtdTS, g.qtdST, g.qtdest};
        if (std::all_of(std::begin(qs), std::end(qs), [](Money m) { return m.isZero(); }) || g.nomlin.startsWith(u'*') || !g.listed)
            continue;
        auto share = [](Money part, Money total) {
            return total.isPositive() && part.isPositive() ? part.div(total).mul(Money::fromUnits(100)) : Money();
        };
        const QVariant none;
        QStringList names{u"Codlin"_s, u"Codmod"_s, u"CodFis"_s, u"Nomlin"_s, u"Und"_s, u"Destam"_s, u"Referencia"_s, u"Nomcor"_s,
                          u"Material"_s, u"Tamanho"_s, u"Descri"_s, u"Nomseg"_s};
        QVariantList values{g.key, g.codmod, none, g.nomlin, g.und, none, none, none, none, none, none, none};
        const QList<QPair<QString, Money>> money = {
            {u"Qtdini"_s, g.qtdini}, {u"Qtdinv"_s, g.qtdinv}, {u"Qtdent"_s, g.qtdent}, {u"QtdTE"_s, g.qtdTE},
            {u"QtdET"_s, g.qtdET}, {u"Qtd"_s, g.qtd}, {u"QtdTS"_s, g.qtdTS}, {u"QtdST"_s, g.qtdST}, {u"Qtdest"_s, g.qtdest},
            {u"IndiceVolume"_s, share(g.qtd, volume)}, {u"IndiceValor"_s, share(o.liquido, valor)},
            {u"IndiceLBruto"_s, share(o.lucroAp, bruto)}, {u"PrcCompra"_s, o.prcCompra}, {u"Compra"_s, o.compra},
            {u"DevCompra"_s, g.devCompra}, {u"PrcVenda"_s, o.prcVenda}, {u"Venda"_s, o.venda}, {u"DevVenda"_s, g.devVenda},
            {u"Desconto"_s, o.desconto}, {u"DevDesconto"_s, g.devDesconto}, {u"Acrescimo"_s, o.acrescimo},
            {u"DevAcrescimo"_s, g.devAcrescimo}, {u"Liquido"_s, o.liquido}, {u"LucroEstimado"_s, o.lucroEst},
            {u"LucroApurado"_s, o.lucroAp}, {u"MarkupEstimado"_s, o.mkEst}, {u"MarkupApurado"_s, o.mkAp}, {u"Minimo"_s, o.min},
            {u"Maximo"_s, o.max}, {u"TempoEst"_s, o.tempo}, {u"Curva"_s, o.curva}, {u"Sugestao"_s, o.sugestao},
        };
        for (const auto& [n, v] : money) {
            names << n;
            values << v.toDb();
        }
        result << record(names, values);
    }
    return result;
}

// ------------------------------------------------------------ salesperson ranking

// The issued sales of the period per salesperson; the touch layout counts
// the net value without the surcharge and adds the salesperson's photo.
QList<QSqlRecord> rankVendedores(QSqlDatabase db, const QVariantMap& params, const QString& routine, bool touch)
{
    const Args a(routine, params);
    SalesFilter f;
    f.from = a.dateTime("DI").date();
    f.to = a.dateTime("Df").date();
    f.hi = a.str("HI");
    f.hf = a.str("HF");
    f.loja = a.str("Loja");
    f.caixa = a.isNull("Caixa") ? u"%"_s : a.str("Caixa");
    f.operador = a.isNull("Operador") ? u"%"_s : a.str("Operador");
    f.ranking = true;
    QVariantList p;
    const QString sql = u"SELECT f.Codfun AS codfun, f.Nomabv AS nomabv, f.CaminhoFoto AS foto, n.Avaliacao AS aval, COALESCE(n.Vlrtab, 0) AS vlrtab, "
                        "COALESCE(n.DESCON, 0) AS descon, COALESCE(n.Acrescimo, 0) AS acresc, COALESCE(n.Vlrnfi, 0) AS vlrnfi, "
                        "(SELECT SUM(COALESCE(x.PrecoTotal, 0)) FROM Iteven x WHERE x.Codloj = n.Codloj AND x.Dtasai = n.Dtanfi AND x.Numnfi = n.Numnfi "
                        "AND x.Status = 1 AND x.entsai = 'E') AS trocado, (SELECT SUM(COALESCE(x.Quanti, 0)) FROM Iteven x WHERE x.Codloj = n.Codloj "
                        "AND x.Dtasai = n.Dtanfi AND x.Numnfi = n.Numnfi AND x.Status = 1 AND x.entsai = 'S') AS itens "
                        "FROM Notven n JOIN tbFuncionarios f ON f.Codfun = n.Codven WHERE "_s
                        + issuedSales(f, p);
    struct Seller {
        QString codfun, nomabv, foto;
        qint64 notas = 0, avalSum = 0, avalCount = 0;
        Money bruto, desconto, acrescimo, liquido, itens;
    };
    QList<Seller> sellers;
    QHash<QString, int> index;
    Money total;
    for (const QSqlRecord& r : db::fetchAll(db, sql, p)) {
        const QString code = r.value(u"codfun"_s).toString();
        if (!index.contains(code)) {
            index.insert(code, int(sellers.size()));
            Seller n;
            n.codfun = code;
            n.nomabv = r.value(u"nomabv"_s).toString();
            n.foto = r.value(u"foto"_s).toString();
            sellers << n;
        }
        Seller& s = sellers[index.value(code)];
        const Money trocado = Money::fromDb(r.value(u"trocado"_s));
        const Money vlrtab = Money::fromDb(r.value(u"vlrtab"_s));
        const Money net = Money::fromDb(r.value(u"descon"_s)) - trocado;
        const Money acresc = Money::fromDb(r.value(u"acresc"_s));
        const Money liquido = Money::fromDb(r.value(u"vlrnfi"_s)) - (touch ? acresc : Money());
        ++s.notas;
        if (!r.value(u"aval"_s).isNull()) {
            s.avalSum += r.value(u"aval"_s).toLongLong();
            ++s.avalCount;
        }
        s.bruto += net.isNegative() ? vlrtab : vlrtab - trocado;
        s.desconto += net.isNegative() ? Money() : net;
        s.acrescimo += acresc;
        s.liquido += liquido;
        s.itens += Money::fromDb(r.value(u"itens"_s));
        total += liquido;
    }
    std::stable_sort(sellers.begin(), sellers.end(), [](const Seller& x, const Seller& y) { return x.liquido > y.liquido; });
    QList<QSqlRecord> out;
    for (const Seller& s : sellers) {
        // a salesperson without item quantities or a period totalling 0 shows 0 instead of dividing by zero
        auto ratio = [](Money x, Money y) { return y.isZero() ? Money() : x.div(y); };
        const Money notas = Money::fromUnits(s.notas);
        QStringList names{u"Codfun"_s, u"Nomabv"_s, u"Notas"_s, u"MedAval"_s, u"Bruto"_s, u"Desconto"_s, u"Acrescimo"_s, u"Liquido"_s,
                          u"Itens"_s, u"MedVenda"_s, u"MedItens"_s, u"MedPrc"_s, u"Percen"_s};
        QVariantList values{s.codfun, s.nomabv, s.notas, s.avalCount ? QVariant(s.avalSum / s.avalCount) : QVariant(), s.bruto.toDb(),
                            s.desconto.toDb(), s.acrescimo.toDb(), s.liquido.toDb(), s.itens.toDb(), ratio(s.liquido, notas).toDb(),
                            ratio(s.itens, notas).toDb(), ratio(s.liquido, s.itens).toDb(),
                            ratio(s.liquido, total).mul(Money::fromUnits(100)).toDb()};
        if (touch) {
            names << u"CaminhoFoto"_s;
            values << s.foto;
        }
        out << record(names, values);
    }
    return out;
}

} // namespace

namespace detail {

const QList<RoutineEntry>& salesReportRoutines()
{
    static const QList<RoutineEntry> list = {
        {u"sp_Analisa_Produtos_Vestrane"_s,
         {"DI datetime", "DF datetime", "Loja varchar(2)", "Tipo int", "Linha varchar(30)", "Fabric varchar(30)", "Cor varchar(30)",
          "Material varchar(30)", "Tamanho varchar(30)", "Marca varchar(30)", "Segmento varchar(30)", "Setor varchar(30)",
          "Agrupar int", "PERIODO money", "MIN int", "MAX int", "MarkupDecimal bit", "TipoVenda varchar(50)"},
         [](QSqlDatabase db, const QVariantMap& p) { return rowsOf(analisaProdutos(db, p)); }},
        {u"sp_RankVendedores"_s,
         {"Caixa varchar(5)", "Operador varchar(5)", "DI datetime", "Df datetime", "HI varchar(5)", "HF varchar(5)", "Loja varchar(4)"},
         [](QSqlDatabase db, const QVariantMap& p) { return rowsOf(rankVendedores(db, p, u"sp_RankVendedores"_s, false)); }},
        {u"sp_Rank_Vendedores_Touch"_s,
         {"Caixa varchar(5)", "Operador varchar(5)", "DI datetime", "Df datetime", "HI varchar(5)", "HF varchar(5)", "Loja varchar(4)"},
         [](QSqlDatabase db, const QVariantMap& p) { return rowsOf(rankVendedores(db, p, u"sp_Rank_Vendedores_Touch"_s, true)); }},
    };
    return list;
}

} // namespace detail

} // namespace schema::procedures
