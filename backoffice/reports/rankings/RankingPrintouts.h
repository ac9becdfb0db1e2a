#pragma once
// The rankings on paper (UConstrutor_Rel_Win): the 40-column rolls of the
// seller, customer and group rankings, printed at once on the roll printer
// as many times as the print set-up's copies; the A4 sheets of the seller,
// customer and group rankings and of the store replenishment list, shown in
// the preview after the printer choice. Each routine fills the company,
// period and kind captions of its layout.

#include "core/RowSet.h"
#include "report/Bands.h"

#include <QString>

class TNucleo;

namespace rankingprint {

// The layouts by name, over a data set.
report::Layout SellerRanking40(const report::DataSet& qRankVend);      // TfrmRelRankVendedores40
report::Layout CustomerRanking40(const report::DataSet& qRankClientes);  // TfrmRelRankClientes40
report::Layout GroupRanking40(const report::DataSet& qRankProdutos);    // TfrmRelRank40
report::Layout GroupRanking80(const report::DataSet& qRankProdutos);    // TfrmRelRank80
report::Layout SellerRankingA4(const report::DataSet& qRankVend);       // TfrmRelRankVendedores
report::Layout CustomerRankingA4(const report::DataSet& qRankClientes); // TfrmRelRankClientes
report::Layout Replenishment80(const report::DataSet& qrReposicao);     // TfrmRelReposicaoProduto80

class RankingPrintouts {
public:
    explicit RankingPrintouts(TNucleo& nucleo);

    // lblEmpresa: the trade name and " (" + store + ")"; lblPeriodo:
    // "Período: " + start + " até " + end.
    void PrintSellerRanking40(const RowSet& qRankVend, const QString& store, const QString& start, const QString& end);
    void PrintCustomerRanking40(const RowSet& qRankClientes, const QString& store, const QString& start, const QString& end);
    // width 40: the roll; 80: the A4 sheet in the preview; lblTipo the kind caption.
    void PrintGroupRanking(const RowSet& qRankProdutos, const QString& store, const QString& start, const QString& end, int width,
                           const QString& kindCaption);
    // qrlblTitulo, qrlblPeriodo and qrLblEmpresa (the legal name).
    void PreviewSellerRanking(const RowSet& qRankVend, const QString& title, const QString& period);
    void PreviewCustomerRanking(const RowSet& qRankClientes, const QString& title, const QString& period);
    // Only width 80 prints; lblTotalItens "Resumo GERAL: " + rows.
    void PreviewReplenishment80(const RowSet& qrReposicao, const QString& store, const QString& start, const QString& end, int width,
                                int rows);

private:
    TNucleo& m_nucleo;
};

}  // namespace rankingprint
