#pragma once
// The item entry window: one unit of a product by code into the open sale
// note, transfer or purchase note, or every line of a collector file (F7),
// over the rules of itementry::ItemEntry.

#include "backoffice/stock/products/ItemEntry.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmLancarItemTransferencia : public QDialog {
    Q_OBJECT
public:
    TfrmLancarItemTransferencia(TNucleo& nucleo, const itementry::ItemEntry::Target& target, QWidget* parent = nullptr);

    // The opener's grid refresh, with the bar code entered.
    std::function<void(const QString& barcode)> refreshOpener;
    // The collector file's name (a file dialog; tests replace it).
    std::function<QString()> AskCollectorFile;

    void EnterCode(const QString& code);
    void ImportCollector();

    QLineEdit* edCodigo = nullptr;
    QLabel* lblDescricao = nullptr;
    QPushButton* btnStop = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void alarm();

    TNucleo& m_nucleo;
    TdtmProduto m_produto;
    itementry::ItemEntry m_entry;
};

// Shows the window modally for the document and frees it.
void ShowItemEntry(TNucleo& nucleo, const itementry::ItemEntry::Target& target, QWidget* parent,
                   const std::function<void(const QString&)>& refresh);
