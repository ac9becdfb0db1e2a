/*
 * Builds the employee register screen and ties its boxes to the record kept in m_rules. The
 * constructor makes the widgets, pairs record columns with boxes in m_boxes and connects the
 * signals; FormShow then prepares the rules, fills the drop-downs and shows the current record.
 * ShowRecord copies the record into the boxes and btnConfirmarClick collects them back, while the
 * photo path and the CPF are also written to the record as they are entered. The button handlers
 * pair each change in m_rules with SetEditState, so the boxes are open only while a record is
 * being keyed.
 */
#include "backoffice/registers/ui/Tfrmcadfuncionarios.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>


// Widgets come first because their pointers are null until then, and m_boxes.add and the connects
// below use them. They are given Qt parents, which delete them, so nothing here is freed by hand.
Tfrmcadfuncionarios::Tfrmcadfuncionarios(TNucleo& nucleo, QWidget* parent) : FamilyForm(parent), m_rules(nucleo)
{
    setObjectName(QStringLiteral("frmcadfuncionarios"));
    setTitle(QStringLiteral("CADASTRO DE FUNCIONÁRIOS"));
    auto* layout = new QVBoxLayout(body());
    auto* header = new QFormLayout;
    lblCodigo = new QLabel(body());
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    // The name boxes sit above the tabs and stay visible on every page, so SetEditState can put
    // the focus in edNome whichever page is open.
    edNome = lineBox(body(), "edNome", 40);
    edNome->setStyleSheet(QStringLiteral("QLineEdit { background: #ffffc0; }"));
    EdNomeAbv = lineBox(body(), "EdNomeAbv", 15);
    header->addRow(QStringLiteral("Código"), lblCodigo);
    header->addRow(QStringLiteral("Nome Completo"), edNome);
    header->addRow(QStringLiteral("Apelido"), EdNomeAbv);
    layout->addLayout(header);

    pages = new QTabWidget(body());
    layout->addWidget(pages, 1);

    auto* personal = new QWidget(pages);
    auto* p = new QGridLayout(personal);
    auto* photoPanel = new QGroupBox(QStringLiteral("FOTO DO FUNCIONÁRIO"), personal);
    auto* photoLayout = new QVBoxLayout(photoPanel);
    imgFoto = new PhotoBox(QStringLiteral("FOTO DO FUNCIONÁRIO"), photoPanel);
    imgFoto->setObjectName(QStringLiteral("imgFoto"));
    imgFoto->setFixedSize(140, 170);
    photoLayout->addWidget(imgFoto);
    p->addWidget(photoPanel, 0, 0, 6, 1, Qt::AlignTop);
    auto* pf = new QFormLayout;
    txtend = lineBox(personal, "txtend", 60);
    txtComp = lineBox(personal, "txtComp", 35);
    txtBairro = lineBox(personal, "txtBairro", 30);
    txtcep = lineBox(personal, "txtcep", 9);
    inputboxes::cep(txtcep);
    cmbUF = pickBox(personal, "cmbUF");
    cbcodcid = pickBox(personal, "cbcodcid");
    txtCPF = lineBox(personal, "txtCPF", 18);
    inputboxes::cpf(txtCPF);
    txtRG = lineBox(personal, "txtRG", 12);
    TXTFONE = lineBox(personal, "TXTFONE", 0);
    inputboxes::phone(TXTFONE);
    TXTFAX = lineBox(personal, "TXTFAX", 0);
    inputboxes::phone(TXTFAX);
    TXTEMAIL = lineBox(personal, "TXTEMAIL", 60, false);
    pf->addRow(QStringLiteral("*Endereço"), txtend);
    pf->addRow(QStringLiteral("Complemento"), txtComp);
    pf->addRow(QStringLiteral("*Bairro"), txtBairro);
    pf->addRow(QStringLiteral("*CEP"), txtcep);
    pf->addRow(QStringLiteral("*UF"), cmbUF);
    pf->addRow(QStringLiteral("*Cidade"), cbcodcid);
    pf->addRow(QStringLiteral("*C.P.F."), txtCPF);
    pf->addRow(QStringLiteral("*RG"), txtRG);
    pf->addRow(QStringLiteral("CELULAR"), TXTFONE);
    pf->addRow(QStringLiteral("FONE FIXO"), TXTFAX);
    pf->addRow(QStringLiteral("E-MAIL"), TXTEMAIL);
    p->addLayout(pf, 0, 1, 6, 1);
    pages->addTab(personal, QStringLiteral("Pessoal"));

    auto* work = new QWidget(pages);
    auto* w = new QFormLayout(work);
    cbEmpresa = pickBox(work, "cbEmpresa");
    edCtps = lineBox(work, "edCtps", 20);
    edSerie = lineBox(work, "edSerie", 10);
    edRegistro = lineBox(work, "edRegistro", 12);
    edEntrada = lineBox(work, "edEntrada", 5);
    edIntervalo = lineBox(work, "edIntervalo", 11);
    edSaida = lineBox(work, "edSaida", 5);
    cblcodcar = pickBox(work, "cblcodcar");
    cblcodloj = pickBox(work, "cblcodloj");
    auto* roleRow = new QHBoxLayout;
    roleRow->addWidget(cblcodcar, 1);
    auto* roleButton = new QPushButton(QStringLiteral("..."), work);
    roleButton->setObjectName(QStringLiteral("btnCargo"));
    // Tab reaches the "..." buttons (a new shop has no role to pick yet);
    // Enter walks the boxes past them
    formkeys::pickerButton(roleButton, cblcodcar);
    roleRow->addWidget(roleButton);
    auto* storeRow = new QHBoxLayout;
    storeRow->addWidget(cblcodloj, 1);
    auto* storeButton = new QPushButton(QStringLiteral("..."), work);
    storeButton->setObjectName(QStringLiteral("btnLocal"));
    formkeys::pickerButton(storeButton, cblcodloj);
    storeRow->addWidget(storeButton);
    edTipSal = lineBox(work, "edTipSal", 1);
    // Accepts one of the letters C, H or M in either case, or nothing at all: "h" passes, "X" is
    // refused, and the "?" lets the box be cleared. The validator belongs to the box and is
    // deleted with it.
    edTipSal->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[CHMchm]?")), edTipSal));
    edSalario = lineBox(work, "edSalario", 0);
    edValComissao = lineBox(work, "edValComissao", 12);
    w->addRow(QStringLiteral("EMPRESA"), cbEmpresa);
    w->addRow(QStringLiteral("C.T.P.S"), edCtps);
    w->addRow(QStringLiteral("SÉRIE"), edSerie);
    w->addRow(QStringLiteral("REGISTRO"), edRegistro);
    w->addRow(QStringLiteral("HORA ENTRADA"), edEntrada);
    w->addRow(QStringLiteral("HORA INTERVALO"), edIntervalo);
    w->addRow(QStringLiteral("HORA SAÍDA"), edSaida);
    w->addRow(QStringLiteral("*CARGO"), roleRow);
    w->addRow(QStringLiteral("*LOCAL"), storeRow);
    w->addRow(QStringLiteral("TIPO SALÁRIO"), edTipSal);
    w->addRow(QString(), new QLabel(QStringLiteral("(H) - Horista   (M) - Mensalista\n(C) - Comissionado"), work));
    w->addRow(QStringLiteral("SALÁRIO BASE"), edSalario);
    w->addRow(QStringLiteral("COMISSÃO (%)"), edValComissao);
    pages->addTab(work, QStringLiteral("Profissional"));

    auto* search = new QWidget(pages);
    auto* s = new QVBoxLayout(search);
    auto* sf = new QFormLayout;
    // These four boxes hold search terms, not record values, so they are left out of m_boxes and
    // are not touched by ShowRecord or SetEditState.
    txtCodigo = lineBox(search, "txtCodigo", 0);
    txtNome = lineBox(search, "txtNome", 40);
    txtApelido = lineBox(search, "txtApelido", 40);
    txtEmpresa = lineBox(search, "txtEmpresa", 40);
    sf->addRow(QStringLiteral("CÓDIGO"), txtCodigo);
    sf->addRow(QStringLiteral("NOME"), txtNome);
    sf->addRow(QStringLiteral("APELIDO"), txtApelido);
    sf->addRow(QStringLiteral("EMPRESA"), txtEmpresa);
    s->addLayout(sf);
    GridFuncionarios = new QTableWidget(0, 4, search);
    GridFuncionarios->setObjectName(QStringLiteral("GridFuncionarios"));
    // The captions must keep the order of the column names that runSearch hands to showRows, or
    // values appear under the wrong heading.
    GridFuncionarios->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Apelido"), QStringLiteral("Empresa")});
    GridFuncionarios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridFuncionarios->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridFuncionarios->horizontalHeader()->setStretchLastSection(true);
    s->addWidget(GridFuncionarios, 1);
    pages->addTab(search, QStringLiteral("Consulta"));

    // The first argument is the record column, and show, collect and focus work through this
    // pairing. Confirmar reports a failure by the same names, so "Codcar" in failedField leads
    // back to cblcodcar. A box not added here has to be moved to and from the record by hand.
    m_boxes.add(QStringLiteral("Nomfun"), edNome);
    m_boxes.add(QStringLiteral("Nomabv"), EdNomeAbv);
    m_boxes.add(QStringLiteral("Endereco"), txtend);
    m_boxes.add(QStringLiteral("Compl"), txtComp);
    m_boxes.add(QStringLiteral("Bairro"), txtBairro);
    m_boxes.add(QStringLiteral("Codcep"), txtcep);
    m_boxes.add(QStringLiteral("idEstado"), cmbUF);
    m_boxes.add(QStringLiteral("idCidade"), cbcodcid);
    m_boxes.add(QStringLiteral("Codcpf"), txtCPF);
    m_boxes.add(QStringLiteral("NumRG"), txtRG);
    m_boxes.add(QStringLiteral("Fone"), TXTFONE);
    m_boxes.add(QStringLiteral("Fax"), TXTFAX);
    m_boxes.add(QStringLiteral("Email"), TXTEMAIL);
    m_boxes.add(QStringLiteral("Codemp"), cbEmpresa);
    m_boxes.add(QStringLiteral("Numcpt"), edCtps);
    m_boxes.add(QStringLiteral("Sercpt"), edSerie);
    m_boxes.add(QStringLiteral("Numreg"), edRegistro);
    m_boxes.add(QStringLiteral("Horent"), edEntrada);
    m_boxes.add(QStringLiteral("Horint"), edIntervalo);
    m_boxes.add(QStringLiteral("Horsai"), edSaida);
    m_boxes.add(QStringLiteral("Codcar"), cblcodcar);
    m_boxes.add(QStringLiteral("Codloj"), cblcodloj);
    m_boxes.add(QStringLiteral("Tipsal"), edTipSal);
    m_boxes.add(QStringLiteral("Vlrsal"), edSalario);
    m_boxes.add(QStringLiteral("ComissaoVenda"), edValComissao);

    // Row changes go through m_rules.MoveTo, so the rules take part in each move instead of the
    // list moving alone.
    bindList(m_rules.record().list(), [this](int row) { m_rules.MoveTo(row); });

    // a state chosen from the drop-down, or the state box left: the cities
    // of that state
    const auto stateCities = [this] {
        // The city list depends on the state key, so it is reloaded first and only then copied
        // into the city box.
        m_rules.ReloadCities(RecordBoxes::key(cmbUF));
        RecordBoxes::fill(cbcodcid, m_rules.cityList, QStringLiteral("Munic"), QStringLiteral("NomeMunic"));
    };
    // Qt sends activated only for a choice made by the user, so filling the state box or showing a
    // record does not reload the cities from here.
    connect(cmbUF, &QComboBox::activated, this, stateCities);
    onLeaving(cmbUF, stateCities);
    // The photo box is not in m_boxes, so its path is put in the record as soon as it changes;
    // ShowRecord reads it back from the same column.
    connect(imgFoto, &PhotoBox::pathChanged, this, [this](const QString& path) { m_rules.record().set(QStringLiteral("caminhoFoto"), path); });
    connect(txtCPF, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also arrives when the focus just passes through the box, and outside
        // editing there is no entry to check.
        if (!m_rules.record().editing())
            return;
        // CheckCpf takes no argument, so the typed number has to be in the record before it is
        // called. If the check fails, the focus returns to the box.
        m_rules.record().set(QStringLiteral("Codcpf"), inputboxes::stored(txtCPF));
        if (!m_rules.CheckCpf())
            txtCPF->setFocus();
    });
    connect(roleButton, &QPushButton::clicked, this, [this] {
        // openScreen is set from outside and may be empty; the lists are then still reloaded and
        // refilled without another screen opening.
        if (openScreen)
            openScreen(57);
        m_rules.ReloadLists();
        RecordBoxes::fill(cblcodcar, m_rules.roles, QStringLiteral("Codcar"), QStringLiteral("Descar"));
        // the register keeps the keyboard again, in the box picked for
        formkeys::bringBack(cblcodcar);
    });
    connect(storeButton, &QPushButton::clicked, this, [this] {
        if (openScreen)
            openScreen(1001);
        // Both the store box and the company box are filled from m_rules.companies, so both are
        // refilled after the reload. Refilling only one would leave the other with entries from
        // the old list.
        m_rules.ReloadLists();
        RecordBoxes::fill(cblcodloj, m_rules.companies, QStringLiteral("Codloj"), QStringLiteral("Nomfan"));
        RecordBoxes::fill(cbEmpresa, m_rules.companies, QStringLiteral("Codemp"), QStringLiteral("Razsoc"));
        formkeys::bringBack(cblcodloj);
    });
    connect(txtEmpresa, &QLineEdit::returnPressed, this, &Tfrmcadfuncionarios::runSearch);
    formkeys::keepOnEnter(txtEmpresa);
    // Enter in the e-mail box goes to Confirmar (which names a required
    // box left empty on "Profissional" and puts the focus in it)
    connect(TXTEMAIL, &QLineEdit::returnPressed, this, [this] { formkeys::focusField(btnConfirmar); });
    // Only the row matters to the search result; the column activated is ignored.
    connect(GridFuncionarios, &QTableWidget::cellActivated, this, [this](int row, int) { chooseSearchResult(row); });
}

// The two column names in each call are the key and the text shown. One company row serves two
// boxes: cbEmpresa takes Codemp with Razsoc, cblcodloj takes Codloj with Nomfan.
void Tfrmcadfuncionarios::fillLists()
{
    RecordBoxes::fill(cmbUF, m_rules.stateList, QStringLiteral("UF"), QStringLiteral("SiglaUF"));
    RecordBoxes::fill(cbcodcid, m_rules.cityList, QStringLiteral("Munic"), QStringLiteral("NomeMunic"));
    RecordBoxes::fill(cbEmpresa, m_rules.companies, QStringLiteral("Codemp"), QStringLiteral("Razsoc"));
    RecordBoxes::fill(cblcodcar, m_rules.roles, QStringLiteral("Codcar"), QStringLiteral("Descar"));
    RecordBoxes::fill(cblcodloj, m_rules.companies, QStringLiteral("Codloj"), QStringLiteral("Nomfan"));
}

// The rules go first because fillLists copies the lists they hold, and the lists must be in the
// boxes before a record can be shown by its keys. The screen ends up read-only on the first page.
void Tfrmcadfuncionarios::FormShow()
{
    TfrmPadrao::FormShow();
    resize(947, 525 + 120);
    pages->setCurrentIndex(0);
    m_rules.FormShow();
    fillLists();
    reloadAndShow();
    SetEditState(false);
}

void Tfrmcadfuncionarios::ShowRecord()
{
    const regfamily::RecordEditor& r = m_rules.record();
    lblCodigo->setText(r.key());
    // The city list varies with the state, so it is refilled before m_boxes.show; the record's
    // idCidade could otherwise be looked up among the cities of the previous record.
    RecordBoxes::fill(cbcodcid, m_rules.cityList, QStringLiteral("Munic"), QStringLiteral("NomeMunic"));
    m_boxes.show(r);
    imgFoto->showPath(r.text(QStringLiteral("caminhoFoto")));
}

// Switches the buttons, the paired boxes and the photo together. The photo needs its own call
// because it is outside m_boxes.
void Tfrmcadfuncionarios::SetEditState(bool on)
{
    setRecordEditState(on);
    m_boxes.setEditable(on);
    imgFoto->setEditing(on);
    if (on)
        edNome->setFocus();
}

// The new record is started in m_rules before ShowRecord, which then replaces the values of the
// previous employee in the boxes.
void Tfrmcadfuncionarios::btnNovoClick()
{
    TfrmPadrao::btnNovoClick();
    m_rules.Novo();
    pages->setCurrentIndex(0);
    SetEditState(true);
    ShowRecord();
}

void Tfrmcadfuncionarios::btnEditarClick()
{
    // With an empty list there is nothing to edit, so the screen leaves before the base handler or
    // the rules change state.
    if (m_rules.record().list().count() == 0)
        return;
    TfrmPadrao::btnEditarClick();
    m_rules.Editar();
    pages->setCurrentIndex(0);
    SetEditState(true);
}

// Edit state ends in the rules first, then on the screen; ShowRecord finally overwrites whatever
// was typed with the record's values.
void Tfrmcadfuncionarios::btnCancelarClick()
{
    TfrmPadrao::btnCancelarClick();
    m_rules.Cancelar();
    SetEditState(false);
    ShowRecord();
}

// Collecting comes first because Confirmar works on the record, not on the boxes. On failure the
// method returns with the edit state and the typed values untouched, so the user can correct them
// and confirm again.
void Tfrmcadfuncionarios::btnConfirmarClick()
{
    m_boxes.collect(m_rules.record());
    if (!m_rules.Confirmar()) {
        // These three boxes are on "Profissional", page 1, and a box on a hidden page cannot
        // usefully take the focus, so the page is opened before m_boxes.focus.
        const QString f = m_rules.failedField;
        if (f == QLatin1String("Codcar") || f == QLatin1String("Codloj") || f == QLatin1String("Codemp"))
            pages->setCurrentIndex(1);
        m_boxes.focus(f);
        return;
    }
    SetEditState(false);
    reloadAndShow();
}

// The first page is opened and the list reloaded whatever the outcome of Excluir.
void Tfrmcadfuncionarios::btnExcluirClick()
{
    m_rules.Excluir();
    pages->setCurrentIndex(0);
    reloadAndShow();
}

void Tfrmcadfuncionarios::runSearch()
{
    // The arguments are not in the order of the boxes on the page: the company comes before the
    // nickname. All four are plain texts, so the compiler would not notice a swap.
    m_rules.Search(txtCodigo->text(), txtNome->text(), txtEmpresa->text(), txtApelido->text());
    const RowSet& found = m_rules.module().qrPesqFunc();
    showRows(GridFuncionarios, found.rows, {QStringLiteral("Codfun"), QStringLiteral("Nomfun"), QStringLiteral("Nomabv"), QStringLiteral("Empresa")});
}

// The row number refers to the rows of the last search, in the order showRows received them. The
// grid must therefore not be sorted on its own.
void Tfrmcadfuncionarios::chooseSearchResult(int row)
{
    m_rules.ChooseSearchResult(row);
    reloadAndShow();
}
