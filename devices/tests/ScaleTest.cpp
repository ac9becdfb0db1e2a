// The counter-scale component: every model's reply parser over a table of
// frames, the Toledo divisor kept between replies, the model change, and
// readings over a pseudo-terminal scale.

#include "devices/FscBAL.h"
#include "devices/FscECFErro.h"
#include "devices/tests/FakeScale.h"

#include <gtest/gtest.h>

namespace {

QString L1(const char* bytes) { return QString::fromLatin1(bytes); }

} // namespace

TEST(ScaleParsers, EveryModelReadsItsFramesAndTheSpecialValues)
{
    struct Case {
        int model;
        const char* reply;
        double weight;
    };
    const Case cases[] = {
        // Filizola
        {balFilizola, "\x02" "01.234\x03", 1.234}, {balFilizola, "\x02" "01234\x03", 1.234},
        {balFilizola, "\x02I\x03", -1}, {balFilizola, "\x02N\x03", -2}, {balFilizola, "\x02S\x03", -10},
        {balFilizola, "", 0},
        // Toledo: protocols B, C and Ethernet (A below)
        {balToledo, "\x02" "01234\x03", 1.234}, {balToledo, "\x02" "1.500\r", 1.5}, {balToledo, "", 0},
        {balToledo, "\x02" "02xxx001500                                                \x03", 1.5},
        // Toledo 2090: the second line, 16 or 17 characters
        {balToledo2090, "X\r\n\x02x x0001234     ", 1.234}, {balToledo2090, "X\r\n\x02xrx0001234     ", -1.234},
        {balToledo2090, "X\r\n\x02xsx0001234     ", -10}, {balToledo2090, "X\r\n\x02x x0001234      ", 12.34},
        {balToledo2090, "\x02x x0001234     ", -9}, {balToledo2090, "", -9},
        // Toledo 2180
        {balToledo2180, "`001234", 123.4}, {balToledo2180, "001234", 0},
        // Urano
        {balUrano, "PESO L: 01,234 kg", 1.234}, {balUrano, "PESO L:-01,234 kg", -2}, {balUrano, "X  PESO L: 1 kg", -1},
        // LucasTec
        {balLucasTec, "\x02PL 1,250kg L TR 0,000kg T PB 1,250kg B ", 1.25},
        {balLucasTec, "\x02PL 0,000kg L TR 2,000kg T PB 1,000kg B ", -2}, {balLucasTec, "\x02 1,250", 0},
        // Magna
        {balMagna, "P 01234kg\n", 1.234}, {balMagna, "P N k\n", -2}, {balMagna, "P 01234kg", 0},
        // Digitron
        {balDigitron, "\x02" "00123\x03", 1.23}, {balDigitron, "\x02S\x03", -10}, {balDigitron, "", -9},
        // Magellan: only the point is the decimal point
        {balMagellan, "\x02" "1.234\r", 1.234}, {balMagellan, "\x02" "01234\x03", 1.234}, {balMagellan, "\x02" "1,234\r", 0},
        // Urano POP
        {balUranoPOP, "PESO L: 1,234kg", 1.234}, {balUranoPOP, " 01,234 kg", 1.234}, {balUranoPOP, "nada", 0},
        // Lider: blanks are zeros
        {balLider, "\x01  1.250E\x02", 1.25}, {balLider, "\x01  1.250I\x02", -1}, {balLider, "", 0},
        // Rinnert and Muller
        {balRinnert, "+001.250", 1.25}, {balRinnert, "+01.250\x03", 1.25}, {balRinnert, "+I", -1},
        {balMuller, "+01.250\x03", 1.25}, {balMuller, "+S\x03", -10},
        // Saturno: digits sent as the characters 176 to 185
        {balSaturno, "\xb1.\xb2\xb5\xb0" "E", 1.25}, {balSaturno, "1.250O", 1.25}, {balSaturno, "1.250", 0},
        // AFTS: the digits come in reverse order
        {balAFTS, "X052.1  YZ", 1.25}, {balAFTS, "", 0},
        // Micheletti and Alfa
        {balMicheletti, "ABC  1.250", 1.25}, {balMicheletti, "ABC  ?????", 0},
        {balAlfa, "\x02XXX001250\x03", 12.5}, {balAlfa, "\x02XXXI", 0}, {balAlfa, "", 0},
        // Toledo 9091 8530 8540: the integer without scaling
        {balToledo9091_8530_8540, "\x02" "AB001250XX", 1250}, {balToledo9091_8530_8540, "\x02" "AB 001250", 1250},
        {balToledo9091_8530_8540, "AB001250", -9},
        // Weightech WT1000 and WT3000_ABS
        {balWeightechWT1000, "\n0xxxxxxxxxxxxxxxxx 1,2500", 1.25}, {balWeightechWT1000, "\n1xxxxxxxxxxxxxxxxx 1,2500", -1},
        {balWeightechWT1000, "\n0short", 0},
        {balWeightechWT3000_ABS, "\n0xxxxxx  1.250xx", 1.25}, {balWeightechWT3000_ABS, "\n1xxxxxx  1.250xx", -1},
        // Marel CG62XL
        {balMarelCG62XL, "\x02xxxxxxxxxxxxx    1.250", 1.25}, {balMarelCG62XL, "\x02xxxxxxxxxxxxx000001250", 1250},
        {balMarelCG62XL, "", -9},
        // Toledo 2090N: status by the tare
        {balToledo2090N, "\x02x x001250000000\x03", 1.25}, {balToledo2090N, "\x02xxx001250000000\x03", -1},
        {balToledo2090N, "\x02xrx001250000000\x03", -2}, {balToledo2090N, "\x02xsx001250000000\x03", -10},
        {balToledo2090N, "\x02xyx001250000100\x03", -1}, {balToledo2090N, "\x02xsx001250000100\x03", 0},
        // Toledo BCS21: without a CR the text runs to the end
        {balToledoBCS21, "\x02S+ 001.250\r", 1.25}, {balToledoBCS21, "\x02S+ 001.250", 1.25},
        {balToledoBCS21, "\x02S- 001.250\r", -2}, {balToledoBCS21, "\x02" "D+ 001.250\r", -1}, {balToledoBCS21, "", 0},
        // Precision: the status character after the STX
        {balPrecision, "\x02N001250\r", 1.25}, {balPrecision, "\x02" "A001250\r", -1}, {balPrecision, "\x02H001250\r", -2},
        {balPrecision, "\x02G001250\r", 0},
        // Digitron_UL
        {balDigitron_UL, "DF@00125", 1.25}, {balDigitron_UL, "N", -2}, {balDigitron_UL, "", -9},
    };
    for (const Case& c : cases) {
        balparse::State s;
        EXPECT_DOUBLE_EQ(balparse::Parse(c.model, L1(c.reply), s), c.weight)
            << TFscBALClass::ModelName(c.model).toStdString() << " " << QString::fromLatin1(c.reply).toStdString();
    }

    // Libratek reads its positions (7 and 9) from the status of the reply
    struct Lib {
        const char* reply;
        double weight;
    };
    for (const Lib& c : {Lib{"ST,GS,+0001.250kg", 1.25}, Lib{"OL,GS,-0001.250kg", -2}, Lib{"OL,GS,+0001.250kg", -10},
                         Lib{"US,GS,+0001.250kg", -1}, Lib{"ST,GS,+000?.250kg", -9}, Lib{"XX", 0}})
        EXPECT_DOUBLE_EQ(balparse::Libratek(L1(c.reply), 7, 9), c.weight) << c.reply;

    // the generic cut by PosIni and PosFim
    balparse::State g;
    g.posIni = 2;
    g.posFim = 5;
    EXPECT_DOUBLE_EQ(balparse::Generic(L1("P01234kg"), g), 1.234);
    EXPECT_DOUBLE_EQ(balparse::Generic(L1("P1,234kg"), g), 1.234);
    EXPECT_DOUBLE_EQ(balparse::Generic(L1("PI    kg"), g), -1);
    balparse::State none;
    EXPECT_DOUBLE_EQ(balparse::Generic(L1("P01234kg"), none), 0);
}

TEST(ScaleParsers, ToledoProtocolAKeepsTheDivisorOfAHundred)
{
    balparse::State s;
    // STX, a status byte, the weight, and a ninth character with bit 3 set
    const QString a = L1("\x02q001234H            \r");
    EXPECT_DOUBLE_EQ(balparse::Toledo(a, s), 12.34);
    EXPECT_EQ(s.protocol, QStringLiteral("Protocolo A"));
    EXPECT_DOUBLE_EQ(balparse::Toledo(L1("\x02" "001234\x03"), s), 12.34);
    EXPECT_EQ(s.protocol, QStringLiteral("Protocolo B"));
}

TEST(ScaleComponent, TheModelChangesOnlyWhileInactiveAndKeepsThePositions)
{
    TFscBAL bal;
    bal.SetPosIni(0);
    bal.SetModelo(balLibratek);
    EXPECT_EQ(bal.PosIni(), 0);
    EXPECT_EQ(bal.PosFim(), 0);
    bal.SetPorta(QString());   // no port: activation opens nothing
    bal.Activate();
    EXPECT_THROW(bal.SetModelo(balToledo), EFscECFErro);
    EXPECT_EQ(bal.Modelo(), balLibratek);
    bal.Deactivate();
}

TEST(ScaleComponent, AReadingOverTheLineGivesTheWeightAndPutsTheStateBack)
{
    FakeScale fake(QByteArray("\x02" "01.234\x03"));
    ASSERT_TRUE(fake.ready());
    TFscBAL bal;
    bal.SetModelo(balFilizola);
    bal.SetPorta(fake.port());
    bal.SetMonitorarBalanca(true);
    double fired = 0;
    QString response;
    bal.OnLePeso = [&](double w, const QString& r) {
        fired = w;
        response = r;
    };
    EXPECT_DOUBLE_EQ(bal.ReadWeight(2000), 1.234);
    EXPECT_DOUBLE_EQ(fired, 1.234);
    EXPECT_EQ(response, L1("\x02" "01.234\x03"));
    EXPECT_GE(fake.requests(), 1);
    // the component was inactive: the port is closed again, the monitoring back on
    EXPECT_FALSE(bal.Ativo());
    EXPECT_TRUE(bal.MonitorarBalanca());
}

TEST(ScaleComponent, ASilentScaleGivesNoWeightWithinTheTimeOut)
{
    FakeScale fake{QByteArray()};
    ASSERT_TRUE(fake.ready());
    fake.setSilent(true);
    TFscBAL bal;
    bal.SetModelo(balToledo);
    bal.SetPorta(fake.port());
    EXPECT_DOUBLE_EQ(bal.ReadWeight(300), 0);
    EXPECT_TRUE(bal.GetLastResponse().isEmpty());
    EXPECT_GE(fake.requests(), 1);
}
