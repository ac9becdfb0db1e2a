#pragma once
// The register of remittance numbers: a small text file holding, for each
// bank and beneficiary account, the last remittance number written. Banks
// refuse a remittance whose number they have already received, so a number
// is never written twice. The register is locked while a remittance is
// checked and written, so two programs on the machine never take the same
// number.
//
// File format: one line per account, "key=number", UTF-8.

#include <QLockFile>
#include <QMap>
#include <QString>

#include <cstdint>
#include <memory>

namespace boleto {

class RemittanceRegister {
public:
    // Opens and locks the register; creates its folder when missing. Throws
    // boleto::Error when the lock cannot be taken or the file read.
    explicit RemittanceRegister(const QString& path);
    ~RemittanceRegister();

    // 0 when the account has no remittance yet.
    int64_t Last(const QString& key) const;
    // Stores the number as the account's last; throws boleto::Error when the
    // file cannot be written.
    void Record(const QString& key, int64_t number);

    // Reads the last number without taking the lock.
    static int64_t Peek(const QString& path, const QString& key);

private:
    static QMap<QString, int64_t> Read(const QString& path);

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    QMap<QString, int64_t> m_entries;
};

} // namespace boleto
