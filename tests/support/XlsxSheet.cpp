/*
 * Reads the first worksheet of an .xlsx file by letting unzip print two of its XML parts and
 * parsing them. The shared strings come first, because a text cell holds just an index into them.
 * Failure is told through the error string, which readSheet tests after both runTool calls, so the
 * caller must pass a string that exists and is empty.
 */
#include "support/XlsxSheet.h"

#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace testing_support {

QByteArray runTool(const QString& program, const QStringList& arguments, QString* error)
{
    const QString exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty()) {
        *error = program + QStringLiteral(" not found (scripts/install-deps.sh installs it)");
        return {};
    }
    QProcess p;
    p.start(exe, arguments);
    // Not finishing within 30 seconds, crashing and a non-zero exit code are all treated as
    // failure.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = program + QStringLiteral(" failed: ") + QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    return p.readAllStandardOutput();
}

namespace {

// "AB12" → row 11, column 27 (both from zero).
std::pair<int, int> cellAt(const QString& ref)
{
    // Letters are base 26 digits with A as 1: in "AB12" A gives 1, B gives 1 * 26 + 2 = 28, and
    // less one that is column 27.
    int col = 0;
    int i = 0;
    while (i < ref.size() && ref[i].isLetter())
        col = col * 26 + (ref[i++].unicode() - 'A' + 1);
    return {ref.mid(i).toInt() - 1, col - 1};
}

} // namespace

Sheet readSheet(const QString& xlsxPath, QString* error)
{
    const QByteArray strings = runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsxPath, QStringLiteral("xl/sharedStrings.xml")}, error);
    if (!error->isEmpty())
        return {};
    const QByteArray sheetXml = runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsxPath, QStringLiteral("xl/worksheets/sheet1.xml")}, error);
    if (!error->isEmpty())
        return {};

    QStringList shared;
    QXmlStreamReader s(strings);
    QString current;
    // One entry may be split into several text runs; they are joined, so the position in the list
    // stays equal to the index the cells use.
    while (!s.atEnd()) {
        s.readNext();
        if (s.isStartElement() && s.name() == QLatin1String("si"))
            current.clear();
        else if (s.isStartElement() && s.name() == QLatin1String("t"))
            current += s.readElementText();
        else if (s.isEndElement() && s.name() == QLatin1String("si"))
            shared << current;
    }

    Sheet sheet;
    QXmlStreamReader x(sheetXml);
    std::pair<int, int> at{0, 0};
    QString type;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("c")) {
            at = cellAt(x.attributes().value(QLatin1String("r")).toString());
            type = x.attributes().value(QLatin1String("t")).toString();
        } else if (x.isStartElement() && x.name() == QLatin1String("v")) {
            const QString v = x.readElementText();
            // For type "s" the value 3 means the fourth shared string; an index outside the list
            // gives an empty text.
            if (type == QLatin1String("s"))
                sheet[at.first][at.second] = shared.value(v.toInt());
            else
                sheet[at.first][at.second] = v.toDouble();
        }
    }
    return sheet;
}

} // namespace testing_support
