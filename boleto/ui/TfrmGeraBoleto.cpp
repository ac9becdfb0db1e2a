/*
 * Runs the main window, where a document number is typed, its slip data is loaded into the boxes,
 * edited and handed to the slip program for generation. The window is either idle, with the entry
 * groups and "Gerar" off, or holding a document, with them on; HabilitarCampos switches between
 * the two. CarregarDocumento fills the boxes through showForm, and Gerar reads them back through
 * form, so the two must cover the same editable fields. The text last loaded or refused is
 * remembered, which keeps Enter and the loss of focus from loading one number twice. Work that can
 * fail runs inside guarded, which reports the error and lets the window go on.
 */
#include "boleto/ui/TfrmGeraBoleto.h"

#include "boleto/BoletoError.h"
#include "boleto/ui/TfrmConfiguraBoleto.h"

#include "core/Db.h"
#include "core/Prompt.h"
#include "core/ui/FormKeys.h"
#include "core/ui/ScreenFit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace boletoui {

namespace {

// Makes a line edit owned by its parent. A width of 0 keeps Qt's own length limit and is used here
// for the read-only boxes, which are filled from the loaded document.
QLineEdit* box(QWidget* parent, const char* name, int width = 0, bool readOnly = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (width > 0)
        e->setMaxLength(width);
    e->setReadOnly(readOnly);
    return e;
}

// Runs a step of the window; the failures of the rules and the database are
// shown in the error box and the fields keep their contents.
template <typename F>
bool guarded(F&& f)
{
    // The result tells only whether f ended without one of these exceptions. A step that declines
    // by returning early still gives true, so CarregarDocumento deals with a false from
    // PrepararBoletos inside its own step, and Gerar keeps a separate flag. The general handler
    // stands last so that it cannot take an error meant for the two specific ones. Exceptions not
    // derived from any of the three types pass through to the caller.
    try {
        f();
        return true;
    } catch (const boleto::Error& e) {
        prompts::error(e.message());
    } catch (const db::Error& e) {
        prompts::error(db::failureText(e));
    } catch (const std::exception& e) {
        prompts::error(QString::fromStdString(e.what()));
    }
    return false;
}

} // namespace

TfrmGeraBoleto::TfrmGeraBoleto(boleto::SlipProgram& program, QWidget* parent)
    : QWidget(parent)
    , m_program(program)
{
    setObjectName(u"frmGeraBoleto"_s);
    setWindowTitle(u"Gera Boleto"_s);
    auto* root = new QVBoxLayout(this);
    auto* title = new QLabel(u"GERA BOLETO"_s, this);
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    title->setFont(f);
    root->addWidget(title);

    // document
    auto* doc = new QGroupBox(u"Documento"_s, this);
    doc->setObjectName(u"rgNum"_s);
    auto* docRow = new QHBoxLayout(doc);
    rbVenda = new QRadioButton(u"Venda"_s, doc);
    rbTitulo = new QRadioButton(u"Título"_s, doc);
    rbVenda->setChecked(true);
    auto* group = new QButtonGroup(doc);
    group->addButton(rbVenda);
    group->addButton(rbTitulo);
    edtNumeroTitulo = box(doc, "edtNumeroTitulo", 10);
    docRow->addWidget(rbVenda);
    docRow->addWidget(rbTitulo);
    docRow->addWidget(new QLabel(u"Número"_s, doc));
    docRow->addWidget(edtNumeroTitulo, 1);
    root->addWidget(doc);

    auto* grid = new QGridLayout;
    root->addLayout(grid, 1);

    gpbCob = new QGroupBox(u"Informações Sobre a Cobrança"_s, this);
    gpbCob->setObjectName(u"gpbCob"_s);
    auto* cob = new QFormLayout(gpbCob);
    cmbAceite = new QComboBox(gpbCob);
    cmbAceite->setObjectName(u"cmbAceite"_s);
    cmbAceite->addItems({u"Sim"_s, u"Não"_s});
    cmbAceite->setCurrentIndex(1);
    edtCarteira = box(gpbCob, "edtCarteira", 0, true);
    edtNossoNumero = box(gpbCob, "edtNossoNumero", 0, true);
    cmbEspecieDoc = new QComboBox(gpbCob);
    cmbEspecieDoc->setObjectName(u"cmbEspecieDoc"_s);
    cmbEspecieDoc->addItems(boleto::DocumentKindEntries());
    cob->addRow(u"Aceite"_s, cmbAceite);
    cob->addRow(u"Carteira"_s, edtCarteira);
    cob->addRow(u"Nosso Número"_s, edtNossoNumero);
    cob->addRow(u"Espécie Doc."_s, cmbEspecieDoc);
    grid->addWidget(gpbCob, 0, 0);

    gpbAcresDesc = new QGroupBox(u"Acréscimos\\Descontos"_s, this);
    gpbAcresDesc->setObjectName(u"gpbAcresDesc"_s);
    auto* acr = new QGridLayout(gpbAcresDesc);
    edtValorMoraJuros = box(gpbAcresDesc, "edtValorMoraJuros", 15);
    edtValorDesconto = box(gpbAcresDesc, "edtValorDesconto", 15);
    edtValorAbatimento = box(gpbAcresDesc, "edtValorAbatimento", 15);
    edtValorMulta = box(gpbAcresDesc, "edtValorMulta", 8);
    edtDataVencimento = box(gpbAcresDesc, "edtDataVencimento", 0, true);
    edtDataMora = box(gpbAcresDesc, "edtDataMora", 0, true);
    edtDataDesconto = box(gpbAcresDesc, "edtDataDesconto", 0, true);
    edtDataAbatimento = box(gpbAcresDesc, "edtDataAbatimento", 0, true);
    edtValorTitulo = box(gpbAcresDesc, "edtValorTitulo", 0, true);
    int row = 0;
    // Adds one row to the grid and moves the shared counter on, so the order of the calls is the
    // order on screen: the title's value is row 0 and the discount row 2. The fine has no date,
    // and its null pointer leaves the third column empty.
    auto pair = [&](const QString& caption, QLineEdit* value, QLineEdit* date) {
        acr->addWidget(new QLabel(caption, gpbAcresDesc), row, 0);
        acr->addWidget(value, row, 1);
        if (date)
            acr->addWidget(date, row, 2);
        ++row;
    };
    pair(u"Valor do Título"_s, edtValorTitulo, edtDataVencimento);
    pair(u"Juros/Mora"_s, edtValorMoraJuros, edtDataMora);
    pair(u"Desconto"_s, edtValorDesconto, edtDataDesconto);
    pair(u"Abatimento"_s, edtValorAbatimento, edtDataAbatimento);
    pair(u"% Multa"_s, edtValorMulta, nullptr);
    grid->addWidget(gpbAcresDesc, 0, 1);

    gpbCliente = new QGroupBox(u"Informações do Cliente"_s, this);
    gpbCliente->setObjectName(u"gpbCliente"_s);
    auto* cli = new QGridLayout(gpbCliente);
    edtCodCliente = box(gpbCliente, "edtCodCliente", 10);
    edtNomeSacado = box(gpbCliente, "edtNomeSacado", 60);
    edtDocSacado = box(gpbCliente, "edtDocSacado", 14);
    edtTelefoneSacado = box(gpbCliente, "edtTelefoneSacado", 20);
    edtEnderecoSacado = box(gpbCliente, "edtEnderecoSacado", 60);
    edtEnderecoNumero = box(gpbCliente, "edtEnderecoNumero", 10);
    edtComplementoSacado = box(gpbCliente, "edtComplementoSacado", 60);
    edtBairroSacado = box(gpbCliente, "edtBairroSacado", 60);
    edtCidadeSacado = box(gpbCliente, "edtCidadeSacado", 60);
    edtUFSacado = box(gpbCliente, "edtUFSacado", 2);
    edtCEPSacado = box(gpbCliente, "edtCEPSacado", 9);
    const QList<std::pair<QString, QLineEdit*>> payer{
        {u"*Código"_s, edtCodCliente},       {u"*Nome"_s, edtNomeSacado},       {u"*CPF/CNPJ"_s, edtDocSacado},
        {u"Telefone"_s, edtTelefoneSacado},  {u"*Endereço"_s, edtEnderecoSacado}, {u"*Número"_s, edtEnderecoNumero},
        {u"Complemento"_s, edtComplementoSacado}, {u"*Bairro"_s, edtBairroSacado}, {u"*Cidade"_s, edtCidadeSacado},
        {u"*UF"_s, edtUFSacado},             {u"*CEP"_s, edtCEPSacado}};
    // Lays the payer boxes out two to a row, each taking a label column and a box column. Entry 3,
    // the telephone, gets row 3 / 2 = 1, its label in column 2 and its box in column 3; entry 10,
    // the postal code, starts row 5 on the left. Inserting an entry moves all later ones.
    for (int i = 0; i < payer.size(); ++i) {
        auto* label = new QLabel(payer.at(i).first, gpbCliente);
        label->setBuddy(payer.at(i).second);
        cli->addWidget(label, i / 2, (i % 2) * 2);
        cli->addWidget(payer.at(i).second, i / 2, (i % 2) * 2 + 1);
        payer.at(i).second->installEventFilter(this);
    }
    grid->addWidget(gpbCliente, 1, 0, 1, 2);

    gpbMsg = new QGroupBox(u"Mensagens \\ Instruções"_s, this);
    gpbMsg->setObjectName(u"gpbMsg"_s);
    auto* msg = new QGridLayout(gpbMsg);
    memMensagem = new QPlainTextEdit(gpbMsg);
    memMensagem->setObjectName(u"memMensagem"_s);
    memMensagem->setMaximumHeight(70);
    // Tab and Enter go on to the next box, as in every box of the window:
    // the lines of the slip's messages are not broken by keys
    memMensagem->setTabChangesFocus(true);
    memMensagem->installEventFilter(this);
    edtInstrucoes1 = box(gpbMsg, "edtInstrucoes1", 2);
    edtInstrucoes2 = box(gpbMsg, "edtInstrucoes2", 2);
    chkProtesto = new QCheckBox(u"Protestar título"_s, gpbMsg);
    chkProtesto->setObjectName(u"chkProtesto"_s);
    edtDiasProtesto = box(gpbMsg, "edtDiasProtesto", 2);
    edtDiasProtesto->setText(u"0"_s);
    // Off to match the unticked protest box; from then on the toggled signal connected below keeps
    // the two in step.
    edtDiasProtesto->setEnabled(false);
    msg->addWidget(memMensagem, 0, 0, 1, 6);
    msg->addWidget(new QLabel(u"Instrução 1"_s, gpbMsg), 1, 0);
    msg->addWidget(edtInstrucoes1, 1, 1);
    msg->addWidget(new QLabel(u"Instrução 2"_s, gpbMsg), 1, 2);
    msg->addWidget(edtInstrucoes2, 1, 3);
    msg->addWidget(chkProtesto, 2, 0, 1, 2);
    msg->addWidget(edtDiasProtesto, 2, 2);
    msg->addWidget(new QLabel(u"dias"_s, gpbMsg), 2, 3);
    grid->addWidget(gpbMsg, 2, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    btnPDF = new QPushButton(u"&Gerar"_s, this);
    btnPDF->setObjectName(u"btnPDF"_s);
    btnConfigura = new QPushButton(u"&Configuração"_s, this);
    btnConfigura->setObjectName(u"btnConfigura"_s);
    buttons->addStretch();
    buttons->addWidget(btnPDF);
    buttons->addWidget(btnConfigura);
    root->addLayout(buttons);

    formkeys::EnterMovesOn(this);
    formkeys::keepOnEnter(edtNumeroTitulo);
    // QLineEdit emits returnPressed before editingFinished. Clearing the remembered text makes
    // Enter load the document again even if the number has not changed, for example to drop edits.
    // CarregarDocumento then sets the remembered text anew, so the editingFinished that follows
    // finds the same number and does nothing.
    connect(edtNumeroTitulo, &QLineEdit::returnPressed, this, [this] {
        m_loaded.clear();
        CarregarDocumento();
    });
    // Leaving the box loads only a number that is neither empty nor the one last tried. With 120
    // loaded, passing through the box changes nothing and keeps the edits made in the groups;
    // changing it to 121 loads the new document.
    connect(edtNumeroTitulo, &QLineEdit::editingFinished, this, [this] {
        if (!edtNumeroTitulo->text().trimmed().isEmpty() && edtNumeroTitulo->text().trimmed() != m_loaded)
            CarregarDocumento();
    });
    connect(edtDocSacado, &QLineEdit::editingFinished, this, &TfrmGeraBoleto::CheckPayerDocument);
    connect(chkProtesto, &QCheckBox::toggled, edtDiasProtesto, &QWidget::setEnabled);
    connect(btnPDF, &QPushButton::clicked, this, &TfrmGeraBoleto::Gerar);
    connect(btnConfigura, &QPushButton::clicked, this, &TfrmGeraBoleto::Configurar);
    // with the entry groups off "Gerar" takes no key of its own: its key
    // then asks for the document instead of doing nothing
    m_gerarIdle = new QShortcut(QKeySequence::mnemonic(btnPDF->text()), this);
    // The key is derived from the button's caption, so it follows a change of the "&" letter. It
    // starts off because "Gerar" is still enabled here and both would claim the same key; Start
    // turns the button off and this shortcut on.
    m_gerarIdle->setEnabled(false);
    connect(m_gerarIdle, &QShortcut::activated, this, &TfrmGeraBoleto::RefuseWithoutDocument);
    screenfit::fitToScreen(this);
}

bool TfrmGeraBoleto::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // no line break by Enter in the message box: Enter goes on to the
            // next box, so the walk by Enter reaches the instructions, the
            // protest and "Gerar" (kept there, it would hold the cursor)
            if (watched == memMensagem) {
                // Moving the focus is not enough: returning true also keeps the key from the text
                // box, which would otherwise insert the line break. The payer boxes have this
                // filter too, but their keys fall through to the default handling.
                focusNextChild();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The entry groups start off also when the settings are missing: with no
// document loaded, what is typed in them would be saved on no slip.
void TfrmGeraBoleto::Start()
{
    // An error while applying the settings is shown and start-up goes on, so the window still
    // opens and the settings can be entered through "Configuração".
    guarded([this] { m_program.ConfigurarComponenteBoleto(); });
    HabilitarCampos(false);
    // the document's number is the first thing typed
    edtNumeroTitulo->setFocus();
}

// Empties the text boxes, the document number included, so a caller that still needs the number
// must copy it first. The wallet, the combo boxes, the protest fields and the payer's kind are
// left as they are; showForm sets them with the next document. Forgetting the remembered text lets
// the same number be loaded again.
void TfrmGeraBoleto::LimparCampos()
{
    for (QLineEdit* e : {edtNumeroTitulo, edtNossoNumero, edtValorMoraJuros, edtValorDesconto, edtValorAbatimento,
                         edtValorMulta, edtDataVencimento, edtDataMora, edtDataDesconto, edtDataAbatimento,
                         edtValorTitulo, edtCodCliente, edtNomeSacado, edtDocSacado, edtTelefoneSacado,
                         edtEnderecoSacado, edtEnderecoNumero, edtComplementoSacado, edtBairroSacado, edtCidadeSacado,
                         edtUFSacado, edtCEPSacado, edtInstrucoes1, edtInstrucoes2})
        e->clear();
    memMensagem->clear();
    m_loaded.clear();
}

// Switches between idle and loaded. The document group and "Configuração" are not in the list, so
// they stay usable in both states. The shortcut takes the opposite state of "Gerar", so that
// exactly one of them answers the key; enabling both would make it ambiguous in Qt.
void TfrmGeraBoleto::HabilitarCampos(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(gpbCob), static_cast<QWidget*>(gpbCliente),
                       static_cast<QWidget*>(gpbAcresDesc), static_cast<QWidget*>(gpbMsg),
                       static_cast<QWidget*>(btnPDF)})
        w->setEnabled(on);
    m_gerarIdle->setEnabled(!on);
}

void TfrmGeraBoleto::RefuseWithoutDocument()
{
    prompts::cancelBox(Prompt::Icon::Warning,
                       u"Nenhum documento carregado: informe o Número da venda ou do título e tecle Enter."_s);
    formkeys::focusField(edtNumeroTitulo);
}

// Finds the box for a payer field given as a pointer to member, by comparing it with each entry of
// the table. The telephone and the complement have no entry, so they give nullptr, as does a null
// pointer to member; callers must test the result.
QLineEdit* TfrmGeraBoleto::payerBox(QString boleto::SlipPayer::* field) const
{
    using P = boleto::SlipPayer;
    const std::pair<QString P::*, QLineEdit*> boxes[] = {
        {&P::code, edtCodCliente},       {&P::name, edtNomeSacado},    {&P::document, edtDocSacado},
        {&P::street, edtEnderecoSacado}, {&P::number, edtEnderecoNumero}, {&P::district, edtBairroSacado},
        {&P::city, edtCidadeSacado},     {&P::state, edtUFSacado},     {&P::postalCode, edtCEPSacado}};
    for (const auto& [f, box] : boxes)
        if (f == field)
            return box;
    return nullptr;
}

// Loads the document whose number is in the box. The number is looked up first, then the old
// contents are cleared, and only then is the new form prepared and shown. An exception in the
// lookup therefore leaves the other boxes as they were, while a refusal by PrepararBoletos finds
// them already emptied. An empty number does nothing.
void TfrmGeraBoleto::CarregarDocumento()
{
    const QString typed = edtNumeroTitulo->text().trimmed();
    if (typed.isEmpty())
        return;
    // A number refused (unknown, or no number at all) is kept as tried:
    // leaving the box (Enter leaves it too) does not try the same text again
    // and show its refusal twice; the entry groups stay off.
    const auto refused = [&] {
        edtNumeroTitulo->setText(typed);
        m_loaded = typed;
        HabilitarCampos(false);
    };
    const bool done = guarded([&] {
        // The radio button decides whether the number is taken as a title or as a sale. This line
        // can throw, so it stands before anything is cleared.
        const QString document = m_program.DocumentOf(typed, rbTitulo->isChecked());
        LimparCampos();
        HabilitarCampos(true);
        boleto::SlipForm f;
        f.byTitle = rbTitulo->isChecked();
        // A plain false counts as a refusal without an exception. The number is put back because
        // LimparCampos has erased it, and the groups go off again; guarded still returns true, so
        // the focus is not moved here.
        if (!m_program.PrepararBoletos(document, f)) {
            refused();
            return;
        }
        showForm(f);
        // Remembers the text the box now shows, not the typed one, since showForm has just written
        // the form's number there. The editingFinished handler compares with the box, so this is
        // the value that prevents a second load.
        m_loaded = edtNumeroTitulo->text();
        formkeys::focusField(edtValorMoraJuros);
    });
    // Reached after an exception, once its message has been shown. Unlike the plain refusal above,
    // this one also puts the cursor back in the number box.
    if (!done) {
        refused();
        formkeys::focusField(edtNumeroTitulo);
    }
}

// Takes a snapshot of the window for Gerar. Only the number is trimmed; the other texts go as
// typed, and checking or converting them is left to the program. The dates for interest, discount
// and rebate are shown but not read back, so those fields keep the defaults of SlipForm. The
// payer's kind has no box and comes from the value showForm stored.
boleto::SlipForm TfrmGeraBoleto::form() const
{
    boleto::SlipForm f;
    f.byTitle = rbTitulo->isChecked();
    f.number = edtNumeroTitulo->text().trimmed();
    f.accepted = cmbAceite->currentIndex() == 0;
    f.wallet = edtCarteira->text();
    f.ourNumber = edtNossoNumero->text();
    f.documentKind = cmbEspecieDoc->currentText();
    f.interest = edtValorMoraJuros->text();
    f.discount = edtValorDesconto->text();
    f.rebate = edtValorAbatimento->text();
    f.fine = edtValorMulta->text();
    f.dueDate = edtDataVencimento->text();
    f.amount = edtValorTitulo->text();
    f.payer.code = edtCodCliente->text();
    f.payer.name = edtNomeSacado->text();
    f.payer.document = edtDocSacado->text();
    f.payer.phone = edtTelefoneSacado->text();
    f.payer.street = edtEnderecoSacado->text();
    f.payer.number = edtEnderecoNumero->text();
    f.payer.complement = edtComplementoSacado->text();
    f.payer.district = edtBairroSacado->text();
    f.payer.city = edtCidadeSacado->text();
    f.payer.state = edtUFSacado->text();
    f.payer.postalCode = edtCEPSacado->text();
    f.payer.kind = m_payerKind;
    f.messages = memMensagem->toPlainText();
    f.instruction1 = edtInstrucoes1->text();
    f.instruction2 = edtInstrucoes2->text();
    f.protest = chkProtesto->isChecked();
    f.protestDays = edtDiasProtesto->text();
    return f;
}

void TfrmGeraBoleto::showForm(const boleto::SlipForm& f)
{
    rbTitulo->setChecked(f.byTitle);
    rbVenda->setChecked(!f.byTitle);
    edtNumeroTitulo->setText(f.number);
    cmbAceite->setCurrentIndex(f.accepted ? 0 : 1);
    edtCarteira->setText(f.wallet);
    edtNossoNumero->setText(f.ourNumber);
    // findText gives -1 for a kind that is not in the list; the first entry is then selected, so
    // form never sends an empty kind.
    const int kind = cmbEspecieDoc->findText(f.documentKind);
    cmbEspecieDoc->setCurrentIndex(kind < 0 ? 0 : kind);
    edtValorMoraJuros->setText(f.interest);
    edtValorDesconto->setText(f.discount);
    edtValorAbatimento->setText(f.rebate);
    edtValorMulta->setText(f.fine);
    edtValorTitulo->setText(f.amount);
    edtDataVencimento->setText(f.dueDate);
    edtDataMora->setText(f.interestDate);
    edtDataDesconto->setText(f.discountDate);
    edtDataAbatimento->setText(f.rebateDate);
    edtCodCliente->setText(f.payer.code);
    edtNomeSacado->setText(f.payer.name);
    edtDocSacado->setText(f.payer.document);
    edtTelefoneSacado->setText(f.payer.phone);
    edtEnderecoSacado->setText(f.payer.street);
    edtEnderecoNumero->setText(f.payer.number);
    edtComplementoSacado->setText(f.payer.complement);
    edtBairroSacado->setText(f.payer.district);
    edtCidadeSacado->setText(f.payer.city);
    edtUFSacado->setText(f.payer.state);
    edtCEPSacado->setText(f.payer.postalCode);
    // Kept in a member because no box shows it; without this, form would send the kind of an
    // earlier payer.
    m_payerKind = f.payer.kind;
    memMensagem->setPlainText(f.messages);
    edtInstrucoes1->setText(f.instruction1);
    edtInstrucoes2->setText(f.instruction2);
    chkProtesto->setChecked(f.protest);
    edtDiasProtesto->setText(f.protestDays);
    // Set directly, because toggled is emitted only on a change: loading a document with the same
    // protest state as the one before would not reach the connected slot.
    edtDiasProtesto->setEnabled(f.protest);
}

// Checks the payer's document when its box is left. A box switched off through its group is
// skipped, so going idle raises no message about it. After an invalid number the cursor returns to
// the box, with the text kept for correction.
void TfrmGeraBoleto::CheckPayerDocument()
{
    if (!edtDocSacado->isEnabled())
        return;
    if (!boleto::SlipProgram::DocumentoSacadoValido(edtDocSacado->text())) {
        prompts::error(u"CPF/CNPJ INVÁLIDO\r\n\r\nO CPF/CNPJ INFORMADO É INVÁLIDO, FAVOR VERIFIQUE O MESMO."_s);
        edtDocSacado->setFocus();
    }
}

// Maps the box named in a field error to its widget. A value without a case gives nullptr, and
// Gerar then falls back on the search for missing payer data.
QWidget* TfrmGeraBoleto::boxOf(boleto::SlipBox b) const
{
    switch (b) {
    case boleto::SlipBox::Interest: return edtValorMoraJuros;
    case boleto::SlipBox::Discount: return edtValorDesconto;
    case boleto::SlipBox::Rebate: return edtValorAbatimento;
    case boleto::SlipBox::Fine: return edtValorMulta;
    case boleto::SlipBox::Instruction1: return edtInstrucoes1;
    case boleto::SlipBox::Instruction2: return edtInstrucoes2;
    case boleto::SlipBox::ProtestDays: return edtDiasProtesto;
    case boleto::SlipBox::PayerDocument: return edtDocSacado;
    }
    return nullptr;
}

// Generates the slip from a snapshot of the boxes. Success empties the window and makes it idle;
// failure keeps all entries and the enabled groups, so the user can correct and try again. The
// cursor then goes to the box named by the error or, failing that, to the missing payer field.
void TfrmGeraBoleto::Gerar()
{
    const boleto::SlipForm f = form();
    bool done = false;
    QWidget* refused = nullptr;
    guarded([&] {
        try {
            done = m_program.Gerar(f);
        } catch (const boleto::FieldError& e) {
            // Only notes the box, then rethrows so that guarded can show the message. The focus is
            // moved after guarded has returned, when the message box is closed and cannot take the
            // focus back.
            refused = boxOf(e.box());
            throw;
        }
    });
    if (done) {
        LimparCampos();
        HabilitarCampos(false);
        // idle again: the next document's number is what is typed next
        formkeys::focusField(edtNumeroTitulo);
        return;
    }
    if (refused) {
        formkeys::focusField(refused);
        return;
    }
    // a payer refused as incomplete: the cursor in the box to fill
    if (QLineEdit* box = payerBox(boleto::SlipProgram::MissingPayerData(f.payer)))
        formkeys::focusField(box);
}

void TfrmGeraBoleto::Configurar()
{
    TfrmConfiguraBoleto dialog(m_program, this);
    dialog.exec();
    // Applied again after OK and Cancel alike, since the dialog reloads the program's records as
    // soon as it is built. The document on screen is not reloaded and keeps its values.
    guarded([this] { m_program.ConfigurarComponenteBoleto(); });
}

} // namespace boletoui
