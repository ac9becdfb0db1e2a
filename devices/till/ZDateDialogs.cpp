/*
 * Collects the bounds of a fiscal-memory reading and the date before a Z, from the installed
 * window functions where there are any and otherwise from numbered or free-text prompts. The
 * installed windows and the Z reference date live in function-local statics, so they last as long
 * as the program and are shared by its callers. zReferenceDate gives a null date until askZDate
 * has run once.
 */
#include "devices/till/ZDateDialogs.h"

#include "core/Prompt.h"
#include "devices/till/TillClock.h"

namespace {

const QString Caption = QStringLiteral("WJX Quorvel");

QDate& referenceDate()
{
    static QDate d;
    return d;
}

zdialogs::Windows& windows()
{
    static zdialogs::Windows w;
    return w;
}

// A choice among numbered options; -1 when cancelled.
int choose(const QString& title, const QStringList& options)
{
    QString text = title;
    for (qsizetype i = 0; i < options.size(); ++i)
        text += QStringLiteral("\r\n%1 - %2").arg(i).arg(options[i]);
    // Text that is no number, or a number outside the list, asks again with 0 offered; cancelling
    // is the way out without a choice.
    for (;;) {
        QString value = QStringLiteral("0");
        if (!prompts::input(Caption, text, value))
            return -1;
        bool ok = false;
        const int n = value.trimmed().toInt(&ok);
        if (ok && n >= 0 && n < options.size())
            return n;
    }
}

bool blankDate(const QString& box)
{
    // Strips the mask, so "__/__/____" ends up empty, while "__/01/____" keeps "01" and counts as
    // entered.
    QString t = box;
    t.remove(u'/').remove(u'_');
    return t.trimmed().isEmpty();
}

} // namespace

namespace zdialogs {

QString dateBoxToDdmmyyyy(const QString& box)
{
    if (blankDate(box))
        return QString(8, u' ');
    return box.mid(0, 2) + box.mid(3, 2) + box.mid(6, 4);
}

Windows install(Windows w)
{
    Windows previous = windows();
    windows() = std::move(w);
    return previous;
}

FiscalMemoryRequest askFiscalMemoryReading()
{
    if (windows().reading)
        return windows().reading();
    FiscalMemoryRequest r;
    const int kind = choose(QStringLiteral("MEMÓRIA FISCAL\r\nTipo da Leitura"),
                            {QStringLiteral("DATA"), QStringLiteral("REDUÇÃO")});
    if (kind < 0)
        return r;
    const int medium = choose(QStringLiteral("MEMÓRIA FISCAL\r\nMeio para Saída"),
                              {QStringLiteral("FITA"), QStringLiteral("MAGNÉTICO")});
    if (medium < 0)
        return r;
    QString bounds[2];
    const QString labels[2] = {QStringLiteral("INICIAL"), QStringLiteral("FINAL")};
    for (int i = 0; i < 2; ++i) {
        for (;;) {
            QString value;
            if (!prompts::input(Caption, labels[i], value))
                return r;
            if (kind == 0 && !blankDate(value)
                && !QDate::fromString(value.trimmed(), QStringLiteral("dd/MM/yyyy")).isValid()) {
                prompts::info(QStringLiteral("Data Inválida"));
                continue;
            }
            bounds[i] = value.trimmed();
            break;
        }
    }
    // Filled only after the last answer, so a cancel at an earlier question returns the defaults
    // with confirmed still false.
    r.rangeKind = kind;
    r.readingKind = medium;
    if (kind == 1) {
        r.firstReduction = bounds[0];
        r.lastReduction = bounds[1];
    } else {
        r.firstDate = dateBoxToDdmmyyyy(bounds[0]);
        r.lastDate = dateBoxToDdmmyyyy(bounds[1]);
    }
    r.confirmed = true;
    return r;
}

void askZDate()
{
    const QDate today = TillClock::now().date();
    if (windows().zDate) {
        const QDate d = windows().zDate(today);
        // An invalid date from the window counts as today: on 1 February the reference becomes 2
        // February.
        referenceDate() = (d.isValid() ? d : today).addDays(1);
        return;
    }
    QDate chosen = today;
    QString value = today.toString(QStringLiteral("dd/MM/yyyy"));
    if (prompts::input(Caption, QStringLiteral("Informe a data "), value)) {
        const QDate d = QDate::fromString(value.trimmed(), QStringLiteral("dd/MM/yyyy"));
        // Unlike the reading's bounds, a date that does not convert is not asked again; it falls
        // back to today, as a cancel does.
        if (d.isValid())
            chosen = d;
    }
    referenceDate() = chosen.addDays(1);
}

QDate zReferenceDate() { return referenceDate(); }

} // namespace zdialogs
