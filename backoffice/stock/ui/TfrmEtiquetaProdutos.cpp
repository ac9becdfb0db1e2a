/*
 * Collects products and quantities into a label list and prints it on a thermal printer or as a
 * laser sheet. The list lives in m_labels; grOrcamento is a copy that refresh rebuilds after an
 * add, a delete or a clear, while an edited quantity goes back by its row number. Codes reach
 * AddProductToLabelList from the code box, the product search or the callback registered with
 * pickers. Adding, deleting and printing go through run, which turns exceptions into messages, and
 * m_filling keeps the tables' own filling from being taken for user edits. The label models are
 * edited in a second table shown in place of the list.
 */
#include "backoffice/stock/ui/TfrmEtiquetaProdutos.h"

#include "core/ui/FormKeys.h"

#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/stock/LaserLabels.h"
#include "backoffice/stock/products/ProductSearch.h"
#include "core/Prompt.h"
#include "report/ui/ReportPrinter.h"
#include "core/ui/ScreenFit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmEtiquetaProdutos::TfrmEtiquetaProdutos(TNucleo& nucleo, const LabelSettings& settings, QWidget* parent)
    : QWidget(parent), m_nucleo(nucleo), m_settings(settings), m_labels(std::make_unique<ProductLabels>(nucleo, settings))
{
    setObjectName(u"TfrmEtiquetaProdutos"_s);
    setWindowTitle(u"ETIQUETAS DE PRODUTOS"_s);
    // close() deletes the form, so it must be created with new, and a handler that closes it must
    // do so as its last step.
    setAttribute(Qt::WA_DeleteOnClose);
    // the product searches add to the open label form
    pickers::RegisterLabelForm(this, [this](const QString& code, const QString& monthYear, Money quantity, const QString& date) {
        // The code is put in the box first so that it stays there for correction if the add is
        // refused; a successful add clears it.
        txtcod->setText(code);
        AddProductToLabelList(code, monthYear, quantity, date);
    });
    auto* top = new QHBoxLayout;
    cbEmpresa = new QComboBox(this);
    cbEmpresa->setObjectName(u"cbEmpresa"_s);
    for (const QSqlRecord& r : m_labels->stores())
        cbEmpresa->addItem(r.value(u"Nomfan"_s).toString(), r.value(u"Codemp"_s));
    cbModelo = new QComboBox(this);
    cbModelo->setObjectName(u"cbModelo"_s);
    fillModels();
    btnModelos = new QPushButton(u"..."_s, this);
    btnModelos->setObjectName(u"btnModelos"_s);
    btnModelos->setFocusPolicy(Qt::NoFocus);
    btnModelos->setMaximumWidth(30);
    connect(btnModelos, &QPushButton::clicked, this, &TfrmEtiquetaProdutos::ToggleModelEditor);
    RdEtiq = new QComboBox(this);
    RdEtiq->setObjectName(u"RdEtiq"_s);
    // The order matters: index 0 is the thermal print and index 1 the laser sheet in showEvent and
    // cmdPrintClick. The box is hidden, so the choice comes from m_settings.
    RdEtiq->addItems({u"Térmica"_s, u"Laser/DeskJet"_s});
    RdEtiq->hide();
    txtcod = new QLineEdit(this);
    txtcod->setObjectName(u"txtcod"_s);
    txtcod->setMaxLength(13);
    txtcod->installEventFilter(this);
    // the code box's own Enter adds the code typed and keeps the focus for
    // the next one; Enter in the other boxes moves on to it
    formkeys::keepOnEnter(txtcod);
    // textEdited is emitted for typing but not for setText, so the upper-casing does not call
    // itself again.
    connect(txtcod, &QLineEdit::textEdited, this, [this](const QString& t) { txtcod->setText(t.toUpper()); });
    top->addWidget(new QLabel(u"EMPRESA"_s, this));
    top->addWidget(cbEmpresa);
    top->addWidget(new QLabel(u"MODELO"_s, this));
    top->addWidget(cbModelo);
    top->addWidget(btnModelos);
    top->addWidget(new QLabel(u"CÓDIGO"_s, this));
    top->addWidget(txtcod);
    btnPesquisa = new QPushButton(u"..."_s, this);
    btnPesquisa->setObjectName(u"btnPesquisa"_s);
    btnPesquisa->setFocusPolicy(Qt::NoFocus);
    btnPesquisa->setMaximumWidth(30);
    connect(btnPesquisa, &QPushButton::clicked, this, &TfrmEtiquetaProdutos::OpenProductSearch);
    top->addWidget(btnPesquisa);

    grOrcamento = new QTableWidget(0, 5, this);
    grOrcamento->setObjectName(u"grOrcamento"_s);
    grOrcamento->setHorizontalHeaderLabels({u"Qtd"_s, u"Código"_s, u"Descrição"_s, u"MesAno"_s, u"Data"_s});
    grOrcamento->horizontalHeader()->setStretchLastSection(true);
    grOrcamento->installEventFilter(this);
    // cellChanged also fires when refresh puts items in, hence the m_filling test. The table row
    // serves as the index in m_labels, so both must keep the same order. Text that is no number
    // arrives as quantity 0.
    connect(grOrcamento, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (m_filling || column != 0)
            return;
        run([&] { m_labels->SetQuantity(row, grOrcamento->item(row, 0)->text().toInt()); });
    });

    auto* buttons = new QHBoxLayout;
    btnImprimir = new QPushButton(u"&IMPRIMIR"_s, this);
    btnLimpar = new QPushButton(u"&LIMPAR"_s, this);
    btnFechar = new QPushButton(u"&FECHAR"_s, this);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmEtiquetaProdutos::cmdPrintClick);
    connect(btnLimpar, &QPushButton::clicked, this, [this] {
        run([&] { m_labels->Clear(); });
        txtcod->clear();
        refresh();
    });
    connect(btnFechar, &QPushButton::clicked, this, [this] {
        // The list is emptied before close(), since closing deletes the form and m_labels with it.
        run([&] { m_labels->Clear(); });
        close();
    });
    buttons->addStretch();
    buttons->addWidget(btnImprimir);
    buttons->addWidget(btnLimpar);
    buttons->addWidget(btnFechar);
    // the model list, edited in place: a cell changed posts its row; the
    // last row takes a new model; Delete removes the current one
    grModelos = new QTableWidget(0, 3, this);
    grModelos->setObjectName(u"grModelos"_s);
    grModelos->setHorizontalHeaderLabels({u"Arquivo"_s, u"Descrição"_s, u"Padrão"_s});
    grModelos->horizontalHeader()->setStretchLastSection(true);
    grModelos->installEventFilter(this);
    grModelos->hide();
    // Ticking the "Padrão" box fires this signal just as typing does, so a changed tick posts its
    // row too.
    connect(grModelos, &QTableWidget::cellChanged, this, [this](int row) {
        if (m_filling)
            return;
        const auto text = [this, row](int c) { return grModelos->item(row, c) ? grModelos->item(row, c)->text() : QString(); };
        if (text(0).trimmed().isEmpty())
            return;   // a new row is posted once its file is typed
        const QTableWidgetItem* flag = grModelos->item(row, 2);
        ProductLabels::Model m{text(0), text(1), flag && flag->checkState() == Qt::Checked};
        // Typing replaces the item's text but not its UserRole data, which still holds the file
        // name loaded by showModelGrid. Renaming a.lbl to b.lbl therefore posts old = a.lbl with
        // the new name in m, while on the extra last row old is empty.
        const QString old = grModelos->item(row, 0)->data(Qt::UserRole).toString();
        run([&] { m_labels->PostModel(old, m); });
        // The combo and the grid are rebuilt even after a failed post, so they show what m_labels
        // holds instead of the rejected text.
        fillModels();
        showModelGrid();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grModelos);
    layout->addWidget(grOrcamento);
    layout->addLayout(buttons);
    formkeys::EnterMovesOn(this);
}

TfrmEtiquetaProdutos::~TfrmEtiquetaProdutos() = default;

// Runs an action and shows its exception as a message, so that it does not escape into Qt's event
// handling. The caller carries on after a failure and cannot tell it from the call itself; a
// result set inside the action needs a starting value that means failure, as added = false does in
// AddProductToLabelList.
void TfrmEtiquetaProdutos::run(const std::function<void()>& action)
{
    try {
        action();
    } catch (const LabelError& e) {
        prompts::error(e.message());
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()));
    }
}

void TfrmEtiquetaProdutos::fillModels()
{
    // The choice is remembered by file name, since positions shift when models are added or
    // removed. If that file is gone, findData gives -1 and the combo stays on its first entry.
    const QString chosen = cbModelo->currentData().toString();
    const QSignalBlocker block(cbModelo);
    cbModelo->clear();
    for (const QSqlRecord& r : m_labels->models())
        cbModelo->addItem(r.value(u"Descri"_s).toString(), r.value(u"Arquivo"_s));
    const int at = cbModelo->findData(chosen);
    if (at >= 0)
        cbModelo->setCurrentIndex(at);
}

// Fills the grid with one row more than there are models: with 3 models it has 4 rows, and row 3
// is the blank one where a new model is typed. m_filling must be set throughout, or each setItem
// would post a row.
void TfrmEtiquetaProdutos::showModelGrid()
{
    m_filling = true;
    const QList<QSqlRecord>& models = m_labels->models();
    grModelos->setRowCount(int(models.size()) + 1);
    for (int r = 0; r <= models.size(); ++r) {
        const bool existing = r < models.size();
        auto* file = new QTableWidgetItem(existing ? models.at(r).value(u"Arquivo"_s).toString() : QString());
        // Keeps the stored name beside the visible one, so that a later edit can tell which model
        // it changes.
        file->setData(Qt::UserRole, file->text());
        grModelos->setItem(r, 0, file);
        grModelos->setItem(r, 1, new QTableWidgetItem(existing ? models.at(r).value(u"Descri"_s).toString() : QString()));
        auto* flag = new QTableWidgetItem;
        // The cell can be ticked but takes no text.
        flag->setFlags((flag->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        flag->setCheckState(existing && models.at(r).value(u"Padrao"_s).toInt() == 1 ? Qt::Checked : Qt::Unchecked);
        grModelos->setItem(r, 2, flag);
    }
    m_filling = false;
}

void TfrmEtiquetaProdutos::ToggleModelEditor()
{
    // isHidden reports the grid's own state, so the toggle also works while the form itself is not
    // on screen.
    if (!grModelos->isHidden()) {
        grModelos->hide();
        grOrcamento->show();
        return;
    }
    // Filled on each opening, so the editor starts from the current models.
    showModelGrid();
    grOrcamento->hide();
    grModelos->show();
    grModelos->setFocus();
}

// Runs each time the form is shown, not just the first: the model goes back to the first entry and
// the code box is emptied, while the label list is kept and repainted. A company missing from the
// combo gives index -1, which the rest of the form treats as no store chosen.
void TfrmEtiquetaProdutos::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (cbModelo->count() > 0)
        cbModelo->setCurrentIndex(0);
    RdEtiq->setCurrentIndex(m_settings.printKind == 1 ? 1 : 0);
    cbEmpresa->setCurrentIndex(cbEmpresa->findData(m_labels->company()));
    txtcod->clear();
    refresh();
}

// A code that is not in the combo leaves it without a choice, and the next add then passes an
// empty store instead of this one.
void TfrmEtiquetaProdutos::SetStore(const QString& companyCode)
{
    m_labels->SetStore(companyCode);
    cbEmpresa->setCurrentIndex(cbEmpresa->findData(companyCode));
}

void TfrmEtiquetaProdutos::AddProductToLabelList(const QString& code, const QString& monthYear, Money quantity,
                                                 const QString& date)
{
    // No signal of cbEmpresa is connected, so a store picked by the user reaches m_labels only
    // here and in cmdPrintClick, just before it is needed.
    m_labels->SetStore(cbEmpresa->currentIndex() < 0 ? QString() : cbEmpresa->currentData().toString());
    bool added = false;
    run([&] { added = m_labels->AddProductToLabelList(code, monthYear, quantity, date); });
    // After a refusal with no store chosen the cursor goes to the store box, as that is what has
    // to be filled in first.
    if (!added && cbEmpresa->currentIndex() < 0)
        cbEmpresa->setFocus();
    if (added)
        txtcod->clear();
    refresh();
}

void TfrmEtiquetaProdutos::OpenProductSearch()
{
    if (!productSearch)
        return;
    productsearch::SearchResult& picked = productsearch::SearchResult::instance();
    // The result object is shared, so an earlier pick left in it would be added again if this
    // search were cancelled.
    picked.code.clear();
    const QString company = cbEmpresa->currentIndex() < 0 ? QString() : cbEmpresa->currentData().toString();
    // The search takes the third and fourth characters of the company code: 0103 gives 03. A code
    // of two characters or fewer, or no choice, gives an empty store.
    productSearch(company.mid(2, 2));
    // the search's own label additions (F2) close it with no pick
    if (!picked.code.isEmpty())
        AddProductToLabelList(picked.code, QString(), picked.stock, QString());
    txtcod->setFocus();
}

// Rebuilds the table from m_labels. If reading the rows fails, rows stays empty and so does the
// table.
void TfrmEtiquetaProdutos::refresh()
{
    m_filling = true;
    QList<QSqlRecord> rows;
    run([&] { rows = m_labels->labelRows(); });
    grOrcamento->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const QSqlRecord& r = rows[i];
        const QString cells[] = {r.value(u"Qtd"_s).toString(), r.value(u"Codprd"_s).toString(), r.value(u"Desprd"_s).toString(),
                                 r.value(u"EntS"_s).toString(), r.value(u"EntD"_s).toString()};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Quantity, column 0, is the one cell left editable, matching the column test in the
            // cellChanged handler.
            if (c != 0)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grOrcamento->setItem(i, c, item);
        }
    }
    m_filling = false;
}

void TfrmEtiquetaProdutos::cmdPrintClick()
{
    if (grOrcamento->rowCount() == 0)
        return;
    if (cbEmpresa->currentIndex() < 0) {
        prompts::warning(ProductLabels::ChooseCompanyText());
        cbEmpresa->setFocus();
        return;
    }
    // Sent again because the user may have changed the store since the last add.
    m_labels->SetStore(cbEmpresa->currentData().toString());
    run([&] {
        if (RdEtiq->currentIndex() == 0) {
            // Leaves the lambda, not the method; the sheet below is for the laser choice.
            m_labels->PrintThermal(cbModelo->currentData().toString());
            return;
        }
        const auto doc = laserlabels::sheetDocument(m_labels->FillSheetRows(), m_settings.laserLayout);
        // With no sheet to show, no preview is opened.
        if (!doc)
            return;
        reportui::ReportPreview preview(*doc, this);
        preview.setWindowTitle(u"Etiqueta de Produtos"_s);
        // maximised, inside the screen's free area even where no window manager
        // maximises it
        screenfit::placeMaximized(&preview);
        // Blocks until the preview is closed, which keeps doc alive for as long as the preview
        // uses it.
        preview.exec();
    });
}

// Handles the keys of the code box and the two tables before the widgets see them. Returning true
// consumes the key; the rest goes on to the base class.
bool TfrmEtiquetaProdutos::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == txtcod && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // A typed code adds one label, unlike a searched one, which brings its stock as the
            // quantity.
            AddProductToLabelList(txtcod->text(), QString(), Money::fromUnits(1), QString());
            return true;
        }
        if (watched == txtcod && key == Qt::Key_F5) {
            OpenProductSearch();
            return true;
        }
        if (watched == grModelos && key == Qt::Key_Delete) {
            const int r = grModelos->currentRow();
            // The blank last row has an index equal to models().size(), so Delete does nothing
            // there, although the key is still consumed.
            if (r >= 0 && r < m_labels->models().size()
                && prompts::confirm(u"Deseja Excluir este Registro?"_s, QString(), false)) {
                run([&] { m_labels->DeleteModel(m_labels->models().at(r).value(u"Arquivo"_s).toString()); });
                fillModels();
                showModelGrid();
            }
            return true;
        }
        if (watched == grOrcamento && key == Qt::Key_Delete && grOrcamento->currentRow() >= 0) {
            run([&] { m_labels->DeleteRow(grOrcamento->currentRow()); });
            refresh();
            return true;
        }
        if (watched == grOrcamento && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            txtcod->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
