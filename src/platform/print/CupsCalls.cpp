/*
 * Looks up the print system's functions in its library at run time and keeps their addresses in
 * one table. The loading sits in the initialiser of a local static, so it runs once even when
 * several threads call, and its outcome is kept: after a failure, later calls get the same nullptr
 * and nothing is tried again.
 */
#include "platform/print/CupsCalls.h"

#include "platform/loader/OnDemandLibrary.h"

#include <QDebug>

const CupsCalls* cupsCalls()
{
    static const CupsCalls* const calls = [] () -> const CupsCalls* {
        static CupsCalls c;
        OnDemandLibrary cups(QStringLiteral("cups"), 2);
        cups.resolve(c.getDests2, "cupsGetDests2");
        cups.resolve(c.freeDests, "cupsFreeDests");
        cups.resolve(c.getNamedDest, "cupsGetNamedDest");
        cups.resolve(c.getOption, "cupsGetOption");
        cups.resolve(c.copyDestInfo, "cupsCopyDestInfo");
        cups.resolve(c.freeDestInfo, "cupsFreeDestInfo");
        cups.resolve(c.getDestMediaDefault, "cupsGetDestMediaDefault");
        cups.resolve(c.server, "cupsServer");
        cups.resolve(c.ippPort, "ippPort");
        cups.resolve(c.encryption, "cupsEncryption");
        cups.resolve(c.httpConnect2, "httpConnect2");
        cups.resolve(c.httpClose, "httpClose");
        cups.resolve(c.lastErrorString, "cupsLastErrorString");
        cups.resolve(c.createJob, "cupsCreateJob");
        cups.resolve(c.startDocument, "cupsStartDocument");
        cups.resolve(c.writeRequestData, "cupsWriteRequestData");
        cups.resolve(c.finishDocument, "cupsFinishDocument");
        cups.resolve(c.cancelJob2, "cupsCancelJob2");
        // One failed look-up gives up the whole table, so callers test the returned pointer and
        // not each entry.
        if (!cups.error().isEmpty()) {
            qWarning().noquote() << "Sistema de impressão indisponível:" << cups.error();
            return nullptr;
        }
        return &c;
    }();
    return calls;
}
