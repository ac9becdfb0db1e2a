/*
 * Shows the cash movements of one operator's day and posts them through m_rules, which holds the
 * lines. Enter in the operator box runs Search(), which fills the lines and enables btnLancar;
 * draw() then copies them into the grid. From there F5 on a row asks the rules for an account, and
 * typing a description writes straight back to its line. Post() hands the same company, operator
 * and date to the rules, and on success the button goes off and the grid is drawn again.
 */
#include "backoffice/finance/cashbook/ui/TfrmConciliarDinheiro.h"

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/finance/cashbook/ui/CashBookWidgets.h"
#include "backoffice/finance/ui/FinanceWidgets.h"
#include "core/TNucleo.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// m_rules keeps working on *m_finance, so m_finance has to be declared before it in the class:
// members are built in declaration order.
TfrmConciliarDinheiro::TfrmConciliarDinheiro(TNucleo& nucleo, const cashbook::Session& session, QWidget* parent)
    : QDialog(parent), m_finance(std::make_unique<TdmFinanceiro>(nucleo)), m_rules(nucleo, *m_finance, session)
{
    setObjectName(u"TfrmConciliarDinheiro"_s);
    setWindowTitle(Tmsn::defaultCaption());
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(u"CONCILIAÇÃO DE DINHEIRO"_s);
    title->setStyleSheet(u"background: #003c78; color: white; font-weight: bold; font-size: 13pt; padding: 5px;"_s);
    layout->addWidget(title);
    auto* top = new QFormLayout;
    cbEmpresa = new QComboBox;
    cbOperador = new QComboBox;
    edData = finui::dateBox();
    top->addRow(u"EMPRESA"_s, cbEmpresa);
    top->addRow(u"OPERADOR DE CAIXA"_s, cbOperador);
    top->addRow(u"DATA"_s, edData);
    layout->addLayout(top);
    grid = new QTableWidget(0, 7);
    grid->setHorizontalHeaderLabels(
        {u"LANÇAMENTO"_s, u"DATA"_s, u"HORA"_s, u"DESCRIÇÃO"_s, u"RESPONSÁVEL"_s, u"CONTA"_s, u"VALOR"_s});
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->setColumnWidth(3, 280);
    // The grid would keep F5 to itself; the filter lets eventFilter() turn it into
    // ChooseAccount().
    grid->installEventFilter(this);
    layout->addWidget(grid, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(u"F5 - Pesquisar Conta"_s));
    foot->addStretch();
    lblTotal = new QLabel(u"TOTAL: R$ 0,00"_s);
    lblTotal->setStyleSheet(u"font-weight: bold;"_s);
    foot->addWidget(lblTotal);
    btnLancar = new QPushButton(u"Lançar"_s);
    // Stays off until a search reports a day that can still be posted.
    btnLancar->setEnabled(false);
    btnSair = new QPushButton(u"&Sair"_s);
    foot->addWidget(btnLancar);
    foot->addWidget(btnSair);
    layout->addLayout(foot);
    connect(btnLancar, &QPushButton::clicked, this, &TfrmConciliarDinheiro::Post);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    // only the description is typed in the grid; it goes to its line
    connect(grid, &QTableWidget::cellChanged, this, [this](int row, int column) {
        // The text is stored in upper case and cut to 250 characters, while the cell keeps what
        // was typed until the next draw().
        auto& lines = m_rules.lines();
        if (column == 3 && row >= 0 && row < lines.size() && grid->item(row, column))
            lines[row].description = grid->item(row, column)->text().toUpper().left(250);
    });
    for (QWidget* w : {static_cast<QWidget*>(cbEmpresa), static_cast<QWidget*>(cbOperador)})
        w->installEventFilter(this);
    formkeys::EnterMovesOn(this);
    formkeys::keepOnEnter(cbOperador);
    resize(900, 560);

    m_finance->OpenCompanies();
    cbui::Fill(cbEmpresa, m_finance->qrEmpresas().rows, u"Codemp"_s, [](const QSqlRecord& r) { return r.value(u"Empresa"_s).toString(); });
    // The parameter gets "00" in front to form the company key: "01" gives "0001".
    finui::setKey(cbEmpresa, u"00"_s + nucleo.parametro().GetIdEstoqueAcabado());
    // Called directly because eventFilter() reloads the operators only once the window is visible.
    CompanyLeft();
    edData->setText(QDate::currentDate().toString(u"dd/MM/yyyy"_s));
    cbEmpresa->setFocus();
}

TfrmConciliarDinheiro::~TfrmConciliarDinheiro() = default;

void TfrmConciliarDinheiro::CompanyLeft()
{
    m_finance->OpenStoreCashOperators(finui::keyOf(cbEmpresa));
    cbui::Fill(cbOperador, m_finance->qrOperadores().rows, u"idOperador"_s, [](const QSqlRecord& r) { return r.value(u"Nome"_s).toString(); });
    cbOperador->setCurrentIndex(0);
}

void TfrmConciliarDinheiro::draw()
{
    // setItem() emits cellChanged; without the blocker, filling column 3 would run the handler
    // that rewrites the lines being drawn.
    const QSignalBlocker block(grid);
    const auto& lines = m_rules.lines();
    // Emptying the table first drops the old items and the current cell, so a row must become
    // current again before the next F5.
    grid->setRowCount(0);
    grid->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        const TdmFinanceiro::ReconciliationLine& l = lines.at(r);
        const QStringList texts{l.document, l.date.toString(u"dd/MM/yyyy"_s), l.time, l.description, l.responsible, l.account};
        for (int c = 0; c < texts.size(); ++c) {
            QTableWidgetItem* item = cbui::Cell(texts.at(c));
            // Descriptions of reconciled lines do not get the editable flag, since their posting
            // is done.
            if (c == 3 && !l.reconciled)
                item->setFlags(item->flags() | Qt::ItemIsEditable);
            grid->setItem(r, c, item);
        }
        grid->setItem(r, 6, cbui::Cell(l.value.format(u"###,###,##0.00"), true));
    }
    lblTotal->setText(m_rules.TotalText());
}

void TfrmConciliarDinheiro::Search()
{
    const QDate day = inputboxes::dateOf(edData->text());
    // A date that cannot be read falls back to today, and Post() applies the same rule so that
    // both work on the same day.
    const bool open = m_rules.Search(finui::keyOf(cbEmpresa), finui::keyOf(cbOperador), day.isValid() ? day : QDate::currentDate());
    btnLancar->setEnabled(open);
    draw();
    if (finui::keyOf(cbEmpresa).isEmpty())
        cbEmpresa->setFocus();
}

void TfrmConciliarDinheiro::ChooseAccount()
{
    if (m_rules.ChooseAccount(grid->currentRow()))
        draw();
}

void TfrmConciliarDinheiro::Post()
{
    const QDate day = inputboxes::dateOf(edData->text());
    // On refusal the grid is not redrawn and the button stays on, so the user can complete the
    // lines and try again.
    if (!m_rules.Post(finui::keyOf(cbEmpresa), finui::keyOf(cbOperador), day.isValid() ? day : QDate::currentDate())) {
        grid->setFocus();
        return;
    }
    // the rules searched the day again: it is reconciled now
    btnLancar->setEnabled(false);
    draw();
}

bool TfrmConciliarDinheiro::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        if (watched == grid && finui::isKey(e, Qt::Key_F5)) {
            ChooseAccount();
            return true;
        }
        if (watched == cbOperador && finui::isEnter(e)) {
            Search();
            return true;
        }
        // Esc in either box goes back to its first entry. Returning true keeps the key from
        // QDialog, which would close the window.
        if ((watched == cbEmpresa || watched == cbOperador) && finui::isKey(e, Qt::Key_Escape)) {
            static_cast<QComboBox*>(watched)->setCurrentIndex(0);
            return true;
        }
    }
    // The event is passed on after the reload, because the combo box still has to handle its own
    // loss of focus.
    if (watched == cbEmpresa && e->type() == QEvent::FocusOut && isVisible())
        CompanyLeft();
    return QDialog::eventFilter(watched, e);
}
