/*
 * Builds, for each test, a small shop in the database and takes a stored sale from its rows to a
 * generated note. SetUp adds one product line, four products and a customer; a test then stores a
 * sale with `header` and `row`, and `generateSale` loads it, totals it, fills the form's inputs
 * and generates the note. The store, date, status and number tie these steps together, so header,
 * rows and request must agree on them. `certify` is a separate step that `generateSale` does not
 * run, so a test that needs the signature calls it first.
 */
#pragma once
// The NF-e issuer over a shop with products of CST 60, a customer of the
// issuer's state and its stored sales: the documents loaded into the note,
// the issuer's certificate made at run time, and sale 123 generated as a
// signed note file.

#include "nfe/tests/NFeTestSupport.h"

#include "core/SecretStore.h"
#include "core/TNucleo.h"
#include "dfe/component/FscNFe.h"
#include "dfe/ssl/FscDFeSSL.h"
#include "TestPki.h"

#include <filesystem>
#include <functional>

namespace nfetest {

// The text must be a decimal with a dot that parseSql accepts, since the result is dereferenced
// unchecked.
inline Money m(const char* text)
{
    return *Money::parseSql(QString::fromLatin1(text));
}

// Wraps the amount as Money inside the variant, so a column receives the exact decimal and not a
// double.
inline QVariant mv(const char* text)
{
    return QVariant::fromValue(m(text));
}

} // namespace nfetest

using nfetest::m;
using nfetest::mv;

// The database, the console and the entry form come from NFeTest, and each test gets its own. The
// helpers change that shared state, so the order in which a test calls them matters.
class NFeSaleTest : public NFeTest {
protected:
    // Fixed once per test and used by `header`, `row` and `request`, so the document asked for has
    // the same date as the stored one.
    const QDate day = QDate::currentDate();

    void SetUp() override
    {
        NFeTest::SetUp();
        // A failed ASSERT in the base class only leaves the base SetUp. Without this check the
        // inserts below would run on a database that may not be there.
        if (HasFatalFailure())
            return;
        // Stored before the products, which refer to it as L1 and carry no NCM of their own.
        insertRow(QStringLiteral("Linhas"), {{QStringLiteral("Codlin"), QStringLiteral("L1")}, {QStringLiteral("NCM"), QStringLiteral("22021000")}});
        // Raised before each use, so the four products get the codes 1 to 4 in the order of the
        // list.
        int code = 0;
        // Three barcodes have 13 digits; SHORT1 has letters and is shorter, for tests of a product
        // without such a barcode. All four have CST 60.
        for (const char* p : {"7891000100103", "7891000100110", "7891000100127", "SHORT1"})
            product(p, ++code, "60");
        // The code is the one that `header` and `generateSale` use. State 35 and city 50308
        // together make 3550308, the city code given to the note for both issuer and recipient.
        insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("0100000042")},
                                               {QStringLiteral("Nomcli"), QStringLiteral("MERCADO BOM PRECO LTDA")},
                                               {QStringLiteral("Tipcli"), 1},
                                               {QStringLiteral("Cgc"), QStringLiteral("12.345.678/0001-95")},
                                               {QStringLiteral("idEstado"), QStringLiteral("35")},
                                               {QStringLiteral("idCidade"), QStringLiteral("50308")}});
    }

    // A product of line L1 with its ICMS CST, 18 % ICMS and 1,65 % PIS.
    void product(const char* barcode, int code, const char* cst)
    {
        // COFINS gets a CST but no rate. A test that needs another ICMS treatment adds a product
        // with a different `cst`; its barcode should differ from the four of SetUp.
        insertRow(QStringLiteral("Prodto"), {{QStringLiteral("Codprd"), QString::fromLatin1(barcode)},
                                             {QStringLiteral("Cod_produto"), QString::number(code)},
                                             {QStringLiteral("Codlin"), QStringLiteral("L1")},
                                             {QStringLiteral("CSTICMS"), QString::fromLatin1(cst)},
                                             {QStringLiteral("CSTORIGEM"), QStringLiteral("0")},
                                             {QStringLiteral("CSTPIS"), QStringLiteral("01")},
                                             {QStringLiteral("CSTCOFINS"), QStringLiteral("01")},
                                             {QStringLiteral("Icms"), mv("18")},
                                             {QStringLiteral("Pis"), mv("1.65")}});
    }
    // Stores the head of a sale without its rows. `discount` is the discount of the whole
    // document, separate from the item discounts given to `row`.
    void header(int status, const QString& number, const char* discount, const char* vicmssub = "0")
    {
        // Vlrtab is always 100, whatever the rows add up to; the rows of sale 123 come to 55. Do
        // not read it as the sum of the items.
        insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), number},
                                             {QStringLiteral("Dtanfi"), QDateTime(day, QTime(0, 0))},
                                             {QStringLiteral("Codloj"), QStringLiteral("01")},
                                             {QStringLiteral("Status"), status},
                                             {QStringLiteral("Cancelado"), 0},
                                             {QStringLiteral("Cupom"), 1},
                                             {QStringLiteral("Descon"), mv(discount)},
                                             {QStringLiteral("Acrescimo"), mv("0")},
                                             {QStringLiteral("Vlrtab"), mv("100")},
                                             {QStringLiteral("VICMSSUB"), mv(vicmssub)},
                                             {QStringLiteral("Codcli"), QStringLiteral("0100000042")}});
    }

    // Stores one item of a document. Number and status must repeat those given to `header`, while
    // `item` sets its position and must differ between rows of the same document.
    void row(int status, const QString& number, int item, const char* product, const char* qty, const char* price,
             const char* itemDiscount, const char* cst = "60")
    {
        // The quantity goes to two columns and the price to three, so sold, ordered and cost
        // values are equal and a result does not depend on which of them is read.
        insertRow(QStringLiteral("Iteven"), {{QStringLiteral("Numnfi"), number},
                                             {QStringLiteral("DTASAI"), QDateTime(day, QTime(0, 0))},
                                             {QStringLiteral("Codloj"), QStringLiteral("01")},
                                             {QStringLiteral("Status"), status},
                                             {QStringLiteral("ITENS"), item},
                                             {QStringLiteral("entsai"), QStringLiteral("S")},
                                             {QStringLiteral("Codprd"), QString::fromLatin1(product)},
                                             {QStringLiteral("CODLIN"), QStringLiteral("L1")},
                                             {QStringLiteral("DESPRD"), QStringLiteral("REFRIGERANTE 2L")},
                                             {QStringLiteral("UND"), QStringLiteral("UN")},
                                             {QStringLiteral("Quanti"), mv(qty)},
                                             {QStringLiteral("Qtdped"), mv(qty)},
                                             {QStringLiteral("PRCVEN"), mv(price)},
                                             {QStringLiteral("Prcped"), mv(price)},
                                             {QStringLiteral("prccus"), mv(price)},
                                             {QStringLiteral("Icms"), mv("18")},
                                             {QStringLiteral("CSTICMS"), QString::fromLatin1(cst)},
                                             {QStringLiteral("DescItem"), mv(itemDiscount)},
                                             {QStringLiteral("Servico"), 0}});
    }

    // Describes the document to load, matching what `header` stores. The movement is read as
    // Latin-1, so pass ASCII text only; an accent in a UTF-8 literal would be garbled.
    nfe::DocumentRequest request(const char* movement, const QString& number)
    {
        nfe::DocumentRequest r;
        r.movement = QString::fromLatin1(movement);
        r.store = QStringLiteral("01");
        r.number = number;
        r.date = day;
        r.series = QStringLiteral("001");
        r.noteNumber = QStringLiteral("000000001");
        // In order: the chosen CFOP, the movement, the issuer's state, the other state and the
        // issuer. The other state is left empty here; a test of a sale to another state sets it on
        // the returned request.
        r.cfop = {QStringLiteral("5102"), r.movement, QStringLiteral("SP"), QString(), QStringLiteral("0001")};
        return r;
    }

    // The issuer's A1 certificate made at run time and the component
    // configured with it; the folder of the certificate files.
    std::string certify()
    {
        // The certificate lies in a folder below the test's own, so its files stay apart from the
        // notes written there.
        const std::string pki = (folder() + QStringLiteral("/pki")).toStdString();
        std::filesystem::create_directories(pki);
        m_cert = testpki::Make(pki, "empresa", "senha123");
        const testpki::Certificate& cert = m_cert;
        // The same certificate is stored for both environments, so the component finds one
        // whichever of them the settings select.
        for (int env : {0, 1}) {
            // The file path and the password are stored under the issuer's code, which must be the
            // code passed to ApplyIssuer below. The password must also be the one the certificate
            // was made with.
            nucleo().secrets().set(FscDFeSSL::TDFeSSL::CertificateFileSecret(QStringLiteral("0001"), env),
                                   QString::fromStdString(cert.pfxPath));
            nucleo().secrets().set(FscDFeSSL::TDFeSSL::CertificatePasswordSecret(QStringLiteral("0001"), env),
                                   QStringLiteral("senha123"));
        }
        // The secrets are stored before this point and the issuer is applied before the component
        // is configured, so that the configuration can draw on both. Keep this order when adding a
        // step.
        m_dm->CreateReferencedNotesTable();
        m_console->ApplyIssuer(QStringLiteral("0001"));
        m_console->ConfigureComponent();
        m_console->ConfigurePaths(folder());
        return pki;
    }

    // Sale 123 of the store (3 rows, DescItem 4 + 6, Descon 12, CST 60, a
    // customer of the issuer's state) generated as a signed note file.
    // `beforeGeneration` runs on the loaded items.
    nfe::GeneratedNote generateSale123(nfe::BuildInput& b, nfe::NoteInput& in, const std::function<void()>& beforeGeneration = {})
    {
        // The document discount of 12 is 2 more than the item discounts of 4 + 6, so the sale
        // covers a discount that the items do not fully explain.
        header(1, QStringLiteral("000123"), "12");
        // The rows come to 2 x 10 + 1 x 20 + 3 x 5 = 55 before discounts. The third has no
        // discount of its own.
        row(1, QStringLiteral("000123"), 1, "7891000100103", "2", "10", "4");
        row(1, QStringLiteral("000123"), 2, "7891000100110", "1", "20", "6");
        row(1, QStringLiteral("000123"), 3, "7891000100127", "3", "5", "0");
        return generateSale(QStringLiteral("000123"), b, in, beforeGeneration);
    }
    // A sale of the store (or a document of another movement), stored by
    // the test, loaded and generated as generateSale123 does.
    nfe::GeneratedNote generateSale(const QString& number, nfe::BuildInput& b, nfe::NoteInput& in,
                                    const std::function<void()>& beforeGeneration = {}, const char* movement = "V - VENDA")
    {
        nfe::DocumentRequest req = request(movement, number);
        // Takes the place of the form's recipient loading and answers with the customer's state,
        // SP, the same as the issuer's, so the sale stays inside the state.
        req.loadRecipient = [](const QString&) { return QStringLiteral("SP"); };
        // EXPECT is used because ASSERT needs a function that returns void. A failed load is
        // recorded, but the steps below still run, so look at the first failure of a test.
        EXPECT_TRUE(m_entry->LoadDocument(req).found);
        // Comes after loading, since it totals the loaded items, and before generation, which
        // needs those totals.
        EXPECT_TRUE(m_entry->Totalize(req.movement));

        // The assignments from here on overwrite what the caller put in `b` and `in`. A field not
        // named here keeps the caller's value; to change one that is, use `beforeGeneration`.
        b.sourceNumber = number;
        b.natureza = QStringLiteral("VENDA DE MERCADORIA");
        b.cfop = QStringLiteral("5102");
        b.pagamento = QStringLiteral("1 - DINHEIRO");
        b.serie = QStringLiteral("001");
        b.numero = QStringLiteral("000000001");
        b.emissao = QDate::currentDate();
        b.finalidade = QStringLiteral("1 - NORMAL");
        b.issuerCityCode = QStringLiteral("3550308");
        b.issuerCityName = QStringLiteral("SÃO PAULO");
        b.issuerState = QStringLiteral("SP");
        b.recipient.razao = QStringLiteral("MERCADO BOM PRECO LTDA");
        // Written with its punctuation, as typed in the form, while `in.recipientDocument` holds
        // the same number as 14 bare digits. Keep the two in step.
        b.recipient.documento = QStringLiteral("12.345.678/0001-95");
        b.recipient.ie = QStringLiteral("ISENTO");
        b.recipient.logradouro = QStringLiteral("RUA AUGUSTA");
        b.recipient.numero = QStringLiteral("50");
        b.recipient.bairro = QStringLiteral("CONSOLAÇÃO");
        b.recipient.cep = QStringLiteral("01305-000");
        b.recipient.municipio = QStringLiteral("3550308");
        b.recipient.pais = QStringLiteral("1058");
        b.recipientCityName = QStringLiteral("SÃO PAULO");
        b.recipientState = QStringLiteral("SP");
        // The stored record of the note repeats number, series, date, CFOP and recipient from `b`.
        // Several are copied from it so that both inputs describe the same note.
        in.numDoc = number;
        in.tipDoc = QStringLiteral("V");
        in.serie = QStringLiteral("001");
        in.emissao = b.emissao;
        in.recipientCode = QStringLiteral("0100000042");
        in.recipientDocument = QStringLiteral("12345678000195");
        in.recipientState = QStringLiteral("SP");
        in.cfop = QStringLiteral("5102");
        in.finalidade = b.finalidade;
        b.recipientCode = in.recipientCode;
        // The last chance to change the loaded items, `b` or `in`. Totalize is not called again
        // here, so a hook that changes amounts must do so itself if the totals should follow.
        if (beforeGeneration)
            beforeGeneration();
        return m_entry->GenerateNote(b, in);
    }

    // Empty until `certify` fills it. Kept as a member so that a test can still use the
    // certificate after the call.
    testpki::Certificate m_cert;
};
