#pragma once
// The products of a model in a store (sp_PesqProdto): every stock row of
// the store joined with its product, by size and bar code, the last row
// current, as the clothing screens show a model's grid.

#include "core/RowSet.h"

#include <QString>

class TNucleo;

// The model selected in the model search and the workstation's store
// (idEstoqueAcabado).
RowSet OpenModelProducts(TNucleo& nucleo, const QString& model, const QString& store);
