#pragma once
// The small dialogs the document lists open on a note, without a window
// (the registered payments are NotePayments.h'): the search of confirmed
// notes, the cancellation reason and the customer's
// name of a sale being keyed.

#include "backoffice/sales/DeliveryData.h"
#include "core/Money.h"
#include "core/RowSet.h"

#include <QDateTime>
#include <QSqlRecord>
#include <QString>

#include <functional>

class TNucleo;

namespace salenotes {

// A note and the sale totals its payment form starts from.
struct PaymentNote {
    QString number, store;
    QDateTime date;
    Money tableValue, surcharge, discount;
};

// "PESQUISA DE NOTAS": the confirmed, not cancelled sale notes of a period.
class TfrmPesquisaListaNotasRules {
public:
    static QString Caption() { return QStringLiteral("WJX Quorvel"); }
    static QString Title() { return QStringLiteral("PESQUISA DE NOTAS"); }
    static QString InvalidDateText() { return QStringLiteral("Data Inválida !!!"); }

    // The chosen note, shared with the caller, whose store value is also
    // the search's store filter.
    struct Result {
        QString number, dateText, store;
    };
    static Result& result();

    explicit TfrmPesquisaListaNotasRules(TNucleo& nucleo, Result& result = TfrmPesquisaListaNotasRules::result());

    struct Filter {
        QString start{}, end{};   // dd/mm/yyyy
        QString order{}, fiscalNumber{}, customer{}, plate{};
    };
    // A period that is not two dates searches nothing (false, with the
    // notice). Notes without a fiscal number get an empty one first; an
    // empty text adds no condition.
    bool SearchNotes(const Filter& f);
    const QList<QSqlRecord>& rows() const { return m_rows.rows; }
    int current() const { return m_rows.current; }
    void setCurrent(int row);
    // The current row becomes the result; false without one.
    bool Choose();

private:
    TNucleo& m_nucleo;
    Result& m_result;
    RowSet m_rows;
};

// "MOTIVO DE CANCELAMENTO".
class TfrmMotivCancelRules {
public:
    static QString Caption() { return QStringLiteral("WJX Quorvel"); }
    static QString Title() { return QStringLiteral("MOTIVO DE CANCELAMENTO"); }
    static QString EmptyReasonText() { return QStringLiteral("VOCÊ PRECISA INFORMAR UM MOTIVO PARA O CANCELAMENTO"); }

    void Open();
    // A reason of blanks only is refused (false); the reason is the whole
    // text as typed.
    bool Ok(const QString& text);
    void Cancel();
    bool Confirmed() const { return m_confirmed; }
    QString Reason() const { return m_reason; }

private:
    bool m_confirmed = false;
    QString m_reason;
};

// "INFORME O NOME DO CLIENTE".
class TfrmPedeNomeClienteRules {
public:
    static QString Caption() { return QStringLiteral("Atendimento"); }
    static QString Title() { return QStringLiteral("INFORME O NOME DO CLIENTE"); }
    static QString EmptyNameText() { return QStringLiteral("VOCÊ PRECISA INFORMAR O NOME DO CLIENTE!!"); }

    explicit TfrmPedeNomeClienteRules(PendingDelivery& pending = PendingDelivery::instance()) : m_pending(pending) {}
    // The sale screen's customer label.
    std::function<void(const QString& name)> showCustomerName;
    // Enter: false with an empty name; otherwise the first delivery remark
    // names the customer.
    bool Enter(const QString& name);

private:
    PendingDelivery& m_pending;
};

} // namespace salenotes
