#include "nfce/NFCeTill.h"

#include "nfce/NFCeConsole.h"
#include "nfce/NFCeSale.h"
#include "nfce/TdmNFCe.h"

#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tmsn.h"
#include "dfe/component/FscNFe.h"
#include "dfe/component/FscNFeAvisos.h"
#include "dfe/component/FscNFeWebServices.h"
#include "dfe/xml/fscRetornos.h"
#include "pos/TillParameters.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace nfce {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string std8(const QString& s) { return s.toStdString(); }

QDate dateOf(const dfe::DateTime& d) { return d.isZero() ? QDate::currentDate() : QDate(d.year, d.month, d.day); }

using nfcestates::AuthorisedStatus;
using nfcestates::ContingencySaleNumber;
// "Rejeição: NF-e não consta na base de dados da SEFAZ"
constexpr int kNotAtSefaz = 217;

// Restores the console's emission form when the issue ends.
struct EmissionFormGuard {
    explicit EmissionFormGuard(int& form) : ref(form), keep(form) {}
    ~EmissionFormGuard() { ref = keep; }
    int& ref;
    int keep;
};

struct Finally {
    explicit Finally(std::function<void()> f) : f(std::move(f)) {}
    ~Finally()
    {
        if (f)
            f();
    }
    std::function<void()> f;
};

} // namespace

NFCeTill::NFCeTill(NFCeConsole& console) : m_console(console) {}

void NFCeTill::say(const QString& text)
{
    if (status)
        status(text);
}

QString NFCeTill::RejectionText(int cStat, const QString& reason)
{
    return u"A SEFAZ NÃO AUTORIZOU A NFC-e.\r\n \r\n"_s + QString::number(cStat) + u" - "_s + reason
           + u"\r\n \r\nA VENDA FICA PENDENTE NA LISTA DE NFC-e."_s;
}

bool NFCeTill::EmiteNFCe(const QString& saleNumber, const QString& store, const QString& registerCode,
                         const QString& operatorCode, const QString& customerDocument, const QDate& saleDate, Money change)
{
    Q_UNUSED(registerCode);
    Q_UNUSED(operatorCode);
    Q_UNUSED(change);
    const Finally done(finished);
    m_outcome = Outcome::NotIssued;
    m_number.clear();
    m_reason.clear();
    m_key.clear();
    m_cStat = 0;
    m_received = QDate();
    EmissionFormGuard keepForm(m_console.settings.general.emissionForm);
    try {
        // what the console's settings saved since the till started (the
        // certificate's password, the CSC) is used from this note on
        m_console.ReadCertificateSecrets();
        say(u"NFCe: Localizando Pedido"_s);
        const std::optional<QString> order = orderNumber(saleNumber);
        if (!order)
            return false;
        switch (earlierNote(*order, store, saleDate)) {
        case Earlier::Finished:
            return m_outcome == Outcome::Authorised || m_outcome == Outcome::Contingency;
        case Earlier::NotAtSefaz:
            break;
        case Earlier::None:
            if (!issue(*order, customerDocument, saleDate))
                return false;
            if (offline && offline()) {
                say(u"NFCe: Emitindo em Contingência"_s);
                NFCeContingencyPrint(store, saleDate);
                return true;
            }
            break;
        }
        switch (NFCeSend()) {
        case Send::Authorised:
            NFCeUpdateAfterAuthorisation();
            m_outcome = Outcome::Authorised;
            printDanfce();
            return true;
        case Send::Recorded:
            // SEFAZ's authorisation, asked by the key, is on the row already
            say(u"NFCe: Atualizando Lista"_s);
            m_console.StandOn(m_number);
            m_outcome = Outcome::Authorised;
            printDanfce();
            return true;
        case Send::Rejected:
            m_outcome = Outcome::Rejected;
            return false;
        case Send::Unreachable:
            say(u"NFCe: Emitindo em Contingência"_s);
            NFCeContingencyPrint(store, saleDate);
            return m_outcome == Outcome::Authorised || m_outcome == Outcome::Contingency;
        }
    } catch (const std::exception& e) {
        prompts::error(u"Erro ao emitir a NFC-e: "_s + QString::fromUtf8(e.what()), Tmsn::defaultCaption());
    }
    return false;
}

std::optional<QString> NFCeTill::orderNumber(const QString& saleNumber)
{
    bool ok = false;
    const qint64 n = saleNumber.trimmed().toLongLong(&ok);
    if (!ok || n < 0 || n > 999999) {
        prompts::warning(u"Número de pedido inválido: "_s + saleNumber, Tmsn::defaultCaption());
        return std::nullopt;
    }
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

NFCeTill::Earlier NFCeTill::earlierNote(const QString& order, const QString& store, const QDate& saleDate)
{
    TdmNFCe& dm = m_console.dm();
    const std::optional<TdmNFCe::SaleNote> note =
        dm.LatestNoteOfSale(m_console.settings.emitter.cnpj, m_console.environment(), order, store, saleDate);
    // a note SEFAZ refused, denied or that was cancelled gives its sale
    // free: a new one is asked for as any issue. One that keeps its sale
    // (core/NFCeNoteStates.h) is this sale's note: never another
    if (!note || !note->keepsSale)
        return Earlier::None;
    const bool authorisedNote = note->situation == kAuthorised;
    const bool contingency = note->type == u"CONTIG.NFCe"_s;
    m_number = note->number;
    m_series = note->series;
    m_key = note->key;
    say(u"NFCe: Atualizando Lista"_s);
    if (!m_console.StandOn(m_number))
        throw NFCeDataError(u"A NFC-e "_s + m_number + u" não está na lista."_s);
    m_issuer = dm.qrNFCe().value(u"DOC_EMIT"_s).toString();
    const auto finish = [&](Outcome outcome) {
        m_outcome = outcome;
        if (!note->printed)
            printDanfce();
        return Earlier::Finished;
    };
    if (authorisedNote) {
        // recorded with its sale (written again for a note the console
        // authorised): only its DANFCe may be left
        say(u"NFCe: Atualizando Pedido"_s);
        dm.SetSaleNoteNumber(store, order, saleDate, m_number);
        return finish(Outcome::Authorised);
    }
    if (contingency) {
        // issued offline, sent by the console later
        say(u"NFCe: Atualizando Pedido"_s);
        dm.SetSaleNoteNumber(store, order, saleDate, ContingencySaleNumber(m_number));
        return finish(Outcome::Contingency);
    }
    if (offline && offline()) {
        say(u"NFCe: Emitindo em Contingência"_s);
        NFCeContingencyPrint(store, saleDate);
        return Earlier::Finished;
    }
    // SEFAZ asked by the note's key before anything is sent again
    const int cStat = consultCurrent();
    if (AuthorisedStatus(cStat)) {
        m_cStat = cStat;
        say(u"NFCe: Atualizando Lista"_s);
        m_console.StandOn(m_number);
        return finish(Outcome::Authorised);
    }
    if (cStat == 0) {
        // out of reach: the note is issued in contingency under its number
        say(u"NFCe: Emitindo em Contingência"_s);
        NFCeContingencyPrint(store, saleDate, false);
        return Earlier::Finished;
    }
    // SEFAZ does not have it: the stored note goes as it was signed
    if (cStat == kNotAtSefaz)
        return Earlier::NotAtSefaz;
    const QString reason = currentSituation();
    if (!nfcestates::AnswerKeepsSale(cStat, reason))
        return Earlier::None;   // cancelled or refused: recorded, the sale is free
    // SEFAZ holds a note of this number the till cannot tell: nothing is
    // sent or issued for the sale until the console sees to it
    heldElsewhere(cStat, reason);
    return Earlier::Finished;
}

QString NFCeTill::currentSituation()
{
    m_console.StandOn(m_number);
    return m_console.dm().qrNFCe().value(u"SITUACAO"_s).toString();
}

void NFCeTill::heldElsewhere(int cStat, const QString& reason)
{
    m_cStat = cStat;
    m_reason = reason;
    m_outcome = Outcome::Rejected;
    prompts::warning(u"A SEFAZ TEM UMA NFC-e DO NÚMERO "_s + m_number + u" DESTA VENDA:\r\n \r\n"_s + QString::number(cStat)
                         + u" - "_s + reason
                         + u"\r\n \r\nNENHUMA OUTRA NFC-e É EMITIDA PARA A VENDA: CONSULTE A NOTA NA LISTA DE NFC-e."_s,
                     u"Erro NFCe"_s);
}

int NFCeTill::consultCurrent(bool retryDialog)
{
    say(u"NFCe: Consultando XML"_s);
    std::function<void()> previous = std::exchange(m_console.consultFailed, [this] { say(u"NFCe: Erro ao consultar XML"_s); });
    const Finally restore([&] { m_console.consultFailed = std::move(previous); });
    m_console.StandOn(m_number);
    return m_console.ConsultCurrentNFCe(retryDialog);
}

void NFCeTill::printDanfce()
{
    say(u"NFCe: Imprimindo"_s);
    if (!m_console.ReprintCurrent())
        return;
    // a restart prints it again only when this is not recorded
    m_console.dm().RecordDanfcePrinted(m_series, m_number, m_issuer, m_console.environment(), QDateTime::currentDateTime());
}

bool NFCeTill::issue(const QString& order, const QString& customerDocument, const QDate& saleDate)
{
    TdmNFCe& dm = m_console.dm();
    NFCeSale sale(m_console);
    sale.shown = false;
    sale.checkServiceFirst = false;
    sale.progress = [this](const QString& text) { say(text); };
    sale.series = m_console.settings.emitter.series;
    if (!sale.ConfirmIssueAgain(order, saleDate))
        return false;
    if (!sale.LoadSale(order, saleDate)) {
        prompts::warning(u"NFCe: PEDIDO "_s + order + u" NÃO LOCALIZADO."_s, Tmsn::defaultCaption());
        return false;
    }
    if (!customerDocument.trimmed().isEmpty()) {
        sale.consumerDocument = customerDocument.trimmed();
        sale.recipient.document = customerDocument.trimmed();
    }
    // an offline till builds the note in contingency at once
    m_console.settings.general.emissionForm = offline && offline() ? 5 : 0;
    if (!sale.Generate(false))
        return false;
    m_number = sale.number;
    m_series = sale.series;
    say(u"NFCe: Atualizando Lista"_s);
    if (!m_console.StandOn(m_number))
        throw NFCeDataError(u"A NFC-e "_s + m_number + u" não está na lista."_s);
    m_issuer = dm.qrNFCe().value(u"DOC_EMIT"_s).toString();
    // the DANFCe prints the QR code the signed note carries
    say(u"NFCe: Gerando qrCode"_s);
    FscNFe::TNotasFiscais& notes = m_console.component().NotasFiscais();
    if (notes.Count() == 0 || notes.Items(0).NFe().infNFeSupl.qrCode.empty())
        throw NFCeDataError(u"A NFC-e "_s + m_number + u" não tem o qrCode."_s);
    return true;
}

NFCeTill::Send NFCeTill::NFCeSend()
{
    FscNFe::TFscNFe& component = m_console.component();
    FscNFe::TWebServices& ws = component.WebServices();
    const bool synchronous = m_console.settings.general.synchronisation != 0;
    const QString path = m_console.dm().qrNFCe().value(u"PATH"_s).toString();
    // after a request that may have reached SEFAZ (no answer, a broken
    // connection, an answer that SEFAZ holds the note) the note is asked
    // about by its key, never sent blindly again: authorised, that is
    // recorded; unknown to SEFAZ, the same note goes again
    bool mayHaveLeft = false;
    int lastAnswer = 0;
    QString lastReason;
    int duplicates = 0;
    // the retry window: Enter (or closing it) tries again, which asks SEFAZ
    // first, the safe way; its other button, "Tentar Mais Tarde", issues in
    // contingency (the console sends the note later)
    const auto alert = &FscNFe::TentarNovamente;
    // SEFAZ's answer to the send, on the row before the cashier reads it: a
    // duplicate (SEFAZ holds the note, or one of its number) leads to the
    // question by the key; any other is the refusal shown
    const auto refused = [&](int cStat, FscNFe::NotaFiscal* note) {
        m_cStat = cStat;
        m_console.RecordAnswer(*m_console.dm().qrNFCe().row(), note, cStat, m_reason, QDate::currentDate());
        if (nfcestates::DuplicateAnswer(cStat, m_reason)) {
            lastAnswer = cStat;
            lastReason = m_reason;
            ++duplicates;
            mayHaveLeft = true;
            return false;
        }
        prompts::warning(RejectionText(cStat, m_reason), u"Erro NFCe"_s);
        return true;
    };
    for (;;) {
        if (mayHaveLeft) {
            const int cStat = consultCurrent(false);
            if (AuthorisedStatus(cStat)) {
                m_cStat = cStat;
                return Send::Recorded;
            }
            if (cStat == 0) {
                if (!alert(u"A SEFAZ NÃO RESPONDEU À CONSULTA DA NFC-e "_s + m_number
                           + u". A NOTA PODE TER CHEGADO À SEFAZ: ELA É CONSULTADA ANTES DE QUALQUER NOVO ENVIO."_s))
                    return Send::Unreachable;
                continue;
            }
            const bool duplicate = nfcestates::DuplicateAnswer(lastAnswer, lastReason);
            if (duplicate && AuthorisedStatus(m_console.ConsultKeptAttempts(lastReason))) {
                // the note an earlier attempt of the number left is the one SEFAZ authorised
                m_cStat = 100;
                return Send::Recorded;
            }
            const QString reason = currentSituation();
            const QString named = nfcestates::KeyNamedIn(lastReason);
            const bool otherKey = !named.isEmpty() && named != m_key;
            if (cStat != kNotAtSefaz || (duplicate && (otherKey || duplicates > 1))) {
                if (nfcestates::AnswerKeepsSale(cStat, reason)) {
                    heldElsewhere(lastAnswer ? lastAnswer : cStat, lastReason.isEmpty() ? reason : lastReason);
                    return Send::Rejected;
                }
                m_cStat = cStat;
                m_reason = reason;
                prompts::warning(RejectionText(cStat, reason), u"Erro NFCe"_s);
                return Send::Rejected;
            }
            mayHaveLeft = false;   // SEFAZ has no note of the key: it goes again
        }
        say(u"NFCe: Enviando XML"_s);
        ws.Submission.Limpar();
        ws.BatchResult.Limpar();
        try {
            FscNFe::TNotasFiscais& notes = component.NotasFiscais();
            notes.Clear();
            // the stored signed XML goes out as it was signed
            notes.LoadFromFile(std8(path));
            notes.ValidateAll();
            m_key = q(notes.Count() > 0 ? notes.Items(0).GetAccessKey() : std::string());
            ws.Submission.idLote = std8(m_number);
            ws.Submission.indSinc = synchronous;
            ws.Submission.Compressed = false;
            ws.Submission.Processar();
            int cStat = ws.Submission.Retorno.cStat;
            m_reason = q(ws.Submission.Retorno.xMotivo);
            if (cStat == 103 && !ws.Submission.nRec.empty()) {
                cStat = awaitBatchResult();
                if (cStat == 0)
                    return Send::Unreachable;   // no result in time: the contingency's consultation decides
            }
            m_cStat = cStat;
            if (AuthorisedStatus(cStat)) {
                if (m_received.isNull())
                    m_received = dateOf(ws.Submission.dhRecbto);
                return Send::Authorised;
            }
            if (cStat == 0)
                throw NFCeDataError(u"A SEFAZ não respondeu."_s);
            if (refused(cStat, notes.Count() > 0 ? &notes.Items(0) : nullptr))
                return Send::Rejected;
            continue;
        } catch (const std::exception& e) {
            const int answered = ws.Submission.Retorno.cStat;
            if (answered != 0 && answered != 103) {
                // SEFAZ answered with a refusal of the batch
                m_reason = q(ws.Submission.Retorno.xMotivo);
                if (refused(answered, nullptr))
                    return Send::Rejected;
                continue;
            }
            // the request may have reached SEFAZ: what it holds is asked next
            mayHaveLeft = true;
            if (!alert(QString::fromUtf8(e.what())))
                return Send::Unreachable;
        }
    }
}

int NFCeTill::awaitBatchResult()
{
    FscNFe::TWebServices& ws = m_console.component().WebServices();
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(std::max(1, pollIntervalMs));
    QElapsedTimer elapsed;
    elapsed.start();
    int cStat = 0;
    const auto ask = [&] {
        try {
            ws.BatchResult.nRec = ws.Submission.nRec;
            ws.BatchResult.Processar();
            if (ws.BatchResult.Retorno.cStat != 105) {
                const auto& reply = ws.BatchResult.BatchReply;
                if (ws.BatchResult.Retorno.cStat == 104 && reply && !reply->ProtDFe.empty()) {
                    // the note's file gets its protocol, as the synchronous answer gives it
                    ws.BatchResult.AnexarProtocolos();
                    cStat = reply->ProtDFe.front().cStat;
                    m_reason = q(reply->ProtDFe.front().xMotivo);
                    m_received = dateOf(reply->ProtDFe.front().dhRecbto);
                } else {
                    cStat = ws.BatchResult.Retorno.cStat;
                    m_reason = q(ws.BatchResult.Retorno.xMotivo);
                }
                loop.quit();
                return;
            }
        } catch (const std::exception&) {
            // asked again until the time runs out
        }
        if (elapsed.elapsed() >= authorisationWaitMs)
            loop.quit();
    };
    QObject::connect(&timer, &QTimer::timeout, &loop, ask);
    QTimer::singleShot(0, &loop, ask);
    timer.start();
    loop.exec();
    return cStat;
}

void NFCeTill::NFCeUpdateAfterAuthorisation()
{
    TdmNFCe& dm = m_console.dm();
    say(u"NFCe: Atualizando Pedido"_s);
    // the note with its protocol in the authorised folder, and on its row
    // SEFAZ's status and protocol with the sale's note number, in the
    // transaction that records it
    FscNFe::TNotasFiscais& notes = m_console.component().NotasFiscais();
    m_console.RecordAnswer(*dm.qrNFCe().row(), notes.Count() > 0 ? &notes.Items(0) : nullptr, m_cStat, kAuthorised,
                           m_received.isValid() ? m_received : QDate::currentDate());
    say(u"NFCe: Atualizando Lista"_s);
    m_console.StandOn(m_number);
}

void NFCeTill::NFCeContingencyPrint(const QString& store, const QDate& saleDate, bool consult)
{
    m_console.settings.general.emissionForm = 5;
    // a note SEFAZ received while the answer was lost is authorised already
    // (its row records it with the sale)
    const int cStat = consult && !(offline && offline()) ? consultCurrent() : 0;
    if (AuthorisedStatus(cStat)) {
        m_console.StandOn(m_number);
        m_outcome = Outcome::Authorised;
        printDanfce();
        return;
    }
    say(u"NFCe: Atualizando Lista"_s);
    m_console.StandOn(m_number);
    // the consumer takes the DANFCe of the note that will be sent: the
    // note is rebuilt in contingency before it is printed
    if (m_console.dm().qrNFCe().value(u"TIPO"_s).toString() != u"CONTIG.NFCe"_s) {
        if (!m_console.RebuildCurrent(true, false))
            throw NFCeDataError(u"Não foi possível emitir a NFC-e "_s + m_number + u" em contingência."_s);
        m_console.StandOn(m_number);
    }
    const QString order = m_console.dm().qrNFCe().value(u"NUMNFI"_s).toString();
    m_console.dm().SetSaleNoteNumber(store, order, saleDate, ContingencySaleNumber(m_number));
    m_outcome = Outcome::Contingency;
    printDanfce();
}

} // namespace nfce
