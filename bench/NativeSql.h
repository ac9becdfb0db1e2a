#pragma once
// A connection written plainly against the engine's C library (the SQLite
// C API, libpq), for the benchmarks' references: statements prepared once
// and bound again for each use, values bound as text, whole numbers or
// nulls, and rows read back as text (a null as no value). Statements whose
// values do not wait on one another's results can be queued and sent
// together: libpq's pipeline mode sends them in one round trip and reads
// their results back in order; SQLite, in the process, runs each at once.

#include "core/Db.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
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

    // Queues the statement (or the text of one with no values); send()
    // runs what is queued and returns each one's rows, in order.
    virtual void queue(int statement, const std::vector<Value>& values) { m_sent.push_back(run(statement, values)); }
    virtual void queue(const char* sql)
    {
        exec(sql);
        m_sent.emplace_back();
    }
    virtual std::vector<std::vector<Row>> send() { return std::exchange(m_sent, {}); }

    // the first column of the first row (none when there is no row or it is null)
    std::optional<std::string> scalar(int statement, const std::vector<Value>& values)
    {
        const std::vector<Row> rows = run(statement, values);
        return rows.empty() || rows.front().empty() ? std::nullopt : rows.front().front();
    }

protected:
    std::vector<std::vector<Row>> m_sent;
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
    // the connection of the database layer's, borrowed: its statements run
    // on the layer's page cache and settings, and leave it open
    explicit Sqlite(const QSqlDatabase& db) : m_owned(false)
    {
        const QVariant v = db.driver()->handle();
        if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
            m_h = *static_cast<sqlite3* const*>(v.constData());
        if (!m_h)
            throw std::runtime_error("sqlite: the connection is not SQLite's");
    }
    ~Sqlite() override
    {
        for (sqlite3_stmt* st : m_statements)
            sqlite3_finalize(st);
        if (m_owned)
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
    bool m_owned = true;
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
    // the connection of the database layer's, borrowed: its statements run
    // in the layer's transaction
    explicit Postgres(const QSqlDatabase& db) : m_owned(false)
    {
        const QVariant v = db.driver()->handle();
        if (v.isValid() && (qstrcmp(v.typeName(), "PGconn*") == 0 || qstrcmp(v.typeName(), "pg_conn*") == 0))
            m_c = *static_cast<PGconn* const*>(v.constData());
        if (!m_c)
            throw std::runtime_error("libpq: the connection is not PostgreSQL's");
    }
    ~Postgres() override
    {
        if (m_owned)
            PQfinish(m_c);
    }
    int prepare(const std::string& sqlIn) override
    {
        const std::string sql = numbered(sqlIn);
        // a borrowed connection may hold statements of its own
        const std::string name = (m_owned ? "s" : "bench_s") + std::to_string(m_count);
        PGresult* r = PQprepare(m_c, name.c_str(), sql.c_str(), 0, nullptr);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!ok)
            throw std::runtime_error(std::string("libpq: ") + PQerrorMessage(m_c) + " in " + sql);
        return m_count++;
    }
    std::vector<Row> run(int statement, const std::vector<Value>& values) override
    {
        const Parameters p(values);
        const std::string name = (m_owned ? "s" : "bench_s") + std::to_string(statement);
        return rowsOf(PQexecPrepared(m_c, name.c_str(), int(p.values.size()), p.values.data(), nullptr, nullptr, 0));
    }
    // the queued statements go in pipeline mode, their results read at send()
    void queue(int statement, const std::vector<Value>& values) override
    {
        enterPipeline();
        const Parameters p(values);
        const std::string name = (m_owned ? "s" : "bench_s") + std::to_string(statement);
        if (!PQsendQueryPrepared(m_c, name.c_str(), int(p.values.size()), p.values.data(), nullptr, nullptr, 0))
            throw std::runtime_error(std::string("libpq: ") + PQerrorMessage(m_c));
        queued();
    }
    void queue(const char* sql) override
    {
        enterPipeline();
        if (!PQsendQueryParams(m_c, sql, 0, nullptr, nullptr, nullptr, nullptr, 0))
            throw std::runtime_error(std::string("libpq: ") + PQerrorMessage(m_c));
        queued();
    }
    std::vector<std::vector<Row>> send() override
    {
        if (PQpipelineStatus(m_c) == PQ_PIPELINE_OFF)
            return std::exchange(m_sent, {});
        readQueued();
        if (!PQexitPipelineMode(m_c))
            throw std::runtime_error(std::string("libpq: ") + PQerrorMessage(m_c));
        return std::exchange(m_sent, {});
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
    // the values as libpq takes them: text, or none for a null
    struct Parameters {
        explicit Parameters(const std::vector<Value>& v) : numbers(v.size()), values(v.size(), nullptr)
        {
            for (size_t i = 0; i < v.size(); ++i)
                if (v[i].kind == Value::Kind::Integer) {
                    numbers[i] = std::to_string(v[i].integer);
                    values[i] = numbers[i].c_str();
                } else if (v[i].kind == Value::Kind::Text) {
                    values[i] = v[i].text.c_str();
                }
        }
        std::vector<std::string> numbers;
        std::vector<const char*> values;
    };

    // the rows of a result, which is freed; throws on an error
    std::vector<Row> rowsOf(PGresult* r)
    {
        const ExecStatusType st = PQresultStatus(r);
        if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
            // the result's own message: in a pipeline the connection's is
            // the last statement's
            const std::string error = r && *PQresultErrorMessage(r) ? PQresultErrorMessage(r) : PQerrorMessage(m_c);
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

    void enterPipeline()
    {
        if (PQpipelineStatus(m_c) != PQ_PIPELINE_OFF)
            return;
        // a borrowed connection's last query, read row by row, may still
        // hold the end of its results
        if (!m_owned)
            while (PGresult* r = PQgetResult(m_c))
                PQclear(r);
        if (!PQenterPipelineMode(m_c))
            throw std::runtime_error(std::string("libpq: ") + PQerrorMessage(m_c));
    }
    // Past a few hundred statements the results waiting for the client
    // could fill the socket and stall the server while the client still
    // sends: those queued so far are read back before more are sent.
    void queued()
    {
        if (++m_queued >= 512)
            readQueued();
    }
    // a sync point after the queued statements, then their results read
    void readQueued()
    {
        if (m_queued == 0)
            return;
        if (!PQpipelineSync(m_c))
            throw std::runtime_error(std::string("libpq: ") + PQerrorMessage(m_c));
        std::string error;
        for (int left = m_queued; left > 0; --left) {
            PGresult* r = PQgetResult(m_c);
            try {
                m_sent.push_back(rowsOf(r));
            } catch (const std::exception& e) {
                if (error.empty())
                    error = e.what();
                m_sent.emplace_back();
            }
            // the end of that statement's results
            while ((r = PQgetResult(m_c)) != nullptr)
                PQclear(r);
        }
        PGresult* sync = PQgetResult(m_c);
        const bool synced = PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
        PQclear(sync);
        m_queued = 0;
        if (!error.empty() || !synced) {
            m_sent.clear();
            PQexitPipelineMode(m_c);
            throw std::runtime_error(error.empty() ? std::string("libpq: the pipeline lost its sync") : error);
        }
    }

    PGconn* m_c = nullptr;
    bool m_owned = true;
    int m_count = 0;
    int m_queued = 0;
};

inline std::unique_ptr<Connection> open(const db::Settings& s)
{
    if (s.engine == db::Engine::PostgreSQL)
        return std::make_unique<Postgres>(s);
    return std::make_unique<Sqlite>(s.database.toStdString());
}

} // namespace nativesql
