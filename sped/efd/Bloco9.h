#pragma once
// Block 9 of the EFD ICMS/IPI file: one 9900 line per register present
// with its number of lines, the block's line count (9990) and the file's
// (9999).

#include "sped/efd/FscEFDBlocos.h"

namespace sped {

struct TRegistro9001 : TOpenBlocos {
    TRegistro9001() { IND_MOV = imComDados; }
};

struct TRegistro9900 {
    QString REG_BLC;
    int QTD_REG_BLC = 0;
};
class TRegistro9900List : public TRegistroList<TRegistro9900> {
public:
    TRegistro9900* AddRegistro9900() { return New(); }
};

struct TRegistro9990 {
    int QTD_LIN_9 = 0;
};
struct TRegistro9999 {
    int QTD_LIN = 0;
};

class TBloco_9 : public TFscSPED {
public:
    TBloco_9();
    ~TBloco_9() override;

    TRegistro9001* Registro9001() const { return m_9001.get(); }
    TRegistro9900List* Registro9900() const { return m_9900.get(); }
    TRegistro9990* Registro9990() const { return m_9990.get(); }
    TRegistro9999* Registro9999() const { return m_9999.get(); }

    void WriteRegistro9001();
    void WriteRegistro9900();
    void WriteRegistro9990();
    void WriteRegistro9999();
    void ResetRecords() override;

private:
    void createAll();

    std::unique_ptr<TRegistro9001> m_9001;
    std::unique_ptr<TRegistro9900List> m_9900;
    std::unique_ptr<TRegistro9990> m_9990;
    std::unique_ptr<TRegistro9999> m_9999;
};

} // namespace sped
