#pragma once
// A connection written plainly against the engine's C library (the SQLite
// C API, libpq), for the benchmarks' references: statements prepared once
// and bound again for each use, values bound as text, whole numbers or
// nulls, and rows read back as text (a null as no value).

#include "core/Db.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace nativesql {

struct Value {
    enum class Kind { Null, Integer, Text } kind = Kind::Null;
    long long integer = 0;
    std::string text;
};
inline Value null() { return {}; }
inline Value integer(long long v) { return {Value::Kind::Integer, v, {}}; }
inline Value text(std::string v) { return {Value::Kind::Text, 0, std::move(v)}; }
// a column read back: text, or none for a null
inline Value of(const std::optional<std::string>& v) { return v ? text(*v) : null(); }

using Row = std::vector<std::optional<std::string>>;

// The statement with its "?" numbered $1, $2... for libpq (the statements
// of the benchmarks have none inside quotes).
inline std::string numbered(const std::string& sql)
{
    std::string out;
    int n = 0;
    for (const char c : sql)
        if (c == '?') {
            out += '$';
            out += std::to_string(++n);
        } else {
            out += c;
        }
    return out;
}

class Connection {
public:
    virtual ~Connection() = default;
    // the statement's number; "?" marks its values
    virtual int prepare(const std::string& sql) = 0;
    virtual std::vector<Row> run(int statement, const std::vector<Value>& values) = 0;
    virtual void exec(const char* sql) = 0;
    virtual bool postgres() const = 0;

    // the first column of the first row (none when there is no row or it is null)
    std::optional<std::string> scalar(int statement, const std::vector<Value>& values)
    {
        const std::vector<Row> rows = run(statement, values);
        return rows.empty() || rows.front().empty() ? std::nullopt : rows.front().front();
    }
};

class Sqlite final : public Connection {
public:
    explicit Sqlite(const std::string& file)
    {
        if (sqlite3_open_v2(file.c_str(), &m_h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("sqlite: cannot open " + file);
        sqlite3_busy_timeout(m_h, 10000);
        exec("PRAGMA journal_mode = WAL");
        exec("PRAGMA synchronous = NORMAL");
    }
    ~Sqlite() override
    {
        for (sqlite3_stmt* st : m_statements)
            sqlite3_finalize(st);
        sqlite3_close(m_h);
    }
    int prepare(const std::string& sql) override
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_h, sql.c_str(), int(sql.size()), &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(m_h) + " in " + sql);
        m_statements.push_back(st);
        return int(m_statements.size() - 1);
    }
    std::vector<Row> run(int statement, const std::vector<Value>& values) override
    {
        sqlite3_stmt* st = m_statements.at(size_t(statement));
        for (size_t i = 0; i < values.size(); ++i) {
            const Value& v = values[i];
            const int at = int(i + 1);
            if (v.kind == Value::Kind::Integer)
                sqlite3_bind_int64(st, at, v.integer);
            else if (v.kind == Value::Kind::Text)
                sqlite3_bind_text(st, at, v.text.c_str(), int(v.text.size()), SQLITE_STATIC);
            else
                sqlite3_bind_null(st, at);
        }
        std::vector<Row> rows;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const int n = sqlite3_column_count(st);
            Row r;
            r.reserve(size_t(n));
            for (int c = 0; c < n; ++c) {
                const unsigned char* t = sqlite3_column_text(st, c);
                if (t)
                    r.emplace_back(std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(st, c))));
                else
                    r.emplace_back(std::nullopt);
            }
            rows.push_back(std::move(r));
        }
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(m_h));
        return rows;
    }
    void exec(const char* sql) override
    {
        char* error = nullptr;
        if (sqlite3_exec(m_h, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string t = error ? error : "sqlite error";
            sqlite3_free(error);
            throw std::runtime_error("sqlite: " + t);
        }
    }
    bool postgres() const override { return false; }

private:
    sqlite3* m_h = nullptr;
    std::vector<sqlite3_stmt*> m_statements;
};

class Postgres final : public Connection {
public:
    explicit Postgres(const db::Settings& s)
    {
        std::string conninfo = "host=" + s.host.toStdString() + " port=" + std::to_string(s.port ? s.port : 5432)
                               + " dbname=" + s.database.toStdString() + " user=" + s.user.toStdString();
        if (!s.password.isEmpty())
            conninfo += " password=" + s.password.toStdString();
        m_c = PQconnectdb(conninfo.c_str());
        if (PQstatus(m_c) != CONNECTION_OK)
            throw std::runtime_error(std::string("libpq: ") + PQerrorMessage(m_c));
        exec("SET client_min_messages = warning");
    }
    ~Postgres() override { PQfinish(m_c); }
    int prepare(const std::string& sqlIn) override
    {
        const std::string sql = numbered(sqlIn);
        const std::string name = "s" + std::to_string(m_count);
        PGresult* r = PQprepare(m_c, name.c_str(), sql.c_str(), 0, nullptr);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!ok)
            throw std::runtime_error(std::string("libpq: ") + PQerrorMessage(m_c) + " in " + sql);
        return m_count++;
    }
    std::vector<Row> run(int statement, const std::vector<Value>& values) override
    {
        std::vector<std::string> numbers(values.size());
        std::vector<const char*> p(values.size(), nullptr);
        for (size_t i = 0; i < values.size(); ++i) {
            if (values[i].kind == Value::Kind::Integer) {
                numbers[i] = std::to_string(values[i].integer);
                p[i] = numbers[i].c_str();
            } else if (values[i].kind == Value::Kind::Text) {
                p[i] = values[i].text.c_str();
            }
        }
        const std::string name = "s" + std::to_string(statement);
        PGresult* r = PQexecPrepared(m_c, name.c_str(), int(p.size()), p.data(), nullptr, nullptr, 0);
        const ExecStatusType st = PQresultStatus(r);
        if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
            const std::string error = PQerrorMessage(m_c);
            PQclear(r);
            throw std::runtime_error("libpq: " + error);
        }
        std::vector<Row> rows;
        const int count = PQntuples(r), columns = PQnfields(r);
        rows.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            Row row;
            row.reserve(size_t(columns));
            for (int c = 0; c < columns; ++c)
                if (PQgetisnull(r, i, c))
                    row.emplace_back(std::nullopt);
                else
                    row.emplace_back(std::string(PQgetvalue(r, i, c), size_t(PQgetlength(r, i, c))));
            rows.push_back(std::move(row));
        }
        PQclear(r);
        return rows;
    }
    void exec(const char* sql) override
    {
        PGresult* r = PQexec(m_c, sql);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        PQclear(r);
        if (!ok)
            throw std::runtime_error(std::string("libpq: ") + PQerrorMessage(m_c));
    }
    bool postgres() const override { return true; }

private:
    PGconn* m_c = nullptr;
    int m_count = 0;
};

inline std::unique_ptr<Connection> open(const db::Settings& s)
{
    if (s.engine == db::Engine::PostgreSQL)
        return std::make_unique<Postgres>(s);
    return std::make_unique<Sqlite>(s.database.toStdString());
}

} // namespace nativesql
