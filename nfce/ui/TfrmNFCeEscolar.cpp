/*
 * Bills school fees on an NFC-e: an enrolment, a month and an amount are turned into items, and
 * the note is generated from them. The boxes are copied into m_fee before its rules run, and
 * showTotals then redraws the grid, the totals and the enabled state from m_fee and the console.
 * The recipient boxes work on the sale inside m_fee, so they and the number box change the same
 * note. The form stays open after a refusal or an error and closes as accepted only once Generate
 * succeeds.
 */
#include "nfce/ui/TfrmNFCeEscolar.h"

#include "nfce/ui/ItemGrid.h"

#include "core/Prompt.h"
#include "core/Tmsn.h"
#include "core/ui/FormKeys.h"
#include "core/ui/ScreenFit.h"

#include <algorithm>

#include <QApplication>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlField>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace nfceui {

namespace {

// Puts a caption and its value side by side, each logical column taking two grid columns: column 2
// gives the caption grid column 4 and the value grid column 5. The parent owns both labels; the
// returned one is the value, to be filled later.
QLabel* totalLabel(QGridLayout* grid, int row, int column, const QString& caption, const char* name, QWidget* parent)
{
    grid->addWidget(new QLabel(caption, parent), row, column * 2);
    auto* value = new QLabel(u"0,00"_s, parent);
    value->setObjectName(QString::fromLatin1(name));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(value, row, column * 2 + 1);
    return value;
}

} // namespace

TfrmNFCeEscolar::TfrmNFCeEscolar(nfce::NFCeConsole& console, QWidget* parent)
    : QDialog(parent), m_console(console), m_fee(console)
{
    setObjectName(u"frmNFCeEscolar"_s);
    setWindowTitle(u"Quorvel  -  NFCe"_s);
    auto* root = new QVBoxLayout(this);

    m_ident = new QGroupBox(u" IDENTIFICADOR "_s, this);
    auto* identForm = new QFormLayout(m_ident);
    // This series and the number below only fill the boxes until FormShow replaces them with the
    // sale's own.
    edtSerie = new QLineEdit(u"001"_s, m_ident);
    edtSerie->setObjectName(u"edtSerie"_s);
    edtSerie->setReadOnly(true);
    edtNFCe = new QLineEdit(u"000000001"_s, m_ident);
    edtNFCe->setObjectName(u"edtNFCe"_s);
    edtNFCe->setMaxLength(9);
    identForm->addRow(u"Série"_s, edtSerie);
    identForm->addRow(u"NFCe"_s, edtNFCe);
    root->addWidget(m_ident);

    auto* student = new QGroupBox(u" PESQUISA DE ALUNO"_s, this);
    auto* studentForm = new QFormLayout(student);
    edtMatricula = new QLineEdit(student);
    edtMatricula->setObjectName(u"edtMatricula"_s);
    edtMatricula->setMaxLength(10);
    lblAluno = new QLabel(student);
    lblAluno->setObjectName(u"lblAluno"_s);
    edtMensalidade = new QLineEdit(student);
    edtMensalidade->setObjectName(u"edtMensalidade"_s);
    // Six digits around a fixed slash, with "_" for the places still blank; takeFeeFields strips
    // both signs again.
    edtMensalidade->setInputMask(u"99/9999;_"_s);
    edtValor = new QLineEdit(student);
    edtValor->setObjectName(u"edtValor"_s);
    edtValor->installEventFilter(this);
    studentForm->addRow(u"*MATRÍCULA"_s, edtMatricula);
    studentForm->addRow(QString(), lblAluno);
    studentForm->addRow(u"*MENSALIDADE"_s, edtMensalidade);
    studentForm->addRow(u"*VALOR"_s, edtValor);
    auto* feeButtons = new QHBoxLayout;
    btnIncluir = new QPushButton(u"Incluir"_s, student);
    btnIncluir->setObjectName(u"btnIncluir"_s);
    btnLimpar = new QPushButton(u"Limpar"_s, student);
    btnLimpar->setObjectName(u"btnLimpar"_s);
    feeButtons->addWidget(btnIncluir);
    feeButtons->addWidget(btnLimpar);
    studentForm->addRow(feeButtons);
    root->addWidget(student);

    pages = new QTabWidget(this);
    auto* products = new QWidget(pages);
    auto* productsLayout = new QVBoxLayout(products);
    // the sale screen's list of the work table's items
    grdItens = NewItemGrid(products);
    productsLayout->addWidget(grdItens);
    pages->addTab(products, u"Produtos"_s);
    recipient.lookups = &m_console.dm();
    m_dest = recipient.buildPage(pages);
    root->addWidget(pages, 1);

    auto* totals = new QGridLayout;
    lblItens = new QLabel(u"Itens: 0"_s, this);
    lblItens->setObjectName(u"lblItens"_s);
    totals->addWidget(lblItens, 0, 0, 1, 2);
    lblProdutos = totalLabel(totals, 1, 0, u"Produtos"_s, "lblProdutos", this);
    lblDesconto = totalLabel(totals, 1, 1, u"Desconto"_s, "lblDesconto", this);
    lblTotal = totalLabel(totals, 1, 2, u"Total"_s, "lblTotal", this);
    lblTotal->setStyleSheet(u"font: bold 16px;"_s);
    lblBCIcms = totalLabel(totals, 2, 0, u"BC ICMS"_s, "lblBCIcms", this);
    lblVlIcms = totalLabel(totals, 2, 1, u"Valor ICMS"_s, "lblVlIcms", this);
    lblVLIPI = totalLabel(totals, 2, 2, u"Valor IPI"_s, "lblVLIPI", this);
    lblVLISS = totalLabel(totals, 3, 0, u"Valor ISS"_s, "lblVLISS", this);
    lblVLPis = totalLabel(totals, 3, 1, u"Valor PIS"_s, "lblVLPis", this);
    lblVLCofins = totalLabel(totals, 3, 2, u"Valor COFINS"_s, "lblVLCofins", this);
    root->addLayout(totals);

    auto* payment = new QGroupBox(u"PAGAMENTO"_s, this);
    payment->setObjectName(u"rgPagamento"_s);
    auto* paymentRow = new QHBoxLayout(payment);
    rgPagamento = new QButtonGroup(this);
    const QString forms[] = {u"&Dinheiro"_s, u"C&heque"_s, u"Dé&bito"_s, u"&Crédito"_s};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(forms[i], payment);
        // The loop index becomes the button's id, and checkedId() passes it to Generate: 0
        // Dinheiro, 1 Cheque, 2 Débito, 3 Crédito. Reordering the captions would change the number
        // sent for each form of payment.
        rgPagamento->addButton(b, i);
        paymentRow->addWidget(b);
    }
    // One button is checked from the start and the exclusive group keeps it so; with none checked,
    // checkedId() would give -1.
    rgPagamento->button(0)->setChecked(true);
    root->addWidget(payment);

    auto* actions = new QHBoxLayout;
    btnImpostos = new QPushButton(u"Calcular Impostos"_s, this);
    btnImpostos->setObjectName(u"btnImpostos"_s);
    BtnGerarNFCe = new QPushButton(u"&Gerar NFCe"_s, this);
    BtnGerarNFCe->setObjectName(u"BtnGerarNFCe"_s);
    // Enter in a box never generates the note behind the operator's back:
    // only the button itself, focused or clicked
    BtnGerarNFCe->setAutoDefault(false);
    BtnGerarNFCe->setDefault(false);
    actions->addWidget(btnImpostos);
    actions->addStretch();
    actions->addWidget(BtnGerarNFCe);
    root->addLayout(actions);
    // These three stay closed until showTotals finds that CanGenerate allows them.
    m_ident->setEnabled(false);
    m_dest->setEnabled(false);
    BtnGerarNFCe->setEnabled(false);

    // Runs when the box is left or Enter is pressed. The label shows the student as EnrolmentLeft
    // leaves it, and btnIncluirClick later reads the name back from that label.
    connect(edtMatricula, &QLineEdit::editingFinished, this, [this] {
        m_fee.enrolment = edtMatricula->text();
        m_fee.EnrolmentLeft();
        lblAluno->setText(m_fee.student);
    });
    connect(edtNFCe, &QLineEdit::editingFinished, this, [this] {
        bool ok = false;
        const qint64 n = edtNFCe->text().trimmed().toLongLong(&ok);
        // An empty box fails here too. The sale's number is then left as it was.
        if (!ok) {
            prompts::error(u"'"_s + edtNFCe->text() + u"' não é um número válido."_s, Tmsn::defaultCaption());
            return;
        }
        // The box is rewritten through NumberText and read back, so the box and the sale hold the
        // same string.
        edtNFCe->setText(nfce::NumberText(n));
        m_fee.sale().number = edtNFCe->text();
    });
    connect(btnIncluir, &QPushButton::clicked, this, &TfrmNFCeEscolar::btnIncluirClick);
    connect(btnLimpar, &QPushButton::clicked, this, &TfrmNFCeEscolar::btnLimparClick);
    connect(btnImpostos, &QPushButton::clicked, this, &TfrmNFCeEscolar::btnImpostosClick);
    connect(BtnGerarNFCe, &QPushButton::clicked, this, &TfrmNFCeEscolar::BtnGerarNFCeClick);
    recipient.storeCode = false;
    // The callback redraws the recipient boxes alone; the items and totals are left to showTotals.
    recipient.wire(this, m_fee.sale(), [this] { recipient.show(m_fee.sale()); });
    edtSerie->installEventFilter(this);
    // the box or button the focus stood on (the series' redirection reads it)
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { m_focused = now; });
    formkeys::EnterMovesOn(this);
    // room for the item grid's columns, inside a 1366 x 768 screen
    resize(std::max(width(), 900), std::max(height(), 660));
    screenfit::fitToScreen(this);
}

void TfrmNFCeEscolar::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmNFCeEscolar::FormShow()
{
    // A failure is reported but does not stop the reset below: the boxes are still emptied and the
    // series and number still come from the sale.
    try {
        m_fee.FormShow();
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()), Tmsn::defaultCaption());
    }
    edtSerie->setText(m_fee.sale().series);
    edtNFCe->setText(m_fee.sale().number);
    edtMatricula->clear();
    lblAluno->clear();
    edtMensalidade->clear();
    edtValor->clear();
    pages->setCurrentIndex(0);
    showTotals();
    edtMatricula->setFocus();
}

void TfrmNFCeEscolar::keyPressEvent(QKeyEvent* event)
{
    // the form's own "v" (no box has the focus) generates the note
    if (event->text() == u"v"_s && BtnGerarNFCe->isEnabled()) {
        // click() takes the same path as the mouse. A capital "V", or a "v" while the button is
        // disabled, goes on to QDialog instead.
        BtnGerarNFCe->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfrmNFCeEscolar::eventFilter(QObject* watched, QEvent* event)
{
    // entering the series goes on to "&Gerar NFCe"; Tab from the button
    // itself (the series is the screen's first box) goes on to the number,
    // or Tab would go round between the two
    if (watched == edtSerie && event->type() == QEvent::FocusIn && BtnGerarNFCe->isEnabled()) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        // Qt sends FocusIn before it emits focusChanged, so m_focused still names the widget just
        // left. Tab from the button lands here and moves to the number; Shift+Tab from the number
        // takes the branch below, back to the button. Other reasons, such as the window becoming
        // active again, leave the focus on the series.
        if (why == Qt::TabFocusReason && m_focused == BtnGerarNFCe) {
            edtNFCe->setFocus(why);
            edtNFCe->selectAll();
        } else if (why == Qt::TabFocusReason || why == Qt::BacktabFocusReason || why == Qt::MouseFocusReason) {
            BtnGerarNFCe->setFocus(why);
        }
    }
    // the amount takes digits, "," and "." (as ","); Esc empties it
    if (watched == edtValor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            edtValor->clear();
            // Consumed here, since an Escape passed on to QDialog would close the whole form.
            return true;
        }
        const QString text = key->text();
        // Backspace, arrows, Tab and Ctrl shortcuts carry no printable character and pass through
        // to the box. Typing "12.5" gives "12,5", while a letter is dropped.
        if (text.size() == 1 && text[0].isPrint()) {
            const QChar c = text[0];
            if (c == u'.') {
                edtValor->insert(u","_s);
                return true;
            }
            if (!c.isDigit() && c != u',')
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Copies the three fee boxes into m_fee without checking them; AddFee decides what is acceptable.
void TfrmNFCeEscolar::takeFeeFields()
{
    m_fee.enrolment = edtMatricula->text();
    QString month = edtMensalidade->text();
    // "03/2024" becomes "032024", and an empty box, which still holds the mask's slash, becomes an
    // empty string.
    month.remove(u'/').remove(u'_');
    m_fee.month = month.trimmed();
    m_fee.amount = edtValor->text();
}

void TfrmNFCeEscolar::btnIncluirClick()
{
    takeFeeFields();
    m_fee.student = lblAluno->text();
    try {
        // Once the fee is added, both the rules' fields and the boxes are emptied for the next
        // one. After a refusal or an exception the boxes keep their text to be corrected.
        if (m_fee.AddFee()) {
            m_fee.ClearStudentFields();
            edtMatricula->clear();
            lblAluno->clear();
            edtMensalidade->clear();
            edtValor->clear();
            edtMatricula->setFocus();
        } else {
            // the refusal's field entered again, its text selected
            using F = nfce::NFCeSchoolFee::FeeField;
            // The rules name the field they refused; with None the focus stays where it is.
            switch (m_fee.refusedField) {
            case F::Student: formkeys::focusField(edtMatricula); break;
            case F::Month: formkeys::focusField(edtMensalidade); break;
            case F::Amount: formkeys::focusField(edtValor); break;
            case F::None: break;
            }
        }
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()), Tmsn::defaultCaption());
    }
    // Reached after success, refusal and error alike, so the grid and the buttons follow whatever
    // the rules now hold.
    showTotals();
}

void TfrmNFCeEscolar::btnLimparClick()
{
    // Only the items are cleared here; the student, month and amount boxes keep what was typed.
    m_fee.ClearItems();
    showTotals();
}

void TfrmNFCeEscolar::btnImpostosClick()
{
    m_fee.ComputeTaxes();
    showTotals();
}

// Redraws the grid, the totals and the enabled state together. Whatever changes the items or the
// taxes has to be followed by this call, or the screen and the generate button fall out of step
// with the rules.
void TfrmNFCeEscolar::showTotals()
{
    ShowItems(grdItens, m_console.dm().qrtmpItmNFe());
    const nfce::NoteTotals& t = m_console.totals;
    lblItens->setText(u"Itens: "_s + QString::number(m_fee.itemCount()));
    lblBCIcms->setText(t.baseIcms.format());
    lblVlIcms->setText(t.icms.format());
    lblVLIPI->setText(t.ipi.format());
    lblVLISS->setText(t.iss.format());
    // PIS, COFINS and the product total each add the goods' part and the services' part: 1,00 of
    // PIS on goods and 2,00 on services show as 3,00.
    lblVLPis->setText((t.pis + t.pisServicos).format());
    lblVLCofins->setText((t.cofins + t.cofinsServicos).format());
    lblProdutos->setText((t.produtos + t.servicos).format());
    lblDesconto->setText(t.desconto.format());
    lblTotal->setText(t.nota.format());
    // One answer opens or closes the identification, the recipient page and the button, so they
    // cannot disagree.
    const bool open = m_fee.CanGenerate();
    m_ident->setEnabled(open);
    m_dest->setEnabled(open);
    BtnGerarNFCe->setEnabled(open);
}

void TfrmNFCeEscolar::BtnGerarNFCeClick()
{
    // The recipient boxes are copied into the sale first, so Generate works on what is on the
    // screen now.
    recipient.take(m_fee.sale());
    try {
        if (m_fee.Generate(rgPagamento->checkedId(), true)) {
            // The boxes are filled again from the sale as Generate left it, before the form
            // closes.
            recipient.show(m_fee.sale());
            accept();
            return;
        }
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()), Tmsn::defaultCaption());
    }
    // Refreshed before the focus moves, because a box in a disabled group cannot take it.
    showTotals();
    // a refusal of the items or the recipient: its page and box entered
    RecipientBoxes::enterRefusedBox(this, pages, m_fee.sale().refusedBox);
}

} // namespace nfceui
