#pragma once

#include <string>
#include <string_view>

namespace lumgraph {

// Where the two databases' SQL differs, for the statements and tables that
// every store shares. Statements are written with $1, $2, ... as their
// parameters.
class SqlDialect {
public:
    virtual ~SqlDialect() = default;

    // The statement as the database takes it.
    virtual std::string Finished(std::string sql) const = 0;
    // Whether expression is one of the list bound to parameter (an SqlValue
    // list), whose elements are of type (bigint or text).
    virtual std::string InList(std::string_view expression, int parameter, std::string_view type) const = 0;
    // The list bound to parameter as a table named alias, its elements in
    // the column value.
    virtual std::string ListTable(int parameter, std::string_view type, std::string_view alias) const = 0;
    // The rows of table whose first and second columns hold a pair of the
    // lists bound to parameters 1 and 2 (of bigint), found by one probe of
    // an index on the two columns per pair, however many other rows share
    // a first column: the planner is given no choice.
    virtual std::string PairsOf(std::string_view columns, std::string_view table, std::string_view first,
                                std::string_view second) const = 0;
    // Whether text expression holds the text bound to parameter.
    virtual std::string Contains(std::string_view expression, int parameter) const = 0;
    // Whether expression matches the pattern bound to parameter, made by
    // Pattern.
    virtual std::string Matches(std::string_view expression, int parameter) const = 0;
    // A name pattern (NamePattern.h) as Matches takes it, to match the
    // folded first line (FoldedName), its special characters escaped.
    virtual std::string Pattern(std::string_view glob) const = 0;
    // An index's columns: those it is ordered by, then those it only holds,
    // so that a query reads the index alone.
    virtual std::string IndexColumns(std::string_view ordered, std::string_view held) const = 0;
    // A statement that gives one row when the table named by parameter 1 exists.
    virtual std::string TableExists() const = 0;

    //@{
    // Column types.
    virtual std::string_view IntegerType() const = 0;
    virtual std::string_view RealType() const = 0;
    // Text compared byte by byte.
    virtual std::string_view TextType() const = 0;
    virtual std::string_view BytesType() const = 0;
    //@}
};

}  // namespace lumgraph
