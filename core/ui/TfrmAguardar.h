#pragma once
// The modeless wait notice that long operations show: a white tool window
// with the message in bold red over the background picture, and a hidden
// "OK" button that closes it.

#include <QWidget>

class QLabel;
class QPushButton;

class TfrmAguardar : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAguardar(QWidget* parent = nullptr);

    void SetMessage(const QString& text);
    QString Message() const;
    QLabel* lblMensagem() const { return m_label; }
    QPushButton* btnOK() const { return m_ok; }
    // Shows the notice and paints it at once (the work that follows runs on
    // the user-interface thread and processes no events).
    void ShowNow(const QString& text);

public slots:
    void btnOKClick();

private:
    QLabel* m_background = nullptr;
    QLabel* m_label = nullptr;
    QPushButton* m_ok = nullptr;
};
