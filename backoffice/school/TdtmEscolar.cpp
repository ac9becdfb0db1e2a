/*
 * Reads and writes the school tables, the school columns of Clientes and the receivables in
 * tbContas01 over the connection TNucleo holds. The Open methods and the student search run a
 * query and leave its rows in a member row set, which callers then read through the accessors.
 * m_qry is shared: student school data and a single instalment each replace what the other left
 * there. Writes put the row and its log entry in one transaction, and the contact methods reopen
 * their list after the commit. Fee generation validates the student and the range first, then
 * hands a title to TdmFinanceiro.
 */
#include "backoffice/school/TdtmEscolar.h"

#include "backoffice/finance/TdmFinanceiro.h"
#include "core/Counters.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tparametro.h"

#include <QDateTime>
#include <QTime>

#include <stdexcept>

namespace {

// Literals here carry accents and "º", so they are decoded explicitly as UTF-8.
QString u(const char* s) { return QString::fromUtf8(s); }

// The register's text columns are NOT NULL: a field left empty is "".
QString text(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

// Takes the rows by value so a query result can be moved into the set. Ending on first() matters:
// callers such as GenerateMonthlyFees read a value straight after opening, without positioning the
// set themselves.
void fill(RowSet& set, QList<QSqlRecord> rows)
{
    set.rows = std::move(rows);
    set.first();
}

} // namespace

// Keeps a reference, not a copy, so the TNucleo must outlive this object. No query runs here; the
// row sets stay empty until a method opens them.
TdtmEscolar::TdtmEscolar(TNucleo& nucleo) : m_nucleo(nucleo) {}

// Asked of the TNucleo on each call, not cached. Methods that open a transaction while their
// helpers call db() again rely on getting the same connection back.
QSqlDatabase TdtmEscolar::db() const { return m_nucleo.conexao().GetAdoConnection(); }

// Writes on db(), so a call made between a caller's transaction start and its commit belongs to
// that transaction.
void TdtmEscolar::log(const QString& module, const QString& user, const QString& text)
{
    TdtmSistema(m_nucleo).WriteSystemLog(db(), module, user, text);
}

// Table and column names cannot be bound as parameters, so both are joined into the SQL text and
// must be fixed names from code, as in the three callers below.
int TdtmEscolar::ReserveId(QSqlDatabase c, const QString& table, const QString& key)
{
    // shown by the register before its row is written: reserved on the
    // table's counter, so a second workstation gets the next
    return int(counters::reserveNext(c, table, [&] {
        // MAX over an empty table is NULL; COALESCE turns it into 0, so the counter gets a number
        // even before the first row exists.
        return db::scalar(c, u("SELECT COALESCE(MAX(") + key + u("), 0) FROM ") + table).toLongLong();
    }));
}

// Only the presence of a row counts, so callers select the constant 1. Values belong in params;
// the sql text holds just the placeholders.
bool TdtmEscolar::exists(const QString& sql, const QVariantList& params) { return db::fetchOne(db(), sql, params).has_value(); }

// ------------------------------------------------------------ lookups

void TdtmEscolar::OpenGrades()
{
    fill(m_qryGrau, db::fetchAll(db(), u("SELECT idGrauEnsino, desGrauEnsino FROM tbEscolarGrauEnsino ORDER BY idGrauEnsino")));
}

void TdtmEscolar::OpenShifts()
{
    fill(m_qryTurno, db::fetchAll(db(), u("SELECT idTurnoEnsino, desTurnoEnsino FROM tbEscolarTurnoEnsino ORDER BY idTurnoEnsino")));
}

// The returned count lets a caller tell a grade without periods (0) without touching the row set.
// The years anoInicial and anoFinal come along for checking a student's year of study.
int TdtmEscolar::OpenPeriodsOfGrade(int gradeId)
{
    fill(m_qryPeriodoGrau, db::fetchAll(db(),
                                        u("SELECT idPeriodoGrauEnsino, idGrauEnsino, desPeriodoGrauEnsino, anoInicial, anoFinal "
                                          "FROM tbEscolarPeriodoGrauEnsino WHERE idGrauEnsino = ? ORDER BY idGrauEnsino, idPeriodoGrauEnsino"),
                                        {gradeId}));
    return m_qryPeriodoGrau.count();
}

int TdtmEscolar::NextGradeId() { return ReserveId(db(), u("tbEscolarGrauEnsino"), u("idGrauEnsino")); }
int TdtmEscolar::NextPeriodId() { return ReserveId(db(), u("tbEscolarPeriodoGrauEnsino"), u("idPeriodoGrauEnsino")); }
int TdtmEscolar::NextShiftId() { return ReserveId(db(), u("tbEscolarTurnoEnsino"), u("idTurnoEnsino")); }

QString TdtmEscolar::NextContactId()
{
    // taken when the contact is written: under the lock of the counter
    // "tbEscolarContatoAluno", which SaveContact's transaction holds until
    // its row is written
    QSqlDatabase c = db();
    // idContato is text with leading zeros, so the dialect turns it into a number before MAX; the
    // comparison is then by value and not by characters.
    const db::Dialect x = db::Dialect::of(c);
    db::Transaction t(c);
    counters::lock(c, u("tbEscolarContatoAluno"));
    // The number is derived from the stored rows alone: two calls with no contact written between
    // them give the same id. With 41 as the highest id this yields 42, and 1 when the table is
    // empty.
    const qint64 next = db::scalar(c, u("SELECT COALESCE(MAX(") + x.digitsAsInteger(u("idContato")) + u("), 0) + 1 FROM tbEscolarContatoAluno"))
                            .toLongLong();
    t.commit();
    // Width 10, base 10, padded with zeros: 42 becomes "0000000042". The width is a minimum, so a
    // longer number would not be cut.
    return QStringLiteral("%1").arg(next, 10, 10, QLatin1Char('0'));
}

// The three InUse checks look for a customer row pointing at the id; DeleteRegisterRow uses them
// to keep students from referring to a deleted row.
bool TdtmEscolar::GradeInUse(int id) { return exists(u("SELECT 1 FROM Clientes WHERE EscolarGrauEnsino = ?"), {id}); }
bool TdtmEscolar::PeriodInUse(int id) { return exists(u("SELECT 1 FROM Clientes WHERE EscolarPeriodoGrauEnsino = ?"), {id}); }
bool TdtmEscolar::ShiftInUse(int id) { return exists(u("SELECT 1 FROM Clientes WHERE EscolarTurnoEnsino = ?"), {id}); }
// A grade is referred to from two places, customers and periods, so deleting one needs this check
// besides GradeInUse.
bool TdtmEscolar::GradeHasPeriods(int gradeId)
{
    return exists(u("SELECT 1 FROM tbEscolarPeriodoGrauEnsino WHERE idGrauEnsino = ?"), {gradeId});
}
bool TdtmEscolar::ContactExists(const QString& contactId)
{
    return exists(u("SELECT 1 FROM tbEscolarContatoAluno WHERE idContato = ?"), {contactId});
}

namespace {

// The names that differ between the three registers, so that one set of statements can serve them.
// The pointers refer to string literals and stay valid for the whole run; name is the word used in
// the log text.
struct RegisterTable {
    const char *table, *key, *description, *name;
};

RegisterTable registerTable(TdtmEscolar::Register reg)
{
    switch (reg) {
    case TdtmEscolar::Register::Shift: return {"tbEscolarTurnoEnsino", "idTurnoEnsino", "desTurnoEnsino", "Turno"};
    case TdtmEscolar::Register::Grade: return {"tbEscolarGrauEnsino", "idGrauEnsino", "desGrauEnsino", "Ensino"};
    // Period leaves the switch for the return below it, which gives the function a value on every
    // path.
    case TdtmEscolar::Register::Period: break;
    }
    return {"tbEscolarPeriodoGrauEnsino", "idPeriodoGrauEnsino", "desPeriodoGrauEnsino", "Periodo"};
}

} // namespace

void TdtmEscolar::SaveRegisterRow(Register reg, const RegisterRow& row, const QString& module, const QString& user)
{
    // Trimming is only for the test: a description of blanks is refused, but one with blanks
    // around it is stored as typed.
    if (row.description.trimmed().isEmpty())
        throw std::invalid_argument("Descrição vazia");
    // Equal years pass, which covers a one-year period as well as 0 and 0 for a period without
    // years. Both checks come before the transaction, so a refused row touches nothing.
    if (reg == Register::Period && row.lastYear < row.firstYear)
        throw std::invalid_argument("Ano Final menor que o Ano Inicial!");
    const RegisterTable t = registerTable(reg);
    const QString table = u(t.table), key = u(t.key), desc = u(t.description);
    QSqlDatabase d = db();
    db::Transaction tx(d);
    // The id alone decides between update and insert. An id just taken from NextGradeId,
    // NextPeriodId or NextShiftId has no row yet and so leads to an INSERT.
    const bool present = exists(u("SELECT 1 FROM ") + table + u(" WHERE ") + key + u(" = ?"), {row.id});
    // Periods have their own statements because they also carry the grade and the two years;
    // shifts and grades have just a key and a description and share the generic ones below.
    if (reg == Register::Period) {
        if (present)
            db::exec(d, u("UPDATE tbEscolarPeriodoGrauEnsino SET desPeriodoGrauEnsino = ?, idGrauEnsino = ?, anoInicial = ?, anoFinal = ? "
                          "WHERE idPeriodoGrauEnsino = ?"),
                     {row.description, row.gradeId, row.firstYear, row.lastYear, row.id});
        else
            db::exec(d, u("INSERT INTO tbEscolarPeriodoGrauEnsino (idPeriodoGrauEnsino, idGrauEnsino, desPeriodoGrauEnsino, anoInicial, "
                          "anoFinal) VALUES (?, ?, ?, ?, ?)"),
                     {row.id, row.gradeId, row.description, row.firstYear, row.lastYear});
    } else if (present) {
        db::exec(d, u("UPDATE ") + table + u(" SET ") + desc + u(" = ? WHERE ") + key + u(" = ?"), {row.description, row.id});
    } else {
        db::exec(d, u("INSERT INTO ") + table + u(" (") + key + u(", ") + desc + u(") VALUES (?, ?)"), {row.id, row.description});
    }
    // Logged before the commit, so the register row and its log entry are committed together.
    log(module, user, u("Ins./Edit. ") + u(t.name) + u(": ") + row.description);
    tx.commit();
}

// Refusals are returned as text for the user, not thrown. An empty string means nothing stood in
// the way: the row was deleted, or there was no row with that id.
QString TdtmEscolar::DeleteRegisterRow(Register reg, int id, const QString& module, const QString& user)
{
    switch (reg) {
    case Register::Shift:
        if (ShiftInUse(id))
            return u("Já existem Alunos neste Turno, exclua-os primeiro.");
        break;
    case Register::Grade:
        // Either kind of reference blocks the deletion: students in the grade, or periods defined
        // under it.
        if (GradeInUse(id) || GradeHasPeriods(id))
            return u("Existem dados associados a este Ensino, exclua-os primeiro.");
        break;
    case Register::Period:
        if (PeriodInUse(id))
            return u("Já existem Alunos neste Periodo, exclua-os primeiro.");
        break;
    }
    const RegisterTable t = registerTable(reg);
    QSqlDatabase d = db();
    db::Transaction tx(d);
    // The description must be read before the DELETE because the log entry quotes it.
    const auto r = db::fetchOne(d, u("SELECT ") + u(t.description) + u(" FROM ") + u(t.table) + u(" WHERE ") + u(t.key) + u(" = ?"), {id});
    // An id without a row ends here with nothing written and no log entry.
    if (!r)
        return QString();
    log(module, user, u("Excluindo ") + u(t.name) + u(": ") + r->value(0).toString());
    db::exec(d, u("DELETE FROM ") + u(t.table) + u(" WHERE ") + u(t.key) + u(" = ?"), {id});
    tx.commit();
    return QString();
}

// ------------------------------------------------- students and contacts

int TdtmEscolar::SearchStudents(SearchKind kind, const QString& text)
{
    // The column and the order are picked from fixed names, as they go into the SQL text; what the
    // user typed is only ever bound. Results are sorted by name unless the search is by
    // responsible person or registration, which sort by their own column.
    QString column, order = u("c.nomcli");
    bool trim = false;
    switch (kind) {
    case SearchKind::Name: column = u("c.nomcli"); break;
    case SearchKind::Responsible: column = order = u("c.nomfan"); break;
    // Blanks around a code or a CPF are never part of it, so these two kinds trim the text; the
    // name and address kinds search for it exactly as typed, blanks included.
    case SearchKind::Registration: column = order = u("c.codcli"); trim = true; break;
    case SearchKind::Address: column = u("c.End1"); break;
    case SearchKind::District: column = u("c.Baidados"); break;
    case SearchKind::Cpf: column = u("c.CPF"); trim = true; break;
    }
    const db::Dialect x = db::Dialect::of(db());
    // The outer joins keep customers whose grade, period or shift is unset or no longer exists.
    // With inner joins they would vanish from the search.
    fill(m_qryConsAluno,
         db::fetchAll(db(),
                      u("SELECT c.codcli, c.nomcli, c.fon1, c.end1, c.ref1, c.BaiDados, c.cep1, c.dtacad, g.desGrauEnsino, "
                        "p.desPeriodoGrauEnsino, t.desTurnoEnsino, c.EscolarVlrMensalidade, c.EscolarDescMensalidade FROM Clientes c "
                        "LEFT OUTER JOIN tbEscolarGrauEnsino g ON g.idGrauEnsino = c.EscolarGrauEnsino "
                        "LEFT OUTER JOIN tbEscolarPeriodoGrauEnsino p ON p.idPeriodoGrauEnsino = c.EscolarPeriodoGrauEnsino "
                        "LEFT OUTER JOIN tbEscolarTurnoEnsino t ON t.idTurnoEnsino = c.EscolarTurnoEnsino WHERE ")
                          + x.ciLike(column, u("?")) + u(" ORDER BY ") + order,
                      {db::likeContains(trim ? text.trimmed() : text)}));
    return m_qryConsAluno.count();
}

QString TdtmEscolar::FindStudentCode(const QString& text)
{
    const db::Dialect x = db::Dialect::of(db());
    // Several codes can contain the text; the ordering makes the lowest one win. Searching "12"
    // among "000120" and "000012" gives "000012".
    const auto r = db::fetchOne(db(), u("SELECT codcli FROM Clientes WHERE ") + x.like(u("CODCLI"), u("?")) + u(" ORDER BY codcli"),
                                {db::likeContains(text.trimmed())});
    return r ? r->value(0).toString() : QString();
}

QList<TdtmEscolar::RegisterRow> TdtmEscolar::RegisterRows(Register reg)
{
    // All three queries put the id first and the description second, because the loop below reads
    // by position. Periods add grade, first year and last year as columns 2 to 4; changing the
    // order of a SELECT means changing the loop.
    const QString sql = reg == Register::Shift   ? u("SELECT idTurnoEnsino, desTurnoEnsino FROM tbEscolarTurnoEnsino ORDER BY idTurnoEnsino")
                        : reg == Register::Grade ? u("SELECT idGrauEnsino, desGrauEnsino FROM tbEscolarGrauEnsino ORDER BY idGrauEnsino")
                                                 : u("SELECT idPeriodoGrauEnsino, desPeriodoGrauEnsino, idGrauEnsino, anoInicial, anoFinal "
                                                     "FROM tbEscolarPeriodoGrauEnsino ORDER BY idPeriodoGrauEnsino");
    QList<RegisterRow> out;
    for (const QSqlRecord& r : db::fetchAll(db(), sql)) {
        RegisterRow row;
        row.id = r.value(0).toInt();
        row.description = r.value(1).toString();
        // The other registers select just two columns, so positions 2 to 4 exist for periods
        // alone. A null year reads as 0, the value that stands for no years.
        if (reg == Register::Period) {
            row.gradeId = r.value(2).toInt();
            row.firstYear = r.value(3).toInt();
            row.lastYear = r.value(4).toInt();
        }
        out << row;
    }
    return out;
}

QList<QSqlRecord> TdtmEscolar::StudentLookup()
{
    // A customer without a due day is listed with 0, which GenerateMonthlyFees refuses as a due
    // day.
    return db::fetchAll(db(), u("SELECT codcli, nomcli, COALESCE(EscolarDiaVencimentoMensal, 0) AS EscolarDiaVencimentoMensal, "
                                "EscolarDescMensalidade, EscolarVlrMensalidade FROM Clientes ORDER BY ")
                                  + db::Dialect::of(db()).ciOrder(u("nomcli")));
}

bool TdtmEscolar::OpenStudentSchoolData(const QString& studentCode)
{
    QSqlDatabase d = db();
    // These three updates have no student in their WHERE: opening one student fills the nulls of
    // every customer row. They must run before the SELECT, which reads the columns without a
    // COALESCE of its own.
    db::exec(d, u("UPDATE Clientes SET EscolarAnoEnsino = 0 WHERE EscolarAnoEnsino IS NULL"));
    db::exec(d, u("UPDATE Clientes SET EscolarDiaVencimentoMensal = 0 WHERE EscolarDiaVencimentoMensal IS NULL"));
    db::exec(d, u("UPDATE Clientes SET cep1 = '' WHERE cep1 IS NULL"));
    // Replaces m_qry, including an instalment left there by OpenInstallment. Descriptions of
    // missing grades, periods and shifts come back as empty text, not null.
    fill(m_qry, db::fetchAll(d,
                             u("SELECT c.Nomcli AS Aluno, COALESCE(g.desGrauEnsino, '') AS GrauEnsino, "
                               "COALESCE(p.desPeriodoGrauEnsino, '') AS Periodo, c.EscolarAnoEnsino AS Ano, "
                               "COALESCE(t.desTurnoEnsino, '') AS Turno, c.NomFan AS Responsavel, c.CPF, c.cep1 AS CEP, "
                               "c.EscolarDiaVencimentoMensal FROM Clientes c "
                               "LEFT OUTER JOIN tbEscolarGrauEnsino g ON g.idGrauEnsino = c.EscolarGrauEnsino "
                               "LEFT OUTER JOIN tbEscolarPeriodoGrauEnsino p ON p.idPeriodoGrauEnsino = c.EscolarPeriodoGrauEnsino "
                               "LEFT OUTER JOIN tbEscolarTurnoEnsino t ON t.idTurnoEnsino = c.EscolarTurnoEnsino WHERE c.Codcli = ?"),
                             {studentCode}));
    return !m_qry.isEmpty();
}

int TdtmEscolar::OpenStudentContacts(const QString& studentCode)
{
    fill(m_lstContatosAluno, db::fetchAll(db(),
                                          u("SELECT idContato, idAluno, nmContato, GrauParentesco, Fone1, Fone2, Email "
                                            "FROM tbEscolarContatoAluno WHERE idAluno = ? ORDER BY idContato"),
                                          {studentCode}));
    return m_lstContatosAluno.count();
}

// A filled id that has no row is inserted under that same id, so the presence of the row, not the
// emptiness of the id, chooses between insert and update.
QString TdtmEscolar::SaveContact(const Contact& c, const QString& studentCode, const QString& module, const QString& user)
{
    QSqlDatabase d = db();
    // Has to start before NextContactId: the counter lock taken there must last until the
    // contact's row is written, or two workstations could compute the same number.
    db::Transaction tx(d);
    const QString id = c.id.isEmpty() ? NextContactId() : c.id;
    const QString quoted = QLatin1Char('\'') + c.name + QLatin1Char('\'');
    if (ContactExists(id)) {
        // idAluno is not among the updated columns, so saving an existing contact never moves it
        // to another student; studentCode then serves the log and the reopening of the list.
        db::exec(d,
                 u("UPDATE tbEscolarContatoAluno SET nmContato = ?, GrauParentesco = ?, Fone1 = ?, Fone2 = ?, Email = ? WHERE idContato = ?"),
                 {text(c.name), text(c.relationship), text(c.phone1), text(c.phone2), text(c.email), id});
        log(module, user, u("Alterado Contato") + quoted + u(" do Aluno: ") + studentCode);
    } else {
        db::exec(d,
                 u("INSERT INTO tbEscolarContatoAluno (idContato, idAluno, nmContato, GrauParentesco, Fone1, Fone2, Email) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {id, studentCode, text(c.name), text(c.relationship), text(c.phone1), text(c.phone2), text(c.email)});
        log(module, user, u("Criado Contato") + quoted + u(" do Aluno: ") + studentCode);
    }
    tx.commit();
    // Reopened after the commit, so lstContatosAluno shows the stored rows and stands on its first
    // one again.
    OpenStudentContacts(studentCode);
    return id;
}

// contactName comes from the caller and is used only in the log text; the row is found by
// contactId alone. The log entry is written even if no row had that id.
void TdtmEscolar::DeleteContact(const QString& studentCode, const QString& contactId, const QString& contactName, const QString& module,
                                const QString& user)
{
    QSqlDatabase d = db();
    db::Transaction tx(d);
    db::exec(d, u("DELETE FROM tbEscolarContatoAluno WHERE idContato = ?"), {contactId});
    log(module, user, u("Excluido Contato'") + contactName + u("' do Aluno: ") + studentCode);
    tx.commit();
    OpenStudentContacts(studentCode);
}

// ------------------------------------------------------------ accounts

void TdtmEscolar::RefreshLateCharges()
{
    QSqlDatabase d = db();
    const QDateTime now = QDateTime::currentDateTime();
    // The horizon reaches about ten years ahead, so instalments not yet due are refreshed too and
    // get a negative DiasAtrazo. Rows without a due date fail the comparison and are left alone.
    const QDateTime horizon(QDate::currentDate().addDays(3651), QTime(0, 0));
    const Money interestRate = m_nucleo.parametro().GetWJXTaxaPadraoparaRecebimentos();
    const Money fineRate = m_nucleo.parametro().GetWJXTaxaMultaParaRecebimentos();
    db::Transaction tx(d);
    const QList<QSqlRecord> rows = db::fetchAll(
        d, u("SELECT idxcr1, Venc, Dtapag, Vlrpag, Status, Valor, Desconto, TotJuros, Protesto FROM tbContas01 WHERE Venc < ? "
             "AND (Status = 0 OR Vlrpag <= 0)"),
        {horizon});
    // Both statements are prepared once and executed per row. The first changes only the days and
    // leaves interest, fine and balance as stored; the second rewrites all four.
    db::Prepared daysOnly(d, u("UPDATE tbContas01 SET DiasAtrazo = ? WHERE idxcr1 = ?"));
    db::Prepared charges(d, u("UPDATE tbContas01 SET DiasAtrazo = ?, TotJuros = ?, Protesto = ?, Saldo = ? WHERE idxcr1 = ?"));
    for (const QSqlRecord& r : rows) {
        const Money paid = Money::fromDb(r.value(u("Vlrpag")));
        const bool open = r.value(u("Status")).toInt() == 0;
        // Once something has been paid, the charges and the balance are no longer recalculated
        // here.
        if (paid.isPositive()) {
            // a part payment: days since it was paid
            if (open)
                daysOnly.exec({std::max<qint64>(0, r.value(u("Dtapag")).toDateTime().daysTo(now)), r.value(0)});
            continue;
        }
        // daysTo counts calendar days and ignores the hour: due yesterday is 1 day late at any
        // time today, due tomorrow is -1.
        const int days = int(r.value(u("Venc")).toDateTime().daysTo(now));
        // A row that is not open but has nothing paid gets its day count only; its charges stay as
        // they were.
        if (!open) {
            daysOnly.exec({days, r.value(0)});
            continue;
        }
        // The stored interest and fine are the starting values, so they survive when the
        // instalment is not late or the rate is not positive.
        Money interest = Money::fromDb(r.value(u("TotJuros")));
        Money fine = Money::fromDb(r.value(u("Protesto")));
        const Money value = Money::fromDb(r.value(u("Valor")));
        // 3000 is 100 for the percentage times 30 days. The daily amount is rounded to four
        // decimals before the multiplication: 300.00 at 2 per month is 0.2000 a day, so 10 days
        // give 2.00. It is computed afresh from the value, so repeated runs do not compound it.
        if (days > 0 && interestRate.isPositive())
            interest = value.mul(interestRate).divInt(3000).rounded(4, Money::Rounding::HalfAwayFromZero) * days;
        // Charged once, whatever the number of days: 2 percent of 300.00 is 6.00 on the first late
        // day and on the hundredth.
        if (days > 0 && fineRate.isPositive())
            fine = value.percent(fineRate).rounded(4, Money::Rounding::HalfAwayFromZero);
        // With value 300.00, no discount, interest 2.00 and fine 6.00 the balance is 308.00.
        // Rounding to two decimals happens only on this final sum, while interest and fine are
        // stored with their four decimals.
        const Money balance = (value - Money::fromDb(r.value(u("Desconto"))) + interest + fine - paid).round2();
        charges.exec({days, QVariant::fromValue(interest), QVariant::fromValue(fine), QVariant::fromValue(balance), r.value(0)});
    }
    tx.commit();
}

// Worked through for fees of 100 and 200 with interest 3, no fine, discount 30 and 273 paid: the
// first gets interest 1.50, discount 10 and paid 91.50; the second takes the remaining 1.50, 20
// and 181.50. The result has one entry per fee, in the order of values.
QList<TdtmEscolar::FeeShare> TdtmEscolar::SpreadSettlement(const QList<Money>& values, Money interest, Money fine, Money discount,
                                                          Money paid)
{
    QList<FeeShare> out;
    if (values.isEmpty())
        return out;
    Money principal;
    for (const Money& v : values)
        principal = principal + v;
    // The test for a positive principal avoids a division by zero when the fees add up to nothing;
    // the discount ratio is then 0.
    const Money ratio = principal.isPositive() ? discount.div(principal) : Money();
    const qint64 n = values.size();
    const Money interestShare = interest.divInt(n), fineShare = fine.divInt(n);
    // What is still to be handed out of each amount. Taking the rounded shares off these, and
    // giving the rest to the last fee, keeps cents lost in rounding from disappearing.
    Money ri = interest, rf = fine, rd = discount, rp = paid;
    for (qsizetype i = 0; i < values.size(); ++i) {
        FeeShare s;
        // once the amount paid is used up the remaining fees are left out
        if (!rp.isPositive()) {
            // An all-zero share is still appended, so index i of the result keeps matching index i
            // of values.
            out.append(s);
            continue;
        }
        // the last fee, or one the rest of the payment does not pass, takes
        // whatever remains
        const bool last = i == values.size() - 1 || rp <= values[i];
        s.interest = !ri.isPositive() ? Money() : (last ? ri : interestShare).round2();
        s.fine = !rf.isPositive() ? Money() : (last ? rf : fineShare).round2();
        s.discount = !rd.isPositive() ? Money() : (last ? rd : values[i].mul(ratio)).round2();
        s.paid = (last ? rp : values[i] + s.interest + s.fine - s.discount).round2();
        // Interest and fine can lift a share above what is left of the payment, so it is capped
        // there.
        if (rp < s.paid)
            s.paid = rp.round2();
        ri = ri - s.interest;
        rf = rf - s.fine;
        rd = rd - s.discount;
        rp = rp - s.paid;
        out.append(s);
    }
    return out;
}

// November 2024 to February 2025 gives (11, 2024), (12, 2024), (1, 2025), (2, 2025). Within one
// year a start month after the end month gives an empty list, which GenerateMonthlyFees turns into
// an error. The order of the years is not checked here but by that caller.
QList<QPair<int, int>> TdtmEscolar::FeeMonths(const FeeRange& r)
{
    QList<QPair<int, int>> out;
    if (r.startYear == r.endYear) {
        for (int m = r.startMonth; m <= r.endMonth; ++m)
            out.append({m, r.startYear});
        return out;
    }
    for (int m = r.startMonth; m <= 12; ++m)
        out.append({m, r.startYear});
    for (int m = 1; m <= r.endMonth; ++m)
        out.append({m, r.endYear});
    return out;
}

// Day 31 gives 30 April, 31 May and 28 February. The month must be 1 to 12 and dueDay at least 1,
// which GenerateMonthlyFees verifies beforehand.
QDate TdtmEscolar::FeeDueDate(int dueDay, int month, int year)
{
    const QDate first(year, month, 1);
    const int last = month == 2 ? 28 : first.daysInMonth();
    return QDate(year, month, std::min(dueDay, last));
}

int TdtmEscolar::GenerateMonthlyFees(const FeeRange& r, const QString& module, const QString& user)
{
    // Besides checking that the student exists, this leaves the row in m_qry from which the due
    // day is read next, so nothing may reopen m_qry in between.
    if (!OpenStudentSchoolData(r.student))
        throw std::invalid_argument("Aluno não cadastrado: " + r.student.toStdString());
    const int dueDay = m_qry.value(u("EscolarDiaVencimentoMensal")).toInt();
    if (dueDay < 1 || dueDay > 31)
        throw std::invalid_argument("Dia de vencimento da mensalidade inválido");
    if (r.startMonth < 1 || r.startMonth > 12 || r.endMonth < 1 || r.endMonth > 12)
        throw std::invalid_argument("Mês da mensalidade inválido");
    if (r.startYear < 1 || r.endYear < r.startYear)
        throw std::invalid_argument("Ano da mensalidade inválido");
    const QList<QPair<int, int>> months = FeeMonths(r);
    // Also guards instalments.last() further down, which needs at least one element.
    if (months.isEmpty())
        throw std::invalid_argument("Período de mensalidades vazio");

    const db::Dialect x = db::Dialect::of(db());
    // The pattern has no wildcards, so the whole description must match, in any case. With several
    // matches the lowest code is used; with none the title gets an empty payment form.
    const auto op = db::fetchOne(db(), u("SELECT CODOPE FROM Operac WHERE ") + x.ciLike(u("DESCRI"), u("?")) + u(" ORDER BY CODOPE"),
                                 {u("a prazo")});

    TdmFinanceiro::ReceivableTitle t;
    t.company = r.company;
    t.customer = r.student;
    t.paymentForm = op ? op->value(0).toString() : QString();
    t.chartAccount = r.account;
    t.note = r.note;
    t.emission = QDate::currentDate();
    t.count = int(months.size());
    // Four months at 150.00 make a title of 600.00. The discount is not taken off here; it goes on
    // each instalment.
    t.value = t.total = r.monthlyValue * t.count;
    QList<TdmFinanceiro::ReceivableInstalment> instalments;
    for (const auto& [month, year] : months) {
        TdmFinanceiro::ReceivableInstalment i;
        // The calendar month in two digits, not a running number: a range from November to
        // February is numbered 11, 12, 01, 02.
        i.number = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
        i.due = FeeDueDate(dueDay, month, year);
        i.value = r.monthlyValue;
        i.discount = r.discount;
        i.history = r.note;
        instalments.append(i);
    }
    // the title falls due with its last fee
    t.firstDue = instalments.last().due;
    TdmFinanceiro fin(m_nucleo);
    const TdmFinanceiro::TitleKeys k = fin.InsertReceivableTitle(t, instalments, module, user);
    return k.titleId;
}

// ------------------------------------------------- a student's instalments

QString TdtmEscolar::MonthText(const QDate& due)
{
    return due.isValid() ? QString::number(due.month()) + QLatin1Char('/') + QString::number(due.year()) : QString();
}

// The one query behind the account lists and OpenInstallment, so all of them have the same
// columns. condition is joined into the SQL and must be fixed text using the aliases cf, E, c or
// p; its values go through params in the order of the placeholders.
int TdtmEscolar::openAccounts(const QString& condition, const QVariantList& params, RowSet& into)
{
    // The amount due before any payment: value 100, discount 10, interest 2 and fine 3 give 95.
    // The COALESCE calls matter, since one null would make the whole sum null.
    const QString net = u("COALESCE(cf.Valor, 0) - COALESCE(cf.Desconto, 0) + (COALESCE(cf.TotJuros, 0) + COALESCE(cf.Protesto, 0))");
    const QString paid = u("(COALESCE(cf.Vlrpag, 0) + COALESCE(cf.Vlrpag2, 0))");
    QList<QSqlRecord> rows = db::fetchAll(
        db(),
        u("SELECT cf.codemp, cf.idxcr1, cf.Numtit, cf.Codcli AS idAluno, cf.NumParc, cf.Venc, cf.DiasAtrazo AS Atraso, cf.DiasAtrazo, "
          "cf.Vlrtot, cf.Vlrpag, cf.Dtapag, ")
            + net + u(" AS ValorLiq, ") + paid + u(" AS VlrpagTot, cf.Valor, cf.TotJuros, cf.Protesto, cf.Desconto, cf.PlanoConta, ")
            + u("cf.codpag, cf.Saldo, cf.Status AS stcf, cf.numlote, E.NOMFAN AS Empresa, c.Nomcli AS Aluno, c.Nomcli, "
                "COALESCE(c.Nomfan, '') AS Responsavel, c.CPF, c.EscolarAnoEnsino, p.desPeriodoGrauEnsino, "
                "COALESCE(cf.Historico, '') AS Historico FROM tbContas01 cf "
                "LEFT OUTER JOIN Empresas E ON E.Codemp = cf.Codemp LEFT OUTER JOIN Clientes c ON c.Codcli = cf.Codcli "
                "LEFT OUTER JOIN tbEscolarPeriodoGrauEnsino p ON p.idPeriodoGrauEnsino = c.EscolarPeriodoGrauEnsino WHERE ")
            + condition + u(" ORDER BY cf.Venc, cf.idxcr1"),
        params);
    // Summed in a pass of its own, because every row carries the complete total. It covers exactly
    // the rows the condition selected: one year's payments in OpenStudentPaymentsOfYear, all of
    // the student's in OpenStudentAccounts.
    Money total;
    for (const QSqlRecord& r : rows)
        total += Money::fromDb(r.value(u("VlrpagTot")));
    for (QSqlRecord& r : rows) {
        const QDate due = db::toDate(r.value(u("Venc")));
        setRecordValue(r, u("Mensalidade"), MonthText(due));
        setRecordValue(r, u("Ano"), due.isValid() ? QString::number(due.year()) : QString());
        // Year 5 with period "Fundamental" reads "5º Fundamental". The period is cut to 20
        // characters, and a null year shows as 0.
        setRecordValue(r, u("Escolaridade"), QString::number(r.value(u("EscolarAnoEnsino")).toInt()) + u("º ")
                                                 + r.value(u("desPeriodoGrauEnsino")).toString().left(20));
        setRecordValue(r, u("VlrPagTotAnual"), QVariant::fromValue(total));
    }
    into.rows = std::move(rows);
    into.first();
    return into.count();
}

int TdtmEscolar::OpenStudentAccounts(const QString& studentCode)
{
    // Has to precede the query, which reads the stored days, interest, fine and balance. It
    // refreshes the whole database, not just this student.
    RefreshLateCharges();
    const int n = openAccounts(u("cf.Codcli = ?"), {studentCode}, m_lstRecAluno);
    SetAccountRow(m_lstRecAluno.current);
    return n;
}

int TdtmEscolar::OpenStudentPaymentsOfYear(const QString& studentCode, int year)
{
    // a half-open range of the year, so the payment-date index serves it
    const int n = openAccounts(u("cf.Codcli = ? AND cf.Dtapag >= ? AND cf.Dtapag < ? "
                                 "AND (COALESCE(cf.Vlrpag, 0) + COALESCE(cf.Vlrpag2, 0)) > 0"),
                               {studentCode, QDateTime(QDate(year, 1, 1), QTime(0, 0)), QDateTime(QDate(year + 1, 1, 1), QTime(0, 0))},
                               m_lstRecAluno);
    // Needed after each refill of lstRecAluno; without it lstPagtoAluno would still show the cash
    // entries of an instalment from the previous list.
    SetAccountRow(m_lstRecAluno.current);
    return n;
}

void TdtmEscolar::SetAccountRow(int row)
{
    // An index outside the list becomes -1, no current row, and the cash entries are then cleared
    // instead of keeping those of the row left behind.
    m_lstRecAluno.current = row >= 0 && row < m_lstRecAluno.count() ? row : -1;
    if (m_lstRecAluno.row())
        OpenInstallmentCashEntries(m_lstRecAluno.value(u("idxcr1")).toInt());
    else
        m_lstPagtoAluno = RowSet();
}

int TdtmEscolar::OpenInstallmentCashEntries(int instalmentId)
{
    fill(m_lstPagtoAluno, db::fetchAll(db(),
                                       u("SELECT Numlan, Dtalan, Horlan, Codcaixa, VlrCredito FROM tbMovCaixaEmpresa WHERE idxCR = ? "
                                         "ORDER BY Numlan"),
                                       {instalmentId}));
    return m_lstPagtoAluno.count();
}

int TdtmEscolar::OpenStudentYears(const QString& studentCode)
{
    // DISTINCT works on whole due dates, so a year still comes back once per date; the loop
    // reduces them. Due dates in November 2024, December 2024 and January 2025 give 2024 and 2025,
    // ascending thanks to the ORDER BY. Null dates are skipped.
    const QList<QSqlRecord> dues =
        db::fetchAll(db(), u("SELECT DISTINCT Venc FROM tbContas01 WHERE Codcli LIKE ? ESCAPE '\\' ORDER BY Venc"),
                     {db::likeContains(studentCode.trimmed())});
    QStringList years;
    for (const QSqlRecord& r : dues) {
        const QDate d = db::toDate(r.value(0));
        if (d.isValid() && !years.contains(QString::number(d.year())))
            years << QString::number(d.year());
    }
    m_qryAno = RowSet();
    for (const QString& y : years)
        m_qryAno.rows << recordOf({u("Ano")}, {y});
    m_qryAno.first();
    return m_qryAno.count();
}

// Opens into m_qry, not lstRecAluno, so the student's list and its current row stay put while the
// school data last opened in qry is replaced. Late charges are shown as stored, without a refresh.
bool TdtmEscolar::OpenInstallment(int instalmentId) { return openAccounts(u("cf.idxcr1 = ?"), {instalmentId}, m_qry) > 0; }
