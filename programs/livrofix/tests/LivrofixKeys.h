#pragma once
// Livrofix's window driven as its user drives it: started from its
// config.ini, the period and the file's name typed in their boxes (entered
// as by Tab, so what is typed replaces their text, then Enter), the buttons
// reached by Tab and pressed by Enter. The window is shown and active
// first, the suite's keyboard conventions installed.

#include "core/AppPaths.h"
#include "core/Db.h"
#include "core/testing/TestDatabase.h"
#include "core/ui/FormKeys.h"
#include "programs/livrofix/ui/TfrmSpedFiscal.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace livrofixtest {

// The program's config.ini in `folder` for the database of s, with the
// store the window preselects, made the file the program reads (--config);
// false when it cannot be written.
inline bool writeConfig(const db::Settings& s, const QString& folder, const QString& store)
{
    QString text = QStringLiteral("[Conexao]\n");
    if (s.engine == db::Engine::SQLite)
        text += QStringLiteral("Driver=SQLITE\nDatabase=") + s.database + QStringLiteral("\n");
    else
        text += QStringLiteral("Driver=PSQL\nServer=%1:%2\nDatabase=%3\nUSUARIO=%4\n")
                    .arg(s.host)
                    .arg(s.port ? s.port : 5432)
                    .arg(s.database, s.user);
    text += testdb::passwordLine(s, folder) + QStringLiteral("[Emitente]\nLoja=") + store + QStringLiteral("\n");
    QFile ini(QDir(folder).filePath(QStringLiteral("config.ini")));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    ini.write(text.toUtf8());
    ini.close();
    apppaths::setConfigOverride(ini.fileName());
    return true;
}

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
