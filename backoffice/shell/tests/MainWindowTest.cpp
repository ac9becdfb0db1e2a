// The main window's look: the pictures of the buttons and menu entries from
// the installed icon theme, the wallpaper and its replacement, the window
// opened maximised.

#include "backoffice/shell/ui/ScreenTable.h"
#include "backoffice/shell/ui/ShellPictures.h"
#include "backoffice/shell/tests/ShellTestSupport.h"

#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QMdiArea>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

QImage picture(const QIcon& icon)
{
    return icon.pixmap(36, 36).toImage();
}

} // namespace

using MainWindow = ShellTest;

TEST_F(MainWindow, EveryPictureButtonShowsAPictureOfTheThemeAndItsHint)
{
    // the dependency installer installs the theme and its SVG plugin
    ASSERT_EQ(shellpictures::IconThemeName(), QStringLiteral("breeze"));
    const QList<menu::PictureButton>& table = menu::pictureButtons();
    const QList<QToolButton*> buttons = m_menu->pictureButtons();
    ASSERT_EQ(buttons.size(), table.size());
    QSet<QString> names;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const QToolButton* b = buttons.at(i);
        const QString hint = table.at(i).hint;
        EXPECT_EQ(b->toolTip(), hint);
        ASSERT_FALSE(b->icon().isNull()) << hint.toStdString();
        EXPECT_FALSE(picture(b->icon()).isNull()) << hint.toStdString();
        // a picture of the theme, not the drawn stand-in
        EXPECT_TRUE(table.at(i).pictures.contains(b->icon().name())) << hint.toStdString() << " " << b->icon().name().toStdString();
        names.insert(b->icon().name());
    }
    EXPECT_EQ(names.size(), buttons.size());

    // the two "Sair": the one that closes and the one that opens the help
    const QToolButton* close = buttons.at(14);
    const QToolButton* help = buttons.at(15);
    ASSERT_EQ(close->toolTip(), QStringLiteral("Sair"));
    ASSERT_EQ(help->toolTip(), QStringLiteral("Sair"));
    EXPECT_EQ(close->property("screen").toInt(), 0);
    EXPECT_EQ(help->property("screen").toInt(), 102);
    EXPECT_NE(picture(close->icon()), picture(help->icon()));

    // menu entries that do what a button does show its picture
    const struct {
        int entry;      // tag, or screen number of an untagged entry
        int button;
    } entries[] = {{1001, 0}, {1005, 1}, {2001, 4}, {3004, 5}, {3005, 6}, {3003, 7}, {2101, 8}, {99001, 11}, {99003, 12},
                   {99002, 13}, {99005, 14}, {102, 15}};
    for (const auto& e : entries) {
        const QAction* a = m_menu->menuAction(e.entry);
        ASSERT_NE(a, nullptr) << e.entry;
        EXPECT_EQ(a->icon().name(), buttons.at(e.button)->icon().name()) << e.entry;
    }
    EXPECT_TRUE(m_menu->menuAction(1003)->icon().isNull());
}

TEST_F(MainWindow, TheDrawnStandInsAreRealPicturesAndTellExitFromHelp)
{
    const QImage exit = picture(shellpictures::DrawnPicture({QStringLiteral("system-shutdown"), QStringLiteral("application-exit")}));
    const QImage help = picture(shellpictures::DrawnPicture({QStringLiteral("help-browser"), QStringLiteral("help-contents")}));
    const QImage other = picture(shellpictures::DrawnPicture({QStringLiteral("package-x-generic")}));
    for (const QImage* img : {&exit, &help, &other}) {
        ASSERT_FALSE(img->isNull());
        // not blank: some pixels are drawn
        EXPECT_GT(img->pixelColor(img->width() / 2, img->height() / 2).alpha() + img->pixelColor(img->width() / 3, img->height() / 2).alpha(), 0);
    }
    EXPECT_NE(exit, help);
    EXPECT_NE(exit, other);
    EXPECT_NE(help, other);
    // names the theme lacks fall back to the drawn picture
    const QIcon missing = shellpictures::Picture({QStringLiteral("no-such-picture-anywhere")});
    EXPECT_FALSE(missing.isNull());
    EXPECT_TRUE(missing.name().isEmpty());
    EXPECT_EQ(picture(missing), picture(shellpictures::DrawnPicture({QStringLiteral("no-such-picture-anywhere")})));
}

TEST_F(MainWindow, TheWallpaperIsTheProgramsOwnUntilAFileReplacesIt)
{
    const QPixmap own = m_menu->wallpaper();
    ASSERT_FALSE(own.isNull());
    EXPECT_GE(own.width(), 1280);
    // it is a picture, not one flat colour
    const QImage img = own.toImage();
    EXPECT_NE(img.pixelColor(10, 10), img.pixelColor(img.width() / 2, img.height() - 10));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // an unreadable or missing file keeps the wallpaper
    EXPECT_FALSE(m_menu->LoadWallpaper(dir.filePath(QStringLiteral("falta.png"))));
    EXPECT_FALSE(m_menu->LoadWallpaper(QString()));
    EXPECT_EQ(m_menu->wallpaper().cacheKey(), own.cacheKey());

    QImage replacement(64, 48, QImage::Format_RGB32);
    replacement.fill(QColor(200, 30, 30));
    const QString file = dir.filePath(QStringLiteral("fundo.png"));
    ASSERT_TRUE(replacement.save(file));
    // the start-up loads the file the parameter names
    setParameter(QStringLiteral("GeralImagemWallPaper"), file);
    ASSERT_TRUE(startup().FormShow()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(m_menu->wallpaper().size(), QSize(64, 48));
    EXPECT_EQ(m_menu->wallpaper().toImage().pixelColor(5, 5), QColor(200, 30, 30));

    // stretched over the whole document area
    m_menu->resize(800, 600);
    m_menu->show();
    const QImage shown = m_menu->mdiArea()->viewport()->grab().toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(200, 30, 30));
    EXPECT_EQ(shown.pixelColor(shown.width() - 3, shown.height() - 3), QColor(200, 30, 30));
}

TEST_F(MainWindow, OpensMaximisedOverTheScreensFreeArea)
{
    m_menu->ShowMaximised();
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_menu->isMaximized());
    const QScreen* screen = m_menu->screen() ? m_menu->screen() : QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(m_menu->frameGeometry().size(), screen->availableGeometry().size());
}
