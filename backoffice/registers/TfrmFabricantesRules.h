#pragma once
// The manufacturers and brands register without its window: the
// manufacturer record (Fornecedor), its brands (Marcas), the first brand of
// a new manufacturer, the delete guards and the search.

#include "backoffice/registers/RegisterFamily.h"

class TNucleo;

class TfrmFabricantesRules : public regfamily::PlaceLists {
public:
    enum class SearchBy { None = -1, LegalName, Code, TradeName, Cnpj };

    explicit TfrmFabricantesRules(TNucleo& nucleo);

    static void SetModuleAndUser(const QString& module, const QString& user) { s_names = {module, user}; }
    regfamily::RecordEditor& record() { return m_record; }

    void FormShow();
    void MoveTo(int row);
    void Novo();
    void Editar() { m_record.beginEdit(); }
    void Cancelar() { m_record.cancel(); }
    // Names and city, then a typed CNPJ and state registration. A new
    // manufacturer gets its first brand (its trade name) in the same
    // transaction.
    bool Confirmar();
    bool Excluir();
    // The brands page may not open while the manufacturer is being keyed.
    bool CanOpenBrands();

    // brands of the manufacturer shown, by name
    const QList<QSqlRecord>& brands() const { return m_brands; }
    void ReloadBrands();
    // Inserir: a new brand with the next code (over the whole table).
    QString BrandNew();
    void BrandEdit(int row);
    void BrandCancel() { m_brandState = BrandState::Browsing; }
    bool BrandConfirm(const QString& name);
    bool BrandDelete(int row);
    bool brandEditing() const { return m_brandState != BrandState::Browsing; }
    QString brandCode() const { return m_brandCode; }

    int Search(SearchBy by, const QString& text);
    const QList<QSqlRecord>& searchResult() const { return m_search; }
    void ChooseSearchResult(int row);
    void ReloadCities(const QString& state);

    QString failedField;

    static QString nameText() { return QStringLiteral("O CAMPO NOME DO FABRICANTE É OBRIGATÓRIO"); }
    static QString cityText() { return QStringLiteral("O CAMPO CIDADE DO FABRICANTE É OBRIGATÓRIO"); }
    static QString hasBrandsText() { return QStringLiteral("Impossível Exlcusão. Há marcas cadastradas relacionadas a este Fabricante!"); }
    static QString brandsLaterText() { return QStringLiteral("A MARCA SÓ PODE SER ADICIONADA DEPOIS DE CONFIRMADO OS CAMPOS DO ENDEREÇO!"); }
    static QString brandInUseText(qint64 n)
    {
        return QStringLiteral("Impossivel exclusão dessa marca. Já existem ") + QString::number(n) + QStringLiteral(" produtos cadastrados com essa marca. ");
    }

private:
    enum class BrandState { Browsing, Inserting, Editing };
    static regfamily::Numbering brandNumbering();

    TNucleo& m_nucleo;
    regfamily::RecordEditor m_record;
    QList<QSqlRecord> m_brands, m_search;
    BrandState m_brandState = BrandState::Browsing;
    QString m_brandCode;
    static regfamily::ModuleAndUser s_names;
};
