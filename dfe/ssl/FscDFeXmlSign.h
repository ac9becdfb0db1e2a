#pragma once
// The XML-signature back end over libxml2 and xmlsec1 (OpenSSL): enveloped
// XML-DSig signatures of one element referenced by its Id, C14N 1.0,
// RSA-SHA1 (or the SHA-256 / SHA-512 pair when the facade asks for them),
// the signing certificate in KeyInfo; schema validation; verification that
// refuses a signature that is not the document's own, or not made with the
// key of the one certificate it carries.

#include "dfe/ssl/FscDFeSSL.h"

#include <libxml/tree.h>

namespace FscDFeSSL {

class TDFeSSLXmlSignLibXml2 : public TDFeSSLXmlSignClass {
public:
    using TDFeSSLXmlSignClass::TDFeSSLXmlSignClass;
    const char* ClassName() const override { return "TDFeSSLXmlSignLibXml2"; }

    std::string Assinar(const std::string& ConteudoXML, const std::string& docElement, const std::string& infElement,
                        const std::string& SignatureNode, const std::string& SelectionNamespaces,
                        const std::string& IdSignature, const std::string& IdAttribute,
                        const std::string& CanonicalInf, bool CanonicalWithoutSignature) override;
    bool Validar(const std::string& xml, const std::string& schemaFile, std::string& msgErro) override;
    bool ValidarAssinatura(const std::string& xml, std::string& msgErro, const std::string& infElement,
                           const std::string& SignatureNode, const std::string& SelectionNamespaces,
                           TAssinaturaLida* lida) override;

private:
    // Certificate, digest of the referenced canonical text and signature
    // value into the signature template `sig` of `doc`.
    void fillSignature(xmlDocPtr doc, xmlNodePtr sig, const std::string& referenced);
    // The Signature of the referenced canonical text written straight as text.
    void appendSignature(std::string& out, const std::string& id, const std::string& referenced);
};

// Initialises libxml2 and xmlsec once per process (thread-safe).
void IniciarXmlSec();

} // namespace FscDFeSSL
