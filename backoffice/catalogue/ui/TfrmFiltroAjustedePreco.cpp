/*
 * Builds a dialog that filters products, previews new prices for them and saves the result, with
 * the state of the adjustment held in m_rules. The path runs from the filter boxes through
 * pullFilter into m_rules, then OpenPreview, then showRows into the grid. A function key on the
 * grid picks the kind of adjustment and opens the value panel, where Enter confirms the value and
 * redraws the grid. The filter is pulled again before the value is confirmed and before the save,
 * so both work on what the boxes hold at that moment.
 */
#include "backoffice/catalogue/ui/TfrmFiltroAjustedePreco.h"
#include "core/ui/FormKeys.h"

#include "backoffice/catalogue/ui/ProductLookupWindows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const char* const kMoney = "###,###,##0.00";
const QList<catalogueui::GridColumn> kPreviewColumns = {
    {"Código", "codprd"},         {"Produto", "Produto"},       {"Custo", "precocompra", kMoney}, {"Mkp.%", "margem", kMoney},
    {"Venda", "precovenda", kMoney}, {"N.Mkp.%", "novamargem", kMoney}, {"N.Venda", "novopreco", kMoney}};
// The order is a contract with pullFilter, which reads the boxes by index: 0 is Descrição, 4 is
// Fabricante, 7 is Setor. A new caption in the middle shifts the later ones into the wrong fields.
// Each caption is also the object name that filterBox looks for.
const char* const kFilters[] = {"Descrição", "Tamanho", "Marca", "Cor", "Fabricante", "Departamento", "Referência", "Setor"};
}

TfrmFiltroAjustedePreco::TfrmFiltroAjustedePreco(TNucleo& nucleo, TdtmProduto& produto, const QString& system, const QString& user,
                                                 QWidget* parent)
    : QDialog(parent), m_rules(nucleo, produto, system, user)
{
    setObjectName(u"frmFiltroAjustedePreco"_s);
    setWindowTitle(u"FILTRO DE CADASTRO DE PRODUTOS"_s);
    auto* main = new QVBoxLayout(this);
    auto* filters = new QGridLayout;
    int i = 0;
    for (const char* caption : kFilters) {
        auto* e = new QLineEdit;
        e->setObjectName(QString::fromUtf8(caption));
        e->setMaxLength(30);
        e->installEventFilter(this);
        // Four filters to a line, each taking a row for the label and one for the edit: i = 5 puts
        // the label in row 2 and the edit in row 3, both in column 1.
        filters->addWidget(new QLabel(QString::fromUtf8(caption)), (i / 4) * 2, i % 4);
        filters->addWidget(e, (i / 4) * 2 + 1, i % 4);
        m_filters << e;
        ++i;
    }
    main->addLayout(filters);
    m_allStores = new QCheckBox(u"Atualizar todas as lojas"_s);
    m_allStores->setChecked(true);
    main->addWidget(m_allStores);
    m_grid = catalogueui::makeGrid(kPreviewColumns);
    m_grid->installEventFilter(this);
    main->addWidget(m_grid, 1);
    main->addWidget(new QLabel(u"F2 - Acréscimo   F3 - Redução   F4 - Preço Único   F5 - Margem"_s));
    m_panel = new QGroupBox;
    auto* panel = new QHBoxLayout(m_panel);
    m_value = new QLineEdit;
    m_value->installEventFilter(this);
    panel->addWidget(m_value);
    m_panel->hide();
    main->addWidget(m_panel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* save = new QPushButton(u"&Salvar"_s);
    auto* cancel = new QPushButton(u"&Cancelar"_s);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    main->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &TfrmFiltroAjustedePreco::Save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(820, 520);
}

// Compares the whole caption, accents included, and gives null when no box carries it.
QLineEdit* TfrmFiltroAjustedePreco::filterBox(const QString& caption) const
{
    for (QLineEdit* e : m_filters)
        if (e->objectName() == caption)
            return e;
    return nullptr;
}

void TfrmFiltroAjustedePreco::pullFilter()
{
    TdtmProduto::PriceFilter& f = m_rules.filter;
    f.line = m_filters[0]->text();
    f.size = m_filters[1]->text();
    f.brand = m_filters[2]->text();
    f.colour = m_filters[3]->text();
    // Index 4 goes to a member of the rules themselves, not into the PriceFilter struct like its
    // neighbours.
    m_rules.maker = m_filters[4]->text();
    f.department = m_filters[5]->text();
    f.reference = m_filters[6]->text();
    f.sector = m_filters[7]->text();
    m_rules.updateAllStores = m_allStores->isChecked();
}

void TfrmFiltroAjustedePreco::ShowPreview()
{
    pullFilter();
    m_rules.OpenPreview();
    showRows();
}

void TfrmFiltroAjustedePreco::showRows()
{
    catalogueui::fillGrid(m_grid, m_rules.preview(), kPreviewColumns);
}

void TfrmFiltroAjustedePreco::Save()
{
    pullFilter();
    m_rules.Save();
}

bool TfrmFiltroAjustedePreco::eventFilter(QObject* watched, QEvent* e)
{
    // Leaving the last box runs the preview, whatever took the focus away. The event isn't
    // consumed, so the edit still handles its own loss of focus.
    if (e->type() == QEvent::FocusOut && watched == m_filters.last())
        ShowPreview();
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && m_filters.contains(edit)) {
        // Consumed here because a QDialog would otherwise take Enter as a click on its default
        // button.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            formkeys::focusNext(this);
            return true;
        }
        // insert replaces any selection and respects the maximum length, as typing does.
        if (!k->text().isEmpty() && k->text().at(0).isLower()) {
            edit->insert(k->text().toUpper());
            return true;
        }
    }
    if (watched == m_grid) {
        const QHash<int, QChar> kinds{{Qt::Key_F2, u'A'}, {Qt::Key_F3, u'R'}, {Qt::Key_F4, u'P'}, {Qt::Key_F5, u'M'}};
        if (kinds.contains(k->key())) {
            m_panel->setTitle(m_rules.ChooseKind(kinds.value(k->key())));
            m_panel->show();
            m_value->setFocus();
            return true;
        }
    }
    if (watched == m_value) {
        // Without the return, Esc would go on to QDialog and close the whole window instead of
        // just the panel.
        if (k->key() == Qt::Key_Escape) {
            m_panel->hide();
            m_value->clear();
            m_grid->setFocus();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            pullFilter();
            // A refused value is cleared, with one exception: under kind P a text containing %
            // stays in the box. So a refused "10%" is wiped under A but kept under P.
            if (m_rules.ConfirmValue(m_value->text())) {
                showRows();
                m_panel->hide();
                m_grid->setFocus();
            } else if (!m_value->text().contains(u'%') || m_rules.kind() != u'P') {
                m_value->clear();
            }
            return true;
        }
        // The key goes through filterKey, which may put another character in its place, and a null
        // result drops it. Backspace and other control characters aren't printable, so they pass
        // on to the edit.
        if (!k->text().isEmpty() && k->text().at(0).isPrint()) {
            const QChar c = m_rules.filterKey(k->text().at(0));
            if (!c.isNull())
                m_value->insert(QString(c));
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
