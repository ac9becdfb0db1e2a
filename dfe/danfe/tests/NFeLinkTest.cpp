/*
 * Checks the link between the NF-e component and the printout object, which point at each other
 * and must both forget the link when either is relinked or destroyed. Through that link the
 * printout takes its notes, its folder rules and the voiding data from the component. Tests that
 * need notes load them with loadFixtures, and PDFs go to a temporary folder. Nothing is sent to a
 * web service: the voiding request and its answer are filled in by hand.
 */
#include "Fixtures.h"

#include "dfe/component/FscNFeWebServices.h"
#include "dfe/danfe/FscNFeDANFEFR.h"
#include "dfe/danfe/FscNFeLink.h"
#include "dfe/xml/fscAuxiliar.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace fscDANFE;
using FscNFe::TFscNFe;
using fscNFe::TNFe;

namespace {

// An NF-e component holding the NF-e and the NFC-e fixtures, loaded from
// their XML texts.
void loadFixtures(TFscNFe& component) {
    TNFe nfe, nfce;
    fixtures::buildNFe(nfe);
    fixtures::buildNFCe(nfce);
    const fixtures::Written a = fixtures::write(nfe), b = fixtures::write(nfce);
    // ASSERT needs a function returning void, and a failure here leaves this helper but not the
    // test that called it.
    ASSERT_TRUE(a.ok && b.ok);
    // The two XML texts are loaded from one string, back to back. The NF-e comes first, which the
    // folder test relies on when it expects model 55 at index 0.
    ASSERT_TRUE(component.NotasFiscais().LoadFromString(a.xml + b.xml));
    ASSERT_EQ(component.NotasFiscais().Count(), 2);
}

}  // namespace

TEST(NFeLink, LinkGoesBothWaysAndIsClearedFromEitherSide) {
    TFscNFeDANFEFR danfe;
    // Held by pointer so that it can be destroyed in the middle of the test while danfe lives on.
    auto first = std::make_unique<TFscNFe>();
    TFscNFe second;

    danfe.SetFscNFe(first.get());
    ASSERT_NE(first->DANFE(), nullptr);
    EXPECT_EQ(first->DANFE()->GetFscNFe(), first.get());
    // The public FscNFe pointer is checked beside GetFscNFe(), because both have to follow the
    // link.
    EXPECT_NE(danfe.FscNFe, nullptr);

    // Linking the printout elsewhere clears the old component's link.
    second.SetDANFE(first->DANFE());
    EXPECT_EQ(danfe.GetFscNFe(), &second);
    EXPECT_EQ(first->DANFE(), nullptr);
    EXPECT_NE(second.DANFE(), nullptr);

    danfe.SetFscNFe(nullptr);
    EXPECT_EQ(second.DANFE(), nullptr);
    EXPECT_EQ(danfe.FscNFe, nullptr);

    // The component's end clears the printout's link.
    danfe.SetFscNFe(first.get());
    // Without the clearing, danfe would keep a pointer to a destroyed component.
    first.reset();
    EXPECT_EQ(danfe.GetFscNFe(), nullptr);
    EXPECT_EQ(danfe.FscNFe, nullptr);

    // The printout's end clears the component's link.
    {
        TFscNFeDANFEFR other;
        other.SetFscNFe(&second);
        EXPECT_NE(second.DANFE(), nullptr);
    }
    EXPECT_EQ(second.DANFE(), nullptr);
}

// The folder is built from the first note's CNPJ, then a year and month, then an optional "NFe".
TEST(NFeLink, DocumentPdfFolderFollowsTheFirstNote) {
    QTemporaryDir dir;
    const QString base = dir.path() + QStringLiteral("/pdf/");

    TFscNFeDANFEFR danfe;
    TFscNFe component;
    danfe.SetFscNFe(&component);
    danfe.setPathPDF(base);
    danfe.UsaSeparadorPathPDF = true;
    // With an empty list there is no CNPJ or date to build from, so the base comes back as given.
    EXPECT_EQ(danfe.GetDocumentPathPDF(base), base) << "no note: unchanged";
    EXPECT_EQ(danfe.PathPDF(), base);

    loadFixtures(component);
    const TNFe& note = component.NotasFiscais().Items(0).NFe();
    ASSERT_EQ(note.ide.mod, 55);
    // The folder name carries the bare digits, without punctuation.
    const QString cnpj = QString::fromStdString(fscAuxiliar::OnlyDigits(note.emit.CNPJCPF));
    // Year in four digits and month in two, with zeros in front: April 2024 gives 202404.
    const QString emitted = QStringLiteral("%1%2").arg(note.ide.dEmi.year, 4, 10, QLatin1Char('0'))
                                .arg(note.ide.dEmi.month, 2, 10, QLatin1Char('0'));
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMM"));

    // Without emissionDate the current month is used instead of the note's own.
    struct Case {
        bool emissionDate, literal;
        QString expected;
    } cases[] = {
        {true, true, base + cnpj + '/' + emitted + QStringLiteral("/NFe")},
        {true, false, base + cnpj + '/' + emitted},
        {false, true, base + cnpj + '/' + today + QStringLiteral("/NFe")},
    };
    for (const Case& c : cases) {
        auto& files = component.Configuracoes().Arquivos();
        // Emptied on each turn, so that no ordering left by the turn before affects the path.
        files.OrdenacaoPath.clear();
        files.SepararPorCNPJ = true;
        files.SetSepararPorMes(true);
        files.EmissaoPathNFe = c.emissionDate;
        files.AdicionarLiteral = c.literal;
        EXPECT_EQ(danfe.GetDocumentPathPDF(base), c.expected) << c.emissionDate << c.literal;
        // PathPDF() ends in a slash, whereas GetDocumentPathPDF() returns these folders without
        // one.
        EXPECT_EQ(danfe.PathPDF(), c.expected + '/');
        // The test never creates this folder itself, so asking for the path has to create it.
        EXPECT_TRUE(QFileInfo(c.expected).isDir());
    }
}

TEST(NFeLink, PdfOfTheLinkedComponentWritesEveryNote) {
    QTemporaryDir dir;
    TFscNFeDANFEFR danfe;
    TFscNFe component;
    loadFixtures(component);
    danfe.SetFscNFe(&component);
    danfe.setPathPDF(dir.path());

    danfe.ImprimirDANFEPDF();

    QStringList expected;
    for (int i = 0; i < component.NotasFiscais().Count(); ++i)
        expected << dir.path() + '/' + QString::fromStdString(component.NotasFiscais().Items(i).GetAccessKey())
                        + QStringLiteral("-nfe.pdf");
    for (const QString& file : expected)
        EXPECT_GT(QFileInfo(file).size(), 0) << file.toStdString();
    // Exactly one file per note; the NFC-e gets the same "-nfe.pdf" ending as the NF-e.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*-nfe.pdf")}, QDir::Files).size(), 2);
    // After several notes the property names the last file written.
    EXPECT_EQ(danfe.ArquivoPDF, expected.last());

    // Through the component's own printing, as the list of notes asks it.
    QDir(dir.path()).removeRecursively();
    // The folder itself was just removed, so this print has to create it again, and files found
    // afterwards cannot be left from the first print.
    component.NotasFiscais().PrintDanfePdf();
    for (const QString& file : expected)
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
}

TEST(NFeLink, EventsAndVoidingComeFromTheComponent) {
    QTemporaryDir dir;
    TFscNFeDANFEFR danfe;
    TFscNFe component;
    danfe.SetFscNFe(&component);
    danfe.setPathPDF(dir.path());

    // Nothing asked of the component yet: nothing to print.
    EXPECT_THROW(danfe.ImprimirEVENTOPDF(), EFscNFeDANFEFR);
    EXPECT_THROW(danfe.ImprimirINUTILIZACAOPDF(), EFscNFeDANFEFR);

    // Request and answer are filled by hand, in the place where a real call would leave them.
    auto& voiding = component.WebServices().Voiding;
    voiding.Id = "ID351124111444777000161550010000000100000010";
    voiding.CNPJ = "11444777000161";
    voiding.ano = 24;
    voiding.serie = 1;
    voiding.nNFIni = 10;
    voiding.nNFFin = 10;
    voiding.SetXJust("Numeracao pulada por falha do sistema");
    voiding.Retorno.Id = "ID135240000099999";
    voiding.Retorno.cStat = 102;
    voiding.Retorno.xMotivo = "Inutilizacao de numero homologado";
    // The protocol number names the file, as the expected path below shows.
    voiding.Retorno.nProt = "135240000099999";
    voiding.Retorno.CNPJ = voiding.CNPJ;
    danfe.ImprimirINUTILIZACAOPDF();
    EXPECT_EQ(danfe.ArquivoPDF, dir.path() + QStringLiteral("/135240000099999-procInutNFe.pdf"));
    EXPECT_GT(QFileInfo(danfe.ArquivoPDF).size(), 0);
}
