// The salesperson rankings, plain and touch layouts. They only read; the
// sums are kept in the call's memory.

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

// ------------------------------------------------------------ salesperson ranking

// The issued sales of the period per salesperson; the touch layout counts
// the net value without the surcharge and adds the salesperson's photo.
QList<QSqlRecord> rankVendedores(QSqlDatabase db, const QVariantMap& params, const QString& routine, bool touch)
{
    const Args a(routine, params);
    SalesFilter f;
    // The time part of DI and Df is dropped here; the hours reach the filter separately, as the
    // texts HI and HF.
    f.from = a.dateTime("DI").date();
    f.to = a.dateTime("Df").date();
    f.hi = a.str("HI");
    f.hf = a.str("HF");
    f.loja = a.str("Loja");
    // A null till or operator becomes the pattern %; an empty text is not null and goes on
    // unchanged.
    f.caixa = a.isNull("Caixa") ? u"%"_s : a.str("Caixa");
    f.operador = a.isNull("Operador") ? u"%"_s : a.str("Operador");
    f.ranking = true;
    // issuedSales fills this list while it builds the condition. The SELECT part has no
    // placeholder of its own, so a new one there would need its value ahead of these.
    QVariantList p;
    // One row per note: returned value and item quantity come from subqueries, since joining
    // Iteven would repeat the note's totals for each of its items. The inner join leaves out notes
    // whose Codven has no row in tbFuncionarios.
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
    // Codfun to position in sellers, kept as an index because appending may move the elements.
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
        // Taken after the append above, which could have left an earlier reference dangling.
        Seller& s = sellers[index.value(code)];
        const Money trocado = Money::fromDb(r.value(u"trocado"_s));
        const Money vlrtab = Money::fromDb(r.value(u"vlrtab"_s));
        // The discount less the goods returned. With a table value of 100 and 20 returned, a
        // discount of 30 leaves 10: gross grows by 80 and discount by 10. A discount of 10 leaves
        // -10: gross then grows by the full 100 and discount by 0.
        const Money net = Money::fromDb(r.value(u"descon"_s)) - trocado;
        const Money acresc = Money::fromDb(r.value(u"acresc"_s));
        // A note of 105 with a surcharge of 5 counts 105 in the plain layout and 100 in the touch
        // one; the order, averages and percentage all follow this figure.
        const Money liquido = Money::fromDb(r.value(u"vlrnfi"_s)) - (touch ? acresc : Money());
        ++s.notas;
        // Unrated notes stay out of the divisor, so they don't pull the average down.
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
    // Needs the finished sums, so it follows the loop; equal net values keep the order in which
    // the sellers first appeared.
    std::stable_sort(sellers.begin(), sellers.end(), [](const Seller& x, const Seller& y) { return x.liquido > y.liquido; });
    QList<QSqlRecord> out;
    for (const Seller& s : sellers) {
        // a salesperson without item quantities or a period totalling 0 shows 0 instead of dividing by zero
        auto ratio = [](Money x, Money y) { return y.isZero() ? Money() : x.div(y); };
        // At least 1, as a seller is created by its first note.
        const Money notas = Money::fromUnits(s.notas);
        QStringList names{u"Codfun"_s, u"Nomabv"_s, u"Notas"_s, u"MedAval"_s, u"Bruto"_s, u"Desconto"_s, u"Acrescimo"_s, u"Liquido"_s,
                          u"Itens"_s, u"MedVenda"_s, u"MedItens"_s, u"MedPrc"_s, u"Percen"_s};
        // Values pair with names by position, so both lists must change together. The rating
        // average is a whole-number division (14 over 4 ratings gives 3) and null without ratings.
        // The percentage needs the total of all sellers: 250 of 1000 gives 0.25, then 25.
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

// Both routines run the same function and differ in the layout flag and the name given to Args.
// The declared parameter names are the ones rankVendedores reads, so renaming one means changing
// both places.
const QList<RoutineEntry>& salesReportRoutines()
{
    // Built once on the first call and kept until the program ends, so the returned reference
    // stays valid.
    static const QList<RoutineEntry> list = {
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
