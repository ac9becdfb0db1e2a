#pragma once
// Writer of the NF-e / NFC-e XML (layout 4.00, with the 2.00, 3.00 and 3.10
// branches): computes the access key and identifier, writes every group in
// the layout's order through TGerador and collects every problem as an alert.

#include "dfe/model/fscNFe.h"
#include "dfe/xml/CanonicalText.h"
#include "dfe/xml/fscGerador.h"

#include <initializer_list>
#include <optional>
#include <string>

namespace fscNFeW {

class TGeradorOpcoes {
public:
    bool AjustarTagNro = true;
    bool GerarTagIPIparaNaoTributado = true;
    bool GerarTXTSimultaneamente = false;
    bool NormatizarMunicipios = false;
    fscConversao::TfscTagAssinatura GerarTagAssinatura = fscConversao::taSomenteSeAssinada;
    std::string PathArquivoMunicipios;
    bool ValidarInscricoes = false;
    bool ValidarListaServicos = false;
    bool CamposFatObrigatorios = true;
    fscConversao::TForcarGeracaoTag ForcarGerarTagRejeicao938 = fscConversao::fgtNunca;
};

class TNFeW {
public:
    explicit TNFeW(fscNFe::TNFe& document);

    fscGerador::TGerador Gerador;
    fscNFe::TNFe& NFe;
    TGeradorOpcoes Opcoes;
    int IdCSRT = 0;
    std::string CSRT;

    // Writes the whole XML into Gerador.ArquivoFormatoXML(); true when no alert
    // was recorded. The XML is complete either way, except when a value is
    // beyond the range of its type (Money::Overflow): that is an alert too,
    // never an exception, and the text is left unfinished.
    bool GerarXml();

    // The canonical form (inclusive C14N 1.0) of the infNFe just written,
    // when the writer wrote it in that form but for its start tag (nothing
    // indented, escaped beyond &amp; &lt; &gt;, written as given or outside
    // ASCII); empty otherwise. The signature's digest is taken of it. Its
    // tags are those of this writer, none of them a Signature.
    dfe::CanonicalText CanonicalInfNFe;

    struct Municipio {
        int cMun;
        std::string xMun;
        std::string UF;
    };
    Municipio NormalizeMunicipality(int cMun, const std::string& xMun, const std::string& uf, int cPais) const;

private:
    bool GerarXmlDocumento();

    double m_versao = 2;
    bool m_ver310 = false;
    std::string m_versaoStr;
    std::string m_chave;

    bool ge(double v) const { return m_versao >= v - 1e-9; }
    bool lt(double v) const { return !ge(v); }
    // A numeric field of any format; a negative value is an alert.
    void number(fscGerador::TXmlFieldType type, std::string_view id, std::string_view tag, int minSize,
                int maxSize, int occ, const fscGerador::FieldValue& value, std::string_view desc);
    void number(fscGerador::TXmlFieldType type, std::string_view id, std::string_view tag, int minSize,
                int maxSize, int occ, const dfe::Decimal& value, std::string_view desc);
    void number(fscGerador::TXmlFieldType type, std::string_view id, std::string_view tag, int minSize,
                int maxSize, int occ, Money value, std::string_view desc);
    // A rate: four decimals up to 7 characters from 3.10, else two up to 5.
    void rate(std::string_view id, std::string_view tag, int occ, Money value, std::string_view desc);
    void dec2(std::string_view id, std::string_view tag, int occ, Money value, std::string_view desc,
              int minSize = 1, int maxSize = 15);
    // The same, of fields whose names are known when the program is built
    // (KnownTag<"vProd">).
    void number(fscGerador::TXmlFieldType type, std::string_view id, const fscGerador::FieldTagText& tag,
                int minSize, int maxSize, int occ, const dfe::Decimal& value, std::string_view desc);
    void number(fscGerador::TXmlFieldType type, std::string_view id, const fscGerador::FieldTagText& tag,
                int minSize, int maxSize, int occ, Money value, std::string_view desc);
    void rate(std::string_view id, const fscGerador::FieldTagText& tag, int occ, Money value, std::string_view desc);
    void dec2(std::string_view id, const fscGerador::FieldTagText& tag, int occ, Money value, std::string_view desc,
              int minSize = 1, int maxSize = 15);
    void dec4(std::string_view id, const fscGerador::FieldTagText& tag, int occ, Money value, std::string_view desc,
              int maxSize = 16);
    // The same, of fields whose rules are known when the program is built
    // (KnownField<"vProd", "I11", 0, 15, 1, "...">).
    // Written where they are called: the constant is all they pass on.
    [[gnu::always_inline]] void number(fscGerador::TXmlFieldType type, const fscGerador::FieldRule& field,
                                       const dfe::Decimal& value);
    [[gnu::always_inline]] void number(fscGerador::TXmlFieldType type, const fscGerador::FieldRule& field,
                                       Money value);
    [[gnu::always_inline]] void dec2(const fscGerador::FieldRule& field, Money value);
    [[gnu::always_inline]] void text(const fscGerador::FieldRule& field, const std::string& value);
    // The bodies of the decimal helpers above, of either kind of tag.
    template <typename Tag>
    void decimalField(fscGerador::TXmlFieldType type, std::string_view id, const Tag& tag, int minSize, int maxSize,
                      int occ, const dfe::Decimal& value, std::string_view desc);
    template <typename Tag>
    void rateField(std::string_view id, const Tag& tag, int occ, Money value, std::string_view desc);
    void text(std::string_view id, std::string_view tag, int minSize, int maxSize, int occ,
              const std::string& value, std::string_view desc);
    // The same, of a field whose name is known when the program is built.
    void text(std::string_view id, const fscGerador::FieldTagText& tag, int minSize, int maxSize, int occ,
              const std::string& value, std::string_view desc);
    void limitAlert(int count, int max, std::string_view id, std::string_view tag, std::string_view desc)
    {
        if (count > max)
            limitAlertRaised(max, id, tag, desc);
    }
    void limitAlertRaised(int max, std::string_view id, std::string_view tag, std::string_view desc);

    void GerarIde();
    void GerarRefs();
    void GerarCompraGov();
    void GerarPagAntecipado();
    void GerarEmit();
    void GerarEnderEmit();
    void GerarAvulsa();
    void GerarDest();
    std::string GerarEnderDest();
    void GerarRetirada();
    void GerarEntrega();
    void GerarAutXML();
    void GerarDet();
    void GerarProd(const fscNFe::TDetCollectionItem& item);
    void GerarDI(const fscNFe::TProd& prod);
    void GerarDetExport(const fscNFe::TProd& prod);
    void GerarRastro(const fscNFe::TProd& prod);
    void GerarVeicProd(const fscNFe::TProd& prod);
    void GerarMed(const fscNFe::TProd& prod);
    void GerarArma(const fscNFe::TProd& prod);
    void GerarComb(const fscNFe::TProd& prod);
    void GerarImposto(fscNFe::TDetCollectionItem& item);
    void GerarICMS(const fscNFe::TICMS& icms);
    void GerarICMSCST(const fscNFe::TICMS& icms);
    void GerarICMSSN(const fscNFe::TICMS& icms);
    void GerarIPI(fscNFe::TIPI& ipi);
    void GerarII(const fscNFe::TII& ii, const std::string& cfop);
    void GerarPIS(const fscNFe::TPIS& pis);
    void GerarPISST(const fscNFe::TPISST& pisst);
    void GerarCOFINS(const fscNFe::TCOFINS& cofins);
    void GerarCOFINSST(const fscNFe::TCOFINSST& cofinsst);
    void GerarISSQN(const fscNFe::TISSQN& issqn);
    void GerarICMSUFDest(const fscNFe::TICMSUFDest& d);
    void GerarImpostoDevol(const fscNFe::TDetCollectionItem& item);
    void GerarIS(const fscNFe::TIS& is);
    void GerarIBSCBS(const fscNFe::TIBSCBS& t);
    void GerarIBSCBSParte(const fscNFe::TIBSCBSParte& p, const char* group, const char* rate, const char* value);
    void GerarCredPres(const fscNFe::TCredPres& c, const char* group);
    void GerarObsItem(const fscNFe::TobsItem& o);
    void GerarDFeReferenciado(const fscNFe::TDFeReferenciado& r);
    // Item-line fields: an optional value written whenever it is given (zero
    // too), four-decimal values, and codes kept as text checked against the
    // layout's list or digit count.
    void optDec2(std::string_view id, std::string_view tag, const std::optional<Money>& value, std::string_view desc);
    void dec4(std::string_view id, std::string_view tag, int occ, Money value, std::string_view desc, int maxSize = 16);
    void optDec4(std::string_view id, std::string_view tag, const std::optional<Money>& value, std::string_view desc,
                 int maxSize = 16);
    // An optional code left empty is settled where it is called.
    [[gnu::always_inline]] void codeIn(std::string_view id, std::string_view tag, int occ, const std::string& value,
                                       std::initializer_list<std::string_view> allowed, std::string_view desc)
    {
        if (!value.empty() || occ != 0)
            codeGiven(id, tag, occ, value, allowed, desc);
    }
    void codeGiven(std::string_view id, std::string_view tag, int occ, const std::string& value,
                   std::initializer_list<std::string_view> allowed, std::string_view desc);
    void digitsCode(std::string_view id, std::string_view tag, const std::string& value, size_t length,
                    std::string_view desc);
    void digitsOnly(std::string_view id, std::string_view tag, const std::string& value, std::string_view desc);
    void ieMarks(std::string_view id, const std::string& ie);
    void digitsAndMarks(std::string_view id, std::string_view tag, const std::string& value, std::string_view desc);
    void GerarTotal();
    void GerarISTot();
    void GerarIBSCBSTot();
    void GerarTransp();
    void GerarCobr();
    void GerarPag();
    void GerarInfIntermed();
    void GerarInfAdic();
    void GerarExporta();
    void GerarCompra();
    void GerarCana();
    void GerarInfRespTec();
    void GerarInfSolicNFF();
    void GerarAgropecuario();
    void GerarInfNFeSupl();
    std::string ProtocolText() const;
    // The offset a date-time carries; a new one takes the issuer's state
    // (or the fixed offset of a manual time-zone setting).
    std::string UTCOffset(const dfe::DateTime& dt) const;
    bool vICMSSubstitutoMandatory() const;
};

} // namespace fscNFeW
