#pragma once
// "SELLERS": the touch attendance's seller picker. The store's sellers
// (employees whose job title holds "VEND") as a column of large pictures
// with their short names; a touch makes one the sale's seller, after the
// seller's password when [PREVENDA] PEDESENHAVENDEDOR asks it, and with the
// commission keyed when PEDECOMISSAOVENDEDOR does. Back clears the seller.

#include <QDialog>
#include <QList>
#include <QSqlRecord>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TNucleo;
struct SaleState;

namespace tactivoui {

class TfrmListaVendedores : public QDialog {
    Q_OBJECT
public:
    TfrmListaVendedores(TNucleo& nucleo, SaleState& state, QWidget* parent = nullptr);

    QPushButton* btnBack = nullptr;
    QListWidget* gdImgList = nullptr;
    QLabel* lblComissao = nullptr;
    QLineEdit* edComissao = nullptr;

    // gdImgListItemClick: the i-th seller of the list touched.
    void ItemClick(int index);
    // Whether a seller was chosen (the form closed on one).
    bool chosen() const { return m_chosen; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TNucleo& m_nucleo;
    SaleState& m_state;
    QList<QSqlRecord> m_rows;
    bool m_chosen = false;
};

} // namespace tactivoui
