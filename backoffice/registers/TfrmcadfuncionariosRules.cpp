/*
 * Keeps the employee register: it loads the record and its pick lists, numbers new rows, checks
 * and saves them, guards deletes and runs the search. Edits live in m_record, while
 * TdtmFuncionario supplies the list query, the numbering, the roles, the movement check and the
 * search rows. FormShow comes first, since it opens the record the other methods work on. The city
 * list follows the state of the current record, so moving, saving, deleting and choosing a search
 * result reload it afterwards.
 */
#include "backoffice/registers/TfrmcadfuncionariosRules.h"

#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"

using regfamily::Field;
using K = regfamily::Field::Kind;

namespace {

// The names here must match the columns of tbFuncionarios and the literals used below, such as
// idEstado for the cities and the required columns in Confirmar. Codloj has size 2, which fits the
// two characters ReloadLists cuts out of the company code.
QList<Field> employeeFields()
{
    return {
        {QStringLiteral("Nomfun"), K::Upper, 40, QStringLiteral("Nome Completo")},
        {QStringLiteral("Nomabv"), K::Upper, 15, QStringLiteral("Apelido")},
        {QStringLiteral("Endereco"), K::Upper, 60, QStringLiteral("Endereço")},
        {QStringLiteral("Compl"), K::Upper, 35, QStringLiteral("Complemento")},
        {QStringLiteral("Bairro"), K::Upper, 30, QStringLiteral("Bairro")},
        {QStringLiteral("Codcep"), K::Text, 10, QStringLiteral("CEP")},
        {QStringLiteral("idEstado"), K::Text, 2, QStringLiteral("UF")},
        {QStringLiteral("idCidade"), K::Text, 5, QStringLiteral("Cidade")},
        {QStringLiteral("Codcpf"), K::Digits, 11, QStringLiteral("C.P.F.")},
        {QStringLiteral("NumRG"), K::Upper, 20, QStringLiteral("RG")},
        {QStringLiteral("Fone"), K::Digits, 60, QStringLiteral("Celular")},
        {QStringLiteral("Fax"), K::Digits, 60, QStringLiteral("Fone Fixo")},
        {QStringLiteral("Email"), K::Lower, 60, QStringLiteral("E-mail")},
        {QStringLiteral("caminhoFoto"), K::Text, 200, QStringLiteral("Foto")},
        {QStringLiteral("Codemp"), K::Text, 5, QStringLiteral("Empresa")},
        {QStringLiteral("Numcpt"), K::Upper, 20, QStringLiteral("C.T.P.S")},
        {QStringLiteral("Sercpt"), K::Upper, 10, QStringLiteral("Série")},
        {QStringLiteral("Numreg"), K::Number, 12, QStringLiteral("Registro")},
        {QStringLiteral("Horent"), K::Text, 5, QStringLiteral("Hora Entrada")},
        {QStringLiteral("Horint"), K::Text, 11, QStringLiteral("Hora Intervalo")},
        {QStringLiteral("Horsai"), K::Text, 5, QStringLiteral("Hora Saída")},
        {QStringLiteral("Codcar"), K::Text, 3, QStringLiteral("Cargo")},
        {QStringLiteral("Codloj"), K::Text, 2, QStringLiteral("Local")},
        {QStringLiteral("Tipsal"), K::Upper, 1, QStringLiteral("Tipo Salário")},
        {QStringLiteral("Vlrsal"), K::Money, 0, QStringLiteral("Salário Base")},
        {QStringLiteral("ComissaoVenda"), K::Money, 0, QStringLiteral("Comissão (%)")},
    };
}

} // namespace

// Shared by all instances. The audit callbacks read it when they run, so SetModuleAndUser has to
// be called before the first save or delete for the entries to carry the names.
regfamily::ModuleAndUser TfrmcadfuncionariosRules::s_names;

TfrmcadfuncionariosRules::TfrmcadfuncionariosRules(TNucleo& nucleo)
    : m_nucleo(nucleo), m_dm(nucleo),
      m_record(nucleo, QStringLiteral("tbFuncionarios"), QStringLiteral("Codfun"), employeeFields(),
               TdtmFuncionario::EmployeesSql())
{
}

void TfrmcadfuncionariosRules::FormShow()
{
    // The record is opened before the cities are read, because the state that selects them comes
    // from its current row.
    QSqlDatabase d = m_record.connection();
    m_record.open();
    ReloadLists();
    stateList = regfamily::states(d);
    ReloadCities(m_record.text(QStringLiteral("idEstado")));
}

void TfrmcadfuncionariosRules::ReloadLists()
{
    QSqlDatabase d = m_record.connection();
    m_dm.OpenRoles();
    roles = m_dm.tbCargo().rows;
    // The store code is the third and fourth characters of the company code, counted from 1: a
    // Codemp of 00102 gives Codloj 10.
    companies = db::fetchAll(d, QStringLiteral("SELECT substr(Codemp, 3, 2) AS Codloj, Nomfan, Codemp, Razsoc FROM Empresas ORDER BY Codemp"));
}

void TfrmcadfuncionariosRules::ReloadCities(const QString& state)
{
    // Replaces the list only; the idCidade held in the record is left as it is.
    cityList = regfamily::cities(m_record.connection(), state);
}

void TfrmcadfuncionariosRules::MoveTo(int row)
{
    m_record.moveTo(row);
    ReloadCities(m_record.text(QStringLiteral("idEstado")));
}

void TfrmcadfuncionariosRules::Novo()
{
    m_record.beginNumberedInsert(TdtmFuncionario::numbering());
}

void TfrmcadfuncionariosRules::Editar() { m_record.beginEdit(); }

void TfrmcadfuncionariosRules::Cancelar() { m_record.cancel(); }

bool TfrmcadfuncionariosRules::Confirmar()
{
    failedField.clear();
    // The order decides which message appears, as the loop stops at the first blank column: with
    // both name and role missing, only the name is reported.
    const struct {
        const char* column;
        QString message;
    } required[] = {
        {"Nomfun", nameText()}, {"idCidade", cityText()}, {"Codcar", roleText()}, {"Codloj", storeText()}, {"Codemp", companyText()},
    };
    for (const auto& r : required) {
        const QString c = QString::fromLatin1(r.column);
        // Trimmed, so a value of spaces alone counts as blank.
        if (m_record.text(c).trimmed().isEmpty()) {
            prompts::warning(r.message);
            failedField = c;
            return false;
        }
    }
    // CheckCpf shows its own message and sets failedField, so nothing more is needed here.
    if (!CheckCpf())
        return false;
    try {
        // The audit entry is written from inside post, with the code post hands over. A
        // RegisterError ends in a warning and false, with failedField still empty because no
        // column was singled out.
        m_record.post([&](QSqlDatabase, const QString& code) {
            regfamily::audit(m_nucleo, s_names, QStringLiteral("Ins/Alt. Funcionario: ") + code);
        });
    } catch (const regfamily::RegisterError& e) {
        prompts::warning(e.message);
        return false;
    }
    ReloadCities(m_record.text(QStringLiteral("idEstado")));
    return true;
}

bool TfrmcadfuncionariosRules::CheckCpf()
{
    // An empty result means there is nothing to object to.
    const QString problem = regfamily::cpfProblem(m_record.text(QStringLiteral("Codcpf")));
    if (problem.isEmpty())
        return true;
    prompts::error(problem);
    failedField = QStringLiteral("Codcpf");
    return false;
}

bool TfrmcadfuncionariosRules::Excluir()
{
    if (m_record.list().count() == 0)
        return false;
    const QString code = m_record.list().text(QStringLiteral("Codfun"));
    // Checked before the question, so the user is not asked to confirm a delete that would be
    // refused.
    if (m_dm.HasMovement(code)) {
        prompts::info(movementText());
        return false;
    }
    if (!prompts::confirm(QStringLiteral("Deseja Realmente Excluir este Registro?"), QString(), false))
        return false;
    m_record.remove([&](QSqlDatabase, const QString& deleted) {
        regfamily::audit(m_nucleo, s_names, QStringLiteral("Exc. Funcionario: ") + deleted);
    });
    // The deleted row is gone, so the cities are read again for the record now shown.
    ReloadCities(m_record.text(QStringLiteral("idEstado")));
    return true;
}

QChar TfrmcadfuncionariosRules::SalaryTypeKey(QChar typed)
{
    // Folding to upper case first lets one comparison serve both cases: h returns H, while x
    // returns the null character.
    const QChar c = typed.toUpper();
    return c == QLatin1Char('C') || c == QLatin1Char('H') || c == QLatin1Char('M') ? c : QChar();
}

int TfrmcadfuncionariosRules::Search(const QString& code, const QString& name, const QString& company, const QString& nickname)
{
    return m_dm.SearchEmployees(code, name, company, nickname);
}

void TfrmcadfuncionariosRules::ChooseSearchResult(int row)
{
    const RowSet& found = m_dm.qrPesqFunc();
    // The row indexes the result of the latest Search; with three hits only 0 to 2 are accepted,
    // and anything else leaves the record where it is.
    if (row < 0 || row >= found.count())
        return;
    // Located by code, since a position in the search result says nothing about the position in
    // the record's own list.
    m_record.locate(found.rows.at(row).value(QStringLiteral("Codfun")).toString());
    ReloadCities(m_record.text(QStringLiteral("idEstado")));
}
