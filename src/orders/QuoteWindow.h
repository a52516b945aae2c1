#pragma once

#include "kit/HouseDialog.h"
#include "kit/WindowContext.h"
#include "orders/QuoteRules.h"
#include "orders/Quotes.h"
#include "registers/GridText.h"

#include <QDate>

#include <cstdint>
#include <optional>
#include <vector>

class LinesGrid;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace itemlookup {
struct Product;
}

// What the quote entry ("Pre-Venda") and the quote maintenance ("Alterar
// Orçamento") share: the header's fields and how they are read, the line
// entry, the lines grid with its totals, the correction and the removal of a
// line, and the instalment plan shown before a print. Each window lays out its
// own rows and buttons and says how a code typed is taken.
class QuoteWindow : public HouseDialog {
    Q_OBJECT
public:
    std::int64_t quote() const { return m_header.id; }

protected:
    // `stored`: the maintenance of a stored quote (customer and date shown
    // only, the price never typed, the plan's cells changed for the printout).
    QuoteWindow(const QString& title, bool stored, QDate today, const WindowContext& ctx, QWidget* parent);

    // The header's fields in a grid; `notes` is the caption of the notes field.
    QGridLayout* buildHeader(QWidget* parent, const QString& notes);
    // The code, quantity and price fields and "Confirmar" (`confirmCaption`), unplaced.
    void buildEntry(QWidget* parent, const QString& confirmCaption);
    // The lines grid and, in `totals`, the running totals.
    void buildLines(QWidget* parent, QBoxLayout* layout, QBoxLayout* totals, int minimumHeight);
    // The plan and the correction panels, hidden.
    void buildPanels(QWidget* parent);
    void fillLists();

    quotes::Header header() const;
    int discount() const;
    // Why "Desconto" is refused as typed; empty when it is taken.
    QString discountRefusal() const;
    // The header's typed fields (the entry's customer code, "Desconto",
    // "Intervalo", the notes) as typed, or the refusal naming the field (the
    // focus there); checked before anything stores the header.
    bool headerNumbersRead();
    // The code field as typed, or its refusal (too long) naming it, the focus there.
    bool codeFits();
    QString priceText(const itemlookup::Product& p) const;
    // The message window's warning, "ATENÇÃO".
    void tell(const QString& message);
    // What a typed code asks for, a scale label cut by the store's layout as it
    // is now; nothing when the layout could not be read (told).
    std::optional<quoterules::CodeEntry> parseTyped(const QString& typed);
    // The product of `code`; false when it could not be read (told).
    bool readProduct(const QString& code, std::optional<itemlookup::Product>& product);
    // The product picked in the product search, if any.
    std::optional<itemlookup::Product> pickedProduct();
    // The product's code, its price in the table chosen and its name cut to `nameWidth`.
    void showProduct(const itemlookup::Product& p, int nameWidth);
    // The quantity a scale label gives the product, or nothing (told why).
    std::optional<Currency> labelQuantity(const quoterules::CodeEntry& entry, const itemlookup::Product& p);
    // The label's line in the entry: table A's price, the label's quantity.
    void showLabel(const itemlookup::Product& p, Currency quantity);
    // A grid product's cells asked for, their sum as the quantity.
    void takeCells(const itemlookup::Product& p);
    void toQuantity();

    void codeEntered();
    void quantityLeft();
    void confirm();
    void clearEntry();
    void removeLine();
    void editLine();
    void saveCorrection();
    void showContents(const quotes::Contents& c, bool withPromotions);
    void showTotals(Currency subtotal, Currency discount, Currency total);
    // The discount typed, shown over the lines' subtotal.
    void showDiscounted();
    void startPlan(int mode);
    void endPlan();
    void writePreviewSetting();

    virtual void codeLeft() = 0;
    virtual void quantityEnter() = 0;
    virtual void discountLeft() = 0;
    virtual void confirmPlan() = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;

    const WindowContext& m_ctx;
    const bool m_stored;
    QDate m_today;
    quotes::Header m_header;
    quotes::Contents m_contents;
    Currency m_total; // the total as shown
    std::vector<gridtext::Sheet::Quantity> m_cells;
    int m_printMode = 1;
    bool m_closed = false;
    bool m_codeHandled = false;
    bool m_leftByTab = false; // codeLeft() runs for a Tab, which must leave the field
    QString m_notesCaption;

    QLabel* Label4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QLineEdit* MaskEdit1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox5 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QLineEdit* Edit9 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLabel* Label18 = nullptr;
    QPushButton* BitBtn2 = nullptr; // Confirmar / Confirma
    LinesGrid* DBGrid1 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label19 = nullptr;
    QPushButton* BitBtn3 = nullptr; // &Excluir
    QPushButton* BitBtn5 = nullptr; // the compact print
    QPushButton* BitBtn6 = nullptr; // the A4 print
    QPushButton* BitBtn1 = nullptr; // Sair / &Retornar
    QCheckBox* CheckBox1 = nullptr; // Visualizar Orçamento
    QCheckBox* CheckBox2 = nullptr; // Imprimir Pedido Produção

    QFrame* Panel1 = nullptr; // the instalment plan
    QLabel* Label25 = nullptr;
    QTableView* DBGrid3 = nullptr;
    QStandardItemModel* m_plan = nullptr;
    QPushButton* BitBtn7 = nullptr; // Confirmar
    QPushButton* BitBtn8 = nullptr; // Retornar

    QFrame* Panel2 = nullptr; // Alterar Lancamnto
    QLineEdit* DBEdit1 = nullptr;
    QLineEdit* DBEdit2 = nullptr;
    QLineEdit* DBEdit3 = nullptr;
    QPushButton* BitBtn9 = nullptr; // Confirme
    std::optional<quotes::Line> m_editing;
};

// "#0.00" with a decimal comma, as the quote's fields and grids show money.
QString quoteMoney(Currency c);
// A quantity with up to three decimals and no trailing zeros.
QString quoteQuantity(Currency c);
