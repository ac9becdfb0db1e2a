#pragma once
// Two lists of the till's cash, without a window:
//
//  - CashMovementListRules: the store cash book of the till for a period
//    (TfrmMovCaixaLoja): the list, a new non-fiscal supply or withdrawal
//    with its receipt, the edit of a movement's operation and account, the
//    reprint and the reversal, and the list as a workbook;
//  - the daily cash summary (TfrmResumoCaixaDia): the payments received per
//    day, how many and their net total, on the roll in 40 or 80 columns.

#include "core/Money.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TNucleo;
class TdmFinanceiro;

class CashMovementListRules {
public:
    CashMovementListRules(TNucleo& nucleo, TdmFinanceiro& finance);

    struct Filter {
        QDate start, end;
        QString store, till;
        QString accountFrom = QStringLiteral("000001"), accountTo = QStringLiteral("999999");
    };
    Filter DefaultFilter() const;
    // The movements with the operation's description (Descri), by date and time.
    QList<QSqlRecord> List(const Filter& f);
    // The operations that may be used (permitesangriasuprimento) and the
    // chart of accounts: code and description.
    QList<std::pair<QString, QString>> Operations();
    QList<std::pair<QString, QString>> Accounts();

    static QString NoShiftText();
    // Insert: the open shift's operator code and short name; none (with the
    // message shown) when no shift is open.
    std::optional<std::pair<QString, QString>> StartNew();

    struct Entry {
        bool supply = false;   // "(+) SUPRIMENTO", else "(--) RETIRADA"
        QString operation;
        Money value;
        QString account;
        QString description;
        bool remittance = false;
    };
    // The value on leaving its box: a withdrawal above what the operator's
    // shift took today and a balance that would reach the cap (a supply
    // adds to the balance, a withdrawal takes from it) are refused with
    // their messages.
    bool CheckValue(bool supply, Money value);
    // "&OK" of a new movement: its number, empty when refused (with the
    // message shown).
    QString Insert(const Entry& e);
    // "&OK" of an edit: only the operation, the account and the remittance
    // mark change; the operation and the account are checked as for a new
    // movement.
    bool Edit(const QSqlRecord& movement, const Entry& e);
    // F9: the movement reversed after the supervisor's right; the
    // counter-movement's number, empty when nothing was done.
    QString Reverse(const QSqlRecord& movement, const std::function<bool(int mode, int level, const QString& right)>& requestAccess);
    // The movement's receipt (after a new one and on F6), with the program's
    // number of coupon copies.
    void PrintReceipt(const QString& number);
    // Asked after a new movement before its receipt prints (the print
    // set-up); false prints nothing. Unset, the receipt prints.
    std::function<bool()> confirmReceipt;
    // The list as a workbook.
    void Export(const QString& path, const Filter& f, const QList<QSqlRecord>& rows);

private:
    // An operation chosen and an account of the chart (or none); false with
    // the message shown.
    bool entryComplete(const Entry& e);
    QString company() const;
    TNucleo& m_nucleo;
    TdmFinanceiro& m_finance;
};

namespace dailysummary {

struct Row {
    QDate date;
    int count = 0;
    Money total;
};
// Payments of the issued, not cancelled sales of the period per payment
// date; store and till exact with two characters, else contained; the
// operator contained.
QList<Row> Summary(TNucleo& nucleo, const QDate& start, const QDate& end, const QString& store, const QString& till,
                   const QString& operatorCode);
// The printed forms are the till printouts' (pos/TillPrintouts.h).

} // namespace dailysummary
