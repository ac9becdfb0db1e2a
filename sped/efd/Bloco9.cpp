/*
 * Writes block 9 from records filled in by the caller, keeping only the block's own line count
 * itself; the calls must run in the order 9001, 9900, 9990.
 */
#include "sped/efd/Bloco9.h"

namespace sped {

TBloco_9::TBloco_9() { createAll(); }
TBloco_9::~TBloco_9() = default;

void TBloco_9::createAll()
{
    m_9001 = std::make_unique<TRegistro9001>();
    m_9900 = std::make_unique<TRegistro9900List>();
    m_9990 = std::make_unique<TRegistro9990>();
    m_9999 = std::make_unique<TRegistro9999>();
}

void TBloco_9::ResetRecords()
{
    m_9001.reset();
    m_9900.reset();
    m_9990.reset();
    m_9999.reset();
    ClearBuffer();
    createAll();
}

void TBloco_9::WriteRegistro9001()
{
    Line("9001");
    fI(m_9001->IND_MOV);
    Commit();
    ++m_9990->QTD_LIN_9;
}

void TBloco_9::WriteRegistro9900()
{
    for (const TRegistro9900& r : *m_9900) {
        Line("9900");
        fT(r.REG_BLC);
        fI(r.QTD_REG_BLC);
        Commit();
    }
    // The 2 counts the 9990 and 9999 lines in advance: after 9001, five 9900 records give 1 + 5 +
    // 2 = 8.
    m_9990->QTD_LIN_9 += m_9900->Count() + 2;
}

void TBloco_9::WriteRegistro9990()
{
    Line("9990");
    fI(m_9990->QTD_LIN_9);
    Commit();
}

void TBloco_9::WriteRegistro9999()
{
    Line("9999");
    fI(m_9999->QTD_LIN);
    Commit();
}

} // namespace sped
