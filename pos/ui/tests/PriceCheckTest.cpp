// The price check: a code of the store's stock shows its product, prices
// and units; the wholesale price only when there is one; the stock rounded;
// a code without a stock row in the store is not registered; Enter leaves
// the code box empty and focused, Esc closes the window; the till's
// function 35 opens it over the till's connection.

#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "pos/PriceCheck.h"
#include "nfce/ui/TillNfceHost.h"
#include "pos/ui/PontalvoStartup.h"
#include "pos/ui/TfrmOrcamento.h"
#include "pos/ui/TfrmRaruv.h"
#include "pos/ui/TfrmCargaDados.h"
#include "core/testing/ScriptedResponder.h"
#include <QTextEdit>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

// Gives store 01 one product line with two priced products and a sale unit, then checks what the
// windows make of these rows. The first test types codes into TfrmRaruv itself, through one window
// kept open for all its cases. The other two start the till and swap pickers::shower() for a
// function that works on the dialog the till opens, putting the previous one back afterwards.
class PriceCheckTest : public BackOfficeTest {
protected:
    void SetUp() override
    {
        // the NFC-e the till hosts, as pontalvo installs it
        nfceui::installTillNfce();
        BackOfficeTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this return the
        // inserts below would run on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        // The same 01 that product() writes as Codloj. The third product's stock goes under 02
        // instead.
        setParameter(u"idEstoqueAcabado"_s, u"01"_s);
        insertRow(u"Marcas"_s, {{u"Codmar"_s, u"0007"_s}, {u"Descri"_s, u"MARCA BOA"_s}});
        insertRow(u"Segmento"_s, {{u"Codseg"_s, u"003"_s}, {u"Nomseg"_s, u"VESTUARIO"_s}});
        insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"004"_s}, {u"Desgrp"_s, u"CAMISETAS"_s}});
        // The line carries the keys of the brand, segment and group above. Its products name only
        // the line, so the brand, department and section texts the test expects are reached
        // through this row.
        insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000042"_s}, {u"Nomlin"_s, u"CAMISETA GOLA V"_s}, {u"Codmar"_s, u"0007"_s},
                                {u"Codseg"_s, u"003"_s}, {u"Codgrp"_s, u"004"_s}});
        insertRow(u"Modelo"_s, {{u"Codmod"_s, u"M42"_s}, {u"Codlin"_s, u"000042"_s}, {u"Reffab"_s, u"REF-9"_s},
                                {u"Nomcor"_s, u"AZUL"_s}});
        // Raw money counts ten-thousandths: 49 units plus 9000 raw is 49,90, and 126000 raw is a
        // stock of 12.6. The zero wholesale price is the case where its labels stay hidden.
        product(u"7891000000017"_s, u"P17"_s, u"G"_s, Money::fromUnits(49) + Money::fromRaw(9000), Money(), Money::fromRaw(126000));
        // 100 raw is 0,01, so even one cent has to count as a wholesale price.
        product(u"7891000000024"_s, u"P24"_s, u"M"_s, Money::fromUnits(1234), Money::fromRaw(100), Money::fromUnits(3));
        // a product of the register with no stock row in this store
        insertRow(u"Prodto"_s, {{u"Codprd"_s, u"7891000000031"_s}, {u"Cod_produto"_s, u"P31"_s},
                                {u"Codlin"_s, u"000042"_s}, {u"CodMod"_s, u"M42"_s}});
        // The row has a price, so a lookup that ignored the store would find this product at 5,00
        // instead of reporting it as not registered.
        insertRow(u"Estoq"_s, {{u"Codloj"_s, u"02"_s}, {u"Codprd"_s, u"7891000000031"_s}, {u"Cod_produto"_s, u"P31"_s}, {u"Codlin"_s, u"000042"_s},
                               {u"PrecoVenda"_s, QVariant::fromValue(Money::fromUnits(5))}});
        // Units are keyed by the line's code, not by a product's, so both products show this same
        // single row.
        insertRow(u"tbConversaoUND"_s, {{u"Codigo"_s, u"000042"_s}, {u"Und"_s, u"CX"_s},
                                        {u"Multiplo"_s, QVariant::fromValue(Money::fromUnits(12))},
                                        {u"PrecoVenda"_s, QVariant::fromValue(Money::fromUnits(550))}});
    }
    // Writes the register row and the store 01 stock row under the same codes. Line and model are
    // fixed, so the descriptions of two products differ only in the size at their end.
    void product(const QString& code, const QString& internal, const QString& size, Money retail, Money wholesale, Money stock)
    {
        insertRow(u"Prodto"_s, {{u"Codprd"_s, code}, {u"Cod_produto"_s, internal}, {u"Codlin"_s, u"000042"_s},
                                {u"CodMod"_s, u"M42"_s}, {u"Codtam"_s, size}});
        insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, code}, {u"Cod_produto"_s, internal}, {u"Codlin"_s, u"000042"_s},
                               {u"PrecoVenda"_s, QVariant::fromValue(retail)}, {u"PrecoVenda2"_s, QVariant::fromValue(wholesale)},
                               {u"Atual"_s, QVariant::fromValue(stock)}});
    }
};

TEST_F(PriceCheckTest, TheCodeShowsItsProductPricesStockAndUnits)
{
    TfrmRaruv w(nucleo(), false);
    EXPECT_EQ(w.windowTitle(), u"RARUV DE CONSULTA"_s);
    EXPECT_EQ(w.edtCodigo->maxLength(), 20);
    w.show();
    // QApplication::focusWidget() answers only for the active window, and the focus checks below
    // depend on it.
    QApplication::setActiveWindow(&w);
    struct Case {
        const char* code;
        const char* product;
        const char* retail;
        bool wholesale;
        const char* wholesaleText;
        const char* stock;
    };
    const Case cases[] = {
        {"7891000000017", "CAMISETA GOLA V REF-9 AZUL G", "49,90", false, "", "13"},    // 12.6 rounds to 13
        {"7891000000024", "CAMISETA GOLA V REF-9 AZUL M", "1.234,00", true, "0,01", "3"},
        {"7891000000031", "PRODUTO NÃO CADASTRADO", "", false, "", ""},                 // another store's stock only
        {"0000", "PRODUTO NÃO CADASTRADO", "", false, "", ""},
    };
    // The order matters: the unregistered codes come after found ones in the same window, so their
    // empty texts and hidden grid show that the earlier result was cleared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        w.edtCodigo->setFocus();
        // Typing adds to what the box holds, so each case relies on the Enter of the one before
        // having emptied it.
        QTest::keyClicks(w.edtCodigo, QString::fromLatin1(c.code));
        QTest::keyClick(w.edtCodigo, Qt::Key_Return);
        EXPECT_EQ(w.lblProduto->text(), QString::fromUtf8(c.product));
        EXPECT_EQ(w.lblPVarejo->text(), QString::fromLatin1(c.retail));
        EXPECT_EQ(w.lblPAtacado->isVisible(), c.wholesale);
        EXPECT_EQ(w.lblAtacado->isVisible(), c.wholesale);
        if (c.wholesale) {
            EXPECT_EQ(w.lblPAtacado->text(), QString::fromLatin1(c.wholesaleText));
        }
        EXPECT_EQ(w.lblQtd->text(), QString::fromLatin1(c.stock));
        // Derived from the product text, which also ties the wording in the table to the one
        // PriceCheck gives.
        const bool found = QString::fromUtf8(c.product) != PriceCheck::NotRegisteredText();
        EXPECT_EQ(w.lblMarca->text(), found ? u"MARCA BOA"_s : QString());
        EXPECT_EQ(w.lblDepto->text(), found ? u"VESTUARIO"_s : QString());
        EXPECT_EQ(w.lblSecao->text(), found ? u"CAMISETAS"_s : QString());
        // the line's sale units
        EXPECT_EQ(w.grdRaruv->isVisible(), found);
        if (found) {
            // Fatal on purpose: with no row, item() would return null and the next lines would
            // dereference it.
            ASSERT_EQ(w.grdRaruv->rowCount(), 1);
            EXPECT_EQ(w.grdRaruv->item(0, 0)->text(), u"CX"_s);
            EXPECT_EQ(w.grdRaruv->item(0, 2)->text(), u"550,00"_s);
        }
        // the box is empty and keeps the focus, found or not
        EXPECT_TRUE(w.edtCodigo->text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), w.edtCodigo);
    }
    // Esc in the units grid goes back to the box; Esc in the box closes
    QTest::keyClicks(w.edtCodigo, u"7891000000017"_s);
    QTest::keyClick(w.edtCodigo, Qt::Key_Return);
    // The last case left the grid hidden, where it could not take the focus; the lookup just above
    // brings it back.
    w.grdRaruv->setFocus();
    QTest::keyClick(w.grdRaruv, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w.edtCodigo);
    QTest::keyClick(w.edtCodigo, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(PriceCheckTest, TheTillsFunctionOpensItOverTheTillsConnection)
{
    setParameter(u"caixa"_s, u"01"_s);
    const pickers::Shower previous = pickers::shower();
    QString shown;
    QString product;
    // The dialog is never shown here: the lookup is called directly and its text copied out while
    // the dialog is known to exist.
    pickers::shower() = [&](QDialog& d) {
        shown = QString::fromLatin1(d.metaObject()->className());
        if (auto* w = qobject_cast<TfrmRaruv*>(&d)) {
            EXPECT_TRUE(w->embedded());
            w->LookUp(u"7891000000024"_s);
            product = w->lblProduto->text();
        }
    };
    {
        PontalvoStartup startup(nucleo());
        ASSERT_TRUE(startup.Run()) << responder->texts().join(u" | "_s).toStdString();
        ASSERT_TRUE(startup.screen()->openPriceCheck);
        startup.screen()->openPriceCheck();
    }
    pickers::shower() = previous;
    // Stays empty if the function opened no dialog, so this also proves that the replacement ran.
    EXPECT_EQ(shown, u"TfrmRaruv"_s);
    EXPECT_EQ(product, u"CAMISETA GOLA V REF-9 AZUL M"_s);
}

TEST_F(PriceCheckTest, TheTillsDataLoadRefusesMissingCentralNamesBeforeAnything)
{
    setParameter(u"caixa"_s, u"01"_s);
    const pickers::Shower previous = pickers::shower();
    QString shown, logged;
    bool opened = false;
    pickers::shower() = [&](QDialog& d) {
        shown = QString::fromLatin1(d.metaObject()->className());
        if (auto* w = qobject_cast<TfrmCargaDados*>(&d)) {
            w->openCentral = [&]() -> QSqlDatabase {
                // Noted before the throw, so an attempt to connect is seen even if the window
                // handles the error itself.
                opened = true;
                throw db::Error(u"sem servidor"_s);
            };
            w->Receber();
            w->Enviar();
            logged = w->Memo1->toPlainText();
        }
    };
    {
        PontalvoStartup startup(nucleo());
        ASSERT_TRUE(startup.Run()) << responder->texts().join(u" | "_s).toStdString();
        ASSERT_TRUE(startup.screen()->openDataLoad);
        // Drops whatever the startup reported, so that the count below covers only the data load's
        // messages.
        responder->clear();
        startup.screen()->openDataLoad();
    }
    pickers::shower() = previous;
    EXPECT_EQ(shown, u"TfrmCargaDados"_s);
    // config.ini names no central server: both stop at the check
    EXPECT_FALSE(opened);
    EXPECT_TRUE(logged.isEmpty());
    // One message from Receber() and one from Enviar(). Being fatal, it also keeps first() from
    // running on an empty list.
    ASSERT_EQ(responder->texts().size(), 2);
    EXPECT_EQ(responder->texts().first(), u"Servidor Central não Informado ou Inválido"_s);
}
