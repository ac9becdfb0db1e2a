#pragma once
// The two small windows that identify the sale's customer from one key
// field and register it on the spot with four fields when it is new,
// without a window: "CLIENTE" keyed by the CPF and "CONTATO COM CLIENTE"
// keyed by the mobile phone. The chosen code is handed to the sale's
// customer selection given by the caller.

#include <QString>

#include <functional>

class TNucleo;
class Tdmclientes;

class TfrmClientePesqCPFRules {
public:
    enum class Key { Cpf, Phone };
    using Select = std::function<void(const QString& code)>;

    TfrmClientePesqCPFRules(TNucleo& nucleo, Tdmclientes& customers, Key key, Select select);

    Key key() const { return m_key; }
    static QString caption(Key key) { return key == Key::Cpf ? QStringLiteral("CLIENTE") : QStringLiteral("CONTATO COM CLIENTE"); }

    // On showing: every field cleared.
    void FormShow();
    // Enter on the key field: a registered customer is handed to the sale
    // at once and its name, birthday and the other field shown read-only;
    // otherwise name, birthday and the other field are opened for typing.
    void KeyEntered(const QString& key);
    bool found() const { return m_found; }
    bool keyLooked() const { return m_looked; }
    const QString& code() const { return m_code; }

    // The fields (digits only for the phone and the CPF).
    QString name, birthday, phone, cpf;
    bool nameReadOnly() const { return !m_looked || m_found; }
    bool birthdayReadOnly() const { return !m_looked || m_found; }
    // The field that is not the key.
    bool otherReadOnly() const { return !m_looked || m_found; }

    // The checks on leaving the fields: false when the focus stays.
    bool NameEntered();
    bool PhoneLeft();
    bool CpfLeft();
    bool BirthdayLeft();

    // Enter on the last field: a new customer is registered with the next
    // code of the store, then the code goes to the sale; true when the
    // window closes.
    bool Complete();

    static QString shortNameText() { return QStringLiteral("NOME MUITO CURTO. INFORME NOME E SOBRENOME COM NO MÍNIMO 10 LETRAS"); }
    QString invalidPhoneText() const
    {
        return m_key == Key::Cpf ? QStringLiteral("NÚMERO CELULAR INVÁLIDO. INFORME DDD E NÚMERO.")
                                 : QStringLiteral("NÚMERRO CELULAR INVÁLIDO. INFORME DDD E NÚMERO.");
    }
    static QString invalidCpfText() { return QStringLiteral("CPF INVÁLIDO\r\n\r\nO CPF INFORMADO É INVÁLIDO, FAVOR VERIFIQUE O MESMO."); }
    static QString invalidBirthdayText() { return QStringLiteral("DATA DE ANIVERSÁRIO INVÁLIDA. INFORME DATA CORRETA."); }
    static QString newBirthday() { return QStringLiteral("01/01/2000"); }

private:
    TNucleo& m_nucleo;
    Tdmclientes& m_customers;
    Key m_key;
    Select m_select;
    bool m_looked = false, m_found = false;
    QString m_code;
};
