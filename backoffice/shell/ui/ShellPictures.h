#pragma once
// The pictures of the main window: the icon theme the buttons and menu
// entries take their pictures from, and the built-in wallpaper.

#include <QIcon>
#include <QImage>
#include <QSize>
#include <QStringList>

namespace shellpictures {

// The theme the program looks its pictures up in: "breeze" when it is
// installed (the dependency installer installs it), else "Adwaita"; the
// system's icon folder is always searched, so the lookup works without a
// desktop session and on the offscreen platform.
void UseIconTheme();
QString IconThemeName();

// The first of the names the theme has and can render; when it has none,
// the drawn picture below.
QIcon Picture(const QStringList& names);
// A simple drawn picture: a door and an arrow for names with
// "application-exit", a question mark for help names, a card otherwise.
QIcon DrawnPicture(const QStringList& names);

// The program's own picture: the main window's and its sub-windows' (so no
// window shows the toolkit's logo in its title bar).
QIcon ProgramIcon();

// The wallpaper made for the program (resource :/marlune/wallpaper.svg),
// rendered at the given size; null when it cannot be rendered.
QImage BuiltInWallpaper(const QSize& size = QSize(1920, 1080));

} // namespace shellpictures
