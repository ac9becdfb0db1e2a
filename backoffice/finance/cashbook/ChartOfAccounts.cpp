/*
 * Keeps two code tables, the chart of accounts and the history entries, with their list filters,
 * and the text rules for account numbers. Both tables take their six-digit codes from the same
 * helpers: one draws a code under a lock inside the insert's transaction, the other only previews
 * it. An account's grade and type are derived from the length of its number at each save. Account
 * changes can write a system log line in the same transaction, while history entries write none.
 * Each list keeps its filter in one shared state object.
 */
#include "backoffice/finance/cashbook/ChartOfAccounts.h"

#include "core/Counters.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/TextInput.h"

#include <stdexcept>

namespace {

// "%" + the text taken literally + "%".
QString holding(const QString& text) { return db::likeContains(text); }

// The next six-digit code of a table: one past both its highest all-digit
// code and its counter, under the counter's lock (the caller's transaction).
QString drawCode(QSqlDatabase db, const QString& table, const QString& column)
{
    // The lock comes before the highest code is read; in the other order two workstations could
    // read the same maximum and draw the same code.
    const qint64 last = counters::lock(db, table, QString());
    const qint64 highest =
        db::scalar(db, QStringLiteral("SELECT MAX(") + db::Dialect::of(db).digitsAsInteger(column) + QStringLiteral(") FROM ") + table)
            .toLongLong();
    // Taking the larger of the two covers codes stored without moving the counter, and deleted
    // codes the counter has already passed. With counter 41 and highest code 57 the result is
    // "000058".
    const qint64 next = std::max(last, highest) + 1;
    // Checked before the counter is set, so a full table leaves the counter as it was.
    if (next > 999999)
        throw std::overflow_error((table + QStringLiteral(": numeração esgotada")).toStdString());
    counters::set(db, table, QString(), next);
    return QString::number(next).rightJustified(6, QLatin1Char('0'));
}

// Computes the same number as drawCode but takes no lock and reserves nothing. It is a preview:
// another insert may take the code first, so the one returned by Insert is the one that counts.
QString peekCode(QSqlDatabase db, const QString& table, const QString& column)
{
    const qint64 highest =
        db::scalar(db, QStringLiteral("SELECT MAX(") + db::Dialect::of(db).digitsAsInteger(column) + QStringLiteral(") FROM ") + table)
            .toLongLong();
    const qint64 counter =
        db::scalar(db, QStringLiteral("SELECT Valor FROM tbContador WHERE Nome = ? AND Chave = ''"), {table}).toLongLong();
    return QString::number(std::max(highest, counter) + 1).rightJustified(6, QLatin1Char('0'));
}

// Throws rather than cutting the text. The callers run it before touching the database, so a text
// that is too long changes nothing.
void fits(const QString& field, const QString& value, int width)
{
    if (value.size() > width)
        throw std::invalid_argument(textinput::tooLongText(field, width, int(value.size())).toStdString());
}

} // namespace

namespace chartaccounts {

// The grade follows the count of digits: 1 to 3 digits give grades 1 to 3, 4 or 5 give 4, and 6 or
// more give 5. Only grade 5 is type "A". An empty number counts as grade 1.
Level LevelOf(const QString& digits)
{
    const int n = int(digits.size());
    if (n >= 6)
        return {QStringLiteral("5"), QStringLiteral("A")};
    if (n >= 4)
        return {QStringLiteral("4"), QStringLiteral("S")};
    return {QString::number(std::max(n, 1)), QStringLiteral("S")};
}

// Anything other than "S", an empty type included, reads as ANALÍTICA.
QString TypeCaption(const QString& type) { return type == u"S" ? QStringLiteral("SINTÉTICA") : QStringLiteral("ANALÍTICA"); }

QString MaskedNumber(const QString& digits)
{
    // The group widths add up to 12 digits: "110100100001" becomes "1.10.10.01.00001". A shorter
    // number stops where its digits end, so "1101" gives "1.10.1".
    static const int groups[] = {1, 2, 2, 2, 5};
    QString out;
    int at = 0;
    for (int g : groups) {
        if (at >= digits.size())
            break;
        if (!out.isEmpty())
            out += QLatin1Char('.');
        out += digits.mid(at, g);
        at += g;
    }
    // Digits past the twelfth follow the last group without a dot, so a number of up to 15 digits,
    // which Insert accepts, is shown whole.
    if (at < digits.size())
        out += digits.mid(at);
    return out;
}

// Counts up only the last five digits of a 12-character number: "110100100001" proposes
// "110100100002". Any other length, a tail that is not a number, or a tail of 99999 returns the
// text unchanged, so the seven leading digits never change.
QString NextNumberProposal(const QString& last)
{
    if (last.size() != 12)
        return last;
    bool ok = false;
    const int tail = last.right(5).toInt(&ok);
    if (!ok || tail >= 99999)
        return last;
    return last.left(7) + QString::number(tail + 1).rightJustified(5, QLatin1Char('0'));
}

// The code one lower, padded again to six digits: "000010" gives "000009". Text that is not a
// number gives an empty string.
QString CodeBelow(const QString& code)
{
    bool ok = false;
    const int n = code.toInt(&ok);
    return ok ? QString::number(n - 1).rightJustified(6, QLatin1Char('0')) : QString();
}

// Expects a row with Codigo, Conta and Descricao, the columns FindByNumber selects.
QString DuplicateNumberWarning(const QSqlRecord& found)
{
    return QStringList{QStringLiteral("CONTA QUE VOCÊ ESTÁ TENTANDO CADASTRAR JÁ EXISTE.\r\nCÓDIGO: ") + found.value(QStringLiteral("Codigo")).toString(),
                       QStringLiteral("CONTA.: ") + found.value(QStringLiteral("Conta")).toString(),
                       QStringLiteral("DESC..: ") + found.value(QStringLiteral("Descricao")).toString(),
                       QStringLiteral(" "),
                       QStringLiteral("UTILIZE UMA OUTRA CONTA DISPONÍVEL OU CANCELE"),
                       QStringLiteral("ESTA OPERAÇÃO."),
                       QStringLiteral(" "),
                       QStringLiteral("EM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO.")}
        .join(QStringLiteral("\r\n"));
}

void ListState::resetFilter()
{
    // The ranges come from a new object, so the defaults stay defined in one place. lastNumber and
    // lastNature are left alone, since they belong to data entry and not to the filter.
    const ListState fresh;
    codeFrom = fresh.codeFrom;
    codeTo = fresh.codeTo;
    numberFrom = fresh.numberFrom;
    numberTo = fresh.numberTo;
    description.clear();
    order = Order::Number;
}

ListState& ListState::instance()
{
    // One object for the whole process, so filter and order outlast whoever uses them.
    static ListState s;
    return s;
}

ChartOfAccounts::ChartOfAccounts(TNucleo& nucleo, QString system, QString user)
    : m_nucleo(nucleo), m_db(nucleo.conexao().GetAdoConnection()), m_system(std::move(system)), m_user(std::move(user))
{
}

QList<QSqlRecord> ChartOfAccounts::Refresh(const ListState& s) const
{
    const db::Dialect x = db::Dialect::of(m_db);
    QString order;
    switch (s.order) {
    case ListState::Order::Number: order = x.ciOrder(QStringLiteral("Conta")); break;
    case ListState::Order::Code: order = x.ciOrder(QStringLiteral("Codigo")); break;
    case ListState::Order::Description: order = x.ciOrder(QStringLiteral("Descricao")); break;
    }
    // COALESCE keeps accounts with a null number or description in play: compared as null they
    // would fail the test and vanish from the list under any filter. Only fixed column names are
    // joined into the SQL; the filter values are bound.
    return db::fetchAll(m_db,
                        QStringLiteral("SELECT Codigo, Conta, Descricao, Grau, Tipo, CD FROM tbPlanoContas WHERE Codigo BETWEEN ? AND ? "
                                       "AND COALESCE(Conta, '') BETWEEN ? AND ? AND ")
                            + x.ciLike(QStringLiteral("COALESCE(Descricao, '')"), QStringLiteral("?")) + QStringLiteral(" ORDER BY ")
                            + order,
                        {s.codeFrom, s.codeTo, s.numberFrom, s.numberTo, holding(s.description)});
}

QString ChartOfAccounts::NextCode() const { return peekCode(m_db, QStringLiteral("tbPlanoContas"), QStringLiteral("Codigo")); }

// Looks for an exact match on the plain digits, without the dots of MaskedNumber. Insert and
// Update do not call it, so a check for duplicates is up to the caller.
std::optional<QSqlRecord> ChartOfAccounts::FindByNumber(const QString& digits) const
{
    return db::fetchOne(m_db, QStringLiteral("SELECT Codigo, Conta, Descricao FROM tbPlanoContas WHERE Conta = ?"), {digits});
}

QString ChartOfAccounts::Insert(const QString& digits, const QString& nature, const QString& description, ListState& s)
{
    fits(QStringLiteral("CONTA"), digits, 15);
    fits(QStringLiteral("DESCRIÇÃO"), description, 200);
    const Level level = LevelOf(digits);
    db::Transaction t(m_db);
    // Must run inside the transaction opened above, because the counter's lock has to last until
    // the new row is committed.
    const QString code = drawCode(m_db, QStringLiteral("tbPlanoContas"), QStringLiteral("Codigo"));
    db::exec(m_db, QStringLiteral("INSERT INTO tbPlanoContas (Codigo, Conta, CD, Descricao, Grau, Tipo) VALUES (?, ?, ?, ?, ?, ?)"),
             {code, digits, nature, description, level.grade, level.type});
    if (m_auditSaves)
        audit(QStringLiteral("Ins. Conta - Cod.: ") + code + QStringLiteral(" Conta: ") + digits + QStringLiteral("Desc.: ") + description);
    t.commit();
    // Set only after the commit, so a failed insert leaves the last number and nature as they
    // were.
    s.lastNumber = digits;
    s.lastNature = nature;
    return code;
}

void ChartOfAccounts::Update(const QString& code, const QString& digits, const QString& nature, const QString& description)
{
    fits(QStringLiteral("CONTA"), digits, 15);
    fits(QStringLiteral("DESCRIÇÃO"), description, 200);
    // Worked out again from the new number: changing a five-digit number to six digits turns the
    // account from "S" into "A". The code itself is never changed.
    const Level level = LevelOf(digits);
    db::Transaction t(m_db);
    db::exec(m_db, QStringLiteral("UPDATE tbPlanoContas SET Conta = ?, CD = ?, Descricao = ?, Grau = ?, Tipo = ? WHERE Codigo = ?"),
             {digits, nature, description, level.grade, level.type, code});
    if (m_auditSaves)
        audit(QStringLiteral("Alt. Conta - Cod.: ") + code + QStringLiteral(" Conta: ") + digits + QStringLiteral("Desc.: ") + description);
    t.commit();
}

void ChartOfAccounts::Delete(const QString& code, const QString& digits, const QString& description)
{
    db::Transaction t(m_db);
    db::exec(m_db, QStringLiteral("DELETE FROM tbPlanoContas WHERE Codigo = ?"), {code});
    // Logged whatever m_auditSaves says, unlike inserts and updates. The number and description
    // passed in serve only this text; the row is found by its code.
    audit(QStringLiteral("Excl. Conta - Cod.: ") + code + QStringLiteral(" Conta: ") + digits + QStringLiteral("Desc.: ") + description);
    t.commit();
}

void ChartOfAccounts::audit(const QString& text) const
{
    // Writes on the same connection as the change, within the transaction its callers hold open,
    // so the log line and the change are committed together.
    TdtmSistema(m_nucleo).WriteSystemLog(m_db, m_system, m_user, text);
}

} // namespace chartaccounts

namespace historyentries {

void ListState::resetFilter()
{
    codeFrom = QStringLiteral("000001");
    codeTo = QStringLiteral("999999");
    text.clear();
    order = Order::Code;
}

// Codes are compared as text, which agrees with number order only because they are padded to six
// digits. The sort order does not count as a filter.
bool ListState::filterOn() const { return codeFrom > QStringLiteral("000001") || codeTo < QStringLiteral("999999") || !text.isEmpty(); }

ListState& ListState::instance()
{
    static ListState s;
    return s;
}

QList<QSqlRecord> Refresh(QSqlDatabase db, const ListState& s)
{
    const db::Dialect x = db::Dialect::of(db);
    QString order;
    switch (s.order) {
    case ListState::Order::Code: order = x.ciOrder(QStringLiteral("Codhis")); break;
    case ListState::Order::Text: order = x.ciOrder(QStringLiteral("Historico")); break;
    // Many entries can share a nature or a kind, so the code is added as a second key to keep
    // their order fixed.
    case ListState::Order::Nature: order = x.ciOrder(QStringLiteral("TipMov")) + QStringLiteral(", ") + x.ciOrder(QStringLiteral("Codhis")); break;
    case ListState::Order::Kind: order = x.ciOrder(QStringLiteral("Tiphis")) + QStringLiteral(", ") + x.ciOrder(QStringLiteral("Codhis")); break;
    }
    return db::fetchAll(db,
                        QStringLiteral("SELECT Codhis, Historico, TipMov, Tiphis FROM tbMovHistoricos WHERE Codhis BETWEEN ? AND ? AND ")
                            + x.ciLike(QStringLiteral("COALESCE(Historico, '')"), QStringLiteral("?")) + QStringLiteral(" ORDER BY ")
                            + order,
                        {s.codeFrom, s.codeTo, holding(s.text)});
}

QString NextCode(QSqlDatabase db) { return peekCode(db, QStringLiteral("tbMovHistoricos"), QStringLiteral("Codhis")); }

QString Insert(QSqlDatabase db, const QString& text, const QString& nature, const QString& document)
{
    fits(QStringLiteral("HISTÓRICO"), text, 100);
    // Needed although only one row is inserted: drawing the code and storing the row must be
    // committed together.
    db::Transaction t(db);
    const QString code = drawCode(db, QStringLiteral("tbMovHistoricos"), QStringLiteral("Codhis"));
    db::exec(db, QStringLiteral("INSERT INTO tbMovHistoricos (Codhis, Historico, TipMov, Tiphis) VALUES (?, ?, ?, ?)"),
             {code, text, nature, document});
    t.commit();
    return code;
}

void Update(QSqlDatabase db, const QString& code, const QString& text, const QString& nature, const QString& document)
{
    fits(QStringLiteral("HISTÓRICO"), text, 100);
    // A single statement, so no transaction is opened here. The parameter named document is stored
    // in Tiphis, and nature in TipMov.
    db::exec(db, QStringLiteral("UPDATE tbMovHistoricos SET Historico = ?, TipMov = ?, Tiphis = ? WHERE Codhis = ?"),
             {text, nature, document, code});
}

void Delete(QSqlDatabase db, const QString& code)
{
    db::exec(db, QStringLiteral("DELETE FROM tbMovHistoricos WHERE Codhis = ?"), {code});
}

} // namespace historyentries
