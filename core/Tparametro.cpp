#include "core/Tparametro.h"

#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

#include <stdexcept>

Tparametro::Tparametro(TNucleo& nucleo)
    : m_nucleo(nucleo)
    , m_table(QStringLiteral("tbParametroSistema"))
{
}

QStringList Tparametro::columns()
{
    QStringList c;
#define TP_NAME(col, Name) c << QStringLiteral(#col);
#define TP_NAME4(col, Name, from, to) c << QStringLiteral(#col);
    TPARAMETRO_BOOL_COLUMNS(TP_NAME)
    TPARAMETRO_NONZERO_COLUMNS(TP_NAME)
    TPARAMETRO_ONE_COLUMNS(TP_NAME)
    TPARAMETRO_INT_COLUMNS(TP_NAME)
    TPARAMETRO_RANGE_COLUMNS(TP_NAME4)
    TPARAMETRO_TEXT_COLUMNS(TP_NAME)
    TPARAMETRO_MONEY_COLUMNS(TP_NAME)
#undef TP_NAME
#undef TP_NAME4
    c << QStringLiteral("ECF");
    return c;
}

QStringList Tparametro::companyColumns()
{
    QStringList c;
#define TP_NAME(col, Name) c << QStringLiteral(col);
    TPARAMETRO_COMPANY_TEXT_COLUMNS(TP_NAME)
#undef TP_NAME
    c << QStringLiteral("CRT");
    return c;
}

void Tparametro::requireColumn(const QString& column) const
{
    static const QStringList known = columns();
    if (!known.contains(column))
        throw std::invalid_argument(("coluna de parâmetro desconhecida: " + column).toStdString());
}

void Tparametro::requireCompanyColumn(const QString& column) const
{
    static const QStringList known = companyColumns();
    if (!known.contains(column))
        throw std::invalid_argument(("coluna da empresa desconhecida: " + column).toStdString());
}

QString Tparametro::ParameterSelectSql(const QString& column) const
{
    return QStringLiteral("select ") + column + QStringLiteral(" from ") + m_table
        + QStringLiteral(" where computador=? and TI=?");
}

QVariantList Tparametro::ParameterKey() const
{
    return {nucleo::GetWorkstationName(), m_nucleo.GetTI()};
}

bool Tparametro::ReadBoolParameter(const QString& column)
{
    requireColumn(column);
    return m_nucleo.conexao().QueryBoolean(ParameterSelectSql(column), ParameterKey());
}

int Tparametro::ReadIntParameter(const QString& column)
{
    requireColumn(column);
    return m_nucleo.conexao().QueryInteger(ParameterSelectSql(column), ParameterKey());
}

QString Tparametro::ReadTextParameter(const QString& column)
{
    requireColumn(column);
    return m_nucleo.conexao().QueryAsText(ParameterSelectSql(column), ParameterKey());
}

Money Tparametro::ReadMoneyParameter(const QString& column)
{
    requireColumn(column);
    const QVariant v = m_nucleo.conexao().QueryFieldVariant(ParameterSelectSql(column), column, ParameterKey());
    if (v.isNull())
        return Money();
    bool ok = false;
    const qlonglong raw = v.toString().trimmed().toLongLong(&ok);
    return ok ? Money::fromRaw(raw) : Money();
}

QString Tparametro::CompanySelectSql(const QString& column) const
{
    return QStringLiteral(" select ") + column + QStringLiteral(" from Empresas e ")
        + QStringLiteral(" left join tbMunicipio m on (e.idCidade = m.munic and e.idEstado=m.UF) ")
        + QStringLiteral(" left join tbPais p on (e.idPais = p.idPais) ") + QStringLiteral(" where codemp=?");
}

QString Tparametro::ReadCompanyText(const QString& column)
{
    requireCompanyColumn(column);
    const QString company = QStringLiteral("00") + GetIdEstoqueAcabado();
    return m_nucleo.conexao().QueryAsText(CompanySelectSql(column), {company});
}

int Tparametro::ReadCompanyInt(const QString& column)
{
    requireCompanyColumn(column);
    const QString company = QStringLiteral("00") + GetIdEstoqueAcabado();
    return m_nucleo.conexao().QueryInteger(CompanySelectSql(column), {company});
}

#define TP_DEF(col, Name) \
    bool Tparametro::Get##Name() { return ReadBoolParameter(QStringLiteral(#col)); }
TPARAMETRO_BOOL_COLUMNS(TP_DEF)
#undef TP_DEF
#define TP_DEF(col, Name) \
    bool Tparametro::Get##Name() { return ReadIntParameter(QStringLiteral(#col)) != 0; }
TPARAMETRO_NONZERO_COLUMNS(TP_DEF)
#undef TP_DEF
#define TP_DEF(col, Name) \
    bool Tparametro::Get##Name() { return ReadIntParameter(QStringLiteral(#col)) == 1; }
TPARAMETRO_ONE_COLUMNS(TP_DEF)
#undef TP_DEF
#define TP_DEF(col, Name) \
    int Tparametro::Get##Name() { return ReadIntParameter(QStringLiteral(#col)); }
TPARAMETRO_INT_COLUMNS(TP_DEF)
#undef TP_DEF
#define TP_DEF(col, Name, from, to) \
    int Tparametro::Get##Name() \
    { \
        const int v = ReadIntParameter(QStringLiteral(#col)); \
        return (v >= (from) && v <= (to)) ? v : 0; \
    }
TPARAMETRO_RANGE_COLUMNS(TP_DEF)
#undef TP_DEF
#define TP_DEF(col, Name) \
    QString Tparametro::Get##Name() { return ReadTextParameter(QStringLiteral(#col)); }
TPARAMETRO_TEXT_COLUMNS(TP_DEF)
#undef TP_DEF
#define TP_DEF(col, Name) \
    Money Tparametro::Get##Name() { return ReadMoneyParameter(QStringLiteral(#col)); }
TPARAMETRO_MONEY_COLUMNS(TP_DEF)
#undef TP_DEF
#define TP_DEF(col, Name) \
    QString Tparametro::GetCompany##Name() { return ReadCompanyText(QStringLiteral(col)); }
TPARAMETRO_COMPANY_TEXT_COLUMNS(TP_DEF)
#undef TP_DEF

int Tparametro::GetCompanyCRT()
{
    return ReadCompanyInt(QStringLiteral("CRT"));
}

int Tparametro::GetECF()
{
    const int v = ReadIntParameter(QStringLiteral("ECF"));
    if (v == 0)
        m_fiscalPrinterOn = false;
    if (v >= 0 && v <= 8)
        return v;
    if (v == 9)
        return 10;   // the MF-e, as the fiscal-device code knows it
    return 0;
}

QVariant Tparametro::GetMFeChaveRequisicao(const QString& codigoPOS)
{
    return m_nucleo.conexao().QueryFieldVariant(QStringLiteral("select ChaveRequisicao from tbFiscalMFePOS where CodigoPOS=?"),
                                                QStringLiteral("ChaveRequisicao"), {codigoPOS});
}

void Tparametro::EnsureParameterTable()
{
    Tconexao& c = m_nucleo.conexao();
    if (c.DbObjectExists(m_table))
        return;
    const db::Dialect d(c.GetEngine());
    const QString flag = d.columnType(db::ColumnType::Bit);
    c.ExecuteSql(QStringLiteral("create table ") + m_table + QStringLiteral(" (clienteCodigo ") + d.columnType(db::ColumnType::Integer)
                 + QStringLiteral(", ativaAtacado ") + flag + QStringLiteral(", vendedorPadrao ") + flag
                 + QStringLiteral(", codigoVendedorPadrao ") + d.columnType(db::ColumnType::VarChar, 5)
                 + (d.isPostgres() ? QStringLiteral(" ") + d.textCollation() : QString()) + QStringLiteral(", ativado ") + flag + QStringLiteral(")"));
    c.ExecuteSql(QStringLiteral("INSERT INTO ") + m_table
                     + QStringLiteral(" (clienteCodigo, ativaAtacado, vendedorPadrao, codigoVendedorPadrao, ativado) values (1, 0, 0, ?, 1)"),
                 {QStringLiteral("")});
}

void Tparametro::DeleteDefaultComputer()
{
    m_nucleo.conexao().ExecuteSql(QStringLiteral("delete from tbComputador where computador=?"), {QStringLiteral("PADRAO")});
}
