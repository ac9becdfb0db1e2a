// The receipts summary of the cash summary screen (qrResumoRecebimentos):
// the instalments received in the store cash and in the company cash book,
// their reversals, the cash sales, returns and exchanges of the period, per
// company, kind and payment form. It only reads: a title without its
// emission date is taken with its sale's date, never rewritten.

#include "backoffice/finance/FinanceSql.h"
#include "backoffice/finance/TdmFinanceiro.h"

#include "core/Db.h"
#include "core/Money.h"

#include <QHash>
#include <QSqlField>
#include <QSqlRecord>

#include <map>
#include <tuple>

using namespace finance::detail;
using namespace Qt::StringLiterals;

namespace {

// Turns a series of SQL reads into one flat list of Line values and then into the grouped rows of
// m_qrResumoRecebimentos. OpenReceiptsSummary loads receipts and reversals from the two cash
// tables, then coupon sales, returns and exchanges, and gives both sets the same shape so that one
// loop can treat them alike. That loop fills in a missing salesperson, drops lines whose code pads
// to 00000 and sums the rest in an ordered map, whose order becomes the row order. Reversals and
// returns enter with their sign turned and stay in groups of their own kind.
struct Line {
    int kind = 0;
    QString label, company, movementForm, saleForm;
    QString seller, document, store;
    QDate documentDate;
    Money amount;
};

// Pads short codes with zeros on the left so that the spellings of "no salesperson" meet in one
// value: an empty text, "0" and "000" give 00000, while "12" gives 00012. Codes of five or more
// characters are just trimmed.
QString sellerCode(const QString& code)
{
    const QString c = code.trimmed();
    return c.size() >= 5 ? c : c.rightJustified(5, u'0');
}

} // namespace

// The end date comes before the start date in the parameter list, and two swapped QDate arguments
// would still compile. The result is the number of grouped rows, not of receipts.
int TdmFinanceiro::OpenReceiptsSummary(const QString& companyPattern, const QDate& end, const QDate& start)
{
    QSqlDatabase d = connection();
    const QString company = companyPattern.left(4);
    const QVariant from = dayStart(start), to = dayStart(end.addDays(1));   // [start, end]: the last day read whole
    QList<Line> lines;

    // kinds 1 to 4: instalments received (and reversed) in the store cash
    // and in the company cash book
    const QString title = u"JOIN tbContas01 i ON i.idxcr1 = m.%1 JOIN tbContas00 t ON t.idxcr0 = i.idxcr0 "_s;
    const QString titleColumns = u"t.Codemp, t.Codope AS TitleForm, t.Codcre, t.NumLote, t.dtEmissao, "
                                 "i.NumParc"_s;
    struct Receipts {
        int kind;
        const char16_t* label;
        QString sql;
    };
    // The store cash tells receipts from reversals by Tipmov (E or S), the company book by which
    // of credit and debit is above zero. Reversals are selected with a minus sign, so 100.00
    // received and reversed in the store cash nets to zero over kinds 1 and 2. The company filter
    // looks at the title's Codemp, not at the cash row. Each query takes its placeholders in the
    // order from, to, company.
    const QList<Receipts> receipts{
        {1, u"RECEBIMENTO LOJA", u"SELECT m.Valor AS Amount, m.Codope AS MoveForm, "_s + titleColumns + u" FROM tbMovCaixaLoja m "_s
                                     + title.arg(u"idxcr"_s)
                                     + u"WHERE m.Tipmov = 'E' AND m.Dtamov >= ? AND m.Dtamov < ? "
                                       "AND t.Codemp LIKE ?"_s},
        {2, u"EST. RECEB. LOJA", u"SELECT -m.Valor AS Amount, m.Codope AS MoveForm, "_s + titleColumns + u" FROM tbMovCaixaLoja m "_s
                                     + title.arg(u"idxcr"_s)
                                     + u"WHERE m.Tipmov = 'S' AND m.Dtamov >= ? AND m.Dtamov < ? "
                                       "AND t.Codemp LIKE ?"_s},
        {3, u"RECEBIMENTO RETAGUARDA", u"SELECT m.VlrCredito AS Amount, m.Codope AS MoveForm, "_s + titleColumns
                                           + u" FROM tbMovCaixaEmpresa m "_s + title.arg(u"idxCR"_s)
                                           + u"WHERE m.VlrCredito > 0 AND m.dtadoc >= ? "
                                             "AND m.dtadoc < ? AND t.Codemp LIKE ?"_s},
        {4, u"EST. RECEB. RETAGUARDA", u"SELECT -m.VlrDebito AS Amount, m.Codope AS MoveForm, "_s + titleColumns
                                           + u" FROM tbMovCaixaEmpresa m "_s + title.arg(u"idxCR"_s)
                                           + u"WHERE m.VlrDebito > 0 AND m.dtadoc >= ? "
                                             "AND m.dtadoc < ? AND t.Codemp LIKE ?"_s},
    };
    for (const Receipts& r : receipts) {
        for (const QSqlRecord& row : db::fetchAll(d, r.sql, {from, to, company})) {
            Line l;
            l.kind = r.kind;
            l.label = QString::fromUtf16(r.label);
            l.company = row.value(u"Codemp"_s).toString().trimmed();
            // The salesperson look-up further down needs the store as Notven.Codloj holds it, so
            // it is cut from characters 3 and 4 of the company: 0003 gives 03.
            l.store = l.company.mid(2, 2);
            l.movementForm = row.value(u"MoveForm"_s).toString().trimmed();
            l.saleForm = row.value(u"TitleForm"_s).toString().trimmed();
            l.seller = row.value(u"Codcre"_s).toString().trimmed();
            l.document = row.value(u"NumLote"_s).toString().trimmed();
            QVariant emitted = row.value(u"dtEmissao"_s);
            // MIN returns a row even when no sale matches, with a null in it. The document date
            // then stays invalid, and the salesperson look-up is skipped for this line.
            if (emitted.isNull() || !emitted.toDate().isValid()) {
                // a title without its emission date: the sale it came from
                emitted = db::scalar(d, u"SELECT MIN(Dtanfi) FROM tbContasReceber WHERE Numnfi = ? AND codope = ?"_s,
                                     {l.document, row.value(u"TitleForm"_s)});
            }
            l.documentDate = emitted.toDate();
            // Rounded line by line, before the sum: two amounts of 0.004 add 0.00 to the total,
            // where rounding the sum would give 0.01.
            l.amount = Money::fromDb(row.value(u"Amount"_s)).round2();
            lines << l;
        }
    }

    // kinds 5 to 8: the coupon sales paid in cash, returns and exchanges
    const QVariantList storeParams{company, company.mid(2, 2)};
    const QString byStore = u"(n.Codloj LIKE ? OR n.Codloj LIKE ?)"_s;
    struct Sales {
        int kind;
        const char16_t* label;
        QString sql;
    };
    // Gives one row per payment, so a document with two payment rows that pass the filter makes
    // two lines and counts twice in Qtd. The change is taken off: 100.00 paid with 20.00 change
    // counts as 80.00.
    const QString paid = u"SELECT n.Numnfi, n.Dtanfi, n.Codloj, n.Codven, p.Codope AS SaleForm, "
                         "COALESCE(p.Vlrpag, 0) - COALESCE(p.Troco, 0) AS Amount FROM Notven n JOIN Notven3 p ON p.Numnfi = n.Numnfi "
                         "AND p.Dtanfi = n.Dtanfi AND p.Codloj = n.Codloj "_s;
    // Reads the document without its payments, so it counts once and has an empty sale form. %1
    // takes the signed amount expression.
    const QString whole = u"SELECT n.Numnfi, n.Dtanfi, n.Codloj, n.Codven, '' AS SaleForm, %1 AS Amount FROM Notven n "_s;
    // Exchanges are split by the sign of Vlrnfi: above zero they are kind 7 and take their amounts
    // from the payments, below zero they are kind 8 and take Vlrnfi itself, and at exactly zero
    // they are in neither. The two date placeholders come before the two store ones, the order in
    // which params is filled.
    const QList<Sales> sales{
        {5, u"VENDA", paid + u"JOIN Operac o ON o.Codope = p.Codope JOIN Tipcrd k ON k.CODTIP = o.Codtip WHERE n.Cupom = 1 "
                             "AND COALESCE(n.Cancelado, 0) = 0 AND COALESCE(n.TROCA, 0) = 0 AND n.Status = 1 AND k.TipDin = 1 "
                             "AND p.Dtanfi >= ? AND p.Dtanfi < ? AND "_s + byStore},
        {6, u"DEVOLUÇÕES", whole.arg(u"-n.Vlrnfi"_s) + u"WHERE n.Cupom = 1 AND n.Status = 6 AND COALESCE(n.Cancelado, 0) = 0 "
                                                        "AND n.Dtanfi >= ? AND n.Dtanfi < ? AND "_s + byStore},
        {7, u"TROCA", paid + u"WHERE n.Cupom = 1 AND n.Status = 1 AND n.TROCA = 1 AND COALESCE(n.Cancelado, 0) = 0 AND n.Vlrnfi > 0 "
                             "AND n.Dtanfi >= ? AND n.Dtanfi < ? AND "_s + byStore},
        {8, u"TROCA NEGATIVA", whole.arg(u"n.Vlrnfi"_s) + u"WHERE n.Cupom = 1 AND n.Status = 1 AND n.TROCA = 1 "
                                                           "AND COALESCE(n.Cancelado, 0) = 0 AND n.Vlrnfi < 0 AND n.Dtanfi >= ? "
                                                           "AND n.Dtanfi < ? AND "_s + byStore},
    };
    for (const Sales& s : sales) {
        QVariantList params{from, to};
        params << storeParams;
        for (const QSqlRecord& row : db::fetchAll(d, s.sql, params)) {
            Line l;
            l.kind = s.kind;
            l.label = QString::fromUtf16(s.label);
            l.store = row.value(u"Codloj"_s).toString().trimmed();
            // The store is widened to the company form, 03 to 0003, so that sales sort under the
            // same company code as the receipts.
            l.company = u"00"_s + l.store;
            l.saleForm = row.value(u"SaleForm"_s).toString().trimmed();
            l.seller = row.value(u"Codven"_s).toString().trimmed();
            l.document = row.value(u"Numnfi"_s).toString().trimmed();
            l.documentDate = row.value(u"Dtanfi"_s).toDate();
            l.amount = Money::fromDb(row.value(u"Amount"_s)).round2();
            lines << l;
        }
    }

    // the salesperson: the row's, else its document's; a row without one
    // ("00000") is left out
    QHash<QString, QString> operations;
    // Keeps the name per code, an empty one too, so a code missing from Operac is queried once and
    // not again for each group.
    auto operationName = [&](const QString& code) {
        if (code.isEmpty())
            return QString();
        auto it = operations.find(code);
        if (it == operations.end())
            it = operations.insert(code, db::scalar(d, u"SELECT Descri FROM Operac WHERE Codope = ?"_s, {code}).toString().trimmed());
        return *it;
    };
    struct Sum {
        qint64 count = 0;
        Money total;
        QString companyLabel, saleForm, movementForm;
    };
    // ordered by company, kind, label and movement form; grouped on the sale form too
    std::map<std::tuple<QString, int, QString, QString, QString>, Sum> groups;
    for (Line& l : lines) {
        // The day is searched as a half-open range, so a Dtanfi with a time of day still matches.
        // A stored "0" is not empty: it starts no look-up, pads to 00000 and the line is dropped.
        if (l.seller.isEmpty() && !l.document.isEmpty() && l.documentDate.isValid()) {
            l.seller = db::scalar(d,
                                  u"SELECT Codven FROM Notven WHERE Codloj = ? AND Numnfi = ? AND Dtanfi >= ? AND Dtanfi < ? AND Status = 1"_s,
                                  {l.store, l.document, dayStart(l.documentDate), dayStart(l.documentDate.addDays(1))})
                           .toString()
                           .trimmed();
        }
        if (sellerCode(l.seller) == u"00000"_s)
            continue;
        // The first line of a group creates it with zero count and total, so a group in the map
        // has a count of at least 1 and the average below cannot divide by zero. The sale form is
        // part of the key but not of the label: two rows may show the same Operacao and differ in
        // PagVenda.
        Sum& s = groups[{l.company, l.kind, l.label, l.movementForm, l.saleForm}];
        s.count += 1;
        s.total += l.amount;
        s.companyLabel = l.company + u' ' + l.label + (l.movementForm.isEmpty() ? QString() : u" "_s);
        s.saleForm = l.saleForm;
        s.movementForm = l.movementForm;
    }
    m_qrResumoRecebimentos.rows.clear();
    for (const auto& [key, s] : groups) {
        QSqlRecord r;
        const QList<std::pair<QString, QVariant>> fields{{u"Codemp"_s, std::get<0>(key)},
                                                         {u"Tipo"_s, std::get<1>(key)},
                                                         {u"Operacao"_s, s.companyLabel},
                                                         {u"PagVenda"_s, operationName(s.saleForm)},
                                                         {u"PagRecebimento"_s, operationName(s.movementForm)},
                                                         {u"Qtd"_s, s.count},
                                                         {u"Total"_s, s.total.toDb()},
                                                         {u"Media"_s, s.total.divInt(s.count, Money::Rounding::HalfAwayFromZero).round2().toDb()}};
        // The field must be appended before setValue, which finds it by name. Its type comes from
        // the value itself. Media is the group's total over its lines: 100.00 over 3 gives 33.33.
        for (const auto& [name, value] : fields) {
            r.append(QSqlField(name, value.metaType()));
            r.setValue(name, value);
        }
        m_qrResumoRecebimentos.rows << r;
    }
    m_qrResumoRecebimentos.first();
    return m_qrResumoRecebimentos.count();
}
