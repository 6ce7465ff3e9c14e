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
    // More values than this (every string, literal, array and object counts) are refused rather
    // than read: each costs some hundred bytes once read, so a reply of bare zeros would cost
    // fifty times its length. A table reply carries eleven a row (the row and its ten columns),
    // and a lookup answers a few rows.
    static constexpr int MaxValues = 10000;

    Kind kind = Kind::Literal;
    QString text;                       // String and Literal
    QStringList keys;                   // Object: keys.at(i) names children.at(i)
    std::vector<OrderedJson> children;  // Array items or Object member values, in text order

    bool isScalar() const { return kind == Kind::String || kind == Kind::Literal; }
    // The value of the first member named key, or null.
    const OrderedJson* member(const QString& key) const;

    // Reads text as exactly one JSON value (surrounding white space and a leading byte order
    // mark allowed). False, with value unspecified, for anything that is not valid JSON, nests
    // deeper than MaxDepth or holds more than MaxValues values.
    static bool parse(const QString& text, OrderedJson& value);
};
