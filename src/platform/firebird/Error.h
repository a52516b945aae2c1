#pragma once

#include <QString>

#include <exception>
#include <vector>

namespace fb {

// A database error with the engine's own text and codes.
class Error : public std::exception {
public:
    explicit Error(QString message, std::vector<long> gdsCodes = {}, int sqlCode = 0)
        : m_message(std::move(message)), m_codes(std::move(gdsCodes)), m_sqlCode(sqlCode),
          m_utf8(m_message.toUtf8()) {}

    const char* what() const noexcept override { return m_utf8.constData(); }
    const QString& message() const { return m_message; }
    long gdsCode() const { return m_codes.empty() ? 0 : m_codes.front(); }
    const std::vector<long>& gdsCodes() const { return m_codes; }
    int sqlCode() const { return m_sqlCode; }
    bool hasCode(long code) const
    {
        for (long c : m_codes)
            if (c == code)
                return true;
        return false;
    }

    // Another transaction changed or locked the same row.
    bool isUpdateConflict() const;
    // A wait for another transaction's lock ran out of time.
    bool isLockTimeout() const;
    // Worth running the whole transaction again.
    bool isTransient() const { return isUpdateConflict() || isLockTimeout(); }
    bool isUniqueViolation() const;
    // The attachment is gone: the server stopped, the network broke or the
    // database was shut down. The connection makes a new one on its next use.
    bool isConnectionLost() const;
    // No server answered at the address.
    bool isUnreachable() const;
    // The server refused the user name or the password.
    bool isLoginRefused() const;

    // The commit was sent and its answer lost with the connection: the
    // transaction may or may not be stored, and only a look at the database
    // can tell.
    bool commitOutcomeUnknown() const { return m_commitUnknown; }
    void setCommitOutcomeUnknown() { m_commitUnknown = true; }

private:
    QString m_message;
    std::vector<long> m_codes;
    int m_sqlCode;
    QByteArray m_utf8;
    bool m_commitUnknown = false;
};

} // namespace fb
