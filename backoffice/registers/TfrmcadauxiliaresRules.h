#pragma once
// The auxiliary registers without their window: one page per table
// (departments, sections, CFOP natures, payment kinds and payment terms),
// each a record with its numbering, audit text and delete guard.

#include "backoffice/registers/RegisterFamily.h"

#include <functional>

class TNucleo;

// One page of the auxiliary registers.
class AuxPage {
public:
    AuxPage(TNucleo& nucleo, QString table, QString key, QList<regfamily::Field> fields, QString listSql, int codeDigits);

    regfamily::RecordEditor& record() { return m_record; }
    // A new row with the next code (codeDigits 0: the code is typed).
    void Novo();
    // Posts with the page's audit entry; a RegisterError is shown.
    bool Confirmar();
    // Asks `question`; `guard` (in the delete's transaction) returns the
    // refusal to show, or nothing when the row may go.
    bool Excluir(const QString& question, const std::function<QString(QSqlDatabase, const QString& key)>& guard = {});

    std::function<QString(const regfamily::RecordEditor&)> auditText;
    QString refusalCaption;
    // The column a record cannot be saved without, and its name in the
    // refusal.
    QString requiredColumn, requiredName;
    // The column of the box a refused Confirmar names (the key's for the
    // code); empty after a save.
    QString failedField;
    static QString requiredText(const QString& name)
    {
        return QStringLiteral("O CAMPO ") + name + QStringLiteral(" É OBRIGATÓRIO PARA O FUNCIONAMENTO DO SISTEMA");
    }


private:
    TNucleo& m_nucleo;
    regfamily::RecordEditor m_record;
    QString m_table, m_key;
    int m_digits;
};

class TfrmcadauxiliaresRules {
public:
    explicit TfrmcadauxiliaresRules(TNucleo& nucleo);

    static void SetModuleAndUser(const QString& module, const QString& user) { s_names = {module, user}; }
    static const regfamily::ModuleAndUser& names() { return s_names; }

    void FormShow();
    // The kinds by name, as the terms' pick list shows them.
    void ReloadKindNames();
    AuxPage departments, sections, natures, kinds, terms;

    bool DeleteDepartment();
    // An empty description box: "Selecione um item para esta operação".
    bool DeleteSection(const QString& descriptionBox);
    bool DeleteNature();
    bool DeleteKind();
    bool DeleteTerm();
    // "E/S" accepts S or E only.
    static bool ValidInOut(const QString& text);
    // The printout defaults and cleared flags of a new payment kind.
    void NewKind();
    // "Utilizar TEF" ticked or cleared on a kind with a code: every term of
    // the kind follows at once.
    void AtualizarTEF(bool flag, const QString& kindCode);
    // The terms' checks ("Parcelas" at least 1, "Intervalo" a whole number);
    // the terms' failedField names the box.
    bool ConfirmTerm();
    // Leaving the kind list: the term takes the kind's TEF flag.
    void TermKindChosen(const QString& kindCode);

    // Price tables, edited in their grid: a row without an id gets the next
    // one; the name is kept upper case (at most 50), a blank margin is 0, and
    // a table never given a password flag has it off. Returns the id.
    int SavePriceTable(int id, const QString& name, const QString& margin);
    // Asks the grid's question first.
    bool DeletePriceTable(int id);
    QList<QSqlRecord> PriceTables();

    QList<QSqlRecord> kindNames, accounts;

    static QString invalidInOutText() { return QStringLiteral("VALOR INVÁLIDO!!!\nVOCÊ DEVE DIGITAR (S) OU (E)"); }
    static QString instalmentsText() { return QStringLiteral("Valor de Parcela deve ser de no mínimo 1"); }
    static QString intervalText() { return QStringLiteral("Valor da CArência deve ser de no mínimo 0"); }
    static QString departmentInUseText() { return QStringLiteral("Já existem produtos com esse departamento, exclua primeiro os produtos."); }
    static QString sectionInUseText() { return QStringLiteral("Já existem produtos com esse seção, exclua primeiro os produtos."); }
    static QString selectItemText() { return QStringLiteral("Selecione um item para esta operação"); }
    static QStringList kindFlags();

private:
    TNucleo& m_nucleo;
    static regfamily::ModuleAndUser s_names;
};
