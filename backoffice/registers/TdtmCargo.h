#pragma once
// Job roles (cCargo): the value object, its SQL object, the list and the
// rules of the job-role register screen.

#include "backoffice/registers/RegisterFamily.h"
#include "core/Money.h"

#include <QString>

class TNucleo;

// One job role. Valid when created; a blank description shows its warning
// and makes the object invalid.
class tcCargo {
public:
    void SetCode(const QString& code) { m_code = code; }
    void SetDescription(const QString& description);
    void SetCommission(Money commission) { m_commission = commission; }
    QString GetCode() const { return m_code; }
    QString GetDescription() const { return m_description; }
    Money GetCommission() const { return m_commission; }
    bool valid() const { return m_valid; }

    static QString blankDescriptionText() { return QStringLiteral("O campo Desccrição do Cargo tem o preenchimento obrigatório"); }

private:
    QString m_code, m_description;
    Money m_commission;
    bool m_valid = true;
};

// Writes job roles: each operation runs with its audit entry in one
// transaction, and sets succeeded when it took place.
class tcCargoDAO {
public:
    tcCargoDAO(TNucleo& nucleo, regfamily::ModuleAndUser names) : m_nucleo(nucleo), m_names(std::move(names)) {}

    // The next code is the greatest plus one, three digits, taken under the
    // counter "cCargo"; returns it (empty when the role is invalid).
    QString Insert(const tcCargo& role);
    void Update(const tcCargo& role);
    // Refused with its warning while an employee has the role.
    void Delete(const tcCargo& role);
    bool succeeded() const { return m_succeeded; }

    static QString inUseText() { return QStringLiteral("Impossivel a exclusão! existe funcionários cadastrados com esse cargo."); }
    static QString noFreeCodeText() { return QStringLiteral("NÃO HÁ MAIS CÓDIGOS DE CARGO LIVRES (O ÚLTIMO É 999)."); }

private:
    TNucleo& m_nucleo;
    regfamily::ModuleAndUser m_names;
    bool m_succeeded = false;
};

// The list query of the job roles: all of cCargo by code.
class TdtmCargo {
public:
    TdtmCargo() : qrycCargo(QStringLiteral("SELECT * FROM cCargo ORDER BY Codcar")) {}
    regfamily::RegisterList qrycCargo;
};

// The job-role register without its window: the two boxes, the mode and
// the edit state, and what each button does.
class TfrmcCargoRules {
public:
    explicit TfrmcCargoRules(TNucleo& nucleo) : m_nucleo(nucleo) {}

    static void SetModuleAndUser(const QString& module, const QString& user) { s_names = {module, user}; }
    static const regfamily::ModuleAndUser& moduleAndUser() { return s_names; }

    void FormShow();
    void ShowRecord();
    void MoveTo(int row);
    void Novo();
    void Editar();
    void Cancelar();
    // True when the role was saved (edit state then off).
    bool Confirmar();
    // True when a role was deleted.
    bool Excluir();

    const regfamily::RegisterList& list() const { return m_dm.qrycCargo; }
    bool editState() const { return m_editState; }
    bool newMode() const { return m_new; }

    // the boxes
    QString txtCODCAR, txtDESCAR;

private:
    TNucleo& m_nucleo;
    TdtmCargo m_dm;
    bool m_editState = false;
    bool m_new = true;
    static regfamily::ModuleAndUser s_names;
};
