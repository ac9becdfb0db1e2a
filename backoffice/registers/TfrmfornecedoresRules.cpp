/*
 * Keeps the supplier register on tbDistribuidor: loading, numbering, checking, saving, deleting
 * and searching, with an audit entry for saves, deletes and searches. m_record holds the current
 * row and its edits, and m_search keeps the latest search result for ChooseSearchResult to index.
 * FormShow opens the record before the lists that depend on its state. Refusals are shown as
 * prompts, and Confirmar also leaves the offending column in failedField when a check of its own
 * fails.
 */
#include "backoffice/registers/TfrmfornecedoresRules.h"

#include "core/Db.h"
#include "core/Prompt.h"

#include <QDateTime>

using regfamily::Field;
using K = regfamily::Field::Kind;

// One value for all instances; besides the audit entries, SetInactive copies its user into the
// record.
regfamily::ModuleAndUser TfrmfornecedoresRules::s_names;

namespace {

// TipForn decides which of Cgc and CPF is checked on saving. Inativo, dtInativo and NMRespInativo
// belong together and are filled by SetInactive.
QList<Field> supplierFields()
{
    return {
        {QStringLiteral("Razsoc"), K::Upper, 60, QStringLiteral("Razão Social")},
        {QStringLiteral("Nomfan"), K::Upper, 30, QStringLiteral("Nome Fantasia")},
        {QStringLiteral("TipForn"), K::Integer, 0, QStringLiteral("Pessoa")},
        {QStringLiteral("Cgc"), K::Document, 20, QStringLiteral("CNPJ")},
        {QStringLiteral("CPF"), K::Digits, 20, QStringLiteral("CPF")},
        {QStringLiteral("InscEst"), K::Upper, 30, QStringLiteral("IE")},
        {QStringLiteral("End1"), K::Upper, 60, QStringLiteral("Endereço")},
        {QStringLiteral("NUMERO"), K::Upper, 10, QStringLiteral("Número")},
        {QStringLiteral("Compl"), K::Upper, 35, QStringLiteral("Complemento")},
        {QStringLiteral("Bairro"), K::Upper, 30, QStringLiteral("Bairro")},
        {QStringLiteral("Cep"), K::Digits, 8, QStringLiteral("CEP")},
        {QStringLiteral("idPais"), K::Integer, 0, QStringLiteral("País")},
        {QStringLiteral("idEstado"), K::Text, 2, QStringLiteral("UF")},
        {QStringLiteral("idCidade"), K::Text, 5, QStringLiteral("Cidade")},
        {QStringLiteral("Fone"), K::Text, 60, QStringLiteral("Fone")},
        {QStringLiteral("Fax"), K::Text, 60, QStringLiteral("Fax")},
        {QStringLiteral("Fon2"), K::Text, 30, QStringLiteral("Celular")},
        {QStringLiteral("Email"), K::Lower, 60, QStringLiteral("E-mail")},
        {QStringLiteral("HomePage"), K::Lower, 60, QStringLiteral("Home Page")},
        {QStringLiteral("NomeVendedor"), K::Upper, 30, QStringLiteral("Representante")},
        {QStringLiteral("IdConta"), K::Text, 50, QStringLiteral("Conta")},
        {QStringLiteral("idGenero"), K::Text, 2, QStringLiteral("Gênero")},
        {QStringLiteral("obs"), K::Text, 0, QStringLiteral("Observações")},
        {QStringLiteral("Inativo"), K::Flag, 0, QStringLiteral("Inativo")},
        {QStringLiteral("dtInativo"), K::DateTime, 0, QStringLiteral("Inativo em")},
        {QStringLiteral("NMRespInativo"), K::Text, 30, QStringLiteral("Inativado por")},
    };
}

} // namespace

TfrmfornecedoresRules::TfrmfornecedoresRules(TNucleo& nucleo)
    : m_nucleo(nucleo), m_record(nucleo, QStringLiteral("tbDistribuidor"), QStringLiteral("Codforn"), supplierFields(),
                                 QStringLiteral("SELECT * FROM tbDistribuidor ORDER BY Codforn"))
{
}

void TfrmfornecedoresRules::FormShow()
{
    QSqlDatabase d = m_record.connection();
    m_record.open();
    // Needs the opened record, whose state is passed along.
    openPlaces(d, m_record.text(QStringLiteral("idEstado")));
    ReloadAccounts();
    genders = db::fetchAll(d, QStringLiteral("SELECT idGenero, Descricao FROM tbGenero ORDER BY idGenero"));
}

void TfrmfornecedoresRules::ReloadAccounts()
{
    // Nome joins number and description for display: account 3 with description ALUGUEL reads "3 -
    // ALUGUEL". It has its own method so the accounts can be refreshed without reopening the
    // record.
    accounts = db::fetchAll(m_record.connection(),
                            QStringLiteral("SELECT Codigo, Conta, Descricao, Conta || ' - ' || Descricao AS Nome FROM tbPlanoContas ORDER BY Conta, Descricao"));
}

void TfrmfornecedoresRules::ReloadCities(const QString& state) { cityList = regfamily::cities(m_record.connection(), state); }

void TfrmfornecedoresRules::MoveTo(int row)
{
    m_record.moveTo(row);
    ReloadCities(m_record.text(QStringLiteral("idEstado")));
}

void TfrmfornecedoresRules::Novo()
{
    m_record.beginNumberedInsert({QStringLiteral("tbDistribuidor"), QStringLiteral("tbDistribuidor"), QStringLiteral("Codforn"), 4, 6,
                                  QStringLiteral("NÃO HÁ MAIS CÓDIGOS DE FORNECEDOR LIVRES.")});
    // Set after the insert has begun, so that it lands in the new row. A new supplier thus starts
    // as a company, and Confirmar checks its Cgc unless the type is changed to 0.
    m_record.set(QStringLiteral("TipForn"), QStringLiteral("1"));
}

void TfrmfornecedoresRules::SetInactive(bool on)
{
    // Only the record's fields change here; Confirmar does the saving.
    m_record.set(QStringLiteral("Inativo"), on);
    if (on) {
        // The day alone matters, so the time is fixed at midnight. Clearing the flag skips this
        // block and leaves the earlier date and name in place.
        m_record.set(QStringLiteral("dtInativo"), QDateTime(QDate::currentDate(), QTime(0, 0)));
        m_record.set(QStringLiteral("NMRespInativo"), s_names.user);
    }
}

bool TfrmfornecedoresRules::Confirmar()
{
    failedField.clear();
    // Returns false itself, so each check below can warn, name its column and leave in one
    // statement.
    auto refuse = [&](const QString& field, const QString& message) {
        prompts::warning(message);
        failedField = field;
        return false;
    };
    // Both names share one message; failedField tells which of them was blank, with Razsoc tested
    // first.
    for (const char* c : {"Razsoc", "Nomfan"})
        if (m_record.text(QString::fromLatin1(c)).trimmed().isEmpty())
            return refuse(QString::fromLatin1(c), nameText());
    // a document typed is checked, a blank one passes: the supplier is the
    // participant of its purchase notes in the SPED file (record 0150),
    // whose validator refuses a wrong CNPJ, CPF or state registration
    const bool natural = m_record.text(QStringLiteral("TipForn")) == QLatin1String("0");
    // Only a TipForn of 0 is checked by CPF; any other value, a blank one included, goes by the
    // CNPJ in Cgc. The column not chosen is not looked at, so a leftover number there does not
    // stop the save.
    const QString problem = natural ? regfamily::cpfProblem(m_record.text(QStringLiteral("CPF")))
                                    : regfamily::cnpjProblem(m_record.text(QStringLiteral("Cgc")));
    // documentColumn is given the same 0 or 1 coding as TipForn, so the focus goes to the box that
    // was checked.
    if (!problem.isEmpty())
        return refuse(documentColumn(natural ? 0 : 1), problem);
    // The state goes along because each Brazilian state has its own format and check digits for
    // the registration.
    const QString ie = regfamily::stateRegistrationProblem(m_record.text(QStringLiteral("InscEst")), m_record.text(QStringLiteral("idEstado")));
    if (!ie.isEmpty())
        return refuse(QStringLiteral("InscEst"), ie);
    try {
        // New and changed suppliers are logged with the same text. If post throws a RegisterError,
        // its message is shown and failedField stays empty.
        m_record.post([&](QSqlDatabase, const QString& code) { regfamily::audit(m_nucleo, s_names, QStringLiteral("Alt. dados Fornecedor: ") + code); });
    } catch (const regfamily::RegisterError& e) {
        prompts::warning(e.message);
        return false;
    }
    ReloadCities(m_record.text(QStringLiteral("idEstado")));
    return true;
}

bool TfrmfornecedoresRules::Excluir()
{
    if (m_record.list().count() == 0)
        return false;
    QSqlDatabase d = m_record.connection();
    const QString code = m_record.list().text(QStringLiteral("Codforn"));
    // A supplier with rows in Duppag, or with rows of Status 3 in Notven under its code, may not
    // be deleted.
    const bool titles = db::scalar(d, QStringLiteral("SELECT COUNT(*) FROM Duppag WHERE Codfab = ?"), {code}).toLongLong() > 0;
    // A title found already settles the refusal, so the second count runs only when there is none.
    const bool notes = titles || db::scalar(d, QStringLiteral("SELECT COUNT(*) FROM Notven WHERE Codcli = ? AND Status = 3"), {code}).toLongLong() > 0;
    if (titles || notes) {
        // Cancel is the only button, so the answer is not examined.
        prompts::ask(Prompt{Prompt::Icon::Warning, Prompt::Buttons::Cancel, true, QString(), inUseText(), QString()});
        return false;
    }
    if (!prompts::confirm(QStringLiteral("Tem certeza que Deseja Excluir Este Registro?"), QString(), false))
        return false;
    // The audit entry is written from inside remove, with the code of the deleted row.
    m_record.remove([&](QSqlDatabase, const QString& deleted) { regfamily::audit(m_nucleo, s_names, QStringLiteral("Excl. Fornecedor: ") + deleted); });
    ReloadCities(m_record.text(QStringLiteral("idEstado")));
    return true;
}

int TfrmfornecedoresRules::Search(SearchBy by, const QString& text)
{
    QSqlDatabase d = m_record.connection();
    // Indexed by the numeric value of SearchBy, so the order must follow that enum: 0 searches
    // Razsoc and 3 searches Cgc. A new enum value needs its column here, or the index runs past
    // the array.
    static const char* columns[] = {"Razsoc", "Codforn", "Nomfan", "Cgc"};
    const QString column = QString::fromLatin1(columns[int(by)]);
    m_search.rows = regfamily::searchContaining(d, QStringLiteral("SELECT Codforn, Razsoc, Nomfan FROM tbDistribuidor"), column, text, QStringLiteral("Razsoc"));
    m_search.first();
    // The record jumps to the first hit at once; with no hit it stays on the current supplier.
    if (!m_search.isEmpty())
        m_record.locate(m_search.value(QStringLiteral("Codforn")).toString());
    // Logged whether or not anything was found, with the text as typed.
    regfamily::audit(m_nucleo, s_names, QStringLiteral("Consul. Fornecedor: ") + text);
    ReloadCities(m_record.text(QStringLiteral("idEstado")));
    return m_search.count();
}

void TfrmfornecedoresRules::ChooseSearchResult(int row)
{
    // Rows refer to the latest Search, so -1 or a row equal to the count changes nothing.
    if (row < 0 || row >= m_search.count())
        return;
    // The code links the two lists, as the search result has its own row positions.
    m_record.locate(m_search.rows.at(row).value(QStringLiteral("Codforn")).toString());
    ReloadCities(m_record.text(QStringLiteral("idEstado")));
}
