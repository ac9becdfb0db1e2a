// xmporta's window on the sample note: the rows and their colours, the
// registered filter, a typed margin written at once, F8 through the message
// service and "Salvar".

#include "core/Db.h"
#include "core/testing/ScriptedResponder.h"
#include "core/testing/TestDatabase.h"
#include "programs/xmporta/XmlStaging.h"
#include "programs/xmporta/ui/TfrmXml.h"
#include "schema/CreateDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QLabel>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(XmportaWindow, LoadsEditsAndSaves)
{
    testdb::TestDatabase test(u"current"_s, [](QSqlDatabase d) { schema::createCurrentDatabase(d); });
    QSqlDatabase db = test.db();
    ScopedResponder responder;
    db::exec(db, u"INSERT INTO Empresas (codemp, RazSoc, CodCgc) VALUES ('0001', 'LOJA CENTRO MANAUS LTDA', '44555666000181')"_s);
    db::exec(db, u"INSERT INTO Prodto (Codprd, Cod_Produto, Codlin, CodMod) VALUES ('7891234567895', '000050', '000101', '000101')"_s);
    xmporta::XmlStaging staging(db, false);
    xmportaui::TfrmXml window(staging);
    EXPECT_EQ(window.headerLabel(0)->text(), u"----"_s);
    // the fixture's signature is a stand-in: the note is kept by choice
    responder->yes();
    window.LoadFile(QStringLiteral(XMPORTA_TEST_DATA) + u"/nfe-compra.xml"_s);
    QTableWidget* grid = window.grid();
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(window.headerLabel(0)->text(), u"LOJA CENTRO MANAUS LTDA"_s);
    EXPECT_EQ(grid->horizontalHeaderItem(18)->text(), u"Tamanho"_s);
    EXPECT_EQ(grid->item(0, 0)->foreground().color(), QColor(Qt::darkGreen));
    EXPECT_EQ(grid->item(2, 0)->foreground().color(), QColor(Qt::red));
    EXPECT_FALSE(grid->item(2, 11)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(grid->item(2, 13)->text(), u"13.50"_s);

    window.newBox()->setChecked(true);
    EXPECT_EQ(grid->rowCount(), 2);
    window.registeredBox()->setChecked(true);
    EXPECT_EQ(grid->rowCount(), 3);
    window.registeredBox()->setChecked(false);
    window.newBox()->setChecked(false);

    // a typed margin reaches the staging row at once: cost 11,00 + 50 %
    grid->item(2, 14)->setText(u"50"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->item(2, 13)->text(), u"16.50"_s);

    grid->setCurrentCell(2, 5);
    responder->type(u"UN"_s);
    EXPECT_TRUE(window.HandleKey(Qt::Key_F8));
    EXPECT_EQ(grid->item(2, 5)->text(), u"UN"_s);
    EXPECT_EQ(grid->item(1, 5)->text(), u"UN"_s);

    // F7: a margin that is not a number is refused and asked again; the
    // next one gives every row its purchase price plus that margin
    responder->type(u"4O"_s).ok().type(u"40"_s);
    EXPECT_TRUE(window.HandleKey(Qt::Key_F7));
    EXPECT_EQ(responder->pending(), 0);
    EXPECT_TRUE(responder->texts().contains(u"'4O' não é um valor válido."_s));
    EXPECT_EQ(grid->item(2, 13)->text(), u"14.00"_s);

    window.Save();
    EXPECT_TRUE(responder->lastText().startsWith(u"NOTA NÃO INSERIDA:\r\n2 produtos"_s));
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM Notven"_s).toInt(), 0);
}

// The segment dialog opens on every segment, the inactive ones too; its
// searches leave those out.
TEST(XmportaWindow, TheSegmentDialogOpensOnTheWholeTable)
{
    testdb::TestDatabase test(u"current"_s, [](QSqlDatabase d) { schema::createCurrentDatabase(d); });
    QSqlDatabase db = test.db();
    ScopedResponder responder;
    db::exec(db, u"INSERT INTO Empresas (codemp, RazSoc, CodCgc) VALUES ('0001', 'LOJA CENTRO MANAUS LTDA', '44555666000181')"_s);
    db::exec(db, u"INSERT INTO Segmento (codseg, nomseg) VALUES ('01', 'FEMININO'), ('*9', 'INATIVO'), ('02', '*VELHO')"_s);
    xmporta::XmlStaging staging(db, true);
    xmportaui::TfrmXml window(staging);
    responder->yes();
    window.LoadFile(QStringLiteral(XMPORTA_TEST_DATA) + u"/nfe-compra.xml"_s);
    QTableWidget* grid = window.grid();
    ASSERT_GT(grid->rowCount(), 0);
    grid->setCurrentCell(0, int(xmportaui::TfrmXml::Columns().indexOf(u"Segmento"_s)));
    int listed = -1, searched = -1;
    QString caption;
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<xmportaui::TfrmPesquisa*>(QApplication::activeModalWidget());
        if (!d)
            return;
        caption = d->windowTitle();
        listed = d->grid()->rowCount();
        d->Search();
        searched = d->grid()->rowCount();
        d->reject();
    });
    window.HandleKey(Qt::Key_Return);
    EXPECT_EQ(caption, u"frmPesquisaSegmento"_s);
    EXPECT_EQ(listed, 3);
    EXPECT_EQ(searched, 1);
}

// The model search runs at every key typed in the size, with the texts
// typed before the key.
TEST(XmportaWindow, TheModelSearchRunsAtEveryKeyOfTheSize)
{
    QStringList seen;
    xmportaui::TfrmPesquisa d(u"PESQUISA MODELO"_s, {u"Referência"_s, u"Cor"_s, u"Tamanho"_s}, {{u"LINHA"_s, u"Codlin"_s, 70}},
                              [&](const QStringList& t) {
                                  seen << t.join(u'|');
                                  return QList<QSqlRecord>();
                              },
                              false);
    d.searchAtEveryKey = true;
    d.fields().at(0)->setText(u"REF"_s);
    d.show();
    d.fields().at(2)->setFocus();
    for (const QChar c : u"ML"_s) {
        QKeyEvent press(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(d.fields().at(2), &press);
    }
    EXPECT_EQ(seen, (QStringList{u"REF||"_s, u"REF||M"_s}));
    EXPECT_EQ(d.fields().at(2)->text(), u"ML"_s);
}

} // namespace

// The product link dialog: its caption, title and legend, and the search that
// runs when its last field is left, by Enter or by moving elsewhere, once.
TEST(XmportaWindow, TheProductLinkSearchesWhenSetorIsLeft)
{
    testdb::TestDatabase test(u"current"_s, [](QSqlDatabase d) { schema::createCurrentDatabase(d); });
    QSqlDatabase db = test.db();
    ScopedResponder responder;
    db::exec(db, u"INSERT INTO Empresas (codemp, RazSoc, CodCgc) VALUES ('0001', 'LOJA CENTRO MANAUS LTDA', '44555666000181')"_s);
    xmporta::XmlStaging staging(db, true);
    xmportaui::TfrmXml window(staging);
    responder->yes();
    window.LoadFile(QStringLiteral(XMPORTA_TEST_DATA) + u"/nfe-compra.xml"_s);
    ASSERT_GT(window.grid()->rowCount(), 0);
    window.grid()->setCurrentCell(0, int(xmportaui::TfrmXml::Columns().indexOf(u"Codprd"_s)));
    QString caption;
    QStringList labels;
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<xmportaui::TfrmPesquisa*>(QApplication::activeModalWidget());
        if (!d)
            return;
        caption = d->windowTitle();
        for (const QLabel* l : d->findChildren<QLabel*>())
            labels << l->text();
        d->reject();
    });
    window.HandleKey(Qt::Key_Return);
    EXPECT_EQ(caption, u"Pesquisa Produto"_s);
    EXPECT_TRUE(labels.contains(u"PESQUISA PRODUTOS"_s));
    EXPECT_TRUE(labels.contains(u"ENTER - Inserir produto"_s)) << labels.join(u" | "_s).toStdString();

    int searches = 0;
    xmportaui::TfrmPesquisa d(u"PESQUISA PRODUTOS"_s, {u"Código"_s, u"Setor"_s}, {{u"Código"_s, u"Codprd"_s, 100}},
                              [&](const QStringList&) {
                                  ++searches;
                                  return QList<QSqlRecord>();
                              },
                              false);
    d.searchOnLeavingLast = true;
    d.show();
    QApplication::setActiveWindow(&d);
    d.fields().at(1)->setFocus(Qt::OtherFocusReason);
    d.fields().at(0)->setFocus(Qt::MouseFocusReason);   // left by a click elsewhere
    EXPECT_EQ(searches, 1);
    d.fields().at(1)->setFocus(Qt::OtherFocusReason);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(d.fields().at(1), &enter);   // Enter goes on to the results
    EXPECT_EQ(searches, 2);
    EXPECT_EQ(QApplication::focusWidget(), d.grid());
}
