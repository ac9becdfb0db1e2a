#pragma once
// The pieces the note editors share (sale notes, purchase notes): the
// header's look-up boxes with their "..." buttons, the "Frete por conta
// do:" choice, the line editing of the items grid and the item search
// panel of F5 over it.

#include <QStringList>
#include <QWidget>

#include <QList>

#include <functional>
#include <initializer_list>
#include <optional>

class QButtonGroup;
class QEvent;
class QKeyEvent;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace noteparts {

// A look-up box under its caption at (row, col), the "..." button beside it
// (no focus of its own); `filter` watches the box.
void AddLookup(QGridLayout* grid, QWidget* head, QObject* filter, int row, int col, int span, const QString& caption, QComboBox*& box,
               QPushButton*& more, const char* name);

// The "..." of a look-up box: the register's screen through the program's
// opener (nothing without one), the lists read again, the cursor back in
// the box.
void OpenRegister(const std::function<void(int screen)>& openScreen, int screen, QComboBox* box, const std::function<void()>& reload);

// "Frete por conta do:": one radio button for each option, its id the
// option's index; the buttons take no focus.
QGroupBox* FreightGroup(const QStringList& options, QWidget* parent, QButtonGroup* group);
// The button of `id` checked (none for an id no button has).
void ShowFreight(QButtonGroup* group, int id);

// A look-up box left: true when the focus went elsewhere than its own list
// (opening on a click) and the widgets named (its "..." button, the exit).
bool BoxLeft(QComboBox* box, std::initializer_list<const QWidget*> besides);

// The key presses of a note editor's event filter: the items grid's go to
// gridKey; Enter in an amount box to amountEntered, in a percentage box to
// percentageEntered, in any other box to entered, which gives false to move
// the cursor on. Nothing for an event that is not a key press (the
// window's own).
struct EditorKeys {
    QWidget* window;
    QTableWidget* grid;
    std::function<bool(const QKeyEvent* k)> gridKey;
    QList<const QObject*> amounts, percentages;
    std::function<void()> amountEntered, percentageEntered;
    std::function<bool(QObject* box)> entered;
};
std::optional<bool> RouteKeys(QObject* watched, QEvent* e, const EditorKeys& keys);

// The line editing of a note editor's items grid: a cell the user changes
// marks its line as edited (unless accept refuses the change), and moving
// to another line posts the edited one, then gives the rules the current
// line. While the window fills the grid itself (filling) nothing is marked.
class LineEditing {
public:
    struct Hooks {
        std::function<bool(QTableWidgetItem* item)> accept;   // empty: every change
        std::function<void()> post;
        std::function<void(int row)> current;
    };
    void watch(QTableWidget* grid, QObject* context, const bool& filling, Hooks hooks);

    bool edited() const { return m_row >= 0; }
    // The edited line posted, when there is one.
    void postEdited();
    // After the grid is filled again: no line stands edited.
    void forget() { m_row = -1; }
    // The edited line, handed over once; -1 when none is, or when it is not
    // one of the note's count lines.
    int take(qsizetype count);

private:
    int m_row = -1;
    Hooks m_hooks;
};

} // namespace noteparts

// F5 of the items grid: the item number, the code and the description
// boxes. Enter in a box finds the line (its finder gives the row, -1 for
// none: the cursor stays in the box), hides the panel and puts the grid on
// that row's `column`; Esc hides the panel and goes back to the grid.
class ItemSearchPanel : public QWidget {
    Q_OBJECT
public:
    struct Box {
        QString caption;
        const char* name;
        int length;
        std::function<int(const QString& text)> find;
    };
    // capitals: the boxes' letters go in capitals as typed.
    ItemSearchPanel(QWidget* parent, QTableWidget* grid, int column, QList<Box> boxes, bool capitals);

    QLineEdit* box(int i) const { return m_edits.value(i); }
    // The boxes emptied, the panel shown, the cursor in the first box.
    void start();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QTableWidget* m_grid;
    int m_column;
    QList<Box> m_boxes;
    QList<QLineEdit*> m_edits;
};
