/*
 * Holds what printouts of a note have in common: the two-way link to the NF-e component, the
 * folder for the PDF, print operations that throw until a layout overrides them, and the texts
 * printed for a note's fields. The component reaches the printout through m_side, which passes its
 * calls on to the virtual print operations, so a layout's override runs whoever starts the
 * printing. The text methods change nothing; they work from their arguments and the public
 * settings, so those settings must be in place before a layout asks for texts.
 */
#include "dfe/danfe/FscDFeDANFeReport.h"

#include "dfe/xml/DFeException.h"

#include <QDateTime>

#include <utility>

namespace fscDANFE {

using fscNFe::TNFe;

namespace {

// Used directly by the texts that stack two values, so these break the line whatever
// QuebraLinhaEmDetalhamentos says.
const QString CRLF = QStringLiteral("\r\n");

QString q(const std::string& s) { return QString::fromStdString(s); }

// Must pass before det[index] is read with a caller's index; with 3 items, 0 to 2 pass.
bool validIndex(const TNFe& nfe, int index) { return index >= 0 && index < nfe.det.Count(); }

// "campo: texto;campo: texto; " of a list of observations; empty for none.
template <typename List>
QString observations(const List& list) {
    QString out;
    for (int i = 0; i < list.Count(); ++i) {
        if (i > 0)
            out += ';';
        out += q(list[i].xCampo) + QStringLiteral(": ") + q(list[i].xTexto);
    }
    // The closing "; " sets the list off from text appended after it; an empty list must not leave
    // it behind.
    return out.isEmpty() ? out : out + QStringLiteral("; ");
}

}  // namespace

TFscDFeDANFeReport::TFscDFeDANFeReport() = default;

// m_fscNFe is emptied before SetDANFE is called, so a call coming back through m_side finds no
// component here. The component's link is cleared only while it names m_side: if another printout
// has taken the component over, its link has to stay.
TFscDFeDANFeReport::~TFscDFeDANFeReport() {
    if (FscNFe::TFscNFe* nfe = std::exchange(m_fscNFe, nullptr); nfe && nfe->DANFE() == &m_side)
        nfe->SetDANFE(nullptr);
}

void TFscDFeDANFeReport::SetFscNFe(FscNFe::TFscNFe* value) {
    if (value == m_fscNFe)
        return;
    // m_fscNFe gets its new value before either component is told, so a call back into SetFscNFe
    // with the same value ends at the test above instead of going round again.
    FscNFe::TFscNFe* old = std::exchange(m_fscNFe, value);
    // The old component's link is cleared only while it still points here.
    if (old && old->DANFE() == &m_side)
        old->SetDANFE(nullptr);
    if (value)
        value->SetDANFE(&m_side);
    // Comes last, when both directions of the link are set, so an override sees the finished
    // state.
    FscNFeChanged();
}

QString TFscDFeDANFeReport::GetDocumentPathPDF(const QString& folder) const {
    if (!m_fscNFe || m_fscNFe->NotasFiscais().Count() == 0)
        return folder;
    // The first note alone decides the folder, even when the component holds notes of several
    // issuers or dates.
    const TNFe& note = m_fscNFe->NotasFiscais().Items(0).NFe();
    FscDFe::TArquivosConfNFe& files = m_fscNFe->Configuracoes().Arquivos();
    dfe::DateTime date = note.ide.dEmi;
    // Without EmissaoPathNFe the workstation's local clock counts, so printing the same note on
    // another day can give another folder.
    if (!files.EmissaoPathNFe) {
        const QDateTime now = QDateTime::currentDateTime();
        date = dfe::DateTime(now.date().year(), now.date().month(), now.date().day(), now.time().hour(),
                             now.time().minute(), now.time().second());
    }
    std::string literal;
    if (files.AdicionarLiteral) {
        switch (note.ide.mod) {
        // A note with model 0 takes its literal from the component. A model other than 0, 55 and
        // 65 leaves the literal empty, just as switching AdicionarLiteral off does.
        case 0: literal = m_fscNFe->DocumentModelName(); break;
        case 55: literal = "NFe"; break;
        case 65: literal = "NFCe"; break;
        default: break;
        }
    }
    return QString::fromStdString(
        files.GetPath(folder.toStdString(), literal, note.emit.CNPJCPF, date, literal));
}

void TFscDFeDANFeReport::SetTipoDANFE(fscConversao::TfscTipoImpressao value) {
    if (value != m_tipoDANFE)
        m_tipoDANFE = value;
}

// ClassName is virtual, so a layout that overrides it is named in the message; the base itself
// gives "ImprimirEVENTO não implementado em: TFscDFeDANFeReport".
void TFscDFeDANFeReport::NotImplemented(const QString& operation) const {
    throw dfe::EFscNFeException((operation + QStringLiteral(" não implementado em: ") + ClassName()).toStdString());
}

void TFscDFeDANFeReport::ImprimirDANFE(const TNFe*) { NotImplemented(QStringLiteral("ImprimirDANFE")); }

// A cancelled printout is the ordinary one with NFeCancelada on while it runs, so a layout can
// read the flag in its ImprimirDANFE and need not override this method.
void TFscDFeDANFeReport::ImprimirDANFECancelada(const TNFe* nfe) {
    NFeCancelada = true;
    // Clearing the flag in a destructor covers the case where ImprimirDANFE throws, as the base
    // one does; otherwise the next ordinary printout would still count as cancelled.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{NFeCancelada};
    ImprimirDANFE(nfe);
}

void TFscDFeDANFeReport::ImprimirDANFEResumido(const TNFe*) { NotImplemented(QStringLiteral("ImprimirDANFEResumido")); }
void TFscDFeDANFeReport::ImprimirDANFEPDF(const TNFe*) { NotImplemented(QStringLiteral("ImprimirDANFEPDF")); }
void TFscDFeDANFeReport::ImprimirDANFEResumidoPDF(const TNFe*) {
    NotImplemented(QStringLiteral("ImprimirDANFEResumidoPDF"));
}
void TFscDFeDANFeReport::ImprimirEVENTO(const TNFe*) { NotImplemented(QStringLiteral("ImprimirEVENTO")); }
void TFscDFeDANFeReport::ImprimirEVENTOPDF(const TNFe*) { NotImplemented(QStringLiteral("ImprimirEVENTOPDF")); }
void TFscDFeDANFeReport::ImprimirINUTILIZACAO(const TNFe*) { NotImplemented(QStringLiteral("ImprimirINUTILIZACAO")); }
void TFscDFeDANFeReport::ImprimirINUTILIZACAOPDF(const TNFe*) {
    NotImplemented(QStringLiteral("ImprimirINUTILIZACAOPDF"));
}

QString TFscDFeDANFeReport::GetLineSeparator() const {
    return QuebraLinhaEmDetalhamentos ? CRLF : QStringLiteral(" - ");
}

// "SEM GTIN", which an NF-e carries in cEAN for a product without a barcode, counts as no code and
// falls back to cProd, as an empty or blank cEAN does.
QString TFscDFeDANFeReport::GetPrintedProductCode(const std::string& cEAN, const std::string& cProd) const {
    const QString ean = q(cEAN).trimmed();
    if (ImprimeCodigoEan && !ean.isEmpty() && ean != QLatin1String("SEM GTIN"))
        return ean;
    return q(cProd).trimmed();
}

// An issuer without xFant is printed by xNome even with ImprimeNomeFantasia on, so the name is not
// lost.
QString TFscDFeDANFeReport::GetPrintedIssuerName(const std::string& xNome, const std::string& xFant) const {
    return ImprimeNomeFantasia && !xFant.empty() ? q(xFant) : q(xNome);
}

// A filled uTrib takes a second line even when it equals uCom. This keeps the units level with
// GetPrintedQuantities, which adds its second line for a qTrib above zero without comparing it to
// qCom.
QString TFscDFeDANFeReport::GetPrintedUnits(const std::string& uCom, const std::string& uTrib) const {
    QString out = q(uCom).trimmed();
    const QString taxable = q(uTrib).trimmed();
    if (!taxable.isEmpty())
        out += CRLF + taxable;
    return out;
}

// The mask is forced, so a whole quantity keeps its decimals: 3 prints as "3,00" with the default
// two places.
QString TFscDFeDANFeReport::GetPrintedQuantities(Money qCom, Money qTrib) const {
    QString out = FormatQuantity(dfe::Decimal::fromMoney(qCom), true);
    if (qTrib > Money())
        out += CRLF + FormatQuantity(dfe::Decimal::fromMoney(qTrib), true);
    return out;
}

QString TFscDFeDANFeReport::GetPrintedUnitValues(const dfe::Decimal& vUnCom, const dfe::Decimal& vUnTrib) const {
    QString out = FormatUnitValue(vUnCom);
    if (vUnTrib > dfe::Decimal())
        out += CRLF + FormatUnitValue(vUnTrib);
    return out;
}

// Returns infAdFisco alone; infCpl is only tested, to know whether a separator is needed before
// text that follows. With infCpl filled, "A" becomes "A; " while "A;" stays as it is.
QString TFscDFeDANFeReport::GetTaxAuthorityInfo(const TNFe& nfe) const {
    QString out = q(nfe.infAdic.infAdFisco);
    if (!out.isEmpty() && !nfe.infAdic.infCpl.empty() && !out.endsWith(';'))
        out += QStringLiteral("; ");
    return out;
}

// The length is taken from the text as it comes, so the number must be bare digits: 14 characters
// are labelled CNPJ, any other length CPF.
QString TFscDFeDANFeReport::GetDocumentIdText(const std::string& cnpjCpf) const {
    if (cnpjCpf.empty())
        return QString();
    return (cnpjCpf.size() == 14 ? QStringLiteral(" CNPJ: ") : QStringLiteral(" CPF: ")) + CnpjCpfText(cnpjCpf);
}

// Semicolons in infAdProd act as line breaks: with QuebraLinhaEmDetalhamentos off, "a;b" gives " -
// a - b". The leading separator sets the text off from xProd in GetProductDescription.
QString TFscDFeDANFeReport::GetAdditionalProductInfo(const TNFe& nfe, int index) const {
    if (ExibeInforAdicProduto != infDescricao || !validIndex(nfe, index))
        return QString();
    QString info = q(nfe.det[index].infAdProd).trimmed();
    info.replace(QLatin1Char(';'), GetLineSeparator());
    return info.isEmpty() ? info : GetLineSeparator() + info;
}

QString TFscDFeDANFeReport::GetComplementaryInfo(const TNFe& nfe) const { return q(nfe.infAdic.infCpl); }

QString TFscDFeDANFeReport::GetContributorObservations(const TNFe& nfe) const {
    return observations(nfe.infAdic.obsCont);
}

QString TFscDFeDANFeReport::GetTaxAuthorityObservations(const TNFe& nfe) const {
    return observations(nfe.infAdic.obsFisco);
}

// Follows the form of the observation lists: ";" between references, "; " after the last, and
// nothing at all without references.
QString TFscDFeDANFeReport::GetProcessReferences(const TNFe& nfe) const {
    QString out;
    const auto& refs = nfe.infAdic.procRef;
    for (int i = 0; i < refs.Count(); ++i) {
        if (i > 0)
            out += ';';
        out += QStringLiteral("PROCESSO OU ATO CONCESSÓRIO Nº: ") + q(refs[i].nProc) + QStringLiteral(" - ORIGEM: ")
            + q(fscConversao::IndProcToTexto(refs[i].indProc));
    }
    return out.isEmpty() ? out : out + QStringLiteral("; ");
}

// With ImprimeTotalLiquido, a vProd of 100 and a vDesc of 10 print as "90,00"; without it the
// discount is ignored.
QString TFscDFeDANFeReport::GetPrintedItemTotal(Money vDesc, Money vProd) const {
    return MoneyText(ImprimeTotalLiquido ? vProd - vDesc : vProd);
}

// The issuer's CRT decides which code is printed and the other argument is ignored, so a caller
// can pass both without checking the regime.
QString TFscDFeDANFeReport::GetPrintedTaxSituation(fscConversao::TfscCRT crt, fscConversao::TfscCSOSNIcms csosn,
                                                   fscConversao::TfscCSTIcms cst) const {
    return q(fscConversao::CRTUsesCSOSN(crt) ? fscConversao::CSOSNIcmsToStr(csosn)
                                                     : fscConversao::CSTICMSToStr(cst));
}

// With ExibeTotalTributosItem off this prints a zero amount, not an empty text.
QString TFscDFeDANFeReport::GetPrintedItemTaxTotal(Money vTotTrib) const {
    return MoneyText(ExibeTotalTributosItem ? vTotTrib : Money());
}

// Goes through the virtual GetAdditionalProductInfo, so whatever a layout adds there reaches the
// description too.
QString TFscDFeDANFeReport::GetProductDescription(const TNFe& nfe, int index) const {
    if (!validIndex(nfe, index))
        return QString();
    return q(nfe.det[index].prod.xProd) + GetAdditionalProductInfo(nfe, index);
}

}  // namespace fscDANFE
