/*
 * Puts the attendance rules into touch mode and runs the cart's actions on them. A cart action
 * selects a line, changes and posts it, opens the lines again and recalculates the totals, leaving
 * the result in the shared AttendanceState. Price edits go through PostCurrentLine and its
 * validation; the plus and minus cells set the quantity and post the line directly.
 */
#include "attendance/tactivo/TouchSaleRules.h"

#include "attendance/AttendanceSettings.h"
#include "attendance/ItemEntry.h"
#include "backoffice/registers/Tdm2.h"
#include "backoffice/sales/TdtmVenda.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"

using namespace Qt::Literals::StringLiterals;

namespace tactivo {

using attendance::QuoteLine;

TouchSaleRules::TouchSaleRules(TNucleo& nucleo, TdtmSistema& log, TdtmVenda& venda, TdtmProduto& produto, Tdm2& carts,
                               TdtmEmpresa& empresa, TdtmFiscal& fiscal, Tdmclientes& clientes, TdmFinanceiro& finance,
                               const QString& session)
    : m_nucleo(nucleo),
      m_venda(venda),
      m_carts(carts),
      m_rules(nucleo, log, venda, produto, carts, empresa, fiscal, clientes, finance, session)
{
    // The state lives inside m_rules, so the touch settings can be made only once that member is
    // built.
    attendance::AttendanceState& s = m_rules.state();
    s.touch = true;
    s.sessionPrefix = QString::fromLatin1(kSessionPrefix);
}

QString TouchSaleRules::NoLinesText() { return u"Invalid function,\rCAUSE: Select the items in the note!"_s; }

bool TouchSaleRules::TouchCell(int row, Cell cell)
{
    attendance::QuoteLines& lines = m_rules.lines();
    attendance::AttendanceState& s = m_rules.state();
    // An empty cart has no valid row, so every cell, Remove included, ends here with the notice.
    if (row < 0 || row >= lines.count()) {
        prompts::info(NoLinesText(), Tmsn::defaultCaption());
        return false;
    }
    lines.setCurrentIndex(row);
    // This is a copy on purpose: the lines are opened again below, and the product code and old
    // quantity must outlast that.
    const QuoteLine line = lines.lines().at(row);
    const Money one = Money::fromUnits(1);
    switch (cell) {
    case Cell::Plus:
        // A refused quantity still returns true, because the result tells whether the row exists,
        // not whether it changed. Discounts and totals are then left alone.
        if (!lines.SetQuantity(line.qtdped + one))
            return true;
        lines.PostCartLine();
        break;
    case Cell::Minus:
        // a line goes only through its remove cell
        if (!(line.qtdped > one))
            return true;
        // Quantities may have fractions: 1.5 asks for 0.5 here, while a line at 0.5 or exactly 1
        // is turned away above.
        if (!lines.SetQuantity(line.qtdped - one))
            return true;
        lines.PostCartLine();
        break;
    case Cell::Remove:
        lines.DeleteCartLine(line.item);
        m_venda.ClearSessionPayments(s.terminal, s.session);
        // The paid figure goes to zero together with the session's payments, so the totals below
        // do not count money that was just deleted.
        s.figures.paid = Money();
        break;
    }
    // The discounts are cleared in storage, so the lines must be opened after this, not before, to
    // show it.
    m_carts.ClearSoldLineDiscounts(s.terminal, s.session);
    lines.OpenCartLines();
    if (cell != Cell::Remove) {
        // The line is found again by product code, since its old row number may not hold after
        // reopening.
        const int again = lines.find(line.codprd);
        if (again >= 0) {
            lines.setCurrentIndex(again);
            lines.Edit();
            lines.PostCartLine();
        }
    } else if (lines.count() > 0) {
        lines.setCurrentIndex(lines.count() - 1);
    }
    m_rules.totals().RecalculateSaleTotals();
    return true;
}

QString TouchSaleRules::InvalidQuantityText() { return u"Invalid quantity!\r\nThe quantity must be above zero."_s; }

bool TouchSaleRules::ValidateCurrentLine()
{
    attendance::QuoteLines& lines = m_rules.lines();
    if (lines.count() == 0 && !lines.editing())
        return true;
    if (!lines.editing() && (lines.currentIndex() < 0 || lines.currentIndex() >= lines.count()))
        return true;
    // With no edit open, this starts one on the current line, which gives PostCurrentLine
    // something to post after a passed check.
    attendance::QuoteLine& l = lines.Edit();
    if (!l.qtdped.isPositive()) {
        prompts::info(InvalidQuantityText(), Tmsn::defaultCaption());
        return false;
    }
    // The stock check works on qtd, not on the quantity keyed: qtdped 2 with multiplo 12 gives 24.
    l.qtd = l.qtdped.mul(l.multiplo, Money::Rounding::HalfAwayFromZero);
    const attendance::AttendanceState& s = m_rules.state();
    // Lines marked other than "S", such as returned "E" lines, services and natures of another
    // type need no stock and pass here.
    if (l.troca.toUpper() != u"S" || s.natureType != u"S" || l.servico)
        return true;
    const Money available = m_venda.GetAvailableStock(s.store, l.codprd, s.documentNumber);
    // Stock equal to the need is enough: 24 available for 24 passes, 23 does not unless negative
    // stock is allowed.
    if (!(available < l.qtd) || m_nucleo.parametro().GetPermiteEstoqueNegativo())
        return true;
    prompts::info(attendance::ItemEntry::TouchStockShortageText(available.format(u"###,###,##0.###"_s)), Tmsn::defaultCaption());
    return false;
}

bool TouchSaleRules::PostCurrentLine()
{
    attendance::QuoteLines& lines = m_rules.lines();
    if (!ValidateCurrentLine()) {
        // Cancelling the edit also drops the qtd that validation had just computed.
        lines.Cancel();
        return false;
    }
    if (lines.editing())
        lines.PostCartLine();
    m_rules.totals().RecalculateSaleTotals();
    return true;
}

bool TouchSaleRules::PriceEditable() { return attendance::AttendanceParameters(m_nucleo).GetPermiteAlteraPreco(); }

bool TouchSaleRules::EditLinePrice(int row, Money price)
{
    attendance::QuoteLines& lines = m_rules.lines();
    if (!PriceEditable() || row < 0 || row >= lines.count())
        return false;
    lines.setCurrentIndex(row);
    if (!lines.SetPrice(price))
        return false;
    // The result is kept instead of returned at once, because the lines and totals must be
    // refreshed after a refused post too.
    const bool posted = PostCurrentLine();
    lines.OpenCartLines();
    // The row is held within the reopened list; with no lines left this gives -1.
    lines.setCurrentIndex(std::min(row, lines.count() - 1));
    m_rules.totals().RecalculateSaleTotals();
    return posted;
}

QString TouchSaleRules::SwitchPriceTable()
{
    attendance::AttendanceState& s = m_rules.state();
    s.currentPriceTable = s.currentPriceTable == u"VAREJO" ? u"ATACADO"_s : u"VAREJO"_s;
    // The flag stays set even when a second switch brings back the first table, so the caption
    // keeps naming the table until StartNewSale.
    m_tableSwitched = true;
    return s.currentPriceTable;
}

bool TouchSaleRules::AbandonNeedsPermission()
{
    const int mode = m_nucleo.parametro().GetModoCheckOut();
    return (mode == 0 || mode == 3) && attendance::AttendanceParameters(m_nucleo).GetPedirSenhaCancelamento()
           && m_rules.lines().count() > 0;
}

attendance::TotalsTexts TouchSaleRules::StartNewSale()
{
    m_rules.totals().Limpa_Tabelas_Trabalho();
    m_tableSwitched = false;
    return m_rules.ResetSale();
}

QString TouchSaleRules::CaptionText()
{
    Tparametro& p = m_nucleo.parametro();
    const QString caption = u"Tactivo - "_s + p.GetCompanyNomfan() + u" ("_s + m_rules.state().terminal + u")"_s;
    return m_tableSwitched ? caption + u" - TABELA: "_s + m_rules.state().currentPriceTable : caption;
}

} // namespace tactivo
