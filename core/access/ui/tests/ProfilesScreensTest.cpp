// The profiles screens offscreen.

#include "core/access/tests/ProfilesFixture.h"

#include "core/access/ui/TfrmListaPerfilUsuarios.h"
#include "core/access/ui/TfrmPerfilUsuarios.h"
#include "core/ui/ListCells.h"
#include "core/ui/ScreenFit.h"
#include "core/ui/Screens.h"

#include <QDate>
#include <QRegularExpression>
#include <QApplication>
#include <QScreen>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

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
    // "DATA INSERIDO" of the new profile, dd/mm/aaaa hh:mm:ss on both engines
    const QString added = listcells::shownText(list.grdPerfis, list.grdPerfis->model()->index(dtm->ProfileRow(u"001"_s), 2));
    EXPECT_TRUE(QRegularExpression(u"^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"_s).match(added).hasMatch()) << added.toStdString();
    EXPECT_EQ(added.left(10), QDate::currentDate().toString(u"dd/MM/yyyy"_s));

    // Excluir after Yes
    list.grdPerfis->setCurrentIndex(dtm->qryPerfil().index(dtm->ProfileRow(u"001"_s), 0));
    EXPECT_EQ(list.selectedCode(), u"001");
    responder->yes();
    list.btnExcluir->click();
    EXPECT_EQ(responder->lastText(), u"Deseja Excluir Perfil?");
    EXPECT_EQ(list.lblContador->text(), u"Perfis: 1");
    EXPECT_EQ(profilelist::CountText(1234567), u"Perfis: 1.234.567");
}

// Each window of the users and profiles fits a screen of 1366 x 768 (below
// the task bar), its confirm and cancel buttons in view. The look grows a
// window for its contents as far as the screen's free area goes, which the
// test screen has without a task bar: there it is brought to the free area
// a task bar of 40 leaves, which its least size must let it take.
TEST_F(Profiles, TheAccessWindowsFitAScreenOf1366By768)
{
    TfrmPerfilUsuarios form(*dtm);
    TfrmListaPerfilUsuarios list(*dtm);
    for (QWidget* w : std::initializer_list<QWidget*>{&form, &list}) {
        w->show();
        QApplication::processEvents();
        if (w->frameGeometry().height() > 768 - 40) {
            w->resize(w->width(), 768 - 40 - (w->frameGeometry().height() - w->height()));
            QApplication::processEvents();
        }
        EXPECT_LE(w->frameGeometry().height(), 768 - 40) << w->objectName().toStdString();
        EXPECT_LE(w->frameGeometry().width(), 1366) << w->objectName().toStdString();
    }
    for (QWidget* b : std::initializer_list<QWidget*>{form.cmdOK, form.cmdCancel}) {
        const QRect at(b->mapTo(&form, QPoint(0, 0)), b->size());
        EXPECT_TRUE(form.rect().contains(at)) << b->objectName().toStdString();
    }
    form.close();
    list.close();
}

// With the suite's look installed, as every program has it, the profile
// form and the profiles list on a shop's 1366 x 768 screen: inside its free
// area, title bar included, Confirmar and Cancelar in view, while every page
// and inner page of the rights is shown in turn (a page shown grows the
// window for its boxes, as far as the screen goes).
TEST_F(Profiles, TheProfileWindowsFitTheShopScreenWithTheLook)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(screen.size(), QSize(1366, 768));
    coreui::installLook();
    TfrmPerfilUsuarios form(*dtm);
    TfrmListaPerfilUsuarios list(*dtm);
    const auto fits = [&](QWidget* w, const QString& shown) {
        QApplication::processEvents();
        const QRect frame = w->geometry().marginsAdded(screenfit::frameMargins(w));
        EXPECT_TRUE(screen.contains(frame)) << w->objectName().toStdString() << " " << shown.toStdString() << ": " << frame.width()
                                            << "x" << frame.height() << " at " << frame.x() << "," << frame.y();
    };
    list.show();
    fits(&list, QString());
    form.show();
    fits(&form, QString());
    int pages = 0;
    for (int i = 0; i < form.pgcPerfil->count(); ++i) {
        form.pgcPerfil->setCurrentIndex(i);
        fits(&form, form.pgcPerfil->tabText(i));
        ++pages;
        if (auto* inner = qobject_cast<QTabWidget*>(form.pgcPerfil->widget(i)))
            for (int j = 0; j < inner->count(); ++j) {
                inner->setCurrentIndex(j);
                fits(&form, form.pgcPerfil->tabText(i) + u" / "_s + inner->tabText(j));
                ++pages;
            }
    }
    EXPECT_GT(pages, 1);
    for (QWidget* b : std::initializer_list<QWidget*>{form.cmdOK, form.cmdCancel}) {
        const QRect at(b->mapTo(&form, QPoint(0, 0)), b->size());
        EXPECT_TRUE(form.rect().contains(at)) << b->objectName().toStdString();
    }
    form.close();
    list.close();
}
