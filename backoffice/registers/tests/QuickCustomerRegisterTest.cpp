// The quick customer register: the new code, the insert, the edit that keeps
// what the form does not show, and the empty-name refusal.

#include "backoffice/general/CurrentSale.h"
#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/TfrmCadastroSimplesClienteRules.h"
#include "backoffice/testing/BackOfficeFixture.h"

#include <QSemaphore>
#include <QThread>

using namespace Qt::StringLiterals;

using Rules = TfrmCadastroSimplesClienteRules;

// Drives the quick customer register's rules object directly, without a window, over a real test
// database. A test builds a Rules on nucleo() and *m_customers, calls FormShow to fill the values
// map, changes entries in it as a user would type, and then Confirmar saves or refuses. The
// outcome is read back from Clientes, or from responder for a refusal. SetUp empties Clientes, so
// the codes and row counts expected below depend on what the test itself inserts. TearDown drops
// m_customers before the base fixture goes, the reverse of how they were built.
class QuickRegister : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        sql(u"delete from Clientes"_s);
        m_customers = std::make_unique<Tdmclientes>(nucleo());
    }
    void TearDown() override
    {
        m_customers.reset();
        BackOfficeTest::TearDown();
    }
    std::unique_ptr<Tdmclientes> m_customers;
};

TEST_F(QuickRegister, NewCodesAreTheStoresCodes)
{
    // the workstation's store followed by eight digits, one past that
    // store's highest code: another store's codes, longer or not, neither
    // collide nor push the numbering
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000041"_s}, {u"Nomcli"_s, u"A"_s}});
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0200000099"_s}, {u"Nomcli"_s, u"B"_s}});
    // As text this code sorts after the ones that begin with 0, though as a number it is smaller
    // (9999999 against 100000041), so it would mislead a highest code taken over the whole table.
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"9999999"_s}, {u"Nomcli"_s, u"C"_s}});
    QStringList codes;
    for (const char* name : {"joana", "pedro"}) {
        // Zero with an empty code begins a new customer, while the edit test passes 1 and a code.
        // A fresh Rules per name makes the second one number after the first row: 41 gives 42,
        // then 43.
        Rules r(nucleo(), *m_customers, 0, QString());
        r.FormShow();
        r.values[u"Nomcli"_s] = QString::fromLatin1(name);
        ASSERT_TRUE(r.Confirmar());
        codes << r.customerCode();
    }
    EXPECT_EQ(codes, (QStringList{u"0100000042"_s, u"0100000043"_s}));
    EXPECT_EQ(value(u"select Nomcli from Clientes where Codcli = '0100000043'"_s).toString(), u"PEDRO"_s);
    // the customer register's next code of the store follows them
    EXPECT_EQ(m_customers->NextStoreCustomerCode(u"01"_s), u"0100000044"_s);
}

// Another workstation registering a customer of the store at the same
// moment: the quick register waits for it and takes the next code, instead
// of reading the same highest code and failing on the key.
TEST_F(QuickRegister, TwoWorkstationsNeverTakeOneCode)
{
    // Starts at zero, so acquire() below blocks until the other thread has inserted its row and
    // still sits inside the numbering callback.
    QSemaphore holding;
    QString other;
    QThread* workstation = QThread::create([&] {
        const QString name = QStringLiteral("quick-register-other");
        {
            // A Qt SQL connection belongs to the thread that opened it, hence a second one under
            // its own name. The inner block ends its use before db::close.
            QSqlDatabase c = db::open(m_db->settings(), name);
            Tdmclientes customers(nucleo(), c);
            other = customers.InsertWithNextStoreCode(u"01"_s, [&](const QString& code) {
                db::exec(c, u"INSERT INTO Clientes (Codcli, Nomcli) VALUES (?, 'OUTRA')"_s, {code});
                holding.release();
                QThread::msleep(400);   // its register still writing
            });
        }
        db::close(name);
    });
    workstation->start();
    holding.acquire();
    Rules r(nucleo(), *m_customers, 0, QString());
    r.FormShow();
    r.values[u"Nomcli"_s] = u"joana"_s;
    bool confirmed = false;
    // An exception is turned into a test failure here, because leaving the test early would skip
    // the wait and destroy locals the thread still uses.
    try {
        confirmed = r.Confirmar();
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    // The wait comes before the delete, as a running QThread must not be destroyed, and before
    // other is read, which the thread writes.
    workstation->wait();
    delete workstation;
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(other, u"0100000001"_s);
    EXPECT_EQ(r.customerCode(), u"0100000002"_s);
    EXPECT_EQ(value(u"select Nomcli from Clientes where Codcli = '0100000002'"_s).toString(), u"JOANA"_s);
}

TEST_F(QuickRegister, NewCustomerIsInsertedFromTheBoxes)
{
    Rules r(nucleo(), *m_customers, 0, QString());
    // The date is fixed so that Dtacad can be compared exactly.
    r.today = QDate(2026, 11, 15);
    r.FormShow();
    EXPECT_EQ(r.values[u"Limite"_s].toString(), u"0,00"_s);
    EXPECT_EQ(r.values[u"Diaanv"_s].toString(), u"00"_s);
    r.values[u"Nomcli"_s] = u"Joana Dias"_s;
    r.values[u"CPF"_s] = u"529.982.247-25"_s;
    r.values[u"Email"_s] = u"JOANA@EXEMPLO.COM"_s;
    r.values[u"Diaanv"_s] = u"07"_s;
    r.values[u"Mesanv"_s] = u"11"_s;
    r.values[u"LimiteCred"_s] = u"150,00"_s;
    r.values[u"idEstado"_s] = u"35"_s;
    r.values[u"idCidade"_s] = u"50308"_s;
    ASSERT_TRUE(r.Confirmar());
    const auto row = db::fetchOne(db(), u"select * from Clientes where Codcli = '0100000001'"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value(u"Nomcli"_s).toString(), u"JOANA DIAS"_s);
    EXPECT_EQ(row->value(u"CPF"_s).toString(), u"52998224725"_s);
    EXPECT_EQ(row->value(u"Email"_s).toString(), u"joana@exemplo.com"_s);
    EXPECT_EQ(row->value(u"Mesanv"_s).toInt(), 11);
    EXPECT_EQ(Money::fromDb(row->value(u"LimiteCred"_s)), Money::fromUnits(150));
    EXPECT_EQ(row->value(u"Cid_cli"_s).toString(), u"50308"_s);
    EXPECT_EQ(db::toDate(row->value(u"Dtacad"_s)), QDate(2026, 11, 15));
    // The form does not offer this consent. A null column would also read as false here.
    EXPECT_FALSE(row->value(u"ReceberSMS"_s).toBool());
}

TEST_F(QuickRegister, EditKeepsCardsConsentsAndReference)
{
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000001"_s}, {u"Nomcli"_s, u"MARIA"_s}, {u"Ref1"_s, u"ESQUINA"_s},
                              {u"NumeroCartao1"_s, u"4111"_s}, {u"ReceberEmail"_s, true}, {u"Diaanv"_s, u"7"_s}, {u"fon1"_s, u"1111"_s}});
    Rules r(nucleo(), *m_customers, 1, u"0100000001"_s);
    // Set beforehand so that the check after FormShow proves the flag is cleared by it.
    currentSale().CustomerSelectionCancelled = true;
    r.FormShow();
    EXPECT_FALSE(currentSale().CustomerSelectionCancelled);
    EXPECT_EQ(r.values[u"Nomcli"_s].toString(), u"MARIA"_s);
    // The stored 7 is shown padded to two digits.
    EXPECT_EQ(r.values[u"Diaanv"_s].toString(), u"07"_s);
    EXPECT_EQ(r.values[u"Fon1"_s].toString(), u"1111"_s);
    r.values[u"Fon1"_s] = u"2222"_s;
    ASSERT_TRUE(r.Confirmar());
    const auto row = db::fetchOne(db(), u"select * from Clientes where Codcli = '0100000001'"_s);
    EXPECT_EQ(row->value(u"fon1"_s).toString(), u"2222"_s);
    EXPECT_EQ(row->value(u"Ref1"_s).toString(), u"ESQUINA"_s);
    EXPECT_EQ(row->value(u"NumeroCartao1"_s).toString(), u"4111"_s);
    EXPECT_TRUE(row->value(u"ReceberEmail"_s).toBool());
    EXPECT_EQ(value(u"select count(*) from Clientes"_s).toInt(), 1);
}

TEST_F(QuickRegister, RefusalsWriteNothing)
{
    const struct {
        QString name, day, text;
    } cases[] = {
        {u"  "_s, u"01"_s, u"VOCÊ NÃO PODE CONFIRMAR O CADASTRO DE CLIENTE COM NOME EM BRANCO"_s},
        {u"JOSE"_s, u"1X"_s, u"VALOR NÚMERICO INVÁLIDO"_s},
    };
    for (const auto& c : cases) {
        Rules r(nucleo(), *m_customers, 0, QString());
        r.FormShow();
        r.values[u"Nomcli"_s] = c.name;
        r.values[u"Diaanv"_s] = c.day;
        EXPECT_FALSE(r.Confirmar());
        EXPECT_EQ(responder->lastText(), c.text);
    }
    EXPECT_EQ(value(u"select count(*) from Clientes"_s).toInt(), 0);
}
