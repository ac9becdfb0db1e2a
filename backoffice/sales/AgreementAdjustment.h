#pragma once
// "VENDA CONVENIADA": the correction of an agreement sale's customer,
// requisition number and instalments, without a window.
//
// The instalments are only proposed while the fields are typed; "&Salvar"
// checks every field first and then, in one transaction, replaces the note's
// instalment plan (tbContasReceber) and writes the customer, requisition and
// count into the note and its payment lines. Each instalment after the
// first falls one month later on the first one's day, or on the month's
// last day when the month is shorter; the last one takes what is left of the
// note's value.
//
// The older screen deleted and rewrote the instalments as the due date was
// left, before "&Salvar": a count or value that did not read then left the
// note with no instalments at all, and a cancelled dialog kept a plan whose
// count the note did not carry. Writing everything at "&Salvar", in one
// transaction, loses nothing; and instalments of the rounded value alone
// (3 x 33,33 for 100,00) would not add up to the customer's debt.

#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>

#include <optional>

class TNucleo;

namespace salenotes {

class TfrmAjustarNotadeVendaRules {
public:
    static QString Caption() { return QStringLiteral("WJX Quorvel"); }
    static QString Title() { return QStringLiteral("VENDA CONVENIADA"); }

    // The refusals of "&Salvar".
    static QString BadCountText() { return QStringLiteral("QUANTIDADE DE PARCELAS INVÁLIDA (0 A 99)."); }
    static QString BadValueText() { return QStringLiteral("VALOR DA PARCELA INVÁLIDO."); }
    static QString BadDueDateText() { return QStringLiteral("DATA DO 1o. VENCIMENTO INVÁLIDA."); }
    static QString ValueTooHighText()
    {
        return QStringLiteral("O VALOR DAS PARCELAS PASSA DO VALOR DA NOTA: A ÚLTIMA PARCELA FICARIA SEM VALOR.");
    }

    struct Instalment {
        QString number;   // "01", "02", ...
        QDate due;
        Money value;
    };

    TfrmAjustarNotadeVendaRules(TNucleo& nucleo, const QString& system, const QString& user);

    // The list's current note: its header, the customer and the stored
    // instalments (the first one's value and due date fill their fields).
    void Open(const QSqlRecord& note);

    // Read from the note.
    QString Number() const { return m_number; }
    QString FiscalNumber() const { return m_fiscalNumber; }
    QDateTime Date() const { return m_date; }
    QString Store() const { return m_store; }
    Money TableValue() const { return m_tableValue; }
    Money Discount() const { return m_discount; }
    Money NoteValue() const { return m_noteValue; }

    // The fields as the note fills them.
    QString customer, requisition, count, value, firstDue;

    // "CLIENTE" when it is left: the first two characters stay, characters
    // 3 to 10 become an eight-digit number when they are one.
    static QString NormaliseCustomerCode(const QString& code);
    // Reads the customer and its association (names blank when not found).
    void Pesquisa_Cliente(const QString& code);
    QString CustomerName() const { return m_customerName; }
    QString AssociationName() const { return m_associationName; }

    // Leaving "PARCELAS": the first due date from the association's
    // calendar (closing day, due day, one month more for each of AposFec and
    // AposEnt) and the note's value divided by the count; nothing is
    // written. A count of 0 or one that is not a number proposes nothing.
    void ProposeFromCount();

    // The instalments "&Salvar" would write; the refusal text when a field
    // does not read.
    std::optional<QList<Instalment>> Preview(QString* refusal = nullptr) const;

    // "&Salvar": false (and the refusal shown) when a field does not read;
    // nothing is written then.
    bool Salvar();

    // The stored instalments (Numparc, Dtavct, ValParc).
    const QList<QSqlRecord>& StoredInstalments() const { return m_stored; }
    void Exibir_Parcelas_Receber();

    static QString AuditText(const QString& number, const QDate& date, const QString& customer);

private:
    TNucleo& m_nucleo;
    QString m_system, m_user;
    QString m_number, m_fiscalNumber, m_store;
    QDateTime m_date;
    int m_status = 1;
    Money m_tableValue, m_discount, m_noteValue;
    QString m_customerName, m_associationName;
    int m_closingDay = 0, m_dueDay = 0;
    bool m_afterClosing = false, m_afterEntry = false;
    QList<QSqlRecord> m_stored;
};

// A two-decimal amount with a decimal comma and no thousands separator, as
// the value boxes take it back ("750,00").
QString PlainAmount(Money m);

} // namespace salenotes
