#pragma once
// dmVestrane: the sales analysis of products by model, size, colour, store
// and salesperson (the routines of the clothing analyses, reached by name),
// the store list a screen chooses a store from, and the sales total of a
// store in a period. The ranking screens open its datasets and show them.
// The start-up makes the program's one module; the screens reach it through
// instance().

#include "core/Dataset.h"
#include "core/Money.h"

#include <QDate>
#include <QString>

class TNucleo;

class TdmVestrane : public DataModule {
    Q_OBJECT
public:
    explicit TdmVestrane(TNucleo& nucleo, QObject* parent = nullptr);
    ~TdmVestrane() override;
    // The program's module: the one made last and still alive (none before
    // the start-up made it).
    static TdmVestrane* instance();

    // Datasets by name, each opened with its routine's parameters:
    // "sp_Analisa_Modelo_Produtos" (sp_Analisa_Modelo_Vestrane),
    // "sp_Analisa_Grade_Produtos" (sp_Analisa_Grade_Vestrane),
    // "sp_Analisa_Cor_Produtos" (Sp_Analisa_Cor_Produtos_Vestrane),
    // "sp_Analisa_Loja_Produtos" (sp_Analisa_Loja_Vestrane),
    // "sp_Analisa_Vendedor_Produtos" (sp_Analisa_Vendedor_Vestrane),
    // "sp_Analisa_Produtos" (sp_Analisa_Produtos_Vestrane); and "qrLojas":
    // Codemp, Nomfan and Estabelecimento (Codemp + "-" + Nomfan) of every
    // company, by Codemp.

    // The display masks of sp_Analisa_Produtos' columns.
    static QString DisplayMask(const QString& column);

    // What the issued sales of the period were paid, change deducted: the
    // payment lines (paid above the change) of the documents of status 1,
    // issued and not cancelled, dated from the first day to the whole of the
    // last. A store code from "01" on is that store; an empty code or "00"
    // every store. 0 when there is nothing, or on any failure.
    Money Total_Venda_Estabelecimento(const QString& store, const QDate& from, const QDate& to);

private:
    TNucleo& m_nucleo;
};
