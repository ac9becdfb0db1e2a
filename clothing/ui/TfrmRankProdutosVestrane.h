#pragma once
// The clothing edition's build of "RANKING DE PRODUTOS": the shared window
// without store and till (the workstation's own till, every store), with
// the sale hours, the sector and, for the replenishment list (kind 6), the
// seller; the ranking is vestrane::EditionRanking. Printing is the shared
// window's.

#include "backoffice/reports/rankings/ui/RankingWindows.h"

class TfrmRankProdutosVestrane : public rankingui::TfrmRankProdutos {
    Q_OBJECT
public:
    TfrmRankProdutosVestrane(TNucleo& nucleo, int kind, const QString& title, QWidget* parent = nullptr);

    QLineEdit* edHInicial = nullptr;
    QLineEdit* edHFinal = nullptr;
    QLineEdit* edSetor = nullptr;
    QLineEdit* edVendedor = nullptr;

    void run() override;
    // Leaving the seller box: five digits, or the warning and the box again.
    bool edVendedorExit();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int m_kindNumber;
};
