#pragma once
// What a row of tbNFCe says of its note, read the same way by every program
// and by the schema updater: the suite's situation texts, SEFAZ's status
// codes, and whether the note keeps its sale.
//
// One sale, one NFC-e: a note SEFAZ holds or may come to hold keeps its
// sale, and the sale gets no other number: validated and not sent, sent and
// unanswered, in processing (103, 105), authorised (100, 150), in
// contingency, answered as a duplicate of a note SEFAZ holds (204, 539, 562,
// 613, 620, any reason that says "duplicidade"), or unknown to SEFAZ (217:
// it goes again under the same key). Only a note SEFAZ refused for another
// reason or denied, a cancelled one or a voided number gives its sale free.
// A number whose issue never left ("NÃO EMITIDA") is no note: the sale's
// next issue takes it.
//
// tbNFCe.NOTA_VIVA is 1 on the row whose note keeps its sale, and a unique
// key over the sale (issuer, environment, store, sale, sale date) of those
// rows holds the rule in the database too.

#include <QString>

namespace nfcestates {

// "VALIDADA": generated and signed, never accepted by SEFAZ.
inline const QString kValidated = QStringLiteral("VALIDADA");
// "NÃO EMITIDA": a number an issue took that has not left (see nfce/TdmNFCe.h).
inline const QString kUnissued = QStringLiteral("NÃO EMITIDA");
inline const QString kAuthorised = QStringLiteral("Autorizado o uso da NF-e");
inline const QString kCancelled = QStringLiteral("Cancelamento de NFC-e Homologado");
inline const QString kVoided = QStringLiteral("Inutilizacao de numero homologado");

bool AuthorisedStatus(int cStat);   // 100, 150
bool DeniedStatus(int cStat);       // 110, 301, 302, 303
bool CancelledStatus(int cStat);    // 101, 151, 155
// SEFAZ holds a note of this key, or of its number under another key:
// 204 (the same key), 539 and 562 (another key, named in the reason), 613
// and 620 (another key), or a reason that says "duplicidade".
bool DuplicateAnswer(int cStat, const QString& reason);
// The key a reason names ("[chNFe: 44 digits]"); empty when it names none.
QString KeyNamedIn(const QString& reason);
// The answer leaves the note its sale's: authorised, a duplicate, in
// processing, or unknown to SEFAZ. A refusal, a denial or a cancellation
// gives the sale free.
bool AnswerKeepsSale(int cStat, const QString& reason);
// A row as it stands, its situation and SEFAZ's last status (0: none
// recorded; a row of an older build may hold SEFAZ's reason alone).
bool RowKeepsSale(const QString& situation, int cStat);
// What a sale's Notven.NumeroNF reads while its note is in offline
// contingency: "CT-" and characters 4 to 9 of the nine-digit number
// ("000000001" gives "CT-000001"), as the till and the NFC-e console both
// write it. The text fits the ten characters the document routines and the
// other tables keep for a fiscal number; the tbNFCe row of the sale keeps
// the whole number (the sale's reports and the Sintegra selection still
// read the whole-number form an older till build wrote).
QString ContingencySaleNumber(const QString& number);

} // namespace nfcestates
