#pragma once
// An independent reading of a whole EFD ICMS/IPI file against the published
// layout (EfdReferenceLayout.h): the layout version declared in 0000 and the
// one its period calls for, the order of the blocks with their opening and
// closing records and of the groups within a block, the bookkeeping of
// 9900, 9990, 9999 and the x990 records, the number of fields of every
// record under the declared version, and the
// form of every numeric field (digits, the decimals the layout gives, no
// sign) and the length of every field with a size.

#include "EfdFileCheck.h"
#include "EfdReferenceLayout.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QSet>

#include <string_view>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace efdtest {

inline const FieldCounts* countsOf(const QByteArray& reg)
{
    for (const FieldCounts& c : kFieldCounts)
        if (reg == c.reg)
            return &c;
    return nullptr;
}

inline const FieldList* fieldsOf(const QByteArray& reg)
{
    for (const FieldList& l : kFieldLists)
        if (reg == l.reg)
            return &l;
    return nullptr;
}

// Opening records (x001) and closing records (x990, 9999) are REG and one number.
inline bool openingOrClosing(const QByteArray& reg)
{
    return reg.endsWith("001") || reg.endsWith("990") || reg == "9999";
}

// The form of one value under "TYPE SIZE DECIMALS"; an empty text when it fits.
inline QString fieldProblem(const QString& value, const QString& spec)
{
    const QStringList p = spec.split(QLatin1Char(' '));   // name, type, size, decimals
    const QString type = p[1], size = p[2];
    // The table of B440 prints "N - 2" for IND_OPER, a code 0 or 1 by its
    // field notes: read as a number without decimals.
    const QString dec = spec == u"IND_OPER N - 2" ? QStringLiteral("-") : p[3];
    if (value.isEmpty() || type == u"?")
        return QString();
    const bool exact = size.endsWith(QLatin1Char('*'));
    const int width = size == u"-" ? 0 : QString(size).remove(QLatin1Char('*')).toInt();
    if (type == u"N") {
        if (value.contains(QLatin1Char('-')))
            return QStringLiteral("negative");
        static const QRegularExpression number(QStringLiteral("^[0-9]+(,[0-9]+)?$"));
        if (!number.match(value).hasMatch())
            return QStringLiteral("not a number");
        const qsizetype comma = value.indexOf(QLatin1Char(','));
        const int places = dec == u"-" ? 0 : dec.toInt();
        if (places == 0 && comma >= 0)
            return QStringLiteral("decimals where the layout has none");
        if (places > 0 && (comma < 0 || value.size() - comma - 1 != places))
            return QStringLiteral("not %1 decimals").arg(places);
        const qsizetype digits = value.size() - (comma >= 0 ? 1 : 0);
        if (width > 0 && (exact ? digits != width : digits > width))
            return QStringLiteral("length %1, layout %2").arg(digits).arg(size);
        return QString();
    }
    if (width > 0 && (exact ? value.size() != width : value.size() > width))
        return QStringLiteral("length %1, layout %2").arg(value.size()).arg(size);
    return QString();
}

// The layout version a period calls for: "013" for 2019, one a year, "020" from 2026.
inline int versionOfYear(int year) { return year >= 2026 ? 20 : year - 2006; }

inline void expectStructure(const QByteArray& bytes)
{
    expectConsistent(bytes);
    const QList<QByteArray> lines = fileLines(bytes);
    ASSERT_GE(lines.size(), 4);
    ASSERT_TRUE(lines.first().startsWith("|0000|"));
    ASSERT_EQ(lines.last().left(6), QByteArray("|9999|"));

    const QList<QByteArray> head = lines.first().split('|');
    const int version = head[2].toInt();
    ASSERT_GE(version, 13) << "COD_VER " << head[2].constData();
    ASSERT_LE(version, 20) << "COD_VER " << head[2].constData();
    EXPECT_EQ(version, versionOfYear(head[4].right(4).toInt())) << "COD_VER of the period " << head[4].constData();

    // Blocks in layout order, each opened by x001 and closed by x990; a block
    // without data holds nothing else.
    static const char order[] = "0BCDEGHK19";
    int block = -1;
    QByteArray opened;
    for (int i = 1; i < lines.size() - 1; ++i) {
        const QByteArray reg = registerOf(lines[i]);
        const int b = int(std::strchr(order, reg.at(0)) - order);
        ASSERT_GE(b, 0) << reg.constData();
        if (b != block) {
            EXPECT_GT(b, block) << "block out of order at " << reg.constData();
            EXPECT_TRUE(opened.isEmpty()) << "block " << opened.constData() << " not closed";
            EXPECT_TRUE(reg.endsWith("001")) << "block opened by " << reg.constData();
            block = b;
            opened = reg;
            if (lines[i].endsWith("|1|")) {
                EXPECT_TRUE(registerOf(lines[i + 1]).endsWith("990")) << reg.constData() << " without data";
            }
        } else if (reg.endsWith("990")) {
            opened.clear();
        } else {
            EXPECT_FALSE(opened.isEmpty()) << reg.constData() << " after the closing record";
        }
    }
    EXPECT_TRUE(opened.isEmpty()) << "block " << opened.constData() << " not closed";

    // within a block, its groups in the guide's order
    int group = -1;
    for (int i = 1; i < lines.size() - 1; ++i) {
        const QByteArray reg = registerOf(lines[i]);
        if (reg.endsWith("001"))
            group = -1;
        const auto at = std::find_if(std::begin(kBlockGroups), std::end(kBlockGroups),
                                     [&](const char* g) { return reg == g; });
        if (at == std::end(kBlockGroups))
            continue;
        const int index = int(at - std::begin(kBlockGroups));
        EXPECT_GE(index, group) << reg.constData() << " after " << kBlockGroups[group] << " (line " << i + 1 << ")";
        group = index;
    }

    for (const QByteArray& l : lines) {
        const QStringList f = QString::fromLatin1(l).split(QLatin1Char('|')).mid(1);   // REG first
        const QStringList values = f.mid(0, f.size() - 1);
        const QByteArray reg = registerOf(l);
        if (openingOrClosing(reg) && !countsOf(reg)) {
            EXPECT_EQ(values.size(), 2) << l.constData();
            EXPECT_TRUE(fieldProblem(values.value(1), QStringLiteral("X N - -")).isEmpty()) << l.constData();
            continue;
        }
        const FieldCounts* counts = countsOf(reg);
        ASSERT_NE(counts, nullptr) << "record not in the layout: " << l.constData();
        const int expected = counts->count[version - 13];
        EXPECT_NE(expected, 0) << reg.constData() << " is not part of layout 0" << version;
        EXPECT_EQ(values.size(), expected) << l.constData();
        const FieldList* list = fieldsOf(reg);
        ASSERT_NE(list, nullptr);
        int i = 0;
        for (const char* spec : list->fields) {
            if (i >= values.size())
                break;
            const QString problem = fieldProblem(values[i], QString::fromUtf8(spec));
            EXPECT_TRUE(problem.isEmpty()) << reg.constData() << " " << spec << " = \"" << values[i].toStdString()
                                           << "\": " << problem.toStdString();
            ++i;
        }
    }
}

// What the validator checks across records of a file the feeding wrote:
// every participant of a document (C100, D100) is a 0150, every item of
// C170 and H010 a 0200, every unit of 0200, C170 and H010 a 0190.
inline void expectReferences(const QByteArray& bytes)
{
    QSet<QString> parts, items, units;
    QList<QStringList> uses;
    for (const QByteArray& l : fileLines(bytes)) {
        const QStringList f = QString::fromLatin1(l).split(QLatin1Char('|')).mid(1);
        const QString reg = f.value(0);
        if (reg == u"0150")
            parts << f.value(1);
        else if (reg == u"0200")
            items << f.value(1);
        else if (reg == u"0190")
            units << f.value(1);
        uses << f;
    }
    for (const QStringList& f : uses) {
        const QString reg = f.value(0);
        const auto expectIn = [&](const QSet<QString>& set, int field, const char* what) {
            const QString v = f.value(field);
            EXPECT_TRUE(v.isEmpty() ? std::string_view(what) != "item" && std::string_view(what) != "unit" : set.contains(v))
                << reg.toStdString() << " " << what << " \"" << v.toStdString() << "\" not in block 0: " << f.join(u'|').toStdString();
        };
        if (reg == u"C100" || reg == u"D100")
            expectIn(parts, 3, "participant");
        else if (reg == u"C170") {
            expectIn(items, 2, "item");
            expectIn(units, 5, "unit");
        } else if (reg == u"0200") {
            expectIn(units, 5, "unit");
        } else if (reg == u"H010") {
            expectIn(items, 1, "item");
            expectIn(units, 2, "unit");
        }
    }
}

} // namespace efdtest
