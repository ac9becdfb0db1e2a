#pragma once
// The start form of the schema updater: it connects at start-up, then opens
// the update wizard, and is the application's error handler
// (Register_Log_Error): the error becomes a tbLogError row and an
// "ERRO DE APLICATIVO" box.

#include "schema/ui/TfrmAtualizadados.h"

#include <QMainWindow>

#include <exception>
#include <functional>

class QTimer;

namespace schema {


// The text of the application error box.
QString applicationErrorText(const QString& form, const QString& control, const QString& message);

class TfrmMainMenu : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMainMenu(MainMenuContext context, QWidget* parent = nullptr);

    void FormShow();
    void tmpTimer();
    void Register_Log_Error(const std::exception& e, const QString& form, const QString& control);

    bool connected() const { return m_connected; }
    // The wizard while it is open (tests drive it).
    TfrmAtualizadados* wizard() const { return m_wizard; }
    QTimer* timer() const { return m_timer; }
    // How the wizard ended: true when the update completed.
    bool completed() const { return m_completed; }

signals:
    void wizardOpened(schema::TfrmAtualizadados* wizard);

protected:
    void showEvent(QShowEvent* e) override;

private:
    MainMenuContext m_ctx;
    QTimer* m_timer = nullptr;
    TfrmAtualizadados* m_wizard = nullptr;
    bool m_connected = false;
    bool m_shown = false;
    bool m_completed = false;
};

} // namespace schema
