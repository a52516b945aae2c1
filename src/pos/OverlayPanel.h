#pragma once

#include <QFrame>

namespace pos {

// A panel shown over the billing screen while its step needs it. While it is
// shown and holds the focus, Tab and Shift+Tab go round its own controls: the
// fields under it are out of sight, and a key typed there would go unseen.
class OverlayPanel : public QFrame {
    Q_OBJECT
public:
    explicit OverlayPanel(QWidget* parent);

protected:
    bool focusNextPrevChild(bool next) override;
};

} // namespace pos
