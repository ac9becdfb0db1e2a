// The datasets of a DANFE or DANFCe: the note's identification, the issuer,
// the recipient, the pick-up and delivery places and the print parameters,
// filled from the document model and the printout's settings. The layouts
// read their values by dataset and field name.
#pragma once

#include "dfe/danfe/Dataset.h"
#include "dfe/danfe/FscNFeDANFEClass.h"
#include "dfe/model/fscNFe.h"
#include "dfe/xml/fscEventoNFe.h"
#include "dfe/xml/fscMensagensSefaz.h"
#include "dfe/xml/fscRetornos.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace fscDANFE {

// What the printouts ask of the NF-e component they are linked to: the
// consultation address of the state's service table, the 36-digit key of a
// paper contingency form, the QR-code text of an NFC-e, its list of notes, the event request it holds
// with the reply the authority gave to it, and the voiding it holds.
class INFeLink {
public:
    virtual ~INFeLink() = default;
    virtual QString GetConsultationUrl(int cUF, fscConversao::TfscTipoAmbiente tpAmb, double version) const = 0;
    virtual QString GetContingencyKey(const fscNFe::TNFe& note) const = 0;
    // The QR-code text of an NFC-e whose stored one is empty, made from the
    // note's state, environment, key, recipient, date, totals, digest and
    // layout version; empty when the component cannot make it.
    virtual QString GetQrCodeUrl(const fscNFe::TNFe& /*note*/) const { return {}; }
    // The notes of the component's list, in list order.
    virtual QList<const fscNFe::TNFe*> Notas() const { return {}; }
    // The event request, or none.
    virtual const fscEventoNFe::TEventoNFe* EventoNFe() const { return nullptr; }
    // The reply to the event request (its retEvento groups), or none yet.
    virtual const fscRetornos::TRetEventoNFe* RetEventoNFe() const { return nullptr; }
    // The voiding request (its reply in RetInutNFe), or none.
    virtual const fscRetornos::TinutNFe* InutNFe() const { return nullptr; }
};

// The settings of the printout component the datasets read, beside those of
// the DANFE bases.
struct TDanfeDatasetSettings : TFscNFeDANFEClass {
    QString ClassName() const override { return QStringLiteral("TFscNFeDANFEFR"); }

    QString MarcaDaguaMSG;
    // Width of the product-code column of the page DANFE's item table, in
    // layout units (1/96 inch).
    int LarguraCodProd = 54;
    // Height of one row of the header, recipient, invoice, tax and
    // transport boxes of the page DANFE, in layout units.
    int AltLinhaComun = 30;
    // The EAN column of the landscape item table: never on while the
    // layout is the portrait one (choosing the portrait clears it).
    bool ExibeEAN() const { return m_exibeEAN; }
    void SetExibeEAN(bool value) { m_exibeEAN = value && TipoDANFE() != fscConversao::tiRetrato; }
    void SetTipoDANFE(fscConversao::TfscTipoImpressao value) override {
        TFscNFeDANFEClass::SetTipoDANFE(value);
        if (value == fscConversao::tiRetrato)
            m_exibeEAN = false;
    }
    // The page DANFE's letters: the family of the whole sheet, the value
    // fields bold or plain and their size, the issuer's name and address
    // sizes (an address size of 0 or less is 7). The design's sizes are
    // those of the defaults; other sizes scale the value fields.
    enum TNomeFonte { nfTimesNewRoman, nfCourierNew, nfArial };
    struct TFonte {
        TNomeFonte Nome = nfTimesNewRoman;
        bool Negrito = false;
        int TamanhoFonteRazaoSocial = 8;
        int TamanhoFonteEndereco = 0;
        int TamanhoFonteDemaisCampos = 8;
    };
    TFonte Fonte;
    // A picture drawn behind each sheet's items (when the file loads).
    QString MarcadAgua;
    // Every second item line shaded.
    bool AlternaCoresProdutos = false;
    // The simplified DANFE (tiSimplificado) a printout draws: the narrow
    // one, whose items take two lines with the CFOP and the CST/CSOSN, or
    // the NFC-e console's own, an A4 sheet whose items take one line of
    // "ITEM", "CÓDIGO", "DESCRIÇÃO DO PRODUTO", "UNID.", "QTDE",
    // "V. UNIT. (R$)" and "V. ITEM (R$)" (the console's printouts choose it).
    enum TLayoutSimplificado { lsPadrao, lsConsoleNFCe };
    TLayoutSimplificado LayoutSimplificado = lsPadrao;
    bool ExpandirDadosAdicionaisAuto = false;
    // What the datasets and print operations read of the NF-e component:
    // SetFscNFe points it at a view of the linked TFscNFe (and clears it
    // with the link); a caller may also set a link of its own.
    const INFeLink* FscNFe = nullptr;

protected:
    void FscNFeChanged() override;

private:
    std::unique_ptr<INFeLink> m_componentLink;
    bool m_exibeEAN = false;
};

class TFscNFeFRClass {
public:
    explicit TFscNFeFRClass(const TDanfeDatasetSettings& owner);

    const fscNFe::TNFe* note = nullptr;  // the current note
    // The current event request and the registrations the authority
    // returned for it (matched to each event by key, type and sequence).
    const fscEventoNFe::TEventoNFe* events = nullptr;
    const std::vector<fscRetornos::TRetInfEvento>* eventReplies = nullptr;
    // The current voiding reply.
    const fscRetornos::TRetInutNFe* voiding = nullptr;

    TDataset Identificacao;
    TDataset Emitente;
    TDataset Destinatario;
    TDataset LocalRetirada;
    TDataset LocalEntrega;
    TDataset Parametros;
    TDataset DadosProdutos;
    TDataset CalculoImposto;
    TDataset ISSQN;
    TDataset Transportador;
    TDataset Veiculo;
    TDataset Volumes;
    TDataset Fatura;
    TDataset Duplicatas;
    TDataset Pagamento;
    TDataset InformacoesAdicionais;
    // Laid down anew at every fill.
    TDataset Eventos;
    TDataset Inutilizacao;

    void FillIdentification();
    void FillIssuer();
    void FillRecipient();  // reads Identificacao's Mod_ back
    void FillPickupPlace();
    void FillDeliveryPlace();
    void FillParameters();  // without a note only the settings
    void FillItems();       // fills Parametros first when it is empty
    void FillTaxTotals();
    void FillServiceTax();
    void FillCarrier();
    void FillVehicle();
    void FillVolumes();
    void FillInvoice();
    void FillDuplicates();
    void FillPayments();
    void FillAdditionalInfo();
    // One record per event of the request, in request order; the reply
    // fields of an event without a registration stay null.
    void FillEvents();
    // The registration of the event, or none.
    const fscRetornos::TRetInfEvento* ReplyOf(const fscEventoNFe::TInfEvento& event) const;
    // Parametros (from the current note, or the settings alone), then one
    // Inutilizacao record from the voiding reply (none without one).
    void FillVoiding();

    static QString PlainUpperText(const QString& text) { return fscDANFE::PlainUpperText(text); }

private:
    void fillPlace(TDataset& ds, const fscNFe::TLocal& place);
    const TDanfeDatasetSettings& m_owner;
};

}  // namespace fscDANFE
