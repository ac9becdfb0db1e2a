#pragma once
// Banks (Bancos): the value object, its SQL object, the list and the rules
// of the bank register screen. Banks are not deleted from this register.

#include "backoffice/registers/RegisterFamily.h"

#include <QString>

class TNucleo;

class tBancos {
public:
    void SetCode(const QString& code) { m_code = code; }
    void SetDescription(const QString& description);
    QString GetCode() const { return m_code; }
    QString GetDescription() const { return m_description; }
    bool valid() const { return m_valid; }

    static QString blankDescriptionText() { return QStringLiteral("É obrigatório o preenchimento da descrição do nome do Banco!"); }

private:
    QString m_code, m_description;
    bool m_valid = true;
};

class TdtmBancos {
public:
    TdtmBancos() : qryBancos(QStringLiteral("SELECT * FROM Bancos ORDER BY CodBan")) {}
    regfamily::RegisterList qryBancos;
};

// Writes banks with their audit entries, each in one transaction; the list
// is reopened after a save.
class TBancosDAO {
public:
    TBancosDAO(TNucleo& nucleo, TdtmBancos& dm, regfamily::ModuleAndUser names)
        : m_nucleo(nucleo), m_dm(dm), m_names(std::move(names))
    {
    }

    // A typed whole number is the code (three digits at least); a blank or
    // other code takes the greatest plus one. A code of more than three
    // digits, a code already present and a name longer than the column are
    // refused (RegisterError).
    QString Insert(const tBancos& bank);
    void Update(const tBancos& bank);
    bool succeeded() const { return m_succeeded; }

    static QString codeTooLongText() { return QStringLiteral("O CÓDIGO DO BANCO TEM NO MÁXIMO 3 DÍGITOS!"); }
    static QString codeExistsText() { return QStringLiteral("JÁ EXISTE UM BANCO CADASTRADO COM ESTE CÓDIGO!"); }
    static QString nameTooLongText() { return QStringLiteral("O NOME DO BANCO TEM NO MÁXIMO 30 CARACTERES!"); }

private:
    TNucleo& m_nucleo;
    TdtmBancos& m_dm;
    regfamily::ModuleAndUser m_names;
    bool m_succeeded = false;
};

class TfrmBancosRules {
public:
    explicit TfrmBancosRules(TNucleo& nucleo) : m_nucleo(nucleo) {}

    static void SetModuleAndUser(const QString& module, const QString& user) { s_names = {module, user}; }

    void FormShow();
    void ShowRecord();
    void MoveTo(int row);
    void Novo();
    void Editar();
    void Cancelar();
    // Saves by the mode; the screen then shows the first bank of the
    // reopened list and leaves edit state (also after a refused name).
    bool Confirmar();

    const regfamily::RegisterList& list() const { return m_dm.qryBancos; }
    bool editState() const { return m_editState; }

    QString edtCodBan, edtDesBan;

private:
    TNucleo& m_nucleo;
    TdtmBancos m_dm;
    bool m_editState = false;
    bool m_new = true;
    static regfamily::ModuleAndUser s_names;
};
