// The CPF look-up and the lead form: a registered customer handed to the
// sale at once, a new one registered with four fields, and the checks on
// leaving the fields.

#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/TfrmClientePesqCPFRules.h"
#include "backoffice/testing/BackOfficeFixture.h"

namespace {

using Rules = TfrmClientePesqCPFRules;

} // namespace

// Runs the look-up with a real customer module and records which codes are handed over. The rules
// objects refer to that module and to the fixture's list, so they must not outlive the test that
// makes them.
class CustomerKeyLookup : public BackOfficeTest {
protected:
    // The parameter is set before the customer module is built, so the module already finds it.
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        setParameter(QStringLiteral("idEstoqueAcabado"), QStringLiteral("01"));
        m_customers = std::make_unique<Tdmclientes>(nucleo());
    }
    // The module was built on the fixture's nucleo, so it is released before the base class tears
    // that down.
    void TearDown() override
    {
        m_customers.reset();
        BackOfficeTest::TearDown();
    }
    // Day, month and year of birth are separate columns; 7, 3 and 1990 must come out as
    // 07/03/1990.
    void customer(const QString& code, const QString& name, const QString& phone, const QString& cpf, const QString& cnpj = QString())
    {
        insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), code}, {QStringLiteral("Nomcli"), name}, {QStringLiteral("Fon1"), phone},
                                               {QStringLiteral("Cpf"), cpf}, {QStringLiteral("Cgc"), cnpj}, {QStringLiteral("Diaanv"), 7},
                                               {QStringLiteral("Mesanv"), 3}, {QStringLiteral("Anoanv"), 1990}});
    }
    // The callback stands in for the sale: it only notes the code it receives, in the order of the
    // calls.
    Rules rules(Rules::Key key)
    {
        return Rules(nucleo(), *m_customers, key, [this](const QString& code) { m_selected << code; });
    }
    // A pointer because the module can be created only after the base SetUp and must go before its
    // TearDown.
    std::unique_ptr<Tdmclientes> m_customers;
    // Grows with each hand-over and is not emptied by the rules, so a test that looks up several
    // customers clears it in between.
    QStringList m_selected;
};

// One call to KeyEntered finds the customer, fills the fields and hands the code over, without any
// further confirmation.
TEST_F(CustomerKeyLookup, RegisteredCustomerIsHandedToTheSaleAtOnce)
{
    customer(QStringLiteral("0100000001"), QStringLiteral("JOSE DA SILVA"), QStringLiteral("11987654321"), QStringLiteral("52998224725"));
    // Shares the phone of the first customer, so the look-up by phone has two candidates.
    customer(QStringLiteral("0100000002"), QStringLiteral("OUTRO COM O MESMO FONE"), QStringLiteral("11987654321"), QString());
    customer(QStringLiteral("0100000003"), QStringLiteral("EMPRESA LTDA"), QStringLiteral("1133334444"), QString(), QStringLiteral("11222333000181"));

    Rules byCpf = rules(Rules::Key::Cpf);
    byCpf.FormShow();
    byCpf.KeyEntered(QStringLiteral("52998224725"));
    EXPECT_TRUE(byCpf.found());
    // The whole list is compared, so a second hand-over of the same customer would fail as well.
    EXPECT_EQ(m_selected, QStringList{QStringLiteral("0100000001")});
    EXPECT_EQ(byCpf.name, QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(byCpf.birthday, QStringLiteral("07/03/1990"));
    EXPECT_EQ(byCpf.phone, QStringLiteral("11987654321"));
    EXPECT_TRUE(byCpf.nameReadOnly());
    EXPECT_TRUE(byCpf.Complete());   // Enter on the phone only closes
    // Still the three seeded rows: completing a found customer must not register another.
    EXPECT_EQ(value(QStringLiteral("select count(*) from Clientes")).toInt(), 3);

    // a shared phone: the first customer; a CNPJ customer leaves the CPF empty
    const struct { const char* phone; const char* code; const char* cpf; } cases[] = {
        {"11987654321", "0100000001", "52998224725"}, {"1133334444", "0100000003", ""}};
    for (const auto& c : cases) {
        m_selected.clear();
        Rules lead = rules(Rules::Key::Phone);
        lead.FormShow();
        lead.KeyEntered(QString::fromLatin1(c.phone));
        EXPECT_EQ(m_selected, QStringList{QString::fromLatin1(c.code)});
        EXPECT_EQ(lead.cpf, QString::fromLatin1(c.cpf)) << c.phone;
    }
    // A customer found by CPF or phone brings up no message at any point of the test.
    EXPECT_TRUE(responder->shown().isEmpty());
}

// Follows an unknown CPF through the field checks to the saved row; country, state and city are
// not typed but come from the company.
TEST_F(CustomerKeyLookup, NewCustomerIsRegisteredWithFourFields)
{
    // Replaces company 0001 with one whose country, state and city are known, since the new
    // customer's row is compared with them.
    sql(QStringLiteral("delete from Empresas where Codemp = '0001'"));
    insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("idPais"), 1058},
                                           {QStringLiteral("idEstado"), QStringLiteral("35")}, {QStringLiteral("IDCidade"), QStringLiteral("50308")}});
    Rules r = rules(Rules::Key::Cpf);
    r.FormShow();
    r.KeyEntered(QStringLiteral("52998224725"));
    // Nothing is found, so the name opens for typing, the birthday gets its default and no code is
    // handed over yet.
    EXPECT_FALSE(r.found());
    EXPECT_FALSE(r.nameReadOnly());
    EXPECT_EQ(r.birthday, QStringLiteral("01/01/2000"));
    EXPECT_TRUE(m_selected.isEmpty());

    // the name needs more than seven letters
    const struct { const char* name; bool ok; } names[] = {{" ANA LIM ", false}, {"ANA LIMA", true}, {"JOSE DA SILVA", true}};
    // Outer spaces are not counted but inner ones are: ANA LIM is 7 and refused, ANA LIMA is 8 and
    // accepted. The last round leaves JOSE DA SILVA in the name, which is what gets saved below.
    for (const auto& n : names) {
        responder->clear();
        r.name = QString::fromLatin1(n.name);
        EXPECT_EQ(r.NameEntered(), n.ok) << n.name;
        EXPECT_EQ(responder->lastText(), n.ok ? QString() : Rules::shortNameText()) << n.name;
    }
    // February has no 31st. The field goes back to the default, so an impossible date cannot stay
    // in it.
    r.birthday = QStringLiteral("31/02/1990");
    EXPECT_FALSE(r.BirthdayLeft());
    EXPECT_EQ(responder->lastText(), Rules::invalidBirthdayText());
    EXPECT_EQ(r.birthday, QStringLiteral("01/01/2000"));
    r.birthday = QStringLiteral("15/08/1985");
    r.phone = QStringLiteral("119876");
    // Complete checks the phone itself, although PhoneLeft was not called: six digits are refused
    // and no row is written.
    EXPECT_FALSE(r.Complete());
    EXPECT_EQ(responder->lastText(), QStringLiteral("NÚMERO CELULAR INVÁLIDO. INFORME DDD E NÚMERO."));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Clientes")).toInt(), 0);

    r.phone = QStringLiteral("11912345678");
    ASSERT_TRUE(r.Complete());
    // The first code in an empty table. A new customer reaches the sale through the same callback
    // as a found one.
    EXPECT_EQ(m_selected, QStringList{QStringLiteral("0100000001")});
    const auto row = db::fetchOne(db(), QStringLiteral("select Nomcli, Fon1, Cpf, Diaanv, Mesanv, Anoanv, idPais, idEstado, idCidade from Clientes "
                                                       "where Codcli = '0100000001'"));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->value(0).toString(), QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(row->value(1).toString(), QStringLiteral("11912345678"));
    EXPECT_EQ(row->value(2).toString(), QStringLiteral("52998224725"));
    // 15/08/1985 is split over three columns, day first.
    EXPECT_EQ(row->value(3).toInt(), 15);
    EXPECT_EQ(row->value(4).toInt(), 8);
    EXPECT_EQ(row->value(5).toInt(), 1985);
    // These last three values are those of company 0001 inserted at the start.
    EXPECT_EQ(row->value(6).toInt(), 1058);
    EXPECT_EQ(row->value(7).toString(), QStringLiteral("35"));
    EXPECT_EQ(row->value(8).toString(), QStringLiteral("50308"));
}

// Sets the fields directly and calls the checks alone, without FormShow or a look-up, to show what
// depends on the window.
TEST_F(CustomerKeyLookup, CpfAndPhoneChecksOfEachWindow)
{
    // In 52998224725 the weighted sums 295 and 347 give the check digits 2 and 5, so the same
    // number ending in 4 is wrong. An empty CPF is refused without a message in one window and
    // accepted in the other.
    const struct { Rules::Key key; const char* cpf; bool ok; const char* message; } cpfs[] = {
        {Rules::Key::Cpf, "52998224725", true, ""},
        {Rules::Key::Cpf, "52998224724", false, "CPF INVÁLIDO\r\n\r\nO CPF INFORMADO É INVÁLIDO, FAVOR VERIFIQUE O MESMO."},
        {Rules::Key::Cpf, "", false, ""},      // the CPF window keeps the focus on an empty CPF
        {Rules::Key::Phone, "", true, ""},     // the lead form does not need one
        {Rules::Key::Phone, "11111111112", false, "CPF INVÁLIDO\r\n\r\nO CPF INFORMADO É INVÁLIDO, FAVOR VERIFIQUE O MESMO."},
    };
    for (const auto& c : cpfs) {
        responder->clear();
        Rules r = rules(c.key);
        r.cpf = QString::fromLatin1(c.cpf);
        EXPECT_EQ(r.CpfLeft(), c.ok) << c.cpf;
        // The expected text has accented letters, so it must be decoded as UTF-8; fromLatin1 would
        // garble them.
        EXPECT_EQ(responder->lastText(), QString::fromUtf8(c.message)) << c.cpf;
    }
    Rules lead = rules(Rules::Key::Phone);
    // Only three digits remain without the brackets. The text differs from the one Complete gives
    // for a short phone, and each is compared letter by letter.
    lead.phone = QStringLiteral("(11)9");
    EXPECT_FALSE(lead.PhoneLeft());
    EXPECT_EQ(responder->lastText(), QStringLiteral("NÚMERRO CELULAR INVÁLIDO. INFORME DDD E NÚMERO."));
    EXPECT_EQ(Rules::caption(Rules::Key::Phone), QStringLiteral("CONTATO COM CLIENTE"));
}
