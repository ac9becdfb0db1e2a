// The purchase note the XML importer writes, read back by the back office's
// purchase note: its lines carry item numbers in the one stored form, so
// the note lists them 1, 2, 3 and removes a line by its number.

#include "backoffice/purchasing/PurchaseNote.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/ItemNumber.h"
#include "programs/xmporta/XmlStaging.h"
#include "programs/xmporta/tests/SignedNotes.h"

using namespace Qt::StringLiterals;

using XmlPurchaseNote = BackOfficeTest;

TEST_F(XmlPurchaseNote, ThePurchaseNoteReadsTheImportedLinesByNumber)
{
    sql(u"INSERT INTO Empresas (codemp, RazSoc, CodCgc) VALUES ('0001', 'LOJA CENTRO MANAUS LTDA', '44.555.666/0001-81')"_s);
    sql(u"INSERT INTO Segmento (codseg, nomseg) VALUES ('01', 'VESTUARIO')"_s);
    sql(u"INSERT INTO Marcas (codmar, descri) VALUES ('01', 'PAULISTA')"_s);
    sql(u"INSERT INTO Grupos (codgrp, desgrp) VALUES ('01', 'CAMISAS')"_s);
    sql(u"INSERT INTO Linhas (Codlin, Nomlin, codseg, codmar, codgrp, Und) VALUES ('000101', 'CAMISA', '01', '01', '01', 'UN')"_s);
    xmporta::XmlStaging s(db(), false);
    ASSERT_TRUE(s.LoadNote(xmportatest::notes().good));
    for (int seq : {1, 2, 3}) {
        for (const auto& [column, v] : {std::pair{"Segmento", "01"}, std::pair{"Marca", "01"}, std::pair{"Grupo", "01"},
                                        std::pair{"UND", "UN"}, std::pair{"Codlin", "000101"}, std::pair{"Codtam", "U"}})
            s.SetValue(seq, QString::fromLatin1(column), QString::fromLatin1(v));
        s.SetValue(seq, u"Reffab"_s, u"REF-"_s + QString::number(seq));
    }
    ASSERT_TRUE(s.Save().noteWritten);
    const QSqlRecord head = db::fetchAll(db(), u"SELECT Numnfi, Dtanfi, Codloj FROM Notven WHERE Status = 3"_s).value(0);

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
