#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The printers installed on this computer are the queues of the print system
// (CUPS); a queue's instances show as "queue/instance".

// In the print system's order; empty when it has none or cannot be reached.
QStringList installedPrinterNames();
// The installed printer of that name, found without regard to letter case.
std::optional<QString> findInstalledPrinter(const QString& name);
// Empty when no default printer is set.
QString defaultPrinterName();

// Why an installed printer cannot take a job now (stopped, or refusing jobs);
// nothing when it can.
std::optional<QString> printerNotReadyReason(const QString& printer);

// Hands one document to a printer as a job of the print system; raises
// PrintError when the job is refused. `format` is a MIME type
// ("application/vnd.cups-raw" sends the bytes untouched).
void submitPrintJob(const QString& printer, const QString& title, const QByteArray& format, const QByteArray& data);

// A printer opened for a raw job: what goes in reaches the device byte for
// byte. The document is collected and handed over whole by RawPrintEnd, so a
// printout cut short never prints half; a job started and never ended is
// cancelled when the printer is closed.
class RawPrinter {
public:
    ~RawPrinter();
    RawPrinter(const RawPrinter&) = delete;
    RawPrinter& operator=(const RawPrinter&) = delete;

    const QString& name() const { return m_name; }

private:
    friend std::unique_ptr<RawPrinter> OpenRawPrinter(const QString& name);
    friend void RawPrintStart(RawPrinter& printer);
    friend void RawPrintLine(const QString& text, RawPrinter& printer);
    friend void RawPrintEnd(RawPrinter& printer);
    struct Job;

    explicit RawPrinter(QString name);
    QString m_name;
    std::unique_ptr<Job> m_job;
};

// The installed printer of that name (letter case aside), or nothing.
std::unique_ptr<RawPrinter> OpenRawPrinter(const QString& name);
// Starts the document "Minha impressão"; raises PrintError when the printer refuses it.
void RawPrintStart(RawPrinter& printer);
// 0x0F (condensed print), the text in Windows-1252, CR LF.
void RawPrintLine(const QString& text, RawPrinter& printer);
// Sends the document and ends the job; raises PrintError when it is refused.
void RawPrintEnd(RawPrinter& printer);
