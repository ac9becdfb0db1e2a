/*
 * Shows the electronic consumer notes in a coloured grid and switches, in one stacked widget,
 * between that grid and panels for the filter, the configuration, the import and the e-mail
 * address. The rules and data sit in the console object. The window copies the console's filter
 * and settings into boxes, takes the boxes back before asking the console to act, then redraws
 * from what the console holds. The grid's model keeps no rows of its own and reads the console's
 * open query, so a change of that query has to be followed by a reload. The window runs either as
 * the program's main window or hosted by the till, where showing it blocks in a local event loop
 * until it is closed.
 */
#include "nfce/ui/TfrmListaNFCe.h"

#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/shell/SelfUpdate.h"
#include "core/ui/ListCells.h"
#include "core/AppPaths.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/ScreenFit.h"
#include "dfe/component/FscNFe.h"
#include "nfce/ui/TfrmLoginNFCe.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace nfceui {

// ---- the grid

const QList<NFCeListModel::Column>& NFCeListModel::columns()
{
    // The position in this list is the column number used by data(), headerData() and the
    // constructor's width and mask loops. A width of 0 leaves the view's default width. Field
    // names are read as Latin-1 and titles as UTF-8, so accented text belongs in the title.
    static const QList<Column> c{
        {"TIPO", "Tipo", 90},           {"AMBIENTE", "Ambiente", 120},  {"FINALIDADE", "Finalidade", 0},
        {"NUMNFCe", "NumNFCe", 0},      {"VLR_BRUTO", "SubTotal", 0},  {"DESCONTO", "Desconto", 0},
        {"VLR_LIQUIDO", "Total", 0},    {"Situacao", "Situação", 320}, {"NUMNFI", "Pedido", 0},
        {"DOC_EMIT", "Emitente", 130},    {"DATA", "Emissão", 0},        {"DATA_ENVIO", "Data_Envio", 0},
        {"CHAVE_ACESSO", "Chave", 330},   {"DOC_DEST", "Destinatário", 0}, {"BC_ICMS", "BC.ICMS", 0},
        {"VALOR_ICMS", "VL.ICMS", 0},   {"PATH", "Path", 0},
    };
    return c;
}

QColor NFCeListModel::colourOf(nfce::RowColour c)
{
    switch (c) {
    case nfce::RowColour::Green: return QColor(0, 128, 0);
    case nfce::RowColour::Red: return QColor(255, 0, 0);
    case nfce::RowColour::Black: break;
    }
    return QColor(0, 0, 0);
}

// The count comes straight from the open query, with no copy held here, so after the query is
// reopened reload() must run before the view uses old indexes. A valid parent gives 0 because a
// flat table has no child rows.
int NFCeListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_dm.qrNFCe().count();
}

int NFCeListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns().size());
}

QVariant NFCeListModel::data(const QModelIndex& index, int role) const
{
    // The row is checked against the query as it is now, since the view may still hold an index
    // from a longer list. The column is not checked, so callers must stay within columns().
    if (!index.isValid() || index.row() >= m_dm.qrNFCe().count())
        return {};
    const QSqlRecord& r = m_dm.qrNFCe().rows.at(index.row());
    // The colour depends on the row's situation and not on the column asked for, so the whole line
    // of a note takes one colour.
    if (role == Qt::ForegroundRole)
        return colourOf(nfce::ColourOfSituation(r.value(u"Situacao"_s).toString()));
    // From here on the column's field name decides both the alignment and the text. Amounts go to
    // the right and through the money format, dates to day/month/year, and the rest is shown as
    // stored.
    const QString field = QString::fromLatin1(columns().at(index.column()).field);
    static const QStringList money{u"VLR_BRUTO"_s, u"DESCONTO"_s, u"VLR_LIQUIDO"_s, u"BC_ICMS"_s, u"VALOR_ICMS"_s};
    if (role == Qt::TextAlignmentRole && money.contains(field))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const QVariant v = r.value(field);
    if (money.contains(field))
        return Money::fromDb(v).format(u"###,###,##0.00");
    if (field == u"DATA"_s || field == u"DATA_ENVIO"_s) {
        // A value that is no valid date, such as a note without a sending date, gives an empty
        // cell.
        const QDate d = db::toDate(v);
        return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
    }
    return v.toString();
}

QVariant NFCeListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns().size())
        return QString::fromUtf8(columns().at(section).title);
    return {};
}

// Nothing is loaded between the two calls: the rows have already changed in the console's query,
// and the reset makes the view ask for counts and cells again. A reset also drops the view's
// selection, which is why refreshList() selects the current row afterwards.
void NFCeListModel::reload()
{
    beginResetModel();
    endResetModel();
}

// ---- the window

namespace {

// The object name repeats the member's name so that the box can be found by name. A maxLength of 0
// keeps the default limit of QLineEdit.
QLineEdit* box(QWidget* parent, const char* name, int maxLength = 0)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

// A box and its "..." button on one row of the form; the button.
QPushButton* boxWithButton(QWidget* parent, QFormLayout* form, const QString& label, QLineEdit*& e, const char* name, int maxLength)
{
    // The box is handed back through the reference e and the button as the result, so one call
    // fills the caller's member and still lets it connect the button. The row layout gets its
    // owner when the form takes it in addRow().
    auto* row = new QHBoxLayout;
    e = box(parent, name, maxLength);
    auto* b = new QPushButton(u"..."_s, parent);
    row->addWidget(e, 1);
    row->addWidget(b);
    form->addRow(label, row);
    return b;
}

// Each button's id is its position in `items`, and that number is what the settings store. With
// the six emission forms, "Normal" is 0 and "Conting. NFCe" is 5, so inserting or reordering
// labels changes the meaning of values already saved.
QButtonGroup* radios(QWidget* parent, QBoxLayout* into, const QString& title, const QStringList& items, const char* name)
{
    auto* g = new QGroupBox(title, parent);
    auto* l = new QHBoxLayout(g);
    auto* group = new QButtonGroup(parent);
    group->setObjectName(QString::fromLatin1(name));
    for (int i = 0; i < items.size(); ++i) {
        auto* r = new QRadioButton(items.at(i), g);
        l->addWidget(r);
        group->addButton(r, i);
    }
    into->addWidget(g);
    return group;
}

// An id without a button leaves the group as it was. Checking by code does not emit idClicked, so
// whatever hangs on that signal has to be set separately, as fillConfigPanel() does for the
// interval box.
void check(QButtonGroup* g, int id)
{
    if (QAbstractButton* b = g->button(id))
        b->setChecked(true);
}

// QButtonGroup answers -1 when no button is checked; that becomes 0, the first choice, so a
// setting taken from the screen is a valid position.
int checked(QButtonGroup* g)
{
    return std::max(0, g->checkedId());
}

// A box that takes digits only (the limit, the series).
void digitsOnly(QLineEdit* e)
{
    // textEdited comes from the user's typing and pasting and not from setText(), so writing the
    // cleaned text back does not call this again. Pasting "1a2" leaves "12". Text without foreign
    // characters is not rewritten, which keeps the cursor in its place.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        QString digits;
        for (QChar c : t)
            if (c.isDigit())
                digits += c;
        if (digits != t)
            e->setText(digits);
    });
}

// A secret is never shown back: the box stays empty and its hint says
// whether one is kept (a blank box keeps it).
void secretBox(QLineEdit* e, bool stored)
{
    e->clear();
    e->setEchoMode(QLineEdit::Password);
    e->setToolTip(stored ? u"Guardada. Deixe em branco para mantê-la."_s : QString());
}

} // namespace

// The console is held by reference and must outlive the window. The order matters: the model needs
// the console's data module, the panels must exist before their letters and Enter keys are set,
// and wireOperations() comes last, when the buttons and boxes made here can be connected.
TfrmListaNFCe::TfrmListaNFCe(nfce::NFCeConsole& console, QWidget* parent) : QMainWindow(parent), m_console(console)
{
    setObjectName(u"frmListaNFCe"_s);
    setWindowTitle(u"Cupomar"_s);
    resize(1280, 720);

    // the tool bar
    auto* bar = addToolBar(u"NFCe"_s);
    bar->setObjectName(u"tbNFCe"_s);
    bar->setMovable(false);
    // Takes the button member by reference and fills it, so one line per button is enough. `built`
    // false leaves the button visible but disabled, as for "Leitura X".
    auto button = [&](QToolButton*& b, const char* name, const char* caption, const char* hint, bool built) {
        b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromUtf8(caption));
        b->setToolTip(QString::fromUtf8(hint));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setEnabled(built);
        bar->addWidget(b);
    };
    button(btnNovo, "btnNovo", "&Novo", "Criar NFCe", true);
    button(BtnImprimir, "BtnImprimir", "&Imprimir", "Imprimir NFCe", true);
    button(btnFiltrar, "btnFiltrar", "&Filtrar", "Filtrar Lista de NFCe", true);
    button(btnEnviar, "btnEnviar", "&Enviar", "Enviar NFCe", true);
    button(btnConsultar, "btnConsultar", "C&onsultar", "Consultar NFCe", true);
    // each mnemonic once in the window: Alt+F filters, Alt+S the status
    button(btnConfig, "btnConfig", "Confi&g", "Config NFCe", true);
    button(btnStatus, "btnStatus", "&Status", "Status do Serviço", true);
    button(btnCancelar, "btnCancelar", "&Cancelar", "Cancelar NFCe", true);
    button(btnSeq, "btnSeq", "In&utilizar", "Inutilizar Numeração", true);
    button(btnImportarNFCe, "btnImportarNFCe", "Im&portar", "Importar NFCe", true);
    button(btnRemover, "btnRemover", "&Remover", "Remover NFCe", true);
    button(btnEnviarEmail, "btnEnviarEmail", "E-&mail", "Enviar NF-e por Email", true);
    button(btnLeituraX, "btnLeituraX", "Leitura &X", "Leitura X", false);
    bar->addSeparator();
    auto* app = new QLabel(u"  NFC-e 2019  "_s, bar);
    app->setStyleSheet(u"font: bold 14px;"_s);
    bar->addWidget(app);
    LblModoOperacao = new QLabel(u"ON-LINE"_s, bar);
    LblModoOperacao->setObjectName(u"LblModoOperacao"_s);
    LblModoOperacao->setStyleSheet(u"font: bold 14px; color: rgb(0, 128, 0);"_s);
    bar->addWidget(LblModoOperacao);
    connect(btnFiltrar, &QToolButton::clicked, this, &TfrmListaNFCe::btnFiltrarClick);
    connect(btnConfig, &QToolButton::clicked, this, &TfrmListaNFCe::btnConfigClick);

    // the grid and the panels over it
    m_pages = new QStackedWidget(this);
    JvDBGrid2 = new QTableView(m_pages);
    JvDBGrid2->setObjectName(u"JvDBGrid2"_s);
    // The model belongs to the view and is destroyed with it; the rows it shows stay the
    // console's.
    model = new NFCeListModel(m_console.dm(), JvDBGrid2);
    JvDBGrid2->setModel(model);
    // the issuer's and the recipient's documents, kept as digits, in their masks
    for (int i = 0; i < NFCeListModel::columns().size(); ++i)
        if (qstrcmp(NFCeListModel::columns().at(i).field, "DOC_EMIT") == 0 || qstrcmp(NFCeListModel::columns().at(i).field, "DOC_DEST") == 0)
            listcells::setColumnKind(JvDBGrid2, i, listcells::Kind::Document);
    JvDBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    JvDBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    JvDBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    JvDBGrid2->setAlternatingRowColors(true);
    JvDBGrid2->verticalHeader()->setDefaultSectionSize(20);
    JvDBGrid2->verticalHeader()->hide();
    // every other row light grey, the text bold
    JvDBGrid2->setStyleSheet(u"QTableView { font: bold 13px; alternate-background-color: rgb(225, 225, 225); }"_s);
    for (int i = 0; i < NFCeListModel::columns().size(); ++i)
        if (NFCeListModel::columns().at(i).width > 0)
            JvDBGrid2->setColumnWidth(i, NFCeListModel::columns().at(i).width);
    // The order of these five calls fixes the page numbers used elsewhere: 0 the grid, 1 the
    // filter, 2 the configuration, 3 the import, 4 the e-mail. A new panel belongs at the end, or
    // the numbers in the click handlers must change with it. The loop below starts at 1 because
    // page 0 is the grid.
    m_pages->addWidget(JvDBGrid2);
    m_pages->addWidget(buildFilterPanel());
    m_pages->addWidget(buildConfigPanel());
    m_pages->addWidget(buildImportPanel());
    m_pages->addWidget(buildEmailPanel());
    // a panel shown answers its own letters before the tool bar's
    for (int i = 1; i < m_pages->count(); ++i)
        formkeys::panelLetters(m_pages->widget(i));
    setCentralWidget(m_pages);

    // the status bar
    const int widths[6] = {130, 90, 150, 150, 600, 50};
    // Panel 4 alone has a stretch factor and takes the spare width, as it carries the certificate
    // text. showStatus() refreshes panels 0, 2, 3 and 4; panel 1 belongs to the clock timer and
    // panel 5 keeps the text set here.
    for (int i = 0; i < 6; ++i) {
        panels[i] = new QLabel(this);
        panels[i]->setObjectName(u"pnlStatus%1"_s.arg(i));
        panels[i]->setMinimumWidth(widths[i]);
        statusBar()->addWidget(panels[i], i == 4 ? 1 : 0);
    }
    panels[0]->setText(m_console.status.date);
    panels[1]->setText(u"Hora: "_s + QTime::currentTime().toString(u"hh:mm"_s));
    panels[5]->setText(u"B150"_s);
    m_clock = new QTimer(this);
    // The text shows only hours and minutes, but the timer ticks each second so that the minute
    // changes at most about a second late.
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, [this] { panels[1]->setText(u"Hora: "_s + QTime::currentTime().toString(u"hh:mm"_s)); });
    m_clock->start();

    // the tray icon, where the desktop has one
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        // m_tray stays unset on a desktop without a tray, so other code has to check it before
        // use.
        m_tray = new QSystemTrayIcon(windowIcon(), this);
        auto* menu = new QMenu(this);
        menu->addAction(u"Exibir / Ocultar &NFCe"_s);
        connect(menu->addAction(u"&Encerrar Aplicativo"_s), &QAction::triggered, this, [this] {
            // The request comes before close() so that an activation change during closing finds
            // it already made, and changeEvent() then skips the check for a newer executable.
            m_console.nucleo().RequestTermination();
            close();
        });
        m_tray->setContextMenu(menu);
        connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
            if (r == QSystemTrayIcon::DoubleClick)
                showNormal();
        });
        m_tray->show();
    }

    // the windows the console asks for
    m_console.showLoginDialog = [this] {
        // exec() blocks, so the console's call returns once the login window is closed. The
        // dialog's result is not read here: the console's own access object, handed to the dialog,
        // is what the two share.
        TfrmLoginNFCe dlg(m_console.nucleo(), m_console.access, this);
        dlg.exec();
    };
    // a warning of a call to the authority over the panels for a while
    m_console.showStatus = [this](const QString& text) { statusBar()->showMessage(text, 15000); };
    formkeys::EnterMovesOn(this);
    wireOperations();
}

// Both callbacks capture this window, while the console lives on. Clearing them keeps the console
// from calling into a destroyed window.
TfrmListaNFCe::~TfrmListaNFCe()
{
    m_console.showLoginDialog = nullptr;
    m_console.showStatus = nullptr;
}

int TfrmListaNFCe::currentPanel() const
{
    return m_pages->currentIndex();
}

// Returns the outer frame for the stack, while the controls live on the scrolling body inside it.
// The boxes hold no data of their own: fillFilterPanel() writes them from the console's filter and
// takeFilterPanel() reads them back.
QWidget* TfrmListaNFCe::buildFilterPanel()
{
    auto* frame = new QWidget(this);
    frame->setObjectName(u"pnlFiltro"_s);
    QWidget* page = screenfit::scrollBody(frame);
    auto* outer = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    cbFiltroEmitente = new QComboBox(page);
    cbFiltroEmitente->setObjectName(u"cbFiltroEmitente"_s);
    form->addRow(u"EMITENTE"_s, cbFiltroEmitente);
    edtDataInicial = box(page, "edtDataInicial");
    inputboxes::date(edtDataInicial);
    form->addRow(u"*INICIAL"_s, edtDataInicial);
    edtDataFinal = box(page, "edtDataFinal");
    inputboxes::date(edtDataFinal);
    form->addRow(u"*FINAL"_s, edtDataFinal);
    edtCaixa = box(page, "edtCaixa", 10);
    form->addRow(u"CAIXA"_s, edtCaixa);
    edtOperador = box(page, "edtOperador", 10);
    form->addRow(u"OPERADOR"_s, edtOperador);
    edtLimite = box(page, "edtLimite", 6);
    form->addRow(u"LIMITE"_s, edtLimite);
    outer->addLayout(form);
    auto* env = new QGroupBox(u"AMBIENTE"_s, page);
    auto* envLayout = new QHBoxLayout(env);
    // The two buttons share a parent, so Qt keeps them exclusive, and checking one in
    // fillFilterPanel() unchecks the other.
    rbProducao = new QRadioButton(u"PRO&DUÇÃO"_s, env);
    rbHomologacao = new QRadioButton(u"&HOMOLOGAÇÃO"_s, env);
    envLayout->addWidget(rbProducao);
    envLayout->addWidget(rbHomologacao);
    outer->addWidget(env);
    auto* situations = new QGroupBox(u"SITUAÇÃO"_s, page);
    auto* sl = new QHBoxLayout(situations);
    // The position here is the situation's number for CheckSituation(), and the same order is
    // repeated in fillFilterPanel() and takeFilterPanel(). Changing it in one place would tie a
    // box to the wrong flag.
    const char* names[5] = {"Validadas", "Autorizadas", "Canceladas", "Inutilizadas", "Outra Situação"};
    for (int i = 0; i < 5; ++i) {
        ckSituacao[i] = new QCheckBox(QString::fromUtf8(names[i]), situations);
        ckSituacao[i]->setObjectName(u"ckSituacao%1"_s.arg(i));
        sl->addWidget(ckSituacao[i]);
        // clicked is used rather than toggled so that setChecked() in fillFilterPanel() does not
        // start this again. Unchecking a box needs no rule and returns at once.
        connect(ckSituacao[i], &QCheckBox::clicked, this, [this, i](bool on) {
            if (!on)
                return;
            // The panel is taken first because fillFilterPanel() rewrites every box from the
            // filter; without it, dates and codes typed but not yet confirmed would be lost.
            // CheckSituation() then works on the filter, and the refill shows what it decided.
            takeFilterPanel();
            m_console.CheckSituation(i);
            fillFilterPanel();
        });
    }
    edtOutraSituacao = box(situations, "edtOutraSituacao", 200);
    sl->addWidget(edtOutraSituacao, 1);
    outer->addWidget(situations);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnListarFiltrado = new QPushButton(u"Confirm&ar"_s, page);
    btnListarFiltrado->setObjectName(u"btnListarFiltrado"_s);
    btnCancelFiltro = new QPushButton(u"Cance&lar"_s, page);
    btnCancelFiltro->setObjectName(u"btnCancelFiltro"_s);
    buttons->addWidget(btnListarFiltrado);
    buttons->addWidget(btnCancelFiltro);
    outer->addLayout(buttons);
    outer->addStretch();
    connect(btnListarFiltrado, &QPushButton::clicked, this, &TfrmListaNFCe::btnListarFiltradoClick);
    connect(btnCancelFiltro, &QPushButton::clicked, this, &TfrmListaNFCe::btnCancelFiltroClick);
    // the Enter in the other situation confirms; the exits format the codes
    connect(edtOutraSituacao, &QLineEdit::returnPressed, this, &TfrmListaNFCe::btnListarFiltradoClick);
    formkeys::keepOnEnter(edtOutraSituacao);
    // These formats run when the box is left, so that the user sees the code as it will be used.
    // takeFilterPanel() applies the same functions again and does not depend on this having
    // happened.
    connect(edtCaixa, &QLineEdit::editingFinished, this, [this] { edtCaixa->setText(nfce::FormatRegisterCode(edtCaixa->text())); });
    connect(edtOperador, &QLineEdit::editingFinished, this,
            [this] { edtOperador->setText(nfce::FormatOperatorCode(edtOperador->text())); });
    connect(edtLimite, &QLineEdit::editingFinished, this, [this] { edtLimite->setText(nfce::LimitText(edtLimite->text())); });
    digitsOnly(edtLimite);
    return frame;
}

// Two levels of tabs: the issuer's page, and a page that itself holds the certificate, general,
// web service and e-mail tabs. What is typed or picked stays in the boxes until takeConfigPanel()
// copies it into the console's settings.
QWidget* TfrmListaNFCe::buildConfigPanel()
{
    auto* page = new QWidget(this);
    page->setObjectName(u"pnlConfig"_s);
    auto* outer = new QVBoxLayout(page);
    configPages = new QTabWidget(page);
    configPages->setObjectName(u"pgConfig"_s);

    // the issuer
    auto* emitPage = new QWidget(configPages);
    emitPage->setObjectName(u"tsEmitente"_s);
    QWidget* emit = screenfit::scrollBody(emitPage);
    auto* ef = new QFormLayout(emit);
    edtEmitCodigo = box(emit, "edtEmitCodigo", 4);
    ef->addRow(u"CÓDIGO"_s, edtEmitCodigo);
    edtEmitRazao = box(emit, "edtEmitRazao", 60);
    ef->addRow(u"*RAZÃO"_s, edtEmitRazao);
    edtEmitFantasia = box(emit, "edtEmitFantasia", 60);
    ef->addRow(u"NOME FANTASIA"_s, edtEmitFantasia);
    edtEmitCNPJ = box(emit, "edtEmitCNPJ");
    inputboxes::cnpj(edtEmitCNPJ);
    ef->addRow(u"*CNPJ"_s, edtEmitCNPJ);
    edtEmitIE = box(emit, "edtEmitIE", 20);
    inputboxes::stateRegistration(edtEmitIE);
    ef->addRow(u"*I.E."_s, edtEmitIE);
    edtEmitIEST = box(emit, "edtEmitIEST", 14);
    ef->addRow(u"IE SUB.TRIB."_s, edtEmitIEST);
    edtEmitIM = box(emit, "edtEmitIM", 14);
    ef->addRow(u"I.M."_s, edtEmitIM);
    edtEmitCNAE = box(emit, "edtEmitCNAE", 10);
    ef->addRow(u"*CNAE"_s, edtEmitCNAE);
    edtEmitCRT = box(emit, "edtEmitCRT", 1);
    ef->addRow(u"CRT"_s, edtEmitCRT);
    edtEmitLogradouro = box(emit, "edtEmitLogradouro", 60);
    ef->addRow(u"*LOGRADOURO"_s, edtEmitLogradouro);
    edtEmitNumero = box(emit, "edtEmitNumero", 5);
    ef->addRow(u"*NUMERO"_s, edtEmitNumero);
    edtEmitComp = box(emit, "edtEmitComp", 60);
    ef->addRow(u"COMPLEMENTO"_s, edtEmitComp);
    edtEmitBairro = box(emit, "edtEmitBairro", 60);
    ef->addRow(u"*BAIRRO"_s, edtEmitBairro);
    edtEmitCEP = box(emit, "edtEmitCEP");
    inputboxes::cep(edtEmitCEP);
    ef->addRow(u"CEP"_s, edtEmitCEP);
    edtEmitFone = box(emit, "edtEmitFone");
    inputboxes::phone(edtEmitFone);
    ef->addRow(u"FONE"_s, edtEmitFone);
    cmbUF = new QComboBox(emit);
    cmbUF->setObjectName(u"cmbUF"_s);
    ef->addRow(u"*U.F."_s, cmbUF);
    cmbCidade = new QComboBox(emit);
    cmbCidade->setObjectName(u"cmbCidade"_s);
    ef->addRow(u"*MUNICIPIO DE OCORRÊNCIA"_s, cmbCidade);
    edtEmitSerieNFCe = box(emit, "edtEmitSerieNFCe", 3);
    ef->addRow(u"SÉRIE"_s, edtEmitSerieNFCe);
    configPages->addTab(emitPage, u"Emi&tente"_s);
    connect(edtEmitCodigo, &QLineEdit::returnPressed, this, [this] {
        // The other boxes are taken before the console looks at the code, because the refill
        // afterwards writes all of them from the settings and would otherwise undo unsaved typing.
        takeConfigPanel();
        m_console.EmitterCodeEntered(edtEmitCodigo->text());
        fillConfigPanel();
    });
    // activated is emitted for a choice by the user and not for changes by code, so filling the
    // state box in fillConfigPanel() does not reopen the city list; that method calls fillCities()
    // itself.
    connect(cmbUF, &QComboBox::activated, this, [this] { fillCities(cmbUF->currentData().toString()); });
    digitsOnly(edtEmitSerieNFCe);

    // the settings
    auto* settings = new QTabWidget(configPages);
    auto* cert = new QWidget(settings);
    auto* cf = new QFormLayout(cert);
    // the A1 file (the README's "Caminho") and its password
    sbtnCaminho = boxWithButton(cert, cf, u"Caminho"_s, edtCaminho, "edtCaminho", 200);
    sbtnCaminho->setObjectName(u"sbtnCaminho"_s);
    connect(sbtnCaminho, &QPushButton::clicked, this, [this] {
        // The dialog opens in the folder of the file now named in the box. Cancelling leaves the
        // box untouched, and an accepted file goes into the box alone, not yet into the settings.
        QFileDialog d(this, u"Selecione o Certificado"_s, QFileInfo(edtCaminho->text()).absolutePath(),
                      u"Certificados A1 (*.pfx *.p12);;Todos os Arquivos (*.*)"_s);
        d.setOption(QFileDialog::DontUseNativeDialog);
        if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty())
            edtCaminho->setText(d.selectedFiles().first());
    });
    edtSenha = box(cert, "edtSenha", 100);
    cf->addRow(u"Senha"_s, edtSenha);
    sbtnGetCert = boxWithButton(cert, cf, u"Informe o número de série do certificado disponível\nno Internet Explorer "_s, edtNumSerie,
                                "edtNumSerie", 100);
    sbtnGetCert->setObjectName(u"sbtnGetCert"_s);
    auto* token = new QGroupBox(u"Token NFC-e"_s, cert);
    auto* tf = new QFormLayout(token);
    edIDToken = box(token, "edIDToken", 6);
    tf->addRow(u"ID CSC"_s, edIDToken);
    edTokenNFCe = box(token, "edTokenNFCe", 100);
    tf->addRow(u"Número do CSC"_s, edTokenNFCe);
    cf->addRow(token);
    settings->addTab(cert, u"Certificado"_s);
    connect(sbtnGetCert, &QPushButton::clicked, this, &TfrmListaNFCe::selectCertificate);
    connect(edIDToken, &QLineEdit::editingFinished, this, [this] { edIDToken->setText(nfce::FormatCscId(edIDToken->text())); });

    auto* generalPage = new QWidget(settings);
    generalPage->setObjectName(u"tsGeral"_s);
    QWidget* general = screenfit::scrollBody(generalPage);
    auto* gl = new QVBoxLayout(general);
    auto* gf = new QFormLayout;
    // The member is passed by reference because boxWithButton() creates the box during this call.
    // The `pick` function is copied into the connection and runs later, so it may capture the
    // window but no local variable of this method.
    auto pathRow = [&](QLineEdit*& e, const char* name, const QString& label, std::function<void()> pick) {
        connect(boxWithButton(general, gf, label, e, name, 200), &QPushButton::clicked, this, pick);
    };
    pathRow(edtLogoMarca, "edtLogoMarca", u"Logo Marca"_s, [this] {
        QFileDialog d(this, u"Selecione o Logo"_s, apppaths::programFolder(), u"Arquivos BMP (*.bmp);;Todos os Arquivos (*.*)"_s);
        d.setDefaultSuffix(u"bmp"_s);
        d.setOption(QFileDialog::DontUseNativeDialog);
        if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty())
            edtLogoMarca->setText(d.selectedFiles().first());
    });
    pathRow(edtPathLogs, "edtPathLogs", u"Arquivos de Envio e Resposta"_s, [this] { edtPathLogs->setText(chooseFolder()); });
    pathRow(edtPrintNFCe, "edtPrintNFCe", u"Impressora"_s, [this] {
        QString name;
        // The name stays empty when no printer is chosen, and the box then keeps the printer it
        // had.
        pickers::SelectPrinter(this, &name);
        if (!name.isEmpty())
            edtPrintNFCe->setText(name);
    });
    pathRow(edtPathNFCe, "edtPathNFCe", u"Pasta dos XML"_s, [this] { edtPathNFCe->setText(chooseFolder()); });
    gl->addLayout(gf);
    ckSalvar = new QCheckBox(u"Salvar Arquivos de Envio e Resposta"_s, general);
    gl->addWidget(ckSalvar);
    rgProcessamento = radios(general, gl, u" Modo de Envio de NFCe"_s, {u"Manual"_s, u"Automatico"_s}, "rgProcessamento");
    intervalBox = new QWidget(general);
    auto* il = new QHBoxLayout(intervalBox);
    il->addWidget(new QLabel(u"Verificar a cada:"_s, intervalBox));
    edtVerifica = new QSpinBox(intervalBox);
    edtVerifica->setObjectName(u"edtVerifica"_s);
    // The lower bound of 1 keeps a zero interval out of the settings, as takeConfigPanel() reads
    // the value straight from this box.
    edtVerifica->setRange(1, 999);
    il->addWidget(edtVerifica);
    il->addWidget(new QLabel(u"Minutos"_s, intervalBox));
    il->addStretch();
    gl->addWidget(intervalBox);
    // The interval matters only for "Automatico", which has id 1. The signal covers the user's
    // click; fillConfigPanel() sets the same visibility when the settings are loaded.
    connect(rgProcessamento, &QButtonGroup::idClicked, this, [this](int id) { intervalBox->setVisible(id == 1); });
    rgDANFE = radios(general, gl, u"DANFE"_s, {u"Resumido"_s, u"Detalhado"_s}, "rgDANFE");
    rgFormaEmissao = radios(general, gl, u"Forma de Emissão"_s,
                            {u"Normal"_s, u"Conting. NFe"_s, u"SCAN"_s, u"DPEC"_s, u"FSDA"_s, u"Conting. NFCe"_s}, "rgFormaEmissao");
    rgSincronizacao = radios(general, gl, u" Modo de Sincronização de Envio"_s, {u"Assíncrono"_s, u"Síncrono"_s}, "rgSincronizacao");
    rgTipoImpressao = radios(general, gl, u"Tipo de Impressão"_s, {u"Padrão"_s, u"Reduzido"_s, u"Descrição Longa"_s, u"Escolar"_s},
                             "rgTipoImpressao");
    settings->addTab(generalPage, u"Geral"_s);

    auto* web = new QWidget(settings);
    auto* wl = new QVBoxLayout(web);
    auto* wf = new QFormLayout;
    cbUFDestino = new QComboBox(web);
    // The object name differs from the member's name, so a search by name has to use "cbUF". The
    // entries carry no data, and the setting is stored as the abbreviation shown.
    cbUFDestino->setObjectName(u"cbUF"_s);
    cbUFDestino->addItems(nfce::StateAbbreviations());
    wf->addRow(u"Selecione UF de Destino:"_s, cbUFDestino);
    wl->addLayout(wf);
    // Id 0 is production and id 1 homologation, the same numbering the list filter uses for its
    // environment.
    rgTipoAmb = radios(web, wl, u"Selecione o Ambiente de Destino"_s, {u"Produção"_s, u"Homologação"_s}, "rgTipoAmb");
    ckVisualizar = new QCheckBox(u"Visualizar Mensagem"_s, web);
    wl->addWidget(ckVisualizar);
    ckbOcultarMsgsRetorno = new QCheckBox(u"Ocultar mensagens de retorno"_s, web);
    ckbOcultarMsgsRetorno->setChecked(true);
    wl->addWidget(ckbOcultarMsgsRetorno);
    auto* proxy = new QGroupBox(u"Proxy"_s, web);
    auto* pf = new QFormLayout(proxy);
    edtProxyHost = box(proxy, "edtProxyHost", 100);
    pf->addRow(u"Host"_s, edtProxyHost);
    edtProxyPorta = box(proxy, "edtProxyPorta", 6);
    pf->addRow(u"Porta"_s, edtProxyPorta);
    edtProxyUser = box(proxy, "edtProxyUser", 100);
    pf->addRow(u"Usuário"_s, edtProxyUser);
    edtProxySenha = box(proxy, "edtProxySenha", 100);
    pf->addRow(u"Senha"_s, edtProxySenha);
    wl->addWidget(proxy);
    wl->addStretch();
    settings->addTab(web, u"WebService"_s);

    auto* mail = new QWidget(settings);
    auto* mf = new QFormLayout(mail);
    edtSmtpHost = box(mail, "edtSmtpHost", 100);
    mf->addRow(u"Servidor SMTP"_s, edtSmtpHost);
    edtSmtpPort = box(mail, "edtSmtpPort", 6);
    mf->addRow(u"Porta"_s, edtSmtpPort);
    edtSmtpUser = box(mail, "edtSmtpUser", 100);
    mf->addRow(u"Usuário"_s, edtSmtpUser);
    edtSmtpPass = box(mail, "edtSmtpPass", 100);
    mf->addRow(u"Senha"_s, edtSmtpPass);
    edtEmailAssunto = box(mail, "edtEmailAssunto", 200);
    mf->addRow(u"Assunto do email enviado"_s, edtEmailAssunto);
    mmEmailMsg = new QPlainTextEdit(mail);
    mmEmailMsg->setObjectName(u"mmEmailMsg"_s);
    mf->addRow(u"Mensagem do Email"_s, mmEmailMsg);
    ckSSL = new QCheckBox(u"SMTP exige conexão segura"_s, mail);
    mf->addRow(ckSSL);
    settings->addTab(mail, u"Email"_s);
    configPages->addTab(settings, u"Configurações"_s);
    outer->addWidget(configPages, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnGravar = new QPushButton(u"Sal&var"_s, page);
    btnGravar->setObjectName(u"btnGravar"_s);
    btnCancel = new QPushButton(u"C&ancelar"_s, page);
    btnCancel->setObjectName(u"btnCancel"_s);
    buttons->addWidget(btnGravar);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);
    connect(btnGravar, &QPushButton::clicked, this, &TfrmListaNFCe::btnGravarClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmListaNFCe::btnCancelClick);
    return page;
}

// ---- life cycle

bool TfrmListaNFCe::FormCreate()
{
    return m_console.FormCreate();
}

// The console prepares itself first, since the list, the status panels and the filter boxes are
// all drawn from its state. Its answer is passed on to the caller after the window has been
// filled.
bool TfrmListaNFCe::FormShow()
{
    const bool running = m_console.FormShow();
    refreshList();
    fillFilterPanel();
    JvDBGrid2->setFocus();
    return running;
}

// Two invalid dates stand for "no period given": showHosted() then keeps the filter as
// ResetListFilter() leaves it.
void TfrmListaNFCe::ShowHosted() { showHosted(QDate(), QDate()); }

void TfrmListaNFCe::ShowHosted(const QDate& from, const QDate& to) { showHosted(from, to); }

void TfrmListaNFCe::showHosted(const QDate& from, const QDate& to)
{
    // the till has connected and opened the shift: the configuration, the
    // certificate check and the look-ups at every showing
    m_console.FormShow();
    m_console.ResetListFilter();
    // Both dates have to be valid for the period to apply; with just one, the reset filter stays
    // whole. The filter keeps dates as text, so 5 March 2024 is stored as "05/03/2024". The filter
    // boxes are not refilled here, as btnFiltrarClick() does that when the panel is opened.
    if (from.isValid() && to.isValid()) {
        m_console.filter.initialDate = from.toString(u"dd/MM/yyyy"_s);
        m_console.filter.finalDate = to.toString(u"dd/MM/yyyy"_s);
        m_console.filter.operatorCode.clear();
        m_console.filter.validated = true;
    }
    // The two calls differ in more than case: the console's RefreshList() applies the filter to
    // its data, and the window's refreshList() then redraws the grid and the status from it.
    m_console.RefreshList();
    refreshList();
    m_pages->setCurrentIndex(0);
    // Modality has to be set before show(), since Qt does not apply a change to a window that is
    // already visible.
    setWindowModality(Qt::ApplicationModal);
    // a maximised window, also where no window manager maximises it
    screenfit::placeMaximized(this);
    show();
    JvDBGrid2->setFocus();
    QEventLoop loop;
    // The pointer serves as the sign that a hosted call is waiting, and closeEvent() uses it to
    // end the loop. It refers to a local object, so it must be cleared as soon as exec() returns.
    m_modalLoop = &loop;
    loop.exec();
    m_modalLoop = nullptr;
}

// In a hosted call, closing means hiding the window and ending the loop, so that showHosted()
// returns to the till. The event is ignored because the window object must survive for the next
// call. Without a waiting loop the window closes in the normal way.
void TfrmListaNFCe::closeEvent(QCloseEvent* e)
{
    if (m_modalLoop) {
        // the till's console stays alive for its next call
        hide();
        m_modalLoop->quit();
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
}

// Looks for a newer executable each time the window becomes active, but not when hosted by the
// till and not once termination has been requested. The loss of activation raises the same event
// type, hence the isActiveWindow() test.
void TfrmListaNFCe::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::ActivationChange || !isActiveWindow() || m_console.hosted())
        return;
    TNucleo& nucleo = m_console.nucleo();
    if (nucleo.TerminationRequested())
        return;
    selfupdate::CheckForNewerExecutable(selfupdate::ProgramEnvironment(
        nucleo.parametro().GetGeralAtualizaExePathServer(),
        [this] {
            // repaint() draws at once, whereas update() would wait for the event loop, which
            // cannot run while this thread sleeps for the next second.
            repaint();
            QThread::msleep(1000);
        },
        [this, &nucleo] {
            nucleo.RequestTermination();
            close();
        }));
}

// ---- the list and its filter

void TfrmListaNFCe::refreshList()
{
    // The reset has to come before the selection, because it clears whatever was selected.
    model->reload();
    // The console's current row may lie outside the list, for example when the list is empty, so
    // it is checked before the view selects it.
    const int row = m_console.dm().qrNFCe().current;
    if (row >= 0 && row < model->rowCount())
        JvDBGrid2->selectRow(row);
    showStatus();
}

void TfrmListaNFCe::showStatus()
{
    const nfce::StatusPanels& s = m_console.status;
    panels[0]->setText(s.date);
    panels[2]->setText(s.user);
    panels[3]->setText(s.filter);
    panels[4]->setText(s.certificate);
    // the emission mode the console is in: green on line, red in any
    // contingency
    const QString mode = m_console.emissionModeText();
    LblModoOperacao->setText(mode);
    LblModoOperacao->setStyleSheet(mode == u"ON-LINE"_s ? u"font: bold 14px; color: rgb(0, 128, 0);"_s
                                                        : u"font: bold 14px; color: rgb(255, 0, 0);"_s);
    // An empty style sheet takes the red off again when the state is back to normal; the style is
    // set on both occasions for that reason.
    statusBar()->setStyleSheet(s.red ? u"QStatusBar, QStatusBar QLabel { color: red; font-weight: bold; }"_s : QString());
}

void TfrmListaNFCe::fillFilterPanel()
{
    const nfce::ListFilter& f = m_console.filter;
    // The list is rebuilt from the issuers the data module has open, so the caller decides which
    // issuers are offered by opening them beforehand. The CNPJ is kept as each item's data, and
    // the text adds the name for the reader.
    cbFiltroEmitente->clear();
    const RowSet& issuers = m_console.dm().qrEmitente();
    for (const QSqlRecord& r : issuers.rows) {
        const QString cnpj = r.value(u"CODCGC"_s).toString();
        cbFiltroEmitente->addItem(cnpj + u" - "_s + r.value(u"Razsoc"_s).toString(), cnpj);
    }
    // An issuer of the filter that is not in the list is added by its bare CNPJ; otherwise the box
    // would show another issuer and the next takeFilterPanel() would store that one. With no CNPJ
    // in the filter, the box stays on the first entry, which QComboBox selects by itself.
    const int at = cbFiltroEmitente->findData(f.issuerCnpj);
    if (at >= 0)
        cbFiltroEmitente->setCurrentIndex(at);
    else if (!f.issuerCnpj.isEmpty()) {
        cbFiltroEmitente->addItem(f.issuerCnpj, f.issuerCnpj);
        cbFiltroEmitente->setCurrentIndex(cbFiltroEmitente->count() - 1);
    }
    inputboxes::show(edtDataInicial, f.initialDate);
    inputboxes::show(edtDataFinal, f.finalDate);
    // The filter's "%%" is shown as an empty box, so the user does not see the marker; any other
    // code appears as it is.
    edtCaixa->setText(f.registerCode == u"%%"_s ? QString() : f.registerCode);
    edtOperador->setText(f.operatorCode == u"%%"_s ? QString() : f.operatorCode);
    edtLimite->setText(QString::number(f.limit));
    (f.environment == 1 ? rbHomologacao : rbProducao)->setChecked(true);
    const bool flags[5] = {f.validated, f.authorised, f.cancelled, f.voided, f.other};
    for (int i = 0; i < 5; ++i)
        ckSituacao[i]->setChecked(flags[i]);
    edtOutraSituacao->setText(f.otherText);
}

// The reverse of fillFilterPanel(). The codes and the limit pass through their format functions
// here too, so the filter receives the formatted form even if the box was not left beforehand.
void TfrmListaNFCe::takeFilterPanel()
{
    nfce::ListFilter& f = m_console.filter;
    f.issuerCnpj = cbFiltroEmitente->currentData().toString();
    f.initialDate = inputboxes::dateText(edtDataInicial);
    f.finalDate = inputboxes::dateText(edtDataFinal);
    f.registerCode = nfce::FormatRegisterCode(edtCaixa->text());
    f.operatorCode = nfce::FormatOperatorCode(edtOperador->text());
    f.limit = nfce::LimitText(edtLimite->text()).toInt();
    f.environment = rbHomologacao->isChecked() ? 1 : 0;
    f.validated = ckSituacao[0]->isChecked();
    f.authorised = ckSituacao[1]->isChecked();
    f.cancelled = ckSituacao[2]->isChecked();
    f.voided = ckSituacao[3]->isChecked();
    f.other = ckSituacao[4]->isChecked();
    f.otherText = edtOutraSituacao->text();
}

void TfrmListaNFCe::btnFiltrarClick()
{
    // The issuers have to be open before the panel is filled, because fillFilterPanel() reads its
    // issuer list from that query.
    m_console.dm().OpenIssuers(u"%%"_s);
    fillFilterPanel();
    m_pages->setCurrentIndex(1);
    cbFiltroEmitente->setFocus();
}

void TfrmListaNFCe::btnListarFiltradoClick()
{
    // a date that is none is said and kept for mending, never listed as
    // today's notes in its place
    if (!inputboxes::checkBoxes(m_pages->widget(1)))
        return;
    // The filter has to be taken before the console refreshes, or the list would be made with the
    // old one. The boxes are filled once more afterwards so that they show the filter as the
    // console left it.
    takeFilterPanel();
    m_console.RefreshList();
    refreshList();
    fillFilterPanel();
    m_pages->setCurrentIndex(0);
    JvDBGrid2->setFocus();
}

// Goes back to the grid without taking the boxes; what they still show is overwritten from the
// filter when the panel is next opened.
void TfrmListaNFCe::btnCancelFiltroClick()
{
    m_pages->setCurrentIndex(0);
    JvDBGrid2->setFocus();
}

// ---- the configuration panel

void TfrmListaNFCe::fillCities(const QString& state)
{
    // The old cities go first, so a state without any leaves an empty box and not the previous
    // state's list. The name is shown, while the code held as data is what the settings store.
    cmbCidade->clear();
    m_console.dm().OpenIssuerCities(state);
    for (const QSqlRecord& r : m_console.dm().qrMunEM().rows)
        cmbCidade->addItem(r.value(u"NomeMunic"_s).toString(), r.value(u"CodMunic"_s).toString());
}

// Writes every stored setting into its box and is also used to redraw after a refusal or a rule
// has changed something. Callers with unsaved typing must run takeConfigPanel() first.
void TfrmListaNFCe::fillConfigPanel()
{
    const nfce::NFCeSettings& s = m_console.settings;
    const nfce::EmitterFields& e = s.emitter;
    edtEmitCodigo->setText(e.code);
    edtEmitRazao->setText(e.legalName);
    edtEmitFantasia->setText(e.tradeName);
    inputboxes::show(edtEmitCNPJ, e.cnpj);
    inputboxes::show(edtEmitIE, e.ie);
    edtEmitIEST->setText(e.iest);
    edtEmitIM->setText(e.im);
    edtEmitCNAE->setText(e.cnae);
    edtEmitCRT->setText(e.crt);
    edtEmitLogradouro->setText(e.street);
    edtEmitNumero->setText(e.number);
    edtEmitComp->setText(e.complement);
    edtEmitBairro->setText(e.district);
    inputboxes::show(edtEmitCEP, e.cep);
    inputboxes::show(edtEmitFone, e.phone);
    edtEmitSerieNFCe->setText(e.series);
    cmbUF->clear();
    m_console.dm().OpenStates();
    for (const QSqlRecord& r : m_console.dm().qrUFEM().rows)
        cmbUF->addItem(r.value(u"SiglaUF"_s).toString() + u" - "_s + r.value(u"NomeUf"_s).toString(), r.value(u"UF"_s).toString());
    // A key that is not found gives index -1, which leaves the box with nothing chosen;
    // takeConfigPanel() then reads an empty key back.
    cmbUF->setCurrentIndex(cmbUF->findData(e.stateKey));
    // The cities have to be loaded for the stored state before the stored city can be found among
    // them in the next step.
    fillCities(e.stateKey);
    cmbCidade->setCurrentIndex(cmbCidade->findData(e.cityKey));

    const nfce::CertificateFields& c = s.certificate;
    edtCaminho->setText(c.path);
    secretBox(edtSenha, !c.password.isEmpty());
    edtNumSerie->setText(c.serialNumber);
    edIDToken->setText(c.cscId);
    secretBox(edTokenNFCe, !c.csc.isEmpty());
    const nfce::GeneralFields& g = s.general;
    edtLogoMarca->setText(g.logo);
    edtPathLogs->setText(g.logFolder);
    edtPrintNFCe->setText(g.printer);
    edtPathNFCe->setText(g.xmlFolder);
    ckSalvar->setChecked(g.saveFiles);
    check(rgProcessamento, g.sendMode);
    edtVerifica->setValue(std::max(1, g.interval));
    // Set by hand because checking the radio button from code does not emit the signal that shows
    // or hides this row.
    intervalBox->setVisible(g.sendMode == 1);
    check(rgDANFE, g.danfe);
    check(rgFormaEmissao, g.emissionForm);
    check(rgSincronizacao, g.synchronisation);
    check(rgTipoImpressao, g.printoutType);
    const nfce::WebServiceFields& w = s.web;
    // A state that is not among the abbreviations gives -1 from indexOf(), which is raised to 0,
    // so the box shows the first abbreviation.
    cbUFDestino->setCurrentIndex(std::max(0, int(nfce::StateAbbreviations().indexOf(w.state))));
    check(rgTipoAmb, w.environment);
    ckVisualizar->setChecked(w.showMessages);
    edtProxyHost->setText(w.proxyHost);
    edtProxyPorta->setText(w.proxyPort);
    edtProxyUser->setText(w.proxyUser);
    secretBox(edtProxySenha, !w.proxyPassword.isEmpty());
    const nfce::EmailFields& m = s.email;
    edtSmtpHost->setText(m.host);
    edtSmtpPort->setText(m.port);
    edtSmtpUser->setText(m.user);
    secretBox(edtSmtpPass, !m.password.isEmpty());
    edtEmailAssunto->setText(m.subject);
    // The message is a list of lines in the settings and one text on the screen. Two lines "A" and
    // "B" become "A\nB" and are split back into the same two. An empty box comes back as a list
    // with one empty line, not as an empty list.
    mmEmailMsg->setPlainText(m.message.join(u'\n'));
    ckSSL->setChecked(m.ssl);
}

// Copies the boxes into the console's settings in memory; saving is the business of SaveButton().
// A box added to the panel needs a line here and one in fillConfigPanel(), or its value is lost at
// the next refill.
void TfrmListaNFCe::takeConfigPanel()
{
    nfce::NFCeSettings& s = m_console.settings;
    nfce::EmitterFields& e = s.emitter;
    e.code = edtEmitCodigo->text();
    e.legalName = edtEmitRazao->text();
    e.tradeName = edtEmitFantasia->text();
    // Boxes set up by inputboxes are read through stored() rather than text(), the counterpart of
    // inputboxes::show() in fillConfigPanel().
    e.cnpj = inputboxes::stored(edtEmitCNPJ);
    e.ie = inputboxes::stored(edtEmitIE);
    e.iest = edtEmitIEST->text();
    e.im = edtEmitIM->text();
    e.cnae = edtEmitCNAE->text();
    e.crt = edtEmitCRT->text();
    e.street = edtEmitLogradouro->text();
    e.number = edtEmitNumero->text();
    e.complement = edtEmitComp->text();
    e.district = edtEmitBairro->text();
    e.cep = inputboxes::stored(edtEmitCEP);
    e.phone = inputboxes::stored(edtEmitFone);
    e.series = edtEmitSerieNFCe->text();
    e.stateKey = cmbUF->currentData().toString();
    e.cityKey = cmbCidade->currentData().toString();
    nfce::CertificateFields& c = s.certificate;
    c.path = edtCaminho->text();
    // a blank secret box keeps the secret stored
    if (!edtSenha->text().isEmpty())
        c.password = edtSenha->text();
    c.serialNumber = edtNumSerie->text();
    c.cscId = nfce::FormatCscId(edIDToken->text());
    if (!edTokenNFCe->text().isEmpty())
        c.csc = edTokenNFCe->text();
    nfce::GeneralFields& g = s.general;
    g.logo = edtLogoMarca->text();
    g.logFolder = edtPathLogs->text();
    g.printer = edtPrintNFCe->text();
    g.xmlFolder = edtPathNFCe->text();
    g.saveFiles = ckSalvar->isChecked();
    g.sendMode = checked(rgProcessamento);
    g.interval = edtVerifica->value();
    g.danfe = checked(rgDANFE);
    g.emissionForm = checked(rgFormaEmissao);
    g.synchronisation = checked(rgSincronizacao);
    g.printoutType = checked(rgTipoImpressao);
    nfce::WebServiceFields& w = s.web;
    w.state = cbUFDestino->currentText();
    w.environment = checked(rgTipoAmb);
    w.showMessages = ckVisualizar->isChecked();
    w.proxyHost = edtProxyHost->text();
    w.proxyPort = edtProxyPorta->text();
    w.proxyUser = edtProxyUser->text();
    // The same rule as for the certificate's password: a stored secret can be replaced from this
    // box, but clearing the box does not remove it.
    if (!edtProxySenha->text().isEmpty())
        w.proxyPassword = edtProxySenha->text();
    nfce::EmailFields& m = s.email;
    m.host = edtSmtpHost->text();
    m.port = edtSmtpPort->text();
    m.user = edtSmtpUser->text();
    if (!edtSmtpPass->text().isEmpty())
        m.password = edtSmtpPass->text();
    m.subject = edtEmailAssunto->text();
    m.message = mmEmailMsg->toPlainText().split(u'\n');
    m.ssl = ckSSL->isChecked();
}

void TfrmListaNFCe::btnConfigClick()
{
    // Without the maintenance right nothing is filled and the present page stays.
    if (!m_console.RequestMaintenanceRight())
        return;
    fillConfigPanel();
    // The issuer's tab is brought to the front and the panel shown before the focus is set, since
    // the box that receives it lies on that tab.
    configPages->setCurrentIndex(0);
    m_pages->setCurrentIndex(2);
    edtEmitRazao->setFocus();
}

void TfrmListaNFCe::btnGravarClick()
{
    // The console judges its settings and not the boxes, so they have to be taken before
    // SaveButton() is asked.
    takeConfigPanel();
    if (!m_console.SaveButton()) {
        // On a refusal the panel stays open and shows the settings as the console left them. The
        // secret boxes are emptied by this refill, but a secret just typed was already taken and
        // is not lost.
        fillConfigPanel();
        focusRefusedEmitterField();
        return;
    }
    // The certificate may have been changed by this save, so it is checked again, and showStatus()
    // brings the result into the status bar before the grid returns.
    m_console.CheckCertificate();
    showStatus();
    m_pages->setCurrentIndex(0);
}

void TfrmListaNFCe::btnCancelClick()
{
    // Leaving can be refused as well, unlike in the filter panel. The boxes are taken first so
    // that CancelButton() judges what is on the screen, and a refusal is handled as in
    // btnGravarClick().
    takeConfigPanel();
    if (!m_console.CancelButton()) {
        fillConfigPanel();
        focusRefusedEmitterField();
        return;
    }
    m_pages->setCurrentIndex(0);
}

void TfrmListaNFCe::focusRefusedEmitterField()
{
    // The console names the refused field as a pointer to a member of the issuer's fields, and the
    // table below ties each such member to its box. A field without an entry leaves the focus
    // where it is, so a newly required field needs a pair here.
    const auto refused = m_console.RefusedEmitterField();
    using F = nfce::EmitterFields;
    const std::pair<QString F::*, QWidget*> boxes[] = {
        {&F::legalName, edtEmitRazao}, {&F::cnpj, edtEmitCNPJ},     {&F::ie, edtEmitIE},         {&F::cnae, edtEmitCNAE},
        {&F::crt, edtEmitCRT},         {&F::street, edtEmitLogradouro}, {&F::number, edtEmitNumero}, {&F::district, edtEmitBairro},
        {&F::stateKey, cmbUF},         {&F::cityKey, cmbCidade},   {&F::series, edtEmitSerieNFCe}};
    for (const auto& [field, box] : boxes)
        if (field == refused) {
            formkeys::focusField(box);
            return;
        }
}

// The panel has no button and so no way back of its own; the code that shows it has to return to
// the grid when the import ends. The gauge starts at 0, and its upper end is left at the default
// here.
QWidget* TfrmListaNFCe::buildImportPanel()
{
    pnlImport = new QFrame(this);
    pnlImport->setObjectName(u"pnlImport"_s);
    auto* outer = new QVBoxLayout(pnlImport);
    outer->addStretch();
    auto* title = new QLabel(u"AGUARDE..."_s, pnlImport);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(u"font: bold 24px; color: rgb(200, 0, 0);"_s);
    outer->addWidget(title);
    auto* line = new QLabel(u"Espere o final da importação dos dados solicitados"_s, pnlImport);
    line->setAlignment(Qt::AlignCenter);
    line->setStyleSheet(u"font: bold 14px;"_s);
    outer->addWidget(line);
    gauge = new QProgressBar(pnlImport);
    gauge->setObjectName(u"gauge"_s);
    gauge->setMinimum(0);
    outer->addWidget(gauge);
    outer->addStretch();
    return pnlImport;
}

QWidget* TfrmListaNFCe::buildEmailPanel()
{
    pnlEmail = new QFrame(this);
    pnlEmail->setObjectName(u"pnlEmail"_s);
    auto* outer = new QVBoxLayout(pnlEmail);
    outer->addStretch();
    auto* title = new QLabel(u"EMAIL DO DESTINATÁRIO"_s, pnlEmail);
    title->setStyleSheet(u"font: bold 14px;"_s);
    outer->addWidget(title);
    auto* form = new QFormLayout;
    edtEmailEnvio = new QLineEdit(pnlEmail);
    edtEmailEnvio->setObjectName(u"edtEmailEnvio"_s);
    edtEmailEnvio->setMaxLength(200);
    form->addRow(u"EMAIL"_s, edtEmailEnvio);
    outer->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnConfirmaEmail = new QPushButton(u"Gra&var"_s, pnlEmail);
    btnConfirmaEmail->setObjectName(u"btnConfirmaEmail"_s);
    btnFecharEmail = new QPushButton(u"C&ancelar"_s, pnlEmail);
    btnFecharEmail->setObjectName(u"btnFecharEmail"_s);
    buttons->addWidget(btnConfirmaEmail);
    buttons->addWidget(btnFecharEmail);
    outer->addLayout(buttons);
    outer->addStretch();
    connect(btnConfirmaEmail, &QPushButton::clicked, this, &TfrmListaNFCe::btnConfirmaEmailClick);
    connect(btnFecharEmail, &QPushButton::clicked, this, &TfrmListaNFCe::btnFecharEmailClick);
    return pnlEmail;
}

// Returns a folder that is never empty and ends in "/", so that a file name can be appended to it
// directly.
QString TfrmListaNFCe::chooseFolder()
{
    const QString start = apppaths::programFolder();
    QString folder = QFileDialog::getExistingDirectory(this, u"Selecione uma pasta"_s, start, QFileDialog::DontUseNativeDialog);
    // Cancelling the dialog gives an empty text, which is replaced by the program's folder where
    // the dialog started. The slash is added only if missing: "/dados/notas" becomes
    // "/dados/notas/", and the root "/" stays as it is.
    if (folder.isEmpty())
        folder = start;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    m_console.lastFolder = folder;
    return folder;
}

// The component asks for the choice through a callback while SelecionarCertificado() runs: the
// callback shows the list and answers with a position, and the call then gives the serial number.
// Only the box changes here; the settings follow with takeConfigPanel().
void TfrmListaNFCe::selectCertificate()
{
    FscDFeSSL::TDFeSSL& ssl = m_console.component().SSL();
    ssl.OnSelecionarCertificado = [this](const FscDFeSSL::TListaCertificados& list) {
        QDialog picker(this);
        picker.setObjectName(u"frmSelecionaCertificado"_s);
        picker.setWindowTitle(u"CERTIFICADOS DIGITAIS"_s);
        auto* layout = new QVBoxLayout(&picker);
        auto* grid = new QTableWidget(int(list.Count()), 4, &picker);
        grid->setHorizontalHeaderLabels({u"NÚMERO DE SÉRIE"_s, u"TITULAR"_s, u"CNPJ"_s, u"VALIDADE"_s});
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Row r shows entry r of the list, and the answer relies on that. Turning on sorting in
        // the grid would make the current row point to a different certificate.
        for (int r = 0; r < int(list.Count()); ++r) {
            const FscDFeSSL::TDadosCertificado& c = list[size_t(r)];
            const dfe::DateTime& t = c.DataVencimento;
            const QStringList cells{QString::fromStdString(c.NumeroSerie), QString::fromStdString(c.RazaoSocial),
                                    QString::fromStdString(c.CNPJ), QDate(t.year, t.month, t.day).toString(u"dd/MM/yyyy"_s)};
            for (int col = 0; col < cells.size(); ++col)
                grid->setItem(r, col, new QTableWidgetItem(cells.at(col)));
        }
        // The first row is selected in advance, so pressing OK at once takes the first
        // certificate. With an empty list there is no current row, and OK then answers -1 just as
        // cancelling does.
        grid->selectRow(0);
        layout->addWidget(grid);
        auto* ok = new QPushButton(u"&OK"_s, &picker);
        layout->addWidget(ok);
        connect(ok, &QPushButton::clicked, &picker, &QDialog::accept);
        connect(grid, &QTableWidget::cellDoubleClicked, &picker, &QDialog::accept);
        return picker.exec() == QDialog::Accepted ? grid->currentRow() : -1;
    };
    try {
        const std::string serial = ssl.SelecionarCertificado();
        // An empty serial number means that nothing was chosen, and the number already in the box
        // is kept.
        if (!serial.empty())
            edtNumSerie->setText(QString::fromStdString(serial));
    } catch (const std::exception& e) {
        // The error is shown and not passed on, so the method continues to the line that removes
        // the callback.
        prompts::error(QString::fromUtf8(e.what()), Tmsn::defaultCaption());
    }
    // The callback captures this window, while the component belongs to the console, so it is
    // taken off once the choice has been made.
    ssl.OnSelecionarCertificado = nullptr;
}

} // namespace nfceui
