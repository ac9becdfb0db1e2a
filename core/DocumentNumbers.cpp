#include "core/DocumentNumbers.h"

namespace docnumbers {

bool ValidateCpf(const QString& text)
{
    if (text.size() != 11)
        return false;
    int d[11];
    for (int i = 0; i < 11; ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
        d[i] = c.unicode() - '0';
    }
    bool repeated = true;
    for (int i = 1; i < 11; ++i)
        repeated = repeated && d[i] == d[0];
    if (repeated)
        return false;
    int s1 = 0;
    for (int i = 0; i < 9; ++i)
        s1 += (10 - i) * d[i];
    int dv1 = 11 - (s1 % 11);
    if (dv1 >= 10)
        dv1 = 0;
    int s2 = 0;
    for (int i = 0; i < 9; ++i)
        s2 += (11 - i) * d[i];
    s2 += 2 * dv1;
    int dv2 = 11 - (s2 % 11);
    if (dv2 >= 10)
        dv2 = 0;
    return dv1 == d[9] && dv2 == d[10];
}

bool ValidateCnpj(const QString& text)
{
    QString t;
    for (QChar c : text)
        if (c != u'.' && c != u'/' && c != u'-')
            t.append(c.toUpper());
    if (t.size() != 14)
        return false;
    int sum1 = 0, sum2 = 0;
    for (int i = 1; i <= 12; ++i) {
        const ushort u = t.at(i - 1).unicode();
        const bool digit = u >= '0' && u <= '9';
        const bool letter = u >= 'A' && u <= 'Z';
        if (!digit && !letter)
            return false;
        const int v = u - 48;
        sum1 += v * (i <= 4 ? 6 - i : 14 - i);
        sum2 += v * (i <= 5 ? 7 - i : 15 - i);
    }
    for (int i = 12; i < 14; ++i)
        if (t.at(i).unicode() < '0' || t.at(i).unicode() > '9')
            return false;
    int r = sum1 % 11;
    const int dv1 = r <= 1 ? 0 : 11 - r;
    sum2 += 2 * dv1;
    r = sum2 % 11;
    const int dv2 = r <= 1 ? 0 : 11 - r;
    return t.right(2) == QString::number(dv1) + QString::number(dv2);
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
    for (QChar c : text)
        if (c.unicode() >= '0' && c.unicode() <= '9')
            out.append(c);
    return out;
}

} // namespace docnumbers
