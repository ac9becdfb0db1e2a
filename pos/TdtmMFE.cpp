/*
 * Issues, records, cancels and prints the CF-e of a sale through a monitor program, and registers
 * card payments through the Integrador; both are spoken to through files in exchange folders. A
 * monitor command goes into one input file and its answer is polled from one output file, so the
 * order of deleting, sending and reading matters. Integrador requests carry an identifier that
 * picks out their answer among the files. The sale identifier ties it together: it names the INI
 * file, the session, the tbFiscalMFe row and, with a two-digit sequence, the payment rows.
 */
#include "pos/TdtmMFE.h"
#include "core/SystemTexts.h"

#include "backoffice/sales/TdtmVenda.h"
#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/SecretStore.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "core/access/AuditLog.h"
#include "pos/MfeMonitor.h"
#include "pos/TillSettings.h"
#include "sped/sintegra/CouponDay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <QUuid>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

using namespace Qt::StringLiterals;

namespace mfe {

namespace {

// Strips trailing line-end characters, however many, because the parsers below drop one more
// character from the message and must not spend that on a line break.
QString lineEnd(const QString& line)
{
    QString l = line;
    while (l.endsWith(u'\r') || l.endsWith(u'\n'))
        l.chop(1);
    return l;
}

} // namespace

// Reads key=value lines by fixed offsets equal to the key's length: "codigoDeRetorno=" has 16
// characters, "numeroSessao=" 13. Keys are case sensitive, unknown lines are skipped, and a
// repeated key overwrites the earlier value. The message loses its last character, so
// "RetornoStr=abc|" gives "abc", and a bare "RetornoStr=" gives empty text.
MonitorAnswer ParseIssueAnswer(const QStringList& lines)
{
    MonitorAnswer a;
    for (const QString& raw : lines) {
        const QString line = lineEnd(raw);
        if (line.startsWith(u"codigoDeRetorno="_s))
            a.code = line.mid(16, 21).trimmed();
        else if (line.startsWith(u"Arquivo="_s))
            a.xmlPath = line.mid(8, 300).trimmed();
        else if (line.startsWith(u"numeroSessao="_s))
            a.session = line.mid(13, 25).trimmed();
        else if (line.startsWith(u"RetornoStr="_s))
            a.message = line.mid(11).chopped(line.size() > 11 ? 1 : 0);
    }
    return a;
}

// Takes code and path as ParseIssueAnswer does, but reads no session and cuts the message
// differently.
MonitorAnswer ParseCancelAnswer(const QStringList& lines)
{
    MonitorAnswer a;
    for (const QString& raw : lines) {
        const QString line = lineEnd(raw);
        if (line.startsWith(u"codigoDeRetorno="_s))
            a.code = line.mid(16, 21).trimmed();
        else if (line.startsWith(u"Arquivo="_s))
            a.xmlPath = line.mid(8, 300).trimmed();
        else if (line.startsWith(u"RetornoStr="_s)) {
            // The message runs from the first bar, which it keeps, to before the last character,
            // and is then cut at the first triple bar. "RetornoStr=1|7001|erro|||z" becomes
            // "|7001|erro|||" and then "|7001|erro". Without a bar the message is empty.
            const qsizetype bar = line.indexOf(u'|');
            QString m = bar < 0 ? QString() : line.mid(bar, line.size() - bar - 1);
            const qsizetype triple = m.indexOf(u"|||"_s);
            if (triple >= 0)
                m.truncate(triple);
            a.message = m;
        }
    }
    return a;
}

// Separators and mask characters are dropped before the cut, so "**** 12-34" gives "1234". With
// fewer than four digits, those present are returned.
QString LastFourDigits(const QString& card)
{
    QString digits;
    for (const QChar c : card)
        if (c.isDigit())
            digits += c;
    return digits.right(4);
}

} // namespace mfe

namespace {

// The INI file of a CF-e: sections in the order first written, keys in the
// order of writing.
class CFeIni {
public:
    void put(const QString& section, const QString& key, const QString& value)
    {
        // A line break inside a value would begin a new line of the INI and could be read as
        // another key or section, so it is refused before anything is added.
        if (value.contains(u'\n') || value.contains(u'\r'))
            throw std::invalid_argument("a CF-e value holds a line break");
        // The name is compared with the last section only, so the keys of a section must be
        // written one after another. Going back to an earlier name would start a second block with
        // that name.
        if (m_sections.isEmpty() || m_sections.last().first != section)
            m_sections.append({section, {}});
        m_sections.last().second.append({key, value});
    }
    void put(const QString& section, const QString& key, Money value) { put(section, key, value.toPlainText()); }
    QByteArray text() const
    {
        QByteArray out;
        for (const auto& [name, keys] : m_sections) {
            out += '[' + name.toUtf8() + "]\r\n";
            for (const auto& [k, v] : keys)
                out += k.toUtf8() + '=' + v.toUtf8() + "\r\n";
        }
        return out;
    }

private:
    // Lists of pairs and not maps, because the order of writing is the order in the file.
    QList<std::pair<QString, QList<std::pair<QString, QString>>>> m_sections;
};

// Pads to three places: 7 gives "007". A number of four digits is not cut.
QString three(int n)
{
    return QString::number(n).rightJustified(3, u'0');
}

QString cellText(const QSqlRecord& r, const QString& name)
{
    return r.value(name).toString().trimmed();
}

Money cellMoney(const QSqlRecord& r, const QString& name)
{
    return Money::fromDb(r.value(name));
}

// A tax code of a sale's item (Sp_Ver_Pedido: the item's columns, then its
// product's of the same names): the item's own when its row keeps one,
// else its product's. The till's rows keep none (the sale is registered
// from the cart), so without the product's the CF-e went without its
// origin, CST, CSOSN and NCM.
QString itemOrProduct(const QSqlRecord& r, const QString& name)
{
    // Goes through the columns by position because a lookup by name would find just one of two
    // columns with the same name. The first one that is not blank wins.
    for (int i = 0; i < r.count(); ++i)
        if (r.fieldName(i).compare(name, Qt::CaseInsensitive) == 0) {
            const QString v = r.value(i).toString().trimmed();
            if (!v.isEmpty())
                return v;
        }
    return QString();
}

// The payment-kind code of the CF-e from the kind's flags (the last set wins).
QString paymentCode(const QSqlRecord& r)
{
    // "01" stands when no flag is set, and also for an empty record, whose missing columns read as
    // 0. With tipCart and tipDeb both set, the later entry gives "04".
    QString code = u"01"_s;
    const std::pair<const char*, const char*> flags[] = {{"tipCart", "03"}, {"tipDeb", "04"},    {"tipCheq", "02"},
                                                         {"tipConv", "05"}, {"tipCred", "05"},   {"tipTicket", "10"}};
    for (const auto& [flag, value] : flags)
        if (r.value(QString::fromLatin1(flag)).toInt() != 0)
            code = QString::fromLatin1(value);
    return code;
}

// Replaces the file in one step: QSaveFile writes to a temporary file and commit renames it, so a
// program polling the folder does not meet half a file under this name. The folder is created when
// it is missing.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error(("não foi possível gravar " + path).toStdString());
    f.write(bytes);
    // The result of write is not looked at above because commit fails when an earlier write
    // failed, and the old file then stays.
    if (!f.commit())
        throw std::runtime_error(("não foi possível gravar " + path).toStdString());
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The values of an XML answer: the request identifier and the named
// children of Resposta.
struct XmlAnswer {
    QString identifier;
    QMap<QString, QString> values;
};

// Gives nothing for a file that cannot be opened or is not well-formed XML. awaitIntegrator treats
// both as not ready and looks again on its next round, which covers an answer still being written.
std::optional<XmlAnswer> readAnswer(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader x(&f);
    XmlAnswer a;
    // Holds the names of the open elements from the root down. A value is taken at depth three,
    // for example root, Resposta, IdPagamento; the root's own name is not checked.
    QStringList stack;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            stack << x.name().toString();
        } else if (x.isEndElement()) {
            stack.removeLast();
        } else if (x.isCharacters() && !x.isWhitespace()) {
            // Text is appended and not assigned, since the reader may deliver one element's text
            // in several pieces.
            if (stack.size() == 3 && stack.at(1) == u"Identificador"_s && stack.at(2) == u"Valor"_s)
                a.identifier += x.text().toString();
            else if (stack.size() == 3 && stack.at(1) == u"Resposta"_s)
                a.values[stack.at(2)] += x.text().toString();
        }
    }
    if (x.hasError())
        return std::nullopt;
    return a;
}

} // namespace

TdtmMFE::TdtmMFE(TNucleo& nucleo, const TillSettings& settings) : m_nucleo(nucleo), m_settings(settings) {}

QString TdtmMFE::NoAnswerText()
{
    return u"O MONITOR MFE NÃO RESPONDEU NO TEMPO LIMITE.\r\nA VENDA FOI REGISTRADA E O CF-e NÃO FOI EMITIDO.\r\n"
           "VERIFIQUE O MONITOR E PRESSIONE <EFETIVAR> NOVAMENTE PARA EMITIR O CF-e."_s;
}

QString TdtmMFE::IntegratorNoAnswerText()
{
    return u"O INTEGRADOR NÃO RESPONDEU NO TEMPO LIMITE.\r\nO PAGAMENTO NÃO FOI REGISTRADO."_s;
}

// The replaceable clock for identifiers, recorded times and the cancellation window. The time-outs
// run on QElapsedTimer and do not follow it.
QDateTime TdtmMFE::currentTime() const
{
    return now ? now() : QDateTime::currentDateTime();
}

void TdtmMFE::status(const QString& text)
{
    if (showStatus)
        showStatus(text);
}

// Called between two looks at a folder; false tells the caller to give up. With a limit of 2000 it
// allows four pauses of 500 and refuses the fifth call, or refuses earlier when the clock has
// passed 2000. The caller owns both counters and starts them once per wait.
bool TdtmMFE::keepWaiting(const QElapsedTimer& clock, int& waited)
{
    // the limit counts the pauses as well as the clock, so a wait whose
    // steps return at once still ends
    if (waited >= answerTimeoutMs || clock.elapsed() >= answerTimeoutMs)
        return false;
    waited += 500;
    return waitOnce(500);
}

// An installed waitStep takes the place of the pause and can end a wait early by returning false.
// The plain pause cannot, so without waitStep a wait ends by an answer or by the limit.
bool TdtmMFE::waitOnce(int ms)
{
    if (waitStep)
        return waitStep(ms);
    mfemonitor::pause()(ms);
    return true;
}

// Store "01" gives "0001", the form used for Codemp and for idEmitente in tbFiscalMFe.
QString TdtmMFE::companyCode() const
{
    return u"00"_s + m_nucleo.parametro().GetIdEstoqueAcabado();
}

// With no company row this is an empty record, and the cells read from it are then empty text, not
// an error.
QSqlRecord TdtmMFE::company()
{
    return db::fetchOne(m_nucleo.conexao().GetAdoConnection(), u"SELECT * FROM Empresas WHERE Codemp = ?"_s, {companyCode()})
        .value_or(QSqlRecord());
}

// The secret store comes first; the parameter is used when the store has no entry or an empty one.
QString TdtmMFE::signature()
{
    if (const std::optional<QString> s = m_nucleo.secrets().get(mfe::kSignatureSecret); s && !s->isEmpty())
        return *s;
    return m_nucleo.parametro().GetMFEAssinaturaSH();
}

// ---------------------------------------------------------------- identifiers

QString TdtmMFE::BuildPaymentIdentifier(const QString& saleNumber)
{
    // Sale 000123 of store 01 on till 2 gives dd-MM-yyyy-01-2-000123. The day is that of the call,
    // so two calls for one sale agree only on the same day. recordAnswerOf cuts the day and store
    // out by position, so a change of this layout must be made there too.
    Tparametro& p = m_nucleo.parametro();
    return currentTime().date().toString(u"dd-MM-yyyy"_s) + u'-' + p.GetIdEstoqueAcabado() + u'-' + p.GetTerminal() + u'-' + saleNumber;
}

QString TdtmMFE::IniPathOf(const QString& identifier)
{
    return QDir(apppaths::dataFolder()).filePath(u"MFe/"_s + identifier + u".ini"_s);
}

// ---------------------------------------------------------------- the monitor

void TdtmMFE::sendCommand(const QString& command, bool deleteAnswerFirst, bool deleteAnswerAfter, int waitMs)
{
    // The two flags decide what happens to an answer already in the output file: removed before
    // the command, so that the next answer read belongs to it, or removed just after the command
    // is in place. With neither, an answer lying there is kept for a later read.
    const QString answer = mfemonitor::LocalPath(m_settings.mfeMonitorOutput);
    if (deleteAnswerFirst)
        QFile::remove(answer);
    const QString input = mfemonitor::LocalPath(m_settings.mfeMonitorInput);
    QDir().mkpath(QFileInfo(input).absolutePath());
    QSaveFile in(input);
    if (!in.open(QIODevice::WriteOnly | QIODevice::Text))
        throw std::runtime_error(("não foi possível gravar o arquivo de comando do monitor " + input).toStdString());
    in.write(command.toLocal8Bit() + '\n');
    if (!in.commit())
        throw std::runtime_error(("não foi possível gravar o arquivo de comando do monitor " + input).toStdString());
    if (deleteAnswerAfter)
        QFile::remove(answer);
    // A single pause that gives the monitor time to act. Its result is not used, so a waitStep
    // that returns false does not undo the command.
    if (waitMs > 0)
        waitOnce(waitMs);
}

// Looks before it pauses, so an answer already there comes back at once. Nothing is returned when
// the limit passes or waitStep stops the wait; callers must tell that apart from a refusal.
std::optional<QStringList> TdtmMFE::awaitAnswer()
{
    const QString path = mfemonitor::LocalPath(m_settings.mfeMonitorOutput);
    QElapsedTimer clock;
    clock.start();
    int waited = 0;
    for (;;) {
        QFile f(path);
        if (f.exists() && f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QStringList lines;
            while (!f.atEnd())
                lines << QString::fromLocal8Bit(f.readLine());
            f.close();
            // the monitor writes the file whole; an empty one is still being written
            if (!lines.isEmpty()) {
                // The answer is consumed by reading it. Left in place, it would be taken as the
                // answer to the next command.
                QFile::remove(path);
                return lines;
            }
        }
        if (!keepWaiting(clock, waited))
            return std::nullopt;
    }
}

void TdtmMFE::ActivatePrinter()
{
    sendCommand(u"ESCPOS.ativar()"_s, true, false, 1000);
}

void TdtmMFE::DeactivatePrinter()
{
    sendCommand(u"ESCPOS.Desativar()"_s, true, false, 1000);
}

// The port is changed between switching the printer off and on again, with a pause of 1000 after
// each of the three commands.
void TdtmMFE::SetPrinterPort(const QString& port)
{
    DeactivatePrinter();
    sendCommand(u"ESCPOS.setPorta("_s + port + u')', true, false, 1000);
    ActivatePrinter();
}

// Removes the old answer first, so that ReadAnswerLines, called next, gets the print text of this
// XML and not the reply to the printer's activation. An empty path sends nothing.
void TdtmMFE::GenerateFiscalPrint(const QString& xmlPath)
{
    if (!xmlPath.isEmpty())
        sendCommand(u"SAT.GerarImpressaoFiscalMFe("_s + xmlPath + u')', true, false, 1000);
}

// Sent as the last command of a sale: it neither clears nor waits for an answer.
void TdtmMFE::PrintSaleExtract(const QString& xmlPath)
{
    if (!xmlPath.isEmpty())
        sendCommand(u"SAT.ImprimirExtratoVenda("_s + xmlPath + u')', false, false, 0);
}

// Returns the answer without the lines that start with "OK", joined by CR LF. Nothing means that
// no answer came in time, while empty text means an answer of "OK" lines alone.
std::optional<QString> TdtmMFE::ReadAnswerLines()
{
    const std::optional<QStringList> lines = awaitAnswer();
    if (!lines)
        return std::nullopt;
    QStringList kept;
    for (const QString& l : *lines)
        if (!l.startsWith(u"OK"_s))
            kept << l.trimmed();
    return kept.join(u"\r\n"_s);
}

// ---------------------------------------------------------------- the CF-e

Money TdtmMFE::WriteCFeIni(const QString& identifier, const QList<QSqlRecord>& rows, bool exchangeSale, const QString& saleDate,
                           const QString& store, const mfe::CFeRecipient& recipient)
{
    // Builds the INI the monitor turns into a CF-e and returns the sum of the items, which
    // IssueCFe stores as the CF-e's value. Items come first because their total limits the stored
    // payments written after them.
    Tparametro& p = m_nucleo.parametro();
    const QSqlRecord firm = company();
    CFeIni ini;
    ini.put(u"infCFe"_s, u"versao"_s, u"0.07"_s);
    ini.put(u"Identificacao"_s, u"CNPJ"_s, p.GetMFECNPJSH());
    ini.put(u"Identificacao"_s, u"signAC"_s, signature());
    ini.put(u"Identificacao"_s, u"numeroCaixa"_s, QString::number(p.GetTerminal().toInt()));
    ini.put(u"Emitente"_s, u"CNPJ"_s, cellText(firm, u"CODCGC"_s));
    ini.put(u"Emitente"_s, u"IE"_s, cellText(firm, u"INSEST"_s));
    ini.put(u"Emitente"_s, u"IM"_s, cellText(firm, u"IM"_s));
    ini.put(u"Emitente"_s, u"indRatISSQN"_s, u"S"_s);
    ini.put(u"Destinatario"_s, u"CNPJCPF"_s, recipient.document);
    ini.put(u"Destinatario"_s, u"xNome"_s, recipient.name);
    ini.put(u"Entrega"_s, u"xLgr"_s, recipient.street);
    ini.put(u"Entrega"_s, u"nro"_s, recipient.number);
    ini.put(u"Entrega"_s, u"xCpl"_s, recipient.complement);
    ini.put(u"Entrega"_s, u"xBairro"_s, recipient.district);
    ini.put(u"Entrega"_s, u"xMun"_s, recipient.city);
    ini.put(u"Entrega"_s, u"UF"_s, recipient.state);

    const Money rate12741 = Money::fromRatio(1242, 10000);
    Money total;
    // an exchange's lines going out take the header's discount and increase
    // (the returned goods' value among them) by the one rule the EFD reads
    // the CF-e by (sintegra::ExchangeShares)
    QList<sintegra::ExchangeShare> shares;
    if (exchangeSale && !rows.isEmpty()) {
        // Returned lines go into the list as well, marked by entsai, so the shares line up with
        // the rows. Below they are read by row index i and not by the item number.
        QList<sintegra::ExchangeLine> lines;
        for (const QSqlRecord& r : rows)
            lines << sintegra::ExchangeLine{cellText(r, u"entsai"_s).toUpper() == u"S"_s,
                                            cellMoney(r, u"Qtdped"_s).mul(cellMoney(r, u"Prcped"_s)).round2()};
        const QSqlRecord& head = rows.first();
        shares = sintegra::ExchangeShares(lines, cellMoney(head, u"VLRTAB"_s), cellMoney(head, u"DESCON"_s),
                                          cellMoney(head, u"Acrescimo"_s));
    }
    // each item's CFOP by its tax situation (5405 for a good of tax
    // substitution charged before), the workstation's CFOP of sale for the
    // others: the one sale's CFOP for every item put a CST 60 good under
    // 5102, which is no CFOP of such a sale, and the EFD books the CF-e's
    // lines by the same rule (sintegra::CouponItemCfop)
    const QString cfop = p.GetCheckoutCFOP();
    int item = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QSqlRecord& r = rows.at(i);
        // Rows not marked "S" are left out of the CF-e. The item number grows only past this
        // point, so the sections stay consecutive: with the second of three rows skipped, the
        // others become 001 and 002.
        if (cellText(r, u"entsai"_s).toUpper() != u"S"_s)
            continue;
        const Money quantity = cellMoney(r, u"Qtdped"_s);
        const Money price = cellMoney(r, u"Prcped"_s);
        // Rounded per item, before discount and surcharge, so that the total is a sum of amounts
        // with two decimals.
        const Money value = quantity.mul(price).round2();
        Money discount, surcharge;
        if (exchangeSale) {
            discount = shares[i].discount;
            surcharge = shares[i].increase;
        } else {
            discount = cellMoney(r, u"DescItem"_s).round2();
            surcharge = cellMoney(r, u"vlrAcrescimoItem"_s).round2();
        }
        ++item;
        const QString k = three(item);
        const QString prod = u"Produto"_s + k;
        ini.put(prod, u"cProd"_s, cellText(r, u"codigopadrao"_s));
        ini.put(prod, u"infAdProd"_s, QString());
        ini.put(prod, u"cEAN"_s, cellText(r, u"Codprd"_s));
        ini.put(prod, u"xProd"_s, cellText(r, u"DESPRD"_s));
        ini.put(prod, u"NCM"_s, itemOrProduct(r, u"NCM"_s));
        ini.put(prod, u"CFOP"_s, sintegra::CouponItemCfop(itemOrProduct(r, u"CSTICMS"_s), cfop));
        ini.put(prod, u"uCom"_s, cellText(r, u"Undped"_s));
        ini.put(prod, u"Combustivel"_s, u"0"_s);
        ini.put(prod, u"qCom"_s, quantity.round2());
        ini.put(prod, u"vUnCom"_s, price.round2());
        ini.put(prod, u"indRegra"_s, u"A"_s);
        ini.put(prod, u"vDesc"_s, discount);
        ini.put(prod, u"vOutro"_s, surcharge);
        // Taken from the value before the discount, while the figure for the total is taken from
        // the sum after discounts. For 2 at 10.00 with 1.00 off, this is 20.00 times 0.1242, or
        // 2.484, and the item adds 19.00 to the total.
        ini.put(prod, u"vItem12741"_s, value.mul(rate12741));
        ini.put(u"ObsFiscoDet"_s + k + u"001"_s, u"xCampoDet"_s, QString());
        ini.put(u"ObsFiscoDet"_s + k + u"001"_s, u"xTextoDet"_s, QString());
        ini.put(u"ICMS"_s + k, u"Orig"_s, itemOrProduct(r, u"CSTORIGEM"_s));
        ini.put(u"ICMS"_s + k, u"CST"_s, itemOrProduct(r, u"CSTICMS"_s));
        ini.put(u"ICMS"_s + k, u"CSOSN"_s, itemOrProduct(r, u"CSOSN"_s));
        ini.put(u"PIS"_s + k, u"CST"_s, itemOrProduct(r, u"CSTPIS"_s));
        ini.put(u"COFINS"_s + k, u"CST"_s, itemOrProduct(r, u"CSTCOFINS"_s));
        total += value - discount + surcharge;
    }
    ini.put(u"Total"_s, u"vCFeLei12741"_s, total.mul(rate12741));
    ini.put(u"DescAcrEntr"_s, u"vDescSubtot"_s, u"0"_s);

    // the payments: the sale's stored ones by kind, else those being keyed
    Money toCover = total.round2();
    TdtmVenda sales(m_nucleo);
    const QString saleNumber = SaleNumberOf(identifier);
    const QDateTime day = QDate::fromString(saleDate, u"dd-MM-yyyy"_s).startOfDay();
    int n = 0;
    // Payments already stored with the sale are preferred. The session's payments are read when
    // the sale has none stored yet.
    if (sales.OpenDocumentPaymentTotalsByKind(saleNumber, day, store) >= 1) {
        const QList<QSqlRecord> kinds = sales.qrPagto().rows;
        for (const QSqlRecord& r : kinds) {
            // Once the total is covered the remaining kinds are left out, so a total of zero
            // writes no stored payment.
            if (!toCover.isPositive())
                break;
            // Change is taken off and the last kind is cut to what is still open. For a total of
            // 50.00, a card of 30.00 and cash of 40.00 with 10.00 change are written as 30.00 and
            // 20.00; toCover ends at -10.00 and the loop stops.
            const Money net = cellMoney(r, u"VlrPag"_s) - cellMoney(r, u"Troco"_s);
            const QString section = u"Pagto"_s + three(++n);
            ini.put(section, u"cMP"_s, paymentCode(r));
            ini.put(section, u"vMP"_s, net < toCover ? net : toCover);
            toCover -= net;
        }
    } else {
        sales.OpenSessionPayments(p.GetTerminal(), m_settings.sessionId);
        const QList<QSqlRecord> keyed = sales.tbPagamento().rows;
        for (const QSqlRecord& r : keyed) {
            sales.OpenPaymentFormKind(cellText(r, u"Codope"_s));
            // With no matching form of payment this is an empty record, for which paymentCode
            // gives "01".
            const QSqlRecord kind = sales.qrPagto().rows.value(0);
            const QString section = u"Pagto"_s + three(++n);
            ini.put(section, u"cMP"_s, paymentCode(kind));
            // Keyed payments are written with the amount keyed, without the change and the limit
            // applied to stored ones.
            ini.put(section, u"vMP"_s, cellMoney(r, u"Vlrpag"_s));
        }
    }
    ini.put(u"DadosAdicionais"_s, u"infCpl"_s, p.GetNFCeMensagemRodape());
    ini.put(u"ObsFisco001"_s, u"xCampo"_s, QString());
    ini.put(u"ObsFisco001"_s, u"xTexto"_s, QString());
    // written whole, so no section of an earlier attempt stays in it
    writeFile(IniPathOf(identifier), ini.text());
    return total.round2();
}

// Blanks the signature in the INI left on disk and keeps the rest byte for byte. It is called once
// an answer has come, since until then the monitor may still have to read the signature. A file
// that cannot be opened is left alone.
void TdtmMFE::scrubIni(const QString& identifier)
{
    const QString path = IniPathOf(identifier);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QByteArray text = f.readAll();
    f.close();
    // Splitting at LF leaves the CR at the end of each line, so the replaced line must carry its
    // own CR to keep the file's line ends uniform.
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray& l : lines)
        if (l.startsWith("signAC="))
            l = l.endsWith('\r') ? QByteArray("signAC=\r") : QByteArray("signAC=");
    writeFile(path, lines.join('\n'));
}

// Runs one attempt: name the session, write the INI, send it, wait, record. The three results
// differ for the caller: Issued has a row in tbFiscalMFe, Refused was answered with a code other
// than 6000, and NoAnswer leaves open whether the monitor will still issue it. RecordLateAnswer
// settles that last case later.
mfe::IssueResult TdtmMFE::IssueCFe(const QString& identifier, const QString& saleDate, const QString& store,
                                   const mfe::CFeRecipient& recipient)
{
    status(u"MFE"_s);
    // Must come before the session command, which deletes the output file. An accepted answer for
    // an earlier sale would be lost with it.
    RecordLateAnswer();
    // The identifier becomes the session number. The monitor repeats it in its answer, and that is
    // how an answer is matched to its sale.
    sendCommand(u"SAT.setNumeroSessao("_s + identifier + u')', false, true, 0);
    status(u"CRIANDO MFE"_s);
    const QString saleNumber = SaleNumberOf(identifier);
    const QDateTime day = QDate::fromString(saleDate, u"dd-MM-yyyy"_s).startOfDay();
    const QList<QSqlRecord> rows = m_nucleo.conexao()
                                       .CallProcedure(u"Sp_Ver_Pedido"_s, {{u"NumBoleto"_s, saleNumber},
                                                                           {u"LOJA"_s, store},
                                                                           {u"DATA"_s, day},
                                                                           {u"ImprimirServico"_s, true}})
                                       .rows;
    // COALESCE turns a null TROCA into 0. A sale that is not found gives an empty value, which
    // also reads as 0, so it is treated as an ordinary sale.
    const bool exchange = db::scalar(m_nucleo.conexao().GetAdoConnection(),
                                     u"SELECT COALESCE(TROCA, 0) FROM Notven WHERE Numnfi = ? AND Codloj = ? AND Status = 1 AND "
                                     "Dtanfi >= ? AND Dtanfi < ?"_s,
                                     {saleNumber, store, day, day.addDays(1)})
                              .toInt()
        != 0;
    const Money total = WriteCFeIni(identifier, rows, exchange, saleDate, store, recipient);

    status(u"ENVIANDO MFE"_s);
    // The output file is not cleared here: a late answer to another session that lands meanwhile
    // is sorted out by the loop below.
    sendCommand(u"SAT.CriarEnviarCFe("_s + QDir::toNativeSeparators(IniPathOf(identifier)) + u')', false, false, 3000);
    status(u"RECEBENDO RESPOSTA MFE"_s);
    std::optional<QStringList> lines;
    mfe::MonitorAnswer answer;
    for (;;) {
        // Each pass starts a new wait with the full limit, so a late answer for another sale does
        // not use up the time of this one.
        lines = awaitAnswer();
        if (!lines)
            break;
        answer = mfe::ParseIssueAnswer(*lines);
        // an answer the monitor gave late for another sale is recorded for it
        if (answer.session.isEmpty() || answer.session == identifier)
            break;
        // An answer for another session is recorded when it was accepted and dropped otherwise; in
        // both cases the loop goes on waiting for this sale's own.
        if (answer.code == u"6000"_s)
            recordAnswerOf(answer);
    }
    if (!lines) {
        audit::write(u"CAIXA"_s, m_nucleo.GetUserName(), u"MF-e sem resposta do monitor:"_s + identifier);
        return mfe::IssueResult::NoAnswer;
    }
    scrubIni(identifier);
    bool issued = false;
    if (answer.code == u"6000"_s) {
        const QSqlRecord firm = company();
        // The row must exist before ReadCFeXml runs, because the number and key are stored by an
        // update on this identifier. If the XML then cannot be read, the exception leaves a row
        // that already marks the sale as issued.
        InsertCFe(u"00"_s + store, cellText(firm, u"CODCGC"_s), identifier, currentTime(), saleNumber, day, recipient.document,
                  answer.code, answer.session, answer.xmlPath, total.toPlainText());
        issued = true;
        status(u"MFE EMITIDO COM SUCESSO"_s);
    }
    // Depends on the path and not on the code: a refusal that names an XML is read as well, and an
    // accepted answer without a path still shows the message while the result stays Issued.
    if (!answer.xmlPath.isEmpty())
        ReadCFeXml(answer.xmlPath, identifier);
    else
        prompts::error(u"Arquivo XML inexistente.\r\n Motivo:"_s + answer.message);
    return issued ? mfe::IssueResult::Issued : mfe::IssueResult::Refused;
}

// Takes in an accepted answer that came after its wait had ended. Without this the sale would look
// unissued and a second CF-e would be sent for it. True means that a new row was recorded.
bool TdtmMFE::RecordLateAnswer()
{
    const QString path = mfemonitor::LocalPath(m_settings.mfeMonitorOutput);
    QFile f(path);
    if (!f.exists() || !f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QStringList lines;
    while (!f.atEnd())
        lines << QString::fromLocal8Bit(f.readLine());
    f.close();
    const mfe::MonitorAnswer answer = mfe::ParseIssueAnswer(lines);
    // Refusals and answers without a session stay in the file; the command that follows decides
    // whether they are deleted.
    if (answer.code != u"6000"_s || answer.session.isEmpty())
        return false;
    QFile::remove(path);
    return recordAnswerOf(answer);
}

// Rebuilds the sale's data from the identifier alone, since the attempt that sent it is over. The
// order is the row, then its number and key from the XML, then the number copied to the sale, each
// step needing the one before.
bool TdtmMFE::recordAnswerOf(const mfe::MonitorAnswer& answer)
{
    // the identifier names the day, the store and the sale
    const QString id = answer.session;
    const QDate day = QDate::fromString(id.left(10), u"dd-MM-yyyy"_s);
    // In dd-MM-yyyy-01-2-000123 the day takes positions 0 to 9 and the store 11 and 12, which
    // relies on a store code of two characters.
    const QString store = id.mid(11, 2);
    const QString saleNumber = SaleNumberOf(id);
    // The check for an existing row makes a repeated answer harmless: it is not inserted twice. An
    // identifier without a valid day or sale number is ignored.
    if (!day.isValid() || saleNumber.isEmpty() || cfeRowExists(id))
        return false;
    const std::optional<QSqlRecord> sale = db::fetchOne(
        m_nucleo.conexao().GetAdoConnection(),
        u"SELECT Vlrnfi FROM Notven WHERE Numnfi = ? AND Codloj = ? AND Status = 1 AND Dtanfi >= ? AND Dtanfi < ?"_s,
        {saleNumber, store, day.startOfDay(), day.addDays(1).startOfDay()});
    const QSqlRecord firm = company();
    // dtMFe is the time of recording, not of issue. The recipient is not known here and stays
    // empty, and the value comes from the sale's Vlrnfi, or is empty when the sale is not found.
    InsertCFe(u"00"_s + store, cellText(firm, u"CODCGC"_s), id, currentTime(), saleNumber, day.startOfDay(), QString(), answer.code,
              answer.session, answer.xmlPath, sale ? cellMoney(*sale, u"Vlrnfi"_s).toPlainText() : QString());
    if (!answer.xmlPath.isEmpty())
        ReadCFeXml(answer.xmlPath, id);
    CopyCFeNumberToSale(store, saleNumber, day);
    audit::write(u"CAIXA"_s, m_nucleo.GetUserName(), u"MF-e emitido após o tempo limite registrado:"_s + id);
    return true;
}

// The entry point for a finished sale, meant to be called again after a failure. A sale that
// already has an accepted CF-e skips the issue and goes on to the fiscal responses and the print.
mfe::IssueResult TdtmMFE::IssueSale(const QString& saleNumber, const QString& store, const QString& customerDocument)
{
    const QDate today = currentTime().date();
    const QString identifier = BuildPaymentIdentifier(saleNumber);
    // a CF-e the monitor issued after an earlier attempt stopped waiting
    RecordLateAnswer();
    // Asked after RecordLateAnswer on purpose, because that call may just have added the row this
    // one looks for.
    if (!SaleHasCFe(saleNumber, today)) {
        mfe::CFeRecipient who;
        who.document = customerDocument;
        // Name and address are filled in only when the customer gave a document; otherwise the
        // recipient stays empty even if the sale has a registered customer. The left join keeps a
        // customer whose city is not in tbMunicipio, with the city blank.
        if (const std::optional<QSqlRecord> c =
                db::fetchOne(m_nucleo.conexao().GetAdoConnection(),
                             u"SELECT c.Nomcli, c.End1, c.Baidados, mu.Nomcid, c.idEstado FROM Notven n JOIN Clientes c ON "
                             "c.Codcli = n.Codcli LEFT JOIN tbMunicipio mu ON mu.UF = c.idEstado AND mu.Munic = c.idCidade WHERE n.Numnfi = ? AND n.Codloj = ? AND n.Status = 1 AND n.Dtanfi >= ? AND n.Dtanfi < ?"_s,
                             {saleNumber, store, today.startOfDay(), today.addDays(1).startOfDay()});
            c && !customerDocument.trimmed().isEmpty()) {
            who.name = cellText(*c, u"Nomcli"_s);
            who.street = cellText(*c, u"End1"_s);
            who.district = cellText(*c, u"Baidados"_s);
            who.city = cellText(*c, u"Nomcid"_s);
            who.state = cellText(*c, u"idEstado"_s);
        }
        const mfe::IssueResult r = IssueCFe(identifier, today.toString(u"dd-MM-yyyy"_s), store, who);
        // Refused and NoAnswer end here, so nothing is printed and the sale gets no number.
        if (r != mfe::IssueResult::Issued)
            return r;
    }
    SendFiscalResponseAndPrint(store, saleNumber);
    CopyCFeNumberToSale(store, saleNumber, today);
    return mfe::IssueResult::Issued;
}

// Rows with code 6000 count as issued. The day is a half-open range, from its start up to but not
// including the next day's, so a time late in the evening is still inside.
bool TdtmMFE::SaleHasCFe(const QString& saleNumber, const QDate& saleDate)
{
    return db::fetchOne(m_nucleo.conexao().GetAdoConnection(),
                        u"SELECT idMFe FROM tbFiscalMFe WHERE idPedido = ? AND dtPedido >= ? AND dtPedido < ? AND idRetorno = '6000'"_s,
                        {saleNumber, saleDate.startOfDay(), saleDate.addDays(1).startOfDay()})
        .has_value();
}

void TdtmMFE::CopyCFeNumberToSale(const QString& store, const QString& saleNumber, const QDate& saleDate)
{
    const QDateTime from = saleDate.startOfDay(), to = saleDate.addDays(1).startOfDay();
    // The EXISTS condition keeps NumeroNF as it is when there is no accepted CF-e; without it the
    // subquery would set the column to null. The values are bound by position, so the day range
    // appears three times in the list, in the order of the question marks.
    db::exec(m_nucleo.conexao().GetAdoConnection(),
             u"UPDATE Notven SET NumeroNF = (SELECT MAX(m.NumeroDocumentoCFe) FROM tbFiscalMFe m WHERE m.idPedido = Notven.Numnfi "
             "AND m.dtPedido >= ? AND m.dtPedido < ? AND m.idRetorno = '6000') WHERE Numnfi = ? AND Dtanfi >= ? AND Dtanfi < ? "
             "AND Codloj = ? AND EXISTS (SELECT 1 FROM tbFiscalMFe m WHERE m.idPedido = Notven.Numnfi AND m.dtPedido >= ? "
             "AND m.dtPedido < ? AND m.idRetorno = '6000')"_s,
             {from, to, saleNumber, from, to, store, from, to});
}

// Empty text covers both a missing row and a row without a path; SendFiscalResponseAndPrint takes
// either as nothing to print.
QString TdtmMFE::GetCFeXmlPath(const QString& identifier)
{
    const std::optional<QSqlRecord> r =
        db::fetchOne(m_nucleo.conexao().GetAdoConnection(), u"SELECT CaminhoXML FROM tbFiscalMFe WHERE idMFe = ?"_s, {identifier});
    if (!r)
        return QString();
    return r->value(0).toString();
}

bool TdtmMFE::cfeRowExists(const QString& identifier)
{
    return db::fetchOne(m_nucleo.conexao().GetAdoConnection(), u"SELECT idMFe FROM tbFiscalMFe WHERE idMFe = ?"_s, {identifier})
        .has_value();
}

// Takes the key from the Id attribute of infCFe directly under the root, and the number from
// infCFe, ide, nCFe at depth four. The key is stored with whatever prefix the attribute has. A
// file that cannot be opened or parsed throws before the row is touched.
void TdtmMFE::ReadCFeXml(const QString& xmlPath, const QString& identifier)
{
    QFile f(mfemonitor::LocalPath(xmlPath));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("não foi possível ler o XML do CF-e " + xmlPath).toStdString());
    QXmlStreamReader x(&f);
    QString key, number;
    QStringList stack;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            stack << x.name().toString();
            // Depth and name are both tested, so an element of the same name deeper in the
            // document is not mistaken for this one.
            if (stack.size() == 2 && stack.at(1) == u"infCFe"_s)
                key = x.attributes().value(u"Id"_s).toString();
        } else if (x.isEndElement()) {
            stack.removeLast();
        } else if (x.isCharacters() && stack.size() == 4 && stack.at(1) == u"infCFe"_s && stack.at(2) == u"ide"_s
                   && stack.at(3) == u"nCFe"_s) {
            number += x.text().toString().trimmed();
        }
    }
    if (x.hasError())
        throw std::runtime_error(("XML do CF-e inválido: " + xmlPath + ": " + systemtexts::failureText(x.errorString())).toStdString());
    SetCFeNumberAndKey(identifier, key, number);
}

// Writes the row without number and key, which SetCFeNumberAndKey adds once the XML is read. The
// total is passed as text and may be empty.
void TdtmMFE::InsertCFe(const QString& idEmitente, const QString& docEmitente, const QString& idMFe, const QDateTime& dtMFe,
                        const QString& idPedido, const QDateTime& dtPedido, const QString& idDestinatario, const QString& idRetorno,
                        const QString& numeroSessao, const QString& caminhoXML, const QString& valorTotal)
{
    db::exec(m_nucleo.conexao().GetAdoConnection(),
             u"INSERT INTO tbFiscalMFe (idEmitente, docEmitente, idMFe, dtMFe, idPedido, dtPedido, idDestinatario, idRetorno, "
             "NumeroSessao, CaminhoXML, ValorTotal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
             {idEmitente, docEmitente, idMFe, dtMFe, idPedido, dtPedido, idDestinatario, idRetorno, numeroSessao, caminhoXML, valorTotal});
}

void TdtmMFE::SetCFeNumberAndKey(const QString& identifier, const QString& key, const QString& number)
{
    // The statement takes the number before the key, the reverse of this method's parameters. An
    // identifier without a row changes nothing.
    db::exec(m_nucleo.conexao().GetAdoConnection(),
             u"UPDATE tbFiscalMFe SET NumeroDocumentoCFe = ?, ChaveAcessoCFe = ? WHERE idMFe = ?"_s, {number, key, identifier});
}

void TdtmMFE::StoreCancellationXml(const QString& identifier, const QString& xmlPath)
{
    db::exec(m_nucleo.conexao().GetAdoConnection(), u"UPDATE tbFiscalMFe SET XMLCancelamento = ? WHERE idMFe = ?"_s,
             {xmlPath, identifier});
}

// ---------------------------------------------------------------- the cancellation

std::optional<QSqlRecord> TdtmMFE::FindCancellableCFe(const QString& typedNumber)
{
    bool ok = false;
    // Number text is normalised before the search: " 123 " becomes 123 and then "000123", the
    // six-digit form compared with idPedido. Letters, blank text and negative numbers throw.
    const qlonglong n = typedNumber.trimmed().toLongLong(&ok);
    if (!ok || n < 0)
        throw std::invalid_argument(("'" + typedNumber.trimmed() + "' não é um número de nota válido").toStdString());
    // The window is 31 times 60, or 1860 seconds, back from now. It is measured on dtMFe, the time
    // the row was recorded, so an older CF-e is simply not found.
    return db::fetchOne(m_nucleo.conexao().GetAdoConnection(),
                        u"SELECT * FROM tbFiscalMFe WHERE idEmitente = ? AND idPedido = ? AND dtMFe > ?"_s,
                        {companyCode(), QString::number(n).rightJustified(6, u'0'), currentTime().addSecs(-31 * 60)});
}

// True means that the monitor confirmed with code 7000 and that the cancellation XML's path is
// stored. The other outcomes show a warning and leave the row unchanged.
bool TdtmMFE::CancelCFe(const QString& identifier, const QString& xmlPath)
{
    if (xmlPath.trimmed().isEmpty()) {
        prompts::warning(u"O CF-e não tem o caminho do seu XML; o cancelamento não pode ser enviado ao monitor."_s);
        return false;
    }
    // The cancel command clears the output file first, so an accepted answer waiting there has to
    // be recorded before it.
    RecordLateAnswer();
    sendCommand(u"SAT.CancelarCFe("_s + xmlPath + u", doPDF)"_s, true, false, 3000);
    const std::optional<QStringList> lines = awaitAnswer();
    if (!lines) {
        // Running out of time is reported as not cancelled and nothing is stored, although the
        // monitor may still act on the command.
        prompts::warning(u"O MONITOR MFE NÃO RESPONDEU NO TEMPO LIMITE.\r\nO CF-e NÃO FOI CANCELADO."_s);
        return false;
    }
    const mfe::MonitorAnswer answer = mfe::ParseCancelAnswer(*lines);
    if (answer.code == u"7000"_s) {
        StoreCancellationXml(identifier, answer.xmlPath);
        audit::write(u"CAIXA"_s, m_nucleo.GetUserName(), u"Cancelamento de CF-e:"_s + identifier);
        prompts::info(u"MFE CANCELADO COM SUCESSO"_s);
        return true;
    }
    prompts::warning(answer.message);
    return false;
}

// ---------------------------------------------------------------- the registers

bool TdtmMFE::RegisterAcquirer(const QString& code, const QString& name, const QString& taxId)
{
    // The duplicate is looked up first to give the operator a clear message. An insert that fails
    // afterwards is shown as text and answered with false, so the form calling this needs no
    // handler of its own.
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    if (db::fetchOne(d, u"SELECT CodigoAdquirente FROM tbFiscalMFeAdquirente WHERE CodigoAdquirente = ?"_s, {code})) {
        prompts::warning(u"Código de adquirente já registrado!"_s);
        return false;
    }
    try {
        db::exec(d, u"INSERT INTO tbFiscalMFeAdquirente (CodigoAdquirente, DescricaoAdquirente, CNPJAdquirente) VALUES (?, ?, ?)"_s,
                 {code, name, taxId});
    } catch (const std::exception& e) {
        prompts::error(u"Exceção:"_s + QString::fromUtf8(e.what()));
        return false;
    }
    prompts::info(u"Adquirente cadastrado com sucesso!"_s);
    return true;
}

// A random UUID in capitals with its braces, 38 characters in total.
QString TdtmMFE::NewRequestKey()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

// Empty text when the acquirer and company pair has no key.
QString TdtmMFE::RequestKeyOf(const QString& acquirer, const QString& company)
{
    return db::scalar(m_nucleo.conexao().GetAdoConnection(),
                      u"SELECT ChaveRequisicao FROM tbFiscalMFeChaveRequisicao WHERE CodigoAdquirente = ? AND IDEmpresa = ?"_s,
                      {acquirer, company})
        .toString();
}

// One key per pair of acquirer and company. An existing key is reported and kept, not replaced.
bool TdtmMFE::RegisterRequestKey(const QString& acquirer, const QString& company, const QString& key)
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    if (db::fetchOne(d, u"SELECT ChaveRequisicao FROM tbFiscalMFeChaveRequisicao WHERE CodigoAdquirente = ? AND IDEmpresa = ?"_s,
                     {acquirer, company})) {
        prompts::warning(u"Chave de requisição já registrada!"_s);
        return false;
    }
    try {
        db::exec(d, u"INSERT INTO tbFiscalMFeChaveRequisicao (CodigoAdquirente, IDEmpresa, ChaveRequisicao) VALUES (?, ?, ?)"_s,
                 {acquirer, company, key});
    } catch (const std::exception& e) {
        prompts::error(u"Erro:"_s + QString::fromUtf8(e.what()));
        return false;
    }
    prompts::info(u"Chave de requisição cadastrada com sucesso!"_s);
    return true;
}

// Blanks count as missing, and the labels come back in the order of the table below. The request
// key is not among the required fields, so a terminal can be registered without one.
QStringList TdtmMFE::MissingTerminalFields(const Terminal& t)
{
    QStringList missing;
    const std::pair<QString, QString> fields[] = {{t.code, u"Código POS"_s},
                                                  {t.description, u"Descrição POS"_s},
                                                  {t.company, u"IDEmpresa"_s},
                                                  {t.companyTaxId, u"CNPJEmpresa"_s},
                                                  {t.acquirer, u"Código Adquirente"_s}};
    for (const auto& [value, name] : fields)
        if (value.trimmed().isEmpty())
            missing << name;
    return missing;
}

// Unlike the two registrations above there is no lookup for a duplicate; if the database refuses
// the row, its message is shown and the answer is false.
bool TdtmMFE::RegisterTerminal(const Terminal& t)
{
    const QStringList missing = MissingTerminalFields(t);
    if (!missing.isEmpty()) {
        prompts::error(u"Preencher campos obrigatórios vazios:\r\n"_s + missing.join(u"\r\n"_s));
        return false;
    }
    try {
        db::exec(m_nucleo.conexao().GetAdoConnection(),
                 u"INSERT INTO tbFiscalMFePOS (CodigoPOS, DescricaoPOS, IDEmpresa, CNPJEmpresa, CodigoAdquirente, ChaveRequisicao) "
                 "VALUES (?, ?, ?, ?, ?, ?)"_s,
                 {t.code, t.description, t.company, t.companyTaxId, t.acquirer, t.key});
    } catch (const std::exception& e) {
        prompts::error(u"Exceção:"_s + QString::fromUtf8(e.what()));
        return false;
    }
    prompts::info(u"POS "_s + t.code + u" cadastrado com sucesso!"_s);
    return true;
}

// ---------------------------------------------------------------- the payment table

void TdtmMFE::InsertPayment(const QString& identifier, const QString& processingId, const QString& statusText)
{
    db::exec(m_nucleo.conexao().GetAdoConnection(),
             u"INSERT INTO tbFiscalMFEPagamento (Identificador, idPagamentoProcessamento, StatusEnvioProcessamento) VALUES (?, ?, ?)"_s,
             {identifier, processingId, statusText});
}

// Fills the row InsertPayment made when the payment was queued. Without that row the update
// changes nothing, and PaymentRow then finds nothing. The card number is cut to its last four
// digits here, whatever the caller passes.
void TdtmMFE::UpdatePaymentCardData(const mfe::CardData& d)
{
    db::exec(m_nucleo.conexao().GetAdoConnection(),
             u"UPDATE tbFiscalMFEPagamento SET CodigoAutorizacao = ?, Bin = ?, DonoCartao = ?, DataExpiracao = ?, "
             "InstituicaoFinanceira = ?, Parcelas = ?, UltimosQuatroDigitos = ?, CodigoPagamento = ?, ValorPagamento = ?, IdFila = ?, "
             "Tipo = ? WHERE Identificador = ?"_s,
             {d.codigoAutorizacao, d.bin, d.donoCartao, d.dataExpiracao, d.instituicaoFinanceira, d.parcelas,
              mfe::LastFourDigits(d.ultimosQuatroDigitos), d.codigoPagamento, d.valorPagamento, d.idFila, d.tipo, d.identificador});
}

void TdtmMFE::SetPaymentFiscalResponseId(const QString& identifier, const QString& responseId)
{
    db::exec(m_nucleo.conexao().GetAdoConnection(),
             u"UPDATE tbFiscalMFEPagamento SET idPagamentoRespostaFiscal = ? WHERE Identificador = ?"_s, {responseId, identifier});
}

// The text is a LIKE pattern: % stands for a run of characters and _ for one. A full row
// identifier of digits, letters and hyphens matches just itself.
void TdtmMFE::DeletePayments(const QString& pattern)
{
    db::exec(m_nucleo.conexao().GetAdoConnection(), u"DELETE FROM tbFiscalMFEPagamento WHERE Identificador LIKE ?"_s, {pattern});
}

std::optional<mfe::CardData> TdtmMFE::PaymentRow(const QString& identifier)
{
    const QList<QSqlRecord> rows = db::fetchAll(m_nucleo.conexao().GetAdoConnection(),
                                                u"SELECT * FROM tbFiscalMFEPagamento WHERE Identificador = ?"_s, {identifier});
    if (rows.isEmpty())
        return std::nullopt;
    // If an identifier has more than one row, the last one the query returned is used.
    const QSqlRecord& r = rows.last();
    mfe::CardData d;
    d.identificador = identifier;
    d.codigoAutorizacao = r.value(u"CodigoAutorizacao"_s).toString();
    d.bin = r.value(u"Bin"_s).toString();
    d.donoCartao = r.value(u"DonoCartao"_s).toString();
    d.dataExpiracao = r.value(u"DataExpiracao"_s).toString();
    d.instituicaoFinanceira = r.value(u"InstituicaoFinanceira"_s).toString();
    d.parcelas = r.value(u"Parcelas"_s).toString();
    d.ultimosQuatroDigitos = r.value(u"UltimosQuatroDigitos"_s).toString();
    d.codigoPagamento = r.value(u"CodigoPagamento"_s).toString();
    d.valorPagamento = r.value(u"ValorPagamento"_s).toString();
    d.idFila = r.value(u"IdFila"_s).toString();
    d.tipo = r.value(u"Tipo"_s).toString();
    return d;
}

std::optional<payment::MfePaymentRow> TdtmMFE::OpenPayment(const QString& identifier)
{
    const std::optional<mfe::CardData> d = PaymentRow(identifier);
    if (!d)
        return std::nullopt;
    payment::MfePaymentRow row;
    row.identificador = identifier;
    row.valorPagamento = d->valorPagamento;
    // Text that is not a whole number, blank included, becomes 0.
    row.parcelas = d->parcelas.trimmed().toInt();
    return row;
}

// Each underscore in the pattern matches one character, so the sequence must be two characters
// wide; "...000123" finds "...00012301" but not "...0001231". The order by identifier gives the
// payments in sequence.
QList<QSqlRecord> TdtmMFE::OpenPaymentsOfCFe(const QString& identifier)
{
    // a payment row belongs to the CF-e whose identifier is its own without
    // the two-digit sequence
    return db::fetchAll(m_nucleo.conexao().GetAdoConnection(),
                        u"SELECT m.ChaveAcessoCFe, m.NumeroDocumentoCFe, p.* FROM tbFiscalMFe m JOIN tbFiscalMFEPagamento p ON "
                        "p.Identificador LIKE m.idMFe || '__' WHERE m.idMFe = ? ORDER BY p.Identificador"_s,
                        {identifier});
}

// ---------------------------------------------------------------- the Integrador

QByteArray TdtmMFE::IntegratorRequest(const QString& identifier, const QString& method,
                                      const QList<std::pair<QString, QString>>& parameters)
{
    // The identifier written here is what awaitIntegrator later compares with the answer, so both
    // must receive the same text. The validator's key goes into Construtor, the method's own
    // parameters into the second Parametros.
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(u"Integrador"_s);
    w.writeStartElement(u"Identificador"_s);
    w.writeTextElement(u"Valor"_s, identifier);
    w.writeEndElement();
    w.writeStartElement(u"Componente"_s);
    w.writeAttribute(u"Nome"_s, u"VFP-e"_s);
    w.writeStartElement(u"Metodo"_s);
    w.writeAttribute(u"Nome"_s, method);
    w.writeStartElement(u"Construtor"_s);
    w.writeStartElement(u"Parametros"_s);
    w.writeStartElement(u"Parametro"_s);
    w.writeTextElement(u"Nome"_s, u"ChaveAcessoValidador"_s);
    w.writeTextElement(u"Valor"_s, m_nucleo.parametro().GetMFeChaveValidador());
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeStartElement(u"Parametros"_s);
    for (const auto& [name, value] : parameters) {
        w.writeStartElement(u"Parametro"_s);
        w.writeTextElement(u"Nome"_s, name);
        w.writeTextElement(u"Valor"_s, value);
        w.writeEndElement();
    }
    // Closes the elements still open: Parametros, Metodo, Componente and Integrador.
    w.writeEndDocument();
    return out;
}

void TdtmMFE::writeRequest(const QString& fileName, const QByteArray& xml)
{
    // A copy is kept in the data folder and written first, so a failure there throws before the
    // Integrador sees the request. File names are fixed per request type, and the next request of
    // that type replaces the file.
    writeFile(QDir(apppaths::dataFolder()).filePath(u"MFe/"_s + fileName), xml);
    writeFile(QDir(mfemonitor::LocalPath(m_settings.mfeIntegratorInput)).filePath(fileName), xml);
}

// Polls the output folder until a file carries this identifier and done accepts its values, then
// returns the named values trimmed and removes the file. Nothing is returned at the time-out. A
// name missing from the answer is given as empty text, which is what the done tests look for.
std::optional<QMap<QString, QString>> TdtmMFE::awaitIntegrator(const QString& identifier, const QStringList& names,
                                                               const std::function<bool(const QMap<QString, QString>&)>& done,
                                                               bool archiveEach, const QString& archivePrefix)
{
    const QDir output(mfemonitor::LocalPath(m_settings.mfeIntegratorOutput));
    QDir archive(output.absolutePath());
    // The archive is a folder beside the output folder, not inside it, so archived files are not
    // listed again.
    archive.cdUp();
    const QString archivePath = archive.filePath(u"Arquivados"_s);
    QDir().mkpath(archivePath);
    QElapsedTimer clock;
    clock.start();
    int waited = 0;
    for (;;) {
        const QStringList files = output.entryList({u"*.xml"_s}, QDir::Files, QDir::Name);
        for (const QString& name : files) {
            const QString path = output.filePath(name);
            if (archiveEach) {
                // QFile::copy does not overwrite, so an older copy of the same name is removed
                // first. This runs before the identifier is checked, so answers to other requests
                // are archived too, again on each round they are still there.
                QFile::remove(QDir(archivePath).filePath(name));
                QFile::copy(path, QDir(archivePath).filePath(name));
            }
            const std::optional<XmlAnswer> a = readAnswer(path);
            // Unreadable files and answers to other requests are passed over and left in the
            // folder for whoever waits for them.
            if (!a || a->identifier.trimmed() != identifier)
                continue;
            QMap<QString, QString> values;
            for (const QString& n : names)
                values[n] = a->values.value(n).trimmed();
            // An answer with the right identifier but without the awaited value stays in place and
            // is read again on the next round.
            if (!done(values))
                continue;
            if (!archivePrefix.isEmpty()) {
                QFile::remove(QDir(archivePath).filePath(archivePrefix + name));
                QFile::copy(path, QDir(archivePath).filePath(archivePrefix + name));
            }
            QFile::remove(path);
            return values;
        }
        if (!keepWaiting(clock, waited))
            return std::nullopt;
    }
}

// True means that the sale may go on with this payment. A false after the row was inserted comes
// with its deletion, so a refused payment leaves nothing that OpenPaymentsOfCFe would later
// report. With tef the method ends once the payment is queued, without card data.
bool TdtmMFE::SendCardPaymentToIntegrator(const QString& saleNumber, bool tef, Money value, Money saleTotal, Money amountDue)
{
    Tparametro& p = m_nucleo.parametro();
    // 1. the terminal
    QString pos;
    if (tef)
        pos = u"TEF"_s;
    else if (choosePOS)
        pos = choosePOS(companyCode(), value);
    // Without a terminal nothing has been sent or stored yet, so there is nothing to undo.
    if (pos.isEmpty())
        return false;
    // 2.-3. the payment queued at the Integrador
    const QString nn = QString::number(cardSequence ? cardSequence() : m_sequence).rightJustified(2, u'0');
    const QString identifier = BuildPaymentIdentifier(saleNumber);
    // Sequence 1 of sale identifier X gives the row X01, and its two requests use X01EP and X01VP,
    // so an answer to one step is not taken for the other.
    const QString rowId = identifier + nn;
    const QString cnpj = cellText(company(), u"CODCGC"_s);
    writeRequest(u"EnviaPagamento.xml"_s,
                 IntegratorRequest(rowId + u"EP"_s, u"EnviarPagamento"_s,
                                   {{u"ChaveRequisicao"_s, p.GetMFeChaveRequisicao(pos).toString()},
                                    {u"Estabelecimento"_s, m_settings.mfeIssuer},
                                    {u"SerialPOS"_s, pos},
                                    {u"Cnpj"_s, cnpj},
                                    {u"IcmsBase"_s, amountDue.toPlainText()},
                                    {u"ValorTotalVenda"_s, value.toPlainText()},
                                    {u"HabilitarMultiplosPagamentos"_s, u"false"_s},
                                    {u"HabilitarControleAntiFraude"_s, u"false"_s},
                                    {u"CodigoMoeda"_s, u"BRL"_s},
                                    {u"OrigemPagamento"_s, u"1"_s},
                                    {u"EmitirCupomNFCE"_s, u"false"_s}}));
    const auto queued = awaitIntegrator(
        rowId + u"EP"_s, {u"IdPagamento"_s, u"StatusPagamento"_s},
        [](const QMap<QString, QString>& v) { return !v.value(u"IdPagamento"_s).isEmpty(); }, true, QString());
    // The row is inserted after the queue has answered, so this path has no row to delete.
    if (!queued) {
        prompts::warning(IntegratorNoAnswerText());
        return false;
    }
    const QString queueId = queued->value(u"IdPagamento"_s);
    // The queue number is kept in the row and is sent again below when the validator is asked for
    // the card data.
    InsertPayment(rowId, queueId, queued->value(u"StatusPagamento"_s));
    // 4. through the TEF manager, which follows
    if (tef)
        return true;
    // 5. the operator's confirmation on the terminal
    Prompt q;
    q.icon = Prompt::Icon::Question;
    q.buttons = Prompt::Buttons::YesNo;
    q.text = u"Realize a operação no POS!("_s + pos
        + u") Após realizar a operação no POS clique em SIM para continuar a venda ou NÃO para cancelar o pagamento."_s;
    if (prompts::ask(q).button != PromptAnswer::Button::Yes) {
        DeletePayments(rowId);
        return false;
    }
    // 6. the card data from the validator
    writeRequest(u"VerificarStatusPagamento.xml"_s,
                 IntegratorRequest(rowId + u"VP"_s, u"VerificarStatusValidador"_s, {{u"idFila"_s, queueId}, {u"CNPJ"_s, cnpj}}));
    const QStringList names{u"CodigoAutorizacao"_s, u"Bin"_s,      u"DonoCartao"_s,     u"DataExpiracao"_s,
                            u"InstituicaoFinanceira"_s, u"Parcelas"_s, u"UltimosQuatroDigitos"_s, u"CodigoPagamento"_s,
                            u"ValorPagamento"_s, u"IdFila"_s,   u"Tipo"_s};
    const auto card = awaitIntegrator(
        rowId + u"VP"_s, names, [](const QMap<QString, QString>& v) { return !v.value(u"CodigoAutorizacao"_s).isEmpty(); }, true,
        QString());
    // The terminal may have charged the card by now, but without an answer there is no
    // authorisation code, so the payment is dropped and the operator warned.
    if (!card) {
        DeletePayments(rowId);
        prompts::warning(IntegratorNoAnswerText());
        return false;
    }
    mfe::CardData data;
    data.identificador = rowId;
    data.codigoAutorizacao = card->value(u"CodigoAutorizacao"_s);
    data.bin = card->value(u"Bin"_s);
    data.donoCartao = card->value(u"DonoCartao"_s);
    data.dataExpiracao = card->value(u"DataExpiracao"_s);
    data.instituicaoFinanceira = card->value(u"InstituicaoFinanceira"_s);
    data.parcelas = card->value(u"Parcelas"_s);
    data.ultimosQuatroDigitos = card->value(u"UltimosQuatroDigitos"_s);
    data.codigoPagamento = card->value(u"CodigoPagamento"_s);
    data.valorPagamento = card->value(u"ValorPagamento"_s);
    data.idFila = card->value(u"IdFila"_s);
    data.tipo = card->value(u"Tipo"_s);
    UpdatePaymentCardData(data);

    // A missing row and a value that cannot be parsed both count as above the total, so a payment
    // with an unknown amount is refused. An amount equal to the sale total passes.
    auto aboveTotal = [&](const std::optional<mfe::CardData>& row) {
        if (!row)
            return true;
        // A value with a decimal point is given a comma before parsing: "12.50" is read from
        // "12,50".
        const std::optional<Money> v = Money::parse(QString(row->valorPagamento).replace(u'.', u','),
                                                    NumberSeparators{QLatin1Char(','), QLatin1Char('.')});
        return !v || *v > saleTotal;
    };
    auto refuse = [&] {
        prompts::warning(u"Pagamento retornado do POS está acima do valor da venda.\r\n \r\nPor favor refaça a operação com o valor correto."_s);
        DeletePayments(rowId);
        return false;
    };
    // 7.-8. the value the terminal charged
    std::optional<mfe::CardData> row = PaymentRow(rowId);
    if (aboveTotal(row))
        return refuse();
    // 9. the operator confirms or completes the card data
    if (editCardData) {
        mfe::CardData preset;
        // When the authorisation code begins with "queue item", the operator gets a nearly blank
        // card with just the row and queue identifiers to complete. Reading through row is allowed
        // here because aboveTotal has already refused a missing row.
        if (row->codigoAutorizacao.left(10) == u"queue item"_s) {
            preset.identificador = rowId;
            preset.idFila = queueId;
        } else {
            preset = *row;
        }
        editCardData(preset);
    }
    // 10. read again
    row = PaymentRow(rowId);
    // The dialog may have changed the stored value, so the limit is checked a second time on the
    // row as it is now and not on the copy passed to the dialog.
    if (aboveTotal(row))
        return refuse();
    return true;
}

// Sends the fiscal response for each card payment of the CF-e and then prints its extract. It
// relies on the row in tbFiscalMFe: without a stored XML path it just sets the status and returns.
void TdtmMFE::SendFiscalResponseAndPrint(const QString& store, const QString& saleNumber)
{
    Q_UNUSED(store)
    const QString identifier = BuildPaymentIdentifier(saleNumber);
    const QString xmlPath = GetCFeXmlPath(identifier);
    if (xmlPath.isEmpty()) {
        status(u"IMPRIMINDO MFe..."_s);
        return;
    }
    ActivatePrinter();
    GenerateFiscalPrint(xmlPath);
    // One print text is fetched and used for the payments' responses alike. A monitor that does
    // not answer gives empty text, and the responses are still sent.
    const QString printText = ReadAnswerLines().value_or(QString());
    const QString cnpj = cellText(company(), u"CODCGC"_s);
    const QList<QSqlRecord> payments = OpenPaymentsOfCFe(identifier);
    for (int i = 0; i < payments.size(); ++i) {
        const QSqlRecord& r = payments.at(i);
        const QString mm = QString::number(i + 1).rightJustified(2, u'0');
        status(u"ENVIANDO RESPOSTA FISCAL MFe..."_s);
        writeRequest(u"RespostaFiscal.xml"_s,
                     IntegratorRequest(identifier + mm + u"RF"_s, u"RespostaFiscal"_s,
                                       {{u"idFila"_s, cellText(r, u"IdFila"_s)},
                                        {u"ChaveAcesso"_s, cellText(r, u"ChaveAcessoCFe"_s)},
                                        {u"Nsu"_s, cellText(r, u"CodigoPagamento"_s)},
                                        {u"NumerodeAprovacao"_s, cellText(r, u"CodigoAutorizacao"_s)},
                                        {u"Bandeira"_s, cellText(r, u"Tipo"_s)},
                                        {u"Adquirente"_s, cellText(r, u"InstituicaoFinanceira"_s)},
                                        {u"Cnpj"_s, cnpj},
                                        {u"ImpressaoFiscal"_s, printText},
                                        {u"NumeroDocumento"_s, cellText(r, u"NumeroDocumentoCFe"_s)}}));
        const auto answer = awaitIntegrator(
            identifier + mm + u"RF"_s, {u"retorno"_s}, [](const QMap<QString, QString>& v) { return !v.value(u"retorno"_s).isEmpty(); },
            false, u"RetRespFiscal"_s);
        // A response that is not answered is noted in the audit log and the loop goes on, so one
        // silent answer does not hold back the other payments or the print.
        if (!answer) {
            audit::write(u"CAIXA"_s, m_nucleo.GetUserName(), u"Resposta fiscal MF-e sem resposta do Integrador:"_s + identifier + mm);
            continue;
        }
        SetPaymentFiscalResponseId(identifier + mm, answer->value(u"retorno"_s));
    }
    status(u"IMPRIMINDO MFe..."_s);
    // The printer was activated earlier for the fiscal text; the port from the parameters is set
    // here, just before the extract is sent to it.
    SetPrinterPort(m_nucleo.parametro().GetMFEImpressao());
    PrintSaleExtract(xmlPath);
    status(u"IMPRIMINDO MFe..."_s);
}
