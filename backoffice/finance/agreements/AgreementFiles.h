#pragma once
// The files handed to an agreement partner: the DATASUL payroll-event file,
// the partner payroll file AFP3C3.300 / AFP3C3.500 and the 137-column
// summary printout for the text printer, with the due-date proposals of the
// two agreement lists. Every line is checked before a byte is written: a
// value its positions cannot hold is refused with a message naming it, never
// cut into a valid-looking line.

#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <stdexcept>

class IniFile;

namespace agreements {

// A value that does not fit the file's fixed positions.
class ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

// Where the partner files go and the partner that takes layout "500".
struct ExportSettings {
    // Marlune / PastaExportacaoConvenio: the folder the finished files are
    // copied to for the partner (a mounted removable medium or a shared
    // folder); empty: the files stay in the program's Temp folder.
    QString folder;
    // Marlune / NomeConvenioFolha500: the partner's business name, compared
    // exactly, whose payroll file takes layout code "500".
    QString partnerPayrollName;
    static ExportSettings& instance();
};
ExportSettings ReadExportSettings(const IniFile& ini);

// A plain file name made of the partner's name: accents dropped, every
// character but letters and digits turned into "_" (a name never reaches
// another folder), at most 60 characters; "CONVENIO" for an empty name.
QString PartnerFileName(const QString& partnerName);

// The due date of the agreement purchases list from the period's end and
// the partner's Dtafec, Dtaent, Dtaven, Aposfec and Aposent. A day the due
// month lacks (31 in April, 30 in February) falls on its last day.
QDate PeriodDueDate(const QDate& periodEnd, const QSqlRecord& partner);
// The due-date proposal of the closed agreements list from the base date
// (today when the box is empty); a day the month lacks is its last day.
QDate ClosedListDueDate(const QDate& base, const QSqlRecord& partner);

// One DATASUL row: partner's and member's registration numbers, whole cents
// and the due date.
struct DatasulRow {
    QString partnerRegistration;   // Estabelecimento
    QString memberRegistration;    // matricula
    int64_t cents = 0;
    QDate due;
};
// The 76-character line numbered lineNumber (from 1).
QString DatasulLine(int lineNumber, const DatasulRow& row);

// One partner payroll row.
struct PayrollRow {
    QString memberRegistration;
    int64_t cents = 0;
    int month = 0;
    int year = 0;
};
// "500" when the partner's name is exactly the setting, else "300".
QString PayrollLayoutCode(const QString& partnerName, const QString& settingName);
// The 54-character line.
QString PayrollLine(const QString& layoutCode, const PayrollRow& row);

// Whole cents of an amount, rounded to the unit.
int64_t WholeCents(Money value);

// Writes the lines, each ended by CR LF, in Windows-1252, replacing the
// file; the file is written whole or not at all. Throws ExportError.
void WriteLines(const QString& path, const QStringList& lines);

// The summary printout's inputs.
struct SummaryInput {
    QString companyName, storeCode, address, phone, cnpj, stateRegistration, municipalRegistration;
    QString shiftOpening;            // "EMISSAO  : " of header 3 (empty without an open shift)
    QString partnerName;
    QString time;                    // "HORA     : "
    QString dateText;                // the fifth header's date
    bool closedList = false;         // "VENCIMENTO  : " and "TOTAL FATURA:"
    QString subtotal, discount, total;   // the list's captions
    int linesPerPage = 31;
    QList<QSqlRecord> members;       // Codigo, Matricula, Funcionario, Valor
};
// The printout's lines, without their line ends.
QStringList SummaryLines(const SummaryInput& in);

} // namespace agreements
