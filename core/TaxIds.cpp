/*
 * Checks Brazilian tax ids by recomputing their check digits from weighted digit sums. ValidIE
 * finds the state's row in kRules, makes sure the text is digits and hands it to that row's
 * function; ValidCPF and the CNPJ checks use the same reductions directly. The helpers index the
 * text without testing bounds or characters, so length and digits must be settled before they are
 * called. No state is kept between calls.
 */
#include "core/TaxIds.h"

#include <initializer_list>

namespace taxids {

namespace {

bool allDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Needs i inside s and an ASCII digit there; a letter would give a number above 9 and distort the
// sums.
int digit(const QString& s, int i) { return s[i].unicode() - u'0'; }

// Sum of digit(i) x weight(i) over the first weights.size() digits from `from`.
int weighted(const QString& s, std::initializer_list<int> weights, int from = 0)
{
    int sum = 0, i = from;
    for (int w : weights)
        sum += digit(s, i++) * w;
    return sum;
}

// Weights n, n-1, ..., 2 over n-1 digits.
int descending(const QString& s, int n, int from = 0)
{
    int sum = 0;
    for (int w = n, i = from; w >= 2; --w, ++i)
        sum += digit(s, i) * w;
    return sum;
}

// Remainder below 2 gives 0, otherwise 11 - remainder.
int mod11(int sum)
{
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

// 11 - remainder, 10 and 11 giving 0.
int mod11Zero(int sum)
{
    // Gives what mod11 gives, by another road: 22 leads to 11 and so 0, 23 to 10 and so 0, 24 to
    // 9.
    const int d = 11 - sum % 11;
    return d >= 10 ? 0 : d;
}

bool sameCharacter(const QString& s)
{
    for (QChar c : s)
        if (c != s[0])
            return false;
    return true;
}

bool ieAC(const QString& d)
{
    if (d.size() != 13 || !d.startsWith(QLatin1String("01")))
        return false;
    const int dv1 = mod11(weighted(d, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    // The twelfth digit, the first check digit, takes part in the second sum with weight 2.
    const int dv2 = mod11(weighted(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return dv1 == digit(d, 11) && dv2 == digit(d, 12);
}

bool ieAL(const QString& d)
{
    if (d.size() != 9 || !d.startsWith(QLatin1String("24")) || !QStringLiteral("03578").contains(d[2]))
        return false;
    // Ten times the sum modulo 11 equals 11 minus the remainder when that is not 0: for 24 it is
    // 240 % 11 = 9, and 11 - 2 = 9. Remainder 1 gives 10, which becomes 0.
    int dv = descending(d, 9) * 10 % 11;
    if (dv == 10)
        dv = 0;
    return dv == digit(d, 8);
}

bool ieAP(const QString& d)
{
    if (d.size() != 9 || !d.startsWith(QLatin1String("03")))
        return false;
    const int num = d.left(8).toInt();
    // p is added to the sum and dd replaces a result of 11. The bounds have seven digits because
    // toInt drops the leading zero of the prefix 03.
    int p = 0, dd = 0;
    if (num >= 3000001 && num <= 3017000) {
        p = 5;
    } else if (num >= 3017001 && num <= 3019022) {
        p = 9;
        dd = 1;
    }
    int dv = 11 - (p + descending(d, 9)) % 11;
    if (dv == 10)
        dv = 0;
    else if (dv == 11)
        dv = dd;
    return dv == digit(d, 8);
}

bool ieAM(const QString& d)
{
    if (d.size() != 9)
        return false;
    const int sum = descending(d, 9);
    int dv;
    // Eight zeros sum to 0 and give 11, which no digit equals, so a registration of zeros fails
    // here.
    if (sum < 11) {
        dv = 11 - sum;
    } else {
        const int r = sum % 11;
        dv = r <= 1 ? 0 : 11 - r;
    }
    return dv == digit(d, 8);
}

bool ieBA(const QString& d)
{
    if (d.size() != 8 && d.size() != 9)
        return false;
    const bool nine = d.size() == 9;
    // The selector picks the modulus for both check digits: 0 to 5 and 8 use modulo 10, while 6, 7
    // and 9 use modulo 11.
    const QChar selector = nine ? d[1] : d[0];
    const bool modulo10 = QStringLiteral("0123458").contains(selector);
    auto dvOf = [&](int sum) {
        if (modulo10) {
            const int r = sum % 10;
            return r == 0 ? 0 : 10 - r;
        }
        return mod11(sum);
    };
    const int base = nine ? 7 : 6;   // digits before the two check digits
    // The second check digit is computed first, without the first.
    const int dv2 = dvOf(descending(d, base + 1));
    if (dv2 != digit(d, base + 1))
        return false;
    // The second check digit joins the sum for the first as if it stood right after the base
    // digits: with six base digits the weights run 8 to 3, and dv2 takes 2.
    int sum = 0;
    for (int i = 0, w = base + 2; i < base; ++i, --w)
        sum += digit(d, i) * w;
    sum += dv2 * 2;
    return dvOf(sum) == digit(d, base);
}

bool ieCE(const QString& d) { return d.size() == 9 && mod11Zero(descending(d, 9)) == digit(d, 8); }

bool ieDF(const QString& d)
{
    if (d.size() != 13 || !d.startsWith(QLatin1String("07")))
        return false;
    const int dv1 = mod11(weighted(d, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    const int dv2 = mod11(weighted(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return dv1 == digit(d, 11) && dv2 == digit(d, 12);
}

bool ieES(const QString& d) { return d.size() == 9 && mod11(descending(d, 9)) == digit(d, 8); }

bool ieGO(const QString& d)
{
    if (d.size() != 9)
        return false;
    const int prefix = d.left(2).toInt();
    if (prefix != 10 && prefix != 11 && prefix != 15 && !(prefix >= 20 && prefix <= 29))
        return false;
    const int num = d.left(8).toInt();
    if (num == 11094402)
        return d[8] == u'0' || d[8] == u'1';
    // Remainder 1 would give 10, so it becomes 0, or 1 for numbers from 10103105 to 10119997.
    const int r = descending(d, 9) % 11;
    int dv;
    if (r == 0)
        dv = 0;
    else if (r == 1)
        dv = (num >= 10103105 && num <= 10119997) ? 1 : 0;
    else
        dv = 11 - r;
    return dv == digit(d, 8);
}

bool ieMA(const QString& d)
{
    return d.size() == 9 && d.startsWith(QLatin1String("12")) && mod11(descending(d, 9)) == digit(d, 8);
}

bool ieMT(const QString& raw)
{
    if (raw.size() > 11)
        return false;
    // Leading zeros add nothing to the sum, so shorter texts can be padded: 130000019 becomes
    // 00130000019, whose sum 9 + 24 + 2 = 35 leaves 2 and gives the check digit 9.
    const QString d = raw.rightJustified(11, QLatin1Char('0'));
    return mod11(weighted(d, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == digit(d, 10);
}

bool ieMS(const QString& d)
{
    if (d.size() != 9 || !(d.startsWith(QLatin1String("28")) || d.startsWith(QLatin1String("50"))))
        return false;
    const int r = descending(d, 9) % 11;
    int dv = 0;
    if (r != 0) {
        dv = 11 - r;
        if (dv > 9)
            dv = 0;
    }
    return dv == digit(d, 8);
}

bool ieMG(const QString& d)
{
    if (d.size() != 13)
        return false;
    // First check digit: a "0" goes after the municipality code, the digits
    // are weighted 1, 2, 1, 2, ... and the digits of the products added.
    const QString expanded = d.left(3) + QLatin1Char('0') + d.mid(3, 8);
    int sum = 0;
    for (int i = 0; i < expanded.size(); ++i) {
        const int p = digit(expanded, i) * (i % 2 == 0 ? 1 : 2);
        // A two-digit product counts as the sum of its digits: 7 x 2 = 14 adds 1 + 4 = 5.
        sum += p / 10 + p % 10;
    }
    const int dv1 = (10 - sum % 10) % 10;
    if (dv1 != digit(d, 11))
        return false;
    return mod11(weighted(d, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2})) == digit(d, 12);
}

bool iePA(const QString& d)
{
    return d.size() == 9 && d.startsWith(QLatin1String("15")) && mod11(descending(d, 9)) == digit(d, 8);
}

bool iePB(const QString& d) { return d.size() == 9 && mod11Zero(descending(d, 9)) == digit(d, 8); }

bool iePR(const QString& d)
{
    if (d.size() != 10)
        return false;
    return mod11(weighted(d, {3, 2, 7, 6, 5, 4, 3, 2})) == digit(d, 8)
        && mod11(weighted(d, {4, 3, 2, 7, 6, 5, 4, 3, 2})) == digit(d, 9);
}

bool iePE(const QString& d)
{
    // Nine digits carry two check digits, at indexes 7 and 8; fourteen carry one, at the end.
    if (d.size() == 9)
        return mod11(descending(d, 8)) == digit(d, 7) && mod11(descending(d, 9)) == digit(d, 8);
    if (d.size() == 14) {
        int dv = 11 - weighted(d, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2}) % 11;
        // 10 becomes 0 and 11 becomes 1, where mod11 would give 0 for both.
        if (dv > 9)
            dv -= 10;
        return dv == digit(d, 13);
    }
    return false;
}

bool iePI(const QString& d) { return d.size() == 9 && mod11Zero(descending(d, 9)) == digit(d, 8); }

bool ieRJ(const QString& d)
{
    return d.size() == 8 && mod11(weighted(d, {2, 7, 6, 5, 4, 3, 2})) == digit(d, 7);
}

bool ieRN(const QString& d)
{
    if ((d.size() != 9 && d.size() != 10) || !d.startsWith(QLatin1String("20")))
        return false;
    const int n = d.size();
    int dv = descending(d, n) * 10 % 11;
    if (dv == 10)
        dv = 0;
    return dv == digit(d, n - 1);
}

bool ieRS(const QString& d)
{
    return d.size() == 10 && mod11Zero(weighted(d, {2, 9, 8, 7, 6, 5, 4, 3, 2})) == digit(d, 9);
}

bool ieRO(const QString& d)
{
    auto dvOf = [](int sum) {
        int dv = 11 - sum % 11;
        return dv >= 10 ? dv - 10 : dv;
    };
    if (d.size() == 14)
        return dvOf(weighted(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == digit(d, 13);
    // The first three digits of the short form do not enter the sum.
    if (d.size() == 9)
        return dvOf(weighted(d, {6, 5, 4, 3, 2}, 3)) == digit(d, 8);
    return false;
}

bool ieRR(const QString& d)
{
    if (d.size() != 9 || !d.startsWith(QLatin1String("24")))
        return false;
    // Modulo 9 leaves 0 to 8, so a registration ending in 9 is refused.
    return weighted(d, {1, 2, 3, 4, 5, 6, 7, 8}) % 9 == digit(d, 8);
}

bool ieSC(const QString& d) { return d.size() == 9 && mod11(descending(d, 9)) == digit(d, 8); }

bool ieSP(const QString& ie)
{
    // After the P come twelve digits, with the check digit at index 8; the three after it only
    // have to be digits. Both forms test for digits themselves, since ValidIE does not do it for
    // SP.
    if (ie.startsWith(u'P')) {
        const QString d = ie.mid(1);
        if (d.size() != 12 || !allDigits(d))
            return false;
        return weighted(d, {1, 3, 4, 5, 6, 7, 8, 10}) % 11 % 10 == digit(d, 8);
    }
    if (ie.size() != 12 || !allDigits(ie))
        return false;
    return weighted(ie, {1, 3, 4, 5, 6, 7, 8, 10}) % 11 % 10 == digit(ie, 8)
        && weighted(ie, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}) % 11 % 10 == digit(ie, 11);
}

bool ieSE(const QString& d) { return d.size() == 9 && mod11Zero(descending(d, 9)) == digit(d, 8); }

bool ieTO(const QString& d)
{
    if (d.size() == 9)
        return mod11(descending(d, 9)) == digit(d, 8);
    if (d.size() != 11)
        return false;
    const QString kind = d.mid(2, 2);
    if (kind != QLatin1String("01") && kind != QLatin1String("02") && kind != QLatin1String("03")
        && kind != QLatin1String("99"))
        return false;
    // The two digits of the kind are left out, which leaves eight digits for the weights 9 to 2.
    const QString used = d.left(2) + d.mid(4, 6);
    return mod11(descending(used, 9)) == digit(d, 10);
}

struct Rule {
    const char* uf;
    bool (*ie)(const QString&);
};

// ValidIE searches this table by exact upper-case abbreviation; a state rule takes effect only
// through its row here.
const Rule kRules[] = {
    {"AC", ieAC}, {"AL", ieAL}, {"AM", ieAM}, {"AP", ieAP}, {"BA", ieBA}, {"CE", ieCE}, {"DF", ieDF},
    {"ES", ieES}, {"GO", ieGO}, {"MA", ieMA}, {"MG", ieMG}, {"MS", ieMS}, {"MT", ieMT}, {"PA", iePA},
    {"PB", iePB}, {"PE", iePE}, {"PI", iePI}, {"PR", iePR}, {"RJ", ieRJ}, {"RN", ieRN}, {"RO", ieRO},
    {"RR", ieRR}, {"RS", ieRS}, {"SC", ieSC}, {"SE", ieSE}, {"SP", ieSP}, {"TO", ieTO},
};

} // namespace

bool ValidIE(const QString& ie, const QString& uf)
{
    if (ie.isEmpty() || uf.size() != 2)
        return false;
    for (const Rule& r : kRules)
        if (uf == QLatin1String(r.uf)) {
            if (uf != QLatin1String("SP") && !allDigits(ie))
                return false;
            return r.ie(ie);
        }
    return false;
}

bool ValidCPF(const QString& cpf)
{
    // Equal digits have to be refused apart, since they can pass the sums: eleven ones give 54 and
    // 65, both leaving 10, so both check digits come out as 1.
    if (cpf.size() != 11 || !allDigits(cpf) || sameCharacter(cpf))
        return false;
    return mod11(descending(cpf, 10)) == digit(cpf, 9) && mod11(descending(cpf, 11)) == digit(cpf, 10);
}

bool ValidCNPJ(const QString& cnpj)
{
    return allDigits(cnpj) && ValidCNPJAlphanumeric(cnpj);
}

bool ValidCNPJAlphanumeric(const QString& cnpj)
{
    if (cnpj.size() != 14 || sameCharacter(cnpj))
        return false;
    int sum1 = 0, sum2 = 0;
    for (int i = 0; i < 12; ++i) {
        const char16_t u = cnpj.at(i).unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z')))
            return false;
        const int v = u - 48;
        // The weights run 5 to 2 and then 9 to 2; those of sum2 run 6 to 2 and then 9 to 3,
        // leaving weight 2 for the first check digit. A letter counts by its code, so A is 17.
        sum1 += v * (i < 4 ? 5 - i : 13 - i);
        sum2 += v * (i < 5 ? 6 - i : 14 - i);
    }
    if (!allDigits(cnpj.right(2)))
        return false;
    const int dv1 = mod11(sum1);
    sum2 += 2 * dv1;
    return dv1 == digit(cnpj, 12) && mod11(sum2) == digit(cnpj, 13);
}

bool AllDigits(const QString& text)
{
    return allDigits(text);
}

} // namespace taxids
