// Shop records brought one at a time: each text read by its column's type
// with one empty-date marker, a record refused whole when a text does not
// read, and the stock of a confirmed note's item or a closed inventory line
// moved and logged once, together with the record.

#include "backoffice/sales/SaleNoteRecords.h"
#include "backoffice/sales/tests/NoteOperationsFixture.h"

using namespace Qt::StringLiterals;

namespace {

using Record = salenotes::RecordImport::Record;

Record headerRecord(const QString& number, const QString& confirmed)
{
    return {{u"Numnfi"_s, number}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, u"1"_s}, {u"Dtanfi"_s, u"05/03/2026"_s},
            {u"Cupom"_s, confirmed},  {u"Cancelado"_s, u"0"_s}, {u"Vlrnfi"_s, u"1.234,56"_s}, {u"Qtdite"_s, u"2"_s},
            {u"Percen"_s, u"2,5"_s},  {u"DataEntrega"_s, u"30/12/99"_s}, {u"Dtaent"_s, u"30/12/99"_s},
            {u"DataCancel"_s, u"30/12/99"_s}, {u"HoraEntrega"_s, u"10:00"_s}};
}

Record itemRecord(const QString& number, const QString& code, const QString& direction, const QString& quantity)
{
    return {{u"Numnfi"_s, number},  {u"Codloj"_s, u"01"_s},     {u"Status"_s, u"1"_s},        {u"Dtasai"_s, u"05/03/2026"_s},
            {u"Itens"_s, u"1"_s},    {u"Codprd"_s, code},         {u"Codlin"_s, code},          {u"Codtam"_s, u"G"_s},
            {u"Codigopadrao"_s, code}, {u"Entsai"_s, direction}, {u"Quanti"_s, quantity},      {u"Prcven"_s, u"50,00"_s},
            {u"Prccus"_s, u"20,00"_s}, {u"Desprd"_s, u"ITEM "_s + code}};
}

// An entry of the product into store 01 at 50,00.
salenotes::RecordImport::StockAdjustment adjustment(const QString& movement, const QString& cost, const QString& document,
                                                    const QString& date, const QString& quantity, const QString& product)
{
    salenotes::RecordImport::StockAdjustment a;
    a.movement = movement;
    a.salePrice = u"50"_s;
    a.cost = cost;
    a.item = u"1"_s;
    a.document = document;
    a.date = date;
    a.quantity = quantity;
    a.systemQuantity = u"0"_s;
    a.direction = u"E"_s;
    a.product = a.line = a.internalCode = product;
    a.store = u"01"_s;
    return a;
}

} // namespace

class RecordImport : public NoteOperationsFixture {
protected:
    salenotes::RecordImport records() { return salenotes::RecordImport(nucleo(), u"IMPORTADOR"_s); }

    QList<QSqlRecord> moves(const QString& code)
    {
        return db::fetchAll(db(), u"SELECT ID_Mov, Codemp, Numdoc, Tipdoc, SaldoAnterior, Quanti, SaldoAtual, ObsDoc, NomResp FROM tbMovEstoq "
                                  "WHERE Codprd = ? ORDER BY ID_Mov"_s,
                            {code});
    }
};

TEST_F(RecordImport, AConfirmedNotesItemMovesTheStockAndLogsItOnceEvenWhenImportedTwice)
{
    ASSERT_TRUE(records().Atualiza_Cadastro_Notven(u"I"_s, headerRecord(u"000077"_s, u"1"_s)));
    // a movement of another company already holds number 1
    sql(u"INSERT INTO tbMovEstoq (ID_Mov, Codemp, Codprd, Dtamov) VALUES (1, '0002', 'X', ?)"_s, {noteDate});
    ASSERT_TRUE(records().Atualiza_Cadastro_Iteven(u"I"_s, itemRecord(u"000077"_s, u"P1"_s, u"S"_s, u"2"_s)));
    EXPECT_EQ(stock(u"P1"_s), Money::fromUnits(1));
    auto m = moves(u"P1"_s);
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m.first().value(0).toInt(), 2);
    EXPECT_EQ(m.first().value(1).toString(), u"0001"_s);
    EXPECT_EQ(m.first().value(2).toString(), u"000077"_s);
    EXPECT_EQ(m.first().value(3).toString(), u"VENDA"_s);
    EXPECT_EQ(Money::fromDb(m.first().value(4)), Money::fromUnits(3));
    EXPECT_EQ(Money::fromDb(m.first().value(5)), Money::fromUnits(2));
    EXPECT_EQ(Money::fromDb(m.first().value(6)), Money::fromUnits(1));
    EXPECT_EQ(m.first().value(7).toString(), u"ITEM RETIRADO DO ESTOQUE"_s);
    EXPECT_EQ(m.first().value(8).toString(), u"IMPORTADOR"_s);
    // the item keeps its balances
    const auto line = db::fetchOne(db(), u"SELECT SaldoAnterior, SaldoAtual FROM Iteven WHERE Numnfi = '000077'"_s);
    EXPECT_EQ(Money::fromDb(line->value(0)), Money::fromUnits(3));
    EXPECT_EQ(Money::fromDb(line->value(1)), Money::fromUnits(1));

    // the same item again: its key refuses it, and nothing moves twice
    const QStringList before = picture();
    EXPECT_THROW(records().Atualiza_Cadastro_Iteven(u"I"_s, itemRecord(u"000077"_s, u"P1"_s, u"S"_s, u"2"_s)), db::Error);
    EXPECT_EQ(picture(), before);

    // a movement already logged is not logged again, while the stock moves
    records().Ajusta_Estoque_Produto(adjustment(u"VENDA"_s, u"20"_s, u"000077"_s, u"05/03/2026"_s, u"1"_s, u"P1"_s));
    EXPECT_EQ(stock(u"P1"_s), Money::fromUnits(2));
    EXPECT_EQ(moves(u"P1"_s).size(), 1);
}

TEST_F(RecordImport, AnItemMovesStockOnlyForAConfirmedNoteNotCancelled)
{
    ASSERT_TRUE(records().Atualiza_Cadastro_Notven(u"I"_s, headerRecord(u"000078"_s, u"0"_s)));
    Record cancelled = headerRecord(u"000079"_s, u"1"_s);
    cancelled[u"Cancelado"_s] = u"1"_s;
    ASSERT_TRUE(records().Atualiza_Cadastro_Notven(u"I"_s, cancelled));
    for (const QString& n : {u"000078"_s, u"000079"_s, u"000080"_s /* no header */})
        ASSERT_TRUE(records().Atualiza_Cadastro_Iteven(u"I"_s, itemRecord(n, u"P1"_s, u"S"_s, u"1"_s)));
    EXPECT_EQ(stock(u"P1"_s), Money::fromUnits(3));
    EXPECT_EQ(count(u"tbMovEstoq"_s), 0);
    EXPECT_EQ(count(u"Iteven"_s, u"Numnfi IN ('000078', '000079', '000080')"_s), 3);
}

TEST_F(RecordImport, AProductWithoutStockRowGetsOneWithoutMadeUpValuesAndNoOtherRowChanges)
{
    insertRow(u"prodto"_s, {{u"Codprd"_s, u"P9"_s}, {u"Cod_Produto"_s, u"P9"_s}, {u"Codtam"_s, u"U"_s}});
    // another store's row of the product keeps its own size
    insertRow(u"Estoq"_s, {{u"Codloj"_s, u"02"_s}, {u"Codprd"_s, u"P9"_s}, {u"Cod_Produto"_s, u"P9"_s}, {u"Codtam"_s, u"X"_s},
                           {u"Atual"_s, Money::fromUnits(5).toDb()}});
    const QStringList otherStore = picture().filter(u"Estoq:"_s);
    ASSERT_TRUE(records().Atualiza_Cadastro_Notven(u"I"_s, headerRecord(u"000081"_s, u"1"_s)));
    ASSERT_TRUE(records().Atualiza_Cadastro_Iteven(u"I"_s, itemRecord(u"000081"_s, u"P9"_s, u"S"_s, u"2"_s)));
    const auto row = db::fetchOne(db(), u"SELECT Atual, Codtam, PrecoCompra, PrecoVenda, Margem, Dt_sai, Dt_ent FROM Estoq "
                                        "WHERE Codloj = '01' AND Codprd = 'P9'"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(Money::fromDb(row->value(0)), Money::fromUnits(-2));
    EXPECT_EQ(row->value(1).toString(), u"U"_s);   // the register's size
    EXPECT_EQ(Money::fromDb(row->value(2)), Money::fromUnits(20));
    EXPECT_EQ(Money::fromDb(row->value(3)), Money::fromUnits(50));
    EXPECT_EQ(Money::fromDb(row->value(4)), Money::fromUnits(150));
    EXPECT_EQ(db::toDate(row->value(5)), QDate(2026, 3, 5));
    EXPECT_TRUE(row->value(6).isNull());
    EXPECT_EQ(value(u"SELECT Codtam FROM Estoq WHERE Codloj = '02' AND Codprd = 'P9'"_s).toString(), u"X"_s);
    const auto m = moves(u"P9"_s);
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(Money::fromDb(m.first().value(4)), Money());
    EXPECT_EQ(Money::fromDb(m.first().value(6)), Money::fromUnits(-2));

    // a cost that is not a number leaves the new row without cost or margin
    salenotes::RecordImport::StockAdjustment a = adjustment(u"COMPRA"_s, u"sem custo"_s, u"C1"_s, u"06/03/2026"_s, u"4"_s, u"P8"_s);
    records().Ajusta_Estoque_Produto(a);
    const auto p8 = db::fetchOne(db(), u"SELECT Atual, PrecoCompra, Margem, Dt_ent FROM Estoq WHERE Codprd = 'P8'"_s);
    ASSERT_TRUE(p8);
    EXPECT_EQ(Money::fromDb(p8->value(0)), Money::fromUnits(4));
    EXPECT_TRUE(p8->value(1).isNull() || Money::fromDb(p8->value(1)).isZero());
    EXPECT_TRUE(p8->value(2).isNull() || Money::fromDb(p8->value(2)).isZero());
    EXPECT_EQ(db::toDate(p8->value(3)), QDate(2026, 3, 6));
    // an unknown direction is refused and writes nothing
    const QStringList before = picture();
    a.direction = u"X"_s;
    EXPECT_ANY_THROW(records().Ajusta_Estoque_Produto(a));
    EXPECT_EQ(picture(), before);
}

TEST_F(RecordImport, TextsAreReadByTheirColumnsTypesAndARecordThatDoesNotReadWritesNothing)
{
    ASSERT_TRUE(records().Atualiza_Cadastro_Notven(u"I"_s, headerRecord(u"000090"_s, u"0"_s)));
    const auto n = db::fetchOne(db(), u"SELECT Vlrnfi, Qtdite, Percen, DataEntrega, Dtaent, DataCancel, Dtanfi, HoraEntrega "
                                      "FROM Notven WHERE Numnfi = '000090'"_s);
    ASSERT_TRUE(n);
    EXPECT_EQ(Money::fromDb(n->value(0)), Money::fromCents(123456));
    EXPECT_EQ(Money::fromDb(n->value(1)), Money::fromUnits(2));
    EXPECT_EQ(Money::fromDb(n->value(2)), Money::fromRatio(5, 2));
    // one empty-date marker for every date column
    EXPECT_TRUE(n->value(3).isNull());
    EXPECT_TRUE(n->value(4).isNull());
    EXPECT_TRUE(n->value(5).isNull());
    EXPECT_EQ(db::toDate(n->value(6)), QDate(2026, 3, 5));
    EXPECT_EQ(n->value(7).toString(), u"10:00"_s);
    Record dated = headerRecord(u"000091"_s, u"0"_s);
    dated[u"DataEntrega"_s] = u"31/12/1999"_s;
    ASSERT_TRUE(records().Atualiza_Cadastro_Notven(u"I"_s, dated));
    EXPECT_EQ(db::toDate(value(u"SELECT DataEntrega FROM Notven WHERE Numnfi = '000091'"_s)), QDate(1999, 12, 31));
    // the shops write an empty delivery date as "31/12/99"
    Record undelivered = headerRecord(u"000092"_s, u"0"_s);
    undelivered[u"DataEntrega"_s] = u"31/12/99"_s;
    ASSERT_TRUE(records().Atualiza_Cadastro_Notven(u"I"_s, undelivered));
    EXPECT_TRUE(value(u"SELECT DataEntrega FROM Notven WHERE Numnfi = '000092'"_s).isNull());

    struct Case {
        const char* column;
        const char* text;
    };
    const QList<Case> cases{
        {"Vlrnfi", "abc"},          {"Vlrnfi", "1234.56"},     {"Status", "1,5"},     {"Cupom", "2"},
        {"Dtanfi", "2026-03-05"},   {"Dtanfi", "31/02/2026"},  {"Datamov", ""},       {"Codloj", "123"},
        {"ColunaInventada", "1"},
    };
    const QStringList before = picture();
    for (const Case& c : cases) {
        Record r = headerRecord(u"000092"_s, u"0"_s);
        r[QString::fromLatin1(c.column)] = QString::fromLatin1(c.text);
        EXPECT_THROW(records().Atualiza_Cadastro_Notven(u"I"_s, r), salenotes::RecordError) << c.column << "=" << c.text;
    }
    EXPECT_EQ(picture(), before);
    // any other operation code writes nothing
    EXPECT_FALSE(records().Atualiza_Cadastro_Notven(u"A"_s, headerRecord(u"000093"_s, u"0"_s)));
    EXPECT_FALSE(records().Atualiza_Cadastro_Iteven(u"E"_s, itemRecord(u"000093"_s, u"P1"_s, u"S"_s, u"1"_s)));
    EXPECT_EQ(picture(), before);
}

TEST_F(RecordImport, AClosedInventoryLineSetsTheStockToTheCountedQuantity)
{
    const Record line{{u"C_Inv"_s, u"00000001"_s}, {u"Dtainv"_s, u"07/03/2026"_s}, {u"Codemp"_s, u"0001"_s}, {u"Codprd"_s, u"P2"_s},
                      {u"Cod_Produto"_s, u"P2"_s},  {u"Codlin"_s, u"P2"_s},         {u"Qtd"_s, u"7"_s},         {u"Qtd_sis"_s, u"4"_s},
                      {u"Prccus"_s, u"10,00"_s},   {u"Prcven"_s, u"25,00"_s},      {u"Status"_s, u"1"_s},      {u"Und"_s, u"UN"_s}};
    ASSERT_TRUE(records().Atualiza_Cadastro_Invent(u"I"_s, line));
    EXPECT_EQ(stock(u"P2"_s), Money::fromUnits(7));
    const auto m = moves(u"P2"_s);
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m.first().value(3).toString(), u"INVENTARIO"_s);
    EXPECT_EQ(Money::fromDb(m.first().value(4)), Money::fromUnits(4));   // the system's quantity
    EXPECT_EQ(Money::fromDb(m.first().value(6)), Money::fromUnits(7));
    EXPECT_EQ(count(u"tbInventario02"_s), 1);
    // an open line moves nothing
    Record open = line;
    open[u"Status"_s] = u"0"_s;
    open[u"Codprd"_s] = u"P1"_s;
    ASSERT_TRUE(records().Atualiza_Cadastro_Invent(u"I"_s, open));
    EXPECT_EQ(stock(u"P1"_s), Money::fromUnits(3));
}

TEST_F(RecordImport, AStockMovementRecordTakesItsNumberFromTheDatabaseAndMovesTheStoresRow)
{
    sql(u"INSERT INTO tbMovEstoq (ID_Mov, Codemp, Codprd, Dtamov) VALUES (41, '0001', 'X', ?)"_s, {noteDate});
    salenotes::RecordImport::StockMovementRecord m{u"0001"_s, u"D9"_s, u"AJUSTE"_s, u"P1"_s, u"ACERTO"_s, u"JOSE"_s,
                                                   QDate(2026, 3, 8), QDate(2026, 3, 8), Money::fromUnits(3), Money::fromUnits(2),
                                                   Money::fromUnits(5)};
    ASSERT_TRUE(records().Atualiza_Cadastro_MovEstoq(u"I"_s, m));
    EXPECT_EQ(stock(u"P1"_s), Money::fromUnits(5));
    EXPECT_EQ(value(u"SELECT ID_Mov FROM tbMovEstoq WHERE Numdoc = 'D9'"_s).toInt(), 42);
    // a product without a row in the store gets none
    m.codprd = u"P7"_s;
    ASSERT_TRUE(records().Atualiza_Cadastro_MovEstoq(u"I"_s, m));
    EXPECT_EQ(count(u"Estoq"_s, u"Codprd = 'P7'"_s), 0);
    EXPECT_EQ(count(u"tbMovEstoq"_s, u"Codprd = 'P7'"_s), 1);
    m.codemp = u"000001"_s;   // longer than its column
    EXPECT_THROW(records().Atualiza_Cadastro_MovEstoq(u"I"_s, m), salenotes::RecordError);
}

TEST_F(RecordImport, InstalmentsKeepNoSecurityCodeAndOnlyTheCardsLastDigits)
{
    const Record r{{u"Numnfi"_s, u"000010"_s},        {u"Codloj"_s, u"01"_s},      {u"Codope"_s, u"001"_s},
                   {u"Numparc"_s, u"02"_s},          {u"ValParc"_s, u"85,00"_s},  {u"Faturado"_s, u"0"_s},
                   {u"Dtanfi"_s, u"02/03/2026"_s},   {u"Dtavct"_s, u"02/05/2026"_s},
                   {u"NumCartao"_s, u"4111111111111111"_s}, {u"NumeroCartao"_s, u"5500 0000 0000 0004"_s},
                   {u"SegurancaCartao"_s, u"123"_s}, {u"ValidadeCartao"_s, u"12/30"_s}};
    ASSERT_TRUE(records().Atualiza_Cadastro_Faturas(u"I"_s, r));
    const auto row = db::fetchOne(db(), u"SELECT NumCartao, NumeroCartao, SegurancaCartao, valparc FROM tbContasReceber WHERE numparc = '02'"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value(0).toString(), u"1111"_s);
    EXPECT_EQ(row->value(1).toString(), u"0004"_s);
    EXPECT_TRUE(row->value(2).toString().isEmpty());
    EXPECT_EQ(Money::fromDb(row->value(3)), Money::fromUnits(85));

    const Record cash{{u"Numdoc"_s, u"0000000009"_s}, {u"Codemp"_s, u"0001"_s}, {u"Dtamov"_s, u"02/03/2026"_s},
                      {u"Tipmov"_s, u"S"_s},          {u"Valor"_s, u"40,00"_s}, {u"Codope"_s, u"001"_s}};
    ASSERT_TRUE(records().Atualiza_Cadastro_Sangrias(u"I"_s, cash));
    EXPECT_EQ(Money::fromDb(value(u"SELECT Valor FROM tbMovCaixaLoja WHERE Numdoc = '0000000009'"_s)), Money::fromUnits(40));
    const Record pay{{u"Numnfi"_s, u"000010"_s}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, u"02/03/2026"_s}, {u"Item"_s, u"2"_s},
                     {u"Codope"_s, u"001"_s},    {u"Vlrpag"_s, u"10"_s}, {u"Troco"_s, u"0"_s}};
    ASSERT_TRUE(records().Atualiza_Cadastro_Pagven(u"I"_s, pay));
    EXPECT_EQ(count(u"Notven3"_s), 2);
}

TEST_F(RecordImport, AFailureWhileTheItemsStockIsLoggedLeavesNeitherItemNorStock)
{
    ASSERT_TRUE(records().Atualiza_Cadastro_Notven(u"I"_s, headerRecord(u"000095"_s, u"1"_s)));
    const QStringList before = picture();
    failOn(u"tbMovEstoq"_s, u"INSERT"_s);
    EXPECT_ANY_THROW(records().Atualiza_Cadastro_Iteven(u"I"_s, itemRecord(u"000095"_s, u"P1"_s, u"S"_s, u"2"_s)));
    stopFailing(u"tbMovEstoq"_s);
    EXPECT_EQ(picture(), before);
}
