// The reduced customer register of customer-form type 1: saving without
// required fields, browsing every customer and the purchases of the current
// one.

#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/TfrmClienteTDMRules.h"
#include "backoffice/testing/BackOfficeFixture.h"

namespace {

using Rules = TfrmClienteTDMRules;
// Covers the reduced customer register: saving a customer with nothing typed, moving through the
// customers and listing the purchases of the one shown. The fixture owns a Tdmclientes, and
// rules() builds a register that works on it, so the register must be gone before that object is.
// SetMode or SetCustomerCode comes before FormShow, which decides from them whether to open a new
// record or go to a customer. Each move changes the current record, and the purchases and the CPF
// check follow it.
QVariant m(Money v) { return QVariant::fromValue(v); }

} // namespace

class ChildrenRegister : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        setParameter(QStringLiteral("idEstoqueAcabado"), QStringLiteral("01"));
        // This default becomes the limit of a new customer; the first test expects 80 without
        // typing it.
        setParameter(QStringLiteral("MarluneLimitePadraoConvenio"), 80);
        m_customers = std::make_unique<Tdmclientes>(nucleo());
    }
    void TearDown() override
    {
        // The customer module was built on nucleo(), so it is released before the base class takes
        // its own set-up down.
        m_customers.reset();
        BackOfficeTest::TearDown();
    }
    void customer(const QString& code, const QString& name, const QString& cpf = QString())
    {
        insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), code}, {QStringLiteral("Nomcli"), name}, {QStringLiteral("Cpf"), cpf},
                                               {QStringLiteral("Limite"), m(Money::fromUnits(100))}});
    }
    std::unique_ptr<Rules> rules()
    {
        // The register is given the fixture's module by dereferencing the pointer and does not own
        // it; each test's local pointer ends before TearDown releases the module.
        return std::make_unique<Rules>(nucleo(), *m_customers, QStringLiteral("WJX"), QStringLiteral("ANA"), QStringLiteral("000"));
    }
    // Held by pointer so that it can be created after the base SetUp and destroyed before the base
    // TearDown.
    std::unique_ptr<Tdmclientes> m_customers;
};

TEST_F(ChildrenRegister, NewCustomerWithEveryFieldEmptyIsSaved)
{
    // The existing code starts with 02 and does not count for the new number, which is 0100000001
    // and not 0200000010.
    customer(QStringLiteral("0200000009"), QStringLiteral("OUTRA LOJA"));
    auto r = rules();
    r->SetMode(TfrmClienteVAREJORules::Mode::New);
    r->FormShow();
    ASSERT_TRUE(r->record().editing());
    EXPECT_EQ(r->record().field(QStringLiteral("Codcli")).toString(), QStringLiteral("0100000001"));
    ASSERT_TRUE(r->cmdSalvarClick());
    // The missing required fields must not bring up even a warning; if one appears, its text is
    // printed with the failure.
    EXPECT_TRUE(responder->shown().isEmpty()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    const auto row = db::fetchOne(db(), QStringLiteral("select Nomcli, Tipcli, Limite, Dtacad, Dtaatu, Nomcad, Nomatu from Clientes where Codcli = '0100000001'"));
    ASSERT_TRUE(row.has_value());
    // A field left empty is stored as null, not as an empty text.
    EXPECT_TRUE(row->value(0).isNull());
    EXPECT_TRUE(row->value(1).isNull());
    EXPECT_EQ(Money::fromDb(row->value(2)), Money::fromUnits(80));
    EXPECT_FALSE(row->value(3).isNull());
    // A new customer gets both the registration and the update stamps, each with its user.
    EXPECT_FALSE(row->value(4).isNull());
    EXPECT_EQ(row->value(5).toString(), QStringLiteral("ANA"));
    EXPECT_EQ(row->value(6).toString(), QStringLiteral("ANA"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem where Operacao = 'Ins. Cliente: 0100000001'")).toInt(), 1);
    // the register goes to the last customer by code
    EXPECT_EQ(r->position(), 1);
    // Code order puts 0200000009 after the customer just saved, so the record shown is not the new
    // one. Positions count from zero.
    EXPECT_EQ(r->record().customerCode(), QStringLiteral("0200000009"));
}

TEST_F(ChildrenRegister, BrowsesEveryCustomerAndShowsItsPurchases)
{
    customer(QStringLiteral("0100000001"), QStringLiteral("ANA"));
    customer(QStringLiteral("0100000002"), QStringLiteral("BIA"), QStringLiteral("52998224725"));
    customer(QStringLiteral("0100000003"), QStringLiteral("CAIO"));
    // a purchase long ago still shows: this register has no period
    insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), QStringLiteral("000001")}, {QStringLiteral("Dtanfi"), QDate(2020, 5, 1).startOfDay()},
                                         {QStringLiteral("Codloj"), QStringLiteral("03")}, {QStringLiteral("Status"), 1}, {QStringLiteral("Cupom"), 1},
                                         {QStringLiteral("Cancelado"), 0}, {QStringLiteral("Codcli"), QStringLiteral("0100000002")}});
    auto r = rules();
    r->SetCustomerCode(QStringLiteral("0100000099"));   // not there: the first by code
    r->FormShow();
    EXPECT_EQ(r->record().customerCode(), QStringLiteral("0100000001"));
    // The only purchase belongs to 0100000002, so the first customer has an empty list and an
    // untouched limit of 100.
    EXPECT_TRUE(r->purchases().qrListaCompras().isEmpty());
    EXPECT_EQ(r->purchases().agreement(), (TfrmClienteVAREJOTabs::Balance{Money::fromUnits(100), Money()}));

    // Each step starts where the one before ended. Prior on the first customer and Next on the
    // last return false and stay put. The final Next leaves 0100000002 current, which the purchase
    // checks below depend on.
    const struct { Rules::Move move; bool moved; const char* code; } steps[] = {
        {Rules::Move::Prior, false, "0100000001"}, {Rules::Move::Next, true, "0100000002"}, {Rules::Move::Last, true, "0100000003"},
        {Rules::Move::Next, false, "0100000003"}, {Rules::Move::First, true, "0100000001"}, {Rules::Move::Next, true, "0100000002"},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(r->dbnclientesClick(s.move), s.moved) << s.code;
        EXPECT_EQ(r->record().customerCode(), QString::fromLatin1(s.code));
    }
    ASSERT_EQ(r->purchases().qrListaCompras().count(), 1);
    EXPECT_EQ(r->purchases().qrListaCompras().value(QStringLiteral("Codloj")).toString(), QStringLiteral("03"));

    // the CPF of another customer is refused as in the default register; its own is not
    r->cmdeditarClick();
    // The record being edited is 0100000002, the owner of this CPF, so the number does not count
    // as a duplicate.
    EXPECT_TRUE(r->txtcpfExit(QStringLiteral("52998224725")));
    // The edit is closed before moving on; the same number is then tried on 0100000001, where it
    // belongs to somebody else.
    r->cmdCancelarClick();
    r->dbnclientesClick(Rules::Move::First);
    EXPECT_FALSE(r->txtcpfExit(QStringLiteral("52998224725")));
    EXPECT_TRUE(responder->lastText().startsWith(QStringLiteral("CPF JÁ CADASTRADO")));

    // a search hit moves the register to it
    ASSERT_EQ(r->pesquisar(TfrmClienteVAREJORules::SearchBy::Nome, QStringLiteral("CAI")), 1);
    // The argument is the row in the search result, not the position in the register: hit 0 is
    // CAIO, who stands at position 2 by code.
    EXPECT_TRUE(r->TakeSearchRow(0));
    EXPECT_EQ(r->record().customerCode(), QStringLiteral("0100000003"));
    EXPECT_EQ(r->position(), 2);
}
