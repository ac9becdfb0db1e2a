#pragma once
// The item-by-item check-in of a document (a purchase note, a transfer or a
// sale): the codes read are matched with the document's lines and counted;
// every problem raises an alert that locks the reading until it is stopped;
// the document is marked checked only when the lines counted are all the
// document's lines and each count equals its expected quantity. Lots read
// are kept per code and lot, and withdrawn from the lots on confirmation.

#include "backoffice/stock/TdtmProduto.h"
#include "core/Money.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

class TNucleo;

namespace checkin {

namespace texts {
inline const QString NotInDocument = QStringLiteral("ITEM NÃO INCLUIDO NESTE DOCUMENTO!");
inline const QString CountedOver = QStringLiteral("ITEM CONTADO A MAIS!");
inline const QString NotAvailable = QStringLiteral("ITEM NÃO DISPONÍVEL EM ESTOQUE!");
inline const QString MissingItems = QStringLiteral("FALTAM ITENS NO PEDIDO!");
inline const QString Divergent = QStringLiteral("ITENS COM DIVERGÊNCIA!");
inline const QString NotFound = QStringLiteral("DOCUMENTO NÃO ENCONTRADO - FAVOR VERIFICAR O NÚMERO DIGITADO");
inline const QString AlreadyChecked = QStringLiteral("DOCUMENTO JÁ CONFERIDO - FAVOR VERIFIQUE OUTRO DOCUMENTO");
inline const QString NoLot = QStringLiteral("Lote não selecionado! Produto não inserido na contagem!");
inline const QString LotShort = QStringLiteral("Lote não possui estoque disponível! Produto não inserido na contagem!");
inline const QString LotMissing = QStringLiteral("Lote não existe! Por favor, digitar lote válido!");
inline const QString RowLotShort = QStringLiteral("Lote não possui estoque disponível!");
inline const QString ConfirmQuestion = QStringLiteral("Você tem Certeza de Realizar esta Operação?");
inline const QString ConfirmTitle = QStringLiteral("Verificar Conferência");
inline const QString BadQuantity = QStringLiteral("Quantidade inválida: \"%1\".");
inline const QString BadCode = QStringLiteral("Código inválido: \"%1\".");
inline const QString RecheckQuestion =
    QStringLiteral("CHECK-IN (F8)\r\n\r\nNOTA JÁ CONFERIDA ANTERIORMENTE.\r\nVOCÊ DESEJA CONFERIR NOVAMENTE?");
inline const QString RecheckRefused = QStringLiteral(
    "CHECK-IN (F8)\r\n\r\nNOTA JÁ CONFERIDA ANTERIORMENTE!!!\r\nVOCÊ NÃO PODE REALIZAR A OPERAÇÃO SOLICITADA NOVAMENTE.");
} // namespace texts

// The lists' F8 before the check-in screen opens: a document checked before
// opens again only when the parameter PermiteReconferirTransferencia allows
// it and the question is answered OK, which writes recheckLog into the audit
// log. False when the screen must not open (the refusal already shown).
bool MayCheckIn(TNucleo& nucleo, const TdtmProduto::DocKey& key, const QString& system, const QString& user,
                const QString& recheckLog);

struct Document {
    QString number, store;
    int codeMode = 0;   // 0 six-digit codes, 1 ten-digit codes
    int status = 3;     // 1 sale, 2 transfer, 3 purchase
    QDateTime date;
    QString user, system, counterpart;
};

struct Line {
    int item = 0;
    QString code, reference, description, unit, lot;
    Money available, expected, counted;
};

// "VENDA", "TRANSFERÊNCIA", "COMPRA" or "INDEFINIDO".
QString KindText(int status);
// A code shorter than 12 characters zero-padded to 10 (mode 1) or 6
// digits; longer codes (EAN) as read. Nothing when a short code is no
// whole number.
std::optional<QString> PadCode(const QString& code, int mode);

class NoteCheckIn {
public:
    enum class State { Loaded, Blocked, Alert, Closed };
    enum class Confirmation { Alerted, Declined, Checked };

    NoteCheckIn(TNucleo& nucleo, const Document& document);

    // Reads the header and the lines (every count 0, the multiplier 1).
    void Load();
    State state() const { return m_state; }
    bool found() const { return m_found; }
    bool readingAllowed() const { return m_state == State::Loaded; }
    const QString& partiesText() const { return m_parties; }
    const QString& addressText() const { return m_address; }
    const QList<Line>& lines() const { return m_lines; }
    const QString& alert() const { return m_alert; }
    Money quantity() const { return m_quantity; }
    int expectedLineCount() const { return m_totalItems; }

    // "*": the text typed becomes the multiplier of the next code; false
    // for a text that is not a whole number above 0 (the box says so).
    bool SetQuantity(const QString& text);
    // Enter on the code: padded, then, for a product kept in lots, the lot
    // chosen (nothing: not counted) checked against its quantity and kept;
    // then counted. False when the read was refused or raised an alert.
    bool ReadCode(const QString& typed, const std::function<std::optional<QString>(const QString& code)>& chooseLot);
    // A code of the document counted with the multiplier (Algorithm of
    // the check): the alert when it is not in the document or counted over.
    bool CheckCode(const QString& code);
    // The collector file's lines as codes (tbColetor), each checked as read
    // (neither padded nor asked for a lot); the number counted. An alert on
    // the way stays raised when the file is done.
    int ImportCollectorFile(const QString& path);
    // "Parar": the alert panel goes and reading goes on; true when the
    // screen closes with it (a sale).
    bool Stop();
    // Enter on a grid row: the row's lot checked against its count; the
    // warning text, empty when it is sound.
    QString CheckRowLot(int row);
    // "Conferir": the alert of missing or divergent lines, or the question;
    // Yes marks the document checked, writes the audit row and withdraws
    // the lots read, in one transaction.
    Confirmation Confirm();

    // The lots read: (code, lot) -> quantity.
    const QMap<QPair<QString, QString>, Money>& lotsRead() const { return m_lots; }

private:
    void raise(const QString& message);
    bool count(const QString& code);
    bool hasLots(const QString& code);

    TNucleo& m_nucleo;
    Document m_doc;
    State m_state = State::Blocked;
    bool m_found = false;
    QString m_parties, m_address, m_alert;
    QString m_finishedStore, m_deliverer;
    int m_totalItems = 0;
    QList<Line> m_lines;
    Money m_quantity = Money::fromUnits(1);
    QMap<QPair<QString, QString>, Money> m_lots;
};

} // namespace checkin
