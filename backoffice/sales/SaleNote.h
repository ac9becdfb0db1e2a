#pragma once
// The back-office sale note ("PEDIDO DE VENDA DE PRODUTOS") without its
// window: the header, the totals of its items, the save of the Notven row
// (with its audit entry and the move of its items) and the item lines of
// Iteven, edited, deleted, renumbered and searched. The window
// (ui/TfrmNotasdeVenda) shows these values and forwards its keys.
//
// Amounts are Money throughout; every value reaches SQL bound.

#include "core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <optional>

class TNucleo;
class TdtmVenda;

namespace salenote {

// The freight options of "Frete por conta do:"; InfAdicional4 keeps the text.
const QStringList& FreightOptions();
// The option index of a stored text; -1 when none matches.
int FreightOptionOf(const QString& text);

// The header fields as the screen holds them.
struct Header {
    QString company;       // Empresas.Codemp ("00" + store)
    QString customer;      // Clientes.Codcli
    QDate date;
    QString responsible;
    QString seller;        // tbFuncionarios.Codfun
    QString nature;        // Natureza.CFOP
    QString observation;   // at most 50 characters
    int freight = 1;       // index into FreightOptions(); -1 none
};

// The editable amounts as typed (a text that is not a number counts as 0).
struct TypedAmounts {
    QString discount = {}, discountPercent = {}, insurance = {}, otherExpenses = {}, freight = {}, freightPercent = {};
};

// The totals panel.
struct Totals {
    int items = 0;
    Money quantity, products, noteValue, icmsBase, icmsValue, substitutionBase, substitutionValue, discount,
        discountPercent, insurance, otherExpenses, ipi, freight, freightPercent, grossWeight, netWeight;
    // The amounts as the last recomputation shows them: two decimals after
    // Atualiza_Total_Notas, four after Atualiza_Total_Percentual_Notas.
    int decimals = 2;
};

// An item line as the grid edits it.
struct LineEdit {
    int item = 0;             // ITENS of the line
    QString productCode = {};   // CODPRD; cleared means the edit is cancelled
    Money quantity = {}, price = {}, icms = {}, ipi = {};
};

enum class SaveResult { Saved, NoCompany, NoCustomer, NoNature };

// A note's header written (sale and purchase notes): the fixed columns
// first, then the header's own.
struct HeaderWrite {
    QStringList columns;
    QVariantList values;
    HeaderWrite(const QList<QPair<QString, QVariant>>& fixed, const QList<QPair<QString, QVariant>>& header);
    // The insert's column list and its marks; the update's "column = ?" list.
    QString columnList() const;
    QString marks() const;
    QString sets() const;
};
// The question before lines are deleted ("Exclusão", No by default).
bool ConfirmLinesDeleted(const QString& question);
// The first line whose description starts with the text, without regard to
// case; -1 for none.
int LineWithDescription(const QList<QSqlRecord>& items, const QString& text);
// The line whose item number (ITENS) is the text; -1 for none.
int LineWithItem(const QList<QSqlRecord>& items, const QString& text);
// The first line of a code: a product line's code (CODLIN) when the text
// has six characters, else a bar code (CODPRD); -1 for none.
int LineWithCode(const QList<QSqlRecord>& items, const QString& code);

// Texts of the screen.
namespace texts {
inline const QString Title = QStringLiteral("PEDIDO DE VENDA DE PRODUTOS");
inline const QString NoCompany = QStringLiteral("Você precisa selecionar uma Empresa!!!");
inline const QString NoCustomer = QStringLiteral("Você precisa selecionar um Destinatario!!!");
inline const QString NoNature = QStringLiteral("Você precisa selecionar uma CFOP!!!");
inline const QString NatureMissing = QStringLiteral("VOCÊ PRECISA INFORMAR A NATUREZA DA OPERAÇÃO!!!");
inline const QString PaidDiffers =
    QStringLiteral("Total da Venda Difere do Total Pago. Por Favor Ajuste o Registro de Pagamentos!!!");
inline const QString DeleteQuestion = QStringLiteral("Deseja realmente Excluir este(s) Item(ns) do Pedido");
inline const QString ItemsHelp = QStringLiteral("INS - Incluir Item   DEL - Excluir Item   F3 - Lançar Item   F5 - Localizar");
// With size-grid products (config.ini [Marlune] Produto 1) F4 keys a model by grade.
inline const QString SizeGridItemsHelp =
    QStringLiteral("INS - Incluir Item   DEL - Excluir Item   F3 - Lançar Item   F4 - Grade   F5 - Localizar");
// the number shown was saved by another workstation meanwhile
inline QString Renumbered(const QString& shown, const QString& taken)
{
    return QStringLiteral("O NÚMERO ") + shown + QStringLiteral(" FOI UTILIZADO POR OUTRA ESTAÇÃO ENQUANTO ESTA NOTA ERA DIGITADA.\r\n\r\n"
                                                                "A NOTA FOI GRAVADA COM O NÚMERO ")
        + taken + QLatin1Char('.');
}
} // namespace texts

} // namespace salenote

class SaleNote {
public:
    using Header = salenote::Header;
    using TypedAmounts = salenote::TypedAmounts;
    using Totals = salenote::Totals;
    using LineEdit = salenote::LineEdit;
    using SaveResult = salenote::SaveResult;

    // system: the program's name in the audit rows.
    SaleNote(TNucleo& nucleo, TdtmVenda& venda, const QString& system);

    // ---- lookups of the header's lists
    QList<QSqlRecord> Companies();   // CODEMP, RAZSOC, CODCGC by Codemp
    QList<QSqlRecord> Customers();   // Codcli, nomcli, cgc of the customers with a name, by name
    QList<QSqlRecord> Sellers();     // Codfun, Nomabv by name
    QList<QSqlRecord> Natures();     // CFOP, NATUREZA of the sale natures ("S", "VENDA"), by CFOP

    // ---- opening
    // Mode 0: a new note (company of the workstation's store, today, the
    // user as responsible, the number the save would take); mode 1: the
    // fields of the sale-notes list's current row.
    void Preenche_Campos_Notas(int mode, const QSqlRecord& listRow = {});
    // The current note's key; reads its items and recomputes the totals.
    void Seleciona_Nota(const QString& number, const QDateTime& date, int status, const QString& store);
    int Mode() const { return m_mode; }
    Header& header() { return m_header; }
    const Header& header() const { return m_header; }
    // The number shown on a new note (the one the save takes while it is
    // still free), or the note's.
    QString ShownNumber() const { return m_shownNumber; }
    // New mode: the company changed; the number shown follows its store.
    void CompanyChanged();

    // ---- the current note's key, shared with the item picker
    QString CurrentNumber() const { return m_number; }
    QDateTime CurrentDate() const { return m_date; }
    QString CurrentStore() const { return m_store; }

    // ---- totals
    void Atualiza_Total_Notas(const TypedAmounts& typed);
    void Atualiza_Total_Percentual_Notas(const TypedAmounts& typed);
    const Totals& totals() const { return m_totals; }

    // ---- the recipient, as the screen publishes it for the sale's current
    // customer: code, name, registration date, address, district and the
    // phones "fon1/fon2/Fax"
    struct Customer {
        QString code, name;
        QDateTime since;
        QString address, district, phones;
    };
    Customer RecipientData();
    // A customer's data as the payment form shows them (only the code when
    // there is no such customer).
    static Customer CustomerData(QSqlDatabase db, const QString& code);

    // ---- save ("&Salvar"): a refusal shows its error box; nothing is written
    SaveResult Salvar();
    // After a save: the note's value differs from its net paid (two
    // decimals); the warning has been shown and the payment form should open.
    bool PaymentToAdjust() const { return m_paymentToAdjust; }
    // "&Pagamento": true when the note has no payment line yet.
    bool NeedsPayment();

    // ---- item lines (Iteven of the current note, status 1, by ITENS)
    // Reads the items again, moves to the last line when one of the
    // remembered product line is there, and recomputes the totals.
    void Ativa_Consulta_ItensNotas(const TypedAmounts& typed = {});
    const QList<QSqlRecord>& Items() const { return m_items; }
    int CurrentLine() const { return m_currentLine; }
    void SetCurrentLine(int row);
    void RememberLine(const QString& productLine) { m_rememberedLine = productLine; }
    // Writes an edited line (QUANTI, PRCVEN, UND follow, PRECOTOTAL = Qtdped
    // x PRCPED); a line without product code is not written (false). The
    // items are read again and the totals recomputed.
    bool PostLine(const LineEdit& line, const TypedAmounts& typed);
    // Delete: asks, then removes the lines by ITENS, renumbers and
    // recomputes; false when the user answered No.
    bool DeleteLines(const QList<int>& items, const TypedAmounts& typed);
    void Reordena_Numeracao_Item();
    // The search panel: exact ITENS or CODPRD, or DESPRD beginning with the
    // text; -1 when no line matches.
    int FindItem(const QString& item) const;
    int FindBarcode(const QString& code) const;
    int FindDescription(const QString& text) const;
    // The grid's line of a product code; -1 when not on the note.
    int FindProduct(const QString& productCode) const;

    // ---- payment form hand-over: the amounts it totals; the gross is what
    // the note charges before its discount, so paying it settles the note
    Money PaymentGross() const { return m_totals.noteValue + m_totals.discount; }
    Money PaymentDiscount() const { return m_totals.discount; }

private:
    QSqlDatabase connection() const;
    QString takeNumber(const QString& store);
    QString nextNumber(const QString& store);
    QList<QPair<QString, QVariant>> headerValues(const QString& store) const;
    void insertHeader(const QString& number, const QString& store);
    void updateHeader(const QString& store);
    void readItems();
    void audit(const QString& text);
    QString auditText(const QString& prefix, const QString& number) const;

    TNucleo& m_nucleo;
    TdtmVenda& m_venda;
    QString m_system;
    int m_mode = 0;
    Header m_header;
    Totals m_totals;
    QString m_number, m_store;
    QDateTime m_date;
    QString m_shownNumber, m_shownStore;
    QList<QSqlRecord> m_items;
    int m_currentLine = -1;
    QString m_rememberedLine;
    bool m_paymentToAdjust = false;
};
