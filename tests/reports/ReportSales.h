#pragma once

// A store whose sales are written by the point of sale's own closes, for the
// reports that read them: a kit (a row of its own and one per component), a
// return, a weighed item, a discount through the credit close, and one
// register number used on two terminals.

#include "platform/report/Export.h"
#include "platform/report/ReportPreview.h"
#include "pos/CreditSaleWriter.h"
#include "pos/InstalmentPlan.h"
#include "pos/SaleWriter.h"
#include "support/Money.h"
#include "support/ReportBands.h"
#include "support/SalesAsWritten.h"
#include "support/StoreTest.h"

#include <QDir>

#include <functional>

namespace testing_support {

inline const QDate kSaleDay(2026, 3, 10);

class ReportSales : public StoreTest {
protected:
    // What the next preview shows: its first page's header texts and every
    // band below, kept as <name>.pdf and the first page as <name>.png in the
    // build folder; `also` runs on the preview before it closes.
    struct Previewed {
        QStringList header, body;
    };
    void capturePreview(const QString& name, Previewed& into,
                        std::function<void(report::ReportPreview&)> also = {})
    {
        watcher.handle(QStringLiteral("ReportPreview"), [this, name, &into, also](QWidget* w) {
            auto* preview = static_cast<report::ReportPreview*>(w);
            const report::Document& d = preview->document();
            into.body = bodyLines(d);
            for (const report::PlacedBand& b : d.pages.front().bands)
                if (b.kind == report::BandKind::PageHeader)
                    for (int i = 0; i < b.itemCount; ++i)
                        into.header << d.pages.front().items[size_t(b.firstItem + i)].text;
            const QDir folder(qEnvironmentVariable("VENDIRO_BUILD_DIR", dir.path()));
            report::exportPdf(d, folder.filePath(name + QStringLiteral(".pdf")));
            EXPECT_TRUE(report::pageImage(d, 0, 1.5).save(folder.filePath(name + QStringLiteral(".png"))));
            if (also)
                also(*preview);
            preview->reject();
        });
    }

    ReportSales()
    {
        main.execute(QStringLiteral("update EMPRESA set EMPRESA = 'MERCADINHO BOA VISTA'"));
        product({.id = 1, .code = QStringLiteral("000101"), .name = QStringLiteral("CAFE 500G"), .price = money("10,00")});
        product({.id = 2, .code = QStringLiteral("000102"), .name = QStringLiteral("ACUCAR 1KG"), .price = money("3,00")});
        product({.id = 3, .code = QStringLiteral("000103"), .name = QStringLiteral("QUEIJO KG"), .price = money("12,99")});
        main.execute(QStringLiteral("insert into KITMASTER (ID, CODIGO, NOME, VALOT) values (1, 'K1', 'CESTA', 15)"));
        main.execute(QStringLiteral("insert into KITPROD (ID, CODIGO, CODPROD, QUANT) values (1, 'K1', '000101', 1)"));
        main.execute(QStringLiteral("insert into KITPROD (ID, CODIGO, CODPROD, QUANT) values (2, 'K1', '000102', 2)"));
        customer({.id = 1, .code = 27, .name = QStringLiteral("JOSE DA SILVA")});
        customer({.id = 2, .code = 28, .name = QStringLiteral("MARIA SOUZA")});
    }

    // Quick close on terminal 1, register 5, to `customerCode`: 3 × 000101 at
    // 10,00, 2 kits at 15,00, 0,347 kg of 000103 at 12,99 (4,50753), one
    // 000102 returned; 6,00 off.
    std::int64_t quickSale(const QDate& day = kSaleDay, std::int64_t tipbaixa = 42,
                           const QString& customerCode = QStringLiteral("27"))
    {
        pos::ConcludedSale s = cashSale(day, 5, tipbaixa, 1, customerCode,
                                        {soldLine(1, "000101", "3", "10,00", "CAFE 500G"),
                                         soldLine(2, "/K1", "2", "15,00", "CESTA"),
                                         soldLine(3, "000103", "0,347", "12,99", "QUEIJO KG"),
                                         soldLine(4, "DEV#000102", "1", "3,00", "ACUCAR 1KG")});
        s.customerRow = pos::OpenCustomerRow(main, customerCode);
        s.amount = money("61,51");
        s.discount = money("6,00");
        s.payments[0] = {QStringLiteral("01S - DINHEIRO"), money("55,51"), money("55,51")};
        pos::writeConcludedSale(main, s);
        return s.nota;
    }

    // Credit close on terminal 2, the same register and sale number, to
    // customer 27: 5 × 000102 at 3,00, a kit at 15,00, 000101 at 12,00 (its
    // second price); 4,20 off, written as "DSC:0,100" in each history.
    std::int64_t creditSale()
    {
        main.execute(QStringLiteral("set generator TIPBAIXA to 41"));
        pos::CreditSale c;
        c.sale.date = kSaleDay;
        c.sale.confirmedAt = QDateTime(kSaleDay, QTime(11, 0));
        c.sale.terminal = 2;
        c.sale.openCash = 5;
        c.sale.customerCode = QStringLiteral("27");
        c.sale.customerRow = pos::OpenCustomerRow(main, QStringLiteral("27"));
        c.sale.seller = QStringLiteral("1");
        c.sale.amount = money("42,00");
        c.sale.discount = money("4,20");
        c.sale.lines = {soldLine(1, "000102", "5", "3,00", "ACUCAR 1KG"), soldLine(2, "/K1", "1", "15,00", "CESTA"),
                        soldLine(3, "000101", "1", "12,00", "CAFE 500G")};
        c.subtotal = money("37,80");
        c.discountTag = pos::discountTag(c.sale.discount, c.sale.amount).value_or(QString());
        c.downTyped = c.downTaken = money("37,80");
        c.downForm = 1;
        return pos::writeCreditSale(main, c).nota;
    }
};

} // namespace testing_support
