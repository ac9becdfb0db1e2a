#pragma once
// The kiosk program raruv: the price check as the program's only window.
// Its set-up runs before the window is shown: the system name "RARUV",
// program kind 5, the connection ("Raruv"), the server date and the
// workstation's parameter row, the database build against the program's
// version, the error handler and the store parameter. A failure ends the
// program after its message.

#include <memory>

class TNucleo;
class TdtmSistema;
class TfrmRaruv;
namespace errors {
class ErrorHandler;
}

class RaruvStartup {
public:
    explicit RaruvStartup(TNucleo& nucleo);
    ~RaruvStartup();

    enum class Stop { None, Connection, Version, Store };
    // False when the program ends (stopped() says why).
    bool Run();
    Stop stopped() const { return m_stop; }
    TfrmRaruv* window() const { return m_window.get(); }

    static constexpr int kProgramKind = 5;

private:
    bool stop(Stop s);
    TNucleo& m_nucleo;
    Stop m_stop = Stop::None;
    std::unique_ptr<TdtmSistema> m_log;
    std::unique_ptr<errors::ErrorHandler> m_errors;
    std::unique_ptr<TfrmRaruv> m_window;
};
