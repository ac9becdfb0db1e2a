#pragma once
// The update wizard of the schema updater: the operator picks the server and
// the database, may ask for a backup, and runs the update steps. It reports
// every step mark and progress text to the audit log through its context
// and shows them on its progress page.

#include "schema/TdmAtualiza2.h"
#include "schema/VersixContexts.h"

#include <QDialog>
#include <QList>
#include <QSqlDatabase>
#include <QStringList>

#include <exception>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace schema {


// The preselection rule of the database list: the first item equal (exact,
// case-sensitive) to the start-up database, or -1.
int preselectedDatabase(const QStringList& names, const QString& startupDatabase);

class TfrmAtualizadados : public QDialog, public UpdateSink {
    Q_OBJECT
public:
    explicit TfrmAtualizadados(WizardContext context, QWidget* parent = nullptr);

    // UpdateSink
    void ExibirMensagem(const QString& text) override;
    void MarcarEtapa(int step) override;
    void SetBuildLine(const QString& label) override;

    void FormShow();
    void ListarBancos();
    void btnProximoClick();
    void btnCancelarClick();

    // For the tests and the main form.
    int page() const;
    int reports() const { return m_reports; }
    bool failed() const { return m_failed; }
    QComboBox* cbxServidor() const { return m_server; }
    QComboBox* cbxBanco() const { return m_database; }
    QCheckBox* chkBackup() const { return m_backup; }
    QLineEdit* edtPastaBackup() const { return m_backupFolder; }
    QPushButton* btnProximo() const { return m_next; }
    QPushButton* btnCancelar() const { return m_cancel; }
    QProgressBar* progressBar() const { return m_progress; }
    QLabel* lblMensagem() const { return m_message; }
    QLabel* lblBuild() const { return m_build; }
    QLabel* lblVersao() const { return m_version; }
    QLabel* stepLabel(int step) const { return m_steps.value(step - 1); }
    // The text of the engine the progress page names.
    QString engineText() const;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runUpdate();
    void paintSteps(int current);

    WizardContext m_ctx;
    QComboBox* m_server = nullptr;
    QComboBox* m_database = nullptr;
    QCheckBox* m_backup = nullptr;
    QLineEdit* m_backupFolder = nullptr;
    QLabel* m_topMessage = nullptr;
    QList<QLabel*> m_steps;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_intro = nullptr;
    QLabel* m_build = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_cancel = nullptr;
    int m_reports = 0;
    bool m_running = false;
    bool m_cancelRequested = false;
    bool m_failed = false;
    bool m_shown = false;
};

} // namespace schema
