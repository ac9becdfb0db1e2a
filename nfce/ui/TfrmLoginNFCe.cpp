/*
 * Asks for a user name and password and hands both to m_rules, whose Result decides which boxes
 * are emptied, whether the dialog closes and where the focus returns. Only a Result with close set
 * ends it as Accepted. The cancel button, Escape and the window's close box meet in
 * cmdcancelClick, so the rules hear of the cancel before the dialog ends. The event filter handles
 * the status panel, the bank list and the keys of the two text boxes.
 */
#include "nfce/ui/TfrmLoginNFCe.h"

#include "core/ui/StartCheck.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace nfceui {

TfrmLoginNFCe::TfrmLoginNFCe(TNucleo& nucleo, nfce::ConsoleAccess& access, QWidget* parent)
    : QDialog(parent), m_rules(nucleo, access)
{
    setObjectName(u"frmLoginNFCe"_s);
    setWindowTitle(u"Login de Acesso"_s);
    setMinimumWidth(360);
    auto* grid = new QGridLayout(this);
    auto* lblNome = new QLabel(u"USUÁRIO"_s, this);
    lblNome->setObjectName(u"lblNome"_s);
    txtnome = new QLineEdit(this);
    txtnome->setObjectName(u"txtnome"_s);
    txtnome->setMaxLength(70);
    auto* lblSenha = new QLabel(u"SENHA"_s, this);
    lblSenha->setObjectName(u"lblSenha"_s);
    txtsenha = new QLineEdit(this);
    txtsenha->setObjectName(u"txtsenha"_s);
    txtsenha->setEchoMode(QLineEdit::Password);
    auto* label2 = new QLabel(u"BANCO:"_s, this);
    label2->setObjectName(u"Label2"_s);
    cmbBanco = new QComboBox(this);
    cmbBanco->setObjectName(u"cmbBanco"_s);
    cmbBanco->addItem(u"MARLUNE"_s);
    labServidor = new QLabel(u"SERVIDOR:"_s, this);
    labServidor->setObjectName(u"labServidor"_s);
    cmdServidor = new QComboBox(this);
    cmdServidor->setObjectName(u"cmdServidor"_s);
    cmdServidor->addItem(u"SERVER"_s);
    cmdOK = new QPushButton(u"&OK"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    // With auto-default on, Enter in the name box would also press a button through QDialog
    // instead of just moving to the password.
    cmdOK->setAutoDefault(false);
    cmdCancel = new QPushButton(u"&Cancelar"_s, this);
    cmdCancel->setObjectName(u"cmdCancel"_s);
    cmdCancel->setAutoDefault(false);
    lblServidor = new QLabel(this);
    lblServidor->setObjectName(u"lblServidor"_s);
    lblServidor->setFrameShape(QFrame::Panel);
    lblServidor->setFrameShadow(QFrame::Sunken);
    // The ignored width keeps a long status text from widening the dialog; showEvent puts the
    // whole text in the tooltip.
    lblServidor->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    lblServidor->installEventFilter(this);
    grid->addWidget(lblNome, 0, 0);
    grid->addWidget(txtnome, 0, 1, 1, 2);
    grid->addWidget(lblSenha, 1, 0);
    grid->addWidget(txtsenha, 1, 1, 1, 2);
    grid->addWidget(label2, 2, 0);
    grid->addWidget(cmbBanco, 2, 1, 1, 2);
    grid->addWidget(labServidor, 3, 0);
    grid->addWidget(cmdServidor, 3, 1, 1, 2);
    grid->addWidget(cmdOK, 4, 1);
    grid->addWidget(cmdCancel, 4, 2);
    grid->setRowStretch(5, 1);
    grid->addWidget(lblServidor, 6, 0, 1, 3);

    // the name is taken in capitals as typed
    connect(txtnome, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText moves the cursor to the end, so its place is kept and put back for edits in
        // mid-name. setText does not emit textEdited, so this does not call itself.
        const int pos = txtnome->cursorPosition();
        txtnome->setText(text.toUpper());
        txtnome->setCursorPosition(pos);
    });
    connect(txtnome, &QLineEdit::returnPressed, this, [this] { txtsenha->setFocus(); });
    connect(txtsenha, &QLineEdit::returnPressed, this, &TfrmLoginNFCe::cmdokClick);
    connect(cmdOK, &QPushButton::clicked, this, &TfrmLoginNFCe::cmdokClick);
    connect(cmdCancel, &QPushButton::clicked, this, &TfrmLoginNFCe::cmdcancelClick);
    txtnome->installEventFilter(this);
    txtsenha->installEventFilter(this);
    cmbBanco->installEventFilter(this);
    coreui::markLoginWindow(this, txtnome, txtsenha, cmdOK);
}

void TfrmLoginNFCe::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    m_rules.FormShow();
    lblServidor->setText(m_rules.statusText());
    lblServidor->setToolTip(lblServidor->text());
    // Each showing starts compact, with the server row hidden to match; toggleLayout reads its
    // state from this height.
    setFixedHeight(kCompactHeight);
    labServidor->hide();
    cmdServidor->hide();
    txtnome->setFocus();
}

void TfrmLoginNFCe::toggleLayout()
{
    // The height itself is the state: at 210 full becomes true and the form grows to 275, at 275
    // it becomes false and the form shrinks to 210.
    const bool full = height() != kFullHeight;
    setFixedHeight(full ? kFullHeight : kCompactHeight);
    labServidor->setVisible(full);
    cmdServidor->setVisible(full);
}

bool TfrmLoginNFCe::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == lblServidor && e->type() == QEvent::MouseButtonDblClick) {
        toggleLayout();
        return true;
    }
    if (watched == cmbBanco && e->type() == QEvent::FocusIn) {
        cmbBanco->clear();
        cmbBanco->addItem(u"MARLUNE"_s);
    }
    if ((watched == txtnome || watched == txtsenha) && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Alt+F4 is swallowed before the box sees it; keyPressEvent does the same for presses that
        // reach the dialog from other widgets.
        if (k->key() == Qt::Key_F4 && k->modifiers() == Qt::AltModifier)
            return true;
        // Escape elsewhere reaches QDialog, which calls reject() and so ends in the same
        // cmdcancelClick.
        if (watched == txtnome && k->key() == Qt::Key_Escape) {
            cmdcancelClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmLoginNFCe::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F4 && e->modifiers() == Qt::AltModifier)
        return;
    QDialog::keyPressEvent(e);
}

void TfrmLoginNFCe::cmdokClick()
{
    const nfce::TfrmLoginNFCeRules::Result r = m_rules.Ok(txtnome->text(), txtsenha->text());
    if (r.clearName)
        txtnome->clear();
    if (r.clearPassword)
        txtsenha->clear();
    // Closing returns at once; otherwise the focus goes to the name or, for any other value, to
    // the password.
    if (r.close) {
        done(QDialog::Accepted);
        return;
    }
    (r.focus == nfce::TfrmLoginNFCeRules::Focus::Name ? txtnome : txtsenha)->setFocus();
}

void TfrmLoginNFCe::cmdcancelClick()
{
    m_rules.Cancel();
    done(QDialog::Rejected);
}

// QDialog calls this for Escape and for the window's close box. cmdcancelClick ends with done(),
// not reject(), so the two do not call each other in a circle.
void TfrmLoginNFCe::reject()
{
    cmdcancelClick();
}

} // namespace nfceui
