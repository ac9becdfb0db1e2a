#pragma once
// The path dialog of the data collector's text file: "ORIGEM DO ARQUIVO"
// for a file to import (the inventory count, the attendance's items),
// "DESTINO DO ARQUIVO" for the file the collector's readings are downloaded
// into. Enter with a name runs the opener's action with it and closes; the
// last name confirmed is offered again for the rest of the program's run.

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmSolicitaPath : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Import, Download };
    TfrmSolicitaPath(Mode mode, std::function<void(const QString& path)> action, QWidget* parent = nullptr);

    QLabel* lblTitulo = nullptr;
    QLineEdit* txtPath = nullptr;
    QPushButton* btnProcurar = nullptr;

    // Enter: the name kept and the action run, or the warning for no name.
    void confirm();
    // The last name confirmed (the program's folder before the first).
    static QString rememberedPath();
    static QString EmptyPathText();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void browse();
    Mode m_mode;
    std::function<void(const QString&)> m_action;
};
