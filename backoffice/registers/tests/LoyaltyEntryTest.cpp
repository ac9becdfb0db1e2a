// The loyalty credit entry: the amount keys, the checks and the one posting
// of a movement on the customer's ledger.

#include "backoffice/registers/TfrmLancCreditoFidelidadeRules.h"
#include "backoffice/testing/BackOfficeFixture.h"

using namespace Qt::StringLiterals;

using Rules = TfrmLancCreditoFidelidadeRules;

// The flag is the workstation's decimal style. With false a typed '.' becomes ',', and with true a
// typed ',' becomes '.'; the separator already in use passes unchanged. A letter or a minus sign
// gives nullopt, so no sign can be typed, while backspace must come through or the operator could
// not correct an amount.
TEST(LoyaltyAmountKeys, DecimalKeyFollowsTheWorkstation)
{
    const struct {
        QChar typed;
        bool us;
        std::optional<QChar> taken;
    } cases[] = {
        {u'7', false, u'7'}, {u'.', false, u','}, {u',', true, u'.'}, {u',', false, u','},
        {u'a', false, std::nullopt}, {u'-', true, std::nullopt}, {u'\b', false, u'\b'},
    };
    // The code point is printed because a backspace would be invisible in a failure message.
    for (const auto& c : cases)
        EXPECT_EQ(Rules::amountKey(c.typed, c.us), c.taken) << int(c.typed.unicode());
}

class LoyaltyEntry : public BackOfficeTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the statements below run on the database it
        // provides. Both tables are then emptied: the tests count ledger and log rows and expect
        // the first movement to start from zero.
        BackOfficeTest::SetUp();
        setParameter(u"idEstoqueAcabado"_s, u"01"_s);
        sql(u"delete from tbClienteFidelidade"_s);
        sql(u"delete from tbLogSystem"_s);
    }
    // Runs one entry from showing the form to saving it. With keep the caller's own object is used
    // and stays alive for a second Salvar; without it each call works on a fresh entry.
    bool post(const QString& debit, const QString& credit, Rules* keep = nullptr)
    {
        Rules own(nucleo(), u"WJX"_s, u"ANA"_s);
        Rules& r = keep ? *keep : own;
        r.CustomerCode = u"0100000001"_s;
        r.FormShow();
        r.document = u"DOC1"_s;
        r.description = u"ajuste"_s;
        r.debit = debit;
        r.credit = credit;
        return r.Salvar();
    }
    // Ordering by idLan makes last() the newest movement, which the balance checks rely on.
    QList<QSqlRecord> ledger()
    {
        return db::fetchAll(db(), u"select idLan, idEmpresa, vlrInicial, vlrCredito, vlrDebito, vlrFinal, Descricao, nmResponsavel, idDoc "
                                  u"from tbClienteFidelidade where idCliente = '0100000001' order by idLan"_s);
    }
};

TEST_F(LoyaltyEntry, MovementsMoveTheBalance)
{
    // The rows form a chain, so their order matters: each initial value is the final of the row
    // before. The last one goes from -5 by -3 and +10 to 2.
    const struct {
        QString debit, credit;
        Money initial, final;
    } cases[] = {
        {u"0,00"_s, u"5,00"_s, Money(), Money::fromUnits(5)},
        {u"0,00"_s, u"10,00"_s, Money::fromUnits(5), Money::fromUnits(15)},
        {u"20,00"_s, u"0,00"_s, Money::fromUnits(15), Money::fromUnits(-5)},   // no floor at zero
        {u"3,00"_s, u"10,00"_s, Money::fromUnits(-5), Money::fromUnits(2)},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        // No keep is passed, so the opening balance has to come from the ledger and not from an
        // object still in memory.
        ASSERT_TRUE(post(c.debit, c.credit));
        const auto rows = ledger();
        // The increment inside the check demands exactly one new row per posting.
        ASSERT_EQ(rows.size(), ++n);
        EXPECT_EQ(Money::fromDb(rows.last().value(u"vlrInicial"_s)), c.initial);
        EXPECT_EQ(Money::fromDb(rows.last().value(u"vlrFinal"_s)), c.final);
    }
    const QSqlRecord last = ledger().last();
    EXPECT_EQ(last.value(u"idEmpresa"_s).toString(), u"0001"_s);
    EXPECT_EQ(last.value(u"Descricao"_s).toString(), u"AJUSTE"_s);
    EXPECT_EQ(last.value(u"nmResponsavel"_s).toString(), u"ANA"_s);
    EXPECT_EQ(last.value(u"idDoc"_s).toString(), u"DOC1"_s);
    EXPECT_EQ(Money::fromDb(last.value(u"vlrDebito"_s)), Money::fromUnits(3));
    EXPECT_EQ(Money::fromDb(last.value(u"vlrCredito"_s)), Money::fromUnits(10));
}

TEST_F(LoyaltyEntry, ACreditIsPostedOnceWithItsAuditRow)
{
    Rules r(nucleo(), u"WJX"_s, u"ANA"_s);
    ASSERT_TRUE(post(u"0,00"_s, u"10,00"_s, &r));
    // The amounts are still filled in on the same object, so the refusal comes from the entry
    // having been posted already.
    EXPECT_FALSE(r.Salvar());   // a second press records nothing
    EXPECT_EQ(ledger().size(), 1);
    const auto audits = db::fetchAll(db(), u"select Sistema, Usuario, Operacao from tbLogSystem"_s);
    ASSERT_EQ(audits.size(), 1);
    EXPECT_TRUE(audits[0].value(2).toString().startsWith(
        u"Ins. Lançamentos de Fidelidade para Revendedor - Emp.: 0001 Revendedor:0100000001 Vlr Deb: "_s));
    EXPECT_EQ(audits[0].value(1).toString(), u"ANA"_s);
}

TEST_F(LoyaltyEntry, RefusalsRecordNothing)
{
    const struct {
        QString debit, credit, description, text;
        Rules::Field focus;
    } cases[] = {
        {u"0,00"_s, u"0,00"_s, u"X"_s, u"Você precisa colocar um valor!!!"_s, Rules::Field::Debit},
        {u"1,2,3"_s, u"1,00"_s, u"X"_s, u"VALOR NÚMERICO INVÁLIDO"_s, Rules::Field::Debit},
        {u"0"_s, u"999999999,00"_s, u"X"_s, u"VALOR INFORMADO MUITO GRANDE PARA SER UM VALOR VÁLIDO"_s, Rules::Field::Credit},
        {u"0"_s, u"1,00"_s, u"  "_s, Rules::blankFieldText(), Rules::Field::Description},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Without this, lastText could still show the message of the previous case.
        responder->clear();
        Rules r(nucleo(), u"WJX"_s, u"ANA"_s);
        r.CustomerCode = u"0100000001"_s;
        r.FormShow();
        r.description = c.description;
        r.debit = c.debit;
        r.credit = c.credit;
        EXPECT_FALSE(r.Salvar());
        EXPECT_EQ(responder->lastText(), c.text);
        EXPECT_EQ(r.focus(), c.focus);
    }
    // One check after the loop is enough: nothing is deleted between cases, so a row written by
    // any of them would still be here.
    EXPECT_TRUE(ledger().isEmpty());
}

TEST_F(LoyaltyEntry, AnImpossibleDateBecomesToday)
{
    Rules r(nucleo(), u"WJX"_s, u"ANA"_s);
    // The date has to be set before FormShow, which fills dateText from it.
    r.today = QDate(2026, 3, 9);
    r.FormShow();
    EXPECT_EQ(r.dateText, u"09/03/2026"_s);
    // February has no 31st, so leaving the field puts today back; the 28th exists in 2026 and is
    // kept.
    r.dateText = u"31/02/2026"_s;
    r.DateExit();
    EXPECT_EQ(r.dateText, u"09/03/2026"_s);
    r.dateText = u"28/02/2026"_s;
    r.DateExit();
    EXPECT_EQ(r.dateText, u"28/02/2026"_s);
}
