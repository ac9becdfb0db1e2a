#include "backoffice/sales/ui/NoteDialogs.h"
#include "backoffice/sales/ui/Grids.h"

#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/sales/documents/DocumentDispatcher.h"
#include "backoffice/sales/documents/RollDocuments.h"
#include "backoffice/sales/SaleNoteOperations.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/sales/ui/TfrmPagamento.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/access/LoginSession.h"
#include "core/access/ui/TfrmLogin.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/TextBoxGuard.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

int keyOf(QEvent* e) { return e->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(e)->key() : 0; }
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

QTableWidget* grid(const QStringList& captions) { return salesui::readOnlyGrid(captions); }

void fill(QTableWidget* g, const QList<QStringList>& rows, const QList<int>& rightAligned = {})
{
    const QSignalBlocker block(g);
    g->clearContents();
    g->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c) {
            auto* item = new QTableWidgetItem(rows.at(r).at(c));
            if (rightAligned.contains(c))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->setItem(r, c, item);
        }
    if (!rows.isEmpty())
        g->setCurrentCell(0, 0);
}

QLineEdit* box(int maxLength = 0)
{
    auto* b = new QLineEdit;
    if (maxLength > 0)
        b->setMaxLength(maxLength);
    return b;
}

QLabel* valueLabel()
{
    auto* l = new QLabel;
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(110);
    return l;
}

QString moneyText(Money m) { return m.format(u"###,###,##0.00"); }
QString moneyText(const QVariant& v) { return moneyText(v.isNull() ? Money() : Money::fromDb(v)); }
QString dateText(const QVariant& v) { return v.isNull() ? QString() : db::toDate(v).toString(u"dd/MM/yyyy"_s); }

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}

QLabel* titleLabel(const QString& text)
{
    auto* l = new QLabel(text);
    l->setStyleSheet(u"font-weight: bold; font-size: 12pt;"_s);
    return l;
}

// A dialog's name, its rules' caption and the column it lays out, headed by
// the rules' title.
template <class Rules>
QVBoxLayout* dialogFrame(QDialog* dialog, const QString& name)
{
    dialog->setObjectName(name);
    dialog->setWindowTitle(Rules::Caption());
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(titleLabel(Rules::Title()));
    return layout;
}

// The remark lines of the delivery dialogs.
QGroupBox* remarksGroup(QList<QLineEdit*>& boxes)
{
    auto* group = new QGroupBox(u"OBSERVAÇÕES"_s);
    auto* l = new QVBoxLayout(group);
    for (int i = 0; i < 3; ++i) {
        boxes << box(50);
        l->addWidget(boxes.last());
    }
    return group;
}

QGroupBox* addressGroup(QLineEdit*& address, QLineEdit*& complement, QLineEdit*& district, int districtLength)
{
    auto* group = new QGroupBox(u"LOCAL DE ENTREGA"_s);
    auto* f = new QFormLayout(group);
    f->addRow(u"ENDEREÇO"_s, address = box(60));
    f->addRow(u"COMPLEMENTO"_s, complement = box(40));
    f->addRow(u"BAIRRO"_s, district = box(districtLength));
    return group;
}

void showAddress(const salenotes::DeliveryFields& f, QLineEdit* address, QLineEdit* complement, QLineEdit* district,
                 const QList<QLineEdit*>& remarks)
{
    address->setText(f.address);
    complement->setText(f.complement);
    district->setText(f.district);
    for (int i = 0; i < remarks.size(); ++i)
        remarks.at(i)->setText(f.remarks.value(i));
}

salenotes::DeliveryFields takeAddress(const QLineEdit* address, const QLineEdit* complement, const QLineEdit* district,
                                      const QList<QLineEdit*>& remarks)
{
    salenotes::DeliveryFields f;
    f.address = address->text();
    f.complement = complement->text();
    f.district = district->text();
    for (int i = 0; i < remarks.size(); ++i)
        f.remarks[i] = remarks.at(i)->text();
    return f;
}

} // namespace

// ---------------------------------------------------------------- agreement adjustment

TfrmAjustarNotadeVenda::TfrmAjustarNotadeVenda(TNucleo& nucleo, const QSqlRecord& note, QWidget* parent)
    : QDialog(parent), m_rules(nucleo, login::session().systemName, login::session().userName)
{
    QVBoxLayout* layout = dialogFrame<salenotes::TfrmAjustarNotadeVendaRules>(this, u"frmAjustarNotadeVenda"_s);
    auto* head = new QFormLayout;
    for (auto [caption, label] : {std::pair{u"DOCUMENTO"_s, &lblDocumento}, {u"N. FISCAL"_s, &lblNumeroNF}, {u"DATA DOC."_s, &lblData},
                                  {u"VAL.TABELA"_s, &lblValorTabela}, {u"DESCONTO"_s, &lblDesconto}, {u"VAL.NOTA"_s, &lblValorNota}})
        head->addRow(caption, *label = valueLabel());
    auto* customer = new QHBoxLayout;
    customer->addWidget(txtCliente = box(10));
    customer->addWidget(btnCliente = new QPushButton(u"..."_s));
    btnCliente->setAutoDefault(false);
    customer->addWidget(lblNomeCliente = new QLabel, 1);
    head->addRow(u"CLIENTE"_s, customer);
    head->addRow(u"ASSOCIAÇÃO"_s, lblAssociacao = new QLabel);
    head->addRow(u"REQUISIÇÃO"_s, txtRequisicao = box(10));
    head->addRow(u"PARCELAS"_s, txtParcelas = box(2));
    txtParcelas->setValidator(new QIntValidator(0, 99, txtParcelas));
    head->addRow(u"VALOR PARCELA"_s, txtValorParcela = box(10));
    txtVencimento = new QLineEdit;
    inputboxes::date(txtVencimento);
    head->addRow(u"1o. VCTO."_s, txtVencimento);
    layout->addLayout(head);
    grdParcelas = grid({u"PARC."_s, u"VCTO."_s, u"VALOR"_s});
    layout->addWidget(grdParcelas, 1);
    btnSalvar = new QPushButton(u"&Salvar"_s);
    btnCancelar = new QPushButton(u"C&ancelar"_s);
    layout->addLayout(buttonRow({btnSalvar, btnCancelar}));
    // the clerk ends on the instalments' list, after the due date: Enter
    // there saves the plan (the boxes above walk on by their own Enter)
    btnSalvar->setDefault(true);
    formkeys::EnterMovesOn(this);

    connect(txtCliente, &QLineEdit::editingFinished, this, &TfrmAjustarNotadeVenda::leaveCustomer);
    connect(txtParcelas, &QLineEdit::editingFinished, this, &TfrmAjustarNotadeVenda::leaveCount);
    connect(txtVencimento, &QLineEdit::editingFinished, this, &TfrmAjustarNotadeVenda::leaveDueDate);
    connect(btnCliente, &QPushButton::clicked, this, [this] {
        if (openScreen)
            openScreen(49);
        leaveCustomer();
        txtCliente->setFocus();
    });
    connect(btnSalvar, &QPushButton::clicked, this, [this] {
        takeFields();
        if (m_rules.Salvar())
            accept();
    });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    m_rules.Open(note);
    lblDocumento->setText(m_rules.Number());
    lblNumeroNF->setText(m_rules.FiscalNumber());
    lblData->setText(m_rules.Date().toString(u"dd/MM/yyyy"_s));
    lblValorTabela->setText(moneyText(m_rules.TableValue()));
    lblDesconto->setText(moneyText(m_rules.Discount()));
    lblValorNota->setText(moneyText(m_rules.NoteValue()));
    txtCliente->setText(m_rules.customer);
    txtRequisicao->setText(m_rules.requisition);
    txtParcelas->setText(m_rules.count);
    txtValorParcela->setText(m_rules.value);
    inputboxes::show(txtVencimento, m_rules.firstDue);
    lblNomeCliente->setText(m_rules.CustomerName());
    lblAssociacao->setText(m_rules.AssociationName());
    showStored();
    resize(560, 520);
}

void TfrmAjustarNotadeVenda::takeFields()
{
    m_rules.customer = txtCliente->text();
    m_rules.requisition = txtRequisicao->text();
    m_rules.count = txtParcelas->text();
    m_rules.value = txtValorParcela->text();
    m_rules.firstDue = inputboxes::dateText(txtVencimento);
}

void TfrmAjustarNotadeVenda::leaveCustomer()
{
    const QString code = salenotes::TfrmAjustarNotadeVendaRules::NormaliseCustomerCode(txtCliente->text());
    txtCliente->setText(code);
    m_rules.Pesquisa_Cliente(code);
    lblNomeCliente->setText(m_rules.CustomerName());
    lblAssociacao->setText(m_rules.AssociationName());
}

void TfrmAjustarNotadeVenda::leaveCount()
{
    takeFields();
    m_rules.ProposeFromCount();
    txtValorParcela->setText(m_rules.value);
    inputboxes::show(txtVencimento, m_rules.firstDue);
    leaveDueDate();
}

void TfrmAjustarNotadeVenda::leaveDueDate()
{
    takeFields();
    // the instalments "&Salvar" would write; nothing is written here
    if (const auto plan = m_rules.Preview())
        showInstalments(*plan);
}

void TfrmAjustarNotadeVenda::showInstalments(const QList<salenotes::TfrmAjustarNotadeVendaRules::Instalment>& rows)
{
    QList<QStringList> cells;
    for (const auto& i : rows)
        cells << QStringList{i.number, i.due.toString(u"dd/MM/yyyy"_s), moneyText(i.value)};
    fill(grdParcelas, cells, {2});
}

void TfrmAjustarNotadeVenda::showStored()
{
    QList<QStringList> cells;
    for (const QSqlRecord& r : m_rules.StoredInstalments())
        cells << QStringList{r.value(u"Numparc"_s).toString(), dateText(r.value(u"Dtavct"_s)), moneyText(r.value(u"ValParc"_s))};
    fill(grdParcelas, cells, {2});
}

// ---------------------------------------------------------------- delivery place

TfrmLocalEntregaCliente::TfrmLocalEntregaCliente(TNucleo& nucleo, const QString& system, const salenotes::DeliveryKey& key,
                                                 QWidget* parent)
    : QDialog(parent), m_rules(nucleo, system), m_key(key)
{
    QVBoxLayout* layout = dialogFrame<salenotes::TfrmLocalEntregaClienteRules>(this, u"frmLocalEntregaCliente"_s);
    layout->addWidget(addressGroup(txtEndereco, txtComplemento, txtBairro, 30));
    auto* schedule = new QGroupBox(u"AGENDAMENTO"_s);
    auto* s = new QFormLayout(schedule);
    txtData = new QLineEdit;
    inputboxes::date(txtData);
    s->addRow(u"DATA"_s, txtData);
    txtHora = new QLineEdit;
    txtHora->setInputMask(u"99:99;_"_s);
    txtHora->installEventFilter(this);
    s->addRow(u"HORA"_s, txtHora);
    layout->addWidget(schedule);
    auto* feeGroup = new QGroupBox(u"TAXA DE ENTREGA"_s);
    auto* fee = new QFormLayout(feeGroup);
    fee->addRow(u"R$"_s, txtTaxa = box(14));
    layout->addWidget(feeGroup);
    layout->addWidget(remarksGroup(txtObservacoes));
    btnOK = new QPushButton(u"OK"_s);
    btnFechar = new QPushButton(u"FECHAR"_s);
    layout->addLayout(buttonRow({btnOK, btnFechar}));
    formkeys::EnterMovesOn(this);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (m_rules.Ok(m_key, fields()))
            accept();
    });
    connect(btnFechar, &QPushButton::clicked, this, [this] {
        m_rules.Close();
        reject();
    });

    const salenotes::DeliveryFields f = m_rules.Show(key);
    showAddress(f, txtEndereco, txtComplemento, txtBairro, txtObservacoes);
    inputboxes::show(txtData, f.date);
    txtHora->setText(f.time);
    txtTaxa->setText(f.fee.isEmpty() ? u"0,00"_s : f.fee);
}

salenotes::DeliveryFields TfrmLocalEntregaCliente::fields() const
{
    salenotes::DeliveryFields f = takeAddress(txtEndereco, txtComplemento, txtBairro, txtObservacoes);
    f.date = inputboxes::dateText(txtData);
    f.time = txtHora->text();
    f.fee = txtTaxa->text();
    return f;
}

bool TfrmLocalEntregaCliente::leaveTime()
{
    if (salenotes::TfrmLocalEntregaClienteRules::ValidTime(txtHora->text()))
        return true;
    prompts::info(salenotes::TfrmLocalEntregaClienteRules::InvalidTimeText());
    txtHora->setFocus();
    return false;
}

bool TfrmLocalEntregaCliente::eventFilter(QObject* watched, QEvent* e)
{
    // leaving the time for anything but "FECHAR" checks it
    if (watched == txtHora && e->type() == QEvent::FocusOut && QApplication::focusWidget() != btnFechar
        && QApplication::focusWidget() != nullptr)
        leaveTime();
    return QDialog::eventFilter(watched, e);
}

// ---------------------------------------------------------------- delivery address

TfrmEntregaCliente::TfrmEntregaCliente(TNucleo& nucleo, int mode, const QString& system, const QString& user,
                                       const salenotes::DeliveryKey& key, QWidget* parent)
    : QDialog(parent), m_rules(nucleo, mode, system, user), m_key(key)
{
    QVBoxLayout* layout = dialogFrame<salenotes::TfrmEntregaClienteRules>(this, u"frmEntregaCliente"_s);
    layout->addWidget(addressGroup(txtEndereco, txtComplemento, txtBairro, 20));
    layout->addWidget(remarksGroup(txtObservacoes));
    btnOK = new QPushButton(u"OK"_s);
    btnFechar = new QPushButton(u"FECHAR"_s);
    layout->addLayout(buttonRow({btnOK, btnFechar}));
    formkeys::EnterMovesOn(this);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        m_rules.Ok(m_key, takeAddress(txtEndereco, txtComplemento, txtBairro, txtObservacoes));
        accept();
    });
    connect(btnFechar, &QPushButton::clicked, this, [this] {
        m_rules.Close();
        reject();
    });
    showAddress(m_rules.Show(key), txtEndereco, txtComplemento, txtBairro, txtObservacoes);
}

// ---------------------------------------------------------------- confirmed-note search

TfrmPesquisaListaNotas::TfrmPesquisaListaNotas(TNucleo& nucleo, const QString& start, const QString& end, QWidget* parent)
    : QDialog(parent), m_rules(nucleo)
{
    QVBoxLayout* layout = dialogFrame<salenotes::TfrmPesquisaListaNotasRules>(this, u"frmPesquisaListaNotas"_s);
    auto* fields = new QFormLayout;
    txtInicio = new QLineEdit;
    txtTermino = new QLineEdit;
    inputboxes::date(txtInicio);
    inputboxes::date(txtTermino);
    fields->addRow(u"Início"_s, txtInicio);
    fields->addRow(u"Término"_s, txtTermino);
    fields->addRow(u"Pedido"_s, txtPedido = box(10));
    fields->addRow(u"N.Fiscal"_s, txtNumeroNF = box(50));
    fields->addRow(u"Cliente"_s, txtCliente = box(100));
    fields->addRow(u"Placa Veículo"_s, txtPlaca = box(50));
    layout->addLayout(fields);
    grdNotas = grid({u"DATA"_s, u"N.FISCAL"_s, u"PEDIDO"_s, u"CLIENTE"_s, u"PLACA"_s});
    grdNotas->installEventFilter(this);
    layout->addWidget(grdNotas, 1);
    for (QLineEdit* b : {txtInicio, txtTermino, txtPedido, txtNumeroNF, txtCliente, txtPlaca})
        b->installEventFilter(this);
    formkeys::EnterMovesOn(this);
    formkeys::keepOnEnter(txtCliente);
    formkeys::keepOnEnter(txtPlaca);
    connect(grdNotas, &QTableWidget::currentCellChanged, this, [this](int row) { m_rules.setCurrent(row); });
    connect(grdNotas, &QTableWidget::cellDoubleClicked, this, [this] { choose(); });
    inputboxes::show(txtInicio, start);
    inputboxes::show(txtTermino, end);
    if (!platesShown()) {
        fields->setRowVisible(txtPlaca, false);
        grdNotas->setColumnHidden(4, true);
    }
    resize(640, 480);
}

bool& TfrmPesquisaListaNotas::platesShown()
{
    static bool shown = true;
    return shown;
}

void TfrmPesquisaListaNotas::SearchNotes()
{
    salenotes::TfrmPesquisaListaNotasRules::Filter f;
    f.start = inputboxes::dateText(txtInicio);
    f.end = inputboxes::dateText(txtTermino);
    f.order = txtPedido->text();
    f.fiscalNumber = txtNumeroNF->text();
    f.customer = txtCliente->text();
    f.plate = platesShown() ? txtPlaca->text() : QString();
    m_rules.SearchNotes(f);
    QList<QStringList> rows;
    for (const QSqlRecord& r : m_rules.rows())
        rows << QStringList{dateText(r.value(u"Dtanfi"_s)), r.value(u"NumeroNF"_s).toString(), r.value(u"Numnfi"_s).toString(),
                            r.value(u"Nomcli"_s).toString(), r.value(u"Placa"_s).toString()};
    fill(grdNotas, rows);
    grdNotas->setFocus();
}

void TfrmPesquisaListaNotas::choose()
{
    if (m_rules.Choose())
        accept();
}

bool TfrmPesquisaListaNotas::eventFilter(QObject* watched, QEvent* e)
{
    const int k = keyOf(e);
    if (!k)
        return QDialog::eventFilter(watched, e);
    if (k == Qt::Key_Escape) {
        reject();
        return true;
    }
    if ((watched == txtCliente || watched == txtPlaca) && isEnter(k)) {
        SearchNotes();
        return true;
    }
    // any character in the result takes the row
    if (watched == grdNotas && !static_cast<QKeyEvent*>(e)->text().isEmpty() && static_cast<QKeyEvent*>(e)->text().at(0).isPrint()) {
        choose();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// ---------------------------------------------------------------- cancellation reason

TfrmMotivCancel::TfrmMotivCancel(QWidget* parent) : QDialog(parent)
{
    QVBoxLayout* layout = dialogFrame<salenotes::TfrmMotivCancelRules>(this, u"frmMotivCancel"_s);
    memMotivo = new QPlainTextEdit;
    memMotivo->installEventFilter(this);
    coreui::limitBox(memMotivo, 255, salenotes::TfrmMotivCancelRules::Title());
    layout->addWidget(memMotivo, 1);
    btnOK = new QPushButton(u"&OK (F2)"_s);
    btnCancelar = new QPushButton(u"&Canc. (Esc)"_s);
    layout->addLayout(buttonRow({btnOK, btnCancelar}));
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (m_rules.Ok(memMotivo->toPlainText()))
            accept();
    });
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        m_rules.Cancel();
        reject();
    });
    resize(440, 260);
}

void TfrmMotivCancel::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    memMotivo->clear();
    m_rules.Open();
    memMotivo->setFocus();
}

bool TfrmMotivCancel::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == memMotivo) {
        if (const int k = keyOf(e); k == Qt::Key_F2) {
            btnOK->click();
            return true;
        } else if (k == Qt::Key_Escape) {
            btnCancelar->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// ---------------------------------------------------------------- customer's name

TfrmPedeNomeCliente::TfrmPedeNomeCliente(QWidget* parent) : QDialog(parent)
{
    QVBoxLayout* layout = dialogFrame<salenotes::TfrmPedeNomeClienteRules>(this, u"frmPedeNomeCliente"_s);
    txtNome = box(100);
    txtNome->installEventFilter(this);
    layout->addWidget(txtNome);
}

bool TfrmPedeNomeCliente::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtNome && isEnter(keyOf(e))) {
        if (m_rules.Enter(txtNome->text()))
            accept();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// ---------------------------------------------------------------- launchers

namespace notedialogs {

payment::SaleContext NoteSaleContext(const QString& store, const QString& number, const SaleNote::Customer& c)
{
    payment::SaleContext sale;
    sale.session = (u"NV"_s + store + number).left(20);
    sale.saleCustomer = c.code;
    sale.customerName = c.name;
    sale.customerAddress = c.address;
    sale.customerDistrict = c.district;
    sale.customerPhones = c.phones;
    sale.customerSince = c.since.date();
    return sale;
}

PaymentFormSetup& paymentFormSetup()
{
    static PaymentFormSetup setup;
    return setup;
}

bool ShowPaymentFormOnNote(QWidget* parent, TNucleo& nucleo, TdtmVenda& venda, payment::SaleContext& sale,
                           const salenotes::PaymentNote& note, Money percent)
{
    TfrmPagamento pay(nucleo, venda, sale, login::session().systemName, parent);
    if (paymentFormSetup())
        paymentFormSetup()(pay);
    pay.SetDocument(true, note.number, note.store, note.date);
    pay.SetDocumentAmounts(note.tableValue, note.surcharge, note.discount, percent);
    pickers::shower()(pay);
    return pay.result() == QDialog::Accepted;
}

bool ShowPaymentFormOnNote(QWidget* parent, TNucleo& nucleo, const salenotes::PaymentNote& note, const QString& customer,
                           Money percent)
{
    TdtmVenda venda(nucleo);
    payment::SaleContext sale =
        NoteSaleContext(note.store, note.number, SaleNote::CustomerData(nucleo.conexao().GetAdoConnection(), customer));
    return ShowPaymentFormOnNote(parent, nucleo, venda, sale, note, percent);
}

std::optional<QString> AskCancellationReason(QWidget* parent)
{
    TfrmMotivCancel dialog(parent);
    pickers::shower()(dialog);
    if (!dialog.rules().Confirmed())
        return std::nullopt;
    return dialog.rules().Reason();
}

void ReprintDocument(QWidget* parent, TNucleo& nucleo, const QString& store, const QString& number, const QDateTime& date, int status,
                     bool ownExchangeFlag)
{
    PresetPrintChoice(nucleo);
    pickers::ShowPrintSetup(nucleo, parent);
    DocumentPrinting printing(nucleo);
    const DocumentPrintRequest request = StoredDocumentRequest(nucleo, store, number, date, status);
    if (ownExchangeFlag)
        PrintStoredDocumentByType(printing, request);
    else
        PrintDocumentByType(printing, request);
}

void ReprintCustomerPurchase(QWidget* parent, TNucleo& nucleo, const QString& store, const QString& number, const QDateTime& date,
                             int status, const QString& customerName)
{
    PresetPrintChoice(nucleo);
    pickers::ShowPrintSetup(nucleo, parent);
    DocumentPrinting printing(nucleo);
    ::ReprintCustomerPurchase(printing, StoredPurchaseReprint(nucleo, store, number, date, status, customerName));
}

} // namespace notedialogs
