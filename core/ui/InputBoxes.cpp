#include "core/ui/InputBoxes.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVariant>

namespace inputboxes {

namespace {

const char* const kKind = "inputboxes.kind";

enum class Kind { None, Cpf, Cnpj, StateRegistration, Cep, Phone, Date };

Kind kindOf(const QLineEdit* box)
{
    return box ? Kind(box->property(kKind).toInt()) : Kind::None;
}

void mark(QLineEdit* box, Kind k)
{
    box->setProperty(kKind, int(k));
}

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
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9EINOSTeinost]*")), box));
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
        const QString upper = t.toUpper();
        if (upper != t) {
            const int at = box->cursorPosition();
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
    const QString d = keepDigits(digitsIn, false).left(11);
    if (d.isEmpty())
        return QString();
    if (d.size() <= 2)
        return QStringLiteral("(") + d;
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
    box->setMaxLength(15);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9() -]*")), box));
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
        // the digits before the cursor stay before it
        const int digitsBefore = int(keepDigits(t.left(box->cursorPosition()), false).size());
        const QString shown = formatPhone(t);
        if (shown == t)
            return;
        box->setText(shown);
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
    case Kind::Date: return dateText(box);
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
        box->setText(d.isValid() ? d.toString(QStringLiteral("ddMMyyyy")) : keepDigits(value, false));
        break;
    }
    case Kind::StateRegistration:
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

} // namespace inputboxes
