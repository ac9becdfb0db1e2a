// Receivable titles and instalments of the finance data module: numbering,
// single-amount titles, instalment and plan maintenance, receipts with and
// without a cash movement, their reversal, balances, payment-form look-ups,
// the instalment being edited and a customer's open instalments.

#include "backoffice/finance/FinanceSql.h"
#include "backoffice/finance/TdmFinanceiro.h"

#include "core/Counters.h"
#include "core/ProcedureCall.h"
#include "core/RowLocks.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"

#include <QSqlRecord>
#include <QTime>

#include <stdexcept>

using namespace finance::detail;

namespace {

// Creates, edits, deletes, receives and reverses receivable titles and their instalments, and
// derives the stored total, balance and status from the amounts. Writes of several steps run in a
// db::Transaction, and several of them lock and reread the instalment first, in case another
// workstation changed it. A receipt takes one of two paths: PostSettlementCashEntries hands the
// instalment and its cash entry to a stored procedure, while SettleReceivable updates the row
// itself and then calls the recalculation methods, which read what was just written. For editing,
// LoadInstallment fills one shared object that UpdateInstallmentCharges and
// UpdateInstallmentValues save.
const QString kTitles = QStringLiteral("tbContas00");
const QString kInstalments = QStringLiteral("tbContas01");

void fitsInstalment(const QString& what, const QString& value, int width) { requireFits(kInstalments, what, value, width); }

// The highest keys and number of the receivable titles: drawTitleKeys reads
// them under the lock of the counter "tbContas00" (the Next... functions only
// show what the next would be).
qint64 highestTitleNumber(QSqlDatabase d)
{
    // Numtit is compared as a number because as text "9" would rank above "10". COALESCE turns the
    // null of an empty table into 0, so numbering starts at 1.
    return db::scalar(d, QStringLiteral("SELECT COALESCE(MAX(") + db::Dialect::of(d).digitsAsInteger(QStringLiteral("Numtit"))
                             + QStringLiteral("), 0) FROM tbContas00"))
        .toLongLong();
}

qint64 highestTitleId(QSqlDatabase d)
{
    return db::scalar(d, QStringLiteral("SELECT COALESCE(MAX(idxcr0), 0) FROM tbContas00")).toLongLong();
}

qint64 highestInstalmentId(QSqlDatabase d)
{
    return db::scalar(d, QStringLiteral("SELECT COALESCE(MAX(idxcr1), 0) FROM tbContas01")).toLongLong();
}

// The history after a receipt's note: one space and as much of the note as
// keeps it within `limit` characters, while it is shorter than `extendBelow`.
QString extendedHistory(const QString& history, const QString& note, int extendBelow, int limit)
{
    // QString::left returns the whole text for a negative count. The clamp to zero therefore keeps
    // a history longer than the limit from taking in the entire note.
    if (history.size() >= extendBelow)
        return history;
    return history + QLatin1Char(' ') + note.left(std::max<qsizetype>(0, limit - history.size()));
}

} // namespace

// ------------------------------------------------------------------ numbers

QString TdmFinanceiro::NextReceivableTitleNumber(const QString& company)
{
    // The company plays no part: numbers run through the whole table. A highest number of 41 gives
    // "0000000042". No lock is taken, so two callers can be shown the same number; keys for an
    // insert come from drawTitleKeys.
    Q_UNUSED(company);
    return QString::number(highestTitleNumber(connection()) + 1).rightJustified(10, QLatin1Char('0'));
}

int TdmFinanceiro::NextReceivableTitleId(const QString& company)
{
    Q_UNUSED(company);
    return int(highestTitleId(connection()) + 1);
}

int TdmFinanceiro::NextReceivableInstallmentId(const QString& company)
{
    Q_UNUSED(company);
    return int(highestInstalmentId(connection()) + 1);
}

TdmFinanceiro::TitleKeys TdmFinanceiro::drawTitleKeys()
{
    // the counter the document routines and the till's title inserts hold
    QSqlDatabase d = connection();
    // The lock must come before the three MAX reads, or two workstations could read the same
    // maximum and draw equal keys. No transaction is opened here: the caller must hold one that
    // also covers its inserts, as CreateSingleInstallmentTitle does.
    counters::lock(d, kTitles, QString());
    TitleKeys k;
    k.titleId = int(highestTitleId(d) + 1);
    k.instalmentId = int(highestInstalmentId(d) + 1);
    k.titleNumber = padded(highestTitleNumber(d) + 1, 10, QStringLiteral("tbContas00.Numtit"));
    return k;
}

// ------------------------------------------------------------------ titles

TdmFinanceiro::TitleKeys TdmFinanceiro::CreateSingleInstallmentTitle(const QString& company, const QString& paymentForm,
                                                                     const QString& customer, const QString& origin,
                                                                     const QString& note, const QDate& date, Money amount)
{
    // The arguments are checked before the transaction starts, so a bad one is refused before the
    // counter is locked or a row written.
    if (!date.isValid())
        throw std::invalid_argument("tbContas00: título sem data");
    requireFits(kTitles, QStringLiteral("empresa"), company, 4);
    requireFits(kTitles, QStringLiteral("operação"), paymentForm, 4);
    requireFits(kTitles, QStringLiteral("cliente"), customer, 10);
    requireFits(kTitles, QStringLiteral("origem"), origin, 10);
    requireFits(kTitles, QStringLiteral("observação"), note, 250);
    QSqlDatabase d = connection();
    db::Transaction t(d);
    const TitleKeys k = drawTitleKeys();
    const QVariant day = dayStart(date);
    // The title goes in before the instalment that refers to it by idxcr0. The one date serves as
    // emission and due date, and Status 0 marks both rows as open. The origin is stored in
    // NumLote, which SyncSaleInstallmentDueDate later matches with the sale's number.
    db::exec(d,
             QStringLiteral("INSERT INTO tbContas00 (idxcr0, Numtit, Codcli, Codemp, Codope, dtEmissao, dtVenc, qtdParc, NumLote, Vlrtit, "
                            "Status, Vlrtot, Codcre, Obs1) VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, 0, ?, '0', ?)"),
             {k.titleId, k.titleNumber, customer, company, paymentForm, day, day, origin, money4(amount), money4(amount), note});
    // The balance starts at the full amount, as nothing has been received. Both rows share the
    // keys drawn above, and a failure here also takes back the title.
    db::exec(d,
             QStringLiteral("INSERT INTO tbContas01 (idxcr1, idxcr0, Numtit, Codcli, NumParc, Codemp, Venc, Valor, Status, Vlrtot, Saldo, "
                            "NumLote, Codban, Agencia, Conta, Codcre, Historico) "
                            "VALUES (?, ?, ?, ?, '1', ?, ?, ?, 0, ?, ?, ?, '', '', '', '0', ?)"),
             {k.instalmentId, k.titleId, k.titleNumber, customer, company, day, money4(amount), money4(amount), money2(amount), origin,
              note});
    t.commit();
    return k;
}

// Compares the row as it is now with the values the user saw in the list, and throws if it is gone
// or differs. It opens no transaction of its own: the caller needs one around this check and its
// own write, so that the row cannot change between the two.
void TdmFinanceiro::RequireInstallmentAsListed(const ListedInstallment& listed)
{
    const auto now = db::fetchLocked(connection(),
                                     QStringLiteral("SELECT Valor, Desconto, TotJuros, Protesto, Vlrpag, Vlrpag2, Status FROM tbContas01 "
                                                    "WHERE idxcr1 = ?"),
                                     {listed.id});
    const QString which = QStringLiteral("A PARCELA ") + listed.instalment.trimmed() + QStringLiteral(" DO TÍTULO ") + listed.title.trimmed();
    if (!now)
        throw db::ChangedElsewhere(which + QStringLiteral(" FOI EXCLUÍDA EM OUTRA ESTAÇÃO.\r\n\r\nNADA FOI ALTERADO."));
    // The list holds one received sum, so both payment columns are added first: 30.00 and 20.00
    // match a listed 50.00. The due date and the texts are not compared, so a change to those
    // alone passes.
    const bool same = Money::fromDb(now->value(0)) == listed.value && Money::fromDb(now->value(1)) == listed.discount
                      && Money::fromDb(now->value(2)) == listed.interest && Money::fromDb(now->value(3)) == listed.fine
                      && Money::fromDb(now->value(4)) + Money::fromDb(now->value(5)) == listed.received
                      && (now->value(6).toInt() == 1) == listed.settled;
    if (!same)
        throw db::ChangedElsewhere(which + QStringLiteral(" FOI ALTERADA EM OUTRA ESTAÇÃO.\r\n\r\nNADA FOI ALTERADO."));
}

// Changes the terms of an instalment on which nothing has been received. The row is read under
// lock in the same transaction as the update, so a receipt from another workstation is noticed
// before the value is overwritten.
void TdmFinanceiro::UpdateInstallmentRow(int instalmentId, const InstallmentRow& row, const QString& system, const QString& user)
{
    if (!row.due.isValid())
        throw std::invalid_argument("tbContas01: vencimento inválido");
    fitsInstalment(QStringLiteral("cheque"), row.cheque, 100);
    QSqlDatabase d = connection();
    db::Transaction t(d);
    const auto now = db::fetchLocked(d, QStringLiteral("SELECT Status, Vlrpag, Vlrpag2, Numtit, NumParc FROM tbContas01 WHERE idxcr1 = ?"),
                                     {instalmentId});
    if (!now)
        throw db::ChangedElsewhere(QStringLiteral("A PARCELA FOI EXCLUÍDA EM OUTRA ESTAÇÃO.\r\n\r\nNADA FOI ALTERADO."));
    // Status alone would not do: a partly paid instalment still has Status 0. With 100.00 due and
    // 40.00 received, the paid sum is what refuses the change.
    if (now->value(0).toInt() == 1 || (Money::fromDb(now->value(1)) + Money::fromDb(now->value(2))).isPositive())
        throw db::ChangedElsewhere(QStringLiteral("A PARCELA ") + now->value(4).toString().trimmed() + QStringLiteral(" DO TÍTULO ")
                                   + now->value(3).toString().trimmed()
                                   + QStringLiteral(" JÁ TEM RECEBIMENTO.\r\n\r\nNADA FOI ALTERADO."));
    db::exec(d,
             QStringLiteral("UPDATE tbContas01 SET Venc = ?, Valor = ?, Juros = ?, JurosDia = ?, DiasAtrazo = ?, Protesto = ?, NumLote = ? "
                            "WHERE idxcr1 = ?"),
             {dayStart(row.due), money2(row.value), money2(row.monthlyRate), money2(row.dailyInterest), row.daysLate, money2(row.fine),
              row.cheque, instalmentId});
    // Both recalculations read the stored row, so they must follow the UPDATE. Interest and
    // discount are not written above, and the ones already stored enter the result: value 100.00,
    // interest 5.00, fine 2.00 and discount 7.00 give a total of 100.00.
    RecalculateInstallmentTotal(instalmentId);
    RecalculateInstallmentBalance(instalmentId);
    audit(system, user, QStringLiteral("Alt. Título a Receber: ") + now->value(3).toString().trimmed() + QStringLiteral(" idxCR:")
                            + QString::number(instalmentId));
    t.commit();
}

TdmFinanceiro::ListedInstallment TdmFinanceiro::ListedOf(const QSqlRecord& r)
{
    // The values are matched to the members of ListedInstallment by position, so their order must
    // follow the struct. VlrpagTot has to be the sum of both payment columns, because
    // RequireInstallmentAsListed compares it with that sum.
    return {r.value(QStringLiteral("idxcr1")).toInt(),         r.value(QStringLiteral("numtit")).toString(),
            r.value(QStringLiteral("numparc")).toString(),     Money::fromDb(r.value(QStringLiteral("Valor"))),
            Money::fromDb(r.value(QStringLiteral("Desconto"))),   Money::fromDb(r.value(QStringLiteral("TotJuros"))),
            Money::fromDb(r.value(QStringLiteral("Protesto"))),   Money::fromDb(r.value(QStringLiteral("VlrpagTot"))),
            r.value(QStringLiteral("stcf")).toInt() != 0};
}

void TdmFinanceiro::DeleteReceivableInstallment(int instalmentId)
{
    QSqlDatabase d = connection();
    db::Transaction t(d);
    // The title number has to be read before the delete, since afterwards nothing leads from the
    // instalment's id to its title. An unknown id leaves it empty, and no title is touched.
    const QString title = db::scalar(d, QStringLiteral("SELECT Numtit FROM tbContas01 WHERE idxcr1 = ?"), {instalmentId}).toString();
    db::exec(d, QStringLiteral("DELETE FROM tbContas01 WHERE idxcr1 = ?"), {instalmentId});
    // The title goes with its last instalment. Of three instalments, deleting the first two keeps
    // the title and deleting the third removes it too.
    if (!title.isEmpty()
        && !db::fetchOne(d, QStringLiteral("SELECT idxcr1 FROM tbContas01 WHERE Numtit = ? LIMIT 1"), {title}).has_value())
        db::exec(d, QStringLiteral("DELETE FROM tbContas00 WHERE Numtit = ?"), {title});
    t.commit();
}

void TdmFinanceiro::SyncSaleInstallmentDueDate(int instalmentId, const QDate& due)
{
    if (!due.isValid())
        throw std::invalid_argument("tbContas01: vencimento inválido");
    QSqlDatabase d = connection();
    db::Transaction t(d);
    // The sale's row is found by the instalment's old due date, so this update must run before the
    // one on tbContas01. In the other order the subquery would already return the new date and
    // miss the row to be moved.
    db::exec(d,
             QStringLiteral("UPDATE tbContasReceber SET dtavct = ? WHERE Numnfi IN (SELECT NumLote FROM tbContas01 WHERE idxcr1 = ?) "
                            "AND dtavct IN (SELECT Venc FROM tbContas01 WHERE idxcr1 = ?)"),
             {dayStart(due), instalmentId, instalmentId});
    db::exec(d, QStringLiteral("UPDATE tbContas01 SET Venc = ? WHERE idxcr1 = ?"), {dayStart(due), instalmentId});
    t.commit();
}

// ------------------------------------------------------------------ receipts

namespace {

// The instalment under its lock, for a receipt: a missing one is refused, and
// so is one already settled (another workstation's receipt since the list was
// read would be paid twice). Vlrpag, Vlrpag2 and Historico.
std::optional<QSqlRecord> openInstalment(QSqlDatabase d, int instalmentId)
{
    // The caller must have a transaction open, so that the lock lasts until the receipt is
    // written. The first three columns are read by position in SettleReceivable; the last three
    // serve the check and the message, so new columns belong at the end.
    const auto row = db::fetchLocked(d, QStringLiteral("SELECT Vlrpag, Vlrpag2, Historico, Status, Numtit, NumParc FROM tbContas01 "
                                                       "WHERE idxcr1 = ?"),
                                     {instalmentId});
    if (!row)
        throw std::invalid_argument(("tbContas01: parcela não encontrada: " + QString::number(instalmentId)).toStdString());
    if (row->value(3).toInt() == 1)
        throw db::ChangedElsewhere(QStringLiteral("A PARCELA ") + row->value(5).toString().trimmed() + QStringLiteral(" DO TÍTULO ")
                                   + row->value(4).toString().trimmed()
                                   + QStringLiteral(" JÁ ESTÁ QUITADA.\r\n\r\nNENHUM RECEBIMENTO FOI LANÇADO."));
    return row;
}

} // namespace

// Posts a receipt together with its cash entry: kind 0 goes to the store cash, kind 1 to the
// company cash book. Returns the number drawn for that entry. Unlike SettleReceivable, it calls
// none of the recalculation methods itself; the instalment and the cash row are passed to one
// stored procedure.
QString TdmFinanceiro::PostSettlementCashEntries(int kind, int instalmentId, const ReceiptRecord& r)
{
    if (kind != 0 && kind != 1)
        throw std::invalid_argument(("baixa de título: tipo desconhecido " + QString::number(kind)).toStdString());
    if (!r.paymentDate.isValid() || !r.movementDate.isValid())
        throw std::invalid_argument("baixa de título: data de pagamento ou de movimento inválida");
    // An empty note is replaced for the store cash alone, by a text built from origin, instalment
    // and customer. The width check below tests this final text, not the one passed in.
    const QString cashNote = kind == 0 && r.cashNote.isEmpty() ? StoreReceiptNote(r.origin, r.instalment, r.customerName) : r.cashNote;
    if (kind == 0)
        requireFits(QStringLiteral("tbMovCaixaLoja"), QStringLiteral("observação"), cashNote, 120);
    else
        requireFits(QStringLiteral("tbMovCaixaEmpresa"), QStringLiteral("descrição"), r.cashBookDescription, 250);
    fitsInstalment(QStringLiteral("código do pagamento"), r.paymentCode1, 50);
    fitsInstalment(QStringLiteral("código do segundo pagamento"), r.paymentCode2, 10);
    fitsInstalment(QStringLiteral("número do lançamento"), r.cashBookNumber1, 10);
    fitsInstalment(QStringLiteral("número do segundo lançamento"), r.cashBookNumber2, 10);
    QSqlDatabase d = connection();
    Tparametro& par = m_nucleo.parametro();
    const QString terminal = db::scalar(d, par.ParameterSelectSql(QStringLiteral("terminal")), par.ParameterKey()).toString().trimmed();
    db::Transaction t(d);
    // The returned row is not needed here; the call is made for its lock and its refusals. It
    // comes before the number is drawn, so a settled instalment uses up no cash number.
    openInstalment(d, instalmentId);
    // the cash row's number, under its lock, in this transaction
    QString number;
    // Both stay at their initial value for the store cash; a running balance is worked out for the
    // cash book alone.
    Money before, after;
    if (kind == 0) {
        number = drawStoreCashNumber(r.company);
    } else {
        // The number is drawn first, so the balance is read while its lock is held. A balance of
        // 1,000.00 with a credit of 150.00 and no debit gives 1,150.00 afterwards.
        number = drawCashBookNumber(r.till);
        before = GetCashAccountBalance(r.till, r.movementDate);
        after = (before + r.credit.round2() - r.debit.round2()).round2();
    }
    // One set of names serves both kinds, and Tipo tells the procedure which entry is meant. The
    // two amounts are sent twice, as paid values and as document values. Without a given time,
    // Hormov takes this workstation's clock, while SettleReceivable asks the database for it.
    const QVariantMap params{
        {QStringLiteral("Tipo"), kind == 1},
        {QStringLiteral("idxCR"), instalmentId},
        {QStringLiteral("Dtapag"), dayStart(r.paymentDate)},
        {QStringLiteral("DiasAtrazo"), r.daysLate},
        {QStringLiteral("Desconto"), money2(r.discount)},
        {QStringLiteral("Juros"), money2(r.monthlyRate)},
        {QStringLiteral("JurosDia"), money2(r.dailyInterest)},
        {QStringLiteral("TotJuros"), money2(r.totalInterest)},
        {QStringLiteral("Protesto"), money2(r.fine)},
        {QStringLiteral("Vlrpag"), money2(r.amount1)},
        {QStringLiteral("Vlrpag2"), money2(r.amount2)},
        {QStringLiteral("Vlrdoc1"), money2(r.amount1)},
        {QStringLiteral("Vlrdoc2"), money2(r.amount2)},
        {QStringLiteral("Codpag"), r.paymentCode1},
        {QStringLiteral("Codpag2"), r.paymentCode2},
        {QStringLiteral("Numdoc1"), r.document1},
        {QStringLiteral("Numdoc2"), r.document2},
        {QStringLiteral("NumLanCaixa1"), r.cashBookNumber1},
        {QStringLiteral("NumLanCaixa2"), r.cashBookNumber2},
        {QStringLiteral("ObsTitulo"), r.historyNote},
        {QStringLiteral("ObsMovCaixa"), cashNote},
        {QStringLiteral("NomCli"), r.customerName},
        {QStringLiteral("NumLote"), r.origin},
        {QStringLiteral("NumParc"), r.instalment},
        {QStringLiteral("Venc"), r.dueText},
        {QStringLiteral("Numdoc"), number},
        {QStringLiteral("Codemp"), r.company},
        {QStringLiteral("Dtamov"), dayStart(r.movementDate)},
        {QStringLiteral("Hormov"), r.time.isEmpty() ? QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) : r.time},
        {QStringLiteral("Operador"), r.operatorName},
        {QStringLiteral("Tipmov"), r.movementType},
        {QStringLiteral("Codope"), r.paymentForm},
        {QStringLiteral("Valor"), money2(r.movementAmount)},
        {QStringLiteral("Codcaixa"), r.till},
        {QStringLiteral("Conta"), r.chartAccount},
        {QStringLiteral("IDOperador"), r.operatorId},
        {QStringLiteral("Estornado"), r.reversed},
        {QStringLiteral("RemessaParaCentral"), r.sentToCentral},
        {QStringLiteral("Suprimento"), r.changeFund},
        {QStringLiteral("RegistradoFinanceiro"), r.registeredFinance},
        {QStringLiteral("Descri"), r.cashBookDescription},
        {QStringLiteral("VlrDebito"), money2(r.debit)},
        {QStringLiteral("VlrCredito"), money2(r.credit)},
        {QStringLiteral("VlrSaldoAtual"), QVariant::fromValue(after)},
        {QStringLiteral("VlrSaldoAnt"), QVariant::fromValue(before)},
        {QStringLiteral("Responsavel"), r.responsible},
        {QStringLiteral("nmAplicativo"), r.system},
        {QStringLiteral("Terminal"), terminal},
        {QStringLiteral("Computador"), nucleo::GetWorkstationName()},
        {QStringLiteral("IP"), m_nucleo.GetIpAddress()},
        {QStringLiteral("Padrao"), 0},
    };
    // The call is inside the transaction that drew the number, so if it throws, the commit is not
    // reached and the number is not returned.
    procedurecall::call(d, QStringLiteral("Sp_Update_Titulo_Recebido"), params);
    t.commit();
    return number;
}

// Records a receipt on the instalment without a cash entry. It may be a partial one: later
// receipts are added to the earlier ones, and Status stays 0 until the balance reaches zero.
void TdmFinanceiro::SettleReceivable(int instalmentId, const Receipt& r)
{
    if (!r.paymentDate.isValid())
        throw std::invalid_argument("tbContas01: data de pagamento inválida");
    fitsInstalment(QStringLiteral("código do pagamento"), r.paymentCode1, 50);
    fitsInstalment(QStringLiteral("código do segundo pagamento"), r.paymentCode2, 10);
    fitsInstalment(QStringLiteral("documento"), r.document1, 50);
    fitsInstalment(QStringLiteral("segundo documento"), r.document2, 50);
    fitsInstalment(QStringLiteral("número do lançamento"), r.cashBookNumber1, 10);
    fitsInstalment(QStringLiteral("número do segundo lançamento"), r.cashBookNumber2, 10);
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    db::Transaction t(d);
    const std::optional<QSqlRecord> row = openInstalment(d, instalmentId);
    // Tells a first receipt from a further one. With 40.00 already received, a new 60.00 has to
    // make 100.00 and not replace the 40.00.
    const bool earlier = (Money::fromDb(row->value(0)) + Money::fromDb(row->value(1))).isPositive();
    // The payment date comes from the caller and the time of day from the database server, so
    // workstations with different clocks store comparable times.
    const QTime now = db::toDateTime(db::scalar(d, QStringLiteral("SELECT ") + x.currentDateTime())).time();
    // the history grows while it is at most 250 characters long
    const QString history = extendedHistory(row->value(2).toString(), r.note, 251, 250);
    // Applied to the discount, interest total, fine, paid and document amounts. The rates, codes,
    // document numbers and entry numbers are overwritten, so they show the latest receipt.
    auto add = [&](const char* column) { return setOrAdd(column, earlier); };
    // The placeholders inside add() count as well: the bound list must follow the column order of
    // the assembled text exactly, with the instalment id last. Moving a column means moving its
    // value.
    db::exec(d,
             QStringLiteral("UPDATE tbContas01 SET Dtapag = ?, DiasAtrazo = ?, ") + add("Desconto") + QStringLiteral(", Juros = ?, JurosDia = ?, ")
                 + add("TotJuros") + QStringLiteral(", ") + add("Protesto") + QStringLiteral(", ") + add("Vlrpag") + QStringLiteral(", ")
                 + add("Vlrpag2") + QStringLiteral(", Codpag = ?, Codpag2 = ?, Numdoc1 = ?, Numdoc2 = ?, ") + add("Vlrdoc1")
                 + QStringLiteral(", ") + add("Vlrdoc2")
                 + QStringLiteral(", NumLanCaixa1 = ?, NumLanCaixa2 = ?, Historico = ? WHERE idxcr1 = ?"),
             {QDateTime(r.paymentDate, now), r.daysLate, money2(r.discount), money2(r.monthlyRate), money2(r.dailyInterest),
              money2(r.totalInterest), money2(r.fine), money2(r.amount1), money2(r.amount2), r.paymentCode1, r.paymentCode2, r.document1,
              r.document2, money2(r.amount1), money2(r.amount2), r.cashBookNumber1, r.cashBookNumber2, history, instalmentId});
    // These steps read the amounts from the table, so they must follow the UPDATE, and they stay
    // in its transaction so that no receipt is stored with an old total, balance or status.
    RecalculateInstallmentTotal(instalmentId);
    RecalculateInstallmentBalance(instalmentId);
    UpdateInstallmentStatus(instalmentId);
    UpdateInstallmentDaysLate(instalmentId);
    t.commit();
}

void TdmFinanceiro::ReverseReceivableSettlement(int instalmentId, const QString& user, const QString& system)
{
    db::Transaction t(connection());
    // The id is passed twice, as the row to reset and as the receivable; with 0 for the payable,
    // the cash book rows are looked up through idxCR. The balance has to be recalculated
    // afterwards, because it subtracts the Vlrpag that is cleared here.
    reverseSettlement(kInstalments, QStringLiteral("idxcr1"), instalmentId, instalmentId, 0, user, system);
    RecalculateInstallmentBalance(instalmentId);
    t.commit();
}

// Works on the table and key column it is given. SQL names cannot be bound as parameters, so these
// two are joined into the text and the id alone is bound. It does not refresh the balance; that is
// left to the caller, as in ReverseReceivableSettlement.
void TdmFinanceiro::reverseSettlement(const QString& table, const QString& keyColumn, int id, int receivable, int payable,
                                      const QString& user, const QString& system)
{
    QSqlDatabase d = connection();
    db::Transaction t(d);
    // Discount, interest and fine keep their values. With both paid columns back at zero, the next
    // SettleReceivable sees no earlier receipt and sets those amounts anew instead of adding to
    // them.
    db::exec(d,
             QStringLiteral("UPDATE ") + table
                 + QStringLiteral(" SET Status = 0, Codpag = '', Codpag2 = '', Vlrpag = 0, Vlrpag2 = 0, Vlrdoc1 = 0, Vlrdoc2 = 0, "
                                  "NumLanCaixa1 = '', NumLanCaixa2 = '', Numdoc1 = '', Numdoc2 = '' WHERE ")
                 + keyColumn + QStringLiteral(" = ?"),
             {id});
    const QString link = receivable > 0 ? QStringLiteral("idxCR") : QStringLiteral("idxCP");
    // Entries already marked Estornado are passed over, so running this twice does not reverse one
    // of them again. The list is fetched once before the loop, and rows written during the loop do
    // not join it.
    for (const QSqlRecord& e : db::fetchAll(d,
                                            QStringLiteral("SELECT Numlan, Codcaixa, Codope, Codemp FROM tbMovCaixaEmpresa WHERE Estornado = 0 AND ")
                                                + link + QStringLiteral(" = ? ORDER BY Numlan"),
                                            {id}))
        ReverseCashBookEntry(e.value(0).toString(), e.value(1).toString(), system, user, receivable, payable, e.value(3).toString(),
                             e.value(2).toString());
    t.commit();
}

// ------------------------------------------------------------------ balance, status, total

Money TdmFinanceiro::GetInstallmentBalance(int instalmentId)
{
    // Works from the separate amounts and not from the stored Saldo, so it does not depend on a
    // recalculation having run. Value 100.00, interest 5.00 and fine 2.00, less discount 7.00 and
    // payments of 60.00 and 40.00, leave 0.00. A missing instalment also gives zero.
    const auto row = db::fetchOne(connection(),
                                  QStringLiteral("SELECT Valor, TotJuros, Protesto, Desconto, Vlrpag, Vlrpag2 FROM tbContas01 WHERE idxcr1 = ?"),
                                  {instalmentId});
    if (!row)
        return Money();
    auto m = [&](int i) { return Money::fromDb(row->value(i)); };
    return (m(0) + m(1) + m(2)) - (m(3) + m(4) + m(5));
}

void TdmFinanceiro::UpdateInstallmentStatus(int instalmentId)
{
    // Rounding comes before the test, so a remainder of 0.004 settles the instalment while one of
    // 0.01 keeps it open. For a missing instalment the balance is zero, but the UPDATE then finds
    // no row.
    const bool settled = GetInstallmentBalance(instalmentId).round2().isZero();
    db::exec(connection(), QStringLiteral("UPDATE tbContas01 SET Status = ? WHERE idxcr1 = ?"), {settled ? 1 : 0, instalmentId});
}

void TdmFinanceiro::RecalculateInstallmentTotal(int instalmentId)
{
    // A null in one column would make the whole sum null, hence a COALESCE on each. Payments are
    // not part of this total; they enter the balance.
    db::exec(connection(),
             QStringLiteral("UPDATE tbContas01 SET Vlrtot = COALESCE(Valor, 0) + COALESCE(TotJuros, 0) + COALESCE(Protesto, 0) "
                            "- COALESCE(Desconto, 0) WHERE idxcr1 = ?"),
             {instalmentId});
}

// Rewrites the stored Saldo, from which pendingInstalmentsSql takes the amount it shows. It has to
// run again after a change to the columns it reads, as nothing here updates Saldo on its own.
void TdmFinanceiro::RecalculateInstallmentBalance(int instalmentId)
{
    QSqlDatabase d = connection();
    const auto row = db::fetchOne(d, QStringLiteral("SELECT Valor, Desconto, TotJuros, Protesto, Vlrpag FROM tbContas01 WHERE idxcr1 = ?"),
                                  {instalmentId});
    if (!row)
        return;
    auto m = [&](int i) { return Money::fromDb(row->value(i)); };
    const Money saldo = m(0) - m(1) + m(2) + m(3) - m(4);
    db::exec(d, QStringLiteral("UPDATE tbContas01 SET Saldo = ? WHERE idxcr1 = ?"), {money2(saldo), instalmentId});
}

// ------------------------------------------------------------------ payment forms

bool TdmFinanceiro::GetPaymentFormChargesInterest(const QString& paymentForm)
{
    // The LEFT JOIN keeps a payment form that has no matching Tipcrd row. An unknown form, a
    // missing type and a null flag all count as charging interest; a stored 0 is what turns it
    // off.
    const auto row = db::fetchOne(connection(),
                                  QStringLiteral("SELECT t.calcularJuros FROM Operac o LEFT JOIN Tipcrd t ON (t.CODTIP = o.CODTIP) "
                                                 "WHERE o.CODOPE = ?"),
                                  {paymentForm});
    if (!row || row->value(0).isNull())
        return true;
    return row->value(0).toInt() != 0;
}

Money TdmFinanceiro::GetPaymentFormPercentage(const QString& paymentForm)
{
    return Money::fromDb(db::scalar(connection(), QStringLiteral("SELECT percen FROM Operac WHERE codope = ?"), {paymentForm}));
}

// ------------------------------------------------------------------ the instalment being edited

TParcelaReceber& TdmFinanceiro::EnsureInstallmentObject()
{
    // The object is created once and then reused, so references to it stay valid until
    // FreeInstallmentObject destroys it. LoadInstallment does that too when it finds no row, so a
    // reference should not be kept across a load.
    if (!m_installment)
        m_installment = std::make_unique<TParcelaReceber>();
    return *m_installment;
}

void TdmFinanceiro::FreeInstallmentObject() { m_installment.reset(); }

TPagtoEscolar& TdmFinanceiro::EnsureSchoolPayment()
{
    if (!m_schoolPayment)
        m_schoolPayment = std::make_unique<TPagtoEscolar>();
    return *m_schoolPayment;
}

void TPagtoEscolar::ComputeDiscountRatio()
{
    // Both amounts must be above zero, which also rules out a division by zero; otherwise the
    // ratio is zero. A discount of 10.00 on 200.00 gives 0.05.
    m_discountRatio = m_originalValue.isPositive() && m_discount.isPositive() ? m_discount.div(m_originalValue) : Money();
}

// Fills the shared object from the table and returns whether the instalment exists. No lock is
// taken, so the values may be out of date by the time they are saved.
bool TdmFinanceiro::LoadInstallment(int instalmentId)
{
    TParcelaReceber& p = EnsureInstallmentObject();
    const auto row = db::fetchOne(connection(),
                                  QStringLiteral("SELECT idxcr1, Numtit, NumParc, Venc, Valor, TotJuros, Protesto, Desconto, Status, "
                                                 "Historico, Conta, CodCob FROM tbContas01 WHERE idxcr1 = ?"),
                                  {instalmentId});
    if (!row) {
        // Dropping the object keeps the instalment loaded before from being saved by mistake:
        // checkEdited then finds nothing loaded and throws.
        FreeInstallmentObject();
        return false;
    }
    p.SetId(row->value(0).toInt());
    p.SetTitleNumber(row->value(1).toString());
    p.SetInstallmentNumber(row->value(2).toString());
    p.SetDueDate(db::toDateTime(row->value(3)));
    p.SetValue(Money::fromDb(row->value(4)));
    p.SetInterest(Money::fromDb(row->value(5)));
    p.SetFine(Money::fromDb(row->value(6)));
    p.SetDiscount(Money::fromDb(row->value(7)));
    p.SetSettled(row->value(8).toInt() != 0);
    // an empty column leaves the text empty, never the one of an instalment
    // loaded before
    p.SetHistory(row->value(9).toString());
    p.SetAccount(row->value(10).toString());
    p.SetCollector(row->value(11).toString());
    return true;
}

namespace {

// Run by both save methods before they open a transaction or dereference the pointer. Saving with
// nothing loaded is a mistake in the order of calls, hence logic_error and not a message about the
// data.
void checkEdited(const TParcelaReceber* p)
{
    if (!p)
        throw std::logic_error("tbContas01: nenhuma parcela carregada");
    fitsInstalment(QStringLiteral("histórico"), p->GetHistory(), 255);
    fitsInstalment(QStringLiteral("conta"), p->GetAccount(), 10);
    fitsInstalment(QStringLiteral("cobrador"), p->GetCollector(), 5);
}

} // namespace

// Saves the charges and texts of the loaded instalment to its own row. An edited value or due date
// is not written here. The account goes into both Conta and PlanoConta, so the two stay equal.
void TdmFinanceiro::UpdateInstallmentCharges(const QString& system, const QString& user)
{
    checkEdited(m_installment.get());
    const TParcelaReceber& p = *m_installment;
    QSqlDatabase d = connection();
    db::Transaction t(d);
    db::exec(d,
             QStringLiteral("UPDATE tbContas01 SET TotJuros = ?, Protesto = ?, Desconto = ?, Historico = ?, Conta = ?, PlanoConta = ?, "
                            "CodCob = ? WHERE idxcr1 = ?"),
             {money2(p.GetInterest()), money2(p.GetFine()), money2(p.GetDiscount()), p.GetHistory(), p.GetAccount(), p.GetAccount(),
              p.GetCollector(), p.GetId()});
    audit(system, user, QStringLiteral("Alt. Título a Receber: ") + p.GetTitleNumber() + QStringLiteral(" idxCR:") + QString::number(p.GetId()));
    t.commit();
}

void TdmFinanceiro::UpdateInstallmentValues(const QString& system, const QString& user)
{
    checkEdited(m_installment.get());
    const TParcelaReceber& p = *m_installment;
    QSqlDatabase d = connection();
    db::Transaction t(d);
    // The loaded instalment stands for its whole title: its amounts and texts are copied to the
    // sibling rows with the same Numtit that are open and have no Vlrpag. Of twelve instalments
    // with three settled and one partly paid through Vlrpag, the other eight are changed.
    db::exec(d,
             QStringLiteral("UPDATE tbContas01 SET Valor = ?, TotJuros = ?, Protesto = ?, Desconto = ?, Historico = ?, Conta = ?, "
                            "PlanoConta = ?, CodCob = ? WHERE Numtit IN (SELECT Numtit FROM tbContas01 WHERE idxcr1 = ?) "
                            "AND Status = 0 AND COALESCE(Vlrpag, 0) = 0"),
             {money2(p.GetValue()), money2(p.GetInterest()), money2(p.GetFine()), money2(p.GetDiscount()), p.GetHistory(), p.GetAccount(),
              p.GetAccount(), p.GetCollector(), p.GetId()});
    audit(system, user, QStringLiteral("Alt. as Mensalidade abertas do Título a Receber: ") + p.GetTitleNumber());
    t.commit();
}

// ------------------------------------------------------------------ a customer's open instalments

namespace finance::detail {

// Builds the query for PostgreSQL or SQLite date functions and leaves :idCliente and :Taxa to be
// bound on opening. Interest for the delay is added where DiasAtrazo and Vlrpag are both above
// zero; other rows show the plain Saldo. A null in either column fails the comparison and takes
// the ELSE branch.
QString pendingInstalmentsSql(const db::Dialect& x)
{
    // Used in the filter alone: a row is listed if this sum, worked out from the separate amounts,
    // is still above zero after rounding. The amount shown comes from the stored Saldo.
    const QString open = QStringLiteral("COALESCE(c1.Valor, 0) - COALESCE(c1.Desconto, 0) + COALESCE(c1.TotJuros, 0) "
                                        "+ COALESCE(c1.Protesto, 0) - COALESCE(c1.Vlrpag, 0)");
    const QString saldo = QStringLiteral("COALESCE(c1.Saldo, 0)");
    // The due date is selected twice. As DD/MM text, 05/02 would sort before 10/01, so the order
    // uses the raw date under venc2, which PostgreSQL also requires in the select list because of
    // DISTINCT.
    const QString dueText = x.isPostgres() ? QStringLiteral("to_char(c1.Venc, 'DD/MM/YYYY')") : QStringLiteral("strftime('%d/%m/%Y', c1.Venc)");
    return QStringLiteral("SELECT DISTINCT cl.Nomcli, c1.idxcr1, c1.Numtit, c1.Codcli, c1.Codemp, substr(c1.Codemp, 3, 2) AS CodLoj, "
                          "c1.NumLote, c1.Vlrpag, ")
        + dueText + QStringLiteral(" AS Venc, c1.NumParc, c1.Saldo, c1.Venc AS venc2, CASE WHEN c1.DiasAtrazo > 0 AND c1.Vlrpag > 0 THEN ")
        + saldo + QStringLiteral(" + ") + roundedDivision(x, saldo + QStringLiteral(" * :Taxa"), 3000LL * 1000000LL)
        + QStringLiteral(" * 100 * c1.DiasAtrazo ELSE ") + saldo
        + QStringLiteral(" END AS TotalAberto FROM tbContas01 c1 JOIN Clientes cl ON (cl.Codcli = c1.Codcli) "
                         "WHERE c1.Codcli = :idCliente AND c1.Status = 0 AND ")
        + roundedDivision(x, open, 100) + QStringLiteral(" > 0 ORDER BY venc2, idxcr1");
}

} // namespace finance::detail

int TdmFinanceiro::OpenCustomerPendingInstallments(const QString& customer)
{
    // The list is closed first so that it opens again with the new customer and rate. The rate is
    // bound as the raw integer of Money, and the divisor in pendingInstalmentsSql must fit that
    // scale.
    m_qrLstParcPendentes.Close();
    const Money rate = m_nucleo.parametro().GetWJXTaxaPadraoparaRecebimentos();
    return m_qrLstParcPendentes.Open({{QStringLiteral("idCliente"), customer}, {QStringLiteral("Taxa"), qlonglong(rate.raw())}});
}
