/*
 * Takes a sale document through the checks that come before a fiscal coupon, and starts the
 * outside reader of the data collector. A request runs in a fixed order: printer and day, items,
 * payments, exchange mark, activation of the printer, and the first check that fails ends it with
 * a message. The rows loaded on the way stay in the object, where callers can read them until the
 * next load replaces them. The collector functions share nothing with the request.
 */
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

// The three objects are held by reference and must outlive this one. The status is empty, not
// "OK", until the first request has run.
FiscalCouponRequest::FiscalCouponRequest(TNucleo& nucleo, RotinasECF& printer, SaleState& state)
    : m_nucleo(nucleo), m_printer(printer), m_state(state)
{
}

bool FiscalCouponRequest::LoadCouponDocument(const QString& document, const QString& store, const QDateTime& date)
{
    // the routine leaves the services out unless asked to print them, and
    // the parameter that names them is read the other way round
    const bool printServices = !m_nucleo.parametro().GetECFemitirServiconoCupomFiscal();
    m_document.rows = m_nucleo.conexao()
                          .CallProcedure(u"Sp_Ver_Pedido"_s, {{u"NumBoleto"_s, document},
                                                              {u"LOJA"_s, store},
                                                              {u"DATA"_s, date.date().startOfDay()},
                                                              {u"ImprimirServico"_s, printServices}})
                          .rows;
    // The header fields repeat on the item rows, so standing on the first row is enough to read
    // them.
    m_document.first();
    // the items' own Troca comes first in the routine's rows under the same
    // name, so the document's exchange mark is read from its header
    const QDateTime day = date.date().startOfDay();
    // The day is matched as a half-open range, midnight to the next midnight, so a time stored in
    // Dtanfi does not hide the header. With no items the query is skipped and the mark is false; a
    // null TROCA or a missing header also counts as no exchange.
    m_exchange = !m_document.isEmpty()
        && db::scalar(m_nucleo.conexao().GetAdoConnection(),
                      u"SELECT COALESCE(TROCA, 0) FROM Notven WHERE Numnfi = ? AND Codloj = ? AND Status = 1 AND Dtanfi >= ? AND Dtanfi < ?"_s,
                      {document, store, day, day.addDays(1)})
                   .toInt()
            != 0;
    return !m_document.isEmpty();
}

bool FiscalCouponRequest::LoadCouponPayments(const QString& document, const QString& store, const QDateTime& date)
{
    TdtmVenda sales(m_nucleo);
    const int n = sales.OpenDocumentPayments(store, document, date);
    // The rows are kept in the member because the data module is local and ends with this method.
    m_payments = sales.qryDocPag();
    return n > 0;
}

void FiscalCouponRequest::IssueFiscalCoupon(const QString& document, const QString& store, const QDateTime& date)
{
    m_printer.CheckPrinterAndDay(0, m_status);
    // The till's item number and discount are reset before the status is tested, so they are
    // cleared even when the printer check fails.
    m_printer.context().itemNumber.clear();
    m_printer.context().itemDiscount = Money();
    if (m_status != u"OK"_s) {
        prompts::warning(PrinterProblemText());
        return;
    }
    PromptResponder& screen = prompts::responder();
    screen.showWait(QString());
    // Shared ending of both not-found messages, e.g. "001234 Data:05/03/2024 Local:01 Não Foi
    // Localizado!!!".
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
    // Reset only once items and payments are found; the earlier returns leave the value of the
    // previous request. An exchange sets it again just below.
    m_state.noPaymentLines = false;
    if (m_exchange) {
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
    // One set for the whole run, seven empty texts at first. LoadDataCollector takes it as its
    // default, so what is written through this reference counts from the next load on.
    static CollectorSettings s;
    return s;
}

QString DataCollectorCommandLine(const QString& file, const CollectorSettings& settings)
{
    QString line = u"232_read "_s + file + u',';
    // The file already ends in a comma and each setting brings its own, so two commas follow the
    // file: "232_read f.txt,,a,b,c,d,e,f,g". An empty setting still leaves its comma, which keeps
    // the later ones in place.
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
    // Cuts at the first space, the one after the reader's name, so spaces in the file name stay
    // inside the single argument.
    const QStringList args{line.mid(line.indexOf(u' ') + 1)};
    const QString program = QDir(apppaths::programFolder()).filePath(u"232_read"_s);
    if (start)
        start(program, args);
    else
        QProcess::startDetached(program, args);   // a missing reader: the file does not appear
}
