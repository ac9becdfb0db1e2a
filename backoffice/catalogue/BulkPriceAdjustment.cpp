/*
 * Turns a typed amount and a chosen kind of change into one price adjustment, previews it on the
 * filtered products and then applies it to them. ChooseKind comes first, because the same text
 * means something different under each kind. ConfirmValue previews the text and keeps it, and Save
 * parses that kept text again under the kind then in force. Preview and update go through the
 * shared TdtmProduto with the same filter.
 */
#include "backoffice/catalogue/BulkPriceAdjustment.h"

#include "backoffice/catalogue/CatalogueSupport.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/TdtmSistema.h"
#include "core/Tparametro.h"

using namespace Qt::StringLiterals;
using Kind = TdtmProduto::PriceAdjustment;

BulkPriceAdjustment::BulkPriceAdjustment(TNucleo& nucleo, TdtmProduto& produto, QString system, QString user)
    : m_nucleo(nucleo), m_produto(produto), m_system(std::move(system)), m_user(std::move(user))
{
}

int BulkPriceAdjustment::OpenPreview()
{
    // the products as they stand: new price and margin are the stored ones
    return m_produto.OpenPriceAdjustPreview(Kind::AddAmount, Money(), filter, m_nucleo.parametro().GetIdEstoqueAcabado(), true);
}

QString BulkPriceAdjustment::ChooseKind(QChar kind)
{
    m_kind = kind;
    switch (kind.unicode()) {
    case u'A': return u"ACRÉSCIMO"_s;
    case u'R': return u"REDUÇÃO"_s;
    case u'P': return u"PREÇO ÚNICO"_s;
    case u'M': return u"MARGEM"_s;
    // An unknown letter clears the kind, so Save then stops at its first check.
    default: m_kind = QChar(); return QString();
    }
}

QChar BulkPriceAdjustment::filterKey(QChar c)
{
    // Backspace, Enter and Escape pass untouched, as they edit or control the field.
    if (c == QChar(8) || c == QChar(13) || c == QChar(27))
        return c;
    if (!c.isDigit() && c != u',' && c != u'.' && c != u'%')
        return QChar();
    return decimalKey(c, m_nucleo.parametro().GetGeralPadraoConfigWin() != 0);
}

std::optional<BulkPriceAdjustment::Adjustment> BulkPriceAdjustment::adjustment(const QString& text, bool showRefusal)
{
    // The kind supplies the sign and the suffix the unit: "10%" under R gives AddPercent with -10,
    // while "10" under A gives AddAmount with 10.
    const QString t = text.trimmed();
    const bool percent = t.endsWith(u'%');
    const std::optional<Money> v = catalogue::number(percent ? t.chopped(1) : t);
    auto refuse = [showRefusal](const QString& message) -> std::optional<Adjustment> {
        if (showRefusal)
            prompts::warning(message);
        return std::nullopt;
    };
    // A percent sign counts only once and at the end, so "%5" and "5%%" are both refused.
    if (!v || t.count(u'%') > (percent ? 1 : 0))
        return refuse(u"Valor inválido"_s);
    switch (m_kind.unicode()) {
    case u'A': return Adjustment{percent ? Kind::AddPercent : Kind::AddAmount, *v};
    case u'R': return Adjustment{percent ? Kind::AddPercent : Kind::AddAmount, -*v};
    case u'P':
        if (percent)
            return refuse(u"REAJUSTE PERCENTUAL INVÁLIDO PARA ESTA OPÇÃO"_s);
        if (!v->isPositive())
            return refuse(u"PREÇO DE VENDA INVÁLIDO PARA REAJUSTE"_s);
        return Adjustment{Kind::FixedPrice, *v};
    case u'M': return Adjustment{Kind::TargetMargin, *v};
    default: return std::nullopt;
    }
}

bool BulkPriceAdjustment::ConfirmValue(const QString& text)
{
    const std::optional<Adjustment> a = adjustment(text, true);
    if (!a)
        return false;
    // The text is kept only after it has parsed, so a refused entry leaves the earlier confirmed
    // value in place.
    m_produto.OpenPriceAdjustPreview(a->kind, a->amount, filter, m_nucleo.parametro().GetIdEstoqueAcabado());
    m_value = text.trimmed();
    return true;
}

// Returns the count from ApplyPriceAdjustment, or -1 when nothing was applied: no kind, a declined
// question, an unusable value or a ProductError.
int BulkPriceAdjustment::Save()
{
    if (m_kind.isNull())
        return -1;
    if (!prompts::confirm(u"Você tem Certeza de Realizar esta Operação?"_s, u"Alterar preços"_s, false))
        return -1;
    if (!prompts::confirm(u"A Partir deste ponto todos os preços de todos os produtos listados será alterado!\r\n"
                          "Você tem Certeza de Realizar Esta Operação?"_s,
                          u"CUIDADO!!!"_s, false))
        return -1;
    // no value confirmed: nothing to apply
    const std::optional<Adjustment> a = adjustment(m_value, true);
    if (!a)
        return -1;
    // The previews use the single configured store whatever updateAllStores says; the flag matters
    // only here.
    const QString store = updateAllStores ? u"%%"_s : m_nucleo.parametro().GetIdEstoqueAcabado();
    int changed = 0;
    try {
        changed = m_produto.ApplyPriceAdjustment(a->kind, a->amount, filter, store, m_user);
    } catch (const ProductError& e) {
        prompts::warning(e.message());
        return -1;
    }
    // Reached only once the update has succeeded, so a failed one leaves no log entry here.
    TdtmSistema(m_nucleo).WriteSystemLog(m_system, m_user, u"Realizando Ajuste de Preço"_s);
    prompts::info(u"Preços alterados com sucesso"_s);
    return changed;
}
