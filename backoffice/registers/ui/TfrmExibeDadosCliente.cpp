#include "backoffice/registers/ui/TfrmExibeDadosCliente.h"

#include "core/Db.h"
#include "core/Money.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QTableWidget* table(QWidget* parent, const QStringList& captions)
{
    auto* g = new QTableWidget(0, int(captions.size()), parent);
    g->setHorizontalHeaderLabels(captions);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setVisible(false);
    return g;
}

QString cell(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

} // namespace

TfrmExibeDadosCliente::TfrmExibeDadosCliente(TNucleo& nucleo, const TfrmExibeDadosClienteRules::Customer& customer, QWidget* parent)
    : QDialog(parent), m_rules(nucleo), m_customer(customer)
{
    setWindowTitle(TfrmExibeDadosClienteRules::caption());
    setAttribute(Qt::WA_DeleteOnClose, false);
    build();
}

void TfrmExibeDadosCliente::build()
{
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto label = [this] { return new QLabel(this); };
    lblNome = label();
    lblEndereco = label();
    lblReferencia = label();
    lblBairro = label();
    lblSaldoBonus = label();
    lblSaldoConvenio = label();
    lblSaldoCrediario = label();
    form->addRow(QStringLiteral("NOME"), lblNome);
    form->addRow(QStringLiteral("ENDEREÇO"), lblEndereco);
    form->addRow(QStringLiteral("REFERÊNCIA"), lblReferencia);
    form->addRow(QStringLiteral("BAIRRO"), lblBairro);
    form->addRow(QStringLiteral("SALDO BÔNUS"), lblSaldoBonus);
    form->addRow(QStringLiteral("SALDO CONVÊNIO"), lblSaldoConvenio);
    form->addRow(QStringLiteral("SALDO CREDIÁRIO"), lblSaldoCrediario);
    auto* last = new QHBoxLayout;
    lblUltimaData = label();
    lblUltimaIdade = label();
    lblUltimaValor = label();
    lblUltimaItens = label();
    lblUltimaUnidades = label();
    for (QLabel* l : {lblUltimaData, lblUltimaIdade, lblUltimaValor, lblUltimaItens, lblUltimaUnidades})
        last->addWidget(l);
    form->addRow(QStringLiteral("ÚLTIMA COMPRA"), last);
    auto* average = new QHBoxLayout;
    lblMediaValor = label();
    lblMediaUnidades = label();
    average->addWidget(lblMediaValor);
    average->addWidget(lblMediaUnidades);
    form->addRow(QStringLiteral("MÉDIA COMPRAS"), average);
    lblFrequencia = label();
    form->addRow(QStringLiteral("FREQUÊNCIA"), lblFrequencia);
    root->addLayout(form);
    lblTituloGrade = label();
    root->addWidget(lblTituloGrade);
    grdItens = table(this, {QStringLiteral("PRODUTO"), QStringLiteral("QTD."), QStringLiteral("DATA"), QStringLiteral("VENDEDOR"), QStringLiteral("NOTA")});
    grdPagamentos = table(this, {QStringLiteral("PAGAMENTO"), QStringLiteral("DATA"), QStringLiteral("VALOR")});
    root->addWidget(grdItens);
    root->addWidget(grdPagamentos);
    for (QTableWidget* g : {grdItens, grdPagamentos})
        g->installEventFilter(this);
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    root->addWidget(cmdOk);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
}

bool TfrmExibeDadosCliente::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmExibeDadosCliente::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_showing)
        return;
    m_showing = true;
    m_rules.FormShow(m_customer, QDate::currentDate());
    showData();
}

void TfrmExibeDadosCliente::showData()
{
    const auto& c = m_rules.customer();
    const auto& l = m_rules.labels();
    lblNome->setText(c.name);
    lblEndereco->setText(c.street);
    lblReferencia->setText(c.reference);
    lblBairro->setText(c.district);
    lblSaldoBonus->setText(l.bonus);
    lblSaldoConvenio->setText(l.agreement);
    lblSaldoCrediario->setText(l.storeCredit);
    lblUltimaData->setText(l.lastDate);
    lblUltimaIdade->setText(l.lastAge);
    lblUltimaValor->setText(l.lastValue);
    lblUltimaItens->setText(l.lastItems);
    lblUltimaUnidades->setText(l.lastUnits);
    lblMediaValor->setText(l.averageValue);
    lblMediaUnidades->setText(l.averageUnits);
    lblFrequencia->setText(l.frequency);
    lblTituloGrade->setText(m_rules.gridTitle());
    const bool purchases = c.view == TfrmExibeDadosClienteRules::View::Purchases;
    grdItens->setVisible(purchases);
    grdPagamentos->setVisible(!purchases);
    const RowSet& items = m_rules.recentItems();
    grdItens->setRowCount(items.count());
    for (int r = 0; r < items.count(); ++r) {
        const QSqlRecord& row = items.rows.at(r);
        const QString cells[] = {cell(row.value(QStringLiteral("DESPRD"))),
                                 row.value(QStringLiteral("Quanti")).isNull() ? QString() : Money::fromDb(row.value(QStringLiteral("Quanti"))).format(u"0.###"),
                                 db::toDate(row.value(QStringLiteral("DTASAI"))).toString(QStringLiteral("dd/MM/yyyy")),
                                 cell(row.value(QStringLiteral("Nomabv"))), cell(row.value(QStringLiteral("Numnfi")))};
        for (int k = 0; k < 5; ++k)
            grdItens->setItem(r, k, new QTableWidgetItem(cells[k]));
    }
    const RowSet& payments = m_rules.payments();
    grdPagamentos->setRowCount(payments.count());
    for (int r = 0; r < payments.count(); ++r) {
        const QSqlRecord& row = payments.rows.at(r);
        grdPagamentos->setItem(r, 0, new QTableWidgetItem(cell(row.value(QStringLiteral("Descri")))));
        grdPagamentos->setItem(r, 1, new QTableWidgetItem(db::toDate(row.value(QStringLiteral("DTANFI"))).toString(QStringLiteral("dd/MM/yyyy"))));
        grdPagamentos->setItem(r, 2, new QTableWidgetItem(Money::fromDb(row.value(QStringLiteral("Pago"))).format(u"###,###,##0.00")));
    }
}
