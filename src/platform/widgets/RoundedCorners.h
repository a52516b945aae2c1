#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QSize>
#include <QWidget>


// The region of a rectangle of `size` with rounded corners. `cornerSize` is
// the width and height of the ellipse that cuts each corner, as the house
// forms were drawn: 20 gives corners of a 10-pixel radius.
QRegion roundedRegion(const QSize& size, int cornerSize);

// Rounds a panel or a form and draws a border line over it. Owned by the
// control it rounds, so it goes away with it; while it lives it keeps the
// control's mask and border in step with its size and children.
class TArredondadorControle : public QObject {
    Q_OBJECT
public:
    explicit TArredondadorControle(QWidget* control);
    ~TArredondadorControle() override;

    // A radius or width of 0 or less becomes 1. A frame loses its bevel; a
    // window loses its title bar and frame.
    void Configurar(int radius, bool border, int borderWidth, const QColor& borderColor);

    QWidget* control() const { return m_control; }
    int radius() const { return m_radius; }
    bool hasBorder() const { return m_border; }
    int borderWidth() const { return m_borderWidth; }
    QColor borderColor() const { return m_borderColor; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AplicarRegiao();
    void AgendarBorda();
    void keepBorderOnTop();

    QPointer<QWidget> m_control;
    QPointer<QWidget> m_overlay; // transparent child that draws the border above the control's children
    int m_radius = 1;
    bool m_border = false;
    int m_borderWidth = 1;
    QColor m_borderColor = Qt::black;
    bool m_scheduled = false;
};

// Most forms pass 20, a border, width 1 and black. Calling again on the same
// control reconfigures its one rounder. A null control is ignored.
void RoundPanelCorners(QWidget* panel, int radius = 20, bool border = true, int borderWidth = 1,
                       const QColor& borderColor = Qt::black);
void RoundFormCorners(QWidget* form, int radius = 20, bool border = true, int borderWidth = 1,
                      const QColor& borderColor = Qt::black);
