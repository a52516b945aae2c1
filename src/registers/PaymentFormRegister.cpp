#include "registers/PaymentFormRegister.h"

#include "platform/firebird/Connection.h"

#include <QRegularExpression>

#include <set>

namespace paymentformregister {

namespace {

const QString kHighest = QStringLiteral("SELECT FIRST 1 CD FROM FORMAPAGA WHERE CD IS NOT NULL ORDER BY CD DESC");
const QString kCodesInRange = QStringLiteral("SELECT CD FROM FORMAPAGA WHERE CD BETWEEN 1 AND 99 ORDER BY CD");
const QString kFirst = QStringLiteral("SELECT FIRST 1 CD FROM FORMAPAGA WHERE CD IS NOT NULL ORDER BY CD");
constexpr int kNameLength = 20;
constexpr int kLastCode = 99;

} // namespace

const RegisterTable<PaymentForm>& registerTable()
{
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
    if (*cd < 1 || *cd > kLastCode)
        return {kRangeRefused, *cd};
    return {{}, *cd};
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
    PaymentForm row{0, check.cd, storedName(entry.name), storedSettlement(entry.settlement), storedDav(entry.dav)};
    try {
        registerwait::write(db, [&](fb::Transaction& t) {
            row.id = 0;
            if (const std::optional<PaymentForm> stored = registerTable().byCode(t, check.cd)) {
                row.id = stored->id;
                registerTable().saveChanged(t, *stored, row);
            } else {
                registerTable().insert(t, row);
            }
        }, RegisterEngine::lockedMessage(check.cd));
    } catch (const fb::Error& e) {
        // Another terminal stored a payment form under this code meanwhile.
        if (!e.isUniqueViolation())
            throw;
        return {QStringLiteral("O código %1 acaba de ser cadastrado em outro terminal.").arg(codeText(check.cd)), row};
    }
    return {{}, row};
}

std::optional<PaymentForm> byCode(fb::Connection& db, int cd)
{
    return registerTable().byCode(db, cd);
}

std::optional<PaymentForm> first(fb::Connection& db)
{
    const std::optional<fb::Row> r = db.queryFirst(kFirst);
    return r ? byCode(db, r->at(0).toInt()) : std::nullopt;
}

std::optional<int> proposedCode(fb::Connection& db)
{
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

bool remove(fb::Connection& db, int cd)
{
    if (!deleteRefusal(cd).isEmpty())
        return false;
    bool removed = false;
    registerwait::write(db, [&](fb::Transaction& t) {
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
    out.push_back({QStringLiteral("payment form register: first code"), kFirst});
    return out;
}

const statementregistry::Entry kStatements{"payment form register", &statements};

} // namespace paymentformregister
