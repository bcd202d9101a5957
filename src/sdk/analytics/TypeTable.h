#pragma once
// A table from value type to a function, as the analytics bridges keep their converters. It has
// a handful of rows and is read for every parameter on the frame loop, so rows are scanned
// rather than hashed (hashing a type hashes its name), first by the identity of the type
// object, which is one object per type in this program, then by full comparison.

#include <initializer_list>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Ambrix::Internal {

template <class Fn>
class TypeTable {
public:
    /// The rows, one per type; the first row of a type wins.
    TypeTable(std::initializer_list<std::pair<const std::type_info&, Fn>> rows) {
        m_rows.reserve(rows.size());
        for (const auto& [type, fn] : rows) m_rows.push_back(Row{&type, fn});
    }

    /// The function of `type`, or null when the table has no row for it.
    const Fn* Find(const std::type_info& type) const {
        for (const Row& row : m_rows)
            if (row.type == &type) return &row.fn;
        for (const Row& row : m_rows)
            if (*row.type == type) return &row.fn;
        return nullptr;
    }

    /// How many rows the table has.
    std::size_t size() const { return m_rows.size(); }

private:
    struct Row {
        const std::type_info* type;
        Fn fn;
    };
    std::vector<Row> m_rows;
};

}  // namespace Ambrix::Internal
