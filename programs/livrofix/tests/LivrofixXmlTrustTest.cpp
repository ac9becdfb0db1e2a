// The SPED generator's import of supplier NF-e judges each file by the
// supplier-XML importer's routine: a folder with the supplier's honest note
// (signed by the supplier, authorised by SEFAZ's signed protocol) and a
// forged one (made now with an issue date of back then, its first item at
// 0,01 and an ICMS of 78,84, signed and "authorised" by the supplier's own
// certificate that has expired since). The honest note is taken as ever;
// the forged one is listed with its reason and taken only when the user
// confirms it, its purchase note marked. Generating the month's file, the
// window names the purchase notes of unverified authorisation before the
// file starts and books them only when the user goes on. A received CT-e
// is judged by its signatures the same way. On both engines.

#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/testing/ScriptedResponder.h"
#include "core/testing/TestDatabase.h"
#include "programs/livrofix/SupplierNoteTrust.h"
#include "programs/livrofix/XmlImport.h"
#include "programs/livrofix/tests/LivrofixKeys.h"
#include "programs/livrofix/ui/TfrmSpedFiscal.h"
#include "programs/xmporta/tests/SignedNotes.h"
#include "schema/CreateDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace xmportatest;

namespace {

const QString kForgedKey = u"35191277888999000181550010000456791000456780"_s;

class LivrofixXmlTrust : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        apppaths::setProgramFolder(m_dir.path());
        apppaths::setDataFolder(m_dir.path());
        m_test = std::make_unique<testdb::TestDatabase>(u"current"_s, [](QSqlDatabase d) { schema::createCurrentDatabase(d); });
        db = m_test->db();
        db::exec(db, u"INSERT INTO Empresas (codemp, RazSoc, CodCgc, InsEst, NomFan, idEstado, idCidade) VALUES ('0001',"
                     " 'LOJA CENTRO MANAUS LTDA', '44.555.666/0001-81', '041234567', 'LOJA CENTRO', '13', '02603')"_s);
    }
    void TearDown() override
    {
        apppaths::setConfigOverride(QString());
        db::close(u"livrofix"_s);
    }
    // The folder with the supplier's honest note and the forged one.
    void writeNotes(const QString& folder)
    {
        const std::string dir = folder.toStdString();
        testpki::WriteFile(dir + "/a-honesta.xml", testpki::ReadFile(notes().good.toStdString()));
        // the supplier's next number, its price and ICMS forged, signed and
        // authorised with the supplier's certificate, valid on the issue date
        // and expired a month ago
        const std::string forged = replaced(testpki::ReadFile(kFixture.toStdString()),
                                            {{"35191277888999000181550010000456781000456782", kForgedKey.toStdString()},
                                             {"<nNF>45678</nNF>", "<nNF>45679</nNF>"},
                                             {"<cDV>2</cDV>", "<cDV>0</cDV>"},
                                             {"<vUnCom>12.5000000000</vUnCom>", "<vUnCom>0.0100000000</vUnCom>"},
                                             {"<vICMS>45.00</vICMS>", "<vICMS>78.84</vICMS>"}});
        const testpki::Certificate& key = expiredSupplier().current;
        m_signedForged = expiredSigned(withProtocolSignedBy(withProtocolOfTheNote(signedWith(forged, key)), key));
        testpki::WriteFile(dir + "/b-forjada.xml", m_signedForged);
    }

    QVariant value(const QString& sql, const QVariantList& params = {}) { return db::scalar(db, sql, params); }

    QTemporaryDir m_dir;
    std::unique_ptr<testdb::TestDatabase> m_test;
    QSqlDatabase db;
    ScopedResponder responder;
    std::string m_signedForged;
};

// The carrier's CT-e of the fixture (TRANSPORTES RIO NEGRO LTDA) signed by
// the carrier's certificate of the test authority, and its protocol made
// for that content and signed by SEFAZ (left unsigned when not
// `signedProtocol`, as the layout allows).
std::string carrierSent(std::string xml, bool signedProtocol = true)
{
    const testpki::Certificate carrier = testpki::Issue(authority(), folder(), "transportadora", "senha",
                                                        "TRANSPORTES RIO NEGRO LTDA", "11222333000181", -4000, 365);
    const auto signer = [](const testpki::Certificate& c) {
        auto ssl = std::make_unique<FscDFeSSL::TDFeSSL>();
        ssl->SetSSLCryptLib(FscDFeSSL::cryOpenSSL);
        ssl->SetSSLXmlSignLib(FscDFeSSL::xsLibXml2);
        ssl->SetArquivoPFX(c.pfxPath);
        ssl->SetSenha("senha");
        return ssl;
    };
    {
        const size_t from = xml.find("<CTe "), to = xml.find("</CTe>") + 6;
        std::string cte = xml.substr(from, to - from);
        const size_t sig = cte.find("<Signature"), sigEnd = cte.find("</Signature>") + 12;
        cte.erase(sig, sigEnd - sig);
        xml = xml.substr(0, from) + withoutDeclaration(signer(carrier)->SignXml(cte, "CTe", "infCte")) + xml.substr(to);
    }
    xml = withProtocolOfTheNote(xml);
    if (!signedProtocol)
        return xml;
    const size_t from = xml.find("<protCTe"), to = xml.find("</protCTe>") + 10;
    std::string prot = xml.substr(from, to - from);
    prot.replace(prot.find("<protCTe "), 9, "<protCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" ");
    prot.replace(prot.find("<infProt>"), 9, "<infProt Id=\"CTe135190001234567\">");
    return xml.substr(0, from) + withoutDeclaration(signer(sefaz())->SignXml(prot, "protCTe", "infProt")) + xml.substr(to);
}

// The carrier's CT-e as sent is taken as ever; one changed after its
// signature (the next number, a higher ICMS) is listed with its reason and
// taken only when the user confirms it.
TEST_F(LivrofixXmlTrust, AForgedCarrierBillIsListedAndTakenOnlyWhenConfirmed)
{
    QTemporaryDir folder;
    const std::string sent = carrierSent(testpki::ReadFile(SPED_TEST_DATA "/import/cte-1234.xml"));
    testpki::WriteFile(folder.filePath(u"a-honesto.xml"_s).toStdString(), sent);
    testpki::WriteFile(folder.filePath(u"b-forjado.xml"_s).toStdString(),
                       replaced(sent, {{"<nCT>1234</nCT>", "<nCT>1235</nCT>"}, {"<vICMS>60.00</vICMS>", "<vICMS>600.00</vICMS>"}}));
    spedapp::XmlImport import(db);
    trustTestAuthority(import.Trust().SignerTrust());
    import.SetKind(spedapp::ImportKind::CTe);

    responder->ok().no();
    EXPECT_EQ(import.ImportFolder(folder.path()), 2);
    ASSERT_EQ(responder->shown().size(), 2) << responder->texts().join(u" | "_s).toStdString();
    const QString list = responder->shown().at(0).text;
    EXPECT_TRUE(list.startsWith(u"OS CT-E ABAIXO NÃO PASSARAM NA VERIFICAÇÃO"_s)) << list.toStdString();
    EXPECT_TRUE(list.contains(u"b-forjado.xml: a assinatura do CT-e não se verifica"_s)) << list.toStdString();
    EXPECT_FALSE(list.contains(u"a-honesto.xml"_s)) << list.toStdString();
    EXPECT_TRUE(responder->shown().at(1).text.startsWith(spedapp::trusttexts::UnverifiedBill + u"\r\nb-forjado.xml: "_s));
    EXPECT_EQ(responder->shown().at(1).buttons, Prompt::Buttons::YesNo);
    EXPECT_FALSE(responder->shown().at(1).defaultYes);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbFiscalCTe"_s).toInt(), 1);
    EXPECT_EQ(value(u"SELECT Num_Doc FROM tbFiscalCTe"_s).toString(), u"000001234"_s);

    responder->clear();
    responder->ok().yes();
    EXPECT_EQ(import.ImportFolder(folder.path()), 2);
    EXPECT_EQ(responder->shown().size(), 2) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(Money::fromDb(value(u"SELECT Vl_Icms FROM tbFiscalCTe WHERE Num_Doc = '000001235'"_s)), Money::fromUnits(600));

    responder->clear();
    EXPECT_EQ(import.ImportFolder(folder.path()), 2);
    EXPECT_TRUE(responder->shown().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbFiscalCTe"_s).toInt(), 2);

    // believed the same: a processed file under the root some issuers write
    // ("procCTe"), and one whose protocol carries no signature
    const std::string unsignedProtocol = carrierSent(testpki::ReadFile(SPED_TEST_DATA "/import/cte-1234.xml"), false);
    ASSERT_EQ(unsignedProtocol.find("<Signature", unsignedProtocol.find("<protCTe")), std::string::npos);
    for (const std::string& text : {replaced(sent, {{"<cteProc ", "<procCTe "}, {"</cteProc>", "</procCTe>"}}), unsignedProtocol}) {
        db::exec(db, u"DELETE FROM tbFiscalCTe"_s);
        QTemporaryDir other;
        testpki::WriteFile(other.filePath(u"proc.xml"_s).toStdString(), text);
        EXPECT_EQ(import.ImportFolder(other.path()), 1);
        EXPECT_TRUE(responder->shown().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbFiscalCTe"_s).toInt(), 1);
    }
}

TEST_F(LivrofixXmlTrust, AForgedSupplierNoteIsListedAndTakenOnlyWhenConfirmed)
{
    QTemporaryDir folder;
    writeNotes(folder.path());
    const std::string& signedForged = m_signedForged;
    const QString reason =
        u"AUTORIZAÇÃO NÃO VERIFICADA: o protocolo de autorização foi assinado pelo próprio emitente (CONFECCOES PAULISTA SA, "
        "CNPJ 77888999000181), não por uma autoridade fiscal"_s;

    spedapp::XmlImport import(db);
    trustTestAuthority(import.Trust().SignerTrust());
    import.SetKind(spedapp::ImportKind::PurchaseNFe);

    // refused: the honest note alone is taken, the forged one listed and asked about
    responder->ok().no();
    EXPECT_EQ(import.ImportFolder(folder.path()), 2);
    ASSERT_EQ(responder->shown().size(), 2) << responder->texts().join(u" | "_s).toStdString();
    const QString list = responder->shown().at(0).text;
    EXPECT_TRUE(list.contains(u"b-forjada.xml: "_s + reason)) << list.toStdString();
    EXPECT_FALSE(list.contains(u"a-honesta.xml"_s)) << list.toStdString();
    EXPECT_TRUE(responder->shown().at(1).text.startsWith(spedapp::trusttexts::Unverified + u"\r\nb-forjada.xml: "_s));
    EXPECT_EQ(responder->shown().at(1).buttons, Prompt::Buttons::YesNo);
    EXPECT_FALSE(responder->shown().at(1).defaultYes);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven WHERE Status = 3"_s).toInt(), 1);
    const auto honest = db::fetchOne(db, u"SELECT * FROM Notven WHERE Status = 3"_s);
    ASSERT_TRUE(honest.has_value());
    EXPECT_EQ(honest->value(u"NumeroNF"_s).toString(), u"000045678"_s);
    EXPECT_TRUE(honest->value(u"InfAdicional5"_s).isNull());
    EXPECT_TRUE(honest->value(u"AutorizacaoXml"_s).isNull());

    // confirmed: the forged note is taken, marked with its reason
    responder->clear();
    responder->ok().yes();
    EXPECT_EQ(import.ImportFolder(folder.path()), 2);
    EXPECT_EQ(responder->shown().size(), 2) << responder->texts().join(u" | "_s).toStdString();
    const auto taken = db::fetchOne(db, u"SELECT * FROM Notven WHERE Status = 3 AND NumeroNF = '000045679'"_s);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(Money::fromDb(taken->value(u"VIcms"_s)), Money::parse(u"78,84"_s).value());
    EXPECT_EQ(Money::fromDb(value(u"SELECT MIN(PrcCus) FROM Iteven WHERE Status = 3 AND Numnfi = ?"_s, {taken->value(u"Numnfi"_s)})),
              Money::parse(u"0,01"_s).value());
    EXPECT_TRUE(taken->value(u"InfAdicional5"_s).toString().startsWith(spedapp::trusttexts::UnverifiedMark + reason))
        << taken->value(u"InfAdicional5"_s).toString().toStdString();
    EXPECT_TRUE(taken->value(u"AutorizacaoXml"_s).toString().startsWith(reason)) << taken->value(u"AutorizacaoXml"_s).toString().toStdString();
    EXPECT_EQ(taken->value(u"ChaveXml"_s).toString(), kForgedKey);
    EXPECT_EQ(taken->value(u"DigestXml"_s).toString(), QString::fromStdString(between(signedForged, "<DigestValue>", "</DigestValue>")));

    // both imported: nothing is asked again
    responder->clear();
    EXPECT_EQ(import.ImportFolder(folder.path()), 2);
    EXPECT_TRUE(responder->shown().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven WHERE Status = 3"_s).toInt(), 2);
}

// The month's file from the window, started from its config.ini, once the
// folder is imported (the forged note taken on its question): the period
// typed; block 0 names the purchase note of unverified authorisation
// and its reason before the file starts: "no" starts nothing, "yes" books it
// with the others (C100, its ICMS in the credits of E110).
TEST_F(LivrofixXmlTrust, AnUnverifiedPurchaseNoteIsNamedBeforeTheFileAndBookedOnlyOnYes)
{
    QTemporaryDir folder;
    writeNotes(folder.path());
    ASSERT_TRUE(livrofixtest::writeConfig(m_test->settings(), m_dir.path(), u"01"_s));
    {
        spedapp::XmlImport import(db);
        trustTestAuthority(import.Trust().SignerTrust());
        import.SetKind(spedapp::ImportKind::PurchaseNFe);
        responder->ok().yes();
        ASSERT_EQ(import.ImportFolder(folder.path()), 2);
    }
    ASSERT_EQ(value(u"SELECT COUNT(*) FROM Notven WHERE Status = 3 AND Codloj = '01'"_s).toInt(), 2)
        << responder->texts().join(u" | "_s).toStdString();
    spedappui::TfrmSpedFiscal w;
    ASSERT_TRUE(w.Start());
    const QString file = m_dir.filePath(u"SPED.TXT"_s);
    livrofixtest::typePeriodAndFile(w, QDate(2019, 12, 1), QDate(2019, 12, 31), file);
    responder->clear();
    responder->no();
    ASSERT_TRUE(livrofixtest::press(w, "btnB_0"));
    ASSERT_EQ(responder->shown().size(), 1) << responder->texts().join(u" | "_s).toStdString();
    const Prompt& asked = responder->shown().first();
    EXPECT_EQ(asked.buttons, Prompt::Buttons::YesNo);
    EXPECT_FALSE(asked.defaultYes);
    EXPECT_TRUE(asked.text.startsWith(u"AS NOTAS DE COMPRA A SEGUIR TÊM A AUTORIZAÇÃO NÃO VERIFICADA NA SEFAZ"_s)) << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains(u"Nota 000045679 série 001 de 03/12/2019 - "_s)) << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains(u"o protocolo de autorização foi assinado pelo próprio emitente"_s)) << asked.text.toStdString();
    EXPECT_FALSE(asked.text.contains(u"000045678"_s)) << "the honest note";
    // "no": nothing started
    EXPECT_TRUE(w.findChild<QPushButton*>(u"btnB_0"_s)->isEnabled());
    EXPECT_FALSE(QFile::exists(file));

    // "yes": the file with both notes
    responder->clear();
    responder->yes();
    for (const char* b : {"btnB_0", "btnB_C", "btnB_D", "btnB_E", "btnB_H", "btnB_K", "btnB_1", "btnB_9"})
        ASSERT_TRUE(livrofixtest::press(w, b)) << b << " " << responder->texts().join(u" | "_s).toStdString();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QStringList numbers;
    Money credits;
    for (const QByteArray& l : written.readAll().split('\n')) {
        const QList<QByteArray> f = l.trimmed().split('|');
        if (f.value(1) == "C100") {
            numbers << QString::fromLatin1(f.value(8));
            credits += Money::parse(QString::fromLatin1(f.value(22))).value_or(Money());
        }
    }
    EXPECT_EQ(numbers, (QStringList{u"000045678"_s, u"000045679"_s}));
    EXPECT_TRUE(credits.isPositive());
}

} // namespace
