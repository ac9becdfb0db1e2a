#include "backoffice/registers/Tdmclientes.h"

#include "core/Counters.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

Tdmclientes::Tdmclientes(TNucleo& nucleo) : m_nucleo(nucleo) {}

Tdmclientes::Tdmclientes(TNucleo& nucleo, QSqlDatabase connection)
    : m_nucleo(nucleo), m_connection(connection), m_ownConnection(true)
{
}

QSqlDatabase Tdmclientes::connection() const { return m_ownConnection ? m_connection : m_nucleo.conexao().GetAdoConnection(); }

namespace {

// The digits as a number; -1 when the text is empty or holds anything else.
qint64 numberOf(const QVariant& v)
{
    const QString t = v.isNull() ? QString() : v.toString().trimmed();
    if (t.isEmpty())
        return -1;
    for (QChar c : t)
        if (!c.isDigit())
            return -1;
    return t.toLongLong();
}

} // namespace

QString Tdmclientes::nextCode(const QString& key, const QString& prefix, const std::function<qint64()>& highest, int width,
                              bool prefixOnFallback)
{
    QSqlDatabase d = connection();
    db::Transaction t(d);
    const qint64 last = counters::lock(d, QStringLiteral("Clientes"), key);
    const qint64 top = highest();
    const qint64 n = std::max(last, std::max<qint64>(top, 0)) + 1;
    counters::set(d, QStringLiteral("Clientes"), key, n);
    t.commit();
    if (top < 0 && last == 0 && !prefixOnFallback)
        return QStringLiteral("0000000001");
    return prefix + QString::number(n).rightJustified(width, QLatin1Char('0'));
}

QString Tdmclientes::NextStoreCustomerCode(const QString& prefix)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    return nextCode(QStringLiteral("loja|") + prefix, prefix,
                    [&] {
                        return numberOf(db::scalar(d,
                                                   QStringLiteral("SELECT MAX(") + x.ciOrder(QStringLiteral("substr(Codcli, 3, 8)"))
                                                       + QStringLiteral(") FROM Clientes WHERE substr(Codcli, 1, 2) = ?"),
                                                   {prefix}));
                    },
                    8, true);
}

QString Tdmclientes::NextCustomerCode(const QString& prefix)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    return nextCode(QStringLiteral("geral|") + prefix, prefix,
                    [&] {
                        return numberOf(db::scalar(d, QStringLiteral("SELECT MAX(") + x.ciOrder(QStringLiteral("substr(Codcli, 1, 10)"))
                                                          + QStringLiteral(") FROM Clientes")));
                    },
                    8, false);
}

Money Tdmclientes::GetBonusBalance(const QString& customer)
{
    try {
        const auto r = db::fetchOne(connection(),
                                    QStringLiteral("SELECT vlrFinal FROM tbClienteBonus WHERE idCliente = ? ORDER BY idLan DESC LIMIT 1"),
                                    {customer});
        return r && !r->value(0).isNull() ? Money::fromDb(r->value(0)) : Money();
    } catch (const db::Error&) {
        return Money();
    }
}

Money Tdmclientes::GetCreditLimit(const QString& customer)
{
    try {
        const QVariant v = db::scalar(connection(), QStringLiteral("SELECT LimiteCred FROM Clientes WHERE Codcli = ?"), {customer});
        return v.isNull() ? Money() : Money::fromDb(v);
    } catch (const db::Error&) {
        return Money();
    }
}

Money Tdmclientes::debt(const QString& flag, const QString& customer, bool checkByNumber)
{
    try {
        QSqlDatabase d = connection();
        const QString kindTitles = QStringLiteral("SELECT c0.%1 FROM tbContas00 c0 JOIN Operac o ON (o.Codope = c0.Codope) "
                                                  "JOIN Tipcrd t ON (t.CODTIP = o.Codtip) WHERE t.")
                                   + flag + QStringLiteral(" = 1");
        Money total;
        db::Transaction tx(d);
        bool titles = true;
        if (checkByNumber)
            titles = db::scalar(d,
                                QStringLiteral("SELECT COUNT(*) FROM tbContas01 WHERE Codcli = ? AND Status = 0 AND Numtit IN (")
                                    + kindTitles.arg(QStringLiteral("Numtit")) + QStringLiteral(")"),
                                {customer})
                         .toLongLong()
                     > 0;
        if (titles) {
            const QString key = checkByNumber ? QStringLiteral("idxcr0") : QStringLiteral("Numtit");
            const QVariant open = db::scalar(d,
                                             QStringLiteral("SELECT SUM(coalesce(Vlrtot, 0) - coalesce(Vlrpag, 0)) FROM tbContas01 "
                                                            "WHERE Codcli = ? AND Status = 0 AND ")
                                                 + key + QStringLiteral(" IN (") + kindTitles.arg(key) + QStringLiteral(")"),
                                             {customer});
            if (!open.isNull())
                total += Money::fromDb(open);
        }
        const db::Dialect x = db::Dialect::of(d);
        const QString sameDay = x.isPostgres() ? QStringLiteral("n.Dtanfi = r.Dtanfi") : QStringLiteral("julianday(n.Dtanfi) = julianday(r.Dtanfi)");
        const QVariant unbilled =
            db::scalar(d,
                       QStringLiteral("SELECT SUM(r.valparc) FROM tbContasReceber r JOIN Operac o ON (o.Codope = r.codope) "
                                      "JOIN Tipcrd t ON (t.CODTIP = o.Codtip) JOIN Notven n ON (n.Numnfi = r.Numnfi AND n.Codloj = r.Codloj AND ")
                           + sameDay
                           + QStringLiteral(" AND n.Status = 1) WHERE r.Codcli = ? AND coalesce(r.Faturado, 0) = 0 AND t.") + flag
                           + QStringLiteral(" = 1 AND n.Cupom = 1 AND coalesce(n.Cancelado, 0) = 0"),
                       {customer});
        if (!unbilled.isNull())
            total += Money::fromDb(unbilled);
        tx.commit();
        return total;
    } catch (const db::Error&) {
        return Money();
    }
}

Money Tdmclientes::GetOpenAgreementDebt(const QString& customer) { return debt(QStringLiteral("TipConv"), customer, false); }

Money Tdmclientes::GetOpenStoreCreditDebt(const QString& customer)
{
    if (customer.trimmed().isEmpty())
        return Money();
    return debt(QStringLiteral("TipCred"), customer, true);
}

Money Tdmclientes::GetOverdueDebt(const QString& customer, const QDate& date)
{
    try {
        QSqlDatabase d = connection();
        const db::Dialect x = db::Dialect::of(d);
        const QVariant v = db::scalar(d,
                                      QStringLiteral("SELECT SUM(coalesce(Vlrtot, 0) - coalesce(Vlrpag, 0)) FROM tbContas01 WHERE Codcli = ? "
                                                     "AND Status = 0 AND ")
                                          + x.dateOf(QStringLiteral("Venc")) + QStringLiteral(" <= ?"),
                                      {customer, date});
        return v.isNull() ? Money() : Money::fromDb(v);
    } catch (const db::Error&) {
        return Money();
    }
}

bool Tdmclientes::exists(const QString& column, const QString& text)
{
    m_qry.rows = db::fetchAll(connection(),
                              QStringLiteral("SELECT codcli, nomcli, end1, ref1, baidados, fon1, fon2, fax FROM Clientes WHERE ") + column
                                  + QStringLiteral(" = ?"),
                              {text});
    m_qry.first();
    return !m_qry.isEmpty();
}

bool Tdmclientes::ExistsCustomerWithCpf(const QString& cpf) { return exists(QStringLiteral("cpf"), cpf); }
bool Tdmclientes::ExistsCustomerWithCnpj(const QString& cnpj) { return exists(QStringLiteral("cgc"), cnpj); }
bool Tdmclientes::ExistsCustomerWithPhone(const QString& phone) { return exists(QStringLiteral("fon1"), phone); }

QString Tdmclientes::FindCustomerCodeByPhone(const QString& phone)
{
    const auto r = db::fetchOne(connection(), QStringLiteral("SELECT codcli FROM Clientes WHERE fon1 = ? ORDER BY codcli LIMIT 1"), {phone});
    return r ? r->value(0).toString() : QString();
}

QString Tdmclientes::FindCustomerCodeByCpf(const QString& cpf)
{
    const auto r = db::fetchOne(connection(), QStringLiteral("SELECT codcli FROM Clientes WHERE CPF = ? ORDER BY codcli LIMIT 1"), {cpf});
    return r ? r->value(0).toString() : QString();
}

void Tdmclientes::InsertQuickCustomer(const QString& code, const QString& name, const QString& phone, const QString& country,
                                      const QString& state, const QString& city, const QString& cpf, const QString& birthDate,
                                      const QString& surname, const QString& style, const QString& facebook,
                                      const QString& instagram, const QString& heardFrom, const QString& email)
{
    const bool monthFirst = m_nucleo.parametro().GetGeralPadraoConfigWin();
    auto piece = [&](int from, int length) {
        bool ok = false;
        const int v = birthDate.mid(from, length).trimmed().toInt(&ok);
        if (!ok)
            throw std::invalid_argument("Data de nascimento inválida: " + birthDate.toStdString());
        return v;
    };
    const int first = piece(0, 2), second = piece(3, 2), year = piece(6, 4);
    const int day = monthFirst ? second : first;
    const int month = monthFirst ? first : second;
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    db::exec(d,
             QStringLiteral("INSERT INTO Clientes (codcli, nomcli, fon1, idPais, idEstado, idCidade, CPF, Sobrenome, Estilo, Facebook, "
                            "Instagram, ComoConheceu, Email, Tipcli, dtacad, dtaatu, Diaanv, Mesanv, Anoanv) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ")
                 + x.currentDateTime() + QStringLiteral(", ") + x.currentDateTime() + QStringLiteral(", ?, ?, ?)"),
             {code, name, phone, country.toInt(), state, city, cpf, surname, style, facebook, instagram, heardFrom, email, day, month,
              year});
}

QString Tdmclientes::GetFirstCustomerCode()
{
    QSqlDatabase d = connection();
    const QVariant v = db::scalar(d, QStringLiteral("SELECT MIN(") + db::Dialect::of(d).ciOrder(QStringLiteral("Codcli")) + QStringLiteral(") FROM Clientes"));
    return v.isNull() ? QString() : v.toString();
}

void Tdmclientes::OpenCustomerAccount(const QString& customer)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    const QString late = x.daysBetween(QStringLiteral("Venc"), QStringLiteral("Dtapag"));
    m_receivables.rows = db::fetchAll(d,
                                      QStringLiteral("SELECT DISTINCT idxcr1 AS idxCR1, NumLote AS numlote, NumParc AS numparc, Venc AS venc, Dtapag AS dtapag, "
                                                     "Vlrpag, Saldo AS saldo, Valor AS valor, Status AS stcf, CASE WHEN Dtapag IS NOT NULL AND Status = 1 THEN ")
                                          + late + QStringLiteral(" ELSE DiasAtrazo END AS DiasAtrazo FROM tbContas01 WHERE Codcli = ? ORDER BY venc, numlote, numparc"),
                                      {customer});
    m_receivables.first();
    OpenTitlePayments(m_receivables.value(QStringLiteral("idxCR1")).toLongLong());
    const QString open = QStringLiteral("(coalesce(Valor, 0) - coalesce(Desconto, 0) + (coalesce(TotJuros, 0) + coalesce(Protesto, 0)))");
    m_total.rows = db::fetchAll(d,
                                QStringLiteral("SELECT COUNT(*) AS TParc, SUM") + open + QStringLiteral(" AS TTitulos, SUM(Vlrpag) AS Tpago, "
                                               "SUM(Valor) / NULLIF(COUNT(*), 0) AS MTitulos, SUM(DiasAtrazo) AS TAtrasos, MAX(DiasAtrazo) AS MaxAtraso "
                                               "FROM tbContas01 WHERE Codcli = ?"),
                                {customer});
    m_total.first();
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime yesterday = now.addDays(-1);
    const QString dueDays = x.daysBetween(QStringLiteral("Venc"), QStringLiteral("?"));
    m_late.rows = db::fetchAll(d,
                               QStringLiteral("SELECT COUNT(*) AS Tparc, SUM(") + open + QStringLiteral(" - coalesce(Vlrpag, 0)) AS TTitulos, SUM(") + dueDays
                                   + QStringLiteral(" - 1) / NULLIF(COUNT(*), 0) AS MAtraso FROM tbContas01 WHERE Codcli = ? AND Status = 0 AND Venc <= ?"),
                               {now, customer, yesterday});
    m_late.first();
    m_paid.rows = db::fetchAll(d,
                               QStringLiteral("SELECT COUNT(*) AS Tparc, SUM(Vlrpag) AS TPago, SUM(DiasAtrazo) / NULLIF(COUNT(*), 0) AS MAtraso "
                                              "FROM tbContas01 WHERE Codcli = ? AND Vlrpag > 0"),
                               {customer});
    m_paid.first();
    m_due.rows = db::fetchAll(d,
                              QStringLiteral("SELECT COUNT(*) AS Tparc, SUM(") + open + QStringLiteral(" - coalesce(Vlrpag, 0)) AS TTitulos, SUM(") + dueDays
                                  + QStringLiteral(") / NULLIF(COUNT(*), 0) AS MAtraso FROM tbContas01 WHERE Codcli = ? AND Status = 0 AND Venc >= ?"),
                              {now, customer, yesterday});
    m_due.first();
    // the ledgers: a failure of either leaves it empty and the next one runs
    m_bonus = RowSet();
    m_loyalty = RowSet();
    try {
        m_bonus.rows = db::fetchAll(d, QStringLiteral("SELECT * FROM tbClienteBonus WHERE idCliente = ? ORDER BY idLan"), {customer});
        m_bonus.first();
    } catch (const db::Error&) {
    }
    try {
        m_loyalty.rows = db::fetchAll(d, QStringLiteral("SELECT * FROM tbClienteFidelidade WHERE idCliente = ? ORDER BY idLan"), {customer});
        m_loyalty.first();
    } catch (const db::Error&) {
    }
}

bool Tdmclientes::MoveReceivable(int row)
{
    if (row < 0 || row >= m_receivables.count())
        return false;
    m_receivables.current = row;
    OpenTitlePayments(m_receivables.value(QStringLiteral("idxCR1")).toLongLong());
    return true;
}

void Tdmclientes::OpenTitlePayments(qint64 instalment)
{
    QSqlDatabase d = connection();
    m_payments.rows = db::fetchAll(d,
                                   QStringLiteral("SELECT dtalan, horlan, VlrCredito AS vlrCredito, nmUsuarioInsercao AS nmResponsavel FROM tbMovCaixaEmpresa "
                                                  "WHERE idxcr = ? AND coalesce(Estornado, 0) <> 1 ORDER BY dtalan, horlan"),
                                   {instalment});
    const auto store = db::fetchAll(d,
                                    QStringLiteral("SELECT Dtamov AS dtalan, Hormov AS horlan, Valor AS vlrCredito, Operador AS nmResponsavel FROM tbMovCaixaLoja "
                                                   "WHERE idxcr = ? AND coalesce(Estornado, 0) <> 1 ORDER BY Dtamov, Hormov"),
                                    {instalment});
    m_payments.rows << store;
    m_payments.first();
}
