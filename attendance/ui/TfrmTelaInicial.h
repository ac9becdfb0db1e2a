#pragma once
// The attendance's start screen in menu mode: "SISTEMA DE APOIO A
// ATENDIMENTO" over its background picture (config.ini [ABERTURA]
// WALLPAPER), the buttons "&VENDAS", "&TROCAS", "&DEVOLUÇÕES" and
// "&CLIENTES", and the close button (End anywhere) that asks "Encerrar este
// PROGRAMA?" and ends the program on Yes.

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace attendanceui {

class TfrmTelaInicial : public QDialog {
    Q_OBJECT
public:
    // runFunction: the main screen's command dispatcher.
    TfrmTelaInicial(const QString& caption, std::function<void(int)> runFunction, QWidget* parent = nullptr);

    QLabel* background = nullptr;
    QLabel* title = nullptr;
    QPushButton* sbVenda = nullptr;
    QPushButton* sbTroca = nullptr;
    QPushButton* sbDevolucao = nullptr;
    QPushButton* sbCliente = nullptr;
    QPushButton* sbFechar = nullptr;
    // Set when the close button's question was answered Yes.
    bool programEnds() const { return m_ends; }

    // The text in parentheses names the terminal.
    // "Encerrar este PROGRAMA?" (No the default): true for Yes.
    static bool AskEndProgram();
    static QString CaptionText(const QString& company, const QString& terminal);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void sbFecharClick();
    std::function<void(int)> m_run;
    bool m_ends = false;
};

} // namespace attendanceui
