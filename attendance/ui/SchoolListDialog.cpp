/*
 * Lets the user search for a school, choose one of its material lists and print it. Enter in the
 * school box fills m_schools and the grid in the same order, the grid's current row decides which
 * lists the combo box offers, and each combo item carries its grade as data. Print reads the
 * school and the grade back from those two controls and takes the text printer or the preview
 * according to the workstation's print type. The school is looked up by row number in m_schools,
 * so the grid must not be sorted or changed on its own.
 */
#include "attendance/ui/SchoolListDialog.h"

#include "attendance/SchoolMaterialList.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "core/Prompt.h"
#include "core/ui/FormKeys.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "report/ui/ReportPrinter.h"
#include "textprint/TextPrinter.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace attendanceui {

namespace sl = attendance::schoollist;

TfrmDlgPrnListaEscolar::TfrmDlgPrnListaEscolar(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_nucleo(nucleo)
{
    setObjectName(u"TfrmDlgPrnListaEscolar"_s);
    setWindowTitle(u"LISTAGEM DE MATERIAL ESCOLAR"_s);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(u"LISTAGEM DE MATERIAL ESCOLAR"_s, this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    title->setFont(f);
    layout->addWidget(title);
    layout->addWidget(new QLabel(u"ESCOLA"_s, this));
    txtEscola = new QLineEdit(this);
    txtEscola->setObjectName(u"txtEscola"_s);
    // The text is rewritten in upper case as it is typed. The cursor position is restored because
    // setText puts it at the end, which would disturb typing in the middle of a name.
    connect(txtEscola, &QLineEdit::textEdited, txtEscola, [this](const QString& t) {
        const int at = txtEscola->cursorPosition();
        txtEscola->setText(t.toUpper());
        txtEscola->setCursorPosition(at);
    });
    layout->addWidget(txtEscola);
    grdEscolas = new QTableWidget(0, 2, this);
    grdEscolas->setHorizontalHeaderLabels({u"CÓDIGO"_s, u"ESCOLA"_s});
    grdEscolas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdEscolas->setSelectionMode(QAbstractItemView::SingleSelection);
    grdEscolas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdEscolas->horizontalHeader()->setStretchLastSection(true);
    grdEscolas->verticalHeader()->hide();
    grdEscolas->setMinimumSize(560, 220);
    layout->addWidget(grdEscolas);
    layout->addWidget(new QLabel(u"LISTA ESCOLAR"_s, this));
    cbLista = new QComboBox(this);
    layout->addWidget(cbLista);
    auto* buttons = new QHBoxLayout;
    btnImprimir = new QPushButton(u"&IMPRIMIR"_s, this);
    btnFechar = new QPushButton(u"&FECHAR"_s, this);
    // Auto-default is off on both buttons so that Enter pressed in the grid does not reach the
    // dialog and start a print.
    btnImprimir->setAutoDefault(false);
    btnFechar->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(btnImprimir);
    buttons->addWidget(btnFechar);
    layout->addLayout(buttons);

    txtEscola->installEventFilter(this);
    cbLista->installEventFilter(this);
    // The lambda drops the signal's cell arguments because loadLists asks the grid for its current
    // row. The signal also comes when only the column changes, and the lists are then read again.
    connect(grdEscolas, &QTableWidget::currentCellChanged, this, [this] { loadLists(); });
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmDlgPrnListaEscolar::Print);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

QString TfrmDlgPrnListaEscolar::NoListText() { return u"ESCOLHA A ESCOLA E A LISTA ESCOLAR A IMPRIMIR."_s; }

void TfrmDlgPrnListaEscolar::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    txtEscola->setFocus();
}

// Replaces the schools, the grid rows and the offered lists together, so that the three always
// belong to the same search.
void TfrmDlgPrnListaEscolar::SearchSchools()
{
    m_schools = sl::FindSchools(m_nucleo.conexao().GetAdoConnection(), txtEscola->text().trimmed());
    // Resizing the grid and setting its current cell would each fire currentCellChanged and query
    // the lists. With the signals blocked, the call at the end is the only one.
    const QSignalBlocker block(grdEscolas);
    grdEscolas->setRowCount(int(m_schools.size()));
    for (int i = 0; i < m_schools.size(); ++i) {
        const QSqlRecord& r = m_schools[i];
        grdEscolas->setItem(i, 0, new QTableWidgetItem(r.value(u"Codcli"_s).toString()));
        grdEscolas->setItem(i, 1, new QTableWidgetItem(r.value(u"Nomcli"_s).toString() + u" - "_s + r.value(u"End1"_s).toString()));
    }
    if (!m_schools.isEmpty())
        grdEscolas->setCurrentCell(0, 0);
    // This also runs when nothing was found: the grid then has no current row, currentSchool is
    // empty and the combo box ends up cleared.
    loadLists();
}

QString TfrmDlgPrnListaEscolar::currentSchool() const
{
    const int row = grdEscolas->currentRow();
    // The current row is -1 when nothing is selected. The upper bound keeps a row that has no
    // record in m_schools from being read.
    return row >= 0 && row < m_schools.size() ? m_schools[row].value(u"Codcli"_s).toString() : QString();
}

// With no list chosen the item data is an invalid variant, which turns into an empty string.
QString TfrmDlgPrnListaEscolar::currentGrade() const { return cbLista->currentData().toString(); }

void TfrmDlgPrnListaEscolar::loadLists()
{
    // Clearing comes before the test for a school, so the lists of the previous school cannot stay
    // selectable when there is none.
    cbLista->clear();
    const QString school = currentSchool();
    if (school.isEmpty())
        return;
    for (const QSqlRecord& r : sl::ListsOf(m_nucleo.conexao().GetAdoConnection(), school))
        cbLista->addItem(sl::ListCaption(r), r.value(u"Serie"_s).toString());
}

void TfrmDlgPrnListaEscolar::Print()
{
    const QString school = currentSchool();
    const QString grade = currentGrade();
    // The list is tested by its index and not by its grade, so a list stored with an empty grade
    // can still be printed.
    if (school.isEmpty() || cbLista->currentIndex() < 0) {
        prompts::warning(NoListText());
        txtEscola->setFocus();
        return;
    }
    pickers::ShowPrintSetup(m_nucleo, this);
    // The date is taken once and passed to whichever form is printed, as part of its title or its
    // report.
    const QDate today = QDate::currentDate();
    const int kind = m_nucleo.parametro().GetCheckoutTipoImpressao();
    // Type 0 writes a file and sends it to the configured port, type 1 opens the preview, and with
    // any other value nothing is printed.
    if (kind == 0) {
        // the text printer's form
        const QString file = sl::WriteListFile(sl::ReadList(m_nucleo.conexao().GetAdoConnection(), school, grade),
                                               sl::ListTitle(today));
        textprint::TextPrinter::instance().Send(file, m_nucleo.parametro().GetPortaImpressora(), report::ExistingFile::Refuse);
    } else if (kind == 1) {
        reportui::ReportPreview preview(sl::ListReport(m_nucleo.conexao().GetAdoConnection(), school, grade, today), this);
        pickers::shower()(preview);
    }
    // The old name is left selected, so the next name typed replaces it.
    txtEscola->selectAll();
    txtEscola->setFocus();
}

// Both Enter keys are consumed here: in the school box Enter starts the search, and in the list
// box it goes to the shared form-key helper.
bool TfrmDlgPrnListaEscolar::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == txtEscola && enter) {
            SearchSchools();
            return true;
        }
        if (watched == cbLista && enter) {
            formkeys::moveOn(this);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace attendanceui
