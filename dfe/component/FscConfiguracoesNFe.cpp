/*
 * Keeps the NF-e and NFC-e settings: conversions between the enumerations and their texts or
 * numbers, the CSC with its identifier, and the folders for notes, voidings and events.
 * TConfiguracoesNFe builds the specialised settings objects in its two factory overrides, and its
 * typed accessors cast to them unchecked. The path methods hand a base folder and a literal to the
 * inherited GetPath. Copying goes through Assign, base part first.
 */
#include "dfe/component/FscConfiguracoesNFe.h"
#include "dfe/xml/fscAuxiliar.h"

#include "dfe/component/FscDFe.h"
#include "core/SecretStore.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <optional>

namespace FscDFe {

std::string ModeloDFToPrefixo(TfscModeloDF model)
{
    return model == moNFCe ? "NFCe" : "NFe";
}

double VersaoDFToDouble(TfscVersaoDF version)
{
    switch (version) {
    case ve200: return 2.00;
    case ve300: return 3.00;
    case ve310: return 3.10;
    case ve400: return 4.00;
    }
    return 0;
}

TfscVersaoDF DblToVersaoDF(bool& ok, double version)
{
    // A double 3.1 lies slightly above the decimal 3.1, so it is not below 3.1L and yields ve310,
    // which VersaoDFToDouble turns back into 3.1; 3.05 yields ve300.
    ok = true;
    if (version < 3)
        return ve200;
    if (version < 3.1L)
        return ve300;
    if (version < 4)
        return ve310;
    return ve400;
}

namespace {
constexpr fscConversao::CodePair kModeloDF[] = {{"55", moNFe}, {"65", moNFCe}};
constexpr fscConversao::CodePair kVersaoDF[] = {{"2.00", ve200}, {"3.00", ve300}, {"3.10", ve310}, {"4.00", ve400}};
constexpr fscConversao::CodePair kVersaoQrCode[] = {{"0", veqr000}, {"1", veqr100}, {"2", veqr200}};
} // namespace

std::string ModeloDFToStr(TfscModeloDF model) { return fscConversao::EnumValueToStr(model, kModeloDF); }
TfscModeloDF StrToModeloDF(bool& ok, std::string_view text)
{
    return TfscModeloDF(fscConversao::StrToEnumValue(ok, text, kModeloDF));
}
std::string VersaoDFToStr(TfscVersaoDF version) { return fscConversao::EnumValueToStr(version, kVersaoDF); }
std::string VersaoQrCodeToStr(TfscVersaoQrCode version)
{
    return fscConversao::EnumValueToStr(version, kVersaoQrCode);
}
double VersaoQrCodeToDbl(TfscVersaoQrCode version)
{
    return version == veqr100 ? 1 : version == veqr200 ? 2 : 0;
}

void TGeralConfNFe::SetIdCSC(const std::string& v)
{
    if (v == m_idCSC)
        return;
    const std::string t = fscAuxiliar::Trim(v);
    long long n = 0;
    // At most nine digits are parsed, so stoll cannot overflow or throw. Other text, such as
    // "12A", leaves n at 0 and the identifier becomes "000000"; " 1 " becomes "000001".
    if (!t.empty() && t.size() <= 9 && std::all_of(t.begin(), t.end(), ::isdigit))
        n = std::stoll(t);
    m_idCSC = fscAuxiliar::FormatIntZeroPadded(n, 6);
}

void TGeralConfNFe::SetCSC(const std::string& v)
{
    if (v != m_csc)
        m_csc = fscAuxiliar::Trim(v);
}

void TGeralConfNFe::SetCSCFromSecretStore(const SecretStore& store, const QString& name)
{
    // A failing store and an absent secret both surface as EFscDFeException, and both leave the
    // CSC held before untouched, because SetCSC runs last.
    std::optional<QString> value;
    try {
        value = store.get(name);
    } catch (const SecretStoreError& e) {
        throw dfe::EFscDFeException(std::string("CSC não pôde ser lido: ") + e.what());
    }
    if (!value)
        throw dfe::EFscDFeException("CSC não encontrado: " + name.toStdString());
    SetCSC(value->toStdString());
}

void TGeralConfNFe::Assign(const TGeralConf& source)
{
    TGeralConf::Assign(source);
    // A source that is a plain TGeralConf lacks these fields, so they keep their values here. The
    // CSC pair is copied directly because the source's setters have already normalised it.
    if (const auto* s = dynamic_cast<const TGeralConfNFe*>(&source)) {
        m_modelo = s->m_modelo;
        VersaoDF = s->VersaoDF;
        AtualizarXMLCancelado = s->AtualizarXMLCancelado;
        m_idCSC = s->m_idCSC;
        m_csc = s->m_csc;
        VersaoQRCode = s->VersaoQRCode;
        CamposFatObrigatorios = s->CamposFatObrigatorios;
        ForcarGerarTagRejeicao938 = s->ForcarGerarTagRejeicao938;
    }
}

void TArquivosConfNFe::Assign(const TArquivosConf& source)
{
    TArquivosConf::Assign(source);
    if (const auto* s = dynamic_cast<const TArquivosConfNFe*>(&source)) {
        EmissaoPathNFe = s->EmissaoPathNFe;
        SalvarEvento = s->SalvarEvento;
        SalvarApenasNFeProcessadas = s->SalvarApenasNFeProcessadas;
        NormatizarMunicipios = s->NormatizarMunicipios;
        PathNFe = s->PathNFe;
        PathInu = s->PathInu;
        PathEvento = s->PathEvento;
        PathArquivoMunicipios = s->PathArquivoMunicipios;
    }
}

std::string TArquivosConfNFe::GetPathNFe(const dfe::DateTime& date, const std::string& cnpj, int modelCode)
{
    // Codes other than 55, 65 and 0 leave the literal empty, as does 0 without an owner; with an
    // owner, 0 takes its DocumentModelName.
    std::string name;
    if (modelCode == 55)
        name = "NFe";
    else if (modelCode == 65)
        name = "NFCe";
    else if (modelCode == 0 && m_conf.Owner())
        name = m_conf.Owner()->DocumentModelName();
    return GetPath(PathNFe, name, cnpj, date, name);
}

std::string TArquivosConfNFe::GetPathInu(const std::string& cnpj)
{
    return GetPath(PathInu, "Inu", cnpj);
}

std::string TArquivosConfNFe::GetPathEvento(fscConversao::TfscTpEvento eventType, const std::string& cnpj,
                                            const dfe::DateTime& date)
{
    std::string dir = GetPath(PathEvento, "Evento", cnpj, date);
    // The event-type subfolder is added after GetPath has answered, so it is created here. A
    // failed creation is not raised, and the path is returned regardless.
    if (AdicionarLiteral) {
        dir = IncludeTrailingPathDelimiter(dir) + fscConversao::TpEventoToNomeStr(eventType);
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
    }
    return dir;
}

TConfiguracoesNFe::TConfiguracoesNFe(TFscDFe* owner) : TConfiguracoes(owner) {}

void TConfiguracoesNFe::Init()
{
    TConfiguracoes::Init();
    SecaoDocumento = "NFe";
    WebServices().RecursoServicos = "FscNFeServicos";
}

std::unique_ptr<TGeralConf> TConfiguracoesNFe::CreateGeralConf()
{
    // Geral() uses static_cast to TGeralConfNFe, so a further override must return that class or
    // one derived from it.
    return std::make_unique<TGeralConfNFe>(*this);
}

std::unique_ptr<TArquivosConf> TConfiguracoesNFe::CreateArquivosConf()
{
    return std::make_unique<TArquivosConfNFe>(*this);
}

} // namespace FscDFe
