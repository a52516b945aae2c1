#pragma once

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace testing_support {

// The control of a form by its object name; a missing one fails the test.
template <typename T>
T* child(QWidget& form, const QString& name)
{
    auto* w = form.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

template <typename T>
T* child(QWidget& form, const char* name)
{
    return child<T>(form, QString::fromLatin1(name));
}

template <typename T>
T* child(QWidget* form, const char* name)
{
    return child<T>(*form, QString::fromLatin1(name));
}

} // namespace testing_support
