/*
 * Gives each test a console and an entry form working on the database that the base fixture opens.
 * They are built as a chain: the console takes the data module and the log module, and the entry
 * form takes the console, so they are created in that order and released in the reverse one. A
 * test decides through m_grant whether the access dialog gives the right, and reads from
 * m_requests what was asked for.
 */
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
#include "nfe/tests/NFeRows.h"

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
        nfetest::insertIssuerCompany(db());
        // The login session outlives a test, so it starts blank here; otherwise the authoriser
        // named in an earlier test would still be set.
        login::session() = login::Session();
        login::session().systemName = QStringLiteral("NFe");
        nucleo().SetUserName(QStringLiteral("MARIA"));
        m_log = std::make_unique<TdtmSistema>(nucleo());
        m_dm = std::make_unique<nfe::TdmNFe>();
        m_dm->CreateTempItems();
        m_console = std::make_unique<nfe::NFeConsole>(nucleo(), *m_dm, *m_log);
        // The dialog reads m_grant when it is called, so a test can change the answer between two
        // operations. The authoriser's name is set even when the answer is no.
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
        nfetest::insertStoredNote(db(), number, day, situation, issuer, environment);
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
