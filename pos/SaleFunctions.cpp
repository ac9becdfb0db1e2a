// The sale screen's functions that change the sale or its documents: the
// fiscal-mode switch, the coupon discount's checks and lines, the coupon
// opened by command, the item and coupon cancellations, the day end, the
// cancellation of the last note, the NFC-e contingency switch, the return
// registration and the payment step's start.

#include "pos/SaleScreenRules.h"
#include "pos/FiscalMenu.h"

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/sales/DocumentReceivables.h"
#include "backoffice/general/CurrentSale.h"
#include "backoffice/registers/Tdm2.h"
#include "backoffice/sales/TdtmVenda.h"
#include "core/DateRange.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/access/AuditLog.h"
#include "core/access/LoginSession.h"
#include "devices/till/RotinasECF.h"
#include "pos/TillCore.h"
#include "pos/TillParameters.h"
#include "pos/TillSale.h"
#include "schema/procedures/Procedures.h"

namespace {

// The answer the fiscal routines' result text is compared with. Some checks below also accept an
// empty result, so the two tests are not interchangeable.
const QString kOk = QStringLiteral("OK");
const QString kSystem = QStringLiteral("CAIXA");

Money money(const QSqlRecord& r, const char* column) { return Money::fromDb(r.value(QString::fromLatin1(column))); }

void noRight()
{
    tillcore::CancelBox(Prompt::Icon::Warning, QStringLiteral("VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO!"));
}

} // namespace

// Reads the amount back from the total label, so the checks that use it depend on the label being
// up to date. Dots are removed as thousands separators: "1.234,56" is parsed as "1234,56". Text
// that cannot be parsed counts as zero, which the callers treat as a sale without value.
Money SaleScreenRules::ShownTotal() const
{
    QString shown = m_view.label(SaleView::Label::TotalCupom);
    shown.remove(QLatin1Char('.'));
    return Money::parse(shown.trimmed()).value_or(Money());
}

// ---------------------------------------------------------------- '#'

std::optional<QString> SaleScreenRules::ToggleFiscalMode(const QString& caption, const QString& tradeName,
                                                         const AccessRequest& requestAccess)
{
    // Nothing changes without this parameter. The caller gets the same empty optional as for a
    // refused right, so it must keep its caption in both cases.
    if (!m_nucleo.parametro().GetControlaECF())
        return std::nullopt;
    // The direction of the switch comes from the caption's "##" prefix, not from
    // m_sale.fiscalMode. The caller therefore has to pass the caption now on the screen and put
    // the returned one there, or the next switch would go the wrong way.
    const QString name = tradeName.trimmed();
    const QString registerCode = m_nucleo.parametro().GetCaixa();
    QString next;
    QString auditText;
    if (!caption.startsWith(QStringLiteral("##"))) {
        // a sale without its fiscal document is a supervisor's decision, the
        // one who may cancel a fiscal coupon
        if (!requestAccess(2, 7, QStringLiteral("ECFCancelarCupomFiscal"))) {
            noRight();
            return std::nullopt;
        }
        next = QStringLiteral("## QUORVEL CAIXA - ") + name + QStringLiteral(" () ##");
        // The sale's two flags and the workstation parameter are changed together, because code
        // that reads one of them must not see a different mode from code that reads another.
        m_sale.fiscalMode = m_sale.fiscalPrinterInUse = false;
        m_nucleo.parametro().SetFiscalPrinterActivated(false);
        auditText = QStringLiteral("Documento fiscal desligado no Caixa:") + registerCode;
    } else {
        next = QStringLiteral("QUORVEL CAIXA - ") + name + QStringLiteral(" ()");
        m_sale.fiscalMode = m_sale.fiscalPrinterInUse = true;
        // Switching back on sets both sale flags, but the printer parameter becomes active only
        // with a model other than 0. A till with model 0 is thus in fiscal mode with no activated
        // printer.
        m_nucleo.parametro().SetFiscalPrinterActivated(m_fiscal.model() != 0);
        auditText = QStringLiteral("Documento fiscal religado no Caixa:") + registerCode;
    }
    // The fiscal context keeps its own copy of the caption; it gets the same text as the caller so
    // that both carry the same mode mark.
    m_fiscal.context().form.caption = next;
    audit::write(kSystem, m_nucleo.GetUserName(), auditText + QStringLiteral(";Operador:") + m_sale.operatorName);
    return next;
}

// ---------------------------------------------------------------- function 2

bool SaleScreenRules::CouponDiscountAllowed()
{
    TillParameters till(m_nucleo);
    const int mode = m_cart.SaleSettings().mode;
    // The sum of the cart's discounts is cut to whole cents, not rounded, so leftovers of a
    // division below one cent do not count as a discount given: 0.009 becomes 0.00 and passes the
    // last check.
    const Money existing = m_venda.SumCartDiscounts(m_terminal, m_session, QStringLiteral("S"))
                               .rounded(2, Money::Rounding::TowardZero);
    // Mode 0 passes, mode 1 passes only when the parameter allows discounts on a pre-sale, and
    // other modes are refused. This comes first because the later checks matter only where a
    // discount is possible at all.
    if (!(mode == 0 || (mode == 1 && till.GetPermiteDescontoCaixaPrevenda()))) {
        prompts::info(QStringLiteral("ATENÇÃO\r\n\r\nDESCONTO EM CUPOM JÁ FOI CONCEDIDO ANTERIORMENTE.\r\n"
                                     "VOCÊ NÃO PODE CONCEDER DESCONTO EM UMA PREVENDA."),
                      Tmsn::defaultCaption());
        return false;
    }
    // The comparison is strict, so even with a limit of zero an empty sale, whose shown total is
    // 0.00, gets no discount.
    if (!(ShownTotal() > till.GetGeralPermitirDescontoAPartirDe())) {
        prompts::info(QStringLiteral("ATENÇÃO\r\n\r\nVALOR DO DOCUMENTO NÃO PERMITI CONCEDER DESCONTO."), Tmsn::defaultCaption());
        return false;
    }
    if (!existing.isZero()) {
        prompts::info(QStringLiteral("ATENÇÃO\r\n\r\nDESCONTO EM CUPOM JÁ FOI CONCEDIDO ANTERIORMENTE.\r\n"
                                     "VOCÊ NÃO PODE CONCEDER DESCONTO NOVAMENTE NESTE CUPOM."),
                      Tmsn::defaultCaption());
        return false;
    }
    return true;
}

// Prints the totals block on the screen's coupon and refreshes the total label. It works from the
// totals that ApplyCouponDiscount leaves in the sale, so it belongs after that call; with both
// item totals at zero it returns without touching the label or the stored document.
void SaleScreenRules::ShowCouponDiscount()
{
    if (m_sale.itemDiscountsTotal.isZero() && m_sale.itemSurchargesTotal.isZero())
        return;
    const TillSale::LineColour black = TillSale::LineColour::Normal;
    auto amount = [](Money v) { return v.format(u"###,###,##0.00"); };
    m_view.appendCouponLine(QString(), black);
    m_view.appendCouponLine(Padded(QStringLiteral("  TOT.ITENS: R$"), 30, 18) + amount(m_sale.itemsGrossTotal), black);
    // Surcharges and discounts are each shown as one figure, the item part plus the coupon part:
    // 2.00 on the items and 3.00 on the coupon appear as 5.00.
    m_view.appendCouponLine(Padded(QStringLiteral("  ACRESCIMO: R$"), 30, 18)
                                + amount(m_sale.itemSurchargesTotal + m_sale.couponSurcharge),
                            black);
    m_view.appendCouponLine(Padded(QStringLiteral("   DESCONTO: R$"), 30, 18)
                                + amount(m_sale.itemDiscountsTotal + m_sale.couponDiscount),
                            black);
    m_view.appendCouponLine(QString(), black);
    m_view.appendCouponLine(Padded(QStringLiteral("   SUBTOTAL: R$"), 33, 16) + amount(m_sale.documentTotal()), black);
    m_view.setLabel(SaleView::Label::TotalCupom, amount(m_sale.documentTotal()));
    // a stored document being completed takes the lines' values
    if (!m_sale.couponOpen && !m_sale.saleNumber.isEmpty())
        m_venda.ApplyCartAdjustmentsToItems(storeCode(), m_sale.saleNumber, 1, workingDate(), m_session, m_terminal);
}

// The amounts replace the totals held in the sale, they are not added to them. They are then
// spread over the cart's lines, so the lines and the sale carry the same adjustment; the exchange
// mark is passed for the discount only.
void SaleScreenRules::ApplyCouponDiscount(Money discount, Money surcharge)
{
    m_sale.itemDiscountsTotal = discount;
    m_sale.itemSurchargesTotal = surcharge;
    m_carts.DistributeCouponDiscount(m_terminal, m_session, m_sale.exchangeSale, discount);
    m_carts.DistributeCouponSurcharge(m_terminal, m_session, surcharge);
    audit::write(kSystem, m_nucleo.GetUserName(),
                 QStringLiteral("Desconto/Acrescimo concedido - Desconto:") + discount.format(u"###,###,##0.00")
                     + QStringLiteral(";Acrescimo:") + surcharge.format(u"###,###,##0.00") + QStringLiteral(";Terminal:") + m_terminal
                     + QStringLiteral(";Sessão") + m_session);
    // With this parameter at 0 the session's payments are dropped, since they were entered against
    // the total before the adjustment, and must be entered again. Any other value keeps them.
    if (TillParameters(m_nucleo).GetGeralDescontoCalculo() == 0)
        m_venda.ClearSessionPayments(m_terminal, m_session);
}

// Clears only the four totals held in memory. Shares that ApplyCouponDiscount wrote into the
// cart's lines are not touched here.
void SaleScreenRules::DropCouponDiscount()
{
    m_sale.couponDiscount = m_sale.itemDiscountsTotal = m_sale.couponSurcharge = m_sale.itemSurchargesTotal = Money();
}

// ---------------------------------------------------------------- function 3

void SaleScreenRules::OpenCouponByCommand(const std::function<void()>& askDocument)
{
    // Modes 0 and 3 may open a coupon by command; mode 1 only when items may be added to a
    // pre-sale. The mode is checked before the operator so that the notice names the first
    // obstacle.
    const int mode = m_cart.SaleSettings().mode;
    const bool allowed = mode == 0 || mode == 3 || (mode == 1 && TillParameters(m_nucleo).GetECFPermiteIncluirItemnaPrevenda());
    if (!allowed) {
        prompts::info(QStringLiteral("ATENÇÃO !!!\r\n \n\rESTA OPERAÇÃO FUNCIONA SOMENTE EM MODO CHECKOUT.\n\r"
                                     "POR FAVOR VERIFIQUE O MODO DE FUNCIONAMENTO.\n\rEM CASO DE DÚVIDA CONTATE O SUPERVISOR."),
                      Tmsn::defaultCaption());
        return;
    }
    // An empty operator name is how the till knows that its register is closed; EndDay relies on
    // the same field the other way round.
    if (m_sale.operatorName.isEmpty()) {
        prompts::info(QStringLiteral("CAIXA ENCERRADO !!!\r\n \n\rSERÁ NECESSÁRIO REALIZAR A ABERTURA DO CAIXA PARA EFETIVAR "
                                     "ESTA OPERAÇÃO.\n\rEM CASO DE DÚVIDA CONTATE O SUPERVISOR."),
                      Tmsn::defaultCaption());
        return;
    }
    // From here on the function has a single exit, so the wait notice is closed whether or not the
    // coupon was opened. A new early return below would leave it on the screen.
    prompts::responder().showWait(QString());
    FiscalContext& ctx = m_fiscal.context();
    if (ctx.result.isEmpty() || ctx.result == kOk) {
        if (askDocument) {
            // the document is typed in a dialog of its own: the wait notice,
            // which stays above every window, steps aside while it is asked
            prompts::responder().closeWait();
            askDocument();
            prompts::responder().showWait(QString());
        }
        // The label is filled after the document dialog has returned, so it shows what was just
        // typed. The result is then tested again, because the callback may have left an error in
        // the shared fiscal context; in that case the coupon is not marked open.
        m_view.setLabel(SaleView::Label::CPF, m_nucleo.CustomerDocument());
        m_view.focusCode();
        if (ctx.result.isEmpty() || ctx.result == kOk) {
            m_sale.couponOpen = true;
            m_view.setQuantityVisible(true);
            Exibe_Cabecalho_CupomFiscal();
            setStatus(OpenCouponText());
            // CancelCurrentCoupon reads this mark: a coupon opened by command never leads it on to
            // cancel a stored note.
            m_sale.couponOpenedByCommand = true;
        }
    }
    prompts::responder().closeWait();
}

// ---------------------------------------------------------------- function 23

SaleScreenRules::ItemCheck SaleScreenRules::CheckItemToCancel(const QString& typed)
{
    bool number = false;
    // The whole text has to be a number: an empty entry or "12a" gives NotNumber with a notice,
    // while 0 or a negative number gives Closed silently, as if the dialog had been left.
    const int item = typed.trimmed().toInt(&number);
    if (!number) {
        prompts::info(QStringLiteral("Item Informado Inválido.\r\nFavor Verificar o Número Digitado."));
        return ItemCheck::NotNumber;
    }
    if (item < 1)
        return ItemCheck::Closed;
    // The lines are loaded again so that the answer reflects the work table and not rows read
    // before an earlier cancellation.
    m_carts.OpenCartLines(m_terminal, m_session);
    for (const QSqlRecord& line : m_carts.tbOrca().rows) {
        if (line.value(QStringLiteral("item")).toInt() != item)
            continue;
        // Cancelled lines stay in the cart with this mark. That is what lets a repeated
        // cancellation be told apart from a number that was never used, which falls through to
        // Missing.
        if (line.value(QStringLiteral("deletado")).toInt() != 0) {
            prompts::info(QStringLiteral("Item Já Cancelado no Cupom Fiscal.\r\nFavor Verificar o Número Digitado."));
            return ItemCheck::AlreadyCancelled;
        }
        return ItemCheck::Cancel;
    }
    prompts::info(QStringLiteral("Item Inexistente no Cupom.\r\nFavor Verificar o Número Digitado."));
    return ItemCheck::Missing;
}

// Cancels one item on the printer first and then in the cart, so a printer refusal leaves the
// cart, the totals and the screen as they were. It does not show the notices of CheckItemToCancel,
// which is meant to have accepted the number before.
bool SaleScreenRules::CancelSaleItem(int item)
{
    if (item < 1)
        return false;
    // Starts as OK so that a coupon held only on the screen, for which no printer command is sent,
    // passes the test below like an accepted cancellation.
    QString result = kOk;
    if (!CouponOnTheScreenOnly())
        m_fiscal.CancelItem(QString::number(item).rightJustified(3, QLatin1Char('0')), result);
    if (result != kOk)
        return false;
    m_carts.OpenCartLines(m_terminal, m_session);
    // A copy of the row, not a reference: it is still read for the cancelled line on the coupon
    // after DeleteCartItem has changed the table. Rows already cancelled are passed over.
    std::optional<QSqlRecord> line;
    for (const QSqlRecord& r : m_carts.tbOrca().rows)
        if (r.value(QStringLiteral("item")).toInt() == item && r.value(QStringLiteral("deletado")).toInt() == 0)
            line = r;
    if (!line)
        return false;
    // the printer's cancellation took the item's discount with it
    m_sale.printerItemDiscounts.erase(item);
    // The item's value after its own discount, in cents with halves rounded away from zero: 10.00
    // less 1.255 is 8.745 and becomes 8.75.
    const Money net = (money(*line, "vlrtot") - money(*line, "nDesc")).rounded(2, Money::Rounding::HalfAwayFromZero);
    m_sale.lastItemTotal = net;
    m_venda.DeleteCartItem(m_terminal, m_session, item);
    m_view.appendCouponLine(CancelledItemLine(item, money(*line, "icms"), line->value(QStringLiteral("codprd")).toString(),
                                          line->value(QStringLiteral("desprd")).toString(), net),
                            TillSale::LineColour::Normal);
    // The totals are computed again after the deletion and before the labels, which take their
    // amount and item count from the sale.
    m_cart.Calcula_TotalItens();
    m_sale.itemsGrossTotal = m_sale.itemsGrossTotal.rounded(2, Money::Rounding::HalfAwayFromZero);
    m_view.setLabel(SaleView::Label::TotalCupom, m_sale.documentTotal().format(u"###,###,##0.00"));
    m_view.setLabel(SaleView::Label::Itens, QString::number(m_sale.itemCount));
    return true;
}

// ---------------------------------------------------------------- function 27

void SaleScreenRules::CancelCurrentCoupon(const AccessRequest& requestAccess)
{
    // Two separate paths: a coupon that exists only on the screen is just dropped, while one on
    // the printer is cancelled there and may lead on to its stored note. Each path asks for the
    // right and then for the confirmation before anything changes.
    if (CouponOnTheScreenOnly()) {
        // nothing of the sale is on the printer: a cancellation sent there
        // would cancel the last coupon issued, whose sale stands
        if (m_cart.SaleSettings().mode != 0 || !m_sale.couponOpen)
            return;
        if (!requestAccess(2, 6, QStringLiteral("ECFCancelarCupomFiscal"))) {
            noRight();
            return;
        }
        if (prompts::confirm(QStringLiteral("Deseja realmente Cancelar Cupom?"), QStringLiteral("Atenção!")))
            dropSale();
        return;
    }
    // the printer's own state: a coupon it holds is cancelled whatever the
    // screen shows
    const std::optional<bool> printerOpen = m_fiscal.PrinterCouponOpen();
    // The printer's answer decides when there is one. When it gives none, the context's own flag
    // stands in for it.
    if (!printerOpen.value_or(m_fiscal.context().couponOpen))
        return;
    if (!requestAccess(2, 6, QStringLiteral("ECFCancelarCupomFiscal"))) {
        noRight();
        return;
    }
    if (!prompts::confirm(QStringLiteral("Deseja realmente Cancelar Cupom?"), QStringLiteral("Atenção!")))
        return;
    // the coupon on the printer is the sale in progress: only its own
    // document may be cancelled with it
    const QString number = m_sale.saleNumber;
    // Copied, like the number above, before dropSale resets the sale; the decision about the
    // stored note still needs both afterwards.
    const bool byCommand = m_sale.couponOpenedByCommand;
    QString result;
    m_fiscal.CancelCoupon(result);
    dropSale();
    // the coupon the printer held open was the sale being keyed, which no
    // document holds: the day's last issued sale keeps its coupon and its
    // document
    if (printerOpen.value_or(false))
        return;
    // This point is reached only when the printer did not report its state and the context's flag
    // said a coupon was open: a reported "closed" returned at the start, and a reported "open"
    // returned just above.
    const int mode = m_cart.SaleSettings().mode;
    // The status is read after the reset, so the till must be back to available. A coupon opened
    // by command or a sale without a number has no stored note to cancel.
    if (status() != AvailableText() || byCommand || number.isEmpty())
        return;
    // Mode 0 goes on with any printer answer, mode 1 needs OK, and in other modes a stored note is
    // left alone.
    if (!(mode == 0 || (mode == 1 && result == kOk)))
        return;
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    const QString registerCode = m_nucleo.parametro().GetCaixa();
    const QDate today = m_nucleo.GetServerDate();
    // The number alone is not enough. The note must also be a live-status sale of this store and
    // register, dated today by the server, issued with a coupon and holding a fiscal number. A row
    // that fails one of these leaves the database unchanged.
    const auto note = db::fetchOne(
        d,
        QStringLiteral("SELECT Numnfi, Dtanfi, Codloj, Status, Cancelado FROM Notven WHERE Numnfi = ? AND Codloj = ? AND Status = 1 "
                       "AND CodCaixa = ? AND Cupom = 1 AND Tipo_Nota = 'E' AND NumeroNF IS NOT NULL AND NumeroNF <> '' AND ")
            + db::inRange(QStringLiteral("Dtanfi")),
        QVariantList{number, storeCode(), registerCode} + db::wholeDay(today));
    if (!note || note->value(4).toInt() != 0)
        return;
    // The cancellation is booked on the open shift's date, so it falls in the same cash day as the
    // shift even past midnight. Without an open shift, or with a text that is not a dd/MM/yyyy
    // date, the server's date is used.
    const QString shiftDate = tillcore::GetOpenShiftField(m_nucleo, 2, QStringLiteral("00") + storeCode(), registerCode);
    const QDate cancelDay = shiftDate.isEmpty() ? today : QDate::fromString(shiftDate, QStringLiteral("dd/MM/yyyy"));
    schema::procedures::call(d, QStringLiteral("Sp_Cancela_Nota_IMP"),
                             {{QStringLiteral("NumNfi"), note->value(0)},
                              {QStringLiteral("Dtanfi"), note->value(1)},
                              {QStringLiteral("Codloj"), note->value(2)},
                              {QStringLiteral("Status"), note->value(3)},
                              {QStringLiteral("DataCancel"), cancelDay.isValid() ? cancelDay : today},
                              {QStringLiteral("HoraCancel"), tillcore::GetServerTimeText(m_nucleo)},
                              {QStringLiteral("RespCancel"), m_nucleo.GetUserName()}});
    DocumentReceivables(m_nucleo).DeleteSaleInstallments(number, storeCode(), note->value(1).toDateTime());
    audit::write(kSystem, m_nucleo.GetUserName(),
                 QStringLiteral("Cancelamento do Cupom Fiscal da Nota:") + number + QStringLiteral(" Lj.: ") + storeCode());
}

// Resets the sale and frees the document it held. The status and the number are read before
// LimpaOrcamento, which starts the till over; outside the open-coupon status the held number stays
// empty and no document is released.
void SaleScreenRules::dropSale()
{
    // a pre-sale the till was holding is free again for every till
    const QString held = status() == OpenCouponText() ? m_sale.saleNumber : QString();
    LimpaOrcamento();
    if (!held.isEmpty())
        m_venda.ReleaseDocument(storeCode(), held, workingDate().startOfDay(), 1);
}

// ---------------------------------------------------------------- function 28

void SaleScreenRules::EndDay(const AccessRequest& requestAccess)
{
    // The operator's shift has to be closed before the day, so a name still present stops the
    // function before the right is even asked.
    if (!m_sale.operatorName.isEmpty()) {
        prompts::warning(QStringLiteral("OPERADOR NÃO ENCERRADO!!!\r\n\r\nVOCÊ DEVE PRIMEIRAMENTE ENCERRAR OPERADOR."));
        return;
    }
    if (!requestAccess(2, 6, QStringLiteral("ECFEncerrarDia"))) {
        noRight();
        return;
    }
    if (!prompts::confirm(QStringLiteral("Deseja Realmente Encerrar o Dia ?"), QStringLiteral("Atenção!")))
        return;
    // The Z reduction closes the printer's fiscal day, so it comes only after the right and the
    // confirmation. The status line changes only when the fiscal context reports the register as
    // closed; a successful run with another notice leaves it as it is.
    if (fiscalmenu::RunZReduction(m_nucleo, m_fiscal) != kOk)
        prompts::info(FiscalMenuRules::PrinterFaultText());
    else if (m_fiscal.context().form.lblAviso == u"CAIXA ENCERRADO")
        setStatus(m_fiscal.context().form.lblAviso);
}

// ---------------------------------------------------------------- function 41

void SaleScreenRules::CancelLastNote(const AccessRequest& requestAccess, const std::function<std::optional<QString>()>& askReason,
                                     const std::function<void(const QSqlRecord& nfce)>& cancelNfce)
{
    if (!requestAccess(2, 7, QStringLiteral("GeralListadeNotasCancelarVenda"))) {
        prompts::cancelBox(Prompt::Icon::Warning, QStringLiteral("DIREITO DE ACESSO NEGADO"), Tmsn::defaultCaption());
        return;
    }
    // No answer, or no callback installed, means the operator gave up and nothing is cancelled. An
    // empty text is still an answer and goes on as the reason.
    const std::optional<QString> reason = askReason ? askReason() : std::nullopt;
    if (!reason) {
        notice(QStringLiteral("Operação Cancelada pelo Usuário"), 12);
        return;
    }
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    const QString store = m_nucleo.parametro().GetIdEstoqueAcabado();
    const QString registerCode = m_nucleo.parametro().GetCaixa();
    const QDate today = QDate::currentDate();
    // the register's most recent live sale of today; one cancelled already
    // is not cancelled again
    const auto last = db::fetchOne(d,
                                   QStringLiteral("SELECT Numnfi, Dtanfi FROM Notven WHERE Status = 1 AND Codloj = ? AND CodCaixa = ? "
                                                  "AND (Cancelado = 0 OR Cancelado IS NULL) AND ")
                                       + db::inRange(QStringLiteral("Dtanfi")) + QStringLiteral(" ORDER BY Horven DESC, Numnfi DESC"),
                                   QVariantList{store, registerCode} + db::wholeDay(today));
    // The query sorts by sale time and then by number, both descending, so of two sales with the
    // same time the higher number is taken. Without a match nothing has been changed yet.
    if (!last) {
        notice(QStringLiteral("Nenhuma Venda a Cancelar"), 12);
        return;
    }
    const QString note = last->value(0).toString();
    // The stored date is kept as read, time included, so the instalments and the procedure address
    // the same document.
    const QDateTime noteDate = last->value(1).toDateTime();
    DocumentReceivables(m_nucleo).DeleteSaleInstallments(note, store, noteDate);
    schema::procedures::call(d, QStringLiteral("Sp_Cancela_Nota_IMP"),
                             {{QStringLiteral("NumNfi"), note},
                              {QStringLiteral("Dtanfi"), noteDate},
                              {QStringLiteral("Codloj"), store},
                              {QStringLiteral("Status"), 1},
                              {QStringLiteral("DataCancel"), today},
                              {QStringLiteral("HoraCancel"), QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))},
                              {QStringLiteral("RespCancel"), m_nucleo.GetUserName()},
                              {QStringLiteral("MOTIVCANCEL"), *reason},
                              {QStringLiteral("Padrao"), m_nucleo.parametro().GetGeralPadraoConfigWin() == 1 ? 1 : 0}});
    notice(QStringLiteral("Venda Cancelada [") + note + QStringLiteral("]"), 12);
    audit::write(kSystem, m_nucleo.GetUserName(),
                 QStringLiteral("Realizando operacao de Cancelamento de Nota de Venda-: ") + note + QStringLiteral(" Dt.: ")
                     + today.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" Lj.: ") + store + QStringLiteral(" Motivo: ")
                     + *reason);
    // The sale itself is cancelled by now. With the parameter off its NFC-e is left alone and the
    // function ends here.
    if (!TillParameters(m_nucleo).GetECFcancelarPrevendacomCupomFiscal())
        return;
    // A failure from here on cannot bring the sale back, so it is caught and shown with the
    // request to cancel the NFC-e by hand, not passed on to the caller as if the whole
    // cancellation had failed.
    try {
        const auto nfce = db::fetchOne(d,
                                       QStringLiteral("select Serie, NumNFCe, DOC_EMIT, PATH from tbnfce where NUMNFI = ? and "
                                                      "DATA >= ? and IDCAIXA = ?"),
                                       {note, today.startOfDay(), registerCode});
        // A sale without an NFC-e row, or a screen that installed no callback, ends quietly: there
        // is no electronic document to act on from here.
        if (nfce && cancelNfce)
            cancelNfce(*nfce);
    } catch (const std::exception& e) {
        prompts::info(QStringLiteral("OCORREU UM ERRO NA TENTATIVA DE CANCELAR NFCE ASSOCIADA A ÚLTIMA VENDA\n\rERRO:\r\n")
                      + QString::fromUtf8(e.what()) + QStringLiteral("\r\nCANCELE NFCe MANUALMENTE!"));
    }
}

// ---------------------------------------------------------------- function 42

void SaleScreenRules::ToggleNfceContingency()
{
    // Flipped first, so that the notice below names the mode now in force and not the one just
    // left.
    m_sale.nfceContingency = !m_sale.nfceContingency;
    notice(m_sale.nfceContingency ? QStringLiteral("Alterado para FORMA DE EMISSÃO EM CONTINGÊNGIA DE NFCE!")
                                  : QStringLiteral("Alterado para FORMA NORMAL DE EMISSÃO DE NFCE!"),
           15);
}

// ---------------------------------------------------------------- function 39

QString SaleScreenRules::RegisterReturn(const AccessRequest& requestAccess,
                                        const std::function<void(const QString&, const QString&, const QDate&)>& printReturnNote)
{
    const QString caption = QStringLiteral("Clivora");
    if (m_view.label(SaleView::Label::Vendedor).trimmed().isEmpty()) {
        prompts::warning(QStringLiteral("PARA ESTA OPERAÇÃO É OBRIGATÓRIO INFORMAR O CÓDIGO DO RESPONSÁVEL"), caption);
        return QString();
    }
    if (!requestAccess(2, 8, QStringLiteral("AtendimentoRegistrarTrocas")))
        return QString();
    if (!prompts::confirm(QStringLiteral("TEM CERTEZA DE GRAVAR ESTA DEVOLUÇÃO?"), caption, false))
        return QString();
    // The sign of the total tells the operations apart. Returned goods count negative, so -50.00
    // is a return; zero means nothing was added, and a positive total means the customer takes
    // more than is brought back, which is an exchange.
    const Money total = ShownTotal();
    // Gives each refusal the same ending: the warning, the focus back on the code field and an
    // empty number, which the caller reads as "no return registered".
    auto refuse = [&](const QString& text) {
        prompts::warning(text, caption);
        m_view.focusCode();
        return QString();
    };
    if (total.isZero())
        return refuse(QStringLiteral("ADICIONE OS PRODUTOS DA DEVOLUÇÃO"));
    if (total.isPositive())
        return refuse(QStringLiteral("ESTA OPERAÇÃO DEVE SER REGISTRADA COMO TROCA"));
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    const auto nature = db::fetchOne(
        d, QStringLiteral("SELECT TRANSFERENCIA, CFOP, natureza, TIPO, EMITIRNF, BAIXAESTOQ FROM Natureza WHERE CFOP = 'DEV'"));
    if (!nature)
        return refuse(QStringLiteral("NÃO EXISTE NATUREZA DEVOLUÇÃO CADASTRADA"));
    // A reference to the record shared by the current sale, so the nature set below reaches the
    // registration without being passed to it. That is why a copy and the old status are kept for
    // the case where nothing is recorded.
    SaleWorkRecord& w = currentSale().WorkRecord;
    const SaleWorkRecord natureBefore = w;
    const int statusBefore = m_sale.documentStatus;
    w.seTransferencia = nature->value(0).toInt() != 0;
    w.idCliente = m_sale.customerCode;
    w.natureza = nature->value(1).toString();
    w.nomNatureza = nature->value(2).toString();
    w.tipoNatureza = nature->value(3).toString();
    w.emitirNF = nature->value(4).toInt() != 0;
    w.baixaEstoq = nature->value(5).toInt() != 0;
    m_sale.documentStatus = 6;
    const QString store = storeCode();
    // the issued mark, the credit on the earlier sale and the audit row are
    // written in the return's own transaction: a failure of any of them
    // leaves no return, and a return never stands without its credit
    const QString number = m_cart.RegistraNota([&](const QString& recorded, int status) {
        // Runs inside RegistraNota, before the outer number has a value, so it must use the
        // recorded number it is given. The credit is posted only when the earlier sale is known,
        // with the sign turned: a total of -50.00 lowers the customer's debt by 50.00.
        m_venda.MarkDocumentIssued(store, recorded, status, m_nucleo.GetServerDate());
        // the returned value lowers what the customer owes on the earlier sale
        if (!m_sale.returnDocumentNumber.isEmpty())
            tillcore::RegisterReturnCredit(m_nucleo, m_nucleo.conexao().GetAdoConnection(), QStringLiteral("00") + m_sale.returnStoreCode,
                                           m_sale.returnCustomerCode, Money() - total, m_sale.returnDocumentDate,
                                           m_sale.returnDocumentNumber);
        audit::write(kSystem, m_nucleo.GetUserName(),
                     QStringLiteral("Registro de Devolução - Nota:") + recorded + QStringLiteral(" Lj.: ") + store
                         + QStringLiteral(" Valor: ") + (Money() - total).format(u"###,###,##0.00"));
    });
    if (number.isEmpty()) {
        // nothing was written: the till stays on the sale as it was
        w = natureBefore;
        // Without this the next registration at the till would still be made as a return, with
        // status 6.
        m_sale.documentStatus = statusBefore;
        m_view.focusCode();
        return QString();
    }
    m_sale.saleNumber = number;
    // The note is printed before the reset below, while the nature's name is still in the work
    // record. Printing is optional; the return is already recorded whatever is answered here.
    if (TillParameters(m_nucleo).GetPedirComfirmacaoImprimir()
        && prompts::confirm(QStringLiteral("Emitir Documento ") + w.nomNatureza + QStringLiteral("  ") + number + QStringLiteral("?"),
                            QStringLiteral("Quorvel Marlune"))
        && printReturnNote) {
        const QString opened =
            tillcore::GetOpenShiftField(m_nucleo, 2, QStringLiteral("00") + store, m_nucleo.parametro().GetCaixa());
        printReturnNote(number, store, QDate::fromString(opened, QStringLiteral("dd/MM/yyyy")));
    }
    // The reset comes first and the normal sale status after it, so the return's status 6 does not
    // carry over into the next sale.
    LimpaOrcamento();
    m_sale.documentStatus = 1;
    return number;
}

// ---------------------------------------------------------------- function 7

bool SaleScreenRules::PreparePayment(bool& finaliseNow)
{
    // The return value and this flag give three outcomes: true means payments are to be entered,
    // false with the flag set means the sale is finalised without them, and false with the flag
    // clear means the till stays on the sale.
    finaliseNow = false;
    // the nature the document is registered with, checked once per sale
    if (!LoadSaleNature())
        prompts::info(InvalidSaleCfopText(m_nucleo.parametro().GetCheckoutCFOP()), Tmsn::defaultCaption());
    // The payment step starts with no payments each time, so amounts from an abandoned attempt are
    // not counted again.
    m_venda.ClearSessionPayments(m_terminal, m_session);
    const Money total = ShownTotal();
    if (total.isPositive())
        return true;
    TillParameters till(m_nucleo);
    // Reached only with a zero or negative total. The parameter then demands at least one line
    // marked "S" in Troca that is not cancelled; an exchange made only of returned goods is
    // stopped before anything is posted.
    if (till.GetObrigarSaidaTroca()) {
        m_carts.OpenCartLines(m_terminal, m_session);
        bool sold = false;
        for (const QSqlRecord& r : m_carts.tbOrca().rows)
            sold = sold || (r.value(QStringLiteral("Troca")).toString() == u"S" && r.value(QStringLiteral("deletado")).toInt() == 0);
        if (!sold) {
            tillcore::CancelBox(Prompt::Icon::Information, QStringLiteral("VOCÊ PRECISA ADICIONAR ITENS DE SAÍDA PARA REALIZAR TROCA!"));
            return false;
        }
    }
    m_sale.paymentStepStarted = true;
    // Only a negative total leaves money to account for: -30.00 is posted as a cash movement of
    // 30.00. An even exchange, with a total of zero, posts nothing and goes straight to the
    // finalisation.
    if (till.GetGeralAbaterDevolucaoCaixa() && !total.isZero()) {
        StoreCashMovement m;
        m.company = QStringLiteral("00") + storeCode();
        m.operatorId = m_sale.operatorCode;
        m.value = Money() - total;
        m.date = QDate::currentDate();
        m.paymentForm = QStringLiteral("001");
        m.time = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
        m.note = QStringLiteral("Devolução de Produtos - Nota:") + m_sale.saleNumber;
        m.till = m_nucleo.parametro().GetCaixa();
        m.responsible = m_nucleo.GetUserName();
        m.type = QStringLiteral("S");
        m.operatorName = m_sale.operatorName;
        TdmFinanceiro(m_nucleo).PostStoreCashMovement(m);
    }
    finaliseNow = true;
    return false;
}
