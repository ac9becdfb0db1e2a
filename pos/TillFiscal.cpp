/*
 * Connects the till to its fiscal printer: it gathers the settings, builds the printers and the
 * dispatcher that picks one by model, and supplies them with data through callbacks. The settings
 * and callbacks sit in one shared context, and the callbacks query the shift, the payment types,
 * the units and the sale's work lines when they are called. In the other direction,
 * KeepPrinterRates copies the tax rates read from the printer into the local work database.
 */
#include "pos/TillFiscal.h"

#include "backoffice/sales/FiscalCouponRequest.h"

#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/StatementCache.h"
#include "core/TDmCaixa.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdmDataAccess.h"
#include "core/Tparametro.h"
#include "pos/TillCore.h"
#include "pos/TillSettings.h"

#include <QDir>
#include <QSqlRecord>

namespace {

// Open-shift fields of tillcore::GetOpenShiftField.
constexpr int kShiftOperator = 1;
constexpr int kShiftOpeningDate = 2;
constexpr int kShiftOperatorName = 10;

} // namespace

// The order matters: the context is filled first, then the sale component is prepared, then the
// printers are built on both, and last the dispatcher, which draws its drivers from the printers.
TillFiscal::TillFiscal(TNucleo& nucleo, TDmCaixa& caixa, TdmDataAccess& access, const TillSettings& settings)
    : m_nucleo(nucleo), m_caixa(caixa), m_access(access), m_terminal(settings.terminal), m_session(settings.sessionId)
{
    Tparametro& p = nucleo.parametro();
    TillFiscalSettings& s = m_ctx.settings;
    s.controlaECF = p.GetControlaECF();
    s.caixa = p.GetCaixa();
    s.idEstoqueAcabado = p.GetIdEstoqueAcabado();
    s.portaImpressora = settings.textPrinterPort;
    s.portaEcf = settings.printerPort;
    s.ecfId = settings.printerId;
    s.delaySeconds = settings.itemDelaySeconds;
    s.programFolder = apppaths::programFolder();
    // Depends on the till number assigned above, which selects the folder.
    s.workFolder = apppaths::tillFolder(s.caixa);

    // These callbacks capture this object, so the context must not be used after it is gone, nor
    // the object moved to another address. Each looks its data up when called, so a shift opened
    // later is seen.
    m_ctx.paymentTypeName = [this](const QString& code) { return PaymentTypeName(code); };
    m_ctx.openShiftDate = [this] { return OpenShiftDate(); };
    m_ctx.cashSummary = [this] { return ShiftCashSummary(); };
    m_ctx.unitCode = [this](const QString& unit) { return UnitCode(unit); };
    m_ctx.saleLine = [this](const QString& item) { return WorkLine(item); };
    m_ctx.endProgram = [this] { m_nucleo.RequestTermination(); };

    // the sale forms' component links its daily record and nothing else:
    // no virtual printer, auxiliary file or event handler
    PrepareSaleComponent(m_component, m_rfd, nucleo, settings, s.workFolder);
    // Receives the address of the sale component, which therefore has to outlive the printers.
    m_printers = std::make_unique<TillFiscalPrinters>(m_ctx, printerStateFile(s.caixa), &m_component);
    m_dispatcher = std::make_unique<RotinasECF>(m_ctx, RotinasECF::modelFromParameters(p),
                                                [this](int model) { return m_printers->driverFor(model); });
}

TillFiscal::~TillFiscal() = default;

// Works on the component and record passed in, not on members, so another pair can be prepared the
// same way. The CNPJ comes from the system parameters, the other SH fields from the till's
// settings.
void TillFiscal::PrepareSaleComponent(TFscECF& component, TFscRFD& rfd, TNucleo& nucleo, const TillSettings& settings,
                                      const QString& workFolder)
{
    TillFiscalPrinters::ConfigureComponent(component, workFolder);
    rfd.SetECF(&component);
    rfd.UsarChaveDoCofre(nucleo.secrets());
    rfd.SetSH_CNPJ(nucleo.parametro().GetMFECNPJSH());
    rfd.SetSH_RazaoSocial(settings.shRazaoSocial);
    rfd.SetSH_IE(settings.shIE);
    rfd.SetSH_IM(settings.shIM);
    rfd.SetSH_NomeAplicativo(settings.shNomeAplicativo);
    rfd.SetSH_VersaoAplicativo(settings.shVersaoAplicativo);
    rfd.SetSH_NumeroAplicativo(settings.shNumeroAplicativo);
    rfd.SetSH_Linha1(settings.shLinha1);
    rfd.SetSH_Linha2(settings.shLinha2);
}

QString TillFiscal::printerStateFile(const QString& till)
{
    return QDir(apppaths::tillFolder(till)).filePath(QStringLiteral("ECFSimulado.json"));
}

// The same "00" prefix that CountPendingNotesInPeriod puts before the store: "01" gives "0001".
QString TillFiscal::company() const
{
    return QStringLiteral("00") + m_ctx.settings.idEstoqueAcabado;
}

// Codes are compared with the blanks trimmed on both sides, and the first match wins.
QString TillFiscal::PaymentTypeName(const QString& code)
{
    Dataset& types = m_caixa.dataset(QStringLiteral("QTipoCred"));
    types.Open();
    for (const QSqlRecord& r : types.rows())
        if (r.value(QStringLiteral("CODTIP")).toString().trimmed() == code.trimmed())
            return r.value(QStringLiteral("NOMTIP")).toString().trimmed();
    // a type the register does not hold goes by its code
    return code;
}

QString TillFiscal::OpenShiftDate()
{
    return tillcore::GetOpenShiftField(m_nucleo, kShiftOpeningDate, company(), m_ctx.settings.caixa);
}

// Sums the payments from the shift's opening date to today for its operator. Having no open shift
// gives nullopt, which differs from a summary without rows.
std::optional<CashSummary> TillFiscal::ShiftCashSummary()
{
    const QString till = m_ctx.settings.caixa;
    const QString operatorCode = tillcore::GetOpenShiftField(m_nucleo, kShiftOperator, company(), till);
    const QString opened = OpenShiftDate();
    if (operatorCode.isEmpty() || opened.isEmpty())
        return std::nullopt;   // no open shift: nothing to sum
    // Today is the server's date, so a wrong clock on the workstation does not shift the period.
    const QString today = m_nucleo.GetServerDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Fills qryResumoCaixa, which the loop below reads, so it has to run first.
    m_access.OpenCashPaymentSummary(m_ctx.settings.idEstoqueAcabado, till, operatorCode, opened, today);
    CashSummary summary;
    summary.operatorCode = operatorCode;
    summary.operatorName = tillcore::GetOpenShiftField(m_nucleo, kShiftOperatorName, company(), till);
    for (const QSqlRecord& r : m_access.qryResumoCaixa().rows)
        summary.rows.push_back({r.value(QStringLiteral("Descri")).toString(), Money::fromDb(r.value(QStringLiteral("Soma")))});
    return summary;
}

QString TillFiscal::UnitCode(const QString& unit)
{
    // The units are looked up only when the local database is registered; without it, as for an
    // unknown unit, the code is empty.
    if (!QSqlDatabase::contains(Tconexao::localConnectionName()))
        return QString();
    Dataset& units = m_caixa.dataset(QStringLiteral("qrAchaUnd"));
    if (units.Open({{QStringLiteral("Und"), unit}}) == 0)
        return QString();
    return units.value(0, QStringLiteral("Codund")).toString().trimmed();
}

std::optional<SaleLine> TillFiscal::WorkLine(const QString& item)
{
    bool ok = false;
    // Blanks around the number are accepted, so " 3 " finds item 3; text that is not a whole
    // number yields no line.
    const int number = item.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    // the sale's work lines of this terminal and till session
    const auto row = db::fetchOne(m_nucleo.conexao().GetAdoConnection(),
                                  QStringLiteral("select codprd, desprd, icms, qtd, Preco1 from Orc2 "
                                                 "where terminal = ? and sessao = ? and item = ?"),
                                  {m_terminal, m_session, number});
    if (!row)
        return std::nullopt;
    SaleLine line;
    // Columns are read by position in the select (icms is 2, qtd 3, Preco1 4), so a change to its
    // column list must be carried over here.
    line.code = row->value(0).toString();
    line.description = row->value(1).toString();
    line.quantity = Money::fromDb(row->value(3));
    line.price = Money::fromDb(row->value(4));
    // A rate with no printer code leaves the text empty, and the line is still returned.
    line.rate = RateCode(Money::fromDb(row->value(2))).value_or(QString());
    return line;
}

// Delegates to the coupon request's rule, so a work line and a coupon get the same code for the
// same rate.
std::optional<QString> TillFiscal::RateCode(Money icms)
{
    return FiscalCouponRequest::PrinterRateCode(icms);
}

// Replaces the Aliquota table with the printer's rates and returns how many were kept, or -1 when
// the table was left alone. The added "F" row is not counted: two usable "T" rates give 2 even if
// the table ends with three rows.
int TillFiscal::KeepPrinterRates(RotinasECF& dispatcher)
{
    if (!dispatcher.drivesPrinter() || !QSqlDatabase::contains(Tconexao::localConnectionName()))
        return -1;
    // Read before anything is deleted, so a printer that does not answer leaves the previous rates
    // in place.
    const std::optional<std::vector<PrinterRate>> rates = dispatcher.ReadRates();
    if (!rates)
        return -1;
    QSqlDatabase local = db::connection(Tconexao::localConnectionName());
    int kept = 0;
    // The deletion and the inserts share one transaction, so the table is not left empty or half
    // filled if an insert fails.
    db::Transaction t(local);
    db::exec(local, QStringLiteral("DELETE FROM Aliquota"));
    for (const PrinterRate& r : *rates) {
        // Other kinds of rate, and rates without a code, are skipped and not counted.
        if (r.kind != u'T' || r.code.isEmpty())
            continue;
        db::exec(local, QStringLiteral("INSERT INTO Aliquota (Aliq, Icms) VALUES (?, ?)"), {r.code, r.percent.toDb()});
        ++kept;
    }
    // every printer has the totaliser of the goods under tax substitution:
    // an item without an ICMS rate of its own is sold to it ("F")
    if (!db::fetchOne(local, QStringLiteral("SELECT Aliq FROM Aliquota WHERE Icms = ?"), {Money().toDb()}))
        db::exec(local, QStringLiteral("INSERT INTO Aliquota (Aliq, Icms) VALUES ('F', ?)"), {Money().toDb()});
    t.commit();
    return kept;
}

// Text for the operator only: rates travel from the printer to the till through KeepPrinterRates,
// and nothing here programs one.
QString TillFiscal::RateRegistrationText()
{
    return QStringLiteral("A ALÍQUOTA DEVE SER PROGRAMADA NO ECF (INTERVENÇÃO TÉCNICA):\r\nO CAIXA LÊ AS ALÍQUOTAS DO ECF AO SER ABERTO.");
}
