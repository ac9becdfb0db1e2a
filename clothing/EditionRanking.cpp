/*
 * Ranks the coupon sales of one till. The kinds share one filter over the documents and differ in
 * joins and grouping, and each query returns a name, a count and a sum in that order. The rows are
 * read in full first to add up the total, then sorted, and after that turned into result rows with
 * mean and share, because a share needs the finished total.
 */
#include "clothing/EditionRanking.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Money.h"

#include <QSqlRecord>
#include <QTime>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vestrane {

RowSet EditionRanking(QSqlDatabase db, const EditionRankingFilter& f, int kind)
{
    const db::Dialect d = db::Dialect::of(db);
    // the sale hours compare as the texts they are: the last hour takes its
    // whole minute ("23:59" keeps a sale at 23:59:30)
    QString where = u"N.CodCaixa = ? AND N.Dtanfi >= ? AND N.Dtanfi < ? AND COALESCE(N.Cancelado, 0) = 0 AND N.Vlrnfi > 0 "
                    "AND N.Status = 1 AND COALESCE(N.Transferencia, 0) = 0 AND N.Horven >= ? AND N.Horven <= ? AND N.Cupom = 1 AND "_s
        + d.like(u"N.Codven"_s, u"?"_s);
    // These values bind by position and must follow the order of the question marks above. The end
    // date is exclusive: a period up to 10 March asks for documents before 11 March 00:00, which
    // takes in the whole last day.
    QVariantList p{f.till, QDateTime(f.from, QTime(0, 0)), QDateTime(f.to.addDays(1), QTime(0, 0)), f.firstHour.trimmed(),
                   f.lastHour.trimmed() + u":59"_s, db::likeContains(f.seller)};
    const QString items = u"FROM Notven N JOIN Iteven I ON (I.Numnfi = N.Numnfi AND I.Codloj = N.Codloj AND I.Dtasai = N.Dtanfi) "
                          "JOIN Prodto P ON (P.Codprd = I.Codprd) "_s;
    QString sql;
    switch (kind) {
    case 2:
        sql = u"SELECT S.Nomseg AS nome, COUNT(*) AS notas, SUM(I.Precototal) AS soma "_s + items
            + u"JOIN Linhas L ON (L.Codlin = P.Codlin) LEFT JOIN Segmento S ON (S.Codseg = L.Codseg) WHERE "_s + where + u" GROUP BY S.Nomseg"_s;
        break;
    case 3:
        sql = u"SELECT M.Descri AS nome, COUNT(*) AS notas, SUM(I.Precototal) AS soma "_s + items
            + u"JOIN Linhas L ON (L.Codlin = P.Codlin) LEFT JOIN Marcas M ON (M.Codmar = L.Codmar) WHERE "_s + where + u" GROUP BY M.Descri"_s;
        break;
    case 4:
        sql = u"SELECT F.Razsoc AS nome, COUNT(*) AS notas, SUM(I.Precototal) AS soma "_s + items
            + u"JOIN Linhas L ON (L.Codlin = P.Codlin) LEFT JOIN Marcas M ON (M.Codmar = L.Codmar) "
              "LEFT JOIN Fornecedor F ON (F.Codforn = M.Codforn) WHERE "_s
            + where + u" GROUP BY F.Razsoc"_s;
        break;
    // Reads the documents without joining their items, so a coupon with four items counts once and
    // its value is summed once.
    case 5:
        sql = u"SELECT F.Razsoc AS nome, COUNT(*) AS notas, SUM(N.Vlrnfi) AS soma FROM Notven N "
              "LEFT JOIN Empresas F ON (F.Codemp = '00' || N.Codloj) WHERE "_s
            + where + u" GROUP BY F.Razsoc"_s;
        break;
    default:
        sql = u"SELECT I.Desprd AS nome, COUNT(*) AS notas, SUM(I.Precototal) AS soma "_s + items
            + u"JOIN Linhas L ON (L.Codlin = I.Codlin) LEFT JOIN Grupos G ON (G.Codgrp = L.Codgrp) WHERE "_s + where + u" AND "_s
            + d.like(u"G.Desgrp"_s, u"?"_s) + u" GROUP BY I.Desprd"_s;
        // The sector's question mark stands last in the text, so its value is appended after the
        // shared ones.
        p << db::likeContains(f.sector);
        break;
    }
    struct Line {
        QString name;
        qint64 count = 0;
        Money sum;
    };
    QList<Line> lines;
    Money total;
    for (const QSqlRecord& r : db::fetchAll(db, sql, p)) {
        Line l{r.value(0).toString().trimmed(), r.value(1).toLongLong(), Money::fromDb(r.value(2))};
        total += l.sum;
        lines << l;
    }
    if (kind == 6)
        std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
            return a.name != b.name ? a.name < b.name : a.count > b.count;
        });
    else
        std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.sum > b.sum; });
    RowSet out;
    for (const Line& l : lines) {
        const Money mean = l.count > 0 ? l.sum.divInt(l.count, Money::Rounding::HalfAwayFromZero) : Money();
        // Multiplied before dividing to keep the precision: 50.00 out of 200.00 gives 5000 / 200 =
        // 25. A zero total gives 0 instead of a division by zero.
        const Money part = total.isZero() ? Money() : l.sum.mul(Money::fromUnits(100)).div(total, Money::Rounding::HalfAwayFromZero);
        out.rows << recordOf({u"Nomcli"_s, u"NOTAS"_s, u"ATUAL"_s, u"SOMA_NOTAS"_s, u"MEDIA_NOTAS"_s, u"PART"_s},
                             {l.name, l.count, Money().toDb(), l.sum.toDb(), mean.toDb(), part.toDb()});
    }
    out.first();
    return out;
}

// Pads with zeros on the left: "42" becomes "00042", while a number longer than five digits keeps
// its length. The code is rewritten in place on success; a blank or refused text is left as typed,
// and negative numbers are refused.
bool NormaliseSellerCode(QString& code)
{
    const QString t = code.trimmed();
    if (t.isEmpty())
        return true;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok || n < 0)
        return false;
    code = QString::number(n).rightJustified(5, u'0');
    return true;
}

QString InvalidSellerText()
{
    return u"Você precisa informar um Código Válido"_s;
}

} // namespace vestrane
