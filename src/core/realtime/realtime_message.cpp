/*
 * Scans a server message's JSON text once and notes where the values of the protocol's top-level
 * fields begin and end. RealtimeMessage::parse walks the outermost object itself and hands each
 * value to Scanner, whose value, object and array call one another for nested content. The
 * accessors then cut or decode their field from the stored text on demand. They trust the earlier
 * scan: unescape in particular reads escapes without bounds checks, so it must be given string
 * text that Scanner::string has accepted.
 */
#include "core/realtime/realtime_message.h"

#include <QJsonDocument>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Bounds the recursion of value() through object() and array(), so deeply nested text is refused
// instead of exhausting the stack.
constexpr int kMaxDepth = 512;
// The largest double is about 1.8e308, so a plain number of up to 300 characters stays below 1e300
// and needs no conversion to prove it fits.
constexpr qsizetype kLongNumber = 300; // digits a double's range cannot outgrow without an exponent

// The bytes a string runs over without a second look: anything but the quote, the backslash and
// the control characters.
constexpr std::array<bool, 256> kPlainStringByte = [] {
    std::array<bool, 256> plain{};
    // Starting at 0x20 leaves the control characters false. Bytes from 0x80 up, the parts of
    // multi-byte UTF-8 characters, count as plain.
    for (int c = 0x20; c < 256; ++c)
        plain[std::size_t(c)] = c != '"' && c != '\\';
    return plain;
}();

// A forward cursor over text it does not own. A method that returns false leaves the position
// wherever the scan stopped, so the caller has to give up rather than try another reading.
class Scanner {
public:
    Scanner(const char *begin, const char *end) : m_begin(begin), m_p(begin), m_end(end) {}

    qsizetype offset() const { return m_p - m_begin; }
    void skipSpace()
    {
        // Compact JSON has none: one test for the usual case.
        while (m_p < m_end && static_cast<unsigned char>(*m_p) <= ' '
               && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }
    bool atEnd() const { return m_p >= m_end; }
    // Yields a zero byte at the end, so callers can compare without a bounds check; no JSON token
    // starts with that byte.
    char peek() const { return m_p < m_end ? *m_p : '\0'; }
    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++m_p;
        return true;
    }

    // After the opening quote; stops after the closing one.
    bool string(bool *escaped)
    {
        while (m_p < m_end) {
            skipPlain();
            if (m_p >= m_end)
                return false;
            // Without the unsigned cast, UTF-8 bytes from 0x80 up could be negative and fail the
            // control character test below.
            const auto c = static_cast<unsigned char>(*m_p++);
            if (c == '"')
                return true;
            if (c < 0x20)
                return false;
            if (c == '\\') {
                *escaped = true;
                if (m_p >= m_end)
                    return false;
                const char e = *m_p++;
                if (e == 'u') {
                    // Checking for four hex digits here is what lets unescape read them blindly
                    // later.
                    if (m_end - m_p < 4)
                        return false;
                    for (int i = 0; i < 4; ++i, ++m_p)
                        if (!std::isxdigit(static_cast<unsigned char>(*m_p)))
                            return false;
                } else if (!std::strchr("\"\\/bfnrt", e) || e == '\0') {
                    // strchr also finds the terminating zero of its list, hence the separate test
                    // for a zero byte after the backslash.
                    return false;
                }
            }
        }
        return false;
    }

    bool number()
    {
        const char *start = m_p;
        take('-');
        // A leading zero ends the integer part. For "01" the scan stops in front of the 1, and the
        // caller fails because it expects a comma, a closing bracket or the end there.
        if (take('0')) {
        } else if (digits() == 0) {
            return false;
        }
        if (take('.') && digits() == 0)
            return false;
        bool exponent = false;
        if (peek() == 'e' || peek() == 'E') {
            exponent = true;
            ++m_p;
            if (!take('+'))
                take('-');
            if (digits() == 0)
                return false;
        }
        // A number out of a double's range ("1e400", "1e-400") makes a strict reader refuse the
        // whole text. Only an exponent or a very long number can be out of range.
        if (exponent || m_p - start > kLongNumber) {
            double value = 0;
            if (std::from_chars(start, m_p, value).ec != std::errc())
                return false;
        }
        return true;
    }

    // Matches the word alone: "trueX" passes here and leaves the X for the caller to reject.
    bool literal(const char *word)
    {
        const auto size = qsizetype(std::strlen(word));
        if (m_end - m_p < size || std::memcmp(m_p, word, size_t(size)) != 0)
            return false;
        m_p += size;
        return true;
    }

    // Any value; kind tells what it was.
    bool value(int depth, RealtimeMessage::Kind *kind, bool *escaped)
    {
        if (depth > kMaxDepth)
            return false;
        switch (peek()) {
        case '"':
            ++m_p;
            *kind = RealtimeMessage::Kind::string;
            return string(escaped);
        case '{':
            *kind = RealtimeMessage::Kind::object;
            // The kind is set before the content is checked, so it means something only when true
            // is returned.
            return object(depth + 1);
        case '[':
            *kind = RealtimeMessage::Kind::other;
            return array(depth + 1);
        case 't': *kind = RealtimeMessage::Kind::other; return literal("true");
        case 'f': *kind = RealtimeMessage::Kind::other; return literal("false");
        case 'n': *kind = RealtimeMessage::Kind::other; return literal("null");
        // Whatever starts no other value lands here, the end of the text included; number()
        // refuses it for want of a digit.
        default:
            *kind = RealtimeMessage::Kind::number;
            return number();
        }
    }

    bool object(int depth)
    {
        ++m_p; // '{'
        skipSpace();
        if (take('}'))
            return true;
        while (true) {
            // One flag serves both key and value, since nobody reads it for nested content; parse
            // keeps two for the top level.
            bool escaped = false;
            RealtimeMessage::Kind kind{};
            if (!take('"') || !string(&escaped))
                return false;
            skipSpace();
            if (!take(':'))
                return false;
            skipSpace();
            if (!value(depth, &kind, &escaped))
                return false;
            skipSpace();
            if (take('}'))
                return true;
            if (!take(','))
                return false;
            // The loop now demands another key, so a trailing comma as in {"a":1,} is refused.
            skipSpace();
        }
    }

    bool array(int depth)
    {
        ++m_p; // '['
        skipSpace();
        if (take(']'))
            return true;
        while (true) {
            bool escaped = false;
            RealtimeMessage::Kind kind{};
            if (!value(depth, &kind, &escaped))
                return false;
            skipSpace();
            if (take(']'))
                return true;
            if (!take(','))
                return false;
            // After a comma another value must follow: in [1,] the bracket reaches number() and
            // fails.
            skipSpace();
        }
    }

private:
    // Over the plain run of a string: anything but the quote, the backslash and the control
    // characters.
    void skipPlain()
    {
#if defined(__SSE2__)
        // Sixteen bytes a step while they last; most strings end within the first step.
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i backslash = _mm_set1_epi8('\\');
        // SSE2 has no unsigned "less than" for bytes, so a byte counts as control when min(byte,
        // 0x1f) is the byte itself: 0x0a stays 0x0a and matches, 0xc3 becomes 0x1f and does not.
        const __m128i control = _mm_set1_epi8(0x1f);
        // The load reads sixteen bytes whatever they hold, so that many must remain before the
        // end.
        while (m_end - m_p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(m_p));
            const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)),
                                                 _mm_cmpeq_epi8(_mm_min_epu8(v, control), v));
            const int mask = _mm_movemask_epi8(special);
            if (mask != 0) {
                // The lowest set bit belongs to the first special byte: a mask of 0x0020 advances
                // by 5. The count is undefined for zero, which the test above excludes.
                m_p += __builtin_ctz(unsigned(mask));
                return;
            }
            m_p += 16;
        }
#endif
        // Finishes the last bytes, or does the whole run where SSE2 is missing, so the table and
        // the vector test must stop at the same bytes.
        while (m_p < m_end && kPlainStringByte[static_cast<unsigned char>(*m_p)])
            ++m_p;
    }

    // Returns the count so that number() can insist on at least one digit.
    int digits()
    {
        int n = 0;
        while (m_p < m_end && *m_p >= '0' && *m_p <= '9') {
            ++m_p;
            ++n;
        }
        return n;
    }

    const char *m_begin;
    const char *m_p;
    const char *m_end;
};

// The index of a protocol field's key, or -1: a plain int, which comes back in a register.
int plainFieldOf(const char *begin, const char *end)
{
    using F = RealtimeMessage::Field;
    // By length first: most keys are compared with one name at most, in a fixed-size compare.
    const auto is = [begin]<std::size_t n>(const char (&name)[n]) { return std::memcmp(begin, name, n - 1) == 0; };
    // Choosing by length first also keeps memcmp inside the key.
    switch (end - begin) {
    case 4: if (is("type")) return int(F::type); break;
    case 7: if (is("payload")) return int(F::payload); break;
    case 8:
        if (is("streamId")) return int(F::streamId);
        if (is("sequence")) return int(F::sequence);
        break;
    case 10: if (is("serverTime")) return int(F::serverTime); break;
    case 12: if (is("baseSequence")) return int(F::baseSequence); break;
    default: break;
    }
    return -1;
}

int fieldOf(const char *begin, const char *end, bool escaped)
{
    if (!escaped)
        return plainFieldOf(begin, end);
    const QByteArray decoded = RealtimeJsonText::unescape(begin, end).toUtf8();
    return plainFieldOf(decoded.constData(), decoded.constData() + decoded.size());
}

// Expects a hex digit, already checked by the scanner; anything outside 0-9 and a-f is taken as
// A-F.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

} // namespace

// Copies the stretches between escapes whole; run marks the start of what has not been copied yet.
QString RealtimeJsonText::unescape(const char *begin, const char *end)
{
    QString out;
    const char *run = begin;
    const char *p = begin;
    while (p < end) {
        if (*p != '\\') {
            ++p;
            continue;
        }
        out += QString::fromUtf8(run, p - run);
        const char e = p[1];
        p += 2;
        switch (e) {
        case 'b': out += u'\b'; break;
        case 'f': out += u'\f'; break;
        case 'n': out += u'\n'; break;
        case 'r': out += u'\r'; break;
        case 't': out += u'\t'; break;
        case 'u': {
            char16_t unit = 0;
            for (int i = 0; i < 4; ++i)
                unit = char16_t(unit * 16 + hexValue(p[i]));
            p += 4;
            // Each escape adds one UTF-16 unit, so a surrogate pair written as two escapes becomes
            // one character in the QString.
            out += QChar(unit);
            break;
        }
        default: out += QLatin1Char(e); break;
        }
        run = p;
    }
    out += QString::fromUtf8(run, p - run);
    return out;
}

// Assigns to out only after the whole text has passed, so a refused message leaves its previous
// content intact.
RealtimeMessage::Parse RealtimeMessage::parse(QByteArray utf8, RealtimeMessage &out)
{
    const char *begin = utf8.constData();
    Scanner s(begin, begin + utf8.size());
    s.skipSpace();
    // Text that is no object is still scanned to its end, to tell valid JSON from broken text.
    // Empty text counts as notJson.
    if (s.peek() != '{') {
        Kind kind{};
        bool escaped = false;
        if (!s.value(0, &kind, &escaped))
            return Parse::notJson;
        s.skipSpace();
        return s.atEnd() ? Parse::otherJson : Parse::notJson;
    }

    // One slot per Field, indexed by the enumerator's value; fields that do not occur stay absent.
    std::array<Slot, 6> found{};
    s.take('{');
    s.skipSpace();
    if (!s.take('}')) {
        while (true) {
            bool keyEscaped = false;
            if (!s.take('"'))
                return Parse::notJson;
            const qsizetype keyBegin = s.offset();
            if (!s.string(&keyEscaped))
                return Parse::notJson;
            const qsizetype keyEnd = s.offset() - 1;
            s.skipSpace();
            if (!s.take(':'))
                return Parse::notJson;
            s.skipSpace();
            qsizetype valueBegin = s.offset();
            Kind kind{};
            bool escaped = false;
            if (!s.value(1, &kind, &escaped))
                return Parse::notJson;
            qsizetype valueEnd = s.offset();
            if (kind == Kind::string) {
                // Drops the quotes from the slice. In {"type":"ping"} the value spans 8 to 14 and
                // is stored as 9 to 13.
                ++valueBegin;
                --valueEnd;
            }
            // Written field by field, not copied whole: each store is read back as it was made.
            if (const int field = fieldOf(begin + keyBegin, begin + keyEnd, keyEscaped); field >= 0) {
                Slot &slot = found[std::size_t(field)]; // the last of repeated keys wins, as in QJsonDocument
                slot.begin = valueBegin;
                slot.end = valueEnd;
                slot.kind = kind;
                slot.escaped = escaped;
            }
            s.skipSpace();
            if (s.take('}'))
                break;
            if (!s.take(','))
                return Parse::notJson;
            s.skipSpace();
        }
    }
    s.skipSpace();
    if (!s.atEnd())
        return Parse::notJson;
    // The slots hold offsets, not pointers, so they stay valid when the text moves into out.
    out.m_text = std::move(utf8);
    out.m_slots = found;
    return Parse::object;
}

QString RealtimeMessage::string(Field field) const
{
    const Slot &s = slot(field);
    if (s.kind != Kind::string)
        return {};
    const char *data = m_text.constData();
    if (!s.escaped)
        return QString::fromUtf8(data + s.begin, s.end - s.begin);
    return RealtimeJsonText::unescape(data + s.begin, data + s.end);
}

std::optional<qint64> RealtimeMessage::integer(Field field) const
{
    const Slot &s = slot(field);
    if (s.kind != Kind::number)
        return std::nullopt;
    const char *first = m_text.constData() + s.begin;
    const char *last = m_text.constData() + s.end;
    qint64 value = 0;
    // Tried first because it is exact: 9007199254740993 would lose its last digit in a double. For
    // "3.0" it stops at the point, so ptr differs from last and the double below decides.
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec == std::errc() && ptr == last)
        return value;
    // "3.0" and "1e2" count as whole numbers, as QJsonValue reads them.
    double d = 0;
    const auto [dptr, dec] = std::from_chars(first, last, d);
    // The bound is 2^63, which no longer fits a qint64; converting such a value would be
    // undefined. So 1e2 gives 100, while 2.5 and 9223372036854775808 give nothing.
    if (dec != std::errc() || dptr != last || d != std::trunc(d) || !(std::fabs(d) < 9.2233720368547758e18))
        return std::nullopt;
    return qint64(d);
}

QByteArray RealtimeMessage::raw(Field field) const
{
    const Slot &s = slot(field);
    if (s.kind == Kind::absent)
        return {};
    // Widens the slice by one on each side to take the quotes back in: 9 to 13 becomes six bytes
    // from 8.
    if (s.kind == Kind::string)
        return m_text.mid(s.begin - 1, s.end - s.begin + 2);
    return m_text.mid(s.begin, s.end - s.begin);
}

bool RealtimeMessage::equals(Field field, QLatin1StringView text) const
{
    const Slot &s = slot(field);
    if (s.kind != Kind::string)
        return false;
    if (s.escaped) // "conn\u0065ction..." is the same text
        return string(field) == text;
    // Compares UTF-8 bytes with Latin-1 ones, so text should be ASCII, where the two agree.
    return s.end - s.begin == text.size()
        && std::memcmp(m_text.constData() + s.begin, text.data(), size_t(text.size())) == 0;
}

// Parses the stored text anew on each call, so a caller needing several values should keep the
// result.
QJsonObject RealtimeMessage::object() const { return QJsonDocument::fromJson(m_text).object(); }
