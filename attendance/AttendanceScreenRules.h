#pragma once
// The attendance screen's rules without a window: the show steps that open
// the session's work tables (adopting the lines a gone run of this
// terminal left) and check the operator's day and session, the reset
// between attendances, the function-key captions, and the parts the item
// entry, the line rules and the totals are made of. The screen draws what
// they leave in the state; every box goes through the message service.

#include "attendance/AttendanceState.h"
#include "attendance/AttendanceTotals.h"
#include "attendance/ItemEntry.h"
#include "attendance/ProductLoader.h"
#include "attendance/QuoteLines.h"

#include <QStringList>

#include <functional>

class TNucleo;
class Tdm2;
class TdmFinanceiro;
class TdtmEmpresa;
class TdtmFiscal;
class TdtmProduto;
class TdtmSistema;
class TdtmVenda;
class Tdmclientes;

namespace attendance {

// What the session checks ask of the screen.
struct SessionDialogs {
    // The supervisor's authorisation (mode, level, right).
    std::function<bool(int, int, const QString&)> requestAccess;
    // The store cash-movement dialog in opening mode; true when opened.
    std::function<bool()> openOperator;
    // The opening date and time confirmation.
    std::function<void()> confirmOpeningDate;
    // The open session is of another day (the screen's warning starts
    // before the confirmation).
    std::function<void()> sessionOfAnotherDay;
};

class AttendanceScreenRules {
public:
    AttendanceScreenRules(TNucleo& nucleo, TdtmSistema& log, TdtmVenda& venda, TdtmProduto& produto, Tdm2& carts,
                          TdtmEmpresa& empresa, TdtmFiscal& fiscal, Tdmclientes& clientes, TdmFinanceiro& finance,
                          const QString& session);

    AttendanceState& state() { return m_state; }
    QuoteLines& lines() { return m_lines; }
    ProductLoader& loader() { return m_loader; }
    ItemEntry& entry() { return m_entry; }
    AttendanceTotals& totals() { return m_totals; }
    SessionDialogs dialogs;

    // OpenWorkTables: false (after its box) when the tables cannot be
    // opened; the program ends.
    bool OpenWorkTables();
    // CheckOperatorDay: a session of an earlier day is closed (modoCaixa
    // 0); with modoCaixa 1 pending notes stop the program when no session
    // of today is open. False: the program ends.
    bool CheckOperatorDay();
    // CheckOperatorSession: the open operator session, or its opening
    // (right GeralAbrirOperador), then the opening date's confirmation.
    // False: the program ends.
    bool CheckOperatorSession();
    // The texts of the session check.
    QString openSessionWarning() const { return m_sessionWarning; }
    bool sessionOfAnotherDay() const { return m_otherDay; }
    static QString NoOperatorText();
    static QString WorkTablesErrorText(const QString& error);
    // The touch attendance's texts of the same checks.
    static QString TouchNoOperatorText();
    static QString TouchInvalidCfopText(const QString& cfop);
    static QString TouchOpeningFailedText();
    static QString TouchWorkTablesErrorText(const QString& error);
    static QString InvalidCfopText(const QString& cfop);

    // ResetSale: the attendance cleared (the work tables emptied when it
    // was saved), the nature of checkoutCFOP, the default salesperson, the
    // price table, the totals.
    TotalsTexts ResetSale();

    // SetOperation: 1 the sale (the nature of checkoutCFOP), 5 the quote
    // ("ORC"); refused (after the box) while the grid holds lines.
    bool SetOperation(int status);
    static QString OperationLockedText() { return QStringLiteral("Função ínvalida!, \rCAUSA: Itens já selecionados na nota!"); }
    // Function 48: to the sale from any other status, else to the quote.
    void ToggleOperation();
    // Function 25: "VAREJO" becomes "ATACADO", any other table "VAREJO";
    // the new table.
    QString SwitchPriceTable();

    // "F1 - " .. "F12 - " captions.
    QStringList FunctionKeyCaptions();
    // The operator's labels: field 1 + "-" + field 10, field 2 + "-" + 3.
    QString operatorLabel();
    QString openingLabel();

private:
    QString company() const;
    // The nature of checkoutCFOP into the state and the operation work
    // record (the box when it is no nature).
    void takeSaleNature();

    TNucleo& m_nucleo;
    TdtmVenda& m_venda;
    TdtmProduto& m_produto;
    TdmFinanceiro& m_finance;
    AttendanceState m_state;
    QuoteLines m_lines;
    ProductLoader m_loader;
    ItemEntry m_entry;
    AttendanceTotals m_totals;
    QString m_sessionWarning;
    bool m_otherDay = false;
};

} // namespace attendance
