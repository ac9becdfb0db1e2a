#pragma once
// "CADASTRO DE ESTABELECIMENTOS": the company and store register with its
// pages "DADOS CADASTRAIS", "FISCAL" and "CONSULTA", and the month dialog
// "AJUSTE DO SIMPLES NACIONAL".

#include "backoffice/registers/TfrmEmpresaRules.h"
#include "backoffice/registers/ui/FamilyForm.h"
#include "backoffice/registers/ui/PhotoBox.h"
#include "backoffice/registers/ui/RecordBoxes.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

class TfrmEmpresa : public FamilyForm {
    Q_OBJECT
public:
    TfrmEmpresa(TNucleo& nucleo, QWidget* parent = nullptr);

    static void SetModuleAndUser(const QString& module, const QString& user) { TfrmEmpresaRules::SetModuleAndUser(module, user); }
    TfrmEmpresaRules& companyRules() { return m_rules; }
    // Shows the month dialog (replaced in tests).
    std::function<void(TfrmAjusteAliqSimplesNacionalRules&)> runMonthDialog;

    QLabel* lblCodigo = nullptr;
    QLineEdit *edtRazsoc = nullptr, *edtNomfan = nullptr, *edtApelido = nullptr, *edtEndcom = nullptr, *edtNumero = nullptr,
              *edtComplemento = nullptr, *edtBairro = nullptr, *edtCep = nullptr, *edtCnpj = nullptr, *edtInsest = nullptr, *edtIm = nullptr,
              *edtCnae = nullptr, *edtFone = nullptr, *edtCelular = nullptr, *edtEmail = nullptr;
    QComboBox *cmbPais = nullptr, *cmbUF = nullptr, *cmbCidade = nullptr, *cmbRegime = nullptr, *cmbContabilista = nullptr;
    QCheckBox* chkFranquia = nullptr;
    PhotoBox* imgLogo = nullptr;
    QTabWidget *pages = nullptr, *fiscalPages = nullptr;
    // fiscal
    QLineEdit *edtResponsavel = nullptr, *edtAliqComIcms = nullptr, *edtAliqSemIcms = nullptr, *edtAliqIss = nullptr;
    QPushButton* btnContabilista = nullptr;
    QPushButton *btnAplicar = nullptr, *btnInserirAliq = nullptr, *btnEditarAliq = nullptr;
    QTableWidget* gridAliquotas = nullptr;
    QRadioButton *rbProducao = nullptr, *rbHomologacao = nullptr;
    QLineEdit *edtIdCsc = nullptr, *edtNumCsc = nullptr, *edtSerie = nullptr, *edtArquivo = nullptr, *edtSenha = nullptr;
    QPushButton* btnSalvarCertificado = nullptr;
    QPushButton* btnCertificado = nullptr;   // the certificate picker beside "NÚMERO DE SÉRIE"
    void pickCertificate();
    QTableWidget* gridAutorizados = nullptr;
    QPushButton *btnInserirAut = nullptr, *btnEditarAut = nullptr, *btnSalvarAut = nullptr, *btnCancelarAut = nullptr;
    QGroupBox* pnlAutorizado = nullptr;
    QRadioButton *rbAutFisica = nullptr, *rbAutJuridica = nullptr;
    QLabel* lblAutDocumento = nullptr;
    QLineEdit *edtAutDocumento = nullptr, *edtAutNome = nullptr;
    // search
    QLineEdit *txtCodigo = nullptr, *txtRazao = nullptr, *txtFantasia = nullptr, *txtApelidoPesq = nullptr;
    QTableWidget* gridPesquisa = nullptr;

    void btnNovoClick() override;
    void btnEditarClick() override;
    void btnCancelarClick() override;
    void btnConfirmarClick() override;
    void btnExcluirClick() override;
    void runSearch();
    void chooseSearchResult(int row);
    // INS and F2 of the rate grid.
    void keyMonth(bool newMonth);
    // INS and F2 of the authorised-party grid, and the panel's Salvar.
    void newAuthorised();
    void editAuthorised();
    void saveAuthorised();
    void loadCertificate();
    void saveCertificate();

protected:
    void FormShow() override;
    void ShowRecord() override;

private:
    void SetEditState(bool on);
    void fillLists();
    void showRates();
    void showAuthorised();
    void authorisedKind(bool legal);
    int environment() const;

    TfrmEmpresaRules m_rules;
    RecordBoxes m_boxes;
    bool m_newAuthorised = true;
};
