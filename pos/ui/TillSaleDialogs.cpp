/*
 * Holds two small dialogs of the sale: a calculator and the discount on one item. The calculator
 * sends both mouse clicks and keys through press, which hands the button's caption to m_calc and
 * then redraws the display from it. The item discount filters the keys of its single box and
 * confirms through tilldiscounts::CheckItemDiscount, whose result decides whether the dialog
 * closes. Its amount stays in m_discount, which is set on acceptance and zeroed on Esc or a
 * refused permission.
 */
#include "pos/ui/TillSaleDialogs.h"

#include "core/Prompt.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"

#include <QEvent>
#include <QHash>
#include <QKeySequence>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// ---------------------------------------------------------------- calculator

TfrmCalculadora::TfrmCalculadora(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("WJX Quorvel"));
    setFixedSize(233, 287);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(4, 4, 4, 4);
    box->setSpacing(4);
    display = new QLabel(QStringLiteral("0"), this);
    display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    display->setStyleSheet(QStringLiteral("background: yellow; color: black; font: bold 35px Arial; padding: 2px;"));
    box->addWidget(display);
    // the number keys and the operators on their navy panels
    auto panel = [this] {
        auto* f = new QFrame(this);
        f->setStyleSheet(QStringLiteral("QFrame { background: navy; }"));
        return f;
    };
    QFrame* numberPanel = panel();
    auto* numbers = new QGridLayout(numberPanel);
    numbers->setContentsMargins(3, 3, 3, 3);
    const char* keys[4][3] = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {"0", ".", "%"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            auto* b = new QPushButton(QString::fromLatin1(keys[r][c]), numberPanel);
            b->setStyleSheet(QStringLiteral("color: black; font-weight: bold; background: palette(button);"));
            numbers->addWidget(b, r, c);
        }
    QFrame* operatorPanel = panel();
    auto* operators = new QVBoxLayout(operatorPanel);
    operators->setContentsMargins(3, 3, 3, 3);
    for (const char* o : {"+", "-", "*", "/"}) {
        auto* b = new QPushButton(QString::fromLatin1(o), operatorPanel);
        b->setStyleSheet(QStringLiteral("color: red; font-weight: bold; background: palette(button);"));
        operators->addWidget(b);
    }
    auto* middle = new QHBoxLayout;
    middle->addWidget(numberPanel, 3);
    middle->addWidget(operatorPanel, 1);
    box->addLayout(middle, 1);
    auto* bottom = new QHBoxLayout;
    for (const char* k : {"C", "CE", "+/-", "="})
        bottom->addWidget(new QPushButton(QString::fromLatin1(k), this));
    box->addLayout(bottom);
    // each button is pressed by its key (keyPressEvent): the digits, "."
    // and the operators by themselves, "=" by Enter, "C" by Delete, "CE" by
    // Backspace and "+/-" by F9
    const QHash<QString, QKeySequence> named{{QStringLiteral("="), QKeySequence(Qt::Key_Return)},
                                             {QStringLiteral("C"), QKeySequence(Qt::Key_Delete)},
                                             {QStringLiteral("CE"), QKeySequence(Qt::Key_Backspace)},
                                             {QStringLiteral("+/-"), QKeySequence(Qt::Key_F9)}};
    // The loop must run after all the key buttons exist and before m_focus is created, otherwise
    // the focus button would get a key and a press of its own.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        // A clicked button must not take the focus, or the next Enter or Space would go to it
        // instead of the dialog.
        b->setFocusPolicy(Qt::NoFocus);
        const QString caption = b->text();
        formkeys::setButtonKey(b, named.value(caption, QKeySequence(caption)));
        connect(b, &QPushButton::clicked, this, [this, caption] { press(caption); });
    }
    // the focus button takes the keyboard, so no key button is pressed by
    // Enter or Space
    m_focus = new QPushButton(this);
    m_focus->setFixedSize(0, 0);
    m_focus->setAutoDefault(false);
}

// Finds a key button by its exact caption, or gives nullptr. The focus button is skipped because
// it has no caption and would otherwise answer to an empty one.
QPushButton* TfrmCalculadora::button(const QString& caption) const
{
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b != m_focus && b->text() == caption)
            return b;
    return nullptr;
}

// Single way into the calculator. A failed conversion or an overflow is reported, and the display
// is refreshed in either case, so it shows what m_calc holds after the error.
void TfrmCalculadora::press(const QString& caption)
{
    try {
        m_calc.Press(caption);
    } catch (const Calculator::ConversionError& e) {
        prompts::error(QString::fromStdString(e.what()));
    } catch (const Money::Overflow& e) {
        prompts::error(QString::fromStdString(e.what()));
    }
    display->setText(m_calc.display());
    m_focus->setFocus();
}

// Runs on each activation, so coming back from another window also calls Activate and gives the
// keyboard back to the focus button.
bool TfrmCalculadora::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) {
        m_calc.Activate();
        display->setText(m_calc.display());
        m_focus->setFocus();
    }
    return QDialog::event(e);
}

void TfrmCalculadora::keyPressEvent(QKeyEvent* e)
{
    // Enter is "=", Delete "C", Backspace "CE", the digits, "." and the
    // operators their buttons; Esc closes; no other key does anything
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        press(QStringLiteral("="));
        return;
    case Qt::Key_Delete:
        press(QStringLiteral("C"));
        return;
    case Qt::Key_Backspace:
        press(QStringLiteral("CE"));
        return;
    case Qt::Key_F9:
        press(QStringLiteral("+/-"));
        return;
    case Qt::Key_Escape:
        // The base class rejects the dialog on Esc. The other keys are not passed on, so its
        // default-button handling of Enter is never reached.
        QDialog::keyPressEvent(e);
        return;
    default:
        break;
    }
    // The typed text is compared rather than the key code, so the 7 of the keypad and that of the
    // top row both give "7". Keys without text, such as the arrows, give an empty string and fail
    // the size test.
    const QString t = e->text();
    if (t.size() == 1 && (t[0].isDigit() || QStringLiteral("%*+-./").contains(t[0])))
        press(t);
}

// ---------------------------------------------------------------- item discount

TfrmDescItem::TfrmDescItem(Money lineTotal, Money companyCapPercent, bool usFormat,
                           tilldiscounts::AccessRequest requestAccess, QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , m_lineTotal(lineTotal)
    , m_cap(companyCapPercent)
    , m_usFormat(usFormat)
    , m_requestAccess(std::move(requestAccess))
{
    // The discount starts at zero with its text selected, so a first typed amount can replace it.
    // The filter is installed on the box because Enter, Esc and the money keys are handled before
    // QLineEdit sees them.
    setWindowTitle(QStringLiteral("WJX Quorvel"));
    auto* box = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("DESCONTO POR ITEM"), this);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    box->addWidget(title);
    box->addWidget(new QLabel(QStringLiteral("Valor do Produto"), this));
    vlrItem = new QLabel(lineTotal.format(u"###,##0.00"), this);
    box->addWidget(vlrItem);
    box->addWidget(new QLabel(QStringLiteral("Valor do Desconto"), this));
    vlrDesc = new QLineEdit(QStringLiteral("0,00"), this);
    vlrDesc->setStyleSheet(QStringLiteral("background: yellow;"));
    vlrDesc->installEventFilter(this);
    box->addWidget(vlrDesc);
    vlrDesc->setFocus();
    vlrDesc->selectAll();
}

bool TfrmDescItem::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == vlrDesc && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            confirm();
            return true;
        case Qt::Key_Escape:
            // Esc zeroes the discount, so a caller reading it after a rejection gets no amount.
            m_discount = Money();
            reject();
            return true;
        default:
            break;
        }
        // The result of moneyKey tells Qt whether the key is finished: true stops it here, false
        // lets the box process it.
        return inputboxes::moneyKey(vlrDesc, k, m_usFormat);
    }
    return QDialog::eventFilter(watched, e);
}

// Accepted is the one result that closes the dialog; on the others the cashier stays in the box
// and can type another amount.
void TfrmDescItem::confirm()
{
    const std::optional<Money> typed = Money::parse(vlrDesc->text().trimmed());
    // A text that does not parse stops here, before any limit is checked or any permission can be
    // asked.
    if (!typed) {
        prompts::warning(QStringLiteral("Você Precisa Informar um Valor Númerico Válido!!!!"));
        inputboxes::refuseMoney(vlrDesc, vlrDesc->text());
        return;
    }
    // The limits are tested on the amount as typed; rounding comes after acceptance.
    const tilldiscounts::ItemDiscountResult r =
        tilldiscounts::CheckItemDiscount(*typed, m_lineTotal, m_cap, m_requestAccess);
    switch (r) {
    case tilldiscounts::ItemDiscountResult::AboveProduct:
        // An amount above the product's is replaced by zero in the box, while a refused one below
        // is put back as typed, formatted with two decimals.
        inputboxes::refuseMoney(vlrDesc, Money().format(u"#####0.00"));
        break;
    case tilldiscounts::ItemDiscountResult::Accepted:
        vlrDesc->setText(typed->format(u"######0.00"));
        // The stored discount has whole cents, with halves going away from zero: 2.345 becomes
        // 2.35, where rounding to even would give 2.34.
        m_discount = typed->rounded(2, Money::Rounding::HalfAwayFromZero);
        accept();
        break;
    case tilldiscounts::ItemDiscountResult::Refused:
        inputboxes::refuseMoney(vlrDesc, typed->format(u"######0.00"));
        m_discount = Money();
        break;
    }
}
