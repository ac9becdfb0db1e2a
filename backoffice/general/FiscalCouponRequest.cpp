#include "backoffice/general/FiscalCouponRequest.h"

#include "backoffice/sales/TdtmVenda.h"
#include "core/AppPaths.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "devices/till/RotinasECF.h"

#include <QDir>
#include <QProcess>

using namespace Qt::StringLiterals;

QString FiscalCouponRequest::PrinterProblemText()
{
    return u"ATENÇÃO!!!\n\r MODO AUTOMÁTICO SUSPENSO.\n\rPOR FAVOR VERIFIQUE O PROBLEMA DO ECF\n\rE DEPOIS RETORNE AO SISTEMA.\n\r"
           "EM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO."_s;
}

FiscalCouponRequest::FiscalCouponRequest(TNucleo& nucleo, RotinasECF& printer, SaleState& state)
    : m_nucleo(nucleo), m_printer(printer), m_state(state)
{
}

bool FiscalCouponRequest::LoadCouponDocument(const QString& document, const QString& store, const QDateTime& date)
{
    const QDateTime day = date.date().startOfDay();
    m_document.rows = db::fetchAll(m_nucleo.conexao().GetAdoConnection(),
                                   u"SELECT N.TROCA, N.Descon AS DESCON, N.Vlrtab AS VLRTAB, N.Acrescimo, N.Codcli, I.* "
                                   "FROM Notven N INNER JOIN Iteven I ON (I.Numnfi = N.Numnfi AND I.Codloj = N.Codloj "
                                   "AND I.Status = N.Status AND I.Dtasai = N.Dtanfi) "
                                   "WHERE N.Numnfi = ? AND N.Codloj = ? AND N.Status = 1 AND N.Dtanfi >= ? AND N.Dtanfi < ? "
                                   "ORDER BY I.Itens"_s,
                                   {document, store, day, day.addDays(1)});
    m_document.first();
    return !m_document.isEmpty();
}

bool FiscalCouponRequest::LoadCouponPayments(const QString& document, const QString& store, const QDateTime& date)
{
    TdtmVenda sales(m_nucleo);
    const int n = sales.OpenDocumentPayments(store, document, date);
    m_payments = sales.qryDocPag();
    return n > 0;
}

void FiscalCouponRequest::IssueFiscalCoupon(const QString& document, const QString& store, const QDateTime& date)
{
    m_printer.CheckPrinterAndDay(0, m_status);
    m_printer.context().itemNumber.clear();
    m_printer.context().itemDiscount = Money();
    if (m_status != u"OK"_s) {
        prompts::warning(PrinterProblemText());
        return;
    }
    PromptResponder& screen = prompts::responder();
    screen.showWait(QString());
    const QString where = document + u" Data:"_s + date.toString(u"dd/MM/yyyy"_s) + u" Local:"_s + store
        + u" Não Foi Localizado!!!"_s;
    if (!LoadCouponDocument(document, store, date)) {
        screen.closeWait();
        prompts::warning(u"Pedido de Venda:"_s + where);
        return;
    }
    if (!LoadCouponPayments(document, store, date)) {
        screen.closeWait();
        prompts::warning(u"Pagamento de Venda:"_s + where);
        return;
    }
    m_state.noPaymentLines = false;
    if (m_document.value(u"TROCA"_s).toInt() != 0) {
        screen.closeWait();
        prompts::warning(ExchangeText());
        m_state.noPaymentLines = true;
        return;
    }
    if (!m_nucleo.parametro().FiscalPrinterActivated()) {
        screen.closeWait();
        prompts::warning(NotActivatedText());
        m_status = u"OK"_s;
        return;
    }
    // the coupon of an existing document is not printed by this program yet
    screen.closeWait();
    prompts::error(u"A impressão do cupom fiscal deste documento não está disponível."_s);
}

CollectorSettings& collectorSettings()
{
    static CollectorSettings s;
    return s;
}

QString DataCollectorCommandLine(const QString& file, const CollectorSettings& settings)
{
    QString line = u"232_read "_s + file + u',';
    for (const QString& s : settings)
        line += u',' + s;
    return line;
}

void LoadDataCollector(const QString& file, const CollectorSettings& settings,
                       std::function<void(const QString& program, const QStringList& args)> start)
{
    prompts::warning(u"ATENÇÃO\r\n\r\nANTES DE INICIAR O PROCESSO DE TRANSFERÊNCIA EXECUTE OS\r\nSEGUINTES PASSOS NO COLETOR DE "
                     "DADOS:\r\n\r\n1. VOLTE AO MENU PRINCIPAL\r\n2. SELECIONE A OPÇÃO CARGA DE DADOS (2)\r\n\r\nAPÓS ISTO "
                     "PRESSIONE A TECLA <ENTER> NO COMPUTADOR."_s);
    // the reader's one argument: the file and the settings after it
    const QString line = DataCollectorCommandLine(file, settings);
    const QStringList args{line.mid(line.indexOf(u' ') + 1)};
    const QString program = QDir(apppaths::programFolder()).filePath(u"232_read"_s);
    if (start)
        start(program, args);
    else
        QProcess::startDetached(program, args);   // a missing reader: the file does not appear
}
