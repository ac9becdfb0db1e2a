#pragma once
// The rules of the sale units of a line: the units list
// (TfrmExibeUndProdutos) and its entry window (TfrmInserirUndProduto).

#include "backoffice/stock/TdtmProduto.h"

#include <QString>

class TNucleo;

class SaleUnits {
public:
    enum class Box { None, Unit, Multiple, Barcode, Cost, Margin, Retail, Wholesale, Commission };

    // The entry window's texts.
    struct Entry {
        QString unit, multiple, barcode, cost, margin, retail, wholesale, commission;
        bool password = false;
    };

    SaleUnits(TNucleo& nucleo, TdtmProduto& produto, QString line, QString system, QString user);

    // The list, smallest multiple first.
    int Ativa_Lista_Unds();
    const TdtmProduto::Rows& rows() const { return m_produto.qryUndVenda(); }
    int current = 0;
    // Del: asked, then the current unit deleted with its audit row.
    bool DeleteCurrent();

    // The entry window for a new unit (mode 0) or the current one (1):
    // its title, "INSERINDO UNIDADE" or "EDITANDO UNIDADE".
    QString Prepare(int mode);
    int mode() const { return m_mode; }
    Entry entry;
    // Leaving a box; false: the focus goes back to focus().
    bool leave(Box b);
    // "&OK". Saved: insert mode stays open for the next unit, edit mode
    // closes (closeAfterSave()).
    bool Grava_Unidade();
    bool closeAfterSave() const { return m_mode == 1; }
    Box focus() const { return m_focus; }

private:
    QString& text(Box b);

    TNucleo& m_nucleo;
    TdtmProduto& m_produto;
    QString m_line, m_system, m_user;
    int m_mode = 0;
    Box m_focus = Box::None;
};
