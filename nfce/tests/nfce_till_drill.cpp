// nfce_till_drill: the till's finalisation of an NFC-e sale in a program of
// its own, on the database and the NFC-e configuration of the config.ini of
// a folder (its data folder too), for the tests that kill it.
//
//   nfce_till_drill sell FOLDER CODE STOP   one sale of the product CODE
//       keyed, paid in cash (operation 001) and finalised with its NFC-e.
//       STOP above 0: the program kills itself (SIGKILL) just before the
//       STOP-th statement that follows the registration's commit, as a till
//       that stops there; 0: it runs to the end and prints "statements N",
//       the statements from the registration's commit to the cart's reset
//       (the DELETE of its lines) included
//   nfce_till_drill sell FOLDER CODE STOP ANSWERS   the same, the questions
//       answered in turn by the buttons of ANSWERS, a comma-separated list
//       of "enter" (the default button), "yes", "no" and "cancel" (the
//       window closed); the questions after the list take Enter
//   nfce_till_drill resume FOLDER           the till started again: a new
//       session of the terminal takes the stopped one's cart over and
//       finishes the sale that cart was registered as
//
// It prints "sale NUMBER" for the sale it finalised or finished, "danfce
// FILE" for each DANFCe sent to the printer, "message TEXT" for each
// message it raises (answered as nobody at the till: the default button)
// and "wait TEXT" for each wait notice it shows.
// Exit code 0 when the finalisation ended with the sale documented.

#include "backoffice/general/WorkSessions.h"
#include "backoffice/registers/Tdm2.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/AppPaths.h"
#include "core/ComputerRegistration.h"
#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/Money.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdmDataAccess.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"
#include "devices/till/RotinasECF.h"
#include "nfce/NFCeConsole.h"
#include "nfce/NFCeTill.h"
#include "nfce/TdmNFCe.h"
#include "pos/CashMovements.h"
#include "pos/SaleFinalisation.h"
#include "pos/SaleFlowSupport.h"
#include "pos/SaleScreenRules.h"
#include "pos/SaleView.h"
#include "pos/TillSale.h"
#include "schema/procedures/Procedures.h"

#include <QDate>
#include <QGuiApplication>

#include <csignal>
#include <cstdio>
#include <exception>

using namespace Qt::StringLiterals;

namespace {

void say(const QString& kind, const QString& value)
{
    std::printf("%s %s\n", kind.toUtf8().constData(), value.toUtf8().constData());
    std::fflush(stdout);
}

// The statements that follow the registration's commit, counted; the
// program stops before the one asked for.
struct StopAfterTheRegistration {
    int stopAt = 0;
    int count = 0;
    bool marked = false;    // the cart was marked with its document (in the registration)
    bool counting = false;  // the registration committed
    bool reset = false;     // the cart's lines were deleted

    void seen(const QSqlDatabase& c, const QString& sql)
    {
        if (reset)
            return;
        if (!marked) {
            marked = sql.startsWith(u"UPDATE Orc2 SET idDocumento"_s);
            return;
        }
        if (!counting && db::Transaction::depth(c) > 0)
            return;
        counting = true;
        ++count;
        reset = sql.startsWith(u"DELETE FROM Orc2 WHERE terminal = ? AND sessao = ?"_s);
        if (count == stopAt) {
            std::fflush(stdout);
            std::raise(SIGKILL);
        }
    }
};

// Every message raised printed and answered as nobody at the till would (its
// default button), or as the operator's buttons given say; a wait notice
// printed apart, as it asks nothing.
class DrillResponder : public ConsoleResponder {
public:
    explicit DrillResponder(QStringList answers)
        : ConsoleResponder([](const QString& text) { say(u"message"_s, text.simplified()); }), m_answers(std::move(answers))
    {
    }
    PromptAnswer ask(const Prompt& p) override
    {
        const bool question = p.buttons == Prompt::Buttons::YesNo || p.buttons == Prompt::Buttons::YesNoCancel;
        const QString pressed = question && !m_answers.isEmpty() ? m_answers.takeFirst() : QString();
        if (pressed.isEmpty() || pressed == u"enter"_s)
            return ConsoleResponder::ask(p);
        PromptAnswer a;
        a.button = pressed == u"yes"_s ? PromptAnswer::Button::Yes
                   : pressed == u"no"_s ? PromptAnswer::Button::No
                                         : PromptAnswer::Button::Cancel;
        say(u"message"_s, render(p, a).simplified());
        say(u"pressed"_s, pressed);
        return a;
    }
    void showWait(const QString& text) override
    {
        say(u"wait"_s, text.simplified());
        m_waiting = true;
    }
    void closeWait() override { m_waiting = false; }
    bool waitVisible() const override { return m_waiting; }

private:
    bool m_waiting = false;
    QStringList m_answers;
};

int run(const QStringList& args)
{
    const QString mode = args.value(1);
    prompts::install(std::make_shared<DrillResponder>(mode == u"sell"_s ? args.value(5).split(u',', Qt::SkipEmptyParts) : QStringList()));
    apppaths::setProgramFolder(args.value(2));
    apppaths::setDataFolder(args.value(2));
    TdmDataAccess access;
    TNucleo nucleo;
    if (!nucleo.conexao().Connect(u"Marlune"_s))
        return 2;
    computers::ComputerRegistration(nucleo, u"tbParametroSistema"_s);
    schema::procedures::installCaller();
    login::session().systemName = u"CAIXA"_s;
    QSqlDatabase c = nucleo.conexao().GetAdoConnection();
    const QString terminal = nucleo.parametro().GetTerminal();
    const QString session = worksessions::Register(c, u"ECF"_s, terminal, u"ECF"_s);
    TdtmVenda venda(nucleo);
    Tdm2 carts(nucleo);
    TdtmProduto produto(nucleo);
    FiscalContext ctx;
    RotinasECF fiscal(ctx, RotinasECF::modelFromParameters(nucleo.parametro()), [](int) -> FiscalDriver* { return nullptr; });
    TillSale sale;
    sale.operatorName = u"ANA"_s;
    sale.fiscalPrinterInUse = sale.fiscalMode = fiscal.model() != 0;
    RecordedSaleView view;
    SaleScreenRules rules(nucleo, venda, carts, produto, fiscal, sale, view, terminal, session);
    SaleFinalisation finalisation(nucleo, venda, fiscal, rules, terminal, session);
    finalisation.pause = [](int) {};
    // the till's NFC-e console, as the sale screen hosts it, with the
    // configuration its settings page saved
    nfce::TdmNFCe dm(nucleo);
    dm.hostedByTill = true;
    nfce::NFCeConsole console(nucleo, dm);
    if (!console.FormCreate())
        return 1;
    console.LoadConfiguration();
    console.spool = [](const QStringList& files) {
        say(u"danfce"_s, files.value(files.size() - 1));
        return true;
    };
    nfce::NFCeTill issuer(console);
    issuer.offline = [] { return false; };
    issuer.finished = [&sale] { sale.finalising = false; };
    bool documented = false;
    finalisation.issueElectronicDocument = [&](int model, const QString& number, const QString& store, const QString& document,
                                               Money change) {
        say(u"sale"_s, number);
        documented = model == 8
                     && issuer.EmiteNFCe(number, store, nucleo.parametro().GetCaixa(), u"00001"_s, document, QDate::currentDate(),
                                         change);
        return documented;
    };
    if (!saleflow::OpenWorkTables(nucleo, carts, venda, terminal, session))
        return 1;

    if (mode == u"resume")
        return finalisation.ResumeRegisteredSale() && documented ? 0 : 1;
    if (mode != u"sell")
        return 64;
    StopAfterTheRegistration stop;
    stop.stopAt = args.value(4).toInt();
    db::setStatementTracer([&stop](const QSqlDatabase& d, const QString& sql, const QVariantList&, const QVariantMap&) { stop.seen(d, sql); });
    rules.LimpaOrcamento();
    rules.ChecaCodigo(args.value(3), u"S"_s, sale.nextItemQuantity, Money(), Money(), 1);
    const Money total = sale.documentTotal();
    venda.AppendSessionPayment(terminal, session, cashmoves::kCashForm, QString(), QString(), QString(), QString(), QString(), total,
                               Money(), Money(), 1, 0, 0, QDateTime());
    sale.amountPaid = total;
    sale.paymentStepStarted = true;
    const SaleFinalisation::Result r = finalisation.Confirm();
    db::setStatementTracer({});
    say(u"statements"_s, QString::number(stop.count));
    return r == SaleFinalisation::Result::Done && documented ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // the DANFCe is drawn with the installed fonts, offscreen
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        return run(app.arguments());
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 3;
}
