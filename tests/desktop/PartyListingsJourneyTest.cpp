// The customer and supplier listings from "Relatórios": the window opens on
// "Código", Tab walks it; the customers by name are previewed and saved as
// text, and the window closes with the preview. An empty supplier register is
// said and the window stays; with suppliers, they are listed by code.

#include "PreviewJourney.h"

#include "platform/firebird/Connection.h"

using namespace testing_support;

namespace desktop {
namespace {

// Walks two listing windows in one session and keeps the text saved from each preview in a string;
// the contents are judged only after the program has been left. The seeded codes, IDs and names
// are set against one another, so that a listing in the wrong order cannot pass by chance.
// Suppliers are added while their window is already open, so the same Enter is tried first without
// and then with rows.
const QString kCustomers = QStringLiteral("^Relação de Clientes");
const QString kCustomersPreview = QStringLiteral("^Listagem de Clientes");
const QString kSuppliers = QStringLiteral("^Relatório de Fornecedores");
const QString kSuppliersPreview = QStringLiteral("^Listagem de Fornecedores");
const QString kInformation = QStringLiteral("^Informação");

// An empty subclass gives the journey a suite name of its own, which the instantiation at the end
// needs to run it at its own screen sizes.
class PartyListingsJourney : public PreviewJourney {};

TEST_P(PartyListingsJourney, CustomersByNameAndSuppliersByCodeByKeyboardOnly)
{
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        // Code 9 is stored before code 8 under the same name and with the lower ID, so neither
        // insertion nor ID order yields the expected 8, 9. ZULMIRA has code 3, the lowest of the
        // three, and would come before both if the listing went by code.
        seedCustomer(main, {.id = 50, .code = 9, .name = QStringLiteral("ANTONIO PEREIRA"),
                            .address = QStringLiteral("RUA DAS FLORES 120"), .phone = QStringLiteral("(47) 3368-1234")});
        seedCustomer(main, {.id = 51, .code = 3, .name = QStringLiteral("ZULMIRA COSTA")});
        seedCustomer(main, {.id = 52, .code = 8, .name = QStringLiteral("ANTONIO PEREIRA")});
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Relatórios, Listagem de Clientes");
    ASSERT_TRUE(openFromTabs("Relatórios", "Listagem de Clientes", kCustomers));
    // Filled in by the next check; its id is handed to the later checks on the preview, to tie
    // that preview to the window it was opened from.
    Window form;
    ASSERT_TRUE(keyboardIn(kCustomers, &form));
    picture("d0-clientes");

    step("Tab walks the order, GERAR RELATÓRIO and VOLTAR");
    ASSERT_TRUE(press("Tab"));
    picture("d1-clientes-gerar");
    ASSERT_TRUE(press("Tab"));
    picture("d2-clientes-voltar");
    // The third Tab completes the round and brings the keyboard back to the order, where the next
    // step starts.
    ASSERT_TRUE(press("Tab"));

    step("Alt+A: Alfabética, Enter: the preview, saved as text");
    ASSERT_TRUE(mnemonic("alt+a"));
    picture("d3-clientes-alfabetica");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kCustomersPreview, nullptr, form.id));
    picture("d4-clientes-previa");
    const QString customers = savedPreview("clientes");
    // Saving must give the keyboard back to the preview, or the Escape below would go to another
    // window.
    ASSERT_TRUE(keyboardIn(kCustomersPreview, nullptr, form.id));
    ASSERT_TRUE(press("Escape"));
    // That one Escape closes the preview, and the listing window has to be gone with it.
    ASSERT_TRUE(gone(kCustomers));
    ASSERT_TRUE(keyboardIn(kMain));

    step("Listagem de Fornecedores with none registered: said, the window stays");
    ASSERT_TRUE(openFrom("Relatórios", "Listagem de Clientes", "Listagem de Fornecedores", kSuppliers));
    Window suppliersForm;
    ASSERT_TRUE(keyboardIn(kSuppliers, &suppliersForm));
    picture("d5-fornecedores");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kInformation));
    picture("d6-fornecedores-vazio");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kSuppliers));

    step("two suppliers registered meanwhile: Enter lists them by code");
    {
        // Written while the program runs and its window stays open: the next Enter has to query
        // the register anew to find these rows.
        fb::Connection main(settingsFor(mainDatabase()));
        // Only numeric code order puts ZETA (4) before ACME (12): by name or by ID ACME comes
        // first, and as text "12" sorts before "4".
        seedSupplier(main, {.id = 60, .code = 12, .name = QStringLiteral("ACME DISTRIBUIDORA")});
        seedSupplier(main, {.id = 61, .code = 4, .name = QStringLiteral("ZETA BEBIDAS")});
    }
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kSuppliersPreview, nullptr, suppliersForm.id));
    picture("d7-fornecedores-previa");
    const QString suppliers = savedPreview("fornecedores");
    ASSERT_TRUE(keyboardIn(kSuppliersPreview, nullptr, suppliersForm.id));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(gone(kSuppliers));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(leaveFrom("Relatórios", "Listagem de Fornecedores"));

    for (const char* shown : {"LISTAGEM DE CLIENTES", "NOME DO CLIENTE", "RUA DAS FLORES 120", "(47) 3368-1234"})
        EXPECT_TRUE(customers.contains(QString::fromUtf8(shown))) << shown << '\n' << customers.toStdString();
    // By name, the two of one name by code.
    QStringList antonio;
    // simplified() trims each line and folds its column padding into single blanks, so a
    // customer's row begins with the code.
    for (const QString& line : customers.split(u'\n'))
        if (line.contains(QStringLiteral("ANTONIO PEREIRA")))
            antonio << line.simplified();
    ASSERT_EQ(antonio.size(), 2) << customers.toStdString();
    // The blank after the digit keeps a longer code, such as 80, from matching.
    EXPECT_TRUE(antonio[0].startsWith(QStringLiteral("8 "))) << antonio[0].toStdString();
    EXPECT_TRUE(antonio[1].startsWith(QStringLiteral("9 "))) << antonio[1].toStdString();
    // A missing ZULMIRA would give -1 and fail here; ANTONIO is known to be present from the count
    // of two above.
    EXPECT_LT(customers.indexOf(QStringLiteral("ANTONIO PEREIRA")), customers.indexOf(QStringLiteral("ZULMIRA COSTA")));

    EXPECT_TRUE(suppliers.contains(QStringLiteral("NOME DO FORNECEDOR"))) << suppliers.toStdString();
    EXPECT_LT(suppliers.indexOf(QStringLiteral("ZETA BEBIDAS")), suppliers.indexOf(QStringLiteral("ACME DISTRIBUIDORA")))
        << "code order";
}

// Runs the journey once for each screen size and names each run after the size's tag.
INSTANTIATE_TEST_SUITE_P(Screens, PartyListingsJourney, ::testing::Values(ScreenSize{1366, 768}, ScreenSize{1024, 768}),
                         [](const ::testing::TestParamInfo<ScreenSize>& i) { return i.param.tag().toStdString(); });

} // namespace
} // namespace desktop
