// The console's tool-bar operations on the list: a new note from a sale,
// reprint, send, consult, status, cancel, voiding, import, removal, e-mail,
// the re-issue keys F2 and F3 and the automatic-processing timer.

#include "nfce/ui/TfrmListaNFCe.h"

#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"
#include "nfce/ui/TfrmNFCe.h"
#include "nfce/ui/TfrmNFCeEscolar.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QProgressBar>
#include <QStackedWidget>
#include <QDate>
#include <QDialog>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QMenu>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace nfceui {

// The grid's first selected row becomes the data module's current row before the operation runs,
// because the console's methods take no row argument. With nothing selected, the current row stays
// as it was.
void TfrmListaNFCe::runOnCurrent(const std::function<void()>& operation)
{
    // A view without a model has no selection model, hence the null test. selectedRows() counts
    // only rows selected across all their columns.
    const QModelIndexList rows = JvDBGrid2->selectionModel() ? JvDBGrid2->selectionModel()->selectedRows() : QModelIndexList();
    if (!rows.isEmpty())
        m_console.dm().qrNFCe().current = rows.first().row();
    // Qt can deliver clicks and keys while a send is still handling events, so a second operation
    // is turned away here, without running or reloading the list.
    if (m_console.busy) {
        prompts::info(u"Aguarde o fim do envio em andamento."_s, Tmsn::defaultCaption());
        return;
    }
    // An exception must not escape into Qt's event loop, so it ends here as a message. The list is
    // reloaded after a failure too, since the operation may have changed notes before it threw.
    try {
        operation();
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()), Tmsn::defaultCaption());
    }
    refreshList();
}

// The buttons and the grid must exist before this runs, as they are dereferenced here. It is meant
// to run once: a second call would connect every button twice and create another timer.
void TfrmListaNFCe::wireOperations()
{
    nfce::NFCeConsole& c = m_console;
    connect(btnNovo, &QToolButton::clicked, this, [this] {
        // at a school the note is issued for the monthly fees
        if (m_console.nucleo().parametro().GetWJXClienteTipoCadastro() == 2) {
            TfrmNFCeEscolar screen(m_console, this);
            screen.exec();
        } else {
            TfrmNFCe screen(m_console, this);
            screen.exec();
        }
        refreshList();
    });
    connect(BtnImprimir, &QToolButton::clicked, this, [this] { runOnCurrent([this] { m_console.ReprintCurrent(true); }); });
    connect(btnEnviar, &QToolButton::clicked, this, [this] { runOnCurrent([this] { m_console.SendButton(); }); });
    connect(btnConsultar, &QToolButton::clicked, this, [this] { runOnCurrent([this] { m_console.ConsultButton(); }); });
    connect(btnStatus, &QToolButton::clicked, this, [this] { runOnCurrent([this] { m_console.StatusButton(); }); });
    connect(btnCancelar, &QToolButton::clicked, this, [this] { runOnCurrent([this] { m_console.CancelNoteButton(); }); });
    connect(btnRemover, &QToolButton::clicked, this, [this] { runOnCurrent([this] { m_console.RemoveCurrent(); }); });
    connect(btnSeq, &QToolButton::clicked, this, &TfrmListaNFCe::voidingDialog);
    connect(btnImportarNFCe, &QToolButton::clicked, this, &TfrmListaNFCe::importFolder);
    connect(btnEnviarEmail, &QToolButton::clicked, this, &TfrmListaNFCe::mailCurrent);
    // the sheets of the current row's events and voiding
    JvDBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area such as the table, the requested position is in viewport coordinates, so
    // the viewport does the mapping to the screen. exec() blocks, which keeps the menu on the
    // stack alive until an action has run.
    connect(JvDBGrid2, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(u"Imprimir Evento"_s, this, [this] { runOnCurrent([this] { m_console.PrintEventsCurrent(); }); });
        menu.addAction(u"Imprimir Inutilização"_s, this, [this] { runOnCurrent([this] { m_console.PrintVoidingCurrent(); }); });
        menu.exec(JvDBGrid2->viewport()->mapToGlobal(at));
    });

    // F2: the validated notes again in offline contingency; F3: in normal emission
    for (const auto& [key, contingency] : {std::pair{Qt::Key_F2, true}, std::pair{Qt::Key_F3, false}}) {
        auto* shortcut = new QShortcut(QKeySequence(key), JvDBGrid2);
        // The keys act only while the grid itself has the focus; F2 or F3 pressed in a field of
        // the filter or configuration panel reissues nothing.
        shortcut->setContext(Qt::WidgetShortcut);
        // The lambda keeps its own copy of the flag, since the pair it comes from is gone when the
        // key is pressed.
        const bool cont = contingency;
        connect(shortcut, &QShortcut::activated, this, [this, cont] { runOnCurrent([this, cont] { m_console.ReissueKey(cont); }); });
    }

    m_sendTimer = new QTimer(this);
    m_sendTimer->setObjectName(u"Timer2"_s);
    // The tick bypasses runOnCurrent, so it shows no message box of its own and does not take over
    // the grid's selection. When the console is busy it just returns; the timer repeats, so the
    // next timeout tries again.
    connect(m_sendTimer, &QTimer::timeout, this, [this] {
        if (m_console.busy)
            return;
        try {
            m_console.AutomaticTick();
        } catch (const std::exception&) {
            // the run logs its own failures
        }
        refreshList();
        // Enabling and interval are read again after each run, so a changed send mode takes effect
        // here.
        startSendTimer();
    });
    startSendTimer();
    (void)c;
}

// Before wireOperations has created the timer this does nothing. Calling it on a running timer
// sets the interval anew, which starts the wait over; if the console has the timer disabled, a
// running one is stopped.
void TfrmListaNFCe::startSendTimer()
{
    if (!m_sendTimer)
        return;
    if (m_console.timerEnabled()) {
        m_sendTimer->setInterval(m_console.timerIntervalMs());
        if (!m_sendTimer->isActive())
            m_sendTimer->start();
    } else {
        m_sendTimer->stop();
    }
}

void TfrmListaNFCe::stopSendTimer()
{
    if (m_sendTimer)
        m_sendTimer->stop();
}

// The dialog stays open after "Confirmar" so that the log can be read and another range voided. It
// works on typed numbers instead of the current row, so it handles exceptions itself and does not
// go through runOnCurrent.
void TfrmListaNFCe::voidingDialog()
{
    if (!m_console.RequestMaintenanceRight())
        return;
    QDialog dlg(this);
    dlg.setObjectName(u"pnlSequencia"_s);
    dlg.setWindowTitle(u"Inutilizar"_s);
    auto* form = new QFormLayout;
    auto upper = [&](const QString& text, int length) {
        auto* e = new QLineEdit(text, &dlg);
        e->setMaxLength(length);
        // textEdited fires for typing but not for setText, so the replacement does not call
        // itself. setText moves the cursor to the end, hence the saved position: typing "a"
        // between "B" and "C" gives "BAC" with the cursor still after the "A".
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        });
        return e;
    };
    QLineEdit* year = upper(QString::number(QDate::currentDate().year()), 14);
    QLineEdit* model = upper(u"65"_s, 2);
    // The model is shown for information only; it is not passed to ConfirmVoiding.
    model->setReadOnly(true);
    QLineEdit* series = upper(m_console.settings.emitter.series, 3);
    // a number whose issue never left is proposed
    const QString proposed = m_console.ProposedVoidingNumber();
    // Both ends start with the same number, so confirming unchanged covers a single note.
    QLineEdit* first = upper(proposed.isEmpty() ? u"00000001"_s : proposed, 9);
    QLineEdit* last = upper(proposed.isEmpty() ? u"00000001"_s : proposed, 9);
    QLineEdit* justification = upper(QString(), 255);
    form->addRow(u"*ANO"_s, year);
    form->addRow(u"*MODELO"_s, model);
    form->addRow(u"*SERIE"_s, series);
    form->addRow(u"*INICIAL"_s, first);
    form->addRow(u"*FINAL"_s, last);
    form->addRow(u"*JUSTIFICATIVA"_s, justification);
    auto* individual = new QCheckBox(u"Verificar intervalo de forma individual"_s, &dlg);
    auto* log = new QPlainTextEdit(&dlg);
    log->setReadOnly(true);
    auto* ok = new QPushButton(u"Confirmar"_s, &dlg);
    auto* cancel = new QPushButton(u"Cancelar"_s, &dlg);
    // the Enter a box keeps for its check presses no button behind it
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* root = new QVBoxLayout(&dlg);
    root->addLayout(form);
    root->addWidget(individual);
    root->addLayout(buttons);
    root->addWidget(log);
    connect(cancel, &QPushButton::clicked, &dlg, &QDialog::reject);
    // leaving the justification or the last number checks them (not when
    // the panel is being left by "Cancelar", nor for "Confirmar", which
    // checks them itself); Enter on one refused stays in it, Enter on one
    // accepted goes on
    const auto leavingForButton = [cancel, ok] {
        // When a box loses the focus, focusWidget() already names the widget that received it.
        // isDown() covers platforms where clicking a button does not give it the focus.
        QWidget* to = QApplication::focusWidget();
        return to == cancel || to == ok || cancel->isDown() || ok->isDown();
    };
    const auto checkJustification = [justification] {
        if (nfce::NFCeConsole::CheckVoidingJustification(justification->text()))
            return true;
        formkeys::focusField(justification);
        return false;
    };
    const auto checkRange = [this, first, last, series] {
        // The result names the refused field, which gets the focus back; None means the range was
        // accepted.
        switch (m_console.CheckVoidingRange(series->text(), first->text(), last->text())) {
        case nfce::NFCeConsole::VoidingField::First: formkeys::focusField(first); return false;
        case nfce::NFCeConsole::VoidingField::Last: formkeys::focusField(last); return false;
        case nfce::NFCeConsole::VoidingField::None: break;
        }
        return true;
    };
    for (const auto& [box, check] : {std::pair<QLineEdit*, std::function<bool()>>{justification, checkJustification},
                                     std::pair<QLineEdit*, std::function<bool()>>{last, checkRange}}) {
        formkeys::keepOnEnter(box);
        // editingFinished comes both from Enter and from losing the focus, and hasFocus() tells
        // them apart. Enter in the last number with a good range checks and moves on; Tab checks
        // only, as the focus has already moved. A box no longer visible is skipped, so closing the
        // dialog triggers no check.
        connect(box, &QLineEdit::editingFinished, &dlg, [&dlg, box, check, leavingForButton] {
            const bool byEnter = box->hasFocus();
            if (!box->isVisible() || (!byEnter && leavingForButton()))
                return;
            if (check() && byEnter)
                formkeys::focusNext(&dlg);
        });
    }
    // Capturing by reference is sound because exec() below keeps these locals alive. A refused
    // justification skips the range check, so the focus stays in the first field refused.
    connect(ok, &QPushButton::clicked, &dlg, [&] {
        if (!checkJustification() || !checkRange())
            return;
        try {
            m_console.ConfirmVoiding(justification->text(), year->text().toInt(), series->text(), first->text(), last->text(),
                                     individual->isChecked());
        } catch (const std::exception& e) {
            prompts::error(QString::fromUtf8(e.what()), Tmsn::defaultCaption());
        }
        // The log is shown after an exception as well, with whatever voidingLog holds by then.
        log->setPlainText(m_console.voidingLog.join(u'\n'));
    });
    formkeys::EnterMovesOn(&dlg);
    dlg.exec();
    // Reloaded even after "Cancelar", because ranges may have been confirmed before the dialog was
    // closed.
    refreshList();
}

// This only opens the panel; the mail goes out in btnConfirmaEmailClick. Without an address result
// the grid stays in front.
void TfrmListaNFCe::mailCurrent()
{
    runOnCurrent([this] {
        const std::optional<QString> address = m_console.EmailAddressOfCurrent();
        if (!address)
            return;
        // the panel with the recipient's address, over the grid
        edtEmailEnvio->setText(*address);
        m_pages->setCurrentIndex(4);
        edtEmailEnvio->setFocus();
    });
}

// A blank or invalid address keeps the panel open with the text intact for correction.
void TfrmListaNFCe::btnConfirmaEmailClick()
{
    const QString typed = edtEmailEnvio->text();
    if (typed.trimmed().isEmpty() || !nfce::NFCeConsole::IsValidEmail(typed)) {
        prompts::warning(u"DIGITE UM ENDEREÇO DE EMAIL VÁLIDO!!!"_s, Tmsn::defaultCaption());
        edtEmailEnvio->setFocus();
        return;
    }
    // The note is the data module's current row, not the grid's selection. With no row, an empty
    // path goes to MailNFCe.
    const QSqlRecord* row = m_console.dm().qrNFCe().row();
    const QString path = row ? row->value(u"PATH"_s).toString() : QString();
    m_console.MailNFCe(path, typed);
    m_pages->setCurrentIndex(0);
    refreshList();
    JvDBGrid2->setFocus();
}

// Closes the panel without mailing. The typed address is dropped, and mailCurrent fills the field
// afresh next time.
void TfrmListaNFCe::btnFecharEmailClick()
{
    edtEmailEnvio->clear();
    m_pages->setCurrentIndex(0);
    JvDBGrid2->setFocus();
}

void TfrmListaNFCe::importFolder()
{
    if (!m_console.RequestMaintenanceRight())
        return;
    const QString folder = chooseFolder();
    runOnCurrent([this, folder] {
        // the import panel over the grid, its gauge a step a file
        gauge->setValue(0);
        m_pages->setCurrentIndex(3);
        // The import runs on the interface's thread, so the panel would not be painted before it
        // without this.
        QCoreApplication::processEvents();
        try {
            m_console.ImportXmlFolder(folder, [this](int done, int total) {
                // A maximum of 0 would turn the bar into an endless busy indicator, so an empty
                // folder counts as 1. With 12 files, the third sets 3 of 12, a quarter of the bar.
                gauge->setMaximum(std::max(total, 1));
                gauge->setValue(done);
                QCoreApplication::processEvents();
            });
        } catch (...) {
            // The grid is brought back before rethrowing, so the error runOnCurrent shows does not
            // leave the import panel in front.
            m_pages->setCurrentIndex(0);
            throw;
        }
        m_pages->setCurrentIndex(0);
    });
}

} // namespace nfceui
