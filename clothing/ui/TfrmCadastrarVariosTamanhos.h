#pragma once
// "CADASTRAR GRADE": the sizes of the register's current model typed at once
// (up to twenty), with one set of prices, fiscal codes and rates, a stock
// location and three flags. Enter walks the fields; Enter in the CSOSN
// writes one product per size typed and its stock row in every store, then
// closes. Esc in the sizes, the purchase price, the margin and the fiscal
// fields closes without writing; F2 in the fiscal fields toggles their lock.

#include <QDialog>
#include <QList>

class ClothingCatalogue;
class QCheckBox;
class QLineEdit;
class QToolButton;
class TDmProd;
class TNucleo;
class TdtmProduto;

class TfrmCadastrarVariosTamanhos : public QDialog {
    Q_OBJECT
public:
    TfrmCadastrarVariosTamanhos(TNucleo& nucleo, ClothingCatalogue& catalogue, TdtmProduto& produto, TDmProd& dmProd,
                                QWidget* parent = nullptr);

    // The register's current line (a row of dmProd's tblinha) and model: its
    // reference and colour, and the line's NCM.
    void SetModel(const QString& line, const QString& reference, const QString& colour, const QString& lineNcm);

    QLineEdit* edTam(int i) const { return m_sizes.value(i - 1); }
    QLineEdit* field(const QString& name) const;
    QCheckBox* cbFracionado = nullptr;
    QCheckBox* cbServico = nullptr;
    QCheckBox* cbPromocao = nullptr;
    QToolButton* sbMargem = nullptr;
    bool fiscalLocked() const;
    // The bar codes the last save wrote.
    QStringList created() const { return m_created; }

    // The handlers, as the keys and focus changes run them.
    bool edCompraExit();
    bool edVendaExit();
    bool edAtacadoExit();
    void edMargemExit();
    bool NCMExit();
    void sbMargemClick();
    // Enter in CSOSN; false when refused (nothing written).
    bool CSOSNKeyPress();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QLineEdit* addEdit(const QString& name, int maxLength);
    bool checkPrice(QLineEdit* e, bool refuseZero);
    void LoadNcmFiscalDefaults(const QString& ncm);
    void SetFiscalFieldsReadOnly(bool locked);
    void focusNext(QObject* from);

    TNucleo& m_nucleo;
    ClothingCatalogue& m_catalogue;
    TdtmProduto& m_produto;
    TDmProd& m_dmProd;
    QString m_line, m_reference, m_colour, m_lineNcm;
    QList<QLineEdit*> m_sizes;
    QList<QLineEdit*> m_order;   // the Enter key's order
    QList<QLineEdit*> m_fiscal;  // the eleven lockable fields
    QStringList m_created;
};
