#include "clothing/ui/TfrmdlgRelInventarioVestrane.h"

#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/registers/ui/BoxBehaviour.h"
#include "backoffice/reports/lists/InventoryReports.h"
#include "clothing/EditionInventory.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

TfrmdlgRelInventarioVestrane::TfrmdlgRelInventarioVestrane(TNucleo& nucleo, QWidget* parent)
    : TfrmdlgRelInventario(nucleo, parent), m_nucleoRef(nucleo)
{
    // the edition's boxes take capitals
    for (QLineEdit* e : {txtLinha, txtRef, txtDepto, txtGrupo, txtMarca, txtForn, edNumdoc})
        boxes::caseAsTyped(e);
    cbRef = new QCheckBox(u"Por Referência"_s, cbLinha->parentWidget());
    cbRef->setObjectName(u"cbRef"_s);
    if (QLayout* l = cbLinha->parentWidget()->layout())
        l->addWidget(cbRef);
    connect(cbRef, &QCheckBox::clicked, this, &TfrmdlgRelInventarioVestrane::cbRefClick);
    // the edition's OK in place of the shared one
    disconnect(btnOk, &QPushButton::clicked, nullptr, nullptr);
    connect(btnOk, &QPushButton::clicked, this, &TfrmdlgRelInventarioVestrane::btnOkClick);
    preview = [this](const report::Document& doc, const QString& layout) { pickers::PreviewOnChosenPrinter(doc, layout, this); };
    // the edition's fiscal book comes without the Sintegra file
    writesSintegraFile = false;
}

void TfrmdlgRelInventarioVestrane::cbRefClick()
{
    if (cbRef->isChecked())
        cbLinha->setChecked(false);
}

void TfrmdlgRelInventarioVestrane::btnOkClick()
{
    using namespace inventoryreports;
    // the store chosen (none: no store's rows) and the number as the box
    // holds it: an inventory that gives no row ends with its branch's message
    const QString company = cbLojas->currentIndex() >= 0 ? cbLojas->currentData().toString().trimmed() : QString();
    QString number = edNumdoc->text().trimmed();
    // a number as leaving its box writes it (OK pressed by its letter
    // leaves no box); anything else as typed
    try {
        if (!number.isEmpty())
            number = InventoryNumber(number);
    } catch (const std::invalid_argument&) {
    }
    // "Fiscal": the book, only store and number counting
    if (rbFiscal->isChecked()) {
        fiscalBook(company, number);
        return;
    }
    QSqlDatabase db = m_nucleoRef.conexao().GetAdoConnection();
    try {
        AdjustmentFilter f = chosenFilter(company, number);
        f.reference = txtRef->text().trimmed();
        f.department = txtDepto->text().trimmed();
        f.brand = txtMarca->text().trimmed();
        f.manufacturer = txtForn->text().trimmed();
        const QString title = AdjustmentTitle(number, f.kind);
        const QString store = cbLojas->currentText();
        auto run = [&](bool byLine) {
            f.byLine = byLine;
            QList<QSqlRecord> rows;
            {
                prompts::WaitNotice wait(u"Aguarde..."_s);
                rows = AdjustmentRows(db, f);
            }
            if (rows.isEmpty()) {
                prompts::info(u"Não Foram Encontrados Produtos com esta(s) Característica(s)!!!"_s, windowTitle());
                return;
            }
            const QDateTime now = QDateTime::currentDateTime();
            if (byLine)
                preview(vestrane::EditionLineSummaryDocument(rows, title, store, now), u"TfrmrelAjustesporLinha"_s);
            else
                preview(vestrane::EditionAdjustmentsDocument(rows, title, store, now), u"TfrmrelAjustesGrupo"_s);
        };
        if (!cbLinha->isChecked() && !cbRef->isChecked())
            run(false);
        // "Por Linha" and "Por Referência" print the same summary by line
        if (cbLinha->isChecked())
            run(true);
        if (cbRef->isChecked())
            run(true);
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()), windowTitle());
    }
}
