// The least a Qt program does to put a window on the screen and wait for
// the user: the application, one window shown, and the event loop; it ends
// when the loop, with the window shown, is about to wait. The reference of
// the till's start (TillStartBench.cpp).

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QWidget>

#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(640, 480);
    window.show();
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [] { std::_Exit(0); });
    return app.exec();
}
