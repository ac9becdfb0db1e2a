#pragma once
// The accountant register (tbContabilista) without its window: the record,
// its required fields, the state and city lists of its municipality code.

#include "backoffice/registers/RegisterFamily.h"

#include <optional>

class TNucleo;

class TdmContabilista {
public:
    explicit TdmContabilista(TNucleo& nucleo);

    regfamily::RecordEditor& record() { return m_record; }
    // Reopens the list at the accountant `id` (the first when none matches).
    int OpenAccountants(const QString& id);
    // One past the greatest id, four digits, as Novo shows it; the save
    // takes it under the counter's lock.
    QString NextAccountantId();
    static regfamily::Numbering numbering();
    bool DeleteAccountant(const QString& id);
    // The state list, and the cities of the record's state.
    void OpenPlaces();
    QList<QSqlRecord> stateList, cityList;

    void Novo();
    // The required fields in order; the CPF and CNPJ must be valid. The id
    // shown at Novo is taken at the save (the next one, said so, when
    // another workstation took it meanwhile). `state` is the state chosen
    // in its list (not a column of the record); not given: the city's.
    bool Salvar(const std::optional<QString>& state = std::nullopt);
    bool Excluir();

    QString failedField;
    static QString requiredText(const QString& field)
    {
        return QStringLiteral("O CAMPO ") + field + QStringLiteral(" É OBRIGATÓRIO PARA O FUNCIONAMENTO DO SISTEMA");
    }

private:
    TNucleo& m_nucleo;
    regfamily::RecordEditor m_record;
};
