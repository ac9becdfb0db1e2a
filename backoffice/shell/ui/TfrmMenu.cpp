#include "backoffice/shell/ui/TfrmMenu.h"

#include "backoffice/general/ProgramValues.h"
#include "backoffice/shell/ui/ScreenDispatcher.h"
#include "backoffice/shell/ui/ScreenTable.h"
#include "backoffice/shell/ui/ShellPictures.h"
#include "core/ui/MouseWheel.h"
#include "core/ui/ScreenFit.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Db.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QSet>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The document area with the wallpaper stretched over it.
class WallpaperArea : public QMdiArea {
public:
    using QMdiArea::QMdiArea;
    void setWallpaper(const QPixmap& pm)
    {
        m_wallpaper = pm;
        m_stretched = QPixmap();
        viewport()->update();
    }
    const QPixmap& wallpaper() const { return m_wallpaper; }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (m_wallpaper.isNull()) {
            QMdiArea::paintEvent(e);
            return;
        }
        const QSize size = viewport()->size();
        if (m_stretched.size() != size)
            m_stretched = m_wallpaper.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QPainter p(viewport());
        p.drawPixmap(0, 0, m_stretched);
    }

private:
    QPixmap m_wallpaper;
    QPixmap m_stretched;
};

// The letter a caption names itself ("Ca&dastros"), or none.
QChar givenLetter(const QString& caption)
{
    const qsizetype at = caption.indexOf(QLatin1Char('&'));
    return at >= 0 && at + 1 < caption.size() && caption.at(at + 1).isLetterOrNumber() ? caption.at(at + 1).toLower() : QChar();
}

// The caption with a mnemonic letter no sibling uses yet: the letter the
// caption names itself while no sibling took it first, else the first
// letter of a word that is free and that no later sibling names itself,
// else any free letter (none when all are used).
QString withMnemonic(const QString& given, QSet<QChar>& used, const QSet<QChar>& named)
{
    if (const QChar own = givenLetter(given); !own.isNull() && !used.contains(own)) {
        used.insert(own);
        return given;
    }
    const QString caption = QString(given).remove(QLatin1Char('&'));
    const auto take = [&](qsizetype i) {
        used.insert(caption.at(i).toLower());
        return caption.left(i) + QLatin1Char('&') + caption.mid(i);
    };
    for (const bool keepNamed : {true, false}) {
        const auto free = [&](qsizetype i) {
            const QChar c = caption.at(i).toLower();
            return caption.at(i).isLetterOrNumber() && !used.contains(c) && !(keepNamed && named.contains(c));
        };
        for (qsizetype i = 0; i < caption.size(); ++i)
            if (free(i) && (i == 0 || !caption.at(i - 1).isLetterOrNumber()))
                return take(i);
        for (qsizetype i = 0; i < caption.size(); ++i)
            if (free(i))
                return take(i);
    }
    return caption;
}

QSet<QChar> namedLetters(const QList<menu::MenuNode>& siblings)
{
    QSet<QChar> named;
    for (const menu::MenuNode& n : siblings)
        if (const QChar c = givenLetter(n.caption); !c.isNull() && !n.hidden)
            named.insert(c);
    return named;
}

} // namespace

TfrmMenu::TfrmMenu(TNucleo& nucleo, TdtmSistema& log, QWidget* parent) : TfrmMenu(nucleo, log, menu::backOffice(), parent)
{
}

TfrmMenu::TfrmMenu(TNucleo& nucleo, TdtmSistema& log, const menu::Edition& edition, QWidget* parent)
    : QMainWindow(parent), m_nucleo(nucleo), m_edition(edition)
{
    setObjectName(QStringLiteral("frmMenu"));
    setWindowTitle(edition.caption);
    shellpictures::UseIconTheme();
    setWindowIcon(shellpictures::ProgramIcon());
    m_dispatcher = std::make_unique<ScreenDispatcher>(nucleo, log, this, edition);

    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    buildBar();
    v->addWidget(m_barra);
    auto* area = new WallpaperArea(central);
    area->setObjectName(QStringLiteral("Wallpaper"));
    area->setBackground(QColor(0x2b, 0x4a, 0x6f));
    area->setWallpaper(QPixmap::fromImage(shellpictures::BuiltInWallpaper()));
    m_mdi = area;
    v->addWidget(m_mdi, 1);
    setCentralWidget(central);
    m_dispatcher->showSingleList = [this](QWidget* w) {
        QMdiSubWindow* sub = m_mdi->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowIcon(windowIcon());
        // a list that closes itself (Esc) takes its frame with it
        const QPointer<QMdiSubWindow> frame(sub);
        connect(w, &QObject::destroyed, m_mdi, [frame] {
            if (frame && !frame->widget())
                frame->close();
        }, Qt::QueuedConnection);
        w->show();
        // the keys typed go to the list at once (its grid, or the box it
        // chose), never to the frame around it or the menu bar; a dialog
        // the list opened on its show keeps the focus it took
        QWidget* focus = QApplication::focusWidget();
        if (focus != w && !w->isAncestorOf(focus) && (!focus || focus->window() == this)) {
            QWidget* own = w->focusWidget();
            (own && w->isAncestorOf(own) ? own : w)->setFocus(Qt::OtherFocusReason);
        }
    };
    // a list brought forward by a click on its sub-window shows its rows as
    // they are now (the first activation is its opening: already read)
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow* sub) {
        if (!sub || !sub->widget())
            return;
        if (sub->property("quorvel.activated").toBool())
            ScreenDispatcher::refreshList(sub->widget());
        sub->setProperty("quorvel.activated", true);
    });

    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    for (int i = 0; i < edition.statusWidths.size(); ++i) {
        auto* panel = new QLabel(edition.statusTexts.value(i), bar);
        panel->setMinimumWidth(edition.statusWidths.at(i));
        if (edition.rightAligned.contains(i))
            panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        bar->addWidget(panel, i == 0 ? 1 : 0);
        m_status << panel;
    }
    setStatusBar(bar);
    buildMenu();
    setMenuPictures();

    // FormCreate: the kept short date format, the date separator, the wheel filter
    m_keptDateFormat = nucleo::ShortDateFormat();
    nucleo::SetShortDateFormat(QString(m_keptDateFormat).replace(QRegularExpression(QStringLiteral("[.\\-]")), QStringLiteral("/")));
    mousewheel::install();
    refreshAvailability();
}

TfrmMenu::~TfrmMenu() = default;

void TfrmMenu::buildBar()
{
    m_barra = new QWidget(this);
    m_barra->setObjectName(QStringLiteral("pnlBarra"));
    m_barra->setFixedHeight(75);
    m_barra->setAttribute(Qt::WA_StyledBackground);
    m_barra->setStyleSheet(QStringLiteral("#pnlBarra { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #102a4c, stop:1 #1f6f8b); }"
                                          "QLabel { color: white; }"
                                          "QToolButton { border: none; border-radius: 8px; background: rgba(255,255,255,225); }"
                                          "QToolButton:hover { background: white; }"
                                          "QToolButton:pressed { background: #cfe3ee; }"
                                          "QToolButton:disabled { background: rgba(255,255,255,110); }"));
    auto* h = new QHBoxLayout(m_barra);
    h->setContentsMargins(8, 4, 8, 4);
    auto* names = new QVBoxLayout;
    auto* app = new QLabel(QStringLiteral("WJX®"), m_barra);
    app->setObjectName(QStringLiteral("lblNomeAplicacao"));
    QFont f = app->font();
    f.setPointSize(18);
    f.setBold(true);
    app->setFont(f);
    auto* ver = new QLabel(QStringLiteral("2019"), m_barra);
    ver->setObjectName(QStringLiteral("lblNomeVersao"));
    names->addWidget(app);
    names->addWidget(ver);
    h->addLayout(names);
    h->addSpacing(16);
    for (const menu::PictureButton& b : m_edition.buttons()) {
        auto* t = new QToolButton(m_barra);
        t->setToolTip(b.hint);
        t->setIcon(shellpictures::Picture(b.pictures));
        t->setIconSize(QSize(36, 36));
        t->setFixedSize(48, 48);
        t->setProperty("screen", b.screen);
        const int screen = b.screen;
        if (screen == 0)
            connect(t, &QToolButton::clicked, this, &QWidget::close);
        else
            connect(t, &QToolButton::clicked, this, [this, screen] { Abre_Tela(screen); });
        h->addWidget(t);
        m_buttons << t;
    }
    h->addStretch(1);
}

void TfrmMenu::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // every entry has its letter among its siblings (Alt + letter, then the letter)
    QHash<QObject*, QSet<QChar>> letters, named;
    std::function<void(QMenu*, const menu::MenuNode&)> add = [&](QMenu* parentMenu, const menu::MenuNode& node) {
        QObject* parent = parentMenu ? static_cast<QObject*>(parentMenu) : static_cast<QObject*>(bar);
        QSet<QChar>& used = letters[parent];
        const QString caption = node.hidden ? node.caption : withMnemonic(node.caption, used, named.value(parent));
        if (node.command == menu::Command::Submenu) {
            QMenu* m = parentMenu ? parentMenu->addMenu(caption) : bar->addMenu(caption);
            m->menuAction()->setData(node.tag);
            m_actions.insert(node.tag, m->menuAction());
            named.insert(m, namedLetters(node.children));
            for (const menu::MenuNode& child : node.children)
                add(m, child);
            return;
        }
        QAction* a = parentMenu->addAction(caption);
        a->setData(node.tag);
        m_actions.insert(node.tag ? node.tag : node.screen, a);
        if (node.hidden) {
            a->setVisible(false);
            return;
        }
        switch (node.command) {
        case menu::Command::Screen: {
            const int screen = node.screen;
            connect(a, &QAction::triggered, this, [this, screen] { Abre_Tela(screen); });
            m_screenActions.append({a, screen});
            break;
        }
        case menu::Command::Cascade: connect(a, &QAction::triggered, m_mdi, &QMdiArea::cascadeSubWindows); break;
        case menu::Command::Tile: connect(a, &QAction::triggered, m_mdi, &QMdiArea::tileSubWindows); break;
        case menu::Command::Close:
            connect(a, &QAction::triggered, this, &QWidget::close);
            m_closeActions.append(a);
            break;
        case menu::Command::Submenu: break;
        }
    };
    named.insert(bar, namedLetters(m_edition.tree()));
    for (const menu::MenuNode& top : m_edition.tree())
        add(nullptr, top);
}

void TfrmMenu::setMenuPictures()
{
    // an entry that does what a picture button does shows the button's picture
    for (QToolButton* b : std::as_const(m_buttons)) {
        const int screen = b->property("screen").toInt();
        if (screen == 0) {
            for (QAction* a : std::as_const(m_closeActions))
                a->setIcon(b->icon());
            continue;
        }
        for (const auto& [action, number] : std::as_const(m_screenActions))
            if (number == screen)
                action->setIcon(b->icon());
    }
}

void TfrmMenu::PrepareProgram(std::function<bool()> startup, int& exitCode)
{
    QApplication::setWindowIcon(windowIcon());
    refreshAvailability();
    m_dispatcher->endProgram = [this] {
        m_nucleo.RequestTermination();
        closeWithoutAsking();
    };
    onFirstShow = [this, startup = std::move(startup), &exitCode] {
        const bool running = startup();
        if (!running || m_nucleo.TerminationRequested()) {
            exitCode = 1;
            closeWithoutAsking();
        }
    };
}

void TfrmMenu::refreshAvailability()
{
    for (const auto& [action, screen] : m_screenActions)
        action->setEnabled(m_dispatcher->available(screen));
    for (QToolButton* b : m_buttons) {
        const int screen = b->property("screen").toInt();
        b->setEnabled(screen == 0 || m_dispatcher->available(screen));
    }
}

QAction* TfrmMenu::menuAction(int tagOrScreen) const
{
    return m_actions.value(tagOrScreen);
}

void TfrmMenu::Abre_Tela(int number)
{
    m_dispatcher->Abre_Tela(number);
}

void TfrmMenu::AcessoMenu(const QString& user, const QString& profile)
{
    const QDate day = m_nucleo.GetServerDate();
    QDateTime at = m_nucleo.GetServerDateTime();
    if (!at.isValid() || at.date() != day)
        at = QDateTime(day, QTime::currentTime());
    setStatusText(0, QStringLiteral(".:::. Usuário: ") + user + QStringLiteral(" .:::. Perfil: ") + profile
                         + QStringLiteral(" .:::. Abertura: ") + at.toString(nucleo::ShortDateFormat() + QStringLiteral(" HH:mm:ss"))
                         + QStringLiteral(" .:::."));
}

void TfrmMenu::preparaLoja()
{
    ProgramValues& pv = ProgramValues::instance();
    Tparametro& p = m_nucleo.parametro();
    pv.companyName = p.GetCompanyRazsoc();
    pv.tradeName = p.GetCompanyNomfan();
    setStatusText(2, QStringLiteral(" Loja: ") + p.GetIdEstoqueAcabado() + QStringLiteral("       B150"));
}

QString TfrmMenu::statusText(int panel) const
{
    return panel >= 0 && panel < m_status.size() ? m_status.at(panel)->text() : QString();
}

void TfrmMenu::setStatusText(int panel, const QString& text)
{
    if (panel >= 0 && panel < m_status.size())
        m_status.at(panel)->setText(text);
}

bool TfrmMenu::LoadWallpaper(const QString& fileName)
{
    QPixmap pm;
    if (fileName.trimmed().isEmpty() || !pm.load(fileName))
        return false;
    static_cast<WallpaperArea*>(m_mdi)->setWallpaper(pm);
    return true;
}

QPixmap TfrmMenu::wallpaper() const
{
    return static_cast<const WallpaperArea*>(m_mdi)->wallpaper();
}

void TfrmMenu::ShowMaximised()
{
    // without a window manager nobody maximises the window for us: it takes
    // the screen's free area itself first
    screenfit::placeMaximized(this);
    show();
}

void TfrmMenu::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    // the start-up runs once the window is on screen
    QTimer::singleShot(0, this, [this] {
        if (onFirstShow)
            onFirstShow();
    });
}

void TfrmMenu::keyPressEvent(QKeyEvent* e)
{
    // F10 opens the menu bar (a screen that has its own F10 keeps it)
    if (e->key() == Qt::Key_F10 && e->modifiers() == Qt::NoModifier && !menuBar()->actions().isEmpty()) {
        menuBar()->setFocus(Qt::ShortcutFocusReason);
        menuBar()->setActiveAction(menuBar()->actions().first());
        return;
    }
    QMainWindow::keyPressEvent(e);
}

void TfrmMenu::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && onActivate)
        onActivate();
}

void TfrmMenu::closeWithoutAsking()
{
    m_closeConfirmed = true;
    close();
}

void TfrmMenu::closeEvent(QCloseEvent* e)
{
    if (!m_closeConfirmed && !m_nucleo.TerminationRequested()) {
        if (!prompts::confirm(QStringLiteral("Deseja Realmente Sair do Sistema ?"),
                              m_edition.closeCaption.isEmpty() ? Tmsn::defaultCaption() : m_edition.closeCaption,
                              !m_edition.closeDefaultsToNo)) {
            e->ignore();
            return;
        }
    }
    m_closeConfirmed = true;
    nucleo::SetShortDateFormat(m_keptDateFormat);
    // closed through the database layer, which ends the connection's
    // prepared statements first: SQLite refuses to close a connection with
    // a statement alive and keeps it, unreachable, to the end
    for (const QString& name : {Tconexao::localConnectionName(), Tconexao::mainConnectionName()})
        if (QSqlDatabase::contains(name))
            db::close(name);
    e->accept();
}
