#pragma once
// Whether a supplier's NF-e is believed as the purchase note it becomes: the
// one routine of the supplier-XML importer (xmporta) and of the SPED
// generator's XML import.
//
// The file is read by FscNFe::CheckSupplierNote: the note's own signature
// and the authorisation its protocol proves (a tax authority's signature).
// When the file does not prove the authorisation and the content is known,
// SEFAZ is asked by the key (TFscNFe::Consultar) with the recipient
// company's certificate the company register keeps on this workstation and
// the workstation's shared SEFAZ settings of config.ini: the same protocol
// for the same content is the authorisation. Whatever is left is a doubt the
// user may overrule only through a question; a note taken so carries
// "XML NÃO VERIFICADO: " and its doubts (InfAdicional5) and, while its
// authorisation is not verified, "AUTORIZAÇÃO NÃO VERIFICADA: " and the
// reason (AutorizacaoXml) with what a later consultation asks (ChaveXml,
// DigestXml, ProtocoloXml, AmbienteXml), until one confirms it.

#include "dfe/component/SupplierNoteCheck.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace FscDFeSSL { class ICPBrasilTrust; class TDFeSSL; }

namespace spedapp {

namespace trusttexts {
inline const QString Unverified = QStringLiteral("ESTA NF-E NÃO PASSOU NA VERIFICAÇÃO:");
inline const QString KeepUnverified =
    QStringLiteral("Importar mesmo assim? A nota de compra ficará marcada como não verificada.");
inline const QString UnverifiedMark = QStringLiteral("XML NÃO VERIFICADO: ");
inline const QString AuthorisationUnverified = QStringLiteral("AUTORIZAÇÃO NÃO VERIFICADA: ");
inline const QString UnverifiedBill = QStringLiteral("ESTE CT-E NÃO PASSOU NA VERIFICAÇÃO:");
inline const QString KeepUnverifiedBill = QStringLiteral("Importar mesmo assim?");
} // namespace trusttexts

// A supplier's note as the importers judged it.
struct NoteTrust {
    FscNFe::SupplierNoteCheck check;
    // The authorisation's doubts once SEFAZ was asked (when it could be):
    // empty when the file or SEFAZ proved it.
    QStringList authorisationDoubts;

    bool Believed() const { return check.noteDoubts.isEmpty() && authorisationDoubts.isEmpty(); }
    // Every doubt: the note's, then "AUTORIZAÇÃO NÃO VERIFICADA: " and the
    // authorisation's; empty when believed.
    QString Doubts() const;
    // "AUTORIZAÇÃO NÃO VERIFICADA: " and the reason, empty when verified.
    QString AuthorisationMark() const;
};

class SupplierNoteTrust {
public:
    explicit SupplierNoteTrust(QSqlDatabase db);
    ~SupplierNoteTrust();

    // The roots and intermediates signers are judged by (the tests give it
    // their own test authority's root).
    FscDFeSSL::ICPBrasilTrust& SignerTrust();

    // The note of `xml` judged; raises for a document that is no NF-e 4.00
    // (naming `source`). SEFAZ is asked once for the same note: a second
    // Check of it reads the first answer, until ForgetAnswers.
    NoteTrust Check(const std::string& xml, const QString& source);
    void ForgetAnswers() { m_consulted.reset(); }
    // A carrier's CT-e of `xml` judged by its signatures alone (no CT-e
    // consultation is made here): raises for a document that is no CT-e.
    NoteTrust CheckCarrierBill(const std::string& xml, const QString& source);

    // The marks of the purchase note (Numnfi, Codloj, Dtanfi, status 3)
    // written from a note taken with `trust`; nothing for a believed one.
    void MarkPurchaseNote(const QString& number, const QString& store, const QVariant& day, const NoteTrust& trust);

    // The purchase notes whose authorisation is not verified, by date:
    // Numnfi, Dtanfi, Codloj, Serie, NumeroNF, ChaveXml, AutorizacaoXml and
    // the supplier's Razsoc.
    QList<QSqlRecord> UnverifiedNotes();
    // SEFAZ asked again by the key of one of them: empty when it confirmed
    // the authorisation (its marks taken off), otherwise why not (the note
    // stays as it was). A note changed or verified meanwhile by another
    // workstation is refused by name.
    QString ConsultAgain(const QString& number, const QString& store, const QVariant& day);

private:
    // SEFAZ asked by the key with the certificate of company `company` for
    // the environment `environmentCode`: empty when it holds the protocol
    // `protocol` (when not empty) for the content of `digest`. Asked every
    // time: Check keeps its own answer (m_consulted), which a consultation
    // of another note leaves as it was.
    QString consult(const QString& key, const QString& company, const QString& environmentCode, const QString& protocol,
                    const QString& digest);

    QSqlDatabase m_db;
    std::unique_ptr<FscDFeSSL::TDFeSSL> m_ssl;
    std::optional<std::pair<QString, QString>> m_consulted;   // what was asked, and the answer
};

} // namespace spedapp
