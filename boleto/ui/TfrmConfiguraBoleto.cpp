/*
 * Builds the settings dialog and moves one configuration record between the slip program and the
 * boxes. The constructor creates the widgets, puts the Tab order right, has the program load its
 * records and then fills the boxes from them. Pressing OK goes through the save, which copies the
 * loaded record, overwrites it with the boxes' contents, writes it and has the program load its
 * records again. The dialog is accepted only if that save succeeds; otherwise it stays open with
 * the entries as typed. The program object is shared with the caller and must outlive the dialog.
 */
#include "boleto/ui/TfrmConfiguraBoleto.h"

#include "boleto/BoletoError.h"
#include "boleto/SlipProgram.h"

#include "core/Db.h"
#include "core/Prompt.h"
#include "core/ui/FormKeys.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <tuple>

using namespace Qt::StringLiterals;

namespace boletoui {

namespace {

// Stored texts for the entries of cmbLayout, matched by position: entry 1, "Carnê", is stored as
// CARNE. Adding or moving an entry in one list needs the same change in the other.
const QStringList kLayoutTexts{u"PADRAO"_s, u"CARNE"_s, u"FATURA"_s, u"ENTREGA"_s};

// Makes a line edit owned by its parent, with width as the most characters it takes, not its size
// on screen. The digits pattern also matches an empty text, so a required box needs its own check,
// as the agency digit has in SalvarConfiguracao.
QLineEdit* box(QWidget* parent, const char* name, int width, bool digitsOnly)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(width);
    // digits and the decimal comma only
    if (digitsOnly)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9,]*"_s), e));
    return e;
}

// Builds one "%" / "R$" pair and hands both buttons back through the reference parameters, so the
// caller's pointers are usable only after this call. Each pair has its own container and button
// group, so choosing a unit for interest leaves the one for the late fee alone. "%" is the choice
// until a stored record says otherwise.
QWidget* choice(QWidget* parent, const char* name, QRadioButton*& percent, QRadioButton*& amount)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    percent = new QRadioButton(u"%"_s, w);
    amount = new QRadioButton(u"R$"_s, w);
    percent->setChecked(true);
    auto* g = new QButtonGroup(w);
    g->addButton(percent);
    g->addButton(amount);
    row->addWidget(percent);
    row->addWidget(amount);
    return w;
}

} // namespace

TfrmConfiguraBoleto::TfrmConfiguraBoleto(boleto::SlipProgram& program, QWidget* parent)
    : QDialog(parent)
    , m_program(program)
{
    setObjectName(u"frmConfiguraBoleto"_s);
    setWindowTitle(u"Configuração"_s);
    auto* root = new QVBoxLayout(this);
    auto* title = new QLabel(u"CONFIGURAÇÃO BOLETO"_s, this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    title->setFont(f);
    root->addWidget(title);
    auto* form = new QFormLayout;
    root->addLayout(form);

    cmbBancoCobranca = new QComboBox(this);
    cmbBancoCobranca->setObjectName(u"cmbBancoCobranca"_s);
    cmbBancoCobranca->addItems({u"ITAÚ"_s, u"SANTANDER"_s, u"CAIXA"_s, u"BRADESCO"_s, u"HSBC"_s,
                                u"BANCO DO BRASIL"_s, u"SICOOB"_s});
    edtAgencia = box(this, "edtAgencia", 10, true);
    edtAgenciaDig = box(this, "edtAgenciaDig", 2, true);
    edtConta = box(this, "edtConta", 20, true);
    edtContaDig = box(this, "edtContaDig", 2, true);
    edtCodigoCedente = box(this, "edtCodigoCedente", 15, true);
    edtCodigoTransmissao = box(this, "edtCodigoTransmissao", 20, false);
    edtCodigoCarteira = box(this, "edtCodigoCarteira", 5, false);
    edtTipoCarteira = box(this, "edtTipoCarteira", 5, true);
    cmbAceite = new QComboBox(this);
    cmbAceite->setObjectName(u"cmbAceite"_s);
    cmbAceite->addItems({u"Sim"_s, u"Não"_s});
    cmbAceite->setCurrentIndex(1);
    edtJuros = box(this, "edtJuros", 20, true);
    edtMora = box(this, "edtMora", 20, true);
    edtInstrucao1 = box(this, "edtInstrucao1", 2, true);
    edtInstrucao2 = box(this, "edtInstrucao2", 2, true);
    cmbLayout = new QComboBox(this);
    cmbLayout->setObjectName(u"cmbLayout"_s);
    cmbLayout->addItems({u"Padrão"_s, u"Carnê"_s, u"Fatura"_s, u"Entrega"_s});
    // kept hidden on its first entry: the dialog saves the standard layout
    cmbLayout->setCurrentIndex(0);
    cmbLayout->setVisible(false);

    auto* agency = new QHBoxLayout;
    agency->addWidget(edtAgencia, 3);
    agency->addWidget(new QLabel(u"Dígito"_s, this));
    agency->addWidget(edtAgenciaDig, 1);
    auto* account = new QHBoxLayout;
    account->addWidget(edtConta, 3);
    account->addWidget(new QLabel(u"Dígito"_s, this));
    account->addWidget(edtContaDig, 1);
    auto* interest = new QHBoxLayout;
    interest->addWidget(edtJuros);
    interest->addWidget(choice(this, "rdJuros", rdJurosPercent, rdJurosValor));
    auto* late = new QHBoxLayout;
    late->addWidget(edtMora);
    late->addWidget(choice(this, "rdMora", rdMoraPercent, rdMoraValor));
    // each "%" / "R$" choice right after its box, as the window shows them
    // (made after the boxes, they would come last in the Tab and Enter walk)
    for (auto [box, percent, amount] : {std::tuple{edtJuros, rdJurosPercent, rdJurosValor},
                                        std::tuple{edtMora, rdMoraPercent, rdMoraValor}}) {
        // The old successor has to be read before the chain is changed, or the link to the rest of
        // the form would be lost. For interest it is edtMora, which was created next, so the walk
        // becomes edtJuros, "%", "R$", edtMora. The pointers in the list are copies, so the loop
        // must come after both calls of choice.
        QWidget* after = box->nextInFocusChain();
        setTabOrder(box, percent);
        setTabOrder(percent, amount);
        setTabOrder(amount, after);
    }

    form->addRow(u"Banco"_s, cmbBancoCobranca);
    form->addRow(u"Agência"_s, agency);
    form->addRow(u"Conta"_s, account);
    form->addRow(u"Cód. Cedente"_s, edtCodigoCedente);
    form->addRow(u"Cód. Transmissão"_s, edtCodigoTransmissao);
    form->addRow(u"Carteira"_s, edtCodigoCarteira);
    form->addRow(u"Tipo"_s, edtTipoCarteira);
    form->addRow(u"Aceite"_s, cmbAceite);
    form->addRow(u"Juros"_s, interest);
    form->addRow(u"Mora"_s, late);
    form->addRow(u"Instrução 1"_s, edtInstrucao1);
    form->addRow(u"Instrução 2"_s, edtInstrucao2);

    auto* buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(u"OK"_s, QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(u"btnOK"_s);
    buttons->addButton(u"Cancelar"_s, QDialogButtonBox::RejectRole);
    root->addWidget(buttons);
    // OK is wired to its own handler and not to accept, because a refused save must leave the
    // dialog open. Cancel rejects directly and never reaches SalvarConfiguracao.
    connect(btnOK, &QPushButton::clicked, this, &TfrmConfiguraBoleto::btnOKClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    formkeys::EnterMovesOn(this);

    // Loading first makes the boxes show the stored row and not what the program read earlier.
    m_program.LoadRecords();
    ExibirConfiguracao();
}

// Fills the boxes from the program's loaded configuration. Without a stored record it returns at
// once, and the constructor's defaults stand: first bank, "Não" for acceptance, "%" for both units
// and empty boxes.
void TfrmConfiguraBoleto::ExibirConfiguracao()
{
    const boleto::TBoletoConfiguracao& c = m_program.configuration();
    if (!c.exists)
        return;
    // The bank is stored as its position in the combo box, so the order of the entries is part of
    // the saved data. With seven entries 0 to 6 are valid; a stored 7 or -1 shows the first bank.
    cmbBancoCobranca->setCurrentIndex(c.CodigoBanco >= 0 && c.CodigoBanco < cmbBancoCobranca->count() ? c.CodigoBanco : 0);
    edtAgencia->setText(c.Agencia);
    edtAgenciaDig->setText(c.AgenciaDigito);
    edtConta->setText(c.Conta);
    edtContaDig->setText(c.ContaDigito);
    edtCodigoCedente->setText(c.CodigoCedente);
    edtCodigoTransmissao->setText(c.CodigoTransmissao);
    edtCodigoCarteira->setText(c.CodigoCarteira);
    edtTipoCarteira->setText(c.TipoCarteira);
    // Acceptance is stored as the combo index: 0 is "Sim", and any other value is shown as "Não".
    cmbAceite->setCurrentIndex(c.AceitePadrao == 0 ? 0 : 1);
    edtJuros->setText(c.JurosPadrao);
    (c.TipoJuros == 1 ? rdJurosValor : rdJurosPercent)->setChecked(true);
    edtMora->setText(c.MoraPadrao);
    (c.TipoMora == 1 ? rdMoraValor : rdMoraPercent)->setChecked(true);
    edtInstrucao1->setText(c.Instrucao1Padrao);
    edtInstrucao2->setText(c.Instrucao2Padrao);
}

// Turns the combo's position into the stored text: 0 gives PADRAO, 3 gives ENTREGA. With no
// current entry the index is -1, and the first text is returned.
QString TfrmConfiguraBoleto::LayoutSelecionado() const
{
    const int i = cmbLayout->currentIndex();
    return i >= 0 && i < kLayoutTexts.size() ? kLayoutTexts.at(i) : kLayoutTexts.first();
}

bool TfrmConfiguraBoleto::SalvarConfiguracao()
{
    if (edtAgenciaDig->text().trimmed().isEmpty()) {
        prompts::error(u"Dígito da Agencia está vazio! Caso sua agencia não possua dígito, preencha o campo com zero."_s);
        edtAgenciaDig->setFocus();
        return false;
    }
    // Starts from a copy of the loaded record, so values that have no box here are written back as
    // they were read. The program's own record is not touched before the write has succeeded.
    boleto::TBoletoConfiguracao c = m_program.configuration();
    c.CodigoBanco = cmbBancoCobranca->currentIndex();
    c.Agencia = edtAgencia->text().trimmed();
    c.AgenciaDigito = edtAgenciaDig->text().trimmed();
    c.Conta = edtConta->text().trimmed();
    c.ContaDigito = edtContaDig->text().trimmed();
    c.CodigoCedente = edtCodigoCedente->text().trimmed();
    c.CodigoTransmissao = edtCodigoTransmissao->text().trimmed();
    c.CodigoCarteira = edtCodigoCarteira->text().trimmed();
    c.TipoCarteira = edtTipoCarteira->text().trimmed();
    c.AceitePadrao = cmbAceite->currentIndex();
    c.JurosPadrao = edtJuros->text().trimmed();
    // 1 stands for an amount in "R$" and 0 for a percentage, the same coding ExibirConfiguracao
    // reads back.
    c.TipoJuros = rdJurosValor->isChecked() ? 1 : 0;
    c.MoraPadrao = edtMora->text().trimmed();
    c.TipoMora = rdMoraValor->isChecked() ? 1 : 0;
    c.Instrucao1Padrao = edtInstrucao1->text().trimmed();
    c.Instrucao2Padrao = edtInstrucao2->text().trimmed();
    c.LayoutPadrao = LayoutSelecionado();
    c.ResponsavelModificacao = m_program.company().LocalUser;
    try {
        m_program.data().GravarConfiguracaoBoleto(c);
    } catch (const db::Error& e) {
        prompts::error(db::failureText(e));
        return false;
    }
    // The copy was only written to the database; this reload brings the saved values into the
    // program's own record, which the next ExibirConfiguracao shows.
    m_program.LoadRecords();
    return true;
}

void TfrmConfiguraBoleto::btnOKClick()
{
    if (SalvarConfiguracao())
        accept();
}

} // namespace boletoui
