#pragma once

#include <QLibrary>
#include <QString>
#include <QStringList>

// A shared library loaded at its first use, not at the program's start: every
// library the program is linked with, and all those it needs, is loaded and
// bound before main, ahead of the sign-in window.
class OnDemandLibrary {
public:
    OnDemandLibrary(const QString& name, int major) : m_library(name, major) { m_library.load(); }

    // Points `into` at the library's function `symbol`; nullptr when it is missing.
    template <typename F>
    void resolve(F*& into, const char* symbol)
    {
        into = m_library.isLoaded() ? reinterpret_cast<F*>(m_library.resolve(symbol)) : nullptr;
        if (m_library.isLoaded() && !into)
            m_missing << QString::fromLatin1(symbol);
    }

    // Empty when the library and every function asked for were found.
    QString error() const
    {
        if (!m_library.isLoaded())
            return m_library.errorString();
        return m_missing.isEmpty() ? QString()
                                   : QStringLiteral("%1: %2 não encontrado").arg(m_library.fileName(), m_missing.join(u", "));
    }

private:
    QLibrary m_library;
    QStringList m_missing;
};
