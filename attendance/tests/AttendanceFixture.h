/*
 * Sets up the rule objects of the attendance on the base fixture's database, so that a test can
 * key codes and read the resulting rows back. SetUp writes parameters and register rows, registers
 * a work session, builds the data objects and last the screen rules over them; TearDown undoes
 * this from the other end. Tests seed goods with product(), key codes with enter() and check the
 * outcome with lineOf() and lines(). Rights asked by the cart lines are noted in m_rights and
 * answered with m_grant.
 */
#pragma once
// The attendance's rules over a complete database: store "01", terminal
// "01", the sale nature 5102 and a session of the attendance program, with
// the rule objects of its main screen.

#include "attendance/AttendanceScreenRules.h"
#include "attendance/AttendanceSettings.h"
#include "backoffice/registers/Tdm2.h"
#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/TdtmEmpresa.h"
#include "backoffice/sales/TdtmFiscal.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/general/WorkSessions.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/IniFile.h"
#include "core/TdtmSistema.h"
#include "core/access/LoginSession.h"
#include "pos/ScaleReading.h"
#include "pos/tests/ScriptedScale.h"
#include "pos/tests/TillTestSupport.h"
#include "schema/procedures/Procedures.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace attendance;

// Inline, so a file that includes this header uses the helpers without naming the namespace.
inline namespace attendancetesting {

inline Money units(int n) { return Money::fromUnits(n); }
inline Money cents(int n) { return Money::fromCents(n); }

// A counter scale that answers the readings it was given, then nothing.
using FakeScale = ScriptedScale;

} // namespace attendancetesting

class AttendanceTest : public TillTest {
protected:
    void SetUp() override
    {
        TillTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function; without this check
        // the code below would run on a half-built base.
        if (HasFatalFailure())
            return;
        schema::procedures::installCaller();
        setParameter(u"terminal"_s, u"01"_s);
        setParameter(u"idEstoqueAcabado"_s, u"01"_s);
        setParameter(u"GeralBalancaTruncarValor"_s, 0);
        // Keying a code again adds to its line. A test that wants one line for each reading sets
        // this to 0 later.
        setParameter(u"acumulativoItem"_s, 1);
        setParameter(u"pesqProdResumido"_s, 1);
        setParameter(u"permiteEstoqueNegativo"_s, 0);
        // Four digits of product code in a scale label: "2012300025005" reads as 2, 0123, 0002500
        // and the check digit 5.
        setParameter(u"GeralBalancaCodigoComprimento"_s, 4);
        setParameter(u"GeralBalancaCodigoDado"_s, 0);
        setParameter(u"GeralBalancaModelo"_s, 0);
        setParameter(u"checkoutCFOP"_s, u"5102"_s);
        setParameter(u"modoCheckOut"_s, 0);
        setParameter(u"modoCaixa"_s, 0);
        insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Nomfan"_s, u"LOJA CENTRO"_s}, {u"AliqFidelidade"_s, units(0).toDb()}});
        // Removes a 5102 row that may already be there, so that the one inserted next is the only
        // one.
        sql(u"delete from Natureza where CFOP = '5102'"_s);
        insertRow(u"Natureza"_s, {{u"CFOP"_s, u"5102"_s}, {u"natureza"_s, u"VENDA"_s}, {u"TIPO"_s, u"S"_s}, {u"BAIXAESTOQ"_s, 1}});
        insertRow(u"Marcas"_s, {{u"Codmar"_s, u"001"_s}, {u"Descri"_s, u"BOA"_s}});
        login::session().systemName = u"ATENDIMENTO"_s;
        login::session().authoriserDiscountLimit = units(100);
        // Assigns fresh settings over the shared instance, so that nothing an earlier test changed
        // there reaches this one.
        AttendanceSettings::instance() = AttendanceSettings();
        // The id returned marks this session's rows in the work tables. It has to exist before the
        // rules are built, since they receive it in their constructor.
        m_session = worksessions::Register(db(), u"ATD"_s, u"01"_s, u"ATENDIMENTO"_s);
        m_log = std::make_unique<TdtmSistema>(nucleo());
        m_venda = std::make_unique<TdtmVenda>(nucleo());
        m_produto = std::make_unique<TdtmProduto>(nucleo());
        m_carts = std::make_unique<Tdm2>(nucleo());
        m_empresa = std::make_unique<TdtmEmpresa>(nucleo());
        m_fiscal = std::make_unique<TdtmFiscal>(nucleo());
        m_clientes = std::make_unique<Tdmclientes>(nucleo());
        // Built last because it is given the objects above by dereferencing their pointers;
        // m_finance comes from the base fixture.
        m_rules = std::make_unique<AttendanceScreenRules>(nucleo(), *m_log, *m_venda, *m_produto, *m_carts, *m_empresa, *m_fiscal,
                                                          *m_clientes, *m_finance, m_session);
        // Replaces the supervisor's prompt. m_grant is read at each call, so a test can grant one
        // request and refuse the next.
        m_rules->lines().requestAccess = [this](int, int, const QString& right) {
            m_rights << right;
            return m_grant;
        };
        m_rules->ResetSale();
        // Drops messages told during the set-up, because many tests compare the whole list of
        // texts.
        responder->clear();
    }
    void TearDown() override
    {
        // The rules go first, as they were built over the objects released below; the base comes
        // last, as all of them were built over its nucleo().
        m_rules.reset();
        m_clientes.reset();
        m_fiscal.reset();
        m_empresa.reset();
        m_carts.reset();
        m_produto.reset();
        m_venda.reset();
        m_log.reset();
        TillTest::TearDown();
    }

    // A product of store "01": its line, register and stock row with the
    // three prices.
    void product(const QString& code, Money retail, Money wholesale, Money special, Money stock, const QVariantMap& extra = {})
    {
        // Line and product share one code here, and the brand is the "001" that SetUp inserted.
        insertRow(u"Linhas"_s, {{u"Codlin"_s, code}, {u"Codprd"_s, code}, {u"Nomlin"_s, u"PRODUTO "_s + code}, {u"Und"_s, u"UN"_s},
                                {u"Codmar"_s, u"001"_s}});
        // A maximum discount of 50 % by default: a retail price of 10,00 has a minimum of 5,00.
        QVariantMap p{{u"Codprd"_s, code}, {u"Codlin"_s, code}, {u"Cod_Produto"_s, code}, {u"DescMaximo"_s, units(50).toDb()}};
        // Runs after the defaults, so an extra value replaces the default of the same key, as with
        // a DescMaximo of 10. Keys are case-sensitive: another spelling would add a second entry
        // for the column.
        for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
            p.insert(it.key(), it.value());
        insertRow(u"Prodto"_s, p);
        // The three prices feed the tables VAREJO, ATACADO and ESPECIAL, in this order.
        insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, code}, {u"Cod_Produto"_s, code}, {u"Atual"_s, stock.toDb()},
                               {u"PrecoVenda"_s, retail.toDb()}, {u"PrecoVenda2"_s, wholesale.toDb()},
                               {u"PrecoVenda3"_s, special.toDb()}, {u"PrecoCompra"_s, units(1).toDb()}});
    }
    // Reopens the cart lines before searching, so the answer comes from what was posted. A code
    // without a line gives a default QuoteLine, which tests recognise by its item 0.
    QuoteLine lineOf(const QString& codprd)
    {
        m_rules->lines().OpenCartLines();
        const int i = m_rules->lines().find(codprd);
        return i >= 0 ? m_rules->lines().lines().at(i) : QuoteLine();
    }
    int lines(const QString& session) { return count(u"Orc2"_s, u"Sessao = ?"_s, {session}); }
    // Takes the path of the code box, where a code keyed while no salesperson is set is taken as
    // the salesperson's. Tests about items therefore set salespersonCode first.
    void enter(const QString& code) { m_rules->entry().CodeBoxEnter(code); }

    QString m_session;
    std::unique_ptr<TdtmSistema> m_log;
    std::unique_ptr<TdtmVenda> m_venda;
    std::unique_ptr<TdtmProduto> m_produto;
    std::unique_ptr<Tdm2> m_carts;
    std::unique_ptr<TdtmEmpresa> m_empresa;
    std::unique_ptr<TdtmFiscal> m_fiscal;
    std::unique_ptr<Tdmclientes> m_clientes;
    std::unique_ptr<AttendanceScreenRules> m_rules;
    // Rights in the order asked; still empty when no rule needed the supervisor.
    QStringList m_rights;
    bool m_grant = true;
};

