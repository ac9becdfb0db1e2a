#pragma once
// "MOVIMENTAÇÃO DE NOTAS": the document list's window over
// documentlist::DocumentList and DocumentActions. The filters above the
// eight pages, "&OK" refreshes every page, "&IMPRIMIR" prints or exports the
// current page (NFC-e and NF-e pages: the report menus), "&CANCEL." cancels
// the current document; the pages' keys as their hint lines say. Every key
// acts on the row of the page it was pressed on.

#include "backoffice/sales/DocumentActions.h"
#include "backoffice/sales/DocumentList.h"
#include "sped/sintegra/SalesExport.h"

#include <QColor>
#include <QDialog>
#include <QSqlRecord>

#include <array>
#include <functional>
#include <optional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;

class TfrmListaNotas : public QDialog {
    Q_OBJECT
public:
    TfrmListaNotas(TNucleo& nucleo, QWidget* parent = nullptr);

    // The program that shows the list, by the session's system name: the
    // till ("CAIXA"), the attendance programs ("ATENDIMENTO", "TACTIVO"),
    // the back office (any other).
    enum class Program { BackOffice, Till, Attendance };
    static Program ProgramOf(const QString& systemName);
    Program program() const { return m_program; }

    documentlist::DocumentList& rules() { return m_list; }
    documentlist::DocumentActions& actions() { return m_actions; }

    // Where a written file is opened (the desktop's viewer; tests replace it).
    std::function<void(const QString& path)> openFile;
    // The folder of a sheet (tests replace it); empty: cancelled.
    std::function<QString()> chooseFolder;
    // The file the Sintegra export writes (a save dialog; tests replace it);
    // empty: cancelled.
    std::function<QString()> chooseSintegraFile;
    // The file the Sintegra export's dialog proposes: Sintegra.Txt in the
    // workstation's data folder.
    static QString ProposedSintegraFile();
    // The fiscal-printer counters of a day and till for the Sintegra file;
    // unset, the ones that till kept at that day's Z reduction for the
    // filter's store.
    std::function<std::optional<sintegra::PrinterDay>(const QDate&, const QString&)> printerCounters;

    // The till ("CAIXA"): Enter on a pre-sale, or a double-click on a row of
    // the pre-sales, quotes or confirmed pages, closes the list and hands
    // that row's number to the sale screen (with Enter its pre-sale search
    // runs); the serial number of the till's printer for the Sintegra file
    // (of the till's settings: a day whose reduction kept the printer's own
    // serial number is written with that one).
    struct SaleScreenNumber {
        QString number;
        bool search = false;
    };
    const std::optional<SaleScreenNumber>& chosenForSale() const { return m_chosen; }
    QString printerSerial;
    // The till with the MF-e (fiscal-printer model 10): F12 on the confirmed
    // page issues the MF-e of that row's sale.
    std::function<void(const QSqlRecord& row)> issueMfe;
    // The till: once the Sintegra file is written, the confirmed page's
    // current document is printed as a fiscal coupon (one that already
    // carries a coupon or note number is not printed again).
    std::function<void(const QSqlRecord& row)> printFiscalCoupon;
    // The attendance program: F8 on the pre-sales, quotes and confirmed
    // pages brings that row's document into its sale screen after the
    // page's checks; the list closes once it was retrieved (true).
    std::function<bool(const documentlist::DocumentActions::Retrieval& document)> retrieveDocument;
    // F3 on the pre-sales page: the register of the document's customer, of
    // the kind WJXClienteTipoCadastro names. The back office's opener is the
    // default; the till and the attendance programs install theirs.
    std::function<void(const QString& customerCode)> openCustomerForm;
    // The attendance's RECUPERARPREVENDADIADIFERENTE: pre-sales of other days
    // may be retrieved.
    bool otherDayPresales = false;

    // The text colour of a confirmed sale by its delivery status (1
    // separated, 2 dispatched, 3 delivered), while the program's last
    // delivery place was confirmed; none for the others.
    static std::optional<QColor> DeliveryColour(int deliveryStatus);

    void RefreshAll();
    // Only the pending and quote pages shown (the attendance's function 30).
    void ShowOnlyPendingAndQuotes();
    void RefreshPage(documentlist::Page page);
    documentlist::Page currentPage() const;
    // The row under the cursor of a page; nothing on an empty page.
    std::optional<QSqlRecord> currentRow(documentlist::Page page) const;
    QList<QSqlRecord> selectedRows(documentlist::Page page) const;

    void PrintButton();
    void CancelButton();
    void ShowItems(documentlist::Page page);
    void ShowPayments();
    void ShowCustomer();
    void Reprint(documentlist::Page page);
    void GeneralReceipt(bool services);
    void Observations(documentlist::Page page);
    void SaleContract();
    void PaymentBooklet(documentlist::Page page);
    void WriteSintegra();
    void ExportCustomers();
    void LocateNote();

    QDateEdit *edDataIni = nullptr, *edDataFim = nullptr;
    QLineEdit *edHoraIni = nullptr, *edHoraFim = nullptr, *edLoja = nullptr, *edCaixa = nullptr, *edOperacao = nullptr;
    QLineEdit *edVendedor = nullptr, *edOperador = nullptr;
    QLabel *lblVendedor = nullptr, *lblOperador = nullptr;
    QPushButton *btnOK = nullptr, *btnImprimir = nullptr, *btnCancelar = nullptr, *btnFechar = nullptr;
    QTabWidget* pages = nullptr;
    std::array<QTableWidget*, documentlist::PageCount> grids{};
    std::array<QLabel*, documentlist::PageCount> totals{};
    std::array<QLabel*, 4> nfceStates{}, nfeStates{};
    QMenu* reprintMenu = nullptr;
    QMenu* nfceMenu = nullptr;
    QMenu* nfeMenu = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void readFilters();
    void showPage(documentlist::Page page);
    bool employeeField(QLineEdit* field, QLabel* name);
    void paymentField(bool enter);
    // A file written into the chosen folder, then opened; false when none
    // was chosen or the writing failed (after the box that says why).
    bool writeFile(const QString& file, const std::function<void(const QString& path)>& write);
    bool sheetOf(documentlist::Page page, const QString& file, const QString& name);
    void fiscalList(int kind);
    QString folder();

    TNucleo& m_nucleo;
    documentlist::DocumentList m_list;
    documentlist::DocumentActions m_actions;
    bool m_shown = false;
    Program m_program = Program::BackOffice;
    bool m_till = false;
    std::optional<SaleScreenNumber> m_chosen;
};
