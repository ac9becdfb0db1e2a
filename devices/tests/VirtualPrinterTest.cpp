// The virtual fiscal printer: its memory file, the state machine with the
// day change, the coupon's counters and totals (ABNT rounding, the subtotal
// discount shared over the rates, the change), cancellations, and an
// operation failing part-way leaving the memory as last saved.

#include "devices/FscECF.h"
#include "devices/FscECFVirtual.h"
#include "devices/FscIniTexto.h"
#include "devices/FscRFD.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Literals use a point as the decimal mark and a comma for grouping. The parsed value is
// dereferenced without a check, so the text passed must be a well-formed number.
Money M(const char* t) { return *Money::parse(QString::fromLatin1(t), NumberSeparators{u'.', u','}); }

// Raw bytes, so that two snapshots of the memory file can be compared exactly. A file that cannot
// be opened gives an empty array.
QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Turns a refusal into its text, so one EXPECT_EQ checks both that the call threw and what it
// said. When nothing is thrown the marker text comes back and the comparison fails. Exceptions
// that are not EFscECFErro pass through and fail the test.
QString Message(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EFscECFErro& e) {
        return e.Message();
    }
    return QStringLiteral("(no error)");
}

// A driver whose item hook can be made to fail, as a printing descendant
// failing after the totals were changed.
class FailingDriver : public TFscECFVirtualClass {
public:
    using TFscECFVirtualClass::TFscECFVirtualClass;
    // Off at first, so a test can build a valid coupon before it makes the next sale fail.
    bool failItem = false;

protected:
    void VendeItemVirtual(const TFscECFVirtualClassItemCupom&) override
    {
        if (failItem)
            throw EFscECFErro(QStringLiteral("papel acabou"));
    }
};

class FailingVirtual : public TFscECFVirtual {
public:
    // While the base constructor runs, a virtual call cannot reach the override below, so the call
    // is made here, where it does. From then on the driver is a FailingDriver.
    FailingVirtual() { CriarClasseVirtual(); }

protected:
    // Assigning m_driver replaces the driver held before, so a reference to the earlier one must
    // not be kept across this call.
    void CriarClasseVirtual() override { m_driver = std::make_unique<FailingDriver>(this); }
};

// One component linked to one virtual printer, with the memory file in a temporary directory and
// the clock under the test's control. Each test starts with an active, free printer whose memory
// was just created, because gtest builds a new fixture object for each one.
class VirtualPrinter : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // directory for the memory file.
        ASSERT_TRUE(dir.isValid());
        // The link comes before SetModelo, which throws for ecfECFVirtual while no virtual printer
        // is linked. The file name and the clock are set before Ativar because activation loads or
        // creates the memory.
        virt.SetECF(&ecf);
        drv().SetNomeArqINI(file());
        // The lambda reads the member at each call, so a test moves the printer's clock just by
        // assigning to now.
        drv().Agora = [this] { return now; };
        drv().DiaMovimento = now;   // the moment of creation, on the test's clock
        ecf.SetModelo(TFscECFModelo::ecfECFVirtual);
        // No port is set here and activation accepts that. An explicitly empty port would be
        // refused, as the last test shows.
        ecf.Ativar();
    }
    // The cast holds because FailingVirtual installs a FailingDriver in its constructor.
    FailingDriver& drv() { return static_cast<FailingDriver&>(virt.Driver()); }
    QString file() const { return dir.filePath(QStringLiteral("fscecf001.ini")); }
    // A fresh driver reading the same file, as the next run would.
    void Restart()
    {
        ecf.Desativar();
        ecf.Ativar();
    }

    QTemporaryDir dir;
    QDateTime now{QDate(2026, 3, 10), QTime(9, 0)};
    // Declared before virt and so destroyed after it: the virtual printer's destructor unlinks
    // itself from this component, which must still exist then.
    TFscECF ecf;
    FailingVirtual virt;
};

TEST_F(VirtualPrinter, FirstActivationCreatesTheMemory)
{
    ASSERT_TRUE(QFile::exists(file()));
    // The digits are the fixture's clock as day, month, two-digit year, hour, minute and second:
    // 10 03 26 09 00 00. The trailing blank belongs to the expected value.
    EXPECT_EQ(ecf.NumSerie(), QStringLiteral("FSC01NF100326090000 "));
    EXPECT_TRUE(ecf.PossuiMFD());
    EXPECT_EQ(ecf.ModeloStr(), QStringLiteral("ECFVirtual"));
    EXPECT_EQ(ecf.Estado(), TFscECFEstado::estLivre);
    const TFscECFAliquotas& a = ecf.ECF().Aliquotas();
    // A fatal check, since the loop below indexes six entries and must not run on a shorter list.
    // These six fill positions 0 to 5, so the first programmed rate lands at position 6.
    ASSERT_EQ(a.size(), 6u);
    const char* const indices[] = {"F1", "I1", "N1", "FS1", "IS1", "NS1"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(a[size_t(i)].Indice, QLatin1String(indices[i]));
        EXPECT_EQ(a[size_t(i)].Tipo, i < 3 ? u'T' : u'S');
    }
    const TFscECFFormasPagamento& f = ecf.FormasPagamento();
    ASSERT_EQ(f.size(), 2u);
    // Index and description are joined so that one comparison covers both. Position 0 is the
    // change, which the printer books by itself and refuses as a payment.
    EXPECT_EQ(f[0].Indice + f[0].Descricao, QStringLiteral("00TROCO"));
    EXPECT_EQ(f[1].Indice + f[1].Descricao, QStringLiteral("01DINHEIRO"));
    ASSERT_EQ(ecf.RelatoriosGerenciais().size(), 1u);
    EXPECT_EQ(ecf.RelatoriosGerenciais()[0].Descricao, QStringLiteral("DIVERSOS"));
    ASSERT_EQ(ecf.ComprovantesNaoFiscais().size(), 2u);
    EXPECT_EQ(ecf.ComprovantesNaoFiscais()[1].Indice + ecf.ComprovantesNaoFiscais()[1].Descricao,
              QStringLiteral("02SUPRIMENTO"));

    // The serial number is not kept in the file: empty again after a restart.
    TFscECF outro;
    // Declared after outro, so it is destroyed first and can still unlink itself.
    TFscECFVirtual segundo;
    segundo.SetECF(&outro);
    segundo.Driver().SetNomeArqINI(file());
    outro.SetModelo(TFscECFModelo::ecfECFVirtual);
    // The fixture's activation already wrote the file, so this one loads it. A newly created
    // memory would have been given a serial number.
    outro.Ativar();
    EXPECT_EQ(outro.NumSerie(), QString());
    EXPECT_EQ(outro.FormasPagamento().size(), 2u);
}

TEST_F(VirtualPrinter, TheMoneyRule)
{
    // Quantity and unit price, whether to round or truncate, and the expected amount with two
    // decimals.
    struct Case {
        const char* qtd;
        const char* unit;
        bool round;
        const char* gross;
    } cases[] = {
        {"3", "0.333", true, "1.00"},     // 0,999: the third digit 9 rounds up
        {"3", "0.333", false, "0.99"},    // truncation
        {"1", "0.125", true, "0.12"},     // exactly half, 2 is even: stays
        {"1", "0.135", true, "0.14"},     // exactly half, 3 is odd: up
        {"1", "0.1251", true, "0.13"},    // above half
        {"1.5", "0.335", true, "0.50"},   // 0,5025: below half
        {"1", "0.1249", true, "0.12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fscecf::AjustaProdutoAbnt(M(c.qtd), M(c.unit), c.round), M(c.gross))
            << c.qtd << " x " << c.unit << " round " << c.round;
    // The half-to-even rule works on the magnitude: -0.125 keeps its even 2 and gives -0.12, while
    // the odd 3 in -0.135 goes up to 4 and gives -0.14.
    EXPECT_EQ(fscecf::AjustaAbnt(M("-0.125"), true), M("-0.12"));
    EXPECT_EQ(fscecf::AjustaAbnt(M("-0.135"), true), M("-0.14"));
}

TEST_F(VirtualPrinter, AFullCouponLeavesTheCountersAndTotals)
{
    TFscECFClass& d = ecf.ECF();
    d.ProgramaAliquota(M("18"), u'T', QString());
    d.ProgramaAliquota(M("7"), u'T', QString());
    // The lower-case kind matches the stored u'T', so the list stays at 6 + 2 = 8 rates.
    d.ProgramaAliquota(M("18"), u't', QString());   // already there: nothing added
    ASSERT_EQ(d.Aliquotas().size(), 8u);
    EXPECT_EQ(d.Aliquotas()[6].Indice, QStringLiteral("07"));
    // The description is trimmed and then cut to 20 characters, which ends it in the middle of
    // LOJA. The index of a payment kind is its position, 2 giving "02", whereas a rate's index is
    // its position plus one, 6 giving "07".
    d.ProgramaFormaPagamento(QStringLiteral("  CARTAO CREDITO DE LOJA LONGO "), true, QString());
    ASSERT_EQ(ecf.FormasPagamento().size(), 3u);
    EXPECT_EQ(ecf.FormasPagamento()[2].Indice, QStringLiteral("02"));
    EXPECT_EQ(ecf.FormasPagamento()[2].Descricao, QStringLiteral("CARTAO CREDITO DE LO"));

    d.AbreCupom();
    EXPECT_EQ(ecf.Estado(), TFscECFEstado::estVenda);
    // 3 x 0.333 is 0.999, rounded to 1.00 and booked on index "08", the 7 % rate at position 7.
    // The next item puts 2.00 on "07", the 18 % rate at position 6.
    d.VendeItem(QStringLiteral("1"), QStringLiteral("PARAFUSO"), QStringLiteral("08"), M("3"), M("0.333"));
    d.VendeItem(QStringLiteral("2"), QStringLiteral("ARRUELA"), QStringLiteral("07"), M("1"), M("2"));
    EXPECT_EQ(ecf.Subtotal(), M("3.00"));
    // The grand total and the gross sales grow as each item is sold and do not wait for the coupon
    // to be closed.
    EXPECT_EQ(ecf.GrandeTotal(), M("3.00"));
    EXPECT_EQ(ecf.VendaBruta(), M("3.00"));

    // -1,00 over bases 2,00 and 1,00: 33,33 %, shares -0,66 and -0,33, the
    // remaining -0,01 on the larger base.
    ecf.SubtotalizaCupom(M("-1"));
    // This reference is used again after the next AbreCupom, so it relies on the driver reusing
    // the same coupon object from one coupon to the next.
    auto& cupom = virt.Driver().Cupom();
    ASSERT_EQ(cupom.Aliquotas.size(), 2u);
    // AliquotaCupom takes the position in the rate list, not the index text: 6 is the rate "07"
    // with base 2.00, and 7 is "08" with base 1.00.
    const auto* base2 = cupom.AliquotaCupom(6);
    const auto* base1 = cupom.AliquotaCupom(7);
    ASSERT_TRUE(base2 && base1);
    EXPECT_EQ(base2->DescAcres, M("-0.67"));
    EXPECT_EQ(base1->DescAcres, M("-0.33"));
    EXPECT_EQ(ecf.Subtotal(), M("2.00"));
    EXPECT_EQ(ecf.TotalDescontos(), M("1.00"));
    // The rate totals are net of their shares: 2.00 - 0.67 = 1.33 and 1.00 - 0.33 = 0.67. Together
    // they give the subtotal of 2.00, which is why the leftover cent has to go to one of them.
    EXPECT_EQ(d.Aliquotas()[6].Total, M("1.33"));
    EXPECT_EQ(d.Aliquotas()[7].Total, M("0.67"));
    EXPECT_EQ(ecf.GrandeTotal(), M("3.00"));   // a discount does not lower the grand total

    EXPECT_EQ(Message([&] { ecf.FechaCupom(); }), QStringLiteral("Total Pago é inferior ao Total do Cupom"));
    EXPECT_EQ(Message([&] { ecf.EfetuaPagamento(QStringLiteral("00"), M("2")); }),
              QStringLiteral("Forma de Pagamento 00-TROCO não pode ser usada para Pagamentos"));
    ecf.EfetuaPagamento(QStringLiteral("01"), M("2"));
    ecf.FechaCupom();
    EXPECT_EQ(ecf.Estado(), TFscECFEstado::estLivre);

    // The second coupon: 7,50 paid with 10,00 gives the change.
    d.AbreCupom();
    d.VendeItem(QStringLiteral("3"), QStringLiteral("PORCA"), QStringLiteral("07"), M("3"), M("2.5"));
    ecf.SubtotalizaCupom();
    EXPECT_EQ(Message([&] { ecf.FechaCupom(); }), QStringLiteral("Total Pago é inferior ao Total do Cupom"));
    ecf.EfetuaPagamento(QStringLiteral("01"), M("10"));
    // One payment was made but two are stored: the printer appended the change itself, as an entry
    // of kind 0 worth 10.00 - 7.50 = 2.50.
    ASSERT_EQ(cupom.Pagamentos.size(), 2u);
    EXPECT_EQ(cupom.Pagamentos[1].Observacao, QStringLiteral("TROCO"));
    EXPECT_EQ(cupom.Pagamentos[1].PosFPG, 0);
    EXPECT_EQ(cupom.Pagamentos[1].Valor, M("2.50"));
    // The amount paid leaves the change entry out, so it is 10.00 and neither 12.50 nor 7.50.
    EXPECT_EQ(ecf.TotalPago(), M("10.00"));
    EXPECT_EQ(Message([&] { ecf.EfetuaPagamento(QStringLiteral("01"), M("1")); }),
              QStringLiteral("Total pago já foi atingido Cupom deve ser encerrado"));
    ecf.FechaCupom();

    EXPECT_EQ(ecf.NumCupom(), QStringLiteral("000002"));
    EXPECT_EQ(ecf.NumCCF(), QStringLiteral("000002"));
    // 3.00 + 7.50 over both coupons. The discount of 1.00 is kept apart in TotalDescontos.
    EXPECT_EQ(ecf.GrandeTotal(), M("10.50"));
    EXPECT_EQ(ecf.VendaBruta(), M("10.50"));
    EXPECT_EQ(ecf.TotalDescontos(), M("1.00"));
    // 1.33 from the first coupon plus 7.50 from the second.
    EXPECT_EQ(ecf.ECF().Aliquotas()[6].Total, M("8.83"));
    EXPECT_EQ(ecf.FormasPagamento()[0].Total, M("2.50"));
    // Cash holds what was handed over, 2.00 + 10.00, and the change is not taken off it. Less the
    // 2.50 of change this is 9.50, the net value of both coupons (2.00 + 7.50).
    EXPECT_EQ(ecf.FormasPagamento()[1].Total, M("12.00"));

    // Everything came from the file: a restart reads the same memory.
    Restart();
    EXPECT_EQ(ecf.NumCupom(), QStringLiteral("000002"));
    EXPECT_EQ(ecf.GrandeTotal(), M("10.50"));
    EXPECT_EQ(ecf.TotalDescontos(), M("1.00"));
    EXPECT_EQ(ecf.FormasPagamento()[0].Total, M("2.50"));
    EXPECT_EQ(ecf.ECF().Aliquotas()[7].Total, M("0.67"));
    EXPECT_EQ(ecf.ECF().Aliquotas()[7].Aliquota, M("7"));
    EXPECT_EQ(ecf.ECF().Aliquotas()[7].Indice, QStringLiteral("08"));
    // The last coupon stays for a linked voucher or a cancellation.
    EXPECT_EQ(virt.Driver().Cupom().Pagamentos.size(), 2u);
    EXPECT_EQ(ecf.TotalPago(), M("10.00"));
}

TEST_F(VirtualPrinter, ItemDiscountsAndTheirRefusals)
{
    TFscECFClass& d = ecf.ECF();
    d.AbreCupom();
    // The last argument is a discount, taken as a percentage here: 10 % of 2.00 gives -0.20.
    d.VendeItem(QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("F1"), M("1"), M("2"), M("10"));
    auto& cupom = virt.Driver().Cupom();
    EXPECT_EQ(cupom.Itens[0].DescAcres, M("-0.20"));
    EXPECT_EQ(ecf.TotalDescontos(), M("0.20"));
    EXPECT_EQ(ecf.Subtotal(), M("1.80"));
    // Item numbers count from 1, and an item takes one adjustment until that is cancelled.
    EXPECT_EQ(Message([&] { d.DescontoAcrescimoItemAnterior(M("1"), QStringLiteral("D"), QStringLiteral("$"), 1); }),
              QStringLiteral("Item (001) já recebeu Desconto."));
    d.VendeItem(QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("F1"), M("1"), M("2"));
    // Item number 0 stands for the last item sold. A discount of 100 % is refused because the
    // limit is 99.99 %.
    EXPECT_EQ(Message([&] { d.DescontoAcrescimoItemAnterior(M("100"), QStringLiteral("D"), QStringLiteral("%"), 0); }),
              QStringLiteral("DESCONTO maior do que 99,99%"));
    EXPECT_EQ(Message([&] { d.DescontoAcrescimoItemAnterior(M("1"), QStringLiteral("A"), QStringLiteral("$"), 3); }),
              QStringLiteral("Item (003) fora da Faixa."));
    d.DescontoAcrescimoItemAnterior(M("0.5"), QStringLiteral("A"), QStringLiteral("$"), 0);
    EXPECT_EQ(ecf.TotalAcrescimos(), M("0.50"));
    // 2.00 + 2.00 + 0.50: a surcharge raises the grand total, while the discount of 0.20 on the
    // first item did not lower it.
    EXPECT_EQ(ecf.GrandeTotal(), M("4.50"));

    d.CancelaDescontoAcrescimoItem(1, QString());
    EXPECT_EQ(ecf.TotalDescontos(), Money());
    EXPECT_EQ(ecf.Subtotal(), M("4.50"));
    EXPECT_EQ(Message([&] { d.CancelaDescontoAcrescimoItem(1, QString()); }),
              QStringLiteral("Item (001) não possui Desconto ou Acréscimo."));

    // The item leaves with its surcharge, so 2.00 + 0.50 = 2.50 counts as cancelled and the
    // surcharge total returns to zero. The item keeps its number, and a second cancellation of it
    // is recognised and refused.
    d.CancelaItemVendido(2);
    EXPECT_EQ(ecf.Subtotal(), M("2.00"));
    EXPECT_EQ(ecf.TotalAcrescimos(), Money());
    EXPECT_EQ(ecf.TotalCancelamentosEmAberto(), M("2.50"));
    EXPECT_EQ(Message([&] { d.CancelaItemVendido(2); }), QStringLiteral("Item (002) já foi cancelado."));
    // An empty description is refused as an invalid parameter.
    EXPECT_EQ(Message([&] { d.VendeItem(QStringLiteral("9"), QString(), QStringLiteral("F1"), M("1"), M("1")); }),
              QStringLiteral("Erro. Parâmetros inválidos."));
    EXPECT_EQ(Message([&] { d.VendeItem(QStringLiteral("9"), QStringLiteral("X"), QStringLiteral("T99"), M("1"), M("1")); }),
              QStringLiteral("Aliquota T99 Inválida"));
}

TEST_F(VirtualPrinter, CancellationsCountWhereTheCouponWas)
{
    TFscECFClass& d = ecf.ECF();
    EXPECT_EQ(Message([&] { d.CancelaCupom(0); }), QStringLiteral("Último Documento não é Cupom"));

    // Open (estVenda): the same COO, counted as cancelled while open.
    d.AbreCupom();
    d.VendeItem(QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("F1"), M("2"), M("1.5"));
    d.CancelaCupom(0);
    EXPECT_EQ(ecf.NumCupom(), QStringLiteral("000001"));
    EXPECT_EQ(d.TotalCancelamentosEmAberto(), M("3.00"));
    EXPECT_EQ(ecf.ECF().Aliquotas()[0].Total, Money());
    EXPECT_EQ(ecf.Estado(), TFscECFEstado::estLivre);

    // Closed: the cancellation takes its own COO.
    d.AbreCupom();
    // This coupon takes COO 2. Its payment of 5.00 for 4.00 also books 1.00 of change, so its
    // cancellation has two payment totals to undo.
    d.VendeItem(QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("F1"), M("1"), M("4"));
    ecf.SubtotalizaCupom();
    ecf.EfetuaPagamento(QStringLiteral("01"), M("5"));
    ecf.FechaCupom();
    d.CancelaCupom(0);
    EXPECT_EQ(ecf.NumCupom(), QStringLiteral("000003"));
    EXPECT_EQ(d.TotalCancelamentos(), M("4.00"));
    // Both cancellations count here, though their amounts go to different totals: 3.00 to the one
    // for open coupons and 4.00 to the one for closed coupons.
    EXPECT_EQ(ecf.NumCFC(), QStringLiteral("000002"));
    EXPECT_EQ(ecf.FormasPagamento()[0].Total, Money());
    EXPECT_EQ(ecf.FormasPagamento()[1].Total, Money());
    // 3.00 + 4.00 from the two cancelled coupons.
    EXPECT_EQ(ecf.GrandeTotal(), M("7.00"));   // cancellations keep the grand total

    // A non-fiscal coupon, and a vetoing host.
    d.AbreNaoFiscal(QString(), QString(), QString());
    d.RegistraItemNaoFiscal(QStringLiteral("02"), M("50"), QString());
    // The host's handler vetoes COO 4, the non-fiscal coupon just opened. The refused call leaves
    // that coupon in place, so the same call succeeds once the handler is removed.
    virt.SetQuandoCancelarCupom([](int coo, TFscECFVirtualClassCupom&, bool& permite) { permite = coo != 4; });
    EXPECT_EQ(Message([&] { d.CancelaCupom(0); }), QStringLiteral("Cancelamento não permitido pela aplicação"));
    virt.SetQuandoCancelarCupom({});
    d.CancelaCupom(0);
    EXPECT_EQ(ecf.NumGNFC(), QStringLiteral("000001"));
    EXPECT_EQ(d.TotalCancelamentosOPNF(), M("50.00"));
    EXPECT_EQ(ecf.ComprovantesNaoFiscais()[1].Total, Money());

    // The voucher is looked up by its description before a document is opened, so an unknown name
    // uses up no COO.
    EXPECT_EQ(Message([&] { d.Sangria(M("1"), QString(), QStringLiteral("RETIRADA"), QString(), 0); }),
              QStringLiteral("Não existe nenhum Comprovante Não Fiscal cadastrado como: \"RETIRADA\" "));
    EXPECT_EQ(ecf.NumCupom(), QStringLiteral("000004"));   // nothing opened
    // One call opens, registers and closes the document: a single COO is used and the printer is
    // free afterwards.
    d.Sangria(M("30"), QString(), QStringLiteral("sangria"), QString(), 0);
    EXPECT_EQ(ecf.NumCupom(), QStringLiteral("000005"));
    EXPECT_EQ(ecf.ComprovantesNaoFiscais()[0].Total, M("30.00"));
    EXPECT_EQ(ecf.Estado(), TFscECFEstado::estLivre);
}

TEST_F(VirtualPrinter, ReportsVouchersAndTheDayChange)
{
    TFscECFClass& d = ecf.ECF();
    ecf.AbreRelatorioGerencial(0);   // report "01"
    EXPECT_EQ(ecf.Estado(), TFscECFEstado::estRelatorio);
    ecf.FechaRelatorio();
    EXPECT_EQ(ecf.NumGRG(), QStringLiteral("000001"));
    EXPECT_EQ(ecf.RelatoriosGerenciais()[0].Contador, 1);
    EXPECT_EQ(Message([&] { ecf.AbreRelatorioGerencial(5); }), QStringLiteral("Relatório Gerencial 05 Inválido"));
    // The last document is the report just closed, and a linked voucher needs a coupon before it.
    EXPECT_EQ(Message([&] { ecf.AbreCupomVinculado(QStringLiteral("1"), QStringLiteral("01"), QString(), M("1")); }),
              QStringLiteral("Ultimo Documento não é Cupom"));

    // The flag allows linked vouchers for this kind. The default DINHEIRO does not have it and is
    // refused below.
    d.ProgramaFormaPagamento(QStringLiteral("CARTAO"), true, QString());
    d.AbreCupom();
    d.VendeItem(QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("F1"), M("1"), M("5"));
    ecf.SubtotalizaCupom();
    ecf.EfetuaPagamento(QStringLiteral("02"), M("5"));
    ecf.FechaCupom();
    EXPECT_EQ(Message([&] { ecf.AbreCupomVinculado(QStringLiteral("2"), QStringLiteral("01"), QString(), M("5")); }),
              QStringLiteral("Forma de Pagamento: 01-DINHEIRO não permite Vinculado"));
    ecf.AbreCupomVinculado(QStringLiteral("2"), QStringLiteral("02"), QString(), M("5"));
    ecf.FechaRelatorio();
    EXPECT_EQ(ecf.NumCDC(), QStringLiteral("000001"));

    // Z on the day: blocked until the next day, which asks for an X.
    d.ReducaoZ(QDateTime());
    EXPECT_EQ(ecf.Estado(), TFscECFEstado::estBloqueada);
    EXPECT_EQ(Message([&] { d.ReducaoZ(QDateTime()); }), QStringLiteral("Dia já foi fechado. Redução Z já emitida"));
    // The Z clears what belongs to the day (gross sales, payment totals and report counters),
    // while the grand total and the count of Z reductions carry on.
    EXPECT_EQ(ecf.VendaBruta(), Money());
    EXPECT_EQ(ecf.FormasPagamento()[2].Total, Money());
    EXPECT_EQ(ecf.RelatoriosGerenciais()[0].Contador, 0);
    EXPECT_EQ(ecf.GrandeTotal(), M("5.00"));
    EXPECT_EQ(ecf.NumCRZ(), QStringLiteral("000001"));
    now = now.addDays(1);
    // Reading the state compares it with the clock, so moving now is enough to change it without
    // issuing a command.
    EXPECT_EQ(ecf.Estado(), TFscECFEstado::estRequerX);
    Restart();   // the state read was saved
    EXPECT_EQ(ecf.Estado(), TFscECFEstado::estRequerX);
    d.LeituraX();
    EXPECT_EQ(ecf.Estado(), TFscECFEstado::estLivre);
    EXPECT_EQ(ecf.DataMovimento().date(), now.date());

    // A day left open asks for a Z, which frees the printer at once.
    now = now.addDays(1);
    EXPECT_EQ(ecf.Estado(), TFscECFEstado::estRequerZ);
    // Checks that the sale is refused, whatever the wording.
    EXPECT_NE(Message([&] { d.AbreCupom(); }), QStringLiteral("(no error)"));
    // This Z closes a day that is already past, so the movement date moves straight to today and
    // no X is needed, unlike after the Z above.
    d.ReducaoZ(QDateTime());
    EXPECT_EQ(ecf.Estado(), TFscECFEstado::estLivre);
    EXPECT_EQ(ecf.DataMovimento().date(), now.date());
    EXPECT_EQ(ecf.NumCOOInicial().toInt(), ecf.NumCupom().toInt() - 1);

    // A clock set back before the movement day refuses new documents.
    now = now.addDays(-3);
    // The clock is now before the movement date. The message goes on with variable text, so its
    // beginning alone is compared.
    EXPECT_TRUE(Message([&] { ecf.AbreRelatorioGerencial(1); }).startsWith(QStringLiteral("Erro ! A Data: ")));
}

TEST_F(VirtualPrinter, AFailingOperationLeavesTheLastSavedMemory)
{
    TFscECFClass& d = ecf.ECF();
    d.AbreCupom();
    d.VendeItem(QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("F1"), M("1"), M("3"));
    // Taken after a successful sale, this is the state that both failures below must come back to.
    const QByteArray saved = Bytes(file());

    // The hook fails after the totals were changed: everything is reloaded.
    drv().failItem = true;
    EXPECT_EQ(Message([&] { d.VendeItem(QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("F1"), M("1"), M("4")); }),
              QStringLiteral("papel acabou"));
    EXPECT_EQ(Bytes(file()), saved);
    EXPECT_EQ(ecf.GrandeTotal(), M("3.00"));
    EXPECT_EQ(ecf.Subtotal(), M("3.00"));
    // The second item had already been added when the hook threw, and the reload takes it out
    // again together with its 4.00 in the totals.
    EXPECT_EQ(ecf.NumUltimoItem(), 1);
    EXPECT_EQ(ecf.ECF().Aliquotas()[0].Total, M("3.00"));
    drv().failItem = false;

    // The save itself fails: nothing is written and the memory goes back.
    virt.SetQuandoGravarArqINI([](QStringList&, bool&) { throw EFscECFErro(QStringLiteral("disco cheio")); });
    // The adjustment and the change to the payment state were made in memory before the save
    // threw, so both have to be undone.
    EXPECT_EQ(Message([&] { ecf.SubtotalizaCupom(M("-1")); }), QStringLiteral("disco cheio"));
    EXPECT_EQ(ecf.Estado(), TFscECFEstado::estVenda);
    EXPECT_EQ(ecf.TotalDescontos(), Money());
    EXPECT_EQ(ecf.Subtotal(), M("3.00"));
    EXPECT_EQ(Bytes(file()), saved);
    // An empty handler removes the hook, so the next save is not stopped by it.
    virt.SetQuandoGravarArqINI({});

    // A host that keeps the memory elsewhere: no file is read or written.
    QStringList kept;
    // Setting tratado to true tells the driver that the host has stored the lines itself.
    virt.SetQuandoGravarArqINI([&](QStringList& l, bool& tratado) { kept = l; tratado = true; });
    virt.SetQuandoLerArqINI([&](QStringList& l, bool& tratado) { l = kept; tratado = true; });
    ecf.SubtotalizaCupom(M("-1"));
    EXPECT_EQ(Bytes(file()), saved);
    EXPECT_TRUE(kept.contains(QStringLiteral("TotalDescontos=1")));
    Restart();
    // The file still describes an open sale of 3.00, so the payment state and the 2.00 can come
    // only from the lines kept by the host.
    EXPECT_EQ(ecf.Estado(), TFscECFEstado::estPagamento);
    EXPECT_EQ(ecf.Subtotal(), M("2.00"));
}

TEST_F(VirtualPrinter, TheCouponHoldsAtMost999ItemsAndPayments)
{
    // Works on the coupon object directly, without the driver's commands, to reach the limits
    // without a document or a save for each item.
    auto& cupom = virt.Driver().Cupom();
    const TFscECFAliquota rate = ecf.ECF().Aliquotas()[0];
    for (int i = 0; i < 999; ++i) {
        // 999 items of 0.01 make the subtotal 9.99, and the payments of 0.01 fill their own list
        // in step.
        cupom.VendeItem(QStringLiteral("1"), QStringLiteral("A"), 0, QString(), rate, M("1"), M("0.01"));
        cupom.EfetuaPagamento(QString(), 1, M("0.01"));
    }
    EXPECT_EQ(Message([&] { cupom.VendeItem(QStringLiteral("1"), QStringLiteral("A"), 0, QString(), rate, M("1"), M("1")); }),
              QStringLiteral("Máximo de Itens já atingido (999)"));
    EXPECT_EQ(Message([&] { cupom.EfetuaPagamento(QString(), 1, M("1")); }),
              QStringLiteral("Máximo de Pagamentos já atingido (999)"));
    EXPECT_EQ(cupom.Subtotal, M("9.99"));
    EXPECT_EQ(Message([&] { cupom.RegistraCNF(QString(), 0, M("1")); }), QStringLiteral("Cupom de venda já iniciado"));
    // a second, different subtotal adjustment is refused; the same one again changes nothing
    cupom.SubTotaliza(M("-0.99"));
    EXPECT_EQ(Message([&] { cupom.SubTotaliza(M("-0.50")); }),
              QStringLiteral("Desconto/Acrescimo de SubTotal já foi informado"));
    cupom.SubTotaliza(M("-0.99"));
    // 9.99 - 0.99 = 9.00. Had the repeated call been applied, it would be 8.01.
    EXPECT_EQ(cupom.Subtotal, M("9.00"));
}

TEST_F(VirtualPrinter, AnOldRateTableIsRebuilt)
{
    // Deactivated first, so that the next activation reads the file written here in place of the
    // memory already loaded.
    ecf.Desativar();
    {
        // The inner block closes the file, which flushes it before Ativar reads it.
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Variaveis]\r\nEstado=2\r\nNumCupom=7\r\nDiaMovimento=10/03/2026\r\n"
                "[Aliquotas]\r\n00=1|F1|0|T|5|\r\n01=2|I1|0|T|6|\r\n02=3|N1|0|T|7|\r\n03=4|01|18|T|8|\r\n"
                "[Formas_Pagamento]\r\n00=01|DINHEIRO|0|9|||\r\n");
    }
    ecf.Ativar();
    const TFscECFAliquotas& a = ecf.ECF().Aliquotas();
    // The four old rates lack the three service entries FS1, IS1 and NS1. They are inserted at
    // positions 3 to 5, so the 18 % rate moves from position 3 to 6, its index changes from "01"
    // to "07", and its total of 8 moves with it.
    ASSERT_EQ(a.size(), 7u);
    EXPECT_EQ(a[3].Indice, QStringLiteral("FS1"));
    EXPECT_EQ(a[0].Total, M("5"));
    EXPECT_EQ(a[2].Total, M("7"));
    EXPECT_EQ(a[6].Indice, QStringLiteral("07"));
    EXPECT_EQ(a[6].Aliquota, M("18"));
    EXPECT_EQ(a[6].Total, M("8"));
    // The old table had no entry for the change. It is put at position 0, and DINHEIRO moves to 1
    // with its total of 9.
    ASSERT_EQ(ecf.FormasPagamento().size(), 2u);
    EXPECT_EQ(ecf.FormasPagamento()[1].Total, M("9"));
    EXPECT_EQ(ecf.NumCupom(), QStringLiteral("000007"));
    // The rebuilt table is also written back during activation: key "06" now holds number 7 and an
    // index starting with 0.
    const fscecf::IniTexto ini(QString::fromUtf8(Bytes(file())));
    EXPECT_EQ(ini.le(QStringLiteral("Aliquotas"), QStringLiteral("06")).left(3), QStringLiteral("7|0"));

    // A number that does not convert fails the activation.
    ecf.Desativar();
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Variaveis]\r\nNumCupom=sete\r\n");
    }
    EXPECT_THROW(ecf.Ativar(), EFscECFErro);
    EXPECT_FALSE(ecf.Ativo());
}

TEST(VirtualPrinterLink, DestroyingTheVirtualPrinterUnlinksIt)
{
    QTemporaryDir dir;
    TFscECF ecf;
    {
        // The inner scope destroys the virtual printer while the component is still active, so its
        // destructor has to deactivate the component and reset the model.
        TFscECFVirtual v;
        v.SetECF(&ecf);
        EXPECT_EQ(ecf.ECFVirtual(), &v);
        v.Driver().SetNomeArqINI(dir.filePath(QStringLiteral("fscecf001.ini")));
        ecf.SetModelo(TFscECFModelo::ecfECFVirtual);
        ecf.Ativar();
        EXPECT_TRUE(ecf.Ativo());
    }
    EXPECT_EQ(ecf.ECFVirtual(), nullptr);
    EXPECT_FALSE(ecf.Ativo());
    EXPECT_EQ(ecf.Modelo(), TFscECFModelo::ecfNenhum);
    // With the link gone, choosing the model is refused at once and not first at activation.
    EXPECT_THROW(ecf.SetModelo(TFscECFModelo::ecfECFVirtual), EFscECFErro);
}

} // namespace

// The linked daily record and virtual printer change only while the
// printer is inactive; unlinking the virtual printer keeps the model, and
// the virtual printer has no port to look for.
TEST(VirtualPrinterLink, LinksChangeOnlyWhileInactiveAndThePortIsNeverSearched)
{
    QTemporaryDir dir;
    TFscECF ecf;
    TFscECFVirtual v;
    v.SetECF(&ecf);
    v.Driver().SetNomeArqINI(dir.filePath(QStringLiteral("fscecf001.ini")));
    ecf.SetModelo(TFscECFModelo::ecfECFVirtual);

    // Empty, and the search keyword in both cases: each must be refused at activation with the
    // port text left as it was.
    for (const QString& port : {QString(), QStringLiteral("procurar"), QStringLiteral("PROCURAR")}) {
        ecf.SetPorta(port);
        try {
            ecf.Ativar();
            ADD_FAILURE() << "activated with port \"" << port.toStdString() << "\"";
        } catch (const EFscECFErro& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Porta não definida"));
        }
        EXPECT_FALSE(ecf.Ativo());
        EXPECT_EQ(ecf.Porta(), port) << "no search ran";
    }
    ecf.SetPorta(QStringLiteral("COM1"));
    ecf.Ativar();
    ASSERT_TRUE(ecf.Ativo());

    // Both are declared after ecf and so destroyed before it, as they end this test still linked
    // to it.
    TFscRFD rfd;
    TFscECFVirtual other;
    const auto refused = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const EFscECFErro& e) {
            return e.Message();
        }
        return QStringLiteral("(nothing raised)");
    };
    // Unlinking with nullptr counts as a change too and is refused in the same way. The checks
    // that follow show that a refused setter leaves the links, the model and the activation
    // untouched.
    EXPECT_EQ(refused([&] { ecf.SetRFD(&rfd); }), QStringLiteral("Não é possível mudar FscECF.RFD com o componente ativo"));
    EXPECT_EQ(refused([&] { ecf.SetECFVirtual(&other); }),
              QStringLiteral("Não é possível mudar FscECF.ECFVirtual com o componente ativo"));
    EXPECT_EQ(refused([&] { ecf.SetECFVirtual(nullptr); }),
              QStringLiteral("Não é possível mudar FscECF.ECFVirtual com o componente ativo"));
    EXPECT_TRUE(ecf.Ativo());
    EXPECT_EQ(ecf.ECFVirtual(), &v);
    EXPECT_EQ(ecf.RFD(), nullptr);
    EXPECT_EQ(ecf.Modelo(), TFscECFModelo::ecfECFVirtual);

    // inactive: unlinked, the model stays and activation asks for a virtual printer
    ecf.Desativar();
    ecf.SetECFVirtual(nullptr);
    EXPECT_EQ(ecf.ECFVirtual(), nullptr);
    // The link is cleared on both sides.
    EXPECT_EQ(v.ECF(), nullptr);
    EXPECT_EQ(ecf.Modelo(), TFscECFModelo::ecfECFVirtual);
    EXPECT_EQ(refused([&] { ecf.Ativar(); }), QStringLiteral("FscECF.ECFVirtual não foi atribuido"));
    // another virtual printer's driver becomes the driver
    ecf.SetECFVirtual(&other);
    EXPECT_EQ(other.ECF(), &ecf);
    // Compares addresses: the component works with the linked printer's own driver object, not a
    // copy. The cast brings both pointers to the base type.
    EXPECT_EQ(&ecf.ECF(), static_cast<TFscECFClass*>(&other.Driver()));
    ecf.SetRFD(&rfd);
    EXPECT_EQ(ecf.RFD(), &rfd);
}
