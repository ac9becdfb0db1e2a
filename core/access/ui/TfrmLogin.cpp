/*
 * Shows the name and password dialog and turns its events into calls on LoginController, which
 * decides what is accepted. Showing it runs the rules' FormShow and folds the dialog to its short
 * height; OK hands both texts to Ok and applies the Result that comes back. Cancel and Esc end in
 * cmdcancelClick, and both ways of closing pass through finish, while closeEvent turns down a
 * close that did not come from there. RequestAccessPermission runs the same dialog modally and
 * exchanges its request and its answer through the shared login session.
 */
#include "core/access/ui/TfrmLogin.h"

#include "core/TNucleo.h"
#include "core/access/LoginSession.h"
#include "core/ui/StartCheck.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>

TfrmLogin::TfrmLogin(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_rules(nucleo)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Permissão de Acesso"));
    setMinimumWidth(380);
    auto* grid = new QGridLayout(this);

    grid->addWidget(new QLabel(QStringLiteral("Usuário"), this), 1, 0);
    txtnome = new QLineEdit(this);
    txtnome->setObjectName(QStringLiteral("txtnome"));
    txtnome->setMaxLength(70);
    grid->addWidget(txtnome, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Senha"), this), 2, 0);
    txtsenha = new QLineEdit(this);
    txtsenha->setObjectName(QStringLiteral("txtsenha"));
    txtsenha->setEchoMode(QLineEdit::Password);
    grid->addWidget(txtsenha, 2, 1, 1, 2);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setToolTip(QStringLiteral("Entrar"));
    // With auto-default off, Enter in a field does not press a button by itself. The returnPressed
    // connections below decide instead, so Enter in the name only moves on to the password.
    cmdOK->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setToolTip(QStringLiteral("Sair"));
    cmdCancel->setAutoDefault(false);
    grid->addWidget(cmdOK, 3, 1);
    grid->addWidget(cmdCancel, 3, 2);

    lblServidor = new QLabel(this);
    lblServidor->setObjectName(QStringLiteral("lblServidor"));
    lblServidor->setFrameShape(QFrame::Panel);
    lblServidor->setFrameShadow(QFrame::Sunken);
    // The Ignored width keeps a long status text from widening the dialog.
    lblServidor->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    lblServidor->setMargin(2);
    lblServidor->installEventFilter(this);
    // the free height is shared above and below the fields; the status
    // line keeps one line at the foot
    grid->setRowStretch(0, 1);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->addWidget(lblServidor, 5, 0, 1, 3);

    labServidor = new QLabel(QStringLiteral("SERVIDOR"), this);
    labServidor->setObjectName(QStringLiteral("labServidor"));
    cmdServidor = new QPushButton(this);
    cmdServidor->setObjectName(QStringLiteral("cmdServidor"));
    cmdServidor->setAutoDefault(false);
    labBanco = new QLabel(QStringLiteral("BANCO"), this);
    labBanco->setObjectName(QStringLiteral("labBanco"));
    cmbBanco = new QComboBox(this);
    cmbBanco->setObjectName(QStringLiteral("cmbBanco"));
    cmbBanco->installEventFilter(this);
    grid->addWidget(labServidor, 6, 0);
    grid->addWidget(cmdServidor, 6, 1, 1, 2);
    grid->addWidget(labBanco, 7, 0);
    grid->addWidget(cmbBanco, 7, 1, 1, 2);

    // the name is typed in upper case
    connect(txtnome, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText moves the cursor to the end, so the position is saved and put back; without this
        // a letter typed in the middle would throw the cursor to the end. textEdited is not
        // emitted by setText, so the handler does not call itself.
        const int pos = txtnome->cursorPosition();
        txtnome->setText(text.toUpper());
        txtnome->setCursorPosition(pos);
    });
    connect(txtnome, &QLineEdit::returnPressed, this, [this] { txtsenha->setFocus(); });
    connect(txtsenha, &QLineEdit::returnPressed, this, &TfrmLogin::cmdokClick);
    connect(cmdOK, &QPushButton::clicked, this, &TfrmLogin::cmdokClick);
    connect(cmdCancel, &QPushButton::clicked, this, &TfrmLogin::cmdcancelClick);
    txtnome->installEventFilter(this);
    txtsenha->installEventFilter(this);
    coreui::markLoginWindow(this, txtnome, txtsenha, cmdOK);
}

void TfrmLogin::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    m_rules.FormShow();
    const QString status = m_rules.statusText();
    lblServidor->setText(status);
    // a long file name may not fit: the whole text is in the hint
    lblServidor->setToolTip(status);
    // A new show starts folded, and toggleChoosers compares against this height, so the first
    // double-click unfolds.
    setFixedHeight(kNormalHeight);
    labServidor->hide();
    cmdServidor->hide();
    labBanco->hide();
    cmbBanco->hide();
    txtnome->setFocus();
}

void TfrmLogin::toggleChoosers()
{
    // The height is the only record of the state: at 270 the choosers appear and it becomes 355,
    // at 355 they go and it returns to 270.
    const bool extend = height() != kExtendedHeight;
    setFixedHeight(extend ? kExtendedHeight : kNormalHeight);
    labServidor->setVisible(extend);
    cmdServidor->setVisible(extend);
    labBanco->setVisible(extend);
    cmbBanco->setVisible(extend);
}

bool TfrmLogin::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == lblServidor && e->type() == QEvent::MouseButtonDblClick) {
        toggleChoosers();
        return true;
    }
    if (watched == cmbBanco && e->type() == QEvent::FocusIn) {
        // Rebuilt at each focus, so the list holds one entry however often the focus comes back.
        // The event is still passed on, so the combo box takes the focus as usual.
        cmbBanco->clear();
        cmbBanco->addItem(QStringLiteral("MARLUNE"));
    }
    if ((watched == txtnome || watched == txtsenha) && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Alt+F4 does not close the dialog
        if (k->key() == Qt::Key_F4 && (k->modifiers() & Qt::AltModifier))
            return true;
        // Esc in the name is consumed here. In the password it rises to QDialog, which calls
        // reject and so reaches the same cancel.
        if (watched == txtnome && k->key() == Qt::Key_Escape) {
            cmdcancelClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmLogin::keyPressEvent(QKeyEvent* e)
{
    // Covers Alt+F4 while a widget other than the two fields has the focus, since the event filter
    // checks keys for those two only.
    if (e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier))
        return;
    QDialog::keyPressEvent(e);
}

void TfrmLogin::cmdokClick()
{
    const LoginController::Result r = m_rules.Ok(txtnome->text(), txtsenha->text());
    if (r.clearName)
        txtnome->clear();
    if (r.clearPassword)
        txtsenha->clear();
    // The clearing above is done whether or not the dialog closes. If it stays open, the focus
    // goes to the name when the rules ask for it and to the password otherwise.
    if (r.close) {
        finish();
        return;
    }
    (r.focus == LoginController::Focus::Name ? txtnome : txtsenha)->setFocus();
}

void TfrmLogin::cmdcancelClick()
{
    m_rules.Cancel();
    finish();
}

void TfrmLogin::reject()
{
    // Esc on the dialog itself acts as Cancel
    cmdcancelClick();
}

void TfrmLogin::finish()
{
    // Set before done, so that a close event from the closing itself is let through by closeEvent.
    m_closing = true;
    // The exit code follows the rules' login state, not the button that was pressed.
    done(m_rules.loggedIn() ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmLogin::closeEvent(QCloseEvent* e)
{
    // the window manager's close (Alt+F4) is swallowed; only OK and Cancel close
    if (!m_closing) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

bool RequestAccessPermission(int mode, int requiredLevel, const QString& rightKey)
{
    login::Session& s = login::session();
    // Cleared first, so a grant left by an earlier request cannot count for this one. The session
    // is filled before the dialog is built, so the request is in place when its rules first run.
    s.accessGranted = false;
    s.openingMode = mode;
    s.requiredLevel = requiredLevel;
    s.loginPurpose = rightKey;
    TNucleo* nucleo = TNucleo::instance();
    if (!nucleo)
        throw std::logic_error("access request without the core object");
    TfrmLogin dlg(*nucleo);
    dlg.exec();
    // The answer is the session's flag; the code from exec is not used, because it tells loggedIn
    // and not whether this operation was granted.
    return s.accessGranted;
}
