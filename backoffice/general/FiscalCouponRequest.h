#pragma once
// The note list's request to print an existing sale document as a fiscal
// coupon, and the start of the data collector's reader. The fiscal printer
// is reached through the till's dispatcher (RotinasECF).

#include "backoffice/general/SaleSupport.h"
#include "backoffice/sales/RowSet.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class RotinasECF;
class TNucleo;

class FiscalCouponRequest {
public:
    static QString PrinterProblemText();
    static QString ExchangeText() { return QStringLiteral("CUPOM NÃO PODE SER EMITIDO PARA TROCAS! "); }
    static QString NotActivatedText() { return QStringLiteral("ECF NÃO ESTÁ ATIVADO!!!"); }

    FiscalCouponRequest(TNucleo& nucleo, RotinasECF& printer, SaleState& state = SaleState::instance());

    // "OK" or the device's text of the last fiscal-printer command.
    const QString& status() const { return m_status; }

    // The document's coupon lines (Sp_Ver_Pedido), an item a row with its
    // header; services only when the parameter ECFemitirServiconoCupomFiscal
    // is off, as the routine's flag is the parameter negated.
    bool LoadCouponDocument(const QString& document, const QString& store, const QDateTime& date);
    // The document's payment lines.
    bool LoadCouponPayments(const QString& document, const QString& store, const QDateTime& date);
    const RowSet& TPedido() const { return m_document; }
    const RowSet& qrPagamentos() const { return m_payments; }

    // Checks the printer and the day, finds the document and its payments,
    // refuses an exchange. Every message through the message service.
    void IssueFiscalCoupon(const QString& document, const QString& store, const QDateTime& date);

private:
    TNucleo& m_nucleo;
    RotinasECF& m_printer;
    SaleState& m_state;
    QString m_status;
    RowSet m_document, m_payments;
    bool m_exchange = false;   // the document's TROCA
};

// The collector's seven communication settings, passed on as text.
using CollectorSettings = std::array<QString, 7>;
CollectorSettings& collectorSettings();
// "232_read " + file + "," then each setting preceded by ",".
QString DataCollectorCommandLine(const QString& file, const CollectorSettings& settings);
// The notice, then the outside reader started from the program folder
// without waiting (a missing reader is not reported). `start` defaults to a
// detached QProcess with the command line's arguments.
void LoadDataCollector(const QString& file, const CollectorSettings& settings = collectorSettings(),
                       std::function<void(const QString& program, const QStringList& args)> start = {});
