/*
 * Turns the verdict on a supplier's document into doubts, asks SEFAZ where the file alone leaves
 * the authorisation open, and writes or clears the resulting marks on the Notven row. Check takes
 * the component's doubts and replaces those of the authorisation with the answer of consult when
 * the note can be consulted. MarkPurchaseNote stores what was asked and ConsultAgain reads the
 * same columns back to ask once more, so both must agree on what each column holds. consult writes
 * to no note: an empty string means confirmed, any other text is the reason, and its callers
 * decide what to do with it.
 */
#include "programs/livrofix/SupplierNoteTrust.h"

#include "core/Db.h"
#include "core/IniFile.h"
#include "core/SecretStore.h"
#include "core/TWinini.h"
#include "dfe/component/FscNFe.h"
#include "dfe/component/FscNFeWebServices.h"
#include "dfe/ssl/FscDFeSSL.h"
#include "dfe/ssl/ICPBrasil.h"
#include "dfe/xml/DFeSchemas.h"
#include "dfe/xml/fscAuxiliar.h"
#include "dfe/xml/fscRetornos.h"
#include "programs/livrofix/SpedFeeding.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace spedapp {

namespace {


// The company (its code) whose register holds the tax id, compared without
// separators; or the company of the store (characters 3 and 4 of its code).
QString companyOfTaxId(QSqlDatabase db, const QString& taxId)
{
    // CleanTaxId strips only the register's value, so `taxId` must arrive without separators. When
    // two companies share a tax id, the lowest codemp wins.
    for (const QSqlRecord& e : db::fetchAll(db, u"SELECT codemp, CodCgc FROM Empresas ORDER BY codemp"_s))
        if (CleanTaxId(e.value(1).toString()) == taxId)
            return e.value(0).toString().trimmed();
    // Empty tells Check that no company can ask, which becomes a doubt and not an error.
    return {};
}
QString companyOfStore(QSqlDatabase db, const QString& store)
{
    // Company "0003" is the one of store "03": mid(2, 2) skips the first two characters.
    for (const QSqlRecord& e : db::fetchAll(db, u"SELECT codemp FROM Empresas ORDER BY codemp"_s))
        if (e.value(0).toString().mid(2, 2) == store)
            return e.value(0).toString().trimmed();
    return {};
}

// The three placeholders take number, store and day in that order, after the parameters of the SET
// list. The number alone is not enough, since purchase notes are numbered per store.
const QString kWhereNote = u" WHERE Numnfi = ? AND Codloj = ? AND Status = 3 AND Dtanfi = ?"_s;

} // namespace

QString NoteTrust::Doubts() const
{
    // The authorisation's part must stay last: ConsultAgain cuts InfAdicional5 from that mark to
    // the end, and any doubt placed after it would be lost with it.
    QStringList all = check.noteDoubts;
    const QString authorisation = AuthorisationMark();
    if (!authorisation.isEmpty())
        all << authorisation;
    return all.join(u"; "_s);
}

QString NoteTrust::AuthorisationMark() const
{
    return authorisationDoubts.isEmpty() ? QString() : trusttexts::AuthorisationUnverified + authorisationDoubts.join(u"; "_s);
}

SupplierNoteTrust::SupplierNoteTrust(QSqlDatabase db) : m_db(db), m_ssl(std::make_unique<FscDFeSSL::TDFeSSL>()) {}

// Defined here, where TDFeSSL is a complete type; the header only declares it, and the unique_ptr
// could not delete it there.
SupplierNoteTrust::~SupplierNoteTrust() = default;

FscDFeSSL::ICPBrasilTrust& SupplierNoteTrust::SignerTrust() { return m_ssl->ICPBrasil(); }

NoteTrust SupplierNoteTrust::CheckCarrierBill(const std::string& xml, const QString& source)
{
    NoteTrust out;
    out.check = FscNFe::CheckCarrierBill(xml, *m_ssl, source);
    out.authorisationDoubts = out.check.authorisationDoubts;
    return out;
}

NoteTrust SupplierNoteTrust::Check(const std::string& xml, const QString& source)
{
    NoteTrust out;
    out.check = FscNFe::CheckSupplierNote(xml, *m_ssl, source);
    out.authorisationDoubts = out.check.authorisationDoubts;
    if (out.check.Consultable()) {
        QString why;
        const QString company = companyOfTaxId(m_db, out.check.recipient);
        // The question is identified by its content as well as its key, so a file with the same
        // key but another digest or protocol is asked anew.
        const QString asked = out.check.key + u'|' + company + u'|' + out.check.protocol + u'|' + out.check.digest;
        if (company.isEmpty())
            why = u"a empresa destinatária não está cadastrada"_s;
        else if (m_consulted && m_consulted->first == asked)
            why = m_consulted->second;
        else {
            why = consult(out.check.key, company, out.check.environment, out.check.protocol, out.check.digest);
            // A refusal or a failed connection is remembered just like a confirmation, and the
            // next different question replaces it.
            m_consulted = std::make_pair(asked, why);
        }
        out.authorisationDoubts = why.isEmpty() ? QStringList() : out.check.NotConfirmed(why);
    }
    return out;
}

QString SupplierNoteTrust::consult(const QString& key, const QString& company, const QString& environmentCode,
                                   const QString& protocol, const QString& digest)
{
    // the certificate of the company, as the company register keeps it on
    // this workstation, for the note's environment
    const int environment = environmentCode == u"2"_s ? 1 : 0;
    const QString ini = TWinini::ResolveIniPath(u"config.ini"_s);
    QString pfx, password, serial;
    // Secrets that cannot be opened become a reason, so the import goes on with a doubtful note
    // instead of stopping.
    try {
        const SecretStore secrets = SecretStore::fromIni(IniFile(ini));
        pfx = secrets.get(FscDFeSSL::TDFeSSL::CertificateFileSecret(company, environment)).value_or(QString()).trimmed();
        password = secrets.get(FscDFeSSL::TDFeSSL::CertificatePasswordSecret(company, environment)).value_or(QString());
    } catch (const SecretStoreError& e) {
        return u"os segredos desta estação não se abrem: "_s + QString::fromUtf8(e.what());
    }
    // A certificate file takes precedence; the serial number in the database is looked up only
    // when this workstation has none.
    if (pfx.isEmpty())
        serial = db::scalar(m_db,
                            u"SELECT numcertifdigital FROM tbEmpresaCertifDigital WHERE idempresa = ? AND ambientecertifdigital = ?"_s,
                            {company, environment})
                     .toString()
                     .trimmed();
    if (pfx.isEmpty() && serial.isEmpty())
        return u"nenhum certificado digital da empresa %1 está configurado nesta estação para a consulta"_s.arg(company);

    FscNFe::TFscNFe query;
    FscDFe::TConfiguracoesNFe& c = query.Configuracoes();
    c.Geral().SetSSLLib(FscDFe::libWinCrypt);
    // A PFX file is handled through OpenSSL, while a certificate known by its serial number is
    // reached through WinCrypt and the Windows certificate store.
    c.Geral().SetSSLCryptLib(pfx.isEmpty() ? FscDFeSSL::cryWinCrypt : FscDFeSSL::cryOpenSSL);
    c.Geral().SetSSLHttpLib(FscDFeSSL::httpWinHttp);
    c.Geral().SetSSLXmlSignLib(FscDFeSSL::xsLibXml2);
    c.Geral().SetModeloDF(FscDFe::moNFe);
    c.Geral().VersaoDF = FscDFe::ve400;
    // nothing of the query is kept in files: its answer is the doubt or none
    c.Geral().Salvar = false;
    c.Arquivos().Salvar = false;
    c.Arquivos().SetPathSchemas(dfe::SchemaFolder());
    c.Certificados().SetArquivoPFX(pfx.toStdString());
    if (pfx.isEmpty())
        c.Certificados().SetNumeroSerie(serial.toStdString());
    c.Certificados().SetSenha(password.toStdString());
    FscDFe::TWebServicesConf& w = c.WebServices();
    // Only environment code "2" leads to homologation; any other, an empty one included, is asked
    // in production.
    w.Ambiente = environment == 1 ? fscConversao::taHomologacao : fscConversao::taProducao;
    // The first two digits of an access key are the issuer's state, so a key starting with "35" is
    // asked for São Paulo even when the buyer is elsewhere.
    w.SetUF(fscAuxiliar::GetUFFromCode(key.left(2).toInt()));
    // the transport settings every program of the workstation shares
    query.ApplyWorkstationSettings(ini);
    try {
        query.Consultar(key.toStdString());
    } catch (const std::exception& e) {
        return u"a consulta falhou: "_s + QString::fromUtf8(e.what()).simplified();
    }
    return FscNFe::JudgeConsultation(*query.WebServices().ProtocolQuery.Reply, key, protocol, digest);
}

void SupplierNoteTrust::MarkPurchaseNote(const QString& number, const QString& store, const QVariant& day,
                                         const NoteTrust& trust)
{
    if (trust.Believed())
        return;
    const QString authorisation = trust.AuthorisationMark();
    const auto orNull = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    // A note doubtful for other reasons but with its authorisation proved gets NULL in
    // AutorizacaoXml and in the four columns of the question, which keeps it out of
    // UnverifiedNotes. The left() calls bound each text before it is written.
    db::exec(m_db,
             u"UPDATE Notven SET InfAdicional5 = ?, AutorizacaoXml = ?, ChaveXml = ?, DigestXml = ?, ProtocoloXml = ?,"
             " AmbienteXml = ?"_s + kWhereNote,
             {(trusttexts::UnverifiedMark + trust.Doubts()).left(255), orNull(authorisation.left(1000)),
              authorisation.isEmpty() ? QVariant() : orNull(trust.check.key.left(44)),
              authorisation.isEmpty() ? QVariant() : orNull(trust.check.digest.left(44)),
              authorisation.isEmpty() ? QVariant() : orNull(trust.check.protocol.left(15)),
              authorisation.isEmpty() ? QVariant() : orNull(trust.check.environment.left(1)), number, store, day});
}

QList<QSqlRecord> SupplierNoteTrust::UnverifiedNotes()
{
    // The subquery with MIN gives one name per note even if a supplier code occurs twice, where a
    // join would repeat the note.
    return db::fetchAll(m_db,
                        u"SELECT n.Numnfi, n.Dtanfi, n.Codloj, n.Serie, n.NumeroNF, n.ChaveXml, n.AutorizacaoXml,"
                        " (SELECT MIN(d.Razsoc) FROM tbDistribuidor d WHERE d.Codforn = n.CodCli) AS Razsoc"
                        " FROM Notven n WHERE n.AutorizacaoXml > '' AND n.Status = 3 ORDER BY n.Dtanfi, n.Codloj, n.Numnfi"_s);
}

QString SupplierNoteTrust::ConsultAgain(const QString& number, const QString& store, const QVariant& day)
{
    const QString which = u"A nota de compra %1 da loja %2"_s.arg(number, store);
    const auto note = db::fetchOne(m_db,
                                   u"SELECT AutorizacaoXml, ChaveXml, DigestXml, ProtocoloXml, AmbienteXml, InfAdicional5"
                                   " FROM Notven"_s + kWhereNote,
                                   {number, store, day});
    if (!note || note->value(0).toString().isEmpty())
        throw std::runtime_error((which + u" não está entre as de autorização não verificada: outra estação a alterou."_s).toStdString());
    const QString mark = note->value(0).toString();
    const QString key = note->value(1).toString().trimmed(), digest = note->value(2).toString().trimmed();
    // An NF-e key has 44 digits, and without the digest SEFAZ's answer could not be tied to the
    // note's content.
    if (key.size() != 44 || digest.isEmpty())
        return u"a nota não guarda a chave e o conteúdo a consultar"_s;
    const QString company = companyOfStore(m_db, store);
    if (company.isEmpty())
        return u"a empresa da loja %1 não está cadastrada"_s.arg(store);
    const QString why = consult(key, company, note->value(4).toString().trimmed(), note->value(3).toString().trimmed(), digest);
    if (!why.isEmpty())
        return why;
    // the note's doubts without the authorisation's: none left, no mark
    const QString info = note->value(5).toString();
    // "XML NÃO VERIFICADO: a; AUTORIZAÇÃO NÃO VERIFICADA: b" is cut to "XML NÃO VERIFICADO: a".
    QString kept = info;
    const qsizetype at = info.indexOf(trusttexts::AuthorisationUnverified);
    if (at >= 0) {
        kept = info.left(at);
        while (kept.endsWith(u' ') || kept.endsWith(u';'))
            kept.chop(1);
        // With no other doubt only the prefix is left, its final blank chopped by the loop above;
        // adding the blank back lets it be recognised and the column set to NULL.
        if (kept + u' ' == trusttexts::UnverifiedMark)
            kept.clear();
    }
    // Opened only after SEFAZ has answered, so no transaction stays open during the network wait.
    db::Transaction tx(m_db);
    // The WHERE repeats the values read before the consultation, so the update hits no row if
    // another workstation changed the note meanwhile. COALESCE lets a NULL InfAdicional5 match the
    // empty text it was read as.
    const int changed = db::execAffected(
        m_db,
        u"UPDATE Notven SET AutorizacaoXml = NULL, InfAdicional5 = ?"_s + kWhereNote
            + u" AND AutorizacaoXml = ? AND ChaveXml = ? AND DigestXml = ? AND COALESCE(InfAdicional5, '') = ?"_s,
        {kept.isEmpty() ? QVariant() : QVariant(kept), number, store, day, mark, note->value(1), note->value(2), info});
    if (changed != 1)
        throw std::runtime_error((which + u" foi alterada por outra estação durante a consulta."_s).toStdString());
    tx.commit();
    return {};
}

} // namespace spedapp
