// Job roles: numbering, the description rule, the delete guard and the
// audit entries written with each operation.

#include "backoffice/registers/TdtmCargo.h"
#include "backoffice/testing/BackOfficeFixture.h"

// Drives the job role form through its rules object and checks the role table, the form's fields
// and the audit log after each operation. Roles are seeded by SQL before the form opens, as
// FormShow puts it on the first one. Refused or declined operations must leave both tables
// untouched, while each completed one adds a single entry with the role's code and description.
class JobRoles : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        TfrmcCargoRules::SetModuleAndUser(QStringLiteral("WJX"), QStringLiteral("MARIA"));
    }
    // The commission is the raw integer as stored in the column, with no conversion to money.
    void role(const QString& code, const QString& description, qint64 commissionRaw = 0)
    {
        sql(QStringLiteral("insert into cCargo (Codcar, Descar, VLRCOM) values (?, ?, ?)"), {code, description, commissionRaw});
    }
    QStringList audit()
    {
        QStringList out;
        for (const QSqlRecord& r : db::fetchAll(db(), QStringLiteral("select Operacao from tbLogSystem order by Operacao")))
            out << r.value(0).toString();
        return out;
    }
};

TEST_F(JobRoles, NewRoleTakesTheNextCodeAndIsShownAndAudited)
{
    struct Case {
        QStringList existing;
        QString description, code;
    };
    // The new code is the highest numeric one plus one, padded to three digits. Gaps are not
    // filled (001 and 099 give 100) and codes that are not numbers are skipped (ABC and 004 give
    // 005). The apostrophe in D'OURO must reach the table and the log unchanged.
    const QList<Case> cases = {
        {{}, QStringLiteral("VENDEDOR"), QStringLiteral("001")},
        {{QStringLiteral("001"), QStringLiteral("099")}, QStringLiteral("GERENTE D'OURO"), QStringLiteral("100")},
        {{QStringLiteral("ABC"), QStringLiteral("004")}, QStringLiteral("CAIXA"), QStringLiteral("005")},
    };
    for (const Case& c : cases) {
        // The cases share one test and so one database. Leftover roles would shift the next code,
        // and leftover entries would break the comparison with a single audit line.
        sql(QStringLiteral("delete from cCargo"));
        sql(QStringLiteral("delete from tbLogSystem"));
        for (const QString& code : c.existing)
            role(code, QStringLiteral("X"));
        TfrmcCargoRules r(nucleo());
        r.FormShow();
        r.Novo();
        r.txtDESCAR = c.description;
        ASSERT_TRUE(r.Confirmar()) << c.code.toStdString();
        EXPECT_FALSE(r.editState());
        EXPECT_EQ(r.txtCODCAR, c.code);
        EXPECT_EQ(r.txtDESCAR, c.description);
        EXPECT_EQ(value(QStringLiteral("select Descar from cCargo where Codcar = ?"), {c.code}).toString(), c.description);
        EXPECT_EQ(audit(), QStringList{QStringLiteral("Ins. Cargo: ") + c.code + QLatin1Char(';') + c.description});
        EXPECT_EQ(value(QStringLiteral("select Usuario from tbLogSystem")).toString(), QStringLiteral("MARIA"));
    }
}

TEST_F(JobRoles, CodeAbove999AndBlankDescriptionAreRefusedWithoutWriting)
{
    // One role at 999 is enough to block a new one, even with every lower code free, because
    // numbering only goes up from the highest.
    role(QStringLiteral("999"), QStringLiteral("ULTIMO"));
    TfrmcCargoRules r(nucleo());
    r.FormShow();
    r.Novo();
    r.txtDESCAR = QStringLiteral("NOVO");
    EXPECT_FALSE(r.Confirmar());
    EXPECT_EQ(responder->lastText(), tcCargoDAO::noFreeCodeText());
    EXPECT_TRUE(r.editState());

    // The table still holds 999, so both faults are present now; the description message shows
    // that this check comes first.
    r.txtDESCAR = QStringLiteral("   ");
    EXPECT_FALSE(r.Confirmar());
    EXPECT_EQ(responder->lastText(), tcCargo::blankDescriptionText());
    EXPECT_TRUE(r.editState());
    // The spaces stay as typed: the check does not trim the user's text in the form.
    EXPECT_EQ(r.txtDESCAR, QStringLiteral("   "));
    EXPECT_EQ(value(QStringLiteral("select count(*) from cCargo")).toInt(), 1);
    EXPECT_TRUE(audit().isEmpty());
}

TEST_F(JobRoles, EditWritesZeroCommission)
{
    // Starts with a commission other than zero, so that the zero read after the edit can only come
    // from the save.
    role(QStringLiteral("001"), QStringLiteral("A"), 125000);
    role(QStringLiteral("002"), QStringLiteral("B"), 0);
    TfrmcCargoRules r(nucleo());
    r.FormShow();
    r.Editar();
    r.txtDESCAR = QStringLiteral("AUXILIAR");
    ASSERT_TRUE(r.Confirmar());
    EXPECT_EQ(value(QStringLiteral("select VLRCOM from cCargo where Codcar = '001'")).toLongLong(), 0);
    EXPECT_EQ(r.txtCODCAR, QStringLiteral("001"));
    EXPECT_EQ(audit().last(), QStringLiteral("Alt. Cargo: 001;AUXILIAR"));
}

TEST_F(JobRoles, DeleteIsGuardedByEmployeesAndAsksFirst)
{
    role(QStringLiteral("001"), QStringLiteral("VENDEDOR"));
    role(QStringLiteral("002"), QStringLiteral("CAIXA"));
    // An employee holding the role's code is what makes the role count as in use.
    insertRow(QStringLiteral("tbFuncionarios"), {{QStringLiteral("Codfun"), QStringLiteral("00001")}, {QStringLiteral("Codcar"), QStringLiteral("001")}});
    TfrmcCargoRules r(nucleo());
    r.FormShow();

    // The answer is already yes, so the refusal below comes from the guard and not from a declined
    // question.
    responder->yes();
    EXPECT_FALSE(r.Excluir());
    EXPECT_EQ(responder->lastText(), tcCargoDAO::inUseText());
    EXPECT_EQ(r.txtCODCAR, QStringLiteral("001"));

    // Moves to 002, which no employee holds, so only the question stands between the call and the
    // delete.
    r.MoveTo(1);
    responder->no();
    EXPECT_FALSE(r.Excluir());
    EXPECT_EQ(value(QStringLiteral("select count(*) from cCargo")).toInt(), 2);
    EXPECT_TRUE(audit().isEmpty());

    responder->yes();
    EXPECT_TRUE(r.Excluir());
    EXPECT_EQ(value(QStringLiteral("select count(*) from cCargo")).toInt(), 1);
    // The deleted role was the last row, and the form falls back to the one that remains.
    EXPECT_EQ(r.txtCODCAR, QStringLiteral("001"));
    // The entry still carries the description of the deleted role, which can no longer be read
    // from the table.
    EXPECT_EQ(audit(), QStringList{QStringLiteral("Exc. Cargo: 002;CAIXA")});
}
