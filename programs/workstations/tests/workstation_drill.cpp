// workstation_drill: one workstation's program as the workstation tests start
// it, several at once, on the database named by the config.ini of a folder.
//
//   workstation_drill register FOLDER        connects (registering the
//       workstation) and registers its parameter row, as a program's start-up
//   workstation_drill open FOLDER            opens the till's shift of the day
//   workstation_drill sell FOLDER            the till's check before a sale
//       (its shift open), then one sale numbered and written
//   workstation_drill drill FOLDER WORKER N [SECONDS]  N rounds of a sale, a
//       purchase order, a campaign and a receivable title settled (fewer
//       when the seconds given run out first; "rounds R" at the end)
//   workstation_drill nfce-console FOLDER    the NFC-e console's start (its
//       connection, the workstation's registration, its parameters)
//   workstation_drill till-local FOLDER      the till's local database
//       prepared in the data folder, as the till's start prepares it
//   workstation_drill inventory-import FOLDER COMPANY NUMBER FILE  the
//       collector file imported into the inventory ("counted N")
//   workstation_drill inventory-import-stop FOLDER COMPANY NUMBER FILE SOURCE...
//       each SOURCE copied to FILE, as the collector writes its next file of
//       that name, and imported into the inventory ("counted N" each); the
//       program kills itself (SIGKILL) at the first message an import
//       raises (a code not in the catalogue, told inside its counts), as a
//       program that stops there
//   workstation_drill till-sale FOLDER CODE... the till's sale of the codes
//       keyed and paid in cash (operation 001), finalised; the program
//       kills itself (SIGKILL) the moment the finalisation goes from the
//       registration to the coupon, as a till that stops there
//   workstation_drill till-nfce FOLDER ROUNDS CODE SEFAZ CA SCHEMAS  the
//       till's shift opened (operator 00001, 50,00 of float), then ROUNDS
//       sales of the code paid in cash and finalised, each with its NFC-e
//       issued by the till's NFC-e console against the SEFAZ at the address
//       SEFAZ ("https://host:port"; its authority's certificate in the file
//       CA, the schemas in the folder SCHEMAS): "sale NUMBER NFCE" a sale
//
// Every number taken is printed ("sale 000001", ...), and every message the
// program raises on one line ("message ..."); an error that stops it goes to
// standard error. Exit code 0 when every step was done.

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/purchasing/PurchaseOrders.h"
#include "backoffice/reports/campaigns/TdtmCampanhas.h"
#include "backoffice/general/DocumentNumbering.h"
#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/ComputerRegistration.h"
#include "core/Db.h"
#include "core/Money.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdmDataAccess.h"
#include "core/Tparametro.h"
#include "backoffice/general/WorkSessions.h"
#include "backoffice/registers/Tdm2.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/stock/TdtmInventario.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/access/LoginSession.h"
#include "devices/till/RotinasECF.h"
#include "nfce/NFCeConsole.h"
#include "nfce/TdmNFCe.h"
#include "dfe/component/FscNFe.h"
#include "dfe/xml/fscAuxiliar.h"
#include "nfce/NFCeTill.h"
#include "pos/CashMovements.h"
#include "pos/SaleFinalisation.h"
#include "pos/SaleScreenRules.h"
#include "pos/SaleView.h"
#include "pos/TillCore.h"
#include "pos/TillSale.h"
#include "schema/procedures/Procedures.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <QTime>

#include <csignal>
#include <cstring>
#include <cstdio>
#include <exception>
#include <memory>

namespace {

void say(const QString& kind, const QString& value)
{
    std::printf("%s %s\n", kind.toUtf8().constData(), value.toUtf8().constData());
    std::fflush(stdout);
}

QString sale(TNucleo& nucleo, const QString& store, const QString& till)
{
    QSqlDatabase c = nucleo.conexao().GetAdoConnection();
    const QDate today = QDate::currentDate();
    db::Transaction t(c);
    const QString number = salesnumbers::NextStoreNumber(c, store, QString::number(today.year()), 1);
    db::exec(c,
             QStringLiteral("INSERT INTO Notven (Numnfi, Dtanfi, Codloj, Status, Horven, Codcaixa, Cupom, Cancelado) "
                            "VALUES (?, ?, ?, 1, ?, ?, 0, 0)"),
             {number, today.startOfDay(), store, QTime::currentTime().toString(QStringLiteral("hh:mm:ss")), till});
    t.commit();
    return number;
}

// The sale screen without a window that stops the program where the
// finalisation leaves the registration for the coupon.
class StoppedAtTheCoupon : public RecordedSaleView {
public:
    void setLabel(Label l, const QString& text) override
    {
        if (l == Label::Aviso && text == u"FINALIZANDO CUPOM FISCAL...") {
            std::fflush(stdout);
            std::raise(SIGKILL);
        }
        RecordedSaleView::setLabel(l, text);
    }
};

int tillSale(TNucleo& nucleo, const QStringList& codes)
{
    schema::procedures::installCaller();
    login::session().systemName = QStringLiteral("CAIXA");
    QSqlDatabase c = nucleo.conexao().GetAdoConnection();
    const QString terminal = nucleo.parametro().GetTerminal();
    const QString session = worksessions::Register(c, QStringLiteral("ECF"), terminal, QStringLiteral("ECF"));
    TdtmVenda venda(nucleo);
    Tdm2 carts(nucleo);
    TdtmProduto produto(nucleo);
    FiscalContext ctx;
    RotinasECF fiscal(ctx, RotinasECF::modelFromParameters(nucleo.parametro()), [](int) -> FiscalDriver* { return nullptr; });
    TillSale sale;
    sale.operatorName = QStringLiteral("ANA");
    sale.fiscalPrinterInUse = sale.fiscalMode = fiscal.model() != 0;
    StoppedAtTheCoupon view;
    SaleScreenRules rules(nucleo, venda, carts, produto, fiscal, sale, view, terminal, session);
    SaleFinalisation finalisation(nucleo, venda, fiscal, rules, terminal, session);
    finalisation.pause = [](int) {};
    rules.LimpaOrcamento();
    for (const QString& code : codes)
        rules.ChecaCodigo(code, QStringLiteral("S"), sale.nextItemQuantity, Money(), Money(), 1);
    const Money total = sale.documentTotal();
    venda.AppendSessionPayment(terminal, session, QStringLiteral("001"), QString(), QString(), QString(), QString(), QString(), total,
                               Money(), Money(), 1, 0, 0, QDateTime());
    sale.amountPaid = total;
    sale.paymentStepStarted = true;
    finalisation.Confirm();
    // reached only when the finalisation never came to the coupon
    say(QStringLiteral("finished"), sale.saleNumber);
    return 1;
}

int tillNfce(TNucleo& nucleo, const QStringList& args)
{
    schema::procedures::installCaller();
    login::session().systemName = QStringLiteral("CAIXA");
    fscAuxiliar::GetTimeZoneConf().SetModoDeteccao(fscAuxiliar::tzPCN);
    QSqlDatabase c = nucleo.conexao().GetAdoConnection();
    const int rounds = args.value(0).toInt();
    const QString code = args.value(1);
    const std::string sefaz = args.value(2).toStdString();
    TdmFinanceiro finance(nucleo);
    ShiftMovementRules shift(nucleo, finance);
    shift.SetMovementKind(ShiftMovementRules::Opening);
    if (shift.Confirm(QStringLiteral("00001"), QStringLiteral("ANA"), QDate::currentDate(), QTime::currentTime().toString(u"hh:mm:ss"),
                      Money::fromUnits(50))
        != ShiftMovementRules::Outcome::Opened)
        return 1;
    const QString terminal = nucleo.parametro().GetTerminal();
    const QString session = worksessions::Register(c, QStringLiteral("ECF"), terminal, QStringLiteral("ECF"));
    TdtmVenda venda(nucleo);
    Tdm2 carts(nucleo);
    TdtmProduto produto(nucleo);
    FiscalContext ctx;
    RotinasECF fiscal(ctx, RotinasECF::modelFromParameters(nucleo.parametro()), [](int) -> FiscalDriver* { return nullptr; });
    TillSale sale;
    sale.operatorName = QStringLiteral("ANA");
    sale.fiscalPrinterInUse = sale.fiscalMode = fiscal.model() != 0;
    RecordedSaleView view;
    SaleScreenRules rules(nucleo, venda, carts, produto, fiscal, sale, view, terminal, session);
    SaleFinalisation finalisation(nucleo, venda, fiscal, rules, terminal, session);
    finalisation.pause = [](int) {};
    // the till's NFC-e console, as the sale screen hosts it
    nfce::TdmNFCe dm(nucleo);
    dm.hostedByTill = true;
    nfce::NFCeConsole console(nucleo, dm);
    if (!console.FormCreate())
        return 1;
    console.LoadConfiguration();
    console.spool = [](const QStringList&) { return true; };
    console.settings.general.synchronisation = 0;
    auto& conf = console.component().Configuracoes();
    QFile ca(args.value(3));
    if (!ca.open(QIODevice::ReadOnly))
        return 1;
    conf.WebServices().SetCABundle(ca.readAll().toStdString());
    conf.WebServices().TimeZoneConf.SetModoDeteccao(fscAuxiliar::tzPCN);
    conf.Arquivos().SetPathSchemas(args.value(4).toStdString());
    std::vector<std::string> params;
    for (const char* section : {"[NFCe_SP_P]", "[NFCe_SP_H]"}) {
        params.push_back(section);
        params.push_back("NFeAutorizacao_4.00=" + sefaz + "/ws/NFeAutorizacao4.asmx");
        params.push_back("NFeRetAutorizacao_4.00=" + sefaz + "/ws/NFeRetAutorizacao4.asmx");
        params.push_back("NfeStatusServico_4.00=" + sefaz + "/ws/NFeStatusServico4.asmx");
        params.push_back("NfeConsultaProtocolo_4.00=" + sefaz + "/ws/NFeConsultaProtocolo4.asmx");
        params.push_back("NfeInutilizacao_4.00=" + sefaz + "/ws/NFeInutilizacao4.asmx");
        params.push_back("RecepcaoEvento_4.00=" + sefaz + "/ws/NFeRecepcaoEvento4.asmx");
        params.push_back("URL-QRCode=https://www.nfce.fazenda.sp.gov.br/qrcode");
        params.push_back("URL-ConsultaNFCe=https://www.nfce.fazenda.sp.gov.br/consulta");
    }
    conf.WebServices().Params = params;
    console.component().LoadServiceParams(false);
    nfce::NFCeTill issuer(console);
    issuer.offline = [] { return false; };
    issuer.finished = [&sale] { sale.finalising = false; };
    QString issued;
    finalisation.issueElectronicDocument = [&](int model, const QString& number, const QString& store, const QString& document,
                                               Money change) {
        issued = number;
        return model == 8
            && issuer.EmiteNFCe(number, store, nucleo.parametro().GetCaixa(), QStringLiteral("00001"), document, QDate::currentDate(),
                                change);
    };
    for (int i = 0; i < rounds; ++i) {
        rules.LimpaOrcamento();
        rules.ChecaCodigo(code, QStringLiteral("S"), sale.nextItemQuantity, Money(), Money(), 1);
        const Money total = sale.documentTotal();
        venda.AppendSessionPayment(terminal, session, cashmoves::kCashForm, QString(), QString(), QString(), QString(), QString(), total,
                                   Money(), Money(), 1, 0, 0, QDateTime());
        sale.amountPaid = total;
        sale.paymentStepStarted = true;
        issued.clear();
        if (finalisation.Confirm() != SaleFinalisation::Result::Done) {
            say(QStringLiteral("refused"), issued + QLatin1Char(' ') + issuer.reason());
            return 1;
        }
        say(QStringLiteral("sale"),
            issued + QLatin1Char(' ')
                + db::scalar(c, QStringLiteral("select NumeroNF from Notven where Numnfi = ? and Status = 1"), {issued}).toString());
    }
    return 0;
}

int run(const QStringList& args)
{
    prompts::install(std::make_shared<ConsoleResponder>([](const QString& text) {
        say(QStringLiteral("message"), text.simplified());
    }));
    const QString mode = args.value(1);
    apppaths::setProgramFolder(args.value(2));
    TdmDataAccess access;
    TNucleo nucleo;
    if (mode == u"nfce-console") {
        nfce::TdmNFCe dm(nucleo);
        dm.hostedByTill = false;
        nfce::NFCeConsole console(nucleo, dm);
        return console.FormCreate() ? 0 : 1;
    }
    if (!nucleo.conexao().Connect(QStringLiteral("Marlune")))
        return 2;
    computers::ComputerRegistration(nucleo, QStringLiteral("tbParametroSistema"));
    const QString store = nucleo.parametro().GetIdEstoqueAcabado();
    const QString till = nucleo.parametro().GetCaixa();
    const QDate today = QDate::currentDate();
    if (mode == u"register")
        return 0;
    if (mode == u"till-sale")
        return tillSale(nucleo, args.mid(3));
    if (mode == u"till-nfce") {
        apppaths::setDataFolder(args.value(2));
        return tillNfce(nucleo, args.mid(3));
    }
    if (mode == u"till-local") {
        apppaths::setDataFolder(args.value(2));
        if (!tillcore::PrepareLocalWorkDatabase(nucleo))
            return 1;
        say(QStringLiteral("prepared"), till);
        return 0;
    }
    if (mode == u"inventory-import-stop") {
        prompts::install(std::make_shared<ConsoleResponder>([](const QString& text) {
            say(QStringLiteral("message"), text.simplified());
            std::raise(SIGKILL);
        }));
        TdtmInventario inventory(nucleo);
        inventory.SetCurrentInventory(args.value(3), args.value(4), today);
        const QString file = args.value(5);
        for (const QString& source : args.mid(6)) {
            if (!QFile::copy(source, file))
                return 1;
            say(QStringLiteral("counted"), QString::number(inventory.ImportCollectorFile(file)));
        }
        return 0;
    }
    if (mode == u"inventory-import") {
        TdtmInventario inventory(nucleo);
        inventory.SetCurrentInventory(args.value(3), args.value(4), today);
        say(QStringLiteral("counted"), QString::number(inventory.ImportCollectorFile(args.value(5))));
        return 0;
    }
    if (mode == u"open") {
        db::exec(nucleo.conexao().GetAdoConnection(),
                 QStringLiteral("INSERT INTO tbLogOperadorCaixa (CODEMP, IDCaixa, CodCaixa, Dtaabt, Horabt) VALUES (?, ?, ?, ?, ?)"),
                 {QStringLiteral("00") + store, till, QStringLiteral("000001"), today.startOfDay(), QStringLiteral("08:00:00")});
        say(QStringLiteral("opened"), till);
        return 0;
    }
    if (mode == u"sell") {
        // the till's own check: with no open shift of its number it says
        // "Movimento Encerrado..." and sells nothing
        if (tillcore::GetOpenShiftField(nucleo, 2, QStringLiteral("00") + store, till).isEmpty()) {
            tillcore::CountPendingNotesInPeriod(nucleo, store, till, today, today);
            return 1;
        }
        say(QStringLiteral("sale"), sale(nucleo, store, till));
        return 0;
    }
    if (mode != u"drill")
        return 64;
    const int worker = args.value(3).toInt();
    const int rounds = args.value(4).toInt();
    const int seconds = args.value(5).toInt();
    QElapsedTimer clock;
    clock.start();
    purchaseorders::PurchaseOrders orders(nucleo);
    campaigns::TdtmCampanhas campaignData(nucleo, QStringLiteral("Marlune"));
    TdmFinanceiro finance(nucleo);
    int i = 0;
    for (; i < rounds && (seconds <= 0 || clock.elapsed() < seconds * 1000); ++i) {
        say(QStringLiteral("sale"), sale(nucleo, store, till));

        purchaseorders::Header h;
        h.number = orders.NewNumber(today);
        h.date = h.expected = today;
        h.company = QStringLiteral("000101");
        h.supplier = QStringLiteral("000001");
        h.comment = QStringLiteral("W%1/%2").arg(worker).arg(i);
        orders.Save(h, QString(), QStringLiteral("ADMIN"));
        say(QStringLiteral("order"), h.number);

        const QString id = campaignData.NextCampaignId();
        campaignData.CreateCampaign(id, QStringLiteral("W%1/%2").arg(worker).arg(i), today.startOfDay(), today.addDays(7).startOfDay(), true,
                                 false);
        say(QStringLiteral("campaign"), id);

        const TdmFinanceiro::TitleKeys k =
            finance.CreateSingleInstallmentTitle(QStringLiteral("0001"), QStringLiteral("0001"), QStringLiteral("0000000001"),
                                                 QStringLiteral("W%1-%2").arg(worker).arg(i), QString(), today, Money::fromUnits(10));
        TdmFinanceiro::Receipt r;
        r.paymentDate = today;
        r.amount1 = Money::fromUnits(10);
        r.paymentCode1 = QStringLiteral("0001");
        finance.SettleReceivable(k.instalmentId, r);
        say(QStringLiteral("title"), k.titleNumber);
        say(QStringLiteral("instalment"), QString::number(k.instalmentId));
    }
    say(QStringLiteral("rounds"), QString::number(i));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // the till's NFC-e prints its DANFCe: fonts, offscreen
    const bool printing = argc > 1 && std::strcmp(argv[1], "till-nfce") == 0;
    if (printing)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app =
        printing ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    try {
        return run(app->arguments());
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 3;
}
