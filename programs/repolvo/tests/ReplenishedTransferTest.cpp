// The transfer the replenishment writes, read back by the transfer note of
// the back office: its lines carry item numbers in the one stored form, so
// the note lists them 1, 2 and finds, changes and removes a line by its
// number.

#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/transfers/TransferNotes.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/ItemNumber.h"
#include "programs/repolvo/Replenishment.h"

using namespace Qt::StringLiterals;

using ReplenishedTransfer = BackOfficeTest;

// Both products go to store "02" and so share one note, which gives it two lines to tell apart by
// number.
TEST_F(ReplenishedTransfer, TheTransferNoteReadsItsLinesByNumber)
{
    const QDate yesterday = QDate::currentDate().addDays(-1);
    // One bound value serves Dtanfi and Dtasai, so the header and its line carry the same start of
    // day.
    const QVariant day = db::bindable(yesterday.startOfDay(), db::engineOf(db()));
    sql(u"INSERT INTO Linhas (Codlin, Nomlin, Und) VALUES ('000101', 'CAMISA', 'UN')"_s);
    sql(u"INSERT INTO Modelo (CodMod, Codlin, Reffab, Descor) VALUES ('000001', '000101', 'R1', 'AZUL')"_s);
    for (const char* n : {"1", "2"}) {
        // With n = "2" this gives number 000002 and code 7890000000002.
        const QString number = u"00000"_s + QLatin1String(n), code = u"789000000000"_s + QLatin1String(n);
        sql(u"INSERT INTO Prodto (Codprd, Cod_Produto, CodMod, Codlin, Codtam) VALUES (?, ?, '000001', '000101', 'M')"_s, {code, number});
        // The warehouse's 10 covers the 2 sold of each product, so ValidateRequests below has
        // nothing to refuse.
        for (const auto& [store, units] : {std::pair{"01", 0}, std::pair{"02", 0}, std::pair{"99", 10}})
            sql(u"INSERT INTO Estoq (Codprd, Cod_produto, Codloj, Codlin, Codtam, Atual, PrecoCompra, PrecoVenda)"
                " VALUES (?, ?, ?, '000101', 'M', ?, ?, ?)"_s,
                {code, number, QLatin1String(store), Money::fromUnits(units).toDb(), Money::fromUnits(5).toDb(), Money::fromUnits(9).toDb()});
        // a sale of "02" yesterday
        sql(u"INSERT INTO Notven (Numnfi, Dtanfi, Codloj, Status, Cupom, Cancelado, TROCA) VALUES (?, ?, '02', 1, 1, 0, 0)"_s,
            {u"00001"_s + QLatin1String(n), day});
        // itemreposto = 0 leaves the sale pending; a line already marked 1 would give no request
        // and so no transfer.
        sql(u"INSERT INTO Iteven (Numnfi, Dtasai, Codloj, Status, Itens, Codprd, codigopadrao, Quanti, entsai, itemreposto)"
            " VALUES (?, ?, '02', 1, ?, ?, ?, ?, 'S', 0)"_s,
            {u"00001"_s + QLatin1String(n), day, itemnumber::toDb(1), code, number, Money::fromUnits(2).toDb()});
    }
    repolvo::Replenishment r(db(), u"CAIXA01"_s);
    r.BuildReposicao(u"02"_s, yesterday.addDays(-5), yesterday);
    r.FilterRequests();
    ASSERT_TRUE(r.ValidateRequests());
    // The result counts notes, not lines: two products for one store make 1. The assertion stops
    // the test here because the rest reads that note.
    ASSERT_EQ(r.Transfer(yesterday.addDays(-5), yesterday), 1);
    const QSqlRecord head = db::fetchAll(db(), u"SELECT Numnfi, Dtanfi FROM Notven WHERE Status = 2 AND Codloj = '99'"_s).value(0);

    TdtmProduto produto(nucleo());
    transfers::TransferNote note(nucleo(), produto, u"Marlune"_s, u"MARIA"_s);
    note.Open({head.value(0).toString(), db::toDateTime(head.value(1)).date(), u"99"_s});
    QList<int> numbers;
    for (const QSqlRecord& line : note.Items())
        numbers << itemnumber::fromDb(line.value(u"ITENS"_s));
    EXPECT_EQ(numbers, (QList<int>{1, 2}));
    EXPECT_TRUE(note.SetQuantity(2, Money::fromUnits(1)));
    note.DeleteItem(1);
    numbers.clear();
    for (const QSqlRecord& line : note.Items())
        numbers << itemnumber::fromDb(line.value(u"ITENS"_s));
    // The line was written as 2 and is listed as 1, so deleting leaves no gap in the numbers.
    EXPECT_EQ(numbers, QList<int>{1});
    EXPECT_EQ(Money::fromDb(note.Items().value(0).value(u"Qtdped"_s)), Money::fromUnits(1)) << "the changed line is the one left";
}
