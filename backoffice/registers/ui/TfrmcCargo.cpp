/*
 * Edits job roles by passing two texts between the boxes and a rules object. Novo and Editar open
 * the edit state, Cancelar and a successful Confirmar close it, and the description can be typed
 * only in between. The boxes are copied into the rules just before they confirm or delete, and
 * ShowRecord() copies the other way.
 */
#include "backoffice/registers/ui/TfrmcCargo.h"

#include "core/ui/FormKeys.h"

#include <QFormLayout>
#include <QLineEdit>

TfrmcCargo::TfrmcCargo(TNucleo& nucleo, QWidget* parent) : FamilyForm(parent), m_rules(nucleo)
{
    setObjectName(QStringLiteral("frmcCargo"));
    setTitle(QStringLiteral("CADASTRO DE CARGOS"));
    auto* form = new QFormLayout(body());
    txtCODCAR = new QLineEdit(body());
    txtCODCAR->setObjectName(QStringLiteral("txtCODCAR"));
    txtCODCAR->setMaxLength(4);
    // The code is shown but cannot be typed; Confirmar and Excluir still read it from this box.
    txtCODCAR->setEnabled(false);
    txtDESCAR = new QLineEdit(body());
    txtDESCAR->setObjectName(QStringLiteral("txtDESCAR"));
    txtDESCAR->setMaxLength(40);
    form->addRow(QStringLiteral("Código"), txtCODCAR);
    form->addRow(QStringLiteral("Descrição"), txtDESCAR);
    upperCase(txtDESCAR);
    bindList(m_rules.list(), [this](int row) { m_rules.MoveTo(row); });
}

void TfrmcCargo::FormShow()
{
    TfrmPadrao::FormShow();
    resize(700, 170 + 120);
    m_rules.FormShow();
    reloadAndShow();
    SetEditState(false);
}

void TfrmcCargo::ShowRecord()
{
    txtCODCAR->setText(m_rules.txtCODCAR);
    txtDESCAR->setText(m_rules.txtDESCAR);
}

void TfrmcCargo::SetEditState(bool on)
{
    rules().SetEditState(on);
    applyButtons();
    txtDESCAR->setReadOnly(!on);
}

void TfrmcCargo::btnNovoClick()
{
    TfrmPadrao::btnNovoClick();
    m_rules.Novo();
    SetEditState(true);
    // Follows Novo(), so the boxes show what the rules hold for the new record, not the previous
    // one.
    ShowRecord();
    txtDESCAR->setFocus();
}

void TfrmcCargo::btnEditarClick()
{
    TfrmPadrao::btnEditarClick();
    m_rules.Editar();
    SetEditState(true);
    txtDESCAR->setFocus();
}

void TfrmcCargo::btnCancelarClick()
{
    TfrmPadrao::btnCancelarClick();
    m_rules.Cancelar();
    SetEditState(false);
    // Overwrites the text typed since the edit began with what the rules hold.
    ShowRecord();
}

void TfrmcCargo::btnConfirmarClick()
{
    m_rules.txtCODCAR = txtCODCAR->text();
    m_rules.txtDESCAR = txtDESCAR->text();
    if (!m_rules.Confirmar()) {
        // what it refuses is the description, the one box typed
        formkeys::focusField(txtDESCAR);
        // Returning here skips SetEditState(false), so the typed description stays open for
        // correction.
        return;
    }
    SetEditState(false);
    reloadAndShow();
}

void TfrmcCargo::btnExcluirClick()
{
    m_rules.txtCODCAR = txtCODCAR->text();
    if (m_rules.Excluir())
        reloadAndShow();
}
