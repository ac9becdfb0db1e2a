#pragma once
// The operations of the purchase-notes list on the note under its cursor:
// confirmation into stock with the supplier's payables (F4), reversal of a
// confirmed note (F10), cancellation of a confirmed note or deletion of a
// pending one (DEL), the checks before the item-by-item check-in (F8) and
// the start of the supplier-XML importer (F9).
//
// Each operation reads the list again on the note first, and what it writes
// it writes in one transaction after reading the note's flags again under
// its lock: a failure leaves the note, the stock and the payables as they
// were, and two workstations never move the stock of one note twice.

#include "backoffice/purchasing/NoteCheckIn.h"
#include "backoffice/purchasing/PurchaseNotesList.h"

#include <QSqlRecord>
#include <QString>

#include <functional>
#include <optional>

class TNucleo;

namespace purchaselist {

namespace texts {
QString Blocked(const QString& action);   // the refusal of a right: "<action>\r\n\r\nOPERAÇÃO BLOQUEADA!!!..."
inline const QString ItemsNotStocked = QStringLiteral(
    "CONFIRMAÇÃO (F4)\r\n\r\nOPERAÇÃO BLOQUEADA!!!\r\nITENS DA NOTA NÃO ESTÃO NO CADASTRO DE PRODUTO DESTA EMPRESA!\r\nFAVOR "
    "VERIFIQUE COM O ADMINISTRADOR DA LOJA ANTES DE CONFIRMAR A OPERAÇÃO.");
inline const QString AlreadyConfirmed = QStringLiteral("Nota já confirmada No Estoque");
inline const QString ConfirmQuestion = QStringLiteral("Você tem Certeza de Realizar esta Operação?");
inline const QString ConfirmTitle = QStringLiteral("Confirmação de Nota");
inline const QString NoItems =
    QStringLiteral("ATENÇÃO\r\n\r\nNOTA DE COMPRA DE SEM ITENS LANÇADOS. FAVOR VERIFIQUE ESTA NOTA");
inline const QString ReverseNotConfirmed =
    QStringLiteral("ESTORNAR (F10)\r\n\r\nESTA OPERAÇÃO É EXECUTADA APENAS PARA NOTAS CONFIRMADAS.");
inline const QString ReverseQuestion = QStringLiteral("Deseja Realmente Estornar esta Nota de Compra ?");
inline const QString DeleteTitle = QStringLiteral("Exclusão");
inline const QString AlreadyCancelled =
    QStringLiteral("CANCELAMENTO (DEL)\r\n\r\nOPERAÇÃO BLOQUEADA!!!\r\nESTA NOTA JÁ ESTÁ CANCELADA NO SISTEMA.");
inline const QString CancelQuestion = QStringLiteral("Deseja Realmente Cancelar esta Nota de Compra ?");
inline const QString DeleteQuestion = QStringLiteral("Deseja Realmente Excluir esta Nota de Compra ?");
inline const QString& RecheckQuestion = checkin::texts::RecheckQuestion;
inline const QString& AlreadyChecked = checkin::texts::RecheckRefused;
inline const QString ImporterMissing = QStringLiteral("Módulo de Conversão XML não Localizado.");
} // namespace texts

namespace rights {
inline const QString Insert = QStringLiteral("WJXListaCompraInserir");
inline const QString Edit = QStringLiteral("WJXListaCompraEditar");
inline const QString Print = QStringLiteral("WJXListaCompraImprimir");
inline const QString Confirm = QStringLiteral("WJXListaCompraConfirmar");
inline const QString Search = QStringLiteral("WJXListaCompraPesquisar");
inline const QString Filter = QStringLiteral("WJXListaCompraFiltrar");
inline const QString CheckIn = QStringLiteral("WJXListaTransferenciaConfirmar");
inline const QString Reverse = QStringLiteral("WJXListaCompraEstornar");
inline const QString Delete = QStringLiteral("WJXListaCompraExcluir");
inline const QString Cancel = QStringLiteral("WJXListaCompraCancelar");
} // namespace rights

// The collection kind of a payment type code (TIPOCONTA) as the payables
// keep it: 0 "BOL", 1 "CHE", 2 "DIN", 3 "DUP", 4 "DEP", 5 "CAR", 6 "TED"
// (the editor stores "Cartão" as 5 and "TED" as 6); empty for any other.
QString ChargeKindOf(int paymentType);

class PurchaseOperations {
public:
    // system, user and profile: the program's name, the logged-in user and
    // his profile (the rights are the profile's).
    PurchaseOperations(TNucleo& nucleo, PurchaseNotesList& list, const QString& system, const QString& user, const QString& profile);

    // The right of the profile; refused, the right's own box and then the
    // list's box for the action ("INSERÇÃO (INS)", ...).
    bool Allowed(const QString& right, const QString& action);

    // F4: the goods enter stock and the payables are created, the note's
    // due dates (standard register) or its payment plan (grain dealer).
    void Confirm();
    // F10: the stock leaves again and the note's payables are deleted.
    void Reverse();
    // DEL: a confirmed note is cancelled (its stock returned), a pending
    // one deleted with its lines.
    void Delete(const QDate& today);
    // F8: the checks before the check-in; the note to check when it may be.
    std::optional<QSqlRecord> CheckIn();
    // F9: the importer of the program's folder started with the argument
    // list; false, with the error box, when the file is missing.
    bool StartImporter(const QString& folder, const std::function<bool(const QString&, const QStringList&)>& start,
                       const QStringList& arguments);

    // The payables of a standard note from its due dates, on the caller's
    // transaction (Inserir_Duplicata); the number of titles.
    int InsertNotePayables(const QSqlRecord& note);

private:
    std::optional<QSqlRecord> reloadCurrent();
    QString stockStoreOf(const QSqlRecord& note);
    // The note's lines through the stock writer from its stock store; with
    // prices, the purchase's price adjustment as the parameters give it.
    void postStock(const QSqlRecord& note, const QString& operation, const QString& documentName, bool prices);
    void log(const QString& text);

    TNucleo& m_nucleo;
    PurchaseNotesList& m_list;
    QString m_system, m_user, m_profile;
};

} // namespace purchaselist
