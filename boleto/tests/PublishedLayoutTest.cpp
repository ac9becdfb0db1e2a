// Each bank's remittance of the fixture's two slips, read back from the file
// field by field at the positions of the bank's published CNAB layout, and
// compared with what the slips were given. The positions and the expected
// values below are typed from the layouts and from the fixture's inputs; they
// do not come from the writers' record definitions.
//
// Reading rules of every CNAB layout: a numeric field ("9") is right-aligned
// and zero-filled, an alphanumeric one ("X") left-aligned and blank-filled.

#include "Fixtures.h"

#include "boleto/BoletoError.h"
#include "boleto/CnabText.h"
#include "boleto/TFscBoleto.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace boleto;

using namespace Qt::StringLiterals;

namespace {

// One expected field, with positions counted as the layouts print them. The value points at a
// string literal and is not owned. The name serves the failure text and takes no part in the
// comparison.
struct Field {
    int record;             // 1-based record of the file
    const char* name;
    int from, to;           // 1-based positions, inclusive
    char kind;              // '9' numeric, 'X' alphanumeric
    const char16_t* value;  // as given; the reader pads it to the field
};

// The remittance of the fixture's slips, the second payer with a guarantor,
// as the file's records (Windows-1252, CR LF).
QStringList remittance(TFscTipoCobranca tipo, QString* barcode1 = nullptr, QString* barcode2 = nullptr)
{
    // Removed with its contents when the function returns, so the file has to be read into memory
    // before then.
    QTemporaryDir tmp;
    TFscBoleto b;
    fixtures::configure(b, tipo);
    // Naming a guarantor on the second slip alone lets the tests check both sides of that field:
    // blank for the first slip, filled for the second.
    b.Titles().at(1)->Payer.Guarantor.Name = QStringLiteral("Avalista Exemplo SA");
    b.DirArqRemessa = tmp.filePath(QStringLiteral("r"));
    b.NomeArqRemessa = QStringLiteral("remessa.rem");
    b.ArqNumeracaoRemessa = tmp.filePath(QStringLiteral("n.txt"));
    // The 7 is the remittance number that the tests look for in the headers. The folder "r" has
    // not been created at this point, so generating the file has to create it.
    QFile f(b.GenerateRemittance(7));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The bar codes come from the same titles that were just written, so a test can compare the
    // own number in the two places. Callers that don't need them leave the pointers null.
    if (barcode1)
        *barcode1 = b.Banco().BuildBarcode(*b.Titles().at(0));
    if (barcode2)
        *barcode2 = b.Banco().BuildBarcode(*b.Titles().at(1));
    // Windows-1252 holds one character in one byte, so after decoding an index into the text is
    // still a position in the record, even behind an accented name. Decoding as UTF-8 would break
    // that on the "É" of JOSÉ.
    QStringDecoder decode("windows-1252");
    QString text = decode(f.readAll());
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    // Takes off the last CR LF, which would otherwise make split return an empty extra record: a
    // file of five records would count as six.
    text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

// A failed ASSERT leaves this function but not the test that called it, and the rest of the list
// then goes unchecked. That is why the tests assert the number of records first.
void expectFields(const QStringList& records, std::initializer_list<Field> fields)
{
    for (const Field& f : fields) {
        // Guards the at() below, which must not be called with an index beyond the list.
        ASSERT_LE(f.record, records.size()) << f.name;
        const int width = f.to - f.from + 1;
        const QString v = QString::fromUtf16(f.value);
        // The padding never shortens a value, so an expected text longer than its field could not
        // match any slice of the record. Stopping here shows that the table entry is wrong, not
        // the file.
        ASSERT_LE(v.size(), width) << f.name;
        // For example, u"5" at 161-173 becomes twelve zeros and a 5, and u"" in an alphanumeric
        // field becomes all blanks. A kind other than '9' is treated as alphanumeric.
        const QString expected = f.kind == '9' ? v.rightJustified(width, QLatin1Char('0'))
                                               : v.leftJustified(width, QLatin1Char(' '));
        // Turns the inclusive 1-based range into a 0-based start and a length: positions 111-120
        // are read as mid(110, 10).
        EXPECT_EQ(records.at(f.record - 1).mid(f.from - 1, width), expected)
            << "record " << f.record << ", " << f.name << " (" << f.from << "-" << f.to << ")";
    }
}

// Fields every CNAB 400 detail record of these banks shares, for the two
// slips at records r1 and r2. Bradesco's record has no state at 350-351.
void expectCommon400(const QStringList& r, int r1, int r2, const char16_t* bank, bool withState = true)
{
    // Amounts are in cents and dates are ddmmyy, so 150,00 is 15000 and 10 April 2025 is 100425.
    // The bank is a parameter because one layout writes zeros at 140-142 in place of its own
    // number. r1 and r2 differ per layout, since some put extra records between the slips.
    expectFields(r, {
        {r1, "seu número", 111, 120, 'X', u"000123/1-2"},
        {r1, "vencimento", 121, 126, '9', u"100425"},
        {r1, "valor do título", 127, 139, '9', u"15000"},
        {r1, "banco cobrador", 140, 142, '9', bank},
        {r1, "data de emissão", 151, 156, '9', u"100325"},
        {r1, "tipo de inscrição do pagador", 219, 220, '9', u"01"},
        {r1, "CPF do pagador", 221, 234, '9', u"12345678909"},
        {r1, "CEP do pagador", 327, 334, '9', u"01001000"},
        {r2, "seu número", 111, 120, 'X', u"000123/2-2"},
        {r2, "vencimento", 121, 126, '9', u"120525"},
        {r2, "valor do título", 127, 139, '9', u"123456"},
        {r2, "tipo de inscrição do pagador", 219, 220, '9', u"02"},
        {r2, "CNPJ do pagador", 221, 234, '9', u"11444777000161"},
        {r2, "CEP do pagador", 327, 334, '9', u"80000000"},
    });
    // Skipped for the layout whose second message runs over 335-394 and so covers the city and
    // state positions.
    if (withState)
        expectFields(r, {{r1, "UF do pagador", 350, 351, 'X', u"SP"}, {r2, "UF do pagador", 350, 351, 'X', u"PR"}});
    // Runs over the whole file, so fine and message records, header and trailer have to take part
    // in the numbering at 395-400 as well.
    for (qsizetype i = 0; i < r.size(); ++i)
        EXPECT_EQ(r.at(i).mid(394, 6), QString::number(i + 1).rightJustified(6, QLatin1Char('0'))) << "record " << i + 1;
}

} // namespace

// Covers the layout where a fine adds a record of type 2 after its title. The second title has no
// fine and so no such record.
TEST(PublishedLayout, Itau400)
{
    // The bar codes are not requested, as this test compares nothing with them.
    const QStringList r = remittance(TFscTipoCobranca::cobItau);
    ASSERT_EQ(r.size(), 5);   // header, title 1 and its fine record, title 2, trailer
    // The first slip's fine record takes place 3, which moves the second slip to record 4.
    expectCommon400(r, 2, 4, u"341");
    // Names and addresses were entered in mixed case and are expected in capitals with their
    // accents kept. The address joins street, number and complement. The fine of 2% is expected as
    // 200, and the date in its record as zeros, although the title has a due date.
    expectFields(r, {
        {1, "tipo de registro", 1, 1, '9', u"0"},
        {1, "operação", 2, 2, '9', u"1"},
        {1, "literal de remessa", 3, 9, 'X', u"REMESSA"},
        {1, "código do serviço", 10, 11, '9', u"01"},
        {1, "literal de serviço", 12, 26, 'X', u"COBRANCA"},
        {1, "agência", 27, 30, '9', u"1234"},
        {1, "zeros", 31, 32, '9', u"00"},
        {1, "conta", 33, 37, '9', u"56789"},
        {1, "DAC", 38, 38, '9', u"0"},
        {1, "nome da empresa", 47, 76, 'X', u"COMERCIAL QUORVEL LTDA"},
        {1, "código do banco", 77, 79, '9', u"341"},
        {1, "nome do banco", 80, 94, 'X', u"BANCO ITAU SA"},
        {1, "data de geração", 95, 100, '9', u"100325"},
        {2, "tipo de registro", 1, 1, '9', u"1"},
        {2, "código de inscrição", 2, 3, '9', u"02"},
        {2, "número de inscrição", 4, 17, '9', u"11222333000181"},
        {2, "agência", 18, 21, '9', u"1234"},
        {2, "zeros", 22, 23, '9', u"00"},
        {2, "conta", 24, 28, '9', u"56789"},
        {2, "DAC", 29, 29, '9', u"0"},
        {2, "nosso número", 63, 70, '9', u"1"},
        {2, "quantidade de moeda", 71, 83, '9', u"0"},
        {2, "número da carteira", 84, 86, '9', u"109"},
        {2, "código da carteira", 108, 108, 'X', u"I"},
        {2, "código de ocorrência", 109, 110, '9', u"01"},
        {2, "agência cobradora", 143, 147, '9', u"0"},
        {2, "espécie", 148, 149, '9', u"01"},
        {2, "aceite", 150, 150, 'X', u"N"},
        {2, "juros de 1 dia", 161, 173, '9', u"5"},
        {2, "desconto até", 174, 179, '9', u"050425"},
        {2, "valor do desconto", 180, 192, '9', u"500"},
        {2, "valor do IOF", 193, 205, '9', u"0"},
        {2, "abatimento", 206, 218, '9', u"0"},
        {2, "nome do pagador", 235, 264, 'X', u"JOSÉ DA CONCEIÇÃO"},
        {2, "logradouro", 275, 314, 'X', u"RUA DAS FLORES 120 APTO 3"},
        {2, "bairro", 315, 326, 'X', u"CENTRO"},
        {2, "cidade", 335, 349, 'X', u"SÃO PAULO"},
        {2, "sacador/avalista", 352, 381, 'X', u""},
        {2, "data de mora", 386, 391, '9', u"100425"},
        {2, "prazo de protesto", 392, 393, '9', u"05"},
        {3, "tipo de registro (multa)", 1, 1, '9', u"2"},
        {3, "código da multa (percentual)", 2, 2, 'X', u"2"},
        {3, "data da multa", 3, 10, '9', u"00000000"},
        {3, "multa", 11, 23, '9', u"200"},
        {4, "nosso número", 63, 70, '9', u"2"},
        {4, "aceite", 150, 150, 'X', u"A"},
        {4, "nome do pagador", 235, 264, 'X', u"MERCADO BOA VISTA LTDA"},
        {4, "cidade", 335, 349, 'X', u"CURITIBA"},
        {4, "sacador/avalista", 352, 381, 'X', u"AVALISTA EXEMPLO SA"},
        {5, "tipo de registro", 1, 1, '9', u"9"},
    });
}

// Covers the layout that splits the two message lines: the first goes into the detail record, the
// second into a record of type 2 that repeats wallet, agency, account and own number.
TEST(PublishedLayout, Bradesco400)
{
    const QStringList r = remittance(TFscTipoCobranca::cobBradesco);
    // The second title has no messages, so it adds no message record and the trailer is record 5.
    ASSERT_EQ(r.size(), 5);   // header, title 1 and its message record, title 2, trailer
    // This layout expects 000 as the collecting bank, though its header carries 237, and it has no
    // state field, hence the false.
    expectCommon400(r, 2, 4, u"000", false);
    // The own number's digit is worked out over wallet and number with weights 2 to 7 from the
    // right. For 09 00000000001 that is 1 x 2 + 9 x 7 = 65, remainder 10 by 11, digit 1. For
    // number 2 it is 67, remainder 1, for which the letter P is written. The field at 157-160
    // joins the protest code 06 and the five days 05.
    expectFields(r, {
        {1, "literal de remessa", 3, 9, 'X', u"REMESSA"},
        {1, "código da empresa", 27, 46, '9', u"4567890"},
        {1, "nome da empresa", 47, 76, 'X', u"COMERCIAL QUORVEL LTDA"},
        {1, "número do banco", 77, 79, '9', u"237"},
        {1, "nome do banco", 80, 94, 'X', u"BRADESCO"},
        {1, "data de gravação", 95, 100, '9', u"100325"},
        {1, "identificação do sistema", 109, 110, 'X', u"MX"},
        {1, "sequencial de remessa", 111, 117, '9', u"7"},
        {2, "identificação do registro", 1, 1, '9', u"1"},
        {2, "zero", 21, 21, '9', u"0"},
        {2, "carteira", 22, 24, '9', u"009"},
        {2, "agência", 25, 29, '9', u"1234"},
        {2, "conta corrente", 30, 36, '9', u"12345"},
        {2, "dígito da conta", 37, 37, 'X', u"6"},
        {2, "campo de multa", 66, 66, '9', u"2"},
        {2, "percentual de multa", 67, 70, '9', u"200"},
        {2, "nosso número", 71, 81, '9', u"1"},
        {2, "dígito do nosso número", 82, 82, 'X', u"1"},   // modulus 11, base 7, over 09 00000000001
        {2, "condição de emissão", 93, 93, '9', u"2"},
        {2, "ocorrência", 109, 110, '9', u"01"},
        {2, "agência depositária", 143, 147, '9', u"0"},
        {2, "espécie", 148, 149, '9', u"01"},
        {2, "identificação", 150, 150, 'X', u"N"},
        {2, "1ª e 2ª instrução (protestar em 5 dias)", 157, 160, '9', u"0605"},
        {2, "mora por dia", 161, 173, '9', u"5"},
        {2, "data limite do desconto", 174, 179, '9', u"050425"},
        {2, "valor do desconto", 180, 192, '9', u"500"},
        {2, "nome do pagador", 235, 274, 'X', u"JOSÉ DA CONCEIÇÃO"},
        {2, "endereço", 275, 314, 'X', u"RUA DAS FLORES 120 APTO 3"},
        {2, "CEP", 327, 331, '9', u"01001"},
        {2, "sufixo do CEP", 332, 334, '9', u"000"},
        {2, "2ª mensagem", 335, 394, 'X', u"REFERENTE À VENDA 000123"},
        {3, "tipo de registro (mensagem)", 1, 1, '9', u"2"},
        {3, "mensagem 1", 2, 81, 'X', u"NÃO RECEBER APÓS 30 DIAS"},
        {3, "carteira", 367, 369, '9', u"009"},
        {3, "agência", 370, 374, '9', u"1234"},
        {3, "conta corrente", 375, 381, '9', u"12345"},
        {3, "dígito da conta", 382, 382, 'X', u"6"},
        {3, "nosso número", 383, 393, '9', u"1"},
        {3, "dígito do nosso número", 394, 394, 'X', u"1"},
        {4, "nosso número", 71, 81, '9', u"2"},
        {4, "dígito do nosso número", 82, 82, 'X', u"P"},   // remainder 1
        {4, "identificação", 150, 150, 'X', u"N"},
        {4, "nome do pagador", 235, 274, 'X', u"MERCADO BOA VISTA LTDA"},
        {5, "identificação do registro", 1, 1, '9', u"9"},
    });
}

// Covers the form of the record for an agreement of seven digits, which has type 7 and an own
// number of 17 digits. It also checks that bar code and remittance carry the same number.
TEST(PublishedLayout, BancoDoBrasil400SevenDigitAgreement)
{
    QString bar1, bar2;
    const QStringList r = remittance(TFscTipoCobranca::cobBancoDoBrasil, &bar1, &bar2);
    // Unlike the layouts where the fine record depends on a fine, here the second title has one
    // too, with code 9 for no fine. Both titles therefore take two records.
    ASSERT_EQ(r.size(), 6);   // header, title 1 with its fine record, title 2 with its fine record, trailer
    // The details are records 2 and 4, each followed by its record of type 5.
    expectCommon400(r, 2, 4, u"001");
    // The own number at 64-80 is the agreement 1234567 followed by the title's number in ten
    // digits. The variation at 92-94 is the cedente's Modalidade, 019. The first message line goes
    // to the remarks at 352-391.
    expectFields(r, {
        {1, "literal de remessa", 3, 9, 'X', u"REMESSA"},
        {1, "prefixo da agência", 27, 30, '9', u"1234"},
        {1, "DV da agência", 31, 31, 'X', u"5"},
        {1, "conta corrente", 32, 39, '9', u"123456"},
        {1, "DV da conta", 40, 40, 'X', u"7"},
        {1, "complemento", 41, 46, '9', u"000000"},
        {1, "nome do cedente", 47, 76, 'X', u"COMERCIAL QUORVEL LTDA"},
        {1, "código do banco", 77, 79, '9', u"001"},
        {1, "nome do banco", 80, 94, 'X', u"BANCO DO BRASIL"},
        {1, "data de gravação", 95, 100, '9', u"100325"},
        {1, "sequencial da remessa", 101, 107, '9', u"7"},
        {1, "número do convênio líder", 130, 136, '9', u"1234567"},
        {2, "identificação do registro", 1, 1, '9', u"7"},
        {2, "tipo de inscrição do cedente", 2, 3, '9', u"02"},
        {2, "CNPJ do cedente", 4, 17, '9', u"11222333000181"},
        {2, "prefixo da agência", 18, 21, '9', u"1234"},
        {2, "DV da agência", 22, 22, 'X', u"5"},
        {2, "conta corrente", 23, 30, '9', u"123456"},
        {2, "DV da conta", 31, 31, 'X', u"7"},
        {2, "convênio", 32, 38, '9', u"1234567"},
        {2, "nosso número", 64, 80, '9', u"12345670000000001"},
        {2, "número da prestação", 81, 82, '9', u"00"},
        {2, "grupo de valor", 83, 84, '9', u"00"},
        {2, "variação da carteira", 92, 94, '9', u"019"},
        {2, "conta caução", 95, 95, '9', u"0"},
        {2, "número do borderô", 96, 101, '9', u"0"},
        {2, "carteira", 107, 108, '9', u"17"},
        {2, "comando", 109, 110, '9', u"01"},
        {2, "prefixo da agência cobradora", 143, 146, '9', u"0"},
        {2, "espécie", 148, 149, '9', u"01"},
        {2, "aceite", 150, 150, 'X', u"N"},
        {2, "juros de mora por dia", 161, 173, '9', u"5"},
        {2, "data limite do desconto", 174, 179, '9', u"050425"},
        {2, "valor do desconto", 180, 192, '9', u"500"},
        {2, "nome do sacado", 235, 271, 'X', u"JOSÉ DA CONCEIÇÃO"},
        {2, "bairro", 315, 326, 'X', u"CENTRO"},
        {2, "cidade", 335, 349, 'X', u"SÃO PAULO"},
        {2, "observações", 352, 391, 'X', u"REFERENTE À VENDA 000123"},
        {3, "tipo de registro", 1, 1, '9', u"5"},
        {3, "tipo de serviço (multa)", 2, 3, '9', u"99"},
        {3, "código da multa (percentual)", 4, 4, '9', u"2"},
        {3, "data de início da multa", 5, 10, '9', u"100425"},
        {3, "percentual da multa", 11, 22, '9', u"200"},
        {4, "nosso número", 64, 80, '9', u"12345670000000002"},
        {4, "aceite", 150, 150, 'X', u"A"},
        {4, "nome do sacado", 235, 271, 'X', u"MERCADO BOA VISTA LTDA"},
        {5, "código da multa (sem multa)", 4, 4, '9', u"9"},
        {6, "identificação do registro", 1, 1, '9', u"9"},
    });
    // The bar code of a seven-digit agreement carries six zeros and the own
    // number in positions 20 to 42, then the wallet.
    EXPECT_EQ(bar1.mid(19, 6), u"000000");
    // Compares the two outputs with each other instead of with a typed value: positions 26-42 of
    // the bar code against 64-80 of the detail record. r.at(1) is record 2, as the list counts
    // from 0.
    EXPECT_EQ(bar1.mid(25, 17), r.at(1).mid(63, 17));
    // The second title's detail is record 4, after the fine record of the first.
    EXPECT_EQ(bar2.mid(25, 17), r.at(3).mid(63, 17));
    // The wallet fills the last two of the 44 positions, 43 and 44.
    EXPECT_EQ(bar1.mid(42, 2), u"17");
}

// Covers the layout with one record per message line and a trailer that carries a count and a
// total. It also checks the own number's digit in both outputs.
TEST(PublishedLayout, Santander400)
{
    QString bar1, bar2;
    const QStringList r = remittance(TFscTipoCobranca::cobSantander, &bar1, &bar2);
    // The two message lines of the first title make records 3 and 4. The second title has none.
    ASSERT_EQ(r.size(), 6);   // header, title 1 and its two message records, title 2, trailer
    // The message records push the second slip to record 5.
    expectCommon400(r, 2, 5, u"033");
    // The own number is followed by its digit: number 1 gives 1 x 2 = 2 and 11 - 2 = 9, so 19;
    // number 2 gives 4 and 7, so 27. The collecting agency 12345 is agency 1234 with its digit 5.
    // The address is expected without the payer's complement. In the trailer, 6 equals the number
    // of records in the file, and 138456 is 15000 + 123456.
    expectFields(r, {
        {1, "literal de remessa", 3, 9, 'X', u"REMESSA"},
        {1, "código de transmissão", 27, 46, '9', u"12340123456789012345"},
        {1, "nome do beneficiário", 47, 76, 'X', u"COMERCIAL QUORVEL LTDA"},
        {1, "código do banco", 77, 79, '9', u"033"},
        {1, "nome do banco", 80, 94, 'X', u"SANTANDER"},
        {1, "data de gravação", 95, 100, '9', u"100325"},
        {1, "zeros", 101, 116, '9', u"0"},
        {2, "código do registro", 1, 1, '9', u"1"},
        {2, "tipo de inscrição do beneficiário", 2, 3, '9', u"02"},
        {2, "CNPJ do beneficiário", 4, 17, '9', u"11222333000181"},
        {2, "código de transmissão", 18, 37, '9', u"12340123456789012345"},
        {2, "nosso número com dígito", 63, 70, '9', u"00000019"},
        {2, "informação de multa", 78, 78, '9', u"4"},
        {2, "percentual de multa", 79, 82, '9', u"200"},
        {2, "unidade de valor moeda corrente", 83, 84, '9', u"00"},
        {2, "valor do título em outra unidade", 85, 97, '9', u"0"},
        {2, "data para cobrança de multa", 102, 107, '9', u"000000"},
        {2, "código da carteira", 108, 108, '9', u"5"},
        {2, "código da ocorrência", 109, 110, '9', u"01"},
        {2, "agência cobradora", 143, 147, '9', u"12345"},
        {2, "espécie", 148, 149, '9', u"01"},
        {2, "primeira instrução (protestar)", 157, 158, '9', u"06"},
        {2, "mora por dia", 161, 173, '9', u"5"},
        {2, "data limite do desconto", 174, 179, '9', u"050425"},
        {2, "valor do desconto", 180, 192, '9', u"500"},
        {2, "nome do pagador", 235, 274, 'X', u"JOSÉ DA CONCEIÇÃO"},
        {2, "endereço", 275, 314, 'X', u"RUA DAS FLORES 120"},
        {2, "bairro", 315, 326, 'X', u"CENTRO"},
        {2, "município", 335, 349, 'X', u"SÃO PAULO"},
        {2, "sacador/avalista", 352, 381, 'X', u""},
        {2, "identificador do complemento", 383, 383, 'X', u"I"},
        {2, "complemento (conta e dígito)", 384, 385, '9', u"34"},
        {2, "dias para protesto", 392, 393, '9', u"05"},
        {3, "código do registro (mensagem)", 1, 1, '9', u"2"},
        {4, "código do registro (mensagem)", 1, 1, '9', u"2"},
        {5, "nosso número com dígito", 63, 70, '9', u"00000027"},
        {5, "nome do pagador", 235, 274, 'X', u"MERCADO BOA VISTA LTDA"},
        {5, "sacador/avalista", 352, 381, 'X', u"AVALISTA EXEMPLO SA"},
        {6, "código do registro", 1, 1, '9', u"9"},
        {6, "quantidade de documentos", 2, 7, '9', u"6"},
        {6, "valor total dos títulos", 8, 20, '9', u"138456"},
    });
    // The bar code carries the own number in twelve digits and its check
    // digit (positions 28 to 40); the remittance the same number.
    EXPECT_EQ(bar1.mid(27, 13), u"0000000000019");
    // The remittance has eight positions for number and digit, 00000027, and the bar code
    // thirteen. Both must end in the same 27.
    EXPECT_EQ(bar2.mid(27, 13), u"0000000000027");
}

// Covers the layout that sends the fine as an amount with a date, within the detail record itself,
// so no fine record is expected.
TEST(PublishedLayout, Caixa400)
{
    const QStringList r = remittance(TFscTipoCobranca::cobCaixaEconomica);
    // Both message lines fit into the one message record, so the first title takes two records and
    // the second takes one.
    ASSERT_EQ(r.size(), 5);   // header, title 1 and its message record, title 2, trailer
    // The second slip follows the message record of the first, at record 4.
    expectCommon400(r, 2, 4, u"104");
    // Wallet RG is expected as 01 at 107-108 and as the 14 in front of the own number. The fine is
    // computed from the title: 2% of 150,00 is 3,00, written 300. Positions 392-393 change meaning
    // with the title: 05 days for protest on the first, 99 as the term for return on the second,
    // which has no protest date.
    expectFields(r, {
        {1, "literal de remessa", 3, 9, 'X', u"REMESSA"},
        {1, "agência", 27, 30, '9', u"1234"},
        {1, "código do beneficiário", 31, 36, '9', u"123456"},
        {1, "nome da empresa", 47, 76, 'X', u"COMERCIAL QUORVEL LTDA"},
        {1, "código do banco", 77, 79, '9', u"104"},
        {1, "nome do banco", 80, 94, 'X', u"C ECON FEDERAL"},
        {1, "data de geração", 95, 100, '9', u"100325"},
        {1, "sequencial da remessa", 390, 394, '9', u"7"},
        {2, "código do registro", 1, 1, '9', u"1"},
        {2, "tipo de inscrição", 2, 3, '9', u"02"},
        {2, "CNPJ", 4, 17, '9', u"11222333000181"},
        {2, "agência", 18, 21, '9', u"1234"},
        {2, "código do beneficiário", 22, 27, '9', u"123456"},
        {2, "emissão do boleto (beneficiário)", 28, 28, '9', u"2"},
        {2, "comissão de permanência", 30, 31, '9', u"00"},
        {2, "modalidade do nosso número", 57, 58, '9', u"14"},
        {2, "nosso número", 59, 73, '9', u"1"},
        {2, "código da carteira", 107, 108, '9', u"01"},
        {2, "código da ocorrência", 109, 110, '9', u"01"},
        {2, "agência cobradora", 143, 147, '9', u"0"},
        {2, "espécie", 148, 149, '9', u"01"},
        {2, "aceite", 150, 150, 'X', u"N"},
        {2, "primeira instrução (protestar)", 157, 158, '9', u"01"},
        {2, "juros de mora", 161, 173, '9', u"5"},
        {2, "data do desconto", 174, 179, '9', u"050425"},
        {2, "valor do desconto", 180, 192, '9', u"500"},
        {2, "nome do pagador", 235, 274, 'X', u"JOSÉ DA CONCEIÇÃO"},
        {2, "bairro", 315, 326, 'X', u"CENTRO"},
        {2, "cidade", 335, 349, 'X', u"SÃO PAULO"},
        {2, "data da multa", 352, 357, '9', u"100425"},
        {2, "valor da multa (2% de 150,00)", 358, 367, '9', u"300"},
        {2, "sacador/avalista", 368, 389, 'X', u""},
        {2, "terceira instrução", 390, 391, '9', u"00"},
        {2, "prazo de protesto", 392, 393, '9', u"05"},
        {2, "código da moeda", 394, 394, '9', u"1"},
        {3, "código do registro (mensagem)", 1, 1, '9', u"2"},
        {4, "nosso número", 59, 73, '9', u"2"},
        {4, "aceite", 150, 150, 'X', u"A"},
        {4, "nome do pagador", 235, 274, 'X', u"MERCADO BOA VISTA LTDA"},
        {4, "sacador/avalista", 368, 389, 'X', u"AVALISTA EXEMPLO SA"},
        {4, "prazo de devolução", 392, 393, '9', u"99"},
        {5, "código do registro", 1, 1, '9', u"9"},
    });
}

// Covers the layout in which a title takes exactly one record, even with a fine and messages. The
// own number is checked against the bar code.
TEST(PublishedLayout, Hsbc400)
{
    QString bar1, bar2;
    const QStringList r = remittance(TFscTipoCobranca::cobHSBC, &bar1, &bar2);
    // Header and trailer plus one record for each title; an extra record here would shift the
    // second slip.
    ASSERT_EQ(r.size(), 4);   // header, two titles, trailer
    // The details follow each other directly, at records 2 and 3.
    expectCommon400(r, 2, 3, u"399");
    // The account field of eleven digits is agency 1234, account 12345 and the two digits 67 run
    // together, and the agency also stands in a field of its own before it. Wallet CSB is expected
    // as the single digit 1.
    expectFields(r, {
        {1, "literal de remessa", 3, 9, 'X', u"REMESSA"},
        {1, "zero", 27, 27, '9', u"0"},
        {1, "agência", 28, 31, '9', u"1234"},
        {1, "sub-conta", 32, 33, '9', u"55"},
        {1, "conta corrente", 34, 44, '9', u"12341234567"},
        {1, "nome do cliente", 47, 76, 'X', u"COMERCIAL QUORVEL LTDA"},
        {1, "código do banco", 77, 79, '9', u"399"},
        {1, "nome do banco", 80, 94, 'X', u"HSBC"},
        {1, "data de gravação", 95, 100, '9', u"100325"},
        {1, "densidade", 101, 105, '9', u"01600"},
        {1, "sigla", 106, 108, 'X', u"BPI"},
        {1, "sigla do layout", 111, 117, 'X', u"LANCV08"},
        {2, "código do registro", 1, 1, '9', u"1"},
        {2, "código de inscrição", 2, 3, '9', u"02"},
        {2, "CNPJ", 4, 17, '9', u"11222333000181"},
        {2, "zero", 18, 18, '9', u"0"},
        {2, "agência", 19, 22, '9', u"1234"},
        {2, "sub-conta", 23, 24, '9', u"55"},
        {2, "conta corrente", 25, 35, '9', u"12341234567"},
        {2, "carteira", 108, 108, '9', u"1"},
        {2, "código da ocorrência", 109, 110, '9', u"01"},
        {2, "agência depositária", 143, 147, '9', u"0"},
        {2, "espécie (duplicata mercantil)", 148, 149, '9', u"01"},
        {2, "aceite", 150, 150, 'X', u"N"},
        {2, "mora por dia", 161, 173, '9', u"5"},
        {2, "data limite do desconto", 174, 179, '9', u"050425"},
        {2, "valor do desconto", 180, 192, '9', u"500"},
        {2, "nome do pagador", 235, 274, 'X', u"JOSÉ DA CONCEIÇÃO"},
        {2, "endereço", 275, 312, 'X', u"RUA DAS FLORES 120 APTO 3"},
        {2, "bairro", 315, 326, 'X', u"CENTRO"},
        {2, "cidade", 335, 349, 'X', u"SÃO PAULO"},
        {2, "sacador/avalista", 352, 390, 'X', u""},
        {2, "prazo de protesto", 392, 393, '9', u"05"},
        {2, "tipo de moeda", 394, 394, '9', u"9"},
        {3, "espécie (duplicata mercantil)", 148, 149, '9', u"01"},
        {3, "nome do pagador", 235, 274, 'X', u"MERCADO BOA VISTA LTDA"},
        {3, "sacador/avalista", 352, 390, 'X', u"AVALISTA EXEMPLO SA"},
        {4, "código do registro", 1, 1, '9', u"9"},
    });
    // Wallet CSB: the bar code carries the own number and its digit in
    // positions 20 to 30, the remittance in 63 to 73.
    EXPECT_EQ(bar1.mid(19, 11), r.at(1).mid(62, 11));
    // Bar code positions 20-30 against 63-73 of record 3, the second title's detail. Comparing the
    // outputs covers the check digit without repeating its calculation here.
    EXPECT_EQ(bar2.mid(19, 11), r.at(2).mid(62, 11));
}

// Covers the layout of 240 columns, where a title is spread over four segments and the records are
// counted per batch and per file. Dates have four-digit years here, so the common checks of the
// 400-column layouts are not used.
TEST(PublishedLayout, Sicoob240)
{
    QString bar1, bar2;
    const QStringList r = remittance(TFscTipoCobranca::cobBancoob, &bar1, &bar2);
    // Four frame records and 2 x 4 segments. The first title is in records 3 to 6 and the second
    // in 7 to 10, which the record numbers below rely on.
    ASSERT_EQ(r.size(), 12);   // file and batch headers, P Q R S for each title, batch and file trailers
    // Texts go as given: this layout does not upper-case them.
    for (const QString& rec : r)
        EXPECT_EQ(rec.size(), 240);
    // Segments are numbered through the batch and do not restart with a title, so the second
    // title's P is number 5. The batch trailer counts 10 records: its header, eight segments and
    // itself. The file trailer counts all 12. Document kind DM is 02 in this layout, against 01 in
    // the others. The first title has protest code 1 with 05 days, the second has code 3.
    expectFields(r, {
        {1, "banco", 1, 3, '9', u"756"},
        {1, "lote", 4, 7, '9', u"0000"},
        {1, "tipo de registro", 8, 8, '9', u"0"},
        {1, "tipo de inscrição", 18, 18, '9', u"2"},
        {1, "CNPJ", 19, 32, '9', u"11222333000181"},
        {1, "agência", 53, 57, '9', u"3069"},
        {1, "DV da agência", 58, 58, 'X', u"8"},
        {1, "conta", 59, 70, '9', u"12345"},
        {1, "DV da conta", 71, 71, 'X', u"6"},
        {1, "nome da empresa", 73, 102, 'X', u"Comercial Quorvel Ltda"},
        {1, "nome do banco", 103, 132, 'X', u"SICOOB"},
        {1, "código remessa", 143, 143, '9', u"1"},
        {1, "data de geração", 144, 151, '9', u"10032025"},
        {1, "hora de geração", 152, 157, '9', u"143015"},
        {1, "sequência do arquivo", 158, 163, '9', u"7"},
        {1, "versão do layout do arquivo", 164, 166, '9', u"081"},
        {2, "lote", 4, 7, '9', u"0001"},
        {2, "tipo de registro", 8, 8, '9', u"1"},
        {2, "operação", 9, 9, 'X', u"R"},
        {2, "serviço", 10, 11, '9', u"01"},
        {2, "versão do layout do lote", 14, 16, '9', u"040"},
        {2, "tipo de inscrição", 18, 18, '9', u"2"},
        {2, "CNPJ", 19, 33, '9', u"11222333000181"},
        {2, "agência", 54, 58, '9', u"3069"},
        {2, "DV da agência", 59, 59, 'X', u"8"},
        {2, "conta", 60, 71, '9', u"12345"},
        {2, "DV da conta", 72, 72, 'X', u"6"},
        {2, "nome da empresa", 74, 103, 'X', u"Comercial Quorvel Ltda"},
        {2, "número remessa", 184, 191, '9', u"7"},
        {2, "data de gravação", 192, 199, '9', u"10032025"},
        {3, "tipo de registro", 8, 8, '9', u"3"},
        {3, "sequencial no lote", 9, 13, '9', u"1"},
        {3, "segmento", 14, 14, 'X', u"P"},
        {3, "movimento", 16, 17, '9', u"01"},
        {3, "agência", 18, 22, '9', u"3069"},
        {3, "DV da agência", 23, 23, 'X', u"8"},
        {3, "conta", 24, 35, '9', u"12345"},
        {3, "DV da conta", 36, 36, 'X', u"6"},
        {3, "parcela", 48, 49, '9', u"01"},
        {3, "modalidade", 50, 51, '9', u"01"},
        {3, "carteira", 58, 58, '9', u"1"},
        {3, "número do documento", 63, 77, 'X', u"000123/1-2"},
        {3, "vencimento", 78, 85, '9', u"10042025"},
        {3, "valor nominal", 86, 100, '9', u"15000"},
        {3, "agência cobradora", 101, 105, '9', u"0"},
        {3, "espécie (duplicata mercantil)", 107, 108, '9', u"02"},
        {3, "aceite", 109, 109, 'X', u"N"},
        {3, "data de emissão", 110, 117, '9', u"10032025"},
        {3, "código de juros (valor por dia)", 118, 118, '9', u"1"},
        {3, "data de juros", 119, 126, '9', u"10042025"},
        {3, "juros por dia", 127, 141, '9', u"5"},
        {3, "data do desconto", 143, 150, '9', u"05042025"},
        {3, "valor do desconto", 151, 165, '9', u"500"},
        {3, "IOF", 166, 180, '9', u"0"},
        {3, "abatimento", 181, 195, '9', u"0"},
        {3, "código de protesto", 221, 221, '9', u"1"},
        {3, "prazo de protesto", 222, 223, '9', u"05"},
        {3, "moeda", 228, 229, '9', u"09"},
        {4, "segmento", 14, 14, 'X', u"Q"},
        {4, "sequencial no lote", 9, 13, '9', u"2"},
        {4, "tipo de inscrição do pagador", 18, 18, '9', u"1"},
        {4, "CPF do pagador", 19, 33, '9', u"12345678909"},
        {4, "nome do pagador", 34, 73, 'X', u"José da Conceição"},
        {4, "endereço", 74, 113, 'X', u"Rua das Flores 120 apto 3"},
        {4, "bairro", 114, 128, 'X', u"Centro"},
        {4, "CEP", 129, 133, '9', u"01001"},
        {4, "sufixo do CEP", 134, 136, '9', u"000"},
        {4, "cidade", 137, 151, 'X', u"São Paulo"},
        {4, "UF", 152, 153, 'X', u"SP"},
        {4, "nome do sacador/avalista", 170, 209, 'X', u""},
        {5, "segmento", 14, 14, 'X', u"R"},
        {5, "código da multa (percentual)", 66, 66, '9', u"2"},
        {5, "multa", 75, 89, '9', u"200"},
        {6, "segmento", 14, 14, 'X', u"S"},
        {7, "segmento", 14, 14, 'X', u"P"},
        {7, "sequencial no lote", 9, 13, '9', u"5"},
        {7, "vencimento", 78, 85, '9', u"12052025"},
        {7, "valor nominal", 86, 100, '9', u"123456"},
        {7, "aceite", 109, 109, 'X', u"A"},
        {7, "código de protesto (não protestar)", 221, 221, '9', u"3"},
        {8, "tipo de inscrição do pagador", 18, 18, '9', u"2"},
        {8, "CNPJ do pagador", 19, 33, '9', u"11444777000161"},
        {8, "nome do pagador", 34, 73, 'X', u"Mercado Boa Vista Ltda"},
        {8, "nome do sacador/avalista", 170, 209, 'X', u"Avalista Exemplo SA"},
        {11, "lote", 4, 7, '9', u"0001"},
        {11, "tipo de registro", 8, 8, '9', u"5"},
        {11, "quantidade de registros do lote", 18, 23, '9', u"10"},
        {11, "quantidade de títulos em cobrança simples", 24, 29, '9', u"2"},
        {11, "valor total dos títulos em cobrança simples", 30, 46, '9', u"138456"},
        {12, "lote", 4, 7, '9', u"9999"},
        {12, "tipo de registro", 8, 8, '9', u"9"},
        {12, "quantidade de lotes", 18, 23, '9', u"1"},
        {12, "quantidade de registros", 24, 29, '9', u"12"},
    });
    // The bar code carries the own number and its digit in positions 34 to
    // 41; segment P in 38 to 47.
    EXPECT_EQ(r.at(2).mid(37, 10), QStringLiteral("00") + bar1.mid(33, 8));
    // Segment P has ten positions for number and digit, two more than the bar code, so the eight
    // digits are compared behind "00". Record 7 is the second title's segment P.
    EXPECT_EQ(r.at(6).mid(37, 10), QStringLiteral("00") + bar2.mid(33, 8));
}

// ------------------------------------------------ what the layouts refuse

namespace {

// Turns an expected failure into text, so that a test can compare the message and not merely the
// fact that something was thrown. An exception that is not an Error passes through and fails the
// test.
QString failureOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.message();
    }
    // Readable text instead of an empty string, so a comparison that fails because nothing was
    // thrown says so.
    return QStringLiteral("(no failure)");
}

// A component with one plain slip of the bank, writing into a temporary folder.
struct OneSlip {
    // Declared before the component, so it is destroyed after it, and the folder is there as long
    // as the component is.
    QTemporaryDir tmp;
    TFscBoleto b;
    // Points to a title owned by b and is valid as long as this object lives.
    TFscTitulo* t = nullptr;
    // Tests that choose the own number themselves pass an empty one, because the wallet or
    // agreement has to be set before the number.
    explicit OneSlip(TFscTipoCobranca tipo, const QString& ourNumber = QStringLiteral("1"))
    {
        // Has to come before plainTitle, which takes the wallet from the selected bank and sets
        // the own number under the cedente's agreement.
        fixtures::configureCedente(b, tipo);
        t = &fixtures::plainTitle(b, ourNumber);
        // plainTitle leaves the kind unset. A kind that the layouts accept is needed here, so that
        // a refusal can be put down to the one value a test spoils.
        t->DocumentKind = QStringLiteral("DM");
        b.DirArqRemessa = tmp.filePath(QStringLiteral("r"));
        b.NomeArqRemessa = QStringLiteral("remessa.rem");
        b.ArqNumeracaoRemessa = tmp.filePath(QStringLiteral("n.txt"));
    }
    // Checks both traces a remittance leaves: the file and the used number. A refused remittance
    // must not use up a number, so the next one is still 1. This holds just for a new folder,
    // before any successful call.
    bool wroteNothing() const
    {
        return !QFile::exists(tmp.filePath(QStringLiteral("r/remessa.rem"))) && b.NextRemittanceNumber() == 1;
    }
};

} // namespace

// Runs three bad values against every bank, through the bar code alone and through the whole
// remittance, and then the values at the edge that must pass.
TEST(Refusals, AmountsAndDueDatesTheBarcodeCannotCarry)
{
    struct Case {
        const char* what;
        // Changes one thing in a title that is otherwise valid.
        std::function<void(TFscTitulo&)> spoil;
        // Compared with startsWith, so text that follows this beginning does not matter to the
        // test.
        const char16_t* message;   // the start of the failure
    };
    // Each value lies close to its limit: 10000000000 cents is 100.000.000,00, one cent more than
    // ten digits can hold, and 6 October 1997 is one day before the factor base.
    const Case cases[] = {
        {"negative amount", [](TFscTitulo& t) { t.SetDocumentAmount(Money::fromCents(-100)); },
         u"Valor do documento negativo"},
        {"amount above 99.999.999,99",
         [](TFscTitulo& t) { t.SetDocumentAmount(Money::fromCents(10000000000)); },
         u"Valor do documento acima de 99.999.999,99"},
        {"due date before 07/10/1997", [](TFscTitulo& t) { t.SetDueDate(QDate(1997, 10, 6)); },
         u"Vencimento 06/10/1997 anterior a 07/10/1997"},
    };
    for (const fixtures::Bank& bank : fixtures::banks()) {
        for (const Case& c : cases) {
            // A new slip and folder for each case, so that neither a spoiled title nor a file from
            // the case before can affect the result.
            OneSlip s(bank.tipo);
            c.spoil(*s.t);
            // The bar code is asked for first and on its own, since the check has to work without
            // a remittance being made.
            EXPECT_TRUE(failureOf([&] { s.b.Banco().BuildBarcode(*s.t); }).startsWith(QString::fromUtf16(c.message)))
                << bank.name << ": " << c.what;
            // The remittance must report the same cause, not a later failure of a field that
            // cannot hold the value.
            EXPECT_TRUE(failureOf([&] { s.b.GenerateRemittance(1); }).startsWith(QString::fromUtf16(c.message)))
                << bank.name << ": " << c.what;
            EXPECT_TRUE(s.wroteNothing()) << bank.name << ": " << c.what;
        }
        // The largest amount the ten digits hold, and the day after the
        // factor base, are accepted.
        OneSlip s(bank.tipo);
        // Fills all ten positions of the amount, so a limit set one cent too low would show here.
        s.t->SetDocumentAmount(Money::fromCents(9999999999));
        s.t->SetDueDate(QDate(1997, 10, 8));
        const QString code = s.b.Banco().BuildBarcode(*s.t);
        // Positions 6-9 hold the due-date factor, 1 for the day after the base. The bank, the
        // currency and the general check digit stand before it.
        EXPECT_EQ(code.mid(5, 4), u"0001") << bank.name;
        // Positions 10-19, the amount in cents.
        EXPECT_EQ(code.mid(9, 10), u"9999999999") << bank.name;
        // Must pass in every layout: none may have a narrower limit than the bar code.
        EXPECT_NO_THROW(s.b.GenerateRemittance(1)) << bank.name;
    }
}

// The bar code does not hold these amounts, so the refusal has to come from the remittance. It is
// expected from every bank, with the same wording.
TEST(Refusals, NegativeAmountsOfTheRemittance)
{
    // The first member is the word the message uses for the amount, and it also identifies the
    // case when a check fails.
    const std::pair<const char*, std::function<void(TFscTitulo&)>> cases[] = {
        {"juros", [](TFscTitulo& t) { t.InterestAmount = Money::fromCents(-5); }},
        {"desconto", [](TFscTitulo& t) { t.DiscountAmount = Money::fromCents(-5); }},
        {"abatimento", [](TFscTitulo& t) { t.RebateAmount = Money::fromCents(-5); }},
        {"IOF", [](TFscTitulo& t) { t.IofAmount = Money::fromCents(-5); }},
        {"multa", [](TFscTitulo& t) { t.FinePercent = Money::fromUnits(-2); }},
    };
    for (const fixtures::Bank& bank : fixtures::banks()) {
        for (const auto& [name, spoil] : cases) {
            OneSlip s(bank.tipo);
            spoil(*s.t);
            // Compared in full, including the document number that plainTitle sets, so that a user
            // can tell which title to correct.
            EXPECT_EQ(failureOf([&] { s.b.GenerateRemittance(1); }),
                      QStringLiteral("Valor de %1 negativo (documento 000123/1-1)").arg(QLatin1String(name)))
                << bank.name;
            EXPECT_TRUE(s.wroteNothing()) << bank.name << ": " << name;
        }
    }
}

// The message must name the document, because the missing name itself cannot identify the payer.
TEST(Refusals, APayerWithoutANameIsRefused)
{
    for (const fixtures::Bank& bank : fixtures::banks()) {
        // A name of blanks would fill the field exactly like no name at all, so it has to be
        // refused in the same way.
        for (const char* name : {"", "   "}) {
            OneSlip s(bank.tipo);
            s.t->Payer.Name = QString::fromLatin1(name);
            EXPECT_EQ(failureOf([&] { s.b.GenerateRemittance(1); }),
                      u"Nome do sacado não informado (documento 000123/1-1)")
                << bank.name;
            EXPECT_TRUE(s.wroteNothing()) << bank.name;
        }
    }
}

TEST(Refusals, FieldsNeverCutANumber)
{
    // Five positions, enough for one field of three digits and another of two.
    cnab::Record r(5);
    // The sign has no place in a field of digits, so a negative number is refused even though "-1"
    // would fit by length.
    EXPECT_EQ(failureOf([&] { r.Z(1, 3, int64_t(-1)); }), u"Valor -1 não cabe no campo numérico das posições 1 a 3 da remessa");
    EXPECT_EQ(failureOf([&] { r.Z(1, 3, int64_t(1000)); }),
              u"Valor 1000 não cabe no campo numérico das posições 1 a 3 da remessa");
    // A text of digits is held to the same limit as a number. The message quotes it, while the
    // numeric value above stands without quotes.
    EXPECT_EQ(failureOf([&] { r.Z(1, 3, QStringLiteral("1234")); }),
              u"Valor \"1234\" não cabe no campo numérico das posições 1 a 3 da remessa");
    // 999 is the largest value for three positions and passes unchanged. The 7 is filled to 07 in
    // positions 4-5, which gives 99907.
    EXPECT_EQ(r.Z(1, 3, int64_t(999)).Z(4, 5, QStringLiteral("7")).text(), u"99907");
}

// An unknown kind must stop the remittance instead of being replaced by some default code.
TEST(Refusals, DocumentKindsTheBankDoesNotKnow)
{
    for (const fixtures::Bank& bank : fixtures::banks()) {
        OneSlip s(bank.tipo);
        s.t->DocumentKind = QStringLiteral("XY");
        // Only the beginning is compared, as the rest of the message may differ from bank to bank.
        EXPECT_TRUE(failureOf([&] { s.b.GenerateRemittance(1); }).startsWith(u"Espécie de documento \"XY\" não aceita"))
            << bank.name;
        EXPECT_TRUE(s.wroteNothing()) << bank.name;
    }
    // SICOOB's own "Outros" is 99 (positions 107-108 of segment P)
    OneSlip s(TFscTipoCobranca::cobBancoob);
    // A kind that is accepted, to show that its code comes from the layout's own table.
    s.t->DocumentKind = QStringLiteral("OU");
    QFile rem(s.b.GenerateRemittance(1));
    ASSERT_TRUE(rem.open(QIODevice::ReadOnly));
    // Splitting at the line feed leaves the CR at the end of a record and an empty entry after the
    // last one. Neither affects the positions read below.
    const QList<QByteArray> lines = rem.readAll().split('\n');
    ASSERT_GE(lines.size(), 3);
    // Index 2 is the third record, after the file and batch headers. Checking the segment letter
    // first makes sure that the next line reads the intended record.
    EXPECT_EQ(lines[2].mid(13, 1), "P");
    // Index 106 is position 107 of the record.
    EXPECT_EQ(lines[2].mid(106, 2), "99");
}

// The payer's number goes in fields of digits in every layout: a CNPJ with
// letters is refused naming the bank, never written without them.
TEST(Refusals, ATaxIdWithLettersIsRefusedByEveryLayout)
{
    for (const fixtures::Bank& bank : fixtures::banks()) {
        // The payer and the guarantor are tried separately, so that a check on one of them cannot
        // hide a missing check on the other.
        for (const bool guarantor : {false, true}) {
            OneSlip s(bank.tipo);
            s.t->Payer.PersonKind = TFscPessoa::pJuridica;
            if (guarantor) {
                s.t->Payer.Guarantor.Name = QStringLiteral("AVALISTA");
                s.t->Payer.Guarantor.PersonKind = TFscPessoa::pJuridica;
                // Punctuated here and bare in the other branch: the refusal must not depend on how
                // the number was typed. The payer keeps a number without letters, so the failure
                // has to come from the guarantor.
                s.t->Payer.Guarantor.TaxId = QStringLiteral("12.ABC.345/01DE-35");
            } else {
                s.t->Payer.TaxId = QStringLiteral("12ABC34501DE35");
            }
            const QString failure = failureOf([&] { s.b.GenerateRemittance(1); });
            // Looks for two parts of the message, the reason and the bank's name, and leaves the
            // remaining wording open.
            EXPECT_TRUE(failure.contains(u"tem letras"_s) && failure.contains(s.b.Banco().Nome())) << bank.name << ": " << failure.toStdString();
            EXPECT_TRUE(s.wroteNothing()) << bank.name;
        }
    }
}

// A change of due date of a registered title: code 06 where the layout has
// it, refused naming the bank where it has not.
TEST(Refusals, ChangesOfDueDateOnlyWhereTheLayoutSendsThem)
{
    for (const fixtures::Bank& bank : fixtures::banks()) {
        OneSlip s(bank.tipo);
        // Sets the occurrence on an otherwise valid title, so a refusal can have no other cause
        // than the kind of change requested.
        s.t->Occurrence.Kind = TFscOcorrencia::kAlterarVencimento;
        // The banks expected to send the change. A layout that gains support must be added here,
        // otherwise the test still demands a refusal from it.
        const bool sends = bank.tipo == TFscTipoCobranca::cobItau || bank.tipo == TFscTipoCobranca::cobBradesco
            || bank.tipo == TFscTipoCobranca::cobBancoDoBrasil;
        if (!sends) {
            const QString failure = failureOf([&] { s.b.GenerateRemittance(1); });
            EXPECT_TRUE(failure.contains(u"não envia alterações"_s) && failure.contains(s.b.Banco().Nome()))
                << bank.name << ": " << failure.toStdString();
            EXPECT_TRUE(s.wroteNothing()) << bank.name;
            // There is no file to read for a refused change, so the checks below are skipped.
            continue;
        }
        QFile rem(s.b.GenerateRemittance(1));
        ASSERT_TRUE(rem.open(QIODevice::ReadOnly)) << bank.name;
        const QList<QByteArray> lines = rem.readAll().split('\n');
        ASSERT_GE(lines.size(), 2) << bank.name;
        // Record 2 is the title's detail in these layouts, and index 108 is position 109.
        EXPECT_EQ(lines[1].mid(108, 2), "06") << bank.name;   // occurrence, 109-110
    }
}

TEST(Refusals, BancoDoBrasilOwnNumberOfASevenDigitAgreement)
{
    // Wallet 18, agreement of seven digits: the own number is the agreement
    // and ten digits; an eleventh is refused instead of being cut away.
    for (const char* wallet : {"18", "17"}) {
        // Starts without an own number, because the test first changes the wallet and then checks
        // the setter itself.
        OneSlip s(TFscTipoCobranca::cobBancoDoBrasil, QString());
        s.t->SetWalletCode(QLatin1String(wallet));
        // Eleven digits against a limit of ten. The refusal comes from the setter, before any bar
        // code or file is made.
        EXPECT_EQ(failureOf([&] { s.t->SetOurNumber(QStringLiteral("12345678901")); }),
                  u"Tamanho Máximo do Nosso Número é: 10")
            << wallet;
        s.t->SetOurNumber(QStringLiteral("9876543210"));
        const QString code = s.b.Banco().BuildBarcode(*s.t);
        // Agreement 1234567 followed by the ten digits 9876543210, in positions 26-42. Ten digits
        // need no zeros, so a lost or shifted digit would be visible.
        EXPECT_EQ(code.mid(25, 17), u"12345679876543210") << wallet;
        // The printed slip must show the same 17 digits as the bar code, without separators.
        EXPECT_EQ(s.b.Banco().SlipNossoNumeroText(*s.t), u"12345679876543210") << wallet;
        QFile f(s.b.GenerateRemittance(1));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        // Positions 64-80 of the detail record, the third place where the same number is checked.
        EXPECT_EQ(lines.at(1).mid(63, 17), "12345679876543210") << wallet;
    }
    // A six-digit agreement takes a free own number of 17 digits on wallet
    // 18 for the bar code, but its remittance record holds eleven.
    OneSlip s(TFscTipoCobranca::cobBancoDoBrasil, QString());
    // Changed before the own number is set, since the agreement decides the accepted length. With
    // the seven digits of the fixture, the twelve digits below would already be refused by the
    // setter.
    s.b.Cedente().Convenio = QStringLiteral("123456");
    s.t->SetWalletCode(QStringLiteral("18"));
    s.t->SetOurNumber(QStringLiteral("123456789012"));
    // The message shows the number filled to 17 digits: the twelve given, behind five zeros. It
    // has twelve significant digits, one more than the remittance field holds.
    EXPECT_TRUE(failureOf([&] { s.b.GenerateRemittance(1); }).startsWith(u"Banco do Brasil: o Nosso Número 00000123456789012 não cabe"));
    EXPECT_TRUE(s.wroteNothing());
}

// Tests both sides of the limit: eight digits are refused, and seven must appear alike in the bar
// code, on the slip and in the remittance.
TEST(Refusals, SantanderOwnNumberTheRemittanceCannotHold)
{
    // The bar code carries twelve digits, the remittance seven and the check
    // digit: a number of eight digits or more is refused.
    OneSlip big(TFscTipoCobranca::cobSantander, QStringLiteral("12345678"));
    // The number appears filled to twelve digits, as the bar code would carry it.
    EXPECT_EQ(failureOf([&] { big.b.GenerateRemittance(1); }),
              u"Santander: o Nosso Número 000012345678 não cabe na remessa, que comporta até 7 dígitos");
    EXPECT_TRUE(big.wroteNothing());

    // Seven digits, the longest number accepted, so the eight positions of the remittance are
    // completely used with the check digit.
    OneSlip s(TFscTipoCobranca::cobSantander, QStringLiteral("1234567"));
    const QString code = s.b.Banco().BuildBarcode(*s.t);
    const QString slip = s.b.Banco().SlipNossoNumeroText(*s.t);
    QFile f(s.b.GenerateRemittance(1));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Latin-1 also gives one character for each byte, so accented names cannot shift the
    // positions, and the part read below is digits.
    const QString detail = QString::fromLatin1(f.readAll().split('\n').at(1));
    // 1234567: weights 8 7 6 5 4 3 2 give 112, remainder 2, digit 9.
    EXPECT_EQ(code.mid(27, 13), u"0000012345679");
    // The slip separates the check digit from the twelve digits with a blank; the bar code joins
    // them.
    EXPECT_EQ(slip, u"000001234567 9");
    // Positions 63-70: the seven digits and the 9, with no room for leading zeros.
    EXPECT_EQ(detail.mid(62, 8), u"12345679");
}
