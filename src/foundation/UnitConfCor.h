#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

#include <cstdint>
#include <vector>

namespace fb {
class Connection;
}
class HouseTheme;
class QButtonGroup;
class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;

// "APARENCIA DO SISTEMA": the house colour of every window (the content
// background is derived from it) and the accent of the main window's ribbon.
// Nothing changes outside this window until "APLICAR/GRAVAR" stores the
// choice in the company row; then the house theme it was handed follows and
// coloursSaved() is emitted. The dialog is accepted only when it saved.
class TFormConfCor : public QDialog {
    Q_OBJECT
public:
    TFormConfCor(fb::Connection& db, HouseTheme& style, QWidget* parent = nullptr);

    struct Preset {
        QString caption;
        QString objectName;
        std::uint32_t windowsValue; // blue in the high byte
    };
    static const std::vector<Preset>& presets();

    QColor chosenColour() const { return m_chosen; }

    // The ribbon accent a menu accent code stands for: 0 blue, 1 green,
    // 2 orange, 3 purple, 4 yellow; -1 when the code names none, and the
    // ribbon keeps the accent it has.
    static int menuAccentIndex(const QString& code);

signals:
    // The company row and the house theme hold the new colours and accent;
    // the main window repaints its background and ribbon from them.
    void coloursSaved();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setChosen(const QColor& colour);
    void preview();
    void pickColour();
    void aplicar();

    fb::Connection& m_db;
    HouseTheme& m_style;
    QColor m_chosen;
    QColor m_background;
    QFrame* m_outer = nullptr;
    QFrame* m_titleBar = nullptr;
    QFrame* m_content = nullptr;
    QFrame* m_picturePanel = nullptr;
    QToolButton* m_picture = nullptr;
    QLineEdit* m_editCor = nullptr;
    QLineEdit* m_editFundo = nullptr;
    QButtonGroup* m_menu = nullptr;
    QPushButton* m_previewButton = nullptr;
};
