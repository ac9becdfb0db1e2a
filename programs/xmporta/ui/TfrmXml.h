#pragma once
// xmporta's main window: the note's header, the staging rows in a grid that
// writes every typed value at once, the keys of the grid (F2/F3 repeat,
// F5/F6 model and line lookups in the clothing edition, F7 margin, F8 unit,
// F9 brand, Enter the product link or the classification lookups) and the
// "Buscar Nota " and "Salvar" buttons. The rules are xmporta::XmlStaging.

#include "programs/xmporta/XmlStaging.h"

#include <QDialog>
#include <QSqlRecord>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace xmportaui {

// One search dialog of the family: upper-case fields, a result grid; Enter
// in the last field searches, Enter in the grid chooses.
class TfrmPesquisa : public QDialog {
public:
    struct Column {
        QString title;
        QString field;
        int width;
    };
    TfrmPesquisa(const QString& title, const QStringList& fields, const QList<Column>& columns,
                 std::function<QList<QSqlRecord>(const QStringList&)> search, bool listAtShow, QWidget* parent = nullptr);

    void Search();
    // Shows rows found by other means (the whole table as the dialog opens).
    void ShowRows(const QList<QSqlRecord>& rows);
    QList<QLineEdit*> fields() const { return m_fields; }
    QTableWidget* grid() const { return m_grid; }
    // The chosen row after exec() returned Accepted.
    const QSqlRecord& chosen() const { return m_chosen; }
    // Esc only in the first field closes (the brand dialog).
    bool escOnlyInFirstField = false;
    // Every key pressed in the last field searches with the texts typed so
    // far, the key not yet in them (the model dialog).
    bool searchAtEveryKey = false;
    // Leaving the last field, by Enter or otherwise, searches (the product
    // link dialog).
    bool searchOnLeavingLast = false;
    // A key legend under the results.
    void setFooter(const QString& text);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QList<QLineEdit*> m_fields;
    QTableWidget* m_grid;
    QList<Column> m_columns;
    std::function<QList<QSqlRecord>(const QStringList&)> m_search;
    QList<QSqlRecord> m_rows;
    QSqlRecord m_chosen;
};

// The imported purchase notes whose authorisation is not verified, each
// with its reason ("AUTORIZAÇÃO NÃO VERIFICADA: ..."). "Consultar SEFAZ",
// or Enter on a row, asks SEFAZ again by the note's key: confirmed for the
// same content, the note is verified and leaves the list; otherwise SEFAZ's
// answer is shown and the note stays as it was.
class TfrmAutorizacoes : public QDialog {
public:
    explicit TfrmAutorizacoes(spedapp::SupplierNoteTrust& trust, QWidget* parent = nullptr);

    void Refresh();
    // The consultation of the current row.
    void ConsultCurrent();
    QTableWidget* grid() const { return m_grid; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    spedapp::SupplierNoteTrust& m_trust;
    QTableWidget* m_grid;
    QList<QSqlRecord> m_rows;
};

class TfrmXml : public QWidget {
public:
    explicit TfrmXml(xmporta::XmlStaging& staging, QWidget* parent = nullptr);

    void LoadFile(const QString& file);   // "Buscar Nota " with a chosen file
    void Save();                           // "Salvar"
    void ShowAuthorisations();             // "Autorizações"
    void RefreshList();
    QTableWidget* grid() const { return m_grid; }
    QCheckBox* registeredBox() const { return m_registered; }
    QCheckBox* newBox() const { return m_new; }
    QLabel* headerLabel(int i) const { return m_header[i]; }

    // The column names of the grid, in order.
    static const QStringList& Columns();
    // The grid's key handling for the current cell; true when handled.
    bool HandleKey(int key);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void chooseFile();
    int currentSeq() const;
    QString currentColumn() const;
    QString currentCode() const;
    void openLookup(const QString& kind);
    void openProductLink();
    void bulkEdit(const QString& title, const std::function<bool(const QString&)>& apply);
    void cellEdited(int row, int column);

    xmporta::XmlStaging& m_staging;
    QTableWidget* m_grid;
    QCheckBox* m_registered;
    QCheckBox* m_new;
    QLabel* m_header[5];
    bool m_filling = false;
};

} // namespace xmportaui
