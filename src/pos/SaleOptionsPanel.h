#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace pos {

// The price table the sale is priced at (" Tabelas", RadioGroup1) and the entry
// options beside it: "F9 Venda Automatica" (CheckBox1) and "F4 Conf.
// quant/valor" (CheckBox2), kept in CBarra.INI. Turning the confirmation on is
// a master's choice; a box left writes the file.
class SaleOptionsPanel : public QWidget {
    Q_OBJECT
public:
    using Tell = std::function<void(const QString& message)>;
    using Confirm = std::function<bool(int bit, bool masterOnly)>;
    // `confirm` asks a supervisor; `tell` is how the screen tells the operator.
    SaleOptionsPanel(Confirm confirm, Tell tell, QWidget* parent);

    // The table chosen (0 VALOR, 1 VALOR1, 2 VALOR2).
    int tableIndex() const;
    void setTableIndex(int index);
    QStringList tableTitles() const;
    // The company's titles over the first tables (the rest keep theirs), the first table chosen.
    void showTableTitles(const QStringList& titles);

    bool automaticSale() const;
    bool confirmQuantity() const;
    // F9 turns the automatic sale on or off; F4 clicks the confirmation, which asks when turned on.
    void toggleAutomaticSale();
    void clickConfirmQuantity();
    // The options as CBarra.INI holds them; without the file they stay as they are.
    void readOptions();
    // Where the tables and options lie, in the parent's coordinates.
    QRect optionsArea() const;
    // The screen is closed: a box left from now on writes nothing.
    void stop() { m_stopped = true; }

signals:
    void tableChosen(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void confirmQuantityChanged(bool checked);
    void writeOptions();

    Confirm m_confirm;
    Tell m_tell;
    bool m_stopped = false;
    QGroupBox* m_group = nullptr; // RadioGroup1
    QButtonGroup* m_tables = nullptr;
    QRadioButton* m_tableButtons[3] = {};
    QCheckBox* m_automatic = nullptr; // CheckBox1
    QCheckBox* m_confirmQuantity = nullptr; // CheckBox2
};

} // namespace pos
