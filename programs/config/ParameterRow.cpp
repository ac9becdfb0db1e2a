/*
 * Loads one parameter row, chosen by table, computer and TI, and turns it into an editor state: a
 * map from column name to control value. The edited state is later compared with the loaded row,
 * which yields both the audit log entries and an update that sets just the changed columns.
 * ControlValue() is the common reference: the editor is filled from it, and ChangedColumns()
 * compares with it. The table and the row key must be set before loading, and the comparisons rest
 * on the row as last loaded. The functions at the end are independent of the row and prepare the
 * texts and the timeout of a scale reading.
 */
#include "programs/config/ParameterRow.h"

#include "core/Db.h"
#include "core/Money.h"
#include "core/ParameterDefaults.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tmsn.h"

#include <QSqlField>

#include <cmath>

using namespace Qt::StringLiterals;

namespace config {

namespace {

// Readers for a database value that may be null: null becomes false, 0 or empty text. Any nonzero
// integer counts as true, so a stored -1 reads as ticked.
bool storedBool(const QVariant& v) { return !v.isNull() && v.toInt() != 0; }
int storedInt(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }
QString storedText(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Columns whose entry names no values.
bool secretColumn(const QString& column)
{
    return column.compare(u"MFeCodigoAtivacao"_s, Qt::CaseInsensitive) == 0
        || column.compare(u"MFeChaveValidador"_s, Qt::CaseInsensitive) == 0;
}

void warnNotFound()
{
    Prompt p;
    p.icon = Prompt::Icon::Warning;
    p.buttons = Prompt::Buttons::Cancel;
    p.caption = Tmsn::defaultCaption();
    p.text = ParameterRow::NotFoundText();
    prompts::ask(p);
}

bool isColumn(const Field& f, const char16_t* name) { return f.column.compare(QStringView(name), Qt::CaseInsensitive) == 0; }

} // namespace

QString BoolToAtivadoText(bool value) { return value ? u"Ativado"_s : u"Desativado"_s; }

ParameterRow::ParameterRow(TNucleo& nucleo) : m_nucleo(nucleo) {}

// The name is matched in any letter case, but the constant's own spelling is kept. m_table is
// concatenated into the SQL text, where a table name cannot be a bound value, so any other name
// throws instead of being stored.
void ParameterRow::SetTabela(const QString& table)
{
    if (table.compare(kTemplateTable, Qt::CaseInsensitive) == 0)
        m_table = kTemplateTable;
    else if (table.compare(kWorkstationTable, Qt::CaseInsensitive) == 0)
        m_table = kWorkstationTable;
    else
        throw std::invalid_argument("not a parameter table");
}

QString ParameterRow::NotFoundText() { return u"Resgistro de Configuração não foi Localizado na Base de dados!!!"_s; }

// A failed search also clears the row held before, so later calls take their no-row branches
// instead of comparing with the previous row.
bool ParameterRow::Load()
{
    m_row = db::fetchOne(m_nucleo.conexao().GetAdoConnection(),
                         u"select * from "_s + m_table + u" where computador = ? and TI = ?"_s, {m_computer, m_ti});
    if (!m_row) {
        warnNotFound();
        return false;
    }
    return true;
}

// A null amount is shown as zero in the field's pattern, so a money box is not left blank by an
// empty column.
QString ParameterRow::FormatMoney(const QVariant& stored, const QString& pattern)
{
    return (stored.isNull() ? Money() : Money::fromDb(stored)).format(pattern);
}

EditorState ParameterRow::InitialState()
{
    EditorState s;
    for (const Field& f : fields()) {
        switch (f.kind) {
        case Kind::Flag:
        case Kind::IntFlag:
            s.insert(f.column, false);
            break;
        case Kind::Position:
            s.insert(f.column, 0);
            break;
        case Kind::Number:
            s.insert(f.column, f.initial.isEmpty() ? 0 : f.initial.toInt());
            break;
        case Kind::Text:
        case Kind::Money:
        case Kind::Lookup:
            s.insert(f.column, f.initial);
            break;
        }
    }
    return s;
}

// Needs a loaded row, since m_row is dereferenced unchecked; the callers test it first.
QVariant ParameterRow::ControlValue(const Field& f) const
{
    // an empty column shows what the programs read for it
    QVariant v = m_row->value(f.column);
    if (v.isNull())
        v = parameterdefaults::whenEmpty(f.column);
    switch (f.kind) {
    case Kind::Flag:
    case Kind::IntFlag:
        return storedBool(v);
    case Kind::Position: {
        const int n = storedInt(v);
        // A stored position outside the list becomes -1: with three entries, 0 to 2 pass and 3
        // gives -1. Left untouched, the control still holds -1, the two sides compare equal in
        // ChangedColumns() and the stored number stays as it is.
        return n >= 0 && n < optionsOf(f).size() ? n : -1;
    }
    case Kind::Number:
        return storedInt(v);
    case Kind::Money:
        return FormatMoney(v, f.pattern);
    case Kind::Text:
    case Kind::Lookup:
        // "Acabados" saves both store columns: a row whose loja is empty
        // shows the store of finished goods the programs read
        if (isColumn(f, u"Loja") && storedText(v).trimmed().isEmpty())
            return storedText(m_row->value(u"idEstoqueAcabado"_s));
        return storedText(v);
    }
    return {};
}

// Without a loaded row there is nothing to compare with, so every column counts as changed. The
// result follows the order of fields(), on which the pairing of placeholders and values in the
// update depends.
QStringList ParameterRow::ChangedColumns(const EditorState& state) const
{
    QStringList out;
    for (const Field& f : fields()) {
        if (!m_row) {
            out << f.column;
            continue;
        }
        // The comparison is with what the control showed, not with the raw column, so an empty
        // column displayed with its default is not written back unless the user alters it.
        const QVariant shown = ControlValue(f);
        const QVariant now = state.value(f.column);
        bool changed = false;
        switch (f.kind) {
        case Kind::Flag:
        case Kind::IntFlag:
            changed = shown.toBool() != now.toBool();
            break;
        case Kind::Position:
        case Kind::Number:
            changed = shown.toInt() != now.toInt();
            break;
        case Kind::Money:
        case Kind::Text:
        case Kind::Lookup:
            // Compared as text, so an amount retyped in another notation counts as changed even
            // when its value is the same.
            changed = shown.toString() != now.toString();
            break;
        }
        if (changed)
            out << f.column;
    }
    return out;
}

EditorState ParameterRow::LoadedState() const
{
    if (!m_row)
        return InitialState();
    EditorState s;
    for (const Field& f : fields())
        s.insert(f.column, ControlValue(f));
    return s;
}

QString ParameterRow::entryPrefix(const QString& column) const
{
    // For computer PC01 and TI 2, column Loja gives "Alt. Loja na configuração no
    // computador-TI:PC01-2".
    return u"Alt. "_s + column + u" na configuração no computador-TI:"_s + m_computer + u"-"_s + QString::number(m_ti);
}

QStringList ParameterRow::ChangeEntries(const EditorState& state) const
{
    QStringList out;
    if (!m_row)
        return out;
    for (const QString& column : auditOrder()) {
        // Every name in auditOrder() must also have an entry in fields(): field() returns null for
        // an unknown column and the result is dereferenced at once.
        const Field& f = *field(column);
        const QVariant stored = m_row->value(f.column);
        const QVariant now = state.value(f.column);
        const QString prefix = entryPrefix(column);
        QString oldText;
        QString newText;
        bool changed = false;
        if (isColumn(f, u"modoDepurador")) {
            // the integer behind the flag: only 0 and 1 are compared
            if (!stored.isNull() && stored.toInt() == 0 && now.toBool())
                out << prefix + u": Ativado"_s;
            else if (!stored.isNull() && stored.toInt() == 1 && !now.toBool())
                out << prefix + u": Desativado"_s;
            continue;
        }
        switch (f.kind) {
        case Kind::Flag:
        case Kind::IntFlag:
            // against what the box showed (an empty column shows its reading)
            changed = ControlValue(f).toBool() != now.toBool();
            oldText = BoolToAtivadoText(ControlValue(f).toBool());
            newText = BoolToAtivadoText(now.toBool());
            break;
        case Kind::Position:
            if (isColumn(f, u"GeralPadraoConfigWin")) {
                // compared as stored: an empty column differs from every position
                changed = stored.isNull() || stored.toInt() != now.toInt();
                oldText = stored.isNull() ? QString() : QString::number(stored.toInt());
            } else {
                changed = storedInt(stored) != now.toInt();
                oldText = QString::number(storedInt(stored));
            }
            newText = QString::number(now.toInt());
            break;
        case Kind::Number:
            changed = storedInt(stored) != now.toInt();
            oldText = QString::number(storedInt(stored));
            newText = QString::number(now.toInt());
            break;
        case Kind::Money:
            oldText = FormatMoney(stored, f.pattern);
            newText = now.toString();
            changed = oldText != newText;
            break;
        case Kind::Text:
        case Kind::Lookup:
            // against what the box showed ("Acabados" shows either store column)
            oldText = ControlValue(f).toString();
            newText = now.toString();
            changed = oldText != newText;
            break;
        }
        if (!changed)
            continue;
        // For these columns the entry records that a change took place, without the old or the new
        // value. Any other column gets both, as in "...: de 3 para 5".
        if (secretColumn(column))
            out << prefix;
        else
            out << prefix + u": de "_s + oldText + u" para "_s + newText;
    }
    return out;
}

void ParameterRow::RegistraAlteracoes(const EditorState& state)
{
    if (!m_row) {
        warnNotFound();
        return;
    }
    TdtmSistema log(m_nucleo);
    for (const QString& entry : ChangeEntries(state))
        log.WriteSystemLog(kLogSystem, kLogUser, entry);
}

bool ParameterRow::numericColumn(const QString& column) const
{
    // With no row loaded, the column types come from the table's own description. Only integer
    // types count as numeric here; a decimal or unknown column returns false and its text is bound
    // as text.
    const QSqlRecord r = m_row ? *m_row : m_nucleo.conexao().GetAdoConnection().record(m_table.toLower());
    const int i = r.indexOf(column);
    if (i < 0)
        return false;
    switch (r.field(i).metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

QString ParameterRow::UpdateSql(const EditorState& state) const
{
    const QStringList changed = ChangedColumns(state);
    if (changed.isEmpty())
        return QString();
    QStringList sets;
    for (const QString& column : changed)
        sets << column + u" = ?"_s;
    // The store of finished goods follows Loja. Its placeholder comes after all the changed
    // columns, and UpdateValues() appends the matching value at that same place under the same
    // test.
    if (changed.contains(u"Loja"_s))
        sets << u"idEstoqueAcabado = ?"_s;
    return u"update "_s + m_table + u" set "_s + sets.join(u", "_s) + u" where computador = ? and TI = ?"_s;
}

// The values must line up with the placeholders of UpdateSql(). If A, Loja and B changed, in that
// order, the list is A, Loja, B, Loja's text again for idEstoqueAcabado, then the computer and the
// TI.
QVariantList ParameterRow::UpdateValues(const EditorState& state) const
{
    const QStringList changed = ChangedColumns(state);
    QVariantList values;
    std::optional<QString> store;
    for (const Field& f : fields()) {
        const QVariant v = state.value(f.column);
        // every value is converted (a refused one stops the save), only the
        // changed ones are bound
        const qsizetype before = values.size();
        switch (f.kind) {
        case Kind::Flag:
        case Kind::IntFlag:
            values << (v.toBool() ? 1 : 0);
            break;
        case Kind::Position:
        case Kind::Number:
            values << v.toInt();
            break;
        case Kind::Money: {
            const std::optional<Money> m = Money::parse(v.toString().trimmed());
            if (!m)
                throw EditorInputError(f.column, u"'"_s + v.toString() + u"' não é um valor válido ("_s + f.caption.trimmed() + u")."_s);
            // kept to the two decimals the box shows
            values << qlonglong(Money::parseSql(m->format(u"0.00", NumberSeparators{QLatin1Char('.'), QChar()})).value_or(*m).raw());
            break;
        }
        case Kind::Text:
        case Kind::Lookup: {
            const QString text = v.toString();
            if (f.kind == Kind::Text && numericColumn(f.column)) {
                // a text box over a numeric column: its text must be a whole number
                bool ok = false;
                // toInt() also refuses a number beyond the range of int, which then raises the
                // same error as letters would.
                const int n = text.trimmed().toInt(&ok);
                if (!text.trimmed().isEmpty() && !ok)
                    throw EditorInputError(f.column, u"'"_s + text + u"' não é um número inteiro ("_s + f.caption.trimmed() + u")."_s);
                // Blank text binds a typed null, so the column is emptied rather than set to 0; "
                // 12 " binds 12.
                values << (text.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(n));
            } else {
                values << text;
            }
            if (isColumn(f, u"Loja"))
                store = text;
            break;
        }
        }
        // Cutting the list back to its earlier length drops the value just converted, which keeps
        // the remaining ones in the order of ChangedColumns().
        if (!changed.contains(f.column))
            values.resize(before);
    }
    if (store && changed.contains(u"Loja"_s))
        values << *store;
    values << m_computer << m_ti;
    return values;
}

void ParameterRow::Save(const EditorState& state)
{
    // Converted before the transaction opens, so a refused input throws before any log entry or
    // update is written.
    const QVariantList values = UpdateValues(state);
    QSqlDatabase db = m_nucleo.conexao().GetAdoConnection();
    // The log entries, the update and the delete share this transaction, and the commit is reached
    // only after all of them have returned. With no changed column the update is skipped, but the
    // delete still runs.
    db::Transaction tx(db);
    RegistraAlteracoes(state);
    const QString update = UpdateSql(state);
    if (!update.isEmpty())
        db::exec(db, update, values);
    db::exec(db, u"delete from tbComputador where computador = ?"_s, {kTemplateComputer});
    tx.commit();
}

// Makes a raw answer readable: control characters, the three quote characters and everything from
// 127 up appear as # and their decimal code, and each item is followed by a space. Character 2
// followed by "A1" gives "#2 A 1 ".
QString FormataResposta(const QString& answer)
{
    QString out;
    for (QChar c : answer) {
        const ushort b = c.unicode();
        if (b <= 31 || b == 34 || b == 39 || b == 96 || b >= 127)
            out += u'#' + QString::number(b) + u' ';
        else
            out += c + QStringLiteral(" ");
    }
    return out;
}

// Text that is blank or not a whole number gives 2000; a valid number, including zero or a
// negative one, is returned unchanged.
int ScaleTimeout(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 2000;
}

// A positive weight is a success whatever lastWeight holds. Otherwise lastWeight serves as a
// status code, rounded to the nearest integer because it arrives as a double: -1.9 becomes -2 and
// reports a negative weight. A code without its own case is shown in the message.
std::pair<bool, QString> ScaleReadingMessage(double weight, double lastWeight)
{
    if (weight > 0)
        return {true, u"Leitura OK !"_s};
    const int code = int(std::lround(lastWeight));
    const QString again = u"Tente Nova Leitura."_s;
    QStringList lines;
    switch (code) {
    case -10:
        lines = {u"Sobrepeso !"_s, again};
        break;
    case -2:
        lines = {u"Peso Negativo !"_s, again};
        break;
    case -1:
        lines = {u"Peso Instavel ! "_s, again};
        break;
    case 0:
        lines = {u"TimeOut !"_s, u"Coloque o produto sobre a Balança!"_s, again};
        break;
    default:
        lines = {u"Erro de Leitura. Verifique a Balança ("_s + QString::number(code) + u")"_s, again};
        break;
    }
    return {false, lines.join(u"\r\n"_s)};
}

} // namespace config
