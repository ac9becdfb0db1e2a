// xmporta's rules on a supplier's NF-e of three items: a registered product
// under a GTIN-14, an item without GTIN and a new product; products 1000,00
// and freight 100,00, so the cost factor is 1,1000.

#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/ItemNumber.h"
#include "core/Prompt.h"
#include "core/testing/ScriptedResponder.h"
#include "core/testing/TestDatabase.h"
#include "dfe/component/FscNFe.h"
#include "programs/xmporta/XmlStaging.h"
#include "programs/xmporta/tests/SignedNotes.h"
#include "schema/CreateDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {


using xmportatest::notes;
// The reference is bound while the program's globals are initialised, so notes() runs before a
// fixture exists and has to hand back an object that outlives the tests.
const QString& kFile = notes().good;
// Takes amounts in the Brazilian form, with a decimal comma: "19,90". The parse result is
// unwrapped without a check, so pass it literals that are known to parse.
Money money(const char* text) { return Money::parse(QString::fromLatin1(text)).value(); }

// Each test gets a new fixture and with it a new database, so a test may delete companies or
// products without affecting the next. The code numbers the tests expect follow from the rows
// seeded in SetUp: changing a seeded code shifts them.
class XmlStagingTest : public ::testing::Test {
protected:
    // Seeds three companies and one product with its segment, brand, group, line and model.
    // Company 0001 is the recipient of the sample notes; the other two are there so that saving
    // has more than one store to create stock rows for.
    void SetUp() override
    {
        // the workstation's own data folder (the intermediate authorities' folder in it)
        apppaths::setDataFolder(m_data.path());
        m_test = std::make_unique<testdb::TestDatabase>(u"current"_s, [](QSqlDatabase d) { schema::createCurrentDatabase(d); });
        db = m_test->db();
        // The CNPJ is stored with its punctuation, while the importer's message shows it as bare
        // digits (44555666000181). The match has to hold across the two forms.
        db::exec(db, u"INSERT INTO Empresas (codemp, RazSoc, CodCgc) VALUES ('0001', 'LOJA CENTRO MANAUS LTDA', '44.555.666/0001-81')"_s);
        db::exec(db, u"INSERT INTO Empresas (codemp, RazSoc, CodCgc) VALUES ('0002', 'LOJA DOIS', '11.111.111/0001-91')"_s);
        db::exec(db, u"INSERT INTO Empresas (codemp, RazSoc, CodCgc) VALUES ('0003', 'LOJA TRES', '22.222.222/0001-91')"_s);
        db::exec(db, u"INSERT INTO Segmento (codseg, nomseg) VALUES ('01', 'VESTUARIO')"_s);
        db::exec(db, u"INSERT INTO Marcas (codmar, descri) VALUES ('01', 'PAULISTA')"_s);
        db::exec(db, u"INSERT INTO Grupos (codgrp, desgrp) VALUES ('01', 'CAMISAS')"_s);
        db::exec(db, u"INSERT INTO Linhas (Codlin, Nomlin, codseg, codmar, codgrp, Und) VALUES ('000101', 'CAMISA', '01', '01', '01', 'UN')"_s);
        // Model 000007 and product number 0000000123 are the highest codes in the catalogue, so
        // the first new ones a load gives are 000008 and 0000000124.
        db::exec(db, u"INSERT INTO Modelo (CodMod, Codlin, Reffab, Descor) VALUES ('000007', '000101', 'REF-AZ', 'AZUL')"_s);
        db::exec(db, u"INSERT INTO Prodto (Codprd, Cod_Produto, Codlin, CodMod, Reffab, Codtam, QtdCaixa, NCM)"
                     " VALUES ('7891234567895', '0000000123', '000101', '000007', 'REF-AZ', 'M', ?, '61091000')"_s,
                 {Money::fromUnits(1).toDb()});
        // 19,90 over 11,00 is a margin of 80,9 %, not 80. The stored figures disagree on purpose
        // of the check: a margin recomputed at load would not come out as the 80 expected below.
        db::exec(db, u"INSERT INTO Estoq (Codprd, Cod_produto, Codloj, Codlin, PrecoCompra, Margem, PrecoVenda, Atual)"
                     " VALUES ('7891234567895', '0000000123', '01', '000101', ?, ?, ?, 0)"_s,
                 {money("11").toDb(), money("80").toDb(), money("19,90").toDb()});
    }

    // Reads a snapshot of one staging row, so call it again after an edit. It selects by SEQ
    // alone, whatever the workstation, and so suits tests where one station has rows. Callers
    // dereference the result at once: the row must exist.
    std::optional<QSqlRecord> staged(int seq)
    {
        return db::fetchOne(db, u"SELECT * FROM ProdutoImportarXML WHERE SEQ = ?"_s, {seq});
    }
    // Completes the two new rows with valid classification.
    void complete(xmporta::XmlStaging& s, bool withGroup = true)
    {
        // Row 1 is the registered product and takes its classification from the catalogue; rows 2
        // and 3 have to be filled in before Save will write the note.
        for (int seq : {2, 3}) {
            s.SetValue(seq, u"Segmento"_s, u"01"_s);
            s.SetValue(seq, u"Marca"_s, u"01"_s);
            // Without withGroup just row 3 stays incomplete, which lets a test see one row created
            // and one held back by the same Save.
            if (withGroup || seq == 2)
                s.SetValue(seq, u"Grupo"_s, u"01"_s);
            s.SetValue(seq, u"UND"_s, u"UN"_s);
            // The seeded line, whose segment, brand and group are the same 01 codes set here.
            s.SetValue(seq, u"Codlin"_s, u"000101"_s);
            s.SetValue(seq, u"Codtam"_s, u"U"_s);
            s.SetValue(seq, u"Reffab"_s, u"REF-"_s + QString::number(seq));
        }
    }
    int count(const QString& sql) { return db::scalar(db, sql).toInt(); }

    // The data folder is a setting of the whole process, and m_data deletes its directory when the
    // fixture is destroyed. Resetting it here, before that, keeps the next test from inheriting a
    // path that is gone.
    void TearDown() override { apppaths::setDataFolder(QString()); }

    QTemporaryDir m_data;
    // Declared before db on purpose of destruction order: members go in reverse, so the db handle
    // is released before the test database it belongs to.
    std::unique_ptr<testdb::TestDatabase> m_test;
    QSqlDatabase db;
    // Answers the importer's questions and records its messages. A question for which yes() was
    // not called beforehand counts as declined, which the refusal tests rely on.
    ScopedResponder responder;
};

TEST_F(XmlStagingTest, CodesAndCheckDigits)
{
    // A GTIN-14 that begins with 0 is the 13-digit code with a padding digit, so both forms must
    // lead to the same product.
    EXPECT_EQ(xmporta::XmlStaging::CodeOfGtin(u"07891234567895"_s), u"7891234567895"_s);
    EXPECT_EQ(xmporta::XmlStaging::CodeOfGtin(u"7891234567895"_s), u"7891234567895"_s);
    // The bar code is a 2, the product number padded to eleven digits, and the EAN-13 check digit.
    // For 1 the weighted sum is 2 × 1 + 1 × 3 = 5, and 5 more reach the next ten, hence the final
    // 5.
    EXPECT_EQ(xmporta::XmlStaging::BuildInternalBarcode(1), u"2000000000015"_s);
    EXPECT_EQ(xmporta::XmlStaging::BuildInternalBarcode(123), u"2000000001234"_s);
    // Weights run 1, 3, 1, 3 from the left: 36 + 3 × 33 = 135, so 5 is missing to 140. The second
    // sample gives 20 + 3 × 23 = 89 and 1.
    EXPECT_EQ(xmporta::XmlStaging::Ean13CheckDigit(u"789123456789"_s), 5);
    EXPECT_EQ(xmporta::XmlStaging::Ean13CheckDigit(u"400638133393"_s), 1);
}

TEST_F(XmlStagingTest, LoadFillsOneRowPerItemWithMatchingAndCostFactor)
{
    xmporta::XmlStaging s(db, true);
    // Has to come before LoadNote, which checks the note's signatures while loading; the same pair
    // of calls opens the other tests.
    xmportatest::trustTestAuthority(s);
    ASSERT_TRUE(s.LoadNote(kFile));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ProdutoImportarXML"_s), 3);
    EXPECT_EQ(s.StoreCode(), u"01"_s);
    EXPECT_EQ(s.Header().recipient, u"LOJA CENTRO MANAUS LTDA"_s);
    EXPECT_EQ(s.Header().issued, u"03/12/2019"_s);

    // the GTIN-14 of a registered product: its catalogue values
    const auto known = staged(1);
    EXPECT_EQ(known->value(u"Codprd"_s).toString(), u"7891234567895"_s);
    EXPECT_TRUE(s.IsRegistered(1));
    EXPECT_EQ(known->value(u"CodMod"_s).toString(), u"000007"_s);
    EXPECT_EQ(known->value(u"Cod_produto"_s).toString(), u"0000000123"_s);
    EXPECT_EQ(known->value(u"DesCor"_s).toString(), u"AZUL"_s);
    EXPECT_EQ(known->value(u"codseg"_s).toString(), u"01"_s);
    // The note asks 12,50 for this item, but for a registered product the catalogue's 11,00 is
    // what the row shows.
    EXPECT_EQ(Money::fromDb(known->value(u"PrecoCompra"_s)), money("11"));
    EXPECT_EQ(Money::fromDb(known->value(u"PrecoVenda"_s)), money("19,90"));
    EXPECT_EQ(Money::fromDb(known->value(u"Margem"_s)), money("80"));

    // "SEM GTIN": the next product number, and the internal bar code of it
    const auto noGtin = staged(2);
    EXPECT_EQ(noGtin->value(u"Cod_produto"_s).toString(), u"0000000124"_s);
    // Built from the product number just given, 124, and not from the row's place in the note.
    EXPECT_EQ(noGtin->value(u"Codprd"_s).toString(),
              xmporta::XmlStaging::BuildInternalBarcode(124));
    EXPECT_EQ(noGtin->value(u"CodMod"_s).toString(), u"000008"_s);
    // The staging row keeps the first 60 characters of the description. The purchase note written
    // later has the whole text, as the save test checks.
    EXPECT_EQ(noGtin->value(u"xProd"_s).toString().size(), 60);
    EXPECT_EQ(Money::fromDb(noGtin->value(u"Qtd"_s)), money("2,5"));

    // a new product: the XML's price, 35 % over it
    const auto fresh = staged(3);
    EXPECT_FALSE(s.IsRegistered(3));
    EXPECT_EQ(Money::fromDb(fresh->value(u"PrecoCompra"_s)), money("10"));
    // At load the margin is taken over the purchase price: 10,00 × 1,35 = 13,50. A margin typed
    // later works over the unit cost instead, as PricingEdits shows.
    EXPECT_EQ(Money::fromDb(fresh->value(u"PrecoVenda"_s)), money("13,5"));
    EXPECT_EQ(Money::fromDb(fresh->value(u"Margem"_s)), money("35"));

    // factor 1100 / 1000: the item of 250,00 at 12,50 costs 275,00 / 13,75
    db::exec(db, u"UPDATE Estoq SET PrecoCompra = 0"_s);
    ASSERT_TRUE(s.LoadNote(kFile));
    const auto priced = staged(1);
    EXPECT_EQ(Money::fromDb(priced->value(u"PrecoCustoTotal"_s)), money("275"));
    // 250,00 at 12,50 is 20 units, and 275,00 / 20 = 13,75: the item carries its share of the
    // freight.
    EXPECT_EQ(Money::fromDb(priced->value(u"PrecoCustoUnitario"_s)), money("13,75"));
}

TEST_F(XmlStagingTest, EmptyCatalogueGivesTheFirstCodes)
{
    // The seeded line stays in Linhas, which is why the second half of the test still finds a
    // highest line code to count on from.
    db::exec(db, u"DELETE FROM Prodto"_s);
    db::exec(db, u"DELETE FROM Modelo"_s);
    xmporta::XmlStaging s(db, true);
    xmportatest::trustTestAuthority(s);
    ASSERT_TRUE(s.LoadNote(kFile));
    EXPECT_EQ(staged(1)->value(u"CodMod"_s).toString(), u"000001"_s);
    // Row 1 is now unregistered too and takes number 1, so this row gets number 2: 2 + 2 × 3 = 8,
    // check digit 2.
    EXPECT_EQ(staged(2)->value(u"Codprd"_s).toString(), u"2000000000022"_s);
    EXPECT_EQ(staged(1)->value(u"Cod_produto"_s).toString(), u"0000000001"_s);
    // With false as the second argument product numbers have six digits instead of ten. The load
    // also replaces the rows the first object staged, or staged(1) would still show the long
    // number.
    xmporta::XmlStaging general(db, false);
    xmportatest::trustTestAuthority(general);
    ASSERT_TRUE(general.LoadNote(kFile));
    EXPECT_EQ(staged(1)->value(u"Cod_produto"_s).toString(), u"000001"_s);
    // the model's code is also its line's: after the lines' highest
    EXPECT_EQ(staged(1)->value(u"Codlin"_s).toString(), u"000102"_s);
    EXPECT_EQ(staged(3)->value(u"Reffab"_s).toString(), u"CAL-10"_s);
}

// Two computers importing at once: each keeps its own staging rows, so the
// start or the load of one neither empties nor changes the other's note.
TEST_F(XmlStagingTest, TwoWorkstationsEachKeepTheirOwnNote)
{
    // A second connection to the same database, so the two objects share the staging table as two
    // computers would.
    QSqlDatabase other = m_test->openAnother(u"xmporta_second"_s);
    xmporta::XmlStaging first(db, true, u"ESTOQUE01"_s);
    xmportatest::trustTestAuthority(first);
    ASSERT_TRUE(first.LoadNote(kFile));
    ASSERT_TRUE(first.SetValue(3, u"PrecoVenda"_s, u"15.00"_s));

    xmporta::XmlStaging second(other, true, u"ESTOQUE02"_s);
    xmportatest::trustTestAuthority(second);
    second.ClearStagingTable();   // as the program does when it starts
    ASSERT_TRUE(second.LoadNote(kFile));
    ASSERT_TRUE(second.SetValue(3, u"PrecoVenda"_s, u"18.00"_s));
    // Runs over every row of this station and overrides the 18,00 just typed: 10,00 × 1,60 =
    // 16,00. The first station's 15,00 must survive it.
    second.ApplyMarginToAll(money("60"));

    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ProdutoImportarXML WHERE Estacao = 'ESTOQUE01'"_s), 3);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ProdutoImportarXML WHERE Estacao = 'ESTOQUE02'"_s), 3);
    const QList<QSqlRecord> mine = first.ListRows(false, false);
    ASSERT_EQ(mine.size(), 3);
    EXPECT_EQ(Money::fromDb(mine.at(2).value(u"PrecoVenda"_s)), money("15"));
    // The margin follows the typed price over the unit cost of 11,00: 15,00 / 11,00 = 1,3636,
    // shown as 36.
    EXPECT_EQ(Money::fromDb(mine.at(2).value(u"Margem"_s)), money("36"));
    const QList<QSqlRecord> theirs = second.ListRows(false, false);
    ASSERT_EQ(theirs.size(), 3);
    EXPECT_EQ(Money::fromDb(theirs.at(2).value(u"PrecoVenda"_s)), money("16"));

    second.ClearStagingTable();
    EXPECT_EQ(first.ListRows(false, false).size(), 3);
    EXPECT_TRUE(second.ListRows(false, false).isEmpty());
}

TEST_F(XmlStagingTest, RecipientNotACompany)
{
    db::exec(db, u"DELETE FROM Empresas WHERE codemp = '0001'"_s);
    xmporta::XmlStaging s(db, true);
    xmportatest::trustTestAuthority(s);
    // An unknown recipient is reported to the user and gives false; a file that fails the document
    // checks throws instead. Callers have to handle both.
    EXPECT_FALSE(s.LoadNote(kFile));
    EXPECT_TRUE(responder->lastText().startsWith(u"EMPRESA DESTINATÁRIA NÃO CADASTRADA!\r\nCNPJ: 44555666000181"_s));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ProdutoImportarXML"_s), 0);
}

TEST_F(XmlStagingTest, HostileOrForeignFileIsRefused)
{
    QTemporaryDir dir;
    const QString bomb = dir.filePath(u"bomba.xml"_s);
    QFile f(bomb);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The nested entities expand to a mere 16 letters, so the file is not one that could be turned
    // down for its size.
    f.write("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><nfeProc>&b;</nfeProc>");
    f.close();
    xmporta::XmlStaging s(db, true);
    xmportatest::trustTestAuthority(s);
    EXPECT_ANY_THROW(s.LoadNote(bomb));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ProdutoImportarXML"_s), 0);
}

// A note is believed only as the supplier signed it and SEFAZ authorised
// it: a value changed after the signature, a missing protocol or a document
// of another namespace is refused (or, for the doubts a user may overrule,
// kept only when asked, its purchase note marked), and a negative quantity
// never reaches the staging table.
TEST_F(XmlStagingTest, OnlyAnAuthentifiedNoteReachesThePurchaseNote)
{
    // In each case, asked tells whether the user is offered the choice to keep the note, and
    // refusal is a piece of the exception's text. Doubts about signature, certificate or protocol
    // may be overruled; a wrong namespace or a negative quantity may not.
    const struct {
        const char* what;
        QString file;
        bool asked;
        const char* refusal;
    } cases[] = {
        {"a value changed after the signature", notes().changedValue, true, "assinatura"},
        {"without the authorisation protocol", notes().withoutProtocol, true, "protocolo"},
        {"another namespace", notes().foreignNamespace, false, "não é uma NF-e"},
        {"no namespace", notes().noNamespace, false, "não é uma NF-e"},
        {"a negative quantity", notes().negative, false, "negativo"},
        {"changed and signed with another company's certificate", notes().otherCompany, true,
         "do CNPJ 11222333000181 (C=BR, O=ICP-Brasil, CN=QUALQUER PESSOA:11222333000181), não da raiz do CNPJ 77888999000181"},
        {"signed with a certificate not valid on the issue date", notes().outOfValidity, true,
         "CN=CONFECCOES PAULISTA SA:77888999000181\" não era válido em 2019-12-03T09:15:00-03:00"},
        {"a signed protocol changed after its signature", notes().protocolChanged, true, "a assinatura do protocolo não confere"},
        {"an unsigned protocol, and no certificate here to ask SEFAZ with", notes().protocolUnsigned, true,
         "o protocolo de autorização não traz assinatura e não foi confirmado na SEFAZ (nenhum certificado digital da"
         " empresa 0001 está configurado nesta estação"},
    };
    for (const auto& c : cases) {
        // The responder records messages across loads, so it is emptied for each case; otherwise
        // the count of questions below would include earlier ones.
        responder->clear();
        xmporta::XmlStaging s(db, true);
        xmportatest::trustTestAuthority(s);
        try {
            s.LoadNote(c.file);
            // Reached when LoadNote returns at all, even with false: these refusals must arrive as
            // exceptions.
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << c.what << ": " << e.what();
        }
        EXPECT_EQ(responder->texts().filter(xmporta::texts::Unverified).size(), c.asked ? 1 : 0) << c.what;
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM ProdutoImportarXML"_s), 0) << c.what;
    }

    // the note signed by the supplier, with the protocol SEFAZ signed, loads without a question
    responder->clear();
    xmporta::XmlStaging good(db, true);
    xmportatest::trustTestAuthority(good);
    ASSERT_TRUE(good.LoadNote(notes().good));
    EXPECT_TRUE(good.Unverified().isEmpty()) << good.Unverified().toStdString();
    EXPECT_TRUE(responder->texts().filter(xmporta::texts::Unverified).isEmpty());

    // the user's explicit choice keeps a changed note, and its purchase note says so
    xmporta::XmlStaging kept(db, false);
    xmportatest::trustTestAuthority(kept);
    // The answer has to be in place before LoadNote, which puts the question while it runs.
    responder->yes();
    ASSERT_TRUE(kept.LoadNote(notes().changedValue));
    EXPECT_TRUE(kept.Unverified().contains(u"assinatura"_s));
    complete(kept);
    ASSERT_TRUE(kept.Save().noteWritten);
    // The doubt must outlive the import: the mark is stored in the purchase note itself, where it
    // can be read after the staging rows are gone.
    EXPECT_TRUE(db::scalar(db, u"SELECT InfAdicional5 FROM Notven WHERE Status = 3"_s).toString().startsWith(xmporta::texts::UnverifiedMark));

    // a note signed by someone else is kept only the same way, with its reason
    responder->clear();
    xmporta::XmlStaging foreign(db, true);
    xmportatest::trustTestAuthority(foreign);
    responder->yes();
    ASSERT_TRUE(foreign.LoadNote(notes().otherCompany));
    // The filter picks out the one question about authenticity from whatever other messages the
    // load gives.
    EXPECT_EQ(responder->texts().filter(xmporta::texts::Unverified).size(), 1);
    EXPECT_TRUE(foreign.Unverified().contains(u"não da raiz do CNPJ 77888999000181"_s)) << foreign.Unverified().toStdString();
}

TEST_F(XmlStagingTest, PricingEdits)
{
    xmporta::XmlStaging s(db, true);
    xmportatest::trustTestAuthority(s);
    ASSERT_TRUE(s.LoadNote(kFile));
    // margin typed over the unit cost 11,00 (10,00 × 1,1): 50 % gives 16,50
    EXPECT_TRUE(s.SetValue(3, u"Margem"_s, u"50"_s));
    EXPECT_EQ(Money::fromDb(staged(3)->value(u"PrecoVenda"_s)), money("16,5"));
    EXPECT_EQ(Money::fromDb(staged(3)->value(u"Margem"_s)), money("50"));
    // Text that is no number is refused, and so is the purchase price, which SetValue does not let
    // the user edit.
    EXPECT_FALSE(s.SetValue(3, u"Margem"_s, u"abc"_s));
    EXPECT_FALSE(s.SetValue(3, u"PrecoCompra"_s, u"1"_s));
    // a box of 10: total 500 / 50 / 10 = 1,00, cost 1,10, sale over it
    EXPECT_TRUE(s.SetValue(3, u"QtdCaixa"_s, u"10"_s));
    EXPECT_EQ(Money::fromDb(staged(3)->value(u"PrecoCompra"_s)), money("1"));
    EXPECT_EQ(Money::fromDb(staged(3)->value(u"PrecoCustoUnitario"_s)), money("1,1"));
    // The typed margin of 50 is kept while the cost changes, and the price follows: 1,10 × 1,5 =
    // 1,65.
    EXPECT_EQ(Money::fromDb(staged(3)->value(u"PrecoVenda"_s)), money("1,65"));
    EXPECT_EQ(Money::fromDb(staged(3)->value(u"Margem"_s)), money("50"));
    // F7 over the purchase price, the margin shown over the cost
    s.ApplyMarginToAll(money("35"));
    // 1,00 × 1,35 = 1,35 is the sale price, but the row then shows 1,35 / 1,10 = 1,227, rounded to
    // 23. The margin applied and the margin shown therefore differ.
    EXPECT_EQ(Money::fromDb(staged(3)->value(u"PrecoVenda"_s)), money("1,35"));
    EXPECT_EQ(Money::fromDb(staged(3)->value(u"Margem"_s)), money("23"));
    // F8 and F9 only on new rows
    s.ApplyUnitToNew(u"PC"_s);
    // Brand 09 is not in Marcas and is still accepted here; brands are checked against the table
    // when saving.
    s.ApplyBrandToNew(u"09"_s);
    EXPECT_EQ(staged(1)->value(u"UND"_s).toString(), u"UN"_s);
    EXPECT_EQ(staged(3)->value(u"UND"_s).toString(), u"PC"_s);
    EXPECT_EQ(staged(2)->value(u"codmar"_s).toString(), u"09"_s);
    // F2 on the last row does nothing; F3 repeats the model's values
    EXPECT_FALSE(s.RepeatToNextRow(3, u"UND"_s));
    // A row does follow this one, but the quantity belongs to the item and is not among the fields
    // that can be repeated.
    EXPECT_FALSE(s.RepeatToNextRow(1, u"Qtd"_s));
    EXPECT_TRUE(s.RepeatModelToNextRow(1));
    EXPECT_EQ(staged(2)->value(u"Reffab"_s).toString(), u"REF-AZ"_s);
}

TEST_F(XmlStagingTest, LookupsAndProductLink)
{
    xmporta::XmlStaging s(db, true);
    xmportatest::trustTestAuthority(s);
    ASSERT_TRUE(s.LoadNote(kFile));
    // A code starting with an asterisk marks an inactive segment, which the lookup must leave out:
    // one result, not two.
    db::exec(db, u"INSERT INTO Segmento (codseg, nomseg) VALUES ('*9', 'INATIVO')"_s);
    const auto segments = s.SearchLookup(u"Segmento"_s, {u""_s, u""_s});
    ASSERT_EQ(segments.size(), 1);
    // The row is addressed by its product code here, not by its sequence number as in SetValue.
    s.ApplyLookup(u"Segmento"_s, staged(3)->value(u"Codprd"_s).toString(), segments.first());
    EXPECT_EQ(staged(3)->value(u"codseg"_s).toString(), u"01"_s);
    const auto found = s.SearchProducts({u""_s, u"CAMIS"_s});
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(found.first().value(1).toString().startsWith(u"CAMISA REF.: REF-AZ AZUL M PAULISTA"_s));
    // the product is already on row 1
    EXPECT_FALSE(s.LinkProduct(staged(3)->value(u"Codprd"_s).toString(), u"7891234567895"_s));
    EXPECT_EQ(responder->lastText(), xmporta::texts::ProductInNote);
}

TEST_F(XmlStagingTest, SaveCreatesRowsAndWritesTheNoteOnce)
{
    xmporta::XmlStaging s(db, true);
    xmportatest::trustTestAuthority(s);
    ASSERT_TRUE(s.LoadNote(kFile));
    // one row without a group: the note waits
    complete(s, false);
    // Save works row by row: the complete row 2 is created at once even though the note itself
    // waits for row 3.
    xmporta::SaveResult first = s.Save();
    EXPECT_EQ(first.incomplete, 1);
    EXPECT_EQ(first.created, 1);
    EXPECT_TRUE(responder->lastText().startsWith(u"NOTA NÃO INSERIDA:\r\n1 produtos com informações incompletas."_s));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Notven"_s), 0);

    // an unknown brand is refused with its own warning
    s.SetValue(3, u"Grupo"_s, u"01"_s);
    s.SetValue(3, u"Marca"_s, u"77"_s);
    EXPECT_EQ(s.Save().incomplete, 1);
    s.SetValue(3, u"Marca"_s, u"01"_s);

    // Counts what this call created. Row 2 exists since the first Save, so just row 3 is new, and
    // the message says 1 as well.
    const xmporta::SaveResult done = s.Save();
    EXPECT_EQ(done.incomplete, 0);
    EXPECT_EQ(done.created, 1);
    EXPECT_TRUE(done.noteWritten);
    EXPECT_EQ(responder->lastText(), u"NOTA INSERIDA:\r\n1 produtos inseridos."_s);
    const QString code3 = staged(3)->value(u"Codprd"_s).toString();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Prodto"_s), 3);
    // One stock row for each of the three companies, starting with nothing in stock; the goods are
    // not counted in by the import.
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM Estoq WHERE CodPrd = ? AND Atual = 0"_s, {code3}).toInt(), 3);
    // The catalogue receives the unit cost with freight, 10,00 × 1,1 = 11,00, rather than the
    // price in the XML.
    EXPECT_EQ(Money::fromDb(db::scalar(db, u"SELECT PrecoCompra FROM Estoq WHERE CodPrd = ? AND Codloj = '02'"_s, {code3})),
              money("11"));
    // The registered product is linked to the supplier too, not just the two new ones.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbProdutoFornecedor WHERE DocForn = '77888999000181'"_s), 3);

    const auto note = db::fetchOne(db, u"SELECT * FROM Notven"_s);
    ASSERT_TRUE(note.has_value());
    EXPECT_EQ(note->value(u"Status"_s).toInt(), 3);
    EXPECT_EQ(note->value(u"Numnfi"_s).toString(), u"000001"_s);
    EXPECT_EQ(note->value(u"Codope"_s).toString(), u"1102"_s);
    EXPECT_EQ(note->value(u"Serie"_s).toString(), u"001"_s);
    EXPECT_EQ(note->value(u"NumeroNF"_s).toString(), u"000045678"_s);
    // The access key repeats other fields of the note: 1912 is the year and month, then come the
    // supplier's CNPJ, model 55, series 001 and number 000045678.
    EXPECT_EQ(note->value(u"ChaveNFe"_s).toString(), u"35191277888999000181550010000456781000456782"_s);
    EXPECT_EQ(note->value(u"idEstoque"_s).toString(), u"0001"_s);
    // Products 1000,00 plus freight 100,00.
    EXPECT_EQ(Money::fromDb(note->value(u"Vlrnfi"_s)), money("1100"));
    EXPECT_EQ(Money::fromDb(note->value(u"Icms"_s)), money("18"));
    EXPECT_EQ(Money::fromDb(note->value(u"VIcms"_s)), money("45"));
    EXPECT_EQ(note->value(u"CodTrans"_s).toString(), u"001"_s);
    EXPECT_TRUE(note->value(u"dVenc1"_s).isNull());
    // the peer's items whole: description, quantities and values
    const auto items = db::fetchAll(db, u"SELECT * FROM Iteven ORDER BY Itens"_s);
    ASSERT_EQ(items.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(itemnumber::fromDb(items[i].value(u"Itens"_s)), i + 1) << "item numbers in the one stored form";
    EXPECT_EQ(items[1].value(u"Desprd"_s).toString().size(), 93);
    EXPECT_EQ(Money::fromDb(items[1].value(u"Qtdped"_s)), money("2,5"));
    EXPECT_EQ(Money::fromDb(items[1].value(u"Quanti"_s)), money("2,5"));
    // The item keeps the supplier's value; its freight share, which makes the cost 275,00, is not
    // added here.
    EXPECT_EQ(Money::fromDb(items[0].value(u"PrecoTotal"_s)), money("250"));
    EXPECT_EQ(items[0].value(u"CodPrd"_s).toString(), u"7891234567895"_s);
    EXPECT_EQ(items[2].value(u"UndPed"_s).toString(), u"UN"_s);

    // a second "Salvar" adds no note; loading again says so
    s.Save();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Notven"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Iteven"_s), 3);
    ASSERT_TRUE(s.LoadNote(kFile));
    EXPECT_TRUE(responder->texts().contains(xmporta::texts::AlreadyImported));
    // the next load matches the saved links
    EXPECT_TRUE(s.IsRegistered(2));
}

// The NF-e the suite's other readers are tested with: every item reaches
// its staging row with the reader's values.
TEST_F(XmlStagingTest, PeerDocumentsKeepTheirItems)
{
    const QStringList files = {u"dfe/tests/data/nfe-itens-combustivel.xml"_s, u"dfe/tests/data/nfe-itens-produto.xml"_s,
                               u"dfe/tests/data/nfe-itens-reforma.xml"_s,     u"dfe/tests/data/nfe-itens-simples.xml"_s,
                               u"dfe/tests/data/nfe-itens-st.xml"_s,          u"dfe/tests/data/nfeproc-ac.xml"_s,
                               u"programs/livrofix/tests/data/import/nfe-45678.xml"_s};
    // new products all: a registered one takes the catalogue's tax data
    db::exec(db, u"DELETE FROM Prodto"_s);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QString path = QStringLiteral(PEER_TEST_DATA) + u"/"_s + name;
        // The suite's own reader parses the same file and supplies the expected values, so the
        // test needs no copied figures.
        FscNFe::TFscNFe reader;
        ASSERT_TRUE(reader.NotasFiscais().LoadFromFile(path.toStdString()));
        const fscNFe::TNFe& nfe = reader.NotasFiscais().Items(0).NFe();
        // The load demands a registered recipient, and each document names its own, so the company
        // table is rebuilt around that one.
        db::exec(db, u"DELETE FROM Empresas"_s);
        db::exec(db, u"INSERT INTO Empresas (codemp, RazSoc, CodCgc) VALUES ('0001', 'DESTINO', ?)"_s,
                 {QString::fromStdString(nfe.dest.CNPJCPF)});
        xmporta::XmlStaging s(db, false);
        xmportatest::trustTestAuthority(s);
        // the peers' notes carry no signature of their own: kept by choice
        responder->yes();
        ASSERT_TRUE(s.LoadNote(path));
        EXPECT_FALSE(s.Unverified().isEmpty());
        // Equal to this document's item count alone, which also shows that the previous document's
        // rows were replaced.
        ASSERT_EQ(count(u"SELECT COUNT(*) FROM ProdutoImportarXML"_s), nfe.det.Count());
        for (int i = 0; i < nfe.det.Count(); ++i) {
            const fscNFe::TProd& p = nfe.det[i].prod;
            // Rows are keyed by the item number in the XML; where the reader has none, the
            // position counted from 1 stands in for it.
            const auto r = staged(p.nItem > 0 ? p.nItem : i + 1);
            ASSERT_TRUE(r.has_value());
            EXPECT_EQ(r->value(u"cProd"_s).toString(), QString::fromStdString(p.cProd));
            EXPECT_EQ(r->value(u"xProd"_s).toString(), QString::fromStdString(p.xProd).left(60));
            EXPECT_EQ(Money::fromDb(r->value(u"Qtd"_s)), p.qCom);
            EXPECT_EQ(Money::fromDb(r->value(u"PrecoPedido"_s)), p.vProd);
            EXPECT_EQ(Money::fromDb(r->value(u"DescontoTotal"_s)), p.vDesc);
            EXPECT_EQ(r->value(u"NCM"_s).toString(), QString::fromStdString(p.NCM));
            EXPECT_EQ(r->value(u"CEST"_s).toString(), QString::fromStdString(p.CEST));
            EXPECT_EQ(Money::fromDb(r->value(u"Icms"_s)), nfe.det[i].imposto.ICMS.pICMS);
        }
    }
}

TEST_F(XmlStagingTest, EmptyListSavesNothing)
{
    xmporta::XmlStaging s(db, true);
    xmportatest::trustTestAuthority(s);
    // Nothing has been loaded, so Save has to stop with a message instead of writing an empty
    // note.
    s.Save();
    EXPECT_EQ(responder->lastText(), xmporta::texts::NoNote);
}

} // namespace
