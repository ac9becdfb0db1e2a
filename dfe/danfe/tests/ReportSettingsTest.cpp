/*
 * Checks the TFscDFeReport settings that decide how amounts print and where the PDF goes. The
 * tests start from a fresh report, so nothing passes between them, but inside a test the calls
 * build on one another: a place count, mask or path set early still holds in the later
 * expectations. Amounts enter as text through dec and are compared as finished Brazilian text.
 */
#include "dfe/danfe/FscDFeReport.h"

#include "core/DataFolder.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace fscDANFE;
using dfe::Decimal;

namespace {

// The text must be one that Decimal::parse accepts, since the optional is dereferenced without a
// check.
Decimal dec(const char* text) { return *Decimal::parse(text); }

}  // namespace

TEST(ReportSettings, DefaultsAndClampedPlaces) {
    TFscDFeReport r;
    EXPECT_EQ(r.NumCopias(), 1);
    EXPECT_TRUE(r.MostraPreview);
    EXPECT_FALSE(r.MostraSetup);
    EXPECT_TRUE(r.MostraStatus);
    EXPECT_DOUBLE_EQ(r.MargemInferior, 0.8);
    EXPECT_DOUBLE_EQ(r.MargemDireita, 0.51);
    EXPECT_EQ(r.CasasDecimais.Name(), QStringLiteral("CasasDecimais"));
    EXPECT_EQ(r.CasasDecimais.qCom(), 2);
    EXPECT_EQ(r.CasasDecimais.vUnCom(), 2);
    EXPECT_EQ(r.CasasDecimais.MaskqCom, QStringLiteral(",0.00"));
    // Out-of-range places are pulled to the nearest limit: quantities stay within 0 to 4, unit
    // values go up to 10.
    r.CasasDecimais.setqCom(7);
    EXPECT_EQ(r.CasasDecimais.qCom(), 4);
    r.CasasDecimais.setqCom(-1);
    EXPECT_EQ(r.CasasDecimais.qCom(), 0);
    r.CasasDecimais.setvUnCom(11);
    EXPECT_EQ(r.CasasDecimais.vUnCom(), 10);
    r.setNumCopias(3);
    // A negative copy count is ignored rather than clamped, so the 3 set before it stays.
    r.setNumCopias(-1);
    EXPECT_EQ(r.NumCopias(), 3);
}

TEST(ReportSettings, QuantitiesAndUnitValuesPrintWithBrazilianSeparators) {
    TFscDFeReport r;
    struct Case {
        const char* value;
        bool force;
        const char* expected;
    } quantities[] = {
        {"3", false, "3"},           {"3", true, "3,00"},       {"1234.5", false, "1.234,50"},
        {"1234567.125", false, "1.234.567,13"}, {"-2.5", false, "-2,50"}, {"0.004", false, "0,00"},
    };
    // Unforced whole quantities lose their decimals (3 gives "3"), but 0.004 is not whole and
    // keeps them as "0,00". The third decimal of 1234567.125 is a tie and rounds away from zero,
    // to ",13".
    for (const Case& c : quantities)
        EXPECT_EQ(r.FormatQuantity(dec(c.value), c.force), QString::fromUtf8(c.expected)) << c.value;
    r.CasasDecimais.setqCom(0);
    EXPECT_EQ(r.FormatQuantity(dec("1234.5"), false), QStringLiteral("1235"));  // "0": no grouping
    r.CasasDecimais.setqCom(3);
    EXPECT_EQ(r.FormatQuantity(dec("2.5"), false), QStringLiteral("2,500"));

    r.CasasDecimais.setvUnCom(10);
    EXPECT_EQ(r.FormatUnitValue(dec("1234.0123456789")), QStringLiteral("1.234,0123456789"));
    r.CasasDecimais.Formato = fscConversao::tdetMascara;
    r.CasasDecimais.MaskvUnCom = QStringLiteral("#,##0.00##");
    EXPECT_EQ(r.FormatUnitValue(dec("1234.5")), QStringLiteral("1.234,50"));
    EXPECT_EQ(r.FormatUnitValue(dec("1234.5678")), QStringLiteral("1.234,5678"));
    // With no mask the text has two decimals, although qCom is still 3 from above.
    r.CasasDecimais.MaskqCom = QString();
    EXPECT_EQ(r.FormatQuantity(dec("1234.5"), false), QStringLiteral("1.234,50"));
    // This mask has no comma, so thousands are not grouped, and its trailing text is printed as it
    // stands.
    r.CasasDecimais.MaskqCom = QStringLiteral("0.000 kg");
    EXPECT_EQ(r.FormatQuantity(dec("1234.5"), false), QStringLiteral("1234,500 kg"));
}

TEST(ReportSettings, PdfFolderAndDocumentName) {
    TFscDFeReport r;
    // a written folder: under the workstation's data folder, never beside the program
    EXPECT_EQ(r.PathPDF(), apppaths::dataFolder() + QStringLiteral("/pdf/"));
    // Blanks are trimmed, and a path ending in a .pdf name is split into folder and document name.
    r.setPathPDF(QStringLiteral("  /tmp/notas/35240112345678000195650010000012341000012346-nfe.pdf "));
    EXPECT_EQ(r.PathPDF(), QStringLiteral("/tmp/notas/"));
    EXPECT_EQ(r.NomeDocumento(), QStringLiteral("35240112345678000195650010000012341000012346-nfe.pdf"));
    r.setPathPDF(QStringLiteral("/tmp/outra"));
    EXPECT_EQ(r.PathPDF(), QStringLiteral("/tmp/outra/"));
    r.setNomeDocumento(QStringLiteral("danfe"));
    EXPECT_EQ(r.NomeDocumento(), QStringLiteral("danfe.pdf"));
    // A name that carries a folder also replaces PathPDF.
    r.setNomeDocumento(QStringLiteral("/srv/pdf/evento"));
    EXPECT_EQ(r.NomeDocumento(), QStringLiteral("evento.pdf"));
    EXPECT_EQ(r.PathPDF(), QStringLiteral("/srv/pdf/"));
    r.setNomeDocumento(QStringLiteral("  "));
    EXPECT_EQ(r.NomeDocumento(), QStringLiteral("evento.pdf"));

    struct PerDocument : TFscDFeReport {
        // The folder arrives with its closing slash, which is why the subfolder is appended
        // directly.
        QString GetDocumentPathPDF(const QString& folder) const override { return folder + QStringLiteral("2024/01"); }
    } d;
    d.setPathPDF(QStringLiteral("/srv/pdf"));
    d.UsaSeparadorPathPDF = true;
    EXPECT_EQ(d.PathPDF(), QStringLiteral("/srv/pdf/2024/01/"));
}
