// The cash and sales report routines: the cash summary of a till and period
// and the salesperson rankings. They only read; the sums are kept in the
// call's memory, so no work table is shared between calls.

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

// "%%", "%" or nothing is every store; any other value is one store code.
bool everyStore(const QString& loja) { return loja.isEmpty() || loja == u"%%"_s || loja == u"%"_s; }

// ------------------------------------------------------------ cash summary

struct SummaryRow {
    int grupo;
    QString tpmov;
    QString codope;
    QString descri;
    qint64 notas = 0;
    Money soma;
    Money desconto;
};

// Adds to the row of that group, kind and operation (a new row when missing).
void addTo(QList<SummaryRow>& rows, const SummaryRow& add)
{
    for (SummaryRow& r : rows)
        if (r.grupo == add.grupo && r.tpmov == add.tpmov && r.codope == add.codope) {
            r.notas += add.notas;
            r.soma += add.soma;
            r.desconto += add.desconto;
            return;
        }
    rows << add;
}

QList<QSqlRecord> resumoCaixa(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"Sp_Resumo_Caixa"_s, params);
    const QDate di = a.dateTime("DataInicio").date();
    const QDate df = a.dateTime("DataFim").date();
    const QString hi = a.str("HI");
    const QString hf = a.isNull("HF") || a.str("HF").isEmpty() ? u"99:99:99"_s : a.str("HF");
    const QString loja = a.str("Loja");
    const bool all = everyStore(loja);
    const QString caixa = a.isNull("Caixa") ? u"%"_s : a.str("Caixa");
    const QString operador = a.isNull("Operador") ? u"%"_s : a.str("Operador");
    const QVariant from = QDateTime(di, QTime(0, 0));
    const QVariant to = QDateTime(df.addDays(1), QTime(0, 0));   // the last day is read whole

    // the payment lines of the issued sales; a document's net discount goes with its first line
    QString sql = u"SELECT n3.Numnfi AS num, n3.Dtanfi AS dta, n3.Codloj AS loja, n3.Codope AS codope, COALESCE(n3.Vlrpag, 0) AS pago, "
                  "COALESCE(n3.Troco, 0) AS troco, COALESCE(n.DESCON, 0) AS descon, (SELECT SUM(COALESCE(x.PrecoTotal, 0)) FROM Iteven x "
                  "WHERE x.Codloj = n.Codloj AND x.Dtasai = n.Dtanfi AND x.Numnfi = n.Numnfi AND x.Status = 1 AND x.entsai = 'E') AS trocado, "
                  "COALESCE(o.Descri, '') AS descri, COALESCE(t.TipCart, 0) AS cartao, COALESCE(t.TipDeb, 0) AS debito, "
                  "COALESCE(t.TipCred, 0) AS crediario FROM Notven3 n3 JOIN Notven n ON n.Codloj = n3.Codloj AND n.Dtanfi = n3.Dtanfi "
                  "AND n.Numnfi = n3.Numnfi AND n.Status = 1 LEFT JOIN Operac o ON o.Codope = n3.Codope LEFT JOIN Tipcrd t ON t.CODTIP = o.Codtip "
                  "WHERE n.Cancelado = 0 AND n.Cupom = 1 AND COALESCE(n.Transferencia, 0) = 0 AND n.Vlrnfi > 0 AND n.Dtanfi >= ? AND n.Dtanfi < ? "
                  "AND COALESCE(n.Horven, '') >= ? AND COALESCE(n.Horven, '') <= ? AND COALESCE(n.CodCaixa, '') LIKE ? "
                  "AND COALESCE(n.Codcai, '') LIKE ?"_s;
    QVariantList p{from, to, hi, hf, caixa, operador};
    if (!all) {
        sql += u" AND n.Codloj = ?"_s;
        p << loja;
    }
    sql += u" ORDER BY n3.Numnfi, n3.Dtanfi, n3.Codloj, n3.Codope, n3.Item"_s;
    QList<SummaryRow> rows;
    QSet<QString> discounted;
    for (const QSqlRecord& r : db::fetchAll(db, sql, p)) {
        const QString doc = r.value(u"num"_s).toString() + u'|' + db::toDate(r.value(u"dta"_s)).toString(Qt::ISODate) + u'|'
                            + r.value(u"loja"_s).toString();
        Money desconto;
        if (!discounted.contains(doc)) {
            discounted.insert(doc);
            const Money net = Money::fromDb(r.value(u"descon"_s)) - Money::fromDb(r.value(u"trocado"_s));
            desconto = net.isNegative() ? Money() : net;
        }
        const Money valor = Money::fromDb(r.value(u"pago"_s)) - Money::fromDb(r.value(u"troco"_s));
        const QString codope = r.value(u"codope"_s).toString();
        const QString descri = r.value(u"descri"_s).toString();
        addTo(rows, {1, u"E"_s, codope, u"VENDA "_s + descri, 1, valor, desconto});
        if (r.value(u"cartao"_s).toInt() != 0 || r.value(u"debito"_s).toInt() != 0)
            addTo(rows, {2, u"E"_s, u"998"_s, u"VENDA CARTÃO"_s, 1, valor, desconto});
        if (r.value(u"crediario"_s).toInt() != 0)
            addTo(rows, {3, u"E"_s, u"997"_s, u"VENDA CREDIÁRIO"_s, 1, valor, desconto});
        if (descri.contains(u"DINHEIRO"_s))
            addTo(rows, {4, u"E"_s, codope, u"VENDA "_s + descri, 1, valor, desconto});
    }

    // the store's cash movements: receipts ("##"), supplies and bleeds, the reversed ones left out
    QString msql = u"SELECT COALESCE(m.Tipmov, '') AS tipmov, m.Codope AS codope, COALESCE(m.Valor, 0) AS valor, "
                   "COALESCE(m.Observacao, '') AS obs, COALESCE(o.Descri, '') AS descri FROM tbMovCaixaLoja m "
                   "LEFT JOIN Operac o ON o.Codope = m.Codope WHERE COALESCE(m.Estornado, 0) = 0 AND COALESCE(m.Codcaixa, '') LIKE ? "
                   "AND COALESCE(m.IDOperador, '') LIKE ? AND m.Dtamov >= ? AND m.Dtamov < ? AND COALESCE(m.Hormov, '') >= ? "
                   "AND COALESCE(m.Hormov, '') <= ?"_s;
    QVariantList mp{caixa, operador, from, to, hi, hf};
    if (!all) {
        msql += u" AND m.Codemp = ?"_s;
        mp << company(loja);
    }
    msql += u" ORDER BY m.Dtamov, m.Hormov, m.Numdoc"_s;
    const bool eachBleed = di.daysTo(df) < 10;
    QList<SummaryRow> bleeds;
    for (const QSqlRecord& r : db::fetchAll(db, msql, mp)) {
        const QString tipmov = r.value(u"tipmov"_s).toString();
        const QString codope = r.value(u"codope"_s).toString();
        const QString descri = r.value(u"descri"_s).toString();
        const Money valor = Money::fromDb(r.value(u"valor"_s));
        if (r.value(u"obs"_s).toString().startsWith(u"##"_s))
            addTo(rows, {4, tipmov, codope, u"RECEBIMENTO "_s + descri, 1, valor, {}});
        else if (tipmov == u"E"_s)
            addTo(rows, {4, u"E"_s, u"999"_s, u"SUPRIMENTO "_s + descri, 1, valor, {}});
        else if (tipmov == u"S"_s) {
            const SummaryRow bleed{5, u"S"_s, codope, u"SANGRIA "_s + descri, 1, -valor, {}};
            if (eachBleed)
                bleeds << bleed;
            else
                addTo(bleeds, bleed);
        }
    }
    rows << bleeds;
    SummaryRow cash{6, u"E"_s, u"001"_s, u"SALDO EM DINHEIRO"_s, 0, {}, {}};
    for (const SummaryRow& r : rows)
        if (r.grupo > 3 && r.descri.contains(u"DINHEIRO"_s)) {
            cash.notas += r.notas;
            cash.soma += r.soma;
            cash.desconto += r.desconto;
        }
    rows << cash;
    std::stable_sort(rows.begin(), rows.end(), [](const SummaryRow& x, const SummaryRow& y) {
        return std::tie(x.grupo, x.tpmov, x.codope) < std::tie(y.grupo, y.tpmov, y.codope);
    });
    QList<QSqlRecord> out;
    for (const SummaryRow& r : rows) {
        if (r.notas <= 0)
            continue;
        out << record({u"Grupo"_s, u"tpmov"_s, u"Codope"_s, u"Descri"_s, u"Notas"_s, u"Soma"_s, u"Desconto"_s, u"Media"_s, u"TotDin"_s,
                       u"Desdin"_s},
                      {r.grupo, r.tpmov, r.codope, r.descri, r.notas, r.soma.toDb(), r.desconto.toDb(),
                       r.soma.div(Money::fromUnits(r.notas)).toDb(), QVariant(), QVariant()});
    }
    return out;
}

// ------------------------------------------------------------ salesperson ranking

// The issued sales of the period per salesperson; the touch layout counts
// the net value without the surcharge and adds the salesperson's photo.
QList<QSqlRecord> rankVendedores(QSqlDatabase db, const QVariantMap& params, const QString& routine, bool touch)
{
    const Args a(routine, params);
    const QDate di = a.dateTime("DI").date();
    const QDate df = a.dateTime("Df").date();
    const QString hf = a.isNull("HF") || a.str("HF").isEmpty() ? u"99:99:99"_s : a.str("HF");
    const QString loja = a.str("Loja");
    const bool all = everyStore(loja);
    QString sql = u"SELECT f.Codfun AS codfun, f.Nomabv AS nomabv, f.CaminhoFoto AS foto, n.Avaliacao AS aval, COALESCE(n.Vlrtab, 0) AS vlrtab, "
                  "COALESCE(n.DESCON, 0) AS descon, COALESCE(n.Acrescimo, 0) AS acresc, COALESCE(n.Vlrnfi, 0) AS vlrnfi, "
                  "(SELECT SUM(COALESCE(x.PrecoTotal, 0)) FROM Iteven x WHERE x.Codloj = n.Codloj AND x.Dtasai = n.Dtanfi AND x.Numnfi = n.Numnfi "
                  "AND x.Status = 1 AND x.entsai = 'E') AS trocado, (SELECT SUM(COALESCE(x.Quanti, 0)) FROM Iteven x WHERE x.Codloj = n.Codloj "
                  "AND x.Dtasai = n.Dtanfi AND x.Numnfi = n.Numnfi AND x.Status = 1 AND x.entsai = 'S') AS itens "
                  "FROM Notven n JOIN tbFuncionarios f ON f.Codfun = n.Codven WHERE n.Status = 1 AND n.Cancelado = 0 AND n.Cupom = 1 "
                  "AND COALESCE(n.Transferencia, 0) = 0 AND n.Vlrnfi >= 0 AND n.Dtanfi >= ? AND n.Dtanfi < ? AND COALESCE(n.Horven, '') >= ? "
                  "AND COALESCE(n.Horven, '') <= ? AND COALESCE(n.CodCaixa, '') LIKE ? AND COALESCE(n.Codcai, '') LIKE ?"_s;
    QVariantList p{QDateTime(di, QTime(0, 0)), QDateTime(df.addDays(1), QTime(0, 0)), a.str("HI"), hf,
                   a.isNull("Caixa") ? u"%"_s : a.str("Caixa"), a.isNull("Operador") ? u"%"_s : a.str("Operador")};
    if (!all) {
        sql += u" AND n.Codloj = ?"_s;
        p << loja;
    }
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
        {u"Sp_Resumo_Caixa"_s,
         {"Caixa varchar(4)", "Operador varchar(20)", "DataInicio datetime", "DataFim datetime", "HI varchar(5)", "HF varchar(5)",
          "Loja varchar(4)", "ECF varchar(20)", "Fiscal bit"},
         [](QSqlDatabase db, const QVariantMap& p) {
             Result r;
             r.rows = resumoCaixa(db, p);
             return r;
         }},
        {u"sp_RankVendedores"_s,
         {"Caixa varchar(5)", "Operador varchar(5)", "DI datetime", "Df datetime", "HI varchar(5)", "HF varchar(5)", "Loja varchar(4)"},
         [](QSqlDatabase db, const QVariantMap& p) {
             Result r;
             r.rows = rankVendedores(db, p, u"sp_RankVendedores"_s, false);
             return r;
         }},
        {u"sp_Rank_Vendedores_Touch"_s,
         {"Caixa varchar(5)", "Operador varchar(5)", "DI datetime", "Df datetime", "HI varchar(5)", "HF varchar(5)", "Loja varchar(4)"},
         [](QSqlDatabase db, const QVariantMap& p) {
             Result r;
             r.rows = rankVendedores(db, p, u"sp_Rank_Vendedores_Touch"_s, true);
             return r;
         }},
    };
    return list;
}

} // namespace detail

} // namespace schema::procedures
