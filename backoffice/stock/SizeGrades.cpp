/*
 * Reads and saves size grades in tbGrades, one row per grade with kGradeSizes numbered size
 * columns, and looks up line captions, models and bar codes. Reading and saving both build their
 * column list from sizeColumn, so a size's position in the grade's list is what ties it to its
 * column. The lookups can be chained: the model code found from line, reference and colour is what
 * the bar code search takes together with a size.
 */
#include "backoffice/stock/SizeGrades.h"

#include "core/Db.h"

#include <QSqlRecord>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace clothing {

namespace {
// Turns a zero-based index into the one-based, two-digit column name: 0 gives "Tam01" and 9 gives
// "Tam10".
QString sizeColumn(int i)
{
    return QStringLiteral("Tam%1").arg(i + 1, 2, 10, QLatin1Char('0'));
}
} // namespace

namespace {
// where is pasted straight after the table name, so it must be empty or begin with a blank. The
// code is column 0, which puts size i at column i + 1.
QList<SizeGrade> readGrades(QSqlDatabase db, const QString& where, const QVariantList& values)
{
    QStringList cols{u"Codgrad"_s};
    for (int i = 0; i < kGradeSizes; ++i)
        cols << sizeColumn(i);
    QList<SizeGrade> grades;
    for (const QSqlRecord& r : db::fetchAll(db, u"SELECT "_s + cols.join(u", "_s) + u" FROM tbGrades"_s + where + u" ORDER BY Codgrad"_s,
                                            values)) {
        SizeGrade g;
        g.code = r.value(0).toString();
        for (int i = 0; i < kGradeSizes; ++i)
            g.sizes << r.value(i + 1).toString();
        grades << g;
    }
    return grades;
}
} // namespace

QList<SizeGrade> ReadSizeGrades(QSqlDatabase db) { return readGrades(db, QString(), {}); }

std::optional<SizeGrade> ReadSizeGrade(QSqlDatabase db, const QString& code)
{
    const QList<SizeGrade> g = readGrades(db, u" WHERE Codgrad = ?"_s, {code});
    return g.isEmpty() ? std::nullopt : std::optional<SizeGrade>(g.first());
}

// An empty originalCode inserts a new grade; otherwise the row with that code is updated, and a
// different grade.code renames it.
void SaveSizeGrade(QSqlDatabase db, const QString& originalCode, const SizeGrade& grade)
{
    // the table has no key of its own: an empty or repeated code is refused here
    const QString code = grade.code.trimmed();
    if (code.isEmpty())
        throw std::runtime_error("Informe o código da grade.");
    if (code.size() > 3)
        throw std::runtime_error(QStringLiteral("O código da grade tem no máximo 3 caracteres: %1").arg(code).toStdString());
    // value(i) gives an empty string past the end of the list, so a short list is accepted and its
    // missing sizes are stored as null.
    for (int i = 0; i < kGradeSizes; ++i)
        if (grade.sizes.value(i).trimmed().size() > 10)
            throw std::runtime_error(QStringLiteral("O tamanho %1 tem no máximo 10 caracteres.").arg(i + 1, 2, 10, QLatin1Char('0')).toStdString());
    db::Transaction t(db);
    // The check is skipped when the code is unchanged, since the grade would otherwise collide
    // with its own row.
    if (code != originalCode
        && db::scalar(db, u"SELECT COUNT(*) FROM tbGrades WHERE Codgrad = ?"_s, {code}).toLongLong() > 0)
        throw std::runtime_error(QStringLiteral("A grade %1 já está cadastrada.").arg(code).toStdString());
    QStringList cols{u"Codgrad"_s};
    QVariantList values{code};
    for (int i = 0; i < kGradeSizes; ++i) {
        cols << sizeColumn(i);
        const QString size = grade.sizes.value(i).trimmed().toUpper();
        values << (size.isEmpty() ? QVariant() : QVariant(size));
    }
    if (originalCode.isEmpty()) {
        db::exec(db, u"INSERT INTO tbGrades ("_s + cols.join(u", "_s) + u") VALUES ("_s + QStringList(cols.size(), u"?"_s).join(u", "_s)
                         + u")"_s,
                 values);
        t.commit();
        return;
    }
    QStringList sets;
    for (const QString& c : cols)
        sets << c + u" = ?"_s;
    // The old code is bound last, after the SET values, because the row must be found by the code
    // it had before a rename.
    values << originalCode;
    db::exec(db, u"UPDATE tbGrades SET "_s + sets.join(u", "_s) + u" WHERE Codgrad = ?"_s, values);
    t.commit();
}

// The brand is a LEFT JOIN, so a line without one still gets a caption, ending in empty
// parentheses.
std::optional<QString> LineCaption(QSqlDatabase db, const QString& line)
{
    const auto r = db::fetchOne(db, u"SELECT l.Nomlin, m.Descri FROM Linhas l LEFT JOIN Marcas m ON m.Codmar = l.Codmar WHERE l.Codlin = ?"_s,
                                {line});
    if (!r)
        return std::nullopt;
    return r->value(0).toString() + u" ("_s + r->value(1).toString() + u')';
}

// Reference and colour are compared trimmed and in capitals on both sides, and a null colour in
// the table counts as empty. References starting with "*" are passed over, and the lowest Codmod
// comes first when several models match.
std::optional<QString> FindModel(QSqlDatabase db, const QString& line, const QString& reference, const QString& colour)
{
    const QVariant v = db::scalar(db,
                                  u"SELECT Codmod FROM Modelo WHERE Codlin = ? AND UPPER(TRIM(Reffab)) = ? AND UPPER(TRIM(COALESCE(Descor, ''))) = ? "
                                  "AND SUBSTR(COALESCE(Reffab, ''), 1, 1) <> '*' ORDER BY Codmod"_s,
                                  {line, reference.trimmed().toUpper(), colour.trimmed().toUpper()});
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

std::optional<QString> SizeBarcode(QSqlDatabase db, const QString& model, const QString& size)
{
    // an inactive size is marked "*" in front, so it never matches a grade's
    const QString text = size.trimmed().toUpper();
    if (text.isEmpty() || text.startsWith(u'*'))
        return std::nullopt;
    const QVariant v = db::scalar(db, u"SELECT Codprd FROM Prodto WHERE CodMod = ? AND UPPER(TRIM(Codtam)) = ? ORDER BY Codprd"_s,
                                  {model, text});
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

} // namespace clothing
