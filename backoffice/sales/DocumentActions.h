#pragma once
// The actions of the document list on its documents: authorising a
// pre-sale, changing the customer or the salesperson, and cancelling a
// document with its stock, receivables and loyalty consequences. Each reads
// the document again before it writes; the screens answer the questions a
// window must ask through the hooks.

#include "backoffice/sales/DocumentList.h"
#include "backoffice/sales/SaleNoteOperations.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>

#include <functional>
#include <optional>

class TNucleo;

namespace documentlist {

namespace texts {
using salenotes::texts::AccessDenied;
using salenotes::texts::EarlierDay;
inline const QString SelectRow = QStringLiteral("PARA ESSA FUNÇÃO É OBRIGATÓRIO SELECIONAR ITEM NO GRID");
inline const QString ChangeCustomerQuestion = QStringLiteral("Deseja realmente Trocar o Cliente desta nota?");
inline const QString ChangeCustomerTitle = QStringLiteral("Trocar Cliente");
inline const QString ChangeSellerQuestion = QStringLiteral("Deseja realmente Trocar o Vendedor desta nota?");
inline const QString ChangeSellerTitle = QStringLiteral("Trocar Vendedor");
inline const QString CancelQuestion = QStringLiteral("Tem certeza que Deseja Cancelar Essa Nota?");
inline const QString CancelTitle = QStringLiteral("Cancelamento de Nota");
inline const QString AlreadyCancelled = QStringLiteral("Documento já cancelado.");
inline const QString NoPayment = QStringLiteral("NÃO EXISTE PAGAMENTO PARA ESSE CLIENTE");
} // namespace texts

namespace rights {
inline const QString AuthorisePreSale = QStringLiteral("GeralListadeNotasRecuperarPrevenda");
inline const QString ChangeCustomer = QStringLiteral("GeralClienteCadastrar");
inline const QString ChangeSeller = QStringLiteral("GeralPermiteTrocarExecutor");
inline const QString CancelPreSale = QStringLiteral("GeralListadeNotasCancelarPrevenda");
inline const QString CancelQuote = QStringLiteral("GeralListadeNotasCancelarOrcamento");
using salenotes::rights::CancelEarlierDay;
using salenotes::rights::CancelSale;
inline const QString CancelOtherExit = QStringLiteral("GeralListadeNotasCancelarVendaSaidasDiversas");
inline const QString RetrievePreSale = QStringLiteral("GeralListadeNotasRecuperarPrevenda");
inline const QString RetrieveQuote = QStringLiteral("GeralListadeNotasRecuperarOrcamento");
inline const QString RetrieveSale = QStringLiteral("GeralListadeNotasRecuperarVenda");
} // namespace rights

class DocumentActions {
public:
    struct Hooks {
        // The supervisor's permission for a right.
        std::function<bool(const QString& right)> askPermission;
        // The cancellation reason; nothing when the dialog was cancelled.
        std::function<std::optional<QString>()> askReason;
        // The customer identification; the customer code, nothing when none
        // was chosen.
        std::function<std::optional<QString>()> askCustomer;
        // The customer search by CPF for a cancellation that requires it.
        std::function<std::optional<QString>()> askCustomerByCpf;
        // The salesperson list; the chosen code.
        std::function<std::optional<QString>(const QSqlRecord& document)> askSeller;
    };

    DocumentActions(TNucleo& nucleo, DocumentList& list, const QString& system, const QString& user);
    Hooks& hooks() { return m_hooks; }

    // F4 on the pre-sales: authorised becomes not authorised and back, with
    // the user and the server's time.
    void AuthorisePreSale(const QSqlRecord& document);
    // The customer of the current row; the confirmed page requires a
    // selection (selected: the number of selected rows), yet only the
    // current row changes.
    void ChangeCustomer(Page page, const std::optional<QSqlRecord>& current, int selected);
    // The salesperson of every selected row, asked for each in turn.
    void ChangeSeller(const QList<QSqlRecord>& selected);
    // "&CANCEL." on pages 0, 1, 2 and 5. today: the server's date.
    void Cancel(Page page, const QSqlRecord& document, const QDate& today);

    static QString LogKey(const QSqlRecord& document);

    // F8 of the attendance program: the document of a page brought back into
    // its sale screen. The checks of the page (pre-sales and confirmed sales
    // only with their parameters, not while another program holds them, the
    // rights, a pre-sale of another day only with otherDayPresales); a
    // confirmed sale is reversed first; a quote takes the store typed in the
    // list. The key of the document to retrieve; nothing when refused.
    struct Retrieval {
        QString number, store;
        int status = 1;
        QDateTime date;
    };
    std::optional<Retrieval> PrepareRetrieval(Page page, const QSqlRecord& document, const QDate& today, bool otherDayPresales,
                                              const QString& typedStore);
    static QString OtherDayPresaleText();

private:
    bool permitted(const QString& right);
    std::optional<QSqlRecord> reload(const QSqlRecord& document);
    void log(const QString& text);
    // column = value on the document, with its audit text, in one transaction.
    void setColumn(const QSqlRecord& document, const QString& column, const QString& value, const QString& logText);

    TNucleo& m_nucleo;
    DocumentList& m_list;
    QString m_system, m_user;
    Hooks m_hooks;
};

} // namespace documentlist
