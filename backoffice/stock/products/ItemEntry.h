#pragma once
// Item entry by code or collector file: one unit of a product at a time
// into an open sale note (kind 1), transfer (2) or purchase note (3), by a
// typed or scanned code or by every line of a data collector's text file.
//
// A code shorter than six characters and all digits is zero-filled to the
// program's product-code width; an inactive code, an unknown product, a
// quantity above the store's stock (sale and transfer, unless their
// parameter allows it) and a confirmed or cancelled document are refused
// with the messages the window shows. The collector file is read line by
// line into tbColetor first (a line the buffer cannot hold stops the import
// naming its line number, before any code is entered), then each stored
// code is entered as if it was typed.

#include "backoffice/stock/TdtmProduto.h"
#include "core/Money.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class TNucleo;

namespace itementry {

namespace texts {
inline const QString Inactive = QStringLiteral("Código de Barras Inativado no Cadastro Atual.");
inline const QString NotFound = QStringLiteral("PRODUTO NÃO LOCALIZADO");
inline const QString AboveStock = QStringLiteral("Quantidade Solicitada Acima do Disponível para Este item, que é de: ");
inline const QString Locked = QStringLiteral("NOTA JÁ CONFIRMADA/CANCELADA. VOCÊ NÃO PODE ALTERAR A MESMA");
inline const QString FileTitle = QStringLiteral("Selecione o Arquivo a ser Importado");
inline const QString FileFilter = QStringLiteral("Arquivos TXT (*.txt);;Todos os Arquivos (*.*)");
} // namespace texts

// The document kinds of ItemEntryDocumentKind.
enum Kind { SaleNote = 1, Transfer = 2, PurchaseNote = 3 };

// Zero-fills a short all-digit code: six digits in product mode 0, ten in
// mode 1; any other code as typed.
QString PadCode(const QString& code, int productMode);

// The code-width mode of the program (config.ini [Marlune] Produto).
int ProgramProductMode();

class ItemEntry {
public:
    // The open document: its kind, store (two characters), number and date.
    struct Target {
        int kind = SaleNote;
        QString store, number;
        QDateTime date;
    };
    enum class Outcome { Entered, Inactive, NotFound, AboveStock, Locked };

    ItemEntry(TNucleo& nucleo, TdtmProduto& produto, Target target);

    // The product-code width mode (config.ini [Marlune] Produto).
    void setProductMode(int mode) { m_productMode = mode; }
    // Called after a line was written, with the bar code (the opener's grid
    // refresh).
    std::function<void(const QString& barcode)> entered;

    // One unit of the product of the code. The message of a refusal goes
    // through the message service; Locked means the window must close.
    Outcome EnterCode(const QString& code);
    // Several codes, each with its quantity (the size-grid entry of sale
    // notes): each is checked as EnterCode checks one, and only when every
    // one passes are their lines written, in one transaction, on a document
    // still open under its lock. A refusal names the code by its index in
    // `refusedAt` and writes nothing.
    Outcome EnterQuantities(const QList<QPair<QString, Money>>& codes, int* refusedAt = nullptr);
    // The description shown for the last code ("PRODUTO NÃO LOCALIZADO"
    // when it was not found).
    QString lastDescription() const { return m_description; }

    // F7: the file's lines into tbColetor, then every stored code entered.
    // Returns the codes entered; stops at a Locked document.
    int ImportCollectorFile(const QString& path);

    const Target& target() const { return m_target; }

private:
    TdtmProduto::DocKey key() const;
    // The checks of one code and the line it would add; nothing written.
    Outcome prepare(const QString& code, Money quantity, TdtmProduto::DocumentItem& item);

    TNucleo& m_nucleo;
    TdtmProduto& m_produto;
    Target m_target;
    int m_productMode = 0;
    QString m_description;
};

} // namespace itementry
