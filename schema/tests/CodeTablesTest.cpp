// The published code tables a new database holds whole: NCM, NBS and the
// service list, CEST, municipalities, countries and CFOP, loaded from the
// data files embedded in the schema library.
#include "core/Db.h"
#include "core/testing/TestDatabase.h"
#include "schema/Catalogue.h"
#include "schema/CodeTables.h"
#include "schema/CreateDatabase.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace schema;

namespace {

// Checks that a newly created database holds the full published code tables, and that running the
// creation again over a partly filled one completes it. Each database test gets its own database
// from createCurrentDatabase and queries it through two small helpers that return a number or a
// text. The expected sizes come from the data files themselves, whose header lines state the row
// counts of their sources, backed by fixed minimums and known entries. One test reads the country
// codes from the official NF-e schema instead, and the last one exercises the file reader without
// a database.
class CodeTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The creation routine is handed over as a callback, so the tables are built and filled by
        // the same code that the update test later calls directly.
        m_test = std::make_unique<testdb::TestDatabase>(u"fiscal_current_schema"_s,
                                                        [](QSqlDatabase d) { createCurrentDatabase(d); });
        db = m_test->db();
    }
    void TearDown() override
    {
        // The handle is cleared before the test database goes away. Qt connections are shared by
        // their handles, and a copy still held here would keep the connection in use while it is
        // being removed.
        db = QSqlDatabase();
        m_test.reset();
    }
    int count(const QString& sql, const QVariantList& params = {}) const
    {
        // A null result reads as 0, so a count expected to be positive fails rather than passing
        // unnoticed.
        return db::scalar(db, sql, params).toInt();
    }
    QString text(const QString& sql, const QVariantList& params = {}) const
    {
        // A null reads as an empty text; the country test relies on this to notice a code without
        // a name.
        return db::scalar(db, sql, params).toString();
    }
    std::unique_ptr<testdb::TestDatabase> m_test;
    QSqlDatabase db;
};

// The row counts the sources of a data file state in its header.
QList<int> statedCounts(const QString& table, int columns)
{
    QList<int> out;
    // Matches a whole header line, so "source: list; rows: 5571" gives 5571 and other header lines
    // are skipped.
    static const QRegularExpression rows(u"^source: .*; rows: (\\d+)$"_s);
    // The counts keep the order of the header lines. Callers that index the result depend on that
    // order, so moving a source line in a data file changes which count is which.
    for (const QString& h : codetables::read(table, columns).header) {
        const auto m = rows.match(h);
        if (m.hasMatch())
            out.append(m.captured(1).toInt());
    }
    return out;
}

TEST_F(CodeTables, NewDatabaseHoldsTheWholeListsTheSourcesState)
{
    // NCM, NBS and the service list share one table, told apart by form
    const QList<int> codes = statedCounts(u"tbFiscalNCM"_s, 2);
    // Stops the test here, since the three positions are read below: first NCM, then NBS, then the
    // service list.
    ASSERT_EQ(codes.size(), 3);
    const int ncm = count(u"SELECT COUNT(*) FROM tbFiscalNCM WHERE LENGTH(NCM) = 8"_s);
    const int nbs = count(u"SELECT COUNT(*) FROM tbFiscalNCM WHERE LENGTH(NCM) = 9"_s);
    // The pattern takes two characters, a dot and two characters, as in "01.01". At five
    // characters long, such a code cannot be mistaken for one of the 8 or 9 character forms.
    const int items = count(u"SELECT COUNT(*) FROM tbFiscalNCM WHERE NCM LIKE '__.__'"_s);
    EXPECT_EQ(ncm, codes.at(0));
    EXPECT_EQ(nbs, codes.at(1));
    EXPECT_EQ(items, codes.at(2));
    // Header and rows could shrink together and still agree, so fixed lower limits also guard
    // against a shortened data file.
    EXPECT_GE(ncm, 10500);
    EXPECT_GE(nbs, 900);
    EXPECT_EQ(items, 200);
    // The three forms must add up to the whole table, which leaves no room for a code of another
    // shape.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbFiscalNCM"_s), ncm + nbs + items);

    const QList<int> cest = statedCounts(u"tbFiscalCEST"_s, 3);
    ASSERT_EQ(cest.size(), 1);
    // The source counts distinct CEST codes, but the table has one row for each pair of CEST and
    // NCM. The codes are therefore compared with the header, and the rows with the data file.
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT CEST) FROM tbFiscalCEST"_s), cest.at(0));
    EXPECT_GE(cest.at(0), 1000);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbFiscalCEST"_s), codetables::read(u"tbFiscalCEST"_s, 3).rows.size());

    // Comparing with a one-element list checks both that a single source is stated and that its
    // count is exact.
    EXPECT_EQ(statedCounts(u"tbMunicipio"_s, 5), QList<int>{5571});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMunicipio"_s), 5571);

    const QList<int> cfop = statedCounts(u"tbFiscalCFOP"_s, 2);
    ASSERT_EQ(cfop.size(), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbFiscalCFOP"_s), cfop.at(0));
    EXPECT_GE(cfop.at(0), 600);

    // the BACEN copy's 253 codes, less the second codes of Curaçao and
    // Bonaire, with the 14 codes of the NF-e schema's table it lacks
    EXPECT_EQ(statedCounts(u"tbPais"_s, 2), QList<int>{253});
    // 253 - 2 + 14 = 265, the figure the update and reader tests expect as well.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbPais"_s), 253 - 2 + 14);
    // The country file supplies only two columns, and these two must stay null rather than be
    // filled with something made up.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbPais WHERE Sigla IS NOT NULL OR Moeda IS NOT NULL"_s), 0);

    // the SEFAZ status codes, and the suite's own 1000
    const QList<int> status = statedCounts(u"tbFiscalRetornosSEFAZ"_s, 4);
    ASSERT_EQ(status.size(), 1);
    EXPECT_GE(status.at(0), 500);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbFiscalRetornosSEFAZ WHERE Codigo <> '1000'"_s), status.at(0));
    // Together with the line above, this shows that no published code is repeated and that 1000 is
    // present: n rows without it, and n + 1 different codes with it.
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT Codigo) FROM tbFiscalRetornosSEFAZ"_s), status.at(0) + 1);
}

TEST_F(CodeTables, KnownEntriesReadAsPublished)
{
    // Each query returns a single text for one bound key. The key is a variant because most codes
    // are text while the country id is a number.
    struct Case {
        const char* sql;
        QVariant key;
        const char* expected;
    };
    // Where one column does not identify a row, the query joins two: "0302100/22030000" is a CEST
    // with its NCM, and "3550308" is state 35 followed by municipality 50308. Several columns of a
    // result are joined with "|" in the same way, so one comparison covers them all.
    const Case cases[] = {
        // NCM (Siscomex list), NBS, service list of LC 116/2003
        {"SELECT descricao FROM tbFiscalNCM WHERE NCM = ?", u"22030000"_s, "Cervejas de malte."},
        {"SELECT descricao FROM tbFiscalNCM WHERE NCM = ?", u"01012100"_s, "Reprodutores de raça pura"},
        {"SELECT descricao FROM tbFiscalNCM WHERE NCM = ?", u"61091000"_s, "De algodão"},
        {"SELECT descricao FROM tbFiscalNCM WHERE NCM = ?", u"101011100"_s,
         "Serviços de construção de edificações residenciais de um e dois pavimentos"},
        {"SELECT descricao FROM tbFiscalNCM WHERE NCM = ?", u"01.01"_s, "Análise e desenvolvimento de sistemas"},
        {"SELECT descricao FROM tbFiscalNCM WHERE NCM = ?", u"14.14"_s, "Guincho intramunicipal, guindaste e içamento"},
        {"SELECT descricao FROM tbFiscalNCM WHERE NCM = ?", u"25.02"_s,
         "Translado intramunicipal e cremação de corpos e partes de corpos cadavéricos"},
        // CEST of Convênio ICMS 142/2018, by CEST and NCM
        {"SELECT DESCRICAO FROM tbFiscalCEST WHERE CEST || '/' || NCM = ?", u"0302100/22030000"_s,
         "Cerveja em garrafa de vidro retornável"},
        {"SELECT DESCRICAO FROM tbFiscalCEST WHERE CEST || '/' || NCM = ?", u"0300700/22021000"_s,
         "Água aromatizada artificialmente, exceto os refrescos e refrigerantes"},
        {"SELECT DESCRICAO FROM tbFiscalCEST WHERE CEST || '/' || NCM = ?", u"1700100/17049010"_s,
         "Chocolate branco, em embalagens de conteúdo inferior ou igual a 1 kg, exceto os classificados no CEST 17.005.00"},
        {"SELECT DESCRICAO FROM tbFiscalCEST WHERE CEST || '/' || NCM = ?", u"1300100/3003"_s,
         "Medicamentos de referência - positiva, exceto para uso veterinário"},
        {"SELECT DESCRICAO FROM tbFiscalCEST WHERE CEST || '/' || NCM = ?", u"0100100/38151290"_s,
         "Catalisadores em colmeia cerâmica ou metálica para conversão catalítica de gases de escape de veículos e "
         "outros catalisadores"},
        // IBGE municipalities: name, state name and abbreviation
        {"SELECT NomeMunic || '|' || NomeUf || '|' || SiglaUF FROM tbMunicipio WHERE UF || munic = ?", u"3550308"_s,
         "SÃO PAULO|SAO PAULO|SP"},
        {"SELECT NomeMunic || '|' || NomeUf || '|' || SiglaUF FROM tbMunicipio WHERE UF || munic = ?", u"5300108"_s,
         "BRASÍLIA|DISTRITO FEDERAL|DF"},
        {"SELECT NomeMunic || '|' || NomeUf || '|' || SiglaUF FROM tbMunicipio WHERE UF || munic = ?", u"1100015"_s,
         "ALTA FLORESTA D'OESTE|RONDONIA|RO"},
        {"SELECT NomeMunic || '|' || NomeUf || '|' || SiglaUF FROM tbMunicipio WHERE UF || munic = ?", u"4220000"_s,
         "BALNEÁRIO RINCÃO|SANTA CATARINA|SC"},
        {"SELECT NomeMunic || '|' || NomeUf || '|' || SiglaUF FROM tbMunicipio WHERE UF || munic = ?", u"5006275"_s,
         "PARAÍSO DAS ÁGUAS|MATO GROSSO DO SUL|MS"},
        // BACEN countries, names in capitals without accents
        {"SELECT Pais FROM tbPais WHERE idPais = ?", 1058, "BRASIL"},
        {"SELECT Pais FROM tbPais WHERE idPais = ?", 175, "ALBANIA, REPUBLICA DA"},
        {"SELECT Pais FROM tbPais WHERE idPais = ?", 2003, "CURACAO"},
        {"SELECT Pais FROM tbPais WHERE idPais = ?", 990, "BONAIRE"},
        {"SELECT Pais FROM tbPais WHERE idPais = ?", 7600, "SUDAO DO SUL"},
        {"SELECT Pais FROM tbPais WHERE idPais = ?", 8907, "ZAMBIA"},
        // CFOP
        {"SELECT descricao FROM tbFiscalCFOP WHERE CFOP = ?", u"5102"_s,
         "Venda de mercadoria adquirida ou recebida de terceiros, ou qualquer venda de mercadoria efetuada pelo MEI "
         "com exceção das saídas classificadas nos códigos 5.501, 5.502, 5.504 e 5.505"},
        {"SELECT descricao FROM tbFiscalCFOP WHERE CFOP = ?", u"1102"_s, "Compra para comercialização"},
        {"SELECT descricao FROM tbFiscalCFOP WHERE CFOP = ?", u"5949"_s,
         "Outra saída de mercadoria ou prestação de serviço não especificada"},
        {"SELECT descricao FROM tbFiscalCFOP WHERE CFOP = ?", u"5405"_s,
         "Venda de mercadoria adquirida ou recebida de terceiros em operação com mercadoria sujeita ao regime de "
         "substituição tributária, na condição de contribuinte substituído"},
        {"SELECT SUBSTR(descricao, 1, 28) FROM tbFiscalCFOP WHERE CFOP = ?", u"6102"_s, "Venda de mercadoria adquirid"},
        // SEFAZ status codes: kind and reason; a reason given after guidance
        // keeps the guidance as its explanation
        {"SELECT TipoDoc || '|' || Motivo || '|' || Descricao FROM tbFiscalRetornosSEFAZ WHERE Codigo = ?", u"100"_s,
         "NFe / NFCe|Autorizado o uso da NF-e|\t"},
        {"SELECT Motivo FROM tbFiscalRetornosSEFAZ WHERE Codigo = ?", u"539"_s,
         "Duplicidade de NF-e com diferença na Chave de Acesso [chNFe: 99999999999999999999999999999999999999999999]"
         "[nRec:999999999999999]"},
        {"SELECT Motivo FROM tbFiscalRetornosSEFAZ WHERE Codigo = ?", u"806"_s, "Operação com ICMS-ST sem informação do CEST"},
        {"SELECT SUBSTR(Descricao, 1, 38) FROM tbFiscalRetornosSEFAZ WHERE Codigo = ?", u"806"_s,
         "A partir de 01.10.2016 é obrigatória a"},
        {"SELECT Motivo FROM tbFiscalRetornosSEFAZ WHERE Codigo = ?", u"694"_s,
         "Não informado o grupo de ICMS para a UF de destino [nItem:999]"},
        {"SELECT TipoDoc || '|' || Motivo FROM tbFiscalRetornosSEFAZ WHERE Codigo = ?", u"1000"_s,
         "|Ocorreu um erro interno no sistema, reenvie o NF-e ou entre em contato com o Suporte Técnico"},
    };
    // The queries are plain ASCII, but the expected texts hold accented letters and must be read
    // as UTF-8. The key is printed on failure because many cases share the same query.
    for (const Case& c : cases)
        EXPECT_EQ(text(QString::fromLatin1(c.sql), {c.key}), QString::fromUtf8(c.expected)) << c.key.toString().toStdString();

    // what the published copies got wrong stays out
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbFiscalNCM WHERE NCM = '99.01'"_s), 0);
    EXPECT_TRUE(text(u"SELECT descricao FROM tbFiscalNCM WHERE NCM = '11.05'"_s)
                    .startsWith(u"Serviços relacionados ao monitoramento e rastreamento a distância"_s));
    // Each of the two names must appear once. The known entries above tie them to 2003 and 990,
    // and the next line makes sure their second codes were not loaded too.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbPais WHERE Pais IN ('CURACAO', 'BONAIRE')"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbPais WHERE idPais IN (200, 3599)"_s), 0);
    // a CEST with several NCMs has one row per pair
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbFiscalCEST WHERE CEST = '0100100'"_s), 2);
}

TEST_F(CodeTables, CodesFitTheirForms)
{
    // every NCM, NBS or service code in one of its three forms, every text
    // within its column, every municipality code of its state
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbFiscalNCM WHERE NOT (LENGTH(NCM) IN (8, 9) OR NCM LIKE '__.__')"_s), 0);
    // Catches a description that is too long for the column as well as one that was loaded empty.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbFiscalNCM WHERE LENGTH(descricao) > 255 OR descricao = ''"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbFiscalCEST WHERE LENGTH(CEST) <> 7 OR LENGTH(DESCRICAO) > 512"_s), 0);
    // The municipality code is stored in two parts, 2 digits for the state and 5 for the place,
    // and lookups join them into 7. A lost leading zero would break that join and shows up here as
    // a wrong length.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMunicipio WHERE LENGTH(UF) <> 2 OR LENGTH(munic) <> 5"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT UF) FROM tbMunicipio"_s), 27);
    // With 27 state codes and also 27 combinations of code, abbreviation and name, each state is
    // written one way throughout. A single row spelling its state differently would make this 28.
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT UF || SiglaUF || NomeUf) FROM tbMunicipio"_s), 27);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbFiscalCFOP WHERE LENGTH(CFOP) <> 4"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbFiscalRetornosSEFAZ WHERE LENGTH(Motivo) > 255 OR Motivo = ''"_s), 0);
}

TEST_F(CodeTables, CountryTableHoldsEveryCodeOfTheNFeSchema)
{
    // The schema folder is fixed at compile time, so the test needs that folder on the machine
    // where it runs.
    QFile xsd(QStringLiteral(SCHEMA_XSD_DIR "/tiposBasico_v1.03.xsd"));
    ASSERT_TRUE(xsd.open(QIODevice::ReadOnly)) << "official schema folder not found at " SCHEMA_XSD_DIR;
    const QString xsdText = QString::fromUtf8(xsd.readAll());
    // Only the part from this type's name to the next closing tag is searched. Without those
    // bounds, the enumerations of other types in the schema would be taken for country codes.
    const qsizetype from = xsdText.indexOf(u"name=\"Tpais\""_s);
    ASSERT_GE(from, 0);
    const qsizetype to = xsdText.indexOf(u"</xs:simpleType>"_s, from);
    static const QRegularExpression value(u"<xs:enumeration value=\"(\\d+)\"/>"_s);
    QSet<int> codes;
    // The view refers to the text without copying it, so the text has to stay alive for the whole
    // loop. Codes are kept as numbers, matching the numeric id they are looked up by, and the set
    // drops repeats.
    for (auto it = value.globalMatch(QStringView(xsdText).mid(from, to - from)); it.hasNext();)
        codes.insert(it.next().captured(1).toInt());
    // If the pattern stopped matching, the set would be empty and the loop below would pass
    // without checking anything; the minimum prevents that.
    ASSERT_GE(codes.size(), 240);
    for (int code : std::as_const(codes))
        EXPECT_FALSE(text(u"SELECT Pais FROM tbPais WHERE idPais = ?"_s, {code}).isEmpty()) << code;
}

TEST_F(CodeTables, UpdateCompletesStubTablesWithoutRepeatingARow)
{
    // a database of an older updater: the few rows it had, a description
    // left empty, a code the shop added, and a missing CFOP table
    db::exec(db, u"DELETE FROM tbMunicipio WHERE NOT (UF || munic IN ('1100015', '4220000', '4314548', '5006275'))"_s);
    // A non-empty name that differs from the data file. It must survive the update, unlike the
    // empty description prepared below.
    db::exec(db, u"UPDATE tbMunicipio SET NomeMunic = 'ALTA FLORESTA D.OESTE' WHERE UF || munic = '1100015'"_s);
    // Keeps one of the two pairs of this CEST. An update that looked only at the CEST would think
    // it present and leave out the pair with 38151290.
    db::exec(db, u"DELETE FROM tbFiscalCEST WHERE NOT (CEST = '0100100' AND NCM = '38151210')"_s);
    db::exec(db, u"DELETE FROM tbPais WHERE NOT idPais IN (132, 153, 175, 8753, 8885, 8907)"_s);
    db::exec(db, u"DELETE FROM tbFiscalNCM WHERE NCM <> '22030000'"_s);
    // This row exists but has no text, so the update has to fill it in place instead of adding a
    // second row with the same code.
    db::exec(db, u"UPDATE tbFiscalNCM SET descricao = '' WHERE NCM = '22030000'"_s);
    // Inserted after the delete above, which would otherwise remove it. It stands for a row the
    // data file does not have.
    db::exec(db, u"INSERT INTO tbFiscalNCM (NCM, descricao) VALUES ('99999999', 'SEM NCM')"_s);
    // With the table gone, the update has to create it before it can load the rows.
    db::exec(db, u"DROP TABLE tbFiscalCFOP"_s);

    // The same call that builds a new database now runs over an existing one, so it has to add
    // what is absent without disturbing what is there.
    createCurrentDatabase(db);

    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMunicipio"_s), 5571);
    // The total alone could hide one repeated row and one absent row, so repeated keys are
    // searched for as well. The inner query is given a name because some engines insist on it.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM (SELECT UF, munic FROM tbMunicipio GROUP BY UF, munic HAVING COUNT(*) > 1) d"_s), 0);
    // an existing row keeps what it holds
    EXPECT_EQ(text(u"SELECT NomeMunic FROM tbMunicipio WHERE UF || munic = '1100015'"_s), u"ALTA FLORESTA D.OESTE"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbFiscalCEST"_s), codetables::read(u"tbFiscalCEST"_s, 3).rows.size());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM (SELECT CEST, NCM FROM tbFiscalCEST GROUP BY CEST, NCM HAVING COUNT(*) > 1) d"_s), 0);
    // The six countries kept above plus the 259 added make 265.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbPais"_s), 265);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM (SELECT idPais FROM tbPais GROUP BY idPais HAVING COUNT(*) > 1) d"_s), 0);
    // One more than the data file, for the code the shop added.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbFiscalNCM"_s), codetables::read(u"tbFiscalNCM"_s, 2).rows.size() + 1);
    // An empty description is completed from the data file, while the shop's own text on the next
    // line stays as it was.
    EXPECT_EQ(text(u"SELECT descricao FROM tbFiscalNCM WHERE NCM = '22030000'"_s), u"Cervejas de malte."_s);
    EXPECT_EQ(text(u"SELECT descricao FROM tbFiscalNCM WHERE NCM = '99999999'"_s), u"SEM NCM"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbFiscalCFOP"_s), codetables::read(u"tbFiscalCFOP"_s, 2).rows.size());

    // a second run adds nothing
    const CreateReport again = createCurrentDatabase(db);
    // The report counts the inserted rows, so a repeated run must give 0 here; the table size
    // below confirms it from the database side.
    EXPECT_EQ(again.seedRowsInserted, 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMunicipio"_s), 5571);
}

// Needs no database, so it runs without the fixture and calls the reader directly.
TEST(CodeTableData, AMalformedRowIsRefused)
{
    // The country file has two columns. Asking for three makes its rows malformed for the reader,
    // which must throw rather than return partial rows.
    EXPECT_THROW(codetables::read(u"tbPais"_s, 3), std::runtime_error);
    // A table without a data file must also raise an error; an empty list would look like a table
    // with nothing to load.
    EXPECT_THROW(codetables::read(u"tbNoSuchTable"_s, 2), std::runtime_error);
    // The same file read with the right number of columns succeeds, which shows that the first
    // refusal came from the column count and not from the file.
    EXPECT_EQ(codetables::read(u"tbPais"_s, 2).rows.size(), 265);
}

} // namespace
