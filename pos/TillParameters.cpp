/*
 * Reads the till's own columns of the workstation's parameter row, one query per call, so a
 * changed setting is seen on the next read. Four private readers, one per value type, build the
 * select and key through Tparametro and run it on the TNucleo connection. The column lists of the
 * header are expanded here twice, into the names returned by columns() and into the plain getters,
 * which keeps the two in step. Getters that restrict or translate the stored value are written by
 * hand, and the function name table ties the numbers kept in caixaF1 to caixaF12 to their
 * captions.
 */
#include "pos/TillParameters.h"

#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"

#include <QHash>

// Only a reference is kept, so the TNucleo must outlive this object.
TillParameters::TillParameters(TNucleo& nucleo) : m_nucleo(nucleo) {}

// Expands the header's lists into text, so a column added to a list appears here by itself. A
// column read by a handwritten getter has to be added by hand, as the function keys and the last
// three names are.
QStringList TillParameters::columns()
{
    QStringList c;
#define TILL_NAME(col, Name) c << QStringLiteral(#col);
    TILL_BOOL_COLUMNS(TILL_NAME)
    TILL_INT_COLUMNS(TILL_NAME)
    TILL_TEXT_COLUMNS(TILL_NAME)
    TILL_MONEY_COLUMNS(TILL_NAME)
#undef TILL_NAME
    for (int k = 1; k <= 12; ++k)
        c << QStringLiteral("caixaF%1").arg(k);
    c << QStringLiteral("pesquisaCliente") << QStringLiteral("VersaoQrCodeNFCe") << QStringLiteral("UsarTLS1_2");
    return c;
}

// The column names are the fixed ones of columns(); values travel bound.
bool TillParameters::readBool(const QString& column)
{
    Tparametro& p = m_nucleo.parametro();
    return m_nucleo.conexao().QueryBoolean(p.ParameterSelectSql(column), p.ParameterKey());
}

int TillParameters::readInt(const QString& column)
{
    Tparametro& p = m_nucleo.parametro();
    return m_nucleo.conexao().QueryInteger(p.ParameterSelectSql(column), p.ParameterKey());
}

QString TillParameters::readText(const QString& column)
{
    Tparametro& p = m_nucleo.parametro();
    return m_nucleo.conexao().QueryAsText(p.ParameterSelectSql(column), p.ParameterKey()).trimmed();
}

// The amount is stored as the whole raw number of Money, not as decimal text. NULL, blank or
// anything that does not parse as an integer, such as "12.50", reads as zero.
Money TillParameters::readMoney(const QString& column)
{
    Tparametro& p = m_nucleo.parametro();
    const QVariant v = m_nucleo.conexao().QueryFieldVariant(p.ParameterSelectSql(column), column, p.ParameterKey());
    if (v.isNull())
        return Money();
    bool ok = false;
    const qlonglong raw = v.toString().trimmed().toLongLong(&ok);
    return ok ? Money::fromRaw(raw) : Money();
}

// TILL_DEF is redefined before each list, so the list a column stands in decides its return type
// and reader. X(abriGaveta, AbriGaveta) becomes GetAbriGaveta(), which returns readBool of
// "abriGaveta". Moving a column to another list changes the getter's type for its callers.
#define TILL_DEF(col, Name) \
    bool TillParameters::Get##Name() { return readBool(QStringLiteral(#col)); }
TILL_BOOL_COLUMNS(TILL_DEF)
#undef TILL_DEF
#define TILL_DEF(col, Name) \
    int TillParameters::Get##Name() { return readInt(QStringLiteral(#col)); }
TILL_INT_COLUMNS(TILL_DEF)
#undef TILL_DEF
#define TILL_DEF(col, Name) \
    QString TillParameters::Get##Name() { return readText(QStringLiteral(#col)); }
TILL_TEXT_COLUMNS(TILL_DEF)
#undef TILL_DEF
#define TILL_DEF(col, Name) \
    Money TillParameters::Get##Name() { return readMoney(QStringLiteral(#col)); }
TILL_MONEY_COLUMNS(TILL_DEF)
#undef TILL_DEF

int TillParameters::GetCaixaF(int key)
{
    // The key number becomes part of the column name, so a key outside the range stops here and no
    // query is run for a column such as caixaF13.
    if (key < 1 || key > 12)
        return 0;
    return readInt(QStringLiteral("caixaF%1").arg(key));
}

// Queries the keys in order and stops at the first match, so the lowest key wins when several run
// the same function; a function on no key costs twelve queries. Asking for function 0 finds the
// first disabled key.
QString TillParameters::KeyOfFunction(int function)
{
    for (int key = 1; key <= 12; ++key)
        if (GetCaixaF(key) == function)
            return QStringLiteral("F%1").arg(key);
    return QString();
}

// The number 33 must remain the index of "LISTAR NFCe" in FillFunctionNames(). With caixaF5 = 33
// the result is: NO CAIXA, TECLA F5 "LISTAR NFCe". The text is a fragment to be placed inside a
// longer message.
QString TillParameters::NfceListWay()
{
    const QString key = KeyOfFunction(33);
    if (!key.isEmpty())
        return QStringLiteral("NO CAIXA, TECLA ") + key + QStringLiteral(" \"LISTAR NFCe\"");
    return QStringLiteral("NO PROGRAMA \"Cupomar\"; NO CAIXA, A FUNÇÃO \"LISTAR NFCe\" DEPOIS DE POSTA NUMA TECLA NO PROGRAMA "
                          "\"config\", PÁGINA \"ECF\", \"Teclas de Atalho\"");
}

int TillParameters::GetPesquisaCliente()
{
    const int v = readInt(QStringLiteral("pesquisaCliente"));
    return (v == 3 || v == 4) ? v : 0;
}

// A missing row or NULL reads 0 and is therefore returned as 0; the fallback to 1 applies only to
// stored values such as 1 or 3.
int TillParameters::GetVersaoQrCodeNFCe()
{
    const int v = readInt(QStringLiteral("VersaoQrCodeNFCe"));
    return (v == 0 || v == 2) ? v : 1;
}

int TillParameters::GetUsarTLS1_2()
{
    return readBool(QStringLiteral("UsarTLS1_2")) ? 5 : 0;
}

// Store and register are both matched with LIKE, so a caller may pass "%" to count across all of
// them, and a plain code matches just itself.
int TillParameters::CountPendingSaleNotes(const QString& store, const QString& registerCode)
{
    return m_nucleo.conexao().QueryInteger(QStringLiteral("select count(numnfi) from notven where Status=1 and Codloj like ? ESCAPE '\\' "
                                                          "and Codcaixa Like ? and Cupom=0 and Cancelado=0"),
                                           {store, registerCode});
}

// The comparison is exact, including case and inner blanks: "MP 4200 TH" gives 7 and "mp 4200 th"
// gives 0. Some listed models also have code 0, so a 0 does not tell a known model from an unknown
// one.
int TillParameters::BematechPrinterModelCode(const QString& model)
{
    static const QHash<QString, int> codes = {
        {QStringLiteral("MP 20 CI"), 1},   {QStringLiteral("MP 20 MI"), 1},   {QStringLiteral("MP 20 TH"), 0},
        {QStringLiteral("MP 2000 CI"), 0}, {QStringLiteral("MP 2000 TH"), 0}, {QStringLiteral("MP 2100 TH"), 0},
        {QStringLiteral("MP 2500 TH"), 8}, {QStringLiteral("MP 4000 TH"), 5}, {QStringLiteral("MP 4200 TH"), 7},
        {QStringLiteral("STAR"), 99},
    };
    return codes.value(model, 0);
}

int TillParameters::GetBematechPrinterModelCode()
{
    return BematechPrinterModelCode(GetCheckoutModeloImpNFBematech());
}

// The position in the list is the function number stored in caixaF1 to caixaF12. New names go at
// the end: inserting or removing one in the middle would make the keys already configured show
// other functions. The list is built once and returned by reference.
const QStringList& TillParameters::FillFunctionNames()
{
    static const QStringList names = {
        QStringLiteral("DESATIVADO"),
        QStringLiteral("AJUDA"),
        QStringLiteral("DESCONTO"),
        QStringLiteral("ABRIR CUPOM"),
        QStringLiteral("CALCULADORA"),
        QStringLiteral("PESQUISA DE PRODUTOS - DETALHADO"),
        QStringLiteral("PESQUISA CLIENTES (FONE)"),
        QStringLiteral("FORMA DE PAGAMENTO"),
        QStringLiteral("SANGRIA /SUPRIMENTO NAO FISCAL"),
        QStringLiteral("MENU FISCAL"),
        QStringLiteral("MOVIMENTAÇÃO DE NOTAS"),
        QStringLiteral("RESUMO DO CAIXA"),
        QStringLiteral("LISTA VENDEDOR"),
        QStringLiteral("SOBRE SISTEMA"),
        QStringLiteral("PESQUISA CLIENTES (MATRICULA)"),
        QStringLiteral("PESQUISA CLIENTES (VEICULOS)"),
        QStringLiteral("ABRIR OPERADOR CAIXA"),
        QStringLiteral("ENCERRAR OPERADOR CAIXA"),
        QStringLiteral("RESUMO DE VENDAS POR DIA"),
        QStringLiteral("RANK DE VENDEDORES"),
        QStringLiteral("NOTAS PENDENTES"),
        QStringLiteral("ID PREVENDA"),
        QStringLiteral("DESCONTO NO ITEM"),
        QStringLiteral("CANCELAR ITEM"),
        QStringLiteral("ENCERRAR OPERADOR"),
        QStringLiteral("SANGRIA FISCAL"),
        QStringLiteral("SUPRIMENTO FISCAL"),
        QStringLiteral("CANCELAR CUPOM"),
        QStringLiteral("ENCERRAR DIA"),
        QStringLiteral("MUDAR QUANTIDADE"),
        QStringLiteral("PESQUISA DE PRODUTOS - SIMPLIFICADO"),
        QStringLiteral("ABRIR GAVETA"),
        QStringLiteral("EMITIR CUPOM FISCAL"),
        QStringLiteral("LISTAR NFCe"),
        QStringLiteral("STATUS SERVIÇO NFCe"),
        QStringLiteral("PESQUISA DE PRODUTO - RARUV"),
        QStringLiteral("CPF CONSUMIDOR"),
        QStringLiteral("ID VENDEDOR"),
        QStringLiteral("DEVOLVER ITEM"),
        QStringLiteral("REGISTRAR DEVOLUÇÃO"),
        QStringLiteral("REALIZAR CARGA DE DADOS"),
        QStringLiteral("CANCELAR ÚLTIMA NOTA"),
        QStringLiteral("MUDAR FORMA DE EMISSÃO DE NFCE"),
    };
    return names;
}

QString TillParameters::GetFunctionName(int n)
{
    const QStringList& names = FillFunctionNames();
    return (n >= 0 && n < names.size()) ? names.at(n) : QString();
}
