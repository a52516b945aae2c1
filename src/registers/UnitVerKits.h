#pragma once

#include "kit/HouseDialog.h"

#include <optional>

namespace fb {
class Connection;
}
class RegisterListPanel;

// ".: Ver Kits / Composições:.": the kits, to pick the one the kit form shows.
class TFormVerKits : public HouseDialog {
    Q_OBJECT
public:
    // The kit highlighted when the list was closed; nothing for an empty list.
    static std::optional<QString> run(fb::Connection& main, const QString& current, QWidget* parent);

    TFormVerKits(fb::Connection& main, const QString& current, QWidget* parent = nullptr);
    std::optional<QString> highlighted() const { return m_current; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RegisterListPanel* m_list = nullptr;
    std::optional<QString> m_current;
};
