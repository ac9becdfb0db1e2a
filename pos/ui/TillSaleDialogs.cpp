#include "pos/ui/TillSaleDialogs.h"

#include "core/Prompt.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// ---------------------------------------------------------------- calculator

TfrmCalculadora::TfrmCalculadora(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Calculadora"));
    auto* box = new QVBoxLayout(this);
    display = new QLabel(QStringLiteral("0"), this);
    display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    display->setStyleSheet(QStringLiteral("background: yellow; color: black; font: bold 35px Arial; padding: 4px;"));
    box->addWidget(display);
    auto* grid = new QGridLayout;
    const char* numbers[4][3] = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {"0", ".", "%"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            grid->addWidget(new QPushButton(QString::fromLatin1(numbers[r][c]), this), r, c);
    const char* operators[4] = {"+", "-", "*", "/"};
    for (int r = 0; r < 4; ++r) {
        auto* b = new QPushButton(QString::fromLatin1(operators[r]), this);
        b->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
        grid->addWidget(b, r, 3);
    }
    grid->addWidget(new QPushButton(QStringLiteral("C"), this), 4, 0);
    grid->addWidget(new QPushButton(QStringLiteral("CE"), this), 4, 1);
    grid->addWidget(new QPushButton(QStringLiteral("+/-"), this), 4, 2);
    grid->addWidget(new QPushButton(QStringLiteral("="), this), 4, 3);
    box->addLayout(grid);
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, b] { press(b->text()); });
    }
    // the focus button takes the keyboard, so no key button is pressed by
    // Enter or Space
    m_focus = new QPushButton(this);
    m_focus->setFixedSize(0, 0);
    m_focus->setAutoDefault(false);
}

QPushButton* TfrmCalculadora::button(const QString& caption) const
{
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b != m_focus && b->text() == caption)
            return b;
    return nullptr;
}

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
    const QString t = e->text();
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        press(QStringLiteral("="));
        return;
    }
    if (e->key() == Qt::Key_Delete) {
        press(QStringLiteral("CE"));
        return;
    }
    if (t == u",") {
        press(QStringLiteral("."));
        return;
    }
    if (!t.isEmpty() && button(t)) {
        press(t);
        return;
    }
    QDialog::keyPressEvent(e);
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
            m_discount = Money();
            reject();
            return true;
        case Qt::Key_Backspace:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Delete:
            return false;
        default:
            break;
        }
        const QString t = k->text();
        if (t.size() != 1)
            return true;
        const QChar c = decimalKey(t[0], m_usFormat);
        if (c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('.')) {
            vlrDesc->insert(QString(c));
        }
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmDescItem::confirm()
{
    const std::optional<Money> typed = Money::parse(vlrDesc->text().trimmed());
    if (!typed) {
        prompts::warning(QStringLiteral("Você Precisa Informar um Valor Númerico Válido!!!!"));
        return;
    }
    const tilldiscounts::ItemDiscountResult r =
        tilldiscounts::CheckItemDiscount(*typed, m_lineTotal, m_cap, m_requestAccess);
    switch (r) {
    case tilldiscounts::ItemDiscountResult::AboveProduct:
        vlrDesc->setText(Money().format(u"#####0.00"));
        vlrDesc->setFocus();
        break;
    case tilldiscounts::ItemDiscountResult::Accepted:
        vlrDesc->setText(typed->format(u"######0.00"));
        m_discount = typed->rounded(2, Money::Rounding::HalfAwayFromZero);
        accept();
        break;
    case tilldiscounts::ItemDiscountResult::Refused:
        vlrDesc->setText(typed->format(u"######0.00"));
        m_discount = Money();
        break;
    }
}
