/*
 * Runs the company register: it edits the Empresas record through a RecordEditor, checks it before
 * saving, guards deletion, and keeps the certificate, Simples Nacional rates and authorised
 * parties of the company on screen. FormShow opens the record first, since the place lists and the
 * fiscal methods depend on its state and key. Reads and writes of the side tables go through m_dm,
 * while certificate secrets go to the secret store. The month dialog class at the end writes the
 * monthly rates that ApplyCurrentMonth later reads and hands to the products. Both classes sign
 * their writes with the shared module and user names.
 */
#include "backoffice/registers/TfrmEmpresaRules.h"

#include "backoffice/stock/TdtmProduto.h"
#include "core/Db.h"
#include "core/DocumentNumbers.h"
#include "core/Prompt.h"
#include "core/SecretStore.h"
#include "core/TNucleo.h"
#include "dfe/component/FscConfiguracoesNFe.h"
#include "dfe/ssl/FscDFeSSL.h"

using regfamily::Field;
using K = regfamily::Field::Kind;

// One pair for the whole process: SetModuleAndUser fills it, and the audit entries, the table
// writes and the month dialog read it. Until it is set, those writes carry blank names.
regfamily::ModuleAndUser TfrmEmpresaRules::s_names;

namespace {

// Declared ahead because the constructor stores it in listCertificates, while its body stands
// further down beside the other certificate helpers.
QList<TfrmEmpresaRules::CertificateChoice> dfeCertificates();

// Each entry gives the column, the kind of input, a length and the caption. The column names are
// also used as literals in Confirmar, ReloadCities' callers and ApplyCurrentMonth, so a rename
// here has to be made there too.
QList<Field> companyFields()
{
    return {
        {QStringLiteral("Razsoc"), K::Upper, 60, QStringLiteral("Razão Social")},
        {QStringLiteral("Nomfan"), K::Upper, 50, QStringLiteral("Fantasia")},
        {QStringLiteral("Apelido"), K::Upper, 20, QStringLiteral("Apelido")},
        {QStringLiteral("ENDCOM"), K::Upper, 60, QStringLiteral("Endereço")},
        {QStringLiteral("Numero"), K::Upper, 50, QStringLiteral("Número")},
        {QStringLiteral("Complemento"), K::Upper, 50, QStringLiteral("Complemento")},
        {QStringLiteral("BAIRRO"), K::Upper, 30, QStringLiteral("Bairro")},
        {QStringLiteral("CODCEP"), K::Digits, 8, QStringLiteral("CEP")},
        {QStringLiteral("idPais"), K::Integer, 0, QStringLiteral("País")},
        {QStringLiteral("idEstado"), K::Text, 2, QStringLiteral("UF")},
        {QStringLiteral("idCidade"), K::Text, 10, QStringLiteral("Cidade")},
        {QStringLiteral("Franquia"), K::Flag, 0, QStringLiteral("Franquia")},
        {QStringLiteral("CODCGC"), K::Document, 14, QStringLiteral("C.N.P.J.")},
        {QStringLiteral("INSEST"), K::Upper, 50, QStringLiteral("Insc. Estadual")},
        {QStringLiteral("IM"), K::Upper, 20, QStringLiteral("Insc. Municipal")},
        {QStringLiteral("CNAE"), K::Upper, 12, QStringLiteral("CNAE")},
        {QStringLiteral("FONE01"), K::Upper, 60, QStringLiteral("Fone")},
        {QStringLiteral("FAX_01"), K::Upper, 60, QStringLiteral("Celular")},
        {QStringLiteral("EMAIL"), K::Lower, 50, QStringLiteral("E-mail")},
        {QStringLiteral("caminhoFoto"), K::Text, 255, QStringLiteral("Logotipo")},
        {QStringLiteral("CRT"), K::Text, 1, QStringLiteral("Regime")},
        {QStringLiteral("Responsavel"), K::Upper, 50, QStringLiteral("Responsável")},
        {QStringLiteral("idxcontab"), K::Text, 4, QStringLiteral("Contabilista")},
        {QStringLiteral("SimplesNacionalcomICMS"), K::Money, 0, QStringLiteral("Aliq. c/ICMS")},
        {QStringLiteral("SimplesNacionalsemICMS"), K::Money, 0, QStringLiteral("Aliq. s/ICMS")},
        {QStringLiteral("AliquotaISS"), K::Money, 0, QStringLiteral("Aliq. ISS")},
    };
}

// Turns a typed rate into Money, ignoring outer spaces. Text that does not parse throws
// RegisterError with the caption in its message, so callers need no check of their own but must
// let the error reach a handler.
Money parseRate(const QString& text, const QString& caption)
{
    const std::optional<Money> m = Money::parse(text.trimmed());
    if (!m)
        throw regfamily::RegisterError{regfamily::RecordEditor::notANumberText(caption)};
    return *m;
}

} // namespace

TfrmEmpresaRules::TfrmEmpresaRules(TNucleo& nucleo)
    : m_nucleo(nucleo), m_dm(nucleo),
      m_record(nucleo, QStringLiteral("Empresas"), QStringLiteral("Codemp"), companyFields(), QStringLiteral("SELECT * FROM Empresas ORDER BY Codemp"))
{
    listCertificates = dfeCertificates;
}

// The record is opened before the lists because openPlaces needs the state of the current company
// to choose its cities.
void TfrmEmpresaRules::FormShow()
{
    QSqlDatabase d = m_record.connection();
    m_record.open();
    openPlaces(d, m_record.text(QStringLiteral("idEstado")));
    regimes = db::fetchAll(d, QStringLiteral("SELECT idCRT, desCRT FROM tbFiscalCRT ORDER BY idCRT"));
    ReloadAccountants();
}

void TfrmEmpresaRules::ReloadAccountants()
{
    accountants = db::fetchAll(m_record.connection(), QStringLiteral("SELECT idxcontab, nome FROM tbContabilista ORDER BY idxcontab"));
}

void TfrmEmpresaRules::ReloadCities(const QString& state) { cityList = regfamily::cities(m_record.connection(), state); }

// The city list belongs to one state, so it is reloaded after every move; otherwise the new
// record's city would be looked up among those of the previous one.
void TfrmEmpresaRules::MoveTo(int row)
{
    m_record.moveTo(row);
    ReloadCities(m_record.text(QStringLiteral("idEstado")));
}

void TfrmEmpresaRules::Novo()
{
    m_record.beginNumberedInsert(TdtmEmpresa::numbering());
}

// Checks run from the required fields to the check digits, and the first failure ends the call
// with its column in failedField. Only then is the record posted. False means nothing was
// accepted, either by a check here or by a RegisterError from the post.
bool TfrmEmpresaRules::Confirmar()
{
    // Emptied first so that a column refused in an earlier attempt is not reported again. It also
    // stays empty when the post itself fails, as that error names no column.
    failedField.clear();
    // Returns false so that each check can warn, mark its column and leave in one statement.
    auto refuse = [&](const QString& field, const QString& message) {
        prompts::warning(message);
        failedField = field;
        return false;
    };
    // The order of this array decides which message appears when several fields are blank: with
    // both the legal and the trade name missing, the legal name is reported.
    const struct {
        const char* column;
        QString message;
    } required[] = {{"Razsoc", legalNameText()}, {"Nomfan", tradeNameText()}, {"idPais", countryText()}, {"idEstado", stateText()}, {"idCidade", cityText()}};
    for (const auto& r : required)
        if (m_record.text(QString::fromLatin1(r.column)).trimmed().isEmpty())
            return refuse(QString::fromLatin1(r.column), r.message);
    // a CNPJ or state registration typed is checked, blank ones pass: the
    // store is the issuer of its NF-e, NFC-e, SPED and Sintegra files, and
    // SEFAZ and the validators refuse every file of a wrong check digit
    const QString cnpj = regfamily::cnpjProblem(m_record.text(QStringLiteral("CODCGC")));
    if (!cnpj.isEmpty())
        return refuse(QStringLiteral("CODCGC"), cnpj);
    const QString ie = regfamily::stateRegistrationProblem(m_record.text(QStringLiteral("INSEST")), m_record.text(QStringLiteral("idEstado")));
    if (!ie.isEmpty())
        return refuse(QStringLiteral("INSEST"), ie);
    // Read before the post, so the audit wording does not depend on the state the editor is in
    // once the post is under way.
    const bool inserting = m_record.inserting();
    prompts::responder().showWait(QStringLiteral("Aguarde..."));
    try {
        // The stock rows and the audit entry are written inside the post's callback, so they
        // belong to the same save as the record. The store part of the key is its third and fourth
        // characters: key "0102" gives "02".
        m_record.post([&](QSqlDatabase, const QString& code) {
            // the store's stock rows come with its record
            TdtmProduto(m_nucleo).CopyStockToNewStore(code.mid(2, 2));
            regfamily::audit(m_nucleo, s_names, (inserting ? QStringLiteral("Cad. nova empresa: ") : QStringLiteral("Alt. empresa: ")) + code);
        });
    } catch (const regfamily::RegisterError& e) {
        prompts::responder().closeWait();
        prompts::warning(e.message);
        return false;
    } catch (...) {
        // An error of another kind is passed on, but the wait notice has to be closed first or it
        // would stay on the screen.
        prompts::responder().closeWait();
        throw;
    }
    prompts::responder().closeWait();
    ReloadCities(m_record.text(QStringLiteral("idEstado")));
    return true;
}

// Deletes the current company after two gates: one with movements is refused with a notice, and
// the user has to confirm. An empty list returns false at once, since there is no code to test.
bool TfrmEmpresaRules::Excluir()
{
    if (m_record.list().count() == 0)
        return false;
    const QString code = m_record.list().text(QStringLiteral("Codemp"));
    if (m_dm.HasMovements(code)) {
        prompts::info(movementText());
        return false;
    }
    if (!prompts::confirm(QStringLiteral("Deseja Realmente Excluir este Estabelecimento?"), QString(), false))
        return false;
    // The audit entry is written from the removal's own callback, with the key that callback
    // receives, so a refused or declined deletion leaves no entry.
    m_record.remove([&](QSqlDatabase, const QString& deleted) { regfamily::audit(m_nucleo, s_names, QStringLiteral("Excl. empresa: ") + deleted); });
    ReloadCities(m_record.text(QStringLiteral("idEstado")));
    return true;
}

// The matches stay in m_dm.qrPesqEmp(), where ChooseSearchResult picks them up by row; the return
// value is what SearchCompanies gives. The audit text joins the four criteria with semicolons and
// keeps blank ones in place, so code "01" with trade name "LOJA" is logged as "01;;LOJA;".
int TfrmEmpresaRules::Search(const QString& code, const QString& legalName, const QString& tradeName, const QString& shortName)
{
    const int n = m_dm.SearchCompanies(code, legalName, tradeName, shortName);
    regfamily::audit(m_nucleo, s_names,
                     QStringLiteral("Consult. empresa: ") + QStringList{code, legalName, tradeName, shortName}.join(QLatin1Char(';')));
    return n;
}

// The row is an index into the result of the last Search, not into the register's own list, so the
// record is found again by its Codemp. An index outside the result, such as -1 for no selection,
// changes nothing.
void TfrmEmpresaRules::ChooseSearchResult(int row)
{
    const RowSet& found = m_dm.qrPesqEmp();
    if (row < 0 || row >= found.count())
        return;
    m_record.locate(found.rows.at(row).value(QStringLiteral("Codemp")).toString());
    ReloadCities(m_record.text(QStringLiteral("idEstado")));
}

namespace {

using FscDFeSSL::TDFeSSL;

// The names an older version gave the certificate's secrets, its own.
QString olderSecretName(const QString& company, int environment, const char* what)
{
    // Company "0102", environment 1 and "senha" give "certificado.0102.1.senha". The text has to
    // stay exactly so, or secrets stored under it are no longer found.
    return QStringLiteral("certificado.") + company + QLatin1Char('.') + QString::number(environment) + QLatin1Char('.')
           + QString::fromLatin1(what);
}

// Moves a secret kept under an older name to the one the electronic-document
// layer reads, when that one holds nothing yet.
void moveSecret(SecretStore& secrets, const QString& from, const QString& to)
{
    const std::optional<QString> old = secrets.get(from);
    if (!old)
        return;
    // A value already under the new name wins and the older one is dropped. The copy is made
    // before the removal, so a throw while storing leaves the older secret in place.
    if (!secrets.contains(to))
        secrets.set(to, *old);
    secrets.remove(from);
}

// The register keeps the serial number only: it lists the station's
// certificates and loads none (the facade's SelecionarCertificado loads the
// one picked, which on a token opens its module and asks for its PIN, kept
// apart from this screen), so the picker of the screen shows this list.
QList<TfrmEmpresaRules::CertificateChoice> dfeCertificates()
{
    // The SSL object lives for this call only; the values are converted into Qt types, so the
    // returned list does not depend on it.
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(FscDFeSSL::cryWinCrypt);
    FscDFeSSL::TDFeSSLCryptClass& crypt = ssl.SSLCryptClass();
    crypt.LerCertificadosStore();
    QList<TfrmEmpresaRules::CertificateChoice> out;
    for (size_t i = 0; i < crypt.ListaCertificados.Count(); ++i) {
        const FscDFeSSL::TDadosCertificado& c = crypt.ListaCertificados[i];
        const dfe::DateTime& d = c.DataVencimento;
        // A certificate without an expiry date gets an invalid QDate, which the picker has to
        // allow for.
        out.append({QString::fromStdString(c.NumeroSerie), QString::fromStdString(c.RazaoSocial), QString::fromStdString(c.CNPJ),
                    QString::fromStdString(c.AutoridadeCertificadora), d.isSet() ? QDate(d.year, d.month, d.day) : QDate()});
    }
    return out;
}

} // namespace

// Reading also migrates: secrets under the older names are moved before anything is looked up, so
// the lookups below need the current names only. Without a table row for the environment the
// result is blank, even if the secret store holds entries for it.
TfrmEmpresaRules::Certificate TfrmEmpresaRules::LoadCertificate(int environment)
{
    Certificate c;
    const QString code = company();
    SecretStore& secrets = m_nucleo.secrets();
    moveSecret(secrets, olderSecretName(code, environment, "senha"), TDFeSSL::CertificatePasswordSecret(code, environment));
    moveSecret(secrets, olderSecretName(code, environment, "arquivo"), TDFeSSL::CertificateFileSecret(code, environment));
    m_dm.OpenCertificate(code, environment);
    const RowSet& row = m_dm.qrCertificadoDigital();
    if (row.isEmpty())
        return c;
    c.serialNumber = row.value(QStringLiteral("numcertifdigital")).toString();
    c.cscId = row.value(QStringLiteral("idcsccertifdigital")).toString();
    c.file = secrets.get(TDFeSSL::CertificateFileSecret(code, environment)).value_or(QString());
    c.hasPassword = secrets.contains(TDFeSSL::CertificatePasswordSecret(code, environment));
    // A CSC counts as present in either place, because one left in the table is moved to the
    // secret store only by SaveCertificate, not by loading.
    c.hasCsc = secrets.contains(FscDFe::TGeralConfNFe::CSCSecret(code, environment))
               || !row.value(QStringLiteral("numcsccertifdigital")).toString().trimmed().isEmpty();
    return c;
}

// Secrets are written before the table row, so a failure in the secret store stops the call while
// the row is still untouched.
void TfrmEmpresaRules::SaveCertificate(int environment, const QString& serialNumber, const QString& password, const QString& cscId,
                                       const QString& cscValue, const QString& file)
{
    const QString code = company();
    SecretStore& secrets = m_nucleo.secrets();
    if (!password.isEmpty())
        secrets.set(TDFeSSL::CertificatePasswordSecret(code, environment), password);
    // Unlike a blank password or CSC, a blank file name removes the stored one, so callers must
    // pass the current name back to keep it.
    if (file.isEmpty())
        secrets.remove(TDFeSSL::CertificateFileSecret(code, environment));
    else
        secrets.set(TDFeSSL::CertificateFileSecret(code, environment), file);
    m_dm.OpenCertificate(code, environment);
    const bool exists = !m_dm.qrCertificadoDigital().isEmpty();
    const QString cscName = FscDFe::TGeralConfNFe::CSCSecret(code, environment);
    // Read before the row is rewritten, because the update below passes a blank CSC and this may
    // be the last copy of the old one.
    const QString inTable = exists ? m_dm.qrCertificadoDigital().value(QStringLiteral("numcsccertifdigital")).toString().trimmed() : QString();
    // A typed CSC replaces the stored one. With none typed, the table's value is taken over only
    // if the store has none: store "A" and table "B" keep "A", while an empty store receives "B".
    if (!cscValue.trimmed().isEmpty())
        secrets.set(cscName, cscValue.trimmed());
    else if (!inTable.isEmpty() && !secrets.contains(cscName))
        secrets.set(cscName, inTable);
    // the table keeps neither the password nor the CSC
    if (!exists)
        m_dm.InsertCertificate(code, serialNumber, QString(), cscId, QString(), s_names.module, s_names.user, environment);
    else
        m_dm.UpdateCertificate(code, serialNumber, QString(), cscId, QString(), s_names.module, s_names.user, environment);
}

// Both texts are parsed before the products are touched, so a bad second rate throws with neither
// applied. The record's own rate fields are not set here.
void TfrmEmpresaRules::ApplyRates(const QString& withIcms, const QString& withoutIcms)
{
    const Money with = parseRate(withIcms, QStringLiteral("Aliq. c/ICMS"));
    const Money without = parseRate(withoutIcms, QStringLiteral("Aliq. s/ICMS"));
    TdtmProduto(m_nucleo).SetSimplesRates(with, without, s_names.module, s_names.user);
    prompts::info(ratesAppliedText());
}

// Puts the month's two rates into the record's fields and hands them to the products. The fields
// are only set, not posted, so the record still needs Confirmar to keep them.
bool TfrmEmpresaRules::ApplyCurrentMonth(QDate today)
{
    // Tested first so that a month without a row is not mistaken for one whose rates are zero.
    if (m_dm.SimplesRatesMissing(company(), today.year(), today.month()))
        return false;
    const Money with = m_dm.GetSimplesRateWithIcms(company(), today.year(), today.month());
    const Money without = m_dm.GetSimplesRateWithoutIcms(company(), today.year(), today.month());
    m_record.set(QStringLiteral("SimplesNacionalcomICMS"), with.format(u"0.00"));
    m_record.set(QStringLiteral("SimplesNacionalsemICMS"), without.format(u"0.00"));
    TdtmProduto(m_nucleo).SetSimplesRates(with, without, s_names.module, s_names.user);
    prompts::info(ratesAppliedText());
    return true;
}

bool TfrmEmpresaRules::CanAddAuthorised()
{
    // The next id stands for the count: 10 still leaves room for one entry, while 11 means ten ids
    // are taken.
    if (m_dm.NextXmlAuthorisedId(company()) > 10) {
        prompts::info(authorisedLimitText());
        return false;
    }
    return true;
}

// The duplicate and limit checks apply to new entries; an edit updates the row named by entryId
// directly. Of the two, the duplicate is tested first, so a known document gets that message even
// when the list is full.
bool TfrmEmpresaRules::SaveAuthorised(bool newEntry, const QString& entryId, int kind, const QString& document, const QString& name)
{
    // Punctuation is dropped before the comparison and the write, so "12.345-6" and "123456" count
    // as the same document.
    const QString digits = docnumbers::OnlyDigits(document);
    bool saved = false;
    if (!newEntry) {
        m_dm.UpdateXmlAuthorised(company(), entryId, kind, s_names.user, s_names.module, name.toUpper(), digits);
        saved = true;
    } else if (m_dm.XmlAuthorisedDocExists(company(), digits)) {
        prompts::info(documentExistsText());
    } else if (m_dm.NextXmlAuthorisedId(company()) > 10) {
        prompts::info(authorisedLimitText());
    } else {
        m_dm.InsertXmlAuthorised(company(), digits, kind, s_names.user, s_names.module, name.toUpper());
        saved = true;
    }
    // Reopened after a refusal as well, so the list on screen shows the table's present rows in
    // either case.
    m_dm.OpenXmlAuthorised(company());
    return saved;
}

// ---------------------------------------------------------------- month dialog

TfrmAjusteAliqSimplesNacionalRules::TfrmAjusteAliqSimplesNacionalRules(TNucleo& nucleo, int mode_, QString company, int, int)
    : mode(mode_), m_nucleo(nucleo), m_company(std::move(company))
{
}

// The position plus one is the month number: position 0 is January and 11 is December.
QStringList TfrmAjusteAliqSimplesNacionalRules::monthItems()
{
    return {QStringLiteral("01 - JANEIRO"), QStringLiteral("02 - FEVEREIRO"), QStringLiteral("03 - MARÇO"),   QStringLiteral("04 - ABRIL"),
            QStringLiteral("05 - MAIO"),    QStringLiteral("06 - JUNHO"),     QStringLiteral("07 - JULHO"),   QStringLiteral("08 - AGOSTO"),
            QStringLiteral("09 - SETEMBRO"), QStringLiteral("10 - OUTUBRO"),  QStringLiteral("11 - NOVEMBRO"), QStringLiteral("12 - DEZEMBRO")};
}

// Blank text restores the value given to setOpening. Text that is not a number throws
// RegisterError from parseRate before the assignment, so the rate held until then survives.
void TfrmAjusteAliqSimplesNacionalRules::SetRate(Rate r, const QString& text)
{
    if (text.trimmed().isEmpty()) {
        m_rates[r] = m_opening[r];
        return;
    }
    // Indexed by Rate, so the captions must keep the order of that enum or an error would name the
    // wrong box.
    static const char* names[] = {"IRPJ %", "CSLL %", "COFINS %", "PIS/PASEP %", "CPP %", "ICMS %"};
    m_rates[r] = parseRate(text, QString::fromLatin1(names[r]));
}

QString TfrmAjusteAliqSimplesNacionalRules::RateText(Rate r) const { return m_rates[r].format(u"0.0000"); }

Money TfrmAjusteAliqSimplesNacionalRules::TotalWithoutIcms() const
{
    // ICMS is left out here and added by TotalWithIcms; a new tax in the Rate enum has to be added
    // to this sum by hand.
    return m_rates[IRPJ] + m_rates[CSLL] + m_rates[COFINS] + m_rates[PIS] + m_rates[CPP];
}

QString TfrmAjusteAliqSimplesNacionalRules::NormaliseSeparator(const QString& typed, bool dotDecimal)
{
    QString out;
    for (const QChar c : typed)
        out += decimalKey(c, dotDecimal);
    return out;
}

// Mode 0 inserts and any other value updates. The method returns nothing, so a caller learns of an
// existing month only through the notice.
void TfrmAjusteAliqSimplesNacionalRules::Ok(int year, int month)
{
    TdtmEmpresa companies(m_nucleo);
    const regfamily::ModuleAndUser& n = TfrmEmpresaRules::moduleAndUser();
    if (mode == 0) {
        // Checked at the moment of saving, because the year and month are chosen in the dialog and
        // arrive as arguments here.
        if (!companies.SimplesRatesMissing(m_company, year, month)) {
            prompts::info(monthExistsText());
            return;
        }
        companies.InsertSimplesRates(m_company, year, month, m_rates[IRPJ], m_rates[CSLL], m_rates[COFINS], m_rates[PIS], m_rates[CPP], m_rates[ICMS],
                                  n.module, n.user);
    } else {
        companies.UpdateSimplesRates(m_company, year, month, m_rates[IRPJ], m_rates[CSLL], m_rates[COFINS], m_rates[PIS], m_rates[CPP], m_rates[ICMS],
                                  n.module, n.user);
    }
}
