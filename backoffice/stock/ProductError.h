#pragma once

#include <QString>

#include <stdexcept>

// A request the product module refuses (a code in use, an unknown product,
// a store pattern where a store is needed, a text that is no number);
// nothing of it was written.
class ProductError : public std::runtime_error {
public:
    explicit ProductError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};
