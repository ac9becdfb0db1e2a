#include "programs/repolvo/ui/TfrmListaReposicao.h"

#include "core/AppPaths.h"
#include "core/Prompt.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace repolvoui {

namespace {

constexpr int kSeq = 0, kTTLJ = 4, kLJ = 5, kLJ99 = 15, kTTPD = 16, kPD = 17;
const int kColumns = kPD + repolvo::kStores;

// A database error ends the action with its message, never the program.
void guarded(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()));
    }
}

QString qty(Money v) { return v.format(u"#,##0.####"); }

QDateEdit* dateEdit(QWidget* parent, const QDate& d)
{
    auto* e = new QDateEdit(d, parent);
    e->setCalendarPopup(true);
    e->setDisplayFormat(u"dd/MM/yyyy"_s);
    return e;
}

} // namespace

TfrmListaReposicao::TfrmListaReposicao(repolvo::Replenishment& rules, repolvo::KeepAlive& keepAlive, const QString& server,
                                       const QString& database, QWidget* parent)
    : QWidget(parent), m_rules(rules), m_keepAlive(keepAlive)
{
    setWindowTitle(u"REPOLVO"_s);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(u"Server: "_s + server + u" .:::. Banco: "_s + database, this));
    m_clock = new QLabel(this);
    top->addWidget(m_clock);
    top->addStretch();
    m_led = new QLabel(u"●"_s, this);
    top->addWidget(m_led);
    m_connect = new QPushButton(u"Conectar"_s, this);
    top->addWidget(m_connect);
    m_mode = new QLabel(u"DISTRIBUIÇÃO"_s, this);
    top->addWidget(m_mode);
    top->addWidget(new QLabel(u"REPOSIÇÃO DE ESTOQUE"_s, this));
    layout->addLayout(top);
    m_connection = new QLabel(this);
    layout->addWidget(m_connection);

    auto* buttons = new QHBoxLayout;
    auto* repor = new QPushButton(u"Repor"_s, this);
    auto* distribuir = new QPushButton(u"Distribuir"_s, this);
    auto* compras = new QPushButton(u"Compras"_s, this);
    auto* estoque = new QPushButton(u"Estoque"_s, this);
    auto* apagar = new QPushButton(u"Apagar"_s, this);
    m_xls = new QPushButton(u"XLS"_s, this);
    m_transfer = new QPushButton(u"Transferir"_s, this);
    for (QPushButton* b : {repor, distribuir, compras, estoque, apagar, m_xls, m_transfer})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);

    m_repoPanel = new QGroupBox(u"REPOSIÇÃO"_s, this);
    auto* rl = new QHBoxLayout(m_repoPanel);
    m_store = new QComboBox(m_repoPanel);
    for (int i = 0; i < repolvo::kStores; ++i)
        m_store->addItem(u"LOJA "_s + repolvo::Replenishment::StoreCode(i));
    const QDate yesterday = QDate::currentDate().addDays(-1);
    m_from = dateEdit(m_repoPanel, m_rules.FirstPendingSale(u"01"_s));
    m_to = dateEdit(m_repoPanel, yesterday);
    auto* repoGo = new QPushButton(u"Confirmar"_s, m_repoPanel);
    auto* repoCancel = new QPushButton(u"Cancelar"_s, m_repoPanel);
    rl->addWidget(m_store);
    rl->addWidget(new QLabel(u"Data Inicial"_s, m_repoPanel));
    rl->addWidget(m_from);
    rl->addWidget(new QLabel(u"Data Final"_s, m_repoPanel));
    rl->addWidget(m_to);
    rl->addWidget(repoGo);
    rl->addWidget(repoCancel);
    layout->addWidget(m_repoPanel);
    m_repoPanel->hide();

    m_comprasPanel = new QGroupBox(u"COMPRAS"_s, this);
    auto* cl = new QHBoxLayout(m_comprasPanel);
    m_cFrom = dateEdit(m_comprasPanel, QDate::currentDate().addDays(-30));
    m_cTo = dateEdit(m_comprasPanel, QDate::currentDate());
    auto* comprasGo = new QPushButton(u"Confirmar"_s, m_comprasPanel);
    auto* comprasCancel = new QPushButton(u"Cancelar"_s, m_comprasPanel);
    cl->addWidget(new QLabel(u"Data Inicial"_s, m_comprasPanel));
    cl->addWidget(m_cFrom);
    cl->addWidget(new QLabel(u"Data Final"_s, m_comprasPanel));
    cl->addWidget(m_cTo);
    cl->addWidget(comprasGo);
    cl->addWidget(comprasCancel);
    layout->addWidget(m_comprasPanel);
    m_comprasPanel->hide();

    m_transferPanel = new QGroupBox(u"AGUARDE..."_s, this);
    auto* tl = new QVBoxLayout(m_transferPanel);
    tl->addWidget(new QLabel(u"Espere o final da execução da ação solicitada"_s, m_transferPanel));
    m_storeGauge = new QProgressBar(m_transferPanel);
    m_message = new QLabel(m_transferPanel);
    m_itemGauge = new QProgressBar(m_transferPanel);
    m_confirmTransfer = new QPushButton(u"Confirmar"_s, m_transferPanel);
    auto* transferCancel = new QPushButton(u"Cancelar"_s, m_transferPanel);
    tl->addWidget(m_storeGauge);
    tl->addWidget(m_message);
    tl->addWidget(m_itemGauge);
    auto* tb = new QHBoxLayout;
    tb->addWidget(m_confirmTransfer);
    tb->addWidget(transferCancel);
    tl->addLayout(tb);
    layout->addWidget(m_transferPanel);
    m_transferPanel->hide();

    m_grid = new QTableWidget(this);
    m_grid->setColumnCount(kColumns);
    QStringList titles = {u"Seq"_s, u"CODIGO"_s, u"REFERÊNCIA"_s, u"PRODUTO"_s, u"TTLJ"_s};
    for (int i = 0; i < repolvo::kStores; ++i)
        titles << u"LJ"_s + repolvo::Replenishment::StoreCode(i);
    titles << u"LJ99"_s << u"TTPD"_s;
    for (int i = 0; i < repolvo::kStores; ++i)
        titles << u"PED"_s + repolvo::Replenishment::StoreCode(i);
    m_grid->setHorizontalHeaderLabels(titles);
    m_grid->setColumnHidden(kSeq, true);
    m_grid->setColumnWidth(3, 300);
    layout->addWidget(m_grid, 1);

    connect(repor, &QPushButton::clicked, this, [this] {
        m_repoPanel->show();
        m_from->setDate(m_rules.FirstPendingSale(repolvo::Replenishment::StoreCode(m_store->currentIndex())));
        m_from->setFocus();
    });
    connect(m_store, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_from->setDate(m_rules.FirstPendingSale(repolvo::Replenishment::StoreCode(i))); });
    connect(repoGo, &QPushButton::clicked, this, [this] { guarded([this] { RunReposicao(); }); });
    connect(repoCancel, &QPushButton::clicked, m_repoPanel, &QWidget::hide);
    connect(distribuir, &QPushButton::clicked, this, [this] { guarded([this] { RunDistribuicao(); }); });
    connect(compras, &QPushButton::clicked, this, [this] {
        m_comprasPanel->show();
        m_cFrom->setDate(QDate::currentDate().addDays(-30));
        m_cTo->setDate(QDate::currentDate());
        m_cFrom->setFocus();
    });
    connect(comprasGo, &QPushButton::clicked, this, [this] { guarded([this] { RunCompras(); }); });
    connect(comprasCancel, &QPushButton::clicked, m_comprasPanel, &QWidget::hide);
    connect(estoque, &QPushButton::clicked, this, [this] { guarded([this] { RunEstoque(); }); });
    connect(apagar, &QPushButton::clicked, this, [this] { guarded([this] { Clear(); }); });
    connect(m_xls, &QPushButton::clicked, this, [this] {
        const QString path = QDir(apppaths::programFolder()).filePath(u"Estoque_Geral.xlsx"_s);
        ExportSheet(path);
    });
    connect(m_transfer, &QPushButton::clicked, this, [this] { guarded([this] { OpenTransfer(); }); });
    connect(m_confirmTransfer, &QPushButton::clicked, this, [this] { RunTransfer(); });
    connect(transferCancel, &QPushButton::clicked, this, [this] {
        m_message->clear();
        m_storeGauge->setValue(0);
        m_itemGauge->setValue(0);
        m_transferPanel->hide();
    });
    connect(m_connect, &QPushButton::clicked, this, [this] {
        m_keepAlive.Reconnect();
        CheckConnection();
    });
    connect(m_grid, &QTableWidget::cellChanged, this, [this](int r, int c) { cellEdited(r, c); });
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, [this] {
        guarded([this] { m_keepAlive.Probe(); });
        CheckConnection();
    });
    m_timer->start(1000);

    enableButtons(false, false);
    setColumns(true, true, u"PED"_s);
    showRows();
    CheckConnection();
}

void TfrmListaReposicao::CheckConnection()
{
    const bool open = m_keepAlive.IsConnected();
    QPalette p = m_led->palette();
    p.setColor(QPalette::WindowText, open ? Qt::darkGreen : Qt::red);
    m_led->setPalette(p);
    m_connect->setEnabled(!open);
    m_connection->setText(m_keepAlive.Message());
    m_clock->setText(u"Data: "_s + QDate::currentDate().toString(u"dd/MM/yyyy"_s) + u" .:::. Hora: "_s
                     + QTime::currentTime().toString(u"hh:mm:ss"_s));
}

void TfrmListaReposicao::enableButtons(bool sheet, bool transfer)
{
    m_xls->setEnabled(sheet);
    m_confirmTransfer->setEnabled(sheet);
    m_transfer->setEnabled(transfer);
}

void TfrmListaReposicao::setColumns(bool stores, bool requests, const QString& caption, int onlyStore)
{
    for (int i = 0; i < repolvo::kStores; ++i) {
        const bool shown = onlyStore < 0 || onlyStore == i;
        m_grid->setColumnHidden(kLJ + i, !stores || !shown);
        m_grid->setColumnHidden(kPD + i, !requests || !shown);
        m_grid->horizontalHeaderItem(kPD + i)->setText(caption + repolvo::Replenishment::StoreCode(i));
    }
    m_grid->setColumnHidden(kTTPD, !requests);
    m_grid->setColumnHidden(kTTLJ, onlyStore >= 0);
}

void TfrmListaReposicao::showRows()
{
    m_filling = true;
    const QList<repolvo::WorkRow> rows = m_rules.Rows();
    m_grid->setRowCount(int(rows.size()));
    const bool editable = m_rules.CurrentMode() != repolvo::Mode::ComprasEstoque;
    for (int r = 0; r < rows.size(); ++r) {
        const repolvo::WorkRow& w = rows[r];
        auto set = [&](int c, const QString& text, bool edit = false) {
            auto* item = new QTableWidgetItem(text);
            if (!edit)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_grid->setItem(r, c, item);
        };
        set(kSeq, QString::number(w.seq));
        set(1, w.codprd);
        set(2, w.reffab);
        set(3, w.produto);
        set(kTTLJ, qty(w.ttlj()));
        for (int i = 0; i < repolvo::kStores; ++i) {
            set(kLJ + i, qty(w.lj[i]));
            set(kPD + i, qty(w.pd[i]), editable);
        }
        set(kLJ99, qty(w.lj99));
        set(kTTPD, qty(w.ttpd()));
        // a request above the warehouse's stock stands out
        if (editable && w.ttpd() > w.lj99)
            m_grid->item(r, kTTPD)->setForeground(QBrush(Qt::red));
    }
    m_filling = false;
}

void TfrmListaReposicao::cellEdited(int row, int column)
{
    if (m_filling || column < kPD)
        return;
    const auto v = Money::parse(m_grid->item(row, column)->text());
    if (!v || v->isNegative()) {
        prompts::error(u"'"_s + m_grid->item(row, column)->text() + u"' não é uma quantidade válida."_s);
    } else {
        guarded([&] { m_rules.SetRequest(m_grid->item(row, kSeq)->text().toInt(), column - kPD, *v); });
    }
    QTimer::singleShot(0, this, [this] { showRows(); });
}

void TfrmListaReposicao::RunReposicao()
{
    const int store = m_store->currentIndex();
    m_mode->setText(u"REPOSIÇÃO"_s);
    m_rules.BuildReposicao(repolvo::Replenishment::StoreCode(store), m_from->date(), m_to->date());
    m_rules.FilterRequests();
    // nothing pending: the period's sales of the store count as replenished
    if (m_rules.RowCount() == 0)
        m_rules.MarkSalesReplenished(repolvo::Replenishment::StoreCode(store), m_from->date(), m_to->date());
    setColumns(true, true, u"PED"_s, store);
    enableButtons(true, true);
    m_repoPanel->hide();
    showRows();
}

void TfrmListaReposicao::RunDistribuicao()
{
    m_mode->setText(u"DISTRIBUIÇÃO"_s);
    m_rules.BuildDistribuicao();
    setColumns(true, true, u"PED"_s);
    enableButtons(true, true);
    showRows();
}

void TfrmListaReposicao::RunCompras()
{
    m_mode->setText(u"COMPRAS"_s);
    m_rules.BuildCompras(m_cFrom->date(), m_cTo->date());
    m_rules.FilterRequests();
    setColumns(true, true, u"VND"_s);
    enableButtons(true, false);
    m_comprasPanel->hide();
    showRows();
}

void TfrmListaReposicao::RunEstoque()
{
    m_mode->setText(u"ESTOQUE"_s);
    m_rules.BuildEstoque();
    m_rules.FilterRequests();
    setColumns(true, false, u"VND"_s);
    enableButtons(true, false);
    showRows();
}

void TfrmListaReposicao::Clear()
{
    m_rules.Clear();
    showRows();
}

void TfrmListaReposicao::ExportSheet(const QString& path)
{
    try {
        if (m_rules.ExportSheet(path))
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()));
    }
}

bool TfrmListaReposicao::OpenTransfer()
{
    if (!m_rules.ValidateRequests())
        return false;
    m_transferPanel->show();
    return true;
}

void TfrmListaReposicao::RunTransfer()
{
    m_confirmTransfer->setEnabled(false);
    m_storeGauge->setMaximum(repolvo::kStores);
    m_itemGauge->setMaximum(std::max(1, m_rules.RowCount()));
    try {
        m_rules.Transfer(m_from->date(), m_to->date(), [this](int store, const QString& message) {
            m_message->setText(message);
            m_storeGauge->setValue(store);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()));
    }
    showRows();
    if (m_rules.CurrentMode() == repolvo::Mode::Reposicao)
        RunReposicao();
    m_confirmTransfer->setEnabled(false);
}

} // namespace repolvoui
