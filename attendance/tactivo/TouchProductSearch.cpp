/*
 * Turns one typed text and one chosen field into the parameter set of the product module's search,
 * runs it, and reads codes from the resulting rows. Search passes through Parameters first, so a
 * refused price ends before any query is opened. The rows are not kept here: they stay in the
 * shared TdtmProduto, and rows() reads them from there.
 */
#include "attendance/tactivo/TouchProductSearch.h"

#include "attendance/AttendanceSettings.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"

using namespace Qt::Literals::StringLiterals;

namespace tactivo {

TouchProductSearch::TouchProductSearch(TNucleo& nucleo, TdtmProduto& produto) : m_nucleo(nucleo), m_produto(produto) {}

QStringList TouchProductSearch::SearchFields()
{
    // The order is a contract with Parameters, which tests these positions by number: 0 is the
    // code, 1 to 7 the patterns and 8 the price.
    return {u"Code"_s, u"Product"_s, u"Reference"_s, u"Color"_s, u"Size"_s, u"Brand"_s, u"Departament"_s, u"Sector"_s, u"Price"_s};
}

int TouchProductSearch::DefaultField() { return m_nucleo.parametro().GetCampoPesquisaProduto(); }

QString TouchProductSearch::InvalidNumberText() { return u"INVALID NUMERICAL VALUE"_s; }

std::optional<TdtmProduto::ProductSearch> TouchProductSearch::Parameters(const TouchSearchRequest& r)
{
    Tparametro& par = m_nucleo.parametro();
    const attendance::AttendanceSettings& s = attendance::AttendanceSettings::instance();
    const QString prefix = par.GetGeralPesquisarProdutoDescricaoInicial() ? QString() : u"%"_s;
    // With field 3 and the text "AZ", Cor becomes "%AZ%" and the other patterns "%%", which match
    // any text; without the leading prefix they are "AZ%" and "%".
    auto pattern = [&](int field) { return prefix + (r.field == field ? r.text : QString()) + u"%"_s; };
    TdtmProduto::ProductSearch p;
    p.Pv = r.field == 0 ? r.text : QString();
    p.L = pattern(1);
    p.C = pattern(2);
    p.Cor = pattern(3);
    p.Tam = pattern(4);
    p.M = pattern(5);
    p.CP = pattern(6);
    p.T = pattern(7);
    if (r.field == 8) {
        const std::optional<Money> price = Money::parse(r.text.trimmed());
        if (!price) {
            prompts::cancelBox(Prompt::Icon::Warning, InvalidNumberText(), Tmsn::defaultCaption());
            return std::nullopt;
        }
        p.PrecoVenda = *price;
    }
    // At most one of the three flags is 1; StockFilter::None leaves them all at 0.
    p.Negativos = r.stock == StockFilter::Negatives ? 1 : 0;
    p.Zerados = r.stock == StockFilter::Zeroed ? 1 : 0;
    p.Positivos = r.stock == StockFilter::Positives ? 1 : 0;
    p.Tipo = s.productCodeKind;
    p.Loja = par.GetIdEstoqueAcabado();
    p.Segmento = s.segment;
    return p;
}

int TouchProductSearch::Search(const TouchSearchRequest& request)
{
    const auto p = Parameters(request);
    // A refused price opens no search, so this 0 says nothing about what rows() still holds from
    // an earlier one.
    if (!p)
        return 0;
    prompts::WaitNotice wait(u"Aguarde..."_s);
    return m_produto.OpenProductSearch(*p);
}

QString TouchProductSearch::CodeOf(const QSqlRecord& row) { return row.value(u"Codprd"_s).toString(); }

QString TouchProductSearch::ShownCodeOf(const QSqlRecord& row) const
{
    // QSqlRecord finds field names without regard to case, so CodPrd here is the column CodeOf
    // reads as Codprd.
    return attendance::AttendanceSettings::instance().codeInReports != 0 ? row.value(u"CodPrd"_s).toString()
                                                                         : row.value(u"Cod_Produto"_s).toString();
}

} // namespace tactivo
