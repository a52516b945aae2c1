#include "pos/LostSaleWatch.h"

#include <QTimer>

namespace pos {

namespace {
// Often enough that the cashier hears of the sale soon after the server is
// back; each try is one attach, which a server that is down refuses at once.
constexpr int kAskEveryMs = 2000;
} // namespace

LostSaleWatch::LostSaleWatch(QObject* parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(kAskEveryMs);
    connect(m_timer, &QTimer::timeout, this, [this] { askNow(); });
}

void LostSaleWatch::watch(const fb::Connection& main, std::int64_t nota, int openCash, int terminal,
                          const QString& reference)
{
    m_main = &main;
    m_nota = nota;
    m_openCash = openCash;
    m_terminal = terminal;
    m_reference = reference;
    m_pending = true;
    m_timer->start();
}

LostSale LostSaleWatch::askNow()
{
    if (!m_pending)
        return LostSale::Unreachable;
    const LostSale found = lookUpLostSale(m_main->settings(), m_nota, m_openCash, m_terminal);
    if (found == LostSale::Unreachable)
        return found;
    giveUp();
    emit answered(found == LostSale::Stored);
    return found;
}

void LostSaleWatch::giveUp()
{
    m_timer->stop();
    m_pending = false;
}

} // namespace pos
