/*
 * Edits the delivery details of one sale note and saves them. The constructor builds the form,
 * loads the delivery people and then fills the boxes from the stored place. btnOkClick gathers the
 * boxes into a DeliveryPlace and gives it to SaveDeliveryPlace along with the system and user
 * names; the OK button closes the dialog only if that succeeds.
 */
#include "clothing/ui/TfrmLocalEntregaClienteVestrane.h"

#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/ui/FormKeys.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The edit is created without a parent and gets one when its layout is attached to the dialog. A
// maxLength of 0 keeps Qt's default limit, as for the date and time, whose length is set by their
// masks.
QLineEdit* box(const QString& name, int maxLength = 0)
{
    auto* b = new QLineEdit;
    b->setObjectName(name);
    if (maxLength > 0)
        b->setMaxLength(maxLength);
    return b;
}

} // namespace

TfrmLocalEntregaClienteVestrane::TfrmLocalEntregaClienteVestrane(TNucleo& nucleo, const vestrane::DeliveryNote& note,
                                                                 const QString& system, const QString& user, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_note(note), m_system(system), m_user(user)
{
    setObjectName(u"frmLocalEntregaCliente"_s);
    setWindowTitle(u"LOCAL DA ENTREGA"_s);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    txtEndereco = box(u"txtEndereco"_s, 100);
    txtReferencia = box(u"txtReferencia"_s, 100);
    txtBairro = box(u"txtBairro"_s, 50);
    txtData = box(u"txtData"_s);
    // In a Qt mask 9 demands a digit and 0 merely allows one, so day and month need both digits
    // while those of the year are optional to the mask.
    txtData->setInputMask(u"99/99/0000;_"_s);
    txtHora = box(u"txtHora"_s);
    // Only the first hour digit is required by the mask.
    txtHora->setInputMask(u"90:00;_"_s);
    txtInfAdicional1 = box(u"txtInfAdicional1"_s, 40);
    txtInfAdicional2 = box(u"txtInfAdicional2"_s, 40);
    txtInfAdicional3 = box(u"txtInfAdicional3"_s, 40);
    cbEntregador = new QComboBox;
    cbEntregador->setObjectName(u"cbEntregador"_s);
    txtTaxa = box(u"txtTaxa"_s, 12);
    form->addRow(u"ENDEREÇO"_s, txtEndereco);
    form->addRow(u"REFERÊNCIA"_s, txtReferencia);
    form->addRow(u"BAIRRO"_s, txtBairro);
    form->addRow(u"DATA"_s, txtData);
    form->addRow(u"HORA"_s, txtHora);
    form->addRow(u"OBSERVAÇÕES"_s, txtInfAdicional1);
    form->addRow(QString(), txtInfAdicional2);
    form->addRow(QString(), txtInfAdicional3);
    form->addRow(u"ENTREGADOR"_s, cbEntregador);
    form->addRow(u"TAXA DE ENTREGA"_s, txtTaxa);
    txtNMaster = box(u"txtNMaster"_s, 40);
    txtVMaster = box(u"txtVMaster"_s, 40);
    txtNVisa = box(u"txtNVisa"_s, 40);
    txtVVisa = box(u"txtVVisa"_s, 40);
    txtNAmex = box(u"txtNAmex"_s, 40);
    txtVAmex = box(u"txtVAmex"_s, 40);
    for (const auto& [caption, number, value] : {std::tuple{u"MASTER"_s, txtNMaster, txtVMaster}, std::tuple{u"VISA"_s, txtNVisa, txtVVisa},
                                                 std::tuple{u"AMEX"_s, txtNAmex, txtVAmex}}) {
        auto* row = new QHBoxLayout;
        row->addWidget(number);
        row->addWidget(value);
        form->addRow(caption, row);
    }
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    btnOk = new QPushButton(u"OK"_s, this);
    btnOk->setObjectName(u"btnOk"_s);
    btnFechar = new QPushButton(u"FECHAR"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnFechar);
    layout->addLayout(buttons);
    // btnOkClick only reports the outcome and closing is left to this handler, so a direct call
    // saves without closing the dialog.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        if (btnOkClick())
            accept();
    });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    formkeys::EnterMovesOn(this);

    // on showing: the delivery people, the note's place, the card boxes empty
    QSqlDatabase db = m_nucleo.conexao().GetAdoConnection();
    // The blank entry at index 0 with an empty code stands for no delivery person.
    cbEntregador->addItem(QString(), QString());
    for (const QSqlRecord& r : vestrane::DeliveryPeople(db))
        cbEntregador->addItem(r.value(1).toString().trimmed(), r.value(0).toString().trimmed());
    const vestrane::DeliveryPlace p = vestrane::ReadDeliveryPlace(db, m_note);
    txtEndereco->setText(p.address);
    txtReferencia->setText(p.reference);
    txtBairro->setText(p.district);
    txtData->setText(p.date);
    txtHora->setText(p.time);
    txtInfAdicional1->setText(p.remarks[0]);
    txtInfAdicional2->setText(p.remarks[1]);
    txtInfAdicional3->setText(p.remarks[2]);
    // Needs the list filled above. findData gives -1 for a code that is not in it, and max(0, -1)
    // = 0 then selects the blank entry.
    cbEntregador->setCurrentIndex(std::max(0, cbEntregador->findData(p.deliveryPerson)));
    txtTaxa->setText(u"0,00"_s);
}

bool TfrmLocalEntregaClienteVestrane::btnOkClick()
{
    vestrane::DeliveryPlace p;
    p.address = txtEndereco->text().trimmed();
    p.reference = txtReferencia->text().trimmed();
    p.district = txtBairro->text().trimmed();
    // With an input mask, text() drops the blanks but keeps the separators, so an untouched date
    // arrives as // and an untouched time as a lone colon, not as empty strings.
    p.date = txtData->text();
    p.time = txtHora->text();
    p.remarks = {txtInfAdicional1->text().trimmed(), txtInfAdicional2->text().trimmed(), txtInfAdicional3->text().trimmed()};
    p.deliveryPerson = cbEntregador->currentData().toString();
    p.fee = txtTaxa->text();
    // A refusal and an exception both end in false, which keeps the form open with what was typed.
    try {
        // Receives the key of the refused box. Date, time and fee are matched to their edits
        // below; any other key leaves the focus where it is.
        QString refused;
        if (vestrane::SaveDeliveryPlace(m_nucleo, m_note, p, m_system, m_user, &refused))
            return true;
        // the box refused takes the focus
        if (QLineEdit* box = refused == u"date" ? txtData : refused == u"time" ? txtHora : refused == u"fee" ? txtTaxa : nullptr)
            formkeys::focusField(box);
        return false;
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()));
        return false;
    }
}
