/*
 * Tests the manager that classifies the advertising campaign an install came from, stores the
 * result and reports it to analytics. A record travels from the source through the manager's
 * observer, is checked against the name rule and the remote list, is written to the store and only
 * then becomes an event. The doubles below replace the source, remote config and store, and
 * Start() builds a manager over them. Calling Start() again plays a later launch of the app: the
 * store, config and analytics carry over, while the source is new. A launch that finds a stored
 * type works from that and does not listen for records.
 */
#include "AdsTestSupport.h"

#include "sdk/Encryption.h"
#include "sdk/FormatException.h"
#include "sdk/IDataManager.h"
#include "sdk/ObserverManager.h"
#include "sdk/ads/AdCampaignManager.h"
#include "sdk/ads/DefaultAdCampaignManager.h"
#include "sdk/analytics/IRemoteConfigManager.h"

#include "engine/app/Log.h"

#include <map>
#include <stdexcept>

namespace Ambrix::AdCampaigns::testing {
namespace {

using Ambrix::testing::RecordingAnalytics;
using Security::Encryption;
using Type = AdCampaignType;

/// A key-value store in memory, shared so that a second manager sees what the first stored.
class MemoryStore : public IDataManager {
public:
    engine::Task<void> Initialize() override { return engine::Task<void>::CompletedTask(); }
    std::optional<nlohmann::json> GetValue(const std::string& key) override {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void SetValue(const std::string& key, const nlohmann::json& value) override {
        // The check comes before the assignment, so a refused write leaves the old value in place.
        // With the counter at 1 the first write passes and lowers it to 0, and each later one
        // throws; a negative counter is never lowered.
        if (writesBeforeFailing == 0) throw std::runtime_error("the store refused the write");
        if (writesBeforeFailing > 0) --writesBeforeFailing;
        values[key] = value;
    }
    std::map<std::string, nlohmann::json> values;
    int writesBeforeFailing = -1;  // -1: never fails
};

// Only GetString has a say in these tests; the other getters return neutral values.
class FixedRemoteConfig : public IRemoteConfigManager {
public:
    engine::Task<void> Initialize(float) override { return engine::Task<void>::CompletedTask(); }
    engine::Task<bool> ForceFetch() override { return engine::Task<bool>::FromResult(true); }
    bool GetBool(const std::string&) override { return false; }
    std::int64_t GetLong(const std::string&) override { return 0; }
    double GetDouble(const std::string&) override { return 0; }
    std::string GetString(const std::string& key) override {
        // Throws whatever key is asked for, which plays a config service that cannot answer yet.
        if (fails) throw std::runtime_error("remote config is not ready");
        return key == "campaign_iap" ? campaigns : std::string();
    }
    // Campaign names separated by commas; read anew at each call, so a test can change the list
    // between records or starts.
    std::string campaigns;
    bool fails = false;
};

class RecordSource : public IAdCampaignSource {
public:
    std::int32_t AddObserver(AdCampaignObserver o) override { return m_observers.AddObserver(std::move(o)); }
    bool RemoveObserver(std::int32_t id) override { return m_observers.RemoveObserver(id); }
    void DispatchEvent(const std::function<void(const AdCampaignObserver&)>& d) override { m_observers.DispatchEvent(d); }
    // Only sets the flag and leaves the observers alone. A count of 0 after disposal therefore
    // means that the manager removed its own observer.
    void Dispose() override { disposed = true; }

    void Deliver(const AdCampaignData& data) {
        m_observers.DispatchEvent([&](const AdCampaignObserver& o) {
            // An observer may leave this callback empty, and calling an empty std::function would
            // throw.
            if (o.OnAdCampaignDataReceived) o.OnAdCampaignDataReceived(data);
        });
    }
    std::size_t observers() const { return m_observers.ObserverCount(); }
    bool disposed = false;

private:
    ObserverManager<AdCampaignObserver> m_observers;
};

// Exactly at the shortest length that counts as a valid name; the next constant is one character
// below it.
const std::string kName30 = "summer_reef_campaign_2024_abcd";  // 30 characters
const std::string kName29 = "summer_reef_campaign_2024_abc";   // 29 characters

class AdCampaignTest : public ::testing::Test {
protected:
    /// A manager over the shared store, with a fresh source (a new start of the app).
    std::shared_ptr<IAdCampaignManager> Start() {
        // Replaces the previous source, so observers() and Deliver() in a test refer to the
        // manager started last.
        m_source = std::make_shared<RecordSource>();
        return AdCampaignManager::Builder()
            .SetCampaignSource(m_source)
            .SetRemoteConfig(m_remote)
            .SetAnalytics(m_analytics)
            .SetDataManager(m_store)
            .Build();
    }
    static AdCampaignData Record(std::string campaign, std::string id = "", bool firstLaunch = true) {
        AdCampaignData d;
        d.MediaSource = "reef_network";
        d.Campaign = std::move(campaign);
        d.CampaignId = std::move(id);
        d.IsFirstLaunch = firstLaunch;
        return d;
    }
    /// The stored type code, read back the way the manager stores it.
    std::string StoredCode() {
        auto it = m_store->values.find(Encryption::Obfuscate("campaign"));
        if (it == m_store->values.end()) return "";
        std::string text = Encryption::DeObfuscate(it->second.get<std::string>());
        // The stored text is the type code followed by a fixed salt. Cutting the salt's length off
        // the end leaves the code, for example "i".
        return text.substr(0, text.size() - std::string(Internal::DefaultAdCampaignManager::KSaltCampaignType).size());
    }

    // Test members rather than locals of Start(), so that what one manager wrote is there for the
    // next.
    std::shared_ptr<MemoryStore> m_store = std::make_shared<MemoryStore>();
    std::shared_ptr<FixedRemoteConfig> m_remote = std::make_shared<FixedRemoteConfig>();
    std::shared_ptr<RecordingAnalytics> m_analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<RecordSource> m_source;
    engine::LogCapture m_log;
};

TEST_F(AdCampaignTest, AFirstStartWaitsForARecord) {
    auto manager = Start();
    EXPECT_EQ(manager->CampaignType(), Type::Unknown);
    EXPECT_EQ(m_source->observers(), 1u);
    EXPECT_TRUE(m_log.Contains(engine::LogLevel::Info, "[Ambrix][AdCampaign] lcamp s"));
}

TEST_F(AdCampaignTest, AShortCampaignNameIsNoneForGoodAndLogsNoEvent) {
    auto manager = Start();
    m_source->Deliver(Record(kName29));
    // The name has 29 characters, one too few, so the remote list does not matter and the type is
    // None.
    EXPECT_EQ(manager->CampaignType(), Type::None);
    EXPECT_EQ(StoredCode(), "n");
    EXPECT_TRUE(m_analytics->events.empty());

    auto later = Start();
    EXPECT_EQ(later->CampaignType(), Type::None);
    // None is stored like the other results, so the later start takes it as settled and does not
    // subscribe again.
    EXPECT_EQ(m_source->observers(), 0u);
}

TEST_F(AdCampaignTest, AListedCampaignIsIapAndReportedWithItsRecord) {
    m_remote->campaigns = "older_campaign_xxxxxxxxxxxxxxxxx," + kName30;
    auto manager = Start();
    m_source->Deliver(Record(kName30));
    EXPECT_EQ(manager->CampaignType(), Type::Iap);
    EXPECT_EQ(StoredCode(), "i");
    ASSERT_EQ(m_analytics->events.size(), 1u);
    EXPECT_EQ(m_analytics->events[0].name, "conv_ad_campaign");
    // A record that arrives reports all five fields, and the empty campaign id is sent as an empty
    // text instead of being left out.
    EXPECT_EQ(m_analytics->events[0].parameters, (ParameterMap{{"campaign_name", kName30},
                                                               {"campaign_id", ""},
                                                               {"campaign_type", "i"},
                                                               {"media_source", "reef_network"},
                                                               {"is_first_launch", true}}));
    EXPECT_TRUE(m_log.Contains("[Ambrix][AdCampaign] scamp is"));
    EXPECT_TRUE(m_log.Contains("[Ambrix][AdCampaign] scamp #2"));
}

// A record whose handling fails is logged with the error line; what was stored before the
// failure stays, and nothing is reported.
TEST_F(AdCampaignTest, ARecordThatCannotBeStoredIsLoggedAndKeepsWhatWasWritten) {
    auto manager = Start();
    m_store->writesBeforeFailing = 1;  // the type is stored, the name is refused
    m_source->Deliver(Record(kName30));
    EXPECT_TRUE(m_log.Contains(engine::LogLevel::Error, "[Ambrix][AdCampaign] Error: the store refused the write"));
    // The type is written first and the name second. The remote list is empty, so the type that
    // got through is General; the event comes after both writes and is never reached.
    EXPECT_EQ(StoredCode(), "g");
    EXPECT_EQ(manager->CampaignType(), Type::General);
    EXPECT_TRUE(m_analytics->events.empty());
}

TEST_F(AdCampaignTest, ALaterStartReclassifiesWhenTheRemoteListChanges) {
    m_remote->campaigns = kName30;
    auto first = Start();
    m_source->Deliver(Record(kName30, "c-1"));
    // Clears the event of the first classification, so the checks below count only what the later
    // starts report.
    m_analytics->events.clear();

    // Still listed: nothing changes, nothing is reported.
    EXPECT_EQ(Start()->CampaignType(), Type::Iap);
    EXPECT_TRUE(m_analytics->events.empty());

    m_remote->campaigns = "";
    auto manager = Start();
    // The stored name is checked against the list again at start. It is no longer on it, so Iap
    // turns into General without a new record.
    EXPECT_EQ(manager->CampaignType(), Type::General);
    EXPECT_EQ(StoredCode(), "g");
    ASSERT_EQ(m_analytics->events.size(), 1u);
    EXPECT_EQ(m_analytics->events[0].parameters,
              (ParameterMap{{"campaign_name", kName30}, {"campaign_type", "g"}, {"is_first_launch", false}}));
    EXPECT_EQ(m_source->observers(), 0u);
}

TEST_F(AdCampaignTest, AnUnreadableRemoteListCountsAsEmpty) {
    m_remote->fails = true;
    auto manager = Start();
    m_source->Deliver(Record(kName30));
    // The error is caught and logged and the list is taken as empty, so a name of valid length
    // falls back to General.
    EXPECT_EQ(manager->CampaignType(), Type::General);
    EXPECT_TRUE(m_log.Contains(engine::LogLevel::Error, "Optional: error: remote config is not ready"));
}

TEST_F(AdCampaignTest, TheObserverStaysForLaterRecords) {
    auto manager = Start();
    m_source->Deliver(Record(kName30));
    m_remote->campaigns = kName30;
    // The first record gave General with an empty list. The same record now finds its name listed
    // and gives Iap, and each of the two is reported.
    m_source->Deliver(Record(kName30));
    EXPECT_EQ(manager->CampaignType(), Type::Iap);
    EXPECT_EQ(m_analytics->events.size(), 2u);
}

TEST_F(AdCampaignTest, DamagedStoredDataReachesTheCaller) {
    m_store->values[Encryption::Obfuscate("campaign")] = "not hex!";
    // Unlike a failure while handling a delivered record, which is logged, this one leaves through
    // Build(), because the stored type is read while the manager is being built.
    EXPECT_THROW(Start(), FormatException);
}

TEST_F(AdCampaignTest, DisposingDisposesTheSourceAndStopsListening) {
    auto manager = Start();
    manager->Dispose();
    EXPECT_TRUE(m_source->disposed);
    EXPECT_EQ(m_source->observers(), 0u);
}

TEST_F(AdCampaignTest, EveryServiceIsRequired) {
    // The campaign source is the one left out here; Build() throws instead of returning a manager
    // without it.
    EXPECT_THROW(AdCampaignManager::Builder().SetRemoteConfig(m_remote).SetAnalytics(m_analytics).SetDataManager(m_store).Build(),
                 std::invalid_argument);
}

TEST(AdCampaignTypeTest, CodesRoundTripAndOthersAreUnknown) {
    for (Type t : {Type::Unknown, Type::None, Type::General, Type::Iap})
        EXPECT_EQ(AdCampaignTypeCode::FromCode(AdCampaignTypeCode::ToCode(t)), t);
    EXPECT_EQ(AdCampaignTypeCode::FromCode(""), Type::Unknown);
    // Codes are case-sensitive: "g" is General, while "G" is read as Unknown.
    EXPECT_EQ(AdCampaignTypeCode::FromCode("G"), Type::Unknown);
    // The two directions differ on bad input: an unknown text becomes Unknown, but a value outside
    // the enumeration throws.
    EXPECT_THROW(AdCampaignTypeCode::ToCode(static_cast<Type>(4)), std::out_of_range);
}

TEST(AdCampaignNameTest, ValidNamesAreNotBlankAndThirtyCharactersLong) {
    using Internal::DefaultAdCampaignManager;
    EXPECT_TRUE(DefaultAdCampaignManager::IsValidCampaignName(kName30));
    EXPECT_FALSE(DefaultAdCampaignManager::IsValidCampaignName(kName29));
    // Long enough with 40 characters, but blank.
    EXPECT_FALSE(DefaultAdCampaignManager::IsValidCampaignName(std::string(40, ' ')));
    // Characters, not bytes: 30 letters, half of them three bytes long.
    std::string vietnamese;
    // Each round adds two characters in 3 + 1 = 4 bytes, so 15 rounds make 30 characters in 60
    // bytes.
    for (int i = 0; i < 15; ++i) vietnamese += "ảo";
    EXPECT_TRUE(DefaultAdCampaignManager::IsValidCampaignName(vietnamese));
    // Cutting 1 + 3 bytes removes the last pair whole, leaving 28 characters in 56 bytes. A check
    // that counted bytes would still accept it.
    EXPECT_FALSE(DefaultAdCampaignManager::IsValidCampaignName(vietnamese.substr(0, vietnamese.size() - 1 - 3)));
}

}  // namespace
}  // namespace Ambrix::AdCampaigns::testing
