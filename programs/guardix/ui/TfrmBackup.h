#pragma once
// guardix's windows: the main form (the database and destination, the
// progress of a run, "Minimizar", "Configurar", "Sair", "Executar"), which
// lives in the notification area and runs the backup at the scheduled
// hours, and the settings dialog over backup.txt.

#include "programs/guardix/BackupRun.h"

#include <QDialog>
#include <QTime>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QSystemTrayIcon;
class QTimer;

namespace guardixui {

class TfrmConfigbackup : public QDialog {
    Q_OBJECT
public:
    TfrmConfigbackup(const QString& settingsPath, QWidget* parent = nullptr);

    QLineEdit *txtServidor, *txtBancoDados, *JvDirectoryEdit1;
    QCheckBox* ckTempo[24];
    QCheckBox *ckSenha, *ckCompactar;
    QComboBox* cbPadraoNomeArquivo;
    QPushButton *btnSalvar, *btnCancelar;

    // Loads backup.txt into the controls.
    void Load();
    // The controls into the settings (unit "c"), written; closes even when
    // the writing was refused (its message was shown).
    void Save();

private:
    QString m_path;
};

class TfrmBackup : public QWidget {
    Q_OBJECT
public:
    TfrmBackup(db::Settings connection, const QString& folder, QWidget* parent = nullptr);

    QLineEdit* txtBanco;
    QLabel *lbacaminho, *lblAviso, *statusDate, *statusTime;
    QPushButton *btnIns, *btnEdt, *btnSair, *btnGerar;
    QStatusBar* status;
    QTimer* Timer1;

    QString settingsPath() const;
    // The start: the archiver check, the settings shown, then the
    // notification area (complete settings) or the settings dialog.
    void Start();
    // One tick of the scheduler at `now`.
    void Tick(const QDateTime& now);
    // A backup run at `when`; true when it finished.
    bool Run(const QDateTime& when);
    // The notification area, and back.
    void ToTray();
    void FromTray();
    // The settings dialog is shown through this (tests answer it).
    std::function<void(TfrmConfigbackup&)> showSettings;

protected:
    void changeEvent(QEvent* e) override;

private:
    void showSettingsValues();
    void openSettings();

    db::Settings m_connection;
    QString m_folder;
    guardix::BackupSettings m_settings;
    QSystemTrayIcon* m_tray = nullptr;
    QString m_lastScheduled;
    bool m_running = false;
};

} // namespace guardixui
