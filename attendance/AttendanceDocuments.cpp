/*
 * Turns the attendance on the screen into stored documents and back again. DocumentWriter draws a
 * number, builds one parameter map from AttendanceState and the WriterContext, and stores the
 * header, items and side effects in one transaction that also empties the session's work tables.
 * DocumentRecovery goes the other way: it reads a stored document into the cart lines and keeps a
 * snapshot of its header, which the writer compares before it replaces that document.
 * AttendanceConfirmation runs the checks, payment entry and questions before calling the writer,
 * and the printing after it. All of them share one AttendanceState, so its nature, store, session
 * and figures must be current before a document is recorded.
 */
#include "attendance/AttendanceDocuments.h"

#include "backoffice/sales/NoteItems.h"
#include "attendance/AttendanceVehicle.h"
#include "backoffice/registers/TdmVeiculo.h"

#include "attendance/AttendanceSettings.h"
#include "attendance/AttendanceTotals.h"
#include "attendance/QuoteLines.h"
#include "backoffice/general/CurrentSale.h"
#include "backoffice/general/SaleState.h"
#include "backoffice/sales/documents/DocumentOutput.h"
#include "backoffice/sales/documents/RollDocuments.h"
#include "backoffice/sales/documents/RollLayouts.h"
#include "backoffice/general/DocumentNumbering.h"
#include "backoffice/sales/SaleSupport.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/finance/TdmFinanceiro.h"
#include "core/Db.h"
#include "core/ItemNumber.h"
#include "core/TdmDataAccess.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/RowLocks.h"
#include "core/Tconexao.h"
#include "core/TNucleo.h"
#include "core/TdtmSistema.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/access/AuditLog.h"
#include "core/access/LoginSession.h"
#include "pos/TillCart.h"
#include "pos/TillCore.h"
#include "pos/TillParameters.h"
#include "schema/procedures/Procedures.h"
#include "schema/procedures/Support.h"

#include <QTime>

using namespace Qt::Literals::StringLiterals;

namespace attendance {

namespace {

// Money is not a type QVariant knows by itself, so it must be wrapped with fromValue before it can
// go into a bind list or a parameter map.
QVariant m(Money v) { return QVariant::fromValue(v); }
QString dmy(const QDate& d) { return d.toString(u"dd/MM/yyyy"_s); }

// What another workstation changes when it collects, cancels, adds to or
// replaces a document: its issued and cancelled marks, value, line count
// and time, as one text (empty when the document is gone). Locked: read
// under the header's lock, inside the caller's transaction.
QString documentHead(QSqlDatabase db, const QString& number, const QString& store, int status, const QDate& date, bool locked)
{
    // The day is matched as a half-open range, so a header is found whatever time its Dtanfi
    // carries: for 10/03 it accepts from 10/03 00:00 up to, but not including, 11/03 00:00.
    const QString sql = u"SELECT COALESCE(Cupom, 0), COALESCE(Cancelado, 0), Vlrnfi, Qtdite, Horven FROM Notven WHERE Numnfi = ? "
                        "AND Codloj = ? AND Status = ? AND Dtanfi >= ? AND Dtanfi < ?"_s;
    const QVariantList key{number, store, status, date.startOfDay(), date.addDays(1).startOfDay()};
    // The locked read is for the writer, which goes on to replace the row in the same transaction.
    // Recovery takes the plain read, because it holds no transaction while the document stays on
    // the screen.
    const std::optional<QSqlRecord> r = locked ? db::fetchLocked(db, sql, key) : db::fetchOne(db, sql, key);
    if (!r)
        return QString();
    // The amounts go through one fixed four-decimal pattern so that equal values give equal text
    // in both readings. A sale collected at the till changes its first mark from 0 to 1, and that
    // alone makes the texts differ. NotaAberta is not among the fields, so marking a document open
    // does not count as a change.
    return QString::number(r->value(0).toInt()) + u'|' + QString::number(r->value(1).toInt()) + u'|'
           + Money::fromDb(r->value(2)).format(u"0.0000") + u'|' + Money::fromDb(r->value(3)).format(u"0.0000") + u'|'
           + r->value(4).toString().trimmed();
}

} // namespace

// ---------------------------------------------------------------- context

WriterContext WriterContext::of(TNucleo& nucleo, const AttendanceState& state)
{
    Tparametro& p = nucleo.parametro();
    WriterContext c;
    // The attendance's own store and terminal win over the workstation's parameters, which serve
    // only when the state leaves them empty. The writer's statements use this store for the
    // document they write, replace or release.
    c.store = state.store.isEmpty() ? p.GetIdEstoqueAcabado() : state.store;
    c.terminal = state.terminal.isEmpty() ? p.GetTerminal() : state.terminal;
    c.till = p.GetCaixa();
    c.user = nucleo.GetUserName();
    c.system = login::session().systemName;
    c.computer = nucleo::GetWorkstationName();
    c.ip = nucleo.GetIpAddress();
    // The date is taken once and kept in the context, so the number's year, the document date and
    // the later updates agree even if midnight passes while the document is being recorded. The
    // workstation's clock is used only when the server gives no valid date.
    c.today = nucleo.GetServerDate();
    if (!c.today.isValid())
        c.today = QDate::currentDate();
    // The shift functions want the company as "00" followed by the store, so store "01" is asked
    // for as "0001".
    const QString company = u"00"_s + c.store;
    c.operatorCode = tillcore::GetOpenShiftField(nucleo, 1, company, c.till);
    // The shift's date arrives as text. If it does not parse as dd/MM/yyyy, for example because it
    // is empty, the date is invalid and the movement falls on today.
    c.movementDate = QDate::fromString(tillcore::GetOpenShiftField(nucleo, 2, company, c.till), u"dd/MM/yyyy"_s);
    if (!c.movementDate.isValid())
        c.movementDate = c.today;
    c.checkoutMode = p.GetModoCheckOut();
    c.numbering = p.GetModoCaixa();
    c.padrao = p.GetGeralPadraoConfigWin() == 1;
    c.askCommission = AttendanceSettings::instance().askSellerCommission;
    // Read only when the workstation asks for it; otherwise it stays a default Money and values()
    // takes the line's commission for the header.
    if (c.askCommission)
        c.sellerCommission = SaleState::instance().salespersonCommission;
    c.tableIds = AttendanceSettings::instance().customerDocumentId;
    return c;
}

// ---------------------------------------------------------------- writer

DocumentWriter::DocumentWriter(TNucleo& nucleo, QSqlDatabase db, WriterContext context, AttendanceState& state)
    : m_nucleo(nucleo), m_db(db), m_ctx(std::move(context)), m_state(state)
{
}

// Must be called before recording, because values() reads the commission from the context and not
// from the lines. With no current line, or an index beyond the list, the commission is an empty
// Money.
void DocumentWriter::takeLineCommission(const QuoteLines& lines)
{
    const int current = lines.currentIndex();
    m_ctx.lineCommission = current >= 0 && current < lines.count() ? lines.lines().at(current).comissao : Money();
}

// The kind is decided by the first five letters of the nature's name, trimmed and in capitals, so
// "Venda Balcao" gives 1 through "VENDA". The result becomes the Status column, which together
// with number, store and date identifies a document.
int DocumentWriter::Define_Status_Nota(const QString& natureName)
{
    const QString head = natureName.trimmed().left(5).toUpper();
    if (head == u"CAUTE"_s || head == u"VENDA"_s)
        return 1;
    if (head == u"TRANS"_s)
        return 2;
    if (head == u"COMPR"_s)
        return 3;
    if (head == u"ORCAM"_s)
        return 5;
    if (head == u"DEVOL"_s)
        return 6;
    if (head == u"REQUI"_s)
        return 7;
    // Any name that matches none of the prefixes falls here, an empty one included; OriginNote
    // words this status as an outgoing material document.
    return 4;
}

// Accepts the same two prefixes that give status 1 in Define_Status_Nota, so the two must change
// together. The answer decides whether a document waits for the till and whether payment is asked
// for.
bool DocumentWriter::SaleNature(const QString& natureName)
{
    const QString head = natureName.trimmed().left(5).toUpper();
    return head == u"VENDA"_s || head == u"CAUTE"_s;
}

// Text for the ObsRecupe column of a document made out of another one. Status 5 with number 000123
// picks the fifth wording, so the note ends in "DO ORCAMENTO No.000123".
QString DocumentWriter::OriginNote(int oldStatus, const QString& oldNumber)
{
    static const char* kinds[] = {" DA VENDA No.", " DA TRANSFERENCIA No.", " DA COMPRA No.", " DA SAIDA DE MATERIAL No.",
                                  " DO ORCAMENTO No.", " DA DEVOLUCAO No.", " DA REQUISICAO No."};
    // The range check guards the array index. A status outside 1 to 7 leaves the wording out, and
    // the number follows the opening words directly.
    const QString kind = oldStatus >= 1 && oldStatus <= 7 ? QString::fromLatin1(kinds[oldStatus - 1]) : QString();
    return (u"DOCUMENTO GERADO APARTIR "_s + kind + oldNumber).left(50);
}

QString DocumentWriter::ReopenedChangedText(const QString& number)
{
    return u"O DOCUMENTO "_s + number + u" FOI ALTERADO OU REMOVIDO EM OUTRA ESTAÇÃO DEPOIS DE RECUPERADO.\r\n\r\nNADA FOI GRAVADO."_s;
}

QString DocumentWriter::OperationWord(int status) { return TillCart::DocumentWord(status); }

// Hands over the writer's own connection, so a row written while record() or DeleteDocument() has
// its transaction open is written on that same connection.
void DocumentWriter::audit(const QString& text) { TdtmSistema(m_nucleo).WriteSystemLog(m_db, m_ctx.system, m_ctx.user, text); }

// Must run inside the transaction record() opens: the header lock and the removal of the old rows
// have to hold until the new document is stored. The origin text is filled only when a document of
// another kind was reopened, and is otherwise left empty.
QString DocumentWriter::drawNumber(int status, QString* origin)
{
    // a reopened document of the same kind keeps its number: its old rows go,
    // when it is still as it was brought back (another workstation may have
    // collected, cancelled, added to or replaced it since: its document is
    // not taken away, and nothing is written)
    if (m_state.reopened && m_state.reopenedStatus == status && !m_state.reopenedNumber.isEmpty()) {
        // The stored snapshot was made by the same documentHead when the document was recovered,
        // so plain text comparison is enough. A document that has since been removed gives an
        // empty text and is refused as well.
        if (documentHead(m_db, m_state.reopenedNumber, m_ctx.store, status, m_state.reopenedDate, true) != m_state.reopenedHead)
            throw db::ChangedElsewhere(ReopenedChangedText(m_state.reopenedNumber));
        // The old rows must be gone before the number is used again, since the new document is
        // stored under the same number, store and status. As both steps share one transaction, a
        // later failure brings the old document back.
        DeleteDocument(u"Removendo Nota Antiga "_s, m_state.reopenedNumber, status, m_state.reopenedDate);
        return m_state.reopenedNumber;
    }
    // Here the reopened document has another status, as when a quote (5) is confirmed as a sale
    // (1). The quote stays stored, the sale draws a fresh number, and the link between them is
    // this note.
    if (m_state.reopened && !m_state.reopenedNumber.isEmpty())
        *origin = OriginNote(m_state.reopenedStatus, m_state.reopenedNumber);
    const QString year = QString::number(m_ctx.today.year());
    // A numbering mode other than 0 counts per store, and mode 0 counts per terminal within the
    // store. Both are given the year and the status, so a quote and a sale may carry the same
    // number.
    const QString number = m_ctx.numbering != 0 ? salesnumbers::NextStoreNumber(m_db, m_ctx.store, year, status)
                                                : salesnumbers::NextTerminalNumber(m_db, m_ctx.store, m_ctx.terminal, year, status);
    // the numbering never hands out "000000"; a zero is a fault, not a retry
    bool digits = false;
    // toLongLong also returns 0 for text that is not a number, which is why the flag is tested
    // after it. "000000" converts and is refused, while a number containing letters sets the flag
    // to false and passes.
    if (number.isEmpty() || (number.toLongLong(&digits) == 0 && digits))
        throw db::Error(u"Numeração de documento inválida: "_s + number);
    return number;
}

// Builds the parameters for sp_Finalizacao_Documento in one place; record() later picks the
// payment procedure's parameters out of the same map. It reads the nature, figures and customer
// from the state, and the instalment and transfer marks from the current sale's WorkRecord, so
// both must describe the same operation.
QVariantMap DocumentWriter::values(int status, const QString& number, const QString& origin)
{
    const AttendanceState& s = m_state;
    const SaleWorkRecord& w = currentSale().WorkRecord;
    const SaleFigures& f = s.figures;
    const bool exchange = s.exchangeMode;
    const bool sale = SaleNature(s.natureName);
    // Counted in the database and not on the screen's list, leaving out lines marked deleted, so
    // the header's line count describes the session's live Orc2 rows.
    const int lines = db::scalar(m_db, u"SELECT COUNT(*) FROM Orc2 WHERE terminal = ? AND sessao = ? AND COALESCE(deletado, 0) = 0"_s,
                                 {s.terminal, s.session})
                          .toInt();
    const Money net = f.netTotal();
    // An entry nature records its net total as the table value; every other nature records the
    // gross, before discounts and surcharges.
    const Money tab = s.natureType == u"E"_s ? net : f.gross;
    // Stock moves when the nature says so. In checkout mode 0 it also moves for any nature whose
    // name does not begin with ORCAM or CAUTE, even if the nature's own mark is off.
    const bool movesStock = s.natureMovesStock
                            || (m_ctx.checkoutMode == 0 && !s.natureName.trimmed().startsWith(u"ORCAM"_s)
                                && !s.natureName.trimmed().startsWith(u"CAUTE"_s));
    // One reading of the clock serves both the sale time and the delivery time, which is its first
    // five characters: 14:05:09 is delivered as 14:05.
    const QString now = QTime::currentTime().toString(u"hh:mm:ss"_s);
    const bool delivery = s.deliveryFlag;
    AttendanceTotals::OperationPresets presets;
    // Fills the presets from the state before the map is built, because the note type, invoice
    // number, seal and entry date below are read from them.
    AttendanceTotals::Prepara_Operacao(s, m_ctx.today, presets);
    return {
        {u"idDoc"_s, number},
        {u"idLoja"_s, m_ctx.store},
        {u"dtDoc"_s, m_ctx.today},
        {u"tpDoc"_s, status},
        {u"Tipo"_s, 1},
        {u"Dtamov"_s, m_ctx.movementDate},
        {u"HorVen"_s, now},
        {u"Qtdite"_s, lines},
        {u"Vlrnfi"_s, m(net)},
        {u"Vlrtab"_s, m(tab)},
        {u"Codven"_s, s.salespersonCode},
        {u"Codcai"_s, m_ctx.operatorCode},
        {u"idCliente"_s, s.customer.code},
        // the seller's commission where the workstation asks it, else the
        // current line's
        {u"Percen"_s, m(m_ctx.askCommission ? m_ctx.sellerCommission : m_ctx.lineCommission)},
        {u"Numpar"_s, 0},
        {u"Descon"_s, m(f.saleDiscount + f.itemDiscounts)},
        {u"Acrescimo"_s, m(f.saleSurcharge + f.itemSurcharges + f.extraSurcharge)},
        {u"Codcaixa"_s, m_ctx.till},
        {u"TIPO_NOTA"_s, presets.tipoNota},
        {u"Aprazo"_s, w.aprazo == u"S"_s},
        {u"Codass"_s, s.customer.company},
        {u"CODOPE"_s, s.natureCode},
        {u"ValIcmFonte"_s, m(Money())},
        {u"NumeroNF"_s, presets.numeroNF},
        {u"EMITIDO"_s, true},
        {u"Selo"_s, presets.selo},
        {u"BcIcms"_s, m(Money())},
        {u"VICMS"_s, m(Money())},
        {u"BCICMSSUB"_s, m(Money())},
        {u"VICMSSUB"_s, m(Money())},
        {u"ICMS"_s, m(s.documentIcmsRate)},
        {u"TipNatureza"_s, exchange ? u"TROCA"_s : s.natureName.trimmed().left(10)},
        {u"TROCA"_s, exchange},
        // a pre-sale or sale waits for the till; quotes, returns and the
        // other natures arrive issued
        {u"CUPOM"_s, !exchange && !sale},
        {u"Transferencia"_s, w.seTransferencia},
        {u"ValBaseReduz"_s, net.isPositive()},
        {u"Dtaent"_s, presets.dtaent},
        {u"DatEntrega"_s, delivery ? QVariant(m_ctx.today) : QVariant()},
        {u"HorEntrega"_s, delivery ? QVariant(now.left(5)) : QVariant()},
        {u"IDEntregador"_s, QString()},
        {u"TxEntrega"_s, m(f.extraSurcharge)},
        {u"EndEntrega"_s, s.customer.address.left(50)},
        {u"BaiEntrega"_s, s.customer.district.left(30)},
        {u"RefEntrega"_s, s.customer.reference.left(50)},
        {u"StatusEntrega"_s, status == 2 ? 2 : s.deliveryStatus},
        {u"InfAdicional1"_s, s.additionalInfo[0]},
        {u"InfAdicional2"_s, s.additionalInfo[1]},
        {u"InfAdicional3"_s, s.additionalInfo[2]},
        {u"InfAdicional5"_s, s.presaleId.left(50)},
        {u"ObsRecupe"_s, origin},
        {u"TipoVenda"_s, s.currentPriceTable.left(7)},
        {u"Placa"_s, s.vehiclePlate.left(10)},
        {u"UF_Placa"_s, s.vehicleState.left(2)},
        {u"KmVeiculo"_s, m(s.vehicleKm)},
        {u"RespCancel"_s, m_ctx.user.left(50)},
        {u"ITEPAG"_s, u"S"_s},
        // each item's commission: the seller's, as the seller picker took
        // it, where the workstation asks it, else the item's line's (the
        // procedure writes rComissao_Vendedor when lPede_Comissao_Vendedor
        // is 0 and the line's commission otherwise)
        {u"lPede_Comissao_Vendedor"_s, !m_ctx.askCommission},
        {u"rComissao_Vendedor"_s, m(m_ctx.sellerCommission)},
        {u"idpedidodevolvido"_s, status == 6 ? QVariant(s.returnedNumber) : QVariant()},
        {u"dtpedidodevolvido"_s, status == 6 && s.returnedDate.isValid() ? QVariant(s.returnedDate.startOfDay()) : QVariant()},
        {u"ljpedidodevolvido"_s, status == 6 ? QVariant(s.returnedStore) : QVariant()},
        {u"idSessao"_s, s.session},
        {u"idTerminal"_s, s.terminal},
        {u"nmResponsavel"_s, s.salespersonName.left(50)},
        {u"nmAplicativo"_s, m_ctx.system},
        {u"Computador"_s, m_ctx.computer},
        {u"IP"_s, m_ctx.ip},
        {u"idOrigem"_s, m_ctx.store},
        {u"idDestino"_s, s.customer.code.left(4)},
        {u"nmDoc"_s, OperationWord(status)},
        {u"tpOperacao"_s, u"C"_s},
        {u"AjustarPreco"_s, false},
        {u"AlterarPrecoTodasLojas"_s, false},
        {u"Ano"_s, QString::number(m_ctx.today.year())},
        {u"Checkout"_s, m_ctx.checkoutMode == 0},
        {u"Prevenda"_s, m_ctx.checkoutMode == 1},
        {u"Automatico"_s, m_ctx.checkoutMode == 2},
        {u"BaixaEstoque"_s, movesStock},
        {u"Padrao"_s, m_ctx.padrao},
    };
}

// Returns the first table, in IDMesa order, that no open pre-sale holds. A table becomes free
// again once its document is collected or cancelled, with nothing to reset. When every table is
// taken the result is an empty string.
QString DocumentWriter::FreeTable(QSqlDatabase db)
{
    // The InfAdicional6 > '' test is needed for more than blanks: in SQL a single NULL inside a
    // NOT IN list makes the condition true for no row, and every table would look taken.
    return db::scalar(db, u"SELECT IDMesa FROM tbMesas WHERE IDMesa NOT IN (SELECT InfAdicional6 FROM Notven WHERE Status = 1 "
                          "AND COALESCE(Cancelado, 0) = 0 AND COALESCE(Cupom, 0) = 0 AND InfAdicional6 > '') ORDER BY IDMesa"_s)
        .toString();
}

// The one path through which this writer stores a document. Number, old rows' removal, header,
// payments, the caller's hook and the emptying of the work tables all happen before a single
// commit, so an exception at any step leaves the stored data and the cart as they were. The
// effective flag only decides whether a table is drawn.
QString DocumentWriter::record(int status, bool effective)
{
    db::Transaction tx(m_db);
    QString origin;
    // The same test that makes drawNumber keep the old number. It is taken here because a replaced
    // document also keeps its table, which recovery put into the state; drawing again would move
    // the customer to another table.
    const bool replacing = m_state.reopened && m_state.reopenedStatus == status && !m_state.reopenedNumber.isEmpty();
    const QString number = drawNumber(status, &origin);
    // the table the document holds; drawn under the numbering lock, so two
    // documents never take one table
    if (effective && !replacing)
        m_state.tableId = m_ctx.tableIds ? FreeTable(m_db) : QString();
    m_state.documentNumber = number;
    const QVariantMap head = values(status, number, origin);
    // The procedure reports failure through an empty number as well as through its error text.
    // Throwing here leaves before the commit, so the drawn number and any removed old rows are
    // undone with it.
    const schema::procedures::Finalizacao f = schema::procedures::sp_Finalizacao_Documento(m_db, head);
    if (f.numnfi.isEmpty())
        throw db::Error(f.error.isEmpty() ? u"sp_Finalizacao_Documento: nenhum documento registrado"_s : f.error);
    // a touch pre-sale keeps what the customer paid at the touch screen as
    // its payment lines (the till replaces them when it collects the sale);
    // the payment entry of the touch screen takes no instalments, so no
    // receivable is billed here
    if (m_state.touch && m_ctx.checkoutMode == 1 && status == 1) {
        // The payment call gets the document's own identity, session and user values, copied from
        // the header's map so the two cannot disagree. It has to come before the session's
        // tbPagamento rows are deleted further down.
        QVariantMap pay;
        for (const char* name : {"idCliente", "idDoc", "dtDoc", "idLoja", "idSessao", "idTerminal", "nmResponsavel", "nmAplicativo",
                                 "Computador", "IP"})
            pay.insert(QString::fromLatin1(name), head.value(QString::fromLatin1(name)));
        pay.insert(u"Automatico"_s, true);
        schema::procedures::sp_Insert_Pagamento(m_db, pay);
    }
    // Here the date is matched exactly, at midnight of the context's day, because that is the
    // dtDoc just given to the procedure. A replaced document from an earlier day is also stored
    // under today's date, so its old date must not be used.
    const QVariantList key{number, m_ctx.store, status, m_ctx.today.startOfDay()};
    // the table id of the document and the open mark released
    db::exec(m_db, u"UPDATE Notven SET Cancelado = 0, InfAdicional6 = ? WHERE Numnfi = ? AND Codloj = ? AND Status = ? AND Dtanfi = ?"_s,
             QVariantList{m_state.tableId} + key);
    // A return is never collected at the till, so it is marked issued here and stays out of the
    // pending lists, which look for Cupom = 0.
    if (status == 6)
        db::exec(m_db, u"UPDATE Notven SET Cupom = 1 WHERE Numnfi = ? AND Codloj = ? AND Status = ? AND Dtanfi = ?"_s, key);
    ReleaseDocument(number, status, m_ctx.today,
                    u"Sinalizando Doc. Fechado após finalização do mesmo:"_s + number + u";Dt:"_s + dmy(m_ctx.today) + u";Lj:"_s
                        + m_ctx.store + u";Status:"_s + QString::number(status));
    // The caller's additions run once the document's rows exist and while the session's cart and
    // payments can still be read. An exception thrown in the hook abandons the whole document.
    if (beforeCommit)
        beforeCommit(number, status);
    // the session's work tables are emptied with the document
    const QVariantList session{m_state.terminal, m_state.session};
    // Emptying the cart inside the transaction means a failed document leaves the lines and
    // payments in place for another attempt, and a stored one cannot be recorded twice from the
    // same rows.
    db::exec(m_db, u"DELETE FROM Orc2 WHERE terminal = ? AND sessao = ?"_s, session);
    db::exec(m_db, u"DELETE FROM tbPagamento WHERE idTerminal = ? AND idSessao = ?"_s, session);
    db::exec(m_db, u"DELETE FROM tbTitulo WHERE idTerminal = ? AND idSessao = ?"_s, session);
    tx.commit();
    // Set after the commit, so the state never reports a document as saved while it could still be
    // undone.
    m_state.saved = true;
    return number;
}

// Used when an attendance is confirmed: the status follows from the nature's name, and a table is
// drawn for a new document if the workstation uses table numbers.
QString DocumentWriter::Gera_Documento()
{
    return record(Define_Status_Nota(m_state.natureName), true);
}

// For callers that fix the status themselves, such as quotes (5) and returns (6). No table is
// drawn, and whatever table the state already holds is written to the header.
QString DocumentWriter::RecordDocument(int status) { return record(status, false); }

// Removes a document from all its tables. Called from drawNumber it runs within the transaction of
// record(), so the removal becomes final only together with the replacement. The date is that of
// the old document, which may be an earlier day than the one being written.
void DocumentWriter::DeleteDocument(const QString& prefix, const QString& number, int status, const QDate& date)
{
    db::Transaction tx(m_db);
    const QVariantList day{date.startOfDay(), date.addDays(1).startOfDay()};
    // Number, store and day, in the order of the placeholders; statements that also filter by
    // Status append it at the end, so Status must remain their last condition.
    const QVariantList key = QVariantList{number, m_ctx.store} + day;
    // the touch program writes an audit row before each removal
    const auto before = [&](const char16_t* text) {
        if (m_state.touch)
            audit(prefix + QString::fromUtf16(text) + number);
    };
    before(u"REMOVEU NOTA: ");
    db::exec(m_db, u"DELETE FROM Notven WHERE Numnfi = ? AND Codloj = ? AND Dtanfi >= ? AND Dtanfi < ? AND Status = ?"_s,
             key + QVariantList{status});
    before(u"REMOVEU ITENS DA NOTA: ");
    db::exec(m_db, u"DELETE FROM Iteven WHERE Numnfi = ? AND Codloj = ? AND Dtasai >= ? AND Dtasai < ? AND Status = ?"_s,
             key + QVariantList{status});
    before(u"REMOVEU PARCELAS A RECEBER: ");
    db::exec(m_db, u"DELETE FROM tbContasReceber WHERE Numnfi = ? AND Codloj = ? AND Dtanfi >= ? AND Dtanfi < ?"_s, key);
    // The single audit row names the last removal made: the receivables for most kinds, replaced
    // below by the payments when the document is a sale.
    QString text = u"REMOVEU PARCELAS A RECEBER: "_s + number;
    if (status == 1) {
        before(u" REMOVEU PAGTO. DA NOTA: ");
        db::exec(m_db, u"DELETE FROM Notven3 WHERE Numnfi = ? AND Codloj = ? AND Dtanfi >= ? AND Dtanfi < ?"_s, key);
        text = u" REMOVEU PAGTO. DA NOTA: "_s + number;
    }
    tx.commit();
    if (!m_state.touch)
        audit(prefix + text);
}

// Clears the mark that tells other workstations the document is being edited, then logs the
// caller's text. It matches any time of the day, so it serves headers stored with or without a
// time.
void DocumentWriter::ReleaseDocument(const QString& number, int status, const QDate& date, const QString& auditText)
{
    db::exec(m_db, u"UPDATE Notven SET NotaAberta = 0 WHERE Numnfi = ? AND Codloj = ? AND Status = ? AND Dtanfi >= ? AND Dtanfi < ?"_s,
             {number, m_ctx.store, status, date.startOfDay(), date.addDays(1).startOfDay()});
    audit(auditText);
}

// ---------------------------------------------------------------- payment entry

payment::SaleContext PaymentContextOf(const AttendanceState& s)
{
    // Gives the payment form its own copy of the sale's figures and customer, so the form does not
    // read AttendanceState. Amounts are split so that nothing is counted twice: the gross goes as
    // the cart total, with discounts and surcharges beside it.
    payment::SaleContext c;
    c.session = s.session;
    c.saleCustomer = s.customer.code;
    c.identifiedCustomer = s.customer.code;
    c.customerName = s.customer.name;
    c.customerAddress = s.customer.address;
    c.customerDistrict = s.customer.district;
    c.customerPhones = s.customer.phones;
    c.customerSince = s.customer.registered;
    // Payment is taken before the document has a number, so a sale still being made goes in under
    // the six zeros that drawNumber refuses as a real number.
    c.saleNumber = s.documentNumber.isEmpty() ? u"000000"_s : s.documentNumber;
    c.cartTotal = s.figures.gross;
    // the sale's surcharge is the payment form's: the entry writes it back
    c.paymentSurcharge = s.figures.saleSurcharge;
    // Leaves out the sale's own surcharge, which was passed just above. With 4.00 on the sale,
    // 2.00 on items and 3.00 extra, the form gets 4.00 as its own surcharge and 5.00 here.
    c.saleSurcharge = s.figures.itemSurcharges + s.figures.extraSurcharge;
    c.saleDiscount = s.figures.saleDiscount + s.figures.itemDiscounts;
    c.exchangeSale = s.exchangeMode;
    c.bonusBalance = s.customer.bonusBalance;
    c.agreementBalance = s.customer.agreementBalance;
    c.storeCreditBalance = s.customer.storeCreditBalance;
    c.defaultInstalments = s.customer.creditInstalments;
    c.creditDays = s.customer.creditDays;
    c.fortnightlyAgreement = s.customer.fortnightlyClosing;
    c.agreementDue = s.customer.agreementDue;
    return c;
}

void ConfigurePaymentRules(payment::PaymentRules& rules)
{
    rules.SetSharesCut(true);
    rules.SetAttendanceForm(true);
}

// ---------------------------------------------------------------- recovery

DocumentRecovery::DocumentRecovery(TNucleo& nucleo, TdtmVenda& venda, QuoteLines& lines, AttendanceTotals& totals,
                                   AttendanceState& state)
    : m_nucleo(nucleo), m_venda(venda), m_lines(lines), m_totals(totals), m_state(state)
{
}

QString DocumentRecovery::CardNotFoundText()
{
    return u"NÚMERO DE PRÉ-VENDA NÃO UTILIZADO!!!\r\n\r\nFAVOR PARA RECUPERAR UTILIZE UMA NUMERAÇÃO JÁ REGISTRADA."_s;
}

// Finds the open pre-sale that carries a card number, which values() stored in InfAdicional5.
// Cards are used again, so collected and cancelled documents are left out and the newest of the
// rest is taken. No match gives nullopt.
std::optional<DocumentRecovery::Found> DocumentRecovery::FindPresaleByCard(const QString& card)
{
    const auto row = db::fetchOne(m_venda.connection(),
                                  u"SELECT Numnfi, Dtanfi, Codloj FROM Notven WHERE COALESCE(InfAdicional5, '') = ? AND COALESCE(Cupom, 0) = 0 "
                                  "AND COALESCE(Cancelado, 0) = 0 AND Status = 1 ORDER BY Dtanfi DESC, Numnfi DESC"_s,
                                  {card});
    if (!row)
        return std::nullopt;
    // The query returns number, date, store while Found takes number, store, date, hence the
    // crossed indexes.
    return Found{row->value(0).toString(), row->value(2).toString(), db::toDateTime(row->value(1)).date()};
}

// Loads a stored document into the cart and the state, and returns how many items were accepted.
// That can be fewer than were stored, since an item whose product is not found or has no stock is
// skipped while the rest go on.
int DocumentRecovery::RecoverDocument(const QString& number, const QString& store, int status, const QDate& date)
{
    // Each row carries an item in columns 0 to 12 and repeats the header in 13 to 24, so adding a
    // column in the middle shifts every index used below. The customer is joined with LEFT JOIN,
    // so a document without a registered customer still comes back.
    const QList<QSqlRecord> rows = db::fetchAll(
        m_venda.connection(),
        u"SELECT i.CODPRD, i.ENTSAI, i.DESPRD, i.Undped, i.QUANTI, i.Qtdped, i.Multiplo, i.PrcPed, i.DESCITEM, i.vlrAcrescimoItem, "
        "i.TPBASE, i.TipoVenda, i.idExecutor, n.InfAdicional1, n.InfAdicional2, n.InfAdicional3, n.InfAdicional5, n.InfAdicional6, "
        "n.CODCLI, n.Descon, n.Acrescimo, n.Placa, n.UF_Placa, n.KmVeiculo, c.Nomcli FROM Iteven i JOIN Notven n ON n.Numnfi = i.Numnfi "
        "AND n.Codloj = i.Codloj AND n.Dtanfi = i.Dtasai AND n.Status = i.Status LEFT JOIN Clientes c ON c.Codcli = n.CODCLI WHERE i.Numnfi = ? AND i.Codloj = ? AND i.Status = ? "
        "AND i.Dtasai >= ? AND i.Dtasai < ? ORDER BY i.Itens"_s,
        {number, store, status, date.startOfDay(), date.addDays(1).startOfDay()});
    int added = 0;
    auto money = [](const QSqlRecord& r, int i) { return Money::fromDb(r.value(i)); };
    for (const QSqlRecord& r : rows) {
        if (AddRecoveredItem(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(), money(r, 4),
                             money(r, 5), money(r, 6), money(r, 7), money(r, 8), money(r, 9), r.value(10).toInt() != 0,
                             r.value(11).toString(), r.value(12).toString()))
            ++added;
    }
    // Any row would do for the header's values, since all of them repeat it. A document without
    // items gives no row, and the texts and amounts then become empty.
    const QSqlRecord last = rows.isEmpty() ? QSqlRecord() : rows.last();
    auto text = [&](int i) { return rows.isEmpty() ? QString() : last.value(i).toString(); };
    for (int i = 0; i < 3; ++i)
        m_state.additionalInfo[i] = text(13 + i);
    m_state.reopened = true;
    m_state.reopenedNumber = number;
    m_state.reopenedDate = date;
    m_state.reopenedStatus = status;
    // Snapshot that drawNumber compares before this document is replaced. It uses the same store
    // and date range as the later reading, so the texts differ only when the document itself has
    // changed.
    m_state.reopenedHead = documentHead(m_venda.connection(), number, store, status, date, false);
    m_state.presaleId = text(16);
    m_state.tableId = text(17);
    m_state.figures.saleDiscount = rows.isEmpty() ? Money() : money(last, 19);
    m_state.documentDiscount = m_state.figures.saleDiscount;
    m_state.figures.saleSurcharge = rows.isEmpty() ? Money() : money(last, 20);
    const QString customer = text(18).trimmed();
    if (!customer.isEmpty()) {
        // the customer's vehicle with the document's odometer reading
        TdmVeiculo vehicles(m_nucleo);
        RecoverDocumentVehicle(vehicles, m_state, text(21), text(22), rows.isEmpty() ? Money() : money(last, 23));
        // found again by name among the active customers (an inactive one,
        // or one of an inactive agreement company, stays out of the sale)
        SaleSupport search(m_nucleo);
        if (search.SearchCustomers(u"F"_s, QString(), text(24).trimmed(), QString(), QString(), QString()) > 0)
            m_totals.LoadCustomer(search.qrPesqCliente().value(u"Codcli"_s).toString());
    }
    // The lines and totals are refreshed last, once the items, the header's discount and
    // surcharge, and the customer are all in place.
    m_lines.OpenCartLines();
    m_totals.RecalculateSaleTotals();
    return added;
}

// Looks the product up again and combines two sources: quantities, price, discount and surcharge
// of a new line come from the document, while tax rate, cost, commission and the product's marks
// are today's. Returns true only if the line was posted.
bool DocumentRecovery::AddRecoveredItem(const QString& code, const QString& inOut, const QString& description, const QString& unit,
                                        Money quantity, Money orderedQuantity, Money multiple, Money price, Money discount,
                                        Money surcharge, bool basePrice, const QString& priceTable, const QString& executor)
{
    Tparametro& p = m_nucleo.parametro();
    // The item's price table becomes the current one before the product is searched; an item
    // stored without a table leaves the current one alone.
    m_state.currentPriceTable = priceTable.isEmpty() ? m_state.currentPriceTable : priceTable;
    const QList<QSqlRecord> found =
        schema::procedures::Sp_PesqProd(m_venda.connection(), code, m_state.store, QString::number(AttendanceSettings::instance().productCodeKind),
                                        m_state.documentNumber);
    if (found.isEmpty()) {
        // A code that no longer finds a product is offered to the search screen, if one is
        // connected, and the item does not count as recovered.
        if (openProductSearch)
            openProductSearch(code);
        return false;
    }
    const QSqlRecord& r = found.first();
    auto money = [&](const char* c) { return Money::fromDb(r.value(QString::fromLatin1(c))); };
    auto text = [&](const char* c) { return r.value(QString::fromLatin1(c)).toString(); };
    // Stock is checked only for goods leaving in a sale. Services hold no stock, an "E" line
    // brings goods in, and in other operations, such as a quote, nothing has to be available yet.
    if (r.value(u"Servico"_s).toInt() == 0 && m_state.operation == u"VENDA"_s && !money("Disponivel").isPositive() && inOut == u"S"_s) {
        // The amount shown is the stock less what is reserved: 10 in stock with 10 reserved shows
        // 0. Where negative stock is not allowed the item is refused, otherwise the message is at
        // most a notice.
        const QString amount = (money("Atual") - money("Reserva")).format(u"###,###,##0.###");
        if (!p.GetPermiteEstoqueNegativo()) {
            prompts::info(u"ATENÇÃO\r\n \r\nQuantidade Solicitada Acima da Quantidade Disponível.\r\nQuantidade Disponível em Estoque: "_s
                              + amount
                              + u"\r\n \r\nReajuste a Quantidade Solicitada ou Exclua\r\nEste produto do Orçamento.\r\n \r\nEm Caso de "
                                "Dúvida Contate o Suporte Técnico."_s,
                          Tmsn::defaultCaption());
            return false;
        }
        if (AttendanceParameters(m_nucleo).GetAvisaEstoqueNegativo())
            prompts::info(u"ATENÇÃO\r\n \r\nQuantidade Disponível em Estoque: "_s + amount, Tmsn::defaultCaption());
    }
    m_lines.OpenCartLines();
    const QString product = text("Codprd");
    const int existing = m_lines.find(product);
    if (AttendanceParameters(m_nucleo).GetAcumulativoItem() && existing >= 0) {
        m_lines.setCurrentIndex(existing);
        QuoteLine& l = m_lines.Edit();
        const Money box = money("QtdCaixa");
        const Money step = code == text("CodBarraCaixa") && box >= Money::fromUnits(1) ? box : Money::fromUnits(1);
        l.qtd += step;
        l.qtdped += step;
        return m_lines.PostCartLine();
    }
    QuoteLine& l = m_lines.Append();
    // Anything but "E" is taken as an exit, so an item stored with a blank direction is sold and
    // not given back.
    l.troca = inOut == u"E"_s ? u"E"_s : u"S"_s;
    l.codprd = product;
    l.codlin = text("Codlin");
    l.codtam = text("Codtam");
    l.codigopadrao = text("Cod_Produto");
    l.desprd = description;
    l.und = text("Und").isEmpty() ? unit : text("Und");
    l.undped = unit;
    l.marca = text("Marca");
    // a box bar code sells the box: its units are what leaves the stock
    const Money box = money("QtdCaixa");
    const QString boxCode = text("CodBarraCaixa").trimmed();
    l.qtd = !boxCode.isEmpty() && boxCode == code.trimmed() && box >= Money::fromUnits(1) ? box : quantity;
    l.qtdped = orderedQuantity;
    // AddItemsToPresale multiplies the ordered quantity by this value in the same way, so a stored
    // zero is read as 1; otherwise two units ordered would come out as none.
    l.multiplo = multiple.isZero() ? Money::fromUnits(1) : multiple;
    // Two prices stay side by side: the product's sale price of today and, below it, the price the
    // document was recorded with.
    l.preco1 = money("PrecoVenda");
    l.precoped = price;
    // the discount the line was recorded with, not the product's default:
    // a pre-sale brought back to be changed keeps the price the customer
    // was given (taking the default instead would drop every line discount
    // and raise the total when it is confirmed again)
    l.ndesc = discount;
    l.nacres = surcharge;
    // the product's rate, or the document's when the product has none
    l.icms = money("Icms").isZero() ? m_state.documentIcmsRate : money("Icms");
    l.comissao = money("VlrComissao");
    l.precoCusto = money("Prccom");
    l.tpBase = basePrice;
    const auto on = [&](const char* c) { return r.value(QString::fromLatin1(c)).toInt() != 0; };
    l.servico = on("Servico");
    l.premio = on("Premio");
    l.usocon = on("Usocon");
    l.liberado = on("Liberado");
    l.controlado = on("Controlado");
    // a formula's price is typed again with F4
    l.formula = on("Formula");
    l.tipoVenda = priceTable;
    l.idExecutor = executor;
    l.idRevendedor = m_state.resellerCode;
    return m_lines.PostCartLine();
}

// Brings back a document chosen from a list: clears the salesperson, loads the document, then
// marks it open for the other workstations. The mark comes after the load, so a load that fails
// leaves no document marked as being edited.
int DocumentRecovery::RetrieveListedDocument(const QString& number, const QString& store, int status, const QDate& date)
{
    const QString system = login::session().systemName;
    const QString user = m_nucleo.GetUserName();
    const QDateTime day = date.startOfDay();
    m_state.retrievingDocument = true;
    m_state.salespersonCode.clear();
    m_state.salespersonName.clear();
    // Without this parameter the salesperson stays empty after a recovery. The inner join gives no
    // row for someone no longer registered, and the fields then stay empty too.
    if (m_nucleo.parametro().GetRecuperaVendedorAoRecuperarPrevenda()) {
        // the document's salesperson, while still registered
        if (const std::optional<QSqlRecord> seller =
                db::fetchOne(m_venda.connection(),
                             u"SELECT f.Codfun, f.Nomabv FROM Notven n JOIN tbFuncionarios f ON f.Codfun = n.Codven WHERE n.Numnfi = ? "
                             "AND n.Codloj = ? AND n.Status = ? AND n.Dtanfi = ?"_s,
                             {number, store, status, day})) {
            m_state.salespersonCode = seller->value(0).toString().trimmed();
            m_state.salespersonName = seller->value(1).toString().trimmed();
        }
    }
    int added = 0;
    // The retrieving mark must come down on failure as well, or the attendance would go on
    // behaving as if a document were still loading. The exception itself goes on to the caller.
    try {
        added = RecoverDocument(number, store, status, date);
    } catch (...) {
        m_state.retrievingDocument = false;
        throw;
    }
    const QString parts = number + u";Dt:"_s + dmy(date) + u";Lj:"_s + store + u";Status:"_s + QString::number(status);
    m_venda.MarkDocumentOpen(store, number, day, status, user, system, u"Sinalizando Doc. aberto para recuperação do mesmo:"_s + parts);
    audit::write(system, user, u"Recuperando Documento:"_s + parts);
    m_state.editingRetrievedDocument = true;
    m_state.retrievingDocument = false;
    // The totals are worked out again now that the retrieving mark is down and the editing mark is
    // set.
    m_totals.RecalculateSaleTotals();
    return added;
}

// For an attendance that ends while it holds a reopened document: takes the open mark off so that
// other workstations can use it. Without a reopened number there is nothing to release.
void DocumentRecovery::ReleaseReopenedDocument()
{
    if (!m_state.reopened || m_state.reopenedNumber.isEmpty())
        return;
    const QString parts = m_state.reopenedNumber + u";Dt:"_s + dmy(m_state.reopenedDate) + u";Lj:"_s + m_state.store + u";Status:"_s
                          + QString::number(m_state.reopenedStatus);
    const QString system = login::session().systemName;
    const QString user = m_nucleo.GetUserName();
    const QDateTime day = m_state.reopenedDate.startOfDay();
    // The mark is read first, so the release and its audit row happen only for a document that is
    // still open; record() may already have released it.
    if (m_venda.ReadDocumentOpenFlag(m_state.store, m_state.reopenedNumber, day, m_state.reopenedStatus, user, system,
                                     u"Verificação de Documento aberto ao Finalizar Atendimento:"_s + parts + u";"_s)) {
        m_venda.ReleaseDocument(m_state.store, m_state.reopenedNumber, day, m_state.reopenedStatus);
        audit::write(system, user, u"Sinalizando Doc. Fechado ao Finalizar Atendimento:"_s + parts);
    }
}

// Lists the store's sales not yet collected or cancelled, newest first. The outer joins keep a
// pre-sale in the list when its salesperson or customer is no longer registered; those names then
// come back empty.
QList<PendingPresale> DocumentRecovery::PendingPresales()
{
    QList<PendingPresale> out;
    const QList<QSqlRecord> rows = db::fetchAll(
        m_venda.connection(),
        u"SELECT n.Numnfi, n.Dtanfi, n.Vlrnfi, v.Nomabv, n.Codcli, c.Nomcli FROM Notven n LEFT JOIN tbFuncionarios v ON v.Codfun = n.Codven "
        "LEFT JOIN Clientes c ON c.Codcli = n.Codcli WHERE n.Codloj = ? AND n.Status = 1 AND COALESCE(n.Cancelado, 0) = 0 "
        "AND COALESCE(n.Cupom, 0) = 0 ORDER BY n.Dtanfi DESC, n.Numnfi DESC"_s,
        {m_state.store});
    for (const QSqlRecord& r : rows)
        out.append(PendingPresale{r.value(0).toString(), r.value(3).toString(), r.value(4).toString(), r.value(5).toString(),
                                  db::toDateTime(r.value(1)).date(), Money::fromDb(r.value(2))});
    return out;
}

QString DocumentRecovery::AddedItemsQuestion(const QString& number)
{
    return u"Emitir Documento para Itens Adiconados na Nota: "_s + number + u" ?"_s;
}

// Appends the session's cart lines to a pre-sale that is already stored, without replacing it. The
// header row is locked first, then the items are numbered after the existing ones and the header's
// totals raised by the same sums. Everything happens in one transaction, so items and totals
// cannot drift apart. The cart rows in Orc2 are read but not removed here.
void DocumentRecovery::AddItemsToPresale(const PendingPresale& presale)
{
    QSqlDatabase d = m_venda.connection();
    db::Transaction tx(d);
    m_state.documentNumber = presale.number;
    m_state.customer.code = presale.customerCode;
    const QVariantList key{presale.number, m_state.store, presale.date.startOfDay(), presale.date.addDays(1).startOfDay()};
    // The key list serves both the header and the items, because the two conditions have the same
    // order; only the date column differs, Dtanfi there and Dtasai here.
    const QString where = u" WHERE Numnfi = ? AND Codloj = ? AND Status = 1 AND Dtasai >= ? AND Dtasai < ?"_s;
    const auto head = db::fetchOne(d,
                                   u"SELECT Dtanfi FROM Notven WHERE Numnfi = ? AND Codloj = ? AND Status = 1 AND Dtanfi >= ? AND Dtanfi < ?"_s
                                       + db::Dialect::of(d).forUpdate(),
                                   key);
    if (!head)
        throw db::Error(u"Pré-venda não encontrada: "_s + presale.number);
    // The stored date is reused as it stands, time included. RecoverDocument joins items to their
    // header on Dtasai = Dtanfi, so an item written with another time would be missing when the
    // pre-sale is recovered.
    const QDateTime date = db::toDateTime(head->value(0));
    // read under the lock of the pre-sale's header row taken above (FOR
    // UPDATE; the write transaction on SQLite)
    int item = itemnumber::fromDb(db::scalar(d, u"SELECT COALESCE(MAX(Itens), 0) FROM Iteven"_s + where, key));
    // Remembers the last item number from before the addition. With three items stored, the new
    // ones become 4 and 5, and PrintAddedItems prints those above 3.
    m_addedAfter = item;
    const QList<QSqlRecord> lines = db::fetchAll(
        d,
        u"SELECT codprd, codlin, codtam, desprd, qtdped, Multiplo, undped, und, troca, PrecoCusto, PrecoPed, nDesc, nAcres, vlrtot, "
        "referencia, tpBase, Servico, codigopadrao, tipoVenda, icms, Comissao, idExecutor, CRM FROM Orc2 WHERE terminal = ? "
        "AND sessao = ? AND COALESCE(deletado, 0) = 0 AND codprd IS NOT NULL AND codprd <> '' ORDER BY item"_s,
        {m_state.terminal, m_state.session});
    Money added, discounts, surcharges;
    auto money = [](const QSqlRecord& r, int c) { return Money::fromDb(r.value(c)); };
    // Amounts are kept to three decimals with halves going away from zero, so 1.2345 becomes 1.235
    // and -1.2345 becomes -1.235.
    const auto up3 = Money::Rounding::HalfAwayFromZero;
    // the items are written as the document routine writes them, each value
    // in its column's type
    schema::procedures::detail::RowWriter items(
        d, u"Iteven"_s,
        {u"Numnfi"_s, u"DTASAI"_s, u"ITENS"_s, u"Codprd"_s, u"CODLIN"_s, u"CODTAM"_s, u"DESPRD"_s, u"PRCVEN"_s, u"Codloj"_s, u"Codcli"_s,
         u"Quanti"_s, u"Qtdped"_s, u"ITEPAG"_s, u"entsai"_s, u"UND"_s, u"Undped"_s, u"PrecoTotal"_s, u"DescItem"_s, u"vlrAcrescimoItem"_s,
         u"REFERENCIA"_s, u"tpBase"_s, u"Servico"_s, u"codigopadrao"_s, u"Icms"_s, u"Comissao"_s, u"Status"_s, u"prccus"_s, u"MARGEM"_s,
         u"Prcped"_s, u"Multiplo"_s, u"tipoVenda"_s, u"idExecutor"_s, u"CRM"_s, u"Cancelado"_s, u"Cupom"_s});
    for (const QSqlRecord& l : lines) {
        const Money qtdped = money(l, 4);
        const Money multiple = money(l, 5).isZero() ? Money::fromUnits(1) : money(l, 5);
        const Money cost = money(l, 9).rounded(3, up3);
        const Money price = money(l, 10).rounded(3, up3);
        const Money discount = money(l, 11).rounded(3, up3);
        const Money surcharge = money(l, 12).rounded(3, up3);
        const Money total = money(l, 13).rounded(3, up3);
        // Margin over cost, in percent: a cost of 10 and a price of 15 give (15 - 10) / 10 x 100 =
        // 50. It is left null when the cost or the price is not positive, which also keeps the
        // division away from zero.
        const QVariant margin = cost.isPositive() && price.isPositive()
                                    ? m((price - cost).div(cost).mul(Money::fromUnits(100)).rounded(3, up3))
                                    : QVariant();
        // The values are matched to the column list above by position alone, so both must be
        // changed together. The stock quantity is the ordered quantity times the multiple: 2 boxes
        // of 12 are written as 24. The price goes into both PRCVEN and Prcped.
        items.write({presale.number, date, itemnumber::toDb(++item), l.value(0), l.value(1), l.value(2), l.value(3), m(price),
                     m_state.store, presale.customerCode, m(qtdped.mul(multiple)), m(qtdped), u"S"_s, l.value(8), l.value(7),
                     l.value(6), m(total), m(discount), m(surcharge), l.value(14), l.value(15), l.value(16), l.value(17),
                     m(money(l, 19)), m(money(l, 20)), 1, m(cost), margin, m(price), m(multiple), l.value(18), l.value(21),
                     l.value(22), 0, 0});
        added += total;
        discounts += discount;
        surcharges += surcharge;
    }
    // The table value is the total with the adjustments taken back: lines of 100 with 10 discount
    // and 5 surcharge total 95, and 95 + 10 - 5 gives 100 again. COALESCE matters because adding
    // to a NULL column would leave it NULL.
    db::exec(d,
             u"UPDATE Notven SET Vlrnfi = COALESCE(Vlrnfi, 0) + ?, Vlrtab = COALESCE(Vlrtab, 0) + ?, Descon = COALESCE(Descon, 0) + ?, "
             "Acrescimo = COALESCE(Acrescimo, 0) + ?, Qtdite = COALESCE(Qtdite, 0) + ? WHERE Numnfi = ? AND Codloj = ? AND Status = 1 "
             "AND Dtanfi = ?"_s,
             {m(added), m(added + discounts - surcharges), m(discounts), m(surcharges), m(Money::fromUnits(lines.size())), presale.number, m_state.store,
              date});
    tx.commit();
    audit::write(login::session().systemName, m_nucleo.GetUserName(),
                 u"Itens Adicionados na Pré-Venda:"_s + presale.number + u";Dt:"_s + dmy(date.date()) + u";Lj:"_s + m_state.store);
}

// Prints only what AddItemsToPresale has just added, so it must be called on the same object after
// it. Kinds 0 and 1 go to the roll printer unless column printing is set, kind 3 goes to the page
// preview, and other kinds print nothing.
void DocumentRecovery::PrintAddedItems(const PendingPresale& presale)
{
    Tparametro& p = m_nucleo.parametro();
    const int kind = p.GetCheckoutTipoImpressao();
    const QString dateText = dmy(presale.date);
    try {
        if ((kind == 0 || kind == 1) && !p.GetCheckoutColuna()) {
            RowSet rows;
            rows.rows = db::fetchAll(m_venda.connection(),
                                     u"SELECT Codprd, Desprd, Qtdped, Undped, Prcped, PrecoTotal FROM Iteven WHERE Numnfi = ? AND Codloj = ? "
                                     "AND Status = 1 AND Dtasai >= ? AND Dtasai < ? AND Itens > ? ORDER BY Itens"_s,
                                     {presale.number, m_state.store, presale.date.startOfDay(), presale.date.addDays(1).startOfDay(),
                                      itemnumber::toDb(m_addedAfter)});
            const rolldocs::RowSetData data(rows);
            report::Layout doc = rolldocs::AddedItems40(data, u"PEDIDO: "_s + presale.number + u"  "_s + dateText,
                                                        p.GetCheckoutModeloRelatorioVenda() == 6);
            rolldocs::SetCompanyBlock(doc, rolldocs::ReadCompanyBlock(p, false, p.GetCnpjIEempresa()));
            docoutput::PrintRoll(report::Composite({&doc}));
        } else if (kind == 3) {
            DocumentPrinting printing(m_nucleo);
            // the page documents read the date in the workstation's short form
            printing.PreviewAddedItems(presale.number, m_state.store, presale.date.toString(nucleo::ShortDateFormat()), u"1"_s,
                                       m_addedAfter);
        }
    } catch (const std::exception& e) {
        // The items are already committed at this point, so a printing failure is reported to the
        // user and does not travel on as if the addition had failed.
        docoutput::ReportFailure(e);
    }
}

// ---------------------------------------------------------------- returns

QString DocumentRecovery::NoReturnItemsText() { return u"ADICIONE OS PRODUTOS DA DEVOLUÇÃO"_s; }
QString DocumentRecovery::RegisterAsExchangeText() { return u"ESTA OPERAÇÃO DEVE SER REGISTRADA COMO TROCA"_s; }
QString DocumentRecovery::NoReturnNatureText() { return u"NÃO EXISTE NATUREZA DEVOLUÇÃO CADASTRADA"_s; }

// A pure return has a negative net total. Goods worth 50 coming in give -50 and pass; nothing, or
// equal amounts in and out, gives 0 and is refused; 80 going out against 50 coming in gives +30,
// which belongs to an exchange.
bool DocumentRecovery::ValidateReturn()
{
    m_totals.RecalculateSaleTotals();
    const Money net = m_state.figures.netTotal();
    const QString caption = login::session().systemName;
    if (net.isZero()) {
        prompts::info(NoReturnItemsText(), caption);
        return false;
    }
    if (net.isPositive()) {
        prompts::info(RegisterAsExchangeText(), caption);
        return false;
    }
    if (!db::fetchOne(m_venda.connection(), u"SELECT CFOP FROM Natureza WHERE CFOP = 'DEV'"_s)) {
        prompts::info(NoReturnNatureText(), caption);
        return false;
    }
    return true;
}

// Puts the return nature into the sale, then records the cart as a document of status 6.
// ValidateReturn should have passed first, since the sign of the net total is not checked again
// here. A missing nature throws before the state is touched.
QString DocumentRecovery::RegisterReturn(const WriterContext& context)
{
    const auto nature = db::fetchOne(m_venda.connection(),
                                     u"SELECT TRANSFERENCIA, CFOP, NATUREZA, TIPO, EMITIRNF, BAIXAESTOQ FROM Natureza WHERE CFOP = 'DEV'"_s);
    if (!nature)
        throw db::Error(NoReturnNatureText());
    // The nature goes into both the WorkRecord and the attendance state, because values() reads
    // the transfer mark from the first and the nature's name, type and stock mark from the second.
    SaleWorkRecord& w = currentSale().WorkRecord;
    w.seTransferencia = nature->value(0).toInt() != 0;
    w.natureza = nature->value(1).toString();
    w.nomNatureza = nature->value(2).toString();
    w.tipoNatureza = nature->value(3).toString();
    w.emitirNF = nature->value(4).toInt() != 0;
    w.baixaEstoq = nature->value(5).toInt() != 0;
    w.idCliente = m_state.customer.code;
    m_state.entryNature = true;
    m_state.natureCode = w.natureza;
    m_state.natureName = w.nomNatureza;
    m_state.natureType = w.tipoNatureza;
    m_state.natureMovesStock = w.baixaEstoq;
    m_state.status = 6;
    // a return is recorded under its own nature, not as an exchange
    m_state.exchangeMode = false;
    // Turns the negative net total into a positive amount, so -50 is credited as 50. It is taken
    // before recording and captured by the hook.
    const Money returned = Money() - m_state.figures.netTotal();
    DocumentWriter writer(m_nucleo, m_venda.connection(), context, m_state);
    writer.takeLineCommission(m_lines);
    // the returned amount lowers what the customer still owes on the order,
    // in the return's own transaction: a failure leaves neither a return
    // without its credit nor a credit without its return
    writer.beforeCommit = [&](const QString&, int) {
        // The credit needs the order the goods came from. A return entered without one is still
        // recorded, with no credit registered against an order.
        if (!m_state.returnedNumber.isEmpty())
            tillcore::RegisterReturnCredit(m_nucleo, m_venda.connection(), u"00"_s + m_state.returnedStore, m_state.returnedCustomer,
                                           returned, m_state.returnedDate, m_state.returnedNumber);
    };
    const QString number = writer.RecordDocument(6);
    // Recording has emptied the session's Orc2 rows, so the lines are opened again to show the
    // cart as it is now.
    m_lines.OpenCartLines();
    return number;
}

// ---------------------------------------------------------------- making effective

AttendanceConfirmation::AttendanceConfirmation(TNucleo& nucleo, TdtmVenda& venda, QuoteLines& lines, AttendanceTotals& totals,
                                               AttendanceState& state)
    : m_nucleo(nucleo), m_venda(venda), m_lines(lines), m_totals(totals), m_state(state)
{
}

QString AttendanceConfirmation::NoOperatorText(bool touch)
{
    if (touch)
        return u"FAILURE TO PERFORM OPERATOR ACCESS!!!\r\n\r\nSYSTEM IMPOSSIBILITATED TO MAKE SALES.\r\nPLEASE CONTACT THE RESPONSIBLE."
               "\r\n\r\nIF IN DOUBT CONTACT THE TECHNICAL SUPPORT."_s;
    return u"FALTA REALIZAR ABERTURA DE OPERADOR!!!\r\n\r\nSISTEMA IMPOSSIBILITADO DE REALIZAR VENDAS.\r\nPOR FAVOR CONTATE O "
           "RESPONSÁVEL.\r\n\r\nEM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO."_s;
}
QString AttendanceConfirmation::ExitLinesRequiredText() { return u"VOCÊ PRECISA ADICIONAR ITENS DE SAÍDA PARA REALIZAR TROCA!"_s; }
QString AttendanceConfirmation::ChooseCustomerText(bool touch)
{
    return touch ? u"You must select a customer!!!"_s : u"Você deve Selecionar um Cliente!!!"_s;
}
QString AttendanceConfirmation::NoItemsText(bool touch)
{
    return touch ? u"Please Enter Product Code!!!"_s : u"Favor Informe o Código do Produto!!!"_s;
}
QString AttendanceConfirmation::ConsultationText(bool touch)
{
    return touch ? u"Query mode is only for Listing Prices!!!"_s : u"Modo CONSULTA serve apenas para Listar Preços!!!"_s;
}
QString AttendanceConfirmation::QuoteNeedsItemsText() { return u"PARA ESSA FUNÇÃO É OBRIGATÓRIO ADICIONAR ITENS NO GRID"_s; }
QString AttendanceConfirmation::QuoteInExchangeText() { return u"ESTE RECURSO ESTÁ BLOQUEADO PARA OPERAÇÃO DE TROCA"_s; }

QString AttendanceConfirmation::PrintQuestion(const AttendanceState& state, const QString& number)
{
    if (state.touch)
        return (state.exchangeMode ? u"Issue Exchange Document  ["_s : u"Issue Document SALE ["_s) + number + u"] ?"_s;
    if (state.exchangeMode)
        return u"Emitir Documento de Troca  ["_s + number + u"] ?"_s;
    return u"Emitir Documento de "_s + state.natureName.trimmed() + u" ["_s + number + u"] ?"_s;
}

bool AttendanceConfirmation::sale() const { return DocumentWriter::SaleNature(m_state.natureName); }

// Reads the sum from the session's payments each time and also stores it in the figures, where the
// change calculation in cmdconfirmarClick finds it.
Money AttendanceConfirmation::paid()
{
    m_state.figures.paid = m_venda.SumTemporaryPayments(m_state.terminal, m_state.session);
    return m_state.figures.paid;
}

// The checks between the button and the document, in the order the user meets them. A false result
// is not always a refusal: after the name, the card number or the payment has been asked, it ends
// this attempt and the user confirms again with the new data in the state.
bool AttendanceConfirmation::ValidateBeforeConfirm()
{
    const QString customer = m_state.customer.name.trimmed();
    // A blank name and the name CONSUMIDOR both count as an unidentified customer. Once a real
    // name is entered this turns false, and the two checks below no longer stop the sale.
    const bool walkIn = customer.isEmpty() || customer == u"CONSUMIDOR"_s;
    if (walkIn && AttendanceParameters(m_nucleo).GetIndentificaCliente()) {
        Tmsn::ShowNoticeDialog(ChooseCustomerText(m_state.touch), 12);
        return false;
    }
    // the walk-in customer's name is asked and the salesperson confirms again
    if (walkIn && AttendanceSettings::instance().askCustomerName == 1) {
        if (hooks.customerName)
            hooks.customerName();
        return false;
    }
    m_lines.OpenCartLines();
    if (m_lines.count() == 0) {
        Tmsn::ShowNoticeDialog(NoItemsText(m_state.touch), m_state.touch ? 20 : 12);
        return false;
    }
    // the pre-sale's card number, kept for the next confirmation
    if (AttendanceSettings::instance().askPresaleId && m_state.presaleId.isEmpty() && (!hooks.codeBoxEmpty || hooks.codeBoxEmpty())) {
        // Ends the attempt even when a number was typed. With the number now in the state the next
        // confirmation passes this point, while an empty answer is asked for again.
        if (hooks.presaleId)
            m_state.presaleId = hooks.presaleId().trimmed();
        return false;
    }
    const int mode = m_nucleo.parametro().GetModoCheckOut();
    if (mode == 4) {
        Tmsn::ShowNoticeDialog(ConsultationText(m_state.touch), 12);
        return false;
    }
    // No payment is taken here for a nature that is not a sale, nor in modes 1 and 3, so
    // everything below concerns sales paid at this workstation.
    if (!sale() || mode == 1 || mode == 3)
        return true;
    // The payment entry is opened at most once from here: the shown mark is set whether or not the
    // entry succeeded, and the next confirmation goes past it. A net total of zero or less needs
    // no payment.
    if (m_state.figures.netTotal().isPositive() && !m_state.paymentDialogShown && !m_state.paymentRegistered
        && m_state.figures.gross.round2().isPositive()) {
        if (hooks.paymentEntry && hooks.paymentEntry())
            m_state.paymentRegistered = true;
        m_state.paymentDialogShown = true;
        return false;
    }
    // automatic mode without the discount calculation: the change of what
    // the payment entry received goes on the session's last payment
    if (!m_state.touch && mode == 2 && TillParameters(m_nucleo).GetGeralDescontoCalculo() == 0) {
        // Received less net total: 100 paid for a sale of 80 leaves 20 of change. The session's
        // payments must be opened before the change is put on the last of them.
        const Money change = paid() - m_state.figures.netTotal();
        if (change.isPositive()) {
            noteitems::TfrmTroco& notice = noteitems::TfrmTroco::instance();
            notice.SetText(u"R$ "_s + change.format(u"##0.00"));
            notice.ShowModal();
            m_venda.OpenSessionPayments(m_state.terminal, m_state.session);
            m_venda.SetLastPaymentChange(change);
        }
    }
    return true;
}

// What an exchange or return gives back (a negative net total): the
// customer's credit and, at a checkout, the money out of the store cash.
// Runs inside the document's transaction, on its connection.
void AttendanceConfirmation::RecordMoneyBack(const QString& recorded, int mode)
{
    // A net total of -30 means 30 goes back to the customer. For a normal sale the result is zero
    // or negative, and nothing is recorded.
    const Money back = Money() - m_state.figures.netTotal();
    if (!back.isPositive())
        return;
    const QString store = m_state.store;
    const QString day = m_nucleo.GetServerDate().toString(u"dd/MM/yyyy"_s);
    // The credit needs an identified customer to belong to. It and the cash movement below depend
    // on separate parameters, so one document can cause either, both or neither.
    if (m_nucleo.parametro().GetGeralCreditarAutomaticoTrocaDevolucao() && !m_state.customer.code.isEmpty())
        TdmDataAccess::InsertCustomerBonus(m_venda.connection(), store, m_state.customer.code, recorded, day,
                                           u"Crédito Referente a Documento de Troca/Devolução"_s, back, Money());
    if (mode == 0 && TillParameters(m_nucleo).GetGeralAbaterDevolucaoCaixa()) {
        // Built on the sale's connection, which makes the cash movement part of the document's
        // transaction.
        TdmFinanceiro finance(m_nucleo, m_venda.connection());
        StoreCashMovement c;
        c.company = u"00"_s + store;
        c.date = m_nucleo.GetServerDate();
        c.time = QTime::currentTime().toString(u"hh:mm:ss"_s);
        c.operatorId = tillcore::GetOpenShiftField(m_nucleo, 1, u"00"_s + store, m_nucleo.parametro().GetCaixa());
        // the shift's operator, as the till's own movements name him; the user is the responsible
        c.operatorName = tillcore::GetOpenShiftField(m_nucleo, 10, u"00"_s + store, m_nucleo.parametro().GetCaixa()).trimmed();
        c.type = u"S"_s;
        c.paymentForm = u"001"_s;
        // Cash leaves in whole cents, so this amount is rounded to two decimals, while the
        // customer's credit above takes the unrounded one.
        c.value = back.round2();
        c.responsible = m_nucleo.GetUserName();
        c.till = m_nucleo.parametro().GetCaixa();
        c.note = u"Devolução de Produtos - Nota: "_s + recorded;
        finance.PostStoreCashMovement(c);
    }
}

// The confirm button, from first check to printed document. Nothing means a confirmation is
// already running, Refused that a check or the user stopped it, PaymentOpened that the payment
// entry was shown and the user must confirm again, and Recorded that the document is stored. The
// number is handed back only in the last case.
AttendanceConfirmation::Outcome AttendanceConfirmation::cmdconfirmarClick(QString* number)
{
    // 1.
    if (m_state.confirming)
        return Outcome::Nothing;
    // 2. the till's open operator session
    const QString store = m_state.store;
    // The shift's first field is its operator code; an empty one means that no operator has opened
    // this till.
    if (tillcore::GetOpenShiftField(m_nucleo, 1, u"00"_s + store, m_nucleo.parametro().GetCaixa()).isEmpty()) {
        prompts::info(NoOperatorText(m_state.touch), Tmsn::defaultCaption());
        return Outcome::Refused;
    }
    // 3.
    if (TillParameters(m_nucleo).GetObrigarSaidaTroca() && m_venda.CountCartLines(m_state.terminal, m_state.session, u"S"_s) == 0
        && m_venda.CountCartLines(m_state.terminal, m_state.session, u"E"_s) > 0) {
        prompts::cancelBox(Prompt::Icon::Information, ExitLinesRequiredText(), Tmsn::defaultCaption());
        return Outcome::Refused;
    }
    // 4.-5.
    m_totals.RecalculateSaleTotals();
    const int mode = m_nucleo.parametro().GetModoCheckOut();
    // Opens the payment entry while the payments do not cover the net total, for example 50 paid
    // of 80. The result is PaymentOpened even when the entry now covers it, so the next click
    // comes back here with the new sum. paid() stands last and is read only if the other
    // conditions hold.
    if ((mode == 0 || mode == 2) && m_state.figures.gross.isPositive() && sale()
        && m_state.figures.netTotal().round2() > paid()) {
        if (hooks.paymentEntry && hooks.paymentEntry())
            m_state.paymentRegistered = true;
        m_state.paymentDialogShown = true;
        return Outcome::PaymentOpened;
    }
    // 6.
    if (!ValidateBeforeConfirm())
        return Outcome::Refused;
    // 7. the question and the rights: both screens ask it of every nature
    // whose code is not "VENDA" (a sale nature's code is its CFOP, so a
    // sale is asked too)
    if (!m_state.exchangeMode && m_state.natureCode != u"VENDA"_s) {
        QString question = m_state.natureCode == u"ORC"_s ? u"Tem Certeza de Efetuar Este Orcamento?"_s
                                                          : u"Tem Certeza de Efetuar Esta "_s + m_state.natureName.trimmed() + u" ?"_s;
        if (m_state.touch)
            question = m_state.natureCode == u"ORC"_s ? u"Are You Sure To Make This Budget?"_s : u"Are you sure you want to do this SALE ?"_s;
        if (!prompts::confirm(question, m_state.touch ? Tmsn::defaultCaption() : u"Quorvel Marlune"_s))
            return Outcome::Refused;
    }
    // A right counts as denied when no access hook is connected, so a screen that forgets to set
    // it cannot record exchanges or sales needing authorisation.
    auto granted = [&](int level, const QString& right) { return hooks.requestAccess && hooks.requestAccess(2, level, right); };
    if (m_state.exchangeMode && !granted(8, u"AtendimentoRegistrarTrocas"_s))
        return Outcome::Refused;
    if (m_state.customer.needsAuthorisation && !granted(6, u"AtendimentoAutorizarVendaConvenio"_s))
        return Outcome::Refused;
    // 8.-9. the change on the session's last payment
    m_state.confirming = true;
    // The confirming mark has just been raised, so a second click returns Nothing. From here it is
    // lowered again only when recording fails; after a stored document it stays up. The date falls
    // back to the workstation's clock just as WriterContext::of does, so both name the same day.
    const QDate today = m_nucleo.GetServerDate().isValid() ? m_nucleo.GetServerDate() : QDate::currentDate();
    if (mode == 0 && m_state.figures.gross.isPositive() && m_state.figures.paid > m_state.figures.netTotal()) {
        // Change for checkout mode: 100 paid for 80 gives 20. It must be stored before the
        // document is recorded, because recording ends by deleting the session's tbPagamento rows.
        const Money change = m_state.figures.paid - m_state.figures.netTotal();
        noteitems::TfrmTroco& notice = noteitems::TfrmTroco::instance();
        notice.SetAmount(change);
        notice.ShowModal();
        m_venda.OpenSessionPayments(m_state.terminal, m_state.session);
        m_venda.SetLastPaymentChange(change);
    }
    // 10. the document; in checkout mode the reseller's loyalty credit and
    // the fiscal coupon number go with it, and what an exchange or return
    // gives back (12.) too: all in the document's one transaction, so a
    // failure leaves neither an exchange without its credit nor a credit
    // without its exchange
    DocumentWriter writer(m_nucleo, m_venda.connection(), WriterContext::of(m_nucleo, m_state), m_state);
    // The hook set below captures local variables by reference. That holds because the writer is
    // used only within this method and calls the hook during Gera_Documento.
    writer.takeLineCommission(m_lines);
    const bool resellerCredit = mode == 0 && m_nucleo.parametro().GetGeralCreditoRevendedor();
    writer.beforeCommit = [&](const QString& recordedNumber, int) {
        if (mode == 0) {
            // The reseller is looked up from the cart inside the hook, where it can still be
            // found: record() empties the cart right after the hook returns.
            const QString reseller = m_venda.GetCartReseller(m_state.terminal, m_state.session).trimmed();
            if (resellerCredit && !reseller.isEmpty())
                m_venda.CreditCartResellerLoyalty(u"00"_s + store, m_state.terminal, m_state.session, recordedNumber, m_state.customer.code,
                                                  today.startOfDay(), m_nucleo.GetUserName(), login::session().systemName);
            m_venda.StoreFiscalCouponNumber(recordedNumber, today, store, 1, m_state.couponNumber);
        }
        RecordMoneyBack(recordedNumber, mode);
    };
    QString recorded;
    try {
        recorded = writer.Gera_Documento();
    } catch (const db::ChangedElsewhere& e) {
        // nothing written: the attendance stays on the screen
        m_state.confirming = false;
        prompts::warning(e.message());
        return Outcome::Refused;
    } catch (...) {
        // nothing written either: the attendance may be made effective again
        m_state.confirming = false;
        throw;
    }
    // Cleared only after the document is stored, so after a failure the next attempt still has the
    // coupon number to save.
    if (mode == 0)
        m_state.couponNumber.clear();
    // Worked out from the same nature name that Gera_Documento used, so the steps below address
    // the document under the status it was stored with.
    const int status = DocumentWriter::Define_Status_Nota(m_state.natureName);
    // 11. the exchange reason
    if (m_state.exchangeMode && TillParameters(m_nucleo).GetPedirMotivoTroca() && hooks.exchangeReason) {
        // Asked after the commit, so closing the question without an answer saves no reason but
        // leaves the exchange recorded.
        if (const std::optional<QString> reason = hooks.exchangeReason())
            m_venda.SaveExchangeReason(recorded, store, status, today, *reason);
    }
    // 14. the salesperson evaluation, of the document just recorded (a
    // quote's under its own status: a sale of the same number keeps its own)
    if (mode == 0 && TillParameters(m_nucleo).GetGeralAvaliacaoVendedor() && hooks.rateSalesperson)
        hooks.rateSalesperson(store, recorded, status, today);
    // 15.-16. printing
    if (number)
        *number = recorded;
    // without pedirComfirmacaoImprimir the document prints without asking
    const bool print = !TillParameters(m_nucleo).GetPedirComfirmacaoImprimir()
        || prompts::confirm(PrintQuestion(m_state, recorded), u"Quorvel Marlune"_s);
    // No to the question finishes the attendance there
    if (!print)
        return Outcome::Recorded;
    if (hooks.print)
        hooks.print(recorded, status);
    // 17. the table the document holds
    if (AttendanceSettings::instance().customerDocumentId)
        Tmsn::ShowNoticeDialog(u"BRIVANT: "_s + m_state.tableId, 48);
    return Outcome::Recorded;
}

// Turns the current attendance into a quote, in both the WorkRecord and the state, because
// values() reads from the two of them. The nature's name begins with ORCAM and the status is 5,
// which agrees with Define_Status_Nota. Stock and invoice marks are switched off.
void TakeQuoteOperation(AttendanceState& state)
{
    SaleWorkRecord& w = currentSale().WorkRecord;
    w.seTransferencia = false;
    w.idCliente = state.customer.code;
    w.natureza = u"ORC"_s;
    w.nomNatureza = u"ORCAMENTO DE PRODUTOS"_s;
    w.tipoNatureza = u"S"_s;
    w.emitirNF = false;
    w.baixaEstoq = false;
    state.natureCode = w.natureza;
    state.natureName = w.nomNatureza;
    state.natureType = w.tipoNatureza;
    state.natureMovesStock = false;
    // This is no longer "VENDA", so AddRecoveredItem does not check stock for items brought into a
    // quote.
    state.operation = u"ORC."_s;
    state.status = 5;
}

// Stores the cart as a quote and returns its number, or an empty string when there are no items or
// an exchange is under way. Failures while recording, including a reopened quote changed
// elsewhere, are not caught here and reach the caller.
QString AttendanceConfirmation::SaveQuote(const QString& consumerName)
{
    m_lines.OpenCartLines();
    if (m_lines.count() == 0) {
        prompts::info(QuoteNeedsItemsText(), Tmsn::defaultCaption());
        return QString();
    }
    if (m_state.exchangeMode) {
        prompts::info(QuoteInExchangeText(), Tmsn::defaultCaption());
        return QString();
    }
    // Comes after the refusals, so a refused quote leaves the sale's nature alone, and before the
    // totals and the recording, which must already see the quote's nature.
    TakeQuoteOperation(m_state);
    m_totals.RecalculateSaleTotals();
    const WriterContext context = WriterContext::of(m_nucleo, m_state);
    DocumentWriter writer(m_nucleo, m_venda.connection(), context, m_state);
    writer.takeLineCommission(m_lines);
    // the consumer's name goes with the quote, in its transaction
    writer.beforeCommit = [&](const QString& number, int status) {
        // Uses the store and day of the very context the writer works with, so it finds the header
        // just inserted. The name is cut to 50 characters.
        db::exec(m_venda.connection(),
                 u"UPDATE Notven SET ClienteDesc = ? WHERE Numnfi = ? AND Codloj = ? AND Status = ? AND Dtanfi >= ? AND Dtanfi < ?"_s,
                 {consumerName.left(50), number, context.store, status, context.today.startOfDay(), context.today.addDays(1).startOfDay()});
    };
    return writer.RecordDocument(5);
}

} // namespace attendance
