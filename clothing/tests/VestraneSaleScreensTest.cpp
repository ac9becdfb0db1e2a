// The clothing edition's own sale and report screens, as its dispatcher
// opens them: the time-clock dialog, the ranking, the inventory dialog and
// F12 of the sale-notes list.

#include "backoffice/sales/ui/NoteDialogs.h"
#include "backoffice/sales/ui/TfrmListaNotasdeVenda.h"
#include "backoffice/sales/ui/TfrmItensNotasdeVenda.h"
#include "backoffice/sales/ui/TfrmNotasdeVenda.h"
#include "backoffice/stock/ui/TfrmGradesdeProdutos.h"
#include "backoffice/general/ProgramValues.h"
#include "backoffice/shell/tests/ShellTestSupport.h"
#include "backoffice/testing/RecordingPageOutput.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/finance/ui/AgreementWindows.h"
#include "backoffice/finance/ui/FinanceWidgets.h"
#include "core/IniFile.h"
#include "core/TWinini.h"
#include "textprint/TextPrinter.h"
#include "backoffice/registers/CustomerNoticeRules.h"
#include "backoffice/registers/ui/TfrmAvisoAniversarioCliente.h"
#include "backoffice/registers/ui/TfrmCadastroSimplesCliente.h"
#include "backoffice/registers/Tdmclientes.h"
#include "clothing/ui/TfrmDlgRegistroPonto.h"
#include "clothing/ui/TfrmLocalEntregaClienteVestrane.h"
#include "clothing/ui/TfrmRankProdutosVestrane.h"
#include "clothing/ui/TfrmdlgRelInventarioVestrane.h"
#include "clothing/ui/VestraneScreens.h"
#include "clothing/ui/VestraneSettings.h"
#include "report/PageOutput.h"
#include "report/ReportDocument.h"

#include <QRegularExpression>
#include <QApplication>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTimer>
#include <QTest>

using namespace Qt::StringLiterals;

// Fixture that gives each test a new TfrmMenu built for the edition, with the edition's screens
// registered in that menu's dispatcher and a user logged in. A test inserts the rows its screen
// reads, opens the screen by class name, drives the widgets directly and then checks the widgets,
// the messages the responder recorded, or the database.
class VestraneSaleScreens : public ShellTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the menu below is built from nucleo() and m_log. A
        // failed ASSERT in it only leaves the base function, so the fatal-failure check is what
        // stops this one from going on with a half-built base.
        ShellTest::SetUp();
        if (HasFatalFailure())
            return;
        // The settings are one instance for the whole process. Assigning a default-constructed
        // value drops what an earlier test loaded, before the menu and its screens can read it.
        vestrane::Settings::instance() = vestrane::Settings();
        // The menu owns the dispatcher that d() returns, so it has to exist before RegisterScreens
        // can add to it. Logging in comes last, when the edition's factories are in place.
        m_menu = std::make_unique<TfrmMenu>(nucleo(), *m_log, vestrane::edition());
        vestrane::RegisterScreens(d(), nucleo());
        logIn(u"000"_s);
    }
    ScreenDispatcher& d() { return m_menu->dispatcher(); }
    // Builds a screen the way the menu does: the factory registered under className gets a row
    // with the class name and the opening mode. The name is the dispatcher's key and may differ
    // from the C++ class, as with "TfrmRankProdutos", which yields a TfrmRankProdutosVestrane; the
    // cast therefore proves that the edition's own class was registered.
    template <class W> std::unique_ptr<W> open(const QString& className, int mode = -1)
    {
        menu::ScreenRow row;
        row.className = className;
        row.openingMode = mode;
        QWidget* w = d().factory(className)(nullptr, row);
        // The factory gets no parent, so no other widget will delete the result. It is either
        // handed to the unique_ptr or, when the type is wrong, deleted here; the caller then
        // receives null, which is why callers test the pointer with ASSERT_TRUE.
        auto* typed = dynamic_cast<W*>(w);
        EXPECT_NE(typed, nullptr) << className.toStdString();
        if (!typed)
            delete w;
        return std::unique_ptr<W>(typed);
    }
    // Flattens a document to its text items in page and item order, leaving out other kinds of
    // item. Tests can then look for a title or a footer without depending on its position.
    static QStringList texts(const report::Document& doc)
    {
        QStringList out;
        for (const report::Page& p : doc.pages)
            for (const report::Item& it : p.items)
                if (it.kind == report::Item::Text)
                    out << it.text;
        return out;
    }
};

TEST_F(VestraneSaleScreens, TheTimeClockDialogRefusesABadDate)
{
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"VESTE BEM"_s}});
    // The single employee is the one entry expected in the seller box. It is listed but not
    // preselected, hence a count of 1 with a current index of -1.
    insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00012"_s}, {u"Nomfun"_s, u"JOANA"_s}, {u"Codemp"_s, u"0001"_s}});
    auto w = open<TfrmDlgRegistroPonto>(u"TfrmDlgRegistroPonto"_s);
    ASSERT_TRUE(w);
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->cbvend->count(), 1);
    EXPECT_EQ(w->cbvend->currentIndex(), -1);
    EXPECT_EQ(w->mdti->text(), QDate::currentDate().toString(u"dd/MM/yyyy"_s));
    // The date has the right shape but does not exist, since February 2027 ends on the 28th. This
    // exercises the calendar check and not just the mask.
    w->mdti->setText(u"31/02/2027"_s);
    // Messages accumulate in the responder, so it is emptied just before the action. The exact
    // list compared afterwards then holds only what cmdokClick raised.
    responder->clear();
    EXPECT_FALSE(w->cmdokClick());
    EXPECT_EQ(responder->texts(), QStringList{u"Data Inválida"_s});
}

TEST_F(VestraneSaleScreens, TheRankingHasNoStoreNorTillAndTheSellerBoxOnlyForReplenishment)
{
    // The kind travels as the row's opening mode. Of the two tried here, 6 is the replenishment
    // ranking and shows the seller box, while 1 hides it.
    for (int kind : {1, 6}) {
        auto w = open<TfrmRankProdutosVestrane>(u"TfrmRankProdutos"_s, kind);
        ASSERT_TRUE(w);
        w->show();
        QApplication::processEvents();
        EXPECT_FALSE(w->edtLoja->isVisible());
        EXPECT_EQ(w->edVendedor->isVisible(), kind == 6);
        EXPECT_EQ(w->edHInicial->text(), u"00:00"_s);
        EXPECT_EQ(w->edHFinal->text(), u"23:59"_s);
        // run at once on showing: nothing sold today
        EXPECT_EQ(w->lblTotal->text(), u"Itens: 0 Total: 0,00 Val.Médio: 0,00 "_s);
        if (kind == 6) {
            // Leaving the box pads a numeric code with zeros to five digits, so "12" becomes
            // "00012". "X1" is not a number: the exit handler returns false and gives the message.
            w->edVendedor->setText(u"12"_s);
            EXPECT_TRUE(w->edVendedorExit());
            EXPECT_EQ(w->edVendedor->text(), u"00012"_s);
            w->edVendedor->setText(u"X1"_s);
            responder->clear();
            EXPECT_FALSE(w->edVendedorExit());
            EXPECT_EQ(responder->texts(), QStringList{u"Você precisa informar um Código Válido"_s});
        }
    }
}

TEST_F(VestraneSaleScreens, TheInventoryDialogsGroupingsAndTheFiscalBookWithoutSintegra)
{
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"VESTE BEM"_s}, {u"Nomfan"_s, u"VESTE"_s}});
    insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"01"_s}, {u"Desgrp"_s, u"FEMININO"_s}});
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000001"_s}, {u"Nomlin"_s, u"BLUSA"_s}, {u"Codgrp"_s, u"01"_s}});
    const QDateTime day(QDate(2027, 1, 10), QTime());
    // P1 is counted at 5 against 3 in the system, with a previous difference of 1; P2 matches at 2
    // and 2. The list therefore has one product with a difference and one without, both in the
    // same line and group.
    for (const auto& [code, counted, system, previous] :
         {std::tuple{"P1", 5, 3, 1}, std::tuple{"P2", 2, 2, 0}}) {
        insertRow(u"tbInventario02"_s, {{u"CODEMP"_s, u"0001"_s}, {u"DTAINV"_s, day}, {u"C_INV"_s, u"00000007"_s},
                                        {u"Codprd"_s, QString::fromLatin1(code)}, {u"Cod_Produto"_s, QString::fromLatin1(code)},
                                        {u"CODLIN"_s, u"000001"_s}, {u"codgrp"_s, u"01"_s}, {u"DESPRD"_s, u"BLUSA "_s + QString::fromLatin1(code)},
                                        {u"qtd"_s, Money::fromUnits(counted).toDb()}, {u"qtd_sis"_s, Money::fromUnits(system).toDb()},
                                        {u"Prccus"_s, Money::fromUnits(10).toDb()}, {u"Prcven"_s, Money::fromUnits(25).toDb()},
                                        {u"QtdDifAnterior"_s, Money::fromUnits(previous).toDb()}});
    }
    auto w = open<TfrmdlgRelInventarioVestrane>(u"TfrmdlgRelInventario"_s);
    ASSERT_TRUE(w);
    QList<std::pair<QString, QStringList>> previews;
    // Replaces the preview window with a recorder that keeps the layout name and the texts. The
    // texts are copied out during the call, so nothing refers to the document after it returns.
    w->preview = [&](const report::Document& doc, const QString& layout) { previews.append({layout, texts(doc)}); };
    EXPECT_TRUE(w->rbTodos->isChecked());
    EXPECT_FALSE(w->cbLinha->isChecked());
    EXPECT_FALSE(w->cbRef->isChecked());
    w->cbLojas->setCurrentIndex(w->cbLojas->findData(u"0001"_s));
    // The number is typed short, while the rows store it as "00000007". The title checked below
    // shows the padded form, so the dialog must complete it before searching.
    w->edNumdoc->setText(u"7"_s);

    // the detailed list: the previous count's difference and the line footer
    w->btnOkClick();
    // When the dialog refuses to print, the reason is in the responder's messages, so they are
    // added to the failure text. The ASSERT also protects the previews[0] accesses that follow.
    ASSERT_EQ(previews.size(), 1) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(previews[0].first, u"TfrmrelAjustesGrupo"_s);
    EXPECT_TRUE(previews[0].second.contains(u"INVENTARIO DE PRODUTOS - No.00000007 (TODOS)"_s));
    EXPECT_TRUE(previews[0].second.contains(u"Dif.Ant."_s));
    EXPECT_TRUE(previews[0].second.contains(u"TOTAL DO GRUPO: FEMININO"_s));
    EXPECT_TRUE(previews[0].second.contains(u"TOTAL RELATÓRIO"_s));

    // "Por Linha" then "Por Referência": the second unticks the first
    w->cbLinha->setChecked(true);
    // click() emits the clicked signal as a user's click does, whereas setChecked() does not. The
    // untick of "Por Linha" is expected as the reaction to this click.
    w->cbRef->click();
    EXPECT_FALSE(w->cbLinha->isChecked());
    // both ticked: two summaries, one after the other
    w->cbLinha->setChecked(true);
    previews.clear();
    w->btnOkClick();
    ASSERT_EQ(previews.size(), 2);
    for (const auto& p : previews) {
        EXPECT_EQ(p.first, u"TfrmrelAjustesporLinha"_s);
        EXPECT_TRUE(p.second.contains(u"Tot.Venda"_s));
        EXPECT_TRUE(p.second.contains(u"BLUSA"_s));
    }
    // the same summary twice (the printing time may fall a second apart)
    const auto withoutTime = [](QStringList texts) {
        // Drops the items that consist wholly of a date and time such as "10/01/2027 08:15:30";
        // the anchors keep any longer text that merely contains one. The list is taken by value,
        // so the recorded previews are not changed.
        texts.removeIf([](const QString& t) { return QRegularExpression(u"^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"_s).match(t).hasMatch(); });
        return texts;
    };
    EXPECT_EQ(withoutTime(previews[0].second), withoutTime(previews[1].second));

    // "Fiscal": only store and number count; no Sintegra file is written
    EXPECT_FALSE(w->writesSintegraFile);
    auto output = std::make_shared<RecordingPageOutput>();
    // installPageOutput returns the output it replaces, and that one is put back after the second
    // run. Only EXPECTs stand in between: an ASSERT would leave the test early with the recorder
    // still installed for later tests.
    const auto before = report::installPageOutput(output);
    w->rbFiscal->setChecked(true);
    previews.clear();
    responder->clear();
    // Inventory 7 exists in tbInventario02 but not yet in tbInventarioFiscal. The "not found"
    // message shows that the fiscal choice looks in the second table, and no page job may be
    // started.
    w->btnOkClick();
    EXPECT_TRUE(output->jobs.isEmpty());
    EXPECT_EQ(responder->texts(), QStringList{u"Inventário Informado Não Foi Localizado!!!"_s});
    insertRow(u"tbInventarioFiscal"_s, {{u"Empresa"_s, u"0001"_s}, {u"Inventario"_s, u"00000007"_s}, {u"Codigo"_s, u"P1"_s},
                                        {u"Produto"_s, u"BLUSA P1"_s}, {u"Qtd"_s, Money::fromUnits(5).toDb()}, {u"Und"_s, u"UN"_s}});
    w->btnOkClick();
    report::installPageOutput(before);
    // The fiscal book does not pass through the dialog's preview callback. It reaches the
    // installed page output, as a single job marked as a preview.
    EXPECT_TRUE(previews.isEmpty());
    ASSERT_EQ(output->jobs.size(), 1) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(output->jobs[0].preview);
    // A missing Temp folder passes as well as one without files starting with "Inv"; the check
    // fails only if the folder exists and holds such a file.
    EXPECT_FALSE(QDir(QDir(folder()).filePath(u"Temp"_s)).exists() && !QDir(QDir(folder()).filePath(u"Temp"_s)).entryList({u"Inv*"_s}).isEmpty());
}

TEST_F(VestraneSaleScreens, F12OnTheSaleNotesListMarksTheNoteWithoutAPrinter)
{
    // Turns the ECF parameter off, so that the F12 key has to mark the note without a printer
    // answering. The parameter is set before the list is opened.
    setParameter(u"ECF"_s, 0);
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"VESTE BEM"_s}, {u"Nomfan"_s, u"VESTE"_s}});
    const QDateTime today(QDate::currentDate(), QTime());
    // The note starts with Cupom at 0, the column F12 is expected to set to 1. One item and one
    // payment, each of 10, go with it under the same number, date and store.
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000021"_s}, {u"Dtanfi"_s, today}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1}, {u"Cancelado"_s, 0},
                            {u"Cupom"_s, 0}, {u"Tipo_Nota"_s, u"E"_s}, {u"TROCA"_s, 0}, {u"Vlrtab"_s, Money::fromUnits(10).toDb()}});
    insertRow(u"Iteven"_s, {{u"Numnfi"_s, u"000021"_s}, {u"Dtasai"_s, today}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1}, {u"Itens"_s, 1},
                            {u"Codprd"_s, u"789"_s}, {u"Qtdped"_s, Money::fromUnits(1).toDb()}, {u"Prcped"_s, Money::fromUnits(10).toDb()}});
    insertRow(u"Notven3"_s, {{u"Numnfi"_s, u"000021"_s}, {u"Dtanfi"_s, today}, {u"Codloj"_s, u"01"_s}, {u"Codope"_s, u"001"_s},
                             {u"Item"_s, 1}, {u"Vlrpag"_s, Money::fromUnits(10).toDb()}});
    auto list = open<TfrmListaNotasdeVenda>(u"TfrmListaNotasdeVenda"_s);
    ASSERT_TRUE(list);
    list->show();
    QApplication::processEvents();
    // F12 acts on the current row, so the test makes sure that the list has loaded the note before
    // the key is sent. Without a row, the final query would fail for an unrelated reason.
    ASSERT_NE(list->rules().currentRow(), nullptr);
    ASSERT_EQ(list->rules().currentValue(u"Numnfi"_s).toString(), u"000021"_s);
    QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    // sendEvent delivers the key straight to the grid and returns when it has been handled. The
    // grid needs no focus, and the database can be read on the next line.
    QApplication::sendEvent(list->grdNotas, &f12);
    EXPECT_EQ(value(u"select Cupom from Notven where Numnfi = '000021'"_s).toInt(), 1) << responder->texts().join(u" | "_s).toStdString();
}

TEST_F(VestraneSaleScreens, F9OnTheSaleNotesListOpensTheEditionsDeliveryPlace)
{
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"VESTE BEM"_s}, {u"Nomfan"_s, u"VESTE"_s}});
    insertRow(u"cCargo"_s, {{u"Codcar"_s, u"91"_s}, {u"Descar"_s, u"ENTREGADOR"_s}});
    // The employee holds position 91, inserted just above as ENTREGADOR. He is expected in the
    // delivery box of the form, next to the empty choice.
    insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00003"_s}, {u"Nomfun"_s, u"PAULO"_s}, {u"Nomabv"_s, u"PAULO"_s}, {u"Codcar"_s, u"91"_s}});
    const QDateTime today(QDate::currentDate(), QTime());
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000022"_s}, {u"Dtanfi"_s, today}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1}, {u"Cancelado"_s, 0}});
    auto list = open<TfrmListaNotasdeVenda>(u"TfrmListaNotasdeVenda"_s);
    ASSERT_TRUE(list);
    list->show();
    QApplication::processEvents();
    ASSERT_NE(list->rules().currentRow(), nullptr);
    // Dialogs are shown through one replaceable function shared by the process. It is saved here
    // and put back after the key, because the replacement captures this test's local variables by
    // reference.
    const pickers::Shower before = pickers::shower();
    bool opened = false;
    pickers::shower() = [&](QDialog& d) {
        auto* form = dynamic_cast<TfrmLocalEntregaClienteVestrane*>(&d);
        // A failed ASSERT inside the lambda leaves only the lambda, and if no dialog opened the
        // lambda would not run at all. The opened flag, checked after the key, covers the second
        // case.
        ASSERT_NE(form, nullptr);
        opened = true;
        EXPECT_EQ(form->txtTaxa->text(), u"0,00"_s);
        EXPECT_EQ(form->cbEntregador->count(), 2);   // none, and PAULO
        form->txtEndereco->setText(u"RUA DO SOL, 5"_s);
        form->cbEntregador->setCurrentIndex(form->cbEntregador->findData(u"00003"_s));
        EXPECT_TRUE(form->btnOkClick());
    };
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QApplication::sendEvent(list->grdNotas, &f9);
    pickers::shower() = before;
    EXPECT_TRUE(opened);
    EXPECT_EQ(value(u"select EndEntrega from Notven where Numnfi = '000022'"_s).toString(), u"RUA DO SOL, 5"_s);
    EXPECT_EQ(value(u"select IDEntregador from Notven where Numnfi = '000022'"_s).toString(), u"00003"_s);
}

// The sale note opened from the edition's sale-notes list keys a model by
// grade: F4 opens the size-grid item entry, whose "..." shows the size-grade
// register; a grade registered there gives the sizes their labels, and "&OK"
// writes one line per size with a quantity, at the store's prices, or
// nothing when a size of the model is missing.
TEST_F(VestraneSaleScreens, TheSaleNotesSizeGridEntryTakesAModelByTheGradeItsRegisterSaves)
{
    // the program's size-grid mode, as the edition's start-up reads it
    const GeneralSettings kept = GeneralSettings::instance();
    // The copy is captured by value and assigned back when the scope ends, so the program-wide
    // settings are restored even if an ASSERT leaves the test early.
    const auto restore = qScopeGuard([kept] { GeneralSettings::instance() = kept; });
    vestrane::LoadConfigIniSettings(1, GeneralSettings::instance(), vestrane::Settings::instance());
    ASSERT_EQ(GeneralSettings::instance().product, 1);

    setParameter(u"idEstoqueAcabado"_s, u"01"_s);
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"VESTE BEM"_s}, {u"Nomfan"_s, u"VESTE"_s}});
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000001"_s}, {u"Nomcli"_s, u"MARIA DAS DORES"_s}});
    // Removes any 5102 operation already in the table, so that exactly one such row exists after
    // the insert and its text is known.
    sql(u"DELETE FROM Natureza WHERE CFOP = '5102'"_s);
    insertRow(u"Natureza"_s, {{u"CFOP"_s, u"5102"_s}, {u"natureza"_s, u"VENDA DE MERCADORIA"_s}, {u"TIPO"_s, u"S"_s}});
    insertRow(u"Marcas"_s, {{u"Codmar"_s, u"01"_s}, {u"Descri"_s, u"ACME"_s}});
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000001"_s}, {u"Nomlin"_s, u"CAMISA"_s}, {u"Und"_s, u"PC"_s}, {u"Codmar"_s, u"01"_s}});
    insertRow(u"Modelo"_s, {{u"Codmod"_s, u"000010"_s}, {u"Codlin"_s, u"000001"_s}, {u"Reffab"_s, u"R10"_s}, {u"Descor"_s, u"AZUL"_s}});
    const QStringList sizes{u"P"_s, u"M"_s, u"G"_s};
    for (int i = 0; i < sizes.size(); ++i) {
        // For i = 0 this gives barcode 2001230000011 and product id 0000000001; for i = 2,
        // 2001230000013 and 0000000003. The last digit of the barcode therefore tells which size a
        // written line belongs to.
        const QString barcode = u"200123000001%1"_s.arg(i + 1), id = u"000000000%1"_s.arg(i + 1);
        insertRow(u"Prodto"_s, {{u"Codprd"_s, barcode}, {u"Cod_Produto"_s, id}, {u"Codlin"_s, u"000001"_s}, {u"CodMod"_s, u"000010"_s},
                                {u"Codtam"_s, sizes.at(i)}});
        // Each size has 5 in stock at a sale price of 40. The line totals checked at the end
        // follow from that price, not from the purchase price of 20.
        insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, barcode}, {u"Cod_Produto"_s, id}, {u"Codlin"_s, u"000001"_s},
                               {u"Atual"_s, Money::fromUnits(5).toDb()}, {u"PrecoVenda"_s, Money::fromUnits(40).toDb()},
                               {u"PrecoCompra"_s, Money::fromUnits(20).toDb()}});
    }
    const QDateTime today(QDate::currentDate(), QTime());
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000031"_s}, {u"Dtanfi"_s, today}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1}, {u"Cancelado"_s, 0},
                            {u"Cupom"_s, 0}, {u"Codcli"_s, u"0100000001"_s}, {u"CODOPE"_s, u"5102"_s}});
    const auto lines = [&] { return value(u"SELECT COUNT(*) FROM Iteven WHERE Numnfi = '000031'"_s).toInt(); };

    auto list = open<TfrmListaNotasdeVenda>(u"TfrmListaNotasdeVenda"_s);
    ASSERT_TRUE(list);
    list->show();
    QApplication::processEvents();
    ASSERT_EQ(list->rules().currentValue(u"Numnfi"_s).toString(), u"000031"_s);
    const pickers::Shower before = pickers::shower();
    const auto back = qScopeGuard([before] { pickers::shower() = before; });
    QStringList opened;
    // This function is entered twice, one call inside the other: F2 shows the sale note, and the
    // F4 pressed within it shows the item entry through the same shower. The type of the dialog
    // selects the branch, and the names collected in opened prove the order.
    pickers::shower() = [&](QDialog& d) {
        opened << d.objectName();
        if (auto* note = qobject_cast<TfrmNotasdeVenda*>(&d)) {
            note->show();
            QApplication::processEvents();
            QStringList help;
            for (QLabel* l : note->findChildren<QLabel*>())
                help << l->text();
            EXPECT_TRUE(help.contains(salenote::texts::SizeGridItemsHelp));
            note->grdItens->setFocus();
            QTest::keyClick(note->grdItens, Qt::Key_F4);
            // The key click returns only after the nested item entry has been filled in and
            // accepted. The note's grid must by then show the two new lines.
            EXPECT_EQ(note->grdItens->rowCount(), 2);
            note->close();
            return;
        }
        auto* grade = qobject_cast<TfrmItensNotasdeVenda*>(&d);
        ASSERT_NE(grade, nullptr);
        grade->show();
        QApplication::processEvents();
        grade->edLinha->setText(u"1"_s);
        QTest::keyClick(grade->edLinha, Qt::Key_Return);
        EXPECT_EQ(grade->lblLinha->text(), u"CAMISA (ACME)"_s);
        // Return should move the focus to the reference, but Qt gives a widget focus only in an
        // active window. Where the test window is not activated, the check lets that pass.
        EXPECT_TRUE(grade->edRef->hasFocus() || !grade->isActiveWindow());
        // Typed in lower case while the model stores "R10". The lines written at the end show that
        // the model is still found.
        grade->edRef->setText(u"r10"_s);
        grade->edCor->setText(u"AZUL"_s);
        // "...": the grade register, shown modally, saves grade A1
        bool registered = false;
        // The click on "..." blocks in the modal register's event loop, so the steps for that
        // window are queued first and run once the loop starts. If another window is on top, the
        // step reports a failure and registered stays false.
        QTimer::singleShot(0, [&] {
            auto* register_ = qobject_cast<TfrmGradesdeProdutos*>(QApplication::activeModalWidget());
            if (!register_) {
                ADD_FAILURE() << "the size-grade register did not open";
                return;
            }
            QTest::keyClick(register_->grdGrade(), Qt::Key_Insert);
            register_->edCodGrade()->setText(u"A1"_s);
            // The grade has four sizes while the model has products for only the first three. "GG"
            // is thus a valid label with no product behind it, which the refusal below needs.
            const QStringList typed{u"P"_s, u"M"_s, u"G"_s, u"GG"_s};
            for (int i = 0; i < typed.size(); ++i)
                register_->edTam(i + 1)->setText(typed.at(i));
            // Return in the twentieth box, the last one used here, ends the entry even though
            // sizes 5 to 20 are empty. That editing() is then false shows the register has left
            // edit mode.
            QTest::keyClick(register_->edTam(20), Qt::Key_Return);
            registered = !register_->editing();
            register_->close();
        });
        grade->btnGrade->click();
        EXPECT_TRUE(registered);
        grade->edGrade->setText(u"A1"_s);
        QTest::keyClick(grade->edGrade, Qt::Key_Return);
        EXPECT_EQ(grade->lblTam[0]->text(), u"P"_s);
        EXPECT_EQ(grade->lblTam[3]->text(), u"GG"_s);
        // The arrays of the item entry count from 0, unlike the register's edTam(), which is
        // called from 1. Index 4 is therefore the fifth size, and index 3 is "GG".
        EXPECT_FALSE(grade->edTam[4]->isEnabled());   // no fifth size in the grade
        // a size the model does not have: refused, nothing written
        grade->edTam[0]->setText(u"2"_s);
        grade->edTam[2]->setText(u"1"_s);
        grade->edTam[3]->setText(u"1"_s);
        EXPECT_EQ(grade->lblTotal->text(), u"4"_s);
        EXPECT_FALSE(grade->Ok());
        EXPECT_EQ(responder->lastText(), salenote::texts::SizeNotFound(u"GG"_s));
        EXPECT_EQ(lines(), 0);
        // A quantity of zero takes the size out of the entry, so the missing product no longer
        // matters. P with 2 and G with 1 remain for the second attempt.
        grade->edTam[3]->setText(u"0"_s);
        grade->btnOk->click();
        EXPECT_EQ(grade->result(), QDialog::Accepted);
    };
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    // Returns after both nested dialogs have closed, so the opened list and the table are complete
    // when they are checked.
    QApplication::sendEvent(list->grdNotas, &f2);
    EXPECT_EQ(opened, (QStringList{u"frmNotasdeVenda"_s, u"frmItensNotasdeVenda"_s}));
    const QList<QSqlRecord> written =
        db::fetchAll(db(), u"SELECT Codprd, Qtdped, PrecoTotal FROM Iteven WHERE Numnfi = '000031' ORDER BY ITENS"_s);
    // M was left without a quantity and GG was set to zero, so two lines are expected. P gives 2 x
    // 40 = 80 and G gives 1 x 40 = 40, in the order of their item numbers.
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written.at(0).value(0).toString(), u"2001230000011"_s);
    EXPECT_EQ(Money::fromDb(written.at(0).value(1)), Money::fromUnits(2));
    EXPECT_EQ(Money::fromDb(written.at(0).value(2)), Money::fromUnits(80));
    EXPECT_EQ(written.at(1).value(0).toString(), u"2001230000013"_s);
    EXPECT_EQ(Money::fromDb(written.at(1).value(2)), Money::fromUnits(40));
}

TEST_F(VestraneSaleScreens, TheBirthdayNoticeLooksForTheEditionsPicture)
{
    // The notice depends on this switch, which must already be on without the test setting it.
    // Checking it first separates a registration problem from a wrong message.
    ASSERT_TRUE(birthdaynotice::editionPicture());
    TfrmAvisoAniversarioCliente w(nucleo());
    responder->clear();
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(responder->texts(), QStringList{birthdaynotice::editionMissingPictureText(apppaths::programFolder())});
    EXPECT_TRUE(responder->lastText().contains(u"E SE O ARQUIVO LOGOANIV.BMP, ENCONTRA-SE NO MESMO."_s));
    w.close();
    // with the picture in its folder the notice shows it
    ASSERT_TRUE(QDir(folder()).mkpath(u"Image"_s));
    // Any readable bitmap will do, so a small red square is generated. It is saved before the
    // second window is created and shown, and that window must then give no message.
    QImage logo(8, 8, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(QDir(folder()).filePath(u"Image/LogoAniv.Bmp"_s), "BMP"));
    TfrmAvisoAniversarioCliente again(nucleo());
    responder->clear();
    again.show();
    QApplication::processEvents();
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
}

TEST_F(VestraneSaleScreens, TheNoteSearchHasNoPlateFilter)
{
    // The switch must already be off when the window is built. With it off, both the filter box
    // and column 4 of the results are expected to be hidden.
    ASSERT_FALSE(TfrmPesquisaListaNotas::platesShown());
    TfrmPesquisaListaNotas w(nucleo(), u"01/01/2027"_s, u"31/01/2027"_s);
    w.show();
    QApplication::processEvents();
    EXPECT_FALSE(w.txtPlaca->isVisible());
    EXPECT_TRUE(w.grdNotas->isColumnHidden(4));
    // The switch is static and would outlast this window, so it is turned on again before the test
    // ends.
    TfrmPesquisaListaNotas::platesShown() = true;
}

// The edition's quick customer register opens no place lists and writes no
// place: an edited customer keeps his country, state and city, a new one
// has none; the back office's build lists and writes them.
TEST_F(VestraneSaleScreens, TheQuickCustomerRegisterKeepsTheStoredPlace)
{
    // The last part of the test turns the static switch off. The guard sets it back to true on any
    // way out, including a failed ASSERT.
    const auto restore = qScopeGuard([] { TfrmCadastroSimplesClienteRules::editionBuild() = true; });
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000007"_s}, {u"Nomcli"_s, u"JOANA PRADO"_s}, {u"idPais"_s, 1058},
                              {u"idEstado"_s, u"41"_s}, {u"idCidade"_s, u"06902"_s}, {u"Cid_cli"_s, u"06902"_s}});
    Tdmclientes customers(nucleo());
    // Reads the name and the four place columns as one string, so a single comparison covers them
    // together. A null column becomes an empty piece, so a cleared state and cities leave only the
    // separators.
    const auto place = [&] {
        const auto r = db::fetchOne(db(), u"select Nomcli, idPais, idEstado, idCidade, Cid_cli from Clientes where Codcli = '0100000007'"_s);
        return r->value(0).toString() + u"|"_s + r->value(1).toString() + u"|"_s + r->value(2).toString() + u"|"_s
               + r->value(3).toString() + u"|"_s + r->value(4).toString();
    };
    {
        ASSERT_TRUE(TfrmCadastroSimplesClienteRules::editionBuild());
        // Mode 1 with a code edits that customer; the later call with mode 0 and an empty code
        // registers a new one.
        TfrmCadastroSimplesCliente w(nucleo(), customers, 1, u"0100000007"_s);
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(w.windowTitle(), u"CADASTRO  DE  CLIENTES"_s);
        for (QComboBox* list : {w.cbPais, w.cbUF, w.cbCidade}) {
            // isVisibleTo asks whether the list would show along with its window, so the answer
            // reflects the form's own hiding and not the state of the window itself.
            EXPECT_FALSE(list->isVisibleTo(&w));
            EXPECT_LE(list->count(), 1);
        }
        EXPECT_TRUE(w.cbAtendente->isVisibleTo(&w));
        EXPECT_EQ(w.boxes.value(u"Nomcli"_s)->text(), u"JOANA PRADO"_s);
        // Changing the name proves that the record really was saved. Had nothing been written, the
        // unchanged place would prove nothing.
        w.boxes.value(u"Nomcli"_s)->setText(u"JOANA PRADO SILVA"_s);
        w.btnConfirmar->click();
        EXPECT_EQ(w.result(), QDialog::Accepted) << responder->texts().join(u" | "_s).toStdString();
    }
    EXPECT_EQ(place(), u"JOANA PRADO SILVA|1058|41|06902|06902"_s);
    {
        TfrmCadastroSimplesCliente w(nucleo(), customers, 0, QString());
        w.show();
        QApplication::processEvents();
        w.boxes.value(u"Nomcli"_s)->setText(u"PEDRO NOVO"_s);
        w.btnConfirmar->click();
        // The new customer's code is not known beforehand, so it is read from the form's rules
        // after the confirmation and used to find the row.
        const auto r = db::fetchOne(db(), u"select idPais, idEstado, idCidade from Clientes where Codcli = ?"_s, {w.rules().customerCode()});
        ASSERT_TRUE(r);
        // The country has to be a real null, while the state and the city may be either null or an
        // empty string.
        EXPECT_TRUE(r->value(0).isNull() && r->value(1).toString().isEmpty() && r->value(2).toString().isEmpty());
    }
    // the back office's build: the lists are there, and what is chosen is written
    TfrmCadastroSimplesClienteRules::editionBuild() = false;
    TfrmCadastroSimplesCliente w(nucleo(), customers, 1, u"0100000007"_s);
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(w.cbUF->isVisibleTo(&w));
    EXPECT_GT(w.cbUF->count(), 1);
    // Index 0 is the empty choice. Confirming it clears idEstado, idCidade and Cid_cli, while the
    // country 1058 stays, giving "1058" followed by three separators.
    w.cbUF->setCurrentIndex(0);
    w.btnConfirmar->click();
    // the state taken back to none, and with it the city
    EXPECT_EQ(place(), u"JOANA PRADO SILVA|1058|||"_s) << place().toStdString();
}

// The edition's agreement export from its menu's screen 91 takes the
// payments of the payment form config.ini's [Crediario] Codigo names, not
// every form of an agreement credit type: of a member's two payments of
// the period, both of agreement forms, the DATASUL file carries the one of
// that code, in cents, and only that sale is stamped with the association.
TEST_F(VestraneSaleScreens, TheAgreementExportTakesThePaymentsOfTheConfiguredForm)
{
    const GeneralSettings kept = GeneralSettings::instance();
    const auto restore = qScopeGuard([kept] {
        GeneralSettings::instance() = kept;
        vestrane::Settings::instance() = vestrane::Settings();
    });
    // The code is written to the file before the settings are loaded from it, so the value takes
    // the same way as in a real start.
    WriteIniValues(TWinini::ResolveIniPath(u"Config.ini"_s), {{u"Crediario"_s, u"Codigo"_s, u"061"_s}});
    vestrane::LoadConfigIniSettings(1, GeneralSettings::instance(), vestrane::Settings::instance());

    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"VESTE BEM"_s}});
    // Both payment forms below, 050 and 061, belong to this agreement type. The type alone cannot
    // tell them apart, so only the configured code can explain why one is exported and the other
    // is not.
    insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"CV"_s}, {u"TipConv"_s, 1}});
    insertRow(u"Operac"_s, {{u"Codope"_s, u"050"_s}, {u"Descri"_s, u"CONVENIO"_s}, {u"CODTIP"_s, u"CV"_s}});
    insertRow(u"Operac"_s, {{u"Codope"_s, u"061"_s}, {u"Descri"_s, u"CONVENIO LOJA"_s}, {u"CODTIP"_s, u"CV"_s}});
    // P1 is the association and M1 its member, tied to it by Codass. The member's Codmat, 345, is
    // expected in the exported line, and TipoExpConv 1 is the export type the dialog should
    // propose.
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"P1"_s}, {u"Nomcli"_s, u"PREFEITURA"_s}, {u"Tipass"_s, 1}, {u"Tipcli"_s, 1}, {u"Codmat"_s, u"7"_s},
                              {u"DescAuto"_s, 0}, {u"OrdLisConv"_s, 0}, {u"TipoExpConv"_s, 1}, {u"Dtafec"_s, 28}, {u"Dtaven"_s, 10}});
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"M1"_s}, {u"Nomcli"_s, u"ANA"_s}, {u"Codass"_s, u"P1"_s}, {u"Codmat"_s, u"345"_s}});
    // Steps back to the first of the current month: on the 15th it adds 1 - 15 = -14 days. Both
    // sales carry that date, so they lie inside the period typed later.
    const QDate day = QDate::currentDate().addDays(1 - QDate::currentDate().day());
    const struct { const char* number; const char* form; qint64 cents; } sales[] = {{"000700", "050", 10000}, {"000701", "061", 12345}};
    for (const auto& sale : sales) {
        const QString n = QString::fromLatin1(sale.number);
        insertRow(u"Notven"_s, {{u"Numnfi"_s, n}, {u"Dtanfi"_s, QDateTime(day, QTime())}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                                {u"Cancelado"_s, 0}, {u"Cupom"_s, 1}, {u"Codcli"_s, u"M1"_s}});
        insertRow(u"Notven3"_s, {{u"Numnfi"_s, n}, {u"Dtanfi"_s, QDateTime(day, QTime())}, {u"Codloj"_s, u"01"_s}, {u"Item"_s, 1},
                                 {u"Codope"_s, QString::fromLatin1(sale.form)}, {u"Codcli"_s, u"M1"_s},
                                 {u"Vlrpag"_s, Money::fromCents(sale.cents).toDb()}, {u"Troco"_s, 0}});
    }
    const QString file = textprint::DocumentPath(textprint::Folder::Temp, u"PREFEITURA.txt"_s);
    // Removes a file left by an earlier run, so that the one opened at the end must come from this
    // export.
    QFile::remove(file);
    const pickers::Shower before = pickers::shower();
    const auto back = qScopeGuard([before] { pickers::shower() = before; });
    pickers::shower() = [](QDialog& dialog) {
        // the export type the association proposes, taken by Enter
        auto* kinds = qobject_cast<TfrmPadraoExpConvenio*>(&dialog);
        ASSERT_TRUE(kinds);
        EXPECT_EQ(kinds->rgtpExpConv->checkedId(), 1);
        dialog.show();
        // Return is pressed on the proposed radio button itself, after the dialog is shown. The
        // export thus goes on with the association's type without any other choice being made.
        QTest::keyClick(kinds->rgtpExpConv->button(1), Qt::Key_Return);
    };
    // Opens the screen by its menu number and runs the steps on it. A failed ASSERT in the
    // callback leaves only the callback; the returned flag is checked separately to prove that the
    // screen was shown.
    const bool shown = openScreen<TfrmListaConvenio>(91, [&](TfrmListaConvenio& w) {
        finui::setKey(w.cbAssociacoes, u"P1"_s);
        w.DataI->setText(day.toString(u"dd/MM/yyyy"_s));
        // One month after the first, less one day, is the last day of the month: 01/02/2027 gives
        // 28/02/2027. Return in this box runs the search, after which the export button must be
        // enabled.
        w.DataF->setText(day.addMonths(1).addDays(-1).toString(u"dd/MM/yyyy"_s));
        QTest::keyClick(w.DataF, Qt::Key_Return);
        ASSERT_TRUE(w.btnExportar->isEnabled()) << responder->texts().join(u'|').toStdString() << " rows " << w.GridConvenio->rowCount();
        responder->clear();
        // export the period, no diskette
        responder->yes().no();
        w.btnExportar->click();
        EXPECT_EQ(responder->texts(), (QStringList{u"Deseja Realmente Exportar este Período"_s, u"Deseja Enviar Dados para Disquete Agora?"_s,
                                                   u"EXPORTAÇÃO REALIZADA COM SUCESSO!!!"_s}))
            << responder->texts().join(u'|').toStdString();
    });
    ASSERT_TRUE(shown);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << file.toStdString();
    const QList<QByteArray> lines = written.readAll().split('\n');
    // A file with one line ending in a newline splits into that line and an empty piece, hence 2.
    // A payment of form 050 exported by mistake would add a third.
    ASSERT_EQ(lines.size(), 2) << "one line and the end of the last";
    // The amount takes 11 characters from offset 31, in cents and padded with zeros: 123,45 is
    // 00000012345. The member's number, 345, is padded to 8 characters from offset 12.
    EXPECT_EQ(lines.at(0).mid(31, 11), QByteArray("00000012345"));
    EXPECT_EQ(lines.at(0).mid(12, 8), QByteArray("00000345"));
    // The export also writes the association into the sale it took. Sale 000700 has the same
    // member and date but the other form, so its Codass must stay empty.
    EXPECT_EQ(value(u"SELECT Codass FROM Notven WHERE Numnfi = '000701'"_s).toString(), u"P1"_s);
    EXPECT_TRUE(value(u"SELECT Codass FROM Notven WHERE Numnfi = '000700'"_s).toString().isEmpty());
}
