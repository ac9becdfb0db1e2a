/*
 * Takes an operator and an amount and passes them to the shift rules as the opening or closing of
 * a till shift. showEvent sets the fields up for the kind, eventFilter checks each field as the
 * focus or Enter leaves it, and confirmClick hands the result to the rules. The kind has to be set
 * before the dialog is shown. m_checkedCode ties the steps together: it holds the operator code
 * last accepted and is empty after a refusal, which keeps an unchecked code from being confirmed
 * as an operator.
 */
#include "pos/ui/TfrmDlgMovCaixaLoja.h"
#include "core/ui/NucleoWidgets.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"

#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tmsn.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTime>
#include <QVBoxLayout>

TfrmDlgMovCaixaLoja::TfrmDlgMovCaixaLoja(TNucleo& nucleo, TdmFinanceiro& finance, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_rules(nucleo, finance)
{
    setObjectName(QStringLiteral("frmDlgMovCaixaLoja"));
    setWindowTitle(QStringLiteral("WJX Quorvel"));
    auto* layout = new QVBoxLayout(this);
    lblTitulo = new QLabel(QStringLiteral("MOVIMENTAÇÃO\nDE CAIXA"), this);
    lblTitulo->setAlignment(Qt::AlignCenter);
    lblTitulo->setStyleSheet(QStringLiteral("font: bold 20px;"));
    layout->addWidget(lblTitulo);
    gbMovimento = new QGroupBox(this);
    auto* grid = new QGridLayout(gbMovimento);
    edtData = new QLineEdit(gbMovimento);
    edtHora = new QLineEdit(gbMovimento);
    edtValor = new QLineEdit(gbMovimento);
    edtValor->setAlignment(Qt::AlignRight);
    edtOperador = new QLineEdit(gbMovimento);
    edtOperador->setMaxLength(5);
    lblNomeOperador = new QLabel(gbMovimento);
    grid->addWidget(new QLabel(QStringLiteral("OPERADOR"), gbMovimento), 0, 0);
    grid->addWidget(edtOperador, 0, 1);
    grid->addWidget(lblNomeOperador, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("DATA"), gbMovimento), 1, 0);
    grid->addWidget(edtData, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("HORA"), gbMovimento), 2, 0);
    grid->addWidget(edtHora, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("VALOR"), gbMovimento), 3, 0);
    grid->addWidget(edtValor, 3, 1);
    layout->addWidget(gbMovimento);
    auto* buttons = new QHBoxLayout;
    btnConfirmar = new QPushButton(QStringLiteral("&CONFIRMAR"), this);
    btnCancelar = new QPushButton(QStringLiteral("CA&NCELAR"), this);
    // Stays disabled until an operator is known; operatorKnown enables it.
    btnConfirmar->setEnabled(false);
    // QDialog would let Enter in a field press an auto-default button; here Enter has to move
    // through the fields instead.
    btnConfirmar->setAutoDefault(false);
    btnCancelar->setAutoDefault(false);
    buttons->addWidget(btnConfirmar);
    buttons->addWidget(btnCancelar);
    layout->addLayout(buttons);
    auto* status = new QStatusBar(this);
    // the database worked on, never the window's inner name
    if (TNucleo* n = TNucleo::instance())
        nucleoui::ShowFormInStatusBar(*n, status, this);
    layout->addWidget(status);
    setTabOrder(edtOperador, edtData);
    setTabOrder(edtData, edtHora);
    setTabOrder(edtHora, edtValor);
    setTabOrder(edtValor, btnConfirmar);
    for (QWidget* w : {static_cast<QWidget*>(edtOperador), static_cast<QWidget*>(edtData), static_cast<QWidget*>(edtHora),
                       static_cast<QWidget*>(edtValor)})
        w->installEventFilter(this);
    connect(btnConfirmar, &QPushButton::clicked, this, &TfrmDlgMovCaixaLoja::confirmClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Enter on the focused CONFIRMAR or CANCELAR presses it
    formkeys::EnterMovesOn(this);
}

// An opening starts at the operator's code. A closing takes the operator from the open shift,
// locks the code and starts at the amount. For another kind just the amount is reset.
void TfrmDlgMovCaixaLoja::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    edtValor->setText(cashmoves::FormatAmount(Money(), m_rules.usFormat()));
    if (m_rules.kind() == ShiftMovementRules::Opening) {
        gbMovimento->setTitle(QStringLiteral("ABERTURA"));
        lblTitulo->setText(QStringLiteral("ABERTURA \nDE CAIXA"));
        edtOperador->setFocus();
    } else if (m_rules.kind() == ShiftMovementRules::Closing) {
        gbMovimento->setTitle(QStringLiteral("ENCERRAMENTO"));
        lblTitulo->setText(QStringLiteral("ENCERRAMENTO \nDE CAIXA"));
        edtOperador->setText(m_rules.openShiftOperatorCode());
        edtOperador->setReadOnly(true);
        lblNomeOperador->setText(m_rules.openShiftOperatorName());
        // Taking the code as already checked lets confirmClick pass it on without a lookup.
        m_checkedCode = edtOperador->text();
        operatorKnown();
        btnConfirmar->setEnabled(true);
        edtValor->setFocus();
    }
}

// The date is the server's but the time is this workstation's clock. Both are locked against
// typing, and entering the date field with a known operator calls this again and refreshes them.
void TfrmDlgMovCaixaLoja::operatorKnown()
{
    edtData->setText(m_nucleo.GetServerDate().toString(QStringLiteral("dd/MM/yyyy")));
    edtHora->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    edtData->setReadOnly(true);
    edtHora->setReadOnly(true);
    btnConfirmar->setEnabled(true);
}

void TfrmDlgMovCaixaLoja::operatorLeft()
{
    // Enter in the code calls this and then moves the focus, which calls it a second time through
    // FocusOut. If 7 was typed and the rules answered 00007, both the edit and m_checkedCode hold
    // 00007 by then, so the second call stops here without another lookup.
    if (edtOperador->isReadOnly() || edtOperador->text().trimmed().isEmpty() || edtOperador->text() == m_checkedCode)
        return;
    const auto lookup = m_rules.LeaveOperatorCode(edtOperador->text());
    // Without a code in the answer the typed text stays, so that it can be corrected.
    if (!lookup.code.isEmpty())
        edtOperador->setText(lookup.code);
    lblNomeOperador->setText(lookup.name);
    // Emptied on a refusal, so the same text is looked up again at the next attempt.
    m_checkedCode = lookup.valid ? lookup.code : QString();
    if (lookup.valid)
        operatorKnown();
    else
        edtOperador->setFocus();
}

// Runs when the amount gets the focus. An opening whose amount is fixed shows the proposed one and
// locks the field; a closing keeps the text and just follows the rules on whether it may be
// edited.
void TfrmDlgMovCaixaLoja::amountEntered()
{
    if (m_rules.kind() == ShiftMovementRules::Opening && !m_rules.amountEditable()) {
        edtValor->setText(cashmoves::FormatAmount(m_rules.ProposedAmount(), m_rules.usFormat()));
        edtValor->setReadOnly(true);
    } else if (m_rules.kind() == ShiftMovementRules::Closing) {
        edtValor->setReadOnly(!m_rules.amountEditable());
    }
}

// Refuses a text that is no amount and one below Money(); an amount equal to Money() passes. A
// closing amount goes through CapClosingAmount, and the result is written back into the field,
// where confirmClick reads it.
bool TfrmDlgMovCaixaLoja::amountLeft()
{
    const auto amount = cashmoves::ParseAmount(edtValor->text(), m_rules.usFormat());
    if (!amount || *amount < Money()) {
        prompts::info(QStringLiteral("Por Favor digite um Valor Numérico Válido!!!"), Tmsn::defaultCaption());
        inputboxes::refuseMoney(edtValor, edtValor->text());
        return false;
    }
    Money value = *amount;
    if (m_rules.kind() == ShiftMovementRules::Closing)
        value = m_rules.CapClosingAmount(value);
    edtValor->setText(cashmoves::FormatAmount(value, m_rules.usFormat()));
    return true;
}

bool TfrmDlgMovCaixaLoja::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        if (watched == edtValor)
            amountEntered();
        else if (watched == edtData && !lblNomeOperador->text().isEmpty() && !m_checkedCode.isEmpty())
            operatorKnown();
    } else if (e->type() == QEvent::FocusOut && watched == edtOperador) {
        // the focus the code's own refusal takes away leaves nothing to check
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
            operatorLeft();
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // the value in the workstation's number form, its separator by either key
        if (watched == edtValor && !edtValor->isReadOnly() && inputboxes::moneyKey(edtValor, k, m_rules.usFormat()))
            return true;
        // From the operator Enter jumps over date and time to the amount, but stays put after a
        // refused code. From the amount it moves to CONFIRMAR without pressing it, so confirming
        // takes one more Enter. The key is consumed in each case, so the dialog does not act on it
        // too.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (watched == edtOperador) {
                operatorLeft();
                if (!m_checkedCode.isEmpty())
                    edtValor->setFocus();
            } else if (watched == edtValor) {
                if (amountLeft() && btnConfirmar->isEnabled())
                    btnConfirmar->setFocus();
            } else {
                formkeys::focusNext(this);
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmDlgMovCaixaLoja::confirmClick()
{
    // Leaving the amount by Tab or the mouse does not check it, so it is checked here before use.
    // The parse below then reads the text as amountLeft rewrote it, capped on a closing.
    if (!amountLeft())
        return;
    const Money amount = cashmoves::ParseAmount(edtValor->text(), m_rules.usFormat()).value_or(Money());
    const QDate date = QDate::fromString(edtData->text(), QStringLiteral("dd/MM/yyyy"));
    // An operator code that was not accepted is passed as empty text, leaving the refusal to the
    // rules. A date that cannot be read is replaced by the server's.
    m_outcome = m_rules.Confirm(m_checkedCode.isEmpty() ? QString() : edtOperador->text(), lblNomeOperador->text(),
                                date.isValid() ? date : m_nucleo.GetServerDate(), edtHora->text(), amount);
    // Just the two operator outcomes keep the dialog open for another try. Every other outcome
    // closes it as accepted, so a caller must look at outcome() or confirmed() and not at the
    // dialog's result to learn what was done.
    switch (m_outcome) {
    case ShiftMovementRules::Outcome::InvalidOperator:
    case ShiftMovementRules::Outcome::NotSameOperator:
        edtOperador->setFocus();
        return;
    default:
        accept();
    }
}
