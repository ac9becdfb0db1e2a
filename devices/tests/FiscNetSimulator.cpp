/*
 * Plays the printer's side of the FiscNET protocol on a pseudo-terminal, so that the driver can be
 * tested without a device. The constructor opens the terminal pair, loads the registers and starts
 * a thread in run(), which collects bytes, cuts out complete frames and writes back what handle()
 * answers. handle() keeps a small model of the printer: a document state, counters, items and
 * totals. The tests steer and inspect that model from their own thread, so both sides take m_mutex
 * before they touch it.
 */
#include "devices/tests/FiscNetSimulator.h"

#include <QDate>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

namespace {

// Splits "Name=value Name=value" into decoded values. A value that opens with a quote or # runs to
// the same character, and a bare one runs to the next space. Text with no "=" left ends the scan,
// and a repeated name keeps its last value.
QMap<QString, QString> parseParams(const QString& text)
{
    QMap<QString, QString> out;
    int i = 0;
    while (i < text.size()) {
        while (i < text.size() && text.at(i) == u' ')
            ++i;
        const int eq = int(text.indexOf(u'=', i));
        if (eq < 0)
            break;
        const QString name = text.mid(i, eq - i);
        int j = eq + 1;
        QString value;
        if (j < text.size() && (text.at(j) == u'"' || text.at(j) == u'#')) {
            const QChar d = text.at(j++);
            while (j < text.size() && text.at(j) != d) {
                // An escaped quote belongs to the value, so it has to be handled before the loop
                // condition can take it for the closing delimiter.
                if (text.at(j) == u'\\' && j + 1 < text.size() && text.at(j + 1) == u'"') {
                    value += u'"';
                    j += 2;
                    continue;
                }
                // \xE7 becomes a single character. When the two digits are not hex, the backslash
                // is copied as it stands and the scan goes on behind it.
                if (text.at(j) == u'\\' && j + 3 < text.size() && text.at(j + 1) == u'x') {
                    bool ok = false;
                    const int b = text.mid(j + 2, 2).toInt(&ok, 16);
                    if (ok) {
                        value += QChar(b);
                        j += 4;
                        continue;
                    }
                }
                value += text.at(j++);
            }
            // Steps over the closing delimiter. If that was missing, j ends up past the text and
            // the outer loop stops.
            ++j;
        } else {
            while (j < text.size() && text.at(j) != u' ')
                value += text.at(j++);
        }
        out.insert(name, value);
        i = j;
    }
    return out;
}

// Reads an amount as the driver sends it: "-12,35" becomes "-12.35" before parsing. The thousands
// separator is set to an apostrophe so that it cannot clash with the decimal point. Text that
// Money::parse rejects counts as zero.
Money parseValue(const QString& v)
{
    QString t = v;
    t.replace(u',', u'.');
    NumberSeparators seps;
    seps.decimal = u'.';
    seps.thousands = u'\'';
    return Money::parse(t, seps).value_or(Money());
}

QString moneyText(Money m)
{
    // The printer writes amounts with "," and thousands separated by ".".
    NumberSeparators seps;
    // The pattern fixes two decimals, so a rate of 18 goes out as "18,00".
    return m.format(u"#,##0.00", seps);
}

// Counterpart of the decoding in parseParams. toUpper() turns the digits into capitals but also
// the x, which the replace puts back: 0xE7 goes from \xe7 through \XE7 to \xE7. Two digits are a
// minimum width, so the text should stay within Latin-1.
QString quoted(const QString& s)
{
    QString out;
    for (QChar c : s) {
        if (c == u'"')
            out += QStringLiteral("\\\"");
        else if (c.unicode() < 0x20 || c.unicode() > 0x7F)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper().replace(QLatin1String("\\X"), QLatin1String("\\x"));
        else
            out += c;
    }
    return u'"' + out + u'"';
}

} // namespace

FiscNetSimulator::FiscNetSimulator()
{
    // Raw mode keeps the terminal layer from echoing bytes, translating them or holding them back
    // until a newline. The frames carry no newline, so they would otherwise not get through.
    termios tio{};
    cfmakeraw(&tio);
    char name[128] = {};
    // The slave end stays open here as well, so the master sees no hang-up when a client closes
    // its own handle.
    if (openpty(&m_master, &m_slave, name, &tio, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    m_slaveName = QString::fromLocal8Bit(name);
    m_texts = {{QStringLiteral("VersaoSW"), QStringLiteral("01.02.03")},
               {QStringLiteral("TextoLivre"), QString()},
               {QStringLiteral("Marca"), QStringLiteral("Elgin")},
               {QStringLiteral("Modelo"), QStringLiteral("ELGIN FIT")},
               {QStringLiteral("NumeroSerieECF"), QStringLiteral("EL01123456789")},
               {QStringLiteral("NumeroSerieMFD"), QStringLiteral("MFD0001")},
               {QStringLiteral("CNPJ"), QStringLiteral("11222333000181")},
               {QStringLiteral("IE"), QStringLiteral("110042490114")}};
    m_integers = {{QStringLiteral("ECF"), 1}, {QStringLiteral("Loja"), 1}, {QStringLiteral("Indicadores"), 0}};
    // Maps a rate code to its percentage and the flag that LeAliquota sends as AliquotaICMS. Code
    // 2 is absent, so asking for it yields error 8017.
    m_aliquotas = {{0, {Money::fromUnits(18), true}}, {1, {Money::fromUnits(12), true}}, {3, {Money::fromUnits(5), false}}};
    m_meios = {{-2, QStringLiteral("Dinheiro")}, {0, QStringLiteral("Cheque")}, {1, QStringLiteral("Cartao")}};
    // The thread starts last because run() uses the descriptors and registers set up above.
    m_thread = std::thread([this] { run(); });
}

// The thread is joined before the descriptors are closed, since run() may still be polling or
// writing on m_master. It notices m_stop after at most one 20 ms poll once it is idle.
FiscNetSimulator::~FiscNetSimulator()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_master);
    ::close(m_slave);
}

// Returns a copy, because the simulator thread may append to the list as soon as the lock is
// released.
QStringList FiscNetSimulator::frames() const { std::lock_guard<std::mutex> l(m_mutex); return m_frames; }
void FiscNetSimulator::clearFrames() { std::lock_guard<std::mutex> l(m_mutex); m_frames.clear(); }
// The failure waits until that command arrives and is then used up. A second call for the same
// command before that replaces the first.
void FiscNetSimulator::failNext(const QString& c, int code, const QString& n) { std::lock_guard<std::mutex> l(m_mutex); m_failNext.insert(c, {code, n}); }
// LeData looks its dates up here too, so this also sets the printer's date registers.
void FiscNetSimulator::setText(const QString& r, const QString& v) { std::lock_guard<std::mutex> l(m_mutex); m_texts.insert(r, v); }
// A value set here hides the live counter of the same name, such as COO or EstadoFiscal, in every
// later LeInteiro.
void FiscNetSimulator::setInteger(const QString& r, int v) { std::lock_guard<std::mutex> l(m_mutex); m_integers.insert(r, v); }
// The text is sent exactly as given, without formatting or quoting, so a test chooses the
// separators itself.
void FiscNetSimulator::setMoneyText(const QString& r, const QString& v) { std::lock_guard<std::mutex> l(m_mutex); m_moneyTexts.insert(r, v); }
void FiscNetSimulator::setPrintText(const QString& t) { std::lock_guard<std::mutex> l(m_mutex); m_printText = t; }
int FiscNetSimulator::estadoFiscal() const { std::lock_guard<std::mutex> l(m_mutex); return m_estado; }
int FiscNetSimulator::coo() const { std::lock_guard<std::mutex> l(m_mutex); return m_coo; }
int FiscNetSimulator::crz() const { std::lock_guard<std::mutex> l(m_mutex); return m_crz; }
int FiscNetSimulator::itemCount() const { std::lock_guard<std::mutex> l(m_mutex); return int(m_items.size()); }
Money FiscNetSimulator::grandTotal() const { std::lock_guard<std::mutex> l(m_mutex); return m_gt; }

// handle() repeats this sum instead of calling the method: it runs with m_mutex held, and locking
// a std::mutex twice on one thread would deadlock.
Money FiscNetSimulator::couponTotal() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    Money t = m_subtotalAdj;
    for (const Item& i : m_items)
        t += i.total;
    return t;
}

void FiscNetSimulator::run()
{
    QByteArray buffer;
    while (!m_stop) {
        pollfd p{m_master, POLLIN, 0};
        // The short time-out lets the loop look at m_stop even when no bytes come in.
        if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN))
            continue;
        char chunk[512];
        const ssize_t n = ::read(m_master, chunk, sizeof chunk);
        if (n <= 0)
            continue;
        buffer.append(chunk, n);
        // One read may bring several frames or just part of one, so frames are cut off until no
        // complete one is left.
        for (;;) {
            const int start = int(buffer.indexOf('{'));
            if (start < 0) {
                buffer.clear();
                break;
            }
            // With the brace moved to index 0, the index of a semicolon equals the number of
            // characters before it, which is what the length field states.
            buffer = buffer.mid(start);
            // A frame ends at the "}" right after its length field, whose
            // value counts the characters before the last ";".
            int end = -1;
            // Text values may contain "}" too, so each one is tried in turn. In
            // "{3;AbreGaveta;;14}" the last semicolon is at index 14 and the field says 14, so the
            // frame ends there.
            for (int i = int(buffer.indexOf('}')); i >= 0; i = int(buffer.indexOf('}', i + 1))) {
                const int semi = int(buffer.lastIndexOf(';', i));
                bool ok = false;
                const int len = buffer.mid(semi + 1, i - semi - 1).toInt(&ok);
                if (semi > 0 && ok && len == semi) {
                    end = i;
                    break;
                }
            }
            // The rest of the frame has not arrived yet. The bytes stay in the buffer for the next
            // read.
            if (end < 0)
                break;
            const QString frame = QString::fromLatin1(buffer.left(end + 1));
            buffer = buffer.mid(end + 1);
            const QString body = frame.mid(1, frame.size() - 2);
            // For "3;AbreGaveta;;14" the semicolons are at 1, 12 and 13, which gives sequence 3,
            // the name between the first two and empty parameters.
            const int s1 = int(body.indexOf(u';'));
            const int s2 = int(body.indexOf(u';', s1 + 1));
            const int sl = int(body.lastIndexOf(u';'));
            const int seq = body.left(s1).toInt();
            const QString name = body.mid(s1 + 1, s2 - s1 - 1);
            const QString params = s2 < sl ? body.mid(s2 + 1, sl - s2 - 1) : QString();
            QString reply;
            {
                // The frame is recorded before the answer leaves, so a test that has its answer
                // also finds the frame in frames(). The lock ends before the write, which may
                // block.
                std::lock_guard<std::mutex> l(m_mutex);
                m_frames << frame;
                // A silent printer still records what it received but sends nothing back.
                if (m_silent)
                    continue;
                reply = handle(seq, name, parseParams(params));
            }
            const QByteArray bytes = reply.toLatin1();
            ssize_t done = 0;
            // write() may accept only part of the bytes, so the remainder is sent in further
            // rounds. On an error the rest of the answer is dropped.
            while (done < bytes.size()) {
                const ssize_t w = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
                if (w <= 0)
                    break;
                done += w;
            }
        }
    }
}

// The added 1 stands for the opening brace. Sequence 5, code 0 and "ValorInteiro=12" make a head
// of 19 characters, so the length sent is 20.
QString FiscNetSimulator::answer(int seq, int code, const QString& params) const
{
    const QString head = QString::number(seq) + u';' + QString::number(code) + u';' + params;
    return u'{' + head + u';' + QString::number(head.size() + 1) + u'}';
}

QString FiscNetSimulator::error(int seq, int code, const QString& name, const QString& circ) const
{
    return answer(seq, code, QStringLiteral("NomeErro=") + quoted(name) + QStringLiteral(" Circunstancia=") + quoted(circ));
}

// Must be called with m_mutex held. m_estado is 1 when no document is open, 2 while a fiscal
// coupon takes items, 4 after a subtotal adjustment or part payment and 8 once it is paid. It is
// 64 in a credit/debit or management document and 128 in a non-fiscal coupon. A refused command
// leaves the state as it was.
QString FiscNetSimulator::handle(int seq, const QString& name, const QMap<QString, QString>& p)
{
    // Planned failures come before everything else, so the command has no effect on the model.
    // take() removes the entry, and the next try runs normally.
    if (m_failNext.contains(name)) {
        const auto f = m_failNext.take(name);
        return error(seq, f.first, f.second, QStringLiteral("Erro programado"));
    }
    // Without paper just these commands fail. Register reads are still answered.
    static const QStringList printing = {QStringLiteral("AbreCupomFiscal"), QStringLiteral("VendeItem"),
                                         QStringLiteral("PagaCupom"), QStringLiteral("EncerraDocumento"),
                                         QStringLiteral("ImprimeTexto"), QStringLiteral("EmiteReducaoZ")};
    if (m_paperOut && printing.contains(name))
        return error(seq, 7004, QStringLiteral("ErroMFDSemPapel"), QStringLiteral("Fim do papel"));
    auto sequencia = [&] {
        return error(seq, 8007, QStringLiteral("ErroCMDForaDeSequencia"), QStringLiteral("Comando fora de sequencia"));
    };
    Money couponTotal = m_subtotalAdj;
    for (const Item& i : m_items)
        couponTotal += i.total;

    if (name == u"LeTexto") {
        const QString reg = p.value(QStringLiteral("NomeTexto"));
        if (!m_texts.contains(reg))
            return error(seq, 11002, QStringLiteral("ErroProtNomeRegistrador"), reg);
        return answer(seq, 0, QStringLiteral("ValorTexto=") + quoted(m_texts.value(reg)));
    }
    if (name == u"LeInteiro") {
        const QString reg = p.value(QStringLiteral("NomeInteiro"));
        int v;
        if (m_integers.contains(reg)) v = m_integers.value(reg);   // a test's override
        else if (reg == u"EstadoFiscal") v = m_estado;
        else if (reg == u"COO") v = m_coo;
        else if (reg == u"CRZ") v = m_crz;
        else if (reg == u"CRO") v = m_cro;
        else if (reg == u"ContadorDocUltimoItemVendido") v = int(m_items.size());
        else return error(seq, 11002, QStringLiteral("ErroProtNomeRegistrador"), reg);
        return answer(seq, 0, QStringLiteral("ValorInteiro=") + QString::number(v));
    }
    if (name == u"LeIndicador") {
        // the indicators a test did not set are off
        const QString reg = p.value(QStringLiteral("NomeIndicador"));
        const int v = m_integers.value(reg, 0);
        // arg() fills both places marked %1, so the number and the text are the same value.
        return answer(seq, 0, QStringLiteral("ValorNumericoIndicador=%1 ValorTextoIndicador=\"%1\"").arg(v));
    }
    if (name == u"LeData") {
        // the printer's dates: a test's text, else the computer's day
        const QString reg = p.value(QStringLiteral("NomeData"));
        const QString d = m_texts.contains(reg) ? m_texts.value(reg) : QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        return answer(seq, 0, QStringLiteral("ValorData=#") + d + u'#');
    }
    if (name == u"LeMoeda") {
        const QString reg = p.value(QStringLiteral("NomeDadoMonetario"));
        Money v;
        if (m_moneyTexts.contains(reg))
            return answer(seq, 0, QStringLiteral("ValorMoeda=") + m_moneyTexts.value(reg));
        // The prefix up to "[" is 22 characters long, so "TotalDiaValorAliquota[3]" leaves "3]",
        // and dropping the bracket gives rate 3. A rate without sales reads as zero.
        if (reg == u"TotalDocLiquido") v = couponTotal;
        else if (reg == u"TotalDocValorPago") v = m_paid;
        else if (reg == u"GT") v = m_gt;
        else if (reg == u"TotalDiaVendaBruta") v = m_dayGross;
        else if (reg.startsWith(u"TotalDiaValorAliquota[")) v = m_aliquotaTotals.value(reg.mid(22).chopped(1).toInt());
        else return error(seq, 11002, QStringLiteral("ErroProtNomeRegistrador"), reg);
        return answer(seq, 0, QStringLiteral("ValorMoeda=") + moneyText(v));
    }
    if (name == u"LeAliquota") {
        // A missing or unreadable code becomes 0 through toInt(), which is itself a loaded rate.
        const int i = p.value(QStringLiteral("CodAliquotaProgramavel")).toInt();
        if (!m_aliquotas.contains(i))
            return error(seq, 8017, QStringLiteral("ErroCMDAliquotaNaoCarregada"), QString::number(i));
        const auto a = m_aliquotas.value(i);
        return answer(seq, 0, QStringLiteral("AliquotaICMS=") + (a.second ? u't' : u'f')
                                  + QStringLiteral(" CodAliquotaProgramavel=") + QString::number(i)
                                  + QStringLiteral(" PercentualAliquota=") + moneyText(a.first));
    }
    if (name == u"LeMeioPagamento") {
        const int i = p.value(QStringLiteral("CodMeioPagamentoProgram")).toInt();
        if (!m_meios.contains(i))
            return error(seq, 8035, QStringLiteral("ErroCMDFormaPagamentoIndefinida"), QString::number(i));
        return answer(seq, 0, QStringLiteral("CodMeioPagamentoProgram=") + QString::number(i)
                                  + QStringLiteral(" NomeMeioPagamento=") + quoted(m_meios.value(i))
                                  + QStringLiteral(" PermiteVinculado=") + (i == -2 ? u'f' : u't'));
    }
    if (name == u"AbreCupomFiscal") {
        if (m_estado != 1)
            return sequencia();
        // Opening a coupon takes a new COO and clears what the previous document left in items,
        // adjustment and payments.
        m_estado = 2;
        ++m_coo;
        m_items.clear();
        m_subtotalAdj = m_paid = Money();
        return answer(seq, 0, QString());
    }
    if (name == u"VendeItem") {
        if (m_estado != 2)
            return sequencia();
        Item it;
        it.aliquota = p.value(QStringLiteral("CodAliquota")).toInt();
        it.codigo = p.value(QStringLiteral("CodProduto"));
        it.nome = p.value(QStringLiteral("NomeProduto"));
        it.preco = parseValue(p.value(QStringLiteral("PrecoUnitario")));
        it.quantidade = parseValue(p.value(QStringLiteral("Quantidade")));
        // The total is cut to cents, not rounded: 1,99 times 0,333 gives 0,66.
        it.total = it.preco.mul(it.quantidade).truncated(2);
        // Negative codes need no entry in the rate table. The check comes before the item is
        // stored, so a refused item does not count.
        if (it.aliquota >= 0 && !m_aliquotas.contains(it.aliquota))
            return error(seq, 8017, QStringLiteral("ErroCMDAliquotaNaoCarregada"), QString::number(it.aliquota));
        m_items << it;
        return answer(seq, 0, QStringLiteral("NumItem=") + QString::number(m_items.size()));
    }
    if (name == u"AcresceSubtotal") {
        if (m_estado != 2 && m_estado != 4)
            return sequencia();
        // The adjustment is replaced, not added up, and Cancelar=t sets it back to zero. A
        // negative amount is a discount. State 4 then shuts out further VendeItem commands.
        m_subtotalAdj = p.value(QStringLiteral("Cancelar")) == u"t" ? Money()
                                                                   : parseValue(p.value(QStringLiteral("ValorAcrescimo")));
        m_estado = 4;
        return answer(seq, 0, QString());
    }
    if (name == u"PagaCupom") {
        if (m_estado != 2 && m_estado != 4 && m_estado != 128)
            return sequencia();
        const int meio = p.value(QStringLiteral("CodMeioPagamento")).toInt();
        if (!m_meios.contains(meio))
            return error(seq, 8035, QStringLiteral("ErroCMDFormaPagamentoIndefinida"), QString::number(meio));
        m_paid += parseValue(p.value(QStringLiteral("Valor")));
        // With a total of 10, a payment of 6 leads to state 4 and another 4 leads to state 8,
        // after which more payments are refused. A non-fiscal coupon stays in 128, so
        // EncerraDocumento compares the amounts itself.
        if (m_estado != 128)
            m_estado = m_paid >= couponTotal ? 8 : 4;
        return answer(seq, 0, QString());
    }
    if (name == u"ImprimeTexto")
        return answer(seq, 0, QString());
    if (name == u"EncerraDocumento") {
        if (m_estado == 2 || m_estado == 4)
            return error(seq, 8051, QStringLiteral("ErroCMDPagamentoIncompleto"), QStringLiteral("Falta pagamento"));
        if (m_estado == 128 && m_paid < couponTotal)
            return error(seq, 8051, QStringLiteral("ErroCMDPagamentoIncompleto"), QStringLiteral("Falta pagamento"));
        // Only a paid fiscal coupon enters the totals. The grand total and day total include the
        // subtotal adjustment, while the totals per rate add up the bare items: an item of 10 with
        // -1 adds 9 to the former and 10 to its rate.
        if (m_estado == 8) {
            m_gt += couponTotal;
            m_dayGross += couponTotal;
            for (const Item& i : m_items)
                m_aliquotaTotals[i.aliquota] += i.total;
        }
        m_estado = 1;
        return answer(seq, 0, QString());
    }
    // Accepted in every state. An open coupon has nothing to take back from the totals, because
    // EncerraDocumento is what adds to them.
    if (name == u"CancelaCupom") {
        m_estado = 1;
        m_items.clear();
        return answer(seq, 0, QString());
    }
    if (name == u"EmiteReducaoZ") {
        if (m_estado != 1)
            return sequencia();
        // The day's sums start again from zero, while the grand total m_gt carries on.
        ++m_crz;
        ++m_coo;
        m_dayGross = Money();
        m_aliquotaTotals.clear();
        return answer(seq, 0, QString());
    }
    if (name == u"LeNaoFiscal") {
        const int i = p.value(QStringLiteral("CodNaoFiscal")).toInt();
        static const QMap<int, QString> cnfs = {{0, QStringLiteral("SANGRIA")}, {1, QStringLiteral("SUPRIMENTO")}};
        if (!cnfs.contains(i))
            return error(seq, 8038, QStringLiteral("ErroCMDNaoFiscalIndefinido"), QString::number(i));
        return answer(seq, 0, QStringLiteral("CodNaoFiscal=") + QString::number(i) + QStringLiteral(" NomeNaoFiscal=")
                                  + quoted(cnfs.value(i)));
    }
    if (name == u"AbreCupomNaoFiscal") {
        if (m_estado != 1)
            return sequencia();
        m_estado = 128;
        ++m_coo;
        m_items.clear();
        m_subtotalAdj = m_paid = Money();
        return answer(seq, 0, QString());
    }
    if (name == u"EmiteItemNaoFiscal") {
        if (m_estado != 128)
            return sequencia();
        // The fields are filled by position. The amount goes straight into the total, with rate -1
        // and no unit price, so the coupon total at the top of handle() picks it up.
        Item it{-1, p.value(QStringLiteral("CodNaoFiscal")), QString(), Money(), Money::fromUnits(1),
                parseValue(p.value(QStringLiteral("Valor")))};
        m_items << it;
        return answer(seq, 0, QString());
    }
    if (name == u"AbreCreditoDebito" || name == u"AbreGerencial") {
        if (m_estado != 1)
            return sequencia();
        // In this state neither items nor payments are accepted, and EncerraDocumento closes the
        // document without touching the totals.
        m_estado = 64;
        ++m_coo;
        return answer(seq, 0, QString());
    }
    if (name == u"AvancaPapel" || name == u"CortaPapel")
        return answer(seq, 0, QString());
    if (name == u"EmiteLeituraFitaDetalhe" || name == u"EmiteLeituraMF" || name == u"EmiteLeituraX") {
        // Only Destino=S keeps the report for LeImpressao. The text is copied at this moment, so
        // setPrintText has to be called first.
        if (p.value(QStringLiteral("Destino")) == u"S")
            m_printPending = m_printText;
        return answer(seq, 0, QString());
    }
    if (name == u"LeImpressao") {
        // Hands the report out in pieces of up to 100 characters: 250 characters take three reads,
        // and the fourth answer has no TextoImpressao, which marks the end.
        const QString part = m_printPending.left(100);
        m_printPending = m_printPending.mid(100);
        return answer(seq, 0, part.isEmpty() ? QString() : QStringLiteral("TextoImpressao=") + quoted(part));
    }
    if (name == u"EstornaCreditoDebito")
        return answer(seq, 0, QString());
    // These are acknowledged in any state and change nothing in the model.
    if (name == u"AbreGaveta" || name == u"AcresceItemFiscal" || name == u"EscreveTexto")
        return answer(seq, 0, QString());
    return error(seq, 1002, QStringLiteral("ComandoInexistente"), name);
}
