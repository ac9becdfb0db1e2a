#pragma once
// Livrofix's window driven as its user drives it: the period and the file's
// name typed in their boxes (entered as by Tab, so what is typed replaces
// their text, then Enter), the buttons reached by Tab and pressed by Enter.
// The window is shown and active first, the suite's keyboard conventions
// installed.

#include "core/ui/FormKeys.h"
#include "programs/livrofix/ui/TfrmSpedFiscal.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace livrofixtest {

inline bool activate(QWidget& w)
{
    formkeys::installConventions();
    if (!w.isActiveWindow()) {
        w.show();
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w))
            return false;
    }
    return true;
}

// The text typed in a box of the window, then Enter.
inline void typeInto(QWidget& w, const char* box, const QString& text)
{
    auto* b = w.findChild<QLineEdit*>(QLatin1String(box));
    if (!b || !activate(w))
        return;
    b->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(b, text);
    QTest::keyClick(b, Qt::Key_Return);
}

// The period typed as its eight digits ("01122019") and the file's full path.
inline void typePeriodAndFile(QWidget& w, const QDate& from, const QDate& to, const QString& path)
{
    typeInto(w, "edtDI", from.toString(QStringLiteral("ddMMyyyy")));
    typeInto(w, "edtDF", to.toString(QStringLiteral("ddMMyyyy")));
    typeInto(w, "edtFile", path);
}

// The button reached by Tab and pressed by Enter; false when it is not
// there or not enabled.
inline bool press(QWidget& w, const char* name)
{
    auto* b = w.findChild<QPushButton*>(QLatin1String(name));
    if (!b || !b->isEnabled() || !activate(w))
        return false;
    b->setFocus(Qt::TabFocusReason);
    if (QApplication::focusWidget() != b)
        return false;
    QTest::keyClick(b, Qt::Key_Return);
    return true;
}

} // namespace livrofixtest
