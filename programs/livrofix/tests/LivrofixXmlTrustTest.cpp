// The SPED generator's import of supplier NF-e judges each file by the
// supplier-XML importer's routine: a folder with the supplier's honest note
// (signed by the supplier, authorised by SEFAZ's signed protocol) and a
// forged one (made now with an issue date of back then, its first item at
// 0,01 and an ICMS of 78,84, signed and "authorised" by the supplier's own
// certificate that has expired since). The honest note is taken as ever;
// the forged one is listed with its reason and taken only when the user
// confirms it, its purchase note marked. On both engines.

#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/testing/ScriptedResponder.h"
#include "core/testing/TestDatabase.h"
#include "programs/livrofix/SupplierNoteTrust.h"
#include "programs/livrofix/XmlImport.h"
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
        db::exec(db, u"INSERT INTO Empresas (codemp, RazSoc, CodCgc) VALUES ('0001', 'LOJA CENTRO MANAUS LTDA', '44.555.666/0001-81')"_s);
    }

    QVariant value(const QString& sql, const QVariantList& params = {}) { return db::scalar(db, sql, params); }

    QTemporaryDir m_dir;
    std::unique_ptr<testdb::TestDatabase> m_test;
    QSqlDatabase db;
    ScopedResponder responder;
};

TEST_F(LivrofixXmlTrust, AForgedSupplierNoteIsListedAndTakenOnlyWhenConfirmed)
{
    QTemporaryDir folder;
    const std::string dir = folder.path().toStdString();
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
    const std::string signedForged = expiredSigned(withProtocolSignedBy(withProtocolOfTheNote(signedWith(forged, key)), key));
    testpki::WriteFile(dir + "/b-forjada.xml", signedForged);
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

} // namespace
