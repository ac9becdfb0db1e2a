/*
 * Turns the till's fiscal operations into calls on the Convecf library, and the library's return
 * codes into operator messages and a result in the shared context. A command hands its code to
 * take, which has ReportReturnCode translate it: 1 becomes OK, the known failures are explained
 * and become ERRO, other codes stay as numbers. A known failure also runs CheckPrinterAndDay
 * without its day checks, so that the status bytes tell what the printer complains of. Each take
 * overwrites m_ctx.result, so a method that sends two commands must read or restore the result
 * between them. Small static helpers build the quantity, rate and discount texts.
 */
#include "devices/till/SwedaMFD.h"

#include "core/Prompt.h"
#include "devices/till/SwedaMessages.h"
#include "devices/till/TillClock.h"

namespace {

// The value other methods compare m_ctx.result with to decide whether they may go on.
const QString OK = QStringLiteral("OK");
// Lines are parted by a line feed followed by a carriage return, in that order.
QString lfcr(const QStringList& l) { return l.join(QStringLiteral("\n\r")); }
const QStringList& checkLines()
{
    static const QStringList l{QStringLiteral(" 1- Verifique se Há um ECF Ligado ao seu Computador."),
                               QStringLiteral(" 2- Verifique se o ECF está devidamente Ligado."),
                               QStringLiteral(" 3- Verifique se o Cabo Serial/USB está Ligado Corretamente."),
                               QStringLiteral(" 4- Verifique se o Cabo Serial/USB está Ligado a Porta Correta."),
                               QStringLiteral("Em Caso de Dúvida Contate o Suporte Técnico.")};
    return l;
}
const QString NotDone = QStringLiteral("ECF está Indicando que o Comando Não foi Executado");
const QString Support = QStringLiteral("Contate o Suporte Técnico.");
const QString Doubt = QStringLiteral("Em Caso de Dúvida Contate o Suporte Técnico.");

// The movement date and today's date arrive as finished texts; second and third are the two halves
// of the sentence that says which one is ahead.
QStringList movementFrame(const QString& second, const QString& third, const QString& movement, const QString& today)
{
    return {QStringLiteral("ATENÇÃO"), QStringLiteral(" "), second, third, QStringLiteral(" "),
            QStringLiteral("POR FAVOR VERIFIQUE ESTA SITUAÇÃO E TENTE CORRIGÍ-LA"),
            QStringLiteral("PARA PODER OPERAR NORMALMENTE O REGISTRO DE VENDAS"),
            QStringLiteral("COM A DATA DE MOVIMENTO ATUALMENTE REGISTRADA NO SISTEMA."),
            QStringLiteral("DATA DO MOVIMENTO NO ECF: ") + movement, QStringLiteral("DATA DO MOV. NO SISTEMA : ") + today,
            QStringLiteral(" "), QStringLiteral("EM CASO DE DUVIDA CONTATE O SUPORTE TÉCNICO.")};
}

QStringList openFrame(const QString& first, const QString& second)
{
    return {first, second, QStringLiteral("Por Favor Verifique esta Situação,"),
            QStringLiteral("e Cancele-o para Voltar a Operar o Sistema."), Doubt};
}

} // namespace

SwedaMFD::SwedaMFD(FiscalContext& ctx, Convecf& lib) : FiscalDriver(ctx), m_lib(lib) {}

// Whole quantities are "I" and fractional ones "F": 2.000 equals its own whole units and gives
// "I", 1.250 does not and gives "F".
QString SwedaMFD::quantityType(Money quantity)
{
    return quantity == Money::fromUnits(quantity.units()) ? QStringLiteral("I") : QStringLiteral("F");
}

// Must agree with quantityType, which is sent beside it: 2 becomes "0002", while 1.25 is written
// with three digits on each side of the decimal separator.
QString SwedaMFD::quantityText(Money quantity)
{
    return quantityType(quantity) == u"I" ? quantity.format(u"0000") : quantity.format(u"000.000");
}

// A one-letter situation code is doubled and padded to four characters, so "F" becomes "FF" and
// two blanks. Longer codes pass unchanged.
QString SwedaMFD::rateText(const QString& rate) { return rate.size() == 1 ? rate + rate + QStringLiteral("  ") : rate; }

QString SwedaMFD::amountText(Money amount)
{
    QString t = amount.format(u"0.00");
    t.remove(numberSeparators().decimal);
    return t;
}

// The code goes into m_ctx.result first, because a code that ReportReturnCode does not know simply
// stays there as its number.
void SwedaMFD::take(int code)
{
    m_ctx.result = QString::number(code);
    ReportReturnCode(m_ctx.result);
}

// When called from take, code is a reference to m_ctx.result itself. Every comparison must
// therefore be finished before m_ctx.result is assigned, or code would change under the tests.
void SwedaMFD::ReportReturnCode(const QString& code)
{
    QString message;
    if (code == u"-27")
        message = lfcr({NotDone, QStringLiteral("devido ao Status do ECF diferente de 6,0,0,0 (ACK,ST1,ST2 e ST3).")});
    else if (code == u"-24")
        message = lfcr({NotDone, QStringLiteral("devido a Forma de pagamento não programada.")});
    else if (code == u"-2")
        message = lfcr({NotDone, QStringLiteral("Devido ao Envio de Parâmtros Inválidos.")});
    else if (code == u"0")
        message = lfcr(QStringList{NotDone} + checkLines());
    else if (code == u"1") {
        m_ctx.result = OK;
        return;
    } else {
        // An unlisted code, such as -3, gives no message and no status check; the caller finds the
        // bare number, which is not OK.
        return;
    }
    prompts::info(message);
    QString ignored;
    // The check starts by setting m_ctx.result to OK, so ERRO has to be written after it. Its own
    // result text is not wanted here.
    CheckPrinterAndDay(false, ignored);
    m_ctx.result = QStringLiteral("ERRO");
}

// The port name is ignored: the library's call takes none.
void SwedaMFD::OpenPort(const QString&) { take(m_lib.ECF_AbrePortaSerial()); }
void SwedaMFD::ClosePort() { m_lib.ECF_FechaPortaSerial(); }

// Shows a message for each abnormal condition found. It calls the library directly and not through
// take, because take would come back in here through ReportReturnCode. The second half, on the
// status bytes, runs in both modes.
void SwedaMFD::CheckPrinterAndDay(bool withDayChecks, QString& result)
{
    m_ctx.result = OK;
    if (withDayChecks) {
        // The library writes its answers into these texts, which start as 20 blanks; the padding
        // is trimmed before parsing.
        QString movement(20, u' '), pDate(20, u' '), pTime(20, u' ');
        m_ctx.result = QString::number(m_lib.ECF_DataMovimento(movement));
        m_ctx.result = QString::number(m_lib.ECF_DataHoraImpressora(pDate, pTime));
        const auto movementDate = fiscal::dateFromDdmmyy(movement.trimmed());
        const auto printerTime = fiscal::timeFromHhmmss(pTime.trimmed());
        // If either the date or the time does not parse, the whole comparison is skipped without a
        // message.
        if (movementDate && printerTime) {
            const QDateTime now = TillClock::now();
            const QString movementText = fiscal::slashDate(movement.trimmed());
            const QString todayText = now.date().toString(QStringLiteral("dd/MM/yy"));
            if (*movementDate == now.date()) {
                // The clocks are compared only when the dates agree; on different dates the date
                // message is the one that matters.
                if (fiscal::clockOff(now.time(), *printerTime))
                    prompts::info(fiscal::clockMessage(fiscal::colonTime(pTime.trimmed()),
                                                       now.time().toString(QStringLiteral("HH:mm:ss"))));
            } else if (now.date() > *movementDate) {
                // Today is later than the movement date, for example a movement of the 1st still
                // standing on the 2nd.
                prompts::info(fiscal::joinLines(movementFrame(QStringLiteral("DATA DE MOVIMENTO DO SISTEMA ESTÁ SUPERIOR A DATA"),
                                                              QStringLiteral("ATUAL DO ECF SISTEMA."), movementText, todayText)));
            } else {
                prompts::info(fiscal::joinLines(movementFrame(QStringLiteral("DATA DE MOVIMENTO DO COMPUTADOR ESTÁ INFERIOR A DATA"),
                                                              QStringLiteral("ATUAL DO ECF."), movementText, todayText)));
            }
        }
        QString state(1, u' ');
        m_ctx.result = QString::number(m_lib.ECF_StatusCupomFiscal(state));
        // An open coupon is announced and noted in the context, but unlike an open report it does
        // not count as an error.
        if (state == u"1") {
            prompts::info(lfcr(openFrame(QStringLiteral("ECF está Indicando a Existência de"),
                                         QStringLiteral("Cupom Fiscal em Aberto,"))));
            m_ctx.form.lblAviso = QStringLiteral("CUPOM FISCAL ABERTO");
            m_ctx.couponOpen = true;
        }
        // Errors are kept aside in this flag because the status queries that follow overwrite
        // m_ctx.result.
        bool error = false;
        // Set back to a blank before the query, so that a "1" left by the previous one cannot be
        // taken for this answer.
        state = QStringLiteral(" ");
        m_ctx.result = QString::number(m_lib.ECF_StatusRelatorioGerencial(state));
        if (state == u"1") {
            prompts::info(lfcr(openFrame(QStringLiteral("ECF está Indicando a Existência de um"),
                                         QStringLiteral("Relatório Gerencial em Aberto,"))));
            m_ctx.form.lblAviso = QStringLiteral("ENCERRAR RELATÓRIO EM ABERTO");
            error = true;
        }
        // Kind 0 asks about receipts linked to a coupon, kind 1 about unlinked ones. Either being
        // open makes the check end in an error.
        for (int kind = 0; kind < 2; ++kind) {
            state = QStringLiteral(" ");
            m_ctx.result = QString::number(kind == 0 ? m_lib.ECF_StatusComprovanteNaoFiscalVinculado(state)
                                                     : m_lib.ECF_StatusComprovanteNaoFiscalNaoVinculado(state));
            if (state == u"1") {
                prompts::info(lfcr(openFrame(QStringLiteral("ECF está Indicando a Existência de um"),
                                             QStringLiteral("CNF Vinculado em Aberto,"))));
                m_ctx.form.lblAviso = QStringLiteral("ENCERRAR CNF EM ABERTO");
                error = true;
            }
        }
        state = QStringLiteral(" ");
        m_ctx.result = QString::number(m_lib.ECF_VerificaZPendente(state));
        // The check is not read-only: a pending Z is announced and the day is then closed at once.
        // A caller that asks for the day checks must be ready for a reduction to be made.
        if (state == u"1") {
            prompts::info(fiscal::pendingZMessage());
            m_lib.ECF_FechamentoDoDia();
        }
        if (error)
            m_ctx.result = QStringLiteral("ERRO");
    }

    int ack = 0, st1 = 0, st2 = 0, st3 = 0;
    m_lib.ECF_RetornoImpressoraMFD(ack, st1, st2, st3);
    const QStringList paper{QStringLiteral("Verifique a Bobina do mesmo,"), QStringLiteral("se necessário você deve substituí-la."),
                            QStringLiteral("por outra Bobina de Papel."), Doubt};
    // Handles one status bit: the message appears if the bit is set, the label replaces the form's
    // notice unless empty, and error decides whether the result becomes ERRO. When several bits
    // are set, each has its message and the last one with a label keeps the notice.
    const auto bit = [&](bool on, const QStringList& lines, const QString& label, bool error) {
        if (!on)
            return;
        prompts::info(lfcr(lines));
        if (!label.isEmpty())
            m_ctx.form.lblAviso = label;
        if (error)
            m_ctx.result = QStringLiteral("ERRO");
    };
    // The bits are independent. With st1 = 0xC0 both this line and the next speak; this one sets
    // the notice and ERRO, the next only warns of little paper.
    bit(st1 & 0x80, QStringList{QStringLiteral("ECF está Indicando Ausência de Papel.")} + paper, QStringLiteral("TROCAR BOBINA DO ECF"), true);
    bit(st1 & 0x40, QStringList{QStringLiteral("ECF está Indicando Pouco Papel.")} + paper, QString(), false);
    bit(st1 & 0x20, {QStringLiteral("ECF está Indicando Erro de Relógio."), Support}, QStringLiteral("ERRO RELÓGIO"), true);
    bit(st1 & 0x08, {QStringLiteral("ECF está Indicando Impressora em Erro."), Support}, QStringLiteral("IMPRESSORA EM ERRO"), true);
    bit(st1 & 0x04, {QStringLiteral("ECF está Indicando Erro de Relógio."), Support}, QStringLiteral("ERRO RELÓGIO"), true);
    bit(st2 & 0x40, {QStringLiteral("ECF está Indicando Memória Fiscal Cheia."), Support}, QStringLiteral("MEMÓRIA FISCAL CHEIA"), true);
    bit(st2 & 0x20, {QStringLiteral("ECF está Indicando Erro na Memória RAM."), Support}, QStringLiteral("ERRO NA RAM"), true);
    // A rate that is not programmed is a warning only: it changes neither the notice nor the
    // result.
    bit(st2 & 0x10, {QStringLiteral("ECF está Indicando Alíquota não Programada."), QStringLiteral("verifique o cadastro do produto."), Doubt}, QString(), false);
    bit(st2 & 0x08, {QStringLiteral("ECF está Indicando Capacidade de Alíquotas Esgotada."), Support}, QStringLiteral("ALÍQUOTAS ESGOTADAS"), true);
    bit(st2 & 0x04, {QStringLiteral("ECF está Indicando Cancelamento não permitido."), QStringLiteral("verifique a operação que deseja realizar"), Doubt}, QString(), true);
    bit(st2 & 0x02, {QStringLiteral("ECF está Indicando CNPJ/IE não programado."), Support}, QStringLiteral("CNPJ/IE NÃO PROGRAMADO"), true);
    bit(st2 & 0x01, QStringList{QStringLiteral("ECF está Indicando que o Comando não foi executado.")} + checkLines(), QString(), true);
    // Unlike the two bytes above, st3 is one number and not a set of bits. Above zero it is an
    // error even when swedaSt3Text has no text for it.
    if (st3 > 0) {
        m_ctx.result = QStringLiteral("ERRO");
        const QString text = swedaSt3Text(st3);
        if (!text.isEmpty())
            prompts::info(QStringLiteral("ECF está Indicando: ") + text);
    }
    leave(result);
}

// Leaves m_ctx.result as the outcome of this reading, replacing that of the command before.
void SwedaMFD::ReadCouponNumber()
{
    QString number(6, u' ');
    take(m_lib.ECF_NumeroCupom(number));
    bool ok = false;
    const int n = number.trimmed().toInt(&ok);
    // A numeric answer is brought to six digits, so "123" becomes "000123"; anything else is kept
    // as trimmed, which for an untouched buffer is an empty text.
    m_ctx.couponNumber = ok ? QString::number(n).rightJustified(6, u'0') : number.trimmed();
    fiscal::checkCouponNumber(m_ctx.couponNumber);
}

void SwedaMFD::OpenCoupon(const QString& customerDocument, QString& result)
{
    take(m_lib.ECF_AbreCupom(customerDocument));
    if (m_ctx.result == OK) {
        ReadCouponNumber();
        // The coupon is already open at this point, so a failed reading of its number must not
        // make the opening look failed.
        m_ctx.result = OK;
    }
    leave(result);
}

void SwedaMFD::SellItem(const QString& code, const QString& description, const QString& rate, const QString&,
                        Money, Money unitPrice, Money quantity, QString& result)
{
    // Rounding comes before the type is chosen: 1.9996 becomes 2.000 and is sent as "I" with
    // "0002", not as a fraction.
    const Money qty = quantity.rounded(3, Money::Rounding::HalfAwayFromZero);
    // Fills the form's fields, from which the call below takes the code, description, rate,
    // quantity and price texts.
    stageItem(code, description, rateText(rate), unitPrice, quantityText(qty));
    const auto& f = m_ctx.form;
    // The item's discount is granted once, by DiscountLastItem.
    const int c = m_lib.ECF_VendeItem(f.edCodigo, f.edDescri, f.edAliq, quantityType(qty), f.edQtd, 2, f.edPreco,
                                      QStringLiteral("$"), Money().format(u"0.00"));
    // For -3 and -4 this is the only message, since ReportReturnCode does not know them and leaves
    // the number as the result.
    switch (c) {
    case -2: prompts::info(QStringLiteral("Parâmetro inválido na função de Venda pelo ECF")); break;
    case -3: prompts::info(QStringLiteral("Alíquota não programada")); break;
    case -4: prompts::info(QStringLiteral("Indicador de isento inválido (deve ser I,F,N, ou ...)")); break;
    case -27: prompts::info(QStringLiteral("Status do ECF diferente de 6,0,0,0 (ACK,ST1,ST2 e ST3)")); break;
    default: break;
    }
    take(c);
    leave(result);
}

void SwedaMFD::DiscountLastItem(QString& result)
{
    // Without a positive discount nothing is sent, and m_ctx.result keeps what the previous
    // command left. A discount of 1.50 goes out as "150".
    if (m_ctx.itemDiscount.isPositive())
        take(m_lib.ECF_DescontoSobreItemVendido(m_ctx.itemNumber, QStringLiteral("$"), amountText(m_ctx.itemDiscount)));
    leave(result);
}

// The library takes the direction as a letter and the amount without sign: -2.50 is sent as "A"
// with "250", 2.50 as "D" with "250". Zero goes out as a discount of "000".
void SwedaMFD::StartCouponClosing(Money discount, Money, QString& result)
{
    // a negative discount is the coupon's increase
    take(m_lib.ECF_IniciaFechamentoCupom(discount.isNegative() ? QStringLiteral("A") : QStringLiteral("D"), QStringLiteral("$"),
                                         amountText(discount.isNegative() ? -discount : discount)));
    leave(result);
}

void SwedaMFD::RegisterPayment(const QString& paymentTypeCode, Money value, QString& result)
{
    // The value is sent as a plain count of cents with no leading zeros: 10.00 is "1000", 0.05 is
    // "5".
    take(m_lib.ECF_EfetuaFormaPagamento(paymentTypeCode, QString::number(value.cents())));
    leave(result);
}

void SwedaMFD::EndCouponClosing(const QString& footer, QString& result)
{
    take(m_lib.ECF_TerminaFechamentoCupom(footer));
    leave(result);
}

void SwedaMFD::CancelCoupon(QString& result) { take(m_lib.ECF_CancelaCupom()); leave(result); }
void SwedaMFD::CancelItem(const QString& itemNumber, QString& result) { take(m_lib.ECF_CancelaItemGenerico(itemNumber)); leave(result); }
// The cash summary flag has no effect here; the plain X reading is sent either way.
void SwedaMFD::PrintXReading(bool, QString& result) { take(m_lib.ECF_LeituraX()); leave(result); }
// The same library call that CheckPrinterAndDay makes for a pending Z, but here its code is
// reported.
void SwedaMFD::ReduceZ(QString& result) { take(m_lib.ECF_FechamentoDoDia()); leave(result); }

void SwedaMFD::ReadFiscalMemoryByDate(const QString& first, const QString& last, QString& result)
{
    take(m_lib.ECF_LeituraMemoriaFiscalData(first, last));
    leave(result);
}

void SwedaMFD::ReadFiscalMemoryByReduction(const QString& first, const QString& last, QString& result)
{
    take(m_lib.ECF_LeituraMemoriaFiscalReducao(first, last));
    leave(result);
}

// The dispatcher runs no complete reading on this model.
void SwedaMFD::ReadFullFiscalMemoryByDate(const QString&, const QString&, QString& result) { FinishPaymentsStep(result); }
void SwedaMFD::ReadFullFiscalMemoryByReduction(const QString&, const QString&, QString& result) { FinishPaymentsStep(result); }

void SwedaMFD::OpenDrawer(QString& result) { take(m_lib.ECF_AcionaGaveta()); leave(result); }

void SwedaMFD::ReadDrawerState(QString& result)
{
    int state = 0;
    take(m_lib.ECF_VerificaEstadoGaveta(state));
    leave(result);
}

void SwedaMFD::ProgramTruncation(QString& result) { take(m_lib.ECF_ProgramaTruncamento()); leave(result); }
void SwedaMFD::ProgramRounding(QString& result) { take(m_lib.ECF_ProgramaArredondamento()); leave(result); }

// Bypasses take, so it neither shows a message nor disturbs m_ctx.result. If the library leaves
// the blanks untouched, the text is empty.
QString SwedaMFD::ReadSerialNumber()
{
    QString serial(20, u' ');
    m_lib.ECF_NumeroSerieMFD(serial);
    return serial.trimmed();
}

// Looks the library's model code up in the table: 3 gives "ST200", 50 gives "9000IE". A code not
// listed gives an empty text.
QString SwedaMFD::ReadModel()
{
    static const std::pair<int, const char*> names[] = {
        {1, "ST100"}, {2, "ST1000"}, {3, "ST200"}, {4, "ST120"}, {5, "ST2000"}, {6, "ST2500"}, {50, "9000IE"},
        {51, "9000IIE"}, {52, "9000IIIE"}, {53, "9000II"}, {54, "9000I"}, {55, "7000IE"}, {56, "7000II"}, {57, "7000I"}};
    const int c = m_lib.ECF_VerificaModeloEcf();
    for (const auto& [code, name] : names)
        if (code == c)
            return QString::fromLatin1(name);
    return QString();
}

void SwedaMFD::PrintPafIdentification(const QString& identificationFile, QString& result)
{
    auto lines = fiscal::pafLines(identificationFile, QStringLiteral("SWEDA"), ReadModel(), ReadSerialNumber(), false);
    if (!lines) {
        prompts::error(QStringLiteral("Não foi possível abrir o arquivo ") + identificationFile);
    } else {
        // Index 3 relies on the layout pafLines returns; if that changes, this would drop a
        // different line.
        lines->removeAt(3);   // no blank line after the title
        *lines << QString();
        // The lines need an open managerial report, and it must be closed after them, or the next
        // day check would find it open and end in an error.
        m_lib.ECF_AbreRelatorioGerencial();
        for (const QString& l : *lines)
            m_lib.ECF_EnviarTextoCNF(l);
        m_lib.ECF_FechaRelatorioGerencial();
    }
    // The result is OK on both paths; an unreadable file is told by the message alone.
    m_ctx.result = OK;
    leave(result);
}

void SwedaMFD::ReadCounters(PrinterCounters& counters, QString& result)
{
    CounterTexts t;
    t.serial = QString(20, u' ');
    // The shared readCounters gets take as its way to report codes, and the six readings by
    // position, so their order matters. The lambdas write into t by reference, and t lives until
    // the call returns.
    readCounters([this](int code) { take(code); },
                 {[&] { return m_lib.ECF_NumeroReducoes(t.crz); }, [&] { return m_lib.ECF_NumeroIntervencoes(t.cro); },
                  [&] { return m_lib.ECF_ContadorCupomFiscalMFD(t.coo); }, [&] { return m_lib.ECF_GrandeTotal(t.totalCents); },
                  [&] { return m_lib.ECF_DadosUltimaReducaoMFD(t.lastReduction); },
                  [&] { return m_lib.ECF_NumeroSerieMFD(t.serial); }},
                 t, counters, result);
}

void SwedaMFD::ReadRates(std::vector<PrinterRate>& rates, QString& result)
{
    QString listing;
    take(m_lib.ECF_RetornoAliquotas(listing));
    keepRates(listing, true, rates, result);
}

void SwedaMFD::ReadCouponOpen(bool& open, QString& result)
{
    QString state;
    take(m_lib.ECF_StatusCupomFiscal(state));
    // Decided before the number is read, since ReadCouponNumber overwrites m_ctx.result. A "1"
    // counts only if the query itself succeeded.
    open = m_ctx.result == OK && state == u"1";
    if (open)
        ReadCouponNumber();
    leave(result);
}
