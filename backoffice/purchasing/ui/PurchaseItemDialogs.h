#pragma once
// The purchase note's item dialogs: entry by code (F3), entry in volumes
// (F6) and the average cost of a line (F4), over PurchaseItemEntry and
// PurchaseNote.

#include "backoffice/purchasing/PurchaseItemEntry.h"
#include "backoffice/purchasing/PurchaseNote.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmLancarItemNotaCompra : public QDialog {
    Q_OBJECT
public:
    // key: the note of the editor in use; productMode: Marlune/Produto.
    // The clothing edition's build (purchase::ClothingEdition()) has no NCM
    // box: Enter in "Venda" registers the line.
    TfrmLancarItemNotaCompra(TNucleo& nucleo, const TdtmProduto::DocKey& key, int productMode, QWidget* parent = nullptr);

    PurchaseItemEntry& rules() { return m_rules; }
    // Lines written while the dialog was open.
    int written() const { return m_written; }
    // Called after each line written (the note's grid reloads).
    std::function<void()> lineWritten;

    QLineEdit *edCodigo = nullptr, *edQtd = nullptr, *edCusto = nullptr, *edMargem = nullptr, *edVenda = nullptr, *edNCM = nullptr;
    QLabel *lblDescricao = nullptr, *lblTotal = nullptr;

    // The code box's Enter, the boxes' exits and the NCM's Enter.
    virtual void edCodigoKeyPress();
    bool edQtdExit();
    bool edCustoExit();
    void edMargemExit();
    bool edVendaExit();
    void edNCMKeyPress();
    // The clothing edition's Enter in "Venda": the price checked, the margin
    // worked out, the note read again, then the question and the line.
    void edVendaKeyPress();

protected:
    // edition: the clothing edition's build of the entry by code.
    TfrmLancarItemNotaCompra(TNucleo& nucleo, const TdtmProduto::DocKey& key, int productMode, QWidget* parent, bool edition);
    void registerLine(const std::optional<QString>& ncm);
    bool m_edition = false;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void recomputeTotal();
    void clearProduct();
    // The box the refusal returns to.
    void back(QLineEdit* box);
    QList<QLineEdit*> m_order;

private:
    PurchaseItemEntry m_rules;
    int m_productMode;
    int m_written = 0;
};

class TfrmLancarItemCompraFracionada : public TfrmLancarItemNotaCompra {
    Q_OBJECT
public:
    TfrmLancarItemCompraFracionada(TNucleo& nucleo, const TdtmProduto::DocKey& key, int productMode, QWidget* parent = nullptr);

    QLineEdit *edVolumes = nullptr, *edQtdpVolumes = nullptr, *edCustoVolume = nullptr;

    void edCodigoKeyPress() override;
    bool volumesExit(QLineEdit* box);
    bool edCustoVolumeExit();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};

class TfrmCalcCustoMedio : public QDialog {
    Q_OBJECT
public:
    TfrmCalcCustoMedio(PurchaseNote& note, QWidget* parent = nullptr);

    const purchase::AverageCost& result() const { return m_cost; }

    QLineEdit *edAtualEst = nullptr, *edCustoEst = nullptr, *edTotCusEst = nullptr, *edAtualNF = nullptr, *edCustoNF = nullptr,
              *edTotCusNF = nullptr, *edAtualMed = nullptr, *edCustoMed = nullptr, *edTotCusMed = nullptr;
    QPushButton* cmdsalvar = nullptr;

    // "&Gravar Custo".
    void cmdsalvarClick();

private:
    PurchaseNote& m_note;
    purchase::AverageCost m_cost;
};
