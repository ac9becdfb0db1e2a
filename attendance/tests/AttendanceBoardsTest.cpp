// The delivery board's lists and state changes, the screen functions'
// audit texts, the purchase requisition's number and text file, and the
// sale-order and bank-slip lists of a period.

#include "attendance/DeliveryBoard.h"
#include "attendance/OrderInvoicing.h"
#include "attendance/PurchaseRequisition.h"
#include "attendance/ScreenFunctions.h"
#include "attendance/tests/AttendanceFixture.h"
#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/Tconexao.h"

#include <QDir>
#include <QFile>

// Checks the delivery board, the audit texts of the screen functions, the requisition number and
// file, and the order and slip lists against rows that the tests insert into the fixture's
// database. sale() stores a document, period() builds a filter for today alone, and numbers()
// reduces the returned records to document numbers so that lists can be compared. The delivery
// test passes a row read from one tab to ApplyKey() and then reads the table again, so each step
// depends on the state left by the step before. The requisition tests rely on the counter in
// ContaNotas and on the program's folder settings, which are put back before the written file is
// compared.
class AttendanceBoardsTest : public AttendanceTest {
protected:
    // An issued sale of the till (Cupom 1) waiting for its delivery.
    void sale(const QString& number, const QString& store, const QString& till, const QDateTime& created, int cancelled = 0,
              int deliveryState = 1)
    {
        // No Codcli is written, so a customer name shown for this row has to come from
        // infAdicional1. Dtanfi is today's midnight, the day period() asks for, while the time of
        // creation goes to dtInserido, from which the waiting time is counted. The defaults,
        // Cancelado 0 and StatusEntrega 1, put the document on the pending tab.
        insertRow(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, QDateTime(today(), QTime(0, 0))}, {u"Codloj"_s, store},
                                {u"Status"_s, 1}, {u"Cupom"_s, 1}, {u"Cancelado"_s, cancelled}, {u"CodCaixa"_s, till},
                                {u"StatusEntrega"_s, deliveryState}, {u"dtInserido"_s, created}, {u"Horven"_s, u"10:00:00"_s},
                                {u"Vlrnfi"_s, units(30).toDb()}, {u"infAdicional1"_s, u"JOSE DA ESQUINA"_s}, {u"Codven"_s, u"00001"_s}});
    }
    DeliveryFilter period(const QString& store = QString(), const QString& till = QString())
    {
        // The first and the last day are both today, and rows dated today at midnight are still
        // found, so both ends of the period count. A store or till left empty does not restrict
        // the list.
        return {store, till, today(), today()};
    }
    // The records keep the order the board gave them, so comparing the result with a list checks
    // the sorting as well as the selection.
    QStringList numbers(const QList<QSqlRecord>& rows)
    {
        QStringList out;
        for (const QSqlRecord& r : rows)
            out << r.value(u"Numnfi"_s).toString();
        return out;
    }
};

TEST_F(AttendanceBoardsTest, ScreenFunctionsNameTheirAuditRowsOnlyFrom1To48)
{
    // Both ends of the range are covered. Number 37 is the exception in the prefix: it shares its
    // text with function 5 and that text begins with 5, so 36 gives "Solicitação da Função 36 - "
    // but 37 gives "Solicitação da Função 5 - ".
    for (int n = 1; n <= 48; ++n) {
        EXPECT_TRUE(IsScreenFunction(n));
        EXPECT_FALSE(FunctionAuditName(n).isEmpty()) << n;
        EXPECT_TRUE(FunctionAuditText(n).startsWith(u"Solicitação da Função "_s + QString::number(n == 37 ? 5 : n) + u" - "_s)) << n;
    }
    // 0 and 49 lie directly outside the range, -1 and 100 further away. A number out of range
    // gives an empty audit text, not a text with a bare number in it.
    for (int n : {-1, 0, 49, 100}) {
        EXPECT_FALSE(IsScreenFunction(n));
        EXPECT_TRUE(FunctionAuditText(n).isEmpty());
    }
    EXPECT_EQ(FunctionAuditText(2), u"Solicitação da Função 2 - DESCONTO NA NOTA"_s);
    EXPECT_EQ(FunctionAuditText(48), u"Solicitação da Função 48 - MUDAR OPERACAO DO ATENDIMENTO"_s);
    EXPECT_EQ(FunctionAuditText(5), FunctionAuditText(37));
    EXPECT_EQ(FunctionAuditText(37), u"Solicitação da Função 5 - PESQUISA DE PRODUTOS OU 37 - PESQUISA DE PRODUTO - SIMPLIFICADO"_s);
}

TEST_F(AttendanceBoardsTest, ADeliveryIsDispatchedReturnedAndItsReturnUndone)
{
    // The employee is tied to the job by code 07. DeliveryPeople() must return exactly this
    // person, and the dispatched tab later turns the code 00009 into the short name BETO, not the
    // full name ROBERTO.
    insertRow(u"cCargo"_s, {{u"Codcar"_s, u"07"_s}, {u"Descar"_s, u"MOTO ENTREGADOR"_s}});
    insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00009"_s}, {u"Nomabv"_s, u"BETO"_s}, {u"Nomfun"_s, u"ROBERTO"_s}, {u"codcar"_s, u"07"_s}});
    // 3909 seconds are 1 hour, 5 minutes and 9 seconds, so the wait starts at 0d 01:05:09. The
    // check on Tempo leaves the seconds out and also accepts 01:06, because 51 seconds spent in
    // the test would already turn the minute.
    const QDateTime created = QDateTime(today(), QTime::currentTime()).addSecs(-3909);
    sale(u"000100"_s, u"01"_s, u"001"_s, created);
    DeliveryBoard board(nucleo(), *m_venda);
    board.SetContext(u"ATENDIMENTO"_s, u"MARIA"_s);
    ASSERT_EQ(board.DeliveryPeople().size(), 1);
    EXPECT_EQ(board.DeliveryPeople().first().value(u"Nomabv"_s).toString(), u"BETO"_s);

    QList<QSqlRecord> pending = board.Rows(DeliveryTab::Pending, period());
    ASSERT_EQ(numbers(pending), QStringList{u"000100"_s});
    // the name typed on the document stands for the missing customer; the
    // server counts the wait from the document's creation
    EXPECT_EQ(pending.first().value(u"Nomcli"_s).toString(), u"JOSE DA ESQUINA"_s);
    const QString waited = pending.first().value(u"Tempo"_s).toString();
    EXPECT_TRUE(waited.startsWith(u"0d 01:05:"_s) || waited.startsWith(u"0d 01:06:"_s)) << waited.toStdString();

    // Reads the row from the table each time, so the checks see what was stored and not the record
    // the test still holds. The indexes used below follow the order of this SELECT: 0 state, 1
    // separation, 2 dispatch, 3 return, 4 delivery person.
    auto stamps = [&] {
        return db::fetchOne(db(), u"SELECT StatusEntrega, DataSeparacao, DataDespacho, DataRetorno, IdEntregador FROM Notven "
                                  "WHERE Numnfi = '000100'"_s)
            .value();
    };
    // Matches the complete audit text together with the system and user given to SetContext(). The
    // rows add up over the test: state 2 is reached twice, by the dispatch and by undoing the
    // return, so the second check expects 2.
    auto audits = [&](int state) {
        return count(u"tbLogSystem"_s, u"Operacao = ? AND Sistema = ? AND Usuario = ?"_s,
                     {u"ALTERADO STATUS DA ENTREGA ("_s + QString::number(state) + u") - Local:01 Doc:000100 Data:"_s
                          + today().toString(u"dd/MM/yyyy"_s),
                      u"ATENDIMENTO"_s, u"MARIA"_s});
    };
    // F3 on the pending tab: out for delivery with the one chosen in the picker
    EXPECT_FALSE(board.ApplyKey(DeliveryTab::Pending, 4, pending.first(), u"00009"_s));
    // The key refused just before this left the document pending, so the same row can still be
    // dispatched, and the single audit row counted for state 2 comes from this call.
    ASSERT_TRUE(board.ApplyKey(DeliveryTab::Pending, 3, pending.first(), u"00009"_s));
    QSqlRecord r = stamps();
    EXPECT_EQ(r.value(0).toInt(), 2);
    EXPECT_FALSE(r.value(2).isNull());
    EXPECT_TRUE(r.value(3).isNull());
    EXPECT_EQ(r.value(4).toString(), u"00009"_s);
    EXPECT_EQ(audits(2), 1);
    EXPECT_TRUE(board.Rows(DeliveryTab::Pending, period()).isEmpty());
    const QList<QSqlRecord> dispatched = board.Rows(DeliveryTab::Dispatched, period());
    ASSERT_EQ(numbers(dispatched), QStringList{u"000100"_s});
    EXPECT_EQ(dispatched.first().value(u"Entregador"_s).toString(), u"BETO"_s);

    // F3 on the dispatched tab: delivered, with the row's delivery person
    ASSERT_TRUE(board.ApplyKey(DeliveryTab::Dispatched, 3, dispatched.first(), QString()));
    r = stamps();
    EXPECT_EQ(r.value(0).toInt(), 3);
    EXPECT_FALSE(r.value(3).isNull());
    EXPECT_EQ(r.value(4).toString(), u"00009"_s);
    EXPECT_EQ(audits(3), 1);
    const QList<QSqlRecord> delivered = board.Rows(DeliveryTab::Delivered, period());
    ASSERT_EQ(numbers(delivered), QStringList{u"000100"_s});
    EXPECT_FALSE(delivered.first().value(u"Tempo"_s).toString().isEmpty());

    // F4 on the delivered tab: out for delivery again, the return cleared
    EXPECT_FALSE(board.ApplyKey(DeliveryTab::Delivered, 3, delivered.first(), QString()));
    ASSERT_TRUE(board.ApplyKey(DeliveryTab::Delivered, 4, delivered.first(), QString()));
    r = stamps();
    EXPECT_EQ(r.value(0).toInt(), 2);
    // Undoing the return clears DataRetorno only. The dispatch stamp stays filled, because the
    // document is on its way again.
    EXPECT_FALSE(r.value(2).isNull());
    EXPECT_TRUE(r.value(3).isNull());
    EXPECT_EQ(audits(2), 2);

    // F4 on the dispatched tab: back to waiting, stamped, both stamps cleared
    ASSERT_TRUE(board.ApplyKey(DeliveryTab::Dispatched, 4, board.Rows(DeliveryTab::Dispatched, period()).first(), QString()));
    r = stamps();
    EXPECT_EQ(r.value(0).toInt(), 1);
    // sale() never fills DataSeparacao, so a value here was written by the way back from
    // dispatched to waiting.
    EXPECT_FALSE(r.value(1).isNull());
    EXPECT_TRUE(r.value(2).isNull());
    EXPECT_EQ(audits(1), 1);
    EXPECT_EQ(numbers(board.Rows(DeliveryTab::Pending, period())), QStringList{u"000100"_s});
}

TEST_F(AttendanceBoardsTest, TheBoardFiltersStoreTillAndStateAsTyped)
{
    const QDateTime created = QDateTime(today(), QTime(8, 0));
    // Documents 1 to 3 are pending in stores 01, 11 and 02, and only document 2 belongs to till
    // 002. Documents 4 and 5 are cancelled, in delivery states 3 and 1. Document 5 would be on the
    // pending tab if the delivery state alone decided.
    sale(u"000001"_s, u"01"_s, u"001"_s, created);
    sale(u"000002"_s, u"11"_s, u"002"_s, created);
    sale(u"000003"_s, u"02"_s, u"001"_s, created);
    sale(u"000004"_s, u"01"_s, u"001"_s, created, 1, 3);
    sale(u"000005"_s, u"01"_s, u"001"_s, created, 1, 1);
    DeliveryBoard board(nucleo(), *m_venda);
    // empty fields: every store and till
    EXPECT_EQ(numbers(board.Rows(DeliveryTab::Pending, period())), (QStringList{u"000001"_s, u"000002"_s, u"000003"_s}));
    // two characters as typed, one anywhere in the code
    EXPECT_EQ(numbers(board.Rows(DeliveryTab::Pending, period(u"01"_s))), QStringList{u"000001"_s});
    // The single character 1 occurs in 01 and in 11 but not in 02, so two documents come back. The
    // two characters 01 in the check before match store 01 alone.
    EXPECT_EQ(numbers(board.Rows(DeliveryTab::Pending, period(u"1"_s))), (QStringList{u"000001"_s, u"000002"_s}));
    EXPECT_EQ(numbers(board.Rows(DeliveryTab::Pending, period(QString(), u"002"_s))), QStringList{u"000002"_s});
    // a wildcard typed is a character
    EXPECT_TRUE(board.Rows(DeliveryTab::Pending, period(u"%"_s)).isEmpty());
    // the cancelled tab: cancelled sales of every state
    EXPECT_EQ(numbers(board.Rows(DeliveryTab::Cancelled, period())), (QStringList{u"000004"_s, u"000005"_s}));
    // another period
    EXPECT_TRUE(board.Rows(DeliveryTab::Pending, {QString(), QString(), today().addDays(1), today().addDays(2)}).isEmpty());
    // 93909 seconds are 86400 for one day plus 7509, which is 2 hours (7200), 5 minutes (300) and
    // 9 seconds.
    EXPECT_EQ(DeliveryBoard::ElapsedText(93909), u"1d 02:05:09"_s);
}

TEST_F(AttendanceBoardsTest, TheRequisitionNumberFollowsTheCounter)
{
    QSqlDatabase d = db();
    EXPECT_EQ(NextRequisitionNumber(d), u"RQ000001"_s);
    // The number shown carries the prefix RQ, while the stored one is the six digits alone.
    // StoreRequisitionNumber() takes the shown form and returns the stored form.
    EXPECT_EQ(StoreRequisitionNumber(d, u"RQ000001"_s), u"000001"_s);
    // Setting the counter by hand shows that the next number is derived from it: 000041 becomes
    // 42, filled up to six digits and prefixed. The count of one row afterwards shows that
    // numbering updates the counter row and adds no other.
    sql(u"UPDATE ContaNotas SET CodRequisicao = '000041'"_s);
    EXPECT_EQ(NextRequisitionNumber(d), u"RQ000042"_s);
    EXPECT_EQ(StoreRequisitionNumber(d, u"RQ000042"_s), u"000042"_s);
    EXPECT_EQ(value(u"SELECT CodRequisicao FROM ContaNotas"_s).toString(), u"000042"_s);
    EXPECT_EQ(count(u"ContaNotas"_s), 1);
    // a number once shown is never shown again: an unreadable stored number
    // goes on after the last one handed out
    sql(u"UPDATE ContaNotas SET CodRequisicao = 'ABC'"_s);
    EXPECT_EQ(NextRequisitionNumber(d), u"RQ000043"_s);
    // Nothing was stored between these two calls, yet the second gives 44. Asking for a number is
    // enough to use it up.
    EXPECT_EQ(NextRequisitionNumber(d), u"RQ000044"_s);
}

TEST_F(AttendanceBoardsTest, TheRequisitionFileCarriesThePrinterCodesOfItsLayout)
{
    QTemporaryDir folder;
    const QString previous = apppaths::programFolder();
    const QString previousData = apppaths::dataFolder();
    // WriteRequisitionFile() gets no path, so both folders are pointed at the temporary one, and
    // its Temp subfolder is created beforehand. The settings belong to the whole process and are
    // put back straight after the write.
    apppaths::setProgramFolder(folder.path());
    apppaths::setDataFolder(folder.path());
    ASSERT_TRUE(QDir(folder.path()).mkpath(u"Temp"_s));
    const RequisitionCompany company{u"MERCADO BOM PRECO"_s, u"RUA DAS FLORES 10"_s, u"3222-1000"_s, u"12.345.678/0001-90"_s,
                                     u"123456"_s, u"7890"_s};
    const QString longName = QString(85, u'X');
    const QList<RequisitionLine> lines{{u"000123"_s, u"CAFE TORRADO"_s, Money::fromCents(250)},
                                       {u"000124"_s, longName, units(12)}};
    // The date and time are fixed because they are printed in the header as 05/03/2026 and
    // 14:07:09, and the file is compared byte for byte.
    const QString path = WriteRequisitionFile(company, u"000042"_s, u"CENTRO"_s, QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)), lines);
    apppaths::setProgramFolder(previous);
    apppaths::setDataFolder(previousData);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();

    // the layout: SI = 15, ESC SO = 27 14, ESC DC2 = 27 18, form feed 12,
    // each line ended by CR LF
    const QByteArray SI("\x0F"), SO("\x1B\x0E"), DC2("\x1B\x12"), EOL("\r\n");
    // pad fills on the right and lpad on the left. Neither cuts: a text longer than n passes
    // through whole, so a column with a maximum width needs its own cut, as left(50) does for the
    // address.
    auto pad = [](QByteArray t, int n) { return t + QByteArray(qMax(0, n - int(t.size())), ' '); };
    auto lpad = [](QByteArray t, int n) { return QByteArray(qMax(0, n - int(t.size())), ' ') + t; };
    QByteArray e;
    e += EOL;
    e += SI + QByteArray(137, '-') + EOL;
    e += SO + "REQUISICAO: 000042" + DC2 + EOL;
    e += SO + "MERCADO BOM PRECO" + EOL;
    // The address and telephone text has 49 characters, just within the cut at 50. Filling it to
    // 110 puts EMISSAO in the same column as HORA on the next line.
    e += SI + pad(QByteArray("END. COM. : RUA DAS FLORES 10  Fone(s): 3222-1000").left(50), 110) + "EMISSAO  : 05/03/2026" + EOL;
    e += SI + pad("CNPJ: 12.345.678/0001-90  INSC.EST.: 123456  INSC.MUN.: 7890", 110) + "HORA     : 14:07:09" + EOL;
    e += SO + "FORNECEDOR : CENTRO " + EOL;
    e += SI + EOL;
    e += SI + "SOLICITAMOS O FORNECIMENTOS DA(S) MERCADORIA(S) ABAIXO DESCRIMINADA(S)" + EOL;
    e += SI + QByteArray(100, '-') + EOL;
    // The three columns are 11, 81 and 7 wide, 99 in all, one less than the rule of 100 dashes.
    // The description is cut at 80, so at least one blank separates it from the quantity.
    e += SI + pad("CODIGO", 11) + pad("DESCRICAO", 81) + lpad("QUANT.", 7) + EOL;
    e += SI + QByteArray(100, '-') + EOL;
    // 2,5 rounds to 3; a description of 85 characters is cut at 80
    e += SI + pad("000123", 11) + pad("CAFE TORRADO", 81) + lpad("3", 7) + EOL;
    e += SI + pad("000124", 11) + pad(QByteArray(80, 'X'), 81) + lpad("12", 7) + EOL;
    e += SI + " " + EOL;
    e += SI + QByteArray(100, '-') + EOL;
    // The byte C7 is the letter Ç in Latin-1. The file uses one byte for each character; in UTF-8
    // this letter would take two bytes and the comparison would fail.
    e += SI + "ESTA REQUISICAO DEVERA SER ANEXA AO DOCUMENTO DE COBRANCA, SEM RASURA E COM OS PRE\xC7OS INDICADOS." + EOL;
    e += SI + "ESTA REQUISICAO SO E VALIDA SE CONSTAR O CARIMBO E ASSINATURA DO RESPONSAVEL DA FIRMA." + EOL;
    e += SI + QByteArray(100, '-') + EOL;
    e += SI + " " + EOL + SI + " " + EOL + SI + " " + EOL;
    e += SI + "_________________________               ____/____/______ " + EOL;
    e += SI + "     RESPONSAVEL                             DATA" + EOL;
    e += QByteArray("\x0C") + EOL;
    EXPECT_EQ(bytes, e);
    EXPECT_TRUE(path.endsWith(u"REQUI.Txt"_s));
}

TEST_F(AttendanceBoardsTest, UninvoicedOrdersAndOpenSlipInstalmentsOfAPeriod)
{
    const QDateTime day(today(), QTime(0, 0));
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"000050"_s}, {u"Nomcli"_s, u"ANA COMPRADORA"_s}});
    auto order = [&](const QString& number, int invoiced, int cancelled, const QString& nf) {
        insertRow(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, day}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                                {u"Codcli"_s, u"000050"_s}, {u"Faturado"_s, invoiced}, {u"Cancelado"_s, cancelled},
                                {u"NumeroNF"_s, nf}, {u"Vlrnfi"_s, units(90).toDb()}, {u"DVenc1"_s, u"10/01/2027"_s}});
    };
    // The four orders separate the conditions: 000201 is plain, 000202 invoiced, 000203 cancelled,
    // and 000204 has a NumeroNF but is not marked Faturado. 000204 stays in both lists, so the
    // mark decides and not the fiscal number.
    order(u"000201"_s, 0, 0, QString());
    order(u"000202"_s, 1, 0, QString());
    order(u"000203"_s, 0, 1, QString());
    order(u"000204"_s, 0, 0, u"4321"_s);
    QSqlDatabase d = db();
    auto orders = [&](OrderListKind kind, const QDate& from) {
        QStringList out;
        for (const QSqlRecord& r : UninvoicedOrders(d, kind, from, from))
            out << r.value(u"Numnfi"_s).toString();
        return out;
    };
    EXPECT_EQ(orders(OrderListKind::Invoicing, today()), (QStringList{u"000201"_s, u"000204"_s}));
    EXPECT_EQ(orders(OrderListKind::Issue, today()), (QStringList{u"000201"_s, u"000204"_s}));
    EXPECT_TRUE(orders(OrderListKind::Issue, today().addDays(-1)).isEmpty());

    insertRow(u"Operac"_s, {{u"Codope"_s, u"BL"_s}, {u"Descri"_s, u"BOLETO BANCARIO"_s}});
    insertRow(u"Operac"_s, {{u"Codope"_s, u"DN"_s}, {u"Descri"_s, u"DINHEIRO"_s}});
    int key = 0;
    // Writes a title and its single instalment under the same key. NumLote holds the order number,
    // which leads from the instalment to the sale. The payment operation can stand on the title
    // (Codope) or on the instalment (Codpag), so both are parameters.
    auto title = [&](const QString& number, const QString& sale, const QString& titleOp, const QString& instalmentOp, int status) {
        ++key;
        insertRow(u"tbContas00"_s, {{u"idxcr0"_s, key}, {u"Numtit"_s, number}, {u"Codcli"_s, u"000050"_s}, {u"Codemp"_s, u"0001"_s},
                                    {u"Codope"_s, titleOp}, {u"dtEmissao"_s, day}});
        insertRow(u"tbContas01"_s, {{u"idxcr1"_s, key}, {u"idxcr0"_s, key}, {u"Numtit"_s, number}, {u"Codcli"_s, u"000050"_s}, {u"Codemp"_s, u"0001"_s},
                                    {u"Codpag"_s, instalmentOp}, {u"NumLote"_s, sale}, {u"Status"_s, status},
                                    {u"Venc"_s, day.addDays(30)}, {u"Valor"_s, units(45).toDb()}});
    };
    title(u"T1"_s, u"000201"_s, u"BL"_s, QString(), 0);       // the title's operation
    title(u"T2"_s, u"000204"_s, u"DN"_s, u"BL"_s, 0);         // the instalment's
    title(u"T3"_s, u"000201"_s, u"DN"_s, QString(), 0);       // not a slip
    title(u"T4"_s, u"000204"_s, u"BL"_s, QString(), 1);       // settled
    const QList<QSqlRecord> slips = OpenSlipInstalments(d, today(), today());
    ASSERT_EQ(slips.size(), 2);
    QStringList docs;
    for (const QSqlRecord& r : slips)
        docs << r.value(u"Numdoc"_s).toString() + u"/"_s + r.value(u"Codpag"_s).toString() + u"/"_s + r.value(u"Operacao"_s).toString();
    // Order 000201 has no NumeroNF and is shown by its own number with " - PC" added, while 000204
    // is shown by its fiscal number 4321. T1 has no operation on the instalment and takes BL from
    // its title; in T2 the instalment's BL prevails over the title's DN.
    EXPECT_EQ(docs, (QStringList{u"000201 - PC/BL/BOLETO BANCARIO"_s, u"4321/BL/BOLETO BANCARIO"_s}));
}
