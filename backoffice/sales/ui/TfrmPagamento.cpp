#include "backoffice/sales/ui/TfrmPagamento.h"

#include "backoffice/sales/TdtmVenda.h"
#include "core/Db.h"
#include "core/Prompt.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableWidget>
#include <QVBoxLayout>

using payment::PaymentRules;

namespace {

QLabel* totalLabel(QWidget* parent)
{
    auto* l = new QLabel(QStringLiteral("0,00"), parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("font: bold 18px;"));
    l->setMinimumWidth(120);
    return l;
}

QTableWidget* grid(const QStringList& captions, QWidget* parent)
{
    auto* g = new QTableWidget(0, int(captions.size()), parent);
    g->setHorizontalHeaderLabels(captions);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

bool isEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

} // namespace

TfrmPagamento::TfrmPagamento(TNucleo& nucleo, TdtmVenda& venda, payment::SaleContext& sale, const QString& system,
                             QWidget* parent)
    : QDialog(parent), m_rules(nucleo, venda, sale, system)
{
    setObjectName(QStringLiteral("frmPagamento"));
    setWindowTitle(payment::texts::Title);
    auto* root = new QHBoxLayout(this);

    auto* left = new QGroupBox(QStringLiteral("OPERAÇÕES DISPONÍVEIS"), this);
    auto* leftLayout = new QVBoxLayout(left);
    grdOperacoes = grid({QStringLiteral("CÓD."), QStringLiteral("OPERAÇÃO")}, left);
    grdOperacoes->setObjectName(QStringLiteral("grdOperacoes"));
    grdOperacoes->installEventFilter(this);
    leftLayout->addWidget(grdOperacoes);
    root->addWidget(left, 2);

    auto* right = new QVBoxLayout;
    root->addLayout(right, 5);

    auto* customer = new QGroupBox(QStringLiteral("DADOS DO CLIENTE"), this);
    auto* cl = new QGridLayout(customer);
    const auto addRow = [&](int row, const QString& caption, QLabel*& value) {
        cl->addWidget(new QLabel(caption, customer), row, 0);
        value = new QLabel(customer);
        cl->addWidget(value, row, 1);
    };
    addRow(0, QStringLiteral("NOME:"), lblNome);
    addRow(1, QStringLiteral("ENDEREÇO:"), lblEndereco);
    addRow(2, QStringLiteral("BAIRRO:"), lblBairro);
    addRow(3, QStringLiteral("CLIENTE DESDE:"), lblDesde);
    addRow(4, QStringLiteral("FONE(S):"), lblFones);
    right->addWidget(customer);

    auto* entry = new QGridLayout;
    const auto box = [&](int col, const QString& caption, const char* name) {
        entry->addWidget(new QLabel(caption, this), 0, col);
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->installEventFilter(this);
        entry->addWidget(e, 1, col);
        return e;
    };
    txtCodOpe = box(0, QStringLiteral("CÓDIGO"), "txtCodOpe");
    txtVlrpag = box(1, QStringLiteral("VALOR"), "txtVlrpag");
    txtQtdprc = box(2, QStringLiteral("PARC."), "txtQtdprc");
    txtPrazo = box(3, QStringLiteral("1ª PARC."), "txtPrazo");
    txtIntervalo = box(4, QStringLiteral("INTERV."), "txtIntervalo");
    txtVlrpag->setAlignment(Qt::AlignRight);
    right->addLayout(entry);

    auto* payments = new QGroupBox(QStringLiteral("PAGAMENTOS REGISTRADOS"), this);
    payments->setObjectName(QStringLiteral("pnPagamento"));
    auto* pl = new QVBoxLayout(payments);
    grdPagamentos = grid({QStringLiteral("COD."), QStringLiteral("VALOR"), QStringLiteral("PRC"), QStringLiteral("BANCO"),
                          QStringLiteral("AGÊNCIA"), QStringLiteral("DOC."), QStringLiteral("VENC.")},
                         payments);
    grdPagamentos->setObjectName(QStringLiteral("grdPagamentos"));
    grdPagamentos->setFocusPolicy(Qt::NoFocus);
    pl->addWidget(grdPagamentos);
    right->addWidget(payments, 1);

    auto* totals = new QGridLayout;
    const auto total = [&](int col, const QString& caption, QLabel*& value) {
        totals->addWidget(new QLabel(caption, this), 0, col);
        value = totalLabel(this);
        totals->addWidget(value, 1, col);
    };
    total(0, QStringLiteral("TOTAL"), lblTotal);
    total(1, QStringLiteral("PAGO"), lblPagar);
    total(2, QStringLiteral("SALDO"), lblSaldo);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdFechar = new QPushButton(QStringLiteral("FECHAR"), this);
    cmdOK->setAutoDefault(false);
    cmdFechar->setAutoDefault(false);
    totals->addWidget(cmdOK, 1, 3);
    totals->addWidget(cmdFechar, 1, 4);
    right->addLayout(totals);

    connect(cmdOK, &QPushButton::clicked, this, &TfrmPagamento::okClicked);
    connect(cmdFechar, &QPushButton::clicked, this, &TfrmPagamento::closeClicked);
    resize(900, 560);
}

TfrmPagamento::~TfrmPagamento() = default;

void TfrmPagamento::SetDocument(bool documentMode, const QString& number, const QString& store, const QDateTime& date)
{
    m_rules.SetDocument(documentMode, number, store, date);
}

void TfrmPagamento::SetDocumentAmounts(Money gross, Money surcharge, Money discount, Money discountPercent)
{
    m_rules.SetDocumentAmounts(gross, surcharge, discount, discountPercent);
}

void TfrmPagamento::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_opened)
        return;
    m_opened = true;
    if (!m_rules.Sale().saleCustomer.isEmpty())
        Mostra_Dados_Cliente();
    m_rules.Open();
    const auto& forms = m_rules.Forms();
    grdOperacoes->setRowCount(int(forms.size()));
    for (int i = 0; i < forms.size(); ++i) {
        grdOperacoes->setItem(i, 0, new QTableWidgetItem(forms[i].code));
        grdOperacoes->setItem(i, 1, new QTableWidgetItem(forms[i].description));
    }
    txtCodOpe->clear();
    ResetEntryFields();
    showTotals();
    showPayments();
    txtCodOpe->setFocus();
}

void TfrmPagamento::Mostra_Dados_Cliente()
{
    const payment::SaleContext& s = m_rules.Sale();
    lblNome->setText(s.customerName);
    lblEndereco->setText(s.customerAddress);
    lblBairro->setText(s.customerDistrict);
    lblDesde->setText(s.customerSince.isValid() ? s.customerSince.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    lblFones->setText(s.customerPhones);
}

void TfrmPagamento::ResetEntryFields()
{
    txtVlrpag->setText(Money().format(u"#####0.00"));
    txtQtdprc->setText(QStringLiteral("1"));
    txtPrazo->setText(QStringLiteral("0"));
    txtIntervalo->setText(QStringLiteral("0"));
}

void TfrmPagamento::showTotals()
{
    lblTotal->setText(PaymentRules::Format(m_rules.Total()));
    lblPagar->setText(m_rules.Paid().format(u"#0.00"));
    lblSaldo->setText(PaymentRules::Format(m_rules.Balance()));
}

void TfrmPagamento::showPayments()
{
    TdtmVenda& v = m_rules.Venda();
    v.OpenSessionPayments(m_rules.Terminal(), m_rules.Session());
    const RowSet& rows = v.tbPagamento();
    grdPagamentos->setRowCount(rows.count());
    for (int i = 0; i < rows.count(); ++i) {
        const QSqlRecord& r = rows.rows[i];
        const QStringList cells = {r.value(QStringLiteral("Codope")).toString(),
                                   Money::fromDb(r.value(QStringLiteral("Vlrpag"))).format(u"###,##0.00"),
                                   r.value(QStringLiteral("Qtdprc")).toString(),
                                   r.value(QStringLiteral("Codbanco")).toString(),
                                   QString(),
                                   r.value(QStringLiteral("Numdoc")).toString(),
                                   db::toDateTime(r.value(QStringLiteral("Dtavct"))).toString(QStringLiteral("dd/MM/yyyy"))};
        for (int c = 0; c < cells.size(); ++c)
            grdPagamentos->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
}

void TfrmPagamento::enableInstalments(bool on)
{
    txtQtdprc->setEnabled(on);
    txtPrazo->setEnabled(on);
    txtIntervalo->setEnabled(on);
    grdPagamentos->setEnabled(on);
}

std::optional<Money> TfrmPagamento::typedValue() const
{
    const QString t = txtVlrpag->text().trimmed();
    if (t.isEmpty())
        return Money();
    if (auto v = Money::parse(t))
        return v;
    // a point typed as the decimal separator
    return Money::parseSql(t);
}

void TfrmPagamento::codeEntered()
{
    const QString code = PaymentRules::PadCode(txtCodOpe->text());
    txtCodOpe->setText(code);
    ResetEntryFields();
    if (code.isEmpty()) {
        if (m_rules.Balance().isZero())
            okClicked();
        return;
    }
    m_rules.Sale().saleCustomer =
        m_rules.Sale().identifiedCustomer.isEmpty() ? m_rules.Sale().saleCustomer : m_rules.Sale().identifiedCustomer;
    switch (m_rules.Checa_Codope(code)) {
    case PaymentRules::Refused:
        ResetEntryFields();
        txtCodOpe->setFocus();
        txtCodOpe->selectAll();
        return;
    case PaymentRules::NoCode:
        okClicked();
        return;
    case PaymentRules::LoyaltyUsed:
        m_rules.RemoveFormPayments(code);
        m_rules.Venda().DeleteSessionTitlesOfForm(m_rules.Terminal(), m_rules.Session(), code);
        showTotals();
        showPayments();
        break;
    default: {
        const payment::PaymentForm* f = m_rules.Current();
        txtPrazo->setText(QString::number(f->maxDays));
        txtIntervalo->setText(QString::number(f->maxDays));
        break;
    }
    }
    const payment::PaymentForm* f = m_rules.Form(code);
    enableInstalments(f && f->askInstalments && !f->tef);
    txtVlrpag->setText(m_rules.Remaining().format(u"0.00"));
    showTotals();
    txtVlrpag->setFocus();
    txtVlrpag->selectAll();
}

void TfrmPagamento::valueEntered()
{
    const payment::PaymentForm* f = m_rules.Current();
    if (!f || !f->askInstalments || !txtQtdprc->isEnabled())
        ConfirmValue();
    else {
        txtQtdprc->setFocus();
        txtQtdprc->selectAll();
    }
}

void TfrmPagamento::instalmentsEntered()
{
    if (m_rules.Checa_Parcelas(txtQtdprc->text().toInt())) {
        txtPrazo->setFocus();
        txtPrazo->selectAll();
    }
}

void TfrmPagamento::daysEntered()
{
    bool ok = false;
    const int days = txtPrazo->text().toInt(&ok);
    if (!ok)
        txtPrazo->setText(QStringLiteral("0"));
    if (m_rules.Checa_Prazo(ok ? days : 0)) {
        txtIntervalo->setFocus();
        txtIntervalo->selectAll();
    }
}

void TfrmPagamento::ConfirmValue()
{
    const QString code = txtCodOpe->text();
    if (code.isEmpty()) {
        prompts::warning(payment::texts::MissingForm, payment::texts::Title);
        txtCodOpe->setFocus();
        return;
    }
    const Money value = typedValue().value_or(Money());
    if (!value.isPositive()) {
        m_rules.RemoveFormPayments(code);
        txtCodOpe->clear();
        ResetEntryFields();
        showTotals();
        showPayments();
        txtCodOpe->setFocus();
        return;
    }
    payment::PaymentEntry e;
    e.code = code;
    e.value = value;
    e.instalments = qMax(1, txtQtdprc->text().toInt());
    e.days = txtPrazo->text().toInt();
    e.interval = txtIntervalo->text().toInt();
    const bool registered = m_rules.Registra_Pagamento_Temporario(e);
    showTotals();
    showPayments();
    if (!registered)
        return;
    txtCodOpe->clear();
    ResetEntryFields();
    txtCodOpe->setFocus();
    if (m_rules.Covered()) {
        cmdOK->setEnabled(true);
        cmdOK->setFocus();
        okClicked();
    }
}

void TfrmPagamento::okClicked()
{
    cmdOK->setEnabled(false);
    const PaymentRules::Finish f = m_rules.Ok();
    cmdOK->setEnabled(true);
    if (f != PaymentRules::Finish::Done) {
        txtCodOpe->setFocus();
        return;
    }
    if (m_rules.Change().isPositive())
        prompts::info(QStringLiteral("OBRIGADO PELA\nPREFERÊNCIA\nTROCO\n") + m_rules.Change().format(u"###,##0.00"),
                      QStringLiteral("TROCO"));
    accept();
}

void TfrmPagamento::closeClicked()
{
    m_rules.Close();
    reject();
}

void TfrmPagamento::keyPressEvent(QKeyEvent* e)
{
    // Alt+F4 and Ctrl+F4 do not close the form; Esc is FECHAR.
    if (e->key() == Qt::Key_F4 && (e->modifiers() & (Qt::AltModifier | Qt::ControlModifier)))
        return;
    if (e->key() == Qt::Key_Escape) {
        closeClicked();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TfrmPagamento::acceptsKey(QLineEdit* box, const QKeyEvent* k) const
{
    switch (k->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default: break;
    }
    const QString t = k->text();
    if (t.size() != 1)
        return false;
    const QChar c = t.at(0);
    if (c.isDigit())
        return true;
    return box == txtVlrpag && (c == u',' || c == u'.');
}

bool TfrmPagamento::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_F4 && (k->modifiers() & (Qt::AltModifier | Qt::ControlModifier)))
        return true;
    if (watched == grdOperacoes) {
        if (isEnter(k) && grdOperacoes->currentRow() >= 0) {
            txtCodOpe->setText(grdOperacoes->item(grdOperacoes->currentRow(), 0)->text());
            txtCodOpe->setFocus();
            return true;
        }
        return false;
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return QDialog::eventFilter(watched, e);
    if (isEnter(k)) {
        if (box == txtCodOpe)
            codeEntered();
        else if (box == txtVlrpag)
            valueEntered();
        else if (box == txtQtdprc)
            instalmentsEntered();
        else if (box == txtPrazo)
            daysEntered();
        else if (box == txtIntervalo)
            ConfirmValue();
        return true;
    }
    if (k->key() == Qt::Key_Escape) {
        if (box == txtCodOpe)
            closeClicked();
        return true;
    }
    return !acceptsKey(box, k);
}
