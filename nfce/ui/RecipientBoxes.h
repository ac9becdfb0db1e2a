#pragma once
// The recipient group of the NFC-e screens (sale and school fee): the
// boxes of nfce::RecipientFields and the consumer document, shown from and
// taken into the rules' fields, upper case as the note carries them.

#include "nfce/NFCeSale.h"

#include <functional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QTabWidget;
class QWidget;

namespace nfceui {

struct RecipientBoxes {
    QLineEdit *edtDestCodigo = nullptr, *edtDestRazao = nullptr, *edtDestLogradouro = nullptr, *edtDestNumero = nullptr,
              *edtDestComplemento = nullptr, *edtDestBairro = nullptr, *edtDestDoc = nullptr, *edtDestCep = nullptr,
              *edtDestFone = nullptr, *edtCPF = nullptr;
    // The customer code of the sale's screen: the store's two characters and
    // an eight-digit number; the school-fee screen's students are six digits.
    bool storeCode = true;
    // The recipient's state, municipality and country, chosen from the data
    // module's look-ups (the municipality list reopened for the state chosen).
    QComboBox *cmbDestUF = nullptr, *cmbDestMunicipio = nullptr, *cmbDestPais = nullptr;
    // The look-ups of the state, municipality and country boxes; set before build().
    nfce::TdmNFCe* lookups = nullptr;

    // The group "&Destinatário" with its boxes.
    QGroupBox* build(QWidget* parent);
    // The screens' page "&Destinatário": the group on a page of `pages`
    // that scrolls when the window is lower than the group, so that the
    // screen fits a 768-line screen; the group is returned.
    QGroupBox* buildPage(QTabWidget* pages);
    void show(const nfce::NFCeSale& sale);
    void take(nfce::NFCeSale& sale) const;
    // The consumer document left and Enter in the customer code, wired to
    // the sale's rules; `changed` runs after a recipient was loaded.
    void wire(QWidget* window, nfce::NFCeSale& sale, const std::function<void()>& changed);
    // A refusal of "&Gerar NFCe": the box it names (NFCeSale::refusedBox)
    // entered on its page of `pages`; nothing when it names none.
    static void enterRefusedBox(QWidget* window, QTabWidget* pages, const QString& box);

private:
    void fillCities(const QString& stateCode);
};

} // namespace nfceui
