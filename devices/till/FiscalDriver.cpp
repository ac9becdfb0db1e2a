/*
 * Holds what the makers' drivers share: default answers for operations a printer lacks, the
 * parsing of rates, counters and reduction totals from fixed-width texts, the date and clock
 * rules, and the operator messages. Parsers return nullopt or false on text that does not convert,
 * and the driver methods turn that into "ERRO" in the context's result, which leave() then copies
 * out. The date and clock rules work differently: they show a message and set form.closeRequested,
 * leaving the result alone. The functions in namespace fiscal keep no driver state; those that
 * need the till's settings receive the context.
 */
#include "devices/till/FiscalDriver.h"

#include "core/Prompt.h"
#include "devices/till/TillClock.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QTextStream>

// The plain "nothing to do" answer, reused by the three operations below. It is virtual, so a
// driver that overrides it changes their answer too unless it overrides them as well.
void FiscalDriver::FinishPaymentsStep(QString& result)
{
    m_ctx.result = QStringLiteral("OK");
    leave(result);
}

void FiscalDriver::ReadDrawerState(QString& result) { FinishPaymentsStep(result); }
void FiscalDriver::ProgramTruncation(QString& result) { FinishPaymentsStep(result); }
void FiscalDriver::ProgramRounding(QString& result) { FinishPaymentsStep(result); }

void FiscalDriver::ReadCounters(PrinterCounters&, QString& result)
{
    m_ctx.result = QStringLiteral("ERRO");
    leave(result);
}

void FiscalDriver::ReadRates(std::vector<PrinterRate>&, QString& result)
{
    m_ctx.result = QStringLiteral("ERRO");
    leave(result);
}

// The open flag is not written, so a caller must look at the result before using it.
void FiscalDriver::ReadCouponOpen(bool&, QString& result)
{
    m_ctx.result = QStringLiteral("ERRO");
    leave(result);
}

bool FiscalDriver::ratesFromListing(const QString& listing, const std::function<QString(int index)>& codeOf,
                                    std::vector<PrinterRate>& rates)
{
    // Entries read before a bad one stay in the list when false is returned, so the list is usable
    // only after true. An empty listing gives true and no rates.
    rates.clear();
    const QStringList entries = listing.split(u',', Qt::SkipEmptyParts);
    for (int i = 0; i < entries.size(); ++i) {
        const QString e = entries.at(i).trimmed();
        bool ok = false;
        const int hundredths = e.mid(1).toInt(&ok);
        // The length is tested first because at(0) needs a character to read. The sign test is
        // needed too: "T-100" has five characters and converts, to -100.
        if (e.size() != 5 || (e.at(0) != u'T' && e.at(0) != u'S') || !ok || hundredths < 0)
            return false;
        // Indexes start at 1: in "T1800,S0500" the second entry gets codeOf(2), 5.00 and kind 'S'.
        rates.push_back({codeOf(i + 1), Money::fromCents(hundredths), e.at(0)});
    }
    return true;
}

void FiscalDriver::keepRates(const QString& listing, bool twoDigitCodes, std::vector<PrinterRate>& rates, QString& result)
{
    const auto codeOf = [twoDigitCodes](int i) { return twoDigitCodes ? QString::number(i).rightJustified(2, u'0') : QString::number(i); };
    // The listing is parsed only after a successful reading, so a maker's failure code survives
    // and the rates stay as they were. With two-digit codes index 3 becomes "03", otherwise "3".
    if (m_ctx.result == QStringLiteral("OK") && !ratesFromListing(listing, codeOf, rates))
        m_ctx.result = QStringLiteral("ERRO");
    leave(result);
}

// The texts arrive by reference and are filled by the readings while this runs, so the caller must
// pass the same object its readings write into. Nothing may be taken from it before the loop ends.
void FiscalDriver::readCounters(const std::function<void(int code)>& take, const std::vector<std::function<int()>>& readings,
                                const CounterTexts& t, PrinterCounters& counters, QString& result)
{
    for (const auto& reading : readings) {
        take(reading());
        if (m_ctx.result != QStringLiteral("OK")) {
            leave(result);
            return;
        }
    }
    // Position 596 of the record is index 595 here. A record too short for it gives an empty day,
    // which does not convert and ends in "ERRO".
    const std::optional<PrinterCounters> read =
        fiscal::countersFromTexts(t.crz, t.cro, t.coo, t.totalCents,
                                  t.movementDay.isEmpty() ? t.lastReduction.mid(595, 6) : t.movementDay, t.serial);
    if (!read) {
        m_ctx.result = QStringLiteral("ERRO");
        leave(result);
        return;
    }
    // Assigned only once every required text has converted, so a failure leaves the caller's
    // counters alone. The whole structure is replaced, which also clears totals and a reduction
    // time from an earlier reading.
    counters = *read;
    // the reduction's totalisers and time: in the 631-character record at
    // 33 and 435, or in a block of the maker's own
    const QString block = !t.totals.isEmpty() ? t.totals : t.lastReduction.size() >= 446 ? t.lastReduction.mid(32, 414) : QString();
    // The 414 characters are 402 of totals, 6 of date and 6 of time; starting at index 32 they
    // need a record of at least 446. This part is optional: totals that do not read stay nullopt
    // and the result stays "OK".
    if (block.size() == 414) {
        counters.totals = fiscal::zTotalsFromText(block.left(402));
        const auto day = fiscal::dateFromDdmmyy(block.mid(402, 6));
        const auto at = fiscal::timeFromHhmmss(block.mid(408, 6));
        if (day && at && !counters.reducedAt.isValid())
            counters.reducedAt = QDateTime(*day, *at);
    }
    leave(result);
}

void FiscalDriver::stageItem(const QString& code, const QString& description, const QString& rate, Money unitPrice,
                             const QString& quantity)
{
    auto& f = m_ctx.form;
    f.edCodigo = fiscal::padCode(code);
    f.edQtd = quantity;
    f.edPreco = unitPrice.round2().format(u"0.00");
    f.edDescri = fiscal::cutDescription(description);
    f.edAliq = rate;
    // The discount comes from the context, not from an argument, so it must be set there before
    // the item is staged.
    f.edDesc = m_ctx.itemDiscount.format(u"0.00");
}

// The two rules are independent, so both messages can appear in one check. The comparisons use
// now; the shift date serves only as text in the date message. The close request is only ever set
// here, not cleared.
void FiscalDriver::dateAndClockRules(const QDateTime& now, const QString& shift, const QDate& printerDate,
                                     const QString& shownDate, const QTime& printerTime, const QString& hhmmss)
{
    if (printerDate != now.date()) {
        prompts::info(fiscal::dateMessage(shownDate, shift));
        m_ctx.form.closeRequested = true;
    }
    if (fiscal::clockOff(now.time(), printerTime)) {
        prompts::info(fiscal::clockMessage(fiscal::colonTime(hhmmss), now.time().toString(QStringLiteral("HH:mm:ss"))));
        m_ctx.form.closeRequested = true;
    }
}

void FiscalDriver::dateAndClockRules(const QString& dt)
{
    // Qt reads a two-digit year as 19yy, hence the added century: "24" is read as 1924 and becomes
    // 2024. An invalid date stays invalid through addYears, so testing it afterwards is enough.
    const QDate date = QDate::fromString(dt.left(8), QStringLiteral("dd/MM/yy")).addYears(100);
    const auto time = fiscal::timeFromHhmmss(dt.mid(8, 6));
    if (!date.isValid() || !time)
        return;
    // The clock is read once, so that both rules judge the same moment.
    const QDateTime now = TillClock::now();
    // The callback may be unset; the message then shows an empty system date.
    const QString shift = m_ctx.openShiftDate ? m_ctx.openShiftDate() : QString();
    dateAndClockRules(now, shift, date, dt.left(8), *time, dt.mid(8, 6));
}

namespace fiscal {

// Codes of 13 or more characters pass unchanged; "789" gets ten zeros in front.
QString padCode(const QString& code)
{
    return code.size() < 13 ? code.rightJustified(13, u'0') : code;
}

QString cutDescription(const QString& description) { return description.left(24); }

QString joinLines(const QStringList& lines)
{
    QString out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Only the break before the second line is LF CR; the later ones are CR LF. One line gets
        // no break, and no lines give an empty text.
        if (i == 1)
            out += QStringLiteral("\n\r");
        else if (i > 1)
            out += QStringLiteral("\r\n");
        out += lines[i];
    }
    return out;
}

static const QStringList& correctionLines(const QString& what)
{
    static QStringList date, hour;
    // Each list is built once and kept for the program's life, so the returned reference stays
    // valid. Any word other than "DATA" shares the hour list, which keeps the word it was first
    // built with; a third word would need a list of its own.
    QStringList& l = what == u"DATA" ? date : hour;
    if (l.isEmpty())
        l = {QStringLiteral("POR VERIFIQUE SE A %1 DO SISTEMA ESTÁ CORRETA").arg(what),
             QStringLiteral("COM A %1 ATUAL. SE NÃO ESTIVER CORRIGA E ENTRE").arg(what),
             QStringLiteral("NOVAMENTE NO SISTEMA. PORÉM SE A %1 DO SISTEMA").arg(what),
             QStringLiteral("ESTIVER REALMENTE CORRETA CONTATE O SUPORTE TÉCNICO"),
             QStringLiteral("DO ECF PARA REALIZAR ESTA CORREÇÃO ATRAVÉS DE UM"),
             QStringLiteral("LAUDO DE INTERVAÇÃO TÉCNICA.")};
    return l;
}

QString dateMessage(const QString& printerDate, const QString& shiftDate)
{
    QStringList l{QStringLiteral("ATENÇÃO"), QStringLiteral(" "),
                  QStringLiteral("DATA DO ECF ESTÁ DIFERENTE DA DATA ATUAL DO SISTEMA."), QStringLiteral(" ")};
    l << correctionLines(QStringLiteral("DATA"));
    l << QStringLiteral("DATA DO ECF     : ") + printerDate << QStringLiteral("DATA DO SISTEMA : ") + shiftDate
      << QStringLiteral(" ") << QStringLiteral("EM CASO DE DUVIDA CONTATE O SUPORTE TÉCNICO.");
    return joinLines(l);
}

// The 15 minutes in this text are written out by hand and must be kept in step with the limit in
// clockOff.
QString clockMessage(const QString& printerTime, const QString& computerTime)
{
    QStringList l{QStringLiteral("ATENÇÃO"), QStringLiteral(" "),
                  QStringLiteral("HORA DO ECF ESTÁ COM MAIS DE 15 MINUTOS DE DIFERENÇA"),
                  QStringLiteral("EM RELAÇÃO AO SISTEMA. ")};
    l << correctionLines(QStringLiteral("HORA"));
    l << QStringLiteral("HORA DO ECF     : ") + printerTime << QStringLiteral("HORA DO SISTEMA : ") + computerTime
      << QStringLiteral(" ") << QStringLiteral("EM CASO DE DUVIDA CONTATE O SUPORTE TÉCNICO.");
    return joinLines(l);
}

// All four dates are plain strings shown as given, so arguments in the wrong order would compile
// and mislabel the dates.
QString closedDayMessage(const QString& printerDate, const QString& recordDate, const QString& movementDate,
                         const QString& shiftDate)
{
    return joinLines({QStringLiteral("ATENÇÃO"), QStringLiteral(" "),
                      QStringLiteral("ECF COM MOVIMENTAÇÃO DE VENDAS ENCERRADA"),
                      QStringLiteral("TEMPORARIAMENTE, ATÉ A MUDANÇA DE DATA NO ECF."), QStringLiteral(" "),
                      QStringLiteral("SISTEMA NÃO PODERÁ REGISTRAR NENHUMA OPERAÇÃO"),
                      QStringLiteral("DE VENDAS, SOMENTE CONSULTA E EMISSÃO DE RELATÓRIOS."),
                      QStringLiteral("DATA DA ATUAL NO ECF    : ") + printerDate,
                      QStringLiteral("DATA DA ÚLTIMA REDUÇÃO  : ") + recordDate,
                      QStringLiteral("DATA DO MOVIMENTO NO ECF: ") + movementDate,
                      QStringLiteral("DATA DA ATUAL DO SISTEMA: ") + shiftDate, QStringLiteral(" "),
                      QStringLiteral("EM CASO DE DUVIDA CONTATE O SUPORTE TÉCNICO.")});
}

// Only builds the text; carrying out the reduction it announces is up to the caller.
QString pendingZMessage()
{
    return QStringLiteral("ECF está Indicando que a Redução Z\n\rdo Movimento Anterior, ainda não foi realizada."
                          "\n\r \n\rRedução Z será realizada automaticamente agora.");
}

std::optional<QDate> dateFromDdmmyy(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() != 6)
        return std::nullopt;
    bool ok1, ok2, ok3;
    const int d = t.left(2).toInt(&ok1), m = t.mid(2, 2).toInt(&ok2), y = t.mid(4, 2).toInt(&ok3);
    // Built before the flags are checked, which does no harm: a failed conversion yields 0, and a
    // zero day or month makes the date invalid. "310524" gives 31 May 2024, while "310224" gives
    // nullopt.
    const QDate date(2000 + y, m, d);
    if (!ok1 || !ok2 || !ok3 || !date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QTime> timeFromHhmmss(const QString& text)
{
    const QTime t = QTime::fromString(text.trimmed(), QStringLiteral("HHmmss"));
    if (!t.isValid())
        return std::nullopt;
    return t;
}

// Both only cut the text and check nothing: "310524" becomes "31/05/24", and "143059" becomes
// "14:30" without its seconds.
QString slashDate(const QString& s) { return s.left(2) + u'/' + s.mid(2, 2) + u'/' + s.mid(4, 2); }
QString colonTime(const QString& s) { return s.left(2) + u':' + s.mid(2, 2); }

bool clockOff(const QTime& computer, const QTime& printer)
{
    // Exactly 900 seconds still passes; 901 in either direction does not.
    return std::abs(computer.secsTo(printer)) > 15 * 60;
}

// Only warns: the result and the stored coupon number are left as they are.
void checkCouponNumber(const QString& number)
{
    bool ok = false;
    number.trimmed().toInt(&ok);
    if (!ok)
        prompts::warning(QStringLiteral("NÚMERO DE CUPOM FISCAL INVÁLIDO: ") + number);
}

void drawerThroughPrinterPort(FiscalContext& ctx)
{
    const QByteArray first("\x1b\x76\x8c\r\n", 5);
    // The explicit length is needed because this sequence contains a zero byte, where a length
    // taken from the string itself would stop.
    const QByteArray second("\x1b\x70\x00\x0a\x64\r\n", 7);
    bool ok = !ctx.settings.portaImpressora.isEmpty();
    // The port is opened and closed for each sequence, so the first is flushed before the second
    // starts, and a failure skips what remains. An empty port setting fails without opening
    // anything.
    for (const QByteArray& bytes : {first, second}) {
        if (!ok)
            break;
        QFile port(ctx.settings.portaImpressora);
        // Append keeps the first sequence when the port is an ordinary file, which WriteOnly alone
        // would truncate on the second open.
        ok = port.open(QIODevice::WriteOnly | QIODevice::Append) && port.write(bytes) == bytes.size();
    }
    if (!ok)
        prompts::warning(QStringLiteral("GAVETA NÃO LOCALIZADA. POR FAVOR VERIFIQUE O DISPOSITIVO!!"));
    ctx.result = QStringLiteral("OK");
}

std::optional<QStringList> pafLines(const QString& file, const QString& brand, const QString& model,
                                    const QString& serial, bool withCrLf)
{
    QFile f(file);
    // Text mode and readLine strip the file's own line ends, so the CR LF added below is not
    // doubled.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QStringList body;
    QTextStream in(&f);
    while (!in.atEnd())
        body << in.readLine();
    QStringList lines{QStringLiteral(" "), QStringLiteral(" "),
                      QStringLiteral("------IDENTIFICACAO DO PAF-ECF-----------")};
    QStringList rest{QStringLiteral(" ")};
    rest << body << QStringLiteral("-------RELACAO DOS ECF AUTORIZADOS-------") << QStringLiteral("Marca: ") + brand
         << QStringLiteral("Modelo: ") + model << QStringLiteral("N.Serie: ") + serial;
    // The three heading lines are outside this list and go out without CR LF even when it is asked
    // for.
    if (withCrLf)
        for (QString& l : rest)
            l += QStringLiteral("\r\n");
    return lines + rest;
}

void pauseAfterItem(FiscalContext& ctx)
{
    // A pause set in the context replaces the wait entirely and is called even for a delay of
    // zero.
    if (ctx.pause) {
        ctx.pause(ctx.settings.delaySeconds);
        return;
    }
    if (ctx.settings.delaySeconds <= 0)
        return;
    // The timer is started before exec, which blocks until quit; 2 seconds become 2000 ms. Other
    // event handlers can run meanwhile, while the calling driver is still in the middle of its
    // item.
    QEventLoop loop;
    QTimer::singleShot(ctx.settings.delaySeconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
}

QString utilityNotice()
{
    return joinLines({QStringLiteral("Atenção !!!"), QStringLiteral("A Operação que está prestes a ser Executada"),
                      QStringLiteral("será Realizada por um Utilitário Externo de Propiedade"),
                      QStringLiteral("do Fabricante do ECF."),
                      QStringLiteral("Devido as divergências de Configurações entre Nosso Aplicativo"),
                      QStringLiteral("e este Utilitário do ECF poderão Surgir Mensagens de Erro ao "),
                      QStringLiteral("Encerrar este Utilitário usado no Processo de Geração de Leitura"),
                      QStringLiteral("da Memória Fiscal para Disco, ou Pode ser que o ECF deixe de responder."),
                      QStringLiteral("Recomendamos que após o encerramento deste Utilitário o Sistema"),
                      QStringLiteral("Seja reiniciado para que a Porta Serial possa Ser Liberada para"),
                      QStringLiteral("uso de ECF por parte de nosso Aplicativo."),
                      QStringLiteral("Em caso de Dúvida Contate o Suporte Técnico.")});
}

// The block is 14 characters of gross total, 16 totals by rate position (from 14), six situation
// totals (from 238) and 16 rates of 5 characters (from 322), 402 in all. One field that does not
// read rejects the whole block.
std::optional<ZTotals> zTotalsFromText(const QString& block)
{
    if (block.size() != 402)
        return std::nullopt;
    // Reads one 14-character amount in cents: "00000000012345" is 123.45. The target is written
    // only when the text is a number and not negative.
    const auto amount = [&](int at, Money& into) {
        bool ok = false;
        const qint64 c = block.mid(at, 14).toLongLong(&ok);
        if (ok && c >= 0)
            into = Money::fromCents(c);
        return ok && c >= 0;
    };
    ZTotals z;
    if (!amount(0, z.gross))
        return std::nullopt;
    std::vector<Money> byPosition(16);
    for (int i = 0; i < 16; ++i)
        if (!amount(14 + 14 * i, byPosition[size_t(i)]))
            return std::nullopt;
    // The order is that of the fields in the block: substitution at 238, cancellations at 308.
    // Reordering the list would silently swap the totals.
    Money* const situations[] = {&z.substitution, &z.exempt, &z.notTaxed, &z.discounts, &z.increases, &z.cancellations};
    for (int i = 0; i < 6; ++i)
        if (!amount(238 + 14 * i, *situations[i]))
            return std::nullopt;
    for (int i = 0; i < 16; ++i) {
        const QString rate = block.mid(322 + 5 * i, 5);
        // An unused position is skipped but still counts, so a later rate keeps its own number:
        // with position 2 blank, the third is still 3.
        if (rate.trimmed().isEmpty()) {
            if (!byPosition[size_t(i)].isZero())
                return std::nullopt;   // a total without its rate
            continue;
        }
        bool ok = false;
        const int hundredths = rate.mid(1).toInt(&ok);
        if (!ok || (rate.at(0) != u'T' && rate.at(0) != u'S'))
            return std::nullopt;
        // Pairs the rate with the total at the same position: "T1800" first in the list gives
        // position 1, kind 'T', 18.00 and the first total.
        z.rates.push_back({i + 1, rate.at(0), Money::fromCents(hundredths), byPosition[size_t(i)]});
    }
    return z;
}

// The reduction's time and totals are not set here; readCounters adds them from the record.
std::optional<PrinterCounters> countersFromTexts(const QString& crz, const QString& cro, const QString& coo,
                                                 const QString& totalCents, const QString& movementDdmmyy,
                                                 const QString& serial)
{
    PrinterCounters c;
    bool ok[4] = {};
    c.crz = crz.trimmed().toLongLong(&ok[0]);
    c.cro = cro.trimmed().toLongLong(&ok[1]);
    c.coo = coo.trimmed().toLongLong(&ok[2]);
    const qint64 cents = totalCents.trimmed().toLongLong(&ok[3]);
    const std::optional<QDate> day = dateFromDdmmyy(movementDdmmyy);
    // Any one bad text rejects them all, so no half-filled counters get out. The serial is not
    // tested and may be empty.
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || !day || cents < 0)
        return std::nullopt;
    // The text counts cents: "123456" is 1234.56.
    c.grandTotal = Money::fromCents(cents);
    c.movementDate = *day;
    c.serial = serial.trimmed();
    return c;
}

} // namespace fiscal
