#include "pos/ui/TillCartDialogs.h"

#include "backoffice/general/Pickers.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "core/Prompt.h"

#include <QApplication>
#include <QGroupBox>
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
    if (!title.isEmpty())
        Titulo->setText(title);
    layout->addWidget(Titulo);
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
    Vlrbase->installEventFilter(this);
    edrefBase->installEventFilter(this);
    connect(edrefBase, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int at = edrefBase->cursorPosition();
        edrefBase->setText(t.toUpper());
        edrefBase->setCursorPosition(at);
    });
}

void TFrmPrecoBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Vlrbase->clear();
    edrefBase->clear();
    if (QWidget* p = parentWidget())
        move(p->window()->geometry().center() - rect().center());
    Vlrbase->setFocus();
}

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
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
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
        if (k->text() == QStringLiteral(".")) {
            Vlrbase->insert(QString(BasePriceEntry::typedCharacter(QLatin1Char('.'))));
            return true;
        }
    } else if (watched == edrefBase && enter) {
        if (!leaveValue())
            return true;
        m_answer = BasePriceAnswer{m_value, edrefBase->text().trimmed().toUpper()};
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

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

void uninstallCartDialogs()
{
    TillCartDialogs& d = TillCartDialogs::installed();
    d.basePrice = nullptr;
    d.saleUnit = nullptr;
    d.priceTable = nullptr;
}
