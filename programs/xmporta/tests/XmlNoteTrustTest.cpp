// Whose note the importer believes: the supplier's note changed (its first
// item's vUnCom 12,50 -> 0,01), signed with someone else's key and carrying
// the supplier's public certificate where a careless reading would take it,
// or signed by a certificate no ICP-Brasil chain vouches for, or authorised
// by a protocol nobody can vouch for, is asked about and, when kept, its
// purchase note says why; the supplier's own note, authorised by SEFAZ's
// signature or by SEFAZ's answer to a consultation by the key, is taken
// without a question.

#include "backoffice/registers/TfrmEmpresaRules.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "dfe/ssl/FscDFeSSL.h"
#include "dfe/testing/MockSefaz.h"
#include "programs/xmporta/XmlStaging.h"
#include "programs/xmporta/tests/SefazConsultation.h"
#include "programs/xmporta/tests/SignedNotes.h"

#include <QCoreApplication>
#include <QFile>

#include <filesystem>

using namespace Qt::StringLiterals;
using namespace xmportatest;

namespace {

const std::string kDsig = "http://www.w3.org/2000/09/xmldsig#";
const std::string kKey = xmportatest::kNoteKey;

std::string replacedFirst(std::string text, const std::string& a, const std::string& b)
{
    const size_t p = text.find(a);
    if (p == std::string::npos)
        throw std::logic_error("not in the note: " + a);
    return text.replace(p, a.size(), b);
}

std::string base64Of(const testpki::Certificate& c) { return FscDFeSSL::Base64Encode(testpki::ReadFile(c.certDer)); }


// The note changed after the supplier signed it, signed again with `c` and
// authorised (as SEFAZ would have authorised that content) by the test
// SEFAZ: everything holds but whose key signed it.
std::string changedAndSignedBy(const testpki::Certificate& c)
{
    const std::string changed = replaced(testpki::ReadFile(kFixture.toStdString()),
                                         {{"<vUnCom>12.5000000000</vUnCom>", "<vUnCom>0.0100000000</vUnCom>"}});
    return withProtocolSignedBy(withProtocolOfTheNote(signedWith(changed, c)), sefaz());
}

class XmlNoteTrust : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        if (HasFatalFailure())
            return;
        insertRow(u"Empresas"_s, {{u"codemp"_s, u"0001"_s}, {u"RazSoc"_s, u"LOJA CENTRO MANAUS LTDA"_s},
                                  {u"CodCgc"_s, u"44.555.666/0001-81"_s}});
        insertRow(u"Segmento"_s, {{u"codseg"_s, u"01"_s}, {u"nomseg"_s, u"VESTUARIO"_s}});
        insertRow(u"Marcas"_s, {{u"codmar"_s, u"01"_s}, {u"descri"_s, u"PAULISTA"_s}});
        insertRow(u"Grupos"_s, {{u"codgrp"_s, u"01"_s}, {u"desgrp"_s, u"CAMISAS"_s}});
        insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000101"_s}, {u"Nomlin"_s, u"CAMISA"_s}, {u"codseg"_s, u"01"_s},
                                {u"codmar"_s, u"01"_s}, {u"codgrp"_s, u"01"_s}, {u"Und"_s, u"UN"_s}});
    }

    struct Imported {
        int questions = 0;      // "ESTA NF-E NÃO PASSOU NA VERIFICAÇÃO:" asked
        QString doubts;         // what the importer kept the note with
        QString mark;           // InfAdicional5 of the purchase note
        QString authorisation;  // AutorizacaoXml of the purchase note
        QString key, digest;    // ChaveXml and DigestXml: what a later consultation asks
        Money firstItemCost;    // PrcCus of its first line (the cost factor 1,1 applied)
    };

    std::unique_ptr<dfetesting::MockSefaz> sefazAnswering(const std::vector<std::string>& replies)
    {
        return xmportatest::sefazAnswering(m_dir.path(), nucleo(), [this](const QString& ini) { writeConfig(ini); }, replies);
    }

    // The note through the importer: loaded (a question answered "yes"),
    // its rows completed and saved.
    Imported import(const QString& file, const testpki::Authority* alsoTrusted = nullptr)
    {
        responder->clear();
        Imported out;
        xmporta::XmlStaging s(db(), false);
        trustTestAuthority(s);
        if (alsoTrusted)
            trustTestAuthority(s, *alsoTrusted);
        responder->yes();
        if (!s.LoadNote(file)) {
            ADD_FAILURE() << "not loaded: " << responder->texts().join(u" | "_s).toStdString();
            return out;
        }
        out.questions = int(responder->texts().filter(xmporta::texts::Unverified).size());
        out.doubts = s.Unverified();
        for (int seq : {1, 2, 3}) {
            for (const auto& [column, v] : {std::pair{"Segmento", "01"}, std::pair{"Marca", "01"}, std::pair{"Grupo", "01"},
                                            std::pair{"UND", "UN"}, std::pair{"Codlin", "000101"}, std::pair{"Codtam", "U"}})
                s.SetValue(seq, QString::fromLatin1(column), QString::fromLatin1(v));
            s.SetValue(seq, u"Reffab"_s, u"REF-"_s + QString::number(seq));
        }
        EXPECT_TRUE(s.Save().noteWritten) << responder->texts().join(u" | "_s).toStdString();
        out.mark = value(u"SELECT InfAdicional5 FROM Notven WHERE Status = 3"_s).toString();
        out.authorisation = value(u"SELECT AutorizacaoXml FROM Notven WHERE Status = 3"_s).toString();
        out.key = value(u"SELECT ChaveXml FROM Notven WHERE Status = 3"_s).toString();
        out.digest = value(u"SELECT DigestXml FROM Notven WHERE Status = 3"_s).toString();
        out.firstItemCost = Money::fromDb(value(u"SELECT PrcCus FROM Iteven WHERE Status = 3 ORDER BY Itens"_s));
        // the next note is a first import again, of products not registered
        for (const char* table : {"Iteven", "Notven", "Estoq", "Prodto", "Modelo", "tbProdutoFornecedor"})
            sql(u"DELETE FROM "_s + QLatin1String(table));
        sql(u"DELETE FROM Linhas WHERE Codlin <> '000101'"_s);
        return out;
    }
};

TEST_F(XmlNoteTrust, EveryOtherArrangementIsMarkedNotVerifiedWithItsReason)
{
    const testpki::Certificate attacker = testpki::Make(xmportatest::folder(), "atacante", "senha", "ATACANTE", "11222333000181", -4000, 365);
    const testpki::Certificate published = testpki::Issue(authority(), xmportatest::folder(), "fornecedor-publicado", "senha",
                                                          "CONFECCOES PAULISTA SA", "77888999000181", -4000, 365);
    const std::string supplier = base64Of(published), intruder = base64Of(attacker);
    const std::string byAttacker = changedAndSignedBy(attacker);
    const std::string keyInfo = "<KeyInfo><X509Data><X509Certificate>" + intruder + "</X509Certificate></X509Data></KeyInfo>";
    const std::string signature = "<Signature xmlns=\"" + kDsig + "\">";
    const std::string supplierData = "<X509Data><X509Certificate>" + supplier + "</X509Certificate></X509Data>";
    const std::string fixture = testpki::ReadFile(kFixture.toStdString());
    const std::string genuine = signedBySupplier(fixture, xmportatest::folder());
    const std::string forgedProtocol = replaced(withProtocolOfTheNote(genuine),
                                                {{"<nProt>135190009876543</nProt>", "<nProt>135190000000001</nProt>"},
                                                 {"2019-12-03T09:16:02-03:00", "2019-12-03T10:00:00-03:00"}});
    const testpki::Certificate selfMadeSefaz =
        testpki::Make(xmportatest::folder(), "sefaz-propria", "senha", "SECRETARIA DA FAZENDA", "46377222000129", -4000, 365);

    const struct {
        const char* name;
        std::string note;
        const testpki::Authority* alsoTrusted;
        std::string reason;
    } cases[] = {
        {"the attacker's certificate in a RetrievalMethod before the supplier's X509Data",
         replacedFirst(byAttacker, keyInfo,
                       "<KeyInfo><RetrievalMethod><X509Certificate>" + intruder + "</X509Certificate></RetrievalMethod>"
                           + supplierData + "</KeyInfo>"),
         nullptr, "KeyInfo da assinatura traz RetrievalMethod, X509Data; o leiaute põe ali X509Data"},
        {"a first X509Data in a foreign namespace carrying the supplier's certificate",
         replacedFirst(byAttacker, keyInfo,
                       "<KeyInfo><X509Data xmlns=\"urn:outro\"><X509Certificate>" + supplier
                           + "</X509Certificate></X509Data><X509Data><X509Certificate>" + intruder
                           + "</X509Certificate></X509Data></KeyInfo>"),
         nullptr, "KeyInfo da assinatura traz X509Data (namespace urn:outro), X509Data"},
        {"a decoy signature without SignedInfo before the real one",
         replacedFirst(byAttacker, signature, signature + "<KeyInfo>" + supplierData + "</KeyInfo></Signature>" + signature),
         nullptr, "NFe traz 2 elementos Signature (Signature, Signature)"},
        {"a decoy signature in a foreign namespace before the real one",
         replacedFirst(byAttacker, signature,
                       "<Signature xmlns=\"urn:isca\"><KeyInfo>" + supplierData + "</KeyInfo></Signature>" + signature),
         nullptr, "NFe traz 2 elementos Signature (Signature (namespace urn:isca), Signature)"},
        {"a second certificate, the supplier's, beside the attacker's",
         replacedFirst(byAttacker, keyInfo,
                       "<KeyInfo><X509Data><X509Certificate>" + intruder + "</X509Certificate><X509Certificate>" + supplier
                           + "</X509Certificate></X509Data></KeyInfo>"),
         nullptr, "X509Data da assinatura traz X509Certificate, X509Certificate"},
        {"a self-made certificate carrying the issuer's CNPJ",
         changedAndSignedBy(testpki::Make(xmportatest::folder(), "proprio", "senha", "CONFECCOES PAULISTA SA", "77888999000181", -4000, 365)),
         nullptr,
         "o certificado que assinou a nota não se verifica pela ICP-Brasil (falta o certificado da autoridade \"C=BR, "
         "O=ICP-Brasil, CN=AC TESTE RFB G5\""},
        {"an intermediate authority certified after the note was issued",
         withProtocolSignedBy(withProtocolOfTheNote(signedBySupplier(fixture, xmportatest::folder(), {}, lateAuthority())), sefaz()),
         &lateAuthority(), "CN=AC RAIZ RECENTE - AC INTERMEDIARIA\" não era válido em 2019-12-03T09:15:00-03:00"},
        {"a forged protocol signed by a self-made certificate", withProtocolSignedBy(forgedProtocol, selfMadeSefaz), nullptr,
         "o certificado que assinou o protocolo não se verifica pela ICP-Brasil (falta o certificado da autoridade"},
        {"a forged protocol without a signature", forgedProtocol, nullptr,
         "o protocolo de autorização não traz assinatura e não foi confirmado na SEFAZ (nenhum certificado digital da "
         "empresa 0001"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Imported got = import(written(("arranjo" + std::to_string(++n) + ".xml").c_str(), c.note), c.alsoTrusted);
        EXPECT_EQ(got.questions, 1);
        EXPECT_TRUE(got.doubts.contains(QString::fromStdString(c.reason))) << got.doubts.toStdString();
        EXPECT_TRUE(got.mark.startsWith(xmporta::texts::UnverifiedMark)) << got.mark.toStdString();
        EXPECT_TRUE(got.mark.contains(QString::fromStdString(c.reason).left(60))) << got.mark.toStdString();
        if (c.note.find("<vUnCom>0.0100000000</vUnCom>") != std::string::npos) {
            EXPECT_EQ(got.firstItemCost, Money::parse(u"0,01"_s).value()) << "the changed price, under the mark";
        }
    }

    // the supplier's own note, authorised by SEFAZ's signature: no question, no mark
    const Imported good = import(notes().good);
    EXPECT_EQ(good.questions, 0);
    EXPECT_TRUE(good.doubts.isEmpty()) << good.doubts.toStdString();
    EXPECT_TRUE(good.mark.isEmpty()) << good.mark.toStdString();
    EXPECT_EQ(good.firstItemCost, Money::parse(u"13,75"_s).value());
}

// A protocol without SEFAZ's signature is asked of SEFAZ by the key, with
// the recipient company's certificate the company register keeps on this
// workstation: the same protocol for the same content is the authorisation;
// any other answer is the doubt. The answer of the load is the one "Salvar"
// reads.
TEST_F(XmlNoteTrust, AnUnsignedProtocolIsBelievedWhenSefazConfirmsIt)
{
    const std::string note = testpki::ReadFile(notes().protocolUnsigned.toStdString());
    const std::string digest = between(note, "<DigestValue>", "</DigestValue>");
    const auto reply = xmportatest::situationReply;
    const struct {
        const char* name;
        std::string reply;
        QString doubt;   // empty: believed
    } cases[] = {
        {"SEFAZ gives the same protocol to the same content", reply(100, "Autorizado o uso da NF-e", "135190009876543", digest),
         QString()},
        {"SEFAZ gives another protocol", reply(100, "Autorizado o uso da NF-e", "135190000000099", digest),
         u"a SEFAZ dá à chave 35191277888999000181550010000456781000456782 o protocolo 135190000000099, não o "
         "135190009876543 do arquivo"_s},
        {"SEFAZ authorised another content", reply(100, "Autorizado o uso da NF-e", "135190009876543", "AAAAAAAAAAAAAAAAAAAAAAAAAAA="),
         u"a SEFAZ autorizou outro conteúdo (digVal AAAAAAAAAAAAAAAAAAAAAAAAAAA="_s},
        {"the note was cancelled", reply(101, "Cancelamento de NF-e homologado", "135190009876543", digest),
         u"a SEFAZ responde 101 - Cancelamento de NF-e homologado"_s},
    };
    std::vector<std::string> replies;
    for (const auto& c : cases)
        replies.push_back(c.reply);
    const std::unique_ptr<dfetesting::MockSefaz> sefaz = sefazAnswering(replies);
    dfetesting::MockSefaz& mock = *sefaz;

    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        const Imported got = import(notes().protocolUnsigned);
        EXPECT_EQ(mock.requests().size(), i + 1) << "one consultation a note, at its load";
        if (c.doubt.isEmpty()) {
            EXPECT_EQ(got.questions, 0);
            EXPECT_TRUE(got.doubts.isEmpty()) << got.doubts.toStdString();
            EXPECT_TRUE(got.mark.isEmpty()) << got.mark.toStdString();
            EXPECT_TRUE(got.authorisation.isEmpty()) << got.authorisation.toStdString();
            ASSERT_FALSE(mock.requests().empty());
            EXPECT_NE(mock.requests().back().body.find("<chNFe>" + kKey + "</chNFe>"), std::string::npos);
        } else {
            EXPECT_EQ(got.questions, 1);
            EXPECT_TRUE(got.doubts.contains(u"o protocolo de autorização não traz assinatura e não foi confirmado na SEFAZ ("_s
                                            + c.doubt))
                << got.doubts.toStdString();
            EXPECT_TRUE(got.mark.startsWith(xmporta::texts::UnverifiedMark)) << got.mark.toStdString();
            EXPECT_TRUE(got.authorisation.startsWith(xmporta::texts::AuthorisationUnverified + u"o protocolo de autorização"_s))
                << got.authorisation.toStdString();
            EXPECT_EQ(got.key, QString::fromStdString(kKey));
        }
    }
}

// Whose signature makes a protocol SEFAZ's: only a tax authority's
// certificate of ICP-Brasil. The issuer's own (one that has expired since,
// over a note made now with the issue date of back then and its first item
// at 0,01), another company's, a certificate holding the tax
// administration's name under the issuer's CNPJ root and a municipality's
// finance secretariat are not believed: the note is asked about, and its
// purchase note says "AUTORIZAÇÃO NÃO VERIFICADA" with the reason, while
// no consultation by the key confirms it. SEFAZ, asked by the key, makes the
// issuer-signed note verified when it holds that very content, and not when
// it authorised another.
TEST_F(XmlNoteTrust, OnlyATaxAuthorityOrSefazAuthorisesTheNote)
{
    const std::string dir = xmportatest::folder();
    const std::string fixture = testpki::ReadFile(kFixture.toStdString());
    const std::string cheap = replaced(fixture, {{"<vUnCom>12.5000000000</vUnCom>", "<vUnCom>0.0100000000</vUnCom>"}});
    const auto certificate = [&](const char* file, const char* holder, const char* cnpj) {
        return testpki::Issue(authority(), dir, file, "senha", holder, cnpj, -4000, 365);
    };
    const testpki::Certificate supplier = certificate("fornecedor-atual", "CONFECCOES PAULISTA SA", "77888999000181");
    const testpki::Certificate company = certificate("outra-empresa", "DISTRIBUIDORA RIO NEGRO LTDA", "11222333000181");
    const testpki::Certificate disguised = certificate("fazenda-do-emitente", "SECRETARIA DA FAZENDA", "77888999000262");
    const testpki::Certificate municipal =
        certificate("fazenda-municipal", "SECRETARIA MUNICIPAL DA FAZENDA DE MANAUS", "11444777000161");
    // the note as signed, its protocol made for that content and signed by `by`
    const auto authorisedBy = [](const std::string& note, const testpki::Certificate& signer, const testpki::Certificate& by) {
        return withProtocolSignedBy(withProtocolOfTheNote(signedWith(note, signer)), by);
    };
    const std::string backdated =
        expiredSigned(authorisedBy(cheap, expiredSupplier().current, expiredSupplier().current));
    const std::string honest = authorisedBy(fixture, supplier, supplier);
    const struct {
        const char* name;
        std::string note;
        QString reason;
    } cases[] = {
        {"the issuer's expired certificate signs the note made now and its protocol", backdated,
         u"o protocolo de autorização foi assinado pelo próprio emitente (CONFECCOES PAULISTA SA, CNPJ 77888999000181), não "
         "por uma autoridade fiscal"_s},
        {"the issuer's certificate signs the protocol of its honest note", honest,
         u"o protocolo de autorização foi assinado pelo próprio emitente (CONFECCOES PAULISTA SA, CNPJ 77888999000181)"_s},
        {"another company's certificate", authorisedBy(fixture, supplier, company),
         u"o protocolo de autorização foi assinado por DISTRIBUIDORA RIO NEGRO LTDA (CNPJ 11222333000181), que não é uma "
         "autoridade fiscal"_s},
        {"the tax administration's name under the issuer's root", authorisedBy(fixture, supplier, disguised),
         u"o protocolo de autorização foi assinado pelo próprio emitente (SECRETARIA DA FAZENDA, CNPJ 77888999000262)"_s},
        {"a municipality's finance secretariat", authorisedBy(fixture, supplier, municipal),
         u"o protocolo de autorização foi assinado por SECRETARIA MUNICIPAL DA FAZENDA DE MANAUS (CNPJ 11444777000161), que "
         "não é uma autoridade fiscal"_s},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Imported got = import(written(("protocolo" + std::to_string(++n) + ".xml").c_str(), c.note));
        EXPECT_EQ(got.questions, 1);
        EXPECT_TRUE(got.doubts.contains(xmporta::texts::AuthorisationUnverified + c.reason)) << got.doubts.toStdString();
        EXPECT_TRUE(got.doubts.contains(u"a autorização não foi confirmada na SEFAZ (nenhum certificado digital da empresa 0001"_s))
            << got.doubts.toStdString();
        EXPECT_TRUE(got.mark.startsWith(xmporta::texts::UnverifiedMark)) << got.mark.toStdString();
        EXPECT_TRUE(got.authorisation.startsWith(xmporta::texts::AuthorisationUnverified + c.reason)) << got.authorisation.toStdString();
        EXPECT_EQ(got.key, QString::fromStdString(kKey));
        EXPECT_EQ(got.digest, QString::fromStdString(between(c.note, "<DigestValue>", "</DigestValue>")));
    }
    // the forged price is there, under the marks
    const Imported forged = import(written("protocolo-forjado.xml", backdated));
    EXPECT_EQ(forged.firstItemCost, Money::parse(u"0,01"_s).value());
    // a tax authority's signature (the test authority's SEFAZ, by a company's
    // certificate and by a server's, as the authorisers sign): no question,
    // no mark
    const testpki::Certificate server = testpki::IssueServer(authority(), dir, "sefaz-servidor", "senha", "nfe.fazenda.sp.gov.br",
                                                             "SECRETARIA DA FAZENDA E PLANEJAMENTO", "46377222000129", -4000, 365);
    for (const testpki::Certificate* tax : {&sefaz(), &server}) {
        const Imported good = import(written("protocolo-sefaz.xml", authorisedBy(fixture, supplier, *tax)));
        EXPECT_EQ(good.questions, 0);
        EXPECT_TRUE(good.doubts.isEmpty()) << good.doubts.toStdString();
        EXPECT_TRUE(good.mark.isEmpty()) << good.mark.toStdString();
        EXPECT_TRUE(good.authorisation.isEmpty()) << good.authorisation.toStdString();
    }

    // SEFAZ asked by the key holds the honest content: the issuer-signed
    // protocol of that content is then believed; the backdated note made now
    // is not what SEFAZ authorised
    const std::string genuine = between(honest, "<DigestValue>", "</DigestValue>");
    const std::unique_ptr<dfetesting::MockSefaz> sefazSays =
        sefazAnswering({xmportatest::situationReply(100, "Autorizado o uso da NF-e", "135190009876543", genuine)});
    const Imported confirmed = import(written("protocolo-emitente.xml", honest));
    EXPECT_EQ(confirmed.questions, 0) << confirmed.doubts.toStdString();
    EXPECT_TRUE(confirmed.mark.isEmpty()) << confirmed.mark.toStdString();
    EXPECT_TRUE(confirmed.authorisation.isEmpty()) << confirmed.authorisation.toStdString();
    const Imported refused = import(written("protocolo-vencido.xml", backdated));
    EXPECT_EQ(refused.questions, 1);
    EXPECT_TRUE(refused.authorisation.contains(u"a autorização não foi confirmada na SEFAZ (a SEFAZ autorizou outro conteúdo (digVal "_s
                                                + QString::fromStdString(genuine)))
        << refused.authorisation.toStdString();
    EXPECT_EQ(sefazSays->requests().size(), 2u);
}

} // namespace
