#pragma once
// A pick in a list's drop-down made with the mouse, as an operator makes
// it: the list clicked open, the item clicked in its view (tests of
// widgets; the program links Qt Test).

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace testing_ui {

// The item of `key` (its data) picked in the drop-down of `list`.
inline void pickByMouse(QComboBox* list, const QString& key)
{
    const int index = list->findData(key);
    ASSERT_GE(index, 0) << key.toStdString();
    // the drop-down takes a release only after a double-click's time
    const int interval = QApplication::doubleClickInterval();
    QApplication::setDoubleClickInterval(0);
    QTest::mouseClick(list, Qt::LeftButton);
    QCoreApplication::processEvents();
    QAbstractItemView* view = list->view();
    ASSERT_TRUE(view->isVisible());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(list->model()->index(index, 0)).center());
    QCoreApplication::processEvents();
    QApplication::setDoubleClickInterval(interval);
    EXPECT_FALSE(view->isVisible());
}

} // namespace testing_ui
