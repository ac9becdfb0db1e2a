/*
 * Loads one operator's cash day, lets an account be chosen for each line, and posts the day into
 * the cash book in one transaction. The lines live in the finance module, not here: Search has
 * them loaded, ChooseAccount edits them in place and Post reads them back, so a Search has to come
 * before either. This class itself keeps only the balance. Post ends with a new Search when it
 * succeeds and when a source has changed elsewhere, so the list then shows the stored state.
 */
#include "backoffice/finance/cashbook/CashReconciliation.h"

#include "core/Db.h"
#include "core/Prompt.h"
#include "core/RowLocks.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tmsn.h"

namespace cashbook {

namespace {
// The reconciled check, the marking of sources, the receipt and the posting share this code; if
// one differed, a posted day would not be found as reconciled.
const QString kCash = QStringLiteral("001");
QString dateText(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
} // namespace

CashReconciliation::CashReconciliation(TNucleo& nucleo, TdmFinanceiro& finance, Session session)
    : m_nucleo(nucleo), m_finance(finance), m_session(std::move(session))
{
}

QString CashReconciliation::TotalText() const { return QStringLiteral("TOTAL: ") + m_balance.format(u"R$ ###,###,##0.00"); }

bool CashReconciliation::Search(const QString& company, const QString& operatorId, const QDate& date)
{
    // Lines and balance are cleared together, so TotalText cannot show the total of an earlier
    // search beside an empty list.
    if (company.trimmed().isEmpty()) {
        lines().clear();
        m_balance = Money();
        prompts::cancelBox(Prompt::Icon::Warning, QStringLiteral("Você deve selecionar uma empresa"), Tmsn::defaultCaption());
        return false;
    }
    m_balance = m_finance.OpenCashReconciliation(company, operatorId, date);
    const bool reconciled = m_finance.IsStoreCashReconciled(company, operatorId, date, kCash);
    // Only a day that has lines and is not yet reconciled may be posted; the code below just picks
    // which refusal to show.
    if (!reconciled && !lines().isEmpty())
        return true;
    if (lines().isEmpty()) {
        prompts::warning(QStringLiteral("MOVIMENTO DE CAIXA INEXISTENTE.\r\n\r\nNão existe registro de movimento de caixa para este\r\n"
                                        "Operador nesta data."));
    } else {
        // Reached only with a non-empty list, which last() requires. The name and time shown are
        // those of the last line, standing for the whole day.
        const TdmFinanceiro::ReconciliationLine& last = lines().last();
        prompts::warning(QStringLiteral("MOVIMENTO DE CAIXA JÁ CONFERIDO.\r\n\r\nCONFERENTE: ") + last.reconciledBy + QStringLiteral("\r\nDATA: ")
                         + last.reconciledAt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    }
    return false;
}

bool CashReconciliation::ChooseAccount(int line)
{
    if (line < 0 || line >= lines().size())
        return false;
    if (lines()[line].reconciled) {
        prompts::warning(QStringLiteral("Lançamento já conferido. Você não pode alterá-lo"));
        return false;
    }
    m_finance.ShowChartAccountPicker();
    const QString code = m_finance.GetSelectedChartAccountCode();
    if (code.isEmpty())
        return false;
    // Writes into the finance module's own list, so the account is there when Post checks and
    // reads the lines.
    lines()[line].account = code;
    return true;
}

bool CashReconciliation::Post(const QString& company, const QString& operatorId, const QDate& date)
{
    if (!m_finance.AllReconciliationAccountsSet()) {
        prompts::cancelBox(Prompt::Icon::Warning, QStringLiteral("Você deve informar uma conta válida para cada lançamento"), Tmsn::defaultCaption());
        return false;
    }
    if (!m_finance.AllReconciliationDescriptionsSet()) {
        prompts::cancelBox(Prompt::Icon::Warning, QStringLiteral("Você deve informar uma descrição válida para cada lançamento"),
                           Tmsn::defaultCaption());
        return false;
    }
    // A copy, because the Search calls below reload the list that lines() refers to. The emptiness
    // test after it also protects day.first() in the log text.
    const QList<TdmFinanceiro::ReconciliationLine> day = lines();
    if (day.isEmpty())
        return false;
    try {
        // the whole day or nothing: a day half posted would count as reconciled
        QSqlDatabase d = m_finance.Connection();
        db::Transaction t(d);
        TdtmSistema(m_nucleo).WriteSystemLog(d, m_session.system, m_session.user,
                                             QStringLiteral("Realizando Conciliação de Dinheiro - Emp.:") + day.first().company
                                                 + QStringLiteral("; Dt.:") + dateText(day.first().date) + QStringLiteral("; Oper.:")
                                                 + day.first().operatorId);
        for (const TdmFinanceiro::ReconciliationLine& l : day) {
            // each source is marked first, under its lock: a day another
            // workstation posted since the search is refused before anything
            // of it is posted again
            m_finance.MarkPaymentsReconciled(l.company, l.operatorId, l.date, m_session.user, l.account, l.description, kCash, l.document,
                                             l.value);
            // The sign of the value picks the side, and the amount is positive on either: 120.00
            // gives credit 120.00 and debit 0, -35.00 gives credit 0 and debit 35.00.
            const Money credit = l.value.isNegative() ? Money() : l.value;
            const Money debit = l.value.isNegative() ? -l.value : Money();
            // Settles only lines tied to an instalment that finance has not registered yet;
            // settling a registered one would count the same receipt twice.
            if (l.receivable > 0 && !l.registeredFinance) {
                TdmFinanceiro::Receipt r;
                r.paymentCode1 = kCash;
                r.document1 = l.document;
                r.note = QStringLiteral("RECEBIMENTO FRENTE DE LOJA");
                r.paymentDate = l.date;
                r.amount1 = l.value;
                m_finance.SettleReceivable(l.receivable, r);
            }
            TdmFinanceiro::CashBookPosting p;
            p.company = company;
            p.account = QStringLiteral("0001");
            p.system = m_session.system;
            p.user = m_session.user;
            p.paymentForm = kCash;
            // The date adds 11 characters, so a description of up to 189 keeps it whole within the
            // 200 allowed; a longer one loses the end of the date.
            p.description = (l.description + QStringLiteral("-") + dateText(l.date)).left(200);
            p.chartAccount = l.account;
            p.documentDate = l.date;
            p.credit = credit;
            p.debit = debit;
            p.payable = l.payable;
            p.receivable = l.receivable;
            m_finance.PostCashBookEntry(p);
        }
        // Reached only when every line has been marked and posted; an exception on any line skips
        // it.
        t.commit();
    } catch (const db::ChangedElsewhere& e) {
        prompts::warning(e.message());
        // The refused day is read again, so the user sees what the other workstation left. Other
        // exceptions are not caught here and go to the caller.
        Search(company, operatorId, date);
        return false;
    }
    Search(company, operatorId, date);
    return true;
}

} // namespace cashbook
