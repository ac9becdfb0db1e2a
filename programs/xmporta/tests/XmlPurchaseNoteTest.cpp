// The purchase note the XML importer writes, read back by the back office's
// purchase note: its lines carry item numbers in the one stored form, so
// the note lists them 1, 2, 3 and removes a line by its number.

#include "backoffice/purchasing/PurchaseNote.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/ItemNumber.h"
#include "programs/xmporta/tests/ImportedPurchase.h"

using namespace Qt::StringLiterals;

using XmlPurchaseNote = BackOfficeTest;

TEST_F(XmlPurchaseNote, ThePurchaseNoteReadsTheImportedLinesByNumber)
{
    const QSqlRecord head = xmportatest::importPurchase(db());
    ASSERT_FALSE(head.isEmpty());

    PurchaseNote note(nucleo(), u"Marlune"_s);
    ASSERT_TRUE(note.LoadByMode(1, head.value(0).toString(), db::toDateTime(head.value(1)).date(), head.value(2).toString()));
    const auto numbers = [&] {
        QList<int> out;
        for (const QSqlRecord& line : note.Items())
            out << PurchaseNote::ItemNumber(line);
        return out;
    };
    EXPECT_EQ(numbers(), (QList<int>{1, 2, 3}));
    responder->yes();
    ASSERT_TRUE(note.DeleteLines({2})) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(numbers(), (QList<int>{1, 2}));
    EXPECT_EQ(db::scalar(db(), u"SELECT COUNT(*) FROM Iteven WHERE Status = 3"_s).toInt(), 2);
}
