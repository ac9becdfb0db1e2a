// The SPED generator's window offscreen on both engines, on a shop
// computer's screen, started as the program starts it (its config.ini: the
// connection and the store), the period and the file typed in their boxes
// and the buttons pressed by keys: the enabling of the buttons in both
// modes, the write-as-fed file growing block by block and closed by
// "Gravar Bloco 9", the whole file of "Gerar TXT", and the import panel
// over a folder.

#include "sped/tests/EfdStructureCheck.h"

#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/testing/ScriptedResponder.h"
#include "core/testing/TestDatabase.h"
#include "schema/CreateDatabase.h"
#include "programs/livrofix/tests/LivrofixKeys.h"
#include "programs/livrofix/ui/TfrmSpedFiscal.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include "core/ui/FormKeys.h"

#include <QApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class LivrofixWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_test = std::make_unique<testdb::TestDatabase>(u"current"_s, [](QSqlDatabase d) { schema::createCurrentDatabase(d); });
        db::exec(m_test->db(),
                 u"INSERT INTO Empresas (codemp, RazSoc, CodCgc, InsEst, NomFan, idEstado, idCidade) VALUES ('0001',"
                 " 'LOJA CENTRO MANAUS LTDA', '44555666000181', '041234567', 'LOJA CENTRO', '13', '02603')"_s);
        // the program's config.ini: its connection and its store
        ASSERT_TRUE(livrofixtest::writeConfig(m_test->settings(), m_dir.path(), u"01"_s));
        ASSERT_TRUE(w.Start()) << responder->lastText().toStdString();
        // where the program put it, before anything is typed
        m_opened = w.geometry();
        livrofixtest::typePeriodAndFile(w, QDate(2019, 12, 1), QDate(2019, 12, 31), m_dir.filePath(u"SPED.TXT"_s));
    }
    void TearDown() override
    {
        apppaths::setConfigOverride(QString());
        db::close(u"livrofix"_s);
    }
    QPushButton* button(const char* name) { return w.findChild<QPushButton*>(QLatin1String(name)); }
    // The button pressed by the keyboard, as every program installs its
    // keys: reached by Tab, Enter presses it; the keys stay in the window.
    void click(const char* name)
    {
        ASSERT_TRUE(livrofixtest::press(w, name)) << name;
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && focus->window() == &w) << name << " left the keys " << (focus ? focus->objectName().toStdString() : "nowhere");
    }
    QByteArray file() { return efdtest::readFile(m_dir.filePath(u"SPED.TXT"_s)); }

    std::unique_ptr<testdb::TestDatabase> m_test;
    QTemporaryDir m_dir;
    ScopedResponder responder;
    spedappui::TfrmSpedFiscal w;
    QRect m_opened;
};

TEST_F(LivrofixWindow, WriteAsFedGrowsTheFileBlockByBlock)
{
    // at start every button but "Gravar Bloco 9" is enabled, "Buffer Notas"
    // is not, "Gerar Concomitante" is ticked
    EXPECT_FALSE(button("btnB_9")->isEnabled());
    EXPECT_FALSE(w.findChild<QLineEdit*>(u"edBufNotas"_s)->isEnabled());
    EXPECT_TRUE(w.findChild<QCheckBox*>(u"cbConcomitante"_s)->isChecked());
    for (const char* b : {"btnB_0", "btnB_C", "btnB_D", "btnB_E", "btnB_H", "btnB_K", "btnB_1", "btnTXT", "btnError"})
        EXPECT_TRUE(button(b)->isEnabled()) << b;
    // the window opens in the middle of the screen
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE((m_opened.center() - area.center()).manhattanLength(), 2) << m_opened.x() << "," << m_opened.y();
    EXPECT_TRUE(area.contains(w.frameGeometry())) << w.width() << "x" << w.height();
    // every button reached by Tab with its key
    formkeys::installConventions();
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(formkeys::keyboardMisses(&w), QStringList());
    click("btnB_0");
    EXPECT_FALSE(w.findChild<QCheckBox*>(u"cbConcomitante"_s)->isEnabled());
    qsizetype size = file().size();
    EXPECT_GT(size, 0);
    for (const char* b : {"btnB_C", "btnB_D", "btnB_E", "btnB_H", "btnB_K", "btnB_1"}) {
        click(b);
        EXPECT_FALSE(button(b)->isEnabled()) << b;
        EXPECT_GE(file().size(), size) << b;
        size = file().size();
    }
    click("btnB_9");
    const QByteArray bytes = file();
    efdtest::expectStructure(bytes);
    EXPECT_TRUE(efdtest::fileLines(bytes).last().startsWith("|9999|"));
    EXPECT_TRUE(w.findChild<QPlainTextEdit*>(u"memoTXT"_s)->toPlainText().contains(u"|9999|"_s));
    EXPECT_TRUE(w.findChild<QCheckBox*>(u"cbConcomitante"_s)->isEnabled());
    // one message, naming the file written
    ASSERT_EQ(responder->shown().size(), 1) << responder->lastText().toStdString();
    EXPECT_EQ(responder->lastText(), u"Arquivo SPED gerado: "_s + QDir::toNativeSeparators(m_dir.filePath(u"SPED.TXT"_s)));

    // A second file in the same run starts afresh.
    click("btnB_0");
    const QByteArray second = file();
    EXPECT_TRUE(second.startsWith("|0000|"));
    EXPECT_FALSE(second.contains("|9999|"));
    EXPECT_LT(second.size(), bytes.size());
}

TEST_F(LivrofixWindow, WholeFileModeWritesOnGerarTxtAndImportsAFolder)
{
    w.findChild<QCheckBox*>(u"cbConcomitante"_s)->setChecked(false);
    for (const char* b : {"btnB_C", "btnB_D", "btnB_E", "btnB_H", "btnB_1", "btnB_9"})
        EXPECT_FALSE(button(b)->isEnabled()) << b;
    EXPECT_TRUE(button("btnB_K")->isEnabled());
    for (const char* b : {"btnB_0", "btnB_C", "btnB_D", "btnB_E", "btnB_H", "btnB_K", "btnB_1"})
        click(b);
    EXPECT_FALSE(button("btnB_9")->isEnabled());
    EXPECT_TRUE(file().isEmpty());
    click("btnTXT");
    efdtest::expectStructure(file());
    EXPECT_EQ(responder->lastText(), u"Arquivo SPED gerado: "_s + QDir::toNativeSeparators(m_dir.filePath(u"SPED.TXT"_s)));
    EXPECT_TRUE(button("btnB_0")->isEnabled());

    // The import panel: CTe chosen; the folder dialog cancelled imports
    // nothing; then the folder of the fixtures.
    w.findChild<QToolButton*>(u"btnImp"_s)->click();
    for (QRadioButton* r : w.findChildren<QRadioButton*>())
        if (r->text() == u"CTe"_s)
            r->setChecked(true);
    w.chooseFolder = [](const QString&) { return QString(); };
    responder->clear();
    w.findChild<QToolButton*>(u"btnConfirmaImportacao"_s)->click();
    EXPECT_TRUE(responder->shown().isEmpty()) << responder->lastText().toStdString();
    EXPECT_FALSE(w.findChild<QFrame*>(u"pnlImportacao"_s)->isVisible());
    w.chooseFolder = [](const QString&) { return QStringLiteral(SPED_TEST_DATA) + u"/import"_s; };
    w.findChild<QToolButton*>(u"btnImp"_s)->click();
    // the fixture's CT-e carries a stand-in signature: it is listed, and
    // taken as the user confirms it
    responder->ok().yes();
    w.findChild<QToolButton*>(u"btnConfirmaImportacao"_s)->click();
    EXPECT_TRUE(responder->shown().first().text.startsWith(u"OS CT-E ABAIXO NÃO PASSARAM NA VERIFICAÇÃO"_s));
    EXPECT_EQ(responder->lastText(), u"IMPORTAÇÃO CONCLUÍDA COM SUCESSO!"_s);
    EXPECT_EQ(db::scalar(m_test->db(), u"SELECT COUNT(*) FROM tbFiscalCTe"_s).toInt(), 1);
    EXPECT_TRUE(w.ImportFolder().endsWith(u"/import/"_s));
}

// The file's name is proposed in the data folder and the "..." beside it
// chooses another; the file goes where it was chosen.
TEST_F(LivrofixWindow, TheFileGoesToTheChosenFolderProposedInTheDataFolder)
{
    spedappui::TfrmSpedFiscal fresh;
    EXPECT_EQ(fresh.findChild<QLineEdit*>(u"edtFile"_s)->text(), QDir(apppaths::dataFolder()).filePath(u"SPED.TXT"_s));
    QString proposed;
    const QString chosen = m_dir.filePath(u"escolhida/SPED_12_2019.TXT"_s);
    QDir().mkpath(m_dir.filePath(u"escolhida"_s));
    w.chooseFile = [&](const QString& p) {
        proposed = p;
        return chosen;
    };
    w.findChild<QToolButton*>(u"btnArquivo"_s)->click();
    EXPECT_EQ(proposed, m_dir.filePath(u"SPED.TXT"_s));
    EXPECT_EQ(w.findChild<QLineEdit*>(u"edtFile"_s)->text(), chosen);
    w.findChild<QCheckBox*>(u"cbConcomitante"_s)->setChecked(false);
    for (const char* b : {"btnB_0", "btnB_C", "btnB_D", "btnB_E", "btnB_H", "btnB_K", "btnB_1", "btnTXT"})
        click(b);
    efdtest::expectStructure(efdtest::readFile(chosen));
    EXPECT_EQ(w.OutputFile(), chosen);
    EXPECT_EQ(responder->lastText(), u"Arquivo SPED gerado: "_s + QDir::toNativeSeparators(chosen));
    // a cancelled choice keeps the name
    w.chooseFile = [](const QString&) { return QString(); };
    w.findChild<QToolButton*>(u"btnArquivo"_s)->click();
    EXPECT_EQ(w.findChild<QLineEdit*>(u"edtFile"_s)->text(), chosen);
}

// Started on a day of one digit (the suite's tests run on 05/01/2027), the
// period is the month of today, typed in its boxes as dd/mm/yyyy; Enter
// walks the establishment, the period, the file's name, the line buffer
// and the write-as-fed choice (both read by the first block) to the first
// block's button; a
// date that does not exist is refused naming its box, and a block pressed
// with a period box emptied is refused with the file's own message, the
// box focused, nothing started.
TEST_F(LivrofixWindow, ThePeriodIsTodaysMonthTypedInItsBoxesAndEnterWalksTheWindow)
{
    spedappui::TfrmSpedFiscal fresh;
    ASSERT_TRUE(fresh.Start());
    const QDate today = QDate::currentDate();
    auto* di = fresh.findChild<QLineEdit*>(u"edtDI"_s);
    auto* df = fresh.findChild<QLineEdit*>(u"edtDF"_s);
    EXPECT_EQ(di->text(), QDate(today.year(), today.month(), 1).toString(u"dd/MM/yyyy"_s));
    EXPECT_EQ(df->text(), QDate(today.year(), today.month(), today.daysInMonth()).toString(u"dd/MM/yyyy"_s));
    ASSERT_TRUE(livrofixtest::activate(fresh));
    EXPECT_EQ(QApplication::focusWidget()->objectName(), u"cmbEstab"_s);
    QStringList walked;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        walked << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(walked, (QStringList{u"edtDI"_s, u"edtDF"_s, u"edtFile"_s, u"edBufLinhas"_s, u"cbConcomitante"_s, u"btnB_0"_s}));

    // the month typed as its eight digits
    livrofixtest::typeInto(fresh, "edtDI", u"01122019"_s);
    EXPECT_EQ(di->text(), u"01/12/2019"_s);
    EXPECT_EQ(QApplication::focusWidget(), df);
    // the 31st of February: refused naming the box, the focus kept there
    responder->clear();
    livrofixtest::typeInto(fresh, "edtDF", u"31022019"_s);
    ASSERT_EQ(responder->shown().size(), 1);
    EXPECT_TRUE(responder->lastText().contains(u"PERÍODO (FIM)"_s) && responder->lastText().contains(u"31/02/2019"_s))
        << responder->lastText().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), df);
    livrofixtest::typeInto(fresh, "edtDF", u"31122019"_s);
    EXPECT_EQ(df->text(), u"31/12/2019"_s);
    // the start emptied: block 0 is refused with the file's message
    responder->clear();
    livrofixtest::typeInto(fresh, "edtDI", QString());
    di->clear();
    ASSERT_TRUE(livrofixtest::press(fresh, "btnB_0"));
    EXPECT_EQ(responder->lastText(), u"Informe a data inicial das informações contidas no arquivo!"_s);
    EXPECT_EQ(QApplication::focusWidget(), di);
    EXPECT_TRUE(fresh.findChild<QPushButton*>(u"btnB_0"_s)->isEnabled());
    EXPECT_FALSE(QFile::exists(fresh.OutputFile()));
}

// A refusal midway through a file written as fed (block D: a CT-e whose
// CFOP gives no entry code) leaves no part of the file: it is deleted,
// and the window is back at its start, block 0 and "Gerar Concomitante"
// enabled; the file begins again from block 0.
TEST_F(LivrofixWindow, ARefusalMidwayLeavesNoPartOfTheFileAndTheWindowAtItsStart)
{
    QFile in(QStringLiteral(SPED_TEST_DATA) + u"/import/cte-1234.xml"_s);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray cte = in.readAll().replace("<CFOP>6353</CFOP>", "<CFOP>7358</CFOP>");
    QTemporaryDir folder;
    QFile out(folder.filePath(u"cte.xml"_s));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(cte);
    out.close();
    w.chooseFolder = [&](const QString&) { return folder.path(); };
    w.findChild<QToolButton*>(u"btnImp"_s)->click();
    for (QRadioButton* r : w.findChildren<QRadioButton*>())
        if (r->text() == u"CTe"_s)
            r->setChecked(true);
    // (a stand-in signature: taken as the user confirms it)
    responder->ok().yes();
    w.findChild<QToolButton*>(u"btnConfirmaImportacao"_s)->click();
    ASSERT_EQ(db::scalar(m_test->db(), u"SELECT COUNT(*) FROM tbFiscalCTe"_s).toInt(), 1);

    click("btnB_0");
    click("btnB_C");
    ASSERT_TRUE(file().startsWith("|0000|"));
    responder->clear();
    click("btnB_D");
    ASSERT_EQ(responder->shown().size(), 1);
    EXPECT_TRUE(responder->lastText().startsWith(u"O CT-e 000001234 da série 001 tem o CFOP \"7358\""_s)) << responder->lastText().toStdString();
    EXPECT_FALSE(QFile::exists(m_dir.filePath(u"SPED.TXT"_s)));
    EXPECT_TRUE(w.findChild<QPlainTextEdit*>(u"memoTXT"_s)->toPlainText().isEmpty());
    EXPECT_TRUE(button("btnB_0")->isEnabled());
    EXPECT_TRUE(w.findChild<QCheckBox*>(u"cbConcomitante"_s)->isEnabled());
    EXPECT_FALSE(button("btnB_9")->isEnabled());
    // begun again: block 0 starts a new file
    click("btnB_0");
    EXPECT_TRUE(file().startsWith("|0000|"));
    EXPECT_FALSE(file().contains("|C001|"));
}

} // namespace
