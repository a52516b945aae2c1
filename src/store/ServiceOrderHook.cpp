/*
 * Forwards each service order call to one shared set of slots, which install() must fill first; an
 * empty slot throws NotInstalled before the database is touched. Only the already-billed message
 * is built here.
 */
#include "store/ServiceOrderHook.h"

namespace serviceorderhook {

namespace {

Slots& current()
{
    // Built on first use, so install() may run even during static initialization.
    static Slots s;
    return s;
}

template <typename Slot>
const Slot& filled(const Slot& slot)
{
    // Calling an empty std::function would throw std::bad_function_call, without the message
    // NotInstalled carries.
    if (!slot)
        throw NotInstalled();
    return slot;
}

} // namespace

NotInstalled::NotInstalled() : std::runtime_error(kNotInstalled.toStdString()) {}

void install(Slots s)
{
    // Replaces the whole set: a slot empty in `s` becomes empty here too.
    current() = std::move(s);
}

const Slots& installed()
{
    return current();
}

} // namespace serviceorderhook

namespace serviceorderitems {

Items itemsAndTotals(fb::Connection& main, std::int64_t number)
{
    return serviceorderhook::filled(serviceorderhook::installed().itemsAndTotals)(main, number);
}

} // namespace serviceorderitems

namespace serviceorderbilling {

QString alreadyBilledMessage(std::int64_t number, const std::optional<BillingSale>& by)
{
    if (!by)
        return QStringLiteral("A ordem de serviço nº %1 já foi faturada.").arg(number);
    // Each arg() fills the lowest marker left, so the calls must keep the order of %1 to %4.
    return QStringLiteral("A ordem de serviço nº %1 já foi faturada na venda %2 (caixa %3, terminal %4).")
        .arg(number)
        .arg(by->nota)
        .arg(by->caixa)
        .arg(by->terminal);
}

std::optional<BillingSale> billedBy(fb::Connection& main, std::int64_t number)
{
    return serviceorderhook::filled(serviceorderhook::installed().billedBy)(main, number);
}

void markBilled(fb::Transaction& t, std::int64_t number, const BillingSale& sale)
{
    serviceorderhook::filled(serviceorderhook::installed().markBilled)(t, number, sale);
}

int clearBilled(fb::Transaction& t, const BillingSale& sale)
{
    return serviceorderhook::filled(serviceorderhook::installed().clearBilled)(t, sale);
}

} // namespace serviceorderbilling
