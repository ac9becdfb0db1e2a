#pragma once
// The loyalty credit entry without widgets: one manual movement (credit,
// debit or both) on a customer's loyalty ledger, posted once.
#include "core/Money.h"

#include <QDate>
#include <QString>

#include <optional>

class TNucleo;

class TfrmLancCreditoFidelidadeRules {
public:
    enum class Field { Document, Date, Description, Debit, Credit };

    TfrmLancCreditoFidelidadeRules(TNucleo& nucleo, const QString& system, const QString& user);

    // Set by the opener before the window shows.
    QString CustomerCode;

    // Boxes as typed.
    QString document, dateText, description, debit, credit;
    QDate today;

    // Initial values: today's date, the amounts 0,00.
    void FormShow();
    // The key an amount box takes: the decimal key as the workstation
    // writes it, digits and the separators; nothing for any other key.
    static std::optional<QChar> amountKey(QChar typed, bool usFormat);
    // Leaving the date box: an impossible date becomes today's.
    void DateExit();
    // Leaving the description: an empty one is refused with its notice.
    bool DescriptionExit();

    // Checks and posts the movement; false (with its message) when a check
    // fails or the movement was already posted.
    bool Salvar();
    bool posted() const { return m_posted; }
    Field focus() const { return m_focus; }

    static QString blankFieldText();

private:
    std::optional<Money> amount(const QString& text, Field field);

    TNucleo& m_nucleo;
    QString m_system, m_user;
    bool m_posted = false;
    Field m_focus = Field::Document;
};
