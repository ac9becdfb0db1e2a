// The keys every window shares once the look is installed: Enter presses a
// focused button in any window and walks the boxes of every page of a paged
// register before Confirmar, passing its pickers, which Tab and F4 reach,
// its read-only grids and its leaving buttons (the walk of Enter finds
// every box, or what stops it);
// a box entered has its text selected; a refusal on a page not shown shows
// it; buttons without a letter get one, the navigator and the function
// keys their labels show answer, a panel shown over a list its own
// letters before the tool bar's; Esc closes a window that is no dialog
// through its close; lists show dates, amounts, documents, postal codes
// and phones alike, whatever the engine gave.

#include "core/Money.h"
#include "core/testing/ScriptedResponder.h"
#include "core/ui/EnterWalk.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/ListCells.h"
#include "core/ui/Screens.h"
#include "core/ui/ScreenFit.h"
#include "core/ui/StartCheck.h"
#include "core/ui/TextBoxGuard.h"
#include "core/ui/WidgetResponder.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextCursor>
#include <QGroupBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString nameOf(const QWidget* w)
{
    return w ? w->objectName() : u"(none)"_s;
}

QLineEdit* box(QWidget* parent, QFormLayout* form, const char* name)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    form->addRow(QString::fromLatin1(name).toUpper(), b);
    return b;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// A register as the back office builds them: its buttons made before its
// pages (so they stand between the pages in the focus chain), a "..."
// picker beside a box that takes no focus from a click, a page of a
// search that is no part of the record.
struct PagedRegister {
    QDialog window;
    QPushButton *novo, *cancelar, *confirmar, *fechar, *picker;
    QLineEdit *nome, *cargo, *cidade, *ie, *busca;
    QPlainTextEdit* obs;
    QTabWidget* pages;
    int picked = 0, confirmed = 0;

    PagedRegister()
    {
        window.setObjectName(u"register"_s);
        auto* layout = new QVBoxLayout(&window);
        auto* bar = new QWidget(&window);
        auto* row = new QHBoxLayout(bar);
        novo = button(bar, "novo", u"&Novo"_s);
        cancelar = button(bar, "cancelar", u"C&ancelar"_s);
        confirmar = button(bar, "confirmar", u"&Confirmar"_s);
        fechar = button(bar, "fechar", u"&Fechar"_s);
        for (QPushButton* b : {novo, cancelar, confirmar, fechar})
            row->addWidget(b);
        pages = new QTabWidget(&window);
        auto* first = new QWidget;
        auto* f1 = new QFormLayout(first);
        nome = box(first, f1, "nome");
        auto* cargoRow = new QWidget(first);
        auto* cr = new QHBoxLayout(cargoRow);
        cr->setContentsMargins(0, 0, 0, 0);
        cargo = new QLineEdit(cargoRow);
        cargo->setObjectName(u"cargo"_s);
        picker = button(cargoRow, "picker", u"..."_s);
        picker->setFocusPolicy(Qt::NoFocus);
        picker->setFixedWidth(30);
        cr->addWidget(cargo);
        cr->addWidget(picker);
        f1->addRow(u"CARGO"_s, cargoRow);
        cidade = box(first, f1, "cidade");
        auto* fiscal = new QWidget;
        auto* f2 = new QFormLayout(fiscal);
        ie = box(fiscal, f2, "ie");
        auto* notes = new QWidget;
        obs = new QPlainTextEdit(notes);
        obs->setObjectName(u"obs"_s);
        (new QVBoxLayout(notes))->addWidget(obs);
        auto* search = new QWidget;
        auto* f3 = new QFormLayout(search);
        busca = box(search, f3, "busca");
        formkeys::outsideTheRecord(search);
        pages->addTab(first, u"&Dados"_s);
        pages->addTab(fiscal, u"F&ISCAL"_s);
        pages->addTab(notes, u"&Observações"_s);
        pages->addTab(search, u"Con&sulta"_s);
        layout->addWidget(pages);
        layout->addWidget(bar);
        formkeys::EnterMovesOn(&window);
        QObject::connect(picker, &QPushButton::clicked, [this] { ++picked; });
        QObject::connect(confirmar, &QPushButton::clicked, [this] { ++confirmed; });
    }
};

} // namespace

class Conventions : public ::testing::Test {
protected:
    void SetUp() override { coreui::installLook(); }
};

TEST_F(Conventions, EnterWalksEveryPageOfARegisterBeforeConfirmar)
{
    PagedRegister r;
    r.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&r.window));
    r.nome->setFocus();
    QStringList walked{nameOf(QApplication::focusWidget())};
    for (int i = 0; i < 10 && QApplication::focusWidget() != r.confirmar; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        walked << nameOf(QApplication::focusWidget());
    }
    // the picker is passed, the FISCAL page shown and walked, the notes and
    // the search left alone
    EXPECT_EQ(walked.join(u' ').toStdString(), "nome cargo cidade ie confirmar");
    EXPECT_EQ(r.picked, 0);
    EXPECT_EQ(r.confirmed, 0);
    // Enter on Confirmar presses it
    QTest::keyClick(r.confirmar, Qt::Key_Return);
    EXPECT_EQ(r.confirmed, 1);

    // Tab reaches the picker; F4 in its box presses it; Enter on it too
    r.pages->setCurrentIndex(0);
    r.cargo->setFocus();
    QTest::keyClick(r.cargo, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), r.picker);
    QTest::keyClick(r.picker, Qt::Key_Return);
    EXPECT_EQ(r.picked, 1);
    r.cargo->setFocus();
    QTest::keyClick(r.cargo, Qt::Key_F4);
    EXPECT_EQ(r.picked, 2);
    EXPECT_EQ(formkeys::pickerOf(r.cargo), r.picker);
    EXPECT_EQ(formkeys::pickerOf(r.nome), nullptr);
    // a click on the picker leaves the focus in the box being typed
    QTest::mouseClick(r.picker, Qt::LeftButton);
    EXPECT_EQ(r.picked, 3);
    EXPECT_EQ(QApplication::focusWidget(), r.cargo);
}

// Enter from a box passes by a read-only grid standing between boxes and
// the buttons that leave the record (past the last box it goes round), and
// OK waits for the last box; in a window of keys of its own a list box
// moves on while a box follows it, never pressing the default button,
// which its last box's Enter still presses.
TEST_F(Conventions, EnterFromABoxPassesGridsAndLeavingButtonsBy)
{
    const auto walk = [](QDialog& d, QWidget* from, int presses) {
        d.show();
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        from->setFocus();
        QStringList walked{nameOf(QApplication::focusWidget())};
        for (int i = 0; i < presses && d.isVisible(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            walked << nameOf(QApplication::focusWidget());
        }
        return walked.join(u' ').toStdString();
    };
    const auto grid = [](QWidget* parent, QFormLayout* form) {
        auto* g = new QTableWidget(2, 2, parent);
        g->setObjectName(u"grid"_s);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        form->addRow(g);
    };
    struct Case {
        const char* what;
        bool withOk;
        const char* walked;
    };
    for (const Case& c : {Case{"a grid and Fechar between the boxes, OK before the last", true, "a b c ok"},
                          Case{"no OK: round from the last box past Fechar", false, "a b c a"}}) {
        SCOPED_TRACE(c.what);
        QDialog d;
        auto* form = new QFormLayout(&d);
        QLineEdit* a = box(&d, form, "a");
        grid(&d, form);
        form->addRow(button(&d, "fechar", u"&Fechar"_s));
        box(&d, form, "b");
        if (c.withOk)
            form->addRow(button(&d, "ok", u"&OK"_s));
        box(&d, form, "c");
        formkeys::EnterMovesOn(&d);
        EXPECT_EQ(walk(d, a, 3), c.walked);
    }
    // a window of keys of its own
    {
        QDialog d;
        auto* form = new QFormLayout(&d);
        auto* list = new QComboBox(&d);
        list->setObjectName(u"list"_s);
        list->addItems({u"UM"_s, u"DOIS"_s});
        form->addRow(u"LISTA"_s, list);
        QLineEdit* last = box(&d, form, "last");
        auto* ok = new QPushButton(u"&OK"_s, &d);
        ok->setDefault(true);
        form->addRow(ok);
        QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
        EXPECT_EQ(walk(d, list, 1), "list last");
        EXPECT_TRUE(d.isVisible());
        // the last box: Enter confirms the choice
        last->hide();
        EXPECT_EQ(walk(d, list, 1), "list (none)");
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
}

// The walk of Enter: every box of every page reached (the search page's by
// Ctrl+Tab), and a box whose Enter closes the window before the last box
// named.
TEST_F(Conventions, TheWalkOfEnterReachesEveryBoxOrNamesWhatStopsIt)
{
    {
        PagedRegister r;
        r.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&r.window));
        const formkeys::EnterWalk walk = formkeys::walkEnter(&r.window);
        EXPECT_EQ(walk.misses.join(u'\n').toStdString(), "");
        EXPECT_EQ(walk.boxes, 5);
        EXPECT_EQ(walk.reached, 5) << formkeys::describe(walk).toStdString();
        EXPECT_TRUE(r.window.isVisible());
        EXPECT_EQ(r.confirmed, 0);
    }
    {
        QDialog d;
        auto* form = new QFormLayout(&d);
        QLineEdit* first = box(&d, form, "first");
        box(&d, form, "second");
        QObject::connect(first, &QLineEdit::returnPressed, &d, &QDialog::reject);
        formkeys::EnterMovesOn(&d);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        const formkeys::EnterWalk walk = formkeys::walkEnter(&d);
        EXPECT_EQ(walk.misses.join(u'\n').toStdString(), "Enter in box \"FIRST\" (first) closes the window\n"
                                                          "boxes not reached by Enter nor on a page Ctrl+Tab shows: \"SECOND\" (second)");
    }
}

// The walk a program's start check makes on a window it keeps working in:
// the last box's Enter is not pressed (the dialog's default button stays
// unpressed, the window open), and the window is left as the keys found it,
// each page's last focus too (Ctrl+Tab back to a page enters it where the
// user left it, not where the walk did).
TEST_F(Conventions, TheWalkOfAWindowKeptOpenLeavesItAsItStood)
{
    {
        QDialog d;
        auto* form = new QFormLayout(&d);
        box(&d, form, "first");
        box(&d, form, "last");
        auto* ok = new QPushButton(u"&OK"_s, &d);
        ok->setDefault(true);
        form->addRow(ok);
        QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
        formkeys::EnterMovesOn(&d);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        const formkeys::EnterWalk walk = formkeys::walkEnter(&d, false);
        EXPECT_EQ(walk.misses.join(u'\n').toStdString(), "");
        EXPECT_EQ(walk.reached, 2);
        EXPECT_TRUE(d.isVisible());
        EXPECT_NE(d.result(), QDialog::Accepted);
    }
    {
        PagedRegister r;
        r.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&r.window));
        r.nome->setFocus();
        r.ie->setFocus();
        ASSERT_EQ(r.pages->currentIndex(), 1);
        const formkeys::EnterWalk walk = formkeys::walkEnter(&r.window, false);
        EXPECT_EQ(walk.misses.join(u'\n').toStdString(), "");
        EXPECT_EQ(r.pages->currentIndex(), 1);
        EXPECT_EQ(QApplication::focusWidget(), r.ie);
        QTest::keyClick(r.ie, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(r.pages->currentIndex(), 0);
        EXPECT_EQ(QApplication::focusWidget(), r.nome);
        EXPECT_EQ(r.confirmed, 0);
    }
}

// A refusal that names a box on a page not shown puts the focus there:
// the page comes forward with it.
TEST_F(Conventions, ABoxGivenTheFocusOnAPageNotShownHasItsPageShown)
{
    PagedRegister r;
    r.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&r.window));
    r.nome->setFocus();
    ASSERT_FALSE(r.ie->isVisible());
    r.ie->setFocus();
    EXPECT_EQ(r.pages->currentIndex(), 1);
    EXPECT_TRUE(r.ie->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), r.ie);
}

// However a box is entered (Tab, Enter, a click, the window putting the
// focus there), what it holds is selected and what is typed replaces it:
// an amount's "0,00", a date, a masked CEP.
TEST_F(Conventions, ABoxEnteredHasItsTextSelected)
{
    QDialog d;
    auto* form = new QFormLayout(&d);
    auto* first = box(&d, form, "first");
    auto* valor = box(&d, form, "valor");
    inputboxes::amount(valor);
    auto* cep = box(&d, form, "cep");
    inputboxes::cep(cep);
    formkeys::EnterMovesOn(&d);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    const struct {
        const char* how;
        QLineEdit* target;
        QString shown, typed, after;
    } cases[] = {
        {"tab", valor, u"0,00"_s, u"100,00"_s, u"100,00"_s},
        {"enter", valor, u"0,00"_s, u"25,50"_s, u"25,50"_s},
        {"click", valor, u"0,00"_s, u"7"_s, u"7"_s},
        {"focus", valor, u"0,00"_s, u"100,00"_s, u"100,00"_s},
        {"focus", cep, u"30160011"_s, u"01001000"_s, u"01001-000"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        c.target->setText(c.shown);
        first->setFocus();
        const QString how = QString::fromLatin1(c.how);
        if (how == u"tab")
            QTest::keyClick(first, Qt::Key_Tab);
        else if (how == u"enter")
            QTest::keyClick(first, Qt::Key_Return);
        else if (how == u"click")
            QTest::mouseClick(c.target, Qt::LeftButton, {}, QPoint(4, c.target->height() / 2));
        else
            c.target->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), c.target);
        QTest::keyClicks(c.target, c.typed);
        EXPECT_EQ(c.target->text(), c.after);
    }
}

// A refusal behind a notice on the screen (a message box, answered by a
// key as a person answers it) that puts the focus in its box: what is typed
// next lands in the box from its first position, whether Enter passed the
// box before, the box holds part of a code, was never entered or is the
// one Enter was refused in, and whether the refusal gives the focus
// plainly or as Enter would. A notice that comes while a box is typed
// into, and leads nowhere, leaves the typing where it was.
TEST_F(Conventions, ABoxARefusalLeadsToAfterItsNoticeTakesTheKeysTypedNext)
{
    const auto previous = prompts::install(std::make_shared<WidgetResponder>());
    QDialog d;
    auto* form = new QFormLayout(&d);
    auto* nome = box(&d, form, "nome");
    auto* cep = box(&d, form, "cep");
    inputboxes::cep(cep);
    auto* cidade = box(&d, form, "cidade");
    auto* nascimento = box(&d, form, "nascimento");
    inputboxes::date(nascimento);
    auto* confirmar = button(&d, "confirmar", u"&Confirmar"_s);
    form->addRow(confirmar);
    bool plainly = true;
    int refused = 0;
    QObject::connect(confirmar, &QPushButton::clicked, &d, [&] {
        if (inputboxes::stored(cep).size() == 8)
            return;
        ++refused;
        prompts::warning(u"O CAMPO CEP É OBRIGATÓRIO"_s);
        if (plainly)
            cep->setFocus();
        else
            formkeys::focusField(cep);
    });
    formkeys::EnterMovesOn(&d);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    // the notice answered by Enter once it is in front, as a person
    // answers it: the key goes to its focused button
    QTimer answerer;
    int answered = 0;
    QObject::connect(&answerer, &QTimer::timeout, &d, [&] {
        auto* notice = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!notice || !notice->isActiveWindow())
            return;
        ++answered;
        QTest::keyClick(notice->focusWidget() ? notice->focusWidget() : notice, Qt::Key_Return);
    });
    answerer.start(10);
    enum class Way { PassedByEnter, NeverEntered, EnterRefused, NoticeWhileTyping };
    const struct {
        const char* how;
        Way way;
        bool plainly;
        QLineEdit* target;
        QString before;   // typed into the box first
        QString typed, after;
    } cases[] = {
        {"passed by Enter", Way::PassedByEnter, true, cep, QString(), u"01001000"_s, u"01001-000"_s},
        {"part of a code typed", Way::PassedByEnter, true, cep, u"0100"_s, u"01001000"_s, u"01001-000"_s},
        {"never entered", Way::NeverEntered, true, cep, QString(), u"01001000"_s, u"01001-000"_s},
        {"passed by Enter, focus as Enter gives it", Way::PassedByEnter, false, cep, QString(), u"01001000"_s, u"01001-000"_s},
        {"part of a code typed, focus as Enter gives it", Way::PassedByEnter, false, cep, u"0100"_s, u"01001000"_s,
         u"01001-000"_s},
        {"a date that does not exist, Enter refused", Way::EnterRefused, false, nascimento, u"31022026"_s, u"28022026"_s,
         u"28/02/2026"_s},
        {"a notice while typing", Way::NoticeWhileTyping, false, cep, u"0100"_s, u"1000"_s, u"01001-000"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        plainly = c.plainly;
        refused = 0;
        answered = 0;
        cep->clear();
        nascimento->clear();
        nome->setFocus();
        QTest::keyClicks(nome, u"MARIA"_s);
        QTest::keyClick(nome, Qt::Key_Return);
        switch (c.way) {
        case Way::PassedByEnter:
            ASSERT_EQ(QApplication::focusWidget(), cep);
            QTest::keyClicks(cep, c.before);
            QTest::keyClick(cep, Qt::Key_Return);
            ASSERT_EQ(QApplication::focusWidget(), cidade);
            [[fallthrough]];
        case Way::NeverEntered:
            // Confirmar by its letter
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
            break;
        case Way::EnterRefused:
            formkeys::focusField(c.target);
            QTest::keyClicks(c.target, c.before);
            QTest::keyClick(c.target, Qt::Key_Return);
            break;
        case Way::NoticeWhileTyping:
            QTest::keyClicks(c.target, c.before);
            QTimer::singleShot(0, &d, [] { prompts::info(u"Aviso"_s); });
            break;
        }
        // the notice answered, the keys go to the box with the focus once
        // the window is the active one again
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered == 1 && !QApplication::activeModalWidget() && d.isActiveWindow(); }));
        EXPECT_EQ(refused, c.target == cep && c.way != Way::NoticeWhileTyping ? 1 : 0);
        ASSERT_EQ(QApplication::focusWidget(), c.target);
        QTest::keyClicks(QApplication::focusWidget(), c.typed);
        EXPECT_EQ(c.target->text().toStdString(), c.after.toStdString());
    }
    prompts::install(previous);
}

namespace {

// A window whose close may be refused, as one asking before typed data is
// lost and answered No.
class ClosingWindow : public QWidget {
public:
    bool refuse = false;
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        ++closes;
        if (refuse)
            e->ignore();
        else
            e->accept();
    }
};

// A box with an Esc of its own: Esc empties it.
class EmptiedByEsc : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            static_cast<QLineEdit*>(watched)->clear();
            return true;
        }
        return false;
    }
};

} // namespace

// Esc closes a window that is no dialog through its close, from a box or
// with the focus on the window itself; a refused close keeps it open, and a
// box with an Esc of its own keeps it.
TEST_F(Conventions, EscClosesAWindowThroughItsClose)
{
    const struct {
        const char* where;
        bool refuse;
        bool closed;
    } cases[] = {
        {"plain", false, true}, {"window", false, true}, {"plain", true, false}, {"own", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.where) + (c.refuse ? " refused" : ""));
        ClosingWindow w;
        auto* form = new QFormLayout(&w);
        auto* plain = box(&w, form, "plain");
        auto* own = box(&w, form, "own");
        own->installEventFilter(new EmptiedByEsc(own));
        formkeys::escCloses(&w);
        formkeys::escCloses(&w);   // once is enough, twice changes nothing
        w.refuse = c.refuse;
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        const QString where = QString::fromLatin1(c.where);
        QWidget* at = where == u"own"_s ? own : where == u"window"_s ? static_cast<QWidget*>(&w) : plain;
        own->setText(u"typed"_s);
        at->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), at);
        QTest::keyClick(at, Qt::Key_Escape);
        EXPECT_EQ(w.isVisible(), !c.closed);
        EXPECT_EQ(w.closes, at == own ? 0 : 1);
        EXPECT_EQ(own->text().isEmpty(), at == own);
    }
}

// A button without a letter gets one its window does not use; the
// navigator answers Alt+Home/PgUp/PgDown/End; a button whose label shows
// a function key answers it when nothing else of the window took it.
TEST_F(Conventions, EveryButtonCarriesItsKey)
{
    QDialog d;
    auto* row = new QHBoxLayout(&d);
    auto* cancelar = button(&d, "cancelar", u"C&ancelar"_s);
    auto* faturar = button(&d, "faturar", u"Faturar"_s);
    auto* fechar = button(&d, "fechar", u"Fechar"_s);
    auto* recuperar = button(&d, "recuperar", u"F8 - Recuperar Pedido"_s);
    // a button shown before the one whose letter it would take
    auto* depois = button(&d, "depois", u"Tentar Mais Tarde"_s);
    auto* novamente = button(&d, "novamente", u"&Tentar Novamente"_s);
    QList<QPushButton*> nav;
    for (const QString& t : {u"|<"_s, u"<"_s, u">"_s, u">|"_s})
        nav << button(&d, "nav", t);
    auto* edit = new QLineEdit(&d);
    for (QWidget* w : std::initializer_list<QWidget*>{edit, cancelar, faturar, fechar, recuperar, depois, novamente, nav[0], nav[1], nav[2], nav[3]})
        row->addWidget(w);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_EQ(cancelar->text(), u"C&ancelar"_s);
    // two words starting with F: the second takes another letter
    EXPECT_EQ(faturar->text(), u"&Faturar"_s);
    EXPECT_EQ(fechar->text().remove(u'&'), u"Fechar"_s);
    EXPECT_NE(formkeys::buttonKey(fechar), formkeys::buttonKey(faturar));
    EXPECT_FALSE(formkeys::buttonKey(fechar).isEmpty());
    EXPECT_EQ(recuperar->text(), u"F8 - &Recuperar Pedido"_s);
    EXPECT_EQ(novamente->text(), u"&Tentar Novamente"_s);
    EXPECT_EQ(depois->text().remove(u'&'), u"Tentar Mais Tarde"_s);
    EXPECT_FALSE(formkeys::mnemonicOf(depois->text()).isNull());
    EXPECT_NE(formkeys::mnemonicOf(depois->text()), u't');
    int clicks[4] = {}, recovered = 0;
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(formkeys::buttonKey(nav[i]).isEmpty());
        QObject::connect(nav[i], &QPushButton::clicked, [&clicks, i] { ++clicks[i]; });
    }
    QObject::connect(recuperar, &QPushButton::clicked, [&] { ++recovered; });
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Home, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_PageUp, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_PageDown, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_End, Qt::AltModifier);
    // (a button's shortcut presses it as a click would be seen: down, then up)
    QTest::qWait(300);
    EXPECT_EQ(std::vector<int>(clicks, clicks + 4), (std::vector<int>{1, 1, 1, 1}));
    QTest::keyClick(edit, Qt::Key_F8);
    EXPECT_EQ(recovered, 1);
    // every button is in the Tab order and Enter presses it, in a window
    // that does not walk its boxes with Enter
    int faturados = 0;
    QObject::connect(faturar, &QPushButton::clicked, [&] { ++faturados; });
    faturar->setFocusPolicy(Qt::NoFocus);
    QDialog other;
    auto* ol = new QHBoxLayout(&other);
    auto* lone = button(&other, "lone", u"Imprimir"_s);
    lone->setFocusPolicy(Qt::NoFocus);
    ol->addWidget(lone);
    auto* otherBox = new QLineEdit(&other);
    ol->addWidget(otherBox);
    int printed = 0;
    QObject::connect(lone, &QPushButton::clicked, [&] { ++printed; });
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(lone->focusPolicy() & Qt::TabFocus);
    // the window opens with the focus in its box, as before
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), otherBox);
    QTest::keyClick(otherBox, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), lone);
    QTest::keyClick(lone, Qt::Key_Return);
    EXPECT_EQ(printed, 1);
    // what the start check reports of them: a button taken out of the Tab
    // order after its window was shown, a "..." beside no box (no F4
    // reaches it); nothing where all holds
    EXPECT_EQ(formkeys::keyboardMisses(&d).join(u" / "_s).toStdString(), "button \"Faturar\" (faturar) not reached by Tab");
    EXPECT_EQ(coreui::windowMissesReport(&other).toStdString(), "WINDOW MISSES: ");
    auto* stray = button(&other, "stray", u"..."_s);
    ol->insertWidget(0, stray);
    stray->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(coreui::windowMissesReport(&other).toStdString(), "WINDOW MISSES: picker \"...\" (stray) beside no box (F4)");
}

// A main window maximised by the suite's placeMaximized stands inside the
// screen restored too (where no window manager maximises it); one maximised
// by Qt alone before its first show is restored at 0,0 with its title bar
// above the screen, and the start check says so, also of the window behind
// the one it reports.
TEST_F(Conventions, AMaximisedWindowStandsInsideTheScreenRestoredToo)
{
    QWidget placed;
    placed.setWindowTitle(u"placed"_s);
    screenfit::placeMaximized(&placed);
    placed.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(placed.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(coreui::windowMissesReport(&placed).toStdString(), "WINDOW MISSES: ");
    // placed again once shown (a screen that places itself as it opens)
    screenfit::placeMaximized(&placed);
    QCoreApplication::processEvents();
    EXPECT_EQ(coreui::windowMissesReport(&placed).toStdString(), "WINDOW MISSES: ");
    placed.hide();

    QWidget byQt;
    byQt.showMaximized();
    QDialog inFront(&byQt);
    inFront.resize(200, 100);
    inFront.show();
    QCoreApplication::processEvents();
    EXPECT_NE(coreui::windowMissesReport(&inFront).indexOf(u"QWidget restored "_s), -1)
        << coreui::windowMissesReport(&inFront).toStdString();
}

// A box of several lines full to its width takes no more lines: Enter there
// gives no line and presses nothing; one with room takes its new line. Enter
// in a grid is the grid's: a dialog without a default of its own presses no
// button Qt guessed for it (the first "&Excluir"), one with its own default
// presses that one as before.
TEST_F(Conventions, EnterInAFullBoxOfSeveralLinesOrAGridPressesNoGuessedDefault)
{
    QDialog d;
    auto* layout = new QVBoxLayout(&d);
    auto* notes = new QPlainTextEdit(&d);
    coreui::limitBox(notes, 10, u"OBSERVAÇÃO"_s);
    auto* grid = new QTableWidget(2, 1, &d);
    grid->setItem(0, 0, new QTableWidgetItem(u"A"_s));
    grid->setItem(1, 0, new QTableWidgetItem(u"B"_s));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* remove = new QPushButton(u"&Excluir"_s, &d);
    auto* leave = new QPushButton(u"&Fechar"_s, &d);
    for (QWidget* w : {static_cast<QWidget*>(notes), static_cast<QWidget*>(grid), static_cast<QWidget*>(remove),
                       static_cast<QWidget*>(leave)})
        layout->addWidget(w);
    int removed = 0;
    int activated = 0;
    QObject::connect(remove, &QPushButton::clicked, [&] { ++removed; });
    QObject::connect(grid, &QAbstractItemView::activated, [&] { ++activated; });
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    notes->setFocus();
    QTest::keyClicks(notes, u"0123456789"_s);
    EXPECT_EQ(notes->toPlainText(), u"0123456789"_s);
    QTest::keyClick(notes, Qt::Key_Return);
    EXPECT_EQ(notes->toPlainText(), u"0123456789"_s);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(removed, 0);
    notes->setPlainText(u"abc"_s);
    notes->moveCursor(QTextCursor::End);
    QTest::keyClick(notes, Qt::Key_Return);
    EXPECT_EQ(notes->toPlainText(), u"abc\n"_s);

    grid->setFocus();
    grid->setCurrentCell(1, 0);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(removed, 0) << "Enter in the grid pressed the button Qt guessed as the default";
    EXPECT_TRUE(d.isVisible());

    QDialog own;
    auto* ownLayout = new QVBoxLayout(&own);
    auto* ownGrid = new QTableWidget(1, 1, &own);
    ownGrid->setItem(0, 0, new QTableWidgetItem(u"A"_s));
    ownGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* cancel = new QPushButton(u"&Cancelar"_s, &own);
    auto* ok = new QPushButton(u"&OK"_s, &own);
    ok->setDefault(true);
    ownLayout->addWidget(ownGrid);
    ownLayout->addWidget(cancel);
    ownLayout->addWidget(ok);
    int oks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++oks; });
    own.show();
    QApplication::setActiveWindow(&own);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&own));
    ownGrid->setFocus();
    ownGrid->setCurrentCell(0, 0);
    QTest::keyClick(ownGrid, Qt::Key_Return);
    EXPECT_EQ(oks, 1);
}

// A group of options entered by Enter goes to its checked option, not to
// its first one (Tab goes there too once an option of the group has had the
// focus, Qt's rule); Enter from there leaves the group.
TEST_F(Conventions, EnterIntoAGroupOfOptionsGoesToTheCheckedOne)
{
    QDialog d;
    auto* layout = new QVBoxLayout(&d);
    auto* before = new QLineEdit(&d);
    auto* group = new QGroupBox(u"TIPO"_s, &d);
    auto* options = new QVBoxLayout(group);
    auto* first = new QRadioButton(u"&Física"_s, group);
    auto* second = new QRadioButton(u"&Jurídica"_s, group);
    auto* third = new QRadioButton(u"&Estrangeira"_s, group);
    options->addWidget(first);
    options->addWidget(second);
    options->addWidget(third);
    second->setChecked(true);
    auto* after = new QLineEdit(&d);
    before->setObjectName(u"before"_s);
    first->setObjectName(u"first"_s);
    second->setObjectName(u"second"_s);
    third->setObjectName(u"third"_s);
    after->setObjectName(u"after"_s);
    auto* ok = new QPushButton(u"&OK"_s, &d);
    layout->addWidget(before);
    layout->addWidget(group);
    layout->addWidget(after);
    layout->addWidget(ok);
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    formkeys::EnterMovesOn(&d);
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), second) << QApplication::focusWidget()->objectName().toStdString();
    QTest::keyClick(second, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), after) << QApplication::focusWidget()->objectName().toStdString();
    EXPECT_TRUE(second->isChecked());
    // the option checked by the keys, then Enter walked back into the group
    // from the box before it: the checked one again; Tab enters it there
    // too, once an option of the group has had the focus (Qt's rule)
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Down);
    ASSERT_TRUE(third->isChecked());
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), third) << QApplication::focusWidget()->objectName().toStdString();
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), third) << QApplication::focusWidget()->objectName().toStdString();
}

// Two controls of one letter leave both unanswered: a panel shown over a
// list answers its own letters (Alt+S its Salvar, not the tool bar's
// Status; Alt+N its Nova, not the bar's Novo), the tool bar its ones
// again once the panel is hidden.
TEST_F(Conventions, APanelShownAnswersItsOwnLettersBeforeTheToolBars)
{
    QMainWindow w;
    QToolBar* bar = w.addToolBar(u"barra"_s);
    QAction* status = bar->addAction(u"&Status"_s);
    auto* novo = new QToolButton(bar);
    novo->setText(u"&Novo"_s);
    novo->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(novo);
    auto* list = new QTableWidget(2, 2, &w);
    w.setCentralWidget(list);
    auto* panel = new QFrame(&w);
    auto* row = new QHBoxLayout(panel);
    auto* edit = new QLineEdit(panel);
    auto* salvar = button(panel, "salvar", u"&Salvar"_s);
    auto* nova = button(panel, "nova", u"&Nova"_s);
    for (QWidget* c : std::initializer_list<QWidget*>{edit, salvar, nova})
        row->addWidget(c);
    formkeys::panelLetters(panel);
    panel->hide();
    w.resize(600, 400);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    int statuses = 0, novos = 0, salvos = 0, novas = 0;
    QObject::connect(status, &QAction::triggered, [&] { ++statuses; });
    QObject::connect(novo, &QToolButton::clicked, [&] { ++novos; });
    QObject::connect(salvar, &QPushButton::clicked, [&] { ++salvos; });
    QObject::connect(nova, &QPushButton::clicked, [&] { ++novas; });
    const auto alt = [](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        QTest::qWait(300);   // a button's letter releases it a moment later
    };

    panel->setGeometry(50, 50, 400, 80);
    panel->raise();
    panel->show();
    edit->setFocus();
    alt(Qt::Key_S);
    alt(Qt::Key_N);
    EXPECT_EQ(std::vector<int>({salvos, novas, statuses, novos}), std::vector<int>({1, 1, 0, 0}));
    // the bar's buttons keep their keys, given back once the panel is hidden
    EXPECT_EQ(formkeys::keyboardMisses(&w).join(u" / "_s).toStdString(), "");

    panel->hide();
    list->setFocus();
    alt(Qt::Key_S);
    alt(Qt::Key_N);
    EXPECT_EQ(std::vector<int>({salvos, novas, statuses, novos}), std::vector<int>({1, 1, 1, 1}));
}

// The same value shows alike whichever engine gave it: PostgreSQL's QDate
// and QDateTime, SQLite's ISO text; the documents, postal codes and
// phones by their columns' headings; an amount kept as a Money's raw value.
TEST_F(Conventions, ListsShowTheirColumnsByWhatTheyHold)
{
    using K = listcells::Kind;
    const struct {
        QVariant value;
        K kind;
        QString heading, shown;
    } cases[] = {
        {QDate(2026, 12, 30), K::Auto, u"Desde"_s, u"30/12/2026"_s},
        {u"2026-12-30"_s, K::Auto, u"Desde"_s, u"30/12/2026"_s},
        {QDateTime(QDate(2026, 12, 30), QTime(10, 30)), K::Auto, u"Data"_s, u"30/12/2026 10:30"_s},
        {u"2026-12-30T10:30:00.000"_s, K::Auto, u"Data"_s, u"30/12/2026 10:30"_s},
        {u"2026-12-30 10:30:00"_s, K::Auto, u"Data"_s, u"30/12/2026 10:30"_s},
        // a date column SQLite keeps at midnight, PostgreSQL's date-time too
        {u"2026-11-10T00:00:00.000"_s, K::Auto, u"Emissão"_s, u"10/11/2026"_s},
        {QDateTime(QDate(2026, 11, 10), QTime(0, 0)), K::Auto, u"Emissão"_s, u"10/11/2026"_s},
        {QDateTime(QDate(2026, 12, 30), QTime(10, 30)), K::Date, u"Emissão"_s, u"30/12/2026"_s},
        {u"52998224725"_s, K::Auto, u"CPF/CNPJ"_s, u"529.982.247-25"_s},
        {u"11222333000181"_s, K::Auto, u"CNPJ"_s, u"11.222.333/0001-81"_s},
        {u"30160011"_s, K::Auto, u"CEP"_s, u"30160-011"_s},
        {u"3133334444"_s, K::Auto, u"Fone"_s, u"(31) 3333-4444"_s},
        {u"31999887766"_s, K::Auto, u"Telefone 2"_s, u"(31) 99988-7766"_s},
        {u"30160011"_s, K::Auto, u"Código"_s, u"30160011"_s},
        {QVariant::fromValue<qlonglong>(11750000), K::Money, u"Valor"_s, u"1.175,00"_s},
        {QVariant::fromValue<qlonglong>(12345), K::Money4, u"Custo"_s, u"1,2345"_s},
        {u"2026-02-31"_s, K::Auto, u"Data"_s, u"2026-02-31"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listcells::display(c.value, c.kind, c.heading), c.shown) << c.heading.toStdString() << " " << c.value.toString().toStdString();

    // a grid of a window shows them so, with no word of the window's own
    QTableWidget grid(1, 4);
    grid.setHorizontalHeaderLabels({u"Desde"_s, u"CEP"_s, u"Fone"_s, u"Limite"_s});
    grid.setItem(0, 0, new QTableWidgetItem(u"2026-12-30"_s));
    grid.setItem(0, 1, new QTableWidgetItem(u"30160011"_s));
    grid.setItem(0, 2, new QTableWidgetItem(u"3133334444"_s));
    auto* limit = new QTableWidgetItem;
    limit->setData(Qt::DisplayRole, QVariant::fromValue<qlonglong>(5000000));
    grid.setItem(0, 3, limit);
    listcells::setColumnKind(&grid, 3, K::Money);
    grid.show();
    QStringList shown;
    for (int col = 0; col < 4; ++col)
        shown << listcells::shownText(&grid, grid.model()->index(0, col));
    EXPECT_EQ(shown.join(u" | "_s).toStdString(), "30/12/2026 | 30160-011 | (31) 3333-4444 | 500,00");

    // a file list (a file dialog's) shows when a file changed so too, not in
    // the words of the computer's language
    QTemporaryDir folder;
    QFile file(folder.filePath(u"carga.txt"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 30), QTime(10, 30)), QFileDevice::FileModificationTime));
    file.close();
    QFileSystemModel files;
    const QModelIndex root = files.setRootPath(folder.path());
    QTreeView list;
    list.setModel(&files);
    list.setRootIndex(root);
    list.show();
    QTRY_COMPARE(files.rowCount(root), 1);
    EXPECT_EQ(listcells::shownText(&list, files.index(0, 3, root)), u"30/12/2026 10:30"_s);
}

// Ctrl+Tab and Ctrl+PgDown show the next page, Ctrl+Shift+Tab and Ctrl+PgUp
// the one before, round at both ends; a page holding pages of its own is
// stepped through by them; the focus goes where the page shown takes it
// (its first box, a page of pages' tab bar), or stays on the tab bar it
// was on.
TEST_F(Conventions, CtrlTabStepsThroughEveryPageOfTheWindow)
{
    PagedRegister r;
    // an inner pair of pages on a page of its own, between FISCAL and the notes
    auto* more = new QTabWidget;
    auto* a = new QWidget;
    auto* fa = new QFormLayout(a);
    QLineEdit* ta = box(a, fa, "ta");
    auto* b = new QWidget;
    auto* fb = new QFormLayout(b);
    QLineEdit* tb = box(b, fb, "tb");
    more->addTab(a, u"&Uma"_s);
    more->addTab(b, u"&Duas"_s);
    r.pages->insertTab(2, more, u"&Mais"_s);
    r.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&r.window));
    r.nome->setFocus();
    const auto key = [](int k, Qt::KeyboardModifiers m) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), m); };
    const auto at = [&] {
        QWidget* f = QApplication::focusWidget();
        return f == more->tabBar() ? u"(Uma|Duas)"_s.replace(more->currentIndex() ? u"(Uma|"_s : u"|Duas)"_s, QString()) : nameOf(f);
    };
    QStringList walked{at()};
    for (int i = 0; i < 5; ++i) {
        key(i % 2 ? Qt::Key_PageDown : Qt::Key_Tab, Qt::ControlModifier);
        walked << at();
    }
    // a page holding pages takes the focus on its tab bar, which steps
    // through its pages, then on to the notes' text and the search's box
    EXPECT_EQ(walked.join(u' ').toStdString(), "nome ie (Uma Duas) obs busca");
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), r.nome);
    key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), r.busca);
    key(Qt::Key_PageUp, Qt::ControlModifier);
    key(Qt::Key_PageUp, Qt::ControlModifier);
    // back into the pages of pages: their last
    EXPECT_EQ(r.pages->currentWidget(), more);
    EXPECT_EQ(more->currentIndex(), 1);
    key(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(more->currentIndex(), 0);
    // from a button outside the pages: the pages shown step on, the focus
    // in the page; on the tab bar the focus stays
    r.confirmar->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), tb);
    Q_UNUSED(ta);
    r.pages->tabBar()->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), r.pages->tabBar());
    EXPECT_EQ(r.pages->currentWidget(), r.obs->parentWidget());
}

// What the window walks check of the boxes: the box a window of keys of
// its own is probed in, the boxes' numbers in their form, a box entered with
// its text selected.
TEST_F(Conventions, TheWindowChecksFindWhatEnterAndTheBoxesMiss)
{
    // a window of keys of its own: its first box is the one a check presses
    // Enter in; a box whose Enter is its own and another one: nothing to
    // press; a window that moves on by Enter: none
    {
        QDialog d;
        auto* form = new QFormLayout(&d);
        QLineEdit* one = box(&d, form, "one");
        box(&d, form, "two");
        d.show();
        EXPECT_EQ(formkeys::firstWalkedBox(&d), one);
        formkeys::keepOnEnter(one);
        EXPECT_EQ(formkeys::firstWalkedBox(&d), nullptr);
        PagedRegister r;
        r.window.show();
        EXPECT_EQ(formkeys::firstWalkedBox(&r.window), nullptr);
    }
    // the numbers the boxes show
    {
        QDialog d;
        auto* form = new QFormLayout(&d);
        QLineEdit* price = box(&d, form, "price");
        inputboxes::amount(price, 2);
        QLineEdit* rate = box(&d, form, "rate");
        inputboxes::amount(rate, 4);
        QLineEdit* plain = box(&d, form, "plain");
        QLineEdit* code = box(&d, form, "code");
        auto* spin = new QDoubleSpinBox(&d);
        spin->setObjectName(u"spin"_s);
        spin->setDecimals(2);
        spin->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        form->addRow(u"SPIN"_s, spin);
        d.show();
        inputboxes::showAmount(price, Money::fromCents(117500));
        inputboxes::showAmount(rate, Money::fromCents(150));
        plain->setText(u"1.080"_s);   // a whole number's thousands point
        code->setText(u"1.01"_s);
        spin->setValue(2.5);
        const QStringList firstRound = formkeys::decimalsMisses(&d);
        EXPECT_EQ(firstRound.join(u'\n').toStdString(), "box \"CODE\" (code) shows \"1.01\" with a decimal point");
        // a box whose own rule shows the point is left alone
        formkeys::decimalPointShown(code);
        EXPECT_EQ(formkeys::decimalsMisses(&d), QStringList());
        price->setText(u"1175.00"_s);
        rate->setText(u"1,50"_s);
        code->clear();
        spin->setLocale(QLocale::c());
        EXPECT_EQ(formkeys::decimalsMisses(&d).join(u'\n').toStdString(),
                  "amount box \"PRICE\" (price) shows \"1175.00\", not an amount of 2 decimals\n"
                  "amount box \"RATE\" (rate) shows \"1,50\", not an amount of 4 decimals\n"
                  "number box \"SPIN\" (spin) shows \"2.50\" without its decimal comma");
    }
    // a box that gives up its selection on entry is found; the others pass
    {
        QDialog d;
        auto* form = new QFormLayout(&d);
        QLineEdit* first = box(&d, form, "first");
        QLineEdit* keeps = box(&d, form, "keeps");
        QLineEdit* empty = box(&d, form, "empty");
        first->setText(u"ANA"_s);
        keeps->setText(u"RUA DAS FLORES"_s);
        struct CursorAtTheEnd : QObject {
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (e->type() == QEvent::FocusIn)
                    QTimer::singleShot(0, o, [o] { static_cast<QLineEdit*>(o)->end(false); });
                return false;
            }
        } atTheEnd;
        keeps->installEventFilter(&atTheEnd);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        empty->setFocus();
        QCoreApplication::processEvents();
        // (the cursor put at the end a moment after the entry is seen)
        EXPECT_EQ(formkeys::selectionMisses(&d).join(u'\n').toStdString(), "box \"KEEPS\" (keeps) entered without its text selected");
        EXPECT_EQ(QApplication::focusWidget(), empty);
    }
}

// A tool bar's picture buttons (a preview's) are reached by Tab and pressed
// by a key of their own, or the check names them.
TEST_F(Conventions, ToolBarPictureButtonsCarryTabAndAKey)
{
    QDialog d;
    auto* layout = new QVBoxLayout(&d);
    auto* bar = new QToolBar(&d);
    layout->addWidget(bar);
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    QAction* zoom = bar->addAction(QIcon(picture), u"Zoom"_s);
    zoom->setObjectName(u"zoomAction"_s);
    d.show();
    EXPECT_EQ(formkeys::keyboardMisses(&d).join(u'\n').toStdString(),
              "tool button \"Zoom\" (zoomAction) not reached by Tab\ntool button \"Zoom\" (zoomAction) without a key");
    zoom->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Plus));
    for (QToolButton* t : bar->findChildren<QToolButton*>())
        if (t->defaultAction() == zoom)
            t->setFocusPolicy(Qt::StrongFocus);
    EXPECT_EQ(formkeys::keyboardMisses(&d), QStringList());
}
