#pragma once
// The auxiliary registers' module: the lookup datasets of payment forms,
// credit types, fiscal codes, groups, segments, sale plans, price tables,
// states and cities, and the price-table and card-payment rules.
//
// The highest codes the register forms number from are handed out here
// under a counter lock (counters::reserveNext, one counter per table), so
// two workstations filling a form at the same time never get one code.

#include "core/Dataset.h"

#include <QVariant>

class TdmAuxiliares : public DataModule {
    Q_OBJECT
public:
    explicit TdmAuxiliares(QObject* parent = nullptr);

    // 1 on an empty tbTabelaPreco, else the highest idTabela + 1; the number is
    // reserved on the counter "tbTabelaPreco", so a second workstation
    // filling its form at the same time gets the next one.
    int NextPriceTableId();
    // The next code of a register, one past the highest numeric code of the
    // table and the last one handed out (reserved like NextPriceTableId):
    // credit types (Tipcrd.Codtip), groups (Grupos.Codgrp), segments
    // (Segmento.Codseg) and sale plans (tbPlanosdeVenda.CodPlano). Codes
    // that are not all digits are not counted.
    int NextCreditTypeCode();
    int NextGroupCode();
    int NextSegmentCode();
    int NextSalesPlanCode();

    // Every payment form of the credit type gets the card-terminal flag;
    // the number of forms changed.
    int AtualizarTEF(bool flag, int creditType);
    int AtualizarTEF(bool flag, const QString& creditType);

    // A price-table row before it is posted: name upper-cased, an empty or 0
    // id gets NextPriceTableId, a null password flag false, a null margin 0.
    struct PriceTableRow {
        QVariant idTabela;
        QString nomeTabela;
        QVariant SenhaTabela;
        QVariant MargemTabela;
    };
    void tbTabPrecoBeforePost(PriceTableRow& row);

private:
    int reserve(const QString& table, const QString& column, bool textCode);
};
