/*
 * Implements the base-price dialog and plugs the till's three cart dialogs into TillCartDialogs.
 * In the price dialog the event filter drives everything: it sends the value box through
 * leaveValue and the executor box through leaveExecutor, and a refusal puts the cursor back in the
 * box. Enter in the reference gathers the value, the reference and the last accepted executor into
 * m_answer, which the caller reads once the dialog has closed. The unit and price-table dialogs
 * pass their choice through the shared SaleUnitChoice instead.
 */
#include "pos/ui/TillCartDialogs.h"

#include "backoffice/general/Pickers.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/sales/NoteItems.h"
#include "core/Prompt.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

TFrmPrecoBase::TFrmPrecoBase(const QString& title, QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmPrecoBase"));
    auto* layout = new QVBoxLayout(this);
    Titulo = new QLabel(QStringLiteral("PREÇO DO PRODUTO"), this);
    Titulo->setObjectName(QStringLiteral("Titulo"));
    Titulo->setAlignment(Qt::AlignCenter);
    Titulo->setStyleSheet(QStringLiteral("font: bold 18px 'Arial';"));
    // An empty title keeps the default caption, which UseExecutor later recognises by its text.
    if (!title.isEmpty())
        Titulo->setText(title);
    layout->addWidget(Titulo);
    auto* executor = new QGroupBox(QStringLiteral("EXECUTOR"), this);
    auto* el = new QHBoxLayout(executor);
    edExecutor = new QLineEdit(executor);
    edExecutor->setObjectName(QStringLiteral("edExecutor"));
    edExecutor->setMaxLength(5);
    edExecutor->setFixedWidth(80);
    NomeExecutor = new QLabel(executor);
    NomeExecutor->setObjectName(QStringLiteral("NomeExecutor"));
    el->addWidget(edExecutor);
    el->addWidget(NomeExecutor, 1);
    layout->addWidget(executor);
    // The executor group is always built but stays hidden until UseExecutor is called, so a plain
    // price entry never shows it and its answer carries an empty executor.
    executor->hide();
    m_executorBox = executor;
    auto* value = new QGroupBox(QStringLiteral("&VALOR"), this);
    auto* vl = new QVBoxLayout(value);
    Vlrbase = new QLineEdit(value);
    Vlrbase->setObjectName(QStringLiteral("Vlrbase"));
    Vlrbase->setAlignment(Qt::AlignRight);
    vl->addWidget(Vlrbase);
    layout->addWidget(value);
    auto* reference = new QGroupBox(QStringLiteral("&REFERÊNCIA"), this);
    auto* rl = new QVBoxLayout(reference);
    edrefBase = new QLineEdit(reference);
    edrefBase->setObjectName(QStringLiteral("edrefBase"));
    rl->addWidget(edrefBase);
    layout->addWidget(reference);
    m_complementBox = reference;
    Vlrbase->installEventFilter(this);
    edrefBase->installEventFilter(this);
    edExecutor->installEventFilter(this);
    for (QLineEdit* box : {edrefBase, edExecutor})
        connect(box, &QLineEdit::textEdited, this, [box](const QString& t) {
            const int at = box->cursorPosition();
            box->setText(t.toUpper());
            box->setCursorPosition(at);
        });
}

// Call it before the dialog is shown. A title given by the caller is left alone; just the default
// one is widened to name services too.
void TFrmPrecoBase::UseExecutor(ExecutorLookup lookup)
{
    m_lookup = std::move(lookup);
    m_executorBox->show();
    // The cast holds because the constructor stores a QGroupBox in m_complementBox.
    static_cast<QGroupBox*>(m_complementBox)->setTitle(QStringLiteral("COMPLEMENTO DE DESCRIÇÃO"));
    if (Titulo->text() == QStringLiteral("PREÇO DO PRODUTO"))
        Titulo->setText(QStringLiteral("PREÇO DO PRODUTO/SERVIÇO"));
}

QString TFrmPrecoBase::ExecutorNotANumberText() { return noteitems::ExecutorCode::NotANumberText(); }

QString TFrmPrecoBase::ExecutorUnknownText() { return noteitems::ExecutorCode::UnknownText(); }

// Moves the focus itself in both cases, to the value when accepted and back to the executor box
// when refused, so its caller must swallow the key.
bool TFrmPrecoBase::leaveExecutor()
{
    const noteitems::ExecutorCode::Checked checked = noteitems::ExecutorCode::Check(edExecutor->text(), m_lookup);
    if (!checked.code.isEmpty())
        edExecutor->setText(checked.code);
    if (!checked.accepted()) {
        prompts::cancelBox(Prompt::Icon::Warning, checked.refusal);
        // A refusal that carries a code drops the executor accepted before, so its name does not
        // stand beside another code. A refusal without a code leaves the box, the name and
        // m_executor as they were.
        if (!checked.code.isEmpty()) {
            m_executor.clear();
            NomeExecutor->clear();
        }
        edExecutor->setFocus();
        return false;
    }
    m_executor = checked.code;
    NomeExecutor->setText(checked.name);
    Vlrbase->setFocus();
    return true;
}

// Each showing starts with empty value and reference boxes and the cursor in the value.
void TFrmPrecoBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Vlrbase->clear();
    edrefBase->clear();
    if (QWidget* p = parentWidget())
        move(p->window()->geometry().center() - rect().center());
    Vlrbase->setFocus();
}

// Refreshes m_value from the box. A zero is refused without a message, its text rewritten and
// selected; a text that is no number gets the notice and stays as typed, selected for retyping.
bool TFrmPrecoBase::leaveValue()
{
    QString rewritten;
    switch (BasePriceEntry::check(Vlrbase->text(), rewritten, m_value)) {
    case BasePriceEntry::Check::Accepted:
        Vlrbase->setText(rewritten);
        return true;
    case BasePriceEntry::Check::Zero:
        Vlrbase->setText(rewritten);
        Vlrbase->setFocus();
        Vlrbase->selectAll();
        return false;
    case BasePriceEntry::Check::NotANumber:
        break;
    }
    prompts::info(BasePriceEntry::invalidText());
    Vlrbase->setFocus();
    Vlrbase->selectAll();
    return false;
}

bool TFrmPrecoBase::eventFilter(QObject* watched, QEvent* event)
{
    // the value box is left for the reference by a click too: checked as
    // on Enter, a refused value takes the cursor back
    if (watched == edrefBase && event->type() == QEvent::FocusIn
        && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
        leaveValue();
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    // Tested before the boxes are told apart, so Esc works the same in all three. Clearing
    // m_answer makes answer() return nullopt, the sign that no price was given.
    if (k->key() == Qt::Key_Escape) {
        m_answer.reset();
        reject();
        return true;
    }
    if (watched == Vlrbase) {
        if (enter) {
            if (leaveValue())
                edrefBase->setFocus();
            return true;
        }
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            // leaving by Tab: the same check as Enter; a refused value keeps
            // the cursor in the box
            return !leaveValue();
        }
        if (k->text() == QStringLiteral(".")) {
            Vlrbase->insert(QString(BasePriceEntry::typedCharacter(QLatin1Char('.'))));
            return true;
        }
    } else if (watched == edExecutor && (enter || k->key() == Qt::Key_Tab)) {
        leaveExecutor();
        return true;
    } else if (watched == edrefBase && enter) {
        // The value is checked again at the end, so the answer is built from what the box holds
        // now and cannot be a refused value.
        if (!leaveValue())
            return true;
        m_answer = BasePriceAnswer{m_value, edrefBase->text().trimmed().toUpper(), m_executor};
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The dialogs live on the stack of each call, so their result is read before the function returns.
// The sale-unit function keeps a reference to nucleo, which must outlive the installation.
void installCartDialogs(TNucleo& nucleo)
{
    TillCartDialogs& d = TillCartDialogs::installed();
    d.basePrice = [](const QString& title) -> std::optional<BasePriceAnswer> {
        TFrmPrecoBase dialog(title, QApplication::activeWindow());
        pickers::shower()(dialog);
        return dialog.answer();
    };
    d.saleUnit = [&nucleo](const QString& productCode) {
        TfrmConversaoUND dialog(nucleo, SaleUnitChoice::instance(), QApplication::activeWindow());
        // With no units to offer the dialog is not shown and the answer is false. Otherwise the
        // result depends on whether the shared choice holds a unit after the dialog.
        if (!dialog.Acha_Unidades(productCode))
            return false;
        pickers::shower()(dialog);
        return !SaleUnitChoice::instance().unit.isEmpty();
    };
    d.priceTable = [](const QList<PriceTable>& tables) {
        TfrmSelecionaTabPreco dialog(tables, SaleUnitChoice::instance(), QApplication::activeWindow());
        pickers::shower()(dialog);
    };
}

// Run it before the TNucleo given to installCartDialogs is destroyed, since this drops the stored
// reference to it.
void uninstallCartDialogs()
{
    TillCartDialogs& d = TillCartDialogs::installed();
    d.basePrice = nullptr;
    d.saleUnit = nullptr;
    d.priceTable = nullptr;
}
