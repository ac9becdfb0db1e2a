// The base of every printout of an NF-e or NFC-e (DANFE in any layout, the
// DANFCe roll, event and voiding printouts): the settings all layouts share,
// the run-time values the caller sets before printing, the print
// operations a layout overrides, and the texts the layouts print for the
// model's fields.
#pragma once

#include "dfe/component/FscNFe.h"
#include "dfe/danfe/FscDFeReport.h"
#include "dfe/model/fscNFe.h"

#include <QString>

namespace fscDANFE {

// How the layouts print the approximate taxes: not at all, one total, or
// federal, state and municipal apart.
enum TfscTributos { trbNenhum, trbNormal, trbSeparadamente };
// Where an item's additional information goes.
enum TinfAdcProd { infNenhum, infDescricao, infSeparadamente };

// Texts of the printouts: plain upper text (accents folded, only letters,
// digits, blanks, apostrophes and hyphens kept), a CNPJ (14 digits) or CPF
// (padded to 11) with its punctuation, a postal code, a phone, dd/mm/yyyy,
// dd/mm/yyyy hh:nn:ss, and money with two decimals.
QString PlainUpperText(const QString& text);
QString CnpjCpfText(const std::string& number);
QString CepText(int cep);
QString PhoneText(const std::string& phone);
QString DateText(const dfe::DateTime& d);
QString DateTimeText(const dfe::DateTime& d);
QString MoneyText(Money value);

class TFscDFeDANFeReport : public TFscDFeReport {
public:
    TFscDFeDANFeReport();
    // Clears the linked NF-e component's link to this printout.
    ~TFscDFeDANFeReport() override;
    TFscDFeDANFeReport(const TFscDFeDANFeReport&) = delete;
    TFscDFeDANFeReport& operator=(const TFscDFeDANFeReport&) = delete;

    // The NF-e component whose notes are printed when no note is given. The
    // link goes both ways: the component's DANFE becomes this printout, the
    // old component's link to it is cleared, and the component's end clears
    // this link.
    FscNFe::TFscNFe* GetFscNFe() const { return m_fscNFe; }
    void SetFscNFe(FscNFe::TFscNFe* value);

    // With a linked component holding notes: the folder the file settings'
    // path builder gives for the first note (its emission date with
    // EmissaoPathNFe, else today; the model literal with AdicionarLiteral);
    // otherwise `folder` unchanged.
    QString GetDocumentPathPDF(const QString& folder) const override;

    // The class name the not-implemented messages give.
    virtual QString ClassName() const { return QStringLiteral("TFscDFeDANFeReport"); }

    fscConversao::TfscTipoImpressao TipoDANFE() const { return m_tipoDANFE; }
    virtual void SetTipoDANFE(fscConversao::TfscTipoImpressao value);

    bool QuebraLinhaEmDetalhamentos = true;
    bool ImprimeTotalLiquido = true;
    TfscTributos ImprimeTributos = trbNormal;
    bool ExibeTotalTributosItem = false;
    TinfAdcProd ExibeInforAdicProduto = infDescricao;
    bool ImprimeCodigoEan = false;
    bool ImprimeNomeFantasia = false;
    bool ImprimeEmUmaLinha = false;

    // Set by the caller before printing.
    QString ProtocoloNFe;  // "number - dd/mm/yyyy hh:nn:ss"; printed instead of the note's
    bool NFeCancelada = false;  // true only while ImprimirDANFECancelada runs
    Money ValorTributosFederais;
    Money ValorTributosEstaduais;
    Money ValorTributosMunicipais;
    QString TextoFonteTributos;

    // Print operations: the given note, or (none) the notes of the linked
    // NF-e component. This base prints nothing: each raises
    // dfe::EFscNFeException "<operation> não implementado em: <class>".
    virtual void ImprimirDANFE(const fscNFe::TNFe* nfe = nullptr);
    // Prints through ImprimirDANFE with NFeCancelada set, cleared afterwards
    // whatever happens.
    virtual void ImprimirDANFECancelada(const fscNFe::TNFe* nfe = nullptr);
    virtual void ImprimirDANFEResumido(const fscNFe::TNFe* nfe = nullptr);
    virtual void ImprimirDANFEPDF(const fscNFe::TNFe* nfe = nullptr);
    virtual void ImprimirDANFEResumidoPDF(const fscNFe::TNFe* nfe = nullptr);
    virtual void ImprimirEVENTO(const fscNFe::TNFe* nfe = nullptr);
    virtual void ImprimirEVENTOPDF(const fscNFe::TNFe* nfe = nullptr);
    virtual void ImprimirINUTILIZACAO(const fscNFe::TNFe* nfe = nullptr);
    virtual void ImprimirINUTILIZACAOPDF(const fscNFe::TNFe* nfe = nullptr);

    // Texts of the model's fields. Money texts have two decimals, "." for
    // thousands and "," for decimals whatever the workstation's settings.
    // CR LF, or " - " without QuebraLinhaEmDetalhamentos.
    virtual QString GetLineSeparator() const;
    virtual QString GetPrintedProductCode(const std::string& cEAN, const std::string& cProd) const;
    virtual QString GetPrintedIssuerName(const std::string& xNome, const std::string& xFant) const;
    virtual QString GetPrintedUnits(const std::string& uCom, const std::string& uTrib) const;
    virtual QString GetPrintedQuantities(Money qCom, Money qTrib) const;
    virtual QString GetPrintedUnitValues(const dfe::Decimal& vUnCom, const dfe::Decimal& vUnTrib) const;
    virtual QString GetTaxAuthorityInfo(const fscNFe::TNFe& nfe) const;
    virtual QString GetDocumentIdText(const std::string& cnpjCpf) const;
    // Item index from 0; an index outside the items gives empty text.
    virtual QString GetAdditionalProductInfo(const fscNFe::TNFe& nfe, int index) const;
    virtual QString GetComplementaryInfo(const fscNFe::TNFe& nfe) const;
    virtual QString GetContributorObservations(const fscNFe::TNFe& nfe) const;
    virtual QString GetTaxAuthorityObservations(const fscNFe::TNFe& nfe) const;
    virtual QString GetProcessReferences(const fscNFe::TNFe& nfe) const;
    virtual QString GetPrintedItemTotal(Money vDesc, Money vProd) const;
    virtual QString GetPrintedTaxSituation(fscConversao::TfscCRT crt, fscConversao::TfscCSOSNIcms csosn,
                                           fscConversao::TfscCSTIcms cst) const;
    virtual QString GetPrintedItemTaxTotal(Money vTotTrib) const;
    // xProd followed by GetAdditionalProductInfo.
    QString GetProductDescription(const fscNFe::TNFe& nfe, int index) const;

protected:
    [[noreturn]] void NotImplemented(const QString& operation) const;
    // Called after the linked component changed (GetFscNFe gives the new one).
    virtual void FscNFeChanged() {}

private:
    // What the NF-e component sees of this printout.
    class TDANFESide : public FscNFe::TNFeDANFELink {
    public:
        explicit TDANFESide(TFscDFeDANFeReport& report) : m_report(report) {}
        fscConversao::TfscTipoImpressao TipoDANFE() const override { return m_report.TipoDANFE(); }
        void ImprimirDANFE(const fscNFe::TNFe* note) override { m_report.ImprimirDANFE(note); }
        void ImprimirDANFEPDF(const fscNFe::TNFe* note) override { m_report.ImprimirDANFEPDF(note); }
        std::string PathPDF() const override { return m_report.PathPDF().toStdString(); }
        FscNFe::TFscNFe* GetFscNFe() const override { return m_report.GetFscNFe(); }
        void SetFscNFe(FscNFe::TFscNFe* value) override { m_report.SetFscNFe(value); }

    private:
        TFscDFeDANFeReport& m_report;
    };

    fscConversao::TfscTipoImpressao m_tipoDANFE = fscConversao::tiRetrato;
    FscNFe::TFscNFe* m_fscNFe = nullptr;
    TDANFESide m_side{*this};
};

}  // namespace fscDANFE
