#pragma once

#include <QString>
#include <QStringList>

// The scale models a store can choose, in the order their index is stored in
// the settings file, and the protocol each one speaks here.
namespace ScaleModels {

enum class Protocol {
    None,      // no model chosen
    Unsupported,
    EnqStxEtx, // ENQ asks; STX, the weight or a state, ETX answers
};

const QStringList& names(); // 33 names, "balNenhum" first
Protocol protocolOf(int index);
bool isSupported(int index);
// The names whose protocol is built here, for messages.
QStringList supportedNames();

} // namespace ScaleModels
