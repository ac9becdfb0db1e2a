#include "backoffice/sales/ui/TfrmListaNotasdeVenda.h"

#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/sales/ui/NoteDialogs.h"
#include "backoffice/sales/ui/SaleNoteWindows.h"
#include "core/Db.h"
#include "core/Money.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"
#include "core/access/ui/TfrmLogin.h"
#include "core/ui/NucleoWidgets.h"
#include "report/ui/ReportPrinter.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

struct Column {
    const char* caption;
    const char* field;
};
const QList<Column> kColumns{{"Pedido", "Numnfi"},   {"Data", "Dtanfi"},        {"CFOP", "Codope"}, {"Emitente", "Empresa"},
                             {"Destinatário", "Cliente"}, {"Valor", "Vlrnfi"}, {"CANC.", "Cancelado"}, {"CONF.", "Cupom"}};
constexpr int kValueColumn = 5, kCancelledColumn = 6, kConfirmedColumn = 7;

bool flag(const QVariant& v) { return !v.isNull() && v.toInt() != 0; }

} // namespace

TfrmListaNotasdeVenda::TfrmListaNotasdeVenda(TNucleo& nucleo, const QString& user, QWidget* parent)
    : QWidget(parent), m_nucleo(nucleo), m_user(user), m_rules(nucleo),
      m_operations(nucleo, m_rules, login::session().systemName, user, login::session().profileCode)
{
    salenotes::NoteOperations::Hooks& hooks = m_operations.hooks();
    hooks.askPermission = [](const QString& right) { return RequestAccessPermission(2, 7, right); };
    hooks.askReason = [this] { return notedialogs::AskCancellationReason(this); };
    hooks.openPaymentForm = [this](const QSqlRecord& note) {
        notepayments::PaymentScreenOrigin() = notepayments::Origin::SaleNotesList;
        notedialogs::ShowPaymentFormOnNote(this, m_nucleo,
                                           {salenotes::NumberOf(note), salenotes::StoreOf(note), salenotes::DateOf(note),
                                            salenotes::MoneyOf(note, u"Vlrtab"_s), salenotes::MoneyOf(note, u"Acrescimo"_s),
                                            salenotes::MoneyOf(note, u"Descon"_s)},
                                           note.value(u"Codcli"_s).toString(), Money());
    };
    hooks.openAgreementAdjustment = [this](const QSqlRecord& note) {
        TfrmAjustarNotadeVenda dialog(m_nucleo, note, this);
        dialog.openScreen = openScreen;
        pickers::shower()(dialog);
    };
    setObjectName(u"frmListaNotasdeVenda"_s);
    setWindowTitle(salenotes::SaleNotesList::Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    lblTitulo = new QLabel(salenotes::SaleNotesList::Title());
    lblTitulo->setStyleSheet(u"font-weight: bold; font-size: 12pt;"_s);
    layout->addWidget(lblTitulo);
    grdNotas = new QTableWidget(0, int(kColumns.size()));
    QStringList captions;
    for (const Column& c : kColumns)
        captions << QString::fromUtf8(c.caption);
    grdNotas->setHorizontalHeaderLabels(captions);
    grdNotas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdNotas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdNotas->setSelectionMode(QAbstractItemView::SingleSelection);
    grdNotas->setStyleSheet(u"QTableWidget::item:selected { color: white; }"_s);
    grdNotas->verticalHeader()->hide();
    grdNotas->installEventFilter(this);
    connect(grdNotas->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmListaNotasdeVenda::sortBy);
    connect(grdNotas, &QTableWidget::currentCellChanged, this, [this](int row) { m_rules.setCurrent(row); });
    layout->addWidget(grdNotas, 1);
    const QStringList help = salenotes::SaleNotesList::HelpLines();
    lblHint1 = new QLabel(help.value(0));
    lblHint2 = new QLabel(help.value(1));
    lblFiltro = new QLabel;
    auto* foot = new QHBoxLayout;
    auto* hints = new QVBoxLayout;
    hints->addWidget(lblHint1);
    hints->addWidget(lblHint2);
    foot->addLayout(hints, 1);
    foot->addWidget(lblFiltro);
    layout->addLayout(foot);
    StatusBar1 = new QStatusBar;
    layout->addWidget(StatusBar1);
    nucleoui::ShowFormInStatusBar(m_nucleo, StatusBar1, this);
}

void TfrmListaNotasdeVenda::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // each showing (not a restore from the task bar) starts over
    if (e->spontaneous())
        return;
    const QDate today = m_nucleo.GetServerDate();
    m_rules.Open(today.isValid() ? today : QDate::currentDate());
    showRows();
    grdNotas->setFocus();
}

void TfrmListaNotasdeVenda::Reload()
{
    m_rules.Ativa_Consulta_NotasdeVenda();
    showRows();
}

void TfrmListaNotasdeVenda::reloadOnCurrent()
{
    m_rules.KeepCurrentKey();
    Reload();
}

void TfrmListaNotasdeVenda::sortBy(int column)
{
    m_rules.Ordena_Lista(column);
    showRows();
    grdNotas->setFocus();
}

void TfrmListaNotasdeVenda::showRows()
{
    const QSignalBlocker block(grdNotas);
    const QList<QSqlRecord>& rows = m_rules.rows();
    grdNotas->clearContents();
    grdNotas->setRowCount(int(rows.size()));
    const QIcon cancelled = style()->standardIcon(QStyle::SP_DialogCancelButton);
    const QIcon confirmed = style()->standardIcon(QStyle::SP_DialogApplyButton);
    for (int r = 0; r < rows.size(); ++r) {
        const QSqlRecord& row = rows.at(r);
        const bool isCancelled = flag(row.value(u"Cancelado"_s));
        const bool isConfirmed = flag(row.value(u"Cupom"_s));
        // black for a confirmed note, red for a cancelled or a pending one
        const QColor colour = isConfirmed && !isCancelled ? QColor(Qt::black) : QColor(Qt::red);
        for (int c = 0; c < kColumns.size(); ++c) {
            const QVariant v = row.value(QString::fromLatin1(kColumns.at(c).field));
            auto* item = new QTableWidgetItem;
            if (c == 1)
                item->setText(salenotes::DateText(db::toDate(v)));
            else if (c == kValueColumn) {
                item->setText((v.isNull() ? Money() : Money::fromDb(v)).format(u"###,###,##0.00"));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            } else if (c == kCancelledColumn) {
                if (isCancelled)
                    item->setIcon(cancelled);
            } else if (c == kConfirmedColumn) {
                if (isConfirmed)
                    item->setIcon(confirmed);
            } else
                item->setText(v.toString());
            item->setForeground(colour);
            grdNotas->setItem(r, c, item);
        }
    }
    for (int c = 0; c < grdNotas->columnCount(); ++c)
        grdNotas->horizontalHeaderItem(c)->setForeground(c == m_rules.state().sortColumn ? Qt::red : Qt::blue);
    if (m_rules.current() >= 0)
        grdNotas->setCurrentCell(m_rules.current(), 0);
    lblFiltro->setText(salenotes::FilterIndicator(m_rules.state().filterOn));
    lblFiltro->setStyleSheet(m_rules.state().filterOn ? u"color: red;"_s : u"color: blue;"_s);
}

void TfrmListaNotasdeVenda::InsertNote()
{
    if (!openSaleNote) {
        prompts::warning(u"A tela de nota de venda não está disponível neste programa."_s);
        return;
    }
    // back on the note that was last before the new one
    m_rules.KeepLastRowKey();
    openSaleNote(this, 0, QSqlRecord());
    Reload();
}

void TfrmListaNotasdeVenda::EditNote()
{
    const QSqlRecord* row = m_rules.currentRow();
    if (!row)
        return;
    const QSqlRecord current = *row;
    if (m_rules.CurrentIsClosed()) {
        ShowNoteItems(this, m_nucleo, m_user, current.value(u"Numnfi"_s).toString(), current.value(u"Codloj"_s).toString(),
                      db::toDateTime(current.value(u"Dtanfi"_s)), current.value(u"Status"_s).toInt(),
                      current.value(u"Cliente"_s).toString(), current.value(u"Codcli"_s).toString());
    } else {
        if (!openSaleNote) {
            prompts::warning(u"A tela de nota de venda não está disponível neste programa."_s);
            return;
        }
        openSaleNote(this, 1, current);
    }
    reloadOnCurrent();
}

void TfrmListaNotasdeVenda::PrintList()
{
    salenotes::TfrmrelNotasdeVendaGeral layout;
    layout.title = u"DOCUMENTOS DE VENDA"_s;
    layout.periodStart = m_rules.state().from;
    layout.periodEnd = m_rules.state().to;
    layout.companyName = m_nucleo.parametro().GetCompanyRazsoc();
    QString printer;
    pickers::SelectPrinter(this, &printer);
    const report::Document doc = layout.Build(m_rules.rows(), QDateTime::currentDateTime());
    reportui::ReportPreview preview(doc, this);
    preview.setObjectName(u"TfrmrelNotasdeVendaGeral"_s);
    preview.setPrinterName(printer);
    pickers::shower()(preview);
}

void TfrmListaNotasdeVenda::SearchNotes()
{
    {
        TfrmPesquisaNotasdeVenda search(m_nucleo, [this] { Reload(); }, this);
        pickers::shower()(search);
    }
    if (!m_rules.rows().isEmpty())
        reloadOnCurrent();
    else
        Reload();
}

void TfrmListaNotasdeVenda::FilterNotes()
{
    {
        TfrmFiltroNotasdeVenda filter(m_nucleo, this);
        pickers::shower()(filter);
    }
    Reload();
}

void TfrmListaNotasdeVenda::ConfirmNote()
{
    m_operations.Confirm();
    showRows();
}

void TfrmListaNotasdeVenda::CancelNote()
{
    const QDate today = m_nucleo.GetServerDate();
    m_operations.Cancel(today.isValid() ? today : QDate::currentDate());
    showRows();
}

void TfrmListaNotasdeVenda::ReverseNote()
{
    m_operations.Reverse();
    showRows();
}

void TfrmListaNotasdeVenda::AdjustAgreement()
{
    m_operations.AdjustAgreement();
    showRows();
}

void TfrmListaNotasdeVenda::ShowPayments()
{
    const QSqlRecord* row = m_rules.currentRow();
    if (!row)
        return;
    const QSqlRecord note = *row;
    notepayments::PaymentScreenOrigin() = notepayments::Origin::SaleNotesList;
    ShowNotePayments(this, m_nucleo, salenotes::NumberOf(note), salenotes::StoreOf(note), salenotes::DateOf(note),
                     salenotes::MoneyOf(note, u"Vlrtab"_s), salenotes::MoneyOf(note, u"Acrescimo"_s),
                     salenotes::MoneyOf(note, u"Descon"_s));
    reloadOnCurrent();
}

void TfrmListaNotasdeVenda::ReprintNote()
{
    const QSqlRecord* row = m_rules.currentRow();
    if (!row)
        return;
    const QSqlRecord note = *row;
    notedialogs::ReprintDocument(this, m_nucleo, salenotes::StoreOf(note), salenotes::NumberOf(note), salenotes::DateOf(note),
                                 salenotes::StatusOf(note));
}

void TfrmListaNotasdeVenda::DeliveryPlace()
{
    const QSqlRecord* row = m_rules.currentRow();
    if (!row)
        return;
    const QSqlRecord note = *row;
    {
        TfrmLocalEntregaCliente dialog(m_nucleo, login::session().systemName,
                                       {salenotes::NumberOf(note), salenotes::DateOf(note), salenotes::StoreOf(note),
                                        salenotes::StatusOf(note)},
                                       this);
        pickers::shower()(dialog);
    }
    reloadOnCurrent();
}

bool TfrmListaNotasdeVenda::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == grdNotas && e->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Insert: InsertNote(); return true;
        case Qt::Key_F2: EditNote(); return true;
        case Qt::Key_F3: PrintList(); return true;
        case Qt::Key_F5: SearchNotes(); return true;
        case Qt::Key_F6: FilterNotes(); return true;
        case Qt::Key_F4: ConfirmNote(); return true;
        case Qt::Key_Delete: CancelNote(); return true;
        case Qt::Key_F7: ShowPayments(); return true;
        case Qt::Key_F8: ReprintNote(); return true;
        case Qt::Key_F9: DeliveryPlace(); return true;
        case Qt::Key_F10: ReverseNote(); return true;
        case Qt::Key_F11: AdjustAgreement(); return true;
        case Qt::Key_Escape: close(); return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, e);
}
