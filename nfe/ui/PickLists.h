#pragma once
// The NF-e issuer's small modal windows: the three pick-lists (issuer,
// recipient, carrier) that hand a code back, and the tax adjustment that
// sets the tax codes and rates of every item of the note at once.

#include "nfe/NFeEntry.h"
#include "nfe/TdmNFe.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace nfeui {

// A pick-list: filter boxes (upper-case), a grid over one query, the
// chosen code. Enter in a filter moves on, in the last runs the query
// again; Enter in the grid keeps the row's code and closes; Esc closes with
// no code.
class TfrmListaCadastro : public QDialog {
    Q_OBJECT
public:
    struct Column {
        const char* field;
        const char* title;
    };
    using Query = std::function<RowSet(const QStringList& filters)>;
    TfrmListaCadastro(const QString& objectName, const QString& title, const QList<const char*>& filterNames,
                      const QStringList& filterCaptions, const QList<Column>& columns, const QString& codeField,
                      const QString& hint, Query query, QWidget* parent = nullptr);

    QList<QLineEdit*> filters;
    QTableWidget* grid = nullptr;
    QString chosenCode;
    // Runs the query with the filters as typed.
    void Search();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QList<Column> m_columns;
    QString m_codeField;
    Query m_query;
    RowSet m_rows;
};

// "LISTA EMISSOR", "LISTA DESTINATÁRIO", "LISTA TRANSPORTADOR".
TfrmListaCadastro* NewIssuerList(nfe::TdmNFe& dm, QWidget* parent);
TfrmListaCadastro* NewRecipientList(nfe::TdmNFe& dm, QWidget* parent);
TfrmListaCadastro* NewCarrierList(nfe::TdmNFe& dm, QWidget* parent);
// Creates the list, shows it modally and frees it; the chosen code (empty
// when left with Esc). Tests answer it through `pickListAnswer`.
QString PickCode(TfrmListaCadastro* list);
extern std::function<QString(TfrmListaCadastro&)> pickListAnswer;

// "AJUSTE DE TRIBUTAÇÃO": the first item's codes and rates shown; "&OK"
// writes them to every item, "&SAIR" closes with no change.
class TfrmAjusteTributacao : public QDialog {
    Q_OBJECT
public:
    // usFormat: the parameter GeralPadraoConfigWin (the decimal point).
    TfrmAjusteTributacao(nfe::TdmNFe& dm, bool usFormat, QWidget* parent = nullptr);
    QLineEdit *edCSTorigem = nullptr, *edCSTicms = nullptr, *edCSTIpi = nullptr, *edCSTPis = nullptr, *edCSTCofins = nullptr;
    QLineEdit *edICMS = nullptr, *edIPI = nullptr, *edPIS = nullptr, *edCofins = nullptr, *edCsosn = nullptr;
    QPushButton *btnOK = nullptr, *btnSair = nullptr;
    // "&OK": false (nothing changed, the dialog stays) when a rate is not a number.
    bool Apply();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    nfe::TdmNFe& m_dm;
    bool m_usFormat;
};

// "PESQUISA DE PRODUTOS": the catalogue searched by the filters (Enter on a
// stock box runs it), F2 adds every row found to the note and closes, F7
// shows or hides the stores' grid, Esc and a double-click close.
class TfrmPesquisaProduto : public QDialog {
    Q_OBJECT
public:
    // The caller's note: its number, series and movement code, and the
    // context of its CFOP.
    TfrmPesquisaProduto(nfe::NFeEntry& rules, const QString& number, const QString& series, const QString& movement,
                        const nfe::CfopContext& context, QWidget* parent = nullptr);
    QLineEdit *txtCod_Produto = nullptr, *txtLinha = nullptr, *txtRef = nullptr, *txtCor = nullptr, *txtTamanho = nullptr,
              *txtMarca = nullptr, *txtDepto = nullptr, *txtSetor = nullptr, *txtPreco = nullptr;
    QCheckBox *ckNegativos = nullptr, *ckZerados = nullptr, *ckPositivos = nullptr;
    QTableWidget* dbgprodutos = nullptr;
    QTableWidget* grdFiliais = nullptr;
    QLabel *lblMarca = nullptr, *lblDepartamento = nullptr, *lblEndereco = nullptr;
    void pesquisar();
    // F2: the rows added; the window closes.
    void AddItems();
    int added() const { return m_added; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showRow(int row);
    nfe::NFeEntry& m_rules;
    QString m_number, m_series, m_movement;
    nfe::CfopContext m_context;
    RowSet m_rows;
    int m_added = 0;
};

} // namespace nfeui
