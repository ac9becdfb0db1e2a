/*
 * Fills a SPED component (m_sped) with records that m_feed supplies from the database, and has it
 * write them to a text file. Start or StartWith must run first, because they create m_feed and
 * load the establishments. Each block handler then fills one block and enables the button of the
 * next: 0, C, D, E, H, K, 1. The tick box decides whether a block goes to disk as soon as it is
 * filled, up to block 9, or stays in memory until GenerateFile writes everything. The handlers do
 * their work inside guarded, which reports an exception and takes the window back to its starting
 * state. A separate panel imports a folder of XML files into the same database.
 */
#include "programs/livrofix/ui/TfrmSpedFiscal.h"

#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"

#include <algorithm>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QGuiApplication>
#include <QScreen>
#include <QSqlRecord>
#include <QStatusBar>
#include <QStringDecoder>
#include <QToolButton>
#include <QVBoxLayout>

namespace spedappui {

namespace {

// Start opens the connection under this name and then fetches it by the same name, so both uses
// must keep sharing the constant.
const char* kConnection = "livrofix";

// Blanks around the number are ignored. Text that is empty, not a whole number or too large for an
// int gives the fallback: "1000000000" is read as it is, while "3000000000" exceeds 2147483647 and
// returns the fallback.
int numberOr(const QString& text, int fallback)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

} // namespace

TfrmSpedFiscal::TfrmSpedFiscal(QWidget* parent) : QMainWindow(parent)
{
    m_sped.SetDelimitador(QStringLiteral("|"));
    m_sped.SetTrimString(true);
    m_sped.SetCurMascara(QStringLiteral("#0.00"));
    // memoError is looked up when a message arrives, not here. It is still null at this point, so
    // the component must not report anything before buildWindow has created the box.
    m_sped.SetOnError([this](const QString& message) { memoError->appendPlainText(message); });
    // Both dialogs are held as replaceable functions and are looked up at the moment of use, so a
    // replacement set after construction takes effect on the next click.
    chooseFolder = [this](const QString& start) {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Selecione uma pasta"), start);
    };
    chooseFile = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Nome do Arquivo"), proposed,
                                            QStringLiteral("Arquivos texto (*.txt *.TXT);;Todos os arquivos (*)"));
    };
    buildWindow();
}

TfrmSpedFiscal::~TfrmSpedFiscal() = default;

// Widgets are created and given their initial state first, and signals are connected near the end.
// That order matters: a value set before its connection runs no handler.
void TfrmSpedFiscal::buildWindow()
{
    setWindowTitle(QStringLiteral("SpedFiscal - Quorvel"));
    auto* central = new QWidget(this);
    auto* main = new QVBoxLayout(central);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("SPED Fiscal 2019"), central);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title->setFont(big);
    header->addWidget(title);
    header->addStretch();
    btnImp = new QToolButton(central);
    btnImp->setObjectName(QStringLiteral("btnImp"));
    btnImp->setIcon(QIcon::fromTheme(QStringLiteral("document-import")));
    btnImp->setText(QStringLiteral("Importação"));
    btnImp->setToolTip(QStringLiteral("Importação"));
    btnImp->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    header->addWidget(btnImp);
    main->addLayout(header);

    auto* step1 = new QGroupBox(
        QStringLiteral("1 - Selecione o estabelecimento e informe: período de apuração e Nome do Arquivo"), central);
    auto* form = new QFormLayout(step1);
    cmbEstab = new QComboBox(step1);
    cmbEstab->setObjectName(QStringLiteral("cmbEstab"));
    form->addRow(QStringLiteral("Estabelecimento"), cmbEstab);
    // the period's dates typed dd/mm/yyyy in the suite's date boxes
    auto* period = new QHBoxLayout;
    edtDI = new QLineEdit(step1);
    edtDF = new QLineEdit(step1);
    for (QLineEdit* e : {edtDI, edtDF}) {
        inputboxes::date(e);
        // The sample text has eleven characters, one more than a dd/mm/yyyy date, and 16 pixels
        // are added for the frame and margins, so a full date fits without scrolling.
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
        period->addWidget(e);
    }
    edtDI->setObjectName(QStringLiteral("edtDI"));
    edtDF->setObjectName(QStringLiteral("edtDF"));
    edtDI->setAccessibleName(QStringLiteral("Período (início)"));
    edtDF->setAccessibleName(QStringLiteral("Período (fim)"));
    period->addStretch();
    form->addRow(QStringLiteral("Período"), period);
    // the file goes where the user chooses, proposed in the data folder,
    // where the suite keeps the files it writes
    edtFile = new QLineEdit(QDir(apppaths::dataFolder()).filePath(QStringLiteral("SPED.TXT")), step1);
    edtFile->setObjectName(QStringLiteral("edtFile"));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(edtFile, 1);
    auto* btnArquivo = new QToolButton(step1);
    btnArquivo->setObjectName(QStringLiteral("btnArquivo"));
    btnArquivo->setText(QStringLiteral("..."));
    fileRow->addWidget(btnArquivo);
    form->addRow(QStringLiteral("Nome do Arquivo"), fileRow);
    connect(btnArquivo, &QToolButton::clicked, this, [this] {
        // The test covers an empty chooseFile, since calling an empty std::function throws. A
        // cancelled dialog returns an empty string and leaves the name in the box as it was.
        const QString chosen = chooseFile ? chooseFile(edtFile->text()) : QString();
        if (!chosen.isEmpty())
            edtFile->setText(chosen);
    });
    main->addWidget(step1);

    auto* step2 = new QGroupBox(QStringLiteral("2 - Clique em cada botão dos Blocos e em seguida no botão Gerar TXT"),
                                central);
    auto* blocks = new QHBoxLayout(step2);
    // The button pointer is taken by reference, so the call fills the member itself. Buttons
    // appear in the row in the order of the calls, which is also the order in which the handlers
    // enable one another.
    auto block = [&](QPushButton*& b, const char* name, const char* caption) {
        b = new QPushButton(QString::fromUtf8(caption), step2);
        b->setObjectName(QLatin1String(name));
        blocks->addWidget(b);
    };
    block(btnB_0, "btnB_0", "Registros Bloco 0");
    block(btnB_C, "btnB_C", "Registros Bloco C");
    block(btnB_D, "btnB_D", "Registros Bloco D");
    block(btnB_E, "btnB_E", "Registros Bloco E");
    block(btnB_H, "btnB_H", "Registros Bloco H");
    block(btnB_K, "btnB_K", "Registros Bloco K");
    block(btnB_1, "btnB_1", "Registros Bloco 1");
    main->addWidget(step2);

    auto* generated = new QGroupBox(QStringLiteral("Arquivo Gerado"), central);
    auto* gl = new QVBoxLayout(generated);
    memoTXT = new QPlainTextEdit(generated);
    memoTXT->setObjectName(QStringLiteral("memoTXT"));
    memoTXT->setReadOnly(true);
    memoTXT->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoTXT->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    gl->addWidget(memoTXT);
    main->addWidget(generated, 3);

    auto* errorsBox = new QGroupBox(QStringLiteral("Lista de erros"), central);
    auto* el = new QVBoxLayout(errorsBox);
    memoError = new QPlainTextEdit(errorsBox);
    memoError->setObjectName(QStringLiteral("memoError"));
    memoError->setReadOnly(true);
    el->addWidget(memoError);
    main->addWidget(errorsBox, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Buffer Linhas"), central));
    edBufLinhas = new QLineEdit(QStringLiteral("1000000000"), central);
    edBufLinhas->setObjectName(QStringLiteral("edBufLinhas"));
    bottom->addWidget(edBufLinhas);
    bottom->addWidget(new QLabel(QStringLiteral("Buffer Notas"), central));
    edBufNotas = new QLineEdit(QStringLiteral("1000000000"), central);
    edBufNotas->setObjectName(QStringLiteral("edBufNotas"));
    edBufNotas->setEnabled(false);
    bottom->addWidget(edBufNotas);
    cbConcomitante = new QCheckBox(QStringLiteral("Gerar Concomitante"), central);
    cbConcomitante->setObjectName(QStringLiteral("cbConcomitante"));
    cbConcomitante->setToolTip(QStringLiteral("Grava os Registros a medida que são alimentados\r\nEconomizando memória. "
                                              "\r\nÚtil para evitar erros em arquivos Enormes"));
    // Ticked before toggled is connected, so cbConcomitanteClick does not run for it and btnTXT
    // and btnError stay enabled at the start.
    cbConcomitante->setChecked(true);
    bottom->addWidget(cbConcomitante);
    bottom->addStretch();
    btnB_9 = new QPushButton(QStringLiteral("Gravar Bloco 9"), central);
    btnB_9->setObjectName(QStringLiteral("btnB_9"));
    // Block 9 closes a file written as fed, so its button waits for the handler of block 1 to
    // enable it.
    btnB_9->setEnabled(false);
    btnError = new QPushButton(QStringLiteral("Gerar TXT Error"), central);
    btnError->setObjectName(QStringLiteral("btnError"));
    btnTXT = new QPushButton(QStringLiteral("Gerar TXT"), central);
    btnTXT->setObjectName(QStringLiteral("btnTXT"));
    for (QPushButton* b : {btnB_9, btnError, btnTXT})
        bottom->addWidget(b);
    main->addLayout(bottom);
    // the buffers and the write-as-fed choice are read by the first block's
    // button: Tab and Enter reach them after the file's name, before it
    QWidget::setTabOrder(edtFile->parentWidget()->findChild<QToolButton*>(QStringLiteral("btnArquivo")), edBufLinhas);
    QWidget::setTabOrder(edBufLinhas, edBufNotas);
    QWidget::setTabOrder(edBufNotas, cbConcomitante);
    QWidget::setTabOrder(cbConcomitante, btnB_0);
    progress = new QProgressBar(central);
    progress->setVisible(false);
    main->addWidget(progress);
    setCentralWidget(central);
    statusBar()->showMessage(QStringLiteral("B150"));

    // Import panel and wait panel, over the window.
    pnlImportacao = new QFrame(central);
    pnlImportacao->setObjectName(QStringLiteral("pnlImportacao"));
    pnlImportacao->setFrameShape(QFrame::Panel);
    pnlImportacao->setAutoFillBackground(true);
    auto* il = new QVBoxLayout(pnlImportacao);
    auto* kind = new QGroupBox(QStringLiteral(" Tipo do Documento Fiscal "), pnlImportacao);
    auto* kl = new QVBoxLayout(kind);
    rbNFe = new QRadioButton(QStringLiteral("NFe Entrada"), kind);
    rbCTe = new QRadioButton(QStringLiteral("CTe"), kind);
    rbCliente = new QRadioButton(QStringLiteral("Cliente"), kind);
    auto* group = new QButtonGroup(kind);
    for (QRadioButton* r : {rbNFe, rbCTe, rbCliente}) {
        group->addButton(r);
        kl->addWidget(r);
    }
    il->addWidget(kind);
    auto* ib = new QHBoxLayout;
    auto* btnConfirma = new QToolButton(pnlImportacao);
    btnConfirma->setObjectName(QStringLiteral("btnConfirmaImportacao"));
    btnConfirma->setIcon(QIcon::fromTheme(QStringLiteral("document-save")));
    btnConfirma->setText(QStringLiteral("Gravar"));
    btnConfirma->setToolTip(QStringLiteral("Gravar"));
    auto* btnCancela = new QToolButton(pnlImportacao);
    btnCancela->setObjectName(QStringLiteral("btnCancelImportacao"));
    btnCancela->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));
    btnCancela->setText(QStringLiteral("Cancelar"));
    btnCancela->setToolTip(QStringLiteral("Cancelar"));
    ib->addWidget(btnConfirma);
    ib->addWidget(btnCancela);
    il->addLayout(ib);
    // No layout holds this frame. It has to take its size from its contents and be placed by hand,
    // and so it can float over the other widgets instead of pushing them aside.
    pnlImportacao->adjustSize();
    pnlImportacao->move(40, 60);
    pnlImportacao->hide();

    pnlAguarde = new QFrame(central);
    pnlAguarde->setObjectName(QStringLiteral("pnlAguarde"));
    pnlAguarde->setFrameShape(QFrame::Panel);
    pnlAguarde->setAutoFillBackground(true);
    auto* al = new QVBoxLayout(pnlAguarde);
    auto* wait = new QLabel(QStringLiteral("AGUARDE..."), pnlAguarde);
    wait->setFont(big);
    al->addWidget(wait);
    al->addWidget(new QLabel(QStringLiteral("Espere o final da importação dos dados solicitados"), pnlAguarde));
    gauge = new QProgressBar(pnlAguarde);
    al->addWidget(gauge);
    pnlAguarde->adjustSize();
    pnlAguarde->move(80, 120);
    pnlAguarde->hide();

    connect(btnB_0, &QPushButton::clicked, this, [this] { btnB_0Click(); });
    connect(btnB_C, &QPushButton::clicked, this, [this] { btnB_CClick(); });
    connect(btnB_D, &QPushButton::clicked, this, [this] { btnB_DClick(); });
    connect(btnB_E, &QPushButton::clicked, this, [this] { btnB_EClick(); });
    connect(btnB_H, &QPushButton::clicked, this, [this] { btnB_HClick(); });
    connect(btnB_K, &QPushButton::clicked, this, [this] { btnB_KClick(); });
    connect(btnB_1, &QPushButton::clicked, this, [this] { btnB_1Click(); });
    connect(btnB_9, &QPushButton::clicked, this, [this] { btnB_9Click(); });
    connect(btnTXT, &QPushButton::clicked, this, [this] { btnTXTClick(); });
    connect(btnError, &QPushButton::clicked, this, [this] { btnErrorClick(); });
    connect(cbConcomitante, &QCheckBox::toggled, this, [this] { cbConcomitanteClick(); });
    connect(btnImp, &QToolButton::clicked, this, [this] { btnImpClick(); });
    connect(btnConfirma, &QToolButton::clicked, this, [this] { btnConfirmaImportacaoClick(); });
    connect(btnCancela, &QToolButton::clicked, this, [this] { btnCancelImportacaoClick(); });
    // textChanged also fires when the "..." button sets the text from code, which editingFinished
    // does not, so a name picked in the dialog reaches the component as well.
    auto fileToComponent = [this] { m_sped.SetArquivo(edtFile->text()); };
    connect(edtFile, &QLineEdit::textChanged, this, fileToComponent);
    connect(edtFile, &QLineEdit::editingFinished, this, fileToComponent);
    // The item data is the company code, and the store is its third and fourth characters: "0003"
    // gives "03". With no establishment selected the data is empty and so is the store.
    auto storeOfChoice = [this] { m_store = cmbEstab->currentData().toString().mid(2, 2); };
    connect(cmbEstab, &QComboBox::currentIndexChanged, this, storeOfChoice);
    // Enter moves to the next box, as in every window of the suite (the
    // establishment, the period, the file's name, the buffers)
    formkeys::EnterMovesOn(this);
    // The window starts writing as fed with every button but "Gravar
    // Bloco 9" enabled: "Gerar TXT" writes the whole file at once from there.
    resize(1000, 720);
    // the window opens in the middle of the screen
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The available area leaves out task bars and docks. Subtracting the window's own centre
        // gives its top left corner: on a free area of 1920 by 1080 at the origin, (959, 539) less
        // (499, 359) puts it at (460, 180). The resize above has to come first.
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

// Proposes the whole current month, from day 1 to its real last day, so day 30 in a 30-day month.
// It also sets m_importFolder, and StartWith takes an empty m_importFolder as the sign that this
// method has not run yet.
void TfrmSpedFiscal::ReadSettings()
{
    const QDate today = QDate::currentDate();
    edtDI->setText(QDate(today.year(), today.month(), 1).toString(QStringLiteral("dd/MM/yyyy")));
    edtDF->setText(QDate(today.year(), today.month(), today.daysInMonth()).toString(QStringLiteral("dd/MM/yyyy")));
    m_importFolder = apppaths::programFolder();
    m_settings = spedapp::LivrofixSettings::Read();
}

// On a failed connection the user is told and m_feed is left uncreated, so the caller must not go
// on to use the window after false.
bool TfrmSpedFiscal::Start()
{
    ReadSettings();
    if (!spedapp::ConnectDatabase(QLatin1String(kConnection))) {
        prompts::error(QStringLiteral("A aplicação encontrou um erro e precisa ser finalizada."));
        return false;
    }
    StartWith(db::connection(QLatin1String(kConnection)), m_settings);
    return true;
}

void TfrmSpedFiscal::StartWith(QSqlDatabase db, const spedapp::LivrofixSettings& settings)
{
    // When a caller comes here directly, the period and the import folder still have to be filled
    // in. This must precede the assignment of m_settings, because ReadSettings overwrites that
    // member and the caller's settings have to win.
    if (m_importFolder.isEmpty()) {
        ReadSettings();
    }
    m_db = db;
    m_settings = settings;
    // The handlers use m_feed without testing it for null, so they rely on this line having run.
    // Calling StartWith again replaces the feeder with one on the new connection.
    m_feed = std::make_unique<spedapp::SpedFeeding>(m_db, m_sped);
    m_feed->SetCardOperators(m_settings.cards);
    cmbEstab->clear();
    for (const QSqlRecord& r :
         db::fetchAll(m_db, QStringLiteral("SELECT codemp, codcgc, razsoc FROM Empresas ORDER BY Razsoc")))
        cmbEstab->addItem(r.value(2).toString().trimmed() + QStringLiteral(" - ") + r.value(1).toString().trimmed(),
                          r.value(0).toString());
    // The inverse of the store extraction: store "03" is looked up as "0003". If no company has
    // that code, findData returns -1 and the first establishment in the list stays selected.
    const int chosen = cmbEstab->findData(QStringLiteral("00") + m_settings.store);
    if (chosen >= 0)
        cmbEstab->setCurrentIndex(chosen);
    // Taken directly because setCurrentIndex emits no signal when the chosen row is already the
    // current one.
    m_store = cmbEstab->currentData().toString().mid(2, 2);
    // The proposed name was given to the box in its constructor, before textChanged was connected,
    // so the component has to receive it here.
    m_sped.SetArquivo(edtFile->text());
    cmbEstab->setFocus();
}

// Read afresh by each handler. Block 0 disables the tick box so that the answer stays the same for
// the remaining blocks of that file.
bool TfrmSpedFiscal::concomitante() const { return cbConcomitante->isChecked(); }

void TfrmSpedFiscal::setBlocks(std::initializer_list<QPushButton*> buttons, bool enabled)
{
    for (QPushButton* b : buttons)
        b->setEnabled(enabled);
}

// The body runs before this returns, so callers may capture their locals by reference. A
// std::exception ends here, which means the statements after a guarded call still run following a
// failure; any other thrown type passes through to the caller.
void TfrmSpedFiscal::guarded(const std::function<void()>& body)
{
    try {
        body();
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()));
        backToStart();
    }
}

void TfrmSpedFiscal::backToStart()
{
    // A refusal midway leaves no part of a file: one written as fed is
    // deleted, the records filled are freed, and the window is as at its
    // start, so the file begins again from block 0 once the data is put
    // right. Kept as it was (the block's button enabled, its records in
    // memory), a second press filled the same documents again after the
    // ones already written, and a file cut short stayed on the disk.
    m_sped.AbandonaGeracao();
    m_feed->SetTotals(Money(), Money());
    progress->setVisible(false);
    btnB_9->setEnabled(false);
    cbConcomitante->setEnabled(true);
    // The two modes start from different sets of buttons. Written as fed, all seven blocks are
    // enabled. Otherwise the start is block 0, block K and the two whole-file buttons, and the
    // remaining blocks are enabled one after another by the handler before them.
    if (concomitante()) {
        setBlocks({btnB_0, btnB_C, btnB_D, btnB_E, btnB_H, btnB_K, btnB_1}, true);
    } else {
        setBlocks({btnB_C, btnB_D, btnB_E, btnB_H, btnB_1}, false);
        setBlocks({btnB_0, btnB_K, btnTXT, btnError}, true);
    }
    // If the file was deleted it can no longer be opened, and the preview ends up blank.
    ReloadPreview();
}

QDate TfrmSpedFiscal::periodStart() const { return inputboxes::dateOf(edtDI->text()); }
QDate TfrmSpedFiscal::periodEnd() const { return inputboxes::dateOf(edtDF->text()); }

bool TfrmSpedFiscal::periodTyped()
{
    // a box holding what is no date is refused naming it; an empty one
    // with the component's own text for the date missing
    if (!inputboxes::checkBoxes(this))
        return false;
    // The boxes are tested in order and the first failure stops the loop, so with both empty the
    // user is asked for the initial date first and for the final one on the next press.
    for (auto [box, missing] : {std::pair{edtDI, "Informe a data inicial das informações contidas no arquivo!"},
                                std::pair{edtDF, "Informe a data final das informações contidas no arquivo!"}}) {
        if (inputboxes::dateOf(box->text()).isValid())
            continue;
        prompts::warning(QString::fromUtf8(missing));
        formkeys::focusField(box);
        return false;
    }
    return true;
}

// Gives the dates to the writer, while prepareFeeding gives them to the feeder. The two objects
// hold the period separately, so a handler that starts a file has to see that both are set.
void TfrmSpedFiscal::applyPeriod()
{
    m_sped.SetDT_INI(periodStart());
    m_sped.SetDT_FIN(periodEnd());
}

// Called again by each of blocks 0 to H, so the feeder works with the establishment and dates now
// on the screen, not with those of an earlier press.
void TfrmSpedFiscal::prepareFeeding()
{
    m_feed->SetStore(m_store);
    m_feed->SetPeriod(periodStart(), periodEnd());
}

// Rereads the whole file from disk, so it shows what has been written and not what is still in
// memory. The box is cleared first, and a file that cannot be opened leaves it empty. Folder and
// name are joined without a separator, so Path() has to end with one. Latin-1 maps every byte to a
// character, so accented letters in that encoding come out right.
void TfrmSpedFiscal::ReloadPreview()
{
    memoTXT->clear();
    QFile f(m_sped.Path() + m_sped.Arquivo());
    if (!f.open(QIODevice::ReadOnly))
        return;
    QStringDecoder latin1(QStringDecoder::Latin1);
    memoTXT->setPlainText(latin1(f.readAll()));
}

// Depends on the store and period already being in m_feed, so prepareFeeding has to come before
// it.
bool TfrmSpedFiscal::unverifiedNotesAccepted()
{
    // A purchase note whose authorisation by SEFAZ the import could not
    // verify is booked like any other (block C's C100 and C170, its ICMS
    // a credit of E110): the user is told which before the file starts,
    // and the file is made with them only on a yes (default no), so
    // they can be consulted first (xmporta's "Autorizações").
    const QStringList notes = m_feed->UnverifiedPurchaseNotes();
    if (notes.isEmpty())
        return true;
    Prompt q;
    q.icon = Prompt::Icon::Warning;
    q.buttons = Prompt::Buttons::YesNo;
    q.defaultYes = false;
    q.text = QStringLiteral("AS NOTAS DE COMPRA A SEGUIR TÊM A AUTORIZAÇÃO NÃO VERIFICADA NA SEFAZ E ENTRAM NO ARQUIVO COMO "
                            "AS OUTRAS (C100, C170 E O CRÉDITO DE ICMS DO E110):\r\n\r\n")
             + notes.join(QStringLiteral("\r\n"))
             + QStringLiteral("\r\n\r\nCONSULTE-AS NA SEFAZ PELO XMPORTA (\"Autorizações\") ANTES DE ENTREGAR O ARQUIVO.\r\n\r\n"
                              "Gerar o arquivo com elas?");
    // Any answer other than Yes counts as a refusal.
    return prompts::ask(q).button == PromptAnswer::Button::Yes;
}

void TfrmSpedFiscal::btnB_0Click()
{
    if (!periodTyped())
        return;
    guarded([&] {
        // a printer day whose coupons disagree with its Z stops the file
        // before anything of it is written
        prepareFeeding();
        m_feed->CheckFiscalPrinterDays();
        // This leaves the lambda alone. No button has changed and nothing has been started in
        // m_sped, so the window is ready for another press of block 0.
        if (!unverifiedNotesAccepted())
            return;
        // Later handlers ask for the mode again. If it could change between blocks, some would be
        // written to the file and others merely kept in memory.
        cbConcomitante->setEnabled(false);
        btnB_0->setEnabled(false);
        btnB_C->setEnabled(true);
        applyPeriod();
        if (concomitante()) {
            m_sped.SetLinhasBuffer(numberOr(edBufLinhas->text(), 0));
            m_sped.IniciaGeracao();
            ReloadPreview();
        }
        // The same pattern holds for the other blocks: records are first filled into m_sped, then
        // written at once when the mode is on. With it off they stay in m_sped until "Gerar TXT".
        m_feed->FillBlock0();
        if (concomitante()) {
            m_sped.WriteBlock0();
            ReloadPreview();
        }
    });
}

void TfrmSpedFiscal::btnB_CClick()
{
    if (!periodTyped())
        return;
    guarded([&] {
        prepareFeeding();
        // Read once, so that the callback and the closing write follow the same mode even though
        // events are processed in between.
        const bool fed = concomitante();
        if (fed) {
            // A Qt progress bar whose minimum and maximum are both 0 shows a busy animation, so
            // the maximum is kept at 1 or more: "250" gives 250, while "0" or an empty box gives
            // 1.
            progress->setMaximum(std::max(1, numberOr(edBufNotas->text(), 1)));
            progress->setValue(0);
            progress->setVisible(true);
        }
        // The callback below processes events, so clicks can arrive while the block is being
        // filled. With these buttons disabled, a later block cannot start in the middle of this
        // one.
        setBlocks({btnB_D, btnB_E, btnB_H, btnB_K, btnB_1}, false);
        m_feed->FillBlockC([&] {
            if (!fed)
                return;
            // The argument is false for writes made while the block is still being filled, and
            // true for the one that follows the last record.
            m_sped.WriteBlockC(false);
            progress->setValue(0);
            QApplication::processEvents();
        });
        if (fed) {
            m_sped.WriteBlockC(true);
            ReloadPreview();
        }
        // If the filling throws, these lines are skipped, and backToStart hides the bar and sets
        // the buttons instead.
        progress->setVisible(false);
        btnB_C->setEnabled(false);
        btnB_D->setEnabled(true);
    });
}

void TfrmSpedFiscal::btnB_DClick()
{
    if (!periodTyped())
        return;
    guarded([&] {
        prepareFeeding();
        if (concomitante()) {
            // The closing write of block C is requested before anything of block D, which keeps
            // the blocks in order in the file.
            m_sped.WriteBlockC(true);
            ReloadPreview();
        }
        btnB_D->setEnabled(false);
        m_feed->FillBlockD();
        if (concomitante()) {
            m_sped.WriteBlockD();
            ReloadPreview();
        }
        btnB_E->setEnabled(true);
    });
}

void TfrmSpedFiscal::btnB_EClick()
{
    if (!periodTyped())
        return;
    guarded([&] {
        prepareFeeding();
        btnB_E->setEnabled(false);
        btnB_H->setEnabled(true);
        m_feed->FillBlockE();
        if (concomitante()) {
            m_sped.WriteBlockE();
            ReloadPreview();
        }
    });
}

void TfrmSpedFiscal::btnB_HClick()
{
    if (!periodTyped())
        return;
    guarded([&] {
        prepareFeeding();
        btnB_H->setEnabled(false);
        m_feed->FillBlockH();
        if (concomitante()) {
            m_sped.WriteBlockH();
            ReloadPreview();
        }
        // Enabled after the filling and writing have returned, so an error in block H does not
        // lead on to block K.
        btnB_K->setEnabled(true);
    });
}

// Neither this handler nor that of block 1 reads the period boxes or the establishment; they work
// with what m_feed already holds.
void TfrmSpedFiscal::btnB_KClick()
{
    guarded([&] {
        btnB_K->setEnabled(false);
        btnB_1->setEnabled(true);
        m_feed->FillBlockK();
        if (concomitante()) {
            m_sped.WriteBlockK();
            ReloadPreview();
        }
    });
}

void TfrmSpedFiscal::btnB_1Click()
{
    guarded([&] {
        btnB_1->setEnabled(false);
        // Without write-as-fed there is no open file for block 9 to close, since GenerateFile
        // writes everything in one go, so the button stays disabled.
        btnB_9->setEnabled(concomitante());
        m_feed->FillBlock1();
        if (concomitante()) {
            m_sped.WriteBlock1();
            ReloadPreview();
        }
    });
}

void TfrmSpedFiscal::btnB_9Click()
{
    guarded([&] {
        btnB_9->setEnabled(false);
        // If this throws, the announcement below is skipped and backToStart gives the file up, so
        // the user is not told of a file that was not completed.
        m_sped.WriteBlock9();
        ReloadPreview();
        announceFile();
        // The file is complete: the next press of block 0 starts a new one.
        m_sped.EncerraGeracao();
        setBlocks({btnB_0, btnB_1, btnB_C, btnB_D, btnB_E, btnB_H}, true);
        cbConcomitante->setEnabled(true);
    });
}

void TfrmSpedFiscal::btnTXTClick()
{
    if (!periodTyped())
        return;
    btnTXT->setEnabled(false);
    guarded([&] {
        m_sped.SetLinhasBuffer(numberOr(edBufLinhas->text(), 0));
        applyPeriod();
        // The error callback appends to this box, so messages from an earlier run would mix with
        // the new ones if it were not cleared before GenerateFile.
        memoError->clear();
        m_sped.GenerateFile();
        ReloadPreview();
        announceFile();
    });
    // Reached after a failure too, because guarded has caught the exception by then. These states
    // therefore replace the ones backToStart has just set.
    setBlocks({btnB_0, btnB_1, btnB_C, btnB_D, btnB_E, btnB_H, btnB_K, btnTXT}, true);
    cbConcomitante->setEnabled(true);
}

// A relative folder is resolved against the current directory, so the user is shown a full path.
QString TfrmSpedFiscal::OutputFile() const
{
    return QDir(m_sped.Path()).absoluteFilePath(m_sped.Arquivo());
}

void TfrmSpedFiscal::announceFile()
{
    prompts::info(QStringLiteral("Arquivo SPED gerado: ") + QDir::toNativeSeparators(OutputFile()));
}

// Runs the same generation as "Gerar TXT" but neither reloads the preview nor announces the file:
// the result to read is the list in memoError. The line buffer is not passed on here, so the
// component keeps its earlier value.
void TfrmSpedFiscal::btnErrorClick()
{
    if (!periodTyped())
        return;
    guarded([&] {
        applyPeriod();
        memoError->clear();
        m_sped.GenerateFile();
    });
    setBlocks({btnB_0, btnB_1, btnB_C, btnB_D, btnB_E, btnB_H}, true);
}

// Ticking the box does not enable the later blocks again if unticking had disabled them; they come
// back one by one, starting from block 0. The notes buffer is enabled in write-as-fed mode alone,
// since block C reads it in no other case.
void TfrmSpedFiscal::cbConcomitanteClick()
{
    if (concomitante()) {
        btnTXT->setEnabled(false);
        btnError->setEnabled(false);
        edBufNotas->setEnabled(true);
    } else {
        setBlocks({btnB_C, btnB_D, btnB_E, btnB_H, btnB_1, btnB_9}, false);
        edBufNotas->setEnabled(false);
        setBlocks({btnB_0, btnTXT, btnError}, true);
    }
}

void TfrmSpedFiscal::btnImpClick()
{
    // The panel shares its parent with the rest of the window's contents, so it is brought to the
    // top of the stacking order before being shown.
    pnlImportacao->raise();
    pnlImportacao->show();
}

void TfrmSpedFiscal::btnCancelImportacaoClick() { pnlImportacao->hide(); }

void TfrmSpedFiscal::btnConfirmaImportacaoClick()
{
    // the folder dialog cancelled imports nothing (the last folder's files
    // were imported again behind the user's Cancel)
    const QString chosen = chooseFolder ? chooseFolder(m_importFolder) : QString();
    if (chosen.isEmpty()) {
        pnlImportacao->hide();
        return;
    }
    // Remembered so that the next dialog opens where this one ended. The closing slash is added if
    // missing: "C:/xml" becomes "C:/xml/", while a drive root such as "C:/" already has it.
    m_importFolder = chosen;
    if (!m_importFolder.endsWith(QLatin1Char('/')))
        m_importFolder += QLatin1Char('/');
    // No radio button is ticked when the window is built, so confirming without a choice passes
    // ImportKind::None.
    spedapp::XmlImport import(m_db);
    import.SetKind(rbNFe->isChecked()       ? spedapp::ImportKind::PurchaseNFe
                   : rbCTe->isChecked()     ? spedapp::ImportKind::CTe
                   : rbCliente->isChecked() ? spedapp::ImportKind::Customer
                                            : spedapp::ImportKind::None);
    // guarded returns normally even after an error, so this flag is how the code below knows that
    // the import reached its end.
    bool done = false;
    // An error in the import goes through backToStart like any other, so a file being generated
    // block by block at that moment is given up as well.
    guarded([&] {
        gauge->setValue(0);
        pnlAguarde->raise();
        pnlAguarde->show();
        import.ImportFolder(m_importFolder, [&](int n, int total) {
            // The total is known once the import reports it, so the maximum is set on each call.
            // The lower limit of 1 avoids the busy animation when the total is 0.
            gauge->setMaximum(std::max(total, 1));
            gauge->setValue(n);
            // The import runs on the window's own thread, so without this the gauge and the wait
            // panel would not be repainted until it ended.
            QApplication::processEvents();
        });
        done = true;
    });
    if (done) {
        prompts::info(QStringLiteral("IMPORTAÇÃO CONCLUÍDA COM SUCESSO!"));
        pnlAguarde->hide();
    }
    pnlImportacao->hide();
}

} // namespace spedappui
