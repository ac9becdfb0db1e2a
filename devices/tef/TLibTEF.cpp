/*
 * Exchanges card requests with a TEF manager through text files: a request goes into one folder as
 * INTPOS.001, the manager acknowledges it with INTPOS.STS and answers with its own INTPOS.001 in
 * another. The answer is parsed line by line into an outcome, card fields and receipts, which are
 * written to the program folder for printing. An approved sale leaves its number in PENDENTE.TXT
 * until a confirmation built from the kept answer has been dealt with. The request and response
 * folders are shared state, so they must be set before any path is built from them. Nested waits
 * draw on one time budget, which the outermost RequestWait fills.
 */
#include "devices/tef/TLibTEF.h"
#include "core/SystemTexts.h"

#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/IniFile.h"
#include "core/Prompt.h"
#include "core/TWinini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QThread>

#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace tef {

namespace {

// The same name serves in three folders: the request for the manager, its answer in the response
// folder, and a work file in the program folder. Which one is meant depends on ReqFile, RespFile
// or ExeFile around it.
const QString kReq = QStringLiteral("INTPOS.001");
const QString kSts = QStringLiteral("INTPOS.STS");
const QString kFim = QStringLiteral("INTPOS.fim");
const QString kTemp = QStringLiteral("INTPOS.TEMP");
// Holds the number of the last approved sale still to be confirmed. It is deleted once the
// confirmation succeeds or when its first line is not a number.
const QString kPending = QStringLiteral("PENDENTE.TXT");
const QString kTefTxt = QStringLiteral("TEF.TXT");
// Acts as a switch as well: ClearTefResponseFiles traces its deletions when this file already
// exists in the program folder.
const QString kLog = QStringLiteral("LOG.TXT");
const QString kCrLf = QStringLiteral("\r\n");

// An empty folder stays empty: adding a slash would turn it into the root of the file system.
QString withDelimiter(QString folder)
{
    folder = QDir::fromNativeSeparators(folder);
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// Three spaces-and-sign characters after a seven-character key put the value at position 10, where
// ParseTefLine looks for it: "003-000 = 1250".
QString line(const QString& key, const QString& value) { return key + QStringLiteral(" = ") + value + kCrLf; }

// Latin-1 matches what writeText stores. Blank lines at the end are dropped, those in between
// stay. A file that can't be opened gives an empty list, the same as an empty file.
QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromLatin1(f.readAll());
    QStringList lines = text.split(u'\n');
    for (QString& l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Adds the digits from the right, doubling every second one. For "75": 5, then 7 doubled is 14,
// less 9 gives 5; the sum 10 divides by ten, so it passes. The text must hold ASCII digits alone,
// since each character is turned into a number without a check.
bool luhnValid(QStringView digits)
{
    int sum = 0;
    bool dbl = false;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        int d = digits[i].unicode() - '0';
        if (dbl) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
        dbl = !dbl;
    }
    return sum % 10 == 0;
}

// Fields of an answer the system reads again later (confirmation, the
// till's receipt pass); everything else the manager sent is left out.
const QSet<int> kKeptFields = {0, 1, 2, 3, 9, 10, 12, 13, 15, 18, 27, 28, 29, 30, 41, 712, 713, 714, 715, 999};
// Fields that carry printed text or the operator message; keepAnswerCopy masks card numbers in
// these before storing them.
const QSet<int> kReceiptFields = {29, 30, 713, 715};

} // namespace

// Ten characters is the shortest valid line, one with an empty value such as "012-000 = ".
// "029-003 = TOTAL" gives field 29, sequence 3 and value "TOTAL". Lines of another shape give
// nullopt, which the callers skip.
std::optional<TefLine> ParseTefLine(const QString& text)
{
    // NNN-SSS = value
    if (text.size() < 10 || text[3] != u'-' || text.mid(7, 3) != QStringLiteral(" = "))
        return std::nullopt;
    bool okField = false, okSeq = false;
    TefLine l;
    l.field = text.left(3).toInt(&okField);
    l.sequence = text.mid(4, 3).toInt(&okSeq);
    if (!okField || !okSeq)
        return std::nullopt;
    l.value = text.mid(10);
    return l;
}

// Takes off one outer pair, so quotes inside the text stay. The size check keeps a lone quote mark
// from counting as both ends.
QString UnquoteReceiptLine(const QString& value)
{
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        return value.mid(1, value.size() - 2);
    return value;
}

// Hides digit runs of 13 to 19 that pass the Luhn check, except their last four: 4111111111111111
// becomes ************1111. Other long numbers on a receipt stay readable.
QString MaskCardNumbers(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("\\d{13,19}"));
    QString out = text;
    auto it = digits.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        // A run glued to more digits is not a card number on its own.
        if (!luhnValid(m.capturedView()))
            continue;
        const qsizetype len = m.capturedLength();
        // The stars take exactly the place of the digits they replace. The matches were found in
        // the unchanged text, so a different length would shift the offsets of later ones.
        out.replace(m.capturedStart(), len - 4, QString(len - 4, u'*'));
    }
    return out;
}

// The amount as the request's field 003 wants it, whole cents without a separator: 12.50 gives
// "1250". Zero and negative amounts throw before anything is written for the manager.
QString CentsText(const Money& value)
{
    if (!value.isPositive())
        throw std::invalid_argument("A card sale needs a positive amount");
    return QString::number(value.cents());
}

namespace {
// One value for the whole process, handed out by reference so that SetFixedFolderDefaults can
// change it. The constructor reads it, so a change reaches objects created afterwards.
QString& fixedRequestDefault()
{
    static QString folder = QStringLiteral("C:/TEF_DIAL/REQ/");
    return folder;
}
QString& fixedResponseDefault()
{
    static QString folder = QStringLiteral("C:/TEF_DIAL/RESP/");
    return folder;
}
} // namespace

TLibTEF::TLibTEF()
    : m_programFolder(withDelimiter(apppaths::dataFolder())), m_fixedReq(fixedRequestDefault()),
      m_fixedResp(fixedResponseDefault())
{
    // Starting values only: LoadTefFolders, SetFolders and the fixed-folder methods replace them.
    m_req = QStringLiteral("C:/Client/Req/");
    m_resp = QStringLiteral("C:/Client/Resp/");
}

// An empty argument brings back the built-in folder. Objects that already exist keep theirs;
// SetFixedFolders changes those one by one.
void TLibTEF::SetFixedFolderDefaults(const QString& requestFolder, const QString& responseFolder)
{
    fixedRequestDefault() = requestFolder.isEmpty() ? QStringLiteral("C:/TEF_DIAL/REQ/") : withDelimiter(requestFolder);
    fixedResponseDefault() = responseFolder.isEmpty() ? QStringLiteral("C:/TEF_DIAL/RESP/") : withDelimiter(responseFolder);
}

// Opens a time budget for one request. Methods that wait create one each, but only the outermost
// fills the budget, so WaitFileUnlocked called inside RunTefTransaction spends the time of the
// transaction instead of getting a fresh allowance.
TLibTEF::RequestWait::RequestWait(TLibTEF& t) : m_t(t)
{
    // The limit is in seconds and the budget in milliseconds; a negative limit counts as no
    // waiting at all.
    if (m_t.m_requestDepth++ == 0)
        m_t.m_waitLeftMs = std::max(0, m_t.m_waitLimit) * 1000;
}

TLibTEF::RequestWait::~RequestWait() { --m_t.m_requestDepth; }

// Sleeps one step and charges it to the budget, or returns false at once when nothing is left. The
// last step may overdraw: with 500 ms left, a call for 1000 still sleeps in full and returns true,
// so the caller gets one more look.
bool TLibTEF::openWait(int ms)
{
    if (m_waitLeftMs <= 0)
        return false;
    sleep(ms);
    m_waitLeftMs -= ms;
    return true;
}

// A sleep function that has been set takes the place of the real pause. This method doesn't touch
// the budget; only openWait charges it.
void TLibTEF::sleep(int ms) const
{
    if (m_sleep)
        m_sleep(ms);
    else
        QThread::msleep(ulong(ms));
}

// Reads config.ini again on each call, so changed folders apply from the next request. It
// overwrites whatever SetFolders or the fixed-folder methods had set.
void TLibTEF::LoadTefFolders()
{
    const IniFile ini(TWinini::ResolveIniPath(QStringLiteral("config.ini")));
    SetFolders(ini.readString(QStringLiteral("TEF"), QStringLiteral("DirReq"), QStringLiteral("C:/Client/Req")),
               ini.readString(QStringLiteral("TEF"), QStringLiteral("DirResp"), QStringLiteral("C:/Client/Resp")));
}

void TLibTEF::SetFolders(const QString& requestFolder, const QString& responseFolder)
{
    m_req = withDelimiter(requestFolder);
    m_resp = withDelimiter(responseFolder);
}

QString TLibTEF::ExeFile(const QString& name) const { return withDelimiter(m_programFolder) + name; }

// The number is not padded: "INTPOS", 3 and ".001" give INTPOS3.001. Writers and readers of the
// numbered files must both build names here to find each other's files.
QString TLibTEF::Numbered(const QString& stem, int n, const QString& suffix)
{
    return stem + QString::number(n) + suffix;
}

// The time goes into field 001 as the identification. The same time must be given to
// ReadTefAnswer, or the manager's answer is taken for another request's.
QString TLibTEF::BuildCardRequest(const QString& document, const QString& cents, const QTime& t)
{
    return line(QStringLiteral("000-000"), QStringLiteral("CRT")) + line(QStringLiteral("001-000"), Identification(t)) +
           line(QStringLiteral("002-000"), document) + line(QStringLiteral("003-000"), cents) +
           line(QStringLiteral("999-999"), QStringLiteral("0"));
}

QString TLibTEF::BuildAdminRequest(const QTime& t)
{
    return line(QStringLiteral("000-000"), QStringLiteral("ADM")) + line(QStringLiteral("001-000"), Identification(t)) +
           line(QStringLiteral("999-999"), QStringLiteral("0"));
}

// Repeats the identifying lines of the answer word for word, in their order. The first 999 line is
// held back because it must close the text; without one, "999-999 = 0" is added. The lines must
// come without line ends, as readLines gives them.
QString TLibTEF::BuildConfirmation(const QStringList& answerLines)
{
    QString out = line(QStringLiteral("000-000"), QStringLiteral("CNF"));
    QString end;
    for (const QString& l : answerLines) {
        const auto p = ParseTefLine(l);
        if (!p)
            continue;
        if (p->field == 1 || p->field == 2 || p->field == 10 || p->field == 12 || p->field == 27)
            out += l + kCrLf;
        else if (p->field == 999 && end.isEmpty())
            end = l + kCrLf;
    }
    return out + (end.isEmpty() ? line(QStringLiteral("999-999"), QStringLiteral("0")) : end);
}

// QSaveFile puts the new content in place only at commit, so a failed write leaves an earlier file
// as it was. Characters outside Latin-1 can't be kept.
bool TLibTEF::writeText(const QString& path, const QString& text)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(text.toLatin1());
    return f.commit();
}

bool TLibTEF::copyInto(const QString& from, const QString& to, bool noOverwrite)
{
    if (QFile::exists(to)) {
        if (noOverwrite)
            return false;
        // QFile::rename doesn't replace an existing file, so the old target has to go first.
        QFile::remove(to);
    }
    // Written under another name first, so the manager never reads half a
    // request.
    const QString part = to + QStringLiteral(".part");
    // QFile::copy refuses an existing target; a part file left by an interrupted run would block
    // every later copy.
    QFile::remove(part);
    if (!QFile::copy(from, part))
        return false;
    return QFile::rename(part, to);
}

void TLibTEF::removeIfPresent(const QString& path)
{
    if (QFile::exists(path))
        QFile::remove(path);
}

// Looks once even with the budget spent, and once more after the last wait, so a file that arrives
// at the very end still counts.
bool TLibTEF::waitForFile(const QString& path)
{
    while (!QFile::exists(path)) {
        if (!openWait(1000))
            return QFile::exists(path);
    }
    return true;
}

// Used to learn whether the manager has finished with a file: the lock is taken and given back at
// once, not held for the caller. Opening for read and write would create a missing file, so
// callers check first that it exists.
bool TLibTEF::WaitFileUnlocked(const QString& path)
{
    RequestWait wait(*this);
    for (;;) {
        QFile f(path);
        if (f.open(QIODevice::ReadWrite)) {
            // The non-blocking form returns at once when another process holds the lock; a
            // blocking one would wait outside the budget.
            const bool locked = ::flock(f.handle(), LOCK_EX | LOCK_NB) == 0;
            if (locked) {
                ::flock(f.handle(), LOCK_UN);
                return true;
            }
        }
        if (!openWait(500))
            return false;
    }
}

void TLibTEF::DeleteTefRequestFile() { removeIfPresent(ReqFile(kReq)); }

// Replaces the whole file, so PENDENTE.TXT holds one number and not a list.
bool TLibTEF::WriteLineToExeFolderFile(const QString& fileName, const QString& text)
{
    return writeText(ExeFile(fileName), text + kCrLf);
}

int TLibTEF::AppendTefLog(const QString& logFileName, const QString& text)
{
    QFile f(logFileName);
    if (!f.open(QIODevice::Append | QIODevice::WriteOnly)) {
        prompts::error(QStringLiteral("EInOutError error raised, with message : ") + systemtexts::failureText(f.errorString()));
        return 0;
    }
    f.write((text + kCrLf).toLatin1());
    return 1;
}

// Deletes the status, answer and end files. It must run before a request is sent, or a leftover
// status file would pass for the manager's acceptance. With tracing on, withOutcome adds "-1" for
// a deleted file and "0" for one that stayed.
void TLibTEF::ClearTefResponseFiles(bool withOutcome)
{
    const QString log = ExeFile(kLog);
    const bool tracing = QFile::exists(log);
    for (const QString& name : {kSts, kReq, kFim}) {
        const QString path = RespFile(name);
        if (!QFile::exists(path))
            continue;
        if (tracing)
            AppendTefLog(log, QStringLiteral("if (FileExists(DirTEFResp + %1)) then FileDelete(DirTEFResp + %1)").arg(name));
        const bool done = QFile::remove(path);
        if (tracing && withOutcome)
            AppendTefLog(log, done ? QStringLiteral("-1") : QStringLiteral("0"));
    }
}

// Stores the reduced answer under the sale's number, so a confirmation can still be built after
// the response folder is cleared.
bool TLibTEF::keepAnswerCopy(const QString& from, const QString& to)
{
    QString out;
    for (const QString& l : readLines(from)) {
        const auto p = ParseTefLine(l);
        if (!p || !kKeptFields.contains(p->field))
            continue;
        // Masking is limited to the receipt fields: the others include values the confirmation
        // must return unchanged, and a long reference number could happen to pass the Luhn check.
        out += (kReceiptFields.contains(p->field) ? MaskCardNumbers(l) : l) + kCrLf;
    }
    return writeText(to, out);
}

// Goes through the lines in order, and later lines can overturn the result of earlier ones.
// Without a field 009 or receipts the result stays Pending. The three receipt lists are emptied
// first; the other fields of the answer keep what the caller passed in unless a line sets them.
int TLibTEF::ReadTefAnswer(int n, const QString& fileName, TRespostaTransacao& answer, const QTime& t)
{
    RequestWait wait(*this);
    answer.Comprovante.clear();
    answer.PrimeiraVia.clear();
    answer.SegundaVia.clear();
    int result = Pending;
    const QStringList lines = readLines(fileName);
    // An invalid time switches the identification check off; ExecutaTransacaoTEF relies on this.
    const QString id = t.isValid() ? Identification(t) : QString();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto p = ParseTefLine(lines[i]);
        if (!p)
            continue;
        switch (p->field) {
        case 1:
            if (!id.isEmpty() && p->value != id)
                return ForeignAnswer;
            break;
        case 9:
            if (p->value == QStringLiteral("0")) {
                answer.Status = QStringLiteral("0");
                result = Approved;
            } else {
                answer.Status = QStringLiteral("1");
                result = Refused;
            }
            break;
        case 10:
            if (p->sequence == 4)
                answer.Campo010 = p->value;
            break;
        case 12: answer.NSU = p->value; break;
        case 13: answer.Autorizacao = p->value; break;
        case 15: answer.Campo015 = p->value; break;
        case 18: answer.Parcelas = p->value; break;
        case 28:
        case 712:
        case 714: {
            const int count = p->value.trimmed().toInt();
            // The lines count only when the status 0 was read, so field 009 must come before the
            // receipts.
            if (p->sequence != 0 || count <= 0 || answer.Status != QStringLiteral("0"))
                break;
            keepAnswerCopy(RespFile(kReq), RespFile(Numbered(QStringLiteral("INTPOS"), n, QStringLiteral(".001"))));
            // The text lines carry the field after their count: 28 is followed by 29, 712 by 713
            // and 714 by 715.
            const int want = p->field == 28 ? 29 : p->field + 1;
            QStringList& into = p->field == 28 ? answer.Comprovante
                                               : (p->field == 712 ? answer.PrimeiraVia : answer.SegundaVia);
            // Moves the outer index along, so the text lines aren't visited twice. After "028-000
            // = 3" the next three lines are used up, including any of another field, which are
            // skipped but still counted.
            for (int k = 0; k < count && i + 1 < lines.size(); ++k) {
                const auto r = ParseTefLine(lines[++i]);
                if (!r || r->field != want)
                    continue;
                const QString text = MaskCardNumbers(UnquoteReceiptLine(r->value));
                if (p->field != 28 && text == QStringLiteral("    "))
                    continue;
                // Lines of the single receipt end in CRLF here, those of the separate copies
                // don't. Code that writes them out depends on this difference.
                into.append(p->field == 28 ? text + kCrLf : text);
            }
            result = Approved;
            break;
        }
        case 30:
            // Separate copies count as the receipt too: an approval that
            // came with them is not a cancellation.
            if (answer.Comprovante.isEmpty() && answer.PrimeiraVia.isEmpty() && answer.SegundaVia.isEmpty()) {
                // Line order matters. With 009 = 0, then a message, then a receipt count, the
                // result goes from Approved to Refused here and back to Approved at the count, but
                // the request file has been withdrawn by then.
                waitForFile(RespFile(kSts));
                DeleteTefRequestFile();
                result = Refused;
            }
            answer.Mensagem = MaskCardNumbers(p->value);
            break;
        case 41:
            if (!answer.Comprovante.isEmpty()) {
                // Field 41 is the number of lines in the first copy: with 40 receipt lines and a
                // value of 22, the first copy gets 22 and the second 18. It needs the receipt read
                // before it.
                const int k = p->value.trimmed().toInt();
                const QStringList all = answer.Comprovante;
                answer.PrimeiraVia = all.mid(0, k);
                answer.SegundaVia = all.mid(k);
            }
            break;
        default: break;
        }
    }
    return result;
}

// Separate copies take precedence; the single receipt is written only when neither exists, so the
// same text isn't printed twice.
void TLibTEF::writeReceiptFiles(int n, const TRespostaTransacao& answer)
{
    const auto write = [&](const QString& suffix, const QStringList& lines) {
        QString text;
        for (const QString& l : lines)
            text += l.endsWith(kCrLf) ? l : l + kCrLf;
        writeText(ExeFile(Numbered(QStringLiteral("IMPRIME"), n, suffix)), text);
    };
    if (!answer.PrimeiraVia.isEmpty())
        write(QStringLiteral(".via1"), answer.PrimeiraVia);
    if (!answer.SegundaVia.isEmpty())
        write(QStringLiteral(".via2"), answer.SegundaVia);
    if (answer.PrimeiraVia.isEmpty() && answer.SegundaVia.isEmpty() && !answer.Comprovante.isEmpty())
        write(QStringLiteral(".TXT"), answer.Comprovante);
}

// Sends a sale to the folders of config.ini and follows it to an outcome. Up to seven polls look
// for the status file; once it is there, the answer is awaited within the shared budget. An
// approval is left pending for ConfirmPendingTransaction, not confirmed here.
int TLibTEF::RunTefTransaction(const QString& document, const QString& cents, int n, TRespostaTransacao& answer,
                               const QTime& t, bool noOverwrite)
{
    RequestWait wait(*this);
    const QString temp = ExeFile(kTemp);
    writeText(temp, BuildCardRequest(document, cents, t));
    // Must come before the cleaning and the copy, since both build their paths from these folders.
    LoadTefFolders();
    ClearTefResponseFiles(true);
    removeIfPresent(ExeFile(Numbered(QStringLiteral("IMPRIME"), n, QStringLiteral(".TXT"))));
    copyInto(temp, ReqFile(kReq), noOverwrite);

    int result = Pending;
    bool done = false;
    for (int poll = 0; poll < 7 && !done && !waitSpent(); ++poll) {
        if (QFile::exists(RespFile(kSts))) {
            // The status file says the manager took the request; its answer
            // follows, within the request's bound.
            while (result == Pending) {
                const QString file = RespFile(kReq);
                if (QFile::exists(file) && WaitFileUnlocked(file))
                    result = ReadTefAnswer(n, file, answer, t);
                else if (!openWait(1000))
                    break;
            }
            // Another request's receipts must not end up in this sale's files.
            if (result != ForeignAnswer)
                writeReceiptFiles(n, answer);
            // A known outcome ends the polls too: an approval without an
            // operator message must not be taken for a silent manager.
            done = !answer.Mensagem.isEmpty() || result != Pending;
        }
        if (!done && !waitSpent())
            sleep(1000);
    }
    if (!done) {
        // Withdrawn, so that the manager doesn't start a sale the operator has just been told
        // failed.
        DeleteTefRequestFile();
        prompts::warning(texts::NotActive, QStringLiteral("TEF"));
        ClearTefResponseFiles();
        return NotActive;
    }
    if (result == ForeignAnswer)
        DeleteTefRequestFile();
    // Recorded before the answer is deleted, so an interruption between the two still leaves the
    // sale marked for confirmation.
    if (result == Approved)
        WriteLineToExeFolderFile(kPending, QString::number(n));
    ClearTefResponseFiles();
    return result == Pending ? NotActive : result;
}

// Sends the confirmation for one stored answer and waits for the manager's status file. A missing
// answer file counts as success, as there is nothing to confirm. With exclusive set, the status
// file must also be free of locks before it is deleted.
bool TLibTEF::sendConfirmationFrom(const QString& answerFile, bool noOverwrite, bool exclusive)
{
    RequestWait wait(*this);
    bool acknowledged = true;
    if (QFile::exists(answerFile)) {
        const QString work = ExeFile(kReq);
        const QString sts = RespFile(kSts);
        // A status file left from the transaction itself would pass for
        // the acknowledgement of this confirmation.
        removeIfPresent(sts);
        writeText(work, BuildConfirmation(readLines(answerFile)));
        copyInto(work, ReqFile(kReq), noOverwrite);
        QFile::remove(work);
        acknowledged = waitForFile(sts) && (!exclusive || WaitFileUnlocked(sts));
        if (acknowledged)
            QFile::remove(sts);
        else
            DeleteTefRequestFile();   // withdrawn; sent again next time
    }
    removeIfPresent(ExeFile(kTefTxt));
    return acknowledged;
}

// Number 0 means the answer still lying in the response folder; any other number means the copy
// kept for that sale.
bool TLibTEF::SendTefConfirmation(int n, bool noOverwrite)
{
    const QString file = n == 0 ? RespFile(kReq) : RespFile(Numbered(QStringLiteral("INTPOS"), n, QStringLiteral(".001")));
    return sendConfirmationFrom(file, noOverwrite, true);
}

bool TLibTEF::ConfirmaTransacaoTEF(int n, bool noOverwrite)
{
    const QString file = n == 0 ? RespFile(kReq) : RespFile(Numbered(QStringLiteral("INTPOS"), n, QStringLiteral(".001")));
    return sendConfirmationFrom(file, noOverwrite, false);
}

bool TLibTEF::ConfirmPendingTransaction(bool noOverwrite)
{
    RequestWait wait(*this);
    return confirmPending([this, noOverwrite](int n) { return SendTefConfirmation(n, noOverwrite); });
}

// Both folder setups share these steps and pass their own way to confirm. True means nothing is
// left pending; false keeps PENDENTE.TXT for another try.
bool TLibTEF::confirmPending(const std::function<bool(int n)>& confirm)
{
    const QString pending = ExeFile(kPending);
    if (!QFile::exists(pending))
        return true;
    const QStringList lines = readLines(pending);
    bool ok = false;
    const int n = lines.isEmpty() ? 0 : lines.first().trimmed().toInt(&ok);
    if (!ok) {
        // Nothing the manager could be told about.
        QFile::remove(pending);
        return true;
    }
    if (!confirm(n))
        return false;   // left pending: tried again before the next request
    QFile::remove(pending);
    return true;
}

// Only sends the request. It neither waits for the answer nor reads it.
void TLibTEF::OperacaoAdministrativaTEF(const QTime& t, bool noOverwrite)
{
    LoadTefFolders();
    const QString work = ExeFile(kReq);
    writeText(work, BuildAdminRequest(t));
    copyInto(work, ReqFile(kReq), noOverwrite);
    QFile::remove(work);
}

// Processes an answer already in the response folder, or the copy kept for sale n, where a CANCEL
// file of that number takes precedence. An approval is confirmed first and then printed.
int TLibTEF::ExecutaTransacaoTEF(int n)
{
    RequestWait wait(*this);
    QString receipt = ExeFile(QStringLiteral("IMPRIME.TXT"));
    QString answerFile = RespFile(kReq);
    if (n > 0) {
        receipt = ExeFile(Numbered(QStringLiteral("IMPRIME"), n, QStringLiteral(".TXT")));
        answerFile = RespFile(Numbered(QStringLiteral("INTPOS"), n, QStringLiteral(".001")));
        const QString cancel = RespFile(Numbered(QStringLiteral("CANCEL"), n, QStringLiteral(".001")));
        if (QFile::exists(cancel))
            answerFile = cancel;
    }
    removeIfPresent(receipt);

    int result = Pending;
    TRespostaTransacao answer;
    bool stopped = false;
    for (int round = 0; round < 7 && !stopped; ++round) {
        if (result == Pending && QFile::exists(answerFile)) {
            prompts::info(texts::Processing, QStringLiteral("TEF"));
            answer = TRespostaTransacao();
            result = ReadTefAnswer(n, answerFile, answer, QTime());
            if (!answer.Comprovante.isEmpty()) {
                QString text;
                for (const QString& l : answer.Comprovante)
                    text += l;
                writeText(ExeFile(Numbered(QStringLiteral("IMPRIME"), n, QStringLiteral(".TXT"))), text);
                stopped = true;
            }
        }
        // Any outcome ends the rounds, an approval too: an approval whose
        // receipt came only as its two copies (or none) would otherwise
        // run out the rounds and be reported as "Gerenciador Padrão não está
        // ativo!" with the operation done and never confirmed, so the
        // manager would undo it. The answer is read without checking its
        // identification, so the manager's answer of another request never
        // comes back here.
        if (result == NotActive || result == Refused || result == ForeignAnswer || result == Approved)
            stopped = true;
        if (!stopped)
            sleep(1000);
    }
    if (!stopped) {
        DeleteTefRequestFile();
        prompts::warning(texts::NotActive, QStringLiteral("TEF"));
        result = NotActive;
    }
    if (result == Approved) {
        // The message decides only how the acknowledgement is awaited: this text skips the wait
        // for a free status file, any other includes it.
        if (answer.Mensagem.compare(QStringLiteral("Transacao OK!"), Qt::CaseInsensitive) == 0)
            ConfirmaTransacaoTEF(0, false);
        else
            SendTefConfirmation(0, false);
        PrintTefReceiptCopies(n);
    }
    // Has to follow the confirmation, which is built from the INTPOS.001 deleted here.
    ClearTefResponseFiles();
    removeIfPresent(ExeFile(Numbered(QStringLiteral("IMPRIME"), n, QStringLiteral(".TXT"))));
    return result == Pending ? NotActive : result;
}

void TLibTEF::PrintTefReceiptCopies(int n)
{
    for (const QString& suffix : {QStringLiteral(".via1"), QStringLiteral(".via2"), QStringLiteral(".TXT")}) {
        const QString path = ExeFile(Numbered(QStringLiteral("IMPRIME"), n, suffix));
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;   // a missing receipt is skipped
        const QString text = QString::fromLatin1(f.readAll());
        f.close();
        // A receipt nobody printed stays for the next pass.
        if (m_printer && m_printer(text))
            QFile::remove(path);
    }
}

// Prints the receipts of all sales first, then clears up those with a kept answer. Confirmations
// must be done before this: they read the same copies, and a missing one passes as nothing to
// confirm.
void TLibTEF::PrintAllTefReceipts(int count)
{
    for (int n = 1; n <= count; ++n)
        PrintTefReceiptCopies(n);
    for (int n = 1; n <= count; ++n) {
        const QString copy = RespFile(Numbered(QStringLiteral("INTPOS"), n, QStringLiteral(".001")));
        if (!QFile::exists(copy))
            continue;
        QFile::remove(copy);
        removeIfPresent(ExeFile(Numbered(QStringLiteral("IMPRIME"), n, QStringLiteral(".via1"))));
        removeIfPresent(ExeFile(Numbered(QStringLiteral("IMPRIME"), n, QStringLiteral(".via2"))));
    }
    removeIfPresent(ExeFile(kTefTxt));
}

void TLibTEF::SetFixedFolders(const QString& requestFolder, const QString& responseFolder)
{
    m_fixedReq = withDelimiter(requestFolder);
    m_fixedResp = withDelimiter(responseFolder);
}

// The counterpart of RunTefTransaction for the fixed folders. It goes on reading when the answer
// belongs to another request. The answer parameter may be null; a local one is used then.
int TLibTEF::SendTefCardRequest(const QString& document, const QString& cents, int n, const QTime& t,
                                TRespostaTransacao* given)
{
    RequestWait wait(*this);
    // The change outlasts this call: later methods use the fixed folders until something sets
    // others.
    SetFolders(m_fixedReq, m_fixedResp);
    const QString work = ExeFile(kReq);
    writeText(work, BuildCardRequest(document, cents, t));
    copyInto(work, ReqFile(kReq), true);
    QFile::remove(work);
    removeIfPresent(ExeFile(Numbered(QStringLiteral("IMPRIME"), n, QStringLiteral(".TXT"))));

    TRespostaTransacao own;
    TRespostaTransacao& answer = given ? *given : own;
    int result = Pending;
    bool done = false;
    for (int poll = 0; poll < 7 && !done && !waitSpent(); ++poll) {
        if (QFile::exists(RespFile(kSts))) {
            // Read again while the answer is another request's: the manager
            // replaces it with this one's, within the request's bound.
            while (result == Pending || result == ForeignAnswer) {
                const QString file = RespFile(kReq);
                if (QFile::exists(file) && WaitFileUnlocked(file))
                    result = ReadTefAnswer(n, file, answer, t);
                if ((result == Pending || result == ForeignAnswer) && !openWait(1000))
                    break;
            }
            // Treated as no answer yet, so the remaining polls go on; if nothing better comes, the
            // sale ends as NotActive.
            if (result == ForeignAnswer)
                result = Pending;
            if (!answer.Mensagem.isEmpty())
                prompts::info(answer.Mensagem, QStringLiteral("TEF"));
            if (!answer.Comprovante.isEmpty()) {
                // Joined without a separator because these lines already end in CRLF.
                writeText(ExeFile(Numbered(QStringLiteral("IMPRIME"), n, QStringLiteral(".TXT"))), answer.Comprovante.join(QString()));
                done = true;
            }
            if (result == Approved || result == Refused || result == NotActive)
                done = true;
        }
        if (!done && !waitSpent())
            sleep(1000);
    }
    if (!done) {
        DeleteTefRequestFile();
        prompts::warning(texts::NotActive, QStringLiteral("TEF"));
        result = NotActive;
    }
    if (result == Approved)
        WriteLineToExeFolderFile(kPending, QString::number(n));
    removeIfPresent(RespFile(kSts));
    removeIfPresent(RespFile(kReq));
    return result == Pending ? NotActive : result;
}

bool TLibTEF::ConfirmTefTransaction(int n)
{
    // Needed before the path below is built, as another method may have switched the folders since
    // the sale.
    SetFolders(m_fixedReq, m_fixedResp);
    const QString file = n == 0 ? RespFile(kReq) : RespFile(Numbered(QStringLiteral("INTPOS"), n, QStringLiteral(".001")));
    return sendConfirmationFrom(file, true, false);
}

bool TLibTEF::ConfirmPendingFixedTransaction()
{
    // Opened here so that looking up the pending sale and confirming it share one budget.
    RequestWait wait(*this);
    return confirmPending([this](int n) { return ConfirmTefTransaction(n); });
}

} // namespace tef
