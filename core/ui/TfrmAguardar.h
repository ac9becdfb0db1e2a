#pragma once
// The modeless wait notice that long operations show: a white tool window
// with the message in bold red over the background picture, and a hidden
// "OK" button that closes it.

#include <QColor>
#include <QWidget>

class QLabel;
class QPushButton;

namespace noticeface {
// The face both notice forms share: the form in its colour, the background
// picture filling it, the centred, word-wrapped message label over it and
// the hidden "OK" button below.
struct Parts {
    QLabel* background = nullptr;
    QLabel* label = nullptr;
    QPushButton* ok = nullptr;
};
Parts build(QWidget* form, const QColor& face);
} // namespace noticeface

class TfrmAguardar : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAguardar(QWidget* parent = nullptr);

    void SetMessage(const QString& text);
    QString Message() const;
    QLabel* lblMensagem() const { return m_face.label; }
    QPushButton* btnOK() const { return m_face.ok; }
    // Shows the notice and paints it at once (the work that follows runs on
    // the user-interface thread and processes no events).
    void ShowNow(const QString& text);

public slots:
    void btnOKClick();

private:
    noticeface::Parts m_face;
};
