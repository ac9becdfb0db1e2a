#pragma once
// The purchase orders list (screens 11 and 1011), the order editor with its
// plain and size-grid lines, the item dialogs, the four suggestion lists
// and the orders report dialog.

#include "backoffice/purchasing/PurchaseOrderPrintouts.h"
#include "backoffice/stock/ui/StockDocumentWindows.h"

#include <QDialog>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QMenu;
class QTableWidget;
class TNucleo;

class TfrmPedidosdeCompra : public QDialog {
    Q_OBJECT
public:
    // `current`: the list's row (null: a new order); productMode 1 shows the
    // size grid.
    TfrmPedidosdeCompra(TNucleo& nucleo, int productMode, const QString& user, const QSqlRecord* current, QWidget* parent = nullptr);
    // "&Salvar": false (with the box) when a date is not valid.
    bool save();
    void Ativa_Consulta_ItensPedidosCompra();
    void Atualiza_Total_Pedido();
    void Atualiza_Total_Percentual_Pedido();
    purchaseorders::Header header() const;
    QString number() const { return m_number; }
    // Shows one of the suggestion lists (0 shortages, 1 replenishment, 2 zero
    // stock, 3 suggestion) over this order.
    void openSuggestions(int kind);
    void print();
    purchaseorders::PurchaseOrders& orders() { return m_orders; }
    // The workstation writes numbers with the point (GeralPadraoConfigWin).
    bool usFormat() const;
    // F2 on a line (and INS on the size grid): the item dialog of the
    // grid's kind, then the lines again.
    void editLine();

    QComboBox *cbemp = nullptr, *cbforn = nullptr, *cbTransp = nullptr;
    QLineEdit *edEmbarque = nullptr, *edTransporte = nullptr, *edNumpedForn = nullptr, *edData = nullptr, *edPrevisao = nullptr,
              *edObservacao = nullptr;
    std::array<QLineEdit*, 9> edPrazo{};
    QLineEdit *edFrete = nullptr, *edPFrete = nullptr, *edDesc1 = nullptr, *edPDesc1 = nullptr, *edDesc2 = nullptr,
              *edPDesc2 = nullptr, *edDesc3 = nullptr, *edPDesc3 = nullptr;
    QLabel *lblNumero = nullptr, *lblItens = nullptr, *lblQtd = nullptr, *lblTabela = nullptr, *lblTotal = nullptr;
    QTableWidget* grid = nullptr;
    // "Faltas", "Reposição de Vendas", "Zerados", "Sugestão" (plain grid only)
    QMenu* PopupMenu1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr;

    // The "..." buttons' registers (1001 company, 1003 supplier, 1004
    // carrier) through the menu dispatcher; the size-grid dialog's grade
    // "..." shows the size-grade register. Both come from the list.
    std::function<void(int screen)> openScreen;
    std::function<void(QWidget* parent)> showSizeGrades;
    // The size-grid dialog's lookups, as its fields' Enter runs them:
    // "LINHA" (false, with its box, when the code is not a known line; the
    // caption otherwise) and "GRADE" (the twenty size labels).
    bool lookUpLine(QLineEdit* line, QLabel* caption);
    QStringList gradeLabels(const QString& grade);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void postLine(int row);
    void openRegister(int screen, QComboBox* box, const QString& sql);

    TNucleo& m_nucleo;
    purchaseorders::PurchaseOrders m_orders;
    int m_mode;
    QString m_user, m_number, m_loaded;
    QList<QSqlRecord> m_lines;
    bool m_filling = false;
};

// The plain dialog: an existing line's code, description, reference,
// price, quantity and discount. Enter in "DESC.(%)" shows the total, Enter
// in "VALOR TOTAL" writes the line and closes; Esc closes writing nothing.
class TfrmItensPedidodeCompra : public QDialog {
    Q_OBJECT
public:
    TfrmItensPedidodeCompra(TfrmPedidosdeCompra& editor, const QSqlRecord& line, QWidget* parent = nullptr);
    // The total of the fields (false, with the box, when a value is not a
    // number), shown in "VALOR TOTAL".
    bool ComputeTotal();
    // Writes the line and closes; false (with the box) when refused.
    bool Write();

    QLineEdit *edCodprd = nullptr, *edDesprd = nullptr, *edReffab = nullptr, *edPrccom = nullptr, *edQtdped = nullptr,
              *edDescItem = nullptr, *edPrcTotal = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TfrmPedidosdeCompra& m_editor;
    int m_item = 0;
};

// The size-grid dialog: a line described by reference, colour, materials
// and grade, its quantity typed per size. Enter in the price and in the
// sizes recomputes quantity and total; Enter in the twentieth size writes
// the line and closes.
class TfrmItensPedidodeCompraVestrane : public QDialog {
    Q_OBJECT
public:
    // `line` empty: a new line.
    TfrmItensPedidodeCompraVestrane(TfrmPedidosdeCompra& editor, const QSqlRecord& line, QWidget* parent = nullptr);
    bool ComputeTotal();
    bool Write();

    QLineEdit *edLinha = nullptr, *edReffab = nullptr, *edCodGrade = nullptr, *edPrccom = nullptr, *edDescItem = nullptr,
              *edQtdped = nullptr, *edPrcTotal = nullptr;
    std::array<QLineEdit*, 6> descriptors{};   // COR, MATERIAL, SOLADO, PALMILHA, COR FORRO, TALONEIRA
    std::array<QLineEdit*, 20> sizes{};
    std::array<QLabel*, 20> sizeLabels{};
    QLabel* lblLinha = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QString, 20> typedSizes() const;

    TfrmPedidosdeCompra& m_editor;
    int m_item = 0;
};

// "Faltas", "Reposição de Vendas", "Zerados", "Sugestão".
class TfrmSugestaoPedido : public QDialog {
    Q_OBJECT
public:
    TfrmSugestaoPedido(TNucleo& nucleo, int kind, const purchaseorders::Header& order, QWidget* parent = nullptr);
    void read();
    // Enter: the current candidate; F2: every candidate (the suggestion list
    // skips proposals of 0); true when lines were written.
    bool addCurrent();
    bool addAll();
    void dismissCurrent();
    int rowCount() const;

    QLineEdit *edLinha = nullptr, *edRef = nullptr, *edMarca = nullptr, *edFabricante = nullptr, *edTamanho = nullptr,
              *edCor = nullptr, *edDepto = nullptr, *edSetor = nullptr, *edInicio = nullptr, *edFim = nullptr,
              *edCobertura = nullptr, *edMaximo = nullptr;
    QTableWidget* grid = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool write(const purchaseorders::Candidate& c);

    TNucleo& m_nucleo;
    purchaseorders::PurchaseOrders m_orders;
    int m_kind;
    purchaseorders::Header m_order;
    QList<purchaseorders::Candidate> m_rows;
    QList<QSqlRecord> m_shortageKeys;
    QString m_relocate;   // the product the next reading goes to
};

class TfrmDlgRelPedidosCompra : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDlgRelPedidosCompra(TNucleo& nucleo, QWidget* parent = nullptr);
    // "&Ok": the listing of the chosen kind, or the box when nothing is found.
    void okClicked();
    purchaseorders::Listing last;

    QComboBox *cbEmpresa = nullptr, *cbFornecedor = nullptr;
    QLineEdit *edDe = nullptr, *edAte = nullptr;
    QRadioButton *rbGeral = nullptr, *rbEmpresa = nullptr, *rbFornecedor = nullptr, *rbAmbos = nullptr;
    // tests skip the preview
    bool preview = true;
    // How the dialog was opened: 1 from the order list's F3; in 3 the
    // clothing edition refuses a period starting before today.
    int screenMode = 1;

private:
    TNucleo& m_nucleo;
};

class TfrmListaPedidosCompra : public DocumentListWindow {
    Q_OBJECT
public:
    TfrmListaPedidosCompra(TNucleo& nucleo, int productMode, const QString& user, const QString& profile, QWidget* parent = nullptr);
    bool gridKey(int key) override;
    // F6's "FILTRO PEDIDOS": period, supplier ("FORNEC.") and company; an
    // open period ends on 31/12/2050 whatever the date order.
    static DocumentFilterKind FilterKind();
    // F5's "PESQUISA DE PEDIDOS DE COMPRA": number, date and supplier.
    static TfrmPesquisaDocumentos::Kind SearchKind();
    // How the editor is shown (the shell adds its item picker and screens).
    std::function<void(QWidget* parent, const QSqlRecord* current)> runEditor;
    // Handed to the editor (see TfrmPedidosdeCompra).
    std::function<void(int screen)> openScreen;
    std::function<void(QWidget* parent)> showSizeGrades;

protected:
    QList<QSqlRecord> read() override;
    QString keyOf(const QSqlRecord& r) const override;
    QStringList cells(const QSqlRecord& r) const override;
    void sortBy(int column) override;

private:
    bool allowed(const QString& right);

    purchaseorders::PurchaseOrders m_orders;
    int m_mode;
    QString m_user, m_profile;
};
