/*
 * Runs the modal vehicle dialog over a rules object that holds the vehicle being edited. Showing
 * the dialog loads the rules first and then copies their values into the boxes; leaving the state
 * box or pressing Salvar copies the boxes back before the rules judge them. A refusal keeps the
 * dialog open and moves the cursor to the field the rules name. The plate pattern lives in the
 * rules, and the input mask of the plate box has to follow it.
 */
#include "backoffice/registers/ui/TfrmVeiculoCliente.h"

#include "backoffice/registers/TdmVeiculo.h"
#include "backoffice/registers/ui/BoxBehaviour.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>

#include <algorithm>

using namespace Qt::StringLiterals;
using Rules = TfrmVeiculoClienteRules;

TfrmVeiculoCliente::TfrmVeiculoCliente(TNucleo& nucleo, TdmVeiculo& module, const QString& customerCode, QWidget* parent)
    : QDialog(parent), m_module(module), m_rules(nucleo, module, customerCode)
{
    setWindowTitle(u"VEÍCULO"_s);
    auto* form = new QFormLayout(this);
    form->addRow(new QLabel(u"VEÍCULO"_s, this));
    auto* patterns = new QHBoxLayout;
    rbAntigo = new QRadioButton(u"Antigo"_s, this);
    rbMercosul = new QRadioButton(u"Mercosul"_s, this);
    rbAntigo->setChecked(true);
    patterns->addWidget(rbAntigo);
    patterns->addWidget(rbMercosul);
    form->addRow(u"Padrão de Placa"_s, patterns);
    // A max of 0 sets no length here: the plate and rim boxes get their length from an input mask
    // instead.
    const auto box = [this](int max) {
        auto* e = new QLineEdit(this);
        if (max > 0)
            e->setMaxLength(max);
        boxes::caseAsTyped(e);
        e->installEventFilter(this);
        return e;
    };
    txtPlaca = box(0);
    cbUF = new QComboBox(this);
    cbUF->installEventFilter(this);
    txtMarca = box(60);
    txtModelo = box(60);
    txtPotencia = box(60);
    txtCor = box(60);
    txtCombustivel = box(60);
    txtAnoModelo = box(4);
    txtAnoFab = box(4);
    txtAro = box(0);
    txtAro->setInputMask(u"00;_"_s);
    form->addRow(u"*PLACA"_s, txtPlaca);
    form->addRow(u"*UF"_s, cbUF);
    form->addRow(u"*MARCA"_s, txtMarca);
    form->addRow(u"*MODELO"_s, txtModelo);
    form->addRow(u"*POTÊNCIA"_s, txtPotencia);
    form->addRow(u"*COR"_s, txtCor);
    form->addRow(u"*COMBUSTÍVEL"_s, txtCombustivel);
    form->addRow(u"*ANO MODELO"_s, txtAnoModelo);
    form->addRow(u"*ANO FAB."_s, txtAnoFab);
    form->addRow(u"*ARO"_s, txtAro);
    auto* buttons = new QHBoxLayout;
    btnSalvar = new QPushButton(u"Salvar"_s, this);
    btnSalvar->setToolTip(u"Salvar"_s);
    btnSair = new QPushButton(u"Sair"_s, this);
    btnSair->setToolTip(u"Sair do Sistema"_s);
    // In a dialog an auto-default button is pressed by Enter, which would compete with Enter
    // moving on through the fields.
    btnSalvar->setAutoDefault(false);
    btnSair->setAutoDefault(false);
    buttons->addWidget(btnSalvar);
    buttons->addWidget(btnSair);
    form->addRow(buttons);
    applyMask();
    // The two radio buttons exclude each other, so choosing Antigo also toggles Mercosul off and
    // this one connection serves both directions. The pattern is set first because applyMask()
    // reads it.
    connect(rbMercosul, &QRadioButton::toggled, this, [this] {
        m_rules.SetPattern(rbMercosul->isChecked() ? Rules::Pattern::Mercosul : Rules::Pattern::Old);
        applyMask();
        // A plate of one pattern does not fit the other: the fifth character of ABC1234 is the
        // digit 2, where the Mercosul mask wants a letter.
        txtPlaca->clear();
    });
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmVeiculoCliente::salvar);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmVeiculoCliente::applyMask()
{
    // The ">" turns letters to upper case, so typing abc1234 under the old pattern gives ABC-1234.
    txtPlaca->setInputMask(m_rules.pattern() == Rules::Pattern::Old ? u">AAA-9999;_"_s : u">AAA9A99;_"_s);
}

void TfrmVeiculoCliente::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    m_rules.FormShow();
    cbUF->clear();
    cbUF->addItem(QString());
    for (const QSqlRecord& r : module().qryUF().rows)
        cbUF->addItem(r.value(0).toString());
    const Rules::Vehicle v = m_rules.values;
    // Entry 0 is the blank one added above. findText() gives -1 for an unknown state, and max()
    // turns that into the blank entry.
    cbUF->setCurrentIndex(std::max(0, cbUF->findText(v.state)));
    {
        // Without the blocker, checking the button would run the toggled handler and clear the
        // plate. The mask is therefore applied by hand below, before the plate text is set, since
        // the mask filters that text.
        const QSignalBlocker block(rbMercosul);
        (m_rules.pattern() == Rules::Pattern::Old ? rbAntigo : rbMercosul)->setChecked(true);
    }
    applyMask();
    txtPlaca->setText(v.plate);
    txtMarca->setText(v.brand);
    txtModelo->setText(v.model);
    txtPotencia->setText(v.power);
    txtCor->setText(v.colour);
    txtCombustivel->setText(v.fuel);
    txtAnoModelo->setText(v.modelYear);
    txtAnoFab->setText(v.buildYear);
    txtAro->setText(v.rim);
    txtPlaca->setFocus();
}

void TfrmVeiculoCliente::toRules()
{
    Rules::Vehicle& v = m_rules.values;
    // With the old mask an empty box still returns its "-", so the plate passes through
    // plateText() instead of being taken as it stands.
    v.plate = Rules::plateText(txtPlaca->text());
    v.state = cbUF->currentText();
    v.brand = txtMarca->text();
    v.model = txtModelo->text();
    v.power = txtPotencia->text();
    v.colour = txtCor->text();
    v.fuel = txtCombustivel->text();
    v.modelYear = txtAnoModelo->text();
    v.buildYear = txtAnoFab->text();
    v.rim = txtAro->text();
}

void TfrmVeiculoCliente::focusField(Rules::Field f)
{
    // Indexed by the number of the Field value: the order here must follow the enum, and a new
    // enumerator needs its widget at the same position.
    QWidget* const widgets[] = {txtPlaca, txtPlaca, txtMarca, txtModelo, txtPotencia, txtCor, txtCombustivel, txtAnoModelo, txtAnoFab, txtAro};
    widgets[int(f)]->setFocus();
}

void TfrmVeiculoCliente::salvar()
{
    toRules();
    if (m_rules.Salvar())
        accept();
    else
        focusField(m_rules.focus());
}

bool TfrmVeiculoCliente::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == cbUF && e->type() == QEvent::FocusOut) {
        // StateExit() judges the rules' values, so the boxes are copied over first.
        toRules();
        if (!m_rules.StateExit())
            focusField(m_rules.focus());
    }
    return boxes::enterMovesOn(this, e) || QDialog::eventFilter(watched, e);
}

void ShowVehicleForm(TNucleo& nucleo, TdmVeiculo& module, const QString& customerCode, QWidget* parent)
{
    TfrmVeiculoCliente w(nucleo, module, customerCode, parent);
    w.exec();
}
