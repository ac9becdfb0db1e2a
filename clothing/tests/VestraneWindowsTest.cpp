// The clothing edition's windows on a shop's first day, on a 1366 x 768
// screen (the test's offscreen screen): every window its menu and its
// dispatcher open, built as the program builds them, goes through the
// checks of the back office's windows.

#include "backoffice/catalogue/ui/TfrmListaProdutos.h"
#include "backoffice/catalogue/ui/ProductLookupWindows.h"
#include "backoffice/purchasing/PurchaseNote.h"
#include "backoffice/sales/ItemPicker.h"
#include "backoffice/shell/testing/MenuWalk.h"
#include "backoffice/shell/testing/WindowChecks.h"
#include "backoffice/shell/tests/ShellTestSupport.h"
#include "backoffice/stock/StoreStock.h"
#include "backoffice/stock/ui/FormParts.h"
#include "clothing/tests/EditionHooks.h"
#include "clothing/ui/VestraneScreens.h"
#include "clothing/ui/VestraneSettings.h"
#include "core/Money.h"
#include "core/TdtmSistema.h"
#include "core/ui/Screens.h"
#include "schema/procedures/Procedures.h"

#include <QMdiArea>
#include <QTest>

#include <iostream>

using namespace Qt::StringLiterals;
using namespace windowchecks;

class VestraneWindows : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(shopScreen().size(), QSize(1366, 768));
        vestrane::Settings::instance() = vestrane::Settings();
        // the database routines and the look, as the program installs them
        schema::procedures::installCaller();
        coreui::installLook();
        m_menu = std::make_unique<TfrmMenu>(nucleo(), *m_log, vestrane::edition());
        vestrane::RegisterScreens(m_menu->dispatcher(), nucleo());
        ScreenDispatcher& d = m_menu->dispatcher();
        d.startProgram = [this](const QString& path, const QStringList&) {
            m_started << path;
            return true;
        };
        d.openDocument = [](const QString&) { return true; };
        m_menu->refreshAvailability();
        logIn(u"000"_s, u"ANA"_s);
        nucleo().SetUserName(u"ANA"_s);
        m_menu->ShowMaximised();
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        clearEditionHooks();
        ShellTest::TearDown();
    }
};

// Each entry of the edition's menu that opens a window, and each screen of
// its table no entry opens (the picture buttons', those other windows
// open), opened through the dispatcher: inside the screen
// with its buttons, its fields and columns in view, each letter meaning one
// thing, every button reached by Tab and pressed by Enter, its lists'
// dates and documents in their forms; one level down the same for the
// windows its "..." buttons and function keys open.
TEST_F(VestraneWindows, EveryWindowOfTheMenuFitsTheScreen)
{
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA CENTRO LTDA"_s}});
    // rows in the lists the menu opens: the day's log lines, a sale of the
    // day to a customer, a cash entry, a purchase, a line of clothes in stock
    m_log->WriteSystemLog(u"WJX"_s, u"ANA"_s, u"Ins. Cliente: 0100000001"_s);
    m_log->WriteErrorLog(u"WJX"_s, u"ANA"_s, u"FALHA DE TESTE"_s, u"txtNome"_s, u"TfrmClienteVAREJO"_s);
    const QDateTime day(QDate::currentDate(), QTime(0, 0));
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000001"_s}, {u"Nomcli"_s, u"MARIA DAS DORES"_s}, {u"Dtacad"_s, day}});
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000001"_s}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, day}, {u"Status"_s, 1},
                            {u"Cancelado"_s, 0}, {u"Codcai"_s, u"00001"_s}, {u"Codcli"_s, u"0100000001"_s}});
    // an entry of the store's cash book, posted through the finance module
    TdmFinanceiro::CashBookPosting entry;
    entry.company = u"0001"_s;
    entry.account = m_financeiro->InsertCashAccount(u"0001"_s, QString(), u"CAIXA GERAL"_s, QDate::currentDate(), Money(), true);
    entry.system = u"WJX"_s;
    entry.user = u"ANA"_s;
    entry.credit = Money::fromUnits(80);
    entry.documentDate = QDate::currentDate();
    entry.description = u"SUPRIMENTO"_s;
    m_financeiro->PostCashBookEntry(entry);
    // a purchase note of a supplier, saved by the purchase module
    insertRow(u"tbDistribuidor"_s, {{u"Codforn"_s, u"0007"_s}, {u"Razsoc"_s, u"DISTRIBUIDORA SUL LTDA"_s},
                                    {u"NomFan"_s, u"DISTRIBUIDORA SUL"_s}, {u"CGC"_s, u"11222333000181"_s}});
    sql(u"DELETE FROM Natureza WHERE CFOP = '1102'"_s);
    insertRow(u"Natureza"_s, {{u"CFOP"_s, u"1102"_s}, {u"natureza"_s, u"COMPRA PARA COMERCIALIZACAO"_s}, {u"TIPO"_s, u"E"_s}});
    insertRow(u"Transportadora"_s, {{u"Codtrans"_s, u"001"_s}, {u"Razsoc"_s, u"TRANSPORTES RAPIDO LTDA"_s}});
    {
        PurchaseNote note(nucleo(), u"WJX"_s, false);
        ASSERT_TRUE(note.LoadByMode(0));
        note.header().supplier = u"0007"_s;
        note.header().cfop = u"1102"_s;
        note.header().carrier = u"001"_s;
        note.header().invoiceNumber = u"4455"_s;
        ASSERT_EQ(note.Salvar(), purchase::SaveResult::Saved);
    }
    // a line with one size in stock at the store
    setParameter(u"idEstoqueAcabado"_s, u"01"_s);
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000001"_s}, {u"Nomlin"_s, u"CAMISA"_s}, {u"Und"_s, u"PC"_s}});
    insertRow(u"Modelo"_s, {{u"Codmod"_s, u"000010"_s}, {u"Codlin"_s, u"000001"_s}, {u"Reffab"_s, u"R10"_s}, {u"Descor"_s, u"AZUL"_s}});
    insertRow(u"Prodto"_s, {{u"Codprd"_s, u"2001230000011"_s}, {u"Cod_Produto"_s, u"0000000001"_s}, {u"Codlin"_s, u"000001"_s},
                            {u"CodMod"_s, u"000010"_s}, {u"Codtam"_s, u"P"_s}});
    insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, u"2001230000011"_s}, {u"Cod_Produto"_s, u"0000000001"_s},
                           {u"Codlin"_s, u"000001"_s}, {u"Atual"_s, Money::fromUnits(3).toDb()},
                           {u"PrecoCompra"_s, Money::fromUnits(20).toDb()}, {u"PrecoVenda"_s, Money::fromUnits(50).toDb()}});
    EXPECT_EQ(misfits(m_menu.get(), shopScreen()), QStringList());
    EXPECT_TRUE(m_menu->windowState() & Qt::WindowMaximized);
    m_menu->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_menu.get()));
    // the lists close with Esc (the label form with its window's close);
    // the screens no entry opens are opened through the dispatcher
    const MenuWalk walked = walkMenu(*m_menu, {55, 86, 1005, 1006, 1007, 1008, 1102}, Reach::EveryScreen);
    // every screen opened its window
    EXPECT_EQ(walked.silent.join(u", "_s).toStdString(), "");
    EXPECT_GE(walked.opened, 50);
    EXPECT_GE(walked.keyWindows.size(), 20) << walked.keyWindows.join(u"\n"_s).toStdString();
    EXPECT_GE(walked.placeLists, 8);
    // Enter walked the boxes of the windows (its KNOWN failures and, with
    // EVERY_ENTER_WALK set, what it met in each printed)
    EXPECT_GE(walked.enterWalks.size(), 50);
    std::cout << enterWalkReport(walked).toStdString();
    EXPECT_EQ(walked.problems.join(u"\n"_s).toStdString(), "");
    EXPECT_EQ(m_menu->findChild<QMdiArea*>()->subWindowList().size(), 0);
}
