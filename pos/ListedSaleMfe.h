#pragma once
// The MF-e of a confirmed sale chosen in the document list (F12 at the
// till): its card and debit payments reported to the Integrador, then its
// CF-e issued, answered and printed; a refused or unanswered issue leaves
// no MF-e payment of the sale behind.

#include "core/Money.h"

#include <QDate>
#include <QString>

class TNucleo;
class TdtmMFE;

namespace mfe {

enum class ListedIssue {
    AlreadyIssued,   // the sale has its CF-e: nothing sent
    Issued,
    NotIssued,       // payments refused, the CF-e refused or unanswered, or nothing left to pay
};

// The sale screen's state the issue depends on: an exchange sale is issued
// only while an amount is still due.
struct SaleScreenState {
    bool exchangeSale = false;
    Money amountDue;
};

ListedIssue IssueListedSale(TNucleo& nucleo, TdtmMFE& mfe, const QString& number, const QString& store, const QDate& date,
                            const SaleScreenState& screen);

// The messages of the outcomes.
QString AlreadyIssuedText();   // "Já existe MFE associada a esta nota!"
QString IssuedText();          // "MFE EMITIDA COM SUCESSO!"

} // namespace mfe
