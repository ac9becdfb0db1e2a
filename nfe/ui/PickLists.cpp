/*
 * Three kinds of modal dialog serve the NF-e windows here: a filtered pick list that yields one
 * code, an adjustment of tax rates and CST codes, and a product search that adds what it found.
 * Queries and rules come from the nfe objects handed in, which must outlive the dialogs. The last
 * rows fetched stay in m_rows, and grid row r shows m_rows.rows[r], so a selection is read back by
 * its index. Keyboard control runs through event filters on the boxes and grids, where Enter moves
 * on or confirms and Escape leaves. A pick list is made by one of the New functions and handed to
 * PickCode, which runs it and deletes it.
 */
#include "nfe/ui/PickLists.h"

#include "core/Money.h"
#include "core/Prompt.h"
#include "core/Tmsn.h"
#include "core/TNucleo.h"
#include "core/ui/NucleoWidgets.h"
#include "nfe/NFeConsole.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace nfeui {

// When set, PickCode calls this instead of showing the dialog, and what it returns is taken as the
// picked code. The list has not been shown at that point, so showEvent has not run its search; a
// function that needs rows has to call Search itself.
std::function<QString(TfrmListaCadastro&)> pickListAnswer;

// filterNames, filterCaptions and the list passed to the query share one order: the text of filter
// i arrives as entry i. A caption missing at index i gives an empty label, since value(i) falls
// back to an empty string. Nothing is queried here; the grid starts with no rows and is filled
// when the dialog shows.
TfrmListaCadastro::TfrmListaCadastro(const QString& objectName, const QString& title, const QList<const char*>& filterNames,
                                     const QStringList& filterCaptions, const QList<Column>& columns, const QString& codeField,
                                     const QString& hint, Query query, QWidget* parent)
    : QDialog(parent), m_columns(columns), m_codeField(codeField), m_query(std::move(query))
{
    setObjectName(objectName);
    setWindowTitle(Tmsn::defaultCaption());
    resize(760, 460);
    auto* v = new QVBoxLayout(this);
    auto* heading = new QLabel(title, this);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    heading->setFont(bold);
    v->addWidget(heading);
    auto* row = new QHBoxLayout;
    for (int i = 0; i < filterNames.size(); ++i) {
        auto* f = new QFormLayout;
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(filterNames[i]));
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            // Replacing the text puts the cursor at the end, so without the saved position a
            // letter typed in the middle of a word would throw the user out of place.
            const int at = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(at);
        });
        // Lets the dialog see the box's keys before the box does, which is how Enter steps through
        // the filters.
        e->installEventFilter(this);
        f->addRow(filterCaptions.value(i), e);
        row->addLayout(f);
        filters << e;
    }
    v->addLayout(row);
    grid = new QTableWidget(0, int(columns.size()), this);
    grid->setObjectName(u"grdLista"_s);
    QStringList titles;
    for (const Column& c : columns)
        titles << QString::fromUtf8(c.title);
    grid->setHorizontalHeaderLabels(titles);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->installEventFilter(this);
    v->addWidget(grid, 1);
    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    status->addWidget(new QLabel(hint, status));
    v->addWidget(status);
}

// Runs the query with the current filter texts and rebuilds the grid from its answer. m_rows and
// the grid have to change together, because eventFilter uses the grid's current row as an index
// into m_rows. Focus is left where it was.
void TfrmListaCadastro::Search()
{
    QStringList typed;
    for (QLineEdit* e : filters)
        typed << e->text();
    m_rows = m_query(typed);
    grid->setRowCount(m_rows.count());
    for (int r = 0; r < m_rows.count(); ++r)
        for (int c = 0; c < m_columns.size(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(m_rows.rows[r].value(QString::fromLatin1(m_columns[c].field)).toString()));
    // Selecting the row also makes it current, so Enter in the grid picks the first match without
    // an arrow key being pressed.
    if (m_rows.count() > 0)
        grid->selectRow(0);
}

// The list opens already filled, by a search with whatever the filters hold at that moment, and
// typing starts in the first filter.
void TfrmListaCadastro::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Search();
    if (!filters.isEmpty())
        filters.first()->setFocus();
}

// Handles the keys of the filters and the grid. Escape is looked at first and works from either;
// Enter depends on which widget sent it.
bool TfrmListaCadastro::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (k->key() == Qt::Key_Escape) {
        // Clearing the code makes cancelling return an empty string from PickCode, even if the
        // dialog had been accepted before.
        chosenCode.clear();
        reject();
        return true;
    }
    if (enter && watched == grid) {
        // An empty grid has current row -1; the range check then skips the lookup, and the dialog
        // is accepted with chosenCode unchanged.
        const int r = grid->currentRow();
        if (r >= 0 && r < m_rows.count())
            chosenCode = m_rows.rows[r].value(m_codeField).toString().trimmed();
        accept();
        return true;
    }
    // For the grid the cast gives null, which is not in filters, so i is -1. With four filters,
    // Enter in 0 to 2 goes to the next box and Enter in 3 searches.
    const int i = int(filters.indexOf(qobject_cast<QLineEdit*>(watched)));
    if (enter && i >= 0) {
        if (i + 1 < filters.size())
            filters[i + 1]->setFocus();
        else
            Search();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// The lambda keeps a reference to dm, so dm must live as long as the dialog. CODEMP is both the
// first column and the field the chosen code is read from; renaming it in the query would leave
// the pick without a code.
TfrmListaCadastro* NewIssuerList(nfe::TdmNFe& dm, QWidget* parent)
{
    return new TfrmListaCadastro(
        u"frmListaEmissor"_s, u"LISTA EMISSOR"_s, {"txtpqCodigo", "txtpqRazao", "txtPqFantasia", "txtpqApelido"},
        {u"Código"_s, u"Razão Social"_s, u"Fantasia"_s, u"Apelido"_s},
        {{"CODEMP", "Código"}, {"RAZSOC", "Razão Social"}, {"NOMFAN", "Fantasia"}, {"Apelido", "Apelido"}, {"ENDCOM", "Endereço"}},
        u"CODEMP"_s, u"ENT - Adicionar Emissor na Configuração"_s,
        [&dm](const QStringList& f) { return dm.IssuerPickList(f.value(0), f.value(1), f.value(2), f.value(3)); }, parent);
}

// Only two filters here, so Enter in txtNome already runs the search. The result is the Codcli of
// the chosen row.
TfrmListaCadastro* NewRecipientList(nfe::TdmNFe& dm, QWidget* parent)
{
    return new TfrmListaCadastro(u"frmListaDestinatario"_s, u"LISTA DESTINATÁRIO"_s, {"txtCodigo", "txtNome"},
                                 {u"Código"_s, u"Nome"_s}, {{"Codcli", "Código"}, {"Nomcli", "Descrição"}, {"End1", "Endereço"}},
                                 u"Codcli"_s, u"ENT - Adicionar Destinatário na NFe"_s,
                                 [&dm](const QStringList& f) { return dm.RecipientPickList(f.value(0), f.value(1)); }, parent);
}

// The fourth filter is the CNPJ, which the grid shows from the field Cgc; the lambda's four values
// follow the order of the filter names.
TfrmListaCadastro* NewCarrierList(nfe::TdmNFe& dm, QWidget* parent)
{
    return new TfrmListaCadastro(
        u"frmListaTransportador"_s, u"LISTA TRANSPORTADOR"_s, {"txtpqCodigo", "txtpqRazao", "txtPqFantasia", "txtpqCNPJ"},
        {u"Código"_s, u"Razão Social"_s, u"Fantasia"_s, u"CNPJ"_s},
        {{"Codtrans", "Código"}, {"Razsoc", "Razão Social"}, {"Nomfan", "Fantasia"}, {"Cgc", "CNPJ"}, {"Endtrans", "Endereço"}},
        u"Codtrans"_s, u"ENT - Adicionar Transportador na NFe"_s,
        [&dm](const QStringList& f) { return dm.CarrierPickList(f.value(0), f.value(1), f.value(2), f.value(3)); }, parent);
}

// Takes ownership of the list, which is deleted on return, so the caller must not touch the
// pointer afterwards. The returned string is copied out before the deletion. It is empty when the
// user cancels with Escape.
QString PickCode(TfrmListaCadastro* list)
{
    std::unique_ptr<TfrmListaCadastro> owned(list);
    if (pickListAnswer)
        return pickListAnswer(*list);
    list->exec();
    return list->chosenCode;
}

// ---- the tax adjustment

TfrmAjusteTributacao::TfrmAjusteTributacao(nfe::TdmNFe& dm, bool usFormat, QWidget* parent)
    : QDialog(parent, Qt::Tool), m_dm(dm), m_usFormat(usFormat)
{
    setObjectName(u"frmAjusteTributacao"_s);
    setWindowTitle(Tmsn::defaultCaption());
    auto* v = new QVBoxLayout(this);
    auto* heading = new QLabel(u"AJUSTE DE\nTRIBUTAÇÃO"_s, this);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    heading->setFont(bold);
    v->addWidget(heading);
    auto* f = new QFormLayout;
    // A length of 0 sets no limit, as for the four percentages; the code boxes are cut to their
    // field width. The box goes into the form in the order of the calls, which is also the order
    // Enter follows.
    auto box = [&](const char* name, const QString& caption, int length) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        if (length > 0)
            e->setMaxLength(length);
        e->installEventFilter(this);
        f->addRow(caption, e);
        return e;
    };
    edCSTorigem = box("edCSTorigem", u"ORIGEM"_s, 1);
    edCSTicms = box("edCSTicms", u"CST ICMS"_s, 2);
    edCsosn = box("edCsosn", u"CSOSN"_s, 4);
    edICMS = box("edICMS", u"% ICMS"_s, 0);
    edCSTIpi = box("edCSTIpi", u"CST IPI"_s, 2);
    edIPI = box("edIPI", u"% IPI"_s, 0);
    edCSTPis = box("edCSTPis", u"CST PIS"_s, 2);
    edPIS = box("edPIS", u"% PIS"_s, 0);
    edCSTCofins = box("edCSTCofins", u"CST COFINS"_s, 2);
    edCofins = box("edCofins", u"% COFINS"_s, 0);
    v->addLayout(f);
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(u"&OK"_s, this);
    btnSair = new QPushButton(u"&SAIR"_s, this);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnSair);
    v->addLayout(buttons);
    // The dialog closes only when Apply took the values, so an invalid rate leaves it open with
    // the typed text intact.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (Apply())
            accept();
    });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);

    // The boxes start from the first temporary item alone, whatever the others hold. With no items
    // they stay blank.
    const QList<nfe::TempItem>& items = m_dm.ReopenTempItems();
    if (!items.isEmpty()) {
        const nfe::TempItem& t = items.first();
        // Forces the decimal sign of the dialog's format whatever sign format() wrote: a rate of
        // 18 shows as 18.00 with m_usFormat and as 18,00 without it. Apply reads the text back by
        // the same flag.
        auto rate = [&](Money m) {
            QString s = m.format(u"0.00");
            return m_usFormat ? s.replace(u',', u'.') : s.replace(u'.', u',');
        };
        edICMS->setText(rate(t.icms));
        edIPI->setText(rate(t.ipi));
        edPIS->setText(rate(t.pis));
        edCofins->setText(rate(t.cofins));
        edCSTorigem->setText(t.cstOrigem);
        edCSTicms->setText(t.cstIcms);
        edCSTIpi->setText(t.cstIpi);
        edCSTPis->setText(t.cstPis);
        edCSTCofins->setText(t.cstCofins);
        edCsosn->setText(t.csosn);
    }
}

// Collects the boxes into a local adjustment and passes it on only after the four rates have
// parsed, so one invalid rate means nothing is applied. False tells the OK button to keep the
// dialog open.
bool TfrmAjusteTributacao::Apply()
{
    nfe::TdmNFe::TaxAdjustment a;
    const std::pair<QLineEdit*, Money*> rates[] = {{edICMS, &a.icms}, {edIPI, &a.ipi}, {edPIS, &a.pis}, {edCofins, &a.cofins}};
    for (const auto& [box, value] : rates) {
        QString t = box->text().trimmed();
        // Drops the grouping sign, then makes the decimal sign a point for parseSql. Without
        // m_usFormat, 1.234,50 becomes 1234,50 and then 1234.50; with it, 1,234.50 loses its comma
        // and the replace finds nothing. The removal must come first, or both signs would become
        // points.
        t.remove(m_usFormat ? u',' : u'.');
        t.replace(u',', u'.');
        const std::optional<Money> m = Money::parseSql(t);
        if (!m) {
            prompts::warning(u"VALOR NUMÉRICO INVÁLIDO"_s, Tmsn::defaultCaption());
            box->setFocus();
            return false;
        }
        *value = *m;
    }
    a.cstOrigem = edCSTorigem->text().trimmed();
    a.cstIcms = edCSTicms->text().trimmed();
    a.cstIpi = edCSTIpi->text().trimmed();
    a.cstPis = edCSTPis->text().trimmed();
    a.cstCofins = edCSTCofins->text().trimmed();
    a.csosn = edCsosn->text().trimmed();
    m_dm.ApplyTaxAdjustment(a);
    return true;
}

// Filters typing in the code and rate boxes alike: returning false lets the box handle the key,
// returning true swallows it.
bool TfrmAjusteTributacao::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return QDialog::eventFilter(watched, e);
    if (k->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    // Swallowing Enter also keeps it from reaching QDialog, which would press the default button
    // and apply the values half way through the form.
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete || k->key() == Qt::Key_Left || k->key() == Qt::Key_Right
        || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
        return false;
    const QString t = k->text();
    // Keys that yield no single character, such as the function keys, are not typing and take the
    // normal path.
    if (t.size() != 1)
        return QDialog::eventFilter(watched, e);
    const QChar c = t.at(0);
    if (c.isDigit())
        return false;
    // Either sign goes through decimalKey, and the result is inserted by hand in place of the key,
    // which is swallowed so that it is not typed as well.
    if (c == u',' || c == u'.') {
        box->insert(QString(decimalKey(c, m_usFormat)));
        return true;
    }
    // anything else is discarded
    return true;
}

// ---- the product search

TfrmPesquisaProduto::TfrmPesquisaProduto(nfe::NFeEntry& rules, const QString& number, const QString& series, const QString& movement,
                                         const nfe::CfopContext& context, QWidget* parent)
    : QDialog(parent), m_rules(rules), m_number(number), m_series(series), m_movement(movement), m_context(context)
{
    setObjectName(u"frmPesquisaProduto"_s);
    setWindowTitle(Tmsn::defaultCaption());
    resize(980, 560);
    auto* v = new QVBoxLayout(this);
    auto* heading = new QLabel(u"PESQUISA DE PRODUTOS"_s, this);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    heading->setFont(bold);
    v->addWidget(heading);
    auto* g = new QGridLayout;
    int column = 0;
    // Puts the label in row 0 and the box in row 1 of the same grid column; column moves on only
    // after both are placed.
    auto box = [&](const char* name, const QString& caption) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            const int at = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(at);
        });
        e->installEventFilter(this);
        g->addWidget(new QLabel(caption, this), 0, column);
        g->addWidget(e, 1, column++);
        return e;
    };
    txtCod_Produto = box("txtCod_Produto", u"Código"_s);
    txtLinha = box("txtLinha", u"Produto"_s);
    txtRef = box("txtRef", u"Referência"_s);
    txtCor = box("txtCor", u"Cor"_s);
    txtTamanho = box("txtTamanho", u"Tamanho"_s);
    txtMarca = box("txtMarca", u"Marca"_s);
    txtDepto = box("txtDepto", u"Departamento"_s);
    txtSetor = box("txtSetor", u"Setor"_s);
    txtPreco = box("txtPreco", u"Preço"_s);
    v->addLayout(g);
    auto* checks = new QHBoxLayout;
    ckNegativos = new QCheckBox(u"Somente Negativos"_s, this);
    ckZerados = new QCheckBox(u"Somente Zerados"_s, this);
    ckPositivos = new QCheckBox(u"Somente Positivos"_s, this);
    // The list is captured by value in the handlers below, since this local is gone when they run.
    const QList<QCheckBox*> stock{ckNegativos, ckZerados, ckPositivos};
    for (QCheckBox* c : stock) {
        checks->addWidget(c);
        c->installEventFilter(this);
        // the three exclude each other
        connect(c, &QCheckBox::toggled, this, [c, stock](bool on) {
            // Unchecking the others fires toggled again with on false, which does nothing, so the
            // handlers do not chase each other. Having none checked remains possible.
            if (on)
                for (QCheckBox* o : stock)
                    if (o != c)
                        o->setChecked(false);
        });
    }
    checks->addStretch(1);
    v->addLayout(checks);
    dbgprodutos = new QTableWidget(0, 5, this);
    dbgprodutos->setObjectName(u"dbgprodutos"_s);
    dbgprodutos->setHorizontalHeaderLabels({u"Código"_s, u"Nome do produto"_s, u"Prc. Compra"_s, u"Prc. Venda"_s, u"Disp."_s});
    dbgprodutos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgprodutos->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgprodutos->verticalHeader()->hide();
    dbgprodutos->setColumnWidth(1, 420);
    dbgprodutos->installEventFilter(this);
    // A double click closes the dialog without adding anything; the items are added by F2 only.
    connect(dbgprodutos, &QTableWidget::cellDoubleClicked, this, [this] { reject(); });
    connect(dbgprodutos, &QTableWidget::currentCellChanged, this, [this](int row) { showRow(row); });
    v->addWidget(dbgprodutos, 1);
    grdFiliais = new QTableWidget(0, 2, this);
    grdFiliais->setObjectName(u"grdFiliais"_s);
    grdFiliais->setHorizontalHeaderLabels({u"Loja"_s, u"Disp."_s});
    grdFiliais->installEventFilter(this);
    grdFiliais->hide();
    v->addWidget(grdFiliais);
    auto* boxes = new QHBoxLayout;
    // The pairs carry the addresses of the label members, so the loop both creates a label and
    // stores it where showRow will find it.
    for (auto [label, caption] : {std::pair{&lblMarca, u"MARCA"_s}, {&lblDepartamento, u"DEPARTAMENTO"_s}, {&lblEndereco, u"ENDEREÇO"_s}}) {
        boxes->addWidget(new QLabel(caption, this));
        *label = new QLabel(this);
        (*label)->setFrameShape(QFrame::Panel);
        boxes->addWidget(*label, 1);
    }
    v->addLayout(boxes);
    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    // the first panel names the window when it shows
    auto* first = new QLabel(status);
    first->setObjectName(u"panel0"_s);
    status->addWidget(first);
    status->addWidget(new QLabel(u"F2 - LANÇAR ITENS   F7 - FILIAIS"_s, status));
    v->addWidget(status);
}

// Clears the text boxes on show but keeps the grid, its rows and the check boxes. A dialog shown
// again with results therefore starts in the grid, a fresh one in the code box.
void TfrmPesquisaProduto::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    nucleoui::ShowFormInStatusBar(m_rules.console().nucleo(), findChild<QStatusBar*>(), this);
    for (QLineEdit* b : {txtCod_Produto, txtLinha, txtRef, txtCor, txtTamanho, txtMarca, txtDepto, txtSetor, txtPreco})
        b->clear();
    if (dbgprodutos->rowCount() > 0)
        dbgprodutos->setFocus();
    else
        txtCod_Produto->setFocus();
}

// Gathers the boxes and check marks into one query and shows the answer. It is reached by Enter on
// one of the three stock check boxes.
void TfrmPesquisaProduto::pesquisar()
{
    nfe::NFeEntry::ProductQuery q;
    q.code = txtCod_Produto->text();
    q.product = txtLinha->text();
    q.reference = txtRef->text();
    q.colour = txtCor->text();
    q.size = txtTamanho->text();
    q.brand = txtMarca->text();
    q.department = txtDepto->text();
    q.sector = txtSetor->text();
    q.price = txtPreco->text();
    q.negatives = ckNegativos->isChecked();
    q.zeros = ckZerados->isChecked();
    q.positives = ckPositivos->isChecked();
    q.movement = m_movement;
    // If the search throws, m_rows has not been assigned yet, so the grid still matches the rows
    // of the previous search and F2 keeps working on them.
    try {
        m_rows = m_rules.SearchProducts(q);
    } catch (const std::invalid_argument&) {
        prompts::warning(u"VALOR NUMÉRICO INVÁLIDO"_s, Tmsn::defaultCaption());
        txtPreco->setFocus();
        return;
    }
    dbgprodutos->setRowCount(m_rows.count());
    for (int r = 0; r < m_rows.count(); ++r) {
        const QSqlRecord& rec = m_rows.rows[r];
        // A sale price of zero or less marks the row: its five cells get a cyan background. The
        // cell order below has to follow the header labels set in the constructor.
        const bool noPrice = !Money::fromDb(rec.value(u"PrecoVenda"_s)).isPositive();
        const QStringList cells{rec.value(u"Codprd"_s).toString(), rec.value(u"Produto"_s).toString(),
                                Money::fromDb(rec.value(u"Prccom"_s)).format(), Money::fromDb(rec.value(u"PrecoVenda"_s)).format(),
                                Money::fromDb(rec.value(u"Disponivel"_s)).format(u"####0.00")};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (noPrice) {
                item->setBackground(QColor(Qt::cyan));
                item->setForeground(palette().color(QPalette::ButtonText));
            }
            dbgprodutos->setItem(r, c, item);
        }
    }
    dbgprodutos->setFocus();
    if (m_rows.count() > 0)
        dbgprodutos->setCurrentCell(0, 0);
}

// Shows brand, department and address of the given row. The row can be -1 when the grid has no
// current cell, and the labels are then emptied.
void TfrmPesquisaProduto::showRow(int row)
{
    const bool valid = row >= 0 && row < m_rows.count();
    lblMarca->setText(valid ? m_rows.rows[row].value(u"Descri"_s).toString() : QString());
    lblDepartamento->setText(valid ? m_rows.rows[row].value(u"nomseg"_s).toString() : QString());
    lblEndereco->setText(valid ? m_rows.rows[row].value(u"Endereco"_s).toString() : QString());
}

// Hands over the whole search result, not just the current row, and keeps the outcome in m_added
// before closing as accepted.
void TfrmPesquisaProduto::AddItems()
{
    m_added = m_rules.AddSearchedProducts(m_rows, m_movement, m_context, m_series, m_number);
    accept();
}

// The order of the tests matters: the branch grid's Escape must come before the general one, and
// the product grid's keys are settled before Enter is treated as a step between boxes.
bool TfrmPesquisaProduto::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    // Here Escape closes only the branch grid and returns to the products; the dialog stays open.
    if (watched == grdFiliais && k->key() == Qt::Key_Escape) {
        grdFiliais->hide();
        dbgprodutos->setFocus();
        return true;
    }
    if (k->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (watched == dbgprodutos) {
        if (k->key() == Qt::Key_F2) {
            AddItems();
            return true;
        }
        if (k->key() == Qt::Key_F7) {
            grdFiliais->setVisible(!grdFiliais->isVisible());
            return true;
        }
        return QDialog::eventFilter(watched, e);
    }
    if (enter) {
        if (watched == ckNegativos || watched == ckZerados || watched == ckPositivos) {
            pesquisar();
            return true;
        }
        // Checks the price before leaving its box, and keeps the focus there if it does not parse.
        // For example 1.234,50 is tested as 1234.50. A blank price passes, as no price was asked
        // for.
        if (watched == txtPreco && !txtPreco->text().trimmed().isEmpty()
            && !Money::parseSql(QString(txtPreco->text().trimmed()).remove(u'.').replace(u',', u'.'))) {
            prompts::warning(u"VALOR NUMÉRICO INVÁLIDO"_s, Tmsn::defaultCaption());
            return true;
        }
        // From the price box this leads to the stock check boxes, where the next Enter starts the
        // search.
        focusNextChild();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace nfeui
