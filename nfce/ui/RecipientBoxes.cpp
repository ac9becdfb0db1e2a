/*
 * Builds the recipient's boxes, copies them from and to an NFCeSale, and reacts to Enter in the
 * consumer's document and the recipient's code. The boxes have to be built before show, take or
 * wire, which use their pointers directly. State, city and country exist only when lookups is set
 * at building time, and the city list depends on the chosen state. Loading a recipient by code
 * changes the sale, and the caller's changed callback is then run.
 */
#include "nfce/ui/RecipientBoxes.h"

#include "core/Prompt.h"
#include "core/Tmsn.h"
#include "core/ui/FormKeys.h"

#include "core/ui/ScreenFit.h"
#include "nfce/TdmNFCe.h"

#include <QComboBox>
#include <QFormLayout>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QGroupBox>
#include <QLineEdit>

#include <algorithm>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace nfceui {

// Wraps the group in a scrolling tab page. The stretch below it keeps the boxes at the top when
// the page is taller than they are.
QGroupBox* RecipientBoxes::buildPage(QTabWidget* pages)
{
    auto* page = new QWidget(pages);
    page->setObjectName(u"tsDestinatario"_s);
    QWidget* body = screenfit::scrollBody(page);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    QGroupBox* group = build(body);
    layout->addWidget(group);
    layout->addStretch();
    pages->addTab(page, u"&Destinatário"_s);
    return group;
}

// Makes the boxes in the order they appear in the form. Without lookups the three lists are
// skipped, which show and take detect by testing cmbDestUF.
QGroupBox* RecipientBoxes::build(QWidget* parent)
{
    auto* dest = new QGroupBox(u"&Destinatário"_s, parent);
    auto* destForm = new QFormLayout(dest);
    // Takes the member pointer by reference, so that the new box is stored in it; the length
    // limits what can be typed.
    auto field = [&](QLineEdit*& e, const char* name, const char* label, int length) {
        e = new QLineEdit(dest);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(length);
        destForm->addRow(QString::fromUtf8(label), e);
    };
    field(edtDestCodigo, "edtDestCodigo", "Código", 10);
    field(edtDestRazao, "edtDestRazao", "Nome", 60);
    field(edtDestLogradouro, "edtDestLogradouro", "Logradouro", 60);
    field(edtDestNumero, "edtDestNumero", "Número", 10);
    field(edtDestComplemento, "edtDestComplemento", "Complemento", 60);
    field(edtDestBairro, "edtDestBairro", "Bairro", 60);
    field(edtDestDoc, "edtDestDoc", "CPF/CNPJ", 14);
    field(edtDestCep, "edtDestCep", "CEP", 8);
    field(edtDestFone, "edtDestFone", "Fone", 10);
    if (lookups) {
        cmbDestUF = new QComboBox(dest);
        cmbDestUF->setObjectName(u"cmbDestUF"_s);
        lookups->OpenStates();
        // The blank first entry makes index 0 mean that no state is chosen.
        cmbDestUF->addItem(QString(), QString());
        for (const QSqlRecord& r : lookups->qrUFDes().rows)
            cmbDestUF->addItem(r.value(u"SiglaUF"_s).toString().trimmed(), r.value(u"UF"_s).toString().trimmed());
        destForm->addRow(u"UF"_s, cmbDestUF);
        cmbDestMunicipio = new QComboBox(dest);
        cmbDestMunicipio->setObjectName(u"cmbDestMunicipio"_s);
        destForm->addRow(u"Município"_s, cmbDestMunicipio);
        // activated comes only from the user's choice, not from setCurrentIndex, so show has to
        // fill the cities itself.
        QObject::connect(cmbDestUF, &QComboBox::activated, dest, [this] { fillCities(cmbDestUF->currentData().toString()); });
        cmbDestPais = new QComboBox(dest);
        cmbDestPais->setObjectName(u"cmbDestPais"_s);
        lookups->OpenCountries();
        cmbDestPais->addItem(QString(), QString());
        for (const QSqlRecord& r : lookups->qrPaisDes().rows)
            cmbDestPais->addItem(r.value(u"Pais"_s).toString().trimmed(), r.value(u"idPais"_s).toString().trimmed());
        destForm->addRow(u"País"_s, cmbDestPais);
    }
    field(edtCPF, "edtCPF", "DOC CONSUMIDOR", 14);
    return dest;
}

// Clears first, so that the cities of the former state never stay under a new one; with no state
// the list remains empty. Unlike the other two lists it has no blank entry.
void RecipientBoxes::fillCities(const QString& stateCode)
{
    if (!cmbDestMunicipio || !lookups)
        return;
    cmbDestMunicipio->clear();
    if (stateCode.isEmpty())
        return;
    lookups->OpenRecipientCities(stateCode);
    for (const QSqlRecord& r : lookups->qrMunDes().rows)
        cmbDestMunicipio->addItem(r.value(u"NomeMunic"_s).toString().trimmed(), r.value(u"CodMunic"_s).toString().trimmed());
}

// Fills the boxes from the sale, replacing what was typed in them.
void RecipientBoxes::show(const nfce::NFCeSale& sale)
{
    const nfce::RecipientFields& r = sale.recipient;
    edtDestCodigo->setText(r.code);
    edtDestRazao->setText(r.name);
    edtDestLogradouro->setText(r.street);
    edtDestNumero->setText(r.number);
    edtDestComplemento->setText(r.complement);
    edtDestBairro->setText(r.district);
    edtDestDoc->setText(r.document);
    edtDestCep->setText(r.cep);
    edtDestFone->setText(r.phone);
    if (cmbDestUF) {
        // findData gives -1 for a key not in the list; max turns that into 0, the blank entry.
        cmbDestUF->setCurrentIndex(std::max(0, cmbDestUF->findData(r.stateKey.trimmed())));
        fillCities(cmbDestUF->currentData().toString());
        // Looked up only after fillCities, as the city's key is searched in the state's own list.
        // A key not found gives -1, which leaves no city selected.
        cmbDestMunicipio->setCurrentIndex(cmbDestMunicipio->findData(r.cityKey.trimmed()));
        cmbDestPais->setCurrentIndex(std::max(0, cmbDestPais->findData(r.countryKey.trimmed())));
    }
    edtCPF->setText(sale.consumerDocument);
}

// The reverse of show: texts are trimmed, and name and address parts also go to upper case, so "
// rua a " is stored as "RUA A". The lists give the key held as their data, not the text displayed.
void RecipientBoxes::take(nfce::NFCeSale& sale) const
{
    nfce::RecipientFields& r = sale.recipient;
    r.code = edtDestCodigo->text().trimmed();
    r.name = edtDestRazao->text().trimmed().toUpper();
    r.street = edtDestLogradouro->text().trimmed().toUpper();
    r.number = edtDestNumero->text().trimmed().toUpper();
    r.complement = edtDestComplemento->text().trimmed().toUpper();
    r.district = edtDestBairro->text().trimmed().toUpper();
    r.document = edtDestDoc->text().trimmed();
    r.cep = edtDestCep->text().trimmed();
    r.phone = edtDestFone->text().trimmed();
    if (cmbDestUF) {
        // The stored keys are what show later searches for with findData.
        r.stateKey = cmbDestUF->currentData().toString();
        r.cityKey = cmbDestMunicipio->currentIndex() >= 0 ? cmbDestMunicipio->currentData().toString() : QString();
        r.countryKey = cmbDestPais->currentData().toString();
    }
    sale.consumerDocument = edtCPF->text().trimmed();
}

// The handlers keep this object and the sale by reference, so both must outlive the window's
// connections.
void RecipientBoxes::wire(QWidget* window, nfce::NFCeSale& sale, const std::function<void()>& changed)
{
    // the consumer's document decides itself where Enter goes: a document
    // refused is entered again (Enter would otherwise walk on past the
    // refusal), one taken goes on
    auto byEnter = std::make_shared<bool>(false);
    // Qt emits returnPressed before editingFinished, so the flag is already set when the handler
    // below reads it.
    QObject::connect(edtCPF, &QLineEdit::returnPressed, window, [byEnter] { *byEnter = true; });
    QObject::connect(edtCPF, &QLineEdit::editingFinished, window, [this, window, &sale, byEnter] {
        // Read and cleared in one step; otherwise a later loss of focus would be taken for Enter.
        const bool enter = std::exchange(*byEnter, false);
        // Stored before the check, which works on the sale and not on the box.
        sale.consumerDocument = edtCPF->text().trimmed();
        if (!sale.ConsumerDocumentLeft()) {
            formkeys::focusField(edtCPF);
            return;
        }
        // An empty document leaves the recipient's box as it was.
        if (!sale.consumerDocument.isEmpty())
            edtDestDoc->setText(sale.recipient.document);
        // editingFinished also comes when the focus leaves by mouse or Tab; moving on then would
        // skip a box.
        if (enter && edtCPF->hasFocus())
            formkeys::focusNext(window);
    });
    formkeys::keepOnEnter(edtCPF);
    QObject::connect(edtDestCodigo, &QLineEdit::returnPressed, window, [this, window, &sale, changed] {
        // no code: the recipient is typed, or there is none; Enter goes on
        if (edtDestCodigo->text().trimmed().isEmpty()) {
            formkeys::focusNext(window);
            return;
        }
        // storeCode is read at each Enter, not when wire runs.
        if (!storeCode) {
            // the school's students: the code's number in six digits
            bool ok = false;
            const int code = edtDestCodigo->text().trimmed().toInt(&ok);
            if (!ok) {
                prompts::error(u"'"_s + edtDestCodigo->text() + u"' não é um número válido."_s, Tmsn::defaultCaption());
                return;
            }
            // 42 becomes "000042". Six is a minimum width, so 1234567 keeps its seven digits.
            edtDestCodigo->setText(QStringLiteral("%1").arg(code, 6, 10, QLatin1Char('0')));
            // Only a recipient found runs changed and moves the focus on.
            if (sale.LoadRecipient(edtDestCodigo->text())) {
                changed();
                formkeys::focusNext(window);
            }
            return;
        }
        // A local copy is handed over and written back to the box whether or not the code was
        // accepted.
        QString code = edtDestCodigo->text();
        const bool loaded = sale.RecipientCodeEntered(code);
        edtDestCodigo->setText(code);
        // the customer found: Enter goes on to the boxes it filled; a code
        // refused stays to be typed again
        if (loaded) {
            changed();
            formkeys::focusNext(window);
        } else {
            edtDestCodigo->selectAll();
        }
    });
    formkeys::keepOnEnter(edtDestCodigo);
}

// Takes the user to the box with the given object name; an empty or unknown name does nothing.
void RecipientBoxes::enterRefusedBox(QWidget* window, QTabWidget* pages, const QString& box)
{
    QWidget* w = box.isEmpty() ? nullptr : window->findChild<QWidget*>(box);
    if (!w)
        return;
    // The page holding the box is brought to the front first, because a box on a hidden page
    // cannot show the focus.
    for (int i = 0; i < pages->count(); ++i)
        if (pages->widget(i)->isAncestorOf(w))
            pages->setCurrentIndex(i);
    formkeys::focusField(w);
}

} // namespace nfceui
