#include "dfe/nfce/ui/TfrmNFCe.h"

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

    auto* dest = new QGroupBox(u"&Destinatário"_s, this);
    auto* destForm = new QFormLayout(dest);
    auto field = [&](QLineEdit*& e, const char* name, const char* label, int length) {
        e = new QLineEdit(dest);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(length);
        destForm->addRow(QString::fromUtf8(label), e);
    };
    field(edtDestCodigo, "edtDestCodigo", "Código", 10);
    field(edtDestRazao, "edtDestRazao", "Nome", 60);
    field(edtDestLogradouro, "edtDestLogradouro", "Logradouro", 60);
    field(edtDestNumero, "edtDestNumero", "Número", 10);
    field(edtDestComplemento, "edtDestComplemento", "Complemento", 60);
    field(edtDestBairro, "edtDestBairro", "Bairro", 60);
    field(edtDestDoc, "edtDestDoc", "CPF/CNPJ", 14);
    field(edtDestCep, "edtDestCep", "CEP", 8);
    field(edtDestFone, "edtDestFone", "Fone", 10);
    field(edtCPF, "edtCPF", "DOC CONSUMIDOR", 14);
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
    connect(edtCPF, &QLineEdit::editingFinished, this, [this] {
        m_sale.consumerDocument = edtCPF->text().trimmed();
        if (!m_sale.ConsumerDocumentLeft())
            edtCPF->setFocus();
        else if (!m_sale.consumerDocument.isEmpty())
            edtDestDoc->setText(m_sale.recipient.document);
    });
    connect(edtDestCodigo, &QLineEdit::returnPressed, this, [this] {
        if (m_sale.LoadRecipient(edtDestCodigo->text().trimmed()))
            showSale();
    });
    formkeys::EnterMovesOn(this);
    formkeys::keepOnEnter(edtPedido);
    formkeys::keepOnEnter(edtDestCodigo);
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
    const nfce::RecipientFields& r = m_sale.recipient;
    edtDestCodigo->setText(r.code);
    edtDestRazao->setText(r.name);
    edtDestLogradouro->setText(r.street);
    edtDestNumero->setText(r.number);
    edtDestComplemento->setText(r.complement);
    edtDestBairro->setText(r.district);
    edtDestDoc->setText(r.document);
    edtDestCep->setText(r.cep);
    edtDestFone->setText(r.phone);
    edtCPF->setText(m_sale.consumerDocument);
    lblItens->setText(u"Itens: "_s + QString::number(m_console.dm().qrtmpItmNFe().count()));
    lblTotal->setText(m_console.totals.nota.format());
    for (QWidget* w : {static_cast<QWidget*>(edtSerie->parentWidget()), static_cast<QWidget*>(edtDestRazao->parentWidget()),
                       static_cast<QWidget*>(BtnGerarNFCe)})
        w->setEnabled(m_sale.found);
}

void TfrmNFCe::takeRecipient()
{
    nfce::RecipientFields& r = m_sale.recipient;
    r.code = edtDestCodigo->text().trimmed();
    r.name = edtDestRazao->text().trimmed().toUpper();
    r.street = edtDestLogradouro->text().trimmed().toUpper();
    r.number = edtDestNumero->text().trimmed().toUpper();
    r.complement = edtDestComplemento->text().trimmed().toUpper();
    r.district = edtDestBairro->text().trimmed().toUpper();
    r.document = edtDestDoc->text().trimmed();
    r.cep = edtDestCep->text().trimmed();
    r.phone = edtDestFone->text().trimmed();
    m_sale.consumerDocument = edtCPF->text().trimmed();
}

void TfrmNFCe::BtnGerarNFCeClick()
{
    takeRecipient();
    try {
        if (m_sale.Generate(true))
            accept();
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()), Tmsn::defaultCaption());
    }
}

} // namespace nfceui
