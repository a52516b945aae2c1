#pragma once

#include "platform/scale/ScaleProtocol.h"

#include <QString>
#include <QStringList>

#include <optional>

// The scale models a store can choose, in the order their index is stored in
// the settings file, and what each one speaks.
namespace scalemodels {

const QStringList& names(); // 33 names, "balNenhum" first

// The protocol of the model at `index`; none for "balNenhum", an index off
// the list, or a model whose answer is not known (see unsupportedReason()).
std::optional<scaleprotocol::Profile> profileOf(int index);
bool isChosen(int index); // a model of the list other than "balNenhum"
bool isSupported(int index);
// Why a chosen model cannot be read, in Portuguese; empty when it can.
QString unsupportedReason(int index);

} // namespace scalemodels
