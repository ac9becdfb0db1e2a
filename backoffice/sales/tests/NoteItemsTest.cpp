// The items of a finished document: the return window of 15 days, lines
// returned before, the hand-over of returned lines, the executor change and
// its code, and the change-due notice.

#include "backoffice/sales/NoteItems.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/ItemNumber.h"

using namespace Qt::StringLiterals;

namespace {

// Money is not a type QVariant knows by itself, so it is wrapped before it goes into a row's
// values.
QVariant m(Money v) { return QVariant::fromValue(v); }

// What the till's sale screen was handed.
struct RecordingSaleScreen : noteitems::ReturnReceiver {
    // Each entry is kept as one text of code, direction and quantity, so a whole hand-over can be
    // compared at once.
    QStringList entries;
    QString customer, document, labels;
    void AddEntry(const QString& code, const QString& direction, Money quantity) override
    {
        // The format drops empty decimals: 2 units are recorded as "2".
        entries << code + u" "_s + direction + u" "_s + quantity.format(u"0.###");
    }
    void SelectSaleCustomer(const QString& code) override { customer = code; }
    void SetReturnedDocument(const QString& code, const QString& number, const QString& date, const QString& store) override
    {
        document = code + u"|"_s + number + u"|"_s + date + u"|"_s + store;
    }
    void SetLabels(const QString& operation, const QString& responsible, const QString& seller) override
    {
        labels = operation + u"|"_s + responsible + u"|"_s + seller;
    }
};

} // namespace

// Each test starts with a view opened on sale 000007, which has two lines, and with an earlier
// return, 000009, of the second line's product. The clock and the responder's answers are then
// changed from test to test.
class NoteItems : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // A fatal failure in the base SetUp leaves only that function, so it has to be checked
        // here before rows are inserted.
        if (HasFatalFailure())
            return;
        insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000007"_s}, {u"Dtanfi"_s, sale}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1}, {u"Cupom"_s, 1}});
        for (int i : {1, 2})
            insertRow(u"Iteven"_s, {{u"Numnfi"_s, u"000007"_s}, {u"DTASAI"_s, sale}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1}, {u"ITENS"_s, itemnumber::toDb(i)},
                                    {u"codigopadrao"_s, u"00000%1"_s.arg(i)}, {u"Codprd"_s, u"P%1"_s.arg(i)}, {u"DESPRD"_s, u"ITEM %1"_s.arg(i)},
                                    {u"Qtdped"_s, m(Money::fromUnits(i + 1))}, {u"idExecutor"_s, u"00001"_s}});
        // product 000002 of this sale came back once already
        insertRow(u"Iteven"_s, {{u"Numnfi"_s, u"000009"_s}, {u"DTASAI"_s, sale.addDays(2)}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 6},
                                {u"ITENS"_s, itemnumber::toDb(1)}, {u"codigopadrao"_s, u"000002"_s}, {u"Codprd"_s, u"P2"_s}, {u"idpedidodevolvido"_s, u"000007"_s},
                                {u"dtpedidodevolvido"_s, sale}, {u"ljpedidodevolvido"_s, u"01"_s}});
        insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00012"_s}, {u"Nomabv"_s, u"CARLOS"_s}});
        view = std::make_unique<noteitems::NoteItemsView>(nucleo(), u"ANA"_s);
        // The lambda reads the member at each call, so a test can move the day after the view has
        // been opened.
        view->SetClock([this] { return today; });
        view->SetCustomerCode(u"0100000001"_s);
        // Only the sale's own two lines are counted, not the return that refers to it.
        ASSERT_EQ(view->Open(u"000007"_s, u"01"_s, sale, 1), 2);
    }

    const QDateTime sale{QDate(2026, 3, 2), QTime(10, 15)};
    // This is the last day on which a return is accepted; one day more and every line is refused.
    QDate today = QDate(2026, 3, 17);   // 15 days after the sale
    std::unique_ptr<noteitems::NoteItemsView> view;
};

TEST_F(NoteItems, ReturnIsAllowedFifteenDaysOnceAProduct)
{
    struct Case {
        int daysAfter;
        const char* product;
        bool refused;
        const char* warning;
    };
    // The limit includes day 15 and refuses from day 16. The last row is only 3 days old, so its
    // refusal can come only from the earlier return.
    const QList<Case> cases{
        {15, "000001", false, ""},
        {0, "000001", false, ""},
        {16, "000001", true, "Devolução acima do prazo máximo permitido que é de 15 dias"},
        {3, "000002", true, "ITEM JÁ DEVOLVIDO ANTERIORMENTE\r\nNOTA: 000007\r\nDATA: 02/03/2026\r\nLOJA: 01"},
    };
    for (const Case& c : cases) {
        responder->clear();
        today = sale.date().addDays(c.daysAfter);
        // The method answers true when the return is refused, and false when it may go on.
        EXPECT_EQ(view->CheckReturnAllowed(u"000007"_s, u"02/03/2026"_s, u"01"_s, QString::fromLatin1(c.product)), c.refused)
            << c.daysAfter << " " << c.product;
        EXPECT_EQ(responder->lastText(), QString::fromUtf8(c.warning));
    }
    // another store's document of the same number is another sale
    EXPECT_FALSE(view->CheckReturnAllowed(u"000007"_s, u"02/03/2026"_s, u"02"_s, u"000002"_s));
}

TEST_F(NoteItems, OnlyLinesNotReturnedBeforeAreHandedToTheSaleScreen)
{
    RecordingSaleScreen screen;
    // nothing selected, no sale screen, and the question answered No
    EXPECT_EQ(view->ReturnSelected({}), 0);
    EXPECT_EQ(responder->lastText(), u"PARA ESSA FUNÇÃO É OBRIGATÓRIO SELECIONAR ITENS NO GRID"_s);
    EXPECT_EQ(view->ReturnSelected({0, 1}), 0);
    EXPECT_TRUE(responder->lastText().contains(u"tela de venda do caixa"_s));
    view->SetReturnReceiver(&screen);
    responder->no();
    EXPECT_EQ(view->ReturnSelected({0, 1}), 0);
    EXPECT_TRUE(screen.entries.isEmpty());
    // The question is put with No as the default button.
    EXPECT_FALSE(responder->shown().last().defaultYes);

    responder->yes();
    // The result counts the lines handed over. Row 0 goes through; row 1 is product 000002, which
    // came back before, and it is left out without stopping the other.
    EXPECT_EQ(view->ReturnSelected({0, 1}), 1);
    EXPECT_EQ(screen.entries, QStringList{u"000001 E 2"_s});
    EXPECT_EQ(screen.customer, u"0100000001"_s);
    EXPECT_EQ(screen.document, u"0100000001|000007|02/03/2026|01"_s);
    // The seller is handed over empty, hence the bar at the end.
    EXPECT_EQ(screen.labels, u"DEVOLUÇÃO.|RESPONSÁVEL|"_s);
    EXPECT_TRUE(responder->texts().contains(u"ITEM JÁ DEVOLVIDO ANTERIORMENTE\r\nNOTA: 000007\r\nDATA: 02/03/2026\r\nLOJA: 01"_s));

    // both refused: the customer and the document are set all the same
    screen = RecordingSaleScreen();
    // Now it is 16 days after the sale, so row 0 is refused for its age too.
    today = today.addDays(1);
    responder->yes();
    EXPECT_EQ(view->ReturnSelected({1, 0}), 0);
    EXPECT_TRUE(screen.entries.isEmpty());
    EXPECT_EQ(screen.customer, u"0100000001"_s);
}

TEST_F(NoteItems, ExecutorChangeNeedsTheSupervisorAndKeepsClosedDialogsLines)
{
    const auto executors = [this] {
        QStringList out;
        // Status 1 leaves out the line of the return, and the order by ITENS puts the first line's
        // executor first.
        for (const QSqlRecord& r : db::fetchAll(db(), u"select idExecutor from Iteven where Status = 1 order by ITENS"_s))
            out << r.value(0).toString();
        return out;
    };
    int asked = 0;
    const noteitems::NoteItemsView::ExecutorChoice choose = [&asked](const QSqlRecord& line) -> std::optional<QString> {
        ++asked;
        // the first line gets the new executor, the dialog of the second is closed without OK
        if (itemnumber::fromDb(line.value(u"ITENS"_s)) == 1)
            return u"00012"_s;
        // An empty optional stands for a dialog closed without OK, and that line keeps its
        // executor.
        return std::nullopt;
    };
    EXPECT_EQ(view->ChangeExecutor({}, choose), 0);
    EXPECT_EQ(responder->lastText(), u"PARA ESSA FUNÇÃO É OBRIGATÓRIO SELECIONAR ITENS NO GRID"_s);

    QStringList rights;
    bool granted = false;
    view->SetPermission([&](const QString& right) {
        rights << right;
        return granted;
    });
    EXPECT_EQ(view->ChangeExecutor({0, 1}, choose), 0);
    // The right is asked for once for the whole selection, not for each line, and not at all when
    // nothing is selected.
    EXPECT_EQ(rights, QStringList{u"GeralPermiteTrocarExecutor"_s});
    EXPECT_EQ(responder->lastText(), u"DIREITO DE ACESSO NEGADO"_s);
    granted = true;
    responder->no();
    EXPECT_EQ(view->ChangeExecutor({0, 1}, choose), 0);
    EXPECT_EQ(responder->lastText(), u"Deseja realmente Trocar o Executor deste(s) item(ns)?"_s);
    // No dialog has been opened so far: the right and the answer Yes both come before the first
    // choice.
    EXPECT_EQ(asked, 0);

    responder->yes();
    // Both lines were asked about, but only the one given a new executor is counted.
    EXPECT_EQ(view->ChangeExecutor({0, 1}, choose), 1);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(executors(), (QStringList{u"00012"_s, u"00001"_s}));
    // the items are read again
    EXPECT_EQ(view->rows().first().value(u"idExecutor"_s).toString(), u"00012"_s);
}

TEST_F(NoteItems, ExecutorCodeIsFiveDigitsOfAnEmployee)
{
    struct Case {
        const char* typed;
        const char* code;
        const char* warning;
    };
    // Digits are filled with zeros to five places, so "12" and "00012" are the same employee. "99"
    // is a number but belongs to nobody, so its warning differs from the one for text that is not
    // a number.
    const QList<Case> cases{
        {"12", "00012", ""},
        {"00012", "00012", ""},
        {"ABC", "", "Você precisa informar um código número válido."},
        {"", "", "Você precisa informar um código número válido."},
        {"99", "", "Código não Localizado bo Cadastro de Funcionários"},
    };
    for (const Case& c : cases) {
        responder->clear();
        // A new dialog for each case keeps the short name found before from passing the check
        // below.
        noteitems::ExecutorCode dialog(nucleo());
        const std::optional<QString> code = dialog.Leave(QString::fromLatin1(c.typed));
        EXPECT_EQ(code.value_or(QString()), QString::fromLatin1(c.code)) << c.typed;
        EXPECT_EQ(responder->lastText(), QString::fromUtf8(c.warning)) << c.typed;
        if (code) {
            EXPECT_EQ(dialog.shortName(), u"CARLOS"_s);
        }
    }
}

TEST_F(NoteItems, ChangeNoticeShowsTheAmountGiven)
{
    // The notice is one shared object, so the amount has to be set before each showing or an
    // earlier one could appear.
    noteitems::TfrmTroco& notice = noteitems::TfrmTroco::instance();
    EXPECT_EQ(&notice, &noteitems::TfrmTroco::instance());
    // 1234 units and 50 cents are shown as "1.234,50", with a point for the thousands and a
    // decimal comma.
    notice.SetAmount(Money::fromUnits(1234) + Money::fromCents(50));
    notice.ShowModal();
    ASSERT_EQ(responder->shown().size(), 1);
    EXPECT_EQ(responder->shown().first().caption, u"Aviso"_s);
    EXPECT_EQ(responder->lastText(), u"OBRIGADO PELA\nPREFERÊNCIA\nTROCO\n1.234,50"_s);
}
