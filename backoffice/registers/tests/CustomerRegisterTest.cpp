// The customer register's rules: the save path and its audit rows, the
// required fields, the number checks, deletion, the search, the ZIP answer
// and the tabs' rights.

#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/RegisterFamily.h"
#include "backoffice/registers/TfrmClienteVAREJORules.h"
#include "backoffice/registers/tests/LocalHttpServer.h"
#include "backoffice/testing/BackOfficeFixture.h"

namespace {

using Rules = TfrmClienteVAREJORules;

// These tests drive the customer register's rules without a screen: they set fields by column
// name, call the handlers of buttons and field exits, then check the object's state, the database
// rows and the prompts collected by the responder. The rules objects of a test share the fixture's
// data module, so several registers can be open over the same data. A new record is started first,
// then filled, then saved; a stored one is opened with SetCustomerCode followed by FormShow. Audit
// rows are matched by exact text, program and user, so the constructor arguments matter to the
// counts.
void fillRequired(Rules& r, const QString& name)
{
    // Tipcli is required as well but is not set here. The saves still succeed, so starting a new
    // record must already have given it a value; call this helper only after that start.
    r.setField(QStringLiteral("Nomcli"), name);
    r.setField(QStringLiteral("End1"), QStringLiteral("RUA A"));
    r.setField(QStringLiteral("Numero"), QStringLiteral("10"));
    r.setField(QStringLiteral("BaiDados"), QStringLiteral("CENTRO"));
    r.setField(QStringLiteral("Cep1"), QStringLiteral("01001000"));
    r.setField(QStringLiteral("idPais"), 1058);
    r.setField(QStringLiteral("idEstado"), QStringLiteral("35"));
    // The city is stored without its state digits: 35 and 50308 together form the seven-digit
    // municipality code 3550308. The postal code test below splits such a code the same way.
    r.setField(QStringLiteral("idCidade"), QStringLiteral("50308"));
}

} // namespace

// Owns the data module that the rules objects receive by reference. Those objects are locals of
// the test bodies, so they are gone before TearDown destroys the module.
class CustomerRegister : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // The store number becomes the front of generated customer codes: 01 followed by 00000001
        // gives 0100000001.
        setParameter(QStringLiteral("idEstoqueAcabado"), QStringLiteral("01"));
        // This amount is expected back as the Limite of a new customer, on the form and in the
        // table.
        setParameter(QStringLiteral("MarluneLimitePadraoConvenio"), 150);
        m_customers = std::make_unique<Tdmclientes>(nucleo());
    }
    void TearDown() override
    {
        // The module was built on the base fixture's nucleo(), so it is released before the base
        // class is torn down.
        m_customers.reset();
        BackOfficeTest::TearDown();
    }
    // Returns a count rather than a yes or no, so comparing with 1 catches both a missing audit
    // row and a doubled one. WJX and ANA repeat the constructor arguments used throughout; a
    // register opened under other names would not be counted.
    int audits(const QString& operation)
    {
        return value(QStringLiteral("select count(*) from tbLogSystem where Operacao = ? and Sistema = 'WJX' and Usuario = 'ANA'"), {operation}).toInt();
    }
    // A new customer saved through the register; its code.
    QString saveNew(const QString& name)
    {
        Rules r(nucleo(), customers(), QStringLiteral("WJX"), QStringLiteral("ANA"), QStringLiteral("000"));
        r.cmdnovoClick();
        fillRequired(r, name);
        // A fatal assertion cannot be used in a function that returns a value, so a failed save is
        // only recorded here and the code is returned all the same.
        EXPECT_TRUE(r.cmdSalvarClick());
        return r.customerCode();
    }
    std::unique_ptr<Tdmclientes> m_customers;
    Tdmclientes& customers() { return *m_customers; }
};

TEST_F(CustomerRegister, NewCustomerIsSavedWithTheStoresNextCodeAndAudited)
{
    Rules r(nucleo(), customers(), QStringLiteral("WJX"), QStringLiteral("ANA"), QStringLiteral("000"));
    // This start goes through the mode and FormShow; the other new records in these tests start
    // with cmdnovoClick.
    r.SetMode(Rules::Mode::New);
    r.FormShow();
    EXPECT_TRUE(r.editing());
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((r.buttons()), (Rules::Buttons{false, false, true, true, false, false}));
    // The code is on show before anything is stored. It is only a proposal: the second register
    // below shows that displaying a code does not reserve it.
    EXPECT_EQ(r.field(QStringLiteral("Codcli")).toString(), QStringLiteral("0100000001"));
    EXPECT_EQ(Money::fromDb(r.field(QStringLiteral("Limite"))), Money::fromUnits(150));
    fillRequired(r, QStringLiteral("JOSE"));
    // Fatal, because the checks that follow read the stored row.
    ASSERT_TRUE(r.cmdSalvarClick());
    EXPECT_FALSE(r.editing());
    EXPECT_EQ(r.customerCode(), QStringLiteral("0100000001"));
    EXPECT_EQ(audits(QStringLiteral("Ins. Cliente: 0100000001")), 1);
    EXPECT_EQ(value(QStringLiteral("select Nomcad from Clientes where Codcli = '0100000001'")).toString(), QStringLiteral("ANA"));
    EXPECT_FALSE(value(QStringLiteral("select Dtacad from Clientes where Codcli = '0100000001'")).isNull());
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select Limite from Clientes where Codcli = '0100000001'"))), Money::fromUnits(150));
    // After a save the object stays on the record it wrote, now as a loaded one, with the
    // purchases filter preset to the parameter's store and a span of 30 days.
    EXPECT_TRUE(r.loaded());
    EXPECT_EQ(r.field(QStringLiteral("Nomcli")).toString(), QStringLiteral("JOSE"));
    EXPECT_EQ(r.purchasesStore(), QStringLiteral("01"));
    EXPECT_EQ(r.purchasesFrom().daysTo(r.purchasesTo()), 30);

    // another register started meanwhile shows the same code; whoever saves
    // second gets the next one and is told so
    Rules other(nucleo(), customers(), QStringLiteral("WJX"), QStringLiteral("ANA"), QStringLiteral("000"));
    other.cmdnovoClick();
    EXPECT_EQ(other.field(QStringLiteral("Codcli")).toString(), QStringLiteral("0100000002"));
    // saveNew opens a further rules object, which is offered 0100000002 too because the other
    // register has not stored it. It saves first and keeps the code, leaving the waiting register
    // to move on to 0100000003.
    EXPECT_EQ(saveNew(QStringLiteral("MARIA")), QStringLiteral("0100000002"));
    responder->clear();
    fillRequired(other, QStringLiteral("PEDRO"));
    ASSERT_TRUE(other.cmdSalvarClick());
    EXPECT_EQ(other.customerCode(), QStringLiteral("0100000003"));
    // Comparing the whole list, emptied just before, shows that the renumbering notice is the only
    // prompt of this save.
    EXPECT_EQ(responder->texts(), QStringList{regfamily::renumberedText(QStringLiteral("0100000002"), QStringLiteral("0100000003"))});
    EXPECT_EQ(audits(QStringLiteral("Ins. Cliente: 0100000003")), 1);

    // editing: "Alt. Cliente: ", the change date and user
    r.cmdeditarClick();
    r.setField(QStringLiteral("Nomcli"), QStringLiteral("JOSE SILVA"));
    ASSERT_TRUE(r.cmdSalvarClick());
    EXPECT_EQ(audits(QStringLiteral("Alt. Cliente: 0100000001")), 1);
    EXPECT_EQ(value(QStringLiteral("select Nomcli from Clientes where Codcli = '0100000001'")).toString(), QStringLiteral("JOSE SILVA"));
    EXPECT_EQ(value(QStringLiteral("select Nomatu from Clientes where Codcli = '0100000001'")).toString(), QStringLiteral("ANA"));

    // cancelling an edit restores the record
    r.cmdeditarClick();
    r.setField(QStringLiteral("Nomcli"), QStringLiteral("OUTRO"));
    r.cmdCancelarClick();
    // Cancelling returns to the last saved name, JOSE SILVA, and not to the JOSE of the first
    // save. The buttons go back to their default state, all equal to a value-initialised set.
    EXPECT_EQ(r.field(QStringLiteral("Nomcli")).toString(), QStringLiteral("JOSE SILVA"));
    EXPECT_EQ((r.buttons()), (Rules::Buttons{}));
}

TEST_F(CustomerRegister, RequiredFieldsInOrder)
{
    // The row order is the order in which the save must check the fields. The empty values differ
    // on purpose: a null, blanks only, an empty text and a state of "0" must all count as missing.
    const struct { const char* column; QVariant empty; const char* message; } cases[] = {
        {"Tipcli", QVariant(), "PESSOA?"},
        {"Nomcli", QStringLiteral("   "), "NOME"},
        {"End1", QString(), "ENDEREÇO"},
        {"Numero", QString(), "NÚMERO DO ENDEREÇO"},
        {"BaiDados", QString(), "BAIRRO"},
        {"Cep1", QString(), "CEP"},
        {"idPais", QString(), "PAÍS"},
        {"idEstado", QStringLiteral("0"), "UF"},
        {"idCidade", QString(), "CIDADE"},
    };
    for (const auto& c : cases) {
        // A new object for each case, since the refused save leaves the previous one in editing
        // with its fields blanked.
        Rules r(nucleo(), customers(), QStringLiteral("WJX"), QStringLiteral("ANA"), QStringLiteral("000"));
        r.cmdnovoClick();
        fillRequired(r, QStringLiteral("X"));
        // every field after this one is missing too: the first one is named
        bool after = false;
        // Blanks the case's own field and those below it. For End1 the person type and name stay
        // filled while the address and the six fields after it are empty, so the answer must be
        // ENDEREÇO; a save that checked in another order would name a different field.
        for (const auto& d : cases) {
            // Compared as text, because == on two character pointers would compare addresses.
            if (QString::fromLatin1(d.column) == QString::fromLatin1(c.column))
                after = true;
            if (after)
                r.setField(QString::fromLatin1(d.column), d.empty);
        }
        responder->clear();
        EXPECT_FALSE(r.cmdSalvarClick()) << c.column;
        // A refusal keeps the record open, so the user can fill in the missing field and save
        // again.
        EXPECT_TRUE(r.editing());
        // One prompt only: checking stops at the first missing field instead of listing them all.
        ASSERT_EQ(responder->shown().size(), 1) << c.column;
        EXPECT_EQ(responder->lastText(), Rules::requiredText(QString::fromUtf8(c.message)));
        EXPECT_EQ(responder->shown().last().icon, Prompt::Icon::Warning);
    }
    // Checked once after the loop, so it covers the refused saves of all the cases.
    EXPECT_EQ(value(QStringLiteral("select count(*) from Clientes")).toInt(), 0);
}

TEST_F(CustomerRegister, CpfAndCnpjChecksOnLeavingTheFields)
{
    // Inserted directly, with the CPF and CNPJ as bare digits, the same form the exit handlers are
    // given below.
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("0100000007")}, {QStringLiteral("Nomcli"), QStringLiteral("MARIA")},
                                           {QStringLiteral("End1"), QStringLiteral("RUA B")}, {QStringLiteral("Fon1"), QStringLiteral("1133")},
                                           {QStringLiteral("Cpf"), QStringLiteral("52998224725")}, {QStringLiteral("Cgc"), QStringLiteral("11222333000181")}});
    Rules r(nucleo(), customers(), QStringLiteral("WJX"), QStringLiteral("ANA"), QStringLiteral("000"));
    r.cmdnovoClick();
    // The number has correct check digits, so the refusal comes from the stored customer, whose
    // details are quoted in the message.
    EXPECT_FALSE(r.txtcpfExit(QStringLiteral("52998224725")));
    EXPECT_EQ(responder->lastText(), QStringLiteral("CPF JÁ CADASTRADO\r\n\r\nO CPF INFORMADO JÁ ESTÁ CADASTRADO PARA O SEGUINTE CLIENTE:\r\n  ID: "
                                                    "0100000007\r\nNOME: MARIA\r\nEND.: RUA B\r\nFONE: 1133"));
    EXPECT_EQ(responder->shown().last().icon, Prompt::Icon::Error);
    // Only the last digit differs. For 529982247 the weighted sum 295 gives first check digit 2,
    // since 2950 mod 11 is 2, and the sum 347 gives the second, since 3470 mod 11 is 5; an ending
    // of 24 therefore fails.
    EXPECT_FALSE(r.txtcpfExit(QStringLiteral("52998224724")));
    EXPECT_EQ(responder->lastText(), QStringLiteral("CPF INVÁLIDO\r\n\r\nO CPF INFORMADO É INVÁLIDO, FAVOR VERIFIQUE O MESMO."));
    EXPECT_FALSE(r.txtCNPJExit(QStringLiteral("11222333000181")));
    EXPECT_TRUE(responder->lastText().startsWith(QStringLiteral("CNPJ JÁ CADASTRADO\r\n\r\nO CNPJ INFORMADO JÁ ESTÁ CADASTRADO PARA O SEGUINTE CLIENTE:\r\n  ID: 0100000007")));
    EXPECT_FALSE(r.txtCNPJExit(QStringLiteral("11222333000180")));
    EXPECT_EQ(responder->lastText(), QStringLiteral("CNPJ INVÁLIDO\r\n\r\nO CNPJ INFORMADO É INVÁLIDO, FAVOR VERIFIQUE O MESMO."));
    responder->clear();
    EXPECT_TRUE(r.txtcpfExit(QStringLiteral("11144477735")));
    // An empty CPF passes without a prompt: the number is optional and is not among the required
    // fields.
    EXPECT_TRUE(r.txtcpfExit(QString()));
    EXPECT_TRUE(responder->shown().isEmpty());
    // the customer's own number, unchanged, says nothing
    Rules own(nucleo(), customers(), QStringLiteral("WJX"), QStringLiteral("ANA"), QStringLiteral("000"));
    // Opened on the row that holds both numbers, so the duplicate search has to leave out the
    // record being edited.
    own.SetCustomerCode(QStringLiteral("0100000007"));
    own.FormShow();
    own.cmdeditarClick();
    EXPECT_TRUE(own.txtcpfExit(QStringLiteral("52998224725")));
    EXPECT_TRUE(own.txtCNPJExit(QStringLiteral("11222333000181")));
    EXPECT_TRUE(responder->shown().isEmpty());

    // the agreement code is rewritten with ten digits; a text that is no number stays
    const struct { const char* typed; bool ok; const char* after; } codes[] = {
        {"42", true, "0000000042"}, {" 0100000009", true, "0100000009"}, {"", false, ""}, {"12A", false, "12A"}, {"-3", false, "-3"}};
    for (const auto& c : codes) {
        // The handler takes the text by reference and rewrites it, hence a local copy for each
        // case. Blanks around the digits are dropped and 42 is padded to 0000000042. Only the form
        // is checked: 42 is accepted although the test has stored no such customer.
        QString t = QString::fromLatin1(c.typed);
        EXPECT_EQ(own.dbedtCodassExit(t), c.ok) << c.typed;
        EXPECT_EQ(t, QString::fromLatin1(c.after));
    }
    // Left over from the last case, -3: a negative number is refused just like letters.
    EXPECT_EQ(responder->lastText(), QStringLiteral("VALOR INVÁLIDO"));
    EXPECT_EQ(responder->shown().last().buttons, Prompt::Buttons::Cancel);
}

TEST_F(CustomerRegister, DeletionRefusedWithHistoryOrMembers)
{
    // One customer for each outcome: the first gets a sale, the second a member, the third
    // neither.
    const QString withSale = saveNew(QStringLiteral("A")), company = saveNew(QStringLiteral("B")), plain = saveNew(QStringLiteral("C"));
    insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), QStringLiteral("000001")}, {QStringLiteral("Dtanfi"), QDateTime::currentDateTime()},
                                         {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Status"), 1}, {QStringLiteral("Codcli"), withSale}});
    // The member points to the company through Codass; it is this link, not anything in the
    // company's own row, that blocks the deletion.
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("0199999999")}, {QStringLiteral("Codass"), company}});
    // A customer's price rows do not block a deletion; they are expected to go with the customer,
    // as the count at the end shows.
    insertRow(QStringLiteral("tbPrecoporCliente"), {{QStringLiteral("Codcli"), plain}, {QStringLiteral("Codlin"), QStringLiteral("L1")}});
    const struct { QString code; const char* refusal; } cases[] = {
        {withSale, "CLIENTE POSSUI HISTÓRICO DE COMPRAS NO SISTEMA."}, {company, "CLIENTE POSSUI FUNCIONÁRIOS ASSOCIADOS NO SISTEMA."}};
    for (const auto& c : cases) {
        Rules r(nucleo(), customers(), QStringLiteral("WJX"), QStringLiteral("ANA"), QStringLiteral("000"));
        r.SetCustomerCode(c.code);
        r.FormShow();
        EXPECT_FALSE(r.cmdExcluirClick());
        EXPECT_TRUE(responder->lastText().contains(QString::fromUtf8(c.refusal))) << c.refusal;
        EXPECT_EQ(value(QStringLiteral("select count(*) from Clientes where Codcli = ?"), {c.code}).toInt(), 1);
    }
    Rules r(nucleo(), customers(), QStringLiteral("WJX"), QStringLiteral("ANA"), QStringLiteral("000"));
    r.SetCustomerCode(plain);
    r.FormShow();
    // Declining leaves the record loaded, so the same object can be asked again and delete it once
    // the answer is yes.
    responder->no();
    EXPECT_FALSE(r.cmdExcluirClick());
    EXPECT_EQ(responder->lastText(), QStringLiteral("Deseja Realmente Excluir Este Registro?"));
    responder->yes();
    EXPECT_TRUE(r.cmdExcluirClick());
    EXPECT_EQ(value(QStringLiteral("select count(*) from Clientes where Codcli = ?"), {plain}).toInt(), 0);
    // No filter is needed, as the plain customer's price row was the only one inserted.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbPrecoporCliente")).toInt(), 0);
    // Exactly one row after two attempts: the declined one leaves no such audit.
    EXPECT_EQ(audits(QStringLiteral("Exc. Cliente: ") + plain), 1);
}

TEST_F(CustomerRegister, SearchByEachChoice)
{
    // Holds just a code and a name, so it serves both as the company the other customer belongs to
    // and as a row that most filters must leave out.
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("0100000009")}, {QStringLiteral("Nomcli"), QStringLiteral("EMPRESA CONVENIO")}});
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("0100000001")}, {QStringLiteral("Nomcli"), QStringLiteral("JOSÉ")},
                                           {QStringLiteral("Nomfan"), QStringLiteral("ZE BAR")}, {QStringLiteral("End1"), QStringLiteral("RUA DAS FLORES")},
                                           {QStringLiteral("BaiDados"), QStringLiteral("CENTRO")}, {QStringLiteral("Codmat"), QStringLiteral("M77")},
                                           {QStringLiteral("Codass"), QStringLiteral("0100000009")}, {QStringLiteral("Cpf"), QStringLiteral("52998224725")},
                                           {QStringLiteral("idEstado"), QStringLiteral("35")}, {QStringLiteral("idCidade"), QStringLiteral("50308")},
                                           {QStringLiteral("Dtacad"), QDateTime(QDate(2026, 5, 1), QTime(9, 0))}});
    Rules r(nucleo(), customers(), QStringLiteral("WJX"), QStringLiteral("ANA"), QStringLiteral("000"));
    using S = Rules::SearchBy;
    // Names match anywhere in the text, ignoring case and accents: "jose" finds JOSÉ, and "E"
    // finds both rows. The agreement is searched by the company's name and the city by its name,
    // though the customer stores only codes. A date finds a registration made at 09:00 that day,
    // and a text that is no date finds nothing instead of failing.
    const struct { S by; const char* text; int rows; } cases[] = {
        {S::Nome, "jose", 1}, {S::Nome, "E", 2}, {S::Fantasia, "bar", 1}, {S::Codigo, "0001", 1}, {S::Endereco, "flores", 1},
        {S::Bairro, "centro", 1}, {S::Matricula, "M77", 1}, {S::Convenio, "convenio", 1}, {S::Cpf, "2998224", 1}, {S::Cnpj, "1", 0},
        {S::Cidade, "são paulo", 1}, {S::Desde, "01/05/2026", 1}, {S::Desde, "02/05/2026", 0}, {S::Desde, "x", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.pesquisar(c.by, QString::fromUtf8(c.text)), c.rows) << int(c.by) << " " << c.text;
    // Searched again because the loop ended on a search without results, and TakeSearchRow works
    // by index on the rows of the latest search.
    ASSERT_EQ(r.pesquisar(S::Nome, QStringLiteral("JOSE")), 1);
    // The result column is called Bai, while the table's is BaiDados.
    EXPECT_EQ(r.searchRows().first().value(QStringLiteral("Bai")).toString(), QStringLiteral("CENTRO"));
    r.TakeSearchRow(0);
    EXPECT_EQ(r.customerCode(), QStringLiteral("0100000001"));
    // The trade name comes from loading the full record, not just its code.
    EXPECT_EQ(r.field(QStringLiteral("Nomfan")).toString(), QStringLiteral("ZE BAR"));
}

TEST_F(CustomerRegister, PostalCodeAnswerFillsAndSavesTheAddress)
{
    Rules r(nucleo(), customers(), QStringLiteral("WJX"), QStringLiteral("ANA"), QStringLiteral("000"));
    r.cmdnovoClick();
    // Only the name and postal code are typed. The save can succeed only if the answer fills the
    // remaining required fields.
    r.setField(QStringLiteral("Nomcli"), QStringLiteral("ANA"));
    r.setField(QStringLiteral("Cep1"), QStringLiteral("30130000"));
    // two addresses: the second one stays, and the record is saved and edited again
    r.FscCEP1BuscaEfetuada({{QStringLiteral("Rua Um"), QString(), QStringLiteral("Sé"), QStringLiteral("3550308")},
                            {QStringLiteral("Avenida Afonso Pena"), QStringLiteral("até 1000"), QStringLiteral("Centro"), QStringLiteral("3106200")}});
    EXPECT_TRUE(r.editing());
    // Editing but no longer inserting: a later answer then updates this row instead of adding a
    // customer.
    EXPECT_FALSE(r.inserting());
    const auto row = db::fetchOne(db(), QStringLiteral("select End1, Ref1, BaiDados, Numero, idPais, idEstado, idCidade from Clientes"));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->value(0).toString(), QStringLiteral("Avenida Afonso Pena"));
    EXPECT_EQ(row->value(1).toString(), QStringLiteral("até 1000"));
    // The answer carries no house number, so "0" is stored, which passes the required check on
    // Numero.
    EXPECT_EQ(row->value(3).toString(), QStringLiteral("0"));
    EXPECT_EQ(row->value(4).toInt(), 1058);
    // The municipality code 3106200 is split after two digits into state 31 and city 06200,
    // keeping the leading zero.
    EXPECT_EQ(row->value(5).toString(), QStringLiteral("31"));
    EXPECT_EQ(row->value(6).toString(), QStringLiteral("06200"));
    EXPECT_FALSE(r.municipalities().isEmpty());
    EXPECT_EQ(audits(QStringLiteral("Ins. Cliente: 0100000001")), 1);

    // through the service: no address, then a silent service; the typed fields stay
    LocalHttpServer server;
    // The service reports an unknown postal code in the body of a successful reply, so the status
    // alone does not tell.
    server.reply(200, R"({"erro": true})");
    // Typed into the open edit and not saved, so it would be lost if a failed lookup reloaded or
    // overwrote the record.
    r.setField(QStringLiteral("End1"), QStringLiteral("TYPED"));
    r.LookUpPostalCode(PostalCodeLookup(QString::fromLatin1(server.base()), 2000), QStringLiteral("99999999"));
    EXPECT_EQ(responder->lastText(), QStringLiteral("Nenhum Endereço encontrado"));
    server.silent();
    r.LookUpPostalCode(PostalCodeLookup(QString::fromLatin1(server.base()), 300), QStringLiteral("30130000"));
    EXPECT_TRUE(responder->lastText().startsWith(QStringLiteral("O serviço de CEP não respondeu")));
    EXPECT_EQ(r.field(QStringLiteral("End1")).toString(), QStringLiteral("TYPED"));
    server.reply(200, R"({"logradouro":"Rua Dois","bairro":"B","ibge":"3550308"})");
    r.LookUpPostalCode(PostalCodeLookup(QString::fromLatin1(server.base()), 2000), QStringLiteral("01001000"));
    EXPECT_EQ(value(QStringLiteral("select End1 from Clientes")).toString(), QStringLiteral("Rua Dois"));
    // Three lookups but one change audited: the two without an address saved nothing.
    EXPECT_EQ(audits(QStringLiteral("Alt. Cliente: 0100000001")), 1);
}

TEST_F(CustomerRegister, TabsFollowTheProfilesRights)
{
    sql(QStringLiteral("insert into tbPerfilUsuarios (codperfil, WJXClienteEditarFinanceiro, WJXClienteEditarHistorico) values ('002', 1, 0)"));
    // Only 002 gets a row here. Profile 000 is expected to have both tabs without one, 003
    // neither, and 002 exactly what its columns say.
    const struct { const char* profile; bool finance, history; } cases[] = {{"000", true, true}, {"002", true, false}, {"003", false, false}};
    for (const auto& c : cases) {
        Rules r(nucleo(), customers(), QStringLiteral("WJX"), QStringLiteral("ANA"), QString::fromLatin1(c.profile));
        EXPECT_EQ(r.FinanceTabAllowed(), c.finance) << c.profile;
        EXPECT_EQ(r.HistoryTabAllowed(), c.history) << c.profile;
    }
    // Asking about a tab is silent, even when the answer is no.
    EXPECT_TRUE(responder->shown().isEmpty());
}
