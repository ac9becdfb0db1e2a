/*
 * Runs the job-role register: the screen rules fill a tcCargo from the boxes, a tcCargoDAO writes
 * or deletes it together with its audit entry, and the rules then reopen the list and show a row.
 * Unlike a thrown RegisterError, an invalid role or a refused delete simply returns, so the rules
 * must ask succeeded() before they leave edit state or reload.
 */
#include "backoffice/registers/TdtmCargo.h"

#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

regfamily::ModuleAndUser TfrmcCargoRules::s_names;

void tcCargo::SetDescription(const QString& description)
{
    // Nothing sets m_valid back to true, so one blank description rules the object out for good
    // and the warning shows only once per object.
    if (m_valid && description.trimmed().isEmpty()) {
        prompts::warning(blankDescriptionText());
        m_valid = false;
        return;
    }
    m_description = description;
}

QString tcCargoDAO::Insert(const tcCargo& role)
{
    if (!role.valid())
        return QString();
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    db::Transaction t(d);
    // The greatest code 041 gives 042. After 999 the next number needs four digits, and padCode
    // gets the text for that refusal.
    const QString code = regfamily::padCode(regfamily::nextNumber(d, QStringLiteral("cCargo"), QStringLiteral("cCargo"), QStringLiteral("Codcar")),
                                            3, noFreeCodeText());
    db::exec(d, QStringLiteral("INSERT INTO cCargo (Codcar, Descar, VLRCOM) VALUES (?, ?, ?)"),
             {code, role.GetDescription(), role.GetCommission().round2().toDb()});
    regfamily::audit(m_nucleo, m_names, QStringLiteral("Ins. Cargo: ") + code + QLatin1Char(';') + role.GetDescription());
    t.commit();
    m_succeeded = true;
    return code;
}

void tcCargoDAO::Update(const tcCargo& role)
{
    if (!role.valid())
        return;
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    db::Transaction t(d);
    const int changed = db::execAffected(d, QStringLiteral("UPDATE cCargo SET Descar = ?, VLRCOM = ? WHERE Codcar = ?"),
                                         {role.GetDescription(), role.GetCommission().round2().toDb(), role.GetCode()});
    // no row of that code is no error, and leaves nothing to audit
    if (changed > 0)
        regfamily::audit(m_nucleo, m_names, QStringLiteral("Alt. Cargo: ") + role.GetCode() + QLatin1Char(';') + role.GetDescription());
    t.commit();
    m_succeeded = true;
}

void tcCargoDAO::Delete(const tcCargo& role)
{
    if (!role.valid())
        return;
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    db::Transaction t(d);
    if (db::scalar(d, QStringLiteral("SELECT COUNT(*) FROM tbFuncionarios WHERE Codcar = ?"), {role.GetCode()}).toLongLong() > 0) {
        // Ended before the warning, so that no transaction stays open while the user reads it.
        t.rollback();
        prompts::warning(inUseText());
        return;
    }
    // Read before the delete, because the audit entry names the role and the row is gone
    // afterwards.
    const QVariant description = db::scalar(d, QStringLiteral("SELECT Descar FROM cCargo WHERE Codcar = ?"), {role.GetCode()});
    if (db::execAffected(d, QStringLiteral("DELETE FROM cCargo WHERE Codcar = ?"), {role.GetCode()}) > 0)
        regfamily::audit(m_nucleo, m_names, QStringLiteral("Exc. Cargo: ") + role.GetCode() + QLatin1Char(';') + description.toString());
    t.commit();
    m_succeeded = true;
}

void TfrmcCargoRules::FormShow()
{
    m_editState = false;
    m_dm.qrycCargo.reopen(m_nucleo.conexao().GetAdoConnection());
    ShowRecord();
}

void TfrmcCargoRules::ShowRecord()
{
    txtCODCAR = m_dm.qrycCargo.text(QStringLiteral("Codcar"));
    txtDESCAR = m_dm.qrycCargo.text(QStringLiteral("Descar"));
}

void TfrmcCargoRules::MoveTo(int row)
{
    m_dm.qrycCargo.moveTo(row);
    ShowRecord();
}

void TfrmcCargoRules::Novo()
{
    m_new = true;
    m_editState = true;
    txtCODCAR.clear();
    txtDESCAR.clear();
}

void TfrmcCargoRules::Editar()
{
    m_new = false;
    m_editState = true;
}

void TfrmcCargoRules::Cancelar()
{
    m_editState = false;
    ShowRecord();
}

bool TfrmcCargoRules::Confirmar()
{
    tcCargoDAO dao(m_nucleo, s_names);
    tcCargo role;
    role.SetCode(txtCODCAR);
    role.SetDescription(txtDESCAR.toUpper());
    // the screen has no commission box
    role.SetCommission(Money());
    QString saved;
    try {
        if (m_new) {
            // Insert chooses the code itself, so it must be kept here for locating the row; the
            // box is empty in new mode.
            saved = dao.Insert(role);
        } else {
            dao.Update(role);
            saved = txtCODCAR;
        }
    } catch (const regfamily::RegisterError& e) {
        prompts::warning(e.message);
        return false;
    }
    // Covers the blank description, which was already warned about: edit state stays on and the
    // typed text is kept.
    if (!dao.succeeded())
        return false;
    m_editState = false;
    m_dm.qrycCargo.reopen(m_nucleo.conexao().GetAdoConnection());
    // Reopening loses the position, so the saved code leads the screen back to its role.
    m_dm.qrycCargo.locate(QStringLiteral("Codcar"), saved);
    ShowRecord();
    return true;
}

bool TfrmcCargoRules::Excluir()
{
    if (!prompts::confirm(QStringLiteral("Deseja Excluir o Registro?"), QString(), false))
        return false;
    tcCargo role;
    // Only the code is set. The description is left alone because setting it from an empty box
    // would make the role invalid and Delete would then do nothing.
    role.SetCode(txtCODCAR);
    tcCargoDAO dao(m_nucleo, s_names);
    dao.Delete(role);
    if (!dao.succeeded())
        return false;
    m_dm.qrycCargo.reopen(m_nucleo.conexao().GetAdoConnection());
    ShowRecord();
    return true;
}
