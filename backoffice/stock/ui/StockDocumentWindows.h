#pragma once
// The production orders (screen 1009), cargo manifests (47) and
// requisitions (37) lists with their editors, and the search and filter
// dialogs the three lists share.

#include "backoffice/stock/ProductionOrders.h"
#include "backoffice/stock/StockDocuments.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QSqlRecord>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QLineEdit;
class QTableWidget;
class TNucleo;
namespace report {
struct Document;
}

// The state a list keeps while it is open: the period texts, the name
// filters, the order clause and the document to find again.
struct DocumentListState {
    QString start, end, supplier, company, order, relocate;
    int sortedColumn = 0;
    // The current month of today, "01/mm/yyyy" to its last day.
    static DocumentListState currentMonth(const QString& order);
    QDate from() const;
    QDate to() const;
};

// What a list's filter dialog is: its name and title, whether it has the
// supplier box (and its caption), and whether its open period ends on
// "12/31/2050" when the workstation writes dates month first (the cargo
// manifests' filter does; the others keep "31/12/2050").
struct DocumentFilterKind {
    QString name, title;
    bool supplierBox = false;
    QString supplierCaption = QStringLiteral("FORNECEDOR");
    bool monthFirstOpenEnd = false;
};

// "FILTRO DE ...": the period and the company (and supplier) texts.
class TfrmFiltroDocumentos : public QDialog {
    Q_OBJECT
public:
    TfrmFiltroDocumentos(const QString& title, DocumentListState& state, bool supplierBox, bool usFormat, QWidget* parent = nullptr,
                         const QString& supplierCaption = QStringLiteral("FORNECEDOR"));
    TfrmFiltroDocumentos(const DocumentFilterKind& kind, DocumentListState& state, bool usFormat, QWidget* parent = nullptr);
    void okClicked();
    bool filterActive() const { return m_active; }

    QLineEdit *edData1 = nullptr, *edData2 = nullptr, *edEmpresa = nullptr, *edFornecedor = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DocumentListState& m_state;
    bool m_active = false;
    bool m_us = false;
    bool m_monthFirstOpenEnd = true;
    class QCheckBox *m_data = nullptr, *m_company = nullptr, *m_supplier = nullptr;
};

// "PESQUISA DE ...": three fields, the results; Enter on a result chooses it.
class TfrmPesquisaDocumentos : public QDialog {
    Q_OBJECT
public:
    using Query = std::function<QList<QSqlRecord>(const QString& number, const QDate& from, const QString& text)>;
    struct Column {
        QString field, title;
        bool money = false;
        bool date = false;   // shown dd/mm/yyyy on both engines
    };
    TfrmPesquisaDocumentos(const QString& title, const QStringList& captions, const QList<Column>& columns, Query query,
                           QWidget* parent = nullptr);
    // What a list's search dialog is: its name, title, the captions of its
    // three fields and its result columns.
    struct Kind {
        QString name, title;
        QStringList captions;
        QList<Column> columns;
    };
    TfrmPesquisaDocumentos(const Kind& kind, Query query, QWidget* parent = nullptr);
    void search();
    std::optional<QSqlRecord> chosen() const { return m_chosen; }

    QLineEdit *edNumero = nullptr, *edData = nullptr, *edTexto = nullptr;
    QTableWidget* grid = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<Column> m_columns;
    Query m_query;
    QList<QSqlRecord> m_rows;
    std::optional<QSqlRecord> m_chosen;
};

// The search (F5) and filter (F6) dialogs of the production orders, cargo
// manifests and requisitions lists.
struct DocumentDialogs {
    TfrmPesquisaDocumentos::Kind search;
    DocumentFilterKind filter;
    static const DocumentDialogs& productionOrders();
    static const DocumentDialogs& manifests();
    static const DocumentDialogs& requisitions();
};

// A list screen's grid, legend and filter label, and the relocating refresh.
class DocumentListWindow : public QDialog {
    Q_OBJECT
public:
    DocumentListWindow(TNucleo& nucleo, const QString& objectName, const QString& title, const QString& legend,
                       const QStringList& titles, QWidget* parent);
    // Runs the key as the list's grid does; true when it was the list's.
    virtual bool gridKey(int key) = 0;
    const QSqlRecord* current() const;
    void refresh();
    DocumentListState& state() { return m_state; }
    QTableWidget* grid = nullptr;
    QLabel* lblFiltro = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual QList<QSqlRecord> read() = 0;
    virtual QString keyOf(const QSqlRecord& r) const = 0;
    virtual QStringList cells(const QSqlRecord& r) const = 0;
    virtual QColor colourOf(const QSqlRecord& r) const;
    virtual void sortBy(int column) = 0;
    void remember();
    void setFilterLabel(bool active);
    // F6: the filter dialog over the list's state, then the list read again.
    void runFilter(const DocumentFilterKind& kind);
    // F4's question ("Confirmação de Nota"); yes confirms a copy of the row
    // (a refusal shown) and reads the list again.
    void confirmAsked(const QSqlRecord& row, const std::function<void(const QSqlRecord&)>& confirm);
    // F5, the list's search over the query (the list takes the document
    // chosen there, if any), then the list read again; F6, its filter. True
    // when the key was one of them.
    bool dialogKey(int key, const DocumentDialogs& dialogs, TfrmPesquisaDocumentos::Query query,
                   const std::function<void(const QSqlRecord&)>& chosen);

    TNucleo& m_nucleo;
    DocumentListState m_state;
    QList<QSqlRecord> m_rows;
};

// ---------------------------------------------------------------- production

class TfrmOrdemProducao : public QDialog {
    Q_OBJECT
public:
    // `current`: the list's row in edit mode (null: a new order).
    TfrmOrdemProducao(TNucleo& nucleo, int productMode, const QString& user, const QSqlRecord* current, QWidget* parent = nullptr);
    bool lookUpProduct();
    bool RefreshKitItems();
    void Ativa_Consulta_ItensPCP();
    bool save();
    void print(bool cost, bool sale);
    const QString& number() const { return m_number; }

    QLineEdit *edDtaPCP = nullptr, *edCodprd = nullptr, *edQtdPr = nullptr, *edUndPrd = nullptr;
    QLabel *lblTitulo = nullptr, *lblProduto = nullptr, *lblNumPCP = nullptr, *lblTotCompra = nullptr, *lblTotVenda = nullptr;
    QTableWidget* dbgrd1 = nullptr;
    // "&Imprimir"'s menu: cost only, sale only, both
    QMenu* MenuImprimir = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TNucleo& m_nucleo;
    production::ProductionOrders m_orders;
    QString m_user, m_number;
    bool m_new = true;
    QList<QSqlRecord> m_items;
};

class TfrmListaOrdemProducao : public DocumentListWindow {
    Q_OBJECT
public:
    TfrmListaOrdemProducao(TNucleo& nucleo, int productMode, const QString& user, QWidget* parent = nullptr);
    bool gridKey(int key) override;
    // The print menu's choice: 0 cost only, 1 sale only, 2 both (the
    // shell's menu; tests answer it).
    std::function<int()> askPrintColumns;

protected:
    QList<QSqlRecord> read() override;
    QString keyOf(const QSqlRecord& r) const override;
    QStringList cells(const QSqlRecord& r) const override;
    QColor colourOf(const QSqlRecord& r) const override;
    void sortBy(int column) override;

private:
    production::ProductionOrders m_orders;
    int m_mode;
    QString m_user;
};

// ---------------------------------------------------------------- requisitions

class TfrmListaRequisicao : public DocumentListWindow {
    Q_OBJECT
public:
    TfrmListaRequisicao(TNucleo& nucleo, QWidget* parent = nullptr);
    bool gridKey(int key) override;
    // F2 on a confirmed requisition: the note-lines viewer (the shell's).
    std::function<void(QWidget* parent, const QSqlRecord& requisition)> showItems;

protected:
    QList<QSqlRecord> read() override;
    QString keyOf(const QSqlRecord& r) const override;
    QStringList cells(const QSqlRecord& r) const override;
    QColor colourOf(const QSqlRecord& r) const override;
    void sortBy(int column) override;
};

// ---------------------------------------------------------------- manifests

// "PEDIDOS DE CLIENTES": the issued sale notes of the manifest's store that
// are on no manifest, listed by Enter in "Cliente"; any character key in
// the list takes the selected ones and closes.
class TfrmInsItemManifesto : public QDialog {
    Q_OBJECT
public:
    TfrmInsItemManifesto(TNucleo& nucleo, const QString& store, const QDate& day, QWidget* parent = nullptr);
    const QList<QSqlRecord>& chosen() const { return m_chosen; }

    QLineEdit *edInicio = nullptr, *edTermino = nullptr, *edPedido = nullptr, *edNF = nullptr, *edCliente = nullptr;
    QTableWidget* grid = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void list();
    bool take();
    TNucleo& m_nucleo;
    QString m_store;
    QList<QSqlRecord> m_available, m_chosen;
};

class TfrmManifestoCarga : public QDialog {
    Q_OBJECT
public:
    // `current`: the list's row (null: a new manifest); `readOnly` for a
    // confirmed one.
    TfrmManifestoCarga(TNucleo& nucleo, const QSqlRecord* current, bool readOnly, QWidget* parent = nullptr);
    bool save();
    void refreshNotes();
    // INS: the notes dialog; `pick` chooses among the available notes
    // (the dialog's selection; tests pass their own).
    void addNotes(const std::function<QList<QSqlRecord>(const QList<QSqlRecord>& available)>& pick = {});
    void deleteSelected();
    // F8 and F9 on the current line; "&Imprimir".
    void settleCurrent();
    void reverseCurrent();
    void print();
    manifests::Totals totals() const { return m_totals; }
    QString number() const { return m_number; }
    const QList<QSqlRecord>& notes() const { return m_notes; }

    // The supervisor's authorisation of F8 and F9 (RequestAccessPermission
    // with the right named); the preview of the printout.
    std::function<bool(const QString& right)> requestAccess;
    std::function<void(const report::Document&)> showReport;
    // The menu's screens by number, for the registers of the "..." buttons.
    std::function<void(int)> openScreen;
    // The settlement dialog of a line's receivable (instalment rows, first
    // one current); the back office's shell provides it.
    using Settlement = std::function<void(QWidget* parent, const QList<QSqlRecord>& instalments)>;
    static Settlement& settlement();

    QLineEdit *edDtaman = nullptr, *edHorman = nullptr, *edDtasai = nullptr, *edHorsai = nullptr;
    QComboBox *cbemp = nullptr, *cbTransportador = nullptr, *cbResponsavel = nullptr, *cbMotorista = nullptr;
    QPushButton *Button1 = nullptr, *Button3 = nullptr, *Button5 = nullptr, *btn1 = nullptr;
    QLabel *lblTitulo = nullptr, *lblCodman = nullptr, *edQtdpes = nullptr, *edQtdVol = nullptr, *edVlrped = nullptr;
    QTableWidget* grManifesto = nullptr;
    QPushButton* cmdprint = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDateTime emission() const;
    TNucleo& m_nucleo;
    QString m_number, m_company;
    QDateTime m_date;
    bool m_new = true, m_readOnly = false;
    QList<QSqlRecord> m_notes;
    manifests::Totals m_totals;
};

class TfrmListaManifestoCarga : public DocumentListWindow {
    Q_OBJECT
public:
    TfrmListaManifestoCarga(TNucleo& nucleo, QWidget* parent = nullptr);
    bool gridKey(int key) override;
    // Handed to the editor for its "..." buttons.
    std::function<void(int)> openScreen;

protected:
    QList<QSqlRecord> read() override;
    QString keyOf(const QSqlRecord& r) const override;
    QStringList cells(const QSqlRecord& r) const override;
    QColor colourOf(const QSqlRecord& r) const override;
    void sortBy(int column) override;
};
