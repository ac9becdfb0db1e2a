#pragma once
// The printouts of the receivables list: the general report ("Resumido",
// "Detalhado") and the collection list ("Cobrança") of F3, the collection
// letters of F7 (the standard letter of three kinds and the personalised
// letter, for one instalment or every open one of the customer) and the
// report of receipts by account of F12. Each is a layout over the list's
// rows (or the letter rows of the finance module) for the preview.

#include "backoffice/finance/ReceivablesListState.h"
#include "backoffice/finance/payables/AccountReport.h"
#include "backoffice/finance/receivables/ReceivablesList.h"
#include "report/Bands.h"

#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

class TNucleo;

namespace receivables {

// What the letters print of this computer's company.
struct LetterCompany {
    QString razsoc, street, number, cnpj, phone, fax, city;
    static LetterCompany OfComputer(TNucleo& nucleo);
};

// The standard letter's kinds: 1 first notice of one instalment, 2 protest
// notice, 3 first notice of every row of the list.
enum class LetterKind { First = 1, Protest = 2, Unified = 3 };

// Days late as the letters write them ("#,#00": at least two digits).
QString LetterDays(const QDate& due, const QDate& today);
// The standard letter's title and memo lines for the list's rows (its
// current row for kinds 1 and 2, every row from the first for kind 3).
QString LetterTitle(LetterKind kind);
QStringList LetterLines(LetterKind kind, const RowSet& rows, const QDate& today, const QString& razsoc);

class ReceivablesPrintouts {
public:
    ReceivablesPrintouts(TNucleo& nucleo, ReceivablesList& list);
    ~ReceivablesPrintouts();

    // Before the general report and the collection list: with rows, the
    // current row remembered and the list ordered by customer (column 4);
    // false on an empty list (nothing is printed then).
    bool PrepareListPrintout();
    report::Layout GeneralLayout(bool detailed) const;
    report::Layout CollectionListLayout() const;

    // The standard letter over the list's rows; the logo (GeralImagemRecibo)
    // when it loads, an empty box otherwise.
    report::Layout StandardLetter(LetterKind kind, const QDate& today) const;

    // The personalised letter: unified, every open store-credit instalment
    // of the current row's customer in the list's period and company; else
    // the current instalment. False, with the box "CLIENTE NÃO POSSUI
    // TÍTULOS EM ATRASO!!!", when there is none.
    bool OpenPersonalisedLetter(bool unified);
    // The letter's total: the letter rows' TotalAberto2.
    Money LetterTotal() const;
    report::Layout PersonalisedLetter(const QDate& today) const;
    // The letter the menu entry gives: personalised when the parameter
    // GeralModeloCartaCobranca is set.
    bool PersonalisedLetters();

    // F12: the receipts by account of the list's period, company and account range.
    std::unique_ptr<finance::AccountReport> ReceiptsReport() const;
    QString ReceiptsCompanyText() const;
    static QString ReceiptsTitle(bool synthetic);

private:
    TNucleo& m_nucleo;
    ReceivablesList& m_list;
    std::unique_ptr<report::DataSet> m_listData, m_letterData;
};

} // namespace receivables
