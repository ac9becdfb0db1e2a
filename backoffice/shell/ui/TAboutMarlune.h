#pragma once
// The about box of the back office (screen 93).

#include <QDialog>

class QLabel;
class QPushButton;

class TAboutMarlune : public QDialog {
    Q_OBJECT
public:
    explicit TAboutMarlune(QWidget* parent = nullptr);

    QLabel* lblVersao() const { return m_versao; }
    QLabel* lblData() const { return m_data; }
    QPushButton* teBtnOk() const { return m_ok; }

    // The program's product name ("Quorvel Marlune").
    static QString productName();

private:
    QLabel* m_versao = nullptr;
    QLabel* m_data = nullptr;
    QPushButton* m_ok = nullptr;
};
