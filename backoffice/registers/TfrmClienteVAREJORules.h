#pragma once
// The rules of the customer register (customer-form type 0), without a
// window: the record being shown or edited, the editing state and its
// buttons, the required fields and the save path with its audit rows, the
// delete checks, the CPF, CNPJ and agreement-code checks on leaving their
// fields, the search, the ZIP look-up and the rights of the financial and
// notes tabs. Every box goes through the message service.

#include "backoffice/registers/PostalCodeLookup.h"

#include <QDate>
#include <functional>
#include <QList>
#include <QSet>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class TNucleo;
class Tdmclientes;

class TfrmClienteVAREJORules {
public:
    enum class Mode { Show, New };
    enum class SearchBy { Nome, Fantasia, Codigo, Endereco, Bairro, Matricula, Convenio, Cnpj, Cpf, Cidade, Desde };
    struct Buttons {
        bool novo = true, editar = true, confirmar = false, cancelar = false, excluir = true, fechar = true;
        bool operator==(const Buttons&) const = default;
    };

    // system: the program's system name ("WJX" in the back office); user and
    // profile: the logged user's name and profile code.
    TfrmClienteVAREJORules(TNucleo& nucleo, Tdmclientes& customers, QString system, QString user, QString profile);

    void SetCustomerCode(const QString& code) { m_code = code; }
    const QString& customerCode() const { return m_code; }
    // The code of the last customer this register saved as a new one (a
    // register opened to pick a customer hands it back); empty when none.
    const QString& insertedCode() const { return m_inserted; }
    void SetMode(Mode mode) { m_mode = mode; }
    Mode mode() const { return m_mode; }
    // The reduced register of customer-form type 1 sets no person kind at
    // Novo and saves without the required fields.
    struct Variant {
        bool kindAtNovo = true, requiredFields = true;
    };
    void SetVariant(const Variant& variant) { m_variant = variant; }

    // Leaves editing, opens the look-up lists, loads the customer and, in
    // mode new, presses Novo.
    void FormShow();
    // The look-up lists (countries, states, the municipalities of the
    // record's state, categories, genders, accounts, agreement companies)
    // and the purchases tab's period and store: for a new customer too.
    void OpenLists();
    // Where a new customer lives until told otherwise: the country and
    // state of the workstation's store (its company row); Brazil when the
    // store has no country.
    struct NewPlace {
        int country = 0;
        QString state;
    };
    static NewPlace NewCustomerPlace(TNucleo& nucleo);
    static constexpr int kBrazil = 1058;
    // Nothing for an empty code; otherwise the record, the look-up lists
    // (OpenLists) and the CPF and CNPJ the record has now.
    void LoadCustomer();
    bool loaded() const { return m_loaded; }

    // The record: column names without regard to case.
    QVariant field(const QString& column) const;
    void setField(const QString& column, const QVariant& value);
    bool editing() const { return m_editing; }
    bool inserting() const { return m_inserting; }
    const Buttons& buttons() const { return m_buttons; }
    // Every record field but the contact consents follows the editing state.
    static bool followsEditing(const QString& column);
    // The inactive date and reason are enabled exactly while the box is on.
    bool inactiveDetailsEnabled() const;

    void cmdnovoClick();
    void cmdeditarClick();
    void cmdCancelarClick();
    // Required fields, then the write and its audit row; false (editing goes
    // on) when a field is missing.
    bool cmdSalvarClick();
    // The column of the first required field missing (after its warning);
    // empty when none is.
    QString CheckRequiredFields();
    // The column of the first changed text longer than its column holds
    // (after the warning naming the field); empty when every one fits.
    QString CheckFieldWidths();
    // The field's name for a column (the window gives its boxes' captions);
    // the column's own name without it.
    std::function<QString(const QString& column)> fieldCaption;
    // The column the last save stopped at (empty when it did not stop).
    const QString& missingField() const { return m_missing; }
    // False when refused (documents or agreement members) or not confirmed.
    bool cmdExcluirClick();

    // On leaving the fields: false when the focus must return (a number of
    // another customer, or one failing its check digits).
    bool txtcpfExit(const QString& cpf);
    bool txtCNPJExit(const QString& cnpj);
    // The code as ten digits; false ("VALOR INVÁLIDO") for a text that is
    // not a number, which stays as typed.
    bool dbedtCodassExit(QString& text);

    // "%" + text + "%" on the chosen column; the row count.
    int pesquisar(SearchBy by, const QString& text);
    const QList<QSqlRecord>& searchRows() const { return m_searchRows; }
    // Leaving the search tab with rows: that customer becomes the form's.
    void TakeSearchRow(int row);

    // The ZIP look-up: on an answer the addresses are applied (the last one
    // stays) and the record is saved; no address, no answer or a malformed
    // one leaves the fields as typed, with a box saying so.
    void LookUpPostalCode(const PostalCodeLookup& service, const QString& postalCode);
    // The service's answer for the code (looked up in the background).
    void TakePostalCodeAnswer(const QString& postalCode, const PostalCodeLookup::Result& answer);
    void FscCEP1BuscaEfetuada(const QList<PostalAddress>& addresses);

    // The rights of the financial sub-tab and the notes tab: in the back
    // office (system "WJX") read from the profile without a message; in a
    // program that carries this register (the till, the attendances) a
    // supervisor's authorisation is asked for the same key, and one given
    // holds while the register stays open.
    bool FinanceTabAllowed();
    bool HistoryTabAllowed();
    bool rightsFromProfile() const { return m_system == u"WJX"; }
    // The supervisor's authorisation (the screen gives
    // RequestAccessPermission); none set refuses.
    std::function<bool(const QString& right)> requestAccess;

    // ---- look-up lists
    const QList<QSqlRecord>& countries() const { return m_countries; }
    const QList<QSqlRecord>& states() const { return m_states; }
    const QList<QSqlRecord>& municipalities() const { return m_municipalities; }
    const QList<QSqlRecord>& genders() const { return m_genders; }
    const QList<QSqlRecord>& accounts() const { return m_accounts; }
    const QList<QSqlRecord>& categories() const { return m_categories; }
    const QList<QSqlRecord>& agreementCompanies() const { return m_agreementCompanies; }
    void ReloadMunicipalities(const QString& state);
    // The chart of accounts of the "Conta" list, by account and description.
    void ReloadAccounts();
    // The purchases tab's period and store, set by LoadCustomer.
    QDate purchasesFrom() const { return m_purchasesFrom; }
    QDate purchasesTo() const { return m_purchasesTo; }
    QString purchasesStore() const { return m_purchasesStore; }

    static QString caption() { return QStringLiteral("CADASTRO DE CLIENTES"); }
    static QString requiredText(const QString& what)
    {
        return QStringLiteral("O CAMPO ") + what + QStringLiteral(" É OBRIGATÓRIO PARA O PERFEITO FUNCIONAMENTO DO SISTEMA!!");
    }

private:
    void setEditing(bool on);
    void writeAudit(const QString& text);
    bool checkNumber(const QString& text, const QString& loaded, bool cnpj);
    QString userName() const { return m_user; }

    TNucleo& m_nucleo;
    Tdmclientes& m_customers;
    QString m_system, m_user, m_profile;
    bool RightAllowed(const QString& right);
    QSet<QString> m_authorised;   // the rights a supervisor gave this register
    QString m_code;
    QString m_inserted;
    Mode m_mode = Mode::Show;
    Variant m_variant;
    bool m_loaded = false;
    bool m_editing = false;
    bool m_inserting = false;
    Buttons m_buttons;
    QVariantMap m_record;      // lower-case column names
    QVariantMap m_saved;       // the record as loaded
    QSet<QString> m_changed;
    QString m_loadedCpf, m_loadedCnpj;
    QString m_missing;
    QList<QSqlRecord> m_searchRows, m_countries, m_states, m_municipalities, m_genders, m_accounts, m_categories,
        m_agreementCompanies;
    QDate m_purchasesFrom, m_purchasesTo;
    QString m_purchasesStore;
};
