#pragma once
// The clothing edition's "AJUSTE DE PREÇOS E TRIBUTAÇÃO": prices, discounts
// and fiscal codes of one model, written to all its sizes (optionally every
// colour of its reference). Opened by the register's models (F10) and by
// the prices-per-store view (F10).

#include "clothing/ModelPriceAdjustment.h"

#include <QDialog>
#include <QSqlRecord>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TNucleo;

namespace vestrane {

class TfrmAjustedePreco : public QDialog {
    Q_OBJECT
public:
    // row: the source row of the mode (0 the register's size, 1 the prices
    // view's row); its Codlin and CodMod name the model.
    TfrmAjustedePreco(TNucleo& nucleo, const QSqlRecord& row, int mode, QWidget* parent = nullptr);

    QLineEdit *edPCompra = nullptr, *edmargem = nullptr, *edPVenda = nullptr, *edPAtacado = nullptr, *edMAtacado = nullptr;
    QLineEdit *edPDescMax = nullptr, *edPDescPad = nullptr;
    QLineEdit *edCSTorigem = nullptr, *edCSTicms = nullptr, *edCSTIpi = nullptr, *edCSTPis = nullptr, *edCSTCofins = nullptr,
              *edCsosn = nullptr;
    QLineEdit *edICMS = nullptr, *edII = nullptr, *edIPI = nullptr, *edPIS = nullptr, *edCofins = nullptr, *edNCM = nullptr,
              *edCEST = nullptr;
    QCheckBox* ckbTodasCores = nullptr;
    QPushButton *sbNCM = nullptr, *btnSalvar = nullptr, *btnCancelar = nullptr;
    // The NCM list ("..."); tests replace it. Returns the chosen NCM.
    std::function<QString()> chooseNcm;

    void btnSalvarClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    modelprices::Fields read() const;
    void show(const modelprices::Fields& f);
    void left(QLineEdit* box);

    TNucleo& m_nucleo;
    QString m_line, m_model;
};

} // namespace vestrane
