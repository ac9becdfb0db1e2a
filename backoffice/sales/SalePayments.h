#pragma once
// The move of a terminal session's temporary payments and titles into a sale
// document: its payment lines (Notven3) with the ledger debits of the forms
// that draw on the customer's credit, and its instalment plan
// (tbContasReceber) with the receivable title of each payment form that
// bills automatically. The sale routines of the back office and the payment
// form both finish a document through here.

#include "core/Money.h"

#include <QDateTime>
#include <QString>

class TNucleo;
class TdtmVenda;

namespace salepayments {

// Who writes and what the sale being keyed adds to the rows.
struct Registration {
    QString terminal, session;   // the temporary rows
    QString system, user;        // "WJX" back office, "CAIXA" till
    Money change;                // the sale's change, on the last line
    bool noPaymentLines = false; // the sale needs no payment (returned goods cover it)
    QString customer;            // the current customer, whose ledgers are debited (else the line's)
    QString bonusDocument;       // the document the bonus debit names; empty: the one registered
};

// "ATENÇÃO !!! ... ARQUIVO DE REGISTRO TEMPORÁRIO DE PAGAMENTO VAZIO ...".
QString EmptyPaymentsText();
// The text of the ledger debits.
QString DebitText();

// With no temporary payment and a sale that needs some: the warning and
// false. Otherwise, in one transaction: with the system "WJX" or force the
// document's earlier payments and receivables go and each payment row
// becomes a line (items from 1, the change on the last one); a bonus form
// debits the bonus ledger when GeralCreditarAutomaticoTrocaDevolucao is on;
// at the till ("CAIXA") a loyalty form that draws on the customer's credit
// (AbaterCreditoCliente) debits the loyalty ledger of company "00" + store.
bool RegisterSalePayments(TNucleo& nucleo, TdtmVenda& sales, const Registration& r, const QString& document,
                          const QDateTime& date, const QString& store, bool force);

// Replaces the document's instalment plan by the session's titles (the
// billed flag from the form's FatAutRec) and, with mode 0 or 1, writes the
// receivable title of each form that bills automatically, once per form:
// a title takes every plan row of its form, so a form whose instalments are
// split by another form's still gets one. One transaction.
bool GenerateSaleTitles(TNucleo& nucleo, TdtmVenda& sales, const QString& terminal, const QString& session,
                        const QString& document, const QDateTime& date, const QString& store, int mode);

} // namespace salepayments
