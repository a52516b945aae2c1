#pragma once

#include "kit/RegisterWindow.h"

#include <optional>

namespace fb {
class Connection;
}

// ".: Cadastra Conta Caixa :.": the accounts of the bank book. "&Nova Conta"
// proposes the highest number plus one (drawn again when another terminal
// stored it first); a double click or Enter on the list closes the register
// on that account.
class TFormCadBan : public RegisterWindow {
    Q_OBJECT
public:
    // The account shown when the register closed; nothing when none was.
    static std::optional<int> run(fb::Connection& main, QWidget* parent, std::optional<int> openOn = std::nullopt);

    explicit TFormCadBan(fb::Connection& main, QWidget* parent = nullptr);

    std::optional<int> chosen() const;
    bool openCode(int code) { return open(code); }
};

// "Codigos de Despesas/Creditos": the entry codes, always typed. A typed code
// that exists opens its row, whose name "&Confirmar" replaces; "&Cadastrar"
// only empties the fields for the next code.
class TFormDespesas : public RegisterWindow {
    Q_OBJECT
public:
    // The code shown when the register closed; nothing when none was.
    static std::optional<int> run(fb::Connection& main, QWidget* parent, std::optional<int> openOn = std::nullopt);

    explicit TFormDespesas(fb::Connection& main, QWidget* parent = nullptr);

    std::optional<int> chosen() const;
    bool openCode(int code) { return open(code); }

private:
    void emptyFields();
};
