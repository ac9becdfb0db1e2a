#include "core/AppPaths.h"
#include "core/Db.h"
#include "core/TdmDataAccess.h"
#include "core/testing/ScriptedResponder.h"
#include "core/testing/TestDatabase.h"
#include "schema/Catalogue.h"
#include "schema/Inspector.h"
#include "schema/SchemaOps.h"
#include "schema/TdmAtualiza2.h"
#include "schema/TfrmAtualizadados.h"
#include "schema/TfrmMainMenu.h"
#include "schema/VersixProgram.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;
using namespace schema;

namespace {

QString readAll(std::FILE* f)
{
    std::fflush(f);
    std::rewind(f);
    QByteArray b;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        b.append(buf, qsizetype(n));
    return QString::fromUtf8(b);
}

// An empty database of the run's engine and a config.ini that names it.
class Versix : public testdb::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        const db::Settings& s = m_test->settings();
        QFile ini(m_dir.filePath(u"config.ini"_s));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        QString text = u"[Conexao]\n"_s;
        if (s.engine == db::Engine::SQLite)
            text += u"Driver=SQLITE\nServer=\nDatabase="_s + s.database + u"\n"_s;
        else
            text += u"Driver=PSQL\nServer=%1:%2\nDatabase=%3\n"_s.arg(s.host).arg(s.port ? s.port : 5432).arg(s.database);
        text += u"USUARIO=%1\nPassword=0\nTI=1\nCOMPUTADOR=0\n\n[REDE]\nSELECIONACOMPUTADOR=0\n\n[ABERTURA]\nLOJA=01\n"_s.arg(
            s.user.isEmpty() ? u"marlune"_s : s.user);
        ini.write(text.toUtf8());
        ini.close();
        apppaths::setConfigOverride(ini.fileName());
        m_dataAccess = std::make_unique<TdmDataAccess>();
    }
    void TearDown() override
    {
        m_dataAccess.reset();
        db::close(u"Conexao_ADO"_s);
        apppaths::setConfigOverride(QString());
        DbTest::TearDown();
    }
    struct Run {
        int rc;
        QStringList out;
        QString err;
    };
    Run runCommandLine()
    {
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        Run r;
        {
            VersixProgram p;
            r.rc = p.runCommandLine(out, err);
        }
        r.out = readAll(out).split(u'\n', Qt::SkipEmptyParts);
        r.err = readAll(err);
        std::fclose(out);
        std::fclose(err);
        return r;
    }
    QStringList logRows(int afterCount = 0)
    {
        QStringList rows;
        for (const QSqlRecord& r : db::fetchAll(db, u"SELECT Sistema, Usuario, Operacao FROM tbLogSystem"_s)) {
            EXPECT_EQ(r.value(0).toString(), u"Versix"_s);
            EXPECT_EQ(r.value(1).toString(), u"ADMIN"_s);
            rows << r.value(2).toString();
        }
        return rows.mid(afterCount);
    }
    QTemporaryDir m_dir;
    std::unique_ptr<TdmDataAccess> m_dataAccess;
};

QStringList withoutBuildLines(const QStringList& out)
{
    QStringList r;
    for (const QString& l : out)
        if (!l.startsWith(u"Build "_s))
            r << l;
    return r;
}

TEST_F(Versix, CommandLineCreatesTheDatabaseAndLogsEveryStep)
{
    const Run first = runCommandLine();
    ASSERT_EQ(first.rc, 0) << qPrintable(first.err);
    Inspector in(db);
    for (const TableDef& t : Catalogue::current().tables())
        EXPECT_TRUE(in.tableExists(t.name)) << qPrintable(t.name);
    for (const ViewDef& v : Catalogue::current().views())
        EXPECT_TRUE(in.viewExists(v.name)) << qPrintable(v.name);
    EXPECT_EQ(db::scalar(db, u"SELECT BUILD FROM tbVersaoSistema"_s).toString(), u"2019.5.31  ( Build 2500 )"_s);

    // one row per report, in order, the rows before the log table existed included
    const QStringList rows = logRows();
    EXPECT_EQ(rows, withoutBuildLines(first.out));
    for (const QString& caption : stepCaptions().mid(1))
        EXPECT_EQ(rows.count(u"Etapa:"_s + caption), 1) << qPrintable(caption);
    EXPECT_EQ(rows.first(), u"Truncando Banco de Dados."_s);
    // the workstation is registered and has its parameter row
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbComputador"_s).toInt(), 1);
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbParametroSistemaDef WHERE computador = 'PADRAO'"_s).toInt(), 1);
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbParametroSistema"_s).toInt(), 1);

    // a second run creates nothing and writes only the rows of its steps
    const Run second = runCommandLine();
    ASSERT_EQ(second.rc, 0) << qPrintable(second.err);
    const QStringList secondRows = logRows(int(rows.size()));
    EXPECT_EQ(secondRows, withoutBuildLines(second.out));
    for (const TableDef& t : Catalogue::current().tables()) {
        if (t.progressText.startsWith(u"Criando"_s)) {
            EXPECT_FALSE(secondRows.contains(t.progressText)) << qPrintable(t.progressText);
        }
    }
    EXPECT_EQ(second.out.count(u"Build 2500 sprint15"_s), 1);
    EXPECT_EQ(second.out.count(u"Build 420"_s), 0);
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbParametroSistema"_s).toInt(), 1);
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbComputador"_s).toInt(), 1);
}

TEST_F(Versix, RefusedStatementEndsTheRunWithItsLoggedMessage)
{
    ASSERT_EQ(runCommandLine().rc, 0);
    ops::DropIndexIfExists(db, u"Prodto"_s, u"DF_Prodto_CodProduto"_s);
    db::exec(db, u"INSERT INTO Prodto (Codprd, Cod_produto) VALUES ('A', '0000000001'), ('B', '0000000001')"_s);
    ops::DropTable(db, u"tbContaNotas"_s);

    const Run failed = runCommandLine();
    EXPECT_NE(failed.rc, 0);
    const auto error = db::fetchOne(db, u"SELECT System, Systemuser, Message FROM tbLogError"_s);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->value(0).toString(), u"Versix"_s);
    EXPECT_EQ(error->value(1).toString(), u"ADMIN"_s);
    EXPECT_FALSE(error->value(2).toString().isEmpty());
    EXPECT_TRUE(failed.err.contains(error->value(2).toString())) << qPrintable(failed.err);
    EXPECT_EQ(failed.out.last(), u"tabela: Prodto.DF_Prodto_CodProduto"_s);
    EXPECT_TRUE(ops::TableExists(db, u"tbContaNotas"_s));   // step 4 stays done

    db::exec(db, u"DELETE FROM Prodto WHERE Codprd = 'B'"_s);
    const Run resumed = runCommandLine();
    EXPECT_EQ(resumed.rc, 0) << qPrintable(resumed.err);
    EXPECT_TRUE(ops::IndexExists(db, u"DF_Prodto_CodProduto"_s));
    EXPECT_EQ(resumed.out.last(), u"Etapa:Atualização Finalizada"_s);
}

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
