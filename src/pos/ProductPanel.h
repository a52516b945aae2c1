#pragma once

#include <QFrame>
#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace pos {

struct FaturaCommand;

// The product panel of the billing screen (PanelProduto): the name of the
// product being entered, or the prompt between items, over the panel's
// command buttons (the search and the percent discount).
class ProductPanel : public QFrame {
    Q_OBJECT
public:
    explicit ProductPanel(QWidget* parent);

    static const QString& prompt();
    // What the panel shows: the product's description, the line's name when it is added.
    QString product() const;
    void showProduct(const QString& name);
    void showPrompt();

    // A command button of the panel, laid after those added before it.
    QPushButton* addCommand(const FaturaCommand& command);

private:
    QLabel* m_product = nullptr; // Label18
    QHBoxLayout* m_buttons = nullptr;
};

} // namespace pos
