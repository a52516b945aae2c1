#pragma once

#include "kit/RegisterPicker.h"
#include "platform/firebird/Value.h"
#include "store/RegisterKit.h"

#include <QString>

#include <memory>
#include <stdexcept>
#include <utility>

// What a declared register window (kit/RegisterWindow.h) is made of,
// apart from the window itself: the row it holds, its field table and what a
// save answers. A register's module declares these without any widget.
namespace registerwindow {

// How a field takes what is typed, and how the row keeps it.
enum class FieldKind { Upper, Lower, Number, Money, Date, Memo, Picked };

// One field of the form, in the Tab order after the code box. Its length,
// digits and decimals come from its column.
struct Field {
    Field(QString caption, QString column, FieldKind kind = FieldKind::Upper, QString hint = {}, QString objectName = {},
          registerpicker::Chooser pick = {})
        : caption(std::move(caption)), column(std::move(column)), kind(kind), hint(std::move(hint)),
          objectName(std::move(objectName)), pick(std::move(pick))
    {
    }

    QString caption;
    QString column;
    FieldKind kind = FieldKind::Upper;
    QString hint;
    QString objectName;           // empty: "Edit" and the column
    registerpicker::Chooser pick; // a Picked field's "..." button
};

// The row on screen: the register's own row (an Employee, an Account...)
// kept whole, read and written by the names of its table's columns. The
// window edits this value and the save writes it; a look-up, "Novo", a
// discard and a delete replace it whole.
class Row {
public:
    Row() = default; // no row
    template <class R>
    Row(const RegisterTable<R>& table, R row) : m_held(std::make_unique<Held<R>>(table, std::move(row)))
    {
    }
    Row(const Row& other) : m_held(other.m_held ? other.m_held->clone() : nullptr) {}
    Row& operator=(const Row& other)
    {
        if (this != &other)
            m_held = other.m_held ? other.m_held->clone() : nullptr;
        return *this;
    }
    Row(Row&&) noexcept = default;
    Row& operator=(Row&&) noexcept = default;

    bool empty() const { return !m_held; }
    qint64 id() const { return m_held ? m_held->id() : 0; }
    // A column's value; null for a column the register does not have.
    fb::Value value(const QString& column) const { return m_held ? m_held->get(column) : fb::Value::null(); }
    int number(const QString& column) const
    {
        const fb::Value v = value(column);
        return v.isNull() ? 0 : v.toInt();
    }
    QString text(const QString& column) const { return value(column).toString(); }
    // The register's business code as a number (0 without one).
    int code() const { return m_held ? m_held->code() : 0; }
    bool has(const QString& column) const { return m_held && m_held->has(column); }
    // Writes a column's value as the register's row keeps it; false when it has no such column.
    bool set(const QString& column, const fb::Value& v) { return m_held && m_held->set(column, v); }
    // The same register's row, with the same ID and the same value in every column.
    bool operator==(const Row& other) const
    {
        return m_held && other.m_held ? m_held->equals(*other.m_held) : m_held == other.m_held;
    }

    // The register's own row; throws when the row is of another register.
    template <class R>
    const R& as() const
    {
        const auto* held = dynamic_cast<const Held<R>*>(m_held.get());
        if (!held)
            throw std::logic_error("registerwindow::Row holds another register's row");
        return held->row;
    }

private:
    struct Base {
        virtual ~Base() = default;
        virtual std::unique_ptr<Base> clone() const = 0;
        virtual qint64 id() const = 0;
        virtual int code() const = 0;
        virtual bool has(const QString& column) const = 0;
        virtual fb::Value get(const QString& column) const = 0;
        virtual bool set(const QString& column, const fb::Value& v) = 0;
        virtual bool equals(const Base& other) const = 0;
    };
    template <class R>
    struct Held final : Base {
        Held(const RegisterTable<R>& table, R row) : table(&table), row(std::move(row)) {}
        std::unique_ptr<Base> clone() const override { return std::make_unique<Held>(*this); }
        qint64 id() const override { return table->idOf(row); }
        int code() const override
        {
            const fb::Value c = table->codeOf(row);
            return c.isNull() ? 0 : c.toInt();
        }
        const RegisterColumn<R>* column(const QString& name) const
        {
            for (const RegisterColumn<R>& c : table->columns())
                if (c.name == name)
                    return &c;
            return nullptr;
        }
        bool has(const QString& name) const override { return column(name) != nullptr; }
        fb::Value get(const QString& name) const override
        {
            const RegisterColumn<R>* c = column(name);
            return c ? c->get(row) : fb::Value::null();
        }
        bool set(const QString& name, const fb::Value& v) override
        {
            const RegisterColumn<R>* c = column(name);
            if (c)
                c->set(row, v);
            return c != nullptr;
        }
        bool equals(const Base& other) const override
        {
            const auto* o = dynamic_cast<const Held*>(&other);
            if (!o || o->table != table || id() != o->id())
                return false;
            for (const RegisterColumn<R>& c : table->columns())
                if (!(c.get(row) == c.get(o->row)))
                    return false;
            return true;
        }

        const RegisterTable<R>* table;
        R row;
    };
    std::unique_ptr<Base> m_held;
};

// Where a new row's code came from: proposed by "Novo" (another free one is
// taken when another terminal stored it meanwhile) or typed (refused when taken).
enum class CodeOrigin { Proposed, Typed };

struct SaveResult {
    QString refusal; // empty when written
    QString field;   // the column the refusal is about
    Row stored;      // as written, with its ID and code
    bool saved() const { return refusal.isEmpty(); }
};

} // namespace registerwindow
