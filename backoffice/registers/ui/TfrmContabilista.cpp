/*
 * Edits the accountant register: the boxes show the current record of m_dm, and the buttons start,
 * cancel or save an edit of it. RecordBoxes ties each bound box to its column and moves the values
 * both ways, show from record to boxes and collect from boxes to record. The state box is the
 * exception, since the record has no column for it here: the state is read from the first two
 * digits of the city code, and it decides which cities are offered.
 */
#include "backoffice/registers/ui/TfrmContabilista.h"

#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"

#include "core/Db.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmContabilista::TfrmContabilista(TNucleo& nucleo, QWidget* parent) : FamilyForm(parent), m_dm(nucleo)
{
    setObjectName(QStringLiteral("frmContabilista"));
    setTitle(QStringLiteral("CONTABILISTA"));
    btnConfirmar->setText(QStringLiteral("&Salvar"));
    auto* form = new QFormLayout(body());
    lblId = new QLabel(body());
    lblId->setObjectName(QStringLiteral("lblId"));
    edtNome = lineBox(body(), "edtNome", 60);
    edtCrc = lineBox(body(), "edtCrc", 15);
    edtCpf = lineBox(body(), "edtCpf", 0);
    inputboxes::cpf(edtCpf);
    edtCnpj = lineBox(body(), "edtCnpj", 18);
    inputboxes::cnpj(edtCnpj);
    edtEndereco = lineBox(body(), "edtEndereco", 60);
    edtNumero = lineBox(body(), "edtNumero", 10);
    edtCompl = lineBox(body(), "edtCompl", 60);
    edtBairro = lineBox(body(), "edtBairro", 60);
    edtCep = lineBox(body(), "edtCep", 0);
    inputboxes::cep(edtCep);
    edtFone = lineBox(body(), "edtFone", 0);
    edtFax = lineBox(body(), "edtFax", 0);
    for (QLineEdit* e : {edtFone, edtFax})
        inputboxes::phone(e);
    edtEmail = lineBox(body(), "edtEmail", 60);
    cmbUF = new QComboBox(body());
    cmbUF->setObjectName(QStringLiteral("cmbUF"));
    cmbCidade = new QComboBox(body());
    cmbCidade->setObjectName(QStringLiteral("cmbCidade"));
    form->addRow(QStringLiteral("ID"), lblId);
    form->addRow(QStringLiteral("*NOME / RAZÃO SOCIAL"), edtNome);
    form->addRow(QStringLiteral("*CRC"), edtCrc);
    form->addRow(QStringLiteral("*CPF"), edtCpf);
    form->addRow(QStringLiteral("*CNPJ"), edtCnpj);
    form->addRow(QStringLiteral("*ENDEREÇO"), edtEndereco);
    form->addRow(QStringLiteral("*NÚMERO"), edtNumero);
    form->addRow(QStringLiteral("COMPLEMENTO"), edtCompl);
    form->addRow(QStringLiteral("*BAIRRO"), edtBairro);
    form->addRow(QStringLiteral("*CEP"), edtCep);
    form->addRow(QStringLiteral("FONE"), edtFone);
    form->addRow(QStringLiteral("FAX"), edtFax);
    form->addRow(QStringLiteral("EMAIL"), edtEmail);
    form->addRow(QStringLiteral("*UF"), cmbUF);
    form->addRow(QStringLiteral("*CIDADE"), cmbCidade);
    // cmbUF is left out of the bound boxes, so ShowRecord, SetEditState and btnConfirmarClick each
    // handle it by hand.
    const QList<QPair<const char*, QWidget*>> bound = {{"nome", edtNome},   {"crc", edtCrc},       {"cpf", edtCpf},         {"cnpj", edtCnpj},
                                                       {"endereco", edtEndereco}, {"num", edtNumero}, {"compl", edtCompl}, {"bairro", edtBairro},
                                                       {"cep", edtCep},     {"fone", edtFone},     {"fax", edtFax},         {"email", edtEmail},
                                                       {"cod_mun", cmbCidade}};
    for (const auto& [column, box] : bound)
        m_boxes.add(QString::fromLatin1(column), box);
    // Moving to another row also reopens the places, so that they follow the record now current.
    bindList(m_dm.record().list(), [this](int row) {
        m_dm.record().moveTo(row);
        m_dm.OpenPlaces();
    });
    // The signal comes from a choice by the user, not from a selection made in code, so showing a
    // record does not run this. A city is chosen again after the refill if its code begins with
    // the chosen state's code: "3550308" survives choosing "35" again but not a change to "33".
    connect(cmbUF, &QComboBox::activated, this, [this] {
        const QString keep = RecordBoxes::key(cmbCidade);
        fillCities(RecordBoxes::key(cmbUF));
        if (keep.startsWith(RecordBoxes::key(cmbUF)))
            RecordBoxes::select(cmbCidade, keep);
    });
}

// Rebuilds the city list for one state, with keys in the form that cod_mun has: state "35" and
// municipality "50308" give the key "3550308". Without the prefix no entry would match the
// record's city.
void TfrmContabilista::fillCities(const QString& state)
{
    QList<QSqlRecord> rows = regfamily::cities(m_dm.record().connection(), state);
    // the record keeps the two-digit state code before the municipality
    for (QSqlRecord& r : rows)
        r.setValue(QStringLiteral("Munic"), state + r.value(QStringLiteral("Munic")).toString());
    RecordBoxes::fill(cmbCidade, rows, QStringLiteral("Munic"), QStringLiteral("NomeMunic"));
}

// The state list is filled before the first record is shown, because ShowRecord selects an entry
// in it.
void TfrmContabilista::FormShow()
{
    TfrmPadrao::FormShow();
    m_dm.OpenAccountants(QString());
    RecordBoxes::fill(cmbUF, m_dm.stateList, QStringLiteral("UF"), QStringLiteral("SiglaUF"));
    reloadAndShow();
    SetEditState(false);
}

void TfrmContabilista::ShowRecord()
{
    const regfamily::RecordEditor& r = m_dm.record();
    lblId->setText(r.key());
    // A city code such as "3550308" yields state "35". The cities of that state must be in the
    // list before m_boxes.show runs, as it selects the city by its full code.
    const QString city = r.text(QStringLiteral("cod_mun"));
    RecordBoxes::select(cmbUF, city.left(2));
    fillCities(city.left(2));
    m_boxes.show(r);
}

void TfrmContabilista::SetEditState(bool on)
{
    setRecordEditState(on);
    // Closing stays possible both while editing and while browsing.
    btnFechar->setEnabled(true);
    m_boxes.setEditable(on);
    cmbUF->setEnabled(on);
    if (on)
        edtNome->setFocus();
}

void TfrmContabilista::btnNovoClick()
{
    TfrmPadrao::btnNovoClick();
    // The new record must exist before ShowRecord, which then replaces the previous accountant's
    // values in the boxes with those of the new one.
    m_dm.Novo();
    SetEditState(true);
    ShowRecord();
}

void TfrmContabilista::btnEditarClick()
{
    // With an empty list there is no record to edit, so the form stays in browse mode.
    if (m_dm.record().list().count() == 0)
        return;
    TfrmPadrao::btnEditarClick();
    m_dm.record().beginEdit();
    SetEditState(true);
}

void TfrmContabilista::btnCancelarClick()
{
    TfrmPadrao::btnCancelarClick();
    m_dm.record().cancel();
    SetEditState(false);
    // Cancelling changes the record but not the boxes, so they are written again to remove what
    // was typed.
    ShowRecord();
}

void TfrmContabilista::btnConfirmarClick()
{
    // Salvar works on the record, so the typed values have to be collected into it first. If it
    // returns false the form stays in edit mode with the text intact and the cursor goes to the
    // failed field.
    m_boxes.collect(m_dm.record());
    if (!m_dm.Salvar(RecordBoxes::key(cmbUF))) {
        m_boxes.focus(m_dm.failedField);
        // The state is not among the bound boxes, so its focus is set here.
        if (m_dm.failedField == QLatin1String("uf"))
            formkeys::focusField(cmbUF);
        return;
    }
    SetEditState(false);
    reloadAndShow();
}

void TfrmContabilista::btnExcluirClick()
{
    if (m_dm.Excluir())
        reloadAndShow();
}
