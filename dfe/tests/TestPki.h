#pragma once
// A test certificate authority and company certificates made at run time
// with OpenSSL, written as PKCS#12 files (A1) or as the key and certificate
// files a token import takes.

#include <string>

namespace testpki {

struct Certificate {
    std::string pfxPath;     // PKCS#12 file
    std::string keyPem;      // PKCS#8 private key, PEM
    std::string certPem;     // certificate, PEM
    std::string certDer;     // certificate, DER file
    std::string caPem;       // the issuing authority's certificate, PEM
};

// Holder "CN=<holder>:<cnpj>" and the CNPJ in the ICP-Brasil CNPJ field of
// the subject alternative names, issuer "CN=AC TESTE RFB G5"; validity from
// `fromDays` to `toDays` days around now; serial number 01 02 03 + `serialTail`.
Certificate Make(const std::string& folder, const std::string& name, const std::string& password,
                 const std::string& holder = "EMPRESA TESTE LTDA", const std::string& cnpj = "11222333000181",
                 int fromDays = -1, int toDays = 365, unsigned char serialTail = 0);

// A test authority of two levels: a root that nothing trusts unless a test
// hands it to a verifier (ICPBrasilTrust::TrustRootForTests), and an
// intermediate authority it certified (valid from `intermediateFromDays` to
// `intermediateToDays` days around now), which certifies the companies.
struct Authority {
    std::string rootPem, rootDer;                   // the root's certificate, PEM and DER
    std::string intermediatePem, intermediateDer;   // the intermediate's
    std::string intermediateKeyPem;                 // its key
};
Authority MakeAuthority(const std::string& folder, const std::string& name = "AC RAIZ DE TESTE",
                        int intermediateFromDays = -4100, int intermediateToDays = 3650);
// A company certificate of that intermediate, as Make describes it (caPem:
// the intermediate).
Certificate Issue(const Authority& authority, const std::string& folder, const std::string& name,
                  const std::string& password, const std::string& holder, const std::string& cnpj, int fromDays = -1,
                  int toDays = 365);

// Another certificate of that intermediate for the key of `keyPem` (a
// certificate that has expired since, of a key still at hand).
Certificate IssueForKey(const Authority& authority, const std::string& folder, const std::string& name,
                        const std::string& password, const std::string& keyPem, const std::string& holder,
                        const std::string& cnpj, int fromDays = -1, int toDays = 365);

// A server's certificate of that intermediate, as ICP-Brasil makes them:
// subject "C=BR, O=ICP-Brasil, OU=Secretaria da Receita Federal do Brasil -
// RFB, CN=<host>", the CNPJ field and the company name field
// (2.16.76.1.3.8) in the subject alternative names.
Certificate IssueServer(const Authority& authority, const std::string& folder, const std::string& name,
                        const std::string& password, const std::string& host, const std::string& companyName,
                        const std::string& cnpj, int fromDays = -1, int toDays = 365);

// A SoftHSM2 token in `folder` (SOFTHSM2_CONF is set to it) labelled
// `label` with user PIN `pin`, holding the key and certificate under id 01;
// returns the PKCS#11 module. Raises when a tool fails.
std::string MakeSoftHsmToken(const std::string& folder, const Certificate& cert, const std::string& label,
                             const std::string& pin);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
// Runs a command line; its exit code, with standard output and error in `output`.
int Run(const std::string& command, std::string* output = nullptr);

} // namespace testpki
