/*
 * Edits one user's login, profile and discount on behalf of UserEditor. fromForm copies the
 * widgets into the rules, and must run before the rules judge anything; the rules then answer with
 * a corrected value or the field to return to. Leaving the login or the discount checks that
 * field, and Confirmar checks the whole. The profile button opens the profile form on the same
 * data module and fills the combo box again afterwards.
 */
#include "core/access/ui/TfrmUsuarios.h"

#include <QTimer>
#include "core/ui/FormKeys.h"

#include "core/access/TdtmSenhas.h"
#include "core/access/ui/TfrmPerfilUsuarios.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTimer>

TfrmUsuarios::TfrmUsuarios(TdtmSenhas& dtm, int mode, const QString& user, QWidget* parent)
    : TfrmPadraoDlg(parent), m_dtm(dtm), m_rules(dtm, mode, user)
{
    setObjectName(QStringLiteral("frmUsuarios"));
    setWindowTitle(QStringLiteral("Usuários do Sistema"));
    setTitle(QStringLiteral("Usuários do Sistema"));
    auto* form = new QFormLayout(body());
    edtLogin = new QLineEdit(body());
    edtLogin->setObjectName(QStringLiteral("edtLogin"));
    edtLogin->setMaxLength(70);
    form->addRow(QStringLiteral("&Login"), edtLogin);
    auto* profileRow = new QHBoxLayout;
    cmbPerfil = new QComboBox(body());
    cmbPerfil->setObjectName(QStringLiteral("cmbPerfil"));
    btnPerfil = new QPushButton(QStringLiteral("..."), body());
    btnPerfil->setObjectName(QStringLiteral("btnPerfil"));
    btnPerfil->setAutoDefault(false);
    profileRow->addWidget(cmbPerfil, 1);
    profileRow->addWidget(btnPerfil);
    form->addRow(QStringLiteral("Perfil"), profileRow);
    edtDesconto = new QLineEdit(body());
    edtDesconto->setObjectName(QStringLiteral("edtDesconto"));
    form->addRow(QStringLiteral("Desc.%"), edtDesconto);
    auto* buttons = new QHBoxLayout;
    cmdConfirmar = new QPushButton(QStringLiteral("C&onfirmar"), body());
    cmdConfirmar->setObjectName(QStringLiteral("cmdConfirmar"));
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), body());
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    // With auto-default off, Enter is left to the event filter, which moves on through the fields.
    for (QPushButton* b : {cmdConfirmar, cmdCancelar}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    form->addRow(buttons);

    connect(edtLogin, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The cursor position is kept because setText would move it to the end; textEdited is not
        // emitted by setText, so there is no loop.
        const int pos = edtLogin->cursorPosition();
        edtLogin->setText(text.toUpper());
        edtLogin->setCursorPosition(pos);
    });
    connect(cmdConfirmar, &QPushButton::clicked, this, &TfrmUsuarios::cmdConfirmarClick);
    connect(cmdCancelar, &QPushButton::clicked, this, &TfrmUsuarios::cmdCancelarClick);
    connect(btnPerfil, &QPushButton::clicked, this, &TfrmUsuarios::btnPerfilClick);
    // The casts give the list one element type, which a braced list in a range loop needs. The
    // filter sees Enter and the loss of focus in these three fields.
    for (QWidget* w : {static_cast<QWidget*>(edtLogin), static_cast<QWidget*>(cmbPerfil), static_cast<QWidget*>(edtDesconto)})
        w->installEventFilter(this);
}

void TfrmUsuarios::SetModuleAndUser(const QString& system, const QString& user)
{
    // Kept here as well as in the rules, because btnPerfilClick hands them on to the profile form.
    m_system = system;
    m_user = user;
    m_rules.SetModuleAndUser(system, user);
}

void TfrmUsuarios::fillProfiles()
{
    // The selection is restored from the rules, not from the combo box, which clear empties. A
    // choice made on screen therefore survives only if fromForm ran before.
    const QString keep = m_rules.profileCode;
    cmbPerfil->clear();
    QSqlQueryModel& profiles = m_dtm.qryPerfil();
    for (int r = 0; r < profiles.rowCount(); ++r) {
        const QSqlRecord rec = profiles.record(r);
        // The name is shown and the code is stored as item data, which is what fromForm reads
        // back.
        cmbPerfil->addItem(rec.value(1).toString(), rec.value(0).toString());
    }
    // findData gives -1 for a code that is not in the list, and index -1 leaves the combo box with
    // nothing selected.
    cmbPerfil->setCurrentIndex(cmbPerfil->findData(keep));
}

void TfrmUsuarios::showEvent(QShowEvent* e)
{
    TfrmPadraoDlg::showEvent(e);
    if (e->spontaneous())
        return;
    // The rules load first, because fillProfiles and the two texts below read from them.
    m_rules.FormShow();
    fillProfiles();
    edtLogin->setText(m_rules.name);
    edtDesconto->setText(m_rules.discountText);
    (m_rules.mode() == UserEditor::Insert ? edtLogin : edtDesconto)->setFocus();
}

void TfrmUsuarios::fromForm()
{
    m_rules.name = edtLogin->text();
    m_rules.profileCode = cmbPerfil->currentData().toString();
    m_rules.discountText = edtDesconto->text();
}

bool TfrmUsuarios::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Consumed here, so Enter moves on and never reaches the dialog's own handling.
            formkeys::focusNext(this);
            return true;
        }
    }
    // The visibility test skips the loss of focus that comes once the dialog is hidden, when there
    // is nothing left to check.
    if (e->type() == QEvent::FocusOut && isVisible()) {
        if (watched == edtLogin) {
            fromForm();
            // A false result puts the name held by the rules back in the box; the focus is not
            // held there.
            if (!m_rules.LeaveName())
                edtLogin->setText(m_rules.name);
        } else if (watched == edtDesconto) {
            fromForm();
            if (!m_rules.LeaveDiscount()) {
                // back in the box once the focus has left it (the box's own
                // leaving would drop a selection made now), its text
                // selected so the next typing replaces it
                QTimer::singleShot(0, edtDesconto, [this] { formkeys::focusField(edtDesconto); });
            }
        }
    }
    return TfrmPadraoDlg::eventFilter(watched, e);
}

void TfrmUsuarios::cmdConfirmarClick()
{
    // Read again here, because a button pressed by its shortcut need not have taken the focus from
    // the field, so the leaving checks may not have run.
    fromForm();
    switch (m_rules.Confirm()) {
    case UserEditor::Field::None:
        accept();
        return;
    case UserEditor::Field::Name:
        // The box takes the name as the rules hold it after the check, which may differ from what
        // was typed.
        edtLogin->setText(m_rules.name);
        edtLogin->setFocus();
        return;
    case UserEditor::Field::Profile:
        cmbPerfil->setFocus();
        return;
    case UserEditor::Field::Discount:
        edtDesconto->selectAll();
        edtDesconto->setFocus();
        return;
    }
}

void TfrmUsuarios::cmdCancelarClick()
{
    reject();
}

void TfrmUsuarios::btnPerfilClick()
{
    // Saves the chosen profile and the typed texts in the rules first; fillProfiles at the end
    // selects by that saved code.
    fromForm();
    TfrmPerfilUsuarios editor(m_dtm, this);
    editor.SetModuleAndUser(m_system, m_user);
    // With a profile chosen, the data module is placed on it and the form edits it; with none
    // chosen, the form adds a new one under an empty name.
    if (!m_rules.profileCode.isEmpty()) {
        m_dtm.SetCurrentProfile(m_rules.profileCode);
        editor.SetMode(ProfileEditor::Edit);
        editor.SetProfileNameAtOpening(cmbPerfil->currentText());
    } else {
        editor.SetMode(ProfileEditor::Add);
        editor.SetProfileNameAtOpening(QString());
    }
    editor.exec();
    // Runs whether the form was confirmed or cancelled, and before fillProfiles, which reads the
    // rows that this refreshes.
    m_dtm.RefreshProfiles();
    fillProfiles();
}
