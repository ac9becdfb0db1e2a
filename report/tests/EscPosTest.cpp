#include "report/EscPos.h"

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
    expected += QByteArray("\x1B\x45\x00", 3);
    expected += QByteArray("\x1B\x61\x00", 3);
    expected += "Total" + QByteArray(32 - 10, ' ') + "10,00\n";
    expected += QByteArray("\x1D\x68\x50\x1D\x77\x02\x1D\x48\x00", 9);
    expected += QByteArray("\x1D\x6B\x49\x04{C\x01\x17\n", 9);  // GS k 73, "{C", 01, 23
    expected += QByteArray("\x1D\x28\x6B\x04\x00\x31\x41\x32\x00", 9);
    expected += QByteArray("\x1D\x28\x6B\x03\x00\x31\x43\x03", 8);
    expected += QByteArray("\x1D\x28\x6B\x03\x00\x31\x45\x30", 8);
    expected += QByteArray("\x1D\x28\x6B\x08\x00\x31\x50\x30\xEF\xBB\xBF" "AB", 13);
    expected += QByteArray("\x1D\x28\x6B\x03\x00\x31\x51\x30\n", 9);
    expected += QByteArray("\x1B\x64\x02", 3);
    expected += QByteArray("\x1D\x56\x42\x00", 4);
    EXPECT_EQ(w.bytes().toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

TEST(EscPos, LinesWrapAtTheRollWidthAndUnknownCharactersAreRefused) {
    EXPECT_EQ(columnsOf(RollWidth::Mm80), 48);
    EXPECT_EQ(columnsOf(RollWidth::Mm58), 32);
    const QStringList l = EscPosWriter::wrap(QStringLiteral("AAAA BBBB CCCC DDDDDDDDDDDD"), 10);
    EXPECT_EQ(l, (QStringList{"AAAA BBBB", "CCCC", "DDDDDDDDDD", "DD"}));
    EXPECT_THROW(EscPosWriter::encode(QStringLiteral("10 €")), EscPosError);
    EXPECT_EQ(EscPosWriter::encode(QStringLiteral("ÇçÉáõú")), QByteArray("\x80\x87\x90\xA0\x94\xA3"));
    EscPosWriter w(RollWidth::Mm80);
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
    EXPECT_THROW(sendToPrinter("x", QString()), EscPosError);
    EXPECT_THROW(sendToPrinter("x", dir.filePath(QStringLiteral("nao/existe"))), EscPosError);
    EXPECT_THROW(sendToPrinter("x", QStringLiteral("cups:-oops")), EscPosError);
}
