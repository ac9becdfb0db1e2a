// The auxiliary encrypted file: written and read back under a key from the
// secret store, refused when changed, and the component's checks with it.

#include "core/DataFolder.h"
#include "core/SecretStore.h"
#include "devices/FscAAC.h"
#include "devices/tests/DarumaFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

// Each test starts with a filled-in aac that has not been saved yet: a test calls
// GravarArqRegistro() or writeBytes() to create paf.aac, then usually checks it through a separate
// object from leitor(), so that values come from the file and not from memory.
class AACFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        cofre.set(TFscAAC::NomeChaveCofre(), QStringLiteral("chave-de-teste-9f2c"));
        aac.UsarChaveDoCofre(cofre);
        aac.SetNomeArquivoAux(dir.filePath(QStringLiteral("paf.aac")));
        TFscECFIdentificacaoPAF& id = aac.IdentPAF;
        id.Empresa.SetCNPJ(QStringLiteral("01.234.567/0001-22"));
        id.Empresa.RazaoSocial = QStringLiteral("Software House Ltda");
        id.Empresa.SetIE(QStringLiteral("ISENTO"));
        id.Paf.Nome = QStringLiteral("Quorvel");
        id.Paf.SetVersao(QStringLiteral("1.0"));
        id.Paf.PrincipalExe.SetNome(QStringLiteral("pontalvo"));
        id.Paf.PrincipalExe.SetMD5(QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
        id.Paf.MinasLegal = true;
        // The second value is in cents: 100000 is 1000,00, which the file shows as "1000", and 250
        // is 2,50. The two serials let the tests tell one printer's entry from the other's.
        for (const auto& [serie, gt] : {std::pair{"DR0312BR000000123456", 100000}, std::pair{"EL0001", 250}}) {
            TFscAACECF& e = id.ListaECFs.New();
            e.NumSerie = QLatin1String(serie);
            e.CRO = 2;
            e.SetValorGT(Money::fromCents(gt));
            e.DataHoraAtualizacao = QDateTime(QDate(2026, 12, 1), QTime(8, 0));
            e.CNI = 5;
        }
        aac.Params = {QStringLiteral("linha livre")};
    }
    QByteArray bytes() const
    {
        QFile f(dir.filePath(QStringLiteral("paf.aac")));
        // A file that cannot be opened reads as empty bytes, so the failure shows up in the
        // caller's own checks.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeBytes(const QByteArray& b) const
    {
        QFile f(dir.filePath(QStringLiteral("paf.aac")));
        // A failed ASSERT returns from this helper only; the calling test carries on, though it is
        // marked as failed.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }
    // A fresh reader of the same file and key.
    std::unique_ptr<TFscAAC> leitor() const
    {
        auto r = std::make_unique<TFscAAC>();
        r->UsarChaveDoCofre(cofre);
        r->SetNomeArquivoAux(dir.filePath(QStringLiteral("paf.aac")));
        return r;
    }

    // Declared before cofre, whose initialiser builds its paths from dir; swapping the two would
    // use a folder object not yet constructed.
    QTemporaryDir dir;
    SecretStore cofre{dir.filePath(QStringLiteral("quorvel.key")), dir.filePath(QStringLiteral("segredos.dat"))};
    TFscAAC aac;
};

TEST_F(AACFile, WrittenAndReadBack)
{
    aac.GravarArqRegistro();
    const QByteArray cifrado = bytes();
    EXPECT_FALSE(cifrado.contains("Quorvel"));   // enciphered
    // The same call enciphers and deciphers, since applying the XOR twice with one key restores
    // the text.
    const QByteArray claro = TFscAAC::CifraXOR(cifrado, QByteArrayLiteral("chave-de-teste-9f2c"));
    // The CNPJ was set with punctuation and is stored as digits only.
    EXPECT_TRUE(claro.startsWith("[SH]\r\nCNPJ=01234567000122\r\nNome=Software House Ltda\r\n"));
    EXPECT_TRUE(claro.contains("\r\n[ECFs]\r\nECF_0000=DR0312BR000000123456|2|1000|20261201080000|5\r\n"));
    EXPECT_TRUE(claro.contains("MinasLegal=1\r\n"));
    const qsizetype crc = claro.lastIndexOf("CRC:");
    ASSERT_GT(crc, 0);
    // The CRC covers every byte before the "CRC:" mark and is written in decimal; crc + 4 steps
    // over the mark itself, and trimmed() drops the line ending.
    EXPECT_EQ(claro.mid(crc + 4).trimmed().toInt(), fscecf::Crc16(claro.left(crc)));
    EXPECT_EQ(fscecf::Crc16("123456789"), 0xBB3D);   // the CRC-16/ARC check value

    auto r = leitor();
    r->AbrirArquivo();
    ASSERT_EQ(r->IdentPAF.ListaECFs.size(), 2u);
    EXPECT_EQ(r->IdentPAF.ListaECFs[0].NumSerie, QStringLiteral("DR0312BR000000123456"));
    EXPECT_EQ(r->IdentPAF.ListaECFs[0].ValorGT(), Money::fromUnits(1000));
    EXPECT_EQ(r->IdentPAF.ListaECFs[1].CNI, 5);
    EXPECT_EQ(r->IdentPAF.Empresa.IE(), QStringLiteral("ISENTO"));
    EXPECT_TRUE(r->IdentPAF.Paf.MinasLegal);
    EXPECT_FALSE(r->IdentPAF.Paf.CupomMania);
    // Set in lower case by the fixture, read back in upper case.
    EXPECT_EQ(r->IdentPAF.Paf.PrincipalExe.MD5(), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
    EXPECT_EQ(r->Params, QStringList{QStringLiteral("linha livre")});
    EXPECT_TRUE(r->DataArquivo().isValid());
}

TEST_F(AACFile, AChangedByteMakesItInvalid)
{
    aac.GravarArqRegistro();
    QByteArray b = bytes();
    // A digit of the first printer's grand total, changed in the enciphered file.
    const QByteArray claro = TFscAAC::CifraXOR(b, QByteArrayLiteral("chave-de-teste-9f2c"));
    // The + 1 steps over the bar to the digit "1". Deciphering keeps positions, so the index found
    // in the plain text is also valid in the enciphered bytes.
    const qsizetype p = claro.indexOf("|1000|") + 1;
    // Flipping the lowest bit turns "1" (0x31) into "0" (0x30) once deciphered, so 1000 becomes
    // 0000. That is still a well-formed number, so the syntax alone would not reveal the change.
    b[p] = char(b.at(p) ^ 0x01);
    writeBytes(b);
    auto r = leitor();
    try {
        r->AbrirArquivo();
        FAIL();
    } catch (const EFscAAC_ArquivoInvalido& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Arquivo: ") + dir.filePath(QStringLiteral("paf.aac")) + QStringLiteral(" inválido"));
    }
    EXPECT_FALSE(r->DataArquivo().isValid());

    // Another key reads nothing sound either.
    aac.GravarArqRegistro();
    // The file has just been written afresh, so the key is the only thing wrong here. The callback
    // is replaced after leitor() because leitor() sets up the key from the store.
    auto outro = leitor();
    outro->OnGetChave = [](QString& c) { c = QStringLiteral("outra"); };
    EXPECT_THROW(outro->AbrirArquivo(), EFscAAC_ArquivoInvalido);
    auto semChave = leitor();
    // Having no key source at all is reported by its own exception, distinct from the one for a
    // wrong key.
    semChave->OnGetChave = nullptr;
    EXPECT_THROW(semChave->AbrirArquivo(), EFscAAC_SemChave);
}

TEST_F(AACFile, FilesWithoutCrcOrSections)
{
    const QByteArray chave("chave-de-teste-9f2c");
    writeBytes(TFscAAC::CifraXOR("[SH]\r\nCNPJ=1\r\nIE=isento\r\n[PAF]\r\nNome=X\r\n[ECFs]\r\nECF_0000=A|1|2,5\r\n"
                                 "ECF_0001=B|1|2,5|20260101000000\r\n",
                                 chave));
    auto r = leitor();
    r->AbrirArquivo();   // no CRC line: accepted
    // Lower-case "isento" comes back empty, whereas the "ISENTO" of the round-trip test is kept.
    EXPECT_TRUE(r->IdentPAF.Empresa.IE().isEmpty());
    // The malformed first entry still takes a place in the list, so the second one stays at index
    // 1.
    ASSERT_EQ(r->IdentPAF.ListaECFs.size(), 2u);
    EXPECT_TRUE(r->IdentPAF.ListaECFs[0].NumSerie.isEmpty());   // three parts: left as created
    // The total is read with a decimal comma: "2,5" is 2,50, or 250 cents. This entry has four
    // parts, and the missing fifth leaves CNI at 0.
    EXPECT_EQ(r->IdentPAF.ListaECFs[1].ValorGT(), Money::fromCents(250));
    EXPECT_EQ(r->IdentPAF.ListaECFs[1].CNI, 0);

    writeBytes(TFscAAC::CifraXOR("[PAF]\r\nNome=X\r\n", chave));
    auto semSH = leitor();
    EXPECT_THROW(semSH->AbrirArquivo(), EFscAAC_ArquivoInvalido);
    auto semSH2 = leitor();
    // With this off, a file lacking [SH] is accepted and the company data already in memory is
    // left alone; with the default setting the same bytes were refused just above.
    semSH2->GravarDadosSH = false;
    semSH2->IdentPAF.Empresa.RazaoSocial = QStringLiteral("mantida");
    EXPECT_NO_THROW(semSH2->AbrirArquivo());
    EXPECT_EQ(semSH2->IdentPAF.Empresa.RazaoSocial, QStringLiteral("mantida"));
}

TEST_F(AACFile, GrandTotalsChecksAndUpdates)
{
    aac.GravarArqRegistro();
    // AbrirArquivo() is not called on this reader: VerificarGTECF() has to load the file by itself
    // to find the entry.
    auto r = leitor();
    Money gt = Money::fromRatio(1000004, 1000);   // 1000,004 rounds to 1000,00
    EXPECT_EQ(r->VerificarGTECF(QStringLiteral("DR0312BR000000123456"), gt), 0);
    gt = Money::fromUnits(999);
    // The total is passed in and out: on a mismatch (-2) the 999 given is replaced by the stored
    // 1000. An unknown serial gives -1 instead.
    EXPECT_EQ(r->VerificarGTECF(QStringLiteral("DR0312BR000000123456"), gt), -2);
    EXPECT_EQ(gt, Money::fromUnits(1000));
    gt = Money();
    EXPECT_EQ(r->VerificarGTECF(QStringLiteral("NAOEXISTE"), gt), -1);
    EXPECT_THROW(r->AtualizarGTECF(QStringLiteral("NAOEXISTE"), Money::fromUnits(1)), EFscAAC_NumSerieNaoEncontrado);

    // With this off, the update writes back only the printer concerned, so the two entries shrink
    // to one, EL0001, whose total goes from 2,50 to 9,00.
    r->GravarTodosECFs = false;
    r->AtualizarGTECF(QStringLiteral("EL0001"), Money::fromCents(900));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("paf.bak"))));
    auto depois = leitor();
    depois->AbrirArquivo();
    ASSERT_EQ(depois->IdentPAF.ListaECFs.size(), 1u);
    EXPECT_EQ(depois->IdentPAF.ListaECFs[0].NumSerie, QStringLiteral("EL0001"));
    EXPECT_EQ(depois->IdentPAF.ListaECFs[0].ValorGT(), Money::fromCents(900));
}

TEST(AACNames, BareNameGoesToTheDataFolder)
{
    TFscAAC a;
    a.SetNomeArquivoAux(QStringLiteral("paf.aac"));
    // a written file: in the workstation's data folder, never beside the program
    EXPECT_EQ(a.NomeCompleto(), QDir(apppaths::dataFolder()).filePath(QStringLiteral("paf.aac")));
    a.SetNomeArquivoAux(QStringLiteral("/var/lib/quorvel/paf.aac"));
    EXPECT_EQ(a.NomeCompleto(), QStringLiteral("/var/lib/quorvel/paf.aac"));
    try {
        // This object has neither a file name nor a key source; the missing name is the error that
        // must be reported.
        TFscAAC vazio;
        vazio.AbrirArquivo();
        FAIL();
    } catch (const EFscAAC_SemNomeArquivo& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nome do Arquivo não Informado em: FscAAC.NomeArquivoAux"));
    }
}

// The component checks the printer against the file before a non-fiscal
// receipt.
TEST_F(DarumaOnPrinter, NonFiscalReceiptRefusedForAnUnlistedPrinter)
{
    SecretStore cofre(dir.filePath(QStringLiteral("k")), dir.filePath(QStringLiteral("s")));
    cofre.set(TFscAAC::NomeChaveCofre(), QStringLiteral("k1"));
    TFscAAC aac;
    aac.UsarChaveDoCofre(cofre);
    aac.SetNomeArquivoAux(dir.filePath(QStringLiteral("a.aac")));
    aac.IdentPAF.Empresa.SetCNPJ(QStringLiteral("01234567000122"));
    aac.IdentPAF.Empresa.RazaoSocial = QStringLiteral("SH");
    aac.IdentPAF.Paf.Nome = QStringLiteral("Quorvel");
    aac.IdentPAF.Paf.SetVersao(QStringLiteral("1"));
    TFscAACECF& e = aac.IdentPAF.ListaECFs.New();
    // The only serial listed differs from the one the simulated printer reports, which appears in
    // the message expected below.
    e.NumSerie = QStringLiteral("OUTRA");
    aac.GravarArqRegistro();
    ecf.SetAAC(&aac);
    ecf.Ativar();
    // The file object cannot be swapped while the component is active, so it is attached before
    // Ativar() and detached after Desativar().
    EXPECT_THROW(ecf.SetAAC(nullptr), EFscECFErro);
    // Drops the traffic of activation, so the later check sees only what AbreNaoFiscal() sent.
    sim.clear();
    try {
        ecf.AbreNaoFiscal();
        FAIL();
    } catch (const EFscAAC_NumSerieNaoEncontrado& ex) {
        EXPECT_EQ(ex.Message(), QStringLiteral("ECF de Número de série DR0312BR000000123456 não encontrado no Arquivo "
                                               "Auxiliar Criptografado."));
    }
    // The refusal must come before this command reaches the printer. The literal is split because
    // a hex escape takes as many hex digits as follow, and "F" would be read as part of \x1c.
    EXPECT_FALSE(sim.commands().contains(QByteArray("\x1c" "F\xdb")));
    ecf.Desativar();
    // aac is local while ecf belongs to the fixture and outlives it, so the pointer is cleared
    // before aac is destroyed.
    ecf.SetAAC(nullptr);
}

} // namespace
