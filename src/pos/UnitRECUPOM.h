#pragma once

#include "pos/ReceiptReprint.h"

#include <functional>

#include "platform/firebird/Value.h"
#include "platform/money/Currency.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <cstdint>
#include <vector>

namespace fb {
class Connection;
}
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

// "..:: Reimprimir Cupom ::..": recent sales, from which the operator picks
// one whose receipt is rebuilt from its rows and shown in the text viewer.
struct Session;

class TFormReCupom : public QDialog {
    Q_OBJECT
public:
    TFormReCupom(fb::Connection& main, const Session& session, QWidget* parent = nullptr);
    ~TFormReCupom() override;

    // One FATURA row as the list shows it.
    using Sale = pos::ReprintSaleRow;

    // The filter: the 50 newest sales (at start) or all of them, newest first.
    void listRecent();
    void listAll();
    // "Loc Data" and "Loc Valor" with the typed field; a text that is no date
    // or no amount is refused with a message and the list stays as it was.
    void findByDate();
    void findByValue();
    // Rebuilds the selected sale's receipt into the viewer.
    void reprintSelected();

    const std::vector<Sale>& sales() const;
    // The selected row, -1 when the list is empty.
    int currentRow() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Model;

    // Loads the list; the cursor goes to its last row. An error is shown and
    // leaves the list as it was.
    bool load(const std::function<std::vector<pos::ReprintSaleRow>()>& read);

    fb::Connection& m_main;
    const Session& m_session;
    Model* Fatura = nullptr;
    QTableView* DBGrid1 = nullptr;
    QRadioButton* RadioButton1 = nullptr; // "Listar 50 ultimas"
    QRadioButton* RadioButton2 = nullptr; // "Listar todas"
    QLineEdit* MaskEdit1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn3 = nullptr;       // "Loc Data"
    QPushButton* BitBtn4 = nullptr;       // "Loc Valor"
    QPushButton* BitBtn1 = nullptr;       // "&V-Reimprimir "
    QPushButton* BitBtn2 = nullptr;       // "&R-Retornar"
};
