#include "core/TextRoutines.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlRecord>
#include <QThread>

#include <stdexcept>

namespace textroutines {

QString RemoveAccents(const QString& text)
{
    static const QString from = QStringLiteral("àâãáäÀÂÃÁÄêéèëÊÉÈËíìïîÍÌÏÎôõóòöÔÕÓÒÖûúùüÛÚÙÜçÇñÑ");
    static const QString to = QStringLiteral("aaaaaAAAAAeeeeEEEEiiiiIIIIoooooOOOOOuuuuUUUUcCnN");
    QString out = text;
    for (QChar& c : out) {
        const qsizetype i = from.indexOf(c);
        if (i >= 0)
            c = to.at(i);
    }
    return out;
}

QString BlankString(int count)
{
    return count > 0 ? QString(count, QLatin1Char(' ')) : QString();
}

QString Spaces(int count)
{
    return BlankString(count);
}

QString PadRight(const QString& text, int width)
{
    return text.size() >= width ? text : text + BlankString(width - int(text.size()));
}

static QString alignOne(const Column& c)
{
    const int pad = c.width - int(c.text.size());
    if (pad <= 0)
        return c.text;
    if (c.alignment == u"E")
        return c.text + BlankString(pad);
    if (c.alignment == u"D")
        return BlankString(pad) + c.text;
    if (c.alignment == u"C")
        return BlankString(pad / 2) + c.text + BlankString(pad / 2);
    return c.text;
}

QString AlignThreeColumns(const Column& a, const Column& b, const Column& c)
{
    return alignOne(a) + alignOne(b) + alignOne(c);
}

void MonthName(int month, QString& out)
{
    static const char* const names[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                                        "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
    if (month >= 1 && month <= 12)
        out = QString::fromUtf8(names[month - 1]);
}

QString MonthName(int month)
{
    QString out;
    MonthName(month, out);
    return out;
}

QString PlaceAndDateLine(const QString& city, const QDate& date, bool twoDigitDay)
{
    return city + QStringLiteral(", ") + date.toString(twoDigitDay ? QStringLiteral("dd") : QStringLiteral("d")) + QStringLiteral(" de ")
        + MonthName(date.month()) + QStringLiteral(" de ") + date.toString(QStringLiteral("yyyy")) + u'.';
}

namespace {

const char* const kHundreds[] = {"CENTO", "DUZENTOS", "TREZENTOS", "QUATROCENTOS", "QUINHENTOS",
                                 "SEISCENTOS", "SETECENTOS", "OITOCENTOS", "NOVECENTOS"};
const char* const kTeens[] = {"ONZE", "DOZE", "TREZE", "QUATORZE", "QUINZE",
                              "DEZESSEIS", "DEZESSETE", "DEZOITO", "DEZENOVE"};
const char* const kTens[] = {"DEZ", "VINTE", "TRINTA", "QUARENTA", "CINQUENTA",
                             "SESSENTA", "SETENTA", "OITENTA", "NOVENTA"};
const char* const kUnits[] = {"UM", "DOIS", "TRÊS", "QUATRO", "CINCO", "SEIS", "SETE", "OITO", "NOVE"};

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// Words of a group of three digits, with the blanks the layout expects.
QString groupWords(int g)
{
    if (g == 100)
        return QStringLiteral("CEM ");
    const int h = g / 100, t = (g / 10) % 10, u = g % 10;
    QString s;
    if (h > 0)
        s += u8(kHundreds[h - 1]) + (t + u > 0 ? QStringLiteral(" E ") : QStringLiteral(" "));
    if (t == 1 && u > 0) {
        s += QLatin1Char(' ') + u8(kTeens[u - 1]);
    } else {
        if (t > 0)
            s += QLatin1Char(' ') + u8(kTens[t - 1]) + (u > 0 ? QStringLiteral(" E ") : QStringLiteral(" "));
        if (u > 0)
            s += QLatin1Char(' ') + u8(kUnits[u - 1]);
        else
            s += QLatin1Char(' ');
    }
    s += QLatin1Char(' ');
    return s;
}

QString collapseBlanks(const QString& s)
{
    QString out;
    out.reserve(s.size());
    bool prevBlank = false;
    for (QChar c : s) {
        if (c == QLatin1Char(' ')) {
            if (!prevBlank)
                out.append(c);
            prevBlank = true;
        } else {
            out.append(c);
            prevBlank = false;
        }
    }
    return out;
}

} // namespace

QString AmountInWords(Money amount)
{
    const Money x = amount.round2();
    if (!x.isPositive())
        return QStringLiteral(" ");
    const int64_t centsTotal = x.raw() / 100;
    const int cents = int(centsTotal % 100);
    int64_t integer = centsTotal / 100;
    if (integer >= 1000000000000000LL)
        integer %= 1000000000000000LL;   // the layout covers amounts below 10^15

    QString centsText = QStringLiteral(" ");
    if (cents > 0)
        centsText = groupWords(cents) + (cents == 1 ? QStringLiteral("CENTAVO") : QStringLiteral("CENTAVOS"));

    int groups[5];   // units, thousands, millions, billions, trillions
    int64_t rest = integer;
    for (int& g : groups) {
        g = int(rest % 1000);
        rest /= 1000;
    }

    QString tail;
    if (integer > 0) {
        // Exact millions, billions or trillions take "DE REAIS".
        const bool takesDe = groups[0] == 0 && groups[1] == 0;
        tail = integer == 1 ? QStringLiteral("REAL") : (takesDe ? QStringLiteral(" DE REAIS") : QStringLiteral(" REAIS"));
        if (cents > 0)
            tail += QStringLiteral(" E   ");
        tail += centsText;
    } else {
        tail = centsText;
    }

    static const char* const singular[] = {"", "MIL,", "MILHÃO,", "BILHÃO,", "TRILHÃO,"};
    static const char* const plural[] = {"", "MIL,", "MILHÕES,", "BILHÕES,", "TRILHÕES,"};
    QString built = tail;
    bool lowest = true;   // no group written yet: this scale word meets the currency word
    for (int i = 0; i < 5; ++i) {
        const int g = groups[i];
        if (g <= 0)
            continue;
        QString scale = i == 0 ? QStringLiteral("   ") : u8(g == 1 ? singular[i] : plural[i]);
        if (lowest && i > 0)
            scale.chop(1);   // no comma right before the currency word
        built = groupWords(g) + scale + QStringLiteral("   ") + built;
        lowest = false;
    }
    return collapseBlanks(built);
}

namespace {
QString dateFormat(bool usFormat) { return usFormat ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("dd/MM/yyyy"); }
} // namespace

QString LastDayOfMonthText(const QString& dateText, bool usFormat)
{
    return LastDayOfMonthText(QDate::fromString(dateText.trimmed(), dateFormat(usFormat)), usFormat);
}

QString FirstDayOfMonthText(const QDate& date, bool usFormat)
{
    return date.isValid() ? QDate(date.year(), date.month(), 1).toString(dateFormat(usFormat)) : QString();
}

QString LastDayOfMonthText(const QDate& date, bool usFormat)
{
    return date.isValid() ? QDate(date.year(), date.month(), date.daysInMonth()).toString(dateFormat(usFormat)) : QString();
}

QString ComputeEanCheckDigit(const QString& digits)
{
    int sum = 0;
    for (int i = 0; i < digits.size(); ++i) {
        const QChar c = digits.at(i);
        if (c.unicode() < '0' || c.unicode() > '9')
            throw std::invalid_argument("'" + digits.toStdString() + "' is not a valid integer value");
        const int d = c.unicode() - '0';
        sum += (i % 2 == 0) ? d : 3 * d;
    }
    const int r = sum % 10;
    return QString::number(r == 0 ? 0 : 10 - r);
}

QString SplitPathAtLastBackslash(const QString& path, int part)
{
    const qsizetype pos = path.lastIndexOf(QLatin1Char('\\'));
    if (part == 1)
        return pos < 0 ? QString() : path.left(pos + 1);
    return pos < 0 ? path : path.mid(pos + 1);
}

bool SaveQueryToTextFile(QSqlQuery& query, const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    if (!query.isForwardOnly())
        query.seek(QSql::BeforeFirstRow);
    while (query.next()) {
        const QSqlRecord r = query.record();
        QString line;
        for (int i = 0; i < r.count(); ++i)
            line += r.value(i).toString();
        line += QLatin1Char('\n');
        f.write(line.toUtf8());
    }
    return true;
}

void WaitSeconds(double seconds)
{
    QElapsedTimer t;
    t.start();
    const qint64 ms = qint64(seconds * 1000);
    while (t.elapsed() < ms) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
}

} // namespace textroutines
