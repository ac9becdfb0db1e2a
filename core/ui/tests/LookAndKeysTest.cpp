// What every window shares: Qt's own texts in Portuguese with each
// question's default button, Enter moving on through the fields (and not
// onto tab bars), a focused button drawn focused, the document and date
// boxes (a date that does not exist and an amount with a letter refused
// naming the field), lists searched with or without accents, the mouse
// wheel, and windows kept inside the screen.

#include "core/TextInput.h"
#include "core/testing/ScriptedResponder.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/ListSearch.h"
#include "core/ui/MouseWheel.h"
#include "core/ui/ScreenFit.h"
#include "core/ui/WindowFit.h"
#include "core/ui/Screens.h"
#include "core/ui/WidgetResponder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QWheelEvent>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The texts of a message box's buttons, left to right, without their
// mnemonic marks, and the text of its default button.
struct BoxButtons {
    QStringList texts;
    QString defaultText;
};

BoxButtons askAndRead(const Prompt& p)
{
    BoxButtons seen;
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        QList<QAbstractButton*> buttons = box->buttons();
        std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
        for (QAbstractButton* b : buttons)
            seen.texts << b->text().remove(u'&');
        if (box->defaultButton())
            seen.defaultText = box->defaultButton()->text().remove(u'&');
        box->reject();
    });
    WidgetResponder().ask(p);
    return seen;
}

} // namespace

TEST(Look, MessageBoxesSpeakPortugueseWithEachQuestionsDefault)
{
    ASSERT_TRUE(coreui::installTranslations()) << "qt6-translations-l10n";
    Prompt p;
    p.icon = Prompt::Icon::Question;
    p.text = u"Deseja salvar?"_s;
    const struct {
        Prompt::Buttons buttons;
        bool defaultYes;
        QStringList texts;
        QString defaultText;
    } cases[] = {
        {Prompt::Buttons::YesNoCancel, true, {u"Sim"_s, u"Não"_s, u"Cancelar"_s}, u"Sim"_s},
        {Prompt::Buttons::YesNo, true, {u"Sim"_s, u"Não"_s}, u"Sim"_s},
        {Prompt::Buttons::YesNo, false, {u"Sim"_s, u"Não"_s}, u"Não"_s},
        {Prompt::Buttons::Ok, true, {u"OK"_s}, QString()},
        {Prompt::Buttons::Cancel, true, {u"Cancelar"_s}, QString()},
    };
    for (const auto& c : cases) {
        p.buttons = c.buttons;
        p.defaultYes = c.defaultYes;
        const BoxButtons seen = askAndRead(p);
        EXPECT_EQ(seen.texts, c.texts) << seen.texts.join(u" / "_s).toStdString();
        if (!c.defaultText.isEmpty()) {
            EXPECT_EQ(seen.defaultText, c.defaultText);
        }
    }
}

TEST(Keys, EnterMovesOnPastTabBarsHiddenAndReadOnlyBoxesAndPressesButtons)
{
    // the look installed again over the one the tests start with: the same
    // style, and one Enter still moves one field and presses once
    const QStyle* style = QApplication::style();
    coreui::installLook();
    EXPECT_EQ(QApplication::style(), style);
    QDialog d;
    formkeys::EnterMovesOn(&d);
    auto* layout = new QVBoxLayout(&d);
    auto* a = new QLineEdit(&d);
    auto* tabs = new QTabWidget(&d);
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    auto* readOnly = new QLineEdit(page);
    readOnly->setReadOnly(true);
    auto* hidden = new QLineEdit(page);
    auto* b = new QComboBox(page);
    b->addItems({u"UM"_s, u"DOIS"_s});
    auto* check = new QCheckBox(u"MARCA"_s, page);
    auto* c = new QLineEdit(page);
    for (QWidget* w : std::initializer_list<QWidget*>{readOnly, hidden, b, check, c})
        form->addRow(w);
    tabs->addTab(page, u"Dados"_s);
    tabs->addTab(new QWidget, u"Outros"_s);
    auto* ok = new QPushButton(u"&Confirmar"_s, &d);
    ok->setAutoDefault(false);
    // a default button Enter must never press from a field
    auto* other = new QPushButton(u"Outro"_s, &d);
    other->setDefault(true);
    layout->addWidget(a);
    layout->addWidget(tabs);
    layout->addWidget(ok);
    layout->addWidget(other);
    int okClicks = 0, otherClicks = 0, returns = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++okClicks; });
    QObject::connect(other, &QPushButton::clicked, [&] { ++otherClicks; });
    QObject::connect(c, &QLineEdit::returnPressed, [&] { ++returns; });
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    hidden->hide();
    a->setFocus();
    QList<QWidget*> walked;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        walked << QApplication::focusWidget();
    }
    EXPECT_EQ(walked, (QList<QWidget*>{b, check, c, ok}));
    EXPECT_EQ(returns, 1);   // the box's own Enter ran before the focus moved
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(okClicks, 0);
    // Enter on a button presses it, and the focus stays there
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(QApplication::focusWidget(), ok);
    EXPECT_EQ(otherClicks, 0);
    EXPECT_TRUE(d.isVisible());

    // a box that keeps its Enter: its handler decides
    formkeys::keepOnEnter(c);
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), c);
    EXPECT_EQ(returns, 2);
}

TEST(Keys, AFocusedButtonIsDrawnFocused)
{
    coreui::installLook();
    QDialog d;
    auto* layout = new QVBoxLayout(&d);
    auto* box = new QLineEdit(&d);
    auto* b = new QPushButton(u"&Confirmar"_s, &d);
    layout->addWidget(box);
    layout->addWidget(b);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    box->setFocus();
    QCoreApplication::processEvents();
    const QImage unfocused = b->grab().toImage();
    // however the focus came: here from a click, which Qt draws without a frame
    QTest::mouseClick(b, Qt::LeftButton);
    ASSERT_TRUE(b->hasFocus());
    QCoreApplication::processEvents();
    EXPECT_NE(b->grab().toImage(), unfocused);
}

TEST(Boxes, DocumentsPhonesPostalCodesAndDates)
{
    const struct {
        void (*make)(QLineEdit*);
        const char* typed;
        const char* shown;
        const char* stored;
    } cases[] = {
        {inputboxes::cpf, "52998224725", "529.982.247-25", "52998224725"},
        {inputboxes::cnpj, "11222333000181", "11.222.333/0001-81", "11222333000181"},
        {inputboxes::cnpj, "12abc34501de35", "12.ABC.345/01DE-35", "12ABC34501DE35"},
        {inputboxes::cep, "30160011", "30160-011", "30160011"},
        {inputboxes::phone, "3133334444", "(31) 3333-4444", "3133334444"},
        {inputboxes::phone, "31999887766", "(31) 99988-7766", "31999887766"},
        {inputboxes::stateRegistration, "isento", "ISENTO", "ISENTO"},
        {inputboxes::date, "19122026", "19/12/2026", "19/12/2026"},
        {inputboxes::date, "19/12/2026", "19/12/2026", "19/12/2026"},
    };
    for (const auto& c : cases) {
        QLineEdit box;
        c.make(&box);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        box.setFocus();
        QTest::keyClicks(&box, QString::fromUtf8(c.typed));
        EXPECT_EQ(box.text(), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(inputboxes::stored(&box), QString::fromUtf8(c.stored)) << c.typed;
        // what a register stored comes back under the same mask
        QLineEdit again;
        c.make(&again);
        inputboxes::show(&again, inputboxes::stored(&box));
        EXPECT_EQ(again.text(), QString::fromUtf8(c.shown)) << c.typed;
    }
    // an empty masked box holds nothing typed
    QLineEdit empty;
    inputboxes::date(&empty);
    EXPECT_EQ(inputboxes::typed(&empty), QString());
    EXPECT_EQ(inputboxes::dateText(&empty), QString());
    EXPECT_FALSE(inputboxes::dateOf(u"31/02/2026"_s).isValid());
    EXPECT_EQ(inputboxes::dateOf(u"01032026"_s), QDate(2026, 3, 1));
}

// What a date box, an amount box and the three boxes of a birthday may keep;
// a refusal names the field and the text typed.
TEST(Boxes, DatesThatDoNotExistAndAmountsWithALetterAreRefused)
{
    QDialog d;
    auto* form = new QFormLayout(&d);
    auto* when = new QLineEdit(&d);
    inputboxes::date(when);
    auto* limit = new QLineEdit(&d);
    inputboxes::amount(limit);
    auto *day = new QLineEdit(&d), *month = new QLineEdit(&d), *year = new QLineEdit(&d);
    inputboxes::dateParts(day, month, year, u"Aniversário"_s);
    form->addRow(u"Vencimento"_s, when);
    form->addRow(u"Limite(R$)"_s, limit);
    form->addRow(u"Dia"_s, day);
    form->addRow(u"Mês"_s, month);
    form->addRow(u"Ano"_s, year);
    const struct {
        QLineEdit* box;
        const char* typed;
        bool refused;
    } cases[] = {
        {when, "31022026", true},  {when, "29022024", false}, {when, "29022023", true}, {when, "1203", true}, {when, "", false},
        {limit, "1O00,00", true},  {limit, "1.000,00", false}, {limit, "1000,00", false}, {limit, "10,0,0", true}, {limit, "", false},
        {day, "31", false},        {day, "32", true},         {day, "0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        c.box->clear();
        c.box->setCursorPosition(0);
        QTest::keyClicks(c.box, QString::fromUtf8(c.typed));
        const QString why = inputboxes::refusal(c.box);
        EXPECT_EQ(!why.isEmpty(), c.refused) << why.toStdString();
        if (c.refused) {
            EXPECT_TRUE(why.contains(c.box == when ? u"VENCIMENTO"_s : c.box == limit ? u"LIMITE(R$)"_s : u"ANIVERSÁRIO"_s)) << why.toStdString();
        }
        c.box->clear();
    }
    // the parts of a birthday: the month with the day, the year with both
    const struct {
        const char *d, *m, *y;
        int refusedAt;   // 0 none, 2 the month, 3 the year
    } dates[] = {
        {"31", "02", "", 2}, {"29", "02", "", 0}, {"29", "02", "2023", 3}, {"29", "02", "2024", 0},
        {"31", "13", "", 2}, {"", "", "", 0},     {"10", "", "1980", 3},   {"31", "12", "1980", 0},
    };
    for (const auto& c : dates) {
        SCOPED_TRACE(std::string(c.d) + "/" + c.m + "/" + c.y);
        day->setText(QString::fromUtf8(c.d));
        month->setText(QString::fromUtf8(c.m));
        year->setText(QString::fromUtf8(c.y));
        EXPECT_EQ(!inputboxes::refusal(month).isEmpty(), c.refusedAt == 2);
        EXPECT_EQ(!inputboxes::refusal(year).isEmpty(), c.refusedAt != 0);
    }

    // Enter keeps the focus on a refused box and says why; a save is refused
    // on the first box, which gets the focus
    ScopedResponder responder;
    formkeys::EnterMovesOn(&d);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    day->setText(u"31"_s);
    month->setText(u"02"_s);
    year->setText(u"1980"_s);
    limit->setFocus();
    QTest::keyClicks(limit, u"1O00,00"_s);
    QTest::keyClick(limit, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), limit);
    ASSERT_EQ(responder->shown().size(), 1);
    EXPECT_EQ(responder->lastText(), textinput::invalidAmountText(u"Limite(R$)"_s, u"1O00,00"_s));
    EXPECT_EQ(limit->text(), u"1O00,00"_s);   // nothing changed: the operator mends it
    EXPECT_FALSE(inputboxes::checkBoxes(&d));
    EXPECT_EQ(QApplication::focusWidget(), limit);
    limit->setText(u"1000,00"_s);
    EXPECT_EQ(inputboxes::amountOf(limit), Money::fromUnits(1000));
    responder->clear();
    EXPECT_FALSE(inputboxes::checkBoxes(&d));
    EXPECT_EQ(responder->lastText(), textinput::invalidDateText(u"Aniversário"_s, u"31/02/1980"_s));
    EXPECT_EQ(QApplication::focusWidget(), month);
    month->setText(u"03"_s);
    EXPECT_TRUE(inputboxes::checkBoxes(&d));
    // an amount shown in the one Brazilian form, with the field's decimals
    inputboxes::showAmount(limit, Money::fromRaw(11750000));
    EXPECT_EQ(limit->text(), u"1.175,00"_s);
    EXPECT_EQ(inputboxes::formatAmount(Money::fromRaw(11750000), 4), u"1.175,0000"_s);
}

// A window laid out by hand, its labels no box's buddy: a refusal names the
// box by the label to its left on its line, or by the one over it (the
// required star and the colon left out); a box read by no label is "ESTE
// CAMPO".
TEST(Boxes, ARefusalNamesTheBoxByTheLabelItIsReadBy)
{
    QDialog d;
    auto* grid = new QGridLayout(&d);
    grid->addWidget(new QLabel(u"*Vencimento:"_s, &d), 0, 0);
    auto* when = new QLineEdit(&d);
    inputboxes::date(when);
    grid->addWidget(when, 0, 1);
    grid->addWidget(new QLabel(u"Valor da Parcela"_s, &d), 1, 1);
    auto* amount = new QLineEdit(&d);
    inputboxes::amount(amount);
    grid->addWidget(amount, 2, 1);
    auto* bare = new QLineEdit(&d);
    inputboxes::date(bare);
    grid->addWidget(bare, 3, 1);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    const struct {
        QLineEdit* box;
        const char* typed;
        const char* named;
    } cases[] = {{when, "31022026", "O CAMPO VENCIMENTO"}, {amount, "1O,00", "O CAMPO VALOR DA PARCELA"}, {bare, "31022026", "ESTE CAMPO"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        c.box->setCursorPosition(0);
        QTest::keyClicks(c.box, QString::fromUtf8(c.typed));
        const QString why = inputboxes::refusal(c.box);
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.named))) << why.toStdString();
    }
}

// "SAO PAULO" typed in a list of cities, closed, open or in a grid, goes to
// "SÃO PAULO"; a letter typed again alone goes on to the next name with it.
TEST(Lists, TypingFindsNamesWithOrWithoutAccents)
{
    listsearch::install();
    const QStringList cities{u"SABINO"_s, u"SANTOS"_s, u"SÃO CARLOS"_s, u"SÃO PAULO"_s, u"SOROCABA"_s};
    QDialog d;
    auto* layout = new QVBoxLayout(&d);
    auto* combo = new QComboBox(&d);
    combo->addItems(cities);
    auto* grid = new QTableWidget(int(cities.size()), 2, &d);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < cities.size(); ++i) {
        grid->setItem(i, 0, new QTableWidgetItem(u"35"_s));
        grid->setItem(i, 1, new QTableWidgetItem(cities.at(i)));
    }
    auto* list = new QListWidget(&d);
    list->addItems(cities);
    listsearch::searchAsTyped(grid);
    listsearch::searchAsTyped(list);
    layout->addWidget(combo);
    layout->addWidget(grid);
    layout->addWidget(list);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    int activated = -1;
    QObject::connect(combo, &QComboBox::activated, &d, [&](int i) { activated = i; });
    const auto rowOf = [&](QWidget* w) {
        if (w == combo)
            return combo->currentIndex();
        return w == grid ? grid->currentRow() : list->currentRow();
    };
    for (QWidget* w : {static_cast<QWidget*>(combo), static_cast<QWidget*>(grid), static_cast<QWidget*>(list)}) {
        SCOPED_TRACE(w->metaObject()->className());
        w->setFocus();
        if (w == grid)
            grid->setCurrentCell(0, 1);
        else if (w == list)
            list->setCurrentRow(0);
        else
            combo->setCurrentIndex(0);
        QTest::keyClicks(w, u"sao paulo"_s);
        EXPECT_EQ(rowOf(w), 3);
    }
    EXPECT_EQ(activated, 3);
    EXPECT_EQ(listsearch::findRow(grid->model(), 1, 0, u"São"_s, QModelIndex()), 2);
    EXPECT_EQ(listsearch::findRow(grid->model(), 1, 0, u"RIO"_s, QModelIndex()), -1);
}

// Over a page that scrolls, the wheel scrolls it and leaves the list box
// under the pointer as it was; the focused list box changes; over a grid
// the wheel moves one row.
TEST(Wheel, ScrollsThePageAndLeavesAListBoxWithoutFocusAlone)
{
    mousewheel::install();
    QDialog d;
    d.resize(300, 200);
    auto* body = screenfit::scrollBody(&d);
    auto* form = new QFormLayout(body);
    auto* country = new QComboBox(body);
    country->addItems({u"BRASIL"_s, u"BULGARIA"_s, u"CHILE"_s});
    auto* name = new QLineEdit(body);
    form->addRow(u"Nome"_s, name);
    form->addRow(u"País"_s, country);
    for (int i = 0; i < 30; ++i)
        form->addRow(u"Campo %1"_s.arg(i), new QLineEdit(body));
    auto* grid = new QListWidget(body);
    grid->addItems({u"a"_s, u"b"_s, u"c"_s});
    grid->setCurrentRow(0);
    form->addRow(u"Lista"_s, grid);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QScrollBar* bar = d.findChild<QScrollArea*>()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const auto turn = [](QWidget* over, int delta) {
        const QPointF at(5, 5);
        QWheelEvent e(at, over->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &e);
    };
    // a wheel turned over the box does not give it the focus (which a real
    // turn over a box that takes the focus from the wheel would, before
    // the turn reaches it)
    EXPECT_EQ(country->focusPolicy(), Qt::StrongFocus);
    name->setFocus();
    turn(country, -120);
    EXPECT_EQ(country->currentText(), u"BRASIL"_s);
    EXPECT_GT(bar->value(), 0);
    country->setFocus();
    turn(country, -120);
    EXPECT_EQ(country->currentText(), u"BULGARIA"_s);
    turn(grid->viewport(), -120);
    EXPECT_EQ(grid->currentRow(), 1);
    turn(grid->viewport(), 120);
    EXPECT_EQ(grid->currentRow(), 0);
}

TEST(Screen, AWindowLargerThanTheScreenIsKeptInside)
{
    screenfit::install();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QDialog d;
    d.resize(area.width() + 300, area.height() + 200);
    d.move(area.left() + 50, area.top() + 50);
    d.show();
    EXPECT_TRUE(area.contains(d.frameGeometry())) << d.width() << "x" << d.height();
    // with the title bar a window manager adds: a window as tall as the
    // screen would have it above the top edge
    EXPECT_TRUE(area.contains(d.geometry().marginsAdded(screenfit::frameMargins(&d))))
        << d.x() << "," << d.y() << " " << d.width() << "x" << d.height();
    EXPECT_GE(d.geometry().top(), area.top() + screenfit::kAssumedTitleBar);
    QDialog full;
    full.setGeometry(area);
    full.show();
    EXPECT_TRUE(area.contains(full.geometry().marginsAdded(screenfit::frameMargins(&full))))
        << full.x() << "," << full.y() << " " << full.width() << "x" << full.height();
    // a page that scrolls lets its window shrink
    QDialog tall;
    auto* body = screenfit::scrollBody(&tall);
    auto* form = new QFormLayout(body);
    for (int i = 0; i < 80; ++i)
        form->addRow(u"Campo %1"_s.arg(i), new QLineEdit(body));
    tall.show();
    EXPECT_TRUE(area.contains(tall.geometry().marginsAdded(screenfit::frameMargins(&tall)))) << tall.height();
    // a small dialog shows its whole title
    QDialog small;
    small.setWindowTitle(u"Confirmação da Alteração dos Preços de Venda dos Produtos"_s);
    new QLineEdit(&small);
    small.resize(120, 60);
    small.show();
    EXPECT_GE(small.width(), screenfit::titleWidth(&small));
}

// A grid's headings show whole however its columns come: with the window,
// set or read again after it opened, in a window shown maximised.
TEST(Screen, GridHeadingsShowWholeWhenTheirColumnsComeAfterTheWindowOpened)
{
    screenfit::install();
    const auto whole = [](QHeaderView* h) {
        QStringList cut;
        for (int i = 0; i < h->count(); ++i)
            if (h->sectionSize(i) < h->sectionSizeHint(i))
                cut << h->model()->headerData(i, Qt::Horizontal).toString();
        return cut.join(u',').toStdString();
    };
    QDialog d;
    auto* layout = new QVBoxLayout(&d);
    auto* grid = new QTableWidget(0, 0, &d);
    layout->addWidget(grid);
    d.show();
    QCoreApplication::processEvents();
    grid->setColumnCount(2);
    grid->setHorizontalHeaderLabels({u"Estabelecimento"_s, u"Qtd."_s});
    QCoreApplication::processEvents();
    EXPECT_EQ(whole(grid->horizontalHeader()), "");

    // a view whose model is read again: the columns come back narrow
    auto* view = new QTableView(&d);
    layout->addWidget(view);
    QStandardItemModel model;
    view->setModel(&model);
    view->show();
    QCoreApplication::processEvents();
    model.setHorizontalHeaderLabels({u"Código"_s, u"Estabelecimento"_s});
    QCoreApplication::processEvents();
    EXPECT_EQ(whole(view->horizontalHeader()), "");
    view->setModel(nullptr);

    QDialog big;
    auto* bigGrid = new QTableWidget(0, 1, &big);
    (new QVBoxLayout(&big))->addWidget(bigGrid);
    bigGrid->setHorizontalHeaderLabels({u"Estabelecimento"_s});
    big.showMaximized();
    QCoreApplication::processEvents();
    EXPECT_EQ(whole(bigGrid->horizontalHeader()), "");
}
