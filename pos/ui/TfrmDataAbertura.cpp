/*
 * Makes the cashier confirm the opening date and time and holds the dialog open until the rules
 * accept them or the program is ending. Keys and focus changes of the two edits pass through
 * eventFilter: Enter in the date checks it and moves to the time, Enter in the time checks the
 * date again and confirms both. A timer keeps the time running until a key is pressed in its box.
 * The flag m_closing marks a permitted way out, and it must be set before the dialog is closed.
 */
#include "pos/ui/TfrmDataAbertura.h"

#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tmsn.h"
#include "core/ui/InputBoxes.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TfrmDataAbertura::TfrmDataAbertura(TNucleo& nucleo, const QString& company, const QString& till, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_rules(nucleo, company, till)
{
    setObjectName(QStringLiteral("frmDataAbertura"));
    setWindowTitle(QStringLiteral("CONFIRMAÇÃO DE DATA E HORA DE ABERTURA"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(498, 207);
    auto* grid = new QGridLayout(this);
    lblTitulo = new QLabel(QStringLiteral("ATENÇÃO !!!"), this);
    lblTitulo->setStyleSheet(QStringLiteral("color: red; font: bold 64px 'Tahoma';"));
    auto* notice = new QLabel(QStringLiteral("ANTES DE AVANÇAR VERIFIQUE\r\nSE DATA E HORA DO SISTEMA ESTÃO \r\nCORRETOS."), this);
    auto* lblData = new QLabel(QStringLiteral("DATA"), this);
    auto* lblHora = new QLabel(QStringLiteral("HORA"), this);
    for (QLabel* l : {lblData, lblHora})
        l->setStyleSheet(QStringLiteral("color: blue; font: bold 'Arial';"));
    Data = new QLineEdit(this);
    Data->setObjectName(QStringLiteral("Data"));
    // dd/mm/aaaa, typed with or without the bars
    inputboxes::date(Data);
    Data->setStyleSheet(QStringLiteral("font: bold 29px 'Arial';"));
    btnCalendario = new QToolButton(this);
    btnCalendario->setObjectName(QStringLiteral("btnCalendario"));
    btnCalendario->setText(QStringLiteral("..."));
    // Without focus of its own the button leaves the focus in the edit when clicked, so opening
    // the calendar over an empty date does not set off the check on leaving it.
    btnCalendario->setFocusPolicy(Qt::NoFocus);
    connect(btnCalendario, &QToolButton::clicked, this, &TfrmDataAbertura::pickFromCalendar);
    Hora = new QLineEdit(this);
    Hora->setObjectName(QStringLiteral("Hora"));
    Hora->setInputMask(QStringLiteral("90:00:00;_"));
    Hora->setMaxLength(8);
    grid->addWidget(lblTitulo, 0, 0, 1, 2, Qt::AlignCenter);
    grid->addWidget(notice, 1, 0, 1, 2, Qt::AlignCenter);
    grid->addWidget(lblData, 2, 0);
    grid->addWidget(lblHora, 2, 1);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(Data, 1);
    dateRow->addWidget(btnCalendario);
    grid->addLayout(dateRow, 3, 0);
    grid->addWidget(Hora, 3, 1);
    setTabOrder(Data, Hora);
    Data->installEventFilter(this);
    Hora->installEventFilter(this);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Hora->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))); });
}

void TfrmDataAbertura::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The timer's first tick comes a second after its start, so the time is filled in at once
    // here.
    Hora->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    Timer1->start();
    Data->setFocus();
}

QString TfrmDataAbertura::typedDate() const
{
    return inputboxes::dateText(Data);
}

void TfrmDataAbertura::pickFromCalendar()
{
    QDialog popup(this);
    popup.setWindowTitle(QStringLiteral("DATA"));
    auto* layout = new QVBoxLayout(&popup);
    auto* calendar = new QCalendarWidget(&popup);
    // An empty or incomplete text gives an invalid QDate, and the calendar then starts on the
    // server's date. Closing the popup without a choice leaves the typed date as it was.
    const QDate typed = QDate::fromString(typedDate(), QStringLiteral("dd/MM/yyyy"));
    calendar->setSelectedDate(typed.isValid() ? typed : m_nucleo.GetServerDate());
    layout->addWidget(calendar);
    connect(calendar, &QCalendarWidget::activated, &popup, &QDialog::accept);
    connect(calendar, &QCalendarWidget::clicked, &popup, &QDialog::accept);
    if (popup.exec() == QDialog::Accepted)
        Data->setText(calendar->selectedDate().toString(QStringLiteral("dd/MM/yyyy")));
    Data->setFocus();
}

bool TfrmDataAbertura::dateAccepted()
{
    const QString text = inputboxes::typed(Data).trimmed();
    // An empty date is refused without a message; a text that is no date gets one. Both put the
    // focus back.
    if (text.isEmpty()) {
        Data->setFocus();
        return false;
    }
    if (!inputboxes::dateOf(text).isValid()) {
        prompts::info(CashDayCheck::invalidDateText(), Tmsn::defaultCaption());
        Data->setFocus();
        return false;
    }
    return true;
}

bool TfrmDataAbertura::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Data && e->type() == QEvent::FocusOut && !m_closing) {
        // leaving the date by Tab or a click: an empty date or one that is
        // no date keeps the focus there (the message box taking the focus
        // is no leaving)
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        // The focus is still changing while this event is handled, so it is asked back from a zero
        // timer, once the change is over. With Data as the timer's context the call is dropped if
        // the edit is gone.
        if (why == Qt::TabFocusReason || why == Qt::BacktabFocusReason || why == Qt::MouseFocusReason)
            if (!dateAccepted())
                QTimer::singleShot(0, Data, [this] { Data->setFocus(); });
        return QDialog::eventFilter(watched, e);
    }
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // Alt+F4 and Ctrl+F4 do not close the dialog
    if (k->key() == Qt::Key_F4 && (k->modifiers() & (Qt::AltModifier | Qt::ControlModifier)))
        return true;
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (watched == Data) {
        if (k->key() == Qt::Key_Escape) {
            // the only way out without a date: the program ends
            m_nucleo.RequestTermination();
            // Set before closing because the focus branch above and closeEvent both read it.
            // QDialog::reject is called by its qualified name to pass by this class's own reject,
            // which closes on a termination request alone.
            m_closing = true;
            QDialog::reject();
            return true;
        }
        if (enter) {
            if (dateAccepted() && m_rules.Checa_Val_Data(inputboxes::dateText(Data)))
                Hora->setFocus();
            return true;
        }
        return false;
    }
    if (watched == Hora) {
        // A key press that gets this far, Tab and Enter included, stops the clock; otherwise the
        // next tick would overwrite the time being typed. What Enter confirms is therefore the
        // time on show.
        Timer1->stop();
        if (enter) {
            // The date is checked again because it can have been changed after its own Enter, or
            // left by Tab without Checa_Val_Data. A refusal goes back to the date, not to the
            // time.
            if (dateAccepted() && m_rules.Confirm(inputboxes::dateText(Data), Hora->text())) {
                m_closing = true;
                accept();
            } else {
                Data->setFocus();
            }
            return true;
        }
    }
    return false;
}

// A close request from the window system ends here and is ignored unless a permitted way out was
// taken or the program is ending.
void TfrmDataAbertura::closeEvent(QCloseEvent* e)
{
    if (m_closing || m_nucleo.TerminationRequested())
        e->accept();
    else
        e->ignore();
}

// QDialog sends Esc to this virtual method, so not calling the base is what keeps the dialog open.
void TfrmDataAbertura::reject()
{
    // Esc outside the date changes nothing; a program that is ending closes it
    if (m_nucleo.TerminationRequested()) {
        m_closing = true;
        QDialog::reject();
    }
}
