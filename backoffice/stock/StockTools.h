#pragma once
// The stock tools of the back office without their widgets: the stock
// listing's selections over Sp_Itens_Estoque, the stock data module with the
// balance rebuild, the price readjustment of many products of this
// workstation's store, and the acquisition price calculator.

#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

class TNucleo;

namespace stocklisting {

// The boxes of "LISTAGEM DE ESTOQUE" (a later one in this order replaces the
// title and parameters of an earlier one).
struct Options {
    bool zeroed = false;           // "INCLUI ZERADOS/NEGATIVOS"
    bool missing = false;          // "FALTANDO A" days
    int missingDays = 0;
    bool stopped = false;          // "PARADOS A" days
    int stoppedDays = 0;
    bool negatives = false;        // "SOMENTE NEGATIVOS"
    bool below = false;            // "ABAIXO DE" quantity
    int belowQuantity = 0;
    bool byDate = false;           // "POR DATA"
    QDate date;
    bool minimum = false;          // "ABAIXO DO MÍNIMO"
    bool maximum = false;          // "ACIMA DO MÁXIMO"
};

struct Selection {
    QString title;
    int tipo = 0;
    int zerado = 1;
    QDate date{1900, 1, 1};
};
Selection Select(const Options& o, const QDate& today);

// The date field when left: an empty text when the date may be used,
// otherwise the warning to show.
QString CheckDate(const QString& text, const QDate& today);

struct Filters {
    QString line, reference, department, sector, brand, maker;
    QString companyCode;   // "" for every store of the group
};
// The rows of the listing (Sp_Itens_Estoque).
QList<QSqlRecord> Open(TNucleo& nucleo, const Filters& f, const Selection& s);

inline const QString NothingFound = QStringLiteral("Não Foram Encontrados Produtos com esta(s) Característica(s)!!!");

// Columns of the page layouts: the simple layout (modes 1 to 3) or one of
// the four sets of the minimum/maximum layout.
struct Columns {
    bool minMax = false;
    bool quantities = true;
    bool money = true;
    bool minimum = false;
    bool maximum = false;
};
Columns LayoutColumns(int mode, const Options& o);

} // namespace stocklisting

// The stock data module (dtmEstoque).
class TdtmEstoque {
public:
    explicit TdtmEstoque(TNucleo& nucleo);
    bool HasCompanies();
    // Sp_Reprocessa_Estoque for the store and the period, then the audit row;
    // returns 1. A failure of the routine reaches the caller and writes no
    // audit row.
    int ReprocessStock(const QString& store, const QString& module, const QDate& start, const QDate& end, const QString& user);

private:
    TNucleo& m_nucleo;
};

namespace reprocess {
inline const QString InvalidDate = QStringLiteral("Data Inválida");
inline const QString Question = QStringLiteral("Você tem Certeza de Realizar esta Operação?");
inline const QString QuestionTitle = QStringLiteral("Reprocessa Movimentação");
inline const QString Careful =
    QStringLiteral("A Partir deste Ponto Seu Estoque será Alterado Definitivamente!!!\r\nVocê tem Certeza de Realizar Esta Operação?");
inline const QString Wait = QStringLiteral("REPROCESSANDO MOVIMENTAÇÃO DE ESTOQUE...");
inline const QString Done = QStringLiteral("Procedimento Realizado com Sucesso!!!");
} // namespace reprocess

// A new price below zero is no price: a product would be sold for less than
// nothing. Refused (std::runtime_error, the text naming the product) before
// anything is written; the price readjustment and the campaigns' prices
// check every new price so.
void RefuseNewPriceBelowZero(const QString& product, Money price);

// The price readjustment ("REAJUSTE DE PREÇOS").
class PriceReadjustment {
public:
    enum class Form { Percent, Amount };
    enum class Direction { Up, Down, Fixed };
    struct Filter {
        QString description, brand, department, sector, reference;
    };

    PriceReadjustment(TNucleo& nucleo, int productMode);

    // The new price of one price, with four decimals and no rounding to cents.
    static Money NewPrice(Money price, Form form, Direction direction, Money value);

    // The preview of the workstation's store: Cod_Produto, Codprd, Produto,
    // Und, Lucro, Preco, PrecoAtacado, NovoLucro, NovoPreco, NovoPreco2,
    // Codlin, Codmod and the purchase prices. A "−" of more than 100 % and a
    // value below zero are refused (std::invalid_argument): they make
    // prices below zero.
    int Preview(const Filter& f, Form form, Direction direction, Money value);
    const QList<QSqlRecord>& rows() const { return m_rows; }
    bool canApply() const { return m_canApply; }

    // Writes the previewed prices into the products and the store's stock
    // rows, with one price-change row for each product whose price changes,
    // all in one transaction. A product without a purchase price in the
    // store has no margin, and a new price below zero is no price: the run
    // is refused naming it, before anything is written. A product row
    // without a cost of its own (the register keeps the cost in the stores'
    // rows) gets its price and no margins. Each product's prices and costs
    // are read again under their lock: one changed since the preview (by
    // another workstation) refuses the run (db::ChangedElsewhere, naming
    // it) and nothing is written. Afterwards a new preview is needed.
    // Returns the products written.
    int Apply(const QString& user);

    static QString Done() { return QStringLiteral("ATUALIZAÇÃO REALIZADA COM SUCESSO"); }
    static QString ValueMissing() { return QStringLiteral("Informe o valor a ser reajustado!"); }
    static QString DownAbove100()
    {
        return QStringLiteral("Uma redução de mais de 100% deixaria os preços abaixo de zero. Informe um percentual de até 100.");
    }
    static QString NegativeValue() { return QStringLiteral("O valor a ser reajustado não pode ser negativo."); }
    static QString PriceChanged(const QString& product)
    {
        return QStringLiteral("O PREÇO DO PRODUTO ") + product
               + QStringLiteral(" FOI ALTERADO EM OUTRA ESTAÇÃO DEPOIS DA PRÉVIA. NENHUM PREÇO FOI ALTERADO: FAÇA A PRÉVIA NOVAMENTE.");
    }

private:
    TNucleo& m_nucleo;
    int m_mode;
    QString m_store;
    QList<QSqlRecord> m_rows;
    bool m_canApply = false;
};

// The acquisition price calculator ("PREÇO DE AQUISIÇÃO").
struct AcquisitionPrice {
    Money salePrice;
    // rates in percent
    Money icms, iss, ipi, pis, cofins, irpj, cssl, administrativeCost, cardFee, profit;
    Money freight, financialCost;
    Money incentive, icmsCredit, icmsAdvance;

    // results
    Money icmsValue, issValue, ipiValue, pisValue, cofinsValue, irpjValue, csslValue, administrativeValue, cardValue,
        profitValue;
    Money acquisition, freightValue, financialValue, inventory;
    Money purchase, incentiveValue, icmsCreditValue, icmsAdvanceValue;
    // false when the credit rates add up to 100 (no purchase price then)
    bool purchaseDefined = true;

    void Calculate();
};
