#pragma once
// The pieces the note editors share (sale notes, purchase notes): the
// header's look-up boxes with their "..." buttons, the "Frete por conta
// do:" choice and the item search panel of F5 over the items grid.

#include <QStringList>
#include <QWidget>

#include <functional>

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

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
