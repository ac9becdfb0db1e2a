/*
 * Runs the bank register's window over its rules object, which holds the current record. Values go
 * from the rules to the boxes in ShowRecord and come back only in btnConfirmarClick. Each button
 * handler updates the rules first and the edit state after them.
 */
#include "backoffice/registers/ui/TfrmBancos.h"

#include <QFormLayout>
#include <QLineEdit>

TfrmBancos::TfrmBancos(TNucleo& nucleo, QWidget* parent) : FamilyForm(parent), m_rules(nucleo)
{
    setObjectName(QStringLiteral("frmBancos"));
    setWindowFlag(Qt::Tool);
    setTitle(QStringLiteral("CADASTRO BANCÁRIO"));
    auto* form = new QFormLayout(body());
    edtCodBan = new QLineEdit(body());
    edtCodBan->setObjectName(QStringLiteral("edtCodBan"));
    edtCodBan->setMaxLength(5);
    edtDesBan = new QLineEdit(body());
    edtDesBan->setObjectName(QStringLiteral("edtDesBan"));
    edtDesBan->setMaxLength(40);
    form->addRow(QStringLiteral("Código"), edtCodBan);
    form->addRow(QStringLiteral("Banco"), edtDesBan);
    upperCase(edtCodBan);
    upperCase(edtDesBan);
    // Bound last, because a row change calls ShowRecord, which writes to both boxes.
    bindList(m_rules.list(), [this](int row) { m_rules.MoveTo(row); });
}

void TfrmBancos::FormShow()
{
    TfrmPadrao::FormShow();
    resize(730, 220 + 120);
    m_rules.FormShow();
    reloadAndShow();
    SetEditState(false);
}

void TfrmBancos::ShowRecord()
{
    // setText does not emit textEdited, so stored values appear without being upper-cased.
    edtCodBan->setText(m_rules.edtCodBan);
    edtDesBan->setText(m_rules.edtDesBan);
}

void TfrmBancos::SetEditState(bool on)
{
    setRecordEditState(on);
    edtCodBan->setReadOnly(!on);
    edtDesBan->setReadOnly(!on);
}

void TfrmBancos::btnNovoClick()
{
    TfrmPadrao::btnNovoClick();
    m_rules.Novo();
    SetEditState(true);
    ShowRecord();
    edtCodBan->setFocus();
}

void TfrmBancos::btnEditarClick()
{
    TfrmPadrao::btnEditarClick();
    m_rules.Editar();
    SetEditState(true);
    edtDesBan->setFocus();
}

void TfrmBancos::btnCancelarClick()
{
    TfrmPadrao::btnCancelarClick();
    m_rules.Cancelar();
    SetEditState(false);
    // Overwrites what was typed with the fields the rules hold after cancelling.
    ShowRecord();
}

void TfrmBancos::btnConfirmarClick()
{
    m_rules.edtCodBan = edtCodBan->text();
    m_rules.edtDesBan = edtDesBan->text();
    m_rules.Confirmar();
    // Still being in edit state means the record was not accepted; returning here keeps the typed
    // text and the open boxes for another try.
    if (m_rules.editState())
        return;
    SetEditState(false);
    reloadAndShow();
}
