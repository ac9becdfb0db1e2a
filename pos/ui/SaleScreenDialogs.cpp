/*
 * Runs the small keyboard-driven dialogs of a sale. SingleEntryDialog turns the keys of its one
 * edit into calls of enter(), escape() and otherKey(), and the dialogs derived from it decide
 * there whether to accept, reject or stay open. The discount, exchange and price dialogs handle
 * their keys themselves. Answers are kept in the dialog for the caller to read, or written
 * straight into the sale or the core object, which must therefore outlive the dialog. Checks on
 * what was typed are mostly left to the rules objects and to the saledialogs functions.
 */
#include "pos/ui/SaleScreenDialogs.h"

#include "backoffice/sales/TdtmVenda.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "core/access/LoginSession.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"
#include "pos/SaleScreenRules.h"
#include "pos/TillCore.h"
#include "pos/TillSale.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("WJX Quorvel");

QLabel* title(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    return l;
}

// The main Return key and the keypad's Enter have different Qt codes; both confirm.
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The keys an amount edit lets through: Backspace, Enter, "%", ",", "." and
// the digits ("." becomes ","); false for a key that is dropped.
} // namespace

// ---------------------------------------------------------------- one edit

SingleEntryDialog::SingleEntryDialog(const QString& titleText, const QString& label, int maxLength, QWidget* parent)
    : QDialog(parent, Qt::Tool)
{
    setWindowTitle(kCaption);
    auto* box = new QVBoxLayout(this);
    box->addWidget(title(titleText, this));
    if (!label.isEmpty())
        box->addWidget(new QLabel(label, this));
    edit = new QLineEdit(this);
    edit->setStyleSheet(QStringLiteral("background: yellow; font-size: 14pt;"));
    // A length of 0 leaves QLineEdit's own limit in place, as the item number and the pre-sale
    // card do.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->installEventFilter(this);
    box->addWidget(edit);
    edit->setFocus();
}

// Returning true swallows a key and false lets the edit have it. The order matters: Enter, Esc and
// the derived dialog's own keys are looked at before the digit test, which would otherwise drop
// them, since none of them types a digit.
bool SingleEntryDialog::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == edit && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (isEnter(k->key())) {
            // enter() gets the text as typed, spaces included, and may close the dialog. Whether
            // it did is seen below only from the dialog's visibility, so an enter() that wants
            // another try simply returns without accept() or reject().
            enter(edit->text());
            // a value refused leaves the dialog open with the value selected:
            // what is typed next replaces it instead of being added to it
            // (a full box would take no more keys)
            if (isVisible())
                formkeys::focusField(edit);
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            escape();
            return true;
        }
        // A derived dialog returns true here for a key it has dealt with, as the returned-item
        // dialog does for F5.
        if (otherKey(k->key()))
            return true;
        // These keys type no digit, so the test below would drop them and the cashier could not
        // correct the entry.
        if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Left || k->key() == Qt::Key_Right || k->key() == Qt::Key_Delete)
            return false;
        // only digits reach the edit
        return !(k->text().size() == 1 && k->text()[0].isDigit());
    }
    return QDialog::eventFilter(watched, e);
}

// ---------------------------------------------------------------- DESCONTO

TfrmDesconto2016::TfrmDesconto2016(saledialogs::CouponDiscount rules, Money itemDiscounts, QWidget* parent)
    : QDialog(parent), m_rules(std::move(rules)), m_itemDiscounts(itemDiscounts)
{
    setObjectName(QStringLiteral("frmDesconto2016"));
    setWindowTitle(kCaption);
    auto* box = new QVBoxLayout(this);
    box->addWidget(title(QStringLiteral("DESCONTO"), this));
    auto* grid = new QGridLayout;
    int row = 0;
    // Adds one caption and value line per call; row is captured by reference and moves on only
    // after the value is placed, so both land on the same line.
    auto pair = [&](const QString& caption) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        auto* value = new QLabel(this);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(value, row++, 1);
        return value;
    };
    lblSubTotal = pair(QStringLiteral("SUB-TOTAL:"));
    lblDescontoNota = pair(QStringLiteral("DESC.NOTA:"));
    lblDescontoItens = pair(QStringLiteral("DESC.ITENS:"));
    lblAcrescimo = pair(QStringLiteral("ACRÉSCIMO:"));
    lblAcrescimoItens = pair(QStringLiteral("ACRÉS.ITENS:"));
    lblTotal = pair(QStringLiteral("TOTAL:"));
    lblPercDesc = pair(QStringLiteral("DESC %:"));
    box->addLayout(grid);
    // the groups' "&" marks their keys (Alt+D, Alt+A), never shown
    auto group = [&](const QString& caption) {
        auto* g = new QGroupBox(caption, this);
        auto* edit = new QLineEdit(QStringLiteral("0,00"), g);
        (new QVBoxLayout(g))->addWidget(edit);
        box->addWidget(g);
        return edit;
    };
    VlrDesc = group(QStringLiteral("&DESCONTO"));
    vlrAcrescimo = group(QStringLiteral("&ACRÉSCIMO"));
    auto* buttons = new QHBoxLayout;
    btnOk = new QPushButton(QStringLiteral("&OK"), this);
    btnCancelar = new QPushButton(QStringLiteral("&CANCELAR"), this);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancelar);
    box->addLayout(buttons);
    // the form's name, as every form of the program shows it, the caller
    // fills (it holds the core object)
    statusBar = new QStatusBar(this);
    box->addWidget(statusBar);
    for (QWidget* w : {static_cast<QWidget*>(VlrDesc), static_cast<QWidget*>(vlrAcrescimo), static_cast<QWidget*>(btnOk),
                       static_cast<QWidget*>(btnCancelar)})
        w->installEventFilter(this);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmDesconto2016::cancel);
    // After Enter the box holds the accepted amount and m_takenDiscount holds the same text, so OK
    // does not take it again. Typing afterwards makes the two differ, and OK runs the check once
    // more. A refusal returns before accept(), which keeps the dialog open.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        // the edit the cashier is in is taken first, unless its value was
        // taken already (and its authorisation given once)
        if (VlrDesc->isEnabled() && VlrDesc->text() != m_takenDiscount && !leaveDiscount())
            return;
        // A discount other than zero, taken just above, has disabled this box, so the surcharge is
        // then skipped in the same click.
        if (vlrAcrescimo->isEnabled() && vlrAcrescimo->text() != m_takenSurcharge && !leaveSurcharge())
            return;
        accept();
    });
    // Both boxes start from what the rules object already holds, replacing the "0,00" they were
    // created with.
    VlrDesc->setText(m_rules.discount().format(u"#######0.00"));
    vlrAcrescimo->setText(m_rules.surcharge().format(u"#######0.00"));
    vlrAcrescimo->setEnabled(!m_itemDiscounts.isPositive());
    showValues();
    // Item discounts as a share of the base: 5.00 on a base of 50.00 gives 500 / 50 = 10.00. A
    // zero base shows 0.00 instead of dividing by zero. leaveDiscount() later replaces this figure
    // with the percent of the rules object.
    lblPercDesc->setText(
        (m_rules.base().isZero() ? Money() : m_itemDiscounts.mul(Money::fromUnits(100)).div(m_rules.base())).format(u"0.00"));
    VlrDesc->setFocus();
}

// Every figure is read afresh from m_rules, so this has to run after EnterDiscount() or
// EnterSurcharge(), not before.
void TfrmDesconto2016::showValues()
{
    auto f = [](Money v) { return v.format(u"###,###,##0.00"); };
    lblSubTotal->setText(f(m_rules.base()));
    lblDescontoNota->setText(f(Money()));
    lblDescontoItens->setText(f(m_rules.discount()));
    lblAcrescimo->setText(f(Money()));
    lblAcrescimoItens->setText(f(m_rules.surcharge()));
    lblTotal->setText(f(m_rules.total()));
}

// Undoes nothing in m_rules: amounts already taken with Enter stay there, so the caller has to go
// by the dialog's result.
void TfrmDesconto2016::cancel()
{
    reject();
}

// Hands the typed text to the rules object, which returns the amount to use or nothing when it
// refuses. True means the amount was taken and focus may move on; false means the cashier stays in
// the box. The percent label is refreshed in both cases.
bool TfrmDesconto2016::leaveDiscount()
{
    const std::optional<Money> v = m_rules.EnterDiscount(VlrDesc->text());
    lblPercDesc->setText(m_rules.percent().format(u"0.00"));
    if (!v) {
        // the box back at zero, selected, so what is typed next replaces it
        showValues();
        inputboxes::refuseMoney(VlrDesc, Money().format(u"0.00"));
        return false;
    }
    VlrDesc->setText(v->format(u"######0.00"));
    // Copied from the box after formatting, not from what was typed: OK compares it with the box,
    // and a typed "5" kept here would differ from the formatted amount and be taken a second time.
    m_takenDiscount = VlrDesc->text();
    // a sale gets a discount or a surcharge, not both
    vlrAcrescimo->setEnabled(v->isZero());
    showValues();
    return true;
}

// Mirror of leaveDiscount(): an amount other than zero disables the discount box, and going back
// to zero enables it again.
bool TfrmDesconto2016::leaveSurcharge()
{
    const std::optional<Money> v = m_rules.EnterSurcharge(vlrAcrescimo->text());
    if (!v) {
        // The refused text is handed back as typed, where leaveDiscount() hands over a zero.
        inputboxes::refuseMoney(vlrAcrescimo, vlrAcrescimo->text());
        return false;
    }
    vlrAcrescimo->setText(v->format(u"######0.00"));
    m_takenSurcharge = vlrAcrescimo->text();
    VlrDesc->setEnabled(v->isZero());
    showValues();
    return true;
}

// Installed on both edits and both buttons, so Esc cancels from each of them, while F4 cancels
// only from the edits. In the edits, keys other than these and Enter go to moneyKey(), whose
// result decides whether the key is swallowed; "%" is passed as an extra character.
bool TfrmDesconto2016::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape || (k->key() == Qt::Key_F4 && (watched == VlrDesc || watched == vlrAcrescimo))) {
            cancel();
            return true;
        }
        if (watched == VlrDesc) {
            if (isEnter(k->key())) {
                if (!leaveDiscount())
                    return true;
                // A discount other than zero leaves the surcharge box disabled, so focus goes
                // straight to OK; with zero, the cashier moves on to the surcharge.
                if (VlrDesc->text() != u"0,00" || !vlrAcrescimo->isEnabled())
                    btnOk->setFocus();
                else
                    vlrAcrescimo->setFocus();
                return true;
            }
            return inputboxes::moneyKey(VlrDesc, k, false, QStringLiteral("%"));
        }
        if (watched == vlrAcrescimo) {
            if (isEnter(k->key())) {
                if (leaveSurcharge())
                    btnOk->setFocus();
                return true;
            }
            return inputboxes::moneyKey(vlrAcrescimo, k, false, QStringLiteral("%"));
        }
    }
    return QDialog::eventFilter(watched, e);
}

// ---------------------------------------------------------------- CANCELAR ITEM

TfrmCancelaItem::TfrmCancelaItem(SaleScreenRules& rules, QWidget* parent)
    : SingleEntryDialog(QStringLiteral("CANCELAR ITEM"), QStringLiteral("Informe o Número do Item a ser cancelado"), 0, parent),
      m_rules(rules)
{
}

// m_item holds the number to cancel, and 0 stands for no item. It is set before the dialog closes,
// so the caller finds it ready. Only an item already cancelled allows another try; the other
// refusals close the dialog as rejected.
void TfrmCancelaItem::enter(const QString& text)
{
    switch (m_rules.CheckItemToCancel(text)) {
    case SaleScreenRules::ItemCheck::Cancel:
        m_item = text.trimmed().toInt();
        accept();
        break;
    case SaleScreenRules::ItemCheck::AlreadyCancelled:
        // the dialog stays for another number
        m_item = 0;
        break;
    case SaleScreenRules::ItemCheck::Closed:
    case SaleScreenRules::ItemCheck::NotNumber:
    case SaleScreenRules::ItemCheck::Missing:
        m_item = 0;
        reject();
        break;
    }
}

void TfrmCancelaItem::escape()
{
    m_item = 0;
    reject();
}

// ---------------------------------------------------------------- returned item

TfrmInformarItemDevolvido::TfrmInformarItemDevolvido(SaleScreenRules& rules, std::function<QString()> search, QWidget* parent)
    : TfrmInformarItemDevolvido(
          [&rules](const QString& code) {
              // rules is captured by reference and used at each Enter, so the caller's object has
              // to live as long as the dialog. Each code is entered with a quantity of one.
              rules.ChecaCodigo(code, QStringLiteral("E"), Money::fromUnits(1), Money(), Money(), 1);
          },
          [&rules, search = std::move(search)] {
              // Set before the search runs, so the search already sees this mode; it is not set
              // back here.
              rules.sale().dialogMode = 2;
              return search ? search() : QString();
          },
          parent)
{
}

TfrmInformarItemDevolvido::TfrmInformarItemDevolvido(std::function<void(const QString&)> enterReturned,
                                                     std::function<QString()> search, QWidget* parent)
    : SingleEntryDialog(QStringLiteral("INFORME O ITEM A SER DEVOLVIDO"), QStringLiteral("F5 - PESQUISAR"), 20, parent),
      m_enter(std::move(enterReturned)), m_search(std::move(search))
{
    edit->clear();
}

// Does not close the dialog: each Enter hands over one code and empties the box, so several items
// can be returned in a row. Blank text is ignored. The key filter lets only digits through, but a
// code brought in by the F5 search may hold letters, and toUpper() evens out their case.
void TfrmInformarItemDevolvido::enter(const QString& text)
{
    if (!text.trimmed().isEmpty() && m_enter)
        m_enter(text.trimmed().toUpper());
    edit->clear();
    edit->setFocus();
}

bool TfrmInformarItemDevolvido::otherKey(int key)
{
    if (key != Qt::Key_F5)
        return false;
    // setText() bypasses the key filter, though a result longer than the box's 20 characters is
    // cut. An empty result also clears what was typed before. The code found is only entered once
    // Enter is pressed.
    if (m_search)
        edit->setText(m_search());
    edit->setFocus();
    return true;
}

// ---------------------------------------------------------------- MOTIVO DA TROCA

TfrmMotivoTroca::TfrmMotivoTroca(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setWindowTitle(kCaption);
    auto* box = new QVBoxLayout(this);
    box->addWidget(title(QStringLiteral("MOTIVO DA TROCA"), this));
    auto* kind = new QHBoxLayout;
    kind->addWidget(new QLabel(QStringLiteral("TIPO:"), this));
    cmgTipoTroca = new QComboBox(this);
    // The order counts: the OK button tells the two kinds apart by index, with 1 meaning "Avaria".
    cmgTipoTroca->addItems({QStringLiteral("Cortesia"), QStringLiteral("Avaria")});
    cmgTipoTroca->setCurrentIndex(0);
    kind->addWidget(cmgTipoTroca);
    box->addLayout(kind);
    memMotivoTroca = new QTextEdit(this);
    memMotivoTroca->setAcceptRichText(false);
    memMotivoTroca->installEventFilter(this);
    box->addWidget(memMotivoTroca);
    auto* buttons = new QHBoxLayout;
    btnOk = new QPushButton(QStringLiteral("&OK (F2)"), this);
    btnCancel = new QPushButton(QStringLiteral("&Canc. (Esc)"), this);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    box->addLayout(buttons);
    // ExchangeReason() gets the kind and the text and may give no reason back; the dialog then
    // stays open with the text untouched. Closing with accept() therefore means m_reason is set.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        m_reason = saledialogs::ExchangeReason(cmgTipoTroca->currentIndex() == 1, memMotivoTroca->toPlainText());
        if (m_reason)
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        // Cleared so that a dialog shown again after an accepted reason does not hand out the old
        // one when it is cancelled.
        m_reason.reset();
        reject();
    });
    memMotivoTroca->setFocus();
}

// F2 and Esc go through click(), so keys and buttons share one path. Enter is left alone and
// starts a new line in the text.
bool TfrmMotivoTroca::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == memMotivoTroca && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_F2) {
            btnOk->click();
            return true;
        }
        if (key == Qt::Key_Escape) {
            btnCancel->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// ---------------------------------------------------------------- pre-sale card

TfrmPedeIDPrevenda::TfrmPedeIDPrevenda(TNucleo& nucleo, const QString& systemName, QWidget* parent)
    : SingleEntryDialog(QStringLiteral("INFORME O NÚMERO\nDA PRÉ-VENDA"), QString(), 0, parent), m_nucleo(nucleo),
      m_system(systemName)
{
    setWindowTitle(QStringLiteral("Pré-Venda"));
}

// One query serves two opposite questions. For "CAIXA" the card must belong to an open pre-sale;
// for other systems it must be free. With card 15 on an open pre-sale, the till goes on and the
// others are refused; once that pre-sale has its coupon or is cancelled, it is the other way
// round.
void TfrmPedeIDPrevenda::enter(const QString& text)
{
    const QString card = text.trimmed();
    // Enter on an empty box neither closes the dialog nor shows a message.
    if (card.isEmpty())
        return;
    const auto row = db::fetchOne(m_nucleo.conexao().GetAdoConnection(),
                                  QStringLiteral("Select Numnfi, Dtanfi, Codloj from Notven Where InfAdicional5 = ? and cupom = 0 "
                                                 "and cancelado = 0 and status = 1"),
                                  {card});
    if (m_system == u"CAIXA") {
        if (row) {
            // At the till the result is the document number found through the card, not the card
            // itself.
            m_number = row->value(0).toString();
            accept();
            return;
        }
        prompts::cancelBox(Prompt::Icon::Warning,
                           QStringLiteral("NÚMERO DE PRÉ-VENDA NÃO LOCALIZADO!!!\r\n\r\nFAVOR VERIFIQUE A NUMERAÇÃO DO CARTÃO"));
    } else {
        if (!row) {
            // Here no document was found, so the result is the card number as typed.
            m_number = card;
            accept();
            return;
        }
        prompts::cancelBox(Prompt::Icon::Warning,
                           QStringLiteral("NÚMERO DE PRÉ-VENDA JÁ UTILIZADO!!!\r\n\r\nFAVOR UTILIZE OUTRA NUMERAÇÃO OU\r\n"
                                          "SOLICITE AO CAIXA A LIBERAÇÃO DESTA NUMERAÇÃO"));
    }
    // Both refusals end here, with the dialog still open for another card.
    edit->setFocus();
}

// ---------------------------------------------------------------- SELEÇÃO DE PREÇO

TfrmSelecaoPreco::TfrmSelecaoPreco(const QSqlRecord& product, const QString& description, TillSale& sale, bool askWholesaleRight,
                                   saledialogs::AccessRequest requestAccess, QWidget* parent)
    : TfrmSelecaoPreco(product, description, sale.saleType, askWholesaleRight, std::move(requestAccess), parent)
{
}

TfrmSelecaoPreco::TfrmSelecaoPreco(const QSqlRecord& product, const QString& description, QString& priceTable,
                                   bool askWholesaleRight, saledialogs::AccessRequest requestAccess, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_product(product), m_saleType(priceTable),
      m_askRight(askWholesaleRight), m_requestAccess(std::move(requestAccess))
{
    setWindowTitle(kCaption);
    auto* box = new QVBoxLayout(this);
    box->addWidget(title(QStringLiteral("SELEÇÃO DE PREÇO"), this));
    lblProduto = new QLabel(description, this);
    box->addWidget(lblProduto);
    // Rounds to cents first and only then shows four decimals, so a stored 12.345 appears as 12.35
    // followed by two zeros.
    auto price = [&](const char* column) {
        return Money::fromDb(product.value(QString::fromLatin1(column))).rounded(2, Money::Rounding::HalfAwayFromZero).format(u"0.0000");
    };
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("VAREJO (F5)"), this), 0, 0);
    grid->addWidget(lblPVarejo = new QLabel(price("PrecoVenda"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("ATACADO (F6)"), this), 1, 0);
    grid->addWidget(lblPAtacado = new QLabel(price("PrecoVenda2"), this), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("ESPECIAL (F7)"), this), 2, 0);
    grid->addWidget(lblPEspecial = new QLabel(price("PrecoVenda3"), this), 2, 1);
    // the same choices by touch
    const QList<QPair<QPushButton**, int>> buttons{{&btnVarejo, Qt::Key_F5}, {&btnAtacado, Qt::Key_F6}, {&btnEspecial, Qt::Key_F7}};
    // Each row's button lands beside its price, because the list follows the order of the grid
    // rows. The member pointer is filled through its address, and the key is captured by value, so
    // each button keeps its own.
    for (int row = 0; row < buttons.size(); ++row) {
        auto* b = new QPushButton(QStringLiteral("OK"), this);
        // Without this a tap would move the focus to the button, away from the dialog, whose
        // keyPressEvent() handles F5 to F7.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(90, 48);
        grid->addWidget(b, row, 2);
        *buttons.at(row).first = b;
        connect(b, &QPushButton::clicked, this, [this, key = buttons.at(row).second] { choose(key); });
    }
    box->addLayout(grid);
    setFocusPolicy(Qt::StrongFocus);
}

// Shows the prices raised by a percentage: 10 gives a factor of 1.10, so 20.00 appears as 22.00.
// It starts from the stored prices, not the labels, so a second call replaces the first margin
// instead of adding to it. Only the labels change; choose() still tests the stored prices.
void TfrmSelecaoPreco::SetPriceMargin(Money percent)
{
    constexpr auto halfUp = Money::Rounding::HalfAwayFromZero;
    const Money factor = Money::fromUnits(1) + percent.divInt(100, halfUp);
    auto price = [&](const char* column) {
        return Money::fromDb(m_product.value(QString::fromLatin1(column))).mul(factor, halfUp).rounded(2, halfUp).format(u"0.0000");
    };
    lblPVarejo->setText(price("PrecoVenda"));
    lblPAtacado->setText(price("PrecoVenda2"));
    lblPEspecial->setText(price("PrecoVenda3"));
}

// Asks for the right only when the dialog was told to. Without a request function the answer is a
// refusal, not a pass. Wholesale and special prices depend on the same right; priceName only
// changes the message.
bool TfrmSelecaoPreco::authorised(const QString& priceName)
{
    if (!m_askRight)
        return true;
    if (m_requestAccess && m_requestAccess(2, 7, QStringLiteral("GeralAutorizarVendanoAtacado")))
        return true;
    prompts::cancelBox(Prompt::Icon::Warning,
                       QStringLiteral("AUTORIZAÇÃO NEGADA\r\n\r\nVOCÊ NÃO POSSUI AUTORIZAÇÃO PARA REALIZAR VENDAS COM ") + priceName);
    return false;
}

void TfrmSelecaoPreco::keyPressEvent(QKeyEvent* e)
{
    // a key must choose: Esc does not leave
    choose(e->key());
}

// Shared by the keys and the touch buttons. Retail is taken without a check. The other two need a
// price above zero, tested first so that nobody is asked to authorise a price the product lacks;
// with no such price the key does nothing. A refused right leaves both the sale type and the
// dialog as they were.
void TfrmSelecaoPreco::choose(int key)
{
    auto positive = [&](const char* column) { return Money::fromDb(m_product.value(QString::fromLatin1(column))).isPositive(); };
    switch (key) {
    case Qt::Key_F5:
        m_saleType = QStringLiteral("VAREJO");
        accept();
        return;
    case Qt::Key_F6:
        if (positive("PrecoVenda2") && authorised(QStringLiteral("PREÇO ATACADO"))) {
            m_saleType = QStringLiteral("ATACADO");
            accept();
        }
        return;
    case Qt::Key_F7:
        if (positive("PrecoVenda3") && authorised(QStringLiteral("PREÇO ESPECIAL"))) {
            m_saleType = QStringLiteral("ESPECIAL");
            accept();
        }
        return;
    default:
        return;
    }
}

// ---------------------------------------------------------------- CPF/CNPJ

TfrmSolicitaDocCliente::TfrmSolicitaDocCliente(TNucleo& nucleo, QWidget* parent)
    : SingleEntryDialog(QStringLiteral("CPF/CNPJ CONSUMIDOR"), QString(), 14, parent), m_nucleo(nucleo)
{
}

// An empty entry is a proper answer: it clears the document and accepts, so the sale goes on
// without one. A valid document is stored without surrounding spaces. Every other result keeps the
// dialog open. The limit of 14 characters fits the digits of a CNPJ, the longer of the two
// documents.
void TfrmSolicitaDocCliente::enter(const QString& text)
{
    switch (saledialogs::CheckConsumerDocument(text)) {
    case saledialogs::DocumentCheck::Empty:
        m_nucleo.SetCustomerDocument(QString());
        accept();
        break;
    case saledialogs::DocumentCheck::Valid:
        m_nucleo.SetCustomerDocument(text.trimmed());
        accept();
        break;
    default:
        edit->setFocus();
        break;
    }
}

// Clears the document as an empty entry does, but rejects, so only the dialog's result tells the
// two apart.
void TfrmSolicitaDocCliente::escape()
{
    m_nucleo.SetCustomerDocument(QString());
    reject();
}

// ---------------------------------------------------------------- salesperson

TfrmSolicitaIdVendedor::TfrmSolicitaIdVendedor(TNucleo& nucleo, TillSale& sale, QWidget* parent)
    : SingleEntryDialog(QStringLiteral("INFORME O VENDEDOR"), QString(), 5, parent), m_nucleo(nucleo), m_sale(sale)
{
}

void TfrmSolicitaIdVendedor::enter(const QString& text)
{
    const std::optional<QString> code = saledialogs::SalespersonCode(text);
    // The lookup runs only for a code that passed SalespersonCode(). An empty name thus covers
    // both a malformed code and one without an employee name, and past the check below code is
    // sure to hold a value.
    const QString name = code ? tillcore::GetEmployeeShortName(m_nucleo, *code) : QString();
    if (name.isEmpty()) {
        prompts::error(QStringLiteral("ID INVÁLIDO\r\n\r\nO ID INFORMADO É INVÁLIDO, FAVOR VERIFIQUE O MESMO."));
        edit->setFocus();
        return;
    }
    // Code and name are written together and only after the check, so a refused entry leaves the
    // sale's salesperson unchanged.
    m_sale.salespersonCode = *code;
    m_sale.salespersonName = name;
    accept();
}

// Esc also removes a salesperson chosen earlier in this sale, not just the current entry.
void TfrmSolicitaIdVendedor::escape()
{
    m_sale.salespersonCode.clear();
    m_sale.salespersonName.clear();
    reject();
}

// ---------------------------------------------------------------- rating

TfrmAvaliacaoVendedor::TfrmAvaliacaoVendedor(TNucleo& nucleo, const QString& store, const QString& number, int status,
                                             const QDate& date, QWidget* parent)
    : SingleEntryDialog(QStringLiteral("AVALIAÇÃO DO ATENDIMENTO"), QStringLiteral("Aguarde o Cliente Avaliar de 1 a 10"), 2, parent),
      m_nucleo(nucleo), m_store(store), m_number(number), m_status(status), m_date(date)
{
    setStyleSheet(QStringLiteral("QDialog { background: navy; } QLabel { color: white; }"));
    // layout() is the box built by the base constructor, so the hint goes below the edit.
    layout()->addWidget(new QLabel(QStringLiteral("ESC - Cancelar"), this));
    // Hides the customer's rating on the screen while it is typed.
    edit->setEchoMode(QLineEdit::Password);
}

// The rating is saved at once, before the dialog closes, so the caller has nothing left to store.
// An entry out of range is cleared and asked for again; the box takes two characters, enough for
// "10".
void TfrmAvaliacaoVendedor::enter(const QString& text)
{
    const std::optional<int> rating = saledialogs::Rating(text);
    if (!rating) {
        prompts::info(saledialogs::RatingRangeText());
        edit->clear();
        edit->setFocus();
        return;
    }
    TdtmVenda(m_nucleo).SetDocumentRating(m_store, m_number, *rating, m_status, m_date);
    accept();
}

// ---------------------------------------------------------------- help

QList<std::pair<QString, QString>> TFrmAjuda::CodeBoxKeys()
{
    return {{QStringLiteral("*"), QStringLiteral("QUANTIDADE DO PRÓXIMO ITEM (DIGITE A QUANTIDADE E *)")},
            {QStringLiteral("#"), QStringLiteral("LIGA/DESLIGA O ECF NESTA VENDA")},
            {QStringLiteral("ENTER"), QStringLiteral("CÓDIGO DO ITEM; SEM CÓDIGO, EFETIVA A VENDA")},
            {QStringLiteral("ESC"), QStringLiteral("SAIR DO CAIXA (DIREITO DO SUPERVISOR)")},
            {QStringLiteral("END"), QStringLiteral("FECHAR O PROGRAMA (DIREITO DO SUPERVISOR)")}};
}

TFrmAjuda::TFrmAjuda(QWidget* parent, const QStringList& functionKeys) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Perolax Marlune"));
    auto* box = new QVBoxLayout(this);
    box->addWidget(title(QStringLiteral("TECLAS DE AJUDA"), this));
    auto* grid = new QGridLayout;
    int row = 0;
    QList<std::pair<QString, QString>> more;
    // Used only when no captions are given, so the fixed keys and the workstation's map never
    // appear together.
    if (functionKeys.isEmpty()) {
        // a caller without a key map of its own: the fixed main keys
        more = {{QStringLiteral("F5"), QStringLiteral("CONSULTA DE PRODUTOS")},
                {QStringLiteral("F7"), QStringLiteral("FECHAR CUPOM FISCAL")},
                {QStringLiteral("F3"), QStringLiteral("ABRIR CUPOM FISCAL")},
                {QStringLiteral("F2"), QStringLiteral("DESCONTO CUPOM FISCAL")},
                {QStringLiteral("N"), QStringLiteral("COMANDOS FISCAIS")}};
    }
    // with the workstation's map, each function key once, with what it does
    // here: the fixed panels named F2, F3, F5 and F7 with other meanings
    // than the map gives them (F7 "FECHAR CUPOM FISCAL" beside F7 "FORMA DE
    // PAGAMENTO") and "N", which the code box takes as a letter
    for (const QString& caption : functionKeys) {
        // Splits at the first separator: "F7 - FORMA DE PAGAMENTO" has it at 2, giving the key
        // "F7" and, from position 5, the text. Later separators stay in the text. A caption
        // without a separator (-1) or without a key (0) is left out, as is one with an empty text
        // or "DESATIVADO".
        const qsizetype dash = caption.indexOf(QStringLiteral(" - "));
        if (dash > 0 && !caption.mid(dash + 3).trimmed().isEmpty() && caption.mid(dash + 3).trimmed() != u"DESATIVADO")
            more.append({caption.left(dash), caption.mid(dash + 3).trimmed()});
    }
    // Appended whichever source filled the list, so the code box's keys close it.
    more << CodeBoxKeys();
    for (const auto& [k, text] : more) {
        auto* key = new QLabel(k, this);
        key->setStyleSheet(QStringLiteral("font-weight: bold; background: navy; color: white; padding: 4px;"));
        grid->addWidget(key, row, 0);
        // row moves on only with this second label, which keeps each key and its text on one line.
        grid->addWidget(new QLabel(text, this), row++, 1);
    }
    box->addLayout(grid);
}

void TFrmAjuda::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape)
        reject();
    else
        QDialog::keyPressEvent(e);
}
