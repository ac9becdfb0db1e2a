// The profile editor: new codes, group buttons, Confirm and Cancel, the
// checks of the name, the rights without a checkbox, and the profile form
// and list driven offscreen.

#include "AccessFixture.h"

#include "core/Db.h"
#include "core/access/ProfileEditor.h"
#include "core/access/ProfileRights.h"
#include "core/access/TdtmSenhas.h"
#include "core/access/ui/TfrmListaPerfilUsuarios.h"
#include "core/access/ui/TfrmPerfilUsuarios.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

class Profiles : public AccessTest {
protected:
    void SetUp() override
    {
        AccessTest::SetUp();
        dtm = std::make_unique<TdtmSenhas>(db());
    }
    void TearDown() override
    {
        dtm.reset();
        AccessTest::TearDown();
    }

    ProfileEditor editor(int mode, const QString& nameAtOpening = QString())
    {
        ProfileEditor e(*dtm);
        e.SetMode(mode);
        e.SetProfileNameAtOpening(nameAtOpening);
        e.SetModuleAndUser(u"WJX"_s, u"GERENTE"_s);
        e.FormShow();
        return e;
    }

    int rightsSet(const QString& code, const QStringList& keys)
    {
        int n = 0;
        for (const QString& k : keys)
            n += db::scalar(db(), u"select "_s + k + u" from tbPerfilUsuarios where CodPerfil = ?"_s, {code}).toInt();
        return n;
    }

    std::unique_ptr<TdtmSenhas> dtm;
};

} // namespace

TEST_F(Profiles, TheFirstProfileOfAnEmptyTableIsOneAndNothingIsConsumedBeforeAPost)
{
    db::exec(db(), u"delete from tbPerfilUsuarios"_s);
    ProfileEditor e = editor(ProfileEditor::Add);
    EXPECT_EQ(e.code(), u"001");
    EXPECT_FALSE(e.posted());
    e.Cancel();
    EXPECT_EQ(db::scalar(db(), u"select count(*) from tbPerfilUsuarios"_s).toInt(), 0);
    EXPECT_EQ(editor(ProfileEditor::Add).code(), u"001");

    ProfileEditor add = editor(ProfileEditor::Add);
    add.setName(u"caixa"_s);
    add.setRight(u"GeralAbrirOperador"_s, true);
    ASSERT_TRUE(add.Confirm());
    EXPECT_EQ(dtm->GetCurrentProfile(), u"001");
    auto row = db::fetchOne(db(), u"select NomePerfil, GeralAbrirOperador, GeralEncerrarOperador, dtInserido from tbPerfilUsuarios"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value(0).toString(), u"CAIXA");
    EXPECT_EQ(row->value(1).toInt(), 1);
    EXPECT_EQ(row->value(2).toInt(), 0);
    EXPECT_TRUE(db::toDateTime(row->value(3)).isValid());
    EXPECT_EQ(auditRows(), QStringList{u"GERENTE|Ins. Perfil de Usuário: CAIXA"_s});
    EXPECT_EQ(editor(ProfileEditor::Add).code(), u"002");
}

TEST_F(Profiles, GroupButtonsPostTheRowAndAreNotUndoneByCancel)
{
    ProfileEditor e = editor(ProfileEditor::Add);
    const QString code = e.code();
    e.setName(u"ATENDENTE"_s);
    e.ApplyGroup(u"ATDMOV"_s, true);
    EXPECT_TRUE(e.posted());
    EXPECT_EQ(dtm->GetCurrentProfile(), code);
    EXPECT_TRUE(e.right(u"ECFEncerrarAplicativo"_s));
    EXPECT_TRUE(e.right(u"AtendimentoRegistrarTrocas"_s));
    EXPECT_FALSE(e.right(u"ECFCancelarItem"_s));
    e.ApplyGroup(u"ECFMOV"_s, true);
    e.ApplyGroup(u"ECFMOV"_s, false);
    EXPECT_TRUE(e.right(u"ECFEncerrarAplicativo"_s));   // "Nada ECF" leaves it
    e.Cancel();
    EXPECT_EQ(db::scalar(db(), u"select NomePerfil from tbPerfilUsuarios where CodPerfil = ?"_s, {code}).toString(), u"ATENDENTE");
    EXPECT_EQ(rightsSet(code, rights::keysOfGroup(u"ATDMOV"_s)), int(rights::keysOfGroup(u"ATDMOV"_s).size()));
    EXPECT_TRUE(auditRows().isEmpty());
}

TEST_F(Profiles, NadaClearsTheFormsRightsAndKeepsTheOthers)
{
    addProfile(u"005"_s, u"GERENTE"_s, {u"WJXListaProdutoInserir"_s, u"GeralInserirCliente"_s, u"WJXAuxCFOPAcessar"_s});
    dtm->SetCurrentProfile(u"005"_s);
    ProfileEditor e = editor(ProfileEditor::Edit, u"GERENTE"_s);
    EXPECT_TRUE(e.right(u"WJXListaProdutoInserir"_s));
    e.ApplyGroup(u"ALL"_s, true);
    EXPECT_EQ(rightsSet(u"005"_s, rights::keysOfGroup(u"ALL"_s)), 296);
    EXPECT_EQ(rightsSet(u"005"_s, rights::columnsWithoutBox()), 2);
    e.ApplyGroup(u"ALL"_s, false);
    ASSERT_TRUE(e.Confirm());
    EXPECT_EQ(rightsSet(u"005"_s, rights::keysOfGroup(u"ALL"_s)), 0);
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
    dup.setName(u"caixa"_s);
    EXPECT_FALSE(dup.Confirm());
    EXPECT_EQ(responder->lastText(), u"PERFIL JÁ CADASTRADO NO SISTEMA");
    // also when a group button has already posted the new row
    dup.ApplyGroup(u"GO"_s, true);
    EXPECT_FALSE(dup.Confirm());
    EXPECT_EQ(responder->lastText(), u"PERFIL JÁ CADASTRADO NO SISTEMA");

    // renaming an existing profile to another's name is accepted
    dtm->SetCurrentProfile(u"002"_s);
    ProfileEditor rename = editor(ProfileEditor::Edit, u"GERENTE"_s);
    rename.setName(u"CAIXA"_s);
    EXPECT_TRUE(rename.Confirm());
    EXPECT_EQ(db::scalar(db(), u"select NomePerfil from tbPerfilUsuarios where CodPerfil = '002'"_s).toString(), u"CAIXA");
}

TEST_F(Profiles, TheProfileFormAndListOffscreen)
{
    db::exec(db(), u"delete from tbPerfilUsuarios where CodPerfil <> '000'"_s);
    TfrmListaPerfilUsuarios list(*dtm);
    list.SetModuleAndUser(u"WJX"_s, u"GERENTE"_s);
    list.show();
    EXPECT_EQ(list.lblContador->text(), u"Perfis: 1");
    EXPECT_EQ(list.lblNomeAplicacao->text(), u"PERFIL DE USUÁRIOS");

    // Novo: the form adds a profile with one checkbox and one group
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TfrmPerfilUsuarios*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle().isEmpty(), false);
        EXPECT_EQ(form->rules().code(), u"001");
        QTest::keyClicks(form->edtNome, u"estoquista"_s);
        form->checkBox(u"GeralClienteCadastrar"_s)->click();
        EXPECT_EQ(form->checkBox(u"GeralClienteCadastrar"_s)->text(), u"Cadastrar Clientes");
        form->groupButton(u"RSUPPRD"_s, true)->click();
        EXPECT_TRUE(form->checkBox(u"WJXProdutoConsultaCardex"_s)->isChecked());
        EXPECT_TRUE(form->checkBox(u"GeralClienteCadastrar"_s)->isChecked());   // posted with the row
        EXPECT_EQ(form->edtNome->text(), u"ESTOQUISTA");
        form->cmdOK->click();
    });
    list.btnNovo->click();
    EXPECT_EQ(list.lblContador->text(), u"Perfis: 2");
    EXPECT_TRUE(list.btnNovo->isEnabled());   // back to browsing
    EXPECT_EQ(db::scalar(db(), u"select GeralClienteCadastrar + WJXListaProdutoFichaTecnica + GeralAbrirOperador "
                               u"from tbPerfilUsuarios where CodPerfil = '001'"_s)
                  .toInt(),
              2);
    EXPECT_TRUE(auditRows().contains(u"GERENTE|Ins. Perfil de Usuário: ESTOQUISTA"_s));
    EXPECT_TRUE(auditRows().contains(u"GERENTE|Ins./Alt. Perfil de Usuários."_s));

    // Excluir after Yes
    list.grdPerfis->setCurrentIndex(dtm->qryPerfil().index(dtm->ProfileRow(u"001"_s), 0));
    EXPECT_EQ(list.selectedCode(), u"001");
    responder->yes();
    list.btnExcluir->click();
    EXPECT_EQ(responder->lastText(), u"Deseja Excluir Perfil?");
    EXPECT_EQ(list.lblContador->text(), u"Perfis: 1");
    EXPECT_EQ(profilelist::CountText(1234567), u"Perfis: 1.234.567");
}
