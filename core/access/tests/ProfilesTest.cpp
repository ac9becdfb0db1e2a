// The profile editor: new codes, group buttons, Confirm and Cancel, the
// checks of the name, the rights without a checkbox, and the profile form
// and list driven offscreen.

#include "core/access/tests/ProfilesFixture.h"

using namespace Qt::StringLiterals;

TEST_F(Profiles, TheFirstProfileOfAnEmptyTableIsOneAndNothingIsConsumedBeforeAPost)
{
    db::exec(db(), u"delete from tbPerfilUsuarios"_s);
    ProfileEditor e = editor(ProfileEditor::Add);
    EXPECT_EQ(e.code(), u"001");
    EXPECT_FALSE(e.posted());
    // Cancelling before any post leaves the table empty, and the next editor is offered 001 again:
    // a code on display is not reserved.
    e.Cancel();
    EXPECT_EQ(db::scalar(db(), u"select count(*) from tbPerfilUsuarios"_s).toInt(), 0);
    EXPECT_EQ(editor(ProfileEditor::Add).code(), u"001");

    ProfileEditor add = editor(ProfileEditor::Add);
    // Names are stored in upper case, so "caixa" is read back as CAIXA.
    add.setName(u"caixa"_s);
    add.setRight(u"GeralAbrirOperador"_s, true);
    ASSERT_TRUE(add.Confirm());
    // Confirm leaves the new profile as the data module's current one, which the profile list
    // relies on to put its cursor there.
    EXPECT_EQ(dtm->GetCurrentProfile(), u"001");
    auto row = db::fetchOne(db(), u"select NomePerfil, GeralAbrirOperador, GeralEncerrarOperador, dtInserido from tbPerfilUsuarios"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value(0).toString(), u"CAIXA");
    EXPECT_EQ(row->value(1).toInt(), 1);
    EXPECT_EQ(row->value(2).toInt(), 0);
    EXPECT_TRUE(db::toDateTime(row->value(3)).isValid());
    // An audit row reads as user, a bar, then the text. The user is the one the fixture passes to
    // SetModuleAndUser.
    EXPECT_EQ(auditRows(), QStringList{u"GERENTE|Ins. Perfil de Usuário: CAIXA"_s});
    EXPECT_EQ(editor(ProfileEditor::Add).code(), u"002");
}

TEST_F(Profiles, TwoFormsOpenedTogetherPostTwoCodes)
{
    // both forms show 001; the second to post takes the next free code
    db::exec(db(), u"delete from tbPerfilUsuarios"_s);
    ProfileEditor first = editor(ProfileEditor::Add);
    ProfileEditor second = editor(ProfileEditor::Add);
    EXPECT_EQ(second.code(), u"001");
    first.setName(u"caixa"_s);
    second.setName(u"gerente"_s);
    ASSERT_TRUE(first.Confirm());
    ASSERT_TRUE(second.Confirm());
    // The code changes at the post: 001 was taken by the first form, so the second moves on to 002
    // and keeps its own name and row.
    EXPECT_EQ(second.code(), u"002");
    EXPECT_EQ(db::scalar(db(), u"select NomePerfil from tbPerfilUsuarios where CodPerfil = '002'"_s).toString(), u"GERENTE");
}

TEST_F(Profiles, GroupButtonsPostTheRowAndAreNotUndoneByCancel)
{
    ProfileEditor e = editor(ProfileEditor::Add);
    const QString code = e.code();
    e.setName(u"ATENDENTE"_s);
    // A group button writes to the table, so a new profile's row has to be posted before Confirm.
    // From then on the profile is also the current one.
    e.ApplyGroup(u"ATDMOV"_s, true);
    EXPECT_TRUE(e.posted());
    EXPECT_EQ(dtm->GetCurrentProfile(), code);
    EXPECT_TRUE(e.right(u"ECFEncerrarAplicativo"_s));
    EXPECT_TRUE(e.right(u"AtendimentoRegistrarTrocas"_s));
    EXPECT_FALSE(e.right(u"ECFCancelarItem"_s));
    e.ApplyGroup(u"ECFMOV"_s, true);
    e.ApplyGroup(u"ECFMOV"_s, false);
    EXPECT_TRUE(e.right(u"ECFEncerrarAplicativo"_s));   // "Nada ECF" leaves it
    // Cancel after a group button leaves the row, its name and the group's rights in the table. No
    // audit row appears, since Confirm was not reached.
    e.Cancel();
    EXPECT_EQ(db::scalar(db(), u"select NomePerfil from tbPerfilUsuarios where CodPerfil = ?"_s, {code}).toString(), u"ATENDENTE");
    EXPECT_EQ(rightsSet(code, rights::keysOfGroup(u"ATDMOV"_s)), int(rights::keysOfGroup(u"ATDMOV"_s).size()));
    EXPECT_TRUE(auditRows().isEmpty());
}

TEST_F(Profiles, NadaClearsTheFormsRightsAndKeepsTheOthers)
{
    // The first right has a checkbox; the other two are columns without one, which the form can
    // neither show nor change.
    addProfile(u"005"_s, u"GERENTE"_s, {u"WJXListaProdutoInserir"_s, u"GeralInserirCliente"_s, u"WJXAuxCFOPAcessar"_s});
    // Edit opens the data module's current profile, so the code must be set before editor() runs.
    dtm->SetCurrentProfile(u"005"_s);
    ProfileEditor e = editor(ProfileEditor::Edit, u"GERENTE"_s);
    EXPECT_TRUE(e.right(u"WJXListaProdutoInserir"_s));
    e.ApplyGroup(u"ALL"_s, true);
    EXPECT_EQ(rightsSet(u"005"_s, rights::keysOfGroup(u"ALL"_s)), 297);
    // Still 2 after turning everything on: ALL means the 297 checkboxes, and the columns without
    // one keep what addProfile gave them.
    EXPECT_EQ(rightsSet(u"005"_s, rights::columnsWithoutBox()), 2);
    e.ApplyGroup(u"ALL"_s, false);
    ASSERT_TRUE(e.Confirm());
    EXPECT_EQ(rightsSet(u"005"_s, rights::keysOfGroup(u"ALL"_s)), 0);
    // Clearing ALL and confirming must not write zeros to the columns without a checkbox, or
    // editing a profile would silently take rights from its users.
    EXPECT_EQ(rightsSet(u"005"_s, {u"GeralInserirCliente"_s, u"WJXAuxCFOPAcessar"_s}), 2);
    EXPECT_EQ(auditRows(), QStringList{u"GERENTE|Alt. Perfil de Usuário: GERENTE"_s});
}

TEST_F(Profiles, NamesAreCheckedAsTheyAreAdded)
{
    addProfile(u"001"_s, u"CAIXA"_s);
    addProfile(u"002"_s, u"GERENTE"_s);
    ProfileEditor empty = editor(ProfileEditor::Add);
    EXPECT_FALSE(empty.Confirm());
    EXPECT_EQ(responder->lastText(), u"VOCÊ PRECISA INFORMAR U NOME VÁLIDO PARA O PERFIL");
    EXPECT_EQ(responder->shown().last().buttons, Prompt::Buttons::Cancel);

    ProfileEditor dup = editor(ProfileEditor::Add);
    // Typed in lower case and still found to clash with the stored CAIXA.
    dup.setName(u"caixa"_s);
    EXPECT_FALSE(dup.Confirm());
    EXPECT_EQ(responder->lastText(), u"PERFIL JÁ CADASTRADO NO SISTEMA");
    // also when a group button has already posted the new row
    dup.ApplyGroup(u"GO"_s, true);
    EXPECT_FALSE(dup.Confirm());
    EXPECT_EQ(responder->lastText(), u"PERFIL JÁ CADASTRADO NO SISTEMA");

    // renaming an existing profile to another's name is accepted
    dtm->SetCurrentProfile(u"002"_s);
    // The duplicate check belongs to Add. Afterwards 001 and 002 are both named CAIXA, so the
    // code, not the name, identifies a profile.
    ProfileEditor rename = editor(ProfileEditor::Edit, u"GERENTE"_s);
    rename.setName(u"CAIXA"_s);
    EXPECT_TRUE(rename.Confirm());
    EXPECT_EQ(db::scalar(db(), u"select NomePerfil from tbPerfilUsuarios where CodPerfil = '002'"_s).toString(), u"CAIXA");
}
