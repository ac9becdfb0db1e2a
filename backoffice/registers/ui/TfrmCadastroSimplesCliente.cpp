/*
 * Builds the customer entry dialog from a table of box definitions and moves values between its
 * widgets and the rules object's `values` map. On show the rules run first, then boxes and lists
 * are filled and the stored keys chosen. On confirm the widgets are copied back and the rules
 * decide whether the dialog closes. The city list depends on the state list, so a change of state
 * reloads it.
 */
#include "backoffice/registers/ui/TfrmCadastroSimplesCliente.h"

#include "backoffice/registers/ui/Tfrmcadauxiliares.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"

#include "backoffice/general/CurrentSale.h"
#include "backoffice/registers/ui/BoxBehaviour.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace {

// The column is the box's key both in `boxes` and in the rules' values. A maxLength of 0 sets no
// limit of its own, and an empty caption gives a row without text.
struct BoxDef {
    QString column, caption;
    int maxLength;
    bool upper;
};

// Row order is form order, and the constructor hangs other rows on it: the place lists follow
// Email, the attendant follows InfAdicional3, and Diaanv must come before Mesanv and Anoanv
// because its pass creates the layout the other two join.
const QList<BoxDef>& boxDefs()
{
    static const QList<BoxDef> d = {
        {u"Nomcli"_s, u"Nome"_s, 50, true},         {u"CGC"_s, u"CNPJ"_s, 18, false},
        {u"IE1"_s, u"Ins.Estadual"_s, 0, true},     {u"CPF"_s, u"CPF"_s, 14, false},
        {u"RG"_s, u"RG"_s, 0, true},                {u"End1"_s, u"Endereço"_s, 40, true},
        {u"Numero"_s, u"Número"_s, 20, true},       {u"Baidados"_s, u"Bairro"_s, 20, true},
        {u"Cep1"_s, u"CEP"_s, 10, false},           {u"Fon1"_s, u"Fone 1"_s, 20, false},
        {u"Fon2"_s, u"Fone 2"_s, 20, false},        {u"Fax"_s, u"Fax"_s, 20, false},
        {u"Email"_s, u"E-mail"_s, 0, false},        {u"InfAdicional1"_s, QString(), 40, true},
        {u"InfAdicional2"_s, QString(), 40, true},  {u"InfAdicional3"_s, QString(), 40, true},
        {u"Diaanv"_s, u"Dia"_s, 2, false},          {u"Mesanv"_s, u"Mês"_s, 2, false},
        {u"Anoanv"_s, u"Ano"_s, 4, false},          {u"Codmat"_s, u"Matrícula"_s, 0, true},
        {u"Limite"_s, u"Limite Convênio"_s, 0, false}, {u"LimiteCred"_s, u"Limite Crediário"_s, 0, false},
        {u"VlrBonus"_s, u"Valor Bônus"_s, 0, false},
    };
    return d;
}

// Each item shows the caption column and carries the key as its data. The blank first entry, with
// an empty key, stands for no choice.
void fill(QComboBox* box, const RowSet& rows, const QString& key, const QString& caption)
{
    // Clearing and refilling move the current index; for cbUF that would run fillCities while the
    // list is still being built.
    const QSignalBlocker block(box);
    box->clear();
    box->addItem(QString(), QString());
    for (const QSqlRecord& r : rows.rows)
        box->addItem(r.value(caption).toString(), r.value(key).toString());
}

// Selects the entry with this key. A key that is not in the list makes findData return -1, which
// max turns into 0, the blank entry.
void choose(QComboBox* box, const QString& key)
{
    // With the signal blocked, choosing a state here does not load its cities; the caller has to
    // do that.
    const QSignalBlocker block(box);
    box->setCurrentIndex(std::max(0, box->findData(key)));
}

} // namespace

TfrmCadastroSimplesCliente::TfrmCadastroSimplesCliente(TNucleo& nucleo, Tdmclientes& customers, int operation,
                                                       const QString& customerCode, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_rules(nucleo, customers, operation, customerCode)
{
    setWindowTitle(u"CADASTRO  DE  CLIENTES"_s);
    auto* form = new QFormLayout(this);
    auto* agreement = new QFormLayout;
    pnlConvenio = new QWidget(this);
    pnlConvenio->setLayout(agreement);
    cbPais = new QComboBox(this);
    cbUF = new QComboBox(this);
    cbCidade = new QComboBox(this);
    cbAtendente = new QComboBox(this);
    cbEmpresa = new QComboBox(pnlConvenio);
    QHBoxLayout* birthday = nullptr;
    agreement->addRow(u"Empresa / Associação"_s, cbEmpresa);
    for (const BoxDef& d : boxDefs()) {
        // The agreement panel is hidden below, but its boxes still go into `boxes`, so they are
        // loaded and written back like the visible ones.
        const bool inPanel = d.column == u"Codmat" || TfrmCadastroSimplesClienteRules::moneyColumns().contains(d.column);
        auto* e = new QLineEdit(inPanel ? pnlConvenio : this);
        if (d.maxLength > 0)
            e->setMaxLength(d.maxLength);
        // Email has upper = false in the table yet still gets a case rule: it is the one box set
        // to lower case.
        if (d.upper || d.column == u"Email")
            boxes::caseAsTyped(e, d.column == u"Email" ? boxes::Case::Lower : boxes::Case::Upper);
        // the documents keep their punctuation as typed; the postal code and
        // phones are kept as digits, as in the customer register
        if (d.column == u"CGC")
            inputboxes::cnpj(e);
        else if (d.column == u"CPF")
            inputboxes::cpf(e);
        else if (d.column == u"IE1")
            inputboxes::stateRegistration(e);
        else if (d.column == u"Cep1")
            inputboxes::cep(e);
        else if (d.column == u"Fon1" || d.column == u"Fon2" || d.column == u"Fax")
            inputboxes::phone(e);
        boxes.insert(d.column, e);
        if (d.column == u"Email") {
            // a click on the caption opens the auxiliary registers' cities
            lblEmail = new QLabel(d.caption, this);
            lblEmail->setObjectName(u"lblEmail"_s);
            lblEmail->setCursor(Qt::PointingHandCursor);
            lblEmail->installEventFilter(this);
            form->addRow(lblEmail, e);
        } else if (d.column == u"Diaanv" || d.column == u"Mesanv" || d.column == u"Anoanv") {
            // the birthday's day, month and year side by side under one caption
            if (d.column == u"Diaanv") {
                birthday = new QHBoxLayout;
                form->addRow(u"ANIVERSÁRIO"_s, birthday);
            }
            birthday->addWidget(new QLabel(d.caption, this));
            birthday->addWidget(e);
            if (d.column == u"Anoanv")
                birthday->addStretch();
        } else {
            (inPanel ? agreement : form)->addRow(d.caption, e);
        }
        // The place lists are no table rows, so they are slotted in right after the Email row.
        if (d.column == u"Email") {
            form->addRow(u"*País"_s, cbPais);
            form->addRow(u"*UF"_s, cbUF);
            form->addRow(u"*Cidade"_s, cbCidade);
        }
        if (d.column == u"InfAdicional3")
            form->addRow(u"Atendente"_s, cbAtendente);
    }
    form->addRow(pnlConvenio);
    pnlConvenio->hide();
    // the clothing edition's build has no place lists
    if (TfrmCadastroSimplesClienteRules::editionBuild())
        for (QWidget* place : {static_cast<QWidget*>(cbPais), static_cast<QWidget*>(cbUF), static_cast<QWidget*>(cbCidade)})
            form->setRowVisible(place, false);
    auto* buttons = new QHBoxLayout;
    btnConfirmar = new QPushButton(u"&Confirmar"_s, this);
    btnCancelar = new QPushButton(u"C&ancelar"_s, this);
    for (QPushButton* b : {btnConfirmar, btnCancelar}) {
        // Push buttons in a dialog are auto-default, so Enter in a text box could press one
        // instead of moving to the next field.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    form->addRow(buttons);
    formkeys::EnterMovesOn(this);
    // fill and choose block the list's signals, so loading the dialog does not come through here;
    // a state picked by the user does.
    connect(cbUF, &QComboBox::currentIndexChanged, this, [this] { fillCities(); });
    connect(btnConfirmar, &QPushButton::clicked, this, &TfrmCadastroSimplesCliente::confirmar);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmCadastroSimplesCliente::reject);
}

// FormShow has to run before anything is read, since the boxes, lists and chosen keys below are
// all taken from the rules after it.
void TfrmCadastroSimplesCliente::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    m_rules.FormShow();
    const QVariantMap& v = m_rules.values;
    for (auto it = boxes.begin(); it != boxes.end(); ++it)
        inputboxes::show(it.value(), v.value(it.key()).toString());
    fill(cbPais, m_rules.countries(), u"idPais"_s, u"Pais"_s);
    fill(cbUF, m_rules.states(), u"UF"_s, u"SiglaUF"_s);
    fill(cbAtendente, m_rules.attendants(), u"Codfun"_s, u"Nomabv"_s);
    fill(cbEmpresa, m_rules.associations(), u"Codcli"_s, u"Nomcli"_s);
    choose(cbPais, v.value(u"idPais"_s).toString());
    choose(cbUF, v.value(u"idEstado"_s).toString());
    choose(cbAtendente, v.value(u"Codfunc"_s).toString());
    choose(cbEmpresa, v.value(u"Codass"_s).toString());
    // Choosing the state above sent no signal, so the cities are filled by hand, from the rows the
    // rules hold at this point. The list must be full before idCidade can be found in it.
    fill(cbCidade, m_rules.cities(), u"Munic"_s, u"NomeMunic"_s);
    choose(cbCidade, v.value(u"idCidade"_s).toString());
    boxes.value(u"Nomcli"_s)->setFocus();
}

// OpenCities comes first so that cities() gives the rows of the newly chosen state. The refill
// leaves the blank entry current, so a city picked under the previous state is dropped.
void TfrmCadastroSimplesCliente::fillCities()
{
    m_rules.OpenCities(cbUF->currentData().toString());
    fill(cbCidade, m_rules.cities(), u"Munic"_s, u"NomeMunic"_s);
}

// Writes every box and list into the rules' values, then asks the rules to confirm. If they
// refuse, the dialog stays open with the entries as typed.
void TfrmCadastroSimplesCliente::confirmar()
{
    QVariantMap& v = m_rules.values;
    for (auto it = boxes.begin(); it != boxes.end(); ++it) {
        const bool document = it.key() == u"CGC" || it.key() == u"CPF";
        // a document box left empty keeps nothing, not the mask's bare punctuation
        v[it.key()] = document ? inputboxes::typed(it.value()) : inputboxes::stored(it.value());
    }
    // The lists store the item's key, not its visible text; the blank entry stores an empty
    // string.
    v[u"idPais"_s] = cbPais->currentData().toString();
    v[u"idEstado"_s] = cbUF->currentData().toString();
    v[u"idCidade"_s] = cbCidade->currentData().toString();
    v[u"Codfunc"_s] = cbAtendente->currentData().toString();
    v[u"Codass"_s] = cbEmpresa->currentData().toString();
    if (m_rules.Confirmar())
        accept();
}

// QDialog also routes Escape and the window's close button here, so Cancelar runs on each of these
// ways out, not just on the button.
void TfrmCadastroSimplesCliente::reject()
{
    m_rules.Cancelar();
    QDialog::reject();
}

// QLabel has no clicked signal, so the release of a mouse button over the caption counts as the
// click. Returning true ends the event there; everything else goes on to QDialog.
bool TfrmCadastroSimplesCliente::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == lblEmail) {
        if (e->type() == QEvent::MouseButtonRelease) {
            ShowAuxiliaryPages(m_nucleo, {Tfrmcadauxiliares::Page::Cities}, Tfrmcadauxiliares::Page::Cities, this);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Blocks until the dialog closes. False covers every way out other than a confirmation that the
// rules accepted.
bool OpenQuickCustomerRegister(TNucleo& nucleo, Tdmclientes& customers, int operation, const QString& customerCode, QWidget* parent)
{
    TfrmCadastroSimplesCliente w(nucleo, customers, operation, customerCode, parent);
    return w.exec() == QDialog::Accepted;
}
