// The A4 printouts of the events of an NF-e (correction letter,
// cancellation, the recipient's manifest, EPEC, cancellation by
// substitution: one sheet for each event of the request) drawn from the
// Eventos dataset, with the issuer and recipient of the note when it is at
// hand; and the sheet of a voided range of numbers, from the Inutilizacao
// dataset.
#pragma once

#include "dfe/danfe/DanfeDatasets.h"
#include "report/ReportDocument.h"

#include <QDateTime>
#include <QList>

namespace fscDANFE {

// The title an event's sheet prints ("CARTA DE CORREÇÃO ELETRÔNICA",
// "CANCELAMENTO DE NF-E" ...); "NOME DO EVENTO" for a type without one.
QString EventSheetTitle(fscConversao::TfscTpEvento type);

// The note of `notes` whose access key is `key` (digits compared), or none.
const fscNFe::TNFe* NoteOfKey(const QList<const fscNFe::TNFe*>& notes, const std::string& key);

// The sheets of the events in fr.Eventos (filled by FillEvents from
// fr.events). Each event is printed with the note of `notes` whose access
// key is the event's (its Emitente and Destinatario datasets are filled for
// it), or without issuer and recipient when none is. `printed` is the
// date and time the footer shows.
report::Document EventDocument(TFscNFeFRClass& fr, const TDanfeDatasetSettings& settings,
                               const QList<const fscNFe::TNFe*>& notes, const QDateTime& printed);

// The sheet of the voiding in fr.Inutilizacao (filled by FillVoiding);
// no sheet when the dataset holds no record.
report::Document VoidingDocument(const TFscNFeFRClass& fr, const TDanfeDatasetSettings& settings, const QDateTime& printed);

}  // namespace fscDANFE
