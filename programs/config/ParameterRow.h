#pragma once
// The rules of the system-parameter editor without its window: which row it
// edits (table, computer, TI), the row as loaded, the value every control
// takes from it, the change log of an edit and the save. Every statement
// binds its values; the table is one of the two parameter tables and the
// columns are those of the field table (ParameterFields.h).
//
// The editor's state is one value per column of the field table, in the
// form of its control: a flag as bool, a position as int (-1 none), a
// number as int, a text or a money box as its text, a lookup as its key.

#include "programs/config/ParameterFields.h"

#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <stdexcept>

class TNucleo;

namespace config {

using EditorState = QHash<QString, QVariant>;

// A value a control holds that cannot be saved (an amount that is not a
// number, a text for a numeric column that is not an integer).
class EditorInputError : public std::runtime_error {
public:
    EditorInputError(const QString& column, const QString& text)
        : std::runtime_error(text.toStdString()), m_column(column), m_text(text) {}
    QString column() const { return m_column; }
    QString text() const { return m_text; }

private:
    QString m_column;
    QString m_text;
};

inline const QString kTemplateTable = QStringLiteral("tbParametroSistemaDef");
inline const QString kWorkstationTable = QStringLiteral("tbParametroSistema");
inline const QString kTemplateComputer = QStringLiteral("PADRAO");
inline const QString kLogSystem = QStringLiteral("CONFIG");
inline const QString kLogUser = QStringLiteral("ADMIN");

class ParameterRow {
public:
    explicit ParameterRow(TNucleo& nucleo);

    // The two parameter tables are the only ones accepted.
    void SetTabela(const QString& table);
    void SetComputador(const QString& computer) { m_computer = computer; }
    // 0 and below edit TI 1.
    void SetTI(int ti) { m_ti = ti < 1 ? 1 : ti; }
    QString tabela() const { return m_table; }
    QString computador() const { return m_computer; }
    int ti() const { return m_ti; }

    // Reads the row; false (and the warning) when there is none.
    bool Load();
    bool found() const { return m_row.has_value(); }
    const QSqlRecord& row() const { return *m_row; }

    // The control values of the loaded row (the initial values of the
    // controls when no row was found).
    EditorState LoadedState() const;
    static EditorState InitialState();
    QVariant ControlValue(const Field& f) const;

    // The change log's entries for the state, in audit order.
    QStringList ChangeEntries(const EditorState& state) const;
    // Writes them to tbLogSystem; the warning when no row was loaded.
    void RegistraAlteracoes(const EditorState& state);

    // The columns whose control differs from what the loaded row showed
    // (every column when no row was loaded): the save writes only these.
    QStringList ChangedColumns(const EditorState& state) const;
    // The values the update binds, the changed columns in field order, plus
    // idEstoqueAcabado when "Acabados" changed; throws EditorInputError for
    // a value that cannot be saved (every value is checked). The update is
    // empty when nothing changed.
    QVariantList UpdateValues(const EditorState& state) const;
    QString UpdateSql(const EditorState& state) const;
    // Converts every value first (nothing is written when one is refused),
    // then writes the change log, the row and removes "PADRAO" from the
    // registered computers, in one transaction.
    void Save(const EditorState& state);

    // The stored amount of a money column as its box shows it.
    static QString FormatMoney(const QVariant& stored, const QString& pattern);
    static QString NotFoundText();

private:
    QString entryPrefix(const QString& column) const;
    bool numericColumn(const QString& column) const;
    TNucleo& m_nucleo;
    QString m_table = kWorkstationTable;
    QString m_computer;
    int m_ti = 1;
    std::optional<QSqlRecord> m_row;
};

// "Desativado" / "Ativado".
QString BoolToAtivadoText(bool value);

// The scale test's display of a raw answer: every control byte, quote,
// apostrophe, grave accent and byte above 126 as "#" and its value, every
// character followed by a blank.
QString FormataResposta(const QString& answer);
// The time-out of the "Timeout" box: an integer, else 2000.
int ScaleTimeout(const QString& text);
// The box after a reading: true and "Leitura OK !" for a weight above 0,
// else false and the lines of the code's message.
std::pair<bool, QString> ScaleReadingMessage(double weight, double lastWeight);

} // namespace config
