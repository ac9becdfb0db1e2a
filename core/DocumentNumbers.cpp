/*
 * Checks and formats CPF and CNPJ numbers; the check digits are left to taxids, and the formatters
 * return text of another length unchanged.
 */
#include "core/DocumentNumbers.h"

#include "core/TaxIds.h"

namespace docnumbers {

bool ValidateCpf(const QString& text)
{
    return taxids::ValidCPF(text);
}

bool ValidateCnpj(const QString& text)
{
    // Letters are raised to upper case, so a CNPJ typed in lower case is checked alike.
    QString t;
    for (QChar c : text)
        if (c != u'.' && c != u'/' && c != u'-')
            t.append(c.toUpper());
    return taxids::ValidCNPJAlphanumeric(t);
}

QString FormatCnpj(const QString& text)
{
    if (text.size() != 14)
        return text;
    return text.mid(0, 2) + u'.' + text.mid(2, 3) + u'.' + text.mid(5, 3) + u'/' + text.mid(8, 4) + u'-' + text.mid(12, 2);
}

QString FormatCpf(const QString& digits)
{
    if (digits.size() != 11)
        return digits;
    return digits.mid(0, 3) + u'.' + digits.mid(3, 3) + u'.' + digits.mid(6, 3) + u'-' + digits.mid(9, 2);
}

QString OnlyDigits(const QString& text)
{
    QString out;
    // Compared with ASCII 0 to 9, since QChar::isDigit also takes digits of other scripts.
    for (QChar c : text)
        if (c.unicode() >= '0' && c.unicode() <= '9')
            out.append(c);
    return out;
}

} // namespace docnumbers
