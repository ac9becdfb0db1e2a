#pragma once
// The record of the calls made into a maker's library layer: the function
// name and each argument as the text it was given (numbers as decimals).

#include <QString>
#include <QStringList>

#include <vector>

struct MakerCall {
    QString function;
    QStringList args;
    bool operator==(const MakerCall&) const = default;
};

class MakerCallLog {
public:
    void add(const QString& function, const QStringList& args = {}) { m_calls.push_back({function, args}); }
    const std::vector<MakerCall>& calls() const { return m_calls; }
    QStringList names() const
    {
        QStringList n;
        for (const MakerCall& c : m_calls)
            n << c.function;
        return n;
    }
    void clear() { m_calls.clear(); }

private:
    std::vector<MakerCall> m_calls;
};
