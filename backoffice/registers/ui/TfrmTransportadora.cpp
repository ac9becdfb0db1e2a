/*
 * Shows, searches and edits carrier records in a tabbed form. The rules object holds the list, the
 * search result and the map of the record's values; ShowRecord copies that map to the widgets and
 * collect copies it back. The button handlers call the rules, switch the edit state and redraw,
 * and their order matters because the rules must see typed values before they act and the widgets
 * must be refreshed afterwards. Choosing a search result moves the register to that carrier.
 */
#include "backoffice/registers/ui/TfrmTransportadora.h"
#include "core/ui/InputBoxes.h"

#include "backoffice/registers/ui/RecordBoxes.h"
#include "core/ui/FormKeys.h"

#include <QPushButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

// Builds both pages first and connects the signals last, so no handler can run against a widget
// that does not exist yet.
TfrmTransportadora::TfrmTransportadora(TNucleo& nucleo, QWidget* parent) : FamilyForm(parent), m_rules(nucleo)
{
    setObjectName(QStringLiteral("frmTransportadora"));
    setTitle(QStringLiteral("TRANSPORTADOR"));
    auto* layout = new QVBoxLayout(body());
    auto* header = new QFormLayout;
    lblCodigo = new QLabel(body());
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    edtRazSoc = lineBox(body(), "edtRazSoc", 40);
    edtNomFan = lineBox(body(), "edtNomFan", 30);
    header->addRow(QStringLiteral("Código"), lblCodigo);
    header->addRow(QStringLiteral("Razão Social"), edtRazSoc);
    header->addRow(QStringLiteral("Nome Fantasia"), edtNomFan);
    layout->addLayout(header);
    pages = new QTabWidget(body());
    layout->addWidget(pages, 1);

    auto* address = new QWidget(pages);
    auto* a = new QFormLayout(address);
    edtEndTrans = lineBox(address, "edtEndTrans", 70);
    edtNumTrans = lineBox(address, "edtNumTrans", 10);
    edtCompl = lineBox(address, "edtCompl", 35);
    edtBairro = lineBox(address, "edtBairro", 30);
    edtCEP = lineBox(address, "edtCEP", 9);
    inputboxes::cep(edtCEP);
    cmbPais = new QComboBox(address);
    cmbPais->setObjectName(QStringLiteral("cmbPais"));
    cmbUF = new QComboBox(address);
    cmbUF->setObjectName(QStringLiteral("cmbUF"));
    cmbCidade = new QComboBox(address);
    cmbCidade->setObjectName(QStringLiteral("cmbCidade"));
    auto* person = new QHBoxLayout;
    rbFisica = new QRadioButton(QStringLiteral("Física"), address);
    rbJuridica = new QRadioButton(QStringLiteral("Jurídica"), address);
    person->addWidget(rbFisica);
    person->addWidget(rbJuridica);
    person->addStretch();
    // Kept as a member because showPersonType changes this caption between CNPJ and CPF.
    lblDocumento = new QLabel(QStringLiteral("*CNPJ"), address);
    edtCgc = lineBox(address, "edtCgc", 18);
    edtInscEst = lineBox(address, "edtInscEst", 20);
    inputboxes::stateRegistration(edtInscEst);
    edtFone = lineBox(address, "edtFone", 60);
    edtFax = lineBox(address, "edtFax", 60);
    for (QLineEdit* e : {edtFone, edtFax})
        inputboxes::phone(e);
    edtEMail = lineBox(address, "edtEMail", 60, false);
    a->addRow(QStringLiteral("*Endereço"), edtEndTrans);
    a->addRow(QStringLiteral("*Número"), edtNumTrans);
    a->addRow(QStringLiteral("*Complemento"), edtCompl);
    a->addRow(QStringLiteral("Bairro"), edtBairro);
    a->addRow(QStringLiteral("*CEP"), edtCEP);
    a->addRow(QStringLiteral("*País"), cmbPais);
    a->addRow(QStringLiteral("*UF"), cmbUF);
    a->addRow(QStringLiteral("*Cidade"), cmbCidade);
    a->addRow(QStringLiteral("Pessoa ?"), person);
    a->addRow(lblDocumento, edtCgc);
    a->addRow(QStringLiteral("*IE"), edtInscEst);
    a->addRow(QStringLiteral("Fone"), edtFone);
    a->addRow(QStringLiteral("Fax"), edtFax);
    a->addRow(QStringLiteral("E-mail"), edtEMail);
    pages->addTab(address, QStringLiteral("Endereço"));

    const SearchPage search = searchPage(pages, QStringLiteral("Pesquiasr por"), {QStringLiteral("&Razão Social"), QStringLiteral("&Código"), QStringLiteral("&Nome Fantasia"), QStringLiteral("C&NPJ")}, true);
    txtpesq = search.text;
    rgPesquisa = search.by;
    gridPesquisa = search.grid;
    pages->addTab(search.page, QStringLiteral("Consulta"));

    // Pairs each column with its text box. ShowRecord, collect, SetEditState and the focus search
    // in btnConfirmarClick all walk this list, so a new text field must be added here to be shown,
    // saved and locked.
    m_lines = {{QStringLiteral("Razsoc"), edtRazSoc}, {QStringLiteral("Nomfan"), edtNomFan},  {QStringLiteral("Endtrans"), edtEndTrans},
               {QStringLiteral("Numero"), edtNumTrans}, {QStringLiteral("Compl"), edtCompl},  {QStringLiteral("Bairro"), edtBairro},
               {QStringLiteral("Cep"), edtCEP},         {QStringLiteral("Documento"), edtCgc}, {QStringLiteral("Inscest"), edtInscEst},
               {QStringLiteral("Fone"), edtFone},       {QStringLiteral("Fax"), edtFax},       {QStringLiteral("Email"), edtEMail}};

    bindList(m_rules.list(), [this](int row) { m_rules.MoveTo(row); });
    // a state chosen from the drop-down, or the state box left: the cities
    // of that state
    const auto stateCities = [this] {
        m_rules.ReloadCities(RecordBoxes::key(cmbUF));
        RecordBoxes::fill(cmbCidade, m_rules.cityList, QStringLiteral("Munic"), QStringLiteral("NomeMunic"));
    };
    // activated fires only for a choice by the user, so the selection made by ShowRecord does not
    // reload the cities.
    connect(cmbUF, &QComboBox::activated, this, stateCities);
    onLeaving(cmbUF, stateCities);
    // clicked fires only on user action too, so setChecked inside showPersonType does not call it
    // again.
    connect(rbFisica, &QRadioButton::clicked, this, [this] { showPersonType(false); });
    connect(rbJuridica, &QRadioButton::clicked, this, [this] { showPersonType(true); });
    connect(txtpesq, &QLineEdit::returnPressed, this, &TfrmTransportadora::runSearch);
    connect(gridPesquisa, &QTableWidget::cellActivated, this, [this](int row, int) { chooseSearchResult(row); });
    // leaving the result grid moves the register to its current carrier
    // (never while a record is being keyed: what was typed stays)
    onLeaving(gridPesquisa, [this] {
        if (gridPesquisa->rowCount() > 0 && !btnConfirmar->isEnabled())
            chooseSearchResult(gridPesquisa->currentRow());
    });
}

// The rules load their lists before the combo boxes are filled, and the boxes are filled before
// the record is shown, since a key can only be selected once it is in the box. The form ends up
// read-only.
void TfrmTransportadora::FormShow()
{
    TfrmPadrao::FormShow();
    pages->setCurrentIndex(0);
    m_rules.FormShow();
    RecordBoxes::fill(cmbPais, m_rules.countryList, QStringLiteral("idPais"), QStringLiteral("Pais"));
    RecordBoxes::fill(cmbUF, m_rules.stateList, QStringLiteral("UF"), QStringLiteral("SiglaUF"));
    reloadAndShow();
    showResult();
    SetEditState(false);
}

void TfrmTransportadora::showResult()
{
    showRows(gridPesquisa, m_rules.searchResult().rows, {QStringLiteral("Codtrans"), QStringLiteral("Razsoc"), QStringLiteral("Nomfan")});
}

// Switches the document box between CNPJ (legal) and CPF. The stored value is taken out before the
// format changes and shown again afterwards, so the digits already entered are written in the new
// format.
void TfrmTransportadora::showPersonType(bool legal)
{
    rbJuridica->setChecked(legal);
    rbFisica->setChecked(!legal);
    lblDocumento->setText(legal ? QStringLiteral("*CNPJ") : QStringLiteral("*CPF"));
    const QString kept = inputboxes::stored(edtCgc);
    if (legal)
        inputboxes::cnpj(edtCgc);
    else
        inputboxes::cpf(edtCgc);
    inputboxes::show(edtCgc, kept);
}

void TfrmTransportadora::ShowRecord()
{
    const QVariantMap& b = m_rules.boxes;
    lblCodigo->setText(b.value(QStringLiteral("Codtrans")).toString());
    for (const auto& [column, box] : m_lines)
        inputboxes::show(box, b.value(column).toString());
    RecordBoxes::select(cmbPais, b.value(QStringLiteral("idPais")).toString());
    RecordBoxes::select(cmbUF, b.value(QStringLiteral("idEstado")).toString());
    // The city box is refilled for each record because its list depends on the state; selecting
    // the city has to come after that.
    RecordBoxes::fill(cmbCidade, m_rules.cityList, QStringLiteral("Munic"), QStringLiteral("NomeMunic"));
    RecordBoxes::select(cmbCidade, b.value(QStringLiteral("idCidade")).toString());
    // Only "0" means a natural person; a missing or empty type is shown as legal. It runs last
    // because it reformats the document text placed by the loop above.
    showPersonType(b.value(QStringLiteral("TipTransp")).toString() != QLatin1String("0"));
}

// The reverse of ShowRecord. It reads the stored form of each text, not the displayed one, and
// writes the person type as "0" for Física and "1" otherwise.
void TfrmTransportadora::collect()
{
    QVariantMap& b = m_rules.boxes;
    for (const auto& [column, box] : m_lines)
        b[column] = inputboxes::stored(box);
    b[QStringLiteral("idPais")] = RecordBoxes::key(cmbPais);
    b[QStringLiteral("idEstado")] = RecordBoxes::key(cmbUF);
    b[QStringLiteral("idCidade")] = RecordBoxes::key(cmbCidade);
    b[QStringLiteral("TipTransp")] = rbFisica->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
}

void TfrmTransportadora::SetEditState(bool on)
{
    setRecordEditState(on);
    // Text boxes become read-only, so their content can still be selected and copied; combo and
    // radio buttons have no such state and are disabled.
    for (const auto& entry : m_lines)
        entry.second->setReadOnly(!on);
    for (QWidget* w : std::initializer_list<QWidget*>{cmbPais, cmbUF, cmbCidade, rbFisica, rbJuridica})
        w->setEnabled(on);
    if (on)
        edtRazSoc->setFocus();
}

void TfrmTransportadora::btnNovoClick()
{
    TfrmPadrao::btnNovoClick();
    // the country, state and city of the carrier shown stay
    collect();
    // Novo works on the boxes map that collect has just filled. ShowRecord then puts whatever the
    // rules left in the map on screen.
    m_rules.Novo();
    SetEditState(true);
    ShowRecord();
}

void TfrmTransportadora::btnEditarClick()
{
    // With no carrier in the list the handler leaves before the base class is called, so no button
    // state changes.
    if (m_rules.list().count() == 0)
        return;
    TfrmPadrao::btnEditarClick();
    m_rules.Editar();
    SetEditState(true);
}

void TfrmTransportadora::btnCancelarClick()
{
    TfrmPadrao::btnCancelarClick();
    // The rules drop the edit first; ShowRecord then overwrites what was typed with the values
    // they hold.
    m_rules.Cancelar();
    SetEditState(false);
    ShowRecord();
}

void TfrmTransportadora::btnConfirmarClick()
{
    collect();
    // Only a refusal that leaves the rules in edit state keeps the form open for correction. In
    // every other case the code goes on to lock the form and reload.
    if (!m_rules.Confirmar() && m_rules.editState()) {
        // The rules name the column at fault. It is compared in lower case, so "Cep" and "CEP"
        // both find edtCEP; the three combo boxes are not in m_lines and are tested by name.
        const QString f = m_rules.focusField.toLower();
        for (const auto& [column, box] : m_lines)
            if (column.toLower() == f)
                box->setFocus();
        if (f == QLatin1String("idpais"))
            cmbPais->setFocus();
        else if (f == QLatin1String("idestado"))
            cmbUF->setFocus();
        else if (f == QLatin1String("idcidade"))
            cmbCidade->setFocus();
        return;
    }
    SetEditState(false);
    reloadAndShow();
    showResult();
}

void TfrmTransportadora::btnExcluirClick()
{
    // The list and grid are reloaded only when the rules report a deletion; otherwise the screen
    // stays as it is.
    if (m_rules.Excluir()) {
        reloadAndShow();
        showResult();
    }
}

void TfrmTransportadora::runSearch()
{
    // The id of the checked radio button is cast straight to SearchBy, so the button ids must
    // match that enum's values.
    m_rules.Search(TfrmTransportadoraRules::SearchBy(rgPesquisa->checkedId()), txtpesq->text());
    showResult();
    reloadAndShow();
    // something found: the grid takes the focus
    if (gridPesquisa->rowCount() > 0)
        formkeys::focusField(gridPesquisa);
}

// The rules turn the grid row into a position in the register; the record is then reloaded and
// shown. Reached by activating a row and by leaving the grid.
void TfrmTransportadora::chooseSearchResult(int row)
{
    m_rules.ChooseSearchResult(row);
    reloadAndShow();
}
