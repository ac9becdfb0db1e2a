#pragma once
// What the sale screen's rules write on the screen: the on-screen coupon
// (its lines, each in the colour of its kind), the labels of the sale, the
// code box and the product search that takes over the keyboard. The till's
// sale screen draws them; RecordedSaleView keeps them for a run without a
// window (tests, benchmarks).

#include "pos/TillSale.h"

#include <QMap>
#include <QString>
#include <QStringList>

class SaleView {
public:
    virtual ~SaleView() = default;

    // The labels the rules write, by their names on the screen.
    enum class Label {
        Aviso,         // lblAviso: the screen's state
        Usuario,       // lblUsuario
        Abertura,      // lblAbertura
        Caixa,         // lblCaixa
        Descricao,     // lblDescricao: the last item
        PrcUnitario,   // prcUnitario: its price
        Qde,           // the next item's quantity ("1X")
        TotalCupom,    // the coupon total
        Itens,         // the number of items
        Cliente, Vendedor, Revendedor, CPF, Comanda, IDPrevenda,
        // the sale customer's balances: bonus, agreement and store credit
        BonusCliente, ConvCliente, CredCliente,
    };
    virtual void setLabel(Label label, const QString& text) = 0;
    virtual QString label(Label label) const = 0;
    virtual void setQuantityVisible(bool visible) = 0;

    // The on-screen coupon (reLinha): cleared, or one more line at its end,
    // scrolled into view.
    virtual void clearCoupon() = 0;
    virtual void appendCouponLine(const QString& text, TillSale::LineColour colour) = 0;

    // The code box (txtcod): emptied, focused, or given a text.
    virtual void clearCode() = 0;
    virtual void focusCode() = 0;
    virtual void setCode(const QString& text) = 0;

    // The product search of the kind (tipoPesquisaProduto 0..3) opened on
    // the typed text; it takes the keyboard until a product is chosen.
    virtual void openProductSearch(int kind, const QString& text) = 0;
};

// A view without a window: what was written, as the screen would show it.
class RecordedSaleView : public SaleView {
public:
    void setLabel(Label l, const QString& text) override { m_labels.insert(l, text); }
    QString label(Label l) const override { return m_labels.value(l); }
    void setQuantityVisible(bool visible) override { m_quantityVisible = visible; }
    void clearCoupon() override
    {
        m_lines.clear();
        m_colours.clear();
    }
    void appendCouponLine(const QString& text, TillSale::LineColour colour) override
    {
        m_lines << text;
        m_colours << colour;
    }
    void clearCode() override { code.clear(); }
    void focusCode() override {}
    void setCode(const QString& text) override { code = text; }
    void openProductSearch(int kind, const QString& text) override
    {
        searches << QString::number(kind) + QLatin1Char(':') + text;
    }

    const QStringList& lines() const { return m_lines; }
    const QList<TillSale::LineColour>& colours() const { return m_colours; }
    bool quantityVisible() const { return m_quantityVisible; }

    QString code;
    QStringList searches;

private:
    QMap<Label, QString> m_labels;
    QStringList m_lines;
    QList<TillSale::LineColour> m_colours;
    bool m_quantityVisible = false;
};
