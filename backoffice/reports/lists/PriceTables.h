#pragma once
// The price tables of the catalogue ("TABELA DE PREÇOS"): the products that
// match the text filters with brand, reference, stock and prices, for one
// store or all, optionally only the prices changed since a date, in one of
// five models chosen by the workstation parameter
// GeralModeloRelatorioTabeladePrecos:
//   0 standard (wholesale and retail), 1 sale plans, 2 wholesale, retail and
//   remark, 3 prices by sale unit, 4 multiple price tables.
// The rows, the plan and price-table columns, the A4 layouts and the sheet.

#include "core/Money.h"
#include "report/ReportDocument.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

#include <optional>

namespace pricetables {

enum class Model { Standard = 0, Plans = 1, Remarks = 2, Units = 3, MultiplePrices = 4 };
// The parameter's value as a model; an unknown value is the standard one.
Model ModelOf(int parameter);

enum class Grouping { Sector = 0, Department, Brand, Supplier, None };
// Retail only; wholesale and retail ("ATACADO/VAREJO"); wholesale only
// ("ATACADO").
enum class Prices { Retail, WholesaleRetail, Wholesale };

struct Filters {
    // "PRODUTO", "REFERÊNCIA", "DEPARTAMENTO", "SETOR", "MARCA", "FABRICANTE";
    // empty: all.
    QString product, reference, department, sector, brand, supplier;
    // GeralPesquisarProdutoDescricaoInicial: the texts match at the start.
    bool leadingOnly = false;
    // The store (two characters); empty: every store.
    QString store;
    // "PREÇOS ALTERADOS": the prices changed on or after this day.
    std::optional<QDate> changedSince;
    // "INCLUIR ZERADOS/NEGATIVOS" (standard model only).
    bool includeZeroStock = true;
    Grouping grouping = Grouping::Sector;
    // The clothing edition's hierarchy: a product reaches its line through its
    // model, the reference is the model's, and an inactive line, model or
    // size ("*" in front) never prints.
    bool byModel = false;
};

// "TABELA PREÇOS REAJUSTADOS - A PARTIR DE dd/mm/yyyy" or "TABELA GERAL DE
// PRECOS".
QString Title(const std::optional<QDate>& changedSince);
// The message of an empty table.
QString NothingFound();

// The rows of models 0, 1, 2 and 4 (CODMOD, NOMLIN, Und, DESCRI, Razsoc,
// CODPRD, COD_PRODUTO, CODTAM, DESCOR, DESGRP, NOMSEG, REFFAB, OBSLINHA,
// ICMS, PrecoVenda .. PrecoVenda4, PrecoCompra, Atual), in the grouping's
// order. Lines whose name begins with "*" never appear.
QList<QSqlRecord> PriceTableRows(QSqlDatabase db, Model model, const Filters& f);
// The rows of model 3 (Codigo, Descricao, Und1..Und5, PrcUnd1..PrcUnd5) for
// the store (empty: every store).
QList<QSqlRecord> UnitPriceRows(QSqlDatabase db, const QString& store);

// A price column of models 1 and 4: its heading and its rate in percent.
struct PriceSlot {
    QString name;
    Money rate;
};
// The five columns of model 1 (the sale plans by code) or 4 (the price
// tables by id): the first five rows, the others empty.
QList<PriceSlot> PriceSlots(QSqlDatabase db, Model model);
// The factor of a sale plan: 1 + the rate to one decimal ÷ 100 (5 gives
// 1,050 and 12,34 gives 1,123). A rate outside 0,0 .. 99,9 cannot be
// written so and is refused (std::invalid_argument).
Money PlanFactor(Money rate);
// The factor of a price table: 1 + margin ÷ 100 at four decimals.
Money TableFactor(Money margin);
// The price of the column `slot` (0 .. 4) of a row: the retail price for
// the first, else the retail price times the slot's factor.
Money SlotPrice(Model model, const QList<PriceSlot>& priceSlots, int slot, Money retail);

struct LayoutOptions {
    QString title;
    QString company;   // the legal name, or "TODAS AS EMPRESAS"
    Prices prices = Prices::Retail;
    // Models 0 and 2: a "Custo" column with the purchase price (the clothing
    // edition's "COM PREÇO DE CUSTO").
    bool cost = false;
    Grouping grouping = Grouping::Sector;
    QList<PriceSlot> priceSlots;   // models 1 and 4
    // The clothing edition's TfrmrelTabelaPrecosSimples5 (models 1 and 4):
    // the retail column prints a row's PrecoVenda only when it is not zero,
    // columns 2 to 4 only while the row's PrecoVenda2 .. PrecoVenda4 are not
    // zero; in model 4 those columns print the stored PrecoVenda2 ..
    // PrecoVenda4 under the sale plans' names (priceSlots of Model::Plans)
    // and the fifth column prints nothing.
    bool storedLevels = false;
    QDateTime printed;
};
// The company line: the legal name when a store is chosen.
QString CompanyLine(const QString& store, const QString& legalName);

// The A4 printout of a model: TfrmrelTabelaPrecosSimples (0),
// TfrmrelTabelaPrecosSimplesPaisagem (2), TfrmrelTabelaPrecosSimples5 (1
// and 4) or TfrmrelTabelaPrecosSimples4 (3, over UnitPriceRows).
report::Document PriceTableDocument(Model model, const QList<QSqlRecord>& rows, const LayoutOptions& o);

// "TABELA_<trade name>.XLS" in the folder; sheet "TABELA" with the title and
// the company line over COD_PRODUTO, CODPRD, NOMLIN, Reffab, DESCRI, ATUAL,
// UND, PrecoVenda, PrecoVenda2. The path written.
QString SheetFileName(const QString& tradeName);
void WritePriceSheet(const QString& path, const QString& title, const QString& company, const QList<QSqlRecord>& rows);

} // namespace pricetables
