// Users and passwords: the user form's checks, the password dialog, the
// deletion and the data module's profile operations, with their audit rows.

#include "core/access/tests/UsersFixture.h"

using namespace Qt::StringLiterals;

TEST_F(Users, ANewUserGetsAHashedPasswordAndAuditRows)
{
    UserEditor add = editor(UserEditor::Insert);
    EXPECT_TRUE(add.nameAtOpening().isEmpty());
    add.name = u"maria"_s;
    add.profileCode = u"001"_s;
    // Typed with a decimal comma: "5,50" is stored as 550 cents.
    add.discountText = u"5,50"_s;
    ASSERT_EQ(add.Confirm(), UserEditor::Field::None);

    auto row = db::fetchOne(db(), u"select se_Nomope, SE_NSENHA, Desconto, CodPerfil from senhas"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value(0).toString(), u"MARIA");
    EXPECT_TRUE(row->value(1).toString().isEmpty());   // no password until one is set
    EXPECT_EQ(Money::fromDb(row->value(2)), Money::fromCents(550));

    // The password is a step of its own, after the user's row exists. The user is named as stored,
    // in upper case.
    PasswordChange pw(*dtm, u"MARIA"_s);
    pw.SetModuleAndUser(u"WJX"_s, u"GERENTE"_s);
    ASSERT_TRUE(pw.Confirm(u"abc123"_s, u"abc123"_s));
    const QString stored = db::scalar(db(), u"select SE_NSENHA from senhas where se_Nomope = 'MARIA'"_s).toString();
    EXPECT_TRUE(passwordhash::isHash(stored));
    EXPECT_FALSE(stored.contains(u"abc123"_s));
    EXPECT_TRUE(passwordhash::verify(u"abc123"_s, stored));
    // Two operations, two audit rows, in the order they were done: the user first, then the
    // password.
    EXPECT_EQ(auditRows(), (QStringList{u"GERENTE|Ins. Usuário: MARIA"_s, u"GERENTE|Ins. Senha para Usuário: MARIA"_s}));
    EXPECT_EQ(db::scalar(db(), u"select min(Sistema) from tbLogSystem"_s).toString(), u"WJX");

    // different texts are refused and change nothing
    responder->clear();
    EXPECT_FALSE(pw.Confirm(u"abc"_s, u"abd"_s));
    ASSERT_EQ(responder->shown().size(), 1);
    EXPECT_EQ(responder->lastText(), u"Senhas diferentes");
    EXPECT_EQ(responder->shown().last().caption, u"Alerta");
    EXPECT_EQ(db::scalar(db(), u"select SE_NSENHA from senhas"_s).toString(), stored);
    // both empty are equal: the empty password is kept as a hash too
    EXPECT_TRUE(pw.Confirm(QString(), QString()));
    const QString empty = db::scalar(db(), u"select SE_NSENHA from senhas"_s).toString();
    EXPECT_TRUE(passwordhash::isHash(empty));
    EXPECT_TRUE(passwordhash::verify(QString(), empty));
}

TEST_F(Users, TheUserFormRefusesBadRows)
{
    addUser(u"JOAO"_s, u"001"_s);
    addUser(u"ANA"_s, u"001"_s);
    // Mode and user open the editor, the next three are what is typed, and the last two are what
    // Confirm must give back: the field at fault and the message shown.
    struct Case {
        const char* what;
        int mode;
        QString user;
        QString name;
        QString profile;
        QString discount;
        UserEditor::Field field;
        QString message;
    };
    const Case cases[] = {
        {"empty name", UserEditor::Insert, {}, u""_s, u"001"_s, u"0"_s, UserEditor::Field::Name, u"NOME DE USUÁRIO INVÁLIDO"_s},
        {"new user with a taken name", UserEditor::Insert, {}, u"joao"_s, u"001"_s, u"0"_s, UserEditor::Field::Name,
         u"USUÁRIO JÁ CADASTRADO NO SISTEMA"_s},
        {"rename to another user", UserEditor::Edit, u"JOAO"_s, u"ANA"_s, u"001"_s, u"0"_s, UserEditor::Field::Name,
         u"USUÁRIO JÁ CADASTRADO NO SISTEMA"_s},
        {"no profile", UserEditor::Insert, {}, u"PEDRO"_s, u""_s, u"0"_s, UserEditor::Field::Profile, u"PERFIL DE USUÁRIO INVÁLIDO"_s},
        {"discount that is no amount", UserEditor::Insert, {}, u"PEDRO"_s, u"001"_s, u"1x"_s, UserEditor::Field::Discount,
         u"VALOR DE DESCONTO INVÁLIDO"_s},
    };
    for (const Case& c : cases) {
        // Cleared in each round so that the size check proves exactly one message per refusal.
        responder->clear();
        UserEditor e = editor(c.mode, c.user);
        e.name = c.name;
        e.profileCode = c.profile;
        e.discountText = c.discount;
        // Confirm returns the field to correct; Field::None stands for success.
        EXPECT_EQ(e.Confirm(), c.field) << c.what;
        ASSERT_EQ(responder->shown().size(), 1) << c.what;
        EXPECT_EQ(responder->lastText(), c.message) << c.what;
    }
    // Only the two users added above remain and nothing is logged: a refused form writes neither a
    // row nor an audit entry.
    EXPECT_EQ(db::scalar(db(), u"select count(*) from senhas"_s).toInt(), 2);
    EXPECT_TRUE(auditRows().isEmpty());

    // keeping one's own name is accepted
    responder->clear();
    // The search for a taken name has to leave out the row being edited, or no user could be
    // changed without a rename.
    UserEditor same = editor(UserEditor::Edit, u"JOAO"_s);
    // The discount comes from the row addUser made, shown in the same comma form in which it is
    // typed.
    EXPECT_EQ(same.discountText, u"12,50");
    // Decimals may be left out: "3" is read as three whole units, or 300 cents.
    same.discountText = u"3"_s;
    EXPECT_EQ(same.Confirm(), UserEditor::Field::None);
    EXPECT_TRUE(responder->shown().isEmpty());
    EXPECT_EQ(Money::fromDb(db::scalar(db(), u"select Desconto from senhas where se_Nomope = 'JOAO'"_s)), Money::fromUnits(3));
    EXPECT_EQ(auditRows(), QStringList{u"GERENTE|Alt. Usuário: JOAO"_s});

    // a rename keeps the password
    const QString pw = u"xy"_s;
    // The hash is put in directly, so the rename is the only thing that could disturb it.
    db::exec(db(), u"update senhas set SE_NSENHA = ? where se_Nomope = 'JOAO'"_s, {passwordhash::hash(pw)});
    UserEditor rename = editor(UserEditor::Edit, u"JOAO"_s);
    // The apostrophe and the SQL words end up as plain data in the name column, upper-cased like
    // other names. The lookup below finds the row by that whole text.
    rename.name = u"JOAO'; DROP TABLE senhas; --"_s;
    EXPECT_EQ(rename.Confirm(), UserEditor::Field::None);
    const QString stored =
        db::scalar(db(), u"select SE_NSENHA from senhas where se_Nomope = ?"_s, {u"JOAO'; DROP TABLE SENHAS; --"_s}).toString();
    EXPECT_TRUE(passwordhash::verify(pw, stored));
}

TEST_F(Users, AdminKeepsItsName)
{
    addUser(u"ADMIN"_s, u"001"_s);
    UserEditor e = editor(UserEditor::Edit, u"ADMIN"_s);
    e.name = u"ROOT"_s;
    // Leaving the name field with another name returns false and puts ADMIN back at once, before
    // any Confirm.
    EXPECT_FALSE(e.LeaveName());
    EXPECT_EQ(e.name, u"ADMIN");
    EXPECT_EQ(responder->lastText(), u"Você não pode alterar o Nome do Usuário ADMIN.");
    EXPECT_EQ(responder->shown().last().icon, Prompt::Icon::Warning);
}

TEST_F(Users, DeletingAUserTakesItsRightRowsAndIsLogged)
{
    addUser(u"JOAO"_s, u"001"_s);
    addUser(u"ANA"_s, u"001"_s);
    // One rights row for each user, so the test can tell deleting JOAO's row from emptying the
    // table.
    db::exec(db(), u"insert into tbDireitosusuarios (MsUsuario) values ('JOAO'), ('ANA')"_s);
    // The answer has to be set before the call, as DeleteUser asks its question while it runs.
    responder->no();
    EXPECT_FALSE(userlist::DeleteUser(*dtm, u"JOAO"_s, u"WJX"_s, u"GERENTE"_s));
    EXPECT_EQ(responder->lastText(), u"Deseja Excluir Usuário?");
    EXPECT_EQ(db::scalar(db(), u"select count(*) from senhas"_s).toInt(), 2);
    responder->yes();
    EXPECT_TRUE(userlist::DeleteUser(*dtm, u"JOAO"_s, u"WJX"_s, u"GERENTE"_s));
    EXPECT_EQ(db::scalar(db(), u"select count(*) from senhas"_s).toInt(), 1);
    // The remaining row is ANA's: the rights rows are tied to the user by name and go with that
    // user alone.
    EXPECT_EQ(db::scalar(db(), u"select MsUsuario from tbDireitosusuarios"_s).toString(), u"ANA");
    // Two calls but one entry: the deletion answered with No is not logged.
    EXPECT_EQ(auditRows(), QStringList{u"GERENTE|Excl. Usuário: JOAO"_s});
}

TEST_F(Users, ProfileCodesAndNames)
{
    // Takes away the 001 of the fixture so that the numbering starts from an empty table.
    db::exec(db(), u"delete from tbPerfilUsuarios"_s);
    EXPECT_EQ(dtm->NextProfileCode(), u"001");
    addProfile(u"000"_s, u"ADMINISTRADOR"_s);
    EXPECT_EQ(dtm->NextProfileCode(), u"001");
    addProfile(u"009"_s, u"GERENTE"_s);
    // The next code is the highest one plus one, padded to three digits: with 000 and 009 it is
    // 010, and the gap from 001 to 008 is not filled.
    EXPECT_EQ(dtm->NextProfileCode(), u"010");
    EXPECT_TRUE(dtm->ProfileNameExists(u"GERENTE"_s));
    // The second argument is a code to leave out. GERENTE is used by 009 alone, so nothing else is
    // found.
    EXPECT_FALSE(dtm->ProfileNameExists(u"GERENTE"_s, u"009"_s));
    EXPECT_FALSE(dtm->ProfileNameExists(u"' OR '1'='1"_s));
    EXPECT_EQ(dtm->RefreshProfiles(), 2);
    // Rows count from zero: of the two profiles, 000 is row 0 and 009 is row 1.
    EXPECT_EQ(dtm->ProfileRow(u"009"_s), 1);

    // a deleted profile's users keep its code and leave the list
    addUser(u"JOAO"_s, u"009"_s);
    dtm->OpenUsers();
    EXPECT_EQ(dtm->qrySenhas().rowCount(), 1);
    dtm->DeleteProfile(u"009"_s);
    EXPECT_EQ(db::scalar(db(), u"select CodPerfil from senhas"_s).toString(), u"009");
    // The list shows users whose profile exists. The row in senhas is still there, as the line
    // above proves, but it no longer appears.
    dtm->OpenUsers();
    EXPECT_EQ(dtm->qrySenhas().rowCount(), 0);
}
