// The list window's work with SEFAZ and with the stored notes: sending the
// selected note, consulting one or the waiting ones, the service status,
// the cancellation and correction-letter events, voiding number ranges,
// the DANFE on paper and as PDF, mailing, importing XML files and removing
// notes SEFAZ cannot hold.

#include "nfe/NFeConsole.h"

#include "core/Db.h"
#include "core/Prompt.h"
#include "core/SecretStore.h"
#include "core/TNucleo.h"
#include "core/TdtmSistema.h"
#include "core/Tmsn.h"
#include "core/access/LoginSession.h"
#include "dfe/component/FscMail.h"
#include "dfe/component/FscNFe.h"
#include "dfe/component/FscNFeWebServices.h"
#include "dfe/danfe/FscNFeDANFeRL.h"
#include "nfce/SefazRequests.h"
#include "nfce/TdmNFCe.h"
#include "nfe/NoteRules.h"
#include "report/PageOutput.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlRecord>

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace nfe {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
// A column the record lacks gives an empty text, as a null value does. Trimming lets padded
// database columns compare equal to the constants below.
QString field(const QSqlRecord& r, const char* name) { return r.value(QString::fromLatin1(name)).toString().trimmed(); }
bool sameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// These are values of the Sit_NFe column, and they steer what may be done with a row.
// ConsultButton and loadVoidingOfCurrent compare them exactly, so a change in spelling or case
// would stop already stored rows from being recognised.
const QString kValidated = u"VALIDADA"_s;
const QString kVoided = u"Inutilizacao de numero homologado"_s;
const QString kCancelled = u"Cancelamento de NF-e homologado"_s;
const QString kNotInBase = u"Rejeicao: NF-e nao consta na base de dados da SEFAZ"_s;
const QString kEntity = u"$entidade.xMotivo"_s;
// One right guards cancellation, correction letter and removal, all through rowWithRight.
const QString kRight = u"ECFCancelarCupomFiscal"_s;

QString refusal() { return u"VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO!"_s; }

// Notes are looked up by this text, so the padding has to match the stored series: 1 becomes
// "001".
QString seriesText(int series) { return QStringLiteral("%1").arg(series, 3, 10, QLatin1Char('0')); }

} // namespace

// An empty text and no text differ: status 0 gives an empty one, which SendCurrent passes on to
// the window, while an unlisted status gives nullopt and leaves the last message standing.
std::optional<QString> NFeConsole::StatusWindowText(int status)
{
    switch (status) {
    case 0: return QString();
    case 1: return u"Verificando Status do servico..."_s;
    case 2: return u"Enviando dados da NFe..."_s;
    case 3: return u"Recebendo dados da NFe..."_s;
    case 4: return u"Consultando NFe..."_s;
    case 6: return u"Enviando pedido de Inutilização..."_s;
    case 7: return u"Consultando Recibo de Lote..."_s;
    case 8: return u"Consultando Cadastro..."_s;
    case 11: return u"Enviando cancelamento de NFe..."_s;
    default: return std::nullopt;
    }
}

// Points into the list and is null when no row is selected. Methods that refresh the list while
// they still need the row copy the record first.
const QSqlRecord* NFeConsole::currentRow() const
{
    return m_dm.qrNFe().row();
}

// Common entrance of the operations that need a right. Without a selected row it ends silently,
// before a right is asked for; a refused right is told to the user. Both cases give nullopt, and
// the caller just stops.
std::optional<QSqlRecord> NFeConsole::rowWithRight()
{
    const QSqlRecord* r = currentRow();
    if (!r)
        return std::nullopt;
    // Copied before the access request, so the operation goes on with the row that was selected
    // when it began.
    const QSqlRecord row = *r;
    if (!RequestAccess(2, kRight)) {
        prompts::info(refusal(), Tmsn::defaultCaption());
        return std::nullopt;
    }
    return row;
}

void NFeConsole::writeSystemLog(const QString& text)
{
    m_log.WriteSystemLog(u"NFe"_s, userName(), text);
}

// Leaves the row's note as the only content loaded from its file, so callers can take Items(0).
// The former notes are cleared first, so they are gone even when this throws for a missing path, a
// missing file or a file without a note.
void NFeConsole::loadRowXml(const QSqlRecord& row)
{
    FscNFe::TNotasFiscais& notes = m_component->NotasFiscais();
    notes.Clear();
    const QString path = field(row, "Path_NFe");
    if (path.isEmpty() || !QFileInfo::exists(path))
        throw std::runtime_error(("Arquivo XML da NF-e não encontrado: " + path).toStdString());
    notes.LoadFromFile(path.toStdString());
    if (notes.Count() == 0)
        throw std::runtime_error(("O arquivo não contém uma NF-e: " + path).toStdString());
}

void NFeConsole::writeNumberToSale(const QSqlRecord& row, const QString& number)
{
    // Only a sale document with a number has somewhere to write to. ImportXmlFile sets the type V
    // but leaves the document number empty, hence the second test.
    if (field(row, "Tip_Doc") != u"V"_s || field(row, "Num_Doc").isEmpty())
        return;
    // the store of the issuer's company code ("0001" -> "01")
    m_dm.WriteNoteNumberToSale(m_issuer.codigo.mid(2, 2), field(row, "Num_Doc"), number, QDate::currentDate().year());
}

// ---- sending and consulting

void NFeConsole::SendCurrent()
{
    // Sends the selected row's stored XML, consults it, mails it when that is still due, and only
    // then records the outcome. A throw on the way leaves the row's situation as it was.
    const QSqlRecord* r = currentRow();
    if (!r)
        return;
    // The copy outlives the RefreshList at the end and keeps the row's keys steady during the
    // sending.
    const QSqlRecord row = *r;
    // The component calls this while it works, which is how its numeric status becomes a message
    // in the window.
    m_component->OnStatusChange = [this] {
        if (showStatus)
            if (const auto t = StatusWindowText(m_component->Status()))
                showStatus(*t);
    };
    // Runs on every exit, exceptions included. Without it the handler would stay installed for
    // later consultations and the last message would remain on screen.
    const auto idle = qScopeGuard([this] {
        m_component->OnStatusChange = nullptr;
        if (showStatus)
            showStatus(QString());
    });
    loadRowXml(row);
    FscNFe::NotaFiscal& n = m_component->NotasFiscais().Items(0);
    n.SaveXml();
    // The printer object has to be set up before the sending, because the component prints the
    // DANFE within that call.
    m_danfe->Saida = report::installedPageOutput();
    m_danfe->ExpandeLogoMarca = m_settings.logoEstendida;
    m_danfe->ImprimeCodigoEan = true;
    bool ok = false;
    // The note's own number doubles as the batch number. A text that is not an integer stops the
    // operation here, before SEFAZ is contacted.
    const long long batch = field(row, "Num_NFe").toLongLong(&ok);
    if (!ok)
        throw std::runtime_error(("O número da NF-e não é um número: " + field(row, "Num_NFe")).toStdString());
    // the stored signed note goes out as it was signed; the component
    // raises unless SEFAZ authorised it or denied its use, and prints it
    m_component->EnviarLoteNumero(batch, true, false, false, false);
    // Asks for the protocol after the sending, so the situation stored below is SEFAZ's reply to a
    // consultation.
    m_component->Consultar();
    FscNFe::TNFeConsulta& c = m_component->WebServices().ProtocolQuery;
    // The reply's reason comes first; the component's own message stands in when the reply brought
    // none.
    const QString reason = q(c.Retorno.xMotivo.empty() ? c.Mensagem : c.Retorno.xMotivo);
    const QString key = q(c.chNFe());
    // Key and address are copied out now, because MailNote clears the component's notes and loads
    // the file again.
    const QString address = q(m_component->NotasFiscais().Items(0).NFe().dest.email).trimmed();
    // A note already mailed is not mailed a second time when it is sent again, and its flag stays
    // true.
    bool emailSent = row.value(u"Sit_Email"_s).toBool();
    if (!emailSent && !address.isEmpty()) {
        if (showStatus)
            showStatus(u"Enviando Email..."_s);
        // A failed mailing comes back as false and does not throw, so the situation below is still
        // recorded, with the mail flag off.
        emailSent = MailNote(field(row, "Path_NFe"), address);
    }
    m_dm.UpdateSituation(field(row, "Doc_Emit"), field(row, "Amb_NFe"), field(row, "Ser_NFe"), field(row, "Num_NFe"), emailSent,
                         reason, key);
    writeNumberToSale(row, field(row, "Num_NFe"));
    RefreshList();
}

// Does not refresh the list: ConsultButton walks it by index and CancelCurrent has more to do, so
// both refresh when they are done. An index outside the list is ignored.
void NFeConsole::ConsultRow(int index)
{
    RowSet& list = m_dm.qrNFe();
    if (index < 0 || index >= list.count())
        return;
    const QSqlRecord row = list.rows[index];
    loadRowXml(row);
    m_component->Consultar();
    FscNFe::TNFeConsulta& c = m_component->WebServices().ProtocolQuery;
    const QString reason = q(c.Retorno.xMotivo.empty() ? c.Mensagem : c.Retorno.xMotivo);
    writeNumberToSale(row, field(row, "Num_NFe"));
    // The mail flag is passed through as it was, because a consultation says nothing about
    // mailing.
    m_dm.UpdateSituation(field(row, "Doc_Emit"), field(row, "Amb_NFe"), field(row, "Ser_NFe"), field(row, "Num_NFe"),
                         row.value(u"Sit_Email"_s).toBool(), reason, q(c.chNFe()));
}

void NFeConsole::ConsultButton()
{
    RowSet& list = m_dm.qrNFe();
    const int from = list.current;
    if (from < 0 || from >= list.count())
        return;
    Prompt p;
    p.icon = Prompt::Icon::Question;
    p.buttons = Prompt::Buttons::YesNo;
    p.caption = u"Consultar"_s;
    p.text = u"Deseja consultar somente esta nota?"_s;
    // No is the preselected answer, and No means the run over the waiting rows, not giving up.
    p.defaultYes = false;
    const bool onlyThis = prompts::ask(p).button == PromptAnswer::Button::Yes;
    if (onlyThis) {
        // A voided number has no note to consult, so it is passed over without a message.
        if (field(list.rows[from], "Sit_NFe") != kVoided)
            ConsultRow(from);
    } else {
        // The snapshot decides which rows are waiting by their state at the start, while
        // ConsultRow takes the record from the live list at the same index. That works because the
        // list is not refreshed until the loop is over.
        const QList<QSqlRecord> rows = list.rows;
        // Starts at the selected row and goes down. With row 3 selected out of 10, indices 3 to 9
        // are looked at and the rows above are left alone.
        for (int i = from; i < rows.size(); ++i) {
            const QString s = field(rows[i], "Sit_NFe");
            // Waiting means validated or without a situation; rows with another text are skipped.
            if (s == kValidated || s.isEmpty())
                ConsultRow(i);
        }
    }
    RefreshList();
}

QString NFeConsole::ServiceStatus()
{
    FscNFe::TNFeStatusServico& s = m_component->WebServices().StatusService;
    // A failed request becomes an exception carrying the component's message; the text is shown
    // and returned only when there was an answer.
    if (!s.Processar())
        throw std::runtime_error(s.Mensagem);
    const QString t = sefazops::ServiceStatusText(s.Retorno);
    prompts::info(t, Tmsn::defaultCaption());
    return t;
}

// ---- events

bool NFeConsole::CancelCurrent()
{
    const std::optional<QSqlRecord> selected = rowWithRight();
    if (!selected)
        return false;
    const QSqlRecord& row = *selected;
    // Comes before the justification is asked for, so a missing XML file is reported before the
    // user types anything.
    loadRowXml(row);
    // Taken from the clock once and kept, so the two log entries and the request carry the same
    // batch number.
    const long long batch = sefazops::CancelBatchNumber(QDateTime::currentDateTime());
    const auto justification = sefazops::AskJustification(u"WebServices Eventos: Cancelamento"_s, u"Justificativa"_s);
    // Giving up at the prompt ends here: nothing was sent, logged or changed.
    if (!justification)
        return false;
    // The key is read from the loaded XML, so the log and the row get the key of the note that is
    // being cancelled.
    const QString key = q(m_component->NotasFiscais().Items(0).GetAccessKey());
    // Logged before the request, so the attempt leaves a trace even when the sending throws.
    writeSystemLog(u"Criando Cancelamento de NFe: "_s + key + u" Lote:"_s + QString::number(batch) + u" Justificativa:"_s
                   + *justification + u" Ambiente: "_s + QString::number(filter.environmentIndex));
    // Returning from this call counts as registered: its code is logged and shown but not tested
    // here, unlike in CorrectionLetterCurrent.
    const sefazops::EventOutcome o = sefazops::SendCancellation(*m_component, batch, *justification);
    // registered: the row says so at once, whatever the consultation does
    m_dm.UpdateSituation(field(row, "Doc_Emit"), field(row, "Amb_NFe"), field(row, "Ser_NFe"), field(row, "Num_NFe"),
                         row.value(u"Sit_Email"_s).toBool(), kCancelled, key);
    writeSystemLog(u"Retorno de Cancelamento da NFe: Lote:"_s + QString::number(batch) + u"Status:"_s + QString::number(o.cStat)
                   + u" Motivo:"_s + o.reason + u" Ambiente: "_s + QString::number(filter.environmentIndex));
    prompts::info(sefazops::CancellationRegisteredText(o), Tmsn::defaultCaption());
    // The event already stands at SEFAZ, so a failure from here on must not look like a failed
    // cancellation. It becomes a warning, and the method still returns true.
    try {
        // The list has not been refreshed yet, so its current index is used to consult the
        // cancelled row.
        const int index = m_dm.qrNFe().current;
        ConsultRow(index);
    } catch (const std::exception& e) {
        prompts::warning(u"O cancelamento foi registrado, mas a consulta da NF-e falhou: "_s + QString::fromUtf8(e.what()),
                         Tmsn::defaultCaption());
    }
    RefreshList();
    return true;
}

bool NFeConsole::CorrectionLetterCurrent()
{
    const std::optional<QSqlRecord> selected = rowWithRight();
    if (!selected)
        return false;
    const QSqlRecord& row = *selected;
    loadRowXml(row);
    m_component->NotasFiscais().Items(0).SaveXml();
    const QString caption = u"WebServices Eventos: Carta de Correção"_s;
    QString sequence = u"1"_s;
    if (!prompts::input(caption, u"Sequencial do evento para o mesmo tipo de evento"_s, sequence))
        return false;
    bool ok = false;
    const int n = sequence.trimmed().toInt(&ok);
    // Text that is not an integer is refused together with numbers outside 1 to 20, so "0", "21"
    // and "2a" all end here with nothing sent.
    if (!ok || n < 1 || n > 20) {
        prompts::warning(u"O sequencial do evento deve ser um número de 1 a 20."_s, Tmsn::defaultCaption());
        return false;
    }
    QString correction = u"Correção a ser considerada, texto livre. A correção mais recente substitui as anteriores."_s;
    if (!prompts::input(caption, u"Correção a ser considerada"_s, correction))
        return false;
    // Trimmed before it is measured, so padding cannot bring a short text up to 15 characters, and
    // the trimmed text is what goes out.
    correction = correction.trimmed();
    if (correction.size() < 15 || correction.size() > 1000) {
        prompts::warning(u"A correção deve ter de 15 a 1000 caracteres."_s, Tmsn::defaultCaption());
        return false;
    }
    prompts::info(u"Enviando carta de correção"_s, Tmsn::defaultCaption());
    const sefazops::EventOutcome o = sefazops::SendCorrectionLetter(*m_component, n, correction);
    // 135: registered and linked; 136: registered, not linked yet
    if (o.cStat != 135 && o.cStat != 136)
        throw std::runtime_error(
            QStringLiteral("Ocorreu o seguinte erro ao registrar a carta de correção:\r\nCódigo:%1\r\nMotivo: %2")
                .arg(o.cStat)
                .arg(o.reason)
                .toStdString());
    // The row's situation is not touched: a correction letter leaves the note's own state as it
    // was, so no refresh is needed.
    prompts::info(u"Carta de Correção na Sefaz!"_s, Tmsn::defaultCaption());
    return true;
}

// ---- voiding

void NFeConsole::VoidRange(const QString& issuerDocument, const QString& justification, int year, int model, int series,
                           qint64 first, qint64 last)
{
    // Asks SEFAZ to void first..last and mirrors the result in the database only when it agrees.
    // The question and the reply both go into voidingLog, which is how the caller learns of a
    // refusal.
    voidingLog << u"Enviado Solicitação de Inutilização: de "_s + nfce::NumberText(first) + u" até "_s + nfce::NumberText(last);
    const sefazops::VoidingReply reply =
        sefazops::RequestVoiding(*m_component, issuerDocument, justification, year, model, series, first, last);
    voidingLog << reply.reason;
    // A refusal changes no row, since the numbers are still usable; it does not throw either, so a
    // caller working through several ranges goes on with the next.
    if (!reply.voided)
        return;
    const QString s = seriesText(series);
    // The environment of the settings, not the one chosen in the list's filter.
    const int environment = m_settings.ambiente;
    // The commit comes after the whole range, so the rows of one request are recorded together.
    db::Transaction t(m_dm.db());
    // Both ends count: 5 to 7 handles 5, 6 and 7.
    for (qint64 n = first; n <= last; ++n) {
        const QString number = nfce::NumberText(n);
        // A number that already has a note keeps its row and gets the voided situation; one that
        // was never used gets a row of its own, so the gap shows in the list.
        if (m_dm.FindNote(s, number, issuerDocument, environment))
            m_dm.UpdateSituation(issuerDocument, environmentText(environment), s, number, false, kVoided, QString());
        else
            m_dm.InsertVoidedNumber(issuerDocument, u"V"_s, QDate::currentDate(), number, s, m_settings.formaEmissao, environment);
    }
    t.commit();
    writeSystemLog(u"Inutilização de intervalo: "_s + nfce::NumberText(first) + u" até "_s + nfce::NumberText(last));
}

void NFeConsole::VoidRangeInBlocks(const QString& issuerDocument, const QString& justification, int year, int model, int series,
                                   qint64 first, qint64 last)
{
    // Each block is a request and a transaction of its own, so a block refused later leaves the
    // earlier ones voided and recorded.
    for (const auto& [from, to] : sefazops::VoidingBlocks(first, last))
        VoidRange(issuerDocument, justification, year, model, series, from, to);
}

bool NFeConsole::ConfirmVoiding(const QString& justification, const QString& yearText, const QString& series,
                                const QString& firstText, const QString& lastText, bool individually)
{
    if (justification.trimmed().size() < 15) {
        prompts::warning(u"Justificativa menor que 15 caracteres!"_s, Tmsn::defaultCaption());
        return false;
    }
    // One flag per number, because a failed conversion gives 0, and 0 is a valid series: an empty
    // series box must not pass as series 0.
    bool ok[4] = {};
    const int year = yearText.trimmed().toInt(&ok[0]);
    const int seriesNumber = series.trimmed().toInt(&ok[1]);
    const qint64 first = firstText.trimmed().toLongLong(&ok[2]);
    const qint64 last = lastText.trimmed().toLongLong(&ok[3]);
    // the numbers the layout holds: a year of the century, series 0-999,
    // numbers 1-999999999 in order
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || year < 2000 || year > 2099 || seriesNumber < 0 || seriesNumber > 999 || first < 1
        || last > 999999999 || last < first) {
        prompts::warning(u"Informe ano, série e números válidos para a inutilização."_s, Tmsn::defaultCaption());
        return false;
    }
    // Cleared only after the input has passed, so a rejected attempt leaves the log of the
    // previous run in place.
    voidingLog.clear();
    voidingLog << u"Iniciando Processo de Inutilização de Sequência, AGUARDE..."_s;
    const QString issuer = m_issuer.cnpj;
    if (individually) {
        // One request per number: 10 to 12 makes three calls, and a refused number does not hold
        // back the others.
        for (qint64 n = first; n <= last; ++n)
            VoidRange(issuer, justification, year, 55, seriesNumber, n, n);
    } else if (last - first + 1 > 1000) {
        // Above 1000 numbers the range is split: 1 to 1000 still goes as one request, 1 to 1001
        // goes in blocks.
        VoidRangeInBlocks(issuer, justification, year, 55, seriesNumber, first, last);
    } else {
        VoidRange(issuer, justification, year, 55, seriesNumber, first, last);
    }
    voidingLog << u"Inutilização de Sequência Concluída!!!"_s;
    // True means the requests were made; whether SEFAZ accepted them stands in voidingLog.
    return true;
}

// ---- printouts and mail

void NFeConsole::printLoaded(bool cancelledMark)
{
    // Expects the note to be loaded and the printer name to be set by the caller; output, logo and
    // bar code are set here for each printing.
    m_danfe->Saida = report::installedPageOutput();
    m_danfe->ExpandeLogoMarca = m_settings.logoEstendida;
    m_danfe->ImprimeCodigoEan = true;
    // Points into the component's list, so the notes must not be cleared or reloaded before the
    // printing returns.
    const fscNFe::TNFe* note = &m_component->NotasFiscais().Items(0).NFe();
    if (cancelledMark)
        m_danfe->ImprimirDANFECancelada(note);
    else
        m_danfe->ImprimirDANFE(note);
}

bool NFeConsole::PrintCurrent()
{
    const QSqlRecord* r = currentRow();
    if (!r)
        return false;
    const QSqlRecord row = *r;
    // A load failure becomes a warning and false here, while PdfCurrent lets the same exception
    // reach its caller.
    try {
        loadRowXml(row);
    } catch (const std::exception&) {
        prompts::warning(u"Caminho do XML não encontrado!!!"_s, Tmsn::defaultCaption());
        return false;
    }
    // The chosen printer holds for this printing only: the guard puts the old name back on every
    // exit, even when printing throws.
    const QString keep = m_danfe->Impressora;
    const auto restore = qScopeGuard([this, keep] { m_danfe->Impressora = keep; });
    m_danfe->Impressora = choosePrinter ? choosePrinter() : QString();
    // Compared without regard to case, since the text CancelCurrent stores has a small "h" in
    // "homologado" where this one has a capital.
    printLoaded(sameText(field(row, "Sit_NFe"), u"Cancelamento de NF-e Homologado"_s));
    return true;
}

QString NFeConsole::PdfCurrent()
{
    const QSqlRecord* r = currentRow();
    if (!r)
        return QString();
    loadRowXml(*r);
    m_danfe->ImprimirDANFEPDF(&m_component->NotasFiscais().Items(0).NFe());
    // The printer object leaves the path of the file it just made here, and the next PDF replaces
    // it, so it is read right after the call.
    return m_danfe->ArquivoPDF;
}

// ---- event and voiding sheets

QStringList NFeConsole::eventFilesOfCurrent()
{
    const QSqlRecord* r = currentRow();
    if (!r)
        return {};
    // Searches the event folder by the access key stored in the row, so no XML has to be loaded
    // for it.
    const QStringList files = sefazops::EventFilesOfKey(QString::fromStdString(m_component->Configuracoes().Arquivos().PathEvento),
                                                        field(*r, "Cha_NFe"));
    // The warning is given here, so PrintEventsCurrent and EventPdfsCurrent can simply stop on an
    // empty list.
    if (files.isEmpty())
        prompts::warning(u"Nenhum evento (cancelamento ou carta de correção) registrado foi encontrado para esta NF-e."_s,
                         Tmsn::defaultCaption());
    return files;
}

void NFeConsole::loadEvent(const QString& file) { sefazops::LoadEventFile(*m_component, file); }

bool NFeConsole::PrintEventsCurrent()
{
    const QStringList files = eventFilesOfCurrent();
    if (files.isEmpty())
        return false;
    // currentRow cannot be null at this point: without a row the file list would have been empty.
    // The note is loaded once and serves for all its events.
    loadRowXml(*currentRow());
    const QString keep = m_danfe->Impressora;
    const auto restore = qScopeGuard([this, keep] { m_danfe->Impressora = keep; });
    m_danfe->Impressora = choosePrinter ? choosePrinter() : QString();
    m_danfe->Saida = report::installedPageOutput();
    for (const QString& f : files) {
        // Events are loaded one at a time, and each is printed before the next is loaded.
        loadEvent(f);
        m_danfe->ImprimirEVENTO(&m_component->NotasFiscais().Items(0).NFe());
    }
    return true;
}

QStringList NFeConsole::EventPdfsCurrent()
{
    const QStringList files = eventFilesOfCurrent();
    if (files.isEmpty())
        return {};
    loadRowXml(*currentRow());
    QStringList pdfs;
    for (const QString& f : files) {
        loadEvent(f);
        m_danfe->ImprimirEVENTOPDF(&m_component->NotasFiscais().Items(0).NFe());
        // Collected inside the loop because the next event overwrites ArquivoPDF.
        pdfs << m_danfe->ArquivoPDF;
    }
    return pdfs;
}

bool NFeConsole::loadVoidingOfCurrent()
{
    const QSqlRecord* r = currentRow();
    if (!r)
        return false;
    bool okSeries = false, okNumber = false;
    const int series = field(*r, "Ser_NFe").toInt(&okSeries);
    const qint64 number = field(*r, "Num_NFe").toLongLong(&okNumber);
    // The row must carry the exact voided situation and a numeric series and number, since these
    // identify the file searched for below.
    if (field(*r, "Sit_NFe") != kVoided || !okSeries || !okNumber) {
        prompts::warning(u"Selecione um número inutilizado para imprimir a inutilização."_s, Tmsn::defaultCaption());
        return false;
    }
    if (sefazops::LoadVoidingFile(*m_component, QString::fromStdString(m_component->Configuracoes().Arquivos().PathInu),
                                  field(*r, "Doc_Emit"), series, number))
        return true;
    prompts::warning(u"O arquivo da inutilização deste número não foi encontrado."_s, Tmsn::defaultCaption());
    return false;
}

bool NFeConsole::PrintVoidingCurrent()
{
    // Must come first: the printing call below takes no note or file and works from what this
    // loaded.
    if (!loadVoidingOfCurrent())
        return false;
    const QString keep = m_danfe->Impressora;
    const auto restore = qScopeGuard([this, keep] { m_danfe->Impressora = keep; });
    m_danfe->Impressora = choosePrinter ? choosePrinter() : QString();
    m_danfe->Saida = report::installedPageOutput();
    m_danfe->ImprimirINUTILIZACAO();
    return true;
}

QString NFeConsole::VoidingPdfCurrent()
{
    if (!loadVoidingOfCurrent())
        return QString();
    // Like the paper version, it relies on loadVoidingOfCurrent having loaded the file.
    m_danfe->ImprimirINUTILIZACAOPDF();
    return m_danfe->ArquivoPDF;
}

std::optional<QString> NFeConsole::EmailAddressOfCurrent()
{
    const QSqlRecord* r = currentRow();
    if (!r)
        return std::nullopt;
    // Goes back to the configured printer before the mail is prepared.
    m_danfe->Impressora = m_settings.impressora;
    loadRowXml(*r);
    // Tests the beginning of the reason, with case: "Autorizado o uso da NF-e" passes, while
    // "VALIDADA", a cancellation or an empty situation is refused.
    if (!field(*r, "Sit_NFe").startsWith(u"Aut"_s)) {
        prompts::warning(u"NOTA NÃO AUTORIZADA!"_s, Tmsn::defaultCaption());
        return std::nullopt;
    }
    // Can be an empty text when the note names no address. That differs from nullopt, which means
    // there is nothing to mail.
    return q(m_component->NotasFiscais().Items(0).NFe().dest.email).trimmed();
}

bool NFeConsole::ConfirmEmail(const QString& address)
{
    const QSqlRecord* r = currentRow();
    if (!r)
        return false;
    if (address.trimmed().isEmpty() || !IsValidEmail(address)) {
        prompts::warning(u"DIGITE UM ENDEREÇO DE EMAIL VÁLIDO!!!"_s, Tmsn::defaultCaption());
        return false;
    }
    // Copied because its keys are needed again after the mailing, for the update.
    const QSqlRecord row = *r;
    const bool sent = MailNote(field(row, "Path_NFe"), address);
    // Records whether the mail went out. Reason and key are passed empty because no reply from
    // SEFAZ is at hand here.
    m_dm.UpdateSituation(field(row, "Doc_Emit"), field(row, "Amb_NFe"), field(row, "Ser_NFe"), field(row, "Num_NFe"), sent,
                         QString(), QString());
    RefreshList();
    // True says the address was accepted and the mailing tried; a failure was already shown by
    // MailNote.
    return true;
}

bool NFeConsole::MailNote(const QString& path, const QString& address)
{
    // an address no server would take fails as the sending would
    if (!IsValidEmail(address)) {
        prompts::cancelBox(Prompt::Icon::Warning, u"FALHA NO ENVIO! Verifique a configuração do provedor!"_s, Tmsn::defaultCaption());
        return false;
    }
    // Loading, PDF and sending share one handler: a failure in any of them shows the same box and
    // returns false, which is what lets SendCurrent carry on.
    try {
        FscNFe::TNotasFiscais& notes = m_component->NotasFiscais();
        // Replaces whatever the component held, so a caller must take what it needs from the
        // loaded note beforehand.
        notes.Clear();
        notes.LoadFromFile(path.toStdString());
        FscNFe::NotaFiscal& n = notes.Items(0);
        // Has to precede the mail: the PDF made here is one of the attachments.
        m_danfe->ImprimirDANFEPDF(&n.NFe());
        // The password is fetched from the secret store at each sending, and is empty when none is
        // stored.
        FscMail::Settings s = FscMail::ServerSettings(m_settings.emailHost, m_settings.emailPort, m_settings.emailUser,
                                                      m_nucleo.secrets().get(emailPasswordSecret()).value_or(QString()),
                                                      m_settings.emailSsl, m_settings.emailCaBundle);
        if (!m_issuer.fantasia.trimmed().isEmpty())
            s.fromName = m_issuer.fantasia.trimmed();
        // through the component's mail: the note's XML and its DANFE attached
        FscMail::TFscMail mail(s);
        m_component->SetMAIL(&mail);
        // Must live until SendMail returns, because the call is given a pointer to the content of
        // its first entry.
        const QList<FscMail::Attachment> document = FscMail::DocumentAttachments(q(n.GetAccessKey()), path, m_danfe->ArquivoPDF);
        m_component->SendMail(address.trimmed(), m_settings.emailSubject, m_settings.emailMessage.split(u'\n'), {},
                              {m_danfe->ArquivoPDF}, &document.at(0).content, document.at(0).fileName);
        return true;
    } catch (const std::exception&) {
        prompts::cancelBox(Prompt::Icon::Warning, u"FALHA NO ENVIO! Verifique a configuração do provedor!"_s, Tmsn::defaultCaption());
        return false;
    }
}

// ---- import and removal

int NFeConsole::ImportXmlFolder(const QString& folder)
{
    QDir dir(folder);
    // Sorted by name, so a folder is imported in the same order each time; subfolders are not
    // entered.
    const QStringList files = dir.entryList({u"*.xml"_s, u"*.XML"_s}, QDir::Files, QDir::Name);
    int added = 0, done = 0;
    // The first call gives the total with nothing done, so a progress display can be set up before
    // the first file.
    if (importProgress)
        importProgress(int(files.size()), 0);
    for (const QString& f : files) {
        // False means the file brought no new note. With five files of which two are already
        // stored, the result is 3, while the progress still reaches 5.
        if (ImportXmlFile(dir.filePath(f)))
            ++added;
        if (importProgress)
            importProgress(int(files.size()), ++done);
    }
    // Once for the whole folder, not once per file.
    RefreshList();
    prompts::info(u"IMPORTAÇÃO CONCLUÍDA COM SUCESSO!"_s, Tmsn::defaultCaption());
    return added;
}

bool NFeConsole::ImportXmlFile(const QString& path)
{
    FscNFe::TNotasFiscais& notes = m_component->NotasFiscais();
    notes.Clear();
    notes.LoadFromFile(path.toStdString());
    if (notes.Count() == 0)
        throw std::runtime_error(("O arquivo não contém uma NF-e: " + path).toStdString());
    const fscNFe::TNFe& nfe = notes.Items(0).NFe();
    // The loader also takes notes of other models, so the model is tested here.
    if (nfe.ide.mod != 55)
        throw std::runtime_error(("O arquivo não é de uma NF-e (modelo 55): " + path).toStdString());
    NoteHeader h;
    // Issuer, series and number identify a note. Series and number are put in their stored form
    // first, otherwise the duplicate test below would miss notes already there.
    h.docEmit = q(nfe.emit.CNPJCPF);
    h.serie = seriesText(nfe.ide.serie);
    h.numero = nfce::NumberText(nfe.ide.nNF);
    // Tested before the temporary items are touched, so a duplicate leaves the database as it was.
    if (m_dm.NoteExists(h.docEmit, h.serie, h.numero))
        return false;
    static const char* forms[] = {"NORMAL", "CONTINGENCIA", "SCAN", "DPEC", "FSDA"};
    static const char* purposes[] = {"NORMAL", "COMPLEMENTAR", "AJUSTE", "DEVOLUCAO"};
    // The enum values serve as zero-based positions in the two lists above. A form outside 0 to 4
    // is stored as an empty text, while a purpose above 3 is refused.
    const int form = int(nfe.ide.tpEmis);
    const int purpose = int(nfe.ide.finNFe);
    // The message adds 1 because the XML counts purposes from 1: position 3, DEVOLUCAO, is code 4
    // in the file, so position 4 is reported as 5.
    if (purpose > 3)
        throw std::runtime_error(("Finalidade da NF-e que o emissor não guarda (" + QString::number(purpose + 1) + "): " + path)
                                     .toStdString());
    // Taken from the note itself, not from the settings, so a homologation file stays one whatever
    // the program is set to.
    h.ambiente = environmentText(nfe.ide.tpAmb == fscConversao::taProducao ? 0 : 1);
    // An imported note has no sale behind it here; the empty number keeps writeNumberToSale from
    // writing to one.
    h.numDoc.clear();
    h.tipDoc = u"V"_s;
    const dfe::DateTime& e = nfe.ide.dEmi;
    h.emissao = QDate(e.year, e.month, e.day);
    h.alq.clear();
    h.docDest = q(nfe.dest.CNPJCPF);
    h.ufDest = q(nfe.dest.enderDest.UF);
    // The header holds a single CFOP, so the first item's stands for the note; a note without
    // items gets an empty one.
    h.cfop = nfe.det.Count() > 0 ? q(nfe.det.Items(0).prod.CFOP) : QString();
    h.tipNFe = form >= 0 && form <= 4 ? QString::fromLatin1(forms[form]) : QString();
    h.finNFe = QString::fromLatin1(purposes[purpose]);
    const auto& tot = nfe.total.ICMSTot;
    // The note's value and its grand total are both filled from vNF.
    h.vlrNFe = h.totalNota = tot.vNF;
    h.totalProdutos = tot.vProd;
    h.desconto = tot.vDesc;
    h.bcIcms = tot.vBC;
    h.vlIcms = tot.vICMS;
    h.bcIcmsSt = tot.vBCST;
    h.vlIcmsSt = tot.vST;
    h.vlPis = tot.vPIS;
    h.vlCofins = tot.vCOFINS;
    h.vlIpi = tot.vIPI;
    h.vlII = tot.vII;
    h.vlSeguro = tot.vSeg;
    h.vlFrete = tot.vFrete;
    h.vlOutros = tot.vOutro;
    // Left empty on purpose of the later steps: ConsultButton treats such a row as waiting and
    // fetches its real situation from SEFAZ.
    h.situacao.clear();
    h.path = path;
    // The temporary items are cleared before use, so leftovers of an earlier job cannot join this
    // note, and cleared again by the guard on every exit, including a throw halfway through the
    // items.
    m_dm.DeleteTempItems();
    const auto cleared = qScopeGuard([this] { m_dm.DeleteTempItems(); });
    for (int i = 0; i < nfe.det.Count(); ++i) {
        const auto& d = nfe.det.Items(i);
        const auto& tax = d.imposto;
        TempItem it;
        // Items are numbered by position from 1, in the order of the file.
        it.item = i + 1;
        it.docEmit = h.docEmit;
        it.serie = h.serie;
        it.numero = h.numero;
        it.codigo = q(d.prod.cProd);
        it.barras = q(d.prod.cEAN);
        it.descricao = q(d.prod.xProd);
        it.und = q(d.prod.uCom);
        it.ncm = q(d.prod.NCM);
        it.cfop = q(d.prod.CFOP);
        it.qtd = d.prod.qCom;
        it.valor = d.prod.vUnCom.toMoney();
        it.total = d.prod.vProd;
        it.cstOrigem = q(fscConversao::OrigToStr(tax.ICMS.orig));
        // An item carries either a CSOSN or a CST. When the CSOSN is filled it goes into cstIcms
        // as well as csosn; otherwise cstIcms takes the CST and csosn stays as it was created.
        it.cstIcms = q(tax.ICMS.CSOSN != fscConversao::csosnVazio ? fscConversao::CSOSNIcmsToStr(tax.ICMS.CSOSN)
                                                                 : fscConversao::CSTICMSToStr(tax.ICMS.CST));
        if (tax.ICMS.CSOSN != fscConversao::csosnVazio)
            it.csosn = it.cstIcms;
        it.cstIpi = q(fscConversao::CSTIPIToStr(tax.IPI.CST));
        it.cstPis = q(fscConversao::CSTPISToStr(tax.PIS.CST));
        it.cstCofins = q(fscConversao::CSTCOFINSToStr(tax.COFINS.CST));
        it.icms = tax.ICMS.pICMS;
        it.valorIcms = tax.ICMS.vICMS;
        it.ipi = tax.IPI.pIPI;
        it.valorIpi = tax.IPI.vIPI;
        it.pis = tax.PIS.pPIS;
        it.valorPis = tax.PIS.vPIS;
        it.cofins = tax.COFINS.pCOFINS;
        it.valorCofins = tax.COFINS.vCOFINS;
        it.iss = tax.ISSQN.vAliq;
        it.valorIss = tax.ISSQN.vISSQN;
        it.valorDesc = d.prod.vDesc;
        it.tpDesc = u"V"_s;
        it.redBase = Money::fromUnits(100);
        it.diData = it.diDataDesembaraco = QDate::currentDate();
        m_dm.AddTempItem(it, false);
    }
    // The header goes last, once its items are waiting in the temporary table; the guard empties
    // that table after this call has finished.
    return m_dm.StoreImportedNote(h);
}

bool NFeConsole::RemoveCurrent()
{
    const std::optional<QSqlRecord> selected = rowWithRight();
    if (!selected)
        return false;
    const QSqlRecord& row = *selected;
    Prompt p;
    p.icon = Prompt::Icon::Question;
    p.buttons = Prompt::Buttons::YesNo;
    p.caption = u"Exclusão de NFe"_s;
    p.text = u"ATENÇÃO! Deseja realmente excluir a NF-e selecionada ?"_s;
    // No is preselected, so a hasty Enter does not delete the note.
    p.defaultYes = false;
    if (prompts::ask(p).button != PromptAnswer::Button::Yes)
        return false;
    // only a note SEFAZ cannot hold: never sent, one SEFAZ says it does not
    // have, or a row without an XML file (a voided number of its own)
    const QString situation = field(row, "Sit_NFe");
    // Compared without regard to case. An imported note, still without a situation, can go; an
    // authorised or cancelled one with its XML path cannot.
    const bool removable = situation.isEmpty() || sameText(situation, kValidated) || sameText(situation, kNotInBase)
                           || sameText(situation, kEntity) || row.value(u"Path_NFe"_s).toString().isEmpty();
    if (!removable) {
        prompts::warning(u"A NFe não pode ser excluída pois já foi enviada !"_s, Tmsn::defaultCaption());
        return false;
    }
    m_dm.DeleteNote(field(row, "Doc_Emit"), field(row, "Amb_NFe"), field(row, "Ser_NFe"), field(row, "Num_NFe"));
    // The log text is built from the copied record, which is still whole after the row has been
    // deleted.
    writeSystemLog(u"Excluida NFe: "_s + field(row, "Ser_NFe") + u" - "_s + field(row, "Num_NFe") + u" Ambiente: "_s
                   + QString::number(filter.environmentIndex));
    RefreshList();
    return true;
}

} // namespace nfe
