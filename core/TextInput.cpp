/*
 * Finds control characters, cuts text to a width and words the messages shown when a field's
 * content is refused. Column widths come from one function shared by the whole process, which
 * setColumnWidthSource installs.
 */
#include "core/TextInput.h"

#include <QTextBoundaryFinder>

namespace textinput {

namespace {
WidthSource& source()
{
    static WidthSource s;
    return s;
}

} // namespace

// Returns the code of the first one found, such as 9 for a tab, and -1 for none, since 0 is itself
// a control character.
int firstControlCharacter(const QString& text, bool multiLine)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool control = u < 0x20 || (u >= 0x7F && u <= 0x9F);
        if (!control)
            continue;
        if (multiLine && (u == u'\n' || u == u'\r'))
            continue;
        return int(u);
    }
    return -1;
}

QString cut(const QString& text, int width)
{
    // A width of zero or less means no limit, which is also what columnWidth gives when no source
    // is set.
    if (width <= 0 || text.size() <= width)
        return text;
    // the last boundary between characters at or before the width
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text);
    // Width counts UTF-16 units, but a character is never split: a, e and a combining accent cut
    // at 2 give just a.
    f.setPosition(width);
    if (!f.isAtBoundary())
        f.toPreviousBoundary();
    const qsizetype at = f.position();
    return text.left(at < 0 ? 0 : at);
}

QString controlCharacterText(const QString& caption, int code)
{
    const QString field = caption.trimmed().isEmpty() ? QStringLiteral("Este campo") : QStringLiteral("O campo ") + caption.trimmed();
    return QStringLiteral("%1 não aceita caracteres de controle, e o texto tem um (código %2): nada foi colado.").arg(field).arg(code);
}

QString tooLongText(const QString& caption, int width, int length)
{
    const QString field = caption.trimmed().isEmpty() ? QStringLiteral("neste campo") : QStringLiteral("no campo ") + caption.trimmed();
    return QStringLiteral("O texto não cabe %1: ele aceita %2 caracteres, e ficaria com %3. Nada foi colado.").arg(field).arg(width).arg(length);
}

namespace {

QString fieldName(const QString& caption)
{
    return caption.trimmed().isEmpty() ? QStringLiteral("ESTE CAMPO") : QStringLiteral("O CAMPO ") + caption.trimmed().toUpper();
}

} // namespace

QString invalidDateText(const QString& caption, const QString& typed)
{
    // Both texts are replaced in one pass, so a %1 typed by the user stays as typed.
    return QStringLiteral("DATA INVÁLIDA: %1 TEM \"%2\", QUE NÃO É UMA DATA DO CALENDÁRIO (DIA/MÊS/ANO). CORRIJA A DATA OU APAGUE-A.")
        .arg(fieldName(caption), typed.trimmed());
}

QString invalidAmountText(const QString& caption, const QString& typed)
{
    return QStringLiteral("VALOR INVÁLIDO: %1 TEM \"%2\", QUE NÃO É UM VALOR (SÓ ALGARISMOS, O PONTO DOS MILHARES E A VÍRGULA DOS "
                          "DECIMAIS, COMO 1.000,00).")
        .arg(fieldName(caption), typed.trimmed());
}

void setColumnWidthSource(WidthSource s)
{
    source() = std::move(s);
}

int columnWidth(const QString& table, const QString& column)
{
    return source() ? source()(table, column) : 0;
}

} // namespace textinput
