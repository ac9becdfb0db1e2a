#include "backoffice/finance/ui/CashSummaryWindow.h"

#include "backoffice/finance/payables/FinanceScreens.h"
#include "backoffice/finance/ui/FinanceWidgets.h"
#include "backoffice/general/Pickers.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmResumoCaixa::TfrmResumoCaixa(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_nucleo(nucleo), m_rules(nucleo)
{
    setObjectName(u"frmResumoCaixa"_s);
    setWindowTitle(u"Resumo de Venda"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(finui::heading(cashsummary::CashSummary::Heading()));
    auto* g = new QGridLayout;
    auto box = [&](const char* name, int width) {
        auto* b = new QLineEdit;
        b->setObjectName(QString::fromLatin1(name));
        if (width > 0)
            b->setMaxLength(width);
        return b;
    };
    edLoja = box("edLoja", 2);
    edCaixa = box("edCaixa", 4);
    EdInicio = finui::dateBox();
    EdInicio->setObjectName(u"EdInicio"_s);
    EdFim = finui::dateBox();
    EdFim->setObjectName(u"EdFim"_s);
    edHini = box("edHini", 5);
    edHini->setInputMask(u"99:99;_"_s);
    edHFin = box("edHFin", 5);
    edHFin->setInputMask(u"99:99;_"_s);
    medtOperador = box("medtOperador", 5);
    lblNomeOperador = new QLabel;
    g->addWidget(new QLabel(u"Loja"_s), 0, 0);
    g->addWidget(edLoja, 0, 1);
    g->addWidget(new QLabel(u"Caixa"_s), 0, 2);
    g->addWidget(edCaixa, 0, 3);
    g->addWidget(new QLabel(u"PERÍODO"_s), 1, 0);
    g->addWidget(EdInicio, 1, 1);
    g->addWidget(edHini, 1, 2);
    g->addWidget(EdFim, 1, 3);
    g->addWidget(edHFin, 1, 4);
    g->addWidget(new QLabel(u"OPERADOR"_s), 2, 0);
    g->addWidget(medtOperador, 2, 1);
    g->addWidget(lblNomeOperador, 2, 2, 1, 3);
    layout->addLayout(g);
    DBGrid1 = finui::readOnlyGrid({u"PAGAMENTO"_s, u"QTD"_s, u"TOTAL"_s, u"MÉDIA"_s});
    DBGrid1->setObjectName(u"DBGrid1"_s);
    layout->addWidget(DBGrid1, 1);
    lblTotal = new QLabel(u"Total:"_s);
    lblTotal->setObjectName(u"lblTotal"_s);
    layout->addWidget(lblTotal);
    auto* buttons = new QHBoxLayout;
    btnOk = finui::button(u"&OK"_s);
    BtnPrint = finui::button(u"&IMPRIMIR"_s);
    auto* close = finui::button(u"&FECHAR"_s);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(BtnPrint);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &TfrmResumoCaixa::summarise);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnPrint, &QPushButton::clicked, this, [this] {
        QMenu menu(this);
        for (const QString& entry : cashsummary::CashSummary::MenuEntries()) {
            if (entry.isEmpty())
                menu.addSeparator();
            else
                menu.addAction(entry);
        }
        if (QAction* chosen = menu.exec(mapToGlobal(QPoint(width() / 2, height() / 2))))
            print(chosen->text());
    });
    for (QWidget* w : {static_cast<QWidget*>(medtOperador), static_cast<QWidget*>(EdFim), static_cast<QWidget*>(edCaixa)})
        w->installEventFilter(this);
    formkeys::EnterMovesOn(this);
    resize(640, 480);
}

void TfrmResumoCaixa::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_opened)
        return;
    m_opened = true;
    m_rules.Open(finui::serverToday(m_nucleo));
    const cashsummary::Selection& s = m_rules.selection();
    edLoja->setText(s.store);
    EdInicio->setText(s.start.toString(u"dd/MM/yyyy"_s));
    EdFim->setText(s.end.toString(u"dd/MM/yyyy"_s));
    edHini->setText(s.startHour);
    edHFin->setText(s.endHour);
    showRows();
    EdInicio->setFocus();
    EdInicio->selectAll();
}

bool TfrmResumoCaixa::eventFilter(QObject* watched, QEvent* e)
{
    if (finui::isEnter(e)) {
        if (watched == medtOperador) {
            if (!m_rules.CheckOperator(medtOperador->text()))
                return true;
            medtOperador->setText(m_rules.selection().operatorCode);
            lblNomeOperador->setText(m_rules.selection().operatorName);
        } else if (watched == EdFim) {
            if (takeSelection() && !m_rules.CheckPeriod()) {
                EdInicio->setFocus();
                EdInicio->selectAll();
                return true;
            }
        } else if (watched == edCaixa) {
            summarise();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

bool TfrmResumoCaixa::takeSelection()
{
    const bool us = m_nucleo.parametro().GetGeralPadraoConfigWin();
    const QDate start = finance::DateOfText(finui::dateText(EdInicio), us), end = finance::DateOfText(finui::dateText(EdFim), us);
    if (!start.isValid() || !end.isValid()) {
        prompts::error(u"Data Inválida"_s, finance::Caption());
        return false;
    }
    cashsummary::Selection& s = m_rules.selection();
    s.store = edLoja->text().trimmed();
    s.till = edCaixa->text().trimmed();
    s.start = start;
    s.end = end;
    s.startHour = edHini->text();
    s.endHour = edHFin->text();
    return true;
}

void TfrmResumoCaixa::summarise()
{
    if (!takeSelection())
        return;
    m_rules.Summarise();
    showRows();
    EdInicio->setFocus();
}

void TfrmResumoCaixa::showRows()
{
    const RowSet& rows = m_rules.rows();
    DBGrid1->setRowCount(rows.count());
    for (int r = 0; r < rows.count(); ++r) {
        const QSqlRecord& row = rows.rows.at(r);
        DBGrid1->setItem(r, 0, finui::cell(row.value(u"Descri"_s).toString()));
        DBGrid1->setItem(r, 1, finui::cell(row.value(u"Notas"_s).toString(), true));
        DBGrid1->setItem(r, 2, finui::cell(finui::moneyText(row.value(u"Soma"_s)), true));
        DBGrid1->setItem(r, 3, finui::cell(finui::moneyText(row.value(u"Media"_s)), true));
    }
    lblTotal->setText(m_rules.totalsLine());
}

void TfrmResumoCaixa::print(const QString& entry)
{
    if (!takeSelection())
        return;
    int output = 3;
    const bool setup = entry != u"Resumo de Recebimentos"_s && !entry.startsWith(u"Itens de Troca"_s);
    if (setup) {
        pickers::ShowPrintSetup(m_nucleo, this);
        output = PrintChoice::instance().kind;
        if (output == PrintChoice::Cancelled)
            return;
    }
    m_rules.Print(entry, output, m_nucleo.parametro().GetCheckoutColuna());
    EdInicio->setFocus();
}
