/*
 * Six modal dialogs turn choices made on screen into back-office reports. Their constructors lay
 * out the widgets with the shared helpers, fill the combo boxes from the database and wire the OK
 * button so that it leads to run. There the widgets are copied into a filter or arguments, the
 * rows are fetched under a wait notice or directly, and a document goes to the preview; some
 * choices write a sheet or print text instead. Groups made by radioGroup number their buttons by
 * position and run casts that number to an enum, so the order of captions must follow the enum. A
 * combo index of -1 stands for nothing chosen, and standard exceptions raised inside the try
 * blocks end as a message box.
 */
#include "backoffice/reports/lists/ui/ListDialogs.h"

#include "backoffice/reports/lists/FiscalDocuments.h"
#include "backoffice/reports/lists/FiscalReports.h"
#include "backoffice/reports/lists/InventoryReports.h"
#include "backoffice/reports/lists/PriceTables.h"
#include "backoffice/sales/TdtmFiscal.h"
#include "backoffice/reports/lists/RegisterLists.h"
#include "backoffice/sales/documents/DocumentOutput.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/NucleoWidgets.h"
#include "report/PageOutput.h"
#include "textprint/documents/ListTextReports.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QTimer>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

#include <array>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Button ids are the positions in items, and callers read them back through checkedId, so
// inserting or moving a caption changes the meaning of the ids after it. columns must be at least
// 1 because it divides; a negative checked leaves the group with nothing chosen.
QButtonGroup* radioGroup(QWidget* owner, QBoxLayout* into, const QString& caption, const QStringList& items, int columns, int checked)
{
    auto* box = new QGroupBox(caption, owner);
    auto* grid = new QGridLayout(box);
    auto* group = new QButtonGroup(owner);
    // Rounds up so that a remainder still gets its row: five items in two columns give (5 + 2 - 1)
    // / 2 = 3, with items 0 to 2 in the first column and 3 and 4 in the second.
    const int perColumn = (int(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], box);
        group->addButton(b, i);
        // The grid fills downwards before it goes right: with 4 per column, item 5 lands in row 1
        // of column 1.
        grid->addWidget(b, i % perColumn, i / perColumn);
    }
    if (checked >= 0)
        group->button(checked)->setChecked(true);
    into->addWidget(box);
    return group;
}

// One logical row takes two grid rows, the caption above and the box below it. Row 1 therefore
// uses grid rows 2 and 3, which matters when the same grid also holds widgets placed by hand.
QLineEdit* textBox(QWidget* owner, QGridLayout* grid, int row, int col, const QString& caption, const QString& name)
{
    grid->addWidget(new QLabel(caption, owner), row * 2, col);
    auto* e = new QLineEdit(owner);
    e->setObjectName(name);
    grid->addWidget(e, row * 2 + 1, col);
    return e;
}

QComboBox* lookup(QWidget* owner, const QString& name)
{
    auto* c = new QComboBox(owner);
    c->setObjectName(name);
    return c;
}

// The last column of the query becomes the visible text and the first the item data, so a query
// has to put its key first and its name last. With a single column the two are the same value,
// though only the text is trimmed.
void fill(QComboBox* c, QSqlDatabase db, const QString& sql)
{
    for (const QSqlRecord& r : db::fetchAll(db, sql))
        c->addItem(r.value(r.count() - 1).toString().trimmed(), r.value(0));
    // A combo box selects its first item by itself when it is filled from empty. Going back to -1
    // keeps "nothing chosen" apart from the first entry, which the run methods rely on when they
    // test currentIndex.
    c->setCurrentIndex(-1);
}

// The printer choice, then the preview.
void preview(const report::Document& doc) { docoutput::PreviewSheets(doc, 1); }

void heading(QVBoxLayout* layout, QWidget* owner, const QString& text)
{
    auto* l = new QLabel(text, owner);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    l->setFont(f);
    layout->addWidget(l);
}

// The dialog's name, title and modality, and its layout with the heading
// (none when empty).
QVBoxLayout* frame(QDialog* d, const QString& name, const QString& title, const QString& headingText)
{
    d->setObjectName(name);
    d->setWindowTitle(title);
    d->setModal(true);
    auto* layout = new QVBoxLayout(d);
    if (!headingText.isEmpty())
        heading(layout, d, headingText);
    return layout;
}

// The six text filters in two columns; the first caption names the line.
void textFilters(QWidget* owner, QVBoxLayout* layout, const QString& lineCaption, const std::array<QLineEdit**, 6>& boxes)
{
    auto* grid = new QGridLayout;
    // Captions, object names and the caller's boxes are matched by position alone, so all three
    // lists have to keep the same order.
    const QStringList captions{lineCaption, u"REFERÊNCIA"_s, u"DEPARTAMENTO"_s, u"SETOR"_s, u"MARCA"_s, u"FABRICANTE"_s};
    const QStringList names{u"txtLinha"_s, u"txtRef"_s, u"txtDepto"_s, u"txtGrupo"_s, u"txtMarca"_s, u"txtForn"_s};
    // boxes holds the addresses of the dialog's own pointers, and this loop is what sets them; a
    // dialog can't use its text boxes before the call. Box 3 goes to logical row 1, column 1.
    for (int i = 0; i < 6; ++i)
        *boxes[i] = textBox(owner, grid, i / 2, i % 2, captions[i], names[i]);
    layout->addLayout(grid);
}

// Entering the box selects its whole text.
class SelectOnEntry : public QObject {
public:
    using QObject::QObject;

protected:
    // Watches the focus without consuming the event: the base class gives the result, so the line
    // edit still handles its own focus change. The selection is queued with the box as context, so
    // it is dropped if the box is destroyed first.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            if (auto* e = qobject_cast<QLineEdit*>(watched))
                QTimer::singleShot(0, e, &QLineEdit::selectAll);   // after the click places the cursor
        return QObject::eventFilter(watched, event);
    }
};

void selectOnEntry(QLineEdit* e)
{
    // The filter is a child of the box it watches, so it lives exactly as long as needed and
    // nobody else has to delete it.
    e->installEventFilter(new SelectOnEntry(e));
}

QHBoxLayout* buttons(QVBoxLayout* layout, const QList<QPushButton*>& list)
{
    auto* row = new QHBoxLayout;
    // The stretch comes before the buttons and takes up the spare width, pushing them to the far
    // end of the row.
    row->addStretch(1);
    for (QPushButton* b : list) {
        // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter in a
        // text box would then press one of them. Turning it off keeps Enter from starting the
        // report while the filters are still being typed.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    layout->addLayout(row);
    return row;
}

} // namespace

// ------------------------------------------------------------------ price tables

TfrmdlgRelTabelaPrecos::TfrmdlgRelTabelaPrecos(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_nucleo(nucleo)
{
    auto* layout = frame(this, u"TfrmdlgRelTabelaPrecos"_s, u"TABELA DE PREÇOS"_s, u"TABELA DE PREÇOS"_s);
    textFilters(this, layout, u"PRODUTO"_s, {&txtLinha, &txtRef, &txtDepto, &txtGrupo, &txtMarca, &txtForn});
    // textEdited is emitted for typing and not for setText, so writing the upper-case text back
    // doesn't call this handler again. With textChanged it would.
    for (QLineEdit* e : {txtLinha, txtRef, txtDepto, txtGrupo, txtMarca, txtForn})
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            // setText moves the cursor to the end; saving and restoring the position lets the user
            // type in the middle of a word.
            const int at = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(at);
        });
    for (QLineEdit* e : {txtRef, txtDepto, txtGrupo, txtMarca, txtForn})
        selectOnEntry(e);
    auto* middle = new QHBoxLayout;
    // run reads these ids as numbers: 0 prints text, 2 writes the sheet and the remaining choice
    // opens the preview. WINDOWS, id 1, is the starting choice.
    rgPrint = radioGroup(this, middle, u"MODO DE IMPRESSÃO"_s, {u"&DOS"_s, u"&WINDOWS"_s, u"&EXCEL"_s}, 1, 1);
    rgAgrupar = radioGroup(this, middle, u"AGRUPAR POR"_s, {u"SETOR"_s, u"DEPARTAMENTO"_s, u"MARCAS"_s, u"FORNECEDOR"_s, u"NAO AGRUPAR"_s}, 2, 0);
    layout->addLayout(middle);
    auto* options = new QGroupBox(u"OPÇÕES"_s, this);
    auto* og = new QGridLayout(options);
    cbAlterados = new QCheckBox(u"PREÇOS ALTERADOS"_s, options);
    txtDI = new QLineEdit(options);
    txtDI->setObjectName(u"txtDI"_s);
    inputboxes::date(txtDI);
    // Hidden until PREÇOS ALTERADOS is ticked, through the toggled connection further down. It
    // already holds today's date by then, and run reads it only while the option is ticked.
    txtDI->setVisible(false);
    cbAtacadoVarejo = new QCheckBox(u"ATACADO/VAREJO"_s, options);
    cbPrecoAtacado = new QCheckBox(u"ATACADO"_s, options);
    cbEstoqueZerado = new QCheckBox(u"INCLUIR ZERADOS/NEGATIVOS"_s, options);
    cbEstoqueZerado->setChecked(true);
    cbLoja = new QCheckBox(u"POR LOJA"_s, options);
    cbLojas = lookup(options, u"cbLojas"_s);
    cbLojas->setEnabled(false);
    og->addWidget(cbAlterados, 0, 0);
    og->addWidget(txtDI, 0, 1);
    og->addWidget(cbAtacadoVarejo, 1, 0);
    og->addWidget(cbPrecoAtacado, 1, 1);
    og->addWidget(cbEstoqueZerado, 2, 0, 1, 2);
    og->addWidget(cbLoja, 3, 0);
    og->addWidget(cbLojas, 3, 1);
    layout->addWidget(options);
    btnOk = new QPushButton(u"&OK"_s, this);
    btnFechar = new QPushButton(u"&FECHAR"_s, this);
    buttons(layout, {btnOk, btnFechar});

    // Codemp becomes the item data, from which run cuts the store code, and Nomfan is what the
    // user sees.
    fill(cbLojas, m_nucleo.conexao().GetAdoConnection(), u"SELECT Codemp, Nomfan FROM Empresas ORDER BY Codemp"_s);
    txtDI->setText(QDate::currentDate().toString(u"dd/MM/yyyy"_s));
    connect(cbAlterados, &QCheckBox::toggled, txtDI, &QWidget::setVisible);
    // the two price options exclude each other; a clash keeps ATACADO/VAREJO
    const auto clash = [this] {
        // Unticking ATACADO emits toggled and enters this function once more, but then the
        // condition is false and it ends. Ticking ATACADO while ATACADO/VAREJO is on is thus
        // undone at once; the user has to untick the other option first.
        if (cbAtacadoVarejo->isChecked() && cbPrecoAtacado->isChecked())
            cbPrecoAtacado->setChecked(false);
    };
    connect(cbAtacadoVarejo, &QCheckBox::toggled, this, clash);
    connect(cbPrecoAtacado, &QCheckBox::toggled, this, clash);
    connect(cbLoja, &QCheckBox::toggled, this, [this](bool on) {
        // The selection is cleared when the option goes off because run looks at the index of
        // cbLojas and not at cbLoja. Without the reset, a greyed-out store would still narrow the
        // report.
        cbLojas->setEnabled(on);
        if (!on)
            cbLojas->setCurrentIndex(-1);
    });
    // A replaceable callable: run tests it before calling, so setting it empty writes the sheet
    // without opening it.
    openFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    connect(btnOk, &QPushButton::clicked, this, &TfrmdlgRelTabelaPrecos::run);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    formkeys::EnterMovesOn(this);
}

// Gathers the filters first, then settles the model, the layout and the output, in that order,
// because the title, the price columns and even the output mode depend on the model. Each early
// return leaves the dialog open with the user's input intact.
void TfrmdlgRelTabelaPrecos::run()
{
    using namespace pricetables;
    Tparametro& p = m_nucleo.parametro();
    Filters f;
    f.product = txtLinha->text().trimmed();
    f.reference = txtRef->text().trimmed();
    f.department = txtDepto->text().trimmed();
    f.sector = txtGrupo->text().trimmed();
    f.brand = txtMarca->text().trimmed();
    f.supplier = txtForn->text().trimmed();
    f.leadingOnly = p.GetGeralPesquisarProdutoDescricaoInicial();
    if (cbLojas->currentIndex() >= 0)
        f.store = cbLojas->currentData().toString().mid(2, 2);
    // changedSince is filled in only with the option ticked, and a date that can't be read stops
    // the run before any query. The box is visible at that point, so it can take the focus.
    if (cbAlterados->isChecked()) {
        const QDate since = inputboxes::dateOf(txtDI->text());
        if (!since.isValid()) {
            prompts::error(u"Data Inválida"_s, windowTitle());
            txtDI->setFocus();
            return;
        }
        f.changedSince = since;
    }
    f.includeZeroStock = cbEstoqueZerado->isChecked();
    // checkedId is -1 when no button is chosen; the lower bound of 0 turns that into the first
    // grouping instead of an invalid enum value.
    f.grouping = Grouping(std::max(0, rgAgrupar->checkedId()));
    f.byModel = byModel;
    int parameter = p.GetGeralModeloRelatorioTabeladePrecos();
    // A hook that may take over the run: when it is set and returns true, nothing further happens
    // here. It is called before ModelOf, so no model has been chosen yet.
    if (editionModel && editionModel(parameter))
        return;
    const Model model = ModelOf(parameter);
    LayoutOptions o;
    // The unit table is fetched without the filters in f, so its title gets no "changed since"
    // date even when one was entered.
    o.title = model == Model::Units ? Title(std::nullopt) : Title(f.changedSince);
    o.company = CompanyLine(f.store, p.GetCompanyRazsoc());
    o.prices = cbPrecoAtacado->isChecked() ? Prices::Wholesale : cbAtacadoVarejo->isChecked() ? Prices::WholesaleRetail : Prices::Retail;
    // Where the dialog has a cost option, the price choice made just above is replaced: ATACADO
    // now means wholesale beside retail, and ATACADO/VAREJO no longer counts. With both ATACADO
    // and cost ticked, Model::Remarks shows wholesale and drops cost, while the other models keep
    // both.
    if (cbPrecoCusto) {
        // the landscape table has room for one extra column: wholesale wins
        o.prices = cbPrecoAtacado->isChecked() ? Prices::WholesaleRetail : Prices::Retail;
        o.cost = cbPrecoCusto->isChecked() && !(model == Model::Remarks && cbPrecoAtacado->isChecked());
    }
    o.grouping = f.grouping;
    o.storedLevels = storedPriceLevels;
    o.printed = QDateTime::currentDateTime();
    QSqlDatabase db = m_nucleo.conexao().GetAdoConnection();
    try {
        QList<QSqlRecord> rows;
        {
            // The inner block ends the notice's life before a message, a print or the preview
            // appears, so the two are not on screen together. rows is declared outside it to
            // outlive the notice.
            prompts::WaitNotice wait(u"Aguarde..."_s);
            if (model == Model::Units) {
                rows = UnitPriceRows(db, QString());
            } else {
                // Only these two models use price slots, and they are loaded before the rows. With
                // storedPriceLevels set, the slots of Model::Plans are used for both of them.
                if (model == Model::Plans || model == Model::MultiplePrices)
                    o.priceSlots = PriceSlots(db, storedPriceLevels ? Model::Plans : model);
                rows = PriceTableRows(db, model, f);
            }
        }
        if (rows.isEmpty()) {
            prompts::info(NothingFound(), windowTitle());
            return;
        }
        // The unit table goes to the preview whatever print mode is chosen; for the other models
        // the radio button decides.
        const int mode = model == Model::Units ? 1 : rgPrint->checkedId();
        if (mode == 0) {
            // The text printer takes a RowSet rather than a plain list, so the rows are wrapped
            // and the set is placed on its first row before it is handed over.
            RowSet set;
            set.rows = rows;
            set.first();
            textdocs::ListTextReports(m_nucleo).PrintPriceTable(set, o.title);
        } else if (mode == 2) {
            QString path;
            {
                prompts::WaitNotice wait(u"Aguarde..."_s);
                path = SheetFileName(p.GetCompanyNomfan());
                // The folder may not exist yet on this machine; mkpath creates the missing levels
                // and does nothing when they are already there. It has to come before the sheet is
                // written.
                QDir().mkpath(QFileInfo(path).absolutePath());
                WritePriceSheet(path, o.title, o.company, rows);
            }
            if (openFile)
                openFile(path);
        } else {
            preview(PriceTableDocument(model, rows, o));
        }
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()), windowTitle());
    }
}

// ------------------------------------------------------------------ customer list

TfrmdlgRelacaoClientes::TfrmdlgRelacaoClientes(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_nucleo(nucleo)
{
    auto* layout = frame(this, u"TfrmdlgRelacaoClientes"_s, nucleoui::ProductName(u"LISTAGEM DE CLIENTES"_s), u"LISTAGEM DE CLIENTES"_s);
    auto* radios = new QHBoxLayout;
    // These ids are cast to CustomerMode in both setMode and run, so the seven captions have to
    // stay in the order of that enum.
    rgModo = radioGroup(this, radios, u"Modo de Visualização"_s,
                        {u"&Geral"_s, u"&Estado"_s, u"Ci&dade"_s, u"Ani&versariantes"_s, u"&Rota"_s, u"&Nome"_s, u"Cód&igo"_s}, 2, 0);
    rgClientes = radioGroup(this, radios, u"Clientes"_s, {u"&Ativos"_s, u"Inativo&s"_s, u"&Todos"_s}, 3, 2);
    layout->addLayout(radios);
    auto* grid = new QGridLayout;
    // made in the order of the form: the lookups of the place and route, the
    // two limits, the category (the keys walk them so)
    cbEstado = lookup(this, u"cbEstado"_s);
    cbCidade = lookup(this, u"cbCidade"_s);
    cbRota = lookup(this, u"cbRota"_s);
    DI = new QLineEdit(this);
    DI->setObjectName(u"DI"_s);
    DF = new QLineEdit(this);
    DF->setObjectName(u"DF"_s);
    cbCategoria = lookup(this, u"cbCategoria"_s);
    // Five characters hold a day and month such as 31/12, and also the four-digit limits that
    // route mode puts here.
    for (QLineEdit* e : {DI, DF})
        e->setMaxLength(5);
    const QList<QPair<QString, QWidget*>> fields{{u"UF"_s, cbEstado},      {u"Cidade"_s, cbCidade}, {u"Rota"_s, cbRota},
                                                 {u"Inicio"_s, DI},        {u"Termino"_s, DF},      {u"Categoria"_s, cbCategoria}};
    // Three fields to a line, each with its caption in the grid row above. Field 4, Termino, has
    // its caption in row 2 and its box in row 3, both in column 1.
    for (int i = 0; i < fields.size(); ++i) {
        grid->addWidget(new QLabel(fields[i].first, this), (i / 3) * 2, i % 3);
        grid->addWidget(fields[i].second, (i / 3) * 2 + 1, i % 3);
    }
    layout->addLayout(grid);
    btnOk = new QPushButton(u"&OK"_s, this);
    btnCancelar = new QPushButton(u"&CANCELAR"_s, this);
    buttons(layout, {btnOk, btnCancelar});
    statusBar = new QStatusBar(this);
    layout->addWidget(statusBar);
    nucleoui::ShowFormInStatusBar(m_nucleo, statusBar, this);

    QSqlDatabase db = m_nucleo.conexao().GetAdoConnection();
    fill(cbEstado, db, u"SELECT DISTINCT SiglaUF FROM tbMunicipio ORDER BY SiglaUF"_s);
    fill(cbCidade, db, u"SELECT NomeMunic FROM tbMunicipio ORDER BY NomeMunic"_s);
    fill(cbRota, db, u"SELECT DISTINCT Rota FROM Clientes WHERE Rota IS NOT NULL ORDER BY Rota"_s);
    fill(cbCategoria, db, u"SELECT idCategoria, NomeCategoria FROM tbClienteCategoria ORDER BY NomeCategoria"_s);
    // Matches the Geral mode the dialog opens in. setMode isn't called at start, so the initial
    // state is set here by hand.
    for (QComboBox* c : {cbEstado, cbCidade, cbRota})
        c->setEnabled(false);
    const QString today = QDate::currentDate().toString(u"dd/MM"_s);
    DI->setText(today);
    DF->setText(today);
    // idClicked answers to the user's clicks only, so the setChecked call inside setMode doesn't
    // lead back into setMode.
    connect(rgModo, &QButtonGroup::idClicked, this, &TfrmdlgRelacaoClientes::setMode);
    connect(btnOk, &QPushButton::clicked, this, &TfrmdlgRelacaoClientes::run);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    formkeys::EnterMovesOn(this);
}

// Opens the one lookup that the mode needs and gives the two limits a starting value to match. The
// same boxes serve as day and month in one mode and as a numeric range in another, so switching to
// Cidade or Rota overwrites what was typed in them.
void TfrmdlgRelacaoClientes::setMode(int mode)
{
    using registerlists::CustomerMode;
    rgModo->button(mode)->setChecked(true);
    // Enables the given lookup and disables the other two. With nullptr no combo box matches, so
    // all three are disabled. Their selections are kept, which is why run looks at the mode before
    // it takes a place.
    const auto only = [this](QComboBox* on) {
        for (QComboBox* c : {cbEstado, cbCidade, cbRota})
            c->setEnabled(c == on);
    };
    switch (CustomerMode(mode)) {
    case CustomerMode::General: only(nullptr); break;
    case CustomerMode::State: only(cbEstado); break;
    case CustomerMode::City: {
        only(cbCidade);
        const QString today = QDate::currentDate().toString(u"dd/MM"_s);
        DI->setText(today);
        DF->setText(today);
        break;
    }
    case CustomerMode::Route:
        only(cbRota);
        // 0000 to 9999 spans every four-digit value, so route mode starts out with the widest
        // range.
        DI->setText(u"0000"_s);
        DF->setText(u"9999"_s);
        break;
    default: break;
    }
    rgClientes->checkedButton()->setFocus();
}

// The limits are passed on as typed, and a list without rows still goes to the preview; there is
// no "nothing found" message in this dialog.
void TfrmdlgRelacaoClientes::run()
{
    using namespace registerlists;
    CustomerFilter f;
    f.mode = CustomerMode(std::max(0, rgModo->checkedId()));
    f.activity = Activity(std::max(0, rgClientes->checkedId()));
    // The category stays unset unless one is chosen, and the title then gets an empty name. It
    // applies in every mode, unlike the place.
    if (cbCategoria->currentIndex() >= 0)
        f.category = cbCategoria->currentData().toInt();
    // State and city share the single place field, and the mode says which of the two it holds. In
    // the other modes it stays empty, even if a disabled lookup still shows a selection.
    if (f.mode == CustomerMode::State)
        f.place = cbEstado->currentText();
    else if (f.mode == CustomerMode::City)
        f.place = cbCidade->currentText();
    f.from = DI->text();
    f.to = DF->text();
    if (cbRota->currentIndex() >= 0)
        f.route = cbRota->currentText();
    try {
        const QList<QSqlRecord> rows = CustomerListRows(m_nucleo.conexao().GetAdoConnection(), f);
        preview(CustomerListDocument(rows, f.mode, CustomerListTitle(f.category ? cbCategoria->currentText() : QString()),
                                     QDateTime::currentDateTime()));
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()), windowTitle());
    }
}

// ------------------------------------------------------------------ supplier list

TfrmdlgRelacaoForncedor::TfrmdlgRelacaoForncedor(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_nucleo(nucleo)
{
    auto* layout = frame(this, u"TfrmdlgRelacaoForncedor"_s, nucleoui::ProductName(u"LISTAGEM DE FORNECEDORES"_s), u"LISTAGEM DE FORNECEDORES"_s);
    auto* radios = new QHBoxLayout;
    // setMode compares these ids as plain numbers and run casts them to SupplierMode, so a change
    // in the order of captions touches both.
    rgModo = radioGroup(this, radios, u"Modo de Visualização"_s, {u"&Geral"_s, u"&Estado"_s, u"Ci&dade"_s, u"&Produto"_s}, 4, 0);
    layout->addLayout(radios);
    auto* grid = new QGridLayout;
    cbEstado = lookup(this, u"cbEstado"_s);
    cbCidade = lookup(this, u"cbCidade"_s);
    grid->addWidget(new QLabel(u"UF"_s, this), 0, 0);
    grid->addWidget(cbEstado, 1, 0);
    grid->addWidget(new QLabel(u"Cidade"_s, this), 0, 1);
    grid->addWidget(cbCidade, 1, 1);
    // Logical row 1 of textBox means grid rows 2 and 3, just below the two combo boxes placed by
    // hand in rows 0 and 1.
    edtProduto = textBox(this, grid, 1, 0, u"PRODUTO"_s, u"edtProduto"_s);
    edtReffab = textBox(this, grid, 1, 1, u"REFERÊNCIA"_s, u"edtReffab"_s);
    layout->addLayout(grid);
    btnOk = new QPushButton(u"&OK"_s, this);
    btnCancelar = new QPushButton(u"&CANCELAR"_s, this);
    buttons(layout, {btnOk, btnCancelar});
    QSqlDatabase db = m_nucleo.conexao().GetAdoConnection();
    fill(cbEstado, db, u"SELECT SiglaEstado FROM tbEstado ORDER BY SiglaEstado"_s);
    fill(cbCidade, db, u"SELECT NomeMunic FROM tbMunicipio ORDER BY NomeMunic"_s);
    // Has to come after the fields and btnOk are created, because setMode enables or disables each
    // of those fields and moves the focus to the button.
    setMode(0);
    connect(rgModo, &QButtonGroup::idClicked, this, &TfrmdlgRelacaoForncedor::setMode);
    // run returns no result, so accept follows in each case: this dialog closes after the preview
    // and also after a refusal or an error message. The other dialogs stay open for another
    // report.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        run();
        accept();
    });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    formkeys::EnterMovesOn(this);
}

// Only the fields that belong to the mode can be edited: state for 1, city for 2, product and
// reference for 3. Mode 0 needs no input, so the focus goes straight to OK.
void TfrmdlgRelacaoForncedor::setMode(int mode)
{
    rgModo->button(mode)->setChecked(true);
    cbEstado->setEnabled(mode == 1);
    cbCidade->setEnabled(mode == 2);
    edtProduto->setEnabled(mode == 3);
    edtReffab->setEnabled(mode == 3);
    if (mode == 0)
        btnOk->setFocus();
}

void TfrmdlgRelacaoForncedor::run()
{
    using namespace registerlists;
    SupplierFilter f;
    f.mode = SupplierMode(std::max(0, rgModo->checkedId()));
    if (f.mode == SupplierMode::State)
        f.place = cbEstado->currentText();
    else if (f.mode == SupplierMode::City)
        f.place = cbCidade->currentText();
    // Product and reference are copied in all modes, since the fields keep their text while
    // disabled; the mode travels along in the filter to tell which values matter.
    f.product = edtProduto->text().trimmed();
    f.reference = edtReffab->text().trimmed();
    // The refusal is checked before the database is queried. A returned text is the reason shown
    // to the user, and no text means that the filter can be run.
    if (const auto refusal = SupplierListRefusal(f)) {
        prompts::cancelBox(Prompt::Icon::Warning, *refusal, windowTitle());
        return;
    }
    try {
        preview(SupplierListDocument(SupplierListRows(m_nucleo.conexao().GetAdoConnection(), f), f.mode, QDateTime::currentDateTime()));
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()), windowTitle());
    }
}

// ------------------------------------------------------------------ taxes report

TfrmRelatoriosFiscais::TfrmRelatoriosFiscais(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_nucleo(nucleo)
{
    auto* layout = frame(this, u"TfrmRelatoriosFiscais"_s, u"Relatórios Fiscais"_s, QString());
    auto* period = new QGroupBox(u"PERÍODO"_s, this);
    auto* pl = new QHBoxLayout(period);
    mdti = new QLineEdit(period);
    mdti->setObjectName(u"mdti"_s);
    mdtf = new QLineEdit(period);
    mdtf->setObjectName(u"mdtf"_s);
    // Both limits start as today, so pressing Ok at once asks for a single day.
    for (QLineEdit* e : {mdti, mdtf}) {
        inputboxes::date(e);
        e->setText(QDate::currentDate().toString(u"dd/MM/yyyy"_s));
        pl->addWidget(e);
    }
    layout->addWidget(period);
    auto* company = new QGroupBox(u"EMPRESA"_s, this);
    auto* cl = new QHBoxLayout(company);
    cbemp = lookup(company, u"cbemp"_s);
    cl->addWidget(cbemp);
    layout->addWidget(company);
    auto* row = new QHBoxLayout;
    rgTributacao = radioGroup(this, row, u"TRIBUTAÇÃO"_s, {u"CFOP"_s, u"ICMS"_s, u"PIS"_s, u"COFINS"_s, u"CSOSN"_s}, 5, 0);
    layout->addLayout(row);
    cmdok = new QPushButton(u"&Ok"_s, this);
    cmdcancel = new QPushButton(u"&Fechar"_s, this);
    buttons(layout, {cmdok, cmdcancel});
    // CODCGC is the item data here, not the company code used in the price and inventory dialogs,
    // because run builds the issuer filter from it.
    for (const QSqlRecord& r : db::fetchAll(m_nucleo.conexao().GetAdoConnection(), u"SELECT CODCGC, NOMFAN FROM Empresas ORDER BY Codemp"_s))
        cbemp->addItem(r.value(1).toString().trimmed(), r.value(0));
    cbemp->setCurrentIndex(-1);
    connect(cmdok, &QPushButton::clicked, this, &TfrmRelatoriosFiscais::run);
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);
    formkeys::EnterMovesOn(this);
}

void TfrmRelatoriosFiscais::run()
{
    using namespace fiscalreports;
    const QDate from = inputboxes::dateOf(mdti->text()), to = inputboxes::dateOf(mdtf->text());
    // Both dates must be readable before anything is queried. The focus goes to the first bad one:
    // if both are wrong, mdti gets it.
    if (!from.isValid() || !to.isValid()) {
        prompts::error(u"Data Inválida"_s, u"Erro"_s);
        (from.isValid() ? mdtf : mdti)->setFocus();
        return;
    }
    // With no company chosen, IssuerFilter receives an empty string. Its result is used twice, for
    // the query and for the store label, so the heading agrees with the rows.
    const QString filter = IssuerFilter(cbemp->currentIndex() >= 0 ? cbemp->currentData().toString() : QString());
    // The position of the radio button serves both as the report kind passed to the query and as
    // the TaxKind of the document, so the captions are tied to both.
    const int kind = std::max(0, rgTributacao->checkedId());
    try {
        // Declared inside the try so that a failure while it is set up is reported too, and
        // outside the wait block because the rows are read from it when the document is built.
        TdtmFiscal fiscal(m_nucleo);
        {
            prompts::WaitNotice wait(u"Aguarde..."_s);
            fiscal.OpenTaxationReport(filter, kind, from, to);
        }
        if (fiscal.qrRelTributacao().isEmpty()) {
            prompts::warning(NoRecords(), windowTitle());
            return;
        }
        preview(TaxesDocument(fiscal.qrRelTributacao().rows, TaxKind(kind), StoreLabel(filter, cbemp->currentText()), from, to,
                              QDateTime::currentDateTime()));
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()), windowTitle());
    }
}

// ------------------------------------------------------------------ fiscal documents

TfrmDlgRelDocCompras::TfrmDlgRelDocCompras(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_nucleo(nucleo)
{
    auto* layout = frame(this, u"TfrmDlgRelDocCompras"_s, u"DOCUMENTOS FISCAIS"_s, QString());
    auto* company = new QGroupBox(u"Selecione o Estabelecimento:"_s, this);
    auto* cl = new QHBoxLayout(company);
    cmbEstabelecimento = lookup(company, u"cmbEstabelecimento"_s);
    cl->addWidget(cmbEstabelecimento);
    layout->addWidget(company);
    auto* row = new QHBoxLayout;
    // the last option's letter is its "v": with the "M" of "&Movim.Fiscal"
    // twice, Alt+M could never choose it
    rgOperacao = radioGroup(this, row, u"Selecione a Operação"_s,
                            {u"&Entrada"_s, u"&Saída"_s, u"&Movim.Fiscal"_s, u"&XLS Movim.Fiscal"_s, u"&Resumo Movim."_s, u"XLS Resumo Mo&vim."_s}, 3, 0);
    layout->addLayout(row);
    ckbProdMovi = new QCheckBox(u"Somente Produtos com Movimentação"_s, this);
    ckbProdMovi->setChecked(true);
    layout->addWidget(ckbProdMovi);
    auto* period = new QGroupBox(u"Selecione o Período:"_s, this);
    auto* pl = new QGridLayout(period);
    mdti = new QLineEdit(period);
    mdti->setObjectName(u"mdti"_s);
    mdtf = new QLineEdit(period);
    mdtf->setObjectName(u"mdtf"_s);
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    pl->addWidget(new QLabel(u"Data Inicial"_s, period), 0, 0);
    pl->addWidget(new QLabel(u"Data Final"_s, period), 0, 1);
    pl->addWidget(mdti, 1, 0);
    pl->addWidget(mdtf, 1, 1);
    inputboxes::date(mdti);
    inputboxes::date(mdtf);
    mdti->setText(first.toString(u"dd/MM/yyyy"_s));
    // One month on and one day back gives the last day whatever the month's length: from 1
    // February it goes to 1 March, then to the 28th or 29th.
    mdtf->setText(first.addMonths(1).addDays(-1).toString(u"dd/MM/yyyy"_s));
    layout->addWidget(period);
    cmdok = new QPushButton(u"&Ok"_s, this);
    cmdcancel = new QPushButton(u"&Fechar"_s, this);
    buttons(layout, {cmdok, cmdcancel});
    // Each item carries two keys, codemp at position 0 and codcgc at position 1. run takes them
    // out by position, so the order in the list has to match.
    for (const QSqlRecord& r : db::fetchAll(m_nucleo.conexao().GetAdoConnection(), u"SELECT codemp, nomfan, codcgc FROM Empresas ORDER BY codemp"_s))
        cmbEstabelecimento->addItem(r.value(1).toString().trimmed(), QVariantList{r.value(0), r.value(2)});
    cmbEstabelecimento->setCurrentIndex(-1);
    openFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    connect(cmdok, &QPushButton::clicked, this, &TfrmDlgRelDocCompras::run);
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);
    formkeys::EnterMovesOn(this);
}

void TfrmDlgRelDocCompras::run()
{
    using namespace fiscaldocuments;
    const QDate from = inputboxes::dateOf(mdti->text()), to = inputboxes::dateOf(mdtf->text());
    if (!from.isValid() || !to.isValid()) {
        prompts::error(u"Data Inválida"_s, u"Erro"_s);
        (from.isValid() ? mdtf : mdti)->setFocus();
        return;
    }
    // Must come before the index is worked out: the fallback to the first establishment is only
    // valid when the list has one.
    if (cmbEstabelecimento->count() == 0) {
        prompts::warning(u"Nenhum estabelecimento cadastrado."_s, windowTitle());
        return;
    }
    // with none chosen, the first establishment
    const int index = std::max(0, cmbEstabelecimento->currentIndex());
    // Reads through the computed index and not currentData, which would be empty when nothing is
    // selected.
    const QVariantList keys = cmbEstabelecimento->itemData(index).toList();
    const Establishment e = EstablishmentOf(keys.value(0).toString(), keys.value(1).toString(), cmbEstabelecimento->itemText(index));
    const auto operation = Operation(std::max(0, rgOperacao->checkedId()));
    QSqlDatabase db = m_nucleo.conexao().GetAdoConnection();
    const QDateTime now = QDateTime::currentDateTime();
    try {
        // The two sheet operations end here: the file is written, opened if openFile is set, and
        // no preview follows. The switch below therefore doesn't have to deal with them.
        if (operation == Operation::MonthlySheet || operation == Operation::SummarySheet) {
            const bool summary = operation == Operation::SummarySheet;
            QString path;
            {
                prompts::WaitNotice wait(u"Aguarde..."_s);
                // The "products with movement only" box affects the summary; the monthly movement
                // takes no such option.
                const QList<QSqlRecord> rows =
                    summary ? SummaryMovementRows(db, e, from, to, ckbProdMovi->isChecked()) : MonthlyMovementRows(db, e, from, to);
                path = MovementSheetPath(summary);
                QDir().mkpath(QFileInfo(path).absolutePath());
                WriteMovementSheet(path, rows, summary);
            }
            if (openFile)
                openFile(path);
            return;
        }
        // Built under the notice but declared outside its block, so that the notice is gone by the
        // time the preview opens.
        report::Document doc;
        {
            prompts::WaitNotice wait(u"Aguarde..."_s);
            // With both sheets already handled, the summary on paper is what remains for the
            // default branch. Entries are fetched by store code alone, while the other queries
            // take the whole establishment.
            switch (operation) {
            case Operation::Entries: doc = EntriesDocument(EntryRows(db, e.store, from, to), e.name, from, to, now); break;
            case Operation::Exits: doc = ExitsDocument(ExitRows(db, e, from, to), e.name, from, to, now); break;
            case Operation::Monthly: doc = MonthlyMovementDocument(MonthlyMovementRows(db, e, from, to), e.name, now); break;
            default: doc = SummaryMovementDocument(SummaryMovementRows(db, e, from, to, ckbProdMovi->isChecked()), e.name, now); break;
            }
        }
        preview(doc);
    } catch (const std::exception& ex) {
        prompts::error(QString::fromUtf8(ex.what()), windowTitle());
    }
}

// ------------------------------------------------------------------ inventory reports

TfrmdlgRelInventario::TfrmdlgRelInventario(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_nucleo(nucleo)
{
    auto* layout = frame(this, u"TfrmdlgRelInventario"_s, u"INVENTÁRIO DE PRODUTOS"_s, u"INVENTÁRIO DE PRODUTOS"_s);
    textFilters(this, layout, u"LINHA"_s, {&txtLinha, &txtRef, &txtDepto, &txtGrupo, &txtMarca, &txtForn});
    for (QLineEdit* e : {txtLinha, txtRef, txtDepto, txtGrupo, txtMarca, txtForn})
        selectOnEntry(e);
    auto* row = new QHBoxLayout;
    auto* company = new QGroupBox(u"EMPRESA"_s, this);
    auto* cl = new QHBoxLayout(company);
    cbLojas = lookup(company, u"cbLojas"_s);
    cl->addWidget(cbLojas);
    row->addWidget(company, 2);
    auto* inventory = new QGroupBox(u"INVENTÁRIO"_s, this);
    auto* il = new QHBoxLayout(inventory);
    edNumdoc = new QLineEdit(inventory);
    edNumdoc->setObjectName(u"edNumdoc"_s);
    il->addWidget(edNumdoc);
    row->addWidget(inventory, 1);
    layout->addLayout(row);
    auto* options = new QHBoxLayout;
    auto* list = new QGroupBox(u"LISTAR"_s, this);
    auto* ll = new QHBoxLayout(list);
    // Makes the five options exclude each other. The choice is later read from the buttons
    // themselves, so the ids given here carry no meaning elsewhere.
    auto* kinds = new QButtonGroup(this);
    rbTodos = new QRadioButton(u"Todos"_s, list);
    rbDiv = new QRadioButton(u"Divergentes"_s, list);
    rbExc = new QRadioButton(u"Excedentes"_s, list);
    rbAus = new QRadioButton(u"Ausentes"_s, list);
    // "Fiscal" is offered in the back office too: the fiscal inventory book
    // and its Sintegra file are written nowhere else, and an option kept
    // out of sight would leave both out of every user's reach
    rbFiscal = new QRadioButton(u"Fiscal"_s, list);
    int id = 0;
    for (QRadioButton* b : {rbTodos, rbDiv, rbExc, rbAus, rbFiscal}) {
        kinds->addButton(b, id++);
        ll->addWidget(b);
    }
    rbTodos->setChecked(true);
    options->addWidget(list, 3);
    auto* group = new QGroupBox(u"AGRUPAR"_s, this);
    auto* gl = new QHBoxLayout(group);
    cbLinha = new QCheckBox(u"Por Linha"_s, group);
    gl->addWidget(cbLinha);
    options->addWidget(group, 1);
    layout->addLayout(options);
    btnOk = new QPushButton(u"&OK"_s, this);
    btnFechar = new QPushButton(u"&FECHAR"_s, this);
    buttons(layout, {btnOk, btnFechar});
    fill(cbLojas, m_nucleo.conexao().GetAdoConnection(), u"SELECT Codemp, Nomfan FROM Empresas ORDER BY Codemp"_s);
    // The dialog itself is the filter for this box; eventFilter below completes the number when
    // the focus leaves it.
    edNumdoc->installEventFilter(this);
    openFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    connect(btnOk, &QPushButton::clicked, this, &TfrmdlgRelInventario::run);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    formkeys::EnterMovesOn(this);
    txtLinha->setFocus();
}

// An empty box is left alone, so the user can pass through it or close the dialog without an error
// message. The event goes on to the base class in each case, as the line edit needs it to finish
// losing the focus.
bool TfrmdlgRelInventario::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edNumdoc && event->type() == QEvent::FocusOut && !edNumdoc->text().trimmed().isEmpty())
        normaliseNumber();
    return QDialog::eventFilter(watched, event);
}

// Replaces the typed text with the form that InventoryNumber returns. If that throws, the text
// stays as typed, the reason is shown, the focus goes back and the caller gets false. It runs on
// leaving the box and again from run, so InventoryNumber has to accept its own result.
bool TfrmdlgRelInventario::normaliseNumber()
{
    try {
        edNumdoc->setText(inventoryreports::InventoryNumber(edNumdoc->text()));
        return true;
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()), windowTitle());
        edNumdoc->setFocus();
        return false;
    }
}

// Fills both arguments only when it returns true; on false the user has already been told why, so
// the caller just stops. The number is checked before the company, and an empty number is put to
// normaliseNumber here as well.
bool TfrmdlgRelInventario::chosenInventory(QString& company, QString& number)
{
    if (!normaliseNumber())
        return false;
    if (cbLojas->currentIndex() < 0) {
        prompts::warning(u"Selecione a Empresa."_s, windowTitle());
        cbLojas->setFocus();
        return false;
    }
    company = cbLojas->currentData().toString().trimmed();
    // Read after normaliseNumber has rewritten the box, so the queries get the completed number
    // and not the typed one.
    number = edNumdoc->text();
    return true;
}

inventoryreports::AdjustmentFilter TfrmdlgRelInventario::chosenFilter(const QString& company, const QString& number) const
{
    using namespace inventoryreports;
    AdjustmentFilter f;
    // What isn't one of the three special lists counts as All. The fiscal option would end there
    // too, but run sends it to fiscalBook before a filter is built.
    f.kind = rbDiv->isChecked() ? ListKind::Divergent : rbExc->isChecked() ? ListKind::Excess : rbAus->isChecked() ? ListKind::Missing : ListKind::All;
    f.byLine = cbLinha->isChecked();
    f.company = company;
    f.number = number;
    f.line = txtLinha->text().trimmed();
    f.group = txtGrupo->text().trimmed();
    return f;
}

// Shows the fiscal inventory and, when writesSintegraFile is set, first writes its Sintegra file
// from the same rows. path stays empty if no file was written, and that is what later decides
// whether there is something to open.
void TfrmdlgRelInventario::fiscalBook(const QString& company, const QString& number)
{
    using namespace inventoryreports;
    QSqlDatabase db = m_nucleo.conexao().GetAdoConnection();
    try {
        QList<QSqlRecord> rows;
        QString path;
        {
            prompts::WaitNotice wait(u"Aguarde..."_s);
            rows = FiscalInventoryRows(db, company, number);
            // The test for rows must come first: the file's path is taken from the Insest field of
            // the first row, and first() on an empty list is not allowed.
            if (!rows.isEmpty() && writesSintegraFile) {
                path = SintegraInventoryPath(rows.first().value(u"Insest"_s).toString());
                QDir().mkpath(QFileInfo(path).absolutePath());
                WriteSintegraInventory(path, rows, FiscalInventoryProducts(db, company, number));
            }
        }
        if (rows.isEmpty()) {
            prompts::info(u"Inventário Informado Não Foi Localizado!!!"_s, windowTitle());
            return;
        }
        // The file is opened before the preview; with the writing switched off, only the preview
        // appears.
        if (openFile && !path.isEmpty())
            openFile(path);
        preview(FiscalBookDocument(rows));
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()), windowTitle());
    }
}

// The company and number are required by both reports, so they are settled before the path splits.
// The fiscal book has its own queries and error handling; the other options differ only in the
// kind stored in the filter.
void TfrmdlgRelInventario::run()
{
    using namespace inventoryreports;
    QString company, number;
    if (!chosenInventory(company, number))
        return;
    if (rbFiscal->isChecked()) {
        fiscalBook(company, number);
        return;
    }
    QSqlDatabase db = m_nucleo.conexao().GetAdoConnection();
    try {
        const AdjustmentFilter f = chosenFilter(company, number);
        QList<QSqlRecord> rows;
        {
            prompts::WaitNotice wait(u"Aguarde..."_s);
            rows = AdjustmentRows(db, f);
        }
        if (rows.isEmpty()) {
            prompts::info(u"Não Foram Encontrados Produtos com esta(s) Característica(s)!!!"_s, windowTitle());
            return;
        }
        // The title uses the number and kind that went into the query, and byLine comes from the
        // same filter, so the heading and the grouping match the rows even though the widgets
        // aren't read again for them.
        preview(AdjustmentsDocument(rows, f.byLine, AdjustmentTitle(number, f.kind), cbLojas->currentText(), QDateTime::currentDateTime()));
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()), windowTitle());
    }
}
