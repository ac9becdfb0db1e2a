#include "devices/till/Bemafi32.h"

Bemafi32::Bemafi32(SimulatedPrinter& printer)
    : FiLibrary(printer, QStringLiteral("Bematech_FI_"), QStringLiteral("BEMATECH"))
{
}

int Bemafi32::AcrescimoDescontoItemMFD(const QString& item, const QString& kind, const QString& type,
                                       const QString& value)
{
    record(QStringLiteral("AcrescimoDescontoItemMFD"), {item, kind, type, value});
    bool ok = false;
    const int n = item.toInt(&ok);
    const auto v = makertexts::cents(value);
    if (!ok || kind != u"D" || type != u"$" || !v)
        return m_codes.invalid;
    return code(m_printer.discountItem(n, *v));
}

int Bemafi32::EfetuaFormaPagamentoDescricaoForma(const QString& form, const QString& value,
                                                 const QString& description)
{
    return payInCents(QStringLiteral("EfetuaFormaPagamentoDescricaoForma"), {form, value, description}, form, value);
}

int Bemafi32::RetornoImpressora(int& ack, int& st1, int& st2)
{
    record(QStringLiteral("RetornoImpressora"));
    const auto s = m_printer.load();
    if (!s.online) {
        ack = st1 = st2 = 0;
        return m_codes.offline;
    }
    ack = s.ack;
    st1 = s.st1 | (s.paperOut ? 0x80 : 0);
    st2 = s.st2;
    return m_codes.done;
}

int Bemafi32::FinalizaModoTEF()
{
    record(QStringLiteral("FinalizaModoTEF"));
    return m_codes.done;
}

int Bemafi32::DadosUltimaReducao(QString& data)
{
    return read(QStringLiteral("DadosUltimaReducao"), [&](const SimulatedPrinter::State& s) {
        data = makertexts::lastReductionRecord(s);
    });
}
