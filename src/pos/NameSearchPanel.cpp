#include "pos/NameSearchPanel.h"

#include "kit/UnitBusca.h"
#include "pos/FaturaShared.h"
#include "pos/ItemCode.h"
#include "pos/ItemLookup.h"
#include "pos/SaleDesk.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

using namespace fatura;

namespace pos {

NameSearchPanel::NameSearchPanel(SaleDesk& desk, QWidget* parent) : OverlayPanel(parent), m_desk(desk)
{
    setObjectName(QStringLiteral("Panel14"));
    setFrameShape(QFrame::Box); // a dialog over the screen, set off from what it covers
    m_list = named(new QListWidget(this), QStringLiteral("DBGrid4"));
    (new QVBoxLayout(this))->addWidget(m_list);
    resize(520, 260);
    QFrame::hide();
    connect(m_list, &QListWidget::itemDoubleClicked, this, &NameSearchPanel::pick);
    m_list->installEventFilter(this);
}

bool NameSearchPanel::shown() const
{
    return !isHidden() && m_list->count() > 0;
}

void NameSearchPanel::hideList()
{
    m_awaited = 0;
    QFrame::hide();
    m_list->clear();
}

void NameSearchPanel::enter()
{
    m_list->setFocus();
}

void NameSearchPanel::search(const QString& typed)
{
    const QString t = typed.trimmed();
    // Codes and numbers are resolved on Enter; only names are searched as typed.
    if (t.size() < 3 || itemcode::isWholeNumber(t) || Currency::parse(t) || t.startsWith(u'/')) {
        hideList();
        return;
    }
    std::optional<itemlookup::NamesFound> held;
    try {
        held = m_desk.searchHeldNames(t);
    } catch (const std::exception&) {
        // A failed search only means no list; the code is still resolved on Enter.
        hideList();
        return;
    }
    if (held) {
        showNames(*held);
        return;
    }
    // The names are still being read: the statement they replace takes hundreds
    // of milliseconds on a large catalogue, so the list comes when it answers;
    // keys typed meanwhile replace it.
    if (!m_search) {
        m_search = new BackgroundSearch(m_desk.searchSettings(), this);
        m_search->onDone = [this](int ticket, fb::Rows rows, std::optional<QString> error) {
            // An answer to a text typed over since, or to a screen gone, is of no use.
            if (ticket != m_awaited || m_stopped)
                return;
            m_awaited = 0;
            if (error)
                hideList(); // A failed search only means no list; the code is still resolved on Enter.
            else
                showNames(itemlookup::namesFrom(rows));
            emit answered();
        };
    }
    m_awaited = ++m_ticket;
    m_search->submit(m_awaited, SaleDesk::nameSearch(t));
}

void NameSearchPanel::showNames(const itemlookup::NamesFound& found)
{
    m_list->clear();
    for (const auto& [codigo, nome] : found) {
        auto* item = new QListWidgetItem(codigo.leftJustified(16) + nome, m_list);
        item->setData(Qt::UserRole, codigo);
    }
    if (found.empty()) {
        QFrame::hide();
        return;
    }
    m_list->setCurrentRow(0);
    move(17, 200);
    raise();
    QFrame::show();
}

void NameSearchPanel::pick()
{
    const QListWidgetItem* item = m_list->currentItem();
    emit picked(item ? item->data(Qt::UserRole).toString() : QString());
}

bool NameSearchPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pick();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace pos
