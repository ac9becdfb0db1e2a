/*
 * Drives the two printouts, TFscNFeDANFEFR and TFscNFeDANFeRL, from notes, events and voidings
 * through datasets to page documents and PDF files. A Link stub hands the components their notes,
 * event request, replies and voiding, and an Output stub records every job that would reach a
 * printer or the preview. PDFs go to temporary folders and are read back as text, metadata and
 * barcodes. Links and components hold plain pointers to objects of the test, so those objects must
 * outlive the printing. TFscNFeDANFEFR joins the NF-e of a list into one job and one PDF;
 * TFscNFeDANFeRL also prints them as one job, but writes a PDF for each note and treats each event
 * apart.
 */
#include "Fixtures.h"
#include "PdfTools.h"

#include "dfe/danfe/DanfceRoll.h"
#include "dfe/danfe/DanfeA4.h"
#include "dfe/danfe/FscNFeDANFEFR.h"
#include "dfe/danfe/FscNFeDANFeRL.h"
#include "dfe/danfe/PrintRoutines.h"
#include "dfe/xml/DFeException.h"
#include "dfe/xml/fscAuxiliar.h"
#include "report/Renderer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace fscDANFE;
using namespace fscConversao;
using fscEventoNFe::TEventoNFe;
using fscEventoNFe::TInfEvento;
using fscNFe::TNFe;
using fscRetornos::TRetEventoNFe;
using fscRetornos::TRetInfEvento;

namespace {

// Breaks lines inside the memo fields, where a ";" of the correction text becomes this character.
const char CR = '\r';

// Takes the first 43 digits of an access key and appends the check digit computed from them, so
// the keys used here are consistent without the last digit being typed in.
std::string withCheckDigit(const std::string& key43) {
    int digit = 0;
    fscAuxiliar::ComputeKeyCheckDigit(key43, digit);
    return key43 + std::to_string(digit);
}

// NF-e 1234 of series 1, issued in March 2020 in SP.
const std::string kKey = withCheckDigit("3520031122233300018155001000001234112345678");

// Returns a reference into the event list, which a further call may invalidate when the list
// grows. Finish with one event before adding the next, or take the references after the last one
// is added.
TInfEvento& addEvent(TEventoNFe& e, TfscTpEvento type, int seq, const std::string& key = kKey) {
    TInfEvento& ev = e.Evento.emplace_back().InfEvento;
    ev.tpAmb = taHomologacao;
    ev.chNFe = key;
    ev.cOrgao = 35;
    ev.tpEvento = type;
    ev.nSeqEvento = seq;
    ev.versaoEvento = "1.00";
    ev.dhEvento = dfe::DateTime(2020, 3, 10, 9, 15, 0);
    // "ID", six digits of type, 44 of key and two of sequence make 54 characters; sequence 2 is
    // written "02". The PDF's file name is this identification without its first two letters.
    ev.Id = "ID" + TpEventoToStr(type) + key + (seq < 10 ? "0" : "") + std::to_string(seq);
    return ev;
}

// Answers one event by repeating its key, type and sequence, which tie the reply to its request.
// The registration is 90 seconds after the event, so the two times cannot be mistaken for each
// other in a dataset.
TRetInfEvento reply(const TInfEvento& ev, int cStat, const std::string& nProt) {
    TRetInfEvento r;
    r.chNFe = ev.chNFe;
    r.tpEvento = ev.tpEvento;
    r.nSeqEvento = ev.nSeqEvento;
    r.cStat = cStat;
    r.xMotivo = "Evento registrado e vinculado a NF-e";
    r.nProt = nProt;
    r.dhRegEvento = dfe::DateTime(2020, 3, 10, 9, 16, 30);
    return r;
}

// A correction letter and a cancellation of the note of the key, both
// registered by the authority.
void correctionAndCancellation(TEventoNFe& e, TRetEventoNFe& ret, const std::string& key) {
    // Both events are added before any reference is taken, since the second addition may move the
    // first.
    addEvent(e, teCCe, 2, key);
    addEvent(e, teCancelamento, 1, key);
    TInfEvento& cce = e.Evento[0].InfEvento;
    TInfEvento& canc = e.Evento[1].InfEvento;
    cce.detEvento.xCorrecao = "Endereco: Rua A, 10;Bairro: Centro";
    canc.detEvento.nProt = "135200000000001";
    canc.detEvento.xJust = "Erro na digitacao dos itens da nota";
    // The authority's order need not be the request's.
    ret.retEvento = {reply(canc, 135, "135200000000222"), reply(cce, 135, "135200000000111")};
}

// Everything it hands out is set by the test and not owned. The pointers start as null, which the
// components treat as no request assigned.
struct Link : INFeLink {
    QList<const TNFe*> notes;
    const TEventoNFe* event = nullptr;
    const TRetEventoNFe* eventReply = nullptr;
    QString GetConsultationUrl(int, TfscTipoAmbiente, double) const override { return QStringLiteral("www.fazenda.sp.gov.br"); }
    QString GetContingencyKey(const TNFe&) const override { return QString(); }
    QString GetQrCodeUrl(const TNFe& n) const override {
        // Built from the note's own key, so a QR code read back from paper shows that the link
        // supplied it and for which note.
        return QStringLiteral("https://qr.example/?p=") + QString::fromStdString(n.infNFe.Id.substr(3)) + QStringLiteral("|2|2|1|ABC");
    }
    QList<const TNFe*> Notas() const override { return notes; }
    const TEventoNFe* EventoNFe() const override { return event; }
    const TRetEventoNFe* RetEventoNFe() const override { return eventReply; }
    const fscRetornos::TinutNFe* voiding = nullptr;
    const fscRetornos::TinutNFe* InutNFe() const override { return voiding; }
};

// Numbers 10 to 15 of NFC-e series 1 voided in homologation, as the
// authority answered.
void voided(fscRetornos::TinutNFe& inut) {
    // The reply is filled by parsing a whole answer rather than by setting fields, so the
    // justification, which stands in the request half of the text, and the protocol, which stands
    // in the reply half, both come through LerXml.
    fscRetornos::TRetInutNFe& r = inut.RetInutNFe;
    r.Leitor.Arquivo =
        "<procInutNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><inutNFe versao=\"4.00\">"
        "<infInut Id=\"ID35241122233300018165001000000010000000015\"><tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ>"
        "<cUF>35</cUF><ano>24</ano><CNPJ>11222333000181</CNPJ><mod>65</mod><serie>1</serie><nNFIni>10</nNFIni>"
        "<nNFFin>15</nNFFin><xJust>Falha no sistema do caixa</xJust></infInut></inutNFe>"
        "<retInutNFe versao=\"4.00\"><infInut><tpAmb>2</tpAmb><verAplic>SP_NFCE_PL_009_V4</verAplic><cStat>102</cStat>"
        "<xMotivo>Inutilizacao de numero homologado</xMotivo><cUF>35</cUF><ano>24</ano>"
        "<CNPJ>11222333000181</CNPJ><mod>65</mod><serie>1</serie><nNFIni>10</nNFIni><nNFFin>15</nNFFin>"
        "<dhRecbto>2024-05-10T10:00:00-03:00</dhRecbto><nProt>135240000000001</nProt></infInut></retInutNFe>"
        "</procInutNFe>";
    // A reading error ends this helper only; the calling test goes on with an incomplete reply.
    ASSERT_TRUE(r.LerXml()) << r.MsgErro;
}

// Records what would go to a printer or the preview.
struct Output : report::PageOutput {
    // The document is kept by value, so it can be examined after the component has finished with
    // its own.
    struct Call {
        bool preview;
        report::Document doc;
        QString printer;
        int copies;
    };
    QList<Call> calls;
    void print(const report::Document& d, const QString& printer, int copies) override {
        calls.append({false, d, printer, copies});
    }
    // A preview has no printer and no number of copies, so they are recorded as empty and 0.
    void preview(const report::Document& d) override { calls.append({true, d, QString(), 0}); }
    QString chosen;   // the printer the print dialog gives
    int dialogs = 0;
    // Counts how often the dialog is opened, so a test can demand one dialog for a run, or none.
    QString choosePrinter() override {
        ++dialogs;
        return chosen;
    }
};

// The key exists only after the note is written. The protocol is then added in memory, as if the
// authority had answered.
void written(TNFe& n, int model) {
    if (model == 65)
        fixtures::buildNFCe(n);
    else
        fixtures::buildNFe(n);
    ASSERT_TRUE(fixtures::write(n).ok);
    n.procNFe.cStat = 100;
    n.procNFe.nProt = "135240000012345";
    n.procNFe.dhRecbto = dfe::DateTime(2024, 3, 15, 10, 31, 5);
}

QString keyOf(const TNFe& n) { return QString::fromStdString(n.infNFe.Id.substr(3)); }

// Every text a document draws, page by page.
QStringList documentTexts(const report::Document& doc) {
    // Pictures and barcodes are left out. Each entry is the whole text of one item, so a
    // contains() on the list asks for an exact match and not for a part of a text.
    QStringList all;
    for (const report::Page& p : doc.pages)
        for (const report::Item& i : p.items)
            if (i.kind == report::Item::Text)
                all << i.text;
    return all;
}

// A written NF-e with its correction letter and cancellation, and a voiding,
// all reached through one link.
struct EventsAtHand {
    // Tests unpack this object with a structured binding, which follows the order of declaration:
    // a member moved or added here must be matched there. The binding has to be a reference,
    // because the link of a copy would still point at the members of the original.
    TNFe n;
    TEventoNFe e;
    TRetEventoNFe ret;
    fscRetornos::TinutNFe inut;
    Link link;
    EventsAtHand() {
        written(n, 55);
        correctionAndCancellation(e, ret, n.infNFe.Id.substr(3));
        voided(inut);
        // From here on the link holds addresses of the other members, so the object must stay
        // where it was built.
        link.notes = {&n};
        link.event = &e;
        link.eventReply = &ret;
        link.voiding = &inut;
    }
};

// Memo fields hold Latin-1 bytes, not UTF-16 text; reading them as UTF-8 would spoil accented
// letters.
QString memo(const TDataset& ds, int record, const char* field) {
    return QString::fromLatin1(ds.value(record, field).toByteArray());
}

}  // namespace

TEST(EventDatasets, OneRecordPerEventWithItsRegistration) {
    TEventoNFe e;
    TRetEventoNFe ret;
    correctionAndCancellation(e, ret, kKey);
    // This event has no reply, so its registration fields must be null. Its organ is expected as
    // 35, the first two digits of the key.
    addEvent(e, teManifDestCiencia, 1).cOrgao = 0;  // taken from the key
    TFscNFeDANFEFR owner;
    // The engine belongs to the printout, which therefore has to stay alive while the reference is
    // used.
    TFscNFeFRClass& fr = owner.Engine();
    fr.events = &e;
    fr.eventReplies = &ret.retEvento;
    fr.FillEvents();
    fr.FillEvents();  // a second fill keeps nothing of the first
    const TDataset& ds = fr.Eventos;
    // The counts are asserted because the checks below read records 0 to 2 by index.
    ASSERT_EQ(ds.fields().size(), 21);
    ASSERT_EQ(ds.recordCount(), 3);

    const QString key = QString::fromStdString(kKey);
    const QString grouped = QString::fromStdString(FscDFeUtil::FormatAccessKey(kKey));
    // One expected value for each of the three events; an empty QVariant means that the field must
    // be null. Model, series, number and month are cut from the key: "55", "001", "000001234" and
    // "2003", shown as "03/20".
    const struct {
        const char* field;
        QVariant cce, cancellation, manifest;
    } rows[] = {
        {"DescricaoTipoEvento", QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA"), QStringLiteral("CANCELAMENTO DE NF-e"),
         QStringLiteral("CIÊNCIA DA OPERAÇÃO")},
        {"Modelo", "55", "55", "55"},
        {"Serie", "001", "001", "001"},
        {"Numero", "000001234", "000001234", "000001234"},
        {"MesAno", "03/20", "03/20", "03/20"},
        {"Barras", key, key, key},
        {"ChaveAcesso", grouped, grouped, grouped},
        {"cOrgao", 35, 35, 35},
        {"tpAmb", QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL"), QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL"),
         QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL")},
        {"TipoEvento", "110110", "110111", "210210"},
        {"DescEvento", "Carta de Correcao", "Cancelamento", "Ciencia da Operacao"},
        {"nSeqEvento", 2, 1, 1},
        {"versaoEvento", "1.00", "1.00", "1.00"},
        {"cStat", 135, 135, QVariant()},
        {"xMotivo", "Evento registrado e vinculado a NF-e", "Evento registrado e vinculado a NF-e", QVariant()},
        {"nProt", "135200000000111", "135200000000222", QVariant()},
    };
    for (const auto& r : rows) {
        // The replies came in the opposite order, so the protocols 111 and 222 land in the right
        // records only if each reply is matched to its event and not taken by position.
        const QVariant expected[] = {r.cce, r.cancellation, r.manifest};
        for (int i = 0; i < 3; ++i) {
            // Null and empty differ: the dataset must leave an unanswered field null. Other values
            // are compared as text, so the number 35 matches "35".
            if (expected[i].isNull())
                EXPECT_TRUE(ds.value(i, r.field).isNull()) << r.field << " record " << i;
            else
                EXPECT_EQ(ds.text(i, r.field), expected[i].toString()) << r.field << " record " << i;
        }
    }
    const QDateTime event(QDate(2020, 3, 10), QTime(9, 15, 0));
    const QDateTime registered(QDate(2020, 3, 10), QTime(9, 16, 30));
    EXPECT_EQ(ds.value(0, "dhEvento").toDateTime(), event);
    EXPECT_EQ(ds.value(0, "dhRegEvento").toDateTime(), registered);
    EXPECT_TRUE(ds.value(2, "dhRegEvento").isNull());

    // The conditions of use: each clause on a line of its own.
    const QString conditions = QStringLiteral(
        "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de 1970 e "
        "pode ser utilizada para regularizacao de erro ocorrido na emissao de documento fiscal, desde que o erro nao "
        "esteja relacionado com:\r I - as variaveis que determinam o valor do imposto tais como: base de calculo, "
        "aliquota, diferenca de preco, quantidade, valor da operacao ou da prestacao;\r II - a correcao de dados "
        "cadastrais que implique mudanca do remetente ou do destinatario;\r III - a data de emissao ou de saida.");
    // In the dataset the conditions keep the ";" before each break, whereas the correction has its
    // ";" replaced by the break.
    EXPECT_EQ(memo(ds, 0, "xCondUso"), conditions);
    EXPECT_EQ(memo(ds, 0, "xCorrecao"), QStringLiteral("Endereco: Rua A, 10") + QLatin1Char(CR) + QStringLiteral("Bairro: Centro"));
    // Each kind of event fills just its own memos: a correction has no justification, a
    // cancellation no conditions and no correction.
    EXPECT_TRUE(ds.value(0, "xJust").isNull());
    EXPECT_EQ(memo(ds, 1, "xJust"), QStringLiteral("Erro na digitacao dos itens da nota"));
    EXPECT_TRUE(ds.value(1, "xCondUso").isNull());
    EXPECT_TRUE(ds.value(1, "xCorrecao").isNull());
}

TEST(VoidingDataset, OneRecordFromTheReply) {
    fscRetornos::TinutNFe inut;
    voided(inut);
    TFscNFeDANFEFR owner;
    owner.Usuario = QStringLiteral("MARIA");
    TFscNFeFRClass& fr = owner.Engine();
    // The engine reads the reply through this pointer, so a change to the reply shows after the
    // next fill. No link to an NF-e component is needed for it.
    fr.voiding = &inut.RetInutNFe;
    fr.FillVoiding();
    // Filling the voiding fills the parameters as well, though the test never asks for them.
    EXPECT_EQ(fr.Parametros.text("Usuario"), QStringLiteral(" - MARIA"));  // the settings' parameters
    const TDataset& ds = fr.Inutilizacao;
    ASSERT_EQ(ds.fields().size(), 16);
    ASSERT_EQ(ds.recordCount(), 1);
    const struct {
        const char* field;
        QVariant value;
    } fields[] = {
        {"ID", "35241122233300018165001000000010000000015"},
        {"CNPJ", "11.222.333/0001-81"},
        {"nProt", "135240000000001"},
        {"Modelo", 65},
        {"Serie", 1},
        {"Ano", 24},
        {"nNFIni", 10},
        {"nNFFin", 15},
        {"xJust", "Falha no sistema do caixa"},
        {"versao", "4.00"},
        {"TpAmb", QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL")},
        {"verAplic", "SP_NFCE_PL_009_V4"},
        {"cStat", 102},
        {"xMotivo", "Inutilizacao de numero homologado"},
        {"cUF", "SP"},
        {"dhRecbto", QDateTime(QDate(2024, 5, 10), QTime(10, 0, 0))},
    };
    // Compared as values, not as text, so model, series and year have to be numbers and the
    // receipt a date with time.
    for (const auto& f : fields)
        EXPECT_EQ(ds.value(0, f.field), f.value) << f.field;

    // A CNPJ written without its leading zero; a state code outside the table.
    inut.RetInutNFe.CNPJ = "1222333000181";
    // The state stays out of the record as an empty text; the CNPJ of 13 digits gets its zero back
    // and is then formatted as usual.
    inut.RetInutNFe.cUF = 77;
    fr.FillVoiding();
    EXPECT_EQ(ds.text(0, "CNPJ"), QStringLiteral("01.222.333/0001-81"));
    EXPECT_EQ(ds.text(0, "cUF"), QString());
}

TEST(EventPrintout, PdfUnderTheEventIdWithASheetPerEvent) {
    TNFe n;
    written(n, 55);
    TEventoNFe e;
    TRetEventoNFe ret;
    correctionAndCancellation(e, ret, n.infNFe.Id.substr(3));
    Link link;
    link.notes = {&n};
    link.event = &e;
    link.eventReply = &ret;
    QTemporaryDir dir;
    TFscNFeDANFEFR c;
    c.FscNFe = &link;
    c.Usuario = QStringLiteral("MARIA");
    // Two levels of folder that do not exist yet.
    c.setPathPDF(dir.filePath(QStringLiteral("eventos/2024")));  // made when missing
    c.ImprimirEVENTOPDF();

    // Both events go into one file, named by the first event of the request.
    const std::string id = e.Evento[0].InfEvento.Id;
    ASSERT_EQ(id.size(), 54u);
    const QString file = dir.filePath(QStringLiteral("eventos/2024/")) + QString::fromStdString(id.substr(2)) +
                         QStringLiteral("-procEventoNFe.pdf");
    EXPECT_EQ(c.ArquivoPDF, file);
    ASSERT_TRUE(QFile::exists(file));
    // The PDF is named "Eventos Nota Fiscal Eletrônica" in its title,
    // subject and keywords (the XMP metadata), with its note or without.
    {
        QFile pdf(file);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        const QString bytes = QString::fromUtf8(pdf.readAll());
        EXPECT_TRUE(bytes.contains(QStringLiteral("<pdf:Keywords>Eventos Nota Fiscal Eletrônica</pdf:Keywords>")));
        EXPECT_EQ(bytes.count(u"<rdf:li xml:lang='x-default'>Eventos Nota Fiscal Eletrônica</rdf:li>"), 2);
    }
    const QStringList pngs = reporttest::renderPdf(file, dir.filePath(QStringLiteral("evento")), 200);
    // One sheet for each event. Both carry the barcode of the note's key, not of the event's
    // identification.
    ASSERT_EQ(pngs.size(), 2);
    for (const QString& png : pngs)
        EXPECT_EQ(reporttest::readCodes(png), QStringList{QStringLiteral("CODE-128:") + keyOf(n)});

    // (The compatibility form undoes the "fi" ligature of the drawn text.)
    const QStringList pages = reporttest::pdfText(file).normalized(QString::NormalizationForm_KC).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    const QString cce = pages[0];
    // Number and month are those of the note's key, 03/24, while the event itself is dated
    // 10/03/2020; the two must not be mixed up. Issuer and recipient come from the note in the
    // link.
    for (const char* expected :
         {"CARTA DE CORREÇÃO ELETRÔNICA", "Não possui valor fiscal. Simples representação do evento indicado abaixo.",
          "CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA.", "NOTA FISCAL ELETRÔNICA", "MÊS / ANO DA EMISSÃO",
          "000.001.234", "03/24", "CHAVE DE ACESSO", "HOMOLOGAÇÃO - SEM VALOR FISCAL", "DATA / HORA DO EVENTO",
          "10/03/2020 09:15:00", "110110", "Carta de Correcao", "SEQUÊNCIA DO EVENTO", "135 - Evento registrado e vinculado a NF-e",
          "135200000000111", "10/03/2020 09:16:30", "EMITENTE", "COMERCIO DE TESTE LTDA", "11.222.333/0001-81",
          "DESTINATÁRIO / REMETENTE", "CLIENTE DE TESTE S/A", "11.444.777/0001-61", "CONDIÇÕES DE USO", "CORREÇÃO",
          "DATA / HORA DA IMPRESSÃO:", "MARIA"})
        EXPECT_TRUE(cce.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_TRUE(cce.contains(QString::fromStdString(FscDFeUtil::FormatAccessKey(n.infNFe.Id))));
    // Clause by clause, and the correction broken at its ";".
    for (const char* line : {"I - as variaveis", "II - a correcao", "III - a data", "Endereco: Rua A, 10", "Bairro: Centro"})
        EXPECT_TRUE(cce.contains(QRegularExpression(QStringLiteral("(^|\\n)\\s*") + QRegularExpression::escape(line)))) << line;
    EXPECT_FALSE(cce.contains(QStringLiteral("JUSTIFICATIVA")));
    // the sheet breaks the conditions at each ";", which it does not print,
    // and puts the first clause on a line of its own
    EXPECT_FALSE(cce.contains(QStringLiteral("prestacao;")));
    EXPECT_FALSE(cce.contains(QStringLiteral("destinatario;")));
    EXPECT_TRUE(cce.contains(QRegularExpression(QStringLiteral("relacionado com:\\s*\\n\\s*I - as variaveis"))));

    const QString canc = pages[1];
    // The second sheet is the cancellation: it shows its own protocol and a justification, and
    // none of the conditions of use.
    for (const char* expected : {"CANCELAMENTO DE NF-E", "JUSTIFICATIVA", "Erro na digitacao dos itens da nota", "135200000000222"})
        EXPECT_TRUE(canc.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(canc.contains(QStringLiteral("CONDIÇÕES DE USO")));

    // Setting the variable to a folder saves a picture of the sheet there to be looked at; nothing
    // is checked by it.
    if (qEnvironmentVariableIsSet("DANFE_WRITE_SCREENS"))
        report::renderPage(c.EventsDocument(nullptr), 0, 110).save(qEnvironmentVariable("DANFE_WRITE_SCREENS") + "/evento.png");

    // Without its note the event prints no issuer or recipient.
    link.notes.clear();
    // The event's identification has not changed, so this run writes over the same file.
    c.ImprimirEVENTOPDF();
    const QString alone = reporttest::pdfText(c.ArquivoPDF);
    EXPECT_TRUE(alone.contains(QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA")));
    {
        QFile pdf(c.ArquivoPDF);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(pdf.readAll()).contains(u"<pdf:Keywords>Eventos Nota Fiscal Eletrônica</pdf:Keywords>"));
        EXPECT_EQ(c.EventsDocument(nullptr).title, QStringLiteral("Eventos Nota Fiscal Eletrônica"));
    }
    // The heading itself must go, not just the names beneath it.
    EXPECT_FALSE(alone.contains(QStringLiteral("EMITENTE")));
    EXPECT_FALSE(alone.contains(QStringLiteral("COMERCIO DE TESTE LTDA")));
}

// The component's letters and watermark reach the event and voiding
// sheets: the family on every text, Courier New one point smaller, the event
// values bold only with Negrito, the watermark picture behind each event.
TEST(EventPrintout, TheSheetsTakeTheComponentsFontAndWatermark) {
    EventsAtHand at;
    // A reference binding, so the link still points at the very objects named here.
    auto& [n, e, ret, inut, link] = at;
    QTemporaryDir dir;
    // The odd size of 40 by 20 is what tells the watermark from other pictures on a sheet, so it
    // should not match another drawn image.
    QImage mark(40, 20, QImage::Format_RGB32);
    mark.fill(Qt::gray);
    const QString markFile = dir.filePath(QStringLiteral("marca.png"));
    ASSERT_TRUE(mark.save(markFile));

    // Finds the first item whose text is exactly the one given, or returns null. The pointer leads
    // into the document passed in, which must be kept in a variable for as long as the item is
    // read.
    auto textItem = [](const report::Document& d, const QString& text) -> const report::Item* {
        for (const report::Page& p : d.pages)
            for (const report::Item& it : p.items)
                if (it.kind == report::Item::Text && it.text == text)
                    return &it;
        return nullptr;
    };
    // shrink is what the font takes off every size in points: with Courier New a value of 8.5
    // becomes 7.5 and a caption of 5.5 becomes 4.5.
    struct Case {
        TDanfeDatasetSettings::TNomeFonte name;
        bool bold;
        const char* family;
        double shrink;
    };
    const Case cases[] = {{TDanfeDatasetSettings::nfArial, false, "Arial", 0},
                          {TDanfeDatasetSettings::nfCourierNew, true, "Courier New", 1},
                          {TDanfeDatasetSettings::nfTimesNewRoman, true, "Times New Roman", 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.family);
        // A new component for each font, so no setting passes from one case to the next.
        TFscNFeDANFEFR c;
        c.FscNFe = &link;
        c.Fonte.Nome = k.name;
        c.Fonte.Negrito = k.bold;
        c.MarcadAgua = markFile;
        const report::Document events = c.EventsDocument(nullptr);
        ASSERT_EQ(events.pages.size(), 2);
        EXPECT_EQ(events.title, QStringLiteral("Eventos Nota Fiscal Eletrônica"));
        for (const report::Page& p : events.pages) {
            int pictures = 0;
            for (const report::Item& it : p.items) {
                if (it.kind == report::Item::Text) {
                    EXPECT_EQ(it.style.family, QString::fromLatin1(k.family)) << it.text.toStdString();
                } else if (it.kind == report::Item::Picture && it.image.size() == mark.size())
                    ++pictures;
            }
            // Exactly one on every sheet: a watermark drawn twice fails as well as one left out.
            EXPECT_EQ(pictures, 1);
        }
        const report::Item* value = textItem(events, QStringLiteral("COMERCIO DE TESTE LTDA"));
        // Asserted before use, since a changed caption or name would otherwise lead to a null
        // pointer.
        ASSERT_TRUE(value);
        EXPECT_EQ(value->style.bold, k.bold);
        EXPECT_DOUBLE_EQ(value->style.pointSize, 8.5 - k.shrink);
        const report::Item* caption = textItem(events, QStringLiteral("NOME / RAZÃO SOCIAL"));
        ASSERT_TRUE(caption);
        EXPECT_DOUBLE_EQ(caption->style.pointSize, 5.5 - k.shrink);

        // Comes from the same link as the events and takes the same family.
        const report::Document voiding = c.VoidingSheet();
        ASSERT_FALSE(voiding.pages.isEmpty());
        EXPECT_EQ(voiding.title, QStringLiteral("Inutilização de Numeração"));
        EXPECT_EQ(voiding.keywords, QStringLiteral("Inutilização de Numeração"));
        for (const report::Item& it : voiding.pages[0].items) {
            if (it.kind == report::Item::Text) {
                EXPECT_EQ(it.style.family, QString::fromLatin1(k.family)) << it.text.toStdString();
            }
        }
        // the voiding's values keep the design's bold
        const report::Item* range = textItem(voiding, QStringLiteral("10 a 15"));
        // Found by the exact text of the range, "10 a 15". It is bold in the Arial case too, where
        // Negrito is off.
        ASSERT_TRUE(range);
        EXPECT_TRUE(range->style.bold);
    }
    // no picture without a watermark file
    TFscNFeDANFEFR plain;
    // The same link as above with the watermark left unset, so the picture can only come from that
    // setting.
    plain.FscNFe = &link;
    const report::Document unmarked = plain.EventsDocument(nullptr);
    ASSERT_FALSE(unmarked.pages.isEmpty());
    for (const report::Item& it : unmarked.pages[0].items)
        EXPECT_FALSE(it.kind == report::Item::Picture && it.image.size() == mark.size());
}

TEST(VoidingPrintout, PdfUnderTheVoidingIdShowsTheRange) {
    fscRetornos::TinutNFe inut;
    voided(inut);
    Link link;
    link.voiding = &inut;
    QTemporaryDir dir;
    TFscNFeDANFEFR c;
    c.FscNFe = &link;
    // The user's name ends the line at the foot of the sheet, after " - ".
    c.Usuario = QStringLiteral("MARIA");
    c.setPathPDF(dir.filePath(QStringLiteral("inut")));
    c.ImprimirINUTILIZACAOPDF();
    const QString file = dir.filePath(QStringLiteral("inut/35241122233300018165001000000010000000015-procInutNFe.pdf"));
    EXPECT_EQ(c.ArquivoPDF, file);
    ASSERT_EQ(reporttest::renderPdf(file, dir.filePath(QStringLiteral("inut")), 100).size(), 1);
    // The compatibility form also turns "º" into "o", so the expected texts are put through it as
    // well; otherwise "Nº PROTOCOLO" could never match.
    const QString text = reporttest::pdfText(file).normalized(QString::NormalizationForm_KC);
    for (const char* expected :
         {"INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E", "Não possui valor fiscal, simples representação do fato indicado abaixo.",
          "CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA.", "INUTILIZAÇÃO DE NUMERAÇÃO", "ORGÃO", "SP", "AMBIENTE",
          "HOMOLOGAÇÃO - SEM VALOR FISCAL", "MODELO", "65", "SÉRIE", "ANO", "24", "NÚMERAÇÃO INUTILIZADA", "10 a 15",
          "Nº PROTOCOLO", "135240000000001 10/05/2024 10:00:00", "STATUS", "102 - Inutilizacao de numero homologado",
          "JUSTIFICATIVA", "Falha no sistema do caixa", "DATA E HORA DA IMPRESSÃO:", "Quorvel - sistema de gestão comercial - MARIA"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected).normalized(QString::NormalizationForm_KC))) << expected;
    if (qEnvironmentVariableIsSet("DANFE_WRITE_SCREENS"))
        report::renderPage(c.VoidingSheet(), 0, 110).save(qEnvironmentVariable("DANFE_WRITE_SCREENS") + "/inutilizacao.png");

    // Printing goes to the page output; a request the authority has not
    // answered has nothing to print.
    Output out;
    c.Saida = &out;
    // Without this the job would be recorded as a preview instead of a print.
    c.MostraPreview = false;
    c.ImprimirINUTILIZACAO();
    ASSERT_EQ(out.calls.size(), 1);
    EXPECT_EQ(out.calls[0].doc.title, QStringLiteral("Inutilização de Numeração"));
    EXPECT_EQ(out.calls[0].doc.keywords, QStringLiteral("Inutilização de Numeração"));
    // A voiding without a reply is refused with an exception, and ArquivoPDF is emptied rather
    // than left naming the file written earlier.
    fscRetornos::TinutNFe unanswered;
    link.voiding = &unanswered;
    EXPECT_THROW(c.ImprimirINUTILIZACAOPDF(), EFscNFeDANFEFR);
    EXPECT_TRUE(c.ArquivoPDF.isEmpty());
}

// An NF-e and an NFC-e in the linked component's list.
class DanfeComponent : public testing::Test {
protected:
    // The notes are written first, because the files are named by their keys. The link then points
    // at members of the fixture, which last for the whole test.
    void SetUp() override {
        written(nfe, 55);
        written(nfce, 65);
        link.notes = {&nfe, &nfce};
        c.FscNFe = &link;
    }
    TNFe nfe, nfce;
    Link link;
    TFscNFeDANFEFR c;
};

TEST_F(DanfeComponent, PdfsOfTheListUnderTheirKeys) {
    QTemporaryDir dir;
    // The folder is made when the first PDF is written.
    c.setPathPDF(dir.filePath(QStringLiteral("pdf/novo")));
    c.ImprimirDANFEPDF();
    // An A4 note and a roll do not share a file: each is written under its own key, with the same
    // ending for both models.
    const QString a4 = dir.filePath(QStringLiteral("pdf/novo/")) + keyOf(nfe) + QStringLiteral("-nfe.pdf");
    const QString roll = dir.filePath(QStringLiteral("pdf/novo/")) + keyOf(nfce) + QStringLiteral("-nfe.pdf");
    EXPECT_EQ(c.ArquivoPDF, roll);  // the last note's
    // the DANFE's PDF is named "Nota Fiscal Eletrônica" in its title and keywords
    {
        QFile pdf(a4);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        const QString bytes = QString::fromUtf8(pdf.readAll());
        EXPECT_TRUE(bytes.contains(u"<pdf:Keywords>Nota Fiscal Eletrônica</pdf:Keywords>"));
        EXPECT_EQ(bytes.count(u"<rdf:li xml:lang='x-default'>Nota Fiscal Eletrônica</rdf:li>"), 2);  // title and subject
    }
    const QStringList a4Pages = reporttest::renderPdf(a4, dir.filePath(QStringLiteral("a4")), 200);
    ASSERT_EQ(a4Pages.size(), 1);
    // The sheet carries the key as a CODE-128 barcode, while the roll carries a QR code with the
    // text stored in the note.
    EXPECT_EQ(reporttest::readCodes(a4Pages[0]), QStringList{QStringLiteral("CODE-128:") + keyOf(nfe)});
    const QStringList rollPages = reporttest::renderPdf(roll, dir.filePath(QStringLiteral("roll")), 300);
    ASSERT_EQ(rollPages.size(), 1);
    const QStringList codes = reporttest::readCodes(rollPages[0]);
    ASSERT_EQ(codes.size(), 1);
    EXPECT_EQ(reporttest::withoutBom(codes[0]), QStringLiteral("QR-Code:") + QString::fromStdString(nfce.infNFeSupl.qrCode));

    // A note whose QR-code text was not stored gets the NF-e component's.
    nfce.infNFeSupl.qrCode.clear();
    c.ImprimirDANFEPDF(&nfce);
    const QStringList made = reporttest::renderPdf(c.ArquivoPDF, dir.filePath(QStringLiteral("made")), 300);
    ASSERT_EQ(made.size(), 1);
    // value(0) gives an empty text when no code was read, so the test fails with a message instead
    // of reading past the list.
    EXPECT_EQ(reporttest::withoutBom(reporttest::readCodes(made[0]).value(0)), QStringLiteral("QR-Code:") + link.GetQrCodeUrl(nfce));

    // One given note; then an empty list writes nothing and says so.
    c.ImprimirDANFEPDF(&nfe);
    EXPECT_EQ(c.ArquivoPDF, a4);
    // The name of the last file must not survive a run that wrote nothing.
    link.notes.clear();
    c.ImprimirDANFEPDF();
    EXPECT_TRUE(c.ArquivoPDF.isEmpty());
}

// The component's engine holds the totals and payments of the note it
// printed, and the sheet and the roll draw them from there.
TEST_F(DanfeComponent, PrintingFillsTheTotalsAndPaymentsDatasets) {
    // The preview is used to get at the finished document; the datasets are filled while it is
    // made.
    Output out;
    c.Saida = &out;
    c.MostraPreview = true;
    // Both references are taken before anything is printed and read after each run: the engine
    // refills the same datasets and does not replace them.
    const TDataset& tot = c.Engine().CalculoImposto;
    const TDataset& pay = c.Engine().Pagamento;
    auto money = [](const QVariant& v) { return v.value<Money>(); };

    // The NFC-e: 67,87 paid with 20,00 in cash and 50,00 by card, 2,13 back.
    c.ImprimirDANFE(&nfce);
    ASSERT_EQ(out.calls.size(), 1);
    ASSERT_EQ(tot.recordCount(), 1);
    EXPECT_EQ(money(tot.value("VNF")), fixtures::m("67.87"));
    EXPECT_EQ(money(tot.value("ValorApagar")), fixtures::m("67.87"));
    EXPECT_EQ(money(tot.value("VICMS")), fixtures::m("7.20"));
    EXPECT_EQ(money(tot.value("vTroco")), fixtures::m("2.13"));
    EXPECT_EQ(money(tot.value("vTotPago")), fixtures::m("70.00"));
    // Two payments and the change, which is added as a record of its own: 20.00 + 50.00 - 67.87 =
    // 2.13.
    ASSERT_EQ(pay.recordCount(), 3);
    EXPECT_EQ(pay.text(0, "tPag"), QStringLiteral("Dinheiro"));
    EXPECT_EQ(money(pay.value(0, "vPag")), fixtures::m("20.00"));
    EXPECT_EQ(pay.text(1, "tPag"), QStringLiteral("Cartão de Crédito"));
    EXPECT_EQ(pay.text(1, "tBand"), QStringLiteral("MasterCard"));
    EXPECT_EQ(pay.text(1, "cAut"), QStringLiteral("A1B2C3"));
    EXPECT_EQ(pay.text(2, "tPag"), QStringLiteral("Troco R$"));
    EXPECT_EQ(money(pay.value(2, "vPag")), fixtures::m("2.13"));
    // The roll must show the same amounts as whole texts of their own.
    const QStringList roll = documentTexts(out.calls[0].doc);
    for (const char* shown : {"67,87", "20,00", "50,00", "Troco R$", "2,13"})
        EXPECT_TRUE(roll.contains(QString::fromUtf8(shown))) << shown;

    // The NF-e: its totals replace the NFC-e's, one payment and no change.
    out.calls.clear();
    // The refill must replace the records, not add to them: one record of totals again, and no
    // change left from the NFC-e.
    c.ImprimirDANFE(&nfe);
    ASSERT_EQ(out.calls.size(), 1);
    ASSERT_EQ(tot.recordCount(), 1);
    EXPECT_EQ(money(tot.value("VNF")), nfe.total.ICMSTot.vNF);
    // Without change the field is null, not zero, and the payments get no extra record.
    EXPECT_TRUE(tot.value("vTroco").isNull());
    EXPECT_EQ(money(tot.value("vTotPago")), nfe.total.ICMSTot.vNF);
    ASSERT_EQ(pay.recordCount(), nfe.pag.Count());
    EXPECT_EQ(money(pay.value(0, "vPag")), nfe.pag.Items(0).vPag);
    EXPECT_TRUE(documentTexts(out.calls[0].doc).contains(MoneyText(nfe.total.ICMSTot.vNF)));
}

// The simplified DANFE, the narrow one and the NFC-e console's A4 one, of
// the till's printout and of the NF-e issuer's, fills the datasets as the
// other layouts do and draws its total and approximate taxes from them.
TEST_F(DanfeComponent, SimplifiedPrintoutFillsAndDrawsFromTheDatasets) {
    // Changed after the note was written, in memory only. The printout takes its figures from the
    // note object, so the XML need not agree.
    nfe.pag.vTroco = fixtures::m("2.13");
    nfe.total.ICMSTot.vTotTrib = fixtures::m("9.10");
    const QString total = MoneyText(nfe.total.ICMSTot.vNF);
    // The share of taxes is worked out in full and rounded at the end: 9.10 x 100 / 535.29 gives
    // 1.70, so the text ends in "1,70%)(Fonte: IBPT)".
    const QString taxes = QStringLiteral("Valor aprox. dos tributos: 9,10(")
                          + MoneyText(fixtures::m("9.10").mul(Money::fromUnits(100)).div(nfe.total.ICMSTot.vNF).round2())
                          + QStringLiteral("%)(Fonte: IBPT)");
    TFscNFeDANFeRL rl;
    rl.FscNFe = &link;
    // Both classes are reached through their common base, so one loop covers them. The second
    // layout is tried with the first class only.
    const struct {
        TDanfePrintout* printout;
        TDanfeDatasetSettings::TLayoutSimplificado layout;
    } cases[] = {{&c, TDanfeDatasetSettings::lsPadrao}, {&c, TDanfeDatasetSettings::lsConsoleNFCe},
                 {&rl, TDanfeDatasetSettings::lsPadrao}};
    for (const auto& k : cases) {
        TDanfePrintout& printout = *k.printout;
        // The output lasts for one turn of the loop, so Saida is set again in each turn before
        // anything is printed.
        Output out;
        printout.Saida = &out;
        printout.MostraPreview = true;
        printout.SetTipoDANFE(tiSimplificado);
        printout.LayoutSimplificado = k.layout;
        printout.ImprimirDANFE(&nfe);
        ASSERT_EQ(out.calls.size(), 1);
        const TDataset& tot = printout.Engine().CalculoImposto;
        const TDataset& pay = printout.Engine().Pagamento;
        ASSERT_EQ(tot.recordCount(), 1) << k.layout;
        EXPECT_EQ(tot.value("VNF").value<Money>(), nfe.total.ICMSTot.vNF);
        EXPECT_EQ(tot.value("VTotTrib").value<Money>(), fixtures::m("9.10"));
        EXPECT_EQ(tot.value("vTroco").value<Money>(), fixtures::m("2.13"));
        // The change takes the place after the last payment, at index Count().
        ASSERT_EQ(pay.recordCount(), nfe.pag.Count() + 1) << k.layout;
        EXPECT_EQ(pay.text(nfe.pag.Count(), "tPag"), QStringLiteral("Troco R$"));
        const QStringList shown = documentTexts(out.calls[0].doc);
        EXPECT_TRUE(shown.contains(total)) << k.layout;
        // On failure the message lists every text of the sheet, which shows how the line was
        // really worded.
        EXPECT_TRUE(shown.contains(taxes)) << k.layout << shown.join(u'|').toStdString();
    }
}

TEST_F(DanfeComponent, PrintsOrPreviewsAndSendsRollsAsEscPos) {
    Output out;
    c.Saida = &out;

    c.MostraPreview = true;
    c.ImprimirDANFE();
    // Two jobs, in the order of the list: the NF-e on a page, then the NFC-e as a roll.
    ASSERT_EQ(out.calls.size(), 2);
    EXPECT_TRUE(out.calls[0].preview && out.calls[1].preview);
    EXPECT_FALSE(out.calls[0].doc.roll);
    EXPECT_TRUE(out.calls[1].doc.roll);

    out.calls.clear();
    c.MostraPreview = false;
    c.Impressora = QStringLiteral("Balcao");
    c.setNumCopias(2);
    QTemporaryDir dir;
    const QString thermal = dir.filePath(QStringLiteral("termica.bin"));
    // The "file:" prefix sends the thermal printer's bytes to a file, where they can be compared.
    c.ImpressoraEscPos = QStringLiteral("file:") + thermal;
    c.ImprimirDANFE();
    ASSERT_EQ(out.calls.size(), 1);  // the NF-e; the NFC-e went to the thermal printer
    EXPECT_FALSE(out.calls[0].preview);
    EXPECT_EQ(out.calls[0].printer, QStringLiteral("Balcao"));
    EXPECT_EQ(out.calls[0].copies, 2);
    EXPECT_EQ(out.calls[0].doc.title, QStringLiteral("Nota Fiscal Eletrônica"));
    QFile f(thermal);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // One copy as made directly by DanfceEscPos. Two copies were asked for, so the file must hold
    // these bytes twice.
    const QByteArray once = DanfceEscPos(nfce, c);
    EXPECT_EQ(f.readAll(), once + once);
    EXPECT_EQ(out.dialogs, 0);

    // With MostraSetup the print dialog chooses the printer, once a run.
    out.calls.clear();
    out.chosen = QStringLiteral("Escritorio");
    // The dialog's answer replaces the printer named in Impressora, which is still "Balcao".
    c.MostraSetup = true;
    c.ImprimirDANFE(&nfe);
    ASSERT_EQ(out.calls.size(), 1);
    EXPECT_EQ(out.calls[0].printer, QStringLiteral("Escritorio"));
    EXPECT_EQ(out.dialogs, 1);
    c.MostraSetup = false;

    // Without a printer nothing goes out, not even the roll.
    QFile::remove(thermal);
    // The printer is checked before the first note goes out. If it were found lacking midway, the
    // roll would already be printed when the exception came; the old file was removed so that this
    // can be seen.
    c.Saida = nullptr;
    EXPECT_THROW(c.ImprimirDANFE(), EFscNFeDANFEFR);
    EXPECT_FALSE(QFile::exists(thermal));
    c.ImprimirDANFE(&nfce);  // a roll alone needs no page printer
    EXPECT_TRUE(QFile::exists(thermal));
}

TEST_F(DanfeComponent, RefusalsAndTheOperationsItDoesNotPrint) {
    link.notes.clear();
    // Gives an empty text when the call does not throw, so a refusal that fails to come shows up
    // as a mismatch.
    const auto message = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const std::exception& e) {
            return QString::fromStdString(e.what());
        }
        return QString();
    };
    const QString noLink = QStringLiteral("Propriedade FscNFe não assinalada.");
    const QString noEvent = QStringLiteral("Evento não foi assinalado.");
    const QString noVoiding = QStringLiteral("INUTILIZAÇÃO não foi assinalada.");
    // The calls capture the component by reference and run later, in the loop. Those that need a
    // link assign it themselves, which separates "no link" from "nothing assigned in the link".
    const struct {
        const char* name;
        std::function<void()> call;
        QString message;
    } cases[] = {
        {"DANFE of the list, no link", [&] { c.ImprimirDANFE(); }, noLink},
        {"DANFE PDF of the list, no link", [&] { c.ImprimirDANFEPDF(); }, noLink},
        {"events, no link", [&] { c.ImprimirEVENTO(); }, noLink},
        {"events PDF, no link", [&] { c.ImprimirEVENTOPDF(); }, noLink},
        {"events, no request", [&] { c.FscNFe = &link; c.ImprimirEVENTO(); }, noEvent},
        {"events PDF, no request", [&] { c.FscNFe = &link; c.ImprimirEVENTOPDF(); }, noEvent},
        {"voiding, no link", [&] { c.ImprimirINUTILIZACAO(); }, noLink},
        {"voiding PDF, no link", [&] { c.ImprimirINUTILIZACAOPDF(); }, noLink},
        {"voiding, no request", [&] { c.FscNFe = &link; c.ImprimirINUTILIZACAO(); }, noVoiding},
        {"voiding PDF, no request", [&] { c.FscNFe = &link; c.ImprimirINUTILIZACAOPDF(); }, noVoiding},
        {"a page DANFE without a printer", [&] { c.ImprimirDANFE(&nfe); },
         QStringLiteral("Nenhuma impressora ligada a este programa: a impressão só pode ser gravada em PDF.")},
        {"summary PDF", [&] { c.ImprimirDANFEResumidoPDF(&nfe); },
         QStringLiteral("ImprimirDANFEResumidoPDF não implementado em: TFscNFeDANFEFR")},
    };
    for (const auto& t : cases) {
        // Some cases set the link, so it is taken away before each one; without this the next "no
        // link" case would see it.
        c.FscNFe = nullptr;
        EXPECT_EQ(message(t.call), t.message) << t.name;
    }
    // The type matters here, since message() catches any standard exception.
    EXPECT_THROW(c.ImprimirDANFEResumidoPDF(&nfe), dfe::EFscNFeException);

    // A note not yet written has no key to name its file.
    TNFe unwritten;
    fixtures::buildNFe(unwritten);
    // The name of the PDF comes from the key in Id, so an empty one must be refused before a file
    // is made.
    unwritten.infNFe.Id.clear();
    EXPECT_THROW(c.ImprimirDANFEPDF(&unwritten), EFscNFeDANFEFR);
}

namespace {

// NF-e of the fixture under other numbers (and so other keys).
void numbered(TNFe& n, int number) {
    fixtures::buildNFe(n);
    // The number has to be set before the note is written, because the key is made from it;
    // otherwise the three notes would share one key and one file name.
    n.ide.nNF = number;
    ASSERT_TRUE(fixtures::write(n).ok);
    n.procNFe.cStat = 100;
    n.procNFe.nProt = "135240000012345";
}

QString pdfBytes(const QString& file) {
    // An unreadable file gives an empty text, which then fails the contains() checks of the
    // caller.
    QFile pdf(file);
    return pdf.open(QIODevice::ReadOnly) ? QString::fromUtf8(pdf.readAll()) : QString();
}

// The page numbers a DANFE's sheets print ("FL. 1/2"), and the note
// number printed beside them, sheet by sheet.
QStringList sheetNumbers(const report::Document& d) {
    // Takes the items that hold a line beginning with "FL. " and joins the last seven characters
    // of their first line to their last line, as in "0001234 FL. 1/1". Sheets without such an item
    // add nothing, so the length of the list also tells how many sheets were numbered.
    QStringList out;
    for (const report::Page& p : d.pages)
        for (const report::Item& it : p.items)
            if (it.kind == report::Item::Text && it.text.contains(QLatin1String("\nFL. ")))
                out << it.text.section(QLatin1Char('\n'), 0, 0).right(7) + QLatin1Char(' ') + it.text.section(QLatin1Char('\n'), -1);
    return out;
}

// Returns what the exception says, or an empty text when nothing was thrown.
QString failure(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    }
    return QString();
}

// Three NF-e numbered 1234 to 1236 in the list of a linked component, and
// the printer that records what it is given.
struct ThreeNotes {
    // The link keeps the addresses of the three notes, so this object must not be copied; the
    // tests take references to its parts.
    ThreeNotes() {
        numbered(a, 1234);
        numbered(b, 1235);
        numbered(c, 1236);
        link.notes = {&a, &b, &c};
    }
    TNFe a, b, c;
    Link link;
    Output out;
};

}  // namespace

// The till's printout prints the notes of its list as one report, once, and
// writes them as one PDF named by the last note.
TEST(DanfeComponentReport, SeveralNotesMakeOneReport) {
    ThreeNotes three;
    TNFe& c = three.c;
    Link& link = three.link;
    Output& out = three.out;
    TFscNFeDANFEFR fr;
    fr.FscNFe = &link;
    fr.Saida = &out;
    // Joining the notes must not depend on where the report goes, so the preview and the printer
    // are both tried.
    for (const bool preview : {true, false}) {
        out.calls.clear();
        fr.MostraPreview = preview;
        fr.ImprimirDANFE();
        ASSERT_EQ(out.calls.size(), 1) << preview;
        EXPECT_EQ(out.calls[0].preview, preview);
        // each note's sheets in list order, numbered within their note
        EXPECT_EQ(sheetNumbers(out.calls[0].doc),
                  (QStringList{QStringLiteral("0001234 FL. 1/1"), QStringLiteral("0001235 FL. 1/1"), QStringLiteral("0001236 FL. 1/1")}));
        EXPECT_EQ(out.calls[0].doc.title, QStringLiteral("Nota Fiscal Eletrônica"));
    }
    // the summary DANFE is the same report
    out.calls.clear();
    // For this class the summary is printed as the full report, three sheets for three notes;
    // TFscNFeDANFeRL refuses it.
    fr.ImprimirDANFEResumido();
    ASSERT_EQ(out.calls.size(), 1);
    EXPECT_EQ(out.calls[0].doc.pages.size(), 3);

    QTemporaryDir dir;
    fr.setPathPDF(dir.path());
    fr.ImprimirDANFEPDF();
    const QString file = dir.filePath(keyOf(c) + QStringLiteral("-nfe.pdf"));
    EXPECT_EQ(fr.ArquivoPDF, file);
    // The folder must hold this one file and no other, which rules out a PDF for each note beside
    // it.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files), QStringList{QFileInfo(file).fileName()});
    EXPECT_EQ(reporttest::renderPdf(file, dir.filePath(QStringLiteral("png")), 50).size(), 3);
    EXPECT_TRUE(pdfBytes(file).contains(u"<pdf:Keywords>Nota Fiscal Eletrônica</pdf:Keywords>"));

    // two NFC-e: one roll, the second under the first
    TNFe r1, r2;
    written(r1, 65);
    written(r2, 65);
    link.notes = {&r1, &r2};
    // Drops the job of the summary, so the count below is that of the rolls alone.
    out.calls.clear();
    fr.ImprimirDANFE();
    ASSERT_EQ(out.calls.size(), 1);
    ASSERT_TRUE(out.calls[0].doc.roll);
    ASSERT_EQ(out.calls[0].doc.pages.size(), 1);
    // The two notes come from the same fixture and are equally long, so the joined roll is twice
    // the height of one.
    EXPECT_DOUBLE_EQ(out.calls[0].doc.pageSizeMm.height(), 2 * DanfceDocument(r1, fr, fr.Bobina, &fr.DANFCe).pageSizeMm.height());
}

// The NF-e issuer's printout: the layout by TipoDANFE, one job for several
// notes, one PDF a note with the note's number and data, and the summary
// DANFE it does not print.
TEST(DanfeRLComponent, LayoutsJobsAndPdfs) {
    ThreeNotes three;
    TNFe &a = three.a, &b = three.b, &c = three.c;
    Link& link = three.link;
    Output& out = three.out;
    TFscNFeDANFeRL rl;
    rl.FscNFe = &link;
    rl.Saida = &out;
    rl.MostraPreview = false;
    rl.Impressora = QStringLiteral("Escritorio");
    rl.setNumCopias(2);

    // Portrait is the fallback: types with no layout of their own here, such as tiNFCe and
    // tiSemGeracao, come out on 210 by 297 as tiRetrato does. The simplified size is asked of the
    // document itself instead of being written down.
    const struct {
        TfscTipoImpressao type;
        QSizeF paper;
    } layouts[] = {{tiRetrato, {210, 297}}, {tiPaisagem, {297, 210}}, {tiSimplificado, SimplifiedDanfeDocument(a, rl).pageSizeMm},
                   {tiNFCe, {210, 297}}, {tiSemGeracao, {210, 297}}, {tiMsgEletronica, {210, 297}}};
    for (const auto& l : layouts) {
        rl.SetTipoDANFE(l.type);
        out.calls.clear();
        rl.ImprimirDANFE();
        // Three notes, but one job for every layout, with printer and copies passed on.
        ASSERT_EQ(out.calls.size(), 1) << l.type;
        EXPECT_FALSE(out.calls[0].preview);
        EXPECT_EQ(out.calls[0].printer, QStringLiteral("Escritorio"));
        EXPECT_EQ(out.calls[0].copies, 2);
        EXPECT_EQ(out.calls[0].doc.pageSizeMm, l.paper) << l.type;
    }
    rl.SetTipoDANFE(tiRetrato);
    out.calls.clear();
    rl.ImprimirDANFE();
    EXPECT_EQ(sheetNumbers(out.calls[0].doc),
              (QStringList{QStringLiteral("0001234 FL. 1/1"), QStringLiteral("0001235 FL. 1/1"), QStringLiteral("0001236 FL. 1/1")}));
    out.calls.clear();
    // A note given directly is printed in place of the list.
    rl.ImprimirDANFE(&b);
    EXPECT_EQ(sheetNumbers(out.calls[0].doc), QStringList{QStringLiteral("0001235 FL. 1/1")});

    QTemporaryDir dir;
    rl.setPathPDF(dir.filePath(QStringLiteral("pdf/nfe")));
    rl.ImprimirDANFEPDF();
    QStringList files;
    for (const TNFe* n : {&a, &b, &c})
        files << dir.filePath(QStringLiteral("pdf/nfe/")) + keyOf(*n) + QStringLiteral("-nfe.pdf");
    // Where several files are written, ArquivoPDF names them all, in list order, joined by CR LF.
    // Code that reads it as a single path must allow for that.
    EXPECT_EQ(rl.ArquivoPDF, files.join(QStringLiteral("\r\n")));
    for (const QString& f : files)
        EXPECT_EQ(reporttest::renderPdf(f, dir.filePath(QStringLiteral("png")), 50).size(), 1) << f.toStdString();
    // The second file is opened, so that title and keywords are seen to belong to the note of that
    // file, 1235, and not to the first or the last.
    const QString bytes = pdfBytes(files[1]);
    EXPECT_TRUE(bytes.contains(u"<rdf:li xml:lang='x-default'>DANFE - Nota fiscal nº 000.001.235</rdf:li>"));
    EXPECT_TRUE(bytes.contains(QStringLiteral("<pdf:Keywords>Número:000.001.235; Data de emissão: ") +
                               QString::fromStdString(DateText(b.ide.dEmi).toStdString()) +
                               QStringLiteral("; Destinatário: CLIENTE DE TESTE S/A; CNPJ: 11444777000161; Valor total: 535,29</pdf:Keywords>")));
    // For one note the property holds one path again, with nothing kept from the run before.
    rl.ImprimirDANFEPDF(&a);
    EXPECT_EQ(rl.ArquivoPDF, files[0]);

    // no note: nothing printed, no file named
    link.notes.clear();
    // Empties the record first, so that any job made without a note would show.
    out.calls.clear();
    rl.ImprimirDANFE();
    EXPECT_TRUE(out.calls.isEmpty());
    rl.ImprimirDANFEPDF();
    EXPECT_TRUE(rl.ArquivoPDF.isEmpty());

    // the summary DANFE is the base's refusal
    EXPECT_EQ(failure([&] { rl.ImprimirDANFEResumido(&a); }), QStringLiteral("ImprimirDANFEResumido não implementado em: TFscNFeDANFeRL"));
    // The refusal comes from the base class but names the derived one in its text.
    EXPECT_EQ(failure([&] { rl.ImprimirDANFEResumidoPDF(&a); }),
              QStringLiteral("ImprimirDANFEResumidoPDF não implementado em: TFscNFeDANFeRL"));
    EXPECT_THROW(rl.ImprimirDANFEResumido(&a), dfe::EFscNFeException);

    // a folder that cannot be made
    QFile blocker(dir.filePath(QStringLiteral("arquivo")));
    // An ordinary file stands where a folder is needed, so "arquivo/pdf" cannot be made beneath
    // it. The message has to name the whole folder.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    rl.setPathPDF(dir.filePath(QStringLiteral("arquivo/pdf")));
    EXPECT_EQ(failure([&] { rl.ImprimirDANFEPDF(&a); }),
              QStringLiteral("Erro ao gerar PDF. Diretório: ") + dir.filePath(QStringLiteral("arquivo/pdf")) +
                  QStringLiteral(" não pode ser criado"));
}

// Each event apart, with its note's number and data in its PDF; the voiding
// under the identification asked.
TEST(DanfeRLComponent, EventsOneByOneAndTheVoiding) {
    EventsAtHand at;
    auto& [n, e, ret, inut, link] = at;
    // The helper fills only the reply, so the request's own identification is set here.
    inut.Id = "ID35241122233300018165001000000010000000015";
    Output out;
    TFscNFeDANFeRL rl;
    rl.FscNFe = &link;
    rl.Saida = &out;
    QTemporaryDir dir;
    rl.setPathPDF(dir.path());

    rl.ImprimirEVENTO();
    // Two jobs of one sheet each, where TFscNFeDANFEFR makes a single document of both events.
    ASSERT_EQ(out.calls.size(), 2);
    EXPECT_EQ(out.calls[0].doc.pages.size(), 1);
    EXPECT_EQ(out.calls[0].doc.title, QStringLiteral("Evento - Nota fiscal nº 000.001.234"));

    rl.ImprimirEVENTOPDF();
    QStringList files;
    // Each file is named by its own event, not by the first one of the request.
    for (const auto& ev : e.Evento)
        files << dir.filePath(QString::fromStdString(ev.InfEvento.Id.substr(2)) + QStringLiteral("-procEventoNFe.pdf"));
    EXPECT_EQ(rl.ArquivoPDF, files.join(QStringLiteral("\r\n")));
    ASSERT_EQ(files.size(), 2);
    EXPECT_TRUE(reporttest::pdfText(files[0]).contains(QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA")));
    EXPECT_TRUE(reporttest::pdfText(files[1]).contains(QStringLiteral("CANCELAMENTO DE NF-E")));
    // The cancellation's file is examined. Its title and keywords are those of the note, taken
    // from the list of the link.
    const QString bytes = pdfBytes(files[1]);
    EXPECT_TRUE(bytes.contains(u"<rdf:li xml:lang='x-default'>Evento - Nota fiscal nº 000.001.234</rdf:li>"));
    EXPECT_TRUE(bytes.contains(QStringLiteral("<pdf:Keywords>Número:000.001.234; Data de emissão: 15/03/2024; "
                                              "Destinatário: CLIENTE DE TESTE S/A; CNPJ: 11444777000161; "
                                              "Valor total: 535,29</pdf:Keywords>")));
    // without the note: no issuer, recipient, title or keywords
    link.notes.clear();
    out.calls.clear();
    rl.ImprimirEVENTO();
    ASSERT_EQ(out.calls.size(), 2);
    // The event still prints without its note; only what the note would supply falls away.
    EXPECT_TRUE(out.calls[0].doc.keywords.isEmpty());
    EXPECT_FALSE(out.calls[0].doc.title.contains(QStringLiteral("Nota fiscal")));
    // the given note is the event's
    out.calls.clear();
    // The list of the link is empty at this point, so the title can only come from the note given
    // in the call.
    rl.ImprimirEVENTO(&n);
    // value(1) gives an empty record if the second job was not made, which fails the comparison
    // instead of stopping the program.
    EXPECT_EQ(out.calls.value(1).doc.title, QStringLiteral("Evento - Nota fiscal nº 000.001.234"));

    out.calls.clear();
    // A voiding takes a note just for its title and keywords, and unlike those of an event these
    // keywords leave out the total value.
    rl.ImprimirINUTILIZACAO(&n);
    ASSERT_EQ(out.calls.size(), 1);
    EXPECT_EQ(out.calls[0].doc.title, QStringLiteral("Inutilização - Nota fiscal nº 000.001.234"));
    EXPECT_EQ(out.calls[0].doc.keywords, QStringLiteral("Número:000.001.234; Data de emissão: 15/03/2024; "
                                                        "Destinatário: CLIENTE DE TESTE S/A; CNPJ: 11444777000161"));
    rl.ImprimirINUTILIZACAOPDF();
    EXPECT_EQ(rl.ArquivoPDF, dir.filePath(QStringLiteral("35241122233300018165001000000010000000015-procInutNFe.pdf")));
    EXPECT_TRUE(reporttest::pdfText(rl.ArquivoPDF).contains(QStringLiteral("10 a 15")));
    // Called without a note and with an empty list, so no number may appear in the file's title,
    // even though the run before had one.
    EXPECT_FALSE(pdfBytes(rl.ArquivoPDF).contains(QStringLiteral("Nota fiscal nº")));
}
