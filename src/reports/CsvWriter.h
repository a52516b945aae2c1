#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringView>

#include <stdexcept>

// A file that could not be created or written; its text names the file and why.
class CsvFileError : public std::runtime_error {
public:
    explicit CsvFileError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// A CSV file written line by line through a buffer of its own: UTF-8 with the
// byte-order mark first, every line ended by CR LF, the buffer written out
// each time it fills, so the file is never held whole in memory. A writer
// dropped before close() (an error on the way) leaves on disk what it was
// given, as far as the disk took it.
class CsvWriter {
public:
    static constexpr qsizetype kBufferSize = 64 * 1024;

    // Creates the file anew (an existing one is replaced); throws CsvFileError.
    explicit CsvWriter(const QString& path);
    ~CsvWriter();
    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;

    // One line, without its ending.
    void writeLine(QStringView line);
    // Writes out what is buffered and closes the file; throws CsvFileError.
    void close();

private:
    void flush();

    QFile m_file;
    QByteArray m_buffer;
};
