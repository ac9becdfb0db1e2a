#pragma once
// The inventory windows over TdtmInventario: the list "LISTA DE
// INVENTÁRIOS" (TfrmListaInventario) with its keys, confirmation and
// reversal, and the counting screen "CONFERÊNCIA DE ESTOQUE"
// (TfrmContaProdutos) with its filters, collector import and exports.

#include "backoffice/stock/TdtmInventario.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QPushButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;

class TfrmContaProdutos : public QDialog {
    Q_OBJECT
public:
    TfrmContaProdutos(TNucleo& nucleo, TdtmInventario& inventory, const QString& system, const QString& user,
                      const QString& company, const QString& number, QWidget* parent = nullptr);

    // Opens the inventory of the two fields, or numbers a new one.
    void OpenInventory();
    void Atualiza_Totais();
    // Enter in the code field.
    void CountReading();
    void ImportCollector(const QString& file);
    // The print set-up's answer (3: page printer; any other the text list).
    std::function<int()> askPrintType;
    // F12's workbook opened once written (the desktop's program for it);
    // false when it could not be opened
    std::function<bool(const QString& path)> openFile;
    // F5's product filter in counting mode (TfrmFiltroInventario, shown
    // modally; tests replace it): the bar code chosen there, empty when it
    // was left without a choice.
    std::function<QString()> chooseFromCatalogue;
    // "&Limpar": after its question the pending inventory's lines go, with
    // the audit row, and the inventory is opened again.
    void ClearInventory();

    QComboBox *cbEmpresas = nullptr, *cbInvAnterior = nullptr;
    QPushButton *btnOKBase = nullptr, *btnLimparInv = nullptr;
    QLineEdit *edInventario = nullptr, *edQtd = nullptr, *edCodigo = nullptr;
    QLabel *lblData = nullptr, *lblResponsavel = nullptr;
    // "Itens", "Sistema", "Atual", "Diferença"
    QLabel *lblItens = nullptr, *lblSis = nullptr, *lblQtd = nullptr, *lblDif = nullptr;
    // "FILTRAR LISTAGEM", shown by F6 in the grid
    QGroupBox* pnlFiltro = nullptr;
    QPushButton *btnConfirmarFiltro = nullptr, *btnCancelarFiltro = nullptr;
    QTableWidget* grdInv = nullptr;
    QCheckBox *cbNegativos = nullptr, *cbZerados = nullptr, *cbPositivos = nullptr, *cbExatos = nullptr, *cbDivergentes = nullptr,
              *cbSobrando = nullptr, *cbFaltando = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;

private:
    QString company() const;
    // F5 in the fields and in the grid: the products chosen in the filter
    // brought into the count; the code chosen.
    QString addFromCatalogue();
    QString number() const;
    inventory::LineFilter filter() const;
    bool gridKey(int key);
    // A counted quantity (column 3) or an observation (column 7) typed in a
    // row: written, the lines read again.
    void postEdit(int row, int column, const QString& text);
    void saveHeader();
    void exportSheet();
    // F9: the text-printer conference list in Temp/Invent.txt, sent on Yes.
    void printConference();
    void log(const QString& text);

    TNucleo& m_nucleo;
    TdtmInventario& m_inv;
    QString m_system, m_user;
    QDate m_date;
    QString m_lastCode;
    bool m_filling = false;
    int m_cellEnded = 0;   // the key that ended a cell's typing
};

// "FILTRO DE CADASTRO DE PRODUTOS": catalogue products brought into the
// current inventory one by one (Enter) or all that match (F2).
class TfrmFiltroInventario : public QDialog {
    Q_OBJECT
public:
    TfrmFiltroInventario(TdtmInventario& inventory, const QString& baseNumber, QWidget* parent = nullptr);

    void Search();
    void AddCurrent();
    void AddAll();
    // The bar code chosen last (empty after Esc in the grid).
    QString chosen() const { return m_chosen; }
    // The counting screen's refresh after a product was added (its code).
    std::function<void(const QString& code)> linesAdded;

    QLineEdit *txtLinha = nullptr, *txtTamanho = nullptr, *txtMarca = nullptr, *txtCor = nullptr, *txtDepartamento = nullptr,
              *txtReferencia = nullptr, *txtSetor = nullptr;
    QCheckBox *cbNegativos = nullptr, *cbZerados = nullptr, *cbPositivos = nullptr;
    QTableWidget* DBGrid1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    inventory::CatalogueFilter filter() const;

    TdtmInventario& m_inv;
    QString m_base, m_chosen;
};

class TfrmListaInventario : public QDialog {
    Q_OBJECT
public:
    TfrmListaInventario(TNucleo& nucleo, const QString& system, const QString& user, const QString& profile,
                        QWidget* parent = nullptr);

    void RefreshList();
    // Orders the list by a column (its title turns red, the previous one's
    // blue) and refreshes it.
    void SetListOrder(int column);
    void keyAction(int key);
    TdtmInventario& inventory() { return m_inv; }
    // Handed to the counting screens it opens.
    std::function<int()> askPrintType;
    // F8's "Salvar Contagem do Inventário": the file chosen, empty when given up
    std::function<QString()> chooseCountFile;
    // F9's workbook opened once written; false when it could not be opened
    std::function<bool(const QString& path)> openFile;

    QTableWidget* dbgrdListaInventarios = nullptr;
    QLabel* lblFiltro = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool allowed(const QString& right, const QString& heading);
    // Makes the inventory of that number (and company, when given) current.
    void moveTo(const QString& number, const QString& company);
    void confirm(const QSqlRecord& r);
    void reverse(const QSqlRecord& r);

    TNucleo& m_nucleo;
    TdtmInventario m_inv;
    QString m_system, m_user, m_profile;
};

// "FILTRO DE INVENTÁRIOS" over the list's state.
class TfrmFiltroListaInventarios : public QDialog {
    Q_OBJECT
public:
    TfrmFiltroListaInventarios(TNucleo& nucleo, inventory::ListState& state, QWidget* parent = nullptr);
    void accept() override;

    QCheckBox *ckbCriacao = nullptr, *ckbInventario = nullptr, *cbEmpresa = nullptr, *cbConfirmada = nullptr,
              *ckbPendente = nullptr, *ckbConfirmacao = nullptr, *ckbResponsavel = nullptr;
    QLineEdit *edData1 = nullptr, *edData2 = nullptr, *edtInventario = nullptr, *edtResponsavel = nullptr;
    QComboBox* cmbEmpresa = nullptr;

private:
    inventory::ListState& m_state;
};

// "PESQUISA DE INVENTÁRIOS": headers by number, first day and company name;
// Enter on a row narrows the list to that inventory's day.
class TfrmPesquisaInventarios : public QDialog {
    Q_OBJECT
public:
    TfrmPesquisaInventarios(TdtmInventario& inventory, inventory::ListState& state, QWidget* parent = nullptr);
    void Search();
    // The chosen header's number, date and company, once Enter was pressed on it.
    std::optional<QSqlRecord> chosen() const { return m_chosen; }

    QLineEdit *edtInventario = nullptr, *edData = nullptr, *edEmpresa = nullptr;
    QTableWidget* grid = nullptr;
    QLabel* lblTotal = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TdtmInventario& m_inv;
    inventory::ListState& m_state;
    QList<QSqlRecord> m_rows;
    std::optional<QSqlRecord> m_chosen;
};
