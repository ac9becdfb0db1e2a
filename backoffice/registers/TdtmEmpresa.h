#pragma once
// The company data module: the company rows (Empresas), their digital
// certificates, the parties authorised to fetch their XML and their Simples
// Nacional rates. A company "0001" is store "01" (characters 3 and 4).

#include "backoffice/registers/RegisterFamily.h"
#include "core/RowSet.h"
#include "core/Money.h"

#include <QSqlDatabase>
#include <QString>

class TNucleo;

class TdtmEmpresa {
public:
    explicit TdtmEmpresa(TNucleo& nucleo);

    // tbEmp, by code; moving to a row reloads its rates, authorised parties
    // and place lists.
    int OpenCompanyList();
    bool MoveCompany(int row);
    const RowSet& tbEmp() const { return m_companies; }

    int SearchCompanies(const QString& code, const QString& legalName, const QString& tradeName, const QString& shortName);
    const RowSet& qrPesqEmp() const { return m_search; }

    // One past the greatest code; 1 for an empty table. The register shows
    // it with four digits at Novo and takes it at the save (numbering()).
    int NextCompanyCode();
    static regfamily::Numbering numbering();
    // Documents, employees, shifts, cash, stock and finance rows of the company.
    bool HasMovements(const QString& companyCode);
    // References to a store (company code "00" + store): documents of the
    // store, its employees, operator shifts and cash movements.
    int CountStoreReferences(const QString& companyCode);

    // A store code (2 characters) names the company of that store exactly;
    // any other text is a company code. Empty when nothing matches.
    QString GetCompanyPhotoPath(const QString& code);
    // AliqFidelidade of the company (a store code or a company code, as
    // above); 0 when none matches.
    Money GetLoyaltyRate(const QString& code);
    // The same as an expression of another statement, of the code's
    // expression code (its text as it is, not trimmed): the rate, or null
    // when no company matches.
    static QString LoyaltyRateSql(const QString& code);
    int OpenCompanies(const QString& code);
    const RowSet& qrEmpresaLogo() const { return m_logo; }

    void OpenPlaceLists();
    const RowSet& qrPais() const { return m_countries; }
    const RowSet& qrEstado() const { return m_states; }
    const RowSet& qrCidade() const { return m_cities; }

    int OpenSimplesRates(const QString& companyCode);
    const RowSet& qryFiscalAliqSimplesNacional() const { return m_rates; }

    // The Simples Nacional rates of a month (tbFiscalAliqSimplesNacional).
    // company: "00" + store; year and month as integers.
    bool SimplesRatesMissing(const QString& company, int year, int month);
    // IRPJ + CSLL + COFINS + PIS + CPP (+ ICMS). The row must exist: a month
    // without one is refused.
    Money GetSimplesRateWithoutIcms(const QString& company, int year, int month);
    Money GetSimplesRateWithIcms(const QString& company, int year, int month);
    // The month's row, once: a month that already has its row is left as it
    // is and 0 is returned (the check and the insert run under the month's
    // lock). The audit entry follows a row written.
    int InsertSimplesRates(const QString& company, int year, int month, Money irpj, Money csll, Money cofins, Money pis,
                           Money cpp, Money icms, const QString& system, const QString& user);
    int UpdateSimplesRates(const QString& company, int year, int month, Money irpj, Money csll, Money cofins, Money pis,
                           Money cpp, Money icms, const QString& system, const QString& user);

    int OpenXmlAuthorised(const QString& companyCode);
    const RowSet& qryEmpresaAutXML() const { return m_authorised; }
    // One past the company's greatest entry (reserved like the company code).
    int NextXmlAuthorisedId(const QString& companyCode);
    bool XmlAuthorisedDocExists(const QString& companyCode, const QString& document);
    // Numbered and inserted under the company's entry lock.
    void InsertXmlAuthorised(const QString& companyCode, const QString& document, int kind, const QString& user,
                             const QString& module, const QString& name);
    void UpdateXmlAuthorised(const QString& companyCode, const QString& entryId, int kind, const QString& user,
                             const QString& module, const QString& name, const QString& document);

    void OpenCertificate(const QString& companyCode, int environment);
    const RowSet& qrCertificadoDigital() const { return m_certificate; }
    void InsertCertificate(const QString& companyCode, const QString& serialNumber, const QString& scrambledPassword,
                           const QString& cscId, const QString& cscValue, const QString& module, const QString& user,
                           int environment);
    void UpdateCertificate(const QString& companyCode, const QString& serialNumber, const QString& scrambledPassword,
                           const QString& cscId, const QString& cscValue, const QString& module, const QString& user,
                           int environment);

private:
    Money rate(const QString& company, int year, int month, bool withIcms);
    QSqlDatabase connection() const;
    void followCurrent();
    void log(const QString& module, const QString& user, const QString& text);
    qint64 highestEntry(const QString& companyCode);

    TNucleo& m_nucleo;
    RowSet m_companies, m_search, m_logo, m_countries, m_states, m_cities, m_rates, m_authorised, m_certificate;
};
