#pragma once
// The size-grid item entry of the sale note (F4 in the note's items when
// config.ini [Marlune] Produto is 1): a model of the clothing catalogue
// (its line, reference and colour), a size grade (tbGrades, the "..."
// beside it opens the grade register) and a quantity for each size of the
// grade. "&OK" adds one line per size with a quantity: the model's product
// of that size at the store's prices, through the item entry
// (itementry::ItemEntry::EnterQuantities), all sizes or none.

#include "backoffice/stock/products/ItemEntry.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TNucleo;
class TdtmProduto;

namespace salenote::texts {
inline const QString GradeTitle = QStringLiteral("LANÇAMENTO DE ITENS POR GRADE");
inline const QString LineNotFound = QStringLiteral("LINHA NÃO CADASTRADA");
inline const QString ModelNotFound = QStringLiteral("MODELO NÃO CADASTRADO PARA ESTA LINHA, REFERÊNCIA E COR");
inline const QString GradeNotFound = QStringLiteral("GRADE NÃO CADASTRADA");
inline const QString NoQuantity = QStringLiteral("INFORME A QUANTIDADE DE PELO MENOS UM TAMANHO DA GRADE");
inline QString SizeNotFound(const QString& size)
{
    return QStringLiteral("O TAMANHO ") + size + QStringLiteral(" NÃO ESTÁ CADASTRADO PARA ESTE MODELO");
}
} // namespace salenote::texts

class TfrmItensNotasdeVenda : public QDialog {
    Q_OBJECT
public:
    // target: the saved note (its store, number and date).
    TfrmItensNotasdeVenda(TNucleo& nucleo, const itementry::ItemEntry::Target& target, QWidget* parent = nullptr);
    ~TfrmItensNotasdeVenda() override;

    // The grade "...": shows the size-grade register (set by the program).
    std::function<void(QWidget* parent)> showSizeGrades;
    // Called after the lines were written, with each bar code.
    std::function<void(const QString& barcode)> entered;

    // Enter in "LINHA": its caption, or the refusal (false).
    bool LookUpLine();
    // Enter in "GRADE": the twenty labels (the boxes of positions without a
    // size are closed), or the refusal (false).
    bool LoadGrade();
    // "&OK": true when the lines were written.
    bool Ok();
    // The sum of the twenty boxes ("QTD. TOTAL").
    void ShowTotal();

    QLineEdit *edLinha = nullptr, *edRef = nullptr, *edCor = nullptr, *edGrade = nullptr;
    QLabel *lblLinha = nullptr, *lblTotal = nullptr;
    QPushButton *btnGrade = nullptr, *btnOk = nullptr, *btnSair = nullptr;
    std::array<QLabel*, 20> lblTam{};
    std::array<QLineEdit*, 20> edTam{};

private:
    // The refusal named, the box focused.
    bool refuse(const QString& text, QLineEdit* box);

    TNucleo& m_nucleo;
    std::unique_ptr<TdtmProduto> m_produto;
    itementry::ItemEntry::Target m_target;
    QStringList m_sizes;
};
