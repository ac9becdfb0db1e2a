// The Daruma driver: framing, cutting answers, the error tables, the retry
// rule, the register reads and the item layouts of each family, and the
// till's road (model, activate, serial number, deactivate) against a
// simulated printer with a detail memory.

#include "devices/FscECF.h"
#include "devices/FscECFDaruma.h"
#include "devices/tests/DarumaFixture.h"

#include <QElapsedTimer>
#include <QFile>

#include <functional>

#include <gtest/gtest.h>

namespace {


TEST(DarumaProtocol, Framing)
{
    struct Case {
        const char* what;
        QByteArray command, frame;
    } cases[] = {
        {"FS command with its XOR checksum", QByteArray("\x1c" "F\xd2", 3), QByteArray("\x1c" "F\xd2\x88", 4)},
        // 1C ^ 52 ^ C8 ^ 30 ^ 36 ^ 36 = B6
        {"register 66", QByteArray("\x1cR\xc8" "066"), QByteArray("\x1cR\xc8" "066\xb6")},
        // 1C ^ 07 = 1B: one more byte 00
        {"FS checksum 1B", QByteArray("\x1c\x07"), QByteArray("\x1c\x07\x1b\x00", 4)},
        // 1C ^ 01 = 1D
        {"FS checksum 1D", QByteArray("\x1c\x01"), QByteArray("\x1c\x01\x1d\x00", 4)},
        // a classic command whose bytes XOR to 1B ends with CR only
        {"classic XOR 1B", QByteArray("\x1b\x00\x00", 3), QByteArray("\x1b\x00\x00\r", 4)},
        {"classic", QByteArray("\x1b\xc8"), QByteArray("\x1b\xc8\r")},
        {"GS 06", QByteArray("\x1d\x06"), QByteArray("\x1d\x06\x1b")},
        {"GS 05", QByteArray("\x1d\x05"), QByteArray("\x1d\x05\r")},
        {"GS FF", QByteArray("\x1d\xff"), QByteArray("\x1d\xff\r")},
        {"GS 08", QByteArray("\x1d\x08"), QByteArray("\x1d\x08\r")},
        {"empty", QByteArray(), QByteArray()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(B(TFscECFDaruma::PreparaComando(L(c.command))), c.frame) << c.what;
}

TEST(DarumaProtocol, ExtraiResposta)
{
    struct Case {
        const char* text;
        const char* cut;
    } cases[] = {
        {"lixo:0000000\r", ":0000000\r"},
        {":::123\r", ":123\r"},           // several colons: from the last of them
        {":123", ""},                     // no CR after the colon
        {"abc\r", ""},                    // no colon
        {"\r:12", ""},                    // the last CR lies before the colon
        {":1\r2\r", ":1\r2\r"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TFscECFDaruma::ExtraiResposta(QString::fromLatin1(c.text)), QString::fromLatin1(c.cut)) << c.text;
}

TEST(DarumaProtocol, ErrorTables)
{
    EXPECT_EQ(TFscECFDaruma::DescricaoErro(21), QStringLiteral("Detectado proximidade do final da bobina de papel"));
    EXPECT_EQ(TFscECFDaruma::DescricaoErro(50), QStringLiteral("Sem Papel"));
    EXPECT_EQ(TFscECFDaruma::DescricaoErro(84), QStringLiteral("Impressora não está respondendo"));
    EXPECT_TRUE(TFscECFDaruma::DescricaoErro(7).isEmpty());
    EXPECT_EQ(TFscECFDaruma::DescricaoErroEstendido(72), QStringLiteral("Fim do papel"));
    EXPECT_EQ(TFscECFDaruma::DescricaoErroEstendido(78), QStringLiteral("CF aberto"));
    EXPECT_EQ(TFscECFDaruma::DescricaoErroEstendido(184), QStringLiteral("Parâmetro só pode ser \"A\" ou \"T\""));
    EXPECT_EQ(TFscECFDaruma::DescricaoErroEstendido(350), QStringLiteral("Erro não documentado"));
    EXPECT_EQ(TFscECFDaruma::DescricaoErroEstendido(403), QStringLiteral("Erro na codificação"));
    EXPECT_EQ(TFscECFDaruma::DescricaoErroEstendido(404), QStringLiteral("Erro não documentado"));
    EXPECT_EQ(TFscECFDaruma::DescricaoErroEstendido(0), QStringLiteral("Erro não documentado"));
    EXPECT_EQ(TFscECFDaruma::DescricaoErroDLL(-28), QStringLiteral("Time-Out."));
    EXPECT_EQ(TFscECFDaruma::DescricaoErroDLL(-999), QStringLiteral("Erro desconhecido."));
    EXPECT_EQ(TFscECFDaruma::RemoveSequenciasControle(QStringLiteral("a\x1b\x40\x18" "b\x1b\x40" "c\x0f")),
              QStringLiteral("abc"));
}

TEST_F(DarumaOnPrinter, TillReadsTheSerialNumber)
{
    EXPECT_EQ(ecf.ECF().PaginaDeCodigo, 28591);
    EXPECT_EQ(ecf.Device().HandShake, QSerialPort::HardwareControl);
    ecf.Ativar();
    EXPECT_EQ(ecf.NumSerie(), QStringLiteral("DR0312BR000000123456"));
    ecf.Desativar();
    EXPECT_FALSE(ecf.Ativo());

    const QList<QByteArray> c = sim.commands();
    auto at = [&](const QByteArray& cmd) { return c.indexOf(cmd); };
    ASSERT_GE(c.size(), 8);
    EXPECT_EQ(c.at(0), QByteArray("\x1b\xef"));
    EXPECT_EQ(c.at(1), QByteArray("\x1d\xff"));
    EXPECT_EQ(c.at(2), DarumaSimulator::reg(82));
    EXPECT_EQ(c.at(3), DarumaSimulator::reg(83));
    EXPECT_EQ(c.at(4), DarumaSimulator::reg(139));
    EXPECT_EQ(c.at(5), QByteArray("\x1d\x08"));
    EXPECT_GT(at(DarumaSimulator::reg(78)), at(QByteArray("\x1d\x08")));
    EXPECT_EQ(c.last(), DarumaSimulator::reg(78));
    // The frames on the wire: register 82 with its checksum, GS 08 with CR.
    EXPECT_EQ(sim.frames().at(2), B(TFscECFDaruma::PreparaComando(L(DarumaSimulator::reg(82)))));
    EXPECT_EQ(sim.frames().at(5), QByteArray("\x1d\x08\r"));

    EXPECT_TRUE(driver().PossuiMFD);
    EXPECT_EQ(driver().NomeSubModelo, QStringLiteral("FS-600"));
    EXPECT_EQ(driver().IndiceModelo, 3);
    EXPECT_EQ(driver().CodigoVersao, QStringLiteral("010400"));
    EXPECT_EQ(ecf.DecimaisQtd(), 3);
    EXPECT_EQ(ecf.DecimaisPreco(), 2);
}

TEST_F(DarumaOnPrinter, UnlistedModelCodeAndClassicAnswer)
{
    sim.setRegister(82, "019999");
    sim.setRegister(81, "FS-NOVO");
    ecf.Ativar();
    EXPECT_TRUE(driver().PossuiMFD);
    EXPECT_TRUE(driver().NomeSubModelo.isEmpty());
    EXPECT_EQ(driver().SubModeloECF(), QStringLiteral("FS-NOVO"));
    ecf.Desativar();

    // A classic printer refuses the register read; ESC C3 tells it apart.
    sim.script(DarumaSimulator::reg(82), {QByteArray(":E16\r")});
    sim.script(QByteArray("\x1b\xc3"), {QByteArray(":10099\r")});
    ecf.Ativar();
    EXPECT_FALSE(driver().PossuiMFD);
    EXPECT_EQ(driver().CodigoVersao, QStringLiteral("10099"));
    EXPECT_TRUE(driver().FS345OuNovo());
    ecf.Desativar();
}

TEST_F(DarumaOnPrinter, ClassicSerialNumbers)
{
    sim.script(DarumaSimulator::reg(82), {QByteArray(":E16\r")});
    sim.script(QByteArray("\x1b\xec"), {QByteArray(":V12345678XX\r")});
    for (const auto& [id, serial] : {std::pair{":10043\r", "12345678"}, std::pair{":10033\r", "123456"}}) {
        sim.script(QByteArray("\x1b\xc3"), {QByteArray(id)});
        ecf.Ativar();
        EXPECT_EQ(ecf.NumSerie(), QLatin1String(serial)) << id;
        ecf.Desativar();
    }

    // The current user of an FS-345: the users are asked from 01 on, until
    // one answers "??"; the user is the number before it.
    sim.script(QByteArray("\x1b\xc3"), {QByteArray(":10043\r")});
    sim.script(QByteArray("\x1b\xfb" "03"), {QByteArray(":??\r")});
    ecf.Ativar();
    sim.clear();
    EXPECT_EQ(ecf.ECF().UsuarioAtual(), QStringLiteral("02"));
    EXPECT_EQ(sim.commands(), (QList<QByteArray>{QByteArray("\x1b\xfb" "01"), QByteArray("\x1b\xfb" "02"),
                                                 QByteArray("\x1b\xfb" "03")}));
    ecf.Desativar();
}

// An MFD printer whose firmware register answers nothing is not identified:
// the activation fails and leaves the component inactive.
TEST_F(DarumaOnPrinter, FirmwareRegisterWithoutTextFailsTheActivation)
{
    sim.setRegister(83, "      ");
    try {
        ecf.Ativar();
        FAIL();
    } catch (const EFscECFNaoInicializado& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Erro inicializando a impressora Daruma"));
    }
    EXPECT_FALSE(ecf.Ativo());
}

TEST_F(DarumaOnPrinter, ErrorsWarningsAndPaper)
{
    ecf.Ativar();
    TFscECFDaruma& d = driver();
    const QString cmd = QString(QChar(0x1C)) + QStringLiteral("F") + QChar(0xEB) + u'0';
    const QByteArray key = B(cmd);

    sim.script(key, {QByteArray(":1007800\r")});
    try {
        d.EnviaComando(cmd);
        FAIL();
    } catch (const EFscECFSemResposta& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Erro retornado pela Impressora: Daruma\r\n\r\nDocumento sendo emitido"
                                              "\r\nErro estendido (078 -> CF aberto)"));
    }
    EXPECT_EQ(d.CodigoErro, 10);
    EXPECT_EQ(d.CodigoErroEstendido, 78);

    sim.script(key, {QByteArray(":0700000\r")});   // not in the table
    try {
        d.EnviaComando(cmd);
        FAIL();
    } catch (const EFscECFSemResposta& e) {
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral("Erro retornado pelo ECF: 07")));
    }

    sim.script(key, {QByteArray(":2100000\r")});   // paper near its end: a notice
    EXPECT_NO_THROW(d.EnviaComando(cmd));
    EXPECT_EQ(poucoPapel, 1);
    d.UltimoAvisoPapel = QDateTime();
    sim.script(key, {QByteArray(":0000001\r")});   // warning bit 0
    EXPECT_NO_THROW(d.EnviaComando(cmd));
    EXPECT_EQ(poucoPapel, 2);

    sim.script(key, {QByteArray(":5000000\r")});
    EXPECT_THROW(d.EnviaComando(cmd), EFscECFSemPapel);
    sim.script(key, {QByteArray(":0107200\r")});
    EXPECT_THROW(d.EnviaComando(cmd), EFscECFSemPapel);
    ecf.Desativar();
}

TEST_F(DarumaOnPrinter, RetryRule)
{
    ecf.Ativar();
    TFscECFDaruma& d = driver();
    const QString cmd = QString(QChar(0x1C)) + QStringLiteral("F") + QChar(0xE5);
    const QByteArray key = B(cmd);

    sim.clear();
    sim.script(key, {QByteArray(":1000040\r")});   // error with warning 40, every time
    EXPECT_NO_THROW(d.EnviaComando(cmd));
    EXPECT_TRUE(d.RespostaComando.isEmpty());
    EXPECT_EQ(sim.commands().count(key), 10);
    EXPECT_TRUE(log().contains(QStringLiteral("Daruma: Falha no Envio do CMD. Tentativa: 10 - Erro: 10 - Estendido: 0 -> "
                                              "Erro não documentado Cod.Aviso: 40")));
    EXPECT_TRUE(log().contains(QStringLiteral("        Tentando novamente")));

    sim.clear();
    sim.script(key, {QByteArray(":3500000\r"), QByteArray(":0000000\r")});   // 35 once, then good
    EXPECT_NO_THROW(d.EnviaComando(cmd));
    EXPECT_EQ(sim.commands().count(key), 2);

    sim.clear();
    sim.script(key, {QByteArray(":1100000\r"), QByteArray(":0000000\r")});   // 11 is raised at once
    EXPECT_THROW(d.EnviaComando(cmd), EFscECFSemResposta);
    EXPECT_EQ(sim.commands().count(key), 1);

    // No answer at all: the failed attempt is logged too, and not repeated.
    sim.clear();
    sim.script(key, {QByteArray()});
    EXPECT_THROW(d.EnviaComando(cmd), EFscECFTimeOut);
    EXPECT_EQ(sim.commands().count(key), 1);
    EXPECT_TRUE(log().contains(QStringLiteral("Daruma: Falha no Envio do CMD. Tentativa: 1 - Erro: 0 - Estendido: 0 -> "
                                              "Erro não documentado Cod.Aviso: 0")));
    ecf.Desativar();
}

// A reading that prints for longer than the time-out: every status answer
// of a printer still printing renews the wait, so the command ends when the
// printing does and not with the time-out.
TEST_F(DarumaOnPrinter, StatusAnswersWhilePrintingRenewTheWait)
{
    ecf.Ativar();
    sim.clear();
    QList<QByteArray> status(14, QByteArray(":0000010\r"));   // bit 0 of character 7: printing
    status << QByteArray(":0000000\r");
    sim.script(QByteArray("\x1d\x06"), status);
    QElapsedTimer t;
    t.start();
    EXPECT_NO_THROW(ecf.ECF().LeituraX());
    EXPECT_GT(t.elapsed(), 2000);   // longer than the time-out of 2 seconds
    EXPECT_EQ(sim.commands().count(QByteArray("\x1d\x06")), 15);
    ecf.Desativar();
}

TEST_F(DarumaOnPrinter, RegisterReads)
{
    ecf.Ativar();
    TFscECFDaruma& d = driver();
    sim.clear();
    for (const char* bad : {"0", "579", "abc"}) {
        try {
            d.RetornaInfoECF(QLatin1String(bad));
            FAIL() << bad;
        } catch (const EFscECFErro& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Não existe nenhum Informação com o Registrador: ")
                                               + QLatin1String(bad)));
        }
    }
    EXPECT_TRUE(sim.frames().isEmpty());
    sim.setRegister(66, QByteArray("19122026143000\x00\x00", 16));
    EXPECT_EQ(d.RetornaInfoECF(QStringLiteral("66")), QStringLiteral("19122026143000"));
    EXPECT_EQ(sim.frames().last(), QByteArray("\x1cR\xc8" "066\xb6"));
    EXPECT_EQ(ecf.DataHora(), QDateTime(QDate(2026, 12, 19), QTime(14, 30)));

    // Three answers for another register: the last one comes back as it is.
    sim.clear();
    sim.script(DarumaSimulator::reg(26), {QByteArray(":\xc8" "999abc\r")});
    EXPECT_EQ(d.RetornaInfoECF(QStringLiteral("26")), L(QByteArray(":\xc8" "999abc\r")));
    EXPECT_EQ(sim.commands().count(DarumaSimulator::reg(26)), 3);
    ecf.Desativar();
}

TEST_F(DarumaOnPrinter, StateFromRegistersAndStatus)
{
    ecf.Ativar();
    sim.setRegister(56, "1");
    sim.setRegister(57, "2");
    EXPECT_EQ(ecf.Estado(), TFscECFEstado::estPagamento);
    sim.setRegister(56, "2");
    EXPECT_EQ(ecf.Estado(), TFscECFEstado::estNaoFiscal);
    sim.setRegister(56, "0");
    sim.script(QByteArray("\x1d\x06"), {QByteArray(":0004000\r")});
    EXPECT_EQ(ecf.Estado(), TFscECFEstado::estRequerZ);
    // Three status answers without a hexadecimal digit at character 5.
    sim.clear();
    sim.script(QByteArray("\x1d\x06"), {QByteArray(":000x000\r")});
    EXPECT_EQ(ecf.Estado(), TFscECFEstado::estBloqueada);
    EXPECT_EQ(sim.commands().count(QByteArray("\x1d\x06")), 3);
    ecf.Desativar();
}

TEST_F(DarumaOnPrinter, ItemLayoutsOfEachFamily)
{
    sim.setDefault(QByteArray(":0000000001 0000000100\r"));
    ecf.Ativar();
    TFscECFDaruma& d = driver();
    const Money q = Money::fromUnits(2), p = Money::fromCents(150);
    // Control bytes shown as [hex] so a difference reads plainly.
    auto shown = [](const QString& t) {
        QString o;
        for (QChar c : t)
            o += c.unicode() < 0x20 || c.unicode() > 0x7E ? QStringLiteral("[%1]").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                                                          : QString(c);
        return o.toStdString();
    };
    auto lastCommand = [&] { return shown(L(sim.commands().last())); };
    const QString FF(QChar(0xFF));

    // FS-600: FS F C9, quantity 7 digits at DecimaisQtd 3, price 8 digits at DecimaisPreco 2.
    d.VendeItem(QStringLiteral("789"), QStringLiteral("CAFE  "), QStringLiteral("01"), q, p, Money(),
                QStringLiteral("UN"));
    EXPECT_EQ(lastCommand(), shown(QString(QChar(0x1C)) + u'F' + QChar(0xC9) + QStringLiteral("01") + QStringLiteral("0002000")
                                 + QStringLiteral("00000150") + QString(12, u'0') + QStringLiteral("18")
                                 + QStringLiteral("789           ") + QStringLiteral("UN ") + QStringLiteral("CAFE") + FF));

    // MACH2: FS F CF with "T" before the description.
    d.IndiceModelo = 10;
    d.VendeItem(QStringLiteral("789"), QStringLiteral("CAFE"), QStringLiteral("01"), q, p);
    EXPECT_EQ(lastCommand(), shown(QString(QChar(0x1C)) + u'F' + QChar(0xCF) + QStringLiteral("01") + QStringLiteral("0002000")
                                 + QStringLiteral("00000150") + QString(12, u'0') + QStringLiteral("18")
                                 + QStringLiteral("789           ") + QStringLiteral("   ") + u'T' + QStringLiteral("CAFE") + FF));

    // FS-600 with rounding asked: FS C DB "A" first; refused, the item is still sold.
    d.IndiceModelo = 3;
    d.ArredondaItemMFD = true;
    sim.clear();
    sim.script(QByteArray("\x1c" "C\xdb" "A"), {QByteArray(":1601400\r")});
    d.VendeItem(QStringLiteral("1"), QStringLiteral("X"), QStringLiteral("01"), q, p);
    EXPECT_FALSE(d.ArredondaItemMFD);
    ASSERT_EQ(sim.commands().size(), 2);
    EXPECT_EQ(sim.commands().at(0), QByteArray("\x1c" "C\xdb" "A"));
    EXPECT_TRUE(sim.commands().at(1).startsWith("\x1c" "F\xc9"));

    // FS-345: ESC E1, code + "000", 4-digit discount field, price in thousandths (9), quantity width 6.
    d.PossuiMFD = false;
    d.CodigoVersao = QStringLiteral("345");
    d.VendeItem(QStringLiteral("789"), QStringLiteral("CAFE"), QStringLiteral("T01"), q, p, Money::fromUnits(10),
                QStringLiteral("UN"), QStringLiteral("%"), QStringLiteral("D"));
    EXPECT_EQ(lastCommand(), shown(QString(QChar(0x1B)) + QChar(0xE1) + QStringLiteral("T01") + QStringLiteral("789          000")
                                 + QStringLiteral("01000") + QStringLiteral("000001500") + QStringLiteral("000002")
                                 + QStringLiteral("UN") + QStringLiteral("CAFE") + FF));
    d.VendeItem(QStringLiteral("789"), QStringLiteral("CAFE"), QStringLiteral("T01"), Money::fromRatio(15, 10), p);
    EXPECT_EQ(lastCommand(), shown(QString(QChar(0x1B)) + QChar(0xE1) + QStringLiteral("T01") + QStringLiteral("789          000")
                                 + QStringLiteral("00000") + QStringLiteral("000001500") + QStringLiteral("0001,5")
                                 + QStringLiteral("  ") + QStringLiteral("CAFE") + FF));
    // Three decimals: ESC DF, price 10 digits, quantity in thousandths width 8.
    d.VendeItem(QStringLiteral("789"), QStringLiteral("CAFE"), QStringLiteral("T01"), Money::fromRatio(1255, 1000), p);
    EXPECT_EQ(lastCommand(), shown(QString(QChar(0x1B)) + QChar(0xDF) + QStringLiteral("T01") + QStringLiteral("789          ")
                                 + QStringLiteral("00000") + QStringLiteral("0000001500") + QStringLiteral("00001255")
                                 + QStringLiteral("  ") + QStringLiteral("CAFE") + FF));
    // FS-315: ESC D7, description padded to 30, price in cents (9), quantity width 5 without separator.
    d.CodigoVersao = QStringLiteral("315");
    d.VendeItem(QStringLiteral("789"), QStringLiteral("CAFE"), QStringLiteral("T01"), q, p);
    EXPECT_EQ(lastCommand(), shown(QString(QChar(0x1B)) + QChar(0xD7) + QStringLiteral("T01") + QStringLiteral("789          000")
                                 + QStringLiteral("00000") + QStringLiteral("000000150") + QStringLiteral("00002")
                                 + QStringLiteral("  ") + QStringLiteral("CAFE").leftJustified(30, u' ')));
    // FS-2000: ESC CA, code 18, value discount "1" + 9 digits, price and quantity in thousandths.
    d.CodigoVersao = QStringLiteral("2000");
    d.VendeItem(QStringLiteral("789"), QStringLiteral("CAFE"), QStringLiteral("T01"), q, p, Money::fromCents(50),
                QStringLiteral("UN"), QStringLiteral("$"), QStringLiteral("D"));
    EXPECT_EQ(lastCommand(), shown(QString(QChar(0x1B)) + QChar(0xCA) + QStringLiteral("T01") + QStringLiteral("789").leftJustified(18, u' ')
                                 + QStringLiteral("1000000050") + QStringLiteral("0000001500") + QStringLiteral("00002000")
                                 + QStringLiteral("UN") + QStringLiteral("CAFE") + FF));

    EXPECT_NO_THROW(d.VendeItem(QStringLiteral("1"), QStringLiteral("X"), QStringLiteral("T01"), Money::fromUnits(99999), p));
    sim.clear();
    EXPECT_THROW(d.VendeItem(QStringLiteral("1"), QStringLiteral("X"), QStringLiteral("T01"), Money::fromRatio(999995, 10), p),
                 EFscECFCMDInvalido);
    EXPECT_TRUE(sim.frames().isEmpty());
    d.PossuiMFD = true;
    ecf.Desativar();
}

TEST_F(DarumaOnPrinter, LibraryOperationsFailWithTheLoadMessage)
{
    ecf.Ativar();
    TFscECFClass& d = ecf.ECF();
    const QString bitmap = dir.filePath(QStringLiteral("promo.bmp"));
    {
        QFile f(bitmap);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("BM");
    }
    const QString file = dir.filePath(QStringLiteral("x.txt"));
    // each operation names the entry point it calls
    const QList<std::pair<QString, std::function<void()>>> operations{
        {QStringLiteral("rGerarEspelhoMFD_ECF_Daruma"), [&] { d.EspelhoMFD_DLL(1, 2, file, 0); }},
        {QStringLiteral("rGerarEspelhoMFD_ECF_Daruma"), [&] { d.EspelhoMFD_DLL(QDateTime(), QDateTime(), file, 0); }},
        {QStringLiteral("rGerarRelatorio_ECF_Daruma"), [&] { d.ArquivoMFD_DLL(1, 2, file, 0, 1, 0); }},
        {QStringLiteral("rGerarRelatorio_ECF_Daruma"), [&] { d.ArquivoMFD_DLL(QDateTime(), QDateTime(), file, 0, 7); }},
        {QStringLiteral("rEfetuarDownloadMF_ECF_Daruma"), [&] { d.ArquivoMF_Binario_DLL(file); }},
        {QStringLiteral("rEfetuarDownloadMFD_ECF_Daruma"), [&] { d.ArquivoMFD_Binario_DLL(QStringLiteral("1"), file, QString(), QString()); }},
        {QStringLiteral("eCarregarBitmapPromocional_ECF_Daruma"), [&] { d.ProgramarBitmapPromocional(1, bitmap, 0); }},
    };
    d.PastaDLL = dir.path();
    for (const bool present : {false, true}) {
        if (present) {
            QFile f(dir.filePath(QStringLiteral("DarumaFrameWork.dll")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("MZ");
        }
        for (const auto& [function, run] : operations) {
            SCOPED_TRACE(function.toStdString() + (present ? " present" : " missing"));
            try {
                run();
                ADD_FAILURE();
            } catch (const EFscECFErro& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Erro ao carregar a função: ") + function + QStringLiteral(" de: DarumaFrameWork.dll"));
            }
        }
    }
    // off line the fiscal files come from the downloaded ones
    ecf.Desativar();
    try {
        d.ArquivoMFD_DLL(1, 2, file, 0, 1, 0);
        ADD_FAILURE();
    } catch (const EFscECFErro& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Erro ao carregar a função: rGerarRelatorioOffline_ECF_Daruma de: ")))
            << e.Message().toStdString();
    }
    ecf.Ativar();
    try {
        d.ArquivoMFD_DLL(1, 2, QStringLiteral("x"), 0, 7, 0);
        ADD_FAILURE();
    } catch (const EFscECFErro& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Finalidades SINTEGRA e SPED somente podem ser utilizadas por DATA DE MOVIMENTO"));
    }
    EXPECT_TRUE(ecf.Ativo());
    ecf.Desativar();
}

TEST(DarumaTags, BarcodeWithTheSuiteSettings)
{
    TFscECF ecf;
    ecf.SetModelo(TFscECFModelo::ecfDaruma);
    ecf.ConfigBarras.LarguraLinha = 3;
    ecf.ConfigBarras.Altura = 10;
    ecf.ConfigBarras.MostrarCodigo = true;
    EXPECT_EQ(ecf.ECF().TraduzTagBloco(QStringLiteral("<ean13>"), QStringLiteral("7891234567895")),
              QString(QChar(0x1B)) + QStringLiteral("b01310017891234567895") + QChar(0));
    EXPECT_EQ(ecf.ECF().TraduzTag(QStringLiteral("<n>")), QString(QChar(0x1B)) + u'G' + QChar(1));
    EXPECT_TRUE(ecf.ECF().TraduzTag(QStringLiteral("<i>")).isEmpty());
}

} // namespace

namespace {

TEST_F(DarumaOnPrinter, DocumentCommands)
{
    ecf.Ativar();
    TFscECFDaruma& d = driver();
    auto has = [&](const QByteArray& prefix) {
        for (const QByteArray& c : sim.commands())
            if (c.startsWith(prefix))
                return L(c);
        return QString();
    };

    // A barcode in the closing text drops the bitmap prefix.
    sim.clear();
    d.FechaCupom(QStringLiteral("<ean13>7891234567895</ean13>"), 3);
    EXPECT_EQ(has(QByteArray("\x1c" "F\xd2")).mid(4, 7), QStringLiteral("<ean13>"));
    sim.clear();
    d.FechaCupom(QStringLiteral("ok"), 3);
    EXPECT_EQ(has(QByteArray("\x1c" "F\xd2")), QString(QChar(0x1C)) + u'F' + QChar(0xD2) + u'0' + QChar(0x1B)
                                                   + QStringLiteral("B3ok") + QChar(0xFF));
    EXPECT_THROW(d.FechaCupom(QStringLiteral("ok"), 6), EFscECFErro);

    // Linked voucher on payment form "B": the digits 02 in its place.
    sim.clear();
    d.AbreCupomVinculado(QStringLiteral("123"), QStringLiteral("B"), QString(), Money::fromCents(1000));
    EXPECT_TRUE(has(QByteArray("\x1c" "F\xd4")).startsWith(QString(QChar(0x1C)) + u'F' + QChar(0xD4)
                                                           + QStringLiteral("0201000123000000001000")));

    d.FechaRelatorio();   // the voucher's kind of report is forgotten

    // A long report text goes in chunks ending at a line feed within 619 characters.
    sim.setRegister(56, "4");
    sim.clear();
    QString texto;
    for (int i = 0; i < 25; ++i)
        texto += QString(39, QChar(u'a' + i % 26)) + u'\n';
    d.LinhaRelatorioGerencial(texto, 0);
    QList<QByteArray> pedacos;
    for (const QByteArray& c : sim.commands())
        if (c.startsWith("\x1c" "F\xe7"))
            pedacos << c;
    ASSERT_EQ(pedacos.size(), 2);
    EXPECT_EQ(pedacos[0].size(), 3 + 600 + 1);   // fifteen lines of 40
    EXPECT_TRUE(pedacos[0].endsWith("\n\xff"));
    // No line feed within the first 619 characters: a chunk of one line of
    // the printer's width, the line feed after it skipped.
    const int colunas = d.Colunas;
    d.Colunas = 700;
    sim.clear();
    d.LinhaRelatorioGerencial(QString(1000, u'a'), 0);
    pedacos.clear();
    for (const QByteArray& c : sim.commands())
        if (c.startsWith("\x1c" "F\xe7"))
            pedacos << c;
    ASSERT_EQ(pedacos.size(), 2);
    EXPECT_EQ(pedacos[0], QByteArray("\x1c" "F\xe7") + QByteArray(700, 'a') + QByteArray("\xff"));
    EXPECT_EQ(pedacos[1], QByteArray("\x1c" "F\xe7") + QByteArray(300, 'a') + QByteArray("\xff"));
    d.Colunas = colunas;
    sim.setRegister(56, "0");

    // Paper cut: MACH2 sends 00 for a partial cut, the FS-600 nothing after CA.
    sim.setRegister(113, "1");
    d.IndiceModelo = 10;
    sim.clear();
    d.CortaPapel(true);
    EXPECT_EQ(sim.commands().last(), QByteArray("\x1cN\xca\x00", 4));
    d.IndiceModelo = 3;
    d.CortaPapel(true);
    EXPECT_EQ(sim.commands().last(), QByteArray("\x1cN\xca"));

    // Z reduction with a coupon open: the coupon is cancelled and the reduction sent again.
    sim.clear();
    const QByteArray z("\x1c" "F\xea" "191226143000");
    sim.script(z, {QByteArray(":0107800\r"), QByteArray(":0000000\r")});
    sim.setRegister(46, "1");
    sim.setRegister(50, "000123");
    sim.setRegister(26, "000123");
    d.ReducaoZ(QDateTime(QDate(2026, 12, 19), QTime(14, 30)));
    EXPECT_EQ(sim.commands().count(z), 2);
    EXPECT_TRUE(sim.commands().contains(QByteArray("\x1c" "F\xd3")));
    ecf.Desativar();
}

TEST_F(DarumaOnPrinter, ClassicProgramming)
{
    ecf.Ativar();
    TFscECFDaruma& d = driver();
    d.PossuiMFD = false;
    d.CodigoVersao = QStringLiteral("345");
    d.IndiceModelo = 1;
    sim.clear();
    d.ProgramaAliquota(Money::fromUnits(18), u'T', QString());
    EXPECT_EQ(sim.commands().at(0), QByteArray("\x1b\xdc" "1800"));

    // Payment forms A and B programmed, C free: ESC DA "PG" V C + description padded to 17.
    QByteArray ee(":\x1b\xee", 3);
    ee += QByteArray(997 - 3, ' ');
    ee.replace(709, 18, QByteArray("XDINHEIRO         "));
    ee.replace(727, 18, QByteArray("VCARTAO           "));
    ee += '\r';
    sim.script(QByteArray("\x1b\xee"), {ee});
    sim.clear();
    d.ProgramaFormaPagamento(QStringLiteral("CHEQUE"), true, QString());
    EXPECT_EQ(sim.commands().at(1), QByteArray("\x1b\xda" "PGVC" "CHEQUE           "));
    // Accepting linked vouchers and none of that name: a linked voucher follows.
    EXPECT_EQ(sim.commands().at(3), QByteArray("\x1b\xe2" "VCHEQUE               "));
    EXPECT_THROW(d.ProgramaRelatoriosGerenciais(QStringLiteral("X"), QString()), EFscECFErro);
    d.PossuiMFD = true;
    ecf.Desativar();
}

TEST(DarumaFilter, DocumentTypes)
{
    EXPECT_EQ(TFscECFDaruma::FiltroDocumentos(1u << 18), QString(31, u'1'));
    EXPECT_EQ(TFscECFDaruma::FiltroDocumentos((1u << 0) | (1u << 2)),
              QStringLiteral("101000000000000000") + QString(13, u'1'));
}

} // namespace
