/*
 * Runs a search page in which typing restarts a timer, the timer's end runs the setup's search,
 * and the rows found fill the table. Picking reads the first column of the current row and emits
 * it as the key, whether it came from Enter, a double click or the button. Changing the choice of
 * field or returning to the text empties the table, so a result on show belongs to the present
 * choice.
 */
#include "kit/RegisterSearchPanel.h"

#include "kit/HouseDialog.h"
#include "kit/UpperCaseEdit.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

// `setup` has been moved from by the time the body runs, so everything below reads m_setup.
RegisterSearchPanel::RegisterSearchPanel(RegisterSearchSetup setup, QWidget* parent)
    : QWidget(parent), m_setup(std::move(setup))
{
    setObjectName(m_setup.pageName);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Pesquisar por:"), this));
    m_field = new QComboBox(this);
    m_field->setObjectName(QStringLiteral("ComboPesquisarPor"));
    m_field->addItems(m_setup.fields);
    top->addWidget(m_field);
    top->addStretch();
    layout->addLayout(top);
    m_caption = new QLabel(m_setup.captions.value(0), this);
    m_caption->setObjectName(QStringLiteral("LabelPesquisa"));
    layout->addWidget(m_caption);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("EditPesquisa"));
    makeUpperCase(m_text);
    m_text->installEventFilter(this);
    layout->addWidget(m_text);
    m_result = new QTableWidget(0, int(m_setup.columns.size()), this);
    m_result->setObjectName(QStringLiteral("ListaPesquisa"));
    m_result->setHorizontalHeaderLabels(m_setup.columns);
    m_result->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_result->setSelectionMode(QAbstractItemView::SingleSelection);
    m_result->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_result->verticalHeader()->setVisible(false);
    m_result->verticalHeader()->setDefaultSectionSize(20);
    m_result->horizontalHeader()->setStretchLastSection(true);
    m_result->setColumnWidth(0, m_setup.firstWidth);
    m_result->installEventFilter(this);
    layout->addWidget(m_result, 1);
    auto* buttons = new QHBoxLayout;
    auto* pick = new QPushButton(m_setup.pickText, this);
    pick->setObjectName(QStringLiteral("BtSelecionar"));
    auto* back = new QPushButton(QStringLiteral("Retornar"), this);
    back->setObjectName(QStringLiteral("BtRetornar"));
    // Inside a dialog a push button is auto-default, and Enter in the text could then press one of
    // these; switching it off keeps Enter from picking or leaving.
    for (QPushButton* b : {pick, back}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    // Searched a moment after the typing stops, not at every key.
    m_timer = new QTimer(this);
    // Each start() begins the wait again: keys at 0, 100 and 200 ms give one search, at about 450
    // ms.
    m_timer->setSingleShot(true);
    m_timer->setInterval(250);
    connect(m_timer, &QTimer::timeout, this, &RegisterSearchPanel::run);
    connect(m_text, &QLineEdit::textChanged, this, [this] { m_timer->start(); });
    // Connected after the choices were added, so filling the combo box does not trigger it.
    // Clearing a non-empty text starts the timer too, but run() then finds no text and stops.
    connect(m_field, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_caption->setText(m_setup.captions.value(std::clamp(i, 0, int(m_setup.captions.size()) - 1)));
        m_text->clear();
        m_result->setRowCount(0);
    });
    connect(m_result, &QTableWidget::cellDoubleClicked, this, &RegisterSearchPanel::pick);
    connect(pick, &QPushButton::clicked, this, &RegisterSearchPanel::pick);
    connect(back, &QPushButton::clicked, this, &RegisterSearchPanel::back);
}

void RegisterSearchPanel::start()
{
    m_caption->setText(m_setup.captions.value(0));
    m_text->clear();
    m_result->setRowCount(0);
    m_text->setFocus();
}

void RegisterSearchPanel::run()
{
    const QString text = m_text->text().trimmed().toUpper();
    // Emptied before searching, so a blank text, a failure or a search given up leaves no old rows
    // to pick from.
    m_result->setRowCount(0);
    if (text.isEmpty())
        return;
    std::optional<fb::Rows> rows;
    // An index of -1, when nothing is chosen, becomes 0.
    const int field = std::clamp(m_field->currentIndex(), 0, int(m_setup.fields.size()) - 1);
    if (!guarded(window(), m_setup.failure, [&] { rows = m_setup.search(field, text); }) || !rows)
        return;
    m_result->setRowCount(int(rows->size()));
    // Values are looked up by the column's name, which is also its heading, so renaming a heading
    // means renaming the column the search returns.
    for (int i = 0; i < int(rows->size()); ++i)
        for (int c = 0; c < m_setup.columns.size(); ++c)
            m_result->setItem(i, c, new QTableWidgetItem((*rows)[std::size_t(i)][m_setup.columns[c]].toString().trimmed()));
    // Makes the first row current, so Enter in the table or the pick button works without choosing
    // a row first.
    m_result->setCurrentCell(0, 0);
}

void RegisterSearchPanel::pick()
{
    const int row = m_result->currentRow();
    // No current row, as in an empty table, means nothing is emitted.
    if (row < 0 || !m_result->item(row, 0))
        return;
    emit picked(m_result->item(row, 0)->text());
}

bool RegisterSearchPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Coming back to the text to change it closes the last result.
    if (watched == m_text && event->type() == QEvent::FocusIn) {
        // Switching back to the window or closing a popup also gives the text the focus, though
        // the user did not go back to edit; the result stays in those cases.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            m_result->setRowCount(0);
    }
    if (watched == m_result && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pick();
            // Consumed here, so the same Enter does not go on to the table or the dialog around
            // it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
