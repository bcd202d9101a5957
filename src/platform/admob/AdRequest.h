#pragma once
// What the caller hands the network: a request per load, the request configuration of the
// run (test devices) and the start status the network answers with.

#include <map>
#include <string>
#include <vector>

namespace engine::standin::admob {

/// One load request. The stand-in serves every request alike; keywords are kept for parity.
struct AdRequest {
    std::vector<std::string> keywords;
};

/// Settings of every later request of the run.
struct RequestConfiguration {
    /// Devices that receive test advertisements (marked as such).
    std::vector<std::string> testDeviceIds;
};

/// The network's answer to the start.
struct InitializationStatus {
    enum class State { NotReady, Ready };
    /// Adapter class name -> its state.
    std::map<std::string, State> adapters;
};

}  // namespace engine::standin::admob
