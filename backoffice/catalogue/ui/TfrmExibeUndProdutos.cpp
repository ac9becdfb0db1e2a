/*
 * Shows a product's sale units in a grid and opens a small entry dialog to insert or edit one.
 * Both windows work through the SaleUnits rules: the list hands its own rules object to the
 * dialog, and the grid's current row is kept in it. In the dialog, text travels from the boxes
 * into the rules' entry, the rules act on it, and the entry is written back to the boxes. That
 * round trip runs whenever a box loses focus to another widget and again on OK. The list is read
 * afresh after each visit to the dialog and after a successful deletion.
 */
#include "backoffice/catalogue/ui/TfrmExibeUndProdutos.h"
#include "core/ui/FormKeys.h"

#include "backoffice/catalogue/ui/ProductLookupWindows.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using Box = SaleUnits::Box;

TfrmInserirUndProduto::TfrmInserirUndProduto(SaleUnits& rules, int mode, QWidget* parent) : QDialog(parent), m_rules(rules)
{
    setObjectName(u"frmInserirUndProduto"_s);
    // Prepare has to come first: mode() and the entry are read further down to lock the unit box
    // and fill the boxes.
    setWindowTitle(m_rules.Prepare(mode));
    auto* main = new QVBoxLayout(this);
    auto* title = new QLabel(windowTitle());
    title->setStyleSheet(u"font-weight: bold;"_s);
    main->addWidget(title);
    auto* grid = new QGridLayout;
    const std::pair<const char*, Box> boxes[] = {{"UND.", Box::Unit},         {"MÚLTIPLO", Box::Multiple},
                                                 {"CÓDIGO BARRAS", Box::Barcode}, {"CUSTO", Box::Cost},
                                                 {"MARGEM", Box::Margin},      {"VAREJO", Box::Retail},
                                                 {"ATACADO", Box::Wholesale},  {"COMISSÃO", Box::Commission}};
    int i = 0;
    for (const auto& [caption, b] : boxes) {
        auto* e = new QLineEdit;
        // The caption doubles as the object name, so rewording a caption also changes the name by
        // which the box can be found.
        e->setObjectName(QString::fromUtf8(caption));
        e->installEventFilter(this);
        // Four boxes to a line, each caption one grid row above its box. MARGEM has i = 4, so its
        // caption goes to row 2 and its box to row 3, both in column 0.
        grid->addWidget(new QLabel(QString::fromUtf8(caption)), (i / 4) * 2, i % 4);
        grid->addWidget(e, (i / 4) * 2 + 1, i % 4);
        m_boxes.insert(b, e);
        ++i;
    }
    m_boxes.value(Box::Barcode)->setMaxLength(20);
    main->addLayout(grid);
    m_password = new QCheckBox(u"Solicitar Senha"_s);
    m_password->setObjectName(u"chkSenha"_s);
    m_password->installEventFilter(this);
    main->addWidget(m_password);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(u"&OK"_s);
    auto* leave = new QPushButton(u"&SAIR"_s);
    leave->setObjectName(u"cmdSair"_s);
    buttons->addWidget(ok);
    buttons->addWidget(leave);
    main->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TfrmInserirUndProduto::Grava_Unidade);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    // The unit can be typed only when inserting (mode 0); an edit opened with F2 passes mode 1 and
    // finds the box locked.
    m_boxes.value(Box::Unit)->setEnabled(m_rules.mode() == 0);
    push();
}

// Must run before the rules are asked anything, since they work on the entry and not on the boxes.
// The texts go over exactly as typed.
void TfrmInserirUndProduto::pull()
{
    SaleUnits::Entry& e = m_rules.entry;
    e.unit = m_boxes.value(Box::Unit)->text();
    e.multiple = m_boxes.value(Box::Multiple)->text();
    e.barcode = m_boxes.value(Box::Barcode)->text();
    e.cost = m_boxes.value(Box::Cost)->text();
    e.margin = m_boxes.value(Box::Margin)->text();
    e.retail = m_boxes.value(Box::Retail)->text();
    e.wholesale = m_boxes.value(Box::Wholesale)->text();
    e.commission = m_boxes.value(Box::Commission)->text();
    e.password = m_password->isChecked();
}

// Overwrites every box, so a push without a pull before it would lose what the user has just
// typed.
void TfrmInserirUndProduto::push()
{
    const SaleUnits::Entry& e = m_rules.entry;
    m_boxes.value(Box::Unit)->setText(e.unit);
    m_boxes.value(Box::Multiple)->setText(e.multiple);
    m_boxes.value(Box::Barcode)->setText(e.barcode);
    m_boxes.value(Box::Cost)->setText(e.cost);
    m_boxes.value(Box::Margin)->setText(e.margin);
    m_boxes.value(Box::Retail)->setText(e.retail);
    m_boxes.value(Box::Wholesale)->setText(e.wholesale);
    m_boxes.value(Box::Commission)->setText(e.commission);
    m_password->setChecked(e.password);
}

void TfrmInserirUndProduto::Grava_Unidade()
{
    pull();
    const bool saved = m_rules.Grava_Unidade();
    push();
    // A save does not have to close the dialog. If it stays open, whether refused or saved, the
    // boxes already show the entry as the rules left it, and focus goes to the box they name, if
    // there is one.
    if (saved && m_rules.closeAfterSave()) {
        accept();
        return;
    }
    if (QLineEdit* e = m_boxes.value(m_rules.focus()))
        e->setFocus();
}

bool TfrmInserirUndProduto::eventFilter(QObject* watched, QEvent* e)
{
    // Enter on the password box goes on to OK, as in every field; only
    // Enter on OK saves
    if (watched == m_password && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            formkeys::focusNext(this);
            return true;
        }
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // A widget that is not one of the eight boxes yields Box::None and gets the default handling.
    const Box b = edit ? m_boxes.key(edit, Box::None) : Box::None;
    if (b == Box::None)
        return QDialog::eventFilter(watched, e);
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            formkeys::focusNext(this);
            return true;
        }
        if (key == Qt::Key_Escape && (b == Box::Retail || b == Box::Wholesale || b == Box::Commission || b == Box::Barcode)) {
            reject();
            return true;
        }
    }
    // m_busy keeps a focus loss that arrives while the rules are still checking from starting a
    // second check inside the first.
    if (e->type() == QEvent::FocusOut && !m_busy && isVisible()) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // Opening a context menu or switching to another window is not leaving the box, so nothing
        // is checked then.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        m_busy = true;
        pull();
        const bool ok = m_rules.leave(b);
        push();
        // Focus is still on its way to the next widget here, so the return waits for the event
        // loop. With the box as context, the call is dropped if the dialog is destroyed first.
        if (!ok)
            if (QLineEdit* back = m_boxes.value(m_rules.focus()))
                QTimer::singleShot(0, back, [back] { back->setFocus(); });
        m_busy = false;
    }
    return QDialog::eventFilter(watched, e);
}

TfrmExibeUndProdutos::TfrmExibeUndProdutos(TNucleo& nucleo, TdtmProduto& produto, const QString& line, const QString& system,
                                           const QString& user, QWidget* parent)
    : QDialog(parent), m_rules(nucleo, produto, line, system, user)
{
    setObjectName(u"frmExibeUndProdutos"_s);
    setWindowTitle(u"UNIDADES"_s);
    auto* main = new QVBoxLayout(this);
    m_grid = catalogueui::makeGrid({{"Und.", "Und"}, {"Múltiplo", "Multiplo"}, {"Varejo", "PrecoVenda"}, {"Atacado", "PrecoVenda2"}});
    m_grid->installEventFilter(this);
    // Keeps the rules' current row in step with the grid as the user moves through it.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) { m_rules.current = row; });
    main->addWidget(m_grid, 1);
    main->addWidget(new QLabel(u"INS - Inserir   DEL - Excluir   F2 - Editar "_s));
    resize(480, 320);
    Ativa_Lista_Unds();
}

void TfrmExibeUndProdutos::Ativa_Lista_Unds()
{
    m_rules.Ativa_Lista_Unds();
    // Without the blocker, refilling could emit currentCellChanged and overwrite m_rules.current
    // before it is used below to restore the selection.
    const QSignalBlocker block(m_grid);
    const TdtmProduto::Rows& rows = m_rules.rows();
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QSqlRecord& row = rows.at(r);
        m_grid->setItem(r, 0, new QTableWidgetItem(row.value(u"Und"_s).toString()));
        m_grid->setItem(r, 1, new QTableWidgetItem(Money::fromDb(row.value(u"Multiplo"_s)).format(u"##0.####")));
        m_grid->setItem(r, 2, new QTableWidgetItem(Money::fromDb(row.value(u"PrecoVenda"_s)).format()));
        m_grid->setItem(r, 3, new QTableWidgetItem(Money::fromDb(row.value(u"PrecoVenda2"_s)).format()));
    }
    if (!rows.isEmpty())
        m_grid->setCurrentCell(m_rules.current, 0);
}

void TfrmExibeUndProdutos::OpenEntry(int mode)
{
    // Editing needs a row to work on, while inserting (mode 0) is allowed on an empty list.
    if (mode == 1 && m_rules.rows().isEmpty())
        return;
    TfrmInserirUndProduto entry(m_rules, mode, this);
    entry.exec();
    // Reloads however the dialog was closed, because units may have been saved in it before the
    // user left with SAIR.
    Ativa_Lista_Unds();
}

bool TfrmExibeUndProdutos::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_grid && e->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Insert: OpenEntry(0); return true;
        case Qt::Key_F2: OpenEntry(1); return true;
        case Qt::Key_Delete:
            // The grid is reloaded only if a row was really deleted, but the key is consumed
            // either way.
            if (m_rules.DeleteCurrent())
                Ativa_Lista_Unds();
            return true;
        case Qt::Key_Escape: reject(); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, e);
}
