// The window watcher of the screen-function tests: each modal window that
// comes in front is noted once, checked, handed to the test and closed.

#include "core/ui/tests/WindowWatcher.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class Outside : public QDialog {
    Q_OBJECT
};

} // namespace

TEST(WindowWatcher, NotesChecksActsOnAndClosesEachWindowInFront)
{
    QWidget screen;
    screen.setWindowModality(Qt::ApplicationModal);
    screen.show();
    coreuitesting::WindowWatcher watcher(&screen, 5);
    QStringList acted;
    watcher.setAction([&](QWidget* window) {
        acted << window->windowTitle();
        // a window opened by the action is taken in its turn
        if (window->windowTitle() == u"outer"_s) {
            QDialog inner(window);
            inner.setWindowTitle(u"inner"_s);
            inner.setGeometry(100, 100, 200, 100);
            EXPECT_EQ(inner.exec(), QDialog::Rejected);
        }
    });

    // a dialog outside the screen, its button without a key: rejected
    Outside outside;
    outside.setWindowTitle(u"outer"_s);
    auto* layout = new QVBoxLayout(&outside);
    layout->addWidget(new QPushButton(u"Gravar"_s, &outside));
    outside.setGeometry(20000, 20000, 200, 100);
    EXPECT_EQ(outside.exec(), QDialog::Rejected);
    // a window that is no dialog: closed
    QWidget plain;
    plain.setWindowTitle(u"plain"_s);
    plain.setWindowModality(Qt::ApplicationModal);
    plain.setGeometry(100, 100, 200, 100);
    plain.show();
    QElapsedTimer waited;
    waited.start();
    while (plain.isVisible() && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_FALSE(plain.isVisible());

    EXPECT_EQ(acted, (QStringList{u"outer"_s, u"inner"_s, u"plain"_s}));
    EXPECT_EQ(watcher.opened(), (QStringList{u"Outside"_s, u"QDialog"_s, u"QWidget"_s}));
    ASSERT_EQ(watcher.misses().keys(), QStringList{u"Outside"_s}) << watcher.missesText().toStdString();
    const QString miss = watcher.misses().value(u"Outside"_s);
    EXPECT_TRUE(miss.startsWith(u"Outside: WINDOW MISSES: window "_s)) << miss.toStdString();
    EXPECT_TRUE(miss.contains(u"outside the screen"_s)) << miss.toStdString();
    EXPECT_TRUE(miss.contains(u"Gravar"_s)) << miss.toStdString();
    // the screen behind was never taken
    EXPECT_TRUE(screen.isVisible());
}

// With a check of what a window opens in its turn, the check runs on each
// window before it is closed and the watcher leaves the windows the check
// opens to it; what the check finds is noted under the window's class.
TEST(WindowWatcher, ChecksWhatEachWindowOpensLeavingItsWindowsToTheCheck)
{
    QWidget screen;
    screen.setWindowModality(Qt::ApplicationModal);
    screen.show();
    coreuitesting::WindowWatcher watcher(&screen, 5);
    QStringList inFront;
    watcher.setBelowCheck([&](QWidget* window) {
        QDialog inner(window);
        inner.setWindowTitle(u"inner"_s);
        inner.setGeometry(100, 100, 200, 100);
        // still in front after some of the watcher's rounds
        QTimer::singleShot(60, &inner, [&] {
            inFront << (QApplication::activeModalWidget() == &inner ? inner.windowTitle() : QString());
            inner.reject();
        });
        inner.exec();
        return QStringList{u"\"Gravar\": no window opened"_s};
    });
    QDialog outer;
    outer.setWindowTitle(u"outer"_s);
    outer.setGeometry(100, 100, 300, 200);
    EXPECT_EQ(outer.exec(), QDialog::Rejected);

    EXPECT_EQ(inFront, QStringList{u"inner"_s});
    EXPECT_EQ(watcher.opened(), QStringList{u"QDialog"_s});
    EXPECT_EQ(watcher.belowMisses(), QStringList{u"QDialog: \"Gravar\": no window opened"_s});
}

#include "WindowWatcherTest.moc"
