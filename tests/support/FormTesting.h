#pragma once

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace testing_support {

// The widget with the keyboard focus, once a window is active: after a
// message or a window closes, the platform gives the activation back to the
// window under it in its own time.
inline QWidget* focusedWidget()
{
    // No window active after the wait: the caller compares what it finds, nothing.
    (void)QTest::qWaitFor([] { return QApplication::activeWindow() != nullptr; }, 2000);
    return QApplication::focusWidget();
}

// The control of a form by its object name. A missing one fails the test
// there and then, naming the control, instead of crashing on a null pointer.
template <typename T>
T* child(const QWidget& form, const QString& name)
{
    auto* w = form.findChild<T*>(name);
    if (!w) {
        ADD_FAILURE() << "no control named " << name.toStdString() << " in " << form.objectName().toStdString();
        throw std::runtime_error("missing control " + name.toStdString());
    }
    return w;
}

template <typename T>
T* child(const QWidget& form, const char* name)
{
    return child<T>(form, QString::fromLatin1(name));
}

template <typename T>
T* child(const QWidget* form, const char* name)
{
    return child<T>(*form, QString::fromLatin1(name));
}

template <typename T>
T* child(const QWidget* form, const QString& name)
{
    return child<T>(*form, name);
}

template <typename T, typename Form>
T* child(const std::unique_ptr<Form>& form, const char* name)
{
    return child<T>(*form, QString::fromLatin1(name));
}

template <typename T, typename Form>
T* child(const std::unique_ptr<Form>& form, const QString& name)
{
    return child<T>(*form, name);
}

} // namespace testing_support
