#pragma once
// "ANÁLISE DE PERFORMANCE DE PRODUTO": the sales ranking of the goods sold
// in a period by line, manufacturer, brand, department, sector or model
// (sp_Analisa_Produtos_Vestrane), its totals and financial line, its three
// printed layouts, and the parameters of its drill-downs by size, store,
// seller, model and colour.

#include "core/Money.h"
#include "report/Bands.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace salesranking {

// The groupings of "AGRUPADO POR".
enum Grouping { Product = 0, Manufacturer, Brand, Department, Sector, Model };
// "&Todas", "&Varejo", "&Atacado".
enum SaleKind { AllSales = 0, Retail, Wholesale };

// What the filter dialog collects.
struct Selection {
    QDate from, to;
    bool byStore = false;
    QString company;   // the chosen Codemp ("0001"), empty for none
    QString product, manufacturer, brand, department, sector;
    int grouping = Product;
    QString minDays = QStringLiteral("30"), maxDays = QStringLiteral("180");
    int saleKind = AllSales;
    int rankingKind = 6;   // the process-wide ranking kind (passed, not used)
};

// "%%" for every store, else characters 3 and 4 of the company code.
QString StoreOf(const Selection& s);
// The procedure's parameters; nullopt with the message when a demand bound
// is not a whole number.
std::optional<QVariantMap> Parameters(const Selection& s, bool markupDecimal, QString& error);
// "ANÁLISE DE PERFORMANCE DE PRODUTO" (with " - VAREJO" / " - ATACADO").
QString Title(const Selection& s);
// "Período: d1 Até d2 - LOJA: 0001" or "Período: d1 Até d2 GERAL".
QString PeriodLine(const Selection& s);
// "Não foram Encontrados registros de Vendas \nNeste Período e/ou com esta(s) característica(s)!!!"
QString NoRowsText();

// The totals of the ranking's rows.
struct Totals {
    qint64 quantities[9] = {};   // Qtdini Qtdinv Qtdent QtdTE QtdET Qtd QtdTS QtdST Qtdest
    Money cost, sales, discount;
    Money net() const { return sales - discount; }
    Money estimatedProfit() const { return sales - cost; }
    Money achievedProfit() const { return net() - cost; }
    // (value / cost - 1) x 100, or value / cost with markupDecimal; 0 without cost.
    Money estimatedMarkup(bool markupDecimal) const;
    Money achievedMarkup(bool markupDecimal) const;
};
Totals Sum(const QList<QSqlRecord>& rows);
// The nine quantity columns' names in their order.
const QStringList& QuantityColumns();
// The ranking's fields in the order the sheet writes them (a group's
// descriptive columns, its quantities, shares, values and demand), with
// whether each is a number.
const QList<std::pair<QString, bool>>& SheetFields();
// "CMV: ... Markup Apu: ..." or "TOTAL: " when the total cost is 0.
QString FinancialLine(const Totals& t, bool markupDecimal);

// The layouts: volume, cost (CMV) and turnover (Giro); the size analysis.
enum class Tab { Volume, Cost, Turnover };
report::Layout RankLayout(Tab tab, const report::DataSet& rows);
report::Layout SizeLayout(const report::DataSet& rows);

// The drill-downs of a ranking row (code, name) and of a model row.
struct DrillDown {
    QDate from, to;
    QString store;       // "%%" or two digits
    int grouping = Product;
    QString code, name;  // the ranking row's Codlin, Nomlin
};
QVariantMap SizeParameters(const DrillDown& d, const QString& model = QStringLiteral("%%"), const QString& colour = QStringLiteral("%%"));
// Stores and sellers exist only for the product-line and brand groupings:
// nullopt for the others ("OPÇÃO NÃO DISPONÍVEL NO MOMENTO").
std::optional<QVariantMap> StoreOrSellerParameters(const DrillDown& d, const QString& model = QStringLiteral("%%"));
QVariantMap ModelParameters(const DrillDown& d);
QVariantMap ColourParameters(const DrillDown& d, const QString& model);
QString NotAvailableText();

}  // namespace salesranking
