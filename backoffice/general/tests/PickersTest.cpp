// The shared pickers' rules: the print set-up's result, the price tables of
// a line, and the salesperson and operator lists.

#include "backoffice/general/Pickers.h"
#include "backoffice/general/tests/StaffRows.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/access/LoginSession.h"

using namespace Qt::StringLiterals;

// Drives the print dialog, the price table search and the staff lists through their public calls
// and checks what they return or leave in the caller's objects. The print test stands alone, while
// the others run on a fixture that first fills one stock row, six price tables and the people of
// insertStaff. The expected lists follow from those rows, so changing a price, a margin or a name
// there changes them.
TEST(PrintSetupRules, OnlyOkGivesTheChosenKind)
{
    ScopedResponder responder;
    PrintChoice choice;
    choice.copies = 2;
    struct Case {
        const char* way;
        int expected;
    } cases[] = {{"ok", 3}, {"fechar", 99}, {"closeBox", 99}, {"badCopies", 3}};
    // The passes share one choice, so each must overwrite the kind left by the one before. Closing
    // without ok gives 99, but the refused copies text still expects 3: that pass starts from the
    // 99 of closeBox, so the 3 comes from the ok call that returned false.
    for (const Case& c : cases) {
        PrintSetup s(1, choice);
        EXPECT_EQ(s.result(), 1);
        s.show();
        EXPECT_EQ(s.copiesText(), u"2"_s);
        const QByteArray way(c.way);
        if (way == "ok") {
            EXPECT_TRUE(s.ok(3, u"2"_s));
        } else if (way == "fechar") {
            s.fechar();
        } else if (way == "badCopies") {
            EXPECT_FALSE(s.ok(3, u"x"_s));   // the dialog stays open
        }
        s.close();
        EXPECT_EQ(choice.kind, c.expected) << c.way;
    }
}

class Pickers : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, u"A1"_s}, {u"Cod_Produto"_s, u"A1"_s}, {u"Codlin"_s, u"L1"_s},
                               {u"PrecoVenda"_s, Money::fromUnits(100).toDb()}, {u"PrecoVenda2"_s, Money::fromUnits(90).toDb()},
                               {u"PrecoVenda3"_s, Money().toDb()}, {u"PrecoVenda4"_s, Money::fromUnits(70).toDb()}});
        // Tables 1, 2 and 4 take the price column of their own number. Table 5 adds its margin to
        // the first price, 100 plus 10% = 110, and table 6 takes off 100%, which leaves 0. Table
        // 3's margin would give 150 on the first price, so its absence from the result shows that
        // the third column is used.
        const struct {
            int id;
            const char* name;
            int margin;
        } tables[] = {{1, "VAREJO", 0}, {2, "ATACADO", 0}, {3, "ESPECIAL", 50}, {4, "OUTRA", 0}, {5, "PRAZO", 10}, {6, "ZERO", -100}};
        for (const auto& t : tables)
            insertRow(u"tbTabelaPreco"_s, {{u"idTabela"_s, t.id}, {u"NomeTabela"_s, QString::fromLatin1(t.name)},
                                           {u"MargemTabela"_s, Money::fromUnits(t.margin).toDb()}, {u"SenhaTabela"_s, 0}});
        insertStaff(db());
    }
    static QStringList names(const QList<QSqlRecord>& rows)
    {
        QStringList n;
        for (const QSqlRecord& r : rows)
            n << r.value(u"Nomabv"_s).toString();
        return n;
    }
};

TEST_F(Pickers, PriceTablesOfALine)
{
    const QList<PriceTable> t = FindPriceTables(nucleo(), u"L1"_s, u"01"_s);
    QList<int> ids;
    for (const PriceTable& x : t)
        ids << x.id;
    // table 3 takes the row's third price (0) and table 6 computes 0: left out
    EXPECT_EQ(ids, (QList<int>{1, 2, 4, 5}));
    EXPECT_EQ(t[1].price, Money::fromUnits(90));
    EXPECT_EQ(t[2].price, Money::fromUnits(70));
    EXPECT_EQ(t[3].price, Money::fromUnits(110));
    EXPECT_TRUE(FindPriceTables(nucleo(), u"L9"_s, u"01"_s).isEmpty());
}

TEST_F(Pickers, SalespeopleAndOperators)
{
    // ANA belongs to store 02, so WJX lists both stores while CAIXA keeps to the store passed in.
    // ANA comes before ZECA despite her higher code, and the last() call below relies on that
    // order.
    EXPECT_EQ(names(OpenSalespeople(nucleo(), u"WJX"_s, u"01"_s)), (QStringList{u"ANA"_s, u"ZECA"_s}));
    EXPECT_EQ(names(OpenSalespeople(nucleo(), u"CAIXA"_s, u"01"_s)), QStringList{u"ZECA"_s});
    // operators of every store
    EXPECT_EQ(names(OpenOperators(nucleo())), (QStringList{u"BIA"_s, u"CAIO"_s}));

    SaleState state;
    const QSqlRecord zeca = OpenSalespeople(nucleo(), u"WJX"_s, u"01"_s).last();
    // the list carries no password: it is checked in the database
    EXPECT_FALSE(zeca.contains(u"Senha"_s));
    EXPECT_TRUE(SalespersonPasswordMatches(nucleo(), u"00001"_s, u"abc123"_s));
    EXPECT_FALSE(SalespersonPasswordMatches(nucleo(), u"00001"_s, u"abc12"_s));
    // Employee 00002 does have this password, so the call returns false only if the quotes and the
    // OR are taken as part of the code and not as SQL.
    EXPECT_FALSE(SalespersonPasswordMatches(nucleo(), u"00002"_s + u"' OR '1'='1"_s, u"abc123"_s));
    state.enterCommission = true;
    EXPECT_TRUE(ChooseSalesperson(nucleo(), zeca, state));
    EXPECT_EQ(state.salespersonCode, u"00001"_s);
    EXPECT_EQ(state.salespersonCommission, Money::fromCents(250));
    ClearSalesperson(state);
    EXPECT_TRUE(state.salespersonName.isEmpty());
    state.askSalespersonPassword = true;
    responder->type(u"ABC123"_s).ok().cancel();   // wrong case, the box, then Cancel
    EXPECT_FALSE(ChooseSalesperson(nucleo(), zeca, state));
    EXPECT_EQ(responder->lastText(), u"DIREITO DE ACESSO NEGADO"_s);
    EXPECT_TRUE(state.salespersonCode.isEmpty());
    responder->type(u"abc123"_s);
    EXPECT_TRUE(ChooseSalesperson(nucleo(), zeca, state));
    EXPECT_TRUE(login::session().accessGranted);
}
