// The accountant register: ids, the required fields in order and the
// municipality code with its state.

#include "backoffice/registers/TdmContabilista.h"
#include "backoffice/testing/BackOfficeFixture.h"

// Walks TdmContabilista through one long scenario: a new accountant is opened, refused once for
// each missing field, then saved, read back from the table and deleted. The fixture supplies a
// complete set of values, and each case spoils one of them. The same insert stays open through the
// refusals, so the id 0001 taken at the start is the one finally stored.
class AccountantRegister : public BackOfficeTest {
protected:
    static void fill(regfamily::RecordEditor& r)
    {
        // The postal code is typed with its hyphen on purpose: 01001-000 is read back as 01001000,
        // so the save has to strip it.
        const struct {
            const char *column, *value;
        } values[] = {{"nome", "ESCRITORIO ALFA"}, {"crc", "SP123456"}, {"cpf", "529.982.247-25"}, {"cnpj", "11.222.333/0001-81"},
                      {"endereco", "RUA A"}, {"num", "10"}, {"bairro", "CENTRO"}, {"cep", "01001-000"}, {"email", "A@B.COM"}, {"cod_mun", "3550308"}};
        for (const auto& v : values)
            r.set(QString::fromLatin1(v.column), QString::fromLatin1(v.value));
    }
};

TEST_F(AccountantRegister, RequiredFieldsInOrderThenSave)
{
    struct Case {
        const char* blank;
        QString value, message;
    };
    // cod_mun answers for two fields. Empty means no state and gives the UF message, while "35" is
    // a state without a city and gives the CIDADE message.
    const QList<Case> cases = {
        {"nome", {}, TdmContabilista::requiredText(QStringLiteral("NOME"))},
        {"crc", {}, TdmContabilista::requiredText(QStringLiteral("CRC"))},
        {"cpf", {}, TdmContabilista::requiredText(QStringLiteral("CPF"))},
        {"cnpj", {}, TdmContabilista::requiredText(QStringLiteral("CNPJ"))},
        {"endereco", {}, TdmContabilista::requiredText(QStringLiteral("ENDEREÇO"))},
        {"num", {}, TdmContabilista::requiredText(QStringLiteral("NUMERO"))},
        {"bairro", {}, TdmContabilista::requiredText(QStringLiteral("BAIRRO"))},
        {"cep", {}, TdmContabilista::requiredText(QStringLiteral("CEP"))},
        {"email", {}, TdmContabilista::requiredText(QStringLiteral("EMAIL"))},
        {"cod_mun", {}, TdmContabilista::requiredText(QStringLiteral("UF"))},
        {"cod_mun", QStringLiteral("35"), TdmContabilista::requiredText(QStringLiteral("CIDADE"))},
    };
    TdmContabilista dm(nucleo());
    dm.OpenAccountants(QString());
    dm.Novo();
    EXPECT_EQ(dm.record().key(), QStringLiteral("0001"));
    for (const Case& c : cases) {
        responder->clear();
        // Refilling puts back the field that the previous case spoiled, so one fault at a time is
        // present.
        fill(dm.record());
        dm.record().set(QString::fromLatin1(c.blank), c.value);
        EXPECT_FALSE(dm.Salvar()) << c.blank;
        // Comparing the whole list also proves that no second message followed.
        EXPECT_EQ(responder->texts(), QStringList{c.message});
    }
    fill(dm.record());
    dm.record().set(QStringLiteral("fone"), QStringLiteral("(011)3333-4444"));
    ASSERT_TRUE(dm.Salvar());
    EXPECT_EQ(value(QStringLiteral("select cod_mun from tbContabilista where idxcontab = '0001'")).toString(), QStringLiteral("3550308"));
    EXPECT_EQ(value(QStringLiteral("select cep from tbContabilista")).toString(), QStringLiteral("01001000"));
    EXPECT_EQ(value(QStringLiteral("select fone from tbContabilista")).toString(), QStringLiteral("01133334444"));
    // the state list and the cities of state 35
    EXPECT_FALSE(dm.cityList.isEmpty());
    dm.Novo();
    EXPECT_EQ(dm.record().key(), QStringLiteral("0002"));
    // The open insert 0002 is dropped first, so the delete has the saved row to work on.
    dm.record().cancel();
    responder->yes();
    EXPECT_TRUE(dm.Excluir());
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbContabilista")).toInt(), 0);
}
