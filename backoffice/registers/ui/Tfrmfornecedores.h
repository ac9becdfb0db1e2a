/*
 * Declares a supplier screen whose widgets are public pointers and whose record logic is held in a
 * private rules object. The clicks for new, edit, cancel, confirm and delete, like showing the
 * form and showing a record, override methods of FamilyForm. Searching and choosing a result row
 * are public methods of this class.
 */
#pragma once
// "FORNECEDORES": the supplier register, pages "Endereço", "Observações"
// and "Consulta".

#include "backoffice/registers/TfrmfornecedoresRules.h"
#include "backoffice/registers/ui/FamilyForm.h"
#include "backoffice/registers/ui/RecordBoxes.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

class Tfrmfornecedores : public FamilyForm {
    Q_OBJECT
public:
    Tfrmfornecedores(TNucleo& nucleo, QWidget* parent = nullptr);

    // Static because the rules class keeps both values class-wide too: they can be set before a
    // form exists, and a second call changes them for the whole class.
    static void SetModuleAndUser(const QString& module, const QString& user) { TfrmfornecedoresRules::SetModuleAndUser(module, user); }
    // Empty until the owner assigns it; calling an empty std::function throws, so test it first.
    std::function<void(int)> openScreen;

    QLabel *lblCodigo = nullptr, *lblDocumento = nullptr, *lblCadastro = nullptr, *lblInativo = nullptr;
    QLineEdit *txtrs = nullptr, *txtnomfan = nullptr, *txtDocumento = nullptr, *txtinscestadual = nullptr, *txtend = nullptr,
              *txtnumero = nullptr, *txtComp = nullptr, *txtBairro = nullptr, *txtcep = nullptr, *txtFone = nullptr, *txtFax = nullptr,
              *txtCelular = nullptr, *txtEmail = nullptr, *txtHomePage = nullptr, *txtRepresentante = nullptr, *txtpesq = nullptr;
    QRadioButton *rbFisica = nullptr, *rbJuridica = nullptr;
    QComboBox *cmbPais = nullptr, *cmbUF = nullptr, *cbcodcid = nullptr, *cbConta = nullptr, *cmbGenero = nullptr;
    QPlainTextEdit* memObs = nullptr;
    QCheckBox* chkInativo = nullptr;
    QPushButton* btnConta = nullptr;
    QButtonGroup* rgPesquisa = nullptr;
    QTabWidget* pages = nullptr;
    QTableWidget* gridPesquisa = nullptr;

    void btnNovoClick() override;
    void btnEditarClick() override;
    void btnCancelarClick() override;
    void btnConfirmarClick() override;
    void btnExcluirClick() override;
    void runSearch();
    void chooseSearchResult(int row);

protected:
    void FormShow() override;
    void ShowRecord() override;

private:
    void SetEditState(bool on);
    void fillLists();
    void showPersonType(int type);
    void collect();

    // Declared before m_boxes, so it is constructed first and destroyed last.
    TfrmfornecedoresRules m_rules;
    RecordBoxes m_boxes;
};
