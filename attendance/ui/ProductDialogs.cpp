/*
 * Provides three modal product dialogs: an editor that spreads a description over five boxes, a
 * read-only view of a product line's application text and photo, and a grid of product lines
 * filtered by department and section. The filter opens the specification view on a double click
 * and hands it the code in column 0 before running it, because that view reads the database when
 * it is shown. The editor and the filter keep their result in members that the caller reads after
 * the dialog closes, together with a flag that tells a choice from a cancelled dialog.
 */
#include "attendance/ui/ProductDialogs.h"

#include "attendance/AttendanceTotals.h"
#include "core/Db.h"
#include "core/Money.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace attendanceui {

// ---------------------------------------------------------------- description

TfrmMudaDescriProduto::TfrmMudaDescriProduto(const QString& description, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"DESCRIÇÃO"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"DESCRIÇÃO"_s, this));
    // Five pieces are read by index below, so the split has to deliver at least five, with empty
    // strings for boxes that have nothing to show.
    const QStringList pieces = attendance::AttendanceTotals::SplitDescription(description);
    for (int i = 0; i < 5; ++i) {
        edLote[i] = new QLineEdit(pieces.at(i), this);
        edLote[i]->setMaxLength(50);
        edLote[i]->setMinimumWidth(420);
        edLote[i]->installEventFilter(this);
        // textEdited fires for typing but not for setText, so writing the upper-case text back
        // does not call this lambda again. setText also moves the cursor to the end; without the
        // saved position, an X typed between A and B would leave the cursor after B.
        connect(edLote[i], &QLineEdit::textEdited, edLote[i], [box = edLote[i]](const QString& t) {
            const int at = box->cursorPosition();
            box->setText(t.toUpper());
            box->setCursorPosition(at);
        });
        layout->addWidget(edLote[i]);
    }
    edLote[0]->setFocus();
}

// Joins the boxes as they stand, whether or not the user confirmed, so a caller has to check
// confirmed() before using the result.
QString TfrmMudaDescriProduto::description() const
{
    QStringList pieces;
    for (QLineEdit* e : edLote)
        pieces << e->text();
    return attendance::AttendanceTotals::JoinDescription(pieces);
}

// Enter walks the boxes from first to last, and in the fifth it accepts the dialog. That is the
// one place that sets m_confirmed, so Escape or closing the window leaves it false.
bool TfrmMudaDescriProduto::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            for (int i = 0; i < 4; ++i)
                if (watched == edLote[i]) {
                    edLote[i + 1]->setFocus();
                    return true;
                }
            if (watched == edLote[4]) {
                m_confirmed = true;
                accept();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, e);
}

// ---------------------------------------------------------------- specification

TfrmLinhasEspecificacao::TfrmLinhasEspecificacao(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_nucleo(nucleo)
{
    setWindowTitle(u"Especificação técnicas"_s);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(u"Aplicação"_s, this), 0, 0);
    layout->addWidget(new QLabel(u"Foto da Linha"_s, this), 0, 1);
    redAplicacao = new QTextEdit(this);
    redAplicacao->setReadOnly(true);
    imgFotoLinha = new QLabel(this);
    imgFotoLinha->setFixedSize(320, 240);
    imgFotoLinha->setScaledContents(true);
    layout->addWidget(redAplicacao, 1, 0);
    layout->addWidget(imgFotoLinha, 1, 1);
}

// The query runs at each show with the code held at that moment, so SetProductLine must be called
// before exec.
void TfrmLinhasEspecificacao::showEvent(QShowEvent* e)
{
    QSqlDatabase db = m_nucleo.conexao().GetAdoConnection();
    const auto row = db::fetchOne(db, u"SELECT caminhoFoto, aplicacao FROM especifica WHERE codlin = ?"_s, {m_line});
    // A line without a specification row empties the text instead of failing. The record is read
    // by position: 0 is the photo's path, 1 the application text.
    redAplicacao->setPlainText(row ? row->value(1).toString() : QString());
    const QString path = row ? row->value(0).toString() : QString();
    // With no path, or a path that does not exist on this machine, the label is left as it was,
    // which is blank in a newly built dialog.
    if (!path.isEmpty() && QFileInfo::exists(path))
        imgFotoLinha->setPixmap(QPixmap(path));
    QDialog::showEvent(e);
}

// ---------------------------------------------------------------- filter

TfrmLinhasFiltro::TfrmLinhasFiltro(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_nucleo(nucleo)
{
    setWindowTitle(u"FILTRO DE PRODUTOS"_s);
    resize(633, 292);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(u"DEPARTAMENTOS"_s, this), 0, 0);
    layout->addWidget(new QLabel(u"SEÇÃO"_s, this), 0, 1);
    edtCodseg = new QComboBox(this);
    edtCodgrp = new QComboBox(this);
    layout->addWidget(edtCodseg, 1, 0);
    layout->addWidget(edtCodgrp, 1, 1);
    auto* filtrar = new QPushButton(u"Filtrar"_s, this);
    layout->addWidget(filtrar, 1, 2);
    grid = new QTableWidget(0, 4, this);
    grid->setHorizontalHeaderLabels({u"Código"_s, u"Descrição"_s, u"Preço"_s, u"Estoque"_s});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->installEventFilter(this);
    layout->addWidget(grid, 2, 0, 1, 3);
    // The departments are added before currentIndexChanged is connected. The first item added
    // makes itself current, so with the connection already made the sections would be loaded here
    // and once more at the end of the constructor.
    for (const QSqlRecord& r : db::fetchAll(m_nucleo.conexao().GetAdoConnection(), u"SELECT codseg, Nomseg FROM segmento ORDER BY Nomseg"_s))
        edtCodseg->addItem(r.value(1).toString(), r.value(0));
    connect(edtCodseg, &QComboBox::currentIndexChanged, this, &TfrmLinhasFiltro::loadSections);
    connect(filtrar, &QPushButton::clicked, this, &TfrmLinhasFiltro::Filter);
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        TfrmLinhasEspecificacao spec(m_nucleo, this);
        spec.SetProductLine(grid->item(row, 0)->text());
        spec.exec();
    });
    loadSections();
}

void TfrmLinhasFiltro::loadSections()
{
    edtCodgrp->clear();
    // An empty combo box gives an invalid variant. The sections were cleared beforehand, so none
    // of another department remain on offer.
    const QVariant department = edtCodseg->currentData();
    if (!department.isValid())
        return;
    // Sections are found through the product lines, so one without a line in this department is
    // not offered. The grouping reduces a section with, say, 40 lines to a single entry.
    for (const QSqlRecord& r :
         db::fetchAll(m_nucleo.conexao().GetAdoConnection(),
                      u"SELECT g.codgrp, g.desgrp FROM linhas l, segmento s, grupos g WHERE l.codseg = s.codseg AND l.codgrp = g.codgrp "
                      "AND s.codseg = ? GROUP BY g.codgrp, g.desgrp ORDER BY g.desgrp"_s,
                      {department}))
        edtCodgrp->addItem(r.value(1).toString(), r.value(0));
}

void TfrmLinhasFiltro::Filter()
{
    const QList<QSqlRecord> rows =
        db::fetchAll(m_nucleo.conexao().GetAdoConnection(),
                     u"SELECT l.Codlin, l.Nomlin, e.PrecoVenda, e.Atual FROM linhas l, estoq e WHERE l.codlin = e.codlin "
                     "AND l.codseg = ? AND l.codgrp = ? ORDER BY l.Nomlin"_s,
                     {edtCodseg->currentData(), edtCodgrp->currentData()});
    // Surplus rows of an earlier search are dropped here. The table owns the items set below and
    // deletes those they replace.
    grid->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const QSqlRecord& r = rows.at(i);
        grid->setItem(i, 0, new QTableWidgetItem(r.value(0).toString()));
        grid->setItem(i, 1, new QTableWidgetItem(r.value(1).toString()));
        grid->setItem(i, 2, new QTableWidgetItem(Money::fromDb(r.value(2)).format(u"##,##0.00")));
        grid->setItem(i, 3, new QTableWidgetItem(Money::fromDb(r.value(3)).format(u"##,##0.00")));
    }
}

bool TfrmLinhasFiltro::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == grid && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter is swallowed even when no row is current; otherwise it would reach the dialog and
        // press the Filtrar button as its default.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            if (grid->rowCount() > 0 && grid->currentRow() >= 0) {
                m_chosen = grid->item(grid->currentRow(), 0)->text();
                m_wasChosen = true;
                accept();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace attendanceui
