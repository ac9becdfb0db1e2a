#pragma once
// The application-wide wheel filter: a wheel turn becomes an up-arrow key
// (forward) or a down-arrow key (backward) for the widget under focus, so
// grids and lists move one row per wheel step.

#include <QObject>

class MouseWheelFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
