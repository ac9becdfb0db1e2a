// The datasets of a DANFE or DANFCe: the note's identification, the issuer,
// the recipient, the pick-up and delivery places and the print parameters,
// filled from the document model and the printout's settings. The layouts
// read their values by dataset and field name.
#pragma once

#include "dfe/danfe/Dataset.h"
#include "dfe/danfe/FscNFeDANFEClass.h"
#include "dfe/model/fscNFe.h"

#include <QString>

namespace fscDANFE {

// What the printouts ask of the NF-e component they are linked to: the
// consultation address of the state's service table and the 36-digit key
// of a paper contingency form.
class INFeLink {
public:
    virtual ~INFeLink() = default;
    virtual QString GetConsultationUrl(int cUF, fscConversao::TfscTipoAmbiente tpAmb, double version) const = 0;
    virtual QString GetContingencyKey(const fscNFe::TNFe& note) const = 0;
};

// The settings of the printout component the datasets read, beside those of
// the DANFE bases.
struct TDanfeDatasetSettings : TFscNFeDANFEClass {
    QString ClassName() const override { return QStringLiteral("TFscNFeDANFEFR"); }

    QString MarcaDaguaMSG;
    bool ExpandirDadosAdicionaisAuto = false;
    const INFeLink* FscNFe = nullptr;
};

class TFscNFeFRClass {
public:
    explicit TFscNFeFRClass(const TDanfeDatasetSettings& owner);

    const fscNFe::TNFe* note = nullptr;  // the current note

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

    static QString PlainUpperText(const QString& text) { return fscDANFE::PlainUpperText(text); }

private:
    void fillPlace(TDataset& ds, const fscNFe::TLocal& place);
    const TDanfeDatasetSettings& m_owner;
};

}  // namespace fscDANFE
