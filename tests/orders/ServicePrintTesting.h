#pragma once

#include "platform/report/Export.h"
#include "support/PrintTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace testing_support {

// The document written as <build>/tests/orders-output/<name>.pdf, its first
// page beside it as <name>.png to be looked at, and the text of its pages.
inline QString savedAndRead(const report::Document& document, const QString& name)
{
    const QDir folder(QDir(qEnvironmentVariable("VENDIRO_BUILD_DIR", QDir::tempPath()))
                          .filePath(QStringLiteral("tests/orders-output")));
    QDir().mkpath(folder.path());
    const QString pdf = folder.filePath(name + QStringLiteral(".pdf"));
    report::exportPdf(document, pdf);
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-f"),
                       QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                       pdf, folder.filePath(name)});
    QFile f(pdf);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return pdfText(f.readAll());
}

} // namespace testing_support
