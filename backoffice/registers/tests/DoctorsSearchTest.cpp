// The prescribing-doctors search and the birthday notice's missing-picture text.

#include "backoffice/general/CurrentSale.h"
#include "backoffice/registers/CustomerNoticeRules.h"
#include "backoffice/testing/BackOfficeFixture.h"

using namespace Qt::StringLiterals;

// Checks the exact warning for a missing birthday picture, then the doctor search with its filter,
// choice and cancel. The search keeps its result rows in the rules object, while the choice goes
// into the shared current sale, which the fixture resets before each test.
TEST(BirthdayNotice, MissingPictureTextNamesThePath)
{
    EXPECT_EQ(birthdaynotice::missingPictureText(u"C:\\img\\aniv.jpg"_s),
              u"AVISO\n\r \n\rIMAGEM CONTENDO O LOGO DE AVISO DE\n\rCLIENTES ANIVERSARIANTES ESTÁ AUSENTE.\n\r \n\r"
              u"VERIFIQUE SE EXISTE O ARQUIVO \r\nC:\\img\\aniv.jpg\n\r \n\rEM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO."_s);
}

class DoctorsSearch : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // The current sale outlives a single test, so a doctor chosen earlier would otherwise
        // still be there.
        currentSale() = CurrentSale();
        sql(u"delete from tbMedico"_s);
        insertRow(u"tbMedicoEspecialidade"_s, {{u"idEspecialidade"_s, 1}, {u"Especialidade"_s, u"PEDIATRIA"_s}});
        insertRow(u"tbMedico"_s, {{u"CRM"_s, u"SP1234"_s}, {u"Nome"_s, u"ANA COSTA"_s}, {u"idEspecialidade"_s, 1}});
        // This doctor has no speciality, yet the unfiltered search must list him: the test expects
        // two rows.
        insertRow(u"tbMedico"_s, {{u"CRM"_s, u"RJ5678"_s}, {u"Nome"_s, u"BRUNO SILVA"_s}});
    }
    // Keeps the order of the rows, so the comparisons check the sequence too: SP1234 comes before
    // RJ5678, which is not CRM order.
    QStringList crms(const TfrmPesquisaMedicosRules& r)
    {
        QStringList out;
        for (const QSqlRecord& row : r.rows().rows)
            out << row.value(u"CRM"_s).toString();
        return out;
    }
};

TEST_F(DoctorsSearch, FilterAndChoice)
{
    TfrmPesquisaMedicosRules r(nucleo());
    ASSERT_EQ(r.FormShow(), 2);
    EXPECT_EQ(r.rows().rows[0].value(u"Especialidade"_s).toString(), u"PEDIATRIA"_s);
    // The CRM filter matches part of the code (1234 finds SP1234) and the name filter ignores case
    // (silva finds BRUNO SILVA). The XX case must stay last, because the choice after the loop
    // relies on its empty result.
    const struct {
        QString crm, name;
        QStringList expected;
    } cases[] = {
        {u"1234"_s, QString(), {u"SP1234"_s}},
        {u"1234"_s, u"silva"_s, {u"RJ5678"_s}},   // the name wins over the CRM
        {QString(), QString(), {u"SP1234"_s, u"RJ5678"_s}},
        {u"XX"_s, QString(), {}},
    };
    for (const auto& c : cases) {
        r.SetFilter(c.crm, c.name);
        EXPECT_EQ(crms(r), c.expected) << c.crm.toStdString() << "/" << c.name.toStdString();
    }
    // Choosing a row that does not exist must leave the sale without a doctor.
    r.Choose(0);   // the list is empty
    EXPECT_TRUE(currentSale().ChosenDoctorCrm.isEmpty());
    r.SetFilter(QString(), u"ana"_s);
    r.Choose(0);
    EXPECT_EQ(currentSale().ChosenDoctorCrm, u"SP1234"_s);
    // Cancelling also clears a doctor chosen before, instead of keeping the earlier choice.
    r.Cancel();
    EXPECT_TRUE(currentSale().ChosenDoctorCrm.isEmpty());
}
