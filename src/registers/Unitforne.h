#pragma once

#include "registers/PartyForm.h"

namespace fb {
class Connection;
}
class QLabel;

// "Cadastro de fornecedores": one supplier at a time by its code. It opens
// with no supplier shown and hands nothing back.
class TFormForne : public PartyForm {
    Q_OBJECT
public:
    static void run(fb::Connection& main, QWidget* parent);

    explicit TFormForne(fb::Connection& main, QWidget* parent = nullptr);

protected:
    void refreshed() override;
    std::optional<QString> pick() override;

private:
    QLabel* m_operator = nullptr;
};

// Registers the supplier register with the ribbon.
void registerSupplierWindows();
