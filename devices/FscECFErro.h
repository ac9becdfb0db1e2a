#pragma once
// Failures of every fiscal-printer operation. Texts are in Portuguese and
// carry the printer's own error code where the printer reported one.

#include <QString>

#include <stdexcept>

class EFscECFErro : public std::runtime_error {
public:
    explicit EFscECFErro(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& Message() const { return m_message; }

private:
    QString m_message;
};

// The operation is not possible or was refused.
class EFscECFCMDInvalido : public EFscECFErro { public: using EFscECFErro::EFscECFErro; };
// No line, no way to send, or the printer answered with an error.
class EFscECFSemResposta : public EFscECFErro { public: using EFscECFErro::EFscECFErro; };
// Paper out.
class EFscECFSemPapel : public EFscECFErro { public: using EFscECFErro::EFscECFErro; };
// No answer in time.
class EFscECFTimeOut : public EFscECFErro { public: using EFscECFErro::EFscECFErro; };
// The component or the port is not active.
class EFscECFNaoInicializado : public EFscECFErro { public: using EFscECFErro::EFscECFErro; };
// A command is already waiting for its answer.
class EFscECFOcupado : public EFscECFErro { public: using EFscECFErro::EFscECFErro; };
