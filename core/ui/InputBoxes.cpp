/*
 * Gives plain QLineEdit boxes a kind, kept as dynamic properties on the box itself, with no table
 * on the side. A setup call such as cpf() or amount() writes the kind along with any mask,
 * validator or handler; show(), stored() and refusal() later read it and choose the conversion.
 * Setup therefore has to come first, as an unmarked box is handled as plain text. Before a save,
 * checkBoxes() walks a window's boxes and asks refusal() about the reachable ones. moneyKey() and
 * refuseMoney() stand apart: they work on a box whatever its kind.
 */
#include "core/ui/InputBoxes.h"

#include "core/Money.h"
#include "core/Prompt.h"
#include "core/TextInput.h"
#include "core/ui/FormKeys.h"
#include "core/ui/TextBoxGuard.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVariant>

#include <algorithm>

namespace inputboxes {

namespace {

const char* const kKind = "inputboxes.kind";

const char* const kDecimals = "inputboxes.decimals";
const char* const kGroup = "inputboxes.dateGroup";

// None has to stay first, with value 0: a box without the property reads as 0 and so as None.
enum class Kind { None, Cpf, Cnpj, StateRegistration, Cep, Phone, Date, Amount, DatePart };

// The three boxes of one date.
class DateGroup : public QObject {
public:
    // The day box is the parent and frees the group; month and year only refer to it.
    DateGroup(QLineEdit* d, QLineEdit* m, QLineEdit* y, const QString& c) : QObject(d), day(d), month(m), year(y), caption(c) {}
    // Each pointer turns null when its box is deleted, so test it before reading through it.
    QPointer<QLineEdit> day, month, year;
    QString caption;
};

DateGroup* groupOf(const QLineEdit* box)
{
    // The class has no Q_OBJECT of its own, so dynamic_cast does the recognising. A box in no
    // group has no property, which gives a null pointer here.
    return box ? dynamic_cast<DateGroup*>(box->property(kGroup).value<QObject*>()) : nullptr;
}

Kind kindOf(const QLineEdit* box)
{
    return box ? Kind(box->property(kKind).toInt()) : Kind::None;
}

void mark(QLineEdit* box, Kind k)
{
    box->setProperty(kKind, int(k));
}

// Everything but digits is dropped, and with `letters` the Latin-1 letters stay, as capitals:
// "12.abc/3" gives "12ABC3", or "123" without letters.
QString keepDigits(const QString& text, bool letters)
{
    QString out;
    for (QChar c : text) {
        if (c.isDigit())
            out += c;
        else if (letters && c.isLetter() && c.toLatin1() != 0)
            out += c.toUpper();
    }
    return out;
}

void masked(QLineEdit* box, Kind k, const QString& mask)
{
    mark(box, k);
    box->setInputMask(mask);
    // the cursor goes to the first blank when the box is entered
    box->setCursorPosition(0);
}

} // namespace

void cpf(QLineEdit* box)
{
    // A 0 in the mask permits a digit without requiring one, so a half-typed number can still be
    // left in the box.
    masked(box, Kind::Cpf, QStringLiteral("000.000.000-00;_"));
}

void cnpj(QLineEdit* box)
{
    // the alphanumeric CNPJ: letters in the first twelve places, digits last
    masked(box, Kind::Cnpj, QStringLiteral(">nn.nnn.nnn/nnnn-00;_"));
}

void stateRegistration(QLineEdit* box)
{
    mark(box, Kind::StateRegistration);
    // Small letters are let through because the handler below turns them into capitals.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9EINOSTeinost]*")), box));
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
        const QString upper = t.toUpper();
        if (upper != t) {
            const int at = box->cursorPosition();
            // setText() emits textChanged but not textEdited, so the handler does not call itself.
            // It also moves the cursor to the end, hence the position saved before and restored
            // after.
            box->setText(upper);
            box->setCursorPosition(at);
        }
    });
}

void cep(QLineEdit* box)
{
    masked(box, Kind::Cep, QStringLiteral("00000-000;_"));
}

QString formatPhone(const QString& digitsIn)
{
    // Digits past the eleventh are cut off: two of area code and at most nine of number.
    const QString d = keepDigits(digitsIn, false).left(11);
    if (d.isEmpty())
        return QString();
    if (d.size() <= 2)
        return QStringLiteral("(") + d;
    // The hyphen moves as digits arrive. "1133334444" leaves eight after the area code and gives
    // "(11) 3333-4444"; with a ninth, "11987654321" gives "(11) 98765-4321".
    const QString area = d.left(2);
    const QString rest = d.mid(2);
    QString number;
    if (rest.size() <= 4)
        number = rest;
    else if (rest.size() <= 8)
        number = rest.left(4) + QLatin1Char('-') + rest.mid(4);
    else
        number = rest.left(5) + QLatin1Char('-') + rest.mid(5);
    return QStringLiteral("(") + area + QStringLiteral(") ") + number;
}

void phone(QLineEdit* box)
{
    mark(box, Kind::Phone);
    // Fifteen is the length of the longest form, "(11) 98765-4321".
    box->setMaxLength(15);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9() -]*")), box));
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
        // the digits before the cursor stay before it
        const int digitsBefore = int(keepDigits(t.left(box->cursorPosition()), false).size());
        const QString shown = formatPhone(t);
        if (shown == t)
            return;
        box->setText(shown);
        // Walks the new text until as many digits are passed as stood before the cursor. Typing 3
        // after "(11" gives "(113" with three digits before the cursor; the text becomes "(11) 3"
        // and the cursor lands at 6, after the 3.
        int at = 0, seen = 0;
        while (at < shown.size() && seen < digitsBefore) {
            if (shown.at(at).isDigit())
                ++seen;
            ++at;
        }
        box->setCursorPosition(at);
    });
}

void date(QLineEdit* box)
{
    masked(box, Kind::Date, QStringLiteral("00/00/0000;_"));
}

QString typed(const QLineEdit* box)
{
    if (!box)
        return QString();
    const QString t = box->text();
    if (box->inputMask().isEmpty())
        return t;
    // the mask's literals alone: nothing typed
    return keepDigits(t, true).isEmpty() ? QString() : t;
}

QString stored(const QLineEdit* box)
{
    if (!box)
        return QString();
    switch (kindOf(box)) {
    case Kind::Cpf:
    case Kind::Cep:
    case Kind::Phone: return keepDigits(box->text(), false);
    case Kind::Cnpj: return keepDigits(box->text(), true);
    case Kind::StateRegistration: return box->text().trimmed().toUpper();
    // A date is kept with its slashes, not as bare digits, and an incomplete one comes back as
    // typed.
    case Kind::Date: return dateText(box);
    case Kind::Amount:
    case Kind::DatePart:
    case Kind::None: break;
    }
    return box->text();
}

void show(QLineEdit* box, const QString& value)
{
    if (!box)
        return;
    switch (kindOf(box)) {
    case Kind::Cpf:
    case Kind::Cep: box->setText(keepDigits(value, false)); break;
    case Kind::Cnpj: box->setText(keepDigits(value, true)); break;
    case Kind::Phone: box->setText(formatPhone(value)); break;
    case Kind::Date: {
        const QDate d = dateOf(value);
        // The mask supplies the slashes, so only the eight digits are set.
        box->setText(d.isValid() ? d.toString(QStringLiteral("ddMMyyyy")) : keepDigits(value, false));
        break;
    }
    case Kind::Amount: {
        // the amount as money shows: its places and the thousands point
        const std::optional<Money> m = value.trimmed().isEmpty() ? std::nullopt : Money::parse(value.trimmed());
        const int places = box->property(kDecimals).toInt();
        const QString mask = QStringLiteral("###,###,##0") + (places > 0 ? QStringLiteral(".") + QString(places, QLatin1Char('0')) : QString());
        // Text that does not parse is shown unchanged, so refusal() can still find it and name it.
        box->setText(m ? m->format(mask) : value);
        break;
    }
    case Kind::StateRegistration:
    case Kind::DatePart:
    case Kind::None: box->setText(value); break;
    }
    box->setCursorPosition(0);
}

QDate dateOf(const QString& textIn)
{
    QString t = textIn;
    t.remove(QLatin1Char('_')).remove(QLatin1Char(' '));
    static const QRegularExpression slashed(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    static const QRegularExpression digits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
    // Both patterns capture day, month and year in the same order, so one conversion serves both.
    // "5/3/2026" matches the first, "05032026" the second; "31/02/2026" matches but gives an
    // invalid QDate.
    QRegularExpressionMatch m = slashed.match(t);
    if (!m.hasMatch())
        m = digits.match(t);
    if (!m.hasMatch())
        return QDate();
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

QString dateText(const QLineEdit* box)
{
    const QString t = typed(box);
    const QDate d = dateOf(t);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : t.trimmed();
}

void amount(QLineEdit* box, int decimals)
{
    mark(box, Kind::Amount);
    // No mask or validator is set, so wrong text can stay in the box until refusal() looks at it.
    box->setProperty(kDecimals, decimals);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

bool isDate(const QLineEdit* box)
{
    return kindOf(box) == Kind::Date;
}

void dateParts(QLineEdit* day, QLineEdit* month, QLineEdit* year, const QString& caption)
{
    // The three boxes must not be null. Each gets the same group, so a check can start from
    // whichever part is being left.
    auto* group = new DateGroup(day, month, year, caption);
    for (QLineEdit* b : {day, month, year}) {
        mark(b, Kind::DatePart);
        b->setProperty(kGroup, QVariant::fromValue<QObject*>(group));
    }
}

namespace {

// The part as a number: -1 when empty, 0 when not a number.
int partOf(const QLineEdit* box)
{
    const QString t = box ? box->text().trimmed() : QString();
    if (t.isEmpty())
        return -1;
    bool ok = false;
    const int n = t.toInt(&ok);
    // Negative numbers count as 0 too, which keeps -1 free to mean empty.
    return ok && n > 0 ? n : 0;
}

// The parts typed up to `upTo` make a date (a leap year stands in for an
// empty year).
bool partsMakeADate(const DateGroup& g, const QLineEdit* upTo, QString& shown)
{
    const int d = partOf(g.day), m = partOf(g.month), y = partOf(g.year);
    const bool toMonth = upTo != g.day.data();
    const bool toYear = upTo == g.year.data();
    // Built before the first return, since the caller quotes it in the refusal.
    shown = (g.day ? g.day->text().trimmed() : QString()) + QLatin1Char('/') + (g.month ? g.month->text().trimmed() : QString());
    if (g.year && !g.year->text().trimmed().isEmpty())
        shown += QLatin1Char('/') + g.year->text().trimmed();
    if (d < 0 && m < 0 && y < 0)
        return true;
    if (d == 0 || d > 31)
        return false;
    if (!toMonth)
        return true;
    // A month needs its day at once, but a day without a month is refused only when the year is
    // checked.
    if (m == 0 || m > 12 || (m > 0 && d < 0) || (d > 0 && m < 0 && toYear))
        return false;
    // 2000 is a leap year, so 29/02 passes while the year is open and 31/04 does not. The last
    // line then decides with the real year: 29/02/2023 fails, 29/02/2024 passes.
    if (m > 0 && d > 0 && !QDate(2000, m, d).isValid())
        return false;
    if (!toYear || y < 0)
        return true;
    if (y == 0 || y > 9999 || d < 0 || m < 0)
        return false;
    return QDate(y, m, d).isValid();
}

} // namespace

QString refusal(const QLineEdit* box)
{
    switch (kindOf(box)) {
    case Kind::Date: {
        const QString t = typed(box);
        if (t.isEmpty() || dateOf(t).isValid())
            return QString();
        return textinput::invalidDateText(coreui::boxCaption(box), t);
    }
    case Kind::Amount: {
        // This tests whether there is an amount, not its value, so a typed zero is accepted.
        if (box->text().trimmed().isEmpty() || amountOf(box))
            return QString();
        return textinput::invalidAmountText(coreui::boxCaption(box), box->text());
    }
    case Kind::DatePart: {
        const DateGroup* g = groupOf(box);
        QString shown;
        if (!g || partsMakeADate(*g, box, shown))
            return QString();
        return textinput::invalidDateText(g->caption, shown);
    }
    default: break;
    }
    return QString();
}

namespace {

// A box the operator can reach: enabled and shown, or on a page of tabs not
// the current one.
bool reachable(const QWidget* box, const QWidget* window)
{
    // isEnabled() is also false when a parent is disabled.
    if (!box->isEnabled())
        return false;
    // hidden on purpose (not merely on a page not yet shown)
    for (const QWidget* w = box; w && w != window; w = w->parentWidget())
        if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide) && !qobject_cast<const QStackedWidget*>(w->parentWidget()))
            return false;
    return true;
}

} // namespace

bool checkBoxes(QWidget* window)
{
    if (!window)
        return true;
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (kindOf(box) == Kind::None || !reachable(box, window))
            continue;
        // a date of three parts is checked whole, at its year
        const DateGroup* g = groupOf(box);
        QLineEdit* at = box;
        if (g) {
            if (box != g->year.data())
                continue;
            // Goes in order of day, month, year so that the focus lands on the first part that
            // fails: for 31/04/2026 the day passes and the month is refused.
            for (QLineEdit* part : {g->day.data(), g->month.data(), g->year.data()})
                if (part && !refusal(part).isEmpty()) {
                    at = part;
                    break;
                }
        }
        const QString why = refusal(at);
        if (why.isEmpty())
            continue;
        prompts::warning(why);
        formkeys::focusField(at);
        return false;
    }
    return true;
}

std::optional<Money> amountOf(const QLineEdit* box)
{
    const QString t = box ? box->text().trimmed() : QString();
    if (t.isEmpty())
        return Money();
    return Money::parse(t);
}

QString formatAmount(Money value, int decimals)
{
    // Places outside 0 to 4 are brought to the nearest end, so 6 gives four.
    const int places = std::clamp(decimals, 0, 4);
    QString mask = QStringLiteral("###,###,###,##0");
    if (places > 0)
        mask += QLatin1Char('.') + QString(places, QLatin1Char('0'));
    return value.format(mask);
}

int decimalsOf(const QLineEdit* box)
{
    return kindOf(box) == Kind::Amount ? box->property(kDecimals).toInt() : -1;
}

void showAmount(QLineEdit* box, const std::optional<Money>& value)
{
    if (!box)
        return;
    const QVariant d = box->property(kDecimals);
    // A missing property means two decimals, while a stored 0 is respected; that is why validity
    // is tested before the number.
    box->setText(value ? formatAmount(*value, d.isValid() ? d.toInt() : 2) : QString());
    box->setCursorPosition(0);
}

bool moneyKey(QLineEdit* box, const QKeyEvent* key, bool usFormat, const QString& extra)
{
    if (!box || !key)
        return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        break;
    }
    if (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35)
        return false;
    const QString t = key->text();
    // A key with no text, such as Shift alone, is left to others; control characters and longer
    // texts are swallowed.
    if (t.size() != 1 || !t.at(0).isPrint())
        return t.isEmpty() ? false : true;
    const QChar c = t.at(0);
    // `extra` is tested before the separators, so a "." or "," listed there goes in unconverted.
    if (c.isDigit() || extra.contains(c))
        box->insert(QString(c));
    else if (c == QLatin1Char('.') || c == QLatin1Char(','))
        box->insert(QString(usFormat ? QLatin1Char('.') : QLatin1Char(',')));
    return true;
}

void refuseMoney(QLineEdit* box, const QString& shown)
{
    if (!box)
        return;
    // The text is set before the focus returns, so the selection covers the new value.
    box->setText(shown);
    formkeys::focusField(box);
}

} // namespace inputboxes
