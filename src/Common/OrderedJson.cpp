/*
 * Reads JSON by recursive descent with one cursor over the text, keeping object members in text
 * order. readValue chooses object, array, string or literal from the first non-blank character,
 * and readLiteral falls back to the number grammar. Every value counts toward MaxValues and each
 * container raises the depth, so both limits are checked before any children are read.
 */
#include "Common/OrderedJson.h"

namespace {

class Reader
{
public:
    explicit Reader(const QString& text)
        : m_text(text)
    {
    }

    bool document(OrderedJson& value)
    {
        // A byte order mark is skipped only at the very start; skipSpace does not treat it as
        // white space, so one anywhere else fails the read.
        if (m_at < m_text.size() && m_text.at(m_at) == QChar(0xFEFF))
            ++m_at;
        if (!readValue(value, 1))
            return false;
        skipSpace();
        // Text left after the value, as in "1 2", keeps m_at short of the end and fails the
        // document.
        return m_at == m_text.size();
    }

private:
    bool atEnd() const { return m_at >= m_text.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_at); }

    void skipSpace()
    {
        while (!atEnd()) {
            const QChar c = m_text.at(m_at);
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++m_at;
        }
    }

    bool take(QChar expected)
    {
        skipSpace();
        if (peek() != expected)
            return false;
        ++m_at;
        return true;
    }

    bool readValue(OrderedJson& value, int depth)
    {
        // The count rises before the value is read, so the 10001st value of any kind fails,
        // however small.
        if (++m_values > OrderedJson::MaxValues)
            return false;
        skipSpace();
        const QChar c = peek();
        if (c == '{' || c == '[') {
            // The top value has depth 1 and children get depth + 1, so 32 nested containers are
            // read and the 33rd opening bracket fails.
            if (depth > OrderedJson::MaxDepth)
                return false;
            return c == '{' ? readObject(value, depth) : readArray(value, depth);
        }
        if (c == '"') {
            value.kind = OrderedJson::Kind::String;
            return readString(value.text);
        }
        // Any other character, or the end of the text, goes here and fails unless a word or a
        // number matches.
        value.kind = OrderedJson::Kind::Literal;
        return readLiteral(value.text);
    }

    bool readObject(OrderedJson& value, int depth)
    {
        value.kind = OrderedJson::Kind::Object;
        ++m_at;  // {
        // take skips blanks first, so "{ }" is an empty object; a trailing comma as in {"a":1,}
        // fails because the loop then wants a key.
        if (take('}'))
            return true;
        do {
            skipSpace();
            QString key;
            if (peek() != '"' || !readString(key) || !take(':'))
                return false;
            // Duplicate keys are all kept; member() finds the first.
            value.keys.append(key);
            value.children.emplace_back();
            if (!readValue(value.children.back(), depth + 1))
                return false;
        } while (take(','));
        return take('}');
    }

    bool readArray(OrderedJson& value, int depth)
    {
        value.kind = OrderedJson::Kind::Array;
        ++m_at;  // [
        if (take(']'))
            return true;
        do {
            value.children.emplace_back();
            if (!readValue(value.children.back(), depth + 1))
                return false;
        } while (take(','));
        return take(']');
    }

    static int hexDigit(ushort c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    bool readHex4(ushort& unit)
    {
        if (m_at + 4 > m_text.size())
            return false;
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexDigit(m_text.at(m_at++).unicode());
            if (digit < 0)
                return false;
            unit = ushort(unit * 16 + digit);
        }
        return true;
    }

    bool readString(QString& out)
    {
        ++m_at;  // opening quote
        out.clear();
        while (!atEnd()) {
            const QChar c = m_text.at(m_at++);
            if (c == '"')
                return true;
            // Raw control characters below U+0020 must be escaped in JSON, so one inside a string
            // fails it.
            if (c.unicode() < 0x20)
                return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (atEnd())
                return false;
            const QChar e = m_text.at(m_at++);
            switch (e.unicode()) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                // A character outside the basic plane comes as two escapes, one per UTF-16 unit.
                ushort unit = 0;
                if (!readHex4(unit))
                    return false;
                // Each escape adds one UTF-16 unit as written; a lone surrogate is kept, not
                // refused.
                out += QChar(unit);
                break;
            }
            default:
                return false;
            }
        }
        return false;
    }

    bool readLiteral(QString& out)
    {
        for (const char* word : {"true", "false", "null"}) {
            // Only the word's letters are matched, so "trueish" reads "true" and then fails where
            // the caller wants a separator or the end.
            if (m_text.midRef(m_at).startsWith(QLatin1String(word))) {
                out = QLatin1String(word);
                m_at += int(qstrlen(word));
                return true;
            }
        }
        return readNumber(out);
    }

    int digits()
    {
        const int start = m_at;
        while (!atEnd() && peek().unicode() >= '0' && peek().unicode() <= '9')
            ++m_at;
        return m_at - start;
    }

    bool readNumber(QString& out)
    {
        const int start = m_at;
        if (peek() == '-')
            ++m_at;
        // A zero may only stand alone: "0" and "-0.5" pass, "01" and "-01" fail, and "-" with no
        // digits fails too.
        const bool leadingZero = peek() == '0';
        const int whole = digits();
        if (whole == 0 || (leadingZero && whole > 1))
            return false;
        if (peek() == '.') {
            ++m_at;
            if (digits() == 0)
                return false;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++m_at;
            if (peek() == '+' || peek() == '-')
                ++m_at;
            if (digits() == 0)
                return false;
        }
        // The text is kept as written, "1.50e+3" included, with no conversion or range check.
        out = m_text.mid(start, m_at - start);
        return true;
    }

    const QString& m_text;
    int m_at = 0;
    int m_values = 0;
};

} // namespace

const OrderedJson* OrderedJson::member(const QString& key) const
{
    const int index = keys.indexOf(key);
    // readObject appends to keys and children together, so an index into keys is valid for
    // children.
    return index < 0 ? nullptr : &children.at(size_t(index));
}

bool OrderedJson::parse(const QString& text, OrderedJson& value)
{
    value = OrderedJson();
    return Reader(text).document(value);
}
