/*
 * Declares the accountant form, which overrides the button and display steps of FamilyForm and
 * keeps its data in m_dm.
 */
#pragma once
// "CONTABILISTA": the accountant register, opened from the company
// register's fiscal page.

#include "backoffice/registers/TdmContabilista.h"
#include "backoffice/registers/ui/FamilyForm.h"
#include "backoffice/registers/ui/RecordBoxes.h"

class QComboBox;
class QLabel;
class QLineEdit;

class TfrmContabilista : public FamilyForm {
    Q_OBJECT
public:
    TfrmContabilista(TNucleo& nucleo, QWidget* parent = nullptr);

    QLabel* lblId = nullptr;
    QLineEdit *edtNome = nullptr, *edtCrc = nullptr, *edtCpf = nullptr, *edtCnpj = nullptr, *edtEndereco = nullptr, *edtNumero = nullptr,
              *edtCompl = nullptr, *edtBairro = nullptr, *edtCep = nullptr, *edtFone = nullptr, *edtFax = nullptr, *edtEmail = nullptr;
    QComboBox *cmbUF = nullptr, *cmbCidade = nullptr;

    void btnNovoClick() override;
    void btnEditarClick() override;
    void btnCancelarClick() override;
    void btnConfirmarClick() override;
    void btnExcluirClick() override;

protected:
    void FormShow() override;
    void ShowRecord() override;

private:
    // Switches the boxes and buttons between browsing and editing.
    void SetEditState(bool on);
    // Expects the two-digit state code, which becomes the start of every city key.
    void fillCities(const QString& state);

    // Holds the current record, the state list and the name of the field that failed on saving.
    TdmContabilista m_dm;
    RecordBoxes m_boxes;
};
