#pragma once
// The rules of the small shared pickers: the print set-up, the price tables
// of a product line, and the salesperson and cash-operator lists.

#include "backoffice/general/SaleState.h"
#include "core/Money.h"

#include <QList>
#include <QSqlRecord>
#include <QString>

#include <functional>

class TNucleo;

// Print kind (0 text file, 1 dot-matrix or thermal, 2 spreadsheet, 3 ink-jet
// or laser, 99 cancelled) and copies, program-wide.
struct PrintChoice {
    static constexpr int Cancelled = 99;
    int kind = 1;
    int copies = 0;
    static PrintChoice& instance();
};

// "SETUP DE IMPRESSÃO": leaving by "&OK" gives the chosen kind, any other
// way (FECHAR, the close box) 99.
class PrintSetup {
public:
    // parameterKind: checkoutTipoImpressao, the dialog's result when created.
    explicit PrintSetup(int parameterKind, PrintChoice& choice = PrintChoice::instance());
    // The till's set-up (TfrmDlgSetupPrint): the copies become 1 when it is
    // created and showing it leaves the result alone (99 until "&OK").
    static PrintSetup ForTill(PrintChoice& choice = PrintChoice::instance());
    void show();                       // result and kind 99; the copies shown "0"
    QString copiesText() const { return QString::number(m_choice.copies); }
    // "&OK": a copies text that is not a number is refused (false) and the
    // dialog stays open.
    bool ok(int radioIndex, const QString& copies);
    void fechar();                     // "&FECHAR"
    void close();                      // every way out
    int result() const { return m_result; }

    bool till() const { return m_till; }

private:
    PrintChoice& m_choice;
    int m_result;
    bool m_till = false;
};

// Acha_Tabelas: the price tables of a product in a store, the price of the
// store's stock row of the product (by its bar code; a line code takes the
// line's first product) marked up by the table's margin, tables 1 to 4 the
// row's own four prices; only tables with a price above 0.
struct PriceTable {
    int id = 0;
    QString name;
    Money price;
    bool password = false;
};
QList<PriceTable> FindPriceTables(TNucleo& nucleo, const QString& line, const QString& store);

// The sale unit chosen in the sale-unit dialog, program-wide; the price-table
// dialog leaves the chosen table's price in it too (empty when it opens and
// after Esc).
struct SaleUnitChoice {
    QString unit;
    Money factor = Money::fromUnits(1);   // a quantity factor, four decimals, not an amount
    Money price, commission;
    static SaleUnitChoice& instance();
};
// Acha_Unidades: the sale units of a product code (Und, Multiplo,
// PrecoVenda, Comissao, Senha), by unit and the largest factor first.
QList<QSqlRecord> FindSaleUnits(TNucleo& nucleo, const QString& productCode);
// Its condition over the product code expression code: true when the
// product has sale units.
QString SaleUnitsCondition(const QString& code);
// Whether the product code has sale units (one row looked at).
bool HasSaleUnits(TNucleo& nucleo, const QString& productCode);
// Enter on a unit: one with a password first needs the supervisor's
// permission (refused: nothing chosen, false); otherwise its unit, factor,
// price and commission become the chosen sale unit.
bool ChooseSaleUnit(const QSqlRecord& unit, const std::function<bool()>& permission,
                    SaleUnitChoice& choice = SaleUnitChoice::instance());

// After the price-table dialog: a chosen price above 0 that differs from the
// work line's Precoped goes into the line (Orc2, by terminal, session and
// item): Precoped the price, Preco1 the price to two places, vlrtot the
// quantity times the price to two places. True when the line changed.
bool ApplyChosenPriceToWorkLine(TNucleo& nucleo, const QSqlRecord& line, Money chosen);
// How that choice rounds to two places: half up (empty), or the program's
// own rounding (the clothing edition's halves to even), set at its start.
std::function<Money(int decimals, Money value)>& PriceChoiceRounding();
// The price-table choice for a work line: the line's tables in the store;
// none, nothing more; otherwise the chosen price is emptied, show(tables)
// lets the user choose (the dialog leaves the chosen table's price in the
// choice) and that price goes into the line (ApplyChosenPriceToWorkLine).
// True when the line changed.
bool ChoosePriceTable(TNucleo& nucleo, const QString& line, const QString& store, const QSqlRecord& workLine,
                      const std::function<void(const QList<PriceTable>&)>& show,
                      SaleUnitChoice& choice = SaleUnitChoice::instance());

// "VENDEDORES": the salespeople ("%VEND%" posts) of a store pattern ("%%" in
// the back office, the workstation's store elsewhere), by short name: code,
// names and commission (their passwords stay in the database).
QList<QSqlRecord> OpenSalespeople(TNucleo& nucleo, const QString& systemName, const QString& workstationStore);
// Enter on a row: with the password switch on, the row's password asked
// (checked by SalespersonPasswordMatches); granted, the salesperson kept
// (and the commission shown "0.0000" when its switch is on); refused,
// "DIREITO DE ACESSO NEGADO" (deniedText: the touch picker's English
// "ACCESS DENIED"). Esc clears them.
bool ChooseSalesperson(TNucleo& nucleo, const QSqlRecord& row, SaleState& state = SaleState::instance(),
                       const QString& deniedText = QString());
void ClearSalesperson(SaleState& state = SaleState::instance());

// The cash operators ("%CAIXA%" posts) of every store, by short name.
QList<QSqlRecord> OpenOperators(TNucleo& nucleo);
struct OperatorChoice {
    QString code, name;
    static OperatorChoice& instance();
};
