#pragma once
// The NF-e issuer's rules over a complete database: the workstation of
// store 01, its company 0001 with a certificate serial, the data module, the
// log module, the list window's rules and the entry form's rules.

#include "backoffice/testing/BackOfficeFixture.h"
#include "core/TdtmSistema.h"
#include "core/access/LoginSession.h"
#include "nfe/NFeConsole.h"
#include "nfe/NFeEntry.h"
#include "nfe/TdmNFe.h"
#include "nfe/tests/HandItems.h"

#include <memory>

class NFeTest : public BackOfficeTest {
protected:
    static QString issuerCnpj() { return QStringLiteral("11222333000181"); }

    void SetUp() override
    {
        BackOfficeTest::SetUp();
        if (HasFatalFailure())
            return;
        setParameter(QStringLiteral("idEstoqueAcabado"), QStringLiteral("01"));
        insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("0001")},
                                               {QStringLiteral("Razsoc"), QStringLiteral("LOJA MODELO LTDA")},
                                               {QStringLiteral("Nomfan"), QStringLiteral("LOJA MODELO")},
                                               {QStringLiteral("CODCGC"), QStringLiteral("11.222.333/0001-81")},
                                               {QStringLiteral("INSEST"), QStringLiteral("123.456.789.110")},
                                               {QStringLiteral("CNAE"), QStringLiteral("4711-3/02")},
                                               {QStringLiteral("CRT"), QStringLiteral("3")},
                                               {QStringLiteral("ENDCOM"), QStringLiteral("RUA DAS FLORES")},
                                               {QStringLiteral("Numero"), QStringLiteral("100")},
                                               {QStringLiteral("BAIRRO"), QStringLiteral("CENTRO")},
                                               {QStringLiteral("CODCEP"), QStringLiteral("01.310-100")},
                                               {QStringLiteral("FONE01"), QStringLiteral("(11) 3333-4444")},
                                               {QStringLiteral("idEstado"), QStringLiteral("35")},
                                               {QStringLiteral("idCidade"), QStringLiteral("50308")}});
        login::session() = login::Session();
        login::session().systemName = QStringLiteral("NFe");
        nucleo().SetUserName(QStringLiteral("MARIA"));
        m_log = std::make_unique<TdtmSistema>(nucleo());
        m_dm = std::make_unique<nfe::TdmNFe>();
        m_dm->CreateTempItems();
        m_console = std::make_unique<nfe::NFeConsole>(nucleo(), *m_dm, *m_log);
        m_console->accessDialog = [this](int mode, const QString& key) {
            m_requests << QString::number(mode) + QLatin1Char(' ') + key;
            login::session().authoriserName = QStringLiteral("SUPERVISOR");
            return m_grant;
        };
        m_console->LoadSettings();
        m_entry = std::make_unique<nfe::NFeEntry>(*m_console);
    }

    void TearDown() override
    {
        m_entry.reset();
        m_console.reset();
        m_dm.reset();
        m_log.reset();
        BackOfficeTest::TearDown();
    }

    // A stored note of the issuer (production, series 001).
    void storedNote(const QString& number, const QDate& day, const QString& situation = QStringLiteral("VALIDADA"),
                    const QString& issuer = issuerCnpj(), const QString& environment = QStringLiteral("PRODUÇÃO"))
    {
        insertRow(QStringLiteral("tbNFe"), {{QStringLiteral("Doc_Emit"), issuer},
                                            {QStringLiteral("Amb_NFe"), environment},
                                            {QStringLiteral("Ser_NFe"), QStringLiteral("001")},
                                            {QStringLiteral("Num_NFe"), number},
                                            {QStringLiteral("Emt_NFe"), QDateTime(day, QTime(0, 0))},
                                            {QStringLiteral("Sit_NFe"), situation},
                                            {QStringLiteral("Num_Doc"), QStringLiteral("000123")},
                                            {QStringLiteral("Tip_Doc"), QStringLiteral("V")},
                                            {QStringLiteral("Tip_NFe"), QStringLiteral("NORMAL")},
                                            {QStringLiteral("Fin_NFe"), QStringLiteral("NORMAL")},
                                            {QStringLiteral("Alq_NFe"), QStringLiteral("T")},
                                            {QStringLiteral("CFOP_NFe"), QStringLiteral("5102")},
                                            {QStringLiteral("Dst_NFe"), QStringLiteral("0100000042")},
                                            {QStringLiteral("UF_Dest"), QStringLiteral("SP")},
                                            {QStringLiteral("DOC_Dest"), QStringLiteral("12345678909")},
                                            {QStringLiteral("Total_Produtos"), Money::fromUnits(100).toDb()},
                                            {QStringLiteral("Desconto"), Money::fromUnits(5).toDb()},
                                            {QStringLiteral("Total_Nota"), Money::fromUnits(95).toDb()}});
        insertRow(QStringLiteral("tbNFeItem"), {{QStringLiteral("Doc_Emit"), issuer},
                                                {QStringLiteral("Amb_NFe"), environment},
                                                {QStringLiteral("Ser_NFe"), QStringLiteral("001")},
                                                {QStringLiteral("Num_NFe"), number},
                                                {QStringLiteral("Item"), 1},
                                                {QStringLiteral("Codigo"), QStringLiteral("P1")},
                                                {QStringLiteral("Barras"), QStringLiteral("")},
                                                {QStringLiteral("Und"), QStringLiteral("UN")},
                                                {QStringLiteral("TpDesc"), QStringLiteral("P")}});
    }

    static nfe::TempItem handItem(int n, const char* qtd, const char* valor) { return nfetest::handItem(n, qtd, valor); }

    int auditRows(const QString& operation)
    {
        return value(QStringLiteral("select count(*) from tbLogSystem where Operacao = ?"), {operation}).toInt();
    }

    std::unique_ptr<TdtmSistema> m_log;
    std::unique_ptr<nfe::TdmNFe> m_dm;
    std::unique_ptr<nfe::NFeConsole> m_console;
    std::unique_ptr<nfe::NFeEntry> m_entry;
    bool m_grant = false;
    QStringList m_requests;
};
