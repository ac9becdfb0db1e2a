/*
 * Declares the form that ties the manufacturer widgets to a rules object and a RecordBoxes, both
 * held by value. It plugs into FamilyForm by overriding the button, show and record-display
 * handlers, and keeps separate edit-state switches for the record and for its brands.
 */
#pragma once
// "FABRICANTE": the manufacturers and brands register, pages "Endereço",
// "Marcas" and "Consulta".

#include "backoffice/registers/TfrmFabricantesRules.h"
#include "backoffice/registers/ui/FamilyForm.h"
#include "backoffice/registers/ui/RecordBoxes.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;

class TfrmFabricantes : public FamilyForm {
    Q_OBJECT
public:
    TfrmFabricantes(TNucleo& nucleo, QWidget* parent = nullptr);

    // Static, so module and user can be set before any window exists; the call is only forwarded
    // to the rules class.
    static void SetModuleAndUser(const QString& module, const QString& user) { TfrmFabricantesRules::SetModuleAndUser(module, user); }

    // Each widget pointer starts null and has to be assigned before any handler uses it.
    QLabel *lblCodigo = nullptr, *lblCodigoMarca = nullptr, *lblCodigoFornecedor = nullptr;
    QLineEdit *edtRazsoc = nullptr, *edtNomfan = nullptr, *edtCgc = nullptr, *edtInscEst = nullptr, *edtFone = nullptr, *edtFax = nullptr,
              *edtEmail = nullptr, *edtSite = nullptr, *edtCep = nullptr, *edtEndereco = nullptr, *edtCompl = nullptr, *edtNumero = nullptr,
              *edtBairro = nullptr, *edtMarca = nullptr, *txtpesq = nullptr;
    QComboBox *cmbPais = nullptr, *cmbUF = nullptr, *cmbCidade = nullptr;
    QListWidget* lstMarcas = nullptr;
    QPushButton *btnInserirMarca = nullptr, *btnExcluirMarca = nullptr, *btnConfirmarMarca = nullptr, *btnCancelarMarca = nullptr,
                *btnEditarMarca = nullptr;
    QButtonGroup* rgPesquisa = nullptr;
    QTabWidget* pages = nullptr;
    QTableWidget* gridPesquisa = nullptr;

    void btnNovoClick() override;
    void btnEditarClick() override;
    void btnCancelarClick() override;
    void btnConfirmarClick() override;
    void btnExcluirClick() override;
    void runSearch();

protected:
    void FormShow() override;
    void ShowRecord() override;

private:
    void SetEditState(bool on);
    void SetBrandEditState(bool on);
    void showBrands();

    // Declared before m_boxes, so it is built first and destroyed last of the two.
    TfrmFabricantesRules m_rules;
    RecordBoxes m_boxes;
};
