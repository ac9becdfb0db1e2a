/*
 * Builds the database state and the product register that the catalogue tests start from. SetUp
 * runs the base fixture, seeds stores, brand, department, section and unit, then creates the
 * product module that the registers work on. The open helpers return a register already shown,
 * fill types a complete product into it, and addProduct chains these into a saved one. Seeding
 * comes before a register is filled, as the typed codes refer to the seeded rows.
 */
#pragma once
// A catalogue ready for the product screens: two stores, a brand, a
// department and its section, a taxable unit, and a register filled as a
// user would fill it for a new product.

#include "backoffice/catalogue/ProductRegister.h"
#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "schema/procedures/Procedures.h"

#include <memory>

// The product routines and the registers a product needs: two stores, a
// brand, a department, its section (default margin 30) and the unit "UN".
template <class Test>
void seedCatalogue(Test& t)
{
    schema::procedures::installCaller();
    for (const char* c : {"0001", "0002"})
        t.insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QString::fromLatin1(c)},
                                                 {QStringLiteral("Nomfan"), QStringLiteral("LOJA ") + QString::fromLatin1(c)}});
    t.insertRow(QStringLiteral("Marcas"), {{QStringLiteral("Codmar"), QStringLiteral("0001")}, {QStringLiteral("Descri"), QStringLiteral("ACME")}});
    t.insertRow(QStringLiteral("Segmento"), {{QStringLiteral("Codseg"), QStringLiteral("001")}, {QStringLiteral("Nomseg"), QStringLiteral("MERCEARIA")}});
    t.insertRow(QStringLiteral("Grupos"), {{QStringLiteral("Codgrp"), QStringLiteral("0101")}, {QStringLiteral("Desgrp"), QStringLiteral("BEBIDAS")},
                                           {QStringLiteral("Classe"), QStringLiteral("1")}, {QStringLiteral("margem"), Money::fromUnits(30).toDb()}});
    // Inserted when absent, so a database that already holds UN does not get it twice.
    if (t.value(QStringLiteral("select count(*) from tbFiscalUndTributavel where Und = 'UN'")).toInt() == 0)
        t.insertRow(QStringLiteral("tbFiscalUndTributavel"), {{QStringLiteral("Und"), QStringLiteral("UN")}, {QStringLiteral("nmUnd"), QStringLiteral("UNIDADE")}});
}

// The using lines make both members public here, because seedCatalogue is a free function and
// calls them on the fixture.
class CatalogueTest : public BackOfficeTest {
public:
    using BackOfficeTest::insertRow;
    using BackOfficeTest::value;

protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so this one has to
        // ask before it goes on to seed.
        if (HasFatalFailure())
            return;
        seedCatalogue(*this);
        m_produto = std::make_unique<TdtmProduto>(nucleo());
    }

    ProductRegister::Options options(bool stockEditable = false)
    {
        ProductRegister::Options o;
        o.stockEditable = stockEditable;
        o.user = QStringLiteral("MARIA");
        o.profile = QStringLiteral("000");
        return o;
    }

    std::unique_ptr<ProductRegister> openNew(bool stockEditable = false)
    {
        auto r = std::make_unique<ProductRegister>(nucleo(), *m_produto, options(stockEditable));
        // Mode 0 with an empty bar code is a new product; the mode is set before Show.
        r->SetOpenMode(QStringLiteral("01"), QString(), 0);
        r->Show();
        return r;
    }

    std::unique_ptr<ProductRegister> openExisting(const QString& barcode, const QString& profile = QStringLiteral("000"))
    {
        ProductRegister::Options o = options();
        o.profile = profile;
        auto r = std::make_unique<ProductRegister>(nucleo(), *m_produto, o);
        // Mode 1 opens the product that has this bar code.
        r->SetOpenMode(QStringLiteral("01"), barcode, 1);
        r->Show();
        return r;
    }

    // What a user types for a valid product.
    static void fill(ProductRegister& r)
    {
        // The brand, department, section and unit codes match the rows from seedCatalogue, and the
        // prices agree: 10 plus a margin of 100% is 20.
        ProductRegister::Fields& f = r.f;
        f.description = QStringLiteral("REFRIGERANTE COLA");
        f.reference = QStringLiteral("LATA 350ML");
        f.unit = QStringLiteral("UN");
        f.brand = QStringLiteral("0001");
        f.department = QStringLiteral("001");
        f.section = QStringLiteral("0101");
        f.ncm = QStringLiteral("01012100");
        f.origin = QStringLiteral("0");
        f.cstIcms = QStringLiteral("00");
        f.icms = QStringLiteral("18,00");
        f.cstIpi = QStringLiteral("99");
        f.cstPis = QStringLiteral("01");
        f.cstCofins = QStringLiteral("01");
        f.cost = QStringLiteral("10,0000");
        f.margin = QStringLiteral("100,0000");
        f.price = QStringLiteral("20,0000");
        f.price2 = QStringLiteral("18,3456");
    }

    // A product saved through the register (stock in the workstation's store).
    ProductRegister::Fields addProduct(const QString& name, const QString& stock = QStringLiteral("0"),
                                       const QString& cost = QStringLiteral("10,0000"), const QString& price = QStringLiteral("20,0000"))
    {
        // Opened with the stock editable, as the stock is typed in below.
        auto r = openNew(true);
        fill(*r);
        r->f.description = name;
        r->f.stock = stock;
        // The margin box stays at the 100 from fill, and cost and price pairs such as 10 and 20 or
        // 1 and 2 agree with it.
        r->f.cost = cost;
        r->f.price = price;
        // Not fatal: a failed save is reported with the prompts that were shown, and the fields
        // are still returned.
        EXPECT_TRUE(r->Save()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
        return r->f;
    }

    int auditRows(const QString& text)
    {
        // The whole text is compared, so spaces and dashes count.
        return value(QStringLiteral("select count(*) from tbLogSystem where Operacao = ?"), {text}).toInt();
    }

    std::unique_ptr<TdtmProduto> m_produto;
};
