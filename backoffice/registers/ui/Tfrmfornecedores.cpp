/*
 * Builds the supplier register screen and moves data between its boxes and the record in m_rules.
 * Most columns travel through the pairs in m_boxes, but the document number does not: its column
 * depends on the person type, so showPersonType, collect and btnConfirmarClick treat it
 * separately. Handlers that redraw from the record during editing call collect first, because
 * showing the record overwrites what was typed. FormShow prepares the rules and lists before the
 * first record is displayed, and the search page moves the register to the supplier chosen in its
 * grid.
 */
#include "backoffice/registers/ui/Tfrmfornecedores.h"
#include "core/ui/FormKeys.h"

#include "core/Db.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/ScreenFit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>


Tfrmfornecedores::Tfrmfornecedores(TNucleo& nucleo, QWidget* parent) : FamilyForm(parent), m_rules(nucleo)
{
    setObjectName(QStringLiteral("frmfornecedores"));
    setTitle(QStringLiteral("FORNECEDORES"));
    auto* layout = new QVBoxLayout(body());
    auto* header = new QFormLayout;
    lblCodigo = new QLabel(body());
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    txtrs = lineBox(body(), "txtrs", 60);
    txtnomfan = lineBox(body(), "txtnomfan", 30);
    header->addRow(QStringLiteral("Código"), lblCodigo);
    header->addRow(QStringLiteral("Razão Social"), txtrs);
    header->addRow(QStringLiteral("Nome Fantasia"), txtnomfan);
    layout->addLayout(header);
    pages = new QTabWidget(body());
    layout->addWidget(pages, 1);

    auto* address = new QWidget(pages);
    // the page scrolls: the buttons stay on a 1366 x 768 screen
    auto* a = new QFormLayout(screenfit::scrollBody(address));
    auto* person = new QHBoxLayout;
    rbFisica = new QRadioButton(QStringLiteral("Física"), address);
    rbFisica->setObjectName(QStringLiteral("rbFisica"));
    rbJuridica = new QRadioButton(QStringLiteral("Jurídica"), address);
    rbJuridica->setObjectName(QStringLiteral("rbJuridica"));
    person->addWidget(rbFisica);
    person->addWidget(rbJuridica);
    person->addStretch();
    a->addRow(QStringLiteral("Pessoa ?"), person);
    // Kept as a member because showPersonType switches its text between CPF and CNPJ.
    lblDocumento = new QLabel(QStringLiteral("CNPJ"), address);
    txtDocumento = lineBox(address, "txtDocumento", 18);
    a->addRow(lblDocumento, txtDocumento);
    txtinscestadual = lineBox(address, "txtinscestadual", 30);
    inputboxes::stateRegistration(txtinscestadual);
    a->addRow(QStringLiteral("*IE"), txtinscestadual);
    txtend = lineBox(address, "txtend", 60);
    txtnumero = lineBox(address, "txtnumero", 10);
    txtComp = lineBox(address, "txtComp", 35);
    txtBairro = lineBox(address, "txtBairro", 30);
    txtcep = lineBox(address, "txtcep", 9);
    inputboxes::cep(txtcep);
    cmbPais = pickBox(address, "cmbPais");
    cmbUF = pickBox(address, "cmbUF");
    cbcodcid = pickBox(address, "cbcodcid");
    txtFone = lineBox(address, "txtFone", 60);
    txtFax = lineBox(address, "txtFax", 60);
    txtCelular = lineBox(address, "txtCelular", 30);
    // The three numbers get the same phone treatment; the e-mail and home page below do not.
    for (QLineEdit* e : {txtFone, txtFax, txtCelular})
        inputboxes::phone(e);
    txtEmail = lineBox(address, "txtEmail", 60, false);
    txtHomePage = lineBox(address, "txtHomePage", 60, false);
    txtRepresentante = lineBox(address, "txtRepresentante", 30);
    cbConta = pickBox(address, "cbConta");
    cmbGenero = pickBox(address, "cmbGenero");
    lblCadastro = new QLabel(address);
    a->addRow(QStringLiteral("*Endereço"), txtend);
    a->addRow(QStringLiteral("*Número"), txtnumero);
    a->addRow(QStringLiteral("Complemento"), txtComp);
    a->addRow(QStringLiteral("*Bairro"), txtBairro);
    a->addRow(QStringLiteral("*CEP"), txtcep);
    a->addRow(QStringLiteral("*País"), cmbPais);
    a->addRow(QStringLiteral("*UF"), cmbUF);
    a->addRow(QStringLiteral("*Cidade"), cbcodcid);
    a->addRow(QStringLiteral("FONE"), txtFone);
    a->addRow(QStringLiteral("FAX"), txtFax);
    a->addRow(QStringLiteral("CELULAR"), txtCelular);
    a->addRow(QStringLiteral("E-MAIL"), txtEmail);
    a->addRow(QStringLiteral("HOME PAGE"), txtHomePage);
    a->addRow(QStringLiteral("REPRESENTANTE"), txtRepresentante);
    auto* accountRow = new QHBoxLayout;
    accountRow->addWidget(cbConta, 1);
    btnConta = new QPushButton(QStringLiteral("..."), address);
    btnConta->setObjectName(QStringLiteral("btnConta"));
    // An auto-default button in a dialog can be pressed by Enter, which would open the accounts
    // screen while the user is only moving through the boxes.
    btnConta->setAutoDefault(false);
    accountRow->addWidget(btnConta);
    a->addRow(QStringLiteral("Conta"), accountRow);
    a->addRow(QStringLiteral("Gênero"), cmbGenero);
    a->addRow(QStringLiteral("CADASTRO:"), lblCadastro);
    pages->addTab(address, QStringLiteral("Endereço"));

    auto* notes = new QWidget(pages);
    auto* n = new QVBoxLayout(notes);
    memObs = new QPlainTextEdit(notes);
    memObs->setObjectName(QStringLiteral("memObs"));
    n->addWidget(memObs, 1);
    auto* inactive = new QHBoxLayout;
    chkInativo = new QCheckBox(QStringLiteral("Inativo"), notes);
    chkInativo->setObjectName(QStringLiteral("chkInativo"));
    lblInativo = new QLabel(notes);
    inactive->addWidget(chkInativo);
    inactive->addWidget(lblInativo, 1);
    n->addLayout(inactive);
    pages->addTab(notes, QStringLiteral("Observações"));

    // runSearch casts the id of the checked button straight to SearchBy, so the order of these
    // captions and the values of that enum have to agree.
    const SearchPage search = searchPage(pages, QStringLiteral("Pesquiasr por"), {QStringLiteral("&Razão Social"), QStringLiteral("&Código"), QStringLiteral("&Nome Fantasia"), QStringLiteral("C&NPJ")}, true);
    txtpesq = search.text;
    rgPesquisa = search.by;
    gridPesquisa = search.grid;
    pages->addTab(search.page, QStringLiteral("Consulta"));

    // Column names on the left are those that Confirmar may report in failedField. txtDocumento
    // and chkInativo are missing on purpose of use: the first changes column with the person type,
    // the second goes through SetInactive.
    m_boxes.add(QStringLiteral("Razsoc"), txtrs);
    m_boxes.add(QStringLiteral("Nomfan"), txtnomfan);
    m_boxes.add(QStringLiteral("InscEst"), txtinscestadual);
    m_boxes.add(QStringLiteral("End1"), txtend);
    m_boxes.add(QStringLiteral("NUMERO"), txtnumero);
    m_boxes.add(QStringLiteral("Compl"), txtComp);
    m_boxes.add(QStringLiteral("Bairro"), txtBairro);
    m_boxes.add(QStringLiteral("Cep"), txtcep);
    m_boxes.add(QStringLiteral("idPais"), cmbPais);
    m_boxes.add(QStringLiteral("idEstado"), cmbUF);
    m_boxes.add(QStringLiteral("idCidade"), cbcodcid);
    m_boxes.add(QStringLiteral("Fone"), txtFone);
    m_boxes.add(QStringLiteral("Fax"), txtFax);
    m_boxes.add(QStringLiteral("Fon2"), txtCelular);
    m_boxes.add(QStringLiteral("Email"), txtEmail);
    m_boxes.add(QStringLiteral("HomePage"), txtHomePage);
    m_boxes.add(QStringLiteral("NomeVendedor"), txtRepresentante);
    m_boxes.add(QStringLiteral("IdConta"), cbConta);
    m_boxes.add(QStringLiteral("idGenero"), cmbGenero);
    m_boxes.add(QStringLiteral("obs"), memObs);

    bindList(m_rules.record().list(), [this](int row) { m_rules.MoveTo(row); });

    // a state chosen from the drop-down, or the state box left: the cities
    // of that state
    const auto stateCities = [this] {
        // The key of the chosen state selects the cities; the box is refilled only after m_rules
        // has the new list.
        m_rules.ReloadCities(RecordBoxes::key(cmbUF));
        RecordBoxes::fill(cbcodcid, m_rules.cityList, QStringLiteral("Munic"), QStringLiteral("NomeMunic"));
    };
    connect(cmbUF, &QComboBox::activated, this, stateCities);
    onLeaving(cmbUF, stateCities);
    // clicked comes only from the user, unlike toggled, so the setChecked calls in showPersonType
    // do not run this handler again.
    connect(rbFisica, &QRadioButton::clicked, this, [this] {
        collect();
        showPersonType(0);
    });
    connect(rbJuridica, &QRadioButton::clicked, this, [this] {
        collect();
        showPersonType(1);
    });
    connect(chkInativo, &QCheckBox::clicked, this, [this](bool on) {
        // ShowRecord below rewrites every paired box from the record, so without this collect the
        // values typed so far would be lost.
        collect();
        // The rules record the change, and ShowRecord then displays the resulting date and name
        // beside the check box.
        m_rules.SetInactive(on);
        ShowRecord();
    });
    connect(btnConta, &QPushButton::clicked, this, [this] {
        if (openScreen)
            openScreen(63);
        // Runs once openScreen has returned, so an account added there can appear in the box.
        // Without an openScreen the list is simply read again.
        m_rules.ReloadAccounts();
        RecordBoxes::fill(cbConta, m_rules.accounts, QStringLiteral("Codigo"), QStringLiteral("Nome"));
    });
    connect(txtpesq, &QLineEdit::returnPressed, this, &Tfrmfornecedores::runSearch);
    // Enter in the representative goes to Confirmar
    connect(txtRepresentante, &QLineEdit::returnPressed, this, [this] { formkeys::focusField(btnConfirmar); });
    connect(gridPesquisa, &QTableWidget::cellActivated, this, [this](int row, int) { chooseSearchResult(row); });
    // leaving the result grid moves the register to its current supplier
    // (never while a record is being keyed: what was typed stays)
    onLeaving(gridPesquisa, [this] {
        // Confirmar being enabled is taken as the sign that a record is being keyed. An empty grid
        // has no row to move to and is passed over.
        if (gridPesquisa->rowCount() > 0 && !btnConfirmar->isEnabled())
            chooseSearchResult(gridPesquisa->currentRow());
    });
}

// Each call names the key column and then the text column. The same key columns and lists must be
// used where single boxes are refilled, as for cities and accounts.
void Tfrmfornecedores::fillLists()
{
    RecordBoxes::fill(cmbPais, m_rules.countryList, QStringLiteral("idPais"), QStringLiteral("Pais"));
    RecordBoxes::fill(cmbUF, m_rules.stateList, QStringLiteral("UF"), QStringLiteral("SiglaUF"));
    RecordBoxes::fill(cbcodcid, m_rules.cityList, QStringLiteral("Munic"), QStringLiteral("NomeMunic"));
    RecordBoxes::fill(cbConta, m_rules.accounts, QStringLiteral("Codigo"), QStringLiteral("Nome"));
    RecordBoxes::fill(cmbGenero, m_rules.genders, QStringLiteral("idGenero"), QStringLiteral("Descricao"));
}

// Order matters: the rules hold the lists that fillLists copies, and the record's keys can be
// matched only after the boxes are filled. Editing is switched off last, so the screen opens
// read-only.
void Tfrmfornecedores::FormShow()
{
    TfrmPadrao::FormShow();
    resize(671, 544 + 160);
    pages->setCurrentIndex(0);
    m_rules.FormShow();
    fillLists();
    reloadAndShow();
    SetEditState(false);
}

// Type 0 is a natural person with a CPF, and any other value is treated as a company with a CNPJ.
// The buttons, the caption, the format of the document box and the column read all follow from
// this one number.
void Tfrmfornecedores::showPersonType(int type)
{
    regfamily::RecordEditor& r = m_rules.record();
    // Outside editing the type is only displayed; writing it while browsing would alter a record
    // nobody is editing.
    if (r.editing())
        r.set(QStringLiteral("TipForn"), QString::number(type));
    rbFisica->setChecked(type == 0);
    rbJuridica->setChecked(type != 0);
    lblDocumento->setText(type == 0 ? QStringLiteral("CPF") : QStringLiteral("CNPJ"));
    // The box is set up for the document type before the number goes in, so the number is shown in
    // the format that belongs to it.
    if (type == 0)
        inputboxes::cpf(txtDocumento);
    else
        inputboxes::cnpj(txtDocumento);
    inputboxes::show(txtDocumento, r.text(TfrmfornecedoresRules::documentColumn(type)));
}

void Tfrmfornecedores::ShowRecord()
{
    const regfamily::RecordEditor& r = m_rules.record();
    lblCodigo->setText(r.key());
    // The cities must match this record's state before m_boxes.show looks for its idCidade among
    // them.
    RecordBoxes::fill(cbcodcid, m_rules.cityList, QStringLiteral("Munic"), QStringLiteral("NomeMunic"));
    m_boxes.show(r);
    // Only the text "0" gives a natural person. A new record with an empty TipForn therefore
    // becomes type 1, and since it is being edited, showPersonType also writes "1" into it.
    showPersonType(r.text(QStringLiteral("TipForn")) == QLatin1String("0") ? 0 : 1);
    chkInativo->setChecked(r.flag(QStringLiteral("Inativo")));
    // An empty or unreadable date gives an invalid QDateTime, and the label is then cleared so
    // that it does not keep the text of the previous supplier.
    const QDateTime since = r.boxes().value(QStringLiteral("dtInativo")).toDateTime();
    lblInativo->setText(since.isValid() ? since.date().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + r.text(QStringLiteral("NMRespInativo"))
                                        : QString());
    // Taken from the current row of the list, not from the edit boxes, as the entry date is shown
    // but never keyed here.
    const QVariant inserted = m_rules.record().list().value(QStringLiteral("dtaInsercao"));
    lblCadastro->setText(inserted.isNull() ? QString() : db::toDateTime(inserted).date().toString(QStringLiteral("dd/MM/yyyy")));
}

// Copies the boxes into the record, and does nothing outside editing, so handlers may call it
// without checking first.
void Tfrmfornecedores::collect()
{
    regfamily::RecordEditor& r = m_rules.record();
    if (!r.editing())
        return;
    m_boxes.collect(r);
    // The checked button decides the column: with rbFisica checked the number goes to
    // documentColumn(0), otherwise to documentColumn(1). The other column is left as it was.
    r.set(TfrmfornecedoresRules::documentColumn(rbFisica->isChecked() ? 0 : 1), inputboxes::stored(txtDocumento));
}

// The document box, the person buttons, the check box and the accounts button are outside m_boxes
// and have to be switched one by one.
void Tfrmfornecedores::SetEditState(bool on)
{
    setRecordEditState(on);
    m_boxes.setEditable(on);
    txtDocumento->setReadOnly(!on);
    // The element type is spelled out because the list mixes radio buttons, a check box and a push
    // button, from which no common type can be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{rbFisica, rbJuridica, chkInativo, btnConta})
        w->setEnabled(on);
    if (on)
        txtrs->setFocus();
}

// Novo must come before ShowRecord, which then displays the new record and settles its person
// type.
void Tfrmfornecedores::btnNovoClick()
{
    TfrmPadrao::btnNovoClick();
    m_rules.Novo();
    pages->setCurrentIndex(0);
    SetEditState(true);
    ShowRecord();
}

// An empty list ends the call before any state changes. The open page is kept, since txtrs, which
// takes the focus, is above the tabs.
void Tfrmfornecedores::btnEditarClick()
{
    if (m_rules.record().list().count() == 0)
        return;
    TfrmPadrao::btnEditarClick();
    m_rules.Editar();
    SetEditState(true);
}

// Once the rules have left editing, ShowRecord only displays: showPersonType no longer writes the
// type, and the typed values are replaced by the record's.
void Tfrmfornecedores::btnCancelarClick()
{
    TfrmPadrao::btnCancelarClick();
    m_rules.Cancelar();
    SetEditState(false);
    ShowRecord();
}

void Tfrmfornecedores::btnConfirmarClick()
{
    collect();
    // A refusal keeps the edit state and the typed values. The address page is opened first so
    // that the box at fault is visible when it gets the focus.
    if (!m_rules.Confirmar()) {
        pages->setCurrentIndex(0);
        // The document columns are not paired in m_boxes, so m_boxes.focus could not find them;
        // both lead to the one document box.
        if (m_rules.failedField == QLatin1String("CPF") || m_rules.failedField == QLatin1String("Cgc"))
            txtDocumento->setFocus();
        else
            m_boxes.focus(m_rules.failedField);
        return;
    }
    SetEditState(false);
    reloadAndShow();
}

void Tfrmfornecedores::btnExcluirClick()
{
    // The screen is reloaded only when Excluir reports success; otherwise the current supplier
    // stays displayed.
    if (m_rules.Excluir())
        reloadAndShow();
}

// Searches by the checked kind, lists the rows found and then shows the register's record again.
void Tfrmfornecedores::runSearch()
{
    m_rules.Search(TfrmfornecedoresRules::SearchBy(rgPesquisa->checkedId()), txtpesq->text());
    const RowSet& found = m_rules.qrforn();
    showRows(gridPesquisa, found.rows, {QStringLiteral("Codforn"), QStringLiteral("Razsoc"), QStringLiteral("Nomfan")});
    reloadAndShow();
}

// Reached by activating a cell or by leaving the grid; the row is a position in the last search
// result.
void Tfrmfornecedores::chooseSearchResult(int row)
{
    m_rules.ChooseSearchResult(row);
    reloadAndShow();
}
