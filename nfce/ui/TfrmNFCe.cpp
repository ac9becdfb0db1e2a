#include "nfce/ui/TfrmNFCe.h"

#include "nfce/ui/ItemGrid.h"

#include "core/Db.h"
#include "core/Prompt.h"
#include "core/Tmsn.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/ScreenFit.h"

#include <algorithm>

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace nfceui {

namespace {

QLabel* totalLabel(QGridLayout* grid, int row, int column, const QString& caption, const char* name, QWidget* parent)
{
    grid->addWidget(new QLabel(caption, parent), row, column * 2);
    auto* value = new QLabel(u"0,00"_s, parent);
    value->setObjectName(QString::fromLatin1(name));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(value, row, column * 2 + 1);
    return value;
}

QString amountText(Money v) { return v.format(u"###,###,##0.00"); }

} // namespace

TfrmNFCe::TfrmNFCe(nfce::NFCeConsole& console, QWidget* parent) : QDialog(parent), m_console(console), m_sale(console)
{
    setObjectName(u"frmNFCe"_s);
    setWindowTitle(u"Quorvel  -  NFCe"_s);
    auto* root = new QVBoxLayout(this);
    auto* order = new QFormLayout;
    // the date is typed first, then the order; its year has four digits
    // whatever the order source (the clothing edition's database too: a
    // two-digit year would leave its century to be guessed)
    edtDataPedido = new QLineEdit(QDate::currentDate().toString(u"dd/MM/yyyy"_s), this);
    edtDataPedido->setObjectName(u"edtDataPedido"_s);
    inputboxes::date(edtDataPedido);
    edtPedido = new QLineEdit(this);
    edtPedido->setObjectName(u"edtPedido"_s);
    edtPedido->setMaxLength(6);
    order->addRow(u"Data"_s, edtDataPedido);
    order->addRow(u"Pedido"_s, edtPedido);
    cbMov = new QComboBox(this);
    cbMov->setObjectName(u"cbMov"_s);
    cbMov->addItems({u"V - VENDA"_s, u"T - TRANSF."_s, u"C - COMPRA"_s, u"D - DEVOLUÇÃO"_s});
    cbMov->setCurrentIndex(0);
    cbMov->setEnabled(false);
    order->addRow(u"Movimento"_s, cbMov);
    root->addLayout(order);
    lblAviso = new QLabel(this);
    lblAviso->setObjectName(u"lblAviso"_s);
    root->addWidget(lblAviso);

    auto* ident = new QGroupBox(u"Identificação"_s, this);
    auto* identForm = new QFormLayout(ident);
    edtSerie = new QLineEdit(m_sale.series, ident);
    edtSerie->setReadOnly(true);
    edtNFCe = new QLineEdit(m_sale.number, ident);
    edtNFCe->setObjectName(u"edtNFCe"_s);
    edtNFCe->setMaxLength(9);
    edtNFCe->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,9}"_s), edtNFCe));
    identForm->addRow(u"Série"_s, edtSerie);
    identForm->addRow(u"NFCe"_s, edtNFCe);
    root->addWidget(ident);

    m_recipient.lookups = &console.dm();
    // the items on the page "Produtos", the recipient on "&Destinatário"
    auto* pages = pgNFCe = new QTabWidget(this);
    pages->setObjectName(u"pgNFCe"_s);
    auto* products = new QWidget(pages);
    auto* productsLayout = new QVBoxLayout(products);
    pages->addTab(products, u"Produtos"_s);
    QGroupBox* dest = m_recipient.buildPage(pages);
    edtDestCodigo = m_recipient.edtDestCodigo;
    edtDestRazao = m_recipient.edtDestRazao;
    edtDestLogradouro = m_recipient.edtDestLogradouro;
    edtDestNumero = m_recipient.edtDestNumero;
    edtDestComplemento = m_recipient.edtDestComplemento;
    edtDestBairro = m_recipient.edtDestBairro;
    edtDestDoc = m_recipient.edtDestDoc;
    edtDestCep = m_recipient.edtDestCep;
    edtDestFone = m_recipient.edtDestFone;
    edtCPF = m_recipient.edtCPF;
    root->addWidget(pages, 1);

    // the work table's items, red where the bar code is missing or short
    grdItens = NewItemGrid(products);
    productsLayout->addWidget(grdItens);

    auto* totals = new QGridLayout;
    lblItens = new QLabel(u"Itens: 0"_s, this);
    lblItens->setObjectName(u"lblItens"_s);
    totals->addWidget(lblItens, 0, 0);
    lblBCIcms = totalLabel(totals, 0, 1, u"Base ICMS"_s, "lblBCIcms", this);
    lblVlIcms = totalLabel(totals, 0, 2, u"Valor ICMS"_s, "lblVlIcms", this);
    lblVLIPI = totalLabel(totals, 0, 3, u"Valor IPI"_s, "lblVLIPI", this);
    lblVLPis = totalLabel(totals, 1, 1, u"Valor PIS"_s, "lblVLPis", this);
    lblVLCofins = totalLabel(totals, 1, 2, u"Valor COFINS"_s, "lblVLCofins", this);
    lblProdutos = totalLabel(totals, 1, 3, u"Produtos"_s, "lblProdutos", this);
    lblDesconto = totalLabel(totals, 2, 1, u"Desconto"_s, "lblDesconto", this);
    lblOutros = totalLabel(totals, 2, 2, u"Outros"_s, "lblOutros", this);
    lblTotal = totalLabel(totals, 2, 3, u"Total"_s, "lblTotal", this);
    lblTotal->setStyleSheet(u"font: bold 16px;"_s);
    root->addLayout(totals);
    BtnGerarNFCe = new QPushButton(u"&Gerar NFCe"_s, this);
    BtnGerarNFCe->setObjectName(u"BtnGerarNFCe"_s);
    // Enter in a box never generates the note behind the operator's back:
    // only the button itself, focused or clicked
    BtnGerarNFCe->setAutoDefault(false);
    BtnGerarNFCe->setDefault(false);
    root->addWidget(BtnGerarNFCe);
    ident->setEnabled(false);
    dest->setEnabled(false);
    BtnGerarNFCe->setEnabled(false);

    connect(edtPedido, &QLineEdit::returnPressed, this, &TfrmNFCe::orderEntered);
    connect(BtnGerarNFCe, &QPushButton::clicked, this, &TfrmNFCe::BtnGerarNFCeClick);
    connect(edtNFCe, &QLineEdit::editingFinished, this, [this] {
        m_sale.number = edtNFCe->text();
        m_sale.NumberFieldLeft();
        edtNFCe->setText(m_sale.number);
    });
    m_recipient.wire(this, m_sale, [this] { showSale(); });
    // entering the series goes on to "&Gerar NFCe"
    edtSerie->installEventFilter(this);
    formkeys::EnterMovesOn(this);
    formkeys::keepOnEnter(edtPedido);
    // room for the item grid's columns, inside a 1366 x 768 screen
    resize(std::max(width(), 900), std::max(height(), 660));
    screenfit::fitToScreen(this);
}

void TfrmNFCe::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    // today's orders, on the issuer's series and the number it takes next,
    // the items' page in front and the date to be typed first
    edtDataPedido->setText(QDate::currentDate().toString(u"dd/MM/yyyy"_s));
    m_sale.series = m_console.settings.emitter.series;
    m_sale.number = m_console.GetNextNFCeNumber(m_console.environment(), m_sale.series);
    edtSerie->setText(m_sale.series);
    edtNFCe->setText(m_sale.number);
    pgNFCe->setCurrentIndex(0);
    edtDataPedido->setFocus(Qt::OtherFocusReason);
    edtDataPedido->selectAll();
}

void TfrmNFCe::orderEntered()
{
    const QDate date = QDate::fromString(edtDataPedido->text(), u"dd/MM/yyyy"_s);
    bool loaded = false;
    try {
        loaded = m_sale.OrderEntered(edtPedido->text(), date);
    } catch (const std::exception& e) {
        prompts::error(u"ATENÇÃO !!!\n\r \n\rOCORREU UM ERRO NA TENTATIVA DE EMISSÃO DE NFCE\n\r \n\rERRO: \n\r"_s
                           + db::failureText(e)
                           + u"\n\r \n\rVERIFIQUE SUA CONFIGURAÇÃO, OU\n\r \n\rEM CASO DE DÚVIDA CONSULTE O SUPORTE TÉCNICO"_s,
                       u"4. Erro BD"_s);
    }
    edtPedido->setText(m_sale.orderNumber);
    showSale();
    // the order typed found: Enter goes on, through the series to "&Gerar
    // NFCe"; none, or not loaded again: the order box, its text selected to
    // be typed over
    if (loaded && edtPedido->hasFocus())
        formkeys::focusNext(this);
    else
        edtPedido->selectAll();
}

void TfrmNFCe::showSale()
{
    lblAviso->setText(m_sale.notice);
    edtSerie->setText(m_sale.series);
    edtNFCe->setText(m_sale.number);
    m_recipient.show(m_sale);
    const RowSet& rows = m_console.dm().qrtmpItmNFe();
    ShowItems(grdItens, rows);
    const nfce::NoteTotals& t = m_console.totals;
    lblItens->setText(u"Itens: "_s + QString::number(rows.count()));
    lblBCIcms->setText(amountText(t.baseIcms));
    lblVlIcms->setText(amountText(t.icms));
    lblVLIPI->setText(amountText(t.ipi));
    lblVLPis->setText(amountText(t.pis + t.pisServicos));
    lblVLCofins->setText(amountText(t.cofins + t.cofinsServicos));
    lblProdutos->setText(amountText(t.produtos + t.servicos));
    lblDesconto->setText(amountText(t.desconto));
    lblOutros->setText(amountText(t.acrescimo));
    lblTotal->setText(amountText(t.nota));
    for (QWidget* w : {static_cast<QWidget*>(edtSerie->parentWidget()), static_cast<QWidget*>(edtDestRazao->parentWidget()),
                       static_cast<QWidget*>(BtnGerarNFCe)})
        w->setEnabled(m_sale.found);
}

bool TfrmNFCe::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == edtSerie && e->type() == QEvent::FocusIn && BtnGerarNFCe->isEnabled()) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        // Shift+Tab passes on back to the order box: were it sent to the
        // button too, the boxes before the series could not be reached
        // backwards once an order is loaded
        if (why == Qt::BacktabFocusReason) {
            edtPedido->setFocus(why);
            edtPedido->selectAll();
        } else if (why == Qt::TabFocusReason || why == Qt::MouseFocusReason) {
            BtnGerarNFCe->setFocus(why);
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmNFCe::keyPressEvent(QKeyEvent* e)
{
    // the form's own "v" (no box has the focus) generates the note
    if (e->text() == u"v"_s && BtnGerarNFCe->isEnabled()) {
        BtnGerarNFCe->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmNFCe::BtnGerarNFCeClick()
{
    m_recipient.take(m_sale);
    try {
        if (m_sale.Generate(true)) {
            accept();
            return;
        }
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()), Tmsn::defaultCaption());
        return;
    }
    // a refusal of the items or the recipient: its page and box entered
    RecipientBoxes::enterRefusedBox(this, pgNFCe, m_sale.refusedBox);
}

} // namespace nfceui
