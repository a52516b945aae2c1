/*
 * Describes a customer or supplier register to the generic RegisterWindow and adds two checks made
 * as a field is left. declaration() turns a partyregister::Kind into fields, buttons, texts and
 * rules, and its lambdas pass loading defaults, saving and deleting on to partyregister. The
 * checks on leaving only warn early; saving applies the rules again.
 */
#include "registers/PartyForm.h"

#include <QDate>
#include <QLineEdit>

namespace pr = partyregister;

namespace {

// Runs before the base class is constructed, so it works from its arguments alone and cannot use
// the form.
registerwindow::Declaration declaration(const pr::Kind& kind, const QString& title, const PartyButtons& b)
{
    const bool customer = kind.party == pr::Party::Customer;
    registerwindow::Declaration d;
    d.table = kind.table;
    d.fields = kind.fields;
    d.buttons = {{b.newName, b.newText},
                 {b.findName, b.findText},
                 {b.deleteName, b.deleteText},
                 {b.saveName, QStringLiteral("&Salvar alterações")},
                 {b.closeName, QStringLiteral("&Fechar")},
                 {b.codeSearchName, QStringLiteral("Pesquisar"), QStringLiteral("Pesquisar pelo código digitado")}};
    const pr::Kind* k = &kind; // a register's kind lives as long as the program
    registerwindow::Texts& t = d.texts;
    t.title = title;
    t.caption = title + QStringLiteral("  \u2022  Consulta rápida por código");
    t.codeCaption = customer ? QStringLiteral("Codigo") : QStringLiteral("Código para consulta");
    t.discardToSearch = pr::discardQuestion(kind);
    t.nothingToSave = pr::kNothingToSave;
    t.readFailure = QStringLiteral("Não foi possível ler o cadastro.");
    t.nextCodeFailure = QStringLiteral("Não foi possível propor o próximo código.");
    t.saveFailure.wording = [k](const QString& e) { return pr::saveFailure(*k, e); };
    t.deleteFailure.wording = [k](const QString& e) { return pr::deleteFailure(*k, e); };
    t.notFoundQuestion = [k](int code) { return pr::notFoundQuestion(*k, code); };
    t.deleteQuestion = [k](const registerwindow::Row& r) {
        return pr::deleteQuestion(*k, r.code(), r.text(QStringLiteral("NOME")));
    };
    d.rules = registerwindow::declare<pr::Record>(
        pr::registerTable(kind),
        [k](fb::Connection& db, const std::optional<pr::Record>& before, const pr::Record& after, bool proposed) {
            // With no earlier record, an empty Record goes in, whose id of 0 makes pr::save
            // insert. The date is taken at each save, so a window left open past midnight uses the
            // new day.
            const pr::SaveResult r = pr::save(db, *k, before.value_or(pr::Record{}), after,
                                              proposed ? pr::CodeOrigin::Proposed : pr::CodeOrigin::Typed,
                                              QDate::currentDate());
            return Saved<pr::Record>{r.refusal, r.field, r.stored};
        });
    // A new customer starts as a person, not blocked, registered today.
    d.rules.fresh = [k](int code) {
        return registerwindow::Row(pr::registerTable(*k), pr::fresh(*k, code, QDate::currentDate()));
    };
    // An empty string lets the deletion go on. Only customer 1 is refused; supplier 1 is an
    // ordinary row.
    d.rules.deleteRefusal = [customer](const registerwindow::Row& r) {
        return customer && r.code() == 1 ? pr::kWalkInCustomer : QString();
    };
    d.rules.remove = [k](fb::Connection& db, const registerwindow::Row& r) {
        return pr::remove(db, *k, r.as<pr::Record>());
    };
    return d;
}

} // namespace

PartyForm::PartyForm(const pr::Kind& kind, const QString& title, const PartyButtons& buttons, fb::Connection& db,
                     QWidget* parent)
    : RegisterWindow(declaration(kind, title, buttons), db, parent), m_kind(kind)
{
    whenLeft(field(QStringLiteral("CNPJ")), [this] { cnpjLeft(); });
    // Only the customer kind has this field; for suppliers field() gives null.
    if (field(QStringLiteral("TIPOFISJUR")))
        whenLeft(field(QStringLiteral("TIPOFISJUR")), [this] { typeLeft(); });
}

// Normalises the CPF/CNPJ in the box, then asks the store whether another row of the same register
// holds it.
void PartyForm::cnpjLeft()
{
    QLineEdit* cnpj = field(QStringLiteral("CNPJ"));
    const QString value = cnpj->text().trimmed().toUpper();
    // Set only when it differs, since setText() would also clear the selection and undo history.
    if (value != cnpj->text())
        cnpj->setText(value);
    if (value.isEmpty())
        return;
    // An id of 0 stands for a record not stored yet; otherwise the record's own row is left out of
    // the search, so it does not clash with itself.
    const qint64 ownId = shown() ? shown()->id() : 0;
    bool taken = false;
    // After a failed look-up nothing is known about the number, so no refusal is shown for it.
    if (!guarded(QStringLiteral("Não foi possível consultar o CPF/CNPJ."),
                 [&] { taken = pr::cnpjTaken(m_db, m_kind, value, ownId); }))
        return;
    if (taken)
        refuse(cnpj, pr::cnpjOfAnother(m_kind));
}

void PartyForm::typeLeft()
{
    QLineEdit* type = field(QStringLiteral("TIPOFISJUR"));
    const QString t = type->text().trimmed().toUpper();
    type->setText(t);
    // The text is upper-cased in every mode, but under Mode::None a wrong or empty type is not
    // refused.
    if (mode() != Mode::None && t != QLatin1String("F") && t != QLatin1String("J"))
        refuse(type, pr::kPersonType);
}
