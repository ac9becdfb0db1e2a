#pragma once
// The accounts module: the listings of receivable titles and instalments,
// payables, bank slips, salespeople, banks and suppliers (and the older
// purchase entries and districts) that the finance and till screens open by
// name with their parameters. Periods are bound
// dates (the whole of the last day is read); the text filters named
// "patterns" are LIKE patterns ("%" for all).

#include "core/Dataset.h"

class TdmContas : public DataModule {
    Q_OBJECT
public:
    explicit TdmContas(QObject* parent = nullptr);
};
