/*
 * Registers a handler that types the name and password into the sign-in window, then runs the
 * sign-in and returns the main window it builds, or null.
 */
#include "support/SignIn.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

namespace testing_support {

std::unique_ptr<TFormPrincipal> startSignedIn(const WindowContext& ctx, ModalWatcher& watcher, const TypedSignIn& typed)
{
    // Registered before the start below shows the window; typed is captured by copy, so the
    // handler does not depend on the caller's object.
    watcher.handle(QStringLiteral("FormProtecao"), [typed](QWidget* form) {
        if (typed.atSignIn)
            typed.atSignIn(form);
        auto* nome = form->findChild<QLineEdit*>(QStringLiteral("EditNome"));
        auto* senha = form->findChild<QLineEdit*>(QStringLiteral("EditSenha"));
        auto* sair = form->findChild<QAbstractButton*>(QStringLiteral("BtSair"));
        if (!nome || !senha || !sair) {
            ADD_FAILURE() << "the sign-in window lacks EditNome, EditSenha or BtSair";
            form->close();
            return;
        }
        nome->setFocus();
        typeText(nome, typed.name);
        QTest::keyClick(nome, Qt::Key_Return);
        typeText(senha, typed.password);
        QTest::keyClick(senha, Qt::Key_Return);
        // Still visible after the second Enter means nobody was signed in.
        if (form->isVisible())
            sair->click();
    });
    return signInThenBuildMainWindow(ctx, nullptr, typed.registerWindows);
}

} // namespace testing_support
