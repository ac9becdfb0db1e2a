/*
 * Shows one company's month of the income statement in a grid and drives its printing, removal and
 * export. The three boxes choose company, year and month; Enter in the month box has m_dre load or
 * generate the lines, and draw copies them into the grid. The footer buttons start disabled and
 * draw enables them only while m_dre holds lines, so a statement has to be opened first. m_dre
 * keeps those lines between calls, and the actions read the boxes again when they run.
 */
#include "backoffice/finance/reports/ui/TfrmDRE.h"

#include "backoffice/general/ui/PickerDialogs.h"
#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"
#include "core/ui/ScreenFit.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <stdexcept>

using namespace Qt::StringLiterals;

TfrmDRE::TfrmDRE(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_nucleo(nucleo), m_dre(nucleo)
{
    setObjectName(u"TfrmDRE"_s);
    setWindowTitle(Tmsn::defaultCaption());
    // maximised, inside the screen's free area even where no window manager
    // maximises it
    screenfit::placeMaximized(this);
    // Kept as a replaceable function so that a caller can open the sheet differently or, by
    // emptying it, not at all; ExportSheet tests it before the call.
    openFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(u"DEMONSTRATIVO DE RESULTADO"_s);
    title->setStyleSheet(u"background: #003c78; color: white; font-weight: bold; font-size: 13pt; padding: 5px;"_s);
    layout->addWidget(title);
    auto* top = new QHBoxLayout;
    cbEmpresa = new QComboBox;
    cbAno = new QComboBox;
    cbMes = new QComboBox;
    cbMes->setObjectName(u"cbMes"_s);
    const QStringList months{u"JANEIRO"_s, u"FEVEREIRO"_s, u"MARÇO"_s, u"ABRIL"_s, u"MAIO"_s, u"JUNHO"_s,
                             u"JULHO"_s,   u"AGOSTO"_s,    u"SETEMBRO"_s, u"OUTUBRO"_s, u"NOVEMBRO"_s, u"DEZEMBRO"_s};
    for (int m = 0; m < 12; ++m)
        cbMes->addItem(QString::number(m + 1).rightJustified(2, u'0') + u" - "_s + months.at(m), m + 1);
    // the years up to the current one
    const int thisYear = QDate::currentDate().year();
    // The list reaches at least 2020 whatever the clock says: with a clock in 2018 it runs from
    // 2005 to 2020 and 2018 is selected.
    for (int y = 2005; y <= std::max(thisYear, 2020); ++y)
        cbAno->addItem(QString::number(y), y);
    cbAno->setCurrentIndex(cbAno->findData(thisYear));
    for (const TdmDRE::Company& c : m_dre.OpenCompanies())
        cbEmpresa->addItem(QString::number(c.code).rightJustified(2, u'0') + u" - "_s + c.tradeName, c.code);
    // Code 0 has to exist in the box, because the initial selection and the Escape key both look
    // it up with findData(0). It is added only when OpenCompanies did not deliver it.
    if (cbEmpresa->findData(0) < 0)
        cbEmpresa->insertItem(0, u"00 - TODAS AS LOJAS"_s, 0);
    cbEmpresa->setCurrentIndex(cbEmpresa->findData(0));
    for (auto [caption, box] : {std::pair{u"EMPRESA"_s, cbEmpresa}, std::pair{u"ANO"_s, cbAno}, std::pair{u"MÊS"_s, cbMes}}) {
        top->addWidget(new QLabel(caption));
        top->addWidget(box, box == cbEmpresa ? 2 : 1);
        box->installEventFilter(this);
    }
    layout->addLayout(top);
    grid = new QTableWidget(0, 4);
    grid->setHorizontalHeaderLabels({u"Item"_s, u"Descricao"_s, u"Valor"_s, u"%"_s});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    layout->addWidget(grid, 1);
    auto* foot = new QHBoxLayout;
    btnMensal = new QPushButton(u"DRE Mensal"_s);
    btnAnual = new QPushButton(u"DRE Anual"_s);
    btnApagar = new QPushButton(u"Apagar DRE"_s);
    btnXls = new QPushButton(u"XLS"_s);
    for (QPushButton* b : {btnMensal, btnAnual, btnApagar, btnXls}) {
        b->setEnabled(false);
        foot->addWidget(b);
    }
    foot->addStretch();
    layout->addLayout(foot);
    connect(btnMensal, &QPushButton::clicked, this, &TfrmDRE::PrintMonth);
    connect(btnAnual, &QPushButton::clicked, this, &TfrmDRE::PrintYear);
    connect(btnApagar, &QPushButton::clicked, this, &TfrmDRE::DeleteStatement);
    connect(btnXls, &QPushButton::clicked, this, [this] { ExportSheet(); });
    // The month box needs its Enter for eventFilter, which opens the statement there, so it is
    // excepted from the form-wide Enter handling.
    formkeys::EnterMovesOn(this);
    formkeys::keepOnEnter(cbMes);
    resize(900, 600);
    cbEmpresa->setFocus();
}

int TfrmDRE::company() const { return cbEmpresa->currentData().toInt(); }
int TfrmDRE::month() const { return cbMes->currentData().toInt(); }
int TfrmDRE::year() const { return cbAno->currentData().toInt(); }

void TfrmDRE::draw()
{
    const QList<TdmDRE::Line>& lines = m_dre.lines();
    // Dropping to zero rows first deletes the old items, so nothing of the previous statement
    // survives in the grid.
    grid->setRowCount(0);
    grid->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        const TdmDRE::Line& l = lines.at(r);
        const QStringList texts{l.item, l.description, l.value.format(u"###,###,##0.00"), l.percent.format(u"###,###,##0.00")};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(texts.at(c));
            if (c >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // A two-character item is a group line such as "1." and goes bold; a detail line such
            // as "1.000012" has eight characters.
            if (l.item.size() == 2) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            }
            grid->setItem(r, c, item);
        }
    }
    for (QPushButton* b : {btnMensal, btnAnual, btnApagar, btnXls})
        b->setEnabled(!lines.isEmpty());
}

void TfrmDRE::OpenStatement()
{
    {
        // The inner block ends the notice's life before the grid is redrawn.
        prompts::WaitNotice wait(u"Aguarde... gerando o DRE"_s);
        m_dre.OpenStatement(company(), month(), year());
    }
    draw();
}

void TfrmDRE::PrintMonth()
{
    pickers::PreviewOnChosenPrinter(m_dre.MonthSheet(m_nucleo.parametro().GetCompanyRazsoc(), month(), year(), QDateTime::currentDateTime()),
                                    u"TfrmRelDRE"_s, this);
}

void TfrmDRE::PrintYear()
{
    // The matrix is read afresh at each print, separately from the month's lines; a year without
    // rows prints nothing and gives no message.
    if (m_dre.OpenYearMatrix(company(), year()) == 0)
        return;
    pickers::PreviewOnChosenPrinter(m_dre.YearSheet(m_nucleo.parametro().GetCompanyRazsoc(), year(), QDateTime::currentDateTime()),
                                    u"TfrmRelDREAnual"_s, this);
}

void TfrmDRE::DeleteStatement()
{
    // A No to the first question skips the second, and either No leaves both the table and the
    // grid untouched.
    if (!prompts::confirm(u"Deseja Remover este DRE?"_s, Tmsn::defaultCaption(), false)
        || !prompts::confirm(u"Tem Certeza de Excluir este DRE?"_s, Tmsn::defaultCaption(), false))
        return;
    m_dre.DeleteStatement(company(), month(), year());
    // DeleteStatement removes the stored month, while the lines in memory are dropped here;
    // without this draw would show the deleted statement again and keep the buttons enabled.
    m_dre.CloseStatement();
    draw();
}

QString TfrmDRE::ExportSheet()
{
    // The path depends on the folder and the legal name alone, so exports of different months
    // share one file name.
    const QString path = TdmDRE::SheetPath(apppaths::dataFolder(), m_nucleo.parametro().GetCompanyRazsoc());
    try {
        m_dre.ExportSheet(path, month(), year());
    } catch (const std::runtime_error& e) {
        prompts::error(QString::fromUtf8(e.what()), Tmsn::defaultCaption());
        // An empty path tells the caller that no sheet was written; the file is not opened then.
        return QString();
    }
    if (openFile)
        openFile(path);
    return path;
}

bool TfrmDRE::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        // Return is the main key and Enter the keypad's. Returning true consumes the key, so it
        // does not travel on to the dialog.
        if (watched == cbMes && (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return || static_cast<QKeyEvent*>(e)->key() == Qt::Key_Enter)) {
            OpenStatement();
            return true;
        }
        // Escape in these two boxes goes back to company 0 instead of reaching QDialog, where it
        // would close the window. In the month box it is not caught.
        if ((watched == cbEmpresa || watched == cbAno) && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            cbEmpresa->setCurrentIndex(cbEmpresa->findData(0));
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
