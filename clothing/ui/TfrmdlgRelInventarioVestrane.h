#pragma once
// The clothing edition's build of "INVENTÁRIO DE PRODUTOS": the shared
// dialog with a second grouping box "Por Referência" (ticking it unticks
// "Por Linha"; both ticked give two summaries), every filter passed on, the
// fiscal book without the Sintegra file, and the edition's layouts.

#include "backoffice/reports/lists/ui/ListDialogs.h"

#include <functional>

namespace report {
struct Document;
}

class TfrmdlgRelInventarioVestrane : public TfrmdlgRelInventario {
    Q_OBJECT
public:
    explicit TfrmdlgRelInventarioVestrane(TNucleo& nucleo, QWidget* parent = nullptr);

    QCheckBox* cbRef = nullptr;
    // "&OK": the report the dialog asks for; the dialog stays open.
    void btnOkClick();
    void cbRefClick();

    // The preview of each printout, the printer chosen first (tests replace it).
    std::function<void(const report::Document& doc, const QString& layout)> preview;

private:
    TNucleo& m_nucleoRef;
};
