// Item entry by code or collector file into sale and transfer notes.

#include "StockDocsFixture.h"

#include "backoffice/stock/products/ItemEntry.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;
using namespace itementry;

// Each test writes a note header straight into Notven, runs ItemEntry on it and reads the lines
// back from Iteven.
class ItemEntryTest : public StockDocsTest {
protected:
    // Cupom and Cancelado start at 0, so the note is open. The status must suit the entry's kind:
    // the tests pair 2 with Transfer and 1 with SaleNote.
    void note(int status, const QString& number)
    {
        insertRow(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, today.startOfDay()}, {u"Codloj"_s, u"01"_s},
                                {u"Status"_s, status}, {u"Cupom"_s, 0}, {u"Cancelado"_s, 0}});
    }
    Money quantity(const QString& number, const QString& codprd = u"789100"_s)
    {
        // SUM over no rows gives NULL, which has to come back as zero Money for a product that was
        // never entered.
        return Money::fromDb(value(u"SELECT SUM(Quanti) FROM Iteven WHERE Numnfi = ? AND Codprd = ?"_s, {number, codprd}));
    }
    QString writeFile(const QString& text)
    {
        // Every call reuses one path and truncates it, so import a file before writing the next.
        const QString path = QDir(folder()).filePath(u"coletor.txt"_s);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        return path;
    }
    const QDate today = QDate::currentDate();
};

TEST_F(ItemEntryTest, ShortCodesAreZeroFilledToTheProductMode)
{
    // Mode 0 fills to 6 digits and mode 1 to 10. A longer code is not cut, and letters are not
    // filled.
    EXPECT_EQ(PadCode(u"123"_s, 0), u"000123"_s);
    EXPECT_EQ(PadCode(u"123"_s, 1), u"0000000123"_s);
    EXPECT_EQ(PadCode(u"1234567"_s, 0), u"1234567"_s);
    EXPECT_EQ(PadCode(u"ABC"_s, 0), u"ABC"_s);
}

TEST_F(ItemEntryTest, ACodeEntersOneUnitUnderTheChecks)
{
    note(2, u"000001"_s);
    product(u"555"_s, u"000555"_s);
    stock(u"01"_s, u"555"_s, 2);
    TdtmProduto produto(nucleo());
    ItemEntry entry(nucleo(), produto, {Transfer, u"01"_s, u"000001"_s, today.startOfDay()});
    // the internal code, zero-filled, finds the bar code
    EXPECT_EQ(entry.EnterCode(u"555"_s), ItemEntry::Outcome::Entered);
    // The second unit brings the note to 2, equal to the stock, and still enters: the limit is
    // inclusive.
    EXPECT_EQ(entry.EnterCode(u"555"_s), ItemEntry::Outcome::Entered);
    EXPECT_EQ(quantity(u"000001"_s, u"555"_s), Money::fromUnits(2));
    // a third unit passes the stock of 2 only when the parameter allows it
    EXPECT_EQ(entry.EnterCode(u"555"_s), ItemEntry::Outcome::AboveStock);
    EXPECT_EQ(responder->lastText(), texts::AboveStock + u"2"_s);
    // The parameter changes after the entry was built and must still take effect on its next code.
    setParameter(u"MarlunePermiteTransferirQtdMaior"_s, 1);
    EXPECT_EQ(entry.EnterCode(u"555"_s), ItemEntry::Outcome::Entered);
    EXPECT_EQ(entry.EnterCode(u"999999"_s), ItemEntry::Outcome::NotFound);
    EXPECT_EQ(entry.lastDescription(), texts::NotFound);
    // an inactive size
    sql(u"UPDATE Prodto SET Codtam = '*M' WHERE Codprd = '789200'"_s);
    EXPECT_EQ(entry.EnterCode(u"789200"_s), ItemEntry::Outcome::Inactive);
    // a confirmed note takes nothing
    sql(u"UPDATE Notven SET Cupom = 1"_s);
    // 789100 has 10 in stock at store 01, so only the note's Cupom can cause this refusal.
    EXPECT_EQ(entry.EnterCode(u"789100"_s), ItemEntry::Outcome::Locked);
    EXPECT_EQ(quantity(u"000001"_s), Money());
}

TEST_F(ItemEntryTest, ACollectorFileEntersEveryLine)
{
    note(1, u"000007"_s);
    TdtmProduto produto(nucleo());
    ItemEntry entry(nucleo(), produto, {SaleNote, u"01"_s, u"000007"_s, today.startOfDay()});
    // The result counts codes entered, not lines read: the blank line is skipped, and spaces, tab
    // and carriage return are trimmed.
    EXPECT_EQ(entry.ImportCollectorFile(writeFile(u"789100\n\n  789100\r\n\t789100\n"_s)), 3);
    // A repeated code adds to the quantity of its existing line.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Iteven WHERE Numnfi = '000007'"_s).toInt(), 1);
    EXPECT_EQ(quantity(u"000007"_s), Money::fromUnits(3));
    // a line the buffer cannot hold stops the import, naming its line, before any code
    const QString bad = writeFile(u"789100\n123456789012345678901\n"_s);
    try {
        entry.ImportCollectorFile(bad);
        FAIL() << "a long line was taken";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(u"LINHA 2 "_s)) << e.what();
    }
    EXPECT_EQ(quantity(u"000007"_s), Money::fromUnits(3));
    // an empty file empties the buffer and enters nothing
    EXPECT_EQ(entry.ImportCollectorFile(writeFile(u"\n  \n"_s)), 0);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbColetor"_s).toInt(), 0);
}
