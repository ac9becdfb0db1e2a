/*
 * Gives each test a registered touch session on top of the attendance fixture, with the touch
 * rules, a reset sale, a salesperson and no texts left in the responder. SetUp registers the
 * session before it builds the rules, because they take its number, and the helpers key codes and
 * read Orc2 through that session.
 */
#pragma once
// The touch attendance's rules over a complete database: the attendance
// fixture with a touch ("RVX") session, its rules and a salesperson.

#include "attendance/tactivo/TouchSaleRules.h"
#include "attendance/tests/AttendanceFixture.h"

class TactivoTest : public AttendanceTest {
protected:
    void SetUp() override
    {
        AttendanceTest::SetUp();
        // A fatal failure only leaves the base SetUp, so it is asked for before the base's members
        // are dereferenced.
        if (HasFatalFailure())
            return;
        m_touchSession = worksessions::Register(db(), u"RVX"_s, u"01"_s, u"TACTIVO"_s);
        m_touch = std::make_unique<tactivo::TouchSaleRules>(nucleo(), *m_log, *m_venda, *m_produto, *m_carts, *m_empresa, *m_fiscal,
                                                            *m_clientes, *m_finance, m_touchSession);
        m_touch->rules().lines().requestAccess = [](int, int, const QString&) { return true; };
        m_touch->rules().ResetSale();
        m_touch->state().salespersonCode = u"00001"_s;
        responder->clear();
    }
    void TearDown() override
    {
        // Built from the base fixture's objects, so it goes before them.
        m_touch.reset();
        AttendanceTest::TearDown();
    }
    void key(const QString& code) { m_touch->rules().entry().CodeBoxEnter(code); }
    QuoteLine touchLine(const QString& codprd)
    {
        m_touch->rules().lines().OpenCartLines();
        const int i = m_touch->rules().lines().find(codprd);
        // A missing product gives an empty line instead of an index of -1.
        return i >= 0 ? m_touch->rules().lines().lines().at(i) : QuoteLine();
    }
    int touchLines() { return count(u"Orc2"_s, u"Terminal = ? AND Sessao = ?"_s, {u"01"_s, m_touchSession}); }

    QString m_touchSession;
    std::unique_ptr<tactivo::TouchSaleRules> m_touch;
};
