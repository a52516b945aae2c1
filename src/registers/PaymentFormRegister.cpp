/*
 * Keeps the payment forms of FORMAPAGA under codes 01 to 99 and normalizes typed values before
 * they are stored. save() takes raw text, checks the code and reads the row under it, then joins
 * saveRecord(), which compares a row as read with the row as edited. saveRecord() settles the code
 * rules first and only then hands the row to registerTable(), with nextFree() supplying another
 * code when a proposed one is taken. Codes 01 and 02 can be edited but neither renumbered nor
 * deleted.
 */
#include "registers/PaymentFormRegister.h"

#include "platform/firebird/Connection.h"

#include <QRegularExpression>

#include <set>

namespace paymentformregister {

namespace {

const QString kHighest = QStringLiteral("SELECT FIRST 1 CD FROM FORMAPAGA WHERE CD IS NOT NULL ORDER BY CD DESC");
const QString kCodesInRange = QStringLiteral("SELECT CD FROM FORMAPAGA WHERE CD BETWEEN 1 AND 99 ORDER BY CD");
constexpr int kNameLength = 20;
constexpr int kLastCode = 99;
const QString kCd = QStringLiteral("CD");

// On a connection, or in the transaction of a save that finds the proposed code taken.
template <class Db>
std::optional<int> nextFree(Db& db)
{
    // An empty table starts at 1. With 5 as the highest code the next is 6, even if 3 is free.
    // With 99 the sum is 100, so the gaps are searched, and 3 is returned when 1 and 2 are in use.
    const std::optional<fb::Row> top = db.queryFirst(kHighest);
    const int next = top ? top->at(0).toInt() + 1 : 1;
    if (next >= 1 && next <= kLastCode)
        return next;
    std::set<int> used;
    for (const fb::Row& r : db.query(kCodesInRange))
        used.insert(r.at(0).toInt());
    for (int cd = 1; cd <= kLastCode; ++cd)
        if (!used.count(cd))
            return cd;
    return std::nullopt;
}

} // namespace

const RegisterTable<PaymentForm>& registerTable()
{
    // Built on the first call and shared afterwards. A column added here also needs a place in
    // recordOf() and formOf(), or its value is lost between the two shapes.
    static const RegisterTable<PaymentForm> s(
        {QStringLiteral("payment form register"), QStringLiteral("FORMAPAGA"), QStringLiteral("CD"),
         {QStringLiteral("CD"), QStringLiteral("NOME"), QStringLiteral("BX"), QStringLiteral("DAV")},
         {{QStringLiteral("CD")}},
         QStringLiteral("A forma de pagamento %1 não está mais no cadastro.")},
        &PaymentForm::id,
        {column("CD", &PaymentForm::cd), column("NOME", &PaymentForm::nome), column("BX", &PaymentForm::bx),
         column("DAV", &PaymentForm::dav)});
    return s;
}

QString codeText(int cd)
{
    return QStringLiteral("%1").arg(cd, 2, 10, QLatin1Char('0'));
}

std::optional<int> parseCode(const QString& typed)
{
    // Nine digits at most keep the number within an int, so toInt() cannot overflow. A sign or an
    // inner blank is refused, while "007" gives 7.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    const QString t = typed.trimmed();
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    return t.toInt();
}

QString storedName(const QString& typed)
{
    return typed.trimmed().left(kNameLength);
}

QString storedSettlement(const QString& typed)
{
    // Only a capital "N" is kept; empty text becomes "S". storedDav() has the opposite default.
    return typed.trimmed() == QLatin1String("N") ? QStringLiteral("N") : QStringLiteral("S");
}

QString storedDav(const QString& typed)
{
    return typed.trimmed() == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
}

CodeCheck checkCode(const QString& typed)
{
    const std::optional<int> cd = parseCode(typed);
    if (!cd)
        return {QStringLiteral("O valor de %1 não é um número válido.").arg(kCodeCaption), 0};
    // An out-of-range number comes back with its refusal: "150" gives kRangeRefused and 150,
    // whereas text that is no number gives 0.
    return {codeRefusal(*cd), *cd};
}

QString codeRefusal(int cd)
{
    return cd < 1 || cd > kLastCode ? kRangeRefused : QString();
}

QString codeTakenMessage(int cd)
{
    return QStringLiteral("O código %1 já pertence a outra forma de pagamento.").arg(codeText(cd));
}

QString deleteRefusal(int cd)
{
    return cd == 1 || cd == 2 ? kReserved : QString();
}

SaveResult save(fb::Connection& db, const Entry& entry)
{
    const CodeCheck check = checkCode(entry.code);
    if (!check.refusal.isEmpty())
        return {check.refusal, {}};
    // The row is looked up by the typed code itself, so this path changes that row or adds one but
    // never renumbers.
    const std::optional<PaymentForm> stored = byCode(db, check.cd);
    const registerwindow::SaveResult r =
        saveRecord(db, stored ? recordOf(*stored) : registerwindow::Record{},
                   recordOf({0, check.cd, entry.name, entry.settlement, entry.dav}), registerwindow::CodeOrigin::Typed);
    return {r.refusal, formOf(r.stored)};
}

registerwindow::Record recordOf(const PaymentForm& form)
{
    return {form.id,
            {{kCd, form.cd}, {QStringLiteral("NOME"), form.nome}, {QStringLiteral("BX"), form.bx},
             {QStringLiteral("DAV"), form.dav}}};
}

PaymentForm formOf(const registerwindow::Record& record)
{
    return {record.id, record.number(kCd), record.text(QStringLiteral("NOME")), record.text(QStringLiteral("BX")),
            record.text(QStringLiteral("DAV"))};
}

registerwindow::SaveResult saveRecord(fb::Connection& db, const registerwindow::Record& before,
                                      const registerwindow::Record& after, registerwindow::CodeOrigin origin)
{
    // The ID of the row as read tells a change from a new row; the ID inside `after` plays no
    // part.
    const std::optional<PaymentForm> stored = before.id != 0 ? std::optional(formOf(before)) : std::nullopt;
    const PaymentForm typed = formOf(after);
    PaymentForm row{0, typed.cd, storedName(typed.nome), storedSettlement(typed.bx), storedDav(typed.dav)};
    QString refusal = codeRefusal(row.cd);
    // The question is about the old code: moving 01 to 05 is refused, while a new name under 01
    // passes because the code stays.
    if (refusal.isEmpty() && stored && stored->cd != row.cd)
        refusal = deleteRefusal(stored->cd); // the system's own codes are never changed
    if (!refusal.isEmpty())
        return {refusal, kCd, after};
    static const SaveRules<PaymentForm> rules = [] {
        SaveRules<PaymentForm> r;
        r.code.takenMessage = [](const fb::Value& cd) { return codeTakenMessage(cd.toInt()); };
        // Codes keep to 01–99: a taken one gives way to the first free one there.
        r.code.draw = [](fb::Transaction& t) { return nextFree(t); };
        r.code.noFreeCode = kNoFreeCode;
        return r;
    }();
    const Saved<PaymentForm> s =
        registerTable().save(db, stored, row, origin == registerwindow::CodeOrigin::Proposed, rules);
    // A refusal returns the values as typed. Success returns the row from the save, whose code may
    // differ from the proposed one.
    return {s.refusal, kCd, s.saved() ? recordOf(s.row) : after};
}

std::optional<PaymentForm> byCode(fb::Connection& db, int cd)
{
    return registerTable().byCode(db, cd);
}

std::optional<int> proposedCode(fb::Connection& db)
{
    return nextFree(db);
}

bool remove(fb::Connection& db, int cd)
{
    if (!deleteRefusal(cd).isEmpty())
        return false;
    bool removed = false;
    registerwait::write(db, [&](fb::Transaction& t) {
        // Cleared at the start of the block, so a rerun that finds no row cannot keep an earlier
        // true.
        removed = false;
        if (const std::optional<PaymentForm> stored = registerTable().byCode(t, cd)) {
            registerTable().remove(t, *stored);
            removed = true;
        }
    }, RegisterEngine::lockedMessage(cd));
    return removed;
}

StatementList statements()
{
    StatementList out = registerTable().statements();
    out.push_back({QStringLiteral("payment form register: highest code"), kHighest});
    out.push_back({QStringLiteral("payment form register: codes in use"), kCodesInRange});
    return out;
}

const statementregistry::Entry kStatements{"payment form register", &statements};

} // namespace paymentformregister
