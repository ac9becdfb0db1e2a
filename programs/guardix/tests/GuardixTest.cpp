// guardix on each engine: the settings line read and written, the hours that
// strike (hour 24 at midnight), the file names of the four rules, and a run
// on a Wednesday writing DB_Quarta.bak over last week's file, which restores
// into a database equal to the original (sqlite3's backup file opened as a
// database; pg_dump's file through pg_restore into a new database); the
// compressed run; a failed run reported and nothing left in the destination.

#include "core/Db.h"
#include "core/testing/TestDatabase.h"
#include "programs/guardix/BackupRun.h"
#include "schema/Catalogue.h"
#include "schema/CreateDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QDateTime kWednesday(QDate(2026, 12, 16), QTime(3, 0, 0));

// Every row of every table of the suite, sorted, table by table.
QStringList contents(QSqlDatabase db)
{
    QStringList out;
    for (const schema::TableDef& t : schema::Catalogue::current().tables()) {
        QStringList rows;
        for (const QSqlRecord& r : db::fetchAll(db, u"SELECT * FROM "_s + t.name)) {
            QStringList values;
            for (int i = 0; i < r.count(); ++i)
                values << (r.isNull(i) ? u"<null>"_s : r.value(i).toString());
            rows << values.join(u'|');
        }
        std::sort(rows.begin(), rows.end());
        out << t.name + u": "_s + QString::number(rows.size());
        out << rows;
    }
    return out;
}

class Guardix : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(destination()));
        QSqlDatabase db = test.db();
        db::exec(db, u"INSERT INTO Segmento (Codseg, Nomseg) VALUES ('01', 'MODA'), ('02', 'CASA')"_s);
        db::exec(db, u"INSERT INTO Grupos (Codgrp, Desgrp) VALUES ('10', 'CAMISAS AÇÃO')"_s);
        db::exec(db, u"INSERT INTO Linhas (Codlin, Nomlin, Codseg, Codgrp) VALUES ('000001', 'CAMISA POLO', '01', '10')"_s);
    }
    QString destination() const { return QDir(dir.path()).filePath(u"destino"_s); }
    QString temp() const { return QDir(dir.path()).filePath(u"bkp"_s); }
    guardix::BackupSettings settings(int rule, bool compress) const
    {
        guardix::BackupSettings s;
        s.server = u"(LOCAL)"_s;
        s.database = u"DB"_s;
        s.defaultPassword = true;
        s.destination = destination();
        s.namingRule = rule;
        s.compress = compress;
        return s;
    }
    testdb::TestDatabase test{u"current"_s, [](QSqlDatabase d) { schema::createCurrentDatabase(d); }};
    QTemporaryDir dir;
};

TEST_F(Guardix, TheSettingsLineAndTheHoursThatStrike)
{
    guardix::BackupSettings s = guardix::ParseSettings(u"SRV;MARLUNE;1;100000000000000000000001;c;/b;;1;;"_s);
    EXPECT_EQ(s.server, u"SRV"_s);
    EXPECT_EQ(s.database, u"MARLUNE"_s);
    EXPECT_TRUE(s.defaultPassword);
    EXPECT_EQ(s.destination, u"/b"_s);
    EXPECT_EQ(s.namingRule, 1);
    EXPECT_TRUE(s.compress);   // an empty ninth field compresses
    EXPECT_EQ(guardix::FormatSettings(s), u"SRV;MARLUNE;1;100000000000000000000001;c;/b;;1;1;"_s);
    EXPECT_EQ(guardix::ParseSettings(u"S;D;0;;c;/b;;x;0;"_s).namingRule, 0);   // a rule that is no number
    EXPECT_FALSE(guardix::ParseSettings(u"S;D;0;;c;/b;;2;0;"_s).compress);
    const struct {
        QTime at;
        bool due;
    } hours[] = {{QTime(1, 0, 0), true},  {QTime(0, 0, 0), true},   {QTime(1, 0, 1), false},
                 {QTime(12, 0, 0), false}, {QTime(23, 59, 59), false}, {QTime(0, 0, 1), false}};
    for (const auto& h : hours)
        EXPECT_EQ(guardix::IsDue(s, h.at), h.due) << h.at.toString().toStdString();
    // no hour ticked: only runs by hand
    for (int h = 0; h < 24; ++h)
        EXPECT_FALSE(guardix::IsDue(guardix::BackupSettings{}, QTime(h, 0, 0)));

    const QString path = QDir(dir.path()).filePath(u"backup.txt"_s);
    EXPECT_FALSE(guardix::ReadSettings(path).has_value());
    const struct {
        QString guardix::BackupSettings::*field;
        const char* refusal;
    } blanks[] = {{&guardix::BackupSettings::server, "Servidor em branco!"},
                  {&guardix::BackupSettings::database, "Banco de dados em branco!"},
                  {&guardix::BackupSettings::unit, "Defina a unidade por favor!"},
                  {&guardix::BackupSettings::destination, "Defina o caminho por favor!"}};
    for (const auto& b : blanks) {
        guardix::BackupSettings x = s;
        x.*b.field = u"  "_s;
        EXPECT_EQ(guardix::WriteSettings(path, x), QString::fromUtf8(b.refusal));
        EXPECT_FALSE(QFile::exists(path));
    }
    EXPECT_EQ(guardix::WriteSettings(path, s), QString());
    EXPECT_EQ(guardix::FormatSettings(*guardix::ReadSettings(path)), guardix::FormatSettings(s));

    // the archive names of the four rules
    EXPECT_EQ(guardix::ArchiveName(u"DB"_s, 0, QDateTime(QDate(2026, 12, 16), QTime(16, 5, 9))), u"DB_20261216_160509.zip"_s);
    EXPECT_EQ(guardix::ArchiveName(u"DB"_s, 1, kWednesday), u"DB_Quarta.zip"_s);
    EXPECT_EQ(guardix::ArchiveName(u"DB"_s, 2, QDateTime(QDate(2027, 1, 2), QTime(1, 0))), u"DB_1.zip"_s);
    EXPECT_EQ(guardix::ArchiveName(u"DB"_s, 3, kWednesday), u"DB_350.zip"_s);
}

TEST_F(Guardix, AWednesdayBackupReplacesLastWeeksFileAndRestoresEqual)
{
    const QString target = QDir(destination()).filePath(u"DB_Quarta.bak"_s);
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("last week");
    }
    QStringList steps;
    const guardix::RunResult r = guardix::RunBackup(test.settings(), settings(1, false), temp(), kWednesday,
                                                    [&steps](const QString& s) { steps << s; });
    EXPECT_EQ(r.file, target);
    EXPECT_EQ(r.finished, u"Backup Finalizado: 16/12/2026 03:00:00"_s);
    EXPECT_EQ(steps.first(), u"Iniciando Backup..."_s);
    EXPECT_TRUE(steps.contains(u"Copiando Backup para Destino..."_s));
    EXPECT_EQ(steps.last(), r.finished);
    EXPECT_GT(QFileInfo(target).size(), 9);
    EXPECT_TRUE(QDir(temp()).entryList(QDir::Files).isEmpty());

    const QStringList original = contents(test.db());
    if (test.engine() == db::Engine::SQLite) {
        db::Settings s;
        s.engine = db::Engine::SQLite;
        s.database = target;
        {
            QSqlDatabase restored = db::open(s, u"guardix-restored"_s);
            EXPECT_EQ(contents(restored), original);
        }
        db::close(u"guardix-restored"_s);
        return;
    }
    // PostgreSQL: pg_restore into a new database of the same server
    const db::Settings& s = test.settings();
    const QString name = u"guardix_restore_"_s + QUuid::createUuid().toString(QUuid::Id128).left(12);
    db::exec(test.db(), u"CREATE DATABASE "_s + name);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"PGPASSWORD"_s, s.password);
    p.setProcessEnvironment(env);
    p.start(QStandardPaths::findExecutable(u"pg_restore"_s),
            {u"--no-owner"_s, u"--host"_s, s.host, u"--port"_s, QString::number(s.port), u"--username"_s, s.user,
             u"--dbname"_s, name, target});
    ASSERT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    db::Settings rs = s;
    rs.database = name;
    {
        QSqlDatabase restored = db::open(rs, u"guardix-restored"_s);
        EXPECT_EQ(contents(restored), original);
    }
    db::close(u"guardix-restored"_s);
    db::exec(test.db(), u"DROP DATABASE "_s + name);
}

TEST_F(Guardix, ACompressedRunAndAFailedOne)
{
    if (guardix::ArchiverPath().isEmpty())
        GTEST_SKIP() << "zip is not installed";
    const guardix::RunResult r = guardix::RunBackup(test.settings(), settings(1, true), temp(), kWednesday);
    EXPECT_EQ(r.file, QDir(destination()).filePath(u"DB_Quarta.zip"_s));
    QFile zip(r.file);
    ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
    EXPECT_EQ(zip.read(4), QByteArray("PK\x03\x04"));
    EXPECT_TRUE(QDir(temp()).entryList(QDir::Files).isEmpty());

    // a destination that does not exist: the failure is reported, nothing written
    guardix::BackupSettings missing = settings(3, false);
    missing.destination = QDir(dir.path()).filePath(u"nenhum"_s);
    EXPECT_THROW(guardix::RunBackup(test.settings(), missing, temp(), kWednesday), guardix::BackupError);
    // a database the settings cannot reach
    db::Settings wrong = test.settings();
    if (wrong.engine == db::Engine::SQLite)
        wrong.database = QDir(dir.path()).filePath(u"nenhuma/pasta/banco.db"_s);
    else
        wrong.database = u"guardix_nenhum_banco"_s;
    EXPECT_THROW(guardix::RunBackup(wrong, settings(3, false), temp(), kWednesday), guardix::BackupError);
    EXPECT_FALSE(QFile::exists(QDir(destination()).filePath(u"DB_DiadoAno_350.bak"_s)));
    // a database name that would reach outside the folder
    guardix::BackupSettings odd = settings(1, false);
    odd.database = u"../DB"_s;
    EXPECT_THROW(guardix::RunBackup(test.settings(), odd, temp(), kWednesday), guardix::BackupError);
}

} // namespace
