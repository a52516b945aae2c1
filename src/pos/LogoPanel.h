#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

namespace pos {

struct FaturaCommand;

// The company's logo on the billing screen (PanelLogo, Image1) with the
// button that changes it.
class LogoPanel : public QFrame {
    Q_OBJECT
public:
    explicit LogoPanel(QWidget* parent);

    // Shows the logo as stored; a picture that is missing or cannot be read leaves the panel empty.
    void showLogo();
    // A command button of the panel, under the picture.
    QPushButton* addCommand(const FaturaCommand& command);

private:
    QLabel* m_image = nullptr; // Image1
};

} // namespace pos
