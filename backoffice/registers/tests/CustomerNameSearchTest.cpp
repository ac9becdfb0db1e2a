// The searches of customers by part of the name find the same customers on
// both engines: the typed text as it stands, without regard to case and
// accents, its backslash, "%", "_" and quote plain characters; the only
// wildcards are the ones the search puts around the text.

#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/TfrmClienteVAREJORules.h"
#include "backoffice/registers/TfrmIDClienteRules.h"
#include "backoffice/testing/BackOfficeFixture.h"

using namespace Qt::StringLiterals;

namespace {

struct Named {
    const char* code;
    QString name;
};

const QList<Named> kCustomers = {
    {"0100000001", u"LOJA 50% \\ A_B O'HARA"_s},
    {"0100000002", u"LOJA 50X  AXB OHARA"_s},   // what the typed wildcards would match
    {"0100000003", u"JOSÉ ÁVILA"_s},
    {"0100000004", u"500 CLIENTES"_s},
};

class CustomerNameSearch : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        for (const Named& c : kCustomers)
            insertRow(u"Clientes"_s, {{u"Codcli"_s, QString::fromLatin1(c.code)}, {u"Nomcli"_s, c.name}});
        m_customers = std::make_unique<Tdmclientes>(nucleo());
    }
    void TearDown() override
    {
        m_customers.reset();
        BackOfficeTest::TearDown();
    }

    static QStringList codes(const QList<QSqlRecord>& rows)
    {
        QStringList out;
        for (const QSqlRecord& r : rows)
            out << r.value(u"Codcli"_s).toString();
        out.sort();
        return out;
    }

    std::unique_ptr<Tdmclientes> m_customers;
};

} // namespace

TEST_F(CustomerNameSearch, TheTypedTextIsFoundAsItStands)
{
    struct Case {
        QString typed;
        QStringList codes;
    };
    const QList<Case> cases = {
        {kCustomers.at(0).name, {u"0100000001"_s}},   // a name is found by its own search
        {u"%"_s, {u"0100000001"_s}},                   // the text "%" anywhere: names that hold it
        {u"_"_s, {u"0100000001"_s}},
        {u"\\"_s, {u"0100000001"_s}},
        {u"o'hara"_s, {u"0100000001"_s}},
        {u"50% \\ a_b"_s, {u"0100000001"_s}},
        {u"jose avila"_s, {u"0100000003"_s}},          // case and accents aside
        {u"50"_s, {u"0100000001"_s, u"0100000002"_s, u"0100000004"_s}},
        {u"loja"_s, {u"0100000001"_s, u"0100000002"_s}},
        {QString(), {u"0100000001"_s, u"0100000002"_s, u"0100000003"_s, u"0100000004"_s}},
    };
    TfrmClienteVAREJORules reg(nucleo(), *m_customers, u"WJX"_s, u"ANA"_s, u"000"_s);
    TfrmIDClienteRules atSale(nucleo(), *m_customers);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // the customer register's search by name
        reg.pesquisar(TfrmClienteVAREJORules::SearchBy::Nome, c.typed);
        EXPECT_EQ(codes(reg.searchRows()), c.codes);
        // the sale's customer identification, by phone (none typed) and name
        atSale.SearchCustomers(u"F"_s, QString(), c.typed, QString(), QString(), QString());
        EXPECT_EQ(codes(atSale.qrPesqCliente().rows), c.codes);
        // the data module's search, given the pattern of the text anywhere
        m_customers->OpenCustomerSearch(db::likeContains(c.typed));
        EXPECT_EQ(codes(m_customers->qrPesqCliente().rows), c.codes);
    }
}
