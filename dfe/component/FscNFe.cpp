/*
 * Holds electronic notes and takes them from data to signed, validated and transmitted XML. A
 * NotaFiscal owns the note structure with a writer and a reader on it, and keeps its current text
 * in m_xmlOriginal and m_xmlAssinado; TNotasFiscais owns the list of notes, and TFscNFe ties the
 * list to configuration, web services and printout. Enviar shows the main path: sign, validate
 * all, transmit, then print what was confirmed. Writer alerts recorded by GenerateXml block
 * signing, saving and validation until the note is generated without them or a text is loaded. The
 * rest derives schema and service addresses, consumer-note QR codes and contingency keys.
 */
#include "dfe/component/FscNFe.h"
#include "dfe/component/FscNFeWebServices.h"

#include "core/FscEAD.h"
#include "dfe/xml/DFeException.h"
#include "dfe/xml/FscDFeUtil.h"
#include "dfe/xml/fscAuxiliar.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

namespace FscNFe {

using dfe::EFscNFeException;
using FscDFe::TConfiguracoesNFe;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes of UTF-8 letters would be where char is signed.
std::string LowerAscii(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

namespace {

std::string twoDecimals(Money value)
{
    return value.toDecimalString(2).toStdString();
}

// The text of the first element `tag` (with or without attributes) of `xml`.
std::string tagText(const std::string& xml, const std::string& tag)
{
    // The bare form is sought first and through the whole text; the form with attributes is tried
    // only when there is none. The offset of 2 steps over "<" and ">".
    size_t a = xml.find("<" + tag + ">");
    size_t start;
    if (a != std::string::npos) {
        start = a + tag.size() + 2;
    } else {
        // The blank after the name keeps a longer name with the same beginning from matching. The
        // content is returned raw, with entities undecoded.
        a = xml.find("<" + tag + " ");
        if (a == std::string::npos)
            return {};
        start = xml.find('>', a);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    const size_t b = xml.find("</" + tag + ">", start);
    return b == std::string::npos ? std::string() : xml.substr(start, b - start);
}

std::string referenceUri(const std::string& xml)
{
    const size_t r = xml.find("<Reference URI=\"");
    if (r == std::string::npos)
        return {};
    // 16 is the length of the text searched for, so s stands on the first character of the URI,
    // which is returned as written, a leading "#" included.
    const size_t s = r + 16;
    const size_t e = xml.find('"', s);
    return e == std::string::npos ? std::string() : xml.substr(s, e - s);
}

bool holdsSignature(const std::string& xml)
{
    return LowerAscii(xml).find("<signature") != std::string::npos;
}

// Text already wider than the width comes back whole, not cut, so a caller that needs an exact
// width must check the length itself, as GetContingencyKey does for the total.
std::string leftPadded(const std::string& text, size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), '0') + text;
}

// A note without a version counts as 2.00, so schema choice and QR code have a version to work
// with.
double layoutVersionOf(const fscNFe::TNFe& nfe)
{
    return nfe.infNFe.versao > 0 ? nfe.infNFe.versao : 2.00;
}

// Takes the highest known version not above v, so 3.50 gives ve310 and anything below 3.00 gives
// ve200. The 1e-9 absorbs rounding in values such as 3.10, which a double cannot hold exactly.
FscDFe::TfscVersaoDF versionFromDouble(double v)
{
    if (v >= 4.00 - 1e-9)
        return FscDFe::ve400;
    if (v >= 3.10 - 1e-9)
        return FscDFe::ve310;
    if (v >= 3.00 - 1e-9)
        return FscDFe::ve300;
    return FscDFe::ve200;
}

} // namespace

// ---- NotaFiscal --------------------------------------------------------------

NotaFiscal::NotaFiscal(TNotasFiscais& owner)
    : m_owner(owner), m_nfe(std::make_unique<fscNFe::TNFe>()),
      m_writer(std::make_unique<fscNFeW::TNFeW>(*m_nfe)), m_reader(std::make_unique<fscNFeR::TNFeR>(*m_nfe))
{
    // Writer and reader are built on this same m_nfe, so what one reads the other writes. The
    // defaults are taken from the configuration as it stands when the note is created; a later
    // change of environment or emission form does not reach this note through here.
    const TConfiguracoesNFe& c = conf();
    fscNFe::TNFe& n = *m_nfe;
    n.ide.mod = c.Geral().ModeloDFCodigo();
    n.infNFe.versao = FscDFe::VersaoDFToDouble(c.Geral().VersaoDF);
    n.ide.indPag = fscConversao::ipVista;
    n.ide.tpNF = fscConversao::tnSaida;
    n.ide.verProc = "FscNFe";
    n.ide.tpAmb = c.WebServices().Ambiente;
    n.ide.tpEmis = c.Geral().FormaEmissao;
    if (const TNFeDANFELink* danfe = component().DANFE())
        n.ide.tpImp = danfe->TipoDANFE();
    n.emit.enderEmit.xPais = "BRASIL";
    n.emit.enderEmit.cPais = 1058;
    n.emit.enderEmit.nro = "SEM NUMERO";
    n.dest.enderDest.xPais = "BRASIL";
    n.dest.enderDest.cPais = 1058;
}

TFscNFe& NotaFiscal::component() const
{
    return m_owner.Owner();
}

TConfiguracoesNFe& NotaFiscal::conf() const
{
    return m_owner.Configuracoes();
}

// Copies the options from the configuration on every run, so a changed setting takes effect at the
// next generation. It does not throw on the writer's alerts but stores them; callers that need a
// sound text call RefuseWriterAlerts afterwards.
std::string NotaFiscal::GenerateXml()
{
    const std::string oldId = m_nfe->infNFe.Id;
    TConfiguracoesNFe& c = conf();
    auto& g = m_writer->Gerador.Opcoes;
    g.FormatoAlerta = c.Geral().FormatoAlerta();
    g.RetirarAcentos = c.Geral().RetirarAcentos;
    g.RetirarEspacos = c.Geral().RetirarEspacos;
    g.IdentarXML = c.Geral().IdentarXML;
    auto& o = m_writer->Opcoes;
    o.NormatizarMunicipios = c.Arquivos().NormatizarMunicipios;
    o.PathArquivoMunicipios = c.Arquivos().PathArquivoMunicipios;
    o.CamposFatObrigatorios = c.Geral().CamposFatObrigatorios;
    o.ForcarGerarTagRejeicao938 = fscConversao::TForcarGeracaoTag(c.Geral().ForcarGerarTagRejeicao938);
    o.GerarTXTSimultaneamente = false;
    fscAuxiliar::GetTimeZoneConf().Assign(c.WebServices().TimeZoneConf);
    m_writer->IdCSRT = c.RespTec().IdCSRT;
    m_writer->CSRT = c.RespTec().CSRT;

    m_writer->GerarXml();
    SetXmlOriginal(m_writer->Gerador.ArquivoFormatoXML());

    // A note that already has a file name follows its new Id: the folder is kept and the name is
    // built again from the access key. Without this, a changed key would be saved under the old
    // one.
    if (!m_nomeArq.empty() && m_nfe->infNFe.Id != oldId) {
        const std::string folder = std::filesystem::path(m_nomeArq).parent_path().string();
        m_nomeArq = BuildFileName({}, folder);
    }
    // Rebuilt on each generation, so a run without alerts clears those of the run before.
    std::string alerts;
    for (const std::string& a : m_writer->Gerador.ListaDeAlertas)
        alerts += a + "\n";
    m_alertas = alerts;
    return m_xmlOriginal;
}

// Keeps the two texts in step: m_xmlAssinado is either this same text, when it holds a signature,
// or empty. Emptiness is how Enviar, Validate and GetSignedXml recognise an unsigned note.
void NotaFiscal::SetXmlOriginal(const std::string& xml)
{
    m_xmlOriginal = FscDFe::ConverteXMLtoUTF8(xml);
    m_xmlAssinado = holdsSignature(m_xmlOriginal) ? m_xmlOriginal : std::string();
}

void NotaFiscal::Sign()
{
    TFscNFe& comp = component();
    FscDFeSSL::TDFeSSL& ssl = comp.SSL();
    // The check of the issuer's CNPJ against the certificate side runs only when no AntesDeAssinar
    // handler is set.
    if (!ssl.AntesDeAssinar)
        ssl.CheckDocumentCNPJ(m_nfe->emit.CNPJCPF);

    // A note signed before is signed afresh: the writer leaves the old
    // signature out so the new one is not nested in it.
    m_nfe->signature = {};
    const std::string xml = FscDFe::ConverteXMLtoUTF8(GenerateXml());
    // A value the writer refused leaves no signed document behind: its
    // alert is the refusal.
    RefuseWriterAlerts();
    // the digest of the canonical infNFe the writer made, when it made one
    const std::string signedXml = ssl.SignXml(xml, "NFe", "infNFe", {}, {}, {}, {}, m_writer->CanonicalInfNFe);
    m_xmlAssinado = signedXml;
    m_xmlOriginal = signedXml;

    // The signature is copied into the note so that a later GenerateXml writes it out again; the
    // regeneration for model 65 below depends on it.
    auto& sig = m_nfe->signature;
    sig.URI = referenceUri(signedXml);
    sig.DigestValue = tagText(signedXml, "DigestValue");
    sig.SignatureValue = tagText(signedXml, "SignatureValue");
    sig.X509Certificate = tagText(signedXml, "X509Certificate");

    // The QR code carries the DigestValue, so it can be made only after signing. The text is then
    // generated once more to include it; the signature still holds because it covers infNFe, and
    // infNFeSupl is a sibling outside it.
    if (m_nfe->ide.mod == 65) {
        const auto& d = m_nfe->dest;
        // A foreign identification goes before the CNPJ or CPF; with neither, the recipient stays
        // empty and GetQrCodeUrl leaves it out.
        const std::string recipient = fscAuxiliar::Trim(!d.idEstrangeiro.empty() ? d.idEstrangeiro : d.CNPJCPF);
        const double version = layoutVersionOf(*m_nfe);
        m_nfe->infNFeSupl.qrCode =
            comp.GetQrCodeUrl(m_nfe->ide.cUF, m_nfe->ide.tpAmb, GetAccessKey(), recipient, m_nfe->ide.dEmi,
                              m_nfe->total.ICMSTot.vNF, m_nfe->total.ICMSTot.vICMS, sig.DigestValue, version);
        if (version >= 4.00 - 1e-9)
            m_nfe->infNFeSupl.urlChave = comp.GetConsultationUrl(m_nfe->ide.cUF, m_nfe->ide.tpAmb, version);
        GenerateXml();
        RefuseWriterAlerts();
        m_xmlAssinado = m_xmlOriginal;
    }

    const auto& files = conf().Arquivos();
    // With SalvarApenasNFeProcessadas on, signing writes no file. A name given earlier by loading
    // or saving is used again, so the signed text replaces that file.
    if (files.Salvar && !files.SalvarApenasNFeProcessadas)
        comp.SaveXmlFile(m_nomeArq.empty() ? BuildFileName() : m_nomeArq, m_xmlAssinado, {}, true);
}

// Turns stored alerts into an exception and returns quietly when there are none. Emptying
// m_xmlAssinado makes the refused note count as unsigned, so it is signed anew before any use that
// needs a signature.
void NotaFiscal::RefuseWriterAlerts()
{
    if (m_alertas.empty())
        return;
    m_xmlAssinado.clear();
    m_erroValidacao = "Falha na geração do XML da nota: " + std::to_string(m_nfe->ide.nNF) + "\n" + m_alertas;
    m_erroValidacaoCompleto = m_erroValidacao;
    throw EFscNFeException(m_erroValidacao);
}

void NotaFiscal::Validate()
{
    // The signed text is preferred; an unsigned note is checked as generated.
    const std::string& xml = m_xmlAssinado.empty() ? m_xmlOriginal : m_xmlAssinado;
    TFscNFe& comp = component();
    const double version = layoutVersionOf(*m_nfe);
    const auto model = m_nfe->ide.mod == 65 ? FscDFe::moNFCe : FscDFe::moNFe;
    // The version and model decide between two schemas: a model 55 note at 4.00 is checked as
    // LayNfeAutorizacao, one at 2.00 as LayNfeRecepcao.
    const TLayOutNFe layout = TFscNFe::UsesAuthorizationLayout(versionFromDouble(version), model, m_nfe->ide.cUF)
                                  ? fscConversaoNFe::LayNfeAutorizacao
                                  : fscConversaoNFe::LayNfeRecepcao;
    const std::string schema = comp.GetSchemaFileForLayout(layout, version);

    // Only the NFe element is checked: a processed-note wrapper is left out.
    std::string declaration;
    if (xml.compare(0, 2, "<?") == 0) {
        const size_t e = xml.find("?>");
        if (e != std::string::npos)
            declaration = xml.substr(0, e + 2);
    }
    std::string text = declaration;
    const size_t a = xml.find("<NFe xmlns");
    const size_t b = a == std::string::npos ? a : xml.find("</NFe>", a);
    // The 6 is the length of "</NFe>", so the closing tag stays in the piece that is checked.
    if (a != std::string::npos && b != std::string::npos)
        text += xml.substr(a, b + 6 - a);
    else
        text += xml;

    std::string messages;
    // An empty schema name means none was found, which fails the note with a message of its own;
    // the validator is not called.
    bool ok = !schema.empty();
    if (ok)
        ok = comp.SSL().ValidateSchema(text, schema, messages);
    else
        messages = "Schema não encontrado para a versão " + comp.VersionToText(version);
    // The schema alone may take what the writer refused: its alerts fail
    // the note as well.
    if (ok && m_alertas.empty()) {
        m_erroValidacao.clear();
        m_erroValidacaoCompleto.clear();
        return;
    }
    m_erroValidacao = "Falha na validação dos dados da nota: " + std::to_string(m_nfe->ide.nNF) + "\n" + m_alertas;
    // The short message has the writer's alerts, the complete one adds the schema's findings. Both
    // stay on the note; ExibirErroSchema only picks which of them the exception shows.
    m_erroValidacaoCompleto = m_erroValidacao + "\n" + messages;
    throw EFscNFeException(conf().Geral().ExibirErroSchema ? m_erroValidacaoCompleto : m_erroValidacao);
}

// The text is stored before it is read, and a reader failure comes as an exception with the
// reader's own message, not as a false result.
bool NotaFiscal::LoadXml(const std::string& xml)
{
    // a text read in is no longer what the writer made: its alerts go
    m_alertas.clear();
    SetXmlOriginal(xml);
    if (!m_reader->LerXml(m_xmlOriginal))
        throw EFscNFeException(m_reader->Erro);
    return true;
}

bool NotaFiscal::SaveXml(const std::string& fileName, const std::string& folder)
{
    // An existing text is saved as it is: edits made to the note structure since then reach the
    // file only after another GenerateXml or Sign.
    if (m_xmlOriginal.empty())
        GenerateXml();
    // the text of a generation the writer refused is no document to keep
    RefuseWriterAlerts();
    // The name is remembered, so GenerateXml can follow a changed Id and Sign can write to the
    // same file.
    m_nomeArq = BuildFileName(fileName, folder);
    return component().SaveXmlFile(m_nomeArq, m_xmlOriginal, {}, true);
}

bool NotaFiscal::SaveToStream(std::ostream& stream)
{
    if (m_xmlOriginal.empty())
        GenerateXml();
    RefuseWriterAlerts();
    // clear() resets the stream's error flags and not its content; the text goes in at the current
    // write position.
    stream.clear();
    stream.write(m_xmlOriginal.data(), std::streamsize(m_xmlOriginal.size()));
    return true;
}

void NotaFiscal::PrintDanfe()
{
    TNFeDANFELink* danfe = component().DANFE();
    if (!danfe)
        throw EFscNFeException("Componente DA" + FscDFe::ModeloDFToPrefixo(conf().Geral().ModeloDF())
                               + " não associado.");
    danfe->ImprimirDANFE(m_nfe.get());
}

// Keeping only the digits drops the letters of an Id such as "NFe35...". An empty Id gives an
// empty key, which DefaultFileName refuses.
std::string NotaFiscal::GetAccessKey() const
{
    return fscAuxiliar::OnlyDigits(m_nfe->infNFe.Id);
}

std::string NotaFiscal::DefaultFileName() const
{
    const std::string key = GetAccessKey();
    if (key.empty())
        throw EFscNFeException("ID Inválido. Impossível Salvar XML");
    return key + "-nfe.xml";
}

std::string NotaFiscal::DefaultFolder()
{
    // EmissaoPathNFe files the note under its emission date. The issuer and the model go to
    // GetPathNFe as well, so they can shape the folder.
    auto& files = conf().Arquivos();
    const dfe::DateTime date = files.EmissaoPathNFe ? m_nfe->ide.dEmi : dfe::DateTime();   // zero: today
    return FscDFe::IncludeTrailingPathDelimiter(files.GetPathNFe(date, m_nfe->emit.CNPJCPF, m_nfe->ide.mod));
}

// A name that already has a folder is returned untouched and the folder argument ignored.
// Otherwise "a.xml" with folder "out" becomes "a.xml" inside "out", and an empty folder falls back
// to DefaultFolder().
std::string NotaFiscal::BuildFileName(const std::string& fileName, const std::string& folder)
{
    const std::string name = fileName.empty() ? DefaultFileName() : fileName;
    if (!std::filesystem::path(name).parent_path().empty())
        return name;
    const std::string dir = folder.empty() ? DefaultFolder() : FscDFe::IncludeTrailingPathDelimiter(folder);
    return dir + name;
}

bool NotaFiscal::GetConfirmed() const
{
    return TFscNFe::IsConfirmedStatus(m_nfe->procNFe.cStat);
}

bool NotaFiscal::GetProcessed() const
{
    return TFscNFe::IsProcessedStatus(m_nfe->procNFe.cStat);
}

// Signs on first use, with everything Sign does: it may throw on alerts and may write the file.
const std::string& NotaFiscal::GetSignedXml()
{
    if (m_xmlAssinado.empty())
        Sign();
    return m_xmlAssinado;
}

// ---- TNotasFiscais -------------------------------------------------------------

TNotasFiscais::TNotasFiscais(FscDFe::TFscDFe* owner) : m_owner(dynamic_cast<TFscNFe*>(owner))
{
    // The cast gives null for a null owner as well as for one of another class, so past this check
    // the other methods use m_owner without testing it.
    if (!m_owner)
        throw EFscNFeException("AOwner deve ser do tipo TFscNFe");
}

TConfiguracoesNFe& TNotasFiscais::Configuracoes() const
{
    return m_owner->Configuracoes();
}

// Notes are held by unique_ptr, so the returned reference stays valid when later additions make
// the vector grow.
NotaFiscal& TNotasFiscais::Add()
{
    m_items.push_back(std::make_unique<NotaFiscal>(*this));
    return *m_items.back();
}

void TNotasFiscais::SignAll()
{
    for (auto& n : m_items)
        n->Sign();
}

// The first note that fails throws, and those after it are not checked.
void TNotasFiscais::ValidateAll()
{
    for (auto& n : m_items)
        n->Validate();
}

void TNotasFiscais::CheckDanfe() const
{
    if (!m_owner->DANFE())
        throw EFscNFeException("Componente DANFE não associado.");
}

// Unlike NotaFiscal::PrintDanfe, which passes its own note, this passes null and names no note.
void TNotasFiscais::PrintDanfe()
{
    CheckDanfe();
    m_owner->DANFE()->ImprimirDANFE(nullptr);
}

void TNotasFiscais::PrintDanfePdf()
{
    CheckDanfe();
    m_owner->DANFE()->ImprimirDANFEPDF(nullptr);
}

bool TNotasFiscais::LoadFromString(const std::string& xml, bool regenerate)
{
    // The texts stay UTF-8: each piece is given back its declaration when
    // stored on its note.
    std::string rest = xml;
    // Only a declaration at the very start is removed. One without "?>" leaves the text unchanged.
    if (rest.compare(0, 2, "<?") == 0) {
        const size_t e = rest.find("?>");
        if (e != std::string::npos)
            rest = fscAuxiliar::Trim(rest.substr(e + 2));
    }
    // Each turn cuts off one note up to its closing tag, so the text shrinks until no "</NFe>" is
    // left. Text without that tag adds no note.
    while (rest.find("</NFe>") != std::string::npos) {
        // The wrappers' closing tags are tried before "</NFe>": a processed note has its protocol
        // after "</NFe>", and cutting there would lose it.
        std::string closing = "</nfeProc>";
        size_t end = rest.find(closing);
        if (end == std::string::npos) {
            closing = "</procNFe>";
            end = rest.find(closing);
        }
        if (end == std::string::npos) {
            closing = "</NFe>";
            end = rest.find(closing);
        }
        const std::string piece = rest.substr(0, end + closing.size());
        rest = fscAuxiliar::Trim(rest.substr(end + closing.size()));
        // The note joins the list before it is read, and an exception from LoadXml ends the loop
        // with the earlier notes still loaded.
        NotaFiscal& n = Add();
        n.LoadXml(piece);
        if (regenerate)
            n.GenerateXml();
    }
    return !m_items.empty();
}

bool TNotasFiscais::LoadFromFile(const std::string& path, bool regenerate)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw EFscNFeException("Arquivo não encontrado: " + path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Marks where this file's notes begin, so that notes loaded earlier keep their own file names.
    // Notes from one file all get the same path.
    const size_t before = m_items.size();
    const bool ok = LoadFromString(text, regenerate);
    if (ok)
        for (size_t i = before; i < m_items.size(); ++i)
            m_items[i]->SetNomeArq(path);
    return ok;
}

// ---- TFscNFe ------------------------------------------------------------------

TFscNFe::TFscNFe()
{
    // This body runs with the object's type already TFscNFe, which the dynamic_cast in the
    // TNotasFiscais constructor needs; from a base class constructor that cast would give null.
    Init();
    m_notas = std::make_unique<TNotasFiscais>(this);
    m_webServices = std::make_unique<TWebServices>(*this);
}

TFscNFe::~TFscNFe()
{
    // m_danfe is emptied before the printout is told, so nothing called from SetFscNFe finds the
    // old link. A printout meanwhile linked to another component is left alone.
    if (TNFeDANFELink* danfe = std::exchange(m_danfe, nullptr); danfe && danfe->GetFscNFe() == this)
        danfe->SetFscNFe(nullptr);
}

void TFscNFe::SetDANFE(TNFeDANFELink* value)
{
    if (value == m_danfe)
        return;
    // The new value is stored before either printout is told, so a call back into SetDANFE with
    // that value returns at the test above.
    TNFeDANFELink* old = std::exchange(m_danfe, value);
    // The old printout's link is cleared only while it still points here.
    if (old && old->GetFscNFe() == this)
        old->SetFscNFe(nullptr);
    if (value)
        value->SetFscNFe(this);
}

std::unique_ptr<FscDFe::TConfiguracoes> TFscNFe::NewConfiguration()
{
    return std::make_unique<TConfiguracoesNFe>(this);
}

std::string TFscNFe::DocumentModelName() const
{
    return FscDFe::ModeloDFToPrefixo(Configuracoes().Geral().ModeloDF());
}

// A service without a layout gives an empty name; GetSchemaFileForLayout passes the emptiness on,
// and Validate reports it as a schema not found.
std::string TFscNFe::SchemaNameOfService(const std::string& service) const
{
    bool ok = false;
    const TLayOutNFe layout = fscConversaoNFe::ServicoToLayOut(ok, service);
    return ok ? fscConversaoNFe::SchemaNFeToStr(fscConversaoNFe::LayOutToSchema(layout)) : std::string();
}

// Enviar prints the notes whose protocol status is in this list. A status of 0 falls to the
// default and counts as unconfirmed.
bool TFscNFe::IsConfirmedStatus(int cStat)
{
    switch (cStat) {
    case 100: case 110: case 150: case 301: case 302: case 303: return true;
    default: return false;
    }
}

bool TFscNFe::IsProcessedStatus(int cStat)
{
    return IsConfirmedStatus(cStat);
}

bool TFscNFe::IsCancelledStatus(int cStat)
{
    switch (cStat) {
    case 101: case 135: case 151: case 155: return true;
    default: return false;
    }
}

bool TFscNFe::UsesAuthorizationLayout(FscDFe::TfscVersaoDF version, FscDFe::TfscModeloDF model, int cUF)
{
    // Model 65 at 3.10 uses the authorization layout except where cUF is 13; for every other
    // pairing the version alone decides. The comparison with ve310 relies on the enum listing
    // versions in rising order.
    if (model == FscDFe::moNFCe && version == FscDFe::ve310)
        return cUF != 13;
    return version >= FscDFe::ve310;
}

std::string TFscNFe::GetSchemaFileForLayout(TLayOutNFe layout, double version)
{
    const std::string schema = SchemaNameOfService(fscConversaoNFe::LayOutToServico(layout));
    if (schema.empty())
        return {};
    double v = version;
    return FindSchemaFile(schema, v);
}

// Builds the path from schema folder, name and version with two decimals, so 4 ends in
// "_v4.00.xsd". A version of 0 gives an empty path. The file's existence is not checked here.
std::string TFscNFe::GetSchemaFileName(TSchemaNFe schema, double version)
{
    if (version == 0)
        return {};
    // An event's detail has a schema of its own ("e110111"); the others go
    // by their file-name stem.
    std::string name = fscConversaoNFe::SchemaEventoToStr(schema);
    if (name.empty())
        name = fscConversaoNFe::SchemaNFeToStr(schema);
    if (schema == fscConversaoNFe::schEnvEPEC)
        name += DocumentModelName();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", version);
    return FscDFe::IncludeTrailingPathDelimiter(Configuracoes().Arquivos().PathSchemas()) + name + "_v" + buf
           + ".xsd";
}

std::string TFscNFe::GetServiceVersion(TLayOutNFe layout)
{
    const auto& c = Configuracoes();
    const double v = LookupServiceVersion(DocumentModelName(), c.WebServices().UF(), c.WebServices().Ambiente,
                                          fscConversaoNFe::LayOutToServico(layout),
                                          FscDFe::VersaoDFToDouble(c.Geral().VersaoDF));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

void TFscNFe::GetServiceUrl(TLayOutNFe layout, FscDFe::TfscVersaoDF& version, std::string& url, std::string& wsdl,
                            std::string& soapAction)
{
    // Under the contingency forms teSVCAN and teSVCRS the address belongs to the virtual
    // authoriser instead of the configured state.
    const auto& c = Configuracoes();
    std::string authoriser = c.WebServices().UF();
    if (c.Geral().FormaEmissao == fscConversao::teSVCAN)
        authoriser = "SVC-AN";
    else if (c.Geral().FormaEmissao == fscConversao::teSVCRS)
        authoriser = "SVC-RS";
    version = c.Geral().VersaoDF;
    // Emptied first, so a lookup that finds nothing cannot leave a caller with the address of an
    // earlier service.
    url.clear();
    wsdl.clear();
    soapAction.clear();
    double v = FscDFe::VersaoDFToDouble(version);
    LoadServiceUrl(DocumentModelName(), authoriser, c.WebServices().Ambiente, fscConversaoNFe::LayOutToServico(layout),
                   v, url, wsdl, soapAction);
}

int TFscNFe::GetQrCodeVersion(FscDFe::TfscVersaoQrCode configured, double layoutVersion)
{
    if (layoutVersion < 4.00 - 1e-9)
        return 0;
    return std::max(1, int(configured));
}

// Reads the key from the state's section, named like "NFCe_SP_P" for production or "_H" otherwise.
// If it is missing there, the section's "Usar" entry names another section to try, and so on along
// the chain.
std::string TFscNFe::serviceValue(int cUF, fscConversao::TfscTipoAmbiente tpAmb, const std::string& key, int version)
{
    std::string section = "NFCe_" + fscConversao::CUFToUF(cUF) + (tpAmb == fscConversao::taProducao ? "_P" : "_H");
    std::vector<std::string> visited;
    for (;;) {
        double v = version;
        const std::string value = ReadVersionedKey(section, key, v);
        if (!value.empty())
            return value;
        const std::string upper = FscDFe::TIniDoc::Upper(section);
        // Stops a chain that turns back on itself: if A points to B and B to A, the third turn
        // finds A already visited and returns empty. Names are compared in upper case, so a
        // different spelling does not hide the loop.
        if (std::find(visited.begin(), visited.end(), upper) != visited.end())
            return {};
        visited.push_back(upper);
        section = ServiceIni().ReadString(section, "Usar");
        if (section.empty())
            return {};
    }
}

std::string TFscNFe::GetQrCodeUrl(int cUF, fscConversao::TfscTipoAmbiente tpAmb, const std::string& accessKey,
                                  const std::string& recipient, const dfe::DateTime& dhEmi, Money vNF, Money vICMS,
                                  const std::string& digestValue, double layoutVersion)
{
    const auto& geral = Configuracoes().Geral();
    const int qrVersion = GetQrCodeVersion(geral.VersaoQRCode, layoutVersion);
    const std::string base = serviceValue(cUF, tpAmb, "URL-QRCode", qrVersion);

    const std::string key = fscAuxiliar::OnlyDigits(accessKey);
    const std::string dest = fscAuxiliar::Trim(recipient);
    const std::string uf = fscAuxiliar::GetUFFromCode(cUF);
    // the note's own dhEmi text, offset included, as its writer wrote it
    std::string emission =
        FscDFeSSL::HexEncode(fscAuxiliar::FormatDateTimeXml(dhEmi) + fscAuxiliar::DocumentUTCOffset(dhEmi, uf));
    std::string digest = FscDFeSSL::HexEncode(digestValue);
    // For these three codes the hex text goes in lower case. It has to change before the
    // parameters are put together, because the hash below covers them letter by letter.
    if (cUF == 35 || cUF == 41 || cUF == 50) {
        emission = LowerAscii(emission);
        digest = LowerAscii(digest);
    }

    std::string token = geral.CSC();
    // Without a configured CSC, a substitute comes from the access key: the first eight digits of
    // the issuer's CNPJ and the year. A key starting "35260112345678" gives "12345678" + "20" +
    // "26", so "123456782026".
    if (token.empty() && key.size() >= 14)
        token = key.substr(6, 8) + "20" + key.substr(2, 2);
    long long idToken = 0;
    {
        const std::string t = fscAuxiliar::Trim(geral.IdCSC());
        // Anything but digits leaves the identifier at 0. The limit of 18 digits keeps std::stoll
        // within a long long, so it cannot throw for overflow.
        if (!t.empty() && t.size() <= 18 && std::all_of(t.begin(), t.end(), ::isdigit))
            idToken = std::stoll(t);
    }
    // Before version 2 the identifier has six digits, so 1 becomes "000001"; from 2 on it is
    // written without leading zeros.
    const std::string tokenId = qrVersion < 2 ? fscAuxiliar::FormatIntZeroPadded(idToken, 6) : std::to_string(idToken);
    const std::string amb = tpAmb == fscConversao::taProducao ? "1" : "2";

    std::string params;
    if (qrVersion < 2) {
        params = "chNFe=" + key + "&nVersao=100&tpAmb=" + amb;
        if (!dest.empty())
            params += "&cDest=" + dest;
        params += "&dhEmi=" + emission + "&vNF=" + twoDecimals(vNF) + "&vICMS=" + twoDecimals(vICMS)
                  + "&digVal=" + digest + "&cIdToken=";
    } else {
        params = key + "|2|" + amb + "|";
        // The 35th digit of the access key is the emission form, and 9 is offline contingency. The
        // authority may not know such a note yet, so the code itself carries its day, total and
        // digest. The length test guards the index against a short key.
        if (key.size() > 34 && key[34] == '9') {
            char day[4];
            std::snprintf(day, sizeof day, "%02d", dhEmi.day);
            params += std::string(day) + "|" + twoDecimals(vNF) + "|" + digest + "|";
        }
    }
    // the SHA-1 of the parameters and the CSC, as the EAD component gives it
    const std::string hash = FscEAD::TFscEAD().CalcTextDigest(params + tokenId + token, FscEAD::dkSha1, FscEAD::ofHex);
    // The token goes into the hash but not into the address. The base may already hold a query:
    // then "&" continues it here, and in the newer form an existing "?p=" is not added twice.
    if (qrVersion < 2)
        return base + (base.find('?') != std::string::npos ? "&" : "?") + params + tokenId + "&cHashQRCode=" + hash;
    return base + (base.find("?p=") != std::string::npos ? "" : "?p=") + params + tokenId + "|" + hash;
}

std::string TFscNFe::GetConsultationUrl(int cUF, fscConversao::TfscTipoAmbiente tpAmb, double layoutVersion)
{
    return serviceValue(cUF, tpAmb, "URL-ConsultaNFCe",
                        GetQrCodeVersion(Configuracoes().Geral().VersaoQRCode, layoutVersion));
}

// Builds 36 digits: state 2, emission form 1, recipient 14, total 14, two tax flags, day 2, and a
// check digit. Every field has to keep its width, because the weights are applied by position.
std::string TFscNFe::GetContingencyKey(const fscNFe::TNFe& note)
{
    const bool abroad = note.dest.enderDest.UF == fscNFe::UF_EXTERIOR;
    std::string digits;
    if (abroad)
        digits = "99";
    else {
        // The first two digits of a municipality code are its state, so 3550308 gives "35". An
        // outgoing note takes the recipient's municipality, an incoming one the issuer's.
        const int mun = note.ide.tpNF == fscConversao::tnSaida ? note.dest.enderDest.cMun : note.emit.enderEmit.cMun;
        digits = leftPadded(std::to_string(mun), 7).substr(0, 2);
    }
    switch (note.ide.tpEmis) {
    case fscConversao::teContingencia: digits += "2"; break;
    case fscConversao::teFSDA: digits += "5"; break;
    case fscConversao::teSVCAN: digits += "6"; break;
    case fscConversao::teSVCRS: digits += "7"; break;
    default: digits += "0"; break;
    }
    // A CPF of 11 digits gets three zeros in front; a recipient abroad gets 14 zeros.
    digits += abroad ? std::string(14, '0') : leftPadded(fscAuxiliar::OnlyDigits(note.dest.CNPJCPF), 14);
    // The total in cents: a negative one, or one of more than 14 digits, has
    // no place in the key.
    const Money& vNF = note.total.ICMSTot.vNF;
    const std::string cents = std::to_string(vNF.cents());
    if (vNF.isNegative() || cents.size() > 14)
        throw EFscNFeException("Valor total da nota não cabe na chave de contingência: " + twoDecimals(vNF));
    // A total of 1234.56 is 123456 cents and becomes "00000000123456".
    digits += leftPadded(cents, 14);
    // The flags say whether the note has ICMS and then whether it has ICMS by substitution: "1"
    // for an amount, "2" for zero.
    digits += note.total.ICMSTot.vICMS.isZero() ? "2" : "1";
    digits += note.total.ICMSTot.vST.isZero() ? "2" : "1";
    char day[4];
    std::snprintf(day, sizeof day, "%02d", note.ide.dEmi.day);
    digits += day;

    // One weight for each of the 35 digits, running 2 to 9 from the right and starting over.
    static const char* weights = "43298765432987654329876543298765432";
    int sum = 0;
    for (size_t i = 0; i < digits.size() && i < 35; ++i)
        sum += (digits[i] - '0') * (weights[i] - '0');
    const int rest = sum % 11;
    // A remainder of 0 or 1 gives 0, since 11 minus it would not fit in one digit. A sum of 260
    // leaves 7, so the digit is 4.
    digits += char('0' + (rest <= 1 ? 0 : 11 - rest));
    return digits;
}

bool TFscNFe::Enviar(const std::string& lote, bool imprimir, bool sincrono, bool zipado, bool assinar)
{
    // Results of an earlier batch are dropped first, so they cannot be taken for this one's, even
    // if a check below stops the sending.
    m_webServices->Submission.Limpar();
    m_webServices->BatchResult.Limpar();
    const int count = m_notas->Count();
    if (count <= 0)
        RaiseError("ERRO: Nenhuma NF-e adicionada ao Lote");
    if (count > 50)
        RaiseError("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: "
                   + std::to_string(count));
    for (int i = 0; i < count; ++i) {
        NotaFiscal& n = m_notas->Items(i);
        // With assinar false, existing signatures are kept and only unsigned notes are signed.
        // Signing or validation that throws ends the batch before anything is transmitted.
        if (assinar || n.XmlAssinado().empty())
            n.Sign();
    }
    m_notas->ValidateAll();
    const bool result = m_webServices->Envia(lote, sincrono, zipado);
    // Runs after Envia, so the statuses tested are those the notes hold once the transmission is
    // over. Printing does not change the result returned.
    if (m_danfe && imprimir)
        for (int i = 0; i < m_notas->Count(); ++i)
            if (m_notas->Items(i).GetConfirmed())
                m_notas->Items(i).PrintDanfe();
    return result;
}

bool TFscNFe::Consultar(const std::string& chave)
{
    if (m_notas->Count() == 0 && chave.empty())
        RaiseError("ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!");
    TNFeConsulta& query = m_webServices->ProtocolQuery;
    if (!chave.empty()) {
        // Asking by key empties the list of loaded notes first. Without a key, each loaded note is
        // queried by its own key and the list stays.
        m_notas->Clear();
        query.SetChNFe(chave);
        query.Processar();
        return true;
    }
    for (int i = 0; i < m_notas->Count(); ++i) {
        query.SetChNFe(m_notas->Items(i).GetAccessKey());
        query.Processar();
    }
    return true;
}

bool TFscNFe::EnviarEvento(long long lote)
{
    const size_t count = m_evento.Evento.size();
    if (count == 0)
        RaiseError("ERRO: Nenhum Evento adicionado ao Lote");
    if (count > 20)
        RaiseError("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: "
                   + std::to_string(count));
    TNFeEnvEvento& service = m_webServices->EventSending;
    service.idLote = lote;
    for (auto& item : m_evento.Evento) {
        auto& ev = item.InfEvento;
        // A sequence number of 0 means the caller gave none, and the event counts as the first.
        // The environment, by contrast, is always overwritten with the configured one.
        if (ev.nSeqEvento == 0)
            ev.nSeqEvento = 1;
        ev.tpAmb = Configuracoes().WebServices().Ambiente;
        // With no notes loaded there is nothing to complete the event from, so it goes as the
        // caller filled it.
        if (m_notas->Count() == 0)
            continue;
        const std::string key = fscAuxiliar::OnlyDigits(ev.chNFe);
        NotaFiscal* note = nullptr;
        // An event without a key is taken to concern the first loaded note; a given key has to
        // match a loaded one, compared by digits only.
        if (key.empty()) {
            note = &m_notas->Items(0);
        } else {
            for (int i = 0; i < m_notas->Count() && !note; ++i)
                if (m_notas->Items(i).GetAccessKey() == key)
                    note = &m_notas->Items(i);
            if (!note)
                RaiseError("Não existe NFe com a chave [" + key + "] carregada");
        }
        if (!note)
            continue;
        if (fscAuxiliar::Trim(ev.CNPJ).empty())
            ev.CNPJ = note->NFe().emit.CNPJCPF;
        if (key.empty())
            ev.chNFe = note->GetAccessKey();
        // A cancellation needs the note's authorization protocol. It is taken from the event, then
        // from the loaded note, and only when both are blank is the authority queried, which costs
        // a web service call.
        if (ev.tpEvento == fscConversao::teCancelamento && fscAuxiliar::Trim(ev.detEvento.nProt).empty()) {
            ev.detEvento.nProt = note->NFe().procNFe.nProt;
            if (fscAuxiliar::Trim(ev.detEvento.nProt).empty()) {
                TNFeConsulta& query = m_webServices->ProtocolQuery;
                query.SetChNFe(note->GetAccessKey());
                if (!query.Processar())
                    RaiseError(query.Mensagem);
                ev.detEvento.nProt = query.nProt;
            }
        }
    }
    if (!service.Processar())
        RaiseError(service.Mensagem);
    return true;
}

void TFscNFe::SendMail(const QString& to, const QString& subject, const QStringList& body, const QStringList& copyTo,
                       const QStringList& files, const QByteArray* stream, const QString& streamName, const QStringList& replyTo)
{
    SetStatus(kStatusEmail);
    try {
        TFscDFe::SendMail(to, subject, body, copyTo, files, stream, streamName, replyTo);
    } catch (...) {
        // The status must return to 0 on failure too; otherwise the component would go on showing
        // that it is sending mail. The exception then continues to the caller unchanged.
        SetStatus(0);
        throw;
    }
    SetStatus(0);
}

void TFscNFe::SetStatus(unsigned char value)
{
    if (value == m_status)
        return;
    // Stored before the handler runs, so a handler reading the status sees the new value. Setting
    // the same value again does not call it.
    m_status = value;
    if (OnStatusChange)
        OnStatusChange();
}

} // namespace FscNFe
