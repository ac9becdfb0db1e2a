// The text boxes' guard offscreen: a paste (keys or menu) or a drop that
// would bring a control character or more than the box takes is refused with
// a message naming the field, and nothing of it goes in; what fits goes in
// whole; a box of several lines keeps its line breaks and stops typing at its
// width.

#include "core/testing/ScriptedResponder.h"
#include "core/TextInput.h"
#include "core/ui/TextBoxGuard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Sends real key, context-menu and drag-and-drop events to a one-line box and a box of several
// lines, bound to columns whose widths, 10 and 12, come from a stub. The fixture builds the window
// anew for each test, while the width source and the clipboard are shared by the whole process.
// Each test then compares what the box holds, read through textOf or the box itself, with what the
// responder caught. textOf tries QLineEdit first and casts the rest without a check, so it must be
// given one of these two kinds.
QString textOf(const QWidget* box)
{
    if (auto* e = qobject_cast<const QLineEdit*>(box))
        return e->text();
    return static_cast<const QPlainTextEdit*>(box)->toPlainText();
}

class TextBoxGuard : public ::testing::Test {
protected:
    void SetUp() override
    {
        coreui::installTextBoxGuard();
        auto* form = new QFormLayout(&m_window);
        m_name = new QLineEdit(&m_window);
        m_name->setMaxLength(200);   // a screen's own limit above the column's
        // The refusals call this box "Nome": the ampersand and the colon of the label are not part
        // of the name the tests expect.
        form->addRow(u"&Nome:"_s, m_name);
        m_notes = new QPlainTextEdit(&m_window);
        form->addRow(u"Observação"_s, m_notes);
        // Stands in for the real column widths: 10 and 12 for the two columns bound below, 0 for
        // any other. It is set before bindColumn, and the first test then finds the name box cut
        // from 200 to 10.
        textinput::setColumnWidthSource([](const QString& table, const QString& column) {
            return table == u"Clientes" && column == u"Nomcli" ? 10 : table == u"Clientes" && column == u"ObsCliente" ? 12 : 0;
        });
        coreui::bindColumn(m_name, u"Clientes"_s, u"Nomcli"_s);
        coreui::bindColumn(m_notes, u"Clientes"_s, u"ObsCliente"_s);
        m_window.show();
    }
    // The source is global and would outlive the fixture, so it is emptied for the next test.
    void TearDown() override { textinput::setColumnWidthSource({}); }

    // Goes through the clipboard and a real Ctrl+V, so the box's own key handling is what gets
    // tested, not a direct call to insert text.
    void pasteKeys(QWidget* box, const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }

    // Declared before the window, so it is destroyed after it and is still there while the boxes
    // go.
    ScopedResponder responder;
    QWidget m_window;
    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_notes = nullptr;
};

TEST_F(TextBoxGuard, PastesThatDoNotFitOrCarryControlCharactersAreRefused)
{
    EXPECT_EQ(m_name->maxLength(), 10);   // the column's width, below the screen's
    EXPECT_EQ(coreui::boxWidth(m_notes), 12);
    // One paste: what the box holds before, what is pasted and the message expected. The counts:
    // "ANA " and "MARIA S" are 4 + 7 = 11 against 10; "linha 1", a break and "lin" are 7 + 1 + 3 =
    // 11 against 12, the break counting as one character.
    struct Case {
        const char* what;
        bool notes;
        QString before;
        QString pasted;
        QString said;   // empty: taken
    };
    const QString nul = u"ANA"_s + QChar(u'\0') + u"BIA"_s;
    const Case cases[] = {
        {"fits", false, u"ANA "_s, u"MARIA"_s, QString()},
        {"fits exactly", false, QString(), u"0123456789"_s, QString()},
        {"one too many", false, u"ANA "_s, u"MARIA S"_s,
         u"O texto não cabe no campo Nome: ele aceita 10 caracteres, e ficaria com 11. Nada foi colado."_s},
        {"a NUL", false, QString(), nul,
         u"O campo Nome não aceita caracteres de controle, e o texto tem um (código 0): nada foi colado."_s},
        {"a line break in one line", false, QString(), u"ANA\nBIA"_s,
         u"O campo Nome não aceita caracteres de controle, e o texto tem um (código 10): nada foi colado."_s},
        {"line breaks in several lines", true, QString(), u"linha 1\nlin"_s, QString()},
        {"a tab in several lines", true, QString(), u"a\tb"_s,
         u"O campo Observação não aceita caracteres de controle, e o texto tem um (código 9): nada foi colado."_s},
        {"longer than the notes", true, u"12345678"_s, u"abcde"_s,
         u"O texto não cabe no campo Observação: ele aceita 12 caracteres, e ficaria com 13. Nada foi colado."_s},
    };
    // The two boxes are reused from case to case, so each round sets the text again and puts the
    // cursor at the end; a paste that is taken then gives before + pasted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* box = c.notes ? static_cast<QWidget*>(m_notes) : m_name;
        if (c.notes) {
            m_notes->setPlainText(c.before);
            m_notes->moveCursor(QTextCursor::End);
        } else {
            m_name->setText(c.before);
            m_name->end(false);
        }
        // Drops the messages of the case before, so that the count of one below belongs to this
        // paste alone.
        responder->clear();
        pasteKeys(box, c.pasted);
        if (c.said.isEmpty()) {
            EXPECT_TRUE(responder->shown().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
            EXPECT_EQ(textOf(box), c.before + c.pasted);
        } else {
            // An ASSERT, since first() below needs a message in the list.
            ASSERT_EQ(responder->shown().size(), 1);
            EXPECT_EQ(responder->shown().first().icon, Prompt::Icon::Warning);
            EXPECT_EQ(responder->lastText(), c.said);
            EXPECT_EQ(textOf(box), c.before);   // nothing of it went in
        }
    }
    // what is selected is replaced, so it does not count
    m_name->setText(u"0123456789"_s);
    m_name->selectAll();
    responder->clear();
    // 10 held, less 10 selected, plus 4 pasted makes 4, within the width.
    pasteKeys(m_name, u"NOVO"_s);
    EXPECT_EQ(m_name->text(), u"NOVO"_s);
    EXPECT_TRUE(responder->shown().isEmpty());
}

TEST_F(TextBoxGuard, MenuPasteAndDropGoThroughTheSameCheck)
{
    // the box's own menu: its Paste refuses a text that does not fit
    QGuiApplication::clipboard()->setText(u"ABCDEFGHIJK"_s);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2), m_name->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(m_name, &menuEvent);
    QMenu* menu = nullptr;
    // Nothing hands the menu over, so it is looked for among the visible top-level windows; this
    // needs the menu to be open without blocking sendEvent.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
            menu = m;
    ASSERT_NE(menu, nullptr);
    QAction* paste = nullptr;
    // Paste is known by the shortcut shown at the end of its text, which holds whatever language
    // the menu is in.
    for (QAction* a : menu->actions())
        if (a->text().endsWith(QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText)))
            paste = a;
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    EXPECT_EQ(responder->lastText(), u"O texto não cabe no campo Nome: ele aceita 10 caracteres, e ficaria com 11. Nada foi colado."_s);
    EXPECT_TRUE(m_name->text().isEmpty());
    menu->close();

    // a drop of a text with a control character
    responder->clear();
    QMimeData data;
    data.setText(u"A"_s + QChar(0x1b));
    // A drop follows a drag that entered the box, so the enter event is sent first. Both events
    // only point to the mime data, which must live until the drop is handled.
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_name, &enter);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_name, &drop);
    EXPECT_EQ(responder->lastText(), u"O campo Nome não aceita caracteres de controle, e o texto tem um (código 27): nada foi colado."_s);
    EXPECT_TRUE(m_name->text().isEmpty());
}

TEST_F(TextBoxGuard, TypingStopsAtTheWidth)
{
    m_name->setFocus();
    // 13 letters typed, the first 10 stay.
    QTest::keyClicks(m_name, u"ABCDEFGHIJKLM"_s);
    EXPECT_EQ(m_name->text(), u"ABCDEFGHIJ"_s);
    m_notes->setFocus();
    QTest::keyClicks(m_notes, u"abcdef"_s);
    QTest::keyClick(m_notes, Qt::Key_Return);
    // "abcdef" and the line break already take 7 of the 12, so 5 of these 8 letters go in and
    // "lmn" is left out.
    QTest::keyClicks(m_notes, u"ghijklmn"_s);
    EXPECT_EQ(m_notes->toPlainText(), u"abcdef\nghijk"_s);
    EXPECT_TRUE(responder->shown().isEmpty());   // typing beeps, it says nothing
}

} // namespace
