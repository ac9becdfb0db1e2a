/*
 * Each class stands for one message. The replies derive from TRetornoBase and are filled by
 * LerXml, while the requests own a TGerador and take their input through public fields that must
 * be set before GerarXml. Both methods report their outcome as a bool.
 */
#pragma once
// Taxpayer-registry query reply ("retConsCad"), CSC administration request
// and reply ("admCscNFCe", "retAdmCscNFCe") and the DF-e distribution query
// ("distDFeInt").

#include "dfe/model/DateTime.h"
#include "dfe/model/fscConversao.h"
#include "dfe/xml/fscGerador.h"
#include "dfe/xml/fscRetornos.h"

#include <string>
#include <vector>

namespace fscRetornos {

class TInfCadCollectionItem {
public:
    std::string IE, CNPJ, CPF, UF;
    int cSit = 0, indCredNFe = 0, indCredCTe = 0;
    std::string xNome, xFant, xRegApur;
    int CNAE = 0;
    DateTime dIniAtiv, dUltSit, dBaixa;
    std::string IEUnica, IEAtual, xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    std::string xMun;
    // An int drops leading zeros: a CEP of 01310100 is held as 1310100, so pad it to eight digits
    // before showing it.
    int CEP = 0;
};

class TRetConsCad : public TRetornoBase {
public:
    std::string versao, verAplic;
    int cStat = 0;
    std::string xMotivo, UF, IE, CNPJ, CPF;
    DateTime dhCons;
    int cUF = 0;
    std::vector<TInfCadCollectionItem> InfCad;   // at least one item after a read
    bool LerXml();
};

class TAdmCSCNFCe {
public:
    fscGerador::TGerador Gerador;
    std::string Versao = "1.00";
    // Starts as production, so a caller working against the test environment has to set it.
    fscConversao::TfscTipoAmbiente tpAmb = fscConversao::taProducao;
    fscConversao::TfscIndOp indOp = fscConversao::ioConsultaCSC;
    std::string raizCNPJ;
    int idCsc = 0;
    std::string codigoCsc;
    bool GerarXml();
};

class TRetdadosCscCollectionItem {
public:
    int idCsc = 0;
    std::string codigoCsc;
};

class TRetAdmCSCNFCe : public TRetornoBase {
public:
    std::string versao;
    // This and indOp start with valid-looking values, so before a read they say nothing about the
    // reply.
    fscConversao::TfscTipoAmbiente tpAmb = fscConversao::taProducao;
    fscConversao::TfscIndOp indOp = fscConversao::ioConsultaCSC;
    int cStat = 0;
    std::string xMotivo;
    std::vector<TRetdadosCscCollectionItem> dadosCsc;   // at least one item after a read
    bool LerXml();
};

class TDistDFeInt {
public:
    // namespaceText is the whole xmlns declaration, not the bare address. The texts are stored
    // privately with no setter, so another kind of document needs an object of its own.
    TDistDFeInt(std::string versao = "1.01", std::string namespaceText = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"",
                std::string wrapper = "nfeDadosMsg", std::string keyGroup = "consChNFe", std::string keyElement = "chNFe",
                bool writeCUFAutor = true);
    fscGerador::TGerador Gerador;
    fscConversao::TfscTipoAmbiente tpAmb = fscConversao::taProducao;
    int cUFAutor = 0;
    std::string CNPJCPF;
    std::string ultNSU, NSU, chDFe;
    bool GerarXml();

private:
    std::string m_versao, m_namespace, m_wrapper, m_keyGroup, m_keyElement;
    bool m_writeCUFAutor;
};

} // namespace fscRetornos
