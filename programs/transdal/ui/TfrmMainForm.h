#pragma once
// The data-movement console: the table groups, the period, the export,
// import and send buttons, the schedule list, the status area, the tray icon
// and the scheduler's timer. Its rules are transdal::Console and the runs.

#include "programs/transdal/Console.h"
#include "programs/transdal/Scheduler.h"
#include "programs/transdal/TransferRuns.h"

#include <QCheckBox>
#include <QDialog>
#include <QWidget>

#include <array>

class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QSystemTrayIcon;
class QTableWidget;
class QTimeEdit;
class QTimer;
class TNucleo;

namespace transdalui {

// The export dialog ("Exportação"): the folder, the stores to send to and
// "Enviar por FTP".
class TfrmExportar : public QDialog {
public:
    TfrmExportar(transdal::TdtmDB& dm, QWidget* parent = nullptr);
    QStringList destinations() const;
    bool upload() const;
    QLineEdit* exportaSaida = nullptr;
    QListWidget* lstLojas = nullptr;
    QCheckBox* chkTodas = nullptr;
    QCheckBox* chkFtp = nullptr;
};

// The FTP download dialog: the packages waiting for this store, all ticked.
class TFormVerificaFTP : public QDialog {
public:
    TFormVerificaFTP(transdal::Console& console, const QStringList& names, const QString& user, QWidget* parent = nullptr);
    QListWidget* chkArquivosFTP = nullptr;
    QLabel* lblTotal = nullptr;
};

// The schedule editor (TFormAgendamento): creates or changes one schedule.
class TFormAgendamento : public QDialog {
public:
    TFormAgendamento(transdal::TdtmDB& dm, const transdal::TAgendamento& record, QWidget* parent = nullptr);
    void btnAddAgendamentoClick();
    // Changing "Tipo de operação" with no table ticked says so.
    void cmbOperacaoChange();
    QLineEdit* edtAlias = nullptr;
    QComboBox* cmbDestino = nullptr;
    QLineEdit* edtPasta = nullptr;
    QComboBox* cmbConexao = nullptr;
    QComboBox* cmbOperacao = nullptr;
    QComboBox* cmbFrequencia = nullptr;
    QWidget* tabelas = nullptr;
    // One box per frequency ("Diária", "Semanal", "Mensal", "Única vez"),
    // only the chosen one shown; each number field with its label.
    std::array<QWidget*, 4> boxes{};
    QLineEdit* edtMinutos = nullptr;
    QLineEdit* edtSemanas = nullptr;
    QLineEdit* edtMeses = nullptr;
    QLabel* lblMinutos = nullptr;
    QLabel* lblSemanas = nullptr;
    QLabel* lblMeses = nullptr;
    // Each box's date and time, the time with its caption ("a Partir das",
    // "Ocorre às", "Início da tarefa").
    std::array<QDateEdit*, 4> dates{};
    std::array<QTimeEdit*, 4> times{};
    std::array<QLabel*, 4> timeCaptions{};
    std::array<QCheckBox*, 7> weekdays{};
    std::array<QCheckBox*, transdal::kGroupCount> groups{};

private:
    transdal::TdtmDB& m_dm;
    transdal::TAgendamento m_record;
};

// The schedule list ("Agendamentos"): the rows of agendamento; creating,
// editing and deleting one.
class TfrmListaAgendamento : public QDialog {
public:
    TfrmListaAgendamento(transdal::TdtmDB& dm, QWidget* parent = nullptr);
    void refresh();
    QTableWidget* grid = nullptr;

private:
    transdal::TdtmDB& m_dm;
};

class TfrmMainForm : public QWidget {
public:
    // The progress bar: its maximum, and the backup's step.
    static constexpr int kProgressMaximum = 1000;
    static constexpr int kProgressStep = 10;

    TfrmMainForm(TNucleo& nucleo, transdal::TdtmDB& dm, QWidget* parent = nullptr);

    void btnExportaClick();
    void btnImportaClick();
    void btnCentralEnviarClick();
    void btnCentralReceberClick();
    void btnFilialEnviarClick();
    void btnFilialReceberClick();
    void tick();
    // "Backup": the export dialog for the folder, then the backup into it.
    void btnBackupClick();
    // ExecutarBackup: interactive ends with a message box, otherwise with a
    // tray balloon. False (with the reason shown) when it failed.
    bool ExecutarBackup(const QString& folder, bool interactive);
    // Shows the console (restored, raised and active): the tray's "Abrir",
    // a second start of the program, or a desktop without a tray.
    void bringToFront();
    // A run's start or end notice: a tray balloon, or the status line when
    // no notification area exists.
    void notify(const QString& text);
    QString userName;
    // The backup archive's password (the installation's setting).
    QString backupPassword;

    std::array<QCheckBox*, transdal::kGroupCount> checks{};
    QDateTimeEdit* dtInicio = nullptr;
    QDateTimeEdit* dtFim = nullptr;
    QLabel* lblMainStatus = nullptr;
    QLabel* lblMainStatusOrigem = nullptr;
    QLabel* lblMainStatusDestino = nullptr;
    QLabel* lblMainStatusPeriodo = nullptr;
    QLabel* lblID = nullptr;
    QProgressBar* progress = nullptr;
    QTimer* tmrAgendamento = nullptr;
    QSystemTrayIcon* tray = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    transdal::GroupFlags flags() const;
    void receiveFromFtp();
    void runImport(const transdal::ImportRequest& r);
    TNucleo& m_nucleo;
    transdal::TdtmDB& m_dm;
    transdal::Console m_console;
    bool m_loggedIn = false;
};

} // namespace transdalui
