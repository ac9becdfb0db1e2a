/*
 * Keeps receivable instalments and the till's cash book up to date with SQL over the one
 * connection that connection() hands out. For instalments, the days late are stored first and the
 * interest, fine and balance are then worked out from the stored days, so the two updates belong
 * in that order. For the cash book, a movement gets its number and row in one transaction, and a
 * reversal posts an opposite movement, marks the original as reversed and can reopen the
 * instalment it paid. The day's cash balance is summed from confirmed sales and from movements
 * that are not reversed.
 */
#include "backoffice/finance/TdmFinanceiro.h"

#include "core/DateRange.h"
#include "backoffice/finance/FinanceSql.h"
#include "core/Counters.h"
#include "core/RowLocks.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tparametro.h"

#include <QSqlRecord>
#include <QTime>

#include <algorithm>
#include <limits>
#include <stdexcept>

using namespace finance::detail;

namespace {

// The left join keeps payment forms that have no matching card type; their TipDeb and TipCart come
// back null.
QString paymentFormsSql(const db::Dialect& x)
{
    return QStringLiteral("SELECT o.Codope, o.Descri, o.Codope || ' - ' || o.Descri AS Descricao, t.TipDeb, t.TipCart FROM Operac o "
                          "LEFT JOIN Tipcrd t ON t.CODTIP = o.CODTIP ORDER BY ")
        + x.ciOrder(QStringLiteral("o.Codope"));
}

} // namespace

// No connection is stored here: connection() asks the core object at each call, while the two list
// queries are tied to the main connection by its name.
TdmFinanceiro::TdmFinanceiro(TNucleo& nucleo)
    : m_nucleo(nucleo)
    , m_qrModoPagamento(QStringLiteral("qrModoPagamento"), Tconexao::mainConnectionName(), paymentFormsSql)
    , m_qrLstParcPendentes(QStringLiteral("qrLstParcPendentes"), Tconexao::mainConnectionName(), pendingInstalmentsSql)
{
}

// Runs the object on a connection of the caller's choice. The list queries take that connection's
// name, so they read through the same connection as the statements of the other methods.
TdmFinanceiro::TdmFinanceiro(TNucleo& nucleo, QSqlDatabase connection)
    : m_nucleo(nucleo)
    , m_connection(connection)
    , m_ownConnection(true)
    , m_qrModoPagamento(QStringLiteral("qrModoPagamento"), connection.connectionName(), paymentFormsSql)
    , m_qrLstParcPendentes(QStringLiteral("qrLstParcPendentes"), connection.connectionName(), pendingInstalmentsSql)
{
}

TdmFinanceiro::~TdmFinanceiro() = default;

QSqlDatabase TdmFinanceiro::connection() const
{
    return m_ownConnection ? m_connection : m_nucleo.conexao().GetAdoConnection();
}

void TdmFinanceiro::audit(const QString& system, const QString& user, const QString& text)
{
    TdtmSistema(m_nucleo).WriteSystemLog(connection(), system, user, text);
}

// The day comes from the database and not from the workstation's clock, so movements posted from
// several machines agree on the date.
QDate TdmFinanceiro::serverDate()
{
    QSqlDatabase d = connection();
    return db::toDate(db::scalar(d, QStringLiteral("SELECT ") + db::Dialect::of(d).currentDate()));
}

void TdmFinanceiro::UpdateAllDaysLate() { updateDaysLate(0); }

// The id must be above 0: updateDaysLate reads 0 or less as no filter and would then update the
// whole table.
void TdmFinanceiro::UpdateInstallmentDaysLate(int instalmentId) { updateDaysLate(instalmentId); }

// Stores the days late with four updates whose order matters. The first counts from the due date
// for part-paid instalments, and the second overwrites those last paid after falling due. Due on 1
// March, part-paid on 10 March and run on 15 March, an instalment first gets 14 and then 5.
// Swapped, the 14 would stay.
void TdmFinanceiro::updateDaysLate(int id)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    const QString today = x.currentDate();
    const QString sinceDue = x.daysBetween(QStringLiteral("Venc"), today);
    const QString sincePaid = x.daysBetween(QStringLiteral("Dtapag"), today);
    // instalments due more than ten years ahead keep their value
    const QDateTime horizon = db::toDateTime(db::scalar(d, QStringLiteral("SELECT ") + x.currentDateTime())).addDays(3650);
    const QString one = id > 0 ? QStringLiteral(" AND idxcr1 = ?") : QString();
    // The id filter stands at the end of each statement, so its value has to be bound after the
    // statement's own.
    auto params = [&](QVariantList p) {
        if (id > 0)
            p << id;
        return p;
    };
    db::Transaction t(d);
    // open, part-paid
    db::exec(d, QStringLiteral("UPDATE tbContas01 SET DiasAtrazo = ") + sinceDue
                    + QStringLiteral(" WHERE Vlrpag > 0 AND Venc <= ? AND Status = 0") + one,
             params({horizon}));
    // open, part-paid after the due date: from the last receipt, never below 0
    db::exec(d, QStringLiteral("UPDATE tbContas01 SET DiasAtrazo = (CASE WHEN ") + sincePaid + QStringLiteral(" < 0 THEN 0 ELSE ")
                    + sincePaid + QStringLiteral(" END) WHERE Vlrpag > 0 AND Status = 0 AND Venc <= ? AND Dtapag > Venc") + one,
             params({horizon}));
    // open, unpaid
    db::exec(d, QStringLiteral("UPDATE tbContas01 SET DiasAtrazo = ") + sinceDue
                    + QStringLiteral(" WHERE COALESCE(Vlrpag, 0) <= 0 AND Venc <= ? AND Status = 0") + one,
             params({horizon}));
    // settled
    db::exec(d, QStringLiteral("UPDATE tbContas01 SET DiasAtrazo = ") + x.daysBetween(QStringLiteral("Venc"), QStringLiteral("Dtapag"))
                    + QStringLiteral(" WHERE Status = 1") + one,
             params({}));
    t.commit();
}

// Gives value x rate / divisor rounded to the cent, half away from zero. With value 100.00, rate
// 2.00 and divisor 3000, n is 1,000,000 x 20,000 = 20,000,000,000 and den is 3,000,000,000: q is
// 6, the rest is over half, and the result is 0.07. The divisor must be above 0, as the half test
// relies on a positive den. The product is taken in 128 bits because two raw values can exceed 64.
Money TdmFinanceiro::RateOf(Money value, Money rate, int64_t divisor)
{
    // value and rate carry four decimals each: the product / divisor in cents
    // is value.raw x rate.raw / (divisor x 10^6)
    const __int128 n = static_cast<__int128>(value.raw()) * rate.raw();
    const __int128 den = static_cast<__int128>(divisor) * 1000000;
    __int128 q = n / den;
    const __int128 r = n % den;
    // C++ division cuts toward zero and the remainder takes the sign of n, so the half is tested
    // on its magnitude and the step away from zero follows the sign of n.
    const __int128 twice = (r < 0 ? -r : r) * 2;
    if (twice >= den)
        q += (n < 0) ? -1 : 1;
    return Money::fromCents(static_cast<int64_t>(q));
}

// Works from the DiasAtrazo already stored, so the days late must be brought up to date
// beforehand. A rate of zero or less leaves its charge as stored, and the balance is still
// rewritten. Part-paid and settled instalments are not touched.
void TdmFinanceiro::UpdateReceivableCharges()
{
    Tparametro& p = m_nucleo.parametro();
    const Money interest = p.GetWJXTaxaPadraoparaRecebimentos();
    const Money fine = p.GetWJXTaxaMultaParaRecebimentos();
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    // Shared by the size check and the update, so the largest value checked covers the rows whose
    // charges are calculated.
    const QString openUnpaid = QStringLiteral("Status = 0 AND COALESCE(Vlrpag, 0) <= 0");
    // The figures in whole numbers of ten-thousandths, as the columns keep
    // them: value x rate (both x 10^4) / (divisor x 10^6) is the amount in
    // cents, rounded half away from zero, times 100 back to the columns'
    // scale. Doubling value x rate must stay inside 64 bits.
    const qint64 mostRate = std::max(interest.raw(), fine.raw());
    db::Transaction t(d);
    // With no positive rate there is no product to overflow, and the division by mostRate below
    // needs it to be above 0.
    if (mostRate > 0) {
        const Money largest = Money::fromDb(
            db::scalar(d, QStringLiteral("SELECT MAX(ABS(Valor)) FROM tbContas01 WHERE DiasAtrazo > 0 AND ") + openUnpaid));
        // A quarter of the 64-bit range leaves room for the doubling and the rounding. At a rate
        // of 2.00 (raw 20,000) the limit is a value of about 11.5 billion; above it the method
        // throws before any row is changed.
        if (largest.raw() > (std::numeric_limits<qint64>::max() / 4) / mostRate)
            throw std::overflow_error(("tbContas01: parcela de valor " + largest.toDecimalString(2)
                                       + " fora do intervalo do cálculo de juros e multa")
                                          .toStdString());
    }
    // One statement over the open unpaid instalments: the new interest (rate
    // above 0) of the late ones whose payment form's credit type charges it,
    // the new fine (rate above 0) of every late one, and the balance that
    // follows from both (their expressions written out again in it, as the
    // new values of a row are not seen by the rest of its SET).
    QString totJuros = QStringLiteral("COALESCE(TotJuros, 0)");
    // Starting expressions that keep the stored charge, with null read as 0. They become the ELSE
    // branch below, so instalments that are not late, or whose payment form charges no interest,
    // keep what they have.
    QString protesto = QStringLiteral("COALESCE(Protesto, 0)");
    QVariantList interestParams, fineParams;
    if (interest.isPositive()) {
        // The interest of one day is rounded to the cent first and then multiplied by the days. A
        // value of 100.00 at 2.00 gives 0.07 a day, so 0.35 after five days and not 0.33.
        // Multiplying before rounding would change the stored amounts.
        totJuros = QStringLiteral("(CASE WHEN DiasAtrazo > 0 AND idxcr0 IN (SELECT c0.idxcr0 FROM tbContas00 c0 "
                                  "JOIN Operac o ON o.CODOPE = c0.Codope JOIN Tipcrd t ON t.CODTIP = o.CODTIP WHERE t.calcularJuros = 1) THEN ")
            + roundedDivision(x, QStringLiteral("Valor * ?"), 3000LL * 1000000LL) + QStringLiteral(" * 100 * DiasAtrazo ELSE ")
            + totJuros + QStringLiteral(" END)");
        interestParams << qlonglong(interest.raw()) << qlonglong(interest.raw()) << qlonglong(interest.raw());
    }
    if (fine.isPositive()) {
        // The fine does not grow with the days: 100.00 at 2.00 gives 2.00 on the first late day
        // and the same on the fiftieth.
        protesto = QStringLiteral("(CASE WHEN DiasAtrazo > 0 THEN ") + roundedDivision(x, QStringLiteral("Valor * ?"), 100LL * 1000000LL)
            + QStringLiteral(" * 100 ELSE ") + protesto + QStringLiteral(" END)");
        fineParams << qlonglong(fine.raw()) << qlonglong(fine.raw()) << qlonglong(fine.raw());
    }
    // roundedDivision writes its numerator three times: the values follow
    const QVariantList charges = interestParams + fineParams;
    // Dividing by 100 and multiplying back by 100 in the UPDATE rounds the balance to whole cents,
    // as the columns count ten-thousandths. A sum of 1,023,549 becomes 10,235 cents and is stored
    // as 1,023,500.
    const QString saldo = roundedDivision(x,
                                          QStringLiteral("COALESCE(Valor, 0) - COALESCE(Desconto, 0) + ") + totJuros + QStringLiteral(" + ")
                                              + protesto + QStringLiteral(" - COALESCE(Vlrpag, 0)"),
                                          100);
    // The values must follow the order of the placeholders: one set of charges for TotJuros and
    // Protesto together, then three sets for the numerator repeated in Saldo. With both rates
    // positive a set holds six values and 24 are bound. Moving a column in the SET means moving
    // its values too.
    db::exec(d,
             QStringLiteral("UPDATE tbContas01 SET TotJuros = ") + totJuros + QStringLiteral(", Protesto = ") + protesto
                 + QStringLiteral(", Saldo = ") + saldo + QStringLiteral(" * 100 WHERE ") + openUnpaid,
             charges + charges + charges + charges);
    t.commit();
}

// --- the store cash book of the till --------------------------------------

namespace {

void fitsStoreCash(const QString& what, const QString& value, int width)
{
    requireFits(QStringLiteral("tbMovCaixaLoja"), what, value, width);
}

// Reads the instalment key through text; null, blank, non-numeric, zero and negative contents all
// give 0, which the reversal takes as no linked instalment.
int idxcrOf(const QVariant& v)
{
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

// Stores a missing link as a typed null, so that 0 is not written as if it were a key.
QVariant optionalId(int id) { return id > 0 ? QVariant(id) : QVariant(QMetaType::fromType<int>()); }

qint64 highestStoreCashNumber(QSqlDatabase d, const QString& company)
{
    return highestCode(d, QStringLiteral("tbMovCaixaLoja"), QStringLiteral("Numdoc"), 10, QStringLiteral("Codemp = ?"), {company});
}


} // namespace

// Shows the number that would come next without using it up. It takes the higher of the counter
// and the highest number in the table: counter 41 and table 57 give 58. Another posting can take
// that number first, so PostStoreCashMovement draws its own.
QString TdmFinanceiro::NextStoreCashDocNumber(const QString& company)
{
    QSqlDatabase d = connection();
    const qint64 last = std::max(counterValue(d, QStringLiteral("tbMovCaixaLoja"), company), highestStoreCashNumber(d, company));
    return padded(last + 1, 10, QStringLiteral("tbMovCaixaLoja.Numdoc"));
}

// Uses up a number of the company's own sequence. The highest number in the table is passed along
// as a callback for drawNext to consult.
QString TdmFinanceiro::drawStoreCashNumber(const QString& company)
{
    QSqlDatabase d = connection();
    const qint64 next = drawNext(d, QStringLiteral("tbMovCaixaLoja"), company, [&] { return highestStoreCashNumber(d, company); });
    return padded(next, 10, QStringLiteral("tbMovCaixaLoja.Numdoc"));
}

// Posts one movement and returns its number; whatever the caller put in m.number is overwritten.
// The value carries no sign, since the type gives the direction: E for money in, S for money out.
// The checks run before the transaction, so a rejected movement uses up no number.
QString TdmFinanceiro::PostStoreCashMovement(StoreCashMovement m)
{
    if (m.value < Money())
        throw std::invalid_argument("tbMovCaixaLoja: valor negativo");
    if (m.type != u"E" && m.type != u"S")
        throw std::invalid_argument(("tbMovCaixaLoja: tipo de movimento desconhecido: " + m.type).toStdString());
    if (!m.date.isValid())
        throw std::invalid_argument("tbMovCaixaLoja: movimento sem data");
    fitsStoreCash(QStringLiteral("empresa"), m.company, 4);
    fitsStoreCash(QStringLiteral("observação"), m.note, 120);
    for (const auto& [what, text] : {std::pair{QStringLiteral("operador"), m.operatorName}, {QStringLiteral("responsável"), m.responsible},
                                     {QStringLiteral("caixa"), m.till}, {QStringLiteral("conta"), m.account},
                                     {QStringLiteral("código do operador"), m.operatorId}, {QStringLiteral("operação"), m.paymentForm},
                                     {QStringLiteral("hora"), m.time}})
        fitsStoreCash(what, text, 50);
    QSqlDatabase d = connection();
    db::Transaction t(d);
    // Drawn in the same transaction as the insert, so the number and its row are committed
    // together.
    m.number = drawStoreCashNumber(m.company);
    db::exec(d,
             QStringLiteral("insert into tbMovCaixaLoja (Numdoc, Codemp, Dtamov, Hormov, Operador, IDOperador, Tipmov, Codope, Valor, "
                            "Responsavel, Codcaixa, Observacao, Conta, Estornado, idxcr, idxCP, RemessaParaCentral, Suprimento, "
                            "RegistradoFinanceiro) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {m.number, m.company, dayStart(m.date), m.time, m.operatorName, m.operatorId, m.type, m.paymentForm,
              nucleo::RoundDecimals(2, m.value).toDb(), m.responsible, m.till, m.note, m.account, m.reversed, optionalId(m.receivable),
              optionalId(m.payable), m.sentToCentral, m.changeFund, m.registeredFinance});
    t.commit();
    return m.number;
}

// The pattern goes to LIKE as it is, so literal parts must be escaped by the caller, as
// ReverseStoreCashForInstallment does with likeLiteral. Reversed movements match too, because
// Estornado is not tested.
bool TdmFinanceiro::FindStoreCashMovementByNote(const QString& pattern)
{
    return db::fetchOne(connection(),
                        QStringLiteral("SELECT Numdoc FROM tbMovCaixaLoja WHERE Observacao LIKE ?") + QString::fromLatin1(kLikeEscape)
                            + QStringLiteral(" LIMIT 1"),
                        {pattern})
        .has_value();
}

// Posts an opposite movement for each unreversed one linked to the instalment and returns how many
// there were, or 0 for a key that is not positive. The counter-movement's note holds "Est-" and at
// most 114 characters, 118 in all, within the 120 that PostStoreCashMovement accepts. The
// instalment itself is not changed here; ReverseStoreCashForInstallment follows with its status.
int TdmFinanceiro::ReverseStoreCashMovement(int instalmentId, const QString& responsible)
{
    if (instalmentId <= 0)
        return 0;
    QSqlDatabase d = connection();
    db::Transaction t(d);
    // under their locks: a second workstation reversing the same receipt
    // waits, then finds them reversed
    const QList<QSqlRecord> rows = db::fetchAllLocked(
        d,
        QStringLiteral("SELECT Numdoc, Codemp, Operador, Tipmov, Codope, Valor, Codcaixa, Observacao, IDOperador FROM tbMovCaixaLoja "
                       "WHERE idxcr = ? AND Estornado = 0 ORDER BY Codemp, Numdoc"),
        {instalmentId});
    const QDate today = serverDate();
    const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
    for (const QSqlRecord& r : rows) {
        StoreCashMovement m;
        m.company = r.value(QStringLiteral("Codemp")).toString();
        m.operatorId = r.value(QStringLiteral("IDOperador")).toString();
        m.operatorName = r.value(QStringLiteral("Operador")).toString();
        m.till = r.value(QStringLiteral("Codcaixa")).toString();
        m.paymentForm = r.value(QStringLiteral("Codope")).toString();
        // Turns the direction around: S gives E, and any other type gives S. The text is trimmed
        // first so that padding in the column does not hide an S.
        m.type = r.value(QStringLiteral("Tipmov")).toString().trimmed() == u"S" ? QStringLiteral("E") : QStringLiteral("S");
        m.responsible = responsible;
        // the receipt's leading "##-" is dropped: characters 4 to 117
        m.note = QStringLiteral("Est-") + r.value(QStringLiteral("Observacao")).toString().mid(3, 114);
        m.time = time;
        m.date = today;
        m.value = Money::fromDb(r.value(QStringLiteral("Valor")));
        // The counter-movement is stored as reversed itself. It carries the same instalment key,
        // so otherwise a second call would find it and reverse it again, and it would also count
        // in the day's balance.
        m.reversed = true;
        m.receivable = instalmentId;
        PostStoreCashMovement(m);
        // Company and number together identify the original, as each company has its own
        // numbering.
        db::exec(d, QStringLiteral("UPDATE tbMovCaixaLoja SET Estornado = 1 WHERE Codemp = ? AND Numdoc = ?"),
                 {m.company, r.value(QStringLiteral("Numdoc"))});
    }
    t.commit();
    return int(rows.size());
}

// Builds the note that marks a store receipt, such as "##-Ped:1234/1-" and the customer. The
// prefix is 7 characters and the rest is cut at 90, so the note stays within 97.
// ReverseStoreCashForInstallment searches for this prefix and CashBalanceOfDay recognises receipts
// by the "##", so the format must change in all three places together.
QString TdmFinanceiro::StoreReceiptNote(const QString& origin, const QString& instalment, const QString& customer)
{
    return QStringLiteral("##-Ped:") + (origin + QLatin1Char('/') + instalment + QLatin1Char('-') + customer).left(90);
}

bool TdmFinanceiro::ReverseStoreCashForInstallment(const QString& origin, const QString& instalment, Money amount, int instalmentId,
                                                   const QString& responsible, const QString& secondUser, const QString& customer)
{
    Q_UNUSED(amount);
    Q_UNUSED(secondUser);
    Q_UNUSED(customer);
    if (origin.isEmpty() || instalment.isEmpty())
        return false;
    // The note decides whether to go on, while the movements to reverse are picked by
    // instalmentId. The result true therefore means that a matching note was found, and is not a
    // count of reversed movements.
    if (!FindStoreCashMovementByNote(QStringLiteral("%##-Ped:") + likeLiteral(origin + QLatin1Char('/') + instalment)
                                     + QLatin1Char('%')))
        return false;
    // An outer transaction, so the reversal and the new status of the instalment are committed
    // together.
    db::Transaction t(connection());
    ReverseStoreCashMovement(instalmentId, responsible);
    UpdateInstallmentStatus(instalmentId);
    t.commit();
    return true;
}

// Closes the query first so that the list is read again, and returns its row count.
// m_paymentFormRow ends on the first row with code 001, or on -1 when there is none, so it must be
// tested before use as an index.
int TdmFinanceiro::OpenPaymentForms()
{
    m_qrModoPagamento.Close();
    const int n = m_qrModoPagamento.Open();
    m_paymentFormRow = -1;
    for (int i = 0; i < n; ++i)
        if (m_qrModoPagamento.value(i, QStringLiteral("Codope")).toString() == u"001") {
            m_paymentFormRow = i;
            break;
        }
    return n;
}

// Looks the movement up by till, number, company and day. A movement that does not exist gives
// false, the same as one not reversed.
bool TdmFinanceiro::IsStoreCashMovementReversed(const QString& company, const QString& till, const QDate& date,
                                                const QString& number)
{
    QSqlDatabase d = connection();
    const QVariant v = db::scalar(d,
                                  QStringLiteral("select Estornado from tbMovCaixaLoja where Codcaixa = ? and Numdoc = ? and Codemp = ? and ")
                                      + db::inRange(QStringLiteral("Dtamov")),
                                  QVariantList{till, number, company} + db::wholeDay(date));
    return !v.isNull() && v.toInt() != 0;
}

// Sets the mark alone: no counter-movement is posted and the instalment stays as it is. The full
// reversal calls it as its last step before the commit.
void TdmFinanceiro::MarkStoreCashMovementReversed(const QString& company, const QString& till, const QDate& date,
                                                  const QString& number)
{
    QSqlDatabase d = connection();
    db::exec(d,
             QStringLiteral("update tbMovCaixaLoja set Estornado = ? where Codcaixa = ? and Numdoc = ? and Codemp = ? and ")
                 + db::inRange(QStringLiteral("Dtamov")),
             QVariantList{true, till, number, company} + db::wholeDay(date));
}

// Takes a reversed receipt back off the amount paid and opens the instalment again: 150.00 paid
// less 50.00 leaves 100.00. The balance depends on the amount paid, so it is recalculated after
// this update and not before.
void TdmFinanceiro::ReopenReceivableInstallment(int idxcr, Money value)
{
    QSqlDatabase d = connection();
    db::exec(d, QStringLiteral("update tbContas01 set Status = 0, Vlrpag = coalesce(Vlrpag, 0) - ? where idxcr1 = ?"),
             {nucleo::RoundDecimals(2, value).toDb(), idxcr});
    RecalculateInstallmentBalance(idxcr);
}

// Reverses one movement, found by till, number, company and day, and returns the number of the
// counter-movement. An empty result means that it was not found or was already reversed, and then
// nothing is written.
QString TdmFinanceiro::ReverseStoreCashMovement(const QString& company, const QString& till, const QDate& date,
                                                const QString& responsible, const QString& number)
{
    QSqlDatabase d = connection();
    db::Transaction t(d);
    // the movement under its lock: two workstations reversing it at once
    // post one counter-movement
    auto row = db::fetchLocked(d,
                               QStringLiteral("select Numdoc, Codemp, Dtamov, Hormov, Operador, Tipmov, Codope, Valor, Responsavel, Codcaixa, "
                                              "Observacao, Conta, IDOperador, idxcr, Estornado from tbMovCaixaLoja where Codcaixa = ? "
                                              "and Numdoc = ? and Codemp = ? and ")
                                   + db::inRange(QStringLiteral("Dtamov")),
                               QVariantList{till, number, company} + db::wholeDay(date));
    if (!row || (!row->value(QStringLiteral("Estornado")).isNull() && row->value(QStringLiteral("Estornado")).toInt() != 0))
        return QString();
    StoreCashMovement m;
    m.company = company;
    m.operatorId = row->value(QStringLiteral("IDOperador")).toString();
    m.operatorName = row->value(QStringLiteral("Operador")).toString();
    m.type = row->value(QStringLiteral("Tipmov")).toString().trimmed() == u"S" ? QStringLiteral("E") : QStringLiteral("S");
    m.paymentForm = row->value(QStringLiteral("Codope")).toString();
    m.account = row->value(QStringLiteral("Conta")).toString();
    // Rounded here because the same amount goes both to the counter-movement and to the
    // instalment's paid amount.
    m.value = Money::fromDb(row->value(QStringLiteral("Valor"))).round2();
    const QString note = row->value(QStringLiteral("Observacao")).toString();
    const int idxcr = idxcrOf(row->value(QStringLiteral("idxcr")));
    m.till = till;
    m.responsible = responsible;
    m.date = serverDate();
    m.time = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
    m.reversed = true;
    // A movement linked to an instalment keeps the link and its note, with the first three
    // characters replaced by "Est-". One without a link gets a note naming the number it reverses,
    // and no instalment is reopened.
    if (idxcr > 0) {
        m.receivable = idxcr;
        m.note = (QStringLiteral("Est-") + note.mid(3)).left(114);
    } else {
        m.note = QStringLiteral("Estorno do Lançamento: ") + row->value(QStringLiteral("Numdoc")).toString();
    }
    const QString posted = PostStoreCashMovement(m);
    if (idxcr > 0)
        ReopenReceivableInstallment(idxcr, m.value);
    // Marking comes after the posting in the same transaction, so the original is not left marked
    // without its counter-movement.
    MarkStoreCashMovementReversed(company, till, date, number);
    t.commit();
    return posted;
}

// Rewrites the movement with this number and company; neither key can be changed here. The
// reversed mark, the links to receivable and payable, the change fund flag and the registered flag
// are not in the SET and keep their stored values.
void TdmFinanceiro::UpdateStoreCashMovement(const StoreCashMovement& m)
{
    if (m.value < Money())
        throw std::invalid_argument("tbMovCaixaLoja: valor negativo");
    fitsStoreCash(QStringLiteral("observação"), m.note, 120);
    QSqlDatabase d = connection();
    db::exec(d,
             QStringLiteral("update tbMovCaixaLoja set Dtamov = ?, Hormov = ?, Operador = ?, Tipmov = ?, Codope = ?, Valor = ?, "
                            "Responsavel = ?, Codcaixa = ?, Observacao = ?, Conta = ?, IDOperador = ?, RemessaParaCentral = ? "
                            "where Numdoc = ? and Codemp = ?"),
             {dayStart(m.date), m.time, m.operatorName, m.type, m.paymentForm, nucleo::RoundDecimals(2, m.value).toDb(), m.responsible, m.till,
              m.note, m.account, m.operatorId, m.sentToCentral, m.number, m.company});
}

// Finds the shift closed last before now and returns its opening date, or an invalid date when
// there is none. A shift without a closing date fails the comparison and is skipped. The till is
// matched with idcaixa, the operator pattern with codcaixa, and an empty pattern accepts any
// operator that is not null.
QDate TdmFinanceiro::LastClosedShiftOpeningDate(const QString& company, const QString& till, const QString& operatorPattern)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    const QString pattern = operatorPattern.isEmpty() ? QStringLiteral("%%") : operatorPattern;
    auto row = db::fetchOne(d,
                            QStringLiteral("select dtaabt from tbLogOperadorCaixa where dtafch < ") + x.currentDateTime()
                                + QStringLiteral(" and codemp = ? and idcaixa = ? and codcaixa like ? ESCAPE '\\' order by dtafch desc, horfch desc"),
                            {company, till, pattern});
    return row ? db::toDate(row->value(0)) : QDate();
}

// Adds up the day's cash: sales in cash, plus cash receipts, plus supplies, less cash withdrawals.
// Cash sales of 42.00, a cash receipt of 30.00, a supply of 100.00 and a withdrawal of 20.00 give
// 152.00. Store, till and operator are LIKE patterns, so one call can cover several tills; an
// empty operator pattern accepts any.
Money TdmFinanceiro::CashBalanceOfDay(const QString& store, const QString& tillPattern, const QDate& day,
                                      const QString& operatorPattern)
{
    QSqlDatabase d = connection();
    const QString op = operatorPattern.isEmpty() ? QStringLiteral("%%") : operatorPattern;
    // Cash is recognised by the word in the payment form's description, in any letter case. A
    // payment form missing from Operac gives an empty description and does not count as cash.
    auto isCash = [](const QString& description) { return description.toUpper().contains(u"DINHEIRO"); };
    Money balance;
    // cash sales of the day: Vlrpag - Troco of the payment lines in cash of
    // the confirmed notes (a pending note's money is not in the drawer yet)
    for (const QSqlRecord& r : db::fetchAll(
             d,
             // the note and its payment lines both of the day
             QStringLiteral("select p.Vlrpag, p.Troco, o.Descri from Notven3 p "
                            "join Notven n on (n.Numnfi = p.Numnfi and n.Codloj = p.Codloj and ")
                 + db::inRange(QStringLiteral("p.Dtanfi"))
                 + QStringLiteral(") left join Operac o on (o.Codope = p.Codope) "
                                  "where n.CodCaixa like ? ESCAPE '\\' and n.Codcai like ? ESCAPE '\\' and ")
                 + db::inRange(QStringLiteral("n.Dtanfi")) + QStringLiteral(" and n.Codloj like ? ESCAPE '\\' and coalesce(n.Cancelado, 0) = 0 "
                                                                         "and p.Vlrpag > 0 and n.Status = 1 and coalesce(n.Transferencia, 0) = 0 "
                                                                         "and coalesce(n.Cupom, 0) = 1"),
             db::wholeDay(day) + QVariantList{tillPattern, op} + db::wholeDay(day) + QVariantList{store})) {
        // The change given back leaves the drawer again: 50.00 paid with 8.00 of change counts as
        // 42.00.
        if (isCash(r.value(2).toString()))
            balance += Money::fromDb(r.value(0)) - Money::fromDb(r.value(1));
    }
    // the day's store cash movements that are not reversed
    bool firstSupply = true;
    // Supplies are summed whatever their payment form, and the first one alone decides whether the
    // sum counts. This makes the order by Numdoc in the query below part of the result.
    bool suppliesInCash = false;
    Money supplies;
    for (const QSqlRecord& r : db::fetchAll(
             d,
             QStringLiteral("select c.Tipmov, c.Valor, c.Observacao, o.Descri from tbMovCaixaLoja c left join Operac o on (o.Codope = c.Codope) "
                            "where c.CodCaixa like ? ESCAPE '\\' and c.IDOperador like ? ESCAPE '\\' and c.Codemp like ? ESCAPE '\\' and ")
                 + db::inRange(QStringLiteral("c.Dtamov")) + QStringLiteral(" and coalesce(c.Estornado, 0) = 0 order by c.Numdoc"),
             QVariantList{tillPattern, op, QStringLiteral("00") + store} + db::wholeDay(day))) {
        const QString type = r.value(0).toString().trimmed();
        const Money value = Money::fromDb(r.value(1));
        // A receipt is told by its note and tested before the type; otherwise a receipt of type E
        // would be taken for a supply.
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
    // Added after the loop as one sum: supplies of 100.00 in cash and then 50.00 in another form
    // add 150.00, while in the opposite order they add nothing.
    if (suppliesInCash)
        balance += supplies;
    return balance;
}
