#pragma once
// The company and store register without its window: the Empresas record,
// its checks, the stock rows of the store, the delete guard and the search;
// and its fiscal page: certificates (the password, CSC and file kept in the
// secret store), the monthly Simples Nacional rates applied to the
// products, and the parties allowed to fetch the store's XML.

#include "backoffice/registers/RegisterFamily.h"
#include "backoffice/registers/TdtmEmpresa.h"
#include "core/Money.h"

#include <QDate>

#include <functional>

class TNucleo;

class TfrmEmpresaRules : public regfamily::PlaceLists {
public:
    explicit TfrmEmpresaRules(TNucleo& nucleo);

    static void SetModuleAndUser(const QString& module, const QString& user) { s_names = {module, user}; }
    static const regfamily::ModuleAndUser& moduleAndUser() { return s_names; }
    regfamily::RecordEditor& record() { return m_record; }
    TdtmEmpresa& module() { return m_dm; }
    TNucleo& nucleo() { return m_nucleo; }
    QString company() const { return m_record.key(); }

    void FormShow();
    void MoveTo(int row);
    void Novo();
    void Editar() { m_record.beginEdit(); }
    void Cancelar() { m_record.cancel(); }
    // Names and place, then a typed CNPJ and state registration; the save,
    // the store's stock rows and the audit entry in one transaction.
    bool Confirmar();
    bool Excluir();
    int Search(const QString& code, const QString& legalName, const QString& tradeName, const QString& shortName);
    void ChooseSearchResult(int row);
    void ReloadCities(const QString& state);
    void ReloadAccountants();

    // ---- certificate of an environment (0 production, 1 homologation)
    struct Certificate {
        QString serialNumber, cscId, file;
        bool hasPassword = false, hasCsc = false;   // kept, never shown back
    };
    Certificate LoadCertificate(int environment);
    // The row of the environment is inserted or updated; the password, the
    // CSC and the file name go to the secret store of this workstation under
    // the names the electronic-document layer reads for the company and
    // environment (FscDFeSSL::TDFeSSL::CertificatePasswordSecret, ...), never
    // to the table. A blank password or CSC keeps the one stored; a CSC an
    // older version left in the table moves into the store.
    void SaveCertificate(int environment, const QString& serialNumber, const QString& password, const QString& cscId,
                         const QString& cscValue, const QString& file);

    // The certificates the electronic-document layer finds on this
    // workstation (its token and smart-card store), for the picker beside
    // "NÚMERO DE SÉRIE"; the layer's refusal (no store, no token) is thrown
    // as it is. Replaceable, so the picker runs without a token.
    struct CertificateChoice {
        QString serialNumber, holder, cnpj, authority;
        QDate expires;
    };
    std::function<QList<CertificateChoice>()> listCertificates;

    // ---- Simples Nacional
    // "Aplicar": the record's two rates to the products.
    void ApplyRates(const QString& withIcms, const QString& withoutIcms);
    // After the month dialog: the current month's totals into the two boxes
    // and applied; false (and nothing done) when the month has no row.
    bool ApplyCurrentMonth(QDate today = QDate::currentDate());
    int OpenRates() { return m_dm.OpenSimplesRates(company()); }

    // ---- authorised parties (at most ten per company)
    // INS: false with the limit message when ten are registered.
    bool CanAddAuthorised();
    // Salvar of the entry panel; kind 0 CPF, 1 CNPJ. A new document already
    // registered for the company is refused.
    bool SaveAuthorised(bool newEntry, const QString& entryId, int kind, const QString& document, const QString& name);

    QString failedField;
    QList<QSqlRecord> regimes, accountants;

    static QString legalNameText() { return QStringLiteral("O CAMPO RAZÃO É OBRIGATÓRIO, PARA O FUNCIONAMENTO DO SISTEMA!!"); }
    static QString tradeNameText() { return QStringLiteral("O CAMPO NOME FANTASIA É OBRIGATÓRIO, PARA O FUNCIONAMENTO DO SISTEMA!!"); }
    static QString countryText() { return QStringLiteral("O CAMPO PAÍS É OBRIGATÓRIO, PARA O FUNCIONAMENTO DO SISTEMA!!"); }
    static QString stateText() { return QStringLiteral("O CAMPO UF É OBRIGATÓRIO, PARA O FUNCIONAMENTO DO SISTEMA!!"); }
    static QString cityText() { return QStringLiteral("O CAMPO CIDADE É OBRIGATÓRIO, PARA O FUNCIONAMENTO DO SISTEMA!!"); }
    static QString movementText()
    {
        return QStringLiteral("Registro de Estabelecimento Possui Histórico de Movimentação!!!\r\nVocê Não poderá excluir este registro. Poderá apenas "
                              "Inativá-lo.\r\nTodo seu Histórico de Movimentação deverá ficar registrado em nossa base de Dados.");
    }
    static QString ratesAppliedText() { return QStringLiteral("ALÍQUOTAS AJUSTADAS COM SUCESSO!!!"); }
    static QString authorisedLimitText() { return QStringLiteral("LIMITE MÁXIMO DE AUTORIZADOS!\n\rEDITE UM AUTORIZADO EXISTENTE."); }
    static QString documentExistsText() { return QStringLiteral("DOCUMENTO JÁ CADASTRADO!!"); }

private:
    TNucleo& m_nucleo;
    TdtmEmpresa m_dm;
    regfamily::RecordEditor m_record;
    static regfamily::ModuleAndUser s_names;
};

// The month dialog "AJUSTE DO SIMPLES NACIONAL" without its window.
class TfrmAjusteAliqSimplesNacionalRules {
public:
    enum Rate { IRPJ, CSLL, COFINS, PIS, CPP, ICMS, RateCount };

    TfrmAjusteAliqSimplesNacionalRules(TNucleo& nucleo, int mode, QString company, int year, int month);

    // A box left empty takes back its opening value; a box that is not a
    // number is refused (nullopt).
    void SetRate(Rate r, const QString& text);
    QString RateText(Rate r) const;
    Money TotalWithoutIcms() const;
    Money TotalWithIcms() const { return TotalWithoutIcms() + m_rates[ICMS]; }
    // The typed separator becomes the one the workstation uses.
    static QString NormaliseSeparator(const QString& typed, bool dotDecimal);
    // OK: a new month is inserted once (a month with its row shows the
    // message and writes nothing); an edit updates the month's row.
    void Ok(int year, int month);
    void setOpening(Rate r, Money m) { m_rates[r] = m_opening[r] = m; }

    int mode;
    static QString monthExistsText() { return QStringLiteral("Valores já cadastrados para esta loja, neste mês e neste ano. Edite os mesmo!"); }
    static QStringList monthItems();

private:
    TNucleo& m_nucleo;
    QString m_company;
    Money m_rates[RateCount], m_opening[RateCount];
};
