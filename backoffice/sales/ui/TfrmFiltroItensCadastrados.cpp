/*
 * Collects the filter boxes into one picker::Filter, lets the ItemPicker rules run the query, and
 * copies the resulting rows into the grid one to one, so a grid row number is also an index into
 * the rules' rows. Adding goes back through the rules, and the outcome they return decides whether
 * the window stays open for more products or closes. Keys pressed in the boxes and the grid all go
 * through eventFilter, which has separate paths for the grid, the clothing edition and the plain
 * edition. The caller's two callbacks are optional and tested before use.
 */
#include "backoffice/sales/ui/TfrmFiltroItensCadastrados.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/FormKeys.h"

#include "core/TNucleo.h"
#include "core/TWinini.h"
#include "core/ui/NucleoWidgets.h"
#include "core/ui/TextBoxGuard.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter, so both are tested.
bool isEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

QLineEdit* upperBox(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    coreui::typeInCapitals(e);
    return e;
}

} // namespace

TfrmFiltroItensCadastrados::TfrmFiltroItensCadastrados(TNucleo& nucleo, picker::DocumentKind kind,
                                                       const picker::DocumentKey& document, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_rules(nucleo, kind, document)
{
    setObjectName(u"frmFiltroItensCadastrados"_s);
    setWindowTitle(u"FILTRO DE CADASTRO DE PRODUTOS"_s);
    auto* root = new QVBoxLayout(this);
    auto* filters = new QGridLayout;
    const auto caption = [&](int col, const QString& text) { filters->addWidget(new QLabel(text, this), 0, col); };
    caption(0, u"Código"_s);
    caption(1, u"Descrição"_s);
    caption(2, u"Referência"_s);
    caption(3, u"Marca"_s);
    caption(4, u"Fornecedor"_s);
    caption(5, u"Data Cadastro"_s);
    TxtCodigo = upperBox(this, "TxtCodigo");
    txtLinha = upperBox(this, "txtLinha");
    txtReferencia = upperBox(this, "txtReferencia");
    cboMarca = new QComboBox(this);
    cboMarca->setObjectName(u"cboMarca"_s);
    cboFornecedor = new QComboBox(this);
    cboFornecedor->setObjectName(u"cboFornecedor"_s);
    dtCadastro = new QLineEdit(this);
    dtCadastro->setObjectName(u"dtCadastro"_s);
    inputboxes::date(dtCadastro);
    int col = 0;
    // The order here gives the column, so it must match the captions above: TxtCodigo lands in
    // column 0 and dtCadastro in column 5.
    for (QWidget* w : std::initializer_list<QWidget*>{TxtCodigo, txtLinha, txtReferencia, cboMarca, cboFornecedor, dtCadastro}) {
        filters->addWidget(w, 1, col++);
        w->installEventFilter(this);
    }
    root->addLayout(filters);
    // Read once per window; filter() and eventFilter() both depend on it.
    m_clothing = picker::ClothingEdition().clothing;
    // The four boxes are built in both editions, so their pointers are valid everywhere. Sharing
    // one container lets a single setVisible hide them with their captions.
    auto* clothing = new QWidget(this);
    auto* clothingRow = new QGridLayout(clothing);
    clothingRow->setContentsMargins(0, 0, 0, 0);
    col = 0;
    // Each tuple carries the address of a member pointer, so the loop can store the new box in
    // txtTamanho and the others.
    for (auto& [box, name, text] : std::initializer_list<std::tuple<QLineEdit**, const char*, QString>>{
             {&txtTamanho, "txtTamanho", u"Tamanho"_s},
             {&txtDepto, "txtDepto", u"Departamento"_s},
             {&txtSetor, "txtSetor", u"Setor"_s},
             {&txtCor, "txtCor", u"Cor"_s}}) {
        *box = upperBox(clothing, name);
        clothingRow->addWidget(new QLabel(text, clothing), 0, col);
        clothingRow->addWidget(*box, 1, col++);
        (*box)->installEventFilter(this);
    }
    root->addWidget(clothing);
    clothing->setVisible(m_clothing);
    if (m_clothing) {
        // Enter goes from box to box in this order, the date box last
        QWidget* previous = txtReferencia;
        // The focus chain follows creation order by default, which would put dtCadastro before the
        // size box. Linking each pair moves it to the end, where Enter starts the search.
        for (QWidget* w : std::initializer_list<QWidget*>{cboMarca, cboFornecedor, txtTamanho, txtDepto, txtSetor, txtCor, dtCadastro}) {
            setTabOrder(previous, w);
            previous = w;
        }
    }

    grid = new QTableWidget(0, 3, this);
    grid->setObjectName(u"grid"_s);
    grid->setHorizontalHeaderLabels({u"Código"_s, u"Produto"_s, u"Atual"_s});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grid->installEventFilter(this);
    root->addWidget(grid, 1);
    lblAjuda = new QLabel(u"ENTER - Lança Item Atual    F2 - Lança Todos os Itens Listados"_s, this);
    root->addWidget(lblAjuda);
    StatusBar1 = new QStatusBar(this);
    root->addWidget(StatusBar1);
    resize(760, 480);
    m_segment = nucleo.winini().ini().readInt(u"Marlune"_s, u"Segmento"_s, 0);
    // The opener is looked up when it is needed, so it may be installed after this window is
    // built. Calling an empty std::function would throw, hence the test.
    m_rules.openProductList = [this] {
        if (ItemPickerProductList())
            ItemPickerProductList()(this);
    };
}

// Returns a reference to one shared function, so assigning to the result installs the opener for
// all these windows. The local static is built on first call, whatever the start-up order.
std::function<void(QWidget*)>& ItemPickerProductList()
{
    static std::function<void(QWidget*)> opener;
    return opener;
}

// Every show event rereads the two lists and empties the date, while the text boxes keep what was
// typed. The lists are cleared first, or a second showing would double their entries. Their blank
// entry at index 0 means no choice, and Escape returns to it.
void TfrmFiltroItensCadastrados::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    nucleoui::ShowFormInStatusBar(m_nucleo, StatusBar1, this);
    grid->setVisible(true);
    cboMarca->clear();
    cboMarca->addItem(QString());
    cboMarca->addItems(m_rules.Brands());
    cboMarca->setCurrentIndex(0);
    cboFornecedor->clear();
    cboFornecedor->addItem(QString());
    // The code travels as item data because filter() reads the code, not the name, so two
    // suppliers with the same name stay distinct.
    for (const auto& [code, name] : m_rules.Suppliers())
        cboFornecedor->addItem(name, code);
    cboFornecedor->setCurrentIndex(0);
    dtCadastro->clear();
    TxtCodigo->setFocus();
}

picker::Filter TfrmFiltroItensCadastrados::filter() const
{
    picker::Filter f;
    f.code = TxtCodigo->text().trimmed();
    f.description = txtLinha->text().trimmed();
    f.reference = txtReferencia->text().trimmed();
    f.brand = cboMarca->currentText().trimmed();
    f.supplier = cboFornecedor->currentData().toString();
    // Text that is not a complete, real date gives an invalid QDate: "01/02/2024" is 1 February,
    // while an empty box or "31/02/2024" is invalid.
    f.registeredFrom = QDate::fromString(dtCadastro->text(), u"dd/MM/yyyy"_s);
    if (m_clothing) {
        f.size = txtTamanho->text().trimmed();
        f.department = txtDepto->text().trimmed();
        f.sector = txtSetor->text().trimmed();
        f.colour = txtCor->text().trimmed();
    }
    return f;
}

// With rows found, the focus moves to the grid, so a second Enter adds the first product. With
// none, it stays in the box for another try.
void TfrmFiltroItensCadastrados::search()
{
    m_rules.Ativa_Consulta(filter());
    fillGrid();
    if (grid->isVisible() && grid->rowCount() > 0)
        grid->setFocus();
}

// setItem deletes the item it replaces, so refilling the grid leaks nothing. Row order must stay
// that of rows(), because addCurrent() passes the grid's row number back to the rules.
void TfrmFiltroItensCadastrados::fillGrid()
{
    const QList<QSqlRecord>& rows = m_rules.rows();
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QSqlRecord& row = rows.at(r);
        grid->setItem(r, 0, new QTableWidgetItem(row.value(u"Cod_Produto"_s).toString()));
        grid->setItem(r, 1, new QTableWidgetItem(row.value(u"Produto"_s).toString()));
        auto* stock = new QTableWidgetItem(Money::fromDb(row.value(u"Atual"_s)).format(u"###,##0.###"));
        stock->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(r, 2, stock);
    }
    if (!rows.isEmpty())
        grid->setCurrentCell(0, 0);
}

// Added keeps the window open for further products. Duplicate first moves the caller to the
// product already there and then closes, Refused closes as cancelled, and other outcomes leave the
// window as it is.
void TfrmFiltroItensCadastrados::addCurrent()
{
    if (grid->rowCount() == 0)
        return;
    // The rules hold their own current row, so the grid's must be handed over before AddCurrent.
    m_rules.setCurrent(grid->currentRow());
    switch (m_rules.AddCurrent()) {
    case picker::Outcome::Added:
        if (linesAdded)
            linesAdded();
        break;
    case picker::Outcome::Duplicate:
        if (moveToProduct)
            moveToProduct(m_rules.duplicateProduct());
        accept();
        break;
    case picker::Outcome::Refused:
        reject();
        break;
    default:
        break;
    }
}

// Declined leaves the list open. Other outcomes close the window as accepted, but after Refused
// the caller is not told to reload its lines.
void TfrmFiltroItensCadastrados::addAll()
{
    if (grid->rowCount() == 0)
        return;
    const picker::Outcome o = m_rules.AddAll();
    if (o == picker::Outcome::Declined)
        return;
    if (o != picker::Outcome::Refused && linesAdded)
        linesAdded();
    accept();
}

// Returning true consumes the key, so neither the widget nor QDialog's own Enter and Escape
// handling acts on it too. Returning false passes it on, which keeps arrows working in the grid
// and typing in the boxes.
bool TfrmFiltroItensCadastrados::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    const auto* k = static_cast<QKeyEvent*>(e);
    if (watched == grid) {
        if (isEnter(k)) {
            addCurrent();
            return true;
        }
        if (k->key() == Qt::Key_F2) {
            addAll();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        return false;
    }
    const bool list = watched == cboMarca || watched == cboFornecedor;
    // This branch returns on every path, so the business segment below matters only outside the
    // clothing edition.
    if (m_clothing) {
        if (k->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (!isEnter(k))
            return false;
        if (watched == dtCadastro)
            search();
        else
            formkeys::focusNext(this);
        return true;
    }
    if (k->key() == Qt::Key_Escape) {
        // In a list, Escape only goes back to the blank entry and the window stays open, even if
        // the entry was already blank. In a text box it closes the window.
        if (list)
            static_cast<QComboBox*>(watched)->setCurrentIndex(0);
        else
            reject();
        return true;
    }
    if (!isEnter(k))
        return false;
    // with business segment 3 the code and the two lists move on instead
    if (m_segment == 3 && (watched == TxtCodigo || list)) {
        // Enter in the description, reference or date box still searches here, and that search
        // includes the code and list choices passed over.
        formkeys::focusNext(this);
        return true;
    }
    search();
    return true;
}
