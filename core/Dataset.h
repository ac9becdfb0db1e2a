#pragma once
// The datasets of the shared data modules: a query (SQL text with named
// ":Param" placeholders) or a database routine reached by name, run on one of
// the program's connections. Its users open it with their parameters and
// read the rows, which stay until it is opened again or closed.
//
// Parameters always travel bound: the placeholders become "?" and the values
// are bound in their order (a name may appear more than once). Every
// placeholder of the text must be given and no other name is taken, so a
// misspelt parameter fails at once instead of matching nothing. Names are
// matched without regard to case. A QDate is bound as that day at midnight,
// the form the date-time columns keep.

#include "core/Dialect.h"

#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <deque>
#include <functional>

class Dataset {
public:
    // The SQL text for the connection's engine.
    using SqlText = std::function<QString(const db::Dialect&)>;

    // A query on the named connection.
    Dataset(QString name, QString connectionName, SqlText sql);
    Dataset(QString name, QString connectionName, const QString& sql);
    // A database routine (Tconexao::CallProcedure) on the named connection.
    static Dataset procedure(QString name, QString connectionName, QString routine);

    const QString& name() const { return m_name; }
    bool isProcedure() const { return !m_routine.isEmpty(); }
    const QString& routine() const { return m_routine; }
    // The SQL text for the connection's engine, with its named placeholders.
    QString sql() const;
    // The placeholders of the text, in order of first appearance.
    QStringList paramNames() const;

    // Runs the query (or the routine) and keeps its rows; the row count.
    int Open(const QVariantMap& params = {});
    // Runs a statement; the number of rows it changed.
    int ExecSQL(const QVariantMap& params = {});
    void Close();
    bool Active() const { return m_active; }

    int RecordCount() const { return int(m_rows.size()); }
    const QList<QSqlRecord>& rows() const { return m_rows; }
    // The field of a row; null when the row or the field is not there.
    QVariant value(int row, const QString& field) const;

    QSqlDatabase connection() const;

    // Text with named placeholders turned into "?" and the values in the
    // order they bind. Throws std::invalid_argument for a missing or unknown
    // parameter.
    static QString bindNamed(const QString& text, const QVariantMap& params, QVariantList& values);
    static QStringList placeholders(const QString& text);

private:
    QString m_name;
    QString m_connection;
    SqlText m_sql;
    QString m_routine;
    QList<QSqlRecord> m_rows;
    bool m_active = false;
};

// A data module that carries datasets: each is reached by its name.
class DataModule : public QObject {
    Q_OBJECT
public:
    explicit DataModule(const QString& objectName, QObject* parent = nullptr);

    // Throws std::out_of_range for a name the module does not carry.
    Dataset& dataset(const QString& name);
    bool hasDataset(const QString& name) const;
    QStringList datasetNames() const;

protected:
    Dataset& add(Dataset d);
    static QString mainConnection();
    static QString localConnection();

private:
    std::deque<Dataset> m_sets;
};
