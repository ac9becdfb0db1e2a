#include "backoffice/registers/ui/TfrmcCargo.h"

#include "backoffice/registers/ui/RegisterListModel.h"

#include <QFormLayout>
#include <QLineEdit>

TfrmcCargo::TfrmcCargo(TNucleo& nucleo, QWidget* parent) : TfrmPadrao(parent), m_rules(nucleo)
{
    setObjectName(QStringLiteral("frmcCargo"));
    setTitle(QStringLiteral("CADASTRO DE CARGOS"));
    auto* form = new QFormLayout(body());
    txtCODCAR = new QLineEdit(body());
    txtCODCAR->setObjectName(QStringLiteral("txtCODCAR"));
    txtCODCAR->setMaxLength(4);
    txtCODCAR->setEnabled(false);
    txtDESCAR = new QLineEdit(body());
    txtDESCAR->setObjectName(QStringLiteral("txtDESCAR"));
    txtDESCAR->setMaxLength(40);
    form->addRow(QStringLiteral("Código"), txtCODCAR);
    form->addRow(QStringLiteral("Descrição"), txtDESCAR);
    connect(txtDESCAR, &QLineEdit::textEdited, txtDESCAR, [this](const QString& t) {
        const int pos = txtDESCAR->cursorPosition();
        txtDESCAR->setText(t.toUpper());
        txtDESCAR->setCursorPosition(pos);
    });

    m_model = new RegisterListModel(m_rules.list(), {QStringLiteral("Codcar"), QStringLiteral("Descar")},
                                    {QStringLiteral("Código"), QStringLiteral("Descrição")}, this);
    dts().setDataSet(m_model);
    connect(&dts(), &DataSource::currentChanged, this, [this](int row) {
        m_rules.MoveTo(row);
        ShowRecord();
    });
}

void TfrmcCargo::FormShow()
{
    TfrmPadrao::FormShow();
    resize(700, 170 + 120);
    m_rules.FormShow();
    m_model->reload();
    ShowRecord();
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

void TfrmcCargo::reloadAndShow()
{
    const int row = m_rules.list().current();
    m_model->reload();
    dts().setCurrentRow(row);
    rules().UpdateNavigationButtons();
    applyButtons();
    ShowRecord();
}

void TfrmcCargo::btnNovoClick()
{
    TfrmPadrao::btnNovoClick();
    m_rules.Novo();
    SetEditState(true);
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
    ShowRecord();
}

void TfrmcCargo::btnConfirmarClick()
{
    m_rules.txtCODCAR = txtCODCAR->text();
    m_rules.txtDESCAR = txtDESCAR->text();
    if (!m_rules.Confirmar())
        return;
    SetEditState(false);
    reloadAndShow();
}

void TfrmcCargo::btnExcluirClick()
{
    m_rules.txtCODCAR = txtCODCAR->text();
    if (m_rules.Excluir())
        reloadAndShow();
}
