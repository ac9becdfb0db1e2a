#pragma once
// "LOTE PRODUTO": one lot of a product, over the rules of ProductLotForm.

#include "backoffice/stock/ProductLots.h"

#include <QDate>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmLoteProduto : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLoteProduto(TNucleo& nucleo, QWidget* parent = nullptr);

    ProductLotForm& rules() { return m_rules; }
    // After SetupLotForm on the rules: the labels and fields filled.
    void fill();
    // "Salvar" with the workstation's date (tests give theirs).
    void Salvar(const QDate& today = QDate::currentDate());

    QLineEdit *edMesVal = nullptr, *edAnoVal = nullptr, *edMesFab = nullptr, *edAnoFab = nullptr, *edLote = nullptr,
              *edQtd = nullptr;
    QLabel *lbId = nullptr, *lbCodBarras = nullptr, *lbUnd = nullptr, *lbDescricao = nullptr;
    QPushButton *btnSalvar = nullptr, *btnSair = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* editOf(ProductLotForm::Field f) const;
    void showField(ProductLotForm::Field f);
    void keepFocus(QLineEdit* e);

    ProductLotForm m_rules;
};
