#include "sped/sintegra/SalesExport.h"

#include "core/DateRange.h"
#include "core/Db.h"

#include <QSqlRecord>

#include <map>
#include <set>
#include <tuple>

using namespace Qt::StringLiterals;

namespace sintegra {

namespace {

Money money(const QSqlRecord& r, const QString& field) { return Money::fromDb(r.value(field)); }

struct Item {
    QDate day;
    QString document;
    qint64 coo = 0;
    int number = 0;
    QString product;
    Money quantity, unitPrice, net, base, icms;
    QString situation;
};

qint64 couponNumber(const QSqlRecord& r)
{
    const QString nf = r.value(u"NumeroNF"_s).toString().trimmed();
    bool ok = false;
    const qint64 n = nf.toLongLong(&ok);
    if (!ok || n < 0)
        throw LayoutError(u"O número do cupom fiscal \""_s + nf + u"\" do documento "_s + r.value(u"Numnfi"_s).toString()
                          + u" não é numérico."_s);
    if (n > 999999)
        throw LayoutError(u"O número do cupom fiscal "_s + nf + u" do documento "_s + r.value(u"Numnfi"_s).toString()
                          + u" tem mais de 6 dígitos: o contador de ordem de operação (COO) do Sintegra admite 6."_s);
    return n;
}

// The document's discount share of one item total.
Money netOf(Money total, Money discount, Money tableValue)
{
    if (!tableValue.isPositive() || discount.isZero())
        return total.round2();
    return (total - total.mul(discount).div(tableValue)).round2();
}

QString descriptionOf(const QSqlRecord& r)
{
    const QString line = r.value(u"x_nomlin"_s).toString().trimmed();
    if (r.value(u"x_nomlin"_s).isNull())
        return r.value(u"x_desprd"_s).toString().trimmed();
    QStringList parts{line};
    for (const QString& f : {u"x_reffab"_s, u"x_descor"_s, u"x_codtam"_s}) {
        const QString v = r.value(f).toString().trimmed();
        if (!v.isEmpty())
            parts << v;
    }
    return parts.join(u' ');
}

} // namespace

Company CompanyOfStore(QSqlDatabase db, const QString& store)
{
    const auto row = db::fetchOne(db,
                                  u"SELECT CODCGC, INSEST, Razsoc, NomeMunic, NomeUf, idEstado, ENDCOM, Numero, Complemento, BAIRRO, "
                                  "CODCEP, Responsavel, FONE01 FROM Empresas WHERE Codemp = ?"_s,
                                  {u"00"_s + store});
    if (!row)
        throw LayoutError(u"A empresa da loja "_s + store + u" não está cadastrada."_s);
    Company c;
    c.cnpj = row->value(0).toString();
    c.stateRegistration = row->value(1).toString();
    c.name = row->value(2).toString();
    c.municipality = row->value(3).toString();
    const QString uf = row->value(5).toString().trimmed();
    c.uf = uf.size() == 2 ? uf : row->value(4).toString().trimmed();
    c.street = row->value(6).toString();
    c.number = row->value(7).toString();
    c.complement = row->value(8).toString();
    c.district = row->value(9).toString();
    c.postalCode = row->value(10).toString();
    c.contact = row->value(11).toString();
    c.phone = row->value(12).toString();
    return c;
}

SalesExportResult WriteSalesFile(QSqlDatabase db, const SalesExportRequest& rq, const QString& path)
{
    if (!rq.from.isValid() || !rq.to.isValid() || rq.to < rq.from)
        throw LayoutError(u"Período inválido para o Sintegra."_s);
    const Company company = CompanyOfStore(db, rq.store);

    QVariantList params{rq.store};
    params << db::wholeDays(rq.from, rq.to);
    const QList<QSqlRecord> rows = db::fetchAll(
        db,
        u"SELECT n.Dtanfi, n.Numnfi, n.NumeroNF, n.Descon, n.Vlrtab, i.ITENS, i.Codprd, i.Quanti, i.PRCVEN, i.PrecoTotal, "
        "i.Icms AS x_rate, p.Icms AS x_prate, p.CSTICMS AS x_pcst, i.CSTICMS AS x_icst, i.DESPRD AS x_desprd, i.UND AS x_iund, "
        "l.Und AS x_lund, l.Nomlin AS x_nomlin, m.Reffab AS x_reffab, m.Descor AS x_descor, p.Codtam AS x_codtam, p.NCM AS x_ncm "
        "FROM Notven n JOIN Iteven i ON i.Numnfi = n.Numnfi AND i.Codloj = n.Codloj AND i.DTASAI = n.Dtanfi AND i.Status = n.Status "
        "LEFT JOIN Prodto p ON p.Codprd = i.Codprd LEFT JOIN Modelo m ON m.Codmod = p.CodMod LEFT JOIN Linhas l ON l.Codlin = p.Codlin "
        "WHERE n.Status = 1 AND n.Codloj = ? AND n.Dtanfi >= ? AND n.Dtanfi < ? AND COALESCE(n.Cancelado, 0) = 0 "
        "AND COALESCE(n.TROCA, 0) = 0 AND COALESCE(n.NumeroNF, '') <> '' ORDER BY n.Dtanfi, n.Numnfi, i.ITENS"_s,
        params);

    QList<Item> items;
    std::map<QString, Product> products;
    for (const QSqlRecord& r : rows) {
        const QString code = r.value(u"Codprd"_s).toString().trimmed();
        if (!products.count(code)) {
            Product p;
            p.code = code;
            p.ncm = r.value(u"x_ncm"_s).toString();
            p.description = descriptionOf(r).left(70);
            p.unit = r.value(u"x_lund"_s).isNull() ? r.value(u"x_iund"_s).toString() : r.value(u"x_lund"_s).toString();
            p.icmsRate = r.value(u"x_prate"_s).isNull() ? money(r, u"x_rate"_s) : money(r, u"x_prate"_s);
            products.emplace(code, p);
        }
        const Money quantity = money(r, u"Quanti"_s);
        if (!quantity.isPositive())
            continue;
        Item it;
        it.day = db::toDateTime(r.value(u"Dtanfi"_s)).date();
        it.document = r.value(u"Numnfi"_s).toString();
        it.coo = couponNumber(r);
        it.number = int(money(r, u"ITENS"_s).units());
        it.product = code;
        it.quantity = quantity;
        it.unitPrice = money(r, u"PRCVEN"_s);
        it.net = netOf(money(r, u"PrecoTotal"_s), money(r, u"Descon"_s), money(r, u"Vlrtab"_s));
        const Money rate = r.value(u"x_rate"_s).isNull() ? money(r, u"x_prate"_s) : money(r, u"x_rate"_s);
        const QString cst = r.value(u"x_pcst"_s).toString().trimmed().isEmpty() ? r.value(u"x_icst"_s).toString()
                                                                                  : r.value(u"x_pcst"_s).toString();
        it.situation = TaxSituation(cst, rate, code);
        if (IsTaxed(it.situation)) {
            it.base = it.net;
            it.icms = it.net.percent(rate).round2();
        }
        items << it;
    }

    SintegraFile file(path);
    file.write(Record10(company, rq.from, rq.to));
    file.write(Record11(company));

    using MonthKey = std::tuple<int, int, QString, QString>;   // year, month, product, situation
    std::map<MonthKey, ItemTotals> month;
    const auto flushMonth = [&] {
        for (const auto& [k, t] : month)
            file.write(Format60R(std::get<1>(k), std::get<0>(k), std::get<2>(k), std::get<3>(k), t));
        month.clear();
    };
    int current = -1;
    for (qsizetype first = 0; first < items.size();) {
        const QDate day = items[first].day;
        qsizetype last = first;
        while (last < items.size() && items[last].day == day)
            ++last;
        if (current != -1 && current != day.year() * 100 + day.month())
            flushMonth();
        current = day.year() * 100 + day.month();

        Record60M m;
        m.day = day;
        m.serial = rq.serial;
        m.order = rq.printerOrder;
        m.firstCoo = items[first].coo;
        m.lastCoo = items[first].coo;
        std::map<QString, Money> bySituation;
        std::map<std::pair<QString, QString>, ItemTotals> byProduct;   // situation, product
        for (qsizetype i = first; i < last; ++i) {
            const Item& it = items[i];
            m.firstCoo = std::min(m.firstCoo, it.coo);
            m.lastCoo = std::max(m.lastCoo, it.coo);
            m.grossSales += it.net;
            bySituation[it.situation] += it.net;
            for (ItemTotals* t : {&byProduct[{it.situation, it.product}],
                                  &month[{day.year(), day.month(), it.product, it.situation}]}) {
                t->quantity += it.quantity;
                t->value += it.net;
                t->base += it.base;
                t->icms += it.icms;
            }
        }
        const std::optional<PrinterDay> counters = rq.counters ? rq.counters(day) : std::nullopt;
        if (!counters)
            throw LayoutError(u"Os contadores do ECF (redução Z, reinício e totalizador geral) do dia "_s + day.toString(u"dd/MM/yyyy"_s)
                              + u" não estão disponíveis: o registro 60M não pode ser gerado."_s);
        m.crz = counters->crz;
        m.cro = counters->cro;
        m.grandTotal = counters->grandTotal;
        file.write(Format60M(m));
        for (const auto& [situation, value] : bySituation)
            file.write(Format60A(day, rq.serial, situation, value));
        for (const auto& [k, t] : byProduct)
            file.write(Format60D(day, rq.serial, k.second, k.first, t));
        for (qsizetype i = first; i < last; ++i) {
            const Item& it = items[i];
            file.write(Format60I({it.day, rq.serial, it.coo, it.number, it.product, it.quantity, it.unitPrice, it.base, it.icms,
                                  it.situation}));
        }
        first = last;
    }
    flushMonth();
    for (const auto& [code, p] : products)
        file.write(Format75(rq.from, rq.to, p));
    SalesExportResult result;
    result.type60 = file.count(u"60"_s);
    result.type75 = file.count(u"75"_s);
    file.finish(company.cnpj, company.stateRegistration);
    result.lines = file.lines();
    return result;
}

} // namespace sintegra
