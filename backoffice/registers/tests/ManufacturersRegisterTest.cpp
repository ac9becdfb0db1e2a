// Manufacturers and brands: the first brand of a new manufacturer, global
// brand codes, the delete guards and the search.

#include "backoffice/registers/TfrmFabricantesRules.h"
#include "backoffice/testing/BackOfficeFixture.h"

class ManufacturerRegister : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        TfrmFabricantesRules::SetModuleAndUser(QStringLiteral("WJX"), QStringLiteral("MARIA"));
    }
    // Goes straight to the table and not through Confirmar, so no first brand comes with it. The "
    // SA" keeps the company name different from the trade name.
    void manufacturer(const QString& code, const QString& name)
    {
        sql(QStringLiteral("insert into Fornecedor (Codforn, Razsoc, Nomfan) values (?, ?, ?)"), {code, name + QStringLiteral(" SA"), name});
    }
    void brand(const QString& code, const QString& maker, const QString& name)
    {
        sql(QStringLiteral("insert into Marcas (Codmar, Codforn, Descri) values (?, ?, ?)"), {code, maker, name});
    }
    // Compares the whole Operacao text, so a test has to give the complete wording, code or search
    // text included.
    int audits(const QString& text) { return value(QStringLiteral("select count(*) from tbLogSystem where Operacao = ?"), {text}).toInt(); }
};

TEST_F(ManufacturerRegister, ANewManufacturerGetsItsFirstBrand)
{
    for (int i = 1; i <= 4; ++i)
        manufacturer(QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("FAB%1").arg(i));
    // Spreads twelve brands over the four makers: brand 1 goes to 0002, brand 3 to 0004, brand 4
    // to 0001. With the manufacturers ending at 0004 and the brands at 0012, the next codes are
    // 0005 and 0013, and a mix-up of the two numberings would show.
    for (int i = 1; i <= 12; ++i)
        brand(QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("%1").arg(1 + i % 4, 4, 10, QLatin1Char('0')), QStringLiteral("M%1").arg(i));
    TfrmFabricantesRules r(nucleo());
    r.FormShow();
    r.Novo();
    EXPECT_EQ(r.record().key(), QStringLiteral("0005"));
    r.record().set(QStringLiteral("Razsoc"), QStringLiteral("ACME INDUSTRIA"));
    r.record().set(QStringLiteral("Nomfan"), QStringLiteral("acme"));
    r.record().set(QStringLiteral("idEstado"), QStringLiteral("35"));
    r.record().set(QStringLiteral("idCidade"), QStringLiteral("50308"));
    // A punctuated CNPJ whose check digits work out: the weighted sums are 102 and 120, which
    // leave 3 and 10 modulo 11 and so give 8 and 1.
    r.record().set(QStringLiteral("Cgc"), QStringLiteral("11.222.333/0001-81"));
    ASSERT_TRUE(r.Confirmar()) << responder->texts().join(QLatin1Char('|')).toStdString();
    // The first brand takes the trade name in upper case, the next free brand code and the new
    // manufacturer's code.
    EXPECT_EQ(value(QStringLiteral("select Descri from Marcas where Codmar = '0013'")).toString(), QStringLiteral("ACME"));
    EXPECT_EQ(value(QStringLiteral("select Codforn from Marcas where Codmar = '0013'")).toString(), QStringLiteral("0005"));
    // One confirmation of a new manufacturer leaves two audit rows, the change and the
    // registration, each once.
    EXPECT_EQ(audits(QStringLiteral("Alt. Fabricante: 0005")), 1);
    EXPECT_EQ(audits(QStringLiteral("Cad. novo fabricante: 0005")), 1);
    // The list holds just the brands of the current manufacturer, one here, although Marcas now
    // has thirteen rows.
    ASSERT_EQ(r.brands().size(), 1);

    // a later brand of any manufacturer continues the one numbering
    EXPECT_EQ(r.BrandNew(), QStringLiteral("0014"));
    // BrandNew hands out the code and opens the entry, BrandConfirm gives it its name; the audit
    // text shows the name in upper case.
    ASSERT_TRUE(r.BrandConfirm(QStringLiteral("acme pro")));
    EXPECT_EQ(audits(QStringLiteral("Cadastrando nova marca: ACME PRO")), 1);
    EXPECT_EQ(r.brands().size(), 2);
}

TEST_F(ManufacturerRegister, RefusalsLeaveEverythingInPlace)
{
    struct Case {
        const char* blank;
        QString cnpj, message;
    };
    // Both names share one message. The CNPJ is left empty in each case and must not add a message
    // of its own.
    const QList<Case> cases = {
        {"Razsoc", {}, TfrmFabricantesRules::nameText()},
        {"Nomfan", {}, TfrmFabricantesRules::nameText()},
        {"idCidade", {}, TfrmFabricantesRules::cityText()},
    };
    TfrmFabricantesRules r(nucleo());
    r.FormShow();
    for (const Case& c : cases) {
        responder->clear();
        // The same object serves all cases, so from the second one on Novo starts over from an
        // insert that was refused and is still open.
        r.Novo();
        r.record().set(QStringLiteral("Razsoc"), QStringLiteral("X"));
        r.record().set(QStringLiteral("Nomfan"), QStringLiteral("X"));
        r.record().set(QStringLiteral("idCidade"), QStringLiteral("50308"));
        r.record().set(QStringLiteral("Cgc"), c.cnpj);
        // A single space and not an empty string: a field holding only blanks has to count as
        // missing.
        if (c.blank)
            r.record().set(QString::fromLatin1(c.blank), QStringLiteral(" "));
        EXPECT_FALSE(r.Confirmar());
        // Comparing the whole list also proves that no second message or question appeared.
        EXPECT_EQ(responder->texts(), QStringList{c.message});
        // The refused record stays open for correction, and the brands stay closed because there
        // is no saved manufacturer for them to belong to.
        EXPECT_TRUE(r.record().editing());
        EXPECT_FALSE(r.CanOpenBrands());
    }
    EXPECT_EQ(value(QStringLiteral("select count(*) from Fornecedor")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Marcas")).toInt(), 0);
}

TEST_F(ManufacturerRegister, ABrandInUseAndAManufacturerWithBrandsAreNotDeleted)
{
    manufacturer(QStringLiteral("0001"), QStringLiteral("ACME"));
    brand(QStringLiteral("0001"), QStringLiteral("0001"), QStringLiteral("ACME"));
    insertRow(QStringLiteral("Linhas"), {{QStringLiteral("Codlin"), QStringLiteral("000001")}, {QStringLiteral("Codmar"), QStringLiteral("0001")}});
    TfrmFabricantesRules r(nucleo());
    r.FormShow();
    // The yes is given beforehand, so the refusals below come from the guards and not from a
    // declined question.
    responder->yes();
    // The argument is the position in the brand list, not the brand code.
    EXPECT_FALSE(r.BrandDelete(0));
    EXPECT_EQ(responder->lastText(), TfrmFabricantesRules::brandInUseText(1));
    EXPECT_FALSE(r.Excluir());
    EXPECT_EQ(responder->lastText(), TfrmFabricantesRules::hasBrandsText());
    EXPECT_EQ(value(QStringLiteral("select count(*) from Marcas")).toInt(), 1);

    // once the line leaves the brand, the brand and then the manufacturer go
    sql(QStringLiteral("update Linhas set Codmar = null"));
    responder->clear();
    responder->yes();
    EXPECT_TRUE(r.BrandDelete(0));
    EXPECT_EQ(audits(QStringLiteral("Excluindo Marca: 0001")), 1);
    responder->yes();
    // Works only now that the brand is gone; the same call was refused above while Marcas still
    // had a row for this manufacturer.
    EXPECT_TRUE(r.Excluir());
    EXPECT_EQ(audits(QStringLiteral("Excl. Fabricante: 0001")), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Fornecedor")).toInt(), 0);
}

TEST_F(ManufacturerRegister, SearchNeedsACriterionButIsAlwaysAudited)
{
    manufacturer(QStringLiteral("0001"), QStringLiteral("ACME"));
    manufacturer(QStringLiteral("0002"), QStringLiteral("BETA"));
    TfrmFabricantesRules r(nucleo());
    r.FormShow();
    // Without a criterion the text is not used to search: the result is 0 and the record stays on
    // 0001, yet the attempt is audited below.
    EXPECT_EQ(r.Search(TfrmFabricantesRules::SearchBy::None, QStringLiteral("BETA")), 0);
    EXPECT_EQ(r.record().key(), QStringLiteral("0001"));
    // Part of the name in lower case is enough to find BETA and move the record to it.
    EXPECT_EQ(r.Search(TfrmFabricantesRules::SearchBy::TradeName, QStringLiteral("bet")), 1);
    EXPECT_EQ(r.record().key(), QStringLiteral("0002"));
    EXPECT_EQ(audits(QStringLiteral("Consult. Fabricante: BETA")), 1);
    // The audit row keeps the text as it was typed, not the name that was found.
    EXPECT_EQ(audits(QStringLiteral("Consult. Fabricante: bet")), 1);
}

// A field a register gives no width, or a wider one than its column has,
// takes the catalogue's (Fornecedor: Razsoc and Nomfan hold 60): a value one
// character longer is refused naming the field before anything is written,
// one that fits is saved.
TEST_F(ManufacturerRegister, FieldsTakeTheirColumnsWidthFromTheCatalogue)
{
    using K = regfamily::Field::Kind;
    regfamily::RecordEditor r(nucleo(), QStringLiteral("Fornecedor"), QStringLiteral("Codforn"),
                              {{QStringLiteral("Razsoc"), K::Upper, 0, QStringLiteral("Razão Social")},
                               {QStringLiteral("Nomfan"), K::Upper, 500, QStringLiteral("Nome Fantasia")}},
                              QStringLiteral("select Codforn, Razsoc, Nomfan from Fornecedor order by Codforn"));
    r.open();
    struct Case {
        QString razsoc, nomfan, refusal;
    };
    // Each refused case has just one field of 61 characters, so the message has to name that one;
    // the last fills both to exactly 60. The saved case must stay last, because the refusals
    // expect an empty table and would fail on its row.
    const Case cases[] = {
        {QString(61, QLatin1Char('R')), QStringLiteral("CURTO"), regfamily::RecordEditor::tooLongText(QStringLiteral("Razão Social"), 60)},
        {QStringLiteral("CURTO"), QString(61, QLatin1Char('N')), regfamily::RecordEditor::tooLongText(QStringLiteral("Nome Fantasia"), 60)},
        {QString(60, QLatin1Char('R')), QString(60, QLatin1Char('N')), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal.toStdString());
        // The key 0001 can be used again after each refusal because nothing was written under it.
        r.beginInsert(QStringLiteral("0001"));
        r.set(QStringLiteral("Razsoc"), c.razsoc);
        r.set(QStringLiteral("Nomfan"), c.nomfan);
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(r.post(), QStringLiteral("0001"));
            EXPECT_EQ(value(QStringLiteral("select Razsoc from Fornecedor where Codforn = '0001'")).toString(), c.razsoc);
            continue;
        }
        try {
            r.post();
            // Reached only if post returned normally. ADD_FAILURE records the failure and lets the
            // loop go on to the row count.
            ADD_FAILURE() << "saved";
        } catch (const regfamily::RegisterError& e) {
            EXPECT_EQ(e.message, c.refusal);
        }
        EXPECT_EQ(value(QStringLiteral("select count(*) from Fornecedor")).toInt(), 0);
    }
}
