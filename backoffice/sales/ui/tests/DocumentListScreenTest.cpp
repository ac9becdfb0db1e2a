// The document list's window: the pages after "&OK", the confirmed page's
// totals, "&CANCEL." on a confirmed sale of page 2, F1 on two selected rows
// and F9 writing the Sintegra file and handing it to the viewer.

#include "backoffice/general/Pickers.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/sales/DeliveryData.h"
#include "backoffice/sales/SaleNoteOperations.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/sales/tests/NoteOperationsFixture.h"
#include "backoffice/sales/ui/TfrmListaNotas.h"
#include "backoffice/testing/RecordingPageOutput.h"
#include "report/PageOutput.h"
#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/Dialect.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "core/TNucleo.h"
#include "core/access/LoginSession.h"
#include "core/ui/FormKeys.h"
#include "core/ui/ListCells.h"
#include "core/ui/Screens.h"
#include "sped/sintegra/PrinterDays.h"

#include <QAction>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QProcess>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QMenu>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QTest>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

void key(QWidget* w, int k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

class DocumentListScreen : public NoteOperationsFixture {
protected:
    void SetUp() override
    {
        NoteOperationsFixture::SetUp();
        if (HasFatalFailure())
            return;
        sql(u"UPDATE Notven SET Cupom = 1, CodCaixa = '01', Horven = '10:30:00', NumeroNF = '000123' WHERE Numnfi = '000010'"_s);
        sql(u"UPDATE Iteven SET PrecoTotal = PRCVEN * Quanti / 10000, Icms = 18"_s);
        salenotes::PostDocumentStock(nucleo(), *db::fetchOne(db(), u"SELECT * FROM Notven WHERE Numnfi = '000010'"_s), u"C"_s,
                                     u"VENDA"_s, u"ANA"_s, u"WJX"_s);
        insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000011"_s}, {u"Dtanfi"_s, noteDate}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                                {u"Vlrnfi"_s, Money::fromUnits(30).toDb()}, {u"Cupom"_s, 1}, {u"Cancelado"_s, 0},
                                {u"CodCaixa"_s, u"01"_s}, {u"Horven"_s, u"11:00:00"_s}});
        window = std::make_unique<TfrmListaNotas>(nucleo());
        auto& h = window->actions().hooks();
        h.askPermission = [](const QString&) { return true; };
        h.askReason = [] { return std::optional<QString>(u"DESISTIU"_s); };
        h.askSeller = [this](const QSqlRecord& d) {
            asked << salenotes::NumberOf(d);
            return std::optional<QString>(u"00007"_s);
        };
        window->openFile = [this](const QString& path) { opened << path; };
        window->chooseSintegraFile = [this] { return sintegraPath; };
        showDay(*window);
        window->pages->setCurrentIndex(documentlist::Confirmed);
        responder->clear();
    }
    // The list shown on the note's day, store 01, every till and operator.
    void showDay(TfrmListaNotas& list)
    {
        list.show();
        list.edDataIni->setDate(noteDate.date());
        list.edDataFim->setDate(noteDate.date());
        list.edLoja->setText(u"01"_s);
        list.edCaixa->clear();
        list.edOperador->clear();
        list.btnOK->click();
    }
    void TearDown() override
    {
        window.reset();
        NoteOperationsFixture::TearDown();
    }

    std::unique_ptr<TfrmListaNotas> window;
    QStringList asked, opened;
    QTemporaryDir chosen;
    QString sintegraPath = chosen.filePath(u"Sintegra da loja.txt"_s);
};

// The window's buttons by keyboard, as every program installs its keys:
// each reached by Tab with its key; Enter on the focused "&OK" lists the
// days typed (none on the next day, the note's day again).
TEST_F(DocumentListScreen, TheButtonsAreReachedByTabAndPressedByEnter)
{
    formkeys::installConventions();
    EXPECT_EQ(formkeys::keyboardMisses(window.get()), QStringList());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTableWidget* g = window->grids[documentlist::Confirmed];
    ASSERT_EQ(g->rowCount(), 2);
    const auto pressOk = [&] {
        window->btnOK->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), window->btnOK);
        QTest::keyClick(window->btnOK, Qt::Key_Return);
    };
    window->edDataIni->setDate(noteDate.date().addDays(1));
    window->edDataFim->setDate(noteDate.date().addDays(1));
    pressOk();
    EXPECT_EQ(g->rowCount(), 0);
    window->edDataIni->setDate(noteDate.date());
    window->edDataFim->setDate(noteDate.date());
    pressOk();
    EXPECT_EQ(g->rowCount(), 2);
}

// The list with the look the programs install: the documents' days in
// every column whose heading names a date show as dd/mm/aaaa, on either
// engine (SQLite keeps them as ISO text).
TEST_F(DocumentListScreen, TheDocumentsDaysShowAsBrazilianDates)
{
    coreui::installLook();
    TfrmListaNotas list(nucleo());
    showDay(list);
    QTableWidget* g = list.grids[documentlist::Confirmed];
    ASSERT_GE(g->rowCount(), 1);
    const QRegularExpression brazilian(u"^\\d\\d/\\d\\d/\\d{4}( \\d\\d:\\d\\d)?$"_s);
    QStringList dates, wrong;
    for (int c = 0; c < g->columnCount(); ++c) {
        auto* heading = g->horizontalHeaderItem(c);
        if (g->isColumnHidden(c) || !heading
            || !(heading->text().contains(u"DATA"_s, Qt::CaseInsensitive) || heading->text().contains(u"EMISS"_s, Qt::CaseInsensitive)
                 || heading->text().compare(u"DIA"_s, Qt::CaseInsensitive) == 0))
            continue;
        dates << heading->text();
        for (int r = 0; r < g->rowCount(); ++r) {
            const QString shown = listcells::shownText(g, g->model()->index(r, c));
            if (!shown.isEmpty() && !brazilian.match(shown).hasMatch())
                wrong << heading->text() + u": "_s + shown;
        }
    }
    EXPECT_FALSE(dates.isEmpty());
    EXPECT_EQ(wrong.join(u", "_s).toStdString(), "");
}

TEST_F(DocumentListScreen, CancelOnTheConfirmedPageReturnsTheStock)
{
    QTableWidget* g = window->grids[documentlist::Confirmed];
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(window->totals[documentlist::Confirmed]->text(), u"Notas: 2 Total: 200,00 Ticket Médio: 100,00 "_s);
    EXPECT_EQ(g->item(0, 0)->text(), u"000010"_s);
    EXPECT_EQ(stock(u"P1"_s), Money::fromUnits(2));
    g->setCurrentCell(0, 0);
    responder->yes();
    window->btnCancelar->click();
    EXPECT_EQ(stock(u"P1"_s), Money::fromUnits(3));
    EXPECT_EQ(count(u"tbContasReceber"_s), 0);
    EXPECT_EQ(flagOf(u"Cancelado"_s), 1);
    EXPECT_EQ(g->rowCount(), 1);
    EXPECT_EQ(window->grids[documentlist::Cancelled]->rowCount(), 1);
}

// The page holds what it shows; a key or button acts on the sale as it
// stands now. Another workstation deletes the listed 000011: the cancel
// button refuses it by name and cancels nothing.
TEST_F(DocumentListScreen, TheCancelButtonRefusesASaleAnotherWorkstationDeleted)
{
    QTableWidget* g = window->grids[documentlist::Confirmed];
    ASSERT_EQ(g->rowCount(), 2);
    {
        QSqlDatabase other = db::open(m_db->settings(), u"other-workstation"_s);
        db::exec(other, u"DELETE FROM Notven WHERE Numnfi = '000011'"_s);
    }
    db::close(u"other-workstation"_s);
    g->setCurrentCell(1, 0);
    responder->yes();
    window->btnCancelar->click();
    ASSERT_FALSE(responder->shown().isEmpty());
    EXPECT_EQ(responder->shown().last().text, u"O documento 000011 foi excluído por outra estação depois da consulta: atualize a lista."_s);
    EXPECT_EQ(flagOf(u"Cancelado"_s), 0);
    EXPECT_EQ(count(u"Notven"_s, u"Cancelado = 1"_s), 0);
}

TEST_F(DocumentListScreen, F1AsksTheSalespersonOfEachSelectedRow)
{
    QTableWidget* g = window->grids[documentlist::Confirmed];
    g->selectAll();
    responder->yes();
    key(g, Qt::Key_F1);
    EXPECT_EQ(asked, (QStringList{u"000010"_s, u"000011"_s}));
    EXPECT_EQ(count(u"Notven"_s, u"Codven = '00007'"_s), 2);
}

// F4 on the pre-sales page, on the second of two pre-sales: the current one
// turns authorised and back, at the database server's time.
// On the shop server the session's clock is set ten hours away from this
// computer's, so a time taken from the workstation shows.
TEST_F(DocumentListScreen, F4AuthorisesTheCurrentPreSaleAtTheServersTime)
{
    setParameter(u"permiteRecuparaPrevenda"_s, 1);
    QSqlDatabase d = nucleo().conexao().GetAdoConnection();
    const db::Dialect x = db::Dialect::of(d);
    if (x.isPostgres()) {
        int hours = QDateTime::currentDateTime().offsetFromUtc() / 3600 + 10;
        if (hours > 14)
            hours -= 24;
        db::exec(d, u"SET TIME ZONE INTERVAL '%1%2:00' HOUR TO MINUTE"_s.arg(hours < 0 ? u"-"_s : u"+"_s).arg(std::abs(hours)));
    }
    for (const QString& n : {u"000020"_s, u"000021"_s})
        insertRow(u"Notven"_s, {{u"Numnfi"_s, n}, {u"Dtanfi"_s, noteDate}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                                {u"Vlrnfi"_s, Money::fromUnits(45).toDb()}, {u"Vlrtab"_s, Money::fromUnits(45).toDb()},
                                {u"Cupom"_s, 0}, {u"Cancelado"_s, 0}, {u"CodCaixa"_s, u"01"_s}, {u"Horven"_s, u"11:00:00"_s}});
    window->pages->setCurrentIndex(documentlist::Pending);
    window->btnOK->click();
    QTableWidget* g = window->grids[documentlist::Pending];
    int second = -1;
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, 0) && g->item(r, 0)->text() == u"000021"_s)
            second = r;
    ASSERT_GT(second, 0);
    g->setFocus();
    g->setCurrentCell(second, 0);
    const auto serverNow = [&] { return db::toDateTime(db::scalar(d, u"SELECT "_s + x.currentDateTime())); };
    const auto recorded = [&] { return db::toDateTime(db::scalar(d, u"SELECT dtAutorizacao FROM Notven WHERE Numnfi = '000021'"_s)); };
    const QDateTime before = serverNow();
    key(g, Qt::Key_F4);
    EXPECT_EQ(flagOf(u"Autorizado"_s, u"000021"_s), 1);
    EXPECT_EQ(flagOf(u"Autorizado"_s, u"000020"_s), 0);
    const QDateTime first = recorded();
    EXPECT_GE(first, before);
    EXPECT_LE(first, serverNow());
    // again on the same row: back to not authorised, the time taken anew
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, 0) && g->item(r, 0)->text() == u"000021"_s)
            g->setCurrentCell(r, 0);
    key(g, Qt::Key_F4);
    EXPECT_EQ(flagOf(u"Autorizado"_s, u"000021"_s), 0);
    EXPECT_GE(recorded(), first);
    EXPECT_LE(recorded(), serverNow());
}

TEST_F(DocumentListScreen, F4ChangesOnlyTheCurrentRowsCustomerWithSeveralSelected)
{
    QTableWidget* g = window->grids[documentlist::Confirmed];
    window->actions().hooks().askCustomer = [] { return std::optional<QString>(u"0100000009"_s); };
    // no selection: the list says a row must be chosen
    g->clearSelection();
    key(g, Qt::Key_F4);
    EXPECT_EQ(responder->texts(), QStringList{documentlist::texts::SelectRow});
    EXPECT_EQ(count(u"Notven"_s, u"Codcli = '0100000009'"_s), 0);
    // both rows selected, the second one current
    responder->clear();
    g->selectAll();
    g->setCurrentCell(1, 0, QItemSelectionModel::NoUpdate);
    ASSERT_EQ(g->selectionModel()->selectedRows().size(), 2);
    ASSERT_EQ(g->item(g->currentRow(), 0)->text(), u"000011"_s);
    responder->yes();
    key(g, Qt::Key_F4);
    EXPECT_EQ(count(u"Notven"_s, u"Codcli = '0100000009'"_s), 1);
    EXPECT_EQ(count(u"Notven"_s, u"Codcli = '0100000009' AND Numnfi = '000011'"_s), 1);
    EXPECT_EQ(count(u"tbLogSystem"_s, u"Operacao LIKE 'Trocar o Cliente do Documento:%'"_s), 1);
}

TEST_F(DocumentListScreen, F9WritesTheSintegraFileAndOpensIt)
{
    sql(u"UPDATE Empresas SET CODCGC = '12345678000195', idEstado = 'SP' WHERE Codemp = '0001'"_s);
    // without the printer's counters the file is refused with the reason
    key(window->grids[documentlist::Confirmed], Qt::Key_F9);
    EXPECT_TRUE(responder->lastText().contains(u"02/03/2026"_s)) << responder->lastText().toStdString();
    EXPECT_TRUE(opened.isEmpty());
    // the counters and serial number the till kept at that day's Z reduction
    sintegra::SavePrinterDay(db(), {u"01"_s, nucleo().parametro().GetCaixa(), u"BE0912SC56000000001"_s, QDate(2026, 3, 2), 12, 1, 0,
                                    Money::fromUnits(5000), QDateTime()});
    responder->clear();
    key(window->grids[documentlist::Confirmed], Qt::Key_F9);
    ASSERT_EQ(opened.size(), 1) << responder->texts().join(u'|').toStdString();
    // written where the user chose, and the message names it
    EXPECT_EQ(opened.first(), sintegraPath);
    EXPECT_TRUE(responder->texts().join(u' ').contains(QDir::toNativeSeparators(sintegraPath)))
        << responder->texts().join(u" | "_s).toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(apppaths::programFolder()).filePath(u"Temp/Sintegra.Txt"_s)));
    // the dialog proposes the data folder, where the suite keeps its files
    EXPECT_EQ(TfrmListaNotas::ProposedSintegraFile(), QDir(apppaths::dataFolder()).filePath(u"Sintegra.Txt"_s));
    // a cancelled choice writes nothing
    sintegraPath.clear();
    key(window->grids[documentlist::Confirmed], Qt::Key_F9);
    EXPECT_EQ(opened.size(), 1);
    sintegraPath = opened.first();
    QFile f(opened.first());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // 10, 11, 60M, 60A, 60D x2, 60I x2, 60R x2, 75 x2, 90 and the empty tail
    EXPECT_EQ(lines.size(), 14);
    ASSERT_TRUE(lines[2].startsWith("60M20260302"));
    EXPECT_EQ(lines[2].mid(11, 20), "BE0912SC56000000001 ");   // the serial the Z kept
    EXPECT_EQ(lines[2].mid(48, 6), "000012");   // CRZ
    EXPECT_EQ(lines[2].mid(54, 3), "001");      // CRO
    for (int i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), 127) << lines[i].toStdString();
}

// "Contrato de Venda" asks for the guarantor, who gets clause 14 and the
// second signature; a cancelled question prints nothing.
TEST_F(DocumentListScreen, TheSaleContractTakesTheGuarantorTyped)
{
    setParameter(u"WJXTaxaPadraoparaRecebimentos"_s, QVariant::fromValue(Money::fromCents(100)));
    auto recorder = std::make_shared<RecordingPageOutput>();
    const auto previous = report::installPageOutput(recorder);
    QAction* contract = nullptr;
    for (QAction* a : window->findChildren<QAction*>())
        if (a->text() == u"Contrato de Venda"_s)
            contract = a;
    ASSERT_TRUE(contract);
    window->grids[documentlist::Confirmed]->setCurrentCell(0, 0);
    responder->cancel();
    contract->trigger();
    EXPECT_TRUE(recorder->jobs.isEmpty());
    responder->type(u"  MARIA   AVALISTA "_s);
    contract->trigger();
    report::installPageOutput(previous);
    ASSERT_EQ(recorder->jobs.size(), 1) << responder->texts().join(u" | "_s).toStdString();
    const QString text = textsOf(recorder->jobs[0].doc).join(u' ').simplified();
    EXPECT_TRUE(text.contains(u"CLÁUSULA 14ª - Assim o presente contrato, além do COMPRADOR, o/a sr(a). MARIA AVALISTA"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"AVALISTA"_s));
    EXPECT_TRUE(textsOf(recorder->jobs[0].doc).contains(u"MARIA AVALISTA"_s));
}

TEST_F(DocumentListScreen, TheTillPrintsTheSelectedDocumentAsACouponAfterTheSintegraFile)
{
    sql(u"UPDATE Empresas SET CODCGC = '12345678000195', idEstado = 'SP' WHERE Codemp = '0001'"_s);
    QStringList printed;
    window->printFiscalCoupon = [&](const QSqlRecord& row) { printed << salenotes::NumberOf(row); };
    QTableWidget* g = window->grids[documentlist::Confirmed];
    g->setCurrentCell(1, 0);
    // a refused file prints nothing
    key(g, Qt::Key_F9);
    EXPECT_TRUE(printed.isEmpty());
    sintegra::SavePrinterDay(db(), {u"01"_s, nucleo().parametro().GetCaixa(), u"BE0912SC56000000001"_s, QDate(2026, 3, 2), 12, 1, 0,
                                    Money::fromUnits(5000), QDateTime()});
    key(g, Qt::Key_F9);
    ASSERT_EQ(opened.size(), 1) << responder->texts().join(u'|').toStdString();
    EXPECT_EQ(printed, QStringList{u"000011"_s});
    // a sale that already has its coupon is not printed a second time
    responder->clear();
    g->setCurrentCell(0, 0);
    key(g, Qt::Key_F9);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(printed, QStringList{u"000011"_s});
    EXPECT_TRUE(responder->lastText().contains(u"000123"_s)) << responder->lastText().toStdString();
}

// F6 on the confirmed page, "Pedido de Venda": the print set-up preset from
// the parameters, then the document of the row chosen (the second) on the
// roll through the document printer; a terminal that may not reprint says
// so and prints nothing.
TEST_F(DocumentListScreen, F6ReprintsTheChosenRowThroughThePrintSetUp)
{
    setParameter(u"checkoutTipoImpressao"_s, 1);
    setParameter(u"copiasCupom"_s, 1);
    setParameter(u"modoCheckOut"_s, 1);
    setParameter(u"checkoutModeloRelatorioVenda"_s, 0);
    setParameter(u"checkoutColuna"_s, 0);
    setParameter(u"permitirImprimir"_s, 1);
    item(u"000011"_s, 1, u"P2"_s, 1, Money::fromUnits(30));
    auto output = std::make_shared<RecordingPageOutput>();
    const auto previous = report::installPageOutput(output);
    const auto restoreOutput = qScopeGuard([&] { report::installPageOutput(previous); });
    const pickers::Shower kept = pickers::shower();
    const auto restore = qScopeGuard([&] { pickers::shower() = kept; });
    QStringList shown;
    pickers::shower() = [&](QDialog& d) {
        shown << d.metaObject()->className();
        if (auto* setup = qobject_cast<TfrmSetupPrint*>(&d)) {
            setup->show();
            QCoreApplication::processEvents();
            EXPECT_EQ(setup->rgTipo->checkedId(), 1);
            setup->btnOK->setFocus(Qt::TabFocusReason);
            QTest::keyClick(setup->btnOK, Qt::Key_Return);
        }
    };
    QTableWidget* g = window->grids[documentlist::Confirmed];
    ASSERT_EQ(g->rowCount(), 2);
    g->setCurrentCell(1, 0);
    const QString chosen = salenotes::NumberOf(*window->currentRow(documentlist::Confirmed));
    const auto reprint = [&] {
        key(g, Qt::Key_F6);
        ASSERT_TRUE(window->reprintMenu->isVisible());
        window->reprintMenu->actions().first()->trigger();
        window->reprintMenu->hide();
    };
    reprint();
    EXPECT_EQ(shown, QStringList{u"TfrmSetupPrint"_s});
    ASSERT_EQ(output->jobs.size(), 1) << responder->texts().join(u" | "_s).toStdString();
    const QStringList texts = textsOf(output->jobs.first().doc);
    EXPECT_TRUE(texts.join(u' ').contains(chosen)) << texts.join(u" | "_s).toStdString();
    setParameter(u"permitirImprimir"_s, 0);
    reprint();
    EXPECT_EQ(output->jobs.size(), 1);
    EXPECT_EQ(responder->lastText(), u"Impressão de Venda (F6) Bloqueada para este Terminal."_s);
}

} // namespace

namespace {

// The confirmed page draws each sale in the colour of its delivery (1 red,
// 2 navy, 3 green) only while the last delivery place given was confirmed.
TEST_F(DocumentListScreen, TheConfirmedSalesShowTheirDeliveryWhileTheLastDeliveryPlaceWasConfirmed)
{
    TdtmVenda venda(nucleo());
    venda.SetDeliveryStatus(u"01"_s, u"000010"_s, QString(), u"WJX"_s, u"ANA"_s, noteDate, 1, 2);
    venda.SetDeliveryStatus(u"01"_s, u"000011"_s, QString(), u"WJX"_s, u"ANA"_s, noteDate, 1, 3);
    salenotes::PendingDelivery& pending = salenotes::PendingDelivery::instance();
    const salenotes::PendingDelivery before = pending;
    const auto restore = qScopeGuard([&] { pending = before; });
    const auto colours = [&] {
        window->btnOK->click();
        QTableWidget* g = window->grids[documentlist::Confirmed];
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r) {
            const QBrush b = g->item(r, 0)->foreground();
            out << g->item(r, 0)->text() + u" "_s + (b.style() == Qt::NoBrush ? u"-"_s : b.color().name());
            // every cell of the row alike
            for (int c = 1; c < g->columnCount(); ++c)
                EXPECT_EQ(g->item(r, c)->foreground(), b) << r << " " << c;
        }
        return out;
    };
    pending.confirmed = false;
    EXPECT_EQ(colours(), (QStringList{u"000010 -"_s, u"000011 -"_s}));
    // the delivery place of a note confirmed with OK
    salenotes::TfrmLocalEntregaClienteRules place(nucleo(), u"WJX"_s);
    salenotes::DeliveryFields f = place.Show({u"000010"_s, noteDate, u"01"_s, 1});
    f.date = noteDate.toString(u"dd/MM/yyyy"_s);
    f.time = u"10:00"_s;
    f.fee = u"0,00"_s;
    ASSERT_TRUE(place.Ok({u"000010"_s, noteDate, u"01"_s, 1}, f)) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(colours(), (QStringList{u"000010 #000080"_s, u"000011 #008000"_s}));
    venda.SetDeliveryStatus(u"01"_s, u"000011"_s, QString(), u"WJX"_s, u"ANA"_s, noteDate, 1, 1);
    EXPECT_EQ(colours(), (QStringList{u"000010 #000080"_s, u"000011 #ff0000"_s}));
    // left with FECHAR: the rows are drawn plain again
    place.Close();
    EXPECT_EQ(colours(), (QStringList{u"000010 -"_s, u"000011 -"_s}));
}

TEST_F(DocumentListScreen, TheTillTakesTheNumberOfTheRowThatWasClicked)
{
    const QString system = login::session().systemName;
    login::session().systemName = u"CAIXA"_s;
    TfrmListaNotas till(nucleo());
    showDay(till);
    login::session().systemName = system;
    // without ECFExibirResumoListaNotas the till leaves the sales totals alone
    EXPECT_EQ(till.totals[documentlist::Confirmed]->text(), u"Total:"_s);
    QTableWidget* g = till.grids[documentlist::Confirmed];
    ASSERT_EQ(g->rowCount(), 2);
    emit g->cellDoubleClicked(1, 0);
    ASSERT_TRUE(till.chosenForSale().has_value());
    EXPECT_EQ(till.chosenForSale()->number, u"000011"_s);
    EXPECT_FALSE(till.chosenForSale()->search);
    EXPECT_EQ(till.result(), QDialog::Accepted);
    // the back office takes no number
    emit window->grids[documentlist::Confirmed]->cellDoubleClicked(1, 0);
    EXPECT_FALSE(window->chosenForSale().has_value());

    // F12 hands the current confirmed row to the till's MF-e issue; the
    // back office has none
    QStringList issued;
    till.issueMfe = [&](const QSqlRecord& row) { issued << salenotes::NumberOf(row); };
    window->issueMfe = till.issueMfe;
    g->setCurrentCell(1, 0);
    key(g, Qt::Key_F12);
    key(window->grids[documentlist::Confirmed], Qt::Key_F12);
    key(till.grids[documentlist::Pending], Qt::Key_F12);
    EXPECT_EQ(issued, QStringList{u"000011"_s});
}

} // namespace

namespace {

// What each program's list offers: the customers' export (F11) only in the
// back office, the sales pages totalled in the till and the attendance only
// with ECFExibirResumoListaNotas, and the NFC-e and NF-e report menus of
// "&IMPRIMIR" not in the attendance.
TEST_F(DocumentListScreen, EachProgramGetsItsOwnKeysTotalsAndMenus)
{
    struct Case {
        QString system;
        bool summary;
        bool exports, totalled, fiscalMenus;
    };
    const QList<Case> cases{
        {u"WJX"_s, false, true, true, true},           {u"CAIXA"_s, false, false, false, true},
        {u"CAIXA"_s, true, false, true, true},         {u"ATENDIMENTO"_s, false, false, false, false},
        {u"ATENDIMENTO"_s, true, false, true, false},
    };
    const login::Session saved = login::session();
    const auto restore = qScopeGuard([&] { login::session() = saved; });
    for (const Case& c : cases) {
        SCOPED_TRACE((c.system + (c.summary ? u" with the summary"_s : QString())).toStdString());
        setParameter(u"ECFExibirResumoListaNotas"_s, c.summary ? 1 : 0);
        login::session().systemName = c.system;
        login::session().profileCode = u"000"_s;
        TfrmListaNotas list(nucleo());
        int folders = 0;
        list.chooseFolder = [&] {
            ++folders;
            return QString();
        };
        showDay(list);
        EXPECT_EQ(list.totals[documentlist::Confirmed]->text() != u"Total:"_s, c.totalled)
            << list.totals[documentlist::Confirmed]->text().toStdString();
        EXPECT_EQ(list.nfceStates[0]->text() != u"Total:"_s, c.totalled);
        EXPECT_EQ(list.nfeStates[0]->text() != u"Total:"_s, c.totalled);
        // the pre-sales page is totalled in every program
        EXPECT_NE(list.totals[documentlist::Pending]->text(), u"Total:"_s);
        key(list.grids[documentlist::Confirmed], Qt::Key_F11);
        EXPECT_EQ(folders, c.exports ? 1 : 0);
        for (const auto& [page, menu] : {std::pair{documentlist::Nfce, list.nfceMenu}, std::pair{documentlist::Nfe, list.nfeMenu}}) {
            list.pages->setCurrentIndex(page);
            list.btnImprimir->click();
            EXPECT_EQ(menu->isVisible(), c.fiscalMenus) << int(page);
            menu->hide();
        }
    }
}

} // namespace

namespace {

// F3 on the pre-sales page opens the register of the document's customer:
// the back office's own opener by default, the one a program installs
// otherwise; a pre-sale without a customer opens nothing.
TEST_F(DocumentListScreen, F3OnAPreSaleOpensItsCustomersRegister)
{
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"000005"_s}, {u"Nomcli"_s, u"JOANA PRADO"_s}});
    for (const auto& [number, customer, hour] : {std::tuple{"000012", "000005", "09:00:00"}, std::tuple{"000013", "", "09:30:00"}})
        insertRow(u"Notven"_s, {{u"Numnfi"_s, QString::fromLatin1(number)}, {u"Dtanfi"_s, noteDate}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                                {u"Vlrnfi"_s, Money::fromUnits(15).toDb()}, {u"Cupom"_s, 0}, {u"Cancelado"_s, 0},
                                {u"CodCaixa"_s, u"01"_s}, {u"Horven"_s, QString::fromLatin1(hour)},
                                {u"Codcli"_s, QString::fromLatin1(customer)}});
    setParameter(u"WJXClienteTipoCadastro"_s, 0);
    QStringList shown;
    const pickers::Shower previous = pickers::shower();
    const auto restore = qScopeGuard([&] { pickers::shower() = previous; });
    pickers::shower() = [&](QDialog& d) { shown << d.metaObject()->className() + u":"_s + d.windowTitle(); };
    window->btnOK->click();
    window->pages->setCurrentIndex(documentlist::Pending);
    QTableWidget* g = window->grids[documentlist::Pending];
    ASSERT_EQ(g->rowCount(), 2);
    ASSERT_EQ(g->item(0, 0)->text(), u"000012"_s);
    g->setCurrentCell(0, 0);
    key(g, Qt::Key_F3);
    ASSERT_EQ(shown.size(), 1) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(shown.first().startsWith(u"TfrmClienteVAREJO"_s)) << shown.first().toStdString();
    g->setCurrentCell(1, 0);
    key(g, Qt::Key_F3);
    EXPECT_EQ(shown.size(), 1);

    // a program's own opener gets the code
    QStringList codes;
    window->openCustomerForm = [&](const QString& code) { codes << code; };
    g->setCurrentCell(0, 0);
    key(g, Qt::Key_F3);
    EXPECT_EQ(codes, QStringList{u"000005"_s});
    // F3 on the confirmed page is still the payments
    responder->clear();
    window->pages->setCurrentIndex(documentlist::Confirmed);
    window->grids[documentlist::Confirmed]->setCurrentCell(1, 0);
    key(window->grids[documentlist::Confirmed], Qt::Key_F3);
    EXPECT_EQ(codes.size(), 1);
    EXPECT_EQ(responder->lastText(), u"NÃO EXISTE PAGAMENTO PARA ESSE CLIENTE"_s);
}

} // namespace

namespace {

// Entering a page's grid from the keyboard or the mouse shows that page
// afresh behind the wait notice, the current document kept current; a
// pre-sale row clicked does the same.
TEST_F(DocumentListScreen, EnteringAGridShowsItsPageAfresh)
{
    QTableWidget* grid = window->grids[documentlist::Confirmed];
    ASSERT_EQ(grid->rowCount(), 2);
    grid->setCurrentCell(1, 0);
    const QString current = grid->item(1, 0)->text();
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000009"_s}, {u"Dtanfi"_s, noteDate}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                            {u"Vlrnfi"_s, Money::fromUnits(5).toDb()}, {u"Cupom"_s, 1}, {u"Cancelado"_s, 0},
                            {u"CodCaixa"_s, u"01"_s}, {u"Horven"_s, u"09:00:00"_s}});
    // focus given back by the program itself shows nothing new
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(grid, &back);
    EXPECT_EQ(grid->rowCount(), 2);
    QFocusEvent tab(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(grid, &tab);
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(grid->currentRow(), 0)->text(), current);
    EXPECT_TRUE(responder->waitTexts().contains(u"Aguarde..."_s));

    QTableWidget* pending = window->grids[documentlist::Pending];
    const int before = pending->rowCount();
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000012"_s}, {u"Dtanfi"_s, noteDate}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                            {u"Vlrnfi"_s, Money::fromUnits(7).toDb()}, {u"Cupom"_s, 0}, {u"Cancelado"_s, 0},
                            {u"CodCaixa"_s, u"01"_s}, {u"Horven"_s, u"12:00:00"_s}});
    window->pages->setCurrentIndex(documentlist::Pending);
    QCoreApplication::processEvents();
    emit pending->cellClicked(0, 0);
    EXPECT_EQ(pending->rowCount(), before + 1);
}

// The NF-e lists' sheets carry their headings as the report menu names them.
TEST_F(DocumentListScreen, TheFiscalListSheetsCarryTheirHeadings)
{
    const pickers::Shower previous = pickers::shower();
    const auto restore = qScopeGuard([&] { pickers::shower() = previous; });
    pickers::shower() = [](QDialog&) { PrintChoice::instance().kind = 2; };
    QTemporaryDir dir;
    window->chooseFolder = [&] { return dir.path(); };
    const struct Case {
        QMenu* menu;
        int action;
        const char* file;
        const char* heading;
    } cases[] = {{window->nfeMenu, 0, "NFeEmitidas.xlsx", "LISTA DE NFe EMITIDAS- PERÍODO: 02/03/2026 à 02/03/2026"},
                 {window->nfeMenu, 1, "NFeEmitidas.xlsx", "LISTA DE NFe EMITIDAS-PERÍODO: 02/03/2026 à 02/03/2026"},
                 {window->nfceMenu, 1, "NFCePagamento.xlsx", "LISTA DE NFCe POR PAGAMENTO - PERÍODO: 02/03/2026 à 02/03/2026"}};
    for (const Case& c : cases) {
        c.menu->actions().at(c.action)->trigger();
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        QProcess reader;
        reader.start(u"/usr/bin/python3"_s,
                     {u"-c"_s, u"import openpyxl,sys\nprint(openpyxl.load_workbook(sys.argv[1]).active.cell(1,1).value)"_s, path});
        ASSERT_TRUE(reader.waitForFinished(30000));
        ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
        EXPECT_EQ(QString::fromUtf8(reader.readAllStandardOutput()).trimmed().toStdString(), c.heading);
    }
}

} // namespace

namespace {

// F11 on the confirmed sales exports, through the sales module's one
// listing, the sales of the period that name a customer: its columns and
// the customer's sale, not the one without a customer.
TEST_F(DocumentListScreen, F11ExportsTheConfirmedSalesThatNameACustomer)
{
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000077"_s}, {u"Nomcli"_s, u"CLIENTE DA LISTA"_s}, {u"Fon1"_s, u"1133334444"_s}});
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000077"_s}, {u"Dtanfi"_s, noteDate}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                            {u"Vlrnfi"_s, Money::fromUnits(9).toDb()}, {u"Cupom"_s, 1}, {u"Cancelado"_s, 0}, {u"Codcli"_s, u"0100000077"_s},
                            {u"CodCaixa"_s, u"01"_s}, {u"Horven"_s, u"23:00:00"_s}});
    QTemporaryDir dir;
    window->chooseFolder = [&] { return dir.path(); };
    showDay(*window);
    key(window->grids[documentlist::Confirmed], Qt::Key_F11);
    const QString path = dir.filePath(u"CLIENTES_VENDAS_CONFIRMADAS.xlsx"_s);
    ASSERT_TRUE(QFileInfo::exists(path));
    QProcess reader;
    reader.start(u"/usr/bin/python3"_s, {u"-c"_s,
                                         u"import openpyxl,sys\n"
                                         "for r in openpyxl.load_workbook(sys.argv[1]).active.iter_rows(values_only=True):\n"
                                         "    print('|'.join('' if v is None else str(v) for v in r))"_s,
                                         path});
    ASSERT_TRUE(reader.waitForFinished(30000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(reader.readAllStandardOutput()).trimmed().split(u'\n');
    ASSERT_GE(lines.size(), 3) << lines.join(u" / "_s).toStdString();
    EXPECT_TRUE(lines.at(0).startsWith(u"LISTA DE CLIENTES COM VENDAS CONFIRMADAS - PERÍODO: "_s)) << lines.at(0).toStdString();
    EXPECT_TRUE(lines.at(1).startsWith(u"Cliente|Fone|Loja|Data|Hora|Pedido|Valor|Vendedor|Operacao"_s)) << lines.at(1).toStdString();
    const QString last = lines.last();
    EXPECT_TRUE(last.startsWith(u"CLIENTE DA LISTA|1133334444|01|"_s)) << last.toStdString();
    EXPECT_TRUE(last.contains(u"|000077|"_s) && last.endsWith(u"|VENDA"_s)) << last.toStdString();
}

} // namespace
