/*
 * Holds one customer as a map of lower-case column names to values and drives its loading,
 * editing, saving, deletion and search. LoadCustomer fills m_record and copies it to m_saved;
 * setField alters m_record and notes the column in m_changed, and a save writes just those
 * columns. Cancelling returns to m_saved, which also supplies the code for updates and deletes.
 * cmdnovoClick or cmdeditarClick must open editing before cmdSalvarClick will write, and
 * m_inserting then chooses between insert and update.
 */
#include "backoffice/registers/TfrmClienteVAREJORules.h"

#include "backoffice/registers/RegisterFamily.h"
#include "backoffice/registers/Tdmclientes.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/DocumentNumbers.h"
#include "core/Prompt.h"
#include "core/TextInput.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tparametro.h"

#include <QDate>
#include <QDateTime>

namespace {

// Every access to m_record and m_changed has to use this lower-case form, so that "Cpf", "CPF" and
// the database's own spelling meet in one entry. Code that reads the maps directly must pass
// lower-case names.
QString key(const QString& column) { return column.toLower(); }

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// An empty or zero choice of a list counts as missing.
bool chosen(const QVariant& v)
{
    // For example, null, " " and "00" are missing, while "SP" and "05" are choices: text that is
    // not a number counts as chosen.
    const QString t = text(v).trimmed();
    if (t.isEmpty())
        return false;
    bool number = false;
    const qint64 n = t.toLongLong(&number);
    return !number || n != 0;
}

void box(Prompt::Icon icon, const QString& message, Prompt::Buttons buttons = Prompt::Buttons::Ok)
{
    Prompt p;
    p.icon = icon;
    p.buttons = buttons;
    p.caption = TfrmClienteVAREJORules::caption();
    p.text = message;
    prompts::ask(p);
}

} // namespace

TfrmClienteVAREJORules::TfrmClienteVAREJORules(TNucleo& nucleo, Tdmclientes& customers, QString system, QString user, QString profile)
    : m_nucleo(nucleo), m_customers(customers), m_system(std::move(system)), m_user(std::move(user)), m_profile(std::move(profile))
{
}

void TfrmClienteVAREJORules::FormShow()
{
    setEditing(false);
    m_inserting = false;
    // the lists serve a new customer as well as a loaded one
    OpenLists();
    LoadCustomer();
    // Novo comes last, because loading a customer after it would replace the blank record.
    if (m_mode == Mode::New)
        cmdnovoClick();
}

void TfrmClienteVAREJORules::OpenLists()
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    m_customers.OpenAgreementCompanies();
    m_agreementCompanies = m_customers.qrListaConv().rows;
    m_customers.OpenCategories();
    m_categories = m_customers.qryClienteCategoria().rows;
    m_countries = regfamily::countries(d);
    m_states = regfamily::states(d);
    // Depends on the state in m_record, so a newly loaded record needs the lists opened again for
    // its cities to match.
    ReloadMunicipalities(text(field(QStringLiteral("idEstado"))));
    m_genders = db::fetchAll(d, QStringLiteral("SELECT idGenero, Descricao FROM tbGenero ORDER BY idGenero"));
    ReloadAccounts();
    m_purchasesTo = QDate::currentDate();
    // The purchases period goes back to the last 30 days, and the store to the configured one,
    // each time the lists are opened, so also after every load. On 31 March it starts on 1 March.
    m_purchasesFrom = m_purchasesTo.addDays(-30);
    m_purchasesStore = m_nucleo.parametro().GetIdEstoqueAcabado();
}

void TfrmClienteVAREJORules::LoadCustomer()
{
    // Without a code the current record and lists stay as they are.
    if (m_code.isEmpty())
        return;
    m_customers.OpenCustomerRecords(m_code);
    m_record.clear();
    m_changed.clear();
    // Cleared before the row is looked for: if the code has no row, the record stays empty and
    // editing and deleting are refused.
    m_loaded = false;
    if (const QSqlRecord* r = m_customers.tbClientes().row()) {
        for (int i = 0; i < r->count(); ++i)
            m_record.insert(key(r->fieldName(i)), r->value(i));
        m_loaded = true;
    }
    // The snapshot that Cancel restores and from which saving and deleting take the code.
    m_saved = m_record;
    OpenLists();
    // Kept so that leaving the box with the customer's own number does not report it as already
    // registered.
    m_loadedCpf = text(field(QStringLiteral("Cpf")));
    m_loadedCnpj = text(field(QStringLiteral("Cgc")));
}

void TfrmClienteVAREJORules::ReloadAccounts()
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    // In SQL, joining text to NULL gives NULL, so each part falls back to an empty string. Conta
    // "1.01" without a description still shows as "1.01 - ".
    m_accounts = db::fetchAll(d, QStringLiteral("SELECT Codigo, Conta, coalesce(Conta, '') || ' - ' || coalesce(Descricao, '') AS Descricao "
                                                "FROM tbPlanoContas ORDER BY Conta, ")
                                     + db::Dialect::of(d).ciOrder(QStringLiteral("Descricao")));
}

void TfrmClienteVAREJORules::ReloadMunicipalities(const QString& state)
{
    m_municipalities = regfamily::cities(m_nucleo.conexao().GetAdoConnection(), state);
}

QVariant TfrmClienteVAREJORules::field(const QString& column) const { return m_record.value(key(column)); }

void TfrmClienteVAREJORules::setField(const QString& column, const QVariant& value)
{
    m_record.insert(key(column), value);
    // Marks the column for writing even if the value equals the old one. A value put into m_record
    // without this call would not be saved.
    m_changed.insert(key(column));
}

bool TfrmClienteVAREJORules::followsEditing(const QString& column)
{
    static const QSet<QString> consents = {QStringLiteral("receberwathsapp"), QStringLiteral("recebersms"), QStringLiteral("receberemail"),
                                           QStringLiteral("receberfone"), QStringLiteral("recebercarta")};
    // False for the five consent columns, in whatever letter case they are asked for. The names
    // are compared exactly, "receberwathsapp" included.
    return !consents.contains(key(column));
}

bool TfrmClienteVAREJORules::inactiveDetailsEnabled() const { return field(QStringLiteral("Inativo")).toInt() == 1; }

// Keeps the two button groups opposite: confirm and cancel are on just while the others are off.
// It leaves m_inserting alone, so callers set that themselves.
void TfrmClienteVAREJORules::setEditing(bool on)
{
    m_editing = on;
    m_buttons.novo = m_buttons.editar = m_buttons.excluir = m_buttons.fechar = !on;
    m_buttons.confirmar = m_buttons.cancelar = on;
}

void TfrmClienteVAREJORules::cmdnovoClick()
{
    // A new customer has no number of his own yet, so any CPF or CNPJ typed must go through the
    // full check.
    m_loadedCpf.clear();
    m_loadedCnpj.clear();
    // A provisional code for display; the save takes the final one under the store's lock and
    // tells the user if it differs.
    const QString code = m_customers.NextStoreCustomerCode(m_nucleo.parametro().GetIdEstoqueAcabado());
    setEditing(true);
    m_inserting = true;
    // m_saved is left untouched, so cancelling Novo brings back the customer shown before.
    m_record.clear();
    m_changed.clear();
    setField(QStringLiteral("Codcli"), code);
    // A kind of 0 already satisfies the required-field check, which treats 0 as an answer for this
    // column. Variants without it start with the column unset.
    if (m_variant.kindAtNovo)
        setField(QStringLiteral("Tipcli"), 0);
    setField(QStringLiteral("Limite"), Money::fromUnits(m_nucleo.parametro().GetMarluneLimitePadraoConvenio()).toDb());
    // a new customer lives where the store is, until told otherwise
    const NewPlace place = NewCustomerPlace(m_nucleo);
    setField(QStringLiteral("idPais"), place.country);
    if (!place.state.isEmpty())
        setField(QStringLiteral("idEstado"), place.state);
    // Runs even when the state is empty, so the city list of the previous customer does not
    // linger.
    ReloadMunicipalities(place.state);
}

TfrmClienteVAREJORules::NewPlace TfrmClienteVAREJORules::NewCustomerPlace(TNucleo& nucleo)
{
    Tparametro& p = nucleo.parametro();
    NewPlace place;
    bool ok = false;
    const int country = p.GetCompanyIdPais().trimmed().toInt(&ok);
    // An empty, non-numeric, zero or negative company country falls back to kBrazil: "abc" and "0"
    // both do, while "12" is kept as 12.
    place.country = ok && country > 0 ? country : kBrazil;
    place.state = p.GetCompanyIdEstado().trimmed();
    return place;
}

void TfrmClienteVAREJORules::cmdeditarClick()
{
    if (!m_loaded)
        return;
    m_inserting = false;
    setEditing(true);
}

void TfrmClienteVAREJORules::cmdCancelarClick()
{
    m_record = m_saved;
    m_changed.clear();
    m_inserting = false;
    setEditing(false);
}

// Returns the first changed column whose text is too long for the table, or an empty string when
// all fit. Untouched columns are not measured, so an old value cannot block a save that doesn't
// write it.
QString TfrmClienteVAREJORules::CheckFieldWidths()
{
    for (const QString& column : std::as_const(m_changed)) {
        const QVariant v = m_record.value(column);
        // Numbers, dates and nulls of other types have no text length to compare.
        if (v.typeId() != QMetaType::QString)
            continue;
        const int width = textinput::columnWidth(QStringLiteral("Clientes"), column);
        // A width of zero or less sets no limit here.
        if (width <= 0 || textinput::length(v.toString()) <= width)
            continue;
        // The caption callback is optional; without it, or when it gives nothing, the message
        // shows the column name.
        const QString caption = fieldCaption ? fieldCaption(column) : QString();
        box(Prompt::Icon::Warning, regfamily::RecordEditor::tooLongText(caption.isEmpty() ? column : caption, width));
        return column;
    }
    return QString();
}

QString TfrmClienteVAREJORules::CheckRequiredFields()
{
    struct Check {
        const char* column;
        const char* what;
        bool list;
    };
    // The order is the order in which the user is asked, since the check stops at the first gap.
    // The last member marks columns filled from a list, where a zero counts as no choice.
    static const Check checks[] = {
        {"Tipcli", "PESSOA?", false},   {"Nomcli", "NOME", false},    {"End1", "ENDEREÇO", false},
        {"Numero", "NÚMERO DO ENDEREÇO", false}, {"BaiDados", "BAIRRO", false}, {"Cep1", "CEP", false},
        {"idPais", "PAÍS", true},       {"idEstado", "UF", true},     {"idCidade", "CIDADE", true},
    };
    for (const Check& c : checks) {
        const QString column = QString::fromLatin1(c.column);
        const QVariant v = field(column);
        bool ok = false;
        if (c.list) {
            ok = chosen(v);
            // A missing choice is stored as an explicit zero, a number for the country and text
            // for the state and city. It is still refused on the next attempt, because chosen()
            // rejects zero in either form.
            if (!ok)
                setField(column, column == u"idPais" ? QVariant(0) : QVariant(QStringLiteral("0")));
        } else if (column == u"Tipcli") {
            // Zero is a real kind of person, so only null or blank text is missing, unlike the
            // list columns above.
            ok = !v.isNull() && !text(v).trimmed().isEmpty();
        } else {
            ok = !text(v).trimmed().isEmpty();
        }
        if (!ok) {
            // The captions hold accented letters, hence UTF-8 here, while the column names are
            // plain ASCII.
            box(Prompt::Icon::Warning, requiredText(QString::fromUtf8(c.what)));
            return column;
        }
    }
    return QString();
}

bool TfrmClienteVAREJORules::cmdSalvarClick()
{
    if (!m_editing)
        return false;
    // m_missing names the column that stopped the save, whether empty or too long. Widths are
    // checked once the required fields pass, so the user sees one message at a time.
    m_missing = m_variant.requiredFields ? CheckRequiredFields() : QString();
    if (m_missing.isEmpty())
        m_missing = CheckFieldWidths();
    if (!m_missing.isEmpty())
        return false;
    const QDateTime now = QDateTime::currentDateTime();
    if (m_inserting) {
        // the code is taken now, under the store's lock: the one shown at
        // Novo, or the next when another workstation saved a customer meanwhile
        const QString shown = text(field(QStringLiteral("Codcli")));
        setField(QStringLiteral("Dtacad"), now);
        setField(QStringLiteral("Dtaatu"), now);
        setField(QStringLiteral("Nomcad"), userName());
        setField(QStringLiteral("Nomatu"), userName());
        const QString code = m_customers.InsertWithNextStoreCode(m_nucleo.parametro().GetIdEstoqueAcabado(), [&](const QString& taken) {
            // The code must be set before the values are collected below, or the row would be
            // written with the one shown at Novo.
            setField(QStringLiteral("Codcli"), taken);
            QVariantMap values;
            for (const QString& c : std::as_const(m_changed))
                values.insert(c, m_record.value(c));
            m_customers.InsertCustomer(values);
        });
        m_code = code;
        m_inserted = code;
        m_inserting = false;
        // Reading the row back renews m_saved and empties m_changed, so the next save starts from
        // what the database holds.
        LoadCustomer();
        writeAudit(QStringLiteral("Ins. Cliente: ") + code);
        // For example, Novo showed 0100000045, another workstation saved first and this customer
        // got 0100000046: the user is told both codes.
        if (!shown.isEmpty() && shown != code)
            box(Prompt::Icon::Information, regfamily::renumberedText(shown, code));
    } else {
        setField(QStringLiteral("Dtaatu"), now);
        setField(QStringLiteral("Nomatu"), userName());
        QVariantMap values;
        for (const QString& c : std::as_const(m_changed))
            if (c != u"codcli")
                values.insert(c, m_record.value(c));
        // Taken from the snapshot, not from the editable record, so the update reaches the row
        // that was loaded.
        const QString code = text(m_saved.value(QStringLiteral("codcli")));
        m_customers.UpdateCustomer(code, values);
        m_code = code;
        LoadCustomer();
        writeAudit(QStringLiteral("Alt. Cliente: ") + code);
    }
    setEditing(false);
    return true;
}

bool TfrmClienteVAREJORules::cmdExcluirClick()
{
    if (!m_loaded)
        return false;
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    const QString code = text(m_saved.value(QStringLiteral("codcli")));
    // Sales refer to the customer by code, so one with any purchase is kept.
    if (db::scalar(d, QStringLiteral("SELECT COUNT(*) FROM Notven WHERE Codcli = ?"), {code}).toLongLong() > 0) {
        box(Prompt::Icon::Information,
            QStringLiteral("EXCLUSÃO BLOQUEADA\r\n \r\nCLIENTE POSSUI HISTÓRICO DE COMPRAS NO SISTEMA.\r\nPOR ESTE MOTIVO VOCÊ NÃO PODERÁ "
                           "EXCLUÍ-LO.\r\n \r\nEM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO."));
        return false;
    }
    // Codass holds the code of the customer's agreement company; deleting a company still named
    // there would leave its associates pointing at nothing.
    if (db::scalar(d, QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE Codass = ?"), {code}).toLongLong() > 0) {
        box(Prompt::Icon::Information,
            QStringLiteral("EXCLUSÃO BLOQUEADA\r\n \r\nCLIENTE POSSUI FUNCIONÁRIOS ASSOCIADOS NO SISTEMA.\r\nPOR ESTE MOTIVO VOCÊ NÃO "
                           "PODERÁ EXCLUÍ-LO.\r\n \r\nEM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO."));
        return false;
    }
    if (!prompts::confirm(QStringLiteral("Deseja Realmente Excluir Este Registro?"), caption(), false))
        return false;
    {
        // The three deletes share one transaction, committed after the last, and the dependent
        // rows go before the customer. The inner block ends the transaction object before the
        // audit entry is written.
        db::Transaction t(d);
        db::exec(d, QStringLiteral("DELETE FROM tbPrecoporCliente WHERE Codcli = ?"), {code});
        db::exec(d, QStringLiteral("DELETE FROM tbClienteVeiculo WHERE idCliente = ?"), {code});
        db::exec(d, QStringLiteral("DELETE FROM Clientes WHERE Codcli = ?"), {code});
        t.commit();
    }
    writeAudit(QStringLiteral("Exc. Cliente: ") + code);
    m_record.clear();
    m_saved.clear();
    m_loaded = false;
    // With the code emptied, a later LoadCustomer returns at once instead of looking for the
    // deleted row.
    m_code.clear();
    return true;
}

bool TfrmClienteVAREJORules::checkNumber(const QString& number, const QString& loaded, bool cnpj)
{
    // An unchanged number passes even if it would fail validation, so an old record can still be
    // edited without correcting it.
    if (number.isEmpty() || number == loaded)
        return true;
    const QString label = cnpj ? QStringLiteral("CNPJ") : QStringLiteral("CPF");
    const bool used = cnpj ? m_customers.ExistsCustomerWithCnpj(number) : m_customers.ExistsCustomerWithCpf(number);
    if (used) {
        // Relies on the existence check just made, whose matching row is still in the shared
        // query; another call on the data module in between could replace it.
        const QSqlRecord& r = m_customers.qry().rows.first();
        box(Prompt::Icon::Error, label + QStringLiteral(" JÁ CADASTRADO\r\n\r\nO ") + label
                                     + QStringLiteral(" INFORMADO JÁ ESTÁ CADASTRADO PARA O SEGUINTE CLIENTE:\r\n  ID: ")
                                     + text(r.value(QStringLiteral("codcli"))) + QStringLiteral("\r\n") + QStringLiteral("NOME: ")
                                     + text(r.value(QStringLiteral("nomcli"))) + QStringLiteral("\r\n") + QStringLiteral("END.: ")
                                     + text(r.value(QStringLiteral("end1"))) + QStringLiteral("\r\n") + QStringLiteral("FONE: ")
                                     + text(r.value(QStringLiteral("fon1"))));
        return false;
    }
    // Reached when no other customer has the number, so a duplicate is reported as such before its
    // check digits are looked at.
    if (!(cnpj ? docnumbers::ValidateCnpj(number) : docnumbers::ValidateCpf(number))) {
        box(Prompt::Icon::Error, label + QStringLiteral(" INVÁLIDO\r\n\r\nO ") + label
                                     + QStringLiteral(" INFORMADO É INVÁLIDO, FAVOR VERIFIQUE O MESMO."));
        return false;
    }
    return true;
}

bool TfrmClienteVAREJORules::txtcpfExit(const QString& cpf) { return checkNumber(cpf, m_loadedCpf, false); }

bool TfrmClienteVAREJORules::txtCNPJExit(const QString& cnpj) { return checkNumber(cnpj, m_loadedCnpj, true); }

bool TfrmClienteVAREJORules::dbedtCodassExit(QString& typed)
{
    bool number = false;
    const qint64 n = typed.trimmed().toLongLong(&number);
    // The upper limit is the largest number of ten digits, the width of the code below. Empty text
    // is not a number and is refused too.
    if (!number || n < 0 || n > 9999999999LL) {
        box(Prompt::Icon::Error, QStringLiteral("VALOR INVÁLIDO"), Prompt::Buttons::Cancel);
        return false;
    }
    // The caller's text is rewritten as well as the field: "123" becomes "0000000123", the form in
    // which customer codes are compared.
    typed = QString::number(n).rightJustified(10, QLatin1Char('0'));
    setField(QStringLiteral("CodAss"), typed);
    return true;
}

// Builds one query for the chosen criterion, keeps its rows for TakeSearchRow and returns their
// number. The entries in params must match the question marks in the SQL of each case, in number
// and order.
int TfrmClienteVAREJORules::pesquisar(SearchBy by, const QString& typed)
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    const db::Dialect x = db::Dialect::of(d);
    // the typed text anywhere, as it stands: its % and _ are no wildcards
    const QString pattern = db::likeContains(typed);
    const QString list = QStringLiteral("SELECT C.Codcli, C.Nomcli, C.Fon1, C.End1, C.Ref1, C.BaiDados AS Bai, C.Cep1, C.Dtacad FROM Clientes C ");
    QString sql;
    QVariantList params{pattern};
    auto like = [&](const QString& column) { return list + QStringLiteral("WHERE ") + x.ciLike(column, QStringLiteral("?")); };
    const QString byName = QStringLiteral(" ORDER BY ") + x.ciOrder(QStringLiteral("C.Nomcli"));
    switch (by) {
    case SearchBy::Nome:
        // textLike receives the list to add its own parameters, so the common pattern is removed
        // first; otherwise there would be one value too many.
        params.clear();
        sql = list + QStringLiteral("WHERE ") + x.textLike(QStringLiteral("Clientes"), QStringLiteral("C"), QStringLiteral("Nomcli"), pattern, params)
              + byName;
        break;
    case SearchBy::Fantasia: sql = like(QStringLiteral("C.Nomfan")) + QStringLiteral(" ORDER BY ") + x.ciOrder(QStringLiteral("C.Nomfan")); break;
    // The pattern matches anywhere in the code, so "44" finds 0100000044.
    case SearchBy::Codigo: sql = list + QStringLiteral("WHERE ") + x.like(QStringLiteral("C.Codcli"), QStringLiteral("?")) + QStringLiteral(" ORDER BY C.Codcli"); break;
    case SearchBy::Endereco: sql = like(QStringLiteral("C.End1")) + byName; break;
    case SearchBy::Bairro: sql = like(QStringLiteral("C.BaiDados")) + byName; break;
    case SearchBy::Matricula: sql = like(QStringLiteral("C.Codmat")) + byName; break;
    case SearchBy::Cnpj: sql = list + QStringLiteral("WHERE ") + x.like(QStringLiteral("C.Cgc"), QStringLiteral("?")) + byName; break;
    case SearchBy::Cpf: sql = list + QStringLiteral("WHERE ") + x.like(QStringLiteral("C.Cpf"), QStringLiteral("?")) + byName; break;
    case SearchBy::Convenio:
        // Clientes is joined to itself: E is the company whose name is searched, C the customers
        // linked to it. Customers without a company drop out, and these rows carry neither Fon1
        // nor Bai, unlike those of the other searches.
        sql = QStringLiteral("SELECT C.Codcli, C.Nomcli, C.End1, C.Ref1, C.Cep1, C.Dtacad FROM Clientes C JOIN Clientes E ON (E.Codcli = C.Codass) WHERE ")
              + x.ciLike(QStringLiteral("E.Nomcli"), QStringLiteral("?")) + byName;
        break;
    case SearchBy::Cidade:
        // A city is identified by state and municipality code together, so both take part in the
        // join.
        sql = list + QStringLiteral("JOIN tbMunicipio M ON (M.UF = C.idEstado AND M.Munic = C.idCidade) WHERE ")
              + x.ciLike(QStringLiteral("M.NomeMunic"), QStringLiteral("?")) + byName;
        break;
    case SearchBy::Desde: {
        const QDate since = QDate::fromString(typed.trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!since.isValid()) {
            box(Prompt::Icon::Warning, QStringLiteral("Data inválida: ") + typed);
            // The old rows are dropped, so a row number cannot select a customer from the previous
            // search.
            m_searchRows.clear();
            return 0;
        }
        sql = list + QStringLiteral("WHERE C.Dtacad >= ?") + byName;
        // Counting from midnight includes everyone registered on the day itself: 05/03/2024 takes
        // in a customer entered that day at 08:00.
        params = {QDateTime(since, QTime(0, 0))};
        break;
    }
    }
    m_searchRows = db::fetchAll(d, sql, params);
    return int(m_searchRows.size());
}

void TfrmClienteVAREJORules::TakeSearchRow(int row)
{
    if (row < 0 || row >= m_searchRows.size())
        return;
    m_code = m_searchRows.at(row).value(QStringLiteral("Codcli")).toString();
    LoadCustomer();
}

void TfrmClienteVAREJORules::LookUpPostalCode(const PostalCodeLookup& service, const QString& postalCode)
{
    TakePostalCodeAnswer(postalCode, service.lookUp(postalCode));
}

// Separate from the lookup, so an answer obtained elsewhere can be handed in directly. The postal
// code is needed just for the failure text.
void TfrmClienteVAREJORules::TakePostalCodeAnswer(const QString& postalCode, const PostalCodeLookup::Result& r)
{
    switch (r.outcome) {
    case PostalCodeLookup::Outcome::Found: FscCEP1BuscaEfetuada(r.addresses); return;
    case PostalCodeLookup::Outcome::NotFound: box(Prompt::Icon::Information, QStringLiteral("Nenhum Endereço encontrado")); return;
    case PostalCodeLookup::Outcome::InvalidCode:
    case PostalCodeLookup::Outcome::NoAnswer:
    case PostalCodeLookup::Outcome::Malformed: box(Prompt::Icon::Warning, PostalCodeLookup::failureText(postalCode, r)); return;
    }
}

void TfrmClienteVAREJORules::FscCEP1BuscaEfetuada(const QList<PostalAddress>& addresses)
{
    if (addresses.isEmpty()) {
        box(Prompt::Icon::Information, QStringLiteral("Nenhum Endereço encontrado"));
        return;
    }
    // Each address overwrites the one before, so with several the last one stays in the record.
    for (const PostalAddress& a : addresses) {
        setField(QStringLiteral("End1"), a.street);
        setField(QStringLiteral("Ref1"), a.complement);
        setField(QStringLiteral("BaiDados"), a.district);
        // The answer brings no house number; "0" replaces the old address's number and still
        // passes the required-field check, which wants non-empty text here.
        setField(QStringLiteral("Numero"), QStringLiteral("0"));
        setField(QStringLiteral("idPais"), 1058);
        setField(QStringLiteral("idEstado"), a.state());
        // The cities of the new state are loaded before the city is set, so that the list holds
        // the chosen entry.
        ReloadMunicipalities(a.state());
        setField(QStringLiteral("idCidade"), a.municipality());
    }
    // Saves at once and reopens editing, so the user can go on typing. After Novo this turns the
    // new customer into a stored one, and the next save is an update. If the save is refused,
    // editing simply stays open with the address filled in.
    if (cmdSalvarClick())
        cmdeditarClick();
}

bool TfrmClienteVAREJORules::RightAllowed(const QString& right)
{
    // With rights taken from the profile, every call asks again and m_authorised plays no part.
    if (rightsFromProfile())
        return m_nucleo.conexao().CheckAccessRight(right, m_profile, false);
    if (m_authorised.contains(right))
        return true;
    // Without a callback the right is refused. A refusal is not remembered, so the next attempt
    // asks again, while a grant lasts as long as m_authorised keeps it.
    if (!requestAccess || !requestAccess(right))
        return false;
    m_authorised.insert(right);
    return true;
}

bool TfrmClienteVAREJORules::FinanceTabAllowed() { return RightAllowed(QStringLiteral("WJXClienteEditarFinanceiro")); }

bool TfrmClienteVAREJORules::HistoryTabAllowed() { return RightAllowed(QStringLiteral("WJXClienteEditarHistorico")); }

void TfrmClienteVAREJORules::writeAudit(const QString& operation) { TdtmSistema(m_nucleo).WriteSystemLog(m_system, m_user, operation); }
