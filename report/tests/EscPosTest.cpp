/*
 * Compares the receipt writer's output with literal bytes, then checks wrapping, encoding and
 * refusals, and last the delivery of bytes to a file or a print queue. The writer tests need no
 * device, since they look at bytes() or at static helpers. The delivery tests work in temporary
 * directories, and the print queue test swaps PATH so that a shell script stands in for lp. PATH
 * belongs to the whole process, so it is put back before the resulting texts are compared.
 */
#include "report/EscPos.h"
#include "report/Spooler.h"

#include "core/testing/WarningCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report;

TEST(EscPos, CommandsAreTheBytesOfTheCommandSet) {
    EscPosWriter w(RollWidth::Mm58);
    w.initialize();
    w.align(Align::Center);
    w.bold(true);
    w.line(QStringLiteral("SÃO JOÃO"));
    w.bold(false);
    w.align(Align::Left);
    w.columnsLine(QStringLiteral("Total"), QStringLiteral("10,00"));
    w.code128(QStringLiteral("0123"));
    w.qrCode(QStringLiteral("AB"), 3);
    w.feed(2);
    w.cut();
    QByteArray expected;
    expected += QByteArray("\x1B\x40", 2);               // ESC @
    expected += QByteArray("\x1B\x74\x03", 3);           // ESC t 3: PC860
    expected += QByteArray("\x1B\x61\x01", 3);           // ESC a 1
    expected += QByteArray("\x1B\x45\x01", 3);           // ESC E 1
    expected += QByteArray("S\x8EO JO\x8EO\n", 9);       // Ã is 8E in PC860
    // The length is given explicitly because these commands carry zero bytes; a QByteArray built
    // from a bare C string would stop at the first one.
    expected += QByteArray("\x1B\x45\x00", 3);
    expected += QByteArray("\x1B\x61\x00", 3);
    // The 58 mm roll has 32 columns: "Total" and "10,00" take 5 each, which leaves 22 spaces
    // between them.
    expected += "Total" + QByteArray(32 - 10, ' ') + "10,00\n";
    expected += QByteArray("\x1D\x68\x50\x1D\x77\x02\x1D\x48\x00", 9);
    // The length byte 4 counts "{C" and the two data bytes. The digits 0123 go out as the pairs 01
    // and 23, and 23 is 17 in hexadecimal.
    expected += QByteArray("\x1D\x6B\x49\x04{C\x01\x17\n", 9);  // GS k 73, "{C", 01, 23
    expected += QByteArray("\x1D\x28\x6B\x04\x00\x31\x41\x32\x00", 9);
    expected += QByteArray("\x1D\x28\x6B\x03\x00\x31\x43\x03", 8);
    expected += QByteArray("\x1D\x28\x6B\x03\x00\x31\x45\x30", 8);
    // The length 8 is 3 bytes of function header, 3 of byte-order mark and 2 of data. The literal
    // is split before "AB" because A and B are hexadecimal digits and would otherwise be read as
    // part of the \xBF escape.
    expected += QByteArray("\x1D\x28\x6B\x08\x00\x31\x50\x30\xEF\xBB\xBF" "AB", 13);
    expected += QByteArray("\x1D\x28\x6B\x03\x00\x31\x51\x30\n", 9);
    expected += QByteArray("\x1B\x64\x02", 3);
    expected += QByteArray("\x1D\x56\x42\x00", 4);
    EXPECT_EQ(w.bytes().toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

TEST(EscPos, LinesWrapAtTheRollWidthAndUnknownCharactersAreRefused) {
    EXPECT_EQ(columnsOf(RollWidth::Mm80), 48);
    EXPECT_EQ(columnsOf(RollWidth::Mm58), 32);
    // "AAAA BBBB" takes 9 of the 10 columns, so CCCC starts a new line; the 12 letters D cannot
    // join it and are longer than a line themselves, so they are cut into 10 and 2.
    const QStringList l = EscPosWriter::wrap(QStringLiteral("AAAA BBBB CCCC DDDDDDDDDDDD"), 10);
    EXPECT_EQ(l, (QStringList{"AAAA BBBB", "CCCC", "DDDDDDDDDD", "DD"}));
    // PC860 has no euro sign, and the text is refused as a whole rather than printed with a
    // substitute.
    EXPECT_THROW(EscPosWriter::encode(QStringLiteral("10 €")), EscPosError);
    EXPECT_EQ(EscPosWriter::encode(QStringLiteral("ÇçÉáõú")), QByteArray("\x80\x87\x90\xA0\x94\xA3"));
    EscPosWriter w(RollWidth::Mm80);
    // Subset C codes digits in pairs, so both an odd count and a letter among an even count are
    // refused.
    EXPECT_THROW(w.code128(QStringLiteral("123")), EscPosError);
    EXPECT_THROW(w.code128(QStringLiteral("12A4")), EscPosError);
}

TEST(EscPos, BytesGoToAFileOrAreRefusedWithTheReason) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lp0"));
    sendToPrinter(QByteArray("abc\n"), QStringLiteral("file:") + path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("abc\n"));
    // Refused in turn: an empty destination, a path without a prefix in a folder that does not
    // exist, and a queue name starting with a dash, which lp could take for an option.
    EXPECT_THROW(sendToPrinter("x", QString()), EscPosError);
    EXPECT_THROW(sendToPrinter("x", dir.filePath(QStringLiteral("nao/existe"))), EscPosError);
    EXPECT_THROW(sendToPrinter("x", QStringLiteral("cups:-oops")), EscPosError);
}

// The spooler's refusals (CUPS's English) reach the screen in Portuguese,
// lp's own words written to the log beside them.
TEST(EscPos, TheSpoolersRefusalIsSaidInPortugueseWithItsWordsInTheLog) {
    QTemporaryDir tools;
    ASSERT_TRUE(tools.isValid());
    const QByteArray path = qgetenv("PATH");
    struct Case {
        const char* lpSays;
        const char* text;
    };
    const Case cases[] = {
        {"lp: Error - No default destination.",
         "Nenhuma impressora padrão definida neste computador: informe a impressora na configuração ou defina a padrão do sistema"},
        {"lp: The printer or class does not exist.", "A impressora informada não existe neste computador"},
        {"lp: Destination \"FILA\" is not accepting jobs.", "A impressora não está aceitando impressões (pausada ou desativada)"},
        {"lp: Unable to connect to server: Connection refused", "O serviço de impressão (CUPS) não está em execução neste computador"},
        {"lp: something never seen", "A impressora recusou a impressão"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpSays);
        QFile lp(QDir(tools.path()).filePath(QStringLiteral("lp")));
        ASSERT_TRUE(lp.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The script reads its input to the end before failing, so the sender can write the whole
        // job. The replacement closes, escapes and reopens the shell quotes, which keeps a message
        // with an apostrophe one word.
        lp.write("#!/bin/sh\ncat >/dev/null\necho '" + QByteArray(c.lpSays).replace('\'', "'\\''") + "' >&2\nexit 1\n");
        lp.close();
        lp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The temporary folder goes first so that its lp is found before an installed one; the old
        // PATH stays behind it because the script needs cat.
        qputenv("PATH", tools.path().toUtf8() + ':' + path);
        testdb::WarningCapture log;
        QString said;
        try {
            sendToPrinter("x", QStringLiteral("cups:FILA"));
            // Reached only if the job was accepted; said then stays empty.
            ADD_FAILURE() << "taken";
        } catch (const EscPosError& e) {
            said = QString::fromUtf8(e.what());
        }
        qputenv("PATH", path);
        EXPECT_EQ(said, QString::fromUtf8(c.text));
        EXPECT_TRUE(log.joined().contains(QString::fromUtf8(c.lpSays))) << log.joined().toStdString();
    }
    // no lp on the computer at all
    qputenv("PATH", QDir(tools.path()).filePath(QStringLiteral("vazio")).toUtf8());
    // PATH now names a folder that was never created, so lp cannot be started. runSpooler reports
    // this by returning false and filling in the text, not by throwing.
    QString failure;
    EXPECT_FALSE(runSpooler({QStringLiteral("--"), QStringLiteral("a.pdf")}, nullptr, &failure));
    qputenv("PATH", path);
    EXPECT_EQ(failure, QStringLiteral("O programa de impressão (lp) não pôde ser executado: instale o CUPS neste computador"));
}
