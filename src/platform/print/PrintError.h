#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// A printout that did not reach its printer or port. The message is meant for
// the user and already says what failed.
class PrintError : public std::exception {
public:
    explicit PrintError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const char* what() const noexcept override { return m_utf8.constData(); }
    const QString& message() const { return m_message; }

private:
    QString m_message;
    QByteArray m_utf8;
};
