#pragma once

#include <QIcon>
#include <QString>

// The icon a command table names, from the program's own resources (the icons
// listed in assets/icons/icons.txt), at every size built in. Never the
// desktop's theme: the buttons look the same on every computer. A name that
// is not built in gives a null icon.
QIcon commandIcon(const QString& name);
