#pragma once

#include <QString>

// A receivable title typed by hand may not take a number of digits alone:
// those are the current account's, whose entries are numbered by the RECARQ
// generator, and a hand-typed one could meet a later entry's number.
// The refusal naming the field, or an empty text when the number may be used
// (an empty number is the window's own to ask for).
QString handTitleNumberRefusal(const QString& typed);
