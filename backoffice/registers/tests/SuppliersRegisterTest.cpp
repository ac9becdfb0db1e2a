// The supplier register: codes, names, documents (CPF, alphanumeric CNPJ,
// state registration), inactivation stamp, delete guard and search.

#include "backoffice/registers/TfrmfornecedoresRules.h"
#include "backoffice/testing/BackOfficeFixture.h"

// Drives the supplier rules as a dialog would: FormShow, then Novo or Editar, writes into
// record(), and Confirmar or Cancelar. Results are read back from three places: the return value,
// the texts gathered by the responder, and the rows of tbDistribuidor and tbLogSystem. Rows placed
// by supplier() go in before FormShow, so that the rules start with them in the table. The
// responder keeps its texts between steps, which is why tests clear it before comparing them.
class SupplierRegister : public BackOfficeTest {
protected:
    // Module and user are set on the class, not on a rules object, so they outlast a test. Setting
    // them here again keeps the JOSE of the inactivation test from reaching another one.
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        TfrmfornecedoresRules::SetModuleAndUser(QStringLiteral("WJX"), QStringLiteral("MARIA"));
    }
    // Writes the row directly, past the checks, numbering and audit of Confirmar. One name fills
    // both Razsoc and Nomfan.
    void supplier(const QString& code, const QString& name)
    {
        insertRow(QStringLiteral("tbDistribuidor"), {{QStringLiteral("Codforn"), code}, {QStringLiteral("Razsoc"), name}, {QStringLiteral("Nomfan"), name}});
    }
    // Compares the whole Operacao text, so a result of 1 also proves that the entry was not
    // written twice.
    int audits(const QString& text) { return value(QStringLiteral("select count(*) from tbLogSystem where Operacao = ?"), {text}).toInt(); }
};

TEST_F(SupplierRegister, CodesNamesAndDocuments)
{
    // An empty refusal marks a case that must save; otherwise refusal is the one text expected and
    // field is the expected failedField.
    struct Case {
        QString razsoc, nomfan, type, cpf, cgc, ie, state, refusal, field;
    };
    const QString sp = QStringLiteral("35");
    // Refused rows have one thing wrong each. The CNPJ ending in 80 and the registration ending in
    // 115 are one off the valid 81 and 114 further down, so the check digits alone decide. A name
    // of two blanks counts as missing. The registration case has type 1 and no CNPJ, yet expects
    // just the registration text: an empty CNPJ brings no message of its own.
    const QList<Case> cases = {
        {{}, QStringLiteral("X"), QStringLiteral("1"), {}, {}, {}, sp, TfrmfornecedoresRules::nameText(), QStringLiteral("Razsoc")},
        {QStringLiteral("X"), QStringLiteral("  "), QStringLiteral("1"), {}, {}, {}, sp, TfrmfornecedoresRules::nameText(), QStringLiteral("Nomfan")},
        {QStringLiteral("X"), QStringLiteral("X"), QStringLiteral("1"), {}, QStringLiteral("11.222.333/0001-80"), {}, sp, regfamily::invalidCnpjText(), QStringLiteral("Cgc")},
        {QStringLiteral("X"), QStringLiteral("X"), QStringLiteral("0"), QStringLiteral("123.456.789-00"), {}, {}, sp, regfamily::invalidCpfText(), QStringLiteral("CPF")},
        {QStringLiteral("X"), QStringLiteral("X"), QStringLiteral("1"), {}, {}, QStringLiteral("110.042.490.115"), sp, regfamily::invalidStateRegistrationText(), QStringLiteral("InscEst")},
        // valid: an all-digit CNPJ, an alphanumeric CNPJ, a CPF; SP registration and ISENTO
        {QStringLiteral("ACME LTDA"), QStringLiteral("ACME"), QStringLiteral("1"), {}, QStringLiteral("11.222.333/0001-81"), QStringLiteral("110.042.490.114"), sp, {}, {}},
        {QStringLiteral("BETA SA"), QStringLiteral("BETA"), QStringLiteral("1"), {}, QStringLiteral("12.ABC.345/01DE-35"), QStringLiteral("ISENTO"), sp, {}, {}},
        {QStringLiteral("JOAO"), QStringLiteral("JOAO"), QStringLiteral("0"), QStringLiteral("529.982.247-25"), {}, {}, sp, {}, {}},
    };
    // Gives the numbering a known start: after 0099 the next code is 0100.
    supplier(QStringLiteral("0099"), QStringLiteral("ANTIGO"));
    TfrmfornecedoresRules r(nucleo());
    r.FormShow();
    int saved = 0;
    for (const Case& c : cases) {
        responder->clear();
        r.Novo();
        r.record().set(QStringLiteral("Razsoc"), c.razsoc);
        r.record().set(QStringLiteral("Nomfan"), c.nomfan);
        r.record().set(QStringLiteral("TipForn"), c.type);
        r.record().set(QStringLiteral("CPF"), c.cpf);
        r.record().set(QStringLiteral("Cgc"), c.cgc);
        r.record().set(QStringLiteral("InscEst"), c.ie);
        r.record().set(QStringLiteral("idEstado"), c.state);
        const bool ok = r.Confirmar();
        EXPECT_EQ(ok, c.refusal.isEmpty()) << c.razsoc.toStdString() << " " << c.cgc.toStdString();
        if (!ok) {
            // The whole list is compared, so a refusal must show exactly one text.
            EXPECT_EQ(responder->texts(), QStringList{c.refusal});
            EXPECT_EQ(r.failedField, c.field);
            // Drops the refused entry before the next pass calls Novo.
            r.Cancelar();
            continue;
        }
        // Counted before the code is checked: the first saved supplier gives 100 + 1 - 1, padded
        // to 0100, then come 0101 and 0102.
        ++saved;
        const QString code = r.record().key();
        // refused suppliers take no code: the saved ones follow each other
        EXPECT_EQ(code, QStringLiteral("%1").arg(100 + saved - 1, 4, 10, QLatin1Char('0')));
        // A new supplier is logged with the same "Alt. dados" text as a changed one, and with its
        // final code.
        EXPECT_EQ(audits(QStringLiteral("Alt. dados Fornecedor: ") + code), 1);
    }
    // only digits (and the letters of an alphanumeric CNPJ) are stored
    EXPECT_EQ(value(QStringLiteral("select Cgc from tbDistribuidor where Nomfan = 'ACME'")).toString(), QStringLiteral("11222333000181"));
    EXPECT_EQ(value(QStringLiteral("select Cgc from tbDistribuidor where Nomfan = 'BETA'")).toString(), QStringLiteral("12ABC34501DE35"));
    EXPECT_EQ(value(QStringLiteral("select CPF from tbDistribuidor where Nomfan = 'JOAO'")).toString(), QStringLiteral("52998224725"));
    // Novo shows the next code without taking it: the refused ones used none up
    EXPECT_EQ(value(QStringLiteral("select min(Codforn) from tbDistribuidor where Codforn > '0099'")).toString(), QStringLiteral("0100"));
    // ANTIGO and the three valid cases; the five refused ones left no row.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbDistribuidor")).toInt(), 4);
}

TEST_F(SupplierRegister, InactivationStampsTheDayAndTheUser)
{
    // The single row of the table, which lets the queries below do without a where clause.
    supplier(QStringLiteral("0001"), QStringLiteral("ACME"));
    TfrmfornecedoresRules r(nucleo());
    r.FormShow();
    r.Editar();
    r.SetInactive(true);
    // The stamp is read after Confirmar, since the queries see the table and not the record being
    // edited.
    ASSERT_TRUE(r.Confirmar());
    EXPECT_EQ(db::toDateTime(value(QStringLiteral("select dtInativo from tbDistribuidor"))).date(), QDate::currentDate());
    EXPECT_EQ(value(QStringLiteral("select NMRespInativo from tbDistribuidor")).toString(), QStringLiteral("MARIA"));
    // Another user makes a rewritten stamp visible: if reactivation stamped again, NMRespInativo
    // would read JOSE.
    TfrmfornecedoresRules::SetModuleAndUser(QStringLiteral("WJX"), QStringLiteral("JOSE"));
    r.Editar();
    r.SetInactive(false);
    ASSERT_TRUE(r.Confirmar());
    EXPECT_EQ(value(QStringLiteral("select Inativo from tbDistribuidor")).toInt(), 0);
    // Reactivation resets Inativo but leaves the name of whoever inactivated the supplier.
    EXPECT_EQ(value(QStringLiteral("select NMRespInativo from tbDistribuidor")).toString(), QStringLiteral("MARIA"));
}

TEST_F(SupplierRegister, DeleteGuardAndSearch)
{
    supplier(QStringLiteral("0001"), QStringLiteral("ACME"));
    supplier(QStringLiteral("0002"), QStringLiteral("BETA"));
    supplier(QStringLiteral("0003"), QStringLiteral("GAMA"));
    supplier(QStringLiteral("0010"), QStringLiteral("DELTA"));
    // A Duppag row whose Codfab is the supplier's code blocks the delete of 0001.
    insertRow(QStringLiteral("Duppag"), {{QStringLiteral("Codfab"), QStringLiteral("0001")}});
    // Codcli is matched against the supplier code here because Status is 3; this blocks 0002.
    insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), QStringLiteral("000001")}, {QStringLiteral("Dtanfi"), QDate(2026, 1, 5).startOfDay()},
                                         {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Status"), 3}, {QStringLiteral("Codcli"), QStringLiteral("0002")}});
    // Same kind of row with Status 1: its Codcli equals 0003 but must not count as use of that
    // supplier.
    insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), QStringLiteral("000002")}, {QStringLiteral("Dtanfi"), QDate(2026, 1, 5).startOfDay()},
                                         {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Status"), 1}, {QStringLiteral("Codcli"), QStringLiteral("0003")}});
    TfrmfornecedoresRules r(nucleo());
    r.FormShow();
    // Rows follow the code order, so 0 and 1 are suppliers 0001 and 0002. Their blocks come from
    // different tables but show the same text.
    for (int row : {0, 1}) {
        responder->clear();
        r.MoveTo(row);
        EXPECT_FALSE(r.Excluir());
        EXPECT_EQ(responder->texts(), QStringList{TfrmfornecedoresRules::inUseText()});
    }
    r.MoveTo(2);
    // Answering no makes Excluir return false and keeps the row, which the next call can then
    // still delete.
    responder->no();
    EXPECT_FALSE(r.Excluir());
    responder->yes();
    EXPECT_TRUE(r.Excluir());   // a sale to the same code does not block
    // One entry after two attempts: the declined one logged nothing.
    EXPECT_EQ(audits(QStringLiteral("Excl. Fornecedor: 0003")), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbDistribuidor")).toInt(), 3);

    // The code search matches inside the code: "1" finds 0001 and 0010, while 0002 does not
    // contain it.
    EXPECT_EQ(r.Search(TfrmfornecedoresRules::SearchBy::Code, QStringLiteral("1")), 2);
    EXPECT_EQ(r.qrforn().rows.at(0).value(QStringLiteral("Razsoc")).toString(), QStringLiteral("ACME"));
    // "elt" finds DELTA, so the match ignores case and may start inside the name. The hit becomes
    // the current record.
    EXPECT_EQ(r.Search(TfrmfornecedoresRules::SearchBy::LegalName, QStringLiteral("elt")), 1);
    EXPECT_EQ(r.record().key(), QStringLiteral("0010"));
    EXPECT_EQ(r.Search(TfrmfornecedoresRules::SearchBy::TradeName, QStringLiteral("ZZZ")), 0);
    // A search without hits leaves the current record where it was.
    EXPECT_EQ(r.record().key(), QStringLiteral("0010"));
    // The searched text is logged even when nothing was found.
    EXPECT_EQ(audits(QStringLiteral("Consul. Fornecedor: ZZZ")), 1);
}

// Two workstations press Novo at once: both are shown the same next code;
// the one that saves second gets the code after it and is told so.
TEST_F(SupplierRegister, ACodeTakenMeanwhileGivesTheNextAndSaysSo)
{
    // Two rules objects over the same nucleo stand for the two workstations.
    TfrmfornecedoresRules first(nucleo()), second(nucleo());
    first.FormShow();
    second.FormShow();
    first.Novo();
    // Must come before either save; otherwise the second would already be shown 0002 and there
    // would be no clash.
    second.Novo();
    EXPECT_EQ(first.record().key(), QStringLiteral("0001"));
    EXPECT_EQ(second.record().key(), QStringLiteral("0001"));
    // Both get the same names, which also shows that a repeated name is no reason for refusal.
    for (TfrmfornecedoresRules* r : {&first, &second}) {
        r->record().set(QStringLiteral("Razsoc"), QStringLiteral("ACME"));
        r->record().set(QStringLiteral("Nomfan"), QStringLiteral("ACME"));
    }
    responder->clear();
    ASSERT_TRUE(first.Confirmar());
    EXPECT_EQ(responder->texts(), QStringList());
    // The clash is settled inside Confirmar: it still returns true, moves the record from 0001 to
    // 0002 and shows the change as a notice.
    ASSERT_TRUE(second.Confirmar());
    EXPECT_EQ(second.record().key(), QStringLiteral("0002"));
    EXPECT_EQ(responder->texts(), QStringList{regfamily::renumberedText(QStringLiteral("0001"), QStringLiteral("0002"))});
    EXPECT_EQ(audits(QStringLiteral("Alt. dados Fornecedor: 0002")), 1);
    // a Novo closed without saving takes nothing
    first.Novo();
    // 0001 and 0002 are saved by now. After the Cancelar below, the other object is shown 0003
    // again.
    EXPECT_EQ(first.record().key(), QStringLiteral("0003"));
    first.Cancelar();
    second.Novo();
    EXPECT_EQ(second.record().key(), QStringLiteral("0003"));
}
