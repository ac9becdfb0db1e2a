// The slip component: bank selection, cedente and title writers, the
// remittance driver and its numbering, the default instruction lines.

#include "Fixtures.h"

#include "boleto/BoletoError.h"
#include "boleto/TFscBoleto.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace boleto;

namespace {

// Runs the callable and gives back the text of the Error it raises. Any other exception type
// passes through and fails the test. When nothing is thrown, the placeholder text keeps a
// comparison with an expected message from matching by accident.
QString messageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.message();
    }
    return QStringLiteral("(no failure)");
}

// A file that can't be opened reads as an empty array, so a missing remittance shows up in the
// caller's checks on content or size, not here.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A component with the fixture of a bank, writing into a temporary folder.
struct Slips {
    // Declared before the component, so it is destroyed after it, and the folder with its contents
    // goes last. Each Slips has its own folder and thus its own numbering register, which is why
    // the tests can start again at remittance 1.
    QTemporaryDir tmp;
    TFscBoleto b;
    // With titles false only the cedente is filled in and the title list stays empty, for tests
    // that need no titles or add their own.
    explicit Slips(TFscTipoCobranca tipo, bool titles = true)
    {
        if (titles)
            fixtures::configure(b, tipo);
        else
            fixtures::configureCedente(b, tipo);
        // This folder is only named here, not created. GenerateRemittance has to make it, which
        // lets a test tell whether a failure came before or after that step.
        b.DirArqRemessa = tmp.filePath(QStringLiteral("Remessas/2025-03-10"));
        b.NomeArqRemessa = QStringLiteral("000123.rem");
        // The register lies beside the remittance folder, not in it, so it doesn't count when a
        // test looks for leftover files there.
        b.ArqNumeracaoRemessa = tmp.filePath(QStringLiteral("numeracao.txt"));
    }
};

} // namespace

TEST(SlipComponent, BankMustBeOwnedByASlipComponent)
{
    EXPECT_EQ(messageOf([] { TFscBanco banco(nullptr); }), u"Aowner deve ser do tipo TFscBoleto");
}

TEST(SlipComponent, BankSelectionAndPaymentPlace)
{
    TFscBoleto b;
    EXPECT_EQ(b.Banco().Nome(), u"Não definido");
    b.Banco().SetTipoCobranca(TFscTipoCobranca::cobItau);
    EXPECT_EQ(b.Banco().Numero(), 341);
    EXPECT_EQ(b.Banco().LocalPagamento(), u"Pagar preferencialmente nas agencias do Banco Itau");
    // A payment place still at the old default follows the new bank.
    b.Banco().SetTipoCobranca(TFscTipoCobranca::cobBradesco);
    EXPECT_EQ(b.Banco().LocalPagamento(), u"Pagar preferencialmente nas agencias do Bradesco");
    // One written by hand survives; trailing blanks are trimmed.
    b.Banco().SetLocalPagamento(QStringLiteral("PAGAVEL EM QUALQUER BANCO   "));
    b.Banco().SetTipoCobranca(TFscTipoCobranca::cobCaixaEconomica);
    EXPECT_EQ(b.Banco().LocalPagamento(), u"PAGAVEL EM QUALQUER BANCO");
    // Values written through to a layout are lost with it.
    b.Banco().SetCasasDecimaisMoraJuros(5);
    b.Banco().SetTipoCobranca(TFscTipoCobranca::cobHSBC);
    // The 5 went into the Caixa layout; choosing HSBC brings in another layout with its own 2.
    EXPECT_EQ(b.Banco().CasasDecimaisMoraJuros(), 2);
    // An ordinal of a bank the suite does not offer gives the base layout.
    b.Banco().SetTipoCobranca(static_cast<TFscTipoCobranca>(4));
    EXPECT_EQ(b.Banco().Nome(), u"Não definido");
}

TEST(SlipComponent, AgencyAndAccountPadToTheLayoutInForce)
{
    TFscBoleto b;
    b.Cedente().SetConta(QStringLiteral("12345"));
    EXPECT_EQ(b.Cedente().Conta(), u"0000012345");   // base account length 10
    b.Banco().SetTipoCobranca(TFscTipoCobranca::cobItau);
    // Changing the bank leaves the stored text alone. Only the setter applies a length, so an
    // account set before the bank keeps the ten digits of the base layout until it is set again.
    EXPECT_EQ(b.Cedente().Conta(), u"0000012345");   // not padded again
    b.Cedente().SetConta(QStringLiteral("12345"));
    EXPECT_EQ(b.Cedente().Conta(), u"12345");
    b.Cedente().SetConta(QStringLiteral("1234567"));
    EXPECT_EQ(b.Cedente().Conta(), u"12345");        // cut to its first digits
    b.Cedente().SetAgencia(QStringLiteral("12"));
    EXPECT_EQ(b.Cedente().Agencia(), u"0012");
    b.Cedente().SetAgencia(QStringLiteral("12-X"));
    EXPECT_EQ(b.Cedente().Agencia(), u"12-X");       // not a number: kept as given
}

TEST(SlipComponent, CnpjOrCpfOfTheCedente)
{
    TFscBoleto b;
    b.Cedente().SetCNPJCPF(QStringLiteral("11222333000181"));
    EXPECT_EQ(b.Cedente().CNPJCPF(), u"11.222.333/0001-81");
    // Only the last digit differs from the number above, so the refusal comes from the check
    // digits and not from the length or the characters.
    EXPECT_THROW(b.Cedente().SetCNPJCPF(QStringLiteral("11222333000182")), Error);
    EXPECT_EQ(b.Cedente().CNPJCPF(), u"11.222.333/0001-81");   // the old value stays
    // The kind of person must be switched first: the setter validates and punctuates by it, eleven
    // digits as a CPF here and fourteen as a CNPJ above.
    b.Cedente().TipoInscricao = TFscPessoa::pFisica;
    b.Cedente().SetCNPJCPF(QStringLiteral("123.456.789-09"));
    EXPECT_EQ(b.Cedente().CNPJCPF(), u"123.456.789-09");
    // Without its punctuation this text is empty, and it clears the field instead of failing as an
    // invalid number.
    b.Cedente().SetCNPJCPF(QStringLiteral("--"));
    EXPECT_TRUE(b.Cedente().CNPJCPF().isEmpty());
}

TEST(SlipComponent, CedenteCnpjWithLettersNamesTheBank)
{
    TFscBoleto b;
    b.Banco().SetTipoCobranca(TFscTipoCobranca::cobItau);
    b.Cedente().SetCNPJCPF(QStringLiteral("11222333000181"));
    // The check digits 35 are right for a CNPJ with letters, so the number itself is well formed.
    // The message must therefore speak of the letters and the bank, quote the number as typed, and
    // not call it invalid.
    const QString m = messageOf([&] { b.Cedente().SetCNPJCPF(QStringLiteral("12.ABC.345/01DE-35")); });
    EXPECT_TRUE(m.contains(QStringLiteral("tem letras"))) << m.toStdString();
    EXPECT_TRUE(m.contains(b.Banco().Nome())) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("12.ABC.345/01DE-35"))) << m.toStdString();
    EXPECT_FALSE(m.contains(QStringLiteral("inválido"))) << m.toStdString();
    EXPECT_EQ(b.Cedente().CNPJCPF(), u"11.222.333/0001-81");
}

TEST(SlipComponent, OwnNumberWalletAndInterestCodeWriters)
{
    TFscBoleto b;
    b.Banco().SetTipoCobranca(TFscTipoCobranca::cobItau);
    TFscTitulo& t = b.NewTitle();
    // The dash is dropped and the remaining 1234 is filled with zeros to the eight digits of Itaú.
    t.SetOurNumber(QStringLiteral("12-34"));
    EXPECT_EQ(t.OurNumber(), u"00001234");
    // Nine digits are refused, not cut as an account or wallet would be, and the number stored
    // before stays.
    EXPECT_EQ(messageOf([&] { t.SetOurNumber(QStringLiteral("123456789")); }), u"Tamanho Máximo do Nosso Número é: 8");
    EXPECT_EQ(t.OurNumber(), u"00001234");

    // Shows how a wallet code is fitted to the bank's length: blanks are trimmed, numbers get
    // leading zeros ("1" gives "001" for HSBC), longer ones keep their first characters ("12345"
    // gives "123"), and letters such as "RG" stay as they are.
    struct WalletCase { TFscTipoCobranca tipo; const char* in; const char* stored; };
    const WalletCase wallets[] = {
        {TFscTipoCobranca::cobBradesco, "9", "09"},
        {TFscTipoCobranca::cobItau, " 109 ", "109"},
        {TFscTipoCobranca::cobItau, "12345", "123"},
        {TFscTipoCobranca::cobCaixaEconomica, "RG", "RG"},
        {TFscTipoCobranca::cobHSBC, "1", "001"},
        {TFscTipoCobranca::cobBancoob, "0", "0"},
        {TFscTipoCobranca::cobNenhum, "7", ""},   // base wallet length 0
    };
    for (const auto& w : wallets) {
        TFscBoleto wb;
        wb.Banco().SetTipoCobranca(w.tipo);
        TFscTitulo& wt = wb.NewTitle();
        wt.SetWalletCode(QLatin1String(w.in));
        EXPECT_EQ(wt.WalletCode(), QLatin1String(w.stored)) << w.in;
    }

    // This title still belongs to the Itaú component; the loop above worked on components of its
    // own. Code 2 is accepted there and 3 is not.
    t.SetInterestCode(QStringLiteral("2"));
    EXPECT_EQ(t.InterestCode(), u"2");
    EXPECT_EQ(messageOf([&] { t.SetInterestCode(QStringLiteral("3")); }),
              u"Código de Mora/Juros informado não é permitido para este banco!");
}

TEST(SlipComponent, DocumentAmountRoundsHalfToEven)
{
    TFscBoleto b;
    TFscTitulo& t = b.NewTitle();
    // Raw money counts ten-thousandths. An exact half goes to the even cent: 10.125 gives 10.12
    // and 10.135 gives 10.14, where plain half-up would give 10.13 for the first.
    t.SetDocumentAmount(Money::fromRaw(101250));   // 10.125
    EXPECT_EQ(t.DocumentAmount(), Money::fromCents(1012));
    t.SetDocumentAmount(Money::fromRaw(101350));   // 10.135
    EXPECT_EQ(t.DocumentAmount(), Money::fromCents(1014));
    // 10.1251 lies just past the half, so it goes up to 10.13 although that cent is odd.
    t.SetDocumentAmount(Money::fromRaw(101251));
    EXPECT_EQ(t.DocumentAmount(), Money::fromCents(1013));
}

TEST(SlipComponent, ProtestDatesAndDays)
{
    TFscBoleto b;
    TFscTitulo& t = b.NewTitle();
    t.SetDueDate(QDate(2025, 4, 10));   // Thursday
    // Kind 1 counts working days. It is set before the protest date because SetProtestDate uses it
    // both to move a weekend date and to count the days.
    t.ProtestDayKind = 1;
    t.SetProtestDate(QDate(2025, 4, 12));   // Saturday
    EXPECT_EQ(t.ProtestDate(), QDate(2025, 4, 14));   // the following Monday
    EXPECT_EQ(t.ProtestDays, 2);                      // Friday and Monday
    EXPECT_TRUE(t.MarkedForProtest());

    TFscTitulo& c = b.NewTitle();
    c.SetDueDate(QDate(2025, 4, 10));
    c.SetProtestDate(QDate(2025, 4, 20));
    EXPECT_EQ(c.ProtestDays, 10);
    // The protest date stays on the 20th and the days follow it: 20 - 15 = 5. Were the days the
    // fixed side, they would still be 10.
    c.SetDueDate(QDate(2025, 4, 15));   // recomputed from the new due date
    EXPECT_EQ(c.ProtestDays, 5);

    // Days without a date give the date.
    TFscTitulo& d = b.NewTitle();
    // Days and kind are filled in before the due date because SetDueDate is the call that works
    // out the missing protest date from them.
    d.ProtestDays = 3;
    d.ProtestDayKind = 1;
    d.SetDueDate(QDate(2025, 4, 10));
    EXPECT_EQ(d.ProtestDate(), QDate(2025, 4, 15));   // Fri, Mon, Tue

    // A protest date on the due date asks for no protest.
    TFscTitulo& e = b.NewTitle();
    e.SetDueDate(QDate(2025, 4, 10));
    e.SetProtestDate(QDate(2025, 4, 10));
    EXPECT_FALSE(e.MarkedForProtest());
    EXPECT_FALSE(b.NewTitle().MarkedForProtest());
}

TEST(SlipComponent, CedenteCheckInOrder)
{
    struct Case { const char* field; const char* message; };
    const Case cases[] = {
        {"Nome", "Nome do cedente não informado"},
        {"Conta", "Conta não informada"},
        {"ContaDigito", "Dígito da conta não informado"},
        {"Agencia", "Agência não informada"},
        {"AgenciaDigito", "Dígito da agência não informado"},
    };
    // Each round starts from a complete cedente and blanks a single field, so the message can only
    // be about that field.
    for (const auto& c : cases) {
        TFscBoleto b;
        fixtures::configureCedente(b, TFscTipoCobranca::cobBradesco);
        const QString f = QLatin1String(c.field);
        if (f == u"Nome") b.Cedente().Nome.clear();
        // An empty account has to stay empty. If the setter padded it with zeros, CheckCedente
        // would take it as given.
        if (f == u"Conta") b.Cedente().SetConta(QString());
        if (f == u"ContaDigito") b.Cedente().ContaDigito.clear();
        if (f == u"Agencia") b.Cedente().SetAgencia(QString());
        if (f == u"AgenciaDigito") b.Cedente().AgenciaDigito.clear();
        // The expected texts hold accented letters in UTF-8; read as Latin-1, as the field names
        // are, they would not match.
        EXPECT_EQ(messageOf([&] { b.CheckCedente(); }), QString::fromUtf8(c.message)) << c.field;
    }
    // Itaú and Caixa take an agency without digit.
    for (auto tipo : {TFscTipoCobranca::cobItau, TFscTipoCobranca::cobCaixaEconomica}) {
        TFscBoleto b;
        fixtures::configureCedente(b, tipo);
        b.Cedente().AgenciaDigito.clear();
        EXPECT_NO_THROW(b.CheckCedente());
    }
}

TEST(SlipComponent, EmptyListFailsBeforeAnyFolderIsMade)
{
    Slips r(TFscTipoCobranca::cobItau, false);
    EXPECT_EQ(messageOf([&] { r.b.GenerateRemittance(1); }), u"Lista de Boletos está vazia");
    EXPECT_FALSE(QDir(r.b.DirArqRemessa).exists());
}

TEST(SlipComponent, AmountsBeyondTheMoneyRangeFailWithoutAFile)
{
    // Santander's trailer carries the sum of the titles: two amounts whose
    // sum would not fit are refused before anything is written (each title
    // is checked against the bar code's amount field first), never wrapped
    // to a negative total.
    Slips r(TFscTipoCobranca::cobSantander, false);
    // Each amount is 9.0e18 in ten-thousandths, just under the signed 64-bit limit of about
    // 9.22e18, so one fits and the sum of two does not.
    for (const char* n : {"1", "2"})
        fixtures::plainTitle(r.b, QString::fromLatin1(n)).SetDocumentAmount(Money::fromUnits(900000000000000));
    EXPECT_TRUE(messageOf([&] { r.b.GenerateRemittance(1); }).startsWith(u"Valor do documento acima de 99.999.999,99"));
    EXPECT_TRUE(QDir(r.b.DirArqRemessa).isEmpty());
}

TEST(SlipComponent, RemittanceFileIsWindows1252WithCrLf)
{
    Slips r(TFscTipoCobranca::cobItau);
    const QByteArray bytes = readAll(r.b.GenerateRemittance(1));
    // É, Ç and Ã take one byte each in Windows-1252. In UTF-8 they would take two and shift every
    // later column of a fixed-width record.
    EXPECT_TRUE(bytes.contains("JOS\xC9 DA CONCEI\xC7\xC3O"));   // upper case, single bytes, no BOM
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    // Equal counts of CR LF pairs and of line feeds mean that no bare line feed is left: five
    // records, each with its own ending, the last included.
    EXPECT_EQ(bytes.count("\r\n"), 5);
    EXPECT_EQ(bytes.count('\n'), 5);

    // With the accent stripper only plain ASCII remains. It runs on the
    // finished records, after the layout's upper-casing, accented letters
    // included.
    Slips s(TFscTipoCobranca::cobItau);
    s.b.RemoveAcentosArqRemessa = true;
    const QByteArray plain = readAll(s.b.GenerateRemittance(1));
    EXPECT_TRUE(plain.contains("JOSE DA CONCEICAO"));
    EXPECT_TRUE(std::all_of(plain.begin(), plain.end(), [](char c) { return c == '\r' || c == '\n' || (c >= 32 && c < 127); }));
    // Stripping swaps one character for one, so the columns stay put and the file has the same
    // size as the accented one.
    EXPECT_EQ(plain.size(), bytes.size());
}

TEST(SlipComponent, PayerTextsCannotBreakARecord)
{
    Slips r(TFscTipoCobranca::cobBradesco);
    TFscTitulo& t = *r.b.Titles().front();
    // CR and LF each become a blank, hence the two blanks in "ANA  MARIA". The emoji, though two
    // UTF-16 units in a QString, becomes a single "?", and so does Ł, which Windows-1252 lacks.
    t.Payer.Name = QString::fromUtf8("Ana\r\nMaria \xF0\x9F\x98\x80 Łukasz");
    t.Messages = {QStringLiteral("linha\ncom quebra")};
    const QList<QByteArray> lines = readAll(r.b.GenerateRemittance(1)).split('\n');
    ASSERT_EQ(lines.size(), 4 + 1);   // one message line: no record "2"
    // The last piece of the split is the empty text after the final line feed, so the loop stops
    // before it.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines.at(i).size(), 401) << i;   // 400 and the CR
    EXPECT_TRUE(lines.at(1).contains("ANA  MARIA ? ?UKASZ"));
}

TEST(SlipComponent, RemittanceFolderAndName)
{
    Slips r(TFscTipoCobranca::cobItau);
    // A name that leads out of the remittance folder is refused. The refusal doesn't use up the
    // number: the next successful call takes 1 again.
    r.b.NomeArqRemessa = QStringLiteral("../fora.rem");
    EXPECT_EQ(messageOf([&] { r.b.GenerateRemittance(1); }), u"Nome de arquivo de remessa inválido: ../fora.rem");
    // With no name given the component builds one itself. The two calls end in 01 and 02, so the
    // second file doesn't replace the first.
    r.b.NomeArqRemessa.clear();
    const QString path = r.b.GenerateRemittance(1);
    EXPECT_EQ(path, r.b.DirArqRemessa + QStringLiteral("/cb100301.rem"));
    EXPECT_EQ(r.b.GenerateRemittance(2), r.b.DirArqRemessa + QStringLiteral("/cb100302.rem"));

    // A plain file stands where a parent folder is needed, so "arquivo/sub" can't be created,
    // whatever rights the user running the test has.
    QFile blocker(r.tmp.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    r.b.DirArqRemessa = r.tmp.filePath(QStringLiteral("arquivo/sub"));
    EXPECT_EQ(messageOf([&] { r.b.GenerateRemittance(3); }), QStringLiteral("Diretório inválido:\r\n") + r.b.DirArqRemessa);
}

TEST(SlipComponent, RemittanceNumbersAreNeverReused)
{
    Slips r(TFscTipoCobranca::cobBradesco);
    EXPECT_EQ(r.b.NextRemittanceNumber(), 1);
    // Numbers may skip ahead: 5 is accepted while 1 is next, and the following number is then the
    // highest used plus one.
    const QString path = r.b.GenerateRemittance(5);
    EXPECT_EQ(r.b.NextRemittanceNumber(), 6);
    const QByteArray first = readAll(path);

    // The same or a lower number is refused before the file is touched.
    for (int n : {5, 4}) {
        EXPECT_EQ(messageOf([&] { r.b.GenerateRemittance(n); }),
                  QStringLiteral("Remessa número %1 já utilizada para esta conta; a próxima é 6.").arg(n));
        EXPECT_EQ(readAll(path), first);
    }
    EXPECT_EQ(messageOf([&] { r.b.GenerateRemittance(0); }), u"Número de remessa inválido: 0");
    EXPECT_NO_THROW(r.b.GenerateRemittance(r.b.NextRemittanceNumber()));
    EXPECT_EQ(r.b.NextRemittanceNumber(), 7);

    // Another account of the same register keeps its own count.
    r.b.Cedente().SetConta(QStringLiteral("7654321"));
    // The count belongs to the account, so it starts at 1 here and 5 can be used although the
    // first account has already used it.
    EXPECT_EQ(r.b.NextRemittanceNumber(), 1);
    EXPECT_NO_THROW(r.b.GenerateRemittance(5));

    // A second component on the same register sees the numbers used.
    Slips other(TFscTipoCobranca::cobBradesco);
    // This component has the fixture's original account, the one that used 5 and 6 above, so 7 is
    // next even though the other component has since moved to another account.
    other.b.ArqNumeracaoRemessa = r.b.ArqNumeracaoRemessa;
    EXPECT_EQ(other.b.NextRemittanceNumber(), 7);
    EXPECT_THROW(other.b.GenerateRemittance(6), Error);
}

TEST(SlipComponent, Cnab240RemittanceOfThreeTitles)
{
    Slips r(TFscTipoCobranca::cobBancoob);
    // The fixture brings two titles; this is the third.
    fixtures::plainTitle(r.b, QStringLiteral("3"));
    const QByteArray bytes = readAll(r.b.GenerateRemittance(1));
    const QList<QByteArray> lines = bytes.split('\n');
    // Four records for each of the three titles, four for the headers and trailers of file and
    // batch, and one empty piece after the last line feed: 17.
    ASSERT_EQ(lines.size(), 4 * 3 + 4 + 1);
    EXPECT_TRUE(lines.last().isEmpty());
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_TRUE(lines.at(i).endsWith('\r')) << i;
        EXPECT_EQ(lines.at(i).size(), 241) << i;
    }
    // Two counters of six digits. The batch counts its own header and trailer with the twelve
    // title records: 12 + 2 = 14.
    EXPECT_EQ(lines.at(14).mid(17, 12), "000014000003");   // batch: 14 records, 3 titles
    // The file trailer counts one batch and all 16 records, itself and the file header included.
    EXPECT_EQ(lines.at(15).mid(17, 12), "000001000016");
}

TEST(DefaultMessages, LinesInOrder)
{
    TFscBoleto b;
    TFscTitulo& t = b.NewTitle();
    t.SetDueDate(QDate(2025, 4, 10));
    t.SetProtestDate(QDate(2025, 4, 15));
    t.SetDocumentAmount(Money::fromCents(10099));
    t.RebateAmount = Money::fromCents(150);
    t.DiscountAmount = Money::fromCents(1000);
    t.DiscountDate = QDate(2025, 4, 5);
    t.DiscountAmount2 = Money::fromCents(50);
    t.InterestAmount = Money::fromCents(33);
    t.InterestDate = QDate(2025, 4, 10);
    // 2 % of R$ 100,99 is 2.0198, and the line shows 2,01.
    t.FinePercent = Money::fromUnits(2);
    t.PaymentDeadline = QDate(2025, 5, 10);
    // The list starts with a line of its own to show that AddDefaultMessages appends and keeps
    // what is there.
    QStringList lines{QStringLiteral("Mensagem do título")};
    b.AddDefaultMessages(t, lines);
    const QStringList expected = {
        QStringLiteral("Mensagem do título"),
        QStringLiteral("Protestar em 5 dias corridos após o vencimento"),
        QStringLiteral("Conceder abatimento de R$ 1,50"),
        QStringLiteral("Conceder desconto de R$ 10,00 para pagamento até 05/04/2025"),
        QStringLiteral("Conceder desconto de R$ 0,50 por dia de antecipaçao"),
        QStringLiteral("Cobrar juros de R$ 0,33 por dia de atraso para pagamento após o vencimento."),
        QStringLiteral("Multa de R$ 2,01 após o vencimento."),   // 2.0198 cut, not rounded
        QStringLiteral("Não Receber após 30 dias"),
    };
    EXPECT_EQ(lines, expected);

    // Working days, interest per month, fine from a date, deadline on the due date.
    t.ProtestDayKind = 1;
    // The 11th is the Friday after the due date, one working day, which selects the singular
    // wording "no 1º dia útil".
    t.SetProtestDate(QDate(2025, 4, 11));
    // Code 2 turns the interest amount from reais per day into a percentage per month, so the raw
    // 15000 below prints as 1,5%.
    t.SetInterestCode(QStringLiteral("2"));
    t.InterestAmount = Money::fromRaw(15000);   // 1.5 % a month
    t.InterestDate = QDate(2025, 4, 12);
    t.FineDate = QDate(2025, 4, 11);
    // With this flag FinePercent holds an amount in reais: 1234567 cents print as R$ 12.345,67,
    // and the document amount plays no part.
    t.FineIsFixedAmount = true;
    t.FinePercent = Money::fromCents(1234567);
    t.PaymentDeadline = QDate(2025, 4, 10);
    // Zero amounts drop their lines; the discount date still set above doesn't bring one back.
    t.RebateAmount = Money();
    t.DiscountAmount = Money();
    t.DiscountAmount2 = Money();
    lines.clear();
    b.AddDefaultMessages(t, lines);
    const QStringList second = {
        QStringLiteral("Protestar no 1º dia útil após o vencimento"),
        QStringLiteral("Cobrar juros de 1,5% ao mês de atraso para pagamento a partir de 12/04/2025"),
        QStringLiteral("Cobrar multa de R$ 12.345,67 para pagamento a partir de 11/04/2025"),
        QStringLiteral("Não Receber após o Vencimento"),
    };
    EXPECT_EQ(lines, second);
}

TEST(DefaultMessages, ProtestLineOnlyForTitlesMarkedForProtest)
{
    TFscBoleto b;
    TFscTitulo& t = b.NewTitle();
    t.SetDueDate(QDate(2025, 4, 10));
    // Both dates are equal, so the title isn't marked for protest. Nothing else is set that would
    // give a line, and the list must stay empty.
    t.SetProtestDate(QDate(2025, 4, 10));   // what an unticked protest leaves
    QStringList lines;
    b.AddDefaultMessages(t, lines);
    EXPECT_TRUE(lines.isEmpty()) << lines.join(u'|').toStdString();
}

TEST(DefaultMessages, NoneWhenSwitchedOff)
{
    TFscBoleto b;
    // The switch is on by default, as the other message tests rely on it without setting it.
    // Protest, interest and fine are all filled in below, so an empty list shows that it silences
    // each of them.
    b.ImprimirMensagemPadrao = false;
    TFscTitulo& t = b.NewTitle();
    t.SetDueDate(QDate(2025, 4, 10));
    t.SetProtestDate(QDate(2025, 4, 20));
    t.InterestAmount = Money::fromCents(10);
    t.FinePercent = Money::fromUnits(2);
    QStringList lines;
    b.AddDefaultMessages(t, lines);
    EXPECT_TRUE(lines.isEmpty());
}
