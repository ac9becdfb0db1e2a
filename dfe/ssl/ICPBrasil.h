#pragma once
// Whether the certificate that signed a document is one of ICP-Brasil: a
// chain from it to a root of the Brazilian infrastructure, every link valid
// at the moment the document was signed.
//
// The roots are the ones ITI published, pinned by the SHA-256 of their DER
// certificate: the files shipped in icp-brasil/ of the programs' shared data
// (apppaths::sharedDataFolder) count only when their fingerprint is pinned
// here. An intermediate authority needs no trust of its own, it counts only
// when it chains to a pinned root: intermediates come from the document
// itself and from the folder icp-brasil/ of the workstation's data folder,
// where the shop unpacks ITI's archive of the hierarchy's authorities
// (ACcompactado.zip); a certificate from anywhere is harmless there.

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace FscDFeSSL {

class ICPBrasilTrust {
public:
    ICPBrasilTrust();
    ~ICPBrasilTrust();
    ICPBrasilTrust(const ICPBrasilTrust&) = delete;
    ICPBrasilTrust& operator=(const ICPBrasilTrust&) = delete;

    // Empty when `certificateDer` chains to a pinned root with every link
    // valid at `at` (seconds since 1970, UTC), the intermediates taken from
    // `otherCertificatesDer` (those the document carries) and from the
    // intermediates folder; otherwise why not, naming the issuer that is
    // missing or the link that fails. `atText`: that moment as the document
    // writes it.
    std::string Check(const std::string& certificateDer, const std::vector<std::string>& otherCertificatesDer,
                      long long at, const std::string& atText);

    // The subjects of the pinned roots found in the shipped data.
    std::vector<std::string> Roots();

    // For the tests alone: `pem` (a root a test made) counts as a root of
    // this object, and of no other. No setting leads here.
    void TrustRootForTests(const std::string& pem);

    // icp-brasil/ of the shipped data: the roots.
    static QString RootsFolder();
    // icp-brasil/ of the data folder: the shop's copy of ITI's
    // intermediate authorities (DER or PEM files, one or more certificates
    // each).
    static QString IntermediatesFolder();

private:
    struct State;
    std::unique_ptr<State> m;
};

} // namespace FscDFeSSL
