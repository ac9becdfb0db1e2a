/*
 * Decides whether a row still holds its sale, from SEFAZ's status code or, failing that, from the
 * situation text. The row test rejects three fixed texts first, hands a recorded status to the
 * answer test, and reads the folded text only when there is no status. No function changes shared
 * state, so they can be called in any order.
 */
#include "core/NFCeNoteStates.h"

#include "core/TextFold.h"

#include <QRegularExpression>

namespace nfcestates {

bool AuthorisedStatus(int cStat) { return cStat == 100 || cStat == 150; }

bool DeniedStatus(int cStat) { return cStat == 110 || cStat == 301 || cStat == 302 || cStat == 303; }

bool CancelledStatus(int cStat) { return cStat == 101 || cStat == 151 || cStat == 155; }

bool DuplicateAnswer(int cStat, const QString& reason)
{
    switch (cStat) {
    case 204: case 539: case 562: case 613: case 620: return true;
    default: return textfold::fold(reason).contains(QStringLiteral("duplicidade"));
    }
}

QString KeyNamedIn(const QString& reason)
{
    static const QRegularExpression named(QStringLiteral("chNFe\\s*:\\s*(\\d{44})"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = named.match(reason);
    return m.hasMatch() ? m.captured(1) : QString();
}

bool AnswerKeepsSale(int cStat, const QString& reason)
{
    if (AuthorisedStatus(cStat) || DuplicateAnswer(cStat, reason))
        return true;
    // in processing, or not at SEFAZ yet: the same note goes again
    return cStat == 103 || cStat == 105 || cStat == 217;
}

bool RowKeepsSale(const QString& situation, int cStat)
{
    // The text outranks the status: a row reading as cancelled frees its sale even if its status
    // is still 100.
    if (situation.startsWith(kUnissued) || situation == kCancelled || situation == kVoided)
        return false;
    if (cStat > 0)
        return AnswerKeepsSale(cStat, situation);
    // no status recorded: validated, sent and unanswered (an error's text),
    // or an older build's row that kept SEFAZ's reason alone
    const QString s = textfold::fold(situation).trimmed();
    // Tested before the refusals, since "Rejeicao: Duplicidade" starts like one yet keeps its
    // sale.
    if (s.contains(QStringLiteral("duplicidade")) || s.contains(QStringLiteral("nao consta")))
        return true;
    return !(s.startsWith(QStringLiteral("rejeicao")) || s.contains(QStringLiteral("uso denegado"))
             || s.startsWith(QStringLiteral("cancelamento")));
}

QString ContingencySaleNumber(const QString& number)
{
    // Trimmed first so the offsets count from the first digit: "000123456" gives "CT-123456", and
    // three characters or fewer give a bare "CT-".
    return QStringLiteral("CT-") + number.trimmed().mid(3, 6);
}

} // namespace nfcestates
