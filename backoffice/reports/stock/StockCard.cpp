/*
 * Fetches the stock movements of one product through Sp_Cardex and lays them out as an A4 table.
 * The query and the layout meet only in the list of records: the layout reads its fields by name
 * and touches no database. Period, product label and print time are handed in as well, so the same
 * arguments give the same document. Quantities pass through Money on their way to the page, which
 * gives them one plain form.
 */
#include "backoffice/reports/stock/StockCard.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Money.h"
#include "schema/procedures/Procedures.h"

using namespace Qt::StringLiterals;

namespace stockreports {

QList<QSqlRecord> StockCard(QSqlDatabase db, const QString& code, const QDate& from, const QString& store, const QString& kind)
{
    // the typed texts are values of the patterns, never patterns of their own
    const QDateTime start = from.startOfDay();
    // The product code must match as typed, apart from outer blanks, while store and kind are
    // searched as contained text; an empty one therefore restricts nothing.
    return schema::procedures::Sp_Cardex(db, {{u"Codprd"_s, code.trimmed()},
                                              {u"Di"_s, start},
                                              {u"Df"_s, start},
                                              {u"Loja"_s, db::likeContains(store.trimmed())},
                                              {u"Tipdoc"_s, db::likeContains(kind.trimmed())}});
}

QString StockCardPeriod(const QDate& from, const QDate& today)
{
    return u"PERÍODO: "_s + from.toString(u"dd/MM/yyyy"_s) + u" à "_s + today.toString(u"dd/MM/yyyy"_s);
}

namespace {

// A quantity as the log keeps it, without a mask ("10", "2,5").
QString plainQuantity(const QVariant& v) { return Money::fromDb(v).toPlainText(); }

} // namespace

report::Document StockCardLayout(const QList<QSqlRecord>& rows, const QString& period, const QString& product, const QDateTime& printed)
{
    report::Document doc = report::Document::a4Portrait();
    doc.title = u"RELATÓRIO DE MOVIMENTAÇÃO DE PRODUTOS"_s;
    const report::TextStyle plain = report::textStyle(7);
    const report::TextStyle bold = report::textStyle(7, true);
    const report::TextStyle right = report::textStyle(7, false, report::Align::Right);
    const report::TextStyle boldRight = report::textStyle(7, true, report::Align::Right);
    // columns: responsible, date, document, kind, quantity, before, after, store, origin, destination
    struct Col {
        double x, w;
        bool number;
    };
    // Columns, headings and cells share one index, so a new column needs an entry at the same
    // place in all three. The last column ends at 189 + 11 = 200, where the ruled lines end too.
    const Col cols[] = {{10, 32, false},  {42, 28, false},  {70, 26, false},  {96, 24, false},  {120, 15, true},
                        {135, 15, true},  {150, 15, true},  {166, 12, false}, {178, 11, false}, {189, 11, false}};
    const QStringList heads{u"Responsavel"_s, u"Data"_s, u"Documento"_s, u"Tipo MOV."_s, u"QTD."_s,
                            u"ANT."_s,        u"ATUAL"_s, u"Local"_s,    u"ORIGEM"_s,    u"DEST."_s};
    // Draws the heading and foot of a page and returns the height the heading takes: (top + 19) +
    // 6 - top = 25, wherever top lies.
    report::BandFlow flow(doc, 10, 16, [&](report::Page& p, double top) {
        p.text({10, top, 190, 6}, doc.title, report::textStyle(11, true, report::Align::Center));
        p.text({10, top + 7, 190, 5}, period, bold);
        p.text({10, top + 12, 190, 5}, product, bold);
        const double h = top + 19;
        for (int i = 0; i < heads.size(); ++i)
            p.text({cols[i].x, h, cols[i].w - 1, 4}, heads[i], cols[i].number ? boldRight : bold);
        p.line({10, h + 4.5}, {200, h + 4.5});
        // the foot of the page
        p.line({10, 282}, {200, 282});
        p.text({10, 283, 100, 4}, printed.toString(u"dd/MM/yyyy HH:mm:ss"_s), plain);
        p.text({150, 283, 50, 4}, u"Página {PAGE}"_s, right);
        return h + 6 - top;
    });
    double y = 0;
    for (const QSqlRecord& r : rows) {
        // place reserves a height of 4 and sets y. The page is fetched anew for every row because
        // a full one makes the flow go on to the next.
        report::Page& p = flow.place(4, y);
        // A field missing from the record gives an empty text here, not an error, so a misspelt
        // name shows only as a blank column.
        const QStringList cells{r.value(u"Nomfun"_s).toString(),
                                db::toDateTime(r.value(u"Dtasai"_s)).toString(u"dd/MM/yyyy HH:mm:ss"_s),
                                r.value(u"Documento"_s).toString(),
                                r.value(u"Status"_s).toString(),
                                plainQuantity(r.value(u"Quanti"_s)),
                                plainQuantity(r.value(u"SaldoAnterior"_s)),
                                plainQuantity(r.value(u"SaldoAtual"_s)),
                                r.value(u"Codemp"_s).toString(),
                                r.value(u"idOrigem"_s).toString(),
                                r.value(u"idDestino"_s).toString()};
        for (int i = 0; i < cells.size(); ++i)
            p.text({cols[i].x, y, cols[i].w - 1, 4}, cells[i], cols[i].number ? right : plain);
    }
    return doc;
}

} // namespace stockreports
