#pragma once
// Keys a new sale note on screen as a clerk would: recipient, seller and
// nature chosen, both products of the store taken through the item
// picker's window, a discount of 10,00, the save, and the payment form it
// opens paid in cash with 200,00. Used wherever the note is opened, from
// its own entry point or from the sale-notes list.

#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/sales/ui/TfrmFiltroItensCadastrados.h"
#include "backoffice/sales/ui/TfrmNotasdeVenda.h"
#include "backoffice/sales/ui/TfrmPagamento.h"
#include "core/testing/ScriptedResponder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace salenotetest {

inline void choose(QComboBox* box, const QString& key)
{
    const int i = box->findData(key);
    ASSERT_GE(i, 0) << key.toStdString();
    box->setCurrentIndex(i);
}

// What the driver saw: the dialogs in the order they opened and the
// number the note was saved under.
struct Keyed {
    QStringList opened;
    QString number;
};

// The shower that drives the note, its picker and its payment form.
// afterSave runs on the note's window once it is saved and paid.
inline pickers::Shower newNoteDriver(ScriptedResponder& responder, Keyed& keyed,
                                     std::function<void(TfrmNotasdeVenda&)> afterSave = {})
{
    return [&responder, &keyed, afterSave](QDialog& d) {
        using namespace Qt::StringLiterals;
        keyed.opened << d.objectName();
        if (auto* picker = qobject_cast<TfrmFiltroItensCadastrados*>(&d)) {
            picker->show();
            QCoreApplication::processEvents();
            QTest::keyClick(picker->txtLinha, Qt::Key_Return);   // every product of the store
            ASSERT_EQ(picker->grid->rowCount(), 2);
            EXPECT_EQ(picker->grid->item(0, 0)->text(), u"P2"_s);   // by line name: CALCA before CAMISA
            for (int row = 0; row < 2; ++row) {
                picker->grid->setCurrentCell(row, 0);
                responder.yes();
                QTest::keyClick(picker->grid, Qt::Key_Return);
                EXPECT_TRUE(picker->isVisible());
            }
            QTest::keyClick(picker->grid, Qt::Key_Escape);
            return;
        }
        if (auto* pay = qobject_cast<TfrmPagamento*>(&d)) {
            pay->show();
            QCoreApplication::processEvents();
            EXPECT_EQ(pay->lblTotal->text(), u"172,00"_s);
            QTest::keyClicks(pay->txtCodOpe, u"1"_s);
            QTest::keyClick(pay->txtCodOpe, Qt::Key_Return);
            pay->txtVlrpag->selectAll();
            QTest::keyClicks(pay->txtVlrpag, u"200,00"_s);
            for (QLineEdit* box : {pay->txtVlrpag, pay->txtQtdprc, pay->txtPrazo, pay->txtIntervalo}) {
                if (!pay->isVisible())
                    break;
                QTest::keyClick(box, Qt::Key_Return);
            }
            EXPECT_EQ(pay->result(), QDialog::Accepted);
            return;
        }
        auto* note = qobject_cast<TfrmNotasdeVenda*>(&d);
        ASSERT_TRUE(note);
        note->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(note->windowTitle(), u"PEDIDO DE VENDA DE PRODUTOS"_s);
        EXPECT_EQ(note->cboEmpresa->currentData().toString(), u"0001"_s);
        keyed.number = note->lblNumero->text();
        EXPECT_FALSE(keyed.number.isEmpty());
        choose(note->cboDestinatario, u"0100000001"_s);
        choose(note->cboVendedor, u"00007"_s);
        choose(note->cboNatureza, u"5102"_s);
        note->txtObservacao->setText(u"BALCAO"_s);

        // Insert saves the header, then the picker adds the two lines
        QTest::keyClick(note->grdItens, Qt::Key_Insert);
        ASSERT_EQ(note->grdItens->rowCount(), 2);
        EXPECT_EQ(note->grdItens->item(0, TfrmNotasdeVenda::ColCodigo)->text(), u"P2"_s);
        EXPECT_EQ(note->grdItens->item(1, TfrmNotasdeVenda::ColItem)->text(), u"2"_s);
        EXPECT_EQ(note->txtProdutos->text(), u"170,00"_s);
        EXPECT_EQ(note->txtIpi->text(), u"12,00"_s);

        // a discount, then the save: the paid total differs, the payment form opens
        note->txtDesconto->setText(u"10"_s);
        QTest::keyClick(note->txtDesconto, Qt::Key_Return);
        EXPECT_EQ(note->txtValorNota->text(), u"172,00"_s);
        EXPECT_EQ(note->txtPercDesconto->text(), u"5,88"_s);
        QTest::mouseClick(note->btnSalvar, Qt::LeftButton);
        EXPECT_EQ(note->lblNumero->text(), keyed.number);
        if (afterSave)
            afterSave(*note);
        // paid now: "&Pagamento" opens nothing more
        QTest::mouseClick(note->btnPagamento, Qt::LeftButton);
        QTest::mouseClick(note->btnSair, Qt::LeftButton);
    };
}

} // namespace salenotetest
