#include "backoffice/registers/TfrmCadastroSimplesClienteRules.h"

#include "backoffice/general/CurrentSale.h"
#include "backoffice/registers/Tdmclientes.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

QString digits(const QString& t)
{
    QString out;
    for (QChar c : t)
        if (c >= u'0' && c <= u'9')
            out += c;
    return out;
}

// A birthday part: empty reads 0; anything else must be a whole number.
std::optional<int> wholeNumber(const QString& t)
{
    if (t.trimmed().isEmpty())
        return 0;
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

const QStringList& TfrmCadastroSimplesClienteRules::textColumns()
{
    static const QStringList c = {u"Nomcli"_s, u"CGC"_s, u"IE1"_s, u"CPF"_s, u"RG"_s, u"End1"_s, u"Numero"_s, u"Baidados"_s,
                                  u"Cep1"_s, u"Fon1"_s, u"Fon2"_s, u"Fax"_s, u"Email"_s, u"idPais"_s, u"idEstado"_s, u"idCidade"_s,
                                  u"InfAdicional1"_s, u"InfAdicional2"_s, u"InfAdicional3"_s, u"Codfunc"_s, u"Diaanv"_s,
                                  u"Mesanv"_s, u"Anoanv"_s, u"Codass"_s, u"Codmat"_s};
    return c;
}

const QStringList& TfrmCadastroSimplesClienteRules::moneyColumns()
{
    static const QStringList c = {u"Limite"_s, u"LimiteCred"_s, u"VlrBonus"_s};
    return c;
}

TfrmCadastroSimplesClienteRules::TfrmCadastroSimplesClienteRules(TNucleo& nucleo, Tdmclientes& customers, int operation,
                                                                 const QString& customerCode)
    : today(QDate::currentDate()), m_nucleo(nucleo), m_customers(customers), m_operation(operation), m_code(customerCode)
{
}

bool& TfrmCadastroSimplesClienteRules::editionBuild()
{
    static bool edition = false;
    return edition;
}

void TfrmCadastroSimplesClienteRules::FormShow()
{
    currentSale().CustomerSelectionCancelled = false;
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    const db::Dialect x = db::Dialect::of(d);
    m_customers.OpenAgreementCompanies();
    m_associations = m_customers.qrListaConv();
    m_attendants.rows = db::fetchAll(d, u"select F.Codfun, F.Nomabv from tbFuncionarios F inner join cCargo C on (C.Codcar = F.codcar) order by "_s
                                            + x.ciOrder(u"F.Nomabv"_s));
    const bool places = !editionBuild();
    m_countries.rows = places ? db::fetchAll(d, u"select idPais, Pais from tbPais order by "_s + x.ciOrder(u"Pais"_s)) : QList<QSqlRecord>();
    m_states.rows = places ? db::fetchAll(d, u"select distinct SiglaUF, NomeUF, UF from tbMunicipio order by SiglaUF"_s) : QList<QSqlRecord>();
    values.clear();
    for (const QString& c : textColumns())
        values[c] = QString();
    for (const QString& c : moneyColumns())
        values[c] = Money().format(u"#####0.00");
    for (const QString& c : {u"Diaanv"_s, u"Mesanv"_s, u"Anoanv"_s})
        values[c] = u"00"_s;
    if (m_operation == 1) {
        const auto r = db::fetchOne(d, u"select * from Clientes where Codcli = ?"_s, {m_code});
        if (r) {
            for (const QString& c : textColumns())
                if (c != u"Numero")
                    values[c] = r->value(c).isNull() ? QString() : r->value(c).toString().trimmed();
            for (const QString& c : moneyColumns())
                values[c] = Money::fromDb(r->value(c)).format(u"0.00");
            for (const QString& c : {u"Diaanv"_s, u"Mesanv"_s, u"Anoanv"_s})
                values[c] = QStringLiteral("%1").arg(wholeNumber(r->value(c).toString()).value_or(0), 2, 10, QChar(u'0'));
            if (values[u"idCidade"_s].toString().isEmpty() && !r->value(u"Cid_cli"_s).isNull())
                values[u"idCidade"_s] = r->value(u"Cid_cli"_s).toString();
        }
    }
    if (places)
        OpenCities(text(u"idEstado"_s));
    else
        m_cities.rows.clear();
}

int TfrmCadastroSimplesClienteRules::OpenCities(const QString& state)
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    m_cities.rows = db::fetchAll(d, u"select distinct Munic, NomeMunic from tbMunicipio where UF = ? order by "_s
                                        + db::Dialect::of(d).ciOrder(u"NomeMunic"_s),
                                 {state});
    return m_cities.count();
}

bool TfrmCadastroSimplesClienteRules::Confirmar()
{
    if (text(u"Nomcli"_s).isEmpty()) {
        prompts::cancelBox(Prompt::Icon::Warning, u"VOCÊ NÃO PODE CONFIRMAR O CADASTRO DE CLIENTE COM NOME EM BRANCO"_s);
        return false;
    }
    QVariantMap row;
    for (const QString& c : {u"Diaanv"_s, u"Mesanv"_s, u"Anoanv"_s}) {
        const auto n = wholeNumber(text(c));
        if (!n) {
            prompts::error(u"VALOR NÚMERICO INVÁLIDO"_s);
            return false;
        }
        row[c] = *n;
    }
    for (const QString& c : moneyColumns()) {
        const auto m = Money::parse(text(c).isEmpty() ? u"0"_s : text(c));
        if (!m) {
            prompts::error(u"VALOR NÚMERICO INVÁLIDO"_s);
            return false;
        }
        row[c] = QVariant::fromValue(*m);
    }
    for (const QString& c : textColumns())
        if (c != u"Numero" && !row.contains(c))
            row[c] = text(c);
    row[u"Nomcli"_s] = text(u"Nomcli"_s).toUpper();
    row[u"Email"_s] = text(u"Email"_s).toLower();
    // the register keeps CPF and CNPJ as digits only
    row[u"CPF"_s] = digits(text(u"CPF"_s));
    row[u"CGC"_s] = digits(text(u"CGC"_s));
    row[u"Cid_cli"_s] = text(u"idCidade"_s);
    row[u"idPais"_s] = text(u"idPais"_s).isEmpty() ? QVariant() : QVariant(text(u"idPais"_s).toInt());
    if (editionBuild())
        for (const QString& c : {u"idPais"_s, u"idEstado"_s, u"idCidade"_s, u"Cid_cli"_s})
            row.remove(c);
    if (m_operation == 1) {
        m_customers.UpdateCustomer(m_code, row);
        return true;
    }
    row[u"Ref1"_s] = QString();
    for (const QString& c : {u"ReceberCarta"_s, u"ReceberFone"_s, u"ReceberEmail"_s, u"ReceberSMS"_s})
        row[c] = false;
    row[u"Dtacad"_s] = today.startOfDay();
    for (int i = 1; i <= 3; ++i) {
        row[u"NumeroCartao"_s + QString::number(i)] = QString();
        row[u"ValidadeCartao"_s + QString::number(i)] = QString();
    }
    // The workstation's store and eight digits, one past the store's
    // highest, read and written under the lock of the customers' counter of
    // the store, so two workstations confirming at once never take one code.
    // Not the highest code of the whole table plus one in six digits: the
    // stores' databases exchange their customers (data movement), and two
    // stores would number their new customers alike, one customer's
    // purchases and receivables then standing under the other's; the code
    // would neither begin with its store, as every customer code does since
    // build 1600, nor keep its width. Beside the codes of today it lands in
    // another store's: with store 01's highest code 0100000044 it gives
    // 100000045, which reads as a customer of store 10.
    m_code = m_customers.InsertWithNextStoreCode(m_nucleo.parametro().GetIdEstoqueAcabado(), [&](const QString& code) {
        row[u"Codcli"_s] = code;
        m_customers.InsertCustomer(row);
    });
    return true;
}

void TfrmCadastroSimplesClienteRules::Cancelar()
{
    currentSale().CustomerSelectionCancelled = true;
}
