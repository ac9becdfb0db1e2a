// Test entry point of the suite: a QCoreApplication for tests of the rules
// (library coretesting), a QGuiApplication offscreen for rule tests that
// draw printouts (coretestinggui, SUITE_TEST_GUI), a QApplication offscreen
// for widget tests (SUITE_TEST_WIDGETS) with the look and the text boxes'
// guard every program starts with installed before the first test
// (coretestingui, core/ui/, built with SUITE_TEST_LOOK too:
// coreui::installLook, coreui::installTextBoxGuard) or, for the few widget
// tests that must start without them, neither (coretestingnolook), the scripted prompt
// responder by default, and the engine check. A run for PostgreSQL without
// TEST_PG_DSN is reported as skipped, except in CI, where it fails.

#include "core/testing/ScriptedResponder.h"
#include "core/testing/TestDatabase.h"
#ifdef SUITE_TEST_LOOK
#include "core/ui/Screens.h"
#include "core/ui/TextBoxGuard.h"
#endif

#ifdef SUITE_TEST_WIDGETS
#include <QApplication>
#elif defined(SUITE_TEST_GUI)
#include <QGuiApplication>
#else
#include <QCoreApplication>
#endif

#include <cstdio>

int main(int argc, char** argv)
{
#ifdef SUITE_TEST_WIDGETS
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#ifdef SUITE_TEST_LOOK
    // a window is tested with the keys, lists, screen and boxes it has in a
    // program (coreui::installScreens, the scripted responder kept)
    coreui::installLook();
    coreui::installTextBoxGuard();
#endif
#elif defined(SUITE_TEST_GUI)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);

    if (testdb::currentEngine() == db::Engine::PostgreSQL) {
        if (!testdb::postgresConfigured()) {
            if (!qEnvironmentVariableIsEmpty("CI")) {
                std::fprintf(stderr, "TEST_PG_DSN is not set: the PostgreSQL run cannot start\n");
                return 1;
            }
            std::printf("POSTGRES-UNAVAILABLE: TEST_PG_DSN is not set, PostgreSQL run skipped\n");
            return 0;
        }
        try {
            QSqlDatabase probe = db::open(testdb::postgresServer(), QStringLiteral("probe"));
            probe = QSqlDatabase();
            db::close(QStringLiteral("probe"));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "PostgreSQL server of TEST_PG_DSN not reachable: %s\n", e.what());
            return 1;
        }
    }

    // Tests answer prompts by script; an unexpected box never blocks a run.
    ScopedResponder responder;
    const int rc = RUN_ALL_TESTS();
    testdb::dropTemplates();
    return rc;
}
