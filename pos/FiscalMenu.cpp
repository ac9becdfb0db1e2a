/*
 * Carries out the till's fiscal menu: printer readings, the day's end, the product table file, the
 * drawer and closing the program. Most FiscalMenuRules methods pass a chain of gates,
 * PrinterReady, Granted and confirm as each needs, and then call the printer routines or a
 * function of the fiscalmenu namespace. The printer's answer travels as a text in which "OK" means
 * success, and an empty text from a menu method means the operation was not run. RunZReduction
 * ties the day's end together: reduction, audit entry, printer counters, change fund.
 */
#include "pos/FiscalMenu.h"

#include "backoffice/stock/TdtmInventario.h"
#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "core/access/AuditLog.h"
#include "devices/till/RotinasECF.h"
#include "pos/TillCore.h"
#include "pos/TillSale.h"
#include "sped/sintegra/PrinterDays.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace fiscalmenu {

namespace {

// The printer routines' success text; the code here treats anything else as a failure.
const QString kOk = u"OK"_s;

// A field of the product table: blanks on the right to its width; a longer
// value is refused.
QString field(const QString& value, int width, const QString& what, const QString& product)
{
    // Cutting an overlong value would silently change a code or tax number, so it throws;
    // ProductTable shows the message, which names the field and the product. "UN" in a width of 6
    // becomes "UN" and four blanks.
    if (value.size() > width)
        throw std::invalid_argument(
            ("o campo " + what + " do produto " + product + " tem " + QString::number(value.size()) + " caracteres; o arquivo aceita "
             + QString::number(width))
                .toStdString());
    return value.leftJustified(width, u' ');
}

QString digits(Money value, int width, const QString& what, const QString& product)
{
    // The amount is written in hundredths without a decimal mark: a price of 12.90 in 12 digits is
    // 000000001290. In the 4 digits of the rate 18 is 1800, and anything above 99.99 is refused.
    if (value.isNegative())
        throw std::invalid_argument(("o campo " + what + " do produto " + product + " é negativo").toStdString());
    const QString text = QString::number(value.round2().cents());
    if (text.size() > width)
        throw std::invalid_argument(("o campo " + what + " do produto " + product + " não cabe em " + QString::number(width)
                                     + " dígitos")
                                        .toStdString());
    return text.rightJustified(width, u'0');
}

} // namespace

void KeepPrinterCounters(TNucleo& nucleo, RotinasECF& fiscal)
{
    // Relies on the context still holding the result of the reduction just made, so it has to run
    // straight after ReducaoZECF with no other printer operation between.
    if (!fiscal.drivesPrinter() || fiscal.context().result != kOk)
        return;
    // The reduction cannot be taken back at this point, so unread counters give a warning and
    // nothing is saved for the day; RunZReduction still reports success.
    const std::optional<PrinterCounters> c = fiscal.ReadCounters();
    if (!c) {
        prompts::warning(u"Os contadores da redução Z (CRZ, CRO e totalizador geral) não foram lidos do ECF: "
                         "o arquivo do Sintegra deste dia não poderá ser gerado."_s);
        return;
    }
    Tparametro& p = nucleo.parametro();
    // the reduction's own time as the printer keeps it; a printer that does
    // not give it: the server's time of now (read again, not the one the
    // core kept since its last reading)
    QDateTime madeAt = c->reducedAt;
    if (!madeAt.isValid()) {
        nucleo.GetServerDate();
        madeAt = nucleo.GetServerDateTime();
    }
    // Saved under the shop and the till, with the printer's movement date passed apart from the
    // time of the reduction.
    sintegra::SavePrinterDay(nucleo.conexao().GetAdoConnection(),
                             {p.GetIdEstoqueAcabado(), p.GetCaixa(), c->serial, c->movementDate, c->crz, c->cro, c->coo,
                              c->grandTotal, madeAt, c->totals});
}

QString RunZReduction(TNucleo& nucleo, RotinasECF& fiscal)
{
    QString result;
    fiscal.ReducaoZECF(result);
    // After a failed reduction nothing is logged or saved and the change fund keeps its value, so
    // the day's end can be tried again.
    if (result != kOk)
        return result;
    audit::write(u"CAIXA"_s, nucleo.GetUserName(), u"Encerramento do Dia no Caixa:"_s + nucleo.parametro().GetCaixa());
    KeepPrinterCounters(nucleo, fiscal);
    // Skipped where no local connection is registered under that name. Otherwise the change fund
    // goes to zero and is dated midnight of the day after the server's date: a reduction on the
    // 10th leaves it at the 11th, 00:00.
    if (QSqlDatabase::contains(Tconexao::localConnectionName()))
        db::exec(db::connection(Tconexao::localConnectionName()),
                 u"update Legendas set Valor = ?, Data = ? Where Operacao = 'FUNDO DE TROCO'"_s,
                 {Money().toDb(), nucleo.GetServerDate().addDays(1).startOfDay()});
    return result;
}

// A line is 103 characters: 2 + 14 + 14 + 50 + 6 + 1 + 4 + 12. The description is cut to 50, while
// a code or unit that is too long is refused. A zero rate gives "F0000", a rate of 18 "T1800".
QString ProductTableLine(const QString& taxId, const ProductLine& l)
{
    return u"P2"_s + field(taxId, 14, u"CNPJ"_s, l.code) + field(l.code, 14, u"código"_s, l.code)
        + field(l.description.left(50), 50, u"descrição"_s, l.code) + field(l.unit, 6, u"unidade"_s, l.code)
        + (l.icms.isZero() ? u"F"_s : u"T"_s) + digits(l.icms, 4, u"alíquota"_s, l.code) + digits(l.price, 12, u"preço"_s, l.code);
}

int WriteProductTableFile(TNucleo& nucleo, const QString& path)
{
    // The whole text is built in memory before the file is touched, so one refused product stops
    // the export and leaves an earlier file as it was.
    Tparametro& p = nucleo.parametro();
    const QString taxId = p.GetCompanyCodcgc().trimmed();
    const QString stateId = p.GetCompanyInsEst().trimmed();
    QString text = u"P1"_s + field(taxId, 14, u"CNPJ"_s, QString()) + field(stateId, 14, u"IE"_s, QString())
        + field(p.GetCompanyIM().trimmed(), 14, u"IM"_s, QString()) + field(p.GetCompanyRazsoc().trimmed().left(50), 50, u"razão social"_s, QString())
        + u"\r\n"_s;
    // The columns are read by position below, so a change in the SELECT's order must be followed
    // there. The LEFT JOIN keeps products without a model; product lines whose name starts with
    // "*" are left out.
    const QList<QSqlRecord> rows = db::fetchAll(
        nucleo.conexao().GetAdoConnection(),
        u"SELECT e.Codprd, e.PrecoVenda, p.Icms, l.Nomlin, m.Reffab, m.Descor, p.Codtam, l.Und FROM Estoq e "
        "JOIN Prodto p ON p.Codprd = e.Codprd LEFT JOIN Modelo m ON m.Codmod = p.CodMod JOIN Linhas l ON l.Codlin = p.Codlin "
        "WHERE e.Codloj = ? AND l.Nomlin NOT LIKE '*%' ORDER BY e.Codprd"_s,
        {p.GetIdEstoqueAcabado()});
    int lines = 0;
    for (const QSqlRecord& r : rows) {
        ProductLine l;
        l.code = r.value(0).toString().trimmed();
        l.price = Money::fromDb(r.value(1));
        l.icms = Money::fromDb(r.value(2));
        // Line name, reference, colour and size are joined by blanks. Empty parts keep their
        // separators: "CAMISA", two empty parts and "M" give "CAMISA" and "M" with three blanks
        // between.
        QStringList parts;
        for (int i = 3; i <= 6; ++i)
            parts << r.value(i).toString().trimmed();
        l.description = parts.join(u' ');
        l.unit = r.value(7).toString().trimmed();
        text += ProductTableLine(taxId, l) + u"\r\n"_s;
        ++lines;
    }
    // The closing record carries the number of P2 lines alone, without P1 and P9: 42 products give
    // 000042.
    text += u"P9"_s + field(taxId, 14, u"CNPJ"_s, QString()) + field(stateId, 14, u"IE"_s, QString())
        + QString::number(lines).rightJustified(6, u'0') + u"\r\n"_s;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed write
    // does not leave half a table behind.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error(("não foi possível gravar " + path).toStdString());
    // Latin-1 takes one byte per character, so the widths padded above are also the byte widths in
    // the file.
    f.write(text.toLatin1());
    if (!f.commit())
        throw std::runtime_error(("não foi possível gravar " + path).toStdString());
    return lines;
}

QString ZeroSnackSectorStock(TNucleo& nucleo, const QString& system, const QString& user)
{
    const QString company = QStringLiteral("00") + nucleo.parametro().GetIdEstoqueAcabado();
    TdtmInventario inventory(nucleo);
    // The number is taken once and shared by the three batches, so their items end up in one
    // inventory.
    const QString number = inventory.NextInventoryNumber(company);
    const QDate today = QDate::currentDate();
    inventory::CatalogueFilter f;
    f.sector = QStringLiteral("SALGADO");
    // the lines below zero, at zero and above it, each counted as nothing
    int lines = 0;
    // One flag is set per pass: negatives, then zeros, then positives. An item thus belongs to a
    // single batch and is not loaded twice.
    for (int batch = 0; batch < 3; ++batch) {
        f.negatives = batch == 0;
        f.zeros = batch == 1;
        f.positives = batch == 2;
        lines += inventory.LoadInventoryItems(company, number, QString(), f, today, 0);
    }
    // With no item in the sector no header is saved and nothing is confirmed; the empty text tells
    // the caller so.
    if (lines == 0)
        return QString();
    inventory.SaveHeader(company, number, system, user);
    inventory.ConfirmInventory(company, number, system, user, today);
    inventory.ClearOpenInventoryFlags();
    return number;
}

} // namespace fiscalmenu

FiscalMenuRules::FiscalMenuRules(TNucleo& nucleo, RotinasECF& fiscal, TillSale& sale, AccessRequest requestAccess)
    : m_nucleo(nucleo), m_fiscal(fiscal), m_sale(sale), m_requestAccess(std::move(requestAccess))
{
}

// Without an access callback the right is refused. The refusal box is shown here, so callers
// simply return.
bool FiscalMenuRules::Granted(int level, const QString& right)
{
    if (m_requestAccess && m_requestAccess(2, level, right))
        return true;
    prompts::cancelBox(Prompt::Icon::Information, NoRightText());
    return false;
}

bool FiscalMenuRules::confirm(const QString& text)
{
    return prompts::confirm(text, u"Atenção!"_s);
}

// Shows its own box before returning false, so callers add no message. The switched-off test comes
// first, which avoids querying a printer that is not in use.
bool FiscalMenuRules::PrinterReady()
{
    // the printer in use (not switched off with the fiscal mode) and no
    // coupon open on it: the readings and the day's end cannot run inside
    // one. The printer's own state holds; a printer that does not answer
    // leaves the flag of the last operation.
    if (m_fiscal.printerSwitchedOff()) {
        prompts::info(PrinterSwitchedOffText());
        return false;
    }
    if (m_fiscal.PrinterCouponOpen().value_or(m_fiscal.context().couponOpen)) {
        prompts::info(CouponOpenText());
        return false;
    }
    return true;
}

// Trimmed, so a field of blanks reads as no open shift; ZReduction depends on that.
QString FiscalMenuRules::OpenShiftOperator()
{
    return tillcore::GetOpenShiftField(m_nucleo, 1, u"00"_s + m_nucleo.parametro().GetIdEstoqueAcabado(), m_nucleo.parametro().GetCaixa())
        .trimmed();
}

QString FiscalMenuRules::XReading()
{
    if (!m_fiscal.drivesPrinter()) {
        prompts::info(NoPrinterText());
        return QString();
    }
    // The conditions stop at the first that fails: no right is asked for while the printer is not
    // ready, and no confirmation without the right.
    if (!PrinterReady() || !Granted(6, u"ECFLeituraX"_s) || !confirm(u"Deseja realmente Leitura X?"_s))
        return QString();
    QString result;
    m_fiscal.PrintXReading(0, result);
    return result;
}

QString FiscalMenuRules::ZReduction()
{
    if (!PrinterReady())
        return QString();
    // The day cannot end while a shift is open on this till; the operator has to close it first.
    if (!OpenShiftOperator().isEmpty()) {
        prompts::info(OperatorOpenText());
        return QString();
    }
    if (!Granted(5, u"GeralEncerrarDia"_s) || !confirm(u"Deseja Realmente Encerrar o Dia ?"_s))
        return QString();
    // A fault is shown here and its text is also returned, so the caller can tell it from the
    // empty text of a refused or abandoned operation.
    const QString result = fiscalmenu::RunZReduction(m_nucleo, m_fiscal);
    if (result != u"OK"_s)
        prompts::info(PrinterFaultText());
    return result;
}

void FiscalMenuRules::PrinterStatus()
{
    if (!PrinterReady() || !confirm(u"Deseja realmente Visualizar Status?"_s))
        return;
    QString result;
    m_fiscal.CheckPrinterAndDay(1, result);
    // Shows a box for "OK" alone; with another result this method adds no message.
    if (result == u"OK"_s)
        prompts::info(u"ECF disponível para USO."_s);
}

void FiscalMenuRules::FiscalMemory()
{
    if (!PrinterReady() || !confirm(u"Deseja Realmente Realizar esta Operação?"_s))
        return;
    m_fiscal.LeituraMemoriaFiscalECF();
}

void FiscalMenuRules::OpenDrawer()
{
    // The right is the one condition: PrinterReady is not asked, so an open coupon does not keep
    // the drawer shut.
    if (!Granted(6, u"ECFAbrirGaveta"_s))
        return;
    QString result;
    m_fiscal.OpenDrawer(result);
}

QString FiscalMenuRules::ProductTable()
{
    if (!Granted(6, u"GeralCriarArquivo_Cotepe_25_04"_s) || !confirm(u"Deseja Gerar Tabela de Produtos?"_s))
        return QString();
    const QString path = QDir(apppaths::workFolder()).filePath(u"Produtos.Txt"_s);
    try {
        fiscalmenu::WriteProductTableFile(m_nucleo, path);
    } catch (const std::invalid_argument& e) {
        prompts::error(u"A TABELA DE PRODUTOS NÃO FOI GERADA:\r\n"_s + QString::fromUtf8(e.what()));
        return QString();
    }
    return path;
}

void FiscalMenuRules::PafIdentification()
{
    if (!PrinterReady() || !confirm(u"Deseja realmente emitir Gerencial PAF-ECF?"_s))
        return;
    // A local object, so the notice lasts until the printing call has returned.
    prompts::WaitNotice wait(u"Aguarde..."_s);
    QString result;
    m_fiscal.PrintPafIdentification(QDir(apppaths::programFolder()).filePath(u"md5wjx.txt"_s), result);
}

bool FiscalMenuRules::ItemCancellationAllowed()
{
    // Mode 0 is the one that allows cancelling an item; the others get the box.
    if (m_nucleo.parametro().GetModoCaixa() == 0)
        return true;
    prompts::cancelBox(Prompt::Icon::Information, u"FUNÇÃO DISPONÍVEL APENAS NO MODO CHECKOUT!"_s);
    return false;
}

bool FiscalMenuRules::CloseProgram()
{
    Prompt q;
    q.icon = Prompt::Icon::Question;
    q.buttons = Prompt::Buttons::YesNo;
    // The answer offered first is No, so a stray Enter does not close the till.
    q.defaultYes = false;
    q.caption = u"Marlune"_s;
    q.text = u"Você Deseja Fechar este APLICATIVO?"_s;
    if (prompts::ask(q).button != PromptAnswer::Button::Yes)
        return false;
    // The printer's port is released only after a Yes. Ending the program is left to the caller,
    // which gets true.
    m_fiscal.FechaPortaECF();
    return true;
}
