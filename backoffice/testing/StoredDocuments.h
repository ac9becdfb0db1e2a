/*
 * Fills the base fixture's database with the master rows that a sale refers to, then leaves each
 * test to write the sale itself through document, item, payment and instalment. Those four share
 * the store code and the date held in the fixture, and a sale's rows belong together by number,
 * date and store, so a test passes the same number to each call. Document and item also write a
 * status, which has to agree between them. Nothing adds up or cross-checks the rows: the totals of
 * a document stay what the test or the defaults say, whatever items and payments follow. The path
 * and read helpers serve the files found under the program folder.
 */
#pragma once
// Test fixture of the printed documents: the back office's database with
// the company of store 01 (and of stores 03 and 07), a seller, a customer,
// the payment forms of cash, card, store credit, agreement and bonus, and
// helpers that store a document with its items, payments and instalments.

#include "backoffice/testing/BackOfficeFixture.h"

#include "core/Money.h"
#include "core/ItemNumber.h"
#include "core/TNucleo.h"
#include "schema/procedures/Procedures.h"

#include <QDir>
#include <QFile>

// A test class that overrides SetUp has to call this one before using the writers, since they rely
// on the seller, customer and payment forms stored there.
class StoredDocumentsTest : public BackOfficeTest {
protected:
    // Two digits, as the documents' Codloj holds it; the company row of the same store has the
    // four-digit code 0001.
    const QString store = QStringLiteral("01");
    // With a null time the QDateTime starts at midnight. The member is not const: a test may
    // change it, and rows written afterwards take the new date while those already stored keep the
    // old one, so change it before the first row of a document.
    QDateTime date{QDate(2024, 3, 1), QTime()};

    // QVariant has no implicit conversion from a custom type, so amounts need this wrapping to go
    // into the value maps.
    static QVariant m(Money v) { return QVariant::fromValue(v); }
    static Money units(qint64 n) { return Money::fromUnits(n); }

    void SetUp() override
    {
        // The base creates the database, the connection and the workstation's registration that
        // the lines below write to, so it comes first.
        BackOfficeTest::SetUp();
        schema::procedures::installCaller();
        // Day first: the fixture's default date, 1 March 2024, reads 01/03/2024 in this format.
        nucleo::SetShortDateFormat(QStringLiteral("dd/MM/yyyy"));
        // setParameter runs an update without a where clause, so it creates no row and changes
        // whatever rows the table has. The terminal set here, T9, differs from the T1 that
        // document writes, which lets a test tell whether a printout took its terminal from the
        // workstation or from the document.
        setParameter(QStringLiteral("idEstoqueAcabado"), QStringLiteral("01"));
        setParameter(QStringLiteral("caixa"), QStringLiteral("03"));
        setParameter(QStringLiteral("terminal"), QStringLiteral("T9"));
        // The three companies differ in code and trade name alone; legal name, tax number and
        // address are the same, so a test that must tell the stores apart has to look at the trade
        // name or the code.
        for (const auto& [code, trade] : {std::pair{QStringLiteral("0001"), QStringLiteral("LOJA CENTRO")},
                                          std::pair{QStringLiteral("0003"), QStringLiteral("LOJA NORTE")},
                                          std::pair{QStringLiteral("0007"), QStringLiteral("LOJA SUL")}})
            insertRow(QStringLiteral("Empresas"),
                      {{QStringLiteral("Codemp"), code}, {QStringLiteral("Razsoc"), QStringLiteral("CASA QUORVEL LTDA")},
                       {QStringLiteral("Nomfan"), trade}, {QStringLiteral("Codcgc"), QStringLiteral("12345678000195")},
                       {QStringLiteral("InsEst"), QStringLiteral("110042490114")}, {QStringLiteral("IM"), QStringLiteral("4455")},
                       {QStringLiteral("Endcom"), QStringLiteral("RUA DAS FLORES")}, {QStringLiteral("Numero"), QStringLiteral("100")},
                       {QStringLiteral("Bairro"), QStringLiteral("CENTRO")}, {QStringLiteral("CodCep"), QStringLiteral("01001000")},
                       {QStringLiteral("Fone01"), QStringLiteral("1133334444")}, {QStringLiteral("Fax_01"), QStringLiteral("1133335555")}});
        // The code 00001 is the one document writes as Codven. Full and short name differ, so the
        // text on the paper shows which column was read.
        insertRow(QStringLiteral("tbFuncionarios"), {{QStringLiteral("Codfun"), QStringLiteral("00001")},
                                                     {QStringLiteral("Nomfun"), QStringLiteral("MARIA VENDEDORA")},
                                                     {QStringLiteral("Nomabv"), QStringLiteral("MARIA")}});
        // This code is the default customer of document, payment and instalment. Its Codass names
        // the association stored next.
        insertRow(QStringLiteral("Clientes"),
                  {{QStringLiteral("Codcli"), QStringLiteral("0100000001")}, {QStringLiteral("Nomcli"), QStringLiteral("JOSE DA SILVA")},
                   {QStringLiteral("Nomfan"), QStringLiteral("ZE")}, {QStringLiteral("End1"), QStringLiteral("RUA A")},
                   {QStringLiteral("Numero"), QStringLiteral("5")}, {QStringLiteral("Baidados"), QStringLiteral("VILA NOVA")},
                   {QStringLiteral("Ref1"), QStringLiteral("PERTO DA PRACA")}, {QStringLiteral("Fon1"), QStringLiteral("1199990000")},
                   {QStringLiteral("Cpf"), QStringLiteral("12345678909")}, {QStringLiteral("Rg"), QStringLiteral("RG-998877")},
                   {QStringLiteral("Codmat"), QStringLiteral("M-77")}, {QStringLiteral("Codass"), QStringLiteral("0100000002")}});
        // Only code and name are given; insertRow fills the other required columns.
        insertRow(QStringLiteral("Clientes"),
                  {{QStringLiteral("Codcli"), QStringLiteral("0100000002")}, {QStringLiteral("Nomcli"), QStringLiteral("ASSOCIACAO DOS SERVIDORES")}});
        // The third text is the name of a Tipcrd column, used as a key below: the row of a kind
        // gets 1 in its own flag column and no value from here in the other kinds' flags.
        const QList<std::tuple<QString, QString, QString>> kinds{{QStringLiteral("XDI"), QStringLiteral("DINHEIRO"), QStringLiteral("TipDin")},
                                                                 {QStringLiteral("XCA"), QStringLiteral("CARTAO"), QStringLiteral("TipCart")},
                                                                 {QStringLiteral("XCR"), QStringLiteral("CREDIARIO"), QStringLiteral("TipCred")},
                                                                 {QStringLiteral("XCV"), QStringLiteral("CONVENIO"), QStringLiteral("TipConv")},
                                                                 {QStringLiteral("XBO"), QStringLiteral("BONUS"), QStringLiteral("TipBonus")}};
        // The forms are numbered in the order of the list: 901 cash, 902 card, 903 store credit,
        // 904 agreement, 905 bonus. Tests pass these codes to payment and instalment, so a new
        // kind belongs at the end, or the later codes shift.
        int form = 901;
        for (const auto& [code, name, flag] : kinds) {
            insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), code}, {QStringLiteral("NOMTIP"), name}, {flag, 1}});
            insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QString::number(form++)}, {QStringLiteral("Codtip"), code},
                                                 {QStringLiteral("Descri"), name}});
        }
        QDir(folder()).mkdir(QStringLiteral("Temp"));
    }

    // A document of the store and date, with a customer, a seller and totals.
    void document(const QString& number, int status, const QVariantMap& extra = {})
    {
        // The default amounts agree with one another: 50 less a discount of 5 gives 45. A test
        // that replaces one of them through extra should replace the others to match.
        QVariantMap v{{QStringLiteral("Numnfi"), number},
                      {QStringLiteral("Dtanfi"), date},
                      {QStringLiteral("Codloj"), store},
                      {QStringLiteral("Status"), status},
                      {QStringLiteral("Horven"), QStringLiteral("10:15:00")},
                      {QStringLiteral("Codven"), QStringLiteral("00001")},
                      {QStringLiteral("Codcli"), QStringLiteral("0100000001")},
                      {QStringLiteral("Terminal"), QStringLiteral("T1")},
                      {QStringLiteral("TipNatureza"), QStringLiteral("VENDA")},
                      {QStringLiteral("Vlrtab"), m(units(50))},
                      {QStringLiteral("Descon"), m(units(5))},
                      {QStringLiteral("Vlrnfi"), m(units(45))},
                      {QStringLiteral("Cupom"), 1},
                      {QStringLiteral("Cancelado"), 0}};
        // Later values win, but the map's keys are case-sensitive: an override has to spell the
        // column as above. "vlrnfi" would not replace "Vlrnfi", it would stand beside it as a
        // second entry.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            v[it.key()] = it.value();
        insertRow(QStringLiteral("Notven"), v);
    }

    // An item: quantity times price, direction "S" out, "E" coming back.
    void item(const QString& number, int status, int n, const QString& product, const QString& description, Money qty, Money price,
              const QVariantMap& extra = {})
    {
        // The sale's date goes into DTASAI here, where the document's own row has Dtanfi.
        // CodigoPadrao is the last six characters of the product code: 7890000000001 gives 000001,
        // and a code of six or fewer is kept whole. An item coming back needs entsai "E" in extra.
        QVariantMap v{{QStringLiteral("Numnfi"), number},
                      {QStringLiteral("DTASAI"), date},
                      {QStringLiteral("Codloj"), store},
                      {QStringLiteral("Status"), status},
                      {QStringLiteral("ITENS"), itemnumber::toDb(n)},
                      {QStringLiteral("Codprd"), product},
                      {QStringLiteral("CodigoPadrao"), product.right(6)},
                      {QStringLiteral("DESPRD"), description},
                      {QStringLiteral("Qtdped"), m(qty)},
                      {QStringLiteral("Undped"), QStringLiteral("UN")},
                      {QStringLiteral("Prcped"), m(price)},
                      {QStringLiteral("PRCVEN"), m(price)},
                      {QStringLiteral("PrecoTotal"), m(qty.mul(price))},
                      {QStringLiteral("Icms"), m(units(18))},
                      {QStringLiteral("entsai"), QStringLiteral("S")}};
        // PrecoTotal is already worked out from the parameters: 2 at 10 gives 20, and a new Qtdped
        // in extra leaves it at 20. Change quantity or price through the parameters, or override
        // the total too.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            v[it.key()] = it.value();
        insertRow(QStringLiteral("Iteven"), v);
    }

    // The number n tells apart several payments of one document. The count of instalments is just
    // stored in QtdPrc; the receivables themselves come from separate calls of instalment. The due
    // date is 30 days after the sale, 31 March 2024 for the default date.
    void payment(const QString& number, int n, const QString& form, Money amount, Money change = Money(), int instalments = 1)
    {
        insertRow(QStringLiteral("Notven3"), {{QStringLiteral("Numnfi"), number}, {QStringLiteral("Dtanfi"), date}, {QStringLiteral("Codloj"), store},
                                              {QStringLiteral("Item"), n}, {QStringLiteral("Codope"), form}, {QStringLiteral("Vlrpag"), m(amount)},
                                              {QStringLiteral("Troco"), m(change)}, {QStringLiteral("QtdPrc"), instalments},
                                              {QStringLiteral("Dtavct"), date.addDays(30)},
                                              {QStringLiteral("Codcli"), QStringLiteral("0100000001")}});
    }

    // The instalment number is stored as text padded to two digits: 3 becomes "03", 12 stays "12".
    // The due date is the caller's, stored at midnight, and is not derived from the date of the
    // sale.
    void instalment(const QString& number, const QString& form, int n, Money value, const QDate& due)
    {
        insertRow(QStringLiteral("tbContasReceber"),
                  {{QStringLiteral("Numnfi"), number}, {QStringLiteral("Dtanfi"), date}, {QStringLiteral("Codloj"), store},
                   {QStringLiteral("codope"), form}, {QStringLiteral("numparc"), QString::number(n).rightJustified(2, QLatin1Char('0'))},
                   {QStringLiteral("valparc"), m(value)}, {QStringLiteral("dtavct"), QDateTime(due, QTime())},
                   {QStringLiteral("Codcli"), QStringLiteral("0100000001")}});
    }

    // Joins the name to the program folder without looking whether the file exists.
    QString path(const QString& name) const { return QDir(folder()).filePath(name); }
    // Takes the path as given, so a name inside the program folder goes through path first. A file
    // that cannot be opened gives the same empty bytes as an empty file; a test that cares about
    // the difference has to check existence itself.
    QByteArray read(const QString& file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
