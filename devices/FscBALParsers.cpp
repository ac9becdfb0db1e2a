/*
 * Turns the text a counter scale sent into a weight or a status code. Parse picks the parser by
 * model number; a parser cuts the weight out by control characters, labels or fixed columns, and
 * converts it with numberRule or decimal. Text that is no number becomes a status code or the
 * parser's own default. Two ways of counting meet here: at and charAt take positions from 1, while
 * QString and between take indexes from 0, which explains the many "+ 1". The State passed in
 * carries cut positions and the divisor, and takes back the frame and protocol.
 */
#include "devices/FscBALParsers.h"

#include <QStringList>

#include <algorithm>
#include <optional>

namespace balparse {

namespace {

constexpr QChar SOH(1), STX(2), ETX(3), LF(10), CR(13);

// The n characters at the 1-based position p (fewer at the end, none
// before the start).
QString at(const QString& s, int p, int n)
{
    // A start before the text shortens the count by the characters that lie outside: p = -1 with n
    // = 6 becomes the first four characters.
    if (p < 1) {
        n += p - 1;
        p = 1;
    }
    if (n <= 0 || p > s.size())
        return QString();
    return s.mid(p - 1, n);
}

// The character at the 1-based position p, a NUL outside the text.
QChar charAt(const QString& s, int p)
{
    // The NUL equals none of the control characters or letters the parsers compare with, so a test
    // beyond the end of a short reply simply fails.
    return p >= 1 && p <= s.size() ? s[p - 1] : QChar();
}

QString separators(QString t)
{
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t;
}

std::optional<double> decimal(const QString& t)
{
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    // An empty optional means "not a number", which keeps it apart from a weight that was read as
    // 0.
    if (!ok || t.trimmed().isEmpty())
        return std::nullopt;
    return v;
}

// Without a decimal point an integer divided by d, with one a decimal number.
std::optional<double> numberRule(const QString& t, int d)
{
    const QString x = t.trimmed();
    if (x.isEmpty())
        return std::nullopt;
    // The point decides the unit: with d = 1000 both "001234" and "1.234" give 1.234, because d is
    // left out once a point is present.
    if (x.contains(QLatin1Char('.')))
        return decimal(x);
    bool ok = false;
    const qlonglong v = x.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return double(v) / d;
}

double statusFallback(const QString& t, double v)
{
    // The first character after the blanks decides, in upper case only. Any other character, or an
    // empty text, gives the caller's v.
    const QString x = t.trimmed();
    const QChar c = x.isEmpty() ? QLatin1Char(' ') : x[0];
    if (c == QLatin1Char('I'))
        return kUnstable;
    if (c == QLatin1Char('N'))
        return kNegative;
    if (c == QLatin1Char('S'))
        return kOverload;
    return v;
}

double orFallback(std::optional<double> v, const QString& t, double def)
{
    // A number that was read wins even when it is 0; the status letters are looked at only after
    // the conversion failed.
    return v ? *v : statusFallback(t, def);
}

// From the first STX (or the start) up to before the next stop character
// (or the end).
QString between(const QString& r, int from, QChar stop)
{
    // The character at from is included and the stop is not. Passing the 1-based position of an
    // STX therefore starts right behind it.
    const int end = r.indexOf(stop, from);
    return end < 0 ? r.mid(from) : r.mid(from, end - from);
}

// Urano's cut: from two after the ":" up to the character two before the
// first "g".
QString uranoCut(const QString& t)
{
    // In "PESO L:  1,234kg" the ":" is at 7 and the "g" at 16, so six characters from position 9
    // are taken and trimmed to "1,234"; the "k" stays out. Without a "g" the count is negative and
    // the cut is empty.
    int p = t.indexOf(QLatin1Char(':')) + 1;
    if (p == 0)
        p = t.indexOf(QStringLiteral("N0")) + 1;
    const int g = t.indexOf(QLatin1Char('g')) + 1;
    return at(t, p + 2, (g - 2) - (p + 2) + 1).trimmed();
}

} // namespace

double Generic(const QString& r, State& s)
{
    // Both positions at 0 mean no cut was configured, which counts as no weight. A configured cut
    // that finds only blanks is a failed reading instead.
    if (r.isEmpty() || (s.posIni == 0 && s.posFim == 0))
        return kNoWeight;
    // posFim reaches at as a number of characters: posIni 3 and posFim 6 take characters 3 to 8.
    const QString cut = separators(at(r, s.posIni, s.posFim).trimmed());
    if (cut.isEmpty())
        return kFailed;
    return orFallback(numberRule(cut, 1000), cut, kNoWeight);
}

double Filizola(const QString& r)
{
    if (r.isEmpty())
        return kNoWeight;
    QString t = r.startsWith(STX) ? r.mid(1) : r;
    // An ETX ends the text wherever it stands; the CR counts only in a reply without one.
    const int etx = t.indexOf(ETX);
    if (etx >= 0)
        t = t.left(etx);
    else if (t.indexOf(CR) >= 0)
        t = t.left(t.indexOf(CR));
    if (t.isEmpty())
        return kNoWeight;
    t = separators(t);
    if (t.size() <= 10)
        return orFallback(numberRule(t, 1000), t, kNoWeight);
    // In a text of more than ten characters only the first six are the weight, always in
    // thousandths: "001234" followed by other fields gives 1.234. The fallback still sees the
    // whole text, whose first character is the same.
    const std::optional<double> v = decimal(t.left(6));
    return v ? *v / 1000 : statusFallback(t, kNoWeight);
}

double Toledo(const QString& r, State& s)
{
    if (r.isEmpty())
        return kNoWeight;
    // The last STX is taken, so of several frames in one reply the newest counts. a is its 1-based
    // position and also the index just behind it; without an STX it is 0.
    const int a0 = r.lastIndexOf(STX);
    const int a = a0 + 1;
    QString t;
    // The order of the branches matters: the two layouts known by a character at a fixed distance
    // from the STX are tried before those told apart only by their end character, which would
    // match them too.
    if (at(r, a + 1, 2) == u"02" && charAt(r, a + 60) == ETX) {
        s.frame = between(r, qMax(a0, 0), ETX);
        s.frameSet = true;
        s.protocol = QStringLiteral("Protocolo Eth");
        t = at(r, a + 6, 6);
    } else if (charAt(r, a + 21) == CR) {
        s.protocol = QStringLiteral("Protocolo A");
        if (r.size() >= 9 && (r[8].unicode() & 0x08))
            s.divisor = 100;
        t = at(r, a + 2, 6);
    } else if (r.indexOf(ETX, a) < 0) {
        // With neither ETX nor CR the text runs to the end of the reply and the protocol found
        // earlier is kept.
        if (r.indexOf(CR, a) >= 0)
            s.protocol = QStringLiteral("Protocolo C");
        t = between(r, a, CR);
    } else {
        s.protocol = QStringLiteral("Protocolo B");
        t = between(r, a, ETX);
    }
    t = separators(t.trimmed());
    // The divisor lives in the State, so a change to 100 also holds for later replies read with
    // the same State.
    return orFallback(numberRule(t, s.divisor), t, kNoWeight);
}

double Toledo2090(const QString& r)
{
    if (r.isEmpty())
        return kFailed;
    QString x = r;
    // The pair must be folded before the single CR. The other way round "\r\n" would give two line
    // ends, and an empty line could take the place of lines[1].
    x.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    x.replace(CR, LF);
    const QStringList lines = x.split(LF);
    if (lines.size() < 2)
        return kFailed;
    const QString& line = lines[1];
    const bool stx = charAt(line, 1) == STX || charAt(line, 2) == STX;
    if (!stx || (line.size() != 16 && line.size() != 17))
        return kFailed;
    const QString t = separators(at(line, 5, 7).trimmed());
    if (t.isEmpty())
        return kFailed;
    // The line length tells the resolution: "0012345" is 12.345 in a line of 16 characters and
    // 123.45 in one of 17.
    const std::optional<double> v = numberRule(t, line.size() == 16 ? 1000 : 100);
    if (!v)
        return kFailed;
    const QChar c = charAt(line, 3).toLower();
    if (c == QLatin1Char('r'))
        return -*v;
    if (c == QLatin1Char('s'))
        return kOverload;
    return *v;
}

double Toledo2180(const QString& r)
{
    if (r.isEmpty())
        return kNoWeight;
    // The six characters behind the mark hold five digits before the decimal point and one after
    // it: "000123" becomes "00012.3", that is 12.3.
    const int g = r.indexOf(QChar(96));
    if (g < 0)
        return kNoWeight;
    const QString six = r.mid(g + 1, 6);
    const QString t = separators(six.left(5) + QLatin1Char('.') + six.mid(5));
    return decimal(t).value_or(kNoWeight);
}

double Urano(const QString& r)
{
    int p = r.indexOf(QLatin1Char(':')) + 1;
    if (p == 0)
        p = r.indexOf(QStringLiteral("N0")) + 1;
    const int q = r.indexOf(QStringLiteral("PESO")) + 1;
    QString t = r;
    // The status cases replace the whole reply by one letter. A single letter skips the cut below,
    // fails as a number and is turned into its code in the last line.
    if (q > 0 && charAt(r, q - 2) == QLatin1Char(' '))
        t = QStringLiteral("I");
    else if (charAt(r, p + 1) == QLatin1Char('-'))
        t = QStringLiteral("N");
    if (t.size() > 1)
        t = uranoCut(t);
    if (t.isEmpty())
        return kNoWeight;
    t = separators(t);
    if (const std::optional<double> v = numberRule(t, 1000))
        return *v;
    return t.startsWith(QLatin1Char('I')) ? kUnstable : t.startsWith(QLatin1Char('N')) ? kNegative : kNoWeight;
}

double LucasTecValueBefore(const QString& text, const QString& marker)
{
    const int idx = text.indexOf(marker, 0, Qt::CaseInsensitive);
    if (idx < 0)
        return 0;
    // Trimming allows blanks between the number and the marker. The number is the last word before
    // it: "A 1,250kg B" with the marker "kg B" gives 1.25. Without a blank in front of that word
    // the result is 0.
    const QString before = text.left(idx).trimmed();
    const int blank = before.lastIndexOf(QLatin1Char(' '));
    if (blank < 0)
        return 0;
    return numberRule(separators(before.mid(blank + 1)), 1000).value_or(0);
}

double LucasTec(const QString& r)
{
    if (r.isEmpty())
        return kNoWeight;
    // Without an STX indexOf gives -1, so the text starts at index 0 and the whole reply is used.
    QString t = r.mid(r.indexOf(STX) + 1);
    if (!t.contains(QStringLiteral("kg B ")))
        t = QStringLiteral("I");
    if (t.size() < 2)
        return kNoWeight;
    const double l = LucasTecValueBefore(t, QStringLiteral("kg L"));
    const double tt = LucasTecValueBefore(t, QStringLiteral("kg T"));
    const double b = LucasTecValueBefore(t, QStringLiteral("kg B"));
    // A marker that is absent counts as 0 in these comparisons. Values of 1.3 for L, 0.2 for T and
    // 1.5 for B give 1.3; with L at 0 the result is 1.5.
    if (tt > b)
        return kNegative;
    return l > 0 ? l : b;
}

double Magna(const QString& r)
{
    const int lf = r.indexOf(LF);
    // Without an LF the line is not complete and the result is no weight.
    const QString line = lf < 0 ? QString() : r.left(lf);
    const int b = qMax(0, line.indexOf(QLatin1Char(' ')));
    const int k = line.indexOf(QLatin1Char('k'));
    const int end = k >= 0 ? k : line.size() - 1;
    // A "k" standing before the first blank makes the length negative, and mid would read -1 as
    // "up to the end"; qMax turns it into an empty text.
    QString t = line.mid(b, qMax(0, end - b)).trimmed();
    if (t.isEmpty())
        return kNoWeight;
    t = separators(t);
    std::optional<double> v;
    if (t.size() <= 10)
        v = numberRule(t, 1000);
    else if ((v = decimal(t.left(6))))
        *v /= 1000;
    if (v)
        return *v;
    return t.startsWith(QLatin1Char('N')) ? kNegative : kNoWeight;
}

double Digitron(const QString& r)
{
    if (r.isEmpty())
        return kFailed;
    // The limit of ten characters applies before the STX is taken off, so the STX uses up one of
    // them.
    QString t = r.left(10);
    if (t.startsWith(STX))
        t.remove(0, 1);
    if (t.indexOf(ETX) >= 0)
        t = t.left(t.indexOf(ETX));
    if (t.isEmpty())
        return kFailed;
    t = separators(t);
    // The last two digits are decimals here: "001234" is 12.34. An unreadable text counts as a
    // failed reading, not as no weight.
    return orFallback(numberRule(t, 100), t, kFailed);
}

double Magellan(const QString& r, State& s)
{
    QString t;
    // The length check also makes sure that the ninth character exists. Its bit 0x08 switches to
    // hundredths, and the divisor stays so in the State.
    if (r.size() > 20) {
        if (r[8].unicode() & 0x08)
            s.divisor = 100;
        t = at(r, 3, 6);
    } else {
        const int stx = r.indexOf(STX) + 1;
        t = between(r, stx, r.indexOf(ETX) < 0 ? CR : ETX);
    }
    t = t.trimmed();
    if (t.isEmpty())
        return kNoWeight;
    return orFallback(numberRule(t, s.divisor), t, kNoWeight);
}

double UranoPOP(const QString& r)
{
    QString t;
    const int i = r.indexOf(QStringLiteral("PESO L:"));
    if (i >= 0) {
        // Sixteen characters from the label hold the label and its weight, so uranoCut cannot pick
        // up a "g" from further on.
        t = r.mid(i, 16);
        if (t.size() > 1)
            t = uranoCut(t);
    } else if (r.contains(QStringLiteral("kg"))) {
        // Six characters are taken, leaving out the one right before "kg": in " 1,234 kg" the unit
        // starts at position 8, so characters 1 to 6 give 1.234.
        t = at(r, r.indexOf(QStringLiteral("kg")) + 1 - 7, 6);
    }
    t = t.trimmed();
    if (t.isEmpty())
        return kNoWeight;
    t = separators(t);
    if (const std::optional<double> v = numberRule(t, 1000))
        return *v;
    return t.startsWith(QLatin1Char('I')) ? kUnstable : t.startsWith(QLatin1Char('N')) ? kNegative : kNoWeight;
}

double Lider(const QString& r)
{
    if (r.isEmpty())
        return kNoWeight;
    QString t = r;
    int a = r.lastIndexOf(QStringLiteral("E") + STX, -1, Qt::CaseInsensitive);
    if (a < 0)
        a = r.lastIndexOf(QStringLiteral("I") + STX, -1, Qt::CaseInsensitive);
    if (a >= 0) {
        // The reply is cut behind the status letter and its STX first, so that the search for the
        // last SOH cannot land in a later, unfinished frame.
        t = r.left(a + 2);
        t = t.mid(qMax(0, t.lastIndexOf(SOH)));
    }
    if (t.startsWith(SOH))
        t.remove(0, 1);
    if (t.endsWith(STX))
        t.chop(1);
    // Blanks used as padding become zeros, so a blank inside the field does not stop the
    // conversion: " 1.234E" ends as "01.234", which is 1.234.
    t.replace(QLatin1Char(' '), QLatin1Char('0'));
    t = separators(t);
    if (t.isEmpty())
        return kNoWeight;
    const QChar last = t.back().toUpper();
    t.chop(1);
    if (last == QLatin1Char('E'))
        return decimal(t).value_or(kNoWeight);
    if (last == QLatin1Char('I'))
        return kUnstable;
    return kNoWeight;
}

namespace {
QString afterPlus(const QString& r)
{
    // Without a "+" the index is 0 and the first seven characters are taken.
    return r.mid(r.indexOf(QLatin1Char('+')) + 1, 7);
}
} // namespace

double Rinnert(const QString& r)
{
    QString t = afterPlus(r);
    // A six-character weight leaves its ETX as the seventh character: "+01,234" and ETX give
    // 1.234. The number is not divided.
    if (t.endsWith(ETX))
        t.chop(1);
    if (t.isEmpty())
        return kNoWeight;
    t = separators(t);
    return orFallback(decimal(t), t, kNoWeight);
}

double Muller(const QString& r)
{
    QString t = afterPlus(r);
    if (t.endsWith(ETX)) {
        t.chop(1);
    } else {
        QString digits;
        for (QChar c : t)
            if (c.isDigit())
                digits += c;
        t = digits;
    }
    if (t.isEmpty())
        return kNoWeight;
    t = separators(t);
    return orFallback(decimal(t), t, kNoWeight);
}

double Saturno(const QString& r)
{
    if (r.isEmpty())
        return kNoWeight;
    int end = r.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive);
    if (end < 0)
        end = r.indexOf(QLatin1Char('O'));
    if (end < 0)
        return kNoWeight;
    QString t = r.left(end);
    // Codes 176 to 185 are the digits "0" to "9" plus 128. The codes 177, 46, 178 become "1.2";
    // other characters stay as they are.
    for (QChar& c : t)
        if (c.unicode() >= 176 && c.unicode() <= 185)
            c = QChar(u'0' + (c.unicode() - 176));
    return orFallback(decimal(t), t, kNoWeight);
}

double AFTS(const QString& r)
{
    if (r.isEmpty())
        return kNoWeight;
    QString t = at(r.left(10), 2, 7).trimmed();
    // The field arrives with its last digit first: "432.100" turns into "001.234", so 1.234.
    std::reverse(t.begin(), t.end());
    t = separators(t);
    return orFallback(decimal(t), t, kNoWeight);
}

double Libratek(const QString& reply, int posIni, int posFim, QString* text)
{
    const QString t = separators(at(reply, posIni, posFim).trimmed());
    // The cut text is handed out before the status is checked, so the caller gets it for unstable
    // and overload replies too.
    if (text)
        *text = t;
    const QString status = reply.left(2);
    // With both positions still 0 the cut is empty, and even a stable reply gives a failed
    // reading.
    if (status == u"ST")
        return decimal(t).value_or(kFailed);
    if (status == u"OL")
        return charAt(reply, 7) == QLatin1Char('-') ? kNegative : kOverload;
    if (status == u"US")
        return kUnstable;
    return kNoWeight;
}

double Micheletti(const QString& r)
{
    if (r.isEmpty())
        return kNoWeight;
    return decimal(separators(at(r.left(10), 4, 7).trimmed())).value_or(kNoWeight);
}

double Alfa(const QString& r)
{
    if (r.isEmpty())
        return kNoWeight;
    const QString t = separators(at(r.left(10), 5, 6).trimmed());
    if (t.isEmpty())
        return kNoWeight;
    if (const std::optional<double> v = numberRule(t, 100))
        return *v;
    // The status letter is looked for at the start of the whole reply, not in the cut, which
    // begins at character 5.
    return statusFallback(r.trimmed(), kNoWeight);
}

double Toledo9091(const QString& r)
{
    if (r.isEmpty() || !r.contains(STX))
        return kFailed;
    // A blank at position 4 moves the six-character field one place on. The number is taken whole:
    // "001234" gives 1234.
    const QString t = charAt(r, 4) != QLatin1Char(' ') ? at(r, 4, 6) : at(r, 5, 6);
    bool ok = false;
    const qlonglong v = t.trimmed().toLongLong(&ok);
    return ok ? double(v) : kNoWeight;
}

namespace {
double weightech(const QString& r, int length, int from, int count)
{
    const int lf = r.indexOf(LF);
    const QString t = lf >= 0 ? r.mid(lf + 1, length) : r;
    // Only a line of the full length is read, so the fixed columns below hold and t[0] exists. A
    // reply cut short gives no weight.
    if (t.size() != length)
        return kNoWeight;
    if (t[0] == QLatin1Char('1'))
        return kUnstable;
    return decimal(separators(at(t, from, count))).value_or(kNoWeight);
}
} // namespace

double WeightechWT1000(const QString& r)
{
    return weightech(r, 25, 19, 7);
}

double WeightechWT3000(const QString& r)
{
    return weightech(r, 16, 8, 7);
}

double MarelCG62XL(const QString& r, State& s)
{
    if (r.isEmpty())
        return kFailed;
    const int stx = r.lastIndexOf(STX);
    // The frame runs from the last STX to the end of the reply; without an STX it is the whole
    // reply.
    s.frame = r.mid(qMax(0, stx));
    s.frameSet = true;
    QString t = separators(at(r, stx + 1 + 14, 9).trimmed());
    if (t.contains(QLatin1Char('.')))
        return orFallback(decimal(t), t, kFailed);
    // The divisor of 1 leaves a number without a point as whole units.
    return orFallback(numberRule(t, 1), t, kFailed);
}

double Toledo2090N(const QString& r, State& s)
{
    const int s0 = r.indexOf(STX);
    const int sp = s0 + 1;
    s.frame = between(r, qMax(0, s0), ETX);
    s.frameSet = true;
    const QString weight = separators(at(r, sp + 4, 6).trimmed());
    const QString tare = separators(at(r, sp + 10, 6).trimmed());
    if (weight.isEmpty())
        return kNoWeight;
    const std::optional<double> w = numberRule(weight, 1000);
    const std::optional<double> t = decimal(tare);
    // Both fields must be numbers, so a blank tare gives no weight even when the weight itself can
    // be read. The tare is only compared with 0, so it needs no divisor.
    if (!w || !t)
        return kNoWeight;
    const QChar c = charAt(r, 3).toLower();
    // The letters depend on the tare: "s" is an overload without one but no weight with one, and
    // unstable is "x" without and "y" with a tare.
    if (!(*t > 0)) {
        if (c == QLatin1Char('x'))
            return kUnstable;
        if (c == QLatin1Char('r'))
            return kNegative;
        if (c == QLatin1Char('s'))
            return kOverload;
        return *w;
    }
    if (c == QLatin1Char('y'))
        return kUnstable;
    if (c == QLatin1Char('s'))
        return kNoWeight;
    return *w;
}

double ToledoBCS21(const QString& r)
{
    if (r.isEmpty())
        return kNoWeight;
    const QString t = separators(between(r, r.lastIndexOf(STX) + 1, CR).trimmed());
    const QString head = t.left(2).toUpper();
    // Only "S+" leads to a number, read from the eight characters behind it: "S+   1,234" gives
    // 1.234.
    if (head == u"S+")
        return decimal(at(t, 3, 8)).value_or(kFailed);
    if (head == u"S-")
        return kNegative;
    if (head == u"D+" || head == u"D-")
        return kUnstable;
    return kNoWeight;
}

double Precision(const QString& r)
{
    // STX, the status character, then the weight
    const int s0 = r.indexOf(STX);
    const QString frame = between(r, s0 + 1, CR);
    const QChar status = frame.isEmpty() ? QChar() : frame[0].toUpper();
    QString weight = at(r, s0 + 1 + 2, 6).trimmed();
    if (weight.isEmpty())
        return kNoWeight;
    if (QStringLiteral("HILMT").contains(status))
        weight.prepend(QLatin1Char('-'));
    const std::optional<double> w = numberRule(separators(weight), 1000);
    // The number is checked before the status, so an unreadable weight gives no weight whatever
    // the status character says.
    if (!w)
        return kNoWeight;
    if (status == QLatin1Char('G') || status == QLatin1Char('F'))
        return kNoWeight;
    if (status == QLatin1Char('A') || status == QLatin1Char('@'))
        return kUnstable;
    if (QStringLiteral("HTMLI").contains(status))
        return kNegative;
    return *w;
}

double DigitronUL(const QString& r)
{
    if (r.isEmpty())
        return kFailed;
    QString t = r.left(8);
    // Each lead character is tried once, in this order: "D0001234" becomes "0001234", so 12.34,
    // and "DF@" in front would go entirely.
    for (QChar lead : {QLatin1Char('D'), QLatin1Char('F'), QLatin1Char('@')})
        if (t.startsWith(lead))
            t.remove(0, 1);
    if (t.isEmpty())
        return kFailed;
    t = separators(t);
    return orFallback(numberRule(t, 100), t, kFailed);
}

double Parse(int model, const QString& r, State& s)
{
    // The numbers must stay equal to the values of TFscBALModelo; a model inserted in the middle
    // of that enum shifts all cases after it. Models 0 and 16 and unknown numbers reach the
    // generic parser.
    switch (model) {
    case 1: return Filizola(r);
    case 2: return Toledo(r, s);
    case 3: return Toledo2090(r);
    case 4: return Toledo2180(r);
    case 5: return Urano(r);
    case 6: return LucasTec(r);
    case 7: return Magna(r);
    case 8: return Digitron(r);
    case 9: return Magellan(r, s);
    case 10: return UranoPOP(r);
    case 11: return Lider(r);
    case 12: return Rinnert(r);
    case 13: return Muller(r);
    case 14: return Saturno(r);
    case 15: return AFTS(r);
    case 17: return Libratek(r, s.posIni, s.posFim);
    case 18: return Micheletti(r);
    case 19: return Alfa(r);
    case 20: return Toledo9091(r);
    case 21: return WeightechWT1000(r);
    case 22: return MarelCG62XL(r, s);
    case 23: return WeightechWT3000(r);
    case 24: return Toledo2090N(r, s);
    case 25: return ToledoBCS21(r);
    case 26: return Precision(r);
    case 27: return DigitronUL(r);
    default: return Generic(r, s);
    }
}

} // namespace balparse
