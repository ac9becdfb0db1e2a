// The CT-e reading: code tables, the reader on a processed CT-e 3.00 written
// from the published layout, the document list's splitting and its errors.

#include "dfe/cte/FscCTe.h"
#include "dfe/xml/DFeSchemas.h"

#include "dfe/xml/XmlFileRead.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace fscteConversaoCTe;

namespace {

// Reads a test document byte for byte. A file that cannot be opened gives an empty text and no
// error, so a wrong data folder shows up later, in the searches and loads that use the text.
std::string fixture(const std::string& name)
{
    std::ifstream in(std::string(DFE_TEST_DATA) + "/cte/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The parts of the key match the values expected further down: 13, then 1912, the issuer, model
// 57, series 001, number 000001234, emission type 1, numeric code 00012345 and check digit 8.
const std::string kKey = "13191211222333000181570010000012341000123458";

} // namespace

TEST(CTeCodes, TablesFollowThePublishedCodes)
{
    struct Case {
        const char* what;
        int value;
        bool ok;
        int expected;
        bool expectedOk;
    };
    // One flag is shared by all conversions and overwritten by each, so its value has to be noted
    // after every call.
    bool ok = false;
    std::vector<Case> cases;
    // The conversion runs while the arguments are evaluated, and the flag is read in the body,
    // after that. Passing ok as a further argument would be wrong, because the order in which
    // arguments are evaluated is not fixed.
    auto add = [&](const char* what, int v, int expected, bool expectedOk) {
        cases.push_back({what, v, ok, expected, expectedOk});
    };
    add("tpPer n", StrToTpPer(ok, "n"), tdNaoInformado, true);
    add("tpHor N", StrToTpHor(ok, "N"), thNaoInformado, true);
    // An empty text is a legal answer for this code, while for the CT-e type on the next line it
    // is an error with a fallback value. The returned value alone does not tell the two apart; the
    // flag does.
    add("tpFretamento empty", StrToTpFretamento(ok, ""), tfNenhum, true);
    add("tpCTe empty", StrToTpCTe(ok, ""), tcNormal, false);
    add("tpServ 5", StrToTpServ(ok, "5"), tsNormal, false);
    add("tpServ 6", StrToTpServ(ok, "6"), tsTranspPessoas, true);
    // Code 10 exists in the table for layout 3.00 but not in the one for 2.00, where it falls back
    // to im01 with the flag off. Code 99 is in both.
    add("cInfManu 10 v2", StrToInfManuseioV2(ok, "10"), im01, false);
    add("cInfManu 10 v3", StrToInfManuseio(ok, "10"), im10, true);
    add("cInfManu 99 v2", StrToInfManuseioV2(ok, "99"), im99, true);
    add("cInfManu 99 v3", StrToInfManuseio(ok, "99"), im99, true);
    // Blanks are not trimmed: a 1 with a blank before it is refused and gives the fallback value.
    add("tpCTe blank 1", StrToTpCTe(ok, " 1"), tcNormal, false);
    add("tpDocAnterior 99", StrToTpDocAnterior(ok, "99"), daOutros, true);
    add("direc o", StrToDirec(ok, "o"), drOeste, true);
    // An unknown event gives 0 with the flag off. The numbers for known events are positions in
    // the enumeration, so inserting an entry before them would break these lines.
    add("event 110112", StrToTpEventoCTe(ok, "110112"), 0, false);
    add("event 110180", StrToTpEventoCTe(ok, "110180"), 55, true);
    add("event 310610", StrToTpEventoCTe(ok, "310610"), 34, true);
    for (const Case& c : cases) {
        EXPECT_EQ(c.value, c.expected) << c.what;
        EXPECT_EQ(c.ok, c.expectedOk) << c.what;
    }
    EXPECT_EQ(ModeloCTeToStr(moCTeOS), "67");
    EXPECT_EQ(VersaoCTeToDbl(ve300), 3);
    // A value outside the enumeration gives 0 instead of failing.
    EXPECT_EQ(VersaoCTeToDbl(TVersaoCTe(9)), 0);

    // Registered twice on purpose: a second call must do no harm. The lookup below then finds the
    // converter by the name cte and gets the same position, 55, as the direct call above.
    RegisterEventConverter();
    RegisterEventConverter();
    EXPECT_EQ(fscConversao::StrToTpEventoDFe(ok, "110180", "cte"), fscConversao::TfscTpEvento(55));
}

TEST(CTeModel, NewDocumentAndVersionAttribute)
{
    fscteCTe::TCTe cte;
    EXPECT_EQ(cte.ide.indGlobalizado, fscConversao::tieNao);
    EXPECT_EQ(cte.infCTeNorm.infCteSub.indAlteraToma, fscConversao::tieNao);
    EXPECT_EQ(cte.ide.tpCTe, tcNormal);
    EXPECT_EQ(cte.infCTeNorm.infDoc.infNF.Count(), 0);
    // An index past the end throws instead of creating an entry, even on a new document with an
    // empty list.
    EXPECT_THROW(cte.autXML.Items(0), std::out_of_range);
    // A version of 0 or below is written as 2.00, and others get two decimals with a point, so 3.1
    // becomes 3.10.
    const std::pair<double, const char*> versions[] = {
        {3, "versao=\"3.00\""}, {0, "versao=\"2.00\""}, {-1, "versao=\"2.00\""}, {3.1, "versao=\"3.10\""}};
    for (const auto& [v, text] : versions) {
        cte.infCTe.versao = v;
        EXPECT_EQ(cte.infCTe.VersionAttribute(), text);
    }
}

TEST(CTeReader, ProcessedCTe300LoadsIntoOneItemAndValidates)
{
    const std::string xml = fixture("cte-300-rodoviario-proc.xml");
    std::vector<std::string> errors;
    // The project's own copy of the packages (the build puts the same beside
    // the programs).
    dfe::SetSchemaFolder(DFE_XSD_DIR);
    EXPECT_TRUE(dfe::ValidateCTeXml(xml, errors)) << (errors.empty() ? "" : errors.front());

    // The list is emptied so that the second validation starts without messages from the first.
    errors.clear();
    std::string broken = xml;
    // Opening and closing tag are both renamed, so the text stays well-formed XML and the refusal
    // must come from the schema. The lengths 6 and 7 are those of the two tags replaced.
    broken.replace(broken.find("<vRec>"), 6, "<vRecebido>");
    broken.replace(broken.find("</vRec>"), 7, "</vRecebido>");
    EXPECT_FALSE(dfe::ValidateCTeXml(broken, errors));
    // The schema folder is a setting shared by the whole process, so it is cleared again for the
    // tests that follow.
    dfe::SetSchemaFolder({});

    FscCTe::TFscCTe component;
    FscCTe::TConhecimentos& list = component.Conhecimentos();
    ASSERT_TRUE(list.LoadFromFile(std::string(DFE_TEST_DATA) + "/cte/cte-300-rodoviario-proc.xml"));
    // An ASSERT, because the next line takes the first item and the rest of the test depends on
    // it.
    ASSERT_EQ(list.Count(), 1);
    const FscCTe::Conhecimento& item = list.Items(0);
    EXPECT_NE(item.SourceFileName.find("cte-300-rodoviario-proc.xml"), std::string::npos);
    EXPECT_FALSE(item.SignedXml.empty());
    const fscteCTe::TCTe& cte = item.CTe();

    // The Id carries the prefix CTe in front of the key, while the key in the protocol comes
    // without it.
    EXPECT_EQ(cte.infCTe.Id, "CTe" + kKey);
    EXPECT_EQ(cte.infCTe.versao, 3);
    EXPECT_EQ(cte.protCTe.chCTe, kKey);
    EXPECT_EQ(cte.protCTe.cStat, 100);
    EXPECT_EQ(cte.protCTe.nProt, "135190001234567");
    EXPECT_EQ(cte.protCTe.cMsg, 0);
    EXPECT_EQ(cte.ide.cCT, 12345);
    EXPECT_EQ(cte.ide.CFOP, 6353);
    EXPECT_EQ(cte.ide.mod, 57);
    EXPECT_EQ(cte.ide.serie, 1);
    EXPECT_EQ(cte.ide.nCT, 1234);
    EXPECT_EQ(cte.ide.dhEmi, dfe::DateTime(2019, 12, 5, 10, 30, 0));
    EXPECT_EQ(cte.ide.modal, fscConversao::mdRodoviario);
    EXPECT_EQ(cte.ide.indGlobalizado, fscConversao::tieNao);
    EXPECT_EQ(cte.ide.verProc, "TRANSP 2.1");
    // The payer is given by code 3 in the document and so is a party named elsewhere. The separate
    // payer group therefore stays empty, as the next line checks.
    EXPECT_EQ(cte.ide.toma03.toma, tmDestinatario);
    EXPECT_EQ(cte.toma.CNPJCPF, "");

    EXPECT_EQ(cte.vPrest.vTPrest, Money::fromUnits(500));
    ASSERT_EQ(cte.vPrest.Comp.Count(), 2);
    EXPECT_EQ(cte.vPrest.Comp[1].xNome, "PEDAGIO");
    EXPECT_EQ(cte.imp.ICMS.grupoICMS, fscConversao::cst00);
    EXPECT_EQ(cte.imp.ICMS.ICMS00.vBC, Money::fromUnits(500));
    EXPECT_EQ(cte.imp.ICMS.ICMS00.pICMS, Money::fromUnits(12));
    // The three amounts agree with one another: 12 percent of 500 is 60.
    EXPECT_EQ(cte.imp.ICMS.ICMS00.vICMS, Money::fromUnits(60));

    const fscteCTe::TEntrega& e = cte.compl_.Entrega;
    // The two group fields record which of the alternative date and time elements the document
    // used. Read them first, as they tell which of the sub-groups holds values.
    EXPECT_EQ(e.grupoData, tdNaData);
    EXPECT_EQ(e.grupoHora, thNoIntervalo);
    EXPECT_EQ(e.comData.tpPer, tdAteData);
    EXPECT_EQ(e.comData.dProg, dfe::DateTime(2019, 12, 20));
    EXPECT_EQ(e.noInter.hFim.hour, 17);
    EXPECT_EQ(e.noInter.hFim.minute, 30);
    ASSERT_EQ(cte.compl_.ObsCont.Count(), 1);
    EXPECT_EQ(cte.compl_.ObsCont[0].xCampo, "Pedido");
    // The ampersand is escaped in the file and must arrive decoded in the model.
    EXPECT_EQ(cte.compl_.ObsCont[0].xTexto, "PED 4471 & 4472");

    EXPECT_EQ(cte.emit.CNPJ, "11222333000181");
    EXPECT_EQ(cte.emit.enderEmit.cMun, 3550308);
    // The postal code is kept as a number, so the leading zero of its eight digits is lost and
    // must be put back when printing.
    EXPECT_EQ(cte.emit.enderEmit.CEP, 5089000);
    EXPECT_EQ(cte.dest.CNPJCPF, "44555666000181");
    EXPECT_EQ(cte.rem.enderReme.xBairro, "BRAS");
    ASSERT_EQ(cte.infCTeNorm.infDoc.infNFe.Count(), 1);
    ASSERT_EQ(cte.infCTeNorm.infCarga.infQ.Count(), 1);
    EXPECT_EQ(cte.infCTeNorm.infCarga.infQ[0].cUnid, 1);
    EXPECT_EQ(cte.infCTeNorm.rodo.RNTRC, "12345678");
    EXPECT_EQ(cte.Signature.URI, "#CTe" + kKey);
}

TEST(CTeReader, DocumentListSplitsAndRefuses)
{
    const std::string one = fixture("cte-300-rodoviario-proc.xml");
    // The declaration is cut off, since a second one in the middle of the joined text would not be
    // allowed.
    const std::string body = one.substr(one.find("?>") + 2);
    FscCTe::TFscCTe component;
    FscCTe::TConhecimentos& list = component.Conhecimentos();

    // Two processed CT-e one after the other: two items.
    ASSERT_TRUE(list.LoadFromString(one + "\n" + body));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(1).CTe().protCTe.chCTe, kKey);

    // A bare CT-e without protocol keeps the protocol as created.
    list.Clear();
    // The search text ends with a blank so that it matches the tag name in full. The 6 added at
    // the end is the length of the closing tag, which belongs to the piece.
    const size_t b = one.find("<CTe "), e = one.find("</CTe>") + 6;
    ASSERT_TRUE(list.LoadFromString(one.substr(b, e - b)));
    EXPECT_EQ(list.Items(0).CTe().protCTe.chCTe, "");
    EXPECT_EQ(list.Items(0).CTe().protCTe.tpAmb, fscConversao::taProducao);

    // Closing tags in lower case: nothing.
    list.Clear();
    std::string lower = one;
    // The loop ends because the search is case-sensitive: a tag put in lower case is not found
    // again.
    for (size_t p; (p = lower.find("</CTe>")) != std::string::npos;)
        lower.replace(p, 6, "</cte>");
    for (size_t p; (p = lower.find("</cteProc>")) != std::string::npos;)
        lower.replace(p, 10, "</cteproc>");
    // A text in which no document end is found gives false, not an exception; the bad documents
    // below do throw.
    EXPECT_FALSE(list.LoadFromString(lower));

    struct Bad {
        std::string from, to, message;
    };
    // Each entry makes one change to the good document and names a piece of the message that must
    // result. Mostly that is the name of the field, so that a user can find the place in the file.
    const Bad bad[] = {
        {"versao=\"3.00\" Id=", "versao=\"abc\" Id=", "Não encontrei o atributo: versao"},
        {"Id=\"CTe" + kKey + "\"", "Id=\"CTe\"", "Não encontrei o atributo: Id"},
        {"<tpServ>0</tpServ>", "<tpServ>5</tpServ>", "tpServ"},
        {"<CFOP>6353</CFOP>", "<CFOP></CFOP>", "CFOP"},
        {"<hIni>08:00:00</hIni>", "<hIni>8h</hIni>", "hIni"},
        // a time of day or the cargo's unit code cannot be left out
        {"<hIni>08:00:00</hIni>", "", "hIni"},
        {"<cUnid>01</cUnid>", "", "cUnid"},
        // another namespace, or none, is no CT-e
        {"xmlns=\"http://www.portalfiscal.inf.br/cte\"", "xmlns=\"http://example.com/cte\"", "não é um CT-e"},
        {"xmlns=\"http://www.portalfiscal.inf.br/cte\"", "", "não é um CT-e"},
    };
    for (const Bad& c : bad) {
        std::string text = one;
        const size_t p = text.find(c.from);
        // Without this check a changed test document could leave the text unaltered, and the case
        // would then test nothing.
        ASSERT_NE(p, std::string::npos) << c.from;
        text.replace(p, c.from.size(), c.to);
        // Cleared before each load, because loading appends to the list.
        list.Clear();
        try {
            list.LoadFromString(text);
            ADD_FAILURE() << "accepted: " << c.to;
        } catch (const dfe::EFscDFeException& ex) {
            EXPECT_NE(std::string(ex.what()).find(c.message), std::string::npos) << ex.what();
        }
    }

    // A document type declaration is refused before anything is read.
    list.Clear();
    EXPECT_THROW(list.LoadFromString("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                                     + body),
                 dfe::EFscDFeException);
    // A file that is not there is checked as a runtime_error, the broader standard type, and not
    // as the library's own exception.
    EXPECT_THROW(list.LoadFromFile("/nonexistent/cte.xml"), std::runtime_error);

    // a file far larger than any document is refused before it is read
    const std::string big = std::filesystem::temp_directory_path() / ("cte-grande-" + std::to_string(::getpid()) + ".xml");
    { std::ofstream(big) << "<?xml version=\"1.0\"?>"; }
    // The size is raised without writing the content: one byte over the limit, the smallest size
    // that must be refused.
    std::filesystem::resize_file(big, dfe::kXmlFileLimit + 1);
    try {
        list.LoadFromFile(big);
        ADD_FAILURE() << "a file over the limit was read";
    } catch (const dfe::EFscDFeException& ex) {
        EXPECT_NE(std::string(ex.what()).find("acima do limite"), std::string::npos) << ex.what();
    }
    std::filesystem::remove(big);
}

TEST(CTeReader, GroupsAndVersionsAsWritten)
{
    const std::string base = fixture("cte-300-rodoviario-proc.xml");
    // Applies the edits in order, each to the first place where its text occurs, then loads the
    // result and hands back the document. The texts searched for must match the test file
    // including its line breaks.
    auto edited = [&](std::initializer_list<std::pair<std::string, std::string>> edits) {
        std::string text = base;
        for (const auto& [from, to] : edits) {
            const size_t p = text.find(from);
            // An EXPECT and not an ASSERT, because ASSERT returns without a value and this lambda
            // returns one. The test below it guards the replacement.
            EXPECT_NE(p, std::string::npos) << from;
            if (p != std::string::npos)
                text.replace(p, from.size(), to);
        }
        FscCTe::TFscCTe component;
        component.Conhecimentos().LoadFromString(text);
        // The document is moved out to the heap because the component, which owns the list, ends
        // with this lambda.
        return std::make_unique<fscteCTe::TCTe>(std::move(component.Conhecimentos().Items(0).CTe()));
    };
    const std::string icms00 = "<ICMS00>\n<CST>00</CST>\n<vBC>500.00</vBC>\n<pICMS>12.00</pICMS>\n<vICMS>60.00</vICMS>\n</ICMS00>";

    // The ICMS45 element serves several tax codes, so the group is taken from the code inside it:
    // 41 gives cst41.
    auto c = edited({{icms00, "<ICMS45><CST>41</CST></ICMS45>"}});
    EXPECT_EQ(c->imp.ICMS.grupoICMS, fscConversao::cst41);
    EXPECT_EQ(c->imp.ICMS.ICMS45.CST, fscConversao::cst41);
    c = edited({{icms00, "<ICMS45><CST>50</CST></ICMS45>"}});
    // Code 50 is not accepted as a group here, and the field stays at cst00. So cst00 can also
    // mean that no group was recognized.
    EXPECT_EQ(c->imp.ICMS.grupoICMS, fscConversao::cst00);
    c = edited({{icms00, "<ICMSOutraUF><CST>90</CST><vBCOutraUF>10.00</vBCOutraUF></ICMSOutraUF>"}});
    // Here the element decides and not the code inside it, which is 90.
    EXPECT_EQ(c->imp.ICMS.grupoICMS, fscConversao::cstICMSOutraUF);
    EXPECT_EQ(c->imp.ICMS.ICMSOutraUF.vBCOutraUF, Money::fromUnits(10));

    c = edited({{"<toma3>\n<toma>3</toma>\n</toma3>",
                 "<toma4><toma>4</toma><CNPJ>11444777000161</CNPJ><xNome>PAGADOR</xNome><enderToma><xLgr>R</xLgr>"
                 "<nro>1</nro><xBairro>B</xBairro><cMun>1302603</cMun><xMun>MANAUS</xMun><CEP>69010-001</CEP>"
                 "<UF>AM</UF></enderToma></toma4>"}});
    EXPECT_EQ(c->ide.toma4.toma, tmOutros);
    // The payer code is stored in the toma03 group as well, so code that reads just that field
    // still sees that the payer is another party.
    EXPECT_EQ(c->ide.toma03.toma, tmOutros);
    EXPECT_EQ(c->ide.toma4.CNPJCPF, "11444777000161");
    // The hyphen is dropped before the postal code is turned into a number.
    EXPECT_EQ(c->ide.toma4.enderToma.CEP, 69010001);

    // a date or an amount left out of its group stores the zero date or 0
    c = edited({{"<dProg>2019-12-20</dProg>", ""}, {"<vRec>500.00</vRec>", ""}});
    // The group was present even though its date was missing, so the kind of date is still
    // recorded. Check the date for the zero value before using it.
    EXPECT_EQ(c->compl_.Entrega.grupoData, tdNaData);
    EXPECT_EQ(c->compl_.Entrega.comData.dProg, dfe::DateTime());
    EXPECT_EQ(c->vPrest.vRec, Money());
    EXPECT_EQ(c->vPrest.vTPrest, Money::fromUnits(500));

    const size_t eb = base.find("<Entrega>"), ee = base.find("</Entrega>") + 10;
    c = edited({{base.substr(eb, ee - eb), ""}});
    // The outer group is there without the delivery group, so the reader visits it and stores the
    // value for not informed. Without the outer group, as below, the field keeps the value from
    // creation, tdSemData.
    EXPECT_EQ(c->compl_.Entrega.grupoData, tdNaoInformado);
    EXPECT_EQ(c->compl_.Entrega.grupoHora, thNaoInformado);
    const size_t cb = base.find("<compl>"), ce = base.find("</compl>") + 8;
    c = edited({{base.substr(cb, ce - cb), ""}});
    EXPECT_EQ(c->compl_.Entrega.grupoData, tdSemData);

    // Layout 2.00: forPag read, indGlobalizado left at its preset.
    c = edited({{"versao=\"3.00\" Id=", "versao=\"2.00\" Id="},
                {"<natOp>PRESTACAO DE SERVICO DE TRANSPORTE</natOp>",
                 "<natOp>PRESTACAO DE SERVICO DE TRANSPORTE</natOp><forPag>1</forPag>"},
                {"<verProc>TRANSP 2.1</verProc>", "<verProc>TRANSP 2.1</verProc><indGlobalizado>1</indGlobalizado>"}});
    EXPECT_EQ(c->infCTe.versao, 2);
    EXPECT_EQ(c->ide.forPag, fpAPagar);
    // The text says 1, yet the field stays at no, because under layout 2.00 this tag is not read.
    EXPECT_EQ(c->ide.indGlobalizado, fscConversao::tieNao);

    // The air modal and the supplement.
    c = edited({{"<rodo>\n<RNTRC>12345678</RNTRC>\n</rodo>",
                 "<aereo><nMinu>123</nMinu><natCarga><xDime>1X2X3</xDime><cInfManu>10</cInfManu>"
                 "<cInfManu>99</cInfManu></natCarga><tarifa><CL>G</CL><vTar>9.50</vTar></tarifa></aereo>"},
                {"</infCte>", "</infCte><infCTeSupl><qrCodCTe><![CDATA[https://x.example/cte?chCTe=1&tpAmb=1]]>"
                              "</qrCodCTe></infCTeSupl>"}});
    EXPECT_EQ(c->infCTeNorm.aereo.nMinu, 123);
    ASSERT_EQ(c->infCTeNorm.aereo.natCarga.cInfManu.Count(), 2);
    EXPECT_EQ(c->infCTeNorm.aereo.natCarga.cInfManu[0].cInfManu, im10);
    EXPECT_EQ(c->infCTeNorm.aereo.natCarga.cInfManu[1].cInfManu, im99);
    // Money is parsed here from a text with a decimal comma, while the file has a point; both must
    // give the same amount.
    EXPECT_EQ(c->infCTeNorm.aereo.tarifa.vTar, Money::parse(QStringLiteral("9,50")).value());
    // Inside a CDATA section the ampersand stands unescaped, and the address must arrive
    // unchanged.
    EXPECT_EQ(c->infCTeSupl.qrCodCTe, "https://x.example/cte?chCTe=1&tpAmb=1");
}

// Inside a group the document carries, a tag it leaves out stores the empty
// value (text, 0, the code of an empty text); the document list's presets
// keep only where their whole group is missing, or where a tag is read
// under a condition that does not hold.
TEST(CTeReader, ATagLeftOutOfItsGroupStoresTheEmptyValueAndPresetsKeepOnlyWithoutTheGroup)
{
    const std::string base = fixture("cte-300-rodoviario-proc.xml");
    // The 6 added is the length of the closing tag, so the piece covers the complete group, and
    // removing it leaves well-formed XML.
    const size_t ib = base.find("<ide>"), ie = base.find("</ide>") + 6;
    struct Case {
        const char* what;
        std::string from, to;
        std::string verProc;
        fscConversao::TfscTipoAmbiente tpAmb;
        fscConversao::TfscTipoEmissao tpEmis;
        fscConversao::TfscIndicadorSimNao indAlteraToma;
    };
    using namespace fscConversao;
    // The group is left open here; the cases that use it add the closing tag, one with
    // indAlteraToma before it and one without.
    const std::string sub = "<infCteSub><chCte>" + kKey + "</chCte>";
    const Case cases[] = {
        {"the file's values", "", "", "TRANSP 2.1", taProducao, teNormal, tieNao},
        {"no verProc in ide", "<verProc>TRANSP 2.1</verProc>", "", "", taProducao, teNormal, tieNao},
        {"no tpAmb in ide", "<tpAmb>1</tpAmb>", "", "TRANSP 2.1", taProducao, teNormal, tieNao},
        {"no tpEmis in ide", "<tpEmis>1</tpEmis>", "", "TRANSP 2.1", taProducao, teNormal, tieNao},
        {"no ide at all", base.substr(ib, ie - ib), "", "FscCTe", taHomologacao, teContingencia, tieNao},
        {"indAlteraToma 1", "</infCTeNorm>", sub + "<indAlteraToma>1</indAlteraToma></infCteSub></infCTeNorm>", "TRANSP 2.1",
         taProducao, teNormal, tieSim},
        {"infCteSub without indAlteraToma", "</infCTeNorm>", sub + "</infCteSub></infCTeNorm>", "TRANSP 2.1", taProducao, teNormal,
         tieNao},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = base;
        if (!c.from.empty()) {
            const size_t p = text.find(c.from);
            ASSERT_NE(p, std::string::npos) << c.from;
            text.replace(p, c.from.size(), c.to);
        }
        // A new component for each case, so presets and items of one case do not reach the next.
        FscCTe::TFscCTe component;
        // presets that differ from every empty value
        component.Configuracoes().WebServices().Ambiente = taHomologacao;
        component.Configuracoes().Geral().FormaEmissao = teContingencia;
        // The presets must be set before the load, because a new item takes them when it is
        // created. With tpAmb missing inside ide the result is taProducao, so the preset was
        // overwritten; with ide missing altogether taHomologacao remains.
        ASSERT_TRUE(component.Conhecimentos().LoadFromString(text));
        const fscteCTe::TCTe& cte = component.Conhecimentos().Items(0).CTe();
        EXPECT_EQ(cte.ide.verProc, c.verProc);
        EXPECT_EQ(cte.ide.tpAmb, c.tpAmb);
        EXPECT_EQ(cte.ide.tpEmis, c.tpEmis);
        EXPECT_EQ(cte.infCTeNorm.infCteSub.indAlteraToma, c.indAlteraToma);
    }
}

// The document list as the import uses it: a CT-e OS file is split on its
// own closing tags; a second file loaded without Clear is appended, each
// item keeping the name of its file; a Signature in lower case still marks
// the item as signed, a text without one leaves SignedXml empty.
TEST(CTeReader, DocumentListKeepsEachFileAndFindsTheSignature)
{
    const std::string one = fixture("cte-300-rodoviario-proc.xml");
    // Replaces each occurrence and continues after the inserted text, so a replacement that
    // contains the searched text cannot loop forever.
    const auto replacedAll = [](std::string text, const std::string& from, const std::string& to) {
        for (size_t p = 0; (p = text.find(from, p)) != std::string::npos; p += to.size())
            text.replace(p, from.size(), to);
        return text;
    };
    // Opening tags are searched with the blank after the name and closing tags with their bracket,
    // so longer names that begin alike are left alone.
    std::string os = replacedAll(replacedAll(one, "<CTe ", "<CTeOS "), "</CTe>", "</CTeOS>");
    os = replacedAll(replacedAll(os, "<cteProc ", "<cteOSProc "), "</cteProc>", "</cteOSProc>");
    const std::string folder = std::filesystem::temp_directory_path() / ("cte-lista-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string first = folder + "/os.xml", second = folder + "/dois.xml";
    { std::ofstream(first) << os; }
    const std::string body = one.substr(one.find("?>") + 2);
    { std::ofstream(second) << one << "\n" << replacedAll(replacedAll(body, "<Signature ", "<signature "), "</Signature>", "</signature>"); }

    FscCTe::TFscCTe component;
    FscCTe::TConhecimentos& list = component.Conhecimentos();
    ASSERT_TRUE(list.LoadFromFile(first));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0).CTe().protCTe.chCTe, kKey);
    ASSERT_TRUE(list.LoadFromFile(second));
    // One item from the first file and two from the second. The indexes below rely on the items
    // keeping the order in which they were loaded.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Items(0).SourceFileName, first);
    EXPECT_EQ(list.Items(1).SourceFileName, second);
    EXPECT_EQ(list.Items(2).SourceFileName, second);
    EXPECT_FALSE(list.Items(2).SignedXml.empty());
    // For a signed item both texts are the same, here even though the signature tags of this
    // document are in lower case.
    EXPECT_EQ(list.Items(2).SignedXml, list.Items(2).SourceXml);

    const size_t s = body.find("<Signature"), e = body.find("</Signature>") + 12;
    list.Clear();
    // The signature is cut out from its opening tag through the 12 characters of its closing tag,
    // so the rest is still a complete document that loads.
    ASSERT_TRUE(list.LoadFromString(body.substr(0, s) + body.substr(e)));
    EXPECT_TRUE(list.Items(0).SignedXml.empty());
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a test for a prefix. The text passed in had no declaration, so the list puts one in front.
    EXPECT_EQ(list.Items(0).SourceXml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    std::filesystem::remove_all(folder);
}
