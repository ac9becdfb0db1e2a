#pragma once
// What a supplier's NF-e file proves by itself, read once for the importers
// that take such files as purchase notes (the supplier-XML importer and the
// SPED generator's import).
//
// The note: the one signature the layout places verifies with the key of its
// one certificate, a certificate of the issuer's CNPJ root that chains to
// ICP-Brasil with every link valid at dhEmi.
//
// Its authorisation: SEFAZ's protocol for that key and that content (its
// digVal the digest the note's signature carries), status 100 or 150,
// signed by a tax authority: a certificate that chains to ICP-Brasil with
// every link valid at dhRecbto, of a CNPJ that is neither the issuer's nor
// the recipient's root, whose holder is a tax administration (ProtocolSigner
// Doubt). Anything else leaves the authorisation to a consultation by the
// key, which only SEFAZ can answer (JudgeConsultation).

#include "dfe/ssl/FscDFeSSL.h"

#include <QString>
#include <QStringList>

#include <string>

namespace fscRetornos { class TRetConsSitNFe; }

namespace FscNFe {

struct SupplierNoteCheck {
    QString key;           // the access key of infNFe's Id
    QString issuer;        // CNPJ of emit
    QString recipient;     // CNPJ of dest
    QString environment;   // tpAmb: "1" production, "2" homologation
    // The digest of the signed content, when the signature verifies with
    // its certificate's key (whoever that is): what SEFAZ is asked about.
    QString digest;
    QString protocol;      // nProt of the file's protocol, empty without one
    // Why the note itself is not believed.
    QStringList noteDoubts;
    // Why the file does not prove SEFAZ's authorisation; empty when a tax
    // authority's protocol proves it.
    QStringList authorisationDoubts;
    // The protocol carries no signature at all.
    bool protocolUnsigned = false;

    // Whether SEFAZ can settle the authorisation by the key: it is not
    // proven and the content is known.
    bool Consultable() const { return !authorisationDoubts.isEmpty() && !digest.isEmpty() && key.size() == 44; }
    // The authorisation doubts once SEFAZ, asked by the key, did not confirm
    // it (`why`: its answer, or why it could not be asked).
    QStringList NotConfirmed(const QString& why) const;
};

// Reads `xml`; raises (naming `source`) for a document that is no NF-e 4.00
// of the NF-e namespace. Signatures are judged by `ssl`'s ICP-Brasil trust.
SupplierNoteCheck CheckSupplierNote(const std::string& xml, FscDFeSSL::TDFeSSL& ssl, const QString& source);

// The same reading of a carrier's CT-e or CT-e OS file (a freight bill the
// shop received): the signature of infCte by a certificate of the carrier's
// CNPJ root that chains to ICP-Brasil at dhEmi, and SEFAZ's protocol
// (protCTe) of that key (chCTe) and content, status 100 or 150, signed by a
// tax authority when it is signed at all (an unsigned one only sets
// protocolUnsigned); `recipient` is the taker's CNPJ. Raises (naming `source`)
// for a document that is no CT-e of the CT-e namespace.
SupplierNoteCheck CheckCarrierBill(const std::string& xml, FscDFeSSL::TDFeSSL& ssl, const QString& source);

// Empty when the certificate that signed a protocol is believed as a tax
// authority's (its chain is judged apart); otherwise why not. Believed: a
// certificate of a company (its ICP-Brasil CNPJ field), of a CNPJ root that
// is neither the issuer's nor the recipient's, whose holder's name, as the
// authority certified it, is a secretariat of finance, revenue, taxation or
// economy of no municipality: a name only a tax administration of the
// public power holds (a company's name may not reproduce a public body's),
// and the only ones that sign SEFAZ's protocols.
QString ProtocolSignerDoubt(const FscDFeSSL::TCertificadoAssinante& signer, const QString& issuer,
                            const QString& recipient);

// SEFAZ's answer to a consultation by `key` judged: empty when SEFAZ holds
// the authorisation of the content of `digest` (status 100 or 150, the same
// key, the same protocol when `protocol` is not empty, the same digVal);
// otherwise why not.
QString JudgeConsultation(const fscRetornos::TRetConsSitNFe& reply, const QString& key, const QString& protocol,
                          const QString& digest);

} // namespace FscNFe
