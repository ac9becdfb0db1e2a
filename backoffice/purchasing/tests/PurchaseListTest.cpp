// The purchase-notes list and its operations: F4 moves a note's goods into
// stock and turns its due dates into payables, F10 takes both back, DEL
// cancels a confirmed note or deletes a pending one; the grain dealer's
// payment plan (single payments, cheques, card instalments with the
// remainder on the last, the weekend rule) and its payables at
// confirmation; the filter flags and the search; the item-by-item check-in;
// the cost printout read back from its PDF.

#include "backoffice/purchasing/NoteCheckIn.h"
#include "backoffice/purchasing/PurchaseItemEntry.h"
#include "backoffice/purchasing/PurchaseNote.h"
#include "backoffice/purchasing/PurchaseNoteOperations.h"
#include "backoffice/purchasing/PurchaseNotesList.h"
#include "backoffice/purchasing/PurchasePaymentPlan.h"
#include "backoffice/purchasing/PurchasePrintouts.h"
#include "backoffice/purchasing/tests/PurchaseFixture.h"
#include "backoffice/stock/TdtmProduto.h"
#include "schema/procedures/Procedures.h"

#include "PdfTools.h"
#include "report/Renderer.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {
Money units(int n) { return Money::fromUnits(n); }
Money cents(int n) { return Money::fromCents(n); }
} // namespace

class PurchaseListTest : public PurchaseFixture {
protected:
    void SetUp() override
    {
        PurchaseFixture::SetUp();
        if (HasFatalFailure())
            return;
        schema::procedures::installCaller();
        // codes a reader sends: digits
        product(u"000101"_s, u"CAFE TORRADO"_s, 10);
        product(u"000102"_s, u"ACUCAR CRISTAL"_s, 4);
        list = std::make_unique<purchaselist::PurchaseNotesList>(nucleo(), state);
        ops = std::make_unique<purchaselist::PurchaseOperations>(nucleo(), *list, u"WJX"_s, u"ANA PAULA"_s, u"000"_s);
    }

    // A saved note with lines of 000101 (3 at 10,00) and 000102 (5 at 4,00).
    QString noteWithTwoLines(bool grain = false)
    {
        PurchaseNote note(nucleo(), u"WJX"_s, grain);
        EXPECT_TRUE(note.LoadByMode(0));
        note.header().supplier = u"0007"_s;
        note.header().cfop = u"1102"_s;
        note.header().carrier = u"001"_s;
        note.header().invoiceNumber = u"4455"_s;
        EXPECT_EQ(note.Salvar(), purchase::SaveResult::Saved);
        const auto enter = [&](const QString& code, Money quantity, Money cost) {
            PurchaseItemEntry entry(nucleo(), note.Key());
            EXPECT_EQ(entry.ReadCode(code), purchaseentry::Lookup::Found);
            responder->yes();
            EXPECT_EQ(entry.Register(quantity, cost, units(50), purchaseentry::PriceOf(cost, units(50)), u"09012100"_s),
                      purchaseentry::Registered::Written);
        };
        enter(u"000101"_s, units(3), units(10));
        enter(u"000102"_s, units(5), units(4));
        number = note.CurrentNumber();
        date = note.CurrentDate();
        return number;
    }
    void openList()
    {
        list->Open(date.date());
        ASSERT_TRUE(list->Locate(number, date.date(), u"01"_s));
    }
    Money stock(const QString& code)
    {
        return Money::fromDb(value(u"SELECT Atual FROM Estoq WHERE Codloj = '01' AND Codprd = ?"_s, {code}));
    }
    QStringList titles()
    {
        QStringList out;
        for (const QSqlRecord& r : db::fetchAll(db(), u"SELECT Numdpl, Vlrtit, Tipcob, CODEMP, Codfab FROM Duppag ORDER BY Numdpl"_s))
            out << r.value(0).toString() + u" "_s + Money::fromDb(r.value(1)).format(u"0.00") + u" "_s + r.value(2).toString() + u" "_s
                       + r.value(3).toString() + u" "_s + r.value(4).toString();
        return out;
    }

    purchaselist::FilterState state;
    std::unique_ptr<purchaselist::PurchaseNotesList> list;
    std::unique_ptr<purchaselist::PurchaseOperations> ops;
    QString number;
    QDateTime date;
};

TEST_F(PurchaseListTest, ConfirmationMovesStockAndCreatesTheDueDatesTitlesAndReversalTakesBothBack)
{
    noteWithTwoLines();
    // three due dates, a fourth left as the editor stores an unfilled one
    sql(u"UPDATE Notven SET TIPOCONTA = 3, CODBAN = '001', idCobranca = '0001', DVenc1 = '10/01/2027', TVenc1 = 'A', VVenc1 = ?, "
        "DVenc2 = '10/02/2027', TVenc2 = 'B', VVenc2 = ?, DVenc3 = '10/03/2027', TVenc3 = 'C', VVenc3 = ?, DVenc4 = '  /  /    ' "
        "WHERE Numnfi = ?"_s,
        {units(20).toDb(), units(20).toDb(), units(20).toDb(), number});
    openList();
    responder->yes();
    ops->Confirm();
    EXPECT_EQ(stock(u"000101"_s), units(13));
    EXPECT_EQ(stock(u"000102"_s), units(15));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbMovEstoq WHERE Tipdoc = 'COMPRA' AND Numdoc = ?"_s, {number}).toInt(), 2);
    EXPECT_EQ(value(u"SELECT Cupom FROM Notven WHERE Numnfi = ?"_s, {number}).toInt(), 1);
    EXPECT_EQ(titles(), (QStringList{u"A-1/3 20,00 DUP 0001 0007"_s, u"B-2/3 20,00 DUP 0001 0007"_s, u"C-3/3 20,00 DUP 0001 0007"_s}));
    EXPECT_EQ(value(u"SELECT Notfis FROM Duppag WHERE Numdpl = 'B-2/3'"_s).toString(), u"4455"_s);

    // a second confirmation is refused after the list is read again
    responder->clear();
    ops->Confirm();
    EXPECT_EQ(responder->lastText(), purchaselist::texts::AlreadyConfirmed);
    EXPECT_EQ(titles().size(), 3);

    responder->yes();
    ops->Reverse();
    EXPECT_EQ(stock(u"000101"_s), units(10));
    EXPECT_EQ(stock(u"000102"_s), units(10));
    EXPECT_TRUE(titles().isEmpty());
    EXPECT_EQ(value(u"SELECT COALESCE(Cupom, 0) FROM Notven WHERE Numnfi = ?"_s, {number}).toInt(), 0);
    // a pending note is not reversed
    responder->clear();
    ops->Reverse();
    EXPECT_EQ(responder->lastText(), purchaselist::texts::ReverseNotConfirmed);
}

TEST_F(PurchaseListTest, ANoteWithoutItemsOrWithAnUnstockedItemIsNotConfirmed)
{
    noteWithTwoLines();
    openList();
    sql(u"DELETE FROM Estoq WHERE Codprd = '000102'"_s);
    ops->Confirm();
    EXPECT_EQ(responder->lastText(), purchaselist::texts::ItemsNotStocked);
    sql(u"DELETE FROM Iteven WHERE Numnfi = ?"_s, {number});
    responder->yes();
    ops->Confirm();
    EXPECT_EQ(responder->lastText(), purchaselist::texts::NoItems);
    EXPECT_EQ(value(u"SELECT COALESCE(Cupom, 0) FROM Notven WHERE Numnfi = ?"_s, {number}).toInt(), 0);
}

TEST_F(PurchaseListTest, DeleteRemovesAPendingNoteAndCancelsAConfirmedOne)
{
    noteWithTwoLines();
    openList();
    responder->yes();
    ops->Confirm();
    responder->yes();
    ops->Delete(date.date());
    EXPECT_EQ(value(u"SELECT Cancelado FROM Notven WHERE Numnfi = ?"_s, {number}).toInt(), 1);
    EXPECT_EQ(stock(u"000101"_s), units(10));
    responder->clear();
    ops->Delete(date.date());
    EXPECT_EQ(responder->lastText(), purchaselist::texts::AlreadyCancelled);

    noteWithTwoLines();
    openList();
    responder->yes();
    ops->Delete(date.date());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven WHERE Numnfi = ?"_s, {number}).toInt(), 0);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Iteven WHERE Numnfi = ?"_s, {number}).toInt(), 0);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao LIKE 'Realizando Exclusão da Nota de Compra: %'"_s).toInt(), 1);
}

TEST_F(PurchaseListTest, TheFilterFlagsAndTheSearchNarrowTheList)
{
    noteWithTwoLines();
    const QString first = number;
    noteWithTwoLines();
    list->Open(date.date());
    ASSERT_TRUE(list->Locate(first, date.date(), u"01"_s));
    responder->yes();
    ops->Confirm();
    struct Case {
        const char* name;
        bool confirmed, pending;
        int rows;
    };
    for (const Case& c : {Case{"neither", false, false, 2}, Case{"both", true, true, 2}, Case{"confirmed", true, false, 1},
                          Case{"pending", false, true, 1}}) {
        SCOPED_TRACE(c.name);
        state.confirmedOnly = c.confirmed;
        state.pendingOnly = c.pending;
        list->Ativa_Consulta_Notas();
        EXPECT_EQ(list->rows().size(), c.rows);
    }
    state.confirmedOnly = state.pendingOnly = false;
    state.supplier = u"sul"_s;
    list->Ativa_Consulta_Notas();
    EXPECT_EQ(list->rows().size(), 2);
    state.supplier = u"NORTE"_s;
    list->Ativa_Consulta_Notas();
    EXPECT_TRUE(list->rows().isEmpty());

    sql(u"UPDATE Notven SET Vlrnfi = ? WHERE Status = 3"_s, {units(50).toDb()});
    const purchaselist::SearchResult found = purchaselist::SearchNotes(nucleo(), QString(), QDate(), QString());
    ASSERT_EQ(found.rows.size(), 2);
    EXPECT_EQ(found.Summary().toStdString(), "Registros Encontrados: 2 - Total: 100,00");
    purchaselist::PickSearchResult(*list, found.rows.at(1));
    EXPECT_EQ(state.from, state.to);
    ASSERT_NE(list->currentRow(), nullptr);
    EXPECT_EQ(list->currentRow()->value(u"Numnfi"_s).toString(), number);
    EXPECT_EQ(purchaselist::OrderByClause(2), u"Order by F.Razsoc,P1.Dtanfi,P1.Numnfi,Fantasia"_s);
    EXPECT_EQ(purchaselist::OrderByClause(9), u"Order by Fantasia,P1.Numnfi,P1.Dtanfi,F.Razsoc"_s);
}

TEST_F(PurchaseListTest, AGrainDealersCardPlanSplitsTheRemainderOntoTheLastAndBecomesThePayables)
{
    setParameter(u"GeralProdutoTipoCadastro"_s, 2);
    noteWithTwoLines(true);
    paymentplan::Note n{number, u"01"_s, u"4455"_s, u"0007"_s, u"0001"_s, date, date.date(), units(100), Money(), Money()};
    paymentplan::PaymentPlan plan(nucleo(), n, u"WJX"_s, u"ANA PAULA"_s);
    plan.Start();
    ASSERT_EQ(plan.Choose(u"6"_s), paymentplan::PaymentPlan::ChooseResult::Chosen);
    EXPECT_EQ(plan.kind()->text, u"CAR"_s);
    const QDate friday(2027, 1, 8);
    plan.AddCardInstalments(units(100), 3, 30, friday);
    QStringList rows;
    for (const QSqlRecord& r : db::fetchAll(db(), u"SELECT Titulo, valorTitulo, dtVencimento FROM tbPagtoCompra ORDER BY Parcela"_s))
        rows << r.value(0).toString() + u" "_s + Money::fromDb(r.value(1)).format(u"0.00") + u" "_s
                    + db::toDate(r.value(2)).toString(u"dd/MM/yyyy"_s);
    // 07/02/2027 is a Sunday, moved to the Monday
    EXPECT_EQ(rows, (QStringList{u"4455-01/03 33,33 08/02/2027"_s, u"4455-02/03 33,33 09/03/2027"_s, u"4455-03/03 33,34 08/04/2027"_s}));
    EXPECT_EQ(plan.Balance(), Money());
    EXPECT_EQ(plan.Close(), paymentplan::PaymentPlan::Finish::Done);

    openList();
    responder->yes();
    ops->Confirm();
    EXPECT_EQ(titles(), (QStringList{u"4455-01/03 33,33 CAR 0001 0007"_s, u"4455-02/03 33,33 CAR 0001 0007"_s,
                                     u"4455-03/03 33,34 CAR 0001 0007"_s}));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbPagtoCompra WHERE Faturado = 1"_s).toInt(), 3);
    // reversed and confirmed again: the plan stays billed, no new titles
    responder->yes();
    ops->Reverse();
    EXPECT_TRUE(titles().isEmpty());
    responder->yes();
    ops->Confirm();
    EXPECT_TRUE(titles().isEmpty());
    // "FECHAR" erases the plan
    plan.Cancel();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbPagtoCompra"_s).toInt(), 0);
}

TEST_F(PurchaseListTest, ChequesOfferTheShareAndTheLastTakesTheRemainder)
{
    noteWithTwoLines(true);
    paymentplan::Note n{number, u"01"_s, u"4455"_s, u"0007"_s, u"0001"_s, date, date.date(), units(300), Money(), Money()};
    paymentplan::PaymentPlan plan(nucleo(), n, u"WJX"_s, u"ANA PAULA"_s);
    plan.Start();
    EXPECT_EQ(plan.Choose(u"12"_s), paymentplan::PaymentPlan::ChooseResult::NotRegistered);
    EXPECT_EQ(plan.Choose(u"1234"_s), paymentplan::PaymentPlan::ChooseResult::Invalid);
    ASSERT_EQ(plan.Choose(u"001"_s), paymentplan::PaymentPlan::ChooseResult::Chosen);
    const QDate friday(2027, 1, 8);
    auto step = plan.AddSeriesEntry(units(300), 3, units(150), friday, u"OBS"_s, 30, friday);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->nextOffered, units(75));
    EXPECT_FALSE(step->lastIsFixed);
    EXPECT_EQ(step->nextDue, QDate(2027, 3, 9));   // today + 60 days, a Sunday, moved to the Monday
    step = plan.AddSeriesEntry(units(300), 3, step->nextOffered, step->nextDue, u"OBS"_s, 30, friday);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->nextOffered, units(75));
    EXPECT_TRUE(step->lastIsFixed);
    EXPECT_EQ(plan.Close(), paymentplan::PaymentPlan::Finish::Short);
    step = plan.AddSeriesEntry(units(300), 3, cents(1), step->nextDue, QString(), 30, friday);   // the last: the remainder, whatever typed
    ASSERT_TRUE(step);
    EXPECT_TRUE(step->finished);
    EXPECT_FALSE(plan.AddSeriesEntry(units(300), 3, units(1), friday, QString(), 30, friday));
    EXPECT_EQ(plan.Paid(), units(300));
    EXPECT_EQ(value(u"SELECT valorTitulo FROM tbPagtoCompra WHERE Parcela = '03'"_s).toString().isEmpty(), false);
    EXPECT_EQ(Money::fromDb(value(u"SELECT valorTitulo FROM tbPagtoCompra WHERE Parcela = '03'"_s)), units(75));
    // a single payment numbered 01 again breaks the plan's key
    ASSERT_EQ(plan.Choose(u"002"_s), paymentplan::PaymentPlan::ChooseResult::Chosen);
    EXPECT_ANY_THROW(plan.AddSinglePayment(units(10), 1, 0, QString(), friday));
    EXPECT_EQ(plan.Paid(), units(300));

    struct Day {
        QDate in, out;
    };
    for (const Day& d : {Day{QDate(2027, 1, 9), QDate(2027, 1, 11)}, Day{QDate(2027, 1, 10), QDate(2027, 1, 11)},
                         Day{QDate(2027, 1, 8), QDate(2027, 1, 8)}})
        EXPECT_EQ(paymentplan::MoveOffWeekend(d.in), d.out);
}

TEST_F(PurchaseListTest, TheCheckInMarksTheNoteOnlyWhenEveryCountMatches)
{
    noteWithTwoLines();
    checkin::Document doc{number, u"01"_s, 0, 3, date, u"ANA PAULA"_s, u"WJX"_s, u"0007"_s};
    checkin::NoteCheckIn check(nucleo(), doc);
    check.Load();
    ASSERT_EQ(check.state(), checkin::NoteCheckIn::State::Loaded);
    ASSERT_EQ(check.lines().size(), 2);
    EXPECT_TRUE(check.partiesText().startsWith(u"Origem: 01 - "_s));
    const auto noLot = [](const QString&) { return std::optional<QString>(); };

    // a foreign code raises the alert and locks the reading until "Parar"
    EXPECT_FALSE(check.ReadCode(u"9999999999999"_s, noLot));
    EXPECT_EQ(check.alert(), checkin::texts::NotInDocument);
    EXPECT_FALSE(check.readingAllowed());
    EXPECT_FALSE(check.ReadCode(u"101"_s, noLot));
    EXPECT_FALSE(check.Stop());
    EXPECT_TRUE(check.readingAllowed());

    ASSERT_TRUE(check.SetQuantity(u"3"_s));
    EXPECT_TRUE(check.ReadCode(u"101"_s, noLot));   // padded to 000101
    EXPECT_EQ(check.quantity(), units(1));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(check.ReadCode(u"000102"_s, noLot));
    EXPECT_EQ(check.Confirm(), checkin::NoteCheckIn::Confirmation::Alerted);
    EXPECT_EQ(check.alert(), checkin::texts::Divergent);
    EXPECT_EQ(value(u"SELECT COALESCE(Conferido, 0) FROM Notven WHERE Numnfi = ?"_s, {number}).toInt(), 0);
    check.Stop();
    EXPECT_TRUE(check.ReadCode(u"000102"_s, noLot));
    responder->yes();
    EXPECT_EQ(check.Confirm(), checkin::NoteCheckIn::Confirmation::Checked);
    EXPECT_EQ(value(u"SELECT Conferido FROM Notven WHERE Numnfi = ?"_s, {number}).toInt(), 1);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao = ?"_s,
                    {u"Realizando operacao de check-in da COMPRA: "_s + number + u"; Loja: 01;"_s})
                  .toInt(),
              1);

    // a collector file of five codes, one foreign: four counted, the alert stays
    checkin::NoteCheckIn file(nucleo(), doc);
    file.Load();
    QTemporaryDir dir;
    QFile codes(dir.filePath(u"coletor.txt"_s));
    ASSERT_TRUE(codes.open(QIODevice::WriteOnly));
    codes.write("000101\n000102\n7890000000000\n000102\n000101\n");
    codes.close();
    EXPECT_EQ(file.ImportCollectorFile(codes.fileName()), 4);
    EXPECT_EQ(file.alert(), checkin::texts::NotInDocument);
    EXPECT_EQ(file.lines().at(0).counted + file.lines().at(1).counted, units(4));
    // a code longer than the collector's twenty characters refuses the file,
    // naming its line, and counts nothing of it
    checkin::NoteCheckIn longer(nucleo(), doc);
    longer.Load();
    QFile wide(dir.filePath(u"longo.txt"_s));
    ASSERT_TRUE(wide.open(QIODevice::WriteOnly));
    wide.write("000101\n\n123456789012345678901\n000102\n");
    wide.close();
    try {
        longer.ImportCollectorFile(wide.fileName());
        ADD_FAILURE() << "a 21-character line was taken";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(u"LINHA 3 "_s)) << e.what();
    }
    EXPECT_EQ(longer.lines().at(0).counted + longer.lines().at(1).counted, Money());

    // F8 again: refused without re-checking, asked with it
    setParameter(u"PermiteReconferirTransferencia"_s, 0);
    openList();
    EXPECT_FALSE(ops->CheckIn());
    EXPECT_EQ(responder->lastText().toStdString(), purchaselist::texts::AlreadyChecked.toStdString());
    setParameter(u"PermiteReconferirTransferencia"_s, 1);
    responder->ok();
    EXPECT_TRUE(ops->CheckIn());
}

TEST_F(PurchaseListTest, LotsAreCheckedPerReadAndWithdrawnOnConfirmation)
{
    noteWithTwoLines();
    insertRow(u"tbLoteProduto"_s, {{u"CodigoBarras"_s, u"000102"_s}, {u"CodigoProduto"_s, u"000102"_s}, {u"idLote"_s, u"L1"_s},
                                   {u"Qtd"_s, units(4).toDb()},
                                   {u"MesValidade"_s, u"12"_s}, {u"AnoValidade"_s, u"2028"_s}, {u"MesFabricacao"_s, u"01"_s},
                                   {u"AnoFabricacao"_s, u"2026"_s}, {u"idEmpresa"_s, u"0001"_s}, {u"idEstoque"_s, u"0001"_s}});
    checkin::NoteCheckIn check(nucleo(), {number, u"01"_s, 0, 3, date, u"ANA PAULA"_s, u"WJX"_s, u"0007"_s});
    check.Load();
    const auto lot = [](const QString&) { return std::optional<QString>(u"L1"_s); };
    const auto none = [](const QString&) { return std::optional<QString>(); };
    EXPECT_FALSE(check.ReadCode(u"000102"_s, none));
    EXPECT_EQ(responder->lastText(), checkin::texts::NoLot);
    check.SetQuantity(u"5"_s);
    EXPECT_FALSE(check.ReadCode(u"000102"_s, lot));
    EXPECT_EQ(responder->lastText(), checkin::texts::LotShort);
    // two reads of 3 each pass against 4
    check.SetQuantity(u"3"_s);
    EXPECT_TRUE(check.ReadCode(u"000102"_s, lot));
    EXPECT_TRUE(check.ReadCode(u"000102"_s, lot));   // 1 more
    check.SetQuantity(u"3"_s);
    EXPECT_TRUE(check.ReadCode(u"000101"_s, none));
    check.SetQuantity(u"1"_s);
    EXPECT_TRUE(check.ReadCode(u"000102"_s, lot));
    responder->yes();
    ASSERT_EQ(check.Confirm(), checkin::NoteCheckIn::Confirmation::Checked);
    EXPECT_EQ(Money::fromDb(value(u"SELECT Qtd FROM tbLoteProduto WHERE idLote = 'L1'"_s)), units(-1));
    EXPECT_EQ(checkin::PadCode(u"123"_s, 0), u"000123"_s);
    EXPECT_EQ(checkin::PadCode(u"123"_s, 1), u"0000000123"_s);
    EXPECT_EQ(checkin::PadCode(u"7891234567895"_s, 0), u"7891234567895"_s);
    EXPECT_FALSE(checkin::PadCode(u"12A"_s, 0));
}

TEST_F(PurchaseListTest, TheCostPrintoutShowsTheCostColumnsAndTheirSums)
{
    noteWithTwoLines();
    TdtmProduto products(nucleo());
    ASSERT_GT(products.OpenNoteForPrint(u"D"_s, {u"01"_s, number, date, 3}), 0);
    purchaseprint::NoteLayout cost;
    cost.showSale = false;
    const report::Document doc = cost.Build(products.qrNota(), number, QDateTime(QDate(2027, 1, 8), QTime(9, 0)));
    QTemporaryDir dir;
    const QString file = dir.filePath(u"custo.pdf"_s);
    report::writePdf(doc, file);
    const QString text = reporttest::pdfText(file);
    EXPECT_TRUE(text.contains(u"NOTA DE COMPRA - "_s + number)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Custo"_s));
    EXPECT_FALSE(text.contains(u"Venda"_s));
    EXPECT_TRUE(text.contains(u"Qtd.: 8"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Total Custo: 50,00"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"CAFE TORRADO"_s));
    EXPECT_TRUE(text.contains(u"30,00"_s));   // the first line's total

    // the grain dealers' layout: company block, payments, totals, signature
    purchaseprint::GrainNoteLayout grain;
    grain.showSale = false;
    grain.company = {u"LOJA CENTRO LTDA"_s, u"CNPJ: 11.222.333/0001-81"_s};
    grain.payments1 = {u"001 - DINHEIRO  R$ 30,00"_s};
    grain.payments2 = {u"002 - CHEQUE  R$ 20,00"_s};
    const QString grainFile = dir.filePath(u"cerealista.pdf"_s);
    report::writePdf(grain.Build(products.qrNota(), number, QDateTime::currentDateTime()), grainFile);
    const QString gt = reporttest::pdfText(grainFile);
    for (const QString& expected : {u"COMPRA: "_s + number, u"LOJA CENTRO LTDA"_s, u"Pagamento:"_s, u"002 - CHEQUE R$ 20,00"_s, u"S E M V A L O R F I S C A L"_s,
                                    u"Itens........: 2"_s, u"ASSINATURA"_s})
        EXPECT_TRUE(gt.contains(expected)) << expected.toStdString() << "\n" << gt.toStdString();
    EXPECT_FALSE(gt.contains(u"Venda"_s));

    list->Open(date.date());
    purchaseprint::ListLayout lists{u"LOJA CENTRO LTDA"_s, state.from, state.to};
    const QString grouped = dir.filePath(u"fornecedor.pdf"_s);
    report::writePdf(lists.BySupplier(list->rows(), QDateTime::currentDateTime()), grouped);
    const QString g = reporttest::pdfText(grouped);
    EXPECT_TRUE(g.contains(u"RESUMO FORNECEDOR: 1"_s)) << g.toStdString();
    EXPECT_TRUE(g.contains(u"PEND."_s));
}

TEST_F(PurchaseListTest, TheImporterStartsFromTheProgramFolderWithTheArgumentList)
{
    QTemporaryDir folder;
    QStringList started;
    const auto start = [&](const QString& path, const QStringList& args) {
        started << path << args;
        return true;
    };
    EXPECT_FALSE(ops->StartImporter(folder.path(), start, {u"--config"_s, u"/srv/loja/config.ini"_s}));
    EXPECT_EQ(responder->lastText(), purchaselist::texts::ImporterMissing);
    EXPECT_TRUE(started.isEmpty());
    QFile program(folder.filePath(u"Xmporta"_s));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    EXPECT_TRUE(ops->StartImporter(folder.path(), start, {u"--config"_s, u"/srv/loja/config.ini"_s}));
    EXPECT_EQ(started, (QStringList{folder.filePath(u"Xmporta"_s), u"--config"_s, u"/srv/loja/config.ini"_s}));
}

TEST_F(PurchaseListTest, TheListPrintoutShowsTheInstalmentLinesByTheFirstAndSeventhValue)
{
    noteWithTwoLines();
    const QString first = number;
    sql(u"UPDATE Notven SET BCIcms = ?, VIcms = ?, VlrNotificacao = ?, DVenc1 = '10/01/2027', VVenc1 = ?, DVenc6 = '10/06/2027', VVenc6 = ? "
        "WHERE Numnfi = ?"_s,
        {units(100).toDb(), units(18).toDb(), units(7).toDb(), units(30).toDb(), units(20).toDb(), first});
    noteWithTwoLines();
    sql(u"UPDATE Notven SET DVenc7 = '10/07/2027', VVenc7 = ?, DVenc3 = '10/03/2027', VVenc3 = ? WHERE Numnfi = ?"_s,
        {units(33).toDb(), units(27).toDb(), number});
    list->Open(date.date());
    purchaseprint::ListLayout lists{u"LOJA CENTRO LTDA"_s, state.from, state.to};
    QTemporaryDir dir;
    const QString file = dir.filePath(u"lista.pdf"_s);
    report::writePdf(lists.General(list->rows(), QDateTime::currentDateTime()), file);
    const QString t = reporttest::pdfText(file);
    for (const QString& expected : {u"NOTAS DE COMPRA DE PRODUTOS"_s, u"Base ICMS"_s, u"Valor ICMS"_s, u"10/01/2027 - 30,00"_s, u"10/06/2027 - 20,00"_s,
                                    u"10/03/2027 - 27,00"_s, u"10/07/2027 - 33,00"_s, u"Resumo de Notas de Compra ==>"_s, u"PEND."_s})
        EXPECT_TRUE(t.contains(expected)) << expected.toStdString() << "\n" << t.toStdString();
    // the first note's one line, the second's two (its first instalment is zero)
    EXPECT_EQ(t.count(u"Venctos.=>"_s), 2);
    const QStringList lines = t.split(u'\n');
    int seventh = -1, third = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(u"10/07/2027"_s))
            seventh = i;
        if (lines.at(i).contains(u"10/03/2027"_s))
            third = i;
    }
    EXPECT_GT(seventh, third) << "instalment 7 on the second line";
}
