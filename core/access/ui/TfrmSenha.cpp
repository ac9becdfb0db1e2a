/*
 * Asks for a new password twice, masked, and passes both texts to PasswordChange, which decides
 * whether they are taken. Enter walks through the fields and confirms only on the button, and the
 * dialog is accepted only when the rules agree.
 */
#include "core/access/ui/TfrmSenha.h"
#include "core/ui/FormKeys.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

TfrmSenha::TfrmSenha(TdtmSenhas& dtm, const QString& user, QWidget* parent) : TfrmPadraoDlg(parent), m_rules(dtm, user)
{
    setObjectName(QStringLiteral("frmSenha"));
    setWindowTitle(QStringLiteral("Muda Senha"));
    setTitle(QStringLiteral("Muda Senha"));
    auto* form = new QFormLayout(body());
    edtNova = new QLineEdit(body());
    edtNova->setObjectName(QStringLiteral("edtNova"));
    edtConfirma = new QLineEdit(body());
    edtConfirma->setObjectName(QStringLiteral("edtConfirma"));
    for (QLineEdit* e : {edtNova, edtConfirma}) {
        e->setEchoMode(QLineEdit::Password);
        // The limit comes from the rules' own constant, so the boxes cannot take more characters
        // than it allows.
        e->setMaxLength(PasswordChange::kMaxLength);
    }
    form->addRow(QStringLiteral("Nova"), edtNova);
    form->addRow(QStringLiteral("Confirma"), edtConfirma);
    cmdConfirmar = new QPushButton(QStringLiteral("C&onfirmar"), body());
    cmdConfirmar->setObjectName(QStringLiteral("cmdConfirmar"));
    cmdConfirmar->setAutoDefault(false);
    form->addRow(cmdConfirmar);
    connect(cmdConfirmar, &QPushButton::clicked, this, &TfrmSenha::cmdConfirmarClick);
}

void TfrmSenha::showEvent(QShowEvent* e)
{
    TfrmPadraoDlg::showEvent(e);
    edtNova->setEnabled(true);
    edtConfirma->setEnabled(true);
    edtNova->setFocus();
}

void TfrmSenha::keyPressEvent(QKeyEvent* e)
{
    // Both Enter keys are consumed here, so a half-filled form is not confirmed from a field.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (focusWidget() == cmdConfirmar)
            cmdConfirmarClick();
        else
            formkeys::focusNext(this);
        return;
    }
    TfrmPadraoDlg::keyPressEvent(e);
}

void TfrmSenha::cmdConfirmarClick()
{
    // When Confirm returns false the dialog stays open with both texts still in place.
    if (m_rules.Confirm(edtNova->text(), edtConfirma->text()))
        accept();
}
