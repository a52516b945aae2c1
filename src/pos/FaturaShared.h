#pragma once

// What the billing screen's source files (UnitFatura.cpp, its panels and its
// command runner) share: the control helpers, the settings reads and the texts
// that more than one part shows. Not for use outside the screen.

#include "kit/UnitBiblioteca.h"
#include "platform/money/Currency.h"
#include "platform/text/SettingsFile.h"
#include "pos/SaleDesk.h"
#include "store/AppPaths.h"

#include <QFile>
#include <QFrame>
#include <QPushButton>
#include <QString>
#include <QStringList>

namespace fatura {

template <typename W>
W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

inline QFrame* panel(const QString& name, QWidget* parent)
{
    auto* f = named(new QFrame(parent), name);
    f->setFrameShape(QFrame::NoFrame);
    return f;
}

// A step of the screen that code clicks; never seen by the operator.
inline QPushButton* hiddenButton(const QString& name, QWidget* parent)
{
    auto* b = named(new QPushButton(name, parent), name);
    b->setAutoDefault(false);
    b->hide();
    return b;
}

inline QStringList settingsLines(const QString& name, bool* exists = nullptr)
{
    const QString path = apppaths::settingsFile(name);
    if (exists)
        *exists = QFile::exists(path);
    return readSettingLines(path);
}

inline QString money2(Currency v)
{
    return formatNumber(QStringLiteral("0.00"), v);
}

using pos::kCashPaymentForm;
using pos::kClosedRegister;
using pos::kNotAuthorized;

} // namespace fatura
