/*
 * Gives the printouts access to the NF-e component through the link interface, converting its
 * strings to QString. Each call reads the component afresh, and the pointers returned stay owned
 * by the component or, for the voiding, by the link.
 */
#include "dfe/danfe/FscNFeLink.h"

#include "dfe/component/FscNFeWebServices.h"
#include "dfe/xml/fscAuxiliar.h"

namespace fscDANFE {

using fscNFe::TNFe;

QString TFscNFeLink::GetConsultationUrl(int cUF, fscConversao::TfscTipoAmbiente tpAmb, double version) const {
    return QString::fromStdString(m_component.GetConsultationUrl(cUF, tpAmb, version));
}

QString TFscNFeLink::GetContingencyKey(const TNFe& note) const {
    return QString::fromStdString(FscNFe::TFscNFe::GetContingencyKey(note));
}

QString TFscNFeLink::GetQrCodeUrl(const TNFe& note) const {
    const auto& d = note.dest;
    // A foreign identification wins over CNPJCPF; with both empty the recipient goes out empty.
    const std::string recipient = fscAuxiliar::Trim(!d.idEstrangeiro.empty() ? d.idEstrangeiro : d.CNPJCPF);
    // A note without a version counts as 2.00; one of 4.00 keeps it.
    const double version = note.infNFe.versao > 0 ? note.infNFe.versao : 2.00;
    return QString::fromStdString(m_component.GetQrCodeUrl(
        note.ide.cUF, note.ide.tpAmb, fscAuxiliar::OnlyDigits(note.infNFe.Id), recipient, note.ide.dEmi,
        note.total.ICMSTot.vNF, note.total.ICMSTot.vICMS, note.signature.DigestValue, version));
}

QList<const TNFe*> TFscNFeLink::Notas() const {
    // The pointers lead into the component's own list and hold only while it keeps these notes.
    QList<const TNFe*> notes;
    FscNFe::TNotasFiscais& list = m_component.NotasFiscais();
    for (int i = 0; i < list.Count(); ++i)
        notes.append(&list.Items(i).NFe());
    return notes;
}

const fscEventoNFe::TEventoNFe* TFscNFeLink::EventoNFe() const {
    const fscEventoNFe::TEventoNFe& request = m_component.EventoNFe();
    return request.Evento.empty() ? nullptr : &request;
}

const fscRetornos::TRetEventoNFe* TFscNFeLink::RetEventoNFe() const {
    return m_component.WebServices().EventSending.EventReply.get();
}

const fscRetornos::TinutNFe* TFscNFeLink::InutNFe() const {
    const FscNFe::TNFeInutilizacao& asked = m_component.WebServices().Voiding;
    if (asked.Id.empty())
        return nullptr;
    // tpAmb and cUF come from the reply, the other fields from the request. m_voiding is refilled
    // on each call, so a pointer from an earlier call shows the new values.
    m_voiding.tpAmb = asked.Retorno.tpAmb;
    m_voiding.cUF = asked.Retorno.cUF;
    m_voiding.ano = asked.ano;
    m_voiding.CNPJ = asked.CNPJ;
    m_voiding.mod = asked.mod;
    m_voiding.serie = asked.serie;
    m_voiding.nNFIni = asked.nNFIni;
    m_voiding.nNFFin = asked.nNFFin;
    m_voiding.xJust = asked.xJust();
    m_voiding.Id = asked.Id;
    m_voiding.RetInutNFe = asked.Retorno;
    return &m_voiding;
}

void TDanfeDatasetSettings::FscNFeChanged() {
    // Compared before the reset, while the old address is still valid. A link set from elsewhere
    // is kept when there is no component and replaced when there is one.
    if (FscNFe == m_componentLink.get())
        FscNFe = nullptr;
    m_componentLink.reset();
    if (GetFscNFe()) {
        m_componentLink = std::make_unique<TFscNFeLink>(*GetFscNFe());
        FscNFe = m_componentLink.get();
    }
}

}  // namespace fscDANFE
