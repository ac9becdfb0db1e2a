#pragma once
// The CT-e component through which programs read CT-e and CT-e OS files: the
// electronic-document component base with the CT-e settings, owning the
// document list (TConhecimentos) whose items each hold one document model
// read by the CT-e reader.

#include "dfe/component/FscDFe.h"
#include "dfe/cte/fscteCTe.h"
#include "dfe/cte/fscteCTeR.h"
#include "dfe/xml/DFeException.h"

#include <memory>
#include <string>
#include <vector>

namespace FscCTe {

inline constexpr const char* NAMESPACE_CTE = "http://www.portalfiscal.inf.br/cte";

class EFscCTeException : public dfe::EFscDFeException {
public:
    using dfe::EFscDFeException::EFscDFeException;
};

class TGeralConfCTe : public FscDFe::TGeralConf {
public:
    using FscDFe::TGeralConf::TGeralConf;
    fscteConversaoCTe::TModeloCTe ModeloDF = fscteConversaoCTe::moCTe;
    int ModeloDFCodigo() const { return ModeloDF == fscteConversaoCTe::moCTeOS ? 67 : 57; }
    fscteConversaoCTe::TVersaoCTe VersaoDF = fscteConversaoCTe::ve300;
    fscConversao::TForcarGeracaoTag GerarInfCTeSupl = fscConversao::fgtSempre;
};

class TArquivosConfCTe : public FscDFe::TArquivosConf {
public:
    using FscDFe::TArquivosConf::TArquivosConf;
    bool EmissaoPathCTe = false;
    bool SalvarApenasCTeProcessados = false;
    bool NormatizarMunicipios = false;
    std::string PathCTe, PathInu, PathEvento, PathArquivoMunicipios;
};

class TConfiguracoesCTe : public FscDFe::TConfiguracoes {
public:
    explicit TConfiguracoesCTe(FscDFe::TFscDFe* owner) : FscDFe::TConfiguracoes(owner) {}
    void Init() override;
    TGeralConfCTe& Geral() const { return static_cast<TGeralConfCTe&>(TConfiguracoes::Geral()); }
    TArquivosConfCTe& Arquivos() const { return static_cast<TArquivosConfCTe&>(TConfiguracoes::Arquivos()); }

protected:
    std::unique_ptr<FscDFe::TGeralConf> CreateGeralConf() override;
    std::unique_ptr<FscDFe::TArquivosConf> CreateArquivosConf() override;
};

class TFscCTe;

// One document of the list: its model, the reader bound to it and the texts.
class Conhecimento {
public:
    Conhecimento();
    Conhecimento(const Conhecimento&) = delete;
    Conhecimento& operator=(const Conhecimento&) = delete;

    fscteCTe::TCTe& CTe() { return *m_cte; }
    const fscteCTe::TCTe& CTe() const { return *m_cte; }
    // The document text as loaded, in UTF-8 with an XML declaration.
    std::string SourceXml;
    // SourceXml when it carries a signature, else empty.
    std::string SignedXml;
    std::string SourceFileName;

    // Reads the text into the model; raises the reader's errors.
    bool ReadDocumentXml(const std::string& xml);

private:
    std::unique_ptr<fscteCTe::TCTe> m_cte;
    std::unique_ptr<fscteCTeR::TCTeR> m_reader;
};

class TConhecimentos {
public:
    explicit TConhecimentos(TFscCTe* owner);
    TConhecimentos(const TConhecimentos&) = delete;
    TConhecimentos& operator=(const TConhecimentos&) = delete;

    TFscCTe& Owner() const { return *m_owner; }
    // A new item with the model's presets of the owner's settings.
    Conhecimento& Add();
    // 0-based; outside the list raises std::out_of_range.
    Conhecimento& Items(int index) const;
    int Count() const { return int(m_items.size()); }
    void Clear() { m_items.clear(); }

    // Every CT-e (or CT-e OS) of the text, one item each; true when the
    // list holds at least one item afterwards. A file that cannot be read
    // raises std::runtime_error and adds nothing.
    bool LoadFromFile(const std::string& path);
    bool LoadFromString(const std::string& text);

private:
    TFscCTe* m_owner;
    std::vector<std::unique_ptr<Conhecimento>> m_items;
};

class TFscCTe : public FscDFe::TFscDFe {
public:
    TFscCTe();
    ~TFscCTe() override;

    TConfiguracoesCTe& Configuracoes() const
    {
        return static_cast<TConfiguracoesCTe&>(FscDFe::TFscDFe::Configuracoes());
    }
    TConhecimentos& Conhecimentos() const { return *m_conhecimentos; }

    std::string DocumentModelName() const override { return "CTe"; }
    std::string DocumentNamespace() const override { return NAMESPACE_CTE; }

protected:
    std::unique_ptr<FscDFe::TConfiguracoes> NewConfiguration() override;

private:
    std::unique_ptr<TConhecimentos> m_conhecimentos;
};

} // namespace FscCTe
