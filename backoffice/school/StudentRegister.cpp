/*
 * Reads, checks and writes students, who are stored as rows of the customer table Clientes, and
 * totals their instalments. StudentColumns is the one list behind both Load and Save, so what is
 * read and what is written stay in step. Save does not call ValidateStudent; the caller has to run
 * it first and act on its answer. Summarise and the day, month and year checks work only on what
 * they are handed and need no database.
 */
#include "backoffice/school/StudentRegister.h"

#include "backoffice/registers/Tdmclientes.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tparametro.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace school {

namespace {

QSqlDatabase conn(TNucleo& n) { return n.conexao().GetAdoConnection(); }

// Empty text is refused as well. QChar::isDigit also accepts decimal digits of other scripts, not
// just 0 to 9.
bool isDigits(const QString& s)
{
    for (QChar c : s)
        if (!c.isDigit())
            return false;
    return !s.isEmpty();
}

} // namespace

// A column added here is selected by Load and, when the record has it, written by Save. The names
// are pasted straight into SQL text, so they must remain fixed identifiers and never come from
// input.
const QStringList& StudentColumns()
{
    static const QStringList columns{u"Codcli"_s,
                                     u"Nomcli"_s,
                                     u"Diaanv"_s,
                                     u"Mesanv"_s,
                                     u"Anoanv"_s,
                                     u"Nomfan"_s,
                                     u"Cpf"_s,
                                     u"Fon1"_s,
                                     u"Fon2"_s,
                                     u"Email"_s,
                                     u"End1"_s,
                                     u"Numero"_s,
                                     u"BaiDados"_s,
                                     u"Ref1"_s,
                                     u"Cep1"_s,
                                     u"Sexo"_s,
                                     u"EscolarGrauEnsino"_s,
                                     u"EscolarPeriodoGrauEnsino"_s,
                                     u"EscolarAnoEnsino"_s,
                                     u"EscolarTurnoEnsino"_s,
                                     u"EscolarDiaVencimentoMensal"_s,
                                     u"EscolarVlrMensalidade"_s,
                                     u"EscolarDescMensalidade"_s,
                                     u"EscolarMotivoDescMens"_s,
                                     u"Inativo"_s,
                                     u"MotivoInativo"_s,
                                     u"DtaInativo"_s,
                                     u"ObsCliente"_s,
                                     u"Dtacad"_s,
                                     u"Nomcad"_s,
                                     u"Dtaatu"_s,
                                     u"Nomatu"_s};
    return columns;
}

StudentRegister::StudentRegister(TNucleo& nucleo) : m_nucleo(nucleo) {}

QStringList StudentRegister::Codes()
{
    QStringList out;
    for (const QSqlRecord& r : db::fetchAll(conn(m_nucleo), u"SELECT Codcli FROM Clientes ORDER BY Codcli"_s))
        out << r.value(0).toString();
    return out;
}

std::optional<QSqlRecord> StudentRegister::Load(const QString& code)
{
    // The column names come from the fixed list and are joined into the statement, while the code
    // is bound as a parameter.
    return db::fetchOne(conn(m_nucleo), u"SELECT "_s + StudentColumns().join(u", "_s) + u" FROM Clientes WHERE Codcli = ?"_s, {code});
}

// Students take their codes from the customer numbering, since they share its table.
QString StudentRegister::NewCode() { return Tdmclientes(m_nucleo).NextCustomerCode(m_nucleo.parametro().GetIdEstoqueAcabado()); }

// Each failing field shows its own warning, and the last one that failed is returned. With both
// name and shift empty, the user sees two boxes and the result is Shift; None means that every
// check passed.
StudentField::Id StudentRegister::ValidateStudent(const QSqlRecord& s)
{
    StudentField::Id last = StudentField::None;
    auto check = [&](bool failed, StudentField::Id field, const QString& text) {
        if (!failed)
            return;
        prompts::warning(text);
        last = field;
    };
    check(s.value(u"Nomcli"_s).toString().trimmed().isEmpty(), StudentField::Name, u"O CAMPO ALUNO É OBRIGATÓRIO!!"_s);
    check(s.value(u"Nomfan"_s).toString().trimmed().isEmpty(), StudentField::Responsible, u"O CAMPO RESPONSÁVEL É OBRIGATÓRIO!!"_s);
    // Grade, period and shift are not trimmed, so a value of blanks passes here, unlike in the
    // name, the responsible and the due day.
    check(s.value(u"EscolarGrauEnsino"_s).isNull() || s.value(u"EscolarGrauEnsino"_s).toString().isEmpty(), StudentField::Grade,
          u"O CAMPO GRAU É OBRIGATÓRIO!!"_s);
    check(s.value(u"EscolarPeriodoGrauEnsino"_s).isNull() || s.value(u"EscolarPeriodoGrauEnsino"_s).toString().isEmpty(),
          StudentField::Period, u"O CAMPO PERÍODO É OBRIGATÓRIO!!"_s);
    check(s.value(u"EscolarTurnoEnsino"_s).isNull() || s.value(u"EscolarTurnoEnsino"_s).toString().isEmpty(), StudentField::Shift,
          u"O CAMPO TURNO É OBRIGATÓRIO!!"_s);
    // Tests presence only; whether the text is a possible day is a question for IsValidDay.
    check(s.value(u"EscolarDiaVencimentoMensal"_s).toString().trimmed().isEmpty(), StudentField::DueDay,
          u"O CAMPO DIA DE VENCIMENTO É OBRIGATÓRIO!!"_s);
    return last;
}

// The record is taken by value because the date and user stamps are written into it; the caller's
// copy does not get them.
void StudentRegister::Save(QSqlRecord s, bool inserting, const QString& module, const QString& user)
{
    const QString code = s.value(u"Codcli"_s).toString().trimmed();
    // Thrown before the database is touched, so a caller must be ready for the exception but has
    // nothing to undo.
    if (!isDigits(code))
        throw std::invalid_argument("Matrícula inválida: " + code.toStdString());
    const QDate today = QDate::currentDate();
    setRecordValue(s, u"Dtaatu"_s, today);
    setRecordValue(s, u"Nomatu"_s, user);
    if (inserting) {
        setRecordValue(s, u"Dtacad"_s, today);
        setRecordValue(s, u"Nomcad"_s, user);
    }
    QSqlDatabase d = conn(m_nucleo);
    QStringList columns;
    QVariantList values;
    for (const QString& c : StudentColumns()) {
        // The code is left out because both statements place it themselves. On an update the
        // registration date and user are left out too, so that the original entry stamp survives
        // each later change.
        if (c == u"Codcli"_s || (!inserting && (c == u"Dtacad"_s || c == u"Nomcad"_s)))
            continue;
        // A record may hold only part of the columns. An absent one is not mentioned in the
        // statement, so an update leaves its stored value alone.
        if (s.indexOf(c) < 0)
            continue;
        columns << c;
        values << s.value(c);
    }
    db::Transaction tx(d);
    if (inserting) {
        // One mark more than there are columns, for the code that goes first: three columns need
        // four marks, and the value list starts with the code to match.
        QStringList marks(columns.size() + 1, u"?"_s);
        db::exec(d, u"INSERT INTO Clientes (Codcli, "_s + columns.join(u", "_s) + u") VALUES ("_s + marks.join(u", "_s) + u')',
                 QVariantList{code} + values);
    } else {
        QStringList sets;
        for (const QString& c : columns)
            sets << c + u" = ?"_s;
        // Marks are filled by position, so the code must follow the column values to land in the
        // WHERE clause.
        db::exec(d, u"UPDATE Clientes SET "_s + sets.join(u", "_s) + u" WHERE Codcli = ?"_s, values + QVariantList{code});
    }
    // Written before the commit and on the same connection, so that the student row and its log
    // entry belong to one transaction.
    TdtmSistema(m_nucleo).WriteSystemLog(d, module, user, (inserting ? u"Ins. Cliente: "_s : u"Alt. Cliente: "_s) + code);
    tx.commit();
}

// Looks at the day alone: 31 passes whatever the month. Empty or non-numeric text fails the
// conversion and is refused.
bool StudentRegister::IsValidDay(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok && v >= 1 && v <= 31;
}

bool StudentRegister::IsValidMonth(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok && v >= 1 && v <= 12;
}

bool StudentRegister::YearInRange(const QString& text, int firstYear, int lastYear)
{
    // Both limits at zero mean no limit, and then the text is not even parsed, so empty input
    // passes.
    if (firstYear == 0 && lastYear == 0)
        return true;
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok && v >= firstYear && v <= lastYear;
}

// Sorts instalments into groups that can overlap: a part-paid one counts as paid and, with its
// remaining balance, also as late or still to fall due. The days differ by group: the total keeps
// the longest delay, while paid and late get an average.
StudentRegister::Summary StudentRegister::Summarise(const QList<QSqlRecord>& instalments, const QDate& today)
{
    Summary s;
    qint64 paidDays = 0, lateDays = 0;
    const QDate yesterday = today.addDays(-1);
    for (const QSqlRecord& r : instalments) {
        // What the instalment is worth after discount and charges: 100.00 less 10.00, plus 2.00
        // interest and 3.00 fine, makes 95.00.
        const Money net = Money::fromDb(r.value(u"Valor"_s)) - Money::fromDb(r.value(u"Desconto"_s)) + Money::fromDb(r.value(u"TotJuros"_s))
            + Money::fromDb(r.value(u"Protesto"_s));
        const Money paid = Money::fromDb(r.value(u"VlrpagTot"_s));
        const int days = r.value(u"Atraso"_s).toInt();
        ++s.total.count;
        s.total.amount += net;
        s.total.days = std::max(s.total.days, days);
        if (paid.isPositive()) {
            ++s.paid.count;
            s.paid.amount += Money::fromDb(r.value(u"Vlrpag"_s));
            paidDays += days;
        }
        const Money open = net - paid;
        // Closed rows and rows without a balance stay in the total, and in paid if money came in,
        // but go no further.
        if (r.value(u"stcf"_s).toInt() != 0 || !open.isPositive())
            continue;
        const QDate due = db::toDate(r.value(u"Venc"_s));
        // An instalment due yesterday is not yet late. With today the 15th, one due on the 13th is
        // late and one due on the 14th still counts as to fall due.
        if (due < yesterday) {
            ++s.late.count;
            s.late.amount += open;
            lateDays += days;
        } else {
            ++s.toFall.count;
            s.toFall.amount += open;
        }
    }
    // The count is tested first to avoid dividing by zero. Integer division drops the fraction:
    // delays of 3 and 8 days average 5.
    s.paid.days = s.paid.count ? int(paidDays / s.paid.count) : 0;
    s.late.days = s.late.count ? int(lateDays / s.late.count) : 0;
    return s;
}

} // namespace school
