#pragma once
// The transfer windows over the rules of TransferNotes.h: the list
// "LISTA DE NOTAS DE TRANSFERÊNCIA" (TfrmListaTransferencia) with its keys,
// the editor "TRANSFERÊNCIA DE PRODUTOS" (TfrmTransferencia), the filter
// and the delivery-date dialogs.

#include "backoffice/stock/ProductLabels.h"
#include "backoffice/transfers/TransferNotes.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;
class ItemSearchPanel;
class TfrmEtiquetaProdutos;

class TfrmTransferencia : public QDialog {
    Q_OBJECT
public:
    // An existing note when key is given, else a new note of the origin.
    TfrmTransferencia(TNucleo& nucleo, const QString& system, const QString& user, const std::optional<transfers::Key>& key,
                      QWidget* parent = nullptr);

    transfers::TransferNote& rules() { return m_note; }
    // The header from the boxes, then the save; false when refused.
    bool Salvar();
    void Ativa_Consulta_ItensNotas(const QString& barcode = QString());
    void Atualiza_Total_Notas();
    // "&Etiquetas": the note's lines, in whole units, into the label
    // screen's list, which it then shows (not modally).
    void cmdEtiqClick();

    QComboBox *cbemp = nullptr, *cbforn = nullptr, *cbNatureza = nullptr, *cbTransportador = nullptr;
    QLineEdit *edDtaent = nullptr, *edDtanfi = nullptr, *edDescComercial = nullptr, *edPDescComercial = nullptr,
              *edFrete = nullptr, *edPFrete = nullptr, *edBCIcms = nullptr, *edVIcms = nullptr, *edBCSubst = nullptr,
              *edVSubst = nullptr;
    QLabel *lblNumnfi = nullptr, *lblResponsavel = nullptr, *lblTotais = nullptr;
    // QTD and FRETE are typed in their cells; F5 opens the line search
    QTableWidget* DBGrid0 = nullptr;
    ItemSearchPanel* pnlPesquisa = nullptr;
    QTabWidget* pages = nullptr;
    // the "..." of the origin, destination, carrier and nature
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr;
    QPushButton* cmdEtiq = nullptr;
    QPointer<TfrmEtiquetaProdutos> labelForm;
    // The menu's screens by number (the company and carrier registers).
    std::function<void(int)> openScreen;
    // The workstation's label settings (config.ini, read at start-up).
    LabelSettings labels;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;

private:
    // The company, destination, carrier and nature lists, keeping the choices.
    void loadLists();
    void fillHeader();
    void readHeader();
    bool gridKey(int key);
    // A QTD or FRETE typed in a line's cell: written (a quantity above the
    // origin's stock refused), the lines read again on that cell.
    void postCell(int row, int column, const QString& text);
    // The focus entering or leaving the item grid saves the header.
    void focusMoved(QWidget* from, QWidget* to);
    bool insideGrid(const QWidget* w) const;
    void printMenu();

    TNucleo& m_nucleo;
    TdtmProduto m_produto;
    transfers::TransferNote m_note;
    QString m_system, m_user;
    bool m_loading = false, m_filling = false, m_refusing = false, m_natureChecked = false;
};

class TfrmListaTransferencia : public QDialog {
    Q_OBJECT
public:
    TfrmListaTransferencia(TNucleo& nucleo, const QString& system, const QString& user, const QString& profile,
                           QWidget* parent = nullptr);

    transfers::TransfersList& list() { return m_list; }
    // Handed to the editor for its "..." buttons and its labels.
    std::function<void(int)> openScreen;
    LabelSettings labels;
    void Ativa_Consulta_Notas();
    // One key of the grid.
    void keyAction(int key);

    // F7: the current note's print menu.
    enum class NotePrint { Summary, Cost, Sale, Both, Departments };
    void printNote(NotePrint kind);

    QTableWidget* grListaNotas = nullptr;
    QLabel* lblFiltro = nullptr;
    QMenu* MenuF7 = nullptr;
    // The note open in the editor (none when no editor is open).
    QPointer<TfrmTransferencia> editor;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // An editor still open is closed (and saves) with the list.
    void done(int r) override;

private:
    bool allowed(const QString& right, const QString& heading);
    // The editor beside the list, not blocking it; one note at a time (an
    // editor already open comes to the front). Its closing refreshes the
    // list on the note.
    void openEditor(bool existing);
    void exportList();
    // The print type the set-up dialog answers.
    int askPrintType();
    void checkIn();
    // The rows into an .xlsx file of a folder the user chooses.
    bool exportSheet(const QString& fileName, const QStringList& headings, const QList<QSqlRecord>& rows,
                     const QStringList& moneyFields);
    void exportAnalysis();
    void search();

    TNucleo& m_nucleo;
    TdtmProduto m_produto;
    transfers::TransfersList m_list;
    transfers::TransferOperations m_ops;
    QString m_system, m_user, m_profile;
};

// "FILTRO DE TRANSFERÊNCIAS": period, origin, destination and the five state boxes.
class TfrmFiltroTransferencia : public QDialog {
    Q_OBJECT
public:
    TfrmFiltroTransferencia(TNucleo& nucleo, transfers::FilterState& state, QWidget* parent = nullptr);
    void accept() override;

    QCheckBox *ckData = nullptr, *ckOrigem = nullptr, *ckDestino = nullptr, *cbConfOrigem = nullptr, *cbConfDestino = nullptr,
              *cbTransito = nullptr, *cbPendente = nullptr, *cbCancelada = nullptr;
    QLineEdit *edDataI = nullptr, *edDataF = nullptr, *edAtrasoDI = nullptr, *edAtrasoDF = nullptr;
    QComboBox *cbOrigem = nullptr, *cbDestino = nullptr;

private:
    transfers::FilterState& m_state;
};

// The delivery date of a note: a valid date, or none.
std::optional<QDate> AskDeliveryDate(TNucleo& nucleo, QWidget* parent);
