/*
 * Answers questions about the open shift of one company and till, and writes the rows that open
 * and close shifts in tbLogOperadorCaixa. The TCaixa queries share one SQL tail, kOpenShift, which
 * takes the company and then the till as parameters, so CompanyCode and TillCode must be set
 * first. Some answers are also kept in TCaixa's public fields, where a later call overwrites them.
 * The shiftbook functions hold no state and write straight to the table.
 */
#include "pos/TLogOperadorCaixa.h"

#include "core/Db.h"
#include "core/StatementCache.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

#include <QSqlRecord>

namespace {

// The left join keeps a shift whose operator has no employee row; its F columns then come back
// null and read as empty text.
const QString kOpenShift = QStringLiteral(" from tbLogOperadorCaixa T left outer join tbFuncionarios F on (T.CodCaixa = F.Codfun) "
                                          " where T.Codemp = ? and T.IDCaixa = ? and T.Horfch is null");

// The kind numbers are those of GetOpenCashierSessionFields: 2 and 6 are dates, 4 and 8 are
// amounts, the rest plain text.
QString fieldText(const QVariant& v, int kind)
{
    if (v.isNull())
        return QString();
    switch (kind) {
    case 2:
    case 6:
        return db::toDate(v).toString(QStringLiteral("dd/MM/yyyy"));
    case 4:
    case 8:
        return Money::fromDb(v).toDecimalString(2);
    default:
        return v.toString().trimmed();
    }
}

} // namespace

bool TCaixa::HasOpenCashierSession()
{
    const int n = m_nucleo.conexao().QueryInteger(QStringLiteral(" select count(T.CodCaixa)") + kOpenShift, {CompanyCode, TillCode});
    // IsOpenCashierSessionFromAnotherDate writes the same flag, so it holds the answer of
    // whichever was called last.
    StateFlag = n > 0;
    return StateFlag;
}

QString TCaixa::GetOpenCashierSessionOperatorName()
{
    auto row = db::fetchOne(m_nucleo.conexao().GetAdoConnection(), QStringLiteral(" select F.NomFun") + kOpenShift, {CompanyCode, TillCode});
    OperatorName = row ? row->value(0).toString().trimmed() : QString();
    return OperatorName;
}

bool TCaixa::IsOpenCashierSessionFromAnotherDate()
{
    auto row = db::fetchOne(m_nucleo.conexao().GetAdoConnection(), QStringLiteral(" select T.Dtaabt") + kOpenShift, {CompanyCode, TillCode});
    // A row with a null Dtaabt is treated like no shift at all: the placeholder date differs from
    // the server date, so the answer is true.
    OpeningDate = row && !row->value(0).isNull() ? db::toDate(row->value(0)) : QDate(1899, 12, 30);
    StateFlag = OpeningDate != m_nucleo.GetServerDate();
    return StateFlag;
}

QString TCaixa::GetOpenCashierSessionField(int kind)
{
    return GetOpenCashierSessionFields({kind}).value(0);
}

QStringList TCaixa::GetOpenCashierSessionFields(const QList<int>& kinds)
{
    static const char* const columns[] = {"T.CodCaixa", "T.CodCaixa", "T.Dtaabt", "T.Horabt", "T.VlrSuprimento", "T.RespAbt",
                                          "T.Dtafch", "T.Horfch", "T.VlrSangria", "T.Respfch", "F.Nomabv"};
    QList<int> k;
    QStringList selected;
    for (const int kind : kinds) {
        // The kind is brought into 1 to 10 before it indexes columns, which keeps the lookup
        // inside the array. Kinds {4, 99} become {4, 1} and select T.VlrSuprimento and T.CodCaixa.
        k << ((kind >= 2 && kind <= 10) ? kind : 1);
        selected << QLatin1String(columns[k.last()]);
    }
    // asked by every sale and every till function: a kept statement
    auto row = db::fetchOneKept(m_nucleo.conexao().GetAdoConnection(),
                                QStringLiteral(" select ") + selected.join(QStringLiteral(", ")) + kOpenShift, {CompanyCode, TillCode});
    // Values are read by position, so a kind asked for twice works, and the list has one entry per
    // requested kind even when no shift is open.
    QStringList out;
    for (int i = 0; i < k.size(); ++i)
        out << (row ? fieldText(row->value(i), k[i]) : QString());
    return out;
}

TLogOperadorCaixa::TLogOperadorCaixa(TNucleo& nucleo, const QString& company, const QString& till)
    : m_caixa(std::make_unique<TCaixa>(nucleo))
{
    m_caixa->CompanyCode = company;
    m_caixa->TillCode = till;
}

namespace shiftbook {

void OpenShiftLog(TNucleo& nucleo, const QString& company, const QString& till, const QString& operatorCode,
                  const QString& operatorName, const QDate& date, const QString& time, Money openingFloat)
{
    // Zero is accepted; a negative float stops here before anything is written.
    if (openingFloat < Money())
        throw std::invalid_argument("tbLogOperadorCaixa: fundo de troco negativo");
    if (till.trimmed().isEmpty())
        throw std::invalid_argument("tbLogOperadorCaixa: turno sem o número do caixa");
    // Horfch is not among the columns, and a null Horfch is what the other queries take as an open
    // shift.
    db::exec(nucleo.conexao().GetAdoConnection(),
             QStringLiteral("insert into tbLogOperadorCaixa (Codemp, IDCaixa, CodCaixa, Dtaabt, Horabt, VlrSuprimento, Respabt) "
                            "values (?, ?, ?, ?, ?, ?, ?)"),
             {company, till, operatorCode, date, time, nucleo::RoundDecimals(2, openingFloat).toDb(), operatorName});
}

void CloseShiftLog(TNucleo& nucleo, const QString& company, const QString& till, const QString& operatorCode,
                   const QDate& date, const QString& time, Money withdrawn, const QString& closingName)
{
    if (withdrawn < Money())
        throw std::invalid_argument("tbLogOperadorCaixa: sangria negativa");
    // The test on Horfch keeps an already closed shift from being stamped again. With no matching
    // open row the update changes nothing and reports nothing.
    db::exec(nucleo.conexao().GetAdoConnection(),
             QStringLiteral("update tbLogOperadorCaixa set Dtafch = ?, Horfch = ?, VlrSangria = ?, Respfch = ? "
                            "where Codemp = ? and IDCaixa = ? and CodCaixa = ? and Horfch is null"),
             {date, time, nucleo::RoundDecimals(2, withdrawn).toDb(), closingName, company, till, operatorCode});
}

void CloseStaleShifts(TNucleo& nucleo, const QString& till, const QDate& today, const QString& time)
{
    // Both columns are stamped because this filter looks at Dtafch while the open-shift queries
    // look at Horfch. VlrSangria and Respfch stay as they were.
    db::exec(nucleo.conexao().GetAdoConnection(),
             QStringLiteral("update tbLogOperadorCaixa set Dtafch = ?, Horfch = ? where Dtafch is null and IDCaixa = ?"), {today, time, till});
}

bool OperatorHasOpenShift(TNucleo& nucleo, const QString& operatorCode)
{
    return nucleo.conexao().QueryInteger(QStringLiteral("select count(*) from tbLogOperadorCaixa where CodCaixa = ? and Horfch is null"),
                                         {operatorCode})
        > 0;
}

} // namespace shiftbook
