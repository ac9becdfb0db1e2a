/*
 * Builds the main NF-e window: a grid of notes, a status bar, and two floating panels, one for the
 * filter and one for the issuer and settings. The rules object m_rules holds the filter, the
 * settings and the row set; the window copies them into its widgets and hands the edited values
 * back whole. A filter run stores the new filter, has the rules read the list again, then repaints
 * panel and grid. FormShow must succeed before the window is used, since it prepares the temporary
 * items, the operator, the component and the first list. Reactivating the window triggers a check
 * for a newer program.
 */
#include "nfe/ui/TfrmListaNFe.h"

#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/shell/SelfUpdate.h"
#include "core/AppPaths.h"
#include "core/Db.h"
#include "core/Money.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/ListCells.h"
#include "core/ui/TextBoxGuard.h"
#include "dfe/component/FscNFeAvisos.h"
#include "nfe/NoteRules.h"
#include "nfe/ui/FormGrid.h"
#include "nfe/ui/PickLists.h"
#include "nfe/ui/TfrmNFe.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// One grid column: the record field it reads and how it is shown. The field names are plain ASCII
// and are read as Latin-1, while the titles hold accented letters and are read as UTF-8.
struct ListColumn {
    const char* field;
    const char* title;
    int width;   // 0: the grid's own
    bool money;
};

// The position in this table is the grid's column number, and some numbers are written out
// elsewhere: 4 (Num_NFe) gets the bold header, 5 (Emt_NFe) is shown as a date and 11 (Sit_Email)
// as an icon. Inserting or moving an entry before those means changing the numbers too. Two
// columns share the title TIPO, so look a column up by field, not by title.
const ListColumn kListColumns[] = {
    {"Tip_Doc", "TIPO", 40, false},         {"Num_Doc", "PEDIDO", 60, false},     {"Doc_Emit", "EMITENTE", 100, false},
    {"Ser_NFe", "SÉRIE", 30, false},        {"Num_NFe", "NFE", 75, false},        {"Emt_NFe", "EMISSÃO", 70, false},
    {"CFOP_NFe", "CFOP", 45, false},        {"DOC_Dest", "DOC. DEST", 100, false}, {"RazaoDest", "DESTINATÁRIO", 350, false},
    {"UF_Dest", "UF", 30, false},           {"Sit_NFe", "SITUACAO", 200, false},  {"Sit_Email", "EMAIL", 0, false},
    {"Amb_NFe", "AMBIENTE", 80, false},     {"Fin_NFe", "FINALIDADE", 100, false}, {"Tip_NFe", "TIPO", 80, false},
    {"Total_Produtos", "BRUTO", 80, true},  {"Desconto", "DESCONTO", 80, true},   {"Total_Nota", "LIQUIDO", 80, true},
    {"VLIcms", "ICMS", 80, true},           {"VLIcmsST", "ICMS ST", 80, true},    {"VLPis", "PIS", 80, true},
    {"VLCofins", "COFINS", 80, true},       {"VLII", "I.I.", 80, true},           {"VLIPI", "IPI", 80, true},
    {"VLFrete", "FRETE", 80, true},         {"VLSeguro", "SEGURO", 80, true},     {"VLOutros", "OUTROS", 80, true},
    {"Cha_NFe", "CHAVE", 0, false},         {"Path_NFe", "ARQUIVO", 0, false},
};

// Shortens the calls below. The last argument is passed as false for passwords, paths, hosts and
// mail texts, whose letter case has to stay as typed.
QLineEdit* box(QWidget* parent, const char* name, int maxLength = 0, bool upper = true)
{
    return nfeui::textBox(parent, name, maxLength, upper);
}

// Turns the rule's colour into a screen colour. Red leaves the switch and is returned at the end,
// so the function has a result on every path while the compiler can still warn about a colour
// added to the enum.
QColor situationColour(const QString& situation)
{
    switch (nfe::SituationColour(situation)) {
    case nfe::Colour::Black: return QColor(Qt::black);
    case nfe::Colour::Green: return QColor(0, 128, 0);
    case nfe::Colour::Red: break;
    }
    return QColor(Qt::red);
}

// An invalid date gives an empty text, so a note with no issue date shows an empty cell.
QString fmtDate(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// A certificate of the store (token) chosen from a list; its serial number.
QString pickCertificate(QWidget* parent, nfe::NFeConsole& rules)
{
    // The rules list the certificates and call back with their descriptions; the dialog answers
    // with the index of the chosen line, or -1 when cancelled. With an empty list there is no
    // current row, so accepting also gives -1. A failure while reading the certificates becomes a
    // warning and an empty result, which the caller takes as no choice.
    try {
        return rules.SelectCertificate([parent](const QStringList& descriptions) {
            QDialog d(parent);
            d.setWindowTitle(QStringLiteral("Selecione o Certificado"));
            auto* v = new QVBoxLayout(&d);
            auto* l = new QListWidget(&d);
            l->addItems(descriptions);
            l->setCurrentRow(0);
            v->addWidget(l);
            auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
            QObject::connect(b, &QDialogButtonBox::accepted, &d, &QDialog::accept);
            QObject::connect(b, &QDialogButtonBox::rejected, &d, &QDialog::reject);
            QObject::connect(l, &QListWidget::itemActivated, &d, &QDialog::accept);
            v->addWidget(b);
            return d.exec() == QDialog::Accepted ? l->currentRow() : -1;
        });
    } catch (const std::exception& e) {
        prompts::warning(QStringLiteral("NÃO FOI POSSÍVEL LER OS CERTIFICADOS: ") + QString::fromUtf8(e.what()), Tmsn::defaultCaption());
        return QString();
    }
}

} // namespace

// Built once from kListColumns and in the same order, so indexOf on a field name gives the grid
// column directly.
const QStringList& TfrmListaNFe::listColumns()
{
    static const QStringList list = nfeui::fieldNames(kListColumns);
    return list;
}

// Builds everything but loads nothing: the rows, the operator and the certificate text come with
// FormShow. The two panels are children of the window itself and not of its layout, so they float
// over the grid and start hidden.
TfrmListaNFe::TfrmListaNFe(nfe::NFeConsole& rules, QWidget* parent) : QMainWindow(parent), m_rules(rules)
{
    setObjectName(QStringLiteral("frmListaNFe"));
    setWindowTitle(QStringLiteral("NFe - Quorvel"));
    resize(1280, 720);
    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    lblTitulo = new QLabel(QStringLiteral("NF-e 2019"), central);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setMinimumHeight(48);
    lblTitulo->setStyleSheet(QStringLiteral("QLabel { color: white; font: bold 20px; padding-left: 16px;"
                                            " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #0b3d91, stop:1 #6fa8dc); }"));
    v->addWidget(lblTitulo);

    auto* tools = new QToolBar(central);
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    actCriar = tools->addAction(style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("&Criar"));
    actCriar->setToolTip(QStringLiteral("Criar NF-e"));
    actFiltrar = tools->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("&Filtrar"));
    actFiltrar->setToolTip(QStringLiteral("Filtrar Lista de NF-e"));
    actConfig = tools->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QStringLiteral("C&onfig"));
    actConfig->setToolTip(QStringLiteral("Config NF-e"));
    connect(actCriar, &QAction::triggered, this, &TfrmListaNFe::NewNote);
    connect(actFiltrar, &QAction::triggered, this, &TfrmListaNFe::ShowFilterPanel);
    connect(actConfig, &QAction::triggered, this, &TfrmListaNFe::ShowSettingsPanel);
    // The toolbar is passed on for further actions, which therefore come after the three added
    // above.
    buildOperations(tools);
    v->addWidget(tools);

    grdNFe = new QTableWidget(0, int(std::size(kListColumns)), central);
    grdNFe->setObjectName(QStringLiteral("grdNFe"));
    QStringList titles;
    for (const ListColumn& c : kListColumns)
        titles << QString::fromUtf8(c.title);
    // This call creates the header items. The width loop and the bold font below fetch them with
    // horizontalHeaderItem, which returns null for a column without one, so the labels have to be
    // set first.
    grdNFe->setHorizontalHeaderLabels(titles);
    // the issuer's and the recipient's documents, kept as digits, in their masks
    for (const char* document : {"Doc_Emit", "DOC_Dest"})
        listcells::setColumnKind(grdNFe, int(listColumns().indexOf(QString::fromLatin1(document))), listcells::Kind::Document);
    // Columns with width 0, such as Sit_Email and Cha_NFe, keep the grid's default width. A money
    // column has its title aligned to the right, as showRows does with its amounts.
    for (int i = 0; i < int(std::size(kListColumns)); ++i) {
        if (kListColumns[i].width > 0)
            grdNFe->setColumnWidth(i, kListColumns[i].width);
        if (kListColumns[i].money)
            grdNFe->horizontalHeaderItem(i)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    grdNFe->verticalHeader()->setDefaultSectionSize(20);
    grdNFe->verticalHeader()->hide();
    grdNFe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdNFe->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdNFe->setAlternatingRowColors(true);
    grdNFe->setStyleSheet(QStringLiteral("QTableWidget { alternate-background-color: rgb(225, 225, 225); }"));
    QFont bold = grdNFe->font();
    bold.setBold(true);
    grdNFe->horizontalHeaderItem(4)->setFont(bold);
    grdNFe->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu lives on the stack and exec blocks until it closes, so a new one is built for each
    // click.
    connect(grdNFe, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("AtualizaListadeNotas"), this, &TfrmListaNFe::RefreshList);
        menu.addAction(QStringLiteral("GerarPDF"), this, &TfrmListaNFe::WritePdf);
        menu.addAction(QStringLiteral("Imprimir Evento"), this, &TfrmListaNFe::PrintEvents);
        menu.addAction(QStringLiteral("Imprimir Inutilização"), this, &TfrmListaNFe::PrintVoiding);
        // For a scrolling widget such as the table, Qt reports the click in viewport coordinates.
        // Mapping from the grid itself would shift the menu by the height of the header.
        menu.exec(grdNFe->viewport()->mapToGlobal(at));
    });
    v->addWidget(grdNFe, 1);
    setCentralWidget(central);

    // The status panels are addressed by index throughout: 0 date, 1 clock, 2 operator, 3 filter,
    // 4 certificate. Keep these arrays and those uses in the same order.
    const int widths[6] = {130, 90, 200, 150, 650, 90};
    const QString texts[6] = {QStringLiteral("Data: ") + fmtDate(QDate::currentDate()), QStringLiteral("Hora: "), QStringLiteral("Usuário:"),
                              QStringLiteral("Filtro: Desativado"), QStringLiteral("Certificado:"), QStringLiteral("B150        ")};
    for (int i = 0; i < 6; ++i) {
        panels[i] = new QLabel(texts[i], this);
        panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panels[i]->setMinimumWidth(widths[i]);
        // Only the certificate panel stretches; its text is the longest, and the others stay near
        // their minimum widths.
        statusBar()->addWidget(panels[i], i == 4 ? 1 : 0);
    }
    panels[5]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, [this] { panels[1]->setText(QStringLiteral("Hora: ") + QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))); });
    m_clock->start();
    // The timer first fires after a full second, so the time is written once here to avoid an
    // empty clock at the start.
    panels[1]->setText(QStringLiteral("Hora: ") + QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));

    buildFilterPanel();
    buildSettingsPanel();
    // The chooser is kept as a replaceable function, and the certificate button calls it through
    // this member. Whatever replaces it must return the serial number, or an empty string for no
    // choice.
    chooseCertificate = [this] { return pickCertificate(this, m_rules); };
    // Enter walks the boxes of the panel shown, the settings' pages too (the
    // filter's own Enter keys first: the final date runs it)
    formkeys::EnterMovesOn(this);
}

TfrmListaNFe::~TfrmListaNFe() = default;

// --- panels ------------------------------------------------------------------------

void TfrmListaNFe::placePanel(QFrame* panel)
{
    // Sizes the panel to its content, limits it to the window and centres it. With the window at
    // 1280 by 720 and a panel of 760 by 460, it lands at (1280 - 760) / 2 = 260 across and (720 -
    // 460) / 2 = 130 down. The lower bound of 0 keeps the top left corner visible. The panel is
    // raised because it overlaps the central widget, its sibling.
    panel->adjustSize();
    const QSize s = panel->sizeHint().expandedTo(panel->minimumSize());
    panel->resize(s.boundedTo(size()));
    panel->move(std::max(0, (width() - panel->width()) / 2), std::max(0, (height() - panel->height()) / 2));
    panel->raise();
    panel->show();
}

// Builds the filter panel once. Its values are set by filterToPanel and read by RunFilter; nothing
// typed here reaches the rules before that.
void TfrmListaNFe::buildFilterPanel()
{
    pnlFiltro = new QFrame(this);
    pnlFiltro->setObjectName(QStringLiteral("pnlFiltro"));
    pnlFiltro->setFrameShape(QFrame::Panel);
    pnlFiltro->setAutoFillBackground(true);
    auto* f = new QFormLayout(pnlFiltro);
    cbFiltroEmitente = new QComboBox(pnlFiltro);
    cbFiltroEmitente->setObjectName(QStringLiteral("cbFiltroEmitente"));
    edtFiltroDataIni = box(pnlFiltro, "edtFiltroDataIni");
    inputboxes::date(edtFiltroDataIni);
    edtFiltroDataFim = box(pnlFiltro, "edtFiltroDataFim");
    inputboxes::date(edtFiltroDataFim);
    edtFiltroDocDest = box(pnlFiltro, "edtFiltroDocDest", 20);
    // The two radio buttons get a parent of their own because Qt makes radio buttons exclusive
    // among siblings. Any added to this widget would join the same choice.
    auto* env = new QWidget(pnlFiltro);
    auto* envLayout = new QHBoxLayout(env);
    envLayout->setContentsMargins(0, 0, 0, 0);
    rbFiltroProducao = new QRadioButton(QStringLiteral("&PRODUÇÃO"), env);
    rbFiltroHomologacao = new QRadioButton(QStringLiteral("&HOMOLOGAÇÃO"), env);
    envLayout->addWidget(rbFiltroProducao);
    envLayout->addWidget(rbFiltroHomologacao);
    auto* boxes = new QWidget(pnlFiltro);
    auto* boxLayout = new QHBoxLayout(boxes);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    ckValidadas = new QCheckBox(QStringLiteral("Validadas"), boxes);
    ckAutorizadas = new QCheckBox(QStringLiteral("Autorizadas"), boxes);
    ckCanceladas = new QCheckBox(QStringLiteral("Canceladas"), boxes);
    ckInutilizadas = new QCheckBox(QStringLiteral("Inutilizadas"), boxes);
    // The list is captured by value in each handler, so it outlives this method. Clearing another
    // box fires that box's own handler with false, which returns at once, so the handlers do not
    // call each other in circles. Unticking a box touches no other, so having none ticked is
    // allowed, which an exclusive button group would not permit.
    const QList<QCheckBox*> situation{ckValidadas, ckAutorizadas, ckCanceladas, ckInutilizadas};
    for (QCheckBox* c : situation) {
        boxLayout->addWidget(c);
        // ticking one clears the other three
        connect(c, &QCheckBox::toggled, this, [c, situation](bool on) {
            if (!on)
                return;
            for (QCheckBox* o : situation)
                if (o != c)
                    o->setChecked(false);
        });
    }
    f->addRow(QStringLiteral("Emitente"), cbFiltroEmitente);
    f->addRow(QStringLiteral("Data Inicial"), edtFiltroDataIni);
    f->addRow(QStringLiteral("Data Final"), edtFiltroDataFim);
    f->addRow(QStringLiteral("Doc. Destinatário"), edtFiltroDocDest);
    f->addRow(QStringLiteral("Ambiente"), env);
    f->addRow(QStringLiteral("Situação"), boxes);
    auto* buttons = new QHBoxLayout;
    btnFiltrar = new QPushButton(QStringLiteral("&Confirmar"), pnlFiltro);
    btnCancelarFiltro = new QPushButton(QStringLiteral("C&ancelar"), pnlFiltro);
    buttons->addStretch(1);
    buttons->addWidget(btnFiltrar);
    buttons->addWidget(btnCancelarFiltro);
    f->addRow(buttons);
    connect(btnFiltrar, &QPushButton::clicked, this, &TfrmListaNFe::RunFilter);
    connect(btnCancelarFiltro, &QPushButton::clicked, this, &TfrmListaNFe::CancelFilter);
    formkeys::panelLetters(pnlFiltro);
    // These boxes report their keys to eventFilter, which moves the focus on Enter, runs the
    // filter from the final date and closes the panel on Esc.
    for (QWidget* w : std::initializer_list<QWidget*>{cbFiltroEmitente, edtFiltroDataIni, edtFiltroDataFim, edtFiltroDocDest})
        w->installEventFilter(this);
    pnlFiltro->hide();
}

// Builds two levels of tabs: the issuer page, and a settings page with its own tabs. Each widget
// here has a counterpart in settingsToPanel or issuerToPanel for loading, and in panelSettings,
// panelIssuer or the passwords of SaveSettingsPanel for saving. A new field needs both sides.
void TfrmListaNFe::buildSettingsPanel()
{
    pnlConfig = new QFrame(this);
    pnlConfig->setObjectName(QStringLiteral("pnlConfig"));
    pnlConfig->setFrameShape(QFrame::Panel);
    pnlConfig->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(pnlConfig);
    tabConfig = new QTabWidget(pnlConfig);
    tabConfig->setObjectName(QStringLiteral("tabConfig"));

    // the issuer profile
    auto* issuer = new QWidget(tabConfig);
    auto* g = new QGridLayout(issuer);
    edtEmitRazao = box(issuer, "edtEmitRazao", 60);
    edtEmitCNPJ = box(issuer, "edtEmitCNPJ", 14);
    edtEmitIE = box(issuer, "edtEmitIE", 20);
    edtEmitLogradouro = box(issuer, "edtEmitLogradouro", 60);
    edtEmitNumero = box(issuer, "edtEmitNumero", 5);
    edtEmitComp = box(issuer, "edtEmitComp", 60);
    edtEmitBairro = box(issuer, "edtEmitBairro", 60);
    edtEmitCEP = box(issuer, "edtEmitCEP", 8);
    edtEmitFone = box(issuer, "edtEmitFone", 10);
    edtEmitFantasia = box(issuer, "edtEmitFantasia", 60);
    edtEmitIESub = box(issuer, "edtEmitIESub", 20);
    edtEmitIM = box(issuer, "edtEmitIM", 14);
    edtEmitCNAE = box(issuer, "edtEmitCNAE", 10);
    edtEmitCodigo = box(issuer, "edtEmitCodigo", 4);
    edtEmitCRT = box(issuer, "edtEmitCRT", 1);
    edtEmitSerieNFe = box(issuer, "edtEmitSerieNFe", 3);
    // Allows up to three digits, and also an empty box. The validator limits typing only; setText
    // puts any text in.
    edtEmitSerieNFe->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), edtEmitSerieNFe));
    // The numbers are row, column and column span on a grid of four columns. The last group, on
    // row 10, leaves column 3 free, and the search button below is placed in that column.
    nfeui::placeCaptioned(g, issuer, {
        {"*RAZÃO", edtEmitRazao, 0, 0, 3},          {"*CNPJ", edtEmitCNPJ, 0, 3, 1},
        {"*I.E.", edtEmitIE, 2, 0, 1},              {"IE SUB.TRIB.", edtEmitIESub, 2, 1, 1},
        {"I.M.", edtEmitIM, 2, 2, 1},               {"*CNAE", edtEmitCNAE, 2, 3, 1},
        {"*LOGRADOURO", edtEmitLogradouro, 4, 0, 3}, {"*NUMERO", edtEmitNumero, 4, 3, 1},
        {"COMPLEMENTO", edtEmitComp, 6, 0, 2},      {"*BAIRRO", edtEmitBairro, 6, 2, 2},
        {"CEP", edtEmitCEP, 8, 0, 1},               {"FONE", edtEmitFone, 8, 1, 1},
        {"NOME FANTASIA", edtEmitFantasia, 8, 2, 2}, {"CÓDIGO", edtEmitCodigo, 10, 0, 1},
        {"CRT", edtEmitCRT, 10, 1, 1},              {"SÉRIE", edtEmitSerieNFe, 10, 2, 1},
    });
    edtEmitCodigo->installEventFilter(this);
    btnPesqEmitente = new QPushButton(QStringLiteral("..."), issuer);
    btnPesqEmitente->setObjectName(QStringLiteral("btnPesqEmitente"));
    btnPesqEmitente->setToolTip(QStringLiteral("Pesquisar Emitente"));
    g->addWidget(btnPesqEmitente, 11, 3);
    // PickCode returns an empty code when the list is left with Esc, and the panel is then
    // untouched. The code has to be in the box before LoadIssuerIntoPanel runs, since that method
    // reads it from there.
    connect(btnPesqEmitente, &QPushButton::clicked, this, [this] {
        const QString code = nfeui::PickCode(nfeui::NewIssuerList(m_rules.dm(), this));
        if (code.isEmpty())
            return;
        edtEmitCodigo->setText(code);
        LoadIssuerIntoPanel();
    });
    tabConfig->addTab(issuer, QStringLiteral("&Emitente"));

    // the settings
    auto* settings = new QTabWidget(tabConfig);
    auto* cert = new QWidget(settings);
    auto* cf = new QFormLayout(cert);
    cf->addRow(new QLabel(QStringLiteral("Informe o número de série do certificado disponível\rno Internet Explorer "), cert));
    edtSenha = box(cert, "edtSenha", 60, false);
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha->setPlaceholderText(QStringLiteral("(guardada; digite para trocar)"));
    edtNumSerie = box(cert, "edtNumSerie", 60);
    btnNumSerie = new QPushButton(QStringLiteral("..."), cert);
    btnNumSerie->setObjectName(QStringLiteral("btnNumSerie"));
    auto* serialRow = new QHBoxLayout;
    serialRow->addWidget(edtNumSerie, 1);
    serialRow->addWidget(btnNumSerie);
    cf->addRow(QStringLiteral("Senha"), edtSenha);
    cf->addRow(QStringLiteral("Número de Série"), serialRow);
    connect(btnNumSerie, &QPushButton::clicked, this, [this] {
        // An empty function or an empty answer leaves the serial number already in the box.
        const QString serial = chooseCertificate ? chooseCertificate() : QString();
        if (!serial.isEmpty())
            edtNumSerie->setText(serial);
    });
    settings->addTab(cert, QStringLiteral("Certificado"));

    auto* general = new QWidget(settings);
    auto* gf = new QFormLayout(general);
    edtLogoMarca = box(general, "edtLogoMarca", 255, false);
    sbtnLogoMarca = new QPushButton(QStringLiteral("..."), general);
    auto* logoRow = new QHBoxLayout;
    logoRow->addWidget(edtLogoMarca, 1);
    logoRow->addWidget(sbtnLogoMarca);
    // Cancelling the file dialog returns an empty name, which keeps the present logo.
    connect(sbtnLogoMarca, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Selecione o Logo"), apppaths::programFolder(),
                                                          QStringLiteral("Arquivos BMP (*.bmp);;Todos os Arquivos (*.*)"));
        if (!file.isEmpty())
            edtLogoMarca->setText(file);
    });
    edtPathLogs = box(general, "edtPathLogs", 255, false);
    ckSalvar = new QCheckBox(QStringLiteral("Salvar Arquivos de Envio e Resposta"), general);
    edtImpressora = box(general, "edtImpressora", 255, false);
    auto* printerButton = new QPushButton(QStringLiteral("..."), general);
    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(edtImpressora, 1);
    printerRow->addWidget(printerButton);
    connect(printerButton, &QPushButton::clicked, this, [this] {
        QString name;
        pickers::SelectPrinter(this, &name);
        // cancelling the chooser empties the field
        edtImpressora->setText(name);
    });
    edtPathNFe = box(general, "edtPathNFe", 255, false);
    sbtnPathNFe = new QPushButton(QStringLiteral("..."), general);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(edtPathNFe, 1);
    pathRow->addWidget(sbtnPathNFe);
    // Opens on the folder now in the box, and cancelling keeps it.
    connect(sbtnPathNFe, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Path para Arquivos XML"), edtPathNFe->text());
        if (!folder.isEmpty())
            edtPathNFe->setText(folder);
    });
    rgTipoDanfe = new QComboBox(general);
    // The settings store the index of the chosen entry, not its text. Reordering these entries, or
    // those of the emission form and the environment below, would change the meaning of settings
    // already saved.
    rgTipoDanfe->addItems({QStringLiteral("Retrato"), QStringLiteral("Paisagem"), QStringLiteral("Simplificado")});
    rgFormaEmissao = new QComboBox(general);
    rgFormaEmissao->addItems(nfe::emissionFormCaptions());
    ckLogoEstendida = new QCheckBox(QStringLiteral("Logomarca Estendida"), general);
    gf->addRow(QStringLiteral("Logomarca"), logoRow);
    gf->addRow(QStringLiteral("Arquivos de Envio e Resposta"), edtPathLogs);
    gf->addRow(QString(), ckSalvar);
    gf->addRow(QStringLiteral("Impressora"), printerRow);
    gf->addRow(QStringLiteral("Path para Arquivos XML"), pathRow);
    gf->addRow(QStringLiteral("DANFE"), rgTipoDanfe);
    gf->addRow(QStringLiteral("Forma de Emissão"), rgFormaEmissao);
    gf->addRow(QString(), ckLogoEstendida);
    settings->addTab(general, QStringLiteral("Geral"));

    auto* ws = new QWidget(settings);
    auto* wf = new QFormLayout(ws);
    cbUF = new QComboBox(ws);
    cbUF->setObjectName(QStringLiteral("cbUF"));
    cbUF->addItems(nfe::stateAbbreviations());
    rgTipoAmb = new QComboBox(ws);
    rgTipoAmb->setObjectName(QStringLiteral("rgTipoAmb"));
    // Index 0 is production and 1 is homologation, the same coding that the filter uses in
    // environmentIndex.
    rgTipoAmb->addItems({QStringLiteral("Produção"), QStringLiteral("Homologação")});
    ckVisualizar = new QCheckBox(QStringLiteral("Visualizar Mensagem"), ws);
    edtProxyHost = box(ws, "edtProxyHost", 255, false);
    edtProxyPorta = box(ws, "edtProxyPorta", 5, false);
    edtProxyUser = box(ws, "edtProxyUser", 100, false);
    edtProxySenha = box(ws, "edtProxySenha", 100, false);
    edtProxySenha->setEchoMode(QLineEdit::Password);
    wf->addRow(QStringLiteral("Selecione UF de Destino:"), cbUF);
    wf->addRow(QStringLiteral("Selecione o Ambiente de Destino"), rgTipoAmb);
    wf->addRow(QString(), ckVisualizar);
    wf->addRow(QStringLiteral("Proxy - Host"), edtProxyHost);
    wf->addRow(QStringLiteral("Porta"), edtProxyPorta);
    wf->addRow(QStringLiteral("Usuário"), edtProxyUser);
    wf->addRow(QStringLiteral("Senha"), edtProxySenha);
    settings->addTab(ws, QStringLiteral("WebService"));

    auto* mail = new QWidget(settings);
    auto* mf = new QFormLayout(mail);
    edtSmtpHost = box(mail, "edtSmtpHost", 255, false);
    edtSmtpPort = box(mail, "edtSmtpPort", 5, false);
    edtSmtpUser = box(mail, "edtSmtpUser", 255, false);
    edtSmtpPass = box(mail, "edtSmtpPass", 255, false);
    edtSmtpPass->setEchoMode(QLineEdit::Password);
    edtEmailAssunto = box(mail, "edtEmailAssunto", 255, false);
    cbEmailSSL = new QCheckBox(QStringLiteral("SMTP exige conexão segura"), mail);
    mmEmailMsg = new QPlainTextEdit(mail);
    mf->addRow(QStringLiteral("Servidor SMTP"), edtSmtpHost);
    mf->addRow(QStringLiteral("Porta"), edtSmtpPort);
    mf->addRow(QStringLiteral("Usuário"), edtSmtpUser);
    mf->addRow(QStringLiteral("Senha"), edtSmtpPass);
    mf->addRow(QStringLiteral("Assunto do email enviado"), edtEmailAssunto);
    mf->addRow(QString(), cbEmailSSL);
    mf->addRow(QStringLiteral("Mensagem do Email"), mmEmailMsg);
    settings->addTab(mail, QStringLiteral("Email"));
    tabConfig->addTab(settings, QStringLiteral("Configurações"));
    v->addWidget(tabConfig, 1);

    auto* buttons = new QHBoxLayout;
    btnSalvarConfig = new QPushButton(QStringLiteral("&Salvar"), pnlConfig);
    btnCancelarConfig = new QPushButton(QStringLiteral("&Cancelar"), pnlConfig);
    buttons->addStretch(1);
    buttons->addWidget(btnSalvarConfig);
    buttons->addWidget(btnCancelarConfig);
    v->addLayout(buttons);
    // Both handlers drop the result. A false return means the panel has stayed open with the focus
    // on the refused field, so there is nothing further to do here.
    connect(btnSalvarConfig, &QPushButton::clicked, this, [this] { SaveSettingsPanel(); });
    formkeys::panelLetters(pnlConfig);
    connect(btnCancelarConfig, &QPushButton::clicked, this, [this] { CancelSettingsPanel(); });
    pnlConfig->setMinimumSize(760, 460);
    pnlConfig->hide();
}

// --- show -------------------------------------------------------------------------------

bool TfrmListaNFe::FormShow()
{
    // 1. the temporary item list of this connection
    m_rules.dm().CreateTempItems();
    // 2. the operator
    if (!m_rules.RequestAccess(2, QStringLiteral("GeralAbrirOperador"), true))
        return false;
    panels[2]->setText(QStringLiteral("Usuário: ") + m_rules.userName());
    // 3.-4. the component and its certificate
    m_rules.ConfigureComponent();
    // The warning box is raised only here, at the start. RefreshStatusBar runs the same check
    // later without a message, so saving the settings does not bring the warning up again.
    const nfce::CertificateCheck cert = m_rules.CheckCertificate();
    if (!cert.warning.isEmpty())
        prompts::cancelBox(Prompt::Icon::Warning, cert.warning, Tmsn::defaultCaption());
    panels[4]->setText(cert.panelText);
    statusBarRed(cert.red);
    // 5. the filters: the issuer and environment of the settings, both
    // dates today
    m_rules.InitFilters(QDate::currentDate());
    // Must come before RefreshList: that call selects the filter's issuer in this combo by its
    // document, and in an empty combo nothing would be found.
    fillFilterIssuers();
    // 6.
    RefreshList();
    // 7.
    RefreshStatusBar();
    return true;
}

// Each entry shows Nomfan and carries the cleaned CODCGC as its data, the value that goes into the
// filter's issuerDocument. Clearing the combo loses the selection, so callers follow this with
// filterToPanel, directly or through RefreshList.
void TfrmListaNFe::fillFilterIssuers()
{
    cbFiltroEmitente->clear();
    for (const QSqlRecord& r : m_rules.dm().Issuers(QStringLiteral("%%")).rows)
        cbFiltroEmitente->addItem(r.value(QStringLiteral("Nomfan")).toString(),
                                  FscNFe::RemoveBlanks(FscNFe::RemoveSpecialChars(r.value(QStringLiteral("CODCGC")).toString())));
}

void TfrmListaNFe::filterToPanel()
{
    const nfe::NoteFilter& f = m_rules.filter;
    // When no entry carries the filter's document, findData gives -1 and the combo is left with no
    // selection. RunFilter would then read an empty document from it.
    cbFiltroEmitente->setCurrentIndex(cbFiltroEmitente->findData(f.issuerDocument));
    inputboxes::show(edtFiltroDataIni, fmtDate(f.from));
    inputboxes::show(edtFiltroDataFim, fmtDate(f.to));
    edtFiltroDocDest->setText(f.recipientDocument);
    // Any index other than 1 is shown as production, so exactly one of the two buttons is set.
    rbFiltroProducao->setChecked(f.environmentIndex != 1);
    rbFiltroHomologacao->setChecked(f.environmentIndex == 1);
    // The boxes clear one another as they are set. Should a filter have several situations on,
    // only the last in this order stays ticked: validated and authorised together would show just
    // Autorizadas.
    ckValidadas->setChecked(f.validated);
    ckAutorizadas->setChecked(f.authorised);
    ckCanceladas->setChecked(f.cancelled);
    ckInutilizadas->setChecked(f.voided);
}

// The one way to bring the list up to date: the rules read it with their current filter, then both
// the panel and the grid are redrawn from the result. Values typed in the filter panel but not
// confirmed are overwritten, so RunFilter stores its filter before calling this.
void TfrmListaNFe::RefreshList()
{
    m_rules.RefreshList();
    filterToPanel();
    showRows();
}

void TfrmListaNFe::showRows()
{
    const RowSet& rows = m_rules.dm().qrNFe();
    // Grid row r always shows record r of the row set. Setting the count first makes room for
    // setItem, which takes ownership of each cell and deletes the one it replaces.
    grdNFe->setRowCount(rows.count());
    const QIcon notSent = style()->standardIcon(QStyle::SP_DialogNoButton);
    const QIcon sent = style()->standardIcon(QStyle::SP_DialogYesButton);
    for (int r = 0; r < rows.count(); ++r) {
        const QSqlRecord& rec = rows.rows.at(r);
        // The colour comes from the note's situation and is applied to every cell, so the whole
        // row changes with it.
        const QColor colour = situationColour(rec.value(QStringLiteral("Sit_NFe")).toString());
        for (int c = 0; c < int(std::size(kListColumns)); ++c) {
            const ListColumn& col = kListColumns[c];
            const QVariant v = rec.value(QString::fromLatin1(col.field));
            auto* cell = new QTableWidgetItem;
            if (col.money) {
                cell->setText(Money::fromDb(v).format(u"###,###,##0.00"));
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            } else if (c == 5) {
                cell->setText(fmtDate(db::toDate(v)));
            } else if (c == 11) {
                // Sit_Email is shown as an icon without text: any value other than zero is sent,
                // while zero, null or a non-numeric value is not sent.
                cell->setIcon(v.toInt() != 0 ? sent : notSent);
            } else {
                cell->setText(v.toString());
            }
            cell->setForeground(colour);
            grdNFe->setItem(r, c, cell);
        }
    }
    // The row set keeps its own current row, which is selected again after the repaint. A negative
    // value means there is none, as with an empty list.
    if (rows.current >= 0)
        grdNFe->selectRow(rows.current);
}

void TfrmListaNFe::statusBarRed(bool red)
{
    // The rule names QLabel as well because the panels are labels inside the bar. An empty style
    // sheet gives the bar back its normal look.
    statusBar()->setStyleSheet(red ? QStringLiteral("QStatusBar, QStatusBar QLabel { color: red; font-weight: bold; }") : QString());
}

void TfrmListaNFe::RefreshStatusBar()
{
    panels[0]->setText(QStringLiteral("Data: ") + fmtDate(QDate::currentDate()));
    panels[3]->setText(m_rules.FilterPanelText());
    // only a configured certificate is examined
    const nfce::CertificateCheck cert = m_rules.CheckCertificate();
    // With no certificate configured, the certificate panel and the bar's colour stay as they
    // were; the date and the filter text have already been renewed.
    if (cert.kind == nfce::CertificateCheck::Kind::NotConfigured)
        return;
    if (cert.kind == nfce::CertificateCheck::Kind::Unreadable) {
        statusBarRed(true);
        panels[4]->setText(QStringLiteral("CERTIFICADO INVALIDO!"));
        return;
    }
    panels[4]->setText(cert.panelText);
    statusBarRed(false);
}

// --- actions -------------------------------------------------------------------------------------

void TfrmListaNFe::ShowWaitForm(bool on)
{
    Tmsn& msn = m_rules.nucleo().msn();
    if (on) {
        msn.ShowWaitWindow(0, QStringLiteral("Aguarde..."));
        QCoreApplication::processEvents();
    } else {
        msn.CloseWaitWindow();
    }
}

void TfrmListaNFe::NewNote()
{
    ShowWaitForm(true);
    RefreshList();
    ShowWaitForm(false);
    // The entry window is kept and reused, and may be absent. FormShow prepares it for a note and
    // has to come before exec, which returns only when the window closes.
    if (m_entry) {
        m_entry->FormShow();
        m_entry->exec();
    }
    // Reads the list a second time so that changes made in the entry window appear, including when
    // it was left without saving.
    RefreshList();
}

void TfrmListaNFe::ShowFilterPanel()
{
    // The issuers are read again on each opening, and only then can filterToPanel select one. This
    // also discards anything left in the panel by an earlier cancelled edit.
    fillFilterIssuers();
    filterToPanel();
    placePanel(pnlFiltro);
    cbFiltroEmitente->setFocus();
}

void TfrmListaNFe::RunFilter()
{
    // The filter is gathered in a local copy and handed over only once both dates are valid. A
    // refused date therefore leaves the rules' filter and the list as they were, with the panel
    // open.
    nfe::NoteFilter f;
    f.issuerDocument = cbFiltroEmitente->currentData().toString();
    f.from = inputboxes::dateOf(edtFiltroDataIni->text());
    f.to = inputboxes::dateOf(edtFiltroDataFim->text());
    f.recipientDocument = edtFiltroDocDest->text().trimmed();
    f.environmentIndex = rbFiltroHomologacao->isChecked() ? 1 : 0;
    f.validated = ckValidadas->isChecked();
    f.authorised = ckAutorizadas->isChecked();
    f.cancelled = ckCanceladas->isChecked();
    f.voided = ckInutilizadas->isChecked();
    // The focus goes to the initial date if it is invalid, even when both are, and to the final
    // date only when the initial one is good.
    if (!f.from.isValid() || !f.to.isValid()) {
        prompts::cancelBox(Prompt::Icon::Warning, QStringLiteral("DATA INVÁLIDA! Informe as datas no formato dd/mm/aaaa."), Tmsn::defaultCaption());
        (f.from.isValid() ? edtFiltroDataFim : edtFiltroDataIni)->setFocus();
        return;
    }
    m_rules.filter = f;
    RefreshList();
    panels[3]->setText(m_rules.FilterPanelText());
    pnlFiltro->hide();
    grdNFe->setFocus();
}

void TfrmListaNFe::CancelFilter()
{
    pnlFiltro->hide();
}

void TfrmListaNFe::ShowSettingsPanel()
{
    if (!m_rules.RequestAccess(2, QStringLiteral("ECFCancelarCupomFiscal"))) {
        prompts::info(QStringLiteral("VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO!"), Tmsn::defaultCaption());
        return;
    }
    // The panel is filled from the stored settings on each opening, so edits abandoned earlier do
    // not return.
    settingsToPanel();
    // The first page is selected before the focus is set, because edtEmitRazao is on it and a box
    // on a hidden page cannot take keys.
    tabConfig->setCurrentIndex(0);
    placePanel(pnlConfig);
    edtEmitRazao->setFocus();
}

// Used both for the stored profile and for an issuer just looked up. It replaces every issuer box,
// and its list of fields must match the one in panelIssuer.
void TfrmListaNFe::issuerToPanel(const nfe::IssuerProfile& p)
{
    edtEmitRazao->setText(p.razao);
    edtEmitCNPJ->setText(p.cnpj);
    edtEmitIE->setText(p.ie);
    edtEmitLogradouro->setText(p.logradouro);
    edtEmitNumero->setText(p.numero);
    edtEmitComp->setText(p.complemento);
    edtEmitBairro->setText(p.bairro);
    edtEmitCEP->setText(p.cep);
    edtEmitFone->setText(p.fone);
    edtEmitFantasia->setText(p.fantasia);
    edtEmitIESub->setText(p.ieSub);
    edtEmitIM->setText(p.im);
    edtEmitCNAE->setText(p.cnae);
    edtEmitCodigo->setText(p.codigo);
    edtEmitCRT->setText(p.crt);
    edtEmitSerieNFe->setText(p.serie);
}

void TfrmListaNFe::settingsToPanel()
{
    const nfe::Settings& s = m_rules.settings();
    issuerToPanel(m_rules.issuer());
    // The three password boxes are emptied instead of filled, so a stored password is not shown.
    // Whatever they hold when saving was typed since the panel was opened.
    edtSenha->clear();
    edtNumSerie->setText(m_rules.certificateSerial());
    edtLogoMarca->setText(s.logo);
    edtPathLogs->setText(s.pathSalvar);
    ckSalvar->setChecked(s.salvar);
    edtImpressora->setText(s.impressora);
    edtPathNFe->setText(s.pathNFe);
    rgTipoDanfe->setCurrentIndex(s.danfe);
    rgFormaEmissao->setCurrentIndex(s.formaEmissao);
    ckLogoEstendida->setChecked(s.logoEstendida);
    // On a combo that cannot be edited, setCurrentText does nothing for a text not in the list. A
    // state outside the list would leave the earlier selection, which panelSettings would then
    // read.
    cbUF->setCurrentText(s.uf);
    rgTipoAmb->setCurrentIndex(s.ambiente);
    ckVisualizar->setChecked(s.visualizar);
    edtProxyHost->setText(s.proxyHost);
    edtProxyPorta->setText(s.proxyPort);
    edtProxyUser->setText(s.proxyUser);
    edtProxySenha->clear();
    edtSmtpHost->setText(s.emailHost);
    edtSmtpPort->setText(s.emailPort);
    edtSmtpUser->setText(s.emailUser);
    edtSmtpPass->clear();
    edtEmailAssunto->setText(s.emailSubject);
    cbEmailSSL->setChecked(s.emailSsl);
    mmEmailMsg->setPlainText(s.emailMessage);
}

nfe::Settings TfrmListaNFe::panelSettings() const
{
    // Starts from a copy of the current settings, so that members with no box here keep their
    // values. A blank start would reset them on each save. Passwords are not part of it;
    // SaveSettingsPanel passes them separately.
    nfe::Settings s = m_rules.settings();
    s.certificateSerial = edtNumSerie->text().trimmed();
    s.logo = edtLogoMarca->text();
    s.pathSalvar = edtPathLogs->text();
    s.salvar = ckSalvar->isChecked();
    s.impressora = edtImpressora->text();
    s.pathNFe = edtPathNFe->text();
    s.danfe = rgTipoDanfe->currentIndex();
    s.formaEmissao = rgFormaEmissao->currentIndex();
    s.logoEstendida = ckLogoEstendida->isChecked();
    s.uf = cbUF->currentText();
    s.ambiente = rgTipoAmb->currentIndex();
    s.visualizar = ckVisualizar->isChecked();
    s.proxyHost = edtProxyHost->text();
    s.proxyPort = edtProxyPorta->text();
    s.proxyUser = edtProxyUser->text();
    s.emailHost = edtSmtpHost->text();
    s.emailPort = edtSmtpPort->text();
    s.emailUser = edtSmtpUser->text();
    s.emailSubject = edtEmailAssunto->text();
    s.emailSsl = cbEmailSSL->isChecked();
    s.emailMessage = mmEmailMsg->toPlainText();
    return s;
}

nfe::IssuerProfile TfrmListaNFe::panelIssuer() const
{
    // Unlike panelSettings this starts blank: a profile member not copied below would be lost on
    // saving. All values are trimmed, so a box with only spaces counts as empty in the checks.
    nfe::IssuerProfile p;
    p.razao = edtEmitRazao->text().trimmed();
    p.cnpj = edtEmitCNPJ->text().trimmed();
    p.ie = edtEmitIE->text().trimmed();
    p.logradouro = edtEmitLogradouro->text().trimmed();
    p.numero = edtEmitNumero->text().trimmed();
    p.complemento = edtEmitComp->text().trimmed();
    p.bairro = edtEmitBairro->text().trimmed();
    p.cep = edtEmitCEP->text().trimmed();
    p.fone = edtEmitFone->text().trimmed();
    p.fantasia = edtEmitFantasia->text().trimmed();
    p.ieSub = edtEmitIESub->text().trimmed();
    p.im = edtEmitIM->text().trimmed();
    p.cnae = edtEmitCNAE->text().trimmed();
    p.codigo = edtEmitCodigo->text().trimmed();
    p.crt = edtEmitCRT->text().trimmed();
    p.serie = edtEmitSerieNFe->text().trimmed();
    return p;
}

bool TfrmListaNFe::SaveSettingsPanel()
{
    const nfe::NFeConsole::Passwords passwords{edtSenha->text(), edtProxySenha->text(), edtSmtpPass->text()};
    // SaveSettings answers with an empty text when it has saved and with the reason when it
    // refuses. On a refusal the panel stays open with all that was typed, passwords included, and
    // the focus goes to the field the rules name.
    const QString refused = m_rules.SaveSettings(panelSettings(), panelIssuer(), passwords);
    if (!refused.isEmpty()) {
        prompts::warning(refused, Tmsn::defaultCaption());
        focusIssuerField(m_rules.RefusedIssuerField());
        return false;
    }
    for (QLineEdit* e : {edtSenha, edtProxySenha, edtSmtpPass})
        e->clear();
    pnlConfig->hide();
    // The component is set up again with the new settings before the status bar is renewed, the
    // same order as in FormShow, because the bar examines the certificate.
    m_rules.ConfigureComponent();
    RefreshStatusBar();
    return true;
}

bool TfrmListaNFe::CancelSettingsPanel()
{
    // Cancelling saves nothing, yet the issuer fields in the boxes must pass the check before the
    // panel closes. If a required one was emptied, the operator has to fill it in again first, and
    // false is returned.
    nfe::IssuerProfile p = panelIssuer();
    const nfe::IssuerCheck check = nfe::CheckIssuerFields(p);
    if (!check.message.isEmpty()) {
        prompts::warning(check.message, Tmsn::defaultCaption());
        focusIssuerField(check.field);
        return false;
    }
    pnlConfig->hide();
    m_rules.ConfigureComponent();
    RefreshStatusBar();
    return true;
}

void TfrmListaNFe::focusIssuerField(QString nfe::IssuerProfile::* field)
{
    using P = nfe::IssuerProfile;
    // Pairs profile members with their boxes, so a refused field can be named without the rules
    // knowing the widgets. A null member, or one not listed such as complemento, matches nothing
    // and the focus stays where it is. A field that gains a check needs a line here.
    const std::pair<QString P::*, QLineEdit*> boxes[] = {
        {&P::razao, edtEmitRazao},   {&P::cnpj, edtEmitCNPJ},         {&P::ie, edtEmitIE},           {&P::logradouro, edtEmitLogradouro},
        {&P::numero, edtEmitNumero}, {&P::bairro, edtEmitBairro},     {&P::cnae, edtEmitCNAE},       {&P::crt, edtEmitCRT},
        {&P::serie, edtEmitSerieNFe}};
    for (const auto& [f, box] : boxes)
        if (f == field) {
            formkeys::focusField(box);
            return;
        }
}

// Takes the code from its box, so it serves both Enter in that box and the search button. An empty
// or non-numeric code returns silently with the panel unchanged.
void TfrmListaNFe::LoadIssuerIntoPanel()
{
    bool ok = false;
    const int n = edtEmitCodigo->text().trimmed().toInt(&ok);
    if (!ok)
        return;
    // Codes are four characters wide with zeros in front: 7 becomes 0007 and 12 becomes 0012. The
    // box is rewritten in that form before the lookup.
    const QString code = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
    edtEmitCodigo->setText(code);
    const nfe::IssuerLoad load = m_rules.ApplyIssuer(code);
    // The boxes and the certificate serial take the lookup's answer even when the issuer was not
    // found; the warning comes after. Only an issuer that was found passes its state and city on
    // to the entry window, if there is one.
    issuerToPanel(load.profile);
    edtNumSerie->setText(load.certificateSerial);
    if (!load.found)
        prompts::warning(nfe::NFeConsole::issuerNotFoundText(), Tmsn::defaultCaption());
    else if (m_entry)
        m_entry->SetIssuerPlace(load.stateCode, load.cityCode);
}

// --- events -----------------------------------------------------------------------------------------

bool TfrmListaNFe::eventFilter(QObject* watched, QEvent* e)
{
    // Returning true consumes the key, so the box does not handle it as well. In the filter, Enter
    // goes from the issuer to the initial date, then to the final date, which runs the search. The
    // recipient's document is outside that chain, but Enter there also leads to the final date.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (watched == cbFiltroEmitente) {
                edtFiltroDataIni->setFocus();
                return true;
            }
            if (watched == edtFiltroDataIni || watched == edtFiltroDocDest) {
                edtFiltroDataFim->setFocus();
                return true;
            }
            if (watched == edtFiltroDataFim) {
                RunFilter();
                return true;
            }
            if (watched == edtEmitCodigo) {
                LoadIssuerIntoPanel();
                return true;
            }
        }
        // Esc closes the filter only when the key came from a box inside that panel; in the issuer
        // code box it goes on to the normal handling.
        if (k->key() == Qt::Key_Escape && (pnlFiltro->isAncestorOf(qobject_cast<QWidget*>(watched)))) {
            CancelFilter();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void TfrmListaNFe::changeEvent(QEvent* e)
{
    // Activation changes arrive both when the window gains and when it loses the focus; the test
    // lets only the gain through. Closing a dialog over this window counts too, so the code below
    // runs often and has to end quickly when there is nothing to do.
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    // the separators again, then the newer copy of the program in the update folder
    numberSeparators() = NumberSeparators{};
    TNucleo& nucleo = m_rules.nucleo();
    // An empty folder parameter, or one with only spaces, turns the update check off.
    const QString folder = nucleo.parametro().GetGeralAtualizaExePathServer();
    if (folder.trimmed().isEmpty())
        return;
    selfupdate::Environment env;
    env.executable = QCoreApplication::applicationFilePath();
    env.updateFolder = folder;
    env.programFolder = apppaths::programFolder();
    env.publicKey = selfupdate::PublicKeyPath();
    // A detached process goes on running after this program ends, which the replacement needs
    // since this one closes.
    env.start = [](const QString& program, const QStringList& a) { return QProcess::startDetached(program, a); };
    // Sleeping stops the event loop, so the window is painted first with repaint, which draws at
    // once, instead of waiting for an event that would not be handled.
    env.pause = [this] {
        repaint();
        QThread::msleep(1000);
    };
    // Termination is requested before the window closes, so the request is already in place when
    // the close is handled.
    env.end = [this, &nucleo] {
        nucleo.RequestTermination();
        close();
    };
    selfupdate::CheckForNewerExecutable(env);
}
