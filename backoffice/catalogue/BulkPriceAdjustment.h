#pragma once
// The rules of the bulk price adjustment (TfrmFiltroAjustedePreco): the
// filter, the preview of the new prices and margins, the kind and value of
// the adjustment and the save over every product of the filter.

#include "backoffice/stock/TdtmProduto.h"

#include <QString>

class TNucleo;

class BulkPriceAdjustment {
public:
    BulkPriceAdjustment(TNucleo& nucleo, TdtmProduto& produto, QString system, QString user);

    // Filter texts ("Fabricante" is shown but filters nothing).
    TdtmProduto::PriceFilter filter;
    QString maker;
    bool updateAllStores = true;

    // Leaving "Setor": the products of the filter with their prices as they
    // are.
    int OpenPreview();
    // F2 "A", F3 "R", F4 "P", F5 "M"; the value panel's title.
    QString ChooseKind(QChar kind);
    QChar kind() const { return m_kind; }
    QString confirmedValue() const { return m_value; }
    // Digits, ",", ".", "%" (the decimal separator of the workstation).
    QChar filterKey(QChar typed);
    // Enter in the value box: the preview with the new prices. False (box
    // shown) when the value is refused; the panel then stays open.
    bool ConfirmValue(const QString& text);
    // "&Salvar": two confirmations, then the adjustment; the rows changed,
    // or -1 when nothing was done.
    int Save();

    const TdtmProduto::Rows& preview() const { return m_produto.qryFiltroAlteraPrecos(); }

private:
    struct Adjustment {
        TdtmProduto::PriceAdjustment kind;
        Money amount;
    };
    std::optional<Adjustment> adjustment(const QString& text, bool showRefusal);

    TNucleo& m_nucleo;
    TdtmProduto& m_produto;
    QString m_system, m_user;
    QChar m_kind;
    QString m_value;
};
