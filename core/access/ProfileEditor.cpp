/*
 * Edits one user profile: its name and a yes/no right for each key in rights::boxes(), kept in
 * memory and written to one row of tbPerfilUsuarios. FormShow must come first, since it sets the
 * code and either clears the rights for a new profile or loads the stored row. m_posted records
 * whether the row exists, and post() inserts or updates by it. ApplyGroup writes to the database
 * at once, without waiting for Confirm, while setRight changes only memory.
 */
#include "core/access/ProfileEditor.h"

#include "core/Counters.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/Tmsn.h"
#include "core/access/AuditLog.h"
#include "core/access/ProfileRights.h"
#include "core/access/TdtmSenhas.h"

#include <QSqlRecord>

ProfileEditor::ProfileEditor(TdtmSenhas& dtm) : m_dtm(dtm) {}

void ProfileEditor::SetModuleAndUser(const QString& system, const QString& user)
{
    m_system = system;
    m_user = user;
}

void ProfileEditor::setRight(const QString& key, bool on)
{
    // Keys are put in lower case here, in FormShow and in load, so a different spelling of a
    // column does not create a second entry for the same right.
    m_rights.insert(key.toLower(), on);
}

void ProfileEditor::FormShow()
{
    m_rights.clear();
    if (m_mode == Add) {
        // This code is provisional: post may replace it when it inserts the row.
        m_code = m_dtm.NextProfileCode();
        m_name.clear();
        m_posted = false;
        for (const rights::RightBox& b : rights::boxes())
            m_rights.insert(b.key.toLower(), false);
    } else {
        m_code = m_dtm.GetCurrentProfile();
        load();
    }
}

void ProfileEditor::load()
{
    // every right column of the form comes from the row; the columns are
    // the form's own fixed list, never text from outside
    QStringList cols;
    for (const rights::RightBox& b : rights::boxes())
        cols << b.key;
    auto row = db::fetchOne(m_dtm.database(),
                            QStringLiteral("select NomePerfil, ") + cols.join(QStringLiteral(", "))
                                + QStringLiteral(" from tbPerfilUsuarios where CodPerfil = ?"),
                            {m_code});
    // If the row is gone, the next post inserts it instead of running an update that matches
    // nothing.
    m_posted = row.has_value();
    if (!row)
        return;
    m_name = row->value(0).toString();
    // Column 0 is the name, so right i stands in column i + 1: the first key is read from
    // value(1).
    for (int i = 0; i < cols.size(); ++i)
        m_rights.insert(cols.at(i).toLower(), row->value(i + 1).toInt() != 0);
}

void ProfileEditor::post()
{
    // One loop fills both lists, so each value stands at its column's index; reordering one alone
    // would store rights under the wrong columns.
    QStringList cols;
    QVariantList values;
    for (const rights::RightBox& b : rights::boxes()) {
        cols << b.key;
        values << (right(b.key) ? 1 : 0);
    }
    QSqlDatabase db = m_dtm.database();
    if (!m_posted) {
        // the code shown when the form opened is checked again under the
        // profile counter's lock: another workstation may have taken it since
        db::Transaction t(db);
        counters::lock(db, QStringLiteral("tbPerfilUsuarios"));
        if (db::fetchOne(db, QStringLiteral("select 1 from tbPerfilUsuarios where CodPerfil = ?"), {m_code}))
            m_code = m_dtm.NextProfileCode();
        QVariantList params{m_code, m_name};
        params.append(values);
        db::exec(db,
                 QStringLiteral("insert into tbPerfilUsuarios (CodPerfil, NomePerfil, ") + cols.join(QStringLiteral(", "))
                     + QStringLiteral(") values (?, ?") + QStringLiteral(", ?").repeated(int(cols.size())) + QStringLiteral(")"),
                 params);
        t.commit();
        m_posted = true;
    } else {
        QStringList sets{QStringLiteral("NomePerfil = ?")};
        for (const QString& c : cols)
            sets << c + QStringLiteral(" = ?");
        // Parameters follow the placeholders: the name, the rights in the order of cols, then the
        // code for the where clause.
        QVariantList params{m_name};
        params.append(values);
        params << m_code;
        db::exec(db, QStringLiteral("update tbPerfilUsuarios set ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" where CodPerfil = ?"),
                 params);
    }
}

void ProfileEditor::ApplyGroup(const QString& groupCode, bool value)
{
    const QStringList keys = rights::keysOfGroup(groupCode);
    if (keys.isEmpty())
        return;
    m_dtm.SetCurrentProfile(m_code);
    db::Transaction t(m_dtm.database());
    // Saves pending edits first, as the load below would overwrite them, and creates a new
    // profile's row for the update to find.
    post();
    QStringList sets;
    for (const QString& k : keys)
        sets << k + (value ? QStringLiteral(" = 1") : QStringLiteral(" = 0"));
    db::exec(m_dtm.database(),
             QStringLiteral("update tbPerfilUsuarios set ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" where CodPerfil = ?"),
             {m_code});
    t.commit();
    load();
}

bool ProfileEditor::Confirm()
{
    Prompt p;
    p.icon = Prompt::Icon::Warning;
    p.caption = Tmsn::defaultCaption();
    if (m_name.trimmed().isEmpty()) {
        p.buttons = Prompt::Buttons::Cancel;
        p.text = QStringLiteral("VOCÊ PRECISA INFORMAR U NOME VÁLIDO PARA O PERFIL");
        prompts::ask(p);
        return false;
    }
    // a new profile takes a name no other profile has; renaming an existing
    // one to another's name is accepted
    if (m_mode == Add && m_name != m_nameAtOpening && m_dtm.ProfileNameExists(m_name, m_code)) {
        p.buttons = Prompt::Buttons::Ok;
        p.text = QStringLiteral("PERFIL JÁ CADASTRADO NO SISTEMA");
        prompts::ask(p);
        return false;
    }
    {
        db::Transaction t(m_dtm.database());
        post();
        t.commit();
    }
    // Done after post, which may have changed m_code.
    if (m_mode == Add)
        m_dtm.SetCurrentProfile(m_code);
    m_dtm.RefreshProfiles();
    audit::write(m_system, m_user,
                 (m_mode == Add ? QStringLiteral("Ins. Perfil de Usuário: ") : QStringLiteral("Alt. Perfil de Usuário: ")) + m_name);
    return true;
}

void ProfileEditor::Cancel()
{
    // An unsaved new profile has no row to reload. After ApplyGroup there is one, and what it
    // saved stays in the database.
    if (m_posted)
        load();
}
