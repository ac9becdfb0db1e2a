#include "backoffice/registers/ui/TfrmFabricantes.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmFabricantes::TfrmFabricantes(TNucleo& nucleo, QWidget* parent) : FamilyForm(parent), m_rules(nucleo)
{
    setObjectName(QStringLiteral("frmFabricantes"));
    setTitle(QStringLiteral("FABRICANTE"));
    auto* layout = new QVBoxLayout(body());
    auto* header = new QFormLayout;
    lblCodigo = new QLabel(body());
    edtRazsoc = lineBox(body(), "edtRazsoc", 60);
    header->addRow(QStringLiteral("Código"), lblCodigo);
    header->addRow(QStringLiteral("Razão Social"), edtRazsoc);
    layout->addLayout(header);
    pages = new QTabWidget(body());
    layout->addWidget(pages, 1);

    auto* address = new QWidget(pages);
    auto* a = new QFormLayout(address);
    edtNomfan = lineBox(address, "edtNomfan", 30);
    edtCgc = lineBox(address, "edtCgc", 18);
    inputboxes::cnpj(edtCgc);
    edtInscEst = lineBox(address, "edtInscEst", 50);
    inputboxes::stateRegistration(edtInscEst);
    edtFone = lineBox(address, "edtFone", 60);
    edtFax = lineBox(address, "edtFax", 60);
    for (QLineEdit* e : {edtFone, edtFax})
        inputboxes::phone(e);
    edtEmail = lineBox(address, "edtEmail", 60, false);
    edtSite = lineBox(address, "edtSite", 60, false);
    edtCep = lineBox(address, "edtCep", 9);
    inputboxes::cep(edtCep);
    cmbPais = new QComboBox(address);
    cmbUF = new QComboBox(address);
    cmbCidade = new QComboBox(address);
    cmbPais->setObjectName(QStringLiteral("cmbPais"));
    cmbUF->setObjectName(QStringLiteral("cmbUF"));
    cmbCidade->setObjectName(QStringLiteral("cmbCidade"));
    edtEndereco = lineBox(address, "edtEndereco", 60);
    edtCompl = lineBox(address, "edtCompl", 30);
    edtNumero = lineBox(address, "edtNumero", 10);
    edtBairro = lineBox(address, "edtBairro", 30);
    a->addRow(QStringLiteral("Nome Fantasia"), edtNomfan);
    a->addRow(QStringLiteral("*CNPJ"), edtCgc);
    a->addRow(QStringLiteral("*IE"), edtInscEst);
    a->addRow(QStringLiteral("FONE"), edtFone);
    a->addRow(QStringLiteral("FAX"), edtFax);
    a->addRow(QStringLiteral("E-MAIL"), edtEmail);
    a->addRow(QStringLiteral("SITE"), edtSite);
    a->addRow(QStringLiteral("*CEP"), edtCep);
    a->addRow(QStringLiteral("*País"), cmbPais);
    a->addRow(QStringLiteral("*UF"), cmbUF);
    a->addRow(QStringLiteral("*Cidade"), cmbCidade);
    a->addRow(QStringLiteral("*Endereço"), edtEndereco);
    a->addRow(QStringLiteral("Complemeto"), edtCompl);
    a->addRow(QStringLiteral("*Número"), edtNumero);
    a->addRow(QStringLiteral("Bairro"), edtBairro);
    pages->addTab(address, QStringLiteral("Endere&ço"));

    auto* brands = new QWidget(pages);
    auto* b = new QVBoxLayout(brands);
    auto* bf = new QFormLayout;
    lblCodigoFornecedor = new QLabel(brands);
    lblCodigoFornecedor->setObjectName(QStringLiteral("lblCodigoFornecedor"));
    lblCodigoMarca = new QLabel(brands);
    edtMarca = lineBox(brands, "edtMarca", 30);
    bf->addRow(QStringLiteral("Código do Fornecedor"), lblCodigoFornecedor);
    bf->addRow(QStringLiteral("Código da Marca"), lblCodigoMarca);
    bf->addRow(QStringLiteral("MARCA"), edtMarca);
    b->addLayout(bf);
    lstMarcas = new QListWidget(brands);
    lstMarcas->setObjectName(QStringLiteral("lstMarcas"));
    b->addWidget(lstMarcas, 1);
    auto* bb = new QHBoxLayout;
    auto button = [&](const char* name, const QString& text) {
        auto* p = new QPushButton(text, brands);
        p->setObjectName(QString::fromLatin1(name));
        p->setAutoDefault(false);
        bb->addWidget(p);
        return p;
    };
    btnInserirMarca = button("btnInserirMarca", QStringLiteral("&Inserir"));
    btnExcluirMarca = button("btnExcluirMarca", QStringLiteral("E&xcluir"));
    btnConfirmarMarca = button("btnConfirmarMarca", QStringLiteral("C&onfirmar"));
    btnCancelarMarca = button("btnCancelarMarca", QStringLiteral("Cance&lar"));
    btnEditarMarca = button("btnEditarMarca", QStringLiteral("E&ditar"));
    b->addLayout(bb);
    pages->addTab(brands, QStringLiteral("&Marcas"));

    const SearchPage search = searchPage(pages, QStringLiteral("Pesquisar por"),
                                         {QStringLiteral("&Razão"), QStringLiteral("&Código"), QStringLiteral("&Fantasia"), QStringLiteral("C&NPJ")}, false);
    txtpesq = search.text;
    rgPesquisa = search.by;
    gridPesquisa = search.grid;
    pages->addTab(search.page, QStringLiteral("Con&sulta"));

    const QList<QPair<const char*, QWidget*>> bound = {
        {"Razsoc", edtRazsoc}, {"Nomfan", edtNomfan}, {"Cgc", edtCgc},       {"InscEst", edtInscEst}, {"Fone", edtFone},   {"Fax", edtFax},
        {"Email", edtEmail},   {"HomePage", edtSite}, {"Cep", edtCep},       {"idPais", cmbPais},     {"idEstado", cmbUF}, {"idCidade", cmbCidade},
        {"End1", edtEndereco}, {"Compl", edtCompl},   {"NUMERO", edtNumero}, {"Bairro", edtBairro}};
    for (const auto& [column, box] : bound)
        m_boxes.add(QString::fromLatin1(column), box);
    bindList(m_rules.record().list(), [this](int row) { m_rules.MoveTo(row); });

    connect(cmbUF, &QComboBox::activated, this, [this] {
        m_rules.ReloadCities(RecordBoxes::key(cmbUF));
        RecordBoxes::fill(cmbCidade, m_rules.cityList, QStringLiteral("Munic"), QStringLiteral("NomeMunic"));
    });
    connect(pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1 && !m_rules.CanOpenBrands()) {
            pages->setCurrentIndex(0);
            btnConfirmar->setFocus();
        }
    });
    connect(btnInserirMarca, &QPushButton::clicked, this, [this] {
        const QString code = m_rules.BrandNew();
        if (code.isEmpty())
            return;
        lblCodigoMarca->setText(code);
        edtMarca->clear();
        SetBrandEditState(true);
        edtMarca->setFocus();
    });
    connect(btnEditarMarca, &QPushButton::clicked, this, [this] {
        m_rules.BrandEdit(lstMarcas->currentRow());
        if (!m_rules.brandEditing())
            return;
        lblCodigoMarca->setText(m_rules.brandCode());
        edtMarca->setText(lstMarcas->currentItem()->text());
        SetBrandEditState(true);
    });
    connect(btnConfirmarMarca, &QPushButton::clicked, this, [this] {
        if (m_rules.BrandConfirm(edtMarca->text())) {
            SetBrandEditState(false);
            showBrands();
        }
    });
    connect(btnCancelarMarca, &QPushButton::clicked, this, [this] {
        m_rules.BrandCancel();
        SetBrandEditState(false);
    });
    connect(btnExcluirMarca, &QPushButton::clicked, this, [this] {
        if (m_rules.BrandDelete(lstMarcas->currentRow()))
            showBrands();
    });
    connect(txtpesq, &QLineEdit::returnPressed, this, &TfrmFabricantes::runSearch);
    connect(gridPesquisa, &QTableWidget::cellActivated, this, [this](int row, int) {
        m_rules.ChooseSearchResult(row);
        reloadAndShow();
    });
    // leaving the result grid moves the register to its current
    // manufacturer (never while a record is being keyed)
    onLeaving(gridPesquisa, [this] {
        if (gridPesquisa->rowCount() > 0 && !btnConfirmar->isEnabled()) {
            m_rules.ChooseSearchResult(gridPesquisa->currentRow());
            reloadAndShow();
        }
    });
}

void TfrmFabricantes::FormShow()
{
    TfrmPadrao::FormShow();
    pages->setCurrentIndex(0);
    m_rules.FormShow();
    RecordBoxes::fill(cmbPais, m_rules.countryList, QStringLiteral("idPais"), QStringLiteral("Pais"));
    RecordBoxes::fill(cmbUF, m_rules.stateList, QStringLiteral("UF"), QStringLiteral("SiglaUF"));
    reloadAndShow();
    SetEditState(false);
    SetBrandEditState(false);
}

void TfrmFabricantes::ShowRecord()
{
    lblCodigo->setText(m_rules.record().key());
    // the brands below are this manufacturer's
    lblCodigoFornecedor->setText(m_rules.record().key());
    RecordBoxes::fill(cmbCidade, m_rules.cityList, QStringLiteral("Munic"), QStringLiteral("NomeMunic"));
    m_boxes.show(m_rules.record());
    showBrands();
}

void TfrmFabricantes::showBrands()
{
    lstMarcas->clear();
    for (const QSqlRecord& r : m_rules.brands())
        lstMarcas->addItem(r.value(QStringLiteral("Descri")).toString());
    if (lstMarcas->count() > 0)
        lstMarcas->setCurrentRow(0);
}

void TfrmFabricantes::SetEditState(bool on)
{
    setRecordEditState(on);
    m_boxes.setEditable(on);
    for (QPushButton* p : {btnInserirMarca, btnExcluirMarca, btnEditarMarca})
        p->setEnabled(!on);
    if (on)
        edtRazsoc->setFocus();
}

void TfrmFabricantes::SetBrandEditState(bool on)
{
    edtMarca->setReadOnly(!on);
    btnConfirmarMarca->setEnabled(on);
    btnCancelarMarca->setEnabled(on);
    for (QPushButton* p : {btnInserirMarca, btnExcluirMarca, btnEditarMarca, btnNovo, btnEditar, btnExcluir, btnFechar, btnPrimeiro, btnAnterior,
                           btnProximo, btnUltimo})
        p->setEnabled(!on);
    lstMarcas->setEnabled(!on);
    if (!on) {
        rules().UpdateNavigationButtons();
        applyButtons();
    }
}

void TfrmFabricantes::btnNovoClick()
{
    TfrmPadrao::btnNovoClick();
    m_rules.Novo();
    pages->setCurrentIndex(0);
    SetEditState(true);
    ShowRecord();
}

void TfrmFabricantes::btnEditarClick()
{
    if (m_rules.record().list().count() == 0)
        return;
    TfrmPadrao::btnEditarClick();
    m_rules.Editar();
    SetEditState(true);
}

void TfrmFabricantes::btnCancelarClick()
{
    TfrmPadrao::btnCancelarClick();
    m_rules.Cancelar();
    SetEditState(false);
    ShowRecord();
}

void TfrmFabricantes::btnConfirmarClick()
{
    m_boxes.collect(m_rules.record());
    if (!m_rules.Confirmar()) {
        pages->setCurrentIndex(0);
        m_boxes.focus(m_rules.failedField);
        return;
    }
    SetEditState(false);
    reloadAndShow();
}

void TfrmFabricantes::btnExcluirClick()
{
    if (m_rules.Excluir())
        reloadAndShow();
}

void TfrmFabricantes::runSearch()
{
    m_rules.Search(TfrmFabricantesRules::SearchBy(rgPesquisa->checkedId()), txtpesq->text());
    const QList<QSqlRecord>& found = m_rules.searchResult();
    showRows(gridPesquisa, found, {QStringLiteral("Codforn"), QStringLiteral("Razsoc"), QStringLiteral("Nomfan")});
    reloadAndShow();
}
