#pragma once
// Purchase orders without their widgets: the order number "nnnnnn/yy", the
// header's save with its audit rows, the totals with freight and the three
// chained discounts, the lines (plain and size grid), the four suggestion
// lists that add lines, and the orders listing's terms, due dates and
// monthly buckets. Header tbPedidos01, lines tbPedidos02; an order moves no
// stock and creates no payable.

#include "core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class TNucleo;
class Tdmpedidos;

namespace purchaseorders {

namespace texts {
inline const QString DeleteItem = QStringLiteral("Deseja realmente Excluir este Item do Pedido");
inline const QString DeleteOrder = QStringLiteral("Deseja realmente Excluir este Pedido");
inline const QString DeleteTitle = QStringLiteral("Exclusão");
inline const QString AddOne = QStringLiteral("Deseja realmente Inserir este(s) Item(ns) no Pedido?");
inline const QString AddAll = QStringLiteral("Deseja realmente Inserir estes Itens no Pedido?");
inline const QString AddTitle = QStringLiteral("Inclusão");
inline const QString InvalidQuantity = QStringLiteral(
    "ATENÇÃO\r\n\r\nVOCÊ PRECISA INFORMAR UM VALOR NUMÉRICO VÁLIDO\r\nPARA REGISTRAR ESTE ITEM NO PEDIDO.\r\n\r\nEM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO");
inline const QString NothingListed = QStringLiteral(
    "ATENCAO\r\n \r\nNAO FOI ENCONTRADO NENHUM REGISTROS COM OS\r\nPARAMETROS ATUALMENTE DETERMINADOS.\r\n \r\n"
    "POR FAVOR VERIFIQUE OS MESMOS E VOLTE A\r\nA REALIZAR ESTA CONSULTA OU CANCELE ESTA ACAO.");
} // namespace texts

// The number after the highest stored one (its first six digits) with the
// year's two digits; "000001/yy" when there is none or it is not numeric.
QString NextOrderNumber(const QString& highest, int year);

// Freight and the three chained discounts over the table value.
struct Totals {
    Money table;          // sum of the line totals
    Money freight, discount1, discount2, discount3;
    Money freightPct, discount1Pct, discount2Pct, discount3Pct;
    Money total;          // freight + table - the three discounts
};
// From the four values: the percentages (0 where the base is 0).
Totals FromValues(Money table, Money freight, Money d1, Money d2, Money d3);
// From the four percentages: each value rounded to cents before the next
// step uses it.
Totals FromPercentages(Money table, Money freightPct, Money d1Pct, Money d2Pct, Money d3Pct);

// A line posted from the plain grid: quantity x price less the discount.
Money LineTotal(Money quantity, Money price, Money discountPct);
// The total of a line the item dialogs and the suggestion lists write:
// price x quantity, the quantity with its decimals (2,5 at 10,00 is 25,00);
// the line discount is stored beside it, not taken off.
Money ItemTotal(Money price, Money quantity);
// The size-grid dialog's quantity: the sum of its twenty sizes (an empty
// size counts 0); a size that is not a number is refused (runtime_error).
Money SizesQuantity(const std::array<QString, 20>& sizes);

struct Header {
    QString number;
    QDate date, expected;
    QString company, supplier, carrier, shipment, transport, supplierOrder, comment;
    std::array<QString, 9> terms;
    Money freight, discount1, discount2, discount3;
};

struct Candidate {
    Candidate() = default;
    Candidate(const QString& product, const QString& text, const QString& ref, Money qty, Money unitCost)
        : codprd(product), description(text), reference(ref), quantity(qty), cost(unitCost)
    {
    }
    QString codprd, description, reference;
    Money quantity, cost;   // the line's quantity and unit cost
    // what the lists show of it beside the proposal: the code column (the
    // line's code in the zero-stock list, the product's internal code in
    // the suggestion list), the shortage's area, the quantity sold in the
    // period, and the store's stock with its minimum, maximum and face
    QString code, area, face;
    Money sold, stock, minimum, maximum;
    // a shortage's day (with its product, company and area, the row)
    QDate day;
};

class PurchaseOrders {
public:
    explicit PurchaseOrders(TNucleo& nucleo);

    // The next number, from the highest stored one and this year.
    QString NewNumber(const QDate& today);
    // The same on a connection of its own.
    static QString NewNumber(QSqlDatabase c, const QDate& today);

    // Inserts (loadedNumber empty) or rewrites the header with the totals
    // read from its lines, rewrites the lines' company, and writes the audit
    // row; returns the totals.
    Totals Save(const Header& h, const QString& loadedNumber, const QString& user);
    std::optional<QSqlRecord> ReadHeader(const QString& number);
    // The lines with the store's stock columns (ViewItensPedidos), by item.
    QList<QSqlRecord> Lines(const QString& number);
    // Count, quantity sum and table value of the order's lines.
    void LineSums(const QString& number, int& count, Money& quantity, Money& table);

    int NextItem(const QString& number);
    // The size-grid dialog's lookups: the line's name with its brand
    // ("Nomlin (brand)"), nothing for an unknown line; the twenty size
    // labels of a grade, empty when there is no such grade.
    std::optional<QString> LineCaption(const QString& line);
    QStringList GradeSizes(const QString& grade);
    // A line from a suggestion list or the item picker.
    void AddLine(const Header& h, const Candidate& c);
    // F2 in the plain grid, or the plain dialog: the line's columns, the
    // quantity kept with its decimals.
    void UpdatePlainLine(const QString& number, int item, const QString& codprd, const QString& description,
                         const QString& reference, Money quantity, Money price, Money discountPct, Money total);
    // The size-grid dialog's line (insert when item is 0); the quantity is
    // the sum of the sizes, the total ItemTotal.
    int SaveSizeLine(const Header& h, int item, const QString& reference, const QStringList& descriptors,
                     const QString& grade, Money price, Money discountPct, const std::array<QString, 20>& sizes);
    void DeleteLine(const QString& number, int item);
    void Renumber(const QString& number);
    // The list's DEL: lines and header in one transaction, the audit row.
    void DeleteOrder(const QString& number, const QString& user);

    // The orders of the list.
    QList<QSqlRecord> List(const QDate& from, const QDate& to, const QString& supplier, const QString& company,
                           const QString& orderClause);
    // The list's search (F5): the orders dated from the day on whose number
    // contains the number typed and whose supplier's name contains the
    // supplier typed, by date, supplier and company.
    QList<QSqlRecord> Search(const QString& number, const QDate& from, const QString& supplier);

    // ---- suggestion lists (the company's store is characters 3-4)
    struct Filter {
        QString line, reference, brand, maker, size, colour, department, sector;
        QDate from, to;
        Money maximumStock = Money::fromUnits(999999);
        int coverage = 0, period = 0;
    };
    QList<Candidate> Shortages(const QString& company, const QString& description, const QString& reference);
    QList<Candidate> Replenishment(const QString& company, const Filter& f);
    QList<Candidate> ZeroStock(const QString& company, const Filter& f);
    QList<Candidate> Suggestion(const QString& company, const Filter& f);
    // DEL in the shortages list: that shortage (its product, area and day)
    // leaves the list; false when it had left already.
    bool DismissShortage(const QString& company, const Candidate& shortage);

private:
    QList<Candidate> salesCandidates(const QString& company, const Filter& f, bool suggestion);

    TNucleo& m_nucleo;
};

// ---- the orders listing
struct ListedOrder {
    QString number;
    QDate expected;
    Money value;
    std::array<QString, 9> terms;
};
// "30 - 60 - 90   09/04/2024 - 09/05/2024 - 08/06/2024": the leading terms
// (at most five) other than "0" and their due dates after the expected date.
QString TermsText(const ListedOrder& o);
// The order's instalments added to the month buckets ("mm/yy" -> value, in
// order of appearance; "00/00" for an order without terms). A term that is
// not a whole number is refused.
void AddInstalments(const ListedOrder& o, QList<QPair<QString, Money>>& buckets);
// The buckets into the purchase-order summary work table.
void WriteSummary(Tdmpedidos& dm, const QList<QPair<QString, Money>>& buckets);

} // namespace purchaseorders
