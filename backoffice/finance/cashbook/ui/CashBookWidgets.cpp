/*
 * Builds the common frame of the list windows and the small helpers with which they draw cells,
 * fill look-up boxes and read keys. BuildList creates the widgets, hands them back in a ListParts
 * and routes the grid's events to the window, whose eventFilter asks CommandKey whether an event
 * is one of its commands. Nothing is remembered between calls: each function works on the widgets
 * it is given.
 */
#include "backoffice/finance/cashbook/ui/CashBookWidgets.h"

#include "backoffice/finance/ui/FinanceWidgets.h"

#include "backoffice/general/ui/PickerDialogs.h"
#include "core/Db.h"
#include "core/Money.h"
#include "core/TNucleo.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/NucleoWidgets.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace cbui {

ListParts BuildList(QWidget* window, TNucleo& nucleo, const QString& title, const QStringList& columns, const QString& legend)
{
    ListParts p;
    auto* layout = new QVBoxLayout(window);
    p.title = new QLabel(title);
    p.title->setObjectName(QStringLiteral("lblTitulo"));
    p.title->setStyleSheet(QStringLiteral("background: #003c78; color: white; font-weight: bold; font-size: 13pt; padding: 5px;"));
    layout->addWidget(p.title);
    p.grid = new QTableWidget(0, int(columns.size()));
    p.grid->setObjectName(QStringLiteral("grdLista"));
    p.grid->setHorizontalHeaderLabels(columns);
    p.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    p.grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    p.grid->setSelectionMode(QAbstractItemView::SingleSelection);
    p.grid->verticalHeader()->hide();
    p.grid->horizontalHeader()->setStretchLastSection(true);
    // The window has to override eventFilter for its command keys to work. It sees every event of
    // the grid there, not only key presses.
    p.grid->installEventFilter(window);
    layout->addWidget(p.grid, 1);
    auto* foot = new QHBoxLayout;
    p.legend = new QLabel(legend);
    p.legend->setObjectName(QStringLiteral("lblLegenda"));
    p.legend->setFrameShape(QFrame::Panel);
    p.legend->setFrameShadow(QFrame::Sunken);
    p.filter = new QLabel;
    p.filter->setObjectName(QStringLiteral("lblFiltro"));
    foot->addWidget(p.legend, 1);
    foot->addWidget(p.filter);
    layout->addLayout(foot);
    p.status = new QStatusBar;
    layout->addWidget(p.status);
    nucleoui::ShowFormInStatusBar(nucleo, p.status, window);
    window->resize(980, 560);
    return p;
}

void ShowFilter(QLabel* label, bool on)
{
    label->setText(on ? QStringLiteral("F6 - Filtro (Ativado)") : QStringLiteral("F6 - Filtro (Desativado)"));
    label->setStyleSheet(on ? QStringLiteral("color: red;") : QStringLiteral("color: blue;"));
}

void ColourTitles(QTableWidget* grid, int sorted)
{
    // A sorted index outside the columns, such as -1, leaves all the titles blue.
    for (int c = 0; c < grid->columnCount(); ++c)
        if (QTableWidgetItem* h = grid->horizontalHeaderItem(c))
            h->setForeground(c == sorted ? Qt::red : Qt::blue);
}

QTableWidgetItem* Cell(const QString& text, bool right, const QColor& colour)
{
    QTableWidgetItem* item = finui::cell(text, right);
    // Without the flag the cell stays read-only even in a grid whose edit triggers are left on.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setForeground(colour);
    return item;
}

QString DateText(const QVariant& v)
{
    const QDate d = db::toDate(v);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

void Fill(QComboBox* box, const QList<QSqlRecord>& rows, const QString& keyField, const std::function<QString(const QSqlRecord&)>& text,
          bool withEmpty)
{
    // The chosen key is read before clear() drops it and set again after the refill. The signals
    // stay blocked until the end, so handlers connected to the box do not run on the changes in
    // between.
    const QString kept = finui::keyOf(box);
    const QSignalBlocker block(box);
    box->clear();
    if (withEmpty)
        box->addItem(QString(), QString());
    for (const QSqlRecord& r : rows)
        box->addItem(text(r), r.value(keyField).toString());
    finui::setKey(box, kept);
}






int CommandKey(QEvent* e, const QList<int>& keys)
{
    // The type must be tested before the cast, since an event filter receives events of all kinds.
    // The result 0 counts as false, so a caller can test and take the key in one condition.
    if (e->type() != QEvent::KeyPress)
        return 0;
    const int k = static_cast<QKeyEvent*>(e)->key();
    return keys.contains(k) ? k : 0;
}

const QString kBlankField = QStringLiteral("ATENÇÃO\r\n \r\nESTE CAMPO NÃO PERMITE VALORES EM BRANCO.\r\nPOR FAVOR DIGITE ALGUM "
                                           "CONTEÚDO.\r\n\r\nEM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO.");

QPair<QPushButton*, QPushButton*> Buttons(QBoxLayout* layout, const QString& ok, const QString& cancel)
{
    auto* row = new QHBoxLayout;
    auto* a = new QPushButton(ok);
    auto* b = new QPushButton(cancel);
    row->addStretch();
    row->addWidget(a);
    row->addWidget(b);
    layout->addLayout(row);
    return {a, b};
}

QCheckBox* Toggler(QWidget* kinds, const QString& caption, QWidget* group)
{
    auto* box = new QCheckBox(caption);
    // The box is added to the layout of kinds, so that widget must have its layout before the
    // first call.
    kinds->layout()->addWidget(box);
    if (group) {
        // The group starts disabled to match the unticked box: toggled is sent only on a change,
        // so the connection alone would leave the group usable until the first tick.
        group->setEnabled(false);
        QObject::connect(box, &QCheckBox::toggled, group, &QWidget::setEnabled);
    }
    return box;
}

} // namespace cbui
