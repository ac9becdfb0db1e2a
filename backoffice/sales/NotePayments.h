#pragma once
// "PAGAMENTOS REGISTRADOS" (TfrmVerPagamentoNota) without its window: the
// payment lines of a sale document with the instalments of the current
// line, and the change of its payments (F3), which opens the payment form
// only for the document lists; the customer screens only look.

#include "core/RowSet.h"
#include "core/Money.h"

#include <QDateTime>
#include <QString>

#include <functional>

class TNucleo;

namespace notepayments {

// Who opened the view or the payment form, for the whole run: 1 the
// document list, 2 the sale-notes list, 3 the customer screens (view only).
enum class Origin { DocumentList = 1, SaleNotesList = 2, CustomerScreens = 3 };
Origin& PaymentScreenOrigin();

// Which instalment grid a payment line shows.
enum class Grid { Unchanged, Cheque, Card };

class NotePaymentsView {
public:
    explicit NotePaymentsView(TNucleo& nucleo);

    static QString Title() { return QStringLiteral("PAGAMENTOS REGISTRADOS"); }
    static QString NoPaymentText() { return QStringLiteral("Não existe pagamento para essa VENDA!"); }
    static QString SettledText() { return QStringLiteral("Pagamento Já Registrado no Contas a Receber. Você Não Pode Mais Alterá-lo"); }

    void SetDocument(const QString& number, const QString& store, const QDateTime& date, Money tableValue, Money surcharge,
                     Money discount);

    // The document's payment lines (Notven3 with its header's Percen, the
    // payment form and its kind), then the instalments of the first; none:
    // the information box. The line count.
    int Open();
    const RowSet& qrPagamentos() const { return m_lines; }
    // The instalments (tbContasReceber with the customer's name) of a line,
    // and the grid its kind shows: cheques, or credit and debit cards.
    Grid MoveToLine(int row);
    const RowSet& qrParcelas() const { return m_instalments; }

    // F3. The supervisor's permission for GeralAlterarPagamento and, for the
    // document lists, the payment form over the document (number, store,
    // date, table value, discount, surcharge and the header's percentage),
    // true when it changed the payments.
    std::function<bool()> requestPermission;
    std::function<bool(const QString& number, const QString& store, const QDateTime& date, Money tableValue, Money discount,
                       Money surcharge, Money percent)>
        openPaymentForm;
    // A settled instalment of the current line's form refuses; the
    // permission refused stops too; then the payment form (origins 1 and 2)
    // and, when it changed the payments, the audit row; the lines are read
    // again. False when refused.
    bool ChangePayments(const QString& system, const QString& user);

private:
    TNucleo& m_nucleo;
    QString m_number, m_store;
    QDateTime m_date;
    Money m_table, m_surcharge, m_discount;
    RowSet m_lines, m_instalments;
};

} // namespace notepayments
