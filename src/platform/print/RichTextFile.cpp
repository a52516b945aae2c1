/*
 * Builds an RTF document in memory from plain lines, one paragraph per line, and saves it to a
 * file in one step. The font name and the lines go through the same escaping, since a stray brace
 * or backslash would be read as markup.
 */
#include "platform/print/RichTextFile.h"

#include "platform/text/Cp1252.h"

#include <QSaveFile>

namespace {

void appendEscaped(QByteArray& out, const QString& text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u < 0x20 || u == 0x7F) {
            // control bytes for printers mean nothing in a document
        } else if (u < 0x80) {
            out += char(u);
        } else {
            // A real question mark is below 0x80 and was written above, so "?" here stands for a
            // character without a code. "é" becomes \'e9.
            const QByteArray ansi = encodeCp1252(QString(c));
            if (ansi != "?")
                out += "\\'" + QByteArray::number(uchar(ansi[0]), 16).rightJustified(2, '0');
            else // beyond the code page: the Unicode form, '?' for old readers
                out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
}

} // namespace

QByteArray plainTextToRtf(const QStringList& lines, const QString& fontFamily, int pointSize)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 ";
    appendEscaped(out, fontFamily);
    out += ";}}\r\n\\viewkind4\\uc1\\pard\\f0\\fs" + QByteArray::number(std::max(pointSize, 1) * 2) + ' ';
    for (const QString& line : lines) {
        appendEscaped(out, line);
        out += "\\par\r\n";
    }
    out += "}\r\n";
    return out;
}

bool writeRtfFile(const QString& path, const QStringList& lines, const QString& fontFamily, int pointSize, QString* error)
{
    const QByteArray data = plainTextToRtf(lines, fontFamily, pointSize);
    QSaveFile file(path);
    // The tests run in order, so commit replaces the old file only after all bytes were written;
    // otherwise the old file stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
