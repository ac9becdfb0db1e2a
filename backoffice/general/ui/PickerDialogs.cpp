#include "backoffice/general/ui/PickerDialogs.h"
#include "core/ui/NucleoWidgets.h"
#include "core/ui/FormKeys.h"

#include "core/TNucleo.h"
#include "core/access/ui/TfrmLogin.h"
#include "report/ui/ReportPrinter.h"
#include "core/Tparametro.h"
#include "core/Tmsn.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

int keyOf(QEvent* event)
{
    return event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
}

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// A read-only grid of whole rows, its keys watched by the dialog.
QTableWidget* listGrid(QDialog* dialog, const QStringList& headers)
{
    auto* g = new QTableWidget(0, int(headers.size()), dialog);
    g->setObjectName(u"grid"_s);
    g->setHorizontalHeaderLabels(headers);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->horizontalHeader()->setStretchLastSection(true);
    g->installEventFilter(dialog);
    return g;
}

void addRow(QTableWidget* g, const QStringList& cells)
{
    const int r = g->rowCount();
    g->insertRow(r);
    for (int c = 0; c < cells.size(); ++c)
        g->setItem(r, c, new QTableWidgetItem(cells[c]));
    if (r == 0)
        g->setCurrentCell(0, 0);
}

// The keys of a list dialog: Esc runs onEscape and rejects; Enter runs
// onEnter with the grid's current row (-1 for none) and accepts when it
// says so. True when the event was one of them.
bool listKeys(QDialog* dialog, QTableWidget* grid, int rows, QEvent* event, const std::function<void()>& onEscape,
              const std::function<bool(int)>& onEnter)
{
    const int key = keyOf(event);
    if (key == Qt::Key_Escape) {
        onEscape();
        dialog->reject();
        return true;
    }
    if (!isEnter(key))
        return false;
    const int r = grid->currentRow();
    if (onEnter(r >= 0 && r < rows ? r : -1))
        dialog->accept();
    return true;
}

// A radio group whose buttons are numbered in order, filling its columns
// line by line.
QButtonGroup* radioGroup(QDialog* dialog, QVBoxLayout* layout, const QString& title, const QStringList& items, int columns = 1)
{
    auto* box = new QGroupBox(title, dialog);
    auto* inner = new QGridLayout(box);
    auto* group = new QButtonGroup(dialog);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], box);
        b->installEventFilter(dialog);
        group->addButton(b, i);
        inner->addWidget(b, i / columns, i % columns);
    }
    layout->addWidget(box);
    return group;
}

// The dialog's buttons at the right under its body.
void buttonRow(QVBoxLayout* layout, std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    layout->addLayout(row);
}

void check(QButtonGroup* group, int id)
{
    if (QAbstractButton* b = group->button(id))
        b->setChecked(true);
}

} // namespace

// ---------------------------------------------------------------- print set-up

TfrmSetupPrint::TfrmSetupPrint(int parameterKind, PrintChoice& choice, QWidget* parent)
    : TfrmSetupPrint(PrintSetup(parameterKind, choice),
                     {u"&Arquivo TXT"_s, u"&Matricial / Térmica"_s, u"&XLS"_s, u"&Jato de Tinta / Laser"_s}, 1, choice, parent)
{
    setObjectName(u"TfrmSetupPrint"_s);
}

TfrmSetupPrint::TfrmSetupPrint(Till, PrintChoice& choice, QWidget* parent)
    : TfrmSetupPrint(PrintSetup::ForTill(choice), {u"&Arquivo TXT"_s, u"&Matricial"_s, u"&Excel"_s, u"&Jato de Tinta / Laser"_s}, 2,
                     choice, parent)
{
    setObjectName(u"TfrmDlgSetupPrint"_s);
    status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    if (TNucleo* n = TNucleo::instance())
        nucleoui::ShowFormInStatusBar(*n, status, this);
    layout()->addWidget(status);
}

TfrmSetupPrint::TfrmSetupPrint(PrintSetup rules, const QStringList& kinds, int columns, PrintChoice& choice, QWidget* parent)
    : QDialog(parent), m_rules(std::move(rules)), m_choice(choice)
{
    setWindowTitle(u"SETUP DE IMPRESSÃO"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"SETUP DE IMPRESSÃO"_s, this));
    rgTipo = radioGroup(this, layout, u"Tipo de Impressão"_s, kinds, columns);
    check(rgTipo, choice.kind);
    auto* copies = new QHBoxLayout;
    copies->addWidget(new QLabel(u"CÓPIAS"_s, this));
    edCopias = new QLineEdit(this);
    edCopias->setObjectName(u"edCopias"_s);
    edCopias->installEventFilter(this);
    copies->addWidget(edCopias);
    layout->addLayout(copies);
    btnOK = new QPushButton(u"&OK"_s, this);
    btnFechar = new QPushButton(u"&FECHAR"_s, this);
    buttonRow(layout, {btnOK, btnFechar});
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (m_rules.ok(rgTipo->checkedId(), edCopias->text()))
            accept();
    });
    connect(btnFechar, &QPushButton::clicked, this, [this] {
        m_rules.fechar();
        reject();
    });
}

void TfrmSetupPrint::showEvent(QShowEvent* e)
{
    m_rules.show();
    if (m_rules.till())
        check(rgTipo, 1);
    edCopias->setText(m_rules.copiesText());
    edCopias->setFocus();
    QDialog::showEvent(e);
}

void TfrmSetupPrint::closeEvent(QCloseEvent* e)
{
    m_rules.close();
    QDialog::closeEvent(e);
}

void TfrmSetupPrint::done(int r)
{
    // every way out: OK keeps the chosen kind, any other 99
    m_rules.close();
    QDialog::done(r);
}

bool TfrmSetupPrint::eventFilter(QObject* watched, QEvent* event)
{
    if (isEnter(keyOf(event))) {
        formkeys::focusNext(this);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- salespeople

TfrmListaVendedores::TfrmListaVendedores(TNucleo& nucleo, const QString& systemName, const QString& workstationStore,
                                         SaleState& state, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_state(state)
{
    setObjectName(u"TfrmListaVendedores"_s);
    // the till's list is captioned as the attendance program's and shows
    // the short names
    const bool till = systemName == u"CAIXA"_s;
    setWindowTitle(till ? u"Clivora"_s : u"VENDEDORES"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"VENDEDORES"_s, this));
    grid = listGrid(this, {u"CÓDIGO"_s, u"NOME"_s});
    layout->addWidget(grid);
    lbComissao = new QLabel(u"COMISSÃO:"_s, this);
    edComissao = new QLineEdit(this);
    edComissao->setObjectName(u"edComissao"_s);
    edComissao->installEventFilter(this);
    auto* commission = new QHBoxLayout;
    commission->addWidget(lbComissao);
    commission->addWidget(edComissao);
    layout->addLayout(commission);
    lbComissao->setVisible(state.enterCommission);
    edComissao->setVisible(state.enterCommission);
    m_rows = OpenSalespeople(nucleo, systemName, workstationStore);
    for (const QSqlRecord& r : m_rows)
        addRow(grid, {r.value(u"Codfun"_s).toString(), r.value(till ? u"Nomabv"_s : u"Nomfun"_s).toString()});
    grid->setFocus();
}

void TfrmListaVendedores::choose()
{
    const int r = grid->currentRow();
    if (r < 0 || r >= m_rows.size())
        return;
    if (!ChooseSalesperson(m_nucleo, m_rows[r], m_state))
        return;
    if (m_state.enterCommission) {
        edComissao->setText(m_state.salespersonCommission.format(u"0.0000"));
        edComissao->setFocus();
        return;
    }
    accept();
}

bool TfrmListaVendedores::eventFilter(QObject* watched, QEvent* event)
{
    const int key = keyOf(event);
    if (key == Qt::Key_Escape) {
        ClearSalesperson(m_state);
        reject();
        return true;
    }
    if (isEnter(key)) {
        if (watched == edComissao) {
            if (m_state.enterCommission)
                m_state.salespersonCommission = Money::parseOr(edComissao->text(), Money());
            accept();
        } else {
            choose();
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- operators

TfrmListaOperadores::TfrmListaOperadores(TNucleo& nucleo, OperatorChoice& choice, QWidget* parent)
    : QDialog(parent), m_choice(choice)
{
    setObjectName(u"TfrmListaOperadores"_s);
    setWindowTitle(u"OPERADORES"_s);
    auto* layout = new QVBoxLayout(this);
    grid = listGrid(this, {u"CÓDIGO"_s, u"NOME"_s});
    layout->addWidget(grid);
    m_rows = OpenOperators(nucleo);
    for (const QSqlRecord& r : m_rows)
        addRow(grid, {r.value(u"Codfun"_s).toString(), r.value(u"Nomfun"_s).toString()});
    grid->setFocus();
}

bool TfrmListaOperadores::eventFilter(QObject* watched, QEvent* event)
{
    const auto enter = [this](int r) {
        if (r >= 0) {
            m_choice.name = m_rows[r].value(u"Nomabv"_s).toString();
            m_choice.code = m_rows[r].value(u"Codfun"_s).toString();
        }
        return true;
    };
    return listKeys(this, grid, int(m_rows.size()), event, [] {}, enter) || QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- price tables

TfrmSelecionaTabPreco::TfrmSelecionaTabPreco(QList<PriceTable> tables, SaleUnitChoice& choice, QWidget* parent)
    : QDialog(parent), m_tables(std::move(tables)), m_choice(choice)
{
    setObjectName(u"TfrmSelecionaTabPreco"_s);
    setWindowTitle(u"TABELA"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"TABELA"_s, this));
    grid = listGrid(this, {u"ID."_s, u"TABELA"_s, u"PREÇO"_s});
    layout->addWidget(grid);
    for (const PriceTable& t : m_tables) {
        addRow(grid, {QString::number(t.id).rightJustified(4, u'0'), t.name, t.price.format(u"###,###,##0.00")});
        grid->item(grid->rowCount() - 1, 2)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_choice.price = Money();
    grid->setFocus();
}

bool TfrmSelecionaTabPreco::eventFilter(QObject* watched, QEvent* event)
{
    const auto enter = [this](int r) {
        if (r >= 0)
            m_choice.price = m_tables[r].price;
        return true;
    };
    return listKeys(this, grid, int(m_tables.size()), event, [this] { m_choice.price = Money(); }, enter)
        || QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- sale units

TfrmConversaoUND::TfrmConversaoUND(TNucleo& nucleo, SaleUnitChoice& choice, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_choice(choice)
{
    setObjectName(u"TfrmConversaoUND"_s);
    setWindowTitle(u"CONVERSÃO"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"CONVERSÃO"_s, this));
    grid = listGrid(this, {u"Und."_s, u"Múltiplo"_s, u"Venda"_s});
    layout->addWidget(grid);
    layout->addWidget(new QLabel(u"ENTER - Seleciona a Unidade"_s, this));
    askPermission = [] { return RequestAccessPermission(2, 8, u"GeralPermiteMovimentarProdutos"_s); };
}

bool TfrmConversaoUND::Acha_Unidades(const QString& productCode)
{
    m_units = FindSaleUnits(m_nucleo, productCode);
    // the dialog shows only for a product with units, and then starts with
    // no unit chosen; without units the last choice stays
    if (!m_units.isEmpty())
        m_choice = SaleUnitChoice();
    grid->setRowCount(0);
    for (const QSqlRecord& u : m_units)
        addRow(grid, {u.value(u"Und"_s).toString(), Money::fromDb(u.value(u"Multiplo"_s)).format(u"0.000"),
                      Money::fromDb(u.value(u"PrecoVenda"_s)).format(u"0.00")});
    grid->setFocus();
    return !m_units.isEmpty();
}

bool TfrmConversaoUND::eventFilter(QObject* watched, QEvent* event)
{
    const auto enter = [this](int r) { return r >= 0 && ChooseSaleUnit(m_units[r], askPermission, m_choice); };
    return listKeys(this, grid, int(m_units.size()), event, [] {}, enter) || QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- printers

TfrmSelecionaImpressora::TfrmSelecionaImpressora(const QStringList& names, int current, QWidget* parent)
    : QDialog(parent), m_current(current), m_index(current)
{
    setObjectName(u"TfrmSelecionaImpressora"_s);
    setWindowTitle(u"Seleciona Impressora"_s);
    auto* layout = new QVBoxLayout(this);
    list = new QListWidget(this);
    list->addItems(names);
    layout->addWidget(list);
    btnOK = new QPushButton(u"OK"_s, this);
    btnCancelar = new QPushButton(u"Cancelar"_s, this);
    buttonRow(layout, {btnOK, btnCancelar});
    connect(btnOK, &QPushButton::clicked, this, [this] {
        const int r = list->currentRow();
        if (r < 0 || !list->currentItem()->isSelected()) {
            // nothing selected: as Cancel
            m_index = m_current;
            m_name.clear();
            reject();
            return;
        }
        m_index = r;
        m_name = list->item(r)->text();
        accept();
    });
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        m_index = m_current;
        m_name.clear();
        reject();
    });
}

// ---------------------------------------------------------------- agreement export

int& agreementExportType()
{
    static int type = 0;
    return type;
}

TfrmPadraoExpConvenio::TfrmPadraoExpConvenio(int startType, QWidget* parent) : QDialog(parent)
{
    setObjectName(u"TfrmPadraoExpConvenio"_s);
    setWindowTitle(Tmsn::defaultCaption());
    auto* layout = new QVBoxLayout(this);
    lblTitulo = new QLabel(u"EXPORTAÇÃO DE CONVÊNIO"_s, this);
    lblTitulo->setObjectName(u"lblTitulo"_s);
    lblTitulo->setAlignment(Qt::AlignCenter);
    QFont bold = lblTitulo->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    lblTitulo->setFont(bold);
    layout->addWidget(lblTitulo);
    rgtpExpConv = radioGroup(this, layout, QString(), {u"PLANILHA EXCEL"_s, u"DATASUL"_s, u"VELTRA"_s, u"ARQUIVO TEXTO"_s}, 2);
    // wide enough for the whole caption and title
    setMinimumWidth(std::max(QFontMetrics(bold).horizontalAdvance(lblTitulo->text()),
                             QFontMetrics(font()).horizontalAdvance(windowTitle()) + 160) + 40);
    check(rgtpExpConv, startType >= 0 && startType <= 3 ? startType : 0);
}

bool TfrmPadraoExpConvenio::eventFilter(QObject* watched, QEvent* event)
{
    if (isEnter(keyOf(event))) {
        agreementExportType() = rgtpExpConv->checkedId();
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- launchers

namespace pickers {

Shower& shower()
{
    static Shower s = [](QDialog& d) { d.exec(); };
    return s;
}

void ShowPrintSetup(TNucleo& nucleo, QWidget* parent)
{
    TfrmSetupPrint d(nucleo.parametro().GetCheckoutTipoImpressao(), PrintChoice::instance(), parent);
    shower()(d);
}

void ShowSalespeopleList(TNucleo& nucleo, const QString& systemName, QWidget* parent)
{
    TfrmListaVendedores d(nucleo, systemName, nucleo.parametro().GetIdEstoqueAcabado(), SaleState::instance(), parent);
    shower()(d);
}

void ShowOperatorsList(TNucleo& nucleo, QWidget* parent)
{
    TfrmListaOperadores d(nucleo, OperatorChoice::instance(), parent);
    shower()(d);
}

int SelectPrinter(QWidget* parent, QString* name)
{
    const QStringList names = QPrinterInfo::availablePrinterNames();
    const int current = int(names.indexOf(QPrinterInfo::defaultPrinterName()));
    TfrmSelecionaImpressora d(names, current, parent);
    shower()(d);
    if (name)
        *name = d.printerName();
    return d.printerIndex();
}

QString BackOfficePageOutput::choosePrinter()
{
    QString name;
    SelectPrinter(nullptr, &name);
    return name;
}

void PreviewOnChosenPrinter(const report::Document& doc, const QString& name, QWidget* parent)
{
    QString printer;
    SelectPrinter(parent, &printer);
    reportui::ReportPreview preview(doc, parent);
    preview.setObjectName(name);
    preview.setPrinterName(printer);
    shower()(preview);
}

void SelectPriceTable(TNucleo& nucleo, const QString& line, const QSqlRecord& workLine, QWidget* parent)
{
    ChoosePriceTable(nucleo, line, nucleo.parametro().GetIdEstoqueAcabado(), workLine, [parent](const QList<PriceTable>& tables) {
        TfrmSelecionaTabPreco d(tables, SaleUnitChoice::instance(), parent);
        shower()(d);
    });
}

void ShowUnitConversion(TNucleo& nucleo, const QString& productCode, QWidget* parent)
{
    TfrmConversaoUND d(nucleo, SaleUnitChoice::instance(), parent);
    if (d.Acha_Unidades(productCode))
        shower()(d);
}

namespace {

QList<std::pair<QPointer<QWidget>, LabelFormEntry>>& labelForms()
{
    static QList<std::pair<QPointer<QWidget>, LabelFormEntry>> forms;
    return forms;
}

} // namespace

void RegisterLabelForm(QWidget* form, LabelFormEntry entry)
{
    labelForms().append({form, std::move(entry)});
}

bool AddProductToLabelForm(const QString& code, const QString& monthYear, Money quantity, const QString& date)
{
    auto& forms = labelForms();
    forms.removeIf([](const auto& f) { return f.first.isNull(); });
    for (const auto& [form, entry] : std::as_const(forms))
        if (form->isVisible()) {
            entry(code, monthYear, quantity, date);
            return true;
        }
    return false;
}

void ShowAgreementExport(int associationType, QWidget* parent)
{
    TfrmPadraoExpConvenio d(associationType, parent);
    shower()(d);
}

} // namespace pickers
