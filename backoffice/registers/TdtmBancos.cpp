/*
 * Runs the bank register: the screen rules copy their two boxes into a tBancos, and a TBancosDAO
 * writes it with its audit entry in one transaction, then reopens the list that both share. The
 * boxes are refilled from the list's current row afterwards. A blank description makes the value
 * object invalid, which turns Insert and Update into no-ops; the other refusals travel as
 * RegisterError up to Confirmar.
 */
#include "backoffice/registers/TdtmBancos.h"

#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

regfamily::ModuleAndUser TfrmBancosRules::s_names;

void tBancos::SetDescription(const QString& description)
{
    if (m_valid && description.trimmed().isEmpty()) {
        prompts::warning(blankDescriptionText());
        m_valid = false;
        return;
    }
    m_description = description;
}

QString TBancosDAO::Insert(const tBancos& bank)
{
    if (!bank.valid())
        return QString();
    if (bank.GetDescription().size() > 30)
        throw regfamily::RegisterError{nameTooLongText()};
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    db::Transaction t(d);
    bool typed = false;
    const qint64 n = bank.GetCode().trimmed().toLongLong(&typed);
    // Padding comes before the duplicate check, so a typed 7 becomes 007 and is refused when bank
    // 007 exists; the bare 7 would miss it. Text such as 12A fails the conversion and takes the
    // next number instead.
    const QString code = regfamily::padCode(typed ? n : regfamily::nextNumber(d, QStringLiteral("Bancos"), QStringLiteral("Bancos"), QStringLiteral("CodBan")),
                                            3, codeTooLongText());
    if (db::scalar(d, QStringLiteral("SELECT COUNT(*) FROM Bancos WHERE CodBan = ?"), {code}).toLongLong() > 0)
        throw regfamily::RegisterError{codeExistsText()};
    db::exec(d, QStringLiteral("INSERT INTO Bancos (CodBan, DesBan) VALUES (?, ?)"), {code, bank.GetDescription()});
    regfamily::audit(m_nucleo, m_names, QStringLiteral("Ins. Banco: ") + code + QLatin1Char(';') + bank.GetDescription());
    t.commit();
    m_succeeded = true;
    // Reopened only after the commit, so the list reads the saved row.
    m_dm.qryBancos.reopen(d);
    return code;
}

void TBancosDAO::Update(const tBancos& bank)
{
    if (!bank.valid())
        return;
    if (bank.GetDescription().size() > 30)
        throw regfamily::RegisterError{nameTooLongText()};
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    db::Transaction t(d);
    // The audit entry depends on a changed row, yet a code without a row still counts as success.
    if (db::execAffected(d, QStringLiteral("UPDATE Bancos SET DesBan = ? WHERE CodBan = ?"), {bank.GetDescription(), bank.GetCode()}) > 0)
        regfamily::audit(m_nucleo, m_names, QStringLiteral("Alt. Banco: ") + bank.GetCode() + QLatin1Char(';') + bank.GetDescription());
    t.commit();
    m_succeeded = true;
    m_dm.qryBancos.reopen(d);
}

void TfrmBancosRules::FormShow()
{
    m_editState = false;
    m_dm.qryBancos.reopen(m_nucleo.conexao().GetAdoConnection());
    ShowRecord();
}

void TfrmBancosRules::ShowRecord()
{
    edtCodBan = m_dm.qryBancos.text(QStringLiteral("CodBan"));
    edtDesBan = m_dm.qryBancos.text(QStringLiteral("DesBan"));
}

void TfrmBancosRules::MoveTo(int row)
{
    m_dm.qryBancos.moveTo(row);
    ShowRecord();
}

void TfrmBancosRules::Novo()
{
    m_new = true;
    m_editState = true;
    edtCodBan.clear();
    edtDesBan.clear();
}

void TfrmBancosRules::Editar()
{
    m_new = false;
    m_editState = true;
}

void TfrmBancosRules::Cancelar()
{
    m_editState = false;
    ShowRecord();
}

bool TfrmBancosRules::Confirmar()
{
    tBancos bank;
    // Upper-casing comes first because it can lengthen the text (ß becomes SS), and the limit of
    // 30 must be measured on what is stored.
    bank.SetDescription(edtDesBan.toUpper());
    bank.SetCode(edtCodBan);
    TBancosDAO dao(m_nucleo, m_dm, s_names);
    try {
        if (m_new)
            dao.Insert(bank);
        else
            dao.Update(bank);
    } catch (const regfamily::RegisterError& e) {
        // nothing was written: the boxes stay as typed for a correction
        prompts::warning(e.message);
        return false;
    }
    ShowRecord();
    m_editState = false;
    return dao.succeeded();
}
