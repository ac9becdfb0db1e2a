// Product labels: the label list and the label-printer job of a template.
// The expected jobs are written from the printer languages' command forms
// (EPL2: N, q, A, B, P; DPL: STX L, Q, E, STX f; ZPL II: ^FD..^FS, ^PQ,
// ^XZ), not taken from this program's output.

#include "backoffice/stock/ProductLabels.h"
#include "backoffice/testing/BackOfficeFixture.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

QByteArray crlf(std::initializer_list<const char*> lines)
{
    QByteArray out;
    for (const char* l : lines)
        out += QByteArray(l) + "\r\n";
    return out;
}

} // namespace

class ProductLabelsTest : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Nomfan"_s, u"CENTRO"_s}});
        insertRow(u"Marcas"_s, {{u"Codmar"_s, u"01"_s}, {u"Descri"_s, u"ACME"_s}});
        product(u"L1"_s, u"CAMISA"_s, u"M1"_s, u"R1"_s, u"7891234567895"_s, u"000001"_s, Money::fromCents(5990), Money::fromUnits(35));
        product(u"L2"_s, u"CALCA"_s, u"M2"_s, u"R2"_s, u"7890000000017"_s, u"000002"_s, Money::fromUnits(120), Money::fromUnits(80));
        settings.programFolder = folder();
    }
    void product(const QString& line, const QString& name, const QString& model, const QString& ref, const QString& barcode,
                 const QString& id, Money price, Money wholesale)
    {
        insertRow(u"Linhas"_s, {{u"Codlin"_s, line}, {u"Nomlin"_s, name}, {u"Und"_s, u"UN"_s}, {u"Codmar"_s, u"01"_s}});
        insertRow(u"Modelo"_s, {{u"Codmod"_s, model}, {u"Codlin"_s, line}, {u"Reffab"_s, ref}, {u"Descor"_s, u"AZUL"_s}});
        insertRow(u"Prodto"_s, {{u"Codprd"_s, barcode}, {u"Cod_Produto"_s, id}, {u"Codlin"_s, line}, {u"CodMod"_s, model},
                                {u"Codtam"_s, u"P"_s}});
        insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, barcode}, {u"Cod_Produto"_s, id},
                               {u"PrecoVenda"_s, price.toDb()}, {u"PrecoVenda2"_s, wholesale.toDb()}});
    }
    QByteArray job(ProductLabels& l, std::initializer_list<const char*> templateLines)
    {
        QByteArray t;
        for (const char* x : templateLines)
            t += QByteArray(x) + "\r\n";
        return l.ThermalJob(t);
    }
    LabelSettings settings;
};

TEST_F(ProductLabelsTest, ListMergesTheSameCodeAndRefusesWhatItCannotFind)
{
    ProductLabels l(nucleo(), settings);
    EXPECT_EQ(l.company(), u"0001"_s);
    ASSERT_TRUE(l.AddProductToLabelList(u"7891234567895"_s, u"06/26"_s, Money::fromUnits(2), u"15/06/2026"_s));
    ASSERT_TRUE(l.AddProductToLabelList(u"7891234567895"_s, QString(), Money(), QString()));   // not above 0: one
    ASSERT_TRUE(l.AddProductToLabelList(u"1"_s, QString(), Money::fromUnits(1), QString()));    // internal code 000001
    auto rows = l.labelRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value(u"Qtd"_s).toInt(), 3);
    EXPECT_EQ(rows[0].value(u"Desprd"_s).toString(), u"CAMISA R1 AZUL P ACME"_s);
    EXPECT_EQ(rows[0].value(u"EntS"_s).toString(), u"06/26"_s);
    EXPECT_EQ(Money::fromDb(rows[0].value(u"PrecoVenda"_s)), Money::fromCents(5990));
    EXPECT_EQ(rows[1].value(u"Codprd"_s).toString(), u"7891234567895"_s);

    EXPECT_FALSE(l.AddProductToLabelList(u"999"_s, QString(), Money::fromUnits(1), QString()));
    EXPECT_EQ(responder->lastText(), ProductLabels::NotFoundText());
    EXPECT_EQ(responder->shown().last().buttons, Prompt::Buttons::Cancel);
    EXPECT_THROW(l.AddProductToLabelList(u"XYZ"_s, QString(), Money::fromUnits(1), QString()), LabelError);
    l.SetStore(QString());
    EXPECT_FALSE(l.AddProductToLabelList(u"7891234567895"_s, QString(), Money::fromUnits(1), QString()));
    EXPECT_EQ(responder->lastText(), ProductLabels::ChooseCompanyText());
    EXPECT_EQ(l.labelRows().size(), 2);
}

TEST_F(ProductLabelsTest, ThreeColumnsWithSevenAndTwoLabelsGiveTheGoldenJob)
{
    ProductLabels l(nucleo(), settings);
    ASSERT_TRUE(l.AddProductToLabelList(u"7891234567895"_s, QString(), Money::fromUnits(7), QString()));
    ASSERT_TRUE(l.AddProductToLabelList(u"7890000000017"_s, QString(), Money::fromUnits(2), QString()));
    ASSERT_TRUE(QDir(folder()).mkpath(u"Etiqueta"_s));
    ASSERT_TRUE(QFile::copy(QStringLiteral(STOCK_TEST_DATA "/EPL3COL.txt"), folder() + u"/Etiqueta/EPL3COL.txt"_s));
    const QByteArray golden = fileBytes(QStringLiteral(STOCK_TEST_DATA "/epl2-3col-7-and-2.prn"));
    EXPECT_EQ(l.ThermalJob(u"EPL3COL"_s), golden);

    // to a file: written once, never over an existing one
    settings.destination = folder() + u"/out.prn"_s;
    ProductLabels again(nucleo(), settings);
    ASSERT_TRUE(again.AddProductToLabelList(u"7891234567895"_s, QString(), Money::fromUnits(7), QString()));
    ASSERT_TRUE(again.AddProductToLabelList(u"7890000000017"_s, QString(), Money::fromUnits(2), QString()));
    again.PrintThermal(u"EPL3COL"_s);
    EXPECT_EQ(fileBytes(settings.destination), golden);
    EXPECT_THROW(again.PrintThermal(u"EPL3COL"_s), LabelError);
    EXPECT_THROW(again.ThermalJob(u"MISSING"_s), LabelError);
    // the old default port names no device here: refused, no file named after it
    EXPECT_THROW(ProductLabels::Send(golden, u"Lpt1:"_s), LabelError);
    EXPECT_FALSE(QFile::exists(u"Lpt1:"_s));
}

TEST_F(ProductLabelsTest, TemplateRulesOfTheThreeLanguages)
{
    ProductLabels l(nucleo(), settings);
    ASSERT_TRUE(l.AddProductToLabelList(u"7891234567895"_s, QString(), Money::fromUnits(2), QString()));
    // 2 labels on 3 columns: the third block's lines left out, one row of 1;
    // a placeholder followed by text is written as it stands; the price as a
    // reference goes without quotes; the wholesale 35.00 gives .235.200
    EXPECT_EQ(job(l, {"<LINGUAGEM=0>", "<COLUNAS=3>", "N", "<ETIQUETA>", "A1,<PRECOVENDACOMOREF>", "A2,<REFTARVENA>",
                      "A3,<LINHA> X", "<FIMETIQUETA>", "<ETIQUETA>", "A4,<REFFAB+COR>", "<FIMETIQUETA>", "<ETIQUETA>",
                      "A5,<TAMANHO>", "<FIMETIQUETA>"}),
              crlf({"N", "A1,P0059C90", "A2,\"R1.235.200\"", "A3,<LINHA> X", "A4,\"REF.R1 - AZUL\"", "P0001"}));
    // DPL: STX L at the language tag, plain values, Q/E/STX f at the end of a row
    EXPECT_EQ(job(l, {"<LINGUAGEM=1>", "<COLUNAS=2>", "<ETIQUETA>", "1911A1000100010<CODIGOBARRA>", "<FIMETIQUETA>",
                      "<ETIQUETA>", "1911A1000100110<COR>", "<FIMETIQUETA>"}),
              crlf({"\x02L", "1911A1000100010" "7891234567895", "1911A1000100110COR.AZUL", "Q0001", "E", "\x02" "f325"}));
    // ZPL II: each value closed by ^FS, ^PQ and ^XZ after the row
    l.SetQuantity(0, 4);
    EXPECT_EQ(job(l, {"<LINGUAGEM=2>", "<COLUNAS=2>", "^XA", "<ETIQUETA>", "^FO10,10^A0N,30,30^FD<PRECOVENDA>", "<FIMETIQUETA>",
                      "<ETIQUETA>", "^FO300,10^A0N,30,30^FD<PRECOVENDA>", "<FIMETIQUETA>"}),
              crlf({"^XA", "^FO10,10^A0N,30,30^FD59,90^FS", "^FO300,10^A0N,30,30^FD59,90^FS", "^PQ0002,0,1,Y", "^XZ"}));
    // a row edited to 0 gives no label; a template without columns is refused
    ASSERT_TRUE(l.AddProductToLabelList(u"7890000000017"_s, QString(), Money::fromUnits(1), QString()));
    l.SetQuantity(0, 0);
    EXPECT_EQ(job(l, {"<LINGUAGEM=0>", "<COLUNAS=1>", "N", "<ETIQUETA>", "A1,<LINHA>", "<FIMETIQUETA>"}),
              crlf({"N", "A1,\"CALCA\"", "P0001"}));
    EXPECT_THROW(job(l, {"<LINGUAGEM=0>", "N", "A1,<LINHA>"}), LabelError);
    EXPECT_THROW(job(l, {"<LINGUAGEM=X>", "<COLUNAS=1>"}), LabelError);

    // the laser sheet: one row per label
    l.SetQuantity(0, 2);
    const auto sheet = l.FillSheetRows();
    ASSERT_EQ(sheet.size(), 3);
    EXPECT_EQ(sheet[0].barcode, u"7891234567895"_s);
    EXPECT_EQ(sheet[2].line, u"CALCA"_s);
    // the work table belongs to the program's connection
    EXPECT_EQ(db::scalar(nucleo().conexao().GetAdoConnection(), u"SELECT count(*) FROM tbEtiquetas2"_s).toInt(), 3);
}
