#pragma once
// The requests to SEFAZ that the NFC-e console and the NF-e issuer make
// alike: the justification box of a cancellation or voiding, the
// cancellation event with its reply checked, the correction letter, the
// voiding of one range with the reading of its reply, and the cutting of a
// long range into the blocks SEFAZ takes.

#include "dfe/model/DateTime.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace FscNFe {
class TFscNFe;
}
namespace fscRetornos {
class TRetConsStatServ;
}

namespace sefazops {

// The box asked again while the answer has fewer than 15 characters (each
// short answer followed by "Justificativa menor que 15 caracteres!"); none
// when the user gives up.
std::optional<QString> AskJustification(const QString& caption, const QString& label);

// The cancellation batch number: the moment written "yymmddhhmm", read as
// one number.
long long CancelBatchNumber(const QDateTime& at);

// "dd/mm/yyyy hh:mm:ss".
QString DateTimeText(const dfe::DateTime& d);

// The service's status as the consoles' "Status" says it, line by line:
// "ESTADO DO SERVIÇO", the environment, version, status, reason, state,
// the receipt's moment, the average time, the return's moment when SEFAZ
// gave one, and the observation.
QString ServiceStatusText(const fscRetornos::TRetConsStatServ& r);

// What SEFAZ answered for the first event of a request.
struct EventOutcome {
    int cStat = 0;
    QString reason, protocol;
    dfe::DateTime registered;
};

// Sends the cancellation of the note loaded first in the component (its
// key, issuer and authorisation protocol). A batch SEFAZ did not process
// raises the component's text; an event not registered (any status but
// 135) raises "Ocorreu o seguinte erro ao cancelar a nota fiscal
// eletrônica:..." with its status and reason.
EventOutcome SendCancellation(FscNFe::TFscNFe& component, long long batch, const QString& justification);
// "CANCELAMENTO REGISTRADO ... PROTOCOLO: ... DATA E HORA: ... STATUS: ...".
QString CancellationRegisteredText(const EventOutcome& o);

// Sends a correction letter of the note loaded first, batch 1.
EventOutcome SendCorrectionLetter(FscNFe::TFscNFe& component, int sequence, const QString& correction);

// One voiding request. `reason` is the reason of this request's reply, or
// the error's text when no reply came; `voided` when the reply says the
// numbers are voided, now or earlier (SEFAZ's "already voided" reply
// arrives as an error and still counts); a request that got no reply is
// never voided.
struct VoidingReply {
    QString reason;
    bool answered = false;
    bool voided = false;
};
VoidingReply RequestVoiding(FscNFe::TFscNFe& component, const QString& issuerDocument, const QString& justification, int year,
                            int model, int series, qint64 first, qint64 last);

// The range in consecutive blocks of 1000 numbers from `first`, the last
// ending at `last`.
QList<QPair<qint64, qint64>> VoidingBlocks(qint64 first, qint64 last);

// The processed event files (procEventoNFe) kept under the events' folder
// (and its sub-folders) for a note's key, in name order: every event SEFAZ
// registered for it and the program sent.
QStringList EventFilesOfKey(const QString& eventsFolder, const QString& key);
// One processed event file as the component's event request, with its
// registration as the reply: what the event printouts print. Raises on a
// file that does not read as an event.
void LoadEventFile(FscNFe::TFscNFe& component, const QString& file);
// The processed voiding file (procInutNFe) under the voidings' folder
// whose range of the issuer's series holds the number, loaded as the
// component's voiding with its reply; false when there is none.
bool LoadVoidingFile(FscNFe::TFscNFe& component, const QString& voidingsFolder, const QString& issuer, int series,
                     qint64 number);

} // namespace sefazops
