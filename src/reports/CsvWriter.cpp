#include "reports/CsvWriter.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Why a file could not be made, in the user's words where we know them.
QString creationFailure(const QFile& file, const QString& path)
{
    const QFileInfo folder(QFileInfo(path).path());
    if (!folder.isDir())
        return QStringLiteral("a pasta %1 não existe.").arg(QDir::toNativeSeparators(folder.filePath()));
    return file.errorString();
}

} // namespace

CsvWriter::CsvWriter(const QString& path) : m_file(path)
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw CsvFileError(QStringLiteral("Não foi possível criar o arquivo %1: %2")
                               .arg(QDir::toNativeSeparators(path), creationFailure(m_file, path)));
    m_buffer.reserve(kBufferSize);
    m_buffer.append("\xEF\xBB\xBF");
}

CsvWriter::~CsvWriter()
{
    if (!m_file.isOpen())
        return;
    // What was given is kept as far as the disk takes it; the error that got
    // us here is the one the user sees.
    m_file.write(m_buffer);
    m_file.close();
}

void CsvWriter::writeLine(QStringView line)
{
    m_buffer.append(line.toUtf8());
    m_buffer.append("\r\n", 2);
    if (m_buffer.size() >= kBufferSize)
        flush();
}

void CsvWriter::flush()
{
    if (m_buffer.isEmpty())
        return;
    const qint64 written = m_file.write(m_buffer);
    if (written != m_buffer.size()) {
        // What went out stays out; the rest is what the destructor tries once more.
        if (written > 0)
            m_buffer.remove(0, qsizetype(written));
        throw CsvFileError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                               .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString()));
    }
    m_buffer.resize(0); // keeps its room for the next 64 KB
}

void CsvWriter::close()
{
    flush();
    m_file.close();
}
