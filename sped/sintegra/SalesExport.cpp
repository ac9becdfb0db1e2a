/*
 * Turns a store's coupon days into the type 60 and 75 lines of a Sintegra file, framed by the
 * company records and the closing totals. The request, company, coupon numbers and products are
 * dealt with before the output is opened; then each day is checked and written in turn, while its
 * items also feed a monthly total that is flushed when the month changes. Refusals are thrown as
 * LayoutError, and since only SintegraFile::finish puts the file in place, one raised midway
 * leaves no partial result. The line layouts themselves belong to the Format and Record functions.
 */
#include "sped/sintegra/SalesExport.h"

#include "sped/sintegra/CouponDay.h"

#include "core/DateRange.h"
#include "core/Db.h"

#include <QSqlRecord>

#include <map>
#include <tuple>

using namespace Qt::StringLiterals;

namespace sintegra {

// Throws when the store has no company row or when no state can be found for it; other fields may
// come back empty and are judged later by the record that writes them.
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
    // The name typed in the company row wins; the one from the municipality table only fills a
    // blank.
    if (c.municipality.isEmpty())
        c.municipality = row->value(u"x_munic"_s).toString().trimmed();
    // Accepts just a two-letter state: "sp" gives "SP", while a numeric code such as "35" gives an
    // empty string and lets the search go on.
    const auto letters = [](const QString& v) {
        return v.size() == 2 && v.at(0).isLetter() && v.at(1).isLetter() ? v.toUpper() : QString();
    };
    c.uf = row->value(u"x_uf"_s).toString().trimmed();
    // The municipality table's letters come first, then idEstado, then NomeUf; the first that
    // yields something is kept.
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
    // Both ends belong to the period, so a single day with from equal to to is valid.
    if (!rq.from.isValid() || !rq.to.isValid() || rq.to < rq.from)
        throw LayoutError(u"Período inválido para o Sintegra."_s);
    const Company company = CompanyOfStore(db, rq.store);

    const std::vector<CouponDay> days =
        ReadCouponDays(db, rq.store, rq.till, rq.from, rq.to, SaleDocuments::PrinterCoupons, CouponLineTexts::FirstOfEachProduct);
    // the operation counter of the layout has 6 digits, for every coupon
    for (const CouponDay& d : days)
        for (const CouponLine& l : d.lines)
            if (l.coo > 999999)
                throw LayoutError(u"O número do cupom fiscal "_s + QString::number(l.coo) + u" do documento "_s + l.document
                                  + u" tem mais de 6 dígitos: o contador de ordem de operação (COO) do Sintegra admite 6."_s);
    std::map<QString, Product> products;
    for (const CouponDay& d : days)
        for (const CouponLine& l : d.lines) {
            // The first line not cancelled gives the product its NCM, description, unit and rate;
            // later lines of the same code are ignored. A product with nothing but cancelled lines
            // gets no record 75.
            if (l.cancelled || products.count(l.product))
                continue;
            Product p;
            p.code = l.product;
            p.ncm = l.ncm;
            p.description = l.description;
            p.unit = l.unit;
            p.icmsRate = l.rate;
            products.emplace(l.product, p);
        }
    // the product's own rate names it in record 75 when it has one
    for (auto& [code, p] : products)
        if (const auto rate = db::fetchOne(db, u"SELECT Icms FROM Prodto WHERE Codprd = ?"_s, {code}); rate && !rate->value(0).isNull())
            p.icmsRate = Money::fromDb(rate->value(0));

    // Opened only after the checks above, so a bad request or an unknown company does not even
    // create the temporary file.
    SintegraFile file(path);
    file.write(Record10(company, rq.from, rq.to));
    file.write(Record11(company));

    using MonthKey = std::tuple<int, int, QString, QString>;   // year, month, product, situation
    // Shared by all tills: the key has no till or serial, so two printers selling the same product
    // under one situation add up to a single 60R.
    std::map<MonthKey, ItemTotals> month;
    const auto flushMonth = [&] {
        for (const auto& [k, t] : month)
            file.write(Format60R(std::get<1>(k), std::get<0>(k), std::get<2>(k), std::get<3>(k), t));
        month.clear();
    };
    // Holds year * 100 + month, so year 2024 and month 3 give 202403; -1 means no day has been
    // seen and keeps the first day from flushing.
    int current = -1;
    for (const CouponDay& d : days) {
        const QDate day = d.day;
        // This needs the days to arrive grouped by month. A month that came back after another
        // would be flushed twice and give two 60R lines for the same product.
        if (current != -1 && current != day.year() * 100 + day.month())
            flushMonth();
        current = day.year() * 100 + day.month();

        const QString ofTill = d.till.isEmpty() ? QString() : u" do caixa "_s + d.till;
        // An unset callback is treated like one that returns nothing: the day is refused.
        const std::optional<PrinterDay> counters = rq.counters ? rq.counters(day, d.till) : std::nullopt;
        if (!counters)
            throw LayoutError(u"Os contadores do ECF (redução Z, reinício e totalizador geral) do dia "_s + day.toString(u"dd/MM/yyyy"_s)
                              + ofTill + u" não estão disponíveis: o registro 60M não pode ser gerado."_s);
        // the printer's order in the store: its till's number, else the
        // workstation's
        bool numeric = false;
        // Till "003" gives order 3; "0", an empty name or one with letters takes the request's
        // order.
        const int tillNumber = d.till.toInt(&numeric);
        const int order = numeric && tillNumber > 0 ? tillNumber : rq.printerOrder;
        // the printer's serial number as its reduction gave it, else, for
        // the workstation's own printer, as the till's settings give it: its
        // first 20 characters, the field's width
        QString serial = counters->serial.trimmed();
        // The request's serial belongs to the workstation's own printer, so it is lent only to a
        // day with that same order number; on another till's day it would attribute the sales to
        // the wrong equipment.
        if (serial.isEmpty() && order == rq.printerOrder)
            serial = rq.serial.trimmed();
        // From here on this one value goes into the 60M, 60A, 60D and 60I of the day, which keeps
        // them tied to the same printer.
        serial = serial.left(20);
        if (serial.isEmpty())
            throw LayoutError(u"O número de série do ECF do dia "_s + day.toString(u"dd/MM/yyyy"_s) + ofTill
                              + u" não é conhecido (a redução Z não o guardou e o caixa não o tem em SERIALECF): o registro 60M "
                                "não pode ser gerado."_s);
        Record60M m;
        m.day = day;
        m.serial = serial;
        m.order = order;
        m.firstCoo = d.firstCoo;
        m.crz = counters->crz;
        m.cro = counters->cro;
        m.grandTotal = counters->grandTotal;
        // the counter the printer had at the day's reduction, when the till
        // kept it, closes the day after the last coupon
        m.lastCoo = std::max(d.lastCoo, counters->coo);
        // the day's totals: the printer's Z, the rows checked against it;
        // without it, what the rows say
        QList<std::pair<QString, Money>> totals;
        if (counters->totals) {
            // Runs before any line of the day is written, and a day that disagrees with its Z ends
            // the export here.
            CheckAgainstZ(d, *counters->totals);
            for (const auto& t : SituationsOfZ(*counters->totals))
                totals.append(t);
            // CANC and DESC appear only when positive, so a day without them has no zero line.
            if (counters->totals->cancellations.isPositive())
                totals.append({u"CANC"_s, counters->totals->cancellations});
            if (counters->totals->discounts.isPositive())
                totals.append({u"DESC"_s, counters->totals->discounts});
            m.grossSales = counters->totals->gross;
        } else {
            for (const auto& [situation, value] : d.bySituation)
                totals.append({situation, value});
            if (d.cancelled.isPositive())
                totals.append({u"CANC"_s, d.cancelled});
            if (d.discounts.isPositive())
                totals.append({u"DESC"_s, d.discounts});
            // With no Z the gross sale is rebuilt from the parts: situations of 80.00, CANC 15.00
            // and DESC 5.00 give 100.00. The 60A lines therefore add up to the 60M.
            for (const auto& t : totals)
                m.grossSales += t.second;
        }
        std::map<std::pair<QString, QString>, ItemTotals> byProduct;   // situation, product
        for (const CouponLine& l : d.lines) {
            // The same filter guards the 60I loop below; the two must stay alike or the item lines
            // would no longer add up to the 60D and 60R.
            if (l.cancelled || !l.quantity.isPositive())
                continue;
            const Money base = IsTaxed(l.situation) ? l.net : Money();
            // Each item is added to the day's and the month's totals in one pass, so both come
            // from the same rows. The two keys hold product and situation in opposite order;
            // indexing creates a missing entry.
            for (ItemTotals* t : {&byProduct[{l.situation, l.product}], &month[{day.year(), day.month(), l.product, l.situation}]}) {
                t->quantity += l.quantity;
                t->value += l.net;
                t->base += base;
                t->icms += l.icms;
            }
        }
        file.write(Format60M(m));
        for (const auto& [situation, value] : totals)
            file.write(Format60A(day, serial, situation, value));
        // The key is situation then product, hence k.second is passed first.
        for (const auto& [k, t] : byProduct)
            file.write(Format60D(day, serial, k.second, k.first, t));
        for (const CouponLine& l : d.lines) {
            if (l.cancelled || !l.quantity.isPositive())
                continue;
            file.write(Format60I({day, serial, l.coo, l.number, l.product, l.quantity, l.unitPrice,
                                  IsTaxed(l.situation) ? l.net : Money(), l.icms, l.situation}));
        }
    }
    // The loop flushes only when a new month begins, so the last one is still pending here; with
    // no days the map is empty and nothing is written.
    flushMonth();
    for (const auto& [code, p] : products)
        file.write(Format75(rq.from, rq.to, p));
    SalesExportResult result;
    result.type60 = file.count(u"60"_s);
    result.type75 = file.count(u"75"_s);
    // Puts the file in place after adding the 90 lines, so the line count is taken afterwards to
    // include them.
    file.finish(company.cnpj, company.stateRegistration);
    result.lines = file.lines();
    return result;
}

} // namespace sintegra
