// The company module: codes, history, the store's company, authorised parties,
// certificates and the rate list.

#include "backoffice/registers/TdtmEmpresa.h"
#include "backoffice/testing/BackOfficeFixture.h"

// Starts each test from an empty company table, so codes and counts depend only on the rows that
// test inserts.
class Companies : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // Runs after the base SetUp, which has to be done before the fixture's database is used.
        // Without the delete, companies already in the table would shift the expected next code
        // and list counts.
        sql(QStringLiteral("delete from Empresas"));
    }
    // One name fills all three name columns, so a test need not care which of them a search reads.
    void company(const QString& code, const QString& name, const QString& photo = QString())
    {
        insertRow(QStringLiteral("Empresas"), {{QStringLiteral("CODEMP"), code}, {QStringLiteral("RAZSOC"), name}, {QStringLiteral("NOMFAN"), name},
                                               {QStringLiteral("Apelido"), name}, {QStringLiteral("caminhoFoto"), photo}});
    }
};

TEST_F(Companies, CodesAndTheStoresCompany)
{
    TdtmEmpresa dm(nucleo());
    // With no company in the table the numbering starts at 1.
    EXPECT_EQ(dm.NextCompanyCode(), 1);
    // Codes are padded to four digits while the photo path keeps the bare number: company 0001 has
    // /f/1.png.
    for (int i = 1; i <= 7; ++i)
        company(QString::number(i).rightJustified(4, QLatin1Char('0')), QStringLiteral("Loja %1").arg(i), QStringLiteral("/f/%1.png").arg(i));
    // Leaves 0008 and 0009 free on purpose. The next code must be the highest plus one, 11 + 1 =
    // 12; counting the nine rows would give 10 and filling the gap would give 8.
    company(QStringLiteral("0010"), QStringLiteral("Loja Dez"), QStringLiteral("/f/10.png"));
    company(QStringLiteral("0011"), QStringLiteral("Loja Onze"), QStringLiteral("/f/11.png"));
    EXPECT_EQ(dm.NextCompanyCode(), 12);

    // a store code names its company exactly: "1" is not "10" or "11"
    EXPECT_EQ(dm.OpenCompanies(QStringLiteral("01")), 1);
    // The two-digit store code 01 was matched to the four-digit company code 0001.
    EXPECT_EQ(dm.qrEmpresaLogo().value(QStringLiteral("CODEMP")).toString(), QStringLiteral("0001"));
    EXPECT_EQ(dm.OpenCompanies(QStringLiteral("0011")), 1);
    // The leading zero matters: a bare "1" finds nothing, not even 0001.
    EXPECT_EQ(dm.OpenCompanies(QStringLiteral("1")), 0);
    EXPECT_EQ(dm.GetCompanyPhotoPath(QStringLiteral("01")), QStringLiteral("/f/1.png"));
    EXPECT_EQ(dm.GetCompanyPhotoPath(QStringLiteral("10")), QStringLiteral("/f/10.png"));
    // A store without a company gives an empty path.
    EXPECT_EQ(dm.GetCompanyPhotoPath(QStringLiteral("99")), QString());

    // Empty filters restrict nothing, so all 7 + 2 companies come back.
    EXPECT_EQ(dm.SearchCompanies(QString(), QString(), QString(), QString()), 9);
    // The filters are combined: "001" alone would also fit 0010, and "onze" leaves only 0011. The
    // small letters also check that case is ignored against the stored "Loja Onze".
    EXPECT_EQ(dm.SearchCompanies(QStringLiteral("001"), QString(), QStringLiteral("onze"), QString()), 1);
    EXPECT_EQ(dm.OpenCompanyList(), 9);
}

TEST_F(Companies, History)
{
    company(QStringLiteral("0001"), QStringLiteral("Centro"));
    company(QStringLiteral("0002"), QStringLiteral("Norte"));
    TdtmEmpresa dm(nucleo());
    EXPECT_FALSE(dm.HasMovements(QStringLiteral("0001")));
    // only an employee whose store is the company's
    insertRow(QStringLiteral("tbFuncionarios"), {{QStringLiteral("Codfun"), QStringLiteral("00001")}, {QStringLiteral("Codloj"), QStringLiteral("01")}});
    // The employee row carries only store 01, so the link to company 0001 goes through the store
    // code.
    EXPECT_TRUE(dm.HasMovements(QStringLiteral("0001")));
    EXPECT_FALSE(dm.HasMovements(QStringLiteral("0002")));
    // Here the row names the company directly through CODEMP.
    insertRow(QStringLiteral("Duppag"), {{QStringLiteral("CODEMP"), QStringLiteral("0002")}});
    EXPECT_TRUE(dm.HasMovements(QStringLiteral("0002")));
    // the stock side alone
    company(QStringLiteral("0003"), QStringLiteral("Sul"));
    // Checked before the insert, so the true result below can come only from the stock movement
    // row.
    EXPECT_FALSE(dm.HasMovements(QStringLiteral("0003")));
    insertRow(QStringLiteral("tbMovEstoq"), {{QStringLiteral("CODEMP"), QStringLiteral("0003")}});
    EXPECT_TRUE(dm.HasMovements(QStringLiteral("0003")));
}

TEST_F(Companies, AuthorisedPartiesAndCertificates)
{
    TdtmEmpresa dm(nucleo());
    const QString c = QStringLiteral("0001");
    EXPECT_EQ(dm.NextXmlAuthorisedId(c), 1);
    dm.InsertXmlAuthorised(c, QStringLiteral("11222333000181"), 1, QStringLiteral("ANA"), QStringLiteral("Marlune"), QStringLiteral("Contador"));
    // Takes the second number for this company, which the checks below read back as "02".
    dm.InsertXmlAuthorised(c, QStringLiteral("12345678909"), 0, QStringLiteral("ANA"), QStringLiteral("Marlune"), QStringLiteral("Auditor"));
    EXPECT_EQ(dm.OpenXmlAuthorised(c), 2);
    EXPECT_EQ(dm.qryEmpresaAutXML().value(QStringLiteral("nomeautxml")).toString(), QStringLiteral("Auditor"));
    // The id is stored as text with two digits, and UpdateXmlAuthorised below is given it in that
    // form.
    EXPECT_EQ(dm.qryEmpresaAutXML().value(QStringLiteral("idautxml")).toString(), QStringLiteral("02"));
    EXPECT_TRUE(dm.XmlAuthorisedDocExists(c, QStringLiteral("12345678909")));
    // The document is looked up within one company; the same number under 0002 does not count.
    EXPECT_FALSE(dm.XmlAuthorisedDocExists(QStringLiteral("0002"), QStringLiteral("12345678909")));
    // Eight more rows bring the ids from 02 up to 10. Crossing into two digits matters: compared
    // as unpadded text, "9" would rank above "10" and the next id would come out as 10 again.
    for (int i = 3; i <= 10; ++i)
        dm.InsertXmlAuthorised(c, QString::number(i), 0, QStringLiteral("ANA"), QStringLiteral("Marlune"), QStringLiteral("P"));
    EXPECT_EQ(dm.NextXmlAuthorisedId(c), 11);
    // Addresses the row by company and id, and leaves a log line with the new name.
    dm.UpdateXmlAuthorised(c, QStringLiteral("02"), 0, QStringLiteral("ANA"), QStringLiteral("Marlune"), QStringLiteral("Auditora"), QStringLiteral("12345678909"));
    // The whole log text is compared, so a change to its wording or separators breaks this check.
    // The count of 1 also rules out a line written twice.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem where Operacao = ?"),
                    {QStringLiteral("Alt. Autorizado para acessar XML - Empresa:0001; ID:02; DOC:12345678909; Nome:Auditora")})
                  .toInt(),
              1);

    dm.OpenCertificate(c, 1);
    EXPECT_TRUE(dm.qrCertificadoDigital().isEmpty());
    dm.InsertCertificate(c, QStringLiteral("ABC123"), QStringLiteral("x9"), QStringLiteral("1"), QStringLiteral("CSC"), QStringLiteral("Marlune"), QStringLiteral("ANA"), 1);
    dm.UpdateCertificate(c, QStringLiteral("DEF456"), QStringLiteral("x9"), QStringLiteral("1"), QStringLiteral("CSC"), QStringLiteral("Marlune"), QStringLiteral("ANA"), 1);
    dm.OpenCertificate(c, 1);
    // The update replaced the number for company 0001 and environment 1, so the old ABC123 is no
    // longer what opens.
    EXPECT_EQ(dm.qrCertificadoDigital().value(QStringLiteral("numcertifdigital")).toString(), QStringLiteral("DEF456"));
    // The certificate belongs to one environment: the one saved under 1 is not found under 0.
    dm.OpenCertificate(c, 0);
    EXPECT_TRUE(dm.qrCertificadoDigital().isEmpty());
    // The insert is logged once under its own text; the later update must not add a second such
    // line.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem where Operacao = 'Ins. Certificado Digital- Empresa:0001; Ambiente:1'")).toInt(), 1);
}

TEST_F(Companies, RateListFollowsTheCurrentCompany)
{
    company(QStringLiteral("0001"), QStringLiteral("Centro"));
    company(QStringLiteral("0002"), QStringLiteral("Norte"));
    // Each rate row holds 5000 raw of IRPJ and 2 whole units of ICMS, different enough for the
    // totals below to show which of them was added.
    auto rate = [&](const QString& c, int year, int month) {
        insertRow(QStringLiteral("tbFiscalAliqSimplesNacional"), {{QStringLiteral("CODEMP"), c}, {QStringLiteral("ANO"), year}, {QStringLiteral("MES"), month},
                                                                  {QStringLiteral("IRPJ"), QVariant::fromValue(Money::fromRaw(5000))},
                                                                  {QStringLiteral("ICMS"), QVariant::fromValue(Money::fromUnits(2))}});
    };
    rate(QStringLiteral("0001"), 2026, 1);
    rate(QStringLiteral("0001"), 2026, 2);
    rate(QStringLiteral("0002"), 2026, 1);
    TdtmEmpresa dm(nucleo());
    // Opening the company list is enough to load the rates of its first company, 0001; the test
    // makes no separate call for them.
    dm.OpenCompanyList();
    EXPECT_EQ(dm.qryFiscalAliqSimplesNacional().count(), 2);
    // Month 2 was inserted after month 1 and is the row the list stands on, so the latest month
    // comes first.
    EXPECT_EQ(dm.qryFiscalAliqSimplesNacional().value(QStringLiteral("MES")).toInt(), 2);
    // The total with ICMS is 5000 + 20000 = 25000 raw, as 2 units are 20000 raw; the total without
    // it below stays at 5000.
    EXPECT_EQ(Money::fromDb(dm.qryFiscalAliqSimplesNacional().value(QStringLiteral("TotalcICMS"))), Money::fromRaw(25000));
    EXPECT_EQ(Money::fromDb(dm.qryFiscalAliqSimplesNacional().value(QStringLiteral("TotalsICMS"))), Money::fromRaw(5000));
    // Moves from 0001 to 0002, which has one rate row. If the rates were not reloaded with the
    // move, the count would still be 2.
    dm.MoveCompany(1);
    EXPECT_EQ(dm.qryFiscalAliqSimplesNacional().count(), 1);
}
