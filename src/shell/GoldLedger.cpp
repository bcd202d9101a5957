/*
 * Sorts each posted amount by sign into credits or debits, and keeps both a grand total and a sum
 * per account. Debits are stored as positive magnitudes, and totals stop at the largest value
 * instead of wrapping.
 */
#include "shell/GoldLedger.h"

#include <climits>

namespace reef {
namespace {

// An account never posted to reads as 0, and asking does not create an entry.
long long Find(const std::map<std::string, long long, std::less<>>& accounts, std::string_view account) {
    auto it = accounts.find(account);
    return it == accounts.end() ? 0 : it->second;
}

/// total + amount (amount >= 0), stopping at the top instead of wrapping.
void AddTo(long long& total, long long amount) {
    // The builtin stores the wrapped sum even when it reports overflow, so the total has to be
    // overwritten.
    if (__builtin_add_overflow(total, amount, &total)) total = LLONG_MAX;
}

void Add(std::map<std::string, long long, std::less<>>& accounts, std::string_view account, long long amount) {
    auto it = accounts.find(account);
    if (it == accounts.end()) accounts.emplace(std::string(account), amount);
    else AddTo(it->second, amount);
}

}  // namespace

void GoldLedger::Post(std::string_view account, long long amount) {
    if (amount == 0) return;
    AddTo(m_postings, 1);
    if (amount > 0) {
        AddTo(m_credits, amount);
        Add(m_sources, account, amount);
    } else {
        // The magnitude of the smallest long long does not fit; one less does.
        const long long debit = amount == LLONG_MIN ? LLONG_MAX : -amount;
        // Posting -30 adds 30 here and 30 to the account's sink.
        AddTo(m_debits, debit);
        Add(m_sinks, account, debit);
    }
}

long long GoldLedger::Credited(std::string_view account) const { return Find(m_sources, account); }

long long GoldLedger::Debited(std::string_view account) const { return Find(m_sinks, account); }

void GoldLedger::Clear() { *this = GoldLedger{}; }

GoldLedger& GoldLedger::Run() {
    static GoldLedger ledger;
    return ledger;
}

}  // namespace reef
