#pragma once

class HouseReport;

// The page header of the light (style L) listings that print no filter line:
// `height` high, the title and the company name at their tops, and
// "Emitido em:" with the date and time and "Página:" with the page number on
// one line at `stampTop`, the page 88 and 42 units from the band's right end.
struct ShortHeader {
    int height = 84;
    int titleTop = 6;
    int companyTop = 32;
    int stampTop = 58;

    void applyTo(HouseReport& report) const;
};
