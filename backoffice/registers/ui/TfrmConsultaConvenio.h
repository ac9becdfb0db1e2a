#pragma once
// "CONSULTA DE COMPRAS EM CONVÊNIO": a thin window over TfrmConsultaConvenioRules.
#include "backoffice/registers/TfrmConsultaConvenioRules.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

class TfrmConsultaConvenio : public QDialog {
    Q_OBJECT
public:
    TfrmConsultaConvenio(TNucleo& nucleo, const QString& customerCode, QWidget* parent = nullptr);
    TfrmConsultaConvenioRules& rules() { return m_rules; }

    // F2: the items of the selected document (number, store, date, customer name, code).
    std::function<void(const QString&, const QString&, const QDate&, const QString&, const QString&)> showNoteItems;

    QTableWidget* grdFaturas = nullptr;
    QLabel *lblLimite = nullptr, *lblCompras = nullptr, *lblSaldo = nullptr;
    QPushButton* btnSair = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TfrmConsultaConvenioRules m_rules;
};
