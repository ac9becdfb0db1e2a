// Banks: typed or next codes, the name rule and the audit entries.

#include "backoffice/registers/TdtmBancos.h"
#include "backoffice/testing/BackOfficeFixture.h"

// Runs the bank screen rules through inserts and one update, checking the stored code, the audit
// entry and the state of the screen afterwards. The boxes edtCodBan and edtDesBan stand for the
// user's typing: Novo or Editar opens the edit, the boxes are filled and Confirmar saves or
// refuses. A successful save reopens the list on its first bank. A refused code keeps the edit
// open, while a blank name closes it.
class Banks : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        TfrmBancosRules::SetModuleAndUser(QStringLiteral("WJX"), QStringLiteral("MARIA"));
    }
    void bank(const QString& code, const QString& name) { sql(QStringLiteral("insert into Bancos (CodBan, DesBan) values (?, ?)"), {code, name}); }
    int banks() { return value(QStringLiteral("select count(*) from Bancos")).toInt(); }
};

TEST_F(Banks, InsertTakesTheTypedNumberOrTheNextCode)
{
    // An empty refusal means that the save is expected to work and to store the bank under stored.
    struct Case {
        QStringList existing;
        QString typed, stored, refusal;
    };
    // A typed number is brought to three digits: 1 becomes 001 and 00237 becomes 237. An empty or
    // non-numeric box takes the highest numeric code plus one, so 041 gives 042 with XYZ ignored.
    // After 999 the next code would need four digits and is refused like a typed 1234.
    const QList<Case> cases = {
        {{}, QStringLiteral("1"), QStringLiteral("001"), {}},
        {{QStringLiteral("001")}, QStringLiteral("00237"), QStringLiteral("237"), {}},
        {{QStringLiteral("001"), QStringLiteral("041"), QStringLiteral("XYZ")}, QString(), QStringLiteral("042"), {}},
        {{QStringLiteral("010")}, QStringLiteral("ITAU"), QStringLiteral("011"), {}},
        {{QStringLiteral("999")}, QString(), {}, TBancosDAO::codeTooLongText()},
        {{}, QStringLiteral("1234"), {}, TBancosDAO::codeTooLongText()},
        {{QStringLiteral("237")}, QStringLiteral("237"), {}, TBancosDAO::codeExistsText()},
    };
    for (const Case& c : cases) {
        sql(QStringLiteral("delete from Bancos"));
        // The log is cleared in every round so that the query without a condition reads this
        // round's entry.
        sql(QStringLiteral("delete from tbLogSystem"));
        for (const QString& code : c.existing)
            bank(code, QStringLiteral("OUTRO"));
        responder->clear();
        TfrmBancosRules r(nucleo());
        r.FormShow();
        r.Novo();
        r.edtCodBan = c.typed;
        r.edtDesBan = QStringLiteral("banco nosso");
        const bool saved = r.Confirmar();
        EXPECT_EQ(saved, c.refusal.isEmpty()) << c.typed.toStdString();
        if (saved) {
            EXPECT_EQ(value(QStringLiteral("select DesBan from Bancos where CodBan = ?"), {c.stored}).toString(), QStringLiteral("BANCO NOSSO"));
            EXPECT_EQ(value(QStringLiteral("select Operacao from tbLogSystem")).toString(), QStringLiteral("Ins. Banco: ") + c.stored + QStringLiteral(";BANCO NOSSO"));
            // the screen shows the first bank of the reopened list
            EXPECT_EQ(r.edtCodBan, value(QStringLiteral("select min(CodBan) from Bancos")).toString());
            EXPECT_FALSE(r.editState());
        } else {
            EXPECT_EQ(responder->lastText(), c.refusal);
            EXPECT_EQ(banks(), c.existing.size());
            EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem")).toInt(), 0);
            EXPECT_TRUE(r.editState());
        }
    }
}

TEST_F(Banks, NameRulesAndUpdateByTheCodeBox)
{
    bank(QStringLiteral("001"), QStringLiteral("BRASIL"));
    bank(QStringLiteral("237"), QStringLiteral("BRADESCO"));
    TfrmBancosRules r(nucleo());
    r.FormShow();
    r.Novo();
    // Spaces alone count as blank. This refusal ends the edit, so Novo is needed again before the
    // next try.
    r.edtDesBan = QStringLiteral("  ");
    EXPECT_FALSE(r.Confirmar());
    EXPECT_EQ(responder->lastText(), tBancos::blankDescriptionText());
    EXPECT_FALSE(r.editState());
    r.Novo();
    r.edtDesBan = QString(31, QLatin1Char('A'));
    EXPECT_FALSE(r.Confirmar());
    EXPECT_EQ(responder->lastText(), TBancosDAO::nameTooLongText());
    EXPECT_EQ(banks(), 2);

    // Rows count from zero, so this is the second bank by code, 237.
    r.MoveTo(1);
    r.Editar();
    r.edtDesBan = QStringLiteral("BRADESCO S.A.");
    ASSERT_TRUE(r.Confirmar());
    EXPECT_EQ(value(QStringLiteral("select DesBan from Bancos where CodBan = '237'")).toString(), QStringLiteral("BRADESCO S.A."));
    // The refused saves above logged nothing, so this is the only entry in the table.
    EXPECT_EQ(value(QStringLiteral("select Operacao from tbLogSystem")).toString(), QStringLiteral("Alt. Banco: 237;BRADESCO S.A."));
    EXPECT_EQ(r.edtCodBan, QStringLiteral("001"));
}
