// The console's work with SEFAZ and with stored notes: sending the current
// row or the pending notes as one batch, consulting, the service status and
// the emission mode, the automatic run, cancelling, voiding number ranges,
// removing rows that never reached SEFAZ, reprinting, mailing and importing
// XML files.

#include "nfce/NFCeConsole.h"

#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TaxIds.h"
#include "core/TNucleo.h"
#include "core/TdtmSistema.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "dfe/component/FscMail.h"
#include "dfe/component/FscNFe.h"
#include "dfe/component/FscNFeAvisos.h"
#include "dfe/component/FscNFeWebServices.h"
#include "dfe/danfe/DanfceRoll.h"
#include "dfe/danfe/FscNFeDANFEFR.h"
#include "dfe/danfe/FscNFeLink.h"
#include "nfce/NFCeSale.h"
#include "nfce/OrderSources.h"
#include "nfce/SefazRequests.h"
#include "dfe/xml/fscAuxiliar.h"
#include "pos/TillCore.h"
#include "pos/TillParameters.h"
#include "report/PageOutput.h"
#include "report/Spooler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace nfce {

namespace {

// Both helpers go through UTF-8, so accented folder names and SEFAZ reasons survive the trip
// between Qt's strings and the component's std::string.
std::string std8(const QString& s) { return s.toStdString(); }
QString q(const std::string& s) { return QString::fromStdString(s); }
// A NULL, absent or blank column comes back as an empty string and padding is cut, so one
// isEmpty() test at the callers covers all those cases.
QString text(const QSqlRecord& r, const char* name) { return r.value(QString::fromLatin1(name)).toString().trimmed(); }

// Text that begins with P gives 0 and anything else, an empty column included, gives 1: the same 0
// and 1 ImportXmlFile derives from the XML's tpAmb.
int environmentOfRow(const QSqlRecord& r) { return text(r, "AMBIENTE").startsWith(u'P') ? 0 : 1; }

// The day SEFAZ received the note, taken from its protocol. A note without a protocol gives today,
// so the caller has a date to store either way.
QDate protocolDate(FscNFe::NotaFiscal& n)
{
    const dfe::DateTime& d = n.NFe().procNFe.dhRecbto;
    if (d.isZero())
        return QDate::currentDate();
    return QDate(d.year, d.month, d.day);
}

bool sameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Compared with the whole SITUACAO of a row (sameText ignores case only), so the wording has to
// stay exactly what SEFAZ's reason put there, accents left out included.
const QString kNotInBase = u"Rejeicao: NF-e nao consta na base de dados da SEFAZ"_s;
// Matched literally, dollar sign and all. RemoveCurrent and ReissueCurrent treat a row carrying
// this text like one SEFAZ does not have.
const QString kEntity = u"$entidade.xMotivo"_s;

} // namespace

// An exact comparison, case and blanks included. Sending, the batch, re-issuing and removing all
// stop on a final row; a rejection reason or a validated note is not final and stays open to them.
bool IsFinalSituation(const QString& situation)
{
    return situation == kAuthorised || situation == kCancelled || situation == kVoided;
}

namespace {
// The console's printout of the component's notes, events and voidings.
struct Printout {
    // danfe holds the address of link, so a Printout is used as a local object where it was built;
    // a copy would still point at the first one's link.
    Printout(FscNFe::TFscNFe& c, const GeneralFields& g) : link(c)
    {
        danfe.FscNFe = &link;
        // a simplified DANFE of the console is its own, without CFOP and CST
        danfe.LayoutSimplificado = fscDANFE::TDanfeDatasetSettings::lsConsoleNFCe;
        danfe.SetTipoDANFE(ConsoleDanfeType(g.danfe));
    }
    // Declared before danfe on purpose: members are destroyed in reverse order, so the link
    // outlives the report that points at it.
    fscDANFE::TFscNFeLink link;
    fscDANFE::TFscNFeDANFEFR danfe;
};
} // namespace

// Only 1 means landscape; 0, 2 or any other stored value falls back to portrait.
fscConversao::TfscTipoImpressao ConsoleDanfeType(int danfe)
{
    return danfe == 1 ? fscConversao::tiPaisagem : fscConversao::tiRetrato;
}

// The DANFCe of a note of the component (its first unless given) as a PDF
// in `folder`; its path.
static QString writeDanfcePdf(FscNFe::TFscNFe& component, const QString& folder, const GeneralFields& g,
                              const fscNFe::TNFe* note = nullptr)
{
    Printout p(component, g);
    // the console's "Logo Marca"
    p.danfe.Logo = g.logo.trimmed();
    // the roll follows the layout chosen under "Tipo de Impressão"
    fscDANFE::ApplyDanfceLayout(fscDANFE::DanfceLayoutOf(g.printoutType), p.danfe, p.danfe.DANFCe);
    // mkpath also succeeds when the folder is already there, so this can run before each printout.
    QDir().mkpath(folder);
    p.danfe.setPathPDF(folder);
    // Without a note given, the component must have one loaded, as its first is taken. ArquivoPDF
    // is read only after this call, which produces the file it names.
    p.danfe.ImprimirDANFEPDF(note ? note : &component.NotasFiscais().Items(0).NFe());
    return p.danfe.ArquivoPDF;
}

// The DANFCe of the component's first note as ESC/POS text for an 80 mm roll.
static QByteArray danfceEscPos(FscNFe::TFscNFe& component, const GeneralFields& g)
{
    // The layout is applied to the DANFCe options first and those same options go to DanfceEscPos,
    // so the text roll and the PDF follow the same "Tipo de Impressão". As in writeDanfcePdf
    // without a note, the component's list must not be empty.
    Printout p(component, g);
    fscDANFE::ApplyDanfceLayout(fscDANFE::DanfceLayoutOf(g.printoutType), p.danfe, p.danfe.DANFCe);
    return fscDANFE::DanfceEscPos(component.NotasFiscais().Items(0).NFe(), p.danfe, report::RollWidth::Mm80, &p.danfe.DANFCe);
}

// The list supplies only the four values that identify the row; the rest is read again from the
// database. Its position, list.current, is therefore the hidden argument of the methods that start
// with this call, and loops move it before calling them. False means no row is selected or the row
// no longer exists.
bool NFCeConsole::currentRow(QSqlRecord& row)
{
    RowSet& list = m_dm.qrNFCe();
    const QSqlRecord* r = list.row();
    if (!r)
        return false;
    // what the database holds at this moment, not what the list read: another
    // workstation, or this one's last operation, may have changed the row
    const std::optional<QSqlRecord> now =
        m_dm.ReadListRow(r->value(u"DOC_EMIT"_s).toString(), r->value(u"AMBIENTE"_s).toString(), r->value(u"SERIE"_s).toString(),
                         r->value(u"NUMNFCe"_s).toString());
    if (!now)
        return false;
    // The fresh record also replaces the list's copy, so code that reads the list directly
    // afterwards sees the same values as the caller.
    list.rows[list.current] = *now;
    row = *now;
    return true;
}

void NFCeConsole::logError(const QString& prefix, const QString& message)
{
    TdtmSistema(m_nucleo).WriteErrorLog(u"Cupomar"_s, u"NFCe"_s, prefix + message, QString(), u"TfrmListaNFCe"_s);
}

// Writes the note's number, or its contingency mark, into the sale it came from. Source 0 needs
// both an order number and a valid sale date, source 2 needs a cdm() to talk to, and for other
// sources nothing is written.
void NFCeConsole::markSaleOrder(const QSqlRecord& row, const QString& noteText)
{
    // The store is the third and fourth characters of the issuer's code: "0012" gives "12".
    const QString store = settings.emitter.code.mid(2, 2);
    if (m_dm.orderSource == 0) {
        const QDate saleDate = db::toDate(row.value(u"DTANFI"_s));
        if (!text(row, "NUMNFI").isEmpty() && saleDate.isValid())
            m_dm.SetSaleNoteNumber(store, text(row, "NUMNFI"), saleDate, noteText);
    } else if (m_dm.orderSource == 2 && cdm()) {
        cdm()->MarkOrderInvoiced(store, text(row, "NUMNFI"), noteText, QDate::currentDate().year());
    }
}

// The working folder of the PDFs: a configured XML folder "/srv/notas" gives
// "/srv/notas/NFCe/Temp", and an empty one uses the data folder as the base. The folder is not
// created here; the callers do that.
QString NFCeConsole::pdfFolder() const
{
    QString base = settings.general.xmlFolder.trimmed().isEmpty() ? apppaths::dataFolder() : settings.general.xmlFolder.trimmed();
    return QDir(QDir::fromNativeSeparators(base)).filePath(u"NFCe/Temp"_s);
}

// Puts the list on the note with this number. currentNumber has to be set before RefreshList,
// which is how the position is asked for, and the result tells whether the row was really found.
bool NFCeConsole::StandOn(const QString& number)
{
    currentNumber = number;
    RefreshList();
    if (m_dm.qrNFCe().value(u"NUMNFCe"_s).toString() != number) {
        // The number may be hidden by the current filter, so the search is repeated with the
        // filter reset. currentNumber is set once more, so the second read looks for the right
        // number whatever the reset did to it.
        ResetListFilter();
        currentNumber = number;
        RefreshList();
    }
    return m_dm.qrNFCe().value(u"NUMNFCe"_s).toString() == number;
}

// ---- an issue that stopped before it left

void NFCeConsole::KeepUnissued(const QString& series, const QString& number, const QString& reason)
{
    // These stay empty when the issue stopped before a note was built; the number is then recorded
    // with the reason alone.
    QString key, cnf, path;
    FscNFe::TNotasFiscais& notes = m_component->NotasFiscais();
    if (notes.Count() > 0) {
        FscNFe::NotaFiscal& n = notes.Items(0);
        key = q(n.GetAccessKey());
        // The code is kept with eight digits, as it stands in the access key: 1234 becomes
        // "00001234". Zero means none was drawn yet and leaves the text empty.
        if (n.NFe().ide.cNF > 0)
            cnf = QStringLiteral("%1").arg(n.NFe().ide.cNF, 8, 10, QLatin1Char('0'));
        // what the attempt made, apart from the notes that left
        if (!key.isEmpty() && !n.XmlOriginal().empty()) {
            // Keeping the XML is an extra. If it cannot be written, the number and the reason must
            // still reach the database, so the failure only empties the path.
            try {
                n.SaveXml({}, std8(NoteFolder(kUnissued, n.NFe().ide.dEmi)));
                path = q(n.NomeArq());
            } catch (const std::exception&) {
                path.clear();   // the reason says what stopped the attempt
            }
        }
    }
    m_dm.RecordUnissued(series, number, settings.emitter.cnpj, m_environment, reason, key, cnf, path);
    // The reason can be a long exception text, so the entry is cut to 250 characters; the full
    // reason is in the row written above.
    TdtmSistema(m_nucleo).WriteSystemLog(u"NFCe"_s, m_nucleo.GetUserName(),
                                         (u"NFCe não emitida: "_s + series + u'-' + number + u' ' + reason).left(250));
}

// An empty text means there is nothing to show, either because the parameter hides these warnings
// or because no number of this issuer, series and environment is held. The caller needs no other
// test.
QString NFCeConsole::UnissuedWarningText() const
{
    if (TillParameters(m_nucleo).GetOcultarAvisosNFCe())
        return QString();
    const QStringList numbers = m_dm.UnissuedNumbers(settings.emitter.cnpj, settings.emitter.series, m_environment);
    if (numbers.isEmpty())
        return QString();
    return u"ATENÇÃO !!!\r\n\r\nNFCe(S) NÃO EMITIDA(S) QUE GUARDAM O NÚMERO: "_s + numbers.join(u", "_s)
           + u"\r\nEMITA DE NOVO A VENDA DE CADA UMA (F3 NA LISTA DE NFCe) OU INUTILIZE O NÚMERO (INUTILIZAR)."_s;
}

// The selected row wins when it is an unissued number of the configured series, as that is the one
// the operator is looking at. Otherwise the first number of UnissuedNumbers is offered, and an
// empty text when there is none.
QString NFCeConsole::ProposedVoidingNumber()
{
    QSqlRecord row;
    if (currentRow(row) && IsUnissued(text(row, "SITUACAO")) && text(row, "SERIE") == settings.emitter.series)
        return text(row, "NUMNFCe");
    const QStringList numbers = m_dm.UnissuedNumbers(settings.emitter.cnpj, settings.emitter.series, m_environment);
    return numbers.isEmpty() ? QString() : numbers.first();
}

// ---- sending and consulting

using nfcestates::AuthorisedStatus;
using nfcestates::ContingencySaleNumber;
using nfcestates::DeniedStatus;
using nfcestates::DuplicateAnswer;

namespace {

// The status and reason SEFAZ gave the note of the last send: the
// protocol of the batch's result, else the submission's (a synchronous
// answer carries the note's protocol); 0 when it gave none.
int sentAnswer(FscNFe::TFscNFe& component, QString& reason)
{
    FscNFe::TWebServices& ws = component.WebServices();
    const auto& reply = ws.BatchResult.BatchReply;
    // A protocol with status 0 counts as no answer and falls through to the submission's reply.
    // Only the first protocol is looked at, which fits a send of one note; SendPendingBatch walks
    // the whole list itself.
    if (reply && !reply->ProtDFe.empty() && reply->ProtDFe.front().cStat > 0) {
        reason = q(reply->ProtDFe.front().xMotivo);
        return reply->ProtDFe.front().cStat;
    }
    reason = q(ws.Submission.Retorno.xMotivo);
    return ws.Submission.Retorno.cStat;
}

// The emission type a note's key says (its 35th digit, tpEmis).
QString typeOfKey(const QString& key) { return key.size() == 44 && key.at(34) == u'9' ? u"CONTIG.NFCe"_s : u"NORMAL"_s; }

} // namespace

// Two attempts at one number share the first 34 digits of the key and differ in the last ten: the
// emission type, the random code and the check digit. Every file in the folder with that prefix is
// deleted except the kept one.
void NFCeConsole::RemoveOtherFilesOfNumber(const QString& folder, const QString& keptPath)
{
    // the files are named by the note's key: its first 34 digits are the
    // state, month, issuer, model, series and number
    const QString sameNumber = QFileInfo(keptPath).fileName().left(34);
    // Without a full prefix of 34 digits the pattern would be too wide: an empty one would become
    // "*" and match the whole folder. An empty folder name is refused too, as QDir would take it
    // for the current directory.
    if (folder.isEmpty() || sameNumber.size() != 34 || !taxids::AllDigits(sameNumber))
        return;
    const QDir here(folder);
    // The kept file is recognised by its path and also by QFileInfo, which compares the files
    // themselves, so a differently written path does not get it deleted.
    for (const QString& name : here.entryList({sameNumber + u"*"_s}, QDir::Files))
        if (here.filePath(name) != QFileInfo(keptPath).absoluteFilePath() && QFileInfo(here.filePath(name)) != QFileInfo(keptPath))
            QFile::remove(here.filePath(name));
}

// Stores what SEFAZ said about a row. With a note that is authorised or denied, the XML is filed
// first, then the row is written, then the files it replaces are removed. With any other status,
// or without a note, only the row is updated. The sends and consultations in this file record
// their answers through here.
void NFCeConsole::RecordAnswer(const QSqlRecord& row, FscNFe::NotaFiscal* note, int cStat, const QString& situation,
                               const QDate& received, bool writeDanfce, const QString& type)
{
    const QString series = text(row, "SERIE"), number = text(row, "NUMNFCe"), issuer = text(row, "DOC_EMIT");
    const QString waiting = text(row, "PATH");
    // The loaded note is the better source for the key, since an earlier attempt with another key
    // may have become the row's note; see ConsultKeptAttempts. Without a note the row's own key is
    // kept and the protocol is empty.
    const QString key = note ? q(note->GetAccessKey()) : text(row, "CHAVE_ACESSO");
    const QString protocol = note ? q(note->NFe().procNFe.nProt).trimmed() : QString();
    if (note && (AuthorisedStatus(cStat) || DeniedStatus(cStat))) {
        const bool authorisedNote = AuthorisedStatus(cStat);
        // the note with its protocol, in the folder of its state
        const std::string aut = note->BuildFileName();
        if (authorisedNote) {
            note->SaveXml();
        } else {
            note->SaveXml({}, std8(NoteFolder(kDeniedFolder, note->NFe().ide.dEmi)));
            if (note->NomeArq() != aut)
                QFile::remove(q(aut));   // the component files every processed note as authorised
        }
        // Read only after the save, because saving is what gives the note its file name.
        const QString path = q(note->NomeArq());
        // an authorised note documents the suite's own sale in the
        // transaction that records it: a till stopped after it finds the
        // sale issued (an outside order source is marked by its send)
        db::Transaction t(m_dm.connection());
        // The result is the number of another note that already holds this sale, or empty. An
        // authorised note is stored as kAuthorised whatever situation the caller passed; a denied
        // one keeps SEFAZ's reason.
        const QString other =
            m_dm.RecordSefazAnswer(series, number, issuer, m_environment, authorisedNote ? kAuthorised : situation, key, cStat,
                                   protocol, received, path, type);
        // When another note holds the sale, the sale keeps that note's number and is not pointed
        // at this one.
        if (authorisedNote && other.isEmpty() && m_dm.orderSource == 0)
            markSaleOrder(row, number);
        // Old files go only after the commit. Until then the row in the database may still name
        // the waiting file, and a rollback must find it there.
        t.commit();
        // the file it waited in goes, and what any other attempt of its
        // number left (the note a contingency note took the place of)
        if (!waiting.isEmpty() && waiting != path)
            QFile::remove(waiting);
        // A row without a waiting file passes an empty folder, which RemoveOtherFilesOfNumber
        // ignores.
        RemoveOtherFilesOfNumber(waiting.isEmpty() ? QString() : QFileInfo(waiting).absolutePath(), path);
        // The validated folder of the emission month is searched as well, since another attempt
        // may have been written there while the row pointed elsewhere.
        RemoveOtherFilesOfNumber(NoteFolder(kValidated, note->NFe().ide.dEmi), path);
        // A denied note ends here: it has no DANFCe, and it cannot be the second authorised note
        // of a sale.
        if (!authorisedNote)
            return;
        if (!other.isEmpty()) {
            // an older program's second note of the sale, authorised all the same
            const QString said = u"A NFC-e "_s + number + u" FOI AUTORIZADA, MAS A VENDA "_s + text(row, "NUMNFI")
                                 + u" JÁ TEM A NFC-e "_s + other + u". CANCELE UMA DELAS NA SEFAZ."_s;
            // Logged in every case; only the message box is held back when the console runs with
            // sendMode 1 and hidden return messages.
            logError(u"ConsultarNFCe-"_s, said);
            if (!(settings.general.sendMode == 1 && hideReturnMessages))
                prompts::warning(said, Tmsn::defaultCaption());
        }
        // every authorised note has its DANFCe, whichever way it came
        if (writeDanfce) {
            // The authorisation is already committed, so a printout that fails is logged and must
            // not look like a failed send to the caller.
            try {
                writeDanfcePdf(*m_component, pdfFolder(), settings.general, &note->NFe());
            } catch (const std::exception& e) {
                logError(u"DANFCe-"_s, QString::fromUtf8(e.what()));
            }
        }
        return;
    }
    // Here no file is moved or deleted: the note may have to be sent or consulted again from the
    // file it waits in.
    m_dm.RecordSefazAnswer(series, number, issuer, m_environment, situation, key, cStat, protocol, received, QString(), type);
}

// Acts on the emission form: 0 sends to SEFAZ, 5 only prints and marks the sale, and other forms
// do nothing here. Failures are not thrown to the caller; they end up in the row's situation and
// in the error log.
void NFCeConsole::SendCurrentNFCe(bool print, bool synchronous)
{
    QSqlRecord row;
    // a number whose issue never left is no note: it is never sent
    if (!currentRow(row) || IsFinalSituation(row.value(u"SITUACAO"_s).toString()) || IsUnissued(text(row, "SITUACAO")))
        return;
    // AutomaticTick does nothing while this is set, so the timer cannot change the component's
    // notes in the middle of a send. Each return below has to clear it first.
    busy = true;
    const QString series = text(row, "SERIE"), number = text(row, "NUMNFCe"), issuer = text(row, "DOC_EMIT");
    try {
        FscNFe::TNotasFiscais& notes = m_component->NotasFiscais();
        const int form = settings.general.emissionForm;
        if (form == 0) {
            // one sale, one note: this one goes only while no other note
            // of its sale keeps it, and keeps it from now on
            if (const QString other = m_dm.TakeSaleForSending(series, number, issuer, m_environment); !other.isEmpty())
                throw NFCeDataError(u"A VENDA "_s + text(row, "NUMNFI") + u" TEM A NFC-e "_s + other + u": ESTA NÃO É ENVIADA."_s);
            // a note that went before (an error, a duplicate, an answer of
            // SEFAZ) is asked about by its key first: only one SEFAZ does
            // not have goes again
            if (text(row, "SITUACAO") != kValidated) {
                // Only 217, SEFAZ does not have the note, lets the send go on. Any other status
                // has already been recorded by the consultation, and 0, no file or no connection,
                // also stops here because it does not prove the note is absent.
                const int cStat = ConsultCurrentNFCe();
                if (cStat != 217) {
                    if (print && AuthorisedStatus(cStat))
                        ReprintCurrent();
                    busy = false;
                    return;
                }
                // The consultation has just rewritten the row, so its values are read again before
                // the file is loaded.
                if (!currentRow(row)) {
                    busy = false;
                    return;
                }
            }
            // The consultation above may have left its own note in the component; without this the
            // batch would carry two.
            notes.Clear();
            // the stored signed XML goes out as it was signed
            notes.LoadFromFile(std8(text(row, "PATH")));
            try {
                m_component->EnviarLoteNumero(batchNumber, false, synchronous, false, false);
            } catch (const std::exception& e) {
                // The send failed, but the failure may be SEFAZ saying it already has the number.
                // The exception's text stands in when the reply carries no reason. Anything that
                // is not a duplicate is thrown on to the outer handler, which writes it into the
                // row.
                QString reason;
                const int answered = sentAnswer(*m_component, reason);
                if (!DuplicateAnswer(answered, reason.isEmpty() ? QString::fromUtf8(e.what()) : reason))
                    throw;
                // SEFAZ holds this note, or another of its number: what it
                // holds is asked by the key and recorded as the note's
                ++batchNumber;
                // Recorded before anything is asked, so the duplicate answer is in the row even if
                // the consultations below get no reply.
                RecordAnswer(row, nullptr, answered, reason, QDate::currentDate());
                int cStat = ConsultCurrentNFCe();
                // The row's own key was not the authorised one, so the files left by earlier
                // attempts at this number are tried, beginning with the key named in the reason.
                if (!AuthorisedStatus(cStat))
                    cStat = ConsultKeptAttempts(reason);
                // The consultation wrote its own answer over the row. When none of the attempts
                // proved authorised, the duplicate reason goes back, as it tells the operator
                // more.
                if (!AuthorisedStatus(cStat) && currentRow(row))
                    RecordAnswer(row, nullptr, answered, reason, QDate::currentDate());
                if (print && AuthorisedStatus(cStat))
                    ReprintCurrent();
                busy = false;
                return;
            }
            // The batch was accepted without an exception, so the sale takes the number now. For
            // an outside order source this is the mark that counts, since RecordAnswer marks only
            // sales of source 0.
            markSaleOrder(row, number);
            bool stored = false;
            if (synchronous) {
                // the synchronous reply carries the note's protocol
                FscNFe::NotaFiscal& n = notes.Items(0);
                const int cStat = n.GetStatusCode();
                if (AuthorisedStatus(cStat)) {
                    // The separate PDF is asked for only when nothing is printed; otherwise
                    // printLoadedNote below makes the printout.
                    RecordAnswer(row, &n, cStat, kAuthorised, protocolDate(n), !print);
                    stored = true;
                }
            }
            // No final answer came with the send, so SEFAZ is asked by key. That call records the
            // result itself and leaves the consulted note loaded for the print test below.
            if (!stored)
                ConsultCurrentNFCe();
            ++batchNumber;
            if (print && notes.Count() > 0 && notes.Items(0).GetConfirmed())
                printLoadedNote();
        } else if (form == 5) {
            // offline contingency: printed here, sent once the connection is
            // back; the sale reads "CT-" and the last six of the nine digits
            // (nfcestates::ContingencySaleNumber)
            notes.Clear();
            notes.LoadFromFile(std8(text(row, "PATH")));
            if (print)
                printLoadedNote();
            // For note "000001234" the sale reads "CT-001234". A later successful send replaces
            // this mark with the plain number.
            markSaleOrder(row, ContingencySaleNumber(number));
        }
    } catch (const std::exception& e) {
        const QString message = QString::fromUtf8(e.what());
        // The error text becomes the row's situation. As that is no longer kValidated, the next
        // send asks SEFAZ about the key before sending again, which covers a note that arrived
        // although its reply was lost.
        m_dm.SetSituationKeyAndDate(series, number, text(row, "CHAVE_ACESSO"), message, issuer, m_environment, QDate::currentDate());
        logError(u"EnviaNFCe-"_s, message);
    }
    busy = false;
}

// Works in three passes over the same list: load the open notes into one batch and send it, mark
// the sales of the notes taken, then consult the rows that are still open. The last pass is what
// writes the final answers, so it also runs after a batch that SEFAZ answered with refusals.
void NFCeConsole::SendPendingBatch()
{
    busy = true;
    try {
        FscNFe::TNotasFiscais& notes = m_component->NotasFiscais();
        notes.Clear();
        RowSet& list = m_dm.qrNFCe();
        // the list's row of each note loaded, in the notes' order
        QList<QSqlRecord> loaded;
        // The limit of 50 counts notes loaded, not rows looked at, so skipped rows take no place
        // in the batch. Open notes beyond it wait for a later run.
        for (int i = 0; i < list.count() && notes.Count() < 50; ++i) {
            list.current = i;
            QSqlRecord r;
            if (!currentRow(r) || IsFinalSituation(r.value(u"SITUACAO"_s).toString()) || IsUnissued(text(r, "SITUACAO"))
                || text(r, "PATH").isEmpty())
                continue;
            // one sale, one note: a note whose sale another note keeps does not go
            if (const QString other = m_dm.TakeSaleForSending(text(r, "SERIE"), text(r, "NUMNFCe"), text(r, "DOC_EMIT"), m_environment);
                !other.isEmpty()) {
                logError(u"EnviaNFCeLote-"_s, u"A VENDA "_s + text(r, "NUMNFI") + u" TEM A NFC-e "_s + other + u": A NFC-e "_s
                                                  + text(r, "NUMNFCe") + u" NÃO É ENVIADA."_s);
                continue;
            }
            // Should one file add more than one note, its row is repeated for each, so that
            // loaded[i] stays the row of notes.Items(i). The marking below relies on that.
            const int before = notes.Count();
            notes.LoadFromFile(std8(text(r, "PATH")));
            for (int n = before; n < notes.Count(); ++n)
                loaded << r;
        }
        if (notes.Count() > 0) {
            try {
                m_component->EnviarLoteNumero(batchNumber, false, false, true, false);
            } catch (const std::exception&) {
                // SEFAZ answered the batch (a note refused, a duplicate): the
                // consultations below record what it holds; no answer at all
                // is the batch's error
                const auto& reply = m_component->WebServices().BatchResult.BatchReply;
                // With at least one protocol in the reply the batch did reach SEFAZ, and the
                // remaining passes can sort out the individual notes. Without any, the error goes
                // to the handler at the end.
                if (!(reply && !reply->ProtDFe.empty()))
                    throw;
            }
            ++batchNumber;
        }
        // the sale of each note taken: its number without the contingency
        // mark, as the single send writes it
        if (m_dm.orderSource == 0)
            for (int i = 0; i < notes.Count() && i < loaded.size(); ++i) {
                // 100 is an authorised note and 103 a batch received for processing. A refused
                // note does not give its number to the sale here.
                const int cStat = notes.Items(i).GetStatusCode();
                if (cStat == 100 || cStat == 103)
                    markSaleOrder(loaded[i], text(loaded[i], "NUMNFCe"));
            }
        // The outside source has to be marked here, as RecordAnswer leaves it alone. The number is
        // written with at least six digits: note 1234 becomes "001234".
        if (m_dm.orderSource == 2 && cdm())
            for (int i = 0; i < notes.Count(); ++i) {
                FscNFe::NotaFiscal& n = notes.Items(i);
                // the order is the row's NUMNFI: the note's cNF is a random code
                if ((n.GetStatusCode() == 100 || n.GetStatusCode() == 103) && i < loaded.size()
                    && !text(loaded[i], "NUMNFI").isEmpty())
                    cdm()->MarkOrderInvoiced(settings.emitter.code.mid(2, 2), text(loaded[i], "NUMNFI"),
                                             QStringLiteral("%1").arg(n.NFe().ide.nNF, 6, 10, QLatin1Char('0')),
                                             QDate::currentDate().year());
            }
        // the duplicates of another key SEFAZ named: the notes of their rows
        QHash<QString, QString> namedElsewhere;
        if (const auto& reply = m_component->WebServices().BatchResult.BatchReply)
            for (const auto& prot : reply->ProtDFe)
                if (DuplicateAnswer(prot.cStat, q(prot.xMotivo)) && !nfcestates::KeyNamedIn(q(prot.xMotivo)).isEmpty())
                    namedElsewhere.insert(q(prot.chDFe).trimmed(), q(prot.xMotivo));
        // This runs over the whole list, not only the notes of the batch, so open rows left by
        // earlier sends get their answer too.
        for (int i = 0; i < list.count(); ++i) {
            list.current = i;
            QSqlRecord r;
            if (!currentRow(r) || IsFinalSituation(r.value(u"SITUACAO"_s).toString()))
                continue;
            const int cStat = ConsultCurrentNFCe();
            // r was read before the consultation, so this is still the key that went out in the
            // batch even if the row has since changed.
            const auto named = namedElsewhere.constFind(text(r, "CHAVE_ACESSO"));
            if (!AuthorisedStatus(cStat) && named != namedElsewhere.cend())
                ConsultKeptAttempts(*named);
        }
    } catch (const std::exception& e) {
        const QString message = QString::fromUtf8(e.what());
        // Unlike the single send, the message is not written into the rows: it concerns the batch
        // and says nothing about one note.
        if (!(settings.general.sendMode == 1 && hideReturnMessages))
            prompts::error(message, Tmsn::defaultCaption());
        logError(u"EnviaNFCeLote-"_s, message);
    }
    busy = false;
}

namespace {
// What the protocol query of the loaded note says: the key, the situation
// its row takes and SEFAZ's status.
struct Consulted {
    QString key, situation;
    // 0 means SEFAZ gave no status.
    int cStat = 0;
};

// Settles the situation in steps, later ones overruling earlier ones: SEFAZ's reason or, when that
// is empty, the component's message; then a cancellation found in the last event; then the status,
// which has the final word.
Consulted consulted(FscNFe::TFscNFe& component)
{
    FscNFe::TNFeConsulta& c = component.WebServices().ProtocolQuery;
    Consulted r;
    r.key = q(c.chNFe());
    r.cStat = c.Retorno.cStat;
    r.situation = q(c.Retorno.xMotivo.empty() ? c.Mensagem : c.Retorno.xMotivo);
    // Each level is tested before its last element is taken, as a reply may carry no events at
    // all. Only the latest event counts.
    if (c.Reply && !c.Reply->procEventoNFe.empty() && !c.Reply->procEventoNFe.back()->retEvento.empty()
        && q(c.Reply->procEventoNFe.back()->retEvento.back().xEvento).startsWith(u"Cancelamento"_s))
        r.situation = kCancelled;
    if (AuthorisedStatus(r.cStat))
        r.situation = kAuthorised;
    else if (nfcestates::CancelledStatus(r.cStat))
        r.situation = kCancelled;
    return r;
}
} // namespace

// Asks SEFAZ about the row's key and records the answer. The result is SEFAZ's status, or 0 when
// there is no row, no file or no reply that was waited for. Callers must read 0 as "not known" and
// not as "not there".
int NFCeConsole::ConsultCurrentNFCe(bool retryDialog)
{
    QSqlRecord row;
    if (!currentRow(row))
        return 0;
    for (;;) {
        // The stored XML is required because the query takes its key from the loaded note. Without
        // the file nothing is asked and the row stays as it is.
        const QString path = text(row, "PATH");
        if (path.isEmpty() || !QFile::exists(path)) {
            prompts::cancelBox(Prompt::Icon::Error, u"ARQUIVO XML NÃO ENCONTRADO. POR FAVOR ACIONE O SUPORTE TÉCNICO"_s,
                               Tmsn::defaultCaption());
            return 0;
        }
        try {
            FscNFe::TNotasFiscais& notes = m_component->NotasFiscais();
            notes.Clear();
            notes.LoadFromFile(std8(path));
            m_component->Consultar();
            const Consulted c = consulted(*m_component);
            FscNFe::NotaFiscal* n = notes.Count() > 0 ? &notes.Items(0) : nullptr;
            // Every answer is written, a refusal included, so the list shows SEFAZ's latest word.
            // For an authorised or denied note this also moves the file.
            RecordAnswer(row, n, c.cStat, c.situation, n ? protocolDate(*n) : QDate::currentDate());
            // SEFAZ holds a note of this number under another key: the one
            // an earlier attempt of the number left, when it is there
            if (!AuthorisedStatus(c.cStat) && DuplicateAnswer(c.cStat, c.situation))
                if (const int kept = ConsultKeptAttempts(c.situation); kept > 0)
                    return kept;
            return c.cStat;
        } catch (const std::exception& e) {
            const QString message = QString::fromUtf8(e.what());
            // An optional hook: it is called when one is set, before the error is logged, whether
            // or not a retry follows.
            if (consultFailed)
                consultFailed();
            logError(u"ConsultarNFCe-"_s, message);
            // Unattended runs and callers that pass no retryDialog get 0 at once. Otherwise the
            // loop repeats for as long as the operator asks for another try.
            if (!retryDialog || (settings.general.sendMode == 1 && hideReturnMessages))
                return 0;
            if (!FscNFe::TentarNovamente(message))
                return 0;
        }
    }
}

// Looks on disk for other signed files of the row's number and asks SEFAZ about each until one is
// authorised; that one becomes the row's note. Returns its status, or 0 when none is, in which
// case the row is left untouched.
int NFCeConsole::ConsultKeptAttempts(const QString& reason)
{
    QSqlRecord row;
    if (!currentRow(row))
        return 0;
    const QString own = text(row, "PATH");
    const QString ownKey = text(row, "CHAVE_ACESSO");
    // The stored key is preferred. When it is not a full 44 characters, the name of the row's file
    // supplies the 34 digits, and if that fails too there is nothing to search for.
    const QString sameNumber = (ownKey.size() == 44 ? ownKey : QFileInfo(own).fileName()).left(34);
    if (sameNumber.size() != 34 || !taxids::AllDigits(sameNumber))
        return 0;
    // the folders the attempts of the number wait in: the row's own, and the
    // validated notes' of its emission's month
    QStringList folders;
    if (!own.isEmpty())
        folders << QFileInfo(own).absolutePath();
    const QDateTime emitted = row.value(u"DATA"_s).toDateTime();
    if (emitted.isValid())
        folders << QDir(NoteFolder(kValidated, dfe::DateTime(emitted.date().year(), emitted.date().month(), emitted.date().day())))
                       .absolutePath();
    // The row's own folder is often the validated folder of the same month; listing it once avoids
    // reading it twice.
    folders.removeDuplicates();
    const QString named = nfcestates::KeyNamedIn(reason);
    QStringList candidates;
    for (const QString& folder : std::as_const(folders)) {
        const QDir here(folder);
        for (const QString& name : here.entryList({sameNumber + u"*-nfe.xml"_s}, QDir::Files)) {
            const QString file = here.filePath(name);
            // The row's own file is left out because the caller has already asked about it.
            if (QFileInfo(file) == QFileInfo(own) || candidates.contains(file))
                continue;
            // The key SEFAZ named goes to the front, so the likeliest file is asked about first
            // and usually saves the other requests.
            if (!named.isEmpty() && name.startsWith(named))
                candidates.prepend(file);
            else
                candidates << file;
        }
    }
    FscNFe::TNotasFiscais& notes = m_component->NotasFiscais();
    for (const QString& file : std::as_const(candidates)) {
        notes.Clear();
        notes.LoadFromFile(std8(file));
        m_component->Consultar();
        const Consulted c = consulted(*m_component);
        // An attempt SEFAZ does not hold as authorised says nothing about the row, so its answer
        // is not recorded.
        if (!AuthorisedStatus(c.cStat) || notes.Count() == 0)
            continue;
        // the note SEFAZ authorised under this number is the row's
        FscNFe::NotaFiscal& n = notes.Items(0);
        // The type is taken from the authorised key and not from the row: a row now marked NORMAL
        // may turn out to hold the contingency note, whose 35th digit is 9. The old file and the
        // other attempts are removed by RecordAnswer.
        RecordAnswer(row, &n, c.cStat, kAuthorised, protocolDate(n), true, typeOfKey(q(n.GetAccessKey())));
        return c.cStat;
    }
    return 0;
}

// Tests the connection and sets the emission mode from the outcome; true means on-line. A reply
// other than 107, service in operation, asks the operator before going to contingency, and a No
// leaves the mode as it was. An exception switches to contingency without asking.
bool NFCeConsole::CheckServiceStatus()
{
    // no request is made without the schemas: that is no failed connection
    if (const QString missing = SchemasMissingText(); !missing.isEmpty()) {
        prompts::warning(missing, Tmsn::defaultCaption());
        return false;
    }
    try {
        FscNFe::TNFeStatusServico& s = m_component->WebServices().StatusService;
        s.Processar();
        if (s.Retorno.cStat == 107) {
            SetEmissionMode(0);
            return true;
        }
        if (prompts::confirm(u"CONEXÃO FALHOU! Deseja entrar em modo de contingência?"_s, u"STATUS DE CONEXÃO"_s, false))
            SetEmissionMode(5);
        return false;
    } catch (const std::exception& e) {
        SetEmissionMode(5);
        prompts::warning(u"CONEXÃO FALHOU! Sistema ficará em modo de contingência - "_s + QString::fromUtf8(e.what()),
                         Tmsn::defaultCaption());
        return false;
    }
}

// The index is the position in the console's list of modes, 0 for on-line and 5 for off-line, and
// is what the settings keep. The component needs the emission type code instead, so it goes
// through EmissionFormOfIndex. An index outside 0 to 5 changes no mode, but the configuration is
// still saved.
void NFCeConsole::SetEmissionMode(int index)
{
    static const char* texts[] = {"ON-LINE", "CONTING.NFe", "SCAN", "DPEC", "FSDA", "OFF-LINE"};
    if (index >= 0 && index <= 5) {
        m_modeText = QString::fromLatin1(texts[index]);
        settings.general.emissionForm = index;
        m_component->Configuracoes().Geral().FormaEmissao =
            static_cast<fscConversao::TfscTipoEmissao>(EmissionFormOfIndex(index));
    }
    SaveConfiguration();
}

void NFCeConsole::AutomaticTick()
{
    // Read on each run, so a mode or option saved since the last one takes effect without a
    // restart.
    LoadConfiguration();
    ResetListFilter();
    // the day's notes and those of the day before, of every operator of the
    // till: an offline note may reach SEFAZ up to a day after its issue
    filter.initialDate = QDate::currentDate().addDays(-1).toString(u"dd/MM/yyyy"_s);
    filter.operatorCode.clear();
    // Nothing is sent while another send is running or when no validated note is waiting. The
    // count is a cheap question to the database that spares the list from being read on most
    // ticks.
    if (busy || m_dm.CountValidated(settings.emitter.cnpj, m_environment) == 0)
        return;
    if (settings.general.emissionForm == 0) {
        try {
            RefreshList();
            busy = true;
            m_dm.qrNFCe().first();
            SendPendingBatch();
            RefreshList();
        } catch (const std::exception& e) {
            RowSet& list = m_dm.qrNFCe();
            // The fallback when the batch run throws: the rows are sent one by one, so a single
            // note that fails does not hold back the others.
            for (int i = 0; i < list.count(); ++i) {
                list.current = i;
                try {
                    SendCurrentNFCe(false, settings.general.synchronisation != 0);
                } catch (const std::exception& inner) {
                    logError(u"Modo Automático-"_s, QString::fromUtf8(inner.what()));
                }
            }
            logError(u"Modo Automático-"_s, QString::fromUtf8(e.what()));
        }
    }
    RefreshList();
    busy = false;
}

void NFCeConsole::SendButton()
{
    QSqlRecord row;
    if (!currentRow(row))
        return;
    // The loop moves list.current, so the number is remembered first and the list returns to the
    // operator's row at the end.
    const QString number = text(row, "NUMNFCe");
    if (settings.general.emissionForm == 0) {
        const bool all = prompts::confirm(u"Deseja enviar todas as notas validadas agora?"_s, u"Enviar NFCe"_s, false);
        RowSet& list = m_dm.qrNFCe();
        const int from = list.current;
        const int to = all ? list.count() : from + 1;
        for (int i = from; i < to && i < list.count(); ++i) {
            list.current = i;
            // SendCurrentNFCe skips final and unissued rows itself, so they need no test here.
            SendCurrentNFCe(false, settings.general.synchronisation != 0);
        }
    }
    currentNumber = number;
    RefreshList();
}

void NFCeConsole::ConsultButton()
{
    QSqlRecord row;
    if (!currentRow(row))
        return;
    currentNumber = text(row, "NUMNFCe");
    if (settings.general.emissionForm == 0) {
        if (prompts::confirm(u"Deseja consultar todas as notas validadas agora?"_s, u"Consultar"_s, false)) {
            RowSet& list = m_dm.qrNFCe();
            for (int i = 0; i < list.count(); ++i) {
                list.current = i;
                // The list's own copy is enough for this first test; ConsultCurrentNFCe reads the
                // row again before it works.
                if (!IsFinalSituation(list.rows[i].value(u"SITUACAO"_s).toString()))
                    ConsultCurrentNFCe();
            }
        } else {
            // A single consultation is allowed on an authorised note, so a cancellation made
            // elsewhere can be picked up. Going through all notes skips the authorised ones to
            // save requests.
            const QString s = row.value(u"SITUACAO"_s).toString();
            if (s != kCancelled && s != kVoided)
                ConsultCurrentNFCe();
        }
    }
    RefreshList();
}

QString NFCeConsole::StatusButton()
{
    CheckServiceStatus();
    // CheckServiceStatus may have just changed the mode, so this is tested after it. Outside
    // on-line mode the operator has already had a message, and the text returned is empty.
    if (settings.general.emissionForm != 0)
        return QString();
    const QString t = sefazops::ServiceStatusText(m_component->WebServices().StatusService.Retorno);
    prompts::info(t, Tmsn::defaultCaption());
    return t;
}

// ---- cancelling, voiding, removing

bool NFCeConsole::CancelNFCe(const QString& series, const QString& number, const QString& issuerDoc, const QString& path)
{
    // The cancellation is made from the stored XML, so that must load before the operator is asked
    // for a reason. False means the operator gave none, and nothing was sent.
    FscNFe::TNotasFiscais& notes = m_component->NotasFiscais();
    notes.Clear();
    notes.LoadFromFile(std8(path));
    FscNFe::NotaFiscal& n = notes.Items(0);
    const long long lote = sefazops::CancelBatchNumber(QDateTime::currentDateTime());
    const auto asked = sefazops::AskJustification(u"WebServices Eventos: Cancelamento"_s, u"Justificativa para Cancelamento"_s);
    if (!asked)
        return false;
    const QString justification = *asked;
    // A copy, not a reference into the note: it must still be valid after the consultation has
    // worked on the component.
    const std::string key = n.GetAccessKey();
    const sefazops::EventOutcome ret = sefazops::SendCancellation(*m_component, lote, justification);
    prompts::info(sefazops::CancellationRegisteredText(ret), Tmsn::defaultCaption());
    // the note consulted again: its row takes what SEFAZ now holds, and its
    // file the cancellation
    m_component->Configuracoes().Geral().AtualizarXMLCancelado = true;
    // The outcome assumed when the consultation below fails; a successful one replaces all three
    // values.
    Consulted now{q(key), kCancelled, ret.cStat};
    try {
        m_component->Consultar();
        now = consulted(*m_component);
    } catch (const std::exception& e) {
        // SEFAZ registered the cancellation (135): a consultation that fails
        // afterwards must not leave the row authorised and the cancellation
        // unrecorded, so the row is written cancelled and the failure logged
        logError(u"ConsultarNFCe-"_s, QString::fromUtf8(e.what()));
    }
    // A reply without a key must not blank the row's, so the key read before the request is used
    // instead.
    m_dm.SetSituationAndKey(series, number, now.key.isEmpty() ? q(key) : now.key, now.situation, issuerDoc, m_environment);
    TdtmSistema(m_nucleo).WriteSystemLog(u"NFCe"_s, m_nucleo.GetUserName(),
                                         u"Cancelamento da NFCe: Lote:"_s + QString::number(lote) + u" Justificativa:"_s
                                             + justification + u"Status:"_s + QString::number(ret.cStat) + u" Motivo:"_s
                                             + ret.reason + u" Ambiente: "_s + QString::number(filter.environment));
    return true;
}

void NFCeConsole::CancelNoteButton()
{
    QSqlRecord row;
    if (!currentRow(row))
        return;
    CancelNFCe(text(row, "SERIE"), text(row, "NUMNFCe"), text(row, "DOC_EMIT"), text(row, "PATH"));
    // Set again after the cancellation so that the refreshed list stands on the same note, also
    // when the operator gave up.
    currentNumber = text(row, "NUMNFCe");
    RefreshList();
}

// Sends one request for the whole range and, only when SEFAZ accepts it, writes each number as
// voided. A refusal changes no rows; its reason is in voidingLog and, with showResult, in a
// message box.
void NFCeConsole::VoidNumberRange(const QString& cnpj, const QString& justification, int year, int model, int series,
                                  qint64 first, qint64 last, bool showResult)
{
    const QString store = m_nucleo.parametro().GetIdEstoqueAcabado();
    const QString till = m_nucleo.parametro().GetCaixa();
    const QString operatorCode = tillcore::GetOpenCashierSessionCode(m_nucleo, u"00"_s + store, till);
    voidingLog << u"Enviado Solicitação de Inutilização: de "_s + NumberText(first) + u" até "_s + NumberText(last);
    const sefazops::VoidingReply reply =
        sefazops::RequestVoiding(*m_component, cnpj, justification, year, model, series, first, last);
    const QString& reason = reply.reason;
    voidingLog << reason;
    if (reply.voided) {
        // Rows hold the series with three digits, so series 1 has to be looked up as "001".
        const QString seriesText = QStringLiteral("%1").arg(series, 3, 10, QLatin1Char('0'));
        const QString today = QDate::currentDate().toString(u"dd/MM/yyyy"_s);
        for (qint64 n = first; n <= last; ++n) {
            const QString number = NumberText(n);
            // A number that already has a row changes its situation there; one that never had a
            // row gets a new one, so the gap in the sequence is explained in the list.
            if (m_dm.NFCeExists(cnpj, seriesText, number))
                m_dm.SetSituationKeyAndDate(seriesText, number, QString(), kVoided, cnpj, m_environment, QDate::currentDate());
            else
                m_dm.RecordVoidedNumber(cnpj, seriesText, number, today, till, operatorCode, 0, m_environment);
        }
        TdtmSistema(m_nucleo).WriteSystemLog(u"NFCe"_s, m_nucleo.GetUserName(),
                                             u"Inutilização de intervalo: "_s + NumberText(first) + u" até "_s + NumberText(last));
    }
    if (showResult)
        prompts::info(reason, Tmsn::defaultCaption());
}

void NFCeConsole::VoidNumberRangeInBlocks(const QString& cnpj, const QString& justification, int year, int model, int series,
                                          qint64 first, qint64 last)
{
    // Each block is a request of its own and is recorded on its own, so blocks accepted before a
    // refused one stay voided. The message boxes are off; the replies collect in voidingLog.
    for (const auto& [from, to] : sefazops::VoidingBlocks(first, last))
        VoidNumberRange(cnpj, justification, year, model, series, from, to, false);
}

bool NFCeConsole::CheckVoidingJustification(const QString& justification)
{
    // SEFAZ requires at least 15 characters. Blanks at the ends do not count, so a short reason
    // cannot be padded up to the limit.
    if (justification.trimmed().size() < 15) {
        prompts::warning(u"Justificativa menor que 15 caracteres!"_s, Tmsn::defaultCaption());
        return false;
    }
    return true;
}

// The result names the field the operator has to correct, or None when the range may go. Each
// refusal shows its own message first.
NFCeConsole::VoidingField NFCeConsole::CheckVoidingRange(const QString& series, const QString& firstText, const QString& lastText)
{
    bool ok1 = false, ok2 = false, ok3 = false;
    const qint64 first = firstText.trimmed().toLongLong(&ok1);
    const qint64 last = lastText.trimmed().toLongLong(&ok2);
    const int seriesNumber = series.trimmed().toInt(&ok3);
    // The limits are those of the note itself: nine digits for the number and three for the
    // series. toLongLong gives 0 for text that is not a number, so first < 1 would catch that as
    // well.
    if (!ok1 || !ok2 || !ok3 || first < 1 || last > 999999999 || seriesNumber < 0 || seriesNumber > 999) {
        prompts::warning(u"Informe números e série válidos para a inutilização."_s, Tmsn::defaultCaption());
        // First is named when the first number is not a number of at least 1; otherwise the focus
        // goes to Last, also when the series was what failed.
        return ok1 && first >= 1 ? VoidingField::Last : VoidingField::First;
    }
    if (last < first) {
        prompts::warning(u"Número Final menor que o Número Inicial"_s, Tmsn::defaultCaption());
        return VoidingField::First;
    }
    // numbers the sequence has not reached yet are refused: voiding them
    // would burn numbers the tills are about to take
    const QString seriesText = QStringLiteral("%1").arg(seriesNumber, 3, 10, QLatin1Char('0'));
    if (last > GetNextNFCeNumber(m_environment, seriesText).toLongLong()) {
        prompts::info(u"Número Final superior a última nota emitida"_s, Tmsn::defaultCaption());
        return VoidingField::Last;
    }
    return VoidingField::None;
}

bool NFCeConsole::ConfirmVoiding(const QString& justification, int year, const QString& series, const QString& firstText,
                                 const QString& lastText, bool individually)
{
    if (!CheckVoidingJustification(justification))
        return false;
    if (CheckVoidingRange(series, firstText, lastText) != VoidingField::None)
        return false;
    // Parsed without checks, because CheckVoidingRange has just accepted the same texts.
    const qint64 first = firstText.trimmed().toLongLong();
    const qint64 last = lastText.trimmed().toLongLong();
    const int seriesNumber = series.trimmed().toInt();
    voidingLog.clear();
    voidingLog << u"Iniciando Processo de Inutilização de Sequência, AGUARDE..."_s;
    const QString cnpj = settings.emitter.cnpj;
    // One request per number is slower, but a number SEFAZ refuses then does not take the rest of
    // the range with it. Model 65 is the NFC-e.
    if (individually) {
        for (qint64 n = first; n <= last; ++n)
            VoidNumberRange(cnpj, justification, year, 65, seriesNumber, n, n, false);
    } else if (last - first + 1 > 1000) {
        VoidNumberRangeInBlocks(cnpj, justification, year, 65, seriesNumber, first, last);
    } else {
        VoidNumberRange(cnpj, justification, year, 65, seriesNumber, first, last, false);
    }
    voidingLog << u"Inutilização de Sequência Concluída!!!"_s;
    return true;
}

bool NFCeConsole::RemoveCurrent()
{
    QSqlRecord row;
    if (!currentRow(row))
        return false;
    // The right is asked for before the row is judged, so someone without it learns nothing about
    // the note and deletes nothing.
    if (!RequestMaintenanceRight())
        return false;
    const QString situation = text(row, "SITUACAO");
    // only a row SEFAZ cannot hold: no situation, no signed file, or told
    // that SEFAZ does not have it; a "VALIDADA" note with its file may have
    // gone out in a send that never answered
    const bool mayBeAtSefaz = !situation.left(10).isEmpty() && !sameText(situation, kNotInBase)
                              && !sameText(situation, kEntity) && !text(row, "PATH").isEmpty();
    // Kept beside that rule, as they lose notes that exist: an offline note
    // was handed to the consumer and must still reach SEFAZ, and an
    // authorised, cancelled or voided row records SEFAZ's own answer even
    // when its file's path was lost.
    const bool offline = text(row, "TIPO") == u"CONTIG.NFCe"_s;
    // Traced through: a validated row with a file is refused, the same row without a file may go,
    // and so may one with a file whose situation says SEFAZ does not have it. An offline note is
    // refused even then.
    if (mayBeAtSefaz || offline || IsFinalSituation(situation)) {
        prompts::warning(u"A NFC-e não pode ser excluída! Consulte seu Status na Sefaz."_s, Tmsn::defaultCaption());
        return false;
    }
    if (!prompts::confirm(u"ATENÇÃO! Deseja realmente excluir a NFC-e selecionada ?"_s, u"Exclusão de NFC-e"_s, false))
        return false;
    // The environment comes from the row itself and not from the settings, so exactly the row on
    // screen is deleted.
    m_dm.DeleteNFCe(text(row, "SERIE"), text(row, "NUMNFCe"), text(row, "DOC_EMIT"), environmentOfRow(row));
    TdtmSistema(m_nucleo).WriteSystemLog(u"NFCe"_s, m_nucleo.GetUserName(),
                                         u"Excluido NFCe: "_s + text(row, "SERIE") + u" - "_s + text(row, "NUMNFCe")
                                             + u" Ambiente: "_s + QString::number(settings.web.environment));
    RefreshList();
    return true;
}

// ---- reprinting, e-mail, import

bool NFCeConsole::ReprintCurrent(bool preview)
{
    // The note is printed from its stored XML without asking SEFAZ, so this also works without a
    // connection. The loaded note is left in the component for printLoadedNote.
    QSqlRecord row;
    if (!currentRow(row))
        return false;
    FscNFe::TNotasFiscais& notes = m_component->NotasFiscais();
    notes.Clear();
    try {
        notes.LoadFromFile(std8(text(row, "PATH")));
    } catch (const std::exception&) {
        prompts::warning(u"Caminho do XML não encontrado!!!"_s, Tmsn::defaultCaption());
        return false;
    }
    report::PageOutput* out = report::installedPageOutput();
    // a Star receipt printer (the receipt printer's model code 99: its name
    // exactly as the configuration writes it) prints the PDF at once
    const bool star = TillParameters(m_nucleo).GetBematechPrinterModelCode() == 99;
    // The preview needs a page output and a loaded note, and is skipped for the Star printer; in
    // every other case the note is printed directly.
    if (!preview || star || !out || notes.Count() == 0)
        return printLoadedNote();
    Printout p(*m_component, settings.general);
    p.danfe.Logo = settings.general.logo.trimmed();
    fscDANFE::ApplyDanfceLayout(fscDANFE::DanfceLayoutOf(settings.general.printoutType), p.danfe, p.danfe.DANFCe);
    p.danfe.Saida = out;
    p.danfe.MostraPreview = true;
    // The operator is asked to choose a printer only when none is configured.
    p.danfe.Impressora = settings.general.printer.trimmed().isEmpty() ? out->choosePrinter() : settings.general.printer.trimmed();
    p.danfe.ImprimirDANFE(&notes.Items(0).NFe());
    return true;
}

// The text tells the operator that the note itself is stored and only the paper is missing, so the
// sale is not issued a second time. The reason line is left out when empty, and a fixed wording
// names the list when there is no TNucleo instance to ask.
QString NFCeConsole::PrintFailureText(const QString& number, const QString& reason)
{
    return u"O DANFCe DA NFC-e "_s + number + u" NÃO CHEGOU À IMPRESSORA"_s
           + (reason.trimmed().isEmpty() ? QString() : u":\r\n"_s + reason.trimmed())
           + u"\r\n \r\nA NFC-e ESTÁ GRAVADA. PARA IMPRIMIR O DANFCe DE NOVO: A NOTA NA LISTA DE NFCe ("_s
           + (TNucleo::instance() ? TillParameters(*TNucleo::instance()).NfceListWay() : u"NO CAIXA, \"LISTAR NFCe\""_s)
           + u") E O BOTÃO \"Imprimir\"."_s;
}

// Prints the component's first note by one of two routes: ESC/POS bytes to the configured queue
// when escPosRoll is on, or a PDF through the spooler. Failures of either kind end in one warning
// and a false result, never in an exception from the printing step.
bool NFCeConsole::printLoadedNote()
{
    QString failure;
    bool printed = false;
    try {
        if (escPosRoll && !settings.general.printer.trimmed().isEmpty()) {
            const QByteArray bytes = danfceEscPos(*m_component, settings.general);
            const QString queue = settings.general.printer.trimmed();
            if (sendRaw) {
                printed = sendRaw(bytes, queue);
            } else {
                // This route reports trouble by throwing, so reaching the next line counts as
                // printed. sendRaw, when set, takes its place and gives its own result.
                report::sendToPrinter(bytes, u"cups:"_s + queue);
                printed = true;
            }
        } else {
            printed = spoolPdf(writeDanfcePdf(*m_component, pdfFolder(), settings.general),
                               &failure);
        }
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
        printed = false;
    }
    if (!printed) {
        // The failure may be that no note is loaded at all, so the list is checked before its
        // number is read; 0 then stands in.
        const int nNF = m_component->NotasFiscais().Count() > 0 ? m_component->NotasFiscais().Items(0).NFe().ide.nNF : 0;
        prompts::warning(PrintFailureText(NumberText(nNF), failure), Tmsn::defaultCaption());
    }
    return printed;
}

// With printer "Balcao" the arguments become -d, Balcao, --, and the path; without one, -d is left
// out and the system's default printer is used.
bool NFCeConsole::spoolPdf(const QString& pdf, QString* failure)
{
    const QString printer = settings.general.printer.trimmed();
    // the spooler takes its arguments as a list: no shell reads the names
    QStringList args;
    if (!printer.isEmpty())
        args << u"-d"_s << printer;
    // The double dash ends the options, so a path that starts with a dash is still read as a file
    // name.
    args << u"--"_s << pdf;
    // When this hook is set it replaces the spooler, and failure is then left as the caller passed
    // it.
    if (spool)
        return spool(args);
    return report::runSpooler(args, nullptr, failure);
}

// ---- event and voiding sheets of the list

QStringList NFCeConsole::EventPdfsCurrent()
{
    // Makes one PDF for each event file stored for the row's key. The list is empty when there is
    // no row or no event, and the second case has already shown its warning.
    QSqlRecord row;
    if (!currentRow(row))
        return {};
    const QStringList files =
        sefazops::EventFilesOfKey(QString::fromStdString(m_component->Configuracoes().Arquivos().PathEvento), text(row, "CHAVE_ACESSO"));
    if (files.isEmpty()) {
        prompts::warning(u"Nenhum evento registrado foi encontrado para esta NFC-e."_s, Tmsn::defaultCaption());
        return {};
    }
    FscNFe::TNotasFiscais& notes = m_component->NotasFiscais();
    // Cleared even if no file follows, or the sheets would carry the data of whatever note an
    // earlier operation left loaded.
    notes.Clear();
    if (!text(row, "PATH").isEmpty() && QFileInfo::exists(text(row, "PATH")))
        notes.LoadFromFile(std8(text(row, "PATH")));
    Printout p(*m_component, settings.general);
    p.danfe.Logo = settings.general.logo.trimmed();
    QDir().mkpath(pdfFolder());
    p.danfe.setPathPDF(pdfFolder());
    QStringList pdfs;
    for (const QString& f : files) {
        sefazops::LoadEventFile(*m_component, f);
        // The events can be printed without their note, whose XML may be gone; the null pointer
        // says so.
        p.danfe.ImprimirEVENTOPDF(notes.Count() > 0 ? &notes.Items(0).NFe() : nullptr);
        // Taken inside the loop because the next sheet overwrites ArquivoPDF.
        pdfs << p.danfe.ArquivoPDF;
    }
    return pdfs;
}

bool NFCeConsole::PrintEventsCurrent()
{
    const QStringList pdfs = EventPdfsCurrent();
    // Starts false when there are no sheets, so having nothing to print does not count as success.
    bool all = !pdfs.isEmpty();
    for (const QString& pdf : pdfs)
        all = spoolPdf(pdf) && all;
    return all;
}

QString NFCeConsole::VoidingPdfCurrent()
{
    QSqlRecord row;
    if (!currentRow(row))
        return QString();
    bool okSeries = false, okNumber = false;
    const int series = text(row, "SERIE").toInt(&okSeries);
    const qint64 number = text(row, "NUMNFCe").toLongLong(&okNumber);
    // Only a voided row has this sheet, and its file is found by series and number, so both must
    // be numeric before the search.
    if (text(row, "SITUACAO") != kVoided || !okSeries || !okNumber) {
        prompts::warning(u"Selecione um número inutilizado para imprimir a inutilização."_s, Tmsn::defaultCaption());
        return QString();
    }
    // The search is by issuer, series and number, as a voided number has no access key that could
    // name the file.
    if (!sefazops::LoadVoidingFile(*m_component, QString::fromStdString(m_component->Configuracoes().Arquivos().PathInu),
                                   text(row, "DOC_EMIT"), series, number)) {
        prompts::warning(u"O arquivo da inutilização deste número não foi encontrado."_s, Tmsn::defaultCaption());
        return QString();
    }
    Printout p(*m_component, settings.general);
    p.danfe.Logo = settings.general.logo.trimmed();
    QDir().mkpath(pdfFolder());
    p.danfe.setPathPDF(pdfFolder());
    p.danfe.ImprimirINUTILIZACAOPDF();
    return p.danfe.ArquivoPDF;
}

bool NFCeConsole::PrintVoidingCurrent()
{
    const QString pdf = VoidingPdfCurrent();
    // An empty path means VoidingPdfCurrent has already told the operator why, so nothing more is
    // said here.
    return !pdf.isEmpty() && spoolPdf(pdf);
}

bool NFCeConsole::IsValidEmail(const QString& address)
{
    const QString a = address.trimmed().toUpper();
    const qsizetype at = a.indexOf(u'@');
    if (at < 1)
        return false;
    const QString rest = a.mid(at + 1);
    return !rest.isEmpty() && rest.indexOf(u'.') >= 2 && FscMail::IsPlainAddress(address);
}

// No value means the note cannot be mailed, and an empty text means it can but its XML names no
// address. The caller has to tell the two apart, since only the second should open an empty
// address field.
std::optional<QString> NFCeConsole::EmailAddressOfCurrent()
{
    QSqlRecord row;
    if (!currentRow(row))
        return std::nullopt;
    // Only the beginning of the situation is tested, after text() has trimmed it.
    if (!text(row, "SITUACAO").startsWith(u"Aut"_s)) {
        prompts::warning(u"NOTA NÃO AUTORIZADA!"_s, Tmsn::defaultCaption());
        return std::nullopt;
    }
    FscNFe::TNotasFiscais& notes = m_component->NotasFiscais();
    notes.Clear();
    notes.LoadFromFile(std8(text(row, "PATH")));
    return q(notes.Items(0).NFe().dest.email);
}

bool NFCeConsole::MailNFCe(const QString& path, const QString& address)
{
    if (!IsValidEmail(address)) {
        prompts::warning(u"DIGITE UM ENDEREÇO DE EMAIL VÁLIDO!!!"_s, Tmsn::defaultCaption());
        return false;
    }
    try {
        FscNFe::TNotasFiscais& notes = m_component->NotasFiscais();
        notes.Clear();
        notes.LoadFromFile(std8(path));
        FscNFe::NotaFiscal& n = notes.Items(0);
        // The DANFCe is made anew from the loaded XML, so the mail does not depend on an earlier
        // printout.
        const QString pdf = writeDanfcePdf(*m_component, pdfFolder(), settings.general);
        const EmailFields& m = settings.email;
        const FscMail::Settings s = FscMail::ServerSettings(m.host, m.port, m.user, m.password, m.ssl, m.caBundle);
        // through the component's mail: the note's XML and its DANFCe attached
        FscMail::TFscMail mail(s);
        m_component->SetMAIL(&mail);
        const QList<FscMail::Attachment> document = FscMail::DocumentAttachments(q(n.GetAccessKey()), path, pdf);
        // The first prepared attachment, built from the note's file, is handed over as content
        // with its name, while the PDF is given by its path.
        m_component->SendMail(address.trimmed(), m.subject, m.message, {}, {pdf}, &document.at(0).content, document.at(0).fileName);
        return true;
    } catch (const std::exception& e) {
        // The provider's own message goes to the log only; the operator gets a general text that
        // points to the mail settings.
        logError(u"EnviaEmail-"_s, QString::fromUtf8(e.what()));
        prompts::warning(u"FALHA NO ENVIO! Verifique a configuração do provedor!"_s, Tmsn::defaultCaption());
        return false;
    }
}

int NFCeConsole::ImportXmlFolder(const QString& folder, const std::function<void(int, int)>& progress)
{
    QDir dir(folder);
    // QDir matches name filters without regard to case unless told otherwise and lists a file once
    // even if both patterns fit. Sorting by name makes the order of import repeatable.
    const QStringList files = dir.entryList({u"*.xml"_s, u"*.XML"_s}, QDir::Files, QDir::Name);
    const int total = int(files.size());
    // The first report gives the total with nothing done, so a progress bar can be set up before
    // the first file.
    if (progress)
        progress(0, total);
    int added = 0, done = 0;
    for (const QString& f : files) {
        // Each file is stored in a transaction of its own, so an exception from one leaves those
        // before it imported. Files whose note is already known are not counted in the result.
        if (ImportXmlFile(dir.filePath(f)))
            ++added;
        if (progress)
            progress(++done, total);
    }
    lastFolder = folder;
    RefreshList();
    prompts::info(u"IMPORTAÇÃO CONCLUÍDA COM SUCESSO!"_s, Tmsn::defaultCaption());
    return added;
}

// Stores a note from its XML as item rows and one header row. False means the issuer, series and
// number are already there, so importing a folder twice adds nothing the second time. A document
// of another model throws.
bool NFCeConsole::ImportXmlFile(const QString& path)
{
    FscNFe::TNotasFiscais& notes = m_component->NotasFiscais();
    notes.Clear();
    notes.LoadFromFile(std8(path));
    const fscNFe::TNFe& nfe = notes.Items(0).NFe();
    if (nfe.ide.mod != 65)
        throw NFCeDataError(u"O arquivo não é de uma NFC-e (modelo 65): "_s + path);
    const QString number = NumberText(nfe.ide.nNF);
    // Series and number are brought to the form the rows use before the search; series 1 is looked
    // up as "001", otherwise a known note would be imported again.
    const QString series = QStringLiteral("%1").arg(nfe.ide.serie, 3, 10, QLatin1Char('0'));
    const QString issuer = q(nfe.emit.CNPJCPF);
    if (m_dm.NFCeExists(issuer, series, number))
        return false;
    const int env = nfe.ide.tpAmb == fscConversao::taProducao ? 0 : 1;
    const QString store = m_nucleo.parametro().GetIdEstoqueAcabado();
    const QString till = m_nucleo.parametro().GetCaixa();
    QSqlDatabase c = m_dm.connection();
    // Items and header become visible together: an exception before the commit leaves no items
    // without their header.
    db::Transaction t(c);
    for (int i = 0; i < nfe.det.Count(); ++i) {
        const auto& d = nfe.det.Items(i);
        ItemRow it;
        it.issuer = issuer;
        it.environment = env;
        it.series = series;
        it.number = number;
        it.lineCode = q(d.prod.cProd);
        it.productCode = q(d.prod.cEAN);
        it.unit = q(d.prod.uCom);
        it.description = q(d.prod.xProd);
        // The origin digit comes first, then the CSOSN when the item has one and the CST
        // otherwise: origin 0 with CSOSN 102 gives "0102".
        it.cst = q(fscConversao::OrigToStr(d.imposto.ICMS.orig))
                 + q(d.imposto.ICMS.CSOSN != fscConversao::csosnVazio ? fscConversao::CSOSNIcmsToStr(d.imposto.ICMS.CSOSN)
                                                                      : fscConversao::CSTICMSToStr(d.imposto.ICMS.CST));
        it.discountKind = u"R"_s;
        // Counted from 1 by position in the file.
        it.item = i + 1;
        it.quantity = d.prod.qCom;
        it.value = d.prod.vUnCom.toMoney();
        it.discount = d.prod.vDesc;
        it.icmsRate = d.imposto.ICMS.pICMS;
        it.icms = d.imposto.ICMS.vICMS;
        it.pis = d.imposto.PIS.vPIS;
        it.cofins = d.imposto.COFINS.vCOFINS;
        m_dm.InsertItemRow(it);
    }
    HeaderRow h;
    h.issuer = issuer;
    h.environment = env;
    h.series = series;
    h.number = number;
    // The header has room for one CFOP, so the first item's is taken; a note without items leaves
    // it empty.
    h.cfop = nfe.det.Count() > 0 ? q(nfe.det.Items(0).prod.CFOP) : QString();
    h.recipient = q(nfe.dest.CNPJCPF);
    // The row points at the file where it was imported from. The file is not copied, so it has to
    // stay there for later reprints and consultations.
    h.path = path;
    // Any emission type other than normal is recorded as contingency, which also keeps
    // RemoveCurrent from deleting the row.
    h.type = nfe.ide.tpEmis == fscConversao::teNormal ? u"NORMAL"_s : u"CONTIG.NFCe"_s;
    h.purpose = nfe.ide.finNFe == fscConversaoNFe::fnNormal ? u"NORMAL"_s : QString();
    h.registerCode = till;
    h.operatorCode = tillcore::GetOpenCashierSessionCode(m_nucleo, u"00"_s + store, till);
    const dfe::DateTime& e = nfe.ide.dEmi;
    h.date = QDateTime(QDate(e.year, e.month, e.day), QTime(e.hour, e.minute, e.second));
    const auto& tot = nfe.total.ICMSTot;
    h.gross = tot.vProd;
    h.discount = tot.vDesc;
    h.net = tot.vNF;
    h.icmsBase = tot.vBC;
    h.icms = tot.vICMS;
    h.pis = tot.vPIS;
    h.cofins = tot.vCOFINS;
    h.cnf = QStringLiteral("%1").arg(nfe.ide.cNF, 8, 10, QLatin1Char('0'));
    m_dm.InsertHeaderRow(h);
    t.commit();
    return true;
}

// ---- re-issue

void NFCeConsole::ReissueKey(bool contingency)
{
    if (m_nucleo.parametro().GetWJXClienteTipoCadastro() == 2) {
        prompts::warning(u"FUNÇÃO NÃO DISPONÍVEL PARA ESTE MÓDULO."_s, Tmsn::defaultCaption());
        return;
    }
    QSqlRecord row;
    // With no row selected, the list's last known number is kept instead, so the refresh at the
    // end still has a place to return to.
    const QString remembered = currentRow(row) ? text(row, "NUMNFCe") : currentNumber;
    const bool all = prompts::confirm(contingency ? u"Deseja mudar para Contigência todas as notas validadas agora?"_s
                                                  : u"Deseja mudar para Normal todas as notas validadas agora?"_s,
                                      u"Contigência"_s, false);
    // each row as the database holds it when its turn comes (currentRow)
    if (all) {
        RowSet& list = m_dm.qrNFCe();
        for (int i = 0; i < list.count(); ++i) {
            list.current = i;
            // Passing false keeps the rows that cannot change silent; a message box for each would
            // stop the run.
            ReissueCurrent(contingency, false);
        }
    } else {
        ReissueCurrent(contingency, true);
    }
    // the list read again, standing where it stood
    currentNumber = remembered;
    RefreshList();
}

// Decides whether the row's note may be issued again, then hands over to RebuildCurrent or, for a
// number that never left, to a complete new issue. False means the row was left alone, was
// declined or could not be issued; with interactive the refusals of this method show their reason.
bool NFCeConsole::ReissueCurrent(bool contingency, bool interactive)
{
    QSqlRecord row;
    if (!currentRow(row))
        return false;
    const QString situation = text(row, "SITUACAO");
    if (IsFinalSituation(situation))
        return false;
    const QString order = text(row, "NUMNFI");
    const QDate saleDate = row.value(u"DTANFI"_s).toDate();
    const QString store = text(row, "CODLOJ");
    // The new note is built from the sale, so a row without an order number, such as an imported
    // one, cannot be issued again.
    if (order.isEmpty()) {
        if (interactive)
            prompts::info(u"PEDIDO DE VENDA NÃO ENCONTRADO PARA RECRIAR O DOCUMENTO FISCAL"_s, Tmsn::defaultCaption());
        return false;
    }
    if (m_dm.SaleIsCancelled(store, order, saleDate)) {
        if (interactive)
            prompts::info(u"PEDIDO CANCELADO NO SISTEMA."_s, Tmsn::defaultCaption());
        return false;
    }
    // a number whose issue never left: the sale's note issued again through
    // the whole issue, which takes that same number
    if (IsUnissued(situation)) {
        bool numeric = false;
        // Orders are looked up with at least six digits: 1234 becomes "001234". An order number
        // that is not numeric is used as it stands.
        const qint64 orderValue = order.toLongLong(&numeric);
        NFCeSale sale(*this);
        sale.shown = interactive;
        sale.series = text(row, "SERIE");
        // The wanted mode is passed to the issue through the settings and put back on both ways
        // out, an exception included, or the console would stay in the mode of this one note.
        const int keep = settings.general.emissionForm;
        settings.general.emissionForm = contingency ? 5 : 0;
        bool issued = false;
        try {
            // LoadSale must succeed before Generate is tried; && stops there otherwise.
            issued = sale.LoadSale(numeric ? QStringLiteral("%1").arg(orderValue, 6, 10, QLatin1Char('0')) : order, saleDate)
                     && sale.Generate(false);
        } catch (...) {
            settings.general.emissionForm = keep;
            throw;
        }
        settings.general.emissionForm = keep;
        currentNumber = sale.number;
        return issued;
    }
    // Validated but without a file: there was nothing that could have been sent, so the change is
    // allowed without a consultation.
    const bool validatedUnsent = situation == kValidated && text(row, "PATH").isEmpty();
    // A change to contingency is allowed only where the row shows that SEFAZ does not hold the
    // note. With any other situation a second note could be issued beside one SEFAZ has, so the
    // operator must consult first.
    if (contingency
        && !(situation.isEmpty() || sameText(situation, kNotInBase)
             || sameText(situation, u"Rejeicao: NFC-e com Data-Hora de emissao atrasada"_s) || sameText(situation, kEntity)
             || validatedUnsent)) {
        if (interactive)
            prompts::info(u"CONSULTE A NOTA ANTES DE ALTERÁ-LA."_s, Tmsn::defaultCaption());
        return false;
    }
    // a contingency note already issued goes out as it was: the consumer
    // holds its DANFCe, so it is never rebuilt
    if (text(row, "TIPO") == u"CONTIG.NFCe"_s && !text(row, "PATH").isEmpty() && QFile::exists(text(row, "PATH"))) {
        if (interactive)
            prompts::info(u"NFC-E EMITIDA EM CONTINGÊNCIA: SERÁ TRANSMITIDA COMO FOI EMITIDA."_s, Tmsn::defaultCaption());
        return false;
    }
    // the note of the order is there: the operator says it goes again
    if (interactive) {
        bool numeric = false;
        const qint64 orderValue = order.toLongLong(&numeric);
        NFCeSale sale(*this);
        if (!sale.ConfirmIssueAgain(numeric ? QStringLiteral("%1").arg(orderValue, 6, 10, QLatin1Char('0')) : order, saleDate))
            return false;
    }
    return RebuildCurrent(contingency, interactive);
}

// Builds the note anew from its sale and keeps the row's series, number, emission time and code.
// With these unchanged and the same mode the access key comes out the same; changing the mode
// changes the key, and so the file.
bool NFCeConsole::RebuildCurrent(bool contingency, bool interactive)
{
    QSqlRecord row;
    if (!currentRow(row))
        return false;
    bool numeric = false;
    const qint64 orderValue = text(row, "NUMNFI").toLongLong(&numeric);
    const QString order = numeric ? QStringLiteral("%1").arg(orderValue, 6, 10, QLatin1Char('0')) : text(row, "NUMNFI");
    const QDate saleDate = row.value(u"DTANFI"_s).toDate();
    NFCeSale sale(*this);
    sale.shown = interactive;
    sale.series = text(row, "SERIE");
    if (!sale.LoadSale(order, saleDate))
        return false;
    // Set after loading the sale, so the row's number is the one used.
    sale.number = text(row, "NUMNFCe");
    QString extra;
    if (m_nucleo.parametro().GetECFImprimeIdentificadorSeq())
        extra = m_dm.GetSaleAdditionalInfo(m_nucleo.parametro().GetIdEstoqueAcabado(), order, 1, saleDate);
    // All checks run before anything is built, so a sale that fails one leaves the row and its
    // file as they were.
    if (!sale.ValidateItems() || !sale.ValidateIssuer() || !sale.RecipientChecked())
        return false;
    const int keep = settings.general.emissionForm;
    NoteInputs in;
    in.orderNumber = order;
    in.series = sale.series;
    in.nfceNumber = sale.number;
    in.emission = row.value(u"DATA"_s).toDateTime();
    in.emissionForm = contingency ? 5 : 0;
    in.resellerCnpj = sale.resellerCnpj;
    in.sellerCpf = sale.sellerCpf;
    in.additionalText = extra;
    in.document = text(row, "DOC_DEST");
    const QString cnf = text(row, "CNF");
    // An empty or unreadable code gives 0.
    in.cNF = cnf.toInt();
    BuildNFCe(in);
    FscNFe::NotaFiscal& n = m_component->NotasFiscais().Items(0);
    // Signed before it is validated, because the schema requires the signature to be part of the
    // document.
    n.Sign();
    n.Validate();
    // the new file is written beside the old one and then put in its place,
    // so a failure leaves the old note whole. A note of another key (the
    // contingency's tpEmis is part of the key) goes in a file of its own and
    // the old one stays: the note it holds may have reached SEFAZ, whose
    // answer of the number names it (RecordAnswer removes it once the
    // number's note is authorised)
    const QString oldPath = text(row, "PATH");
    const QString newKey = q(n.GetAccessKey());
    // The files are named by key, so the name shows whether it is still the same note. With the
    // same key the old file is replaced; with a new key, or no file yet, the target is a name in
    // the validated folder of the emission month.
    const bool sameKey = !oldPath.isEmpty() && QFileInfo(oldPath).fileName().startsWith(newKey);
    const QString target = sameKey ? oldPath : q(n.BuildFileName({}, std8(NoteFolder(kValidated, n.NFe().ide.dEmi))));
    const QString temporary = target + u".novo"_s;
    QDir().mkpath(QFileInfo(target).absolutePath());
    {
        // The block closes the file before it is renamed, which some systems refuse while it is
        // open. The byte count and the flush are checked so that a full disk is noticed here and
        // not after the old file is gone.
        QFile f(temporary);
        const std::string& xml = n.XmlOriginal();
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(xml.data(), qint64(xml.size())) != qint64(xml.size())
            || !f.flush())
            throw NFCeDataError(u"Não foi possível gravar o arquivo XML: "_s + temporary);
    }
    // QFile::rename does not overwrite, so the target has to go first. By now the temporary file
    // is complete.
    QFile::remove(target);
    if (!QFile::rename(temporary, target))
        throw NFCeDataError(u"Não foi possível substituir o arquivo XML: "_s + target);
    // The file was written by hand and not through SaveXml, so the note has to be told its name.
    n.SetNomeArq(std8(target));
    const QString issuer = text(row, "DOC_EMIT");
    m_dm.SetEmissionType(sale.series, sale.number, contingency ? u"CONTIG.NFCe"_s : u"NORMAL"_s, issuer, m_environment,
                         totals.baseIcms);
    // The row is open again with the new key and no date. As kValidated, it is sent directly the
    // next time, without being consulted first.
    m_dm.SetSituationKeyAndDate(sale.series, sale.number, newKey, kValidated, issuer, m_environment, QDate());
    // Done only after the file is in place, since its content is loaded into the database from
    // this path.
    m_dm.SetPathAndLoadXml(sale.series, sale.number, target, issuer, m_environment);
    sale.ClearRecipient();
    m_dm.ClearTempItemTable();
    settings.general.emissionForm = keep;
    currentNumber = sale.number;
    return true;
}

} // namespace nfce
