// The sale-notes list's operations on a note: confirmation into stock,
// cancellation with its reason, reversal and the agreement adjustment's
// check, their refusals, and a failure in the middle of each leaving every
// table as it was.

#include "backoffice/sales/SaleNoteOperations.h"
#include "backoffice/sales/tests/NoteOperationsFixture.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

class NoteOperations : public NoteOperationsFixture {
protected:
    void SetUp() override
    {
        NoteOperationsFixture::SetUp();
        if (HasFatalFailure())
            return;
        list = std::make_unique<salenotes::SaleNotesList>(nucleo(), state);
        ops = std::make_unique<salenotes::NoteOperations>(nucleo(), *list, u"WJX"_s, u"ANA"_s, u"000"_s);
        salenotes::NoteOperations::Hooks& h = ops->hooks();
        h.askPermission = [this](const QString& right) {
            asked << right;
            return granted.contains(right);
        };
        h.askReason = [this] { return reason; };
        h.openPaymentForm = [this](const QSqlRecord& n) { opened << u"pagamento:"_s + salenotes::NumberOf(n); };
        h.openAgreementAdjustment = [this](const QSqlRecord& n) { opened << u"convenio:"_s + salenotes::NumberOf(n); };
        asked.clear();
        opened.clear();
        list->Ativa_Consulta_NotasdeVenda();
        ASSERT_EQ(salenotes::NumberOf(*list->currentRow()), u"000010"_s);
    }

    void confirm()
    {
        responder->yes();
        ops->Confirm();
    }

    std::unique_ptr<salenotes::SaleNotesList> list;
    std::unique_ptr<salenotes::NoteOperations> ops;
    QStringList asked, granted{salenotes::rights::CancelSale, salenotes::rights::CancelEarlierDay}, opened;
    std::optional<QString> reason = u"  CLIENTE DESISTIU"_s;
};

TEST_F(NoteOperations, ConfirmationTakesTheStockOnceAndMarksTheNote)
{
    confirm();
    EXPECT_EQ(responder->shown().first().text, salenotes::texts::ConfirmQuestion);
    EXPECT_FALSE(responder->shown().first().defaultYes);
    EXPECT_EQ(flagOf(u"Cupom"_s), 1);
    EXPECT_EQ(flagOf(u"Cancelado"_s), 0);
    EXPECT_EQ(value(u"SELECT RespCancel FROM Notven WHERE Numnfi = '000010'"_s).toString(), u"ANA"_s);
    EXPECT_EQ(stock(u"P1"_s), Money::fromUnits(2));
    EXPECT_EQ(stock(u"P2"_s), Money::fromUnits(1));
    const auto moves = db::fetchAll(db(), u"SELECT Codprd, Tipdoc, SaldoAnterior, SaldoAtual FROM tbMovEstoq ORDER BY Codprd"_s);
    ASSERT_EQ(moves.size(), 2);
    EXPECT_EQ(moves.at(1).value(0).toString(), u"P2"_s);
    EXPECT_EQ(moves.at(1).value(1).toString(), u"VENDA"_s);
    EXPECT_EQ(Money::fromDb(moves.at(1).value(2)), Money::fromUnits(3));
    EXPECT_EQ(Money::fromDb(moves.at(1).value(3)), Money::fromUnits(1));
    // the list shows it confirmed; a second F4 is refused and moves nothing
    EXPECT_TRUE(salenotes::IsConfirmed(*list->currentRow()));
    ops->Confirm();
    EXPECT_EQ(responder->lastText(), salenotes::texts::AlreadyConfirmed);
    EXPECT_EQ(stock(u"P1"_s), Money::fromUnits(2));
    EXPECT_EQ(count(u"tbMovEstoq"_s), 2);
}

TEST_F(NoteOperations, ConfirmationRefusalsWriteNothing)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString message;
        bool asks;   // the question is reached
    };
    const QList<Case> cases{
        {"a product without stock row in the store", [this] { sql(u"DELETE FROM Estoq WHERE Codprd = 'P2'"_s); },
         salenotes::texts::ItemsNotStocked, false},
        {"no payment yet", [this] { sql(u"DELETE FROM Notven3"_s); }, salenotes::texts::NoPaymentForm, false},
        {"paid 0,01 short", [this] { sql(u"UPDATE Notven3 SET Vlrpag = ?"_s, {Money::fromCents(16999).toDb()}); },
         salenotes::texts::PaidDiffers, false},
        {"cancelled", [this] { sql(u"UPDATE Notven SET Cancelado = 1"_s); }, salenotes::texts::AlreadyConfirmed, false},
        {"without items (answered Yes)", [this] { sql(u"DELETE FROM Iteven"_s); }, salenotes::texts::NoItems, true},
        {"answered No", [] {}, salenotes::texts::ConfirmQuestion, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(TearDown());
        ASSERT_NO_FATAL_FAILURE(SetUp());
        c.arrange();
        const QStringList before = picture();
        responder->clear();
        if (c.message == salenotes::texts::NoItems)
            responder->yes();
        else
            responder->no();
        ops->Confirm();
        EXPECT_EQ(responder->lastText(), c.message);
        EXPECT_EQ(responder->texts().contains(salenotes::texts::ConfirmQuestion), c.asks);
        EXPECT_EQ(picture(), before);
        EXPECT_EQ(opened, c.message == salenotes::texts::NoPaymentForm ? QStringList{u"pagamento:000010"_s} : QStringList());
    }
}

TEST_F(NoteOperations, CancellingAConfirmedNoteReturnsItsStockThenCancelsAndDropsItsReceivables)
{
    confirm();
    responder->clear();
    responder->yes();
    ops->Cancel(noteDate.date());
    EXPECT_EQ(responder->shown().first().text, salenotes::texts::CancelQuestion);
    EXPECT_FALSE(responder->shown().first().defaultYes);
    // a note of the day asks only the first right
    EXPECT_EQ(asked, QStringList{salenotes::rights::CancelSale});
    EXPECT_EQ(stock(u"P1"_s), Money::fromUnits(3));
    EXPECT_EQ(stock(u"P2"_s), Money::fromUnits(3));
    EXPECT_EQ(count(u"tbMovEstoq"_s, u"Tipdoc = 'CANCEL VENDA'"_s), 2);
    // the cancellation is written after the stock came back
    EXPECT_EQ(flagOf(u"Cancelado"_s), 1);
    EXPECT_EQ(flagOf(u"Cupom"_s), 0);
    EXPECT_EQ(value(u"SELECT MOTIVCANCEL FROM Notven"_s).toString(), u"  CLIENTE DESISTIU"_s);
    EXPECT_EQ(value(u"SELECT RespCancel FROM Notven"_s).toString(), u"ANA"_s);
    EXPECT_FALSE(value(u"SELECT DataCancel FROM Notven"_s).isNull());
    EXPECT_EQ(count(u"tbContasReceber"_s) + count(u"tbContas00"_s) + count(u"tbContas01"_s), 0);
    EXPECT_EQ(count(u"tbLogSystem"_s, u"Operacao = 'Canc. Documento de Venda: 000010;02/03/2026;170'"_s), 1);
    EXPECT_EQ(count(u"tbLogSystem"_s, u"Operacao = 'Excl. Títulos de Documento de Venda: 000010;02/03/2026;170'"_s), 1);
    // a cancelled note is not cancelled again
    responder->clear();
    ops->Cancel(noteDate.date());
    EXPECT_EQ(responder->texts(), QStringList{salenotes::texts::AlreadyCancelled});
}

TEST_F(NoteOperations, CancellingAPendingNoteMovesNoStock)
{
    responder->yes();
    ops->Cancel(noteDate.date());
    EXPECT_EQ(flagOf(u"Cancelado"_s), 1);
    EXPECT_EQ(stock(u"P1"_s), Money::fromUnits(3));
    EXPECT_EQ(count(u"tbMovEstoq"_s), 0);
    EXPECT_EQ(count(u"tbContasReceber"_s), 0);
}

TEST_F(NoteOperations, CancellationAsksItsRightsAndReasonBeforeWriting)
{
    struct Case {
        const char* name;
        QDate today;
        QStringList granted;
        std::optional<QString> reason;
        QStringList asked;
        bool cancelled;
    };
    const QString first = salenotes::rights::CancelSale, earlier = salenotes::rights::CancelEarlierDay;
    const QList<Case> cases{
        {"a note of an earlier day asks both", noteDate.date().addDays(1), {first, earlier}, u"X"_s, {first, earlier}, true},
        {"the earlier day's right refused", noteDate.date().addDays(1), {first}, u"X"_s, {first, earlier}, false},
        {"the cancellation right refused", noteDate.date(), {}, u"X"_s, {first}, false},
        {"the reason dialog cancelled", noteDate.date(), {first}, std::nullopt, {first}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(TearDown());
        ASSERT_NO_FATAL_FAILURE(SetUp());
        granted = c.granted;
        reason = c.reason;
        const QStringList before = picture();
        responder->yes();
        ops->Cancel(c.today);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(flagOf(u"Cancelado"_s), c.cancelled ? 1 : 0);
        if (!c.cancelled) {
            EXPECT_EQ(picture(), before);
        }
        EXPECT_EQ(responder->texts().contains(salenotes::texts::EarlierDay), c.asked.size() == 2);
        EXPECT_EQ(responder->lastText() == salenotes::texts::AccessDenied, c.granted.size() < c.asked.size());
    }
}

TEST_F(NoteOperations, AReversedNoteStandsPendingWithItsPaymentsAndIsConfirmedAgain)
{
    // a profile without the reversal right; the sale notes' own exit right
    // grants nothing: F10 asks the purchase notes' reversal right
    sql(u"INSERT INTO tbPerfilUsuarios (CodPerfil, NomePerfil, WJXListaSaidaEstornar) VALUES ('005', 'VENDAS', 1)"_s);
    confirm();
    salenotes::NoteOperations refused(nucleo(), *list, u"WJX"_s, u"ANA"_s, u"005"_s);
    responder->clear();
    refused.Reverse();
    EXPECT_EQ(responder->texts(), (QStringList{u"VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO !"_s, salenotes::texts::ReverseRefused}));
    EXPECT_EQ(flagOf(u"Cupom"_s), 1);
    sql(u"UPDATE tbPerfilUsuarios SET WJXListaCompraEstornar = 1 WHERE CodPerfil = '005'"_s);

    const QStringList receivablesBefore = picture().filter(QRegularExpression(u"^tb(ContasReceber|Contas00|Contas01):"_s));
    responder->clear();
    refused.Reverse();
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(flagOf(u"Cupom"_s), 0);
    EXPECT_EQ(flagOf(u"Cancelado"_s), 0);
    EXPECT_EQ(stock(u"P1"_s), Money::fromUnits(3));
    EXPECT_EQ(stock(u"P2"_s), Money::fromUnits(3));
    EXPECT_EQ(count(u"tbMovEstoq"_s, u"Tipdoc = 'ESTORNO VENDA'"_s), 2);
    // its payments and receivables stay as they were
    EXPECT_EQ(count(u"Notven3"_s), 1);
    EXPECT_EQ(picture().filter(QRegularExpression(u"^tb(ContasReceber|Contas00|Contas01):"_s)), receivablesBefore);

    // not confirmed now: a second reversal is refused
    responder->clear();
    refused.Reverse();
    EXPECT_EQ(responder->texts(), QStringList{salenotes::texts::ReverseNotConfirmed});

    // confirmed again, with the receivables it kept
    confirm();
    EXPECT_EQ(flagOf(u"Cupom"_s), 1);
    EXPECT_EQ(stock(u"P2"_s), Money::fromUnits(1));
    EXPECT_EQ(picture().filter(QRegularExpression(u"^tb(ContasReceber|Contas00|Contas01):"_s)), receivablesBefore);
}

TEST_F(NoteOperations, AFailureInTheMiddleOfAnOperationLeavesEveryTableAsItWas)
{
    struct Case {
        const char* name;
        bool confirmedFirst;
        QString table, event;
        std::function<void()> run;
    };
    const QList<Case> cases{
        // the stock has moved when the note's flags are written
        {"confirmation", false, u"Notven"_s, u"UPDATE"_s, [this] { confirm(); }},
        // stock back and note cancelled when its titles go
        {"cancellation", true, u"tbContas00"_s, u"DELETE"_s, [this] {
             responder->yes();
             ops->Cancel(noteDate.date());
         }},
        // the first product's stock is back when the second's movement is written
        {"reversal", true, u"tbMovEstoq"_s, u"INSERT"_s, [this] { ops->Reverse(); }},
        {"reversal's header", true, u"Notven"_s, u"UPDATE"_s, [this] { ops->Reverse(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(TearDown());
        ASSERT_NO_FATAL_FAILURE(SetUp());
        if (c.confirmedFirst) {
            confirm();
            ASSERT_EQ(flagOf(u"Cupom"_s), 1);
        }
        const QStringList before = picture();
        failOn(c.table, c.event);
        EXPECT_ANY_THROW(c.run());
        stopFailing(c.table);
        EXPECT_EQ(picture(), before);
    }
}

TEST_F(NoteOperations, AgreementAdjustmentOpensOnlyForAnAgreementForm)
{
    ops->AdjustAgreement();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(responder->texts().isEmpty());
    kind(u"10"_s, {{u"TipConv"_s, 1}});
    paymentForm(u"010"_s, u"CONVENIO"_s, u"10"_s, 3, 30);
    sql(u"UPDATE Notven3 SET Codope = '010'"_s);
    ops->AdjustAgreement();
    EXPECT_EQ(opened, QStringList{u"convenio:000010"_s});
}
