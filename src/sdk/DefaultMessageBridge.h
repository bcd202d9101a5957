#pragma once
// The message bridge over a transport. Asynchronous calls send "<replyTag>@@<message>", where
// the reply tag is the call's tag followed by a counter, and complete when the native side
// calls back under the reply tag. Main-thread only: transports hand native call-backs to the
// main thread before dispatching them.

#include "sdk/IMessageBridge.h"
#include "sdk/IMessageBridgeImpl.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Ambrix {

class DefaultMessageBridge : public IMessageBridge {
public:
    /// Over `impl` (set later with SetImpl when the transport needs the bridge to exist first).
    explicit DefaultMessageBridge(std::shared_ptr<IMessageBridgeImpl> impl = nullptr);

    void RegisterHandler(Handler handler, const std::string& tag) override;
    void UnregisterHandler(const std::string& tag) override;
    /// The transport's answer; the empty text without a transport.
    std::string Call(const std::string& tag, const std::string& message) override;
    engine::Task<std::string> CallAsync(const std::string& tag, const std::string& message) override;

    /// A call from the native side: runs the handler of `tag` with `message`. Throws
    /// std::runtime_error "Failed to call handler: <tag>" when the tag has none.
    void Dispatch(const std::string& tag, const std::string& message);

    void SetImpl(std::shared_ptr<IMessageBridgeImpl> impl) { _impl = std::move(impl); }
    /// Tags with a handler now (waiting asynchronous replies included).
    std::size_t HandlerCount() const { return _handlers.size(); }

private:
    std::int32_t _asyncCallbackCounter = 0;
    std::map<std::string, Handler> _handlers;
    std::shared_ptr<IMessageBridgeImpl> _impl;
};

}  // namespace Ambrix
