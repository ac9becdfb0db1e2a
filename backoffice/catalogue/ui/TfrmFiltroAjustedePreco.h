#pragma once
// The bulk price adjustment's window ("FILTRO DE CADASTRO DE PRODUTOS"):
// the filter boxes, the preview grid with its kind keys (F2 to F5), the
// value panel and the save, over BulkPriceAdjustment.

#include "backoffice/catalogue/BulkPriceAdjustment.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QTableWidget;

class TfrmFiltroAjustedePreco : public QDialog {
    Q_OBJECT
public:
    TfrmFiltroAjustedePreco(TNucleo& nucleo, TdtmProduto& produto, const QString& system, const QString& user,
                            QWidget* parent = nullptr);

    BulkPriceAdjustment& rules() { return m_rules; }
    QLineEdit* filterBox(const QString& caption) const;
    QTableWidget* grid() const { return m_grid; }
    QLineEdit* valueBox() const { return m_value; }
    QGroupBox* valuePanel() const { return m_panel; }
    QCheckBox* allStores() const { return m_allStores; }
    void ShowPreview();
    void Save();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void pullFilter();
    void showRows();

    BulkPriceAdjustment m_rules;
    QList<QLineEdit*> m_filters;
    QTableWidget* m_grid = nullptr;
    QGroupBox* m_panel = nullptr;
    QLineEdit* m_value = nullptr;
    QCheckBox* m_allStores = nullptr;
};
