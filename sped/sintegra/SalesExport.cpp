#include "sped/sintegra/SalesExport.h"

#include "core/DateRange.h"
#include "core/Db.h"
#include "sped/NfceSales.h"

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
    // The register keeps the state as its IBGE code ("35") and the
    // municipality as its code within it: the municipality table gives their
    // names and the state's letters. A state kept as letters stands as it is.
    const auto row = db::fetchOne(db,
                                  u"SELECT e.CODCGC, e.INSEST, e.Razsoc, e.NomeMunic, e.NomeUf, e.idEstado, e.ENDCOM, e.Numero, "
                                  "e.Complemento, e.BAIRRO, e.CODCEP, e.Responsavel, e.FONE01, m.NomeMunic AS x_munic, "
                                  "(SELECT MIN(s.SiglaUF) FROM tbMunicipio s WHERE s.UF = e.idEstado) AS x_uf "
                                  "FROM Empresas e LEFT JOIN tbMunicipio m ON (m.UF = e.idEstado AND m.Munic = e.idCidade) "
                                  "WHERE e.Codemp = ?"_s,
                                  {u"00"_s + store});
    if (!row)
        throw LayoutError(u"A empresa da loja "_s + store + u" não está cadastrada."_s);
    Company c;
    c.cnpj = row->value(0).toString();
    c.stateRegistration = row->value(1).toString();
    c.name = row->value(2).toString();
    c.municipality = row->value(3).toString().trimmed();
    if (c.municipality.isEmpty())
        c.municipality = row->value(u"x_munic"_s).toString().trimmed();
    const auto letters = [](const QString& v) {
        return v.size() == 2 && v.at(0).isLetter() && v.at(1).isLetter() ? v.toUpper() : QString();
    };
    c.uf = row->value(u"x_uf"_s).toString().trimmed();
    for (const int column : {5, 4})
        if (c.uf.isEmpty())
            c.uf = letters(row->value(column).toString().trimmed());
    if (c.uf.isEmpty())
        throw LayoutError(u"Sintegra, registro 10: o estado da empresa da loja "_s + store
                          + u" não está cadastrado (a UF do seu município)."_s);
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
    // the printer's serial number as the till's settings give it: its first
    // 20 characters, the field's width
    const QString serial = rq.serial.trimmed().left(20);

    QVariantList params{rq.store};
    params << db::wholeDays(rq.from, rq.to);
    // The day's coupons, cancelled ones too: their numbers are the printer's
    // operation counters of the day, and their value its cancellation total.
    const QList<QSqlRecord> rows = db::fetchAll(
        db,
        u"SELECT n.Dtanfi, n.Numnfi, n.NumeroNF, n.Descon, n.Vlrtab, COALESCE(n.Cancelado, 0) AS x_cancelled, i.ITENS, "
        "i.Codprd, i.Quanti, i.PRCVEN, i.PrecoTotal, "
        "i.Icms AS x_rate, p.Icms AS x_prate, p.CSTICMS AS x_pcst, i.CSTICMS AS x_icst, i.DESPRD AS x_desprd, i.UND AS x_iund, "
        "l.Und AS x_lund, l.Nomlin AS x_nomlin, m.Reffab AS x_reffab, m.Descor AS x_descor, p.Codtam AS x_codtam, p.NCM AS x_ncm "
        "FROM Notven n JOIN Iteven i ON i.Numnfi = n.Numnfi AND i.Codloj = n.Codloj AND i.DTASAI = n.Dtanfi AND i.Status = n.Status "
        "LEFT JOIN Prodto p ON p.Codprd = i.Codprd LEFT JOIN Modelo m ON m.Codmod = p.CodMod LEFT JOIN Linhas l ON l.Codlin = p.Codlin "
        "WHERE n.Status = 1 AND n.Codloj = ? AND n.Dtanfi >= ? AND n.Dtanfi < ? "
        "AND COALESCE(n.TROCA, 0) = 0 AND COALESCE(n.NumeroNF, '') <> '' "
        "AND NOT "_s + QLatin1StringView(sped::kNfceDocumentedSale) + u" ORDER BY n.Dtanfi, n.Numnfi, i.ITENS"_s,
        params);

    // What a day of the printer gathers: its coupons' counters, the items
    // sold, the discounts given and the coupons cancelled.
    struct Day {
        qint64 firstCoo = -1, lastCoo = -1;
        QList<Item> items;
        Money discounts, cancelled;
    };
    std::map<QDate, Day> days;
    std::map<QString, Product> products;
    for (const QSqlRecord& r : rows) {
        const QDate date = db::toDateTime(r.value(u"Dtanfi"_s)).date();
        Day& day = days[date];
        const qint64 coo = couponNumber(r);
        day.firstCoo = day.firstCoo < 0 ? coo : std::min(day.firstCoo, coo);
        day.lastCoo = std::max(day.lastCoo, coo);
        const Money quantity = money(r, u"Quanti"_s);
        const Money net = netOf(money(r, u"PrecoTotal"_s), money(r, u"Descon"_s), money(r, u"Vlrtab"_s));
        if (r.value(u"x_cancelled"_s).toInt() != 0) {
            if (quantity.isPositive())
                day.cancelled += net;
            continue;
        }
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
        if (!quantity.isPositive())
            continue;
        Item it;
        it.day = date;
        it.document = r.value(u"Numnfi"_s).toString();
        it.coo = coo;
        it.number = int(money(r, u"ITENS"_s).units());
        it.product = code;
        it.quantity = quantity;
        it.unitPrice = money(r, u"PRCVEN"_s);
        it.net = net;
        // a surcharge (a negative discount) stays in the items' values
        const Money discount = money(r, u"PrecoTotal"_s).round2() - net;
        if (discount.isPositive())
            day.discounts += discount;
        const Money rate = r.value(u"x_rate"_s).isNull() ? money(r, u"x_prate"_s) : money(r, u"x_rate"_s);
        const QString cst = r.value(u"x_pcst"_s).toString().trimmed().isEmpty() ? r.value(u"x_icst"_s).toString()
                                                                                  : r.value(u"x_pcst"_s).toString();
        it.situation = TaxSituation(cst, rate, code);
        if (IsTaxed(it.situation)) {
            it.base = it.net;
            it.icms = it.net.percent(rate).round2();
        }
        day.items << it;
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
    for (const auto& [day, d] : days) {
        if (current != -1 && current != day.year() * 100 + day.month())
            flushMonth();
        current = day.year() * 100 + day.month();

        Record60M m;
        m.day = day;
        m.serial = serial;
        m.order = rq.printerOrder;
        m.firstCoo = d.firstCoo;
        m.lastCoo = d.lastCoo;
        // the printer's totals of the day: the situations, then the
        // cancellations and discounts, which its gross sales include
        std::map<QString, Money> bySituation;
        std::map<std::pair<QString, QString>, ItemTotals> byProduct;   // situation, product
        for (const Item& it : d.items) {
            bySituation[it.situation] += it.net;
            for (ItemTotals* t : {&byProduct[{it.situation, it.product}],
                                  &month[{day.year(), day.month(), it.product, it.situation}]}) {
                t->quantity += it.quantity;
                t->value += it.net;
                t->base += it.base;
                t->icms += it.icms;
            }
        }
        QList<std::pair<QString, Money>> totals(bySituation.begin(), bySituation.end());
        if (d.cancelled.isPositive())
            totals.append({u"CANC"_s, d.cancelled});
        if (d.discounts.isPositive())
            totals.append({u"DESC"_s, d.discounts});
        for (const auto& t : totals)
            m.grossSales += t.second;
        const std::optional<PrinterDay> counters = rq.counters ? rq.counters(day) : std::nullopt;
        if (!counters)
            throw LayoutError(u"Os contadores do ECF (redução Z, reinício e totalizador geral) do dia "_s + day.toString(u"dd/MM/yyyy"_s)
                              + u" não estão disponíveis: o registro 60M não pode ser gerado."_s);
        m.crz = counters->crz;
        m.cro = counters->cro;
        m.grandTotal = counters->grandTotal;
        // the counter the printer had at the day's reduction, when the till
        // kept it, closes the day after the last coupon
        m.lastCoo = std::max(m.lastCoo, counters->coo);
        file.write(Format60M(m));
        for (const auto& [situation, value] : totals)
            file.write(Format60A(day, serial, situation, value));
        for (const auto& [k, t] : byProduct)
            file.write(Format60D(day, serial, k.second, k.first, t));
        for (const Item& it : d.items)
            file.write(Format60I({it.day, serial, it.coo, it.number, it.product, it.quantity, it.unitPrice, it.base, it.icms,
                                  it.situation}));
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
