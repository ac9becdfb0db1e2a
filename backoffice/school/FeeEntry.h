#pragma once
// The fee-receivables entry of the school office: the checks of the
// dialog's fields before confirmation and the registration of a student's
// monthly fees over a range of months with its audit row.

#include "backoffice/school/TdtmEscolar.h"

#include <QString>

namespace schoolfees {

// What the dialog collects, as typed.
struct FeeEntryInput {
    QString company, student, account, note;
    Money monthlyValue, discount;
    QString startMonth, startYear, endMonth, endYear;
};

enum class Field { None, Company, Student, StartMonth, StartYear, EndMonth, EndYear };

struct Refusal {
    Field field = Field::None;
    QString text;  // title line, blank line, body
    explicit operator bool() const { return field != Field::None; }
};

// The first failing check, in the dialog's order: company, student, then
// the months and years as numbers above zero; months above 12 are refused
// too, as no due date exists for them.
Refusal ValidateEntry(const FeeEntryInput& in);

// The audit text of a registration: "Ins. Mensalidade - Aluno: " ...
QString RegistrationLogText(const TdtmEscolar::FeeRange& r);

// Generates the fees through the data module and writes the audit row.
// The input must have passed ValidateEntry. Returns the title's id.
int RegistrarMensalidade(TdtmEscolar& dm, TNucleo& nucleo, const FeeEntryInput& in, const QString& module, const QString& user);

} // namespace schoolfees
