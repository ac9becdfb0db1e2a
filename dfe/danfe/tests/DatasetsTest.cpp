/*
 * Checks the datasets a DANFE is printed from, field by field, without drawing a sheet. The tests
 * build and write a fixture note, tie a TFscNFeFRClass to a settings object, point its note at the
 * fixture, call the Fill methods and read the records back. The engine sees later changes to the
 * settings and to the note, so a test can alter either one and fill again, but a dataset changes
 * only when its Fill method runs. Settings and note therefore have to live as long as the engine
 * is filled from them. The last test covers the text helpers for names, tax numbers, postal codes,
 * phones and money.
 */
#include "Fixtures.h"

#include "dfe/danfe/DanfeDatasets.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace fscDANFE;
using namespace fscConversao;
using fscNFe::TNFe;

namespace {

// Separates the lines inside one field, as in DADOS_ENDERECO and Consumidor.
const QChar CR(13);

// A written NF-e or NFC-e fixture (its access key set by the writer).
void build(TNFe& n, int model) {
    // Every model other than 65 gets the NF-e fixture.
    if (model == 65)
        fixtures::buildNFCe(n);
    else
        fixtures::buildNFe(n);
    // A failed ASSERT leaves this helper but not the test that called it, which goes on with a
    // half-built note. ASSERT also requires the function to return void.
    ASSERT_TRUE(fixtures::write(n).ok);
    // "NFe" plus the 44 digits of the access key makes 47; key() relies on this when it cuts the
    // first three characters.
    ASSERT_EQ(n.infNFe.Id.size(), 47u);
}

// Gives the note a protocol without touching its environment or emission form. The number and time
// come back in the matrix below as "135240000012345 15/03/2024 10:31:05".
void authorise(TNFe& n, int cStat = 100) {
    n.procNFe.cStat = cStat;
    n.procNFe.nProt = "135240000012345";
    n.procNFe.dhRecbto = dfe::DateTime(2024, 3, 15, 10, 31, 5);
}

QString key(const TNFe& n) { return QString::fromStdString(n.infNFe.Id.substr(3)); }

struct Link : INFeLink {
    QString GetConsultationUrl(int cUF, TfscTipoAmbiente tpAmb, double) const override {
        return QStringLiteral("url:%1:%2").arg(cUF).arg(int(tpAmb));
    }
    QString GetContingencyKey(const TNFe&) const override { return QStringLiteral("351122233300018100000000000678700215"); }
};

}  // namespace

TEST(Datasets, IdentificationIssuerAndRecipientOfAnNFe) {
    TNFe n;
    build(n, 55);
    // The settings are declared before the engine that is built on them, and the changes made to
    // them further down are expected to show in the next fill.
    TDanfeDatasetSettings s;
    TFscNFeFRClass fr(s);
    fr.note = &n;
    fr.FillIdentification();
    fr.FillIssuer();
    fr.FillRecipient();
    const TDataset& id = fr.Identificacao;
    ASSERT_EQ(id.recordCount(), 1);
    const QString k = key(n);
    const struct {
        const char* field;
        QString value;
    } ids[] = {
        {"Id", k},
        {"Chave", k.left(4) + ' ' + k.mid(4, 4) + ' ' + k.mid(8, 4) + ' ' + k.mid(12, 4) + ' ' + k.mid(16, 4) + ' ' + k.mid(20, 4) +
                      ' ' + k.mid(24, 4) + ' ' + k.mid(28, 4) + ' ' + k.mid(32, 4) + ' ' + k.mid(36, 4) + ' ' + k.mid(40, 4)},
        {"cUF", "35"},          {"cNF", "12345678"},  {"NatOp", "VENDA DE MERCADORIA"}, {"Mod_", "55"},
        {"Serie", "1"},         {"NNF", "000.001.234"}, {"DEmi", "15/03/2024"},       {"DSaiEnt", "15/03/2024"},
        {"TpNF", "1"},          {"CMunFG", "3550308"}, {"TpImp", "1"},                {"TpEmis", "1"},
        {"TpAmb", "2"},         {"FinNFe", "1"},      {"ProcEmi", "0"},               {"VerProc", "Quorve"},
        {"HoraSaida", "11:00:00"}, {"MensagemFiscal", ""}, {"URL", ""},
    };
    // The note number is padded to nine digits with dots, 1234 becoming "000.001.234". For this
    // model DEmi is the date alone, while the NFC-e test expects the time as well.
    for (const auto& f : ids)
        EXPECT_EQ(id.text(f.field), f.value) << f.field;
    // Versao holds a Money, not a text, so it is compared by value: 4 units for layout 4.00.
    EXPECT_EQ(id.value("Versao").value<Money>(), Money::fromUnits(4));
    EXPECT_EQ(id.text("CDV"), k.right(1));

    const TDataset& e = fr.Emitente;
    EXPECT_EQ(e.text("CNPJ"), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(e.text("XNome"), QStringLiteral("COMERCIO DE TESTE LTDA"));
    EXPECT_EQ(e.text("CEP"), QStringLiteral("01001-000"));
    EXPECT_EQ(e.text("Fone"), QStringLiteral("(11)3333-4444"));
    EXPECT_EQ(e.text("CRT"), QStringLiteral("3"));
    EXPECT_EQ(e.text("DESCR_CST"), QStringLiteral("CST"));
    const TDataset& d = fr.Destinatario;
    EXPECT_EQ(d.text("CNPJCPF"), QStringLiteral("11.444.777/0001-61"));
    EXPECT_EQ(d.text("CEP"), QStringLiteral("01310-100"));
    EXPECT_EQ(d.text("Consumidor"), QString());
    // The fixture names no pickup place, and filling then leaves the dataset without a record
    // rather than with a blank one.
    fr.FillPickupPlace();
    EXPECT_EQ(fr.LocalRetirada.recordCount(), 0);

    // With this set, XNome takes the trade name "LOJA TESTE" in place of the registered name
    // checked above. The references e and d stay valid, since a refill works on the same dataset
    // objects.
    s.ImprimeNomeFantasia = true;
    // The blanks around the number must go before it is formatted: the expected text is
    // "(11)3333-5555".
    s.Fax = QStringLiteral(" 1133335555 ");
    s.Site = QStringLiteral("www.loja.com.br");
    s.Email = QStringLiteral("loja@loja.com.br");
    n.emit.enderEmit.xCpl = "SALA 2";
    fr.FillIssuer();
    EXPECT_EQ(e.text("XNome"), QStringLiteral("LOJA TESTE"));
    const QStringList lines = e.text("DADOS_ENDERECO").split(CR);
    // The four lines are street, phones, site and e-mail. The count is asserted first because the
    // checks below index the list directly.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].contains(QStringLiteral(", SALA 2 - ")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" - SAO PAULO - SP - CEP: 01001-000")));
    EXPECT_EQ(lines[1], QStringLiteral(" Fone: (11)3333-4444 - FAX: (11)3333-5555"));
    EXPECT_EQ(lines[2], QStringLiteral("www.loja.com.br"));
    EXPECT_EQ(lines[3], QStringLiteral("loja@loja.com.br"));
}

TEST(Datasets, NfceMessageAddressAndConsumer) {
    TNFe n;
    build(n, 65);
    TDanfeDatasetSettings s;
    TFscNFeFRClass fr(s);
    fr.note = &n;
    // The contingency text depends on the missing protocol, not on the emission form alone: the
    // last case is off-line but authorised and shows the ordinary message. Where contingency and
    // homologation meet, both texts appear with a blank line between them.
    struct Case {
        TfscTipoAmbiente amb;
        TfscTipoEmissao form;
        bool authorised;
        QString message;
    } cases[] = {
        {taProducao, teNormal, true, QStringLiteral("ÁREA DE MENSAGEM FISCAL")},
        {taHomologacao, teNormal, true, QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL")},
        {taProducao, teOffLine, false, QStringLiteral("EMITIDA EM CONTINGÊNCIA\r\nPendente de autorização")},
        {taHomologacao, teOffLine, false,
         QStringLiteral("EMITIDA EM CONTINGÊNCIA\r\nPendente de autorização\r\n\r\nEMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL")},
        {taProducao, teOffLine, true, QStringLiteral("ÁREA DE MENSAGEM FISCAL")},
    };
    for (const Case& c : cases) {
        n.ide.tpAmb = c.amb;
        n.ide.tpEmis = c.form;
        // Clears the protocol of the case before, which would otherwise make an unauthorised case
        // look authorised.
        n.procNFe = fscDFe::TProcNFe();
        if (c.authorised)
            authorise(n);
        fr.FillIdentification();
        EXPECT_EQ(fr.Identificacao.text("MensagemFiscal"), c.message) << int(c.amb) << "/" << int(c.form);
    }
    EXPECT_EQ(fr.Identificacao.text("DEmi"), QStringLiteral("15/03/2024 10:30:00"));
    EXPECT_EQ(fr.Identificacao.text("URL"), QStringLiteral("https://www.fazenda.sp.gov.br/nfce/consulta"));
    // The address stored in the note comes first. Without it the field is empty until a linked
    // component can supply one.
    n.infNFeSupl.urlChave.clear();
    fr.FillIdentification();
    EXPECT_EQ(fr.Identificacao.text("URL"), QString());
    Link link;
    s.FscNFe = &link;
    fr.FillIdentification();
    // 35 is the state code and 0 the ordinal of taProducao, left in the note by the last case of
    // the loop. Reordering the cases would change this text.
    EXPECT_EQ(fr.Identificacao.text("URL"), QStringLiteral("url:35:0"));

    fr.FillRecipient();
    EXPECT_EQ(fr.Destinatario.text("Consumidor"), QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO"));
    // Eleven digits are labelled CPF; the fourteen set further down are labelled CNPJ. The town
    // also loses its accent and turns to capitals, "Itaporã" becoming "ITAPORA".
    n.dest.CNPJCPF = "52998224725";
    n.dest.xNome = "MARIA DA SILVA";
    n.dest.enderDest.xLgr = "RUA A";
    n.dest.enderDest.nro = "10";
    n.dest.enderDest.xBairro = "CENTRO";
    n.dest.enderDest.xMun = "Itaporã";
    n.dest.enderDest.UF = "MS";
    fr.FillRecipient();
    EXPECT_EQ(fr.Destinatario.text("Consumidor"),
              QStringLiteral("CONSUMIDOR CPF: 529.982.247-25 MARIA DA SILVA") + CR + "RUA A, 10" + CR + "CENTRO - ITAPORA/MS");
    n.dest.CNPJCPF = "11444777000161";
    // With an empty address, the two address lines go together with their separators.
    n.dest.enderDest = fscNFe::TenderDest();
    fr.FillRecipient();
    EXPECT_EQ(fr.Destinatario.text("Consumidor"), QStringLiteral("CONSUMIDOR CNPJ: 11.444.777/0001-61 MARIA DA SILVA"));
    // The CNPJ is still filled in, so this shows that the foreign identification takes precedence
    // over it.
    n.dest.idEstrangeiro = "AB123456";
    fr.FillRecipient();
    EXPECT_EQ(fr.Destinatario.text("Consumidor"), QStringLiteral("ESTRANGEIRO: AB123456 MARIA DA SILVA"));
}

// The watermark and the protocol box over environment, emission form and
// status of the note.
TEST(Datasets, WatermarkAndProtocolBoxMatrix) {
    TNFe n;
    build(n, 55);
    const QString authorised = QStringLiteral("135240000012345 15/03/2024 10:31:05");
    // Line feed first, then carriage return: the reverse of the order in the NFC-e message above.
    const QString lfcr = QStringLiteral("\n\r");
    // The heading and the watermark do not follow the same rule. Status 135 marks the note as
    // cancelled yet keeps the authorisation heading, whereas 101 and 155 change both, as does the
    // cancelledPrint setting with status 100. Under teDPEC an authorised note shows its protocol
    // in the value but leaves nProt empty.
    struct Case {
        TfscTipoAmbiente amb;
        TfscTipoEmissao form;
        int cStat;  // 0: no protocol
        bool cancelledPrint;
        QString watermark, heading, value, nProt;
    } cases[] = {
        {taProducao, teNormal, 100, false, "", "PROTOCOLO DE AUTORIZAÇÃO DE USO", authorised, "135240000012345"},
        {taProducao, teNormal, 100, true, "NFe Cancelada", "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO", authorised, "135240000012345"},
        {taProducao, teNormal, 135, false, "NFe Cancelada", "PROTOCOLO DE AUTORIZAÇÃO DE USO", authorised, "135240000012345"},
        {taProducao, teNormal, 101, false, "NFe Cancelada", "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO", authorised, "135240000012345"},
        {taProducao, teNormal, 302, false, "NFe denegada pelo Fisco", "PROTOCOLO DE DENEGAÇÃO DE USO", authorised, "135240000012345"},
        {taProducao, teNormal, 0, false, "NFe sem Autorização de Uso da SEFAZ", "PROTOCOLO DE AUTORIZAÇÃO DE USO",
         "NFe sem Autorização de Uso da SEFAZ", ""},
        {taProducao, teSVCAN, 100, false, "", "PROTOCOLO DE AUTORIZAÇÃO DE USO", authorised, "135240000012345"},
        {taProducao, teContingencia, 0, false, "", "DADOS DA NF-E", "3511 2223 3300 0181 0000 0000 0006 7870 0215", ""},
        {taProducao, teFSDA, 0, false, "", "DADOS DA NF-E", "3511 2223 3300 0181 0000 0000 0006 7870 0215", ""},
        {taProducao, teDPEC, 100, false, "", "PROTOCOLO DE AUTORIZAÇÃO DE USO", authorised, ""},
        {taProducao, teDPEC, 0, false, "NFe sem Autorização de Uso da SEFAZ", "NÚMERO DE REGISTRO DPEC", "", ""},
        {taProducao, teOffLine, 100, false, "", "", authorised, "135240000012345"},
        {taHomologacao, teNormal, 100, false, "NFe sem Valor Fiscal - HOMOLOGAÇÃO", "PROTOCOLO DE AUTORIZAÇÃO DE USO", authorised,
         "135240000012345"},
        {taHomologacao, teOffLine, 0, false, "NFe sem Valor Fiscal - HOMOLOGAÇÃO", "", " ", ""},
        {taHomologacao, teSVCRS, 100, false, "NFe sem Valor Fiscal - HOMOLOGAÇÃO" + lfcr + "NFe em Contingência",
         "PROTOCOLO DE AUTORIZAÇÃO DE USO", authorised, "135240000012345"},
        {taHomologacao, teSVCRS, 155, false, "NFe sem Valor Fiscal - HOMOLOGAÇÃO " + lfcr + "NFe em Contingência - CANCELADA",
         "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO", authorised, "135240000012345"},
    };
    Link link;
    for (const Case& c : cases) {
        // Settings and engine are new for each case. The note is shared, so its environment, form
        // and protocol are all set again below.
        TDanfeDatasetSettings s;
        s.FscNFe = &link;
        s.NFeCancelada = c.cancelledPrint;
        s.MarcaDaguaMSG = QStringLiteral("MARCA");
        TFscNFeFRClass fr(s);
        fr.note = &n;
        n.ide.tpAmb = c.amb;
        n.ide.tpEmis = c.form;
        n.procNFe = fscDFe::TProcNFe();
        if (c.cStat)
            authorise(n, c.cStat);
        fr.FillParameters();
        const TDataset& p = fr.Parametros;
        const std::string at = std::to_string(int(c.amb)) + "/" + std::to_string(int(c.form)) + "/" + std::to_string(c.cStat);
        // The field holds 60 characters: a long watermark cuts the message.
        const QString mark = c.watermark.isEmpty() ? QStringLiteral("MARCA") : c.watermark + lfcr + "MARCA";
        // "NFe sem Valor Fiscal - HOMOLOGAÇÃO" has 34 characters; the break and "NFe em
        // Contingência" bring it to 55, and another break to 57, so just "MAR" of "MARCA" fits.
        // The cancelled form of that watermark is longer than 60 by itself and is cut too.
        EXPECT_EQ(p.text("Mensagem0").toStdString(), mark.left(60).toStdString()) << at;
        EXPECT_EQ(p.text("Contingencia_Descricao"), c.heading) << at;
        EXPECT_EQ(p.text("Contingencia_Valor"), c.value) << at;
        EXPECT_EQ(p.text("nProt"), c.nProt) << at;
        const bool keyBox = c.form != teDPEC && c.form != teOffLine;
        EXPECT_EQ(p.text("ChaveAcesso_Descricao"), keyBox ? QStringLiteral("CHAVE DE ACESSO") : QString()) << at;
        // For the two paper forms Contingencia_ID holds the bare digits that Contingencia_Valor
        // shows in groups of four, and the authenticity text is left out.
        const bool paper = c.form == teContingencia || c.form == teFSDA;
        EXPECT_EQ(p.text("Contingencia_ID"), paper ? link.GetContingencyKey(n) : QString()) << at;
        EXPECT_EQ(p.text("ConsultaAutenticidade").isEmpty(), paper) << at;
        if (!c.nProt.isEmpty()) {
            EXPECT_EQ(p.value("dhRecbto").toDateTime(), QDateTime(QDate(2024, 3, 15), QTime(10, 31, 5))) << at;
        }
    }
}

TEST(Datasets, ParametersFromTheSettings) {
    TNFe n;
    build(n, 55);
    authorise(n);
    TDanfeDatasetSettings s;
    TFscNFeFRClass fr(s);

    // Filling without a note is allowed: fields that come from the note stay null or empty.
    fr.FillParameters();  // no note: settings only
    EXPECT_EQ(fr.Parametros.text("poscanhoto"), QStringLiteral("0"));
    EXPECT_TRUE(fr.Parametros.value("QtdeItens").isNull());
    EXPECT_EQ(fr.Parametros.text("Mensagem0"), QString());

    fr.note = &n;
    // This setting outranks the note's own protocol. Its text is split into the number, for nProt,
    // and the date and time, for dhRecbto.
    s.ProtocoloNFe = QStringLiteral("135249999999999 - 16/03/2024 08:00:01");
    s.PosCanhoto = prRodape;
    s.ImprimeDescPorPercentual = true;
    s.ImprimeTotalLiquido = false;
    s.Usuario = QStringLiteral("ANA");
    s.Fax = QStringLiteral("1133335555");
    QTemporaryDir dir;
    // No such file exists in the new folder, and LogoCarregado then carries the path itself
    // instead of picture data.
    s.Logo = dir.filePath(QStringLiteral("nao-existe.png"));
    fr.FillParameters();
    const TDataset& p = fr.Parametros;
    EXPECT_EQ(p.text("poscanhoto"), QStringLiteral("1"));
    EXPECT_EQ(p.text("Contingencia_Valor"), s.ProtocoloNFe);
    EXPECT_EQ(p.text("nProt"), QStringLiteral("135249999999999"));
    EXPECT_EQ(p.value("dhRecbto").toDateTime(), QDateTime(QDate(2024, 3, 16), QTime(8, 0, 1)));
    EXPECT_EQ(p.text("ResumoCanhoto"), QStringLiteral("Emissão: 15/03/2024  Dest/Reme: CLIENTE DE TESTE S/A  Valor Total: ") +
                                           MoneyText(n.total.ICMSTot.vNF));
    EXPECT_EQ(p.text("Desconto"), QStringLiteral("%"));
    EXPECT_EQ(p.text("TotalLiquido"), QStringLiteral("TOTAL"));
    EXPECT_EQ(p.text("Usuario"), QStringLiteral(" - ANA"));
    EXPECT_EQ(p.text("Fax"), QStringLiteral(" - FAX 1133335555"));
    EXPECT_EQ(p.value("QtdeItens").toInt(), n.det.Count());
    EXPECT_EQ(p.value("LogoCarregado").toByteArray(), s.Logo.toUtf8());
    EXPECT_TRUE(p.value("QrCodeCarregado").isNull());
    EXPECT_EQ(p.text("ImprimeEm1Linha"), QStringLiteral("N"));

    // With no date in the text, dhRecbto falls to 30/12/1899 00:00, the zero of the OLE date
    // count, rather than to null. The blanks around the number are trimmed.
    s.ProtocoloNFe = QStringLiteral(" 135249999999999 ");
    s.TextoResumoCanhoto = QStringLiteral("RECEBEMOS");
    fr.FillParameters();
    EXPECT_EQ(p.text("nProt"), QStringLiteral("135249999999999"));
    EXPECT_EQ(p.value("dhRecbto").toDateTime(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_EQ(p.text("ResumoCanhoto"), QStringLiteral("RECEBEMOS"));
    s.MarcaDaguaMSG = QString(100, QLatin1Char('X'));
    fr.FillParameters();
    EXPECT_EQ(p.text("Mensagem0").size(), 60);  // cut to the field
}

TEST(Datasets, TextRules) {
    const struct {
        const char* in;
        const char* out;
    } plain[] = {{"São Paulo", "SAO PAULO"},
                 {"Sant'Ana do Livramento", "SANT'ANA DO LIVRAMENTO"},
                 {"Itaporã", "ITAPORA"},
                 {"Guarujá (SP)", "GUARUJA SP"},
                 {"Embu-Guaçu", "EMBU-GUACU"},
                 {"A&B./x", "ABX"},
                 {"€uro", " URO"}};
    // Accents go and letters turn to capitals; apostrophe, hyphen and space stay; "&", ".", "/"
    // and brackets vanish. The euro sign is replaced by a space instead, which leaves " URO".
    for (const auto& c : plain)
        EXPECT_EQ(PlainUpperText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    EXPECT_EQ(CnpjCpfText(""), QString());
    // Ten digits are taken as a CPF that lost its leading zero.
    EXPECT_EQ(CnpjCpfText("1234567890"), QStringLiteral("012.345.678-90"));
    // A value of up to five digits is read as the first part of the code, so 1234 becomes
    // 01234-000. The seven digits of 1310100 are a whole code lacking its first zero.
    EXPECT_EQ(CepText(1234), QStringLiteral("01234-000"));
    EXPECT_EQ(CepText(12345), QStringLiteral("12345-000"));
    EXPECT_EQ(CepText(1310100), QStringLiteral("01310-100"));
    EXPECT_EQ(PhoneText("(11) 98888-7777"), QStringLiteral("(11)98888-7777"));
    EXPECT_EQ(PhoneText("33334444"), QStringLiteral("3333-4444"));
    EXPECT_EQ(MoneyText(Money::fromRatio(12345, 10)), QStringLiteral("1.234,50"));

    TNFe n;
    build(n, 55);
    n.retirada.xLgr = "RUA DA RETIRADA";
    n.retirada.CNPJCPF = "52998224725";
    n.retirada.xMun = "Guarujá";
    n.retirada.cPais = 1058;
    TDanfeDatasetSettings s;
    TFscNFeFRClass fr(s);
    fr.note = &n;
    fr.FillPickupPlace();
    ASSERT_EQ(fr.LocalRetirada.recordCount(), 1);
    // The field named CNPJ takes a CPF as well, formatted by its length.
    EXPECT_EQ(fr.LocalRetirada.text(0, "CNPJ"), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(fr.LocalRetirada.text(0, "XMun"), QStringLiteral("GUARUJA"));
    // The code 1058 was set in the note, yet the record leaves CPais null.
    EXPECT_TRUE(fr.LocalRetirada.value(0, "CPais").isNull());
    fr.FillDeliveryPlace();
    EXPECT_EQ(fr.LocalEntrega.recordCount(), 0);
}
