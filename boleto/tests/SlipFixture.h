/*
 * Builds the database state that the slip tests start from and diverts printing into a recorder.
 * Each SetUp runs on top of the base fixture: first the company and customer, then two sales whose
 * rows refer to them, then the slip settings, and last the page output. Tests read what was
 * printed from the recorder, and TearDown puts the earlier output back.
 */
#pragma once
// A shop with one company (store 01), a customer and the receivables of
// sale 123 (three instalments of batch 000123, title 0000000500) and of
// sale 124 (one instalment), and the slip settings of an Itaú account.

#include "backoffice/testing/BackOfficeFixture.h"
#include "backoffice/testing/RecordingPageOutput.h"
#include "boleto/SlipProgram.h"

#include <QDate>

#include <memory>

class SlipTest : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // inserts below would run on a half-prepared fixture.
        if (HasFatalFailure())
            return;
        setParameter(QStringLiteral("idEstoqueAcabado"), QStringLiteral("01"));
        // The accents matter: a test expects this name to reach the beneficiary as "Acougue Sao
        // Joao Ltda".
        insertRow(QStringLiteral("Empresas"),
                  {{QStringLiteral("Codemp"), QStringLiteral("0001")},
                   {QStringLiteral("RAZSOC"), QStringLiteral("Açougue São João Ltda")},
                   {QStringLiteral("CODCGC"), QStringLiteral("11222333000181")},
                   {QStringLiteral("ENDCOM"), QStringLiteral("Rua da Conceição")},
                   {QStringLiteral("Numero"), QStringLiteral("10")},
                   {QStringLiteral("BAIRRO"), QStringLiteral("Centro")},
                   {QStringLiteral("CODCEP"), QStringLiteral("01001000")},
                   {QStringLiteral("idCidade"), QStringLiteral("50308")},
                   {QStringLiteral("idEstado"), QStringLiteral("35")}});
        // The document number has valid check digits and the address is complete; tests blank the
        // postal code or change the number to see the slip refused.
        insertRow(QStringLiteral("Clientes"),
                  {{QStringLiteral("Codcli"), QStringLiteral("000045")},
                   {QStringLiteral("Tipcli"), 0},
                   {QStringLiteral("Cpf"), QStringLiteral("12345678909")},
                   {QStringLiteral("Nomcli"), QStringLiteral("José da Silva")},
                   {QStringLiteral("End1"), QStringLiteral("Avenida Paulista")},
                   {QStringLiteral("Numero"), QStringLiteral("1000")},
                   {QStringLiteral("Baidados"), QStringLiteral("Bela Vista")},
                   {QStringLiteral("Cep1"), QStringLiteral("01310100")},
                   {QStringLiteral("IdCidade"), QStringLiteral("50308")},
                   {QStringLiteral("IdEstado"), QStringLiteral("35")}});
        addSale(QStringLiteral("000123"), QStringLiteral("0000000500"), 3, 1);
        // Starts at id 10 because sale 123 already takes instalment ids 1 to 3.
        addSale(QStringLiteral("000124"), QStringLiteral("0000000501"), 1, 10);
        boleto::TdtmBoleto data(db());
        boleto::TBoletoConfiguracao c;
        // This is the program's own bank code, not the bank's number 341; the tests use 4 and 5
        // for other banks.
        c.CodigoBanco = 0;   // Itaú
        c.Agencia = QStringLiteral("1234");
        c.AgenciaDigito = QStringLiteral("0");
        c.Conta = QStringLiteral("12345");
        c.ContaDigito = QStringLiteral("6");
        c.CodigoCedente = QStringLiteral("12345");
        c.CodigoCarteira = QStringLiteral("109");
        c.AceitePadrao = 1;
        data.GravarConfiguracaoBoleto(c);
        m_output = std::make_shared<RecordingPageOutput>();
        m_previousOutput = report::installPageOutput(m_output);
        // Drops texts gathered during the set-up, so that a test's checks on messages see only its
        // own.
        responder->clear();
    }
    void TearDown() override
    {
        report::installPageOutput(m_previousOutput);
        BackOfficeTest::TearDown();
    }
    // A sale's title and its instalments, due monthly from 10/01/2027.
    void addSale(const QString& batch, const QString& title, int instalments, int firstId)
    {
        insertRow(QStringLiteral("tbContas00"), {{QStringLiteral("idxcr0"), firstId},
                                                 {QStringLiteral("Numtit"), title},
                                                 {QStringLiteral("NumLote"), batch},
                                                 {QStringLiteral("Codemp"), QStringLiteral("0001")},
                                                 {QStringLiteral("Codcli"), QStringLiteral("000045")}});
        // Ids, due dates and amounts all follow from i: for sale 123, ids 1, 2, 3 fall due on
        // 10/01, 10/02 and 10/03/2027 for 100, 200 and 300. Ids run on from firstId, so a caller
        // must leave room for every instalment.
        for (int i = 1; i <= instalments; ++i)
            insertRow(QStringLiteral("tbContas01"),
                      {{QStringLiteral("idxcr1"), firstId + i - 1},
                       {QStringLiteral("Numtit"), title},
                       {QStringLiteral("NumLote"), batch},
                       {QStringLiteral("Codemp"), QStringLiteral("0001")},
                       {QStringLiteral("Codcli"), QStringLiteral("000045")},
                       {QStringLiteral("NumParc"), QString::number(i)},
                       {QStringLiteral("Venc"), QDate(2027, 1, 10).addMonths(i - 1)},
                       {QStringLiteral("Valor"), Money::fromUnits(100 * i).toDb()}});
    }
    std::shared_ptr<RecordingPageOutput> m_output;
    // Held from SetUp to TearDown, which reinstalls it.
    std::shared_ptr<report::PageOutput> m_previousOutput;
};
