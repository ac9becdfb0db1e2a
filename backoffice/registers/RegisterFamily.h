#pragma once
// What the small registers share: the module and user names their openers
// give them for the audit trail, the list query with its current row, the
// "greatest code plus one" numbering taken under a counter lock, and the
// audit entry written inside the save's own transaction.

#include "core/RowSet.h"

#include <QSqlDatabase>
#include <QString>
#include <QList>
#include <QSqlRecord>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

class TNucleo;

namespace regfamily {

// The names an opener gives a register for its audit entries; they stay
// stored for the program's run and serve every later opening.
struct ModuleAndUser {
    QString module;
    QString user;
};

// The greatest value of `column` that is a whole number (0 when there is
// none). Call it inside a db::Transaction after lockCounter.
qint64 highestNumber(QSqlDatabase d, const QString& table, const QString& column);
// Takes the counter lock `counter` for the rest of the enclosing
// transaction, then returns the greatest numeric code plus one.
qint64 nextNumber(QSqlDatabase d, const QString& counter, const QString& table, const QString& column);

// The code a new row of a register is numbered with: the greatest numeric
// code plus one, at least `digits` digits, refused with `tooLarge` beyond
// `width` characters. Novo shows the next code without taking it (a window
// closed without saving uses nothing up); the save takes it under the
// counter's lock, so two workstations never write the same one.
struct Numbering {
    QString counter, table, column;
    int digits = 0, width = 0;
    QString tooLarge;
    // the next code as Novo shows it (nothing is taken)
    QString peek(QSqlDatabase d) const;
    // inside the save's transaction: the lock, then the code
    QString take(QSqlDatabase d) const;
};
// Said when the code shown at Novo was taken by another workstation
// meanwhile and the row was saved under the next one.
QString renumberedText(const QString& shown, const QString& taken);
// At least `digits` digits; refused with `tooLarge` beyond `width` characters.
QString padCode(qint64 n, int digits, int width, const QString& tooLarge);
inline QString padCode(qint64 n, int width, const QString& tooLarge) { return padCode(n, width, width, tooLarge); }

// The documents of a person or company: an empty text when they are blank
// or valid, else the refusal to show. The CNPJ may be alphanumeric; the
// state registration is checked for the state (two-digit IBGE code) and may
// be "ISENTO".
QString cpfProblem(const QString& cpf);
QString cnpjProblem(const QString& cnpj);
QString stateRegistrationProblem(const QString& registration, const QString& stateCode);
QString invalidCpfText();
QString invalidCnpjText();
QString invalidStateRegistrationText();

// A refusal of a register's rule: the message has been shown (or is to be
// shown by the caller) and nothing was written.
struct RegisterError {
    QString message;
};

// A list query of a register: its rows and current row.
class RegisterList {
public:
    RegisterList(QString sql, QVariantList params = {}) : m_sql(std::move(sql)), m_params(std::move(params)) {}
    void setQuery(QString sql, QVariantList params = {})
    {
        m_sql = std::move(sql);
        m_params = std::move(params);
    }
    // Closes and reopens the query; the first row becomes current.
    int reopen(QSqlDatabase d);
    // Moves to the first row whose `field` equals `value` (text compare);
    // stays where it is when none does. True when found.
    bool locate(const QString& field, const QString& value);
    void moveTo(int row);
    QString text(const QString& field) const { return m_rows.value(field).toString(); }
    QVariant value(const QString& field) const { return m_rows.value(field); }
    const RowSet& rows() const { return m_rows; }
    int current() const { return m_rows.current; }
    int count() const { return m_rows.count(); }

private:
    QString m_sql;
    QVariantList m_params;
    RowSet m_rows;
};

// A column a register edits through a box.
struct Field {
    enum class Kind {
        Text,     // stored as typed
        Upper,    // stored upper case
        Lower,    // stored lower case
        Digits,   // only the digits are stored (masked documents, phones, postal codes)
        Document, // CPF or CNPJ: digits and, for the alphanumeric CNPJ, capital letters
        Money,    // a number with decimals, kept as the fixed-point value
        Number,   // a number of at most `width` digits that is no amount (a
                  // registration), kept in a money column as its units
        Integer,  // a whole number
        Flag,     // a check box
        DateTime  // a date-time kept as it is (shown, or stamped by the rules)
    };
    QString column;
    Kind kind = Kind::Text;
    int width = 0;        // characters the column holds (0: the catalogue's width)
    QString caption;      // named in the refusal of a value that does not fit
};

// The record a register edits: its list query, the boxes of the current or
// new row (box texts, flags as booleans) and the insert, update and delete
// of the row, each in one transaction with what the register adds to it
// (audit entries, dependent rows).
class RecordEditor {
public:
    using InTransaction = std::function<void(QSqlDatabase, const QString& key)>;

    RecordEditor(TNucleo& nucleo, QString table, QString key, QList<Field> fields, QString listSql);

    QSqlDatabase connection() const;
    // Reopens the list (first row current) and loads the boxes.
    int open();
    void moveTo(int row);
    bool locate(const QString& key);
    const RegisterList& list() const { return m_list; }
    void setListQuery(QString sql, QVariantList params = {}) { m_list.setQuery(std::move(sql), std::move(params)); }
    // Columns the register does not show that a new row must still fill.
    void setInsertDefaults(QVariantMap values) { m_insertDefaults = std::move(values); }

    // Loads the boxes from the current row (empty without one).
    void load();
    // A new row with the given key: boxes emptied (flags off).
    void beginInsert(const QString& key);
    // A new row numbered at its save: the boxes emptied and the key shown
    // is the next code; the save takes the code under the counter's lock
    // and, when another workstation took the one shown, says so.
    void beginNumberedInsert(const Numbering& numbering);
    void beginEdit();
    void cancel();
    bool inserting() const { return m_state == State::Inserting; }
    bool editing() const { return m_state != State::Browsing; }
    QString key() const { return m_boxes.value(m_key).toString(); }
    const QString& keyColumn() const { return m_key; }
    const QString& table() const { return m_table; }
    // The register's fields, each with the width it takes: the one given, or
    // the catalogue's when that is smaller or none was given.
    QList<Field> fields() const;

    QString text(const QString& column) const { return m_boxes.value(column).toString(); }
    bool flag(const QString& column) const { return m_boxes.value(column).toBool(); }
    void set(const QString& column, const QVariant& v) { m_boxes[column] = v; }
    const QVariantMap& boxes() const { return m_boxes; }

    // Writes the boxes (insert or update by the state) and runs `inside` in
    // the same transaction; then reopens the list at the saved key. A value
    // that does not fit its column or is not a number, and a new row whose
    // typed code is taken, are refused with a RegisterError before anything
    // is written.
    QString post(const InTransaction& inside = {});
    // Deletes the current row with `inside` in the same transaction.
    void remove(const InTransaction& inside = {});

    static QString notANumberText(const QString& caption);
    static QString tooLongText(const QString& caption, int width);
    // A new row whose typed code another row already has.
    static QString duplicateKeyText(const QString& caption, const QString& value);

private:
    enum class State { Browsing, Inserting, Editing };

    TNucleo& m_nucleo;
    QString m_table, m_key;
    QList<Field> m_fields;
    RegisterList m_list;
    QVariantMap m_boxes, m_insertDefaults;
    State m_state = State::Browsing;
    std::optional<Numbering> m_numbering;
};

// A box's value as its column stores it; refused with a RegisterError when
// it does not fit or is not a number.
QVariant storedValue(const Field& f, const QVariant& box);

// The rows of `select` (a SELECT ... FROM, without WHERE) whose `column`
// contains `text`, ignoring case and accents, ordered by `orderBy`.
QList<QSqlRecord> searchContaining(QSqlDatabase d, const QString& select, const QString& column, const QString& text, const QString& orderBy);

// The pick lists of places: countries (idPais, Pais), states (UF, SiglaUF,
// NomeUF) and the municipalities of a state (Munic, NomeMunic).
QList<QSqlRecord> countries(QSqlDatabase d);
QList<QSqlRecord> states(QSqlDatabase d);
QList<QSqlRecord> cities(QSqlDatabase d, const QString& state);

// The place pick lists of a register: countries, states and the
// municipalities of the state shown.
struct PlaceLists {
    QList<QSqlRecord> countryList, stateList, cityList;
    void openPlaces(QSqlDatabase d, const QString& state)
    {
        countryList = countries(d);
        stateList = states(d);
        cityList = cities(d, state);
    }
};

// Writes one tbLogSystem row with the register's module and user.
void audit(TNucleo& nucleo, const ModuleAndUser& names, const QString& operation);

} // namespace regfamily
