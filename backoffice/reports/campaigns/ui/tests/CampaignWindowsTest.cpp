// The campaign windows drive the campaign data: a campaign saved from its
// screen with two stores and a 10 % discount prices every item and reaches
// the sale search in those stores only, within its period and while its
// promotional quantity lasts; F10 cancels it whole; the list refuses what
// the profile does not allow.

#include "../../tests/CampaignFixture.h"

#include "backoffice/reports/campaigns/ui/CampaignWindows.h"
#include "core/Db.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QPushButton>
#include <QTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using campaignsui::TfrmControleDeCampanhas;
using campaignsui::TfrmListaCampanhas;

class CampaignWindows : public CampaignTest {
protected:
    // A campaign created from the list's Insert: the two products typed in
    // F8, "10%" in F2, store 0003 cleared, saved.
    QString saveCampaign(TfrmListaCampanhas& list)
    {
        QString id;
        list.runModal = [&](QDialog& d) {
            auto& s = dynamic_cast<TfrmControleDeCampanhas&>(d);
            id = s.lblIDCampanha->text();
            EXPECT_TRUE(s.cmdcancelar->isVisibleTo(&s));
            EXPECT_EQ(s.dtpHoraInicioCampanha->time(), QTime(0, 0, 0));
            EXPECT_EQ(s.dtpDataFinalCampanha->date(), QDate::currentDate().addMonths(1));
            EXPECT_EQ(s.dtpHoraFinalCampanha->time(), QTime(23, 59, 59));
            EXPECT_TRUE(s.ckbPorPeriodo->isChecked());
            s.edtDescricaoCampanha->setText(u"SEMANA DA CAMISA"_s);
            for (const QString& code : {kShirt, kPants}) {
                s.gridKey(Qt::Key_F8);
                s.pnlEdit->setText(code);
                QTest::keyClick(s.pnlEdit, Qt::Key_Return);
            }
            EXPECT_EQ(s.grListaProdutosCampanha->rowCount(), 2);
            s.gridKey(Qt::Key_F2);
            s.pnlEdit->setText(u"10%"_s);
            QTest::keyClick(s.pnlEdit, Qt::Key_Return);
            EXPECT_FALSE(s.pnl->isVisibleTo(&s));
            EXPECT_EQ(s.chkEmpresas->count(), 3);
            s.chkEmpresas->item(2)->setCheckState(Qt::Unchecked);
            s.Salvar();
            return int(QDialog::Accepted);
        };
        list.keyAction(Qt::Key_Insert);
        return id;
    }
};

TEST_F(CampaignWindows, ASavedCampaignPricesItsStoresWithinItsPeriodAndQuantity)
{
    TfrmListaCampanhas list(nucleo(), u"Marlune"_s, u"000"_s);
    const QString id = saveCampaign(list);
    ASSERT_EQ(id, u"00000001"_s);
    ASSERT_EQ(list.grid->rowCount(), 1);
    EXPECT_EQ(list.currentId(), id);

    // every item at 0,9 x its sale price
    const auto items = db::fetchAll(db(), u"SELECT PrecoVenda, PrecoCampanha, IdSequenciaProduto FROM tbCampanhaItens "
                                          "WHERE IdCampanha = ? ORDER BY IdSequenciaProduto"_s, {id});
    ASSERT_EQ(items.size(), 2);
    for (const auto& r : items)
        EXPECT_EQ(Money::fromDb(r.value(1)), Money::fromDb(r.value(0)).mul(*Money::parseSql(u"0.9"_s)));
    EXPECT_EQ(Money::fromDb(items[1].value(1)), *Money::parseSql(u"17.991"_s));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbCampanhaFiliais WHERE IdCampanha = ? AND CodLoja IN ('0001', '0002') "
                    "AND CancelamentoCampanha IS NULL"_s, {id}).toInt(), 2);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbCampanhaFiliais WHERE CodLoja = '0003'"_s).toInt(), 0);

    // the sale search: its stores only
    const Money shirt = *Money::parseSql(u"8.1"_s);
    EXPECT_EQ(Money::fromDb(searchPrice(kShirt, u"01"_s)), shirt);
    EXPECT_EQ(Money::fromDb(searchPrice(kShirt, u"02"_s)), shirt);
    EXPECT_TRUE(searchPrice(kShirt, u"03"_s).isNull());
    // only inside [start, end)
    sql(u"UPDATE tbCampanha SET dtInicial = ?"_s, {QDateTime::currentDateTime().addSecs(3600)});
    EXPECT_TRUE(searchPrice(kShirt, u"01"_s).isNull());
    sql(u"UPDATE tbCampanha SET dtInicial = ?, dtFinal = ?"_s,
        {QDateTime::currentDateTime().addDays(-2), QDateTime::currentDateTime().addSecs(-1)});
    EXPECT_TRUE(searchPrice(kShirt, u"01"_s).isNull());
    // by quantity: while promoted > sold + open pre-sales of the store
    sql(u"UPDATE tbCampanha SET PorPeriodo = 0, PorQtdItem = 1"_s);
    sql(u"UPDATE tbCampanhaItens SET QtdPromocao = 5, QtdVendida = 3"_s);
    EXPECT_EQ(Money::fromDb(searchPrice(kShirt, u"01"_s)), shirt);
    saleLine(u"01"_s, u"000050"_s, QDateTime::currentDateTime(), kShirt, 2, u"00001"_s, false, 0);
    EXPECT_TRUE(searchPrice(kShirt, u"01"_s).isNull());
    // the pre-sale being keyed does not use its own quantity up; another
    // store's pre-sales do not count
    EXPECT_EQ(Money::fromDb(searchPrice(kShirt, u"01"_s, u"000050"_s)), shirt);
    EXPECT_EQ(Money::fromDb(searchPrice(kShirt, u"02"_s)), shirt);
    // both kinds: both conditions
    sql(u"UPDATE tbCampanha SET PorPeriodo = 1"_s);
    EXPECT_TRUE(searchPrice(kShirt, u"02"_s).isNull());
    sql(u"UPDATE tbCampanha SET dtFinal = ?"_s, {QDateTime::currentDateTime().addDays(1)});
    EXPECT_EQ(Money::fromDb(searchPrice(kShirt, u"02"_s)), shirt);
    // neither kind: no price
    sql(u"UPDATE tbCampanha SET PorPeriodo = 0, PorQtdItem = 0"_s);
    EXPECT_TRUE(searchPrice(kShirt, u"02"_s).isNull());

    // the audit trail of the screen's writes
    for (const QString& text : {u"Criada Campanha de Vendas: 00000001"_s, u"inserido item: 7891000000011 na Campanha de Vendas: 00000001"_s,
                                u"Definido Desconto Geral percentual: 10,00% para Campanha de Vendas: 00000001"_s,
                                u"Inserida Filial: 0001 para Campanha de Vendas: 00000001"_s,
                                u"Inserida Filial: 0002 para Campanha de Vendas: 00000001"_s})
        EXPECT_EQ(auditRows(text), 1) << text.toStdString();
    EXPECT_EQ(value(u"SELECT MAX(Usuario) FROM tbLogSystem WHERE Operacao LIKE '%Campanha de Vendas%'"_s).toString(), u"MARIA"_s);
}

TEST_F(CampaignWindows, F10CancelsHeaderItemsAndStoresWithOneTimeAndResponsible)
{
    TfrmListaCampanhas list(nucleo(), u"Marlune"_s, u"000"_s);
    const QString id = saveCampaign(list);
    // one store already out: its cancellation stays as it was
    sql(u"UPDATE tbCampanhaFiliais SET CancelamentoCampanha = 1, dtCancelamento = ?, ResponsavelCancelamento = 'JOSE' "
        "WHERE CodLoja = '0002'"_s, {QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5))});
    nucleo().SetUserName(u"PAULO"_s);
    responder->yes();
    list.keyAction(Qt::Key_F10);
    EXPECT_EQ(responder->lastText(), u"Deseja cancelar esta campanha comercial?"_s);
    const auto rows = db::fetchAll(db(), u"SELECT dtCancelamento, ResponsavelCancelamento, CancelamentoCampanha FROM tbCampanha "
                                         "UNION ALL SELECT dtCancelamento, ResponsavelCancelamento, CancelamentoCampanha FROM "
                                         "tbCampanhaItens UNION ALL SELECT dtCancelamento, ResponsavelCancelamento, "
                                         "CancelamentoCampanha FROM tbCampanhaFiliais WHERE CodLoja <> '0002'"_s);
    ASSERT_EQ(rows.size(), 4);
    const QDateTime at = db::toDateTime(rows[0].value(0));
    EXPECT_TRUE(at.isValid());
    for (const auto& r : rows) {
        EXPECT_EQ(db::toDateTime(r.value(0)), at);
        EXPECT_EQ(r.value(1).toString(), u"PAULO"_s);
        EXPECT_EQ(r.value(2).toInt(), 1);
    }
    EXPECT_EQ(value(u"SELECT ResponsavelCancelamento FROM tbCampanhaFiliais WHERE CodLoja = '0002'"_s).toString(), u"JOSE"_s);
    EXPECT_EQ(auditRows(u"Cancelada Campanha de Vendas: "_s + id), 1);
    EXPECT_EQ(list.currentId(), id);
    EXPECT_EQ(list.grid->item(0, 0)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(list.data().qryListaCampanhas().value(u"StatusCampanha"_s).toInt(), 0);
    EXPECT_TRUE(searchPrice(kShirt, u"01"_s).isNull());
}

TEST_F(CampaignWindows, TheListKeepsStartedCampaignsAndRefusesMissingRights)
{
    TfrmListaCampanhas list(nucleo(), u"Marlune"_s, u"000"_s);
    const QString id = saveCampaign(list);
    // started today at 00:00: not deleted
    list.keyAction(Qt::Key_Delete);
    EXPECT_TRUE(responder->lastText().contains(u"CAMPANHA JÁ INICIADA!!!"_s));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbCampanha"_s).toInt(), 1);
    // starting tomorrow: deleted whole, on the question's Yes
    sql(u"UPDATE tbCampanha SET dtInicial = ?"_s, {QDate::currentDate().addDays(1).startOfDay()});
    responder->yes();
    list.keyAction(Qt::Key_Delete);
    EXPECT_EQ(responder->lastText(), u"Deseja excluir esta campanha comercial?"_s);
    for (const char* t : {"tbCampanha", "tbCampanhaItens", "tbCampanhaFiliais"})
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(t)).toInt(), 0);
    EXPECT_EQ(auditRows(u"Excluida Campanha de Vendas: "_s + id), 1);

    // a profile without the campaign rights
    insertRow(u"tbPerfilUsuarios"_s, {{u"codperfil"_s, u"005"_s}});
    TfrmListaCampanhas limited(nucleo(), u"Marlune"_s, u"005"_s);
    const QStringList blocked{u"INSERIR (INS)"_s, u"EXCLUIR (DEL)"_s, u"EDITAR (F2)"_s, u"RELATÓRIO (F3)"_s, u"CANCELAR (F10)"_s};
    const QList<int> keys{Qt::Key_Insert, Qt::Key_Delete, Qt::Key_F2, Qt::Key_F3, Qt::Key_F10};
    limited.runModal = [](QDialog&) {
        ADD_FAILURE() << "opened without the right";
        return 0;
    };
    for (int i = 0; i < keys.size(); ++i) {
        limited.keyAction(keys[i]);
        EXPECT_EQ(responder->lastText(), blocked[i] + u"\r\n\r\nOPERAÇÃO BLOQUEADA!!!\r\nVOCÊ NÃO POSSUI AUTORIZAÇÃO PARA REALIZAR A "
                                                      "OPERAÇÃO SOLICITADA."_s);
    }
}

TEST_F(CampaignWindows, TheCampaignScreenEditsCancelsAndClosesAsAUserExpects)
{
    TfrmListaCampanhas list(nucleo(), u"Marlune"_s, u"000"_s);
    const QString id = saveCampaign(list);
    campaigns::TdtmCampanhas& data = list.data();
    // reopened: the stores in force ticked, no "&Cancelar"; F3 "10" and
    // F2 "10%" give the same prices; F2 "10" would take the shirt below zero
    TfrmControleDeCampanhas s(data, u"01"_s, id, false);
    EXPECT_FALSE(s.cmdcancelar->isVisibleTo(&s));
    EXPECT_EQ(s.chkEmpresas->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(s.chkEmpresas->item(2)->checkState(), Qt::Unchecked);
    s.gridKey(Qt::Key_F3);
    s.applyDiscount(u"10"_s);
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoCampanha FROM tbCampanhaItens WHERE CodigoBarra = ?"_s, {kShirt})),
              *Money::parseSql(u"8.1"_s));
    s.gridKey(Qt::Key_F2);
    s.applyDiscount(u"10"_s);
    // 10,00 off the sale price of 9,00 would sell below zero: refused with its box, nothing
    // written, the panel open for another value
    EXPECT_EQ(responder->lastText(), u"O NOVO PREÇO DO PRODUTO 0000000011 FICARIA ABAIXO DE ZERO. NENHUM PREÇO FOI ALTERADO."_s);
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoCampanha FROM tbCampanhaItens WHERE CodigoBarra = ?"_s, {kShirt})),
              *Money::parseSql(u"8.1"_s));
    EXPECT_FALSE(s.pnl->isHidden());
    s.applyDiscount(u"1"_s);
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoCampanha FROM tbCampanhaItens WHERE CodigoBarra = ?"_s, {kShirt})), Money::fromUnits(8));
    s.gridKey(Qt::Key_F4);
    s.applySinglePrice(u"7,50"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbCampanhaItens WHERE PrecoCampanha = ?"_s, {Money::fromCents(750).toDb()}).toInt(), 2);
    // a code that is no product
    s.addByCode(u"123"_s);
    EXPECT_EQ(s.pnlEdit->text(), u"0000000000123"_s);
    EXPECT_EQ(responder->lastText(), u"Item inexistente."_s);
    // an item of a started campaign is cancelled, not deleted
    s.grListaProdutosCampanha->selectRow(0);
    responder->yes();
    s.gridKey(Qt::Key_Delete);
    EXPECT_EQ(value(u"SELECT CancelamentoItem FROM tbCampanhaItens WHERE CodigoBarra = ?"_s, {kShirt}).toInt(), 1);
    EXPECT_EQ(s.grListaProdutosCampanha->item(0, 9)->text(), u"Sim"_s);
    // a store cleared in a running campaign keeps its row, cancelled
    s.chkEmpresas->item(1)->setCheckState(Qt::Unchecked);
    s.Salvar();
    EXPECT_EQ(value(u"SELECT CancelamentoCampanha FROM tbCampanhaFiliais WHERE CodLoja = '0002'"_s).toInt(), 1);
    EXPECT_EQ(auditRows(u"Editada Campanha de Vendas: "_s + id), 1);

    // a new number closed without saving: the question, then nothing left
    const QString fresh = data.NextCampaignId();
    EXPECT_EQ(fresh, u"00000002"_s);
    {
        TfrmControleDeCampanhas n(data, u"01"_s, fresh, true);
        n.addByCode(kShirt);
        EXPECT_EQ(data.NextCampaignId(), u"00000003"_s);
        responder->no();
        n.reject();
        EXPECT_EQ(responder->lastText(), u"A campanha não será salva. Deseja continuar?"_s);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbCampanhaItens WHERE IdCampanha = ?"_s, {fresh}).toInt(), 1);
        responder->yes();
        n.reject();
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbCampanhaItens WHERE IdCampanha = ?"_s, {fresh}).toInt(), 0);
    }
}

// The product search opened without a campaign number says so and closes.
TEST_F(CampaignWindows, TheProductSearchWithoutACampaignNumberClosesAtOnce)
{
    campaigns::TdtmCampanhas data(nucleo(), u"Marlune"_s);
    campaignsui::TfrmFiltroProdutosCampanhas filter(data, u"01"_s, QString());
    responder->clear();
    filter.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(responder->texts(), QStringList{u"ID de campanha não definido"_s});
    EXPECT_FALSE(filter.isVisible());
    EXPECT_EQ(filter.result(), int(QDialog::Rejected));
}
