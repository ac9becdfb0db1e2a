/*
 * Holds the checks behind adding, editing and deleting a user and setting a password. FormShow
 * must run before the other steps of UserEditor, because it records the opening name that
 * LeaveName and Confirm compare with. Confirm repeats the field checks, stops at the first that
 * fails, and writes the row through TdtmSenhas before the audit row. All messages go through
 * prompts::ask.
 */
#include "core/access/UserRules.h"

#include "core/Prompt.h"
#include "core/Tmsn.h"
#include "core/access/AuditLog.h"
#include "core/access/PasswordHash.h"
#include "core/access/TdtmSenhas.h"

namespace {

// Drops the answer, so it suits notices only; DeleteUser builds its own prompt because it needs
// the Yes or No.
void box(Prompt::Icon icon, Prompt::Buttons buttons, const QString& text, const QString& caption = Tmsn::defaultCaption())
{
    Prompt p;
    p.icon = icon;
    p.buttons = buttons;
    p.caption = caption;
    p.text = text;
    prompts::ask(p);
}

} // namespace

UserEditor::UserEditor(TdtmSenhas& dtm, int mode, const QString& user) : m_dtm(dtm), m_mode(mode), m_user(user) {}

void UserEditor::SetModuleAndUser(const QString& system, const QString& user)
{
    m_system = system;
    m_operator = user;
}

void UserEditor::FormShow()
{
    m_dtm.RefreshProfiles();
    name.clear();
    profileCode.clear();
    discountText = Money().format(u"##0.00");
    if (m_mode == Edit) {
        if (auto row = m_dtm.LoadUser(m_user)) {
            name = row->name;
            profileCode = row->profileCode;
            discountText = row->discount.format(u"##0.00");
        } else {
            // the user was deleted meanwhile: nothing to edit, add it again
            m_mode = Insert;
        }
    }
    // Empty in insert mode, also after the fallback above. The ADMIN guard then cannot apply, and
    // Confirm checks whatever name is typed for duplicates.
    m_nameAtOpening = name;
}

bool UserEditor::LeaveName()
{
    // Raised to upper case before the comparison, so "admin" typed over ADMIN is no change.
    name = name.toUpper();
    if (m_nameAtOpening == adminName() && name != m_nameAtOpening) {
        box(Prompt::Icon::Warning, Prompt::Buttons::Ok, QStringLiteral("Você não pode alterar o Nome do Usuário ADMIN."));
        name = m_nameAtOpening;
        return false;
    }
    return true;
}

bool UserEditor::LeaveDiscount()
{
    if (Money::parse(discountText.trimmed()))
        return true;
    box(Prompt::Icon::Error, Prompt::Buttons::Cancel, QStringLiteral("VALOR DE DESCONTO INVÁLIDO"));
    return false;
}

UserEditor::Field UserEditor::Confirm()
{
    // Comes first because it also puts the name in upper case, the form that the duplicate check
    // and the saved row use.
    if (!LeaveName())
        return Field::Name;
    if (!LeaveDiscount())
        return Field::Discount;
    if (name.trimmed().isEmpty()) {
        box(Prompt::Icon::Warning, Prompt::Buttons::Ok, QStringLiteral("NOME DE USUÁRIO INVÁLIDO"));
        return Field::Name;
    }
    // An unchanged name would find the user's own row, so the lookup runs only for a new or
    // altered one: CAIXA1 opened and saved as CAIXA1 passes, while CAIXA1 renamed to an existing
    // GERENTE is refused.
    if (name != m_nameAtOpening && m_dtm.UserExists(name)) {
        box(Prompt::Icon::Warning, Prompt::Buttons::Ok, QStringLiteral("USUÁRIO JÁ CADASTRADO NO SISTEMA"));
        return Field::Name;
    }
    if (profileCode.isEmpty()) {
        box(Prompt::Icon::Warning, Prompt::Buttons::Ok, QStringLiteral("PERFIL DE USUÁRIO INVÁLIDO"));
        return Field::Profile;
    }
    // The dereference relies on LeaveDiscount having parsed this same trimmed text above.
    const UserRow row{name, profileCode, *Money::parse(discountText.trimmed())};
    if (m_mode == Insert) {
        m_dtm.InsertUser(row);
        audit::write(m_system, m_operator, QStringLiteral("Ins. Usuário: ") + name);
    } else {
        // Addressed by the opening name, since the name field may already hold the new one.
        m_dtm.UpdateUser(m_nameAtOpening, row);
        audit::write(m_system, m_operator, QStringLiteral("Alt. Usuário: ") + name);
    }
    return Field::None;
}

void PasswordChange::SetModuleAndUser(const QString& system, const QString& user)
{
    m_system = system;
    m_operator = user;
}

// The comparison is exact, including case. Two empty texts are equal and pass: the hash of an
// empty text is stored, and CheckUserPassword answers NoPassword when it is typed.
bool PasswordChange::Confirm(const QString& nova, const QString& confirma)
{
    if (nova != confirma) {
        box(Prompt::Icon::Information, Prompt::Buttons::Ok, QStringLiteral("Senhas diferentes"), QStringLiteral("Alerta"));
        return false;
    }
    m_dtm.SetPasswordHash(m_user, passwordhash::hash(nova));
    audit::write(m_system, m_operator, QStringLiteral("Ins. Senha para Usuário: ") + m_user);
    return true;
}

namespace userlist {

// False covers both an empty name, for which nothing is asked, and a question not accepted. In
// either case nothing is written.
bool DeleteUser(TdtmSenhas& dtm, const QString& name, const QString& system, const QString& user)
{
    if (name.isEmpty())
        return false;
    Prompt p;
    p.icon = Prompt::Icon::Question;
    p.buttons = Prompt::Buttons::YesNo;
    p.caption = Tmsn::defaultCaption();
    p.text = QStringLiteral("Deseja Excluir Usuário?");
    if (!prompts::ask(p).accepted())
        return false;
    audit::write(system, user, QStringLiteral("Excl. Usuário: ") + name);
    dtm.DeleteUser(name);
    return true;
}

} // namespace userlist
