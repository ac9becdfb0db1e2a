/*
 * Puts widgets over the school's rule classes: the windows show what a rules object or a data
 * module holds and hand back what the user enters. The receivables list and the student register
 * own their TdmFinanceiro and TdtmEscolar through unique_ptr, while the settle dialog, the fee
 * entry and the auxiliary registers get theirs by reference, so the owner has to outlive them.
 * Controls are public members, and the screen tests drive the windows through them. Typed values
 * are mostly taken when a field loses the focus, not at each keystroke.
 */
#pragma once
// The school windows over the rules of backoffice/school: the settle dialog
// ("PAGAMENTO DE TÍTULO"), the fee entry ("Contas a Receber"), the school
// receivables list (screen 60 of a school), the auxiliary registers
// ("CADASTRO AUXILIARES DE ALUNOS") and the student register ("CADASTRO DE
// ALUNOS", customer-form type 2).

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/finance/payables/FinanceScreens.h"
#include "backoffice/finance/ui/FinanceWidgets.h"
#include "backoffice/school/SchoolReceivables.h"
#include "backoffice/school/SchoolSettlement.h"
#include "backoffice/school/StudentRegister.h"
#include "backoffice/school/TdtmEscolar.h"

#include <QDialog>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TNucleo;

// The OK button waits for the input: in the screen test cmdok is off when the dialog opens and on
// once cbPag has a payment kind and edtVlrPago has been left with 350,00.
class TfrmBaixarPagtoEscolar : public QDialog {
    Q_OBJECT
public:
    TfrmBaixarPagtoEscolar(TNucleo& nucleo, TdtmEscolar& school, TdmFinanceiro& finance, finance::Session session,
                           QWidget* parent = nullptr);

    QLineEdit *edtData = nullptr, *edtTxJurosMes = nullptr, *edtVlrJurosDia = nullptr, *edtVlrJurosTotal = nullptr,
              *edtVlrMulta = nullptr, *edtVlrDesconto = nullptr, *edtVlrPago = nullptr, *edtDoc1 = nullptr, *edtObservacao = nullptr;
    QLabel *lblAtraso = nullptr, *lblOriginal = nullptr, *lblTotal = nullptr, *lblDiferenca = nullptr;
    QComboBox *cbCaixa = nullptr, *cbPag = nullptr;
    QPushButton *cmdok = nullptr, *cmdcancel = nullptr;

    // Gives the caller the calculation behind the boxes; the test takes EnterAmountPaid() from it
    // as the text for edtVlrPago. The reference is valid only while the dialog lives, since
    // m_rules is held by value.
    school::SettleDialog& rules() { return m_rules; }
    void ok();

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void display();

    school::SettleDialog m_rules;
    bool m_displaying = false;
    bool m_shown = false;
};

class TfrmcontaReceberEscolar : public QDialog {
    Q_OBJECT
public:
    TfrmcontaReceberEscolar(TNucleo& nucleo, TdtmEscolar& school, TdmFinanceiro& finance, QWidget* parent = nullptr);

    // The constructor takes no finance::Session, unlike the settle dialog's, so the system and
    // user names come in separately here.
    void SetLogContext(const QString& system, const QString& user);
    // The registration number the caller opens the dialog with.
    void SetStudent(const QString& code);

    QComboBox *cbemp = nullptr, *cbAluno = nullptr, *cbConta = nullptr;
    QLineEdit *edtMatricula = nullptr, *edtVlrMensal = nullptr, *edtDescMens = nullptr, *edtMesIni = nullptr, *edtAnoIni = nullptr,
              *edtMesFim = nullptr, *edtAnoFim = nullptr, *edtObs = nullptr;
    QPushButton *Button3 = nullptr, *cmdsalvar = nullptr, *cmdcancel = nullptr;
    // the up-down arrows beside the months and years ("up" and "down" buttons)
    QWidget *UpMesIni = nullptr, *UpANOIni = nullptr, *UpMesFim = nullptr, *UpANOFim = nullptr;

    void cmdsalvarClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Looks up the student by edtMatricula when the box is left. The number may be typed short:
    // "12" selects student 0000000012, while "999", which nobody has, brings a warning and leaves
    // cbAluno without a choice.
    void leaveRegistration();
    // Leaving the student box fills in the charge from the student's record; a stored monthly
    // value of 350.50 shows as "350,50" in edtVlrMensal.
    bool leaveStudent();

    // References, not copies: the core and both data modules must stay alive until this dialog is
    // destroyed.
    TNucleo& m_nucleo;
    TdtmEscolar& m_school;
    TdmFinanceiro& m_finance;
    QString m_system, m_user, m_student;
    QList<QSqlRecord> m_students;
    bool m_shown = false;
};

// F6 of the school list ("FILTRO A RECEBER"): the date kinds and period,
// "ALUNO", "TP. PAG", "EMPRESA", "DOCUMENTO", "CONTA", "RECEBIDAS" and
// "EM ABERTO" over the school list's state.
class TfrmFiltroContasReceberEscola : public finui::FilterWindow {
    Q_OBJECT
public:
    // Takes the list's own state by reference, so a choice confirmed here is still there when the
    // filter is opened again: a ticked "ALUNO" comes back ticked with its text.
    TfrmFiltroContasReceberEscola(TNucleo& nucleo, TdmFinanceiro& finance, ReceivablesListState& state, QWidget* parent = nullptr);

    QCheckBox *ckVenc = nullptr, *ckEmis = nullptr, *ckPag = nullptr, *ckAberto = nullptr, *ckRecebidas = nullptr, *ckTpPag = nullptr,
              *ckAluno = nullptr, *ckEmpresa = nullptr, *ckDocumento = nullptr, *ckConta = nullptr;
    QLineEdit *edVencimento1 = nullptr, *edVencimento2 = nullptr, *edOperacao = nullptr, *edAluno = nullptr, *edDocumento = nullptr;
    QComboBox *cmbEmpresa = nullptr, *cbConta1 = nullptr, *cbConta2 = nullptr;
    QGroupBox *grpPeriodo = nullptr, *grpTpPag = nullptr, *grpAluno = nullptr, *grpEmpresa = nullptr, *grpDocumento = nullptr,
              *grpConta = nullptr;
    QPushButton *btnOK = nullptr, *btnCancelar = nullptr;

    void ok();

private:
    QList<std::pair<QGroupBox*, QCheckBox*>> groups() const override;
    // A group box is usable only while its check box is ticked: grpAluno starts disabled and opens
    // when ckAluno is set.
    void enableGroups() override;
    std::pair<QString, QString> storedPeriod() const override;
    // The new tick value is ignored on purpose of the override: enableGroups() works from the
    // whole window and not from the one box that changed.
    void periodTicked(bool) override { enableGroups(); }
    // Pairs check boxes with pointers to the flags inside b. The pointers lead into the caller's
    // object, so the returned list must not be kept longer than b.
    QList<std::pair<QCheckBox*, bool*>> ticks(school::SchoolReceivablesFilter::Boxes& b) const;

    school::SchoolReceivablesFilter m_rules;
};

class TfrmListaContasReceberEscola : public finui::ListWindow {
    Q_OBJECT
public:
    TfrmListaContasReceberEscola(TNucleo& nucleo, finance::Session session, QWidget* parent = nullptr);
    ~TfrmListaContasReceberEscola() override;

    school::SchoolReceivablesList& rules() { return *m_rules; }
    TdtmEscolar& school() { return *m_school; }
    // Runs the action of a key, with modifiers optional, so that an action can also be started
    // without a key event.
    void command(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) override;
    void printout(const QString& entry);

protected:
    void opened() override;
    void titleClicked(int column) override;
    void currentChanged(int row) override;

private:
    void showRows();
    void menu(const QStringList& entries);

    // Declaration order matters here: members are destroyed in reverse, so m_rules goes first,
    // while both data modules still exist.
    std::unique_ptr<TdmFinanceiro> m_finance;
    std::unique_ptr<TdtmEscolar> m_school;
    std::unique_ptr<school::SchoolReceivablesList> m_rules;
};

class TfrmCadAuxiliaresEscolar : public QDialog {
    Q_OBJECT
public:
    // Any value other than All limits the window to one register: with Shift the tab widget has a
    // single page and the title reads "CADASTRO DE TURNO".
    enum class Page { All, Shift, Grade, Period };
    TfrmCadAuxiliaresEscolar(TNucleo& nucleo, TdtmEscolar& school, finance::Session session, Page only = Page::All,
                             QWidget* parent = nullptr);

    QTabWidget* pages = nullptr;
    QLabel* lblTitulo = nullptr;

    // The page's buttons, for the three registers alike.
    struct Editor {
        // Unlike the pointers and the flag below, this member has no initial value, so it must be
        // set before the editor is used.
        TdtmEscolar::Register reg;
        QTableWidget* grid = nullptr;
        QLineEdit *code = nullptr, *description = nullptr, *firstYear = nullptr, *lastYear = nullptr;
        QComboBox* grade = nullptr;
        QPushButton *novo = nullptr, *editar = nullptr, *cancelar = nullptr, *excluir = nullptr, *confirmar = nullptr;
        QList<TdtmEscolar::RegisterRow> rows;
        bool inserting = false;
    };
    // Returns a reference into the form, valid as long as the form is. Ask for Shift, Grade or
    // Period; All has no editor of its own.
    Editor& editor(Page p);
    void newRow(Editor& e);
    void editRow(Editor& e);
    void cancel(Editor& e);
    // False means the row was refused, for instance for an empty description. The entry stays
    // open, so the user can correct it and confirm again.
    bool confirm(Editor& e);
    // A row still in use is kept: a shift that some student has is refused with a message, and
    // goes only after no student refers to it.
    void remove(Editor& e);

protected:
    // Enter in a data field goes to the next control; leaving a field
    // checks it (the description filled, the years whole numbers in order).
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* buildPage(Editor& e);
    Editor* editorOf(QObject* field);
    void reload(Editor& e, int keepId = -1);
    void enableEditing(Editor& e, bool on);
    void showRow(Editor& e);

    TNucleo& m_nucleo;
    TdtmEscolar& m_school;
    finance::Session m_session;
    Editor m_shift, m_grade, m_period;
};

// Because insertedCode is a Qt property, a caller holding a plain QDialog can read it by name with
// property(), without including this header.
class TfrmClienteEscola : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString insertedCode READ insertedCode)
public:
    TfrmClienteEscola(TNucleo& nucleo, finance::Session session, QWidget* parent = nullptr);
    ~TfrmClienteEscola() override;

    void SetCustomerCode(const QString& code);
    // RecordOpenMode 0: the form opens on a new student.
    void SetInsertMode(bool on) { m_insertMode = on; }
    // the student it opens on and whether it opens on a new one
    const QString& startCode() const { return m_startCode; }
    bool insertMode() const { return m_insertMode; }

    QTabWidget* tabDados = nullptr;
    QLineEdit *lblcod = nullptr, *dbnome = nullptr, *TXTDIAANV = nullptr, *TXTMESANV = nullptr, *TXTANOANV = nullptr, *TXTNOMFAN = nullptr,
              *txtcpf = nullptr, *TXTFONE = nullptr, *TXTFONE2 = nullptr, *txtEmail = nullptr, *TXTEND = nullptr, *edNumero = nullptr,
              *TXTBAIRRO = nullptr, *txtref = nullptr, *TXTCEP = nullptr, *txtEscolarAnoEnsino = nullptr, *txtDiaVencimento = nullptr,
              *edtVlrMens = nullptr, *edtDescMens = nullptr, *edtMotDescMens = nullptr, *TXTMOTIVOINATIVO = nullptr, *TXTDTAINATIVO = nullptr;
    QComboBox *rgSexo = nullptr, *cbEscolarGrauEnsino = nullptr, *cbEscolarPeriodoGrauEnsino = nullptr, *cbEscolarTurnoEnsino = nullptr;
    QCheckBox* cbInativo = nullptr;
    QPlainTextEdit* mmObservacao = nullptr;
    QLabel* lblCadastro = nullptr;
    QPushButton *btnNovo = nullptr, *btnEditar = nullptr, *btnCancelar = nullptr, *btnConfirmar = nullptr, *btnExcluir = nullptr,
                *btnFechar = nullptr, *btnAnterior = nullptr, *btnProximo = nullptr;
    // contacts
    QTableWidget* grdContatos = nullptr;
    QLineEdit *edtContato = nullptr, *edtParentesco = nullptr, *edtContatoEmail = nullptr, *edtContatoFone1 = nullptr,
              *edtContatoFone2 = nullptr;
    QPushButton *btnSalvarContato = nullptr, *btnExcluirContato = nullptr;
    // accounts
    finui::SelectionGrid* grdReceber = nullptr;
    QTableWidget* grdPagtos = nullptr;
    QLabel *lblTotal = nullptr, *lblPago = nullptr, *lblAtraso = nullptr, *lblVencer = nullptr;
    QComboBox* cbAno = nullptr;
    // search
    QButtonGroup* rgPesquisa = nullptr;
    QLineEdit* edtPesquisa = nullptr;
    QTableWidget* grdConsulta = nullptr;

    TdtmEscolar& school() { return *m_school; }
    const QString& currentCode() const { return m_code; }
    // The code of the last student saved as a new one; empty when none.
    const QString& insertedCode() const { return m_inserted; }
    void novo();
    void editar();
    void cancelar();
    // False leaves the new student on screen with nothing written. The checks do not stop at the
    // first gap: missing name, responsible person and due day give three warnings in one call.
    bool confirmar();
    // F8 settles the fees selected in grdReceber together, in one settle dialog; when none is open
    // it does nothing.
    void accountsKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void pesquisar();
    void saveContact();
    void deleteContact();
    void ShowSelectedContact(int row);
    void position(const QString& code);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* dataPage();
    QWidget* contactsPage();
    QWidget* accountsPage();
    QWidget* searchPage();
    // Switches the data boxes between showing and editing; a student opened for viewing has them
    // disabled.
    void habilitar(bool on);
    void showStudent();
    QSqlRecord studentOfEdits() const;
    void refreshLookups();
    void openAccounts();
    void showAccounts();
    void showContacts();
    // Opens the auxiliary registers on a single page, as the "..." buttons of the data page do.
    void auxiliary(TfrmCadAuxiliaresEscolar::Page page);
    bool fieldRules(QObject* field);
    void settle();
    QList<QSqlRecord> selectedFees() const;

    TNucleo& m_nucleo;
    finance::Session m_session;
    // Both data modules are declared before m_register, so they are constructed before it and
    // destroyed after it.
    std::unique_ptr<TdmFinanceiro> m_finance;
    std::unique_ptr<TdtmEscolar> m_school;
    school::StudentRegister m_register;
    QStringList m_codes;
    QString m_code, m_startCode, m_inserted;
    QSqlRecord m_record;
    bool m_editing = false, m_inserting = false, m_insertMode = false, m_shown = false;
    QString m_contactId;
    bool m_contactExisting = false;
    QList<QPushButton*> m_auxButtons;
};
