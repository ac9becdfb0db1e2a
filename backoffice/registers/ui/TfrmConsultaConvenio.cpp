/*
 * Shows the purchases a customer made under an agreement in a read-only grid, with limit,
 * purchases and available balance beneath. The constructor hands the customer code to the rules
 * object, and each show event has the rules run their query and copies the rows into the grid as
 * text. The grid rows and the rows held by the rules share the same index, so F2 on the current
 * row can look its document up there and pass it to showNoteItems.
 */
#include "backoffice/registers/ui/TfrmConsultaConvenio.h"

#include "backoffice/registers/ui/CustomerScreenParts.h"
#include "core/Db.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmConsultaConvenio::TfrmConsultaConvenio(TNucleo& nucleo, const QString& customerCode, QWidget* parent)
    : QDialog(parent), m_rules(nucleo)
{
    // Must be set before the window is shown, because showEvent runs the rules' FormShow, which
    // has no other source for the customer.
    m_rules.CustomerCode = customerCode;
    setWindowTitle(u"CONSULTA DE COMPRAS EM CONVÊNIO"_s);
    auto* layout = new QVBoxLayout(this);
    grdFaturas = new QTableWidget(0, 7, this);
    grdFaturas->setHorizontalHeaderLabels({u"Data"_s, u"Cupom"_s, u"Loja"_s, u"Matrícula"_s, u"Conveniado"_s, u"Venc."_s, u"Valor"_s});
    grdFaturas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdFaturas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid has the focus while the user browses and receives the keys first, so F2 and Esc are
    // caught by filtering its events.
    grdFaturas->installEventFilter(this);
    layout->addWidget(grdFaturas);
    auto* totals = new QHBoxLayout;
    lblLimite = new QLabel(u"R$ 0,00"_s, this);
    lblCompras = new QLabel(u"R$ 0,00"_s, this);
    lblSaldo = new QLabel(u"R$ 0,00"_s, this);
    for (auto [caption, label] : {std::pair{u"Limite:"_s, lblLimite}, {u"Compras:"_s, lblCompras}, {u"Saldo Disponível:"_s, lblSaldo}}) {
        totals->addWidget(new QLabel(caption, this));
        totals->addWidget(label);
    }
    btnSair = new QPushButton(u"&Sair"_s, this);
    totals->addWidget(btnSair);
    layout->addLayout(totals);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    // the sales screens' items view, as the program installed it
    showNoteItems = [this](const QString& number, const QString& store, const QDate& date, const QString& name, const QString& code) {
        // With no items view installed, F2 does nothing.
        if (!customerui::noteViews().items)
            return;
        customerui::NoteKey k;
        k.number = number;
        k.store = store;
        // The key holds a date with time, so the document's plain date becomes the first moment of
        // that day.
        k.date = date.startOfDay();
        k.customerName = name;
        k.customerCode = code;
        customerui::noteViews().items(this, k);
    };
}

// FormShow returns the number of rows and leaves them in qrFaturas, so it has to run before the
// rows are read. The order of the cells must match the header labels set in the constructor.
void TfrmConsultaConvenio::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    const int n = m_rules.FormShow();
    const RowSet& rows = m_rules.qrFaturas();
    grdFaturas->setRowCount(n);
    for (int r = 0; r < n; ++r) {
        const QSqlRecord& row = rows.rows[r];
        const QStringList cells = {db::toDate(row.value(u"dtanfi"_s)).toString(u"dd/MM/yyyy"_s), row.value(u"numnfi"_s).toString(),
                                   row.value(u"Codloj"_s).toString(), row.value(u"codmat"_s).toString(), row.value(u"nomcli"_s).toString(),
                                   db::toDate(row.value(u"Dataven"_s)).toString(u"dd/MM/yyyy"_s),
                                   Money::fromDb(row.value(u"Vlrpag"_s)).format(u"###,###,##0.00")};
        for (int c = 0; c < cells.size(); ++c)
            grdFaturas->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // With no rows the three totals keep the text they already had, at first "R$ 0,00".
    if (n > 0) {
        lblLimite->setText(m_rules.limitText());
        lblCompras->setText(m_rules.purchasesText());
        lblSaldo->setText(m_rules.availableText());
    }
}

bool TfrmConsultaConvenio::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == grdFaturas && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        const int r = grdFaturas->currentRow();
        // currentRow is -1 when nothing is selected, and showNoteItems is a public member that a
        // caller may empty, so both are tested before the row is used.
        if (key == Qt::Key_F2 && r >= 0 && r < m_rules.qrFaturas().count() && showNoteItems) {
            const QSqlRecord& row = m_rules.qrFaturas().rows[r];
            showNoteItems(row.value(u"numnfi"_s).toString(), row.value(u"Codloj"_s).toString(), db::toDate(row.value(u"dtanfi"_s)),
                          row.value(u"nomcli"_s).toString(), row.value(u"codcli"_s).toString());
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
