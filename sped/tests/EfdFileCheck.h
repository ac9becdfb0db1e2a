#pragma once
// Reads an EFD file back and checks its bookkeeping: every line is
// "|"-delimited and ends in CR LF, every 9900 count equals the lines of its
// register, each closing record counts its block, and 9999 equals the
// number of lines of the file.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>

// Readable texts in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace efdtest {

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

inline QList<QByteArray> fileLines(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    return lines;
}

// Register code of a line: the text between the first two delimiters.
inline QByteArray registerOf(const QByteArray& line) { return line.mid(1, 4); }

// Number of fields after the register code.
inline int fieldCount(const QString& line) { return int(line.count(QLatin1Char('|'))) - 2; }

inline void expectConsistent(const QByteArray& bytes)
{
    ASSERT_FALSE(bytes.isEmpty());
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << "bare line feeds";
    const QList<QByteArray> lines = fileLines(bytes);
    QMap<QByteArray, int> perRegister;
    QMap<char, int> perBlock;
    for (const QByteArray& l : lines) {
        EXPECT_TRUE(l.startsWith('|') && l.endsWith('|')) << l.constData();
        ++perRegister[registerOf(l)];
        ++perBlock[l.at(1)];
    }
    QMap<QByteArray, int> declared;
    int lines9900 = 0;
    for (const QByteArray& l : lines) {
        const QList<QByteArray> f = l.split('|');
        const QByteArray reg = registerOf(l);
        if (reg == "9900") {
            ++lines9900;
            declared[f[2]] = f[3].toInt();
        } else if (reg.endsWith("990") || reg == "9999") {
            const int n = f[2].toInt();
            if (reg == "9999")
                EXPECT_EQ(n, lines.size()) << "9999";
            else
                EXPECT_EQ(n, perBlock[reg.at(0)]) << reg.constData();
        }
    }
    EXPECT_EQ(declared.value("9900"), lines9900);
    EXPECT_EQ(declared.size(), perRegister.size()) << "registers without a 9900 line or the reverse";
    for (auto it = perRegister.cbegin(); it != perRegister.cend(); ++it)
        EXPECT_EQ(declared.value(it.key(), -1), it.value()) << it.key().constData();
}

} // namespace efdtest
