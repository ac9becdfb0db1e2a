// The daily fiscal record: working files and record lines during the day,
// and the signed day file assembled when the movement day changes.

#include "core/IniFile.h"
#include "core/SecretStore.h"
#include "devices/FscRFD.h"
#include "core/FscEAD.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>

namespace {

// CRC-16/ARC written out from its published parameters: polynomial 0x8005
// reflected (0xA001), initial value 0, no final XOR.
quint16 CrcArc(const QByteArray& bytes)
{
    // A second implementation, so that the record's check values are compared with something that
    // does not share its code.
    quint16 crc = 0x0000;
    for (const char b : bytes) {
        // The cast matters where char is signed: a byte above 127 would otherwise be extended with
        // ones and spoil the upper half of the value.
        crc ^= quint8(b);
        // The reflected form takes the lowest bit first, so the value moves right and the
        // polynomial is applied when a one drops out.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x0001) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

// Stands in for the printer and answers from plain fields. A test moves the counters, the movement
// day or the reduction data forward between calls, as a real printer would while documents are
// issued.
class FakePrinter : public TFscRFDImpressora {
public:
    QDate movimento{2009, 3, 15};
    int coo = 100, ccf = 50, gnf = 10, grg = 3;
    // The record asks for this total during a coupon, so a test sets it before the subtotal.
    Money subtotal;
    // Text of the last Z reduction in INI form. It stays empty until a test supplies one.
    QString dadosZ;
    bool Ativo() override { return true; }
    bool PossuiMFD() override { return false; }
    bool Arredonda() override { return true; }
    bool SemInscricao() override { return false; }
    QString NumSerie() override { return QStringLiteral("BE050975610000012345"); }
    // Counters are returned without padding; the record lines bring them to their fixed width, so
    // 100 becomes 000100.
    QString NumCupom() override { return QString::number(coo); }
    QString NumCCF() override { return QString::number(ccf); }
    QString NumGNF() override { return QString::number(gnf); }
    QString NumGRG() override { return QString::number(grg); }
    QString NumCDC() override { return QStringLiteral("0"); }
    QString NumCRZ() override { return QStringLiteral("7"); }
    QString NumCRO() override { return QStringLiteral("2"); }
    QString NumECF() override { return QStringLiteral("001"); }
    QString NumVersao() override { return QStringLiteral("01.00.01"); }
    QString CNPJ() override { return QStringLiteral("12.345.678/0001-95"); }
    QString IE() override { return QStringLiteral("123.456.789.110"); }
    QString SiglaFabricante() override { return QStringLiteral("BE1"); }
    QDateTime DataMovimento() override { return QDateTime(movimento, QTime(8, 0)); }
    QString DadosUltimaReducaoZ() override { return dadosZ; }
    Money Subtotal() override { return subtotal; }
    QString NomeConsumidor() override { return QString(); }
    QString DoctoConsumidor() override { return QString(); }
    bool ConsumidorAtribuido() override { return false; }
};

struct Keys {
    std::string privatePem, publicPem;
};

// Makes a fresh key pair as PEM text. The size determines the signature line checked later: 1024
// bits are 128 bytes, or 256 hexadecimal digits.
Keys rsa1024()
{
    EVP_PKEY* k = EVP_RSA_gen(1024);
    auto pem = [&](bool priv) {
        BIO* b = BIO_new(BIO_s_mem());
        if (priv)
            PEM_write_bio_PrivateKey(b, k, nullptr, nullptr, 0, nullptr, nullptr);
        else
            PEM_write_bio_PUBKEY(b, k);
        char* d = nullptr;
        const long n = BIO_get_mem_data(b, &d);
        // The pointer refers to memory owned by the BIO, so the text is copied before the BIO is
        // freed.
        std::string s(d, size_t(n));
        BIO_free(b);
        return s;
    };
    Keys kp{pem(true), pem(false)};
    // The key is used by both calls above and is released after the second.
    EVP_PKEY_free(k);
    return kp;
}

// Splits a record file into lines. A file that cannot be opened gives an empty list, so a size
// check fails cleanly instead of an index.
QStringList Lines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Latin-1 maps one byte to one character, so the positions checked in the tests are byte
    // positions in the file.
    QString t = QString::fromLatin1(f.readAll());
    // The last line ends with CR LF too; without this cut the split would add an empty line and
    // the counts would be one too high.
    if (t.endsWith(QStringLiteral("\r\n")))
        t.chop(2);
    return t.split(QStringLiteral("\r\n"));
}

// Gives each test its own folder, a fake printer and a record that is configured but not yet
// active, so a test can still adjust it before activation.
class DailyRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        rfd.SetDirRFD(dir.path() + QStringLiteral("/RFD/"));
        rfd.SetImpressora(&ecf);
        rfd.SetSH_CNPJ(QStringLiteral("11.222.333/0001-81"));
        rfd.SetSH_RazaoSocial(QStringLiteral("QUORVEL SISTEMAS LTDA"));
        rfd.SetSH_NomeAplicativo(QStringLiteral("PONTALVO"));
        rfd.SetSH_VersaoAplicativo(QStringLiteral("1.0"));
    }
    QString Log(const char* f) const { return rfd.DirECFLog() + u'/' + QLatin1String(f); }

    QTemporaryDir dir;
    // Members are destroyed in reverse order, so the record goes first, while the printer it
    // points to and the folder it writes in still exist.
    FakePrinter ecf;
    TFscRFD rfd;
};

TEST_F(DailyRecord, FoldersNamesAndTheIncompleteConfiguration)
{
    rfd.Ativar();
    // The folder name is the last 11 characters of the serial number, 10000012345, split as eight
    // and three.
    EXPECT_EQ(rfd.DirECF(), dir.path() + QStringLiteral("/RFD/10000012.345"));
    // The make BE1 and the last five serial digits, 12345, form the name. The extension is the
    // date: F for day 15, 3 for March and 9 for 2009.
    EXPECT_EQ(QFileInfo(rfd.ArqRFD()).fileName(), QStringLiteral("BE112345.F39"));
    // The Z file carries the movement day as year, month and day.
    EXPECT_EQ(QFileInfo(rfd.ArqRZ()).fileName(), QStringLiteral("rz090315.ini"));
    EXPECT_TRUE(QDir(rfd.DirMes()).exists());
    EXPECT_EQ(rfd.LerRFDID(QStringLiteral("BE1")), QStringLiteral("BEMATECH | ECF-IF MP-20 FI"));
    EXPECT_EQ(TFscRFD::ConteudoPadraoRFDID().filter(QStringLiteral("=")).size(), 40 + 183);

    QFile ini(rfd.ArqINI());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(ini.readAll());
    // A date that has not been entered is written as its pattern, which shows the user the format
    // to fill in.
    EXPECT_TRUE(texto.contains(QStringLiteral("DataHoraSwBasico=YYYYMMDDhhmmss")));
    EXPECT_TRUE(texto.contains(QStringLiteral("DataHoraCadastro=YYYYMMDDhhmmss")));
    EXPECT_TRUE(texto.contains(QStringLiteral("DiaMov=20090315")));
    try {
        rfd.VerificaParametros();
        FAIL();
    } catch (const EFscRFDINIIncompleto& e) {
        for (const char* campo : {"Endereço, ", "Numero de Usuário, ", "Data/Hora do Cadastro, ",
                                  "CRO no momento do Cadastro, "})
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(campo))) << campo;
        // The printer reports the CNPJ, so it is not among the missing fields.
        EXPECT_FALSE(e.Message().contains(QStringLiteral("CNPJ, ")));
    }
    // The folder cannot be changed while the record is active, as its working files are already
    // there.
    EXPECT_THROW(rfd.SetDirRFD(QStringLiteral("/outro")), EFscECFErro);

    // A make the identifier file does not know, with the printer's CRO
    // known: the whole report, a blank line after the identifier's part.
    ini.close();
    // The record is deactivated before the file is rewritten, so that the next activation reads
    // the changed identifier.
    rfd.Desativar();
    QString conteudo = texto;
    // The blank after BE1 is part of the match, which keeps the replacement to the whole value.
    conteudo.replace(QStringLiteral("RFDID=BE1 "), QStringLiteral("RFDID=XY "));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(conteudo.toUtf8());
    ini.close();
    rfd.Ativar();
    const QString crlf = QStringLiteral("\r\n");
    try {
        rfd.VerificaParametros();
        FAIL();
    } catch (const EFscRFDINIIncompleto& e) {
        // The full text is compared because its order and blank lines are part of the message: the
        // identifier, then the taxpayer's data, then the data of the current user, each with a
        // hint on where to find it.
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Arquivo \"FscRFD.ini\" não configurado corretamente") + crlf + rfd.ArqINI() + crlf + crlf
                      + QStringLiteral("RFDID (XY) não encontrado.") + crlf + QStringLiteral("Consulte o arquivo:") + crlf
                      + dir.path() + QStringLiteral("/RFD/rfdid.ini") + crlf + crlf
                      + QStringLiteral("Razão Social, Endereço, ") + crlf + QStringLiteral("do Contribuinte, não definido(s).")
                      + crlf + QStringLiteral("(Obtenha esses dados no Cabeçalho da Leitura X)") + crlf + crlf
                      + QStringLiteral("Numero de Usuário, ") + crlf + QStringLiteral("Data/Hora do Cadastro, ") + crlf
                      + QStringLiteral("CRO no momento do Cadastro, ") + crlf
                      + QStringLiteral("do Usuário atual do ECF, não definido(s).") + crlf
                      + QStringLiteral("(Obtenha esses dados a partir de uma Leitura da Memória Fiscal)"));
    }
}

// Follows one day from the first coupon to the signed file. It checks the working files first,
// then changes one recorded line, moves the printer to the next day and checks the assembled file
// line by line.
TEST_F(DailyRecord, TwoCouponsAReportAndANewDayGiveTheSignedDayFile)
{
    const Keys keys = rsa1024();
    SecretStore cofre(dir.path() + QStringLiteral("/quorvel.key"), dir.path() + QStringLiteral("/segredos.dat"));
    // The private key goes into the store under the name the record itself uses to look it up, so
    // the signing step can find it.
    cofre.set(TFscRFD::NomeChaveCofre(), QString::fromStdString(keys.privatePem));
    rfd.UsarChaveDoCofre(cofre);

    rfd.Ativar();
    rfd.ContribuinteNome = QStringLiteral("LOJA EXEMPLO LTDA");
    rfd.ContribuinteEndereco = QStringLiteral("RUA DAS FLORES 10");
    rfd.NumUsuario = 1;
    rfd.DataHoraCadastro = QDateTime(QDate(2009, 1, 2), QTime(10, 0));
    rfd.CROCadastro = 1;
    // The values are saved, and the restart that follows reads them back from the file, so the
    // check below covers what was stored and not just what is in memory.
    rfd.GravarINI();
    rfd.Desativar();
    rfd.Ativar();
    EXPECT_NO_THROW(rfd.VerificaParametros());

    // Coupon 1: two items, a discount of 0,50, paid in cash.
    rfd.AbreCupom();
    // 2 x 10,50 = 21,00.
    rfd.VendeItem(QStringLiteral("789100"), QStringLiteral("ARROZ 5KG"), 2, Money::fromCents(1050), QStringLiteral("PC"),
                  Money(), QStringLiteral("T1800"));
    // 0,5 x 4,00 less 0,10 = 1,90. The unit is left empty to see what the record puts in its
    // place.
    rfd.VendeItem(QStringLiteral("789200"), QStringLiteral("SAL"), 0.5, Money::fromCents(400), QString(),
                  Money::fromCents(-10), QStringLiteral("F1"));
    // The total after the discount: 21,00 + 1,90 - 0,50 = 22,40.
    ecf.subtotal = Money::fromCents(2240);
    rfd.SubTotalizaCupom(Money::fromCents(-50));
    rfd.EfetuaPagamento(QStringLiteral("DINHEIRO"), Money::fromCents(2240));
    rfd.FechaCupom();
    // A closed coupon still waits in cupom.ini, because it can be cancelled until the next
    // document begins.
    EXPECT_TRUE(QFile::exists(Log("cupom.ini")));
    // Coupon 2: one item paid in two forms.
    ecf.coo = 101;
    ecf.ccf = 51;
    rfd.AbreCupom();
    // Opening the second coupon writes out the first: one coupon line and its two items.
    EXPECT_EQ(Lines(Log("e14.txt")).size(), 1);
    EXPECT_EQ(Lines(Log("e15.txt")).size(), 2);
    rfd.VendeItem(QStringLiteral("1"), QStringLiteral("CAFE"), 1, Money::fromCents(260), QStringLiteral("UN"),
                  Money(), QStringLiteral("T0700"));
    ecf.subtotal = Money::fromCents(260);
    rfd.SubTotalizaCupom(Money());
    rfd.EfetuaPagamento(QStringLiteral("DINHEIRO"), Money::fromCents(200));
    rfd.EfetuaPagamento(QStringLiteral("CARTAO DE CREDITO"), Money::fromCents(60));
    rfd.FechaCupom();
    // A management report closes the coupon and is recorded on its own.
    ecf.coo = 102;
    // The kind is passed in small letters and recorded as RG. The call also writes out coupon 2,
    // which removes cupom.ini.
    rfd.Documento(QStringLiteral("rg"));
    EXPECT_FALSE(QFile::exists(Log("cupom.ini")));

    const QStringList e14 = Lines(Log("e14.txt")), e15 = Lines(Log("e15.txt")), e16 = Lines(Log("e16.txt")),
                      e21 = Lines(Log("e21.txt"));
    ASSERT_EQ(e14.size(), 2);
    ASSERT_EQ(e15.size(), 3);
    ASSERT_EQ(e16.size(), 1);
    // One payment for the first coupon and two for the second.
    ASSERT_EQ(e21.size(), 3);
    // Collects the lines without their check values for the tests below: 0 and 1 are coupons, 2 to
    // 4 items, 5 the report and 6 to 8 payments.
    QStringList corpos;
    for (const QStringList* f : {&e14, &e15, &e16, &e21})
        for (const QString& l : *f) {
            const QStringList partes = l.split(QStringLiteral("|$|"));
            ASSERT_EQ(partes.size(), 2) << l.toStdString();
            // The check value is the CRC of the line followed by the taxpayer's CNPJ digits,
            // written in decimal with eight places. The CNPJ is not in the line itself, so a line
            // copied from another taxpayer's record would not match.
            EXPECT_EQ(partes[1], QStringLiteral("%1").arg(CrcArc((partes[0] + QStringLiteral("12345678000195")).toLatin1()), 8, 10, QLatin1Char('0')))
                << l.toStdString();
            corpos << partes[0];
        }
    // Coupon 1: CCF, COO, date, gross 22,90, discount 0,50, net 22,40, not cancelled.
    const QString c1 = corpos[0];
    EXPECT_EQ(c1.size(), 145);
    // CCF 000050 and COO 000100, six digits each; the date takes the next eight places.
    EXPECT_EQ(c1.left(12), QStringLiteral("000050000100"));
    // Amounts are in cents without a separator: 22,90 is written as 2290 with leading zeros.
    EXPECT_EQ(c1.mid(20, 14), QStringLiteral("00000000002290"));
    EXPECT_EQ(c1.mid(34, 14), QStringLiteral("0000000000050V"));
    EXPECT_EQ(c1.mid(62, 14), QStringLiteral("00000000002240"));
    EXPECT_EQ(c1.at(76), u'N');
    // Item 2 of coupon 1: 0,5 × 4,00 − 0,10 = 1,90; quantity 050 with 2 decimals, unit "UN".
    const QString i2 = corpos[3];
    EXPECT_EQ(i2.size(), 221);
    EXPECT_EQ(i2.mid(12, 3), QStringLiteral("002"));
    EXPECT_EQ(i2.mid(129, 7), QStringLiteral("0000050"));
    // The empty unit of this item was recorded as UN, padded to three places.
    EXPECT_EQ(i2.mid(136, 3), QStringLiteral("UN "));
    EXPECT_EQ(i2.mid(139, 8), QStringLiteral("00000400"));
    EXPECT_EQ(i2.mid(147, 8), QStringLiteral("00000010"));
    EXPECT_EQ(i2.mid(163, 14), QStringLiteral("00000000000190"));
    EXPECT_EQ(i2.right(3), QStringLiteral("A22"));
    // The report: COO 102, GNF 10, GRG 3, "RG".
    EXPECT_EQ(corpos[5].size(), 44);
    EXPECT_EQ(corpos[5].left(28), QStringLiteral("0001020000100000030000000000"));
    EXPECT_EQ(corpos[5].mid(28, 2), QStringLiteral("RG"));
    EXPECT_EQ(corpos[8].size(), 60);
    // The payment name is cut to 15 characters, so the last two letters of CREDITO are lost.
    EXPECT_EQ(corpos[8].mid(18, 15), QStringLiteral("CARTAO DE CREDI"));

    // A line changed by hand after it was recorded.
    {
        QStringList alterado = e14;
        // One character changes while the check value after it stays, so the line no longer
        // matches it.
        alterado[1][80] = u'Z';
        QFile f(Log("e14.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((alterado.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    }

    // The next movement day; the printer's last Z reduction is of the old day.
    ecf.dadosZ = QStringLiteral(
        "[ECF]\r\nDataMovimento = 15/03/09\r\nNumCOO = 000103\r\nNumCRZ = 000007\r\nNumCRO = 000002\r\n\r\n"
        "[Totalizadores]\r\nVendaBruta = 25.70\r\nGrandeTotal = 1025.70\r\nTotalDescontos = 0.60\r\n"
        "TotalCancelamentos = 0\r\nTotalAcrescimos = 0\r\nTotalNaoFiscal = 0\r\n\r\n"
        "[Aliquotas]\r\n01T1800 = 21.00\r\n02T0700 = 2.60\r\n\r\n"
        "[OutrasICMS]\r\nTotalSubstituicaoTributaria = 1.90\r\nTotalNaoTributado = 0\r\nTotalIsencao = 0\r\n");
    ecf.movimento = QDate(2009, 3, 16);
    // The name has to be read now, because ArqRFD depends on the movement day and will point to
    // the new day's file after the restart.
    const QString diaAnterior = rfd.ArqRFD();
    rfd.Desativar();
    // Activation notices that the movement day has changed and assembles the file of the day
    // before.
    rfd.Ativar();
    EXPECT_EQ(rfd.DiaMovimento(), QDate(2009, 3, 16));
    EXPECT_EQ(diaAnterior, dir.path() + QStringLiteral("/RFD/10000012.345/200903/BE112345.F39"));
    // The working files are removed once their lines are in the day file, so that the new day
    // starts empty.
    for (const char* f : {"e14.txt", "e15.txt", "e16.txt", "e21.txt", "rfd.tmp", "cupom.ini"})
        EXPECT_FALSE(QFile::exists(Log(f))) << f;

    const QStringList l = Lines(diaAnterior);
    // E00 to E02, one E12, nine E13, two E14, three E15, one E16, three E21 and the signature
    // line.
    ASSERT_EQ(l.size(), 3 + 1 + 9 + 2 + 3 + 1 + 3 + 1);
    const QString serie = QStringLiteral("BE050975610000012345");
    // Serial number of 20 characters, a blank, the model padded to 20 and the user number 01. With
    // the three-letter line type the prefix has 46 characters, the offset used below.
    const QString prefixo = serie + u' ' + QStringLiteral("ECF-IF MP-20 FI").leftJustified(20) + QStringLiteral("01");
    EXPECT_EQ(l[0].size(), 297);
    EXPECT_EQ(l[0].left(53), QStringLiteral("E00") + serie + u' ' + QStringLiteral("01ECF-IF BEMATECH") + QString(12, u' '));
    EXPECT_EQ(l[0].mid(81, 14), QStringLiteral("11222333000181"));
    EXPECT_EQ(l[1].size(), 166);
    EXPECT_TRUE(l[1].startsWith(QStringLiteral("E01") + serie));
    EXPECT_EQ(l[1].mid(95, 3), QStringLiteral("001"));
    // CNPJ, then the first and last reduction, both 7, and the first and last day, both 15 March
    // 2009.
    EXPECT_EQ(l[1].mid(98, 17 + 12 + 16), QStringLiteral("12345678000195ALT000007000007") + QStringLiteral("2009031520090315"));
    EXPECT_EQ(l[2].size(), 272);
    EXPECT_EQ(l[2].mid(246, 6), QStringLiteral("000001"));
    // The grand total 1025.70 from the reduction text, in cents and filled to 18 digits.
    EXPECT_EQ(l[2].mid(252, 18), QStringLiteral("000000000000102570"));
    EXPECT_EQ(l[2].right(2), QStringLiteral("01"));
    EXPECT_EQ(l[3].size(), 101);
    EXPECT_EQ(l[3].left(46), QStringLiteral("E12") + prefixo);
    // Reduction 7, COO 103 and CRO 2, all taken from the reduction text, followed by the movement
    // day.
    EXPECT_EQ(l[3].mid(46, 26), QStringLiteral("000007000103000002") + QStringLiteral("20090315"));
    // Gross sales of 25.70 in cents, with a flag letter behind them.
    EXPECT_EQ(l[3].right(15), QStringLiteral("00000000002570N"));
    const QStringList totalizadores{QStringLiteral("01T1800"), QStringLiteral("02T0700"), QStringLiteral("AT     "),
                                    QStringLiteral("Can-T  "), QStringLiteral("DT     "), QStringLiteral("F1     "),
                                    QStringLiteral("I1     "), QStringLiteral("N1     "), QStringLiteral("OPNF   ")};
    // The order is fixed: the tax rates first, then the other totals. Totals of zero get a line as
    // well, which is why there are nine.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(l[4 + i].size(), 72);
        EXPECT_EQ(l[4 + i].left(52), QStringLiteral("E13") + prefixo + QStringLiteral("000007")) << i;
        EXPECT_EQ(l[4 + i].mid(52, 7), totalizadores[i]);
    }
    EXPECT_EQ(l[4].right(13), QStringLiteral("0000000002100"));
    // The fifth of these lines is DT, the discounts of 0.60; the next one is F1 with 1.90.
    EXPECT_EQ(l[8].right(13), QStringLiteral("0000000000060"));
    EXPECT_EQ(l[9].right(13), QStringLiteral("0000000000190"));
    // The record lines with their prefix; the one changed by hand is marked.
    EXPECT_EQ(l[13], QStringLiteral("E14") + prefixo + corpos[0]);
    // The blanks of the model field are replaced by question marks when a line fails its check
    // value. The line is still included, so a change by hand shows up in the day file and does not
    // make the record disappear.
    EXPECT_EQ(l[14].left(46), QStringLiteral("E14") + serie + u' ' + QStringLiteral("ECF-IF?MP-20?FI?????01"));
    // The items begin at index 2, the report is 5 and the payments follow; all of them keep the
    // normal prefix.
    for (int i = 2; i < 9; ++i)
        EXPECT_EQ(l[13 + i], QString(i < 5 ? QStringLiteral("E15") : i == 5 ? QStringLiteral("E16") : QStringLiteral("E21")) + prefixo + corpos[i]) << i;
    EXPECT_TRUE(l.last().startsWith(QStringLiteral("EAD")));
    // A signature made with a 1024-bit key has 128 bytes, written as 256 hexadecimal digits after
    // EAD.
    EXPECT_EQ(l.last().size(), 3 + 256);

    FscEAD::TFscEAD ead;
    ead.OnGetChavePublica = [&](std::string& k) { k = keys.publicPem; };
    // Checked with the public half of the pair alone, so the signature must come from the stored
    // key and cover the file as it was written.
    EXPECT_TRUE(ead.VerifyFileSignature(QFile::encodeName(diaAnterior).toStdString()));
    EXPECT_TRUE(QFile::exists(rfd.DirMes() + QStringLiteral("/../200903/rz090315.ini")));

    // A later day check does not rebuild the file.
    rfd.Desativar();
    rfd.Ativar();
    // The content is compared in full: a second assembly, now without the working files, would
    // have lost the day's lines.
    EXPECT_EQ(Lines(diaAnterior), l);
}

TEST_F(DailyRecord, CancellationsAndAnotherDaysReduction)
{
    // An empty handler takes the place of the built-in signing, so this test needs no key and the
    // day file ends without an EAD line.
    rfd.OnCalcEAD = [](const QString&) {};
    rfd.Ativar();
    rfd.AbreCupom();
    rfd.VendeItem(QStringLiteral("1"), QStringLiteral("X"), 1, Money::fromCents(100), QString(), Money(), QStringLiteral("T1800"));
    // Items are numbered from 1. With one item sold, 0 and 2 lie outside the range and are ignored
    // without an error.
    rfd.CancelaItemVendido(0);
    rfd.CancelaItemVendido(2);
    EXPECT_EQ(rfd.Cupom().Itens[0].Cancelado, QStringLiteral("N"));
    rfd.CancelaItemVendido(1);
    rfd.FechaCupom();
    // The coupon survives a restart in cupom.ini.
    rfd.Desativar();
    rfd.Ativar();
    ASSERT_EQ(rfd.Cupom().Itens.size(), 1u);
    EXPECT_EQ(rfd.Cupom().Itens[0].Cancelado, QStringLiteral("S"));
    // This is the coupon still held in cupom.ini, so it is marked as cancelled and written out at
    // once.
    rfd.CancelaCupom(100);
    QStringList e14 = Lines(Log("e14.txt"));
    ASSERT_EQ(e14.size(), 1);
    EXPECT_EQ(e14[0].at(76), u'S');
    EXPECT_TRUE(rfd.VerificaHashLinha(e14[0]));
    // An older coupon: the last line of e14.txt gets the flag and a new check value.
    {
        QString semFlag = e14[0].left(e14[0].indexOf(QStringLiteral("|$|")));
        // Puts the flag back and gives the line a fresh check value, so it looks like a valid
        // coupon that was never cancelled.
        semFlag[76] = u'N';
        QFile f(Log("e14.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((rfd.LinhaComHash(semFlag) + QStringLiteral("\r\n")).toLatin1());
    }
    // The line holds CCF 50 and COO 100, so the number 42 does not match it; the last line is
    // marked all the same.
    rfd.CancelaCupom(42);
    e14 = Lines(Log("e14.txt"));
    EXPECT_EQ(e14[0].at(76), u'S');
    EXPECT_TRUE(rfd.VerificaHashLinha(e14[0]));
    QString mexido = e14[0];
    // Changing one digit of the COO without a new check value is enough for the line to be
    // rejected.
    mexido[10] = u'9';
    EXPECT_FALSE(rfd.VerificaHashLinha(mexido));

    // The printer's last reduction is of another day: no Z file, no E12/E13.
    ecf.dadosZ = QStringLiteral("[ECF]\r\nDataMovimento = 14/03/09\r\nNumCRZ = 000006\r\n");
    ecf.movimento = QDate(2009, 3, 16);
    const QString diaAnterior = rfd.ArqRFD();
    rfd.Desativar();
    rfd.Ativar();
    const QStringList l = Lines(diaAnterior);
    ASSERT_EQ(l.size(), 5);   // E00, E01, E02, E14, E15 and no signature line from the component
    EXPECT_TRUE(l[3].startsWith(QStringLiteral("E14")));
    EXPECT_TRUE(l[4].startsWith(QStringLiteral("E15")));
    EXPECT_FALSE(QFile::exists(QFileInfo(diaAnterior).path() + QStringLiteral("/rz090315.ini")));
}

// A Z reduction handed to the record: the E16 "RZ" line, the Z file with the
// reduction and coupon counters moved on and the emission stamped, and the
// day file assembled at once with its E12 and E13 lines; the working files
// go, the Z file stays.
TEST_F(DailyRecord, AZReductionWritesTheZFileAndAssemblesTheDay)
{
    rfd.OnCalcEAD = [](const QString&) {};
    rfd.Ativar();
    rfd.Documento(QStringLiteral("RG"));
    rfd.ReducaoZ(QStringLiteral("[ECF]\r\nDataMovimento = 15/03/09\r\nNumCRZ = 7\r\nNumCOO = 120\r\nNumCRO = 2\r\n"
                                "[Totalizadores]\r\nVendaBruta = 25.70\r\nTotalDescontos = 1.5\r\n"
                                "[Aliquotas]\r\n01T1800 = 20.00\r\n"));
    const QString dia = rfd.ArqRFD();
    const QString rz = QFileInfo(dia).path() + QStringLiteral("/rz090315.ini");
    const IniFile z(rz);
    // The text still holds the counters from before the reduction, 7 and 120; the file must show
    // the reduction itself, 8 and 121.
    EXPECT_EQ(z.readInt(QStringLiteral("ECF"), QStringLiteral("NumCRZ"), 0), 8);
    EXPECT_EQ(z.readInt(QStringLiteral("ECF"), QStringLiteral("NumCOO"), 0), 121);
    // A date and time without separators has 14 digits.
    EXPECT_EQ(z.readString(QStringLiteral("ECF"), QStringLiteral("DataHoraEmissao")).trimmed().size(), 14);

    const QStringList l = Lines(dia);
    // Three heading lines, one E12, eight E13 and two E16. The eight totals are one tax rate and
    // seven others, which are written although the text gives a value for just the discounts.
    ASSERT_EQ(l.size(), 3 + 1 + 8 + 2) << l.join(u'|').toStdString();
    EXPECT_EQ(l[3].size(), 101);
    EXPECT_EQ(l[3].mid(46, 12), QStringLiteral("000008000121"));
    EXPECT_EQ(l[3].right(15), QStringLiteral("00000000002570N"));
    EXPECT_EQ(l[4].mid(52, 7), QStringLiteral("01T1800"));
    EXPECT_EQ(l[4].right(13), QStringLiteral("0000000002000"));
    // The kind stands at position 28 of the record line, after the prefix of 46 characters. The
    // report comes first because it was recorded before the reduction.
    EXPECT_EQ(l[12].mid(46 + 28, 2), QStringLiteral("RG"));
    EXPECT_EQ(l[13].mid(46 + 28, 2), QStringLiteral("RZ"));
    // The movement day has not changed here, so it is the reduction itself that closes the day and
    // clears the working file.
    EXPECT_FALSE(QFile::exists(Log("e16.txt")));
    EXPECT_TRUE(QFile::exists(rz));
}

} // namespace
