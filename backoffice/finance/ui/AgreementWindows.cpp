#include "backoffice/finance/ui/AgreementWindows.h"

#include "backoffice/finance/payables/FinanceScreens.h"
#include "backoffice/finance/ui/FinanceWidgets.h"
#include "backoffice/general/Pickers.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/registers/ui/CustomerScreenParts.h"
#include "backoffice/sales/ui/NoteDialogs.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using agreements::ListKind;

// ====================================================================== lists

TfrmListaConvenio::TfrmListaConvenio(TNucleo& nucleo, ListKind kind, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_rules(std::make_unique<agreements::AgreementList>(nucleo, nucleo.conexao().GetAdoConnection(), kind))
{
    const bool period = kind == ListKind::Period;
    setObjectName(period ? u"frmListaComprasConvenio"_s : u"frmListaConvFechado"_s);
    setWindowTitle(finance::Caption());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(finui::heading(agreements::AgreementList::Heading()));
    auto* top = new QGridLayout;
    cbAssociacoes = new QComboBox;
    cbAssociacoes->setObjectName(u"cbAssociacoes"_s);
    finui::fill(cbAssociacoes, m_rules->Partners().rows, u"Codcli"_s, u"Nomcli"_s);
    edEmpresa = finui::upperBox(60);
    edEmpresa->setObjectName(u"edEmpresa"_s);
    DataI = finui::dateBox();
    DataI->setObjectName(period ? u"DataI"_s : u"Data"_s);
    top->addWidget(new QLabel(u"CLIENTE"_s), 0, 0);
    top->addWidget(cbAssociacoes, 0, 1);
    top->addWidget(new QLabel(u"EMPRESA"_s), 0, 2);
    top->addWidget(edEmpresa, 0, 3);
    top->addWidget(new QLabel(period ? u"PERÍODO"_s : u"VENCIMENTO"_s), 0, 4);
    top->addWidget(DataI, 0, 5);
    if (period) {
        DataF = finui::dateBox();
        DataF->setObjectName(u"DataF"_s);
        top->addWidget(DataF, 0, 6);
    } else {
        DataI->setText(finui::serverToday(nucleo).toString(u"dd/MM/yyyy"_s));
    }
    layout->addLayout(top);
    GridConvenio = finui::readOnlyGrid(period ? QStringList{u"Pedido"_s, u"Emissão"_s, u"Loja"_s, u"Matrícula"_s, u"Conveniado"_s, u"Valor"_s}
                                              : QStringList{u"NOTA"_s, u"DATA"_s, u"LOJA"_s, u"MATRÍCULA"_s, u"CONVENIADO"_s, u"VALOR"_s});
    GridConvenio->setObjectName(u"GridConvenio"_s);
    layout->addWidget(GridConvenio, 1);
    auto* totals = new QGridLayout;
    lblSubTotal = new QLabel;
    lblTituloDes = new QLabel(u"Desconto (0%):"_s);
    lblDesconto = new QLabel;
    Label6 = new QLabel(u"Total da Fatura:"_s);
    lblTotal = new QLabel;
    totals->addWidget(new QLabel(u"Sub-Total:"_s), 0, 0);
    totals->addWidget(lblSubTotal, 0, 1);
    totals->addWidget(lblTituloDes, 1, 0);
    totals->addWidget(lblDesconto, 1, 1);
    totals->addWidget(Label6, 2, 0);
    totals->addWidget(lblTotal, 2, 1);
    btnImprimir = finui::button(u"Imprimir"_s);
    btnExportar = finui::button(u"Exportar"_s);
    auto* leave = finui::button(u"&Sair"_s);
    btnImprimir->setEnabled(false);
    btnExportar->setEnabled(false);
    totals->addWidget(btnImprimir, 0, 3);
    totals->addWidget(btnExportar, 1, 3);
    totals->addWidget(leave, 2, 3);
    totals->setColumnStretch(2, 1);
    layout->addLayout(totals);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmListaConvenio::print);
    connect(btnExportar, &QPushButton::clicked, this, &TfrmListaConvenio::exportPeriod);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    // the export-type dialog: Enter keeps the chosen kind, closing it the last one
    m_rules->chooseKind = [this](int proposed) {
        pickers::ShowAgreementExport(proposed, this);
        return agreementExportType();
    };
    m_rules->openFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    if (!period)
        cbAssociacoes->installEventFilter(this);
    (period ? DataF : DataI)->installEventFilter(this);
    formkeys::EnterMovesOn(this);
    resize(820, 540);
}

TfrmListaConvenio::~TfrmListaConvenio() = default;

bool TfrmListaConvenio::eventFilter(QObject* watched, QEvent* e)
{
    if (finui::isEnter(e)) {
        if (watched == (DataF ? DataF : DataI)) {
            list();
            return true;
        }
        if (watched == cbAssociacoes)
            proposeDueDate();
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmListaConvenio::proposeDueDate()
{
    const bool monthFirst = m_nucleo.parametro().GetGeralPadraoConfigWin();
    QDate base = finance::DateOfText(finui::dateText(DataI), monthFirst);
    if (!base.isValid())
        base = finui::serverToday(m_nucleo);
    const QDate due = m_rules->ProposedDueDate(finui::keyOf(cbAssociacoes), base);
    if (due.isValid())
        DataI->setText(finance::DateText(due, monthFirst));
}

void TfrmListaConvenio::list()
{
    const bool monthFirst = m_nucleo.parametro().GetGeralPadraoConfigWin();
    const QDate first = finance::DateOfText(finui::dateText(DataI), monthFirst);
    const QDate last = DataF ? finance::DateOfText(finui::dateText(DataF), monthFirst) : first;
    if (!first.isValid() || !last.isValid()) {
        prompts::info(DataF ? DataI->text() + u" ou "_s + DataF->text() + u" É Uma Data Inválida!!!"_s
                            : DataI->text() + u" É Uma Data Inválida!!!"_s);
        return;
    }
    m_rules->List(finui::keyOf(cbAssociacoes), edEmpresa->text(), first, last);
    showRows();
}

void TfrmListaConvenio::print()
{
    pickers::ShowPrintSetup(m_nucleo, this);
    const int kind = PrintChoice::instance().kind;
    if (kind == PrintChoice::Cancelled)
        return;
    m_rules->Print(kind);
}

void TfrmListaConvenio::exportPeriod()
{
    const QString before = finui::keyOf(cbAssociacoes);
    m_rules->Export();
    if (before.isEmpty() && m_rules->kind() == ListKind::Period)
        cbAssociacoes->setFocus();
    showRows();
}

void TfrmListaConvenio::showRows()
{
    const RowSet& rows = m_rules->rows();
    GridConvenio->setRowCount(rows.count());
    for (int r = 0; r < rows.count(); ++r) {
        const QSqlRecord& row = rows.rows.at(r);
        const QStringList cells{row.value(u"numnfi"_s).toString(), finance::ShortDate(row.value(u"dtanfi"_s)), row.value(u"Codloj"_s).toString(),
                                row.value(u"codmat"_s).toString(), row.value(u"nomcli"_s).toString(), finui::moneyText(row.value(u"Vlrpag"_s))};
        for (int c = 0; c < cells.size(); ++c)
            GridConvenio->setItem(r, c, finui::cell(cells.at(c), c == 5));
    }
    if (!rows.isEmpty()) {
        lblSubTotal->setText(m_rules->subtotalText());
        lblTituloDes->setText(m_rules->discountCaption());
        lblDesconto->setText(m_rules->discountText());
        lblTotal->setText(m_rules->totalText());
        Label6->setText(m_rules->totalCaption());
    }
    btnImprimir->setEnabled(m_rules->commandsEnabled());
    btnExportar->setEnabled(m_rules->commandsEnabled());
}

// ====================================================================== purchase history

TfrmInfCompraValCliente::TfrmInfCompraValCliente(TNucleo& nucleo, const QString& customer, const QString& platePattern, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_rules(nucleo, nucleo.conexao().GetAdoConnection())
{
    setObjectName(u"frmInfCompraValCliente"_s);
    setWindowTitle(finance::Caption());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(finui::heading(agreements::PurchaseHistory::Heading()));
    DBGrid1 = finui::readOnlyGrid({u"DATA"_s, u"LOJA"_s, u"NOTA"_s, u"TOTAL"_s});
    DBGrid1->setObjectName(u"DBGrid1"_s);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(new QLabel(u"F2 - ITENS   F6 - REIMPRESSÃO"_s));
    lblTotal = new QLabel;
    lblMedia = new QLabel;
    layout->addWidget(lblTotal);
    layout->addWidget(lblMedia);
    m_rules.Open(customer, platePattern);
    const RowSet& rows = m_rules.rows();
    DBGrid1->setRowCount(rows.count());
    for (int r = 0; r < rows.count(); ++r) {
        const QSqlRecord& row = rows.rows.at(r);
        DBGrid1->setItem(r, 0, finui::cell(finance::ShortDate(row.value(u"Dtanfi"_s))));
        QTableWidgetItem* store = finui::cell(row.value(u"Codloj"_s).toString());
        store->setTextAlignment(Qt::AlignCenter);
        DBGrid1->setItem(r, 1, store);
        QTableWidgetItem* number = finui::cell(row.value(u"Numnfi"_s).toString());
        number->setTextAlignment(Qt::AlignCenter);
        DBGrid1->setItem(r, 2, number);
        DBGrid1->setItem(r, 3, finui::cell(finui::moneyText(row.value(u"Vlrnfi"_s)), true));
    }
    if (rows.count())
        DBGrid1->setCurrentCell(0, 0);
    lblTotal->setText(m_rules.totalText());
    lblMedia->setText(m_rules.averageText());
    DBGrid1->installEventFilter(this);
    resize(560, 460);
}

const QSqlRecord* TfrmInfCompraValCliente::selected() const
{
    const int r = DBGrid1->currentRow();
    return r >= 0 && r < m_rules.rows().count() ? &m_rules.rows().rows.at(r) : nullptr;
}

void TfrmInfCompraValCliente::showItems()
{
    const QSqlRecord* r = selected();
    if (!r || !customerui::noteViews().items)
        return;
    customerui::NoteKey k;
    k.number = r->value(u"Numnfi"_s).toString();
    k.store = r->value(u"Codloj"_s).toString();
    k.date = db::toDateTime(r->value(u"Dtanfi"_s));
    k.status = r->value(u"Status"_s).toInt();
    k.customerCode = r->value(u"Codcli"_s).toString();
    k.customerName = r->value(u"Nomcli"_s).toString();
    customerui::noteViews().items(this, k);
}

void TfrmInfCompraValCliente::reprint()
{
    const QSqlRecord* r = selected();
    if (!r || !m_rules.ReprintAllowed())
        return;
    // the sale's own store: the computer's store would name another document
    notedialogs::ReprintDocument(this, m_nucleo, r->value(u"Codloj"_s).toString(), r->value(u"Numnfi"_s).toString(),
                                 db::toDateTime(r->value(u"Dtanfi"_s)), r->value(u"Status"_s).toInt());
}

bool TfrmInfCompraValCliente::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == DBGrid1 && e->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_F2: showItems(); return true;
        case Qt::Key_F6: reprint(); return true;
        case Qt::Key_Escape: reject(); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, e);
}
