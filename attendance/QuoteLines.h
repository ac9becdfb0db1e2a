#pragma once
// The attendance's work lines: the session's Orc2 lines (terminal +
// session + item) with the rules that fire while a line is edited, as the
// quote screen keys it:
//
//  - quantity: in a sale a quantity of 0 or less is refused and the stock
//    (less what open pre-sales hold) checked; a wholesale or special line
//    in the difference mode carries quantity x the difference as discount;
//  - price: the line's minimum by the price table (retail, wholesale,
//    special, another table) raises a lower price, asking first when the
//    minimum is below cost; a changed price writes an audit row;
//  - discount: above the product's maximum a supervisor's right is asked;
//    a discount at or above the line's value, or above the user's own
//    limit, becomes 0;
//  - storing: troca "S"/"E", subtotal and vlrtot computed, the line written.
//
// The document discount and surcharge are spread over the sold lines by
// Tdm2's spreading routine. Every box goes through the message service.

#include "core/Money.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class TNucleo;
class Tdm2;
class TdtmProduto;
class TdtmSistema;
class TdtmVenda;

namespace attendance {

struct AttendanceState;

struct QuoteLine {
    int item = 0;
    QString troca = QStringLiteral("S");
    QString codcli, codlin, codtam, codprd, codigopadrao, desprd, referencia, marca, departamento, und, undped, crm;
    Money qtd, qtdped, preco1, precoped, subtotal, ndesc, nacres, vlrtot, icms, comissao;
    Money multiplo = Money::fromUnits(1);
    bool deletado = false, tpBase = false, servico = false, premio = false;
    bool usocon = false, liberado = false, controlado = false, formula = false;
    Money precoCusto;
    QString idExecutor, tipoVenda, idRevendedor, idCampanha;
    Money vlrRevenda, vlrBaseFidelidade, aliqFidelidade, vlrCreditoFidelidade;
};

class QuoteLines {
public:
    QuoteLines(TNucleo& nucleo, TdtmVenda& venda, TdtmProduto& produto, Tdm2& carts, TdtmSistema& log, AttendanceState& state);

    // ---- the open set (tbOrca)
    // Empty lines purged, the session's lines by item; the current line is
    // the last. The number of lines.
    int OpenCartLines();
    const QList<QuoteLine>& lines() const { return m_lines; }
    int count() const { return int(m_lines.size()); }
    // The current line of the set (-1: none).
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    // The first line of the product, -1 when none.
    int find(const QString& codprd) const;
    // Renumbers the session's lines 1..n in their order.
    void RenumberCartLines();
    void DeleteCartLine(int item);
    // The lines this terminal's gone sessions of the prefix left (an
    // earlier run that ended without clearing them) move into the session;
    // lines of a program still running, and other terminals' lines, stay.
    int AdoptPreviousSessionLines(const QString& prefix);
    int SpreadDiscountOverCartLines(bool ignoreLimit, Money discount);
    int SpreadSurchargeOverCartLines(Money surcharge);

    // ---- editing a line
    // A new line (insert state) after the last; its item the last + 1.
    QuoteLine& Append();
    // The current line put in edit.
    QuoteLine& Edit();
    bool editing() const { return m_edit.has_value(); }
    bool inserting() const { return m_edit && m_inserting; }
    QuoteLine& edited() { return *m_edit; }
    void Cancel();
    // tbOrcaBeforePost, then the line written; the set reopened on the
    // first line of its product. False when nothing was in edit.
    bool PostCartLine();

    // The field rules (each puts the line in edit when it is not). False
    // when the rule cancelled the edit.
    bool SetQuantity(Money qtdped);
    bool SetPrice(Money precoped);
    void SetDiscount(Money ndesc);
    // "%" typed in the discount column: the typed number is first the
    // line's discount with the discount rules skipped and the line posted;
    // then the discount := qtdped x Precoped x typed / 100 through the
    // discount rule (the line left in edit).
    void SetDiscountPercent(Money typed);
    void SetSurcharge(Money nacres);
    bool CheckLineStock();
    bool CheckLineMinimumQuantity();
    // subtotal (three places, cut) and vlrtot (two places, cut); troca
    // other than E/S becomes "S".
    static void BeforePost(QuoteLine& line);

    // ---- module state
    bool SkipDiscountRules = false;
    Money RememberedLinePrice;
    QString LoadedProductUnit;
    // The supervisor's authorisation (mode, level, right), installed by the
    // screen (the "Permissão de Acesso" login); refused without it.
    std::function<bool(int, int, const QString&)> requestAccess;

    static QString MinimumQuantityText();
    static QString StockShortageText(const QString& available);
    static QString DiscountAtOrAboveLineText();
    static QString DiscountAboveAllowedText();
    static QString BelowCostQuestion();

private:
    void scrolled();
    Money tableDifference(const QuoteLine& line);
    void write(const QuoteLine& line);
    bool truncating();
    Money cut(int places, Money v);

    TNucleo& m_nucleo;
    TdtmVenda& m_venda;
    TdtmProduto& m_produto;
    Tdm2& m_carts;
    TdtmSistema& m_log;
    AttendanceState& m_state;
    QList<QuoteLine> m_lines;
    int m_current = -1;
    std::optional<QuoteLine> m_edit;
    bool m_inserting = false;
};

} // namespace attendance
