/*
 * Builds the full customer window and moves one record between its widgets and the rules object. A
 * table of bindings ties each record column to a widget and a kind; showRecord walks it to fill
 * the boxes and takeFields walks it to hand changed values back, so neither knows single fields.
 * The usual cycle is a call on the rules, then fillLists, showRecord and syncState, in that order,
 * because combos need their entries before a value can be chosen and enabling depends on the
 * rules' editing state. Rights are asked for when a page is entered, and a postal code is looked
 * up in the background and merged into what was typed meanwhile.
 */
#include "backoffice/registers/ui/TfrmClienteVAREJO.h"
#include "core/Prompt.h"
#include "core/forms/TfrmPadraoRules.h"

#include "backoffice/registers/ui/CustomerScreenParts.h"
#include "backoffice/registers/ui/RecordBoxes.h"

#include "core/Db.h"
#include "core/Money.h"
#include "core/TNucleo.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/ScreenFit.h"
#include "core/ui/TextBoxGuard.h"
#include "core/access/ui/TfrmLogin.h"

#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QComboBox>
#include <QGroupBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The pattern accepts an empty box too. That matters because Qt holds back returnPressed and
// editingFinished while a validator finds the text unacceptable, so a box left blank still sends
// them. A max of 0 leaves the length as Qt sets it.
QLineEdit* digitsOnly(QLineEdit* e, int max = 0)
{
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    if (max > 0)
        e->setMaxLength(max);
    return e;
}

// NULL and an empty text both come out empty here, so a caller that must tell them apart has to
// test isNull as well, as takeFields does.
QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Returns the widget it was given, in its own type, so creating, naming and assigning fit in one
// expression.
template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Upper case as typed (e-mail and home page stay as they are).
void upperCase(QLineEdit* e)
{
    // textEdited comes from the user's typing and not from setText, so the handler does not call
    // itself and values shown from the record keep their case. setText sends the cursor to the
    // end, hence the saved position: an x typed between AB and CD leaves the cursor at 3, after
    // the X, instead of at 5.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
}

} // namespace

// Creates the widgets but loads no record; that waits for showEvent. Members are constructed in
// the order the class declares them, whatever the order written here, and m_rules is handed
// m_customers while m_tabs is handed both.
TfrmClienteVAREJO::TfrmClienteVAREJO(TNucleo& nucleo, const QString& system, const QString& user, const QString& profile, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_system(system), m_user(user), m_customers(nucleo),
      m_rules(nucleo, m_customers, system, user, profile), m_tabs(nucleo, m_customers, m_rules, profile), m_vehicles(nucleo), m_postal(PostalCodeLookup::fromConfig())
{
    setWindowTitle(TfrmClienteVAREJORules::caption());
    setObjectName(QStringLiteral("frmClienteVAREJO"));
    m_rules.requestAccess = [](const QString& right) { return RequestAccessPermission(2, 6, right); };
    build();
    // a value too long for its column is refused naming its box
    m_rules.fieldCaption = [this](const QString& column) {
        // The table is searched when the rules ask, not when the hook is set. Case is ignored, so
        // NOMCLI finds the binding of Nomcli and gives the caption of the name box; a column
        // without a box gives an empty caption.
        for (const Binding& b : std::as_const(m_bindings))
            if (b.column.compare(column, Qt::CaseInsensitive) == 0)
                return coreui::boxCaption(b.widget);
        return QString();
    };
    // as large as a 1366 x 768 screen takes; the pages scroll
    resize(960, 700);
}

// Runs once, from the constructor, and its order counts. Every widget must exist before its bind
// call, since the table stores the pointer as it is at that moment, and the loops near the end
// that watch for typing find just the widgets already created under this window.
void TfrmClienteVAREJO::build()
{
    auto* root = new QVBoxLayout(this);
    auto* header = new QFormLayout;
    txtCodigo = named(new QLineEdit(this), "txtCodigo");
    // The code is not in the binding table: showRecord fills it on its own and takeFields does not
    // hand it back.
    txtCodigo->setReadOnly(true);
    txtNome = named(new QLineEdit(this), "txtNome");
    upperCase(txtNome);
    header->addRow(QStringLiteral("Código"), txtCodigo);
    header->addRow(QStringLiteral("Nome"), txtNome);
    root->addLayout(header);

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabs"));
    // the record's fields on one page that scrolls, so the buttons below
    // stay on a 1366 x 768 screen
    auto* data = new QWidget;
    data->setObjectName(QStringLiteral("tabDados"));
    auto* dataBody = screenfit::scrollBody(data);
    auto* columns = new QVBoxLayout(dataBody);
    auto* identity = new QGroupBox(dataBody);
    auto* dl = new QFormLayout(identity);
    cbPessoa = named(new QComboBox(identity), "cbPessoa");
    cbPessoa->addItems({QStringLiteral("Física"), QStringLiteral("Jurídica")});
    txtcpf = named(new QLineEdit(identity), "txtcpf");
    inputboxes::cpf(txtcpf);
    txtRg = named(digitsOnly(new QLineEdit(identity), 20), "txtRg");
    txtCNPJ = named(new QLineEdit(identity), "txtCNPJ");
    inputboxes::cnpj(txtCNPJ);
    txtIe = named(new QLineEdit(identity), "txtIe");
    inputboxes::stateRegistration(txtIe);
    txtIm = named(new QLineEdit(identity), "txtIm");
    inputboxes::stateRegistration(txtIm);
    cbCategoria = named(new QComboBox(identity), "cbCategoria");
    txtFantasia = named(new QLineEdit(identity), "txtFantasia");
    txtFantasia->setMaxLength(60);
    upperCase(txtFantasia);
    dl->addRow(QStringLiteral("Pessoa ?"), cbPessoa);
    dl->addRow(QStringLiteral("*CPF"), txtcpf);
    dl->addRow(QStringLiteral("*RG"), txtRg);
    dl->addRow(QStringLiteral("*CNPJ"), txtCNPJ);
    dl->addRow(QStringLiteral("*I.E."), txtIe);
    dl->addRow(QStringLiteral("*I.M."), txtIm);
    dl->addRow(QStringLiteral("Categoria"), cbCategoria);
    dl->addRow(QStringLiteral("Nome Fantasia"), txtFantasia);
    chkInativo = named(new QCheckBox(QStringLiteral("INATIVO DESDE"), identity), "chkInativo");
    txtDtaInativo = named(new QLineEdit(identity), "txtDtaInativo");
    inputboxes::date(txtDtaInativo);
    // its row's label is the tick box: the refusals name it so
    coreui::limitBox(txtDtaInativo, 0, QStringLiteral("INATIVO DESDE"));
    txtMotivoInativo = named(new QLineEdit(identity), "txtMotivoInativo");
    txtMotivoInativo->setMaxLength(50);
    upperCase(txtMotivoInativo);
    dl->addRow(chkInativo, txtDtaInativo);
    dl->addRow(QStringLiteral("MOTIVO"), txtMotivoInativo);
    columns->addWidget(identity);

    auto* address = new QGroupBox(QStringLiteral("Endereço"), dataBody);
    auto* al = new QFormLayout(address);
    lblCadastro = new QLabel(address);
    lblCadastro->setObjectName(QStringLiteral("lblCadastro"));
    al->addRow(lblCadastro);
    txtEndereco = named(new QLineEdit(address), "txtEndereco");
    txtEndereco->setMaxLength(50);
    txtNumero = named(new QLineEdit(address), "txtNumero");
    txtNumero->setMaxLength(20);
    txtBairro = named(new QLineEdit(address), "txtBairro");
    txtComplemento = named(new QLineEdit(address), "txtComplemento");
    for (QLineEdit* e : {txtEndereco, txtNumero, txtBairro, txtComplemento})
        upperCase(e);
    cbPais = named(new QComboBox(address), "cbPais");
    cbUF = named(new QComboBox(address), "cbUF");
    cbCidade = named(new QComboBox(address), "cbCidade");
    txtCep = named(new QLineEdit(address), "txtCep");
    inputboxes::cep(txtCep);
    txtFone1 = named(new QLineEdit(address), "txtFone1");
    txtFone2 = named(new QLineEdit(address), "txtFone2");
    txtFax = named(new QLineEdit(address), "txtFax");
    for (QLineEdit* e : {txtFone1, txtFone2, txtFax})
        inputboxes::phone(e);
    txtEmail = named(new QLineEdit(address), "txtEmail");
    txtHomePage = named(new QLineEdit(address), "txtHomePage");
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
    auto* consents = new QHBoxLayout;
    chkWhatsapp = named(new QCheckBox(QStringLiteral("Whatsapp"), address), "chkWhatsapp");
    chkSms = named(new QCheckBox(QStringLiteral("SMS"), address), "chkSms");
    chkEmail = named(new QCheckBox(QStringLiteral("Email"), address), "chkEmail");
    chkTelefonema = named(new QCheckBox(QStringLiteral("Telefonema"), address), "chkTelefonema");
    chkCarta = named(new QCheckBox(QStringLiteral("Carta"), address), "chkCarta");
    for (QCheckBox* c : {chkWhatsapp, chkSms, chkEmail, chkTelefonema, chkCarta})
        consents->addWidget(c);
    al->addRow(consents);
    columns->addWidget(address);

    auto* birthday = new QGroupBox(QStringLiteral("Aniversário"), dataBody);
    auto* bl = new QHBoxLayout(birthday);
    txtDia = named(digitsOnly(new QLineEdit(birthday), 2), "txtDia");
    txtMes = named(digitsOnly(new QLineEdit(birthday), 2), "txtMes");
    txtAno = named(digitsOnly(new QLineEdit(birthday), 4), "txtAno");
    // The labels go through fromUtf8 because the one for the month has an accented letter, which
    // fromLatin1 would turn into two wrong characters.
    for (auto [label, e] : {std::pair{"Dia", txtDia}, std::pair{"Mês", txtMes}, std::pair{"Ano", txtAno}}) {
        bl->addWidget(new QLabel(QString::fromUtf8(label), birthday));
        bl->addWidget(e);
    }
    // the three make one date: 31/02 is no birthday
    inputboxes::dateParts(txtDia, txtMes, txtAno, QStringLiteral("Aniversário"));
    bl->addStretch(1);
    columns->addWidget(birthday);
    columns->addStretch(1);
    tabs->addTab(data, QStringLiteral("Dados Cadastrais"));
    // Also creates the widgets of the finance and personal pages, which the bind calls further
    // down need.
    tabs->addTab(buildAdditional(), QStringLiteral("Adicionai&s"));

    auto* notes = new QWidget;
    auto* nl = new QVBoxLayout(notes);
    nl->addWidget(new QLabel(QStringLiteral("OBSERVAÇÕES SOBRE O CLIENTE"), notes));
    txtObs = new QTextEdit(notes);
    nl->addWidget(txtObs);
    tabs->addTab(notes, QStringLiteral("&Histórico"));

    auto* search = new QWidget;
    auto* sl = new QVBoxLayout(search);
    cbPesquisa = new QComboBox(search);
    // The position in this list is the search value: runSearch and the mask choice below both cast
    // the index to SearchBy. A new entry has to take the same place here as in that enum.
    cbPesquisa->addItems({QStringLiteral("Nome"), QStringLiteral("Fantasia"), QStringLiteral("Código"), QStringLiteral("Endereço"),
                          QStringLiteral("Bairro"), QStringLiteral("Matricula"), QStringLiteral("Convênio"), QStringLiteral("CNPJ"),
                          QStringLiteral("CPF"), QStringLiteral("Cidade"), QStringLiteral("Desde")});
    auto* searchBy = new QLabel(QStringLiteral("&Pesquisar por:"), search);
    searchBy->setBuddy(cbPesquisa);
    sl->addWidget(searchBy);
    txtPesquisa = new QLineEdit(search);
    txtPesquisa->setObjectName(QStringLiteral("txtPesquisa"));
    // Enter runs the search and the focus stays for the next one
    formkeys::keepOnEnter(txtPesquisa);
    upperCase(txtPesquisa);
    grdPesquisa = customerui::searchGrid(search);
    sl->addWidget(cbPesquisa);
    sl->addWidget(txtPesquisa);
    sl->addWidget(grdPesquisa);
    buildAccountTabs();
    // The tab handler below captures this index by value, so a page inserted ahead of this one
    // later would make it stand for the wrong page.
    const int searchTab = tabs->addTab(search, QStringLiteral("Cons&ulta"));
    root->addWidget(tabs);

    customerui::RecordButtons record;
    root->addLayout(customerui::recordButtons(this, record));
    // recordButtons has filled the struct with the buttons it made; the pointers are copied to
    // members because the connections here and syncState use them afterwards.
    cmdnovo = record.novo;
    cmdeditar = record.editar;
    cmdSalvar = record.confirmar;
    cmdCancelar = record.cancelar;
    cmdExcluir = record.excluir;
    cmdfechar = record.fechar;

    using B = Binding;
    // The kind picks both the conversion and the static_cast in showRecord and takeFields. Nothing
    // checks it against the widget, so a kind that does not suit the widget's class is undefined
    // behaviour: Text, Lower, Number, Amount, Date and Masked need a QLineEdit, Check a QCheckBox,
    // the two Combo kinds a QComboBox and Memo a QTextEdit.
    bind("Nomcli", txtNome, B::Text);
    // ComboIndex stores the position itself: 0 for Física, 1 for Jurídica. Reordering the entries
    // of such a box changes what records already stored mean.
    bind("Tipcli", cbPessoa, B::ComboIndex);
    bind("Cpf", txtcpf, B::Masked);
    bind("Rg", txtRg, B::Text);
    bind("Cgc", txtCNPJ, B::Masked);
    bind("Ie1", txtIe, B::Masked);
    bind("InscMunicipal", txtIm, B::Masked);
    bind("idCategoria", cbCategoria, B::ComboData);
    bind("Nomfan", txtFantasia, B::Text);
    bind("Inativo", chkInativo, B::Check);
    bind("DtaInativo", txtDtaInativo, B::Date);
    bind("MotivoInativo", txtMotivoInativo, B::Text);
    bind("Diaanv", txtDia, B::Number);
    bind("Mesanv", txtMes, B::Number);
    bind("Anoanv", txtAno, B::Number);
    bind("End1", txtEndereco, B::Text);
    bind("Numero", txtNumero, B::Text);
    bind("BaiDados", txtBairro, B::Text);
    bind("Ref1", txtComplemento, B::Text);
    bind("idPais", cbPais, B::ComboData);
    bind("idEstado", cbUF, B::ComboData);
    bind("idCidade", cbCidade, B::ComboData);
    bind("Cep1", txtCep, B::Masked);
    bind("Fon1", txtFone1, B::Masked);
    bind("Fon2", txtFone2, B::Masked);
    bind("Fax", txtFax, B::Masked);
    // Lower shows the text as stored and lowers it on the way back, so capitals typed here stay
    // visible until the record is shown again.
    bind("Email", txtEmail, B::Lower);
    bind("HomePage", txtHomePage, B::Lower);
    bind("ReceberWathsapp", chkWhatsapp, B::Check);
    bind("ReceberSMS", chkSms, B::Check);
    bind("ReceberEmail", chkEmail, B::Check);
    bind("ReceberFone", chkTelefonema, B::Check);
    bind("ReceberCarta", chkCarta, B::Check);
    bind("Carteira", cbBonus, B::ComboIndex);
    bind("VlrBonus", txtVlrBonus, B::Amount);
    bind("TipAss", cbConveniado, B::ComboIndex);
    bind("CodAss", txtCodAss, B::Text);
    bind("Codmat", txtCodmat, B::Text);
    bind("Limite", txtLimite, B::Amount);
    bind("PrazoCred", txtPrazoCred, B::Number);
    bind("ParcCred", txtParcCred, B::Number);
    bind("LimiteCred", txtLimiteCred, B::Amount);
    bind("DescCred", txtDescCred, B::Amount);
    bind("FecConvQuinz", chkQuinzenal, B::Check);
    bind("AposFec", chkAposFec, B::Check);
    bind("AposEnt", chkAposEnt, B::Check);
    bind("DescAuto", chkDescAuto, B::Check);
    bind("PedAutorizacao", chkPedAutorizacao, B::Check);
    bind("OrdLisConv", cbListarPor, B::ComboIndex);
    bind("TipoExpConv", txtTipoExp, B::Number);
    bind("Desconto", txtDesconto, B::Amount);
    bind("Dtaven", txtDtaven, B::Number);
    bind("Dtaent", txtDtaent, B::Number);
    bind("Dtafec", txtDtafec, B::Number);
    bind("idConta", cbConta, B::ComboData);
    bind("Profissao", txtProfissao, B::Text);
    bind("LocalTrabalho", txtLocalTrabalho, B::Text);
    bind("NomePai", txtPai, B::Text);
    bind("NomeMae", txtMae, B::Text);
    bind("NomeContato", txtContato, B::Text);
    bind("idGenero", cbGenero, B::ComboData);
    bind("ObsCliente", txtObs, B::Memo);

    // Enter moves on through the fields; Enter in the year goes to Confirmar,
    // and on the two agreement boxes to the next tab
    formkeys::EnterMovesOn(this);
    connect(txtAno, &QLineEdit::returnPressed, this, [this] { formkeys::focusField(cmdSalvar); });
    for (QCheckBox* c : {chkDescAuto, chkPedAutorizacao})
        c->installEventFilter(this);
    // These signals also come while showRecord sets the boxes, so followChoices can run several
    // times for one record. It just derives state from the widgets and the rules, so repeating it
    // does no harm.
    connect(chkInativo, &QCheckBox::toggled, this, [this] { followChoices(); });
    connect(cbBonus, &QComboBox::currentIndexChanged, this, [this] { followChoices(); });
    connect(cbConveniado, &QComboBox::currentIndexChanged, this, [this] { followChoices(); });
    connect(txtCodAss, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also comes when the focus leaves, so it has to be ignored while a record
        // is merely looked at. isHidden is used rather than isVisible because it tells whether
        // followChoices hid this box, whereas isVisible is also false when another tab is in
        // front.
        if (!m_rules.editing() || txtCodAss->isHidden())
            return;
        // The text goes to the rules in a local variable, and the box is written again just when
        // they answer true.
        QString t = txtCodAss->text();
        if (m_rules.dbedtCodassExit(t))
            txtCodAss->setText(t);
    });
    connect(cbPessoa, &QComboBox::currentIndexChanged, this, [this] { followChoices(); });
    // activated comes when the user picks an entry, not when code sets one, so filling the lists
    // or showing a record does not read the municipalities again from here.
    connect(cbUF, &QComboBox::activated, this, [this] { fillMunicipalities(); });
    // the state box left after a state was keyed: its municipalities too
    onLeaving(cbUF, [this] { fillMunicipalities(); });
    // The rules get the value in its stored form, not as the mask displays it. When they refuse it
    // the focus returns to the box; outside editing nothing is checked, so browsing cannot be held
    // up. The CNPJ below works the same way.
    connect(txtcpf, &QLineEdit::editingFinished, this, [this] {
        if (m_rules.editing() && !m_rules.txtcpfExit(inputboxes::stored(txtcpf)))
            txtcpf->setFocus();
    });
    connect(txtCNPJ, &QLineEdit::editingFinished, this, [this] {
        if (m_rules.editing() && !m_rules.txtCNPJExit(inputboxes::stored(txtCNPJ)))
            txtCNPJ->setFocus();
    });
    connect(txtCep, &QLineEdit::returnPressed, this, [this] { lookUpPostalCode(); });
    connect(txtPesquisa, &QLineEdit::returnPressed, this, [this] { runSearch(); });
    connect(cbPesquisa, &QComboBox::activated, this, [this](int index) {
        using S = TfrmClienteVAREJORules::SearchBy;
        const auto by = S(index);
        // In a Qt mask 9 is a required digit and 0 an optional one, and Enter is signalled once
        // the required places are filled. A CPF or CNPJ may thus be searched by its first digits,
        // while a date needs its day and month. An empty mask lifts the restriction for the other
        // searches.
        txtPesquisa->setInputMask(by == S::Cnpj ? QStringLiteral("00.000.000/0000-00;_")
                                  : by == S::Cpf ? QStringLiteral("000.000.000-00;_")
                                  : by == S::Desde ? QStringLiteral("99/99/0000;_")
                                                   : QString());
        // What was typed for the previous kind of search seldom fits the new mask, so the box
        // starts empty.
        txtPesquisa->clear();
        txtPesquisa->setFocus();
    });
    // Runs on each change of page, also when code changes it. Leaving the search page loads the
    // chosen customer first, then come the rights of the page entered and the work of the account
    // pages.
    connect(tabs, &QTabWidget::currentChanged, this, [this, searchTab, notes](int index) {
        if (m_previousTab == searchTab && index != searchTab && grdPesquisa->rowCount() > 0) {
            // With no current row the grid reports -1, which becomes 0, so the first customer
            // found is taken. The test on rowCount makes sure that row exists.
            m_rules.TakeSearchRow(std::max(0, grdPesquisa->currentRow()));
            fillLists();
            showRecord();
        }
        // The notes page stays open even when the right is refused; what is lost is the use of the
        // text box.
        if (tabs->widget(index) == notes)
            checkRight(m_history, [this] { return m_rules.HistoryTabAllowed(); }, [this] { txtObs->setEnabled(false); });
        // When the finance sub-tab is already the current one, entering the outer page sends no
        // change from the inner tabs, so the right has to be checked from here as well.
        if (tabs->widget(index) == tabsAdicionais->parentWidget() && tabsAdicionais->currentIndex() == 0)
            checkFinanceRight();
        accountTabEntered(tabs->widget(index));
        // Set last, because the test at the top needs the page that was left.
        m_previousTab = index;
    });
    connect(cmdnovo, &QPushButton::clicked, this, [this] {
        m_rules.cmdnovoClick();
        // The lists are filled before the record is shown: showRecord picks an entry by its data,
        // and a refill afterwards would throw that choice away.
        fillLists();
        showRecord();
        syncState();
        tabs->setCurrentIndex(0);
        txtNome->setFocus();
        // A new record starts with nothing typed, so the window can be closed without a question
        // until the first keystroke.
        m_typed = false;
    });
    connect(cmdeditar, &QPushButton::clicked, this, [this] {
        // The record on screen stays the same, so it is not shown again; syncState is enough to
        // open its boxes.
        m_rules.cmdeditarClick();
        syncState();
        tabs->setCurrentIndex(0);
        txtNome->setFocus();
        // Typing in the search box sets the flag too, since the loops below connect every line
        // edit. Clearing it here keeps that from counting as a change to the record.
        m_typed = false;
    });
    // what the operator typed into the record
    const auto typed = [this] { m_typed = true; };
    // These are signals of user action, so filling the boxes from code does not mark the record as
    // changed. A widget created after this point would not be watched.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        connect(e, &QLineEdit::textEdited, this, typed);
    for (QComboBox* c : findChildren<QComboBox*>())
        connect(c, &QComboBox::activated, this, typed);
    for (QCheckBox* c : findChildren<QCheckBox*>())
        connect(c, &QCheckBox::clicked, this, typed);
    connect(cmdCancelar, &QPushButton::clicked, this, [this] {
        // Cancelar discards the pending record at once; Esc asks first
        m_typed = false;
        m_rules.cmdCancelarClick();
        showRecord();
        syncState();
    });
    // The order is check, take, save. takeFields turns an amount it cannot read into a default
    // Money and an impossible date into NULL, so checkBoxes has to stop the save before that. The
    // rules see what is in the boxes only through takeFields.
    connect(cmdSalvar, &QPushButton::clicked, this, [this] {
        // a date that does not exist or an amount with a letter: nothing saved
        if (!inputboxes::checkBoxes(this))
            return;
        takeFields();
        if (!m_rules.cmdSalvarClick()) {
            // on the first tab the focus goes to the field missing
            if (tabs->currentIndex() == 0)
                for (const Binding& b : std::as_const(m_bindings))
                    if (b.column.compare(m_rules.missingField(), Qt::CaseInsensitive) == 0)
                        b.widget->setFocus();
            // After a refused save m_typed stays set and the boxes keep their text, so closing
            // still asks before the entry is given up.
            syncState();
            return;
        }
        // The record is read back from the rules, so the code and the two dates in the heading
        // show what they hold after the save.
        fillLists();
        showRecord();
        syncState();
        m_typed = false;
    });
    connect(cmdExcluir, &QPushButton::clicked, this, [this] {
        // When the rules answer false the screen is left exactly as it was.
        if (m_rules.cmdExcluirClick()) {
            showRecord();
            syncState();
        }
    });
    // Goes through the same reject as Esc, so this button asks about unsaved typing too.
    connect(cmdfechar, &QPushButton::clicked, this, &QDialog::reject);
}

// Loads the record when the window first appears. A show event also comes when a minimised window
// is restored; without the flag that would run FormShow again and replace what was being typed.
// FormShow comes first because the lists, the record and the button states are all read from the
// rules.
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
    tabsAdicionais->setCurrentIndex(0);
    // opened for a new customer: the cursor in the first box, as after Novo
    if (m_rules.editing())
        formkeys::focusField(txtNome);
}

// Esc and the window's close button reach this as well as Fechar. The question comes only with
// something typed during an edit. Answering no returns before QDialog::reject, so the window stays
// open with its boxes untouched; answering yes cancels the pending record before closing.
void TfrmClienteVAREJO::reject()
{
    if (m_typed && m_rules.editing()) {
        if (!prompts::confirm(TfrmPadraoRules::discardQuestion(), QString(), false))
            return;
        m_typed = false;
        m_rules.cmdCancelarClick();
    }
    QDialog::reject();
}

// Asks for the address of the code in the box and merges the answer later. The answer passes
// through the record, not straight to the boxes, so the window must first save what it shows into
// the rules, then show the record anew, and finally put back text, focus and cursor.
void TfrmClienteVAREJO::lookUpPostalCode()
{
    // an empty ZIP code is passed over: nothing to look up
    const QString code = inputboxes::stored(txtCep);
    // The last test keeps a second Enter on the same code from starting a second lookup while the
    // first is still out.
    if (code.isEmpty() || !m_rules.editing() || code == m_postalPending)
        return;
    // the service answers in the background: Enter goes on to the next
    // box and what is typed meanwhile stays where it was typed
    m_postalPending = code;
    // A copy of every line edit's text at the moment of asking. Comparing it with the boxes when
    // the answer comes tells which ones were typed into meanwhile.
    QHash<QLineEdit*, QString> before;
    for (QLineEdit* e : findChildren<QLineEdit*>())
        before.insert(e, e->text());
    m_postal.lookUpInBackground(code, this, [this, code, before](const PostalCodeLookup::Result& answer) {
        // Cleared only by its own answer. If one code was asked and then another, the late answer
        // to the first must not make the second look finished.
        if (m_postalPending == code)
            m_postalPending.clear();
        // the record left, or another code typed since: the answer is old
        if (!m_rules.editing() || inputboxes::stored(txtCep) != code)
            return;
        // the boxes typed into while the service was asked keep their text
        QHash<QLineEdit*, QString> typed;
        // The pointers are from the time of asking, so each is looked up among the living children
        // before it is used. Example: the district box was empty when the code was sent and now
        // holds CENTRO; the texts differ, so CENTRO is kept and will win over the answer.
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (findChildren<QLineEdit*>().contains(it.key()) && it.key()->text() != it.value())
                typed.insert(it.key(), it.key()->text());
        // Noted before the refresh, because refilling boxes moves their cursor and switching
        // widgets on and off can move the focus.
        QWidget* focus = QApplication::focusWidget();
        auto* focusBox = qobject_cast<QLineEdit*>(focus);
        const int cursor = focusBox ? focusBox->cursorPosition() : 0;
        // Puts the current boxes into the record before the answer is laid over it; otherwise
        // showRecord below would bring back old values in boxes the answer does not concern,
        // combos and check boxes included.
        takeFields();
        m_rules.TakePostalCodeAnswer(code, answer);
        // The lists are read again because the answer may bring a city whose state is not the one
        // the municipalities were loaded for.
        fillLists();
        showRecord();
        syncState();
        // Comes after showRecord, which has just overwritten these boxes. The texts reach the
        // record with the next takeFields.
        for (auto it = typed.cbegin(); it != typed.cend(); ++it)
            it.key()->setText(it.value());
        if (focus && isAncestorOf(focus) && focus->isVisible()) {
            // A line edit selects its whole text when it gets the focus by Tab, and the next key
            // would then replace it. This reason does not select, and the cursor is set afterwards
            // so that typing goes on where it was.
            focus->setFocus(Qt::ActiveWindowFocusReason);
            if (focusBox)
                focusBox->setCursorPosition(cursor);
        }
    });
}

// Refills the combos whose entries come from the rules. The two numbers are column positions in
// the rows, first the one shown and then the one kept as the entry's data, so they depend on the
// column order of the rules' queries.
void TfrmClienteVAREJO::fillLists()
{
    auto fill = [](QComboBox* c, const QList<QSqlRecord>& rows, int shown, int data) {
        // Clearing drops the current choice, and Qt makes the first entry added current. The
        // combos therefore say nothing about the record until showRecord has run, and takeFields
        // must not be called in between.
        c->clear();
        for (const QSqlRecord& r : rows)
            c->addItem(r.value(shown).toString(), r.value(data));
    };
    fill(cbPais, m_rules.countries(), 1, 0);
    // A state's data is column 2, the value fillMunicipalities later passes to
    // ReloadMunicipalities.
    fill(cbUF, m_rules.states(), 0, 2);
    fill(cbCidade, m_rules.municipalities(), 1, 0);
    fill(cbCategoria, m_rules.categories(), 1, 0);
    fill(cbGenero, m_rules.genders(), 1, 0);
    fill(cbConta, m_rules.accounts(), 2, 0);
}

// Reads the cities of the state now chosen and rebuilds just that combo, leaving the other lists
// and their choices alone.
void TfrmClienteVAREJO::fillMunicipalities()
{
    m_rules.ReloadMunicipalities(cbUF->currentData().toString());
    // the city chosen stays when it lies in the state
    const QVariant kept = cbCidade->currentData();
    cbCidade->clear();
    for (const QSqlRecord& r : m_rules.municipalities())
        cbCidade->addItem(r.value(1).toString(), r.value(0));
    // findData gives -1 for a city outside the new state, which leaves the box without a choice;
    // takeFields then writes 0, counted as missing, rather than a city of the wrong state.
    if (kept.isValid())
        cbCidade->setCurrentIndex(cbCidade->findData(kept));
}

// Fills every box from the rules' current record and changes nothing in it. Combos with data must
// already have their entries, so fillLists comes first whenever the lists may have changed.
void TfrmClienteVAREJO::showRecord()
{
    txtCodigo->setText(text(m_rules.field(QStringLiteral("Codcli"))));
    // A NULL date gives an empty text, so a record without dates still gets its two captions.
    const auto day = [this](const char* column) {
        const QVariant v = m_rules.field(QString::fromLatin1(column));
        return v.isNull() ? QString() : db::toDateTime(v).toString(QStringLiteral("dd/MM/yyyy"));
    };
    lblCadastro->setText(QStringLiteral("CADASTRO: ") + day("Dtacad") + QStringLiteral("     ATUALIZ.: ") + day("Dtaatu"));
    showPurchasesFilter();
    for (const Binding& b : std::as_const(m_bindings)) {
        const QVariant v = m_rules.field(b.column);
        switch (b.kind) {
        case Binding::Text:
        case Binding::Lower:
        case Binding::Number: static_cast<QLineEdit*>(b.widget)->setText(text(v)); break;
        // NULL is passed on as no amount, which keeps an unknown limit distinct from a limit of
        // zero.
        case Binding::Amount:
            inputboxes::showAmount(static_cast<QLineEdit*>(b.widget), v.isNull() ? std::nullopt : std::optional<Money>(Money::fromDb(v)));
            break;
        case Binding::Date: {
            const QDate d = v.isNull() ? QDate() : db::toDateTime(v).date();
            inputboxes::show(static_cast<QLineEdit*>(b.widget), d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString());
            break;
        }
        case Binding::Masked: inputboxes::show(static_cast<QLineEdit*>(b.widget), text(v)); break;
        // NULL converts to 0 and leaves the box unticked, as does any number other than 1.
        case Binding::Check: static_cast<QCheckBox*>(b.widget)->setChecked(v.toInt() == 1); break;
        // NULL and negative values fall to 0, the first entry.
        case Binding::ComboIndex: static_cast<QComboBox*>(b.widget)->setCurrentIndex(std::max(0, v.toInt())); break;
        // Compared as text, because the list and the record come from different queries and may
        // carry one key in different types: the number 35 and the text 35 match. The first match
        // ends the loop, and without one the index stays -1 and the box shows no choice.
        case Binding::ComboData: {
            auto* c = static_cast<QComboBox*>(b.widget);
            int i = -1;
            for (int k = 0; k < c->count() && i < 0; ++k)
                if (text(c->itemData(k)) == text(v))
                    i = k;
            c->setCurrentIndex(i);
            break;
        }
        case Binding::Memo: static_cast<QTextEdit*>(b.widget)->setPlainText(text(v)); break;
        }
    }
    // The combos and tick boxes signal only when their value changes. A record with the same
    // choices as the last one would send nothing, so the dependent boxes are settled here in any
    // case.
    followChoices();
}

// Adds a row to the table and prepares the box for its kind. Rows are walked in the order they
// were added, both when showing and when taking.
void TfrmClienteVAREJO::bind(const char* column, QWidget* widget, Binding::Kind kind)
{
    m_bindings.append({QString::fromLatin1(column), widget, kind});
    if (kind == Binding::Amount)
        inputboxes::amount(static_cast<QLineEdit*>(widget));
    // a masked box stores its digits, a number or an amount its value: only
    // a text goes to its column as typed
    if (kind == Binding::Text || kind == Binding::Lower || kind == Binding::Memo)
        coreui::bindColumn(widget, QStringLiteral("Clientes"), QString::fromLatin1(column));
}

// Hands to the rules only the values that differ from the record, so columns nobody changed are
// not written. Outside editing it does nothing. Hidden and disabled boxes are read like the
// others.
void TfrmClienteVAREJO::takeFields()
{
    if (!m_rules.editing())
        return;
    for (const Binding& b : std::as_const(m_bindings)) {
        QVariant v;
        switch (b.kind) {
        case Binding::Text: v = static_cast<QLineEdit*>(b.widget)->text(); break;
        case Binding::Lower: v = static_cast<QLineEdit*>(b.widget)->text().toLower(); break;
        case Binding::Number: {
            // digits only: empty is no value
            const QString t = static_cast<QLineEdit*>(b.widget)->text().trimmed();
            // Leading zeros do not survive: 07 typed as a day is stored as 7 and shown as 7
            // afterwards. An empty box becomes NULL, not 0.
            v = t.isEmpty() ? QVariant() : QVariant(t.toInt());
            break;
        }
        case Binding::Amount: {
            const QString t = static_cast<QLineEdit*>(b.widget)->text().trimmed();
            // the save checked the box first (inputboxes::checkBoxes)
            v = t.isEmpty() ? QVariant() : inputboxes::amountOf(static_cast<QLineEdit*>(b.widget)).value_or(Money()).toDb();
            // Amounts are compared as money because their texts can differ for the same value, as
            // 10 and 10.00 do, and the text comparison at the end would take that for a change.
            // The continue goes on to the next binding, past setField.
            if (!m_rules.field(b.column).isNull() && !v.isNull() && Money::fromDb(m_rules.field(b.column)) == Money::fromDb(v))
                continue;
            break;
        }
        case Binding::Masked: v = inputboxes::stored(static_cast<QLineEdit*>(b.widget)); break;
        case Binding::Date: {
            const QDate d = inputboxes::dateOf(inputboxes::typed(static_cast<QLineEdit*>(b.widget)));
            // A date is stored at midnight. An old value of 14:30 on the same day would differ as
            // text, so the days alone are compared and the stored time is left as it is. Emptying
            // the box gives NULL, which differs from any stored day and is written.
            v = d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
            const QVariant old = m_rules.field(b.column);
            if ((old.isNull() && v.isNull()) || (!old.isNull() && db::toDateTime(old).date() == d))
                continue;
            break;
        }
        case Binding::Check: v = static_cast<QCheckBox*>(b.widget)->isChecked() ? 1 : 0; break;
        case Binding::ComboIndex: v = static_cast<QComboBox*>(b.widget)->currentIndex(); break;
        case Binding::ComboData: {
            auto* c = static_cast<QComboBox*>(b.widget);
            // For the other lists v stays invalid, so no category or account chosen is stored as
            // NULL. The three address lists get a zero instead, a number for the country and a
            // text for state and city.
            if (c->currentIndex() < 0) {
                // an empty choice of a required list counts as missing
                if (b.column == u"idPais")
                    v = 0;
                else if (b.column == u"idEstado" || b.column == u"idCidade")
                    v = QStringLiteral("0");
            } else {
                v = c->currentData();
            }
            break;
        }
        case Binding::Memo: v = static_cast<QTextEdit*>(b.widget)->toPlainText(); break;
        }
        // NULL and empty text look alike through text(), so the null state is compared too; a
        // change from one to the other then counts as a change.
        const QVariant old = m_rules.field(b.column);
        if (text(old) != text(v) || old.isNull() != v.isNull())
            m_rules.setField(b.column, v);
    }
}

// Shows or enables the boxes that depend on a choice made in another. Hiding one does not clear
// it: going from Física to Jurídica keeps the CPF in its box, and takeFields still hands it over.
void TfrmClienteVAREJO::followChoices()
{
    const bool person = cbPessoa->currentIndex() == 0;
    txtcpf->setVisible(person);
    txtRg->setVisible(person);
    txtCNPJ->setVisible(!person);
    txtIe->setVisible(!person);
    txtIm->setVisible(!person);
    txtVlrBonus->setVisible(cbBonus->currentIndex() == 1);
    const bool agreement = cbConveniado->currentIndex() == 1;
    txtCodAss->setVisible(agreement);
    txtCodmat->setVisible(agreement);
    txtLimite->setVisible(agreement);
    // Both conditions are needed: the tick box may be set on a record that is only being looked
    // at, and its date and reason must stay closed then.
    txtDtaInativo->setEnabled(m_rules.editing() && chkInativo->isChecked());
    txtMotivoInativo->setEnabled(m_rules.editing() && chkInativo->isChecked());
}

// Brings buttons, boxes and tabs in line with the rules' state, and has to run after each call
// that may start or end an edit. Later steps narrow what earlier ones opened, so their order
// matters.
void TfrmClienteVAREJO::syncState()
{
    customerui::applyButtons({cmdnovo, cmdeditar, cmdSalvar, cmdCancelar, cmdExcluir, cmdfechar}, m_rules.buttons());
    // Boxes whose column does not follow editing stay enabled throughout; the rest are open during
    // an edit and closed otherwise.
    for (const Binding& f : std::as_const(m_bindings))
        f.widget->setEnabled(!TfrmClienteVAREJORules::followsEditing(f.column) || m_rules.editing());
    // The loop above has just enabled the notes again, so an earlier refusal is applied once more.
    if (m_history.refused)
        txtObs->setEnabled(false);
    // with no customer shown (an empty register) the pages of a customer's
    // account have nobody's account to show: Enter does not walk into them
    const bool someone = m_rules.loaded() || m_rules.editing();
    // Pages are found by pointer, not by number, so the order in which the tabs were added does
    // not matter here.
    for (QWidget* page : {tabCompras, tabPagamentos, tabBonus, tabFidelidade, tabVeiculos})
        tabs->setTabEnabled(tabs->indexOf(page), someone);
    // Last, because the loop opened the inactivity date and reason on editing alone, without
    // looking at the tick box.
    followChoices();
}

void TfrmClienteVAREJO::checkFinanceRight()
{
    // Index 0 is Financeiro, the first sub-tab added in buildAdditional. After a refusal it can no
    // longer be entered.
    checkRight(m_finance, [this] { return m_rules.FinanceTabAllowed(); }, [this] { tabsAdicionais->setTabEnabled(0, false); });
}

// Asks once per entry whether a page may be used and closes it on refusal. A refusal is remembered
// and not asked about again; a permission is not remembered, so entering the page again repeats
// the check. The asking flag keeps a second question from being queued while one waits.
void TfrmClienteVAREJO::checkRight(RightCheck& check, const std::function<bool()>& allowed, const std::function<void()>& disable)
{
    if (check.refused || check.asking)
        return;
    // Holds check by reference and may run later, so the RightCheck passed in must be a member and
    // not a local. The window may have been closed before the timer fires; the isVisible test then
    // ends it without asking.
    const auto decide = [this, &check, allowed, disable] {
        check.asking = false;
        if (check.refused || !isVisible() || allowed())
            return;
        check.refused = true;
        disable();
    };
    // When the profile decides, the check is made at once, with no need to wait for the event
    // loop.
    if (m_rules.rightsFromProfile()) {
        decide();
        return;
    }
    // the supervisor's window comes once the page is entered, the keys
    // that entered it done
    check.asking = true;
    // The window is the timer's context object, so if it is destroyed first the call is dropped.
    QTimer::singleShot(0, this, decide);
}

// Returns a page without a parent; addTab in the caller takes ownership. tabsAdicionais must stay
// a direct child of that page, since the handlers recognise the outer tab by its parentWidget.
QWidget* TfrmClienteVAREJO::buildAdditional()
{
    auto* page = new QWidget;
    auto* pl = new QVBoxLayout(page);
    tabsAdicionais = new QTabWidget(page);
    pl->addWidget(tabsAdicionais);

    auto* finance = new QWidget;
    auto* fl = new QFormLayout(screenfit::scrollBody(finance));
    // The order carries the meaning: Não is 0 and Sim is 1, stored as such, and followChoices
    // shows the dependent boxes at 1.
    auto yesNo = [finance] {
        auto* c = new QComboBox(finance);
        c->addItems({QStringLiteral("Não"), QStringLiteral("Sim")});
        return c;
    };
    cbBonus = yesNo();
    txtVlrBonus = new QLineEdit(finance);
    fl->addRow(QStringLiteral("Bônus"), cbBonus);
    fl->addRow(QStringLiteral("Valor Bônus"), txtVlrBonus);
    cbConveniado = yesNo();
    txtCodAss = new QLineEdit(finance);
    txtCodmat = new QLineEdit(finance);
    upperCase(txtCodmat);
    txtLimite = new QLineEdit(finance);
    fl->addRow(QStringLiteral("Conveniado"), cbConveniado);
    fl->addRow(QStringLiteral("Convênio"), txtCodAss);
    fl->addRow(QStringLiteral("Matrícula"), txtCodmat);
    fl->addRow(QStringLiteral("Limite Convênio"), txtLimite);
    auto* credit = new QGroupBox(QStringLiteral("Dados para Crediário"), finance);
    auto* cl = new QFormLayout(credit);
    txtPrazoCred = digitsOnly(new QLineEdit(credit));
    txtParcCred = digitsOnly(new QLineEdit(credit));
    txtLimiteCred = new QLineEdit(credit);
    txtDescCred = new QLineEdit(credit);
    cl->addRow(QStringLiteral("Intervalo"), txtPrazoCred);
    cl->addRow(QStringLiteral("Parcelas"), txtParcCred);
    cl->addRow(QStringLiteral("Limite(R$)"), txtLimiteCred);
    cl->addRow(QStringLiteral("Desconto(%)"), txtDescCred);
    fl->addRow(credit);
    auto* agreementTerms = new QGroupBox(QStringLiteral("Dados para Convênio"), finance);
    auto* gl = new QFormLayout(agreementTerms);
    chkQuinzenal = new QCheckBox(QStringLiteral("Fechamento Quinzenal"), agreementTerms);
    chkAposFec = new QCheckBox(QStringLiteral("Entregar no Mês Após ao Fechamento"), agreementTerms);
    chkAposEnt = new QCheckBox(QStringLiteral("Vencimento no Mês Após à Entrega"), agreementTerms);
    chkDescAuto = new QCheckBox(QStringLiteral("Desconto Automático no Cupom"), agreementTerms);
    chkPedAutorizacao = new QCheckBox(QStringLiteral("Requer Autorização da Responsável"), agreementTerms);
    chkDescAuto->setObjectName(QStringLiteral("chkDescAuto"));
    chkPedAutorizacao->setObjectName(QStringLiteral("chkPedAutorizacao"));
    for (QCheckBox* c : {chkQuinzenal, chkAposFec, chkAposEnt, chkDescAuto, chkPedAutorizacao})
        gl->addRow(c);
    cbListarPor = new QComboBox(agreementTerms);
    cbListarPor->addItems({QStringLiteral("Nome"), QStringLiteral("Matrícula"), QStringLiteral("Código")});
    txtTipoExp = digitsOnly(new QLineEdit(agreementTerms));
    txtDesconto = new QLineEdit(agreementTerms);
    // These three are bound as Number, not as Date: each holds at most two digits, so 05 is stored
    // as 5.
    txtDtaven = digitsOnly(new QLineEdit(agreementTerms), 2);
    txtDtaent = digitsOnly(new QLineEdit(agreementTerms), 2);
    txtDtafec = digitsOnly(new QLineEdit(agreementTerms), 2);
    gl->addRow(QStringLiteral("Listar Compras por"), cbListarPor);
    gl->addRow(QStringLiteral("Tipo Exp."), txtTipoExp);
    gl->addRow(QStringLiteral("Desconto"), txtDesconto);
    gl->addRow(QStringLiteral("Vencimento"), txtDtaven);
    gl->addRow(QStringLiteral("Entrega"), txtDtaent);
    gl->addRow(QStringLiteral("Fechamento"), txtDtafec);
    fl->addRow(agreementTerms);
    cbConta = new QComboBox(finance);
    btnConta = new QPushButton(QStringLiteral("..."), finance);
    btnConta->setObjectName(QStringLiteral("btnConta"));
    // Keeps the button out of the Tab order, and a click on it leaves the focus where it was.
    btnConta->setFocusPolicy(Qt::NoFocus);
    btnConta->setMaximumWidth(30);
    auto* accountRow = new QHBoxLayout;
    accountRow->addWidget(cbConta, 1);
    accountRow->addWidget(btnConta);
    fl->addRow(QStringLiteral("Conta"), accountRow);
    // the chart-of-accounts list (screen 63, behind its right), then the
    // account list read again
    connect(btnConta, &QPushButton::clicked, this, [this] {
        // The hook may be unset; then no screen opens, but the accounts are still read again.
        if (openScreen)
            openScreen(63);
        // The choice is kept by its data because positions may shift when the list is read again.
        // If the account is gone, findData gives -1 and the box is left without a choice.
        const QVariant chosen = cbConta->currentData();
        m_rules.ReloadAccounts();
        cbConta->clear();
        for (const QSqlRecord& r : m_rules.accounts())
            cbConta->addItem(r.value(2).toString(), r.value(0));
        cbConta->setCurrentIndex(cbConta->findData(chosen));
    });
    const int financeTab = tabsAdicionais->addTab(finance, QStringLiteral("Financeiro"));

    auto* personal = new QWidget;
    auto* ql = new QFormLayout(personal);
    txtProfissao = new QLineEdit(personal);
    txtLocalTrabalho = new QLineEdit(personal);
    txtPai = new QLineEdit(personal);
    txtMae = new QLineEdit(personal);
    txtContato = new QLineEdit(personal);
    for (QLineEdit* e : {txtProfissao, txtLocalTrabalho, txtPai, txtMae, txtContato})
        upperCase(e);
    cbGenero = new QComboBox(personal);
    ql->addRow(QStringLiteral("Profissão"), txtProfissao);
    ql->addRow(QStringLiteral("Local de Trabalho"), txtLocalTrabalho);
    ql->addRow(QStringLiteral("Nome do Pai"), txtPai);
    ql->addRow(QStringLiteral("Nome da Mãe"), txtMae);
    ql->addRow(QStringLiteral("Nome do Contato"), txtContato);
    ql->addRow(QStringLiteral("Gênero"), cbGenero);
    tabsAdicionais->addTab(personal, QStringLiteral("Dados Pessoais"));

    // the financial data need their right, checked when the sub-tab is entered
    connect(tabsAdicionais, &QTabWidget::currentChanged, this, [this, financeTab](int index) {
        if (index == financeTab && tabs->currentWidget() == tabsAdicionais->parentWidget())
            checkFinanceRight();
    });
    return page;
}

// Fills the grid and leaves the record alone; a customer found is loaded when the search page is
// left.
void TfrmClienteVAREJO::runSearch()
{
    // With a mask set, text() includes its separators, so a full CPF arrives as 123.456.789-01 and
    // not as bare digits.
    customerui::runSearch(m_rules, TfrmClienteVAREJORules::SearchBy(cbPesquisa->currentIndex()), txtPesquisa->text(), grdPesquisa);
}
