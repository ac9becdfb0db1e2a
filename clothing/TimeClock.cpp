/*
 * Turns one employee's punches into a printable time sheet. BuildTimeClockSheet first lays out a
 * row for each day of the period, then reads the punches, has ParsePunch split each text, and puts
 * the time in the row's entry or exit according to the scheduled entry hour. TimeClockDocument
 * draws the finished sheet without touching the database: a table of days, then the declaration
 * and the signature lines.
 */
#include "clothing/TimeClock.h"

#include "core/Db.h"
#include "clothing/Numbers.h"

#include <QMap>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace vestrane {

namespace {
// The month's name as the edition writes it ("JANEIRO").
QString monthName(int month)
{
    // Stays empty for a month out of range, as an invalid date gives, because MonthName then
    // leaves the text alone.
    QString name;
    clothing::MonthName(month, name);
    return name;
}
} // namespace

Punch ParsePunch(const QString& data)
{
    Punch p;
    const QString t = data.trimmed();
    // Parts are cut by position, as in "05/03/24 08:15": day at 0, month at 3, year at 6, hour at
    // 9; the separators are not checked. A shorter text, or a part that is not a number, returns
    // the Punch with its day unset, which the caller skips.
    if (t.size() < 14)
        return p;
    bool okDay = false, okMonth = false, okYear = false, okHour = false;
    const int day = t.mid(0, 2).toInt(&okDay);
    const int month = t.mid(3, 2).toInt(&okMonth);
    const int year = t.mid(6, 2).toInt(&okYear);
    const int hour = t.mid(9, 2).toInt(&okHour);
    if (!okDay || !okMonth || !okYear || !okHour)
        return p;
    // two-digit years as the time clock writes them: 2000 onwards
    p.day = QDate(2000 + year, month, day);
    p.hour = hour;
    p.time = t.mid(9, 5);
    return p;
}

TimeClockSheet BuildTimeClockSheet(QSqlDatabase db, const QString& employee, const QDate& first, const QDate& last)
{
    TimeClockSheet s;
    s.employeeCode = employee;
    s.first = first;
    s.last = last;
    const auto who = db::fetchOne(db,
                                  u"SELECT f.Nomfun, f.Horent, f.Horint, e.Razsoc FROM tbFuncionarios f "
                                  "LEFT JOIN Empresas e ON (e.Codemp = f.Codemp) WHERE f.Codfun = ?"_s,
                                  {employee});
    QString scheduledEntry, scheduledBreak;
    if (who) {
        s.employeeName = who->value(0).toString().trimmed();
        scheduledEntry = who->value(1).toString().trimmed();
        scheduledBreak = who->value(2).toString().trimmed();
        s.companyName = who->value(3).toString().trimmed();
    }
    // Row index by day: an index stays good while the list grows, where a reference could be left
    // dangling.
    QMap<QDate, int> at;
    for (QDate d = first; d.isValid() && d <= last; d = d.addDays(1)) {
        TimeClockRow r;
        r.day = d;
        if (d.dayOfWeek() == Qt::Sunday) {
            r.signature1 = r.signature2 = u"DOMINGO"_s;
            r.breakText = QString(20, u'#');
        }
        at.insert(d, int(s.rows.size()));
        s.rows << r;
    }
    // An unknown employee still gets the day rows, without a name or punches.
    if (s.rows.isEmpty() || !who)
        return s;
    bool entryKnown = false;
    const int entryHour = scheduledEntry.left(2).toInt(&entryKnown);
    const QList<QSqlRecord> punches =
        db::fetchAll(db, u"SELECT Data FROM TBMARCACAOPONTO WHERE Codfun = ? ORDER BY Data"_s, {employee});
    for (const QSqlRecord& rec : punches) {
        const Punch p = ParsePunch(rec.value(0).toString());
        const auto it = at.constFind(p.day);
        // Drops unreadable punches, impossible dates such as 31/02 and days outside the period;
        // the query itself has no date limit.
        if (!p.day.isValid() || it == at.constEnd())
            continue;
        TimeClockRow& r = s.rows[*it];
        // With entry at 8, a punch at 07:55 gives -1 and one at 11:50 gives 3, both entries; 12:05
        // gives 4, an exit. Minutes play no part. A later punch on the same side replaces the
        // earlier one, so an exit of 12:05 gives way to 18:00. An unreadable scheduled hour counts
        // as 0.
        const int elapsed = p.hour - (entryKnown ? entryHour : 0);
        if (elapsed < 4)
            r.entry = p.time;
        else
            r.exit = p.time;
        // Only days with a punch show the scheduled break; on a Sunday with a punch it replaces
        // the # marks.
        r.breakText = scheduledBreak;
    }
    return s;
}

QString DeclarationLine2(const QDate& first, const QDate& last)
{
    return u"através do meu crachá no período de "_s + first.toString(u"dd"_s) + u" a "_s + last.toString(u"dd"_s)
        + u" do mês vigente, são veridicas, e para afirmar "_s + u"assino o presente relatório,"_s;
}

report::Document TimeClockDocument(const TimeClockSheet& s)
{
    using report::Align;
    report::Document doc = report::Document::a4Portrait();
    doc.title = u"FOLHA DE REGISTRO DE PONTO"_s;
    const double left = 10, width = 190;
    // columns: day, entry, break, exit, signature
    const double xs[] = {left, left + 15, left + 40, left + 90, left + 115, left + width};
    const QString year = s.rows.isEmpty() ? QString() : QString::number(s.rows.first().day.year());
    auto header = [&](report::Page& page, double top) {
        page.text({left, top, width, 7}, u"FOLHA DE REGISTRO DE PONTO - "_s + year, report::textStyle(12, true, Align::Center));
        page.text({left, top + 9, width, 5}, s.companyName, report::textStyle(9, true));
        page.text({left, top + 15, 120, 5}, u"COLABORADOR(A): "_s + s.employeeName, report::textStyle(9));
        page.text({left + 120, top + 15, 70, 5},
                  u"DO MÊS: "_s + monthName(s.first.month()) + u" / "_s + monthName(s.last.month()),
                  report::textStyle(9, false, Align::Right));
        const double y = top + 22;
        page.frame({left, y, width, 6});
        const QString titles[] = {u"DIA"_s, u"ENT."_s, u"INTERVALO"_s, u"SAÍDA"_s, u"ASSINATURA"_s};
        // Six edges bound five columns: column i runs from xs[i] to xs[i + 1], with the text 1
        // inside each edge, so the day column of 10 to 25 has its text from 11 to 24.
        for (int i = 0; i < 5; ++i)
            page.text({xs[i] + 1, y + 0.8, xs[i + 1] - xs[i] - 2, 4.5}, titles[i], report::textStyle(8, true, Align::Center));
        // The height the header takes: 22 down to the column titles plus their 6. It has to change
        // with the offsets above.
        return 28.0;
    };
    report::BandFlow flow(doc, 10, 10, header);
    for (const TimeClockRow& r : s.rows) {
        double y = 0;
        report::Page& page = flow.place(6, y);
        page.frame({left, y, width, 6});
        for (int i = 1; i < 5; ++i)
            page.line({xs[i], y}, {xs[i], y + 6});
        const QString cells[] = {r.day.toString(u"dd"_s), r.entry, r.breakText, r.exit, r.signature2};
        for (int i = 0; i < 5; ++i)
            page.text({xs[i] + 1, y + 0.8, xs[i + 1] - xs[i] - 2, 4.5}, cells[i], report::textStyle(8, false, Align::Center));
    }
    double y = 0;
    // Placed as a single band, so that the declaration and both signature lines share one page;
    // the lowest text ends at y + 45.5, within the 52.
    report::Page& page = flow.place(52, y);
    const report::TextStyle small = report::textStyle(8);
    page.text({left, y + 4, width, 4.5},
              u"Declaro sob as penas da Lei e Junto a DRT que as horas constantes nesse relatório,marcadas e batidas pela minha pessoa,"_s,
              small);
    page.text({left, y + 9, width, 4.5}, DeclarationLine2(s.first, s.last), small);
    page.text({left, y + 14, width, 4.5},
              u"verificado e lido pela minha pessoa, não tendo nada a reclamar com relação as horas constantes no mesmo."_s, small);
    page.text({left, y + 24, width, 4.5}, u"Vuvuza-DU, _______ de _____________________ de _____________."_s, small);
    page.line({left + 10, y + 40}, {left + 85, y + 40});
    page.text({left + 10, y + 41, 75, 4.5}, u"Assinatura Empregado(a)"_s, report::textStyle(8, false, Align::Center));
    page.line({left + 105, y + 40}, {left + 180, y + 40});
    page.text({left + 105, y + 41, 75, 4.5}, u"Testemunha"_s, report::textStyle(8, false, Align::Center));
    return doc;
}

} // namespace vestrane
