#pragma once
// The back office's screens by number, its menu tree and its picture
// buttons: the data the main window and the dispatcher are built from.

#include <QList>
#include <QString>
#include <QStringList>

namespace menu {

enum class Action {
    Modal,        // created owned by the main form, shown modally, freed
    AppModal,     // the same, created without an owner (the application's)
    SingleList,   // one modeless instance, brought forward when open
    Program,      // a sibling program of the program's folder
    Help,         // the help page of the program's folder
    Logoff,       // a fresh copy of this program, then this one ends
    ByParameter,  // one of several modal screens chosen by a parameter
};

// The box the dispatcher shows after a refused right (the check itself has
// already shown its own).
enum class SecondBox { Standard, None, Unaccented };

struct ScreenRow {
    int number = 0;
    QString entry;          // the menu entry or button
    QString rightKey;       // column of tbPerfilUsuarios; empty: no check
    Action action = Action::Modal;
    QString className;      // the screen's class (Modal, SingleList)
    QStringList choices;    // ByParameter: the classes by parameter value
    int openingMode = -1;   // written before the screen opens (-1: not)
    int stockReportKind = 0;
    QString title;          // given to the screen
    QString page;           // the page the screen opens on
    QString program;        // Program/Logoff: file name in the program's folder
    QString missingText;    // Program/Help: the box when the file is missing
    SecondBox secondBox = SecondBox::Standard;
    bool requiresCompany = false;
};

const QList<ScreenRow>& screenRows();
// Null when the number has no row (such numbers open nothing).
const ScreenRow* findRow(int number);

enum class Command { Submenu, Screen, Cascade, Tile, Close };

struct MenuNode {
    QString caption;
    int tag = 0;
    int screen = 0;         // Command::Screen
    Command command = Command::Screen;
    bool hidden = false;    // present, hidden and without an action
    QList<MenuNode> children;
};

const QList<MenuNode>& menuTree();

struct PictureButton {
    QString hint;
    int screen = 0;         // 0: closes the main form
    // icon-theme names of the button's picture, the preferred one first
    QStringList pictures;
};

const QList<PictureButton>& pictureButtons();

// What a program built on the back office's main window shows: its title,
// its status panels, its screens by number, its menu and its buttons. The
// back office is one; the clothing edition another.
struct Edition {
    QString caption;
    QList<int> statusWidths;        // the status bar's panels
    QList<int> rightAligned;        // the panels aligned to the right
    QStringList statusTexts;        // their fixed texts
    const QList<ScreenRow>& (*rows)() = nullptr;
    const QList<MenuNode>& (*tree)() = nullptr;
    const QList<PictureButton>& (*buttons)() = nullptr;
    // The closing question's caption (empty: the messages' own) and
    // whether No is its default answer.
    QString closeCaption;
    bool closeDefaultsToNo = false;
    // Null when the number has no row.
    const ScreenRow* findRow(int number) const;
};
const Edition& backOffice();

// The row and menu builders the tables are written with.
ScreenRow modal(int n, const QString& entry, const QString& key, const QString& cls);
ScreenRow appModal(int n, const QString& entry, const QString& key, const QString& cls);
ScreenRow single(int n, const QString& entry, const QString& key, const QString& cls);
ScreenRow program(int n, const QString& entry, const QString& key, const QString& file, const QString& missing);
ScreenRow mode(ScreenRow r, int openingMode);
ScreenRow kind(ScreenRow r, int stockKind);
ScreenRow titled(ScreenRow r, const QString& title);
ScreenRow box(ScreenRow r, SecondBox b);
MenuNode item(const QString& caption, int tag, int screen);
MenuNode own(const QString& caption, int tagAndScreen);
MenuNode untagged(const QString& caption, int screen);
MenuNode hidden(const QString& caption, int tag);
MenuNode command(const QString& caption, int tag, Command c);
MenuNode sub(const QString& caption, int tag, QList<MenuNode> children);

inline const QString kRefused = QStringLiteral("VOCÊ NÃO POSSUI DIREITO DE ACESSO");
inline const QString kRefusedUnaccented = QStringLiteral("VOCE NAO POSSUI DIREITO DE ACESSO");

} // namespace menu
