// The touch attendance's rules over a complete database: its sessions, item
// entry with accumulation and scale codes, the English refusals, the grid's
// cells, the totals, the price-table switch, the shift dialog's rules in
// English and the touch product search's parameters.

#include "attendance/AttendanceScreenRules.h"
#include "attendance/AttendanceDocuments.h"
#include "attendance/tactivo/TouchDiscount.h"
#include "attendance/tactivo/TouchLeadCustomer.h"
#include "attendance/tactivo/TouchPayment.h"
#include "attendance/tactivo/TouchProductSearch.h"
#include "attendance/tactivo/TouchSalesList.h"
#include "attendance/tactivo/TouchSaleRules.h"
#include "attendance/tactivo/tests/TactivoFixture.h"
#include "backoffice/finance/TdmFinanceiro.h"
#include "pos/CashMovements.h"
#include "pos/PendingPresales.h"
#include "attendance/tactivo/TouchFiscal.h"

#include <QScopeGuard>

#include <QTime>

TEST_F(TactivoTest, SessionsAreUniqueAndKeepTheirLinesApart)
{
    // The same prefix, terminal and program as in the fixture's own registration must still yield
    // another number. Both sessions share terminal 01, so Sessao is what keeps their lines in Orc2
    // apart.
    const QString second = worksessions::Register(db(), u"RVX"_s, u"01"_s, u"TACTIVO"_s);
    EXPECT_TRUE(m_touchSession.startsWith(u"RVX"_s));
    EXPECT_NE(second, m_touchSession);
    product(u"000123"_s, units(10), units(9), units(8), units(50));
    // The short number 123 reaches product 000123; many tests below rely on this filling up with
    // zeros.
    key(u"123"_s);
    EXPECT_EQ(touchLines(), 1);
    EXPECT_EQ(count(u"Orc2"_s, u"Sessao = ?"_s, {second}), 0);
    // the attendance program's session on the terminal sees nothing of it
    EXPECT_EQ(lines(m_session), 0);
}

TEST_F(TactivoTest, AccumulationMergesARepeatedProductIntoItsLine)
{
    product(u"000123"_s, units(10), units(9), units(8), units(50));
    // Both settings run in the same session, so StartNewSale has to leave it without lines.
    // Otherwise the second pass would find the first pass's line too and count three rows instead
    // of two.
    for (const bool accumulate : {true, false}) {
        SCOPED_TRACE(accumulate);
        m_touch->StartNewSale();
        // Chosen again after each StartNewSale, because without a salesperson the code box takes a
        // short number for a salesperson's code and adds no line.
        m_touch->state().salespersonCode = u"00001"_s;
        setParameter(u"acumulativoItem"_s, accumulate ? 1 : 0);
        key(u"123"_s);
        // The other spelling of the same product. Accumulating goes by the product found and not
        // by the typed text: one line of 2 x 10,00 = 20,00 with the parameter on, two lines of 1 x
        // 10,00 with it off.
        key(u"000123"_s);
        const QList<QSqlRecord> rows = db::fetchAll(db(), u"SELECT terminal, Sessao, qtdped, vlrtot FROM Orc2 WHERE Sessao = ? ORDER BY item"_s,
                                                    {m_touchSession});
        ASSERT_EQ(rows.size(), accumulate ? 1 : 2);
        EXPECT_EQ(rows.first().value(0).toString(), u"01"_s);
        EXPECT_EQ(Money::fromDb(rows.first().value(2)), accumulate ? units(2) : units(1));
        EXPECT_EQ(Money::fromDb(rows.first().value(3)), accumulate ? units(20) : units(10));
    }
    // no question was asked on the way
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
}

TEST_F(TactivoTest, ScaleCodesGiveTheWeightOrThePrice)
{
    product(u"000123"_s, units(10), units(9), units(8), units(50));
    // With a length of 4, the four digits after the leading 2 are the product part: in
    // 2012300001508 that is 0123.
    setParameter(u"GeralBalancaCodigoComprimento"_s, 4);
    struct Case {
        int data;
        Money quantity, total;
    } cases[] = {{1, Money::fromRatio(150, 1000), Money::fromRatio(150, 100)}, {0, Money::fromRatio(150, 1000), Money::fromRatio(150, 100)}};
    // Both readings of the value 150 meet in the same line because the product costs 10,00. As a
    // weight it is 0,150 and 0,150 x 10,00 = 1,50; as a price it is 1,50 and 1,50 / 10,00 = 0,150.
    // Another sale price would need separate expectations for the two cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        m_touch->StartNewSale();
        m_touch->state().salespersonCode = u"00001"_s;
        setParameter(u"GeralBalancaCodigoDado"_s, c.data);
        // product part 0123 (000123), value 00150: 0,150 kg, or 1,50 at 10,00 a unit
        key(u"2012300001508"_s);
        const QuoteLine l = touchLine(u"000123"_s);
        EXPECT_EQ(l.qtdped, c.quantity);
        // The unit price stays the product's own in both readings; a price in the code changes the
        // quantity, not Precoped.
        EXPECT_EQ(l.precoped, units(10));
        EXPECT_EQ(l.vlrtot, c.total);
    }
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
}

TEST_F(TactivoTest, RefusalsSpeakEnglish)
{
    product(u"000500"_s, units(3), units(3), units(3), units(0));
    key(u"7891234567895"_s);
    key(u"CAMISA"_s);   // a text adds nothing and opens nothing
    key(u"500"_s);      // no stock, negative stock refused
    // From here the same product without stock is let through, but with a warning. Both parameters
    // are needed: the first lifts the refusal met by the key before, the second asks for the
    // warning.
    setParameter(u"permiteEstoqueNegativo"_s, 1);
    setParameter(u"AvisaEstoqueNegativo"_s, 1);
    key(u"500"_s);      // warned, then added (the line's own stock rule warns as well)
    const QStringList texts = responder->texts();
    // A lower bound and not an exact count, since the line's own stock rule adds its warning
    // behind these. The first three must be the unknown bar code, the refusal and the warning, in
    // the order of the keys; the text CAMISA leaves none.
    ASSERT_GE(texts.size(), 3);
    EXPECT_EQ(texts.mid(0, 3), (QStringList{u"Bar Code: 7891234567895 Not Found! Try Again"_s, ItemEntry::TouchStockShortageText(u"0"_s),
                                            u"WARNING\r\n\r\nQuantity Available in Stock:0"_s}));
    EXPECT_EQ(m_touch->state().searchOrigin, 2);
    // Of the four keys just the last one, with negative stock allowed, leaves a line.
    EXPECT_EQ(touchLines(), 1);

    // a sale nature that is not registered is named in English too
    responder->clear();
    // The parameter is checked while the sale is reset, so it is set before ResetSale. The
    // responder was emptied first, which lets the refusal be compared as the single text.
    setParameter(u"checkoutCFOP"_s, u"5999"_s);
    m_touch->rules().ResetSale();
    EXPECT_EQ(responder->texts(), QStringList{attendance::AttendanceScreenRules::TouchInvalidCfopText(u"5999"_s)});
    EXPECT_TRUE(responder->texts().value(0).startsWith(u"WARNING !!!\r\n\r\nINVALID FISCAL OPERATING CODE (CFOP)\r\nCFOP:5999"_s));
}

TEST_F(TactivoTest, TypedNumberWithoutSellerChoosesTheSeller)
{
    product(u"000123"_s, units(10), units(9), units(8), units(50));
    // The fixture has already chosen 00001, so the code is emptied to get back to the state before
    // any choice.
    m_touch->state().salespersonCode.clear();
    // a bar code before any salesperson adds nothing and says why
    key(u"7891234567895"_s);
    EXPECT_EQ(responder->texts(), QStringList{ItemEntry::TouchNoSalespersonText()});
    EXPECT_TRUE(m_touch->state().salespersonCode.isEmpty());
    // The refused bar code must change neither the salesperson nor the cart; the next key depends
    // on the code still being empty.
    EXPECT_EQ(touchLines(), 0);
    // With no salesperson chosen, a short number is looked up among the salespeople: 1 becomes
    // 00001 and brings the name ANA. The key is used up by this choice, so the line count stays at
    // 0.
    key(u"1"_s);
    EXPECT_EQ(m_touch->state().salespersonCode, u"00001"_s);
    EXPECT_EQ(m_touch->state().salespersonName, u"ANA"_s);
    EXPECT_EQ(touchLines(), 0);
}

TEST_F(TactivoTest, GridCellsChangeAndRemoveLinesAndTheTotalsFollow)
{
    product(u"000101"_s, Money::fromRatio(1890, 100), units(1), units(1), units(50));
    product(u"000102"_s, Money::fromRatio(475, 100), units(1), units(1), units(50));
    // The order of the keys fixes the rows: 000101 becomes row 0, the one the cells below act on,
    // and 000102 row 1.
    key(u"101"_s);
    key(u"102"_s);
    // minus at 1 changes nothing
    EXPECT_TRUE(m_touch->TouchCell(0, tactivo::TouchSaleRules::Cell::Minus));
    // The call before returned true although the quantity stayed at 1: reaching the lower bound
    // counts as handled and is no refusal. Taking a line out is left to the Remove cell.
    EXPECT_EQ(touchLine(u"000101"_s).qtdped, units(1));
    // plus twice, minus once: 2
    m_touch->TouchCell(0, tactivo::TouchSaleRules::Cell::Plus);
    m_touch->TouchCell(0, tactivo::TouchSaleRules::Cell::Plus);
    m_touch->TouchCell(0, tactivo::TouchSaleRules::Cell::Minus);
    EXPECT_EQ(touchLine(u"000101"_s).qtdped, units(2));
    TotalsTexts t = m_touch->rules().totals().RecalculateSaleTotals();
    EXPECT_EQ(t.products, u"42,55"_s);   // 2 x 18,90 + 4,75
    EXPECT_EQ(t.total, u"42,55"_s);
    // Items counts the lines and units adds up their quantities: two lines, and 2 + 1 = 3 units.
    EXPECT_EQ(t.items, u"2"_s);
    EXPECT_EQ(t.units, u"3"_s);
    EXPECT_EQ(t.discount, u"0,00"_s);
    // remove: the line and the session's payments go
    insertRow(u"tbPagamento"_s, {{u"idTerminal"_s, u"01"_s}, {u"idSessao"_s, m_touchSession}, {u"Vlrpag"_s, units(5).toDb()}});
    // The total that the payment was keyed for changes with the line, so the session's rows in
    // tbPagamento go together with it. The 5,00 stored just before is there to make this visible.
    m_touch->TouchCell(0, tactivo::TouchSaleRules::Cell::Remove);
    EXPECT_EQ(touchLines(), 1);
    // The line left over moves up from item 2 to item 1, so the numbering has no gap at the front
    // after a removal.
    EXPECT_EQ(touchLine(u"000102"_s).item, 1);
    EXPECT_EQ(count(u"tbPagamento"_s, u"idSessao = ?"_s, {m_touchSession}), 0);
    t = m_touch->rules().totals().ShowTotals();
    EXPECT_EQ(t.total, u"4,75"_s);
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
    // no such line
    EXPECT_FALSE(m_touch->TouchCell(5, tactivo::TouchSaleRules::Cell::Plus));
    // Row 5 lies beyond the single line left. The call returns false and shows a text, so a touch
    // on an empty part of the grid changes nothing.
    EXPECT_EQ(responder->texts(), QStringList{tactivo::TouchSaleRules::NoLinesText()});
}

TEST_F(TactivoTest, PriceTableSwitchAndCampaignTable)
{
    // A reset sale stands on retail, so the first switch leads to ATACADO and the second one back
    // to VAREJO.
    EXPECT_EQ(m_touch->SwitchPriceTable(), u"ATACADO"_s);
    EXPECT_EQ(m_touch->SwitchPriceTable(), u"VAREJO"_s);
    m_touch->state().currentPriceTable.clear();
    // From an empty table name the switch leads to retail and not to wholesale.
    EXPECT_EQ(m_touch->SwitchPriceTable(), u"VAREJO"_s);
    // Esc asks the supervisor only in the modes that check it, with lines
    setParameter(u"pedirSenhaCancelamento"_s, 1);
    // The parameter alone does not ask for the supervisor: the session has no line yet, so there
    // is nothing to abandon. The same call turns true after one key.
    EXPECT_FALSE(m_touch->AbandonNeedsPermission());
    product(u"000123"_s, units(10), units(9), units(8), units(50));
    key(u"123"_s);
    EXPECT_TRUE(m_touch->AbandonNeedsPermission());
    // The parameter and the line are both still there, so the change to false comes from
    // modoCheckOut 1 alone, the mode of a pre-sale workstation.
    setParameter(u"modoCheckOut"_s, 1);
    EXPECT_FALSE(m_touch->AbandonNeedsPermission());
}

TEST_F(TactivoTest, ShiftRulesOpenWithAndWithoutFloatAndRefuseAnotherOperator)
{
    setParameter(u"caixa"_s, u"01"_s);
    insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00009"_s}, {u"Nomabv"_s, u"BIA"_s}});
    struct Case {
        Money value;
        int cashRows;
    } cases[] = {{Money(), 0}, {units(50), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.format(u"0.00"_s).toStdString());
        // Each pass needs a till without a shift. The row left open by the first pass would turn
        // the opening of the second into AlreadyOpen, and its cash movements would spoil the
        // count.
        sql(u"delete from tbLogOperadorCaixa"_s);
        sql(u"delete from tbMovCaixaLoja"_s);
        ShiftMovementRules open(nucleo(), *m_finance);
        // Selects the English texts for rules shared with other programs; the list of texts at the
        // end of the test depends on it.
        open.SetTexts(ShiftMovementRules::Texts::Touch());
        open.SetMovementKind(ShiftMovementRules::Opening);
        EXPECT_EQ(open.Confirm(u"00001"_s, u"ANA"_s, nucleo().GetServerDate(), u"08:00:00"_s, c.value),
                  ShiftMovementRules::Outcome::Opened);
        // A row without Horfch is a shift that is still open, and one opening must leave exactly
        // one.
        EXPECT_EQ(count(u"tbLogOperadorCaixa"_s, u"Codemp = '0001' AND IDCaixa = '01' AND CodCaixa = '00001' AND Horfch IS NULL"_s), 1);
        // The float decides about the cash movement: 0,00 opens the shift without a row in
        // tbMovCaixaLoja, 50,00 writes one entry of type E.
        EXPECT_EQ(count(u"tbMovCaixaLoja"_s, u"Tipmov = 'E' AND Observacao = 'SUPRIMENTO PARA FUNDO DE TROCO'"_s), c.cashRows);
        // a second opening of the same till writes nothing
        EXPECT_EQ(open.Confirm(u"00001"_s, u"ANA"_s, nucleo().GetServerDate(), u"08:01:00"_s, Money()),
                  ShiftMovementRules::Outcome::AlreadyOpen);
    }
    // Works on the shift that the last pass of the loop left open under operator 00001. Operator
    // 00009 is therefore refused, and the refusal must leave the shift open, because 00001 closes
    // it right afterwards.
    ShiftMovementRules close(nucleo(), *m_finance);
    close.SetTexts(ShiftMovementRules::Texts::Touch());
    close.SetMovementKind(ShiftMovementRules::Closing);
    EXPECT_EQ(close.Confirm(u"00009"_s, u"BIA"_s, nucleo().GetServerDate(), u"18:00:00"_s, Money()),
              ShiftMovementRules::Outcome::NotSameOperator);
    EXPECT_EQ(close.Confirm(u"00001"_s, u"ANA"_s, nucleo().GetServerDate(), u"18:00:00"_s, units(20)),
              ShiftMovementRules::Outcome::Closed);
    // The 20,00 given at the closing leave one movement of type S, booked on till 01, the one set
    // in the caixa parameter.
    EXPECT_EQ(count(u"tbMovCaixaLoja"_s, u"Tipmov = 'S' AND Codcaixa = '01'"_s), 1);
    // The responder was not cleared during the test, so this is its whole course in order: one
    // refused second opening from each of the two passes, then the refused closing and the
    // successful one. The successful openings show no text.
    EXPECT_EQ(responder->texts(),
              (QStringList{u"THIS CASHIER IS ALREADY ACCESSED"_s, u"THIS CASHIER IS ALREADY ACCESSED"_s,
                           u"This operator is not the same one who accessed the cashier!!\r\n "_s,
                           u"The cashier was successfully shutdown.!\r\nThe program should be finalized. "_s}));
}

TEST_F(TactivoTest, SearchParametersFollowTheChosenField)
{
    tactivo::TouchProductSearch search(nucleo(), *m_produto);
    EXPECT_EQ(search.DefaultField(), 1);
    EXPECT_EQ(tactivo::TouchProductSearch::SearchFields().at(1), u"Product"_s);
    // The typed text goes into the parameter of the chosen field, between two wildcards. The other
    // text fields stay at %%, which lets any value through, so a single field narrows the search.
    auto p = search.Parameters({1, u"CAMISA"_s, tactivo::StockFilter::Zeroed});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->L, u"%CAMISA%"_s);
    for (const QString& other : {p->C, p->Cor, p->Tam, p->M, p->CP, p->T})
        EXPECT_EQ(other, u"%%"_s);
    EXPECT_TRUE(p->Pv.isEmpty());
    // The stock filter becomes three flags of which Zeroed sets the middle one alone.
    EXPECT_EQ((QList<int>{p->Negativos, p->Zerados, p->Positivos}), (QList<int>{0, 1, 0}));
    // Now the text must stand at the beginning, so the leading wildcard is dropped: CAMISA%
    // instead of %CAMISA%. An unused field shrinks from %% to % by the same rule and still lets
    // everything through.
    setParameter(u"GeralPesquisarProdutoDescricaoInicial"_s, 1);
    p = search.Parameters({1, u"CAMISA"_s});
    EXPECT_EQ(p->L, u"CAMISA%"_s);
    EXPECT_EQ(p->C, u"%"_s);
    // The product code is passed on as typed, without wildcards, and the description goes back to
    // an open pattern.
    p = search.Parameters({0, u"000123"_s});
    EXPECT_EQ(p->Pv, u"000123"_s);
    EXPECT_EQ(p->L, u"%"_s);
    // Field 8 takes a price, so a text that is no number yields no parameters at all, along with a
    // message. A caller has to test the result before using it; 12,50 with a decimal comma is read
    // as 1250 cents.
    EXPECT_FALSE(search.Parameters({8, u"abc"_s}));
    EXPECT_EQ(responder->texts(), QStringList{tactivo::TouchProductSearch::InvalidNumberText()});
    p = search.Parameters({8, u"12,50"_s});
    EXPECT_EQ(p->PrecoVenda, Money::fromRatio(1250, 100));
    // the search itself over the product module
    setParameter(u"GeralPesquisarProdutoDescricaoInicial"_s, 0);
    product(u"000123"_s, units(10), units(9), units(8), units(50));
    // Field 1 looks in the description, which for the fixture's products reads like PRODUTO
    // 000123. The code stands at its end, so the search needs the leading wildcard that the
    // parameter just set to 0 gives back.
    EXPECT_EQ(search.Search({1, u"000123"_s}), 1);
    EXPECT_EQ(tactivo::TouchProductSearch::CodeOf(search.rows().first()), u"000123"_s);
}

TEST_F(TactivoTest, TheLoaderKeepsTheCampaignTableForTheRestOfTheSale)
{
    product(u"000001"_s, units(10), units(8), units(7), units(100));
    product(u"000002"_s, units(10), units(8), units(7), units(100));
    ItemEntry& entry = m_touch->rules().entry();
    // a product handed over by the search on the wholesale table
    m_touch->state().currentPriceTable = u"ATACADO"_s;
    // The way in for a product chosen in the search. It keeps the current price table, so the line
    // takes the wholesale 8,00; the code box would put the sale back on retail first.
    entry.EnterItemCode(u"000001"_s, u"S"_s, units(1));
    EXPECT_EQ(touchLine(u"000001"_s).precoped, units(8));
    EXPECT_EQ(touchLine(u"000001"_s).tipoVenda, u"ATACADO"_s);
    m_touch->StartNewSale();
    m_touch->state().salespersonCode = u"00001"_s;
    // a running campaign of the store switches the sale to its table
    const QDateTime now = QDateTime::currentDateTime();
    // Running means that now lies between dtInicial and dtFinal, here from yesterday to five days
    // ahead. The campaign is spread over three tables: this one holds the period, the next the
    // stores and the third the products with their prices. The sale's store 0001 and product
    // 000002 must both be listed.
    insertRow(u"tbCampanha"_s, {{u"IdCampanha"_s, u"00000001"_s}, {u"Descricao"_s, u"SEMANA"_s}, {u"PorPeriodo"_s, 1},
                                {u"PorQtdItem"_s, 0}, {u"dtInicial"_s, now.addDays(-1)}, {u"dtFinal"_s, now.addDays(5)}});
    insertRow(u"tbCampanhaFiliais"_s, {{u"IdCampanha"_s, u"00000001"_s}, {u"CodLoja"_s, u"0001"_s}});
    insertRow(u"tbCampanhaItens"_s, {{u"IdCampanha"_s, u"00000001"_s}, {u"idProduto"_s, u"000002"_s}, {u"CodigoBarra"_s, u"000002"_s},
                                     {u"DescricaoProduto"_s, u"PRODUTO 000002"_s}, {u"PrecoCampanha"_s, cents(650).toDb()}});
    entry.EnterItemCode(u"000002"_s, u"S"_s, units(1));
    // The campaign's 6,50 replaces the retail 10,00, without a question or a switch by the user.
    EXPECT_EQ(touchLine(u"000002"_s).precoped, cents(650));
    EXPECT_EQ(touchLine(u"000002"_s).tipoVenda, u"CAMPANH"_s);
    EXPECT_EQ(m_touch->state().currentPriceTable, u"CAMPANH"_s);
    // the next item keeps its retail price, tagged with the campaign's table
    entry.EnterItemCode(u"000001"_s, u"S"_s, units(1));
    // Product 000001 is not part of the campaign and so costs its retail 10,00, not the wholesale
    // 8,00. What carries over from the item before is the table's name in the line and in the
    // state.
    EXPECT_EQ(touchLine(u"000001"_s).precoped, units(10));
    EXPECT_EQ(touchLine(u"000001"_s).tipoVenda, u"CAMPANH"_s);
    EXPECT_EQ(m_touch->state().currentPriceTable, u"CAMPANH"_s);
    // a key in the code box puts the sale back on retail
    key(u"1"_s);
    EXPECT_EQ(m_touch->state().currentPriceTable, u"VAREJO"_s);
    // The key adds to the line entered under CAMPANH: 1 + 1 = 2. A changed price table does not
    // keep a repeated product from being accumulated.
    EXPECT_EQ(touchLine(u"000001"_s).qtdped, units(2));
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
}

TEST_F(TactivoTest, ThePriceTableChoiceComesWithTheFirstItemOnly)
{
    product(u"000001"_s, units(10), units(8), units(7), units(100));
    product(u"000002"_s, units(20), units(18), units(17), units(100));
    // The first parameter brings up the price choice, the second limits it to the first item of a
    // sale.
    setParameter(u"ativaAtacado"_s, 1);
    setParameter(u"verificaCadaItem"_s, 0);
    m_touch->StartNewSale();
    m_touch->state().salespersonCode = u"00001"_s;
    int shown = 0;
    // The dialog gives its answer through the state and not through a return value: the loader
    // prices the line by the table it finds there afterwards. That is why the first item costs
    // 8,00 and is tagged ATACADO.
    m_touch->rules().loader().dialogs.priceChoice = [&](const QSqlRecord&) {
        ++shown;
        m_touch->state().currentPriceTable = u"ATACADO"_s;
    };
    key(u"1"_s);
    EXPECT_EQ(touchLine(u"000001"_s).precoped, units(8));
    EXPECT_EQ(touchLine(u"000001"_s).tipoVenda, u"ATACADO"_s);
    key(u"2"_s);
    // Still 1 after the second item: the sale already had a line, so the dialog was not shown
    // again.
    EXPECT_EQ(shown, 1);
    // the code box put the sale back on retail
    EXPECT_EQ(touchLine(u"000002"_s).precoped, units(20));
    // with verificaCadaItem every new line asks
    product(u"000003"_s, units(30), units(28), units(27), units(100));
    setParameter(u"verificaCadaItem"_s, 1);
    // The cart already holds two lines, yet the dialog appears again, because the parameter now
    // asks for each new line.
    key(u"3"_s);
    EXPECT_EQ(shown, 2);
}

TEST_F(TactivoTest, TheNumberPadKeysWholeNumbersAndOneDecimalMark)
{
    // The flag chooses the decimal mark, a comma for false and a point for true; the keys are the
    // same in both passes.
    for (const bool us : {false, true}) {
        tactivo::NumberPad pad(us);
        pad.Reset();
        // The sequence 0, 1, 2, mark, mark, 5 must show 12,5: the leading zero gives way to the
        // next digit, and a second decimal mark is ignored.
        pad.Digit(0);
        pad.Digit(1);
        pad.Digit(2);
        pad.Decimal();
        pad.Decimal();
        pad.Digit(5);
        EXPECT_EQ(pad.display(), us ? u"12.5"_s : u"12,5"_s);
        pad.Reset();
        // After a reset the first digit replaces what is shown, and the earlier decimal mark is
        // forgotten too.
        pad.Digit(7);
        EXPECT_EQ(pad.display(), u"7"_s);
    }
}

TEST_F(TactivoTest, TheSaleDiscountKeepsToItsLimitUnlessASupervisorLiftsIt)
{
    product(u"000123"_s, units(100), units(90), units(80), units(50));
    // Two units make 200,00, the base of the percentages below: the parameter's 10 % are 20,00 and
    // the supervisor's 15 % are 30,00.
    key(u"123"_s);
    key(u"123"_s);
    setParameter(u"GeralDescontoCalculo"_s, 0);
    setParameter(u"GeralDescontoValorMaximo"_s, units(10).toDb());
    QStringList asked;
    bool grant = false;
    tactivo::TouchDiscount discount(nucleo(), *m_venda, m_touch->rules());
    // Notes the right asked for and answers with the case's grant, which shows whether a question
    // was asked as well as how it ended.
    discount.requestAccess = [&](int, int, const QString& right) {
        asked << right;
        return grant;
    };
    // The limit that counts after a grant. A granted question does not open the way to any amount;
    // the discount is measured a second time against this percentage.
    discount.sessionLimit = [] { return Money::fromUnits(15); };
    EXPECT_EQ(discount.Show(), u"0.00"_s);
    EXPECT_EQ(discount.total(), units(200));
    struct Case {
        QString typed;
        bool percent, grant, ok;
        QString shown;
        int asks;
    };
    // On 200,00 the amounts are 20,00 = 10 %, 20,01 = 10,005 %, 25 = 12,5 % and 31 = 15,5 %. A
    // percentage comes either from the flag or from a typed % sign, and both forms of 5 give
    // 10,00. Typing uses a decimal comma while the field shows a point. A refused amount falls
    // back to 0.00; a text that is no number stays as typed.
    const Case cases[] = {
        {u"20,00"_s, false, false, true, u"20.00"_s, 0},   // exactly 10 %: no question
        {u"20,01"_s, false, false, false, u"0.00"_s, 1},   // above it: refused without the grant
        {u"25"_s, false, true, true, u"25.00"_s, 1},       // granted within the supervisor's 15 %
        {u"31"_s, false, true, false, u"0.00"_s, 1},       // granted, above the supervisor's 15 %
        {u"5"_s, true, false, true, u"10.00"_s, 0},        // 5 % of 200,00
        {u"5%"_s, false, false, true, u"10.00"_s, 0},
        {u"abc"_s, false, false, false, u"abc"_s, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        asked.clear();
        responder->clear();
        grant = c.grant;
        bool ok = false;
        EXPECT_EQ(discount.Validate(c.typed, c.percent, &ok), c.shown);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(asked.size(), c.asks);
        if (c.asks) {
            EXPECT_EQ(asked.first(), u"GeralDescontoporNota"_s);
        }
        // A refusal over the limit must leave no discount in the sale, not even one from before:
        // 20,01 follows the accepted 20,00, and 31 follows the accepted 25.
        if (!c.ok && c.asks) {
            EXPECT_TRUE(m_touch->state().figures.itemDiscounts.isZero());
        }
    }
    // with GeralDescontoCalculo 1 and no payments nothing is allowed without the grant
    setParameter(u"GeralDescontoCalculo"_s, 1);
    EXPECT_TRUE(discount.AllowedPercentage().isZero());
    asked.clear();
    grant = false;
    // Starts as true, so that the refusal has to be written by Validate. The 1,00 asked for is
    // only 0,5 % of the sale, well below the 10 % parameter, and still needs the grant in this
    // mode.
    bool ok = true;
    discount.Validate(u"1"_s, false, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(asked.size(), 1);
}

TEST_F(TactivoTest, ATouchSaleWithDiscountAndTwoPaymentsIsConfirmedAndRetrievedUnderItsNumber)
{
    setParameter(u"modoCheckOut"_s, 1);
    setParameter(u"modoCaixa"_s, 1);
    setParameter(u"IndentificaCliente"_s, 0);
    setParameter(u"GeralDescontoCalculo"_s, 0);
    setParameter(u"GeralDescontoValorMaximo"_s, units(10).toDb());
    openShiftRow(u"00001"_s, today());
    // Form 002 has to be missing at first, as the test wants to see a payment refused because of
    // it; form 001 must exist. Both are arranged here whatever the database already contains.
    db::exec(db(), u"DELETE FROM Operac WHERE Codope = '002'"_s);
    if (count(u"Operac"_s, u"Codope = '001'"_s) == 0)
        insertRow(u"Operac"_s, {{u"Codope"_s, u"001"_s}, {u"Descri"_s, u"DINHEIRO"_s}, {u"Codtip"_s, u"01"_s}});
    // 3 x 66,66 + 0,02: lines of 66,66, 66,67 and 66,67
    product(u"000201"_s, cents(6666), cents(6666), cents(6666), units(50));
    product(u"000202"_s, cents(6667), cents(6667), cents(6667), units(50));
    product(u"000203"_s, cents(6667), cents(6667), cents(6667), units(50));
    key(u"201"_s);
    key(u"202"_s);
    key(u"203"_s);
    m_touch->state().salespersonCode = u"00001"_s;
    m_touch->state().salespersonName = u"ANA"_s;

    tactivo::TouchDiscount discount(nucleo(), *m_venda, m_touch->rules());
    discount.requestAccess = [](int, int, const QString&) { return false; };
    discount.Show();
    ASSERT_EQ(discount.total(), units(200));
    QString shown;
    // 20,00 of 200,00 is exactly the 10 % allowed, so the confirmation passes although the hook
    // above would deny any request.
    ASSERT_TRUE(discount.Confirm(u"20"_s, false, &shown));
    EXPECT_EQ(shown, u"20.00"_s);
    EXPECT_EQ(m_touch->state().figures.netTotal(), units(180));

    tactivo::TouchPayment payment(nucleo(), *m_venda, m_touch->rules());
    // The payment starts from the net total, so the discount has to be confirmed before it: 200,00
    // - 20,00 = 180,00.
    EXPECT_EQ(payment.Show(), units(180));
    EXPECT_EQ(payment.BalanceText(units(100), units(50)), u"30.00"_s);
    // 100,00 + 50,00 leaves 30,00 open, and the payment is turned down as short before any form
    // matters.
    EXPECT_EQ(payment.Ok(units(100), units(50)), tactivo::TouchPayment::Outcome::Short);
    // the card's form is not registered yet: refused, nothing stored
    responder->clear();
    // The amounts now add up to 180,00, which lets the check get as far as the payment forms. One
    // unknown form stops the whole payment: the valid cash part is not stored either.
    EXPECT_EQ(payment.Ok(units(100), units(80)), tactivo::TouchPayment::Outcome::UnregisteredForm);
    EXPECT_EQ(responder->texts(), QStringList{tactivo::TouchPayment::UnregisteredFormText(u"002"_s)});
    EXPECT_EQ(count(u"tbPagamento"_s, u"idSessao = ?"_s, {m_touchSession}), 0);
    insertRow(u"Operac"_s, {{u"Codope"_s, u"002"_s}, {u"Descri"_s, u"CARTAO"_s}, {u"Codtip"_s, u"01"_s}});
    // The same amounts pass once form 002 exists, with one row stored for each part.
    EXPECT_EQ(payment.Ok(units(100), units(80)), tactivo::TouchPayment::Outcome::Done);
    EXPECT_EQ(count(u"tbPagamento"_s, u"idSessao = ?"_s, {m_touchSession}), 2);

    // Built on the touch sale's own lines, totals and state, so it sees the discount confirmed
    // above. The payments reach it through the session's rows in tbPagamento.
    attendance::AttendanceConfirmation confirm(nucleo(), *m_venda, m_touch->rules().lines(), m_touch->rules().totals(),
                                               m_touch->state());
    confirm.hooks.requestAccess = [](int, int, const QString&) { return true; };
    responder->clear();
    QString number;
    ASSERT_EQ(confirm.cmdconfirmarClick(&number), attendance::AttendanceConfirmation::Outcome::Recorded)
        << responder->texts().join(u" | "_s).toStdString();
    const auto head = db::fetchOne(db(), u"SELECT Status, COALESCE(Cupom, 0), Vlrnfi FROM Notven WHERE Numnfi = ?"_s, {number});
    ASSERT_TRUE(head);
    EXPECT_EQ(head->value(0).toInt(), 1);
    // No coupon yet, which is what keeps the document a pre-sale waiting at the till.
    EXPECT_EQ(head->value(1).toInt(), 0);
    EXPECT_EQ(Money::fromDb(head->value(2)), units(180));
    // the discount spread over the lines, what rounding leaves on the last
    QList<Money> discounts;
    Money sum;
    // Read in line order, because the last line is the one that takes up the rounding difference.
    for (const QSqlRecord& r : db::fetchAll(db(), u"SELECT DESCITEM FROM Iteven WHERE Numnfi = ? ORDER BY ITENS"_s, {number})) {
        discounts << Money::fromDb(r.value(0));
        sum += discounts.last();
    }
    ASSERT_EQ(discounts.size(), 3);
    EXPECT_EQ(sum, units(20));
    // 20,00 x 66,66 / 200,00 = 6,666, rounded to 6,67. With 6,67 on the second line too, 6,66 are
    // left for the third; rounding each line on its own would give 20,01 in all.
    EXPECT_EQ(discounts.first(), cents(667));
    EXPECT_EQ(discounts.last(), units(20) - discounts.at(0) - discounts.at(1));
    // what was paid at the touch screen: the card line first (descending
    // payment form), each with the sale's customer and the note's key
    const QList<QSqlRecord> paid =
        db::fetchAll(db(), u"SELECT Item, Codope, Vlrpag, COALESCE(Troco, 0), Codloj FROM Notven3 WHERE Numnfi = ? ORDER BY Item"_s, {number});
    ASSERT_EQ(paid.size(), 2);
    EXPECT_EQ(paid.at(0).value(1).toString(), u"002"_s);
    EXPECT_EQ(Money::fromDb(paid.at(0).value(2)), units(80));
    EXPECT_EQ(paid.at(1).value(1).toString(), u"001"_s);
    EXPECT_EQ(Money::fromDb(paid.at(1).value(2)), units(100));
    EXPECT_EQ(Money::fromDb(paid.at(1).value(3)), Money());
    EXPECT_EQ(paid.at(1).value(4).toString(), u"01"_s);
    // The session's payments are used up by the confirmation: they now stand in Notven3 under the
    // note's number, and the next sale of this session must not find them.
    EXPECT_EQ(count(u"tbPagamento"_s, u"idSessao = ?"_s, {m_touchSession}), 0);
    EXPECT_EQ(count(u"tbContasReceber"_s, u"Numnfi = ?"_s, {number}), 0);
    // it waits at the till
    PendingPresales pending(db());
    pending.SetFilters({u"01"_s, QString(), QString(), QDate(), QDate(), QString(), QString()});
    // Filtered by store 01 alone, the list must hold just this document; its first row is used
    // below for the recovery.
    ASSERT_EQ(pending.OpenDocuments(), 1);
    EXPECT_EQ(pending.documents().first().value(u"Numnfi"_s).toString(), number);

    // retrieved and confirmed again: the same number, the stored copy replaced
    m_touch->StartNewSale();
    m_touch->state().salespersonCode = u"00001"_s;
    // Loads the stored document into the same lines and state that the confirmation works on. This
    // shared sale is what joins the two steps.
    attendance::DocumentRecovery recovery(nucleo(), *m_venda, m_touch->rules().lines(), m_touch->rules().totals(), m_touch->state());
    const auto found = pending.documents().first();
    // The result is the number of lines brought back. The date is taken from the document found
    // and not from the clock, so it matches the stored one.
    EXPECT_EQ(recovery.RecoverDocument(number, u"01"_s, 1, db::toDateTime(found.value(u"Dtanfi"_s)).date()), 3);
    // each line brought back keeps the discount it was recorded with (its
    // product has no default discount)
    QList<Money> recovered;
    for (const QuoteLine& l : m_touch->rules().lines().lines())
        recovered << l.ndesc;
    EXPECT_EQ(recovered, discounts);
    // Adds one unit to the recovered line of the same product, so the document changes but keeps
    // its three lines.
    key(u"201"_s);
    confirm.hooks.requestAccess = [](int, int, const QString&) { return true; };
    // The state object is the one the first confirmation ran on, so its mark is put back before
    // the second one starts.
    m_touch->state().confirming = false;
    QString again;
    ASSERT_EQ(confirm.cmdconfirmarClick(&again), attendance::AttendanceConfirmation::Outcome::Recorded)
        << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(again, number);
    // One head and three lines under the old number show a replacement: a second document beside
    // the first would give two heads, or six lines.
    EXPECT_EQ(count(u"Notven"_s, u"Status = 1"_s), 1);
    EXPECT_EQ(count(u"Iteven"_s, u"Numnfi = ?"_s, {number}), 3);
    // the stored copy's payments went with it; nothing was paid again
    EXPECT_EQ(count(u"Notven3"_s, u"Numnfi = ?"_s, {number}), 0);
}

TEST_F(TactivoTest, TheSalesListCancelsAPendingPreSaleWithItsReasonAndReversesAnIssuedSalesStock)
{
    setParameter(u"IndentificaCliente"_s, 0);
    openShiftRow(u"00001"_s, today());
    product(u"000301"_s, units(25), units(25), units(25), units(10));
    attendance::AttendanceConfirmation confirm(nucleo(), *m_venda, m_touch->rules().lines(), m_touch->rules().totals(),
                                               m_touch->state());
    confirm.hooks.requestAccess = [](int, int, const QString&) { return true; };
    // Records two units of the same product, 50,00 in all, as a pre-sale for mode 1 or as a sale
    // for mode 0. The sale needs its payment entered before the confirmation; the pre-sale is
    // recorded without one.
    auto record = [&](int mode) {
        setParameter(u"modoCheckOut"_s, mode);
        m_touch->StartNewSale();
        m_touch->state().salespersonCode = u"00001"_s;
        key(u"301"_s);
        key(u"301"_s);
        if (mode == 0) {
            tactivo::TouchPayment payment(nucleo(), *m_venda, m_touch->rules());
            payment.Show();
            payment.Ok(units(50), Money());
        }
        QString number;
        EXPECT_EQ(confirm.cmdconfirmarClick(&number), attendance::AttendanceConfirmation::Outcome::Recorded)
            << responder->texts().join(u" | "_s).toStdString();
        return number;
    };
    const QString presale = record(1);
    const QString sale = record(0);
    ASSERT_FALSE(sale.isEmpty());
    // the till issued the sale
    sql(u"UPDATE Notven SET Cupom = 1 WHERE Numnfi = ? AND Status = 1"_s, {sale});
    // Both documents hold two units, but 10 - 2 = 8: just the sale has moved the stock, while the
    // pre-sale leaves it alone until it is confirmed.
    EXPECT_EQ(Money::fromDb(value(u"SELECT Atual FROM Estoq WHERE Codprd = '000301'"_s)), units(8));

    tactivo::TouchSalesList list(nucleo(), *m_log);
    QStringList rights;
    list.requestAccess = [&](int, int, const QString& right) {
        rights << right;
        return true;
    };
    list.reason = [] { return std::optional<QString>(u"CLIENTE DESISTIU"_s); };
    const QList<QSqlRecord> pending = list.Load(tactivo::TouchSalesList::Pending, today(), today());
    // The sale carries a coupon by now, so the pending tab shows the pre-sale alone and the sales
    // tab shows the other document.
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending.first().value(u"Num_Nota"_s).toString(), presale);
    EXPECT_TRUE(tactivo::TouchSalesList::TotalsText(pending).startsWith(u"Notes: 1 Amount: 50,00"_s));
    ASSERT_EQ(list.Load(tactivo::TouchSalesList::Sales, today(), today()).size(), 1);

    // No leaves it as it is
    responder->no();
    EXPECT_FALSE(list.Cancel(tactivo::TouchSalesList::Pending, pending.first()));
    // The question comes before the request for the right, so an answer of No never reaches the
    // supervisor.
    EXPECT_TRUE(rights.isEmpty());
    responder->clear();
    responder->yes();
    ASSERT_TRUE(list.Cancel(tactivo::TouchSalesList::Pending, pending.first()));
    // Each of the two tabs has its own right, this one for pre-sales and another for sales further
    // down; a single right would not cover both.
    EXPECT_EQ(rights, QStringList{u"GeralListadeNotasCancelarPrevenda"_s});
    const auto head = db::fetchOne(db(), u"SELECT Cancelado, MotivCancel, RespCancel FROM Notven WHERE Numnfi = ? AND Status = 1"_s, {presale});
    ASSERT_TRUE(head);
    EXPECT_EQ(head->value(0).toInt(), 1);
    EXPECT_EQ(head->value(1).toString(), u"CLIENTE DESISTIU"_s);
    // The audit entry must carry the note's number and the reason typed. The wildcard skips what
    // stands between them, and the reason has to be the end of the text.
    EXPECT_EQ(count(u"tbLogSystem"_s, u"Operacao LIKE ?"_s,
                    {u"Realizando operacao de Cancelamento de Nota de Venda- Nota: "_s + presale + u"%Motivo: CLIENTE DESISTIU"_s}),
              1);
    EXPECT_TRUE(list.Load(tactivo::TouchSalesList::Pending, today(), today()).isEmpty());

    // the issued sale: its stock comes back
    rights.clear();
    responder->yes();
    const QList<QSqlRecord> sales = list.Load(tactivo::TouchSalesList::Sales, today(), today());
    ASSERT_TRUE(list.Cancel(tactivo::TouchSalesList::Sales, sales.first()));
    EXPECT_EQ(rights, QStringList{u"GeralListadeNotasCancelarVenda"_s});
    // The two units of the sale come back: 8 + 2 = 10. The pre-sale cancelled before had taken
    // none, so it must not return any.
    EXPECT_EQ(Money::fromDb(value(u"SELECT Atual FROM Estoq WHERE Codprd = '000301'"_s)), units(10));
    // One movement after two cancellations: the pre-sale wrote none, and the one line of the sale
    // wrote a single entry for its two units.
    EXPECT_EQ(count(u"tbMovEstoq"_s, u"Tipdoc = 'ESTORNO VENDA'"_s), 1);
    // The cancelled tab holds both kinds of document, the former pre-sale and the former sale.
    EXPECT_EQ(list.Load(tactivo::TouchSalesList::Cancelled, today(), today()).size(), 2);
}

TEST_F(TactivoTest, ANewContactByPhoneTakesTheStoresNextCodeAndBecomesTheSalesCustomer)
{
    tactivo::TouchLeadCustomer lead(nucleo(), *m_clientes, m_touch->rules());
    // The number is too short. The check shows its message itself, so a caller only has to stop.
    EXPECT_FALSE(tactivo::TouchLeadCustomer::PhoneValid(u"(11)9123"_s));
    EXPECT_EQ(responder->lastText(), u"INVALID CELL PHONE NUMBER"_s);
    const QString phone = u"(11)91234-5678"_s;
    EXPECT_TRUE(tactivo::TouchLeadCustomer::PhoneValid(phone));
    // A phone that is not found is no error: the search returns false and turns the entry into a
    // new contact, which Confirm then stores.
    EXPECT_FALSE(lead.Search(phone));
    EXPECT_TRUE(lead.newContact());
    tactivo::LeadContact contact;
    // An empty code is how Confirm reports a refusal; here the contact has no name yet. The same
    // object can be confirmed again once the name is filled in.
    EXPECT_TRUE(lead.Confirm(phone, contact).isEmpty());
    EXPECT_EQ(responder->lastText(), u"INVALID NAME"_s);
    contact.name = u"joana lima"_s;
    contact.style = u"YOUNG"_s;
    contact.birthDate = QDate(1990, 5, 17);
    const QString code = lead.Confirm(phone, contact);
    // The code is the store's 01 followed by a running number of eight digits, here the first one
    // of the store.
    EXPECT_EQ(code, u"0100000001"_s);
    // Confirming also sets the customer of the current sale, so the screen needs no second step
    // for it. The name typed in small letters is stored in capitals.
    EXPECT_EQ(m_touch->state().customer.code, code);
    EXPECT_EQ(value(u"SELECT Nomcli FROM Clientes WHERE Codcli = ?"_s, {code}).toString(), u"JOANA LIMA"_s);
    // found again by the same phone
    tactivo::TouchLeadCustomer again(nucleo(), *m_clientes, m_touch->rules());
    EXPECT_TRUE(again.Search(phone));
    // This second object knows nothing of the first and goes by its own search. As the phone was
    // found, Confirm returns the existing code, and the table still holds one customer of the
    // store.
    EXPECT_EQ(again.Confirm(phone, contact), code);
    EXPECT_EQ(count(u"Clientes"_s, u"Codcli LIKE '01%'"_s), 1);
}

TEST_F(TactivoTest, ReturnedLinesSurchargesAreNettedOutOfTheSoldOnes)
{
    product(u"000101"_s, units(10), units(9), units(8), units(50));
    product(u"000102"_s, units(4), units(4), units(4), units(50));
    key(u"101"_s);
    key(u"102"_s);
    // 2,00 of surcharge on the sold line, 1,00 on the returned one
    sql(u"update Orc2 set nAcres = ?, vlrtot = ? where Sessao = ? and codprd = '000101'"_s,
        {units(2).toDb(), units(12).toDb(), m_touchSession});
    // The mark E makes this a returned line. Its value of 5,00 already includes its 1,00 of
    // surcharge, as the sold line's 12,00 includes 2,00.
    sql(u"update Orc2 set troca = 'E', nAcres = ?, vlrtot = ? where Sessao = ? and codprd = '000102'"_s,
        {units(1).toDb(), units(5).toDb(), m_touchSession});
    TotalsTexts t = m_touch->rules().totals().RecalculateSaleTotals();
    // The test has not set this mode. It follows from the marked line when the totals are worked
    // out from Orc2 again.
    EXPECT_TRUE(m_touch->state().exchangeMode);
    // The sold line without its surcharge; the returned line is left out here and appears under
    // the discount.
    EXPECT_EQ(t.products, u"10,00"_s);
    EXPECT_EQ(t.surcharge, u"1,00"_s);   // 2,00 - 1,00
    EXPECT_EQ(t.discount, u"5,00"_s);    // the returned line's value
    // The total follows from the three figures above: 10,00 + 1,00 - 5,00 = 6,00.
    EXPECT_EQ(t.total, u"6,00"_s);
    // the keyboard attendance counts the sold lines' surcharges only
    m_touch->state().touch = false;
    // The stored lines are the same as before; the touch flag in the state alone changes how the
    // surcharge is counted.
    t = m_touch->rules().totals().RecalculateSaleTotals();
    EXPECT_EQ(t.surcharge, u"2,00"_s);
}

TEST_F(TactivoTest, PriceColumnAndTheLinePostedOnLeavingTheGrid)
{
    product(u"000101"_s, units(10), units(9), units(8), units(5));
    key(u"101"_s);
    // Reads the column from Orc2 itself, so the checks see what was posted and not what the line
    // in memory holds. It relies on the session having a single line.
    auto stored = [&](const char* column) {
        return Money::fromDb(value(u"select "_s + QString::fromLatin1(column) + u" from Orc2 where Sessao = ?"_s, {m_touchSession}));
    };
    // the price stays while the workstation does not let it change
    EXPECT_FALSE(m_touch->EditLinePrice(0, Money::fromCents(1250)));
    EXPECT_EQ(stored("Precoped"), units(10));
    setParameter(u"permiteAlteraPreco"_s, 1);
    ASSERT_TRUE(m_touch->EditLinePrice(0, Money::fromCents(1250))) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(stored("Precoped"), Money::fromCents(1250));
    // The line's total is stored along with the new price, 1 x 12,50, and the sale's total shown
    // next follows it.
    EXPECT_EQ(stored("vlrtot"), Money::fromCents(1250));
    EXPECT_EQ(m_touch->rules().totals().ShowTotals().total, u"12,50"_s);
    responder->clear();

    // leaving the grid: the quantity above zero, qtd = qtdped x Multiplo
    // against the store's 5 units
    struct Case {
        int qtdped, multiplo;
        bool negativeStock;
        bool accepted;
        QString text;
        int qtd;   // stored after the post
    } cases[] = {
        {0, 1, false, false, tactivo::TouchSaleRules::InvalidQuantityText(), 1},
        {2, 3, false, false, ItemEntry::TouchStockShortageText(u"5"_s), 1},
        {2, 3, true, true, QString(), 6},
        {2, 2, false, true, QString(), 4},
    };
    // Against 5 units in stock, 2 x 3 = 6 is refused unless negative stock is allowed, while 2 x 2
    // = 4 fits. A quantity of 0 is refused with its own text. After a refusal the table keeps the
    // 1 written at the start of the pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qtdped * 10 + c.multiplo);
        // Puts the stored line back to 1 x 1, because an accepted post leaves its own quantity and
        // multiple behind for the next case.
        sql(u"update Orc2 set qtdped = ?, qtd = ?, Multiplo = ? where Sessao = ?"_s,
            {units(1).toDb(), units(1).toDb(), units(1).toDb(), m_touchSession});
        setParameter(u"permiteEstoqueNegativo"_s, c.negativeStock ? 1 : 0);
        // The row was changed behind the rules' back, so the lines are read again before one is
        // opened for editing. The values set below stay in memory until PostCurrentLine accepts
        // them.
        m_touch->rules().lines().OpenCartLines();
        attendance::QuoteLine& l = m_touch->rules().lines().Edit();
        l.qtdped = units(c.qtdped);
        l.multiplo = units(c.multiplo);
        responder->clear();
        EXPECT_EQ(m_touch->PostCurrentLine(), c.accepted);
        EXPECT_EQ(responder->texts(), c.text.isEmpty() ? QStringList() : QStringList{c.text});
        // A refused post also ends the editing, so no half-changed line is left open when the user
        // goes on.
        EXPECT_FALSE(m_touch->rules().lines().editing());
        EXPECT_EQ(stored("qtd"), units(c.qtd));
    }
}

TEST_F(TactivoTest, FiscalPrinterStartsAndClosesOnlyWhereConfigured)
{
    setParameter(u"ECF"_s, 0);
    struct Case {
        int checkoutMode;
        QString port;
        QString state;
        bool closed;
    } cases[] = {
        {1, u"1"_s, QString(), false},       // a pre-sale workstation without a printer model
        {0, u"NULO"_s, QString(), false},    // checkout without a port
        {0, u"1"_s, u"OK"_s, true},          // checkout on port 1: no model answers OK
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checkoutMode);
        // Set before the printer object is built, so that it is made for this mode.
        setParameter(u"modoCheckOut"_s, c.checkoutMode);
        tactivo::TouchFiscal printer(nucleo(), c.port);
        EXPECT_EQ(printer.workstation().context().settings.delaySeconds, 0);   // no pause after each item
        // An empty state means that nothing was started. This happens for two different reasons:
        // the pre-sale mode, in spite of its port 1, and the port NULO, in spite of the checkout
        // mode.
        EXPECT_EQ(printer.StartAtScreenStart(), c.state);
        // The port is closed on exit just in the case where it was started, so the two calls have
        // to agree.
        EXPECT_EQ(printer.ClosePortOnExit(), c.closed);
    }
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
}

// The touch loader's line from the product found, as the code box and the
// search key it: a box bar code sells the box's units (not with 0 units a
// box), the description of line, reference, colour, size and brand, the
// price cut or rounded to cents, the wholesale table without a dialog, the
// base-price dialog's titles and complement, and the sale-unit choice only
// for a product found by another code.
TEST_F(TactivoTest, TheLoadersLineTakesTheBoxTheDescriptionTheCentsAndTheTypedPrice)
{
    setParameter(u"acumulativoItem"_s, 0);
    auto newSale = [&] {
        m_touch->StartNewSale();
        m_touch->state().salespersonCode = u"00001"_s;
    };
    product(u"000601"_s, units(10), units(9), units(8), units(100),
            {{u"CodbarraCaixa"_s, u"7891000000011"_s}, {u"QtdCaixa"_s, units(12).toDb()}});
    product(u"000602"_s, units(10), units(9), units(8), units(100),
            {{u"CodbarraCaixa"_s, u"7891000000028"_s}, {u"QtdCaixa"_s, Money().toDb()}});
    QStringList conversions;
    // Notes each product for which a sale unit would be chosen, and accepts it.
    m_touch->rules().loader().dialogs.unitConversion = [&](const QString& product) {
        conversions << product;
        return true;
    };
    struct BoxCase {
        const char* code;
        const char* product;
        Money qtdped;
        bool otherCode;
    } boxes[] = {{"7891000000011", "000601", units(12), true},
                 {"601", "000601", units(1), false},
                 {"7891000000028", "000602", units(1), true}};
    // The box code of 000601 sells 12 units at once, its own number 601 just one. A box without a
    // quantity counts as 1, since 0 would give a line that sells nothing. The sale-unit choice is
    // expected for the two box codes and not for the product's own code.
    for (const BoxCase& c : boxes) {
        SCOPED_TRACE(c.code);
        newSale();
        conversions.clear();
        key(QString::fromLatin1(c.code));
        EXPECT_EQ(touchLine(QString::fromLatin1(c.product)).qtdped, c.qtdped) << responder->texts().join(u" | "_s).toStdString();
        EXPECT_EQ(conversions, c.otherCode ? QStringList{QString::fromLatin1(c.product)} : QStringList());
    }

    // the description: line, reference without its trailing blanks, colour,
    // size and, with GeralIncluirMarcaDescVenda, the brand, cut at 100
    // characters (the products of
    // models: ten-digit codes, [MARLUNE] PRODUTO 1)
    setParameter(u"GeralIncluirMarcaDescVenda"_s, 1);
    // One settings object for the whole program, so a changed value would reach the tests that
    // follow. The guard puts the old kind back even if this test is left early.
    attendance::AttendanceSettings& settings = attendance::AttendanceSettings::instance();
    const int kind = std::exchange(settings.productCodeKind, 1);
    auto restore = qScopeGuard([&] { settings.productCodeKind = kind; });
    insertRow(u"Marcas"_s, {{u"Codmar"_s, u"002"_s}, {u"Descri"_s, u"XPTO"_s}});
    struct Described {
        const char* code;
        QString line, colour, size, description;
    } described[] = {{"000611", u"CAMISA"_s, u"AZUL"_s, u"M"_s, u"CAMISA A1 AZUL M (XPTO)"_s},
                     {"000612", u"CAMISA"_s, QString(), QString(), u"CAMISA A1 (XPTO)"_s},
                     {"000613", QString(96, u'X'), QString(), QString(), QString(96, u'X') + u" A1 "_s}};
    // Empty colour and size leave no double blanks behind. In the third case 96 letters, a blank,
    // A1 and another blank make exactly 100 characters, so the brand is cut off completely and the
    // blank before it remains.
    for (const Described& c : described) {
        const QString code = QString::fromLatin1(c.code);
        SCOPED_TRACE(c.code);
        insertRow(u"Linhas"_s, {{u"Codlin"_s, code}, {u"Codprd"_s, code}, {u"Nomlin"_s, c.line}, {u"Und"_s, u"UN"_s}, {u"Codmar"_s, u"002"_s}});
        insertRow(u"Modelo"_s, {{u"Codmod"_s, code}, {u"Codlin"_s, code}, {u"Reffab"_s, u"A1  "_s}, {u"Descor"_s, c.colour}});
        insertRow(u"Prodto"_s, {{u"Codprd"_s, code}, {u"Codlin"_s, code}, {u"Cod_Produto"_s, u"0000"_s + code}, {u"CodMod"_s, code},
                                {u"Codtam"_s, c.size}, {u"DescMaximo"_s, units(50).toDb()}});
        insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, code}, {u"Cod_Produto"_s, code}, {u"Atual"_s, units(10).toDb()},
                               {u"PrecoVenda"_s, units(10).toDb()}});
        newSale();
        // The product is keyed by its ten digits, 0000 and the code, but the line is found under
        // the six-digit Codprd.
        key(u"0000"_s + code);
        EXPECT_EQ(touchLine(code).desprd.toStdString(), c.description.toStdString()) << responder->texts().join(u" | "_s).toStdString();
    }
    // The rest of the test keys six-digit products again, so the kind is put back here and not at
    // the end; the guard has nothing left to do.
    restore.dismiss();
    settings.productCodeKind = kind;
    setParameter(u"GeralIncluirMarcaDescVenda"_s, 0);

    // 10,129: cut to 10,12 with GeralBalancaTruncarValor, else rounded to 10,13
    product(u"000621"_s, Money::fromRatio(10129, 1000), units(9), units(8), units(100));
    // Each price is keyed in a sale of its own, since the parameter acts when the line is made and
    // would not change a line already there.
    for (const auto& [truncate, price] : {std::pair{1, Money::fromCents(1012)}, std::pair{0, Money::fromCents(1013)}}) {
        SCOPED_TRACE(truncate);
        setParameter(u"GeralBalancaTruncarValor"_s, truncate);
        newSale();
        key(u"621"_s);
        EXPECT_EQ(touchLine(u"000621"_s).precoped, price);
    }
    setParameter(u"GeralBalancaTruncarValor"_s, 0);

    // the wholesale table switched (function 25) and a product from the
    // search, with ativaAtacado off: the wholesale price, no dialog
    setParameter(u"ativaAtacado"_s, 0);
    int choices = 0;
    m_touch->rules().loader().dialogs.priceChoice = [&](const QSqlRecord&) { ++choices; };
    newSale();
    // Switched after the new sale has begun, so that it holds for the item entered next. That item
    // goes in through EnterItemCode, as a key in the code box would put the sale back on retail.
    EXPECT_EQ(m_touch->SwitchPriceTable(), u"ATACADO"_s);
    m_touch->rules().entry().EnterItemCode(u"000601"_s, u"S"_s, units(1));
    EXPECT_EQ(touchLine(u"000601"_s).precoped, units(9));
    EXPECT_EQ(touchLine(u"000601"_s).tipoVenda, u"ATACADO"_s);
    EXPECT_EQ(choices, 0);

    // a base product's and a service's typed price, the complement after "-"
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000631"_s}, {u"Codprd"_s, u"000631"_s}, {u"Nomlin"_s, QString(68, u'B')}, {u"Und"_s, u"UN"_s},
                            {u"Codmar"_s, u"001"_s}, {u"tpBase"_s, 1}});
    insertRow(u"Prodto"_s, {{u"Codprd"_s, u"000631"_s}, {u"Codlin"_s, u"000631"_s}, {u"Cod_Produto"_s, u"000631"_s},
                            {u"DescMaximo"_s, units(50).toDb()}});
    insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, u"000631"_s}, {u"Cod_Produto"_s, u"000631"_s},
                           {u"Atual"_s, units(10).toDb()}, {u"PrecoVenda"_s, units(30).toDb()}});
    // A service opens the same price dialog as the base product before it, but under the other
    // title.
    product(u"000632"_s, units(40), units(40), units(40), units(10), {{u"Servico"_s, 1}});
    QStringList titles;
    // Answers 35,00 with a complement for both products, and keeps the titles to show which dialog
    // was asked for.
    m_touch->rules().loader().dialogs.basePrice = [&](const QString& title, Money) {
        titles << title;
        return std::optional<attendance::TypedPrice>(attendance::TypedPrice{units(35), u"SOB MEDIDA"_s, QString()});
    };
    newSale();
    key(u"631"_s);
    key(u"632"_s);
    EXPECT_EQ(titles, (QStringList{u"PREÇO DE VENDA"_s, u"PREÇO DA FÓRMULA"_s}));
    const QuoteLine base = touchLine(u"000631"_s);
    // The typed 35,00 replaces the product's own 30,00.
    EXPECT_EQ(base.precoped, units(35));
    EXPECT_TRUE(base.tpBase);
    // This description is cut at 70 characters: 68 letters and the dash leave room for just the S
    // of the complement. The service's shorter name below keeps its complement whole.
    EXPECT_EQ(base.desprd.toStdString(), (QString(68, u'B') + u"-SOB MEDIDA"_s).left(70).toStdString());
    EXPECT_EQ(touchLine(u"000632"_s).desprd, u"PRODUTO 000632-SOB MEDIDA"_s);
    // The service's line carries the mark too, although the product was set up here with Servico
    // and without tpBase.
    EXPECT_TRUE(touchLine(u"000632"_s).tpBase);
}
