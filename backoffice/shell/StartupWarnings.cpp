/*
 * Builds and shows the stock and finance warnings a user's profile asks for. RunStartupWarnings
 * first cleans the stock dates, then has each text function run its table of checks: a check whose
 * profile flag is off is skipped, and the others add a paragraph when their query finds something.
 * An empty text means no box. The cleaning must come first because the idle-stock check relies on
 * null dates.
 */
#include "backoffice/shell/StartupWarnings.h"

#include "core/DateRange.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Money.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"

#include <QDate>

namespace startup {

namespace {

// A flag of the profile; the flag names are the program's own columns.
bool profileFlag(Tconexao& c, const QString& flag, const QString& profile)
{
    // A column name cannot be a bound parameter, so it goes into the SQL text, and only in the
    // form VerifiedColumnName returned. Without a verified name the flag counts as off and its
    // warning is skipped.
    const std::optional<QString> column = c.VerifiedColumnName(QStringLiteral("tbPerfilUsuarios"), flag);
    if (!column)
        return false;
    return c.QueryBoolean(QStringLiteral("select ") + *column + QStringLiteral(" from tbPerfilUsuarios where codperfil = ?"), {profile});
}

void warningBox(const QString& text)
{
    Prompt p;
    p.icon = Prompt::Icon::Warning;
    p.buttons = Prompt::Buttons::Ok;
    p.caption = Tmsn::defaultCaption();
    p.text = text;
    prompts::ask(p);
}

} // namespace

void qry_Ajuste_Inicial(TNucleo& nucleo)
{
    Tconexao& c = nucleo.conexao();
    // Left in place, this date would count as a very old one: a product received yesterday and
    // never sold would have dt_sai before the limit and be reported as idle. With null, the idle
    // check falls back to dt_ent.
    const QDate empty(1899, 12, 30);
    c.ExecuteSql(QStringLiteral("update estoq set dt_ent = null where ") + db::inRange(QStringLiteral("dt_ent")), db::wholeDay(empty));
    c.ExecuteSql(QStringLiteral("update estoq set dt_sai = null where ") + db::inRange(QStringLiteral("dt_sai")), db::wholeDay(empty));
}

QString StockWarningText(TNucleo& nucleo, const QString& profile)
{
    Tconexao& c = nucleo.conexao();
    const db::Dialect d(c.GetEngine());
    // on or before the day 30 days ago: before the start of the day after it
    const QString limit = d.addDays(d.currentDate(), QStringLiteral("-29"));
    const QString dtSai = QStringLiteral("dt_sai");
    const QString dtEnt = QStringLiteral("dt_ent");
    struct Check {
        const char* flag;
        QString condition;
        const char* text;
    };
    // Minimum and maximum apply only when above zero. Checks may overlap: atual 0 with minimo 5
    // counts as both below the minimum and missing. For idle stock on 31 March the limit is 2
    // March, so a last sale at any time on 1 March counts. More "and" terms follow each condition,
    // so the one with "or" keeps its outer parentheses.
    const Check checks[] = {
        {"AvisoProdutoEstoqueMinimo", QStringLiteral("minimo>0 and atual<minimo"), "ESTOQUE ABAIXO DO MÍNIMO."},
        {"AvisoProdutoEstoqueMaximo", QStringLiteral("maximo>0 and atual>maximo"), "ESTOQUE ACIMA DO MÁXIMO."},
        {"AvisoProdutoParados",
         QStringLiteral("atual>0 and ((") + dtSai + QStringLiteral("<") + limit + QStringLiteral(") or (dt_sai is null and ") + dtEnt
             + QStringLiteral("<") + limit + QStringLiteral("))"),
         "ESTOQUE PARADOS A MAIS DE 30 DIAS."},
        {"AvisoProdutoemFalta", QStringLiteral("atual=0"), "ESTOQUE EM FALTA."},
        {"AvisoProdutoNegativo", QStringLiteral("atual<0"), "ESTOQUE NEGATIVO."},
    };
    QString text;
    // The flag is read before counting, so a warning that is switched off costs no stock query.
    for (const Check& k : checks) {
        if (!profileFlag(c, QString::fromLatin1(k.flag), profile))
            continue;
        // inactive product lines (name beginning with "*") are left out
        const int count = c.QueryInteger(QStringLiteral("select count(codprd) as Total from estoq where ") + k.condition
                                             + QStringLiteral(" and codlin not in (select codlin from linhas where "
                                                              "substr(nomlin, 1, 1) = ?)"),
                                         {QStringLiteral("*")});
        // Each paragraph starts with its own blank line, so the heading can simply be put in front
        // at the end. The texts hold accented letters and are decoded as UTF-8, while the flag
        // names are plain ASCII.
        if (count > 0)
            text += QStringLiteral("\r\n\r\nEXISTEM ") + QString::number(count) + QStringLiteral(" PRODUTOS QUE ESTÃO COM ")
                + QString::fromUtf8(k.text) + QStringLiteral("\r\nFAVOR EMITIR LISTAGEM DE ESTOQUE COM ESTES ITENS.");
    }
    return text.isEmpty() ? QString() : QStringLiteral("ATENÇÃO") + text;
}

QString FinanceWarningText(TNucleo& nucleo, const QString& profile)
{
    Tconexao& c = nucleo.conexao();
    const db::Dialect d(c.GetEngine());
    const QString now = d.currentDateTime();
    struct Check {
        const char* flag;
        QString sql;
        const char* line;
        const char* request;
    };
    const char* payRequest = "FAVOR EMITIR LISTAGEM DE CONTAS A PAGAR COM ESTES ITENS.";
    const char* receiveRequest = "FAVOR EMITIR LISTAGEM DE CONTAS A RECEBER COM ESTES ITENS.";
    // Both statements stop right after the due-date column, so that each check can append its
    // comparison. Only titles with nothing paid are summed: 100 less 10 discount plus 5 and 2 in
    // charges gives 97, but a title with any part paid drops out.
    const QString payable = QStringLiteral("select sum(vlrtit-vlrdes+Vlrjur+Vlrcar) as Total from duppag where vlrpag=0 and dtavct");
    const QString receivable = QStringLiteral("select Sum(Vlrtot) as Total from tbcontas01 where Vlrpag=0 and Venc");
    // "<" and ">=" against the same expression leave no gap between late and due; a title without
    // a due date matches neither.
    const Check checks[] = {
        {"AvisoFinanceiroPagaremAtraso", payable + QStringLiteral("<") + now, " EM TÍTULOS A PAGAR QUE ESTÃO ATRASADOS.", payRequest},
        {"AvisoFinanceiroPagaraVencer", payable + QStringLiteral(">=") + now, " EM TÍTULOS A PAGAR QUE IRÃO VENCER.", payRequest},
        {"AvisoFinanceiroReceberemAtraso", receivable + QStringLiteral("<") + now, " EM TÍTULOS A RECEBER QUE ESTÃO ATRASADOS.",
         receiveRequest},
        {"AvisoFinanceiroReceberaVencer", receivable + QStringLiteral(">=") + now, " EM TÍTULOS A RECEBER QUE IRÃO VENCER.",
         receiveRequest},
    };
    QString text;
    for (const Check& k : checks) {
        if (!profileFlag(c, QString::fromLatin1(k.flag), profile))
            continue;
        const Money sum = Money::fromDb(c.QueryFieldVariant(k.sql, QStringLiteral("Total")));
        // The test is on the sum, not on the number of titles, so titles adding up to zero or less
        // give no line.
        if (sum.isPositive())
            text += QStringLiteral("\r\n\r\nEXISTEM ") + sum.format(u"R$ ###,###,###,###,##0.00") + QString::fromUtf8(k.line)
                + QStringLiteral("\r\n") + QString::fromUtf8(k.request);
    }
    return text.isEmpty() ? QString() : QStringLiteral("ATENÇÃO") + text;
}

void RunStartupWarnings(TNucleo& nucleo, const QString& profileCode)
{
    qry_Ajuste_Inicial(nucleo);
    // The date adjustment above runs even without a profile; only the warnings need one.
    if (profileCode.isEmpty())
        return;
    // The finance text is built only after the stock box has been handled, so its queries run at
    // that later moment.
    const QString stock = StockWarningText(nucleo, profileCode);
    if (!stock.isEmpty())
        warningBox(stock);
    const QString finance = FinanceWarningText(nucleo, profileCode);
    if (!finance.isEmpty())
        warningBox(finance);
}

} // namespace startup
