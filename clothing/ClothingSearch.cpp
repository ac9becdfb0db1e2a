/*
 * Builds one parameterised SELECT over lines, models and products from the typed filter, then runs
 * it on the caller's connection. The builder needs only the dialect, which the runner takes from
 * that same connection. Conditions and bound values grow side by side, and because the
 * placeholders are positional, both must be added in the same order.
 */
#include "clothing/ClothingSearch.h"

#include "core/Db.h"
#include "core/Dialect.h"

using namespace Qt::StringLiterals;

namespace clothing {

namespace {
// the product searches keep a typed "%" or "_" as a wildcard
QString anywhere(const QString& text)
{
    return u"%"_s + db::likeTyped(text.trimmed()) + u"%"_s;
}
} // namespace

SearchStatement ProductSearchStatement(const db::Dialect& d, const SearchFilter& f)
{
    SearchStatement st;
    // COALESCE keeps a line or model whose text is NULL: the empty string passes the '*' test,
    // whereas a bare NULL comparison would drop the row.
    QString where = u"p.Codprd IS NOT NULL AND substr(COALESCE(l.Nomlin, ''), 1, 1) <> '*' "
                    "AND substr(COALESCE(m.Reffab, ''), 1, 1) <> '*'"_s;
    // the product conditions leave models without products out, as the
    // search always did
    auto like = [&](const QString& expr, const QString& pattern) {
        where += u" AND "_s + d.ciLike(u"COALESCE("_s + expr + u", '')"_s, u"?"_s);
        st.params << pattern;
    };
    like(u"p.Codprd"_s, db::likeTyped(f.barcode.trimmed()) + u"%"_s);
    // A blank description takes the plain "%" pattern and skips the text condition. Either branch
    // must stay between the bar code and the reference.
    if (f.description.trimmed().isEmpty()) {
        like(u"l.Nomlin"_s, u"%"_s);
    } else {
        where += u" AND "_s + d.textLike(u"Linhas"_s, u"l"_s, u"Nomlin"_s, anywhere(f.description), st.params);
    }
    like(u"m.Reffab"_s, anywhere(f.reference));
    like(u"m.Descor"_s, anywhere(f.colour));
    like(u"p.Codtam"_s, anywhere(f.size));
    // DISTINCT goes with a sort on selected columns only, which many databases require.
    st.sql = u"SELECT DISTINCT l.Codlin, p.Codprd, l.Nomlin, m.CodMod AS Codmod, m.Reffab, m.Descor, m.DesMaterial AS Desmaterial, "
             "p.Codtam FROM Linhas l LEFT JOIN Modelo m ON m.Codlin = l.Codlin "
             "LEFT JOIN Prodto p ON p.Codlin = m.Codlin AND p.CodMod = m.CodMod WHERE "_s
             + where + u" ORDER BY l.Nomlin, m.Reffab, m.Descor, p.Codtam, p.Codprd"_s;
    return st;
}

QList<QSqlRecord> SearchProducts(QSqlDatabase c, const SearchFilter& f)
{
    const SearchStatement st = ProductSearchStatement(db::Dialect::of(c), f);
    return db::fetchAll(c, st.sql, st.params);
}

} // namespace clothing
