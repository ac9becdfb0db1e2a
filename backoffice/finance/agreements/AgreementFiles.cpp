/*
 * Builds the fixed-position lines, the printed summary and the due dates of the agreement lists.
 * Numeric fields pass through digits(), which zero-fills them or throws ExportError, so a value
 * that does not fit stops the line instead of shifting its positions. Callers turn amounts into
 * cents with WholeCents, format row by row and hand the finished list to WriteLines. SummaryLines
 * is laid out for paper and cuts long texts rather than refusing them.
 */
#include "backoffice/finance/agreements/AgreementFiles.h"
#include "core/SystemTexts.h"

#include "core/IniFile.h"
#include "core/TextRoutines.h"
#include "textprint/TextPrinter.h"

#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace agreements {

ExportSettings& ExportSettings::instance()
{
    // One object for the whole program, made on the first call with both texts empty and handed
    // out by mutable reference; ReadExportSettings returns a separate value and leaves this one as
    // it is.
    static ExportSettings s;
    return s;
}

ExportSettings ReadExportSettings(const IniFile& ini)
{
    ExportSettings s;
    s.folder = ini.readString(u"Marlune"_s, u"PastaExportacaoConvenio"_s);
    s.partnerPayrollName = ini.readString(u"Marlune"_s, u"NomeConvenioFolha500"_s);
    return s;
}

QString PartnerFileName(const QString& partnerName)
{
    QString out;
    // The ASCII test is needed because isLetterOrNumber also accepts letters of other scripts.
    // "Açúcar & Cia" becomes "Acucar___Cia": two spaces and the & give one underscore apiece.
    for (QChar c : textroutines::RemoveAccents(partnerName.trimmed()))
        out += (c.unicode() < 128 && c.isLetterOrNumber()) ? c : u'_';
    out = out.left(60);
    return out.isEmpty() ? u"CONVENIO"_s : out;
}

namespace {

bool flag(const QSqlRecord& r, const QString& field) { return r.value(field).toInt() != 0; }
int intOf(const QSqlRecord& r, const QString& field) { return r.value(field).toInt(); }

// The date of the month counted from January of year (13 is January of
// the next year) on the day given, or on the month's last day when it is
// shorter.
QDate onDay(int year, int month, int day)
{
    const QDate first = QDate(year, 1, 1).addMonths(month - 1);
    return QDate(first.year(), first.month(), std::clamp(day, 1, first.daysInMonth()));
}

// A whole number of at most width digits, zero-filled; anything else is
// refused with the field's name.
QString digits(const QString& text, int width, const QString& field)
{
    const QString t = text.trimmed();
    bool ok = false;
    // Converting first drops leading zeros, so "000123" fits 3 positions as "123"; "42" in 6
    // becomes "000042" and "1234567" in 6 is refused below. Empty text fails the conversion.
    const qlonglong n = t.toLongLong(&ok);
    if (!ok || n < 0)
        throw ExportError(field + u" \""_s + text + u"\" não é um número inteiro."_s);
    const QString s = QString::number(n).rightJustified(width, u'0');
    if (s.size() > width)
        throw ExportError(field + u" "_s + t + u" não cabe em "_s + QString::number(width) + u" posições do arquivo."_s);
    return s;
}

QString number(qlonglong n, int width, const QString& field)
{
    if (n < 0)
        throw ExportError(field + u" negativo ("_s + QString::number(n) + u") não pode ser exportado."_s);
    return digits(QString::number(n), width, field);
}

} // namespace

QDate PeriodDueDate(const QDate& end, const QSqlRecord& p)
{
    const int d = end.day();
    const bool february = end.month() == 2;
    int closingDay = intOf(p, u"Dtafec"_s);
    if (closingDay < 1 || closingDay > (february ? 28 : 31))
        closingDay = february ? 28 : 30;
    // The closing moves to the next month when its day is at least 10 past the period's last day:
    // an end of 10 January with Dtafec 25 gives 25 >= 20, so month 2, while Dtafec 15 stays in
    // January. The month may pass 12; onDay() carries it into the next year.
    int month = end.month() + (closingDay >= d + 10 ? 1 : 0);
    const bool closingInFebruary = QDate(end.year(), 1, 1).addMonths(month - 1).month() == 2;
    // The February cut follows the closing month, before the two flags below move the due date on:
    // Dtaven 31 with a February closing and Aposfec set gives 28 March.
    int dueDay = intOf(p, u"Dtaven"_s);
    if (closingInFebruary && dueDay > 28)
        dueDay = 28;
    else if (dueDay < 1 || dueDay > 31)
        dueDay = 30;
    if (flag(p, u"Aposfec"_s))
        ++month;
    if (flag(p, u"Aposent"_s))
        ++month;
    return onDay(end.year(), month, dueDay);
}

QDate ClosedListDueDate(const QDate& base, const QSqlRecord& p)
{
    // Up to three months are added. Base 20 May with Dtafec 15 goes to June, since 15 < 20, and to
    // July when Aposfec is set as well.
    int month = base.month() + (intOf(p, u"Dtafec"_s) < base.day() ? 1 : 0) + (flag(p, u"Aposfec"_s) ? 1 : 0) + (flag(p, u"Aposent"_s) ? 1 : 0);
    const bool february = QDate(base.year(), 1, 1).addMonths(month - 1).month() == 2;
    const int day = february && intOf(p, u"Dtaent"_s) > 28 ? 28 : base.day();
    return onDay(base.year(), month, day);
}

int64_t WholeCents(Money value)
{
    // raw() counts ten-thousandths, hence the division: 12.345 rounds to 12.35, raw 123500, which
    // is 1235 cents. Rounding first keeps the division from dropping a fraction.
    return value.rounded(2, Money::Rounding::HalfAwayFromZero).raw() / 100;
}

QString DatasulLine(int lineNumber, const DatasulRow& r)
{
    // An invalid QDate has month and year 0, which number() would accept and write as "00" and
    // "0000".
    if (!r.due.isValid())
        throw ExportError(u"Venda da matrícula "_s + r.memberRegistration + u" sem data de vencimento."_s);
    const QString blanks8(8, u' ');
    return u"\""_s + number(lineNumber, 5, u"Número da linha"_s) + u"001"_s
           + digits(r.partnerRegistration, 3, u"Matrícula do conveniado"_s) + digits(r.memberRegistration, 8, u"Matrícula"_s) + u"554"_s
           + u"01"_s + u"000000"_s + number(r.cents, 11, u"Valor da matrícula "_s + r.memberRegistration) + u"000"_s
           + number(r.due.month(), 2, u"Mês"_s) + number(r.due.year(), 4, u"Ano"_s) + u"01"_s + blanks8 + u"00"_s + u"1"_s + u"554"_s
           + blanks8 + u"\""_s;
}

QString PayrollLayoutCode(const QString& partnerName, const QString& settingName)
{
    return !settingName.isEmpty() && partnerName == settingName ? u"500"_s : u"300"_s;
}

QString PayrollLine(const QString& code, const PayrollRow& r)
{
    return u"5"_s + number(r.year, 4, u"Ano"_s) + number(r.month, 2, u"Mês"_s) + code + u"0001"_s + u"1"_s
           + digits(r.memberRegistration, 6, u"Matrícula"_s) + u"000"_s + u"E"_s + u"00000"_s + u"01"_s + u"T"_s + u"00"_s + u"507"_s
           + u"00000"_s + number(r.cents, 11, u"Valor da matrícula "_s + r.memberRegistration);
}

void WriteLines(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& l : lines)
        bytes += textprint::TextPrinter::Encode(l) + "\r\n";
    // QSaveFile writes to a temporary file and replaces the target at commit(), so a failed open,
    // write or commit leaves an earlier file untouched.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw ExportError(u"Não foi possível gravar o arquivo "_s + path + u": "_s + systemtexts::failureText(f.errorString()));
}

QStringList SummaryLines(const SummaryInput& in)
{
    using textroutines::Column;
    const QString si = QString(QChar(textprint::CondensedOn));
    // Cut at 100 and padded to 110, so the right-hand texts start in the same column with a gap
    // before them.
    auto head = [](const QString& text) { return textroutines::PadRight(text.left(100), 110); };
    const QString separator = si + QString(137, u'-');
    int page = 1;
    QStringList out;
    auto pageHead = [&] {
        out << QString();
        out << head(in.companyName + u" ("_s + in.storeCode + u")"_s) + u"PAGINA   : "_s + QString::number(page).rightJustified(3, u'0');
        out << si + head(u"END. COM. : "_s + in.address + u"  Fone(s): "_s + in.phone);
        out << si + head(u"CNPJ: "_s + in.cnpj + u"  INSC.EST.: "_s + in.stateRegistration + u"  INSC.MUN.: "_s + in.municipalRegistration)
                   + u"EMISSAO  : "_s + in.shiftOpening;
        out << si + head(u"CLIENTE   : "_s + in.partnerName) + u"HORA     : "_s + in.time;
        out << si + head((in.closedList ? u"VENCIMENTO  : "_s : u"EMISSAO  : "_s) + in.dateText);
        out << separator;
        out << si + textroutines::AlignThreeColumns({u"CODIGO"_s, 10, u"E"_s}, {u"MATRICULA"_s, 10, u"E"_s}, {u"FUNCIONARIO"_s, 60, u"E"_s})
                   + textroutines::AlignThreeColumns({u"VALOR"_s, 12, u"D"_s}, {}, {});
        out << separator;
    };
    pageHead();
    int counter = 10;
    for (const QSqlRecord& r : in.members) {
        if (counter >= in.linesPerPage) {
            out << QString(QChar(textprint::FormFeed));
            ++page;
            pageHead();
            counter = 10;
        }
        out << si
                   + textroutines::AlignThreeColumns({r.value(u"Codigo"_s).toString(), 10, u"E"_s}, {r.value(u"Matricula"_s).toString(), 10, u"E"_s},
                                                     {r.value(u"Funcionario"_s).toString().left(60), 60, u"E"_s})
                   + textroutines::AlignThreeColumns({Money::fromDb(r.value(u"Valor"_s)).format(u"#,##0.00"), 12, u"D"_s}, {}, {});
        ++counter;
    }
    out << separator;
    auto total = [&](const QString& label, const QString& value) {
        out << si + QString(20, u' ') + textroutines::AlignThreeColumns({label, 60, u"D"_s}, {value, 12, u"D"_s}, {});
    };
    total(u"SUB-TOTAL:"_s, in.subtotal);
    total(u"DESCONTO:"_s, in.discount);
    total(in.closedList ? u"TOTAL FATURA:"_s : u"TOTAL:"_s, in.total);
    out << separator;
    out << si + u" "_s << si + u" "_s;
    out << QString(QChar(textprint::FormFeed));
    return out;
}

} // namespace agreements
