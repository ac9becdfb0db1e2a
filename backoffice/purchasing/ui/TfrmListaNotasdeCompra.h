#pragma once
// "LISTA DE NOTAS DE COMPRA": the purchase-notes list's window over
// purchaselist::PurchaseNotesList and PurchaseOperations. INS and F2 open
// the note in its editor (non-modal, owned by the list), F3 the list
// reports, F4 confirms, F5 searches, F6 filters, F7 prints the note or
// issues its entry nota fiscal, F8 checks it in item by item, F9 starts
// the supplier-XML importer, F10 reverses, DEL cancels or deletes, Esc
// closes. Each key asks its right first. The search and filter dialogs live here too.

#include "backoffice/general/ui/NoteListWindow.h"
#include "backoffice/purchasing/PurchaseNoteOperations.h"
#include "backoffice/purchasing/PurchaseNotesList.h"
#include "backoffice/purchasing/ui/PurchaseNotePrints.h"
#include "backoffice/purchasing/ui/TfrmNotasdeCompra.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QStatusBar;
class QTableWidget;
class QGroupBox;

class TfrmListaNotasdeCompra : public NoteListWindow {
    Q_OBJECT
public:
    TfrmListaNotasdeCompra(TNucleo& nucleo, const PurchaseEditorOptions& options, QWidget* parent = nullptr);
    ~TfrmListaNotasdeCompra() override;

    purchaselist::PurchaseNotesList& rules() { return m_rules; }
    purchaselist::PurchaseOperations& operations() { return m_operations; }
    // The open list, for the editors and dialogs (null when none is open).
    static TfrmListaNotasdeCompra* instance();

    // The editor of the register type for a mode (0 new, 1 edit, 2 a
    // confirmed note), wired by the program; by default the plain editor.
    std::function<TfrmNotasdeCompra*(int mode, const QString& number, const QDate& date, const QString& store, QWidget* owner)>
        createEditor;
    // How the importer is started (replaced in tests).
    std::function<bool(const QString& path, const QStringList& args)> startProgram;
    QStringList programArguments;

    void InsertNote();
    void EditNote();
    void ListReports();
    void ConfirmNote();
    void SearchNotes();
    void FilterNotes();
    void PrintMenu();
    void CheckIn();
    void StartImporter();
    void ReverseNote();
    void DeleteNote();
    // The reports of F3.
    void PrintGeneralList();
    void PrintBySupplier();
    void PrintFiscalList();
    // F7's "Nota Fiscal": the nota-fiscal dialog for the current note as an
    // entry (operation "E").
    void IssueNotaFiscal();

    QTableWidget* grListaNotas = nullptr;
    QLabel *lblHint1 = nullptr, *lblHint2 = nullptr, *lblHint3 = nullptr;
    QMenu *MenuF3 = nullptr, *MenuF7 = nullptr;
    QPointer<TfrmNotasdeCompra> editor;

protected:
    void openRows(const QDate& today) override { m_rules.Open(today); }
    void reloadRows() override { m_rules.Ativa_Consulta_Notas(); }
    void sortRows(int column) override
    {
        m_rules.state().titleColumn = column;
        m_rules.Ordena_Lista(column);
    }
    const QList<QSqlRecord>& listRows() const override { return m_rules.rows(); }
    int currentRow() const override { return m_rules.current(); }
    void setCurrentRow(int row) override { m_rules.setCurrent(row); }
    int sortedColumn() override { return m_rules.state().titleColumn; }
    bool filterOn() override { return m_rules.state().filterOn; }
    QString filterIndicator(bool on) const override { return purchaselist::FilterIndicator(on); }

private:
    void openEditor(int mode);
    void reloadOnCurrent();

    PurchaseEditorOptions m_options;
    purchaselist::PurchaseNotesList m_rules;
    purchaselist::PurchaseOperations m_operations;
};

class TfrmPesquisaNotasdeCompra : public QDialog {
    Q_OBJECT
public:
    TfrmPesquisaNotasdeCompra(TNucleo& nucleo, purchaselist::PurchaseNotesList& list, QWidget* parent = nullptr);
    void Search();
    void Pick();

    QLineEdit *edNota = nullptr, *edData = nullptr, *edEmpresa = nullptr;
    QTableWidget* grid = nullptr;
    QLabel* lblResumo = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TNucleo& m_nucleo;
    purchaselist::PurchaseNotesList& m_list;
    purchaselist::SearchResult m_found;
};

class TfrmFiltroNotasdeCompra : public QDialog {
    Q_OBJECT
public:
    TfrmFiltroNotasdeCompra(TNucleo& nucleo, purchaselist::FilterState& state, QWidget* parent = nullptr);
    // "&OK": the filter state from the boxes; false (a box) for a bad date.
    bool Accept();

    QCheckBox *chkEmissao = nullptr, *chkEntrada = nullptr, *chkFornecedor = nullptr, *chkEmpresa = nullptr, *chkConfirmadas = nullptr,
              *chkPendentes = nullptr, *chkCanceladas = nullptr;
    QGroupBox *grpPeriodo = nullptr, *grpFornecedor = nullptr, *grpEmpresa = nullptr;
    QLineEdit *edInicio = nullptr, *edFim = nullptr, *edFornecedor = nullptr;
    QComboBox* cbEmpresa = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void dateKindToggled(QCheckBox* box, bool on);
    bool validDate(const QLineEdit* box) const;
    purchaselist::FilterState& m_state;
    // The end of an open period: "12/31/2050" in the clothing edition on a
    // workstation writing dates month first.
    QString m_openEnd = QStringLiteral("31/12/2050");
};
