#pragma once
// The rules of the registered-computer list and of the function-key window
// of the configuration program: the list of tbComputador beside each
// computer's parameter row, the copy of the template row "PADRAO" to a
// computer, the removal of a computer, and the attendance keys F1 to F12 of
// the workstation that runs the program. Every change is logged in
// tbLogSystem as system "CONFIG", user "ADMIN".

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>

class TNucleo;

namespace config {

struct ComputerRow {
    QString macAddress;
    QString terminal;
    QString computador;
    QString usuario;
    QString ti;
    QString modoAtd;
    QString modoEcf;
    QString ecf;
    QString caixa;
    QString central;
    QVariant dtInserir;
    QVariant dtAlterar;
    QString sistema;
    bool hasParameters = false;
};

// The grid's titles, in column order.
const QStringList& ComputerListTitles();
// The cells of a row, in the order of the titles.
QStringList ComputerListCells(const ComputerRow& row);

// The texts of the parameter codes; any other value gives an empty text.
QString ModoAtdText(const QVariant& code);
QString ModoEcfText(const QVariant& code);
QString EcfText(const QVariant& code);

class Workstations {
public:
    explicit Workstations(TNucleo& nucleo);

    // Every registered computer with its parameter row, ordered by the
    // parameter row's terminal, then computer and TI.
    QList<ComputerRow> List();
    // The first row whose computer begins with the name (letter case
    // ignored) and whose TI equals ti; 0 when none (the first row).
    static int Locate(const QList<ComputerRow>& rows, const QString& name, int ti);
    // The first row whose terminal is exactly the text; -1 when none.
    static int LocateTerminal(const QList<ComputerRow>& rows, const QString& terminal);

    // Removes the template from the registered computers.
    void DeleteDefaultComputer();
    // Replaces the computer's parameter row by a copy of the template with
    // the next terminal number, in one transaction; the template keeps the
    // number given out. Returns the terminal given.
    QString CopiaPadraoParaComputador(const QString& computador, const QString& ti);
    // The copy and its log entry.
    QString CopyTemplate(const QString& computador, const QString& ti);
    // Removes the computer's parameter row and its registration, and logs it.
    void DeleteComputer(const QString& computador, const QString& ti);

    // The attendance keys of the first parameter row of the workstation
    // (0 for a NULL column or no row) and the number of its rows.
    std::array<int, 12> LoadKeys(const QString& workstation, int* rows = nullptr);
    // Writes the twelve keys to every TI row of the workstation.
    void SaveKeys(const QString& workstation, const std::array<int, 12>& keys);

    static QString CopyQuestion() { return QStringLiteral("Deseja realmente transferir o cadastro padrão para esse registro?"); }
    static QString CopyDone() { return QStringLiteral("DADOS PADRÃO TRANSFERIDOS COM SUCESSO!"); }
    static QString DeleteQuestion() { return QStringLiteral("Deseja realmente excluir esse registro de computador"); }

private:
    void log(const QString& text);
    TNucleo& m_nucleo;
};

} // namespace config
