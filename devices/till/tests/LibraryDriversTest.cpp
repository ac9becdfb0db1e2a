// The Bematech, Daruma and Elgin drivers share most of their work over
// their makers' libraries; these tables hold, maker by maker, where they
// part: the status bytes and the day rules of the pre-sale check, the item
// sale, the return codes, the complete fiscal-memory readings and the
// identification report.

#include "devices/till/BematechFiscal.h"
#include "devices/till/DarumaFiscal.h"
#include "devices/till/ElginFiscal.h"
#include "devices/till/tests/TillSupport.h"

#include <QFile>

namespace {

// Each table row names its maker with this, and the fixture turns it into the driver, the library
// log and the call prefix that belong together.
enum class Maker { Bematech, Daruma, Elgin };

// The switch covers the three makers, so the empty text after it only gives the function a return
// on the path past the switch. The name goes into failure messages, where it tells which table row
// broke.
const char* nameOf(Maker m)
{
    switch (m) {
    case Maker::Bematech: return "Bematech";
    case Maker::Daruma: return "Daruma";
    case Maker::Elgin: return "Elgin";
    }
    return "";
}

// The closing lines that several expected texts share. It begins with its own \n\r, so the text
// before it must end without a line break.
const QString Help = QStringLiteral("\n\rEm Caso de Dúvida Contate o Suporte Técnico.");

// The three maker libraries stand over one simulated printer, so a state set once is seen by
// whichever driver a row picks, while each library keeps its own call log. The libraries are
// declared before the drivers built on them, which makes them constructed first and destroyed
// last; keep that order when adding a member.
class LibraryDrivers : public TillFixture {
protected:
    Bemafi32 bemafi{printer};
    Daruma32 daruma32{printer};
    ElginDll elginDll{printer};
    // The last argument is the printer model. It decides which outside utility a complete
    // fiscal-memory reading starts, which is why that test builds further drivers with other
    // models over the same libraries.
    BematechFiscal bematech{ctx, bemafi, 1};
    DarumaFiscal daruma{ctx, daruma32, 3};
    ElginFiscal elgin{ctx, elginDll, nullptr};
    QString result;
    int pauses = 0;

    // The base prepares ctx first, so the counting pause is the one that stays. It ignores the
    // length asked for and returns at once: tests see how often a driver waited, not how long, and
    // lose no time to it.
    void SetUp() override
    {
        TillFixture::SetUp();
        ctx.pause = [this](int) { ++pauses; };
    }
    FiscalDriver& driver(Maker m)
    {
        switch (m) {
        case Maker::Bematech: return bematech;
        case Maker::Daruma: return daruma;
        case Maker::Elgin: return elgin;
        }
        return bematech;
    }
    // Gives the log by reference, so clearing it through here empties the library's own log. It
    // must follow the same maker as driver(), or a row would check calls that another driver made.
    MakerCallLog& log(Maker m)
    {
        switch (m) {
        case Maker::Bematech: return bemafi.log();
        case Maker::Daruma: return daruma32.log();
        case Maker::Elgin: return elginDll.log();
        }
        return bemafi.log();
    }
    // The makers' functions share their base names and differ in the prefix, so a table can hold
    // "ReducaoZ" once and have it read as Bematech_FI_ReducaoZ, Daruma_FI_ReducaoZ or
    // Elgin_ReducaoZ.
    QString prefix(Maker m)
    {
        return m == Maker::Bematech ? QStringLiteral("Bematech_FI_")
                                    : m == Maker::Daruma ? QStringLiteral("Daruma_FI_") : QStringLiteral("Elgin_");
    }
    // Compares whole names, not parts of them: asking for "RelatorioGerencial" would not be
    // answered by a logged "FechaRelatorioGerencial".
    bool called(Maker m, const char* function) { return log(m).names().contains(prefix(m) + QLatin1String(function)); }
    // Run at the start of a row so that prompts, calls, form fields and counters of the row before
    // cannot satisfy or spoil its checks. It leaves the printer's state, the settings, the item
    // discount and result alone; a row that depends on one of those has to set it itself.
    void clearAll()
    {
        answers->clear();
        for (Maker m : {Maker::Bematech, Maker::Daruma, Maker::Elgin})
            log(m).clear();
        ctx.form = SaleFormFields();
        endedProgram = 0;
        started.clear();
        pauses = 0;
    }
};

} // namespace

// Each row feeds one set of status bytes to one maker's driver and expects the exact prompts,
// result and program end. The same bytes are repeated for the three makers, so a difference
// between neighbouring rows is a difference between drivers and not between inputs.
TEST_F(LibraryDrivers, StatusBytesOfThePreSaleCheck)
{
    const QString paperLow = QStringLiteral("ECF está Indicando que há Pouco Papel.\n\rVerifique a Bobina do mesmo,\n\rse "
                                            "necessário você deve substituí-la.\n\rpor outra Bobina de Papel.") + Help;
    const QString couponOpen = QStringLiteral("Cupom Fiscal Aberto.\n\rO ECF está indicando a existência\n\rde Cupom "
                                              "Fiscal em Aberto.\n\rPor Favor Cancele o mesmo.") + Help;
    const QString rate = QStringLiteral("Alíquota Não Programada.\n\rO ECF está indicando a tentativa\n\rde registro de "
                                        "uma alíquota não\n\rprogramada.") + Help;
    const QString notExecuted = QStringLiteral("Comando Não Executado.\n\rO Último Comando Fiscal enviado ao ECF\n\rNão "
                                               "foi executado pelo Mesmo.") + Help;
    const QString nak = QStringLiteral("Atenção!!!\r\nA Impressora retornou NAK. O programa será abortado.");
    const QString elginNak = QStringLiteral("A Impressora retornou NAK !\rErro de Protocolo de Comunicação !");
    // ack 6 is the ASCII ACK and 21 the NAK. In the rows ST1 0x40 stands for low paper and 0x02
    // for an open coupon, ST2 0x10 for a rate not programmed and 0x01 for a command not executed.
    // So ST1 0x02 with ST2 0x11 gives Daruma three prompts, Bematech the two of ST2, and Elgin one
    // prompt of three lines.
    struct Case {
        Maker maker;
        int ack, st1, st2;
        QStringList shown;
        QString result;   // "caller": the result argument is left as the caller gave it
        int ended;
    } cases[] = {
        // Bematech reads ST2 only; Daruma both bytes; Elgin one text of every set bit
        {Maker::Bematech, 6, 0x40, 0, {}, QStringLiteral("OK"), 0},
        {Maker::Daruma, 6, 0x40, 0, {paperLow}, QString(), 0},
        {Maker::Elgin, 6, 0x40, 0, {QStringLiteral("Pouco Papel\r")}, QStringLiteral("OK"), 0},
        {Maker::Bematech, 6, 0, 0x10, {rate}, QString(), 0},
        {Maker::Daruma, 6, 0, 0x10, {rate}, QString(), 0},
        {Maker::Elgin, 6, 0, 0x10, {QStringLiteral("Alíquota não Programada\r")}, QStringLiteral("OK"), 0},
        {Maker::Bematech, 6, 0x02, 0x11, {rate, notExecuted}, QString(), 0},
        {Maker::Daruma, 6, 0x02, 0x11, {couponOpen, rate, notExecuted}, QString(), 0},
        {Maker::Elgin, 6, 0x02, 0x11,
         {QStringLiteral("Cupom Fiscal Aberto\rAlíquota não Programada\rComando não executado\r")}, QStringLiteral("OK"), 0},
        // NAK ends the program with Bematech (which still gives the status
        // call's code) and Daruma (which gives nothing); Elgin only warns
        {Maker::Bematech, 21, 0, 0, {nak}, QStringLiteral("1"), 1},
        {Maker::Daruma, 21, 0, 0, {nak}, QStringLiteral("caller"), 1},
        {Maker::Elgin, 21, 0, 0, {elginNak}, QStringLiteral("OK"), 0},
    };
    for (const Case& c : cases) {
        clearAll();
        // All three bytes are written in each pass, so no bit of an earlier row stays set.
        printer.edit([&](SimulatedPrinter::State& s) { s.ack = c.ack; s.st1 = c.st1; s.st2 = c.st2; });
        // A marker that tells an untouched argument from a cleared one: the Daruma NAK row must
        // still find "caller" here, whereas its status rows must find an empty text.
        result = QStringLiteral("caller");
        driver(c.maker).CheckPrinterAndDay(true, result);
        const std::string what = std::string(nameOf(c.maker)) + " ack " + std::to_string(c.ack) + " st1 "
                                 + std::to_string(c.st1) + " st2 " + std::to_string(c.st2);
        // The whole list is compared, so the order of the prompts counts, and an extra prompt from
        // the day rules, which are switched on here, would fail the row as well.
        EXPECT_EQ(answers->texts(), c.shown) << what;
        EXPECT_EQ(result, c.result) << what;
        EXPECT_EQ(endedProgram, c.ended) << what;
        // Icon and caption are checked just for Elgin rows that show something. The emptiness test
        // comes first because first() may not be called on an empty list.
        if (c.maker == Maker::Elgin && !c.shown.isEmpty()) {
            EXPECT_EQ(answers->shown().first().icon, Prompt::Icon::Error) << what;
            EXPECT_EQ(answers->shown().first().caption, QStringLiteral("Atenção")) << what;
        }
    }
}

// Puts the printer into three states of its fiscal day and compares what each driver does about
// them. The result is "OK" in every row, even where the day is closed: that refusal reaches the
// caller through the form's close request and not through the result.
TEST_F(LibraryDrivers, DayRulesOfThePreSaleCheck)
{
    // The fixture's today is 01/02/2027. PendingZ is a movement of the day before with no Z of its
    // own, Opening is a day still to be opened, and Closed is a day whose Z has already been
    // taken.
    enum class Day { PendingZ, Opening, Closed };
    struct Case {
        Maker maker;
        Day day;
        const char* call;   // the call the rule makes (null: none)
        QStringList shown;
        bool closes;
    } cases[] = {
        // only Bematech reduces a movement that waits for its Z
        {Maker::Bematech, Day::PendingZ, "ReducaoZ", {fiscal::pendingZMessage()}, false},
        {Maker::Daruma, Day::PendingZ, nullptr, {}, false},
        {Maker::Elgin, Day::PendingZ, nullptr, {}, false},
        {Maker::Bematech, Day::Opening, "AberturaDoDia", {}, false},
        {Maker::Daruma, Day::Opening, "AberturaDoDia", {}, false},
        {Maker::Elgin, Day::Opening, nullptr, {}, false},
        {Maker::Bematech, Day::Closed, nullptr,
         {fiscal::closedDayMessage(QStringLiteral("01/02/27"), QStringLiteral("01/02/27"), QStringLiteral("01/02/27"),
                                   QStringLiteral("01/02/2027"))},
         true},
        {Maker::Daruma, Day::Closed, nullptr,
         {fiscal::closedDayMessage(QStringLiteral("01/02/27"), QStringLiteral("01/02/27"), QStringLiteral("01/02/27"),
                                   QStringLiteral("01/02/2027"))},
         true},
        {Maker::Elgin, Day::Closed, nullptr, {}, false},
    };
    for (const Case& c : cases) {
        clearAll();
        printer.edit([&](SimulatedPrinter::State& s) {
            // A Z taken in an earlier row would leave its record here, and the next row would then
            // start from a different history than its dates describe.
            s.reductions.clear();
            switch (c.day) {
            case Day::PendingZ:
                // The movement is of 31/01 but the last record and the last Z are of 30/01, so the
                // 31st was opened and never reduced.
                s.movementDate = QDate(2027, 1, 31);
                s.lastRecordDate = QDate(2027, 1, 30);
                s.lastZ = QDateTime(QDate(2027, 1, 30), QTime(22, 0));
                break;
            case Day::Opening:
                s.movementDate = QDate(2027, 2, 2);
                s.lastRecordDate = QDate(2027, 1, 31);
                // A null time: this state has no last Z to compare with.
                s.lastZ = QDateTime();
                break;
            case Day::Closed:
                // Movement, last record and last Z all fall on today, the Z one minute ago. This
                // is why the expected message carries 01/02/27 three times and then the long date.
                s.movementDate = now.date();
                s.lastRecordDate = now.date();
                s.lastZ = now.addSecs(-60);
                break;
            }
        });
        driver(c.maker).CheckPrinterAndDay(true, result);
        const std::string what = std::string(nameOf(c.maker)) + " day " + std::to_string(int(c.day));
        EXPECT_EQ(answers->texts(), c.shown) << what;
        EXPECT_EQ(ctx.form.closeRequested, c.closes) << what;
        EXPECT_EQ(result, QStringLiteral("OK")) << what;
        // Both calls are looked for in every row, so a row also fails when the driver makes the
        // other call. With a null call the right-hand side is false for both names, which demands
        // that neither was made.
        for (const char* call : {"ReducaoZ", "AberturaDoDia"})
            EXPECT_EQ(called(c.maker, call), c.call && qstrcmp(c.call, call) == 0) << what << " " << call;
        // Runs for the two opening rows of Bematech and Daruma. Since back() is read, the opening
        // must also be the last library call of the check; it opens the day with an amount of zero
        // in DINHEIRO.
        if (c.call && qstrcmp(c.call, "AberturaDoDia") == 0) {
            EXPECT_EQ(log(c.maker).calls().back().args,
                      (QStringList{QStringLiteral("0,00"), QStringLiteral("DINHEIRO")})) << what;
        }
    }
}

// A subtotal that does not read (a discount above the items) ends
// Bematech's check before its date rule, Daruma's only before its day rules.
TEST_F(LibraryDrivers, UnreadableSubtotal)
{
    // What the date rule shows when the printer's clock is one day behind the computer. Finding it
    // among the prompts proves that the driver got as far as that rule.
    const QString yesterday = fiscal::dateMessage(QStringLiteral("31/01/27"), QStringLiteral("01/02/2027"));
    const QString couponOpen = QStringLiteral("Cupom Fiscal Aberto.\n\rO ECF está indicando a existência\n\rde Cupom "
                                              "Fiscal em Aberto.\n\rPor Favor Cancele o mesmo.") + Help;
    struct Case {
        Maker maker;
        QStringList shown;
        QString result;
    } cases[] = {
        {Maker::Bematech, {}, QStringLiteral("OK")},
        {Maker::Daruma, {couponOpen, yesterday}, QString()},
        {Maker::Elgin, {yesterday}, QStringLiteral("OK")},
    };
    for (const Case& c : cases) {
        clearAll();
        // An open coupon with no items and a discount of 1 puts the discount above the item total
        // of 0, so there is no valid subtotal to read. The offset of -24 * 3600 seconds moves the
        // printer's clock from 01/02 to 31/01, giving the date rule something to report if the
        // check reaches it.
        printer.edit([](SimulatedPrinter::State& s) {
            s.offsetSeconds = -24 * 3600;
            s.couponOpen = true;
            s.items.clear();
            s.couponDiscount = M("1");
        });
        driver(c.maker).CheckPrinterAndDay(true, result);
        EXPECT_EQ(answers->texts(), c.shown) << nameOf(c.maker);
        EXPECT_EQ(result, c.result) << nameOf(c.maker);
        // Derived from the prompts: Daruma and Elgin reach the date message and ask the form to
        // close, while Bematech stops before it, shows nothing and leaves the form open.
        EXPECT_EQ(ctx.form.closeRequested, !c.shown.isEmpty()) << nameOf(c.maker);
    }
}

// One sale, 1.5 units at 12.50 with an item discount of 0.50, goes through the three drivers to
// show how each writes it for its library. The code is padded to 13 digits by all three. The
// quantity becomes "001,500", "1,5" or "0001500" (thousandths in seven digits), and the price
// "12,50" or, for Elgin, "1250" in cents.
TEST_F(LibraryDrivers, ItemSale)
{
    // args is the complete argument list in the library's order. The unit and the total of 18.75
    // given to the driver appear in none of them. Only Daruma's list carries the discount, as
    // "0,50"; the other two send a zero in its place.
    struct Case {
        Maker maker;
        QStringList args;
        int pauses;
    } cases[] = {
        // Bematech grants the item discount apart and does not wait
        {Maker::Bematech,
         {QStringLiteral("0000000000789"), QStringLiteral("CANETA"), QStringLiteral("01"), QStringLiteral("F"),
          QStringLiteral("001,500"), QStringLiteral("2"), QStringLiteral("12,50"), QStringLiteral("$"),
          QStringLiteral("0,00")},
         0},
        {Maker::Daruma,
         {QStringLiteral("0000000000789"), QStringLiteral("CANETA"), QStringLiteral("01"), QStringLiteral("F"),
          QStringLiteral("1,5"), QStringLiteral("2"), QStringLiteral("12,50"), QStringLiteral("$"),
          QStringLiteral("0,50")},
         1},
        {Maker::Elgin,
         {QStringLiteral("0000000000789"), QStringLiteral("CANETA"), QStringLiteral("01"), QStringLiteral("F"),
          QStringLiteral("0001500"), QStringLiteral("2"), QStringLiteral("1250"), QStringLiteral("%"),
          QStringLiteral("0000")},
         1},
    };
    for (const Case& c : cases) {
        clearAll();
        // The rows share one printer and each leaves its coupon open after the sale, so from the
        // second row on it has to be cancelled before a new one can be opened.
        if (printer.load().couponOpen) {
            ASSERT_EQ(printer.cancelCoupon(), SimulatedPrinter::Error::None);
        }
        ASSERT_EQ(printer.openCoupon(), SimulatedPrinter::Error::None);
        // clearAll() does not reset this value, so it is set again beside the sale that uses it.
        ctx.itemDiscount = M("0.50");
        driver(c.maker).SellItem(QStringLiteral("789"), QStringLiteral("CANETA"), QStringLiteral("01"),
                                 QStringLiteral("UN"), M("18.75"), M("12.50"), M("1.5"), result);
        EXPECT_EQ(result, QStringLiteral("OK")) << nameOf(c.maker);
        // Needed before back(), which is undefined on an empty log. The sale must also be the last
        // call: a driver that queried the printer after it would fail the next comparison.
        ASSERT_FALSE(log(c.maker).calls().empty());
        EXPECT_EQ(log(c.maker).calls().back(), (MakerCall{prefix(c.maker) + QStringLiteral("VendeItem"), c.args}))
            << nameOf(c.maker);
        EXPECT_EQ(pauses, c.pauses) << nameOf(c.maker);
        // The form gets the padded 13-digit code that went to the printer, not the "789" that the
        // caller passed.
        EXPECT_EQ(ctx.form.edCodigo, c.args[0]) << nameOf(c.maker);
    }
}

// Makes the cancelling of a coupon fail with a chosen code and compares how the drivers report it.
// The result is the bare code as text in each case; the makers differ in the prompt, its icon and
// caption, and the label on the sale form.
TEST_F(LibraryDrivers, ReturnCodes)
{
    // A null text means that no prompt may appear, and then icon and caption of the row are not
    // looked at. With a text, a null caption leaves the caption unchecked while the icon still
    // counts.
    struct Case {
        Maker maker;
        int code;
        const char* text;   // null: nothing shown
        Prompt::Icon icon;
        const char* caption;
        const char* label;
    } cases[] = {
        {Maker::Bematech, -2, nullptr, Prompt::Icon::Information, "", "CAIXA DISPONÍVEL"},
        {Maker::Daruma, -2,
         "Erro de Passagem de Parâmetro.\n\rPor Favor verifique os parâmetros que,\n\restão sendo passados.\r\nEm Caso "
         "de Dúvida Contate o Suporte Técnico.",
         Prompt::Icon::Information, nullptr, "FALHA DE PASSAGEM DE PARÂMETRO"},
        {Maker::Bematech, -4,
         "Arquivo BemaFI32.INI não Localizado.\n\rPor Favor verifique este Arquivo.\n\rEm Caso de Dúvida Contate o "
         "Suporte Técnico.",
         Prompt::Icon::Information, nullptr, "CAIXA DISPONÍVEL"},
        {Maker::Daruma, -4,
         "Chave ou Valor no Registry não Localizado.\n\rPor Favor Esta Chave.\n\rEm Caso de Dúvida Contate o Suporte "
         "Técnico.",
         Prompt::Icon::Information, nullptr, "FALHA DE FUNÇÃO"},
        {Maker::Bematech, -8, "Erro ao Criar ou Gravar no Arquivo Retorno.txt ou Status.txt", Prompt::Icon::Information,
         "Atenção", "CAIXA DISPONÍVEL"},
        {Maker::Daruma, -8, "Erro ao Criar ou Gravar no Arquivo Retorno.txt ou Status.txt", Prompt::Icon::Error, "Erro",
         "CAIXA DISPONÍVEL"},
        {Maker::Bematech, -24, "Forma de pagamento não programada.", Prompt::Icon::Information, "Atenção",
         "CAIXA DISPONÍVEL"},
        {Maker::Daruma, -24, "Forma de pagamento não programada.", Prompt::Icon::Information, "Atenção",
         "CAIXA DISPONÍVEL"},
        {Maker::Bematech, -28, nullptr, Prompt::Icon::Information, nullptr, "CAIXA DISPONÍVEL"},
        {Maker::Daruma, -28, nullptr, Prompt::Icon::Information, nullptr, "CAIXA DISPONÍVEL"},
        // Elgin decodes no code; the code stays the result
        {Maker::Elgin, -24, nullptr, Prompt::Icon::Information, nullptr, "CAIXA DISPONÍVEL"},
        {Maker::Elgin, 1, nullptr, Prompt::Icon::Information, nullptr, "CAIXA DISPONÍVEL"},
    };
    for (const Case& c : cases) {
        clearAll();
        // Set anew for each row, directly before the one driver call that is to meet the failure.
        printer.edit([&](SimulatedPrinter::State& s) { s.failNext = c.code; });
        driver(c.maker).CancelCoupon(result);
        const std::string what = std::string(nameOf(c.maker)) + " " + std::to_string(c.code);
        EXPECT_EQ(result, QString::number(c.code)) << what;
        if (!c.text) {
            EXPECT_TRUE(answers->shown().isEmpty()) << what;
        } else {
            // Stops the test when no prompt came, because the lines below read the last one. The
            // count of exactly one also rules out a second prompt for the same code.
            ASSERT_EQ(answers->shown().size(), 1) << what;
            EXPECT_EQ(answers->lastText(), QString::fromUtf8(c.text)) << what;
            EXPECT_EQ(answers->shown().last().icon, c.icon) << what;
            if (c.caption) {
                EXPECT_EQ(answers->shown().last().caption, QString::fromUtf8(c.caption)) << what;
            }
        }
        // Checked whether or not a prompt was due. Codes -2 and -4 change the label with Daruma,
        // while the same codes leave Bematech's form at "CAIXA DISPONÍVEL".
        EXPECT_EQ(ctx.form.lblAviso, QString::fromUtf8(c.label)) << what;
    }
}

// Complete readings are handed to an outside program that depends on the model, so this table goes
// by driver object and not by maker. It checks the notices before and after, the program with its
// arguments, and the result.
TEST_F(LibraryDrivers, CompleteFiscalMemoryReadings)
{
    // These share the fixture's context and libraries with the standard drivers and differ from
    // them in the model alone.
    BematechFiscal bematech7{ctx, bemafi, 7};
    DarumaFiscal daruma7{ctx, daruma32, 7}, daruma1{ctx, daruma32, 1};
    const QString press = QStringLiteral("Pressione Qualquer Tecla para Continuar...");
    const QString y8000 = dir.filePath(QStringLiteral("Y8000MF"));
    const QString leitura = dir.filePath(QStringLiteral("LEITURA"));
    // Daruma's notice breaks its lines its own way, never as Bematech's
    const QString darumaNotice = QStringLiteral(
        "Atenção !!!\n\rA Operação que está prestes a ser Executada\r\nserá Realizada por um Utilitário Externo de "
        "Propiedade\n\rdo Fabricante do ECF.\n\rDevido as divergências de Configurações entre Nosso Aplicativo\n\re "
        "este Utilitário do ECF poderão Surgir Mensagens de Erro ao \n\rEncerrar este Utilitário usado no Processo de "
        "Geração de Leitura\r\nda Memória Fiscal para Disco, ou Pode ser que o ECF deixe de responder.\r\nRecomendamos "
        "que após o encerramento deste Utilitário o Sistema\n\rSeja reiniciado para que a Porta Serial possa Ser "
        "Liberada para\n\ruso de ECF por parte de nosso Aplicativo.\n\rEm caso de Dúvida Contate o Suporte Técnico.");
    // started holds the program first and its arguments after it. With model 7 that is Y8000MF,
    // then the port "4" from the settings and the two limits as given; the LEITURA program gets no
    // arguments. The result after a reading is a single space, neither "OK" nor empty.
    struct Case {
        const char* what;
        FiscalDriver* driver;
        QStringList shown;
        QStringList started;
        const char* result;
    } cases[] = {
        {"Bematech 1", &bematech, {fiscal::utilityNotice(), press}, {leitura}, " "},
        {"Bematech 7", &bematech7, {fiscal::utilityNotice(), press}, {y8000, QStringLiteral("4"),
                                                                     QStringLiteral("0001"), QStringLiteral("0010")}, " "},
        {"Daruma 3", &daruma, {darumaNotice, press}, {leitura}, " "},
        {"Daruma 7", &daruma7, {darumaNotice, press}, {y8000, QStringLiteral("4"), QStringLiteral("0001"),
                                                       QStringLiteral("0010")}, " "},
        // a model with no utility of its own starts nothing
        {"Daruma 1", &daruma1, {darumaNotice, press}, {}, " "},
        // Elgin runs no reading at all
        {"Elgin", &elgin, {}, {}, "OK"},
    };
    // One setting for the whole table, since clearAll() does not touch the settings. It is the
    // source of the "4" in the expected command lines.
    ctx.settings.portaEcf = QStringLiteral("4");
    for (const Case& c : cases)
        for (bool byDate : {false, true}) {
            clearAll();
            if (byDate)
                c.driver->ReadFullFiscalMemoryByDate(QStringLiteral("0001"), QStringLiteral("0010"), result);
            else
                c.driver->ReadFullFiscalMemoryByReduction(QStringLiteral("0001"), QStringLiteral("0010"), result);
            EXPECT_EQ(answers->texts(), c.shown) << c.what << byDate;
            EXPECT_EQ(started, c.started) << c.what << byDate;
            EXPECT_EQ(result, QString::fromLatin1(c.result)) << c.what << byDate;
        }
}

// Each driver prints the report twice, first from a file that exists and then from a path that
// does not. The first pass fixes the lines sent and the closing of the report, the second the
// message shown in their place.
TEST_F(LibraryDrivers, IdentificationReport)
{
    const QString file = dir.filePath(QStringLiteral("md5wjx.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("WJX 1.0\n");
    // Closed before any driver runs, so the text is on disk when they open the file by its path.
    // The line was written with a bare \n, yet the report must send it ending in \r\n.
    f.close();
    const QString serial = printer.load().serial;
    const QStringList heading{QStringLiteral(" "), QStringLiteral(" "),
                              QStringLiteral("------IDENTIFICACAO DO PAF-ECF-----------")};
    // Bematech and Elgin send the same layout and differ just in how the brand is written.
    // Daruma's row is spelled out apart because it has no model line and its list heading carries
    // no line break.
    const auto mfd = [&](const QString& brand, const QString& model) {
        return heading
               + QStringList{QStringLiteral(" \r\n"), QStringLiteral("WJX 1.0\r\n"),
                             QStringLiteral("-------RELACAO DOS ECF AUTORIZADOS-------\r\n"),
                             QStringLiteral("Marca: ") + brand + QStringLiteral("\r\n"),
                             QStringLiteral("Modelo: ") + model + QStringLiteral("\r\n"),
                             QStringLiteral("N.Serie: ") + serial + QStringLiteral("\r\n")};
    };
    struct Case {
        Maker maker;
        QStringList lines;
        const char* missing;   // the message of a file that does not open
        Prompt::Icon missingIcon;
        const char* missingResult;
    } cases[] = {
        {Maker::Bematech, mfd(QStringLiteral("BEMATECH"), printer.load().model), "Arquivo não encontrado: ",
         Prompt::Icon::Warning, "OK"},
        {Maker::Daruma,
         heading + QStringList{QStringLiteral(" \r\n"), QStringLiteral("WJX 1.0\r\n"),
                               QStringLiteral("-------RELACAO DOS ECF AUTORIZADOS-------"),
                               QStringLiteral("Marca: Daruma\r\n"), QStringLiteral("N.Serie: ") + serial + QStringLiteral("\r\n")},
         "Não foi possível abrir o arquivo ", Prompt::Icon::Error, "OK"},
        {Maker::Elgin, mfd(QStringLiteral("Elgin"), printer.load().model), "Não foi possível abrir o arquivo ",
         Prompt::Icon::Error, "OK"},
    };
    for (const Case& c : cases) {
        clearAll();
        printer.edit([](SimulatedPrinter::State& s) { s.printed.clear(); });
        driver(c.maker).PrintPafIdentification(file, result);
        const QStringList names = log(c.maker).names();
        EXPECT_EQ(result, QStringLiteral("OK")) << nameOf(c.maker);
        // Collects the text of each report line in the order sent. The name must match exactly, so
        // the calls that open and close the report are left out.
        QStringList sent;
        for (const MakerCall& call : log(c.maker).calls())
            if (call.function == prefix(c.maker) + QStringLiteral("RelatorioGerencial"))
                sent << call.args.first();
        EXPECT_EQ(sent, c.lines) << nameOf(c.maker);
        // The closing has to be the very last call; otherwise the printer would be left within the
        // report.
        EXPECT_EQ(names.last(), prefix(c.maker) + QStringLiteral("FechaRelatorioGerencial")) << nameOf(c.maker);
        // only Elgin opens the report first
        EXPECT_EQ(names.contains(prefix(c.maker) + QStringLiteral("AbreRelatorioGerencial")), c.maker == Maker::Elgin)
            << nameOf(c.maker);
        EXPECT_TRUE(answers->shown().isEmpty()) << nameOf(c.maker);

        // Empties the log and the prompts of the successful print, so that the checks below see
        // the second attempt alone.
        clearAll();
        const QString none = dir.filePath(QStringLiteral("nenhum.txt"));
        driver(c.maker).PrintPafIdentification(none, result);
        EXPECT_EQ(answers->texts(), QStringList{QString::fromUtf8(c.missing) + none}) << nameOf(c.maker);
        EXPECT_EQ(answers->shown().last().icon, c.missingIcon) << nameOf(c.maker);
        EXPECT_EQ(result, QString::fromLatin1(c.missingResult)) << nameOf(c.maker);
        // Without the file the drivers must not reach the closing call. The user learns of it from
        // the prompt, which ends with the full path, while the result stays "OK".
        EXPECT_FALSE(log(c.maker).names().contains(prefix(c.maker) + QStringLiteral("FechaRelatorioGerencial")))
            << nameOf(c.maker);
    }
}
