#include "backoffice/sales/TdtmVenda.h"

#include "backoffice/sales/DocumentNumbering.h"
#include "core/Counters.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"

namespace {

// Dates of the key compared as instants, whichever way they were stored.
QString sameInstant(const db::Dialect& d, const QString& column)
{
    return d.isPostgres() ? column + QStringLiteral(" = ?") : QStringLiteral("julianday(") + column + QStringLiteral(") = julianday(?)");
}

QString documentWhere(const db::Dialect& d)
{
    return QStringLiteral("Numnfi = ? AND Codloj = ? AND Status = ? AND ") + sameInstant(d, QStringLiteral("Dtanfi"));
}

QList<QSqlRecord> rowsOf(QSqlDatabase db, const QString& sql, const QVariantList& params) { return db::fetchAll(db, sql, params); }

} // namespace

TdtmVenda::TdtmVenda(TNucleo& nucleo) : m_nucleo(nucleo), m_log(nucleo) {}

TdtmVenda::TdtmVenda(TNucleo& nucleo, QSqlDatabase connection)
    : m_nucleo(nucleo), m_connection(connection), m_ownConnection(true), m_log(nucleo)
{
}

QSqlDatabase TdtmVenda::connection() const { return m_ownConnection ? m_connection : m_nucleo.conexao().GetAdoConnection(); }

void TdtmVenda::log(const QString& system, const QString& user, const QString& text) { m_log.WriteSystemLog(system, user, text); }

// ---------------------------------------------------------------- numbering

void TdtmVenda::AssignNextDocumentNumber(const QString& store, const QString& terminal, const QString& year, int status,
                                         QString& number)
{
    if (m_nucleo.parametro().GetModoCaixa() != 0)
        NextStoreNumber(store, year, status, number);
    else
        NextTerminalNumber(store, terminal, year, status, number);
}

void TdtmVenda::NextStoreNumber(const QString& store, const QString& year, int status, QString& number)
{
    number = salesnumbers::NextStoreNumber(connection(), store, year, status);
}

void TdtmVenda::NextTerminalNumber(const QString& store, const QString& terminal, const QString& year, int status,
                                   QString& number)
{
    number = salesnumbers::NextTerminalNumber(connection(), store, terminal, year, status);
}

// ---------------------------------------------------------------- document lock

QString TdtmVenda::DocumentOpenElsewhereText()
{
    return QStringLiteral("Documento aberto em outro Aplicativo do sistema! Verifique antes de continuar.");
}

void TdtmVenda::MarkDocumentOpen(const QString& store, const QString& number, const QDateTime& date, int status,
                                 const QString& user, const QString& system, const QString& auditText)
{
    QSqlDatabase d = connection();
    db::exec(d, QStringLiteral("UPDATE Notven SET NotaAberta = 1 WHERE ") + documentWhere(db::Dialect::of(d)),
             {number, store, status, date});
    log(system, user, auditText);
}

bool TdtmVenda::ReadDocumentOpenFlag(const QString& store, const QString& number, const QDateTime& date, int status,
                                     const QString& user, const QString& system, const QString& auditText)
{
    bool open = false;
    try {
        QSqlDatabase d = connection();
        open = db::scalar(d, QStringLiteral("SELECT NotaAberta FROM Notven WHERE ") + documentWhere(db::Dialect::of(d)),
                          {number, store, status, date})
                   .toInt()
               == 1;
    } catch (const db::Error&) {
        open = false;
    }
    log(system, user, auditText);
    return open;
}

bool TdtmVenda::OpenDocumentExclusive(const QString& store, const QString& number, const QDateTime& date, int status,
                                      const QString& user, const QString& system, const QString& auditText)
{
    QSqlDatabase d = connection();
    // test and mark in one statement: of two programs only one changes the row
    const int taken = db::execAffected(d,
                                       QStringLiteral("UPDATE Notven SET NotaAberta = 1 WHERE coalesce(NotaAberta, 0) = 0 AND ")
                                           + documentWhere(db::Dialect::of(d)),
                                       {number, store, status, date});
    log(system, user, auditText);
    if (taken == 0) {
        prompts::warning(DocumentOpenElsewhereText());
        return false;
    }
    return true;
}

void TdtmVenda::ReleaseDocument(const QString& store, const QString& number, const QDateTime& date, int status)
{
    QSqlDatabase d = connection();
    db::exec(d, QStringLiteral("UPDATE Notven SET NotaAberta = 0 WHERE ") + documentWhere(db::Dialect::of(d)),
             {number, store, status, date});
}

// ---------------------------------------------------------------- work lines

int TdtmVenda::CountCartLines(const QString& terminal, const QString& session, const QString& troca)
{
    return db::scalar(connection(),
                      QStringLiteral("SELECT COUNT(*) FROM Orc2 WHERE terminal = ? AND sessao = ? AND troca = ? AND "
                                     "coalesce(deletado, 0) = 0"),
                      {terminal, session, troca})
        .toInt();
}

void TdtmVenda::PurgeEmptyCartLines(const QString& terminal, const QString& session)
{
    QSqlDatabase d = connection();
    db::Transaction t(d);
    db::exec(d, QStringLiteral("DELETE FROM Orc2 WHERE codprd IS NULL"));
    db::exec(d, QStringLiteral("DELETE FROM Orc2 WHERE terminal = ? AND sessao = ? AND codprd = ''"), {terminal, session});
    t.commit();
}

Money TdtmVenda::GetCartTotal(const QString& terminal, const QString& session, const QString& troca, const QString& mode)
{
    PurgeEmptyCartLines(terminal, session);
    if (CountCartLines(terminal, session, troca) == 0)
        return Money();
    const QString live = QStringLiteral(" FROM Orc2 WHERE terminal = ? AND sessao = ? AND troca = ? AND coalesce(deletado, 0) = 0");
    const QVariantList params{terminal, session, troca};
    try {
        if (mode == QStringLiteral("B")) {
            // each line's price x quantity rounded to cents before adding
            Money sum;
            for (const QSqlRecord& r : rowsOf(connection(), QStringLiteral("SELECT PrecoPed, qtdped") + live, params))
                sum += Money::fromDb(r.value(0)).mul(Money::fromDb(r.value(1))).round2();
            return sum;
        }
        if (mode == QStringLiteral("L")) {
            const QVariant v = db::scalar(connection(), QStringLiteral("SELECT SUM(vlrtot)") + live, params);
            return v.isNull() ? Money() : Money::fromDb(v);
        }
    } catch (const db::Error&) {
    }
    return Money();
}

Money TdtmVenda::GetCartSaleTotal(const QString& terminal, const QString& session)
{
    const Money sold = GetCartTotal(terminal, session, QStringLiteral("S"), QStringLiteral("B"));
    m_exchangeSale = GetCartTotal(terminal, session, QStringLiteral("E"), QStringLiteral("B")).isPositive();
    return sold;
}

// ---------------------------------------------------------------- temporary payments

int TdtmVenda::OpenSessionPayments(const QString& terminal, const QString& session)
{
    m_payments.rows = rowsOf(connection(),
                             QStringLiteral("SELECT * FROM tbPagamento WHERE idTerminal = ? AND idSessao = ? ORDER BY Item"),
                             {terminal, session});
    m_payments.last();
    return m_payments.count();
}

void TdtmVenda::ClearSessionPayments(const QString& terminal, const QString& session)
{
    db::exec(connection(), QStringLiteral("DELETE FROM tbPagamento WHERE idTerminal = ? AND idSessao = ?"), {terminal, session});
    OpenSessionPayments(terminal, session);
}

void TdtmVenda::DeleteSessionPaymentsOfForm(const QString& terminal, const QString& session, const QString& form)
{
    db::exec(connection(), QStringLiteral("DELETE FROM tbPagamento WHERE idTerminal = ? AND idSessao = ? AND Codope = ?"),
             {terminal, session, form});
    OpenSessionPayments(terminal, session);
}

Money TdtmVenda::SumTemporaryPayments(const QString& terminal, const QString& session)
{
    try {
        const QVariant v = db::scalar(connection(), QStringLiteral("SELECT SUM(Vlrpag) FROM tbPagamento WHERE idTerminal = ? AND idSessao = ?"),
                                      {terminal, session});
        return v.isNull() ? Money() : Money::fromDb(v);
    } catch (const db::Error&) {
        return Money();
    }
}

void TdtmVenda::SetLastPaymentChange(Money change)
{
    m_payments.last();
    const QSqlRecord* r = m_payments.row();
    if (!r)
        return;
    db::exec(connection(), QStringLiteral("UPDATE tbPagamento SET Troco = ? WHERE idTerminal = ? AND idSessao = ? AND Item = ?"),
             {QVariant::fromValue(change), r->value(QStringLiteral("idTerminal")), r->value(QStringLiteral("idSessao")),
              r->value(QStringLiteral("Item"))});
    m_payments.rows[m_payments.current].setValue(QStringLiteral("Troco"), change.toDb());
}

void TdtmVenda::AppendSessionPayment(const QString& terminal, const QString& session, const QString& form,
                                     const QString& customer, const QString& bankCode, const QString& documentNumber,
                                     const QString& agency, const QString& account, Money amount, Money change,
                                     Money standardDiscount, int instalments, int days, int interval,
                                     const QDateTime& firstDue)
{
    QSqlDatabase d = connection();
    {
        db::Transaction t(d);
        // the session's last item, read again under the session's rows
        const int last = db::scalar(d, QStringLiteral("SELECT MAX(Item) FROM tbPagamento WHERE idTerminal = ? AND idSessao = ?"),
                                    {terminal, session})
                             .toInt();
        const int item = last > 0 ? last + 1 : 1;
        db::exec(d,
                 QStringLiteral("INSERT INTO tbPagamento (idTerminal, idSessao, Item, Codope, CodCli, Vlrpag, Troco, DescontoPadrao, "
                                "Dtavct, Qtdprc, Numdia, Intervalo, Codbanco, Numdoc, Agencia, Conta) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {terminal, session, item, form, customer, QVariant::fromValue(amount), QVariant::fromValue(change),
                  QVariant::fromValue(standardDiscount), firstDue, instalments, days, interval, bankCode, documentNumber,
                  agency, account});
        t.commit();
    }
    OpenSessionPayments(terminal, session);
    for (int i = 0; i < m_payments.count(); ++i)
        if (m_payments.rows[i].value(QStringLiteral("Codope")).toString() == form) {
            m_payments.current = i;
            break;
        }
}

// ---------------------------------------------------------------- temporary titles

int TdtmVenda::OpenSessionTitles(const QString& terminal, const QString& session)
{
    m_titles.rows = rowsOf(connection(), QStringLiteral("SELECT * FROM tbTitulo WHERE idTerminal = ? AND idSessao = ? ORDER BY DtaVct, Parc"),
                           {terminal, session});
    m_titles.last();
    return m_titles.count();
}

void TdtmVenda::ClearSessionTitles(const QString& terminal, const QString& session)
{
    db::exec(connection(), QStringLiteral("DELETE FROM tbTitulo WHERE idTerminal = ? AND idSessao = ?"), {terminal, session});
    OpenSessionTitles(terminal, session);
}

void TdtmVenda::DeleteSessionTitlesOfForm(const QString& terminal, const QString& session, const QString& form)
{
    db::exec(connection(), QStringLiteral("DELETE FROM tbTitulo WHERE idTerminal = ? AND idSessao = ? AND Codope = ?"),
             {terminal, session, form});
    OpenSessionTitles(terminal, session);
}

void TdtmVenda::AppendSessionTitle(const QString& terminal, const QString& session, const QString& form, const QString& customer,
                                   const QString& instalment, const QString& bankCode, const QString& documentNumber,
                                   const QString& agency, const QString& account, const QString& cardNumber,
                                   const QString& cardValidity, const QString& authorisation, const QString& batch,
                                   const QString& note, Money value, Money netValue, const QDateTime& due)
{
    db::exec(connection(),
             QStringLiteral("INSERT INTO tbTitulo (idTerminal, idSessao, Codope, Codcli, Parc, CodBanco, Numdoc, Agencia, Conta, "
                            "NumeroCartao, SegurancaCartao, ValidadeCartao, AutorizacaoCartao, LoteCartao, Observacao, ValParc, "
                            "ValLiq, DtaVct) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?)"),
             {terminal, session, form, customer, instalment, bankCode, documentNumber, agency, account, cardNumber, cardValidity,
              authorisation, batch, note, QVariant::fromValue(value), QVariant::fromValue(netValue), due});
    OpenSessionTitles(terminal, session);
    for (int i = 0; i < m_titles.count(); ++i)
        if (m_titles.rows[i].value(QStringLiteral("Codope")).toString() == form) {
            m_titles.current = i;
            break;
        }
}

// ---------------------------------------------------------------- loyalty ledger

Money TdtmVenda::GetLoyaltyBalance(const QString& customer)
{
    const auto r = db::fetchOne(connection(),
                                QStringLiteral("SELECT vlrFinal FROM tbClienteFidelidade WHERE idCliente = ? "
                                               "ORDER BY Datalan DESC, Datadoc DESC LIMIT 1"),
                                {customer});
    return r ? Money::fromDb(r->value(0)).round2() : Money();
}

void TdtmVenda::GetLastLoyaltyEntryNumber(const QString& customer, QString& number)
{
    try {
        const QVariant v = db::scalar(connection(), QStringLiteral("SELECT MAX(idLan) FROM tbClienteFidelidade WHERE idCliente = ?"),
                                      {customer});
        number = v.isNull() ? QString() : v.toString();
    } catch (const db::Error&) {
        number.clear();
    }
}

void TdtmVenda::NextLoyaltyEntryNumber(const QString& customer, QString& number)
{
    QString last;
    GetLastLoyaltyEntryNumber(customer, last);
    bool ok = false;
    const qint64 n = last.toLongLong(&ok);
    if (last > QStringLiteral("0000000000") && ok)
        number = QString::number(n + 1).rightJustified(10, QLatin1Char('0'));
    else
        number = QStringLiteral("0000000001");
}

QString TdtmVenda::PlainDecimal(Money m)
{
    QString t = m.toDecimalString(4);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    t.replace(QLatin1Char('.'), numberSeparators().decimal);
    return t;
}

void TdtmVenda::PostLoyaltyEntry(const QString& company, const QString& customer, const QString& document,
                                 const QString& description, const QDateTime& documentDate, Money credit, Money debit,
                                 const QString& user, const QString& system)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    QString idLan;
    {
        db::Transaction t(d);
        counters::lock(d, QStringLiteral("tbClienteFidelidade"), customer);
        NextLoyaltyEntryNumber(customer, idLan);
        const Money initial = GetLoyaltyBalance(customer);
        const Money c = credit.round2();
        const Money b = debit.round2();
        db::exec(d,
                 QStringLiteral("INSERT INTO tbClienteFidelidade (idLan, Datalan, idEmpresa, idCliente, idDoc, Datadoc, Descricao, "
                                "vlrInicial, vlrCredito, vlrDebito, vlrFinal, nmResponsavel) VALUES (?, ")
                     + x.currentDateTime() + QStringLiteral(", ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {idLan, company, customer, document, documentDate, description, QVariant::fromValue(initial),
                  QVariant::fromValue(c), QVariant::fromValue(b), QVariant::fromValue((initial + c - b).round2()), user});
        t.commit();
    }
    log(system, user,
        QStringLiteral("Ins. Lançamentos de Fidelidade para Revendedor - Emp.: ") + company + QStringLiteral(" Revendedor:") + customer
            + QStringLiteral(" Vlr Deb: ") + PlainDecimal(debit) + QStringLiteral(" Vlr Cred: ") + PlainDecimal(credit)
            + QStringLiteral(" NumLan:") + idLan + QStringLiteral(" Desc:") + description);
}
