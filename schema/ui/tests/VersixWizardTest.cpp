// The update wizard and its start form offscreen, on each engine.

#include "core/Prompt.h"
#include "core/testing/ScriptedResponder.h"
#include "core/ui/FormKeys.h"
#include "schema/SchemaOps.h"
#include "schema/SchemaUpdate.h"
#include "schema/tests/VersixFixture.h"
#include "schema/ui/TfrmAtualizadados.h"
#include "schema/ui/TfrmMainMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace schema;

namespace {

using versixtest::Versix;

TEST_F(Versix, WizardRunsThroughItsPagesToTheEnd)
{
    ScriptedResponder& r = static_cast<ScriptedResponder&>(prompts::responder());
    r.clear();
    VersixProgram program;
    TfrmMainMenu menu(program.mainMenuContext());
    QStringList seen;
    bool driven = false;
    QObject::connect(&menu, &TfrmMainMenu::wizardOpened, &menu, [&](TfrmAtualizadados* w) {
        QTimer::singleShot(0, w, [&, w] {
            driven = true;
            EXPECT_EQ(w->page(), 0);
            EXPECT_EQ(w->windowTitle(), u"Bem-vindos"_s);
            EXPECT_EQ(w->lblVersao()->text(), u"Versix - Versão 2019.5.31  ( Build 2500 )"_s);
            EXPECT_EQ(w->stepLabel(1)->text(), u"Boas Vindas"_s);
            EXPECT_FALSE(w->chkBackup()->isChecked());
            // the configured database is preselected
            EXPECT_EQ(w->cbxBanco()->currentText(), program.startupDatabase());
            EXPECT_EQ(w->cbxServidor()->currentText(), program.startupServer());

            // no database chosen: the box, and the page stays
            const int selected = w->cbxBanco()->currentIndex();
            w->cbxBanco()->setCurrentIndex(-1);
            w->btnProximo()->click();
            EXPECT_EQ(r.lastText(), u"O banco não foi definido!"_s);
            EXPECT_EQ(w->page(), 0);
            w->cbxBanco()->setCurrentIndex(selected);

            w->btnProximo()->click();
            EXPECT_EQ(w->page(), 1);
            EXPECT_EQ(w->btnProximo()->text(), u"Atualizar"_s);

            w->chkBackup()->setChecked(true);
            w->edtPastaBackup()->setText(m_dir.filePath(u"backups"_s));
            w->btnProximo()->click();
            EXPECT_FALSE(w->failed());
            EXPECT_EQ(w->page(), 2);
            EXPECT_EQ(w->btnProximo()->text(), u"Concluído"_s);
            EXPECT_TRUE(w->btnProximo()->isEnabled());
            EXPECT_EQ(w->progressBar()->value(), 100);
            EXPECT_GT(w->reports(), 0);
            w->btnProximo()->click();
        });
    });
    menu.show();
    ASSERT_TRUE(menu.connected());
    menu.timer()->stop();
    QTimer::singleShot(0, &menu, &TfrmMainMenu::tmpTimer);
    QApplication::exec();
    EXPECT_TRUE(driven);
    EXPECT_TRUE(menu.completed());
    EXPECT_EQ(menu.windowTitle(), u"Atualização de Banco de Dados - Quorvel"_s);
    EXPECT_EQ(db::scalar(db, u"SELECT sprintAtualizacao FROM tbVersaoSistema"_s).toInt(), 15);
    EXPECT_EQ(QDir(m_dir.filePath(u"backups"_s)).entryList(QDir::Files).size(), 1);
    const QStringList rows = logRows();
    for (const QString& caption : stepCaptions().mid(1))
        EXPECT_EQ(rows.count(u"Etapa:"_s + caption), 1) << qPrintable(caption);
}

TEST_F(Versix, WizardErrorIsLoggedAndShownAndTheWizardStays)
{
    // a database the run refuses at step 8
    ASSERT_EQ(runCommandLine().rc, 0);
    ops::DropIndexIfExists(db, u"Prodto"_s, u"DF_Prodto_CodProduto"_s);
    db::exec(db, u"INSERT INTO Prodto (Codprd, Cod_produto) VALUES ('A', '0000000001'), ('B', '0000000001')"_s);

    ScriptedResponder& r = static_cast<ScriptedResponder&>(prompts::responder());
    r.clear();
    VersixProgram program;
    ASSERT_TRUE(program.Connect());
    TfrmMainMenu menu(program.mainMenuContext());
    WizardContext wc = program.wizardContext();
    wc.onError = [&](const std::exception& e, const QString& form, const QString& control) { menu.Register_Log_Error(e, form, control); };
    TfrmAtualizadados w(wc);
    w.FormShow();
    w.btnProximo()->click();
    w.btnProximo()->click();
    EXPECT_TRUE(w.failed());
    EXPECT_EQ(w.page(), 1);
    EXPECT_FALSE(w.btnProximo()->isEnabled());
    EXPECT_TRUE(r.lastText().startsWith(u"ERRO DE APLICATIVO\r\n \r\nOCORREU O SEGUINTE DURANTE A TENTIVA DE REALIZAR ESTA OPERAÇÃO:\r\n"
                                        "FORMULÁRIO: frmAtualizadados\r\nCONTROLE  : btnProximo\r\nERRO: 0-"_s))
        << qPrintable(r.lastText());
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbLogError WHERE Form = 'frmAtualizadados'"_s).toInt(), 1);
}

TEST(VersixWizard, DatabasePreselectionIsExact)
{
    const QStringList names = {u"loja"_s, u"Quorvel"_s, u"quorvel"_s};
    EXPECT_EQ(preselectedDatabase(names, u"quorvel"_s), 2);
    EXPECT_EQ(preselectedDatabase(names, u"QUORVEL"_s), -1);
    EXPECT_EQ(preselectedDatabase({}, u"x"_s), -1);
}

} // namespace

namespace {

// The welcome page by keys, with the keys every program installs: Enter in
// the server and database boxes walks on and presses no button, so the
// update never starts from a box; Enter on the focused "&Avançar >" goes to
// the progress page.
TEST_F(Versix, WelcomePageByKeys)
{
    formkeys::installConventions();
    ScriptedResponder& r = static_cast<ScriptedResponder&>(prompts::responder());
    r.clear();
    VersixProgram program;
    ASSERT_TRUE(program.Connect());
    TfrmAtualizadados w(program.wizardContext());
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.cbxServidor()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(w.page(), 0);
    EXPECT_EQ(QApplication::focusWidget(), w.cbxBanco());
    QTest::keyClick(w.cbxBanco(), Qt::Key_Return);
    EXPECT_EQ(w.page(), 0) << "Enter in the database box started nothing";
    EXPECT_NE(QApplication::focusWidget(), w.cbxBanco());
    w.btnProximo()->setFocus();
    QTest::keyClick(w.btnProximo(), Qt::Key_Return);
    EXPECT_EQ(w.page(), 1);
    EXPECT_EQ(w.btnProximo()->text(), u"Atualizar"_s);
    EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join(u" | "_s).toStdString();
}

} // namespace
