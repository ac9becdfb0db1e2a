#pragma once
// The attendance's money figures recomputed from the session's work lines
// (gross, item discounts and surcharges, exchange lines as discount), the
// automatic discount of an agreement customer, the customer loaded into
// the attendance with its balances, and the screen helpers on the
// session's work tables: the reset of Orc2, tbPagamento and tbTitulo and
// the paid total.

#include "core/Money.h"

#include <QDate>
#include <functional>
#include <QString>
#include <QStringList>

class TNucleo;
class TdtmVenda;
class Tdmclientes;

namespace attendance {

struct AttendanceState;
class QuoteLines;

// The texts of the totals area.
struct TotalsTexts {
    QString products, discount, surcharge, total, items, units, change, paid;
};

class AttendanceTotals {
public:
    AttendanceTotals(TNucleo& nucleo, TdtmVenda& venda, Tdmclientes& clientes, QuoteLines& lines, AttendanceState& state);

    // RecalculateSaleTotals; the texts ShowTotals writes.
    TotalsTexts RecalculateSaleTotals();
    TotalsTexts ShowTotals();
    void ApplyCustomerDiscount();
    // LoadCustomer: false when the code is no customer. A customer whose
    // birthday falls in this month is announced through birthdayNotice
    // (name, "dd/mm"); the agreement's due date falls back on the operator
    // session's opening date.
    bool LoadCustomer(const QString& code);
    std::function<void(const QString& name, const QString& date)> birthdayNotice;
    // The agreement's due date: the due day of this month when the closing
    // day is not before today's, otherwise of the next month; an invalid
    // date (day 31 in a short month) gives the fallback.
    static QDate AgreementDueDate(int closingDay, int dueDay, const QDate& today, const QDate& fallback);

    // Limpa_Tabelas_Trabalho: the session's Orc2 lines, payments and titles
    // go; the lines reopened.
    void Limpa_Tabelas_Trabalho();
    // Total_Pago: the session's payments' sum into the paid figure, as
    // "##0.00".
    QString Total_Pago();
    // Carrega_Imagem_Prevenda: the screen's picture file (GeralImagemPrevenda
    // without its quotes, or Image/logopre.jpg beside the program); empty
    // when there is none.
    QString Carrega_Imagem_Prevenda();
    // Registra_Item_Falta: the product into the day's shortage list of the
    // company and area (tbFaltas02), its quantity added to the row the
    // product already has there that day.
    void Registra_Item_Falta(const QString& product, const QString& description, const QString& reference, Money cost,
                             Money quantity, const QDate& day, const QString& company, const QString& area);
    // The description dialog's five pieces of 50 characters, and the
    // description they make (joined by blanks).
    static QStringList SplitDescription(const QString& description);
    static QString JoinDescription(const QStringList& pieces);
    // Prepara_Operacao: the header values every generated document starts
    // from (no fiscal note number, a blank seal, the working date as entry
    // date, note kind "T" for an exchange and "P" otherwise); 1 when the
    // operation dialog chose a counterpart, 2 otherwise.
    struct OperationPresets {
        QString numeroNF, selo, tipoNota;
        QDate dtaent;
    };
    static int Prepara_Operacao(const AttendanceState& state, const QDate& workingDate, OperationPresets& presets);

private:
    TNucleo& m_nucleo;
    TdtmVenda& m_venda;
    Tdmclientes& m_clientes;
    QuoteLines& m_lines;
    AttendanceState& m_state;
};

} // namespace attendance
