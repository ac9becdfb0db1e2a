/*
 * Declares the carrier register window on top of FamilyForm. The register's logic sits in a
 * TfrmTransportadoraRules object held by value, so it lives exactly as long as the form. The
 * button handlers and the FormShow()/ShowRecord() pair override the base form's virtuals, while
 * the search has its own entry points on the class. The widget pointers are public and start as
 * null.
 */
#pragma once
// "TRANSPORTADOR": the carrier register, pages "Endereço" and "Consulta".

#include "backoffice/registers/TdtmTransportadora.h"
#include "backoffice/registers/ui/FamilyForm.h"

#include <QList>
#include <QPair>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QTableWidget;

class TfrmTransportadora : public FamilyForm {
    Q_OBJECT
public:
    TfrmTransportadora(TNucleo& nucleo, QWidget* parent = nullptr);

    // Static, so module and user can be handed to the rules class without a form instance.
    static void SetModuleAndUser(const QString& module, const QString& user) { TfrmTransportadoraRules::SetModuleAndUser(module, user); }

    QLabel *lblCodigo = nullptr, *lblDocumento = nullptr;
    QLineEdit *edtRazSoc = nullptr, *edtNomFan = nullptr, *edtEndTrans = nullptr, *edtNumTrans = nullptr, *edtCompl = nullptr,
              *edtBairro = nullptr, *edtCEP = nullptr, *edtCgc = nullptr, *edtInscEst = nullptr, *edtFone = nullptr, *edtFax = nullptr,
              *edtEMail = nullptr, *txtpesq = nullptr;
    QComboBox *cmbPais = nullptr, *cmbUF = nullptr, *cmbCidade = nullptr;
    QRadioButton *rbFisica = nullptr, *rbJuridica = nullptr;
    QButtonGroup* rgPesquisa = nullptr;
    QTabWidget* pages = nullptr;
    QTableWidget* gridPesquisa = nullptr;

    void btnNovoClick() override;
    void btnEditarClick() override;
    void btnCancelarClick() override;
    void btnConfirmarClick() override;
    void btnExcluirClick() override;
    void runSearch();
    // The result grid: the search's rows, or the main list before any search.
    void showResult();
    void chooseSearchResult(int row);

protected:
    void FormShow() override;
    void ShowRecord() override;

private:
    void SetEditState(bool on);
    void collect();
    void showPersonType(bool legal);

    TfrmTransportadoraRules m_rules;
    // Pairs a text with a line box. The pointers are plain, so clearing the list does not delete
    // the boxes.
    QList<QPair<QString, QLineEdit*>> m_lines;
};
