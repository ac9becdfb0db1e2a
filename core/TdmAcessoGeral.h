#pragma once
// TdmAcessoGeral carries no datasets; the start-up creates it for the
// modules that expect it.

#include "core/Dataset.h"

class TdmAcessoGeral : public DataModule {
    Q_OBJECT
public:
    explicit TdmAcessoGeral(QObject* parent = nullptr);
};
