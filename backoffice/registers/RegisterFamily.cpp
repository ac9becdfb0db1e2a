/*
 * Edits the rows of a table through boxes keyed by column name: the list query supplies the
 * current row, load copies it into the boxes, and post turns the boxes back into column values and
 * writes them in one transaction. An edit starts with beginInsert, beginNumberedInsert or
 * beginEdit and ends with post or cancel, which both go back to browsing. Numbered codes are read
 * under a counter lock that lasts until post commits. Broken rules are thrown as a RegisterError
 * with the text to show. The free functions check documents, search tables and fetch the pick
 * lists.
 */
#include "backoffice/registers/RegisterFamily.h"

#include "core/TextInput.h"
#include "core/Counters.h"
#include "dfe/xml/fscAuxiliar.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/DocumentNumbers.h"
#include "core/Money.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"

namespace regfamily {

// Read by nextNumber under the counter's lock; peek only shows it.
qint64 highestNumber(QSqlDatabase d, const QString& table, const QString& column)
{
    const db::Dialect x = db::Dialect::of(d);
    // codes that are not whole numbers do not count
    const QString digitsOnly = x.isPostgres() ? column + QStringLiteral(" ~ '^[0-9]+$'")
                                              : column + QStringLiteral(" <> '' AND ") + column + QStringLiteral(" NOT GLOB '*[^0-9]*'");
    // Codes are compared as integers, since as text "9" would rank above "10". Table and column
    // names become part of the statement, because SQL cannot bind identifiers.
    const QVariant v = db::scalar(d, QStringLiteral("SELECT MAX(") + x.toInteger(column) + QStringLiteral(") FROM ") + table
                                         + QStringLiteral(" WHERE ") + digitsOnly);
    // MAX over no rows is null, so an empty register gives 0 and its first code is 1.
    return v.isNull() ? 0 : v.toLongLong();
}

qint64 nextNumber(QSqlDatabase d, const QString& counter, const QString& table, const QString& column)
{
    // under the counter's lock, held by the caller's transaction until its
    // row is written
    counters::lock(d, counter);
    // With "7", "12" and "A1" stored the result is 13. Gaps are not filled, but the highest code
    // is given out again once its row is deleted.
    return highestNumber(d, table, column) + 1;
}

QString Numbering::peek(QSqlDatabase d) const
{
    return padCode(highestNumber(d, table, column) + 1, digits, width, tooLarge);
}

QString Numbering::take(QSqlDatabase d) const
{
    return padCode(nextNumber(d, counter, table, column), digits, width, tooLarge);
}

QString renumberedText(const QString& shown, const QString& taken)
{
    return QStringLiteral("O CÓDIGO ") + shown + QStringLiteral(" FOI UTILIZADO POR OUTRA ESTAÇÃO ENQUANTO ESTE CADASTRO ERA FEITO.\r\n\r\n"
                                                                "O REGISTRO FOI GRAVADO COM O CÓDIGO ")
        + taken + QLatin1Char('.');
}

QString padCode(qint64 n, int digits, int width, const QString& tooLarge)
{
    // `digits` is a minimum and `width` the limit: with 3 and 5, the number 42 gives "042", 1000
    // gives "1000" and 123456 throws.
    const QString text = QStringLiteral("%1").arg(n, digits, 10, QLatin1Char('0'));
    if (n < 0 || text.size() > width)
        throw RegisterError{tooLarge};
    return text;
}

QString invalidCpfText() { return QStringLiteral("CPF INVÁLIDO\n\nO CPF INFORMADO É INVÁLIDO, FAVOR VERIFIQUE O MESMO."); }
QString invalidCnpjText() { return QStringLiteral("CNPJ INVÁLIDO\n\nO CNPJ INFORMADO É INVÁLIDO, FAVOR VERIFIQUE O MESMO."); }
QString invalidStateRegistrationText()
{
    return QStringLiteral("INSCRIÇÃO ESTADUAL INVÁLIDA\n\nA INSCRIÇÃO ESTADUAL INFORMADA NÃO É VÁLIDA PARA A UF, FAVOR VERIFIQUE A MESMA.");
}

QString cpfProblem(const QString& cpf)
{
    const QString digits = docnumbers::OnlyDigits(cpf);
    // Text without a single digit, such as an empty mask, counts as blank and passes.
    return digits.isEmpty() || docnumbers::ValidateCpf(digits) ? QString() : invalidCpfText();
}

QString cnpjProblem(const QString& cnpj)
{
    // Letters stay because a CNPJ may contain them, while the mask is dropped:
    // "12.abc.345/01de-35" is checked as "12ABC34501DE35".
    QString kept;
    for (QChar c : cnpj.toUpper())
        if (c.isDigit() || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            kept += c;
    return kept.isEmpty() || docnumbers::ValidateCnpj(kept) ? QString() : invalidCnpjText();
}

QString stateRegistrationProblem(const QString& registration, const QString& stateCode)
{
    // blank and "ISENTO" hold no number to check, whatever the state
    if (registration.trimmed().isEmpty() || registration.trimmed().compare(QStringLiteral("ISENTO"), Qt::CaseInsensitive) == 0)
        return QString();
    // A state code that is not a number leaves `uf` empty. Without a state the registration cannot
    // be checked, so it is refused rather than passed.
    bool ok = false;
    const int code = stateCode.toInt(&ok);
    const std::string uf = ok ? fscAuxiliar::GetUFFromCode(code) : std::string();
    if (uf.empty())
        return invalidStateRegistrationText();
    return fscAuxiliar::IsValidIE(registration.trimmed().toStdString(), uf) ? QString() : invalidStateRegistrationText();
}


int RegisterList::reopen(QSqlDatabase d)
{
    // Uses the query and parameters last set, so setQuery has no effect on the rows until this
    // runs.
    m_rows.rows = db::fetchAll(d, m_sql, m_params);
    m_rows.first();
    return m_rows.count();
}

bool RegisterList::locate(const QString& field, const QString& value)
{
    // Searches the rows already fetched, without a new query. The text must match exactly: "7"
    // does not find "007".
    for (int i = 0; i < m_rows.count(); ++i)
        if (m_rows.rows[i].value(field).toString() == value) {
            m_rows.current = i;
            return true;
        }
    return false;
}

void RegisterList::moveTo(int row)
{
    // A row out of range is ignored and the current one stays.
    if (row >= 0 && row < m_rows.count())
        m_rows.current = row;
}

RecordEditor::RecordEditor(TNucleo& nucleo, QString table, QString key, QList<Field> fields, QString listSql)
    : m_nucleo(nucleo), m_table(std::move(table)), m_key(std::move(key)), m_fields(std::move(fields)), m_list(std::move(listSql))
{
}

QSqlDatabase RecordEditor::connection() const { return m_nucleo.conexao().GetAdoConnection(); }

int RecordEditor::open()
{
    // Any insert or edit in progress is dropped here, and load then replaces what was typed.
    m_state = State::Browsing;
    const int n = m_list.reopen(connection());
    load();
    return n;
}

void RecordEditor::moveTo(int row)
{
    m_list.moveTo(row);
    load();
}

bool RecordEditor::locate(const QString& key)
{
    // When the key is not in the list's rows, the boxes are filled from the row that was already
    // current.
    const bool found = m_list.locate(m_key, key);
    load();
    return found;
}

void RecordEditor::load()
{
    m_boxes.clear();
    m_boxes[m_key] = m_list.text(m_key);
    for (const Field& f : m_fields) {
        const QVariant v = m_list.value(f.column);
        switch (f.kind) {
        case Field::Kind::Flag: m_boxes[f.column] = !v.isNull() && v.toInt() != 0; break;
        case Field::Kind::Money: m_boxes[f.column] = v.isNull() ? QString() : Money::fromDb(v).format(u"0.00"); break;
        case Field::Kind::Number:
            // Zero is shown as blank, and storedValue turns blank back into zero, so the value
            // survives a load and a post. Dividing by the scale leaves the whole units.
            m_boxes[f.column] = v.isNull() || Money::fromDb(v).isZero() ? QString() : QString::number(Money::fromDb(v).raw() / Money::Scale);
            break;
        case Field::Kind::DateTime: m_boxes[f.column] = v.isNull() ? QVariant() : QVariant(db::toDateTime(v)); break;
        default: m_boxes[f.column] = v.toString(); break;
        }
    }
}

void RecordEditor::beginInsert(const QString& key)
{
    m_boxes.clear();
    for (const Field& f : m_fields)
        m_boxes[f.column] = f.kind == Field::Kind::Flag ? QVariant(false) : f.kind == Field::Kind::DateTime ? QVariant() : QVariant(QString());
    // Set after the loop, so the given key wins even if the key column is also one of the fields.
    m_boxes[m_key] = key;
    m_state = State::Inserting;
    // cancel leaves the numbering in place, so it is cleared here. Otherwise a typed key would be
    // replaced by a taken one at the save.
    m_numbering.reset();
}

void RecordEditor::beginNumberedInsert(const Numbering& numbering)
{
    // peek runs before beginInsert changes anything, so if it throws because the codes are used
    // up, the boxes and state stay as they were.
    beginInsert(numbering.peek(connection()));
    // Must follow beginInsert, which resets the numbering.
    m_numbering = numbering;
}

void RecordEditor::beginEdit()
{
    // With no rows the state is unchanged, so from browsing a later post writes nothing.
    if (m_list.count() > 0)
        m_state = State::Editing;
}

void RecordEditor::cancel()
{
    m_state = State::Browsing;
    // Starting an insert does not move the list, so the row that was current before it comes back
    // without a query.
    load();
}

QString RecordEditor::notANumberText(const QString& caption)
{
    return QStringLiteral("VALOR NÚMERICO INVÁLIDO NO CAMPO ") + caption.toUpper() + QLatin1Char('!');
}

QString RecordEditor::tooLongText(const QString& caption, int width)
{
    return QStringLiteral("O CAMPO ") + caption.toUpper() + QStringLiteral(" TEM NO MÁXIMO ") + QString::number(width) + QStringLiteral(" CARACTERES!");
}

QString RecordEditor::duplicateKeyText(const QString& caption, const QString& value)
{
    return QStringLiteral("O CAMPO ") + caption.toUpper() + QStringLiteral(" JÁ TEM UM REGISTRO COM O VALOR ") + value
           + QStringLiteral("! INFORME OUTRO VALOR OU EDITE O REGISTRO EXISTENTE.");
}

QVariant storedValue(const Field& f, const QVariant& box)
{
    const QString t = box.toString();
    QString out;
    // The cases that return a value here skip the width check at the end; those that fill `out` go
    // on to it.
    switch (f.kind) {
    case Field::Kind::Flag: return box.toBool() ? 1 : 0;
    // Anything but a valid QDateTime is stored as null, not refused.
    case Field::Kind::DateTime: return box.typeId() == QMetaType::QDateTime && box.toDateTime().isValid() ? box : QVariant();
    case Field::Kind::Money: {
        // a blank amount is zero (several of these columns take no null)
        if (t.trimmed().isEmpty())
            return Money().toDb();
        const std::optional<Money> m = Money::parse(t.trimmed());
        if (!m)
            throw RegisterError{RecordEditor::notANumberText(f.caption)};
        return m->toDb();
    }
    case Field::Kind::Number: {
        // digits only, as many as the column's number holds
        const QString digits = t.trimmed();
        if (digits.isEmpty())
            return Money().toDb();
        for (QChar c : digits)
            if (!c.isDigit())
                throw RegisterError{RecordEditor::notANumberText(f.caption)};
        if (f.width > 0 && digits.size() > f.width)
            throw RegisterError{RecordEditor::tooLongText(f.caption, f.width)};
        // The number is kept as whole units: "12345" is stored as 12345 with no cents, and load
        // reverses this.
        return Money::fromUnits(digits.toLongLong()).toDb();
    }
    case Field::Kind::Integer: {
        // Blank is null here, unlike Money and Number, where it is zero.
        if (t.trimmed().isEmpty())
            return QVariant();
        bool ok = false;
        const int n = t.trimmed().toInt(&ok);
        if (!ok)
            throw RegisterError{RecordEditor::notANumberText(f.caption)};
        return n;
    }
    case Field::Kind::Upper: out = t.toUpper(); break;
    case Field::Kind::Lower: out = t.toLower(); break;
    case Field::Kind::Digits: out = docnumbers::OnlyDigits(t); break;
    case Field::Kind::Document:
        for (QChar c : t.toUpper())
            if (c.isDigit() || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
                out += c;
        break;
    case Field::Kind::Text: out = t; break;
    }
    // The width is measured on what will be stored: "123.456.789-09" in a Digits field counts 11
    // characters, not 14. A width of 0 means no limit.
    if (f.width > 0 && out.size() > f.width)
        throw RegisterError{RecordEditor::tooLongText(f.caption, f.width)};
    return out;
}

QList<QSqlRecord> searchContaining(QSqlDatabase d, const QString& select, const QString& column, const QString& text, const QString& orderBy)
{
    const db::Dialect x = db::Dialect::of(d);
    // A null never satisfies LIKE, so coalesce makes such a row compare as empty text. Only the
    // searched text is bound; the other arguments become part of the statement.
    return db::fetchAll(d, select + QStringLiteral(" WHERE ") + x.ciLike(QStringLiteral("coalesce(") + column + QStringLiteral(", '')"), QStringLiteral("?"))
                               + QStringLiteral(" ORDER BY ") + x.ciOrder(orderBy),
                        {db::likeContains(text)});
}

QList<Field> RecordEditor::fields() const
{
    QList<Field> out = m_fields;
    for (Field& f : out) {
        // With a catalogue width of 50, a given 60 or 0 becomes 50 and a given 30 stays. Without a
        // catalogue width the given one stands.
        const int catalogue = textinput::columnWidth(m_table, f.column);
        if (catalogue > 0 && (f.width <= 0 || f.width > catalogue))
            f.width = catalogue;
    }
    return out;
}

QString RecordEditor::post(const InTransaction& inside)
{
    // An empty return means that nothing was being edited; refusals are thrown instead.
    if (!editing())
        return QString();
    // every value is checked before the first statement
    QStringList columns;
    QVariantList values;
    for (const Field& f : fields()) {
        columns << f.column;
        // A throw from here leaves the boxes and the state alone, so the value can be corrected
        // and posted again.
        values << storedValue(f, m_boxes.value(f.column));
    }
    QString k = key();
    const QString shown = k;
    QSqlDatabase d = connection();
    db::Transaction t(d);
    if (m_state == State::Inserting && m_numbering) {
        k = m_numbering->take(d);
        // The key box follows the code really taken, so `inside` sees the same key through key()
        // as in its argument.
        m_boxes[m_key] = k;
    }
    if (m_state == State::Inserting) {
        // a typed code another row already has is refused by its name
        if (!m_numbering
            && db::fetchOne(d, QStringLiteral("SELECT 1 FROM ") + m_table + QStringLiteral(" WHERE ") + m_key + QStringLiteral(" = ?"), {k}))
            throw RegisterError{duplicateKeyText(m_key, k)};
        // The defaults must not name a column that is also a field, or the INSERT would list it
        // twice. An update does not write them.
        for (auto it = m_insertDefaults.begin(); it != m_insertDefaults.end(); ++it) {
            columns << it.key();
            values << it.value();
        }
        QStringList marks;
        // One mark more than there are columns, because the key comes first: three columns need
        // four marks.
        for (int i = 0; i <= columns.size(); ++i)
            marks << QStringLiteral("?");
        db::exec(d, QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" (") + m_key + QStringLiteral(", ") + columns.join(QStringLiteral(", "))
                        + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                 QVariantList{k} + values);
    } else {
        QStringList sets;
        for (const QString& c : columns)
            sets << c + QStringLiteral(" = ?");
        // The row is found by the key box, so that box must still hold the row's own key. The key
        // is bound last, as its mark is last.
        db::exec(d, QStringLiteral("UPDATE ") + m_table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + m_key
                        + QStringLiteral(" = ?"),
                 values + QVariantList{k});
    }
    // Runs after the row is written and before the commit, so dependent rows can refer to it. If
    // it throws, the commit is not reached.
    if (inside)
        inside(d, k);
    t.commit();
    // Worked out before the reset, which would lose the fact that the code was numbered.
    const bool renumbered = m_numbering && k != shown;
    m_numbering.reset();
    m_state = State::Browsing;
    m_list.reopen(d);
    // reopen makes the first row current; this returns to the saved one and loads its boxes.
    locate(k);
    // Told only after the commit, so the counter lock is not held while the operator reads.
    if (renumbered)
        prompts::info(renumberedText(shown, k));
    return k;
}

void RecordEditor::remove(const InTransaction& inside)
{
    // The key comes from the list's current row, not from the boxes, so typed changes do not
    // affect which row is deleted.
    const QString k = m_list.text(m_key);
    if (m_list.count() == 0)
        return;
    QSqlDatabase d = connection();
    db::Transaction t(d);
    db::exec(d, QStringLiteral("DELETE FROM ") + m_table + QStringLiteral(" WHERE ") + m_key + QStringLiteral(" = ?"), {k});
    if (inside)
        inside(d, k);
    t.commit();
    open();
}

QList<QSqlRecord> countries(QSqlDatabase d)
{
    return db::fetchAll(d, QStringLiteral("SELECT idPais, Pais FROM tbPais ORDER BY ") + db::Dialect::of(d).ciOrder(QStringLiteral("Pais")));
}

QList<QSqlRecord> states(QSqlDatabase d)
{
    // The table has a row per municipality, and DISTINCT reduces them to one per state.
    return db::fetchAll(d, QStringLiteral("SELECT DISTINCT SiglaUF, NomeUF, UF FROM tbMunicipio ORDER BY SiglaUF"));
}

QList<QSqlRecord> cities(QSqlDatabase d, const QString& state)
{
    // `state` is the UF value that states returns, not SiglaUF.
    return db::fetchAll(d, QStringLiteral("SELECT DISTINCT Munic, NomeMunic FROM tbMunicipio WHERE UF = ? ORDER BY ")
                               + db::Dialect::of(d).ciOrder(QStringLiteral("NomeMunic")),
                        {state});
}

void audit(TNucleo& nucleo, const ModuleAndUser& names, const QString& operation)
{
    TdtmSistema(nucleo).WriteSystemLog(names.module, names.user, operation);
}

} // namespace regfamily
