/*
 * Asks for an employee and a period and previews the matching time-clock sheet. The constructor
 * only builds the widgets; showEvent reads the employees and sets both dates to today at each
 * showing. cmdokClick then checks the dates, builds the sheet from the database and passes its
 * document to the printer preview.
 */
#include "clothing/ui/TfrmDlgRegistroPonto.h"

#include "backoffice/general/ui/PickerDialogs.h"
#include "clothing/TimeClock.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmDlgRegistroPonto::TfrmDlgRegistroPonto(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_nucleo(nucleo)
{
    setObjectName(u"frmDlgRegistroPonto"_s);
    setWindowTitle(u"WJX Quorvel"_s);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(u"REGISTRO DE PONTO"_s, this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    title->setFont(f);
    layout->addWidget(title);
    auto* who = new QGroupBox(u"FUNCIONÁRIO"_s, this);
    auto* whoLayout = new QHBoxLayout(who);
    cbvend = new QComboBox(who);
    cbvend->setObjectName(u"cbvend"_s);
    cbvend->setMinimumWidth(320);
    whoLayout->addWidget(cbvend);
    layout->addWidget(who);
    auto* period = new QGroupBox(u"Período"_s, this);
    auto* grid = new QGridLayout(period);
    mdti = new QLineEdit(period);
    mdti->setObjectName(u"mdti"_s);
    mdtf = new QLineEdit(period);
    mdtf->setObjectName(u"mdtf"_s);
    inputboxes::date(mdti);
    inputboxes::date(mdtf);
    grid->addWidget(new QLabel(u"Data Inicial"_s, period), 0, 0);
    grid->addWidget(mdti, 1, 0);
    grid->addWidget(new QLabel(u"Data Final"_s, period), 0, 1);
    grid->addWidget(mdtf, 1, 1);
    layout->addWidget(period);
    auto* buttons = new QHBoxLayout;
    cmdok = new QPushButton(u"&Ok"_s, this);
    cmdok->setObjectName(u"cmdok"_s);
    cmdcancel = new QPushButton(u"&Fechar"_s, this);
    cmdcancel->setObjectName(u"cmdcancel"_s);
    buttons->addStretch();
    buttons->addWidget(cmdok);
    buttons->addWidget(cmdcancel);
    layout->addLayout(buttons);
    // The result is dropped on purpose of staying open: neither outcome closes the dialog, so
    // another sheet can be requested right after a preview.
    connect(cmdok, &QPushButton::clicked, this, [this] { cmdokClick(); });
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);
    formkeys::EnterMovesOn(this);
}

void TfrmDlgRegistroPonto::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The dialog can be shown more than once, and without this the names would be added again each
    // time.
    cbvend->clear();
    // The inner join leaves out employees whose Codemp has no row in Empresas. The columns are
    // read by position below, 1 as the visible name and 0 as the item's data, so their order in
    // the SELECT matters.
    const QList<QSqlRecord> rows = db::fetchAll(m_nucleo.conexao().GetAdoConnection(),
                                                u"SELECT f.Codfun, f.Nomfun, e.Razsoc FROM tbFuncionarios f "
                                                "INNER JOIN Empresas e ON (f.Codemp = e.Codemp) ORDER BY f.Nomfun"_s);
    for (const QSqlRecord& r : rows)
        cbvend->addItem(r.value(1).toString().trimmed(), r.value(0).toString().trimmed());
    // Qt selects the first item added to an empty combo box; this undoes it, so no employee is
    // preset.
    cbvend->setCurrentIndex(-1);
    const QString today = QDate::currentDate().toString(u"dd/MM/yyyy"_s);
    inputboxes::show(mdti, today);
    inputboxes::show(mdtf, today);
}

// Both dates must be valid and in order before the database is read. The same day in both boxes,
// as showEvent sets them, is accepted as a period of one day.
bool TfrmDlgRegistroPonto::cmdokClick()
{
    const QDate first = inputboxes::dateOf(inputboxes::dateText(mdti));
    const QDate last = inputboxes::dateOf(inputboxes::dateText(mdtf));
    // a period that ends before it starts holds no day to sign: one of its
    // dates is wrong, refused as such
    if (!first.isValid() || !last.isValid() || last < first) {
        prompts::error(u"Data Inválida"_s, u"Erro"_s);
        return false;
    }
    // With nothing selected an empty code goes to BuildTimeClockSheet.
    const QString employee = cbvend->currentIndex() >= 0 ? cbvend->currentData().toString() : QString();
    const vestrane::TimeClockSheet sheet = vestrane::BuildTimeClockSheet(m_nucleo.conexao().GetAdoConnection(), employee, first, last);
    pickers::PreviewOnChosenPrinter(vestrane::TimeClockDocument(sheet), u"TfrmrelRegistroPonto"_s, this);
    return true;
}
