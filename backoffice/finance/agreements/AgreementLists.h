#pragma once
// The two agreement lists of "HISTÓRICO DE VENDAS CONVÊNIADAS": the
// agreement purchases of a period (TfrmListaComprasConvenio, screen 91) and
// the agreement instalments due on one date (TfrmListaConvFechado, screen
// 92), for one agreement partner; their totals with the partner's discount,
// the printouts (the 137-column summary for the text printer, the agreement
// invoice on the page printer) and the exports to the partner (spreadsheet,
// DATASUL payroll-event file, partner payroll file, summary text file).

#include "backoffice/finance/agreements/AgreementFiles.h"
#include "core/Money.h"
#include "core/RowSet.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

#include <functional>
#include <memory>

class TNucleo;
class Tdmclientes;

namespace agreements {

enum class ListKind { Period, Closed };

class AgreementList {
public:
    AgreementList(TNucleo& nucleo, QSqlDatabase db, ListKind kind);
    ~AgreementList();

    static QString Heading() { return QStringLiteral("HISTÓRICO DE VENDAS CONVÊNIADAS"); }
    ListKind kind() const { return m_kind; }

    // The agreement partners (Tipass 1), companies first.
    const RowSet& Partners();
    const QSqlRecord* partner(const QString& code) const;

    // The due date proposed for the partner: from the period's end (purchases
    // list) or from the base date (closed list).
    QDate ProposedDueDate(const QString& partnerCode, const QDate& date);

    // The purchases list: the agreement payments of the period. The closed
    // list: the agreement instalments due on `first` (`last` unused). False
    // with the box when nothing is found (totals and buttons kept).
    bool List(const QString& partnerCode, const QString& companyFilter, const QDate& first, const QDate& last);
    const RowSet& rows() const { return m_rows; }
    bool commandsEnabled() const { return m_enabled; }
    Money subtotal() const { return m_subtotal; }
    Money discount() const { return m_discount; }
    Money total() const { return m_subtotal - m_discount; }
    QString subtotalText() const;
    QString discountText() const;
    QString totalText() const;
    QString discountCaption() const;   // "Desconto (10.00%):"
    QString totalCaption() const;      // the label before the total
    QDate dueDate() const { return m_due; }

    // One row a member: Codigo, Matricula, Funcionario, Valor.
    QList<QSqlRecord> MemberTotals() const;

    // The print command for the print kind (0/1 text printer, 3 the page
    // printer's agreement invoice; 2 or cancel nothing).
    void Print(int printKind);
    // The summary printout's lines for the listed members.
    QStringList SummaryPrintout() const;

    // The export: the kind chooseKind gives for the partner's proposed kind
    // (the export-type dialog's: 0 spreadsheet, 1 DATASUL, 2 partner payroll
    // file, 3 text file), then, in one transaction, the purchases list
    // stamps the partner, the closing and the due date on the partner's
    // sales of the period, marks them billed and writes the file; a file
    // that could not be written (or had no rows) leaves them as they were.
    // The text file of the purchases list marks nothing. openFile opens a
    // spreadsheet.
    // Returns the written file's path (empty when none was written).
    std::function<int(int proposed)> chooseKind;
    std::function<void(const QString& path)> openFile;
    QString Export();

    // The clothing edition recognises the agreement payments of the export
    // by one payment form (config.ini Crediario / Codigo); empty: every
    // payment form whose credit type is an agreement.
    void setAgreementPaymentForm(const QString& code) { m_agreementForm = code.trimmed(); }
    // The question that offers to copy a written file to the removable
    // medium, and its caption (the clothing edition asks for the diskette).
    void setMediaQuestion(const QString& text, const QString& caption)
    {
        m_mediaQuestion = text;
        m_mediaCaption = caption;
    }

    // The rows of the files, as the export selects them.
    QList<DatasulRow> DatasulRows() const;
    QList<PayrollRow> PayrollRows() const;

private:
    QString selection(bool perMember) const;
    QVariantList parameters() const;
    QString deliver(const QString& path, const QString& name);
    QString writeDatasul();
    QString writePayroll();
    QString writeSheet();
    QString writeSummary(bool toPrinter);

    TNucleo& m_nucleo;
    QSqlDatabase m_db;
    ListKind m_kind;
    std::unique_ptr<Tdmclientes> m_customers;
    // The condition on the payment line M that makes it an agreement
    // payment, and its parameters.
    QString agreementPayment() const;
    QVariantList agreementParameters() const;

    QString m_partner, m_companyFilter, m_agreementForm;
    QString m_mediaQuestion = QStringLiteral("Deseja Enviar Dados para Mídia Removível Agora?"), m_mediaCaption;
    QDate m_first, m_last, m_due;
    RowSet m_rows;
    Money m_subtotal, m_discount, m_percent;
    bool m_listed = false, m_enabled = false;
};

} // namespace agreements
