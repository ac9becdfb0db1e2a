/*
 * Reads and writes the company register and what hangs on it: monthly Simples Nacional rates,
 * people authorised to access XML, digital certificates and the place lists. Moving in the main
 * company list reloads the lists that depend on the current row, while searches and single
 * look-ups leave it alone. Inserts that must not collide take a counter lock inside a transaction,
 * and the system log line is written after the data. Several look-ups accept either a full company
 * code or a two-character store code.
 */
#include "backoffice/registers/TdtmEmpresa.h"

#include "backoffice/stock/TdtmProduto.h"

#include "core/Counters.h"
#include "core/Db.h"
#include "core/StatementCache.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"

TdtmEmpresa::TdtmEmpresa(TNucleo& nucleo) : m_nucleo(nucleo) {}

// Each method asks for the connection when it runs; none is stored in this object.
QSqlDatabase TdtmEmpresa::connection() const { return m_nucleo.conexao().GetAdoConnection(); }

void TdtmEmpresa::log(const QString& module, const QString& user, const QString& text) { TdtmSistema(m_nucleo).WriteSystemLog(module, user, text); }

namespace {

// the text anywhere, as typed: its % and _ are no wildcards
QString contains(const QString& t) { return db::likeContains(t); }

// A store code names its company by characters 3 and 4; a company code itself.
QString companyFilter(const QString& code, QVariantList& params, const QString& column = QStringLiteral("e.CODEMP"))
{
    // The value is appended here and its placeholder sits in the returned text, so the caller must
    // put that text where the parameter order expects it. Code 05 matches companies 0105 and 0205
    // alike; 0105 matches only itself.
    params << code;
    return code.size() == 2 ? QStringLiteral("substr(") + column + QStringLiteral(", 3, 2) = ?") : column + QStringLiteral(" = ?");
}

} // namespace

int TdtmEmpresa::OpenCompanyList()
{
    // The first row becomes current before followCurrent runs, since the dependent lists are read
    // for the current company.
    m_companies.rows = db::fetchAll(connection(), QStringLiteral("SELECT * FROM Empresas ORDER BY CODEMP"));
    m_companies.first();
    followCurrent();
    return m_companies.count();
}

bool TdtmEmpresa::MoveCompany(int row)
{
    // A row outside the list changes nothing: the current company and its dependent lists stay in
    // step.
    if (row < 0 || row >= m_companies.count())
        return false;
    m_companies.current = row;
    followCurrent();
    return true;
}

void TdtmEmpresa::followCurrent()
{
    // Every change of the current row has to pass through here, or rates, XML entries and cities
    // would still belong to the previous company. OpenPlaceLists takes no code because it reads
    // the state from the current row itself.
    const QString code = m_companies.value(QStringLiteral("CODEMP")).toString();
    OpenSimplesRates(code);
    OpenXmlAuthorised(code);
    OpenPlaceLists();
}

int TdtmEmpresa::SearchCompanies(const QString& code, const QString& legalName, const QString& tradeName, const QString& shortName)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    const QString q = QStringLiteral("?");
    // The four conditions are joined by AND, and the values must follow the order of the columns
    // in the text. The result goes to m_search, so a search does not move the current company.
    m_search.rows = db::fetchAll(d,
                                 QStringLiteral("SELECT * FROM Empresas WHERE ") + x.like(QStringLiteral("CODEMP"), q) + QStringLiteral(" AND ") + x.ciLike(QStringLiteral("RAZSOC"), q)
                                     + QStringLiteral(" AND ") + x.ciLike(QStringLiteral("NOMFAN"), q) + QStringLiteral(" AND ")
                                     + x.ciLike(QStringLiteral("Apelido"), q) + QStringLiteral(" ORDER BY CODEMP"),
                                 {contains(code), contains(legalName), contains(tradeName), contains(shortName)});
    m_search.first();
    return m_search.count();
}

regfamily::Numbering TdtmEmpresa::numbering()
{
    return {QStringLiteral("Empresas"), QStringLiteral("Empresas"), QStringLiteral("CODEMP"), 4, 4,
            QStringLiteral("NÃO HÁ MAIS CÓDIGOS DE EMPRESA LIVRES.")};
}

int TdtmEmpresa::NextCompanyCode()
{
    // Nothing is locked or reserved, so two calls with no insert between them give the same
    // number. It is a plain number without leading zeros: after 0105 comes 106.
    return int(regfamily::highestNumber(connection(), QStringLiteral("Empresas"), QStringLiteral("CODEMP")) + 1);
}

bool TdtmEmpresa::HasMovements(const QString& companyCode)
{
    // the store's documents and staff, its stock history (the product
    // module's count) and its finance rows (counted here: the finance
    // module stands above this one)
    const int finance = db::scalar(connection(), QStringLiteral("SELECT (SELECT COUNT(*) FROM Duppag WHERE CODEMP = ?) "
                                                                "+ (SELECT COUNT(*) FROM tbContas01 WHERE Codemp = ?) "
                                                                "+ (SELECT COUNT(*) FROM tbMovCaixaEmpresa WHERE Codemp = ?)"),
                                   {companyCode, companyCode, companyCode})
                            .toInt();
    // Three separate counts are added, so a single row in any of the tables is enough to make the
    // answer true.
    return CountStoreReferences(companyCode) + TdtmProduto(m_nucleo).CountStoreStockHistory(companyCode) + finance > 0;
}

int TdtmEmpresa::CountStoreReferences(const QString& companyCode)
{
    // Characters 3 and 4 of the company code, the same pair companyFilter compares: 0105 gives 05.
    // Some tables know the store by this short code and others by the full one, which is why the
    // five values below alternate. An employee matching both columns counts once because of the
    // OR.
    const QString store = companyCode.mid(2, 2);
    return db::scalar(connection(), QStringLiteral("SELECT (SELECT COUNT(*) FROM Notven WHERE Codloj = ?) "
                                                   "+ (SELECT COUNT(*) FROM tbFuncionarios WHERE Codemp = ? OR Codloj = ?) "
                                                   "+ (SELECT COUNT(*) FROM tbLogOperadorCaixa WHERE CODEMP = ?) "
                                                   "+ (SELECT COUNT(*) FROM tbMovCaixaLoja WHERE Codemp = ?)"),
                      {store, companyCode, store, companyCode, companyCode})
        .toInt();
}

QString TdtmEmpresa::GetCompanyPhotoPath(const QString& code)
{
    QVariantList params;
    const QString where = companyFilter(code, params);
    // A store code can match several companies; ordering before the limit makes the lowest CODEMP
    // win each time.
    const auto r = db::fetchOne(connection(), QStringLiteral("SELECT e.caminhoFoto FROM Empresas e WHERE ") + where
                                                  + QStringLiteral(" ORDER BY e.CODEMP LIMIT 1"),
                                params);
    // No such company and a company without a photo both give an empty string, so callers cannot
    // tell them apart.
    return r && !r->value(0).isNull() ? r->value(0).toString() : QString();
}

QString TdtmEmpresa::LoyaltyRateSql(const QString& code)
{
    // (companyFilter's rule with the code's length known only to the
    // statement)
    return QStringLiteral("(SELECT e.AliqFidelidade FROM Empresas e WHERE CASE WHEN length(") + code
        + QStringLiteral(") = 2 THEN substr(e.CODEMP, 3, 2) = ") + code + QStringLiteral(" ELSE e.CODEMP = ") + code
        + QStringLiteral(" END ORDER BY e.CODEMP LIMIT 1)");
}

Money TdtmEmpresa::GetLoyaltyRate(const QString& code)
{
    QVariantList params;
    const QString where = companyFilter(code, params);
    // Same choice of company as LoyaltyRateSql, so a rate read alone agrees with one read inside a
    // larger statement.
    return Money::fromDb(db::scalarKept(connection(),
                                        QStringLiteral("SELECT e.AliqFidelidade FROM Empresas e WHERE ") + where
                                            + QStringLiteral(" ORDER BY e.CODEMP LIMIT 1"),
                                        params));
}

int TdtmEmpresa::OpenCompanies(const QString& code)
{
    QVariantList params;
    const QString where = companyFilter(code, params);
    // There is no limit here, so a store code opens every company that shares it. The left joins
    // keep a company whose city or country is not found, with those names null. A city is matched
    // by its number and its state together.
    m_logo.rows = db::fetchAll(connection(),
                               QStringLiteral("SELECT e.*, m.NomeMunic AS NomeMunic, m.SiglaUF AS SiglaUF, p.Pais FROM Empresas e "
                                              "LEFT JOIN tbMunicipio m ON (m.Munic = e.idCidade AND m.UF = e.idEstado) "
                                              "LEFT JOIN tbPais p ON (p.idPais = e.idPais) WHERE ")
                                   + where + QStringLiteral(" ORDER BY e.CODEMP"),
                               params);
    m_logo.first();
    return m_logo.count();
}

void TdtmEmpresa::OpenPlaceLists()
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    m_countries.rows = db::fetchAll(d, QStringLiteral("SELECT idPais, Pais FROM tbPais ORDER BY ") + x.ciOrder(QStringLiteral("Pais")));
    m_countries.first();
    // The states come from the table of cities, where a state repeats for each of its cities;
    // DISTINCT leaves one row per state.
    m_states.rows = db::fetchAll(d, QStringLiteral("SELECT DISTINCT SiglaUF, NomeUF, UF FROM tbMunicipio ORDER BY SiglaUF"));
    m_states.first();
    // Only the cities of the current company's state are loaded, so the company list must already
    // stand on the right row.
    m_cities.rows = db::fetchAll(d,
                                 QStringLiteral("SELECT DISTINCT Munic, NomeMunic FROM tbMunicipio WHERE UF = ? ORDER BY ")
                                     + x.ciOrder(QStringLiteral("NomeMunic")),
                                 {m_companies.value(QStringLiteral("idEstado")).toString()});
    m_cities.first();
}

// Sum of the five parts other than ICMS, as a literal the compiler joins to its neighbours.
// Without coalesce one null part would make the whole sum null. It needs the table alias r and has
// no outer parentheses, so only addition may follow it directly.
#define SIMPLES_PARTS \
    "coalesce(r.IRPJ, 0) + coalesce(r.CSLL, 0) + coalesce(r.COFINS, 0) + coalesce(r.PIS, 0) + coalesce(r.CPP, 0)"

int TdtmEmpresa::OpenSimplesRates(const QString& companyCode)
{
    // Parts of 1, 0.5, null, 0.2 and 2 with an ICMS of 1.3 give TotalsICMS 3.7 and TotalcICMS 5.
    // The code is compared with LIKE, so a caller may pass a pattern: % lists the rates of all
    // companies, and a backslash makes a wildcard literal. The newest month comes first.
    m_rates.rows = db::fetchAll(connection(),
                                QStringLiteral("SELECT r.*, " SIMPLES_PARTS " + coalesce(r.ICMS, 0) AS TotalcICMS, " SIMPLES_PARTS
                                               " AS TotalsICMS FROM tbFiscalAliqSimplesNacional r "
                                               "WHERE r.CODEMP LIKE ? ESCAPE '\\' ORDER BY r.ANO DESC, r.MES DESC, r.CODEMP"),
                                {companyCode});
    m_rates.first();
    return m_rates.count();
}

bool TdtmEmpresa::SimplesRatesMissing(const QString& company, int year, int month)
{
    // An exact match on the company, unlike the LIKE of OpenSimplesRates: a pattern finds nothing
    // here and the rates count as missing.
    return db::scalar(connection(), QStringLiteral("SELECT COUNT(*) FROM tbFiscalAliqSimplesNacional WHERE CODEMP = ? AND ANO = ? AND MES = ?"),
                      {company, year, month})
               .toLongLong()
           == 0;
}

Money TdtmEmpresa::rate(const QString& company, int year, int month, bool withIcms)
{
    // The first column is the sum of the five parts and the second is ICMS by itself, so one
    // statement serves both public variants. The sum repeats SIMPLES_PARTS without the alias; a
    // change to one must be made in the other.
    const auto r = db::fetchOne(connection(),
                                QStringLiteral("SELECT coalesce(IRPJ, 0) + coalesce(CSLL, 0) + coalesce(COFINS, 0) + coalesce(PIS, 0) + "
                                               "coalesce(CPP, 0), coalesce(ICMS, 0) FROM tbFiscalAliqSimplesNacional "
                                               "WHERE CODEMP = ? AND ANO = ? AND MES = ?"),
                                {company, year, month});
    // A missing month is an error and not a rate of zero, whereas a null part inside an existing
    // row counts as zero. SimplesRatesMissing lets a caller find out beforehand.
    if (!r)
        throw db::Error(QStringLiteral("Composição de Aliquotas Simples Nacional não cadastrada: Loja: ") + company + QStringLiteral(" Ano: ")
                        + QString::number(year) + QStringLiteral(" Mês: ") + QString::number(month));
    const Money parts = Money::fromDb(r->value(0));
    return withIcms ? parts + Money::fromDb(r->value(1)) : parts;
}

Money TdtmEmpresa::GetSimplesRateWithoutIcms(const QString& company, int year, int month) { return rate(company, year, month, false); }
Money TdtmEmpresa::GetSimplesRateWithIcms(const QString& company, int year, int month) { return rate(company, year, month, true); }

int TdtmEmpresa::InsertSimplesRates(const QString& company, int year, int month, Money irpj, Money csll, Money cofins, Money pis,
                                   Money cpp, Money icms, const QString& system, const QString& user)
{
    QSqlDatabase d = connection();
    int rows = 0;
    {
        db::Transaction t(d);
        // The key names one company and month, such as 0105|2024|3, so inserts for other months do
        // not share it. The lock must come before the check below; otherwise two inserts could
        // both find the month missing.
        counters::lock(d, QStringLiteral("tbFiscalAliqSimplesNacional"),
                       company + QLatin1Char('|') + QString::number(year) + QLatin1Char('|') + QString::number(month));
        // Rates already present are left untouched: the method returns 0 with no commit and no log
        // line.
        if (!SimplesRatesMissing(company, year, month))
            return 0;
        rows = db::execAffected(d,
                                QStringLiteral("INSERT INTO tbFiscalAliqSimplesNacional (CODEMP, ANO, MES, IRPJ, CSLL, COFINS, PIS, CPP, ICMS) "
                                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                {company, year, month, QVariant::fromValue(irpj), QVariant::fromValue(csll), QVariant::fromValue(cofins),
                                 QVariant::fromValue(pis), QVariant::fromValue(cpp), QVariant::fromValue(icms)});
        t.commit();
    }
    // Outside the block above, so the transaction has ended by now and the log line reports rates
    // that are already committed.
    TdtmSistema(m_nucleo).WriteSystemLog(system, user,
                                         QStringLiteral("Inserindo composição de Aliquotas Simples Nacional: Loja: ") + company
                                             + QStringLiteral(" Ano: ") + QString::number(year) + QStringLiteral(" Mês: ") + QString::number(month));
    return rows;
}

int TdtmEmpresa::UpdateSimplesRates(const QString& company, int year, int month, Money irpj, Money csll, Money cofins, Money pis,
                                   Money cpp, Money icms, const QString& system, const QString& user)
{
    // Never creates a row: a month without rates gives 0, and the log line below is written in
    // either case, so the return value is what tells them apart. The keys come last in the values,
    // with the month before the year, as in the WHERE clause.
    const int rows = db::execAffected(connection(),
                                      QStringLiteral("UPDATE tbFiscalAliqSimplesNacional SET IRPJ = ?, CSLL = ?, COFINS = ?, PIS = ?, CPP = ?, "
                                                     "ICMS = ? WHERE CODEMP = ? AND MES = ? AND ANO = ?"),
                                      {QVariant::fromValue(irpj), QVariant::fromValue(csll), QVariant::fromValue(cofins),
                                       QVariant::fromValue(pis), QVariant::fromValue(cpp), QVariant::fromValue(icms), company, month, year});
    TdtmSistema(m_nucleo).WriteSystemLog(system, user,
                                         QStringLiteral("Atualizando composição de Aliquotas Simples Nacional: Loja: ") + company
                                             + QStringLiteral(" Ano: ") + QString::number(year) + QStringLiteral(" Mês: ") + QString::number(month));
    return rows;
}

int TdtmEmpresa::OpenXmlAuthorised(const QString& companyCode)
{
    QSqlDatabase d = connection();
    m_authorised.rows = db::fetchAll(d,
                                     QStringLiteral("SELECT * FROM tbEmpresaAutXML WHERE idempresa = ? ORDER BY ")
                                         + db::Dialect::of(d).ciOrder(QStringLiteral("nomeautxml")),
                                     {companyCode});
    m_authorised.first();
    return m_authorised.count();
}

// Read under the lock of the counter ("tbEmpresaAutXML", company) by
// InsertXmlAuthorised; NextXmlAuthorisedId only checks the limit of ten.
qint64 TdtmEmpresa::highestEntry(const QString& companyCode)
{
    QSqlDatabase d = connection();
    // The ids are compared as integers, because as text 9 would rank above 10.
    const QVariant v = db::scalar(d, QStringLiteral("SELECT MAX(") + db::Dialect::of(d).toInteger(QStringLiteral("idautxml"))
                                         + QStringLiteral(") FROM tbEmpresaAutXML WHERE idempresa = ?"),
                                  {companyCode});
    // MAX over no rows is null; zero makes the first entry of a company number 1.
    return v.isNull() ? 0 : v.toLongLong();
}

// Takes no lock, so the number is not reserved; InsertXmlAuthorised works out its own.
int TdtmEmpresa::NextXmlAuthorisedId(const QString& companyCode) { return int(highestEntry(companyCode) + 1); }

bool TdtmEmpresa::XmlAuthorisedDocExists(const QString& companyCode, const QString& document)
{
    // The document is compared as exact text, so the same number with other punctuation is not
    // found. InsertXmlAuthorised does not run this check itself.
    return db::scalar(connection(), QStringLiteral("SELECT COUNT(*) FROM tbEmpresaAutXML WHERE idempresa = ? AND docautxml = ?"),
                      {companyCode, document})
               .toLongLong()
           > 0;
}

void TdtmEmpresa::InsertXmlAuthorised(const QString& companyCode, const QString& document, int kind, const QString& user,
                                      const QString& module, const QString& name)
{
    QSqlDatabase d = connection();
    // Declared outside the block because the log text still needs it after the transaction has
    // ended.
    QString id;
    {
        db::Transaction t(d);
        counters::lock(d, QStringLiteral("tbEmpresaAutXML"), companyCode);
        // Numbering goes on from the highest entry and does not fill gaps: with 01 and 03 present
        // the next is 04. After 99 the result is 100, three characters long, and the throw below
        // leaves before anything is inserted.
        id = QString::number(highestEntry(companyCode) + 1).rightJustified(2, QLatin1Char('0'));
        if (id.size() > 2)
            throw db::Error(QStringLiteral("Limite de autorizados para acessar XML atingido - Empresa:") + companyCode, QString());
        db::exec(d,
                 QStringLiteral("INSERT INTO tbEmpresaAutXML (idempresa, idautxml, tipoautxml, docautxml, nomeautxml) VALUES (?, ?, ?, ?, ?)"),
                 {companyCode, id, kind, document, name});
        t.commit();
    }
    log(module, user,
        QStringLiteral("Ins. Autorizado para acessar XML - Empresa:") + companyCode + QStringLiteral("; ID:") + id + QStringLiteral("; DOC:")
            + document + QStringLiteral("; Nome:") + name);
}

// The document is the last argument here but the second in InsertXmlAuthorised, and user comes
// before module while log takes module first. Nearly all are strings, so a swapped pair would
// still compile. The entry id is expected as stored, such as 03.
void TdtmEmpresa::UpdateXmlAuthorised(const QString& companyCode, const QString& entryId, int kind, const QString& user,
                                      const QString& module, const QString& name, const QString& document)
{
    db::exec(connection(),
             QStringLiteral("UPDATE tbEmpresaAutXML SET tipoautxml = ?, docautxml = ?, nomeautxml = ? WHERE idempresa = ? AND idautxml = ?"),
             {kind, document, name, companyCode, entryId});
    log(module, user,
        QStringLiteral("Alt. Autorizado para acessar XML - Empresa:") + companyCode + QStringLiteral("; ID:") + entryId
            + QStringLiteral("; DOC:") + document + QStringLiteral("; Nome:") + name);
}

void TdtmEmpresa::OpenCertificate(const QString& companyCode, int environment)
{
    // A certificate is looked up by company and environment together. When there is none the list
    // is left empty instead of keeping the previous certificate.
    m_certificate.rows = db::fetchAll(connection(),
                                      QStringLiteral("SELECT * FROM tbEmpresaCertifDigital WHERE idempresa = ? AND ambientecertifdigital = ?"),
                                      {companyCode, environment});
    m_certificate.first();
}

void TdtmEmpresa::InsertCertificate(const QString& companyCode, const QString& serialNumber, const QString& scrambledPassword,
                                    const QString& cscId, const QString& cscValue, const QString& module, const QString& user,
                                    int environment)
{
    // The password arrives already scrambled and is stored as given; nothing here changes it.
    db::exec(connection(),
             QStringLiteral("INSERT INTO tbEmpresaCertifDigital (idempresa, ambientecertifdigital, numcertifdigital, senhacertifdigital, "
                            "idcsccertifdigital, numcsccertifdigital) VALUES (?, ?, ?, ?, ?, ?)"),
             {companyCode, environment, serialNumber, scrambledPassword, cscId, cscValue});
    // The log text names only the company and the environment. Keep the password and the CSC value
    // out of it.
    log(module, user, QStringLiteral("Ins. Certificado Digital- Empresa:") + companyCode + QStringLiteral("; Ambiente:") + QString::number(environment));
}

void TdtmEmpresa::UpdateCertificate(const QString& companyCode, const QString& serialNumber, const QString& scrambledPassword,
                                    const QString& cscId, const QString& cscValue, const QString& module, const QString& user,
                                    int environment)
{
    // Company and environment select the row and cannot be changed by this method. Their values
    // come last because the placeholders are filled by position, whereas the insert has them
    // first.
    db::exec(connection(),
             QStringLiteral("UPDATE tbEmpresaCertifDigital SET numcertifdigital = ?, senhacertifdigital = ?, idcsccertifdigital = ?, "
                            "numcsccertifdigital = ? WHERE idempresa = ? AND ambientecertifdigital = ?"),
             {serialNumber, scrambledPassword, cscId, cscValue, companyCode, environment});
    log(module, user, QStringLiteral("Alt. Certificado Digital- Empresa:") + companyCode + QStringLiteral("; Ambiente:") + QString::number(environment));
}
