#pragma once
// The back office's main window: a maximised multi-document frame with the
// menu bar, the row of picture buttons, the wallpaper and the status bar.
// Every screen opens through the dispatcher (Abre_Tela).

#include <QMainWindow>
#include <QHash>
#include <QPixmap>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QToolButton;
class ScreenDispatcher;
class TNucleo;
class TdtmSistema;
namespace menu {
struct Edition;
}

class TfrmMenu : public QMainWindow {
    Q_OBJECT
public:
    TfrmMenu(TNucleo& nucleo, TdtmSistema& log, QWidget* parent = nullptr);
    // The main window of another edition: its title, panels, menu and buttons.
    TfrmMenu(TNucleo& nucleo, TdtmSistema& log, const menu::Edition& edition, QWidget* parent = nullptr);
    ~TfrmMenu() override;

    ScreenDispatcher& dispatcher() { return *m_dispatcher; }
    QMdiArea* mdiArea() const { return m_mdi; }
    QWidget* pnlBarra() const { return m_barra; }

    void Abre_Tela(int number);
    // Status panel 0: user, profile and opening time.
    void AcessoMenu(const QString& user, const QString& profile);
    // Keeps the company's names and shows the store in status panel 2.
    void preparaLoja();
    QString statusText(int panel) const;
    void setStatusText(int panel, const QString& text);

    // The wallpaper: the program's own picture until a readable file (the
    // file of GeralImagemWallPaper) replaces it.
    bool LoadWallpaper(const QString& fileName);
    QPixmap wallpaper() const;

    // Shows the window maximised, also where no window manager does it.
    void ShowMaximised();

    // Enables the entries and buttons whose screens are part of the program.
    void refreshAvailability();
    // The menu entry with the tag (or, for untagged entries, the screen number).
    QAction* menuAction(int tagOrScreen) const;
    QList<QToolButton*> pictureButtons() const { return m_buttons; }

    // The start-up sequence, run once when the window is first shown.
    std::function<void()> onFirstShow;
    // A program's main window: its picture on every window, the entries of
    // the screens registered enabled, log-off ending the run; then the
    // start-up (false: the run ends, with exitCode 1) on the first showing.
    void PrepareProgram(std::function<bool()> startup, int& exitCode);
    // The update check, run each time the window becomes active.
    std::function<void()> onActivate;
    // Closing without the confirmation (the program ends).
    void closeWithoutAsking();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenu();
    void buildBar();
    void setMenuPictures();
    TNucleo& m_nucleo;
    std::unique_ptr<ScreenDispatcher> m_dispatcher;
    QMdiArea* m_mdi = nullptr;
    QWidget* m_barra = nullptr;
    const menu::Edition& m_edition;
    QList<QLabel*> m_status;
    QList<QToolButton*> m_buttons;
    QHash<int, QAction*> m_actions;
    QList<QPair<QAction*, int>> m_screenActions;
    QList<QAction*> m_closeActions;
    bool m_shown = false;
    bool m_closeConfirmed = false;
    QString m_keptDateFormat;
};
