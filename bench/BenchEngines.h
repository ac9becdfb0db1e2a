#pragma once
// The databases a benchmark runs on: a SQLite file of a temporary folder
// always, and a database of its own on the PostgreSQL server of TEST_PG_DSN
// when that is set (created here, dropped when the object goes).

#include "core/Db.h"

#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>

#include <utility>
#include <vector>

class BenchEngines {
public:
    // prefix names the PostgreSQL database: prefix + "_" + process id; file
    // the SQLite file in the temporary folder.
    explicit BenchEngines(const QString& prefix, const QString& file = QStringLiteral("bench.db"))
    {
        db::Settings lite;
        lite.database = m_dir.filePath(file);
        m_list.push_back({QStringLiteral("SQLite"), lite});
        const QByteArray dsn = qgetenv("TEST_PG_DSN");
        if (dsn.isEmpty())
            return;
        m_server = db::Settings::fromPgDsn(QString::fromUtf8(dsn));
        m_pgName = prefix + QStringLiteral("_") + QString::number(QCoreApplication::applicationPid());
        admin(QStringLiteral("CREATE DATABASE ") + m_pgName);
        db::Settings pg = m_server;
        pg.database = m_pgName;
        m_list.push_back({QStringLiteral("PostgreSQL"), pg});
    }
    ~BenchEngines()
    {
        if (!m_pgName.isEmpty())
            admin(QStringLiteral("DROP DATABASE IF EXISTS ") + m_pgName);
    }
    BenchEngines(const BenchEngines&) = delete;
    BenchEngines& operator=(const BenchEngines&) = delete;

    // (engine name, settings) of each database.
    const std::vector<std::pair<QString, db::Settings>>& list() const { return m_list; }

private:
    void admin(const QString& sql)
    {
        {
            QSqlDatabase a = db::open(m_server, QStringLiteral("bench-admin"));
            db::exec(a, sql);
        }
        db::close(QStringLiteral("bench-admin"));
    }

    QTemporaryDir m_dir;
    db::Settings m_server;
    QString m_pgName;
    std::vector<std::pair<QString, db::Settings>> m_list;
};
