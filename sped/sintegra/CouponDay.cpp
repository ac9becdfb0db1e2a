#include "sped/sintegra/CouponDay.h"

#include "core/DateRange.h"
#include "core/Db.h"
#include "core/DbRows.h"
#include "core/Dialect.h"

#include <QSqlQuery>
#include <QHash>
#include <QSet>
#include <QSqlRecord>

#include <algorithm>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace sintegra {

namespace {

// The columns of the reading's statements (ReadCouponDays), in their order:
// each row's values are taken by their place, not looked up by name. A
// sale's header values (its first column its key) and a line's values (its
// first column the key of its sale).
enum HeadColumn {
    h_x_key, h_Dtanfi /* the day as text */, h_Numnfi, h_NumeroNF, h_CodCaixa, h_Descon, h_Acrescimo, h_x_cancelled, h_x_gross, h_x_nature, h_x_exchange
};

// What a sale's header holds for its coupon.
struct SaleHead {
    QString day, number, coupon, till, nature;   // day: as text
    Money discount, increase, gross;
    bool cancelled = false, exchange = false;
};
enum LineColumn {
    l_x_key, l_x_out, l_x_qtdped, l_x_prcped, l_ITENS, l_Codprd, l_Quanti, l_PRCVEN, l_PrecoTotal, l_DescItem, l_vlrAcrescimoItem, l_x_rate, l_x_prate, l_x_pcst, l_x_icst, l_x_desprd, l_x_iund, l_x_lund, l_x_nomlin, l_x_reffab, l_x_descor, l_x_codtam, l_x_ncm
};

qint64 couponNumber(const QString& number, const QString& document)
{
    const QString nf = number.trimmed();
    bool ok = false;
    const qint64 n = nf.toLongLong(&ok);
    if (!ok || n < 0)
        throw LayoutError(u"O número do cupom fiscal \""_s + nf + u"\" do documento "_s + document
                          + u" não é numérico."_s);
    return n;
}

// The line's description: its line's name with the model's reference,
// colour and size, else the item's own text.
QString descriptionOf(const QSqlQuery& r)
{
    if (r.value(l_x_nomlin).isNull())
        return r.value(l_x_desprd).toString().trimmed();
    QStringList parts{r.value(l_x_nomlin).toString().trimmed()};
    for (const LineColumn f : {l_x_reffab, l_x_descor, l_x_codtam}) {
        const QString v = r.value(f).toString().trimmed();
        if (!v.isEmpty())
            parts << v;
    }
    return parts.join(u' ');
}

// Spreads what the header holds beyond its lines over them by their net,
// to the cent, the last line taking what is left.
void spreadOver(QList<CouponLine>& all, const QList<int>& lines, Money amount, bool increase)
{
    if (!amount.isPositive() || lines.isEmpty())
        return;
    Money base;
    for (int i : lines)
        base += all[i].net;
    Money left = amount.round2();
    for (int i = 0; i < lines.size(); ++i) {
        CouponLine& l = all[lines[i]];
        Money share = i == lines.size() - 1 || !base.isPositive() ? left : amount.mul(l.net).div(base).round2();
        if (share > left)
            share = left;
        left = left - share;
        if (increase) {
            l.increase += share;
            l.net += share;
        } else {
            l.discount += share;
            l.net -= share;
        }
    }
}

QString amountText(Money m) { return m.format(u"###,###,##0.00"); }

QString situationText(const QString& s)
{
    if (IsTaxed(s))
        return Money::fromCents(s.toLongLong()).format(u"#0.00") + u" %"_s;
    return s;
}

} // namespace

QString CouponItemCfop(const QString& cst, const QString& saleCfop)
{
    if (cst.trimmed().right(2) == u"60"_s)
        return u"5405"_s;
    QString nature = saleCfop.trimmed();
    nature.remove(u'.');
    return nature.size() == 4 ? nature : u"5102"_s;
}

QList<ExchangeShare> ExchangeShares(const QList<ExchangeLine>& lines, Money gross, Money discount, Money increase)
{
    QList<ExchangeShare> out;
    Money discountRate, increaseRate;
    if (!gross.isZero()) {
        discountRate = discount.div(gross).round2();
        increaseRate = increase.div(gross).round2();
    }
    Money discountLeft = discount.round2(), increaseLeft = increase.round2();
    for (int i = 0; i < lines.size(); ++i) {
        ExchangeShare share;
        if (lines[i].out) {
            if (i == lines.size() - 1) {
                share.discount = discountLeft;
                share.increase = increaseLeft;
            } else {
                share.discount = lines[i].value.mul(discountRate, Money::Rounding::TowardZero);
                share.increase = lines[i].value.mul(increaseRate, Money::Rounding::TowardZero);
            }
            discountLeft = (discountLeft - share.discount).round2();
            if (discountLeft.isNegative())
                discountLeft = Money();
            increaseLeft = (increaseLeft - share.increase).round2();
            if (increaseLeft.isNegative())
                increaseLeft = Money();
        }
        out << share;
    }
    return out;
}

QString TillDayText(const CouponDay& d)
{
    return u"O dia "_s + d.day.toString(u"dd/MM/yyyy"_s) + u" do caixa "_s + d.till;
}

std::vector<CouponDay> ReadCouponDays(QSqlDatabase db, const QString& store, const QString& till, const QDate& from,
                                      const QDate& to, SaleDocuments which, CouponLineTexts texts)
{
    QVariantList params{store};
    params << db::wholeDays(from, to);
    QString tillTest;
    if (!till.isEmpty()) {
        tillTest = u" AND n.CodCaixa = ?"_s;
        params << till;
    }
    const bool withTexts = texts != CouponLineTexts::Left;
    // the products of each till's day whose first line has its texts (the
    // day's first line of a product is the first its days, in order, meet)
    QHash<const CouponDay*, QSet<QString>> described;
    // read row by row: the period's lines are not held twice (as records
    // and as lines), and each value is taken by its column's place. On
    // PostgreSQL the sales are chosen first, each tested once against the
    // electronic documents that replace its coupon, and their lines joined
    // after: tested in the join, PostgreSQL (which cannot tell how many
    // sales a store's day holds) ran the three tests once per line; SQLite
    // tests each sale once as it reads it. The day comes as text, compared
    // row by row and read as a date once a day.
    const bool postgres = db::Dialect::of(db).isPostgres();
    // The sales' order is the day's and the number's, which SQLite reads
    // straight from the sales' key; the coupons' lines are put in their
    // item order here, a sale at a time (a sort of the month's lines by
    // their item took a third of SQLite's reading). The CF-e's, whose
    // exchanges place each line as it is read, come in item order.
    const bool linesInOrder = which == SaleDocuments::Mfe;
    const QString salesTest = u"n.Status = 1 AND n.Codloj = ? AND n.Dtanfi >= ? AND n.Dtanfi < ?"_s
            + tillTest
            // an exchange makes no coupon on the printer; the MF-e issues
            // the CF-e of its lines going out
            + (which == SaleDocuments::Mfe ? u""_s : u" AND COALESCE(n.TROCA, 0) = 0"_s)
            + u" AND COALESCE(n.NumeroNF, '') <> '' "
              "AND NOT EXISTS (SELECT 1 FROM tbNFCe e WHERE e.Numnfi = n.Numnfi AND (e.NUMNFCE = n.NumeroNF "
              "OR 'CT-' || e.NUMNFCE = n.NumeroNF OR 'CT-' || SUBSTR(e.NUMNFCE, 4, 6) = n.NumeroNF)) "
              // a sale invoiced by an NF-e carries the note's number
              // (TdmNFe::WriteNoteNumberToSale): no coupon either
              "AND NOT EXISTS (SELECT 1 FROM tbNFe f WHERE f.Num_Doc = n.Numnfi AND f.Num_NFe = n.NumeroNF) "
              "AND "_s
            + (which == SaleDocuments::Mfe ? u""_s : u"NOT "_s)
            + u"EXISTS (SELECT 1 FROM tbFiscalMFe m WHERE m.idPedido = n.Numnfi AND m.idRetorno = '6000' "
              "AND m.NumeroDocumentoCFe = n.NumeroNF)"_s;
    const QString order = linesInOrder ? u" ORDER BY n.Dtanfi, n.Numnfi, i.ITENS"_s : u" ORDER BY n.Dtanfi, n.Numnfi"_s;
    // A line is tied to its sale by the sale's key: SQLite's row key, on
    // PostgreSQL its day and number.
    const QString key = postgres ? u"CAST(n.Dtanfi AS TEXT) || '|' || n.Numnfi"_s : u"n.rowid"_s;
    const QString headColumns = key + u" AS x_key, CAST(n.Dtanfi AS TEXT) AS x_day, n.Numnfi, n.NumeroNF, n.CodCaixa, n.Descon, "
                                      "n.Acrescimo, COALESCE(n.Cancelado, 0) AS x_cancelled, "_s
            // what only an exchange's CF-e takes (the printer makes no
            // coupon of an exchange)
            + (which == SaleDocuments::Mfe ? u"n.Vlrtab AS x_gross, "_s : u"NULL AS x_gross, "_s)
            + u"n.Codope AS x_nature, COALESCE(n.TROCA, 0) AS x_exchange"_s;
    const QString lineColumns = key + u" AS x_sale, "_s
            + (which == SaleDocuments::Mfe ? u"UPPER(COALESCE(i.entsai, 'S')) AS x_out, i.Qtdped AS x_qtdped, i.Prcped AS x_prcped, "_s
                                           : u"NULL AS x_out, NULL AS x_qtdped, NULL AS x_prcped, "_s)
            + u"i.ITENS, i.Codprd, i.Quanti, i.PRCVEN, i.PrecoTotal, i.DescItem, i.vlrAcrescimoItem, "
              "i.Icms AS x_rate, p.Icms AS x_prate, p.CSTICMS AS x_pcst, i.CSTICMS AS x_icst"_s
            + (withTexts ? u", i.DESPRD AS x_desprd, i.UND AS x_iund, l.Und AS x_lund, l.Nomlin AS x_nomlin, m.Reffab AS x_reffab, "
                           "m.Descor AS x_descor, p.Codtam AS x_codtam, p.NCM AS x_ncm"_s
                         : QString());
    const QString joins = u" JOIN Iteven i ON i.Numnfi = n.Numnfi AND i.Codloj = n.Codloj AND i.DTASAI = n.Dtanfi AND i.Status = n.Status "
                          "LEFT JOIN Prodto p ON p.Codprd = i.Codprd"_s
            + (withTexts ? u" LEFT JOIN Modelo m ON m.Codmod = p.CodMod LEFT JOIN Linhas l ON l.Codlin = p.Codlin"_s : QString());
    // The sales' header values are read once a sale, by a statement of
    // their own beside the lines' (a value given again with each of a
    // sale's thirty lines was most of the reading); both read the sales in
    // the same order, their day's and number's, from the same snapshot. On
    // SQLite the lines' statement begins while the sales' is open; on
    // PostgreSQL, where one statement's rows come to the end before the
    // next runs, the sales are read first, in a transaction of one
    // snapshot when none is open (inside the caller's, a line whose sale
    // the first reading did not see stops the reading).
    std::optional<db::Transaction> snapshot;
    if (postgres && db::Transaction::depth(db) == 0) {
        snapshot.emplace(db);
        db::exec(db, u"SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"_s);
    }
    QSqlQuery sales = db::exec(db, u"SELECT "_s + headColumns + u" FROM Notven n WHERE "_s + salesTest + u" ORDER BY n.Dtanfi, n.Numnfi"_s, params);
    const db::RowValues head(sales);
    const auto headOf = [&] {
        SaleHead h;
        h.day = head.text(h_Dtanfi);
        h.number = head.text(h_Numnfi);
        h.coupon = head.text(h_NumeroNF);
        h.till = head.text(h_CodCaixa).trimmed();
        h.discount = head.money(h_Descon).round2();
        h.increase = head.money(h_Acrescimo).round2();
        h.gross = head.money(h_x_gross);
        h.cancelled = head.integer(h_x_cancelled) != 0;
        h.exchange = head.integer(h_x_exchange) != 0;
        h.nature = head.text(h_x_nature);
        return h;
    };
    std::vector<std::pair<QString, SaleHead>> heads;   // PostgreSQL: by their key, in order
    size_t nextHead = 0;
    if (postgres)
        while (sales.next())
            heads.emplace_back(head.text(h_x_key), headOf());
    QSqlQuery r = db::exec(
        db,
        postgres ? u"WITH n AS MATERIALIZED (SELECT n.Dtanfi, n.Numnfi, n.Codloj, n.Status FROM Notven n WHERE "_s + salesTest + u") SELECT "_s
                       + lineColumns + u" FROM n"_s + joins + order
                 : u"SELECT "_s + lineColumns + u" FROM Notven n"_s + joins + u" WHERE "_s + salesTest + order,
        params);
    const db::RowValues line(r);
    // the next sale of the sales' reading that is the line's (the sales
    // without lines are passed over)
    const auto saleOfLine = [&](const QVariant& sale) -> SaleHead {
        if (postgres) {
            while (nextHead < heads.size() && heads[nextHead].first != sale.toString())
                ++nextHead;
            if (nextHead < heads.size())
                return heads[nextHead].second;
        } else {
            while (sales.next())
                if (head.integer(h_x_key) == sale.toLongLong())
                    return headOf();
        }
        throw LayoutError(u"As vendas mudaram durante a leitura dos cupons. Gere o arquivo novamente."_s);
    };

    // by day and till: the documents of one day of several tills may come
    // interleaved (by their time of the day), a document's lines never are
    std::map<std::pair<QDate, QString>, CouponDay> byDay;
    // one coupon at a time: its lines, then what its header holds beyond them
    CouponDay* current = nullptr;
    QString document;
    QList<int> coupon;   // its lines' places in the day's lines
    int couponStart = 0;   // the place of its first line
    Money headerDiscount, headerIncrease, linesDiscount, linesIncrease;
    // an exchange's CF-e: all its lines (the ones coming back are no line
    // of the day), each line going out with its place
    struct ExchangeRow {
        ExchangeLine line;
        Money price;
        int place;   // in the day's lines; -1 for a line coming back
    };
    bool exchange = false;
    Money exchangeGross;
    QList<ExchangeRow> exchangeRows;
    const auto closeCoupon = [&] {
        if (current && exchange) {
            // in the order the till writes the CF-e's items (the sale's view,
            // Sp_Ver_Pedido: the lines coming back first, then by price, then
            // by item), so the last line is the CF-e's last
            std::stable_sort(exchangeRows.begin(), exchangeRows.end(), [](const ExchangeRow& a, const ExchangeRow& b) {
                return a.line.out != b.line.out ? !a.line.out : a.price < b.price;
            });
            QList<ExchangeLine> lines;
            for (const ExchangeRow& r : exchangeRows)
                lines << r.line;
            const QList<ExchangeShare> shares = ExchangeShares(lines, exchangeGross, headerDiscount, headerIncrease);
            for (int i = 0; i < exchangeRows.size(); ++i) {
                if (exchangeRows[i].place < 0)
                    continue;
                CouponLine& l = current->lines[exchangeRows[i].place];
                l.discount = shares[i].discount;
                l.increase = shares[i].increase;
                l.net = l.gross - l.discount + l.increase;
            }
        } else if (current) {
            const auto byItem = [](const CouponLine& a, const CouponLine& b) { return a.number < b.number; };
            if (!linesInOrder && !std::is_sorted(current->lines.begin() + couponStart, current->lines.end(), byItem)) {
                std::stable_sort(current->lines.begin() + couponStart, current->lines.end(), byItem);
                coupon.clear();
                for (int i = couponStart; i < int(current->lines.size()); ++i)
                    if (current->lines[i].quantity.isPositive())
                        coupon << i;
            }
            spreadOver(current->lines, coupon, headerDiscount - linesDiscount, false);
            spreadOver(current->lines, coupon, headerIncrease - linesIncrease, true);
        }
        coupon.clear();
        exchange = false;
        exchangeRows.clear();
    };
    QString lastDayText;
    QDate lastDay;
    qint64 coo = 0;
    bool cancelled = false;
    QString nature;
    QVariant saleKey;   // the current sale's, as the lines give it
    QString cfopCst, cfopNature, cfop;
    bool cfopKnown = false;
    while (r.next()) {
        // what the sale's header holds read once a sale: its lines come
        // together
        const QVariant sale = postgres ? QVariant(line.text(l_x_key)) : QVariant(line.integer(l_x_key));
        if (!current || sale != saleKey) {
            const SaleHead h = saleOfLine(sale);
            saleKey = sale;
            closeCoupon();
            if (h.day != lastDayText) {
                lastDayText = h.day;
                lastDay = db::toDateTime(h.day).date();
            }
            if (!current || current->day != lastDay || current->till != h.till) {
                auto [at, added] = byDay.try_emplace({lastDay, h.till});
                if (added) {
                    at->second.till = h.till;
                    at->second.day = lastDay;
                }
                current = &at->second;
            }
            document = h.number;
            couponStart = int(current->lines.size());
            coo = couponNumber(h.coupon, h.number);
            current->firstCoo = current->firstCoo < 0 ? coo : std::min(current->firstCoo, coo);
            current->lastCoo = std::max(current->lastCoo, coo);
            headerDiscount = h.discount;
            headerIncrease = h.increase;
            linesDiscount = linesIncrease = Money();
            exchange = which == SaleDocuments::Mfe && h.exchange;
            exchangeGross = h.gross;
            cancelled = h.cancelled;
            nature = h.nature;
        }
        CouponDay& d = *current;
        if (exchange) {
            // the CF-e's line: its value as the CF-e gives it; one coming
            // back is not sold
            const bool out = line.text(l_x_out) == u"S"_s;
            exchangeRows << ExchangeRow{ExchangeLine{out, line.money(l_x_qtdped).mul(line.money(l_x_prcped)).round2()},
                                        line.money(l_PRCVEN), out ? int(d.lines.size()) : -1};
            if (!out)
                continue;
        }
        CouponLine l;
        l.document = document;
        l.coo = coo;
        l.number = int(line.money(l_ITENS).units());
        l.product = line.text(l_Codprd).trimmed();
        if (texts == CouponLineTexts::Read
            || (texts == CouponLineTexts::FirstOfEachProduct && !cancelled && !described[&d].contains(l.product))) {
            if (texts == CouponLineTexts::FirstOfEachProduct)
                described[&d].insert(l.product);
            l.description = descriptionOf(r).left(70);
            l.unit = line.isNull(l_x_lund) ? line.text(l_x_iund) : line.text(l_x_lund);
            l.ncm = line.text(l_x_ncm);
        }
        l.quantity = line.money(l_Quanti);
        l.unitPrice = line.money(l_PRCVEN);
        l.net = line.money(l_PrecoTotal).round2();
        l.discount = line.money(l_DescItem).round2();
        l.increase = line.money(l_vlrAcrescimoItem).round2();
        l.gross = exchange ? exchangeRows.last().line.value : l.net + l.discount - l.increase;
        l.cancelled = cancelled;
        l.rate = line.money(line.isNull(l_x_rate) ? l_x_prate : l_x_rate);
        l.cst = line.text(l_x_pcst).trimmed();
        if (l.cst.isEmpty())
            l.cst = line.text(l_x_icst).trimmed();
        // the CFOP of the CST and nature the lines before had, once
        if (!cfopKnown || l.cst != cfopCst || nature != cfopNature) {
            cfopKnown = true;
            cfopCst = l.cst;
            cfopNature = nature;
            cfop = CouponItemCfop(l.cst, nature);
        }
        l.cfop = cfop;
        if (l.quantity.isPositive()) {
            linesDiscount += l.discount;
            linesIncrease += l.increase;
            coupon << int(d.lines.size());
        }
        d.lines.push_back(std::move(l));
    }
    closeCoupon();
    std::vector<CouponDay> days;
    for (auto& [key, d] : byDay)
        days.push_back(std::move(d));

    // the values of each line known, the day's totals
    QHash<std::pair<QString, qint64>, QString> situations;
    for (CouponDay& d : days)
        for (CouponLine& l : d.lines) {
            if (!l.quantity.isPositive())
                continue;
            // a month's lines hold a few pairs of CST and rate: each pair's
            // situation found once (the first line of a pair that has none
            // stops the reading, naming its product, as before)
            const std::pair<QString, qint64> pair{l.cst, l.rate.raw()};
            auto known = situations.constFind(pair);
            if (known == situations.constEnd())
                known = situations.insert(pair, TaxSituation(l.cst, l.rate, l.product));
            l.situation = *known;
            if (IsTaxed(l.situation))
                l.icms = l.net.percent(l.rate).round2();
            d.discounts += l.discount;
            d.increases += l.increase;
            if (l.cancelled)
                d.cancelled += l.net;
            else
                d.bySituation[l.situation] += l.net;
        }
    return days;
}

std::map<QString, Money> SituationsOfZ(const ZTotals& z)
{
    std::map<QString, Money> out;
    for (const ZRateTotal& r : z.rates)
        if (!r.total.isZero())
            out[r.kind == u'S' ? u"ISS"_s : QString::number(r.percent.round2().raw() / 100).rightJustified(4, u'0')] += r.total;
    const std::pair<const char16_t*, Money> situations[] = {{u"F", z.substitution}, {u"I", z.exempt}, {u"N", z.notTaxed}};
    for (const auto& [name, value] : situations)
        if (!value.isZero())
            out[QString::fromUtf16(name)] += value;
    return out;
}

void CheckAgainstZ(const CouponDay& rows, const ZTotals& z)
{
    QStringList differences;
    if (z.net() != z.partials())
        differences << u"a redução Z não fecha: venda bruta "_s + amountText(z.gross) + u" - cancelamentos "_s
                           + amountText(z.cancellations) + u" - descontos "_s + amountText(z.discounts) + u" + acréscimos "_s
                           + amountText(z.increases) + u" = "_s + amountText(z.net()) + u", e os totalizadores somam "_s
                           + amountText(z.partials());
    std::map<QString, Money> printer = SituationsOfZ(z);
    std::map<QString, Money> sold;
    for (const auto& [situation, value] : rows.bySituation)
        if (!value.isZero())
            sold[situation] = value;
    std::map<QString, bool> all;
    for (const auto& [k, v] : printer)
        all[k] = true;
    for (const auto& [k, v] : sold)
        all[k] = true;
    for (const auto& [situation, any] : all) {
        const Money a = sold.count(situation) ? sold[situation] : Money();
        const Money b = printer.count(situation) ? printer[situation] : Money();
        if (a != b)
            differences << situationText(situation) + u": "_s + amountText(a) + u" nos cupons e "_s + amountText(b) + u" no ECF"_s;
    }
    if (rows.increases != z.increases)
        differences << u"acréscimos: "_s + amountText(rows.increases) + u" nos cupons e "_s + amountText(z.increases) + u" no ECF"_s;
    if (rows.cancelled > z.cancellations)
        differences << u"cancelamentos: "_s + amountText(rows.cancelled) + u" nos cupons cancelados e "_s + amountText(z.cancellations)
                           + u" no ECF"_s;
    if (rows.discounts > z.discounts)
        differences << u"descontos: "_s + amountText(rows.discounts) + u" nos cupons e "_s + amountText(z.discounts) + u" no ECF"_s;
    if (!differences.isEmpty())
        throw LayoutError(TillDayText(rows) + u" não confere com a sua redução Z ("_s + differences.join(u"; "_s)
                          + u"). Nenhum arquivo foi gerado."_s);
}

} // namespace sintegra
