#pragma once
// The message bridge over a transport. Asynchronous calls send "<replyTag>@@<message>", where
// the reply tag is the call's tag followed by a counter, and complete when the native side
// calls back under the reply tag, or fail when it has not within the reply time-out.
//
// The handler table belongs to the main thread (the thread that made the bridge). Native
// call-backs come in through Receive from any thread: on the main thread they are dispatched
// at once; from another thread they are queued and delivered on the main thread, through the
// task scheduler the bridge last saw current there (held weakly: a scheduler that is gone
// never receives them), or at the bridge's next use on the main thread.

#include "sdk/IMessageBridge.h"
#include "sdk/IMessageBridgeImpl.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Ambrix {

class DefaultMessageBridge : public IMessageBridge {
public:
    /// Seconds an asynchronous call waits for its reply by default.
    static constexpr double kReplyTimeOutSeconds = 30.0;

    /// Over `impl` (set later with SetImpl when the transport needs the bridge to exist first).
    /// Made on the main thread.
    explicit DefaultMessageBridge(std::shared_ptr<IMessageBridgeImpl> impl = nullptr);
    ~DefaultMessageBridge() override;
    DefaultMessageBridge(const DefaultMessageBridge&) = delete;
    DefaultMessageBridge& operator=(const DefaultMessageBridge&) = delete;

    void RegisterHandler(Handler handler, const std::string& tag) override;
    void UnregisterHandler(const std::string& tag) override;
    /// The transport's answer; the empty text without a transport.
    std::string Call(const std::string& tag, const std::string& message) override;
    /// Needs a current TaskScheduler. The task fails with the transport's error when the call
    /// itself throws, and with std::runtime_error "No reply to <tag> from the native side
    /// within <s> s" at the time-out; either way the reply tag is unregistered.
    engine::Task<std::string> CallAsync(const std::string& tag, const std::string& message) override;

    /// A call from the native side, on the main thread: runs the handler of `tag` with
    /// `message`. Throws std::runtime_error "Failed to call handler: <tag>" when the tag has none.
    void Dispatch(const std::string& tag, const std::string& message);
    /// A call from the native side on any thread (see the top of this file). On the main thread
    /// it is Dispatch, errors included; a queued call that fails is logged.
    void Receive(const std::string& tag, const std::string& message);

    void SetImpl(std::shared_ptr<IMessageBridgeImpl> impl) { _impl = std::move(impl); }
    /// Seconds later asynchronous calls wait for their replies (infinity: no limit).
    void SetReplyTimeOut(double seconds) { m_replyTimeOut = seconds; }
    /// Tags with a handler now (waiting asynchronous replies included). Main thread.
    std::size_t HandlerCount() const;

private:
    struct State;

    std::int32_t _asyncCallbackCounter = 0;
    std::shared_ptr<State> m_state;  // the handler table and the inbox of native call-backs
    std::shared_ptr<IMessageBridgeImpl> _impl;
    double m_replyTimeOut = kReplyTimeOutSeconds;
};

}  // namespace Ambrix
