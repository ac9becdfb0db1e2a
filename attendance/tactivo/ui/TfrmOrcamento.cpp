/*
 * Runs the touch-operated sale screen: it builds the widgets in code, passes taps, typed codes and
 * function keys to the sale rules, and draws the result back. The sale itself (lines, totals,
 * customer, salesperson) is kept by the objects reached through rules(); the window holds mostly
 * display flags, and refresh() redraws the lines and labels from those objects after a change. The
 * rules call back into the window through hooks set by installHooks() when they need a dialog, a
 * permission or a printout. ExecuteFunction() is the common entry for numbered functions, shared
 * by the buttons, the function keys and the start screen. FormShow() has to succeed after
 * construction before a sale can be made, and closing passes through closeEvent(), which
 * closeWithoutAsking() steers past the questions.
 */
#include "attendance/tactivo/ui/TfrmOrcamento.h"

#include "attendance/AttendanceSettings.h"
#include "attendance/tactivo/ui/TfrmDlgMovCaixaLoja.h"
#include "attendance/tactivo/ui/TfrmListaNotas.h"
#include "attendance/tactivo/ui/TfrmPesquisa.h"
#include "attendance/tactivo/ui/TouchPaymentDialogs.h"
#include "attendance/tactivo/ui/TouchReportWindows.h"
#include "attendance/tactivo/TouchCustomerCredit.h"
#include "attendance/tactivo/TouchLeadCustomer.h"
#include "attendance/tactivo/TouchRecordedDocuments.h"
#include "attendance/tactivo/TouchReturnedItems.h"
#include "attendance/tactivo/ui/TfrmClienteLeadVelmora.h"
#include "attendance/tactivo/ui/TfrmListaVendedores.h"
#include "backoffice/registers/ui/TfrmIDCliente.h"
#include "backoffice/general/Pickers.h"
#include "backoffice/sales/cash/CashReports.h"
#include "backoffice/sales/NotePayments.h"
#include "backoffice/sales/ui/SaleNoteWindows.h"
#include "core/Db.h"
#include "attendance/AttendanceDocuments.h"
#include "backoffice/sales/documents/DocumentDispatcher.h"
#include "backoffice/sales/documents/RollDocuments.h"
#include "pos/TillGeneral.h"
#include "pos/TillParameters.h"
#include "pos/TillPrintouts.h"
#include "attendance/tactivo/ui/TouchKeyboard.h"
#include "attendance/tactivo/ui/TouchPictures.h"
#include "attendance/OperationChoice.h"
#include "attendance/ui/AttendanceDialogs.h"
#include "attendance/ui/LoaderDialogs.h"
#include "attendance/ui/ProductDialogs.h"
#include "attendance/ui/TfrmTelaInicial.h"
#include "backoffice/sales/SaleSupport.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/general/ProgramValues.h"
#include "backoffice/stock/ui/TfrmSolicitaPath.h"
#include "backoffice/shell/ui/ErrorHandler.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"
#include "core/access/ui/TfrmLogin.h"
#include "core/ui/TextBoxGuard.h"
#include "pos/CashMovements.h"
#include "pos/ScaleReading.h"
#include "pos/ui/TfrmDataAbertura.h"
#include "pos/ui/SaleScreenDialogs.h"
#include "pos/ui/TillSaleDialogs.h"
// the attendance's windows, the workstation's printer and its menu
#include "attendance/tactivo/TouchFiscal.h"
#include "attendance/ui/AttendanceBoards.h"
#include "attendance/ui/SharedFunctions.h"
#include "backoffice/general/CurrentSale.h"
#include "backoffice/registers/ui/TfrmIDCliente.h"
#include "devices/till/RotinasECF.h"
#include "pos/FiscalMenu.h"
#include "pos/TillPrintouts.h"
#include "pos/ui/FiscalMenuWindows.h"
#include "pos/ui/TfrmEmitirCupom.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QSysInfo>
#include <QTableWidget>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;
using namespace attendance;

namespace tactivoui {

namespace {

// Spliced into the style sheets of the top bar, the function panel and the bottom boxes, so the
// dark areas keep one colour. label() writes in white and counts on such a background.
const QString kNavy = u"rgb(0,25,65)"_s;

// Text is white and the size is in pixels. The parent widget owns the label, so the returned
// pointer is for changing its text and not for deleting.
QLabel* label(const QString& text, QWidget* parent, int size = 12, bool bold = true)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(u"color: white; font-size: %1px; %2"_s.arg(size).arg(bold ? u"font-weight: bold;"_s : QString()));
    return l;
}

// The button takes no focus, so a tap leaves the keyboard focus where it was and typing goes on in
// the code box. It also means that a tap on a button does not by itself count as leaving the grid.
// An empty caption gives an icon alone.
QToolButton* pictureButton(const QString& name, const QString& symbol, const QString& caption, QSize size, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(caption);
    b->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    b->setObjectName(name);
    b->setIcon(touchpictures::symbol(symbol));
    b->setIconSize(QSize(40, 40));
    b->setFixedSize(size);
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet(u"QToolButton { background: rgb(30,60,120); color: white; font-size: 14px; font-weight: bold; "
                     "border: 2px solid rgb(177,185,237); border-radius: 8px; } QToolButton:pressed { background: rgb(60,100,170); }"_s);
    return b;
}

} // namespace

// m_touch comes first because the helpers after it are built from the lines, totals and state that
// rules() hands out, and so all work on one sale. buildScreen() has to run before installHooks(),
// which passes on lblCliente and lblVendedor as pointers that exist only once the screen is built.
// Opening the work tables and the operator's session is left to FormShow().
TfrmOrcamento::TfrmOrcamento(TNucleo& nucleo, TdtmSistema& log, TdtmVenda& venda, TdtmProduto& produto, Tdm2& carts,
                             TdtmEmpresa& empresa, TdtmFiscal& fiscal, Tdmclientes& clientes, TdmFinanceiro& finance,
                             const QString& session, QWidget* parent)
    : QMainWindow(parent), m_nucleo(nucleo), m_log(log), m_venda(venda), m_produto(produto), m_finance(finance), m_clientes(clientes)
{
    setObjectName(u"frmOrcamento"_s);
    m_touch = std::make_unique<tactivo::TouchSaleRules>(nucleo, log, venda, produto, carts, empresa, fiscal, clientes, finance,
                                                        session);
    m_confirm = std::make_unique<attendance::AttendanceConfirmation>(nucleo, venda, rules().lines(), rules().totals(), rules().state());
    m_discount = std::make_unique<tactivo::TouchDiscount>(nucleo, venda, rules());
    m_payment = std::make_unique<tactivo::TouchPayment>(nucleo, venda, rules());
    m_recovery = std::make_unique<attendance::DocumentRecovery>(nucleo, venda, rules().lines(), rules().totals(), rules().state());
    m_documents = std::make_unique<tactivo::TouchRecordedDocuments>(nucleo, rules(), *m_confirm, *m_recovery);
    // Permission requests from this window and its hooks go through this replaceable function. The
    // hooks look it up when they are called, so assigning another function later changes the
    // behaviour everywhere at once.
    requestAccess = [](int mode, int level, const QString& right) { return RequestAccessPermission(mode, level, right); };
    buildScreen();
    installHooks();
    // A scale device that is already installed is left alone. Otherwise this window owns the new
    // one through m_scale, and installedDevice() holds a bare pointer to it that the destructor
    // has to take back.
    if (!scale::installedDevice()) {
        m_scale = std::make_unique<scale::SerialScale>();
        scale::installedDevice() = m_scale.get();
    }
    // the errors no window handles: a lost connection is reconnected under
    // the program's own name, the one it connected and registered the
    // workstation with (reconnecting as "Atendimento" would register this
    // touch workstation in tbComputador as the keyboard attendance); any
    // other is logged and shown
    m_errorHandler = std::make_unique<errors::ErrorHandler>(m_nucleo, m_log);
    // The callbacks are filled in before install() and capture this window, which is why the
    // destructor uninstalls the handler while the window's members still exist.
    m_errorHandler->reconnect = [this] { return m_nucleo.conexao().Connect(u"Tactivo"_s, QString(), true, QString()); };
    m_errorHandler->systemName = [] { return login::session().systemName; };
    m_errorHandler->userName = [this] { return m_nucleo.GetUserName(); };
    m_errorHandler->boxText = [](const QString& form, const QString& control, const errors::ErrorInfo& error) {
        return u"APPLICATION ERROR\r\n \r\nTHE FOLLOWING ERROR DURING THE ATTEMPT OF PERFORMING THIS OPERATION:\r\nFORM:"_s + form
               + u"\r\nCONTROL  : "_s + control + u"\r\nERROR: "_s + QString::number(error.helpContext) + u"-"_s + error.message;
    };
    m_errorHandler->install();
}

// Undoes what reaches outside the window. The device pointer is cleared only if it still points to
// this window's scale, so one installed by somebody else stays; without the clearing it would
// dangle once m_scale is destroyed.
TfrmOrcamento::~TfrmOrcamento()
{
    CloseVirtualKeyboard();
    if (m_scale && scale::installedDevice() == m_scale.get())
        scale::installedDevice() = nullptr;
    if (m_errorHandler)
        m_errorHandler->uninstall();
}

// Called once, from the constructor. Parents and layouts own the widgets, while the member
// pointers serve for later access. From top to bottom the window has the code bar, the function
// panel beside the grid, the cash and totals boxes, and the status row. The timers are created
// here but started in FormShow().
void TfrmOrcamento::buildScreen()
{
    auto* central = new QWidget(this);
    central->setObjectName(u"pnlFundo"_s);
    central->setStyleSheet(u"QWidget#pnlFundo { background: rgb(191,239,255); }"_s);
    setCentralWidget(central);
    auto* root = new QVBoxLayout(central);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // top panel
    auto* top = new QWidget(central);
    top->setObjectName(u"pnlTopo"_s);
    top->setFixedHeight(89);
    top->setStyleSheet(u"QWidget#pnlTopo { background: "_s + kNavy + u"; }"_s);
    auto* topRow = new QHBoxLayout(top);
    topRow->addWidget(label(u"Enter a barcode"_s, top, 20));
    txtcod = new QLineEdit(top);
    txtcod->setObjectName(u"txtcod"_s);
    txtcod->setMaxLength(20);
    coreui::typeInCapitals(txtcod);
    txtcod->setFixedSize(395, 51);
    txtcod->setStyleSheet(u"background: rgb(177,185,237); font-size: 28px; font-weight: bold;"_s);
    topRow->addWidget(txtcod);
    const QSize small(70, 65);
    btnAdicionar = pictureButton(u"btnAdicionar"_s, u"addcode"_s, QString(), small, top);
    btnLimpar = pictureButton(u"btnLimpar"_s, u"clear"_s, QString(), small, top);
    btnDevolverItem = pictureButton(u"btnDevolverItem"_s, u"return"_s, QString(), small, top);
    // The two arrows get no symbol name here, because their icons come from touchpictures::arrow()
    // just below.
    btnUp = pictureButton(u"btnUp"_s, QString(), QString(), small, top);
    tbnDown = pictureButton(u"tbnDown"_s, QString(), QString(), small, top);
    btnUp->setIcon(touchpictures::arrow(true));
    tbnDown->setIcon(touchpictures::arrow(false));
    for (QToolButton* b : {btnAdicionar, btnLimpar, btnDevolverItem, btnUp, tbnDown})
        topRow->addWidget(b);
    topRow->addStretch();
    lblIDPrevenda = new QLabel(top);
    lblIDPrevenda->setStyleSheet(u"color: red; font-family: 'Arial Black'; font-size: 24px;"_s);
    topRow->addWidget(lblIDPrevenda);
    root->addWidget(top);

    // the function panel and the grid
    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    auto* functions = new QWidget(central);
    functions->setObjectName(u"pnlFuncoes"_s);
    functions->setFixedWidth(275);
    functions->setStyleSheet(u"QWidget#pnlFuncoes { background: "_s + kNavy + u"; }"_s);
    auto* grid = new QGridLayout(functions);
    const QSize big(100, 95);
    btnVendedor = pictureButton(u"btnVendedor"_s, u"seller"_s, u"Salesman"_s, big, functions);
    btnCliente = pictureButton(u"btnCliente"_s, u"client"_s, u"Client"_s, big, functions);
    btnProducts = pictureButton(u"btnProducts"_s, u"products"_s, u"Products"_s, big, functions);
    btnDesconto = pictureButton(u"btnDesconto"_s, u"discount"_s, u"Discount"_s, big, functions);
    btnConfirmaVenda = pictureButton(u"btnConfirmaVenda"_s, u"confirm"_s, u"Confirm"_s, big, functions);
    btnVendas = pictureButton(u"btnVendas"_s, u"sales"_s, u"Sales"_s, big, functions);
    btnResumoVenda = pictureButton(u"btnResumoVenda"_s, u"summary"_s, u"Sale\nSummary"_s, big, functions);
    btnRankVendedores = pictureButton(u"btnRankVendedores"_s, u"rank"_s, u"Sellers\nRank"_s, big, functions);
    const QList<QToolButton*> panel{btnVendedor, btnCliente, btnProducts, btnDesconto,
                                    btnConfirmaVenda, btnVendas, btnResumoVenda, btnRankVendedores};
    // Fills two columns from left to right: button 5, btnVendas, lands in row 5 / 2 = 2, column 5
    // % 2 = 1. Changing the order of the list moves the buttons on the screen but not what they
    // do.
    for (int i = 0; i < panel.size(); ++i)
        grid->addWidget(panel.at(i), i / 2, i % 2);
    middle->addWidget(functions);
    grOrcamento = new QTableWidget(0, ColumnCount, central);
    grOrcamento->setObjectName(u"grOrcamento"_s);
    // The captions, like the widths further down, are given by position and must follow the order
    // of the Col constants. The widths array needs at least ColumnCount entries, since the loop
    // indexes it with the column number.
    grOrcamento->setHorizontalHeaderLabels({QString(), u"QTY"_s, QString(), u"PRODUCT"_s, u"PRICE"_s, u"AMOUNT"_s, QString()});
    // No tap or key opens a cell editor on its own. A price is edited only when
    // grOrcamentoCellClick() calls editItem(), which works despite this setting as long as the
    // item carries the editable flag.
    grOrcamento->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grOrcamento->setSelectionBehavior(QAbstractItemView::SelectRows);
    grOrcamento->setSelectionMode(QAbstractItemView::SingleSelection);
    grOrcamento->verticalHeader()->hide();
    grOrcamento->verticalHeader()->setDefaultSectionSize(44);
    grOrcamento->setIconSize(QSize(32, 32));
    grOrcamento->setStyleSheet(u"QTableWidget { background: white; font-family: 'Segoe UI'; font-size: 18px; }"_s);
    const int widths[] = {55, 45, 55, 516, 92, 153, 55};
    for (int c = 0; c < ColumnCount; ++c)
        grOrcamento->setColumnWidth(c, widths[c]);
    // The product column takes the space left over, so its width of 516 above gives way to the
    // stretch.
    grOrcamento->horizontalHeader()->setSectionResizeMode(ColProduto, QHeaderView::Stretch);
    middle->addWidget(grOrcamento, 1);
    root->addLayout(middle, 1);

    // the cash and totals boxes
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(6, 6, 6, 6);
    // The style is tied to the object name, so the background and border apply to the box itself
    // and do not spread to the labels inside it.
    auto box = [&](const QString& name) {
        auto* w = new QWidget(central);
        w->setObjectName(name);
        w->setStyleSheet(u"QWidget#"_s + name + u" { background: "_s + kNavy + u"; border-radius: 6px; }"_s);
        return w;
    };
    QWidget* cash = box(u"pnlCaixa"_s);
    auto* cashGrid = new QGridLayout(cash);
    lblOperador = label(QString(), cash, 14);
    lblDataAbt = label(QString(), cash, 12);
    labTerminal = label(QString(), cash, 14);
    labCaixa = label(QString(), cash, 14);
    lblData = label(QString(), cash, 14);
    lblHora = label(QString(), cash, 14);
    lblUsuario = label(QString(), cash, 12, false);
    cashGrid->addWidget(label(u"Operator"_s, cash), 0, 0);
    cashGrid->addWidget(lblOperador, 0, 1);
    cashGrid->addWidget(lblDataAbt, 1, 1);
    cashGrid->addWidget(label(u"Device:"_s, cash), 2, 0);
    cashGrid->addWidget(labTerminal, 2, 1);
    cashGrid->addWidget(label(u"Cashier:"_s, cash), 3, 0);
    cashGrid->addWidget(labCaixa, 3, 1);
    cashGrid->addWidget(lblData, 4, 0);
    cashGrid->addWidget(lblHora, 4, 1);
    cashGrid->addWidget(lblUsuario, 5, 0, 1, 2);
    bottom->addWidget(cash, 2);
    QWidget* totals = box(u"pnlTotais"_s);
    auto* totalsGrid = new QGridLayout(totals);
    lblCliente = label(QString(), totals, 14);
    lblVendedor = label(QString(), totals, 14);
    itens = label(QString(), totals, 14);
    Qtde = label(QString(), totals, 14);
    lblTotalProdutos = label(QString(), totals, 14);
    lblDesconto = label(QString(), totals, 14);
    lblAcrescimo = label(QString(), totals, 14);
    TotalCupom = label(QString(), totals, 64);   // a 48-point figure
    TotalCupom->setObjectName(u"TotalCupom"_s);
    TotalCupom->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The order of this list decides the placing below: the first two entries get a full row each
    // and the others are set two to a row.
    const QList<QPair<QString, QLabel*>> rows{{u"Client"_s, lblCliente},       {u"Salesman"_s, lblVendedor},
                                              {u"Items"_s, itens},             {u"Qty."_s, Qtde},
                                              {u"Products"_s, lblTotalProdutos}, {u"Discount"_s, lblDesconto},
                                              {u"Tax"_s, lblAcrescimo}};
    // Worked through for Discount, i = 5: row 2 + 3 / 2 = 3, caption in column (3 % 2) * 2 = 2,
    // value in column 3. Tax, i = 6, goes to row 4, columns 0 and 1. Column 4 stays free for the
    // large total.
    for (int i = 0; i < rows.size(); ++i) {
        const int r = i < 2 ? i : 2 + (i - 2) / 2 * 1;
        const int c = i < 2 ? 0 : ((i - 2) % 2) * 2;
        if (i < 2) {
            QLabel* caption = label(rows.at(i).first, totals);
            if (i == 1)
                lblVendedorTitulo = caption;
            totalsGrid->addWidget(caption, r, 0);
            totalsGrid->addWidget(rows.at(i).second, r, 1, 1, 3);
        } else {
            totalsGrid->addWidget(label(rows.at(i).first, totals), 2 + (i - 2) / 2, c);
            totalsGrid->addWidget(rows.at(i).second, 2 + (i - 2) / 2, c + 1);
        }
    }
    totalsGrid->addWidget(TotalCupom, 0, 4, 6, 1);
    totalsGrid->setColumnStretch(4, 1);
    bottom->addWidget(totals, 5);
    root->addLayout(bottom);

    // status bar
    auto* status = new QWidget(central);
    auto* statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(4, 0, 4, 2);
    const int panelWidths[] = {200, 150, 300, 150};
    // The third panel alone stretches, as it carries the longest text, the database and the nature
    // of the operation.
    for (int k = 0; k < 4; ++k) {
        statusPanel[k] = new QLabel(status);
        statusPanel[k]->setMinimumWidth(panelWidths[k]);
        statusRow->addWidget(statusPanel[k], k == 2 ? 1 : 0);
    }
    root->addWidget(status);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { lblHora->setText(QTime::currentTime().toString(u"hh:mm:ss"_s)); });
    // Each tick swaps the colours and size of the opening label. It is started only when the open
    // session belongs to another day, so the blinking is a warning to the operator.
    tmcontrolCaixa = new QTimer(this);
    tmcontrolCaixa->setInterval(800);
    connect(tmcontrolCaixa, &QTimer::timeout, this, [this] {
        m_blink = !m_blink;
        lblDataAbt->setStyleSheet(m_blink ? u"color: red; background: yellow; font-size: 15px; font-weight: bold;"_s
                                          : u"color: blue; background: palette(window); font-size: 12px; font-weight: bold;"_s);
    });

    AttachKeyboard(txtcod);
    // Qt runs the filter installed last first, so this window sees the key presses of the code box
    // before any filter that was put on it earlier.
    txtcod->installEventFilter(this);
    connect(btnAdicionar, &QToolButton::clicked, this, [this] {
        // The text is copied out because the box is emptied before the code is entered. This path
        // goes straight to EnterItemCode(), whereas Return in the box goes through CodeBoxEnter()
        // in codeEnter().
        const QString code = txtcod->text();
        txtcod->clear();
        AddProductByCode(code);
        txtcod->setFocus();
    });
    connect(btnLimpar, &QToolButton::clicked, this, &TfrmOrcamento::btnLimparClick);
    connect(btnUp, &QToolButton::clicked, this, &TfrmOrcamento::btnUpClick);
    connect(tbnDown, &QToolButton::clicked, this, &TfrmOrcamento::tbnDownClick);
    // These are the numbers ExecuteFunction() switches on, so a change there has to be matched
    // here. The number is copied into each lambda, since the loop variable is gone by the time the
    // button is tapped.
    const QList<QPair<QToolButton*, int>> numbered{{btnVendedor, 19}, {btnCliente, 6},       {btnProducts, 5},
                                                   {btnDesconto, 2},  {btnVendas, 10},       {btnResumoVenda, 11},
                                                   {btnRankVendedores, 8}, {btnDevolverItem, 46}};
    for (const auto& [button, number] : numbered)
        connect(button, &QToolButton::clicked, this, [this, n = number] { ExecuteFunction(n); });
    connect(btnConfirmaVenda, &QToolButton::clicked, this, &TfrmOrcamento::btnConfirmaVendaClick);
    connect(grOrcamento, &QTableWidget::cellClicked, this, &TfrmOrcamento::grOrcamentoCellClick);
    // The table sends this signal for cells filled by the program as well as for typed ones.
    // m_drawing tells them apart; without it refresh() would have each price it draws handled as
    // one typed by the user.
    connect(grOrcamento, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (!m_drawing && column == ColPreco)
            grOrcamentoPriceEdited(row, grOrcamento->item(row, column)->text());
    });
    // The grid itself reports the loss of focus, while wheel events arrive at its viewport, so
    // eventFilter() has to be installed on both.
    grOrcamento->installEventFilter(this);
    // the mouse wheel moves through the lines as the up and down buttons
    grOrcamento->viewport()->installEventFilter(this);
    resize(1278, 736);
}

// Connects the rule objects to the window's dialogs. The lambdas read the window's members when
// they run and not now, so they see the current sale, but they must not be called after the window
// is gone.
void TfrmOrcamento::installHooks()
{
    EntryHooks& h = rules().entry().hooks;
    h.salespeopleList = [this] { chooseSalesperson(); };
    h.totalsChanged = [this] { rules().totals().RecalculateSaleTotals(); };
    // Enters at cmdconfirmarClick() and not at btnConfirmaVendaClick(), so a confirmation started
    // from the code box neither opens the salesperson list first nor clears paymentRegistered.
    h.makeEffective = [this] { cmdconfirmarClick(); };
    attendance::ConfirmHooks& c = m_confirm->hooks;
    // Function 17 asks for the name, redraws the labels and returns the focus to the code box.
    c.customerName = [this] { ExecuteFunction(17); };
    c.codeBoxEmpty = [this] { return txtcod->text().trimmed().isEmpty(); };
    c.paymentEntry = [this] { return ShowPaymentEntry(); };
    c.requestAccess = [this](int mode, int level, const QString& right) { return requestAccess(mode, level, right); };
    attendanceui::InstallRecordedDocumentPrint(c, m_nucleo, rules().state(), lblCliente, lblVendedor);
    attendanceui::InstallConfirmationDialogs(c, m_nucleo, this);
    m_recovery->openProductSearch = [this](const QString&) { openProductSearch(); };
    m_documents->requestAccess = [this](int mode, int level, const QString& right) { return requestAccess(mode, level, right); };
    // Status 6 prints as a customer return note, and other statuses go through printStored(). Both
    // use the server's date, the second with the time set to midnight by startOfDay().
    m_documents->print = [this](const QString& number, int status) {
        if (status == 6) {
            const QDate today = m_nucleo.GetServerDate();
            tillprint::PrintCustomerReturnNote(m_nucleo, number, rules().state().store, today.toString(u"dd/MM/yyyy"_s), QString::number(status));
        } else {
            printStored(number, m_nucleo.GetServerDate().startOfDay(), status);
        }
    };
    // An empty optional means that the window was left without confirming. A confirmed window
    // returns whatever name it holds, so the caller can tell the two apart.
    m_documents->consumerName = [this]() -> std::optional<QString> {
        attendanceui::TfrmClienteConsumidor window(m_nucleo, this);
        pickers::shower()(window);
        if (!window.confirmed())
            return std::nullopt;
        return window.name();
    };
    m_discount->requestAccess = [this](int mode, int level, const QString& right) { return requestAccess(mode, level, right); };
    // Read from the login session at each call and not copied here, so the limit that counts is
    // the one the session holds when a discount is checked.
    m_discount->sessionLimit = [] { return login::session().authoriserDiscountLimit; };
    rules().lines().requestAccess = [this](int mode, int level, const QString& right) { return requestAccess(mode, level, right); };
    SessionDialogs& s = rules().dialogs;
    s.requestAccess = [this](int mode, int level, const QString& right) { return requestAccess(mode, level, right); };
    // The result comes from done() and not from exec(), so what counts is whether the window
    // reports its movement as made.
    s.openOperator = [this] {
        TfrmDlgMovCaixaLoja dlg(m_nucleo, m_finance, this);
        dlg.SetMovementKind(ShiftMovementRules::Opening);
        dlg.exec();
        return dlg.done();
    };
    // Asks nothing once the end of the program has been requested, so no further window appears on
    // the way out.
    s.confirmOpeningDate = [this] {
        if (m_nucleo.TerminationRequested())
            return;
        TfrmDataAbertura dlg(m_nucleo, u"00"_s + m_nucleo.parametro().GetIdEstoqueAcabado(), m_nucleo.parametro().GetCaixa(), this);
        dlg.exec();
    };
    attendanceui::InstallLoaderDialogs(m_nucleo, rules().loader(), rules().state(), this);
}

// The list works on the SaleState singleton, while the attendance keeps its own copy in
// rules().state(). The copy is taken over for a chosen seller or when the singleton's code is
// empty; if the list closes any other way, the present seller stays.
void TfrmOrcamento::chooseSalesperson()
{
    SaleState& sale = SaleState::instance();
    TfrmListaVendedores picker(m_nucleo, sale, this);
    pickers::shower()(picker);
    // a touched seller is the sale's; Back cleared it
    if (picker.chosen() || sale.salespersonCode.isEmpty()) {
        rules().state().salespersonCode = sale.salespersonCode;
        rules().state().salespersonName = sale.salespersonName;
    }
    refresh();
}

// CheckVersion() passes this function on as a callback. The order of the arguments matters: the
// database's version comes first, the application's second.
QString TfrmOrcamento::VersionMismatchText(const QString& database, const QString& application)
{
    return u"VERSION OF THE DIVERGENT APPLICATION OF THE DATABASE VERSION !\r\n \r\nDATABASE: "_s + database
           + u"\r\nAPPLICATION: "_s + application + u"\r\n \r\nPLEASE UPDATE YOUR APPLICATIONS."_s;
}

bool TfrmOrcamento::CheckVersion()
{
    return m_nucleo.conexao().CheckDatabaseVersion(&TfrmOrcamento::VersionMismatchText);
}

// The base class handles the event first. The update check gets closeWithoutAsking() as its way to
// end the program, so no closing question holds it up.
void TfrmOrcamento::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    attendanceui::CheckForUpdateOnActivation(*this, e, m_nucleo, [this] { closeWithoutAsking(); }, true);
}

// Brings the screen into use and returns false at the first step that fails. The order matters:
// the version and locale checks come before the work tables, the tables before the sale is reset,
// and the operator's day before the session. Timer1 and the first full redraw wait until a session
// is open.
bool TfrmOrcamento::FormShow()
{
    setWindowTitle(m_touch->CaptionText());
    if (!CheckVersion())
        return false;
    // ApplyRegionalSettings
    if (!nucleo::CheckDateFormatAndSetLocale(m_nucleo.parametro().GetGeralPadraoConfigWin() ? 1 : 0))
        return false;
    // Seen while the checks below run; showStationInfo() later replaces it with the database and
    // the nature of the operation.
    statusPanel[2]->setText(u" Loja: "_s + m_nucleo.parametro().GetIdEstoqueAcabado());
    tillprint::LoadPrinterSettings(m_nucleo);
    // the quantities in the workstation's decimals (a scale's weight keeps
    // its grams where none are set)
    const int decimals = m_nucleo.parametro().GetCasaDecimal();
    m_quantityMask = decimals > 0 ? TNucleo::BuildNumberMask(decimals, true) : u"#,##0.###"_s;
    // the fiscal printer's start, then the price column editable when the
    // workstation lets the price be changed
    printer().StartAtScreenStart();
    // Must be known before the first refresh(), which gives the price cells their editable flag
    // according to it.
    m_priceEditable = m_touch->PriceEditable();
    if (!rules().OpenWorkTables())
        return false;
    showTotals(rules().ResetSale());
    if (!rules().CheckOperatorDay())
        return false;
    const bool opened = rules().CheckOperatorSession();
    // The session check can succeed and the end of the program still be requested along the way,
    // so both are tested.
    if (!opened || m_nucleo.TerminationRequested())
        return false;
    if (rules().sessionOfAnotherDay()) {
        tmcontrolCaixa->start();
        rules().state().searchOrigin = 2;
    }
    showStationInfo();
    Timer1->start();
    refresh();
    txtcod->setFocus();
    // The start screen comes last because the functions chosen on it run through ExecuteFunction()
    // on this window, which needs the tables, the session and the labels in place.
    if (AttendanceSettings::instance().menuMode && !ShowStartScreen())
        return false;
    return true;
}

// Called at the start and again by operatorShift(), since an opening or closing changes the
// operator and opening texts. The date comes from the server but the time from this machine's
// clock, and Timer1 renews only the time.
void TfrmOrcamento::showStationInfo()
{
    Tparametro& p = m_nucleo.parametro();
    labTerminal->setText(p.GetTerminal());
    labCaixa->setText(p.GetCaixa());
    lblOperador->setText(m_touch->operatorLabel());
    lblDataAbt->setText(m_touch->openingLabel());
    lblData->setText(m_nucleo.GetServerDate().toString(u"dd/MM/yyyy"_s));
    lblHora->setText(QTime::currentTime().toString(u"hh:mm:ss"_s));
    lblUsuario->setText(u"OPERATOR: "_s + m_nucleo.GetUserName());
    // mid(3) drops the first three letters of the object name: "frmOrcamento" is shown as
    // "Orcamento". Renaming the window object changes this panel.
    statusPanel[0]->setText(objectName().mid(3) + u" [ \""_s + QSysInfo::machineHostName() + u"\" ]"_s);
    statusPanel[1]->setText(u"Server: ["_s + AttendanceSettings::instance().server + u"] "_s);
    statusPanel[2]->setText(u"Database: ["_s + m_nucleo.conexao().GetAdoConnection().databaseName()
                            + u"] - Nature of the operation: ["_s + rules().state().natureName + u"]"_s);
    statusPanel[3]->setText(u"  SE2  ..::..  B150  "_s);
}

// Only shows texts that are already formatted and calculates nothing, so the results of
// ResetSale(), StartNewSale() and ShowTotals() can be shown in the same way.
void TfrmOrcamento::showTotals(const TotalsTexts& t)
{
    lblTotalProdutos->setText(t.products);
    lblDesconto->setText(t.discount);
    lblAcrescimo->setText(t.surcharge);
    TotalCupom->setText(t.total);
    itens->setText(t.items);
    Qtde->setText(t.units);
}

// Rebuilds the grid and the labels from the sale and takes nothing back from the screen. Whatever
// changes the sale has to call it, or the old figures stay visible. Row r of the grid is line r of
// the sale, and the cell handlers rely on that.
void TfrmOrcamento::refresh()
{
    QuoteLines& lines = rules().lines();
    const AttendanceState& st = rules().state();
    m_drawing = true;
    grOrcamento->setRowCount(lines.count());
    const QIcon plus = touchpictures::plus(), minus = touchpictures::minus(), remove = touchpictures::remove();
    for (int r = 0; r < lines.count(); ++r) {
        const QuoteLine& l = lines.lines().at(r);
        // The later test wins. A line whose ordered unit differs from its own unit is red and is
        // not looked at for the campaign. A campaign line with equal units is green, but turns red
        // if troca is "E", the value function 46 enters returned units with.
        QColor colour = Qt::black;
        if (l.undped != l.und)
            colour = Qt::red;
        else if (l.tipoVenda == u"CAMPANH")
            colour = QColor(0, 128, 0);
        if (l.troca == u"E")
            colour = Qt::red;
        // setItem() hands the item to the table, which deletes the one it replaces, so pointers to
        // cells must not be kept across a refresh. Outside an editable price column the flag is
        // removed, which blocks editItem() as well.
        auto cell = [&](int c, const QString& text, Qt::Alignment align) {
            auto* item = new QTableWidgetItem(text);
            item->setForeground(colour);
            item->setTextAlignment(align | Qt::AlignVCenter);
            if (c != ColPreco || !m_priceEditable)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grOrcamento->setItem(r, c, item);
            return item;
        };
        cell(ColSub, QString(), Qt::AlignCenter)->setIcon(minus);
        cell(ColQtd, l.qtdped.format(m_quantityMask), Qt::AlignRight);
        cell(ColSom, QString(), Qt::AlignCenter)->setIcon(plus);
        cell(ColProduto, l.desprd, Qt::AlignLeft);
        cell(ColPreco, l.precoped.format(u"##,###,##0.00"_s), Qt::AlignRight);
        cell(ColTotal, l.vlrtot.format(u"##,###,##0.00"_s), Qt::AlignRight);
        cell(ColExc, QString(), Qt::AlignCenter)->setIcon(remove);
    }
    m_drawing = false;
    // The index can lie outside the lines, for instance when the sale is empty, and then no row is
    // selected.
    if (lines.currentIndex() >= 0 && lines.currentIndex() < lines.count())
        grOrcamento->selectRow(lines.currentIndex());
    // Only the label is translated; the stored name remains CONSUMIDOR. As this test comes first,
    // such a customer is shown without the supplier prefix even when the nature type is not "S".
    // An empty name leaves the label blank.
    if (st.customer.name == u"CONSUMIDOR")
        lblCliente->setText(u"CONSUMER"_s);
    else if (st.natureType != u"S" && !st.customer.name.isEmpty())
        lblCliente->setText(u"FORN.: "_s + st.customer.name);   // an entry's counterpart is the supplier
    else
        lblCliente->setText(st.customer.name);
    lblVendedor->setText(st.salespersonName);
    // An empty m_sellerCaption stands for the usual caption. Function 7 and ShowNoteItems() can
    // set another one, which lasts until StartNewSale() clears it.
    lblVendedorTitulo->setText(m_sellerCaption.isEmpty() ? u"Salesman"_s : m_sellerCaption);
    lblIDPrevenda->setText(st.presaleId);
    showTotals(rules().totals().ShowTotals());
    setWindowTitle(m_touch->CaptionText());
}

// The box is cleared after CodeBoxEnter() returns, so a confirmation started from inside it still
// finds the typed text through the codeBoxEmpty hook. An empty text is passed on too, and the
// entry rules decide what it means.
void TfrmOrcamento::codeEnter()
{
    const QString text = txtcod->text().trimmed();
    rules().entry().CodeBoxEnter(text);
    txtcod->clear();
    refresh();
    txtcod->setFocus();
}

// Enters one unit marked "S", where function 46 uses "E" for returned units. Used by the add
// button and by the product search.
void TfrmOrcamento::AddProductByCode(const QString& code)
{
    rules().entry().EnterItemCode(code.trimmed(), u"S"_s, Money::fromUnits(1));
    refresh();
}

// The plus, minus and remove columns pass the row to TouchCell(), an editable price opens an
// editor, and a tap elsewhere makes the row the current line.
void TfrmOrcamento::grOrcamentoCellClick(int row, int column)
{
    using Cell = tactivo::TouchSaleRules::Cell;
    if (column == ColSom)
        m_touch->TouchCell(row, Cell::Plus);
    else if (column == ColSub)
        m_touch->TouchCell(row, Cell::Minus);
    else if (column == ColExc)
        m_touch->TouchCell(row, Cell::Remove);
    else if (column == ColPreco && m_priceEditable && row >= 0 && row < rules().lines().count()) {
        // the price typed on the on-screen keyboard
        rules().lines().setCurrentIndex(row);
        grOrcamento->setFocus();
        grOrcamento->editItem(grOrcamento->item(row, column));
        // the cell's editor takes the number pad's keys
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // The new editor is normally the focused widget. If it is not, the last line edit in the
        // viewport is taken: Qt deletes closed editors with a delay, so an older one may still be
        // among the children, ahead of the new one.
        if (!editor || !grOrcamento->isAncestorOf(editor)) {
            const QList<QLineEdit*> editors = grOrcamento->viewport()->findChildren<QLineEdit*>();
            editor = editors.isEmpty() ? nullptr : editors.last();
        }
        if (editor)
            ShowVirtualKeyboard(editor, KeyboardLayout::Numbers);
        // Leaves before the redraw and the focus change below. refresh() would replace the item
        // being edited, and moving the focus to the code box would end the editing.
        return;
    } else if (row >= 0 && row < rules().lines().count())
        rules().lines().setCurrentIndex(row);
    refresh();
    txtcod->setFocus();
}

// Runs inside the grid's change signal while the editor is still closing, so the redraw is put off
// to the next turn of the event loop. A text that cannot be parsed or a negative price leaves the
// line alone, and the redraw brings the old price back. This test lets zero through to
// EditLinePrice().
void TfrmOrcamento::grOrcamentoPriceEdited(int row, const QString& text)
{
    const std::optional<Money> price = Money::parse(text.trimmed());
    if (!price || price->isNegative())
        prompts::info(u"Invalid price!"_s, Tmsn::defaultCaption());
    else
        m_touch->EditLinePrice(row, *price);
    // redrawn once the editor has gone
    QTimer::singleShot(0, this, [this] {
        CloseVirtualKeyboard();
        refresh();
        txtcod->setFocus();
    });
}

// Posts the current line when the focus has moved to another box of this window. If the posting
// succeeds, the last line becomes the current one; if it is refused, the focus returns to the grid
// so the line can be corrected.
void TfrmOrcamento::grOrcamentoExit()
{
    if (m_leavingGrid || rules().lines().count() == 0)
        return;
    // Stops a second run from starting while the first is busy, since the focus changes made here
    // and a message shown during posting can set off the same event again.
    m_leavingGrid = true;
    if (m_touch->PostCurrentLine()) {
        rules().lines().setCurrentIndex(rules().lines().count() - 1);
        refresh();
    } else {
        refresh();
        grOrcamento->setFocus();
    }
    m_leavingGrid = false;
}

// Stops at the first line without wrapping round. The mouse wheel uses it too, through
// eventFilter().
void TfrmOrcamento::btnUpClick()
{
    QuoteLines& lines = rules().lines();
    if (lines.count() > 0 && lines.currentIndex() > 0)
        lines.setCurrentIndex(lines.currentIndex() - 1);
    refresh();
}

// Stops at the last line. With lines present but none current, index -1, it moves to the first.
void TfrmOrcamento::tbnDownClick()
{
    QuoteLines& lines = rules().lines();
    if (lines.count() > 0 && lines.currentIndex() < lines.count() - 1)
        lines.setCurrentIndex(lines.currentIndex() + 1);
    refresh();
}

// Shared end of recorded, discarded and requisitioned sales. The caption is cleared before
// refresh(), which draws it. This call may close the window, yet it returns to its caller as
// usual, so code after it must cope with a window that is closing.
void TfrmOrcamento::StartNewSale()
{
    m_sellerCaption.clear();
    showTotals(m_touch->StartNewSale());
    refresh();
    txtcod->clear();
    txtcod->setFocus();
    // almost no memory left: the program warns and ends; in menu mode the
    // start screen comes back
    if (tillgeneral::CheckCriticalMemory(m_nucleo)) {
        closeWithoutAsking();
        return;
    }
    if (AttendanceSettings::instance().menuMode && !ShowStartScreen())
        closeWithoutAsking();
}

// Without a salesperson this touch only opens the list, and the user confirms again after
// choosing. paymentRegistered is cleared so that the confirmation starts with the payment still to
// do.
void TfrmOrcamento::btnConfirmaVendaClick()
{
    if (rules().state().salespersonCode.isEmpty()) {
        chooseSalesperson();
        return;
    }
    rules().state().paymentRegistered = false;
    cmdconfirmarClick();
}

// Only a Recorded outcome starts a new sale. With any other outcome the lines stay on the screen
// and the user can go on with them.
void TfrmOrcamento::cmdconfirmarClick()
{
    const attendance::AttendanceConfirmation::Outcome outcome = m_confirm->cmdconfirmarClick();
    if (outcome == attendance::AttendanceConfirmation::Outcome::Recorded)
        StartNewSale();
    refresh();
    txtcod->setFocus();
}

// Reloads the lines and recalculates first, because both the empty-sale test and the minimum
// depend on current figures.
void TfrmOrcamento::ShowDiscount()
{
    rules().lines().OpenCartLines();
    if (rules().lines().count() == 0) {
        prompts::info(u"Invalid discount function,\rCAUSE: Sale empty!"_s, Tmsn::defaultCaption());
        return;
    }
    rules().totals().RecalculateSaleTotals();
    // The limit itself is refused: with 50.00 configured, a net total of 50.00 gets no discount
    // and 50.01 does.
    if (rules().state().figures.netTotal() <= TillParameters(m_nucleo).GetGeralPermitirDescontoAPartirDe()) {
        prompts::info(u"WARNING\r\n\r\nDOCUMENT VALUE WAS NOT ALLOWED TO GIVE DISCOUNT."_s, Tmsn::defaultCaption());
        return;
    }
    TfrmDesconto2016 dialog(*m_discount, m_nucleo.parametro().GetGeralPadraoConfigWin() == 1, this);
    pickers::shower()(dialog);
    // Done however the dialog ended. A new total makes an earlier payment doubtful, so it counts
    // as not registered and has to be entered again.
    rules().totals().RecalculateSaleTotals();
    rules().state().paymentRegistered = false;
    refresh();
}

// Serves both as function 42 and as the confirmation's payment hook. The hook passes on the
// result; function 42 ignores it.
bool TfrmOrcamento::ShowPaymentEntry()
{
    TfrmPagamento form(*m_payment, m_nucleo.parametro().GetGeralPadraoConfigWin() == 1, this);
    pickers::shower()(form);
    refresh();
    return form.paymentDone();
}

// The store is taken from the current attendance state, not from the note, so the number is looked
// up under that store.
void TfrmOrcamento::printStored(const QString& number, const QDateTime& date, int status)
{
    DocumentPrinting printing(m_nucleo);
    PrintStoredDocumentByType(printing, StoredDocumentRequest(m_nucleo, rules().state().store, number, date, status));
}

// With pendingOnly the sales tab is hidden and the password is skipped; otherwise the right is
// asked if the workstation's parameter demands it. The list object is declared before the window
// that uses it, so it outlives the window.
void TfrmOrcamento::ShowSalesList(bool pendingOnly)
{
    if (!pendingOnly && TillParameters(m_nucleo).GetPedirSenhaVisualizacaoVendas()
        && !requestAccess(2, 8, u"GeralListadeNotasAcessar"_s))
        return;
    tactivo::TouchSalesList list(m_nucleo, m_log);
    list.requestAccess = [this](int mode, int level, const QString& right) { return requestAccess(mode, level, right); };
    TfrmListaNotas window(list, this);
    window.print = [this](const QString& number, const QDateTime& date, int status) { printStored(number, date, status); };
    // The choice is left in the PrintChoice singleton. The result is false only if its kind is
    // Cancelled after the setup.
    window.printSetup = [this] {
        pickers::ShowPrintSetup(m_nucleo, this);
        return PrintChoice::instance().kind != PrintChoice::Cancelled;
    };
    // Puts the workstation's own print kind and number of copies back into the shared choice, so
    // an earlier setup does not carry over.
    window.printDefaults = [this] {
        PrintChoice::instance().kind = m_nucleo.parametro().GetCheckoutTipoImpressao();
        PrintChoice::instance().copies = m_nucleo.parametro().GetCopiasCupom();
    };
    window.detail = [this](const QSqlRecord& note) { ShowNoteItems(note); };
    // The sales tab prints the rows it is given. The cancelled tab ignores them and hands the
    // report just the period and the store. A different tab prints nothing.
    window.printList = [this](int tab, const QList<QSqlRecord>& rows, const QDate& from, const QDate& to) {
        Tparametro& p = m_nucleo.parametro();
        const QString start = from.toString(u"dd/MM/yyyy"_s), end = to.toString(u"dd/MM/yyyy"_s);
        cashreports::CashReports reports(m_nucleo);
        if (tab == tactivo::TouchSalesList::Sales) {
            RowSet confirmed;
            confirmed.rows = rows;
            reports.PreviewConfirmedNotesByPeriod(p.GetIdEstoqueAcabado(), p.GetCaixa(), start, end, QString(), QString(), confirmed, true);
        } else if (tab == tactivo::TouchSalesList::Cancelled) {
            reports.PreviewCancelledNotes(start, end, QString(), p.GetIdEstoqueAcabado(), QString(), u"00:00:00"_s, u"23:59:59"_s, true);
        }
    };
    window.payments = [this](const QSqlRecord& note) {
        // Shared setting, written before the payment window opens so that the window knows it was
        // called from the document list.
        notepayments::PaymentScreenOrigin() = notepayments::Origin::DocumentList;
        ShowNotePayments(this, m_nucleo, note.value(u"Numnfi"_s).toString(), m_nucleo.parametro().GetIdEstoqueAcabado(),
                         db::toDateTime(note.value(u"Dtanfi"_s)), Money::fromDb(note.value(u"Vlrtab"_s)),
                         Money::fromDb(note.value(u"Acrescimo"_s)), Money::fromDb(note.value(u"Descon"_s)));
    };
    if (pendingOnly)
        window.HideSalesTab();
    pickers::shower()(window);
}

// Shows one note's items and lets returned ones go into the current sale through the receiver.
// Receiver, customer code and captions are set before the note is opened. If the receiver showed a
// responsible person, the salesman caption changes until the next new sale. The totals are
// recalculated afterwards because lines may have come in.
void TfrmOrcamento::ShowNoteItems(const QSqlRecord& note)
{
    TFrmItensdaNota items(m_nucleo, m_nucleo.GetUserName(), this);
    tactivo::TouchReturnedItems sale(rules());
    items.rules().SetReturnReceiver(&sale);
    items.rules().SetCustomerCode(note.value(u"Codcli"_s).toString());
    items.UseTouchCaptions();
    items.Open(note.value(u"Numnfi"_s).toString(), m_nucleo.parametro().GetIdEstoqueAcabado(), db::toDateTime(note.value(u"Dtanfi"_s)),
               note.value(u"Status"_s).toInt());
    pickers::shower()(items);
    if (sale.responsibleShown())
        m_sellerCaption = tactivo::TouchReturnedItems::ResponsibleCaption();
    rules().totals().RecalculateSaleTotals();
    refresh();
}

// Each number has its own access right and its own window, and a refused right returns before the
// window is built. A number other than 8, 11 or 21 does nothing.
void TfrmOrcamento::ShowReport(int function)
{
    if (function == 8) {
        // asked only where the workstation asks passwords
        if (!AttendanceSettings::instance().askPassword || !requestAccess(2, 8, u"GeralRankVendedores"_s))
            return;
        TfrmRankVendedores ranking(m_nucleo, this);
        pickers::shower()(ranking);
    } else if (function == 11) {
        if (!requestAccess(2, 8, u"GeralResumoCaixa"_s))
            return;
        TfrmResumoCaixa summary(m_nucleo, m_venda, this);
        pickers::shower()(summary);
    } else if (function == 21) {
        if (!requestAccess(2, 6, u"GeralReposicaodeProdutos"_s))
            return;
        rules().state().searchOrigin = 6;
        TfrmRankProdutos ranking(m_nucleo, this);
        pickers::shower()(ranking);
    }
}

// Kind 4 is passed on as mode 4, while values such as 0 or 2 become mode 0. The contact form works
// on the sale directly, so totals and screen are brought up to date here; identifyCustomer() does
// that by itself.
void TfrmOrcamento::IdentifySaleCustomer()
{
    // 3 the quick contact form, 4 the search by CPF, else the identification
    const int kind = TillParameters(m_nucleo).GetPesquisaCliente();
    if (kind != 3) {
        identifyCustomer(kind == 4 ? 4 : 0);
        return;
    }
    tactivo::TouchLeadCustomer lead(m_nucleo, m_clientes, rules());
    TfrmClienteLeadVelmora form(lead, m_nucleo.parametro().GetGeralPadraoConfigWin(), this);
    pickers::shower()(form);
    rules().totals().RecalculateSaleTotals();
    refresh();
}

// An empty result means that no quote was recorded, and the sale stays as it was.
void TfrmOrcamento::RecordQuote()
{
    if (!m_documents->RecordQuote().isEmpty())
        StartNewSale();
    refresh();
}

// The window only finds the document; the recovery runs after it has closed. The wait notice lives
// until the end of the inner block, so it covers the whole loading.
void TfrmOrcamento::RecoverPresale()
{
    attendanceui::TfrmRecuperaPrevenda window(*m_recovery, this);
    pickers::shower()(window);
    if (const auto& found = window.found()) {
        prompts::WaitNotice wait(u"Wait..."_s);
        m_recovery->RecoverDocument(found->number, found->store, 1, found->date);
    }
    refresh();
    grOrcamento->setFocus();
}

// Works as RecordQuote() does, but reloads the lines and refuses an empty sale with a message
// first.
void TfrmOrcamento::RecordReturn()
{
    rules().lines().OpenCartLines();
    if (rules().lines().count() == 0) {
        prompts::info(tactivo::TouchRecordedDocuments::NeedsItemsText(), Tmsn::defaultCaption());
        return;
    }
    if (!m_documents->RecordReturn().isEmpty())
        StartNewSale();
    refresh();
}

// On an empty sale there is no question and only the focus returns to the code box. StartNewSale()
// discards the lines after a yes.
void TfrmOrcamento::btnLimparClick()
{
    if (rules().lines().count() > 0 && prompts::confirm(u"Are you sure delete this Budget"_s, u"Budget"_s))
        StartNewSale();
    txtcod->setFocus();
}

// Reached with Escape in the code box. The permission comes before the question, so a refused user
// is not asked to confirm.
void TfrmOrcamento::AbandonSale()
{
    if (m_touch->AbandonNeedsPermission() && !requestAccess(2, 7, u"AtendimentoAbandonarCotacao"_s))
        return;
    if (prompts::confirm(u"Are you sure delete this Budget?"_s, u"Budget"_s))
        StartNewSale();
}

// Refuses to open while a price table must be selected and none is. That test stands before
// anything else because the chosen products would be priced from the table.
void TfrmOrcamento::openProductSearch()
{
    if (AttendanceParameters(m_nucleo).GetGeralSelecionarTabeladePrecos() && rules().state().currentPriceTable.isEmpty()) {
        prompts::info(u"WARNING\r\n\r\nYOU SHOULD SELECT A SALES PLAN FIRST\r\nWHICH WILL BE USED TO DEFINE THE PRICES OF THE "
                      "PRODUCTS.\r\n\r\nIN CASE OF DOUBT CONTACT THE TECHNICAL SUPPORT."_s,
                      Tmsn::defaultCaption());
        return;
    }
    rules().state().searchOrigin = 2;
    // the touch build of the search stands for every kind of search but 4
    if (m_nucleo.parametro().GetTipoPesquisaProduto() == 4)
        return;
    // Built at the first search and reused afterwards. The window is also its Qt parent, but the
    // owning member is destroyed before the base class deletes its children, so it is deleted
    // once.
    if (!m_search)
        m_search = std::make_unique<TfrmPesquisa>(m_nucleo, m_produto,
                                                  [this](const QString& code, bool addCell) {
                                                      // The table has to be switched before the code is
                                                      // entered, so that the new line is entered under it.
                                                      if (addCell)
                                                          rules().state().currentPriceTable = u"VAREJO"_s;
                                                      txtcod->setText(code);
                                                      AddProductByCode(code);
                                                      txtcod->clear();
                                                      QuoteLines& lines = rules().lines();
                                                      // The current line is opened and posted once more
                                                      // and the totals follow. A negative index means no
                                                      // current line, for example when the code added
                                                      // nothing to an empty sale.
                                                      if (addCell && lines.currentIndex() >= 0) {
                                                          lines.Edit();
                                                          lines.PostCartLine();
                                                          rules().totals().RecalculateSaleTotals();
                                                      }
                                                  },
                                                  this);
    m_search->exec();
    refresh();
}

// Uses a search window of its own and not m_search, whose callback would add the product to the
// sale as an ordinary line.
QString TfrmOrcamento::searchReturnedItem()
{
    // the touch search hands its chosen code back without adding it
    TfrmPesquisa search(m_nucleo, m_produto, nullptr, this);
    pickers::shower()(search);
    return search.lastCode();
}

// Opens or closes the operator's shift according to kind, after asking for the given right. The
// window can lead to a request to end the program, in which case the station labels are not
// refreshed.
void TfrmOrcamento::operatorShift(int kind, const QString& right)
{
    if (!requestAccess(2, 7, right))
        return;
    TfrmDlgMovCaixaLoja dlg(m_nucleo, m_finance, this);
    dlg.SetMovementKind(kind);
    dlg.exec();
    if (m_nucleo.TerminationRequested()) {
        closeWithoutAsking();
        return;
    }
    showStationInfo();
}

// Besides the window's buttons, the function keys, the start screen and the customer-name hook
// call this. Cases that break end with the focus on the code box; those that return keep the focus
// they set. Numbers without a case go to OpenSharedFunction().
void TfrmOrcamento::ExecuteFunction(int n)
{
    switch (n) {
    case 2:
        ShowDiscount();
        break;
    case 42:
        ShowPaymentEntry();
        break;
    // After the list the focus goes to the last line through function 3, which places the focus
    // itself, hence the return.
    case 10:
        ShowSalesList(false);
        ExecuteFunction(3);
        return;
    case 30:
        ShowSalesList(true);
        break;
    case 8:
    case 11:
    case 21:
        ShowReport(n);
        break;
    case 6:
        IdentifySaleCustomer();
        break;
    case 29:
        RecordQuote();
        break;
    case 39:
        RecoverPresale();
        break;
    case 41:
        RecordReturn();
        break;
    // With four lines the current index becomes 3 and the grid keeps the focus. An empty sale has
    // no line to go to and falls through to the code box.
    case 3:
        if (rules().lines().count() > 0) {
            rules().lines().setCurrentIndex(rules().lines().count() - 1);
            refresh();
            grOrcamento->setFocus();
            return;
        }
        break;
    case 4: {
        TfrmCalculadora calc(this);
        calc.exec();
        break;
    }
    case 5:
    case 37:
        openProductSearch();
        break;
    // The permission is asked only if the parameter demands it. The nature's name is compared by
    // its first five letters in capitals, so "Cautela" gives "CAUTE" and matches.
    case 7: {
        // the operation and its counterpart
        if (AttendanceParameters(m_nucleo).GetGeralPedirSenhaMovimentarProduto()
            && !requestAccess(2, 8, u"GeralPermiteMovimentarProdutos"_s))
            break;
        OperationChoice choice(m_nucleo, m_clientes, rules().state());
        choice.requestAccess = requestAccess;
        attendanceui::TFrmInfCliente dialog(choice, m_nucleo.GetUserName(), this);
        pickers::shower()(dialog);
        // a caution is taken by the user, named as the responsible
        if (dialog.chosen() && rules().state().natureName.trimmed().left(5).toUpper() == u"CAUTE"_s)
            m_sellerCaption = u"RESPONSÁVEL"_s;
        // refresh() writes the plain customer name into the label, so the label from the chosen
        // operation has to be set after it.
        refresh();
        if (dialog.chosen())
            lblCliente->setText(choice.customerLabel());
        break;
    }
    case 33: {
        attendanceui::TfrmListatpPags list(m_nucleo, this);
        list.exec();
        break;
    }
    case 16: {
        // the chosen line goes into the code box, entered at once when asked
        attendanceui::TfrmLinhasFiltro filter(m_nucleo, this);
        filter.exec();
        txtcod->setText(filter.GetChosenLine());
        if (filter.WasChosen())
            codeEnter();
        break;
    }
    case 17:
        // the walk-in customer's name becomes the sale's
        attendanceui::AskCustomerName(rules().state(), this);
        refresh();
        break;
    case 19:
        chooseSalesperson();
        break;
    case 46:
        // the right is always asked here; each code is one returned unit
        if (attendanceui::EnterReturnedItems({m_nucleo, m_venda, m_finance, requestAccess, this}, true,
                                             [this](const QString& code) {
                                                 // "E" marks the unit as returned, and refresh() then
                                                 // draws such a line in red.
                                                 rules().entry().EnterItemCode(code, u"E"_s, Money::fromUnits(1));
                                                 refresh();
                                             },
                                             [this] { return searchReturnedItem(); }))
            refresh();
        break;
    case 20: {
        // the data collector's file, each code one unit
        ProgramValues::instance().openingMode = 1;
        TfrmSolicitaPath path(TfrmSolicitaPath::Mode::Import,
                              [this](const QString& file) { rules().entry().ImportCollectorFile(file); }, this);
        pickers::shower()(path);
        refresh();
        break;
    }
    case 25:
        m_touch->SwitchPriceTable();
        refresh();
        break;
    case 27:
        operatorShift(ShiftMovementRules::Opening, u"GeralAbrirOperador"_s);
        break;
    case 28:
        operatorShift(ShiftMovementRules::Closing, u"GeralEncerrarOperador"_s);
        break;
    // The lines are copied into a list, so the requisition window works on a snapshot. The sale is
    // ended only through the cancelAttendance callback.
    case 12: {
        // the sale's lines as a requisition; a recorded requisition ends the sale
        QList<RequisitionLine> lines;
        for (const QuoteLine& l : rules().lines().lines())
            lines << RequisitionLine{l.codprd, l.desprd, l.qtd};
        attendanceui::TFrmRequisicao requisition(m_nucleo, lines, this);
        requisition.cancelAttendance = [this] { StartNewSale(); };
        pickers::shower()(requisition);
        refresh();
        break;
    }
    case 14:
    case 15:
        // Function 14 identifies with mode 1 and function 15 with mode 2; both share the steps
        // that follow the choice.
        identifyCustomer(n == 14 ? 1 : 2);
        break;
    case 24:
        // the delivery place, then the totals again and the payment to do
        attendanceui::OpenSharedFunction(24, {m_nucleo, m_venda, m_finance, requestAccess, this});
        rules().totals().RecalculateSaleTotals();
        rules().state().paymentRegistered = false;
        refresh();
        break;
    case 38: {
        // the cash drawer through the fiscal-printer dispatcher
        printer().OpenDrawer();
        break;
    }
    case 32:
        ShowFiscalMenu();
        break;
    case 45:
        // the customer's vehicle; its owner becomes the sale's customer
        attendanceui::ChooseSaleVehicle(m_nucleo, rules(), this);
        refresh();
        break;
    case 43: {
        // the coupons of issued sales the printer did not finish
        TfrmEmitirCupom coupons(m_nucleo, printer().dispatcher(), this);
        pickers::shower()(coupons);
        break;
    }
    default:
        // the windows both attendance screens open alike
        attendanceui::OpenSharedFunction(n, {m_nucleo, m_venda, m_finance, requestAccess, this});
        break;
    }
    txtcod->setFocus();
}

// Creates the printer object at the first call and keeps it for the life of the window. FormShow()
// makes that first call. closeEvent() tests m_printer directly, so closing does not create one
// just to shut its port.
tactivo::TouchFiscal& TfrmOrcamento::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<tactivo::TouchFiscal>(m_nucleo, AttendanceSettings::instance().fiscalPrinterPort);
    return *m_printer;
}

// The menu works on the window's own printer object, and its callbacks lead back to this screen's
// shift and closing methods. Inside this method the local rules hides the rules() method and means
// the menu's rules, not the sale's.
void TfrmOrcamento::ShowFiscalMenu()
{
    tactivo::TouchFiscal& fiscal = printer();
    RotinasECF& ecf = fiscal.dispatcher();
    FiscalMenuRules rules(m_nucleo, ecf, fiscal.menuSale(), [this](int mode, int level, const QString& right) {
        // An unset requestAccess counts as a refusal, where calling it would throw.
        return requestAccess && requestAccess(mode, level, right);
    });
    TFrmFuncoes menu(rules, this);
    // The first argument is true only if the printer is not switched off and its model is not 0.
    menu.Prepare(!ecf.printerSwitchedOff() && ecf.model() != 0, ecf.model(), TillParameters(m_nucleo).GetAbriGaveta());
    // the menu's coupon functions need a coupon the touch screen never opens
    menu.couponOpen = [] { return false; };
    menu.openShift = [this] { operatorShift(ShiftMovementRules::Opening, u"GeralAbrirOperador"_s); };
    menu.closeShift = [this] { operatorShift(ShiftMovementRules::Closing, u"GeralEncerrarOperador"_s); };
    menu.closeProgram = [this] { closeWithoutAsking(); };
    pickers::shower()(menu);
}

// The identification returns its choice through the shared currentSale(). The code is cleared
// first, or one left from an earlier choice would be taken as the answer. An empty code afterwards
// leaves the sale's customer alone, and so does a customer that LoadCustomer() does not accept as
// far as the credit check and the totals are concerned.
void TfrmOrcamento::identifyCustomer(int mode)
{
    currentSale().SaleCustomerCode.clear();
    IdentifyCustomer(m_nucleo, m_clientes, mode, false, this);
    const QString code = currentSale().SaleCustomerCode;
    if (!code.isEmpty() && rules().totals().LoadCustomer(code)) {
        // the identification ends with the customer's credit check
        tactivo::TouchCustomerCredit(m_nucleo, m_clientes, rules()).CheckCustomerCredit(code);
        rules().totals().RecalculateSaleTotals();
    }
    refresh();
}

// Blocks until the start screen closes; functions picked there run on this window meanwhile. False
// means that the program should end, and the callers then stop or close without asking.
bool TfrmOrcamento::ShowStartScreen()
{
    attendanceui::TfrmTelaInicial start(attendanceui::TfrmTelaInicial::CaptionText(m_nucleo.parametro().GetCompanyNomfan(), rules().state().terminal),
                          [this](int n) { ExecuteFunction(n); }, this);
    start.exec();
    return !start.programEnds();
}

// Returning true uses the event up, and returning false or passing it to the base lets it go on.
// Wheel and handled keys are used up, whereas the loss of focus is only noted and still reaches
// the grid.
bool TfrmOrcamento::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == grOrcamento->viewport() && e->type() == QEvent::Wheel) {
        const int delta = static_cast<QWheelEvent*>(e)->angleDelta().y();
        if (delta > 0)
            btnUpClick();
        else if (delta < 0)
            tbnDownClick();
        // The wheel is used up even without vertical movement, so the grid does not scroll by
        // itself and the current line stays in step with it.
        return true;
    }
    if (watched == grOrcamento && e->type() == QEvent::FocusOut) {
        // the grid left for another box of the screen (not for a box, a
        // popup or the grid's own cell editor)
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // The check is put off because the new focus widget is not settled while the old one is
        // still losing focus. Only a widget of this window outside the grid counts; the cell
        // editor is a descendant of the grid, and a dialog is a window of its own.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, [this] {
                QWidget* now = QApplication::focusWidget();
                if (now && now != grOrcamento && !grOrcamento->isAncestorOf(now) && now->window() == this)
                    grOrcamentoExit();
            });
    }
    if (watched == txtcod && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            codeEnter();
            return true;
        case Qt::Key_Escape:
            AbandonSale();
            return true;
        case Qt::Key_End:
            close();
            return true;
        default:
            if (k->key() >= Qt::Key_F1 && k->key() <= Qt::Key_F12) {
                // F3 gives Key_F3 - Key_F1 + 1 = 3, and the workstation's setting for key 3 names
                // the function to run.
                ExecuteFunction(AttendanceParameters(m_nucleo).GetFunctionKey(k->key() - Qt::Key_F1 + 1));
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

// The flag is set before close(), because closeEvent() reads it to decide whether to ask. Nothing
// in this code resets it, so once set, later close requests are accepted as well.
void TfrmOrcamento::closeWithoutAsking()
{
    m_closing = true;
    CloseVirtualKeyboard();
    close();
}

// With m_closing set the event is accepted without questions. Otherwise it is refused at the
// start, so each early return keeps the window open, and the paths that end the program call
// closeWithoutAsking().
void TfrmOrcamento::closeEvent(QCloseEvent* e)
{
    if (m_closing) {
        e->accept();
        return;
    }
    e->ignore();
    // In menu mode closing leads back to the start screen, and the program ends only if the user
    // chooses so there.
    if (AttendanceSettings::instance().menuMode) {
        if (!ShowStartScreen())
            closeWithoutAsking();
        return;
    }
    // The right is asked only while the sale has lines; with an empty sale the closing question
    // follows directly.
    if (rules().lines().count() > 0 && !requestAccess(2, 7, u"AtendimentoEncerrarAplicativo"_s))
        return;
    if (prompts::confirm(u"Close this program?"_s, u"Clivora"_s, false)) {
        // FechaPortaECF in checkout mode with a port configured
        if (m_printer)
            m_printer->ClosePortOnExit();
        closeWithoutAsking();
    }
}

} // namespace tactivoui
