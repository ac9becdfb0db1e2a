// Inventories: numbering, counting, the collector import, and the two kinds
// of confirmation with their reversal.

#include "StockDocsFixture.h"

#include "backoffice/stock/TdtmInventario.h"
#include "core/Counters.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

class Inventories : public StockDocsTest {
protected:
    QString writeFile(const QString& name, const QString& text)
    {
        const QString path = QDir(folder()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        return path;
    }
    Money counted(const QString& number, const QString& codprd)
    {
        return Money::fromDb(value(u"SELECT qtd FROM tbInventario02 WHERE CODEMP = '0001' AND C_INV = ? AND Codprd = ?"_s,
                                   {number, codprd}));
    }
    // A sale or purchase confirmed at a moment, as the stock routines leave it.
    void document(int status, const QString& number, const QDateTime& at, qint64 quantity)
    {
        insertRow(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, at.date().startOfDay()}, {u"Codloj"_s, u"01"_s},
                                {u"Status"_s, status}, {u"Cupom"_s, 1}, {u"Cancelado"_s, 0}, {u"TROCA"_s, 0},
                                {u"DataMov"_s, at}, {u"Horven"_s, at.time().toString(u"hh:mm"_s)},
                                {u"idEstoque"_s, status == 3 ? u"0001"_s : QString()}});
        insertRow(u"Iteven"_s, {{u"Numnfi"_s, number}, {u"DTASAI"_s, at.date().startOfDay()}, {u"Codloj"_s, u"01"_s},
                                {u"Status"_s, status}, {u"ITENS"_s, Money::fromUnits(1).toDb()}, {u"Codprd"_s, u"789100"_s},
                                {u"Quanti"_s, Money::fromUnits(quantity).toDb()}, {u"entsai"_s, status == 3 ? u"E"_s : u"S"_s}});
    }
    const QDate today = QDate::currentDate();
};

TEST_F(Inventories, NumbersFollowTheConfirmedOnes)
{
    TdtmInventario inv(nucleo());
    EXPECT_EQ(inv.NextInventoryNumber(u"0001"_s), u"00000001"_s);
    ASSERT_TRUE(inv.AddCountedQuantity(u"0001"_s, u"00000004"_s, QString(), u"789100"_s, today, Money::fromUnits(1)));
    sql(u"UPDATE tbInventario02 SET STATUS = 1"_s);
    ASSERT_TRUE(inv.AddCountedQuantity(u"0001"_s, u"00000005"_s, QString(), u"789100"_s, today, Money::fromUnits(1)));
    EXPECT_EQ(inv.FindPendingInventory(u"0001"_s), u"00000005"_s);
    EXPECT_EQ(inv.NextInventoryNumber(u"0001"_s), u"00000005"_s);
    inv.ClearPendingInventory(u"0001"_s, u"00000005"_s);
    EXPECT_EQ(inv.NextInventoryNumber(u"0001"_s), u"00000005"_s);
    EXPECT_TRUE(inv.IsInventoryConfirmed(u"0001"_s, u"00000004"_s));
}

TEST_F(Inventories, CountingAddsToOneLine)
{
    TdtmInventario inv(nucleo());
    EXPECT_FALSE(inv.AddCountedQuantity(u"0001"_s, u"00000001"_s, QString(), QString(), today, Money::fromUnits(1)));
    EXPECT_EQ(responder->lastText(), inventory::texts::InvalidCode);
    EXPECT_FALSE(inv.AddCountedQuantity(u"0001"_s, u"00000001"_s, QString(), u"404"_s, today, Money::fromUnits(1)));
    EXPECT_EQ(responder->lastText(), inventory::texts::NotInCatalogue(u"404"_s));
    for (int i = 0; i < 2; ++i)
        inv.AddCountedQuantity(u"0001"_s, u"00000001"_s, QString(), u"789100"_s, today, Money::fromUnits(1));
    EXPECT_EQ(counted(u"00000001"_s, u"789100"_s), Money::fromUnits(2));
    inv.SetCountedQuantity(u"0001"_s, u"00000001"_s, (*Money::parseSql(u"1.234"_s)), u"789100"_s);
    EXPECT_EQ(counted(u"00000001"_s, u"789100"_s), (*Money::parseSql(u"1.23"_s)));
    inventory::LineFilter f;
    f.missing = true;
    EXPECT_EQ(inv.OpenInventoryItems(u"0001"_s, u"00000001"_s, f), 1);
    EXPECT_EQ(inv.totals().difference, (*Money::parseSql(u"-8.77"_s)));
    // a new line keeps the quantity it is given; added to, two decimals
    ASSERT_TRUE(inv.AddCountedQuantity(u"0001"_s, u"00000001"_s, QString(), u"789200"_s, today, *Money::parseSql(u"1.234"_s)));
    EXPECT_EQ(counted(u"00000001"_s, u"789200"_s), *Money::parseSql(u"1.234"_s));
    ASSERT_TRUE(inv.AddCountedQuantity(u"0001"_s, u"00000001"_s, QString(), u"789200"_s, today, *Money::parseSql(u"1.234"_s)));
    EXPECT_EQ(counted(u"00000001"_s, u"789200"_s), *Money::parseSql(u"2.464"_s));
}

TEST_F(Inventories, ACollectorFileIsCountedOnceAndMovedAway)
{
    TdtmInventario inv(nucleo());
    inv.SetCurrentInventory(u"0001"_s, u"00000001"_s, today);
    const QString path = writeFile(u"leitura.txt"_s, u"789100\n789200\n789100\n"_s);
    EXPECT_EQ(inv.ImportCollectorFile(path), 2);
    EXPECT_EQ(counted(u"00000001"_s, u"789100"_s), Money::fromUnits(2));
    EXPECT_EQ(counted(u"00000001"_s, u"789200"_s), Money::fromUnits(1));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(u"CONFERIDO/leitura.txt"_s)));
    // the same name read again while the first one lies in CONFERIDO: nothing to read
    EXPECT_THROW(inv.ImportCollectorFile(path), std::runtime_error);
    EXPECT_EQ(counted(u"00000001"_s, u"789100"_s), Money::fromUnits(2));
}

TEST_F(Inventories, AFileThatCannotBeMovedAwayCountsNothingAndItsRetryCountsItOnce)
{
    TdtmInventario inv(nucleo());
    inv.SetCurrentInventory(u"0001"_s, u"00000001"_s, today);
    const QString path = writeFile(u"leitura.txt"_s, u"789100\n789200\n789100\n"_s);
    // a file where the folder CONFERIDO should be: the move fails
    QFile blocker(QDir(folder()).filePath(u"CONFERIDO"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(inv.ImportCollectorFile(path), std::runtime_error);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(counted(u"00000001"_s, u"789100"_s), Money());
    ASSERT_TRUE(QFile::remove(blocker.fileName()));
    EXPECT_EQ(inv.ImportCollectorFile(path), 2);
    EXPECT_EQ(counted(u"00000001"_s, u"789100"_s), Money::fromUnits(2));
    EXPECT_EQ(counted(u"00000001"_s, u"789200"_s), Money::fromUnits(1));
}

// A stop between the counts and the move into CONFERIDO leaves the file
// under the name the import took it by, recorded with the counts: the retry
// moves it on and counts nothing; a file another workstation has taken is
// not counted here.
TEST_F(Inventories, ATakenFileIsCountedOnceWhateverTheRetry)
{
    TdtmInventario inv(nucleo());
    inv.SetCurrentInventory(u"0001"_s, u"00000001"_s, today);
    const QString path = writeFile(u"leitura.txt"_s, u"789100\n789200\n789100\n"_s);
    EXPECT_EQ(inv.ImportCollectorFile(path), 2);
    const QString taken = value(u"SELECT Arquivo FROM tbColetorImportado"_s).toString();
    ASSERT_TRUE(taken.startsWith(u"leitura.txt."_s) && taken.endsWith(u".IMPORTANDO"_s)) << taken.toStdString();
    const QString checked = QDir(folder()).filePath(u"CONFERIDO/leitura.txt"_s);
    ASSERT_TRUE(QFile::rename(checked, QDir(folder()).filePath(taken)));
    try {
        inv.ImportCollectorFile(path);
        ADD_FAILURE() << "counted again";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), TdtmInventario::AlreadyCountedText(path));
    }
    EXPECT_EQ(counted(u"00000001"_s, u"789100"_s), Money::fromUnits(2));
    EXPECT_TRUE(QFile::exists(checked));
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath(taken)));

    // taken by another workstation, its counts not yet committed
    const QString other = writeFile(u"outra.txt.OUTRAESTACAO-1.IMPORTANDO"_s, u"789100\n"_s);
    try {
        inv.ImportCollectorFile(QDir(folder()).filePath(u"outra.txt"_s));
        ADD_FAILURE() << "counted a file another workstation holds";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), TdtmInventario::TakenText(QDir(folder()).filePath(u"outra.txt"_s)));
    }
    EXPECT_TRUE(QFile::exists(other));
    EXPECT_EQ(counted(u"00000001"_s, u"789100"_s), Money::fromUnits(2));

    // taken by an import of this workstation that stopped before its counts
    // (under the name a version before the imports' numbers gave it): taken
    // over and counted once
    const QString computer = taken.section(u'.', -2, -2).section(u'-', 0, -2);
    writeFile(u"parada.txt."_s + computer + u"-999999999.IMPORTANDO"_s, u"789200\n"_s);
    EXPECT_EQ(inv.ImportCollectorFile(QDir(folder()).filePath(u"parada.txt"_s)), 1);
    EXPECT_EQ(counted(u"00000001"_s, u"789200"_s), Money::fromUnits(2));
    EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(u"CONFERIDO/parada.txt"_s)));
    EXPECT_EQ(QDir(folder()).entryList({u"parada.txt.*"_s}, QDir::Files), QStringList{});

    // a file that does not read gets its name back, nothing counted
    const QString bad = writeFile(u"ruim.txt"_s, u"789100\n78\u00019200\n"_s);
    try {
        inv.ImportCollectorFile(bad);
        ADD_FAILURE() << "a refused file counted";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(u"LINHA 2 DO ARQUIVO "_s + bad + u" INVÁLIDA"_s)) << e.what();
    }
    EXPECT_TRUE(QFile::exists(bad));
    EXPECT_EQ(counted(u"00000001"_s, u"789100"_s), Money::fromUnits(2));
}

// The collector writes each count under the same name: one program imports
// the next file of the name into the same inventory and then into the next
// one, and every file is counted, each import recorded under a name of its
// own.
TEST_F(Inventories, TheCollectorsNextFileOfTheSameNameIsCountedAgain)
{
    TdtmInventario inv(nucleo());
    inv.SetCurrentInventory(u"0001"_s, u"00000001"_s, today);
    const QString path = writeFile(u"COLETOR.TXT"_s, u"789100\n789200\n789100\n"_s);
    EXPECT_EQ(inv.ImportCollectorFile(path), 2);
    writeFile(u"COLETOR.TXT"_s, u"789100\n"_s);
    EXPECT_EQ(inv.ImportCollectorFile(path), 1);
    EXPECT_EQ(counted(u"00000001"_s, u"789100"_s), Money::fromUnits(3));
    EXPECT_EQ(counted(u"00000001"_s, u"789200"_s), Money::fromUnits(1));

    inv.SetCurrentInventory(u"0001"_s, u"00000002"_s, today);
    writeFile(u"COLETOR.TXT"_s, u"789200\n789200\n"_s);
    EXPECT_EQ(inv.ImportCollectorFile(path), 1);
    EXPECT_EQ(counted(u"00000002"_s, u"789200"_s), Money::fromUnits(2));
    EXPECT_EQ(counted(u"00000002"_s, u"789100"_s), Money());
    EXPECT_EQ(counted(u"00000001"_s, u"789100"_s), Money::fromUnits(3));

    QStringList imports, names;
    for (const QSqlRecord& r : db::fetchAll(db(), u"SELECT C_INV, Arquivo FROM tbColetorImportado ORDER BY idColetorImportado"_s)) {
        imports << r.value(0).toString();
        names << r.value(1).toString();
    }
    EXPECT_EQ(imports, (QStringList{u"00000001"_s, u"00000001"_s, u"00000002"_s}));
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 3) << names.join(u' ').toStdString();
    // CONFERIDO holds the last one; nothing is left taken
    QFile checked(QDir(folder()).filePath(u"CONFERIDO/COLETOR.TXT"_s));
    ASSERT_TRUE(checked.open(QIODevice::ReadOnly));
    EXPECT_EQ(checked.readAll(), QByteArray("789200\n789200\n"));
    EXPECT_EQ(QDir(folder()).entryList({u"*.IMPORTANDO"_s}, QDir::Files), QStringList{});
}

// Importing again a file that was counted and moved on is told so; a file
// of the name that no import counted (put in CONFERIDO by hand) is not
// passed for counted: the file is missing.
TEST_F(Inventories, ARetryOfACountedFileIsToldItWasCounted)
{
    TdtmInventario inv(nucleo());
    inv.SetCurrentInventory(u"0001"_s, u"00000001"_s, today);
    const QString path = writeFile(u"leitura.txt"_s, u"789100\n789200\n789100\n"_s);
    EXPECT_EQ(inv.ImportCollectorFile(path), 2);
    auto refusal = [&] {
        try {
            inv.ImportCollectorFile(path);
        } catch (const std::runtime_error& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    EXPECT_EQ(refusal(), TdtmInventario::AlreadyCountedText(path));
    EXPECT_EQ(counted(u"00000001"_s, u"789100"_s), Money::fromUnits(2));

    writeFile(u"CONFERIDO/leitura.txt"_s, u"789200\n"_s);
    const QString missing = refusal();
    EXPECT_TRUE(missing.startsWith(u"Não foi possível ler o arquivo "_s + path)) << missing.toStdString();
    EXPECT_EQ(counted(u"00000001"_s, u"789200"_s), Money::fromUnits(1));
}

// Another workstation holding the database longer than this one waits for
// it: nothing is counted, the file stays where it was, and the refusal names
// it; once the other is done the file is counted.
TEST_F(Inventories, AConflictWithAnotherWorkstationCountsNothingAndNamesTheFile)
{
    TdtmInventario inv(nucleo());
    inv.SetCurrentInventory(u"0001"_s, u"00000001"_s, today);
    const QString path = writeFile(u"leitura.txt"_s, u"789100\n"_s);
    QSqlDatabase mine = nucleo().conexao().GetAdoConnection();
    const bool sqlite = db::engineOf(mine) == db::Engine::SQLite;
    // this workstation waits a moment, not the engine's whole wait
    db::exec(mine, sqlite ? u"PRAGMA busy_timeout = 200"_s : u"SET lock_timeout = '200ms'"_s);
    QSqlDatabase other = m_db->openAnother(u"other-workstation"_s);
    {
        db::Transaction holding(other);
        counters::lock(other, u"tbColetorImportado"_s);
        try {
            inv.ImportCollectorFile(path);
            ADD_FAILURE() << "counted while another workstation held the database";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), TdtmInventario::ImportConflictText(path));
        }
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_EQ(QDir(folder()).entryList({u"*.IMPORTANDO"_s}, QDir::Files), QStringList{});
    }
    EXPECT_EQ(inv.ImportCollectorFile(path), 1);
    EXPECT_EQ(counted(u"00000001"_s, u"789100"_s), Money::fromUnits(1));
}

TEST_F(Inventories, KindZeroPostsTheDifferenceAndTheReversalTakesItBack)
{
    sql(u"UPDATE Estoq SET Atual = ? WHERE Codloj = '01' AND Codprd = '789100'"_s, {Money::fromUnits(12).toDb()});
    TdtmInventario inv(nucleo());
    inv.AddCountedQuantity(u"0001"_s, u"00000001"_s, QString(), u"789100"_s, today, Money::fromUnits(10));
    inv.SaveHeader(u"0001"_s, u"00000001"_s, u"Marlune"_s, u"MARIA"_s);
    // three sold since the count
    sql(u"UPDATE Estoq SET Atual = ? WHERE Codloj = '01' AND Codprd = '789100'"_s, {Money::fromUnits(9).toDb()});
    inv.ConfirmInventory(u"0001"_s, u"00000001"_s, u"Marlune"_s, u"MARIA"_s, today);
    EXPECT_EQ(atual(u"01"_s), Money::fromUnits(7));
    const auto row = db::fetchOne(db(), u"SELECT Quanti, SaldoAnterior, SaldoAtual FROM tbMovEstoq WHERE Tipdoc = 'INVENTARIO'"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(Money::fromDb(row->value(0)), Money::fromUnits(-2));
    EXPECT_EQ(Money::fromDb(row->value(1)), Money::fromUnits(9));
    EXPECT_EQ(Money::fromDb(row->value(2)), Money::fromUnits(7));
    EXPECT_EQ(value(u"SELECT Status FROM tbInventario01"_s).toInt(), 1);
    // a second confirmation is refused and moves nothing
    EXPECT_THROW(inv.ConfirmInventory(u"0001"_s, u"00000001"_s, u"Marlune"_s, u"MARIA"_s, today), std::runtime_error);
    EXPECT_EQ(atual(u"01"_s), Money::fromUnits(7));

    inv.ReverseInventory(u"0001"_s, u"00000001"_s, u"Marlune"_s, u"MARIA"_s, today);
    EXPECT_EQ(atual(u"01"_s), Money::fromUnits(9));
    EXPECT_EQ(value(u"SELECT Status FROM tbInventario01"_s).toInt(), 0);
    EXPECT_FALSE(inv.IsInventoryConfirmed(u"0001"_s, u"00000001"_s));
    EXPECT_THROW(inv.ReverseInventory(u"0001"_s, u"00000001"_s, u"Marlune"_s, u"MARIA"_s, today), std::runtime_error);
}

// An inventory of many lines: each stock row gets its own difference over
// the stock it holds at the confirmation, stamped as an entry or an exit by
// the difference's sign, a product counted without a stock row gets one,
// and each line one movement, numbered in the order of the codes; the
// reversal takes every line back.
TEST_F(Inventories, ManyLinesPostEachItsOwnDifferenceAndTheReversalTakesThemBack)
{
    constexpr int kLines = 203;
    auto code = [](int i) { return u"7893"_s + QString::number(i).rightJustified(4, u'0'); };
    // line i counted i % 5, holding i % 7 at the count and i % 3 more since;
    // every tenth without a stock row
    auto held = [](int i) { return i % 10 == 0 ? 0 : i % 7; };
    auto since = [](int i) { return i % 10 == 0 ? 0 : i % 3; };
    TdtmInventario inv(nucleo());
    for (int i = 0; i < kLines; ++i) {
        product(code(i), QString::number(5000 + i));
        if (i % 10 != 0)
            stock(u"01"_s, code(i), held(i));
        ASSERT_TRUE(inv.AddCountedQuantity(u"0001"_s, u"00000001"_s, QString(), code(i), today, Money::fromUnits(i % 5)));
    }
    inv.SaveHeader(u"0001"_s, u"00000001"_s, u"Marlune"_s, u"MARIA"_s);
    for (int i = 0; i < kLines; ++i)
        if (since(i))
            sql(u"UPDATE Estoq SET Atual = ? WHERE Codloj = '01' AND Codprd = ?"_s, {Money::fromUnits(held(i) + since(i)).toDb(), code(i)});
    inv.ConfirmInventory(u"0001"_s, u"00000001"_s, u"Marlune"_s, u"MARIA"_s, today);

    const auto rows = db::fetchAll(db(),
                                   u"SELECT e.Codprd, e.Atual, e.Dt_ent, e.Dt_sai, m.SaldoAnterior, m.Quanti, m.SaldoAtual, m.ID_Mov "
                                   "FROM Estoq e JOIN tbMovEstoq m ON m.Codprd = e.Codprd AND m.Tipdoc = 'INVENTARIO' "
                                   "WHERE e.Codloj = '01' AND e.Codprd LIKE '7893%' ORDER BY e.Codprd"_s);
    ASSERT_EQ(rows.size(), kLines);
    qint64 lastId = 0;
    int exits = 0;
    for (int i = 0; i < kLines; ++i) {
        SCOPED_TRACE(code(i).toStdString());
        const QSqlRecord& r = rows.at(i);
        const int before = held(i) + since(i), diff = i % 5 - held(i);
        EXPECT_EQ(r.value(0).toString(), code(i));
        EXPECT_EQ(Money::fromDb(r.value(1)), Money::fromUnits(before + diff));
        EXPECT_EQ(r.isNull(2), diff < 0) << "entry date";
        EXPECT_EQ(r.isNull(3), diff >= 0) << "exit date";
        EXPECT_EQ(Money::fromDb(r.value(4)), Money::fromUnits(before));
        EXPECT_EQ(Money::fromDb(r.value(5)), Money::fromUnits(diff));
        EXPECT_EQ(Money::fromDb(r.value(6)), Money::fromUnits(before + diff));
        EXPECT_GT(r.value(7).toLongLong(), lastId);
        lastId = r.value(7).toLongLong();
        exits += diff < 0 ? 1 : 0;
    }
    // more lines of each stamp than one statement writes on SQLite
    EXPECT_GT(exits, 64);
    EXPECT_GT(kLines - exits, 64);

    inv.ReverseInventory(u"0001"_s, u"00000001"_s, u"Marlune"_s, u"MARIA"_s, today);
    for (int i = 0; i < kLines; ++i)
        EXPECT_EQ(atual(u"01"_s, code(i)), Money::fromUnits(held(i) + since(i))) << code(i).toStdString();
    EXPECT_EQ(movements(u"INVENTARIO"_s), kLines);
}

// A confirmation is refused by the header's status, or by the lines' when
// the header is open or missing; a reversal wants a confirmed header. A
// refusal moves nothing.
TEST_F(Inventories, ConfirmationAndReversalRefusedByTheStatusFound)
{
    struct Case {
        const char* name;
        bool header;
        int headerStatus, linesStatus;
        bool confirm;
        QString refusal;
    };
    const Case cases[] = {
        {"confirmed header", true, 1, 1, true, inventory::texts::ListConfirmed},
        {"open header, confirmed lines", true, 0, 1, true, inventory::texts::AlreadyConfirmed},
        {"no header, confirmed lines", false, 0, 1, true, inventory::texts::AlreadyConfirmed},
        {"reversal of an open header", true, 0, 1, false, inventory::texts::NotConfirmed},
        {"reversal without a header", false, 0, 1, false, inventory::texts::NotConfirmed},
    };
    TdtmInventario inv(nucleo());
    ASSERT_TRUE(inv.AddCountedQuantity(u"0001"_s, u"00000001"_s, QString(), u"789100"_s, today, Money::fromUnits(4)));
    inv.SaveHeader(u"0001"_s, u"00000001"_s, u"Marlune"_s, u"MARIA"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql(u"DELETE FROM tbInventario01"_s);
        if (c.header)
            inv.SaveHeader(u"0001"_s, u"00000001"_s, u"Marlune"_s, u"MARIA"_s);
        sql(u"UPDATE tbInventario01 SET Status = ?"_s, {c.headerStatus});
        sql(u"UPDATE tbInventario02 SET STATUS = ?"_s, {c.linesStatus});
        try {
            if (c.confirm)
                inv.ConfirmInventory(u"0001"_s, u"00000001"_s, u"Marlune"_s, u"MARIA"_s, today);
            else
                inv.ReverseInventory(u"0001"_s, u"00000001"_s, u"Marlune"_s, u"MARIA"_s, today);
            ADD_FAILURE() << "not refused";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromStdString(e.what()), c.refusal);
        }
        EXPECT_EQ(atual(u"01"_s), Money::fromUnits(10));
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbMovEstoq"_s).toInt(), 0);
    }
}

// A confirmation or reversal that fails at its last statement, after the
// stock routine moved every line, keeps none of it: the stock, the
// movements and the header stay as they were, and the retry goes through.
TEST_F(Inventories, AConfirmationOrReversalThatFailsAtItsEndKeepsNothing)
{
    sql(u"UPDATE Estoq SET Atual = ? WHERE Codloj = '01' AND Codprd = '789100'"_s, {Money::fromUnits(12).toDb()});
    TdtmInventario inv(nucleo());
    inv.AddCountedQuantity(u"0001"_s, u"00000001"_s, QString(), u"789100"_s, today, Money::fromUnits(10));
    inv.SaveHeader(u"0001"_s, u"00000001"_s, u"Marlune"_s, u"MARIA"_s);
    struct Case {
        const char* name;
        bool confirm;
        QString failing;   // the start of the statement that fails
        Money stockBefore, stockAfter;
        int movementsBefore, statusBefore;
    };
    const Case cases[] = {
        {"confirmation", true, u"UPDATE tbInventario02 SET STATUS = 1"_s, Money::fromUnits(12), Money::fromUnits(10), 0, 0},
        {"reversal", false, u"UPDATE tbInventario02 SET STATUS = 0"_s, Money::fromUnits(10), Money::fromUnits(12), 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto post = [&] {
            if (c.confirm)
                inv.ConfirmInventory(u"0001"_s, u"00000001"_s, u"Marlune"_s, u"MARIA"_s, today);
            else
                inv.ReverseInventory(u"0001"_s, u"00000001"_s, u"Marlune"_s, u"MARIA"_s, today);
        };
        const int logs = value(u"SELECT COUNT(*) FROM tbLogSystem"_s).toInt();
        db::setStatementTracer([&](const QSqlDatabase&, const QString& sql, const QVariantList&, const QVariantMap&) {
            if (sql.startsWith(c.failing))
                throw db::Error(u"injected failure"_s);
        });
        EXPECT_THROW(post(), db::Error);
        db::setStatementTracer({});
        EXPECT_EQ(atual(u"01"_s), c.stockBefore);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbMovEstoq"_s).toInt(), c.movementsBefore);
        EXPECT_EQ(value(u"SELECT Status FROM tbInventario01"_s).toInt(), c.statusBefore);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbLogSystem"_s).toInt(), logs);
        post();
        EXPECT_EQ(atual(u"01"_s), c.stockAfter);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbMovEstoq"_s).toInt(), c.movementsBefore + 1);
        EXPECT_EQ(value(u"SELECT Status FROM tbInventario01"_s).toInt(), 1 - c.statusBefore);
    }
}

TEST_F(Inventories, KindOneReplaysTheMovementsSinceTheCount)
{
    setParameter(u"WJXInventarioTipo"_s, 1);
    const QDate day = today.addDays(-3);
    TdtmInventario inv(nucleo());
    inv.AddCountedQuantity(u"0001"_s, u"00000001"_s, QString(), u"789100"_s, day, Money::fromUnits(5));
    inv.SaveHeader(u"0001"_s, u"00000001"_s, u"Marlune"_s, u"MARIA"_s);
    document(1, u"000010"_s, QDateTime(day.addDays(1), QTime(10, 0)), 2);   // a sale of 2
    document(3, u"000020"_s, QDateTime(day.addDays(2), QTime(9, 30)), 4);   // a purchase of 4
    inv.ConfirmInventory(u"0001"_s, u"00000001"_s, u"Marlune"_s, u"MARIA"_s, day);
    EXPECT_EQ(atual(u"01"_s), Money::fromUnits(7));
    const auto rows = db::fetchAll(db(),
                                   u"SELECT Tipdoc, SaldoAtual FROM tbMovEstoq WHERE Codprd = '789100' ORDER BY Dtamov, ID_Mov"_s);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].value(0).toString(), u"INV."_s);
    EXPECT_EQ(rows[1].value(0).toString(), u"VENDA"_s);
    EXPECT_EQ(rows[2].value(0).toString(), u"COMPRA"_s);
    EXPECT_EQ(Money::fromDb(rows[2].value(1)), Money::fromUnits(7));
    // the product outside the inventory keeps its stock
    EXPECT_EQ(atual(u"01"_s, u"789200"_s), Money::fromUnits(10));
}

TEST_F(Inventories, JustificationsAndTheExportFile)
{
    TdtmInventario inv(nucleo());
    inv.AddCountedQuantity(u"0001"_s, u"00000001"_s, QString(), u"789100"_s, today, Money::fromUnits(3));
    inv.AddCountedQuantity(u"0001"_s, u"00000001"_s, QString(), u"789200"_s, today, (*Money::parseSql(u"0.5"_s)));
    EXPECT_EQ(inv.CountUnjustifiedDivergences(u"0001"_s, u"00000001"_s), 2);
    inv.SetObservation(u"0001"_s, u"00000001"_s, u"789100"_s, QString(u""_s));
    EXPECT_EQ(inv.CountUnjustifiedDivergences(u"0001"_s, u"00000001"_s), 1);   // an empty text justifies
    EXPECT_EQ(inv.ListDivergentItems(u"0001"_s, u"00000001"_s), 2);
    const QString path = QDir(folder()).filePath(u"contagem.txt"_s);
    inv.ExportCountList(u"0001"_s, u"00000001"_s, path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), u"789100\n789100\n789100\n"_s);
}

TEST_F(Inventories, LoadingFromTheCatalogueAddsEachProductOnce)
{
    // the catalogue's products with their model, brand, department and
    // sector; a line without brand leaves its product out
    insertRow(u"Marcas"_s, {{u"Codmar"_s, u"01"_s}, {u"Descri"_s, u"ACME"_s}});
    insertRow(u"Segmento"_s, {{u"Codseg"_s, u"01"_s}, {u"Nomseg"_s, u"DEPTO"_s}});
    insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"01"_s}, {u"Desgrp"_s, u"SETOR"_s}});
    insertRow(u"Modelo"_s, {{u"Codmod"_s, u"000001"_s}, {u"Codlin"_s, u"000123"_s}, {u"Reffab"_s, u"R1"_s}});
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000777"_s}, {u"Nomlin"_s, u"SEM MARCA"_s}, {u"Codseg"_s, u"01"_s}, {u"Codgrp"_s, u"01"_s}});
    insertRow(u"Modelo"_s, {{u"Codmod"_s, u"000002"_s}, {u"Codlin"_s, u"000777"_s}, {u"Reffab"_s, u"R2"_s}});
    sql(u"UPDATE Linhas SET Codmar = '01', Codseg = '01', Codgrp = '01' WHERE Codlin = '000123'"_s);
    sql(u"UPDATE Prodto SET CodMod = '000001'"_s);
    product(u"789300"_s, u"000125"_s);
    sql(u"UPDATE Prodto SET CodMod = '000002', Codlin = '000777' WHERE Codprd = '789300'"_s);
    stock(u"01"_s, u"789300"_s, 4);
    TdtmInventario inv(nucleo());
    inventory::CatalogueFilter f;
    EXPECT_EQ(inv.SearchCatalogueProducts(u"0001"_s, f, today), 2);
    f.brand = u"acme"_s;
    EXPECT_EQ(inv.SearchCatalogueProducts(u"0001"_s, f, today), 2);
    f.brand.clear();
    EXPECT_EQ(inv.LoadInventoryItems(u"0001"_s, u"00000001"_s, QString(), f, today, 0), 2);
    EXPECT_EQ(inv.LoadInventoryItems(u"0001"_s, u"00000001"_s, QString(), f, today, 0), 0);
    EXPECT_EQ(counted(u"00000001"_s, u"789100"_s), Money());
    EXPECT_EQ(Money::fromDb(value(u"SELECT qtd_sis FROM tbInventario02 WHERE Codprd = '789100'"_s)), Money::fromUnits(10));
    // an inactive size stays out; quantity mode 1 starts at the system quantity
    sql(u"UPDATE Prodto SET Codtam = '*M' WHERE Codprd = '789200'"_s);
    EXPECT_EQ(inv.SearchCatalogueProducts(u"0001"_s, f, today), 1);
    EXPECT_EQ(inv.LoadInventoryItems(u"0001"_s, u"00000002"_s, QString(), f, today, 1), 1);
    EXPECT_EQ(counted(u"00000002"_s, u"789100"_s), Money::fromUnits(10));
    // kind 1: no snapshot of the day reads 0, with the store row's prices
    setParameter(u"WJXInventarioTipo"_s, 1);
    EXPECT_EQ(inv.LoadInventoryItems(u"0001"_s, u"00000003"_s, QString(), f, today, 0), 1);
    const auto line = db::fetchOne(db(), u"SELECT qtd_sis, Prccus FROM tbInventario02 WHERE C_INV = '00000003'"_s);
    ASSERT_TRUE(line);
    EXPECT_EQ(Money::fromDb(line->value(0)), Money());
    EXPECT_EQ(Money::fromDb(line->value(1)), Money::fromUnits(5));
    // kind 0: the search lists a product without a stock row in the store
    // at 0, the load leaves it out
    setParameter(u"WJXInventarioTipo"_s, 0);
    product(u"789400"_s, u"000126"_s);
    sql(u"UPDATE Prodto SET CodMod = '000001' WHERE Codprd = '789400'"_s);
    EXPECT_EQ(inv.SearchCatalogueProducts(u"0001"_s, f, today), 2);
    bool listed = false;
    for (const QSqlRecord& r : inv.qrCadastro())
        if (r.value(u"codprd"_s).toString() == u"789400"_s)
            listed = Money::fromDb(r.value(u"Atual"_s)) == Money();
    EXPECT_TRUE(listed);
    EXPECT_EQ(inv.LoadInventoryItems(u"0001"_s, u"00000004"_s, QString(), f, today, 0), 1);
}

TEST_F(Inventories, TheTextConferenceListBreaksItsPages)
{
    for (int i = 0; i < 30; ++i)
        insertRow(u"tbInventario02"_s, {{u"CODEMP"_s, u"0001"_s}, {u"C_INV"_s, u"00000001"_s}, {u"DTAINV"_s, today.startOfDay()},
                                        {u"Codprd"_s, u"C"_s + QString::number(100 + i)}, {u"Cod_Produto"_s, QString::number(100 + i)},
                                        {u"DESPRD"_s, u"PRODUTO "_s + QString::number(100 + i)},
                                        {u"qtd_sis"_s, Money::fromUnits(i).toDb()}, {u"Prcven"_s, Money::fromUnits(3).toDb()}});
    TdtmInventario inv(nucleo());
    inv.OpenInventoryItems(u"0001"_s, u"00000001"_s, {});
    const QString path = QDir(folder()).filePath(u"Invent.txt"_s);
    inv.WriteConferenceText(path, u"LISTA PARA CONFERÊNCIA DE ESTOQUE"_s, u"LOJA CENTRO"_s, u"01"_s, 31,
                            QDateTime(QDate(2026, 12, 19), QTime(10, 0)));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList pages = QString::fromLatin1(f.readAll()).split(QChar(12));
    ASSERT_EQ(pages.size(), 3);   // two pages, and the line end after the last form feed
    EXPECT_EQ(pages[0].count(u"PRODUTO 1"_s), 22);
    EXPECT_TRUE(pages[1].contains(u"Pag. 002"_s));
    EXPECT_EQ(pages[1].count(u"PRODUTO 1"_s), 8);
    EXPECT_TRUE(pages[0].contains(u"LOJA CENTRO (01)"_s + QString(55, u' ') + u"Pag. 001"_s));
}

// A base inventory in which a product is missing: that product's previous
// difference becomes 0 and its line still records the base number; a
// product of the base brings its counted-minus-system difference.
TEST_F(Inventories, TheBaseInventoryIsRecordedOnEveryLine)
{
    TdtmInventario inv(nucleo());
    inv.AddCountedQuantity(u"0001"_s, u"00000001"_s, QString(), u"789100"_s, today, Money::fromUnits(4));   // of 10
    inv.AddCountedQuantity(u"0001"_s, u"00000002"_s, QString(), u"789100"_s, today, Money::fromUnits(1));
    inv.AddCountedQuantity(u"0001"_s, u"00000002"_s, QString(), u"789200"_s, today, Money::fromUnits(1));
    db::exec(db(), u"UPDATE tbInventario02 SET QtdDifAnterior = ? WHERE C_Inv = '00000002'"_s, {Money::fromUnits(5).toDb()});
    inv.AssociatePreviousInventory(u"0001"_s, u"00000001"_s, u"00000002"_s);
    const auto rows = db::fetchAll(db(), u"SELECT Codprd, idInvAnterior, QtdDifAnterior FROM tbInventario02 WHERE C_Inv = '00000002' "
                                         "ORDER BY Codprd"_s);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value(1).toString(), u"00000001"_s);
    EXPECT_EQ(Money::fromDb(rows[0].value(2)), Money::fromUnits(-6));
    EXPECT_EQ(rows[1].value(1).toString(), u"00000001"_s);
    EXPECT_EQ(Money::fromDb(rows[1].value(2)), Money());
}
