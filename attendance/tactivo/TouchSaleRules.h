#pragma once
// The touch attendance's sale without a window: the attendance's rules
// (work lines over Orc2, product loader, item entry, totals, show steps)
// in their touch form ("RVX" sessions, English texts, no kits, a repeated
// product added to its line without asking), the grid's plus, minus and
// remove cells, the price-table switch and the abandon rule. The screen
// draws what they leave in the state.

#include "attendance/AttendanceScreenRules.h"
#include "core/Money.h"

#include <QString>

class TNucleo;
class Tdm2;
class TdmFinanceiro;
class TdtmEmpresa;
class TdtmFiscal;
class TdtmProduto;
class TdtmSistema;
class TdtmVenda;
class Tdmclientes;

namespace tactivo {

// The session prefix of the touch attendance's work lines.
inline constexpr auto kSessionPrefix = "RVX";

class TouchSaleRules {
public:
    TouchSaleRules(TNucleo& nucleo, TdtmSistema& log, TdtmVenda& venda, TdtmProduto& produto, Tdm2& carts, TdtmEmpresa& empresa,
                   TdtmFiscal& fiscal, Tdmclientes& clientes, TdmFinanceiro& finance, const QString& session);

    attendance::AttendanceScreenRules& rules() { return m_rules; }
    attendance::AttendanceState& state() { return m_rules.state(); }

    // The grid's cells: plus adds one, minus takes one off a line above
    // one, remove deletes the line and the session's payments; then the
    // sold lines' item discounts go back to 0 and the touched line is
    // posted again. False (after "Invalid function,\rCAUSE: Select the
    // items in the note!") when there is no such line.
    enum class Cell { Plus, Minus, Remove };
    bool TouchCell(int row, Cell cell);
    static QString NoLinesText();

    // ValidateCurrentLine: the line in edit (else the current one) before
    // it is written: a quantity above zero, qtd = qtdped x Multiplo, and
    // for a sold product line of a sale nature no more than the store's
    // available stock unless permiteEstoqueNegativo is on (the touch
    // stock box shown). False when refused; nothing is written.
    bool ValidateCurrentLine();
    // PostCurrentLine: the line validated and written, the totals
    // recalculated. A refused line goes back to what was stored. False
    // when refused.
    bool PostCurrentLine();
    // The grid's price column, editable with permiteAlteraPreco: the price
    // typed on a line through the attendance's price rule, then posted.
    bool PriceEditable();
    bool EditLinePrice(int row, Money price);
    static QString InvalidQuantityText();

    // Screen function 25: "VAREJO" becomes "ATACADO", anything else
    // "VAREJO"; the new table.
    QString SwitchPriceTable();
    // Whether abandoning the sale asks the supervisor first
    // (AtendimentoAbandonarCotacao): modoCheckOut 0 or 3, the cancel
    // password on and lines keyed.
    bool AbandonNeedsPermission();
    // Cancela: the session's lines, payments and titles deleted, a new sale.
    attendance::TotalsTexts StartNewSale();
    // The window's caption: the checkout title, " - ", the store's trade
    // name and " (" + the terminal + ")"; once function 25 switched the
    // table, followed by " - TABELA: " + the table until the next sale.
    QString CaptionText();
    // The operator and opening labels: shift code + "-" + operator,
    // opening date + "-" + time.
    QString operatorLabel() { return m_rules.operatorLabel(); }
    QString openingLabel() { return m_rules.openingLabel(); }

private:
    TNucleo& m_nucleo;
    TdtmVenda& m_venda;
    Tdm2& m_carts;
    attendance::AttendanceScreenRules m_rules;
    bool m_tableSwitched = false;
};

} // namespace tactivo
