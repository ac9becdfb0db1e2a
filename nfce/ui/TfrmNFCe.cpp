#include "nfce/ui/TfrmNFCe.h"

#include "core/Prompt.h"
#include "core/Tmsn.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/ScreenFit.h"

#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace nfceui {

TfrmNFCe::TfrmNFCe(nfce::NFCeConsole& console, QWidget* parent) : QDialog(parent), m_console(console), m_sale(console)
{
    setObjectName(u"frmNFCe"_s);
    setWindowTitle(u"Quorvel  -  NFCe"_s);
    auto* root = new QVBoxLayout(this);
    auto* order = new QFormLayout;
    edtPedido = new QLineEdit(this);
    edtPedido->setObjectName(u"edtPedido"_s);
    edtPedido->setMaxLength(6);
    edtDataPedido = new QLineEdit(QDate::currentDate().toString(u"dd/MM/yyyy"_s), this);
    edtDataPedido->setObjectName(u"edtDataPedido"_s);
    inputboxes::date(edtDataPedido);
    order->addRow(u"Data"_s, edtDataPedido);
    order->addRow(u"Pedido"_s, edtPedido);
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
    identForm->addRow(u"Série"_s, edtSerie);
    identForm->addRow(u"NFCe"_s, edtNFCe);
    root->addWidget(ident);

    QGroupBox* dest = m_recipient.build(this);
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
    root->addWidget(dest);

    auto* totals = new QHBoxLayout;
    lblItens = new QLabel(u"Itens: 0"_s, this);
    lblTotal = new QLabel(u"0,00"_s, this);
    lblTotal->setStyleSheet(u"font: bold 16px;"_s);
    totals->addWidget(lblItens);
    totals->addStretch();
    totals->addWidget(lblTotal);
    root->addLayout(totals);
    BtnGerarNFCe = new QPushButton(u"&Gerar NFCe"_s, this);
    BtnGerarNFCe->setObjectName(u"BtnGerarNFCe"_s);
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
    formkeys::EnterMovesOn(this);
    formkeys::keepOnEnter(edtPedido);
    screenfit::fitToScreen(this);
}

void TfrmNFCe::orderEntered()
{
    const QDate date = QDate::fromString(edtDataPedido->text(), u"dd/MM/yyyy"_s);
    try {
        m_sale.OrderEntered(edtPedido->text(), date);
    } catch (const std::exception& e) {
        prompts::error(u"ATENÇÃO !!!\n\r \n\rOCORREU UM ERRO NA TENTATIVA DE EMISSÃO DE NFCE\n\r \n\rERRO: \n\r"_s
                           + QString::fromUtf8(e.what())
                           + u"\n\r \n\rVERIFIQUE SUA CONFIGURAÇÃO, OU\n\r \n\rEM CASO DE DÚVIDA CONSULTE O SUPORTE TÉCNICO"_s,
                       u"4. Erro BD"_s);
    }
    edtPedido->setText(m_sale.orderNumber);
    showSale();
}

void TfrmNFCe::showSale()
{
    lblAviso->setText(m_sale.notice);
    edtSerie->setText(m_sale.series);
    edtNFCe->setText(m_sale.number);
    m_recipient.show(m_sale);
    lblItens->setText(u"Itens: "_s + QString::number(m_console.dm().qrtmpItmNFe().count()));
    lblTotal->setText(m_console.totals.nota.format());
    for (QWidget* w : {static_cast<QWidget*>(edtSerie->parentWidget()), static_cast<QWidget*>(edtDestRazao->parentWidget()),
                       static_cast<QWidget*>(BtnGerarNFCe)})
        w->setEnabled(m_sale.found);
}

void TfrmNFCe::BtnGerarNFCeClick()
{
    m_recipient.take(m_sale);
    try {
        if (m_sale.Generate(true))
            accept();
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()), Tmsn::defaultCaption());
    }
}

} // namespace nfceui
