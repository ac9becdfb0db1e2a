/*
 * Runs two dialogs: a birthday notice with a picture, and a doctor search filtered as the user
 * types. The notice picks its picture when shown, so its labels can be filled between construction
 * and exec. In the search, the rules object holds the filter, the rows and the outcome, and the
 * window redraws its grid from it after each change. Enter leads from the CRM box to the name box,
 * then to the grid, where it accepts.
 */
#include "backoffice/registers/ui/TfrmAvisoAniversarioCliente.h"

#include "core/AppPaths.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmAvisoAniversarioCliente::TfrmAvisoAniversarioCliente(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_nucleo(nucleo)
{
    auto* layout = new QVBoxLayout(this);
    imgFundo = new QLabel(this);
    imgFundo->setScaledContents(true);
    lblNome = new QLabel(this);
    lblData = new QLabel(this);
    layout->addWidget(imgFundo);
    layout->addWidget(lblNome);
    layout->addWidget(lblData);
    layout->addWidget(new QLabel(birthdaynotice::kGreeting1, this));
    layout->addWidget(new QLabel(birthdaynotice::kGreeting2, this));
}

void TfrmAvisoAniversarioCliente::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The edition's picture, when there is one, takes precedence over the configured path. The
    // same flag picks the message, so the text names the place that was really tried.
    const bool edition = birthdaynotice::editionPicture();
    const QString path = edition ? birthdaynotice::editionPicturePath() : m_nucleo.parametro().GetGeralImagemAniversario();
    QPixmap picture;
    // An empty path counts as missing and is reported too; the notice still opens with its name,
    // date and greetings.
    if (path.isEmpty() || !picture.load(path))
        prompts::info(edition ? birthdaynotice::editionMissingPictureText(apppaths::programFolder()) : birthdaynotice::missingPictureText(path));
    else
        imgFundo->setPixmap(picture);
}

void ShowCustomerBirthdayNotice(TNucleo& nucleo, const QString& name, const QString& date, QWidget* parent)
{
    TfrmAvisoAniversarioCliente w(nucleo, parent);
    w.lblNome->setText(name);
    w.lblData->setText(date);
    // exec returns only when the notice is closed, so the dialog can live on the stack.
    w.exec();
}

TfrmPesquisaMedicos::TfrmPesquisaMedicos(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_rules(nucleo)
{
    setWindowTitle(u"PESQUISA MÉDICOS"_s);
    auto* layout = new QVBoxLayout(this);
    txtCRM = new QLineEdit(this);
    txtCRM->setPlaceholderText(u"Registro CRM"_s);
    txtNome = new QLineEdit(this);
    txtNome->setPlaceholderText(u"Nome do Médico"_s);
    grdMedicos = new QTableWidget(0, 3, this);
    grdMedicos->setHorizontalHeaderLabels({u"CRM"_s, u"Nome"_s, u"Especialidade"_s});
    grdMedicos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdMedicos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (QWidget* w : {static_cast<QWidget*>(txtCRM), static_cast<QWidget*>(txtNome), static_cast<QWidget*>(grdMedicos)}) {
        layout->addWidget(w);
        // The key handling in eventFilter depends on this: the boxes and the grid send their keys
        // there first.
        w->installEventFilter(this);
    }
    for (QLineEdit* box : {txtCRM, txtNome})
        connect(box, &QLineEdit::textChanged, this, [this] {
            m_rules.SetFilter(txtCRM->text(), txtNome->text());
            refill();
        });
}

void TfrmPesquisaMedicos::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The rules are prepared before the grid is filled from their rows, and this happens at each
    // showing of the window.
    m_rules.FormShow();
    refill();
    txtCRM->setFocus();
}

void TfrmPesquisaMedicos::refill()
{
    const RowSet& rows = m_rules.rows();
    grdMedicos->setRowCount(rows.count());
    for (int r = 0; r < rows.count(); ++r)
        for (int c = 0; c < 3; ++c)
            grdMedicos->setItem(r, c, new QTableWidgetItem(rows.rows[r].value(c == 0 ? u"CRM"_s : c == 1 ? u"Nome"_s : u"Especialidade"_s).toString()));
    // The first match becomes the current row, so Enter in the grid takes it without any arrow
    // key.
    if (rows.count() > 0)
        grdMedicos->selectRow(0);
}

bool TfrmPesquisaMedicos::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && watched == txtCRM) {
        txtNome->setFocus();
        // True stops the key here, so the dialog does not act on the same Enter as well.
        return true;
    }
    if (enter && watched == txtNome) {
        grdMedicos->setFocus();
        return true;
    }
    if (watched == grdMedicos && (enter || key == Qt::Key_Escape)) {
        if (enter)
            m_rules.Choose(grdMedicos->rowCount() > 0 ? grdMedicos->currentRow() : -1);
        else
            m_rules.Cancel();
        enter ? accept() : reject();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}
