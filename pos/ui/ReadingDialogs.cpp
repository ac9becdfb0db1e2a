/*
 * Turns the answers typed in two small windows into plain values for the fiscal drivers.
 * installReadingWindows() wraps each window in a closure that creates it, shows it and copies the
 * answer out. In the memory window the chosen range kind sets the masks of both boxes, the event
 * filter checks a date as its box is left, and ok() gathers everything into m_request.
 */
#include "pos/ui/ReadingDialogs.h"

#include "core/Prompt.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("WJX Quorvel");

// The position in items becomes the button's id, so checkedId() can be read as an index: with
// "&DATA" first and "&REDUÇÃO" second, a reduction range is 1. items must not be empty, as button
// 0 is checked at the end.
QButtonGroup* radioGroup(QWidget* owner, QVBoxLayout* into, const QString& title, const QStringList& items)
{
    auto* box = new QGroupBox(title, owner);
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(owner);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], box);
        group->addButton(b, i);
        layout->addWidget(b);
    }
    // With one button checked from the start, checkedId() never gives ok() a -1.
    group->button(0)->setChecked(true);
    into->addWidget(box);
    return group;
}

} // namespace

TfrmLeituraMemoria::TfrmLeituraMemoria(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLeituraMemoria"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("MEMÓRIA FISCAL"), this);
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("font: bold 14px 'Arial';"));
    layout->addWidget(heading);
    rgTipo = radioGroup(this, layout, QStringLiteral("Tipo da Leitura"), {QStringLiteral("&DATA"), QStringLiteral("&REDUÇÃO")});
    rgMeio = radioGroup(this, layout, QStringLiteral("Meio para Saída"), {QStringLiteral("&FITA"), QStringLiteral("&MAGNÉTICO")});
    auto* bounds = new QGridLayout;
    txtInicial = new QLineEdit(this);
    txtInicial->setObjectName(QStringLiteral("txtInicial"));
    txtFinal = new QLineEdit(this);
    txtFinal->setObjectName(QStringLiteral("txtFinal"));
    bounds->addWidget(new QLabel(QStringLiteral("INICIAL"), this), 0, 0);
    bounds->addWidget(new QLabel(QStringLiteral("FINAL"), this), 0, 1);
    bounds->addWidget(txtInicial, 1, 0);
    bounds->addWidget(txtFinal, 1, 1);
    layout->addLayout(bounds);
    for (QLineEdit* box : {txtInicial, txtFinal}) {
        box->setInputMask(dateMask());
        box->setMaxLength(10);
        box->installEventFilter(this);
    }
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnCancelar = new QPushButton(QStringLiteral("CANCELAR"), this);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancelar);
    layout->addLayout(buttons);
    // idClicked comes only from the user's clicks, not from setChecked(), so the boxes get their
    // first masks in the loop above.
    connect(rgTipo, &QButtonGroup::idClicked, this, &TfrmLeituraMemoria::kindChosen);
    connect(btnOK, &QPushButton::clicked, this, &TfrmLeituraMemoria::ok);
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        m_request.confirmed = false;
        QDialog::reject();
    });
}

void TfrmLeituraMemoria::kindChosen(int kind)
{
    for (QLineEdit* box : {txtInicial, txtFinal}) {
        box->setInputMask(kind == 1 ? reductionMask() : dateMask());
        box->setMaxLength(kind == 1 ? 4 : 10);
    }
}

// Looks at the shown text without slashes and blanks: an untouched "__/__/____" leaves nothing and
// passes, while a 31st of February leaves digits but does not convert and is refused. Reduction
// counters pass unchecked.
bool TfrmLeituraMemoria::dateBoxAccepted(QLineEdit* box)
{
    if (rgTipo->checkedId() != 0)
        return true;
    const QString shown = box->displayText();
    QString digits = shown;
    digits.remove(u'/').remove(u'_');
    // a box left blank is taken as it is
    if (digits.trimmed().isEmpty() || QDate::fromString(shown, QStringLiteral("dd/MM/yyyy")).isValid())
        return true;
    prompts::info(QStringLiteral("Data Inválida"));
    box->setFocus();
    return false;
}

bool TfrmLeituraMemoria::eventFilter(QObject* watched, QEvent* e)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (dateBoxAccepted(box))
                focusNextChild();
            // Enter is swallowed even when the date is refused; passed on, it would reach the
            // dialog, which answers Enter by pressing a button.
            return true;
        }
    }
    if (box && e->type() == QEvent::FocusOut) {
        // Losing focus to the message box carries another reason, so the message cannot set itself
        // off again. The same goes for setFocus() in dateBoxAccepted(), which uses
        // OtherFocusReason.
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // leaving the box for another control of the dialog
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason)
            dateBoxAccepted(box);
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmLeituraMemoria::ok()
{
    m_request = FiscalMemoryRequest();
    m_request.rangeKind = rgTipo->checkedId();
    m_request.readingKind = rgMeio->checkedId();
    if (m_request.rangeKind == 1) {
        // text() drops the mask's blanks, so "12__" gives "12"; the dates below use displayText(),
        // which keeps day, month and year in their fixed places.
        m_request.firstReduction = txtInicial->text();
        m_request.lastReduction = txtFinal->text();
    } else {
        m_request.firstDate = zdialogs::dateBoxToDdmmyyyy(txtInicial->displayText());
        m_request.lastDate = zdialogs::dateBoxToDdmmyyyy(txtFinal->displayText());
    }
    m_request.confirmed = true;
    accept();
}

TFrmDatLeitZ::TFrmDatLeitZ(const QDate& today, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmDatLeitZ"));
    setWindowTitle(kCaption);
    // No close button is offered, and Esc ends in the empty reject(), so the window stays until
    // "Ok".
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Informe a data "), this);
    heading->setStyleSheet(QStringLiteral("color: blue; font: bold 14px 'Arial';"));
    layout->addWidget(heading);
    Data = new QDateEdit(today, this);
    Data->setObjectName(QStringLiteral("Data"));
    Data->setCalendarPopup(true);
    Data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    layout->addWidget(Data);
    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setDefault(true);
    layout->addWidget(btnOk);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
}

QDate TFrmDatLeitZ::chosen() const { return Data->date(); }

// shower is copied into both closures because they live on after this call. It must return only
// once the dialog is finished, as the answer is read straight after it. The lambdas return by
// value, so the answer outlives the dialog on the stack.
zdialogs::Windows installReadingWindows(std::function<void(QDialog&)> shower)
{
    if (!shower)
        shower = [](QDialog& d) { d.exec(); };
    zdialogs::Windows w;
    w.reading = [shower] {
        TfrmLeituraMemoria dialog;
        shower(dialog);
        return dialog.request();
    };
    w.zDate = [shower](const QDate& today) {
        TFrmDatLeitZ dialog(today);
        shower(dialog);
        return dialog.chosen();
    };
    return zdialogs::install(std::move(w));
}
