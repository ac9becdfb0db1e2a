#pragma once
// The till's data load "CARGA DE DADOS" (function 40): "Receber" brings the
// master data of the central database into the till's own, "Enviar" sends
// the till's sales to it; the log shows each step, red from the first
// failure on. The central connection is opened for each run from the
// shop server's names of config.ini and closed afterwards.

#include <QDialog>
#include <QSqlDatabase>

#include <functional>

class QPushButton;
class QTextEdit;
class TNucleo;

class TfrmCargaDados : public QDialog {
    Q_OBJECT
public:
    TfrmCargaDados(TNucleo& nucleo, std::function<bool()> mayReceiveUsers, QWidget* parent = nullptr);
    ~TfrmCargaDados() override;

    // Opens the central database (the shop server unless set; tests give
    // another database). Raises when it cannot be opened.
    std::function<QSqlDatabase()> openCentral;

    void Receber();
    void Enviar();

    QTextEdit* Memo1 = nullptr;
    QPushButton *btnReceber = nullptr, *btnEnviar = nullptr, *btnFechar = nullptr;

private:
    bool namesChecked();
    void log(const QString& line, bool error);
    template <typename Run>
    void run(const QString& firstLine, Run&& body);
    TNucleo& m_nucleo;
    std::function<bool()> m_mayReceiveUsers;
    bool m_red = false;
};
