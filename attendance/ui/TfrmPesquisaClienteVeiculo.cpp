/*
 * Looks up a vehicle by plate and state, shows its data and takes its current km. Enter moves from
 * the plate box to the state box and from there starts Find, which loads the vehicle into the
 * shared TdmVeiculo, fills the labels and opens the km box. Save then writes the km to that loaded
 * vehicle and accepts the dialog. m_found links the steps: Find sets it, Clear drops it, and Save
 * does nothing without it.
 */
#include "attendance/ui/TfrmPesquisaClienteVeiculo.h"

#include "backoffice/registers/TdmVeiculo.h"
#include "core/Prompt.h"
#include "core/Tmsn.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace attendanceui {

TfrmPesquisaClienteVeiculo::TfrmPesquisaClienteVeiculo(TdmVeiculo& vehicles, QWidget* parent) : QDialog(parent), m_vehicles(vehicles)
{
    setWindowTitle(u"WJX Quorvel"_s);
    setObjectName(u"TfrmPesquisaClienteVeiculo"_s);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(u"PESQUISA DE VEÍCULOS"_s, this);
    title->setStyleSheet(u"font-weight: bold; font-size: 16px;"_s);
    layout->addWidget(title);
    auto* grid = new QGridLayout;
    auto value = [this] {
        auto* l = new QLabel(this);
        l->setStyleSheet(u"font-weight: bold;"_s);
        return l;
    };
    txtPlaca = new QLineEdit(this);
    txtPlaca->setObjectName(u"txtPlaca"_s);
    txtPlaca->setMaxLength(7);
    // The lower bound of 0 keeps an empty or half-typed plate acceptable while it is being keyed.
    // Lower case passes too, since Find converts it.
    txtPlaca->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[A-Za-z0-9]{0,7}"_s), txtPlaca));
    txtUF = new QLineEdit(this);
    txtUF->setObjectName(u"txtUF"_s);
    txtUF->setMaxLength(2);
    txtUF->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[A-Za-z]{0,2}"_s), txtUF));
    txtKm = new QLineEdit(this);
    txtKm->setObjectName(u"txtKm"_s);
    txtKm->setMaxLength(7);
    txtKm->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,7}"_s), txtKm));
    lblMarca = value();
    lblModelo = value();
    lblAno = value();
    lblPotencia = value();
    lblCombustivel = value();
    lblAro = value();
    lblProprietario = value();
    int row = 0;
    // row is captured by reference, so each call fills the next grid row: "Placa" lands on row 0,
    // "Km Atual" on row 9. The order of the calls is the order on screen.
    auto add = [&](const QString& caption, QWidget* w) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(w, row, 1);
        ++row;
    };
    add(u"Placa"_s, txtPlaca);
    add(u"UF"_s, txtUF);
    add(u"Marca"_s, lblMarca);
    add(u"Modelo"_s, lblModelo);
    add(u"Ano"_s, lblAno);
    add(u"Potência"_s, lblPotencia);
    add(u"Combustível"_s, lblCombustivel);
    add(u"Aro"_s, lblAro);
    add(u"Propietário"_s, lblProprietario);
    add(u"Km Atual"_s, txtKm);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(u"F2 - Salvar"_s, this);
    auto* leave = new QPushButton(u"Esc - Sair"_s, this);
    // Push buttons in a QDialog are auto-default, so Enter could otherwise press one of them.
    save->setAutoDefault(false);
    leave->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &TfrmPesquisaClienteVeiculo::Save);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(save);
    buttons->addWidget(leave);
    layout->addLayout(buttons);
    for (QLineEdit* box : {txtPlaca, txtUF, txtKm})
        box->installEventFilter(this);
    // Runs last because it touches the boxes and labels created above. It also gives the starting
    // state: km box disabled, focus on the plate.
    Clear();
}

QString TfrmPesquisaClienteVeiculo::NotFoundText() { return u"VEÍCULO NÃO ENCONTRADO EM NOSSA BASE DE DADOS"_s; }

// Sees the keys of the three boxes before the boxes and the dialog do; returning true stops them
// there. Escape therefore clears the search in the plate and state boxes, and closes the dialog
// from the km box.
bool TfrmPesquisaClienteVeiculo::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == txtPlaca || watched == txtUF) {
        if (key == Qt::Key_Escape) {
            Clear();
            return true;
        }
        if (enter) {
            if (watched == txtPlaca)
                txtUF->setFocus();
            else
                Find();
            return true;
        }
    } else if (watched == txtKm) {
        if (key == Qt::Key_F2) {
            Save();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        // Swallowed, so Enter in the km box neither saves nor leaves; F2 is the saving key here.
        if (enter)
            return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmPesquisaClienteVeiculo::Find()
{
    // The search uses upper case: "abc1d23" is looked up as "ABC1D23".
    const QString plate = txtPlaca->text().trimmed().toUpper();
    const QString state = txtUF->text().trimmed().toUpper();
    const int id = m_vehicles.FindVehicleIdByPlate(plate, state);
    // An id of 0 or below counts as not found: after the warning everything typed is wiped and the
    // focus returns to the plate.
    if (id <= 0) {
        prompts::cancelBox(Prompt::Icon::Warning, NotFoundText(), Tmsn::defaultCaption());
        Clear();
        return;
    }
    m_vehicles.EnsureVehicle();
    m_vehicles.LoadVehicle(id);
    const TVeiculo& v = *m_vehicles.Vehicle();
    txtPlaca->setText(v.GetPlate());
    txtUF->setText(v.GetPlateState());
    lblMarca->setText(v.GetBrand());
    lblModelo->setText(v.GetModel());
    // Model year first, then build year: a 2014 build of model 2015 shows "2015/2014".
    lblAno->setText(QString::number(v.GetModelYear()) + u'/' + QString::number(v.GetBuildYear()));
    lblAro->setText(QString::number(v.GetRim()));
    lblPotencia->setText(v.GetPower());
    lblCombustivel->setText(v.GetFuel());
    lblProprietario->setText(v.Owner->GetName());
    m_found = true;
    // Enabled before the focus call, because a disabled widget does not take the focus.
    txtKm->setEnabled(true);
    txtKm->setFocus();
}

void TfrmPesquisaClienteVeiculo::Save()
{
    if (!m_found || !m_vehicles.Vehicle())
        return;
    // The box holds at most seven digits, which fits the conversion easily; an empty box converts
    // to 0.
    m_vehicles.Vehicle()->SetCurrentKm(Money::fromUnits(txtKm->text().trimmed().toLongLong()));
    m_saved = true;
    accept();
}

// Resets the screen only; a vehicle loaded earlier stays in m_vehicles, so dropping m_found is
// what keeps Save from writing to it.
void TfrmPesquisaClienteVeiculo::Clear()
{
    for (QLineEdit* box : {txtPlaca, txtUF, txtKm})
        box->clear();
    for (QLabel* l : {lblMarca, lblModelo, lblAno, lblPotencia, lblCombustivel, lblAro, lblProprietario})
        l->clear();
    m_found = false;
    txtKm->setEnabled(false);
    txtPlaca->setFocus();
}

} // namespace attendanceui
