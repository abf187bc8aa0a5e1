#pragma once
// A simulated camera on 127.0.0.2 and one camwire session, with the time limits restored after each test.

#include <camwire/ProtocolControl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "SimCamera.h"
#include "TimeoutOverride.h"
#include "TraceCapture.h"

class SessionFixture : public ::testing::Test {
protected:
    static constexpr const char* kAddress = "127.0.0.2";
    static constexpr unsigned short kPort = 6087;

    void SetUp() override {
        camera.setAccount("admin", "pass5");
        ASSERT_TRUE(camera.start());
    }
    void TearDown() override {
        session.CleanConnect();
        camera.stop();
        while (!m_shorter.empty()) m_shorter.pop_back();
    }
    // One limit changed until the session and the camera have ended in TearDown.
    void shorten(int camwire::Timeouts::*limit, int ms) {
        m_shorter.push_back(std::make_unique<camwire::TimeoutOverride>(camwire::timeouts().with(limit, ms)));
    }
    void connect() { ASSERT_EQ(session.ConnectRemoteServer(kAddress, kPort), 0); }
    void connectAndLogin() {
        connect();
        ASSERT_EQ(session.LoginRemoteServer("admin", "pass5"), 0);
    }
    // Answers every packet of this command with exactly these bytes.
    void answerWith(uint8_t command, const sim::Bytes& bytes) {
        camera.setHandler(command, [bytes](sim::SimLink& link, const sim::SimPacket&, const sim::Bytes&) {
            link.sendRaw(bytes);
        });
    }
    // Repeats exchange until a keep-alive reached the camera between two of its runs, then returns.
    // A failed run ends it at once; only a keep-alive missing after limitMs is a failure.
    ::testing::AssertionResult keepAliveBetween(const std::function<bool()>& exchange, int limitMs = 60000) {
        if (!exchange()) return ::testing::AssertionFailure() << "the first exchange failed";
        const int before = camera.snapshot().countReceived(CmdKeepAlive);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        for (int run = 1; camera.snapshot().countReceived(CmdKeepAlive) == before; ++run) {
            if (std::chrono::steady_clock::now() > until)
                return ::testing::AssertionFailure() << "no keep-alive arrived during " << run << " exchanges";
            if (!exchange()) return ::testing::AssertionFailure() << "exchange " << run << " failed";
        }
        if (!exchange()) return ::testing::AssertionFailure() << "the exchange after the keep-alive failed";
        return ::testing::AssertionSuccess();
    }
    static bool eventually(const std::function<bool()>& condition, int ms = 5000) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    sim::SimCamera camera{kAddress};
    ProtocolControl session;
    TraceCapture trace;

private:
    std::vector<std::unique_ptr<camwire::TimeoutOverride>> m_shorter;
};
