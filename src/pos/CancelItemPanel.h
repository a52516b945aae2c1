#pragma once

#include "pos/OverlayPanel.h"

#include <QString>

class QLineEdit;
class QPushButton;

namespace pos {

// "CANCELAR ITEM" over the billing screen: the number of the line to delete,
// "Sim" or "Não". The screen decides what each answer does and hides the panel.
class CancelItemPanel : public OverlayPanel {
    Q_OBJECT
public:
    explicit CancelItemPanel(QWidget* parent);

    // An empty number, the panel over `area` (at least its own size, at most `bound`), the focus in the number.
    void open(const QRect& area, const QSize& bound);
    QString number() const;

signals:
    void confirmed();
    void refused();

private:
    QLineEdit* m_number = nullptr; // Edit16
};

} // namespace pos
