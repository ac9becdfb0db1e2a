#pragma once
// The sale screen's rules without a window, over the sale in progress
// (TillSale), its cart (TillCart) and the fiscal printers' dispatcher:
//
//  - item entry, ChecaCodigo: a typed or scanned code (a six- or ten-digit
//    internal code padded with zeros, a bar code, a scale label of prefix
//    20 to 29 whose value part is a weight or the line's total) becomes a
//    work line of the cart and, with a fiscal printer, an item of the open
//    coupon; the coupon opens before the first item;
//  - the on-screen coupon: its lines, the pre-sale brought to the till, the
//    footer and the totals of a finished sale, and the reset of the screen
//    and the sale (LimpaOrcamento);
//  - the coupon left open by a run that ended, shown again at start;
//  - the texts and checks of the screen's show steps and its close query.
//
// Every box goes through the message service; the screen (SaleView) only
// shows what the rules write.

#include "core/Money.h"
#include "pos/SaleView.h"
#include "pos/TillCart.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class RotinasECF;
class TNucleo;
class Tdm2;
class TdtmProduto;
class TdtmVenda;
struct TillSale;

class SaleScreenRules {
public:
    SaleScreenRules(TNucleo& nucleo, TdtmVenda& venda, Tdm2& carts, TdtmProduto& produto, RotinasECF& fiscal, TillSale& sale,
                    SaleView& view, const QString& terminal, const QString& session);
    ~SaleScreenRules();

    TillSale& sale() { return m_sale; }
    TillCart& cart() { return m_cart; }
    SaleView& view() { return m_view; }

    // ---- the screen's states (lblAviso)
    static QString AvailableText();      // "CAIXA DISPONÍVEL"
    static QString OpenCouponText();     // "CUPOM FISCAL ABERTO"
    static QString RecoveringText();     // "RECUPERANDO CUPOM FISCAL"
    static QString RegisteringText();    // "REGISTRANDO ITEM..."
    void setStatus(const QString& text);
    QString status() const;

    // ---- item entry
    // code: typed, scanned or a pre-sale line's product; kind "S" sold,
    // "E" returned; quantity: the next item's (a label or the scale may
    // replace it); the line's discount and surcharge (a pre-sale's lines).
    void ChecaCodigo(const QString& code, const QString& kind, Money quantity, Money itemDiscount, Money itemSurcharge,
                     int caller);
    // The product of the code (padded, then a scale label's product part):
    // the rows found, 0 when none (the message shown, or a search screen
    // opened for a short code that is no number).
    int SearchProductCode(const QString& code);
    // The places of the columns a cart line reads in the rows of item
    // entry's search (Sp_PesqProd's and the checks read with it).
    static const TillCart::ProductPlaces& SearchRowPlaces();
    // A scale label's product part searched again as a six-digit code; the
    // next item's quantity from the label's weight, or from its total at
    // the product's price.
    int ResearchWeightLabel(const QString& codePart, Money weight);
    int ResearchPriceLabel(const QString& codePart, Money labelTotal);
    // A row of item entry's search (Sp_PesqProdRows): its values by place,
    // with the names of its columns.
    struct FoundProduct {
        QStringList columns;
        QVariantList values;
        QVariant value(int place) const { return values.value(place); }
    };
    // The product row item entry found last (Sp_PesqProd), as a record.
    std::optional<QSqlRecord> product() const;
    // The scale's weight in kilograms, 0 when none was read or confirmed.
    Money ReadScaleWeight();

    // The parts of a scale label (13 digits; prefix 20 to 29): the product
    // part Copy(code, 2, length) and the value part, the digits after it up
    // to position 12 (position 13 is the check digit); no value for a
    // length outside 3..6.
    static bool IsScaleLabel(const QString& code);
    static QString LabelProductPart(const QString& code, int length);
    static std::optional<Money> LabelValuePart(const QString& code, int length);
    // The code as searched: a short code (6 digits, or 10 when
    // tenDigitCodes) that is a number padded with zeros, a longer code as
    // typed; nullopt for a short code that is no number.
    static std::optional<QString> PaddedCode(const QString& code, bool tenDigitCodes);
    // The quantity of a price label: the label's total at the price, to
    // three places, chosen so that the line's total is the label's total
    // when a three-place quantity gives it.
    static Money PriceLabelQuantity(Money labelTotal, Money price, bool truncate);

    // ---- the on-screen coupon
    // " 001 - 000123 [ CAFE            ] - 1,000   UN X 10,50      = 10,50":
    // quantity and total negative for a line that is not a sale ("S").
    static QString CouponLine(int item, const QString& code, const QString& description, int descriptionMax, Money quantity,
                              const QString& unit, Money price, Money total, bool returned);
    static QString ItemDiscountLine(Money discount);     // " DESC. ITEM: = 2,50"
    static QString ItemSurchargeLine(Money surcharge);   // " ACRES. ITEM: = 2,50"
    static QString CancelledLine(int item, Money rate, const QString& code, const QString& description, Money net);
    // The line of an item cancelled while the coupon is open (the item
    // cancellation of the functions and the fiscal menu):
    // "CANCELADO: ITEM  001> 18% <000123><CAFE TORRADO> (-) = <10,50>".
    static QString CancelledItemLine(int item, Money rate, const QString& code, const QString& description, Money net);
    // Delphi's "%-W.Ps": the text cut to P characters, padded with blanks to W.
    static QString Padded(const QString& text, int width, int precision);
    // The same at the end of out.
    static void AppendPadded(QString& out, QStringView text, int width, int precision);
    // The left text, blanks up to width, the right text.
    static QString AjustaSpace(const QString& left, int width, const QString& right);
    // The rate as "0.###%".
    static QString RateText(Money rate);

    // Clears the coupon view.
    void Exibe_Cabecalho_CupomFiscal();
    // The cart, the view and the totals rebuilt from a pre-sale's lines
    // (Sp_Ver_Pedido, the header's columns on every row): each line goes
    // through item entry.
    void Exibe_Corpo_CupomFiscal(const QList<QSqlRecord>& presale);
    // The coupon's footer lines.
    void Exibe_Fecha_CupomFiscal();
    // The totals and payments of the registered sale.
    void ImprimiTotal(Money couponDiscount);
    // The screen and the sale back to "CAIXA DISPONÍVEL", the cart of this
    // terminal and session emptied.
    void LimpaOrcamento();
    // The lines of a run that ended with its coupon open, shown again.
    void RecoverInterruptedCoupon();
    // The workstation's CFOP of sale (checkoutCFOP) as the next document's
    // nature; false, with the nature of sale 5102, when Natureza lacks it.
    bool LoadSaleNature();
    static QString InvalidSaleCfopText(const QString& cfop);
    // A coupon the printer holds that no sale of the screen holds (left by
    // a refused opening, a crash or a power cut): the operator is offered
    // to cancel it on the printer. True when the printer is left without
    // a stray coupon.
    bool OfferPrinterCoupon();
    static QString StrayCouponText();
    static QString ContinueCouponText();
    // Totals of the cart into the sale and onto the screen.
    void ShowTotals();
    // A sale whose coupon is printed whole once it is paid
    // (ECFemitirCupomFiscalnoFinal) has nothing on the printer while it is
    // keyed: its item discounts and cancellations change its lines only,
    // and cancelling its coupon is the screen's. A printer that does hold a
    // coupon (a whole printing cut short) keeps it its own.
    bool CouponOnTheScreenOnly();
    // F10 of the product search: the price table of the cart's current line
    // (TillCart::ChoosePriceTableForLine), its totals shown again. A line the
    // fiscal printer already holds keeps the price it was printed at (the
    // coupon and the registered sale would differ): PriceOnPrinterText and
    // false.
    bool ChoosePriceTableForLine(const QString& lineCode);
    static QString PriceOnPrinterText();

    // "F1 - " .. "F12 - " with the names of the functions of caixaF1..F12.
    QStringList FunctionKeyCaptions();
    // The permission dialog's level test: the level asked for, at least.
    static bool ChecaNivel(int level, int requiredLevel);

    // ---- show steps and closing
    static QString ModeText(int modoCaixa);
    static QString IntegratorSilentText();
    // "Você Deseja Encerrar este CAIXA?" and the close query's questions.
    static QString CloseTillQuestion();
    static QString CloseProgramQuestion();
    // The right to leave the program: "ECFEncerrarAplicativo" (level 7)
    // asked only when the cart holds lines, as leaving wipes them the way
    // Esc does; an empty cart leaves with the question alone.
    bool ExitRightGranted(const std::function<bool(int mode, int level, const QString& right)>& requestAccess);
    // The close query: the exit right above, then the question; when the
    // program may end, the open mark of the sale's document is cleared, the
    // printer's port closed and the screen reset. True: the program ends.
    bool CloseQuery(const std::function<bool(int mode, int level, const QString& right)>& requestAccess);
    // Clears the sale document's open mark (status 1, the working date),
    // with the audit texts that begin with checkText and clearText.
    void ReleaseSaleDocument(const QString& checkText, const QString& clearText);
    // "Você Deseja Fechar este APLICATIVO?" (No the default): true for Yes.
    static bool AskCloseProgram();
    // What ending the program does to the sale: the document's open mark
    // cleared, the printer's port closed, the screen reset.
    void EndSale(const QString& checkText, const QString& clearText);

    // The screen's code box: Enter with its text. Checkout mode: the text
    // is an item code; an empty box with a sale open asks the finalisation
    // (true). Pre-sale mode: with a coupon open an item code, else the
    // pre-sale's number (handed to presaleLookup).
    bool EnterCode(const QString& text);
    // Starts the NFC-e console's automatic sending again (the reset leaves
    // the till free); set by the sale screen.
    std::function<void()> restartNfceSending;
    // Looks a pre-sale up by its number and brings it to the till; true when
    // it did (set by the pre-sale recovery).
    std::function<bool(const QString& number)> presaleLookup;
    // A pre-sale chosen from a list (the pending pre-sales, the notes list's
    // Enter or F8) brought in by its number, never as an item code: in
    // pre-sale mode as the code box brings it; a checkout till runs that one
    // sale as a pre-sale. Refused, with the reason, with a sale on the
    // screen or in a mode that takes no pre-sale by hand. True when it came.
    bool BringPresale(const QString& number);
    static QString PresaleNumber(const QString& typed);
    static QString PresaleWhileSellingText()
    {
        return QStringLiteral("HÁ UMA VENDA EM ANDAMENTO NESTE CAIXA.\r\n\r\nFINALIZE OU CANCELE A VENDA ANTES DE RECUPERAR UMA PRÉ-VENDA.");
    }
    static QString PresaleModeText(int mode)
    {
        return QStringLiteral("ESTE CAIXA ESTÁ NO ") + ModeText(mode)
            + QStringLiteral(".\r\n\r\nNESTE MODO A PRÉ-VENDA NÃO É RECUPERADA PELO OPERADOR.\r\n"
                             "PARA RECUPERAR PRÉ-VENDAS, DEFINA O MODO DO CAIXA COMO CHECKOUT OU PREVENDA NO PROGRAMA CONFIG.");
    }

    // ---- function 22, the item discount
    // The cart's last line is the current one; ask gives the discount the
    // item dialog accepted for its total (0 when refused or closed). A
    // discount the printer takes (or any, while the coupon is on the screen
    // only) is written into the line, shown on the coupon and the totals
    // recomputed; false when nothing changed.
    bool ApplyItemDiscount(const std::function<Money(Money lineTotal)>& ask);

    // ---- the code box's commands and the functions of the dispatcher
    // (the permission dialog: mode, level, right key; true when granted)
    using AccessRequest = std::function<bool(int mode, int level, const QString& right)>;

    // '#': with controlaECF the sale leaves the fiscal printer (caption
    // "## QUORVEL CAIXA - name () ##") or comes back to it. Leaving it asks
    // the right "ECFCancelarCupomFiscal" (level 7); both ways write an audit row.
    // The new caption, nullopt when nothing changed.
    std::optional<QString> ToggleFiscalMode(const QString& caption, const QString& tradeName, const AccessRequest& requestAccess);

    // Function 2's checks before the coupon discount dialog: the mode, the
    // document's lowest value for a discount and a discount given already;
    // false with its box shown.
    bool CouponDiscountAllowed();
    // After the dialog confirmed: the totals lines on the coupon, and a
    // stored document being completed gets the lines' discounts.
    void ShowCouponDiscount();
    // The coupon dialog confirmed: the discount and the surcharge spread
    // over the cart's lines, the audit row written and, with
    // GeralDescontoCalculo 0, the payments entered so far removed.
    void ApplyCouponDiscount(Money discount, Money surcharge);
    // The coupon dialog cancelled: the sale's four discount and surcharge
    // values zeroed.
    void DropCouponDiscount();

    // Function 3: a coupon opened by command. askDocument: the consumer's
    // CPF/CNPJ dialog (it leaves the document in the core object).
    void OpenCouponByCommand(const std::function<void()>& askDocument);

    // The cancel-item dialog's check of a typed item number.
    enum class ItemCheck { Cancel, Closed, NotNumber, Missing, AlreadyCancelled };
    ItemCheck CheckItemToCancel(const QString& typed);
    // Function 23 once the item is chosen: the printer cancels it (unless
    // the coupon is on the screen only), the line is marked deleted, the
    // coupon shows the cancellation; false when nothing changed.
    bool CancelSaleItem(int item);

    // Function 27: after the right and the question, the printer's coupon
    // is cancelled and the screen reset; the stored document of that coupon
    // (the sale in progress, registered and issued) is cancelled with its
    // instalments. No other sale is touched. A checkout sale whose coupon is
    // on the screen only is dropped there: nothing reaches the printer, whose
    // last coupon belongs to a sale already issued.
    void CancelCurrentCoupon(const AccessRequest& requestAccess);
    // Function 28: the Z reduction after the right and the question, the
    // change float of the next day reset.
    void EndDay(const AccessRequest& requestAccess);
    // Function 41: the register's last sale of today cancelled with the
    // reason asked; a note cancelled already is left alone.
    void CancelLastNote(const AccessRequest& requestAccess, const std::function<std::optional<QString>()>& askReason,
                        const std::function<void(const QSqlRecord& nfce)>& cancelNfce);
    // Function 42: the NFC-e issue switched between normal and contingency.
    void ToggleNfceContingency();
    // Function 39: the cart of returned items stored as a return document
    // (status 6), its value credited on the customer's earlier sale.
    // printReturnNote: the customer return note of the number, store,
    // opening date and status. The number registered, empty when none.
    QString RegisterReturn(const AccessRequest& requestAccess,
                           const std::function<void(const QString& number, const QString& store, const QDate& opened)>& printReturnNote);
    // Function 7 before the payment form: the session's payments cleared;
    // true when the payment form must open (a positive total). A total of
    // 0 or less (an exchange) starts the payment step without it, the
    // returned value leaving the till's cash with GeralAbaterDevolucaoCaixa;
    // false with the box shown when the exchange has no sold item.
    bool PreparePayment(bool& finaliseNow);

    // The coupon total shown (TotalCupom without its thousands points).
    Money ShownTotal() const;

private:
    // The sale on the screen dropped (function 27): the screen reset and the
    // document it held released.
    void dropSale();

    // The entry of a found product (item entry's steps once the row is
    // there); labelTotal: a price label's total.
    void enterProduct(const FoundProduct& product, const QString& typed, const QString& kind, Money itemDiscount,
                      Money itemSurcharge, std::optional<Money> labelTotal, int descriptionMax);
    // The second look at a scale label whose product part is found only
    // with ten-digit codes; the rows found.
    int searchLabelAgain(const QString& code, std::optional<Money>& labelTotal);
    int runSearch(const QString& padded, const QString& type);
    bool stockAllows(const FoundProduct& product, const QString& kind);
    std::optional<QString> printerRate(Money icms);
    bool printerInUse();
    void openCoupon(const QString& customerDocument);
    void closing();
    void notice(const QString& text, int fontSize);
    QString storeCode();
    QDate workingDate() const;

    TNucleo& m_nucleo;
    TdtmVenda& m_venda;
    Tdm2& m_carts;
    TdtmProduto& m_produto;
    RotinasECF& m_fiscal;
    TillSale& m_sale;
    SaleView& m_view;
    TillCart m_cart;
    QString m_terminal, m_session;
    std::optional<FoundProduct> m_product;
    std::optional<Money> m_labelTotal;   // the price label's total of the entry
};
