#pragma once
// The start-up splash: a borderless 652 x 363 picture, centred, with the
// product name, the version line and the progress line "Messages".

#include <QWidget>

class QLabel;

class Tfabertura : public QWidget {
    Q_OBJECT
public:
    explicit Tfabertura(QWidget* parent = nullptr);

    QLabel* lblProduto() const { return m_produto; }
    QLabel* lblVersao() const { return m_versao; }
    QLabel* Messages() const { return m_messages; }

    // Shows the form and paints it at once: the start-up runs on the
    // user-interface thread without processing events between its steps.
    void ShowNow();
    void SetMessage(const QString& text);

private:
    QLabel* m_picture = nullptr;
    QLabel* m_produto = nullptr;
    QLabel* m_versao = nullptr;
    QLabel* m_messages = nullptr;
};
