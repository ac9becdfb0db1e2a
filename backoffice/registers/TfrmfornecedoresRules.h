#pragma once
// The supplier register without its window: the supplier record of
// tbDistribuidor, its pick lists, the name and document checks, the delete
// guard (payable titles, purchase notes) and the search.

#include "backoffice/registers/RegisterFamily.h"

class TNucleo;

class TfrmfornecedoresRules : public regfamily::PlaceLists {
public:
    enum class SearchBy { LegalName, Code, TradeName, Cnpj };

    explicit TfrmfornecedoresRules(TNucleo& nucleo);

    static void SetModuleAndUser(const QString& module, const QString& user) { s_names = {module, user}; }
    regfamily::RecordEditor& record() { return m_record; }

    void FormShow();
    void MoveTo(int row);
    // The next code (four digits) on a new row.
    void Novo();
    void Editar() { m_record.beginEdit(); }
    void Cancelar() { m_record.cancel(); }
    // Names, then the document of the person type and the state
    // registration; failedField names the box to focus.
    bool Confirmar();
    bool Excluir();
    // Inativo ticked: today and the user are stamped; cleared: kept.
    void SetInactive(bool on);
    // The document box edits CPF for a natural person (0), Cgc otherwise.
    static QString documentColumn(int personType) { return personType == 0 ? QStringLiteral("CPF") : QStringLiteral("Cgc"); }
    int Search(SearchBy by, const QString& text);
    const RowSet& qrforn() const { return m_search; }
    void ChooseSearchResult(int row);
    void ReloadCities(const QString& state);
    void ReloadAccounts();

    QString failedField;
    QList<QSqlRecord> accounts, genders;

    static QString nameText() { return QStringLiteral("O CAMPO NOME É OBRIGATÓRIO PARA O FUNCIONAMENTO DO SISTEMA"); }
    static QString inUseText() { return QStringLiteral("VOCÊ NÃO PODE EXCLUIR ESTE FORNECEDOR!!!"); }

private:
    TNucleo& m_nucleo;
    regfamily::RecordEditor m_record;
    RowSet m_search;
    static regfamily::ModuleAndUser s_names;
};
