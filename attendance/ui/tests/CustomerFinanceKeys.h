#pragma once
// The customer identification as an attendance program shows it after its
// start-up: F4 and F5 on a found customer open the purchase history and the
// open instalments. Returns the classes of the windows shown, in order.

#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/general/CurrentSale.h"
#include "backoffice/registers/ui/CustomerScreenParts.h"
#include "backoffice/registers/ui/TfrmIDCliente.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStringList>
#include <QTableWidget>
#include <QTest>

inline QStringList WindowsOfCustomerFinanceKeys(TNucleo& nucleo, Tdmclientes& customers, const QString& name)
{
    QStringList shown;
    const auto previous = pickers::shower();
    const auto restore = qScopeGuard([&] {
        pickers::shower() = previous;
        // the openers hold the program's core, gone with the test
        customerui::purchaseHistoryOpener() = nullptr;
        customerui::dueInstalmentsOpener() = nullptr;
    });
    pickers::shower() = [&](QDialog& d) { shown << QString::fromLatin1(d.metaObject()->className()); };
    currentSale() = CurrentSale();
    TfrmIDCliente w(nucleo, customers);
    w.show();
    QTest::keyClicks(w.txtNome, name);
    w.search();
    if (w.grid()->rowCount() == 0)
        return {QStringLiteral("no customer found")};
    w.grid()->setCurrentCell(0, 0);
    for (int key : {Qt::Key_F4, Qt::Key_F5}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(w.grid(), &press);
    }
    return shown;
}
