// The tag reader of the replies.

#include "dfe/xml/DFeException.h"
#include "dfe/xml/fscLeitor.h"

#include <gtest/gtest.h>

using namespace fscLeitor;
using namespace fscGerador;

namespace {
// Checks a reader that picks values out of XML text by tag name. ExtractGroup cuts one occurrence
// of an element out of Arquivo, and ReadField and ReadAttribute then read from that current group;
// a test may also set Grupo itself and skip the extraction. The sample has two protNFe elements,
// with differently quoted Id attributes, and a protNFeX that must not be counted with them.
const char* kReply =
    "<retConsReciNFe versao=\"4.00\"><tpAmb>2</tpAmb><cStat> 104 </cStat>"
    "<xMotivo>Lote processado &#x41;&#xE9; &amp; ok</xMotivo>"
    "<protNFe versao=\"4.00\"><infProt Id=\"ID135\"><chNFe>111</chNFe><nProt>135000000000001</nProt>"
    "<dhRecbto>2024-03-15T10:31:02-03:00</dhRecbto></infProt></protNFe>"
    "<protNFe versao=\"4.00\"><infProt Id='ID136'><chNFe>222</chNFe><nProt>135000000000002</nProt></infProt></protNFe>"
    "<protNFeX><chNFe>333</chNFe></protNFeX>"
    "</retConsReciNFe>";
} // namespace

TEST(TagReader, GroupsByOccurrence)
{
    TLeitor r;
    r.Arquivo = kReply;
    EXPECT_NE(r.ExtractGroup(1, "retConsReciNFe"), "");
    // There are only two real protNFe elements. If protNFeX were counted, the third occurrence
    // would exist; a missing one gives an empty string, not an exception.
    EXPECT_EQ(r.ExtractGroup(2, "protNFe", "", 3), "");
    const std::string second = r.ExtractGroup(2, "protNFe", "", 2);
    EXPECT_EQ(second.substr(0, 25), "<protNFe versao=\"4.00\"><i");
    EXPECT_EQ(second.substr(second.size() - 10), "</protNFe>");
    EXPECT_EQ(r.ReadField(xfText, "chNFe").asText(), "222");
    EXPECT_EQ(r.ReadAttribute("Id", "infProt"), "ID136");
    // Extraction starts from Arquivo again, not from the group cut before, so going back from the
    // second occurrence to the first works.
    r.ExtractGroup(2, "protNFe", "", 1);
    EXPECT_EQ(r.ReadField(xfText, "chNFe").asText(), "111");
    EXPECT_EQ(r.ReadAttribute("Id", "infProt"), "ID135");
    // An element whose name only begins with the start tag is not taken for it.
    r.Arquivo = "<a><protNFeX>1</protNFeX></a>";
    EXPECT_EQ(r.ExtractGroup(1, "protNFe"), "");
}

TEST(TagReader, FieldValues)
{
    TLeitor r;
    r.Arquivo = kReply;
    // With the whole reply as the group, fields are found at any depth, such as dhRecbto inside
    // infProt.
    r.Grupo = r.Arquivo;
    EXPECT_EQ(r.ReadField(xfText, "xMotivo").asText(), "Lote processado Aé & ok");
    long long v = -1;
    ASSERT_TRUE(r.ReadField(xfInteger, "cStat").asInteger(v));
    EXPECT_EQ(v, 104);
    // v still holds 104 here, so the 0 below shows that a missing integer counts as read and
    // overwrites the variable.
    ASSERT_TRUE(r.ReadField(xfInteger, "missing").asInteger(v));
    EXPECT_EQ(v, 0);
    EXPECT_EQ(r.ReadField(xfText, "missing").asText(), "");
    const dfe::DateTime dt = r.ReadField(xfDateTime, "dhRecbto").asDateTime();
    EXPECT_EQ(dt, dfe::DateTime(2024, 3, 15, 10, 31, 2));
    // Tag case is ignored.
    EXPECT_EQ(r.ReadField(xfText, "TPAMB").asText(), "2");
    EXPECT_THROW(r.ReadField(xfRawText, "tpAmb"), dfe::EFscDFeException);
    r.Grupo = "<d>31/12/2023 23:59:58</d><x>12,5</x><y>1.234,5</y><bad>2024-1X-01</bad>";
    EXPECT_EQ(r.ReadField(xfDateTime, "d").asDateTime(), dfe::DateTime(2023, 12, 31, 23, 59, 58));
    dfe::Decimal dec;
    ASSERT_TRUE(r.ReadField(xfDecimal2, "x").asDecimal(dec));
    EXPECT_EQ(dec.toFixed(2), "12.50");
    // A decimal comma is accepted, so 12,5 gives 12.50, but a thousands dot together with a comma
    // reads as zero without an error.
    ASSERT_TRUE(r.ReadField(xfDecimal2, "y").asDecimal(dec));
    EXPECT_TRUE(dec.isZero());
    EXPECT_THROW(r.ReadField(xfDate, "bad"), std::invalid_argument);
}

TEST(TagReader, LimitingTagAndCnpjOrCpf)
{
    TLeitor r;
    r.Grupo = "<emit><CPF>52998224725</CPF><enderEmit><CNPJ>1</CNPJ></enderEmit></emit>";
    // The search stops at the limiting tag: the CNPJ lies inside enderEmit and is passed over, so
    // the CPF before it is the answer.
    EXPECT_EQ(r.ReadCNPJOrCPF("enderEmit"), "52998224725");
    r.Grupo = "<emit><CNPJ>11222333000181</CNPJ></emit>";
    EXPECT_EQ(r.ReadCNPJOrCPF(), "11222333000181");
}

TEST(TagReader, LoadFromFile)
{
    TLeitor r;
    EXPECT_THROW(r.LoadFromFile("/nonexistent/reply.xml"), std::runtime_error);
}
