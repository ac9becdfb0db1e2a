/*
 * Shows a picture by its path and lets the user replace or clear it through two actions that work
 * only while editing. Both go through showPath and then emit pathChanged. A direct showPath call
 * emits nothing, so an owner can show a stored path without it counting as a change.
 */
#include "backoffice/registers/ui/PhotoBox.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QPixmap>

PhotoBox::PhotoBox(const QString& caption, QWidget* parent) : QLabel(parent)
{
    setToolTip(caption);
    setFrameShape(QFrame::Box);
    setScaledContents(true);
    setAlignment(Qt::AlignCenter);
    actLoad = new QAction(QStringLiteral("Carregar Foto"), this);
    actRemove = new QAction(QStringLiteral("Remover Foto"), this);
    choosePicture = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Carregar Foto"), QString(),
                                            QStringLiteral("Imagens (*.png *.jpg *.jpeg *.bmp *.gif)"));
    };
    connect(actLoad, &QAction::triggered, this, [this] {
        // The actions are public and can be triggered without the menu, so each checks the edit
        // state itself.
        if (!m_editing)
            return;
        const QString file = choosePicture ? choosePicture() : QString();
        if (file.isEmpty())
            return;
        showPath(file);
        emit pathChanged(file);
    });
    connect(actRemove, &QAction::triggered, this, [this] {
        if (!m_editing)
            return;
        showPath(QString());
        emit pathChanged(QString());
    });
}

void PhotoBox::showPath(const QString& path)
{
    // The path is kept even when loading fails, so path() still returns it; the null pixmap then
    // clears the earlier picture.
    m_path = path;
    QPixmap picture;
    if (!path.isEmpty())
        picture.load(path);
    setPixmap(picture);
}

void PhotoBox::contextMenuEvent(QContextMenuEvent* e)
{
    if (!m_editing)
        return;
    QMenu menu(this);
    menu.addAction(actLoad);
    menu.addSeparator();
    menu.addAction(actRemove);
    menu.exec(mapToGlobal(QPoint(0, 0)));
    e->accept();
}
