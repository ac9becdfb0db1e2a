// The printouts' view of a real NF-e component: the consultation address
// of its services table, the paper-contingency key, the QR-code text it
// makes, its list of notes, its event request with the reply, and its
// voiding.
#pragma once

#include "dfe/component/FscNFe.h"
#include "dfe/danfe/DanfeDatasets.h"

namespace fscDANFE {

class TFscNFeLink : public INFeLink {
public:
    explicit TFscNFeLink(FscNFe::TFscNFe& component) : m_component(component) {}

    FscNFe::TFscNFe& Component() const { return m_component; }

    QString GetConsultationUrl(int cUF, fscConversao::TfscTipoAmbiente tpAmb, double version) const override;
    QString GetContingencyKey(const fscNFe::TNFe& note) const override;
    QString GetQrCodeUrl(const fscNFe::TNFe& note) const override;
    QList<const fscNFe::TNFe*> Notas() const override;
    // None while the request holds no event.
    const fscEventoNFe::TEventoNFe* EventoNFe() const override;
    const fscRetornos::TRetEventoNFe* RetEventoNFe() const override;
    // The voiding asked of the component's service with the reply it got;
    // none while no voiding was asked.
    const fscRetornos::TinutNFe* InutNFe() const override;

private:
    FscNFe::TFscNFe& m_component;
    mutable fscRetornos::TinutNFe m_voiding;
};

}  // namespace fscDANFE
