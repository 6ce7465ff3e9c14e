#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// A JSON value read with the members of its objects kept in the order the text gives them
// (QJsonObject sorts them by name). Strings come with their escapes undone; numbers, true, false
// and null keep the text they were written with.
struct OrderedJson
{
    enum class Kind { String, Literal, Array, Object };

    // Deeper nesting than this is refused rather than read: no reply of the web API nests so far.
    static constexpr int MaxDepth = 32;

    Kind kind = Kind::Literal;
    QString text;                       // String and Literal
    QStringList keys;                   // Object: keys.at(i) names children.at(i)
    std::vector<OrderedJson> children;  // Array items or Object member values, in text order

    bool isScalar() const { return kind == Kind::String || kind == Kind::Literal; }
    // The value of the first member named key, or null.
    const OrderedJson* member(const QString& key) const;

    // Reads text as exactly one JSON value (surrounding white space and a leading byte order
    // mark allowed). False, with value unspecified, for anything that is not valid JSON or nests
    // deeper than MaxDepth.
    static bool parse(const QString& text, OrderedJson& value);
};
