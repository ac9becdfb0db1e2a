#include "core/forms/ui/TfrmPadrao.h"

#include "core/Prompt.h"
#include "core/forms/ui/FormFrame.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

QPushButton* button(QWidget* parent, QHBoxLayout* row, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    // the ten buttons fit the form's width
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&'))) + 16);
    row->addWidget(b);
    return b;
}

} // namespace

TfrmPadrao::TfrmPadrao(QWidget* parent) : QDialog(parent), m_rules(m_dts)
{
    setObjectName(QStringLiteral("frmPadrao"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    pnlBarra = new QFrame(this);
    pnlBarra->setObjectName(QStringLiteral("pnlBarra"));
    pnlBarra->setStyleSheet(QStringLiteral(
        "#pnlBarra { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #003c78, stop:1 #8cb4e6); }"));
    auto* bar = new QHBoxLayout(pnlBarra);
    lblNomeAplicacao = new QLabel(QStringLiteral("WJX CADASTRO BASE"), pnlBarra);
    lblNomeAplicacao->setObjectName(QStringLiteral("lblNomeAplicacao"));
    lblNomeAplicacao->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 14pt;"));
    bar->addWidget(lblNomeAplicacao);
    layout->addWidget(pnlBarra);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("body"));
    layout->addWidget(m_body, 1);

    grpBotoes = new QGroupBox(this);
    grpBotoes->setObjectName(QStringLiteral("grpBotoes"));
    auto* row = new QHBoxLayout(grpBotoes);
    btnPrimeiro = button(grpBotoes, row, "btnPrimeiro", QStringLiteral("|<"));
    btnAnterior = button(grpBotoes, row, "btnAnterior", QStringLiteral("<"));
    btnProximo = button(grpBotoes, row, "btnProximo", QStringLiteral(">"));
    btnUltimo = button(grpBotoes, row, "btnUltimo", QStringLiteral(">|"));
    row->addStretch();
    btnNovo = button(grpBotoes, row, "btnNovo", QStringLiteral("&Novo"));
    btnEditar = button(grpBotoes, row, "btnEditar", QStringLiteral("E&ditar"));
    btnCancelar = button(grpBotoes, row, "btnCancelar", QStringLiteral("C&ancelar"));
    btnExcluir = button(grpBotoes, row, "btnExcluir", QStringLiteral("&Excluir"));
    btnConfirmar = button(grpBotoes, row, "btnConfirmar", QStringLiteral("&Confirmar"));
    btnFechar = button(grpBotoes, row, "btnFechar", QStringLiteral("&Fechar"));
    layout->addWidget(grpBotoes);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    layout->addWidget(StatusBar1);

    connect(btnPrimeiro, &QPushButton::clicked, this, [this] { btnPrimeiroClick(); });
    connect(btnAnterior, &QPushButton::clicked, this, [this] { btnAnteriorClick(); });
    connect(btnProximo, &QPushButton::clicked, this, [this] { btnProximoClick(); });
    connect(btnUltimo, &QPushButton::clicked, this, [this] { btnUltimoClick(); });
    // a record starts with nothing typed; Cancelar throws away what was
    // typed at once (it is the operator's own choice), Esc asks first
    connect(btnNovo, &QPushButton::clicked, this, [this] {
        btnNovoClick();
        m_typed = false;
    });
    connect(btnEditar, &QPushButton::clicked, this, [this] {
        btnEditarClick();
        m_typed = false;
    });
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        btnCancelarClick();
        m_typed = false;
    });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { btnExcluirClick(); });
    // a date that does not exist or an amount with a letter in a box of the
    // register: said, naming the field, and nothing saved
    connect(btnConfirmar, &QPushButton::clicked, this, [this] {
        if (inputboxes::checkBoxes(this))
            btnConfirmarClick();
        if (!btnConfirmar->isEnabled())
            m_typed = false;
    });
    connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });

    applyButtons();
    formkeys::EnterMovesOn(this);
}

void TfrmPadrao::setTitle(const QString& title)
{
    lblNomeAplicacao->setText(title);
}

void TfrmPadrao::applyButtons()
{
    const RegisterButtons& b = m_rules.buttons();
    btnPrimeiro->setEnabled(b.primeiro);
    btnAnterior->setEnabled(b.anterior);
    btnProximo->setEnabled(b.proximo);
    btnUltimo->setEnabled(b.ultimo);
    btnNovo->setEnabled(b.novo);
    btnEditar->setEnabled(b.editar);
    btnCancelar->setEnabled(b.cancelar);
    btnExcluir->setEnabled(b.excluir);
    btnConfirmar->setEnabled(b.confirmar);
}

void TfrmPadrao::FormShow()
{
    resize(670, 550);
    formframe::applyCoreFrame(this, StatusBar1);
    m_rules.FormShow();
    applyButtons();
}

void TfrmPadrao::watchTyping()
{
    if (m_watching)
        return;
    m_watching = true;
    const auto typed = [this] { m_typed = true; };
    for (QLineEdit* e : findChildren<QLineEdit*>())
        connect(e, &QLineEdit::textEdited, this, typed);
    for (QComboBox* c : findChildren<QComboBox*>())
        connect(c, &QComboBox::activated, this, typed);
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
            connect(b, &QAbstractButton::clicked, this, typed);
}

void TfrmPadrao::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // the boxes the descendant built: what the operator types into them
    watchTyping();
    if (!e->spontaneous())
        FormShow();
}

void TfrmPadrao::keyPressEvent(QKeyEvent* e)
{
    // Enter moves on through the fields (formkeys); it never presses a
    // default button behind the operator's back
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        formkeys::focusNext(this);
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmPadrao::reject()
{
    if (m_typed && m_rules.editing()) {
        if (!prompts::confirm(TfrmPadraoRules::discardQuestion(), QString(), false))
            return;
        btnCancelarClick();
        m_typed = false;
    }
    QDialog::reject();
}

void TfrmPadrao::btnPrimeiroClick()
{
    m_rules.Navigate(TfrmPadraoRules::Move::First);
    applyButtons();
}

void TfrmPadrao::btnAnteriorClick()
{
    m_rules.Navigate(TfrmPadraoRules::Move::Prior);
    applyButtons();
}

void TfrmPadrao::btnProximoClick()
{
    m_rules.Navigate(TfrmPadraoRules::Move::Next);
    applyButtons();
}

void TfrmPadrao::btnUltimoClick()
{
    m_rules.Navigate(TfrmPadraoRules::Move::Last);
    applyButtons();
}

void TfrmPadrao::btnNovoClick()
{
    m_rules.SetEditState(true);
    applyButtons();
}

void TfrmPadrao::btnEditarClick()
{
    m_rules.SetEditState(true);
    applyButtons();
}

void TfrmPadrao::btnCancelarClick()
{
    m_rules.SetEditState(false);
    applyButtons();
}

void TfrmPadrao::btnConfirmarClick()
{
    m_rules.SetEditState(false);
    applyButtons();
}

void TfrmPadrao::btnFecharClick()
{
    close();
}
