#pragma once
// dmProd: the datasets of the clothing catalogue screens: the lines being
// edited, the models of a line, the sizes of a model with their stock in one
// store, and the lists of brands, departments, sectors and companies. Each
// program creates one at start-up and keeps it for its run.
//
// The clothing edition's build hides inactive models ("*" first in the
// reference) and sizes ("*" first in Codtam) and orders the models by
// reference, colour and material; the other programs' build lists them all,
// the models by code and reference.

#include "core/Dataset.h"

#include <functional>

class TDmProd : public DataModule {
    Q_OBJECT
public:
    enum class Build { Clothing, Shared };
    explicit TDmProd(Build build = Build::Clothing, QObject* parent = nullptr);

    Build build() const { return m_build; }

    // Datasets by name: "tblinha", "sp_PesqModelo" (:CodLin),
    // "sp_PesqProdto" (:Codloj, :Codmod; the stock row's columns and the
    // product row's, each named once: the size is the product's), "qrMarcas",
    // "sqlMarca", "sqlsegmento", "QGrupo", "sp_PesqCodigoEstoq" (:Codprd, an
    // internal code, :Loja), "qrEmpresas", "qrExisteEmpresa".

    // The model list's current row (-1: none). Every move, the opening
    // included, runs the hook (the catalogue routines reopen the sizes of
    // the model there).
    int currentModel() const { return m_currentModel; }
    void sp_PesqModeloAfterScroll(int row);
    std::function<void(const QString& modelCode)> modelScrolled;

    // True when at least one company is registered.
    bool HasAnyCompany();

private:
    Build m_build;
    int m_currentModel = -1;
};
