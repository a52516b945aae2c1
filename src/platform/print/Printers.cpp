/*
 * Lists the print system's queues and sends documents to them as jobs. Both printing paths share
 * createJob and sendDocument: submitPrintJob runs them back to back, while a RawPrinter creates
 * its job in RawPrintStart, gathers lines in memory and sends them in RawPrintEnd. Each job has a
 * connection of its own, which must stay open from creating the job to finishing or cancelling it.
 * Queue look-ups use the default connection instead.
 */
#include "platform/print/Printers.h"

#include "platform/print/CupsCalls.h"
#include "platform/print/PrintError.h"
#include "platform/text/Cp1252.h"

namespace {

const char* const kRawTitle = "Minha impressão";

// One connection per job, so a job never shares its request with another call.
// Without the print system's library there is none, and the job is refused.
struct Connection {
    // When http is set, cups is set as well, so the code below tests http alone. Pass a Connection
    // by reference: a copy would close the same connection twice.
    const CupsCalls* cups = cupsCalls();
    http_t* http = nullptr;
    Connection()
    {
        // The connection is a blocking one, and connecting may take up to 30000 milliseconds.
        if (cups)
            http = cups->httpConnect2(cups->server(), cups->ippPort(), nullptr, AF_UNSPEC, cups->encryption(), 1, 30000,
                                      nullptr);
    }
    ~Connection()
    {
        if (http)
            cups->httpClose(http);
    }
};

QString lastCupsError(const CupsCalls& cups)
{
    return QString::fromUtf8(cups.lastErrorString());
}

// The queue of "queue/instance".
QByteArray queueOf(const QString& printer)
{
    return printer.section(u'/', 0, 0).toUtf8();
}

QString destName(const cups_dest_t& dest)
{
    QString name = QString::fromUtf8(dest.name);
    if (dest.instance)
        name += u'/' + QString::fromUtf8(dest.instance);
    return name;
}

// Calls f for each destination while the list is alive. The records and their strings are freed
// right after the loop, so f must copy what it wants to keep, as destName does.
template <typename F>
void forEachDest(F&& f)
{
    const CupsCalls* cups = cupsCalls();
    if (!cups)
        return;
    cups_dest_t* dests = nullptr;
    const int count = cups->getDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i)
        f(dests[i]);
    cups->freeDests(count, dests);
}

} // namespace

QStringList installedPrinterNames()
{
    QStringList names;
    forEachDest([&](const cups_dest_t& d) { names << destName(d); });
    return names;
}

std::optional<QString> findInstalledPrinter(const QString& name)
{
    // The result has the print system's own spelling: " caixa " finds "Caixa". If two names differ
    // only in letter case, the first in the list wins.
    const QString wanted = name.trimmed();
    for (const QString& n : installedPrinterNames())
        if (n.compare(wanted, Qt::CaseInsensitive) == 0)
            return n;
    return std::nullopt;
}

QString defaultPrinterName()
{
    QString name;
    forEachDest([&](const cups_dest_t& d) {
        // The first destination marked as default wins, even if more carry the mark.
        if (d.is_default && name.isEmpty())
            name = destName(d);
    });
    return name;
}

std::optional<QString> printerNotReadyReason(const QString& printer)
{
    const QByteArray queue = queueOf(printer);
    const CupsCalls* cups = cupsCalls();
    cups_dest_t* dest = cups ? cups->getNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), nullptr) : nullptr;
    if (!dest)
        return QStringLiteral("A impressora %1 não foi encontrada.").arg(printer);
    // Both values point into dest's options, so they are read before dest is freed. A missing
    // option counts as no obstacle.
    const char* state = cups->getOption("printer-state", dest->num_options, dest->options);
    const char* accepting = cups->getOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    std::optional<QString> reason;
    // Tested first, so a printer that is stopped and also refuses jobs is reported as stopped.
    if (state && QByteArray(state) == "5") // IPP_PSTATE_STOPPED
        reason = QStringLiteral("A impressora %1 está parada.").arg(printer);
    else if (accepting && QByteArray(accepting) == "false")
        reason = QStringLiteral("A impressora %1 não está aceitando trabalhos.").arg(printer);
    cups->freeDests(1, dest);
    return reason;
}

struct RawPrinter::Job {
    Connection connection;
    int id = 0;
    bool ended = false;
    QByteArray data;
};

namespace {

// Sends the only document of a job already created on this same connection, in the order CUPS
// needs: start, data, finish. A refusal at any step cancels the job and throws, so the caller must
// not cancel it again.
void sendDocument(const Connection& connection, const QByteArray& queue, int jobId, const QString& printer,
                  const char* title, const QByteArray& format, const QByteArray& data)
{
    const CupsCalls& cups = *connection.cups;
    http_t* http = connection.http;
    const auto refused = [&] {
        // Read before the cancel request, which would replace the last error with its own result.
        const QString reason = lastCupsError(cups);
        cups.cancelJob2(http, queue.constData(), jobId, 0);
        throw PrintError(QStringLiteral("A impressora %1 recusou o trabalho: %2").arg(printer, reason));
    };
    // The last argument marks this as the job's final document, so the job need not wait for
    // another.
    if (cups.startDocument(http, queue.constData(), jobId, title, format.constData(), 1) != HTTP_STATUS_CONTINUE)
        refused();
    if (!data.isEmpty() && cups.writeRequestData(http, data.constData(), size_t(data.size())) != HTTP_STATUS_CONTINUE)
        refused();
    // IPP has several success codes up to this one, such as the one for ignored or substituted
    // attributes, so comparing with plain OK would refuse accepted jobs.
    if (cups.finishDocument(http, queue.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        refused();
}

int createJob(const Connection& connection, const QByteArray& queue, const QString& printer, const char* title)
{
    // Must come first: without a connection cups itself may be null.
    if (!connection.http)
        throw PrintError(QStringLiteral("Não foi possível falar com o sistema de impressão para a impressora %1.").arg(printer));
    const int id = connection.cups->createJob(connection.http, queue.constData(), title, 0, nullptr);
    // CUPS returns 0 when no job was made, so nothing needs cancelling here.
    if (id <= 0)
        throw PrintError(QStringLiteral("A impressora %1 recusou o trabalho: %2").arg(printer, lastCupsError(*connection.cups)));
    return id;
}

} // namespace

void submitPrintJob(const QString& printer, const QString& title, const QByteArray& format, const QByteArray& data)
{
    Connection connection;
    const QByteArray queue = queueOf(printer);
    // Kept in a variable because both calls below use a pointer into its bytes.
    const QByteArray title8 = title.toUtf8();
    const int id = createJob(connection, queue, printer, title8.constData());
    sendDocument(connection, queue, id, printer, title8.constData(), format, data);
}

RawPrinter::RawPrinter(QString name) : m_name(std::move(name)) {}

RawPrinter::~RawPrinter()
{
    // An id of 0 means the printer never accepted a job. This body runs before m_job is destroyed,
    // so the connection is still open for the cancel request.
    if (m_job && m_job->id > 0 && !m_job->ended && m_job->connection.http)
        m_job->connection.cups->cancelJob2(m_job->connection.http, queueOf(m_name).constData(), m_job->id, 0);
}

std::unique_ptr<RawPrinter> OpenRawPrinter(const QString& name)
{
    const std::optional<QString> found = findInstalledPrinter(name);
    if (!found)
        return nullptr;
    // The constructor is private, so std::make_unique cannot call it. The name kept is the print
    // system's spelling, not the caller's.
    return std::unique_ptr<RawPrinter>(new RawPrinter(*found));
}

void RawPrintStart(RawPrinter& printer)
{
    printer.m_job = std::make_unique<RawPrinter::Job>();
    printer.m_job->id = createJob(printer.m_job->connection, queueOf(printer.m_name), printer.m_name, kRawTitle);
}

void RawPrintLine(const QString& text, RawPrinter& printer)
{
    if (!printer.m_job || printer.m_job->ended)
        throw PrintError(QStringLiteral("Nenhum documento foi iniciado na impressora %1.").arg(printer.m_name));
    // Only memory grows here; nothing is sent yet. The text "AB" adds the five bytes 0F 41 42 0D
    // 0A.
    printer.m_job->data += '\x0F' + encodeCp1252(text) + "\r\n";
}

void RawPrintEnd(RawPrinter& printer)
{
    // Once ended, whether accepted or refused, a document takes no more lines and no second end
    // until RawPrintStart makes a new job.
    if (!printer.m_job || printer.m_job->ended)
        throw PrintError(QStringLiteral("Nenhum documento foi iniciado na impressora %1.").arg(printer.m_name));
    RawPrinter::Job& job = *printer.m_job;
    job.ended = true; // sendDocument cancels the job itself when it fails
    sendDocument(job.connection, queueOf(printer.m_name), job.id, printer.m_name, kRawTitle, CUPS_FORMAT_RAW,
                 job.data);
}
