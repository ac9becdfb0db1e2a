#pragma once
// A picture box kept by its file's path: a blank path, a missing file or a
// file that is no picture shows nothing, without a message. While editing,
// a right click offers "Carregar Foto" and "Remover Foto".

#include <QLabel>

#include <functional>

class QAction;

class PhotoBox : public QLabel {
    Q_OBJECT
public:
    PhotoBox(const QString& caption, QWidget* parent);

    void showPath(const QString& path);
    QString path() const { return m_path; }
    void setEditing(bool on) { m_editing = on; }

    // Chooses a picture file; empty when cancelled (a file dialog on screen).
    std::function<QString()> choosePicture;
    QAction* actLoad = nullptr;
    QAction* actRemove = nullptr;

signals:
    void pathChanged(const QString& path);

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    QString m_path;
    bool m_editing = false;
};
