/*
 * Runs the till's main window: it builds the screen, takes the keys typed in the code box and
 * turns function numbers into dialogs or calls on the sale rules. SaleScreenRules and
 * SaleFinalisation work on the cart and write back through the SaleView methods here, while
 * std::function hooks set in the constructor let them open windows. The text of lblAviso doubles
 * as the till's state, so many decisions compare label(Label::Aviso) with a fixed text. m_sale is
 * the state they share. FormShow runs the start sequence in a fixed order, and a step that must
 * end the program calls end() and returns false.
 */
#include "pos/ui/TfrmOrcamento.h"

#include "backoffice/registers/ui/TfrmAvisoAniversarioCliente.h"
#include "pos/TillPrintouts.h"
#include "pos/TillReturnedItems.h"
#include "pos/ui/TillSaleDialogs.h"
#include "pos/ui/SaleScreenDialogs.h"

#include "backoffice/finance/ui/CashSummaryWindow.h"
#include "backoffice/sales/SaleSupport.h"
#include "backoffice/general/Pickers.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/sales/documents/RollDocuments.h"
#include "backoffice/general/CurrentSale.h"
#include "backoffice/sales/ui/NoteDialogs.h"
#include "backoffice/sales/FiscalCouponRequest.h"
#include "backoffice/sales/ui/TfrmListaNotas.h"
#include "backoffice/purchasing/ui/TfrmConfereNotaItens.h"
#include "backoffice/sales/ui/TfrmPagamento.h"
#include "backoffice/shell/ui/TAboutMarlune.h"
#include <QEventLoop>

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/registers/Tdm2.h"
#include "backoffice/general/ProgramValues.h"
#include "backoffice/shell/SelfUpdate.h"
#include "backoffice/shell/ui/ErrorHandler.h"
#include "backoffice/shell/ui/MarluneStartup.h"
#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/stock/products/TdmProdutos.h"
#include "backoffice/stock/products/ui/SearchWindows.h"
#include "backoffice/sales/SaleNoteOperations.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"
#include "core/access/ui/TfrmLogin.h"
#include "core/ui/NucleoWidgets.h"
#include "core/ui/ScreenFit.h"
#include "devices/till/RotinasECF.h"
#include "pos/ui/TillNfce.h"
#include "pos/FiscalMenu.h"
#include "pos/MfeMonitor.h"
#include "pos/ListedSaleMfe.h"
#include "pos/TdtmMFE.h"
#include "pos/ui/CashListWindows.h"
#include "pos/ui/FiscalMenuWindows.h"
#include "pos/SaleFinalisation.h"
#include "pos/SaleFlowSupport.h"
#include "pos/SaleScreenRules.h"
#include "pos/TillGeneral.h"
#include "pos/TLogOperadorCaixa.h"
#include "pos/TillCore.h"
#include "core/access/AuditLog.h"
#include "devices/tef/TLibTEF.h"
#include "pos/TillFiscal.h"
#include "pos/TillParameters.h"
#include "pos/TillSettings.h"
#include "pos/ui/TfrmDataAbertura.h"
#include "pos/ui/TfrmEmitirCupom.h"
#include "pos/ui/TfrmDlgMovCaixaLoja.h"
#include "pos/ui/TfrmFundoTroco.h"
#include "pos/ui/TfrmListaPrevenda.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int pixels, bool bold = true)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setPixelSize(pixels);
    f.setBold(bold);
    l->setFont(f);
    return l;
}

// A caption above its value, as the screen's boxes show them.
QWidget* captioned(QWidget* parent, const QString& caption, QLabel* value)
{
    auto* box = new QWidget(parent);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(4, 2, 4, 2);
    v->setSpacing(0);
    auto* c = new QLabel(caption, box);
    QFont f = c->font();
    f.setPixelSize(12);
    c->setFont(f);
    v->addWidget(c);
    v->addWidget(value);
    return box;
}

// A wheel turn over any list or grid of the program moves it as the arrow
// keys do.
class WheelAsArrows : public QObject {
public:
    using QObject::QObject;
    // The filter sits on the application, so it sees the events of the whole program. A wheel
    // event arrives at the viewport of a list, whose parent is the view itself, hence
    // watched->parent(). One event moves one row whatever its size: a delta of 120 and one of 360
    // both send a single Up. A purely sideways turn has a vertical delta of 0 and is passed on
    // untouched. sendEvent delivers before it returns, so the key event may live on the stack.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::Wheel)
            return false;
        auto* view = qobject_cast<QAbstractItemView*>(watched ? watched->parent() : nullptr);
        const int delta = static_cast<QWheelEvent*>(e)->angleDelta().y();
        if (!view || delta == 0)
            return false;
        QKeyEvent key(QEvent::KeyPress, delta > 0 ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &key);
        return true;
    }
};

QColor colourOf(TillSale::LineColour c)
{
    switch (c) {
    case TillSale::LineColour::Campaign: return QColor(0, 128, 0);
    case TillSale::LineColour::Returned: return QColor(200, 0, 0);
    case TillSale::LineColour::Normal: break;
    }
    // Normal lines leave the switch by the break and are drawn in black, as would a value outside
    // the enumeration.
    return QColor(Qt::black);
}

} // namespace

const QString& TfrmOrcamento::availableText()
{
    // Kept in a static, so the reference returned stays valid for the whole run. The text is more
    // than a caption: the till counts as free exactly when the status label holds it, so it must
    // stay the same while the program runs.
    static const QString t = SaleScreenRules::AvailableText();
    return t;
}

// The order of construction matters. The widgets come first because the hooks write to them,
// m_rules comes before m_finalisation, which is given a reference to it, and installFiscalMenu
// comes after both because it sets hooks on m_finalisation. Most hooks capture this, so what is
// installed in objects that outlive the window has to be taken out again in the destructor.
TfrmOrcamento::TfrmOrcamento(TNucleo& nucleo, TdtmSistema& log, TdtmVenda& venda, TdmFinanceiro& finance, TdtmProduto& produto,
                             Tdm2& carts, TillFiscal& fiscal, QWidget* parent)
    : QMainWindow(parent), m_nucleo(nucleo), m_log(log), m_venda(venda), m_finance(finance), m_produto(produto), m_carts(carts),
      m_fiscal(fiscal)
{
    // A scale installed earlier is kept. The window creates and owns a serial one just when none
    // is there, and the destructor clears the shared pointer if it still points to this window's
    // own scale.
    if (!scale::installedDevice()) {
        m_scale = std::make_unique<scale::SerialScale>();
        scale::installedDevice() = m_scale.get();
    }
    // the drivers read the caption and end the program through the screen
    connect(this, &QWidget::windowTitleChanged, this, [this](const QString& title) { m_fiscal.context().form.caption = title; });
    m_fiscal.context().endProgram = [this] {
        m_nucleo.RequestTermination();
        closeWithoutAsking();
    };
    // the till's own formats for the whole run: decimal comma, day first
    nucleo::SetShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    numberSeparators().decimal = QLatin1Char(',');
    numberSeparators().thousands = QLatin1Char('.');
    setObjectName(QStringLiteral("frmOrcamento"));
    setWindowTitle(QStringLiteral("ECF QUORVEL"));
    resize(1008, 746);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("imgPrincipal"));
    central->setAutoFillBackground(true);
    QPalette pal = central->palette();
    pal.setColor(QPalette::Window, QColor(226, 226, 226));
    central->setPalette(pal);
    // the shop's background picture, when the program folder has one
    const QString background = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Imagens/ECF/CaixaPrincipal.jpg"));
    if (QFileInfo::exists(background))
        central->setStyleSheet(QStringLiteral("#imgPrincipal { border-image: url(%1); }").arg(background));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(8, 6, 8, 4);
    layout->setSpacing(4);

    // the open shift
    auto* top = new QHBoxLayout;
    lblUsuario = makeLabel(central, "lblUsuario", QStringLiteral("NOME DO OPERADOR"), 16);
    lblAbertura = makeLabel(central, "lblAbertura", QString(), 16);
    lblCaixa = makeLabel(central, "lblCaixa", QStringLiteral("CAIXA"), 16);
    top->addWidget(lblUsuario, 2);
    top->addWidget(lblAbertura, 1);
    top->addWidget(lblCaixa, 1);
    auto* imgLogo = new QLabel(central);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    const QString logo = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Imagens/ECF/Logo.jpg"));
    if (QFileInfo::exists(logo))
        imgLogo->setPixmap(QPixmap(logo).scaledToHeight(40, Qt::SmoothTransformation));
    top->addWidget(imgLogo);
    // the NFC-e service: reachable or in contingency, one of the two shown
    imgOnline = makeLabel(central, "imgOnline", QStringLiteral("NFC-e ON-LINE"), 12);
    imgOffline = makeLabel(central, "imgOffline", QStringLiteral("NFC-e OFF-LINE"), 12);
    imgOnline->setStyleSheet(QStringLiteral("color: #008000;"));
    imgOffline->setStyleSheet(QStringLiteral("color: #ff0000;"));
    imgOnline->setVisible(false);
    imgOffline->setVisible(false);
    top->addWidget(imgOnline);
    top->addWidget(imgOffline);
    layout->addLayout(top);

    // the state
    lblAviso = makeLabel(central, "lblAviso", availableText(), 34);
    lblAviso->setAlignment(Qt::AlignCenter);
    lblAviso->setFrameShape(QFrame::Panel);
    lblAviso->setFrameShadow(QFrame::Sunken);
    layout->addWidget(lblAviso);

    // the coupon at the left, the last item and the totals at the right
    auto* middle = new QHBoxLayout;
    reLinha = new QTextEdit(central);
    reLinha->setObjectName(QStringLiteral("reLinha"));
    reLinha->setReadOnly(true);
    reLinha->setLineWrapMode(QTextEdit::NoWrap);
    reLinha->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without focus the coupon cannot take the keys away from the code box, where the event filter
    // waits for them. The buttons beside the box are set the same way.
    reLinha->setFocusPolicy(Qt::NoFocus);
    QFont couponFont(QStringLiteral("Liberation Mono"));
    couponFont.setStyleHint(QFont::Monospace);
    couponFont.setPixelSize(13);
    couponFont.setBold(true);
    reLinha->setFont(couponFont);
    reLinha->setMinimumWidth(560);
    middle->addWidget(reLinha, 3);
    auto* side = new QVBoxLayout;
    lblDescricao = makeLabel(central, "lblDescricao", QString(), 20);
    lblDescricao->setWordWrap(true);
    lblDescricao->setMinimumHeight(52);
    prcUnitario = makeLabel(central, "prcUnitario", QString(), 26);
    prcUnitario->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Qde = makeLabel(central, "Qde", QStringLiteral("1X"), 26);
    Qde->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Hidden until a quantity is accepted: onQuantity shows it, and the rules switch it through
    // setQuantityVisible.
    Qde->setVisible(false);
    Itens = makeLabel(central, "Itens", QString(), 26);
    Itens->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TotalCupom = makeLabel(central, "TotalCupom", QStringLiteral("0,00"), 40);
    TotalCupom->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    side->addWidget(captioned(central, QStringLiteral("DESCRIÇÃO"), lblDescricao));
    auto* figures = new QGridLayout;
    figures->addWidget(captioned(central, QStringLiteral("PREÇO UNITÁRIO"), prcUnitario), 0, 0);
    figures->addWidget(captioned(central, QStringLiteral("QUANTIDADE"), Qde), 0, 1);
    figures->addWidget(captioned(central, QStringLiteral("ITENS"), Itens), 1, 0);
    side->addLayout(figures);
    side->addWidget(captioned(central, QStringLiteral("TOTAL DO CUPOM"), TotalCupom));
    lblCliente = makeLabel(central, "lblCliente", QString(), 13);
    lblVendedor = makeLabel(central, "lblVendedor", QString(), 13);
    lblRevendedor = makeLabel(central, "lblRevendedor", QString(), 13);
    lblCPF = makeLabel(central, "lblCPF", QString(), 13);
    lblComanda = makeLabel(central, "lblComanda", QString(), 13);
    lblIDPrevenda = makeLabel(central, "lblIDPrevenda", QString(), 13);
    for (QLabel* l : {lblCliente, lblVendedor, lblRevendedor, lblCPF, lblComanda, lblIDPrevenda}) {
        l->setWordWrap(true);
        side->addWidget(l);
    }
    // the sale customer's balances
    auto* balances = new QGridLayout;
    // The label pointer is taken by reference, so one call lays out the row and also fills the
    // member that labelSlot hands out later.
    const auto balance = [&](int row, const QString& caption, const char* name, QLabel*& value) {
        balances->addWidget(new QLabel(caption, central), row, 0);
        value = makeLabel(central, name, QString(), 13);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        balances->addWidget(value, row, 1);
    };
    balance(0, QStringLiteral("Convênio:"), "lblConvCliente", lblConvCliente);
    balance(1, QStringLiteral("Bônus:"), "lblBonusCliente", lblBonusCliente);
    balance(2, QStringLiteral("Crediário:"), "lblCredCliente", lblCredCliente);
    side->addLayout(balances);
    side->addStretch(1);
    middle->addLayout(side, 2);
    layout->addLayout(middle, 1);

    // the code box and the buttons
    auto* entry = new QHBoxLayout;
    txtcod = new QLineEdit(central);
    txtcod->setObjectName(QStringLiteral("txtcod"));
    txtcod->setMaxLength(20);
    QFont codeFont(QStringLiteral("Liberation Sans"));
    codeFont.setPixelSize(27);
    codeFont.setBold(true);
    txtcod->setFont(codeFont);
    txtcod->installEventFilter(this);
    // the box reads in upper case
    connect(txtcod, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString upper = t.toUpper();
        if (upper != t) {
            // setText sends the cursor to the end, so its place is kept and put back; otherwise a
            // letter typed in the middle of a code would throw the next one to the end. textEdited
            // is emitted for typing and not for setText, so this handler does not call itself.
            const int at = txtcod->cursorPosition();
            txtcod->setText(upper);
            txtcod->setCursorPosition(at);
        }
    });
    entry->addWidget(txtcod, 1);
    Fecha = new QPushButton(QStringLiteral("&Fechar"), central);
    Fecha->setObjectName(QStringLiteral("Fecha"));
    Fecha->setFocusPolicy(Qt::NoFocus);
    connect(Fecha, &QPushButton::clicked, this, [this] {
        Prompt q;
        q.icon = Prompt::Icon::Question;
        q.buttons = Prompt::Buttons::YesNo;
        q.defaultYes = false;
        q.caption = QStringLiteral("Comanda");
        q.text = SaleScreenRules::CloseTillQuestion();
        // close() still goes through closeEvent, so CloseQuery can refuse even after a Yes to this
        // question.
        if (prompts::ask(q).button == PromptAnswer::Button::Yes)
            close();
    });
    cmdconfirmar = new QPushButton(QStringLiteral("Efetivar"), central);
    cmdconfirmar->setObjectName(QStringLiteral("cmdconfirmar"));
    cmdconfirmar->setFocusPolicy(Qt::NoFocus);
    connect(cmdconfirmar, &QPushButton::clicked, this, [this] { cmdconfirmarClick(); });
    entry->addWidget(cmdconfirmar);
    entry->addWidget(Fecha);
    layout->addLayout(entry);

    // the function keys
    auto* keys = new QGridLayout;
    // Twelve labels in two rows of six: index 7 lands in row 1, column 1 and is named lblF8. The
    // name given by makeLabel is replaced at once by the numbered one.
    for (int i = 0; i < 12; ++i) {
        lblF[i] = makeLabel(central, "lblF", QString(), 11);
        lblF[i]->setObjectName(QStringLiteral("lblF%1").arg(i + 1));
        lblF[i]->setWordWrap(true);
        lblF[i]->setFrameShape(QFrame::StyledPanel);
        keys->addWidget(lblF[i], i / 6, i % 6);
    }
    layout->addLayout(keys);
    setCentralWidget(central);

    // the status bar: the screen, the workstation, the server and database, the mode
    static const int widths[4] = {200, 150, 300, 150};
    for (int i = 0; i < 4; ++i) {
        statusPanel[i] = new QLabel(this);
        statusPanel[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        statusPanel[i]->setMinimumWidth(widths[i]);
        // The third panel alone has a stretch factor, so it takes the spare width for the server
        // and database names.
        statusBar()->addWidget(statusPanel[i], i == 2 ? 1 : 0);
    }

    // the timers
    tmrDescansoTela = new QTimer(this);
    tmrDescansoTela->setInterval(30000);
    tmrModoAutomatico = new QTimer(this);
    tmrModoAutomatico->setInterval(10000);
    connect(tmrModoAutomatico, &QTimer::timeout, this, [this] {
        // Three conditions are looked at on each tick: the cart's settings are in automatic mode
        // (2), no window has paused it, and the hook is set. Windows opened by the cashier set
        // automaticModePaused so that no sale is processed behind them.
        if (m_rules->cart().SaleSettings().mode == 2 && !m_sale.automaticModePaused && automaticProcessing)
            automaticProcessing();
    });
    tmrLiberaVenda = new QTimer(this);
    tmrLiberaVenda->setInterval(500);
    connect(tmrLiberaVenda, &QTimer::timeout, this, [this] {
        // Twice a second the finalising mark is dropped once the status is back to free or to an
        // open coupon. The text comes through label() and not from the widget, so a sale shown as
        // VENDA EM ANDAMENTO still counts as an open coupon.
        const QString s = label(Label::Aviso);
        if (m_sale.finalising
            && (s.compare(availableText(), Qt::CaseInsensitive) == 0
                || s.compare(SaleScreenRules::OpenCouponText(), Qt::CaseInsensitive) == 0))
            m_sale.finalising = false;
    });
    tmrLiberaVenda->start();
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);

    // These two are replaceable hooks with their default set here. Other members reach the login
    // dialog and the monitor through them and not directly.
    requestAccess = [](int mode, int level, const QString& key) { return RequestAccessPermission(mode, level, key); };
    integratorStatus = [] { return mfemonitor::QueryMonitorStatus(TillSettings::instance()); };
    m_produtos = std::make_unique<TdmProdutos>(m_nucleo, m_produto);
    // The window passes itself as the SaleView: the rules change labels, coupon lines and the code
    // box through that interface. m_sale is passed along too, so the rules and the window work on
    // the same state.
    m_rules = std::make_unique<SaleScreenRules>(m_nucleo, m_venda, m_carts, m_produto, m_fiscal.dispatcher(), m_sale, *this,
                                                m_nucleo.parametro().GetTerminal(), TillSettings::instance().sessionId);
    productsearch::installSaleScreen(this);
    m_finalisation = std::make_unique<SaleFinalisation>(m_nucleo, m_venda, m_fiscal.dispatcher(), *m_rules,
                                                        m_nucleo.parametro().GetTerminal(), TillSettings::instance().sessionId);
    // The rules and the finalisation need each other: the finalisation holds the rules by
    // reference, and the rules reach back through this hook. The lambda reads m_finalisation when
    // it is called, so it must not run after the destructor has reset that pointer.
    m_rules->presaleLookup = [this](const QString& number) { return m_finalisation->Busca_Prevenda(number); };
    finalise = [this] { cmdconfirmarClick(); };
    automaticProcessing = [this] {
        m_finalisation->ProcessaModoAutomatico([this] {
            if (openFiscalMenu)
                openFiscalMenu();
        });
    };
    m_finalisation->stopNfceSending = [this] { stopNfceSending(); };
    m_rules->restartNfceSending = [this] { startNfceSending(); };
    // The list window leaves its choice in SaleState, from where it is copied into m_sale. The
    // result tells the finalisation whether there is a salesperson; an empty name counts as none
    // and leaves the label as it was.
    m_finalisation->chooseSalesperson = [this] {
        pickers::ShowSalespeopleList(m_nucleo, login::session().systemName, this);
        m_sale.salespersonCode = SaleState::instance().salespersonCode;
        m_sale.salespersonName = SaleState::instance().salespersonName;
        if (!m_sale.salespersonName.isEmpty())
            lblVendedor->setText(QStringLiteral("VENDEDOR: ") + m_sale.salespersonCode + QLatin1Char('-') + m_sale.salespersonName);
        return !m_sale.salespersonName.isEmpty();
    };
    m_finalisation->rateSalesperson = [this](const QString& store, const QString& number, int status, const QDate& date) {
        TfrmAvaliacaoVendedor dialog(m_nucleo, store, number, status, date, this);
        pickers::shower()(dialog);
    };
    // Going through RunFunction gives the withdrawal what the function key has: the NFC-e sending
    // is stopped, the request is logged, and the right for cash movements is asked.
    m_finalisation->cashWithdrawal = [this] { RunFunction(8); };
    m_finalisation->birthdayNotice = [this](const QString& name, const QString& date) {
        ShowCustomerBirthdayNotice(m_nucleo, name, date, this);
    };
    installFiscalMenu();
    // nfceList may be null, so the code that uses it tests it first; without a list the
    // environment is reported as 0.
    m_finalisation->nfceEnvironment = [this] { return nfceList ? nfceList->environment() : 0; };
    m_finalisation->showPendingNfce = [this](const QDate& from, const QDate& to) {
        if (nfceList)
            nfceList->ShowHosted(from, to);
    };
    m_finalisation->printTefReceipts = [this] {
        // payment() keeps the highest count of numbered transactions: a next number of 3 means 2
        // receipts to print here. The count goes back to 0 only after the printing, so an
        // exception on the way leaves it in place.
        if (m_tefTransactions <= 0)
            return;
        tef::TLibTEF tef;
        tef.SetReceiptPrinter(tillprint::PrintTefReceipt);
        tef.LoadTefFolders();
        tef.PrintAllTefReceipts(m_tefTransactions);
        m_tefTransactions = 0;
    };
    m_finalisation->checkItems = [this](const QString& number, const QString& customer, const QString& store, const QDate& date) {
        const checkin::Document doc{number, store, GeneralSettings::instance().product, 1, date.startOfDay(),
                                    m_nucleo.GetUserName(), login::session().systemName, customer};
        TfrmConfereNotaItens screen(m_nucleo, this);
        screen.SetDocumentToCheck(doc);
        // the till's check shows neither the recipient nor the address
        screen.lblDestinatario->hide();
        screen.lblEndereco->hide();
        pickers::shower()(screen);
        return true;
    };
    m_finalisation->printNonFiscalCoupon = [this](const QString& store, const QString& number, const QDate& date, bool exchange) {
        const DocumentPrintRequest request =
            RecordedSaleRequest(m_nucleo, store, number, date, 1, lblCliente->text(), lblVendedor->text(), exchange);
        // what the sale printed with is the till's print type and copies from now on
        PrintChoice& choice = PrintChoice::instance();
        choice.kind = request.printType;
        choice.copies = request.copies;
        DocumentPrinting printing(m_nucleo);
        PrintDocumentByType(printing, request);
    };
    openStoredCouponIssue = [this] {
        TfrmEmitirCupom dialog(m_nucleo, m_fiscal.dispatcher(), this);
        dialog.printed = [this] { m_sale.couponClosed = false; };
        pickers::shower()(dialog);
    };
    cancelNfce = [this](const QSqlRecord& nfce) {
        if (!nfceList)
            return;
        // The first four fields of the record, read by position, identify the note. The hook has
        // no return value, so a cancellation that was not registered is reported by throwing,
        // which keeps the caller from carrying on as if it had been.
        if (!nfceList->CancelNFCe(nfce.value(0).toString(), nfce.value(1).toString(), nfce.value(2).toString(),
                                  nfce.value(3).toString()))
            throw std::runtime_error("a SEFAZ não registrou o cancelamento");
    };
    printReturnNote = [this](const QString& number, const QString& store, const QDate& opened) {
        tillprint::PrintCustomerReturnNote(m_nucleo, number, store, opened.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("6"));
    };
    // the price list of a line and the exchange reason, asked by the cart
    TillCartDialogs::installed().priceList = [this](const QSqlRecord& product) {
        TfrmSelecaoPreco dialog(product, product.value(QStringLiteral("Nomlin")).toString(), m_sale,
                                TillParameters(m_nucleo).GetGeralSenhaparaVendanoAtacado(), requestAccess, this);
        pickers::shower()(dialog);
    };
    // The reason is handed back as an optional, so the cart can tell a missing reason from a given
    // one.
    TillCartDialogs::installed().exchangeReason = [this]() -> std::optional<QString> {
        TfrmMotivoTroca dialog(this);
        pickers::shower()(dialog);
        return dialog.reason();
    };

    // the errors no window handles: a lost connection is reconnected, and
    // the operation it broke is reported, never dropped
    m_errorHandler = std::make_unique<errors::ErrorHandler>(m_nucleo, m_log);
    m_errorHandler->reconnect = [this] { return m_nucleo.conexao().Connect(QStringLiteral("ECF"), QString(), true, QString()); };
    m_errorHandler->afterReconnect = [](const errors::ErrorInfo& e) {
        prompts::error(QStringLiteral("A CONEXÃO COM O BANCO DE DADOS FOI PERDIDA E RESTABELECIDA.\r\n \r\n"
                                      "A OPERAÇÃO EM ANDAMENTO NÃO FOI CONCLUÍDA; POR FAVOR REPITA-A.\r\n \r\nERRO: ")
                           + e.message,
                       Tmsn::defaultCaption());
    };
    // its log rows are the till's: system "CAIXA" and the shift's operator
    m_errorHandler->systemName = [] { return login::session().systemName; };
    m_errorHandler->userName = [this] { return m_nucleo.GetUserName(); };
    // after the box, a computer almost out of memory ends the till (its cart
    // stays in Orc2 for the next start)
    m_errorHandler->afterBox = [this] {
        if (tillgeneral::CheckCriticalMemory(m_nucleo))
            closeWithoutAsking();
    };
    // Installed when its hooks are all set, since an error may arrive from this moment on.
    m_errorHandler->install();
    installTray();
    // The filter is a child of the window, so it is deleted with it, and Qt removes a deleted
    // object from the application's filters.
    qApp->installEventFilter(new WheelAsArrows(this));
}

// Takes down in reverse what the constructor put into shared places. The error handler goes first,
// because its hooks call into this window. The product search is released just if it still points
// here, so a newer sale screen is not unhooked. The cart dialogs are emptied because they capture
// this. m_finalisation is reset before m_rules, to which it holds a reference.
TfrmOrcamento::~TfrmOrcamento()
{
    if (m_errorHandler)
        m_errorHandler->uninstall();
    if (&productsearch::saleScreen() == this)
        productsearch::installSaleScreen(nullptr);
    TillCartDialogs::installed().priceList = nullptr;
    TillCartDialogs::installed().exchangeReason = nullptr;
    m_finalisation.reset();
    m_rules.reset();
    if (m_scale && scale::installedDevice() == m_scale.get())
        scale::installedDevice() = nullptr;
    // the printer's port closes with the screen
    m_fiscal.dispatcher().FechaPortaECF();
}

void TfrmOrcamento::installTray()
{
    // On a desktop without a tray the function stops here and m_tray is not assigned.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopMenu"));
    menu->addAction(QStringLiteral("Restaurar"), this, [this] {
        showNormal();
        raise();
        activateWindow();
    });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Minimizar"), this, [this] { showMinimized(); });
    menu->addSeparator();
    // Plain close(), so leaving from the tray asks the same as closing the window does.
    menu->addAction(QStringLiteral("Fechar"), this, [this] { close(); });
    m_tray = new QSystemTrayIcon(windowIcon(), this);
    m_tray->setToolTip(QStringLiteral("MARLUNE"));
    m_tray->setContextMenu(menu);
    m_tray->show();
}

// ---------------------------------------------------------------- SaleView

QLabel* const* labelSlot(TfrmOrcamento& f, SaleView::Label l)
{
    // Returns the address of the member pointer for each label the sale rules can name, so
    // setLabel and label() share one table. A label added to the enumeration needs its case here,
    // or its text would end up in lblAviso by the final return.
    switch (l) {
    case SaleView::Label::Aviso: return &f.lblAviso;
    case SaleView::Label::Usuario: return &f.lblUsuario;
    case SaleView::Label::Abertura: return &f.lblAbertura;
    case SaleView::Label::Caixa: return &f.lblCaixa;
    case SaleView::Label::Descricao: return &f.lblDescricao;
    case SaleView::Label::PrcUnitario: return &f.prcUnitario;
    case SaleView::Label::Qde: return &f.Qde;
    case SaleView::Label::TotalCupom: return &f.TotalCupom;
    case SaleView::Label::Itens: return &f.Itens;
    case SaleView::Label::Cliente: return &f.lblCliente;
    case SaleView::Label::Vendedor: return &f.lblVendedor;
    case SaleView::Label::Revendedor: return &f.lblRevendedor;
    case SaleView::Label::CPF: return &f.lblCPF;
    case SaleView::Label::Comanda: return &f.lblComanda;
    case SaleView::Label::IDPrevenda: return &f.lblIDPrevenda;
    case SaleView::Label::BonusCliente: return &f.lblBonusCliente;
    case SaleView::Label::ConvCliente: return &f.lblConvCliente;
    case SaleView::Label::CredCliente: return &f.lblCredCliente;
    }
    return &f.lblAviso;
}

// The single way for the rules to write on the screen's labels. For Aviso the text is also the
// state that other code compares, so a text shown in place of another must be turned back by
// label(). With model 0, OpenCouponText is shown as VENDA EM ANDAMENTO, yet label() still answers
// OpenCouponText and the checks for an open sale keep working.
void TfrmOrcamento::setLabel(Label l, const QString& text)
{
    // without a fiscal document there is no coupon: the sale is shown as a sale
    const bool noCoupon = l == Label::Aviso && text == SaleScreenRules::OpenCouponText() && m_fiscal.dispatcher().model() == 0;
    QLabel* shown = *labelSlot(*this, l);
    shown->setText(noCoupon ? SaleInProgressText() : text);
    // the till reads its mode afresh for each sale: the status bar says the
    // one the next sale works in
    if (l == Label::Aviso && text == availableText() && statusPanel[3])
        statusPanel[3]->setText(SaleScreenRules::ModeText(m_nucleo.parametro().GetModoCaixa()) + QStringLiteral("   B150"));
    // the sale flow runs on this thread: its steps show as they start
    if (l == Label::Aviso && shown->isVisible())
        shown->repaint();
}

// The reverse of setLabel. Code that decides on the state has to read it here and not from
// lblAviso->text(), which may hold the substitute. labelSlot takes a non-const window, hence the
// cast; nothing is changed through it.
QString TfrmOrcamento::label(Label l) const
{
    const QString shown = (*labelSlot(const_cast<TfrmOrcamento&>(*this), l))->text();
    if (l == Label::Aviso && shown == SaleInProgressText())
        return SaleScreenRules::OpenCouponText();
    return shown;
}

QString TfrmOrcamento::SaleInProgressText() { return QStringLiteral("VENDA EM ANDAMENTO"); }

void TfrmOrcamento::setQuantityVisible(bool visible)
{
    Qde->setVisible(visible);
}

void TfrmOrcamento::clearCoupon()
{
    reLinha->clear();
}

void TfrmOrcamento::appendCouponLine(const QString& text, TillSale::LineColour colour)
{
    QTextCursor c(reLinha->document());
    // The line is written through a cursor of its own, placed at the end of the document, so it
    // lands last wherever the visible cursor is. A new block is opened only when there is text
    // already; otherwise the coupon would start with a blank line.
    c.movePosition(QTextCursor::End);
    if (!reLinha->document()->isEmpty())
        c.insertBlock();
    // Each line carries its own character format, so a coloured line does not tint the one that
    // follows.
    QTextCharFormat f;
    f.setForeground(colourOf(colour));
    c.insertText(text, f);
    // Moving the visible cursor to the end makes ensureCursorVisible scroll to the line just
    // added.
    reLinha->setTextCursor(c);
    reLinha->ensureCursorVisible();
}

void TfrmOrcamento::clearCode()
{
    txtcod->clear();
}

void TfrmOrcamento::focusCode()
{
    txtcod->setFocus();
}

void TfrmOrcamento::setCode(const QString& text)
{
    txtcod->setText(text);
}

// The search opened by the rules with a text already typed; OpenProductSearch is the one a
// function key opens, without text. kind picks the window, and a value that matches none returns
// before the search data is closed or the automatic mode paused.
void TfrmOrcamento::openProductSearch(int kind, const QString& text)
{
    productsearch::Settings settings = productsearch::Settings::fromProgram(m_nucleo);
    settings.operationMode = 2;
    ProgramValues::instance().openingMode = 2;
    const std::optional<productsearch::Member> member = productsearchui::memberOfParameter(kind);
    if (!member)
        return;
    m_produto.CloseProductSearch();
    ProductSearchWindow* search = productsearchui::create(*member, m_nucleo, m_produto, *m_produtos, settings, this);
    // the typed text fills the search's first field and the search runs
    if (auto* s = qobject_cast<TfrmPesquisaSuper*>(search))
        s->txtPesquisa->setText(text);
    else if (auto* p = qobject_cast<TfrmPesquisa*>(search))
        p->txtLinha->setText(text);
    else if (auto* q = qobject_cast<TfrmPesquisaParcial*>(search))
        q->txtLinha->setText(text);
    else if (auto* r = qobject_cast<TfrmPesquisaPecas*>(search))
        r->txtLinha->setText(text);
    // The search runs before the window is shown, with the text filled in above. A window of a
    // class not listed there is searched with its fields as they were created.
    search->pesquisar();
    // The mark is read by the automatic mode's timer, so no stored sale is processed while the
    // search is up.
    m_sale.automaticModePaused = true;
    productsearchui::show(search);
    m_sale.automaticModePaused = false;
    m_sale.searchScreenOpen = false;
    txtcod->setFocus();
}

// ---------------------------------------------------------------- product searches

void TfrmOrcamento::setCodeField(const QString& code)
{
    txtcod->setText(code);
}

QString TfrmOrcamento::codeField() const
{
    return txtcod->text();
}

// Fills in what the search leaves out. An empty operation becomes S, and a quantity of zero or
// less is replaced by the one waiting in m_sale: a quantity of 0 after 3 was keyed checks the code
// with 3, while a quantity of 2 is used as it comes.
void TfrmOrcamento::ChecaCodigo(const QString& code, const QString& operation, Money quantity)
{
    const QString kind = operation.isEmpty() ? QStringLiteral("S") : operation;
    m_rules->ChecaCodigo(code, kind, quantity.isPositive() ? quantity : m_sale.nextItemQuantity, Money(), Money(), 1);
}

// quick goes straight to the Quick window and ignores the parameter; otherwise the parameter names
// the window, and a value that matches none opens nothing.
void TfrmOrcamento::OpenProductSearch(bool quick)
{
    productsearch::Settings settings = productsearch::Settings::fromProgram(m_nucleo);
    settings.operationMode = 2;
    // the sale screen opened the search
    ProgramValues::instance().openingMode = 2;
    std::optional<productsearch::Member> member = quick ? productsearch::Member::Quick
                                                        : productsearchui::memberOfParameter(m_nucleo.parametro().GetTipoPesquisaProduto());
    if (!member)
        return;
    m_produto.CloseProductSearch();
    m_sale.automaticModePaused = true;
    productsearchui::show(productsearchui::create(*member, m_nucleo, m_produto, *m_produtos, settings, this));
    m_sale.automaticModePaused = false;
}

// Creates the MF-e module and the rules of the fiscal menu and connects them to the finalisation.
// Nothing is shown here: the windows are built inside the hooks, anew at each call, so they read
// the parameters of that moment.
void TfrmOrcamento::installFiscalMenu()
{
    // the MF-e of model 10: the CF-e at the finalisation, the card payments
    // of the payment form, each wait shown with its Cancelar button
    m_mfe = std::make_unique<TdtmMFE>(m_nucleo, TillSettings::instance());
    m_mfeWait = new MfeWaitWindow(this);
    m_mfe->showStatus = [this](const QString& text) { m_rules->setStatus(text); };
    // The module calls this during its waits. The step is given the current status text to show,
    // which showStatus above has just been able to change.
    m_mfe->waitStep = [this](int ms) { return m_mfeWait->Step(ms, label(Label::Aviso)); };
    m_mfe->choosePOS = [this](const QString& companyCode, Money value) {
        TfrmSelecionaPOS dialog(m_nucleo, this);
        dialog.Prepare(companyCode, value);
        pickers::shower()(dialog);
        return dialog.GetChosenPOS();
    };
    m_mfe->editCardData = [this](const mfe::CardData& preset) {
        TfrmInfDadosPagCartao dialog(m_nucleo, *m_mfe, this);
        dialog.Preset(preset);
        pickers::shower()(dialog);
    };
    m_finalisation->issueCfe = [this](const QString& number, const QString& store, const QString& customerDocument) {
        const mfe::IssueResult r = m_mfe->IssueSale(number, store, customerDocument);
        // The wait window is put away before the result is looked at, so it is gone for an issued,
        // a refused and an unanswered sale alike. A result other than Issued or Refused is
        // reported as NoAnswer.
        m_mfeWait->Finish();
        if (r == mfe::IssueResult::Issued)
            return SaleFinalisation::CfeOutcome::Issued;
        if (r == mfe::IssueResult::Refused)
            return SaleFinalisation::CfeOutcome::Refused;
        return SaleFinalisation::CfeOutcome::NoAnswer;
    };
    m_finalisation->cfeNoAnswerText = [] { return TdtmMFE::NoAnswerText(); };
    m_finalisation->dropCfePayments = [this](const QString& number) {
        m_mfe->DeletePayments(m_mfe->BuildPaymentIdentifier(number) + QStringLiteral("%"));
    };

    // function 8, the cash movement list; function 18, the daily summary
    openCashMovementList = [this] {
        TfrmMovCaixaLoja list(m_nucleo, m_finance, [this](int mode, int level, const QString& right) {
            return requestAccess && requestAccess(mode, level, right);
        }, this);
        pickers::shower()(list);
    };
    openDailySummary = [this] {
        TfrmResumoCaixaDia summary(m_nucleo, login::session().systemName, this);
        pickers::shower()(summary);
    };

    // The lambda reads requestAccess at the moment of the question, so a hook replaced later is
    // followed, and an empty hook counts as a refusal.
    m_fiscalMenu = std::make_unique<FiscalMenuRules>(m_nucleo, m_fiscal.dispatcher(), m_sale,
                                                     [this](int mode, int level, const QString& right) {
                                                         return requestAccess && requestAccess(mode, level, right);
                                                     });
    openFiscalMenu = [this] {
        TFrmFuncoes menu(*m_fiscalMenu, this);
        const bool automatic = m_nucleo.parametro().GetModoCaixa() == 2;
        // Two conditions together: the printer has not been switched off, and a model other than 0
        // is set. The same model 0 makes setLabel speak of a sale where it would name a coupon.
        const bool fiscalMode = !m_fiscal.dispatcher().printerSwitchedOff() && m_fiscal.dispatcher().model() != 0;
        if (fiscalMode && automatic)
            m_sale.automaticModePaused = true;
        menu.Prepare(fiscalMode, m_fiscal.dispatcher().model(), TillParameters(m_nucleo).GetAbriGaveta());
        // The hooks are set after Prepare and before the menu is shown, since the buttons act
        // through them. runFunction leads back into RunFunction, so a function started from the
        // menu is logged and checked like one from the keyboard.
        menu.runFunction = [this](int n) { RunFunction(n); };
        // the printer's own state; the screen's without a printer, and while
        // a coupon printed whole at the end is keyed
        menu.couponOpen = [this] {
            if (m_rules->CouponOnTheScreenOnly())
                return label(Label::Aviso) == SaleScreenRules::OpenCouponText();
            // PrinterCouponOpen gives an optional: when the printer cannot tell, the status on the
            // screen decides.
            return m_fiscal.dispatcher().PrinterCouponOpen().value_or(label(Label::Aviso) == SaleScreenRules::OpenCouponText());
        };
        menu.openShift = [this] {
            openShiftDialog(ShiftMovementRules::Opening);
            showShiftOperator();
        };
        menu.closeShift = [this] {
            // Field 2 of the open shift is its date as dd/MM/yyyy. With no shift open the text
            // does not parse, the date is invalid, and there is nothing to close.
            const QString opened = tillcore::GetOpenShiftField(m_nucleo, 2, company(), m_nucleo.parametro().GetCaixa());
            const QDate day = QDate::fromString(opened, QStringLiteral("dd/MM/yyyy"));
            if (!day.isValid()) {
                prompts::warning(QStringLiteral("NENHUM OPERADOR ESTÁ ABERTO NESTE CAIXA."));
                return;
            }
            const QString store = m_nucleo.parametro().GetIdEstoqueAcabado();
            // Sale notes still pending stop the closing: the function returns before any right is
            // asked.
            const int pending = tillcore::CountPendingNotesInPeriod(m_nucleo, store, m_nucleo.parametro().GetCaixa(), day.addDays(1), day);
            if (pending > 0) {
                tillcore::CancelBox(Prompt::Icon::Warning,
                                    QStringLiteral("ATENÇÃO !!!\r\n\r\nEXISTEM ") + Money::fromUnits(pending).format(u"###,###,##0")
                                        + QStringLiteral(" PEDIDOS DE VENDA QUE ENCONTRAM-SE PENDENTES\r\nNESTE PERÍODO. POR FAVOR "
                                                         "CONFIRME-OS OU CANCELE-OS.\r\nCASO CONTRÁRIO SEU TURNO NÃO PODERÁ SER "
                                                         "ENCERRADO.\r\n\r\nEM CASO DE DÚVIDA CONTATE O RESPONSÁVEL"));
                return;
            }
            // Unsent NFC-e, unlike the pending notes above, do not stop the closing. The operator
            // is warned, the count goes to the audit log, function 33 is run for their list, and
            // the closing then continues.
            const int nfce = tillcore::CountPendingNfce(m_nucleo, company(), m_nucleo.parametro().GetCaixa());
            if (nfce > 0) {
                prompts::warning(QStringLiteral("ATENÇÃO !!!\r\n\r\nEXISTE(M) ") + Money::fromUnits(nfce).format(u"###,###,##0")
                                 + QStringLiteral(" NFCe(S) VALIDADA(S) E NÃO ENVIADA(S)\r\nNESTE PERÍODO. POR FAVOR ENVIE-AS ASSIM QUE "
                                                  "POSSÍVEL.\r\n\r\nEM CASO DE DÚVIDA CONTATE O RESPONSÁVEL"));
                audit::write(login::session().systemName, m_nucleo.GetUserName(),
                             QStringLiteral("Aviso na solicitação de encerramento de operador com ") + QString::number(nfce)
                                 + QStringLiteral(" NFCe(s) validadas e não enviadas"));
                RunFunction(33);
            }
            if (!m_fiscalMenu->Granted(5, QStringLiteral("GeralEncerrarOperador")))
                return;
            // the shift closed, the program goes on: the day's Z can be read next
            openShiftDialog(ShiftMovementRules::Closing);
            showShiftOperator();
            if (m_nucleo.parametro().GetECFEmitirResumodeItensVendidos())
                fiscalmenu::ZeroSnackSectorStock(m_nucleo, login::session().systemName, m_nucleo.GetUserName());
        };
        menu.changeFund = [this](const QString& operation) { changeFund(operation); };
        menu.tefAdministration = [] {
            tef::TLibTEF tef;
            tef.SetReceiptPrinter(tillprint::PrintTefReceipt);
            tef.LoadTefFolders();
            // The administrative operation is prepared first and then carried out by
            // ExecutaTransacaoTEF on the same object, which is why the receipt printer and the
            // folders are set up before both.
            tef.OperacaoAdministrativaTEF(QTime::currentTime(), false);
            tef.ExecutaTransacaoTEF(0);
        };
        menu.cancelCfe = [this] {
            TfrmCancelarCFe dialog(*m_mfe, this);
            pickers::shower()(dialog);
            // Puts away the wait window that the cancellation may have left, once the dialog is
            // closed.
            m_mfeWait->Finish();
        };
        InstallRegisterHooks(menu, m_nucleo, this);
        menu.closeProgram = [this] { closeWithoutAsking(); };
        pickers::shower()(menu);
        if (automatic)
            m_sale.automaticModePaused = false;
        // the day closed by the menu's Z: the screen says so
        if (m_fiscal.context().form.lblAviso == u"CAIXA ENCERRADO" && label(Label::Aviso) == availableText())
            m_rules->setStatus(m_fiscal.context().form.lblAviso);
    };
}

QString TfrmOrcamento::company() const
{
    // The shift lookups take the store with two zeros in front: store 01 is asked for as 0001.
    // Calls that want the plain store use GetIdEstoqueAcabado directly, so the two forms must not
    // be mixed.
    return QStringLiteral("00") + m_nucleo.parametro().GetIdEstoqueAcabado();
}

// Marks the program for ending but closes no window. Steps that call it return false, or go on to
// closeWithoutAsking, and other code tests TerminationRequested before it opens a new dialog.
void TfrmOrcamento::end()
{
    m_nucleo.RequestTermination();
}

void TfrmOrcamento::fillFunctionKeyCaptions()
{
    const QStringList captions = m_rules->FunctionKeyCaptions();
    // Bounded on both sides, so a shorter list leaves the remaining labels as they are and a
    // longer one is cut at twelve.
    for (int key = 0; key < 12 && key < captions.size(); ++key)
        lblF[key]->setText(captions.at(key));
}

void TfrmOrcamento::applyScreenColours(int red, int green, int blue)
{
    const QColor colour(red, green, blue);
    for (QWidget* w : {static_cast<QWidget*>(lblUsuario), static_cast<QWidget*>(lblCaixa), static_cast<QWidget*>(lblAbertura),
                       static_cast<QWidget*>(Itens), static_cast<QWidget*>(lblDescricao), static_cast<QWidget*>(txtcod),
                       static_cast<QWidget*>(Qde), static_cast<QWidget*>(prcUnitario), static_cast<QWidget*>(lblAviso),
                       static_cast<QWidget*>(TotalCupom)}) {
        // Labels draw their text with WindowText and the line edit with Text, so both roles are
        // set and one loop serves both kinds of widget.
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, colour);
        p.setColor(QPalette::Text, colour);
        w->setPalette(p);
    }
    QCoreApplication::processEvents();
}

// The result depends on the kind. An opening answers whether the dialog was confirmed, a closing
// whether the shift really ended as Closed, so a closing that was cancelled gives false. With the
// program already ending no dialog is shown and the answer is false.
bool TfrmOrcamento::openShiftDialog(int kind)
{
    if (m_nucleo.TerminationRequested())
        return false;
    TfrmDlgMovCaixaLoja dlg(m_nucleo, m_finance, this);
    dlg.SetMovementKind(kind);
    dlg.exec();
    // a closed shift leaves the program running: the day's end (the Z) and a
    // new shift are read from the same screen
    if (kind == ShiftMovementRules::Closing)
        return dlg.outcome() == ShiftMovementRules::Outcome::Closed;
    return dlg.confirmed();
}

void TfrmOrcamento::changeFund(const QString& operation)
{
    if (m_nucleo.TerminationRequested())
        return;
    TfrmFundoTroco dlg(m_nucleo, m_finance, operation, this);
    dlg.exec();
}

// Makes sure there is a shift open and dated today before anything is sold. The order matters: an
// old shift is closed first, so that the test for a closed cash then finds no operator and asks
// for a new opening. The date is compared after the dialogs, when it can no longer change here.
// Each step that fails has the program end and returns false, which also stops FormShow.
bool TfrmOrcamento::CheckCashDayAndShift()
{
    Tparametro& p = m_nucleo.parametro();
    const QString till = p.GetCaixa();
    const QString store = p.GetIdEstoqueAcabado();
    if (till.trimmed().isEmpty()) {
        // nothing of a cash day can be found or kept without the till's number
        tillcore::CancelBox(Prompt::Icon::Error, tillcore::NoTillNumberText());
        end();
        return false;
    }
    const QDate today = QDate::currentDate();
    const int mode = p.GetModoCaixa();
    // Asks again at each call, because the steps below change the shift: the old one may be closed
    // and a new one opened. With no shift open the text is empty and the date invalid, which is
    // different from today and so counts as out of date.
    auto openingDate = [&] {
        return QDate::fromString(tillcore::GetOpenShiftField(m_nucleo, 2, company(), till), QStringLiteral("dd/MM/yyyy"));
    };
    // 1.-3. a shift left open from an earlier day is closed (checkout and
    // pre-sale modes); pre-sale mode first looks for pending notes
    if (mode == 0 || mode == 1) {
        // Pending notes change what happens to the shift. With a shift opened today the start goes
        // on and the closing is skipped. With one from yesterday the program ends, since the notes
        // have to be settled before that shift can go. Mode 2 does not enter this block at all.
        bool closeStale = true;
        if (mode == 1 && TillParameters(m_nucleo).CountPendingSaleNotes(store, till) > 0) {
            prompts::info(QStringLiteral("CAIXA COM NOTAS PENDENTES.\r\n\r\nPOR FAVOR FINALIZE OU CANCELE AS MESMAS PELA RETAGUARDA DO SISTEMA."),
                          Tmsn::defaultCaption());
            if (openingDate() != today) {
                end();
                return false;
            }
            closeStale = false;
        }
        if (closeStale && openingDate() != today) {
            // A failure here is not reported. If the old shift is still open afterwards, its
            // operator is found, the opening below is skipped, and the date test of step 6 stops
            // the start unless the date has become today's by then.
            try {
                shiftbook::CloseStaleShifts(m_nucleo, till, today, QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
            } catch (const std::exception&) {
                // nothing to close
            }
        }
    }
    // 4. the cash is closed: a supervisor lets the operator open it
    if (tillcore::GetOpenShiftField(m_nucleo, 1, company(), till).isEmpty()) {
        // Cleared before the access question, so an opening that is refused leaves no operator of
        // the earlier shift in m_sale.
        m_sale.operatorCode.clear();
        m_sale.operatorName.clear();
        if (!requestAccess(1, 7, QStringLiteral("GeralAbrirOperador"))) {
            end();
            return false;
        }
        if (!openShiftDialog(ShiftMovementRules::Opening)) {
            end();
            return false;
        }
        const QDate day = m_nucleo.GetServerDate();
        // The snapshot is taken once for a store and day: a second shift on the same day finds it
        // and goes on. The day is the server's, not the computer's, so the tills of one store
        // agree on it.
        if (!m_produto.HasStockSnapshot(store, day)) {
            prompts::responder().showWait(QStringLiteral("GERANDO SALDO DE ESTOQUE..."));
            m_produto.TakeStockSnapshot(store, day);
        }
        // The overdue days and charges are brought up to date when a shift is opened, not at each
        // start: a restart with the shift still open skips this whole block. The closeWait below
        // ends this notice and the one for the stock balance.
        prompts::responder().showWait(QStringLiteral("ATUALIZANDO SALDOS A RECEBER..."));
        m_finance.UpdateAllDaysLate();
        m_finance.UpdateReceivableCharges();
        prompts::responder().closeWait();
    }
    // 5. the cash day's date and time
    if (m_nucleo.TerminationRequested())
        return false;
    // The dialog's result is not read. What it changes is seen by asking for the opening date
    // again below, and a wish to end the program is seen by the test that follows.
    TfrmDataAbertura dateDialog(m_nucleo, company(), till, this);
    dateDialog.exec();
    if (m_nucleo.TerminationRequested())
        return false;
    // 6. the movement date must be the computer's
    const QDate opened = openingDate();
    if (opened != today) {
        prompts::info(QStringLiteral("ATENÇÃO\n\r \n\rDATA DE MOVIMENTO DO SISTEMA ESTÁ DIFERENTE DA DATA\r\nATUAL DO COMPUTADOR.\r\n \r\n"
                                     "POR FAVOR VERIFIQUE ESTA SITUAÇÃO E TENTE CORRIGÍ-LA\r\nPARA PODER OPERAR NORMALMENTE O REGISTRO DE VENDAS\r\n"
                                     "COM A DATA DE MOVIMENTO ATUALMENTE REGISTRADA NO SISTEMA.\r\nDATA DO MOV. NO COMPUTADOR: ")
                          + today.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\r\nDATA DO MOV. NO SISTEMA   : ")
                          + opened.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\r\n \r\nEM CASO DE DUVIDA CONTATE O SUPORTE TÉCNICO."),
                      Tmsn::defaultCaption());
        end();
        return false;
    }
    // 7. the shift's labels
    lblAbertura->setText(tillcore::GetOpenShiftField(m_nucleo, 2, company(), till) + QLatin1Char(' ')
                         + tillcore::GetOpenShiftField(m_nucleo, 3, company(), till));
    lblCaixa->setText(till);
    // The number picks the field of the open shift: 1 is the operator's code, 2 the date, 3 what
    // is shown after it, 10 the operator's name. showShiftOperator uses the same numbers.
    m_sale.operatorCode = tillcore::GetOpenShiftField(m_nucleo, 1, company(), till);
    m_sale.operatorName = tillcore::GetOpenShiftField(m_nucleo, 10, company(), till);
    lblUsuario->setText(m_sale.operatorCode + QLatin1Char('-') + m_sale.operatorName);
    // Log rows take the user from these two places, so from here on they carry the shift's
    // operator and not whoever allowed the opening.
    m_nucleo.SetUserName(m_sale.operatorName);
    login::session().userName = m_sale.operatorName;
    // 8.
    m_nucleo.GetServerDate();
    return true;
}


bool TfrmOrcamento::CheckAppVersion()
{
    // Connected to the wrong database version, the till does not start: the text for the message
    // comes from MarluneStartup, and false stops FormShow at its first step.
    if (m_nucleo.conexao().CheckDatabaseVersion(&MarluneStartup::VersionMismatchText))
        return true;
    end();
    return false;
}

// Prepares the formats, the printer and the drawer. modeText is worked out here but shown at the
// end of the start by ShowScreenIdentity. The wait notice opened at the top has to be closed on
// every way out, so an early return added here needs its own closeWait.
bool TfrmOrcamento::PrepareScreenMode(QString& modeText)
{
    Tparametro& p = m_nucleo.parametro();
    TillSettings& s = TillSettings::instance();
    prompts::responder().showWait(QString());
    if (!nucleo::CheckDateFormatAndSetLocale(p.GetGeralPadraoConfigWin() ? 1 : 0)) {
        prompts::responder().closeWait();
        end();
        return false;
    }
    const QString store = p.GetIdEstoqueAcabado();
    // Shown for the time of the start; ShowScreenIdentity later replaces it with the server and
    // database.
    statusPanel[2]->setText(QStringLiteral(" Loja: ") + store);
    // the store's trade names, for the headers of the till's reports
    m_sale.storeName = tillgeneral::ListStoresForReport(m_nucleo, store);
    tillprint::LoadPrinterSettings(m_nucleo);
    modeText = SaleScreenRules::ModeText(p.GetModoCaixa());
    RotinasECF& ecf = m_fiscal.dispatcher();
    // The port is opened first, because the rates, the check of the day, the drawer and the
    // rounding below go through the same dispatcher.
    ecf.AbrePortaECF(s.printerPort);
    // the rates the printer holds are the ones the items are sold with; the
    // coupon state is the printer's (the recovery offers what it holds)
    TillFiscal::KeepPrinterRates(ecf);
    m_fiscal.context().couponOpen = false;
    QString result;
    // The result serves twice: it is kept in the fiscal context, and the drawer below is opened
    // only on OK. Models 8 and 10 are left out of the drawer even then.
    ecf.CheckPrinterAndDay(1, result);
    m_fiscal.context().result = result;
    const int model = ecf.model();
    if (TillParameters(m_nucleo).GetAbriGaveta() && result == u"OK" && model != 8 && model != 10) {
        QString drawer;
        ecf.OpenDrawer(drawer);
    }
    QString programmed;
    // The printer is told how to cut an item's value: with the parameter at 1 it truncates, with
    // another value it rounds. A value of 1.999 becomes 1.99 in the first case and 2.00 in the
    // second.
    if (p.GetGeralBalancaTruncarValor() == 1)
        ecf.ProgramTruncation(programmed);
    else
        ecf.ProgramRounding(programmed);
    m_sale.wholesaleMode = s.wholesale;
    // the wait notice stays above every window: it goes before the
    // supervisor's login and the shift's dialog come
    prompts::responder().closeWait();
    return true;
}

QString TfrmOrcamento::IntegratorWaitText()
{
    return QStringLiteral("AGUARDANDO A RESPOSTA DO INTEGRADOR...\r\n<ESC> CANCELA A ESPERA.");
}

// Answers true at once for models other than 10. For model 10 it loads the settings, activates the
// printer and polls the monitor until there is an answer. It is called at the start and again from
// event() when the window becomes active, and a false result has already asked for the program to
// end.
bool TfrmOrcamento::CheckIntegratorAlive()
{
    if (m_fiscal.dispatcher().model() != 10)
        return true;
    TillSettings& s = TillSettings::instance();
    tillconfig::LoadMfeSettings(s);
    mfemonitor::ActivatePrinter(s);
    mfemonitor::InitializeMonitor(s);
    // the monitor answers in its own time; while it does the screen says
    // so (Esc gives up), and a till whose monitor never answers is told so
    // after a minute instead of waiting for ever
    if (m_checkingIntegrator)
        return true;
    // The wait box can make this window active again, and event() would then start a second check
    // inside the first. While the mark is set such a call returns true without polling. The scope
    // guard clears the mark on each way out, an exception included.
    m_checkingIntegrator = true;
    const auto checked = qScopeGuard([this] { m_checkingIntegrator = false; });
    QString answer;
    int tries = 0;
    const bool waited = prompts::waitForDevice(IntegratorWaitText(), Tmsn::defaultCaption(), [&] {
        answer = integratorStatus ? integratorStatus() : QStringLiteral("ERRO");
        // tries counts the polls that brought nothing. An answer on the first poll leaves it at 0;
        // on the twentieth silent poll the wait ends with the answer still empty, which is judged
        // below as no monitor.
        return !answer.isEmpty() || ++tries >= 20;
    });
    // the activation that follows the wait's own box checks nothing again
    m_skipIntegratorCheck = tries > 0;
    // Three endings count as a failure: Esc during the wait, no answer in all the tries, and the
    // answer ERRO. Any other text passes.
    if (!waited || answer.isEmpty() || answer == u"ERRO") {
        prompts::cancelBox(Prompt::Icon::Error, SaleScreenRules::IntegratorSilentText(), Tmsn::defaultCaption());
        end();
        return false;
    }
    return true;
}

// Brings the parts of m_sale that belong to a single sale back to their start: quantity 1, no
// customer, no reseller, no payment begun. It runs before a stopped sale is recovered, so that
// what the recovery brings back is not wiped.
void TfrmOrcamento::ResetSaleScreenState()
{
    m_sale.nextItemQuantity = Money::fromUnits(1);
    ProgramValues::instance().accessGranted = false;
    m_sale.dialogMode = 1;
    m_sale.paymentStepStarted = false;
    m_sale.nfceContingency = false;
    m_sale.customerCode.clear();
    m_sale.customerName.clear();
    m_sale.resellerCode.clear();
}

void TfrmOrcamento::ShowScreenIdentity(const QString& modeText)
{
    // the form's name without its first three letters
    statusPanel[0]->setText(objectName().mid(3));
    statusPanel[1]->setText(QStringLiteral("[ ") + nucleo::GetWorkstationName() + QStringLiteral(" ]"));
    statusPanel[2]->setText(identityText());
    statusPanel[3]->setText(modeText + QStringLiteral("   B150"));
    setWindowTitle(captionText(m_nucleo.parametro().GetCompanyNomfan()));
    txtcod->clear();
    txtcod->setFocus();
    prompts::responder().closeWait();
    const TillSettings& s = TillSettings::instance();
    applyScreenColours(s.red, s.green, s.blue);
    tmrDescansoTela->start();
}

// The start sequence. Version, printer, integrator and work tables come before the shift, and the
// recovery of a stopped sale comes after it, so a recovered coupon already has an operator and a
// cash day. A step that returns false has the rest skipped. The identity is shown last, when the
// trade name, the mode and the colours are known, and the code box gets the focus there.
bool TfrmOrcamento::FormShow()
{
    TillSettings& s = TillSettings::instance();
    m_sale.finalising = false;
    // 2.-5. a step that ends the program ends the sequence with it
    if (!CheckAppVersion())
        return false;
    QString modeText;
    if (!PrepareScreenMode(modeText))
        return false;
    const int model = m_fiscal.dispatcher().model();
    // One test on the model sets both marks; they differ later, when the fiscal mode is switched
    // from the keyboard.
    m_sale.fiscalPrinterInUse = m_sale.fiscalMode = model != 0;
    // the parameter object's flag the shared routines read (model 0: none)
    m_nucleo.parametro().SetFiscalPrinterActivated(model != 0);
    if (!CheckIntegratorAlive())
        return false;
    // 6.-8.
    if (!saleflow::OpenWorkTables(m_nucleo, m_carts, m_venda, m_nucleo.parametro().GetTerminal(), s.sessionId))
        return false;
    fillFunctionKeyCaptions();
    ResetSaleScreenState();
    // Written straight to the label and not through setLabel, so the mode panel is not touched
    // yet; ShowScreenIdentity fills it at the end.
    lblAviso->setText(availableText());
    // 9.
    if (!CheckCashDayAndShift())
        return false;
    // 10. the coupon a run left open comes back; a pre-sale till without a
    // fiscal printer starts empty; a cart registered before the run stopped
    // finishes its document
    if (m_finalisation->ResumeRegisteredSale()) {
    } else if (model == 0 || model == 8 || model == 10) {
        // For models 0, 8 and 10 the mode decides: a pre-sale till (1) empties its cart, another
        // recovers it. The remaining models recover in every mode. When ResumeRegisteredSale has
        // already finished a document, neither happens.
        if (m_nucleo.parametro().GetModoCaixa() == 1)
            m_rules->LimpaOrcamento();
        else
            m_rules->RecoverInterruptedCoupon();
    } else {
        m_rules->RecoverInterruptedCoupon();
    }
    // 11.
    tmrModoAutomatico->setInterval(std::max(1, s.autoSeconds) * 1000);
    tmrModoAutomatico->start();
    // 13.
    ShowScreenIdentity(modeText);
    // The recovery above may itself have asked for the end, so the last word is read from the
    // nucleus and not taken as true.
    return !m_nucleo.TerminationRequested();
}

void TfrmOrcamento::showNfceService(bool online)
{
    imgOnline->setVisible(online);
    imgOffline->setVisible(!online);
}

QString TfrmOrcamento::captionText(const QString& tradeName)
{
    // A name made of blanks counts as missing, so the title does not end in a hanging dash.
    const QString name = tradeName.trimmed();
    return name.isEmpty() ? QStringLiteral("QUORVEL CAIXA") : QStringLiteral("QUORVEL CAIXA - ") + name;
}

QString TfrmOrcamento::identityText() const
{
    // the server (none for the embedded database) and the database by name
    QStringList parts;
    const QString server = m_nucleo.conexao().GetServerName().trimmed();
    if (!server.isEmpty())
        parts << QStringLiteral("Servidor: [") + server + QStringLiteral("]");
    const QString database = nucleoui::DatabaseStatusText(m_nucleo);
    if (!database.isEmpty())
        parts << database;
    // Either part may be missing: with no server name the text starts at the database, and with
    // neither it is empty.
    return parts.join(QStringLiteral(" "));
}

void TfrmOrcamento::showPendingPresales()
{
    Tparametro& p = m_nucleo.parametro();
    PendingPresales::Filters f;
    f.store = p.GetIdEstoqueAcabado();
    f.registerCode = p.GetCaixa();
    // Both ends of the period are today, so a pre-sale left from yesterday is not listed.
    f.from = f.to = QDate::currentDate();
    m_sale.automaticModePaused = true;
    TfrmListaPrevenda list(m_nucleo.conexao().GetAdoConnection(), f, this);
    // Accepted alone is not enough; the number must be there as well, or an empty text would be
    // brought in as a pre-sale.
    const bool chosen = list.exec() == QDialog::Accepted && !list.chosenNumber().isEmpty();
    m_sale.automaticModePaused = false;
    if (!chosen)
        return;
    // pre-sale mode: the number waits in the code box, where Enter brings
    // it; any other mode never reads it as an item code
    if (p.GetModoCaixa() == 1)
        txtcod->setText(list.chosenNumber());
    else
        m_rules->BringPresale(list.chosenNumber());
}

// The way in for the function keys and the menu, wrapped around runFunction, which does the work.
// The boolean of runFunction is not used here: the sending and the focus are put right even when a
// right was refused. The status is read after the function, so one that opened a sale leaves the
// sending stopped.
void TfrmOrcamento::RunFunction(int n)
{
    // no NFC-e is sent on the console's timer while a function runs; a till
    // left free by it sends again
    stopNfceSending();
    runFunction(n);
    if (label(Label::Aviso) == availableText())
        startNfceSending();
    txtcod->setFocus();
}

void TfrmOrcamento::stopNfceSending()
{
    if (nfceList)
        nfceList->StopSendTimer();
}

void TfrmOrcamento::startNfceSending()
{
    if (nfceList)
        nfceList->StartSendTimer();
}

// Carries out one function number. A number outside 1 to 42 does nothing. True means that it
// stopped at a refused right, or that it was the quantity (29); false covers a completed function
// and one that the present state does not allow. The log row is written before any of these tests,
// so it records the request and not its success.
bool TfrmOrcamento::runFunction(int n)
{
    if (n < 1 || n > 42)
        return false;
    m_log.WriteSystemLog(login::session().systemName, m_nucleo.GetUserName(),
                         QStringLiteral("Solicitação da Função ") + QString::number(n) + QStringLiteral(" - ")
                             + TillParameters::GetFunctionName(n));
    const TillSettings& s = TillSettings::instance();
    TillParameters till(m_nucleo);
    // The state is read once, before the function runs, and the cases below test this copy. A case
    // that changes the status and then needs it again has to ask label() anew.
    const bool available = label(Label::Aviso) == availableText();
    const bool open = label(Label::Aviso) == SaleScreenRules::OpenCouponText();
    const bool automatic = m_nucleo.parametro().GetModoCaixa() == 2;
    // a screen opened with the till in automatic mode pauses it
    auto paused = [&](const std::function<void()>& run) {
        // Outside automatic mode the mark is left alone, so a pause set by some other window is
        // not cleared from here.
        if (automatic)
            m_sale.automaticModePaused = true;
        run();
        if (automatic)
            m_sale.automaticModePaused = false;
    };
    auto noRight = [] {
        tillcore::CancelBox(Prompt::Icon::Warning, QStringLiteral("VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO!"));
    };
    // 16 to 19: asked only when [PREVENDA] PEDESENHA is "SIM", refused otherwise
    auto permitted = [&](const QString& key, int level) {
        ProgramValues::instance().accessGranted = false;
        if (!s.askPassword || !requestAccess(2, level, key)) {
            noRight();
            return false;
        }
        return true;
    };
    // box says whether a refusal is told to the cashier; with false the function just stops.
    auto granted = [&](const QString& key, int level, bool box) {
        if (requestAccess(2, level, key))
            return true;
        if (box)
            noRight();
        return false;
    };
    auto identify = [&](int mode) {
        // The identification leaves its choice in currentSale(), not in a return value, so code
        // and name are copied from there into m_sale before the label is drawn.
        if (identifyCustomer)
            identifyCustomer(mode);
        m_sale.customerCode = currentSale().SaleCustomerCode;
        m_sale.customerName = currentSale().SaleCustomerName;
        showSaleCustomer();
    };
    auto showSalesperson = [&] {
        if (!m_sale.salespersonName.isEmpty() && till.GetECFInformarVendedornaVenda())
            lblVendedor->setText(QStringLiteral("VENDEDOR: ") + m_sale.salespersonCode + QLatin1Char('-') + m_sale.salespersonName);
    };
    auto later = [](const std::function<void()>& hook) {
        // screens of the till's later parts, installed by the program
        if (hook)
            hook();
    };
    switch (n) {
    case 1:
        m_sale.automaticModePaused = false;
        showHelp();
        break;
    case 2:
        if (!open) {
            tillcore::CancelBox(Prompt::Icon::Warning, QStringLiteral("É obrigatório o CUPOM FISCAL estar aberto"));
            break;
        }
        couponDiscount();
        break;
    case 3:
        // The question for the customer's document is passed as a callback, so the rules decide at
        // which point of opening the coupon it is asked.
        if (available)
            m_rules->OpenCouponByCommand([this] { askConsumerDocument(); });
        break;
    case 4:
        paused([&] {
            TfrmCalculadora calculator(this);
            calculator.exec();
        });
        break;
    case 5:
        OpenProductSearch(false);
        break;
    case 6:
        // The same identification as functions 14 and 15, which fix the mode at 1 and 2; here the
        // parameter chooses it.
        identify(till.GetPesquisaCliente());
        break;
    case 7:
        // Accepted while a coupon is open and also while the sale is being registered, so the
        // payment form can be reached again in that state.
        if (open || label(Label::Aviso) == SaleScreenRules::RegisteringText())
            payment();
        break;
    case 8:
        if (available) {
            if (!granted(QStringLiteral("GeralRegistrarMovCaixa"), 6, false))
                return true;
            paused([&] { later(openCashMovementList); });
        }
        break;
    case 9:
        // Cleared first, because openFiscalMenu sets and releases the pause by itself.
        m_sale.automaticModePaused = false;
        later(openFiscalMenu);
        txtcod->clear();
        break;
    case 10:
        if (available) {
            m_sale.automaticModePaused = automatic;
            if (till.GetPedirSenhaVisualizacaoVendas() && !granted(QStringLiteral("GeralListadeNotasAcessar"), 8, false))
                return true;
            showNotesList();
            m_sale.automaticModePaused = false;
        }
        break;
    case 11:
        if (available) {
            if (!granted(QStringLiteral("GeralResumoCaixa"), 6, true))
                return true;
            paused([&] {
                TfrmResumoCaixa summary(m_nucleo, this);
                summary.exec();
            });
        }
        break;
    case 12:
        if (open) {
            pickers::ShowSalespeopleList(m_nucleo, login::session().systemName, this);
            m_sale.salespersonCode = SaleState::instance().salespersonCode;
            m_sale.salespersonName = SaleState::instance().salespersonName;
            showSalesperson();
        }
        break;
    case 13: {
        TAboutMarlune about(this);
        about.exec();
        break;
    }
    case 14:
        identify(1);
        break;
    case 15:
        identify(2);
        break;
    case 16:
        if (!permitted(QStringLiteral("GeralAbrirOperador"), 5))
            return true;
        openShiftDialog(ShiftMovementRules::Opening);
        showShiftOperator();
        break;
    case 17:
        if (!permitted(QStringLiteral("GeralEncerrarOperador"), 5))
            return true;
        openShiftDialog(ShiftMovementRules::Closing);
        showShiftOperator();
        break;
    case 18:
        if (!permitted(QStringLiteral("GeralResumoCaixaDia"), 6))
            return true;
        later(openDailySummary);
        break;
    case 19:
        if (!permitted(QStringLiteral("GeralRankVendedores"), 7))
            return true;
        later(openSalespersonRanking);
        break;
    case 20:
        if (available)
            showPendingPresales();
        break;
    case 21: {
        TfrmPedeIDPrevenda card(m_nucleo, login::session().systemName, this);
        // The number is just put into the code box; the cashier's Enter is what brings the
        // pre-sale. Leaving the dialog without a number keeps the text already there.
        if (card.exec() == QDialog::Accepted && !card.number().isEmpty())
            txtcod->setText(card.number());
        break;
    }
    case 22:
        // the discount of the cart's last line, while the coupon is open
        if (open && m_sale.itemsGrossTotal.isPositive()) {
            const Money cap = till.GetGeralDescontoValorMaximo();
            const bool usFormat = m_nucleo.parametro().GetGeralPadraoConfigWin() == 1;
            // The rules find the last line and call back with its total; the dialog then needs
            // that total and the cap to judge the discount. The value returned is the discount to
            // apply to the line.
            m_rules->ApplyItemDiscount([&](Money lineTotal) {
                TfrmDescItem dialog(lineTotal, cap, usFormat, requestAccess, this);
                dialog.exec();
                return dialog.discount();
            });
        }
        break;
    case 23:
        if (open && m_sale.itemsGrossTotal.isPositive()) {
            if (!granted(QStringLiteral("ECFCancelarItem"), 6, true))
                return true;
            m_sale.selectedItem = 0;
            TfrmCancelaItem dialog(*m_rules, this);
            dialog.exec();
            m_sale.selectedItem = dialog.item();
            // Items count from 1. The 0 set above means that nothing was chosen, so leaving the
            // dialog without an item cancels nothing.
            if (m_sale.selectedItem >= 1)
                m_rules->CancelSaleItem(m_sale.selectedItem);
        }
        break;
    case 24:
        if (available) {
            // the notes of the shift's day neither issued nor cancelled
            if (tillgeneral::HasUnconfirmedShiftNotes(m_nucleo)) {
                // Unconfirmed notes end the function before the right is asked, so no supervisor
                // is called for a closing that cannot go on.
                tillcore::CancelBox(Prompt::Icon::Warning,
                                    QStringLiteral("ATENÇÃO !!!\r\n\r\nEXISTEM NOTAS DE VENDAS QUE ENCONTRAM-SE PENDENTES\r\n"
                                                   "NESTE PERÍODO. POR FAVOR CONFIRME-AS OU CANCELE-AS.\r\n"
                                                   "CASO CONTRÁRIO SEU TURNO NÃO PODERÁ SER ENCERRADO.\r\n\r\n"
                                                   "EM CASO DE DÚVIDA CONTATE O RESPONSÁVEL"));
                break;
            }
            if (!granted(QStringLiteral("GeralEncerrarOperador"), 7, true))
                return true;
            m_sale.dialogMode = 2;
            const bool closed = openShiftDialog(ShiftMovementRules::Closing);
            m_sale.operatorName.clear();
            lblUsuario->clear();
            // The X reading belongs to a shift really closed; after a cancelled dialog
            // openShiftDialog gives false and nothing is printed.
            if (closed) {
                QString result;
                m_fiscal.dispatcher().PrintXReading(1, result);
            }
            if (m_nucleo.TerminationRequested())
                closeWithoutAsking();
        }
        break;
    case 25:
    case 26:
        if (available) {
            // Both functions share this path, and n picks the pair: 25 asks for ECFSangriaFiscal
            // and opens SANGRIA, 26 asks for ECFSuprimentoFiscal and opens SUPRIMENTO.
            if (!granted(n == 25 ? QStringLiteral("ECFSangriaFiscal") : QStringLiteral("ECFSuprimentoFiscal"), 5, true))
                return true;
            changeFund(n == 25 ? QStringLiteral("SANGRIA") : QStringLiteral("SUPRIMENTO"));
        }
        break;
    case 27:
        m_rules->CancelCurrentCoupon(requestAccess);
        break;
    case 28:
        if (available)
            m_rules->EndDay(requestAccess);
        break;
    case 29:
        // The quantity is read from the code box, so the box may be cleared only afterwards.
        // Unlike the asterisk key, this function empties it even when the quantity was refused.
        onQuantity();
        txtcod->clear();
        return true;
    case 30:
        OpenProductSearch(true);
        break;
    case 31:
        paused([&] {
            QString result;
            m_fiscal.dispatcher().OpenDrawer(result);
        });
        break;
    case 32:
        if (available)
            later(openStoredCouponIssue);
        break;
    case 33:
        // the list of the till's NFC-e, when the till is free; a refused
        // right stops silently
        if (!available || !nfceList)
            break;
        if (till.GetPedirSenhaVisualizacaoVendas() && !granted(QStringLiteral("GeralListadeNotasAcessar"), 8, false))
            return true;
        nfceList->ShowHosted();
        break;
    case 34:
        if (available)
            later(refreshNfceStatus);
        break;
    case 35:
        if (available || open)
            later(openPriceCheck);
        break;
    case 36:
        askConsumerDocument();
        break;
    case 37:
        if (open) {
            TfrmSolicitaIdVendedor dialog(m_nucleo, m_sale, this);
            dialog.exec();
            showSalesperson();
        }
        break;
    case 38:
        if (open) {
            if (till.GetPedirSenhaDevolverItem() && !granted(QStringLiteral("AtendimentoRegistrarTrocas"), 8, false))
                return true;
            // The dialog does not know the search windows: it gets searchReturnedItem as a
            // callback that answers with the code chosen.
            TfrmInformarItemDevolvido dialog(*m_rules, [this] { return searchReturnedItem(); }, this);
            dialog.exec();
        }
        break;
    case 39:
        // printReturnNote goes along as a hook, so the rules can have the customer's note printed
        // without knowing the printing code.
        if (open)
            m_rules->RegisterReturn(requestAccess, printReturnNote);
        break;
    case 40:
        // the data load replaces the till's registers: a supervisor's
        // decision, kept in the audit log
        if (available) {
            if (!granted(QStringLiteral("WJXSistemaDados"), 7, true))
                return true;
            m_log.WriteSystemLog(login::session().systemName, m_nucleo.GetUserName(),
                                 QStringLiteral("Carga de Dados autorizada no Caixa:") + m_nucleo.parametro().GetCaixa());
            later(openDataLoad);
        }
        break;
    case 41:
        if (available)
            m_rules->CancelLastNote(requestAccess, [this] { return notedialogs::AskCancellationReason(this); }, cancelNfce);
        break;
    case 42:
        if (available) {
            // The toggle comes first, since the mark in m_sale then tells which of the two states
            // the till has just entered.
            m_rules->ToggleNfceContingency();
            // into contingency: the offline picture; back to the normal
            // form: the picture the service's status gives
            if (m_sale.nfceContingency)
                showNfceService(false);
            else
                later(refreshNfceStatus);
        }
        break;
    default:
        break;
    }
    return false;
}

void TfrmOrcamento::showShiftOperator()
{
    const QString till = m_nucleo.parametro().GetCaixa();
    m_sale.operatorCode = tillcore::GetOpenShiftField(m_nucleo, 1, company(), till);
    m_sale.operatorName = tillcore::GetOpenShiftField(m_nucleo, 10, company(), till);
    // Code 12 with name CAIXA is shown as 12-CAIXA. With no shift open the label is emptied, so no
    // lone dash is left.
    lblUsuario->setText(m_sale.operatorCode.isEmpty() ? QString() : m_sale.operatorCode + QLatin1Char('-') + m_sale.operatorName);
}

void TfrmOrcamento::showHelp()
{
    const bool automatic = TillSettings::instance().mode == u"AUTOMATICO";
    if (automatic)
        m_sale.automaticModePaused = true;
    TFrmAjuda help(this, m_rules->FunctionKeyCaptions());
    pickers::shower()(help);
    if (automatic)
        m_sale.automaticModePaused = false;
}

void TfrmOrcamento::askConsumerDocument()
{
    TfrmSolicitaDocCliente dialog(m_nucleo, this);
    pickers::shower()(dialog);
    // The label is drawn from what the nucleus holds after the dialog, so it is right both when a
    // document was typed and when the dialog was left.
    lblCPF->setText(m_nucleo.CustomerDocument());
}

void TfrmOrcamento::couponDiscount()
{
    if (!m_rules->CouponDiscountAllowed())
        return;
    TillParameters till(m_nucleo);
    // The totals are worked out again before they are read, so the cap and the dialog start from
    // the lines as they are now.
    m_rules->cart().Calcula_TotalItens();
    const Money base = m_sale.itemsGrossTotal;
    Money cap;
    // Kind 0 takes the largest value allowed from the parameter, kind 1 works the cap out from a
    // zero limit and the gross total. Another kind leaves the cap at zero.
    const int kind = till.GetGeralDescontoCalculo();
    if (kind == 0)
        cap = till.GetGeralDescontoValorMaximo();
    else if (kind == 1)
        cap = saledialogs::CouponDiscount::CapOfLimit(Money(), base);
    // The authoriser's limit is passed as a function, so it is read when the rules ask for it. A
    // supervisor who logs in through requestAccess while the dialog is open is therefore counted.
    saledialogs::CouponDiscount rules(base, cap, [] { return login::session().authoriserDiscountLimit; }, requestAccess);
    TfrmDesconto2016 dialog(std::move(rules), m_sale.itemDiscountsTotal, this);
    nucleoui::ShowFormInStatusBar(m_nucleo, dialog.statusBar, &dialog);
    pickers::shower()(dialog);
    if (dialog.result() == QDialog::Accepted) {
        m_rules->ApplyCouponDiscount(dialog.rules().discount(), dialog.rules().surcharge());
        m_rules->ShowCouponDiscount();
    } else {
        // Leaving without accepting is not neutral: DropCouponDiscount is called and no new value
        // is applied.
        m_rules->DropCouponDiscount();
    }
    reLinha->verticalScrollBar()->setValue(reLinha->verticalScrollBar()->maximum());
}

// Gathers the sale into a SaleContext, lets the payment form work on it and copies the outcome
// back into m_sale. The form shares that context, so paid total, change, customer and TEF
// numbering are read from it once the form is closed. A completed payment is only marked inside
// the try block; the finalisation starts after it, when the form is already gone.
void TfrmOrcamento::payment()
{
    bool finaliseNow = false;
    try {
        if (m_rules->PreparePayment(finaliseNow)) {
            payment::SaleContext context;
            context.session = TillSettings::instance().sessionId;
            context.saleCustomer = m_sale.customerCode;
            context.identifiedCustomer = m_sale.customerCode;
            context.customerName = m_sale.customerName;
            context.saleNumber = m_sale.saleNumber;
            context.cartTotal = m_sale.itemsGrossTotal;
            // The form knows one surcharge and one discount, so those of the lines and of the
            // coupon are added: 1.00 on the lines and 2.00 on the coupon make 3.00.
            context.saleSurcharge = m_sale.itemSurchargesTotal + m_sale.couponSurcharge;
            context.saleDiscount = m_sale.itemDiscountsTotal + m_sale.couponDiscount;
            context.exchangeSale = m_sale.exchangeSale;
            TfrmPagamento form(m_nucleo, m_venda, context, login::session().systemName, this);
            form.SetMfe(m_mfe.get());
            // FECHAR leaves the coupon open on the fiscal printer; a form closed
            // with payments registered shows the total with their surcharges
            payment::PaymentRules::TillScreen till;
            till.setNotice = [this](const QString& text) {
                // The notice goes to the status only with a fiscal printer in use; the status is
                // the till's state, so it is not overwritten without need.
                if (m_sale.fiscalPrinterInUse)
                    m_rules->setStatus(text);
            };
            till.showCouponTotal = [this](const QString& text) { TotalCupom->setText(text); };
            form.rules().SetTillScreen(std::move(till));
            form.tefExchange().SetReceiptPrinter(tillprint::PrintTefReceipt);
            // a coupon on a Bematech printer: the card requests go through
            // the manager's fixed folders, numbered by the open coupon
            if (const int model = m_fiscal.dispatcher().model();
                (model == 1 || model == 7) && !m_fiscal.dispatcher().printerSwitchedOff())
                if (auto* bematech = dynamic_cast<BematechFiscal*>(m_fiscal.driverFor(model)))
                    form.capture().SetFixedFolderTef([bematech] { return bematech->TefDocumentNumber(); });
            // The lambda refers to a local form, while m_mfe lives as long as the window. The
            // guard in the next line empties the hook on each way out, an exception included, so
            // the module is not left with a reference to a destroyed form.
            m_mfe->cardSequence = [&form] { return form.capture().MfeCounter(); };
            const auto sequenceDone = qScopeGuard([this] { m_mfe->cardSequence = nullptr; });
            // the sale's own mode: a pre-sale brought into a checkout till pays as a pre-sale
            if (m_rules->cart().SaleSettings().mode == 1) {
                // A pre-sale already has a stored document, so the form is given its number, its
                // store and the date of the open shift. The other modes pass an empty document,
                // because the sale gets its number later.
                const QDate opened = QDate::fromString(tillcore::GetOpenShiftField(m_nucleo, 2, company(), m_nucleo.parametro().GetCaixa()),
                                                       QStringLiteral("dd/MM/yyyy"));
                form.SetDocument(false, m_sale.saleNumber, m_nucleo.parametro().GetIdEstoqueAcabado(), opened.startOfDay());
            } else {
                form.SetDocument(false, QString(), QString(), QDateTime());
            }
            pickers::shower()(form);
            // a customer the payment form identified is the sale's: the
            // document and its receivables are his
            if (m_sale.customerCode.isEmpty() && !context.saleCustomer.isEmpty()) {
                m_sale.customerCode = context.saleCustomer;
                m_sale.customerName = context.customerName;
                showSaleCustomer();
            }
            m_sale.amountPaid = context.paidTotal;
            // the transactions numbered so far: the next number less one
            m_tefTransactions = std::max(m_tefTransactions, context.tefTransactionNumber - 1);
            m_sale.saleChange = context.change;
            if (context.paymentCompleted)
                m_sale.paymentStepStarted = true;
        }
    } catch (...) {
        // The box must be usable on the failing path too, or the cashier could not key anything
        // after the error. The exception goes on to whoever handles it.
        txtcod->setEnabled(true);
        throw;
    }
    txtcod->setEnabled(true);
    // Tested on the mark in m_sale, not on the local context, which no longer exists here.
    if (m_sale.paymentStepStarted && finalise)
        finalise();
    giveCodeBoxBack();
}

void TfrmOrcamento::giveCodeBoxBack()
{
    // after the payment form and every box of the finalisation the keys
    // are the code box's again
    if (!isVisible() || m_nucleo.TerminationRequested())
        return;
    activateWindow();
    txtcod->setFocus(Qt::OtherFocusReason);
}

void TfrmOrcamento::showSaleCustomer()
{
    lblCliente->setText(m_sale.customerCode.isEmpty() ? QString() : m_sale.customerCode + QLatin1Char('-') + m_sale.customerName);
}

// Borrows the code box as the channel for the answer. The text in it is set aside and the box
// emptied, so that an empty result means nothing was chosen; the search writes the code through
// setCodeField, it is read from the box, and the old text is put back. Operation mode 0 is used
// here, where a selling search uses 2.
QString TfrmOrcamento::searchReturnedItem()
{
    // the search hands the chosen code over instead of selling it
    productsearch::Settings settings = productsearch::Settings::fromProgram(m_nucleo);
    settings.operationMode = 0;
    const QString kept = txtcod->text();
    txtcod->clear();
    m_sale.searchScreenOpen = true;
    m_produto.CloseProductSearch();
    productsearchui::show(productsearchui::create(productsearch::Member::Detailed, m_nucleo, m_produto, *m_produtos, settings, this));
    m_sale.searchScreenOpen = false;
    const QString code = txtcod->text();
    txtcod->setText(kept);
    return code;
}

// Opens the document list and afterwards deals with what was done in it: lines returned to this
// sale, or a document chosen to be sold. Some hooks are set just for certain printers, and a hook
// left empty tells the list that the service is not offered on this till.
void TfrmOrcamento::showNotesList()
{
    // "MOVIMENTAÇÃO DE NOTAS"; a pre-sale chosen there comes into the code box
    TfrmListaNotas list(m_nucleo, this);
    // the items of a listed sale return their lines to this sale (F4)
    TillReturnedItems returned(*m_rules, [this](const QString& code) {
        if (chooseSaleCustomer)
            chooseSaleCustomer(code);
    });
    // The receiver is a local object: the list may use it only while it is shown below.
    list.returnReceiver = &returned;
    list.printerSerial = TillSettings::instance().printerSerial;
    if (m_fiscal.dispatcher().model() == 10)
        list.issueMfe = [this](const QSqlRecord& row) { issueListedMfe(row); };
    // after the Sintegra file, the chosen sale on the fiscal printer
    if (m_fiscal.dispatcher().drivesPrinter())
        list.printFiscalCoupon = [this](const QSqlRecord& row) {
            FiscalCouponRequest request(m_nucleo, m_fiscal.dispatcher());
            request.IssueFiscalCoupon(salenotes::NumberOf(row), salenotes::StoreOf(row), salenotes::DateOf(row));
            // The same mark is cleared after a coupon printed from the stored coupon dialog, so
            // the two ways of printing leave the same state.
            m_sale.couponClosed = false;
        };
    pickers::shower()(list);
    if (returned.handed())
        showSaleCustomer();
    const auto& chosen = list.chosenForSale();
    if (chosen) {
        // Three cases. A document marked search, on a till not in pre-sale mode, is brought in by
        // its number. The same in pre-sale mode goes through the code box as if the cashier had
        // typed it and pressed Enter. One not marked search is only put into the box and waits
        // there.
        if (chosen->search && m_nucleo.parametro().GetModoCaixa() != 1) {
            // a pre-sale, never an item code
            m_rules->BringPresale(chosen->number);
        } else {
            txtcod->setText(chosen->number);
            if (chosen->search) {
                // onEnter reads the code box, so the number must be in it before the call and is
                // cleared after.
                onEnter();
                txtcod->clear();
            }
        }
    }
    // the document the list brought in: its whole customer into the sale
    if (chosen && chosen->search && label(Label::Aviso) == SaleScreenRules::OpenCouponText() && !m_sale.customerCode.isEmpty())
        m_finalisation->LoadSaleCustomer(m_sale.customerCode);
}

// F12 of the document list: the MF-e of a confirmed sale
void TfrmOrcamento::issueListedMfe(const QSqlRecord& row)
{
    // The second value is the net total of the sale on the screen. With goods of 100.00,
    // surcharges of 2.00 on the coupon and 1.00 on the lines, and discounts of 5.00 and 3.00, it
    // is 95.00.
    const mfe::SaleScreenState screen{m_sale.exchangeSale, m_sale.itemsGrossTotal + m_sale.couponSurcharge + m_sale.itemSurchargesTotal
                                                               - m_sale.couponDiscount - m_sale.itemDiscountsTotal};
    const mfe::ListedIssue r = mfe::IssueListedSale(m_nucleo, *m_mfe, salenotes::NumberOf(row), row.value(QStringLiteral("Codloj")).toString().trimmed(),
                                                    db::toDate(row.value(QStringLiteral("Dtanfi"))), screen);
    // Closes the wait window before a message box comes up. Results other than the two tested
    // below show no box from here.
    m_mfeWait->Finish();
    if (r == mfe::ListedIssue::AlreadyIssued) {
        prompts::warning(mfe::AlreadyIssuedText());
    } else if (r == mfe::ListedIssue::Issued) {
        m_rules->setStatus(SaleScreenRules::AvailableText());
        prompts::info(mfe::IssuedText());
    }
}

// ---------------------------------------------------------------- the confirmation

void TfrmOrcamento::cmdconfirmarClick()
{
    // The rest timer must not run out during a finalisation, which can take long. It is started
    // again on both ways out, together with the code box, and an exception goes on to the error
    // handling after that.
    tmrDescansoTela->stop();
    try {
        m_finalisation->Confirm();
    } catch (...) {
        txtcod->setEnabled(true);
        tmrDescansoTela->start();
        throw;
    }
    txtcod->setEnabled(true);
    tmrDescansoTela->start();
    giveCodeBoxBack();
}

// ---------------------------------------------------------------- the code box

bool TfrmOrcamento::saleStartChecksPass()
{
    // The checks apply to a till that is free; with a sale going on the answer is true at once, so
    // the cashier is not stopped halfway. The cash balance is looked at first, and when it
    // refuses, the NFC-e check is not made.
    return label(Label::Aviso) != availableText() || (m_finalisation->CashBalanceAlert(m_finance) && m_finalisation->CheckPendingNfce());
}

// Enter in the code box. EnterCode judges the text and does the work; true tells that the box was
// empty with a sale open, which is the request to finalise. The guard is declared first, so it
// runs last on each way out and judges the status that is left, not the one at the start.
void TfrmOrcamento::onEnter()
{
    // an Enter that started nothing (an empty box, a pre-sale not found, a
    // sale that may not start) leaves the till free: the console sends again
    const auto free = qScopeGuard([this] {
        if (label(Label::Aviso) == availableText())
            startNfceSending();
    });
    // a new sale starts only within the cash cap and with the NFC-e sent
    if (!saleStartChecksPass()) {
        txtcod->clear();
        return;
    }
    if (m_rules->EnterCode(txtcod->text())) {
        // an empty box with a sale open: the sale's finalisation
        if (finalise)
            finalise();
    }
}

// Takes the number in the code box as the quantity of the next item. Keying 3 shows 3X and leaves
// 3 in m_sale.nextItemQuantity, where the next code picks it up. Refusals for the mode or for a
// bad number return with the text still in the box, so it can be corrected.
void TfrmOrcamento::onQuantity()
{
    const int mode = m_rules->cart().SaleSettings().mode;
    // In checkout mode (0) the quantity may come before the coupon is open; in the other modes an
    // open coupon is needed.
    if (!m_sale.couponOpen && mode != 0) {
        Tmsn::ShowNoticeDialog(QStringLiteral("Opção Disponível Só na Venda de Itens!"), 12);
        return;
    }
    const std::optional<Money> typed = Money::parse(txtcod->text().trimmed());
    // An empty box, letters, 0 and -2 all end here: either nothing was parsed or the value is not
    // above zero.
    if (!typed || !typed->isPositive()) {
        prompts::info(QStringLiteral("ATENÇÃO\r\n\r\nQUANTIDADE NEGATIVA OU NULO BLOQUEADA.\r\nPOR FAVOR CORRIGA A MESMA.\r\n\r\n"
                                     "EM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO"),
                      Tmsn::defaultCaption());
        return;
    }
    // The limit itself is allowed: 9999999 passes and 10000000 is refused. After a refusal the
    // quantity is back to 1, so an earlier one does not stay behind for the next item.
    if (*typed > Money::fromUnits(9999999)) {
        prompts::info(QStringLiteral("ATENÇÃO!!!\n\rA VENDA DESTE ITEM ESTÁ LIMITADA A\n\rAPENAS 9999999 UNIDADES POR CLIENTE.\n\r \n\r"
                                     "EM CASO DE DÚVIDA CONTATE A ADMINISTRAÇÃO."),
                      Tmsn::defaultCaption());
        Qde->setText(QStringLiteral("1X"));
        m_sale.nextItemQuantity = Money::fromUnits(1);
    } else {
        Qde->setText(txtcod->text().trimmed() + QLatin1Char('X'));
        m_sale.nextItemQuantity = *typed;
        Qde->setVisible(true);
    }
    txtcod->clear();
}

// Esc gives up the sale on the screen. It works in the checkout and pre-sale modes and asks for a
// right first. Where the coupon is printed item by item it empties the cart only in pre-sale mode.
void TfrmOrcamento::onEscape()
{
    const int mode = m_rules->cart().SaleSettings().mode;
    ProgramValues::instance().accessGranted = false;
    if (mode != 0 && mode != 1)
        return;
    if (!requestAccess(2, 7, QStringLiteral("ECFEncerrarAplicativo")))
        return;
    const int model = m_fiscal.dispatcher().model();
    // True for a model other than 0, 8 and 10 whose coupon is not issued at the end. Model 1 in
    // mode 0 with issueAtEnd off returns below with the cart untouched; with issueAtEnd on, the
    // cart is emptied.
    const bool itemByItem = model != 0 && model != 8 && model != 10 && !m_rules->cart().SaleSettings().issueAtEnd;
    if (itemByItem && mode != 1)
        return;
    // The document is released while the sale is still loaded; the cart is emptied after it.
    m_rules->ReleaseSaleDocument(QStringLiteral("Verificação se Documento aberto ao Finalizar Caixa:"),
                                 QStringLiteral("Sinalizando Doc. Fechado ao Finalizar Caixa:"));
    m_rules->LimpaOrcamento();
}

void TfrmOrcamento::onFiscalModeKey()
{
    // The rules give a caption back only when the mode was really switched; without one the title
    // stays as it was.
    if (const std::optional<QString> caption =
            m_rules->ToggleFiscalMode(windowTitle(), m_nucleo.parametro().GetCompanyNomfan(), requestAccess))
        setWindowTitle(*caption);
}

// The End key leaves the program in a fixed order: the right, the question, the release of the
// sale, and only then the mark for ending. A refusal at either of the first two leaves the sale as
// it was. closeWithoutAsking then spares the cashier a second question from closeEvent.
void TfrmOrcamento::onEnd()
{
    // the same right as the window's close: asked when the cart has lines
    if (!m_rules->ExitRightGranted(requestAccess))
        return;
    if (!SaleScreenRules::AskCloseProgram())
        return;
    m_rules->EndSale(QStringLiteral("Verificação se Documento aberto ao Finalizar Caixa:"),
                     QStringLiteral("Sinalizando Doc. Fechado ao Finalizar Caixa:"));
    end();
    closeWithoutAsking();
}

bool TfrmOrcamento::eventFilter(QObject* watched, QEvent* e)
{

    if (watched == txtcod && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Stopped for the time of the key and started again below, which sets its 30 seconds back
        // to the full length. The dialogs a key may open are thus not counted as rest.
        tmrDescansoTela->stop();
        // the console's automatic sending rests while the cashier keys: a key
        // other than Enter typed while the till is free lets it run again
        stopNfceSending();
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter && label(Label::Aviso) == availableText())
            startNfceSending();
        // A key that is taken does not reach the line edit, so the asterisk and the number sign
        // act as commands and are not typed into the code. Other keys set this back to false and
        // go on to the box.
        bool taken = true;
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            onEnter();
            break;
        case Qt::Key_Asterisk:
            onQuantity();
            break;
        case Qt::Key_Escape:
            onEscape();
            break;
        case Qt::Key_End:
            onEnd();
            break;
        case Qt::Key_NumberSign:
            onFiscalModeKey();
            break;
        default:
            taken = false;
        }
        tmrDescansoTela->start();
        if (taken)
            return true;
    }
    if (watched == txtcod && e->type() == QEvent::FocusIn && m_sale.searchScreenOpen)
        m_sale.searchScreenOpen = false;
    // Keys that were not taken continue from here to the line edit. It has no use for plain
    // function keys and ignores them, so they travel up to keyPressEvent below.
    return QMainWindow::eventFilter(watched, e);
}

void TfrmOrcamento::keyPressEvent(QKeyEvent* e)
{
    if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12 && e->modifiers() == Qt::NoModifier) {
        // the function keys stop where a new sale would: at the cash cap
        // (its notice opens the cash movements) or with NFC-e left unsent
        // (their list opens); once the function ran the checks look again
        tmrDescansoTela->stop();
        if (!saleStartChecksPass())
            return;
        // The key picks a parameter and the parameter holds the function: F5 gives index 5, and if
        // the fifth setting is 20, the pending pre-sales open. F1 maps to 1, not 0.
        RunFunction(TillParameters(m_nucleo).GetCaixaF(e->key() - Qt::Key_F1 + 1));
        // The function may have closed the window or asked for the end, so this is tested before
        // the checks, which could open further windows.
        if (!isVisible() || m_nucleo.TerminationRequested() || !saleStartChecksPass())
            return;
        tmrDescansoTela->start();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

// Decides whether the window may go. After closeWithoutAsking, or with the end already requested,
// it goes at once, so the question is not put twice. Otherwise CloseQuery decides: a yes also
// marks the program for ending, a no keeps the window open.
void TfrmOrcamento::closeEvent(QCloseEvent* e)
{
    if (!m_closeAsked || m_nucleo.TerminationRequested()) {
        e->accept();
        return;
    }
    // A right granted earlier must not count for leaving the till, so the mark is dropped before
    // the question.
    ProgramValues::instance().accessGranted = false;
    if (m_rules->CloseQuery(requestAccess)) {
        end();
        e->accept();
    } else {
        e->ignore();
    }
}

bool TfrmOrcamento::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) {
        // a newer program in the update folder is put in place first
        if (m_nucleo.conexao().IsConnected() && !m_nucleo.TerminationRequested())
            selfupdate::CheckForNewerExecutable(selfupdate::ProgramEnvironment(
                m_nucleo.parametro().GetGeralAtualizaExePathServer(),
                [this] {
                    // The sleep blocks the event loop, so the window is painted first; otherwise
                    // it could stand half drawn for that second.
                    repaint();
                    QThread::msleep(1000);
                },
                [this] {
                    end();
                    closeWithoutAsking();
                }));
        // The settings are loaded at each activation, so a change made in another window is known
        // before the check below uses them.
        tillconfig::LoadMfeSettings(TillSettings::instance());
        // exchange reads the mark and clears it in one step, so one activation is let through, the
        // one caused by the closing of the check's own wait box. The next is checked again.
        if (std::exchange(m_skipIntegratorCheck, false)) {
        } else if (m_fiscal.dispatcher().model() == 10 && !m_nucleo.TerminationRequested() && !CheckIntegratorAlive()) {
            closeWithoutAsking();
        }
    }
    return QMainWindow::event(e);
}

void TfrmOrcamento::showOnScreen()
{
    // without a window manager nobody maximises the window: it takes the
    // screen's free area itself first
    screenfit::placeMaximized(this);
    show();
}

bool TfrmOrcamento::ChoosePriceTableForLine(const QString& lineCode)
{
    m_rules->ChoosePriceTableForLine(lineCode);
    return true;
}

// Turns off the question and closes in one go; closeEvent sees the mark and accepts. It does not
// mark the program for ending, so callers that want that call end() as well.
void TfrmOrcamento::closeWithoutAsking()
{
    m_closeAsked = false;
    close();
}
