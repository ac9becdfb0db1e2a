#pragma once
// The school printouts: the payment proof of one monthly fee as a narrow
// voucher ("COMPROVANTE DE PAGAMENTO") or as a receipt ("RECIBO", the
// amount between "##" and in words between "***"), a student's fee list
// (detailed and summary), the list of the students found, the income-tax
// (IRPF) declaration of one year's payments, and the school receivables
// list's general list, collection list and collection letters. Each
// routine returns the pages for the preview or the printer.

#include "backoffice/school/TdtmEscolar.h"
#include "core/Money.h"
#include "report/ReportDocument.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>

#include <optional>

class TNucleo;

namespace school {

// What the printouts show of this computer's company.
struct CompanyData {
    QString razsoc, nomfan, cnpj, im, street, number, complement, district, phone, city;
    static CompanyData OfComputer(TNucleo& nucleo);
};

struct VoucherData {
    CompanyData company;
    QString student, grade, period, year, shift, responsible, cpf, cep;
    QString month;
    QDate due;
    QDateTime paymentDate;
    Money value, discount, charges, paid;
};
// The narrow voucher, 78.6 x 93.7 mm.
report::Document PaymentVoucher(const VoucherData& v);

struct ReceiptData {
    QString number;       // the month text
    QString payer, reference;
    QDate paymentDate;
    Money amount;
    QString issuer, issuerDocument;
    QString city;         // of the place-and-date line
    QString logoFile;     // GeralImagemRecibo
};
// The A4 receipt; a logo that cannot be loaded is reported and left out.
report::Document SchoolReceipt(const ReceiptData& r);

// The reference text of a fee's receipt; `fromList` gives the receivables
// list's wording ("DO ALUNO:", "PERÍODO:"), else the student register's
// (" ALUNO:", " SÉRIE:"). The year part only for a year of study above 0.
QString ReceiptReference(const QString& month, const QString& student, const QString& grade, const QString& period, int yearOfStudy,
                         const QString& shift, bool fromList);
// "Responsável (CPF: 999.999.999-99)".
QString ReceiptPayer(const QString& responsible, const QString& cpf);

// The payment proof of an instalment of the student: kind "40" the
// voucher, "80" the receipt; any other kind, an unknown student or
// instalment give nothing.
std::optional<report::Document> PaymentReceipt(TNucleo& nucleo, TdtmEscolar& dm, const QString& kind, const QString& studentCode,
                                               int instalmentId, bool fromList = false);

// The student's fee list; nothing without instalments.
std::optional<report::Document> StudentAccounts(TdtmEscolar& dm, const QString& studentCode, bool detailed);
// The students of the last search; nothing when it found none.
std::optional<report::Document> StudentList(const TdtmEscolar& dm);
// The declaration of the year's payments; without one, the warning
// "DECLARAÇÃO IRPF - ..." and nothing. The student's full list is reopened
// afterwards either way.
std::optional<report::Document> IncomeTaxDeclaration(TNucleo& nucleo, TdtmEscolar& dm, const QString& studentCode, int year,
                                                     const QDate& today);

// The receivables list's printouts over its rows.
report::Document ReceivablesGeneralList(const QList<QSqlRecord>& rows, const QString& period, const QString& company);
report::Document ReceivablesCollectionList(const QList<QSqlRecord>& rows, const QString& period, const QString& company);
// Letter kind 1 first notice ("AVISO DE COBRANÇA"), 2 protest notice.
QString LetterDays(const QDate& due, const QDate& today);
QStringList LetterLines(int kind, const QSqlRecord& row, const QDate& today, const QString& tradeName);
report::Document CollectionLetter(TNucleo& nucleo, int kind, const QSqlRecord& row, const QDate& today);

} // namespace school
