// The bulk price adjustment and the sale units of a line.

#include "backoffice/catalogue/BulkPriceAdjustment.h"
#include "backoffice/catalogue/SaleUnits.h"
#include "backoffice/catalogue/tests/CatalogueFixture.h"

using namespace Qt::StringLiterals;

// Products go in through the register, while prices are read straight from the stock table, so a
// test sees what was stored and not what a preview shows.
class CatalogueDialogs : public CatalogueTest {
protected:
    QString add(const QString& name, const QString& cost, const QString& price)
    {
        return addProduct(name, u"0"_s, cost, price).barcode;
    }
    Money price(const QString& barcode, const QString& store)
    {
        return Money::fromDb(value(u"select PrecoVenda from Estoq where Codprd = ? and Codloj = ?"_s, {barcode, store}));
    }
};

// Walks one adjustment through preview, refusal and save, then tries bad values and other kinds on
// the same object, so later steps build on the saved price of 22.
TEST_F(CatalogueDialogs, BulkAdjustmentPreviewsThenSavesEveryStore)
{
    const QString cola = add(u"REFRIGERANTE COLA"_s, u"10"_s, u"20"_s);
    add(u"SABAO"_s, u"1"_s, u"2"_s);
    BulkPriceAdjustment b(nucleo(), *m_produto, u"WJX"_s, u"MARIA"_s);
    b.filter.line = u"refri"_s;
    // The filter is lower case and only part of the name; it finds the cola and leaves the other
    // product out.
    ASSERT_EQ(b.OpenPreview(), 1);
    // With no kind chosen yet, the new price is the present one.
    EXPECT_EQ(Money::fromDb(b.preview().first().value(u"novopreco"_s)), Money::fromUnits(20));

    EXPECT_EQ(b.ChooseKind(u'A'), u"ACRÉSCIMO"_s);
    ASSERT_TRUE(b.ConfirmValue(u"10%"_s));
    // 20 plus 10% is 22, and over the cost of 10 that is a margin of 120.
    EXPECT_EQ(Money::fromDb(b.preview().first().value(u"novopreco"_s)), Money::fromUnits(22));
    EXPECT_EQ(Money::fromDb(b.preview().first().value(u"novamargem"_s)), Money::fromUnits(120));
    EXPECT_EQ(price(cola, u"01"_s), Money::fromUnits(20));   // a preview writes nothing

    // the first "No" stops it
    responder->no();
    // A single No is queued, and -1 comes back with no row in the price change table.
    EXPECT_EQ(b.Save(), -1);
    EXPECT_EQ(value(u"select count(*) from tbProdutoPrecoAlterado"_s).toInt(), 0);
    b.updateAllStores = false;
    // Two answers are queued for this save; it returns 1 for the one product in the preview.
    responder->yes().yes();
    EXPECT_EQ(b.Save(), 1);
    EXPECT_EQ(responder->lastText(), u"Preços alterados com sucesso"_s);
    EXPECT_EQ(value(u"select count(*) from tbProdutoPrecoAlterado"_s).toInt(), 1);
    // With updateAllStores off, store 01 gets the new price and store 02 keeps 20.
    EXPECT_EQ(price(cola, u"01"_s), Money::fromUnits(22));
    EXPECT_EQ(price(cola, u"02"_s), Money::fromUnits(20));
    EXPECT_EQ(auditRows(u"Realizando Ajuste de Preço"_s), 1);

    // refusals in the value panel
    struct Case {
        QChar kind;
        QString value;
        QString message;
    };
    const Case refused[] = {{u'P', u"5%"_s, u"REAJUSTE PERCENTUAL INVÁLIDO PARA ESTA OPÇÃO"_s},
                            {u'P', u"0"_s, u"PREÇO DE VENDA INVÁLIDO PARA REAJUSTE"_s},
                            {u'A', u"1x"_s, u"Valor inválido"_s},
                            {u'A', u"%"_s, u"Valor inválido"_s}};
    // The kind is chosen first in each round because it decides which texts are valid: "5%" is
    // refused for a fixed price, while "10%" passed for an increase.
    for (const Case& c : refused) {
        b.ChooseKind(c.kind);
        EXPECT_FALSE(b.ConfirmValue(c.value));
        EXPECT_EQ(responder->lastText(), c.message);
    }
    // a target margin over a product without cost keeps the price and shows the margin
    sql(u"update Estoq set PrecoCompra = 0 where Codprd = ?"_s, {cola});
    b.ChooseKind(u'M');
    ASSERT_TRUE(b.ConfirmValue(u"50"_s));
    // 50% over a cost of 0 would make the price 0, so the saved 22 stays.
    EXPECT_EQ(Money::fromDb(b.preview().first().value(u"novopreco"_s)), Money::fromUnits(22));
    EXPECT_EQ(Money::fromDb(b.preview().first().value(u"novamargem"_s)), Money::fromUnits(50));
    // a reduction and a fixed price
    sql(u"update Estoq set PrecoCompra = ? where Codprd = ?"_s, {Money::fromUnits(10).toDb(), cola});
    b.ChooseKind(u'R');
    ASSERT_TRUE(b.ConfirmValue(u"2"_s));
    // Without a percent sign the value is an amount: 22 less 2 is 20.
    EXPECT_EQ(Money::fromDb(b.preview().first().value(u"novopreco"_s)), Money::fromUnits(20));
    b.ChooseKind(u'P');
    ASSERT_TRUE(b.ConfirmValue(u"15"_s));
    // 15 over a cost of 10 is a margin of 50.
    EXPECT_EQ(Money::fromDb(b.preview().first().value(u"novamargem"_s)), Money::fromUnits(50));
}

// Follows a line from no units to two, then through refusals, an edit and a delete; the row counts
// and positions depend on that order.
TEST_F(CatalogueDialogs, SaleUnitsAreKeptPerLineSmallestMultipleFirst)
{
    add(u"REFRIGERANTE COLA"_s, u"10"_s, u"20"_s);
    const QString line = value(u"select Codlin from Linhas"_s).toString();
    SaleUnits u(nucleo(), *m_produto, line, u"WJX"_s, u"MARIA"_s);
    EXPECT_EQ(u.Ativa_Lista_Unds(), 0);

    EXPECT_EQ(u.Prepare(0), u"INSERINDO UNIDADE"_s);
    EXPECT_EQ(u.entry.multiple, u"1,0000"_s);
    u.entry.unit = u"CX"_s;
    u.entry.multiple = u"12"_s;
    u.entry.cost = u"8"_s;
    u.entry.margin = u"25"_s;
    // The box rules run when leave is called, not when the text is set: 8 plus 25% gives 10, and
    // later 12 over 8 gives a margin of 50.
    ASSERT_TRUE(u.leave(SaleUnits::Box::Margin));
    EXPECT_EQ(u.entry.retail, u"10,0000"_s);
    u.entry.retail = u"12"_s;
    ASSERT_TRUE(u.leave(SaleUnits::Box::Retail));
    EXPECT_EQ(u.entry.margin, u"50,0000"_s);
    ASSERT_TRUE(u.Grava_Unidade());
    EXPECT_FALSE(u.closeAfterSave());
    // the window stays open: a second unit at once, the same unit refused
    EXPECT_FALSE(u.Grava_Unidade());
    EXPECT_EQ(responder->lastText(), u"Não pode repetir o campo UNIDADE!, para o mesmo produto!"_s);
    u.entry.unit = u"DZ"_s;
    u.entry.multiple = u"6"_s;
    ASSERT_TRUE(u.Grava_Unidade());
    EXPECT_EQ(auditRows(u"Ins.Unidade para Produto:"_s + line + u"- DZ"_s), 1);
    ASSERT_EQ(u.rows().size(), 2);
    // DZ was added last, but its multiple of 6 sorts before 12.
    EXPECT_EQ(u.rows().at(0).value(u"Und"_s).toString(), u"DZ"_s);
    EXPECT_EQ(u.rows().at(1).value(u"Und"_s).toString(), u"CX"_s);

    struct Case {
        QString unit, multiple, commission, message;
    };
    const Case refused[] = {{u"PC"_s, u"1"_s, u"x"_s, u"VOCÊ PRECISA INFORMAR UM VALOR NUMÉRICO VÁLIDO"_s},
                            {u" "_s, u"1"_s, u"0"_s, u"VOCÊ PRECISA INFORMAR A UND"_s},
                            {u"PC"_s, u"0"_s, u"0"_s, u"VOCÊ PRECISA INFORMAR UM VALOR MAIOR QUE 0 (ZERO)"_s},
                            {u"PC"_s, u"a"_s, u"0"_s, u"VOCÊ PRECISA INFORMAR UM VALOR NUMÉRICO VÁLIDO"_s}};
    for (const Case& c : refused) {
        // Prepare resets the other boxes to valid numbers, so the ones changed here cause the
        // refusal.
        u.Prepare(0);
        u.entry.unit = c.unit;
        u.entry.multiple = c.multiple;
        u.entry.commission = c.commission;
        EXPECT_FALSE(u.Grava_Unidade());
        EXPECT_EQ(responder->lastText(), c.message);
    }
    EXPECT_EQ(value(u"select count(*) from tbConversaoUND"_s).toInt(), 2);

    // edit keeps the unit, delete asks
    u.current = 1;
    EXPECT_EQ(u.Prepare(1), u"EDITANDO UNIDADE"_s);
    EXPECT_EQ(u.entry.unit, u"CX"_s);
    // Set without leaving the box, so the save takes the text as it stands and the margin is not
    // worked out again.
    u.entry.retail = u"13,0000"_s;
    ASSERT_TRUE(u.Grava_Unidade());
    EXPECT_TRUE(u.closeAfterSave());
    EXPECT_EQ(Money::fromDb(value(u"select PrecoVenda from tbConversaoUND where Und = 'CX'"_s)), Money::fromUnits(13));
    u.current = 0;
    responder->no();
    EXPECT_FALSE(u.DeleteCurrent());
    responder->yes();
    ASSERT_TRUE(u.DeleteCurrent());
    // This audit text has no space after the dash, unlike the one for the insert.
    EXPECT_EQ(auditRows(u"Excluindo Unidade de Venda:"_s + line + u"-DZ"_s), 1);
    EXPECT_EQ(u.rows().size(), 1);
}
