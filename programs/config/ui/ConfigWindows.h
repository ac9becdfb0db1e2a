#pragma once
// The windows of the configuration program: the main window with its three
// buttons, the technician login, the registered-computer list, the
// function-key window, the system-parameter editor (built from the field
// table of ParameterFields.h) and the scale test's weight dialog. Their
// rules are the widget-free classes of programs/config/.

#include "programs/config/ParameterRow.h"
#include "programs/config/TechnicianLogin.h"
#include "programs/config/Workstations.h"

#include <QDialog>
#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;
class QSqlTableModel;
class QStatusBar;
class QTabWidget;
class QTableView;
class QTableWidget;
class QToolButton;
class QKeyEvent;
class TFscBAL;
class TNucleo;

namespace configui {

class ServersModel;

class TfrmSenha : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSenha(TNucleo& nucleo, QWidget* parent = nullptr);
    void ValidaLogin();
    bool accepted() const { return m_login.accepted(); }

    QLineEdit* txtUsuario;
    QLineEdit* txtSenha;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QStatusBar* status;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    config::TechnicianLogin m_login;
};

class TfrmdlgMostraPeso : public QDialog {
    Q_OBJECT
public:
    TfrmdlgMostraPeso(const QString& weight, QWidget* parent = nullptr);
    QLabel* lblPeso;
};

class TfrmParametroSistema : public QDialog {
    Q_OBJECT
public:
    explicit TfrmParametroSistema(TNucleo& nucleo, QWidget* parent = nullptr);
    ~TfrmParametroSistema() override;

    void SetTabela(const QString& table) { m_row.SetTabela(table); }
    void SetComputador(const QString& computer) { m_row.SetComputador(computer); }
    void SetTI(int ti) { m_row.SetTI(ti); }
    config::ParameterRow& row() { return m_row; }

    // The control of a column (letter case ignored).
    QWidget* control(const QString& column) const;
    template <class T> T* as(const QString& column) const { return qobject_cast<T*>(control(column)); }

    // What the controls hold now, one value per column.
    config::EditorState State() const;
    void CarregaParametros();
    void cmdSalvarClick();

    // Scale test ("Comunicar").
    void btnCommBalClick();
    void FscBAL1LePeso(double weight, const QString& answer);

    QTabWidget* pgcSecoes;
    QTabWidget* pgcCheckout;
    QLineEdit* txtComputador;
    QLabel* lbComputador;
    QPushButton* cmdSalvar;
    QPushButton* TeButton1;
    QToolButton* btnCommBal;
    QLabel* sttResposta;
    QComboBox* cbxCheckoutCFOP;
    QComboBox* cmxNomeVendedorPadrao;
    QComboBox* cbxIdEmitenteNFCE;
    QTableView* DBGrid1;
    QStatusBar* status;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void build();
    QWidget* makeControl(const config::Field& f, QWidget* parent);
    void setControl(const config::Field& f, const QVariant& v);
    void connectReactions();
    void AplicaTabelaPorCliente();
    void AplicaMultiplasTabelas();
    void AplicaVarejoAtacado();
    void AplicaEmissaoPrevenda();
    void AplicaColunas();
    // The value limits: false (the refusal shown, the focus in the box) for
    // a value that is no amount or is above 999999,99.
    bool checkLimit(QLineEdit* box);
    void openLookups();
    // The servers grid of "Parâmetros": opened as the page is shown, closed
    // (what was typed written) as it is left; Enter writes the row,
    // Insert adds one, Delete (Ctrl+Delete) removes the chosen one after
    // the question.
    void openServers(bool open);
    bool serversKey(QKeyEvent* k);
    // Writes the rows edited or inserted; false (and the reason shown) when
    // the list refused them.
    bool postServers();
    // A row inserted and not written taken out of the grid.
    void dropInsertedServer(int row);
    QCheckBox* box(const char16_t* column) const;

    TNucleo& m_nucleo;
    config::ParameterRow m_row;
    QHash<QString, QWidget*> m_controls;
    // the key chosen in each look-up box (its column's value), kept also
    // when the list lacks it
    QHash<QString, QString> m_lookupKeys;
    std::unique_ptr<TFscBAL> m_bal;
    ServersModel* m_servers = nullptr;
    bool m_posting = false;
    QList<QLineEdit*> m_limits;
    bool m_checkingLimit = false;
    bool m_shown = false;
};

class TfrmListaComputador : public QWidget {
    Q_OBJECT
public:
    explicit TfrmListaComputador(TNucleo& nucleo, QWidget* parent = nullptr);

    void Open();
    void btnEditarClick();
    void btnCopiarClick();
    void btnExcluirClick();
    int currentRow() const;
    void selectRow(int row);
    const QList<config::ComputerRow>& rows() const { return m_rows; }

    QTableWidget* grid;
    QToolButton* btnEditar;
    QToolButton* btnCopiar;
    QToolButton* btnExcluir;
    QStatusBar* status;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void reload(int selected);
    TNucleo& m_nucleo;
    QList<config::ComputerRow> m_rows;
    bool m_opened = false;
};

class TfrmFuncao : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFuncao(TNucleo& nucleo, QWidget* parent = nullptr);
    void GravaTeclas();
    std::array<QComboBox*, 12> cbx{};
    QPushButton* cmdSalvar;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TNucleo& m_nucleo;
};

class TfrmMenu : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMenu(TNucleo& nucleo, QWidget* parent = nullptr);

    // Connection, server date and the login; false when the program ends.
    bool Start();
    void btnPadraoClick();
    void btnParamClick();
    void btnFuncaoClick();
    TfrmListaComputador* lista() const { return m_lista; }

    QToolButton* btnPadrao;
    QToolButton* btnParam;
    QToolButton* btnFuncao;
    QMdiArea* mdi;

protected:
    void changeEvent(QEvent* e) override;

private:
    TNucleo& m_nucleo;
    QPointer<TfrmListaComputador> m_lista;
    QMdiSubWindow* m_listaWindow = nullptr;
};

} // namespace configui
