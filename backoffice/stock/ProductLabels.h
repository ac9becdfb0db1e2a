#pragma once
// Product labels ("TfrmEtiquetaProdutos") without widgets: the label list
// in the connection's work table tbEtiquetas1, the product lookup, and the
// label-printer output, which fills a text template of printer commands
// (EPL2, DPL or ZPL II) for every label and sends the exact bytes to the
// printer's device, a raw print queue or a file.

#include "backoffice/stock/ProductError.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/Money.h"

#include <QByteArray>
#include <QList>
#include <QSqlRecord>
#include <QString>

#include <optional>

class TNucleo;

class LabelError : public ProductError {
public:
    using ProductError::ProductError;
};

// The settings the labels read (config.ini, loaded at start-up).
struct LabelSettings {
    QString destination = QStringLiteral("Lpt1:");   // Orcamento/PATH_PRINT_CODEBAR
    int printKind = 0;                                // Orcamento/TP_PRINTER_CODEBAR: 0 label printer, 1 laser sheet
    int laserLayout = 0;                              // Marlune/tpEtiquetaLaser, 0 to 4
    int productCodeWidth = 0;                         // Marlune/Produto: 0 six digits, else ten
    QString programFolder;                            // holds Etiqueta/<model>.txt
};

class ProductLabels {
public:
    static QString ChooseCompanyText() { return QStringLiteral("VOCÊ PRECISA SELECIONAR UMA EMPRESA"); }
    static QString NotFoundText() { return QStringLiteral("PRODUTO NÃO LOCALIZADO"); }

    // Creates the work tables and reads the models and the stores; the first
    // store is the form's store.
    ProductLabels(TNucleo& nucleo, const LabelSettings& settings);
    // Drops the work tables.
    ~ProductLabels();
    ProductLabels(const ProductLabels&) = delete;
    ProductLabels& operator=(const ProductLabels&) = delete;

    // tbModelosEtiquetas, the default first; Empresas by code.
    const QList<QSqlRecord>& models() const { return m_models; }
    const QList<QSqlRecord>& stores() const { return m_stores; }
    void reloadModels();
    // The model list edited in place ("..." beside the model): a row posted
    // by its file name (the key: an empty one or longer than 10 characters
    // is refused, LabelError), inserted when the row is new, else updated
    // (a changed file name replaces the old row's); deleted by file name.
    // The list is read again after each.
    struct Model {
        QString file, description;
        bool isDefault = false;
    };
    void PostModel(const QString& oldFile, const Model& m);
    void DeleteModel(const QString& file);

    // The company code ("00" + store) the labels price from.
    void SetStore(const QString& companyCode) { m_company = companyCode; }
    const QString& company() const { return m_company; }
    QString storeCode() const { return m_company.mid(2, 2); }

    // One row per product with its labels; a code already listed adds to
    // its quantity. false after the box (no store, not found). A code that
    // is not a number cannot be read as an internal code: LabelError.
    bool AddProductToLabelList(const QString& code, const QString& monthYear, Money quantity, const QString& date);
    QList<QSqlRecord> labelRows();
    void SetQuantity(int row, int quantity);
    void DeleteRow(int row);
    void Clear();

    // The lookup of a product in a store by bar code or internal code.
    std::optional<QSqlRecord> LookupProduct(const QString& barcode, const QString& internalCode);

    // The label-printer job of the list with the template of the model
    // (Etiqueta/<file>.txt under the program folder): every pass of the
    // template in turn.
    QByteArray ThermalJob(const QString& modelFile);
    QByteArray ThermalJob(const QByteArray& templateText);
    // The job sent to the destination: "cups:QUEUE" a raw print queue
    // (lp -o raw), a path under /dev a device, anything else ("file:PATH"
    // or a path) a new file: an existing file is never overwritten. An old
    // port name ("Lpt1:") and a job not delivered: LabelError.
    void PrintThermal(const QString& modelFile);
    static void Send(const QByteArray& job, const QString& destination);

    // The laser sheet rows (tbEtiquetas2): one per label.
    struct SheetLabel {
        QString line, reference, colour, size, barcode;
        Money salePrice;
    };
    QList<SheetLabel> FillSheetRows();

private:
    QString internalCode(const QString& code) const;

    TNucleo& m_nucleo;
    LabelSettings m_settings;
    TdtmProduto m_products;
    QList<QSqlRecord> m_models, m_stores;
    QString m_company;
};
