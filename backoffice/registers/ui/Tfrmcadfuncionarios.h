/*
 * Declares the employee screen, which shows one record of m_rules at a time through the column and
 * box pairs in m_boxes. The public button handlers override those of the base form, and FormShow
 * and ShowRecord are its hooks for opening the screen and displaying a record.
 */
#pragma once
// "CADASTRO DE FUNCIONÁRIOS": the employee register, its pages "Pessoal",
// "Profissional" and "Consulta".

#include "backoffice/registers/TfrmcadfuncionariosRules.h"
#include "backoffice/registers/ui/FamilyForm.h"
#include "backoffice/registers/ui/PhotoBox.h"
#include "backoffice/registers/ui/RecordBoxes.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;

class Tfrmcadfuncionarios : public FamilyForm {
    Q_OBJECT
public:
    Tfrmcadfuncionarios(TNucleo& nucleo, QWidget* parent = nullptr);

    // Static, so module and user can be set before any screen exists; they go straight to the
    // rules class.
    static void SetModuleAndUser(const QString& module, const QString& user) { TfrmcadfuncionariosRules::SetModuleAndUser(module, user); }
    // Opens another screen by its menu number (the "..." buttons).
    std::function<void(int)> openScreen;

    QLabel* lblCodigo = nullptr;
    // Null until the constructor creates them; the parent widgets own them.
    QLineEdit *edNome = nullptr, *EdNomeAbv = nullptr, *txtend = nullptr, *txtComp = nullptr, *txtBairro = nullptr, *txtcep = nullptr,
              *txtCPF = nullptr, *txtRG = nullptr, *TXTFONE = nullptr, *TXTFAX = nullptr, *TXTEMAIL = nullptr, *edCtps = nullptr,
              *edSerie = nullptr, *edRegistro = nullptr, *edEntrada = nullptr, *edIntervalo = nullptr, *edSaida = nullptr,
              *edTipSal = nullptr, *edSalario = nullptr, *edValComissao = nullptr;
    QComboBox *cmbUF = nullptr, *cbcodcid = nullptr, *cbEmpresa = nullptr, *cblcodcar = nullptr, *cblcodloj = nullptr;
    PhotoBox* imgFoto = nullptr;
    QTabWidget* pages = nullptr;
    QLineEdit *txtCodigo = nullptr, *txtNome = nullptr, *txtApelido = nullptr, *txtEmpresa = nullptr;
    QTableWidget* GridFuncionarios = nullptr;

    void btnNovoClick() override;
    void btnEditarClick() override;
    void btnCancelarClick() override;
    void btnConfirmarClick() override;
    void btnExcluirClick() override;
    // Enter in the company box of the search page.
    void runSearch();
    // Takes a row of the last search result, not a row of the register's list.
    void chooseSearchResult(int row);

protected:
    void FormShow() override;
    void ShowRecord() override;

private:
    // Changes only the screen; the rules must be moved into or out of editing by the caller.
    void SetEditState(bool on);
    void fillLists();

    TfrmcadfuncionariosRules m_rules;
    RecordBoxes m_boxes;
};
