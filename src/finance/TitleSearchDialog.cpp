/*
 * Builds the search window that the receivable and payable searches derive from, and keeps the
 * titles' numbers in a list beside the grid's model, one per row. A derived class's Filtrar takes
 * the text through readSearchText, runs its query and gives the result to showRows, which refills
 * the numbers and the grid together. picked goes the other way, from the grid's current row to the
 * number at the same position. Closing the window clears nothing, so picked still answers after
 * exec has returned.
 */
#include "finance/TitleSearchDialog.h"

#include "finance/TitleListText.h"
#include "kit/ChoiceBox.h"
#include "kit/FieldRules.h"
#include "kit/UpperCaseEdit.h"
#include "platform/widgets/RowGrid.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Each button's id is its position in `choices`, so checkedId() gives 0 for the first choice; the
// derived searches cast that id straight to their enums. The box owns the buttons, while the group
// only refers to them.
QGroupBox* radioGroup(const QString& title, const QStringList& choices, QButtonGroup* group, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    auto* row = new QHBoxLayout(box);
    for (int i = 0; i < choices.size(); ++i) {
        auto* b = new QRadioButton(choices[i], box);
        group->addButton(b, i);
        row->addWidget(b);
    }
    choiceGroup(group);
    return box;
}

} // namespace

TitleSearchDialog::TitleSearchDialog(const Shape& shape, QWidget* parent)
    : HouseDialog(QStringLiteral("Localiza Duplicatas"), parent)
{
    setObjectName(QString::fromLatin1(shape.objectName));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(12, 10, 12, 10);

    auto* top = new QHBoxLayout;
    Edit1 = named(new QLineEdit(content()), "Edit1");
    makeUpperCase(Edit1);
    // Kept besides being set on the field, because readSearchText passes the same limit to
    // readText when the text is read.
    m_textLength = shape.textLength;
    fieldrules::makeTextField(Edit1, shape.textLength);
    auto* caption = new QLabel(QStringLiteral("&Localizar"), content());
    caption->setBuddy(Edit1);
    top->addWidget(caption);
    top->addWidget(Edit1, 1);
    m_filtrar = houseButton("BtnFiltrar", QStringLiteral("&Filtrar"));
    top->addWidget(m_filtrar);
    layout->addLayout(top);

    auto* groups = new QHBoxLayout;
    m_filterType = new QButtonGroup(this);
    RadioGroup1 = named(radioGroup(QStringLiteral("| Tipo de Filtro |"), shape.kinds, m_filterType, content()),
                        "RadioGroup1");
    m_status = new QButtonGroup(this);
    RadioGroup2 = named(radioGroup(QStringLiteral("| Duplicata Status |"),
                                   {QStringLiteral("0-Em Aberto"), QStringLiteral("1-Pagas"), QStringLiteral("2-Todas")},
                                   m_status, content()),
                        "RadioGroup2");
    // Names the buttons after their box and position, such as RadioGroup1_0. It needs the boxes
    // named already, and relies on findChildren listing the buttons in the order they were made.
    for (QGroupBox* g : {RadioGroup1, RadioGroup2}) {
        const auto buttons = g->findChildren<QRadioButton*>();
        for (int i = 0; i < buttons.size(); ++i)
            buttons[i]->setObjectName(QStringLiteral("%1_%2").arg(g->objectName()).arg(i));
    }
    groups->addWidget(RadioGroup1, 3);
    groups->addWidget(RadioGroup2, 2);
    layout->addLayout(groups);

    // The column count comes from the headers, so the cells given to showRows have to follow the
    // same order, and shape.stretch is an index into it.
    m_model = new QStandardItemModel(0, int(shape.headers.size()), this);
    m_model->setHorizontalHeaderLabels(shape.headers);
    DBGrid1 = new RowGrid(m_model, content());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setStretchColumn(shape.stretch);
    DBGrid1->installEventFilter(this);
    layout->addWidget(DBGrid1, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* back = houseButton("BtnRetornar", QStringLiteral("&Retornar"));
    bottom->addWidget(back);
    layout->addLayout(bottom);

    resize(shape.size);
    // The chain asks both groups for the ids 0 to 2, so shape.kinds has to hold three choices:
    // button() returns null for an id the group does not have.
    chainTabOrder({Edit1, m_filtrar, m_filterType->button(0), m_filterType->button(1), m_filterType->button(2),
                   m_status->button(0), m_status->button(1), m_status->button(2), DBGrid1, back});

    // Enter in the text only moves on to the button; the query waits for the button's click.
    connect(Edit1, &QLineEdit::returnPressed, m_filtrar, [this] { m_filtrar->setFocus(Qt::TabFocusReason); });
    connect(m_filtrar, &QPushButton::clicked, this, [this] { Filtrar(); });
    // Leaving by the button, a double click or Enter in the grid ends in accept() alike, so the
    // dialog's result does not tell a choice from a plain return.
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    connect(DBGrid1, &QTableView::doubleClicked, this, &QDialog::accept);

    // Whatever the window was left with, it opens on open titles by number, empty.
    m_filterType->button(0)->setChecked(true);
    m_status->button(0)->setChecked(true);
}

void TitleSearchDialog::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    centreOnScreen();
    Edit1->setFocus();
}

bool TitleSearchDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on the grid chooses the current row. Returning true ends the key's handling here, so
    // the grid does not act on it as well.
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return HouseDialog::eventFilter(watched, event);
}

// numbers[i] has to belong to cells[i], since picked uses the grid's row as an index into the
// numbers. Each index in `rightAligned` must be below the number of cells in a row. Empty lists
// leave an empty grid and nothing to pick.
void TitleSearchDialog::showRows(const QStringList& numbers, const QList<QStringList>& cells,
                                 const QList<int>& rightAligned)
{
    m_numbers = numbers;
    // Only the rows go: the model's clear() would drop the column headers too.
    m_model->removeRows(0, m_model->rowCount());
    for (const QStringList& row : cells) {
        QList<QStandardItem*> items;
        for (const QString& cell : row)
            items << new QStandardItem(cell);
        for (int c : rightAligned)
            items[c]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The model takes ownership of the items here.
        m_model->appendRow(items);
    }
    DBGrid1->fitColumnsToContents();
    if (!m_numbers.isEmpty())
        DBGrid1->selectRow(0);
}

std::optional<QString> TitleSearchDialog::picked() const
{
    // Without a current row the first one counts. With three numbers and row 2 current the answer
    // is m_numbers[2]; with no current row it is m_numbers[0]; with an empty list it is nothing.
    const int row = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
    if (m_numbers.isEmpty() || row >= m_numbers.size())
        return std::nullopt;
    return m_numbers[row];
}

// `into` keeps its old value on a refusal. Blanks that readText lets through become an empty text
// and still return true, so the caller decides what an empty search means.
bool TitleSearchDialog::readSearchText(QString& into)
{
    QString typed;
    if (!readText(Edit1, QStringLiteral("Localizar"), m_textLength, typed))
        return false;
    into = typed.trimmed();
    return true;
}
