#include "shell/GoldLedger.h"

namespace reef {
namespace {

long long Find(const std::map<std::string, long long, std::less<>>& accounts, std::string_view account) {
    auto it = accounts.find(account);
    return it == accounts.end() ? 0 : it->second;
}

void Add(std::map<std::string, long long, std::less<>>& accounts, std::string_view account, long long amount) {
    auto it = accounts.find(account);
    if (it == accounts.end()) accounts.emplace(std::string(account), amount);
    else it->second += amount;
}

}  // namespace

void GoldLedger::Post(std::string_view account, long long amount) {
    if (amount == 0) return;
    ++m_postings;
    if (amount > 0) {
        m_credits += amount;
        Add(m_sources, account, amount);
    } else {
        m_debits -= amount;
        Add(m_sinks, account, -amount);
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
