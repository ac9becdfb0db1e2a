/*
 * Edits one product through widgets that mirror m_rules.f, while ProductRegister holds the data
 * and the decisions. Most actions run the same cycle: pull copies the widgets into the fields, a
 * rule works on them, push writes the fields back; without the pull a rule sees old text, without
 * the push its changes stay hidden. build fills the maps from boxes to fields that this cycle and
 * the event filter share, and the first showEvent loads the product. The event filter turns Enter
 * into a box's entry rule and loss of focus into its exit rule, and moves the focus by their
 * answer.
 */
#include "backoffice/catalogue/ui/TfrmCadastroProduto.h"
#include "core/ui/NucleoWidgets.h"
#include "core/ui/FormKeys.h"

#include "backoffice/catalogue/ui/ProductLookupWindows.h"
#include "backoffice/registers/ui/Tfrmcadauxiliares.h"
#include "backoffice/stock/ui/TfrmFormaPrecoConstrucao.h"

#include "core/TNucleo.h"

#include <QCheckBox>
#include "core/Prompt.h"
#include <QPixmap>
#include <QImage>
#include <QFileDialog>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QHeaderView>
#include <QApplication>
#include <QSignalBlocker>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using Field = ProductRegister::Field;
using Fields = ProductRegister::Fields;

namespace {
// The field names are looked up in the records of kitComponents, and the grid's rows follow that
// list one to one, so a grid row can be passed to the rules as it is.
const QList<catalogueui::GridColumn> kKitColumns = {
    {"CÓDIGO", "Cod_ProdutoK"}, {"DESCRIÇÃO DO ITEM", "ProdutoK"}, {"QTD.", "quantidade", "0.00"}, {"UND.", "undK"},
    {"LINHA", "codlinK"},       {"CUSTO", "PrecoCompra", "0.00"},    {"VENDA", "PrecoVenda", "0.00"}};
// Position of QTD. in kKitColumns, counted from 0. It has to move with that entry, since the
// typed-quantity handler, the read-only flags and the focus after an added component rely on it.
const int kKitQuantityColumn = 2;
}

TfrmCadastroProduto::TfrmCadastroProduto(TNucleo& nucleo, TdtmProduto& produto, ProductRegister::Options options, QWidget* parent)
    : QDialog(parent), m_rules(nucleo, produto, std::move(options))
{
    setObjectName(u"frmCadastroProduto"_s);
    setWindowTitle(u"Marlune"_s);
    build();
    // Lets the rules ask for the register behind a field without knowing any window.
    m_rules.openRegister = [this](Field f) { openRegisterOf(f); };
}

// A page shown once stays a child of the tab widget even after removeTab and is deleted along with
// it; the test for a parent keeps such a page from being deleted twice.
TfrmCadastroProduto::~TfrmCadastroProduto()
{
    // The kit and grade pages belong to the tabs only while a product shows
    // them; one never shown has no parent to delete it.
    for (QWidget* page : {m_kitTab, m_gradeTab})
        if (page && !page->parent())
            delete page;
}

void TfrmCadastroProduto::openRegisterOf(Field f)
{
    // brands are the manufacturers' screen (through the dispatcher, with its
    // right); departments and sections the auxiliary registers with that
    // page alone; the pick lists are read again afterwards
    using Page = Tfrmcadauxiliares::Page;
    if (f == Field::Brand) {
        if (openScreen)
            openScreen(1002);
    } else {
        // Whatever is neither brand nor department opens the sections page.
        const Page page = f == Field::Department ? Page::Departments : Page::Sections;
        ShowAuxiliaryPages(m_rules.nucleo(), {page}, page, this);
    }
    // Saves what has been typed before the lists are read again, because push below writes the
    // fields over the widgets.
    pull();
    if (f == Field::Brand)
        m_rules.ReopenBrands();
    m_rules.ReopenDepartments();
    m_rules.ReopenSections();
    push();
    // the register keeps the keyboard again (a window closed over it leaves
    // none in front); the brand box takes the focus once it has brands
    raise();
    activateWindow();
    // Entry 0 of the list is the blank choice fillChoices adds, so a count above 1 means at least
    // one brand.
    if (f != Field::Brand || m_brand->count() > 1)
        focusField(f);
}

void TfrmCadastroProduto::SetOpenMode(const QString& store, const QString& barcode, int mode)
{
    m_rules.SetOpenMode(store, barcode, mode);
}

namespace {

// A "..." button right of its box, in the box's cell.
void besideBox(QGridLayout* grid, QLineEdit* box, QPushButton* button)
{
    // The place has to be read before removeWidget, after which the layout no longer knows the
    // box. Removing it from the layout does not delete it, and the new cell takes over its row and
    // column.
    const int at = grid->indexOf(box);
    int row = 0, col = 0, rows = 0, cols = 0;
    grid->getItemPosition(at, &row, &col, &rows, &cols);
    grid->removeWidget(box);
    auto* cell = new QHBoxLayout;
    cell->setSpacing(2);
    cell->addWidget(box, 1);
    cell->addWidget(button);
    grid->addLayout(cell, row, col);
}

} // namespace

// The order of the steps matters: boxes are made first, then the "..." buttons, which find their
// box through m_edits, and last the tab order, which finds widgets by object name. It runs once,
// from the constructor.
void TfrmCadastroProduto::build()
{
    auto* main = new QVBoxLayout(this);
    // the whole register, the grain dealers' too, within a 768-line screen
    main->setSpacing(4);
    main->setContentsMargins(6, 6, 6, 2);
    auto* heading = new QLabel(u"CADASTRO  DE  PRODUTOS"_s);
    heading->setStyleSheet(u"color: red; font-weight: bold; font-size: 14pt;"_s);
    main->addWidget(heading);

    // A row of fields takes two layout rows: field row 1 has its captions in layout row 2 and its
    // boxes in row 3. Each box goes into three maps: m_edits leads from field to box, m_fieldOf
    // from box to field, and m_member from box to the member of Fields that pull and push copy.
    // The caption becomes the object name the tab order looks for.
    auto addEdit = [this](QGridLayout* g, int row, int col, const QString& caption, Field f, QString Fields::*member,
                          int length = 13, QList<QWidget*>* group = nullptr) {
        auto* label = new QLabel(caption);
        auto* e = new QLineEdit;
        e->setMaxLength(length);
        e->setObjectName(caption);
        g->addWidget(label, row * 2, col);
        g->addWidget(e, row * 2 + 1, col);
        e->installEventFilter(this);
        m_edits.insert(f, e);
        m_fieldOf.insert(e, f);
        m_member.insert(e, member);
        if (group)
            *group << e;
        return e;
    };

    // header
    auto* header = new QGridLayout;
    header->addWidget(new QLabel(u"CÓDIGO"_s), 0, 0);
    m_code = new QLabel(u"000000"_s);
    m_code->setObjectName(u"CÓDIGO"_s);
    m_code->setStyleSheet(u"font-weight: bold;"_s);
    header->addWidget(m_code, 1, 0);
    m_description = addEdit(header, 0, 1, u"*DESCRIÇÃO"_s, Field::Description, &Fields::description, 60);
    m_reference = addEdit(header, 0, 2, u"*REFERÊNCIA / APRESENTAÇÃO"_s, Field::Reference, &Fields::reference, 60);
    header->addWidget(new QLabel(u"*UND"_s), 0, 3);
    m_unit = new QComboBox;
    m_unit->setObjectName(u"*UND"_s);
    header->addWidget(m_unit, 1, 3);
    header->setColumnStretch(1, 3);
    header->setColumnStretch(2, 3);
    main->addLayout(header);

    m_tabs = new QTabWidget;
    main->addWidget(m_tabs, 1);

    // "Dados do produto"
    auto* data = new QWidget;
    auto* dataLayout = new QVBoxLayout(data);
    dataLayout->setSpacing(4);
    dataLayout->setContentsMargins(6, 4, 6, 4);
    auto* classification = new QGridLayout;
    // Holds the addresses of the member pointers, so the loop can create each box and store it in
    // its member.
    const std::pair<const char*, QComboBox**> picks[] = {
        {"MARCA", &m_brand}, {"DEPARTAMENTO", &m_department}, {"SEÇÃO", &m_section}};
    int col = 0;
    for (const auto& [caption, box] : picks) {
        classification->addWidget(new QLabel(QString::fromUtf8(caption)), 0, col);
        *box = new QComboBox;
        (*box)->setObjectName(QString::fromUtf8(caption));
        (*box)->installEventFilter(this);
        auto* pick = new QHBoxLayout;
        pick->addWidget(*box, 1);
        auto* button = new QPushButton(u"..."_s);
        button->setFocusPolicy(Qt::NoFocus);
        button->setMaximumWidth(30);
        // The field follows from the column, so the entries of picks have to stay in the order
        // brand, department, section.
        const Field f = col == 0 ? Field::Brand : col == 1 ? Field::Department : Field::Section;
        connect(button, &QPushButton::clicked, this, [this, f] { openRegisterOf(f); });
        m_registerButtons.insert(f, button);
        pick->addWidget(button);
        classification->addLayout(pick, 1, col++);
    }
    dataLayout->addLayout(classification);

    auto* stock = new QGridLayout;
    addEdit(stock, 0, 0, u"CÓD.BARRAS EMB."_s, Field::Barcode, &Fields::barcode, 20);
    addEdit(stock, 0, 1, u"QTD. EMB."_s, Field::PackQuantity, &Fields::packQuantity);
    addEdit(stock, 0, 2, u"ESTOQUE"_s, Field::Stock, &Fields::stock);
    addEdit(stock, 0, 3, u"MÍNIMO"_s, Field::Minimum, &Fields::minimum);
    addEdit(stock, 0, 4, u"MÁXIMO"_s, Field::Maximum, &Fields::maximum);
    addEdit(stock, 0, 5, u"LOCALIZAÇÃO"_s, Field::None, &Fields::location, 50);
    // The location has no rule of its own. It was added under Field::None and is taken out of
    // m_edits and m_fieldOf again, but stays in m_member, so pull and push still carry it. The
    // event filter knows it by exactly this difference.
    m_fieldOf.remove(m_edits.take(Field::None));
    auto* barcodeButton = new QPushButton(u"..."_s);
    barcodeButton->setObjectName(u"btnCodeBar"_s);
    barcodeButton->setFocusPolicy(Qt::NoFocus);
    barcodeButton->setMaximumWidth(30);
    besideBox(stock, m_edits.value(Field::Barcode), barcodeButton);
    // The texts are pulled first so that the push after the new barcode does not put older values
    // back over what was just typed.
    connect(barcodeButton, &QPushButton::clicked, this, [this] {
        pull();
        m_rules.GenerateBarcode();
        push();
    });
    dataLayout->addLayout(stock);

    auto* taxBox = new QGroupBox(u"Tributos"_s);
    auto* tax = new QGridLayout(taxBox);
    m_taxWidgets << taxBox;
    const struct {
        const char* caption;
        Field field;
        QString Fields::*member;
        int length;
    } taxes[] = {
        // in the order Enter walks them (the base reduction last), row by row
        {"*NCM / NBS", Field::Ncm, &Fields::ncm, 8},     {"*CEST", Field::Cest, &Fields::cest, 8},
        {"*ORIG.", Field::Origin, &Fields::origin, 1},   {"*CST", Field::CstIcms, &Fields::cstIcms, 2},
        {"ICMS", Field::Icms, &Fields::icms, 6},          {"II", Field::Ii, &Fields::ii, 6},
        {"*CST IPI", Field::CstIpi, &Fields::cstIpi, 2}, {"IPI", Field::Ipi, &Fields::ipi, 6},
        {"*CST PIS", Field::CstPis, &Fields::cstPis, 2}, {"PIS", Field::Pis, &Fields::pis, 6},
        {"*CST COFINS", Field::CstCofins, &Fields::cstCofins, 2}, {"COFINS", Field::Cofins, &Fields::cofins, 6},
        {"CSOSN", Field::Csosn, &Fields::csosn, 4},       {"SIMPLES", Field::Simples, &Fields::simples, 6},
        {"ISS", Field::Iss, &Fields::iss, 6},             {"BC(%)", Field::BaseReduction, &Fields::baseReduction, 6},
    };
    int i = 0;
    for (const auto& t : taxes) {
        // Eight fields to a row: PIS, entry 9, lands in row 9 / 8 = 1 and column 9 % 8 = 1.
        // Passing m_taxWidgets is what puts a box under SetTaxFieldsEnabled.
        addEdit(tax, i / 8, i % 8, QString::fromUtf8(t.caption), t.field, t.member, t.length, &m_taxWidgets);
        ++i;
    }
    m_ncmButton = new QPushButton(u"..."_s);
    m_ncmButton->setObjectName(u"sbNCM"_s);
    m_ncmButton->setFocusPolicy(Qt::NoFocus);
    m_ncmButton->setMaximumWidth(30);
    besideBox(tax, m_edits.value(Field::Ncm), m_ncmButton);
    m_taxWidgets << m_ncmButton;
    // Only the text of the box changes here; the field follows at the next pull. A cancelled
    // picker or an empty choice leaves the old NCM in place.
    connect(m_ncmButton, &QPushButton::clicked, this, [this] {
        TfrmListaNCM picker(m_rules.nucleo(), this);
        if (picker.exec() == QDialog::Accepted && !picker.chosenNcm().isEmpty())
            m_edits.value(Field::Ncm)->setText(picker.chosenNcm());
    });
    dataLayout->addWidget(taxBox);

    auto* priceBox = new QGroupBox(u"Tabela de Preços"_s);
    auto* prices = new QGridLayout(priceBox);
    m_priceWidgets << priceBox;
    const struct {
        const char* caption;
        Field field;
        QString Fields::*member;
    } priceFields[] = {
        {"CUSTO", Field::Cost, &Fields::cost},
        {"MARGEM", Field::Margin, &Fields::margin},           {"VAREJO", Field::Price, &Fields::price},
        {"COMISSÃO", Field::Commission, &Fields::commission}, {"DESC. %", Field::DiscountPercent, &Fields::discountPercent},
        {"DESC. R$", Field::DiscountValue, &Fields::discountValue},
        {"MARGEM 02", Field::Margin2, &Fields::margin2},      {"TABELA 02", Field::Price2, &Fields::price2},
        {"COMISSÃO 02", Field::Commission2, &Fields::commission2},
        {"MARGEM 03", Field::Margin3, &Fields::margin3},      {"TABELA 03", Field::Price3, &Fields::price3},
        {"COMISSÃO 03", Field::Commission3, &Fields::commission3},
        {"MARGEM 04", Field::Margin4, &Fields::margin4},      {"TABELA 04", Field::Price4, &Fields::price4},
        {"COMISSÃO 04", Field::Commission4, &Fields::commission4},
    };
    i = 0;
    for (const auto& p : priceFields) {
        // Six fields to a row: MARGEM 03, entry 9, lands in row 1, column 3. The list passed at
        // the end puts the box under SetPriceFieldsEnabled.
        addEdit(prices, i / 6, i % 6, QString::fromUtf8(p.caption), p.field, p.member, 13, &m_priceWidgets);
        ++i;
    }
    m_costButton = new QPushButton(u"..."_s);
    m_costButton->setFocusPolicy(Qt::NoFocus);
    m_costButton->setMaximumWidth(30);
    besideBox(prices, m_edits.value(Field::Cost), m_costButton);
    m_priceWidgets << m_costButton;
    dataLayout->addWidget(priceBox);
    // In other builds the two weights have no box. pull then leaves their fields as they were
    // loaded, m_edits.value gives null for them, and the tab order passes their names by.
    if (m_rules.grainDealer()) {
        // the grain dealers' form: weights, and groups without captions
        taxBox->setTitle(QString());
        priceBox->setTitle(QString());
        auto* weights = new QGridLayout;
        addEdit(weights, 0, 0, u"PESO BRUTO"_s, Field::GrossWeight, &Fields::grossWeight);
        addEdit(weights, 0, 1, u"PESO  LIQUIDO"_s, Field::NetWeight, &Fields::netWeight);
        dataLayout->addLayout(weights);
    }

    auto* flags = new QGridLayout;
    const struct {
        const char* caption;
        bool Fields::*member;
    } ticks[] = {
        {"FRACIONADO", &Fields::fractioned}, {"BALANÇA", &Fields::scale},          {"PREÇO VARIÁVEL", &Fields::variablePrice},
        {"KITS", &Fields::kit},              {"GRADE", &Fields::grade},           {"PROMOÇÃO", &Fields::promotion},
        {"FÓRMULA", &Fields::formula},       {"USO CONTÍNUO", &Fields::continuousUse}, {"CONTROLADO", &Fields::controlled},
        {"INFORMAR CRM", &Fields::askCrm},   {"Atualizar todas as lojas", &Fields::updateAllStores},
    };
    i = 0;
    for (const auto& t : ticks) {
        auto* c = new QCheckBox(QString::fromUtf8(t.caption));
        c->setObjectName(QString::fromUtf8(t.caption));
        // The map ties a tick box to its bool member, so a new entry in ticks is carried by pull
        // and push without further code.
        m_ticks.insert(c, t.member);
        flags->addWidget(c, i / 6, i % 6);
        // KITS and GRADE are recognised by their member, not by their caption, so the captions can
        // change freely. Both have to be found before the connects below use them.
        if (t.member == &Fields::kit)
            m_kits = c;
        if (t.member == &Fields::grade)
            m_grade = c;
        ++i;
    }
    // This answers a click by the operator. push sets the ticks with their signals blocked, so
    // showEvent has to call refreshTabs itself after loading.
    connect(m_kits, &QCheckBox::toggled, this, [this] { refreshTabs(); });
    connect(m_grade, &QCheckBox::toggled, this, [this] { refreshTabs(); });
    auto* days = new QGridLayout;
    addEdit(days, 0, 0, u"QTD DIAS PARA VENCIMENTO"_s, Field::DaysToExpiry, &Fields::daysToExpiry);
    m_prices = new QPushButton(u"Preços por Lojas"_s);
    // A click here does not take the focus from the box being edited and so does not set off its
    // exit rule.
    m_prices->setFocusPolicy(Qt::NoFocus);
    days->addWidget(m_prices, 1, 1);
    m_lastUpdate = new QLabel(u"ÚLTIMA ATUALIZAÇÃO:"_s);
    days->addWidget(m_lastUpdate, 1, 2);
    dataLayout->addLayout(flags);
    dataLayout->addLayout(days);
    m_tabs->addTab(data, u"Dados do produto"_s);

    auto* spec = new QWidget;
    auto* specLayout = new QVBoxLayout(spec);
    specLayout->addWidget(new QLabel(u"Detalhamento de onde e como o produto pode ser usado"_s));
    m_application = new QPlainTextEdit;
    specLayout->addWidget(m_application);
    specLayout->addWidget(new QLabel(u"Equivalente"_s));
    m_equivalent = new QLineEdit;
    m_equivalent->setMaxLength(20);
    specLayout->addWidget(m_equivalent);
    m_photo = new QLineEdit;
    m_photo->setObjectName(u"caminhoFoto"_s);
    m_photo->setMaxLength(250);
    specLayout->addWidget(m_photo);
    auto* photoPanel = new QGroupBox(u"FOTO DO PRODUTO"_s);
    auto* photoLayout = new QVBoxLayout(photoPanel);
    m_picture = new QLabel;
    m_picture->setObjectName(u"imgFoto"_s);
    m_picture->setScaledContents(true);   // stretched over the panel
    m_picture->setMinimumSize(160, 120);
    photoLayout->addWidget(m_picture, 1);
    m_savePhoto = new QCheckBox(u"Grava Foto"_s);
    photoLayout->addWidget(m_savePhoto);
    specLayout->addWidget(photoPanel, 1);
    // Kept as a member function object, so another way of choosing the file can be put in its
    // place; the handler below treats an empty name as cancelled.
    choosePhotoFile = [this] {
        return QFileDialog::getOpenFileName(this, u"FOTO DO PRODUTO"_s, QString(),
                                            u"Imagens (*.png *.jpg *.jpeg *.bmp *.gif);;Todos os arquivos (*)"_s);
    };
    // The tick box works as a button: ticking it asks for a picture, shows it and puts its path in
    // the path box, from where pull takes it into the fields.
    connect(m_savePhoto, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            return;
        const QString chosen = choosePhotoFile ? choosePhotoFile() : QString();
        if (!chosen.isEmpty()) {
            // The picture is read before its path is accepted, so a file Qt cannot read leaves
            // both the old path and the old picture in place.
            const QImage picture(chosen);
            if (picture.isNull())
                prompts::error(u"Ocorreu algum Tipo de Erro!!!\r\nTente Novamente!!!"_s);
            else {
                m_picture->setPixmap(QPixmap::fromImage(picture));
                m_photo->setText(chosen);
            }
        }
        // Blocked so that taking the tick off does not run this handler again.
        const QSignalBlocker block(m_savePhoto);
        m_savePhoto->setChecked(false);   // unticked again in every case
    });
    m_tabs->addTab(spec, u"Especificações Tecnicas"_s);

    m_observation = new QPlainTextEdit;
    m_observation->setObjectName(u"edObsLinha"_s);
    m_observation->installEventFilter(this);
    m_tabs->addTab(m_observation, u"Observação"_s);
    // the product's record is keyed on "Dados do produto" (its tab order
    // ends at SALVAR); the specification and the observation are opened
    // by their tabs
    formkeys::outsideTheRecord(spec);
    formkeys::outsideTheRecord(m_observation);
    // Made without a parent; refreshTabs adds it to the tabs while KITS is ticked. Searches from
    // the dialog with findChild do not reach its widgets before that, so the code box and the grid
    // get their event filter directly.
    m_kitTab = new QWidget;
    auto* kitLayout = new QVBoxLayout(m_kitTab);
    auto* kitRow = new QHBoxLayout;
    m_kitCode = new QLineEdit;
    m_kitCode->setObjectName(u"kitCode"_s);
    m_kitCode->setMaxLength(40);
    m_kitCode->installEventFilter(this);
    m_kitAdd = new QPushButton(u"Adicionar"_s);
    auto* kitSearch = new QPushButton(u"..."_s);
    kitRow->addWidget(m_kitCode);
    kitRow->addWidget(kitSearch);
    kitRow->addWidget(m_kitAdd);
    // A product found by the search goes in through the Adicionar button, the same way as a typed
    // code.
    connect(kitSearch, &QPushButton::clicked, this, [this] {
        TfrmLinhasEstoqPesquisa search(m_rules.nucleo(), this);
        search.exec();
        if (search.chosen()) {
            m_kitCode->setText(search.GetSelectedCode());
            m_kitAdd->click();
        }
    });
    kitLayout->addLayout(kitRow);
    m_kitGrid = catalogueui::makeGrid(kKitColumns);
    m_kitGrid->installEventFilter(this);
    // the quantity is typed in the grid (the other columns are read-only)
    m_kitGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Only quantities typed by the operator should reach the rule: fillGrid and showKit block the
    // grid's signals while they write.
    connect(m_kitGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() != kKitQuantityColumn)
            return;
        // Row and text are copied now, because a redraw before the timer fires would delete the
        // item behind the pointer.
        const int row = item->row();
        const QString text = item->text();
        // written once the grid's editor is done with the item
        QTimer::singleShot(0, this, [this, row, text] {
            // Asked before the redraw. An operator who has clicked somewhere else in the meantime
            // keeps the focus there instead of being sent to the code box.
            const bool inGrid = m_kitGrid->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == m_kitGrid;
            pull();
            m_rules.SetKitQuantity(row, text);
            push();
            showKit();
            // posted from the grid: on to the component code
            if (inGrid)
                m_kitCode->setFocus();
        });
    });
    kitLayout->addWidget(m_kitGrid, 1);
    auto* totals = new QHBoxLayout;
    m_kitCost = new QLabel;
    m_kitPrice = new QLabel;
    totals->addWidget(m_kitCost);
    totals->addWidget(m_kitPrice);
    kitLayout->addLayout(totals);
    kitLayout->addWidget(new QLabel(u"DEL - EXCLUIR ITEM"_s));
    connect(m_kitAdd, &QPushButton::clicked, this, [this] {
        pull();
        // Trimmed and in capitals, " ab12 " becomes "AB12". The same form goes to the rule and
        // into the comparison below, so the row can be found again.
        const QString code = m_kitCode->text().trimmed().toUpper();
        m_rules.AddKitComponent(code);
        push();
        showKit();
        // The box is emptied whatever the rule did with the code. If no row carries the code
        // afterwards, the loop finds nothing and the focus is not moved.
        m_kitCode->clear();
        // added now or listed already: on to its quantity
        const QList<QSqlRecord>& rows = m_rules.kitComponents();
        for (int r = 0; r < rows.size(); ++r)
            if (rows.at(r).value(u"Cod_ProdutoK"_s).toString().trimmed() == code) {
                m_kitGrid->setFocus();
                m_kitGrid->setCurrentCell(r, kKitQuantityColumn);
                break;
            }
    });
    auto* decompose = new QCheckBox(u"DECOMPOR NA VENDA"_s);
    // Entered in m_ticks like the boxes of the first page, so the flag is read and written even
    // while the kit page is not among the tabs.
    m_ticks.insert(decompose, &Fields::decomposeOnSale);
    kitLayout->addWidget(decompose);
    m_gradeTab = new QWidget;

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_save = new QPushButton(u"&SALVAR"_s);
    m_close = new QPushButton(u"&FECHAR"_s);
    // closing never runs the exit checks of the box being left
    m_close->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    main->addLayout(buttons);
    auto* status = new QStatusBar;
    // the database worked on, never the window's inner name
    if (TNucleo* n = TNucleo::instance())
        nucleoui::ShowFormInStatusBar(*n, status, this);
    main->addWidget(status);

    // The specification is loaded when its tab is opened, not with the product. The pull before it
    // keeps push from writing older values over text typed on the other pages. Connected after the
    // pages were added, so adding them does not set it off.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this, spec](int index) {
        if (m_tabs->widget(index) == spec && m_rules.shown()) {
            pull();
            m_rules.LoadSpecification();
            push();
        }
        showPhoto();   // every change of tab refreshes the photo
    });
    connect(m_save, &QPushButton::clicked, this, &TfrmCadastroProduto::btnSalvarClick);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // Prices can be changed from the store window, so the register's values are taken from the
    // rules again once it closes.
    connect(m_prices, &QPushButton::clicked, this, [this] {
        TfrmExibeVariosPrecos form(m_rules.nucleo(), m_rules.f.code, m_rules.options().segment, this);
        form.exec();
        GetValoresCadastroProduto();
    });
    // Kept in a member like choosePhotoFile, so the dialog can be replaced; the cost button always
    // goes through it.
    openPriceFormation = [this] { ShowPriceFormation(m_rules.nucleo(), PriceFormationValues::instance(), this); };
    // The order is fixed: pull gives the rules the current cost, PreparePriceFormation fills the
    // shared values, the dialog changes them, TakePriceFormation reads them back and push shows
    // the result. If the preparation refuses, the dialog is skipped, but the focus still goes to
    // the box the rules name.
    connect(m_costButton, &QPushButton::clicked, this, [this] {
        pull();
        if (m_rules.PreparePriceFormation()) {
            // the dialog works over the program-wide values the rules primed
            openPriceFormation();
            m_rules.TakePriceFormation();
        }
        push();
        focusField(m_rules.focus());
        if (m_rules.focus() == Field::Price)
            m_edits.value(Field::Price)->selectAll();
    });
    // the register's tab order, which Enter follows; "Preços por Lojas"
    // stands outside it, the "..." buttons after their boxes (a box a build
    // lacks is passed by)
    static const char* const order[] = {
        "*DESCRIÇÃO", "*REFERÊNCIA / APRESENTAÇÃO", "*UND", "MARCA", "DEPARTAMENTO", "SEÇÃO", "CÓD.BARRAS EMB.", "QTD. EMB.",
        "ESTOQUE", "MÍNIMO", "MÁXIMO", "LOCALIZAÇÃO", "*NCM / NBS", "*CEST", "*ORIG.", "*CST", "ICMS", "II", "*CST IPI", "IPI",
        "*CST PIS", "PIS", "*CST COFINS", "COFINS", "CSOSN", "SIMPLES", "ISS", "BC(%)", "CUSTO", "MARGEM", "VAREJO", "COMISSÃO",
        "DESC. %", "DESC. R$", "MARGEM 02", "TABELA 02", "COMISSÃO 02", "MARGEM 03", "TABELA 03", "COMISSÃO 03", "MARGEM 04",
        "TABELA 04", "COMISSÃO 04", "PESO BRUTO", "PESO  LIQUIDO", "FRACIONADO", "BALANÇA", "PREÇO VARIÁVEL", "KITS", "GRADE",
        "PROMOÇÃO", "FÓRMULA", "USO CONTÍNUO", "CONTROLADO", "INFORMAR CRM", "Atualizar todas as lojas",
        "QTD DIAS PARA VENCIMENTO"};
    // Ties each widget found to the one before it. The names have to match the object names to the
    // letter, as in "PESO  LIQUIDO" with its two spaces; a name that does not match is passed over
    // without a sign and its box drops out of this chain.
    QWidget* previous = nullptr;
    for (const char* name : order) {
        QWidget* w = findChild<QWidget*>(QString::fromUtf8(name));
        if (!w || (m_kitTab && m_kitTab->isAncestorOf(w)))
            continue;
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    if (previous) {
        // SALVAR follows the last box found, so Enter on that box leads to saving.
        setTabOrder(previous, m_save);
        setTabOrder(m_save, m_close);
    }
    // each "..." right after its box: Tab from the box reaches it (Enter
    // or Space presses it, as F4 in the box does) and Enter walks past it
    for (Field f : {Field::Brand, Field::Department, Field::Section})
        formkeys::pickerButton(m_registerButtons.value(f), f == Field::Brand ? static_cast<QWidget*>(m_brand)
                                                          : f == Field::Department ? m_department : m_section);
    // This button has no member of its own and is found by its object name.
    formkeys::pickerButton(findChild<QPushButton*>(u"btnCodeBar"_s), m_edits.value(Field::Barcode));
    formkeys::pickerButton(m_ncmButton, m_edits.value(Field::Ncm));
    formkeys::pickerButton(m_costButton, m_edits.value(Field::Cost));
    // Enter moves on from the lists and the tick boxes as from the boxes
    for (QComboBox* c : findChildren<QComboBox*>())
        c->installEventFilter(this);
    for (QCheckBox* c : findChildren<QCheckBox*>())
        c->installEventFilter(this);
    // Event filters are in place from the first box on, so until this is set eventFilter passes
    // events through untouched and does not reach for widgets still to be made.
    m_built = true;
}

// Loads the product at the first show, not in the constructor, so a caller can still call
// SetOpenMode in between. Once m_rules.shown() is true, showing the window again leaves the typed
// values alone.
void TfrmCadastroProduto::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_rules.shown())
        return;
    resize(820, 566);
    m_rules.Show();
    // The units have to be in the list before push looks for f.unit. Otherwise the box would stay
    // blank and the next pull would empty the product's unit.
    m_unit->clear();
    m_unit->addItem(QString());
    m_unit->addItems(m_rules.units());
    push();
    // Needed here because push sets KITS and GRADE without their signals; it also has to follow
    // m_rules.Show, as it does nothing before the product is loaded.
    refreshTabs();
    m_tabs->setCurrentIndex(0);
    showPhoto();
    m_description->setFocus();
}

// There is no pull before it: afterwards the widgets show what the rules hold, not what was typed
// since the last pull.
void TfrmCadastroProduto::GetValoresCadastroProduto()
{
    m_rules.GetValoresCadastroProduto();
    push();
}

// Rebuilds the list each time, with the text shown and the code kept as item data, which is what
// pull reads back.
void TfrmCadastroProduto::fillChoices(QComboBox* box, const QList<ProductRegister::Choice>& choices, const QString& code)
{
    const QSignalBlocker block(box);
    box->clear();
    box->addItem(QString(), QString());
    for (const ProductRegister::Choice& c : choices)
        box->addItem(c.text, c.code);
    // findData gives -1 for a code that is not in the list, and the blank entry 0 is chosen
    // instead; the next pull then stores an empty code.
    box->setCurrentIndex(std::max(0, box->findData(code)));
}

// Copies the widgets into m_rules.f. The two maps give the member for each box and tick, so a
// field made by addEdit needs no line here. Call it before a rule that reads or changes the
// fields.
void TfrmCadastroProduto::pull()
{
    Fields& f = m_rules.f;
    for (auto it = m_member.begin(); it != m_member.end(); ++it)
        f.*(it.value()) = it.key()->text();
    for (auto it = m_ticks.begin(); it != m_ticks.end(); ++it)
        f.*(it.value()) = it.key()->isChecked();
    f.unit = m_unit->currentText();
    // The three classification lists give their code from the item data; the unit above is its own
    // text.
    f.brand = m_brand->currentData().toString();
    f.department = m_department->currentData().toString();
    f.section = m_section->currentData().toString();
    f.observation = m_observation->toPlainText();
    f.application = m_application->toPlainText();
    f.equivalent = m_equivalent->text();
    f.photoPath = m_photo->text();
}

// Writes m_rules.f into the widgets and then sets which groups can be edited, as the rules now see
// it. It runs after almost every rule, often while the operator is in a box, so it has to disturb
// the widgets as little as possible.
void TfrmCadastroProduto::push()
{
    const Fields& f = m_rules.f;
    m_code->setText(f.code);
    // Equal texts are skipped because setText moves the cursor to the end and drops the selection,
    // which would be felt in the box being typed in.
    for (auto it = m_member.begin(); it != m_member.end(); ++it)
        if (it.key()->text() != f.*(it.value()))
            it.key()->setText(f.*(it.value()));
    for (auto it = m_ticks.begin(); it != m_ticks.end(); ++it) {
        // A toggle signal would run refreshTabs in the middle of this push, and its own pull would
        // read back widgets not written yet.
        const QSignalBlocker block(it.key());
        it.key()->setChecked(f.*(it.value()));
    }
    m_unit->setCurrentIndex(std::max(0, m_unit->findText(f.unit)));
    fillChoices(m_brand, m_rules.brands(), f.brand);
    fillChoices(m_department, m_rules.departments(), f.department);
    fillChoices(m_section, m_rules.sections(), f.section);
    // Same care as with the boxes: setPlainText puts the cursor back at the start and clears the
    // undo history.
    if (m_observation->toPlainText() != f.observation)
        m_observation->setPlainText(f.observation);
    if (m_application->toPlainText() != f.application)
        m_application->setPlainText(f.application);
    m_equivalent->setText(f.equivalent);
    m_photo->setText(f.photoPath);
    m_lastUpdate->setText(f.lastUpdate.isEmpty() ? u"ÚLTIMA ATUALIZAÇÃO:"_s : f.lastUpdate);
    // Asked again at each push, since the rule that has just run may have changed the answer.
    m_edits.value(Field::Stock)->setEnabled(m_rules.stockEnabled());
    m_prices->setEnabled(m_rules.pricesPerStoreEnabled());
    SetPriceFieldsEnabled(m_rules.priceFieldsEnabled());
    SetTaxFieldsEnabled(m_rules.taxFieldsEnabled());
}

// Brings the optional pages into line with the KITS and GRADE ticks. Before the product is loaded
// it does nothing, as the rules have no kit to list yet.
void TfrmCadastroProduto::refreshTabs()
{
    if (!m_rules.shown())
        return;
    // Adds the page only when it is absent and removes it only when it is there, so repeated calls
    // change nothing. removeTab keeps the page and its contents for the next time.
    const auto show = [this](QWidget* tab, const QString& caption, bool visible) {
        const int at = m_tabs->indexOf(tab);
        if (visible && at < 0)
            m_tabs->addTab(tab, caption);
        else if (!visible && at >= 0)
            m_tabs->removeTab(at);
    };
    show(m_kitTab, u"Composição / Receita"_s, m_kits->isChecked());
    m_kitCode->setEnabled(m_kits->isChecked());
    m_kitAdd->setEnabled(m_kits->isChecked());
    // The pull hands the new tick to the rules before they list the kit. The push that follows
    // blocks the tick signals, so it does not lead back here.
    if (m_kits->isChecked()) {
        pull();
        m_rules.RefreshKitTab();
        push();
        showKit();
    }
    show(m_gradeTab, u"Grade"_s, m_grade->isChecked());
}

// Pulls first, so that photoToShow sees the path as it stands in the box. An empty path or an
// unreadable file gives a null image, which clears the panel and does not leave the previous
// picture standing.
void TfrmCadastroProduto::showPhoto()
{
    pull();
    const QImage picture(m_rules.photoToShow());
    if (picture.isNull())
        m_picture->clear();
    else
        m_picture->setPixmap(QPixmap::fromImage(picture));
}

// Redraws the components and both totals from the rules. Call it after each change to the kit, or
// the grid's row numbers no longer match kitComponents.
void TfrmCadastroProduto::showKit()
{
    catalogueui::fillGrid(m_kitGrid, m_rules.kitComponents(), kKitColumns);
    {
        // New items can be edited by default, so the flag is taken off outside the quantity column
        // after each fill. Changing flags counts as a change of the item, hence the blocked
        // signals.
        const QSignalBlocker block(m_kitGrid);
        for (int r = 0; r < m_kitGrid->rowCount(); ++r)
            for (int c = 0; c < m_kitGrid->columnCount(); ++c)
                if (QTableWidgetItem* item = m_kitGrid->item(r, c); item && c != kKitQuantityColumn)
                    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    }
    m_kitCost->setText(m_rules.kitCostLabel);
    m_kitPrice->setText(m_rules.kitPriceLabel);
}

// Covers the boxes of the price table, their group box and the "..." of the cost. as_const keeps
// the loop from copying the list.
void TfrmCadastroProduto::SetPriceFieldsEnabled(bool enabled)
{
    for (QWidget* w : std::as_const(m_priceWidgets))
        w->setEnabled(enabled);
}

// Does the same for the tax boxes, their group box and the NCM button.
void TfrmCadastroProduto::SetTaxFieldsEnabled(bool enabled)
{
    for (QWidget* w : std::as_const(m_taxWidgets))
        w->setEnabled(enabled);
}

// Unit, brand, department and section are lists and not in m_edits, so they are named one by one.
// A field without a box, such as a weight outside the grain dealers' form, gives null and the
// focus stays where it is. A text box is selected whole, so typing replaces its value.
void TfrmCadastroProduto::focusField(Field f)
{
    QWidget* w = nullptr;
    if (f == Field::Section)
        w = m_section;
    else if (f == Field::Brand)
        w = m_brand;
    else if (f == Field::Department)
        w = m_department;
    else if (f == Field::Unit)
        w = m_unit;
    else
        w = m_edits.value(f);
    // (a box on the page not shown has its page shown with the focus)
    if (w) {
        formkeys::focusField(w);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->selectAll();
    }
}

// Tries the cases from the most particular to the general: the observation and the kit widgets,
// then widgets without an Enter rule, then boxes with one, then typed characters, and last the
// exit rules on FocusOut. Enter returns true wherever it is handled, even after a refusal, because
// the dialog would otherwise press its default button.
bool TfrmCadastroProduto::eventFilter(QObject* watched, QEvent* e)
{
    if (!m_built)
        return QDialog::eventFilter(watched, e);
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // the observation is one paragraph: Enter leads on to SALVAR
        if (watched == m_observation && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            formkeys::focusField(m_save);
            return true;
        }
        if (watched == m_kitCode && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            m_kitAdd->click();
            return true;
        }
        // Enter on the grid reads the kit again with its totals and goes back to the code box,
        // ready for the next component.
        if (watched == m_kitGrid && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            pull();
            m_rules.RefreshKitTab();
            push();
            showKit();
            m_kitCode->setFocus();
            return true;
        }
        if (watched == m_kitGrid && key == Qt::Key_Delete) {
            pull();
            // The grid row is the component's index in the rules' list, which is why the grid is
            // redrawn right after the deletion.
            m_rules.DeleteKitComponent(m_kitGrid->currentRow());
            push();
            showKit();
            return true;
        }
    }
    // the lists, the tick boxes and the boxes without rules of their own (the location)
    auto* box = qobject_cast<QLineEdit*>(watched);
    // A box that has a member but no field: the location, which build took out of m_fieldOf.
    const bool plainBox = box && m_member.contains(box) && !m_fieldOf.contains(box);
    // Department and section are left out because Enter has to run their rule further down; here
    // Enter merely moves on.
    if (e->type() == QEvent::KeyPress && watched != m_department && watched != m_section
        && (qobject_cast<QComboBox*>(watched) || qobject_cast<QCheckBox*>(watched) || plainBox)) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            formkeys::focusNext(this);
            return true;
        }
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // Stays None for widgets without rules, brand and unit among them, and the blocks below for
    // Enter and for leaving a box then pass them by.
    Field field = Field::None;
    if (edit && m_fieldOf.contains(edit))
        field = m_fieldOf.value(edit);
    else if (watched == m_department)
        field = Field::Department;
    else if (watched == m_section)
        field = Field::Section;
    if (e->type() == QEvent::KeyPress && field != Field::None) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            pull();
            const bool ok = m_rules.enter(field);
            push();
            if (ok) {
                // Cleared first, so that only a jump asked for by this very move counts. focusNext
                // makes the box lose the focus, which runs its exit rule in the block below before
                // the call returns. For an accepted NCM the focus has then gone to CEST with
                // m_toOrigin set, and it is sent on to ORIG. at once; clearing the flag again
                // leaves the queued jump nothing to do.
                m_toOrigin = false;
                formkeys::focusNext(this);
                if (m_toOrigin) {
                    m_toOrigin = false;
                    focusField(Field::Origin);
                }
            }
            return true;
        }
        // (a shortcut, Ctrl+A and the like, is no character typed)
        if (edit && !k->text().isEmpty() && k->text().at(0).isPrint()
            && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            // The rule has three answers: a null character drops the key, the same character lets
            // the box take it as usual, and a different one is inserted in its place, over a
            // selection if there is one.
            const QChar c = m_rules.filterKey(field, k->text().at(0));
            if (c.isNull())
                return true;
            if (c != k->text().at(0)) {
                edit->insert(QString(c));
                return true;
            }
        }
    }
    // leaving the kit grid (not for its own quantity editor) reopens the list
    // with its totals
    if (watched == m_kitGrid && e->type() == QEvent::FocusOut && isVisible()) {
        // Opening a popup or switching to another window also takes the focus away, but the
        // operator has not left the grid.
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            QTimer::singleShot(0, this, [this] {
                // Looked at again once the focus has settled: no widget, the grid itself or a
                // child such as its quantity editor means the grid was not really left.
                QWidget* now = QApplication::focusWidget();
                if (!now || now == m_kitGrid || m_kitGrid->isAncestorOf(now))
                    return;
                pull();
                m_rules.RefreshKitTab();
                push();
                showKit();
            });
    }
    // m_busy keeps a second exit rule from starting while one is running, since a rule or a push
    // can move the focus itself.
    if (e->type() == QEvent::FocusOut && field != Field::None && !m_busy) {
        // As long as the operator has not really left the box, its rule waits: a popup, another
        // window, a hidden form or the box's own list does not count. Returning false still lets
        // the box handle the event.
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || !isVisible()
            || formkeys::leftForItsDropDown(static_cast<QWidget*>(watched)))
            return false;
        m_busy = true;
        pull();
        const bool ok = m_rules.leave(field);
        push();
        if (!ok) {
            // the focus goes back to the refused box: the box it leaves
            // for that is not left by the operator, its own rule waits (two
            // empty lists would otherwise send each other's registers up
            // in turn, without end)
            // (unless something moved the focus on meanwhile: a refused
            // save puts it in the box its refusal names)
            const Field back = m_rules.focus();
            // A QPointer, because the widget could be deleted before the timer fires; it then
            // turns null instead of pointing at freed memory.
            const QPointer<QWidget> went = QApplication::focusWidget();
            QTimer::singleShot(0, this, [this, back, went] {
                if (QApplication::focusWidget() != went)
                    return;
                m_busy = true;
                focusField(back);
                m_busy = false;
            });
        } else if (field == Field::Ncm && m_rules.focus() == Field::Origin) {
            // an NCM taken (and with it the CEST and the fiscal defaults of
            // its last product) leads on to the origin, selected whole,
            // unless something else took the focus meanwhile
            // (by Enter at once, below; by Tab or the mouse once the focus
            // has arrived)
            m_toOrigin = true;
            const QPointer<QWidget> went = QApplication::focusWidget();
            QTimer::singleShot(0, this, [this, went] {
                // Does nothing if Enter has already made the jump, if the focus has moved again,
                // or if the window has been closed in the meantime.
                if (!m_toOrigin || QApplication::focusWidget() != went || !isVisible())
                    return;
                m_toOrigin = false;
                focusField(Field::Origin);
            });
        }
        // Cleared before the queued jobs run, as those start from the event loop after this call;
        // the one for a refused box sets the flag again for its own move.
        m_busy = false;
    }
    return QDialog::eventFilter(watched, e);
}

// Saves what the widgets show. On success the window closes as accepted. After a refusal it stays
// open with the values as the rules left them, and the focus goes to the field they name.
void TfrmCadastroProduto::btnSalvarClick()
{
    pull();
    if (m_rules.Save()) {
        push();
        accept();
        return;
    }
    push();
    focusField(m_rules.focus());
}
