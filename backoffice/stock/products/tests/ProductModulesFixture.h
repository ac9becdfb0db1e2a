#pragma once
// Test fixture of the products modules: the back office's core with the
// product module and dmProdutos of its own, the search result and sale
// screen of the program and the attendance programs' sale operation as a
// fresh run has them, put back after each test.

#include "backoffice/general/CurrentSale.h"
#include "backoffice/stock/products/ProductSearch.h"
#include "backoffice/stock/products/TdmProdutos.h"
#include "backoffice/testing/BackOfficeFixture.h"

#include <memory>

class ProductModulesTest : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        if (HasFatalFailure())
            return;
        m_produto = std::make_unique<TdtmProduto>(nucleo());
        m_produtos = std::make_unique<TdmProdutos>(nucleo(), *m_produto);
        productsearch::SearchResult::instance() = productsearch::SearchResult();
    }
    void TearDown() override
    {
        productsearch::installSaleScreen(nullptr);
        productsearch::SearchResult::instance() = productsearch::SearchResult();
        currentSale().WorkRecord = SaleWorkRecord();
        m_produtos.reset();
        m_produto.reset();
        BackOfficeTest::TearDown();
    }
    TdtmProduto& produto() { return *m_produto; }
    TdmProdutos& produtos() { return *m_produtos; }

    std::unique_ptr<TdtmProduto> m_produto;
    std::unique_ptr<TdmProdutos> m_produtos;
};
