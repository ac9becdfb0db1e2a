#pragma once
// What every base form does with the core object: the window caption is the
// product title and the status bar shows the form's name and the database.
class QStatusBar;
class QWidget;

namespace formframe {
// Sets the caption and fills the status bar when the core object exists.
void applyCoreFrame(QWidget* form, QStatusBar* bar);
} // namespace formframe
