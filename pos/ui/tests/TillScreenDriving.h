#pragma once
// The till's sale screen driven as a cashier drives it, for the tests that
// sell through it: the payment form answered, the fiscal menu's buttons
// clicked, the change-fund and shift dialogs answered with an amount.

#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/sales/ui/TfrmPagamento.h"
#include "pos/ui/FiscalMenuWindows.h"
#include "pos/ui/TfrmDlgMovCaixaLoja.h"
#include "pos/ui/TfrmFundoTroco.h"
#include "pos/ui/SaleScreenDialogs.h"
#include "pos/ui/TillSaleDialogs.h"
#include "pos/ui/TfrmOrcamento.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace tilldriving {

// The payment function with the payment form answered: the operation typed
// (`whileOperation` runs while its Enter is handled: the customer's
// identification), the value (empty: what is left to pay), the
// instalments, Enter through the boxes, then OK. The TEF manager's files are
// exchanged in the program folder.
inline void pay(TfrmOrcamento* screen, const QString& programFolder, const QString& operation, const QString& amount,
                const QString& instalments = QString(), QTimer* whileOperation = nullptr)
{
    const pickers::Shower previous = pickers::shower();
    pickers::shower() = [&](QDialog& d) {
        if (auto* form = qobject_cast<TfrmPagamento*>(&d)) {
            form->tefExchange().SetProgramFolder(programFolder);
            // the manager's waits shortened, not so far that a busy machine's
            // stand-in manager misses its seven polls
            form->tefExchange().SetSleeper([](int ms) { QThread::msleep(ulong(std::max(1, ms / 4))); });
            form->show();
            QCoreApplication::processEvents();
            form->txtCodOpe->setFocus();
            QTest::keyClicks(form->txtCodOpe, operation);
            if (whileOperation)
                whileOperation->start();
            QTest::keyClick(form->txtCodOpe, Qt::Key_Return);
            if (whileOperation)
                whileOperation->stop();
            if (!amount.isEmpty()) {
                form->txtVlrpag->selectAll();
                QTest::keyClicks(form->txtVlrpag, amount);
            }
            if (!instalments.isEmpty())
                form->txtQtdprc->setText(instalments);
            for (QLineEdit* box : {form->txtVlrpag, form->txtQtdprc, form->txtPrazo, form->txtIntervalo}) {
                if (!form->isVisible())
                    break;
                QTest::keyClick(box, Qt::Key_Return);
            }
            if (form->isVisible())
                form->cmdOK->click();
            if (form->isVisible())
                form->reject();
            return;
        }
        previous(d);
    };
    screen->RunFunction(7);
    pickers::shower() = previous;
}

// Function 2, the coupon's discount (or, with the discount "0,00", its
// increase) typed in its dialog, then OK.
inline void couponDiscount(TfrmOrcamento* screen, const QString& discount, const QString& increase = QString())
{
    const pickers::Shower previous = pickers::shower();
    pickers::shower() = [&](QDialog& d) {
        auto* form = qobject_cast<TfrmDesconto2016*>(&d);
        if (!form) {
            previous(d);
            return;
        }
        form->show();
        form->VlrDesc->setFocus();
        form->VlrDesc->selectAll();
        QTest::keyClicks(form->VlrDesc, discount);
        QTest::keyClick(form->VlrDesc, Qt::Key_Return);
        if (!increase.isEmpty()) {
            form->vlrAcrescimo->selectAll();
            QTest::keyClicks(form->vlrAcrescimo, increase);
            QTest::keyClick(form->vlrAcrescimo, Qt::Key_Return);
        }
        form->btnOk->click();
    };
    screen->RunFunction(2);
    pickers::shower() = previous;
}

// Function 22 (the last item's discount) or 23 (an item's cancellation)
// with its dialog answered.
inline void itemFunction(TfrmOrcamento* screen, int function, const QString& answer)
{
    QTimer typist;
    typist.setInterval(20);
    QObject::connect(&typist, &QTimer::timeout, [&] {
        if (auto* cancel = qobject_cast<TfrmCancelaItem*>(QApplication::activeModalWidget())) {
            cancel->edit->setText(answer);
            QTest::keyClick(cancel->edit, Qt::Key_Return);
        } else if (auto* itemDiscount = qobject_cast<TfrmDescItem*>(QApplication::activeModalWidget())) {
            itemDiscount->vlrDesc->setText(answer);
            QTest::keyClick(itemDiscount->vlrDesc, Qt::Key_Return);
        }
    });
    typist.start();
    screen->RunFunction(function);
    typist.stop();
}

// The fiscal menu (function 9) with its buttons clicked by clicks.
inline void fiscalMenu(TfrmOrcamento* screen, const std::function<void(TFrmFuncoes&)>& clicks)
{
    const pickers::Shower previous = pickers::shower();
    pickers::shower() = [&](QDialog& d) {
        if (auto* menu = qobject_cast<TFrmFuncoes*>(&d)) {
            clicks(*menu);
            return;
        }
        previous(d);
    };
    screen->RunFunction(9);
    pickers::shower() = previous;
}

// The driver answers the change-fund dialog with the amount and the shift
// dialog with none (started here; the caller stops it).
inline void answerFund(QTimer& driver, const QString& amount)
{
    QObject::disconnect(&driver, &QTimer::timeout, nullptr, nullptr);
    QObject::connect(&driver, &QTimer::timeout, [amount] {
        if (auto* fund = qobject_cast<TfrmFundoTroco*>(QApplication::activeModalWidget())) {
            fund->edtValor->setText(amount);
            QTest::keyClick(fund->edtValor, Qt::Key_Return);
        } else if (auto* shift = qobject_cast<TfrmDlgMovCaixaLoja*>(QApplication::activeModalWidget())) {
            shift->edtValor->setText(QStringLiteral("0,00"));
            shift->btnConfirmar->click();
        }
    });
    driver.start();
}

} // namespace tilldriving
