#pragma once

#include "platform/money/Currency.h"

#include <QByteArray>
#include <QString>

// One answer of the scale (or the lack of one).
struct ScaleReading {
    enum class Status {
        Weight,    // a stable weight, possibly zero
        Unstable,  // the scale has not settled
        Negative,  // below zero (tare larger than the load)
        Overload,  // above the scale's capacity
        Timeout,   // no complete answer in time
        BadReply,  // an answer this protocol does not understand
        PortError, // the port failed while reading
    };

    // The last-read codes callers test: a weight reads as its whole kilograms,
    // the other states as these fixed values.
    static constexpr int UnstableCode = -1;
    static constexpr int NegativeCode = -2;
    static constexpr int BadReplyCode = -3;
    static constexpr int PortErrorCode = -4;
    static constexpr int OverloadCode = -10;
    static constexpr int TimeoutCode = 0;

    Status status = Status::Timeout;
    Currency weight;  // kilograms, three decimals; zero unless status is Weight
    QByteArray reply; // the bytes as they came from the port
    QString error;    // the port's error text for PortError

    int code() const;

    // Same state and weight; the raw bytes may differ.
    bool sameAs(const ScaleReading& other) const { return status == other.status && weight == other.weight; }
};
