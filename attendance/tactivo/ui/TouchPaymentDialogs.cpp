/*
 * Builds two touch dialogs over a shared number pad, one entering a discount and one splitting a
 * payment between cash and card. Pad buttons feed a tactivo::NumberPad, whose text is copied to
 * the visible display or label; on OK that visible text is read back and handed to the rules
 * object, which decides whether the dialog may close. Each dialog keeps a pair of toggle buttons
 * of which one is down, and the rules objects are held by reference, so they must outlive the
 * dialogs.
 */
#include "attendance/tactivo/ui/TouchPaymentDialogs.h"

#include "core/Money.h"
#include "core/ui/FormKeys.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tactivoui {

namespace {

// Used by both dialogs. The :checked colour is what shows the user which of the two toggle buttons
// is in force.
const char* const kStyle = "QDialog { background: rgb(0,25,65); } QLabel { color: white; font-size: 22px; font-weight: bold; } "
                           "QPushButton { font-size: 26px; font-weight: bold; min-height: 64px; min-width: 90px; } "
                           "QPushButton:checked { background: rgb(255,200,0); } QLineEdit { font-size: 30px; }";

// A display's amount: the pad writes "," or "."; either is taken.
Money amountOf(const QString& text)
{
    // "12.50" and "12,50" both reach the parser as "12,50". Text that it cannot read becomes a
    // default Money instead of an error.
    QString t = text.trimmed();
    t.replace(u'.', u',');
    return Money::parse(t).value_or(Money());
}

QPushButton* toggle(const QString& caption, QWidget* owner)
{
    // The button is only checkable; no button group makes the pair exclusive, so the dialogs'
    // click handlers have to do it.
    auto* b = new QPushButton(caption, owner);
    b->setCheckable(true);
    return b;
}

} // namespace

void PadButtons::build(QWidget* owner, QGridLayout* grid, const QString& clearCaption)
{
    // The grid is filled row by row in this order while the array is indexed by digit: i = 4 puts
    // digit 5 at row 1, column 1, and stores it in digits[5].
    static const int order[] = {7, 8, 9, 4, 5, 6, 1, 2, 3};
    for (int i = 0; i < 9; ++i) {
        digits[order[i]] = new QPushButton(QString::number(order[i]), owner);
        digits[order[i]]->setObjectName(u"btn"_s + QString::number(order[i]));
        grid->addWidget(digits[order[i]], i / 3, i % 3);
    }
    digits[0] = new QPushButton(u"0"_s, owner);
    digits[0]->setObjectName(u"btn0"_s);
    decimal = new QPushButton(u"."_s, owner);
    decimal->setObjectName(u"btnDecimal"_s);
    clear = new QPushButton(clearCaption, owner);
    grid->addWidget(digits[0], 3, 0);
    grid->addWidget(decimal, 3, 1);
    grid->addWidget(clear, 3, 2);
    for (int n = 0; n < 10; ++n)
        formkeys::setButtonKey(digits[n], QKeySequence(QString::number(n)));
    formkeys::setButtonKey(decimal, QKeySequence(u"."_s));
}

bool PadButtons::press(const QKeyEvent* key) const
{
    const QString text = key->text();
    // Keys without exactly one character, such as the arrows, and Ctrl or Alt combinations are
    // left to the caller.
    if (text.size() != 1 || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar c = text.at(0);
    if (c >= u'0' && c <= u'9') {
        // Going through click() runs the same connected handler as a touch, so typing and touching
        // cannot drift apart.
        digits[c.digitValue()]->click();
        return true;
    }
    if (c == u'.' || c == u',') {
        decimal->click();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- discount

TfrmDesconto2016::TfrmDesconto2016(tactivo::TouchDiscount& rules, bool usFormat, QWidget* parent)
    : QDialog(parent), m_rules(rules), m_pad(usFormat)
{
    setObjectName(u"frmDesconto2016"_s);
    setWindowTitle(u"DISCOUNT"_s);
    setStyleSheet(QString::fromLatin1(kStyle));
    auto* top = new QHBoxLayout;
    btnBack = new QPushButton(u"<"_s, this);
    btnBack->setToolTip(u"Back"_s);
    top->addWidget(btnBack);
    top->addWidget(new QLabel(u"DISCOUNT"_s, this), 1);
    btnDescValor = toggle(u"$"_s, this);
    btnDescPerc = toggle(u"%"_s, this);
    btnDescValor->setChecked(true);
    // typed in the display: "$" takes the value, "%" the percentage
    formkeys::setButtonKey(btnDescValor, QKeySequence(u"$"_s));
    formkeys::setButtonKey(btnDescPerc, QKeySequence(u"%"_s));
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(btnDescValor);
    kinds->addWidget(btnDescPerc);
    eDisplay = new QLineEdit(u"0.00"_s, this);
    eDisplay->setReadOnly(true);
    eDisplay->setAlignment(Qt::AlignRight);
    // The display is read-only and would ignore typed text, so eventFilter() handles its key
    // presses instead.
    eDisplay->installEventFilter(this);
    // its amounts shown with the decimal point its pad's "." types
    formkeys::decimalPointShown(eDisplay);
    auto* grid = new QGridLayout;
    pad.build(this, grid, u"C"_s);
    pad.clear->setObjectName(u"btnPercent"_s);
    Ok = new QPushButton(u"&OK"_s, this);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(kinds);
    v->addWidget(eDisplay);
    v->addLayout(grid);
    v->addWidget(Ok);
    for (int n = 0; n < 10; ++n)
        connect(pad.digits[n], &QPushButton::clicked, this, [this, n] { NumberClick(n); });
    connect(pad.decimal, &QPushButton::clicked, this, &TfrmDesconto2016::btnDecimalClick);
    connect(pad.clear, &QPushButton::clicked, this, [this] {
        m_pad.Reset();
        eDisplay->setText(m_pad.display());
    });
    // The clicked button has already flipped when this runs, and the other one is set to the
    // opposite. Touching the button that is already down therefore switches to the other.
    // setChecked() does not emit clicked, so the two handlers do not call each other.
    connect(btnDescValor, &QPushButton::clicked, this, [this] { btnDescPerc->setChecked(!btnDescValor->isChecked()); });
    connect(btnDescPerc, &QPushButton::clicked, this, [this] { btnDescValor->setChecked(!btnDescPerc->isChecked()); });
    connect(btnBack, &QPushButton::clicked, this, &QDialog::reject);
    connect(Ok, &QPushButton::clicked, this, &TfrmDesconto2016::OkClick);
}

void TfrmDesconto2016::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The display shows the rules' text while the pad starts afresh, so the first pad digit
    // replaces that text with the pad's own.
    eDisplay->setText(m_rules.Show());
    m_pad.Reset();
    eDisplay->setFocus();
}

void TfrmDesconto2016::NumberClick(int n)
{
    m_pad.Digit(n);
    eDisplay->setText(m_pad.display());
}

void TfrmDesconto2016::btnDecimalClick()
{
    m_pad.Decimal();
    eDisplay->setText(m_pad.display());
}

// Run by Enter in the display: the rules' version of the text replaces what was typed. The pad is
// then loaded with it, so that further pad digits start from the text on show. The dialog stays
// open; only OkClick confirms.
void TfrmDesconto2016::validate()
{
    bool ok = false;
    eDisplay->setText(m_rules.Validate(eDisplay->text(), false, &ok));
    m_pad.Reset();
    m_pad.setDisplay(eDisplay->text());
}

void TfrmDesconto2016::OkClick()
{
    QString shown;
    // The amount is taken from the display and not from m_pad, because typed keys change the
    // display text alone. The percent button's state decides how the rules read it.
    const bool ok = m_rules.Confirm(eDisplay->text(), btnDescPerc->isChecked(), &shown);
    eDisplay->setText(shown);
    m_pad.Reset();
    // A refused discount keeps the dialog open, with the rules' text shown and the focus back in
    // the display for another try.
    if (ok)
        accept();
    else
        eDisplay->setFocus();
}

bool TfrmDesconto2016::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == eDisplay && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Alt+F4 is swallowed here, so this key press does not go on to close the dialog.
        if ((k->modifiers() & Qt::AltModifier) && k->key() == Qt::Key_F4)
            return true;
        switch (k->key()) {
        case Qt::Key_Escape:
            reject();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Consuming Enter also keeps it from QDialog, which would otherwise press its default
            // button.
            validate();
            return true;
        case Qt::Key_Backspace: {
            QString t = eDisplay->text();
            // chop() on an empty text does nothing, so Backspace needs no check.
            t.chop(1);
            eDisplay->setText(t);
            return true;
        }
        default:
            break;
        }
        // only digits, "%" and the decimal marks ("." becomes ",") pass;
        // "$" is the value's button
        const QString text = k->text();
        if (text == u"$"_s) {
            // Clicking a button that is already down would flip the choice to percent, so "$"
            // clicks it only when it is up.
            if (!btnDescValor->isChecked())
                btnDescValor->click();
            return true;
        }
        if (text.size() == 1) {
            const QChar c = text.at(0);
            if (c.isDigit() || c == u'%' || c == u',' || c == u'.')
                eDisplay->setText(eDisplay->text() + (c == u'.' ? QChar(u',') : c));
        }
        // Every key press on the display ends in this filter, including those that changed
        // nothing; Tab, for instance, does not move the focus away.
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// ---------------------------------------------------------------- payment

TfrmPagamento::TfrmPagamento(tactivo::TouchPayment& rules, bool usFormat, QWidget* parent)
    : QDialog(parent), m_rules(rules), m_cash(usFormat), m_card(usFormat)
{
    setObjectName(u"frmPagamento"_s);
    setWindowTitle(u"PAYMENT"_s);
    // borderless, centred on the pre-sale screen; the back button leaves it
    setWindowFlag(Qt::FramelessWindowHint);
    setStyleSheet(QString::fromLatin1(kStyle));
    resize(656, 495);
    auto* top = new QHBoxLayout;
    btnBack = new QPushButton(u"<"_s, this);
    btnBack->setToolTip(u"Back"_s);
    top->addWidget(btnBack);
    top->addWidget(new QLabel(u"PAYMENT"_s, this), 1);
    btnPagDinheiro = toggle(u"CASH"_s, this);
    btnPagCartao = toggle(u"CARD"_s, this);
    btnPagDinheiro->setChecked(true);
    lblTotal = new QLabel(u"0.00"_s, this);
    lblRecDin = new QLabel(u"0"_s, this);
    lblRecCart = new QLabel(u"0"_s, this);
    lblPagar = new QLabel(u"0"_s, this);
    lblSaldo = new QLabel(u"0,00"_s, this);
    auto* values = new QGridLayout;
    // The position in this list is the grid row, so reordering the pairs reorders the screen.
    const QList<QPair<QString, QLabel*>> rows{
        {u"AMOUNT"_s, lblTotal}, {u"CASH"_s, lblRecDin}, {u"CARD"_s, lblRecCart}, {u"TOTAL PAID"_s, lblPagar}, {u"BALANCE"_s, lblSaldo}};
    for (int i = 0; i < rows.size(); ++i) {
        values->addWidget(new QLabel(rows.at(i).first, this), i, 0);
        rows.at(i).second->setAlignment(Qt::AlignRight);
        values->addWidget(rows.at(i).second, i, 1);
    }
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(btnPagDinheiro);
    kinds->addWidget(btnPagCartao);
    auto* grid = new QGridLayout;
    pad.build(this, grid, u"C"_s);
    pad.clear->setObjectName(u"btnLimpar"_s);
    Ok = new QPushButton(u"OK"_s, this);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(kinds);
    v->addLayout(values);
    v->addLayout(grid);
    v->addWidget(Ok);
    // n is captured by value: each button keeps its own digit after the loop variable is gone.
    for (int n = 0; n < 10; ++n)
        connect(pad.digits[n], &QPushButton::clicked, this, [this, n] { NumberClick(n); });
    connect(pad.decimal, &QPushButton::clicked, this, &TfrmPagamento::btnDecimalClick);
    connect(pad.clear, &QPushButton::clicked, this, &TfrmPagamento::btnLimparClick);
    connect(btnPagDinheiro, &QPushButton::clicked, this, [this] { toggled(true); });
    connect(btnPagCartao, &QPushButton::clicked, this, [this] { toggled(false); });
    connect(btnBack, &QPushButton::clicked, this, &QDialog::reject);
    connect(Ok, &QPushButton::clicked, this, &TfrmPagamento::OKClick);
}

void TfrmPagamento::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Cleared at each showing, so that a dialog shown again after a finished payment does not
    // still report it as done.
    m_done = false;
    const NumberSeparators point{QLatin1Char('.'), QLatin1Char(',')};
    lblTotal->setText(m_rules.Show().format(u"#0.00", point));
    // Cash and card have separate pads, so each keeps its own entry while the user switches
    // between them.
    m_cash.Reset();
    m_card.Reset();
    lblRecDin->setText(m_cash.display());
    lblRecCart->setText(m_card.display());
}

QLabel* TfrmPagamento::current() const
{
    return btnPagDinheiro->isChecked() ? lblRecDin : lblRecCart;
}

void TfrmPagamento::keyPressEvent(QKeyEvent* e)
{
    // The pad has the first say; what it refuses goes to QDialog, where Escape rejects the dialog.
    if (pad.press(e))
        return;
    QDialog::keyPressEvent(e);
}

void TfrmPagamento::showPaid()
{
    // The labels are the source of the amounts: 12.50 in cash and 7.50 by card give a total paid
    // of 20.00.
    lblPagar->setText((amountOf(lblRecDin->text()) + amountOf(lblRecCart->text())).format(u"0.00"));
}

void TfrmPagamento::toggled(bool cash)
{
    // exactly one of the two is down; it takes what the other leaves
    QPushButton* self = cash ? btnPagDinheiro : btnPagCartao;
    QPushButton* other = cash ? btnPagCartao : btnPagDinheiro;
    // The touched button has already flipped, so touching the one that is down brings the other
    // down. From here on the button states, not the cash argument, tell which kind is chosen.
    other->setChecked(!self->isChecked());
    const bool cashDown = btnPagDinheiro->isChecked();
    QLabel* target = cashDown ? lblRecDin : lblRecCart;
    QLabel* rest = cashDown ? lblRecCart : lblRecDin;
    // With 100 to pay and 30 in cash, choosing card fills in 70. With 120 in cash the remainder
    // would be -20 and is cut to zero.
    Money left = m_rules.amount() - amountOf(rest->text());
    if (left.isNegative())
        left = Money();
    target->setText(left.format(u"0.00"));
    (cashDown ? m_cash : m_card).setDisplay(target->text());
    showPaid();
}

void TfrmPagamento::NumberClick(int n)
{
    // The toggle selects the pad here and the label in current(); both must use the same test, or
    // digits would land under the other kind.
    tactivo::NumberPad& p = btnPagDinheiro->isChecked() ? m_cash : m_card;
    p.Digit(n);
    current()->setText(p.display());
    showPaid();
}

void TfrmPagamento::btnDecimalClick()
{
    tactivo::NumberPad& p = btnPagDinheiro->isChecked() ? m_cash : m_card;
    p.Decimal();
    current()->setText(p.display());
}

void TfrmPagamento::btnLimparClick()
{
    // Only the chosen kind is cleared; the amount entered for the other one stays.
    tactivo::NumberPad& p = btnPagDinheiro->isChecked() ? m_cash : m_card;
    p.Reset();
    current()->setText(p.display());
}

void TfrmPagamento::OKClick()
{
    // Disabled while the rules run, so that a second touch in that time cannot start the same
    // payment again.
    Ok->setEnabled(false);
    const Money cash = amountOf(lblRecDin->text());
    const Money card = amountOf(lblRecCart->text());
    const tactivo::TouchPayment::Outcome outcome = m_rules.Ok(cash, card);
    Ok->setEnabled(true);
    // The balance is refreshed for every outcome, before the check below, so a payment that is not
    // complete leaves the dialog open with the current balance on show.
    lblSaldo->setText(m_rules.BalanceText(cash, card));
    if (outcome != tactivo::TouchPayment::Outcome::Done)
        return;
    m_done = true;
    accept();
}

} // namespace tactivoui
