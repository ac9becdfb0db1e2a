// The checks before an NF-e is generated: every rule of the recipient and
// the identification in turn, exports, mobile phones, e-mail, tax ids with
// their check digits, state registrations and the items' bar codes.

#include "nfe/DllInscE32.h"
#include "nfe/NFeEntry.h"

#include <gtest/gtest.h>

#include <functional>

using namespace nfe;

namespace {

// Baseline for both checks: as it stands it passes CheckRecipient and CheckIdentification, so a
// case that changes one field can blame the result on that field. A new mandatory field in either
// check must get a valid value here, or the passing cases fail and the others may report the wrong
// rule.
EntryValues goodValues()
{
    EntryValues v;
    v.issuerStateKey = QStringLiteral("35");
    v.issuerCityKey = QStringLiteral("3550308");
    v.issuerState = QStringLiteral("SP");
    v.cfop = QStringLiteral("5102");
    v.destBairro = QStringLiteral("CENTRO");
    v.destLogradouro = QStringLiteral("RUA DAS FLORES");
    v.destCep = QStringLiteral("01310100");
    v.destNumero = QStringLiteral("10");
    // Bare digits, because the recipient's document is refused with punctuation; the case
    // "document letters" uses this same number in its written form.
    v.destDoc = QStringLiteral("11222333000181");
    // Ten digits with a 3 after the area code, so the mobile rule stays quiet; 11998765432 in the
    // cases below triggers it.
    v.destFone = QStringLiteral("1133334444");
    // Unlike the document, the registration is accepted with its dots. Changing the last digit
    // from 4 to 5 is enough to make it invalid for SP.
    v.destIE = QStringLiteral("110.042.490.114");
    v.destStateKey = QStringLiteral("35");
    v.destCityKey = QStringLiteral("3550308");
    v.destState = QStringLiteral("SP");
    return v;
}

IssuerProfile goodIssuer()
{
    IssuerProfile e;
    e.razao = QStringLiteral("LOJA MODELO LTDA");
    e.cnpj = QStringLiteral("11222333000181");
    e.ie = QStringLiteral("110.042.490.114");
    e.numero = QStringLiteral("100");
    e.cep = QStringLiteral("01310100");
    e.fone = QStringLiteral("1133334444");
    return e;
}

// A temporary item whose bar code is the variable part, with unit, origin and NCM filled so that
// the other item rules stay quiet. The field item keeps its default 0, which matters below where a
// failing position is compared.
TempItem item(const char* barcode)
{
    TempItem t;
    t.cstOrigem = QStringLiteral("0");
    t.ncm = QStringLiteral("22021000");
    t.und = QStringLiteral("UN");
    t.barras = QString::fromLatin1(barcode);
    return t;
}

} // namespace

// Runs CheckRecipient over a table of changes to the good values. The check returns nothing on
// success, otherwise the first broken rule with its message and the name of the control to focus,
// so the table also fixes the order of the rules.
TEST(EntryChecks, RecipientRulesInTheirOrder)
{
    struct Case {
        const char* name;
        // Changes the fresh copy in place; the second case replaces it by an empty EntryValues,
        // which breaks several later rules at once and still must report the two-letter bairro.
        std::function<void(EntryValues&)> change;
        const char* message;   // nullptr: passes
        const char* focus;
    };
    const Case cases[] = {
        {"all good", [](EntryValues&) {}, nullptr, ""},
        {"two-letter bairro first, even with everything empty",
         [](EntryValues& v) { v = EntryValues(); v.destBairro = QStringLiteral("AB"); },
         "Bairro menor que 3 caracteres!", "edtDestBairro"},
        {"street", [](EntryValues& v) { v.destLogradouro = QStringLiteral("R"); }, "Logradouro menor que 3 caracteres!", "edtDestLogradouro"},
        {"no cfop", [](EntryValues& v) { v.cfop.clear(); }, "você precisa informar o CFOP desta Operação", "cmbNatureza"},
        {"no cep", [](EntryValues& v) { v.destCep.clear(); }, "você precisa informar o Cep do Destinatário", "edtDestCep"},
        {"no number", [](EntryValues& v) { v.destNumero.clear(); }, "você precisa informar o número do Destinatário", "edtDestNumero"},
        {"cep letters", [](EntryValues& v) { v.destCep = QStringLiteral("0131A100"); },
         "Digite apenas algarismos numéricos no campo CEP do Destinatário", "edtDestCep"},
        {"document letters", [](EntryValues& v) { v.destDoc = QStringLiteral("11.222.333/0001-81"); },
         "Digite apenas algarismos numéricos no campo Documento do Destinatário", "edtDestDoc"},
        {"cnpj last digit changed", [](EntryValues& v) { v.destDoc = QStringLiteral("11222333000182"); },
         "CNPJ Informado  do Destinatário é Inválido. Favor Verificar o Mesmo.", "edtDestDoc"},
        {"cpf good", [](EntryValues& v) { v.destDoc = QStringLiteral("52998224725"); v.destIE.clear(); }, nullptr, ""},
        {"cpf bad", [](EntryValues& v) { v.destDoc = QStringLiteral("52998224726"); },
         "CPF Informado  do Destinatário é Inválido. Favor Verificar o Mesmo.", "edtDestDoc"},
        {"mobile phone", [](EntryValues& v) { v.destFone = QStringLiteral("11998765432"); },
         "Não é permitido informar Número de Celular do Destinatário", "edtDestFone"},
        {"phone letters", [](EntryValues& v) { v.destFone = QStringLiteral("11-3333"); },
         "Digite apenas algarismos numéricos no campo FONE do Destinatário", "edtDestFone"},
        {"no state", [](EntryValues& v) { v.destStateKey.clear(); }, "Selecione a UF do Destinatário", "cmbDestUF"},
        {"no city", [](EntryValues& v) { v.destCityKey.clear(); }, "Selecione o Município do Destinatário", "cmbDestMunicipio"},
        {"e-mail asked, none", [](EntryValues& v) { v.sendEmail = true; },
         "Digite o email do destinatário ou desmarque a opção de envio", "edtDestEmail"},
        {"bad e-mail without the box", [](EntryValues& v) { v.destEmail = QStringLiteral("compras"); },
         "O Email do destinatário está incorreto, corrija ou deixe em branco", "edtDestEmail"},
        {"good e-mail", [](EntryValues& v) { v.destEmail = QStringLiteral("compras@loja.com.br"); v.sendEmail = true; }, nullptr, ""},
        {"isento", [](EntryValues& v) { v.destIE = QStringLiteral("ISENTO"); }, nullptr, ""},
        {"ie of another state", [](EntryValues& v) { v.destIE = QStringLiteral("110.042.490.115"); },
         "IE do Destinatário é Inválida para a UF: SP. Favor Verificar a Mesma.", "edtDestIE"},
        {"unknown state", [](EntryValues& v) { v.destState = QStringLiteral("XX"); },
         "Parâmetros inválidos para realizar Verificação de IE do Destinatário.", "edtDestIE"},
        {"export without number, document and ie still needs the places",
         [](EntryValues& v) { v.cfop = QStringLiteral("7102"); v.destNumero.clear(); v.destDoc = QStringLiteral("AB-123"); v.destIE = QStringLiteral("X"); v.destCep = QStringLiteral("99999"); },
         "UF DE EMBARQUE PRECISA SER INFORMADA PARA NOTAS DE EXPORTAÇÃO.", "edtEmbUF"},
        {"export with the places",
         [](EntryValues& v) { v.cfop = QStringLiteral("7102"); v.destNumero.clear(); v.destDoc = QStringLiteral("AB-123");
                              // With the three places filled, CFOP 7102 passes although the number
                              // is empty and the document is AB-123. Under 5102 the same two
                              // values are refused, as the cases above show.
                              v.embUF = QStringLiteral("SP"); v.embLocal = QStringLiteral("SANTOS"); v.embDespacho = QStringLiteral("SANTOS"); },
         nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy per case, so that a change cannot leak into the next one.
        EntryValues v = goodValues();
        c.change(v);
        // The bar code is a good one, so the item rule cannot hide or replace the failure expected
        // from the recipient's fields.
        const auto f = NFeEntry::CheckRecipient(v, {item("7891000100103")});
        // On an unexpected failure the message is printed; the conditional keeps the empty
        // optional from being dereferenced when the check passes.
        if (!c.message) {
            EXPECT_FALSE(f.has_value()) << (f ? f->message.toStdString() : std::string());
            continue;
        }
        // ASSERT leaves the test here, because the two lines after it dereference f.
        ASSERT_TRUE(f.has_value());
        // Decoded as UTF-8 for the accents of the messages; the control names below are plain
        // ASCII, so Latin-1 is enough for them.
        EXPECT_EQ(f->message, QString::fromUtf8(c.message));
        EXPECT_EQ(f->focus, QString::fromLatin1(c.focus));
    }
}

// Covers the rules outside the recipient's own fields: bar codes through CheckRecipient, the
// issuer through CheckIdentification, and the NCM through CheckItems.
TEST(EntryChecks, BarCodesIdentificationAndItems)
{
    // 6 characters beginning 789 and 8 or more pass; 5 others or empty fail
    EXPECT_FALSE(NFeEntry::CheckRecipient(goodValues(), {item("789123"), item("12345678")}).has_value());
    // The good item comes first, so the check has to go on past it to find the bad one.
    for (const char* bad : {"12345", ""}) {
        const auto f = NFeEntry::CheckRecipient(goodValues(), {item("7891000100103"), item(bad)});
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->message, QStringLiteral("Existem Itens com Código de Barras Inválido"));
    }

    // The unchanged pair has to pass, otherwise the failures below would prove nothing about their
    // own change.
    EXPECT_FALSE(NFeEntry::CheckIdentification(goodValues(), goodIssuer()).has_value());
    struct Case {
        // Takes both objects because the identification is spread over them: state and city keys
        // sit in the entry values, the company's data in the profile.
        std::function<void(EntryValues&, IssuerProfile&)> change;
        const char* message;
    };
    // The phone 1199334444 has ten digits like the good 1133334444 and differs in the 9 after the
    // area code, so the mobile rule does not rest on length alone. The registration is given
    // without dots here, and a wrong last digit is still found.
    const Case cases[] = {
        {[](EntryValues& v, IssuerProfile&) { v.issuerStateKey.clear(); }, "Selecione a UF do Destinatário"},
        {[](EntryValues& v, IssuerProfile&) { v.issuerCityKey.clear(); }, "Selecione o Município do Destinatário"},
        {[](EntryValues&, IssuerProfile& e) { e.razao.clear(); }, "você precisa informar a Razao Social do Emitente"},
        {[](EntryValues&, IssuerProfile& e) { e.cnpj = QStringLiteral("11.222"); },
         "Digite apenas algarismos numéricos no campo CNPJ do Emitente."},
        {[](EntryValues&, IssuerProfile& e) { e.cnpj = QStringLiteral("11222333000180"); },
         "CNPJ Informado para o Emitente é Inválido. Favor Verificar o Mesmo."},
        {[](EntryValues&, IssuerProfile& e) { e.ie = QStringLiteral("110042490115"); },
         "IE Informada para o Emitente é Inválida para a UF Informada. Favor Verificar a Mesma."},
        {[](EntryValues&, IssuerProfile& e) { e.numero.clear(); }, "você precisa informar o Número do Endereço do Emitente"},
        {[](EntryValues&, IssuerProfile& e) { e.cep = QStringLiteral("01310-100"); }, "Digite apenas algarismos numéricos no campo CEP do Emitente"},
        {[](EntryValues&, IssuerProfile& e) { e.fone = QStringLiteral("1199334444"); }, "Não é permitido informar Número de Celular para o Emitente"},
    };
    for (const Case& c : cases) {
        EntryValues v = goodValues();
        IssuerProfile e = goodIssuer();
        c.change(v, e);
        const auto f = NFeEntry::CheckIdentification(v, e);
        // The expected message is printed because the table has no case names.
        ASSERT_TRUE(f.has_value()) << c.message;
        EXPECT_EQ(f->message, QString::fromUtf8(c.message));
    }

    // A good bar code with an empty NCM, so the NCM is the one thing left to object to.
    TempItem noNcm = item("7891000100103");
    noNcm.ncm.clear();
    const auto f = NFeEntry::CheckItems({item("7891000100103"), noNcm});
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->message, QStringLiteral("você precisa informar o Código NCM deste Item"));
    // A position counted from zero: the faulty item is the second of the list, hence 1. Both items
    // carry item number 0, so the value cannot come from that field.
    EXPECT_EQ(f->item, 1);
}

// The state-registration library's entry point, as the entry calls it: two
// 8-bit texts, 0 valid, 1 invalid for the state, 2 the parameters refused;
// "ISENTO" and an empty registration never reach it.
TEST(EntryChecks, StateRegistrationLibraryEntryPoint)
{
    // Pairs of registration and state with the expected answer. The good SP number gives 1 for RJ,
    // a known state it does not fit, but 2 for XX or an empty state, where no verdict is possible.
    const struct {
        const char* ie;
        const char* uf;
        int result;
    } cases[] = {
        {"110042490114", "SP", 0}, {"110042490115", "SP", 1}, {"110042490114", "RJ", 1},
        {"110042490114", "XX", 2}, {"110042490114", "", 2},   {"", "SP", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dllinsce32::ConsisteInscricaoEstadual(c.ie, c.uf), c.result) << c.ie << " " << c.uf;
    // XX makes the shortcut visible: the library answers 2 for that state, so a 0 here means that
    // the entry decided before calling it.
    EXPECT_EQ(nfe::NFeEntry::CheckStateRegistration(QStringLiteral("ISENTO"), QStringLiteral("XX")), 0);
    EXPECT_EQ(nfe::NFeEntry::CheckStateRegistration(QString(), QStringLiteral("XX")), 0);
    // A state in lower case is accepted by the entry, with the same verdict as SP.
    EXPECT_EQ(nfe::NFeEntry::CheckStateRegistration(QStringLiteral("110042490114"), QStringLiteral("sp")), 0);
}
