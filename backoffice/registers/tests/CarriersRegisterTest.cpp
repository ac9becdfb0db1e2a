// Carriers: numbering, the required fields in their order, the person type
// and its document, the insert that fails as a whole, and the search.

#include "backoffice/registers/TdtmTransportadora.h"
#include "backoffice/testing/BackOfficeFixture.h"

// Tests the carrier screen from numbering to deletion through the boxes map, which holds the typed
// values by column name. Confirmar checks the boxes, writes the row and its audit entry together
// and reports through the responder; on a broken rule it also sets focusField and keeps the edit
// open. The Documento box has no column of its own: TipTransp decides whether it is stored as CPF
// or Cgc. Search moves the screen to a hit, and Excluir then acts on the carrier shown.
class CarrierRegister : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        TfrmTransportadoraRules::SetModuleAndUser(QStringLiteral("WJX"), QStringLiteral("MARIA"));
    }
    // Fills what a save requires and leaves TipTransp and Documento to the caller, since those are
    // what the tests vary.
    static void fill(TfrmTransportadoraRules& r, const QString& name)
    {
        r.boxes[QStringLiteral("Razsoc")] = name + QStringLiteral(" LTDA");
        r.boxes[QStringLiteral("Nomfan")] = name;
        r.boxes[QStringLiteral("Numero")] = QStringLiteral("12A");
        r.boxes[QStringLiteral("idPais")] = QStringLiteral("1058");
        r.boxes[QStringLiteral("idEstado")] = QStringLiteral("35");
        r.boxes[QStringLiteral("idCidade")] = QStringLiteral("50308");
    }
    int audits(const QString& text) { return value(QStringLiteral("select count(*) from tbLogSystem where Operacao = ?"), {text}).toInt(); }
};

TEST_F(CarrierRegister, NewCarriersAndTheirDocuments)
{
    // X1 is not a number, so the numbering passes over it and the first new carrier is 001.
    sql(QStringLiteral("insert into Transportadora (Codtrans, Razsoc, Nomfan, Contato) values ('X1', 'OUTRA', 'OUTRA', 'JOSE')"));
    TfrmTransportadoraRules r(nucleo());
    r.FormShow();
    r.Novo();
    fill(r, QStringLiteral("RAPIDO"));
    // Type 0 is a natural person: the document goes to CPF as digits only, and Cgc stays empty.
    r.boxes[QStringLiteral("TipTransp")] = QStringLiteral("0");
    r.boxes[QStringLiteral("Documento")] = QStringLiteral("529.982.247-25");
    ASSERT_TRUE(r.Confirmar()) << responder->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(r.boxes.value(QStringLiteral("Codtrans")).toString(), QStringLiteral("001"));
    EXPECT_EQ(audits(QStringLiteral("Cad. nova transportadora: 001")), 1);
    auto row = [&](const char* column) {
        return value(QStringLiteral("select ") + QString::fromLatin1(column) + QStringLiteral(" from Transportadora where Codtrans = '001'")).toString();
    };
    EXPECT_EQ(row("CPF"), QStringLiteral("52998224725"));
    EXPECT_EQ(row("Cgc"), QString());
    EXPECT_EQ(row("Numero"), QStringLiteral("12A"));

    // legal person now: the CPF is emptied; Contato is written empty
    sql(QStringLiteral("update Transportadora set Contato = 'ANA' where Codtrans = '001'"));
    r.Editar();
    // Changing the type moves the document to the other column. The old one has to be emptied, or
    // the carrier would hold both a CPF and a Cgc.
    r.boxes[QStringLiteral("TipTransp")] = QStringLiteral("1");
    r.boxes[QStringLiteral("Documento")] = QStringLiteral("11.222.333/0001-81");
    ASSERT_TRUE(r.Confirmar());
    EXPECT_EQ(row("CPF"), QString());
    EXPECT_EQ(row("Cgc"), QStringLiteral("11222333000181"));
    EXPECT_EQ(row("Contato"), QString());
    EXPECT_EQ(audits(QStringLiteral("Alt. transportadora: 001")), 1);

    // a new carrier keeps the place of the one shown
    r.Novo();
    EXPECT_EQ(r.boxes.value(QStringLiteral("idCidade")).toString(), QStringLiteral("50308"));
    // Only the place is carried over; the name box starts empty.
    EXPECT_EQ(r.boxes.value(QStringLiteral("Razsoc")).toString(), QString());
}

TEST_F(CarrierRegister, RulesAreReportedOneAtATimeInTheirOrder)
{
    struct Case {
        QStringList blank;
        QString document, message, focus;
    };
    // Cases with two blank boxes prove the order: trade name before legal name, legal name before
    // city, country before state. In the last one all boxes are filled and the CNPJ ends in 80,
    // where the valid number used above ends in 81.
    const QList<Case> cases = {
        {{QStringLiteral("Nomfan"), QStringLiteral("Razsoc")}, {}, QStringLiteral("VOCÊ PRECISA INFORMAR O NOME FANTASIA"), QStringLiteral("NomFan")},
        {{QStringLiteral("Razsoc"), QStringLiteral("idCidade")}, {}, QStringLiteral("VOCÊ PRECISA INFORMAR A RAZÃO SOCIAL"), QStringLiteral("RazSoc")},
        {{QStringLiteral("idPais"), QStringLiteral("idEstado")}, {}, QStringLiteral("VOCÊ PRECISA INFORMAR UM PAÍS VÁLIDO"), QStringLiteral("idPais")},
        {{QStringLiteral("idEstado")}, {}, QStringLiteral("VOCÊ PRECISA INFORMAR UMA UF VALIDA"), QStringLiteral("idEstado")},
        {{QStringLiteral("idCidade")}, {}, QStringLiteral("VOCÊ PRECISA SELECIONAR UMA CIDADE"), QStringLiteral("idCidade")},
        {{}, QStringLiteral("11222333000180"), regfamily::invalidCnpjText(), QStringLiteral("Documento")},
    };
    TfrmTransportadoraRules r(nucleo());
    r.FormShow();
    for (const Case& c : cases) {
        responder->clear();
        r.Novo();
        // The same screen object serves all the rounds, so the boxes blanked by the previous case
        // are filled again first.
        fill(r, QStringLiteral("LENTO"));
        for (const QString& b : c.blank)
            r.boxes[b] = QString();
        r.boxes[QStringLiteral("Documento")] = c.document;
        EXPECT_FALSE(r.Confirmar()) << c.focus.toStdString();
        // One message even when two boxes are blank: the check stops at the first broken rule.
        EXPECT_EQ(responder->texts(), QStringList{c.message});
        // The focus name is compared exactly, and it is not always spelled like the box: NomFan
        // against Nomfan.
        EXPECT_EQ(r.focusField, c.focus);
        EXPECT_TRUE(r.editState());
    }
    EXPECT_EQ(value(QStringLiteral("select count(*) from Transportadora")).toInt(), 0);
}

TEST_F(CarrierRegister, AnInsertThatFailsLeavesNothing)
{
    // the audit entry belongs to the insert's transaction: when it cannot be
    // written, the carrier is not kept either
    sql(QStringLiteral("drop table tbLogSystem"));
    TfrmTransportadoraRules r(nucleo());
    r.FormShow();
    r.Novo();
    fill(r, QStringLiteral("FALHA"));
    EXPECT_FALSE(r.Confirmar());
    ASSERT_EQ(responder->shown().size(), 1);
    // The database's own error text stands between these two parts, so only the start and the end
    // are compared.
    EXPECT_TRUE(responder->lastText().startsWith(QStringLiteral("Ocorreu algum Tipo de Erro ao Tentar Inserir Transportadora: \n")));
    EXPECT_TRUE(responder->lastText().endsWith(QStringLiteral("\nTente Novamente!!!")));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Transportadora")).toInt(), 0);
    // Unlike a refusal by the rules, a failed write ends the edit.
    EXPECT_FALSE(r.editState());
}

TEST_F(CarrierRegister, SearchAndDelete)
{
    for (const char* c : {"001", "002", "010"})
        sql(QStringLiteral("insert into Transportadora (Codtrans, Razsoc, Nomfan) values (?, ?, ?)"),
            {QString::fromLatin1(c), QStringLiteral("TRANSP ") + QString::fromLatin1(c), QStringLiteral("T") + QString::fromLatin1(c)});
    TfrmTransportadoraRules r(nucleo());
    r.FormShow();
    // The text is matched inside the code, not only at its start: "1" finds 001 and 010 but not
    // 002.
    EXPECT_EQ(r.Search(TfrmTransportadoraRules::SearchBy::Code, QStringLiteral("1")), 2);
    // Case does not matter, so t010 finds T010, and the single hit becomes the carrier shown.
    EXPECT_EQ(r.Search(TfrmTransportadoraRules::SearchBy::TradeName, QStringLiteral("t010")), 1);
    EXPECT_EQ(r.boxes.value(QStringLiteral("Codtrans")).toString(), QStringLiteral("010"));
    EXPECT_EQ(r.Search(TfrmTransportadoraRules::SearchBy::LegalName, QStringLiteral("NADA")), 0);
    // A search without hits leaves the screen where it was, yet its text is still logged.
    EXPECT_EQ(r.boxes.value(QStringLiteral("Codtrans")).toString(), QStringLiteral("010"));
    EXPECT_EQ(audits(QStringLiteral("Consul. transportadora: NADA")), 1);

    responder->no();
    EXPECT_FALSE(r.Excluir());
    responder->yes();
    // The carrier deleted is 010, still shown from the earlier search.
    EXPECT_TRUE(r.Excluir());
    EXPECT_EQ(audits(QStringLiteral("Excl. transportadora: 010")), 1);
    // After the delete the screen goes back to the first carrier by code.
    EXPECT_EQ(r.boxes.value(QStringLiteral("Codtrans")).toString(), QStringLiteral("001"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Transportadora")).toInt(), 2);
}
