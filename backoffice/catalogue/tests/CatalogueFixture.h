#pragma once
// A catalogue ready for the product screens: two stores, a brand, a
// department and its section, a taxable unit, and a register filled as a
// user would fill it for a new product.

#include "backoffice/catalogue/ProductRegister.h"
#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "schema/procedures/Procedures.h"

#include <memory>

class CatalogueTest : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        if (HasFatalFailure())
            return;
        schema::procedures::installCaller();
        for (const char* c : {"0001", "0002"})
            insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QString::fromLatin1(c)},
                                                   {QStringLiteral("Nomfan"), QStringLiteral("LOJA ") + QString::fromLatin1(c)}});
        insertRow(QStringLiteral("Marcas"), {{QStringLiteral("Codmar"), QStringLiteral("0001")}, {QStringLiteral("Descri"), QStringLiteral("ACME")}});
        insertRow(QStringLiteral("Segmento"), {{QStringLiteral("Codseg"), QStringLiteral("001")}, {QStringLiteral("Nomseg"), QStringLiteral("MERCEARIA")}});
        insertRow(QStringLiteral("Grupos"), {{QStringLiteral("Codgrp"), QStringLiteral("0101")}, {QStringLiteral("Desgrp"), QStringLiteral("BEBIDAS")},
                                             {QStringLiteral("Classe"), QStringLiteral("1")}, {QStringLiteral("margem"), Money::fromUnits(30).toDb()}});
        if (value(QStringLiteral("select count(*) from tbFiscalUndTributavel where Und = 'UN'")).toInt() == 0)
            insertRow(QStringLiteral("tbFiscalUndTributavel"), {{QStringLiteral("Und"), QStringLiteral("UN")}, {QStringLiteral("nmUnd"), QStringLiteral("UNIDADE")}});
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
        r->SetOpenMode(QStringLiteral("01"), QString(), 0);
        r->Show();
        return r;
    }

    std::unique_ptr<ProductRegister> openExisting(const QString& barcode, const QString& profile = QStringLiteral("000"))
    {
        ProductRegister::Options o = options();
        o.profile = profile;
        auto r = std::make_unique<ProductRegister>(nucleo(), *m_produto, o);
        r->SetOpenMode(QStringLiteral("01"), barcode, 1);
        r->Show();
        return r;
    }

    // What a user types for a valid product.
    static void fill(ProductRegister& r)
    {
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

    int auditRows(const QString& text)
    {
        return value(QStringLiteral("select count(*) from tbLogSystem where Operacao = ?"), {text}).toInt();
    }

    std::unique_ptr<TdtmProduto> m_produto;
};
