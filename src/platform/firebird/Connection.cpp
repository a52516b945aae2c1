/*
 * Runs SQL on a Firebird server through its object interface and turns the engine's errors into
 * Error. A Connection owns one attachment and a cache of prepared statements; a Transaction
 * borrows both and must not outlive its Connection. A statement passes through prepare(), bind()
 * and run(), and its rows come back through decodeRow(). When an error shows that the attachment
 * is gone, noteFailure() closes it and the next connect() waits for the server. inTransaction()
 * builds on this by rerunning a whole piece of work after a conflict or a lost connection, so that
 * work must be fit to run more than once.
 */
#include "platform/firebird/Connection.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>

#include <cstring>
#include <optional>
#include <utility>

using namespace Firebird;

namespace fb {

namespace {

constexpr unsigned kCharsetNone = 0;
constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetUtf8 = 4;
// With 256 statements cached, the next one to be added first empties the whole cache; there is no
// eviction by age.
constexpr int kStatementCacheSize = 256;
constexpr qsizetype kMaxVarchar = 32765; // bytes a VARCHAR parameter can carry

// The engine's entry point, fetched on first use and kept for the life of the process.
IMaster* master()
{
    static IMaster* m = fb_get_master_interface();
    return m;
}

// A status wrapper that throws FbException, disposed with the scope.
struct Status {
    Status() : wrapper(master()->getStatus()) {}
    ~Status() { wrapper.dispose(); }
    // Lets a call be written with &st, as the interface expects a pointer to the wrapper and not
    // to this struct.
    ThrowStatusWrapper* operator&() { return &wrapper; }
    ThrowStatusWrapper wrapper;
};

// Turns the engine's exception into an Error with the formatted message, the engine codes in the
// order they were reported and the SQLCODE.
[[noreturn]] void rethrow(const FbException& e)
{
    IStatus* s = e.getStatus();
    char buf[4096];
    master()->getUtilInterface()->formatStatus(buf, sizeof buf, s);
    std::vector<long> codes;
    const intptr_t* v = s->getErrors();
    // The status vector is a run of tagged entries closed by isc_arg_end. An entry takes two
    // slots, tag and value, except a cstring, which takes three: tag, length and pointer. For gds,
    // code, cstring, length, pointer, end, the steps are 2 and 3, and one code is collected. A
    // wrong step would read a value as a tag.
    for (const intptr_t* p = v; *p != isc_arg_end;) {
        if (p[0] == isc_arg_gds)
            codes.push_back(long(p[1]));
        p += (p[0] == isc_arg_cstring) ? 3 : 2;
    }
    const int sqlCode = int(isc_sqlcode(reinterpret_cast<const ISC_STATUS*>(v)));
    throw Error(QString::fromUtf8(buf).trimmed(), std::move(codes), sqlCode);
}

// Only FbException is translated. An Error raised inside f, by bind() for example, passes through
// as it is.
template <typename F>
auto guarded(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const FbException& e) {
        rethrow(e);
    }
}

constexpr ISC_DATE kDateBase = 2400001; // Julian day of 1858-11-17, the engine's day 0

// Days are counted from the engine's day 0, and earlier dates are negative. 1970-01-01 has Julian
// day 2440588, so it is stored as 40587.
ISC_DATE encodeDate(const QDate& d) { return ISC_DATE(d.toJulianDay() - kDateBase); }
QDate decodeDate(ISC_DATE d) { return QDate::fromJulianDay(qint64(d) + kDateBase); }
// The engine counts time in ten-thousandths of a second: 00:00:01.234 is 1234 ms and is stored as
// 12340. Decoding drops the last digit, so 12345 also reads as 1234 ms.
ISC_TIME encodeTime(const QTime& t) { return ISC_TIME(t.msecsSinceStartOfDay()) * 10; }
QTime decodeTime(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(int(t / 10)); }

// A prepared statement; shared so that a statement run from inside another's
// row loop cannot free the outer one when the cache is trimmed.
struct Prepared {
    IStatement* stmt = nullptr;
    // The parameter names in the order of the "?" marks; bind() finds the value of mark i through
    // names[i].
    QStringList names;
    unsigned type = 0;
    IMessageMetadata* in = nullptr;
    IMessageMetadata* out = nullptr;
    // Shared with the rows decoded from this statement, which take their column names from it.
    std::shared_ptr<const Columns> columns;

    Prepared() = default;
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
    ~Prepared()
    {
        if (in)
            in->release();
        if (out)
            out->release();
        // A successful free() also gives up the interface. Only when it fails is release() needed,
        // so calling both on success would release twice.
        if (stmt) {
            try {
                Status st;
                stmt->free(&st);
            } catch (const FbException&) {
                stmt->release();
            }
        }
    }
};

} // namespace

ReconnectObserver& reconnectObserver()
{
    static ReconnectObserver observer;
    return observer;
}

struct Connection::Impl {
    IAttachment* att = nullptr;
    // Changes with every attachment, so a transaction of a lost one is never
    // run on its successor.
    quint64 attachment = 0;
    // Set by noteFailure() and cleared once connect() has an attachment again. It is what makes
    // connect() wait for the server instead of trying once.
    bool lost = false;
    // Called at most once: commit() takes it out before running it, and only for a transaction
    // that changed rows.
    std::function<void()> commitFault;
    Connection::FaultMoment commitFaultMoment = Connection::FaultMoment::AfterTheCommit;
    QHash<QString, std::shared_ptr<Prepared>> cache;
    // Both counters start again at zero with each attachment. A statement found in the cache adds
    // to executed but not to prepared.
    int prepared = 0;
    int executed = 0;

    ~Impl() { close(); }

    void clearCache() noexcept { cache.clear(); }

    // The statements belong to the attachment, so the cache is emptied before detaching. A
    // successful detach() also gives up the interface; after a failed one, as on a dead
    // connection, it is released by hand.
    void close() noexcept
    {
        clearCache();
        if (att) {
            try {
                Status st;
                att->detach(&st);
            } catch (const FbException&) {
                att->release();
            }
            att = nullptr;
        }
    }

    // Returns the cached statement or prepares it on the current attachment. The caller must hold
    // the returned pointer while using the statement, since the cache may be emptied meanwhile.
    std::shared_ptr<Prepared> prepare(ITransaction* tra, const QString& sql, bool named)
    {
        // The same SQL is kept apart by the way it was prepared: with named set, its names are
        // converted and recorded, otherwise the text goes to the engine unchanged and names stays
        // empty.
        const QString key = named ? QStringLiteral("N|") + sql : QStringLiteral("P|") + sql;
        auto it = cache.find(key);
        if (it != cache.end())
            return *it;

        auto shared = std::make_shared<Prepared>();
        Prepared& p = *shared;
        QString text = sql;
        if (named)
            text = convertNamedParameters(sql, p.names);
        const QByteArray utf8 = text.toUtf8();
        // Each handle goes into p as soon as it is obtained, so if a later call throws, the
        // destructor of Prepared frees those already there.
        guarded([&] {
            Status st;
            p.stmt = att->prepare(&st, tra, unsigned(utf8.size()), utf8.constData(), SQL_DIALECT_V6,
                                  IStatement::PREPARE_PREFETCH_METADATA);
            p.type = p.stmt->getType(&st);
            p.in = p.stmt->getInputMetadata(&st);
            p.out = p.stmt->getOutputMetadata(&st);
            QStringList names;
            const unsigned n = p.out->getCount(&st);
            for (unsigned i = 0; i < n; ++i)
                names << QString::fromUtf8(p.out->getAlias(&st, i));
            p.columns = std::make_shared<Columns>(names);
        });
        ++prepared;
        // DDL runs once; keeping it would only hold metadata locks.
        if (p.type == isc_info_sql_stmt_ddl)
            return shared;
        if (cache.size() >= kStatementCacheSize)
            clearCache();
        cache.insert(key, shared);
        return shared;
    }

    // Builds the input message for `params` bound to the statement's "?" in order.
    void bind(ITransaction* tra, Prepared& p, const Params& params, std::vector<unsigned char>& buffer,
              IMessageMetadata*& meta)
    {
        Status st;
        const unsigned count = p.in->getCount(&st);
        // With nothing to bind there is no message, and run() passes null for both the metadata
        // and the buffer.
        if (count == 0) {
            meta = nullptr;
            return;
        }
        std::vector<const Value*> values(count, nullptr);
        for (unsigned i = 0; i < count; ++i) {
            // run() prepares a statement without names when it gets no parameters, so a "?" left
            // in such a statement ends here.
            if (int(i) >= p.names.size())
                throw Error(QStringLiteral("Parâmetro %1 da instrução sem nome.").arg(i + 1));
            const QString& name = p.names[int(i)];
            // Names match without regard to case and the first match wins. A name used at several
            // marks gives each the same value, and a parameter that the statement does not mention
            // is ignored.
            for (const Param& prm : params)
                if (prm.name.compare(name, Qt::CaseInsensitive) == 0) {
                    values[i] = &prm.value;
                    break;
                }
            if (!values[i])
                throw Error(QStringLiteral("Parâmetro :%1 não informado.").arg(name));
        }

        // These keep the encoded bytes and the blob ids from the first pass, which chooses types
        // and lengths, to the second, which fills the message.
        std::vector<QByteArray> texts(count);
        std::vector<ISC_QUAD> blobs(count);
        IMetadataBuilder* builder = p.in->getBuilder(&st);
        try {
            for (unsigned i = 0; i < count; ++i) {
                const Value& v = *values[i];
                // The lowest bit of an engine type says only that it may be null; it is masked off
                // before comparing.
                const unsigned orig = p.in->getType(&st, i) & ~1u;
                // Describes the field by the value supplied and not by the column, leaving the
                // conversion to the engine. The added 1 marks the field nullable.
                auto setType = [&](unsigned type, unsigned length, int scale = 0, unsigned charset = 0) {
                    builder->setType(&st, i, type | 1);
                    builder->setLength(&st, i, length);
                    builder->setScale(&st, i, scale);
                    if (type == SQL_VARYING || type == SQL_TEXT)
                        builder->setCharSet(&st, i, charset);
                };
                if (v.isNull()) {
                    // A null keeps the type the statement expects; only the indicator, set further
                    // down, carries it.
                    builder->setType(&st, i, orig | 1);
                } else if (orig == SQL_BLOB && (v.isText() || v.isBytes() || v.isDecimal() || v.isDouble())) {
                    texts[i] = v.isBytes() ? v.toBytes() : v.toString().toUtf8();
                    // A blob's content is sent now, in the same transaction, and the message will
                    // carry only its id.
                    IBlob* blob = att->createBlob(&st, tra, &blobs[i], 0, nullptr);
                    const QByteArray& data = texts[i];
                    // Content goes out in pieces of at most 32768 bytes: 70000 bytes make pieces
                    // of 32768, 32768 and 4464. Empty content writes no piece and gives an empty
                    // blob, not a null.
                    for (qsizetype off = 0; off < data.size(); off += 32768) {
                        const unsigned len = unsigned(std::min<qsizetype>(32768, data.size() - off));
                        blob->putSegment(&st, len, data.constData() + off);
                    }
                    blob->close(&st);
                    builder->setType(&st, i, SQL_BLOB | 1);
                } else if (auto d = v.decimal()) {
                    // Decimal counts its decimals as a positive number while the engine uses a
                    // negative scale. The value 1250 with scale 2 is sent as 1250 with scale -2,
                    // which is 12.50.
                    setType(SQL_INT64, 8, -d->scale);
                } else if (v.isDouble()) {
                    setType(SQL_DOUBLE, 8);
                } else if (v.isText()) {
                    texts[i] = v.toString().toUtf8();
                    // The limit is on UTF-8 bytes, so a text with accented letters reaches it with
                    // fewer characters.
                    if (texts[i].size() > kMaxVarchar)
                        throw Error(QStringLiteral("Texto longo demais (%1 bytes) para o parâmetro :%2.")
                                        .arg(texts[i].size())
                                        .arg(p.names.value(int(i))));
                    // An empty text is declared with length 1, but its length prefix is still 0,
                    // so it arrives as an empty string.
                    setType(SQL_VARYING, unsigned(std::max<qsizetype>(texts[i].size(), 1)), 0, kCharsetUtf8);
                } else if (v.isBytes()) {
                    texts[i] = v.toBytes();
                    if (texts[i].size() > kMaxVarchar)
                        throw Error(QStringLiteral("Dado longo demais (%1 bytes) para o parâmetro :%2.")
                                        .arg(texts[i].size())
                                        .arg(p.names.value(int(i))));
                    // Declared as OCTETS so that the engine does not treat the bytes as text in
                    // some character set.
                    setType(SQL_VARYING, unsigned(std::max<qsizetype>(texts[i].size(), 1)), 0, kCharsetOctets);
                } else if (v.isDate()) {
                    setType(SQL_TYPE_DATE, sizeof(ISC_DATE));
                } else if (v.isTime()) {
                    setType(SQL_TYPE_TIME, sizeof(ISC_TIME));
                } else if (v.isTimestamp()) {
                    setType(SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP));
                } else if (v.isBool()) {
                    setType(SQL_BOOLEAN, 1);
                }
            }
            // The finished metadata has its own offsets and lengths, so the buffer must be laid
            // out by meta and not by p.in. It belongs to the caller, who releases it.
            meta = builder->getMetadata(&st);
            builder->release();
        } catch (...) {
            builder->release();
            throw;
        }

        buffer.assign(meta->getMessageLength(&st), 0);
        for (unsigned i = 0; i < count; ++i) {
            const Value& v = *values[i];
            unsigned char* field = buffer.data() + meta->getOffset(&st, i);
            auto* nullInd = reinterpret_cast<short*>(buffer.data() + meta->getNullOffset(&st, i));
            *nullInd = v.isNull() ? -1 : 0;
            if (v.isNull())
                continue;
            const unsigned type = meta->getType(&st, i) & ~1u;
            // The type is the one chosen in the first pass, so each case reads the value in the
            // form that was declared for it.
            switch (type) {
            case SQL_BLOB:
                std::memcpy(field, &blobs[i], sizeof(ISC_QUAD));
                break;
            case SQL_INT64: {
                // Only the unscaled number is copied, as the scale is already in the metadata.
                const std::int64_t x = v.decimal()->value;
                std::memcpy(field, &x, 8);
                break;
            }
            case SQL_DOUBLE: {
                const double x = v.toDouble();
                std::memcpy(field, &x, 8);
                break;
            }
            case SQL_VARYING: {
                // A VARCHAR field is a two-byte length followed by the bytes. The size check above
                // keeps the length within those two bytes.
                const auto len = static_cast<unsigned short>(texts[i].size());
                std::memcpy(field, &len, 2);
                std::memcpy(field + 2, texts[i].constData(), len);
                break;
            }
            case SQL_TYPE_DATE: {
                const ISC_DATE x = encodeDate(v.toDate());
                std::memcpy(field, &x, sizeof x);
                break;
            }
            case SQL_TYPE_TIME: {
                const ISC_TIME x = encodeTime(v.toTime());
                std::memcpy(field, &x, sizeof x);
                break;
            }
            case SQL_TIMESTAMP: {
                const QDateTime dt = v.toDateTime();
                ISC_TIMESTAMP x{encodeDate(dt.date()), encodeTime(dt.time())};
                std::memcpy(field, &x, sizeof x);
                break;
            }
            case SQL_BOOLEAN:
                *field = v.toLongLong() ? 1 : 0;
                break;
            default:
                break;
            }
        }
    }

    // Reads a whole blob into memory, within the transaction that produced its id.
    QByteArray readBlob(ITransaction* tra, const ISC_QUAD& id)
    {
        Status st;
        ISC_QUAD blobId = id;
        IBlob* blob = att->openBlob(&st, tra, &blobId, 0, nullptr);
        QByteArray data;
        char chunk[32768];
        for (;;) {
            unsigned got = 0;
            const int rc = blob->getSegment(&st, sizeof chunk, chunk, &got);
            // Only the lack of data ends the loop. A segment larger than the chunk comes in parts:
            // 40000 bytes arrive as 32768 and then 7232, and each part is appended.
            if (rc == IStatus::RESULT_NO_DATA)
                break;
            data.append(chunk, got);
        }
        blob->close(&st);
        return data;
    }

    // Turns one output message into a Row, reading every field at the offset the metadata gives.
    Row decodeRow(ITransaction* tra, const Prepared& p, const unsigned char* buffer)
    {
        Status st;
        const unsigned n = p.out->getCount(&st);
        std::vector<Value> values(n);
        for (unsigned i = 0; i < n; ++i) {
            // A nonzero indicator means null, and the field's Value stays as constructed.
            if (*reinterpret_cast<const short*>(buffer + p.out->getNullOffset(&st, i)) != 0)
                continue;
            const unsigned char* f = buffer + p.out->getOffset(&st, i);
            const unsigned type = p.out->getType(&st, i) & ~1u;
            const int scale = p.out->getScale(&st, i);
            const unsigned charset = p.out->getCharSet(&st, i);
            Value& out = values[i];
            switch (type) {
            case SQL_SHORT: {
                short x;
                std::memcpy(&x, f, sizeof x);
                // The engine's scale is negated on the way in, as bind() does on the way out: 1999
                // with scale -2 becomes a Decimal with scale 2, or 19.99. The two wider integer
                // types work the same way.
                out = Decimal{x, -scale};
                break;
            }
            case SQL_LONG: {
                ISC_LONG x;
                std::memcpy(&x, f, sizeof x);
                out = Decimal{x, -scale};
                break;
            }
            case SQL_INT64: {
                ISC_INT64 x;
                std::memcpy(&x, f, sizeof x);
                out = Decimal{x, -scale};
                break;
            }
            // Widening the float 0.1 directly gives about 0.10000000149; printed to seven digits
            // and read back it is 0.1.
            case SQL_FLOAT: {
                float x;
                std::memcpy(&x, f, sizeof x);
                // A float's significant digits, not its binary tail.
                out = QString::number(double(x), 'g', 7).toDouble();
                break;
            }
            case SQL_DOUBLE:
            case SQL_D_FLOAT: {
                double x;
                std::memcpy(&x, f, sizeof x);
                out = x;
                break;
            }
            case SQL_TYPE_DATE: {
                ISC_DATE x;
                std::memcpy(&x, f, sizeof x);
                out = decodeDate(x);
                break;
            }
            case SQL_TYPE_TIME: {
                ISC_TIME x;
                std::memcpy(&x, f, sizeof x);
                out = decodeTime(x);
                break;
            }
            case SQL_TIMESTAMP: {
                ISC_TIMESTAMP x;
                std::memcpy(&x, f, sizeof x);
                // Wall-clock values without a zone: held as UTC so that no local
                // daylight-saving gap can make them invalid.
                out = QDateTime(decodeDate(x.timestamp_date), decodeTime(x.timestamp_time), Qt::UTC);
                break;
            }
            case SQL_BOOLEAN:
                out = bool(*f);
                break;
            // A CHAR comes padded with blanks to its full length. They are cut from text,
            // including any that were stored on purpose, but kept in OCTETS, where they may be
            // data.
            case SQL_TEXT: {
                QByteArray b(reinterpret_cast<const char*>(f), qsizetype(p.out->getLength(&st, i)));
                if (charset == kCharsetOctets) {
                    out = b;
                } else {
                    while (b.endsWith(' '))
                        b.chop(1);
                    out = QString::fromUtf8(b);
                }
                break;
            }
            // A VARCHAR carries its own length, so trailing blanks are real and stay.
            case SQL_VARYING: {
                unsigned short len;
                std::memcpy(&len, f, 2);
                QByteArray b(reinterpret_cast<const char*>(f + 2), len);
                if (charset == kCharsetOctets)
                    out = b;
                else
                    out = QString::fromUtf8(b);
                break;
            }
            case SQL_BLOB: {
                ISC_QUAD id;
                std::memcpy(&id, f, sizeof id);
                QByteArray b = readBlob(tra, id);
                // Subtype 1 is a text blob and is decoded as UTF-8; other subtypes are returned as
                // raw bytes.
                if (p.out->getSubType(&st, i) == 1 && charset != kCharsetOctets)
                    out = QString::fromUtf8(b);
                else
                    out = b;
                break;
            }
            default:
                break;
            }
        }
        (void)kCharsetNone;
        return Row(p.columns, std::move(values));
    }

    // Runs one statement; `onRow` sees each row of a select. Returns the rows changed.
    int run(ITransaction* tra, const QString& sql, const Params& params,
            const std::function<void(const Row&)>& onRow)
    {
        // Counted before anything can fail, so failed statements are included.
        ++executed;
        return guarded([&]() -> int {
            // This pointer keeps the statement alive while onRow runs others that may empty the
            // cache.
            const std::shared_ptr<Prepared> holder = prepare(tra, sql, !params.empty());
            Prepared& p = *holder;
            std::vector<unsigned char> inBuf;
            IMessageMetadata* inMeta = nullptr;
            // Holds a reference because bind() sets inMeta only later. The metadata is released on
            // every way out, including when bind() or a row callback throws.
            struct MetaGuard {
                IMessageMetadata*& m;
                ~MetaGuard()
                {
                    if (m)
                        m->release();
                }
            } guard{inMeta};
            bind(tra, p, params, inBuf, inMeta);

            Status st;
            const unsigned outCount = p.out->getCount(&st);
            std::vector<unsigned char> outBuf(outCount ? p.out->getMessageLength(&st) : 0);
            // Only selects open a cursor. Other statements with output, such as EXECUTE PROCEDURE,
            // go through execute() below and return their single row in outBuf.
            if (outCount && (p.type == isc_info_sql_stmt_select || p.type == isc_info_sql_stmt_select_for_upd)) {
                IResultSet* rs = p.stmt->openCursor(&st, tra, inMeta, inMeta ? inBuf.data() : nullptr, p.out, 0);
                try {
                    while (rs->fetchNext(&st, outBuf.data()) == IStatus::RESULT_OK) {
                        if (onRow)
                            onRow(decodeRow(tra, p, outBuf.data()));
                    }
                    rs->close(&st);
                } catch (...) {
                    // The statement stays cached: a cursor left open would refuse
                    // its next open in this transaction. The first error is the
                    // one to report, not the close's.
                    try {
                        Status closing;
                        rs->close(&closing);
                    } catch (const FbException&) {
                        rs->release();
                    }
                    throw;
                }
                // A select reports no changed rows, so it does not mark its transaction as having
                // written.
                return 0;
            }
            p.stmt->execute(&st, tra, inMeta, inMeta ? inBuf.data() : nullptr, outCount ? p.out : nullptr,
                            outCount ? outBuf.data() : nullptr);
            if (outCount && onRow)
                onRow(decodeRow(tra, p, outBuf.data()));
            if (p.type == isc_info_sql_stmt_ddl)
                return 0;
            // Transaction uses this count to decide whether it has written, which matters when its
            // commit is lost.
            return int(p.stmt->getAffectedRecords(&st));
        });
    }
};

Connection::Connection() : d(std::make_unique<Impl>()) {}

Connection::Connection(ConnectionSettings settings) : m_settings(std::move(settings)), d(std::make_unique<Impl>()) {}

Connection::~Connection() = default;

// The old attachment is closed first, otherwise connect() would find it open and go on using it.
// The new settings take effect at the next connect().
void Connection::setSettings(const ConnectionSettings& settings)
{
    disconnect();
    m_settings = settings;
}

void Connection::setDatabase(const QString& database)
{
    disconnect();
    m_settings.database = database;
}

namespace {

// Builds the parameter block for attaching or, with create, for making a database; pageSize is
// used only then.
QByteArray buildDpb(const ConnectionSettings& s, bool create, int pageSize)
{
    return guarded([&] {
        Status st;
        IXpbBuilder* dpb = master()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, s.user.toUtf8().constData());
        dpb->insertString(&st, isc_dpb_password, s.password.toUtf8().constData());
        // Text travels as UTF-8 in both directions, which bind() and decodeRow() rely on when they
        // convert strings.
        dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
        if (create) {
            dpb->insertInt(&st, isc_dpb_page_size, pageSize);
            dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
            dpb->insertString(&st, isc_dpb_set_db_charset, "UTF8");
        }
        // The bytes are copied out before dispose(), which ends the builder's own buffer.
        QByteArray out(reinterpret_cast<const char*>(dpb->getBuffer(&st)), int(dpb->getBufferLength(&st)));
        dpb->dispose();
        return out;
    });
}

} // namespace

// Creates the file and detaches at once, without touching this object's own attachment. After a
// successful detach() the interface is gone, so release() is left to the failure path.
void Connection::createDatabase(const ConnectionSettings& settings, int pageSize)
{
    const QByteArray dpb = buildDpb(settings, true, pageSize);
    const QByteArray path = settings.database.toUtf8();
    guarded([&] {
        Status st;
        IProvider* prov = master()->getDispatcher();
        IAttachment* att = nullptr;
        try {
            att = prov->createDatabase(&st, path.constData(), unsigned(dpb.size()),
                                       reinterpret_cast<const unsigned char*>(dpb.constData()));
            att->detach(&st);
        } catch (...) {
            if (att)
                att->release();
            prov->release();
            throw;
        }
        prov->release();
    });
}

// One observer serves the whole process. It gets true when a wait begins and again between tries,
// and false when the wait ends.
void setReconnectObserver(ReconnectObserver observer)
{
    reconnectObserver() = std::move(observer);
}

// Makes a single try and must be called with no attachment open, as connect() makes sure, or the
// old handle would be overwritten. On success the attachment number goes up, which is how handle()
// recognises transactions from an earlier one.
void Connection::attach()
{
    const QByteArray dpb = buildDpb(m_settings, false, 0);
    const QByteArray path = m_settings.database.toUtf8();
    guarded([&] {
        Status st;
        IProvider* prov = master()->getDispatcher();
        try {
            d->att = prov->attachDatabase(&st, path.constData(), unsigned(dpb.size()),
                                          reinterpret_cast<const unsigned char*>(dpb.constData()));
        } catch (...) {
            prov->release();
            throw;
        }
        prov->release();
    });
    ++d->attachment;
    d->prepared = 0;
    d->executed = 0;
}

// Does nothing when already attached. A first connection, or one after a plain disconnect(), gets
// one try, so a wrong path or password is reported at once; only a lost attachment leads to
// repeated tries.
void Connection::connect()
{
    if (d->att)
        return;
    if (m_settings.database.isEmpty())
        throw Error(QStringLiteral("Banco de dados não informado."));
    if (!d->lost) {
        attach();
        return;
    }
    // The attachment was lost: wait a bounded time for the server to come back.
    const ReconnectObserver& observer = reconnectObserver();
    QDeadlineTimer deadline(std::chrono::seconds(std::max(0, m_settings.reconnectWaitSeconds)));
    if (observer)
        observer(true);
    // Ends the wait for the observer on each way out, whether connected or thrown.
    struct EndWait {
        const ReconnectObserver& observer;
        ~EndWait()
        {
            if (observer)
                observer(false);
        }
    } endWait{observer};
    // The pauses run 100, 200, 400, 800, 1600 and then 2000 ms for every further one.
    for (unsigned pause = 100;; pause = std::min(pause * 2, 2000u)) {
        // The observer paints between tries, so a timer may have used this
        // connection and attached it meanwhile; a second attach would leak that one.
        if (d->att) {
            d->lost = false;
            return;
        }
        try {
            attach();
            d->lost = false;
            return;
        } catch (const Error& e) {
            // A server that has just started may fail logins for a moment
            // ("Error occurred during login") before its security database is open.
            const bool starting = e.hasCode(isc_login_error);
            // Other errors are thrown at once, since waiting would not cure them. The deadline is
            // looked at only after a failed try, so a wait of zero seconds still makes one.
            if (!(e.isUnreachable() || e.isConnectionLost() || starting) || deadline.hasExpired())
                throw;
        }
        if (observer)
            observer(true);
        // The pause is cut to the time left: with 300 ms remaining, a pause of 800 lasts 300, and
        // one more try follows.
        QThread::msleep(std::min<qint64>(pause, std::max<qint64>(deadline.remainingTime(), 0)));
    }
}

// Acts only on errors that mean a lost attachment, and only while one is open. Closing it also
// drops the statements prepared on it.
void Connection::noteFailure(const Error& e) noexcept
{
    if (!e.isConnectionLost() || !d->att)
        return;
    d->close();
    d->lost = true;
}

void Connection::disconnect() noexcept
{
    d->close();
}

bool Connection::isConnected() const
{
    return d->att != nullptr;
}

void Connection::setCommitFault(std::function<void()> fault, FaultMoment moment)
{
    d->commitFault = std::move(fault);
    d->commitFaultMoment = moment;
}

QString Connection::plan(const QString& sql)
{
    return planText(sql, false);
}

QString Connection::explainedPlan(const QString& sql)
{
    return planText(sql, true);
}

// Prepares the statement without running it. Since it is prepared with named parameters, :name may
// appear without a value, and the result is cached for later runs that pass parameters.
QString Connection::planText(const QString& sql, bool detailed)
{
    QString text;
    inTransaction([&](Transaction& t) {
        auto* tra = static_cast<ITransaction*>(t.handle());
        const std::shared_ptr<Prepared> p = d->prepare(tra, sql, true);
        guarded([&] {
            Status st;
            const char* plan = p->stmt->getPlan(&st, detailed);
            text = plan ? QString::fromUtf8(plan).trimmed() : QString();
        });
    });
    return text;
}

void Connection::clearStatementCache()
{
    d->clearCache();
}

int Connection::preparedCount() const
{
    return d->prepared;
}

int Connection::executedCount() const
{
    return d->executed;
}

// connect() has to come first: the Transaction constructor records the attachment number and
// starts on that attachment.
Transaction Connection::begin(Isolation isolation, bool readOnly)
{
    connect();
    return Transaction(*this, readOnly, isolation);
}

Rows Connection::query(const QString& sql, const Params& params)
{
    Rows rows;
    // Assigned whole on each try, so rows from a failed try are replaced and not added to.
    inTransaction([&](Transaction& t) { rows = t.query(sql, params); });
    return rows;
}

std::optional<Row> Connection::queryFirst(const QString& sql, const Params& params)
{
    std::optional<Row> row;
    inTransaction([&](Transaction& t) { row = t.queryFirst(sql, params); });
    return row;
}

int Connection::execute(const QString& sql, const Params& params)
{
    int n = 0;
    inTransaction([&](Transaction& t) { n = t.execute(sql, params); });
    return n;
}

// Runs once, without the reruns of inTransaction() and without the thread's runner, so a rerun
// cannot show fn the same rows twice. If fn throws, the transaction is rolled back as t goes out
// of scope.
void Connection::forEach(const QString& sql, const Params& params, const std::function<void(const Row&)>& fn)
{
    Transaction t = begin();
    t.forEach(sql, params, fn);
    t.commit();
}

namespace {
TransactionRunner& threadRunner()
{
    thread_local TransactionRunner runner;
    return runner;
}
} // namespace

// The runner belongs to the calling thread alone. The former one is returned so that the caller
// can put it back.
TransactionRunner setThreadTransactionRunner(TransactionRunner runner)
{
    return std::exchange(threadRunner(), std::move(runner));
}

void Connection::inTransaction(const std::function<void(Transaction&)>& work, Retry retry, Isolation isolation)
{
    // A runner set for this thread takes over completely, including whether anything is retried.
    if (const TransactionRunner& runner = threadRunner()) {
        runner(*this, work, retry, isolation);
        return;
    }
    runInTransaction(work, retry, isolation, nullptr);
}

void Connection::inTransaction(const std::function<void(Transaction&)>& work, const LockWait& wait, Retry retry,
                               Isolation isolation)
{
    // A step of no seconds: its statements never wait for a row another
    // transaction holds; they fail at once (-1 below). A wait begun inside
    // another one hands the outer its own step back.
    const int outer = std::exchange(m_lockStepSeconds, wait.stepSeconds > 0 ? wait.stepSeconds : -1);
    // Restores the outer step even when the work throws.
    const auto restore = qScopeGuard([this, outer] { m_lockStepSeconds = outer; });
    runInTransaction(work, retry, isolation, &wait);
}

// Runs work in a new transaction until it commits or an error is final. Lost connections, lock
// waits, conflicts and taken codes are counted separately, so one kind does not use up the tries
// of another. Because work starts again from the beginning, results it leaves outside must be
// overwritten, not accumulated.
void Connection::runInTransaction(const std::function<void(Transaction&)>& work, Retry retry, Isolation isolation,
                                  const LockWait* wait)
{
    int lockWaits = 0;
    int conflicts = 0;
    int takenCodes = 0;
    int lostConnections = 0;
    for (int attempt = 1;; ++attempt) {
        // Declared outside the try so that the handler can roll it back; it is still empty if
        // begin() itself failed.
        std::optional<Transaction> t;
        QElapsedTimer tried;
        tried.start();
        try {
            t.emplace(begin(isolation));
            work(*t);
            t->commit();
            return;
        } catch (const Error& e) {
            if (t)
                t->rollback();
            // The commit may have been carried out, so running the work again could store it
            // twice.
            if (e.commitOutcomeUnknown())
                throw;
            // Nothing of it reached the database: run it whole on a new attachment.
            if (e.isConnectionLost() && ++lostConnections <= m_settings.retries)
                continue;
            // The engine reports a wait for a locked row that ran out as a lock
            // time-out or as an update conflict; a try that lasted the whole
            // step was such a wait.
            const bool waitedOut =
                e.isLockTimeout() || (e.isTransient() && tried.elapsed() >= qint64(m_lockStepSeconds) * 1000 - 250);
            // The 250 ms allow for a wait measured slightly short: with a step of 5 seconds, a
            // transient error after 4750 ms counts as a full wait. With the step at -1 the bound
            // is negative, so any transient error counts.
            if (wait && waitedOut) {
                // With three steps of 5 seconds, waiting() is told 5 and then 10, and the third
                // wait that runs out throws. Fewer than one step counts as one.
                if (++lockWaits >= std::max(1, wait->steps))
                    throw;
                if (wait->waiting)
                    wait->waiting(lockWaits * m_lockStepSeconds);
                continue;
            }
            // A unique violation is retried only on request, for work that picks a new code each
            // time; otherwise the same row would fail again.
            const bool taken = retry == Retry::ConflictsAndTakenCodes && e.isUniqueViolation();
            // The limits count reruns: with retries at 3, the fourth conflict is thrown. An error
            // that is neither a taken code nor transient is thrown the first time.
            if (taken ? ++takenCodes > m_settings.codeRetries
                      : !e.isTransient() || ++conflicts > m_settings.retries)
                throw;
        }
        // The pause is random below a ceiling that doubles from 2000 microseconds after the first
        // try to 32000 from the fifth on, so two rivals are unlikely to collide again in step.
        const quint32 ceilingMicros = 1000u << std::min(attempt, 5);
        QThread::usleep(QRandomGenerator::global()->bounded(ceilingMicros));
    }
}

// Transaction

Transaction::Transaction(Connection& connection, bool readOnly, Isolation isolation)
    : m_connection(&connection), m_handle(nullptr), m_attachment(connection.d->attachment)
{
    // The nesting matters: guarded() turns the engine's exception into an Error, and watched()
    // outside it sees that Error and can note a lost attachment.
    m_handle = watched([&] {
        return guarded([&] {
        Status st;
        IXpbBuilder* tpb = master()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
        tpb->insertTag(&st, readOnly ? isc_tpb_read : isc_tpb_write);
        // Snapshot sees the database as it was at the start throughout. The other mode sees what
        // others have committed by each read, and rec_version lets it read the last committed
        // version of a row that is being changed.
        if (isolation == Isolation::Snapshot) {
            tpb->insertTag(&st, isc_tpb_concurrency);
        } else {
            tpb->insertTag(&st, isc_tpb_read_committed);
            tpb->insertTag(&st, isc_tpb_rec_version);
        }
        // A step set by a LockWait takes precedence over the settings. A negative result means not
        // waiting at all, and 0 in the settings becomes a wait of one second.
        const int lockTimeout = connection.m_lockStepSeconds != 0 ? connection.m_lockStepSeconds
                                                                  : connection.m_settings.lockTimeoutSeconds;
        if (lockTimeout < 0) {
            tpb->insertTag(&st, isc_tpb_nowait);
        } else {
            tpb->insertTag(&st, isc_tpb_wait);
            tpb->insertInt(&st, isc_tpb_lock_timeout, std::max(1, lockTimeout));
        }
        ITransaction* tra = nullptr;
        try {
            tra = connection.d->att->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
        } catch (...) {
            tpb->dispose();
            throw;
        }
        tpb->dispose();
        return static_cast<void*>(tra);
        });
    });
}

// Reports a failure to the connection before passing it on, so a lost attachment is already closed
// when the caller sees the error.
template <typename F>
auto Transaction::watched(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const Error& e) {
        m_connection->noteFailure(e);
        throw;
    }
}

// The engine's handle, while the attachment it was started on is still the connection's.
void* Transaction::handle() const
{
    if (!m_handle)
        throw Error(QStringLiteral("A transação já foi encerrada."));
    // A transaction begun on attachment 3 is refused once the connection has moved on to 4, or has
    // none. The error carries the engine's own code for a lost connection, so it can be handled
    // like one.
    if (m_attachment != m_connection->d->attachment || !m_connection->d->att)
        throw Error(QStringLiteral("A conexão com o banco de dados foi perdida; a operação foi desfeita."),
                    {isc_lost_db_connection});
    return m_handle;
}

Transaction::Transaction(Transaction&& other) noexcept
    : m_connection(other.m_connection), m_handle(other.m_handle), m_attachment(other.m_attachment),
      m_wrote(other.m_wrote)
{
    // Leaves the source without a handle, so its destructor does not roll back what now belongs
    // here.
    other.m_handle = nullptr;
}

// Whatever was not committed is undone, which also covers leaving a scope by an exception.
Transaction::~Transaction()
{
    rollback();
}

bool Transaction::isActive() const
{
    return m_handle != nullptr;
}

Rows Transaction::query(const QString& sql, const Params& params)
{
    Rows rows;
    forEach(sql, params, [&](const Row& r) { rows.push_back(r); });
    return rows;
}

std::optional<Row> Transaction::queryFirst(const QString& sql, const Params& params)
{
    std::optional<Row> first;
    // The cursor is read to its end although only the first row is kept, so a large result should
    // be limited in the SQL.
    forEach(sql, params, [&](const Row& r) {
        if (!first)
            first = r;
    });
    return first;
}

int Transaction::execute(const QString& sql, const Params& params)
{
    const int changed =
        watched([&] { return m_connection->d->run(static_cast<ITransaction*>(handle()), sql, params, {}); });
    // Once set it stays set, so a later statement that changes nothing does not hide an earlier
    // write.
    m_wrote = m_wrote || changed > 0;
    return changed;
}

void Transaction::forEach(const QString& sql, const Params& params, const std::function<void(const Row&)>& fn)
{
    // An INSERT ... RETURNING read as a row writes all the same: its lost
    // commit must not be taken for a read and run again.
    const int changed =
        watched([&] { return m_connection->d->run(static_cast<ITransaction*>(handle()), sql, params, fn); });
    m_wrote = m_wrote || changed > 0;
}

std::int64_t Transaction::nextValue(const QString& generator, int step)
{
    // The generator's name is part of the SQL text and cannot be a parameter, so only a plain
    // identifier is let through.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    if (!identifier.match(generator).hasMatch())
        throw Error(QStringLiteral("Nome de gerador inválido: %1").arg(generator));
    // Generators work outside transactions: a rollback does not give the number back, so gaps are
    // normal. The select counts no changed rows and does not mark the transaction as having
    // written.
    const auto row = queryFirst(QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(generator).arg(step));
    return row->at(0).toLongLong();
}

// On success the handle is cleared, and the later rollback() of the destructor does nothing. On an
// error other than a lost connection the handle stays, and the transaction can still be rolled
// back.
void Transaction::commit()
{
    auto* tra = static_cast<ITransaction*>(handle());
    const auto faultAt = [&](Connection::FaultMoment moment) {
        return m_wrote && m_connection->d->commitFault && m_connection->d->commitFaultMoment == moment;
    };
    try {
        if (faultAt(Connection::FaultMoment::BeforeTheCommit))
            std::exchange(m_connection->d->commitFault, nullptr)();
        guarded([&] {
            Status st;
            tra->commit(&st);
        });
        if (faultAt(Connection::FaultMoment::AfterTheCommit)) {
            // The engine has already committed and given up the interface, so the handler below
            // must not find a handle to release.
            m_handle = nullptr;
            const std::function<void()> fault = std::exchange(m_connection->d->commitFault, nullptr);
            fault();
        }
    } catch (Error& e) {
        if (e.isConnectionLost()) {
            // The request may have reached the server; the handle is dead either way.
            if (m_handle)
                tra->release();
            m_handle = nullptr;
            // Only a transaction that sent rows can have stored something; a
            // lost read is a plain failure, safe to try again.
            if (m_wrote)
                e.setCommitOutcomeUnknown();
        }
        // Called here directly because commit() does not go through watched(); by now the error
        // already says whether the outcome is unknown.
        m_connection->noteFailure(e);
        // The error was caught by reference, so the mark set above goes out with it.
        throw;
    }
    m_handle = nullptr;
}

// May be called at any time and more than once. The handle is cleared first, and a failure, as on
// a dead attachment, only releases the interface, so an error being handled by the caller is not
// replaced by another.
void Transaction::rollback() noexcept
{
    if (!m_handle)
        return;
    auto* tra = static_cast<ITransaction*>(m_handle);
    m_handle = nullptr;
    try {
        Status st;
        tra->rollback(&st);
    } catch (const FbException&) {
        tra->release();
    }
}

} // namespace fb
