#pragma once
// The lots of one product in one company: the rules of the lot list
// ("LISTAGEM DE LOTES") and of the lot form ("LOTE PRODUTO") without their
// widgets. The form checks months, years, expiry, uniqueness and the
// quantity against the store's stock before it saves.

#include "backoffice/stock/TdtmProduto.h"
#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QString>

class TNucleo;

class ProductLotForm {
public:
    enum class Field { ValidityMonth, ValidityYear, ManufactureMonth, ManufactureYear, Lot, Quantity };
    struct Failure {
        Field focus;
        QString message;
    };

    explicit ProductLotForm(TNucleo& nucleo);

    // mode 0 a new lot, 1 editing one.
    void SetupLotForm(int mode, const QString& companyCode, const QString& productId, const QString& lotId,
                      const QString& moduleName, const QString& userName, const QString& validityMonth,
                      const QString& validityYear, const QString& manufactureMonth, const QString& manufactureYear,
                      Money quantity);

    // The product labels shown: id, bar code, unit and description.
    const QString& productId() const { return m_productId; }
    QString barcode();
    QString unit();
    QString description();
    // The quantity as shown: "0" for a new lot, "###0.###" when editing.
    QString quantityText() const;
    bool lotEditable() const { return m_mode == 0; }

    // Field exits: false after the error box, the field keeping the focus.
    // Leaving the validity month also copies it into the manufacture month.
    bool leaveMonth(Field f, const QString& text);
    bool leaveYear(Field f, const QString& text);
    bool leaveQuantity(const QString& text);
    void setLotId(const QString& lot) { m_lotId = lot; }

    QString text(Field f) const;

    // Every check in turn (each failing one gives its box); `today` the
    // workstation's date.
    QList<Failure> Check(const QDate& today);
    // "Salvar": the boxes of the failing checks (error icon, Cancel) and
    // false, or the lot inserted or updated and true.
    bool Save(const QDate& today);

private:
    Money stock();

    TNucleo& m_nucleo;
    TdtmProduto m_products;
    int m_mode = 0;
    QString m_company, m_productId, m_lotId, m_module, m_user;
    QString m_validityMonth, m_validityYear, m_manufactureMonth, m_manufactureYear;
    Money m_quantity;
};

class ProductLotList {
public:
    explicit ProductLotList(TNucleo& nucleo);

    void SetupLotList(const QString& description, const QString& productId, const QString& companyCode,
                      const QString& moduleName, const QString& userName);
    // Stock and lots read again; the labels' texts follow.
    void Refresh();
    const TdtmProduto::Rows& lots() const { return m_products.qrylstLoteProduto(); }
    QString totalText() const;   // the active lots' quantity
    QString stockText() const;   // "ESTOQUE DISPONÍVEL: " + stock
    // "Inativar" / "Reativar" of a row: asks, changes only a lot in the
    // other state, and refreshes in any case.
    void Deactivate(int row);
    void Reactivate(int row);
    // The lot form set up for "Criar" (no row) or "Editar" (a row).
    void SetupForm(ProductLotForm& form, int row = -1) const;

    const QString& description() const { return m_description; }

private:
    void change(int row, bool activate);

    TNucleo& m_nucleo;
    TdtmProduto m_products;
    QString m_description, m_productId, m_company, m_module, m_user, m_barcode;
    Money m_stock, m_total;
};
