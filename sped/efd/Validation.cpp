/*
 * Validates the identification and table codes of fiscal records: state, CNPJ, CPF, state
 * registration, postal code, genre, consumption class and ICMS situation. The validators keep no
 * state between calls and answer with a plain bool, so the caller decides what a failure means.
 * The state table drives three of them: a state absent from it also fails the registration and
 * postal code checks. An empty CNPJ or CPF passes, whereas an empty registration or postal code
 * fails.
 */
#include "sped/efd/Validation.h"

#include "core/TaxIds.h"

#include <QStringList>

#include <array>
#include <initializer_list>
#include <vector>

namespace sped {

namespace {

bool allDigits(const QString& s) { return taxids::AllDigits(s); }

int digit(const QString& s, int i) { return s[i].unicode() - u'0'; }



// Remainder below 2 gives 0, otherwise 11 - remainder.
int mod11(int sum)
{
    // Remainders 0 and 1 are folded to 0 because 11 - r would give 11 or 10, which do not fit one
    // digit. A sum of 102 leaves 3 and gives 8.
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}


// An empty string counts as uniform, since the loop never runs and s[0] is not read.
bool sameCharacter(const QString& s)
{
    for (QChar c : s)
        if (c != s[0])
            return false;
    return true;
}

struct StateRule {
    const char* uf;
    // Both bounds are inclusive. A state with a single range carries 0 to -1 as its second, which
    // no prefix can match.
    int cepFrom1, cepTo1, cepFrom2, cepTo2;   // five-digit prefixes
};

const StateRule kStates[] = {
    {"AC", 69900, 69999, 0, -1}, {"AL", 57000, 57999, 0, -1},
    {"AM", 69000, 69299, 69400, 69899}, {"AP", 68900, 68999, 0, -1},
    {"BA", 40000, 48999, 0, -1}, {"CE", 60000, 63999, 0, -1},
    {"DF", 70000, 72799, 73000, 73699}, {"ES", 29000, 29999, 0, -1},
    {"GO", 72800, 72999, 73700, 76799}, {"MA", 65000, 65999, 0, -1},
    {"MG", 30000, 39999, 0, -1}, {"MS", 79000, 79999, 0, -1},
    {"MT", 78000, 78899, 0, -1}, {"PA", 66000, 68899, 0, -1},
    {"PB", 58000, 58999, 0, -1}, {"PE", 50000, 56999, 0, -1},
    {"PI", 64000, 64999, 0, -1}, {"PR", 80000, 87999, 0, -1},
    {"RJ", 20000, 28999, 0, -1}, {"RN", 59000, 59999, 0, -1},
    {"RO", 76800, 76999, 0, -1}, {"RR", 69300, 69399, 0, -1},
    {"RS", 90000, 99999, 0, -1}, {"SC", 88000, 89999, 0, -1},
    {"SE", 49000, 49999, 0, -1}, {"SP", 1000, 19999, 0, -1},
    {"TO", 77000, 77999, 0, -1},
};

// The match is case-sensitive, so "sp" finds nothing. The result points into the static table and
// must not be freed.
const StateRule* stateRule(const QString& uf)
{
    if (uf.size() != 2)
        return nullptr;
    for (const StateRule& s : kStates)
        if (uf == QLatin1String(s.uf))
            return &s;
    return nullptr;
}

// Letters continue the same scale by character code: "0" is 0, "9" is 9 and "A" is 17.
int taxIdValue(QChar c) { return c.unicode() - u'0'; }

} // namespace

bool ValidUF(const QString& uf) { return stateRule(uf) != nullptr; }

bool ValidCNPJ(const QString& cnpj)
{
    if (cnpj.isEmpty())
        return true;
    // Repeated characters need their own test: fourteen zeros sum to 0, which yields check digits
    // 0 and 0 and would otherwise pass.
    if (cnpj.size() != 14 || sameCharacter(cnpj))
        return false;
    for (int i = 0; i < 14; ++i) {
        const QChar c = cnpj[i];
        const bool isDigit = c >= u'0' && c <= u'9';
        // Capital letters may fill the first twelve positions; the two check positions must be
        // digits, which digit() relies on below.
        if (!(isDigit || (i < 12 && c >= u'A' && c <= u'Z')))
            return false;
    }
    auto dv = [&](int n) {
        int sum = 0;
        // Weights run from the right as 2 to 9 and then restart at 2, so with n = 12 the leftmost
        // character weighs 5.
        for (int i = n - 1, w = 2; i >= 0; --i) {
            sum += taxIdValue(cnpj[i]) * w;
            w = w == 9 ? 2 : w + 1;
        }
        return mod11(sum);
    };
    // The second check digit is computed over thirteen characters, the first check digit included.
    return dv(12) == digit(cnpj, 12) && dv(13) == digit(cnpj, 13);
}

bool ValidCPF(const QString& cpf)
{
    return cpf.isEmpty() || taxids::ValidCPF(cpf);
}

bool ValidIE(const QString& ie, const QString& uf)
{
    const StateRule* rule = stateRule(uf);
    if (!rule || ie.isEmpty())
        return false;
    return taxids::ValidIE(ie, uf);
}

bool ValidCEP(const QString& cep, const QString& uf)
{
    const StateRule* rule = stateRule(uf);
    if (!rule || cep.size() != 8 || !allDigits(cep))
        return false;
    // The number drops leading zeros, which is why São Paulo starts at 1000: "01310" becomes 1310
    // and falls in its range.
    const int prefix = cep.left(5).toInt();
    return (prefix >= rule->cepFrom1 && prefix <= rule->cepTo1)
        || (prefix >= rule->cepFrom2 && prefix <= rule->cepTo2);
}

// Tests the form alone; the code is not looked up in a table.
bool ValidGenero(const QString& code)
{
    return code.size() == 2 && allDigits(code);
}

bool ValidClasseConsumo(const QString& codMod, const QString& codCons)
{
    static const QStringList energy = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                                       QStringLiteral("04"), QStringLiteral("05"), QStringLiteral("06"),
                                       QStringLiteral("07"), QStringLiteral("08")};
    static const QStringList water = {
        QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"),
        QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("07"), QStringLiteral("20"), QStringLiteral("21"),
        QStringLiteral("22"), QStringLiteral("23"), QStringLiteral("24"), QStringLiteral("25"), QStringLiteral("26"),
        QStringLiteral("27"), QStringLiteral("80"), QStringLiteral("90"), QStringLiteral("91"), QStringLiteral("92"),
        QStringLiteral("93"), QStringLiteral("94"), QStringLiteral("95"), QStringLiteral("96"), QStringLiteral("97"),
        QStringLiteral("99")};
    // The NF3e (66) is an energy bill too.
    if (codMod == QLatin1String("06") || codMod == QLatin1String("28") || codMod == QLatin1String("66"))
        return energy.contains(codCons);
    if (codMod == QLatin1String("29"))
        return water.contains(codCons);
    // Any other document model has no class list here, so every class is refused for it.
    return false;
}

QString ZeroLeftFill(const QString& text, int size)
{
    // Never cuts: "7" at size 3 becomes "007", while a text already at or over the size returns
    // unchanged.
    return text.size() >= size ? text : QString(size - text.size(), QLatin1Char('0')) + text;
}

bool ValidCstIcms(const QString& cst)
{
    if (cst.size() != 3 || cst[0] < u'0' || cst[0] > u'8')
        return false;
    const char16_t a = cst[1].unicode(), b = cst[2].unicode();
    // 00, 10, 20, 30, 40, 41, 50, 51, 60, 70, 90
    if (a < u'0' || a > u'9' || a == u'8')
        return false;
    // A final 1 is valid just for 41 and 51, so "041" passes and "011" fails.
    return b == u'0' || (b == u'1' && (a == u'4' || a == u'5'));
}

} // namespace sped
