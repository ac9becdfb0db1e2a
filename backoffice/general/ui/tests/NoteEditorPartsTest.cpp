// The note editors' shared items-grid pieces: the line editing (a changed
// cell marks its line unless refused or filling, another line posts it, a
// line handed over once and only within the note) and the key routing of
// their event filters (the grid's keys, Enter in amount, percentage and
// other boxes, other events left to the window).

#include "backoffice/general/ui/NoteEditorParts.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>

TEST(NoteEditorParts, LineEditingMarksPostsAndHandsTheLineOverOnce)
{
    QWidget window;
    auto* grid = new QTableWidget(3, 2, &window);
    bool filling = true;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            grid->setItem(r, c, new QTableWidgetItem(QStringLiteral("0")));
    filling = false;
    noteparts::LineEditing lines;
    int posted = 0;
    QList<int> current;
    lines.watch(grid, &window, filling,
                {[](QTableWidgetItem* item) { return item->column() != 1; },   // column 1 refuses changes
                 [&] {
                     ++posted;
                     lines.take(3);
                 },
                 [&](int row) { current << row; }});

    // a refused change and a change while filling mark nothing
    grid->item(0, 1)->setText(QStringLiteral("9"));
    filling = true;
    grid->item(0, 0)->setText(QStringLiteral("8"));
    grid->setCurrentCell(1, 0);
    filling = false;
    EXPECT_FALSE(lines.edited());
    EXPECT_TRUE(current.isEmpty());
    lines.postEdited();
    EXPECT_EQ(posted, 0);

    // a change marks its line; moving to another line posts it
    grid->item(1, 0)->setText(QStringLiteral("5"));
    EXPECT_TRUE(lines.edited());
    grid->setCurrentCell(2, 0);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(current, QList<int>{2});
    EXPECT_FALSE(lines.edited());

    // the line is handed over once, and only when the note has it
    grid->item(2, 0)->setText(QStringLiteral("4"));
    EXPECT_EQ(lines.take(3), 2);
    EXPECT_EQ(lines.take(3), -1);
    grid->item(2, 0)->setText(QStringLiteral("3"));
    EXPECT_EQ(lines.take(2), -1);
    EXPECT_FALSE(lines.edited());
    grid->item(2, 0)->setText(QStringLiteral("2"));
    lines.forget();
    EXPECT_FALSE(lines.edited());
}

TEST(NoteEditorParts, KeysReachTheGridTheValueBoxesOrMoveOn)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new QTableWidget(1, 1);
    auto* amount = new QLineEdit;
    auto* percentage = new QLineEdit;
    auto* own = new QLineEdit;
    auto* other = new QLineEdit;
    for (QWidget* w : std::initializer_list<QWidget*>{grid, amount, percentage, own, other})
        layout->addWidget(w);
    QStringList seen;
    const noteparts::EditorKeys keys{&window,
                                     grid,
                                     [&](const QKeyEvent* k) {
                                         const bool f5 = k->key() == Qt::Key_F5;
                                         seen << (f5 ? QStringLiteral("grid F5") : QStringLiteral("grid other"));
                                         return f5;
                                     },
                                     {amount},
                                     {percentage},
                                     [&] { seen << QStringLiteral("amount"); },
                                     [&] { seen << QStringLiteral("percentage"); },
                                     [&](QObject* box) {
                                         if (box != own)
                                             return false;
                                         seen << QStringLiteral("own");
                                         return true;
                                     }};
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent keypadEnter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QEvent focus(QEvent::FocusIn);
    const struct Case {
        QObject* watched;
        QEvent* event;
        std::optional<bool> handled;
        QStringList seen;
    } cases[] = {
        {grid, &f5, true, {QStringLiteral("grid F5")}},
        {grid, &enter, false, {QStringLiteral("grid other")}},
        {amount, &enter, true, {QStringLiteral("amount")}},
        {percentage, &keypadEnter, true, {QStringLiteral("percentage")}},
        {own, &enter, true, {QStringLiteral("own")}},
        {other, &enter, true, {}},     // moved on
        {amount, &letter, false, {}},  // typed into the box
        {amount, &focus, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seen.join(u',').toStdString());
        seen.clear();
        EXPECT_EQ(noteparts::RouteKeys(c.watched, c.event, keys), c.handled);
        EXPECT_EQ(seen, c.seen);
    }
}
