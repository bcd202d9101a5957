/*
 * Relays each analytics call to a fixed list of managers, one after the other on the caller's
 * thread. The constructor takes shared ownership of the managers, and nothing here changes the
 * list afterwards. No call is guarded: an exception out of one manager ends the loop, and the
 * managers after it miss that call. The pop methods OR the answers together, and Initialize joins
 * the tasks into one.
 */
#include "sdk/analytics/MultiAnalyticsManager.h"

#include "engine/async/WhenAll.h"

#include <cassert>
#include <utility>

namespace Ambrix {

MultiAnalyticsManager::MultiAnalyticsManager(std::vector<std::shared_ptr<IAnalyticsManager>> items)
    : m_items(std::move(items)) {
    // The check exists only in builds with assertions on; with NDEBUG the body is empty and item
    // goes unused, hence maybe_unused. The loops below dereference each item untested, so callers
    // must keep nulls out.
    for ([[maybe_unused]] const auto& item : m_items) assert(item && "MultiAnalyticsManager of a null manager");
}

engine::Task<void> MultiAnalyticsManager::Initialize(float timeOut) {
    std::vector<engine::Task<void>> tasks;
    tasks.reserve(m_items.size());
    // Initialize is called on every item before the tasks are joined, and each gets the full
    // timeOut, not a share of it.
    for (const auto& item : m_items) tasks.push_back(item->Initialize(timeOut));
    return engine::WhenAll(tasks);
}

void MultiAnalyticsManager::PushScreen(const std::string& screenName) {
    for (const auto& item : m_items) item->PushScreen(screenName);
}

bool MultiAnalyticsManager::PopScreen() {
    bool any = false;
    for (const auto& item : m_items) any = item->PopScreen() || any;  // every item, no short cut
    return any;
}

void MultiAnalyticsManager::PushParameter(const std::string& key, AnyValue value) {
    // Passed on without std::move, because the managers later in the list need the value too.
    for (const auto& item : m_items) item->PushParameter(key, value);
}

bool MultiAnalyticsManager::PopParameter(const std::string& key) {
    bool any = false;
    // The pop must stay on the left of ||: the other way round, the first true would leave the
    // parameter pushed on the later managers.
    for (const auto& item : m_items) any = item->PopParameter(key) || any;
    return any;
}

void MultiAnalyticsManager::LogEvent(const std::string& name) {
    for (const auto& item : m_items) item->LogEvent(name);
}

void MultiAnalyticsManager::LogEvent(const std::string& name, ParameterMap& parameters) {
    // What an earlier manager writes into the map is seen by the later ones, and by the caller on
    // return.
    for (const auto& item : m_items) item->LogEvent(name, parameters);
}

void MultiAnalyticsManager::LogEvent(const IAnalyticsEvent& analyticsEvent) {
    for (const auto& item : m_items) item->LogEvent(analyticsEvent);
}

void MultiAnalyticsManager::PushGameLevel(std::int32_t levelNo, const std::string& levelMode) {
    for (const auto& item : m_items) item->PushGameLevel(levelNo, levelMode);
}

void MultiAnalyticsManager::PopGameLevel(bool winGame) {
    for (const auto& item : m_items) item->PopGameLevel(winGame);
}

void MultiAnalyticsManager::LogAdRevenue(AdNetwork mediationNetwork, const std::string& monetizationNetwork,
                                         double revenue, const std::string& currencyCode, AdFormat format,
                                         const std::string& adUnit) {
    for (const auto& item : m_items)
        item->LogAdRevenue(mediationNetwork, monetizationNetwork, revenue, currencyCode, format, adUnit);
}

void MultiAnalyticsManager::LogEarnResource(const std::string& playMode, std::int32_t level,
                                            const std::string& resourceName, std::int32_t amount,
                                            std::int32_t balance, const std::string& item,
                                            const std::string& itemType, const std::string& booster) {
    // The loop variable is not called item here, as that would hide the parameter of that name
    // which is passed on.
    for (const auto& manager : m_items)
        manager->LogEarnResource(playMode, level, resourceName, amount, balance, item, itemType, booster);
}

void MultiAnalyticsManager::LogSpendResource(const std::string& playMode, std::int32_t level,
                                             const std::string& resourceName, std::int32_t amount,
                                             std::int32_t balance, const std::string& item,
                                             const std::string& itemType, const std::string& booster) {
    for (const auto& manager : m_items)
        manager->LogSpendResource(playMode, level, resourceName, amount, balance, item, itemType, booster);
}

}  // namespace Ambrix
