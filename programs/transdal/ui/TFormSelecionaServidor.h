#pragma once
// The data-movement program's server choice: when config.ini names no
// database server, the user picks one of the local list Servers by name, in
// the program's own window. Enter takes the current row: its server and
// database, and its branch as the program's own company code; Escape closes
// without a choice. The list and the choice are the suite's branch picker's.

#include "core/ui/TfrmSelecionaFilial.h"

namespace transdalui {

class TFormSelecionaServidor : public TfrmSelecionaFilial {
public:
    explicit TFormSelecionaServidor(TNucleo& nucleo, QWidget* parent = nullptr);
};

// Installs the dialog as the start-up connection's branch picker.
void installServerChoice();

} // namespace transdalui
