#pragma once
// The full-screen price check "RARUV DE CONSULTA": a code typed or scanned
// in the code box shows the product, its brand, department, section,
// retail and wholesale prices, stock and the prices of its other sale
// units. Enter looks the code up and leaves the box empty and focused;
// Esc in the box closes the window, Esc in the units grid goes back to the
// box. Embedded (the till's function 35) it uses the till's connection;
// the kiosk program raruv sets itself up first (RaruvStartup).

#include "pos/PriceCheck.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QStatusBar;
class QTableWidget;
class TNucleo;

class TfrmRaruv : public QDialog {
    Q_OBJECT
public:
    TfrmRaruv(TNucleo& nucleo, bool embedded, QWidget* parent = nullptr);

    bool embedded() const { return m_embedded; }
    // Looks the code up and shows the result (Enter in the code box).
    void LookUp(const QString& code);
    const PriceCheckResult& result() const { return m_result; }

    QLineEdit* edtCodigo = nullptr;
    QLabel *lblProduto = nullptr, *lblMarca = nullptr, *lblDepto = nullptr, *lblSecao = nullptr, *lblPVarejo = nullptr,
           *lblPAtacado = nullptr, *lblAtacado = nullptr, *lblQtd = nullptr;
    QTableWidget* grdRaruv = nullptr;
    QStatusBar* statusBar = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    PriceCheck m_check;
    PriceCheckResult m_result;
    bool m_embedded;
};
