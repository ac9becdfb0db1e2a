#pragma once
// The employee register without its window: the employee record of
// tbFuncionarios, its pick lists, the required fields, the CPF check, the
// delete guard and the search.

#include "backoffice/registers/RegisterFamily.h"
#include "backoffice/registers/TdtmFuncionario.h"

class TNucleo;

class TfrmcadfuncionariosRules {
public:
    explicit TfrmcadfuncionariosRules(TNucleo& nucleo);

    // The program's module name and logged-in user, for the audit entries.
    static void SetModuleAndUser(const QString& module, const QString& user) { s_names = {module, user}; }

    regfamily::RecordEditor& record() { return m_record; }
    TdtmFuncionario& module() { return m_dm; }

    void FormShow();
    void MoveTo(int row);
    void Novo();
    void Editar();
    void Cancelar();
    // The required fields in order, then a typed CPF; on a refusal the
    // column to focus is failedField and the record stays in edit state.
    bool Confirmar();
    bool Excluir();
    // Leaving the CPF box: a typed CPF must be valid (a blank one is left
    // for later).
    bool CheckCpf();
    // The salary type accepts C, H and M in either case; null otherwise.
    static QChar SalaryTypeKey(QChar typed);
    // The search page; choosing a result moves the record to it.
    int Search(const QString& code, const QString& name, const QString& company, const QString& nickname);
    void ChooseSearchResult(int row);
    void ReloadCities(const QString& state);
    // The role, store and company lists (after their registers were opened).
    void ReloadLists();

    QString failedField;
    QList<QSqlRecord> roles, companies, stateList, cityList;

    static QString nameText() { return QStringLiteral("O CAMPO NOME DO FUNCIONÁRIO É OBRIGATÓRIO"); }
    static QString cityText() { return QStringLiteral("A CAMPO CIDADE É OBRIGATÓRIO PARA O FUNCIONAMENTO CORRETO DO SISTEMA!"); }
    static QString roleText() { return QStringLiteral("O CARGO DO FUNCIONÁRIO É OBRIGATÓRIO"); }
    static QString storeText() { return QStringLiteral("O CAMPO LOCAL É OBRIGATÓRIO PARA O FUNCIONAMENTO CORRETO DO SISTEMA!"); }
    static QString companyText() { return QStringLiteral("O CAMPO EMPRESA É OBRIGATÓRIO PARA O FUNCIONAMENTO CORRETO DO SISTEMA!"); }
    static QString invalidCpfText() { return regfamily::invalidCpfText(); }
    static QString movementText()
    {
        return QStringLiteral("Registro de Funcionário Possui Histórico de Movimentação!!!\nVocê Não poderá excluir este registro. Poderá apenas "
                              "Inativá-lo.\nTodo seu Histórico de Movimentação deverá ficar registrado em nossa base de Dados.");
    }

private:
    TNucleo& m_nucleo;
    TdtmFuncionario m_dm;
    regfamily::RecordEditor m_record;
    static regfamily::ModuleAndUser s_names;
};
