// The employee register: first code, required fields in order, the CPF
// check, the movement guard of the delete and the audit entries.

#include "backoffice/registers/TfrmcadfuncionariosRules.h"
#include "backoffice/testing/BackOfficeFixture.h"

// Drives the employee register through its rules object: new, edit, confirm and delete, followed
// by a look at the table and the audit log. Fields are set by column name on the rules' record,
// and Confirmar either saves and leaves editing or shows one message and stays in it. The fixture
// sets the module and user before a rules object exists.
class EmployeeRegister : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        TfrmcadfuncionariosRules::SetModuleAndUser(QStringLiteral("WJX"), QStringLiteral("MARIA"));
    }
    // Sorted by text and not by time of writing, so the result says which entries exist but not in
    // what order they were made.
    QStringList audit()
    {
        QStringList out;
        for (const QSqlRecord& r : db::fetchAll(db(), QStringLiteral("select Operacao from tbLogSystem order by Operacao")))
            out << r.value(0).toString();
        return out;
    }
    // Every required field filled.
    static void fill(regfamily::RecordEditor& r)
    {
        // CPF, phone and salary are left out here; the tests that need them set them after this
        // call.
        r.set(QStringLiteral("Nomfun"), QStringLiteral("JOSÉ DA SILVA"));
        r.set(QStringLiteral("idEstado"), QStringLiteral("35"));
        r.set(QStringLiteral("idCidade"), QStringLiteral("50308"));
        r.set(QStringLiteral("Codcar"), QStringLiteral("001"));
        r.set(QStringLiteral("Codloj"), QStringLiteral("01"));
        r.set(QStringLiteral("Codemp"), QStringLiteral("0001"));
    }
};

TEST_F(EmployeeRegister, FirstEmployeeIsSavedWithDigitsOnlyAndAudited)
{
    TfrmcadfuncionariosRules r(nucleo());
    r.FormShow();
    r.Novo();
    // The key is given as soon as the new record starts, before any save. An empty table gives 1,
    // padded to five digits.
    EXPECT_EQ(r.record().key(), QStringLiteral("00001"));
    fill(r.record());
    r.record().set(QStringLiteral("Codcpf"), QStringLiteral("529.982.247-25"));
    r.record().set(QStringLiteral("Fone"), QStringLiteral("(11)98765-4321"));
    // The salary is typed with a decimal comma: 1500,50 must be stored as 150050 cents.
    r.record().set(QStringLiteral("Vlrsal"), QStringLiteral("1500,50"));
    ASSERT_TRUE(r.Confirmar()) << responder->texts().join(QLatin1Char('|')).toStdString();
    // CPF and phone are typed with punctuation but stored as digits only, so 529.982.247-25
    // becomes 52998224725.
    EXPECT_EQ(value(QStringLiteral("select Codcpf from tbFuncionarios where Codfun = '00001'")).toString(), QStringLiteral("52998224725"));
    EXPECT_EQ(value(QStringLiteral("select Fone from tbFuncionarios where Codfun = '00001'")).toString(), QStringLiteral("11987654321"));
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select Vlrsal from tbFuncionarios where Codfun = '00001'"))), Money::fromCents(150050));
    EXPECT_EQ(r.record().key(), QStringLiteral("00001"));
    EXPECT_FALSE(r.record().editing());

    // The record is still on the saved employee, so the edit starts without a search.
    r.Editar();
    r.record().set(QStringLiteral("Nomabv"), QStringLiteral("ZECA"));
    ASSERT_TRUE(r.Confirmar());
    // Insert and alteration write the same text, so the two saves give two equal entries.
    EXPECT_EQ(audit(), (QStringList{QStringLiteral("Ins/Alt. Funcionario: 00001"), QStringLiteral("Ins/Alt. Funcionario: 00001")}));
}

TEST_F(EmployeeRegister, RequiredFieldsAndCpfAreCheckedInOrder)
{
    struct Case {
        const char* blank;   // the first field left blank (null: none)
        QString cpf, message, field;
    };
    // The rows follow the order of the checks. The first CPF fails on its check digits, which
    // should be 09 for 123456789. The second, all ones, does satisfy the check digit arithmetic
    // and needs a refusal of its own.
    const QList<Case> cases = {
        {"Nomfun", {}, TfrmcadfuncionariosRules::nameText(), QStringLiteral("Nomfun")},
        {"idCidade", {}, TfrmcadfuncionariosRules::cityText(), QStringLiteral("idCidade")},
        {"Codcar", {}, TfrmcadfuncionariosRules::roleText(), QStringLiteral("Codcar")},
        {"Codloj", {}, TfrmcadfuncionariosRules::storeText(), QStringLiteral("Codloj")},
        {"Codemp", {}, TfrmcadfuncionariosRules::companyText(), QStringLiteral("Codemp")},
        {nullptr, QStringLiteral("123.456.789-00"), TfrmcadfuncionariosRules::invalidCpfText(), QStringLiteral("Codcpf")},
        {nullptr, QStringLiteral("111.111.111-11"), TfrmcadfuncionariosRules::invalidCpfText(), QStringLiteral("Codcpf")},
    };
    // One rules object serves all cases, so each Novo also has to start clean from a record that
    // was refused and is still being edited.
    TfrmcadfuncionariosRules r(nucleo());
    r.FormShow();
    for (const Case& c : cases) {
        responder->clear();
        r.Novo();
        fill(r.record());
        if (c.blank) {
            // everything after the blank field is blank as well: only the first warning shows
            bool after = false;
            for (const char* f : {"Nomfun", "idCidade", "Codcar", "Codloj", "Codemp"}) {
                // Turns on at the blank field and stays on. For Codcar, Nomfun and idCidade keep
                // their values while Codcar, Codloj and Codemp are emptied.
                after = after || qstrcmp(f, c.blank) == 0;
                if (after)
                    r.record().set(QString::fromLatin1(f), QString());
            }
        }
        r.record().set(QStringLiteral("Codcpf"), c.cpf);
        EXPECT_FALSE(r.Confirmar()) << c.field.toStdString();
        EXPECT_EQ(responder->texts(), QStringList{c.message});
        EXPECT_EQ(r.failedField, c.field);
        // A refusal leaves the record open, so the user can correct it.
        EXPECT_TRUE(r.record().editing());
    }
    // After seven refusals there is neither an employee nor an audit entry: the checks come before
    // any write.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbFuncionarios")).toInt(), 0);
    EXPECT_TRUE(audit().isEmpty());
    // The salary type key is upper-cased when accepted (h gives H); a key that is not accepted
    // gives a null character.
    EXPECT_EQ(TfrmcadfuncionariosRules::SalaryTypeKey(QLatin1Char('h')), QLatin1Char('H'));
    EXPECT_TRUE(TfrmcadfuncionariosRules::SalaryTypeKey(QLatin1Char('X')).isNull());
    EXPECT_TRUE(TfrmcadfuncionariosRules::SalaryTypeKey(QLatin1Char('1')).isNull());
}

TEST_F(EmployeeRegister, DeleteIsRefusedForAnEmployeeWithDocuments)
{
    insertRow(QStringLiteral("tbFuncionarios"), {{QStringLiteral("Codfun"), QStringLiteral("00001")}, {QStringLiteral("Nomfun"), QStringLiteral("ANA")}});
    insertRow(QStringLiteral("tbFuncionarios"), {{QStringLiteral("Codfun"), QStringLiteral("00002")}, {QStringLiteral("Nomfun"), QStringLiteral("BIA")}});
    // The sale document points to the employee through Codven, and this one row is enough to block
    // the delete.
    insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), QStringLiteral("000001")}, {QStringLiteral("Dtanfi"), QDate(2026, 1, 5).startOfDay()},
                                         {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Status"), 1},
                                         {QStringLiteral("Codven"), QStringLiteral("00001")}});
    TfrmcadfuncionariosRules r(nucleo());
    r.FormShow();
    // The form opens on the first employee, 00001, the one with the document. The movement warning
    // is the only text shown.
    EXPECT_FALSE(r.Excluir());
    EXPECT_EQ(responder->texts(), QStringList{TfrmcadfuncionariosRules::movementText()});

    // Positions count from zero, so this is 00002, which has no documents; from here on only the
    // answer to the question decides.
    r.MoveTo(1);
    responder->no();
    EXPECT_FALSE(r.Excluir());
    responder->yes();
    EXPECT_TRUE(r.Excluir());
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbFuncionarios")).toInt(), 1);
    // Only the completed delete is logged; the blocked one and the declined one leave no entry.
    EXPECT_EQ(audit(), QStringList{QStringLiteral("Exc. Funcionario: 00002")});
}
