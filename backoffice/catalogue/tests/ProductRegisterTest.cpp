// The product register's rules: opening, field exits, checks and the save.

#include "backoffice/catalogue/tests/CatalogueFixture.h"

#include "core/Db.h"

using namespace Qt::StringLiterals;
using Field = ProductRegister::Field;

// Works the product register as a user would, without a window: open it with SetOpenMode and Show,
// type into the public fields f, leave a field or call Save, then look at the result. Results are
// read from three places: the fields the register rewrote, the messages and focus it left, and the
// rows in the database. Field exits check and recompute single values, while Save repeats many of
// those checks before it writes. Messages gather in the shared responder, so loops clear it before
// a step whose messages they compare.
TEST_F(CatalogueTest, NewProductTakesTheNextCodeAndItsInternalBarcode)
{
    // The highest code present decides the next one, 41 + 1 = 42. The internal bar code is 2, the
    // code padded to eleven digits, and an EAN-13 check digit: 2 + 4 + 3 x 2 = 12, so 8 completes
    // the ten.
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000041"_s}, {u"Nomlin"_s, u"OUTRO"_s}});
    auto r = openNew();
    EXPECT_EQ(r->f.code, u"000042"_s);
    EXPECT_EQ(r->f.barcode, u"2000000000428"_s);
    EXPECT_EQ(r->f.baseReduction, u"100,00"_s);
    EXPECT_EQ(r->f.cost, u"0,0000"_s);
    EXPECT_FALSE(r->stockEnabled());
    // Prices per store wait until the product exists; they are enabled once a saved one is opened.
    EXPECT_FALSE(r->pricesPerStoreEnabled());

    // tpCodebar 1 leaves the code to be typed, and the save asks for it
    ProductRegister::Options o = options();
    o.codebarKind = 1;
    ProductRegister typed(nucleo(), *m_produto, o);
    typed.SetOpenMode(u"01"_s, QString(), 0);
    typed.Show();
    EXPECT_TRUE(typed.f.barcode.isEmpty());
    // Fills the other required fields but no bar code, so the missing code is what stops the save.
    fill(typed);
    EXPECT_FALSE(typed.Save());
    EXPECT_TRUE(responder->lastText().contains(u"CÓDIGO DE BARRAS OBRIGATÓRIO"_s));
    EXPECT_EQ(typed.focus(), Field::Barcode);
}

TEST_F(CatalogueTest, SavingANewProductWritesEveryTableAndTheOpeningStock)
{
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000041"_s}, {u"Nomlin"_s, u"OUTRO"_s}});
    // With true the opening stock can be typed; the plain openNew leaves that field disabled.
    auto r = openNew(true);
    EXPECT_TRUE(r->stockEnabled());
    fill(*r);
    r->f.stock = u"5"_s;
    r->f.application = u"USO GERAL"_s;
    ASSERT_TRUE(r->Save()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(r->saved());

    EXPECT_EQ(value(u"select Nomlin from Linhas where Codlin = '000042'"_s).toString(), u"REFRIGERANTE COLA"_s);
    EXPECT_EQ(value(u"select Reffab from Modelo where Codmod = '000042'"_s).toString(), u"LATA 350ML"_s);
    EXPECT_EQ(value(u"select Codprd from Prodto where Codlin = '000042'"_s).toString(), u"2000000000428"_s);
    // A stock row is made for both stores, but the typed 5 goes to store 01, where the register
    // was opened. Store 02 starts at zero.
    EXPECT_EQ(value(u"select count(*) from Estoq where Codlin = '000042'"_s).toInt(), 2);
    EXPECT_EQ(Money::fromDb(value(u"select Atual from Estoq where Codlin = '000042' and Codloj = '01'"_s)), Money::fromUnits(5));
    EXPECT_EQ(Money::fromDb(value(u"select Atual from Estoq where Codlin = '000042' and Codloj = '02'"_s)), Money());
    // table prices of a new product are kept in cents
    EXPECT_EQ(Money::fromDb(value(u"select PrecoVenda2 from Estoq where Codlin = '000042' and Codloj = '01'"_s)),
              Money::fromCents(1835));
    const auto mov = db::fetchOne(db(), u"select Tipdoc, Codemp, Quanti, SaldoAnterior from tbMovEstoq"_s);
    ASSERT_TRUE(mov.has_value());
    EXPECT_EQ(mov->value(0).toString(), u"INSERÇÃO"_s);
    // The movement names the store with four digits, 0001, where Estoq uses 01.
    EXPECT_EQ(mov->value(1).toString(), u"0001"_s);
    EXPECT_EQ(Money::fromDb(mov->value(2)), Money::fromUnits(5));
    // Store 02, opened at zero, gets no movement.
    EXPECT_EQ(value(u"select count(*) from tbMovEstoq"_s).toInt(), 1);
    EXPECT_EQ(value(u"select aplicacao from especifica where codlin = '000042'"_s).toString(), u"USO GERAL"_s);
    EXPECT_EQ(auditRows(u"Cadastrando novo produto: 000042 - REFRIGERANTE COLA"_s), 1);
}

TEST_F(CatalogueTest, AFailedSaveLeavesNothing)
{
    auto r = openNew(true);
    fill(*r);
    r->f.stock = u"5"_s;
    r->f.application = u"USO GERAL"_s;
    // Needs the application text set above: without it the save might not touch this table and so
    // would not fail. Being written last, it lets the other writes happen first, so the empty
    // tables below show that they were undone together.
    sql(u"drop table especifica"_s);   // the last write fails
    EXPECT_FALSE(r->Save());
    EXPECT_FALSE(r->saved());
    for (const char* t : {"Linhas", "Modelo", "Prodto", "Estoq", "tbMovEstoq"})
        EXPECT_EQ(value(u"select count(*) from "_s + QString::fromLatin1(t)).toInt(), 0) << t;
    // The audit entry belongs to the same transaction, so a failed save leaves no trace of a
    // product that doesn't exist.
    EXPECT_EQ(value(u"select count(*) from tbLogSystem where Operacao like 'Cadastrando%'"_s).toInt(), 0);
}

TEST_F(CatalogueTest, ChecksBeforeTheSaveStopAtTheFirstFailure)
{
    // Each case spoils one field of a form that would otherwise save, so the message can come from
    // that check alone. The message is a fragment to be found in the text, not the whole of it.
    struct Case {
        const char* name;
        std::function<void(ProductRegister::Fields&)> change;
        QString message;
        Field focus;
    };
    // An empty cost and a cost of 0 are different failures with different messages. CST 40 fails
    // because fill leaves an ICMS rate of 18, which that CST doesn't admit. 7891000100104 fails
    // because its first twelve digits give a weighted sum of 47, so the check digit must be 3, not
    // 4.
    const Case cases[] = {
        {"no cost", [](auto& f) { f.cost.clear(); }, u"Defina o valor do custo!"_s, Field::Cost},
        {"no brand", [](auto& f) { f.brand.clear(); }, u"UMA MARCA"_s, Field::Brand},
        {"no department", [](auto& f) { f.department.clear(); }, u"UM DEPARTAMENTO"_s, Field::Department},
        {"no section", [](auto& f) { f.section.clear(); }, u"UM SETOR"_s, Field::Section},
        {"short NCM", [](auto& f) { f.ncm = u"0101"_s; }, u"CÓDIGO NCM INCOMPLETO"_s, Field::Ncm},
        {"zero cost", [](auto& f) { f.cost = u"0"_s; }, u"VALOR DE COMPRA INVÁLIDO"_s, Field::Cost},
        {"zero price", [](auto& f) { f.price = u"0"_s; }, u"VALOR DE VENDA INVÁLIDO"_s, Field::Price},
        {"CST 40 with ICMS 18", [](auto& f) { f.cstIcms = u"40"_s; }, u"ALÍQUIOTA DE ICMS INVÁLIDA"_s, Field::CstIcms},
        {"price too large", [](auto& f) { f.price = u"800000000,00"_s; }, u"MUITO GRANDE"_s, Field::Price},
        {"a table price not a number", [](auto& f) { f.price3 = u"abc"_s; }, u"VALOR NÚMERICO INVÁLIDO"_s, Field::Price3},
        {"a GTIN whose check digit is wrong", [](auto& f) { f.barcode = u"7891000100104"_s; },
         u"O CÓDIGO DE BARRAS 7891000100104 NÃO É UM GTIN VÁLIDO: GTIN COM DÍGITO VERIFICADOR INVÁLIDO"_s, Field::Barcode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new register per case, so a spoiled field can't carry over into the next one.
        auto r = openNew();
        fill(*r);
        c.change(r->f);
        responder->clear();
        EXPECT_FALSE(r->Save());
        EXPECT_TRUE(responder->lastText().contains(c.message)) << responder->lastText().toStdString();
        if (c.focus != Field::None) {
            EXPECT_EQ(r->focus(), c.focus);
        }
    }
    // Counted after all the cases: no refused save may have left a product row behind.
    EXPECT_EQ(value(u"select count(*) from Linhas"_s).toInt(), 0);
}

// Cost, margin and price are tied together by price = cost x (1 + margin / 100), and the two
// discount fields by value = price x percent / 100. Leaving one field recomputes its partner, and
// which one is rewritten depends on the field left: cost and margin write the price, price writes
// the margin.
TEST_F(CatalogueTest, PriceFieldExitsCheckAndRecompute)
{
    // The first five texts are typed before the exit, the last four are what the fields must hold
    // after it. They are compared as exact text, so the number of decimals counts: a computed
    // price has four, a computed discount two.
    struct Case {
        const char* name;
        Field field;
        QString cost, margin, price, discountPercent, discountValue;
        bool passes;
        QString message;
        QString expectMargin, expectPrice, expectPercent, expectValue;
    };
    // An empty text, whose meaning depends on its column: a blank discount field, no message
    // expected, or a discount that must still be blank.
    const QString same;
    // Cost 10 with margin 35 gives 13,5000, and price 13,50 over cost 10 gives back 35,0000. A
    // discount of 1,35 on 13,50 is 10,00 %, and 20,00 is 148,15 %, which is refused. A margin of 0
    // leaves the price alone, as in the cases around the upper bound, where 789000000,00 passes
    // and 800000000,00 doesn't. Cost 0 gives a margin of 0,0000 and price 0 blocks the discount
    // percentage, as both would be divisors.
    const Case cases[] = {
        {"cost sets the price of a margin", Field::Cost, u"10,00"_s, u"35"_s, u"0"_s, same, same, true, same, u"35"_s, u"13,5000"_s, same, same},
        {"cost not a number", Field::Cost, u"abc"_s, u"35"_s, u"0"_s, same, same, false, u"VALOR NÚMERICO INVÁLIDO"_s, u"35"_s, u"0"_s, same, same},
        {"cost zero", Field::Cost, u"0"_s, u"35"_s, u"1"_s, same, same, false, u"VALOR DE COMPRA INVÁLIDO"_s, u"35"_s, u"0,0000"_s, same, same},
        {"cost above the bound", Field::Cost, u"800000000,00"_s, u"0"_s, u"1"_s, same, same, false, u"MUITO GRANDE"_s, u"0"_s, u"1"_s, same, same},
        {"cost at the bound", Field::Cost, u"789000000,00"_s, u"0"_s, u"1"_s, same, same, true, same, u"0"_s, u"1"_s, same, same},
        {"margin sets the price", Field::Margin, u"10,00"_s, u"50"_s, u"0"_s, same, same, true, same, u"50"_s, u"15,0000"_s, same, same},
        {"margin not a number", Field::Margin, u"10,00"_s, u"x"_s, u"7"_s, same, same, false, u"VALOR NÚMERICO INVÁLIDO"_s, u"x"_s, u"7"_s, same, same},
        {"price sets the margin", Field::Price, u"10,00"_s, u"0"_s, u"13,50"_s, same, same, true, same, u"35,0000"_s, u"13,50"_s, same, same},
        {"price zero", Field::Price, u"10,00"_s, u"5"_s, u"0"_s, same, same, false, u"VALOR DE VENDA INVÁLIDO"_s, u"-100,0000"_s, u"0"_s, same, same},
        {"price over no cost", Field::Price, u"0"_s, u"5"_s, u"12"_s, same, same, true, same, u"0,0000"_s, u"12"_s, same, same},
        {"discount % gives the value", Field::DiscountPercent, u"10"_s, u"0"_s, u"13,50"_s, u"10"_s, same, true, same, u"0"_s, u"13,50"_s, u"10"_s, u"1,35"_s},
        {"discount % of 100", Field::DiscountPercent, u"10"_s, u"0"_s, u"13,50"_s, u"100"_s, same, false, u"ACIMA DO PERMITIDO"_s, u"0"_s, u"13,50"_s, u"100"_s, u"13,50"_s},
        {"discount % not a number", Field::DiscountPercent, u"10"_s, u"0"_s, u"13,50"_s, u"a"_s, same, false, u"VALOR PERCENTUAL DO DESCONTO INVÁLIDO"_s, u"0"_s, u"13,50"_s, u"a"_s, same},
        {"discount value gives the %", Field::DiscountValue, u"10"_s, u"0"_s, u"13,50"_s, same, u"1,35"_s, true, same, u"0"_s, u"13,50"_s, u"10,00"_s, u"1,35"_s},
        {"discount value above the price", Field::DiscountValue, u"10"_s, u"0"_s, u"13,50"_s, same, u"20,00"_s, false, u"ACIMA DO PERMITIDO"_s, u"0"_s, u"13,50"_s, u"148,15"_s, u"20,00"_s},
        {"discount value over a zero price", Field::DiscountValue, u"10"_s, u"0"_s, u"0"_s, same, u"2"_s, false, u"VALOR DESCONTO INVÁLIDO"_s, u"0"_s, u"0"_s, same, u"2"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = openNew();
        r->f.cost = c.cost;
        r->f.margin = c.margin;
        r->f.price = c.price;
        r->f.discountPercent = c.discountPercent;
        r->f.discountValue = c.discountValue;
        responder->clear();
        // Calls the exit alone, without a save, so nothing but this field's own check and
        // recomputation runs.
        EXPECT_EQ(r->leave(c.field), c.passes);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u"|"_s).toStdString();
        } else {
            EXPECT_TRUE(responder->lastText().contains(c.message)) << responder->lastText().toStdString();
        }
        // A refused exit keeps the focus on the field. After a passed one the focus isn't checked.
        if (!c.passes) {
            EXPECT_EQ(r->focus(), c.field);
        }
        // Compared for refused exits too, because some recompute before they refuse: cost 0 still
        // turns the price 1 into 0,0000, price 0 leaves a margin of -100,0000, and a discount of
        // 100 % still shows its value of 13,50. Text that isn't a number changes nothing.
        EXPECT_EQ(r->f.margin, c.expectMargin);
        EXPECT_EQ(r->f.price, c.expectPrice);
        EXPECT_EQ(r->f.discountPercent, c.expectPercent);
        EXPECT_EQ(r->f.discountValue, c.expectValue);
    }
}

TEST_F(CatalogueTest, FiscalFieldExits)
{
    auto r = openNew();
    // CST 40 with ICMS 18 is refused and the focus goes to the CST
    r->f.cstIcms = u"40"_s;
    r->f.icms = u"18,00"_s;
    EXPECT_FALSE(r->leave(Field::Icms));
    EXPECT_EQ(responder->lastText(), u"ALÍQUIOTA DE ICMS INVÁLIDA PARA CST INFORMADA. AJUSTE O CST OU VALOR DA ALÍQUOTA."_s);
    // The focus goes to the CST although the ICMS field was being left, since either of the two
    // may be the wrong one.
    EXPECT_EQ(r->focus(), Field::CstIcms);
    // The same rate of 18,00 passes under CST 00, so it is the pair that is checked, not the rate.
    r->f.cstIcms = u"00"_s;
    EXPECT_TRUE(r->leave(Field::Icms));

    // an ISS rate makes it a service without ICMS
    r->f.iss = u"5,00"_s;
    EXPECT_TRUE(r->leave(Field::Iss));
    // The ISS exit overwrites both ICMS fields, here CST 00 and the rate 18,00 set above.
    EXPECT_EQ(r->f.cstIcms, u"41"_s);
    EXPECT_EQ(r->f.icms, u"0,00"_s);

    // Unlike the fragments used for the save, these messages are compared whole.
    struct Case {
        Field field;
        QString typed;
        QString message;
    };
    // The two NCM cases fail at different steps: 0101 is too short, while 99999999 has its eight
    // digits but is not a known code. The CST IPI may not be blank.
    const Case cases[] = {
        {Field::Ncm, u"0101"_s, u"CÓDIGO NCM INCOMPLETO. VOCÊ PRECISA INFORMAR O NCM CORRETAMENTE"_s},
        {Field::Ncm, u"99999999"_s, u"CÓDIGO NCM INVÁLIDO. VOCÊ PRECISA INFORMAR O UM NCM VÁLIDO"_s},
        {Field::CstIpi, QString(), u"CÓDIGO CST IPI INVÁLIDO. VOCÊ PRECISA INFORMAR O UM CST VÁLIDO"_s},
        {Field::CstIcms, u"77"_s, u"CÓDIGO CST ICMS INVÁLIDO. VOCÊ PRECISA INFORMAR O UM CST VÁLIDO"_s},
        {Field::Csosn, u"999"_s, u"CÓDIGO CSOSN INVÁLIDO. VOCÊ PRECISA INFORMAR O UM CSOSN VÁLIDO"_s},
        {Field::Pis, u"x"_s, u"VALOR NÚMERICO INVÁLIDO"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // A separate register, so that r keeps its valid fields for the CEST check after the loop.
        auto o = openNew();
        // Puts the typed text into the member that belongs to the field. A case for another field
        // needs its own line here, or its exit would run on the value the register opened with.
        if (c.field == Field::Ncm) o->f.ncm = c.typed;
        if (c.field == Field::CstIpi) o->f.cstIpi = c.typed;
        if (c.field == Field::CstIcms) o->f.cstIcms = c.typed;
        if (c.field == Field::Csosn) o->f.csosn = c.typed;
        if (c.field == Field::Pis) o->f.pis = c.typed;
        EXPECT_FALSE(o->leave(c.field));
        EXPECT_EQ(responder->lastText(), c.message);
    }

    // an NCM without CEST clears a typed one
    r->f.ncm = u"01012100"_s;
    r->f.cest = u"0100100"_s;
    // This exit corrects instead of refusing: it shows the message, empties the CEST and still
    // returns true. It depends on the NCM typed just before, 01012100, which has no CEST.
    EXPECT_TRUE(r->leave(Field::Cest));
    EXPECT_TRUE(r->f.cest.isEmpty());
    EXPECT_EQ(responder->lastText(), u"CÓDIGO CEST INVÁLIDO. VOCÊ NÃO DEVE INFORMAR O CÓDIGO CEST PARA ESTE ITEM"_s);
}

// A bar code shaped as a GTIN (8, 12, 13 or 14 digits) needs its check
// digit, named when it is wrong, as the NFC-e's writer would refuse it; the
// shop's own codes are taken as they are.
TEST_F(CatalogueTest, ABarCodeShapedAsAGtinNeedsItsCheckDigit)
{
    // Each refused code is the accepted one above it with its last digit raised by one. Weights of
    // 3 and 1 alternate from the right: 9638507 gives 27 + 6 + 9 + 8 + 15 + 0 + 21 = 86, so 4
    // completes the ten. "1234567" has seven digits, which is no GTIN length, and "P1" isn't a
    // number, so neither is checked.
    const struct {
        const char* code;
        bool taken;
    } cases[] = {
        {"7891000100103", true},    // EAN-13
        {"7891000100104", false},
        {"96385074", true},         // EAN-8
        {"96385075", false},
        {"036000291452", true},     // UPC-A (GTIN-12)
        {"036000291453", false},
        {"17891000100100", true},   // GTIN-14
        {"17891000100101", false},
        {"P1", true},               // the shop's own codes
        {"1234567", true},
        {"2000000000428", true},    // the register's internal code
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto r = openNew();
        r->f.barcode = QString::fromLatin1(c.code);
        responder->clear();
        EXPECT_EQ(r->leave(Field::Barcode), c.taken);
        if (!c.taken)
            EXPECT_TRUE(responder->lastText().startsWith(u"O CÓDIGO DE BARRAS "_s + QString::fromLatin1(c.code) + u" NÃO É UM GTIN VÁLIDO"_s))
                << responder->lastText().toStdString();
        else
            EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
    }
}

// Goes through the exits that neither price nor tax rules cover, then the key filter and the entry
// into a field. One register serves throughout, so values set in an early step are still there in
// the later ones.
TEST_F(CatalogueTest, OtherFieldExits)
{
    auto r = openNew();
    // a section fills a margin of zero, not one already above it
    r->f.section = u"0101"_s;
    // Section 0101 brings a margin of 30, taken because a new product's margin is zero. The 12
    // typed next is above zero and stays.
    EXPECT_TRUE(r->leave(Field::Section));
    EXPECT_EQ(r->f.margin, u"30,0000"_s);
    r->f.margin = u"12"_s;
    EXPECT_TRUE(r->leave(Field::Section));
    EXPECT_EQ(r->f.margin, u"12"_s);

    // The description is still blank, as fill was not called.
    EXPECT_FALSE(r->leave(Field::Description));
    EXPECT_EQ(responder->lastText(), ProductRegister::requiredMessage());
    r->f.packQuantity = u"0"_s;
    EXPECT_FALSE(r->leave(Field::PackQuantity));
    r->f.stock = u"abc"_s;
    EXPECT_FALSE(r->leave(Field::Stock));
    EXPECT_EQ(responder->lastText(), u"Valor Inválido para este Campo"_s);

    // a code another product uses names it
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000007"_s}, {u"Nomlin"_s, u"SABAO"_s}});
    // The bar code is found in Prodto but the name in the message comes from Linhas, so both rows
    // are needed.
    insertRow(u"Prodto"_s, {{u"Codlin"_s, u"000007"_s}, {u"Codprd"_s, u"7891000100103"_s}, {u"Cod_Produto"_s, u"000007"_s}});
    // Its check digit is right, so the exit gets past the GTIN check and it is the duplicate that
    // refuses it.
    r->f.barcode = u"7891000100103"_s;
    EXPECT_FALSE(r->leave(Field::Barcode));
    EXPECT_TRUE(responder->lastText().contains(u"PRODUTO: SABAO\r\n"_s));
    EXPECT_EQ(r->focus(), Field::Barcode);

    // keys: a point becomes a comma (Brazilian setting), letters are dropped
    EXPECT_EQ(r->filterKey(Field::Cost, u'.'), QChar(u','));
    EXPECT_EQ(r->filterKey(Field::Commission, u'.'), QChar(u','));
    // A null QChar means the key is dropped.
    EXPECT_EQ(r->filterKey(Field::Cost, u'a'), QChar());
    // A comma is good in an amount but not in a bar code, so the filter depends on the field.
    EXPECT_EQ(r->filterKey(Field::Barcode, u','), QChar());
    // The description lets letters through but turns them into capitals.
    EXPECT_EQ(r->filterKey(Field::Description, u'a'), QChar(u'A'));
    r->f.cost = u"1,5"_s;
    // Entering an amount field rewrites its text with four decimals.
    EXPECT_TRUE(r->enter(Field::Cost));
    EXPECT_EQ(r->f.cost, u"1,5000"_s);
}

TEST_F(CatalogueTest, EditingAProductChangesPricesCodeAndLogsIt)
{
    auto r = openNew();
    fill(*r);
    ASSERT_TRUE(r->Save()) << responder->texts().join(u" | "_s).toStdString();
    const QString code = r->f.code;
    const QString barcode = r->f.barcode;

    // An existing product is opened by its bar code, not by its six-digit code.
    auto e = openExisting(barcode);
    EXPECT_EQ(e->f.code, code);
    EXPECT_EQ(e->f.description, u"REFRIGERANTE COLA"_s);
    EXPECT_EQ(e->f.price, u"20,0000"_s);
    EXPECT_EQ(e->f.icms, u"18,00"_s);
    EXPECT_TRUE(e->pricesPerStoreEnabled());
    EXPECT_TRUE(e->priceFieldsEnabled());
    e->f.price = u"25,00"_s;
    // Limits the new price to the workstation's store: 01 goes to 25 while 02 keeps 20. The new
    // bar code is not limited by it and must reach the stock rows of both stores, or store 02's
    // row would no longer match the product.
    e->f.updateAllStores = false;
    e->f.barcode = u"7891234567895"_s;
    ASSERT_TRUE(e->Save()) << responder->texts().join(u" | "_s).toStdString();

    EXPECT_EQ(Money::fromDb(value(u"select PrecoVenda from Estoq where Codlin = ? and Codloj = '01'"_s, {code})), Money::fromUnits(25));
    EXPECT_EQ(Money::fromDb(value(u"select PrecoVenda from Estoq where Codlin = ? and Codloj = '02'"_s, {code})), Money::fromUnits(20));
    EXPECT_EQ(value(u"select count(*) from Estoq where Codprd = '7891234567895'"_s).toInt(), 2);
    EXPECT_EQ(value(u"select Codprd from Prodto where Codlin = ?"_s, {code}).toString(), u"7891234567895"_s);
    // The old price is logged with a point and the new one as typed, with a comma. Anything that
    // reads this entry has to accept both forms.
    EXPECT_EQ(auditRows(u"Alterando Preço Produto: "_s + code + u";20.00;25,00"_s), 1);
    EXPECT_EQ(auditRows(u"Alterando Produto: "_s + code + u" - REFRIGERANTE COLA"_s), 1);
    // A price change, the edit itself and a change of bar code are three separate audit entries,
    // all from one save.
    EXPECT_EQ(auditRows(u"Realizando troca de código: "_s + barcode + u" por 7891234567895"_s), 1);

    // the technical specification comes back with its tab
    EXPECT_FALSE(e->LoadSpecification());
    // Until this row exists LoadSpecification returns false, because the product was saved without
    // an application text.
    sql(u"insert into especifica (codlin, aplicacao, caminhoFoto) values (?, 'MOTORES', '/fotos/a.png')"_s, {code});
    ASSERT_TRUE(e->LoadSpecification());
    EXPECT_EQ(e->f.application, u"MOTORES"_s);
    EXPECT_EQ(e->f.photoPath, u"/fotos/a.png"_s);

    // a profile without the price and tax rights sees those fields locked
    sql(u"insert into tbPerfilUsuarios (CodPerfil, NomePerfil) values ('010', 'CAIXA')"_s);
    // Opened by the new bar code, as the old one was replaced. Profile 010 has a name but no
    // rights, so the price and tax fields are locked.
    auto locked = openExisting(u"7891234567895"_s, u"010"_s);
    EXPECT_FALSE(locked->priceFieldsEnabled());
    EXPECT_FALSE(locked->taxFieldsEnabled());
}

// A kit takes its cost and price from its components, each multiplied by its quantity, and its
// margin from those two sums. The product is saved as a kit first and then opened again, as the
// components are added to an existing product.
TEST_F(CatalogueTest, KitComponentsSetCostPriceAndMargin)
{
    // two components: 2 x 1,50 / 3,00 and 1 x 4,00 / 6,00
    auto component = [&](const QString& code, Money cost, Money price) {
        insertRow(u"Linhas"_s, {{u"Codlin"_s, code}, {u"Nomlin"_s, u"PECA "_s + code}});
        insertRow(u"Modelo"_s, {{u"Codmod"_s, code}, {u"Codlin"_s, code}});
        insertRow(u"Prodto"_s, {{u"Codlin"_s, code}, {u"CodMod"_s, code}, {u"Codprd"_s, u"B"_s + code}, {u"Cod_Produto"_s, code}});
        // The amounts that the kit adds up stand here, in the stock row of store 01, the store the
        // register works in.
        insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, u"B"_s + code}, {u"Cod_Produto"_s, code}, {u"Codlin"_s, code},
                               {u"PrecoCompra"_s, cost.toDb()}, {u"PrecoVenda"_s, price.toDb()}});
    };
    component(u"000001"_s, Money::fromCents(150), Money::fromCents(300));
    component(u"000002"_s, Money::fromCents(400), Money::fromCents(600));
    auto r = openNew();
    fill(*r);
    r->f.kit = true;
    ASSERT_TRUE(r->Save());
    EXPECT_EQ(value(u"select kit from Prodto where Codlin = ?"_s, {r->f.code}).toInt(), 1);
    auto e = openExisting(r->f.barcode);
    ASSERT_TRUE(e->f.kit);
    // An unknown code is refused with a message before the kit changes.
    EXPECT_FALSE(e->AddKitComponent(u"999999"_s));
    EXPECT_EQ(responder->lastText(), u"Esse código não existe!!"_s);
    ASSERT_TRUE(e->AddKitComponent(u"000001"_s));
    // Changes the quantity behind the register's back. The register picks it up when the next
    // component is added, which works out the totals again.
    m_produto->SetKitComponentQuantity(e->f.code, u"000001"_s, Money::fromUnits(2));
    ASSERT_TRUE(e->AddKitComponent(u"000002"_s));
    EXPECT_FALSE(e->AddKitComponent(u"000002"_s));   // already there: no second row
    EXPECT_EQ(e->kitComponents().size(), 2);
    // 2 x 1,50 + 1 x 4,00 = 7,00 for the cost and 2 x 3,00 + 1 x 6,00 = 12,00 for the price. The
    // refused second 000002 adds nothing to either.
    EXPECT_EQ(e->kitCostLabel, u"Total Custo: R$ 7,00"_s);
    EXPECT_EQ(e->kitPriceLabel, u"Total Venda: R$ 12,00"_s);
    EXPECT_EQ(e->f.cost, u"7,00"_s);
    EXPECT_EQ(e->f.price, u"12,00"_s);
    // (12 - 7) / 7 = 0,714286, shown as a percentage with four decimals.
    EXPECT_EQ(e->f.margin, u"71,4286"_s);

    // deleting asks; the last component leaves the totals as they were
    responder->yes();
    ASSERT_TRUE(e->DeleteKitComponent(0));
    // Each deletion asks again, so each needs its own answer. Index 0 is now the component that
    // was second, as the list closes up after the first deletion.
    responder->yes();
    ASSERT_TRUE(e->DeleteKitComponent(0));
    EXPECT_TRUE(e->kitComponents().isEmpty());
    EXPECT_FALSE(e->kitCostLabel.isEmpty());
    EXPECT_EQ(value(u"select count(*) from LinhasKit"_s).toInt(), 0);
}

// The grain dealer option changes several rules at once: a gross weight is kept, cost and price
// may be zero, the stock can be edited later, and the rights of the profile are not asked. The
// first register saves a new product and a second one opens it for editing.
TEST_F(CatalogueTest, GrainDealersRegisterKeepsWeightsAndAcceptsZeroPrices)
{
    ProductRegister::Options o = options(true);
    o.grainDealer = true;
    ProductRegister r(nucleo(), *m_produto, o);
    r.SetOpenMode(u"01"_s, QString(), 0);
    r.Show();
    EXPECT_EQ(r.f.grossWeight, u"0,0000"_s);
    fill(r);
    // The ordinary register refuses a zero cost or price with a message; here the save must pass
    // without any.
    r.f.cost = u"0"_s;
    r.f.price = u"0"_s;
    r.f.margin = u"50"_s;
    r.f.grossWeight = u"25,5"_s;
    r.f.stock = u"2,4"_s;
    EXPECT_TRUE(r.leave(Field::Stock));
    // The exit brings the quantity to a whole number, 2,4 to 2, and that is what the stock rows
    // and the movement hold later.
    EXPECT_EQ(r.f.stock, u"2"_s);
    r.f.grossWeight = u"x"_s;
    EXPECT_FALSE(r.leave(Field::GrossWeight));
    EXPECT_EQ(responder->lastText(), u"VALOR NÚMERICO INVÁLIDO"_s);
    // Puts back a valid weight before the save, since "x" was refused but not removed.
    r.f.grossWeight = u"25,5"_s;
    responder->clear();
    ASSERT_TRUE(r.Save()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(responder->texts().isEmpty());
    // Money counts in hundredths, so a weight of 25,5 is compared as 2550.
    EXPECT_EQ(Money::fromDb(value(u"select PesoBruto from Prodto where Codlin = ?"_s, {r.f.code})), Money::fromCents(2550));
    // the typed stock reaches the workstation's store only, through its movement
    EXPECT_EQ(Money::fromDb(value(u"select Atual from Estoq where Codlin = ? and Codloj = '01'"_s, {r.f.code})), Money::fromUnits(2));
    EXPECT_EQ(Money::fromDb(value(u"select Atual from Estoq where Codlin = ? and Codloj = '02'"_s, {r.f.code})), Money());
    const auto opening = db::fetchOne(db(), u"select Tipdoc, Codemp, Quanti, SaldoAtual from tbMovEstoq"_s);
    ASSERT_TRUE(opening.has_value());
    EXPECT_EQ(opening->value(0).toString(), u"INSERÇÃO"_s);
    EXPECT_EQ(opening->value(1).toString(), u"0001"_s);
    EXPECT_EQ(Money::fromDb(opening->value(2)), Money::fromUnits(2));
    EXPECT_EQ(value(u"select count(*) from tbMovEstoq"_s).toInt(), 1);

    // edit: no rights asked, the cost leaves the prices alone
    sql(u"insert into tbPerfilUsuarios (CodPerfil, NomePerfil) values ('010', 'CAIXA')"_s);
    // The same kind of profile without rights that locks the fields of an ordinary register; here
    // they must stay enabled.
    o.profile = u"010"_s;
    ProductRegister e(nucleo(), *m_produto, o);
    e.SetOpenMode(u"01"_s, r.f.barcode, 1);
    e.Show();
    EXPECT_EQ(e.f.grossWeight, u"25,5000"_s);
    EXPECT_TRUE(e.priceFieldsEnabled());
    EXPECT_TRUE(e.taxFieldsEnabled());
    e.f.price = u"8,0000"_s;
    e.f.cost = u"4"_s;
    // In the ordinary register a new cost with a margin rewrites the price. Here the exit passes
    // and the typed 8,0000 stays.
    EXPECT_TRUE(e.leave(Field::Cost));
    EXPECT_EQ(e.f.price, u"8,0000"_s);
    ASSERT_TRUE(e.Save()) << responder->texts().join(u" | "_s).toStdString();
    // The price reaches store 02 although updateAllStores was not touched, so it is already on
    // when the register opens.
    EXPECT_EQ(Money::fromDb(value(u"select PrecoVenda from Estoq where Codlin = ? and Codloj = '02'"_s, {r.f.code})), Money::fromUnits(8));
}

TEST_F(CatalogueTest, GrainDealersStockChangeMovesOnlyTheWorkstationsStore)
{
    // with "Atualizar todas as lojas" ticked the prices go to every store,
    // but the typed stock stays the workstation's, and moves through a
    // movement of the difference
    ProductRegister::Options o = options(true);
    o.grainDealer = true;
    ProductRegister r(nucleo(), *m_produto, o);
    r.SetOpenMode(u"01"_s, QString(), 0);
    r.Show();
    fill(r);
    r.f.stock = u"3"_s;
    ASSERT_TRUE(r.Save()) << responder->texts().join(u" | "_s).toStdString();
    // Gives store 02 a figure of its own. At zero or equal to store 01's, a stock wrongly written
    // to both stores could go unnoticed.
    sql(u"update Estoq set Atual = ? where Codlin = ? and Codloj = '02'"_s, {Money::fromUnits(7).toDb(), r.f.code});

    ProductRegister e(nucleo(), *m_produto, o);
    e.SetOpenMode(u"01"_s, r.f.barcode, 1);
    e.Show();
    e.f.stock = u"5"_s;
    e.f.updateAllStores = true;
    ASSERT_TRUE(e.Save()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(Money::fromDb(value(u"select Atual from Estoq where Codlin = ? and Codloj = '01'"_s, {r.f.code})), Money::fromUnits(5));
    EXPECT_EQ(Money::fromDb(value(u"select Atual from Estoq where Codlin = ? and Codloj = '02'"_s, {r.f.code})), Money::fromUnits(7));
    // Leaves out the opening movement of 3 from the first save, so the row read is the one made by
    // the edit.
    const auto change = db::fetchOne(db(), u"select Tipdoc, SaldoAnterior, Quanti, SaldoAtual from tbMovEstoq where Tipdoc <> 'INSERÇÃO'"_s);
    ASSERT_TRUE(change.has_value());
    EXPECT_EQ(change->value(0).toString(), u"ATUALIZAÇÃO"_s);
    EXPECT_EQ(Money::fromDb(change->value(1)), Money::fromUnits(3));
    // The movement carries the difference, 5 - 3 = 2, with the balances 3 before and 5 after.
    EXPECT_EQ(Money::fromDb(change->value(2)), Money::fromUnits(2));
    EXPECT_EQ(Money::fromDb(change->value(3)), Money::fromUnits(5));
    // The opening and the change, both for store 01; a third row would mean that store 02 had been
    // moved as well.
    EXPECT_EQ(value(u"select count(*) from tbMovEstoq"_s).toInt(), 2);
}
