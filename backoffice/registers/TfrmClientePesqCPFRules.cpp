/*
 * Runs a lookup and, for an unknown key, a quick registration against the customer data module.
 * FormShow resets the state, KeyEntered searches by CPF or phone and sets m_looked and m_found,
 * the leave checks judge the typed fields, and Complete inserts if needed and passes on the code.
 * KeyEntered has to come before Complete, which refuses while m_looked is false. m_found decides
 * both whether the fields are open for typing and whether Complete writes a row.
 */
#include "backoffice/registers/TfrmClientePesqCPFRules.h"

#include "backoffice/registers/Tdmclientes.h"
#include "core/DocumentNumbers.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"

#include <QDate>

namespace {

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Turns a stored birthday part into fixed-width digits, with null or non-numeric values read as 0:
// "5" at width 2 gives "05", and null at width 4 gives "0000".
QString padded(const QVariant& v, int width)
{
    bool ok = false;
    const int n = text(v).trimmed().toInt(&ok);
    return QString::number(ok ? n : 0).rightJustified(width, QLatin1Char('0'));
}

} // namespace

TfrmClientePesqCPFRules::TfrmClientePesqCPFRules(TNucleo& nucleo, Tdmclientes& customers, Key key, Select select)
    : m_nucleo(nucleo), m_customers(customers), m_key(key), m_select(std::move(select))
{
}

void TfrmClientePesqCPFRules::FormShow()
{
    name.clear();
    birthday.clear();
    phone.clear();
    cpf.clear();
    m_looked = m_found = false;
    m_code.clear();
}

void TfrmClientePesqCPFRules::KeyEntered(const QString& key)
{
    const bool byCpf = m_key == Key::Cpf;
    (byCpf ? cpf : phone) = key;
    m_looked = true;
    m_found = byCpf ? m_customers.ExistsCustomerWithCpf(key) : m_customers.ExistsCustomerWithPhone(key);
    // An unknown key leaves the key field as typed and empties the rest, so nothing of a customer
    // found earlier ends up in the new registration. The birthday starts from a valid default
    // rather than blank.
    if (!m_found) {
        m_code.clear();
        name.clear();
        birthday = newBirthday();
        (byCpf ? phone : cpf).clear();
        return;
    }
    // Taken from the query the existence check has just run, before further calls on the data
    // module can replace its rows.
    const QString lookedUpPhone = text(m_customers.qry().value(QStringLiteral("fon1")));
    m_code = byCpf ? m_customers.FindCustomerCodeByCpf(key) : m_customers.FindCustomerCodeByPhone(key);
    if (m_select)
        m_select(m_code);
    m_customers.OpenCustomerData(m_code);
    const RowSet& row = m_customers.qrDadosCliente();
    name = text(row.value(QStringLiteral("Nomcli")));
    birthday = padded(row.value(QStringLiteral("Diaanv")), 2) + QLatin1Char('/') + padded(row.value(QStringLiteral("Mesanv")), 2) + QLatin1Char('/')
               + padded(row.value(QStringLiteral("Anoanv")), 4);
    if (byCpf) {
        phone = lookedUpPhone;
    } else {
        // A stored CPF is shown only at exactly 11 characters; a punctuated or partial one leaves
        // the box empty.
        const QString document = text(row.value(QStringLiteral("Cpf"))).trimmed();
        cpf = document.size() == 11 ? document : QString();
    }
}

bool TfrmClientePesqCPFRules::NameEntered()
{
    if (name.trimmed().size() > 7)
        return true;
    prompts::warning(shortNameText(), caption(m_key));
    return false;
}

bool TfrmClientePesqCPFRules::PhoneLeft()
{
    if (phone.trimmed().size() >= 10)
        return true;
    prompts::warning(invalidPhoneText(), caption(m_key));
    return false;
}

bool TfrmClientePesqCPFRules::CpfLeft()
{
    // An empty CPF is accepted when the phone is the key. When the CPF itself is the key, it is
    // refused without a message.
    if (cpf.trimmed().isEmpty())
        return m_key != Key::Cpf;
    if (docnumbers::ValidateCpf(cpf))
        return true;
    prompts::error(invalidCpfText(), caption(m_key));
    return false;
}

bool TfrmClientePesqCPFRules::BirthdayLeft()
{
    // A registered customer is exempt, because missing birthday parts are shown as "00/00/0000",
    // which is no valid date and would block the window.
    if (m_found || QDate::fromString(birthday, QStringLiteral("dd/MM/yyyy")).isValid())
        return true;
    prompts::warning(invalidBirthdayText(), caption(m_key));
    birthday = newBirthday();
    return false;
}

bool TfrmClientePesqCPFRules::Complete()
{
    if (!m_looked)
        return false;
    if (!m_found) {
        // The checks run again here, whatever was left unchecked on the way, and stop at the first
        // failure so that one message appears at a time.
        if (!NameEntered() || !PhoneLeft() || !CpfLeft() || !BirthdayLeft())
            return false;
        Tparametro& p = m_nucleo.parametro();
        const QDate born = QDate::fromString(birthday, QStringLiteral("dd/MM/yyyy"));
        // the data module reads the birthday in the configured date order
        const QString born_text = born.toString(p.GetGeralPadraoConfigWin() ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("dd/MM/yyyy"));
        const QString code = m_customers.InsertWithNextStoreCode(p.GetIdEstoqueAcabado(), [&](const QString& taken) {
            m_customers.InsertQuickCustomer(taken, name.trimmed(), phone.trimmed(), p.GetCompanyIdPais(), p.GetCompanyIdEstado(),
                                            p.GetCompanyIDCidade(), cpf.trimmed(), born_text, QString(), QString(), QString(), QString(),
                                            QString(), QString());
        });
        m_code = code;
        // Marks the customer as registered, so a second Complete hands over the same code instead
        // of inserting another row.
        m_found = true;
    }
    if (m_select)
        m_select(m_code);
    return true;
}
