#pragma once
// The failure every operation of the slip component raises: a message in the
// system's own words, shown by the caller as it stands.

#include <QString>

#include <stdexcept>

namespace boleto {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace boleto
