#include "backoffice/registers/ui/TfrmClienteVAREJO.h"

#include "core/TNucleo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QLineEdit* digitsOnly(QLineEdit* e, int max = 0)
{
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    if (max > 0)
        e->setMaxLength(max);
    return e;
}

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Upper case as typed (e-mail and home page stay as they are).
void upperCase(QLineEdit* e)
{
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
}

} // namespace

TfrmClienteVAREJO::TfrmClienteVAREJO(TNucleo& nucleo, const QString& system, const QString& user, const QString& profile, QWidget* parent)
    : QDialog(parent), m_customers(nucleo), m_rules(nucleo, m_customers, system, user, profile), m_postal(PostalCodeLookup::fromConfig())
{
    setWindowTitle(TfrmClienteVAREJORules::caption());
    build();
}

void TfrmClienteVAREJO::build()
{
    auto* root = new QVBoxLayout(this);
    auto* header = new QFormLayout;
    txtCodigo = new QLineEdit(this);
    txtCodigo->setReadOnly(true);
    txtNome = new QLineEdit(this);
    upperCase(txtNome);
    header->addRow(QStringLiteral("Código"), txtCodigo);
    header->addRow(QStringLiteral("Nome"), txtNome);
    root->addLayout(header);

    tabs = new QTabWidget(this);
    auto* data = new QWidget;
    auto* dl = new QFormLayout(data);
    cbPessoa = new QComboBox(data);
    cbPessoa->addItems({QStringLiteral("Física"), QStringLiteral("Jurídica")});
    txtcpf = digitsOnly(new QLineEdit(data), 11);
    txtRg = digitsOnly(new QLineEdit(data), 20);
    txtCNPJ = digitsOnly(new QLineEdit(data), 14);
    const auto registration = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9EINOST]*")), this);
    txtIe = new QLineEdit(data);
    txtIe->setValidator(registration);
    txtIm = new QLineEdit(data);
    txtIm->setValidator(registration);
    txtFantasia = new QLineEdit(data);
    txtFantasia->setMaxLength(60);
    upperCase(txtFantasia);
    dl->addRow(QStringLiteral("Pessoa ?"), cbPessoa);
    dl->addRow(QStringLiteral("*CPF"), txtcpf);
    dl->addRow(QStringLiteral("*RG"), txtRg);
    dl->addRow(QStringLiteral("*CNPJ"), txtCNPJ);
    dl->addRow(QStringLiteral("*I.E."), txtIe);
    dl->addRow(QStringLiteral("*I.M."), txtIm);
    dl->addRow(QStringLiteral("Nome Fantasia"), txtFantasia);
    tabs->addTab(data, QStringLiteral("Dados Cadastrais"));

    auto* address = new QWidget;
    auto* al = new QFormLayout(address);
    txtEndereco = new QLineEdit(address);
    txtEndereco->setMaxLength(50);
    txtNumero = new QLineEdit(address);
    txtNumero->setMaxLength(20);
    txtBairro = new QLineEdit(address);
    txtComplemento = new QLineEdit(address);
    for (QLineEdit* e : {txtEndereco, txtNumero, txtBairro, txtComplemento})
        upperCase(e);
    cbPais = new QComboBox(address);
    cbUF = new QComboBox(address);
    cbCidade = new QComboBox(address);
    txtCep = digitsOnly(new QLineEdit(address), 8);
    txtFone1 = digitsOnly(new QLineEdit(address));
    txtFone2 = digitsOnly(new QLineEdit(address));
    txtFax = digitsOnly(new QLineEdit(address));
    txtEmail = new QLineEdit(address);
    txtHomePage = new QLineEdit(address);
    al->addRow(QStringLiteral("*Logradouro"), txtEndereco);
    al->addRow(QStringLiteral("*Numero"), txtNumero);
    al->addRow(QStringLiteral("*Bairro"), txtBairro);
    al->addRow(QStringLiteral("Complemento do Endereço"), txtComplemento);
    al->addRow(QStringLiteral("*País"), cbPais);
    al->addRow(QStringLiteral("*UF"), cbUF);
    al->addRow(QStringLiteral("*Cidade"), cbCidade);
    al->addRow(QStringLiteral("*CEP"), txtCep);
    al->addRow(QStringLiteral("Fone 1"), txtFone1);
    al->addRow(QStringLiteral("Fone 2"), txtFone2);
    al->addRow(QStringLiteral("Fax"), txtFax);
    al->addRow(QStringLiteral("E-Mail"), txtEmail);
    al->addRow(QStringLiteral("Home Page"), txtHomePage);
    tabs->addTab(address, QStringLiteral("Endereço"));

    auto* notes = new QWidget;
    auto* nl = new QVBoxLayout(notes);
    txtObs = new QTextEdit(notes);
    nl->addWidget(txtObs);
    tabs->addTab(notes, QStringLiteral("&Histórico"));

    auto* search = new QWidget;
    auto* sl = new QVBoxLayout(search);
    cbPesquisa = new QComboBox(search);
    cbPesquisa->addItems({QStringLiteral("&Nome"), QStringLiteral("&Fantasia"), QStringLiteral("&Código"), QStringLiteral("&Endereço"),
                          QStringLiteral("&Bairro"), QStringLiteral("&Matricula"), QStringLiteral("&Convênio"), QStringLiteral("CNP&J"),
                          QStringLiteral("C&PF"), QStringLiteral("Ci&dade"), QStringLiteral("&Desde")});
    txtPesquisa = new QLineEdit(search);
    upperCase(txtPesquisa);
    grdPesquisa = new QTableWidget(0, 8, search);
    grdPesquisa->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Fone"), QStringLiteral("Endereço"),
                                            QStringLiteral("Referência"), QStringLiteral("Bairro"), QStringLiteral("Cep"), QStringLiteral("Desde")});
    grdPesquisa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPesquisa->setSelectionBehavior(QAbstractItemView::SelectRows);
    sl->addWidget(cbPesquisa);
    sl->addWidget(txtPesquisa);
    sl->addWidget(grdPesquisa);
    const int searchTab = tabs->addTab(search, QStringLiteral("&Consulta"));
    root->addWidget(tabs);

    auto* buttons = new QHBoxLayout;
    cmdnovo = new QPushButton(QStringLiteral("&Novo"), this);
    cmdeditar = new QPushButton(QStringLiteral("E&ditar"), this);
    cmdSalvar = new QPushButton(QStringLiteral("&Confirmar"), this);
    cmdCancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    cmdExcluir = new QPushButton(QStringLiteral("&Excluir"), this);
    cmdfechar = new QPushButton(QStringLiteral("&Fechar"), this);
    for (QPushButton* b : {cmdnovo, cmdeditar, cmdSalvar, cmdCancelar, cmdExcluir, cmdfechar}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);

    m_recordFields = {txtNome, cbPessoa, txtcpf, txtRg, txtCNPJ, txtIe, txtIm, txtFantasia, txtEndereco, txtNumero, txtBairro,
                      txtComplemento, cbPais, cbUF, cbCidade, txtCep, txtFone1, txtFone2, txtFax, txtEmail, txtHomePage, txtObs};

    auto pessoa = [this] {
        const bool person = cbPessoa->currentIndex() == 0;
        txtcpf->setVisible(person);
        txtRg->setVisible(person);
        txtCNPJ->setVisible(!person);
        txtIe->setVisible(!person);
        txtIm->setVisible(!person);
    };
    connect(cbPessoa, &QComboBox::currentIndexChanged, this, pessoa);
    pessoa();
    connect(cbUF, &QComboBox::activated, this, [this] { fillMunicipalities(); });
    connect(txtcpf, &QLineEdit::editingFinished, this, [this] {
        if (m_rules.editing() && !m_rules.txtcpfExit(txtcpf->text()))
            txtcpf->setFocus();
    });
    connect(txtCNPJ, &QLineEdit::editingFinished, this, [this] {
        if (m_rules.editing() && !m_rules.txtCNPJExit(txtCNPJ->text()))
            txtCNPJ->setFocus();
    });
    connect(txtCep, &QLineEdit::returnPressed, this, [this] {
        takeFields();
        m_rules.LookUpPostalCode(m_postal, txtCep->text());
        fillLists();
        showRecord();
        syncState();
    });
    connect(txtPesquisa, &QLineEdit::returnPressed, this, [this] { runSearch(); });
    connect(cbPesquisa, &QComboBox::activated, this, [this] {
        txtPesquisa->clear();
        txtPesquisa->setFocus();
    });
    connect(tabs, &QTabWidget::currentChanged, this, [this, searchTab, notes](int index) {
        if (m_previousTab == searchTab && index != searchTab && grdPesquisa->rowCount() > 0) {
            m_rules.TakeSearchRow(std::max(0, grdPesquisa->currentRow()));
            fillLists();
            showRecord();
        }
        if (tabs->widget(index) == notes)
            txtObs->setEnabled(m_rules.editing() && m_rules.HistoryTabAllowed());
        m_previousTab = index;
    });
    connect(cmdnovo, &QPushButton::clicked, this, [this] {
        m_rules.cmdnovoClick();
        showRecord();
        syncState();
        tabs->setCurrentIndex(0);
        txtNome->setFocus();
    });
    connect(cmdeditar, &QPushButton::clicked, this, [this] {
        m_rules.cmdeditarClick();
        syncState();
        tabs->setCurrentIndex(0);
        txtNome->setFocus();
    });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] {
        m_rules.cmdCancelarClick();
        showRecord();
        syncState();
    });
    connect(cmdSalvar, &QPushButton::clicked, this, [this] {
        takeFields();
        m_rules.cmdSalvarClick();
        fillLists();
        showRecord();
        syncState();
    });
    connect(cmdExcluir, &QPushButton::clicked, this, [this] {
        if (m_rules.cmdExcluirClick()) {
            showRecord();
            syncState();
        }
    });
    connect(cmdfechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmClienteVAREJO::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_showing)
        return;
    m_showing = true;
    m_rules.FormShow();
    fillLists();
    showRecord();
    syncState();
    tabs->setCurrentIndex(0);
}

void TfrmClienteVAREJO::fillLists()
{
    cbPais->clear();
    for (const QSqlRecord& r : m_rules.countries())
        cbPais->addItem(r.value(1).toString(), r.value(0));
    cbUF->clear();
    for (const QSqlRecord& r : m_rules.states())
        cbUF->addItem(r.value(0).toString(), r.value(2));
    cbCidade->clear();
    for (const QSqlRecord& r : m_rules.municipalities())
        cbCidade->addItem(r.value(1).toString(), r.value(0));
}

void TfrmClienteVAREJO::fillMunicipalities()
{
    m_rules.ReloadMunicipalities(cbUF->currentData().toString());
    cbCidade->clear();
    for (const QSqlRecord& r : m_rules.municipalities())
        cbCidade->addItem(r.value(1).toString(), r.value(0));
}

void TfrmClienteVAREJO::showRecord()
{
    auto f = [this](const char* c) { return text(m_rules.field(QString::fromLatin1(c))); };
    txtCodigo->setText(f("Codcli"));
    txtNome->setText(f("Nomcli"));
    cbPessoa->setCurrentIndex(f("Tipcli") == u"1" ? 1 : 0);
    txtcpf->setText(f("Cpf"));
    txtRg->setText(f("Rg"));
    txtCNPJ->setText(f("Cgc"));
    txtIe->setText(f("Ie1"));
    txtIm->setText(f("InscMunicipal"));
    txtFantasia->setText(f("Nomfan"));
    txtEndereco->setText(f("End1"));
    txtNumero->setText(f("Numero"));
    txtBairro->setText(f("BaiDados"));
    txtComplemento->setText(f("Ref1"));
    txtCep->setText(f("Cep1"));
    txtFone1->setText(f("Fon1"));
    txtFone2->setText(f("Fon2"));
    txtFax->setText(f("Fax"));
    txtEmail->setText(f("Email"));
    txtHomePage->setText(f("HomePage"));
    txtObs->setPlainText(f("ObsCliente"));
    cbPais->setCurrentIndex(cbPais->findData(m_rules.field(QStringLiteral("idPais")).toInt()));
    cbUF->setCurrentIndex(cbUF->findData(f("idEstado")));
    cbCidade->setCurrentIndex(cbCidade->findData(f("idCidade")));
}

void TfrmClienteVAREJO::takeFields()
{
    if (!m_rules.editing())
        return;
    auto set = [this](const char* c, const QVariant& v) {
        const QString column = QString::fromLatin1(c);
        if (text(m_rules.field(column)) != text(v))
            m_rules.setField(column, v);
    };
    set("Nomcli", txtNome->text());
    set("Tipcli", cbPessoa->currentIndex());
    set("Cpf", txtcpf->text());
    set("Rg", txtRg->text());
    set("Cgc", txtCNPJ->text());
    set("Ie1", txtIe->text());
    set("InscMunicipal", txtIm->text());
    set("Nomfan", txtFantasia->text());
    set("End1", txtEndereco->text());
    set("Numero", txtNumero->text());
    set("BaiDados", txtBairro->text());
    set("Ref1", txtComplemento->text());
    set("Cep1", txtCep->text());
    set("Fon1", txtFone1->text());
    set("Fon2", txtFone2->text());
    set("Fax", txtFax->text());
    set("Email", txtEmail->text().toLower());
    set("HomePage", txtHomePage->text().toLower());
    set("ObsCliente", txtObs->toPlainText());
    set("idPais", cbPais->currentIndex() < 0 ? QVariant(0) : cbPais->currentData());
    set("idEstado", cbUF->currentIndex() < 0 ? QVariant(QStringLiteral("0")) : cbUF->currentData());
    set("idCidade", cbCidade->currentIndex() < 0 ? QVariant(QStringLiteral("0")) : cbCidade->currentData());
}

void TfrmClienteVAREJO::syncState()
{
    const auto& b = m_rules.buttons();
    cmdnovo->setEnabled(b.novo);
    cmdeditar->setEnabled(b.editar);
    cmdSalvar->setEnabled(b.confirmar);
    cmdCancelar->setEnabled(b.cancelar);
    cmdExcluir->setEnabled(b.excluir);
    cmdfechar->setEnabled(b.fechar);
    for (QWidget* w : std::as_const(m_recordFields))
        w->setEnabled(m_rules.editing());
}

void TfrmClienteVAREJO::runSearch()
{
    const int rows = m_rules.pesquisar(TfrmClienteVAREJORules::SearchBy(cbPesquisa->currentIndex()), txtPesquisa->text());
    grdPesquisa->setRowCount(rows);
    const char* columns[] = {"Codcli", "Nomcli", "Fon1", "End1", "Ref1", "Bai", "Cep1", "Dtacad"};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 8; ++c)
            grdPesquisa->setItem(r, c, new QTableWidgetItem(text(m_rules.searchRows().at(r).value(QString::fromLatin1(columns[c])))));
    if (rows > 0)
        grdPesquisa->setCurrentCell(0, 0);
}
