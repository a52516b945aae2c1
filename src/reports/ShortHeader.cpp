/*
 * Resizes a report's page header and moves its elements, found by name, to places measured from
 * the band's ends.
 */
#include "reports/ShortHeader.h"

#include "kit/ReportHouse.h"

void ShortHeader::applyTo(HouseReport& r) const
{
    report::Band& h = r.report().pageHeader;
    h.setHeight(height);
    const int w = r.width();
    const auto place = [&h](const char* name, QRect at) { h.find(QString::fromLatin1(name))->move(at); };
    place("Titulo", {8, titleTop, w - 16, 24});
    place("Empresa", {8, companyTop, w - 16, 18});
    place("EmitidoEm", {8, stampTop, 62, 15});
    place("DataHora", {72, stampTop, 150, 15});
    // In a band 718 wide the caption spans 630 to 674 and the number 676 to 712.
    place("PaginaRotulo", {w - 88, stampTop, 44, 15});
    place("Pagina", {w - 42, stampTop, 36, 15});
    // No filter line: its empty label leaves the band.
    place("Filtro", {8, 0, w - 16, 0});
}
