#pragma once
// Carriers (Transportadora): the value object with its five required
// fields, the SQL object, the list and the rules of the carrier screen.

#include "backoffice/registers/RegisterFamily.h"

#include <QVariantMap>

class TNucleo;

// One carrier: a text per column (TipTransp as 0 natural, 1 legal person).
// The setters of trade name, legal name, country, state and city store the
// value and, while the object is still valid, refuse a blank one: the
// message is shown and the column's name kept for the focus.
class TTransportadora {
public:
    void Set(const QString& column, const QString& value) { m_values[column] = value; }
    void SetNomfan(const QString& v) { required(QStringLiteral("Nomfan"), v, QStringLiteral("VOCÊ PRECISA INFORMAR O NOME FANTASIA"), QStringLiteral("NomFan")); }
    void SetRazsoc(const QString& v) { required(QStringLiteral("Razsoc"), v, QStringLiteral("VOCÊ PRECISA INFORMAR A RAZÃO SOCIAL"), QStringLiteral("RazSoc")); }
    void SetIdPais(const QString& v) { required(QStringLiteral("idPais"), v, QStringLiteral("VOCÊ PRECISA INFORMAR UM PAÍS VÁLIDO"), QStringLiteral("idPais")); }
    void SetIdEstado(const QString& v) { required(QStringLiteral("idEstado"), v, QStringLiteral("VOCÊ PRECISA INFORMAR UMA UF VALIDA"), QStringLiteral("idEstado")); }
    void SetIdCidade(const QString& v) { required(QStringLiteral("idCidade"), v, QStringLiteral("VOCÊ PRECISA SELECIONAR UMA CIDADE"), QStringLiteral("idCidade")); }
    QString Get(const QString& column) const { return m_values.value(column).toString(); }
    bool valid() const { return m_valid; }
    QString focusField() const { return m_focus; }

private:
    void required(const QString& column, const QString& value, const QString& message, const QString& focusName);

    QVariantMap m_values;
    bool m_valid = true;
    QString m_focus;
};

class TTransportadoraDAO {
public:
    // Warns when the database has no Transportadora table.
    TTransportadoraDAO(TNucleo& nucleo, regfamily::ModuleAndUser names);

    // The read of the next code, the insert and its audit entry run in one
    // transaction; any error is reported with its text and rolls all back.
    QString Insert(const TTransportadora& carrier);
    QString Update(const TTransportadora& carrier);
    void Delete(const TTransportadora& carrier);
    bool succeeded() const { return m_succeeded; }

    static QString missingTableText() { return QStringLiteral("A tabela Transportadora não existe no Banco de dados!!, entre em contato com administrador"); }
    static QString insertErrorText(const QString& error)
    {
        return QStringLiteral("Ocorreu algum Tipo de Erro ao Tentar Inserir Transportadora: \n") + error + QStringLiteral("\nTente Novamente!!!");
    }
    // The columns every save writes, with the characters each holds.
    static const QList<regfamily::Field>& columns();

private:
    TNucleo& m_nucleo;
    regfamily::ModuleAndUser m_names;
    bool m_succeeded = false;
};

class TdtmTransportadora {
public:
    TdtmTransportadora() : qryTransportadora(QStringLiteral("SELECT * FROM Transportadora ORDER BY Codtrans")) {}
    regfamily::RegisterList qryTransportadora;
};

class TfrmTransportadoraRules : public regfamily::PlaceLists {
public:
    enum class SearchBy { LegalName, Code, TradeName, Cnpj };

    explicit TfrmTransportadoraRules(TNucleo& nucleo) : m_nucleo(nucleo) {}
    static void SetModuleAndUser(const QString& module, const QString& user) { s_names = {module, user}; }

    void FormShow();
    void ShowRecord();
    void MoveTo(int row);
    // A new carrier keeps the country, state and city shown before.
    void Novo();
    void Editar();
    void Cancelar();
    bool Confirmar();
    bool Excluir();
    int Search(SearchBy by, const QString& text);
    // What the result grid shows: the search's rows, the main list itself
    // before the first search.
    const RowSet& searchResult() const { return m_searched ? m_search : m_dm.qryTransportadora.rows(); }
    void ChooseSearchResult(int row);
    void ReloadCities(const QString& state);

    const regfamily::RegisterList& list() const { return m_dm.qryTransportadora; }
    bool editState() const { return m_editState; }
    // The boxes by column; "Documento" is the one document box, read as the
    // CNPJ of a legal person (TipTransp 1) or the CPF of a natural one.
    QVariantMap boxes;
    QString focusField;

private:
    TNucleo& m_nucleo;
    TdtmTransportadora m_dm;
    RowSet m_search;
    bool m_searched = false;
    bool m_editState = false;
    bool m_new = true;
    QString m_code;
    static regfamily::ModuleAndUser s_names;
};
