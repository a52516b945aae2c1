#pragma once

#include "kit/RegisterWindow.h"

namespace fb {
class Connection;
}

// ".: Grupos / Família :.": the product groups, one edited at a time beside
// the list of all of them. A stored group given another code takes its
// products along.
class TFormTipos : public RegisterWindow {
    Q_OBJECT
public:
    static void run(fb::Connection& main, QWidget* parent);

    explicit TFormTipos(fb::Connection& main, QWidget* parent = nullptr);

protected:
    bool confirmSave(const std::optional<Row>& before, const Row& after) override;
};

void registerGroupWindows();
