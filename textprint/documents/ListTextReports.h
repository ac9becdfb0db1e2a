#pragma once
// The management lists in text mode (UConstrutor_Rel_Dos): the stock report
// (the products' and the clothing edition's stock rows), the price table and
// the rankings (salespeople, customers, replenishment, departments, brands,
// manufacturers). Each reads a result set the calling screen has filled,
// writes a paged, condensed file in the program folder's Temp and offers to
// send it to the text printer.
//
// The line builders are apart from the file so that a list can be read
// before it is written; the Print routines write the file, close the wait
// window and ask the question.

#include "core/RowSet.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class TNucleo;

namespace textdocs {

// What the lists read of the settings.
struct ListSettings {
    QString tradeName;        // the company's trade name
    int pageLength = 31;      // GeralImpressoraLinhasporPagina
    bool columns80 = true;    // checkoutColuna: 80 columns, else the 40-column roll
    bool attendance = false;  // the program's module is "ATENDIMENTO"
    QDateTime printedAt;      // date and time of the page headers
};
ListSettings ReadListSettings(TNucleo& nucleo);

// The files in the program folder's Temp.
inline const QString StockReportFile = QStringLiteral("Estoq.txt");
inline const QString PriceTableFile = QStringLiteral("Precos.txt");
inline const QString RankingFile = QStringLiteral("RankVend.txt");

// The lines of the files, without their line ends (a page break is the
// line holding the form feed alone).
QStringList StockReportLines(const RowSet& rows, const QString& title, const ListSettings& s);
QStringList PriceTableLines(const RowSet& rows, const QString& title, const ListSettings& s);
// The title chooses the ranking: "RANKING DE VENDEDORES" (qRankVend),
// "RANKING DE CLIENTES" (qRankClientes), "REPOSIÇÃO DE PRODUTOS",
// "RANKING DE DEPARTAMENTOS", "RANKING DE MARCAS", "RANKING DE
// FABRICANTES" (qRankProdutos); any other gives no line.
QStringList RankingLines(const RowSet& rows, const QString& title, const QString& subtitle, const QString& dateFrom,
                         const QString& dateTo, const QString& salesperson, const ListSettings& s);

class ListTextReports {
public:
    explicit ListTextReports(TNucleo& nucleo);

    // Both stock reports write Estoq.txt and ask "Deseja Imprimir
    // Relatório Agora?"; the price table writes Precos.txt and asks
    // "Deseja Imprimir Tabela Agora?". Each is sent to the text printer,
    // never over a file already at the target.
    void PrintStockReport(const RowSet& sp_Itens_Estoque, const QString& title);
    void PrintApparelStockReport(const RowSet& sp_Itens_Estoque_Vestrane, const QString& title);
    void PrintPriceTable(const RowSet& qrTabela_Preco, const QString& title);
    // RankVend.txt, sent to the workstation's portaImpressora after the
    // question; the text printer's path stays what it was.
    void PrintRanking(const RowSet& rows, const QString& title, const QString& subtitle, const QString& dateFrom,
                      const QString& dateTo, const QString& salesperson);

private:
    // To the port given, else to the text printer's path.
    void write(const QString& fileName, const QStringList& lines, const QString& question, const QString& port = QString());
    TNucleo& m_nucleo;
};

}  // namespace textdocs
