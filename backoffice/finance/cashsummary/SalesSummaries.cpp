/*
 * Loads two cash summaries, one by store for a period and one by month for a year, and builds a
 * landscape page for each. Each class copies its query's rows from TdmDataAccess into m_rows, and
 * Layout ties them to the bands through the adapter m_data. Open comes before Layout, since it
 * also records the period, or the store and year, printed in the heading. The layout carries a
 * plain pointer to m_data, so the summary object must outlive it.
 */
#include "backoffice/finance/cashsummary/SalesSummaries.h"

#include "backoffice/finance/payables/PrintoutFields.h"
#include "backoffice/sales/documents/RollLayouts.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/TdmDataAccess.h"

using namespace Qt::StringLiterals;

namespace cashsummary {

namespace {

TdmDataAccess& dataAccess()
{
    TdmDataAccess* a = TdmDataAccess::instance();
    if (!a)
        throw std::logic_error("o módulo de acesso a dados não foi criado");
    return *a;
}

QString dateText(const QDate& d) { return d.toString(u"dd/MM/yyyy"_s); }
const QString kMask = u"###,###,##0.00"_s;

} // namespace

// The adapter is made once over m_rows; Open assigns new rows to that same member and leaves the
// adapter alone.
StoreSummary::StoreSummary() : m_data(std::make_unique<rolldocs::RowSetData>(m_rows)) {}
// Defaulted here because deleting through the unique_ptr needs the complete RowSetData type, which
// this file has.
StoreSummary::~StoreSummary() = default;

// Field names of the result, and the index that ties the columns together: position 2 is the field
// Debito, the caption "DÉBITO" and shown[2]. All three must keep the same order and six entries.
const QStringList& StoreSummary::Kinds()
{
    static const QStringList k{u"Dinheiro"_s, u"Cheque"_s, u"Debito"_s, u"Credito"_s, u"Crediario"_s, u"Convenio"_s};
    return k;
}

const QStringList& StoreSummary::KindCaptions()
{
    static const QStringList k{u"DINHEIRO"_s, u"CHEQUE"_s, u"DÉBITO"_s, u"CRÉDITO"_s, u"CREDIÁRIO"_s, u"CONVÊNIO"_s};
    return k;
}

int StoreSummary::Open(const QString& state, bool showFranchises, const QDate& from, const QDate& to)
{
    m_from = from;
    m_to = to;
    TdmDataAccess& a = dataAccess();
    {
        prompts::WaitNotice wait(u"Aguarde..."_s);
        // Without a state the pattern is "%", which matches any text in a LIKE; a given state goes
        // through db::likeLiteral first. The inner block takes the notice down once the query
        // returns.
        a.OpenStoresCashSummary(state.isEmpty() ? u"%"_s : db::likeLiteral(state), showFranchises, dateText(from), dateText(to));
    }
    m_rows = a.spResumoCaixaLojas();
    m_rows.first();
    return m_rows.count();
}

// Both raw values have the same scale, so it cancels out and the result is a percentage: 50,00 of
// 200,00 gives 25,00. A zero or negative total gives 0, which also avoids dividing by zero.
Money StoreSummary::Share(Money amount, Money total)
{
    return total.isPositive() ? Money::fromRatio(amount.raw() * 100, total.raw()) : Money();
}

// Hidden kinds leave no gap, because x advances only for columns that are drawn. With just
// Dinheiro and Credito shown they start at 53 and 89, and the total at 125.
report::Layout StoreSummary::Layout(const std::array<bool, 6>& shown) const
{
    using report::Align;
    using report::Row;
    using finance::printout::style;
    constexpr double L = 8;
    report::Layout l(u"TfrmRelResumoCaixaLojas"_s, QSizeF(297, 210), false);
    l.documentTitle = u"RESUMO DE CAIXA POR LOJA"_s;
    l.topMargin = 10;
    l.bottomMargin = 10;
    l.data = m_data.get();
    report::Band& h = l.pageHeader;
    // Assigning the band replaces it whole, so this has to come before its labels are added.
    h = report::Band(u"pageHeader"_s, 22);
    h.label(u"lblTitulo"_s, {L, 0, 281, 6}, u"RESUMO DE CAIXA POR LOJA"_s, style(11, true, Align::Center));
    h.label(u"lblPeriodo"_s, {L, 7, 281, 4}, u"Período: "_s + dateText(m_from) + u" à "_s + dateText(m_to), style(8, false, Align::Center));
    h.label(u"lblPagina"_s, {L + 211, 12, 70, 4}, u"Página {PAGE}"_s, style(7, false, Align::Right));
    h.label({}, {L, 16.5, 45, 4}, u"LOJA"_s, style(7, true));
    h.rule({L, 21, 281, 0});
    report::Band& d = l.detail;
    d = report::Band(u"detail"_s, 5);
    d.field(u"fldLoja"_s, {L, 0.5, 45, 4}, finance::printout::text(u"Loja"_s), style(7));
    l.summary = report::Band(u"summary"_s, 7);
    l.summary.rule({L, 0.5, 281, 0}, 0.3);
    l.summary.label({}, {L, 1.5, 45, 4}, u"TOTAL"_s, style(8, true));
    const report::TextStyle right = style(7, false, Align::Right), boldRight = style(7, true, Align::Right);
    double x = L + 45;
    constexpr double amountWidth = 24, shareWidth = 12;
    for (int k = 0; k < 6; ++k) {
        if (!shown[size_t(k)])
            continue;
        const QString field = Kinds().at(k);
        h.label({}, {x, 16.5, amountWidth, 4}, KindCaptions().at(k), style(7, true, Align::Right));
        h.label({}, {x + amountWidth, 16.5, shareWidth, 4}, u"%"_s, style(7, true, Align::Right));
        // The field name is captured by value, since these functions run at print time, long after
        // the loop variable is gone.
        d.field(u"fld"_s + field, {x, 0.5, amountWidth, 4}, [field](const Row& r) { return r.money(field).format(kMask); }, right);
        // The share is taken of the row's own Total, not of the columns shown, so with kinds
        // hidden the percentages need not add up to 100. They get no figure in the summary band.
        d.field(u"fldPerc"_s + field, {x + amountWidth, 0.5, shareWidth, 4},
                [field](const Row& r) { return Share(r.money(field), r.money(u"Total"_s)).format(kMask); }, right);
        l.summary.aggregate(u"sum"_s + field, {x, 1.5, amountWidth, 4}, report::Aggregate::Sum, [field](const Row& r) { return r.money(field); },
                            kMask, boldRight);
        x += amountWidth + shareWidth;
    }
    h.label({}, {x, 16.5, amountWidth + 4, 4}, u"TOTAL"_s, style(7, true, Align::Right));
    // Read from the result's Total field rather than added up from the columns, so hiding a kind
    // does not change it.
    d.field(u"fldTotal"_s, {x, 0.5, amountWidth + 4, 4}, [](const Row& r) { return r.money(u"Total"_s).format(kMask); }, right);
    l.summary.aggregate(u"sumTotal"_s, {x, 1.5, amountWidth + 4, 4}, report::Aggregate::Sum, [](const Row& r) { return r.money(u"Total"_s); },
                        kMask, boldRight);
    return l;
}

// ---------------------------------------------------------------- year

YearSummary::YearSummary(TNucleo& nucleo) : m_nucleo(nucleo), m_data(std::make_unique<rolldocs::RowSetData>(m_rows)) {}
YearSummary::~YearSummary() = default;

const QStringList& YearSummary::Months()
{
    static const QStringList m{u"Jan"_s, u"Fev"_s, u"Mar"_s, u"Abr"_s, u"Mai"_s, u"Jun"_s,
                               u"Jul"_s, u"Ago"_s, u"Set"_s, u"Out"_s, u"Nov"_s, u"Dez"_s};
    return m;
}

// The trimmed store and the year are kept for the page heading, and the trimming lets a store of
// blanks count as no store.
int YearSummary::Open(const QString& store, int year)
{
    m_store = store.trimmed();
    m_year = year;
    TdmDataAccess& a = dataAccess();
    {
        prompts::WaitNotice wait(u"Aguarde..."_s);
        // the store's own company only ("01" is not the "0010" of store 10)
        a.OpenYearlyCashSummary(m_store.isEmpty() ? QString() : db::likeLiteral(u"00"_s + m_store), year);
    }
    m_rows = a.qryResumoCaixaAnual();
    m_rows.first();
    return m_rows.count();
}

// Pads the store to the four-digit company code. For two-digit stores this is the same code Open
// queries: "10" is "0010" in both. With a store set, the name is looked up through the data
// module, which must exist by then.
QString YearSummary::CompanyText() const
{
    if (m_store.isEmpty())
        return u"TODAS AS EMPRESAS"_s;
    const QString company = m_store.rightJustified(4, u'0');
    return company + u" - "_s + dataAccess().GetCompanyName(1, company);
}

report::Layout YearSummary::Layout() const
{
    using report::Align;
    using report::Row;
    using finance::printout::style;
    constexpr double L = 8;
    report::Layout l(u"TfrmRelResumoCaixaAnual"_s, QSizeF(297, 210), false);
    l.documentTitle = u"RESUMO DE MOVIMENTAÇÃO ANUAL DE CAIXA"_s;
    l.topMargin = 10;
    l.bottomMargin = 10;
    l.data = m_data.get();
    report::Band& h = l.pageHeader;
    h = report::Band(u"pageHeader"_s, 26);
    h.label(u"lblTitulo"_s, {L, 0, 281, 6}, u"RESUMO DE MOVIMENTAÇÃO ANUAL DE CAIXA"_s, style(11, true, Align::Center));
    h.label(u"lblPeriodo"_s, {L, 7, 281, 4}, u"Ano: "_s + QString::number(m_year), style(8, false, Align::Center));
    h.label(u"lblEmpresa"_s, {L, 12, 200, 4}, CompanyText(), style(8, true));
    h.label(u"lblPagina"_s, {L + 211, 12, 70, 4}, u"Página {PAGE}"_s, style(7, false, Align::Right));
    h.label({}, {L, 20.5, 45, 4}, u"DESCRIÇÃO"_s, style(7, true));
    h.rule({L, 25, 281, 0});
    report::Band& d = l.detail;
    d = report::Band(u"detail"_s, 5);
    // white and silver rows in turn
    d.frame(u"shRow"_s, {L, 0, 281, 5}, true, 0);
    // Row indexes 1, 3, 5 show the frame and even ones hide it. The name must match the frame
    // added above, because the result of find is dereferenced directly.
    d.beforePrint = [](report::Band& b, const Row& r) { b.find(u"shRow"_s)->visible = r.index() % 2 == 1; };
    d.field(u"fldDescri"_s, {L, 0.5, 45, 4}, finance::printout::text(u"Descri"_s), style(6));
    l.summary = report::Band(u"summary"_s, 7);
    l.summary.rule({L, 0.5, 281, 0}, 0.3);
    const report::TextStyle right = style(6, false, Align::Right), boldRight = style(6, true, Align::Right);
    // Field names and captions are two lists walked by one index, so an added column needs an
    // entry in both: "Jan" pairs with "Jan.", "Tot" with "Total".
    QStringList columns = Months();
    columns << u"Tot"_s << u"Med"_s;
    QStringList captions;
    for (const QString& m : Months())
        captions << m + u"."_s;
    captions << u"Total"_s << u"Med"_s;
    double x = L + 45;
    // Fourteen columns of 16.6 take 232.4 and, starting at 53, end at 285.4, just inside the
    // rule's end at 289. A width above about 16.85 would run past it.
    constexpr double w = 16.6;
    for (int i = 0; i < columns.size(); ++i) {
        const QString field = columns.at(i);
        h.label({}, {x, 20.5, w, 4}, captions.at(i), style(7, true, Align::Right));
        d.field(u"fld"_s + field, {x, 0.5, w, 4}, [field](const Row& r) { return r.money(field).format(kMask); }, right);
        // the sums of the months and of the total; no average
        if (field != u"Med"_s)
            l.summary.aggregate(u"sum"_s + field, {x, 1.5, w, 4}, report::Aggregate::Sum, [field](const Row& r) { return r.money(field); }, kMask,
                                boldRight);
        x += w;
    }
    return l;
}

} // namespace cashsummary
