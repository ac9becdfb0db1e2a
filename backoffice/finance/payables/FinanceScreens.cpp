/*
 * Small rules behind the finance screens: refusal boxes for guarded commands, the rows a command
 * works on, and the conversion between text and dates or amounts. The date helpers take the
 * workstation's order as monthFirst, so a text written by DateText has to be read back through
 * DateOfText with the same flag. DateOfText reports a failure as an invalid date and leaves the
 * message to its caller.
 */
#include "backoffice/finance/payables/FinanceScreens.h"

#include "backoffice/catalogue/CatalogueSupport.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"

namespace finance {

QString Caption() { return QStringLiteral("WJX Quorvel"); }

bool ListFilter::monthFirst() const { return m_nucleo.parametro().GetGeralPadraoConfigWin(); }

QString ListFilter::OpenEnd() const { return monthFirst() ? QStringLiteral("12/31/2050") : QStringLiteral("31/12/2050"); }

void ShowStored(bool& box, QString& field, const QString& stored)
{
    box = !stored.isEmpty();
    field = stored;
}

QString BlockedText(const QString& label, const QString& reason)
{
    return label + QStringLiteral("\r\n\r\nOPERAÇÃO BLOQUEADA!!!\r\n") + reason;
}

void ShowBlocked(const QString& label, const QString& reason)
{
    prompts::cancelBox(Prompt::Icon::Warning, BlockedText(label, reason), Caption());
}

bool CommandAllowed(TNucleo& nucleo, const Session& s, const QString& right, const QString& label, const QString& reason)
{
    if (nucleo.conexao().CheckAccessRight(right, s.profile, true))
        return true;
    if (!label.isEmpty())
        ShowBlocked(label, reason);
    return false;
}

// Repeats and rows outside the list are dropped: {4, 1, 4, 9} on 5 rows gives {4, 1}. If nothing
// remains, the current row is used, provided it is in range.
QList<int> WorkRows(const QList<int>& selectedInOrder, int current, int rowCount)
{
    QList<int> rows;
    for (int r : selectedInOrder)
        if (r >= 0 && r < rowCount && !rows.contains(r))
            rows << r;
    if (rows.isEmpty() && current >= 0 && current < rowCount)
        rows << current;
    return rows;
}

// The text 03/04/2024 is 3 April, or 4 March with monthFirst.
QDate DateOfText(const QString& text, bool monthFirst)
{
    const QString t = text.trimmed();
    const QDate d = QDate::fromString(t, monthFirst ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("dd/MM/yyyy"));
    return d;
}

QString DateText(const QDate& date, bool monthFirst)
{
    return date.isValid() ? date.toString(monthFirst ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("dd/MM/yyyy")) : QString();
}

// Day first whatever the workstation's order, unlike DateText.
QString ShortDate(const QVariant& value)
{
    const QDate d = db::toDate(value);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

Money MoneyOf(const QSqlRecord& row, const QString& field)
{
    // A column missing from the row also gives zero, not an error.
    const int i = row.indexOf(field);
    return i < 0 ? Money() : Money::fromDb(row.value(i));
}

std::optional<Money> AmountOfText(const QString& text) { return catalogue::number(text); }

QString AmountText(Money value) { return value.format(u"0.00"); }

QChar AmountKey(QChar typed, bool monthFirst)
{
    if (typed.isDigit() || typed == u'\b' || typed == u'\r' || typed == u'\n')
        return typed;
    if (typed == u',' || typed == u'.')
        return ::decimalKey(typed, monthFirst);
    return QChar();
}

} // namespace finance
