#pragma once
// Transfer notes between the stores of the group: a Notven header with its
// Iteven lines, all of Status 2; Codloj the origin store, Codcli the
// destination. The editor's rules (TransferNote: numbering, header save,
// lines at cost, totals), the working list (TransfersList: filter state
// kept for the run, the list query) and the list's operations on a note
// (TransferOperations: confirmation at the origin and the destination,
// reversal, cancellation, deletion, delivery date).
//
// Only the confirmations move stock, each store's side through the one
// stock-movement routine (spMovimentaEstoque, document kind 2); both sides
// of one confirmation or reversal are written in one transaction, after the
// note's flags were read again under its lock, so two workstations never
// move one side twice.

#include "backoffice/stock/TdtmProduto.h"
#include "core/Money.h"
#include "core/RowSet.h"

#include <QDate>
#include <QDateTime>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TNucleo;

namespace transfers {

namespace texts {
inline const QString Locked = QStringLiteral("NOTA JÁ CONFIRMADA/CANCELADA. VOCÊ NÃO PODE ALTERAR A MESMA");
inline const QString NoOrigin = QStringLiteral("VOCÊ PRECISA INFORMAR O LOCAL DE ORIGEM DA TRANSFERÊNCIA");
inline const QString NoDestination = QStringLiteral("VOCÊ PRECISA INFORMAR O LOCAL DE DESTINO DA TRANSFERÊNCIA");
inline const QString NoNature = QStringLiteral("VOCÊ PRECISA INFORMAR A NATUREZA DA OPERAÇÃO");
inline const QString AboveStock = QStringLiteral("Quantidade Solicitada Acima do Disponível para Este item, que é de: ");
inline const QString DeleteItemQuestion = QStringLiteral("Deseja realmente Excluir este Item da Nota");
inline const QString NoCentral = QStringLiteral("ID DA CENTRAL NÃO CONFIGURADO!\r\nCONSULTE O SUPORTE TÉCNICO!");
inline const QString NotInTransfer = QStringLiteral(
    "ESTA LOJA NÃO FAZ PARTE DA TRANSAÇÃO!\r\nCONSULTE O ADMINISTRADOR DA LOJA ANTES DE CONFIRMAR A OPERAÇÃO.");
inline const QString MissingStock = QStringLiteral(
    "CONFIRMAÇÃO (F4)\r\n\r\nOPERAÇÃO BLOQUEADA!!!\r\nITENS DA NOTA NÃO ESTÃO NO CADASTRO DE PRODUTO DA EMPRESA EMITENTE OU "
    "DESTINATÁRIA!\r\nFAVOR VERIFIQUE COM O ADMINISTRADOR DA LOJA ANTES DE CONFIRMAR A OPERAÇÃO.");
inline const QString OriginFirst = QStringLiteral("Transferência deve ser Confirmada primeiro na Origem!");
inline const QString AlreadyAtOrigin = QStringLiteral("Esta Transferência já foi Confirmada na Origem!");
inline const QString AlreadyAtDestination = QStringLiteral("Esta Transferência já foi Confirmada no Destino!");
inline const QString ConfirmQuestion = QStringLiteral("Você tem Certeza de Realizar esta Operação?");
inline const QString ConfirmTitle = QStringLiteral("Confirmação de Nota");
inline const QString ReverseNotConfirmed =
    QStringLiteral("ESTORNAR (F10)\r\n\r\nESTA OPERAÇÃO É EXECUTADA APENAS PARA NOTAS CONFIRMADAS.");
inline const QString ReverseDestinationFirst = QStringLiteral(
    "ESTORNAR (F10)\r\n\r\nOPERAÇÃO BLOQUEADA!!!\r\nESTA TRANSFERÊNCIA JÁ FOI CONFIRMADA NO DESTINO.\r\nO ESTORNO DEVE SER "
    "FEITO PRIMEIRO NO DESTINO.");
inline const QString AlreadyCancelled =
    QStringLiteral("CANCELAMENTO (DEL)\r\n\r\nOPERAÇÃO BLOQUEADA!!!\r\nESTA NOTA JÁ ESTÁ CANCELADA NO SISTEMA.");
inline const QString CancelQuestion1 = QStringLiteral("Deseja Realmente Cancelar esta Nota de Transferencia ?");
inline const QString CancelQuestion2 = QStringLiteral("Tem certeza absoluta de Cancelar esta Nota de Transferencia ?");
inline const QString DeleteQuestion1 = QStringLiteral("Você tem Certeza de Realizar esta Operação?");
inline const QString DeleteTitle1 = QStringLiteral("Exclusão de Transferencia");
inline const QString DeleteQuestion2 = QStringLiteral("Deseja Realmente Excluir esta Transferência ?");
inline const QString DeleteTitle2 = QStringLiteral("Exclusão");
inline const QString Blocked = QStringLiteral(
    "\r\n\r\nOPERAÇÃO BLOQUEADA!!!\r\nVOCÊ NÃO POSSUI AUTORIZAÇÃO PARA REALIZAR A OPERAÇÃO SOLICITADA.");
} // namespace texts

namespace rights {
inline const QString Access = QStringLiteral("WJXListaTransferenciaAcessar");
inline const QString Insert = QStringLiteral("WJXListaTransferenciaInserir");
inline const QString Delete = QStringLiteral("WJXListaTransferenciaExcluir");
inline const QString Cancel = QStringLiteral("WJXListaTransferenciaCancelar");
inline const QString Edit = QStringLiteral("WJXListaTransferenciaEditar");
inline const QString Print = QStringLiteral("WJXListaTransferenciaImprimir");
inline const QString Confirm = QStringLiteral("WJXListaTransferenciaConfirmar");
inline const QString Search = QStringLiteral("WJXListaTransferenciaPesquisar");
inline const QString Filter = QStringLiteral("WJXListaTransferenciaFiltrar");
inline const QString Reverse = QStringLiteral("WJXListaTransferenciaEstornar");
inline const QString Delivery = QStringLiteral("WJXListaTransferenciadtEntrega");
} // namespace rights

// A note's key: number, day, origin store (status 2).
struct Key {
    QString number;
    QDate date;
    QString store;
    TdtmProduto::DocKey docKey() const;
};

// The day of a date as a half-open range of bound values.
QVariantList DayRange(const QDate& d);

// ---------------------------------------------------------------- editor

struct Header {
    QString origin, destination;   // two-character store codes
    QDate issue, date;             // EMISSÃO (Dtaent), SAÍDA (Dtanfi)
    QString carrier, nature;       // Codtrans, Codope (CFOP)
    QString responsible;
    int reason = 0;
    Money discount, freight, icmsBase, icms, stBase, st;
};

struct Totals {
    int lines = 0;
    Money quantity, products, discountPercent, freightPercent, value;
};

class TransferNote {
public:
    enum class SaveResult { Saved, Locked, NoOrigin, NoDestination, NoNature };

    TransferNote(TNucleo& nucleo, TdtmProduto& produto, const QString& system, const QString& user);

    // A new note of the origin: the provisional number and today.
    void OpenNew(const QString& origin, const QDate& today);
    // An existing note.
    void Open(const Key& key);
    bool isNew() const { return m_new; }
    const Key& key() const { return m_key; }
    Header& header() { return m_header; }

    // The transfer natures ("TRANSF%": CFOP, description, TIPO).
    QList<QSqlRecord> Natures();
    // The companies that may be the destination of the origin.
    QList<QSqlRecord> Destinations(const QString& origin);
    // The nature's TIPO ("E" or "S"), empty when unknown.
    QString NatureKind(const QString& cfop);

    // The number a new note of the origin would get now.
    QString ProvisionalNumber(const QString& origin);
    // Save of the editor: the checks, then insert or update.
    SaveResult Save(const QDate& today, const QTime& now, const QString& cashRegister);
    bool IsLocked();

    // Lines of the note, in item order, with the three campaign prices of
    // their products in the origin store (schema::procedures::
    // AddLineCampaignPrices).
    QList<QSqlRecord> Items();
    Totals ComputeTotals();
    // Discount and freight from their percentages over the products value.
    void ApplyPercentages(Money discountPercent, Money freightPercent);
    // A line's quantity: refused above the origin's stock unless the
    // parameter allows it; the line's total at cost. False when refused.
    bool SetQuantity(int item, Money quantity);
    void SetFreight(int item, Money freight);
    // Deletes a line, renumbers the others and logs it.
    void DeleteItem(int item);
    void SetItemsDirection();

private:
    void insertHeader(const QDate& today, const QTime& now, const QString& cashRegister);
    void updateHeader(const QTime& now, const QString& cashRegister);

    TNucleo& m_nucleo;
    TdtmProduto& m_produto;
    QString m_system, m_user;
    Key m_key;
    Header m_header;
    bool m_new = true;
};

// ---------------------------------------------------------------- list

struct FilterState {
    QString from, to;                 // dd/mm/yyyy
    QString origin, destination;      // company codes ("00" + store), empty: any
    bool confirmedAtOrigin = false, confirmedAtDestination = false, inTransit = false, pending = false,
         cancelled = false;
    int delayFrom = 0, delayTo = 9999;
    int sortColumn = 1;
    Key selection;
    static FilterState& instance();
    // The list's opening values: this month, the workstation's store as origin.
    void reset(const QDate& today, const QString& workstationStore);
    bool any() const;
};

QString OrderByClause(int column);
QString FilterIndicator(bool on);

class TransfersList {
public:
    explicit TransfersList(TNucleo& nucleo, FilterState& state = FilterState::instance());
    FilterState& state() { return m_state; }
    // Runs the list query and moves to the selection.
    int Refresh();
    RowSet& rows() { return m_rows; }
    const QSqlRecord* current() const { return m_rows.row(); }
    void Remember();
    static Key KeyOf(const QSqlRecord& r);

private:
    TNucleo& m_nucleo;
    FilterState& m_state;
    RowSet m_rows;
};

// The search dialog's transfers: number, origin and destination trade names
// as "%text%", from the day on, whose origin and destination both exist.
QList<QSqlRecord> FindTransfers(TNucleo& nucleo, const QString& number, const QDate& from, const QString& origin,
                                const QString& destination);

// ---------------------------------------------------------------- operations

// Which sides a confirmation at a workstation posts, or why it is refused.
struct ConfirmPlan {
    QString refusal;         // empty: allowed
    bool information = false;   // the refusal is an information box
    bool originStep = false, destinationStep = false;
    bool checkOrigin = false, checkDestination = false;
};
struct Workstation {
    QString store;     // idEstoqueAcabado
    QString central;   // IdCentralTransdal
    bool requireDestination = false;   // WJXTransferenciaRequerConfirmacaoDestinatario
    bool automaticOrigin = false;      // WJXTransferenciaAjusteAutomaticodoEstoqueEmitente
};
ConfirmPlan PlanConfirmation(const Workstation& w, const QString& origin, const QString& destination, bool confirmed,
                             int deliveryStatus);

class TransferOperations {
public:
    TransferOperations(TNucleo& nucleo, TdtmProduto& produto, const QString& system, const QString& user);
    Workstation ReadWorkstation();

    // F4 after the question: both sides as the plan says, in one
    // transaction. The refusal's text when refused (already shown).
    QString Confirm(const Key& key, bool ask = true);
    QString Reverse(const Key& key);
    // DEL: a confirmed note is cancelled, a pending one deleted (after the
    // questions). True when written.
    bool CancelOrDelete(const Key& key, const QDate& today, const QTime& now);
    void SetDeliveryDate(const Key& key, const QDate& delivery);

private:
    struct State {
        QString origin, destination;
        bool confirmed = false, cancelled = false;
        int deliveryStatus = 0;
    };
    std::optional<State> readState(const Key& key, bool lock);
    void post(const Key& key, const State& s, const QString& store, const QString& operation, const QString& name,
              int deliveryStatus);

    TNucleo& m_nucleo;
    TdtmProduto& m_produto;
    QString m_system, m_user;
};

} // namespace transfers
