#pragma once
// The till drawer's money: the shift dialog's rules (opening a shift with
// its float, closing it with the withdrawal of what is left) and the
// change-fund dialog's rules (a supply or a withdrawal while a shift is
// open). Each writes its shift row and store cash book row in one
// transaction; the messages go through the message service.

#include "core/Money.h"

#include <QDate>
#include <QString>

#include <optional>

class TNucleo;
class TdmFinanceiro;

namespace cashmoves {

inline const QString kChangeFundNote = QStringLiteral("SUPRIMENTO PARA FUNDO DE TROCO");
inline const QString kChangeFundWithdrawalNote = QStringLiteral("SANGRIA DE FUNDO DE TROCO");
inline const QString kWithdrawalNote = QStringLiteral("SANGRIA");
inline const QString kCashForm = QStringLiteral("001");

// The amount typed in a till's amount field: "1.234,56" or "1234.56" by the
// workstation's separators (GeralPadraoConfigWin); none when not a number.
std::optional<Money> ParseAmount(const QString& text, bool usFormat);
QString FormatAmount(Money value, bool usFormat);

} // namespace cashmoves

class ShiftMovementRules {
public:
    enum Kind { Opening = 0, Closing = 1 };
    enum class Outcome { InvalidOperator, AlreadyOpen, Opened, NotSameOperator, Closed, UnknownKind, NoTill };

    ShiftMovementRules(TNucleo& nucleo, TdmFinanceiro& finance);

    // The dialog's messages: the till's, or the touch attendance's English
    // ones (Touch()).
    struct Texts {
        QString invalidCode = QStringLiteral("CÓDIGO INVÁLIDO!!!");
        QString codeNotFound = QStringLiteral("CÓDIGO NÃO LOCALIZADO!!!");
        QString invalidOperator = QStringLiteral("CÓDIGO DE OPERADOR INVÁLIDO!!!");
        QString alreadyOpen = QStringLiteral("ESSE CAIXA JÁ ESTA ABERTO");
        QString notSameOperator = QStringLiteral("Esse operador não é o mesmo caixa que abriu!!\r\n ");
        QString closed = QStringLiteral("O caixa foi encerrado com sucesso!\r\nO programa deverá finalizado. ");
        QString unknownKind = QStringLiteral("Tipo de Movimentação Indefinido.\r\nVocê Precisa Selecionar um dos tipos");
        static Texts Touch();
    };
    void SetTexts(const Texts& texts) { m_texts = texts; }

    void SetMovementKind(int kind) { m_kind = kind; }
    int kind() const { return m_kind; }
    QString company() const { return m_company; }
    QString till() const { return m_till; }
    bool usFormat() const { return m_usFormat; }

    // Closing: the operator code and short name of the open shift (empty
    // when no shift is open).
    QString openShiftOperatorCode();
    QString openShiftOperatorName();

    // Leaving the operator code: the code zero-padded to five digits and
    // its short name; a code that is not a number gives "CÓDIGO INVÁLIDO!!!",
    // an unknown one "CÓDIGO NÃO LOCALIZADO!!!" (empty name).
    struct OperatorLookup {
        bool valid = false;
        QString code;
        QString name;
    };
    OperatorLookup LeaveOperatorCode(const QString& typed);

    // Whether the amount can be typed (else it is proposed).
    bool amountEditable() const;
    // The amount shown on entering the field: 0 when editable or closing;
    // opening with the balance kept: the cash balance of the opening day of
    // the last closed shift when today is after it, else 0.
    Money ProposedAmount();
    // Closing: an amount above today's cash balance is shown refused and
    // replaced by the balance.
    Money CapClosingAmount(Money amount);

    // "&CONFIRMAR". Opening writes the shift row and, for an amount above
    // 0, its float in the cash book, in one transaction; closing stamps the
    // shift and posts the withdrawal likewise.
    Outcome Confirm(const QString& operatorCode, const QString& operatorName, const QDate& date, const QString& time,
                    Money amount);
    bool confirmed() const { return m_confirmed; }

private:
    TNucleo& m_nucleo;
    TdmFinanceiro& m_finance;
    int m_kind = -1;
    QString m_company;
    QString m_till;
    bool m_usFormat = false;
    bool m_balanceZeroed = false;
    bool m_confirmed = false;
    Texts m_texts;
};

class ChangeFundRules {
public:
    ChangeFundRules(TNucleo& nucleo, TdmFinanceiro& finance, const QString& operation);

    QString operation() const { return m_operation; }
    // The name looked up in the local table Legendas ("SANGRIA DINHEIRO"
    // for a withdrawal).
    QString legendName() const;
    // A key typed in the amount: digits, Backspace, Enter and the decimal
    // marks pass (the mark turned to the workstation's); others are dropped
    // (a null character).
    QChar FilterKey(QChar c) const;
    // Enter: a missing legend shows its box and writes nothing; otherwise
    // "FUNDO DE TROCO" posts the supply and "SANGRIA" the withdrawal for an
    // amount above 0. Returns the movement's number (empty: none posted).
    QString Enter(Money amount);

private:
    bool legendExists() const;
    TNucleo& m_nucleo;
    TdmFinanceiro& m_finance;
    QString m_operation;
    bool m_usFormat = false;
};
