/*
 * Takes one manual loyalty movement from text boxes to the ledger. FormShow prepares the boxes and
 * clears m_posted, the exit handlers correct or refuse what was typed, and Salvar repeats those
 * checks itself before it posts. A refused check shows a message and leaves in m_focus the box to
 * return to.
 */
#include "backoffice/registers/TfrmLancCreditoFidelidadeRules.h"

#include "backoffice/general/LoyaltyLedger.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"

using namespace Qt::StringLiterals;

namespace {
const QString kDateFormat = u"dd/MM/yyyy"_s;
// An amount equal to this limit is still accepted; one above it is refused.
const Money kLargest = Money::fromUnits(789000000);
} // namespace

TfrmLancCreditoFidelidadeRules::TfrmLancCreditoFidelidadeRules(TNucleo& nucleo, const QString& system, const QString& user)
    : today(QDate::currentDate()), m_nucleo(nucleo), m_system(system), m_user(user)
{
}

void TfrmLancCreditoFidelidadeRules::FormShow()
{
    document.clear();
    description.clear();
    dateText = today.toString(kDateFormat);
    debit = credit = Money().format(u"0.00");
    m_posted = false;
    m_focus = Field::Document;
}

std::optional<QChar> TfrmLancCreditoFidelidadeRules::amountKey(QChar typed, bool usFormat)
{
    typed = decimalKey(typed, usFormat);
    // isDigit also accepts the digits of other scripts, so the range test keeps the key to 0-9.
    if (typed.isDigit() && typed.unicode() < 128)
        return typed;
    if (typed == u',' || typed == u'.' || typed == u'\b' || typed == u'\r' || typed == QChar(27))
        return typed;
    return std::nullopt;
}

void TfrmLancCreditoFidelidadeRules::DateExit()
{
    if (!QDate::fromString(dateText, kDateFormat).isValid())
        dateText = today.toString(kDateFormat);
}

QString TfrmLancCreditoFidelidadeRules::blankFieldText()
{
    return u"ATENÇÃO\n \nESTE CAMPO NÃO PERMITE VALORES EM BRANCO.\nPOR FAVOR DIGITE ALGUM CONTEÚDO.\n\n"
           u"EM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO."_s;
}

bool TfrmLancCreditoFidelidadeRules::DescriptionExit()
{
    if (!description.trimmed().isEmpty())
        return true;
    prompts::info(blankFieldText());
    m_focus = Field::Description;
    return false;
}

std::optional<Money> TfrmLancCreditoFidelidadeRules::amount(const QString& text, Field field)
{
    // An empty box counts as zero, so a credit can be posted with the debit left blank. Text that
    // is no number, or a negative one, is refused.
    const auto m = Money::parse(text.trimmed().isEmpty() ? u"0"_s : text.trimmed());
    if (!m || *m < Money()) {
        prompts::warning(u"VALOR NÚMERICO INVÁLIDO"_s);
        m_focus = field;
        return std::nullopt;
    }
    if (*m > kLargest) {
        prompts::warning(u"VALOR INFORMADO MUITO GRANDE PARA SER UM VALOR VÁLIDO"_s);
        m_focus = field;
        return std::nullopt;
    }
    return m;
}

bool TfrmLancCreditoFidelidadeRules::Salvar()
{
    if (m_posted)
        return false;
    const auto d = amount(debit, Field::Debit);
    if (!d)
        return false;
    const auto c = amount(credit, Field::Credit);
    if (!c)
        return false;
    // Both amounts are zero or more here, so this refuses 0 and 0, while 0 and 10 goes on.
    if (*d <= Money() && *c <= Money()) {
        prompts::cancelBox(Prompt::Icon::Error, u"Você precisa colocar um valor!!!"_s);
        m_focus = Field::Debit;
        return false;
    }
    if (!DescriptionExit())
        return false;
    DateExit();
    // Post takes the credit before the debit, the reverse of the order in which they are read
    // above. DateExit has just run, so the date parses.
    LoyaltyLedger(m_nucleo).Post(u"00"_s + m_nucleo.parametro().GetIdEstoqueAcabado(), CustomerCode, document,
                                 description.trimmed().toUpper(), QDate::fromString(dateText, kDateFormat).startOfDay(), *c, *d, m_user,
                                 m_system);
    m_posted = true;
    return true;
}
