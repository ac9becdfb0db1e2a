#include "backoffice/finance/TdmFinanceiro.h"

#include "core/DateRange.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "core/TdtmSistema.h"
#include "core/Counters.h"

#include <QTime>

#include <algorithm>
#include <stdexcept>

#include <QSqlRecord>

TdmFinanceiro::TdmFinanceiro(TNucleo& nucleo) : m_nucleo(nucleo) {}

void TdmFinanceiro::UpdateAllDaysLate()
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    const db::Dialect x = db::Dialect::of(d);
    const QString today = x.currentDate();
    // due on or before the day 3650 days ahead: before the start of the day after it
    const QString horizon = x.addDays(today, QStringLiteral("3651"));
    const QString sinceDue = x.daysBetween(QStringLiteral("Venc"), today);
    const QString sincePaid = x.daysBetween(QStringLiteral("Dtapag"), today);
    db::Transaction t(d);
    // open, part-paid
    db::exec(d, QStringLiteral("update tbcontas01 set DiasAtrazo = ") + sinceDue
                    + QStringLiteral(" where Vlrpag > 0 and Venc < ") + horizon + QStringLiteral(" and Status = 0"));
    // open, part-paid after the due date: from the last receipt, never below 0
    db::exec(d, QStringLiteral("update tbcontas01 set DiasAtrazo = (case when ") + sincePaid + QStringLiteral(" < 0 then 0 else ")
                    + sincePaid + QStringLiteral(" end) where Vlrpag > 0 and Status = 0 and Venc < ") + horizon
                    + QStringLiteral(" and Dtapag > Venc"));
    // open, unpaid
    db::exec(d, QStringLiteral("update tbcontas01 set DiasAtrazo = ") + sinceDue
                    + QStringLiteral(" where coalesce(Vlrpag, 0) <= 0 and Venc < ") + horizon + QStringLiteral(" and Status = 0"));
    // settled
    db::exec(d, QStringLiteral("update tbcontas01 set DiasAtrazo = ")
                    + x.daysBetween(QStringLiteral("Venc"), QStringLiteral("Dtapag")) + QStringLiteral(" where Status = 1"));
    t.commit();
}

Money TdmFinanceiro::RateOf(Money value, Money rate, int64_t divisor)
{
    // value and rate carry four decimals each: the product / divisor in cents
    // is value.raw x rate.raw / (divisor x 10^6)
    const __int128 n = static_cast<__int128>(value.raw()) * rate.raw();
    const __int128 den = static_cast<__int128>(divisor) * 1000000;
    __int128 q = n / den;
    const __int128 r = n % den;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    if (twice >= den)
        q += (n < 0) ? -1 : 1;
    return Money::fromCents(static_cast<int64_t>(q));
}

void TdmFinanceiro::UpdateReceivableCharges()
{
    Tparametro& p = m_nucleo.parametro();
    const Money interest = p.GetWJXTaxaPadraoparaRecebimentos();
    const Money fine = p.GetWJXTaxaMultaParaRecebimentos();
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    db::Transaction t(d);
    if (interest.isPositive()) {
        const auto rows = db::fetchAll(
            d, QStringLiteral("select c1.idxcr1, c1.Valor, c1.DiasAtrazo from tbContas01 c1 "
                              "left join tbContas00 c0 on (c0.idxcr0 = c1.idxcr0) "
                              "left join Operac o on (o.CODOPE = c0.Codope) "
                              "left join Tipcrd t on (t.CODTIP = o.CODTIP) "
                              "where c1.DiasAtrazo > 0 and c1.Status = 0 and coalesce(c1.Vlrpag, 0) <= 0 and t.calcularJuros = 1"));
        db::Prepared upd(d, QStringLiteral("update tbContas01 set TotJuros = ? where idxcr1 = ?"));
        for (const QSqlRecord& r : rows) {
            const Money daily = RateOf(Money::fromDb(r.value(1)), interest, 3000);
            upd.exec({QVariant::fromValue(daily * r.value(2).toLongLong()), r.value(0)});
        }
    }
    if (fine.isPositive()) {
        const auto rows = db::fetchAll(d, QStringLiteral("select idxcr1, Valor from tbContas01 where DiasAtrazo > 0 and Status = 0 "
                                                         "and coalesce(Vlrpag, 0) <= 0"));
        db::Prepared upd(d, QStringLiteral("update tbContas01 set Protesto = ? where idxcr1 = ?"));
        for (const QSqlRecord& r : rows)
            upd.exec({QVariant::fromValue(RateOf(Money::fromDb(r.value(1)), fine, 100)), r.value(0)});
    }
    const auto rows = db::fetchAll(d, QStringLiteral("select idxcr1, Valor, Desconto, TotJuros, Protesto, Vlrpag from tbContas01 "
                                                     "where Status = 0 and coalesce(Vlrpag, 0) <= 0"));
    db::Prepared upd(d, QStringLiteral("update tbContas01 set Saldo = ? where idxcr1 = ?"));
    for (const QSqlRecord& r : rows) {
        const Money saldo = Money::fromDb(r.value(1)) - Money::fromDb(r.value(2)) + Money::fromDb(r.value(3))
            + Money::fromDb(r.value(4)) - Money::fromDb(r.value(5));
        upd.exec({QVariant::fromValue(saldo.round2()), r.value(0)});
    }
    t.commit();
}

void TdmFinanceiro::DeleteDocumentReceivables(QSqlDatabase d, const QString& store, const QString& number, const QString& auditText,
                                              const QString& system, const QString& user, const QDateTime& date)
{
    const QString issued = QStringLiteral("dtEmissao = ?");
    const QString company = QStringLiteral("00") + store;
    db::Transaction t(d);
    db::exec(d, QStringLiteral("DELETE FROM tbContasReceber WHERE Numnfi = ? AND Codloj = ? AND Dtanfi = ?"), {number, store, date});
    db::exec(d,
             QStringLiteral("DELETE FROM tbContas01 WHERE idxcr0 IN (SELECT idxcr0 FROM tbContas00 WHERE Codemp = ? AND NumLote = ? AND ")
                 + issued + QStringLiteral(")"),
             {company, number, date});
    db::exec(d, QStringLiteral("DELETE FROM tbContas00 WHERE Codemp = ? AND NumLote = ? AND ") + issued, {company, number, date});
    t.commit();
    TdtmSistema(m_nucleo).WriteSystemLog(system, user, auditText);
}

void TdmFinanceiro::InsertSaleInstallment(const SaleInstallment& i)
{
    const QString card = i.cardNumber.trimmed();
    db::exec(m_nucleo.conexao().GetAdoConnection(),
             QStringLiteral("INSERT INTO tbContasReceber (Numnfi, Dtanfi, Codloj, codope, numparc, valparc, dtavct, codban, agencia, conta, "
                            "numdoc, NumCartao, NumAutorizacao, NumLote, Observacao, Faturado, Codcli) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {i.number, i.date, i.store, i.paymentForm, i.instalment, QVariant::fromValue(i.value), i.due, i.bank, i.agency,
              i.account, i.documentNumber, card.right(4), i.authorisation, i.batch, i.note, i.billed ? 1 : 0, i.customer});
}

void TdmFinanceiro::DeleteSaleInstallments(const QString& number, const QString& store, const QDateTime& date)
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    db::exec(d,
             QStringLiteral("DELETE FROM tbContasReceber WHERE Numnfi = ? AND Codloj = ? AND Dtanfi = ?"),
             {number, store, date});
}

void TdmFinanceiro::GenerateReceivableTitleFromDocument(const QString& store, const QString& number, const QDateTime& date,
                                                        const QString& paymentForm)
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    const db::Dialect x = db::Dialect::of(d);
    const QString company = QStringLiteral("00") + store;
    const QString plan = QStringLiteral(" FROM tbContasReceber WHERE Numnfi = ? AND Codloj = ? AND Codope = ? AND Dtanfi = ?");
    const QVariantList key{number, store, paymentForm, date};
    db::Transaction t(d);
    counters::lock(d, QStringLiteral("tbContas00"), QString());
    qint64 title = db::scalar(d, QStringLiteral("SELECT COALESCE(MAX(idxcr0), 0) FROM tbContas00")).toLongLong() + 1;
    qint64 instalmentId = db::scalar(d, QStringLiteral("SELECT COALESCE(MAX(idxcr1), 0) FROM tbContas01")).toLongLong() + 1;
    qint64 titleNumber = db::scalar(d, QStringLiteral("SELECT COALESCE(MAX(") + x.digitsAsInteger(QStringLiteral("Numtit"))
                                           + QStringLiteral("), 0) FROM tbContas00"))
                             .toLongLong()
        + 1;
    const QList<QSqlRecord> customers = db::fetchAll(
        d,
        QStringLiteral("SELECT Codcli, MIN(dtavct) AS venc, MAX(") + x.digitsAsInteger(QStringLiteral("numparc"))
            + QStringLiteral(") AS parcs, SUM(valparc) AS total") + plan + QStringLiteral(" GROUP BY Codcli ORDER BY ")
            + x.ciOrder(QStringLiteral("Codcli")),
        key);
    for (const QSqlRecord& c : customers) {
        // each customer's title has its own key and number, and its own
        // instalments
        const QVariant customer = c.value(0);
        const QString numtit = QString::number(titleNumber++).rightJustified(10, QLatin1Char('0'));
        const QVariant total = QVariant::fromValue(Money::fromDb(c.value(3)));
        db::exec(d,
                 QStringLiteral("INSERT INTO tbContas00 (idxcr0, Numtit, Codcli, Codemp, Codope, dtEmissao, dtVenc, qtdParc, NumLote, "
                                "Vlrtit, Status, Vlrtot, Codcre) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, '')"),
                 {title, numtit, customer, company, paymentForm, date, db::toDateTime(c.value(1)), c.value(2).toInt(), number, total,
                  total});
        const QList<QSqlRecord> rows = db::fetchAll(
            d,
            QStringLiteral("SELECT numparc, dtavct, valparc, numdoc, codban, agencia, conta") + plan
                + QStringLiteral(" AND COALESCE(Codcli, '') = ? ORDER BY ") + x.digitsAsInteger(QStringLiteral("numparc")),
            key + QVariantList{customer.toString()});
        for (const QSqlRecord& r : rows) {
            const QVariant value = QVariant::fromValue(Money::fromDb(r.value(2)));
            db::exec(d,
                     QStringLiteral("INSERT INTO tbContas01 (idxcr1, idxcr0, Numtit, Codcli, NumParc, Codemp, Venc, Valor, Status, Vlrtot, "
                                    "Saldo, NumLote, Codban, Agencia, Conta, Codcre) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, '')"),
                     {instalmentId++, title, numtit, customer, r.value(0), company, db::toDateTime(r.value(1)), value, value, value,
                      r.value(3), r.value(4), r.value(5), r.value(6)});
        }
        ++title;
    }
    t.commit();
}

int TdmFinanceiro::CountCompanyFinanceRows(QSqlDatabase d, const QString& company)
{
    return db::scalar(d, QStringLiteral("SELECT (SELECT COUNT(*) FROM Duppag WHERE CODEMP = ?) "
                                        "+ (SELECT COUNT(*) FROM tbContas01 WHERE Codemp = ?) "
                                        "+ (SELECT COUNT(*) FROM tbMovCaixaEmpresa WHERE Codemp = ?)"),
                      {company, company, company})
        .toInt();
}

// --- the store cash book of the till --------------------------------------

namespace {

// A value the column cannot hold is refused, never cut.
void requireFits(const QString& what, const QString& value, int width)
{
    if (value.size() > width)
        throw std::invalid_argument(("tbMovCaixaLoja: " + what + " com mais de " + QString::number(width) + " caracteres: " + value)
                                        .toStdString());
}

int idxcrOf(const QVariant& v)
{
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

} // namespace

QString TdmFinanceiro::PostStoreCashMovement(StoreCashMovement m)
{
    if (m.value < Money())
        throw std::invalid_argument("tbMovCaixaLoja: valor negativo");
    if (m.type != u"E" && m.type != u"S")
        throw std::invalid_argument(("tbMovCaixaLoja: tipo de movimento desconhecido: " + m.type).toStdString());
    requireFits(QStringLiteral("empresa"), m.company, 4);
    requireFits(QStringLiteral("observação"), m.note, 120);
    for (const auto& [what, text] : {std::pair{QStringLiteral("operador"), m.operatorName}, {QStringLiteral("responsável"), m.responsible},
                                     {QStringLiteral("caixa"), m.till}, {QStringLiteral("conta"), m.account},
                                     {QStringLiteral("código do operador"), m.operatorId}, {QStringLiteral("operação"), m.paymentForm}})
        requireFits(what, text, 50);
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    db::Transaction t(d);
    // the company's next number: past the counter and past every numeric
    // number already in the book
    const qint64 counted = counters::lock(d, QStringLiteral("tbMovCaixaLoja"), m.company);
    qint64 highest = counted;
    for (const QSqlRecord& r : db::fetchAll(d, QStringLiteral("select Numdoc from tbMovCaixaLoja where Codemp = ?"), {m.company})) {
        bool ok = false;
        const qint64 n = r.value(0).toString().trimmed().toLongLong(&ok);
        if (ok)
            highest = std::max(highest, n);
    }
    const qint64 next = highest + 1;
    if (next > 9999999999LL)
        throw std::overflow_error("tbMovCaixaLoja: numeração de documentos esgotada");
    counters::set(d, QStringLiteral("tbMovCaixaLoja"), m.company, next);
    m.number = QStringLiteral("%1").arg(next, 10, 10, QLatin1Char('0'));
    db::exec(d,
             QStringLiteral("insert into tbMovCaixaLoja (Numdoc, Codemp, Dtamov, Hormov, Operador, IDOperador, Tipmov, Codope, Valor, "
                            "Responsavel, Codcaixa, Observacao, Conta, Estornado, idxcr, RemessaParaCentral, Suprimento, "
                            "RegistradoFinanceiro) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {m.number, m.company, m.date, m.time, m.operatorName, m.operatorId, m.type, m.paymentForm,
              nucleo::RoundDecimals(2, m.value).toDb(), m.responsible, m.till, m.note, m.account, m.reversed,
              m.receivable > 0 ? QVariant(m.receivable) : QVariant(QMetaType::fromType<int>()), m.sentToCentral, m.changeFund,
              m.registeredFinance});
    t.commit();
    return m.number;
}

bool TdmFinanceiro::IsStoreCashMovementReversed(const QString& company, const QString& till, const QDate& date,
                                                const QString& number)
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    const QVariant v = db::scalar(d,
                                  QStringLiteral("select Estornado from tbMovCaixaLoja where Codcaixa = ? and Numdoc = ? and Codemp = ? and ")
                                      + db::inRange(QStringLiteral("Dtamov")),
                                  QVariantList{till, number, company} + db::wholeDay(date));
    return !v.isNull() && v.toInt() != 0;
}

void TdmFinanceiro::MarkStoreCashMovementReversed(const QString& company, const QString& till, const QDate& date,
                                                  const QString& number)
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    db::exec(d,
             QStringLiteral("update tbMovCaixaLoja set Estornado = ? where Codcaixa = ? and Numdoc = ? and Codemp = ? and ")
                 + db::inRange(QStringLiteral("Dtamov")),
             QVariantList{true, till, number, company} + db::wholeDay(date));
}

void TdmFinanceiro::ReopenReceivableInstallment(int idxcr, Money value)
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    db::exec(d, QStringLiteral("update tbContas01 set Status = 0, Vlrpag = coalesce(Vlrpag, 0) - ? where idxcr1 = ?"),
             {nucleo::RoundDecimals(2, value).toDb(), idxcr});
    RecomputeInstallmentBalance(idxcr);
}

void TdmFinanceiro::RecomputeInstallmentBalance(int idxcr)
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    auto row = db::fetchOne(d, QStringLiteral("select Valor, Desconto, TotJuros, Protesto, Vlrpag from tbContas01 where idxcr1 = ?"), {idxcr});
    if (!row)
        return;
    const Money saldo = Money::fromDb(row->value(0)) - Money::fromDb(row->value(1)) + Money::fromDb(row->value(2))
        + Money::fromDb(row->value(3)) - Money::fromDb(row->value(4));
    db::exec(d, QStringLiteral("update tbContas01 set Saldo = ? where idxcr1 = ?"), {saldo.round2().toDb(), idxcr});
}

QString TdmFinanceiro::ReverseStoreCashMovement(const QString& company, const QString& till, const QDate& date,
                                                const QString& responsible, const QString& number)
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    db::Transaction t(d);
    if (IsStoreCashMovementReversed(company, till, date, number))
        return QString();
    auto row = db::fetchOne(d,
                            QStringLiteral("select Numdoc, Codemp, Dtamov, Hormov, Operador, Tipmov, Codope, Valor, Responsavel, Codcaixa, "
                                           "Observacao, Conta, IDOperador, idxcr from tbMovCaixaLoja where Codcaixa = ? and Numdoc = ? "
                                           "and Codemp = ? and ")
                                + db::inRange(QStringLiteral("Dtamov")),
                            QVariantList{till, number, company} + db::wholeDay(date));
    if (!row)
        return QString();
    StoreCashMovement m;
    m.company = company;
    m.operatorId = row->value(QStringLiteral("IDOperador")).toString();
    m.operatorName = row->value(QStringLiteral("Operador")).toString();
    m.type = row->value(QStringLiteral("Tipmov")).toString().trimmed() == u"S" ? QStringLiteral("E") : QStringLiteral("S");
    m.paymentForm = row->value(QStringLiteral("Codope")).toString();
    m.account = row->value(QStringLiteral("Conta")).toString();
    m.value = Money::fromDb(row->value(QStringLiteral("Valor"))).round2();
    const QString note = row->value(QStringLiteral("Observacao")).toString();
    const int idxcr = idxcrOf(row->value(QStringLiteral("idxcr")));
    m.till = till;
    m.responsible = responsible;
    m.date = m_nucleo.GetServerDate();
    m.time = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
    m.reversed = true;
    if (idxcr > 0) {
        m.receivable = idxcr;
        m.note = (QStringLiteral("Est-") + note.mid(3)).left(114);
    } else {
        m.note = QStringLiteral("Estorno do Lançamento: ") + row->value(QStringLiteral("Numdoc")).toString();
    }
    const QString posted = PostStoreCashMovement(m);
    if (idxcr > 0)
        ReopenReceivableInstallment(idxcr, m.value);
    MarkStoreCashMovementReversed(company, till, date, number);
    t.commit();
    return posted;
}

void TdmFinanceiro::UpdateStoreCashMovement(const StoreCashMovement& m)
{
    if (m.value < Money())
        throw std::invalid_argument("tbMovCaixaLoja: valor negativo");
    requireFits(QStringLiteral("observação"), m.note, 120);
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    db::exec(d,
             QStringLiteral("update tbMovCaixaLoja set Dtamov = ?, Hormov = ?, Operador = ?, Tipmov = ?, Codope = ?, Valor = ?, "
                            "Responsavel = ?, Codcaixa = ?, Observacao = ?, Conta = ?, IDOperador = ?, RemessaParaCentral = ? "
                            "where Numdoc = ? and Codemp = ?"),
             {m.date, m.time, m.operatorName, m.type, m.paymentForm, nucleo::RoundDecimals(2, m.value).toDb(), m.responsible, m.till,
              m.note, m.account, m.operatorId, m.sentToCentral, m.number, m.company});
}

QDate TdmFinanceiro::LastClosedShiftOpeningDate(const QString& company, const QString& till, const QString& operatorPattern)
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    const db::Dialect x = db::Dialect::of(d);
    const QString pattern = operatorPattern.isEmpty() ? QStringLiteral("%%") : operatorPattern;
    auto row = db::fetchOne(d,
                            QStringLiteral("select dtaabt from tbLogOperadorCaixa where dtafch < ") + x.currentDateTime()
                                + QStringLiteral(" and codemp = ? and idcaixa = ? and codcaixa like ? order by dtafch desc, horfch desc"),
                            {company, till, pattern});
    return row ? db::toDate(row->value(0)) : QDate();
}

Money TdmFinanceiro::CashBalanceOfDay(const QString& store, const QString& tillPattern, const QDate& day,
                                      const QString& operatorPattern)
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    const QString op = operatorPattern.isEmpty() ? QStringLiteral("%%") : operatorPattern;
    auto isCash = [](const QString& description) { return description.toUpper().contains(u"DINHEIRO"); };
    Money balance;
    // cash sales of the day: Vlrpag - Troco of the payment lines in cash
    for (const QSqlRecord& r : db::fetchAll(
             d,
             // the note and its payment lines both of the day
             QStringLiteral("select p.Vlrpag, p.Troco, o.Descri from Notven3 p "
                            "join Notven n on (n.Numnfi = p.Numnfi and n.Codloj = p.Codloj and ")
                 + db::inRange(QStringLiteral("p.Dtanfi"))
                 + QStringLiteral(") left join Operac o on (o.Codope = p.Codope) "
                                  "where n.CodCaixa like ? and n.Codcai like ? and ")
                 + db::inRange(QStringLiteral("n.Dtanfi")) + QStringLiteral(" and n.Codloj like ? and coalesce(n.Cancelado, 0) = 0 "
                                                                         "and p.Vlrpag > 0 and n.Status = 1 and coalesce(n.Transferencia, 0) = 0"),
             db::wholeDay(day) + QVariantList{tillPattern, op} + db::wholeDay(day) + QVariantList{store})) {
        if (isCash(r.value(2).toString()))
            balance += Money::fromDb(r.value(0)) - Money::fromDb(r.value(1));
    }
    // the day's store cash movements that are not reversed
    bool firstSupply = true;
    bool suppliesInCash = false;
    Money supplies;
    for (const QSqlRecord& r : db::fetchAll(
             d,
             QStringLiteral("select c.Tipmov, c.Valor, c.Observacao, o.Descri from tbMovCaixaLoja c left join Operac o on (o.Codope = c.Codope) "
                            "where c.CodCaixa like ? and c.IDOperador like ? and c.Codemp like ? and ")
                 + db::inRange(QStringLiteral("c.Dtamov")) + QStringLiteral(" and coalesce(c.Estornado, 0) = 0 order by c.Numdoc"),
             QVariantList{tillPattern, op, QStringLiteral("00") + store} + db::wholeDay(day))) {
        const QString type = r.value(0).toString().trimmed();
        const Money value = Money::fromDb(r.value(1));
        const bool receipt = r.value(2).toString().startsWith(u"##");
        const bool cash = isCash(r.value(3).toString());
        if (receipt) {
            if (cash)
                balance += value;
        } else if (type == u"E") {
            if (firstSupply)
                suppliesInCash = cash;
            firstSupply = false;
            supplies += value;
        } else if (type == u"S") {
            if (cash)
                balance -= value;
        }
    }
    if (suppliesInCash)
        balance += supplies;
    return balance;
}
