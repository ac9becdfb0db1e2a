#pragma once
// The clothing edition's screens by number, its menu and its picture
// buttons (the main window and the dispatcher are the back office's, built
// from this table), and the screens only the edition registers.

#include "backoffice/shell/ui/ScreenTable.h"

class ScreenDispatcher;
class TNucleo;

namespace vestrane {

const menu::Edition& edition();
const QList<menu::ScreenRow>& screenRows();
const QList<menu::MenuNode>& menuTree();
const QList<menu::PictureButton>& pictureButtons();

// The back office's screens of the same classes, then the edition's own.
void RegisterScreens(ScreenDispatcher& dispatcher, TNucleo& nucleo);

} // namespace vestrane
