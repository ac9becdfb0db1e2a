/*
 * Checks the typed fields of a fee entry and turns them into a range of months whose fees the data
 * module generates. ValidateEntry stops at the first refusal, and an empty Refusal means the entry
 * passed. RegistrarMensalidade does not check again: it converts the texts, generates the fees and
 * then writes the audit row, so validation has to come first.
 */
#include "backoffice/school/FeeEntry.h"

#include "core/TNucleo.h"
#include "core/TdtmSistema.h"

namespace schoolfees {

namespace {

// The texts are UTF-8 literals with accents, hence fromUtf8.
QString box(const char* title, const char* body)
{
    return QString::fromUtf8(title) + QStringLiteral("\n\n") + QString::fromUtf8(body);
}

// A month or year field: refused when not a number, or not above zero
// (or, for a month, above 12).
Refusal checkNumber(const QString& text, Field field, const char* title, const char* notPositive, int max)
{
    bool ok = false;
    // Blank text, 3,5 or a number too large for an int all leave ok false and are refused as not
    // numeric.
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        return {field, box(title, "VOCÊ PRECISA INFORMAR UM VALOR NÚMERICO VÁLIDO.")};
    if (n <= 0)
        return {field, box(title, notPositive)};
    // A max of 0 means no upper limit, as for the years; with 12, month 13 is refused.
    if (max > 0 && n > max)
        return {field, box(title, "VOCÊ PRECISA INFORMAR UM MÊS DE 1 A 12.")};
    return {};
}

} // namespace

Refusal ValidateEntry(const FeeEntryInput& in)
{
    if (in.company.trimmed().isEmpty())
        return {Field::Company, box("EMPRESA", "VOCÊ PRECISA SELECIONAR UMA EMPRESA VÁLIDA PARA EFETUAR O LANÇAMENTO.")};
    if (in.student.trimmed().isEmpty())
        return {Field::Student, box("ALUNO", "VOCÊ PRECISA SELECIONAR UMA MATRÍCULA VÁLIDA PARA EFETUAR O LANÇAMENTO.")};
    // The condition is true when there is a refusal, through Refusal's bool operator.
    if (Refusal r = checkNumber(in.startMonth, Field::StartMonth, "MENSALIDADE INICIAL",
                                "VOCÊ PRECISA INFORMAR UM VALOR NÚMERICO MAIOR DO QUE ZERO PARA A MENSALIDADE INICIAL.", 12))
        return r;
    if (Refusal r = checkNumber(in.startYear, Field::StartYear, "ANO INICIAL",
                                "VOCÊ PRECISA INFORMAR UM VALOR NÚMERICO MAIOR DO QUE ZERO PARA O ANO INICIAL.", 0))
        return r;
    if (Refusal r = checkNumber(in.endMonth, Field::EndMonth, "MENSALIDADE FINAL",
                                "VOCÊ PRECISA INFORMAR UM VALOR NÚMERICO MAIOR DO QUE ZERO PARA A MENSALIDADE FINAL.", 12))
        return r;
    if (Refusal r = checkNumber(in.endYear, Field::EndYear, "ANO FINAL",
                                "VOCÊ PRECISA INFORMAR UM VALOR NÚMERICO MAIOR DO QUE ZERO PARA O ANO FINAL.", 0))
        return r;
    return {};
}

// Months are not padded: March to December reads 3/2026 a 12/2026.
QString RegistrationLogText(const TdtmEscolar::FeeRange& r)
{
    return QStringLiteral("Ins. Mensalidade - Aluno: ") + r.student + QStringLiteral(" Vlr.Mensal.: ") + r.monthlyValue.toPlainText()
        + QString::fromUtf8(" Período: ") + QString::number(r.startMonth) + QLatin1Char('/') + QString::number(r.startYear)
        + QStringLiteral(" a ") + QString::number(r.endMonth) + QLatin1Char('/') + QString::number(r.endYear);
}

int RegistrarMensalidade(TdtmEscolar& dm, TNucleo& nucleo, const FeeEntryInput& in, const QString& module, const QString& user)
{
    TdtmEscolar::FeeRange r;
    r.company = in.company;
    r.student = in.student;
    r.account = in.account;
    r.note = in.note;
    r.monthlyValue = in.monthlyValue;
    r.discount = in.discount;
    // Without an ok flag, a text that never passed the checks would quietly become 0 here.
    r.startMonth = in.startMonth.trimmed().toInt();
    r.startYear = in.startYear.trimmed().toInt();
    r.endMonth = in.endMonth.trimmed().toInt();
    r.endYear = in.endYear.trimmed().toInt();
    const int title = dm.GenerateMonthlyFees(r, module, user);
    // Written after the fees, so an exception while generating them leaves no audit row.
    TdtmSistema(nucleo).WriteSystemLog(module, user, RegistrationLogText(r));
    return title;
}

} // namespace schoolfees
