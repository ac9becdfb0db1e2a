/*
 * Walks a quote or a return through its checks and questions, then leaves the writing to the
 * attendance classes. A step that refuses ends the method with an empty number, or false from
 * ValidateReturn, before anything is recorded. The screen plugs in three functions, and each may
 * be unset: then a required consumer name counts as cancelled, access as denied, and printing is
 * skipped. Printing comes last, once a number exists.
 */
#include "attendance/tactivo/TouchRecordedDocuments.h"

#include "attendance/AttendanceDocuments.h"
#include "attendance/AttendanceSettings.h"
#include "attendance/AttendanceScreenRules.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "pos/TillParameters.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace tactivo {

namespace {
// the touch program's questions carry the attendance's title
const QString kTitle = u"Clivora"_s;
} // namespace

TouchRecordedDocuments::TouchRecordedDocuments(TNucleo& nucleo, attendance::AttendanceScreenRules& rules,
                                               attendance::AttendanceConfirmation& confirmation, attendance::DocumentRecovery& recovery)
    : m_nucleo(nucleo), m_rules(rules), m_confirmation(confirmation), m_recovery(recovery)
{
}

QString TouchRecordedDocuments::IssueQuoteQuestion(const QString& number)
{
    return u"Do you want to Issue This Budget ["_s + number + u"] ?"_s;
}

QString TouchRecordedDocuments::QuoteErrorText(const QString& error)
{
    return u"WARNING !!!\n\r\n\rOCCURRED THE FOLLOWING ERROR DURING THE ATTEMPT OF RECORDING\n\rTHE BUDGET:\n\r"_s + error
           + u"\n\r\n\rFOR SAFETY YOU TRY TO RECORD THE BUDGET AGAIN.\n\r\n\rIF THIS MESSAGE REPEATS CONTACT THE TECHNICAL SUPPORT."_s;
}

QString TouchRecordedDocuments::RecordQuote()
{
    m_rules.lines().OpenCartLines();
    // The count is taken from the lines just opened, so the two calls must stay in this order.
    if (m_rules.lines().count() == 0) {
        prompts::info(NeedsItemsText(), Tmsn::defaultCaption());
        return QString();
    }
    if (!prompts::confirm(QuoteQuestion(), kTitle))
        return QString();
    QString consumer;
    if (attendance::AttendanceParameters(m_nucleo).GetClienteOrcamento()) {
        // An unset consumerName counts as a cancel. An empty name is accepted, since nullopt alone
        // stops the quote.
        const std::optional<QString> name = consumerName ? consumerName() : std::nullopt;
        if (!name)
            return QString();
        consumer = *name;
    }
    QString number;
    try {
        number = m_confirmation.SaveQuote(consumer);
    } catch (const std::exception& e) {
        prompts::cancelBox(Prompt::Icon::Error, QuoteErrorText(QString::fromUtf8(e.what())), Tmsn::defaultCaption());
        return QString();
    }
    // No number without an exception ends quietly: no message is shown here and nothing is offered
    // for printing.
    if (number.isEmpty())
        return QString();
    // The quote is already recorded here, so declining skips the printing alone and the number is
    // still returned.
    if (prompts::confirm(IssueQuoteQuestion(number), Tmsn::defaultCaption()) && print)
        print(number, 5);
    return number;
}

bool TouchRecordedDocuments::ValidateReturn()
{
    // The recalculation comes first because the sign test below reads the figures it leaves in the
    // state.
    m_rules.totals().RecalculateSaleTotals();
    // The goods coming back must outweigh those going out: 100.00 returned against 40.00 sold
    // gives -60.00 and passes, while an even exchange gives 0.00 and is refused.
    if (!m_rules.state().figures.netTotal().isNegative()) {
        prompts::info(AddReturnProductsText(), Tmsn::defaultCaption());
        return false;
    }
    if (!db::fetchOne(m_nucleo.conexao().GetAdoConnection(), u"SELECT CFOP FROM Natureza WHERE CFOP = 'DEV'"_s)) {
        prompts::info(NoReturnNatureText(), Tmsn::defaultCaption());
        return false;
    }
    return true;
}

QString TouchRecordedDocuments::RecordReturn()
{
    attendance::AttendanceState& st = m_rules.state();
    // TouchReturnedItems::SetLabels clears this code, so a return handed over from a listed sale
    // stops here until a responsible is chosen.
    if (st.salespersonCode.isEmpty()) {
        prompts::info(NeedsResponsibleText(), Tmsn::defaultCaption());
        return QString();
    }
    // With no requestAccess set the return is refused, not let through.
    if (!requestAccess || !requestAccess(2, 8, u"AtendimentoRegistrarTrocas"_s))
        return QString();
    if (!prompts::confirm(ReturnQuestion(), kTitle))
        return QString();
    if (!ValidateReturn())
        return QString();
    // The context is built after ValidateReturn, so it is taken from the recalculated state. An
    // exception here goes on to the caller, whereas RecordQuote turns one into a message.
    const QString number = m_recovery.RegisterReturn(attendance::WriterContext::of(m_nucleo, st));
    if (TillParameters(m_nucleo).GetPedirComfirmacaoImprimir()
        && prompts::confirm(u"Issue Document "_s + st.natureName + u"  "_s + number + u"?"_s, Tmsn::defaultCaption()) && print)
        print(number, 6);
    return number;
}

} // namespace tactivo
