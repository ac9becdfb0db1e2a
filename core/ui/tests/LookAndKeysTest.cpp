// What every window shares: Qt's own texts in Portuguese with each
// question's default button, Enter moving on through the fields (and not
// onto tab bars), a focused button drawn focused, the document and date
// boxes, and windows kept inside the screen.

#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/ScreenFit.h"
#include "core/ui/Screens.h"
#include "core/ui/WidgetResponder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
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

TEST(Screen, AWindowLargerThanTheScreenIsKeptInside)
{
    screenfit::install();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QDialog d;
    d.resize(area.width() + 300, area.height() + 200);
    d.move(area.left() + 50, area.top() + 50);
    d.show();
    EXPECT_TRUE(area.contains(d.frameGeometry())) << d.width() << "x" << d.height();
    // a page that scrolls lets its window shrink
    QDialog tall;
    auto* body = screenfit::scrollBody(&tall);
    auto* form = new QFormLayout(body);
    for (int i = 0; i < 80; ++i)
        form->addRow(u"Campo %1"_s.arg(i), new QLineEdit(body));
    tall.show();
    EXPECT_TRUE(area.contains(tall.frameGeometry())) << tall.height();
}
