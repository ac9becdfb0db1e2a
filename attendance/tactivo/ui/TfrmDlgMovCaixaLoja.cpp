/*
 * Takes an operator code, stamps date and hour, takes an amount and hands them to
 * ShiftMovementRules for an outcome. Leaving the code field or pressing Enter in it looks the
 * operator up and fills m_code; while m_code is empty a confirm is refused. The amount is checked
 * on Enter and again on confirm, and the outcome decides whether the dialog closes or asks for
 * another code. SetMovementKind has to be called before the dialog is shown, because showEvent
 * takes the caption from the kind.
 */
#include "attendance/tactivo/ui/TfrmDlgMovCaixaLoja.h"

#include "attendance/tactivo/ui/TouchKeyboard.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tmsn.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace tactivoui {

TfrmDlgMovCaixaLoja::TfrmDlgMovCaixaLoja(TNucleo& nucleo, TdmFinanceiro& finance, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_rules(nucleo, finance)
{
    setObjectName(u"frmDlgMovCaixaLoja"_s);
    setWindowTitle(u"MOVEMENT OF CASHIER"_s);
    m_rules.SetTexts(ShiftMovementRules::Texts::Touch());
    setStyleSheet(u"QDialog { background: rgb(0,25,65); } QLabel { color: white; font-size: 20px; font-weight: bold; } "
                  "QLineEdit { font-size: 26px; min-height: 48px; background: rgb(177,185,237); } "
                  "QPushButton { font-size: 22px; font-weight: bold; min-height: 70px; min-width: 180px; }"_s);
    auto* layout = new QVBoxLayout(this);
    lblTitulo = new QLabel(u"MOVEMENT\r\nOF CASHIER"_s, this);
    lblTitulo->setAlignment(Qt::AlignCenter);
    lblACCESS = new QLabel(this);
    lblACCESS->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblTitulo);
    layout->addWidget(lblACCESS);
    auto* grid = new QGridLayout;
    edOperador = new QLineEdit(this);
    edOperador->setMaxLength(5);
    lblNomeOperador = new QLabel(this);
    edData = new QLineEdit(this);
    edHora = new QLineEdit(this);
    edHora->setInputMask(u"99:99:99;_"_s);
    edValor = new QLineEdit(this);
    grid->addWidget(new QLabel(u"OPERATOR"_s, this), 0, 0);
    grid->addWidget(edOperador, 0, 1);
    grid->addWidget(lblNomeOperador, 0, 2);
    grid->addWidget(new QLabel(u"DATE"_s, this), 1, 0);
    grid->addWidget(edData, 1, 1);
    grid->addWidget(new QLabel(u"HOUR"_s, this), 2, 0);
    grid->addWidget(edHora, 2, 1);
    grid->addWidget(new QLabel(u"VALUE"_s, this), 3, 0);
    grid->addWidget(edValor, 3, 1);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    btnConfirmar = new QPushButton(u"CONFIRM"_s, this);
    btnCancelar = new QPushButton(u"CANCEL"_s, this);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one; here Enter walks through the fields in eventFilter.
    btnConfirmar->setAutoDefault(false);
    btnCancelar->setAutoDefault(false);
    buttons->addWidget(btnConfirmar);
    buttons->addWidget(btnCancelar);
    layout->addLayout(buttons);
    AttachKeyboard(edOperador, KeyboardLayout::Numbers);
    AttachKeyboard(edValor, KeyboardLayout::Numbers);
    for (QWidget* w : {static_cast<QWidget*>(edOperador), static_cast<QWidget*>(edValor), static_cast<QWidget*>(edData),
                       static_cast<QWidget*>(edHora)})
        w->installEventFilter(this);
    connect(btnConfirmar, &QPushButton::clicked, this, &TfrmDlgMovCaixaLoja::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmDlgMovCaixaLoja::btnCancelarClick);
    resize(760, 480);
}

void TfrmDlgMovCaixaLoja::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    m_done = false;
    // The zero must carry the decimal sign that ParseAmount will be told to expect, or an
    // untouched amount could be refused on confirm.
    edValor->setText(m_rules.usFormat() ? u"0.00"_s : u"0,00"_s);
    lblACCESS->setText(m_rules.kind() == ShiftMovementRules::Closing ? u"SHUTDOWN"_s : u"ACCESS"_s);
    btnConfirmar->setEnabled(false);
    edOperador->setFocus();
}

// Runs on focus loss and on Enter. A valid code ends in m_code, with date and hour stamped and the
// code field locked; an unknown one empties m_code and brings the focus back.
void TfrmDlgMovCaixaLoja::edOperadorExit()
{
    CloseVirtualKeyboard();
    // A read-only field means that an operator was accepted, so a second exit must not look the
    // code up again and restamp the hour. An empty field may be left without a message.
    if (edOperador->isReadOnly() || edOperador->text().trimmed().isEmpty())
        return;
    // Text put in through the field's context menu does not pass the key filter, so the whole code
    // is tested again: 12a turns digits false at its last character.
    bool digits = true;
    for (QChar c : edOperador->text().trimmed())
        digits = digits && c.isDigit();
    if (!digits) {
        prompts::error(u"INVALID CODE!!!"_s, Tmsn::defaultCaption());
        edOperador->setFocus();
        return;
    }
    const auto lookup = m_rules.LeaveOperatorCode(edOperador->text());
    if (!lookup.code.isEmpty())
        edOperador->setText(lookup.code);
    lblNomeOperador->setText(lookup.name);
    if (!lookup.valid) {
        m_code.clear();
        lblNomeOperador->clear();
        edOperador->setFocus();
        return;
    }
    m_code = lookup.code;
    btnConfirmar->setEnabled(true);
    edOperador->setReadOnly(true);
    // The date comes from the server and the hour from this workstation's clock. The date pattern
    // has to stay the one btnConfirmarClick parses with.
    edData->setText(m_nucleo.GetServerDate().toString(u"dd/MM/yyyy"_s));
    edHora->setText(QTime::currentTime().toString(u"hh:mm:ss"_s));
    edData->setReadOnly(true);
    edHora->setReadOnly(true);
    edValor->setFocus();
}

// Returns whether the amount can be used, and rewrites it in one form so that btnConfirmarClick
// can parse the field again. An amount equal to Money() passes; one below it is refused like
// unreadable text.
bool TfrmDlgMovCaixaLoja::edValorExit()
{
    CloseVirtualKeyboard();
    const auto amount = cashmoves::ParseAmount(edValor->text(), m_rules.usFormat());
    if (!amount || *amount < Money()) {
        prompts::info(u"Please enter a valid numeric value!!!"_s, Tmsn::defaultCaption());
        inputboxes::refuseMoney(edValor, edValor->text());
        return false;
    }
    edValor->setText(cashmoves::FormatAmount(*amount, m_rules.usFormat()));
    if (!m_code.isEmpty())
        btnConfirmar->setEnabled(true);
    return true;
}

bool TfrmDlgMovCaixaLoja::eventFilter(QObject* watched, QEvent* e)
{
    // m_leaving stops the exit check from running inside itself: a message box opened by
    // edOperadorExit takes the focus and could raise another FocusOut for the same field.
    if (e->type() == QEvent::FocusOut && watched == edOperador && !m_leaving) {
        m_leaving = true;
        edOperadorExit();
        m_leaving = false;
    } else if (e->type() == QEvent::FocusIn && watched == edData && !m_code.isEmpty()) {
        btnConfirmar->setEnabled(true);
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Enter, Escape and Backspace carry a control character as their text, so they are let
        // through by name; keys without text, such as the arrows, pass as well.
        if (watched == edOperador && !enter && k->key() != Qt::Key_Escape && k->key() != Qt::Key_Backspace
            && !k->text().isEmpty() && !k->text().at(0).isDigit())
            return true;   // only digits reach the operator code
        // the value in the workstation's number form, its separator by either key
        if (watched == edValor && !edValor->isReadOnly() && inputboxes::moneyKey(edValor, k, m_rules.usFormat()))
            return true;
        if (enter) {
            // Enter moves to the next field in every field: an operator
            // found goes on to the amount, an empty code to the date
            if (watched == edOperador) {
                m_leaving = true;
                edOperadorExit();
                m_leaving = false;
                if (edOperador->text().trimmed().isEmpty())
                    formkeys::moveOn(this);
            } else if (watched == edValor) {
                if (edValorExit() && btnConfirmar->isEnabled())
                    btnConfirmar->setFocus();
            } else {
                formkeys::moveOn(this);
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmDlgMovCaixaLoja::btnConfirmarClick()
{
    CloseVirtualKeyboard();
    if (m_code.isEmpty()) {
        prompts::warning(u"INVALID OPERATOR CODE!!!"_s, Tmsn::defaultCaption());
        edOperador->setReadOnly(false);
        edOperador->setFocus();
        return;
    }
    // Leaving the amount by touch does not check it, so a value typed without Enter is first
    // checked here.
    if (!edValorExit())
        return;
    const Money amount = cashmoves::ParseAmount(edValor->text(), m_rules.usFormat()).value_or(Money());
    const QDate date = QDate::fromString(edData->text(), u"dd/MM/yyyy"_s);
    m_outcome = m_rules.Confirm(m_code, lblNomeOperador->text(), date.isValid() ? date : m_nucleo.GetServerDate(), edHora->text(),
                                amount);
    switch (m_outcome) {
    case ShiftMovementRules::Outcome::Opened:
    case ShiftMovementRules::Outcome::Closed:
        m_done = true;
        accept();
        return;
    case ShiftMovementRules::Outcome::NotSameOperator:
    case ShiftMovementRules::Outcome::InvalidOperator:
        // another operator may key the code
        edOperador->setReadOnly(false);
        edOperador->selectAll();
        edOperador->setFocus();
        // With m_code empty, another press of the still enabled button is refused until a new
        // lookup succeeds.
        m_code.clear();
        return;
    case ShiftMovementRules::Outcome::UnknownKind:
        edOperador->setFocus();
        // The dialog result is Accepted here too while m_done stays false, so the caller has to
        // read done() to learn whether a shift changed.
        QDialog::accept();
        return;
    default:
        QDialog::accept();
    }
}

void TfrmDlgMovCaixaLoja::btnCancelarClick()
{
    CloseVirtualKeyboard();
    m_nucleo.RequestTermination();
    // The base class is named because the override of reject calls this method, and a plain
    // reject() would recurse without end.
    QDialog::reject();
}

void TfrmDlgMovCaixaLoja::reject()
{
    // Esc or the window's close: the same as the cancel button
    btnCancelarClick();
}

} // namespace tactivoui
