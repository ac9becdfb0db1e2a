// The company register and its fiscal page: checks, the new store's stock
// rows, the delete guard, certificates, the Simples Nacional rates and the
// authorised XML parties.

#include "backoffice/registers/TfrmEmpresaRules.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/Db.h"
#include "core/SecretStore.h"
#include "dfe/component/FscNFe.h"
#include "dfe/ssl/FscDFeSSL.h"

// Drives the company rules, and the dialog for the month's tax rates, against a test database,
// then checks the rows, messages and audit entries they leave. A test seeds tables directly, opens
// the rules with FormShow, acts through calls such as Novo, Editar, Confirmar or Excluir, and
// reads the outcome back with SQL. The responder collects the texts shown, so it is cleared
// wherever a test compares the whole list after earlier messages. Company codes have four digits
// and store codes two: company 0002 goes with store 02.
class CompanyRegister : public BackOfficeTest {
protected:
    // The delete has to follow the base SetUp, or rows present after it would change the next free
    // code and the zero counts the tests expect. Module and user are set on the class, before a
    // test builds its rules object.
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        sql(QStringLiteral("delete from Empresas"));
        TfrmEmpresaRules::SetModuleAndUser(QStringLiteral("WJX"), QStringLiteral("MARIA"));
    }
    // Writes the row directly, past Confirmar, so no stock rows or audit entry come with it. A
    // test can therefore seed companies and still count exactly what the rules themselves add.
    void company(const QString& code, const QString& name)
    {
        insertRow(QStringLiteral("Empresas"), {{QStringLiteral("CODEMP"), code}, {QStringLiteral("RAZSOC"), name}, {QStringLiteral("NOMFAN"), name},
                                               {QStringLiteral("Apelido"), name}, {QStringLiteral("idPais"), 1058}, {QStringLiteral("idEstado"), QStringLiteral("35")},
                                               {QStringLiteral("idCidade"), QStringLiteral("50308")}});
    }
    // Quantity and price go in as raw integers, so a later SQL comparison must use the same raw
    // 125000. The classification codes K0 to K4 follow the order in which the copy check selects
    // its columns.
    void stock(const QString& store, const QString& product, qint64 onHand)
    {
        insertRow(QStringLiteral("Estoq"), {{QStringLiteral("Codloj"), store}, {QStringLiteral("Codprd"), product}, {QStringLiteral("Cod_produto"), product},
                                            {QStringLiteral("Atual"), onHand}, {QStringLiteral("PrecoVenda"), 125000},
                                            {QStringLiteral("Codmod"), QStringLiteral("K0")}, {QStringLiteral("Codfab"), QStringLiteral("K1")},
                                            {QStringLiteral("Codmar"), QStringLiteral("K2")}, {QStringLiteral("Codseg"), QStringLiteral("K3")},
                                            {QStringLiteral("Codgrp"), QStringLiteral("K4")}});
    }
    // Sets just the five fields Confirmar insists on. CNPJ and state registration stay out because
    // both may be blank. Call it after Novo, on the record being edited.
    static void fill(regfamily::RecordEditor& r)
    {
        r.set(QStringLiteral("Razsoc"), QStringLiteral("LOJA DOIS LTDA"));
        r.set(QStringLiteral("Nomfan"), QStringLiteral("LOJA DOIS"));
        r.set(QStringLiteral("idPais"), QStringLiteral("1058"));
        r.set(QStringLiteral("idEstado"), QStringLiteral("35"));
        r.set(QStringLiteral("idCidade"), QStringLiteral("50308"));
    }
    // Matches the whole text, so a changed word or code in an audit entry gives 0 here.
    int audits(const QString& text) { return value(QStringLiteral("select count(*) from tbLogSystem where Operacao = ?"), {text}).toInt(); }
};

// Saving a company also prepares its store's stock: one row per product found in store 01, with
// nothing on hand.
TEST_F(CompanyRegister, ANewCompanyGetsItsStoresStockRows)
{
    company(QStringLiteral("0001"), QStringLiteral("MATRIZ"));
    stock(QStringLiteral("01"), QStringLiteral("000001"), 50000);
    stock(QStringLiteral("01"), QStringLiteral("000002"), 70000);
    TfrmEmpresaRules r(nucleo());
    r.FormShow();
    r.Novo();
    // The code is given out by Novo, before anything is saved: with 0001 as the only company the
    // next one is 0002.
    EXPECT_EQ(r.company(), QStringLiteral("0002"));
    fill(r.record());
    // On a refusal the messages shown are printed with the failure, which tells which check
    // stopped the save.
    ASSERT_TRUE(r.Confirmar()) << responder->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(value(QStringLiteral("select count(*) from Estoq where Codloj = '02'")).toInt(), 2);
    // The 50000 and 70000 on hand in store 01 must not follow the product: the copies start at 0
    // but keep the price of 125000.
    EXPECT_EQ(value(QStringLiteral("select count(*) from Estoq where Codloj = '02' and Atual = 0 and PrecoVenda = 125000")).toInt(), 2);
    // with the product's classification
    const auto copied = db::fetchOne(db(), QStringLiteral("select Codmod, Codfab, Codmar, Codseg, Codgrp from Estoq where Codloj = '02' and Codprd = '000001'"));
    // The loop below dereferences the row, so the test has to stop here if it is absent.
    ASSERT_TRUE(copied.has_value());
    // Column i must hold K followed by i, so swapping two columns in the copy would show up as
    // well as losing one.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(copied->value(i).toString(), QStringLiteral("K%1").arg(i)) << i;
    EXPECT_EQ(audits(QStringLiteral("Cad. nova empresa: 0002")), 1);
    // The new company stays current after the save, which is why Editar below works on 0002
    // without a move.
    EXPECT_EQ(r.company(), QStringLiteral("0002"));

    // a change adds only the products the store still lacks
    stock(QStringLiteral("01"), QStringLiteral("000003"), 1);
    // No field is changed: confirming alone has to bring the store's stock up to date.
    r.Editar();
    ASSERT_TRUE(r.Confirmar());
    // Two rows were there and one is added, giving 3. Copying everything again would give 5, and
    // replacing the rows is not what a change may do to a store's quantities.
    EXPECT_EQ(value(QStringLiteral("select count(*) from Estoq where Codloj = '02'")).toInt(), 3);
    EXPECT_EQ(audits(QStringLiteral("Alt. empresa: 0002")), 1);
}

// Every case starts from a complete record and spoils one thing, so the message and the failed
// field can come from that one check.
TEST_F(CompanyRegister, ChecksInOrderAndDocuments)
{
    // A case either names a field to empty or, with a null name, leaves the five fields filled and
    // tests the documents. The two document values are set in every case, empty ones included.
    struct Case {
        const char* blank;
        QString cnpj, ie, message, field;
    };
    // The CNPJ may contain letters. Ending in 36 it is refused; ending in 35 it passes, and only
    // then is the state registration 123 reached and refused.
    const QList<Case> cases = {
        {"Razsoc", {}, {}, TfrmEmpresaRules::legalNameText(), QStringLiteral("Razsoc")},
        {"Nomfan", {}, {}, TfrmEmpresaRules::tradeNameText(), QStringLiteral("Nomfan")},
        {"idPais", {}, {}, TfrmEmpresaRules::countryText(), QStringLiteral("idPais")},
        {"idEstado", {}, {}, TfrmEmpresaRules::stateText(), QStringLiteral("idEstado")},
        {"idCidade", {}, {}, TfrmEmpresaRules::cityText(), QStringLiteral("idCidade")},
        {nullptr, QStringLiteral("12.ABC.345/01DE-36"), {}, regfamily::invalidCnpjText(), QStringLiteral("CODCGC")},
        {nullptr, QStringLiteral("12.ABC.345/01DE-35"), QStringLiteral("123"), regfamily::invalidStateRegistrationText(), QStringLiteral("INSEST")},
    };
    TfrmEmpresaRules r(nucleo());
    r.FormShow();
    for (const Case& c : cases) {
        responder->clear();
        // The same rules object serves all cases. Novo starts a fresh record after each refused
        // save, so an emptied field does not leak into the next case.
        r.Novo();
        fill(r.record());
        // Has to come after fill, which would otherwise put the value back.
        if (c.blank)
            r.record().set(QString::fromLatin1(c.blank), QString());
        r.record().set(QStringLiteral("CODCGC"), c.cnpj);
        r.record().set(QStringLiteral("INSEST"), c.ie);
        EXPECT_FALSE(r.Confirmar()) << c.field.toStdString();
        // Comparing the full list proves that one message was shown, not merely that the expected
        // one was among them.
        EXPECT_EQ(responder->texts(), QStringList{c.message});
        EXPECT_EQ(r.failedField, c.field);
    }
    // Seven refusals must leave no row behind; the count relies on SetUp having emptied the table.
    EXPECT_EQ(value(QStringLiteral("select count(*) from Empresas")).toInt(), 0);
    // blank CNPJ and state registration are accepted
    r.Novo();
    fill(r.record());
    EXPECT_TRUE(r.Confirmar());
}

// An employee of store 01 is enough history to protect company 0001, while 0002 has none and can
// go.
TEST_F(CompanyRegister, DeleteGuardAndSearch)
{
    company(QStringLiteral("0001"), QStringLiteral("MATRIZ"));
    company(QStringLiteral("0002"), QStringLiteral("FILIAL"));
    insertRow(QStringLiteral("tbFuncionarios"), {{QStringLiteral("Codfun"), QStringLiteral("00001")}, {QStringLiteral("Codloj"), QStringLiteral("01")}});
    TfrmEmpresaRules r(nucleo());
    r.FormShow();
    // FormShow leaves the first company, 0001, current, so this is the protected one.
    EXPECT_FALSE(r.Excluir());
    EXPECT_EQ(responder->texts(), QStringList{QStringLiteral("Registro de Estabelecimento Possui Histórico de Movimentação!!!\r\nVocê Não poderá "
                                                             "excluir este registro. Poderá apenas Inativá-lo.\r\nTodo seu Histórico de "
                                                             "Movimentação deverá ficar registrado em nossa base de Dados.")});
    // Positions count from 0, so 1 is the second company, 0002.
    r.MoveTo(1);
    // The answer has to be ready before Excluir, which asks for confirmation while it runs.
    responder->yes();
    EXPECT_TRUE(r.Excluir());
    EXPECT_EQ(audits(QStringLiteral("Excl. empresa: 0002")), 1);
    // Part of a name in lower case finds MATRIZ. The audit text keeps the place of all four
    // criteria, so the three empty ones still leave their semicolons.
    EXPECT_EQ(r.Search(QString(), QStringLiteral("matr"), QString(), QString()), 1);
    EXPECT_EQ(audits(QStringLiteral("Consult. empresa: ;matr;;")), 1);
}

// Saves certificates for two environments, 0 for production and 1 for homologation, and reads the
// secrets back through the document components instead of through the register. Both sides must
// build the same secret names from company and environment.
TEST_F(CompanyRegister, CertificatesKeepTheirSecretsWhereTheDocumentLayerReadsThem)
{
    using FscDFeSSL::TDFeSSL;
    company(QStringLiteral("0001"), QStringLiteral("MATRIZ"));
    TfrmEmpresaRules r(nucleo());
    r.FormShow();
    SecretStore& secrets = nucleo().secrets();
    // After the environment come the serial number, the password, the CSC id, the CSC itself and
    // the certificate file.
    r.SaveCertificate(0, QStringLiteral("AB12"), QStringLiteral("s3nha"), QStringLiteral("000001"), QStringLiteral("CSC-P"), QStringLiteral("/certs/loja.pfx"));
    r.SaveCertificate(1, QStringLiteral("HOM1"), QStringLiteral("outra"), QStringLiteral("000002"), QStringLiteral("CSC-H"), QString());
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbEmpresaCertifDigital where idempresa = '0001'")).toInt(), 2);
    // Same company and environment as the line before, so the row is updated in place: still 2
    // rows, now with HOM2. The blank password and CSC matter for the reads further down.
    r.SaveCertificate(1, QStringLiteral("HOM2"), QString(), QStringLiteral("000002"), QString(), QString());
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbEmpresaCertifDigital where idempresa = '0001'")).toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("select numcertifdigital from tbEmpresaCertifDigital where ambientecertifdigital = 1")).toString(), QStringLiteral("HOM2"));
    // neither the password nor the CSC is in the table; the CSC id is
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbEmpresaCertifDigital where coalesce(senhacertifdigital, '') <> '' "
                                   "or coalesce(numcsccertifdigital, '') <> ''")).toInt(),
              0);
    EXPECT_EQ(value(QStringLiteral("select idcsccertifdigital from tbEmpresaCertifDigital where ambientecertifdigital = 0")).toString(), QStringLiteral("000001"));
    // the electronic-document layer reads them by company and environment;
    // a blank password or CSC keeps the stored one
    TDFeSSL ssl;
    ssl.SetSenhaFromSecretStore(secrets, QStringLiteral("0001"), 1);
    // Still the password of the first save, although the second one passed a blank.
    EXPECT_EQ(ssl.GetSenha(), "outra");
    // Each component holds one CSC in its configuration, so the two environments need one each.
    FscNFe::TFscNFe production, homologation;
    production.Configuracoes().Geral().SetCSCFromSecretStore(secrets, QStringLiteral("0001"), 0);
    homologation.Configuracoes().Geral().SetCSCFromSecretStore(secrets, QStringLiteral("0001"), 1);
    EXPECT_EQ(production.Configuracoes().Geral().CSC(), "CSC-P");
    EXPECT_EQ(homologation.Configuracoes().Geral().CSC(), "CSC-H");
    // The file path is kept in the secret store too, under a name the document layer supplies.
    EXPECT_EQ(secrets.get(TDFeSSL::CertificateFileSecret(QStringLiteral("0001"), 0)).value_or(QString()), QStringLiteral("/certs/loja.pfx"));
    // Company 0002 has no stored password. That must raise an exception and not pass on an empty
    // password.
    EXPECT_THROW(ssl.SetSenhaFromSecretStore(secrets, QStringLiteral("0002"), 0), dfe::EFscDFeException);
    // Serial number and file come back as values; for password and CSC the test reads flags
    // telling whether one is stored.
    const TfrmEmpresaRules::Certificate loaded = r.LoadCertificate(0);
    EXPECT_EQ(loaded.serialNumber, QStringLiteral("AB12"));
    EXPECT_EQ(loaded.file, QStringLiteral("/certs/loja.pfx"));
    EXPECT_TRUE(loaded.hasPassword);
    EXPECT_TRUE(loaded.hasCsc);
}

// Opening and saving a certificate must carry old secrets over without the user typing them again.
TEST_F(CompanyRegister, SecretsAnOlderVersionKeptMoveToTheDocumentLayersNames)
{
    // the password under the register's own name, the CSC in the table in clear
    company(QStringLiteral("0001"), QStringLiteral("MATRIZ"));
    SecretStore& secrets = nucleo().secrets();
    secrets.set(QStringLiteral("certificado.0001.0.senha"), QStringLiteral("antiga"));
    insertRow(QStringLiteral("tbEmpresaCertifDigital"), {{QStringLiteral("idempresa"), QStringLiteral("0001")}, {QStringLiteral("ambientecertifdigital"), 0},
                                                          {QStringLiteral("numcertifdigital"), QStringLiteral("AB12")},
                                                          {QStringLiteral("idcsccertifdigital"), QStringLiteral("000001")},
                                                          {QStringLiteral("numcsccertifdigital"), QStringLiteral("CSC-VELHO")}});
    TfrmEmpresaRules r(nucleo());
    r.FormShow();
    // Loading is enough to move the password: the old name is gone right after it, before any
    // save.
    const TfrmEmpresaRules::Certificate c = r.LoadCertificate(0);
    EXPECT_TRUE(c.hasPassword);
    EXPECT_TRUE(c.hasCsc);
    EXPECT_FALSE(secrets.contains(QStringLiteral("certificado.0001.0.senha")));
    // Passes back what was loaded with password and CSC blank, as a user who changes nothing
    // would. Blank must mean keep, or the secrets just moved would be lost.
    r.SaveCertificate(0, c.serialNumber, QString(), c.cscId, QString(), c.file);
    // After the save the clear CSC must be out of the table; the reads below show that it survives
    // in the store.
    EXPECT_EQ(value(QStringLiteral("select numcsccertifdigital from tbEmpresaCertifDigital where idempresa = '0001'")).toString(), QString());
    FscDFeSSL::TDFeSSL ssl;
    ssl.SetSenhaFromSecretStore(secrets, QStringLiteral("0001"), 0);
    EXPECT_EQ(ssl.GetSenha(), "antiga");
    FscNFe::TFscNFe nfe;
    nfe.Configuracoes().Geral().SetCSCFromSecretStore(secrets, QStringLiteral("0001"), 0);
    EXPECT_EQ(nfe.Configuracoes().Geral().CSC(), "CSC-VELHO");
}

// Rates typed for a month give two totals, with and without ICMS, and each product receives one of
// them according to its CSTICMS.
TEST_F(CompanyRegister, KeyedMonthlyRatesAreAppliedToTheProducts)
{
    company(QStringLiteral("0001"), QStringLiteral("MATRIZ"));
    // The codes come with two and with three digits: 00 and 100 both end in 00 and take the rate
    // with ICMS, 060 takes the one without.
    insertRow(QStringLiteral("Prodto"), {{QStringLiteral("Codprd"), QStringLiteral("000001")}, {QStringLiteral("Cod_produto"), QStringLiteral("000001")}, {QStringLiteral("CSTICMS"), QStringLiteral("00")}});
    insertRow(QStringLiteral("Prodto"), {{QStringLiteral("Codprd"), QStringLiteral("000002")}, {QStringLiteral("Cod_produto"), QStringLiteral("000002")}, {QStringLiteral("CSTICMS"), QStringLiteral("060")}});
    insertRow(QStringLiteral("Prodto"), {{QStringLiteral("Codprd"), QStringLiteral("000003")}, {QStringLiteral("Cod_produto"), QStringLiteral("000003")}, {QStringLiteral("CSTICMS"), QStringLiteral("100")}});
    // a product with no ICMS situation (null) keeps what it had; one whose
    // situation is blank is one of the others and takes the rate without ICMS
    insertRow(QStringLiteral("Prodto"), {{QStringLiteral("Codprd"), QStringLiteral("000004")}, {QStringLiteral("Cod_produto"), QStringLiteral("000004")}, {QStringLiteral("simples"), 70000}});
    insertRow(QStringLiteral("Prodto"), {{QStringLiteral("Codprd"), QStringLiteral("000005")}, {QStringLiteral("Cod_produto"), QStringLiteral("000005")}, {QStringLiteral("CSTICMS"), QStringLiteral("  ")}, {QStringLiteral("simples"), 70000}});
    TfrmEmpresaRules r(nucleo());
    r.FormShow();
    // Read once and passed everywhere, so a run across midnight cannot key one month and apply
    // another.
    const QDate today = QDate::currentDate();
    // no row for the month yet: nothing is applied
    EXPECT_FALSE(r.ApplyCurrentMonth(today));

    // The 0 opens the dialog to key a new month; the same value is used below to provoke the
    // refusal.
    TfrmAjusteAliqSimplesNacionalRules dialog(nucleo(), 0, r.company(), today.year(), today.month());
    const struct {
        TfrmAjusteAliqSimplesNacionalRules::Rate rate;
        const char* text;
    } typed[] = {{TfrmAjusteAliqSimplesNacionalRules::IRPJ, "0,2"},   {TfrmAjusteAliqSimplesNacionalRules::CSLL, "0,15"},
                 {TfrmAjusteAliqSimplesNacionalRules::COFINS, "0,6"}, {TfrmAjusteAliqSimplesNacionalRules::PIS, "0,13"},
                 {TfrmAjusteAliqSimplesNacionalRules::CPP, "1,92"},   {TfrmAjusteAliqSimplesNacionalRules::ICMS, "1,25"}};
    for (const auto& t : typed)
        dialog.SetRate(t.rate, QString::fromLatin1(t.text));
    // 0.20 + 0.15 + 0.60 + 0.13 + 1.92 = 3.00, which is 300 cents. ICMS adds 1.25 and makes 4.25.
    EXPECT_EQ(dialog.TotalWithoutIcms(), Money::fromCents(300));
    EXPECT_EQ(dialog.TotalWithIcms(), Money::fromCents(425));
    // Writes the month's row. Without it ApplyCurrentMonth returns false, as it did above.
    dialog.Ok(today.year(), today.month());
    ASSERT_TRUE(r.ApplyCurrentMonth(today));
    EXPECT_EQ(responder->lastText(), TfrmEmpresaRules::ratesAppliedText());
    // The column holds ten-thousandths, so it must be read through fromDb: a raw 70000 is 7 units.
    auto simples = [&](const char* product) {
        return Money::fromDb(value(QStringLiteral("select simples from Prodto where Codprd = ?"), {QString::fromLatin1(product)}));
    };
    EXPECT_EQ(simples("000001"), Money::fromCents(425));
    EXPECT_EQ(simples("000002"), Money::fromCents(300));
    EXPECT_EQ(simples("000003"), Money::fromCents(425));
    // The null situation leaves the seeded 7.00 alone, while the blank one in 000005 started at
    // the same 7.00 and drops to 3.00.
    EXPECT_EQ(simples("000004"), Money::fromUnits(7));
    EXPECT_EQ(simples("000005"), Money::fromCents(300));
    // The company's own record receives the rate as well as the products.
    EXPECT_EQ(r.record().text(QStringLiteral("SimplesNacionalcomICMS")), Money::fromCents(425).format(u"0.00"));
    // The expected text is built with the same Money formatting, so the decimal separator need not
    // be written out here.
    EXPECT_EQ(audits(QStringLiteral("Alt.Aliquotas Simples Nacional: com ICMS-") + Money::fromCents(425).format(u"##0.00")
                     + QStringLiteral("% sem ICMS-") + Money::fromCents(300).format(u"##0.00") + QLatin1Char('%')),
              1);

    // the same month keyed again as new: refused, nothing written
    responder->clear();
    TfrmAjusteAliqSimplesNacionalRules again(nucleo(), 0, r.company(), today.year(), today.month());
    again.SetRate(TfrmAjusteAliqSimplesNacionalRules::IRPJ, QStringLiteral("9"));
    again.Ok(today.year(), today.month());
    EXPECT_EQ(responder->texts(), QStringList{TfrmAjusteAliqSimplesNacionalRules::monthExistsText()});
    // One row for the month, so the second Ok added none.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbFiscalAliqSimplesNacional")).toInt(), 1);
    // The flag chooses the direction: false turns a point into a comma, true a comma into a point.
    EXPECT_EQ(TfrmAjusteAliqSimplesNacionalRules::NormaliseSeparator(QStringLiteral("1.5"), false), QStringLiteral("1,5"));
    EXPECT_EQ(TfrmAjusteAliqSimplesNacionalRules::NormaliseSeparator(QStringLiteral("1,5"), true), QStringLiteral("1.5"));
}

// The limit of ten and the ban on duplicates both apply per company.
TEST_F(CompanyRegister, AtMostTenAuthorisedXmlParties)
{
    company(QStringLiteral("0001"), QStringLiteral("MATRIZ"));
    company(QStringLiteral("0002"), QStringLiteral("FILIAL"));
    TfrmEmpresaRules r(nucleo());
    r.FormShow();
    // The counter padded to 14 digits, from 00000000000001 to 00000000000010, gives ten different
    // documents, so the duplicate check cannot interfere with the limit.
    for (int i = 1; i <= 10; ++i) {
        // Asked before each save, so the tenth is still allowed while nine are stored.
        ASSERT_TRUE(r.CanAddAuthorised()) << i;
        EXPECT_TRUE(r.SaveAuthorised(true, QString(), 1, QStringLiteral("%1").arg(i, 14, 10, QLatin1Char('0')), QStringLiteral("parte %1").arg(i)));
    }
    responder->clear();
    EXPECT_FALSE(r.CanAddAuthorised());
    EXPECT_EQ(responder->texts(), QStringList{QStringLiteral("LIMITE MÁXIMO DE AUTORIZADOS!\n\rEDITE UM AUTORIZADO EXISTENTE.")});
    // The save enforces the limit by itself, even for a caller that ignores CanAddAuthorised. This
    // document is new to the company, so duplication cannot be the reason.
    EXPECT_FALSE(r.SaveAuthorised(true, QString(), 0, QStringLiteral("529.982.247-25"), QStringLiteral("ONZE")));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbEmpresaAutXML where idempresa = '0001'")).toInt(), 10);

    // the same document twice for one company, but once per company
    r.MoveTo(1);
    // Company 0002 starts its own count; the ten parties of 0001 do not block it.
    EXPECT_TRUE(r.SaveAuthorised(true, QString(), 0, QStringLiteral("529.982.247-25"), QStringLiteral("ANA")));
    responder->clear();
    // The same CPF without punctuation is still a duplicate, because documents are stored and
    // compared as bare digits.
    EXPECT_FALSE(r.SaveAuthorised(true, QString(), 0, QStringLiteral("52998224725"), QStringLiteral("ANA")));
    EXPECT_EQ(responder->texts(), QStringList{TfrmEmpresaRules::documentExistsText()});
    EXPECT_EQ(value(QStringLiteral("select docautxml from tbEmpresaAutXML where idempresa = '0002'")).toString(), QStringLiteral("52998224725"));
}
