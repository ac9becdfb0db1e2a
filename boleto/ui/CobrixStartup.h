#pragma once
// The start of the slip program cobrix: the core object in start-up mode 5,
// the connection for the module "GeraBoleto", the server date, the slip
// settings and the company, the logo folder ([Boleto] DirLogo of config.ini,
// default the program's folder + "Logo") and the main window "Gera Boleto".

#include <memory>

class TNucleo;

namespace boleto {
class SlipProgram;
}

namespace boletoui {

class TfrmGeraBoleto;

class CobrixStartup {
public:
    explicit CobrixStartup(TNucleo& nucleo);
    ~CobrixStartup();

    // False when the program ends (no connection).
    bool Run();

    boleto::SlipProgram& program() { return *m_program; }
    TfrmGeraBoleto& window() { return *m_window; }

private:
    TNucleo& m_nucleo;
    std::unique_ptr<boleto::SlipProgram> m_program;
    std::unique_ptr<TfrmGeraBoleto> m_window;
};

} // namespace boletoui
